/*
 * Checks the geometry and the drawing of the flat controls without a window. Controls are built on
 * the stack and painted into a TRecordingCanvas, whose recorded calls are then compared by
 * rectangle, pen, brush, font and order. The hit tests are held against the same rectangles, so
 * that what is drawn at a point is also what answers the mouse there. Recorded calls accumulate,
 * so Canvas.Clear has to stand between two paintings that are compared separately; otherwise an
 * index such as [0] would still find the earlier one. The last test goes through PaintControl,
 * which picks the painter from the control's type.
 */
#include "resources/pictures.h"
#include "support/recording_canvas.h"
#include "ui/controls/date_time_picker.h"
#include "ui/painters/check_list_painter.h"
#include "ui/painters/control_painter.h"
#include "ui/painters/flat_button_painters.h"
#include "ui/painters/hint_painter.h"
#include "ui/painters/paint_helpers.h"
#include "ui/painters/static_painters.h"
#include "ui/painters/tab_strip_painter.h"

#include <gtest/gtest.h>

namespace {

// The control's area moved to the origin, so that the expected coordinates do not depend on where
// the control lies in its parent.
TRect Local(const TControl& Control) {
    return Bounds(0, 0, Control.Width(), Control.Height());
}

// Gives every row a different text, which lets the tests recognise a row by what was drawn.
std::vector<std::string> Rows(int Count) {
    std::vector<std::string> Result;
    for (int I = 0; I < Count; ++I)
        Result.push_back("Shift+F" + std::to_string(I));
    return Result;
}

// The hotkey list: 16 rows of 16 pixels do not fit in 176.
struct CheckListPainter : testing::Test {
    TFlatCheckListBox List{nullptr, "FlatCheckListBox1", Bounds(13, 15, 259, 176)};
    CheckListPainter() {
        List.SetItems(Rows(16));
        List.Color = 0xF0E8D9;
    }
};

TEST_F(CheckListPainter, RowsAndCheckBoxesAreFoundUnderTheMouseAtEveryScrollPosition) {
    // Inside the one-pixel border 174 pixels are left: ten whole rows of 16 and part of an
    // eleventh. Whole rows alone count as visible, so the largest top index is 16 - 10 = 6.
    ASSERT_TRUE(CheckListHasScrollBar(List));
    EXPECT_EQ(CheckListVisibleRows(List), 10);
    EXPECT_EQ(CheckListMaxTopIndex(List), 6);

    const struct {
        int TopIndex, Y, Row;
    } Cases[] = {
        {0, 0, -1}, // the border
        {0, 1, 0},     {0, 16, 0},    {0, 17, 1}, {0, 174, 10},
        {0, 175, -1},  {3, 1, 3},     {3, 40, 5}, {99, 1, 6}, // kept within the rows there are
        {99, 160, 15}, {99, 170, -1},                         // below the last row
        {-5, 1, 0},
    };
    // The row is the top index, kept within 0 to 6, plus (Y - 1) / 16. Top 3 and y 40 give 3 + 2 =
    // 5. At top 0, y 174 gives 10, the cut-off eleventh row, which still answers. Top 99 counts as
    // 6, so y 170 would give 6 + 10 = 16, past the last row, and the answer is -1.
    for (const auto& Case : Cases) {
        List.TopIndex = Case.TopIndex;
        EXPECT_EQ(CheckListRowAt(List, Case.Y), Case.Row) << "top " << Case.TopIndex << " y " << Case.Y;
    }

    List.TopIndex = 2;
    // With top index 2, row 4 is the third one shown and starts at 1 + 2 * 16 = 33. The box of 13
    // pixels begins one pixel lower, at 34.
    const TRect Box = CheckListCheckBoxRect(List, 4);
    EXPECT_EQ(Box, Bounds(3, 34, 13, 13));
    EXPECT_TRUE(CheckListOnCheckBox(List, Box.Left, Box.Top));
    // Right and Bottom lie just outside a rectangle, so the last pixel that belongs to the box is
    // one less in both directions.
    EXPECT_TRUE(CheckListOnCheckBox(List, Box.Right - 1, Box.Bottom - 1));
    EXPECT_FALSE(CheckListOnCheckBox(List, Box.Right + 5, Box.Top + 5));
    const TCheckListHit OnText = CheckListHitTest(List, 100, Box.Top + 5);
    EXPECT_EQ(OnText.Part, TCheckListPart::Row);
    EXPECT_EQ(OnText.Row, 4);

    const TCheckListScrollBar Bar = CheckListScrollBarRects(List);
    // The bar is 16 wide and stays inside the border: the list is 259 wide, so it ends at 258, and
    // it runs from 1 to 175 in height.
    EXPECT_EQ(Bar.Bar, (TRect{242, 1, 258, 175}));
    EXPECT_EQ(CheckListHitTest(List, 250, 5).Part, TCheckListPart::LineUp);
    EXPECT_EQ(CheckListHitTest(List, 250, 170).Part, TCheckListPart::LineDown);
    EXPECT_EQ(CheckListHitTest(List, 250, Bar.Thumb.Top).Part, TCheckListPart::Thumb);
    // Thumb.Bottom is the first pixel below the thumb and so already pages down, whereas Thumb.Top
    // still belongs to the thumb.
    EXPECT_EQ(CheckListHitTest(List, 250, Bar.Thumb.Bottom).Part, TCheckListPart::PageDown);
    // A hit on the bar carries no row, although y 5 is at the height of the first row shown.
    EXPECT_EQ(CheckListHitTest(List, 250, 5).Row, -1);
}

TEST_F(CheckListPainter, PaintsTheRowsShownWithTheirMarksAndTheSelection) {
    // Row 1 lies above the top index 6 and row 12 below it, so one of the two marks is in view.
    // The selection is on a third row, which keeps it apart from the marks.
    List.SetChecked(1, true);
    List.SetChecked(12, true);
    List.SetItemIndex(7);
    List.TopIndex = 6;
    TRecordingCanvas Canvas;
    PaintCheckList(List, Canvas, Local(List), {});

    const auto Frame = Canvas.Of(TCanvasOp::Rectangle).front();
    EXPECT_EQ(Frame.Rect, Local(List));
    EXPECT_EQ(Frame.Pen.Color, 0xE1AD40);
    EXPECT_EQ(Frame.Brush.Color, 0xF0E8D9);

    std::vector<std::string> Shown;
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::DrawText))
        Shown.push_back(Call.Text);
    // From top index 6 the ten whole rows reach exactly to row 15, so the expected texts are the
    // tail of the items.
    std::vector<std::string> Expected(List.Items().begin() + 6, List.Items().end());
    EXPECT_EQ(Shown, Expected);

    // The counter is needed because the rectangle is compared inside the condition: with no fill
    // in this colour, that check would not run at all.
    int Selected = 0;
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::FillRect))
        if (Call.Brush.Color == 0xD9B391) {
            ++Selected;
            EXPECT_EQ(Call.Rect, CheckListRowRect(List, 7));
        }
    EXPECT_EQ(Selected, 1);
    // One tick (two strokes of two lines each) for row 12; row 1 is scrolled away.
    int TickLines = 0;
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::LineTo))
        if (Call.Pen.Color == clWindowText) ++TickLines;
    EXPECT_EQ(TickLines, 4);
}

// The focus frame: round the selected row, or with none selected round the
// first row shown, so that a list reached by Tab shows that it has the keys.
TEST_F(CheckListPainter, TheFocusFrameIsOnTheRowTheKeysWorkOn) {
    // Paints on a new canvas at each call and keeps the dotted rectangles, which leaves out the
    // solid frame of the list itself.
    const auto DottedFrames = [this](bool Focused) {
        TRecordingCanvas Canvas;
        TPaintState State;
        State.Focused = Focused;
        PaintCheckList(List, Canvas, Local(List), State);
        std::vector<TRect> Frames;
        for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::Rectangle))
            if (Call.Pen.Style == TPenStyle::Dot) Frames.push_back(Call.Rect);
        return Frames;
    };
    List.TopIndex = 3;
    EXPECT_EQ(CheckListFocusRow(List), 3);
    EXPECT_EQ(DottedFrames(true), std::vector<TRect>{CheckListRowRect(List, 3)});
    EXPECT_TRUE(DottedFrames(false).empty());
    // A selection takes over from the top index, which is still 3 here.
    List.SetItemIndex(5);
    EXPECT_EQ(DottedFrames(true), std::vector<TRect>{CheckListRowRect(List, 5)});
    // With the items gone, neither the top index 3 nor the former selection 5 names a row, so the
    // answer has to be -1 and no frame is drawn.
    List.SetItems({});
    EXPECT_EQ(CheckListFocusRow(List), -1);
    EXPECT_TRUE(DottedFrames(true).empty());
}

TEST_F(CheckListPainter, GreysTheRowsThatCannotWork) {
    List.SetUnavailable(2, true);
    TRecordingCanvas Canvas;
    PaintCheckList(List, Canvas, Local(List), {});
    // The other rows must keep the list's font colour, so the grey may not carry over to the rows
    // drawn after the unavailable one.
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::DrawText))
        EXPECT_EQ(Call.Font.Color, Call.Text == List.Items()[2] ? clGrayText : List.Font.Color) << Call.Text;
}

TEST_F(CheckListPainter, ShortListHasNoScrollBar) {
    // Five rows take 80 of the 174 pixels. Without a bar, x 250 belongs to a row, where the long
    // list has its scroll button.
    List.SetItems(Rows(5));
    EXPECT_FALSE(CheckListHasScrollBar(List));
    EXPECT_EQ(CheckListMaxTopIndex(List), 0);
    EXPECT_EQ(CheckListScrollBarRects(List).Bar, TRect{});
    EXPECT_EQ(CheckListHitTest(List, 250, 5).Part, TCheckListPart::Row);
}

TEST(TabStripPainter, TabsAreFoundUnderTheMouseAndPaintedByState) {
    TPageControl Pages(nullptr, "PageControl1", Bounds(0, 0, 331, 243));
    TTabSheet A(&Pages, "A", Bounds(4, 26, 323, 213)), B(&Pages, "B", Bounds(4, 26, 323, 213)),
        C(&Pages, "C", Bounds(4, 26, 323, 213));
    A.SetCaption("音量设置");
    B.SetCaption("快捷键");
    C.SetCaption("说明");
    Pages.Pages = {&A, &B, &C};
    Pages.SetActivePageIndex(1);

    const std::vector<TRect> Tabs = TabRects(Pages);
    ASSERT_EQ(Tabs.size(), 3u);
    // A tab is as wide as its caption, at 12 pixels a character, plus 16: four characters give 64
    // and two give 40.
    EXPECT_EQ(Tabs[0].Width(), 48 + 16);
    EXPECT_EQ(Tabs[2].Width(), 24 + 16);
    for (int I = 0; I < 3; ++I) {
        const TRect& Tab = Tabs[static_cast<std::size_t>(I)];
        // The centre, the first pixel and the last pixel inside must name the same tab, so drawing
        // and hit test agree up to the edges.
        EXPECT_EQ(TabIndexAt(Pages, (Tab.Left + Tab.Right) / 2, (Tab.Top + Tab.Bottom) / 2), I);
        EXPECT_EQ(TabIndexAt(Pages, Tab.Left, Tab.Top), I);
        EXPECT_EQ(TabIndexAt(Pages, Tab.Right - 1, Tab.Bottom - 1), I);
    }
    EXPECT_EQ(TabIndexAt(Pages, Tabs[0].Right + 1, 10), -1); // the gap between two tabs
    EXPECT_EQ(TabIndexAt(Pages, 10, 100), -1);
    EXPECT_LE(Tabs.back().Bottom, TabStripHeight);

    TPaintState State;
    // Tab 1 is active and tab 2 is under the mouse, so the three tabs show three states. Tab 0
    // gets no rectangle, which is why two are expected.
    State.HotIndex = 2;
    TRecordingCanvas Canvas;
    PaintTabStrip(Pages, Canvas, Local(Pages), State);
    const auto Buttons = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Buttons.size(), 2u) << Canvas.Dump();
    EXPECT_EQ(Buttons[0].Rect, Tabs[1]);
    EXPECT_EQ(Buttons[0].Brush.Color, FlatSelectedColor);
    EXPECT_EQ(Buttons[1].Rect, Tabs[2]);
    EXPECT_EQ(Buttons[1].Brush.Color, FlatHotFace);
    EXPECT_EQ(Canvas.Texts("说明")[0].Font.Color, clNavy);

    // State still names tab 2 as hot, but with HotTrack off the active tab alone keeps its
    // rectangle.
    Pages.HotTrack = false;
    Canvas.Clear();
    PaintTabStrip(Pages, Canvas, Local(Pages), State);
    EXPECT_EQ(Canvas.Of(TCanvasOp::Rectangle).size(), 1u);
}

TEST(LabelPainter, AHeadingInterruptsItsFrameAndOtherLabelsAreTransparent) {
    // The order of creation matters here. Before and Heading both lie across the frame's top edge
    // at y 5, but Before was made first. Inside starts at y 40, clear of that edge. Wrapped
    // crosses it and was made later, yet a wrapping text does not count as a heading.
    TTabSheet Page(nullptr, "TabSheet1", Bounds(4, 26, 323, 213));
    TLabel Before(&Page, "Before", Bounds(10, 0, 40, 12), "前面");
    TBevel Frame(&Page, "Bevel7", Bounds(2, 5, 106, 207));
    TLabel Heading(&Page, "Label8", Bounds(10, 0, 48, 12), "当前音量");
    TLabel Inside(&Page, "Inside", Bounds(10, 40, 48, 12), "左声道");
    TLabel Wrapped(&Page, "Wrapped", Bounds(8, 0, 100, 40), "说明文字");
    Wrapped.WordWrap = true;

    EXPECT_TRUE(IsFrameHeading(Heading));
    EXPECT_FALSE(IsFrameHeading(Before)) << "made before the frame: under it";
    EXPECT_FALSE(IsFrameHeading(Inside));
    EXPECT_FALSE(IsFrameHeading(Wrapped));

    TRecordingCanvas Canvas;
    PaintLabel(Heading, Canvas, Local(Heading), {});
    // The fill covers the piece of frame line behind the heading. It has to come before the text,
    // or it would cover the words too, hence the check that the last call draws text.
    ASSERT_EQ(Canvas.Of(TCanvasOp::FillRect).size(), 1u);
    EXPECT_EQ(Canvas.Of(TCanvasOp::FillRect)[0].Brush.Color, clBtnFace);
    EXPECT_EQ(Canvas.Calls.back().Op, TCanvasOp::DrawText);
    Canvas.Clear();
    PaintLabel(Inside, Canvas, Local(Inside), {});
    EXPECT_TRUE(Canvas.Of(TCanvasOp::FillRect).empty());
}

TEST(LabelPainter, TextIsPlacedAsTheLabelAsks) {
    const struct {
        const char* Caption;
        TTextAlignment Alignment;
        bool CenterVertically, WordWrap, AutoSize;
        uint32_t Flags;
        int Top; // of the text's rectangle
    } Cases[] = {
        {"左声道", TTextAlignment::Left, false, false, true, dtNoPrefix | dtNoClip, 0},
        {"弹出窗口范例11:00:00", TTextAlignment::Center, true, false, false,
         dtNoPrefix | dtCenter | dtSingleLine | dtVCenter, 0},
        {"如：晚上八点\n十九分", TTextAlignment::Left, true, false, false, dtNoPrefix, (40 - 24) / 2},
        {"一段说明", TTextAlignment::Right, false, true, false, dtNoPrefix | dtRight | dtWordBreak, 0},
    };
    // The flags are compared whole, so an extra one fails as well. DrawText centres vertically
    // just for a single line, so the caption with a line break is centred through its rectangle
    // instead: two lines of 12 make 24, and (40 - 24) / 2 puts the top at 8.
    for (const auto& Case : Cases) {
        TLabel Label(nullptr, "Label", Bounds(0, 0, 100, 40), Case.Caption);
        Label.Alignment = Case.Alignment;
        Label.CenterVertically = Case.CenterVertically;
        Label.WordWrap = Case.WordWrap;
        Label.AutoSize = Case.AutoSize;
        TRecordingCanvas Canvas;
        PaintLabel(Label, Canvas, Local(Label), {});
        const auto Texts = Canvas.Of(TCanvasOp::DrawText);
        ASSERT_EQ(Texts.size(), 1u) << Case.Caption;
        EXPECT_EQ(Texts[0].Flags, Case.Flags) << Case.Caption;
        EXPECT_EQ(Texts[0].Rect.Top, Case.Top) << Case.Caption;
        EXPECT_EQ(Texts[0].Font.Color, clWindowText);
    }

    TLabel Off(nullptr, "Off", Bounds(0, 0, 50, 12), "关闭");
    Off.SetEnabled(false);
    TRecordingCanvas Canvas;
    PaintLabel(Off, Canvas, Local(Off), {});
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText)[0].Font.Color, clGrayText);
}

TEST(LabelPainter, ShadowedLabelDrawsItsShadowFirstOnePixelOff) {
    TPanel Panel(nullptr, "Panel1", Bounds(17, 144, 289, 57));
    TRxLabel Label(&Panel, "RxLabelInfo", Bounds(0, 0, 289, 57), "弹出窗口范例11:00:00");
    Label.ParentFont = false;
    Label.Font.Color = clLime;
    Label.Font.Bold = true;
    TRecordingCanvas Canvas;
    // The rectangle passed in is the place on the canvas, not the label's own 0, 0. The shadow's
    // 18, 145 is that place moved one pixel right and down, and the caption is drawn later so that
    // it lies on top.
    EXPECT_TRUE(PaintControlAt(Label, Canvas, Bounds(17, 144, 289, 57), {}));
    const auto Texts = Canvas.Of(TCanvasOp::DrawText);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].Rect, Bounds(18, 145, 289, 57));
    EXPECT_EQ(Texts[0].Font.Color, clBlack);
    EXPECT_EQ(Texts[1].Rect, Bounds(17, 144, 289, 57));
    EXPECT_EQ(Texts[1].Font.Color, clLime);
    EXPECT_TRUE(Texts[1].Font.Bold);
}

TEST(ShapePainter, DottedRoundedFrameWithAQuarterCorner) {
    TShape Shape(nullptr, "Shape1", Bounds(8, 16, 271, 25));
    Shape.Pen = {clLime, 1, TPenStyle::Dot};
    Shape.Brush.Style = TBrushStyle::Clear;
    TRecordingCanvas Canvas;
    PaintShape(Shape, Canvas, Local(Shape), {});
    const auto Frames = Canvas.Of(TCanvasOp::RoundRect);
    ASSERT_EQ(Frames.size(), 1u);
    // The shorter side decides: the width of 271 would give 67.
    EXPECT_EQ(Frames[0].EllipseWidth, 6); // 25 div 4
    EXPECT_EQ(Frames[0].Pen.Style, TPenStyle::Dot);
    EXPECT_EQ(Frames[0].Pen.Color, clLime);
    EXPECT_EQ(Frames[0].Brush.Style, TBrushStyle::Clear);
}

TEST(FlatButtonPainter, CaptionAndPictureAreCentredAsAPair) {
    TFlatSpeedButton Plain(nullptr, "FlatSpeedButton1", Bounds(276, 122, 40, 20), "全选");
    TRecordingCanvas Canvas;
    PaintFlatSpeedButton(Plain, Canvas, Local(Plain), {});
    const auto Face = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Face.size(), 1u);
    EXPECT_EQ(Face[0].Pen.Color, FlatButtonBorder);
    EXPECT_EQ(Face[0].Brush.Color, FlatButtonFace);
    ASSERT_EQ(Canvas.Of(TCanvasOp::DrawText).size(), 1u);
    // Without a picture the caption gets the whole button and is centred by its flag. With a
    // picture, as below, its rectangle is placed by calculation and is just as wide as the text.
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText)[0].Rect, Local(Plain));
    EXPECT_TRUE(Canvas.Of(TCanvasOp::DrawText)[0].Flags & dtCenter);

    TFlatSpeedButton Colour(nullptr, "SpeedButton10", Bounds(120, 97, 81, 23), "文字颜色");
    Colour.Glyph = GlyphTextColor;
    Canvas.Clear();
    PaintFlatSpeedButton(Colour, Canvas, Local(Colour), {});
    const auto Glyph = Canvas.Of(TCanvasOp::DrawBitmap);
    const auto Text = Canvas.Of(TCanvasOp::DrawText);
    ASSERT_EQ(Glyph.size(), 1u);
    ASSERT_EQ(Text.size(), 1u);
    EXPECT_EQ(Glyph[0].Bitmap.Pixels, ProgramPicture(GlyphTextColor).Pixels);
    EXPECT_EQ(Glyph[0].To.Y, 3);
    EXPECT_EQ(Text[0].Rect.Left, Glyph[0].To.X + 16 + 4);
    EXPECT_EQ(Text[0].Rect.Width(), 48);
    // Picture, gap and text take 16 + 4 + 48 = 68 of the 81 pixels. The remaining 13 cannot be
    // halved, so the two margins may differ by one.
    EXPECT_LE(std::abs(Glyph[0].To.X - (81 - Text[0].Rect.Right)), 1);

    // Pressed under the mouse: the selected face, the content one pixel down.
    TPaintState Down;
    Down.Hot = Down.Pressed = true;
    Canvas.Clear();
    PaintFlatSpeedButton(Colour, Canvas, Local(Colour), Down);
    EXPECT_EQ(Canvas.Of(TCanvasOp::Rectangle)[0].Brush.Color, FlatSelectedColor);
    // The content moves one pixel to the right as well as down; the picture's y goes from 3 to 4.
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap)[0].To.X, Glyph[0].To.X + 1);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap)[0].To.Y, 4);

    // Disabled: grey caption, the picture in greys.
    Colour.SetEnabled(false);
    Canvas.Clear();
    // The state passed in is still hot and pressed, yet the plain face is expected: being disabled
    // outranks the mouse.
    PaintFlatSpeedButton(Colour, Canvas, Local(Colour), Down);
    EXPECT_EQ(Canvas.Of(TCanvasOp::Rectangle)[0].Brush.Color, FlatButtonFace);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText)[0].Font.Color, clGrayText);
    const TBitmap Grey = Canvas.Of(TCanvasOp::DrawBitmap)[0].Bitmap;
    // A pixel is grey when its three colour bytes are equal. The top byte is left out of the
    // comparison.
    for (uint32_t Pixel : Grey.Pixels) {
        EXPECT_EQ((Pixel >> 16) & 0xFF, Pixel & 0xFF);
        EXPECT_EQ((Pixel >> 8) & 0xFF, Pixel & 0xFF);
    }
}

TEST(FlatButtonPainter, CheckBoxAndRadioButtonShowTheirState) {
    TFlatCheckBox Box(nullptr, "FlatCheckBoxPop", Bounds(12, 16, 114, 14), "整点弹出现在时间");
    TRecordingCanvas Canvas;
    PaintFlatCheckBox(Box, Canvas, Local(Box), {});
    const auto Frame = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Frame.size(), 1u);
    EXPECT_EQ(Frame[0].Rect, Bounds(0, 0, 13, 13));
    EXPECT_EQ(Frame[0].Pen.Color, 0xD69F30);
    EXPECT_TRUE(Canvas.Of(TCanvasOp::LineTo).empty());
    // The box of 13 and a gap of 4 put the caption at 17.
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText)[0].Rect.Left, 17);

    Box.SetChecked(true);
    Canvas.Clear();
    PaintFlatCheckBox(Box, Canvas, Local(Box), {});
    // The tick is made of four lines, as in the check list; the unchecked box above has none.
    EXPECT_EQ(Canvas.Of(TCanvasOp::LineTo).size(), 4u);

    Box.SetEnabled(false);
    Canvas.Clear();
    PaintFlatCheckBox(Box, Canvas, Local(Box), {});
    EXPECT_EQ(Canvas.Of(TCanvasOp::Rectangle)[0].Pen.Color, clBtnShadow);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText)[0].Font.Color, clGrayText);

    TFlatRadioButton Radio(nullptr, "FlatRadioButtonWave", Bounds(123, 59, 93, 17), "控制Wave Vol", 0);
    Canvas.Clear();
    PaintFlatRadioButton(Radio, Canvas, Local(Radio), {});
    EXPECT_EQ(Canvas.Of(TCanvasOp::Ellipse).size(), 1u);
    Radio.SetChecked(true);
    Canvas.Clear();
    PaintFlatRadioButton(Radio, Canvas, Local(Radio), {});
    const auto Circles = Canvas.Of(TCanvasOp::Ellipse);
    ASSERT_EQ(Circles.size(), 2u);
    // The circle of 13 is centred in the height of 17: (17 - 13) / 2 = 2. The dot of 5 is centred
    // in the circle: (13 - 5) / 2 = 4 from the left, and 2 + 4 = 6 from the top.
    EXPECT_EQ(Circles[0].Rect, Bounds(0, 2, 13, 13));
    EXPECT_EQ(Circles[1].Rect, Bounds(4, 6, 5, 5));
}

TEST(HintPainter, LongHintsWrapWithinTwoHundredPixels) {
    TRecordingCanvas Canvas;
    const std::string Long = "打*的功能须装vobsub(divX字幕插件)才可使用。";
    // The measured size becomes the rectangle to paint in, so measuring and painting have to wrap
    // alike. If painting made more lines, the last would end below Size.Y.
    const TPoint Size = MeasureHint(Canvas, Long);
    EXPECT_LE(Size.X, HintMaxWidth);
    PaintHint(Canvas, Bounds(0, 0, Size.X, Size.Y), Long);

    const auto Texts = Canvas.Of(TCanvasOp::DrawText);
    ASSERT_GE(Texts.size(), 2u);
    std::string Joined;
    for (const TCanvasCall& Text : Texts) {
        Joined += Text.Text;
        EXPECT_LE(FixedTextExtent(Text.Font, Text.Text).X, Text.Rect.Width()) << Text.Text;
        EXPECT_LE(Text.Rect.Bottom, Size.Y);
        EXPECT_EQ(Text.Font.Name, "宋体");
        EXPECT_EQ(Text.Font.Height, -12);
        EXPECT_TRUE(Text.Flags & dtNoPrefix);
    }
    // This text has no blanks, so the joined lines must give it back unchanged. Where a line
    // breaks at a blank, that blank is dropped.
    EXPECT_EQ(Joined, Long);

    const auto Frame = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Frame.size(), 1u);
    EXPECT_EQ(Frame[0].Pen.Color, clBlack);
    EXPECT_EQ(Frame[0].Brush.Color, clWhite);
    EXPECT_EQ(Canvas.Of(TCanvasOp::FillRect)[0].Brush.Color, 0xE1AD40);
    EXPECT_EQ(Canvas.Of(TCanvasOp::Polygon)[0].Brush.Color, clBlack);

    // A short hint shrinks in both directions, so the size follows the text and is not fixed at
    // the maximum.
    const TPoint Short = MeasureHint(Canvas, "关闭窗口");
    EXPECT_LT(Short.X, Size.X);
    EXPECT_LT(Short.Y, Size.Y);
}

TEST(TextWrapping, BreaksAtBlanksOrBetweenChineseCharactersAndKeepsLineBreaks) {
    TRecordingCanvas Canvas;
    Canvas.Font.Height = -12;
    const struct {
        const char* Text;
        int Width;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"hello world foo", 60, {"hello", "world foo"}},
        {"一二三四五六", 30, {"一二", "三四", "五六"}},
        {"a\n\nb", 60, {"a", "", "b"}},
        {"abcdefghijkl", 30, {"abcde", "fghij", "kl"}},
        {"", 30, {""}},
    };
    // At this height a Chinese character is 12 wide and a Latin letter 6. "hello world" would need
    // 66 of the 60 pixels, so the break comes after "hello", while "world foo" fits with 54. A
    // width of 30 holds two Chinese characters, or five letters of a word that has no blank to
    // break at. Empty text still gives one empty line.
    for (const auto& Case : Cases)
        EXPECT_EQ(WrapText(Canvas, Case.Text, Case.Width), Case.Lines) << Case.Text;
}

TEST(ControlPainter, PicksThePainterByTypeAndLeavesNativeControlsAlone) {
    TTabSheet Page(nullptr, "Page", Bounds(0, 0, 300, 200));
    TFlatEdit Edit(&Page, "FlatEdit1", Bounds(31, 141, 257, 19));
    TFlatComboBox Combo(&Page, "FlatComboBoxServer", Bounds(88, 185, 161, 20), TComboStyle::DropDownList);
    TDateTimePicker Picker(&Page, "DateTimePicker1", Bounds(121, 23, 77, 20));
    TRecordingCanvas Canvas;
    // The element type is spelled out because the three pointers have different types, from which
    // the loop could not deduce one. The result false goes with an untouched canvas.
    for (TControl* Native : std::initializer_list<TControl*>{&Edit, &Combo, &Picker})
        EXPECT_FALSE(PaintControl(*Native, Canvas, {})) << Native->Name();
    EXPECT_TRUE(Canvas.Calls.empty());

    TLabel Label(&Page, "Label2", Bounds(134, 118, 36, 12), "左声道");
    TRxLabel Shadowed(&Page, "RxLabelInfo", Bounds(0, 0, 289, 57), "范例");
    TImage Image(&Page, "Image1", Bounds(3, 165, 32, 32));
    Image.Picture = PictureProgramIcon32;
    EXPECT_TRUE(PaintControl(Label, Canvas, {}));
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText).size(), 1u);
    Canvas.Clear();
    EXPECT_TRUE(PaintControl(Shadowed, Canvas, {}));
    // Two texts, shadow and caption, show that the derived label reached its own painter; the
    // plain label's painter draws one.
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawText).size(), 2u);
    Canvas.Clear();
    EXPECT_TRUE(PaintControl(Image, Canvas, {}));
    ASSERT_EQ(Canvas.Of(TCanvasOp::DrawBitmap).size(), 1u);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap)[0].Bitmap.Width, 32);
}

} // namespace
