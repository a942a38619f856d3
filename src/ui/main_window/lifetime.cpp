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
    // What an earlier run left changed in the sound system (it ended without
    // cleaning up) is undone before anything else touches the output.
    FSoundJournal.UndoLeftovers(FSoundPort);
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
    if (!FSoundPort.CanPlayOneSideOnBoth()) {
        // Kept ticked in the settings if it was: it acts again on a system
        // that can.
        FlatCheckBoxBothEars.SetEnabled(false);
        FlatCheckBoxBothEars.Hint = "此系统的声音输出无法把一个声道同时送到两边的扬声器";
        Menu_BothEars->Enabled = false;
    }
    if (!FSoundPort.CanRouteProgram()) {
        FlatCheckBoxFocusedOnly.SetEnabled(false);
        FlatCheckBoxFocusedOnly.Hint = "此系统的声音输出无法单独调节一个程序的声音";
        Menu_FocusedOnly->Enabled = false;
    }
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
        ReportError(Error.what());
    }
}

void TForm1::ReportError(const std::string& Text) {
    if (FUnattended)
        FWindows.ReportWithoutBox(Text);
    else
        FWindows.ShowException(Text);
}

void TForm1::BeginEnd() {
    FEndBegun = true;
    // A chime still playing must not outlive the program; a speech stops
    // between its clips.
    FSoundPort.StopClip();
}

void TForm1::TearDown() {
    if (!FCreated || FDestroyed) return;
    if (!FClosed) {
        // The loop ended without the exit (the session's end): nobody waits
        // for a box any more.
        FUnattended = true;
        BeginEnd();
        FormClose();
    }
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
    BeginEnd();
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

// ---- An end nobody watches ---------------------------------------------------

void TForm1::ExitUnattended() {
    // A signal or another program: nobody may be there to close a box, and a
    // box would keep the program alive. A second request adds nothing.
    if (FEndBegun) return;
    FUnattended = true;
    Close();
}

void TForm1::SaveForSessionEnd() {
    // The session may still be cancelled, after which the user is there
    // again; only this save is reported without a box.
    const bool Unattended = FUnattended;
    FUnattended = true;
    FormClose();
    FUnattended = Unattended;
}

void TForm1::SessionTearDown() {
    FUnattended = true;
    BeginEnd();
    TearDown();
}
