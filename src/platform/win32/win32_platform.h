#pragma once
// The Windows program: the platform interface over Win32, the native windows
// for the core's models, and the message loop.
#include "base/bitmap.h"
#include "platform/asio/asio_datagram_transport.h"
#include "ports/ports.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_screen.h"
#include "ports/program_shell.h"
#include "ui/controls/control.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TProgramEvents;
class TFormMes;
class TMenuItem;
class TProgram;
class TWin32SoundOutput;
class TWin32Clips;
class TForegroundTracker;
class TWin32ControlHost;

// Messages of our own.
constexpr UINT WM_TRAY_CALLBACK = WM_APP + 1;
constexpr UINT WM_SHOW_PENDING_ERRORS = WM_APP + 2;
// A second start asks the running copy to come forward.
constexpr UINT WM_RESTORE_REQUEST = 0x1400;

class TWin32Platform : public TPlatform, private TProgramShell {
public:
    explicit TWin32Platform(HINSTANCE Instance);
    ~TWin32Platform() override;

    // Start-up up to the message loop, the loop, and the end. Returns the
    // process's exit code.
    int Run();

    // ---- TPlatform ------------------------------------------------------------
    // The sound port: the sound output (TWin32SoundOutput).
    bool HasSoundOutput() override;
    bool ReadLevels(TSideLevels& Levels) override;
    bool WriteLevels(const TSideLevels& Levels) override;
    bool HasSides() override;
    uint32_t WriteMasterLevel(uint16_t Level) override;
    // The clips are played from memory as PCM (win32_clips.*).
    bool PlayClip(const std::string& Name, bool Wait) override;
    void StopClip() override;
    // One program's sound alone: its audio sessions on the default endpoint.
    bool CanRouteProgram() override;
    TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) override;
    std::string ProgramRoutingRecord(uint32_t ProcessId) override;
    bool UndoProgramRouting(const std::string& Record) override;
    void ProcessMessages() override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void TerminateApplication() override;
    void HideApplicationWindow() override;
    bool IsApplicationMinimized() override;
    void RestoreApplication() override;
    void BringApplicationToFront() override;
    void DefaultWindowCommand(TWindowCommand Command) override;
    void ShowException(const std::string& Text) override;
    void ReportWithoutBox(const std::string& Text) override;
    void ShowPlainMessage(const std::string& Text) override;
    TBoxAnswer AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                          TBoxOwner Owner) override;
    bool ChooseColorDialog(TColor& Color) override;
    bool ChooseOpenFile(const std::string& Filter, std::string& FileName) override;
    void ShellOpen(const std::string& File) override;
    void ShowAboutBox(const std::string& Title, const std::string& Text) override;
    int PrimaryScreenWidth() override;
    void WorkArea(int& Left, int& Top, int& Right, int& Bottom) override;
    // The foreground's program, past our own windows and the taskbar
    // (win32_focus.*).
    uint32_t FocusedProcess() override;
    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;
    std::string ExecutablePath() override;
    std::string SoundJournalPath() override;
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
    // Keys: system hotkeys on the main window (win32_keys.cpp).
    bool HoldKeyCombination(int Number, const TKeyCombination& Combination) override;
    void FreeKeyCombination(int Number) override;
    // The session (win32_session.cpp).
    bool EndSession(TSessionEnd How) override;
    bool CanPowerOff() override;
    void MoveCdDoor(TCdDoor Door) override;
    void PressKey(TKey Key) override;
    void NudgeIdleTime() override;
    TSystemTime LocalTime() override;
    int32_t ZoneOffsetMinutes() override;
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    // The user's Run key (win32_autostart.cpp).
    bool CanStartAtLogin() override { return true; }
    bool StartsAtLogin() override;
    bool SetStartAtLogin(bool On, std::string& Error) override;
    void ArmClockTimer(int32_t DelayMs) override;
    void DisarmClockTimer() override;
    std::string DecimalSeparator() override;
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;

    // Runs Action and shows any error it raises; the program carries on.
    void Guarded(const std::function<void()>& Action);

    HINSTANCE Instance() const { return FInstance; }
    HWND MainWindow() const { return FMainWnd; }
    // The density the main window is drawn at.
    int MainDpi() const { return FMainDpi; }
    HWND ApplicationWindow() const { return FAppWnd; }
    // The program object, from start-up to the end of the loop.
    TProgram* Program() const { return FProgram.get(); }

private:
    // Window procedures (static trampolines and the members they call).
    static LRESULT CALLBACK StaticMainProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    static LRESULT CALLBACK StaticAppProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    static LRESULT CALLBACK StaticBarProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    static LRESULT CALLBACK StaticUtilityProc(HWND Window, UINT Msg, WPARAM W, LPARAM L);
    static TWin32Platform* OfWindow(HWND Window, UINT Msg, LPARAM L);
    LRESULT MainProc(UINT Msg, WPARAM W, LPARAM L);
    // One message from the queue: the hook, keyboard navigation, dispatch.
    void Dispatch(MSG& Message);
    LRESULT BarProc(UINT Msg, WPARAM W, LPARAM L);

    // TProgramShell
    void CreateMainViews() override;
    void PlaceMainWindow() override;
    void CreateNoticeBarView() override;
    void BeforeTearDown() override;
    void AfterTearDown() override;
    void ReleaseNoticeBarView() override;
    void ReleaseMainViews() override;

    // The notice bar's model, from start-up to the end.
    TFormMes* Bar() const;
    bool RegisterClasses();
    void CreateMainWindow();
    void SyncBoundsFromWindow();
    // The main window's size for its density; Suggested: where the system
    // would have it after a change of density.
    void FitMainWindowToDpi(int Dpi, const RECT* Suggested);
    void OnBarPaint(HDC DC);
    void UpdateBarWindow();
    void AddTrayIcon();
    void RemoveTrayIcon();
    void OnTrayCallback(UINT Event);
    void ShowTrayMenu();
    HMENU BuildPopupMenu();
    void DestroyPopupMenu();
    void MeasureMenuItem(MEASUREITEMSTRUCT& Measure);
    void DrawMenuItem(const DRAWITEMSTRUCT& Draw);
    const TBitmap* MenuPicture(const TMenuItem& Item) const;
    // The answer to WM_MENUCHAR for the tray menu: the entry whose caption
    // marks Key as its access key is chosen.
    LRESULT MenuCharResult(wchar_t Key) const;
    void OnClockTimer();
    // Where the shell reports what happened to the program.
    TProgramEvents& Events();
    HWND OwnerForBox(TBoxOwner Owner) const;
    void EnablePrivilege(const wchar_t* Name);
    // The hidden top-level window that receives the device broadcasts, for
    // the program's life.
    void CreateUtilityWindow();
    void DestroyUtilityWindow();

    HINSTANCE FInstance;
    HWND FAppWnd = nullptr;
    HWND FMainWnd = nullptr;
    HWND FBarWnd = nullptr;
    HICON FIconSmall = nullptr;
    HICON FIconLarge = nullptr;
    UINT FTaskbarCreatedMsg = 0;
    bool FAppMinimized = false;
    bool FTrayAdded = false;
    bool FBarTopmost = false;
    // The work area the bar goes on next (or is on), and the density it is
    // drawn at; the main window's and the tray menu's densities.
    TWorkArea FBarArea;
    int FBarDpi = BaseDpi;
    int FMainDpi = BaseDpi;
    int FMenuDpi = BaseDpi;
    WPARAM FSysCommandWord = 0; // the command being handled, for its default
    LPARAM FSysCommandParam = 0;
    TWin32Files FFiles; // shared with the tool
    TAsioNetwork FNetwork;
    std::unique_ptr<TProgram> FProgram;
    std::unique_ptr<TWin32SoundOutput> FSound;
    std::unique_ptr<TForegroundTracker> FForeground;
    std::unique_ptr<TWin32Clips> FClips;
    std::unique_ptr<TWin32ControlHost> FControls;
    HWND FUtilityWnd = nullptr;
    std::map<int, ATOM> FHotKeyAtoms; // by the combination's number
    HMENU FPopupMenu = nullptr;
    std::vector<TMenuItem*> FMenuItems; // command id - 1 -> entry
};
