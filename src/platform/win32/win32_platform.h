#pragma once
// The Windows program: the platform interface over Win32, the native windows
// for the core's models, and the message loop.
#include "platform/platform.h"
#include "ui/controls/bitmap.h"
#include "ui/controls/control.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TForm1;
class TFormMes;
class TMenuItem;
class TWin32SoundOutput;
class TWin32ControlHost;

// The datagram transport of the Windows program.
std::unique_ptr<TDatagramTransport> CreateSystemDatagramTransport();

// Messages of our own.
constexpr UINT WM_TRAY_CALLBACK = WM_APP + 1;
constexpr UINT WM_SHOW_PENDING_ERRORS = WM_APP + 2;

class TWin32Platform : public TPlatform {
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
    bool PlayClip(const std::string& Name, bool Wait) override;
    void ProcessMessages() override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void TerminateApplication() override;
    void HideApplicationWindow() override;
    bool IsApplicationMinimized() override;
    void RestoreApplication() override;
    void BringApplicationToFront() override;
    void DefaultSystemCommand(uint32_t Command) override;
    void ShowException(const std::string& Text) override;
    void ShowPlainMessage(const std::string& Text) override;
    int AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                   TBoxOwner Owner) override;
    bool ChooseColorDialog(TColor& Color) override;
    bool ChooseOpenFile(const std::string& Filter, std::string& FileName) override;
    void ShellOpen(const std::string& File) override;
    void ShowAboutBox(const std::string& Title, const std::string& Text) override;
    int PrimaryScreenWidth() override;
    void WorkArea(int& Left, int& Top, int& Right, int& Bottom) override;
    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;
    std::string ExecutablePath() override;
    bool ReadWholeFile(const std::string& Path, std::string& Content) override;
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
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
    THandle AllocateUtilityWindow(std::function<void(TMessage&)> Proc) override;
    void DeallocateUtilityWindow(THandle Window) override;
    intptr_t DefaultWindowProc(THandle Window, const TMessage& Message) override;
    void SetApplicationMessageHook(std::function<void(TMsg&, bool&)> Hook) override;
    TSystemTime LocalTime() override;
    int32_t TimeZoneBiasMinutes() override;
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    void SetClockTimer(int32_t DelayMs) override;
    std::string DecimalSeparator() override;
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;

    // Runs Action and shows any error it raises; the program carries on.
    void Guarded(const std::function<void()>& Action);

    HINSTANCE Instance() const { return FInstance; }
    HWND MainWindow() const { return FMainWnd; }
    HWND ApplicationWindow() const { return FAppWnd; }
    TForm1* Form() const { return FForm1.get(); }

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

    bool RegisterClasses();
    void CreateMainWindow();
    void PlaceMainWindow();
    void SyncBoundsFromWindow();
    void CreateNoticeBar();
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
    HWND OwnerForBox(TBoxOwner Owner) const;
    void EnablePrivilege(const wchar_t* Name);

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
    LPARAM FSysCommandParam = 0;
    std::unique_ptr<TForm1> FForm1;
    std::unique_ptr<TFormMes> FFormMes;
    std::unique_ptr<TWin32SoundOutput> FSound;
    std::unique_ptr<TWin32ControlHost> FControls;
    std::function<void(TMsg&, bool&)> FMessageHook;
    std::map<HWND, std::function<void(TMessage&)>> FUtilityProcs;
    HMENU FPopupMenu = nullptr;
    std::vector<TMenuItem*> FMenuItems; // command id - 1 -> entry
};
