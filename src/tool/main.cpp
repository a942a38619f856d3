// tembrel-tool: inspection commands for Tembrel's files, run from a shell.
// Usage: tembrel-tool VERB [ARGUMENTS...]
#include "platform/headless/headless_console.h"
#include "platform/headless/headless_platform.h"
#include "tool/verbs.h"

#include <exception>
#include <string>

namespace {

int RunQueryOnThisMachine(const std::vector<std::string>& Arguments) {
    THeadlessPlatform Platform;
    return RunQueryVerb(Platform, Platform, Arguments);
}

const TToolVerb Verbs[] = {
#ifdef _WIN32
    {"settings", "FILE",
     "Reads the settings file FILE as Tembrel does at start and writes to\n"
     "standard output the whole file Tembrel would save at exit. FILE itself\n"
     "is not changed. Malformed values are reported on standard error.",
#else
    {"settings", "[FILE]",
     "Reads the settings file FILE as Tembrel does at start and writes to\n"
     "standard output the whole file Tembrel would save at exit. FILE itself\n"
     "is not changed. Malformed values are reported on standard error.\n"
     "Without FILE, the file Tembrel uses: a tembrel.ini beside this tool,\n"
     "else $XDG_CONFIG_HOME/tembrel/tembrel.ini (~/.config/tembrel/).",
#endif
     RunSettingsVerb},
    {"clips", "HH:MM [--24]",
     "Prints the names of the voice clips that speak the time HH:MM, separated\n"
     "by single blanks (12-hour phrasing unless --24 is given).",
     RunClipsVerb},
    {"query", "HOST [--port N]",
     "Asks the time server HOST (port 123 unless given) for the time once, as\n"
     "the time check does, and prints the server's time as local time and the\n"
     "local clock's offset in seconds. Never sets the clock.",
     RunQueryOnThisMachine},
};

std::string UsageText() {
    std::string Text = "Usage: tembrel-tool VERB [ARGUMENTS...]\n\nVerbs:\n";
    for (const TToolVerb& Verb : Verbs) {
        Text += "  " + std::string(Verb.Name) + " " + Verb.Arguments + "\n";
        std::string Description = Verb.Description;
        std::size_t Start = 0;
        while (Start <= Description.size()) {
            std::size_t Stop = Description.find('\n', Start);
            if (Stop == std::string::npos) Stop = Description.size();
            Text += "      " + Description.substr(Start, Stop - Start) + "\n";
            Start = Stop + 1;
        }
    }
    return Text;
}

} // namespace

int main(int argc, char** argv) {
    PrepareConsole();
    const std::vector<std::string> Arguments = CommandLineArguments(argc, argv);
    if (Arguments.size() < 2) {
        WriteStderr(UsageText());
        return ExitUsage;
    }
    const std::string& Name = Arguments[1];
    if (Name == "help" || Name == "--help" || Name == "-h") {
        WriteStdout(UsageText());
        return ExitOk;
    }
    for (const TToolVerb& Verb : Verbs) {
        if (Name != Verb.Name) continue;
        int Code;
        try {
            Code = Verb.Run(std::vector<std::string>(Arguments.begin() + 2, Arguments.end()));
        } catch (const std::exception& Error) {
            WriteStderr(std::string("Error: ") + Error.what() + "\n");
            return ExitFailure;
        }
        if (Code == ExitUsage) WriteStderr(UsageText());
        return Code;
    }
    WriteStderr("tembrel-tool: unknown verb \"" + Name + "\"\n\n" + UsageText());
    return ExitUsage;
}
