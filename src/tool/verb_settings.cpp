// tembrel-tool settings [FILE]: what the program makes of a settings file.
// The main window is built on the headless platform with its designed state,
// reads FILE exactly as at start, and saves as at exit; the saved bytes go to
// standard output instead of the disk.
#include "platform/headless/headless_console.h"
#include "platform/headless/headless_platform.h"
#include "tool/verbs.h"
#include "ui/main_window/uwavvolume.h"

namespace {

// Names FILE as the settings file and keeps what the program writes in
// memory, so FILE is never changed.
class TCapturingPlatform : public THeadlessPlatform {
public:
    std::string File;
    std::string Written;

    std::string SettingsFilePath() override { return File; }

    bool ReplaceWholeFile(const std::string&, const std::string& Content) override {
        Written = Content;
        return true;
    }
};

} // namespace

int RunSettingsVerb(const std::vector<std::string>& Arguments) {
    TCapturingPlatform Platform;
#ifdef _WIN32
    if (Arguments.size() != 1) return ExitUsage;
    const std::string File = Arguments[0];
#else
    // Without FILE: the file the Linux program itself uses.
    if (Arguments.size() > 1) return ExitUsage;
    const std::string File =
        Arguments.empty() ? Platform.THeadlessPlatform::SettingsFilePath() : Arguments[0];
#endif
    Platform.File = File;

    std::string Content;
    if (Platform.ReadWholeFile(File, Content) != TFileRead::frRead) {
        WriteStderr("tembrel-tool: cannot read " + File + "\n");
        return ExitFailure;
    }

    TForm1 Form(Platform);
    Form.LoadSettings(); // reports malformed values on standard error and goes on
    Form.SaveSettings();

    if (!WriteStdout(Platform.Written)) {
        WriteStderr("tembrel-tool: cannot write to standard output\n");
        return ExitFailure;
    }
    return ExitOk;
}
