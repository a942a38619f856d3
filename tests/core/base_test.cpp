/*
 * Checks the base library's pure functions for profile numbers, UTF-8, link detection, dates,
 * colours and bitmaps, by comparing results with literals. The tests share no state and can run in
 * any order. The wider ones loop over a table or list of inputs and attach the failing input or
 * its description to the message. Rejected input is part of the contract here: depending on the
 * function it shows up as an empty optional, false, an empty bitmap or an EConvertError with a
 * fixed text.
 */
#include "base/bitmap.h"
#include "base/color.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "base/text.h"

#include <gtest/gtest.h>

TEST(ProfileInt, ReadsDecimalAndHexWithinSigned32Bits) {
    const struct {
        const char* Text;
        // nullopt stands for rejected text, which keeps it distinct from a valid 0. Hex may fill
        // all 32 bits and wraps, so $FFFFFFFF is -1, while decimal 2147483648 is already out of
        // range.
        std::optional<int32_t> Value;
    } Cases[] = {
        {"1", 1},
        {"-7", -7},
        {"0x10", 16},
        {"0X1f", 31},
        {"$10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"", std::nullopt},
        {"1.0", std::nullopt},
        {"2147483648", std::nullopt},
        {"abc", std::nullopt},
        {"0x", std::nullopt},
        {"12a", std::nullopt},
        {"$1FFFFFFFF", std::nullopt},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ParseProfileInt(Case.Text), Case.Value) << Case.Text;
}

TEST(Utf8, ValidatesAndTruncatesByCodePoint) {
    EXPECT_TRUE(IsValidUtf8("左声道 abc"));
    // 0xD7 opens a two-byte sequence, but 0xF3 is not a continuation byte.
    EXPECT_FALSE(IsValidUtf8("\xd7\xf3\xc9\xf9")); // GB2312 bytes
    EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));         // overlong
    // The limit counts code points, not bytes: 2 keeps six of the nine bytes here.
    EXPECT_EQ(TruncateUtf8("左声道", 2), "左声");
    EXPECT_EQ(TruncateUtf8("ab", 5), "ab");
}

// A colon alone does not make a link: a drive letter, a leading dash, or a slash ahead of the
// colon each rule it out.
TEST(UrlScheme, TellsLinksFromPaths) {
    const struct {
        const char* Text;
        bool Link;
    } Cases[] = {
        {"https://example.org/", true},
        {"mailto:someone@example.org?subject=x", true},
        {"svn+ssh://host/x", true},
        {"-rf", false},
        {"-x:y", false},
        {"C:\\Tools\\run.exe", false},
        {"/home/user/a:b", false},
        {"run.sh", false},
        {":x", false},
        {"", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(HasUrlScheme(Case.Text), Case.Link) << Case.Text;
}

TEST(DateTime, EncodesTheEpochAndRoundTrips) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    // The serial counts days from 1899-12-30; 2000-01-01 is 36526, and 31 + 29 days more give
    // 36586, so this also covers the leap day of 2000.
    EXPECT_EQ(EncodeDate(2000, 3, 1), 36586.0);
    const TDateTime Value = EncodeDate(2036, 2, 7) + EncodeTime(6, 28, 16, 999);
    const TSystemTime T = DecodeDateTime(Value);
    EXPECT_EQ(T.Year, 2036);
    EXPECT_EQ(T.Month, 2);
    EXPECT_EQ(T.Day, 7);
    EXPECT_EQ(T.Hour, 6);
    EXPECT_EQ(T.Minute, 28);
    EXPECT_EQ(T.Second, 16);
    // The time is a binary fraction of a day, so decoding must round to the millisecond; cutting
    // off could yield 998.
    EXPECT_EQ(T.Milliseconds, 999);
    EXPECT_EQ(T.DayOfWeek, 4); // a Thursday
    EXPECT_EQ(DecodeDateTime(EncodeDate(2024, 2, 29)).Day, 29);
    EXPECT_EQ(FormatTimeHhMmSs(EncodeTime(9, 5, 7, 0)), "09:05:07");
}

TEST(DateTime, ReadsTimesOfDayAndRejectsOthers) {
    EXPECT_EQ(StrToTime("07:30:00"), EncodeTime(7, 30, 0, 0));
    EXPECT_EQ(StrToTime(" 7:05 "), EncodeTime(7, 5, 0, 0));
    for (const char* Bad : {"", "24:00:00", "12:60", "7", "ab:cd", "1:2:3:4", "12:30:"}) {
        try {
            StrToTime(Bad);
            // Reached only when nothing was thrown; without it a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << Bad;
        } catch (const EConvertError& Error) {
            EXPECT_EQ(Error.what(), std::string("'") + Bad + "' is not a valid time");
        }
    }
}

TEST(ColorNotation, WritesNamesOrEightHexDigits) {
    EXPECT_EQ(ColorToString(clLime), "clLime");
    EXPECT_EQ(ColorToString(clMedGray), "clMedGray");
    // Red sits in the lowest byte, so 12, 34, 56 is written back to front.
    EXPECT_EQ(ColorToString(RGBColor(0x12, 0x34, 0x56)), "$00563412");
    EXPECT_EQ(ColorToString(clBtnFace), "$8000000F"); // system colours are read by name only
}

TEST(ColorNotation, ReadsNamesWithoutCaseAndNumbers) {
    EXPECT_EQ(StringToColor("CLLIME"), clLime);
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("clNone"), clNone);
    EXPECT_EQ(StringToColor("$00563412"), 0x563412);
    // 65280 is 0x00FF00, full green.
    EXPECT_EQ(StringToColor("65280"), clLime);
    for (const char* Bad : {"", "lime", "#00FF00", "0x00FF00"}) {
        try {
            StringToColor(Bad);
            ADD_FAILURE() << Bad;
        } catch (const EConvertError& Error) {
            EXPECT_EQ(Error.what(), std::string("'") + Bad + "' is not a valid integer value");
        }
    }
}

TEST(ScaledBitmap, AveragesTheCoveredAreaWithoutDarkeningByClearPixels) {
    auto Bitmap = [](int Width, int Height, std::vector<uint32_t> Pixels) {
        return TBitmap{Width, Height, std::move(Pixels)};
    };
    // Pixels are laid out as alpha, red, green, blue from the top byte, the reverse of TColor's
    // colour order.
    const uint32_t Red = 0xFFFF0000, Clear = 0x00000000, Black = 0xFF000000, White = 0xFFFFFFFF;
    const struct {
        const char* What;
        TBitmap Source;
        int Width, Height;
        // Colour is weighted by alpha: two red pixels of four give alpha 127.5, rounded to 0x80,
        // with red still 0xFF. From three pixels to two, each cell covers 1.5: one black and half
        // a white, so 255 / 3 = 0x55.
        std::vector<uint32_t> Expected;
    } Cases[] = {
        {"the same size keeps every pixel", Bitmap(2, 1, {Red, Clear}), 2, 1, {Red, Clear}},
        {"half clear gives half alpha in the pure colour", Bitmap(2, 2, {Red, Clear, Clear, Red}), 1, 1,
         {0x80FF0000}},
        {"a clear area stays clear", Bitmap(2, 1, {Clear, Clear}), 1, 1, {Clear}},
        {"a third of a cell counts a third", Bitmap(3, 1, {Black, White, Black}), 2, 1, {0xFF555555, 0xFF555555}},
        {"growing repeats the pixel", Bitmap(1, 1, {Red}), 3, 2, {Red, Red, Red, Red, Red, Red}},
        {"each side on its own", Bitmap(2, 2, {Black, White, Black, White}), 1, 2, {0xFF808080, 0xFF808080}},
    };
    for (const auto& Case : Cases) {
        const TBitmap Scaled = ScaledBitmap(Case.Source, Case.Width, Case.Height);
        EXPECT_EQ(Scaled.Width, Case.Width) << Case.What;
        EXPECT_EQ(Scaled.Height, Case.Height) << Case.What;
        EXPECT_EQ(Scaled.Pixels, Case.Expected) << Case.What;
    }
    // A zero target side or an empty source yields an empty bitmap.
    EXPECT_TRUE(ScaledBitmap(Bitmap(1, 1, {Red}), 0, 4).Empty());
    EXPECT_TRUE(ScaledBitmap(TBitmap{}, 4, 4).Empty());
}
