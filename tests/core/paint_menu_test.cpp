/*
 * Checks TkxAlterMenu, which takes over the drawing of a form's menus by setting OwnerDraw and
 * hooking OnAdvancedDrawItem on their entries. The fixture lists a popup menu in Form.Menus, a
 * test then constructs the painter, and Draw calls an entry's hook with a rectangle and state as
 * an opening menu would. The painter has to be built after the menus are listed, because
 * construction does the hooking. Entry properties such as Checked or ShortCutText may change
 * later, since the hook reads them when it draws.
 */
#include "support/recording_canvas.h"
#include "ui/menus/kxAlterMenu.h"

#include <gtest/gtest.h>

namespace {

// The expected colours are written out here and not taken from the painter, so a change of its
// colours makes these tests fail.
constexpr TColor TextArea = 0xE1E1E1;
constexpr TColor Gutter = 0xD1D1D1;
constexpr TColor Highlight = 0xDCCFC7;

// Makes a square picture of a single pixel value. Size is widened before the multiplication, so
// the product is not computed as int.
TBitmap Solid(uint32_t Pixel, int Size = 16) {
    TBitmap Bitmap;
    Bitmap.Width = Size;
    Bitmap.Height = Size;
    Bitmap.Pixels.assign(static_cast<std::size_t>(Size) * Size, Pixel);
    return Bitmap;
}

// A form with a popup menu like the tray menu: pictures, separators, an
// entry without a picture, and a sub-menu.
struct MenuPainter : testing::Test {
    TForm Form{"Form1", Bounds(0, 0, 448, 270)};
    TPopupMenu Popup{"PopupMenu1"};
    TImageList Images;
    TMenuItem* Setup;
    TMenuItem* Line;
    TMenuItem* Left;
    TMenuItem* Exit;
    TMenuItem* More;
    TMenuItem* Inner;
    TRecordingCanvas Canvas;

    MenuPainter() {
        for (int I = 0; I < 30; ++I)
            Images.Pictures.push_back(Solid(0xFF000000u | static_cast<uint32_t>(I + 1)));
        Popup.Images = &Images;
        // The parent takes ownership of the entry; the returned raw pointer stays usable while the
        // fixture's menu keeps it. Image -1 means no picture.
        auto Add = [this](TMenuItem& Parent, const char* Name, const char* Caption, int Image) {
            return Parent.Add(std::make_unique<TMenuItem>(Name, Caption, Image));
        };
        Setup = Add(Popup.Items(), "Menu_setup", "&O.设置", 18);
        Line = Add(Popup.Items(), "N7", "-", -1);
        Left = Add(Popup.Items(), "Menu_leftvol", "&L.左声道  Shift+←", 28);
        Exit = Add(Popup.Items(), "menu_exit", "&X.退出  Shift+F10", -1);
        More = Add(Popup.Items(), "More", "More", -1);
        Inner = Add(*More, "Inner", "Inner", 3);
        Form.Menus = {&Popup};
        // A font name other than the painter's, so a test can see that the name is replaced while
        // the height is kept.
        Canvas.Font.Name = "Segoe UI";
        Canvas.Font.Height = -12;
    }

    // Draws an entry through the handler the painter hooked into it.
    void Draw(TMenuItem* Item, const TRect& Rect, uint32_t State = 0) {
        // A failed ASSERT leaves just this helper, not the calling test; it keeps an empty handler
        // from being called.
        ASSERT_TRUE(Item->OnAdvancedDrawItem) << Item->Name();
        Item->OnAdvancedDrawItem(Item, Canvas, Rect, State);
    }

    // Picks the recorded fills of one colour in drawing order, which lets a test find the gutter,
    // text area or highlight without knowing its call index.
    std::vector<TCanvasCall> Fills(TColor Color) const {
        std::vector<TCanvasCall> Result;
        for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::FillRect))
            if (Call.Brush.Color == Color) Result.push_back(Call);
        return Result;
    }
};

// Hooks are placed when the state changes, not when an entry is added. Late is therefore skipped
// by a repeated SetActive(true) and picked up once the painter has been switched off and on again.
TEST_F(MenuPainter, ConstructionHooksEveryEntryAndSwitchingIsANoOpForTheStateThatHolds) {
    TkxAlterMenu Painter(&Form);
    EXPECT_TRUE(Painter.Active());
    EXPECT_TRUE(Popup.OwnerDraw);
    for (TMenuItem* Item : {Setup, Line, Left, Exit, More, Inner})
        EXPECT_TRUE(Item->OnAdvancedDrawItem) << Item->Name();

    // Asking for the state that holds does not hook again: an entry added
    // since stays unhooked.
    TMenuItem* Late = Popup.Items().Add(std::make_unique<TMenuItem>("Late", "Late"));
    Painter.SetActive(true);
    EXPECT_FALSE(Late->OnAdvancedDrawItem);

    Painter.SetActive(false);
    EXPECT_FALSE(Painter.Active());
    EXPECT_FALSE(Popup.OwnerDraw);
    for (TMenuItem* Item : {Setup, Line, Left, Exit, More, Inner, Late})
        EXPECT_FALSE(Item->OnAdvancedDrawItem) << Item->Name();

    Painter.SetActive(true);
    EXPECT_TRUE(Popup.OwnerDraw);
    for (TMenuItem* Item : {Setup, Inner, Late})
        EXPECT_TRUE(Item->OnAdvancedDrawItem) << Item->Name();
}

TEST_F(MenuPainter, AMenuBarIsRebuiltOncePerVisibleTitleAndKeepsItsHiddenTitlesHidden) {
    TMenu Bar("MainMenu1", true);
    Bar.Items().Add(std::make_unique<TMenuItem>("File", "&File"));
    TMenuItem* Hidden = Bar.Items().Add(std::make_unique<TMenuItem>("Hidden", "&Hidden"));
    Hidden->Visible = false;
    Bar.Items().Add(std::make_unique<TMenuItem>("Help", "&Help"));
    int Rebuilds = 0;
    // Must be set before the painter is constructed, because the construction already causes the
    // first rebuilds.
    Bar.OnViewChanged = [&Rebuilds] { ++Rebuilds; };
    Form.Menus = {&Popup, &Bar};

    TkxAlterMenu Painter(&Form);
    EXPECT_TRUE(Bar.OwnerDraw);
    // Two of the three titles are visible, so switching on costs two rebuilds and switching off
    // two more. The second SetActive(false) changes nothing and adds none.
    EXPECT_EQ(Rebuilds, 2);
    EXPECT_FALSE(Hidden->Visible);
    Painter.SetActive(false);
    EXPECT_FALSE(Bar.OwnerDraw);
    EXPECT_EQ(Rebuilds, 4);
    Painter.SetActive(false);
    EXPECT_EQ(Rebuilds, 4);
}

TEST_F(MenuPainter, SeparatorLineSitsOnTheMiddleRoundedToEven) {
    TkxAlterMenu Painter(&Form);
    // Half the height is rounded to the nearest whole number, and a tie goes to the even one: 5
    // gives 2.5 and then 2, 19 gives 9.5 and then 10, 7 gives 3.5 and then 4. The line runs from
    // 10 pixels inside the left edge to 2 before the right.
    const struct {
        int Top, Height, LineY;
    } Cases[] = {{0, 5, 2}, {40, 5, 42}, {100, 19, 110}, {7, 4, 9}, {0, 7, 4}};
    for (const auto& Case : Cases) {
        Canvas.Clear();
        Draw(Line, Bounds(3, Case.Top, 120, Case.Height));
        const auto Lines = Canvas.Of(TCanvasOp::LineTo);
        ASSERT_EQ(Lines.size(), 1u) << Canvas.Dump();
        EXPECT_EQ(Lines[0].From.X, 13);
        EXPECT_EQ(Lines[0].From.Y, Case.LineY) << "height " << Case.Height;
        EXPECT_EQ(Lines[0].To.X, 121);
        EXPECT_EQ(Lines[0].To.Y, Case.LineY);
        EXPECT_EQ(Lines[0].Pen.Color, Gutter);
        EXPECT_TRUE(Canvas.Of(TCanvasOp::DrawText).empty());
    }
}

// The entry from x 3 to 153 splits into a 20-pixel gutter, 3 to 23, and the text area after it.
// The picture starts 2 pixels right and 1 down from the gutter's corner, the caption 2 right and 2
// down from the text area's.
TEST_F(MenuPainter, PlainEntryHasGutterPictureAndCaptionWithALeadingBlank) {
    TkxAlterMenu Painter(&Form);
    Draw(Left, Bounds(3, 40, 150, 19));

    const auto Fills = Canvas.Of(TCanvasOp::FillRect);
    ASSERT_EQ(Fills.size(), 2u) << Canvas.Dump();
    EXPECT_EQ(Fills[0].Rect, Bounds(23, 40, 130, 19));
    EXPECT_EQ(Fills[0].Brush.Color, TextArea);
    EXPECT_EQ(Fills[1].Rect, Bounds(3, 40, 20, 19));
    EXPECT_EQ(Fills[1].Brush.Color, Gutter);

    const auto Pictures = Canvas.Of(TCanvasOp::DrawBitmap);
    ASSERT_EQ(Pictures.size(), 1u);
    EXPECT_EQ(Pictures[0].To.X, 5);
    EXPECT_EQ(Pictures[0].To.Y, 41);
    EXPECT_EQ(Pictures[0].Bitmap.Pixels, Images.Pictures[28].Pixels);

    const auto Texts = Canvas.Of(TCanvasOp::DrawText);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].Text, " &L.左声道  Shift+←");
    EXPECT_EQ(Texts[0].Rect, (TRect{25, 42, 153, 59}));
    EXPECT_EQ(Texts[0].Flags, 0u); // the "&" marks the access key
    EXPECT_EQ(Texts[0].Font.Color, clBlack);
    EXPECT_EQ(Texts[0].Font.Name, "Tahoma");
    EXPECT_EQ(Texts[0].Font.Height, -12); // the canvas's size is kept
    EXPECT_TRUE(Texts[0].TransparentText);
    // No shortcut of its own: a lone blank, right-aligned.
    EXPECT_EQ(Texts[1].Text, " ");
    EXPECT_EQ(Texts[1].Flags, dtRight);
    EXPECT_EQ(Texts[1].Rect, Texts[0].Rect);
    EXPECT_TRUE(Canvas.Of(TCanvasOp::RoundRect).empty());
}

TEST_F(MenuPainter, HighlightedEntryIsFilledFramedInNavyAndWrittenInNavy) {
    TkxAlterMenu Painter(&Form);
    // Selected and hot-lit are passed one at a time, so either state must be enough for the
    // highlight.
    for (uint32_t State : {odsSelected, odsHotLight}) {
        Canvas.Clear();
        Draw(Setup, Bounds(0, 0, 100, 19), State);
        ASSERT_EQ(Fills(Highlight).size(), 1u) << Canvas.Dump();
        // The highlight and its frame leave the gutter free and start at x 20.
        EXPECT_EQ(Fills(Highlight)[0].Rect, Bounds(20, 0, 80, 19));
        const auto Frames = Canvas.Of(TCanvasOp::RoundRect);
        ASSERT_EQ(Frames.size(), 1u);
        EXPECT_EQ(Frames[0].Rect, Bounds(20, 0, 80, 19));
        EXPECT_EQ(Frames[0].EllipseWidth, 6);
        EXPECT_EQ(Frames[0].EllipseHeight, 6);
        EXPECT_EQ(Frames[0].Pen.Color, clNavy);
        EXPECT_EQ(Frames[0].Brush.Style, TBrushStyle::Clear);
        EXPECT_EQ(Canvas.Texts(" &O.设置")[0].Font.Color, clNavy);
    }
}

// Being disabled decides the text colour alone: the highlight and its frame are still drawn, but
// the caption stays grey instead of turning navy.
TEST_F(MenuPainter, DisabledEntryStaysGreyEvenWhenHighlighted) {
    TkxAlterMenu Painter(&Form);
    Left->Enabled = false;
    Draw(Left, Bounds(0, 0, 100, 19));
    EXPECT_EQ(Canvas.Texts(" &L.左声道  Shift+←")[0].Font.Color, clGray);
    Canvas.Clear();
    Draw(Left, Bounds(0, 0, 100, 19), odsSelected);
    EXPECT_EQ(Fills(Highlight).size(), 1u);
    EXPECT_EQ(Canvas.Of(TCanvasOp::RoundRect).size(), 1u);
    EXPECT_EQ(Canvas.Texts(" &L.左声道  Shift+←")[0].Font.Color, clGray);
}

// The frame surrounds the 20-pixel gutter. No lines or polygons may appear, as those would be a
// tick over the picture.
TEST_F(MenuPainter, CheckedEntryGetsAGreyFrameRoundItsGutterAndNoTick) {
    TkxAlterMenu Painter(&Form);
    Setup->Checked = true;
    Draw(Setup, Bounds(0, 19, 100, 19));
    const auto Frames = Canvas.Of(TCanvasOp::RoundRect);
    ASSERT_EQ(Frames.size(), 1u) << Canvas.Dump();
    EXPECT_EQ(Frames[0].Rect, Bounds(0, 19, 20, 19));
    EXPECT_EQ(Frames[0].EllipseWidth, 3);
    EXPECT_EQ(Frames[0].EllipseHeight, 3);
    EXPECT_EQ(Frames[0].Pen.Color, clGray);
    EXPECT_EQ(Frames[0].Brush.Style, TBrushStyle::Clear);
    EXPECT_TRUE(Canvas.Of(TCanvasOp::LineTo).empty());
    EXPECT_TRUE(Canvas.Of(TCanvasOp::Polygon).empty());
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap).size(), 1u); // the picture is still there
}

TEST_F(MenuPainter, PicturesComeFromTheParentsSubMenuImagesFirstAndOnlyWhenThereIsOne) {
    TkxAlterMenu Painter(&Form);
    Draw(Exit, Bounds(0, 0, 100, 19));
    EXPECT_TRUE(Canvas.Of(TCanvasOp::DrawBitmap).empty()) << "the exit entry leaves its gutter empty";
    EXPECT_EQ(Fills(Gutter).size(), 1u);

    // Index 3 exists in both lists, so the differing pixels prove that the parent's own list is
    // preferred to the menu's.
    TImageList Own;
    for (int I = 0; I < 5; ++I)
        Own.Pictures.push_back(Solid(0xFF00FF00u + static_cast<uint32_t>(I)));
    More->SubMenuImages = &Own;
    Canvas.Clear();
    Draw(Inner, Bounds(0, 0, 100, 19));
    ASSERT_EQ(Canvas.Of(TCanvasOp::DrawBitmap).size(), 1u);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap)[0].Bitmap.Pixels, Own.Pictures[3].Pixels);

    // An index past the list's end draws no picture.
    Inner->ImageIndex = 40;
    Canvas.Clear();
    Draw(Inner, Bounds(0, 0, 100, 19));
    EXPECT_TRUE(Canvas.Of(TCanvasOp::DrawBitmap).empty());
}

TEST_F(MenuPainter, ShortcutIsRightAlignedWithATrailingBlank) {
    TkxAlterMenu Painter(&Form);
    Setup->ShortCutText = "Ctrl+O";
    Draw(Setup, Bounds(0, 0, 140, 19));
    const auto Shortcut = Canvas.Texts("Ctrl+O ");
    ASSERT_EQ(Shortcut.size(), 1u) << Canvas.Dump();
    EXPECT_EQ(Shortcut[0].Flags, dtRight);
    // The shortcut has the same rectangle as the caption; right alignment alone keeps the two
    // apart, and the trailing blank holds the text off the edge.
    EXPECT_EQ(Shortcut[0].Rect, (TRect{22, 2, 140, 19}));
}

// Left and right change places: in a width of 100 the gutter covers 80 to 100, its picture starts
// at 82, and the shortcut moves to the left.
TEST_F(MenuPainter, RightToLeftMenuMirrorsTheGutterAndReadsFromTheRight) {
    TkxAlterMenu Painter(&Form);
    Popup.RightToLeft = true;
    Setup->ShortCutText = "Ctrl+O";
    Draw(Setup, Bounds(0, 0, 100, 19));
    EXPECT_EQ(Fills(Gutter)[0].Rect, Bounds(80, 0, 20, 19));
    EXPECT_EQ(Fills(TextArea)[0].Rect, Bounds(0, 0, 80, 19));
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap)[0].To.X, 82);
    const auto Caption = Canvas.Texts(" &O.设置");
    ASSERT_EQ(Caption.size(), 1u);
    // In Win32 terms this is right alignment, 0x2, together with right-to-left reading order,
    // 0x20000.
    EXPECT_EQ(Caption[0].Flags, 0x20002u);
    EXPECT_EQ(Caption[0].Rect, (TRect{2, 2, 80, 19}));
    EXPECT_EQ(Caption[0].Font.Charset, arabicCharset);
    EXPECT_EQ(Canvas.Texts("Ctrl+O ")[0].Flags, dtLeft);
}

// A default entry's caption is drawn twice. The grey copy starts one pixel up and to the left and
// must come first, so that the black text lies on top of it.
TEST_F(MenuPainter, DefaultEntryHasAGreyShadowAndBlackText) {
    TkxAlterMenu Painter(&Form);
    Setup->Default = true;
    Draw(Setup, Bounds(0, 0, 100, 19), odsSelected);
    const auto Texts = Canvas.Texts(" &O.设置");
    ASSERT_EQ(Texts.size(), 2u) << Canvas.Dump();
    EXPECT_EQ(Texts[0].Rect, (TRect{21, 1, 101, 19}));
    EXPECT_EQ(Texts[0].Font.Color, clGray);
    EXPECT_EQ(Texts[1].Rect, (TRect{22, 2, 100, 19}));
    EXPECT_EQ(Texts[1].Font.Color, clBlack); // even though highlighted
}

// A title directly on a menu bar has no separate gutter when it has no picture, so the gutter
// colour and the highlight both cover its full width. Open has the title as its parent and gets
// the usual 20-pixel gutter again.
TEST_F(MenuPainter, MenuBarTitleWithoutPictureIsHighlightedWhole) {
    TMenu Bar("MainMenu1", true);
    TMenuItem* File = Bar.Items().Add(std::make_unique<TMenuItem>("File", "&File"));
    TMenuItem* Open = File->Add(std::make_unique<TMenuItem>("Open", "&Open"));
    Form.Menus = {&Bar};
    TkxAlterMenu Painter(&Form);

    Draw(File, Bounds(30, 0, 50, 20), odsHotLight);
    EXPECT_EQ(Fills(Gutter)[0].Rect, Bounds(30, 0, 50, 20)) << Canvas.Dump();
    EXPECT_EQ(Fills(Highlight)[0].Rect, Bounds(30, 0, 50, 20));
    EXPECT_EQ(Canvas.Texts(" &File")[0].Rect.Left, 32);

    // Entries below the title are ordinary entries.
    Canvas.Clear();
    Draw(Open, Bounds(0, 20, 100, 19), odsSelected);
    EXPECT_EQ(Fills(Highlight)[0].Rect, Bounds(20, 20, 80, 19));
}

// The size needs no painter, only the entry and a canvas whose font gives the text width. The "&"
// of the caption adds no width, and the height of 19 is the 16-pixel picture plus 3.
TEST_F(MenuPainter, EntrySizeFollowsThePictureHeightAndTheTextWidth) {
    // Fixed metrics: Latin letters 6 pixels wide in a 12-pixel font, Chinese 12.
    const TPoint Entry = MenuItemSize(*Setup, Canvas); // "O.设置": 2 * 6 + 2 * 12
    EXPECT_EQ(Entry.Y, 19);
    EXPECT_EQ(Entry.X, 16 + 15 + 36 + 7);
    EXPECT_EQ(MenuItemSize(*Line, Canvas).Y, 5);
    Setup->ShortCutText = "F2";
    // A shortcut widens the entry by its own text, here "F2" with 2 * 6 = 12 pixels.
    EXPECT_EQ(MenuItemSize(*Setup, Canvas).X, 16 + 15 + 36 + 12 + 7);
}

} // namespace
