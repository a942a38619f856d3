/*
 * Stands in for the real platform in tests: calls that would reach sound, windows, files, keys or
 * the network write a line to Log and then answer from public fields that the test has set
 * beforehand. The line goes in before the outcome is decided, so refused and failed calls are on
 * record too. Successful calls change the same fields, which lets a later read see an earlier
 * write, as with WaveVolume, Files, Held and Ears. Plain queries such as LocalTime, WorkArea,
 * ExecutablePath and DecimalSeparator leave no line in Log, and the clock timer is recorded in
 * ClockTimers instead.
 */
#include "support/fake_platform.h"

#include "base/errors.h"
#include "base/text.h"

#include <cstdio>
#include <iterator>

// The key's numeric value is the index into the table, so the names must stand in the order of
// TKey. A value past the table still gets a distinct text: with 21 names, value 21 becomes
// "Key21".
std::string KeyName(TKey Key) {
    static const char* const Names[] = {"Backspace", "Enter", "Escape", "PageUp", "PageDown", "Left", "Up",
                                        "Right",     "Down",  "NumpadDivide", "F1", "F2", "F3", "F4",
                                        "F5",        "F10",   "F13", "F14", "F15", "F16", "F17"};
    const auto Index = static_cast<std::size_t>(Key);
    return Index < std::size(Names) ? Names[Index] : Format("Key%u", static_cast<unsigned>(Index));
}

// The modifier bits are tested one by one in a fixed order, so a combination has a single spelling
// however its bits were put together: mkShift | mkControl with Left gives "Ctrl+Shift+Left". Tests
// compare log lines with this text, so the order must not change.
std::string KeyCombinationName(const TKeyCombination& Combination) {
    std::string Name;
    if (Combination.Modifiers & mkControl) Name += "Ctrl+";
    if (Combination.Modifiers & mkAlt) Name += "Alt+";
    if (Combination.Modifiers & mkMeta) Name += "Meta+";
    if (Combination.Modifiers & mkShift) Name += "Shift+";
    return Name + KeyName(Combination.Key);
}

// A fixed start time keeps results independent of the machine's clock.
TFakePlatform::TFakePlatform() {
    SetTime("2026-12-15 10:20:30");
}

// Returns copies, which stay valid after ClearLog. An empty Prefix matches all lines, and a line
// shorter than Prefix does not match.
std::vector<std::string> TFakePlatform::Calls(const std::string& Prefix) const {
    std::vector<std::string> Result;
    for (const std::string& Line : Log)
        if (Line.compare(0, Prefix.size(), Prefix) == 0) Result.push_back(Line);
    return Result;
}

void TFakePlatform::SetTime(const std::string& Text) {
    int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0;
    // All six numbers must be read. A date alone fills three and throws, so a mistyped time stops
    // the test instead of running it at midnight.
    if (std::sscanf(Text.c_str(), "%d-%d-%d %d:%d:%d", &Y, &Mo, &D, &H, &Mi, &S) != 6)
        throw EError("bad time in test: " + Text);
    Time = DecodeDateTime(EncodeDate(Y, Mo, D) + EncodeTime(H, Mi, S, 0));
}

bool TFakePlatform::HasSoundOutput() {
    Log.push_back("HasSoundOutput");
    return HasOutput;
}

bool TFakePlatform::ReadLevels(TSideLevels& Levels) {
    Log.push_back("ReadLevels");
    // The low 16 bits are the left level and the high 16 bits the right: 0x40008000 reads as Left
    // 32768, Right 16384. When ReadOk is false, Levels keeps what the caller put in.
    if (ReadOk) Levels = TSideLevels{uint16_t(WaveVolume & 0xFFFF), uint16_t(WaveVolume >> 16)};
    return ReadOk;
}

bool TFakePlatform::WriteLevels(const TSideLevels& Levels) {
    Log.push_back(Format("WriteLevels(%u,%u)", unsigned(Levels.Left), unsigned(Levels.Right)));
    // The reverse of the packing in ReadLevels: Left 1 and Right 2 make 0x00020001. Right is
    // widened before the shift because a uint16_t would be promoted to a signed int, which a level
    // of 32768 or more would overflow.
    if (WriteOk) WaveVolume = uint32_t(Levels.Left) | (uint32_t(Levels.Right) << 16);
    return WriteOk;
}

bool TFakePlatform::RestoreSides(const std::string& Output) {
    Log.push_back("RestoreSides(" + Output + ")");
    // With UndoOk false the base class is not called at all. With it true the base class decides,
    // so the answer can still be false.
    return UndoOk && TPlatform::RestoreSides(Output);
}

bool TFakePlatform::PlayOneSideOnBoth(TEarsPlay Play) {
    static const char* const Names[] = {"Stereo", "LeftOnBoth", "RightOnBoth"};
    Log.push_back(std::string("PlayOneSideOnBoth(") + Names[int(Play)] + ")");
    // When the setup is scripted to fail, Ears stays as it was. The one request that still
    // succeeds is Stereo while Ears is already Stereo, since nothing would have to change.
    if (!EarsOk) return Play == TEarsPlay::Stereo && Ears == TEarsPlay::Stereo;
    Ears = Play;
    return true;
}

bool TFakePlatform::UndoOneSideOnBoth(const std::string& Record) {
    Log.push_back("UndoOneSideOnBoth(" + Record + ")");
    return UndoOk;
}

TProgramRouting TFakePlatform::RouteProgram(uint32_t ProcessId, TProgramSides Sides) {
    static const char* const Names[] = {"Both", "LeftOnly", "RightOnly"};
    Log.push_back(Format("RouteProgram(%u,%s)", unsigned(ProcessId), Names[int(Sides)]));
    const auto Answer = ProgramAnswers.find(ProcessId);
    // This check comes before the one for Both and the NoStreams check after it. A process listed
    // as Failed therefore cannot be put back either, while one listed as NoStreams still answers
    // Routed to Both.
    if (Answer != ProgramAnswers.end() && Answer->second == TProgramRouting::Failed)
        return TProgramRouting::Failed;
    if (Sides == TProgramSides::Both) {
        // Empties the whole map, whichever process was named.
        ProgramSides.clear();
        return TProgramRouting::Routed;
    }
    if (Answer != ProgramAnswers.end() && Answer->second == TProgramRouting::NoStreams)
        return TProgramRouting::NoStreams;
    ProgramSides.clear(); // another program's streams go back first
    // Routing process 7 and then process 9 leaves just the entry for 9. The NoStreams and Failed
    // answers return earlier and leave the previous routing in place.
    ProgramSides[ProcessId] = Sides;
    return TProgramRouting::Routed;
}

std::string TFakePlatform::ProgramRoutingRecord(uint32_t ProcessId) {
    Log.push_back(Format("ProgramRoutingRecord(%u)", unsigned(ProcessId)));
    return Format("program %u", unsigned(ProcessId));
}

bool TFakePlatform::UndoProgramRouting(const std::string& Record) {
    Log.push_back("UndoProgramRouting(" + Record + ")");
    // ProgramSides is not touched here, so a test sees the undo through Log alone.
    // UndoOneSideOnBoth treats Ears the same way.
    return UndoOk;
}

uint32_t TFakePlatform::FocusedProcess() {
    Log.push_back("FocusedProcess");
    return Focused;
}

bool TFakePlatform::HasSides() {
    Log.push_back("HasSides");
    return Sides;
}

uint32_t TFakePlatform::WriteMasterLevel(uint16_t Level) {
    Log.push_back(Format("WriteMasterLevel(%u)", unsigned(Level)));
    // Zero counts as success. With another result MasterLevel keeps the last level that was
    // accepted, or stays empty.
    if (MasterResult == 0) MasterLevel = Level;
    return MasterResult;
}

bool TFakePlatform::PlayClip(const std::string& Name, bool Wait) {
    Log.push_back(Wait ? "PlayClip(" + Name + ")" : "PlayClip(" + Name + ",async)");
    // Added whatever PlayResult says, so Sounds lists the clips asked for, including those
    // answered with false.
    Sounds.push_back(Wait ? Name : Name + " async");
    return PlayResult;
}

void TFakePlatform::StopClip() {
    Log.push_back("StopClip");
}

void TFakePlatform::ProcessMessages() {
    Log.push_back("ProcessMessages");
    // The callback lets a test act in the middle of the program's work; what it logs follows the
    // line above. Calling an empty std::function would throw, hence the check.
    if (OnProcessMessages) OnProcessMessages();
}

void TFakePlatform::ShowMainWindow() {
    Log.push_back("ShowMainWindow");
}
void TFakePlatform::HideMainWindow() {
    Log.push_back("HideMainWindow");
}
void TFakePlatform::TerminateApplication() {
    Log.push_back("TerminateApplication");
}
void TFakePlatform::HideApplicationWindow() {
    Log.push_back("HideApplicationWindow");
}

bool TFakePlatform::IsApplicationMinimized() {
    Log.push_back("IsApplicationMinimized");
    return ApplicationMinimized;
}

void TFakePlatform::RestoreApplication() {
    Log.push_back("RestoreApplication");
    ApplicationMinimized = false;
}

void TFakePlatform::BringApplicationToFront() {
    Log.push_back("BringApplicationToFront");
}

void TFakePlatform::DefaultWindowCommand(TWindowCommand Command) {
    Log.push_back(std::string("DefaultWindowCommand(") +
                  (Command == TWindowCommand::Close      ? "close"
                   : Command == TWindowCommand::Minimize ? "minimize"
                                                         : "other") +
                  ")");
    // IsApplicationMinimized answers true from here on until RestoreApplication. Close leaves
    // nothing but its log line.
    if (Command == TWindowCommand::Minimize) ApplicationMinimized = true;
}

void TFakePlatform::ShowException(const std::string& Text) {
    Log.push_back("ShowException(" + Text + ")");
    Errors.push_back(Text);
}

void TFakePlatform::ReportWithoutBox(const std::string& Text) {
    Log.push_back("ReportWithoutBox(" + Text + ")");
    Unattended.push_back(Text);
}

void TFakePlatform::ShowPlainMessage(const std::string& Text) {
    Log.push_back("ShowPlainMessage(" + Text + ")");
    PlainMessages.push_back(Text);
}

TBoxAnswer TFakePlatform::AskMessage(const std::string& Text, const std::string& Caption, TBoxKind Kind,
                                     TBoxOwner Owner) {
    Log.push_back(Format("AskMessage(%s,%s,%s,%s)", Text.c_str(), Caption.c_str(),
                         Kind == TBoxKind::Question ? "question" : "information",
                         Owner == TBoxOwner::None ? "none" : "application"));
    Asked.push_back({Text, Caption, Kind, Owner});
    // An answer is used up by the box it is given to: with two queued, the third box gets Ok.
    if (Answers.empty()) return TBoxAnswer::Ok;
    const TBoxAnswer Answer = Answers.front();
    Answers.pop_front();
    return Answer;
}

bool TFakePlatform::ChooseColorDialog(TColor& Color) {
    Log.push_back(Format("ChooseColorDialog(0x%08x)", static_cast<uint32_t>(Color)));
    // Kept even when the dialog is then cancelled, so a test can check which colour it opened
    // with. Cancelling leaves Color unchanged.
    ColorDialogStart = Color;
    if (!ColorAnswer) return false;
    Color = *ColorAnswer;
    return true;
}

bool TFakePlatform::ChooseOpenFile(const std::string& Filter, std::string& FileName) {
    Log.push_back("ChooseOpenFile(" + Filter + ")");
    if (!OpenFileAnswer) return false;
    FileName = *OpenFileAnswer;
    return true;
}

void TFakePlatform::ShellOpen(const std::string& File) {
    Log.push_back("ShellOpen(" + File + ")");
    ShellOpened.push_back(File);
}

void TFakePlatform::ShowAboutBox(const std::string& Title, const std::string& Text) {
    Log.push_back("ShowAboutBox(" + Title + "," + Text + ")");
}

int TFakePlatform::PrimaryScreenWidth() {
    return ScreenWidth;
}

void TFakePlatform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    Left = WorkLeft;
    Top = WorkTop;
    Right = WorkRight;
    Bottom = WorkBottom;
}

void TFakePlatform::NoticeBarShow() {
    Log.push_back("NoticeBarShow");
}
void TFakePlatform::NoticeBarHide() {
    Log.push_back("NoticeBarHide");
}
void TFakePlatform::NoticeBarSetTopmost(bool Topmost) {
    Log.push_back(Format("NoticeBarSetTopmost(%d)", Topmost));
}

std::string TFakePlatform::ExecutablePath() {
    return ExePath;
}

std::string TFakePlatform::RefusedSettingsFile() {
    return RefusedSettings;
}

TFileRead TFakePlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
    Log.push_back("ReadWholeFile(" + Path + ")");
    // Refusal is looked at first, so a path in RefusedFiles needs no entry in Files. Content is
    // written only on frRead.
    if (RefusedFiles.count(Path)) return TFileRead::frRefused;
    const auto Found = Files.find(Path);
    if (Found == Files.end()) return TFileRead::frMissing;
    // A file of exactly SettingsFileMaxBytes is still read.
    if (Found->second.size() > SettingsFileMaxBytes) return TFileRead::frTooLarge;
    Content = Found->second;
    return TFileRead::frRead;
}

bool TFakePlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    Log.push_back("ReplaceWholeFile(" + Path + ")");
    const std::size_t Slash = Path.find_last_of("\\/");
    // The separator stays on the end to match the entries of ReadOnlyFolders: "C:\a\b.ini" gives
    // "C:\a\". Only this exact folder is compared, so a read-only parent does not block its
    // subfolders.
    const std::string Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
    if (ReadOnlyFolders.count(Folder)) return false;
    Files[Path] = Content;
    return true;
}

std::string TFakePlatform::AnsiToUtf8(const std::string& Text) {
    // The fake's code page is Latin-1: every byte is the code point of its value.
    std::string Result;
    for (const char C : Text) {
        // Where char is signed, 0xE9 would be negative and pass for ASCII without this cast.
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte < 0x80) {
            Result += C;
        } else {
            // Two bytes are enough for values up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            Result += static_cast<char>(0xC0 | (Byte >> 6));
            Result += static_cast<char>(0x80 | (Byte & 0x3F));
        }
    }
    return Result;
}

bool TFakePlatform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    Ansi.clear();
    for (std::size_t Pos = 0; Pos < Text.size(); ++Pos) {
        const auto Byte = static_cast<unsigned char>(Text[Pos]);
        if (Byte < 0x80) {
            Ansi += Text[Pos];
        } else if ((Byte == 0xC2 || Byte == 0xC3) && Pos + 1 < Text.size()) {
            // Lead bytes 0xC2 and 0xC3 cover U+0080 to U+00FF: 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9.
            // The ++Pos consumes the second byte, and the size check in the condition keeps it
            // inside the text.
            Ansi +=
                static_cast<char>(((Byte & 0x03) << 6) | (static_cast<unsigned char>(Text[++Pos]) & 0x3F));
        } else {
            // Also reached by a lead byte at the very end of the text. Ansi then holds the part
            // converted so far.
            return false;
        }
    }
    return true;
}

bool TFakePlatform::ReadFileVersion(const std::string& Path, TFileVersion& Read) {
    Log.push_back("ReadFileVersion(" + Path + ")");
    if (!HasVersion) return false;
    Read = Version;
    return true;
}

bool TFakePlatform::HoldKeyCombination(int Number, const TKeyCombination& Combination) {
    Log.push_back(Format("HoldKeyCombination(%d,", Number) + KeyCombinationName(Combination) + ")");
    // Only Shift on its own can be refused: with Left in TakenKeys, Ctrl+Shift+Left is still
    // granted. A refusal leaves an earlier combination under this number in Held.
    if (Combination.Modifiers == mkShift && TakenKeys.count(Combination.Key)) return false;
    Held[Number] = Combination;
    return true;
}

void TFakePlatform::FreeKeyCombination(int Number) {
    Log.push_back(Format("FreeKeyCombination(%d)", Number));
    Held.erase(Number);
}

void TFakePlatform::DescribeKeyCombination(int Number, const std::string& Description) {
    Log.push_back(Format("DescribeKeyCombination(%d,", Number) + Description + ")");
}

bool TFakePlatform::EndSession(TSessionEnd How) {
    const char* Names[] = {"Restart", "PowerOff", "ShutDown"};
    Log.push_back(std::string("EndSession(") + Names[static_cast<int>(How)] + ")");
    return ExitResult;
}

bool TFakePlatform::CanPowerOff() {
    return PowerOffCapable;
}

void TFakePlatform::MoveCdDoor(TCdDoor Door) {
    Log.push_back(Door == TCdDoor::Open ? "MoveCdDoor(Open)" : "MoveCdDoor(Close)");
}

void TFakePlatform::PressKey(TKey Key) {
    Log.push_back("PressKey(" + KeyName(Key) + ")");
}

void TFakePlatform::KeepAwake(bool On) {
    Log.push_back(Format("KeepAwake(%d)", On ? 1 : 0));
}

void TFakePlatform::NudgeIdleTime() {
    Log.push_back("NudgeIdleTime");
}

TSystemTime TFakePlatform::LocalTime() {
    return Time;
}

int32_t TFakePlatform::ZoneOffsetMinutes() {
    return OffsetMinutes;
}

bool TFakePlatform::SetSystemLocalTime(const TSystemTime& NewTime) {
    Log.push_back("SetSystemLocalTime");
    // Time does not move, so LocalTime goes on giving the old time. The request is kept even when
    // SetTimeResult is false.
    TimesSet.push_back(NewTime);
    return SetTimeResult;
}

bool TFakePlatform::CanStartAtLogin() {
    return StartAtLoginOffered;
}

bool TFakePlatform::StartsAtLogin() {
    return StartAtLoginOffered && StartAtLogin;
}

bool TFakePlatform::SetStartAtLogin(bool On, std::string& Error) {
    Log.push_back(Format("SetStartAtLogin(%d)", On ? 1 : 0));
    // A non-empty text is itself the switch for refusal, and StartAtLogin then keeps its state.
    if (!StartAtLoginError.empty()) {
        Error = StartAtLoginError;
        return false;
    }
    StartAtLogin = On;
    return true;
}

void TFakePlatform::ArmClockTimer(int32_t DelayMs) {
    // No timer runs, so nothing fires by itself. Arming with 500 and then disarming leaves 500,
    // -1.
    ClockTimers.push_back(DelayMs);
}

void TFakePlatform::DisarmClockTimer() {
    ClockTimers.push_back(-1);
}

std::string TFakePlatform::DecimalSeparator() {
    return Separator;
}

std::unique_ptr<TDatagramTransport> TFakePlatform::CreateDatagramTransport() {
    Log.push_back("CreateDatagramTransport");
    // Runs the factory anew for each request; without one the caller receives a null pointer.
    if (TransportFactory) return TransportFactory();
    return nullptr;
}
