#include "ui/painters/tab_strip_painter.h"

#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_helpers.h"

namespace {

constexpr int TabTop = 2;
constexpr int TabHeight = 22;
constexpr int TabPadding = 8; // each side of the caption
constexpr int TabGap = 3;     // between two tabs, with a separator line in it

} // namespace

std::vector<TRect> TabRects(const TPageControl& Pages) {
    std::vector<TRect> Rects;
    int X = 2;
    for (const TTabSheet* Page : Pages.Pages) {
        // The width comes from the font's proportions rather than from a
        // canvas, so that a mouse click can be placed without one.
        const int Width =
            EstimateTextWidth(EffectiveFont(Pages), StripAccelerators(Page->Caption())) + 2 * TabPadding;
        Rects.push_back(Bounds(X, TabTop, Width, TabHeight));
        X += Width + TabGap;
    }
    return Rects;
}

int TabIndexAt(const TPageControl& Pages, int X, int Y) {
    const std::vector<TRect> Rects = TabRects(Pages);
    for (std::size_t I = 0; I < Rects.size(); ++I)
        if (PointInRect(Rects[I], X, Y)) return static_cast<int>(I);
    return -1;
}

void PaintTabStrip(const TPageControl& Pages, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    FillSolid(Canvas, Where, Pages.Color);
    const std::vector<TRect> Rects = TabRects(Pages);
    for (std::size_t I = 0; I < Rects.size(); ++I) {
        const int Index = static_cast<int>(I);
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
            const int X = Tab.Right + TabGap / 2;
            SolidPen(Canvas, clBtnShadow);
            Line(Canvas, X - 1, Tab.Top + 3, X - 1, Tab.Bottom - 4);
            SolidPen(Canvas, clBtnHighlight);
            Line(Canvas, X, Tab.Top + 3, X, Tab.Bottom - 4);
        }
        Canvas.Font = EffectiveFont(Pages);
        if (!Pages.Enabled())
            Canvas.Font.Color = clGrayText;
        else if (Hot && !Active)
            Canvas.Font.Color = clNavy;
        Canvas.TransparentText = true;
        const TRect Text = Active ? OffsetRect(Tab, 1, 1) : Tab;
        Canvas.DrawTextInRect(Text, Pages.Pages[I]->Caption(), dtCenter | dtVCenter | dtSingleLine);
        if (Active && State.Focused) {
            Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
            ClearBrush(Canvas);
            Canvas.Rectangle(InflateRect(Tab, -3, -3));
        }
    }
}
