// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::RegisterHotKeys() {}
void TForm1::UnregisterHotKeys() {}
void TForm1::WMHotKey(TMessage&) {}
void TForm1::FlatSpeedButtonRunClick(TObject*) {}
void TForm1::FlatSpeedButton1Click(TObject*) {}
void TForm1::FlatSpeedButton2Click(TObject*) {}
void TForm1::FlatCheckListBox1ClickCheck(TObject*) {}
