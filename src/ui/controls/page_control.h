#pragma once
// Pages with tabs; one page is active at a time.
#include "ui/controls/control.h"

class TTabSheet : public TControl {
public:
    using TControl::TControl;
};

class TPageControl : public TControl {
public:
    using TControl::TControl;
    // Pages in tab order.
    std::vector<TTabSheet*> Pages;
    int ActivePageIndex() const { return FActivePageIndex; }
    TTabSheet* ActivePage() const;
    void SetActivePageIndex(int Value);
    void SetActivePage(const TTabSheet* Page);
    bool HotTrack = true;
    bool FlatButtonTabs = true;

private:
    int FActivePageIndex = 0;
};
