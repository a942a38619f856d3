#pragma once
// The Linux program: the platform interface over Qt 6 and the X11 desktop,
// the native windows for the core's models, and the event loop.
#include "platform/asio/asio_datagram_transport.h"
#include "ports/ports.h"
#include "platform/posix/posix_files.h"
#include "ports/program_shell.h"
#include "ports/program_events.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QApplication;
class QWidget;
class TLinuxTray;
class TProgram;
class TNoticeBarWindow;
class TSingleInstance;
class TSignalWatcher;
class TClockTimer;
class QTranslator;
class TQtMainWindow;
class TXEmbedIcon;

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
// Acts on the global keys pressed so far, for a caller that keeps the event
// loop from running.
void ReadPressedKeys(TLinuxServices& Services);

class TLinuxPlatform : public TPlatform, private TProgramShell {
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
    void StopClip() override;
    std::string OutputName() override;
    bool RestoreSides(const std::string& Output) override;
    bool CanPlayOneSideOnBoth() override;
    std::string OneSideOnBothRecord() override;
    bool PlayOneSideOnBoth(TEarsPlay Play) override;
    TEarsPlay OneSideOnBoth() override;
    bool UndoOneSideOnBoth(const std::string& Record) override;
    bool CanRouteProgram() override;
    TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) override;
    std::string ProgramRoutingRecord(uint32_t ProcessId) override;
    bool UndoProgramRouting(const std::string& Record) override;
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
    void DefaultWindowCommand(TWindowCommand Command) override;
    void ShowException(const std::string& Text) override;
    void ReportWithoutBox(const std::string& Text) override;
    void ShowPlainMessage(const std::string& Text) override;
    TBoxAnswer AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                          TBoxOwner Owner) override;
    bool ChooseColorDialog(TColor& Color) override;
    bool ChooseOpenFile(const std::string& Filter, std::string& FileName) override;
    // A program (an executable file) is started detached, without a shell;
    // anything else goes to the desktop's handler for it.
    void ShellOpen(const std::string& File) override;
    void ShowAboutBox(const std::string& Title, const std::string& Text) override;
    int PrimaryScreenWidth() override;
    void WorkArea(int& Left, int& Top, int& Right, int& Bottom) override;
    // The root's active window (the X input focus without a window manager)
    // and its _NET_WM_PID; while a window of this program has the focus, the
    // last other one's. 0 without an X connection.
    uint32_t FocusedProcess() override;
    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;
    std::string ExecutablePath() override;
    std::string SettingsFilePath() override;
    std::string RefusedSettingsFile() override;
    std::string SoundJournalPath() override;
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    // As the tool's, and the missing folders of Path are made first (private
    // to the user), so that the first save creates ~/.config/tembrel/.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    // To GB18030, as the tool does; false when a character has no form there.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    bool NewTextIsUtf8() override;
    // Executables carry no version resource on Linux: the program's own
    // version for its own file, false for any other.
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
    // In a Wayland session the desktop's shortcuts portal, until it fails;
    // key grabs on the X root window otherwise.
    bool HoldKeyCombination(int Number, const TKeyCombination& Combination) override;
    void FreeKeyCombination(int Number) override;
    void DescribeKeyCombination(int Number, const std::string& Description) override;
    // logind: Restart restarts, PowerOff and ShutDown power off.
    bool EndSession(TSessionEnd How) override;
    void MoveCdDoor(TCdDoor Door) override;
    // Through XTEST: a press and its release.
    void PressKey(TKey Key) override;
    // The X screen saver suspended and the desktop's screen-saver inhibit.
    void KeepAwake(bool On) override;
    // The screen saver's suspend and the session's inhibit hold the machine
    // awake; a faked button release moves no idle counter here.
    bool KeepAwakeHoldsAlone() override { return true; }
    void NudgeIdleTime() override;
    TSystemTime LocalTime() override;
    int32_t ZoneOffsetMinutes() override;
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    // The desktop's autostart entry (autostart.cpp).
    bool CanStartAtLogin() override { return true; }
    bool StartsAtLogin() override;
    bool SetStartAtLogin(bool On, std::string& Error) override;
    void ArmClockTimer(int32_t DelayMs) override;
    void DisarmClockTimer() override;
    std::string DecimalSeparator() override;
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;

    // ---- For the shell's parts --------------------------------------------------

    // Runs Action and shows any error it raises; the program carries on.
    void Guarded(const std::function<void()>& Action);
    // The program's reports: a held combination was pressed; a disc came or
    // went; a second start asks the program to come forward.
    void DeliverKeyCombination(const TKeyCombination& Combination);
    void DeliverDeviceChange(TDeviceChange Change);
    void DeliverRestoreRequest();
    // Runs the one tear-down of the program: the exit's (settings saved),
    // then the end of the loop. Used by signals and the session's end.
    void RequestExit();

    // The program object, from start-up to the end of the loop.
    TProgram* Program() const { return FProgram.get(); }
    // The program while it is alive, as what the shell and its services
    // report to.
    TProgramEvents* Events() const;
    TLinuxServices* Services() const { return FServices.get(); }

private:
    // Run by exit() while the event loop still runs: the settings saved and
    // both channels back, without the display.
    static void EndWithoutDisplay();
    // TProgramShell
    void CreateMainViews() override;
    void PlaceMainWindow() override;
    void CreateNoticeBarView() override;
    bool TrayIconAvailable() override;
    void AfterTearDown() override;
    void ReleaseNoticeBarView() override;
    void ReleaseMainViews() override;
    QWidget* BoxOwner(TBoxOwner Owner) const;
    // The main window's view, made at its first use.
    TQtMainWindow& MainWindowView();
    // Qt's texts in the program's language, from the first window or dialog
    // of Qt's own on.
    void UseQtTranslations();
    // The clock timer, made at its first use: from then on a change of the
    // clock is reported too.
    TClockTimer& ClockTimer();

    TPosixFiles FFiles; // shared with the tool
    TAsioNetwork FNetwork;
    std::unique_ptr<QApplication> FApplication;
    TLinuxServicesPtr FServices;
    std::unique_ptr<TProgram> FProgram;
    // Made when first shown; null until then.
    std::unique_ptr<QWidget> FMainWindow;
    bool FPlaced = false; // the settings' place is known
    QTranslator* FQtTexts = nullptr; // owned by the application
    std::unique_ptr<TNoticeBarWindow> FBarWindow;
    std::unique_ptr<TLinuxTray> FTray;
    // The XEmbed icon, docked at start before the toolkit is set up, until
    // the tray takes it over; and whether a panel hosted status notifier
    // items then.
    std::unique_ptr<TXEmbedIcon> FXEmbedIcon;
    bool FHostAtStart = false;
    std::unique_ptr<TSingleInstance> FInstance;
    std::unique_ptr<TSignalWatcher> FSignals;
    std::unique_ptr<TClockTimer> FClockTimer;
    bool FAppMinimized = false;
    bool FClosing = false;
};
