/*
 * Exercises TIniFile over a fake platform whose files are byte strings in memory, so the tests
 * compare exactly what a save leaves behind. The usual path is to store a text, construct a
 * TIniFile on it, read and write values, call UpdateFile, and compare the stored bytes; a second
 * object then often reads them again. Written values reach the file at UpdateFile and not before.
 * Many tests save twice or read back, because a file that changed a little at each save, or read
 * differently afterwards, would slowly lose the user's settings.
 */
#include "base/errors.h"
#include "settings/ini_file.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace {

const std::string IniPath = "C:\\Tembrel\\test.ini";

// Store replaces the whole file, and has to come before the TIniFile that should see it. Stored
// fails with an exception when no file exists, and hands out a reference to the live content, so a
// test that compares before and after must take a copy.
class IniFileTest : public ::testing::Test {
protected:
    TFakePlatform Platform;
    void Store(const std::string& Content) { Platform.Files[IniPath] = Content; }
    const std::string& Stored() { return Platform.Files.at(IniPath); }
};

} // namespace

TEST_F(IniFileTest, FindsSectionsAndKeysWithoutRegardToCaseAndKeepsTheFileSpelling) {
    Store("[window]\r\nWIDTH=500\r\n[CONFIG]\r\nhotKey3=0\r\n");
    TIniFile Ini(Platform, IniPath);
    EXPECT_EQ(Ini.ReadInteger("Window", "width", 448), 500);
    EXPECT_EQ(Ini.ReadInteger("config", "HOTKEY3", 1), 0);
    EXPECT_EQ(Ini.ReadInteger("Config", "hotkey4", 1), 1);

    Ini.WriteInteger("Window", "width", 640);
    Ini.WriteInteger("Window", "height", 480);
    Ini.WriteInteger("Config", "hotkey3", 1);
    Ini.UpdateFile();
    // Changed values stay on their lines under the file's own spelling, so "width" updates WIDTH.
    // The new key goes to the end of its section, and a blank line now parts the two sections
    // although the stored text had none.
    EXPECT_EQ(Stored(), "[window]\r\nWIDTH=640\r\nheight=480\r\n\r\n[CONFIG]\r\nhotKey3=1\r\n");
}

TEST_F(IniFileTest, KeepsCommentsAndUnknownKeysAndAppendsNewKeysAndSections) {
    Store("; Tembrel settings\r\n"
          "\r\n"
          "[Window]\r\n"
          "State=0\r\n"
          "; kept with its key\r\n"
          "Custom=yes\r\n"
          "[Other]\r\n"
          "a = 1\r\n"
          "a=2\r\n"
          "\r\n"
          "; footer\r\n"
          "# second footer line\r\n");
    TIniFile Ini(Platform, IniPath);
    // Both lines named "a" survive the save below; reading just stops at the first. The blanks
    // around its equals sign are not kept, so "a = 1" is written as "a=1".
    EXPECT_EQ(Ini.ReadString("Other", "a", ""), "1"); // the first of two, as the system reads it
    Ini.WriteInteger("Window", "State", 2);
    // A new key lands after the last key of its section, here behind Custom, while a new section
    // such as Config goes to the very end, below the footer comments.
    Ini.WriteInteger("Window", "top", -5);
    Ini.WriteString("Config", "AlarmStr", "早上好");
    Ini.WriteString("Config", "MsgFile", "");
    Ini.UpdateFile();
    // "早上好" has no form in the fake's code page: the file becomes UTF-8.
    EXPECT_EQ(Stored(), "\xEF\xBB\xBF"
                        "; Tembrel settings\r\n"
                        "\r\n"
                        "[Window]\r\n"
                        "State=2\r\n"
                        "; kept with its key\r\n"
                        "Custom=yes\r\n"
                        "top=-5\r\n"
                        "\r\n"
                        "[Other]\r\n"
                        "a=1\r\n"
                        "a=2\r\n"
                        "\r\n"
                        "; footer\r\n"
                        "# second footer line\r\n"
                        "[Config]\r\n"
                        "AlarmStr=早上好\r\n"
                        "MsgFile=\r\n");

    // What was written reads back the same, and a second round changes nothing.
    TIniFile Again(Platform, IniPath);
    EXPECT_EQ(Again.ReadInteger("Window", "top", 0), -5);
    EXPECT_EQ(Again.ReadString("Config", "AlarmStr", "?"), "早上好");
    EXPECT_EQ(Again.ReadString("Config", "MsgFile", "?"), "");
    EXPECT_EQ(Again.ReadString("Window", "Custom", ""), "yes");
    Again.WriteInteger("Window", "State", 2);
    // Has to be a copy: Stored returns a reference, and comparing that with itself after the save
    // would prove nothing.
    const std::string Before = Stored();
    Again.UpdateFile();
    EXPECT_EQ(Stored(), Before);
}

TEST_F(IniFileTest, CommentsOnlyFileKeepsThemAtTheTop) {
    Store("; only a comment\n\n; and another\n");
    TIniFile Ini(Platform, IniPath);
    Ini.WriteInteger("Window", "State", 0);
    Ini.UpdateFile();
    // Bare line feeds come out as CR LF, and no blank line is put between the last comment and the
    // section that follows it.
    EXPECT_EQ(Stored(), "; only a comment\r\n\r\n; and another\r\n[Window]\r\nState=0\r\n");
}

TEST_F(IniFileTest, TrailingCommentBlockKeepsItsBlankLineWhenNoSectionIsAdded) {
    Store("[Window]\r\nState=0\r\n\r\n; footer\r\n\r\n; last\r\n");
    TIniFile Ini(Platform, IniPath);
    Ini.WriteInteger("Window", "State", 2);
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "[Window]\r\nState=2\r\n\r\n; footer\r\n\r\n; last\r\n");
}

TEST_F(IniFileTest, ALineOpeningASectionWithoutItsBracketIsNoHeader) {
    // "[Broken" lacks its bracket, so height still belongs to Window. The lone CR ends a line too,
    // which leaves "[Config" without a bracket: no Config section exists, its hotkey1 reads as the
    // default 1, and the stored 0 is found under Window.
    Store("[Window]\r\nwidth=500\r\n[Broken\r\nheight=300\r\n[Config\rhotkey2]\r\nhotkey1=0\r\n");
    std::string Saved;
    for (int Round = 0; Round < 2; ++Round) {
        TIniFile Ini(Platform, IniPath);
        EXPECT_EQ(Ini.ReadInteger("Window", "width", 0), 500);
        EXPECT_EQ(Ini.ReadInteger("Window", "height", 0), 300);
        EXPECT_EQ(Ini.ReadInteger("Config", "hotkey1", 1), 1);
        EXPECT_EQ(Ini.ReadInteger("Window", "hotkey1", 1), 0);
        Ini.WriteInteger("Window", "width", 500);
        Ini.UpdateFile();
        // Written back once, the file stays as it is at every later save.
        if (Round == 1) {
            EXPECT_EQ(Stored(), Saved);
        }
        // The first round's result, which the second round must reproduce byte for byte.
        Saved = Stored();
    }
}

TEST_F(IniFileTest, KeysUnderAnEmptySectionNameStayOutOfTheSectionAbove) {
    // Keys above the first header belong to the section with the empty name, and "[]" names that
    // same section. So n joins top at the head of the file, where no header is needed, and w keeps
    // only x.
    Store("top=1\r\n[w]\r\n[]\r\nn=2\r\n");
    TIniFile Ini(Platform, IniPath);
    Ini.WriteInteger("w", "x", 3);
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "top=1\r\nn=2\r\n\r\n[w]\r\nx=3\r\n");
    // With w first, "[]" has to be written out: without that header n would follow x directly and
    // be read as a key of w.
    Store("[w]\r\n[]\r\nn=2\r\n");
    TIniFile Second(Platform, IniPath);
    Second.WriteInteger("w", "x", 3);
    Second.UpdateFile();
    EXPECT_EQ(Stored(), "[w]\r\nx=3\r\n\r\n[]\r\nn=2\r\n");
    TIniFile Again(Platform, IniPath);
    EXPECT_EQ(Again.ReadInteger("w", "n", 0), 0);
    EXPECT_EQ(Again.ReadInteger("", "n", 0), 2);

    // Where "[]" comes first it is not written, and the comment of its first
    // key moves above the file's first entry: written the same at every save.
    Store("[]\r\n; note \r\nn=2\r\n");
    // The second round loads what the first one wrote, so the moved comment must not move again or
    // be doubled.
    for (int Round = 0; Round < 2; ++Round) {
        TIniFile Third(Platform, IniPath);
        Third.WriteInteger("w", "x", 3);
        Third.UpdateFile();
        EXPECT_EQ(Stored(), "; note\r\nn=2\r\n\r\n[w]\r\nx=3\r\n") << "round " << Round;
    }
}

TEST_F(IniFileTest, TheMarksCharacterInsideTheTextIsACharacterOfItsLine) {
    const std::string Mark = "\xEF\xBB\xBF";
    // In the first case one mark is taken as the file's and the second belongs to the line, which
    // therefore does not begin with a bracket and is kept as a key with an empty value; "x]" has
    // no equals sign and is dropped. In the second case "x" is dropped, which brings the mark's
    // character to the front. The save puts a real mark before it, or the next load would take the
    // key's first character for one.
    const struct {
        const char* Name;
        std::string Stored;
        std::string Key; // the key that holds 1
        std::string Written;
    } Cases[] = {
        // A doubled mark before a line that would open a section across
        // the line break.
        {"after the mark", Mark + Mark + "[=\r\nx]\r\nk=1\r\n", "k", Mark + Mark + "[=\r\nk=1\r\n\r\n[w]\r\nx=3\r\n"},
        // A file without a mark whose first kept line begins with its
        // character.
        {"without a mark", "x\r\n" + Mark + "k=1\r\n", Mark + "k", Mark + Mark + "k=1\r\n\r\n[w]\r\nx=3\r\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Store(Case.Stored);
        for (int Round = 0; Round < 2; ++Round) {
            TIniFile Ini(Platform, IniPath);
            EXPECT_EQ(Ini.ReadInteger("", Case.Key, 0), 1);
            Ini.WriteInteger("w", "x", 3);
            Ini.UpdateFile();
            EXPECT_EQ(Stored(), Case.Written) << "round " << Round;
        }
    }
}

TEST_F(IniFileTest, NewFileListsSectionsAndKeysInTheOrderWrittenWithCrLf) {
    TIniFile Ini(Platform, IniPath);
    EXPECT_EQ(Ini.ReadInteger("Window", "State", 7), 7);
    Ini.WriteInteger("Window", "State", 0);
    Ini.WriteInteger("Window", "position", 30);
    Ini.WriteInteger("Config", "zeta", 1);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be spelled as one negated literal.
    Ini.WriteInteger("Config", "alpha", -2147483647 - 1);
    Ini.WriteInteger("Window", "width", 448);
    // Writing a key again replaces its value but keeps its place: zeta stays ahead of alpha. In
    // the same way width joins Window, although Config was begun in between.
    Ini.WriteString("Config", "zeta", "again");
    EXPECT_TRUE(Platform.Files.empty()) << "nothing is written before UpdateFile";
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "[Window]\r\nState=0\r\nposition=30\r\nwidth=448\r\n\r\n"
                        "[Config]\r\nzeta=again\r\nalpha=-2147483648\r\n");
}

TEST_F(IniFileTest, ReadsIntegersAsTheProfileFunctionsDo) {
    // The default of -99 stands for "not a number" here, as no valid entry has that value. Blanks
    // and one pair of quotes around the number are ignored, and 0x or $ starts a hexadecimal one.
    // Anything else left over spoils the whole value: "12 34" does not read as 12, and 2147483648,
    // one above the largest, gives the default rather than wrapping round.
    const struct {
        const char* Value;
        int32_t Expected;
    } Cases[] = {
        {"1", 1},       {" 42 ", 42}, {"0x10", 16},        {"0X1f", 31},
        {"$FF", 255},   {"-7", -7},   {"\"5\"", 5},        {"2147483647", 2147483647},
        {"", -99},      {"1.0", -99}, {"2147483648", -99}, {"abc", -99},
        {"12 34", -99}, {"0x", -99},
    };
    std::string Content = "[Config]\r\n";
    for (std::size_t I = 0; I < std::size(Cases); ++I)
        Content += "k" + std::to_string(I) + "=" + Cases[I].Value + "\r\n";
    Store(Content);
    TIniFile Ini(Platform, IniPath);
    for (std::size_t I = 0; I < std::size(Cases); ++I)
        EXPECT_EQ(Ini.ReadInteger("Config", "k" + std::to_string(I), -99), Cases[I].Expected)
            << "value \"" << Cases[I].Value << "\"";
    EXPECT_EQ(Ini.ReadInteger("Config", "missing", -99), -99);
    EXPECT_EQ(Ini.ReadInteger("Missing", "k0", -99), -99);
}

TEST_F(IniFileTest, ReadsTextsTrimmedUnquotedAndCutAt2047Characters) {
    const std::string Long(3000 * 3, 'x');
    std::string LongChinese;
    for (int I = 0; I < 3000; ++I)
        LongChinese += "钟";
    // Outer blanks and tabs go first, then one pair of equal quotes, so blanks inside the quotes
    // survive. Quotes that do not match, or a single one, stay part of the text. An empty value is
    // still a value and does not bring the default.
    Store("[Config]\r\n"
          "plain=  a  b \t\r\n"
          "double=\"  spaced  \"\r\n"
          "single='q'\r\n"
          "mismatched=\"a'\r\n"
          "lone=\"\r\n"
          "twoquotes=\"\"\r\n"
          "twosingle=''\r\n"
          "empty=\r\n"
          "long=" +
          LongChinese + "\r\n");
    TIniFile Ini(Platform, IniPath);
    EXPECT_EQ(Ini.ReadString("Config", "plain", "?"), "a  b");
    EXPECT_EQ(Ini.ReadString("Config", "double", "?"), "  spaced  ");
    EXPECT_EQ(Ini.ReadString("Config", "single", "?"), "q");
    EXPECT_EQ(Ini.ReadString("Config", "mismatched", "?"), "\"a'");
    EXPECT_EQ(Ini.ReadString("Config", "lone", "?"), "\"");
    EXPECT_EQ(Ini.ReadString("Config", "twoquotes", "?"), "");
    EXPECT_EQ(Ini.ReadString("Config", "twosingle", "?"), "");
    EXPECT_EQ(Ini.ReadString("Config", "empty", "?"), "");
    EXPECT_EQ(Ini.ReadString("Config", "missing", "?"), "?");
    const std::string Cut = Ini.ReadString("Config", "long", "");
    // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, so 2047 of
    // them make 6141 bytes and the cut never falls inside a character.
    EXPECT_EQ(Cut.size(), 2047u * 3);
    EXPECT_EQ(Cut, LongChinese.substr(0, 2047 * 3));
}

TEST_F(IniFileTest, ValuesTheReaderWouldChangeAreWrittenInQuotes) {
    // Quotes are needed where reading would strip something: blanks or tabs at the ends, or a
    // matching pair around the text. A text that already has such a pair needs a second one, since
    // the reader takes off just one.
    const char* Values[] = {"  spaced  ", " lead", "tail\t", "\"quoted\"", "'single'", "\"\"", "\"", "a \"b\" c", ""};
    {
        // The writer lives in its own block, so the checks below depend on the file alone.
        TIniFile Ini(Platform, IniPath);
        for (std::size_t I = 0; I < std::size(Values); ++I)
            Ini.WriteString("Config", "k" + std::to_string(I), Values[I]);
        Ini.UpdateFile();
    }
    EXPECT_NE(Stored().find("k0=\"  spaced  \"\r\n"), std::string::npos) << Stored();
    EXPECT_NE(Stored().find("k6=\"\r\n"), std::string::npos) << "a lone quote needs none";
    EXPECT_NE(Stored().find("k7=a \"b\" c\r\n"), std::string::npos) << "inner quotes need none";
    TIniFile Again(Platform, IniPath);
    for (std::size_t I = 0; I < std::size(Values); ++I)
        EXPECT_EQ(Again.ReadString("Config", "k" + std::to_string(I), "?"), Values[I]);
}

TEST_F(IniFileTest, WritesALineBreakInAValueAsABlank) {
    TIniFile Ini(Platform, IniPath);
    // Each CR and each LF turns into a blank of its own, hence two blanks after "first". Were the
    // break kept, the rest would start a line of its own and set hotkey1 to 0 at the next load.
    Ini.WriteString("Config", "AlarmStr", "first\r\nhotkey1=0\nthird");
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "[Config]\r\nAlarmStr=first  hotkey1=0 third\r\n");
    TIniFile Again(Platform, IniPath);
    EXPECT_EQ(Again.ReadInteger("Config", "hotkey1", 1), 1);
}

// UTF-16LE bytes of an ASCII or Latin-1 text, for the table below.
static std::string Utf16(const std::string& Latin1) {
    std::string Bytes;
    // Latin-1 codes equal the first 256 Unicode code points, so a zero high byte after each is all
    // it takes: E9 becomes E9 00.
    for (const char C : Latin1) {
        Bytes += C;
        Bytes += '\0';
    }
    return Bytes;
}

TEST_F(IniFileTest, ReadsEveryEncodingAndWritesTheFileBackInItsOwn) {
    // The fake's ANSI code page is Latin-1: "é" is one byte there, "早" has no form.
    const std::string Bom8 = "\xEF\xBB\xBF", Bom16 = "\xFF\xFE";
    // A byte order mark settles the encoding; without one, text that is valid UTF-8 is read as
    // such and the rest as ANSI. The file keeps its encoding as long as the new value has a form
    // in it, otherwise it changes to UTF-8 with a mark. The UTF-16 pieces given with a length of 6
    // contain a zero byte, at which a plain literal would end.
    const struct {
        const char* Name;
        std::string Stored;
        std::string Value; // the value read, UTF-8
        // Stored under AlarmStr, next to the value read, so that it can force a change of
        // encoding.
        std::string NewValue;
        std::string Written;
    } Cases[] = {
        {"ANSI", "[Config]\r\nMsgFile=C:\\caf\xe9.exe\r\n", "C:\\café.exe", "é",
         "[Config]\r\nMsgFile=C:\\caf\xe9.exe\r\nAlarmStr=\xe9\r\n"},
        {"ANSI, a text without an ANSI form", "[Config]\r\nMsgFile=a\r\n", "a", "早上好",
         Bom8 + "[Config]\r\nMsgFile=a\r\nAlarmStr=早上好\r\n"},
        {"UTF-8 with BOM", Bom8 + "[Config]\r\nMsgFile=早\r\n", "早", "é",
         Bom8 + "[Config]\r\nMsgFile=早\r\nAlarmStr=é\r\n"},
        {"UTF-8 without BOM", "[Config]\r\nMsgFile=早\r\n", "早", "é", "[Config]\r\nMsgFile=早\r\nAlarmStr=é\r\n"},
        {"UTF-16LE with BOM", Bom16 + Utf16("[Config]\r\nMsgFile=C:\\caf\xe9.exe\r\n"), "C:\\café.exe", "é",
         Bom16 + Utf16("[Config]\r\nMsgFile=C:\\caf\xe9.exe\r\nAlarmStr=\xe9\r\n")},
        {"UTF-16LE, beyond the BMP and CJK", Bom16 + Utf16("[Config]\r\nMsgFile=") + std::string("\x3D\xD8\x00\xDE\xE9\x65", 6) +
             Utf16("\r\n"),
         "\xF0\x9F\x98\x80早", "", Bom16 + Utf16("[Config]\r\nMsgFile=") + std::string("\x3D\xD8\x00\xDE\xE9\x65", 6) +
             Utf16("\r\nAlarmStr=\r\n")},
        // Read as ANSI because of a byte in a line the parser drops; without
        // it the ANSI bytes are valid UTF-8 and would read as "café".
        {"ANSI only in a dropped line", "[Config]\r\nbroken \xff line\r\nMsgFile=caf\xc3\xa9\r\n", "cafÃ©", "a",
         Bom8 + "[Config]\r\nMsgFile=cafÃ©\r\nAlarmStr=a\r\n"},
        // ANSI bytes that would begin like a mark.
        {"ANSI beginning like a mark", "x\xff\r\n\xff\xfe=1\r\n[Config]\r\nMsgFile=\xe9\r\n", "é", "a",
         Bom8 + "ÿþ=1\r\n\r\n[Config]\r\nMsgFile=é\r\nAlarmStr=a\r\n"},
        // A byte that is not UTF-8 under the mark stays a byte of that line;
        // the mark still holds for the rest of the file.
        {"UTF-8 with BOM and a stray byte", Bom8 + "[Config]\r\nTimeFor\xe1mat24=1\r\nMsgFile=提醒\r\n", "提醒", "é",
         Bom8 + "[Config]\r\nTimeFor\xe1mat24=1\r\nMsgFile=提醒\r\nAlarmStr=é\r\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Store(Case.Stored);
        TIniFile Ini(Platform, IniPath);
        EXPECT_EQ(Ini.ReadString("Config", "MsgFile", "(missing)"), Case.Value);
        Ini.WriteString("Config", "AlarmStr", Case.NewValue);
        Ini.UpdateFile();
        EXPECT_EQ(Stored(), Case.Written);
        // A fresh object has to work out the encoding from the written bytes alone, which shows
        // that they are not mistaken for another one.
        TIniFile Again(Platform, IniPath);
        EXPECT_EQ(Again.ReadString("Config", "MsgFile", "(missing)"), Case.Value) << "read back";
    }
}

TEST_F(IniFileTest, ANulByteLosesNoLineAfterIt) {
    // The length of 37 is given because the literal contains zero bytes: 10 for the header line,
    // 11 and 12 for the two keys, and 4 zeros at the end. Zero bytes are dropped on loading, so
    // the split name reads as MenuXP and the trailing ones leave no line behind.
    Store(std::string("[Config]\r\nMenu\0XP=1\r\nExtra=kept\r\n\0\0\0\0", 37));
    TIniFile Ini(Platform, IniPath);
    EXPECT_EQ(Ini.ReadInteger("Config", "MenuXP", 0), 1);
    Ini.WriteInteger("Config", "hotkey1", 0);
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "[Config]\r\nMenuXP=1\r\nExtra=kept\r\nhotkey1=0\r\n");
}

// Where the system's text is UTF-8, a file that shows no encoding of its own
// is written in UTF-8; a file in the code page is still kept in it.
TEST_F(IniFileTest, WhereTextIsUtf8AFileWithoutEncodingOfItsOwnIsWrittenInUtf8) {
    Platform.NewTextUtf8 = true;
    // The first two cases come out without a mark, unlike a file that turns to UTF-8 for want of
    // an ANSI form. In the third the single byte E9 is not valid UTF-8, which shows the code page,
    // and the new value is written in it.
    const struct {
        const char* Name;
        std::string Stored; // empty: no file
        std::string Value;
        std::string Written;
    } Cases[] = {
        {"a new file", "", "起床 é", "[Config]\r\nAlarmStr=起床 é\r\n"},
        {"a file of plain ASCII", "[Config]\r\nMsgFile=a\r\n", "é", "[Config]\r\nMsgFile=a\r\nAlarmStr=é\r\n"},
        {"a file in the code page", "[Config]\r\nMsgFile=caf\xe9\r\n", "é",
         "[Config]\r\nMsgFile=caf\xe9\r\nAlarmStr=\xe9\r\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The platform is shared by the cases, so the file of the one before has to go, or the
        // case without a file would load it.
        Platform.Files.clear();
        if (!Case.Stored.empty()) Store(Case.Stored);
        TIniFile Ini(Platform, IniPath);
        Ini.WriteString("Config", "AlarmStr", Case.Value);
        Ini.UpdateFile();
        EXPECT_EQ(Stored(), Case.Written);
    }
}

TEST_F(IniFileTest, ANewFileIsWrittenInTheAnsiCodePageWhenItCan) {
    TIniFile Ini(Platform, IniPath);
    Ini.WriteString("Config", "MsgFile", "C:\\café.exe");
    Ini.UpdateFile();
    // The fake's NewTextUtf8 is left alone here, so the letter outside ASCII becomes one code page
    // byte and no mark is written.
    EXPECT_EQ(Stored(), "[Config]\r\nMsgFile=C:\\caf\xe9.exe\r\n");
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesTheOldFile) {
    Store("[Window]\r\nState=0\r\n");
    Platform.ReadOnlyFolders.insert("C:\\Tembrel\\");
    TIniFile Ini(Platform, IniPath);
    Ini.WriteInteger("Window", "State", 1);
    // Caught by hand so that the message can be checked, which names the file that could not be
    // written.
    try {
        Ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EIniFileError& Error) {
        EXPECT_EQ(Error.what(), std::string("Unable to write to C:\\Tembrel\\test.ini"));
    }
    EXPECT_EQ(Stored(), "[Window]\r\nState=0\r\n");
    EXPECT_TRUE(Ini.Modified()) << "the values stay pending";

    // Once the folder takes writes again, the same object can flush.
    Platform.ReadOnlyFolders.clear();
    // No value is written again in between: the save takes the State of 1 still held from before
    // the failure.
    Ini.UpdateFile();
    EXPECT_EQ(Stored(), "[Window]\r\nState=1\r\n");
}

TEST_F(IniFileTest, WritesNothingWithoutChanges) {
    TIniFile Ini(Platform, IniPath);
    EXPECT_EQ(Ini.ReadString("Window", "State", "0"), "0");
    Ini.UpdateFile();
    // Looks at the calls as well as the files: even an attempt to write would show, and reading a
    // missing key must not count as a change.
    EXPECT_TRUE(Platform.Calls("ReplaceWholeFile").empty());
    EXPECT_TRUE(Platform.Files.empty());
}
