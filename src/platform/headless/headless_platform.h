#pragma once
// THeadlessPlatform: the null platform of the command-line tool. It has no
// windows, no sound device and no message loop; it never acts on the system.
// What it does for real: files, the program's paths and the settings file's
// code page (the system's files port: POSIX or Win32), the clock's readings,
// datagrams, and errors on standard error.
#include "ports/ports.h"

class THeadlessPlatform : public TPlatform {
public:
    THeadlessPlatform();
    ~THeadlessPlatform() override;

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
    void DefaultWindowCommand(TWindowCommand Command) override;
    // Writes "Error: <text>" and a line end to standard error.
    void ShowException(const std::string& Text) override;
    void ReportWithoutBox(const std::string& Text) override;
    // Writes the text and a line end to standard error.
    void ShowPlainMessage(const std::string& Text) override;
    // No one to ask: Cancel, so nothing that needs a confirmation happens.
    TBoxAnswer AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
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

    // ---- Files: the system's, as the program has them --------------------------

    std::string ExecutablePath() override;
    std::string SettingsFilePath() override;
    std::string RefusedSettingsFile() override;
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    bool NewTextIsUtf8() override;
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;

    // ---- Keys and the session: none ------------------------------------------

    // False: no combination is held.
    bool HoldKeyCombination(int Number, const TKeyCombination& Combination) override;
    void FreeKeyCombination(int Number) override;
    // False: the session is never ended.
    bool EndSession(TSessionEnd How) override;
    // No door moves and no input is injected.
    void MoveCdDoor(TCdDoor Door) override;
    void PressKey(TKey Key) override;
    void NudgeIdleTime() override;

    // ---- Clock ----------------------------------------------------------------

    // The system's readings.
    TSystemTime LocalTime() override;
    int32_t ZoneOffsetMinutes() override;
    // No message loop, so no clock timer ever elapses: these do nothing.
    void ArmClockTimer(int32_t DelayMs) override;
    void DisarmClockTimer() override;
    // False: the tool never sets the clock.
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    // The decimal separator is the port's ".", whatever the locale.

    // ---- Network: Asio's datagrams -----------------------------------------------

    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;

private:
    std::unique_ptr<TFilesPort> FFiles;
    std::unique_ptr<TNetworkPort> FNetwork;
};
