// Text drawn through TGdiCanvas into a memory bitmap: the arrows of the key
// names ("Shift+↑") stand on the line at the size of the letters around them,
// in the faces the tray menu and the hotkey list ask for.
#include "platform/win32/gdi_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Inclusive bounds of dark pixels; Right < Left when there are none.
struct TInk {
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    bool Empty() const { return Right < Left; }
    int Height() const { return Bottom - Top + 1; }
    int Width() const { return Right - Left + 1; }
};

// A white 32-bit bitmap with a DC to draw into.
class TPage {
public:
    static constexpr int Width = 240, Height = 48;

    TPage() {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        FDC = CreateCompatibleDC(nullptr);
        void* Bits = nullptr;
        FBitmap = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        FBits = static_cast<uint32_t*>(Bits);
        FOld = SelectObject(FDC, FBitmap);
    }
    ~TPage() {
        SelectObject(FDC, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TPage(const TPage&) = delete;
    TPage& operator=(const TPage&) = delete;

    // Clears the page and draws Text in Font at Box with the canvas.
    void Draw(const TFont& Font, bool Smooth, const std::string& Text, const TRect& Box, uint32_t Flags) {
        std::fill(FBits, FBits + Width * Height, 0x00FFFFFFu);
        TGdiCanvas Canvas(FDC);
        Canvas.Font = Font;
        Canvas.Font.Color = clBlack;
        Canvas.SmoothText = Smooth;
        Canvas.TransparentText = true;
        Canvas.DrawTextInRect(Box, Text, Flags);
        GdiFlush();
    }

    TPoint Extent(const TFont& Font, bool Smooth, const std::string& Text) {
        TGdiCanvas Canvas(FDC);
        Canvas.Font = Font;
        Canvas.SmoothText = Smooth;
        return Canvas.TextExtent(Text);
    }

    // Dark pixels in the columns from X0 to X1 (inclusive); smoothed edges
    // barely off white do not count.
    TInk Ink(int X0 = 0, int X1 = Width - 1) const {
        TInk Box;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = std::max(0, X0); X <= std::min(Width - 1, X1); ++X)
                if (Dark(X, Y)) {
                    Box.Left = std::min(Box.Left, X);
                    Box.Right = std::max(Box.Right, X);
                    Box.Top = std::min(Box.Top, Y);
                    Box.Bottom = std::max(Box.Bottom, Y);
                }
        return Box;
    }

    // The page's top left as text, "#" for a dark pixel, for failure messages.
    std::string Picture() const {
        std::string Out = "\n";
        for (int Y = 0; Y < 24; ++Y) {
            for (int X = 0; X < 80; ++X)
                Out += Dark(X, Y) ? '#' : '.';
            Out += '\n';
        }
        return Out;
    }

    std::vector<uint32_t> Pixels(int X0, int X1) const {
        std::vector<uint32_t> Out;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = X0; X <= X1; ++X)
                Out.push_back(FBits[Y * Width + X] & 0xFFFFFF);
        return Out;
    }

private:
    bool Dark(int X, int Y) const {
        const uint32_t P = FBits[Y * Width + X];
        return ((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF) < 3 * 224;
    }

    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
    uint32_t* FBits = nullptr;
};

TFont FontNamed(const char* Name) {
    TFont Font;
    Font.Name = Name;
    Font.Height = -12;
    return Font;
}

struct TLook {
    const char* Where;
    TFont Font;
    bool Smooth;
    uint32_t Flags;
};

// The flat tray menu asks for Tahoma with "&" access keys; the hotkey list
// and the rest of the main window for 宋体.
const TLook Looks[] = {
    {"tray menu", FontNamed("Tahoma"), true, dtLeft},
    {"hotkey list", FontNamed("宋体"), true, dtLeft | dtSingleLine | dtNoPrefix},
    {"aliased text", FontNamed("宋体"), false, dtLeft | dtSingleLine | dtNoPrefix},
};

const TRect Box{4, 4, TPage::Width - 4, TPage::Height - 4};

TEST(GdiCanvasText, ArrowsStandOnTheLineAtTheLettersSize) {
    TPage Page;
    for (const TLook& Look : Looks) {
        SCOPED_TRACE(Look.Where);
        Page.Draw(Look.Font, Look.Smooth, "S", Box, Look.Flags);
        const TInk Letter = Page.Ink();
        Page.Draw(Look.Font, Look.Smooth, "Shift+", Box, Look.Flags);
        const int PrefixEnd = Page.Ink().Right;
        ASSERT_FALSE(Letter.Empty());
        for (const char* Arrow : {"↑", "↓", "←", "→"}) {
            SCOPED_TRACE(Arrow);
            const std::string Text = std::string("Shift+") + Arrow;
            Page.Draw(Look.Font, Look.Smooth, Text, Box, Look.Flags);
            const TInk Mark = Page.Ink(PrefixEnd + 1);
            SCOPED_TRACE(Page.Picture());
            ASSERT_FALSE(Mark.Empty());
            const bool Upright = Arrow == std::string("↑") || Arrow == std::string("↓");
            if (Upright) {
                // From the capitals' top (or above) down to the baseline, a
                // pixel of overshoot allowed.
                EXPECT_LE(Mark.Top, Letter.Top + 1);
                EXPECT_LE(Mark.Bottom, Letter.Bottom + 1);
                EXPECT_GE(Mark.Height(), Letter.Height());
            } else {
                // Across the middle of the capitals, as long as they are high.
                const int Middle = (Mark.Top + Mark.Bottom) / 2;
                EXPECT_GE(Middle, Letter.Top);
                EXPECT_LE(Middle, Letter.Bottom);
                EXPECT_GE(Mark.Width(), Letter.Height());
            }
            // The extent the menu sizes its entries by holds the whole text.
            EXPECT_LT(Mark.Right, Box.Left + Page.Extent(Look.Font, Look.Smooth, Text).X + 1);
        }
    }
}

// Whatever face the arrows come from, the letters before them stay where the
// same letters alone are drawn, in every alignment the painters use.
TEST(GdiCanvasText, LettersBeforeAnArrowKeepTheirPlace) {
    TPage Page;
    const TFont Font = FontNamed("Tahoma");
    for (const uint32_t Flags :
         {dtLeft, dtLeft | dtSingleLine | dtVCenter, dtSingleLine | dtVCenter | dtNoPrefix}) {
        for (const int Bottom : {Box.Bottom, Box.Bottom - 1}) {
            SCOPED_TRACE(testing::Message() << "flags " << Flags << ", box bottom " << Bottom);
            const TRect Where{Box.Left, Box.Top, Box.Right, Bottom};
            Page.Draw(Font, true, "Shift+", Where, Flags);
            const TInk Alone = Page.Ink();
            const std::vector<uint32_t> Expected = Page.Pixels(0, Alone.Right);
            Page.Draw(Font, true, "Shift+↑", Where, Flags);
            EXPECT_EQ(Page.Pixels(0, Alone.Right), Expected);
        }
    }
}

// Centred and right-aligned text with an arrow lies where its extent says.
TEST(GdiCanvasText, AlignedTextWithAnArrowFitsItsExtent) {
    TPage Page;
    const TFont Font = FontNamed("Tahoma");
    const std::string Text = "&U.增大音量  Shift+↑";
    const int Width = Page.Extent(Font, true, "U.增大音量  Shift+↑").X;
    struct {
        uint32_t Flags;
        int Left;
    } Cases[] = {
        {dtLeft, Box.Left},
        {dtCenter, Box.Left + (Box.Width() - Width) / 2},
        {dtRight, Box.Right - Width},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Flags);
        Page.Draw(Font, true, Text, Box, Case.Flags);
        const TInk All = Page.Ink();
        EXPECT_GE(All.Left, Case.Left);
        EXPECT_LE(All.Left, Case.Left + 2);
        EXPECT_LT(All.Right, Case.Left + Width);
    }
}

} // namespace
