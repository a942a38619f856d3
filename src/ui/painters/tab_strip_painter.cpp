/*
 * Fills the strip with the page control's colour, then walks the rectangles from TabRects once,
 * drawing for each tab its box, the separator after it, the caption and the focus frame in that
 * order. Pen, brush and font stay on the canvas between steps, so each step sets what it needs
 * before it draws.
 */
#include "ui/painters/tab_strip_painter.h"

#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_helpers.h"

void PaintTabStrip(const TPageControl& Pages, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    FillSolid(Canvas, Where, Pages.Color);
    const std::vector<TRect> Rects = TabRects(Pages);
    for (std::size_t I = 0; I < Rects.size(); ++I) {
        const int Index = static_cast<int>(I);
        // The rectangles count from the strip's own corner, so they are moved to where the strip
        // sits on the canvas.
        const TRect Tab = OffsetRect(Rects[I], Where.Left, Where.Top);
        const bool Active = Index == Pages.ActivePageIndex();
        const bool Hot = Pages.HotTrack && Index == State.HotIndex && Pages.Enabled();
        if (Active || Hot) {
            SolidPen(Canvas, FlatButtonBorder);
            SolidBrush(Canvas, Active ? FlatSelectedColor : FlatHotFace);
            Canvas.Rectangle(Tab);
        }
        if (I + 1 < Rects.size()) {
            // An etched separator in the gap to the next tab.
            const int X = Tab.Right + TabStripGap / 2;
            SolidPen(Canvas, clBtnShadow);
            Line(Canvas, X - 1, Tab.Top + 3, X - 1, Tab.Bottom - 4);
            SolidPen(Canvas, clBtnHighlight);
            Line(Canvas, X, Tab.Top + 3, X, Tab.Bottom - 4);
        }
        // Assigned afresh for each tab, so a grey or navy set below does not carry over to the
        // next caption.
        Canvas.Font = EffectiveFont(Pages);
        if (!Pages.Enabled())
            Canvas.Font.Color = clGrayText;
        else if (Hot && !Active)
            Canvas.Font.Color = clNavy;
        Canvas.TransparentText = true;
        // The caption shifts by one pixel right and down to look pressed in.
        const TRect Text = Active ? OffsetRect(Tab, 1, 1) : Tab;
        Canvas.DrawTextInRect(Text, Pages.Pages[I]->Caption(), dtCenter | dtVCenter | dtSingleLine);
        if (Active && State.Focused) {
            Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
            // With a brush still set, the dotted rectangle would be filled over the caption just
            // drawn.
            ClearBrush(Canvas);
            Canvas.Rectangle(InflateRect(Tab, -3, -3));
        }
    }
}
