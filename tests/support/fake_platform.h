#pragma once
// A recording fake of the platform. Every call is appended to Log as one line
// ("WriteLevels(32750,0)"), so tests can check what happened and in which
// order; the public fields script what the calls answer.
#include "ports/ports.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The key's name as a keyboard shows it ("Left", "NumpadDivide", "F14"), and
// a combination's ("Shift+Left").
std::string KeyName(TKey Key);
std::string KeyCombinationName(const TKeyCombination& Combination);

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
    // The output's name, and one side's content on both speakers: whether it
    // can, what it plays, whether setting it up works, its journal record.
    std::string OutputNameNow;
    bool OneSideCapable = false;
    TEarsPlay Ears = TEarsPlay::Stereo;
    bool EarsOk = true;
    bool UndoOk = true; // what RestoreSides, UndoOneSideOnBoth and UndoProgramRouting answer when asked
    // One program's sound alone: whether it can, what RouteProgram answers
    // for a process (Routed when not listed; a Failed one fails Both too),
    // and the sides of the processes whose streams play one side now.
    bool ProgramCapable = false;
    std::map<uint32_t, TProgramRouting> ProgramAnswers;
    std::map<uint32_t, TProgramSides> ProgramSides;
    // The process whose window has the focus (0: not known).
    uint32_t Focused = 0;

    // Application and dialogs.
    std::function<void()> OnProcessMessages;
    bool ApplicationMinimized = false;
    std::vector<std::string> Errors;        // ShowException texts
    std::vector<std::string> Unattended;    // ReportWithoutBox texts
    std::vector<std::string> PlainMessages; // ShowPlainMessage texts
    struct TAsked {
        std::string Text, Caption;
        TBoxKind Kind;
        TBoxOwner Owner;
    };
    std::vector<TAsked> Asked;
    std::deque<TBoxAnswer> Answers;    // answers for AskMessage; Ok when empty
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
    std::set<std::string> RefusedFiles;    // files someone else owns or may write: read as refused
    std::string RefusedSettings;           // what RefusedSettingsFile names
    bool HasVersion = true;
    TFileVersion Version{0, 0, 0, 1};

    // Keys and the session.
    bool PowerOffCapable = true;
    bool ExitResult = true;
    std::set<TKey> TakenKeys; // Shift+key combinations another program holds
    std::map<int, TKeyCombination> Held; // by number

    // Clock and network.
    TSystemTime Time;
    int32_t OffsetMinutes = 480; // UTC+8
    bool SetTimeResult = true;
    // Starting at login: offered, the system's state, and the refusal that
    // SetStartAtLogin answers with (none when empty).
    bool StartAtLoginOffered = true;
    bool StartAtLogin = false;
    std::string StartAtLoginError;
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
    void StopClip() override; // "StopClip"
    std::string OutputName() override { return OutputNameNow; }
    // "RestoreSides(name)": the port's own when UndoOk, else false.
    bool RestoreSides(const std::string& Output) override;
    bool CanPlayOneSideOnBoth() override { return OneSideCapable; }
    // "ears on <output>"
    std::string OneSideOnBothRecord() override { return "ears on " + OutputNameNow; }
    // "PlayOneSideOnBoth(LeftOnBoth)"
    bool PlayOneSideOnBoth(TEarsPlay Play) override;
    TEarsPlay OneSideOnBoth() override { return Ears; }
    // "UndoOneSideOnBoth(record)"
    bool UndoOneSideOnBoth(const std::string& Record) override;
    bool CanRouteProgram() override { return ProgramCapable; }
    // "RouteProgram(1234,LeftOnly)"
    TProgramRouting RouteProgram(uint32_t ProcessId, TProgramSides Sides) override;
    // "program 1234", logged as "ProgramRoutingRecord(1234)"
    std::string ProgramRoutingRecord(uint32_t ProcessId) override;
    // "UndoProgramRouting(record)"
    bool UndoProgramRouting(const std::string& Record) override;
    // "FocusedProcess"
    uint32_t FocusedProcess() override;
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
    void NoticeBarShow() override;
    void NoticeBarHide() override;
    void NoticeBarSetTopmost(bool Topmost) override;
    std::string ExecutablePath() override;
    std::string RefusedSettingsFile() override;
    // A file in RefusedFiles is refused, one over the size limit too large.
    TFileRead ReadWholeFile(const std::string& Path, std::string& Content) override;
    bool ReplaceWholeFile(const std::string& Path, const std::string& Content) override;
    std::string AnsiToUtf8(const std::string& Text) override;
    // Latin-1, as AnsiToUtf8: false for a character above U+00FF.
    bool Utf8ToAnsi(const std::string& Text, std::string& Ansi) override;
    // As a system whose text files are UTF-8 when NewTextUtf8 is set.
    bool NewTextIsUtf8() override { return NewTextUtf8; }
    bool NewTextUtf8 = false;
    bool ReadFileVersion(const std::string& Path, TFileVersion& Version) override;
    std::string SoundJournalPath() override { return JournalPath; }
    std::string JournalPath; // none kept when empty
    // TKeysPort: "HoldKeyCombination(3,Shift+Up)", "FreeKeyCombination(3)",
    // "DescribeKeyCombination(3,Shift+↑............增大音量)".
    bool HoldKeyCombination(int Number, const TKeyCombination& Combination) override;
    void FreeKeyCombination(int Number) override;
    void DescribeKeyCombination(int Number, const std::string& Description) override;
    // TSessionPort: "EndSession(PowerOff)", "MoveCdDoor(Open)",
    // "PressKey(F14)", "KeepAwake(1)", "NudgeIdleTime".
    bool EndSession(TSessionEnd How) override;
    bool CanPowerOff() override;
    void MoveCdDoor(TCdDoor Door) override;
    void PressKey(TKey Key) override;
    void KeepAwake(bool On) override;
    bool KeepAwakeHoldsAlone() override { return HoldsAwake; }
    bool HoldsAwake = false;
    void NudgeIdleTime() override;
    TSystemTime LocalTime() override;
    int32_t ZoneOffsetMinutes() override;
    bool SetSystemLocalTime(const TSystemTime& Time) override;
    // "SetStartAtLogin(1)"; a refusal changes nothing.
    bool CanStartAtLogin() override;
    bool StartsAtLogin() override;
    bool SetStartAtLogin(bool On, std::string& Error) override;
    void ArmClockTimer(int32_t DelayMs) override;
    void DisarmClockTimer() override;
    std::string DecimalSeparator() override;
    std::unique_ptr<TDatagramTransport> CreateDatagramTransport() override;
};
