#include "ui/menus/kxAlterMenu.h"

#include "ui/painters/paint_helpers.h"

namespace {

constexpr TColor TextAreaColor = 0xE1E1E1;
constexpr TColor GutterColor = 0xD1D1D1; // also a menu-bar title and the separator line
constexpr TColor HighlightFill = 0xDCCFC7;
constexpr TColor HighlightFrame = clNavy;
constexpr TColor GreyColor = clGray; // disabled text, the check frame, the default entry's shadow
constexpr int GutterWidth = 20;
constexpr int PictureWidth = 16; // when the menu has no image list

// Half of an integer, rounded to the nearest whole number and a half to the
// even neighbour (2.5 gives 2, 9.5 gives 10).
int HalfRoundedToEven(int Value) {
    const int Floor = Value >= 0 ? Value / 2 : -((-Value + 1) / 2);
    if (Value % 2 == 0) return Floor;
    return Floor % 2 == 0 ? Floor : Floor + 1;
}

// The image list an entry's picture comes from: its parent's sub-menu images,
// else the menu's.
const TImageList* PictureList(const TMenuItem& Item) {
    if (Item.Parent() && Item.Parent()->SubMenuImages) return Item.Parent()->SubMenuImages;
    const TMenu* Menu = Item.Menu();
    return Menu ? Menu->Images : nullptr;
}

} // namespace

TkxAlterMenu::TkxAlterMenu(TForm* Form) : FForm(Form), FActive(false) {
    SetActive(true);
}

void TkxAlterMenu::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    HookMenus();
    for (TMenu* Menu : FForm->Menus) {
        Menu->OwnerDraw = FActive;
        if (!Menu->IsMenuBar()) continue;
        // Hiding and showing each visible title makes the system build the
        // bar again in the new drawing mode.
        for (const auto& Item : Menu->Items().Items()) {
            if (!Item->Visible) continue;
            Item->Visible = false;
            Item->Visible = true;
            if (Menu->OnViewChanged) Menu->OnViewChanged();
        }
    }
}

void TkxAlterMenu::HookMenus() {
    for (TMenu* Menu : FForm->Menus)
        for (const auto& Item : Menu->Items().Items())
            HookItem(Item.get());
}

void TkxAlterMenu::HookItem(TMenuItem* Item) {
    if (FActive) {
        Item->OnAdvancedDrawItem = [this](TMenuItem* Entry, TCanvas& Canvas, const TRect& Rect,
                                          uint32_t State) { DrawMenuItem(Entry, Canvas, Rect, State); };
    } else {
        Item->OnAdvancedDrawItem = nullptr;
    }
    for (const auto& Child : Item->Items())
        HookItem(Child.get());
}

void TkxAlterMenu::DrawMenuItem(TMenuItem* Item, TCanvas& Canvas, const TRect& Rect, uint32_t State) {
    TMenu* Menu = Item->Menu();
    const bool RightToLeft = Menu && Menu->RightToLeft;

    // The picture gutter and the text area.
    TRect Gutter = Rect, TextArea = Rect;
    if (RightToLeft) {
        Gutter.Left = Rect.Right - GutterWidth;
        TextArea.Right = Rect.Right - GutterWidth;
    } else {
        Gutter.Right = Rect.Left + GutterWidth;
        TextArea.Left = Rect.Left + GutterWidth;
    }
    std::string Text = " " + Item->Caption;

    // The picture: from the image list when the entry names one, otherwise
    // the entry's own picture, if any.
    TBitmap Picture;
    const TImageList* Images = PictureList(*Item);
    if (Images && Item->ImageIndex != -1) {
        if (Item->ImageIndex >= 0 && Item->ImageIndex < Images->Count())
            Picture = Images->Pictures[static_cast<std::size_t>(Item->ImageIndex)];
    } else if (!Item->Bitmap.Empty()) {
        Picture = Item->Bitmap;
    }

    FillSolid(Canvas, TextArea, TextAreaColor);
    if (Menu && Menu->IsMenuBar() && Item->Parent() == &Menu->Items()) {
        FillSolid(Canvas, Rect, GutterColor);
        if (Item->ImageIndex == -1 && Item->Bitmap.Width == 0) TextArea = Rect;
    }
    FillSolid(Canvas, Gutter, GutterColor);

    Canvas.Font.Color = Item->Enabled ? clBlack : GreyColor;
    if (State & (odsSelected | odsHotLight)) {
        FillSolid(Canvas, TextArea, HighlightFill);
        SolidPen(Canvas, HighlightFrame);
        ClearBrush(Canvas);
        Canvas.RoundRect(TextArea, 6, 6);
        if (Item->Enabled) Canvas.Font.Color = HighlightFrame;
    }

    if (!Picture.Empty()) Canvas.DrawBitmap(Gutter.Left + 2, Gutter.Top + 1, Picture);

    // A checked entry is shown by a frame round its gutter, not by a tick.
    if (Item->Checked) {
        SolidPen(Canvas, GreyColor);
        ClearBrush(Canvas);
        Canvas.RoundRect(Gutter, 3, 3);
    }

    if (Item->IsLine()) {
        SolidPen(Canvas, GutterColor);
        const int Y = TextArea.Top + HalfRoundedToEven(TextArea.Bottom - TextArea.Top);
        Canvas.MoveTo(Rect.Left + 10, Y);
        Canvas.LineTo(Rect.Right - 2, Y);
        return;
    }

    Canvas.TransparentText = true;
    Canvas.Font.Name = "Tahoma";
    if (RightToLeft) Canvas.Font.Charset = arabicCharset;
    const uint32_t Flags = RightToLeft ? dtRtlReading | dtRight : 0;
    if (Item->Default) {
        // The default entry stands out by a grey shadow below and right; its
        // text is then black whatever its state.
        const TRect Shadow{TextArea.Left + 1, TextArea.Top + 1, TextArea.Right + 1, TextArea.Bottom};
        Canvas.Font.Color = GreyColor;
        Canvas.DrawTextInRect(Shadow, Text, Flags);
        Canvas.Font.Color = clBlack;
    }
    TextArea.Left += 2;
    TextArea.Top += 2;
    Canvas.DrawTextInRect(TextArea, Text, Flags);
    Text = Item->ShortCutText + " ";
    Canvas.DrawTextInRect(TextArea, Text, RightToLeft ? dtLeft : dtRight);
}

TPoint MenuItemSize(const TMenuItem& Item, TCanvas& Canvas) {
    const TImageList* Images = PictureList(Item);
    const int PictureW = Images ? Images->Width : PictureWidth;
    const int PictureH = Images ? Images->Height : PictureWidth;
    if (Item.IsLine()) return {PictureW + 15 + 7, 5};
    int TextWidth = Canvas.TextExtent(StripAccelerators(Item.Caption)).X;
    if (!Item.ShortCutText.empty()) TextWidth += Canvas.TextExtent(Item.ShortCutText).X;
    return {PictureW + 15 + TextWidth + 7, std::max(PictureH, Canvas.TextExtent("0").Y) + 3};
}
