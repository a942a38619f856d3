#pragma once
// TProgram: the one program object. It owns the main window's model (with
// the tray menu among its menus) and the notice bar, and keeps the one order
// in which the program starts and ends, the same on every shell. A shell
// makes its views when the program asks (TProgramShell), runs the event loop
// and reports the system's events to the program (TProgramEvents).
#include "ports/program_events.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TForm;
class TForm1;
class TFormMes;
class TInputRouter;
class TInputView;
class TWindowsPort;
struct TPorts;
class TPopupMenu;
class TProgramShell;

class TProgram : public TProgramEvents {
public:
    // Makes the main window's model (hidden, settings not read yet).
    // SettingsFile: the settings file, when not the one beside the
    // executable.
    explicit TProgram(const TPorts& Ports, const std::string& SettingsFile = {});
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Start-up up to the event loop: the shell's main views, the settings,
    // the keys and the devices, the window's place, the notice bar. An error
    // is shown and the start goes on.
    void StartUp(TProgramShell& Shell);
    // The end after the event loop, whichever way it ended: the tear-down
    // (saved unless the exit already did, both channels back, keys
    // released), then the shell's parts and the models in the one safe
    // order. Later calls do nothing.
    void End(TProgramShell& Shell);
    // Run from the process's exit while the display is already gone, so no
    // message box can show: the settings saved unless Saved, both channels
    // back. The errors met, for the shell to write where it can.
    std::vector<std::string> EndWithoutDisplay(bool Saved);
    // Whether the main window's model exists (from construction to End).
    bool Alive() const { return FForm != nullptr; }

    // ---- The models a shell shows (valid while Alive) -------------------------
    // The main window: caption, size, place, font, controls.
    TForm& MainWindow();
    // The controls the shell shows as native windows of its own.
    std::vector<TControl*> NativeControls();
    // The router of the main window's input, telling View what to draw.
    std::unique_ptr<TInputRouter> CreateInputRouter(TInputView& View);
    TPopupMenu& TrayMenu();
    std::string TrayHint() const;
    // The notice bar, from Start to End.
    TFormMes* NoticeBar() const { return FBar.get(); }
    // The main window's logic, for a look from outside (the tests).
    TForm1* MainForm() const { return FForm.get(); }

    // ---- TProgramEvents: each handed to the main window's handler -------------
    void TrayDoubleClicked() override;
    void TrayWheelTurned(int Notches) override;
    void ShowRequested() override;
    void RestoreRequested() override;
    void MainWindowCommand(TWindowCommand Command) override;
    void MainWindowMoved() override;
    void MainWindowResized() override;
    void MainWindowActivated() override;
    void ExitRequested() override;
    void SessionEnding() override;
    void SessionEnded() override;
    void ClockTimerElapsed() override;
    void ClockChanged() override;
    void KeyCombinationPressed(const TKeyCombination& Combination) override;
    void KeysFellBack() override;
    void DeviceChanged(TDeviceChange Change) override;
    void SoundOutputChanged() override;

private:
    // Hands an event to the main window, if it is still there; an error it
    // raises is shown and the program carries on.
    template <class TAction> void Pass(const TAction& Action) {
        if (FForm) Guarded([&] { Action(*FForm); });
    }
    template <class TAction> void Guarded(const TAction& Action) {
        try {
            Action();
        } catch (const std::exception& Error) {
            ShowError(Error.what());
        }
    }
    void ShowError(const char* Text);

    TWindowsPort& FWindows;
    std::unique_ptr<TForm1> FForm;
    std::unique_ptr<TFormMes> FBar;
    bool FEnded = false;
};
