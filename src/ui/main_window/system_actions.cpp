// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

bool ShutdownWindows(TPlatform&, uint32_t) { return false; }
void SendKey(TPlatform&, uint8_t) {}
void TForm1::ShutdownWithNotice() {}
void TForm1::QuitWithNotice() {}
void TForm1::OpenCdDoor() {}
void TForm1::CloseCdDoor() {}
void TForm1::SwitchSubtitles() {}
void TForm1::NextSubtitleLanguage() {}
void TForm1::PreviousSubtitleLanguage() {}
void TForm1::ShowSubtitles() {}
void TForm1::HideSubtitles() {}
void TForm1::HiddenWndProc(TMessage&) {}
void TForm1::WMDeviceChange(TMessage&) {}
void TForm1::VrClockSysSecondsChanged(TObject*, uint16_t) {}
void TForm1::AppMessage(TMsg&, bool&) {}
