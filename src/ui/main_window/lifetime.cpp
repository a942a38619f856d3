// The main window's life: creation and tear-down, showing and hiding from
// the tray, the exit, the About box and the links.
#include "base/errors.h"
#include "base/text.h"
#include "ui/main_window/program_info.h"
#include "ui/main_window/uwavvolume.h"

#include <exception>

std::vector<TControl*> TForm1::NativeControls() {
    return {&FlatComboBoxHint, &FlatEdit1, &DateTimePicker1, &FlatComboBoxServer};
}

void TForm1::FormCreate() {
    // A settings file that cannot be applied must not leave the program
    // without its volume buffer, hotkeys and system flags: report and go on.
    try {
        LoadSettings();
    } catch (const std::exception& Error) {
        FWindows.ShowException(Error.what());
    }
    FVolumeBuf = std::make_unique<uint32_t>(0);
    RegisterHotKeys();
    FSession.KeepAwake(FlatCheckBoxScreen.Checked());
    FIsNT = FSession.CanPowerOff();
    FHasWaveOut = FSoundPort.HasSoundOutput();
    ReadStartAtLogin();
    FCreated = true;
    PlanClockTimer();
}

void TForm1::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    // Leave the machine with sound on both channels. This must come before the
    // volume buffer goes: the switch change may read the device through it.
    try {
        LeaveBothChannels();
    } catch (const std::exception&) {
        // The program is ending; a refused write cannot be helped any more.
    }
    FVolumeBuf.reset();
    FAlterMenu.reset();
    UnregisterHotKeys();
}

void TForm1::FormShow() {
    FFormShown = true;
    DateTimePicker1.SetDate(Today());
    if (PageControl1.ActivePageIndex() != 0) PageControl1.SetActivePageIndex(0);
}

void TForm1::FormHide() {
    FFormShown = false;
}

void TForm1::FormActivate() {
    FWindows.HideApplicationWindow();
    ReadVolumeIntoSlider();
}

void TForm1::FormClose() {
    FClosed = true;
    SaveSettingsReporting();
}

void TForm1::SaveSettingsReporting() {
    // A file that cannot be written is reported, but the exit (or shutdown)
    // completes: the user must never be trapped in a program that cannot quit.
    try {
        SaveSettings();
    } catch (const std::exception& Error) {
        FWindows.ShowException(Error.what());
    }
}

void TForm1::TearDown() {
    if (!FCreated || FDestroyed) return;
    if (!FClosed) FormClose();
    FormDestroy();
}

void TForm1::Show() {
    if (!Visible()) {
        FormShow();
        SetVisible(true);
    }
    FWindows.ShowMainWindow();
    PlanClockTimer();
}

void TForm1::Hide() {
    if (!Visible()) return;
    SetVisible(false);
    FWindows.HideMainWindow();
    FormHide();
    PlanClockTimer();
}

void TForm1::Close() {
    FormClose();
    FWindows.TerminateApplication();
}

void TForm1::WMSysCommand(TWindowCommand Command) {
    if (Command == TWindowCommand::Close) {
        Hide();
        return;
    }
    FWindows.DefaultWindowCommand(Command);
    if (Command == TWindowCommand::Minimize) Hide();
}

void TForm1::WMMove() {
    FormResize();
}

void TForm1::RestoreRequest() {
    if (FWindows.IsApplicationMinimized())
        FWindows.RestoreApplication();
    else
        FWindows.BringApplicationToFront();
}

void TForm1::Menu_setupClick(TObject* Sender) {
    Show();
}

void TForm1::FlatSpeedButton_closeClick(TObject* Sender) {
    Hide();
}

void TForm1::menu_exitClick(TObject* Sender) {
    Close();
}

void TForm1::VrTrayIcon1DblClick(TObject* Sender) {
    FFormShown = !FFormShown;
    if (FFormShown)
        Show();
    else
        Hide();
}

bool GetFileVersion(TFilesPort& Files, const std::string& FileName, int& Ver1, int& Ver2, int& Ver3,
                    int& Ver4) {
    TFileVersion Version;
    if (!Files.ReadFileVersion(FileName, Version)) return false;
    Ver1 = Version.Major;
    Ver2 = Version.Minor;
    Ver3 = Version.Release;
    Ver4 = Version.Build;
    return true;
}

void TForm1::N2Click(TObject* Sender) {
    int Ver1 = 0, Ver2 = 0, Ver3 = 0, Ver4 = 0;
    const std::string Version = GetFileVersion(FFiles, FFiles.ExecutablePath(), Ver1, Ver2, Ver3, Ver4)
                                    ? Format("%d.%d.%d.%d", Ver1, Ver2, Ver3, Ver4)
                                    : std::string("未知");
    FWindows.ShowAboutBox(AboutBoxTitle, std::string(AboutBoxAuthorLine) + "\r" + "版本" + Version);
}

void TForm1::Label_webClick(TObject* Sender) {
    FWindows.ShellOpen(WebPageUrl);
}

void TForm1::Label_mailClick(TObject* Sender) {
    FWindows.ShellOpen(std::string("mailto:") + FeedbackAddress + "?subject=" + FeedbackSubject);
}

