// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::SelectLeftChannel() {}
void TForm1::SelectStereo() {}
void TForm1::SelectRightChannel() {}
void TForm1::Menu_leftvolClick(TObject*) {}
void TForm1::Menu_SteriovolClick(TObject*) {}
void TForm1::Menu_rightvolClick(TObject*) {}
void TForm1::Menu_AddVolClick(TObject*) {}
void TForm1::Menu_DecVolClick(TObject*) {}
void TForm1::VrSlider1Change(TObject*) {}
void TForm1::VrSwitch1Change(TObject*) {}
int TForm1::VolumeStep() { return 0; }
