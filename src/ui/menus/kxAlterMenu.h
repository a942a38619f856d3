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
