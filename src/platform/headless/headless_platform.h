#pragma once
// THeadlessPlatform: the platform of the command-line tool. It has no
// windows, no sound device and no message loop; it never acts on the system.
// What it does for real: files, the executable's path, the ANSI code page
// conversion, the clock reading, and errors on standard error.
#include "platform/platform.h"

class THeadlessPlatform : public TPlatform {
public:
    // ---- Sound output: there is no device -----------------------------------

    // 0: no wave output device.
    uint32_t WaveOutDeviceCount() override;
    // mmBadDeviceId; Volume is left alone.
    uint32_t WaveOutReadVolume(uint32_t Device, uint32_t& Volume) override;
    // mmBadDeviceId.
    uint32_t WaveOutWriteVolume(uint32_t Device, uint32_t Volume) override;
    // mmBadDeviceId; Line is left alone.
    uint32_t MixerGetLineInfo(uint32_t Mixer, TMixerLine& Line, uint32_t Flags) override;
    // mmBadDeviceId; Controls is left alone.
    uint32_t MixerGetLineControls(uint32_t Mixer, TMixerLineControls& Controls, uint32_t Flags) override;
    // mmBadDeviceId.
    uint32_t MixerSetControlDetails(uint32_t Mixer, const TMixerControlDetails& Details,
                                    uint32_t Flags) override;
    // False: nothing is played.
    bool PlayResourceSound(const std::string& Name, uint32_t Flags) override;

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
