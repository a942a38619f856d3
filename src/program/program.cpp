// The program object: start-up and the end in one order, and the shell's
// reports passed on to the main window.
#include "program/program.h"

#include "ports/program_shell.h"
#include "ui/input/input_router.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

TProgram::TProgram(const TPorts& Ports, const std::string& SettingsFile)
    : FWindows(Ports.Windows), FForm(std::make_unique<TForm1>(Ports)) {
    FForm->FSettingsFile = SettingsFile;
}

TProgram::~TProgram() {
    // A shell that never reached End: the bar goes before the window it
    // reads.
    if (FForm) FForm->AttachNoticeBar(nullptr);
    FBar.reset();
}

void TProgram::StartUp(TProgramShell& Shell) {
    // The tray icon and the main window's views come first: they need only
    // the models, and nothing they offer runs before the loop. The settings,
    // keys and devices follow, then the window takes its stored place.
    Shell.CreateMainViews();
    Guarded([&] { FForm->FormCreate(); });
    Shell.PlaceMainWindow();
    FBar = std::make_unique<TFormMes>(FWindows, *FForm);
    Shell.CreateNoticeBarView();
    FForm->AttachNoticeBar(FBar.get());
    if (!Shell.TrayIconAvailable()) ShowRequested();
}

void TProgram::End(TProgramShell& Shell) {
    if (FEnded) return;
    FEnded = true;
    Shell.BeforeTearDown();
    if (FForm) Guarded([&] { FForm->TearDown(); });
    Shell.AfterTearDown();
    // The bar, detached first; then the views of the main window's controls,
    // which unhook themselves from the models inside the main window (a view
    // released after it would write into freed memory); last the main window.
    Shell.ReleaseNoticeBarView();
    if (FForm) FForm->AttachNoticeBar(nullptr);
    FBar.reset();
    Shell.ReleaseMainViews();
    FForm.reset();
}

std::vector<std::string> TProgram::EndWithoutDisplay(bool Saved) {
    std::vector<std::string> Errors;
    if (!FForm) return Errors;
    // Each step on its own: a failed save must not keep the channels apart.
    try {
        if (!Saved) FForm->SaveSettings();
    } catch (const std::exception& Error) {
        Errors.push_back(Error.what());
    }
    try {
        FForm->VrSwitch1.SetOffset(1);
    } catch (const std::exception& Error) {
        Errors.push_back(Error.what());
    }
    return Errors;
}

TForm& TProgram::MainWindow() {
    return *FForm;
}

std::vector<TControl*> TProgram::NativeControls() {
    return FForm->NativeControls();
}

std::unique_ptr<TInputRouter> TProgram::CreateInputRouter(TInputView& View) {
    return std::make_unique<TInputRouter>(*FForm, View);
}

TPopupMenu& TProgram::TrayMenu() {
    return FForm->PopupMenu1;
}

std::string TProgram::TrayHint() const {
    return FForm->TrayIconHint;
}

void TProgram::ShowError(const char* Text) {
    if (FForm)
        FForm->ReportError(Text);
    else
        FWindows.ShowException(Text);
}

// ---- TProgramEvents ---------------------------------------------------------------

void TProgram::TrayDoubleClicked() {
    Pass([](TForm1& Form) { Form.VrTrayIcon1DblClick(nullptr); });
}

void TProgram::TrayWheelTurned(int Notches) {
    // More than the whole range is no more than the whole range.
    const int Steps = std::min(std::abs(Notches), 100);
    Pass([Notches, Steps](TForm1& Form) {
        for (int Step = 0; Step < Steps; ++Step)
            if (Notches > 0)
                Form.Menu_AddVolClick(&Form);
            else
                Form.Menu_DecVolClick(&Form);
    });
}

void TProgram::ShowRequested() {
    Pass([](TForm1& Form) { Form.Show(); });
}

void TProgram::RestoreRequested() {
    Pass([](TForm1& Form) { Form.RestoreRequest(); });
}

void TProgram::MainWindowCommand(TWindowCommand Command) {
    Pass([Command](TForm1& Form) { Form.WMSysCommand(Command); });
}

void TProgram::MainWindowMoved() {
    Pass([](TForm1& Form) { Form.WMMove(); });
}

void TProgram::MainWindowResized() {
    Pass([](TForm1& Form) { Form.FormResize(); });
}

void TProgram::MainWindowActivated() {
    Pass([](TForm1& Form) { Form.FormActivate(); });
}

void TProgram::ExitRequested() {
    Pass([](TForm1& Form) { Form.ExitUnattended(); });
}

void TProgram::SessionEnding() {
    Pass([](TForm1& Form) { Form.SaveForSessionEnd(); });
}

void TProgram::SessionEnded() {
    Pass([](TForm1& Form) { Form.SessionTearDown(); });
}

void TProgram::ClockTimerElapsed() {
    Pass([](TForm1& Form) { Form.TickAndPlan(); });
}

void TProgram::ClockChanged() {
    // A clock set back across an hour reports the earlier hour at once, as a
    // tick would; a clock set forward past the alarm catches it up only when
    // it lands within the catch-up time.
    Pass([](TForm1& Form) { Form.TickAndPlan(); });
}

void TProgram::KeyCombinationPressed(const TKeyCombination& Combination) {
    Pass([&Combination](TForm1& Form) { Form.WMHotKey(Combination); });
}

void TProgram::KeysFellBack() {
    Pass([](TForm1& Form) { Form.HoldHotKeysAgain(); });
}

void TProgram::DeviceChanged(TDeviceChange Change) {
    Pass([Change](TForm1& Form) { Form.WMDeviceChange(Change); });
}

void TProgram::SoundOutputChanged() {
    Pass([](TForm1& Form) { Form.FollowOutputLevel(); });
}
