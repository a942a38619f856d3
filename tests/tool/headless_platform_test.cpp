// The null platform over the system's rooms (POSIX or Win32, as the programs
// have them): files, the code page, the clock.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

class HeadlessPlatformTest : public ::testing::Test {
protected:
    THeadlessPlatform Platform;
    fs::path Folder;

    void SetUp() override {
        std::random_device Random;
        // The build folder the test runs in: a fresh Wine prefix may have no
        // temporary folder yet. The names stay ASCII because Wine can store
        // other names only under a UTF-8 host locale, which CI may not have.
        Folder = fs::current_path() / ("headless-test-" + std::to_string(Random()));
        fs::create_directory(Folder);
        fs::create_directory(Folder / fs::u8path("sub folder"));
    }
    void TearDown() override {
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
    std::string PathOf(const std::string& Name) { return (Folder / fs::u8path(Name)).u8string(); }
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
    const std::string Second = std::string("\x00\x01\r\n\n\xff", 6);

    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, First));
    std::string Read;
    ASSERT_TRUE(Platform.ReadWholeFile(Path, Read));
    EXPECT_EQ(Read, First);

    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, Second));
    ASSERT_TRUE(Platform.ReadWholeFile(Path, Read));
    EXPECT_EQ(Read, Second);
    EXPECT_EQ(FolderEntries("sub folder"), std::vector<std::string>{"tembrel.ini"});
}

TEST_F(HeadlessPlatformTest, ALeftoverOfASaveThatWasKilledIsOverwrittenNotKept) {
    const std::string Path = PathOf("sub folder/tembrel.ini");
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path + ".new", "half a fi"));
    ASSERT_TRUE(Platform.ReplaceWholeFile(Path, "whole"));
    std::string Read;
    ASSERT_TRUE(Platform.ReadWholeFile(Path, Read));
    EXPECT_EQ(Read, "whole");
    EXPECT_EQ(FolderEntries("sub folder"), std::vector<std::string>{"tembrel.ini"});
}

TEST_F(HeadlessPlatformTest, FailsWithoutTouchingAnythingWhenTheFileCannotBeWrittenOrRead) {
    std::string Read = "unchanged";
    EXPECT_FALSE(Platform.ReplaceWholeFile(PathOf("missing/tembrel.ini"), "x"));
    EXPECT_FALSE(fs::exists(Folder / "missing"));
    EXPECT_FALSE(Platform.ReadWholeFile(PathOf("missing/tembrel.ini"), Read));
    EXPECT_FALSE(Platform.ReadWholeFile(PathOf("sub folder"), Read)) << "a folder is not a file";
    EXPECT_EQ(Read, "unchanged");
    // A folder in the file's place is not replaced.
    EXPECT_FALSE(Platform.ReplaceWholeFile(PathOf("sub folder"), "x"));
    EXPECT_TRUE(fs::is_directory(Folder / fs::u8path("sub folder")));
    EXPECT_TRUE(FolderEntries("sub folder").empty());
}

TEST_F(HeadlessPlatformTest, ExecutablePathNamesThisProgram) {
    const fs::path Exe = fs::u8path(Platform.ExecutablePath());
    EXPECT_TRUE(Exe.is_absolute()) << Exe;
    EXPECT_EQ(Exe.stem().u8string(), "headless_tests");
    EXPECT_TRUE(fs::is_regular_file(Exe));
}

// Run with a Chinese locale (see CMakeLists.txt): on Windows the ANSI code
// page then is GB2312's.
TEST_F(HeadlessPlatformTest, ConvertsGb2312TextToUtf8) {
    EXPECT_EQ(Platform.AnsiToUtf8("\xd4\xe7\xc9\xcf\xba\xc3 ok"), "早上好 ok");
    EXPECT_EQ(Platform.AnsiToUtf8(""), "");
}

TEST_F(HeadlessPlatformTest, LocalTimeLessTheZoneOffsetIsUtcNow) {
    const TSystemTime Local = Platform.LocalTime();
    const int32_t Offset = Platform.ZoneOffsetMinutes();
    const std::time_t Now = std::time(nullptr);
    const std::tm Utc = *std::gmtime(&Now);
    const TDateTime UtcNow = EncodeDate(Utc.tm_year + 1900, Utc.tm_mon + 1, Utc.tm_mday) +
                             EncodeTime(Utc.tm_hour, Utc.tm_min, Utc.tm_sec, 0);
    const TDateTime FromLocal = SystemTimeToDateTime(Local) - Offset / 1440.0;
    EXPECT_LT(std::fabs(FromLocal - UtcNow) * 86400.0, 5.0) << "offset " << Offset;
    EXPECT_EQ(Offset, 480) << "run in Asia/Shanghai";
    EXPECT_EQ(Platform.DecimalSeparator(), ".");
    EXPECT_FALSE(Platform.SetSystemLocalTime(Local));
}
