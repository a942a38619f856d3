#include "sound/sound_journal.h"

#include <sstream>

namespace {

const char RoutedKind[] = "routed";
const char EarsKind[] = "ears";
const char ProgramKind[] = "program";

// A value is one line: a line break in a name would make two entries.
std::string OneLine(std::string Text) {
    for (char& C : Text)
        if (C == '\n' || C == '\r') C = ' ';
    return Text;
}

} // namespace

void TSoundJournal::Load() {
    if (FLoaded) return;
    FLoaded = true;
    FPath = FFiles.SoundJournalPath();
    if (FPath.empty()) return;
    std::string Content;
    if (FFiles.ReadWholeFile(FPath, Content) != TFileRead::frRead) return;
    std::istringstream Lines(Content);
    std::string Line;
    while (std::getline(Lines, Line)) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        const std::size_t Tab = Line.find('\t');
        if (Tab == std::string::npos) continue;
        const std::string Kind = Line.substr(0, Tab);
        const std::string What = Line.substr(Tab + 1);
        if ((Kind == RoutedKind || Kind == EarsKind || Kind == ProgramKind) && !What.empty())
            FEntries[Kind] = What;
    }
}

void TSoundJournal::UndoLeftovers(TSoundPort& Sound) {
    Load();
    if (FEntries.empty()) return;
    // The speakers' mapping first: the output under it is then the one the
    // routing was written to.
    const auto Ears = FEntries.find(EarsKind);
    if (Ears != FEntries.end() && Sound.UndoOneSideOnBoth(Ears->second)) FEntries.erase(Ears);
    // A program's streams are its own: apart from the output under them.
    const auto Program = FEntries.find(ProgramKind);
    if (Program != FEntries.end() && Sound.UndoProgramRouting(Program->second)) FEntries.erase(Program);
    const auto Routed = FEntries.find(RoutedKind);
    if (Routed != FEntries.end() && Sound.RestoreSides(Routed->second == "*" ? std::string() : Routed->second))
        FEntries.erase(Routed);
    Save();
}

void TSoundJournal::Set(const std::string& Kind, const std::string& What) {
    Load();
    if (FPath.empty()) return;
    const std::string Value = OneLine(What);
    const auto Found = FEntries.find(Kind);
    if (Value.empty()) {
        if (Found == FEntries.end()) return;
        FEntries.erase(Found);
    } else {
        if (Found != FEntries.end() && Found->second == Value) return;
        FEntries[Kind] = Value;
    }
    Save();
}

void TSoundJournal::Save() {
    if (FPath.empty()) return;
    std::string Content;
    for (const auto& [Kind, What] : FEntries)
        Content += Kind + "\t" + What + "\n";
    // A journal that cannot be written costs only the undo after a crash:
    // the change itself goes ahead.
    FFiles.ReplaceWholeFile(FPath, Content);
}
