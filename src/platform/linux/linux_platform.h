#pragma once
// The Linux program: the platform interface over Qt 6 and the X11 desktop,
// the native windows for the core's models, and the event loop.
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QApplication;
class QWidget;
class TForm1;
class TFormMes;
class TLinuxTray;
class TNoticeBarWindow;
class TSingleInstance;
class TSignalWatcher;
class TClockTimer;

// The sound, hotkey and system services of the Linux program (its own files
// define them); made once the application object exists, gone after the
// main window's model.
struct TLinuxServices;
void DestroyLinuxServices(TLinuxServices* Services);
struct TLinuxServicesDeleter {
    void operator()(TLinuxServices* Services) const { DestroyLinuxServices(Services); }
};
using TLinuxServicesPtr = std::unique_ptr<TLinuxServices, TLinuxServicesDeleter>;
TLinuxServicesPtr CreateLinuxServices(class TLinuxPlatform& Platform);

class TLinuxPlatform : public TPlatform {
public:
    TLinuxPlatform();
    ~TLinuxPlatform() override;

    // Start-up up to the event loop, the loop, and the end. Returns the
    // process's exit code: 0, also when a running copy was asked to show
    // itself; 1 without a display.
    int Run(int argc, char** argv);

    // ---- TPlatform ------------------------------------------------------------
    // The sound port: the sound server's default sink (TPulseOutput).
    bool HasSoundOutput() override;
    bool ReadLevels(TSideLevels& Levels) override;
    bool WriteLevels(const TSideLevels& Levels) override;
    bool HasSides() override;
    uint32_t WriteMasterLevel(uint16_t Level) override;
    bool PlayClip(const std::string& Name, bool Wait) override;
    void ProcessMessages() override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void TerminateApplication() override;
    // There is no application window on Linux: nothing to hide.
    void HideApplicationWindow() override;
    bool IsApplicationMinimized() override;
    void RestoreApplication() override;
    void BringApplicationToFront() override;
    // A minimize marks the application minimized (the caller hides the main
    // window); other commands have no default action here.
    void DefaultSystemCommand(uint32_t Command) override;
    void ShowException(const std::string& Text) override;
    void ShowPlainMessage(const std::string& Text) override;
    int AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                   TBoxOwner Owner) override;
    bool ChooseColorDialog(TColor& Color) override;
    bool ChooseOpenFile(const std::string& Filter, std::string& FileName) override;
    // A program (an executable file) is started detached, without a shell;
    // anything else goes to the desktop's handler for it.
    void ShellOpen(const std::string& File) override;
    void ShowAboutBox(const std::string& Title, const std::string& Text) override;
    int PrimaryScreenWidth() override;
    void WorkArea(int& Left, int& Top, int& Right, int& Bottom) override;
    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;
    std::string ExecutablePath() override;
    bool ReadWholeFile(const std::string& Path, std::string& Content) override;
    // As the tool's, and the missing folders of Path are made first (private
    // to the user), so that the first save creates ~/.config/tembrel/.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    // To GB18030, as the tool does; false when a character has no form there.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // Executables carry no version resource on Linux: the program's own
    // version for its own file, false for any other.
    bool ReadFileVersion(const std::string& Path, uint32_t& VersionMS, uint32_t& VersionLS) override;
    uint32_t SystemVersionWord() override;
    void EnableShutdownPrivilege() override;
    bool ExitSystem(uint32_t Flags, uint32_t Reason) override;
    uint32_t MciCommand(const std::string& Command) override;
    void InjectKey(uint8_t VirtualKey, uint8_t ScanCode, uint32_t Flags, uintptr_t ExtraInfo) override;
    void InjectMouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data, uintptr_t ExtraInfo) override;
    uint16_t AddGlobalAtom(const std::string& Name) override;
    bool RegisterGlobalHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) override;
    void UnregisterGlobalHotKey(uint32_t Id) override;
    // No windows receive broadcasts on Linux: the utility "window" is a
    // handle for Proc, to which the services deliver the system's notices
    // (see DeliverUtilityMessage).
    THandle AllocateUtilityWindow(std::function<void(TMessage&)> Proc) override;
    void DeallocateUtilityWindow(THandle Window) override;
    // 0: nothing more is done with a message nobody handled.
    intptr_t DefaultWindowProc(THandle Window, const TMessage& Message) override;
    // The hook sees the messages the shell posts to the program itself (a
    // hotkey, a second start's request) before they are handled.
    void SetApplicationMessageHook(std::function<void(TMsg&, bool&)> Hook) override;
    TSystemTime LocalTime() override;
    int32_t TimeZoneBiasMinutes() override;
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    void SetClockTimer(int32_t DelayMs) override;
    std::string DecimalSeparator() override;
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;

    // ---- For the shell's parts --------------------------------------------------

    // Runs Action and shows any error it raises; the program carries on.
    void Guarded(const std::function<void()>& Action);
    // A global hotkey was pressed: passes wmHotKey (Id, and the modifiers and
    // key as the system packs them) through the hook to the main window.
    void DeliverHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey);
    // Passes a message (e.g. wmDeviceChange) to the utility window's Proc.
    void DeliverUtilityMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    // Asks the main window to come forward (a second start).
    void DeliverRestoreRequest();
    // Runs the one tear-down of the program: the exit's (settings saved),
    // then the end of the loop. Used by signals and the session's end.
    void RequestExit();

    TForm1* Form() const { return FForm1.get(); }
    TFormMes* NoticeBar() const { return FFormMes.get(); }
    QWidget* MainWindow() const { return FMainWindow.get(); }
    TLinuxServices* Services() const { return FServices.get(); }

private:
    // Run by exit() while the event loop still runs: the settings saved and
    // both channels back, without the display.
    static void EndWithoutDisplay();
    void CreateMainWindow();
    QWidget* BoxOwner(TBoxOwner Owner) const;
    bool RunMessageHook(uint32_t Message, uintptr_t WParam, intptr_t LParam);

    THeadlessPlatform FFiles; // files and the clock, shared with the tool
    std::unique_ptr<QApplication> FApplication;
    TLinuxServicesPtr FServices;
    std::unique_ptr<TForm1> FForm1;
    std::unique_ptr<QWidget> FMainWindow;
    std::unique_ptr<TFormMes> FFormMes;
    std::unique_ptr<TNoticeBarWindow> FBarWindow;
    std::unique_ptr<TLinuxTray> FTray;
    std::unique_ptr<TSingleInstance> FInstance;
    std::unique_ptr<TSignalWatcher> FSignals;
    std::unique_ptr<TClockTimer> FClockTimer;
    std::function<void(TMsg&, bool&)> FMessageHook;
    std::map<THandle, std::function<void(TMessage&)>> FUtilityProcs;
    THandle FNextUtilityHandle = 1;
    bool FAppMinimized = false;
    bool FClosing = false;
};
