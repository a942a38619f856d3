/*
 * Draws a check list in one pass from back to front: the frame and background, then the rows from
 * the top index down, then the scroll bar if the list has one. Row, box and scroll bar geometry
 * comes from the CheckList functions relative to the control, so each rectangle is shifted by the
 * corner of Where before it is used. The list is only read; hover and focus come in through State.
 */
#include "ui/painters/check_list_painter.h"

#include "ui/painters/flat_button_painters.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>

namespace {

constexpr int TextGap = 4;

// The triangle is seven pixels wide at its base and points along Dir: for a down arrow the base
// lies at Cy - 2 and the tip at Cy + 1, for an up arrow at Cy + 2 and Cy - 1.
void PaintArrow(TCanvas& Canvas, const TRect& Box, bool Up, bool Enabled) {
    const int Cx = (Box.Left + Box.Right) / 2, Cy = (Box.Top + Box.Bottom) / 2;
    const int Dir = Up ? -1 : 1;
    const TColor Color = Enabled ? clWindowText : clGrayText;
    SolidPen(Canvas, Color);
    SolidBrush(Canvas, Color);
    Canvas.Polygon({{Cx - 3, Cy - Dir * 2}, {Cx + 3, Cy - Dir * 2}, {Cx, Cy + Dir * 1}});
}

} // namespace

void PaintCheckList(const TFlatCheckListBox& List, TCanvas& Canvas, const TRect& Where,
                    const TPaintState& State) {
    const bool Enabled = List.Enabled();
    SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
    SolidBrush(Canvas, List.Color);
    Canvas.Rectangle(Where);

    const TRect Area = OffsetRect(CheckListRowArea(List), Where.Left, Where.Top);
    Canvas.Font = EffectiveFont(List);
    if (!Enabled) Canvas.Font.Color = clGrayText;
    const int TextHeight = Canvas.TextExtent("0").Y;
    // Without the focus this is -1, which matches no row, so no dotted frame is drawn.
    const int FocusRow = State.Focused ? CheckListFocusRow(List) : -1;
    for (int Row = CheckListTopIndex(List); Row < List.Count(); ++Row) {
        const TRect Full = OffsetRect(CheckListRowRect(List, Row), Where.Left, Where.Top);
        if (Full.Top >= Area.Bottom) break;
        // The last row may show only in part.
        const TRect Shown{Full.Left, Full.Top, Full.Right, std::min(Full.Bottom, Area.Bottom)};
        if (Row == List.ItemIndex()) FillSolid(Canvas, Shown, List.SelectedColor);
        const TRect Box = OffsetRect(CheckListCheckBoxRect(List, Row), Where.Left, Where.Top);
        // A box that would cross the lower edge is left out whole, while the row's fill and text
        // are still drawn.
        if (Box.Bottom <= Shown.Bottom) {
            TPaintState BoxState;
            BoxState.Hot = State.HotIndex == Row;
            PaintFlatCheckMark(Canvas, Box, List.Checked(Row), Enabled, FlatBorderColor, BoxState);
        }
        // Set again for each row, or the grey of an unavailable row would carry over to the rows
        // after it.
        Canvas.Font = EffectiveFont(List);
        // A row whose combination another program holds is greyed: it stays
        // as it is, but never fires.
        if (!Enabled || List.Unavailable(Row)) Canvas.Font.Color = clGrayText;
        Canvas.TransparentText = true;
        // Centres the text on the full row height, even for a cut-off row: a row of 20 with text
        // of 13 starts 3 pixels down.
        const int TextTop = Full.Top + (Full.Height() - TextHeight) / 2;
        const TRect Text{Box.Right + TextGap, TextTop, Shown.Right, Shown.Bottom};
        Canvas.DrawTextInRect(Text, List.Items()[static_cast<std::size_t>(Row)],
                              dtLeft | dtSingleLine | dtNoPrefix);
        if (Row == FocusRow) {
            Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
            // The frame comes after the text, so its rectangle must not be filled.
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
        // PaintArrow leaves its own pen and brush on the canvas, so both are set anew for each
        // button and again for the thumb.
        SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
        SolidBrush(Canvas, FlatButtonFace);
        Canvas.Rectangle(Place(*Button));
        const bool Up = Button == &Bar.LineUp;
        // An arrow turns grey when the list cannot scroll further that way: at top index 0 the up
        // arrow is grey.
        PaintArrow(Canvas, Place(*Button), Up, Enabled && (Up ? Top > 0 : Top < CheckListMaxTopIndex(List)));
    }
    SolidPen(Canvas, Enabled ? List.BorderColor : clBtnShadow);
    SolidBrush(Canvas, Enabled ? FlatSelectedColor : clBtnFace);
    Canvas.Rectangle(Place(Bar.Thumb));
}
