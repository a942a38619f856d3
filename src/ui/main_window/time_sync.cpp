// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::FlatSpeedButtonSyneClick(TObject*) {}
