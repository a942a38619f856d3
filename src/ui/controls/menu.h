#pragma once
// Menus: entries with captions, pictures and click events, and the image list
// that holds their pictures.
#include "base/bitmap.h"
#include "ui/controls/control.h"

#include <memory>

class TCanvas;
class TMenu;

class TImageList : public TObject {
public:
    int Width = 16;
    int Height = 16;
    std::vector<TBitmap> Pictures;
    int Count() const { return static_cast<int>(Pictures.size()); }
};

// State flags of an owner-drawn entry, with the system's values.
constexpr uint32_t odsSelected = 0x0001;
constexpr uint32_t odsHotLight = 0x0040;

class TMenuItem;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TMenuItem* Item, TCanvas& Canvas, const TRect& Rect, uint32_t State)>;

class TMenuItem : public TObject {
public:
    TMenuItem(std::string Name, std::string Caption, int ImageIndex = -1);
    const std::string& Name() const { return FName; }
    std::string Caption;
    int ImageIndex = -1;
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    bool Visible = true;
    std::string ShortCutText; // empty: no shortcut of its own
    TBitmap Bitmap;           // the entry's own picture
    TImageList* SubMenuImages = nullptr;
    TNotifyEvent OnClick;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

    bool IsLine() const { return Caption == "-"; }
    void Click() {
        if (Enabled && OnClick) OnClick(this);
    }

    TMenuItem* Parent() const { return FParent; }
    TMenu* Menu() const;
    TMenuItem* Add(std::unique_ptr<TMenuItem> Item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return FItems; }

private:
    friend class TMenu;
    std::string FName;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> FItems;
};

class TMenu : public TObject {
public:
    explicit TMenu(std::string Name, bool IsMenuBar);
    const std::string& Name() const { return FName; }
    bool IsMenuBar() const { return FIsMenuBar; }
    TMenuItem& Items() { return FItems; }
    TImageList* Images = nullptr;
    // The picture of one of its entries in Images; nullptr for none.
    const TBitmap* PictureOf(const TMenuItem& Item) const;
    bool OwnerDraw = false;
    bool RightToLeft = false;
    // Entries hidden and shown again ask a menu bar's view to rebuild.
    std::function<void()> OnViewChanged;

private:
    std::string FName;
    bool FIsMenuBar;
    TMenuItem FItems;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(std::string Name) : TMenu(std::move(Name), false) {}
};
