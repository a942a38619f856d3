/*
 * Keeps track of the active page by its index, which is 0 even while there are no pages, so
 * reading it back checks the range.
 */
#include "ui/controls/page_control.h"

TTabSheet* TPageControl::ActivePage() const {
    if (FActivePageIndex < 0 || FActivePageIndex >= static_cast<int>(Pages.size())) return nullptr;
    return Pages[static_cast<std::size_t>(FActivePageIndex)];
}

void TPageControl::SetActivePageIndex(int Value) {
    if (Value < 0 || Value >= static_cast<int>(Pages.size()) || Value == FActivePageIndex) return;
    FActivePageIndex = Value;
    Changed();
}

void TPageControl::SetActivePage(const TTabSheet* Page) {
    // A page that is not in the list leaves the active one unchanged.
    for (std::size_t I = 0; I < Pages.size(); ++I)
        if (Pages[I] == Page) SetActivePageIndex(static_cast<int>(I));
}
