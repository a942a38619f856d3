// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::LoadSettings() {}
void TForm1::SaveSettings() {}
std::string TForm1::SettingsPath() {
    return {};
}
void TForm1::FormResize() {}
void TForm1::FlatRadioButton24nClick(TObject*) {}
