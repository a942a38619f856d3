/*
 * Runs PaintNoticeBar against a canvas that records its calls and checks what was drawn, in which
 * order and with which pen, brush and font. The fixture places and colours the bar's controls, and
 * the painter takes its rectangles, colours and text from them. A test that wants another look has
 * to change the controls before it paints, since the record is made during that call.
 */
#include "resources/pictures.h"
#include "support/fake_platform.h"
#include "support/recording_canvas.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/notice_bar_painter.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

namespace {

// Platform, Form and Bar must keep this order: members are built from the top down, Form takes
// Platform, and Bar takes both.
struct NoticeBarPainter : testing::Test {
    TFakePlatform Platform;
    TForm1 Form{Platform};
    TFormMes Bar{Platform, Form};
    TRecordingCanvas Canvas;

    // The bar as it is laid out for a width, with the look it is designed with.
    void Arrange(int Width) {
        Bar.SetBoundsRect(Bounds(0, 0, Width, NoticeBarHeight));
        Bar.Label1.SetBoundsRect(Bounds(0, 0, 3, NoticeBarHeight));
        Bar.Label4.SetBoundsRect(Bounds(Width - 3, 0, 3, NoticeBarHeight));
        // Frame and text share one rectangle between the 3 pixel strips at the ends: for a width
        // of 819 it starts at 3, is 813 wide and ends at 816, where Label4 begins.
        Bar.Shape1.SetBoundsRect(Bounds(3, 0, Width - 6, NoticeBarHeight));
        Bar.RxLabelInfo.SetBoundsRect(Bounds(3, 0, Width - 6, NoticeBarHeight));
        Bar.Image1.SetBoundsRect(Bounds(7, 4, 32, 32));
        Bar.Shape2.SetBoundsRect(Bounds(25, 1, 1, 25));
    }

    NoticeBarPainter() {
        Arrange(819);
        Bar.RxLabelInfo.ParentFont = false;
        Bar.RxLabelInfo.Font.Name = "System";
        Bar.RxLabelInfo.Font.Height = -12;
        Bar.RxLabelInfo.Font.Bold = true;
        Bar.RxLabelInfo.Font.Color = clYellow;
        Bar.Shape1.SetPenColor(clRed);
        Bar.Shape2.SetPenColor(clRed);
        Bar.RxLabelInfo.SetCaption("左声道");
    }
};

TEST_F(NoticeBarPainter, PaintsKeyColourFrameBadgeShadowedTextAndSeparatorInThatOrder) {
    PaintNoticeBar(Bar, Canvas);
    const auto& Calls = Canvas.Calls;
    // A wrong count has to stop the test here, because the checks below index up to Calls[5].
    ASSERT_EQ(Calls.size(), 6u) << Canvas.Dump();

    EXPECT_EQ(Calls[0].Op, TCanvasOp::FillRect);
    EXPECT_EQ(Calls[0].Rect, Bounds(0, 0, 819, 23));
    EXPECT_EQ(Calls[0].Brush.Color, NoticeBarKeyColor);

    EXPECT_EQ(Calls[1].Op, TCanvasOp::RoundRect);
    EXPECT_EQ(Calls[1].Rect, Bounds(3, 0, 813, 23));
    EXPECT_EQ(Calls[1].EllipseWidth, 5);
    EXPECT_EQ(Calls[1].EllipseHeight, 5);
    EXPECT_EQ(Calls[1].Pen.Color, clRed);
    EXPECT_EQ(Calls[1].Pen.Style, TPenStyle::Dot);
    EXPECT_EQ(Calls[1].Brush.Style, TBrushStyle::Clear);

    EXPECT_EQ(Calls[2].Op, TCanvasOp::DrawBitmap);
    EXPECT_EQ(Calls[2].To.X, 7);
    EXPECT_EQ(Calls[2].To.Y, 4);
    // Image1 measures 32 by 32, yet the 16 pixel icon is expected at its corner: it ends at x 23,
    // short of the separator at 25.
    EXPECT_EQ(Calls[2].Bitmap.Pixels, ProgramPicture(PictureProgramIcon16).Pixels);

    // The shadow one pixel right and below, then the text over it.
    for (std::size_t I : {3u, 4u}) {
        EXPECT_EQ(Calls[I].Op, TCanvasOp::DrawText);
        EXPECT_EQ(Calls[I].Text, "左声道");
        EXPECT_EQ(Calls[I].Flags,
                  dtCenter | dtVCenter | dtSingleLine | dtNoPrefix); // clipped, so cut at both ends
        EXPECT_EQ(Calls[I].Font.Name, "System");
        EXPECT_TRUE(Calls[I].Font.Bold);
        EXPECT_TRUE(Calls[I].TransparentText);
        EXPECT_FALSE(Calls[I].SmoothText) << "a smoothed edge would blend with the key colour";
    }
    // Only the origin moves for the shadow; the size stays that of the label.
    EXPECT_EQ(Calls[3].Rect, Bounds(4, 1, 813, 23));
    EXPECT_EQ(Calls[3].Font.Color, clBlack);
    EXPECT_EQ(Calls[4].Rect, Bounds(3, 0, 813, 23));
    EXPECT_EQ(Calls[4].Font.Color, clYellow);

    EXPECT_EQ(Calls[5].Op, TCanvasOp::RoundRect);
    EXPECT_EQ(Calls[5].Rect, Bounds(25, 1, 1, 25));
    EXPECT_EQ(Calls[5].Pen.Color, clRed);
    EXPECT_EQ(Calls[5].Pen.Style, TPenStyle::Dot);
    EXPECT_EQ(Calls[5].Brush.Style, TBrushStyle::Clear);
}

TEST_F(NoticeBarPainter, FollowsTheControlsPlacesAndColours) {
    Arrange(1280);
    Bar.Shape1.SetPenColor(clAqua);
    Bar.Shape2.SetPenColor(clFuchsia);
    Bar.RxLabelInfo.Font.Color = clWhite;
    PaintNoticeBar(Bar, Canvas);
    const auto Frames = Canvas.Of(TCanvasOp::RoundRect);
    ASSERT_EQ(Frames.size(), 2u);
    EXPECT_EQ(Frames[0].Rect, Bounds(3, 0, 1274, 23));
    EXPECT_EQ(Frames[0].Pen.Color, clAqua);
    EXPECT_EQ(Frames[1].Pen.Color, clFuchsia);
    EXPECT_EQ(Canvas.Of(TCanvasOp::FillRect)[0].Rect, Bounds(0, 0, 1280, 23));
    // The text is drawn twice, so back() picks the later draw, the one in the label's colour; the
    // one before it is the shadow.
    EXPECT_EQ(Canvas.Texts("左声道").back().Font.Color, clWhite);
    EXPECT_EQ(Canvas.Texts("左声道").back().Rect, Bounds(3, 0, 1274, 23));
}

TEST_F(NoticeBarPainter, AnEmptyNoticeShowsFrameBadgeAndSeparatorOnly) {
    Bar.RxLabelInfo.SetCaption("");
    PaintNoticeBar(Bar, Canvas);
    // With no caption the shadow is left out as well, not only the text over it.
    EXPECT_TRUE(Canvas.Of(TCanvasOp::DrawText).empty());
    EXPECT_EQ(Canvas.Of(TCanvasOp::RoundRect).size(), 2u);
    EXPECT_EQ(Canvas.Of(TCanvasOp::DrawBitmap).size(), 1u);
}

} // namespace
