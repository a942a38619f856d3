#pragma once
// A recording fake of the platform. Every call is appended to Log as one line
// ("WriteLevels(32750,0)"), so tests can check what happened and in which
// order; the public fields script what the calls answer.
#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TFakePlatform : public TPlatform {
public:
    TFakePlatform();

    // Everything that was called, in order.
    std::vector<std::string> Log;
    // The lines of Log that start with Prefix.
    std::vector<std::string> Calls(const std::string& Prefix) const;
    void ClearLog() { Log.clear(); }

    // Sound output.
    bool HasOutput = true;
    uint32_t WaveVolume = 0; // the levels the output holds, as a packed word
    bool ReadOk = true;
    bool WriteOk = true;
    bool Sides = true;
    uint32_t MasterResult = 0;           // what WriteMasterLevel answers
    std::optional<uint32_t> MasterLevel; // last master level set
    bool PlayResult = true;
    std::vector<std::string> Sounds; // "name" or "name async"

    // Application and dialogs.
    std::function<void()> OnProcessMessages;
    bool ApplicationMinimized = false;
    std::vector<std::string> Errors;        // ShowException texts
    std::vector<std::string> PlainMessages; // ShowPlainMessage texts
    struct TAsked {
        std::string Text, Caption;
        uint32_t Flags;
        TBoxOwner Owner;
    };
    std::vector<TAsked> Asked;
    std::deque<int> Answers;           // answers for AskMessage; idOk when empty
    std::optional<TColor> ColorAnswer; // nullopt: the dialog is cancelled
    std::optional<TColor> ColorDialogStart;
    std::optional<std::string> OpenFileAnswer;
    std::vector<std::string> ShellOpened;
    int ScreenWidth = 1024;
    int WorkLeft = 0, WorkTop = 0, WorkRight = 1024, WorkBottom = 738;

    // Files: an in-memory file system.
    std::string ExePath = "C:\\Program Files\\Tembrel\\tembrel.exe";
    std::map<std::string, std::string> Files;
    std::set<std::string> ReadOnlyFolders; // folders (ending in a separator) that refuse writes
    bool HasVersion = true;
    uint32_t VersionMS = 0x00000000;
    uint32_t VersionLS = 0x00000001;

    // System actions.
    uint32_t VersionWord = 0x23F00206; // an NT-family value
    bool ExitResult = true;
    std::map<std::string, uint16_t> Atoms;
    std::set<uint32_t> TakenVirtualKeys; // combinations another program holds
    std::function<void(TMessage&)> UtilityProc;
    std::function<void(TMsg&, bool&)> MessageHook;

    // Clock and network.
    TSystemTime Time;
    int32_t BiasMinutes = -480;
    bool SetTimeResult = true;
    std::vector<TSystemTime> TimesSet;
    // Every delay the clock timer was armed with (-1: disarmed), newest last.
    std::vector<int32_t> ClockTimers;
    std::string Separator = ".";
    std::function<std::unique_ptr<TDatagramTransport>()> TransportFactory;

    // Sets the clock from a "yyyy-mm-dd hh:mm:ss" text.
    void SetTime(const std::string& Text);

    // TPlatform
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
    // Latin-1, as AnsiToUtf8: false for a character above U+00FF.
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
};
