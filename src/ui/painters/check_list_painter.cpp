#include "ui/painters/check_list_painter.h"

#include "ui/painters/flat_button_painters.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>

namespace {

constexpr int BoxIndent = 2;
constexpr int TextGap = 4;

int RowHeight(const TFlatCheckListBox& List) {
    return std::max(1, List.ItemHeight);
}

TRect Inner(const TFlatCheckListBox& List) {
    return {1, 1, List.Width() - 1, List.Height() - 1};
}

// The part of the control the rows are shown in.
TRect RowArea(const TFlatCheckListBox& List) {
    TRect Area = Inner(List);
    if (CheckListHasScrollBar(List)) Area.Right -= CheckListScrollBarWidth;
    return Area;
}

void PaintArrow(TCanvas& Canvas, const TRect& Box, bool Up, bool Enabled) {
    const int Cx = (Box.Left + Box.Right) / 2, Cy = (Box.Top + Box.Bottom) / 2;
    const int Dir = Up ? -1 : 1;
    const TColor Color = Enabled ? clWindowText : clGrayText;
    SolidPen(Canvas, Color);
    SolidBrush(Canvas, Color);
    Canvas.Polygon({{Cx - 3, Cy - Dir * 2}, {Cx + 3, Cy - Dir * 2}, {Cx, Cy + Dir * 1}});
}

} // namespace

bool CheckListHasScrollBar(const TFlatCheckListBox& List) {
    return List.Count() * RowHeight(List) > Inner(List).Height();
}

int CheckListVisibleRows(const TFlatCheckListBox& List) {
    return std::max(1, RowArea(List).Height() / RowHeight(List));
}

int CheckListMaxTopIndex(const TFlatCheckListBox& List) {
    return std::max(0, List.Count() - CheckListVisibleRows(List));
}

int CheckListTopIndex(const TFlatCheckListBox& List) {
    return std::clamp(List.TopIndex, 0, CheckListMaxTopIndex(List));
}

TRect CheckListRowRect(const TFlatCheckListBox& List, int Row) {
    const TRect Area = RowArea(List);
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
    if (!CheckListHasScrollBar(List)) return Parts;
    const TRect Area = Inner(List);
    Parts.Bar = {Area.Right - CheckListScrollBarWidth, Area.Top, Area.Right, Area.Bottom};
    const int Button = std::min(CheckListScrollBarWidth, Parts.Bar.Height() / 2);
    Parts.LineUp = {Parts.Bar.Left, Parts.Bar.Top, Parts.Bar.Right, Parts.Bar.Top + Button};
    Parts.LineDown = {Parts.Bar.Left, Parts.Bar.Bottom - Button, Parts.Bar.Right, Parts.Bar.Bottom};
    const int Track = Parts.LineDown.Top - Parts.LineUp.Bottom;
    const int Thumb =
        std::min(Track, std::max(8, Track * CheckListVisibleRows(List) / std::max(1, List.Count())));
    const int MaxTop = CheckListMaxTopIndex(List);
    const int Top =
        Parts.LineUp.Bottom + (MaxTop > 0 ? (Track - Thumb) * CheckListTopIndex(List) / MaxTop : 0);
    Parts.Thumb = {Parts.Bar.Left, Top, Parts.Bar.Right, Top + Thumb};
    return Parts;
}

int CheckListRowAt(const TFlatCheckListBox& List, int Y) {
    const TRect Area = RowArea(List);
    if (Y < Area.Top || Y >= Area.Bottom) return -1;
    const int Row = CheckListTopIndex(List) + (Y - Area.Top) / RowHeight(List);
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
    const TRect Area = RowArea(List);
    if (X < Area.Left || X >= Area.Right) return Hit;
    Hit.Row = CheckListRowAt(List, Y);
    if (Hit.Row < 0) return Hit;
    Hit.Part = PointInRect(CheckListCheckBoxRect(List, Hit.Row), X, Y) ? TCheckListPart::CheckBox
                                                                       : TCheckListPart::Row;
    return Hit;
}

void PaintCheckList(const TFlatCheckListBox& List, TCanvas& Canvas, const TRect& Where,
                    const TPaintState& State) {
    const bool Enabled = List.Enabled();
    SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
    SolidBrush(Canvas, List.Color);
    Canvas.Rectangle(Where);

    const TRect Area = OffsetRect(RowArea(List), Where.Left, Where.Top);
    Canvas.Font = EffectiveFont(List);
    if (!Enabled) Canvas.Font.Color = clGrayText;
    const int TextHeight = Canvas.TextExtent("0").Y;
    for (int Row = CheckListTopIndex(List); Row < List.Count(); ++Row) {
        const TRect Full = OffsetRect(CheckListRowRect(List, Row), Where.Left, Where.Top);
        if (Full.Top >= Area.Bottom) break;
        // The last row may show only in part.
        const TRect Shown{Full.Left, Full.Top, Full.Right, std::min(Full.Bottom, Area.Bottom)};
        if (Row == List.ItemIndex()) FillSolid(Canvas, Shown, List.SelectedColor);
        const TRect Box = OffsetRect(CheckListCheckBoxRect(List, Row), Where.Left, Where.Top);
        if (Box.Bottom <= Shown.Bottom) {
            TPaintState BoxState;
            BoxState.Hot = State.HotIndex == Row;
            PaintFlatCheckMark(Canvas, Box, List.Checked(Row), Enabled, FlatBorderColor, BoxState);
        }
        Canvas.Font = EffectiveFont(List);
        // A row whose combination another program holds is greyed: it stays
        // as it is, but never fires.
        if (!Enabled || List.Unavailable(Row)) Canvas.Font.Color = clGrayText;
        Canvas.TransparentText = true;
        const int TextTop = Full.Top + (Full.Height() - TextHeight) / 2;
        const TRect Text{Box.Right + TextGap, TextTop, Shown.Right, Shown.Bottom};
        Canvas.DrawTextInRect(Text, List.Items()[static_cast<std::size_t>(Row)],
                              dtLeft | dtSingleLine | dtNoPrefix);
        if (State.Focused && Row == List.ItemIndex()) {
            Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
            ClearBrush(Canvas);
            Canvas.Rectangle(Shown);
        }
    }

    if (!CheckListHasScrollBar(List)) return;
    const TCheckListScrollBar Bar = CheckListScrollBarRects(List);
    const auto Place = [&Where](const TRect& Rect) { return OffsetRect(Rect, Where.Left, Where.Top); };
    FillSolid(Canvas, Place(Bar.Bar), FlatButtonFace);
    SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
    Line(Canvas, Place(Bar.Bar).Left, Place(Bar.Bar).Top, Place(Bar.Bar).Left, Place(Bar.Bar).Bottom - 1);
    const int Top = CheckListTopIndex(List);
    for (const TRect* Button : {&Bar.LineUp, &Bar.LineDown}) {
        SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
        SolidBrush(Canvas, FlatButtonFace);
        Canvas.Rectangle(Place(*Button));
        const bool Up = Button == &Bar.LineUp;
        PaintArrow(Canvas, Place(*Button), Up, Enabled && (Up ? Top > 0 : Top < CheckListMaxTopIndex(List)));
    }
    SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
    SolidBrush(Canvas, Enabled ? FlatSelectedColor : clBtnFace);
    Canvas.Rectangle(Place(Bar.Thumb));
}
