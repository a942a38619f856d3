// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::ShowInfo(const std::string&) {}
void TForm1::SpeedButton10Click(TObject*) {}
void TForm1::SpeedButton11Click(TObject*) {}
void TForm1::FlatCheckBoxXpClick(TObject*) {}
