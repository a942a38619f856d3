// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::FormCreate() {}
void TForm1::FormDestroy() {}
void TForm1::FormShow() {}
void TForm1::FormHide() {}
void TForm1::FormActivate() {}
void TForm1::FormClose() {}
void TForm1::Show() {}
void TForm1::Hide() {}
void TForm1::Close() {}
void TForm1::WMSysCommand(uint32_t) {}
void TForm1::WMMove() {}
void TForm1::RestoreRequest() {}
void TForm1::Menu_setupClick(TObject*) {}
void TForm1::FlatSpeedButton_closeClick(TObject*) {}
void TForm1::menu_exitClick(TObject*) {}
void TForm1::VrTrayIcon1DblClick(TObject*) {}
void TForm1::N2Click(TObject*) {}
void TForm1::Label_webClick(TObject*) {}
void TForm1::Label_mailClick(TObject*) {}
bool GetFileVersion(TPlatform&, const std::string&, int&, int&, int&, int&) { return false; }
