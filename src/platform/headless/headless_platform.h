#pragma once
// THeadlessPlatform: the platform of the command-line tool. It has no
// windows, no sound device and no message loop; it never acts on the system.
// What it does for real: files, the executable's path, the ANSI code page
// conversion, the clock reading, and errors on standard error.
#include "platform/platform.h"

class THeadlessPlatform : public TPlatform {
public:
    // ---- Sound output: there is no device -----------------------------------

    // No output: nothing is read, written or played; the master level
    // fails as for a missing device (2).
    bool HasSoundOutput() override;
    bool ReadLevels(TSideLevels& Levels) override;
    bool WriteLevels(const TSideLevels& Levels) override;
    uint32_t WriteMasterLevel(uint16_t Level) override;
    bool PlayClip(const std::string& Name, bool Wait) override;

    // ---- Application, windows and dialogs: none -----------------------------

    // No message loop: returns at once.
    void ProcessMessages() override;
    // No window: these do nothing.
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void TerminateApplication() override;
    void HideApplicationWindow() override;
    // False: never minimized.
    bool IsApplicationMinimized() override;
    void RestoreApplication() override;
    void BringApplicationToFront() override;
    void DefaultSystemCommand(uint32_t Command) override;
    // Writes "Error: <text>" and a line end to standard error.
    void ShowException(const std::string& Text) override;
    // Writes the text and a line end to standard error.
    void ShowPlainMessage(const std::string& Text) override;
    // No one to ask: idCancel, so nothing that needs a confirmation happens.
    int AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                   TBoxOwner Owner) override;
    // False: the dialogs count as cancelled.
    bool ChooseColorDialog(TColor& Color) override;
    bool ChooseOpenFile(const std::string& Filter, std::string& FileName) override;
    // Opens nothing.
    void ShellOpen(const std::string& File) override;
    void ShowAboutBox(const std::string& Title, const std::string& Text) override;
    // A nominal 1024-pixel screen.
    int PrimaryScreenWidth() override;
    // A nominal 1024 x 768 screen without a taskbar.
    void WorkArea(int& Left, int& Top, int& Right, int& Bottom) override;

    // ---- Notification bar: none ---------------------------------------------

    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;

    // ---- Files --------------------------------------------------------------

    // The running executable (Linux: /proc/self/exe; Windows: the module's
    // file name). Empty when the system does not tell.
    std::string ExecutablePath() override;
    // Reads the file as bytes. False when it is missing, not a regular file
    // or cannot be read.
    bool ReadWholeFile(const std::string& Path, std::string& Content) override;
    // Writes a temporary file beside Path, flushes it to the disk and renames
    // it over Path in one step. False, with the temporary file removed and
    // Path untouched, when any step fails or Path is a read-only file.
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    // Linux: from GB18030 (a superset of GB2312 and GBK); Windows: from the
    // system's ANSI code page. Bytes that do not convert become U+FFFD.
    std::string AnsiToUtf8(const std::string& Text) override;
    // Linux: to GB18030; Windows: to the system's ANSI code page. False when
    // a character has no form there.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // False: the tool does not read version resources.
    bool ReadFileVersion(const std::string& Path, uint32_t& VersionMS, uint32_t& VersionLS) override;

    // ---- System actions: none -----------------------------------------------

    // A fixed NT-family version word (top bit clear).
    uint32_t SystemVersionWord() override;
    void EnableShutdownPrivilege() override;
    // False: the session is never ended.
    bool ExitSystem(uint32_t Flags, uint32_t Reason) override;
    // A non-zero result: there is no MCI device.
    uint32_t MciCommand(const std::string& Command) override;
    // No input is injected.
    void InjectKey(uint8_t VirtualKey, uint8_t ScanCode, uint32_t Flags, uintptr_t ExtraInfo) override;
    void InjectMouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data, uintptr_t ExtraInfo) override;
    // 0: no atom.
    uint16_t AddGlobalAtom(const std::string& Name) override;
    // False: no hotkey is registered.
    bool RegisterGlobalHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) override;
    void UnregisterGlobalHotKey(uint32_t Id) override;
    // 0: no window is made and Proc is never called.
    THandle AllocateUtilityWindow(std::function<void(TMessage&)> Proc) override;
    void DeallocateUtilityWindow(THandle Window) override;
    // 0.
    intptr_t DefaultWindowProc(THandle Window, const TMessage& Message) override;
    // No message loop, so the hook is dropped.
    void SetApplicationMessageHook(std::function<void(TMsg&, bool&)> Hook) override;

    // ---- Clock --------------------------------------------------------------

    // The local time now, to the millisecond.
    TSystemTime LocalTime() override;
    // UTC minus local time in minutes, daylight saving included.
    int32_t TimeZoneBiasMinutes() override;
    // False: the tool never sets the clock.
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    // ".".
    void SetClockTimer(int32_t DelayMs) override;
    std::string DecimalSeparator() override;

    // ---- Network ------------------------------------------------------------

    // See headless_network.cpp.
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;
};
