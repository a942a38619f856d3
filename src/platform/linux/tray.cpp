#include "platform/linux/tray.h"

#include "platform/linux/linux_platform.h"
#include "platform/linux/qt_canvas.h"
#include "platform/linux/sni_item.h"
#include "platform/linux/xembed_icon.h"
#include "program/program.h"
#include "resources/pictures.h"
#include "ui/menus/kxAlterMenu.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QStyleOptionMenuItem>
#include <QToolTip>
#include <QWindow>

#include <map>

namespace {

// How long after a window of ours was hidden Qt may still report that the
// focus left it (its X connection waits 400 ms for the focus to come back).
constexpr qint64 FocusLeaveMs = 600;

// Whether the user pressed a key or a button while the menu was open.
struct TMenuTouched : QObject {
    bool Touched = false;
    bool eventFilter(QObject*, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            Touched = true;
            break;
        default:
            break;
        }
        return false;
    }
};

// The font of menu entries: the desktop's menu font at the system's menu size.
TFont MenuFont() {
    TFont Font;
    Font.Name = FromQString(QGuiApplication::font().family());
    Font.Height = -12;
    Font.Charset = gb2312Charset;
    return Font;
}

// The flat look: each entry measured and painted by the menu painter through
// the canvas; Qt keeps the keyboard, the highlight and the access keys.
class TFlatMenuStyle : public QProxyStyle {
public:
    // The keys include the tab and the shortcut text, since Qt passes the action's whole text in
    // the option. The pointers are borrowed from the program's menu and filled in by BuildMenu.
    std::map<QString, TMenuItem*> Items; // by the action's text
    TMenuItem* Line = nullptr;           // any separator

    TMenuItem* ItemOf(const QStyleOptionMenuItem& Option) const {
        if (Option.menuItemType == QStyleOptionMenuItem::Separator) return Line;
        const auto Found = Items.find(Option.text);
        return Found == Items.end() ? nullptr : Found->second;
    }

    QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                           const QWidget* Widget) const override {
        if (Type == CT_MenuItem)
            if (const auto* Menu = qstyleoption_cast<const QStyleOptionMenuItem*>(Option))
                if (TMenuItem* Item = ItemOf(*Menu)) {
                    // Measuring needs a canvas, and no painter is passed in here; a 1 by 1 image
                    // serves, as nothing drawn on it is kept.
                    QImage Scratch(1, 1, QImage::Format_RGB32);
                    QPainter Painter(&Scratch);
                    TQtCanvas Canvas(Painter);
                    Canvas.Font = MenuFont();
                    const TPoint Measured = MenuItemSize(*Item, Canvas);
                    return QSize(Measured.X, Measured.Y);
                }
        return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
    }

    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
        if (Element == CE_MenuItem)
            if (const auto* Menu = qstyleoption_cast<const QStyleOptionMenuItem*>(Option))
                if (TMenuItem* Item = ItemOf(*Menu)) {
                    // An entry without a paint handler leaves its area as it is; the base style is
                    // not asked, as it would draw in its own look.
                    if (!Item->OnAdvancedDrawItem) return;
                    TQtCanvas Canvas(*Painter);
                    Canvas.Font = MenuFont();
                    const QRect& R = Menu->rect;
                    uint32_t State = 0;
                    if (Menu->state & State_Selected) State |= odsSelected;
                    // QRect::right() is the last pixel inside, while the handler gets the edge
                    // just past it: an entry at left 3 and 100 wide has right() 102 and is passed
                    // 103.
                    Item->OnAdvancedDrawItem(Item, Canvas, {R.left(), R.top(), R.right() + 1, R.bottom() + 1},
                                             State);
                    return;
                }
        if (Element == CE_MenuEmptyArea) {
            Painter->fillRect(Option->rect, ToQColor(clMenu));
            return;
        }
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
    }

    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget) const override {
        if (Element == PE_PanelMenu || Element == PE_FrameMenu) {
            // A flat frame in the shadow colour round the menu's own colour.
            if (Element == PE_PanelMenu) Painter->fillRect(Option->rect, ToQColor(clMenu));
            Painter->setPen(ToQColor(clBtnShadow));
            Painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws one pixel beyond a rectangle's width and height, so an area
            // 100 wide is drawn as 99 to keep the right edge inside.
            Painter->drawRect(Option->rect.adjusted(0, 0, -1, -1));
            return;
        }
        QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    }

    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
        switch (Metric) {
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 2;
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(Metric, Option, Widget);
        }
    }
};

} // namespace

TLinuxTray::TLinuxTray(TLinuxPlatform& Platform, TProgram& Program, std::unique_ptr<TXEmbedIcon> XEmbedIcon,
                       bool HostAtStart)
    : FPlatform(Platform), FProgram(Program), FXEmbedIcon(std::move(XEmbedIcon)), FHostAtStart(HostAtStart) {
    TSniHandlers Handlers;
    // A click on the item does what the double click does in an XEmbed tray.
    Handlers.Activated = [this] { FPlatform.Guarded([this] { FProgram.TrayDoubleClicked(); }); };
    Handlers.MenuRequested = [this](int X, int Y) { PopupMenu(X == 0 && Y == 0 ? QPoint() : QPoint(X, Y)); };
    Handlers.WheelTurned = [this](int Notches) {
        FPlatform.Guarded([&] { FProgram.TrayWheelTurned(Notches); });
    };
    Handlers.HostedChanged = [this] { FollowHost(); };
    FItem = std::make_unique<TSniItem>(std::move(Handlers));
    FItem->SetToolTip(ToQString(Program.TrayHint()));

    FToolTipWait.setSingleShot(true);
    QObject::connect(&FToolTipWait, &QTimer::timeout,
                     [this] { QToolTip::showText(QCursor::pos(), ToQString(FProgram.TrayHint())); });
    if (!FXEmbedIcon) return;
    // What the icon reports acts from the event loop, as the item's calls do:
    // a menu held open never runs inside the icon's own event handling.
    TXEmbedHandlers Icon;
    Icon.DoubleClicked = [this] {
        QTimer::singleShot(0, [this] { FPlatform.Guarded([this] { FProgram.TrayDoubleClicked(); }); });
    };
    Icon.MenuRequested = [this](int X, int Y) { QTimer::singleShot(0, [this, X, Y] { PopupMenu(QPoint(X, Y)); }); };
    Icon.WheelTurned = [this](int Notches) {
        QTimer::singleShot(0, [this, Notches] { FPlatform.Guarded([&] { FProgram.TrayWheelTurned(Notches); }); });
    };
    Icon.PointerOver = [this](bool Over) { PointerOver(Over); };
    FXEmbedIcon->SetHandlers(std::move(Icon));
    const QStyleHints* Hints = QGuiApplication::styleHints();
    FXEmbedIcon->SetDoubleClick(static_cast<uint32_t>(Hints->mouseDoubleClickInterval()),
                                Hints->mouseDoubleClickDistance());
    FXEmbedEvents = std::make_unique<QSocketNotifier>(FXEmbedIcon->Descriptor(), QSocketNotifier::Read);
    QObject::connect(FXEmbedEvents.get(), &QSocketNotifier::activated, [this] {
        FXEmbedIcon->ProcessEvents();
        if (FXEmbedIcon->Lost()) FXEmbedEvents->setEnabled(false);
    });
    // Whatever came before the notifier existed.
    FXEmbedIcon->ProcessEvents();
}

// Defined here because FFlatStyle needs the whole QStyle type to delete it, and the header only
// declares that class.
TLinuxTray::~TLinuxTray() = default;

void TLinuxTray::Show() {
    FShown = true;
    // A host that ran at start takes the item; otherwise the XEmbed tray
    // shows the icon (docked already at start), and a host that appears later
    // takes it over.
    FItem->Publish();
    if (!FHostAtStart && FXEmbedIcon) FXEmbedIcon->Show();
}

bool TLinuxTray::Available() {
    if (FItem->Hosted() || FHostAtStart) return true;
    return FXEmbedIcon && FXEmbedIcon->TrayRunning();
}

void TLinuxTray::FollowHost() {
    if (!FShown) return;
    if (FItem->Hosted()) {
        if (FXEmbedIcon) FXEmbedIcon->Hide();
        PointerOver(false);
    } else {
        FHostAtStart = false;
        if (FXEmbedIcon) FXEmbedIcon->Show();
    }
}

void TLinuxTray::PointerOver(bool Over) {
    if (Over) {
        FToolTipWait.start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
        return;
    }
    FToolTipWait.stop();
    QToolTip::hideText();
}

std::unique_ptr<QMenu> TLinuxTray::BuildMenu() {
    TPopupMenu& Menu = FProgram.TrayMenu();
    auto Result = std::make_unique<QMenu>();
    auto* Flat = new TFlatMenuStyle; // owned by FFlatStyle below
    FFlatStyle.reset(Flat);
    for (const auto& Entry : Menu.Items().Items()) {
        TMenuItem* Item = Entry.get();
        if (!Item->Visible) continue;
        if (Item->IsLine()) {
            Flat->Line = Item;
            Result->addSeparator();
            continue;
        }
        QString Text = ToQString(Item->Caption);
        // Qt shows what follows a tab in the shortcut column; no key is bound by it.
        if (!Item->ShortCutText.empty()) Text += "\t" + ToQString(Item->ShortCutText);
        QAction* Action = Result->addAction(Text);
        Action->setData(QVariant::fromValue(static_cast<void*>(Item)));
        Action->setEnabled(Item->Enabled);
        if (Item->Checked) {
            Action->setCheckable(true);
            Action->setChecked(true);
        }
        if (Item->Default) {
            QFont Bold = Action->font();
            Bold.setBold(true);
            Action->setFont(Bold);
        }
        if (!Menu.OwnerDraw)
            if (const TBitmap* Picture = Menu.PictureOf(*Item))
                Action->setIcon(QIcon(QPixmap::fromImage(ToQImage(*Picture))));
        Flat->Items[Action->text()] = Item;
    }
    // Set on this menu alone, which does not take ownership. Without OwnerDraw the filled style
    // stays unused and the menu keeps the system's look.
    if (Menu.OwnerDraw) Result->setStyle(Flat);
    return Result;
}

void TLinuxTray::PopupMenu(QPoint At) {
    if (FMenuOpen) return;
    FMenuOpen = true;
    std::unique_ptr<QMenu> Menu = BuildMenu();
    // A corner at the cursor: to its right and below it where the menu fits,
    // otherwise to its left or above it.
    const QPoint Cursor = At.isNull() ? QCursor::pos() : At;
    QPoint Where = Cursor;
    const QSize Size = Menu->sizeHint();
    if (const QScreen* Screen = QGuiApplication::screenAt(Cursor)) {
        const QRect Area = Screen->geometry();
        if (Where.x() + Size.width() > Area.right() + 1) Where.rx() -= Size.width();
        if (Where.y() + Size.height() > Area.bottom() + 1) Where.ry() -= Size.height();
    }
    // A window of ours hidden a moment ago (a double click on the icon) may
    // still be Qt's focus window: Qt hears that the focus left it only a
    // while later, counts that as the program losing the focus and closes
    // every popup, the menu just opened among them. A menu closed that way,
    // before the user touched it, is opened again once.
    const QWindow* Focus = QGuiApplication::focusWindow();
    bool FocusLeaving = Focus && !Focus->isVisible();
    QAction* Chosen = nullptr;
    for (;;) {
        TMenuTouched Touched;
        Menu->installEventFilter(&Touched);
        QElapsedTimer Open;
        Open.start();
        Chosen = Menu->exec(Where);
        Menu->removeEventFilter(&Touched);
        if (Chosen || !FocusLeaving || Touched.Touched || Open.elapsed() > FocusLeaveMs) break;
        FocusLeaving = false;
    }
    TMenuItem* Item = Chosen ? static_cast<TMenuItem*>(Chosen->data().value<void*>()) : nullptr;
    Menu.reset();
    FMenuOpen = false;
    if (Item) FPlatform.Guarded([Item] { Item->Click(); });
}
