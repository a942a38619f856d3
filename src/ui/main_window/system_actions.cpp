// Commands that act on the system (shutdown, quit, CD door, subtitle keys)
// and the background services (keep-awake, screen-saver filter, device
// notices).
#include "ui/main_window/uwavvolume.h"

#include <exception>

bool ShutdownWindows(TSessionPort& Session, uint32_t Kind) {
    switch (Kind) {
    case 1:
        return Session.EndSession(TSessionEnd::Restart);
    case 2:
        return Session.EndSession(TSessionEnd::PowerOff);
    case 3:
        return Session.EndSession(TSessionEnd::ShutDown);
    default:
        return false;
    }
}

void SendKey(TSessionPort& Session, TKey Key) {
    Session.PressKey(Key);
}

void TForm1::ShutdownWithNotice() {
    ShowInfo("Tembrel正准备关机...");
    ShutdownMachine();
}

void TForm1::ShutdownMachine() {
    // The session's end may not leave the program time to save (a forced or
    // hung end), so the settings go to the disk before the request.
    SaveSettingsReporting();
    ShutdownWindows(FSession, FIsNT ? 2 : 3);
}

void TForm1::QuitWithNotice() {
    ShowInfo("Tembrel正准备关闭...");
    Close();
}

void TForm1::OpenCdDoor() {
    FWindows.ProcessMessages();
    FSession.MoveCdDoor(TCdDoor::Open);
}

void TForm1::CloseCdDoor() {
    FWindows.ProcessMessages();
    FSession.MoveCdDoor(TCdDoor::Close);
}

void TForm1::SwitchSubtitles() {
    ShowInfo("切换VobSub字幕...");
    SendKey(FSession, TKey::F13);
}

void TForm1::NextSubtitleLanguage() {
    ShowInfo("切换VobSub字幕的下一语言...");
    SendKey(FSession, TKey::F14);
    SendKey(FSession, TKey::F16);
}

void TForm1::PreviousSubtitleLanguage() {
    ShowInfo("切换VobSub字幕的上一语言...");
    SendKey(FSession, TKey::F15);
    SendKey(FSession, TKey::F16);
}

void TForm1::ShowSubtitles() {
    ShowInfo("显示VobSub字幕");
    SendKey(FSession, TKey::F16);
}

void TForm1::HideSubtitles() {
    ShowInfo("关闭VobSub字幕");
    SendKey(FSession, TKey::F17);
}

void TForm1::WMDeviceChange(TDeviceChange Change) {
    // Announcements may still come while the program ends.
    if (!FCreated || FDestroyed) return;
    try {
        if (Change == TDeviceChange::Arrived)
            ShowInfo("CD-ROM里有光盘。");
        else
            ShowInfo("CD-ROM是空的。");
    } catch (const std::exception& Error) {
        FWindows.ShowException(Error.what());
    }
}

void TForm1::VrClockSysSecondsChanged(TObject* Sender, uint16_t Seconds) {
    VrNum2.SetValue(Seconds);
    // Once a minute a harmless event keeps the machine from idling.
    if (NudgesIdleTime() && VrNum2.Value() == 0) FSession.NudgeIdleTime();
}

bool TForm1::NudgesIdleTime() {
    return FlatCheckBoxScreen.Checked() && !FSession.KeepAwakeHoldsAlone();
}

void TForm1::ReadStartAtLogin() {
    FlatCheckBoxLogin.SetVisible(FSession.CanStartAtLogin());
    FReadingStartAtLogin = true;
    FlatCheckBoxLogin.SetChecked(FlatCheckBoxLogin.Visible() && FSession.StartsAtLogin());
    FReadingStartAtLogin = false;
}

void TForm1::FlatCheckBoxLoginClick(TObject* Sender) {
    if (FReadingStartAtLogin) return;
    std::string Error;
    if (FSession.SetStartAtLogin(FlatCheckBoxLogin.Checked(), Error)) return;
    // Refused: nothing changed, and the box shows the system's state again.
    ReadStartAtLogin();
    FWindows.ShowPlainMessage(Error.empty() ? std::string("无法设置登录后自动启动.")
                                            : "无法设置登录后自动启动: " + Error);
}

void TForm1::FlatCheckBoxScreenClick(TObject* Sender) {
    // The settings' state is given once they are loaded.
    if (FCreated) FSession.KeepAwake(FlatCheckBoxScreen.Checked());
}
