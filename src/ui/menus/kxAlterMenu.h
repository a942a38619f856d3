#pragma once
// Flat owner-drawn look for the menus of a form: a grey picture gutter, a
// light grey text area, a navy rounded frame around the highlighted entry and
// flat separator lines.
#include "ui/controls/canvas.h"
#include "ui/controls/form.h"

class TkxAlterMenu : public TObject {
public:
    // Stores the form and switches the painter on.
    explicit TkxAlterMenu(TForm* Form);
    bool Active() const { return FActive; }
    // Switches owner drawing for all menus of the form; no-op for the state
    // that already holds.
    void SetActive(bool Value);
    // Gives every entry of every menu of the form the painter as its draw
    // handler while active, or removes it.
    void HookMenus();
    // Paints one entry completely.
    void DrawMenuItem(TMenuItem* Item, TCanvas& Canvas, const TRect& Rect, uint32_t State);

private:
    void HookItem(TMenuItem* Item);
    TForm* FForm;
    bool FActive = false;
};

// The size of an entry for the system's measuring of an owner-drawn menu:
// pictures of the image list's height plus 3 pixels for an entry, 5 for a
// separator; the picture's width plus 15, the caption and shortcut in the
// canvas's (the system menu's) font, plus 7.
TPoint MenuItemSize(const TMenuItem& Item, TCanvas& Canvas);
