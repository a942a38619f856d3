// The program object: start-up and the end in one order, and the shell's
// reports passed on to the main window.
#include "program/program.h"

#include "ports/program_shell.h"
#include "ui/input/input_router.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <exception>

TProgram::TProgram(TPlatform& Platform, const std::string& SettingsFile)
    : FPlatform(Platform), FForm(std::make_unique<TForm1>(Platform)) {
    FForm->FSettingsFile = SettingsFile;
}

TProgram::~TProgram() {
    // A shell that never reached End: the bar goes before the window it
    // reads.
    if (FForm) FForm->AttachNoticeBar(nullptr);
    FBar.reset();
}

void TProgram::Start(TProgramShell& Shell) {
    // The tray icon and the main window's views come first: they need only
    // the models, and nothing they offer runs before the loop. The settings,
    // keys and devices follow, then the window takes its stored place.
    Shell.CreateMainViews();
    Guarded([&] { FForm->FormCreate(); });
    Shell.PlaceMainWindow();
    FBar = std::make_unique<TFormMes>(FPlatform, *FForm);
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

TProgramEvents& TProgram::MainEvents() {
    return *FForm;
}

void TProgram::ShowError(const char* Text) {
    if (FForm)
        FForm->ReportError(Text);
    else
        FPlatform.ShowException(Text);
}

// ---- TProgramEvents ---------------------------------------------------------------

void TProgram::TrayDoubleClicked() {
    Forward(&TProgramEvents::TrayDoubleClicked);
}

void TProgram::ShowRequested() {
    Forward(&TProgramEvents::ShowRequested);
}

void TProgram::RestoreRequested() {
    Forward(&TProgramEvents::RestoreRequested);
}

void TProgram::MainWindowCommand(TWindowCommand Command) {
    Forward(&TProgramEvents::MainWindowCommand, Command);
}

void TProgram::MainWindowMoved() {
    Forward(&TProgramEvents::MainWindowMoved);
}

void TProgram::MainWindowResized() {
    Forward(&TProgramEvents::MainWindowResized);
}

void TProgram::MainWindowActivated() {
    Forward(&TProgramEvents::MainWindowActivated);
}

void TProgram::ExitRequested() {
    Forward(&TProgramEvents::ExitRequested);
}

void TProgram::SessionEnding() {
    Forward(&TProgramEvents::SessionEnding);
}

void TProgram::SessionEnded() {
    Forward(&TProgramEvents::SessionEnded);
}

void TProgram::ClockTimerElapsed() {
    Forward(&TProgramEvents::ClockTimerElapsed);
}

void TProgram::ClockChanged() {
    Forward(&TProgramEvents::ClockChanged);
}

void TProgram::KeyCombinationPressed(const TKeyCombination& Combination) {
    Forward(&TProgramEvents::KeyCombinationPressed, Combination);
}

void TProgram::DeviceChanged(TDeviceChange Change) {
    Forward(&TProgramEvents::DeviceChanged, Change);
}

void TProgram::SoundOutputChanged() {
    Forward(&TProgramEvents::SoundOutputChanged);
}
