// The Windows shell and the screens: the messages an elevated copy lets in,
// where the notice bar goes on which monitor, and the canvas that draws the
// core's units at a monitor's density.
#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_message_filter.h"
#include "platform/win32/win32_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct TFilterCall {
    HWND Window;
    UINT Message;
    DWORD Action;
    void* Info;
};
std::vector<TFilterCall> FilterCalls;
UINT RefusedMessage = 0;

BOOL WINAPI FakeFilter(HWND Window, UINT Message, DWORD Action, void* Info) {
    FilterCalls.push_back({Window, Message, Action, Info});
    return Message != RefusedMessage;
}

} // namespace

TEST(MessageFilter, LetsEachMessageInForTheWindowAlone) {
    const HWND Window = reinterpret_cast<HWND>(0x1234);
    FilterCalls.clear();
    RefusedMessage = 0;
    EXPECT_TRUE(LetInFromLowerIntegrity(Window, {0xC123, 0x1400, WM_APP + 1}, FakeFilter));
    ASSERT_EQ(FilterCalls.size(), 3u);
    const UINT Expected[] = {0xC123, 0x1400, WM_APP + 1};
    for (std::size_t I = 0; I < 3; ++I) {
        EXPECT_EQ(FilterCalls[I].Window, Window);
        EXPECT_EQ(FilterCalls[I].Message, Expected[I]);
        EXPECT_EQ(FilterCalls[I].Action, 1u) << "MSGFLT_ALLOW";
        EXPECT_EQ(FilterCalls[I].Info, nullptr);
    }

    // A refusal, or a registered message that did not register (0), is told;
    // the others are let in all the same.
    FilterCalls.clear();
    RefusedMessage = 0x1400;
    EXPECT_FALSE(LetInFromLowerIntegrity(Window, {0x1400, WM_APP + 1}, FakeFilter));
    EXPECT_EQ(FilterCalls.size(), 2u);
    FilterCalls.clear();
    EXPECT_FALSE(LetInFromLowerIntegrity(Window, {0, WM_APP + 1}, FakeFilter));
    ASSERT_EQ(FilterCalls.size(), 1u);
    EXPECT_EQ(FilterCalls[0].Message, static_cast<UINT>(WM_APP + 1));

    // Before Windows 7 there is no filter to change.
    EXPECT_FALSE(LetInFromLowerIntegrity(Window, {0x1400}, nullptr));
    // The system's function is found by its name.
    EXPECT_NE(SystemMessageFilter(), nullptr);
}

TEST(Screens, TheBarLiesAlongTheBottomOfTheWorkAreaItIsGiven) {
    // A primary monitor at 100 % with the taskbar at the bottom, and a denser
    // one to its left whose taskbar is on top.
    const TWorkArea Primary{{0, 0, 1920, 1040}, 96};
    const TWorkArea Left{{-2560, 60, 0, 1440}, 144};
    const struct {
        const char* Name;
        TWorkArea Work;
        TRect Bar;
    } Cases[] = {
        {"primary", Primary, {0, 1017, 1920, 1040}},
        {"left, 150 %", Left, {-2560, 1440 - 35, 0, 1440}},
        {"left, 200 %", {Left.Area, 192}, {-2560, 1440 - 46, 0, 1440}},
    };
    for (const auto& Case : Cases) {
        const TRect Bar = NoticeBarRect(Case.Work, 23);
        EXPECT_EQ(Bar.Left, Case.Bar.Left) << Case.Name;
        EXPECT_EQ(Bar.Top, Case.Bar.Top) << Case.Name;
        EXPECT_EQ(Bar.Right, Case.Bar.Right) << Case.Name;
        EXPECT_EQ(Bar.Bottom, Case.Bar.Bottom) << Case.Name;
    }

    // The same area in the core's units covers every pixel of it.
    const TRect Units = UnscaledFromDpi(Left.Area, Left.Dpi);
    EXPECT_EQ(Units.Left, -1707);
    EXPECT_EQ(Units.Top, 40);
    EXPECT_EQ(Units.Right, 0);
    EXPECT_EQ(Units.Bottom, 960);
    const TRect Back = ScaledToDpi(Units, Left.Dpi);
    EXPECT_LE(Back.Left, Left.Area.Left);
    EXPECT_GE(Back.Right, Left.Area.Right);
}

TEST(Screens, TheForegroundWindowsMonitorGivesTheWorkArea) {
    const HWND Window = CreateWindowExW(0, L"STATIC", L"foreground", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                        100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Window, nullptr);
    SetForegroundWindow(Window);
    const TWorkArea Work = ForegroundWorkArea();
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &Info));
    EXPECT_EQ(Work.Area.Left, Info.rcWork.left);
    EXPECT_EQ(Work.Area.Top, Info.rcWork.top);
    EXPECT_EQ(Work.Area.Right, Info.rcWork.right);
    EXPECT_EQ(Work.Area.Bottom, Info.rcWork.bottom);
    EXPECT_EQ(Work.Dpi, MonitorDpi(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY)));
    EXPECT_GE(Work.Dpi, 96);
    DestroyWindow(Window);
}

namespace {

// A white 32-bit bitmap to draw into, and where its dark pixels lie.
class TSheet {
public:
    static constexpr int Width = 400, Height = 120;
    TSheet() {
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
        std::fill(FBits, FBits + Width * Height, 0x00FFFFFFu);
    }
    ~TSheet() {
        SelectObject(FDC, FOld);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;
    HDC DC() const { return FDC; }
    // Inclusive bounds of the dark pixels: left, top, right, bottom.
    TRect Ink() const {
        GdiFlush();
        TRect Box{Width, Height, -1, -1};
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X) {
                const uint32_t P = FBits[Y * Width + X];
                if (((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF) < 3 * 128) {
                    Box.Left = std::min(Box.Left, X);
                    Box.Top = std::min(Box.Top, Y);
                    Box.Right = std::max(Box.Right, X);
                    Box.Bottom = std::max(Box.Bottom, Y);
                }
            }
        return Box;
    }

private:
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
    uint32_t* FBits = nullptr;
};

TFont BarFont() {
    TFont Font;
    Font.Name = "System"; // the notice's face, a Chinese one standing in
    Font.Height = -12;
    Font.Bold = true;
    Font.Charset = gb2312Charset;
    Font.Color = clBlack;
    return Font;
}

} // namespace

TEST(ScaledCanvas, DrawsTheCoresUnitsLargerByTheDensity) {
    const std::string Text = "现在时刻:11:00:00";
    TRect Ink[2];
    TPoint Extent[2];
    const int Dpis[2] = {96, 144};
    for (int I = 0; I < 2; ++I) {
        TSheet Sheet;
        TGdiCanvas Canvas(Sheet.DC(), Dpis[I]);
        Canvas.Font = BarFont();
        Canvas.DrawTextInRect({4, 4, 244, 30}, Text, dtLeft | dtSingleLine | dtNoPrefix);
        Extent[I] = Canvas.TextExtent(Text);
        Ink[I] = Sheet.Ink();
    }
    ASSERT_GE(Ink[0].Right, Ink[0].Left) << "nothing drawn";
    const double Wider = double(Ink[1].Right - Ink[1].Left + 1) / (Ink[0].Right - Ink[0].Left + 1);
    const double Taller = double(Ink[1].Bottom - Ink[1].Top + 1) / (Ink[0].Bottom - Ink[0].Top + 1);
    EXPECT_NEAR(Wider, 1.5, 0.15) << "the text is drawn in a larger font";
    EXPECT_NEAR(Taller, 1.5, 0.25);
    EXPECT_NEAR(Ink[1].Left, 6, 1) << "its place is scaled too";
    // Measured in the core's units, whatever the density: the layout holds.
    EXPECT_NEAR(Extent[1].X, Extent[0].X, Extent[0].X / 10 + 1);
    EXPECT_NEAR(Extent[1].Y, Extent[0].Y, Extent[0].Y / 10 + 1);
}

TEST(ScaledCanvas, ScalesShapesLinesAndPictures) {
    TSheet Sheet;
    {
        TGdiCanvas Canvas(Sheet.DC(), 144);
        Canvas.Brush.Color = clBlack;
        Canvas.FillRect({10, 10, 20, 20});
    }
    TRect Box = Sheet.Ink();
    EXPECT_EQ(Box.Left, 15);
    EXPECT_EQ(Box.Top, 15);
    EXPECT_EQ(Box.Right, 29);
    EXPECT_EQ(Box.Bottom, 29);

    TSheet Line;
    {
        TGdiCanvas Canvas(Line.DC(), 192);
        Canvas.Pen.Color = clBlack;
        Canvas.MoveTo(10, 20);
        Canvas.LineTo(60, 20);
    }
    Box = Line.Ink();
    EXPECT_NEAR(Box.Left, 20, 1);
    EXPECT_NEAR(Box.Right, 119, 2);
    EXPECT_EQ(Box.Bottom - Box.Top + 1, 2) << "a line of one unit is two pixels wide at 200 %";

    TSheet Picture;
    TBitmap Square;
    Square.Width = Square.Height = 8;
    Square.Pixels.assign(64, 0xFF000000u);
    {
        TGdiCanvas Canvas(Picture.DC(), 144);
        Canvas.DrawBitmap(20, 20, Square);
    }
    Box = Picture.Ink();
    EXPECT_EQ(Box.Left, 30);
    EXPECT_EQ(Box.Top, 30);
    EXPECT_EQ(Box.Right - Box.Left + 1, 12);
    EXPECT_EQ(Box.Bottom - Box.Top + 1, 12);
}
