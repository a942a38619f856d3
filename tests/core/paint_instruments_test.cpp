/*
 * Checks the painters of the instrument-like controls: level bar, seven-segment displays, switch,
 * slider and analog clock. A control gets its value or time first, is then painted on a
 * TRecordingCanvas, and the recorded fills, rectangles, lines and polygons are compared with the
 * layout functions that also serve the mouse. Lit and unlit parts are both painted and differ in
 * colour alone, so several tests count fills by colour instead of looking for missing ones. The
 * switch and slider tests also turn a place back into a value, which must undo the drawing
 * geometry.
 */
#include "support/recording_canvas.h"
#include "ui/controls/flat_controls.h"
#include "ui/painters/analog_clock_painter.h"
#include "ui/painters/level_bar_painter.h"
#include "ui/painters/seven_segment_painter.h"
#include "ui/painters/slider_painter.h"
#include "ui/painters/switch_painter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Counts the recorded fills by brush colour. Colours that were not used have no entry, so whole
// maps can be compared.
std::map<TColor, int> FillCounts(const TRecordingCanvas& Canvas) {
    std::map<TColor, int> Counts;
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::FillRect))
        ++Counts[Call.Brush.Color];
    return Counts;
}

// Gives the control's area with its origin at (0, 0), so the results do not depend on where the
// control stands on its parent.
TRect Local(const TControl& Control) {
    return Bounds(0, 0, Control.Width(), Control.Height());
}

// The bar is 177 high; the margins leave 173, which 58 segments of 2 and 57 gaps of 1 fill
// exactly. The third band takes what the first two leave, 58 - 34 - 14 = 10.
TEST(LevelBarPainter, LightsSegmentsFromTheBottomInThreeBands) {
    TVrLevelBar Bar(nullptr, "VrLevelBar1", Bounds(69, 22, 20, 177));
    const TLevelBarLayout Layout = LevelBarLayout(Bar);
    EXPECT_EQ(Layout.Count, 58); // 2-pixel segments, 1 pixel apart, 2-pixel margins
    EXPECT_EQ(Layout.Band1Count, 34);
    EXPECT_EQ(Layout.Band2Count, 14);
    // Segments are numbered upwards in steps of 3 pixels: segment 57 starts at 173 - 57 * 3 = 2.
    EXPECT_EQ(LevelBarSegmentRect(Bar, 0), (TRect{2, 173, 18, 175}));
    EXPECT_EQ(LevelBarSegmentRect(Bar, 57), (TRect{2, 2, 18, 4}));

    // Position is a percentage of the 58 segments and is not cut down to a whole number: 1 gives
    // 0.58 and lights one segment, 70 gives 40.6 and lights 41, which are 34 lime and 7 yellow.
    // The 7 left in the middle band stay olive.
    const struct {
        int Position;
        std::map<TColor, int> Fills; // besides the black background
    } Cases[] = {
        {0, {{clGreen, 34}, {clOlive, 14}, {clMaroon, 10}}},
        {1, {{clLime, 1}, {clGreen, 33}, {clOlive, 14}, {clMaroon, 10}}},
        {50, {{clLime, 29}, {clGreen, 5}, {clOlive, 14}, {clMaroon, 10}}},
        {70, {{clLime, 34}, {clYellow, 7}, {clOlive, 7}, {clMaroon, 10}}},
        {100, {{clLime, 34}, {clYellow, 14}, {clRed, 10}}},
    };
    for (const auto& Case : Cases) {
        Bar.SetPosition(Case.Position);
        TRecordingCanvas Canvas;
        PaintLevelBar(Bar, Canvas, Local(Bar), {});
        auto Fills = FillCounts(Canvas);
        EXPECT_EQ(Fills[clBlack], 1);
        // The background entry has to go before the comparison, because the expected maps list
        // segments alone.
        Fills.erase(clBlack);
        EXPECT_EQ(Fills, Case.Fills) << "position " << Case.Position;
    }

    // Segment 0 is the bottom one: at a low level only it is lit.
    Bar.SetPosition(1);
    TRecordingCanvas Canvas;
    PaintLevelBar(Bar, Canvas, Local(Bar), {});
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::FillRect)) {
        if (Call.Brush.Color == clLime) {
            EXPECT_EQ(Call.Rect.Bottom, 175);
        }
    }
}

// With strokes 2 pixels thick, the horizontal segments run between the vertical ones, from x 2 to
// 9 in a cell 11 wide, so they do not overlap at the corners.
TEST(SevenSegmentPainter, LightsTheSegmentsOfEachDigit) {
    const TRect Cell = Bounds(0, 0, 11, 20);
    const std::array<TRect, 7> Segments = SevenSegmentRects(Cell);
    EXPECT_EQ(Segments[0], (TRect{2, 0, 9, 2}));   // a, along the top
    EXPECT_EQ(Segments[1], (TRect{9, 2, 11, 9}));  // b, upper right
    EXPECT_EQ(Segments[6], (TRect{2, 9, 9, 11}));  // g, the middle
    EXPECT_EQ(Segments[3], (TRect{2, 18, 9, 20})); // d, along the bottom

    // Digit -1 stands for a blank place: its seven segments are still painted, all in the unlit
    // colour.
    const struct {
        int Digit;
        std::vector<int> Lit; // segment numbers, a = 0
    } Cases[] = {
        {1, {1, 2}}, {7, {0, 1, 2}}, {4, {1, 2, 5, 6}}, {0, {0, 1, 2, 3, 4, 5}}, {8, {0, 1, 2, 3, 4, 5, 6}},
        {-1, {}}};
    for (const auto& Case : Cases) {
        TRecordingCanvas Canvas;
        PaintSevenSegmentDigit(Canvas, Cell, Case.Digit, clLime, clGreen);
        const auto Fills = Canvas.Of(TCanvasOp::FillRect);
        // The painter must fill the segments in the order of SevenSegmentRects, since the fill's
        // index is taken as the segment number below.
        ASSERT_EQ(Fills.size(), 7u);
        std::vector<int> Lit;
        for (int I = 0; I < 7; ++I) {
            EXPECT_EQ(Fills[static_cast<std::size_t>(I)].Rect, Segments[static_cast<std::size_t>(I)]);
            if (Fills[static_cast<std::size_t>(I)].Brush.Color == clLime) Lit.push_back(I);
        }
        EXPECT_EQ(Lit, Case.Lit) << "digit " << Case.Digit;
    }
}

// Four places hold 60 as blank, blank, 6, 0. LeadingZero changes the blanks to 0 and leaves the
// value alone.
TEST(SevenSegmentPainter, NumberDisplayRightAlignsItsValue) {
    TVrNum Num(nullptr, "VrNum1", Bounds(23, 2, 96, 41));
    Num.SetValue(60);
    EXPECT_EQ(NumDigits(Num), (std::vector<int>{-1, -1, 6, 0}));
    Num.LeadingZero = true;
    EXPECT_EQ(NumDigits(Num), (std::vector<int>{0, 0, 6, 0}));

    // The cells fit the control with the spacing between them.
    const std::vector<TRect> Cells = NumDigitCells(Num);
    ASSERT_EQ(Cells.size(), 4u);
    EXPECT_EQ(Cells[1].Left - Cells[0].Right, 3);
    EXPECT_GE(Cells[0].Left, 0);
    EXPECT_LE(Cells[3].Right, 96);

    TVrNum Seconds(nullptr, "VrNum2", Bounds(79, 30, 17, 13));
    Seconds.Digits = 2;
    Seconds.DigitWidth = 7;
    Seconds.DigitHeight = 13;
    // Two digits of 7 and the spacing of 3 fill the width of 17 exactly, so the second cell starts
    // at 10.
    EXPECT_EQ(NumDigitCells(Seconds), (std::vector<TRect>{Bounds(0, 0, 7, 13), Bounds(10, 0, 7, 13)}));
}

// The four digits have 4 * 7 = 28 segments. 0, 9, 0 and 5 light 6 + 6 + 6 + 5 = 23, leaving 5
// unlit, and the colon adds two lit fills.
TEST(SevenSegmentPainter, DigitalClockShowsHoursAndMinutesWithAColon) {
    TVrClockSys Clock(nullptr, "VrClockSys", Bounds(6, 23, 66, 20));
    TSystemTime Time;
    Time.Hour = 9;
    Time.Minute = 5;
    Time.Second = 59;
    Clock.Start(Time);
    TRecordingCanvas Canvas;
    PaintClockSys(Clock, Canvas, Local(Clock), {});
    auto Fills = FillCounts(Canvas);
    // "09:05": 6 + 6 + 6 + 5 lit segments and the colon's two dots.
    EXPECT_EQ(Fills[clLime], 25);
    EXPECT_EQ(Fills[clGreen], 5);

    const TClockLayout Layout = ClockSysLayout(Clock);
    EXPECT_EQ(Layout.Digits[0].Width(), 11);
    EXPECT_EQ(Layout.Digits[0].Height(), 20);
    EXPECT_EQ(Layout.Digits[1].Left - Layout.Digits[0].Right, 4);
    // The colon must lie clear of the digits on both sides, and the last digit must end within the
    // control's width of 66.
    EXPECT_GT(Layout.Colon.Left, Layout.Digits[1].Right);
    EXPECT_LT(Layout.Colon.Right, Layout.Digits[2].Left);
    EXPECT_LE(Layout.Digits[3].Right, 66);
}

TEST(SwitchPainter, KnobStandsAtEachStopAndAClickFindsTheNearestStop) {
    TVrSwitch Switch(nullptr, "VrSwitch1", Bounds(174, 104, 38, 38));
    const TRect Left = SwitchKnobRect(Switch, 0), Middle = SwitchKnobRect(Switch, 1),
                Right = SwitchKnobRect(Switch, 2);
    EXPECT_LT(Left.Right, Middle.Right);
    EXPECT_LT(Middle.Right, Right.Right);
    // A sum equal to the width means that the margin left of the first stop equals the one right
    // of the last.
    EXPECT_EQ(Left.Left + Right.Right, 38) << "the stops are symmetric";
    EXPECT_EQ(Middle.Left + Middle.Right, 38) << "the middle stop is centred";

    for (int Offset = 0; Offset < 3; ++Offset) {
        Switch.SetOffset(Offset);
        TRecordingCanvas Canvas;
        PaintSwitch(Switch, Canvas, Local(Switch), {});
        const auto Knobs = Canvas.Of(TCanvasOp::Rectangle);
        ASSERT_EQ(Knobs.size(), 1u) << Canvas.Dump();
        EXPECT_EQ(Knobs[0].Rect, SwitchKnobRect(Switch, Offset));
        EXPECT_EQ(Knobs[0].Pen.Color, FlatBorderColor);

        const TRect Knob = SwitchKnobRect(Switch, Offset);
        // The centre of a drawn knob must lead back to its own stop, so a click on the knob does
        // not move it.
        EXPECT_EQ(SwitchOffsetAt(Switch, (Knob.Left + Knob.Right) / 2), Offset);
    }
    // Places beyond either edge count as the nearest end stop instead of failing.
    EXPECT_EQ(SwitchOffsetAt(Switch, -20), 0);
    EXPECT_EQ(SwitchOffsetAt(Switch, 0), 0);
    EXPECT_EQ(SwitchOffsetAt(Switch, 37), 2);
    EXPECT_EQ(SwitchOffsetAt(Switch, 90), 2);
}

TEST(SliderPainter, PositionAndThumbPlaceMapBothWays) {
    TVrTrackBar Bar(nullptr, "VrTrackBar1", Bounds(11, 15, 45, 193));
    // The way back can succeed for all 101 positions only if no two of them share a thumb centre.
    for (int Position = 0; Position <= 100; ++Position)
        EXPECT_EQ(TrackBarPositionAt(Bar, TrackBarThumbCentre(Bar, Position)), Position);
    // The maximum is at the top; the thumb stays inside the control.
    EXPECT_EQ(TrackBarThumbRect(Bar, 100).Top, 2);
    EXPECT_EQ(TrackBarThumbRect(Bar, 0).Bottom, 191);
    EXPECT_EQ(TrackBarPositionAt(Bar, -40), 100);
    EXPECT_EQ(TrackBarPositionAt(Bar, 400), 0);

    Bar.SetPosition(35);
    TRecordingCanvas Canvas;
    PaintTrackBar(Bar, Canvas, Local(Bar), {});
    const auto Thumbs = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Thumbs.size(), 1u);
    EXPECT_EQ(Thumbs[0].Rect, TrackBarThumbRect(Bar, 35));

    // Ticks every 10 on both sides: short horizontal lines at the thumb
    // centres of 0, 10 ... 100.
    std::map<int, int> TicksAt;
    const TRect Thumb = Thumbs[0].Rect;
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::LineTo)) {
        // A line counts as a tick only when it lies wholly left or right of the thumb's columns,
        // which leaves out lines drawn within them.
        const bool Beside =
            std::max(Call.From.X, Call.To.X) <= Thumb.Left || std::min(Call.From.X, Call.To.X) >= Thumb.Right;
        if (Call.From.Y == Call.To.Y && Beside) ++TicksAt[Call.From.Y];
    }
    std::map<int, int> Expected;
    // Two ticks are expected at each of the eleven heights, one per side. Comparing the maps also
    // fails on a stray line at another height.
    for (int Value = 0; Value <= 100; Value += 10)
        Expected[TrackBarThumbCentre(Bar, Value)] = 2;
    EXPECT_EQ(TicksAt, Expected);
}

// Hour 15 has to appear as three o'clock on the twelve-hour dial. The hands are told apart by
// operation and order: the second hand is the one line, the hour hand the first polygon and the
// minute hand the second.
TEST(AnalogClockPainter, HandsFollowTheTimeAndHourMarksRingTheDial) {
    TVrAnalogClock Clock(nullptr, "VrAnalogClock1", Bounds(14, 94, 81, 89));
    TSystemTime Time;
    Time.Hour = 15;
    Time.Minute = 0;
    Time.Second = 30;
    Clock.Start(Time);
    TRecordingCanvas Canvas;
    PaintAnalogClock(Clock, Canvas, Local(Clock), {});
    const TClockDial Dial = AnalogClockDial(Clock);

    const auto Marks = Canvas.Of(TCanvasOp::Rectangle);
    ASSERT_EQ(Marks.size(), 12u);
    for (const TCanvasCall& Mark : Marks) {
        EXPECT_EQ(Mark.Pen.Color, clTeal);
        EXPECT_EQ(Mark.Brush.Color, 0xD69F30);
    }
    EXPECT_TRUE(Canvas.Of(TCanvasOp::FillRect).empty()) << "the background shows through";

    // The second hand at half past points straight down, in maroon.
    const auto Second = Canvas.Of(TCanvasOp::LineTo);
    ASSERT_EQ(Second.size(), 1u);
    EXPECT_EQ(Second[0].Pen.Color, clMaroon);
    EXPECT_EQ(Second[0].To.X, Dial.Centre.X);
    EXPECT_GT(Second[0].To.Y, Dial.Centre.Y + Dial.Radius / 2);

    // Three o'clock: the hour hand's tip lies right of the centre; the minute
    // hand (a minute after the hour, nearly) points up.
    const auto Hands = Canvas.Of(TCanvasOp::Polygon);
    ASSERT_EQ(Hands.size(), 2u);
    EXPECT_EQ(Hands[0].Brush.Color, clBlack);
    // Point 2 of a hand's polygon is its tip. The tolerance of 1 on its height leaves room for
    // rounding.
    EXPECT_GT(Hands[0].Points[2].X, Dial.Centre.X + Dial.Radius / 3);
    EXPECT_NEAR(Hands[0].Points[2].Y, Dial.Centre.Y, 1);
    EXPECT_LT(Hands[1].Points[2].Y, Dial.Centre.Y - Dial.Radius / 2);
}

} // namespace
