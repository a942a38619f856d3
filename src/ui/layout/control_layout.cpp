#include "ui/layout/control_layout.h"

#include "ui/layout/measure.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The check list.
constexpr int BoxIndent = 2;

// At least 1, because the row counts and the row lookup divide by it.
int RowHeight(const TFlatCheckListBox& List) {
    return std::max(1, List.ItemHeight);
}

// Leaves one pixel free on every side of the control.
TRect Inner(const TFlatCheckListBox& List) {
    return {1, 1, List.Width() - 1, List.Height() - 1};
}

// The slider.
constexpr int Margin = 2;

// A bar 30 wide gets a thumb of 12; below 27 it stays at 9, above 39 at 21.
int ThumbWidth(const TVrTrackBar& Bar) {
    return std::clamp(Bar.Width() - 18, 9, 21);
}

// Rounds to the nearest integer, halves upwards: 5 / 2 becomes (10 + 2) / 4 = 3. This holds for a
// numerator of 0 or more and a positive denominator, which both callers ensure.
int DivRound(long long Numerator, long long Denominator) {
    return static_cast<int>((2 * Numerator + Denominator) / (2 * Denominator));
}

// The switch.
constexpr int SlotInset = 3;

int KnobWidth(const TVrSwitch& Switch) {
    return std::max(6, Switch.Width() / 3);
}

// Spreads the stops evenly over the slot, keeping one pixel free at both ends. A switch 60 wide
// with 3 positions has a slot of 54, a knob of 20 and a travel of 32, so the knob starts at 4, 20
// or 36. With a single position it sits in the middle.
int KnobLeft(const TVrSwitch& Switch, int Offset) {
    const TRect Track = SwitchSlotRect(Switch);
    const int Travel = Track.Width() - 2 - KnobWidth(Switch);
    const int Stops = Switch.Positions() - 1;
    Offset = std::clamp(Offset, 0, std::max(0, Stops));
    return Track.Left + 1 + (Stops > 0 ? Travel * Offset / Stops : Travel / 2);
}

// The tabs.
constexpr int TabTop = 2;
constexpr int TabHeight = 22;
constexpr int TabPadding = 8; // each side of the caption

} // namespace

TRect CheckListRowArea(const TFlatCheckListBox& List) {
    TRect Area = Inner(List);
    if (CheckListHasScrollBar(List)) Area.Right -= CheckListScrollBarWidth;
    return Area;
}

int TrackBarCentreX(const TVrTrackBar& Bar) {
    return Bar.Width() / 2;
}

// Half a thumb below the margin: 2 + 5 = 7, so at the top stop the thumb covers rows 2 to 12.
int TrackBarTravelTop() {
    return Margin + TrackBarThumbHeight / 2;
}

int TrackBarTravelBottom(const TVrTrackBar& Bar) {
    return Bar.Height() - 1 - Margin - TrackBarThumbHeight / 2;
}

TRect SwitchSlotRect(const TVrSwitch& Switch) {
    const int Height = std::max(6, Switch.Height() / 3);
    const int Top = (Switch.Height() - Height) / 2;
    return {SlotInset, Top, Switch.Width() - SlotInset, Top + Height};
}

// Measures against Inner, not CheckListRowArea, which itself calls this function and would recurse
// without end. Rows that fill the height exactly need no bar.
bool CheckListHasScrollBar(const TFlatCheckListBox& List) {
    return List.Count() * RowHeight(List) > Inner(List).Height();
}

// A row cut off at the bottom does not count, but a list lower than one row still reports 1.
int CheckListVisibleRows(const TFlatCheckListBox& List) {
    return std::max(1, CheckListRowArea(List).Height() / RowHeight(List));
}

int CheckListMaxTopIndex(const TFlatCheckListBox& List) {
    return std::max(0, List.Count() - CheckListVisibleRows(List));
}

// The stored TopIndex is left as it is and only limited on reading, so a value too large after
// rows were removed does no harm here.
int CheckListTopIndex(const TFlatCheckListBox& List) {
    return std::clamp(List.TopIndex, 0, CheckListMaxTopIndex(List));
}

int CheckListFocusRow(const TFlatCheckListBox& List) {
    if (List.ItemIndex() >= 0) return List.ItemIndex();
    return List.Count() > 0 ? CheckListTopIndex(List) : -1;
}

// Rows scrolled out above the area get a Top smaller than Area.Top; nothing is clipped here.
TRect CheckListRowRect(const TFlatCheckListBox& List, int Row) {
    const TRect Area = CheckListRowArea(List);
    const int Top = Area.Top + (Row - CheckListTopIndex(List)) * RowHeight(List);
    return {Area.Left, Top, Area.Right, Top + RowHeight(List)};
}

TRect CheckListCheckBoxRect(const TFlatCheckListBox& List, int Row) {
    const TRect Line = CheckListRowRect(List, Row);
    return Bounds(Line.Left + BoxIndent, Line.Top + (Line.Height() - FlatMarkSize) / 2, FlatMarkSize,
                  FlatMarkSize);
}

TCheckListScrollBar CheckListScrollBarRects(const TFlatCheckListBox& List) {
    TCheckListScrollBar Parts;
    // The parts stay default-constructed without a bar, and CheckListHitTest relies on such a
    // rectangle containing no point.
    if (!CheckListHasScrollBar(List)) return Parts;
    const TRect Area = Inner(List);
    Parts.Bar = {Area.Right - CheckListScrollBarWidth, Area.Top, Area.Right, Area.Bottom};
    // At most half the bar, so that the two buttons never overlap; a bar 20 high has two buttons
    // of 10 and no track.
    const int Button = std::min(CheckListScrollBarWidth, Parts.Bar.Height() / 2);
    Parts.LineUp = {Parts.Bar.Left, Parts.Bar.Top, Parts.Bar.Right, Parts.Bar.Top + Button};
    Parts.LineDown = {Parts.Bar.Left, Parts.Bar.Bottom - Button, Parts.Bar.Right, Parts.Bar.Bottom};
    const int Track = Parts.LineDown.Top - Parts.LineUp.Bottom;
    // The thumb's share of the track is the share of rows visible: 5 of 20 rows on a track of 100
    // give 25. With 100 rows the result, 5, is raised to 8, but never beyond the track itself.
    const int Thumb =
        std::min(Track, std::max(8, Track * CheckListVisibleRows(List) / std::max(1, List.Count())));
    const int MaxTop = CheckListMaxTopIndex(List);
    // At the largest top index the thumb touches the lower button. MaxTop is 0 despite a scroll
    // bar when a single row is taller than the list, hence the guard against dividing by it.
    const int Top =
        Parts.LineUp.Bottom + (MaxTop > 0 ? (Track - Thumb) * CheckListTopIndex(List) / MaxTop : 0);
    Parts.Thumb = {Parts.Bar.Left, Top, Parts.Bar.Right, Top + Thumb};
    return Parts;
}

int CheckListRowAt(const TFlatCheckListBox& List, int Y) {
    const TRect Area = CheckListRowArea(List);
    // Must come before the division, which truncates towards zero and would take a point just
    // above the area for the top row.
    if (Y < Area.Top || Y >= Area.Bottom) return -1;
    const int Row = CheckListTopIndex(List) + (Y - Area.Top) / RowHeight(List);
    // A partly visible last row can be hit; the blank space below the final item cannot.
    return Row < List.Count() ? Row : -1;
}

bool CheckListOnCheckBox(const TFlatCheckListBox& List, int X, int Y) {
    const TCheckListHit Hit = CheckListHitTest(List, X, Y);
    return Hit.Part == TCheckListPart::CheckBox;
}

TCheckListHit CheckListHitTest(const TFlatCheckListBox& List, int X, int Y) {
    TCheckListHit Hit;
    const TCheckListScrollBar Bar = CheckListScrollBarRects(List);
    if (PointInRect(Bar.Bar, X, Y)) {
        // The buttons are ruled out first, so the comparisons with the thumb only see points on
        // the track.
        if (PointInRect(Bar.LineUp, X, Y))
            Hit.Part = TCheckListPart::LineUp;
        else if (PointInRect(Bar.LineDown, X, Y))
            Hit.Part = TCheckListPart::LineDown;
        else if (Y < Bar.Thumb.Top)
            Hit.Part = TCheckListPart::PageUp;
        else if (Y >= Bar.Thumb.Bottom)
            Hit.Part = TCheckListPart::PageDown;
        else
            Hit.Part = TCheckListPart::Thumb;
        return Hit;
    }
    const TRect Area = CheckListRowArea(List);
    // CheckListRowAt looks at Y alone, so X has to be checked here.
    if (X < Area.Left || X >= Area.Right) return Hit;
    Hit.Row = CheckListRowAt(List, Y);
    if (Hit.Row < 0) return Hit;
    Hit.Part = PointInRect(CheckListCheckBoxRect(List, Hit.Row), X, Y) ? TCheckListPart::CheckBox
                                                                       : TCheckListPart::Row;
    return Hit;
}

// The maximum is at the top. On a bar 100 high the centre travels from 7 to 92, so with a range of
// 0 to 100 position 50 lies 4250 / 100, rounded 43, below the top, at 50. An empty range puts the
// thumb at the bottom and must return before the clamp, which needs its limits in order.
int TrackBarThumbCentre(const TVrTrackBar& Bar, int Position) {
    const int Range = Bar.MaxValue() - Bar.MinValue();
    const int Travel = std::max(0, TrackBarTravelBottom(Bar) - TrackBarTravelTop());
    if (Range <= 0) return TrackBarTravelBottom(Bar);
    Position = std::clamp(Position, Bar.MinValue(), Bar.MaxValue());
    return TrackBarTravelTop() + DivRound(static_cast<long long>(Bar.MaxValue() - Position) * Travel, Range);
}

TRect TrackBarThumbRect(const TVrTrackBar& Bar, int Position) {
    const int Width = ThumbWidth(Bar);
    const int Left = TrackBarCentreX(Bar) - Width / 2;
    return Bounds(Left, TrackBarThumbCentre(Bar, Position) - TrackBarThumbHeight / 2, Width,
                  TrackBarThumbHeight);
}

// Inverse of TrackBarThumbCentre, but not exact when there are more positions than pixels: on that
// same bar positions 49 and 50 both centre on row 50, and row 50 gives 49.
int TrackBarPositionAt(const TVrTrackBar& Bar, int Y) {
    const int Range = Bar.MaxValue() - Bar.MinValue();
    const int Travel = TrackBarTravelBottom(Bar) - TrackBarTravelTop();
    if (Range <= 0 || Travel <= 0) return Bar.MinValue();
    const int Offset = std::clamp(Y - TrackBarTravelTop(), 0, Travel);
    return Bar.MaxValue() - DivRound(static_cast<long long>(Offset) * Range, Travel);
}

// The knob stands out above and below the slot: at a height of 24 the slot is 8 high and the knob
// 12.
TRect SwitchKnobRect(const TVrSwitch& Switch, int Offset) {
    const int KnobHeight = std::max(8, Switch.Height() / 2);
    return Bounds(KnobLeft(Switch, Offset), (Switch.Height() - KnobHeight) / 2, KnobWidth(Switch),
                  KnobHeight);
}

int SwitchOffsetAt(const TVrSwitch& Switch, int X) {
    int Best = 0;
    int BestDistance = 0;
    for (int Offset = 0; Offset < Switch.Positions(); ++Offset) {
        const TRect Knob = SwitchKnobRect(Switch, Offset);
        // Twice the distance between the pixel's middle and the knob's centre, which keeps half
        // pixels in integers. With knob centres at 14 and 30, X = 21 gives 15 against 17 and
        // chooses the first stop.
        const int Distance = std::abs(2 * X + 1 - (Knob.Left + Knob.Right));
        // The first stop sets the distance to beat; on a tie the lower stop stays.
        if (Offset == 0 || Distance < BestDistance) {
            Best = Offset;
            BestDistance = Distance;
        }
    }
    return Best;
}

std::vector<TRect> TabRects(const TPageControl& Pages) {
    std::vector<TRect> Rects;
    int X = 2;
    for (const TTabSheet* Page : Pages.Pages) {
        // The width comes from the font's proportions rather than from a
        // canvas, so that a mouse click can be placed without one.
        const int Width =
            EstimateTextWidth(EffectiveFont(Pages), StripAccelerators(Page->Caption())) + 2 * TabPadding;
        Rects.push_back(Bounds(X, TabTop, Width, TabHeight));
        // With a font height of 12 the caption "AB" takes 12 + 16 = 28, so the first tab spans 2
        // to 30 and the next starts at 33. A click in the gap belongs to no tab.
        X += Width + TabStripGap;
    }
    return Rects;
}

int TabIndexAt(const TPageControl& Pages, int X, int Y) {
    const std::vector<TRect> Rects = TabRects(Pages);
    for (std::size_t I = 0; I < Rects.size(); ++I)
        if (PointInRect(Rects[I], X, Y)) return static_cast<int>(I);
    return -1;
}
