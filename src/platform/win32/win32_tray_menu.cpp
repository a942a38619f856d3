// The tray icon and its popup menu, owner-drawn by the menu painter when the
// flat look is on.
#include "platform/win32/win32_platform.h"

#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_text.h"
#include "program/program.h"
#include "ui/menus/kxAlterMenu.h"
#include "ui/painters/paint_helpers.h"

#include <shellapi.h>

namespace {

const UINT TrayIconId = 1;

// The system's menu font in the core's units; the canvas scales it.
TFont MenuFont() {
    const LOGFONTW Log = MenuLogFont();
    TFont Font;
    Font.Name = WideToUtf8(Log.lfFaceName);
    Font.Height = Log.lfHeight;
    Font.Charset = Log.lfCharSet;
    return Font;
}

} // namespace

void TWin32Platform::AddTrayIcon() {
    // A repeated call does nothing. After an Explorer restart MainProc clears FTrayAdded first, or
    // the lost icon would not come back.
    if (FTrayAdded || !FMainWnd) return;
    NOTIFYICONDATAW Data{};
    Data.cbSize = sizeof Data;
    Data.hWnd = FMainWnd;
    Data.uID = TrayIconId;
    Data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    Data.uCallbackMessage = WM_TRAY_CALLBACK;
    Data.hIcon = FIconSmall;
    // The limit counts characters, not bytes, and includes the terminator; a longer hint is cut.
    lstrcpynW(Data.szTip, Utf8ToWide(FProgram->TrayHint()).c_str(), sizeof Data.szTip / sizeof(wchar_t));
    // A refused add leaves the flag false, so a later call can try again.
    FTrayAdded = Shell_NotifyIconW(NIM_ADD, &Data) != FALSE;
}

// The shell knows the icon by its window and number together, so this must run while FMainWnd is
// still the window it was added with.
void TWin32Platform::RemoveTrayIcon() {
    if (!FTrayAdded) return;
    NOTIFYICONDATAW Data{};
    Data.cbSize = sizeof Data;
    Data.hWnd = FMainWnd;
    Data.uID = TrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &Data);
    FTrayAdded = false;
}

// Event is the mouse message that the shell passes in lParam of WM_TRAY_CALLBACK.
void TWin32Platform::OnTrayCallback(UINT Event) {
    switch (Event) {
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        FProgram->TrayDoubleClicked();
        break;
    default:
        break;
    }
}

void TWin32Platform::DestroyPopupMenu() {
    if (FPopupMenu) DestroyMenu(FPopupMenu);
    FPopupMenu = nullptr;
    // The list holds plain pointers to entries the program's menu owns, so clearing it deletes no
    // entry.
    FMenuItems.clear();
}

HMENU TWin32Platform::BuildPopupMenu() {
    // Built anew at every opening, so a change of the look shows at the next.
    DestroyPopupMenu();
    TPopupMenu& Menu = FProgram->TrayMenu();
    FPopupMenu = CreatePopupMenu();
    for (const auto& Entry : Menu.Items().Items()) {
        TMenuItem* Item = Entry.get();
        if (!Item->Visible) continue;
        FMenuItems.push_back(Item);
        // The number is the entry's place in FMenuItems plus one, which leaves 0 to mean no
        // choice. Hidden entries get none: with the second of three hidden, the first is 1 and the
        // third is 2.
        const UINT Id = static_cast<UINT>(FMenuItems.size());
        MENUITEMINFOW Info{};
        Info.cbSize = sizeof Info;
        Info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
        Info.wID = Id;
        Info.dwItemData = Id;
        Info.fState = (Item->Enabled ? MFS_ENABLED : MFS_DISABLED) | (Item->Checked ? MFS_CHECKED : 0) |
                      (Item->Default ? MFS_DEFAULT : 0);
        std::wstring Caption = Utf8ToWide(Item->Caption);
        if (Menu.OwnerDraw) {
            Info.fType = MFT_OWNERDRAW | (Item->IsLine() ? MFT_SEPARATOR : 0);
        } else if (Item->IsLine()) {
            Info.fType = MFT_SEPARATOR;
        } else {
            Info.fType = MFT_STRING;
            Info.fMask |= MIIM_STRING;
            Info.dwTypeData = Caption.data();
            // The picture is drawn on request, so that its transparency is
            // kept on every system.
            if (MenuPicture(*Item)) {
                Info.fMask |= MIIM_BITMAP;
                Info.hbmpItem = HBMMENU_CALLBACK;
            }
        }
        // TRUE makes Id - 1 a position: number 3 goes in at position 2. Menu positions thus equal
        // indexes in FMenuItems, which MenuCharResult relies on.
        InsertMenuItemW(FPopupMenu, Id - 1, TRUE, &Info);
    }
    return FPopupMenu;
}

void TWin32Platform::ShowTrayMenu() {
    POINT Cursor;
    GetCursorPos(&Cursor);
    // The menu opens at the pointer, drawn at the density of its monitor;
    // it is built and measured anew at each opening.
    FMenuDpi = WorkAreaAt(Cursor).Dpi;
    HMENU Menu = BuildPopupMenu();
    // The menu must belong to the foreground thread, or it will not close
    // when the user clicks elsewhere.
    SetForegroundWindow(FMainWnd);
    const UINT Id = TrackPopupMenu(Menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, Cursor.x, Cursor.y,
                                   0, FMainWnd, nullptr);
    PostMessageW(FMainWnd, WM_NULL, 0, 0);
    if (Id >= 1 && Id <= FMenuItems.size()) {
        TMenuItem* Item = FMenuItems[Id - 1];
        Guarded([&] { Item->Click(); });
    }
}

LRESULT TWin32Platform::MenuCharResult(wchar_t Key) const {
    // Owner-drawn entries carry no text for the system to search, so the
    // access keys are found in the captions, in both looks alike.
    if (Key >= L'a' && Key <= L'z') Key = static_cast<wchar_t>(Key - L'a' + L'A');
    // Only a to z were folded to capitals above; other keys are compared as typed. Lines and
    // disabled entries are passed over, and of two entries sharing a key the first wins.
    for (std::size_t I = 0; I < FMenuItems.size(); ++I) {
        const TMenuItem& Item = *FMenuItems[I];
        if (!Item.IsLine() && Item.Enabled && AccessKey(Item.Caption) != 0 &&
            static_cast<wchar_t>(AccessKey(Item.Caption)) == Key)
            return MAKELRESULT(I, MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

const TBitmap* TWin32Platform::MenuPicture(const TMenuItem& Item) const {
    return FProgram->TrayMenu().PictureOf(Item);
}

void TWin32Platform::MeasureMenuItem(MEASUREITEMSTRUCT& Measure) {
    if (Measure.itemData < 1 || Measure.itemData > FMenuItems.size()) return;
    TMenuItem* Item = FMenuItems[Measure.itemData - 1];
    if (!FProgram->TrayMenu().OwnerDraw) {
        // The system's look asks only for the picture's size.
        const TBitmap* Picture = MenuPicture(*Item);
        Measure.itemWidth = Picture ? static_cast<UINT>(ScaledToDpi(Picture->Width, FMenuDpi)) : 0;
        Measure.itemHeight = Picture ? static_cast<UINT>(ScaledToDpi(Picture->Height, FMenuDpi)) : 0;
        return;
    }
    HDC DC = GetDC(FMainWnd);
    {
        TGdiCanvas Canvas(DC, FMenuDpi);
        Canvas.Font = MenuFont();
        const TPoint Size = MenuItemSize(*Item, Canvas);
        Measure.itemWidth = static_cast<UINT>(ScaledToDpi(Size.X, FMenuDpi));
        Measure.itemHeight = static_cast<UINT>(ScaledToDpi(Size.Y, FMenuDpi));
    }
    ReleaseDC(FMainWnd, DC);
}

void TWin32Platform::DrawMenuItem(const DRAWITEMSTRUCT& Draw) {
    if (Draw.itemData < 1 || Draw.itemData > FMenuItems.size()) return;
    TMenuItem* Item = FMenuItems[Draw.itemData - 1];
    if (!FProgram->TrayMenu().OwnerDraw) {
        if (const TBitmap* Picture = MenuPicture(*Item)) {
            TGdiCanvas Canvas(Draw.hDC, FMenuDpi);
            const RECT& P = Draw.rcItem;
            const TRect R = UnscaledFromDpi({P.left, P.top, P.right, P.bottom}, FMenuDpi);
            Canvas.DrawBitmap(R.Left + (R.Width() - Picture->Width) / 2,
                              R.Top + (R.Height() - Picture->Height) / 2, *Picture);
        }
        return;
    }
    if (!Item->OnAdvancedDrawItem) return;
    TGdiCanvas Canvas(Draw.hDC, FMenuDpi);
    Canvas.Font = MenuFont();
    const TRect Rect =
        UnscaledFromDpi({Draw.rcItem.left, Draw.rcItem.top, Draw.rcItem.right, Draw.rcItem.bottom}, FMenuDpi);
    uint32_t State = 0;
    if (Draw.itemState & ODS_SELECTED) State |= odsSelected;
    if (Draw.itemState & ODS_HOTLIGHT) State |= odsHotLight;
    Item->OnAdvancedDrawItem(Item, Canvas, Rect, State);
}
