/*
 * Serves the platform interface for a program with no user interface. File calls, clock readings
 * and datagrams are forwarded to real implementations, messages go to standard error, and the
 * remaining calls do nothing or return a fixed answer, mostly a refusal. The preprocessor picks
 * the Windows or POSIX file and clock code once, behind common names, so the methods further down
 * need no conditionals. The object's only state is the two ports its constructor creates.
 */
#include "platform/headless/headless_platform.h"

#include "platform/asio/asio_datagram_transport.h"
#include "platform/headless/headless_console.h"
#ifdef _WIN32
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#else
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_files.h"
#endif

namespace {

#ifdef _WIN32
using TSystemFiles = TWin32Files;
// Both branches must define these wrappers with the same names and signatures, because LocalTime
// and ZoneOffsetMinutes call them on either system.
TSystemTime SystemLocalTime() {
    return Win32LocalTime();
}
int32_t SystemZoneOffsetMinutes() {
    return Win32ZoneOffsetMinutes();
}
#else
using TSystemFiles = TPosixFiles;
TSystemTime SystemLocalTime() {
    return PosixLocalTime();
}
int32_t SystemZoneOffsetMinutes() {
    return PosixZoneOffsetMinutes();
}
#endif

} // namespace

// Both ports are created here and not replaced later, which is why the forwarding methods use them
// without a null check.
THeadlessPlatform::THeadlessPlatform()
    : FFiles(std::make_unique<TSystemFiles>()), FNetwork(std::make_unique<TAsioNetwork>()) {}

THeadlessPlatform::~THeadlessPlatform() = default;

// ---- Sound output -------------------------------------------------------------

bool THeadlessPlatform::HasSoundOutput() {
    return false;
}
// The caller's levels stay as they were, so they mean nothing unless the result is checked first.
bool THeadlessPlatform::ReadLevels(TSideLevels&) {
    return false;
}
bool THeadlessPlatform::WriteLevels(const TSideLevels&) {
    return false;
}
// Here failure is a nonzero number, unlike the false of the neighbouring calls.
uint32_t THeadlessPlatform::WriteMasterLevel(uint16_t) {
    return 2; // the system's number for "no such device"
}
bool THeadlessPlatform::PlayClip(const std::string&, bool) {
    return false;
}

// ---- Application, windows and dialogs -----------------------------------------

void THeadlessPlatform::ProcessMessages() {}
void THeadlessPlatform::ShowMainWindow() {}
void THeadlessPlatform::HideMainWindow() {}
// Returns to the caller and the process keeps running, so code after this call still executes.
void THeadlessPlatform::TerminateApplication() {}
void THeadlessPlatform::HideApplicationWindow() {}
bool THeadlessPlatform::IsApplicationMinimized() {
    return false;
}
void THeadlessPlatform::RestoreApplication() {}
void THeadlessPlatform::BringApplicationToFront() {}
void THeadlessPlatform::DefaultWindowCommand(TWindowCommand) {}
// The result of the write is dropped: if standard error cannot take the text, the caller is not
// told.
void THeadlessPlatform::ShowException(const std::string& Text) {
    WriteStderr("Error: " + Text + "\n");
}
void THeadlessPlatform::ReportWithoutBox(const std::string& Text) {
    WriteStderr("Error: " + Text + "\n");
}
// Without the "Error: " prefix: "Done" is written as "Done" and a line end.
void THeadlessPlatform::ShowPlainMessage(const std::string& Text) {
    WriteStderr(Text + "\n");
}
// The question itself is written nowhere, and the answer is the same for every kind of box.
TBoxAnswer THeadlessPlatform::AskMessage(const std::string&, const std::string&, TBoxKind, TBoxOwner) {
    return TBoxAnswer::Cancel;
}
bool THeadlessPlatform::ChooseColorDialog(TColor&) {
    return false;
}
// The file name is left untouched, so a caller must not take it for a choice.
bool THeadlessPlatform::ChooseOpenFile(const std::string&, std::string&) {
    return false;
}
// There is no result, so a caller cannot tell that nothing was opened.
void THeadlessPlatform::ShellOpen(const std::string&) {}
void THeadlessPlatform::ShowAboutBox(const std::string&, const std::string&) {}
int THeadlessPlatform::PrimaryScreenWidth() {
    return 1024;
}
// Right and Bottom are edges, not sizes, though with a zero origin they come to the same. The
// right edge has to agree with PrimaryScreenWidth: 1024 - 0 = 1024.
void THeadlessPlatform::WorkArea(int& Left, int& Top, int& Right, int& Bottom) {
    Left = 0;
    Top = 0;
    Right = 1024;
    Bottom = 768;
}

// ---- Notification bar -------------------------------------------------------

void THeadlessPlatform::NoticeBarShow() {}
void THeadlessPlatform::NoticeBarHide() {}
void THeadlessPlatform::NoticeBarSetTopmost(bool) {}

// ---- Files ----------------------------------------------------------------------

std::string THeadlessPlatform::ExecutablePath() {
    return FFiles->ExecutablePath();
}
std::string THeadlessPlatform::SettingsFilePath() {
    return FFiles->SettingsFilePath();
}
std::string THeadlessPlatform::RefusedSettingsFile() {
    return FFiles->RefusedSettingsFile();
}
// The outcome and the content both come from the files port unchanged; nothing is cached, so each
// call goes to it again.
TFileRead THeadlessPlatform::ReadWholeFile(const std::string& Path, std::string& Content) {
    return FFiles->ReadWholeFile(Path, Content);
}
bool THeadlessPlatform::ReplaceWholeFile(const std::string& Path, const std::string& Content) {
    return FFiles->ReplaceWholeFile(Path, Content);
}
std::string THeadlessPlatform::AnsiToUtf8(const std::string& Text) {
    return FFiles->AnsiToUtf8(Text);
}
bool THeadlessPlatform::NewTextIsUtf8() {
    return FFiles->NewTextIsUtf8();
}

bool THeadlessPlatform::Utf8ToAnsi(const std::string& Text, std::string& Ansi) {
    return FFiles->Utf8ToAnsi(Text, Ansi);
}
bool THeadlessPlatform::ReadFileVersion(const std::string& Path, TFileVersion& Version) {
    return FFiles->ReadFileVersion(Path, Version);
}

// ---- System actions ---------------------------------------------------------------

bool THeadlessPlatform::HoldKeyCombination(int, const TKeyCombination&) {
    // As no combination is ever taken, FreeKeyCombination has nothing to release.
    return false;
}
void THeadlessPlatform::FreeKeyCombination(int) {}
bool THeadlessPlatform::EndSession(TSessionEnd) {
    return false;
}
void THeadlessPlatform::MoveCdDoor(TCdDoor) {}
void THeadlessPlatform::PressKey(TKey) {}
void THeadlessPlatform::NudgeIdleTime() {}

// ---- Clock ------------------------------------------------------------------------

TSystemTime THeadlessPlatform::LocalTime() {
    return SystemLocalTime();
}
// Minutes that local time is ahead of UTC: 480 for UTC+8, which TimeZoneBias turns into -480 /
// 1440 = -1/3 day.
int32_t THeadlessPlatform::ZoneOffsetMinutes() {
    return SystemZoneOffsetMinutes();
}
// The delay is discarded and nothing is scheduled, so arming and disarming may come in any order.
void THeadlessPlatform::ArmClockTimer(int32_t) {}
void THeadlessPlatform::DisarmClockTimer() {}
// Refuses without looking at the time, so the caller sees a failure and not a change that never
// happened.
bool THeadlessPlatform::SetSystemLocalTime(const TSystemTime&) {
    return false;
}

// ---- Network ----------------------------------------------------------------------

std::unique_ptr<TDatagramTransport> THeadlessPlatform::CreateDatagramTransport() {
    return FNetwork->CreateDatagramTransport();
}
