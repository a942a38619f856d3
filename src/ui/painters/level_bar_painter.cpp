/*
 * Turns a level meter's settings into counts of segments and paints them as a column.
 * LevelBarLayout decides how many segments fit, how they split into bands and how many are lit;
 * LevelBarSegmentRect places one of them. Both step by Pitch, so the segments counted are the ones
 * that fit when placed.
 */
#include "ui/painters/level_bar_painter.h"

#include "ui/painters/paint_helpers.h"

#include <algorithm>

namespace {

constexpr int Margin = 2;

int Pitch(const TVrLevelBar& Bar) {
    // At least 1 whatever the settings, so the division in LevelBarLayout cannot be by zero.
    return std::max(1, Bar.SegmentHeight) + std::max(0, Bar.Spacing);
}

} // namespace

TLevelBarLayout LevelBarLayout(const TVrLevelBar& Bar) {
    TLevelBarLayout Layout;
    // The last segment needs no gap after it, so one spacing is added before dividing. Height 100,
    // segments of 4 and spacing 2 give (96 + 2) / 6 = 16.
    Layout.Count = std::max(0, (Bar.Height() - 2 * Margin + std::max(0, Bar.Spacing)) / Pitch(Bar));
    Layout.Band1Count = Layout.Count * std::clamp(Bar.Percent1, 0, 100) / 100;
    // Capped at what the first band leaves, so percentages adding up to more than 100 cannot push
    // the bands past the column.
    Layout.Band2Count =
        std::min(Layout.Count - Layout.Band1Count, Layout.Count * std::clamp(Bar.Percent2, 0, 100) / 100);
    const int Range = Bar.MaxValue - Bar.MinValue;
    if (Range > 0) {
        // With 16 segments and a range of 100, level 3 gives 196 / 200 = 0 and level 4 gives 228 /
        // 200 = 1. An empty or reversed range skips this and lights nothing.
        const long long Level = std::clamp(Bar.Position(), Bar.MinValue, Bar.MaxValue) - Bar.MinValue;
        // Rounded to the nearest segment, so a low level still lights the first.
        Layout.LitCount = static_cast<int>((2 * Level * Layout.Count + Range) / (2 * Range));
    }
    return Layout;
}

TRect LevelBarSegmentRect(const TVrLevelBar& Bar, int Index) {
    const int Bottom = Bar.Height() - Margin - Index * Pitch(Bar);
    return {Margin, Bottom - std::max(1, Bar.SegmentHeight), Bar.Width() - Margin, Bottom};
}

void PaintLevelBar(const TVrLevelBar& Bar, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, clBlack);
    const TLevelBarLayout Layout = LevelBarLayout(Bar);
    for (int Index = 0; Index < Layout.Count; ++Index) {
        const bool Lit = Index < Layout.LitCount;
        TColor Color;
        if (Index < Layout.Band1Count)
            Color = Lit ? Bar.Palette1Lit : Bar.Palette1Dark;
        else if (Index < Layout.Band1Count + Layout.Band2Count)
            Color = Lit ? Bar.Palette2Lit : Bar.Palette2Dark;
        else
            Color = Lit ? Bar.Palette3Lit : Bar.Palette3Dark;
        FillSolid(Canvas, OffsetRect(LevelBarSegmentRect(Bar, Index), Where.Left, Where.Top), Color);
    }
}
