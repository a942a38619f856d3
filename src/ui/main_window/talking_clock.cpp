// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::SpeakTime() {}
void TForm1::FlatSpeedButtonBaoClick(TObject*) {}
void TForm1::ShowTimeNow() {}
