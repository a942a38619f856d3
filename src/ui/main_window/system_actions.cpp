// Commands that act on the system (shutdown, quit, CD door, subtitle keys)
// and the background services (keep-awake, screen-saver filter, device
// notices).
#include "ui/main_window/uwavvolume.h"

#include <exception>

bool ShutdownWindows(TPlatform& Platform, uint32_t Kind) {
    // Running programs are asked to close and may save their work; only a
    // program that hangs is closed by force.
    uint32_t Flags;
    switch (Kind) {
    case 1:
        Flags = ewxReboot | ewxForceIfHung;
        break;
    case 2:
        Flags = ewxPowerOff | ewxForceIfHung;
        break;
    case 3:
        Flags = ewxShutdown | ewxForceIfHung;
        break;
    default:
        return false;
    }
    Platform.EnableShutdownPrivilege();
    return Platform.ExitSystem(Flags, shtdnReasonMajorOther | shtdnReasonMinorOther | shtdnReasonFlagPlanned);
}

void SendKey(TPlatform& Platform, uint8_t Key) {
    Platform.InjectKey(Key, 0, 0, 0);
}

void TForm1::ShutdownWithNotice() {
    ShowInfo("Tembrel正准备关机...");
    ShutdownMachine();
}

void TForm1::ShutdownMachine() {
    // The session's end may not leave the program time to save (a forced or
    // hung end), so the settings go to the disk before the request.
    SaveSettingsReporting();
    ShutdownWindows(FPlatform, FIsNT ? 2 : 3);
}

void TForm1::QuitWithNotice() {
    ShowInfo("Tembrel正准备关闭...");
    Close();
}

void TForm1::OpenCdDoor() {
    FPlatform.ProcessMessages();
    FPlatform.MciCommand("Set cdaudio door open wait");
}

void TForm1::CloseCdDoor() {
    FPlatform.ProcessMessages();
    FPlatform.MciCommand("Set cdaudio door closed wait");
}

namespace {
const uint8_t vkF13 = 0x7C, vkF14 = 0x7D, vkF15 = 0x7E, vkF16 = 0x7F, vkF17 = 0x80;
}

void TForm1::SwitchSubtitles() {
    ShowInfo("切换VobSub字幕...");
    SendKey(FPlatform, vkF13);
}

void TForm1::NextSubtitleLanguage() {
    ShowInfo("切换VobSub字幕的下一语言...");
    SendKey(FPlatform, vkF14);
    SendKey(FPlatform, vkF16);
}

void TForm1::PreviousSubtitleLanguage() {
    ShowInfo("切换VobSub字幕的上一语言...");
    SendKey(FPlatform, vkF15);
    SendKey(FPlatform, vkF16);
}

void TForm1::ShowSubtitles() {
    ShowInfo("显示VobSub字幕");
    SendKey(FPlatform, vkF16);
}

void TForm1::HideSubtitles() {
    ShowInfo("关闭VobSub字幕");
    SendKey(FPlatform, vkF17);
}

void TForm1::HiddenWndProc(TMessage& Message) {
    if (Message.Msg == wmDeviceChange) {
        try {
            WMDeviceChange(Message);
        } catch (const std::exception& Error) {
            FPlatform.ShowException(Error.what());
        }
        Message.Result = 0;
    } else {
        Message.Result = FPlatform.DefaultWindowProc(FMsgWnd, Message);
    }
}

void TForm1::WMDeviceChange(TMessage& Message) {
    if (Message.WParam == dbtDeviceArrival)
        ShowInfo("CD-ROM里有光盘。");
    else if (Message.WParam == dbtDeviceRemoveComplete)
        ShowInfo("CD-ROM是空的。");
}

void TForm1::VrClockSysSecondsChanged(TObject* Sender, uint16_t Seconds) {
    VrNum2.SetValue(Seconds);
    // Once a minute a harmless event keeps the machine from idling.
    if (FlatCheckBoxScreen.Checked() && VrNum2.Value() == 0)
        FPlatform.InjectMouse(mouseEventMiddleUp, 0, 0, 0, 0);
}

void TForm1::AppMessage(TMsg& Msg, bool& Handled) {
    Handled = Msg.Message == wmSysCommand && Msg.WParam == scScreenSave;
}
