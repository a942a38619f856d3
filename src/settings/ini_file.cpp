#include "settings/ini_file.h"

#include "base/errors.h"
#include "base/text.h"

// The library keeps its template bodies behind this switch; this is the only
// file that uses them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <vector>

namespace {

const char Utf8Bom[] = "\xEF\xBB\xBF";
const char Utf16LeBom[] = "\xFF\xFE";

// How the reader takes a file's bytes: by its mark, else as UTF-8 when they
// are valid UTF-8 beyond ASCII (as earlier versions of the program wrote it),
// else in the ANSI code page.
TIniEncoding DetectEncoding(const std::string& Bytes) {
    if (Bytes.compare(0, 2, Utf16LeBom) == 0) return TIniEncoding::ieUtf16Le;
    if (Bytes.compare(0, 3, Utf8Bom) == 0) return TIniEncoding::ieUtf8Bom;
    if (!IsValidUtf8(Bytes)) return TIniEncoding::ieAnsi;
    const bool BeyondAscii = std::any_of(Bytes.begin(), Bytes.end(), [](char C) { return C & 0x80; });
    return BeyondAscii ? TIniEncoding::ieUtf8 : TIniEncoding::ieAnsi;
}

bool IsCommentLine(const std::string& Trimmed) {
    return !Trimmed.empty() && (Trimmed[0] == ';' || Trimmed[0] == '#');
}

// A line the parser keeps: a section header, or a key with an equals sign.
// Anything else that is not blank or a comment is dropped by the parser.
bool IsEntryLine(const std::string& Trimmed) {
    if (Trimmed.empty() || IsCommentLine(Trimmed)) return false;
    if (Trimmed[0] == '[') return Trimmed.find(']') != std::string::npos;
    const std::size_t Equals = Trimmed.find('=');
    return Equals != std::string::npos && Equals > 0;
}

// Whether the reader takes a pair of quotes off the (trimmed) value.
bool IsQuoted(const std::string& Value) {
    return Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') && Value.back() == Value.front();
}

struct TLine {
    std::string Text;
    std::size_t Begin; // offset of the line's first byte
    std::size_t End;   // offset just past its end of line
};

std::vector<TLine> SplitLines(const std::string& Content) {
    std::vector<TLine> Lines;
    std::size_t Start = 0;
    while (Start < Content.size()) {
        std::size_t Stop = Content.find_first_of("\r\n", Start);
        std::size_t Next;
        if (Stop == std::string::npos) {
            Stop = Content.size();
            Next = Stop;
        } else {
            Next = Stop + 1;
            if (Content[Stop] == '\r' && Next < Content.size() && Content[Next] == '\n') ++Next;
        }
        Lines.push_back({Content.substr(Start, Stop - Start), Start, Next});
        Start = Next;
    }
    return Lines;
}

// The comment lines of Lines[First, Last), trimmed, with the blank lines
// between them; junk lines the parser would drop are dropped here too.
std::string CommentBlock(const std::vector<TLine>& Lines, std::size_t First, std::size_t Last) {
    std::string Block;
    std::string Blanks;
    for (std::size_t I = First; I < Last; ++I) {
        const std::string Trimmed = Trim(Lines[I].Text);
        if (IsCommentLine(Trimmed)) {
            if (!Block.empty()) Block += Blanks;
            Block += Trimmed + "\n";
            Blanks.clear();
        } else if (Trimmed.empty()) {
            Blanks += "\n";
        }
    }
    if (!Block.empty()) Block.pop_back();
    return Block;
}

// Appends the lines of a comment as the parser keeps it (lines split by
// "\n"), each trimmed as the comments above the first entry are (a comment
// may move there when the file is written) and ended by CRLF.
void AppendComment(std::string& Output, const std::string& Comment) {
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Stop = Comment.find('\n', Start);
        Output += Trim(Comment.substr(Start, Stop == std::string::npos ? std::string::npos : Stop - Start));
        Output += "\r\n";
        if (Stop == std::string::npos) break;
        Start = Stop + 1;
    }
}

} // namespace

struct TIniFile::TData {
    CSimpleIniA Ini{true, true, false};
    // The parser attaches a comment to the entry that follows it. The comment
    // lines before the file's first entry and after its last one are kept
    // here instead: the first at the top of the file, the last after the
    // file's own sections and before any section added.
    std::string Header;
    bool BlankAfterHeader = false;
    std::string Trailer;
    bool TrailerPlaced = false;
};

TIniFile::TIniFile(TFilesPort& Files, std::string FileName)
    : FFiles(Files), FFileName(std::move(FileName)), FData(std::make_unique<TData>()) {
    CSimpleIniA& Ini = FData->Ini;
    Ini.SetUnicode(true);
    Ini.SetMultiKey(true); // duplicate keys are kept; the first one is read
    Ini.SetMultiLine(false);
    Ini.SetSpaces(false);
    Ini.SetQuotes(false); // quotes are the reader's business, as with the profile functions
    Ini.SetAllowKeyOnly(false);

    std::string Content;
    FReadResult = FFiles.ReadWholeFile(FFileName, Content);
    if (FReadResult != TFileRead::frRead) Content.clear();
    FEncoding = DetectEncoding(Content);
    // Nothing beyond ASCII tells the file's encoding: the system's choice
    // for new text holds.
    if (FEncoding == TIniEncoding::ieAnsi && IsValidUtf8(Content) && FFiles.NewTextIsUtf8())
        FEncoding = TIniEncoding::ieUtf8;
    switch (FEncoding) {
    case TIniEncoding::ieUtf16Le:
        Content = Utf16LeToUtf8(Content.substr(2));
        break;
    case TIniEncoding::ieUtf8Bom:
        Content.erase(0, 3);
        break;
    case TIniEncoding::ieUtf8:
        break;
    case TIniEncoding::ieAnsi:
        Content = FFiles.AnsiToUtf8(Content);
        break;
    }
    // A NUL byte is no text. The parser would take it for the end of the
    // file and lose every line after it (a file cut short by a crash is
    // often padded with them): leave the NULs out.
    Content.erase(std::remove(Content.begin(), Content.end(), '\0'), Content.end());

    // A "[" line without its "]" is no section header. The parser would look
    // for the bracket on the lines below and make one section of them all,
    // which is written back differently at every save: blank it out.
    for (const TLine& Line : SplitLines(Content)) {
        const std::string Trimmed = Trim(Line.Text);
        if (!Trimmed.empty() && Trimmed[0] == '[' && Trimmed.find(']') == std::string::npos)
            Content.replace(Line.Begin, Line.Text.size(), Line.Text.size(), ' ');
    }
    const std::vector<TLine> Lines = SplitLines(Content);
    std::size_t First = Lines.size();
    std::size_t Last = 0;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (IsEntryLine(Trim(Lines[I].Text))) {
            if (First == Lines.size()) First = I;
            Last = I + 1;
        }
    }
    if (First == Lines.size()) {
        // No entry at all: every comment is the header.
        FData->Header = CommentBlock(Lines, 0, Lines.size());
        return;
    }
    FData->Header = CommentBlock(Lines, 0, First);
    FData->BlankAfterHeader = First > 0 && Trim(Lines[First - 1].Text).empty();
    FData->Trailer = CommentBlock(Lines, Last, Lines.size());
    // The parser takes a mark at the start of what it is given for the
    // file's own and drops it. Here the file's mark is gone already: one
    // more is a character of the first line (as the lines were sorted above),
    // and a line break before it keeps it so.
    const std::size_t Begin = Lines[First].Begin;
    std::string Entries = Content.substr(Begin, Lines[Last - 1].End - Begin);
    if (Entries.compare(0, 3, Utf8Bom) == 0) Entries.insert(0, "\n");
    Ini.LoadData(Entries.data(), Entries.size());
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
    CSimpleIniA::TNamesDepend Values;
    if (!FData->Ini.GetAllValues(Section.c_str(), Ident.c_str(), Values) || Values.empty()) return Default;
    Values.sort(CSimpleIniA::Entry::LoadOrder());
    std::string Value = Trim(Values.front().pItem);
    if (IsQuoted(Value)) Value = Value.substr(1, Value.size() - 2);
    return TruncateUtf8(Value, IniValueMaxChars);
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const {
    const std::optional<int32_t> Value = ParseProfileInt(Trim(ReadString(Section, Ident, std::string())));
    return Value ? *Value : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    CSimpleIniA& Ini = FData->Ini;
    std::string Clean = Value;
    for (char& C : Clean)
        if (C == '\r' || C == '\n') C = ' ';
    // The reader trims blanks and takes off one pair of quotes: a value that
    // it would change goes in quotes, so that it reads back as written.
    if (Trim(Clean) != Clean || IsQuoted(Clean)) Clean = '"' + Clean + '"';

    if (Ini.GetSectionSize(Section.c_str()) < 0 && !FData->Trailer.empty() && !FData->TrailerPlaced) {
        Ini.SetValue(Section.c_str(), nullptr, nullptr, FData->Trailer.c_str());
        FData->TrailerPlaced = true;
    }
    // Replacing a key re-creates it under the name given; give it the file's
    // spelling. The copy matters: the old name is freed on the way.
    std::string Key = Ident;
    CSimpleIniA::TNamesDepend Keys;
    if (Ini.GetAllKeys(Section.c_str(), Keys)) {
        for (const CSimpleIniA::Entry& Existing : Keys) {
            if (SameText(Existing.pItem, Ident)) {
                Key = Existing.pItem;
                break;
            }
        }
    }
    if (Ini.SetValue(Section.c_str(), Key.c_str(), Clean.c_str(), nullptr, true) < 0)
        throw EIniFileError(Format("Unable to write to %s", FFileName.c_str()));
    FModified = true;
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

std::string TIniFile::Text() const {
    const CSimpleIniA& Ini = FData->Ini;
    std::string Output;
    if (!FData->Header.empty()) {
        AppendComment(Output, FData->Header);
        if (FData->BlankAfterHeader) Output += "\r\n";
    }

    CSimpleIniA::TNamesDepend Sections;
    Ini.GetAllSections(Sections);
    Sections.sort(CSimpleIniA::Entry::LoadOrder());
    bool FirstSection = true;
    for (const CSimpleIniA::Entry& Section : Sections) {
        const CSimpleIniA::TKeyVal* Keys = Ini.GetSection(Section.pItem);
        const bool Named = *Section.pItem != 0;
        // The keys above the first section header and those under "[]" are
        // one section to the parser: it needs its empty header only where it
        // does not come first, or its keys would join the section above.
        if (!Named && (!Keys || Keys->empty())) continue;
        if (!FirstSection) Output += "\r\n";
        if (Section.pComment) AppendComment(Output, Section.pComment);
        if (Named || !FirstSection) Output += std::string("[") + Section.pItem + "]\r\n";
        FirstSection = false;
        if (!Keys) continue;
        std::vector<const CSimpleIniA::TKeyVal::value_type*> Entries;
        for (const auto& Entry : *Keys)
            Entries.push_back(&Entry);
        std::sort(Entries.begin(), Entries.end(),
                  [](const auto* A, const auto* B) { return A->first.nOrder < B->first.nOrder; });
        for (const auto* Entry : Entries) {
            if (Entry->first.pComment) AppendComment(Output, Entry->first.pComment);
            Output += std::string(Entry->first.pItem) + "=" + Entry->second + "\r\n";
        }
    }

    if (!FData->Trailer.empty() && !FData->TrailerPlaced) {
        if (!Output.empty()) Output += "\r\n";
        AppendComment(Output, FData->Trailer);
    }
    return Output;
}

std::string TIniFile::EncodedText() {
    const std::string Content = Text();
    switch (FEncoding) {
    case TIniEncoding::ieUtf16Le:
        return Utf16LeBom + Utf8ToUtf16Le(Content);
    case TIniEncoding::ieUtf8Bom:
        return Utf8Bom + Content;
    case TIniEncoding::ieUtf8:
        // Unless the text begins with the mark's character, which the next
        // read would take for the mark.
        if (Content.compare(0, 3, Utf8Bom) != 0) return Content;
        break;
    case TIniEncoding::ieAnsi: {
        // The bytes must also read back as ANSI: once the lines that the
        // parser drops are gone, the rest may be valid UTF-8 beyond ASCII (or
        // begin like a mark) and would read as other text the next time.
        std::string Ansi;
        if (FFiles.Utf8ToAnsi(Content, Ansi) && DetectEncoding(Ansi) == TIniEncoding::ieAnsi) return Ansi;
        break;
    }
    }
    // A text the code page cannot hold, or bytes that would not read back as
    // this text: UTF-8 with its mark, which the profile functions and the
    // editors recognise, rather than a lossy or misread file.
    FEncoding = TIniEncoding::ieUtf8Bom;
    return Utf8Bom + Content;
}

void TIniFile::UpdateFile() {
    if (!FModified) return;
    if (!FFiles.ReplaceWholeFile(FFileName, EncodedText()))
        throw EIniFileError(Format("Unable to write to %s", FFileName.c_str()));
    FModified = false;
}
