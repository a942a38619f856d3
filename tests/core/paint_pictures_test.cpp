/*
 * Pins down the built-in pictures by reading single pixels and comparing whole pixel vectors, so
 * no reference image is needed. Small helpers take the alpha from the top byte of a 32-bit pixel,
 * red from the third and blue from the lowest. The first two tests probe the round program icon at
 * places computed from its size, first as stored and then as ProgramIcon delivers it for a wanted
 * size. The last test collects glyphs and menu pictures in one set, whose size shows whether two
 * of them are alike.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

uint32_t Alpha(uint32_t Pixel) {
    return Pixel >> 24;
}
int Red(uint32_t Pixel) {
    return (Pixel >> 16) & 0xFF;
}
int Blue(uint32_t Pixel) {
    return Pixel & 0xFF;
}

// Both kinds of pixel have to turn up, so a blank picture, a fully filled one and a bitmap without
// pixels all give false.
bool HasOpaqueAndClearPixels(const TBitmap& Bitmap) {
    bool Opaque = false, Clear = false;
    for (uint32_t Pixel : Bitmap.Pixels) {
        Opaque = Opaque || Alpha(Pixel) == 255;
        Clear = Clear || Alpha(Pixel) == 0;
    }
    return Opaque && Clear;
}

TEST(Pictures, BadgeIsRoundWithABlueRimAndAWhiteCentre) {
    for (int Id : {PictureProgramIcon16, PictureProgramIcon32}) {
        const TBitmap& Icon = ProgramPicture(Id);
        const int Size = Id == PictureProgramIcon16 ? 16 : 32;
        ASSERT_EQ(Icon.Width, Size);
        ASSERT_EQ(Icon.Height, Size);
        ASSERT_EQ(Icon.Pixels.size(), static_cast<std::size_t>(Size * Size));
        // Round: the corners are clear.
        for (uint32_t Corner : {Icon.Pixel(0, 0), Icon.Pixel(Size - 1, 0), Icon.Pixel(0, Size - 1),
                                Icon.Pixel(Size - 1, Size - 1)})
            EXPECT_EQ(Alpha(Corner), 0u);
        // The probe point scales with the icon: (8, 1) at size 16 and (16, 2) at size 32, just
        // inside the top edge at mid-width.
        const uint32_t Rim = Icon.Pixel(Size / 2, Size / 32 + 1);
        EXPECT_EQ(Alpha(Rim), 255u);
        EXPECT_GT(Blue(Rim), Red(Rim) + 60) << std::hex << Rim;
        // Integer division puts this at x = 4 for size 16 and x = 9 for size 32, left of the
        // middle on the centre row.
        const uint32_t Centre = Icon.Pixel(Size * 9 / 32, Size / 2);
        EXPECT_EQ(Centre, 0xFFFFFFFFu) << "white beside the figure";
    }
}

TEST(Pictures, TheTrayIconIsTheDrawingForItsSizeOrTheNextLargerOneScaled) {
    ASSERT_EQ(ProgramIconSizes(), (std::vector<int>{16, 22, 24, 32, 48, 64}));
    EXPECT_EQ(ProgramIcon(16).Pixels, ProgramPicture(PictureProgramIcon16).Pixels);
    EXPECT_EQ(ProgramIcon(32).Pixels, ProgramPicture(PictureProgramIcon32).Pixels);
    std::set<std::vector<uint32_t>> Drawings;
    // The list mixes sizes that have their own drawing with sizes below, between and above them,
    // such as 12, 26 and 96.
    for (int Size : {12, 16, 20, 22, 24, 26, 32, 40, 48, 64, 96}) {
        const TBitmap Icon = ProgramIcon(Size);
        ASSERT_EQ(Icon.Width, Size);
        ASSERT_EQ(Icon.Height, Size);
        ASSERT_EQ(Icon.Pixels.size(), static_cast<std::size_t>(Size * Size));
        // Round, with the white centre beside the figure, at every size.
        EXPECT_EQ(Alpha(Icon.Pixel(0, 0)), 0u) << Size;
        EXPECT_EQ(Alpha(Icon.Pixel(Size - 1, Size - 1)), 0u) << Size;
        EXPECT_EQ(Alpha(Icon.Pixel(Size / 2, Size / 32 + 1)), 255u) << Size;
        const uint32_t Centre = Icon.Pixel(Size * 9 / 32, Size / 2);
        // A bound instead of exact white leaves room for scaling, which may blend neighbouring
        // pixels.
        EXPECT_GT(Red(Centre), 230) << Size << std::hex << " " << Centre;
        Drawings.insert(Icon.Pixels);
    }
    // 20 is the drawing of 22 made smaller, not a blown-up 16.
    const TBitmap Twenty = ProgramIcon(20);
    EXPECT_NE(Twenty.Pixels, ScaledBitmap(ProgramIcon(16), 20, 20).Pixels);
    EXPECT_EQ(Twenty.Pixels, ScaledBitmap(ProgramIcon(22), 20, 20).Pixels);
    EXPECT_EQ(ProgramIcon(96).Pixels, ScaledBitmap(ProgramIcon(64), 96, 96).Pixels);
    EXPECT_EQ(Drawings.size(), 11u);
    EXPECT_TRUE(ProgramIcon(0).Empty());
}

TEST(Pictures, GlyphsAndTheThirtyMenuPicturesAreDistinctSixteenPixelPictures) {
    // Shared by the glyphs and the menu pictures, so a glyph equal to a menu picture is noticed
    // too: 3 + 30 different pictures must leave 33 entries.
    std::set<std::vector<uint32_t>> Seen;
    for (int Id : {GlyphOpenFolder, GlyphTextColor, GlyphFrameColor}) {
        const TBitmap& Glyph = ProgramPicture(Id);
        EXPECT_EQ(Glyph.Width, 16);
        EXPECT_EQ(Glyph.Height, 16);
        EXPECT_TRUE(HasOpaqueAndClearPixels(Glyph)) << Id;
        Seen.insert(Glyph.Pixels);
    }
    const std::vector<TBitmap> Menu = MenuPictures();
    ASSERT_EQ(Menu.size(), 30u);
    for (std::size_t I = 0; I < Menu.size(); ++I) {
        EXPECT_EQ(Menu[I].Width, 16);
        EXPECT_EQ(Menu[I].Height, 16);
        ASSERT_EQ(Menu[I].Pixels.size(), 256u);
        EXPECT_TRUE(HasOpaqueAndClearPixels(Menu[I])) << I;
        Seen.insert(Menu[I].Pixels);
    }
    EXPECT_EQ(Seen.size(), 33u);
    // An id just past the last picture or below zero yields an empty bitmap, not an error.
    EXPECT_TRUE(ProgramPicture(PictureCount).Empty());
    EXPECT_TRUE(ProgramPicture(-1).Empty());
}

} // namespace
