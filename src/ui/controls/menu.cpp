/*
 * Builds the tree of menu entries and finds the menu or picture that belongs to an entry.
 */
#include "ui/controls/menu.h"

TMenuItem::TMenuItem(std::string Name, std::string Caption, int ImageIndex)
    : Caption(std::move(Caption)), ImageIndex(ImageIndex), FName(std::move(Name)) {}

TMenu* TMenuItem::Menu() const {
    // Only a menu's root item has FMenu set, hence the climb; an entry outside any menu gives
    // nullptr.
    const TMenuItem* Item = this;
    while (Item->FParent)
        Item = Item->FParent;
    return Item->FMenu;
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> Item) {
    Item->FParent = this;
    FItems.push_back(std::move(Item));
    // Stays valid when the vector grows, as only the owning pointers move.
    return FItems.back().get();
}

TMenu::TMenu(std::string Name, bool IsMenuBar)
    : FName(std::move(Name)), FIsMenuBar(IsMenuBar), FItems("", "") {
    FItems.FMenu = this;
}

const TBitmap* TMenu::PictureOf(const TMenuItem& Item) const {
    if (!Images || Item.ImageIndex < 0 || Item.ImageIndex >= Images->Count()) return nullptr;
    return &Images->Pictures[static_cast<std::size_t>(Item.ImageIndex)];
}
