#include "support/fake_platform.h"

#include "base/errors.h"
#include "base/text.h"

#include <cstdio>

TFakePlatform::TFakePlatform() {
    SetTime("2026-12-15 10:20:30");
}

std::vector<std::string> TFakePlatform::Calls(const std::string& Prefix) const {
    std::vector<std::string> Result;
    for (const std::string& Line : Log)
        if (Line.compare(0, Prefix.size(), Prefix) == 0) Result.push_back(Line);
    return Result;
}

void TFakePlatform::SetTime(const std::string& Text) {
    int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0;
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
    if (ReadOk) Levels = TSideLevels{uint16_t(WaveVolume & 0xFFFF), uint16_t(WaveVolume >> 16)};
    return ReadOk;
}

bool TFakePlatform::WriteLevels(const TSideLevels& Levels) {
    Log.push_back(Format("WriteLevels(%u,%u)", unsigned(Levels.Left), unsigned(Levels.Right)));
    if (WriteOk) WaveVolume = uint32_t(Levels.Left) | (uint32_t(Levels.Right) << 16);
    return WriteOk;
}

bool TFakePlatform::HasSides() {
    Log.push_back("HasSides");
    return Sides;
}

uint32_t TFakePlatform::WriteMasterLevel(uint16_t Level) {
    Log.push_back(Format("WriteMasterLevel(%u)", unsigned(Level)));
    if (MasterResult == 0) MasterLevel = Level;
    return MasterResult;
}

bool TFakePlatform::PlayClip(const std::string& Name, bool Wait) {
    Log.push_back(Wait ? "PlayClip(" + Name + ")" : "PlayClip(" + Name + ",async)");
    Sounds.push_back(Wait ? Name : Name + " async");
    return PlayResult;
}

void TFakePlatform::ProcessMessages() {
    Log.push_back("ProcessMessages");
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

void TFakePlatform::DefaultSystemCommand(uint32_t Command) {
    Log.push_back(Format("DefaultSystemCommand(0x%04x)", Command));
    if ((Command & 0xFFF0) == scMinimize) ApplicationMinimized = true;
}

void TFakePlatform::ShowException(const std::string& Text) {
    Log.push_back("ShowException(" + Text + ")");
    Errors.push_back(Text);
}

void TFakePlatform::ShowPlainMessage(const std::string& Text) {
    Log.push_back("ShowPlainMessage(" + Text + ")");
    PlainMessages.push_back(Text);
}

int TFakePlatform::AskMessage(const std::string& Text, const std::string& Caption, uint32_t Flags,
                              TBoxOwner Owner) {
    Log.push_back(Format("AskMessage(%s,%s,0x%x,%s)", Text.c_str(), Caption.c_str(), Flags,
                         Owner == TBoxOwner::None ? "none" : "application"));
    Asked.push_back({Text, Caption, Flags, Owner});
    if (Answers.empty()) return idOk;
    const int Answer = Answers.front();
    Answers.pop_front();
    return Answer;
}

bool TFakePlatform::ChooseColorDialog(TColor& Color) {
    Log.push_back(Format("ChooseColorDialog(0x%08x)", static_cast<uint32_t>(Color)));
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

bool TFakePlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
    Log.push_back("ReadWholeFile(" + Path + ")");
    const auto Found = Files.find(Path);
    if (Found == Files.end()) return false;
    Content = Found->second;
    return true;
}

bool TFakePlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    Log.push_back("ReplaceWholeFile(" + Path + ")");
    const std::size_t Slash = Path.find_last_of("\\/");
    const std::string Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
    if (ReadOnlyFolders.count(Folder)) return false;
    Files[Path] = Content;
    return true;
}

std::string TFakePlatform::AnsiToUtf8(const std::string& Text) {
    // The fake's code page is Latin-1: every byte is the code point of its value.
    std::string Result;
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte < 0x80) {
            Result += C;
        } else {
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
            Ansi += static_cast<char>(((Byte & 0x03) << 6) | (static_cast<unsigned char>(Text[++Pos]) & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

bool TFakePlatform::ReadFileVersion(const std::string& Path, uint32_t& MS, uint32_t& LS) {
    Log.push_back("ReadFileVersion(" + Path + ")");
    if (!HasVersion) return false;
    MS = VersionMS;
    LS = VersionLS;
    return true;
}

uint32_t TFakePlatform::SystemVersionWord() {
    return VersionWord;
}

void TFakePlatform::EnableShutdownPrivilege() {
    Log.push_back("EnableShutdownPrivilege");
}

bool TFakePlatform::ExitSystem(uint32_t Flags, uint32_t Reason) {
    Log.push_back(Format("ExitSystem(0x%02x,0x%08x)", Flags, Reason));
    return ExitResult;
}

uint32_t TFakePlatform::MciCommand(const std::string& Command) {
    Log.push_back("MciCommand(" + Command + ")");
    return 0;
}

void TFakePlatform::InjectKey(uint8_t VirtualKey, uint8_t ScanCode, uint32_t Flags, uintptr_t ExtraInfo) {
    Log.push_back(
        Format("InjectKey(0x%02x,%u,%u,%u)", VirtualKey, ScanCode, Flags, static_cast<unsigned>(ExtraInfo)));
}

void TFakePlatform::InjectMouse(uint32_t Flags, int32_t Dx, int32_t Dy, uint32_t Data, uintptr_t ExtraInfo) {
    Log.push_back(
        Format("InjectMouse(0x%02x,%d,%d,%u,%u)", Flags, Dx, Dy, Data, static_cast<unsigned>(ExtraInfo)));
}

uint16_t TFakePlatform::AddGlobalAtom(const std::string& Name) {
    Log.push_back("AddGlobalAtom(" + Name + ")");
    const auto Found = Atoms.find(Name);
    if (Found != Atoms.end()) return Found->second;
    const auto Atom = static_cast<uint16_t>(0xC000 + Atoms.size());
    Atoms[Name] = Atom;
    return Atom;
}

bool TFakePlatform::RegisterGlobalHotKey(uint32_t Id, uint32_t Modifiers, uint32_t VirtualKey) {
    Log.push_back(Format("RegisterGlobalHotKey(0x%04x,%u,0x%02x)", Id, Modifiers, VirtualKey));
    return TakenVirtualKeys.count(VirtualKey) == 0;
}

void TFakePlatform::UnregisterGlobalHotKey(uint32_t Id) {
    Log.push_back(Format("UnregisterGlobalHotKey(0x%04x)", Id));
}

THandle TFakePlatform::AllocateUtilityWindow(std::function<void(TMessage&)> Proc) {
    Log.push_back("AllocateUtilityWindow");
    UtilityProc = std::move(Proc);
    return 0x1234;
}

void TFakePlatform::DeallocateUtilityWindow(THandle Window) {
    Log.push_back(Format("DeallocateUtilityWindow(0x%x)", static_cast<unsigned>(Window)));
    UtilityProc = nullptr;
}

intptr_t TFakePlatform::DefaultWindowProc(THandle Window, const TMessage& Message) {
    Log.push_back(Format("DefaultWindowProc(0x%x,0x%04x)", static_cast<unsigned>(Window), Message.Msg));
    return 42;
}

void TFakePlatform::SetApplicationMessageHook(std::function<void(TMsg&, bool&)> Hook) {
    Log.push_back("SetApplicationMessageHook");
    MessageHook = std::move(Hook);
}

TSystemTime TFakePlatform::LocalTime() {
    return Time;
}

int32_t TFakePlatform::TimeZoneBiasMinutes() {
    return BiasMinutes;
}

bool TFakePlatform::SetSystemLocalTime(const TSystemTime& NewTime) {
    Log.push_back("SetSystemLocalTime");
    TimesSet.push_back(NewTime);
    return SetTimeResult;
}

void TFakePlatform::SetClockTimer(int32_t DelayMs) {
    ClockTimers.push_back(DelayMs);
}

std::string TFakePlatform::DecimalSeparator() {
    return Separator;
}

std::unique_ptr<TDatagramTransport> TFakePlatform::CreateDatagramTransport() {
    Log.push_back("CreateDatagramTransport");
    if (TransportFactory) return TransportFactory();
    return nullptr;
}
