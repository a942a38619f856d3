/*
 * Connects Qt's window system to the core's input router. Mouse, key, focus and paint events go to
 * FRouter in client coordinates, and the router answers through the TInputView methods, which
 * repaint, move the focus, run the hint timers and show the hint. Native child widgets are paired
 * with their models in FNatives: user edits go to the model, SyncNative brings the model's state
 * back, and FSyncing keeps the second from setting off the first. Their mouse and focus events
 * also reach the router, through an event filter. Closing, minimizing, moving and activating are
 * passed to FProgram instead.
 */
#include "platform/linux/qt_main_window.h"

#include "platform/linux/linux_platform.h"
#include "platform/linux/qt_canvas.h"
#include "program/program.h"
#include "resources/pictures.h"
#include "ui/controls/date_time_picker.h"
#include "ui/controls/flat_controls.h"
#include "ui/controls/form.h"
#include "ui/painters/hint_painter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimeEdit>
#include <QWheelEvent>

namespace {

// The X pointer's usual height; the hint goes below it.
const int CursorHeight = 24;
// Windows' drop-down lists are about 240 pixels high.
const int ComboVisibleItems = 14;

template <class T> T* As(TControl* Control) {
    return dynamic_cast<T*>(Control);
}

// QRect's right and bottom are the last pixels inside, TRect's are one past them: left 10 and
// width 5 give a right() of 14 and a Right of 15.
TRect ToTRect(const QRect& Rect) {
    return {Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1};
}

// The keys the router knows.
bool RouterKey(int Key, TRouterKey& Result) {
    // Tab is not here because Qt takes it out earlier and asks focusNextPrevChild. For other keys
    // Result is left unset, so callers must look at the return value first.
    switch (Key) {
    case Qt::Key_Left:
        Result = TRouterKey::Left;
        return true;
    case Qt::Key_Up:
        Result = TRouterKey::Up;
        return true;
    case Qt::Key_Right:
        Result = TRouterKey::Right;
        return true;
    case Qt::Key_Down:
        Result = TRouterKey::Down;
        return true;
    case Qt::Key_PageUp:
        Result = TRouterKey::PageUp;
        return true;
    case Qt::Key_PageDown:
        Result = TRouterKey::PageDown;
        return true;
    case Qt::Key_Home:
        Result = TRouterKey::Home;
        return true;
    case Qt::Key_End:
        Result = TRouterKey::End;
        return true;
    case Qt::Key_Space:
        Result = TRouterKey::Space;
        return true;
    default:
        return false;
    }
}

} // namespace

// The flat hint window: never activated, no taskbar entry, painted by the
// core's hint painter.
class TQtHintWindow : public QWidget {
public:
    TQtHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // The window's size for a text.
    static QSize SizeFor(const std::string& Text) {
        // Measuring needs a painter, and a painter needs a device; one pixel is enough as nothing
        // drawn is kept. The canvas is declared after the painter so that it goes first and can
        // still restore the painter's state.
        QImage Scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter Painter(&Scratch);
        TQtCanvas Canvas(Painter);
        const TPoint Size = MeasureHint(Canvas, Text);
        return {Size.X, Size.Y};
    }

    void ShowText(const std::string& Text, const QPoint& At, const QSize& Size) {
        FText = Text;
        // Placed before it is shown, so that it does not appear at its old place first.
        setGeometry(QRect(At, Size));
        show();
        raise();
        // A hint already visible with the same size would otherwise keep its old text.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        TQtCanvas Canvas(Painter);
        PaintHint(Canvas, {0, 0, width(), height()}, FText);
    }

private:
    std::string FText;
};

TQtMainWindow::TQtMainWindow(TLinuxPlatform& Platform, TProgram& Program)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FPlatform(Platform), FProgram(Program), FForm(Program.MainWindow()),
      FHint(std::make_unique<TQtHintWindow>()) {
    setWindowTitle(ToQString(FForm.Caption()));
    setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(ProgramPicture(PictureProgramIcon32)))));
    // The splitter moves a border inside; the window keeps the designed size.
    setFixedSize(FForm.ClientWidth, FForm.ClientHeight);
    // Qt does not clear the background before paintEvent, so the router's painting has to cover
    // the whole area asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and the router could not
    // follow the pointer for hints and cursors.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The window itself has the keys when it comes up, as on Windows; Qt
    // would give them to the first native widget.
    setFocus();

    // One start gives at most one TimerElapsed; the router starts the timer again when it wants
    // another.
    for (QTimer* Timer : {&FHintShowTimer, &FHintHideTimer})
        Timer->setSingleShot(true);
    connect(&FHintShowTimer, &QTimer::timeout, this,
            [this] { FRouter->TimerElapsed(TRouterTimer::HintShow); });
    connect(&FHintHideTimer, &QTimer::timeout, this,
            [this] { FRouter->TimerElapsed(TRouterTimer::HintHide); });

    // The widgets come before the router: until FNatives is filled, SyncNative and ShowNative find
    // no widget and do nothing.
    CreateNatives();
    FRouter = FProgram.CreateInputRouter(static_cast<TInputView&>(*this));
}

TQtMainWindow::~TQtMainWindow() {
    // The router lets go of the models before the widgets go.
    FRouter.reset();
    for (const TNative& Native : FNatives)
        Native.Widget->removeEventFilter(this);
}

// showNormal also clears the minimized state that changeEvent leaves on the hidden window.
void TQtMainWindow::Present() {
    showNormal();
    raise();
    activateWindow();
}

void TQtMainWindow::Conceal() {
    hide();
}

// Hiding counts as the mouse leaving, just as in leaveEvent.
void TQtMainWindow::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    if (FRouter) FRouter->MouseLeave();
}

// The whole frame must lie on one screen; a place across two screens is not used. With a work area
// from 0 to 1920 and a frame 440 wide, Left may be 1480 but not 1481. move() takes the frame's
// corner, the same corner moveEvent stores, so the window does not drift by its title bar from run
// to run.
void TQtMainWindow::PlaceAtStoredPosition() {
    const QPoint Stored(FForm.Left(), FForm.Top());
    const QRect Wanted(Stored, frameGeometry().size());
    for (QScreen* Screen : QGuiApplication::screens())
        if (Screen->availableGeometry().contains(Wanted)) {
            move(Stored);
            return;
        }
}

QWidget* TQtMainWindow::NativeWidget(const TControl& Control) const {
    for (const TNative& Native : FNatives)
        if (Native.Control == &Control) return Native.Widget;
    return nullptr;
}

// ---- Native widgets ----------------------------------------------------------------

void TQtMainWindow::CreateNatives() {
    // Creates one widget for each native control and connects its user signals to the model. A
    // further kind of native control needs a branch both here and in SyncNative.
    const QFont Font = ToQFont(FForm.Font);
    for (TControl* Control : FProgram.NativeControls()) {
        QWidget* Widget = nullptr;
        if (auto* Model = As<TFlatComboBox>(Control)) {
            auto* Combo = new QComboBox(this);
            // Only the DropDown style lets the user type; other styles can only pick from the
            // list.
            Combo->setEditable(Model->Style() == TComboStyle::DropDown);
            Combo->setInsertPolicy(QComboBox::NoInsert); // Enter does not add the text as an item
            Combo->setMaxVisibleItems(ComboVisibleItems);
            Combo->setFrame(false);
            for (const std::string& Item : Model->Items)
                Combo->addItem(ToQString(Item));
            connect(Combo, &QComboBox::activated, this, [this, Model](int Index) {
                if (!FSyncing) Guarded([&] { Model->UserSelect(Index); });
            });
            // A combo box has a line edit only when it is editable.
            if (QLineEdit* Line = Combo->lineEdit())
                connect(Line, &QLineEdit::textEdited, this, [this, Model](const QString& Text) {
                    if (!FSyncing) Guarded([&] { Model->UserSetText(FromQString(Text)); });
                });
            Widget = Combo;
        } else if (As<TFlatEdit>(Control)) {
            auto* Edit = new QLineEdit(this);
            Edit->setReadOnly(true);
            Edit->setFrame(false);
            Widget = Edit;
        } else if (auto* Time = As<TDateTimePicker>(Control)) {
            auto* Picker = new QTimeEdit(this);
            Picker->setDisplayFormat("H:mm:ss");
            Picker->setFrame(false);
            // Unlike activated and textEdited, timeChanged also comes when the program sets the
            // time, so here FSyncing is what keeps SyncNative from being taken for the user.
            connect(Picker, &QTimeEdit::timeChanged, this, [this, Time](QTime Value) {
                if (!FSyncing)
                    Guarded([&] {
                        Time->UserSetTime(EncodeTime(Value.hour(), Value.minute(), Value.second(), 0));
                    });
            });
            Widget = Picker;
        }
        Widget->setFont(Font);
        // One pixel inside the model's place: the flat frame is painted around.
        TRect R = Control->BoundsRect();
        // BoundsRect is relative to the parent, so the offsets of the parents below the form are
        // added up. A control at Left 10 in a panel at Left 50 gets R.Left 60; with a width of
        // 100, its widget starts at 61 and is 98 wide.
        for (const TControl* Parent = Control->Parent(); Parent && Parent != &FForm;
             Parent = Parent->Parent())
            R = {R.Left + Parent->Left(), R.Top + Parent->Top(), R.Right + Parent->Left(),
                 R.Bottom + Parent->Top()};
        Widget->setGeometry(R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2);
        FNatives.push_back({Control, Widget});
        ForwardMouseOf(Widget, Control);
        // Inner widgets, such as the line edit of an editable combo box, get mouse events of their
        // own, so they are registered for the same control.
        for (QWidget* Child : Widget->findChildren<QWidget*>())
            ForwardMouseOf(Child, Control);
    }
}

// A native widget takes the mouse from the main window: without its moves the
// router would see the control only on the frame around it, and its hint
// would show only there.
void TQtMainWindow::ForwardMouseOf(QWidget* Widget, TControl* Control) {
    Widget->setMouseTracking(true);
    Widget->installEventFilter(this);
    FForwarded[Widget] = Control;
}

// Only listens: the base class's answer lets the event go on to the widget, which still handles
// its own clicks and keys. Widgets not in FForwarded, and events while there is no router, pass
// straight through.
bool TQtMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
    const auto Found = FForwarded.find(Watched);
    if (Found == FForwarded.end() || !FRouter) return QWidget::eventFilter(Watched, Event);
    auto* Widget = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
    case QEvent::MouseMove: {
        // The position is relative to the widget and the router wants the window's: 5,4 in a
        // widget at 61,30 becomes 66,34.
        const QPoint At = Widget->mapTo(this, static_cast<QMouseEvent*>(Event)->position().toPoint());
        // No button is reported, so a drag inside a native widget, such as selecting text, is not
        // a drag for the router.
        FRouter->MouseMove(At.x(), At.y(), false);
        UpdateCursor(At.x(), At.y());
        break;
    }
    case QEvent::Leave:
        FRouter->MouseLeave();
        break;
    case QEvent::MouseButtonPress:
        FRouter->CancelHint();
        break;
    case QEvent::FocusIn:
        FRouter->NativeFocused(*Found->second);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Copies the model's state into its widget; painted controls have none and are skipped. The casts
// hold because the models are tested in the same order as in CreateNatives, which chose the
// widget's class.
void TQtMainWindow::SyncNative(TControl& Control) {
    QWidget* Widget = NativeWidget(Control);
    if (!Widget) return;
    FSyncing = true;
    Widget->setEnabled(Control.Enabled());
    if (auto* Model = As<TFlatComboBox>(&Control)) {
        auto* Combo = static_cast<QComboBox*>(Widget);
        if (Model->Style() == TComboStyle::DropDownList) {
            Combo->setCurrentIndex(Model->ItemIndex());
        } else {
            const QString Text = ToQString(Model->Text());
            // Setting even the same text would move the text cursor to the end while the user is
            // typing.
            if (Combo->currentText() != Text) Combo->setEditText(Text);
        }
    } else if (auto* Edit = As<TFlatEdit>(&Control)) {
        static_cast<QLineEdit*>(Widget)->setText(ToQString(Edit->Text()));
    } else if (auto* Picker = As<TDateTimePicker>(&Control)) {
        const TSystemTime Time = DecodeDateTime(Picker->DateTime());
        static_cast<QTimeEdit*>(Widget)->setTime(QTime(Time.Hour, Time.Minute, Time.Second));
    }
    FSyncing = false;
}

void TQtMainWindow::ShowNative(TControl& Control, bool Shown) {
    QWidget* Widget = NativeWidget(Control);
    if (!Widget) return;
    QWidget* Focus = QApplication::focusWidget();
    // The focus moves to the window before the widget is hidden, so that Qt does not pick the next
    // widget itself. The focus may also be in a child of the widget.
    if (!Shown && Focus && (Focus == Widget || Widget->isAncestorOf(Focus))) setFocus();
    Widget->setVisible(Shown);
}

// For nullptr or a painted control the window itself takes the focus, and the keys then arrive in
// keyPressEvent. The Tab reason makes a line edit select its whole text.
void TQtMainWindow::FocusNative(TControl* Control) {
    QWidget* Widget = Control ? NativeWidget(*Control) : nullptr;
    if (Widget)
        Widget->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

// ---- What the router asks ----------------------------------------------------------

void TQtMainWindow::Repaint(const TRect& Area) {
    update(QRect(Area.Left, Area.Top, Area.Width(), Area.Height()));
}

void TQtMainWindow::CaptureMouse(bool) {
    // Qt keeps the mouse for the widget a button went down on.
}

void TQtMainWindow::ShowHint(const std::string& Text, int, int) {
    // The pointer itself rather than the last move: the hint goes below the
    // pointer over a native widget too.
    const QPoint Cursor = QCursor::pos();
    // PlaceHint needs the size to keep the hint within the work area, so the text is measured
    // first.
    const QSize Size = TQtHintWindow::SizeFor(Text);
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    FPlatform.WorkArea(Left, Top, Right, Bottom);
    const TPoint At = PlaceHint({Cursor.x(), Cursor.y()}, CursorHeight, {Left, Top, Right, Bottom},
                                {Size.width(), Size.height()});
    FHint->ShowText(Text, {At.X, At.Y}, Size);
}

void TQtMainWindow::HideHint() {
    if (FHint->isVisible()) FHint->hide();
}

// Starting a timer that already runs begins its wait anew.
void TQtMainWindow::StartTimer(TRouterTimer Timer, int Milliseconds) {
    (Timer == TRouterTimer::HintShow ? FHintShowTimer : FHintHideTimer).start(Milliseconds);
}

void TQtMainWindow::StopTimer(TRouterTimer Timer) {
    (Timer == TRouterTimer::HintShow ? FHintShowTimer : FHintHideTimer).stop();
}

bool TQtMainWindow::IsActive() const {
    return isActiveWindow();
}

void TQtMainWindow::Guarded(const std::function<void()>& Action) {
    FPlatform.Guarded(Action);
}

// ---- Events --------------------------------------------------------------------------

void TQtMainWindow::paintEvent(QPaintEvent* Event) {
    // The painter is outside the guarded action, so the canvas is gone, with the painter's state
    // restored, before the painter ends.
    QPainter Painter(this);
    Guarded([&] {
        TQtCanvas Canvas(Painter);
        FRouter->Paint(Canvas, ToTRect(Event->rect()));
    });
}

void TQtMainWindow::UpdateCursor(int X, int Y) {
    switch (FRouter->CursorAt(X, Y)) {
    case TRouterCursor::Hand:
        setCursor(Qt::PointingHandCursor);
        break;
    case TRouterCursor::SizeWE:
        setCursor(Qt::SizeHorCursor);
        break;
    case TRouterCursor::Arrow:
        unsetCursor();
        break;
    }
}

// While a button is held Qt keeps sending moves from outside the window, so the coordinates can be
// negative or beyond the client area.
void TQtMainWindow::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    FRouter->MouseMove(At.x(), At.y(), (Event->buttons() & Qt::LeftButton) != 0);
    UpdateCursor(At.x(), At.y());
}

void TQtMainWindow::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const QPoint At = Event->position().toPoint();
    FRouter->ButtonDown(At.x(), At.y());
}

// Qt sends this in place of the second press; without it every second click of a fast series would
// be lost.
void TQtMainWindow::mouseDoubleClickEvent(QMouseEvent* Event) {
    mousePressEvent(Event);
}

void TQtMainWindow::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    const QPoint At = Event->position().toPoint();
    FRouter->ButtonUp(At.x(), At.y());
}

void TQtMainWindow::wheelEvent(QWheelEvent* Event) {
    // Whole notches of 15 degrees; a fine-grained wheel adds up.
    FWheelRest += Event->angleDelta().y();
    // Angles are in eighths of a degree, 120 to a notch. Three steps of 50 give 150: one notch,
    // and 30 stays for later. Division rounds toward zero, so -150 gives -1 and leaves -30.
    const int Notches = FWheelRest / 120;
    FWheelRest -= Notches * 120;
    const QPoint At = Event->position().toPoint();
    if (Notches != 0) FRouter->Wheel(At.x(), At.y(), Notches);
}

void TQtMainWindow::leaveEvent(QEvent*) {
    FRouter->MouseLeave();
}

// Keys a native widget ignores come here too, as Qt passes them on to the parent. What the router
// does not use goes on to Qt.
void TQtMainWindow::keyPressEvent(QKeyEvent* Event) {
    TRouterKey Key;
    const bool Shift = (Event->modifiers() & Qt::ShiftModifier) != 0;
    if (RouterKey(Event->key(), Key) && FRouter->KeyDown(Key, Shift)) return;
    QWidget::keyPressEvent(Event);
}

// Qt hands a child's request up to its window, so this one override serves them all. Next is false
// for Shift+Tab, hence Shift is its opposite.
bool TQtMainWindow::focusNextPrevChild(bool Next) {
    // Tab and Shift+Tab, in the main window and in its native widgets alike.
    return FRouter->KeyDown(TRouterKey::Tab, !Next);
}

// Tells the router whether the window itself has the keys. When a native widget takes them,
// focusOutEvent comes first and then NativeFocused from the event filter.
void TQtMainWindow::focusInEvent(QFocusEvent* Event) {
    FRouter->SurfaceFocus(true);
    QWidget::focusInEvent(Event);
}

void TQtMainWindow::focusOutEvent(QFocusEvent* Event) {
    FRouter->SurfaceFocus(false);
    QWidget::focusOutEvent(Event);
}

// Ignoring the event keeps Qt from closing the window itself; what happens is left to the
// program's Close command.
void TQtMainWindow::closeEvent(QCloseEvent* Event) {
    // The close button only hides the window.
    Event->ignore();
    FProgram.MainWindowCommand(TWindowCommand::Close);
}

void TQtMainWindow::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // The hint is a window of its own and would otherwise stay on the screen over the program the
    // user changed to.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        HideHint();
    } else if (Event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Minimizing hides the window. Its minimized state stays until it is
        // shown again (in its normal state): changed while hidden, the state
        // would map the window again as an empty frame.
        QTimer::singleShot(0, this, [this] { FProgram.MainWindowCommand(TWindowCommand::Minimize); });
    }
}

void TQtMainWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    // Moves of a hidden window, such as the placing before it is first shown, are not the user's
    // and do not change the stored position.
    if (!isVisible()) return;
    const QRect Frame = frameGeometry();
    FForm.SetBoundsRect({Frame.left(), Frame.top(), Frame.right() + 1, Frame.bottom() + 1});
    FProgram.MainWindowMoved();
}

bool TQtMainWindow::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) FProgram.MainWindowActivated();
    return QWidget::event(Event);
}
