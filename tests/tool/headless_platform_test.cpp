// The null platform over the system's rooms (POSIX or Win32, as the programs
// have them): files, the code page, the clock.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so every test gets its own platform object
// and its own folder, with nothing carried over from the test before.
class HeadlessPlatformTest : public ::testing::Test {
protected:
    THeadlessPlatform Platform;
    fs::path Folder;

    void SetUp() override {
        // The random number keeps runs that share a working folder from meeting in the same test
        // folder.
        std::random_device Random;
        // The build folder the test runs in: a fresh Wine prefix may have no
        // temporary folder yet. The names stay ASCII because Wine can store
        // other names only under a UTF-8 host locale, which CI may not have.
        Folder = fs::current_path() / ("headless-test-" + std::to_string(Random()));
        fs::create_directory(Folder);
        fs::create_directory(Folder / fs::u8path("sub folder"));
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test. Links are removed themselves, not what they
        // point to.
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    // Gives an absolute UTF-8 path, because Folder starts from the current path. u8string returns
    // a std::string only up to C++17; from C++20 on this line would not compile.
    std::string PathOf(const std::string& Name) { return (Folder / fs::u8path(Name)).u8string(); }
    // Lists names only, in whatever order the system gives them. The tests compare with at most
    // one name; a longer list would need sorting first.
    std::vector<std::string> FolderEntries(const std::string& Name) {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder / fs::u8path(Name)))
            Names.push_back(Entry.path().filename().u8string());
        return Names;
    }
};

} // namespace

TEST_F(HeadlessPlatformTest, ReplacesWholeFilesByteForByteAndLeavesNoTemporaryFile) {
    const std::string Path = PathOf("sub folder/tembrel.ini");
    const std::string First = "[Config]\r\nAlarmStr=早上好\r\n";
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. The mixed line ends and the 0xFF would show a text-mode write or a character
    // conversion.
    const std::string Second = std::string("\x00\x01\r\n\n\xff", 6);

    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, First));
    std::string Read;
    ASSERT_EQ(Platform.ReadWholeFile(Path, Read), TFileRead::frRead);
    EXPECT_EQ(Read, First);

    // The second content is shorter than the first, so bytes left over from the old file would
    // show in the comparison.
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, Second));
    ASSERT_EQ(Platform.ReadWholeFile(Path, Read), TFileRead::frRead);
    EXPECT_EQ(Read, Second);
    EXPECT_EQ(FolderEntries("sub folder"), std::vector<std::string>{"tembrel.ini"});
}

TEST_F(HeadlessPlatformTest, LeftoversOfSavesThatWereKilledAreRemovedNotKept) {
    const std::string Path = PathOf("sub folder/tembrel.ini");
    // Plants two files named as interrupted saves leave them: the path, ".new-" and six
    // characters. The save of Path itself then has to clear both away.
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path + ".new-a1b2c3", "half a fi"));
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path + ".new-zzzzzz", "half a file"));
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, "whole"));
    std::string Read;
    ASSERT_EQ(Platform.ReadWholeFile(Path, Read), TFileRead::frRead);
    EXPECT_EQ(Read, "whole");
    EXPECT_EQ(FolderEntries("sub folder"), std::vector<std::string>{"tembrel.ini"});
}

TEST_F(HeadlessPlatformTest, FailsWithoutTouchingAnythingWhenTheFileCannotBeWrittenOrRead) {
    // A marker value: it must survive every failed read below, which shows that Content is left
    // alone unless the answer is frRead.
    std::string Read = "unchanged";
    EXPECT_FALSE(Platform.ReplaceWholeFile(PathOf("missing/tembrel.ini"), "x"));
    EXPECT_FALSE(fs::exists(Folder / "missing"));
    EXPECT_EQ(Platform.ReadWholeFile(PathOf("missing/tembrel.ini"), Read), TFileRead::frMissing);
    EXPECT_EQ(Platform.ReadWholeFile(PathOf("sub folder"), Read), TFileRead::frMissing) << "a folder is no file";
    EXPECT_EQ(Read, "unchanged");
    // A folder in the file's place is not replaced.
    EXPECT_FALSE(Platform.ReplaceWholeFile(PathOf("sub folder"), "x"));
    EXPECT_TRUE(fs::is_directory(Folder / fs::u8path("sub folder")));
    EXPECT_TRUE(FolderEntries("sub folder").empty());
}

TEST_F(HeadlessPlatformTest, AFileOverTheLimitIsNotRead) {
    const std::string Path = PathOf("tembrel.ini");
    // Tries both sides of the limit: exactly SettingsFileMaxBytes is still read, one byte more is
    // not. Both writes must succeed, so the limit holds for reading alone.
    for (const std::size_t Size : {SettingsFileMaxBytes, SettingsFileMaxBytes + 1}) {
        ASSERT_TRUE(Platform.ReplaceWholeFile(Path, std::string(Size, ';')));
        std::string Read = "unchanged";
        const TFileRead Result = Platform.ReadWholeFile(Path, Read);
        if (Size <= SettingsFileMaxBytes) {
            EXPECT_EQ(Result, TFileRead::frRead);
            EXPECT_EQ(Read.size(), Size);
        } else {
            EXPECT_EQ(Result, TFileRead::frTooLarge);
            EXPECT_EQ(Read, "unchanged");
        }
    }
}

#ifndef _WIN32
// Nobody else's file steers the program, and nothing at the path can hold the
// read up (a pipe would wait for a writer for ever).
TEST_F(HeadlessPlatformTest, OnlyARegularFileOfTheUsersThatOthersCannotChangeIsRead) {
    const std::string Path = PathOf("tembrel.ini");
    // Any id but the user's own will do; chown takes the bare number, so no account needs to have
    // it.
    const uid_t Other = geteuid() + 1;
    const struct {
        const char* Name;
        bool NeedsRoot; // giving a file away
        // Answers 0 when the change worked. The calls are chained with ||, so the first one that
        // fails ends the chain and makes the result nonzero.
        std::function<int()> Make; // from a file of the user's, mode 0644
    } Cases[] = {
        {"a pipe", false, [&] { return unlink(Path.c_str()) || mkfifo(Path.c_str(), 0600); }},
        {"writable by the group", false, [&] { return chmod(Path.c_str(), 0664); }},
        {"writable by others", false, [&] { return chmod(Path.c_str(), 0646); }},
        {"owned by someone else", true, [&] { return chown(Path.c_str(), Other, static_cast<gid_t>(-1)); }},
        {"a link someone else made to the user's file", true,
         [&] {
             // lchown changes the owner of the link itself. The target stays the user's file with
             // mode 0644, so a refusal can come only from who owns the link. A group of -1 means
             // leave the group as it is.
             return rename(Path.c_str(), PathOf("target.ini").c_str()) || symlink("target.ini", Path.c_str()) ||
                    lchown(Path.c_str(), Other, static_cast<gid_t>(-1));
         }},
    };
    for (const auto& Case : Cases) {
        // Only this case is passed over; GTEST_SKIP would leave the whole test and lose the cases
        // after it.
        if (Case.NeedsRoot && geteuid() != 0) {
            std::cout << "skipped, not run as root: " << Case.Name << "\n";
            continue;
        }
        // The case before may have left a pipe or a file with other rights. On the first round
        // there is nothing to remove, which is no error.
        std::error_code Ignored;
        fs::remove(Path, Ignored);
        ASSERT_TRUE(Platform.ReplaceWholeFile(Path, "[Config]\r\n"));
        // Sets the mode outright, so the starting point does not depend on the umask or on the
        // mode a save gives.
        ASSERT_EQ(chmod(Path.c_str(), 0644), 0);
        std::string Read = "unchanged";
        // The same file must be readable before the change; otherwise the refusal below would
        // prove nothing about the case.
        ASSERT_EQ(Platform.ReadWholeFile(Path, Read), TFileRead::frRead) << Case.Name;
        ASSERT_EQ(Case.Make(), 0) << Case.Name;
        Read = "unchanged";
        EXPECT_EQ(Platform.ReadWholeFile(Path, Read), TFileRead::frRefused) << Case.Name;
        EXPECT_EQ(Read, "unchanged") << Case.Name;
    }
}

TEST_F(HeadlessPlatformTest, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
    const std::string Target = PathOf("sub folder/real.ini");
    ASSERT_TRUE(Platform.ReplaceWholeFile(Target, "old"));
    // A relative link target counts from the folder the link is in, not from the working folder,
    // so the save has to resolve it from there.
    fs::create_symlink("sub folder/real.ini", PathOf("tembrel.ini"));
    ASSERT_TRUE(Platform.ReplaceWholeFile(PathOf("tembrel.ini"), "new"));
    // Renaming a new file over the link would fail here: the link would become a regular file and
    // the target would still say "old".
    EXPECT_TRUE(fs::is_symlink(PathOf("tembrel.ini")));
    std::string Read;
    ASSERT_EQ(Platform.ReadWholeFile(Target, Read), TFileRead::frRead);
    EXPECT_EQ(Read, "new");
    EXPECT_EQ(FolderEntries("sub folder"), std::vector<std::string>{"real.ini"});
}

// A link named like a leftover temporary file is no leftover of ours: the
// file it points to stays, and the save goes on.
TEST_F(HeadlessPlatformTest, ALinkPlantedUnderATemporaryNameIsLeftAlone) {
    const std::string Path = PathOf("tembrel.ini");
    ASSERT_TRUE(Platform.ReplaceWholeFile(PathOf("sub folder/victim"), "victim"));
    fs::create_symlink(PathOf("sub folder/victim"), Path + ".new-aaaaaa");
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, "whole"));
    // Both ends are checked: the link is still there, and the file behind it was neither deleted
    // nor overwritten.
    EXPECT_TRUE(fs::is_symlink(Path + ".new-aaaaaa"));
    std::string Read;
    ASSERT_EQ(Platform.ReadWholeFile(PathOf("sub folder/victim"), Read), TFileRead::frRead);
    EXPECT_EQ(Read, "victim");
}
#endif

TEST_F(HeadlessPlatformTest, ExecutablePathNamesThisProgram) {
    const fs::path Exe = fs::u8path(Platform.ExecutablePath());
    EXPECT_TRUE(Exe.is_absolute()) << Exe;
    // stem drops the extension, so the name matches with and without ".exe". It has to follow the
    // name of the test program's build target.
    EXPECT_EQ(Exe.stem().u8string(), "headless_tests");
    EXPECT_TRUE(fs::is_regular_file(Exe));
}

// Run with a Chinese locale (see CMakeLists.txt): on Windows the ANSI code
// page then is GB2312's.
TEST_F(HeadlessPlatformTest, ConvertsGb2312TextToUtf8) {
    // Three characters of two bytes each, then ASCII that passes through unchanged. The space also
    // ends the last hex escape.
    EXPECT_EQ(Platform.AnsiToUtf8("\xd4\xe7\xc9\xcf\xba\xc3 ok"), "早上好 ok");
    EXPECT_EQ(Platform.AnsiToUtf8(""), "");
}

TEST_F(HeadlessPlatformTest, LocalTimeLessTheZoneOffsetIsUtcNow) {
    const TSystemTime Local = Platform.LocalTime();
    const int32_t Offset = Platform.ZoneOffsetMinutes();
    // Read after the platform's time, so the two differ by the moments in between and by the
    // dropped fraction of a second; the five seconds allowed below cover both.
    const std::time_t Now = std::time(nullptr);
    const std::tm Utc = *std::gmtime(&Now);
    // std::tm counts years from 1900 and months from 0, hence the two corrections.
    const TDateTime UtcNow = EncodeDate(Utc.tm_year + 1900, Utc.tm_mon + 1, Utc.tm_mday) +
                             EncodeTime(Utc.tm_hour, Utc.tm_min, Utc.tm_sec, 0);
    // TDateTime counts in days, so minutes are divided by 1440: an offset of 480 is a third of a
    // day, and 20:00 local becomes 12:00 UTC. The factor 86400 below turns the difference into
    // seconds.
    const TDateTime FromLocal = SystemTimeToDateTime(Local) - Offset / 1440.0;
    EXPECT_LT(std::fabs(FromLocal - UtcNow) * 86400.0, 5.0) << "offset " << Offset;
    EXPECT_EQ(Offset, 480) << "run in Asia/Shanghai";
    EXPECT_EQ(Platform.DecimalSeparator(), ".");
    // The null platform answers false to setting the clock. The time passed is the one just read.
    EXPECT_FALSE(Platform.SetSystemLocalTime(Local));
}
