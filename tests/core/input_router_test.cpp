/*
 * Plays the window shell for the input router: tests feed it mouse, key, timer and focus events
 * and look at the form's controls and at what the router asked of its view. TRecordingView writes
 * those requests down, and the InputRouter fixture ties one such view and one router to the
 * fixture's form. No real time passes, as the tests report a timer's end themselves. A router
 * belongs to the form it was built with, so a test that replaces the form has to drop the router
 * first and build another. Records are usually cleared between preparing a state and acting on it,
 * so that what is checked comes from the action.
 */
#include "support/form_fixture.h"
#include "support/recording_canvas.h"
#include "ui/input/input_router.h"
#include "ui/painters/check_list_painter.h"
#include "ui/painters/slider_painter.h"
#include "ui/painters/switch_painter.h"
#include "ui/painters/tab_strip_painter.h"

#include <algorithm>
#include <functional>

namespace {

// The shell's side, recording what the router asks of it.
class TRecordingView : public TInputView {
public:
    // One entry for a request, in the order made, so a test can compare a whole sequence or look
    // for a single entry.
    std::vector<std::string> Log;
    // Kept apart from Log, so that repaints do not disturb exact comparisons of the other
    // requests.
    std::vector<TRect> Repaints;
    // The answer IsActive() gives; a test sets it to false to act as if another window were in
    // front.
    bool Active = true;
    // The latest capture request alone, without a count. It has to be false again once a click or
    // drag is over.
    bool Captured = false;

    bool Logged(const std::string& Entry) const {
        return std::find(Log.begin(), Log.end(), Entry) != Log.end();
    }
    // Drops the records but leaves Active and Captured, which are states and not history.
    void Clear() {
        Log.clear();
        Repaints.clear();
    }

    void Repaint(const TRect& Area) override { Repaints.push_back(Area); }
    void SyncNative(TControl& Control) override { Log.push_back("SyncNative " + Control.Name()); }
    void ShowNative(TControl& Control, bool Shown) override {
        Log.push_back((Shown ? "ShowNative " : "HideNative ") + Control.Name());
    }
    void FocusNative(TControl* Control) override {
        // A null control means that the main window itself takes the keyboard, as it does for
        // controls the router draws.
        Log.push_back("FocusNative " + (Control ? Control->Name() : std::string("(main)")));
    }
    void CaptureMouse(bool Capture) override { Captured = Capture; }
    void ShowHint(const std::string& Text, int X, int Y) override {
        Log.push_back("ShowHint " + Text + " at " + std::to_string(X) + "," + std::to_string(Y));
    }
    void HideHint() override { Log.push_back("HideHint"); }
    void StartTimer(TRouterTimer Timer, int Milliseconds) override {
        // Nothing is really started: the entry holds the delay asked for, and the test calls
        // TimerElapsed() when that time is to be over.
        Log.push_back(std::string("StartTimer ") + (Timer == TRouterTimer::HintShow ? "show " : "hide ") +
                      std::to_string(Milliseconds));
    }
    void StopTimer(TRouterTimer Timer) override {
        Log.push_back(std::string("StopTimer ") + (Timer == TRouterTimer::HintShow ? "show" : "hide"));
    }
    bool IsActive() const override { return Active; }
    void Guarded(const std::function<void()>& Action) override {
        // Turns an EError into a log entry, so the router's caller goes on as after a reported
        // error. Other exception types pass through and fail the test.
        try {
            Action();
        } catch (const EError& Error) {
            Log.push_back(std::string("Error ") + Error.what());
        }
    }
};

class InputRouter : public TFormFixture {
public:
    TRecordingView View;
    // Held by pointer because it refers to one particular form: it must be reset before that form
    // is destroyed and made anew for the next. Being declared after View, it is also destroyed
    // before it.
    std::unique_ptr<TInputRouter> Router;

    void SetUp() override {
        // The base has to run first, since it makes the form that the router is built on. Clearing
        // at the end drops whatever the router asked of the view while being constructed.
        TFormFixture::SetUp();
        Router = std::make_unique<TInputRouter>(*Form, View);
        View.Clear();
    }

    void ShowPage(int Index) {
        // Changing the page itself causes repaints and shows or hides native windows; these are
        // cleared away so a test starts with empty records.
        Form->PageControl1.SetActivePageIndex(Index);
        View.Clear();
    }
    // A point of a control, relative to its top-left corner, in the client area.
    TPoint At(const TControl& Control, int X, int Y) const {
        // The offsets are not limited to the control, which lets a test aim beside it: X equal to
        // Width() is the first column outside.
        const TRect R = Router->ClientRect(Control);
        return {R.Left + X, R.Top + Y};
    }
    TPoint Middle(const TControl& Control) const { return At(Control, Control.Width() / 2, Control.Height() / 2); }
    void Click(TPoint P) {
        // Press and release at the same point with no move between, so hover and hint state are
        // not set up by a click.
        Router->ButtonDown(P.X, P.Y);
        Router->ButtonUp(P.X, P.Y);
    }
    void Drag(TPoint From, TPoint To) {
        Router->ButtonDown(From.X, From.Y);
        // The last argument says that the button is down. A single move jumps to the end point, so
        // no positions in between are seen.
        Router->MouseMove(To.X, To.Y, true);
        Router->ButtonUp(To.X, To.Y);
    }
    // Rests the mouse on a control until the hint's delay is over.
    void Rest(const TControl& Control) {
        const TPoint P = Middle(Control);
        // The control must be newly entered for the delay to start, so callers that rest on the
        // same control again call MouseLeave() first. The timer is reported as over even if the
        // router never started it, which also tests controls without a hint.
        Router->MouseMove(P.X, P.Y, false);
        Router->TimerElapsed(TRouterTimer::HintShow);
    }
    std::vector<std::string> Hints() const {
        std::vector<std::string> Shown;
        // An entry reads "ShowHint <text> at <x>,<y>" and the prefix is 9 characters long. For
        // "ShowHint abc at 5,6" the separator is found at 12, so 12 - 9 = 3 characters are taken:
        // abc. A hint's text must therefore not contain " at " itself.
        for (const std::string& Entry : View.Log)
            if (Entry.rfind("ShowHint ", 0) == 0) Shown.push_back(Entry.substr(9, Entry.find(" at ") - 9));
        return Shown;
    }
};

TEST_F(InputRouter, MouseDrivesEachControl) {
    // Worked out on the fixture's first form, which the loop below destroys. The number stays
    // right because the later forms are built the same way.
    const int MaxTop = CheckListMaxTopIndex(Form->FlatCheckListBox1);
    const struct {
        const char* What;
        int Page;
        // Act and Result receive the form as a parameter instead of capturing it, because a
        // captured reference would dangle once the loop replaces the form.
        std::function<void(InputRouter&, TForm1&)> Act;
        std::function<int(TForm1&)> Result;
        // Some cases pack two results into one number: 249 * 1000 + 440 stands for a page control
        // 249 wide and a right edge of Panel2 at 440, so moving the border must not push the panel
        // past the window.
        int Expected;
    } Cases[] = {
        {"a click on the slider's top sets the maximum", 0,
         [](InputRouter& T, TForm1& F) { T.Click(T.At(F.VrTrackBar1, 20, TrackBarThumbCentre(F.VrTrackBar1, 100))); },
         [](TForm1& F) { return F.VrTrackBar1.Position(); }, 100},
        {"dragging the slider to its bottom sets the minimum", 0,
         [](InputRouter& T, TForm1& F) {
             // The drag ends 40 pixels below the control. The slider must go on following the
             // pointer out there and stop at its minimum instead of running below 0.
             T.Drag(T.At(F.VrTrackBar1, 20, TrackBarThumbCentre(F.VrTrackBar1, 60)),
                    T.At(F.VrTrackBar1, 20, F.VrTrackBar1.Height() + 40));
         },
         [](TForm1& F) { return F.VrTrackBar1.Position(); }, 0},
        {"moving over the slider without the button changes nothing", 0,
         [](InputRouter& T, TForm1& F) {
             // The point lies near the upper end, where a press would set a value far above 30, so
             // a move wrongly taken for a drag would show.
             F.VrTrackBar1.SetPosition(30);
             const TPoint P = T.At(F.VrTrackBar1, 20, 5);
             T.Router->MouseMove(P.X, P.Y, false);
         },
         [](TForm1& F) { return F.VrTrackBar1.Position(); }, 30},
        {"a click on the switch's left stop", 0,
         [](InputRouter& T, TForm1& F) { T.Click(T.At(F.VrSwitch1, SwitchKnobRect(F.VrSwitch1, 0).Left + 1, 19)); },
         [](TForm1& F) { return F.VrSwitch1.Offset(); }, 0},
        {"dragging the switch to the right", 0,
         [](InputRouter& T, TForm1& F) { T.Drag(T.Middle(F.VrSwitch1), T.At(F.VrSwitch1, 60, 19)); },
         [](TForm1& F) { return F.VrSwitch1.Offset(); }, 2},
        {"a click toggles a check box", 0, [](InputRouter& T, TForm1& F) { T.Click(T.Middle(F.FlatCheckBoxScreen)); },
         [](TForm1& F) { return int(F.FlatCheckBoxScreen.Checked()); }, 0},
        {"a button released elsewhere does not click", 0,
         [](InputRouter& T, TForm1& F) {
             const TPoint P = T.Middle(F.FlatCheckBoxScreen);
             // Pressed inside and released 40 pixels lower, outside the box. The box starts
             // ticked, as the toggle case above shows by ending at 0, so 1 means no click
             // happened.
             T.Router->ButtonDown(P.X, P.Y);
             T.Router->ButtonUp(P.X, P.Y + 40);
         },
         [](TForm1& F) { return int(F.FlatCheckBoxScreen.Checked()); }, 1},
        {"a click just right of a check box misses it", 0,
         [](InputRouter& T, TForm1& F) { T.Click(T.At(F.FlatCheckBoxScreen, F.FlatCheckBoxScreen.Width(), F.FlatCheckBoxScreen.Height() / 2)); },
         [](TForm1& F) { return int(F.FlatCheckBoxScreen.Checked()); }, 1},
        {"a click checks a radio button", 0, [](InputRouter& T, TForm1& F) { T.Click(T.Middle(F.FlatRadioButtonMaster)); },
         [](TForm1& F) { return int(F.FlatRadioButtonMaster.Checked()); }, 1},
        {"a click on a tab shows its page", 0,
         [](InputRouter& T, TForm1& F) {
             // TabRects gives rectangles relative to the page control, which is why they go
             // through At(); index 3 is the fourth tab.
             const TRect Tab = TabRects(F.PageControl1)[3];
             T.Click(T.At(F.PageControl1, Tab.Left + 3, Tab.Top + 3));
         },
         [](TForm1& F) { return F.PageControl1.ActivePageIndex(); }, 3},
        {"a click on a row highlights it", 3,
         [](InputRouter& T, TForm1& F) { T.Click(T.At(F.FlatCheckListBox1, 100, CheckListRowRect(F.FlatCheckListBox1, 2).Top + 3)); },
         [](TForm1& F) { return F.FlatCheckListBox1.ItemIndex(); }, 2},
        {"a click on a row's check box toggles it", 3,
         [](InputRouter& T, TForm1& F) {
             // The result is ten times the tick plus the highlighted row. Row 1 unticked with no
             // row highlighted gives 0 * 10 - 1 = -1; a click that also highlighted the row would
             // give 1, and one that did nothing 9.
             const TRect Box = CheckListCheckBoxRect(F.FlatCheckListBox1, 1);
             T.Click(T.At(F.FlatCheckListBox1, Box.Left + 2, Box.Top + 2));
         },
         [](TForm1& F) { return int(F.FlatCheckListBox1.Checked(1)) * 10 + F.FlatCheckListBox1.ItemIndex(); }, -1},
        {"the scroll bar's lower arrow scrolls one row", 3,
         [](InputRouter& T, TForm1& F) {
             const TRect Down = CheckListScrollBarRects(F.FlatCheckListBox1).LineDown;
             T.Click(T.At(F.FlatCheckListBox1, Down.Left + 2, Down.Top + 2));
         },
         [](TForm1& F) { return F.FlatCheckListBox1.TopIndex; }, 1},
        {"dragging the thumb to the bottom scrolls to the end", 3,
         [](InputRouter& T, TForm1& F) {
             // The rectangles are read before the press, as the thumb moves with the drag. The end
             // point lies beyond the thumb's track, so the list must stop at MaxTop.
             const TCheckListScrollBar Bar = CheckListScrollBarRects(F.FlatCheckListBox1);
             T.Drag(T.At(F.FlatCheckListBox1, Bar.Thumb.Left + 2, Bar.Thumb.Top + 2),
                    T.At(F.FlatCheckListBox1, Bar.Thumb.Left + 2, Bar.LineDown.Top + 20));
         },
         [](TForm1& F) { return F.FlatCheckListBox1.TopIndex; }, MaxTop},
        {"dragging across the rows does not scroll", 3,
         [](InputRouter& T, TForm1& F) { T.Drag(T.At(F.FlatCheckListBox1, 100, 5), T.At(F.FlatCheckListBox1, 100, 170)); },
         [](TForm1& F) { return F.FlatCheckListBox1.TopIndex; }, 0},
        {"the wheel towards the user scrolls the list three rows a notch", 3,
         [](InputRouter& T, TForm1& F) {
             const TPoint P = T.Middle(F.FlatCheckListBox1);
             // One notch towards the user is -1 and moves the list down, from top row 0 to 3.
             T.Router->Wheel(P.X, P.Y, -1);
         },
         [](TForm1& F) { return F.FlatCheckListBox1.TopIndex; }, 3},
        {"the wheel away from the user raises the slider a step a notch", 0,
         [](InputRouter& T, TForm1& F) {
             F.VrTrackBar1.SetPosition(40);
             const TPoint P = T.Middle(F.VrTrackBar1);
             // Two notches away from the user add one step each: 40 + 2 = 42.
             T.Router->Wheel(P.X, P.Y, 2);
         },
         [](TForm1& F) { return F.VrTrackBar1.Position(); }, 42},
        {"a flat button runs its handler", 3, [](InputRouter& T, TForm1& F) { T.Click(T.Middle(F.FlatSpeedButton2)); },
         [](TForm1& F) { return int(F.FlatCheckListBox1.Checked(0)); }, 0},
        {"dragging the splitter moves the border, the window keeps its width", 0,
         [](InputRouter& T, TForm1& F) { T.Drag(T.Middle(F.Splitter1), {250, 100}); },
         [](TForm1& F) { return F.PageControl1.Width() * 1000 + F.Panel2.BoundsRect().Right; }, 249 * 1000 + 440},
    };
    for (const auto& Case : Cases) {
        // The order matters: the router goes while its form still exists, then the form is
        // replaced, then a router is made for the new one. A form of its own also lets each case
        // count on the starting values.
        Router.reset();
        Destroy();
        Create();
        Router = std::make_unique<TInputRouter>(*Form, View);
        ShowPage(Case.Page);
        Case.Act(*this, *Form);
        EXPECT_EQ(Case.Result(*Form), Case.Expected) << Case.What;
        // A capture left on after the release would keep sending the mouse to this window.
        EXPECT_FALSE(View.Captured) << Case.What;
        Router.reset();
    }
}

// All cases share one form and one router here, so each sets its own starting value in Before
// instead of relying on a new form.
TEST_F(InputRouter, KeysGoToTheFocusedControl) {
    TForm1& F = *Form;
    using K = TRouterKey;
    const struct {
        const char* What;
        TControl& Control;
        std::function<void()> Before;
        K Key;
        std::function<int()> Result;
        // List cases that check scrolling put the highlighted row in the hundreds and the first
        // row shown in the units: after End, 15 * 100 plus the greatest possible top row.
        int Expected;
        // What KeyDown() must return: true if the focused control has a use for the key, even when
        // nothing changes, as with Up on the top row; false if it ignores the key, as the slider
        // does with Space.
        bool Used;
    } Cases[] = {
        {"slider up", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::Up,
         [&] { return F.VrTrackBar1.Position(); }, 51, true},
        {"slider left", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::Left,
         [&] { return F.VrTrackBar1.Position(); }, 49, true},
        {"slider page down", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::PageDown,
         [&] { return F.VrTrackBar1.Position(); }, 40, true},
        {"slider home is the top", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::Home,
         [&] { return F.VrTrackBar1.Position(); }, 100, true},
        {"slider end is the bottom", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::End,
         [&] { return F.VrTrackBar1.Position(); }, 0, true},
        {"slider ignores space", F.VrTrackBar1, [&] { F.VrTrackBar1.SetPosition(50); }, K::Space,
         [&] { return F.VrTrackBar1.Position(); }, 50, false},
        {"switch left", F.VrSwitch1, [&] { F.VrSwitch1.SetOffset(1); }, K::Left,
         [&] { return F.VrSwitch1.Offset(); }, 0, true},
        {"switch right", F.VrSwitch1, [&] { F.VrSwitch1.SetOffset(1); }, K::Right,
         [&] { return F.VrSwitch1.Offset(); }, 2, true},
        {"switch ignores up", F.VrSwitch1, [&] { F.VrSwitch1.SetOffset(1); }, K::Up,
         [&] { return F.VrSwitch1.Offset(); }, 1, false},
        {"check box space", F.FlatCheckBoxScreen, [&] { F.FlatCheckBoxScreen.SetChecked(false); }, K::Space,
         [&] { return int(F.FlatCheckBoxScreen.Checked()); }, 1, true},
        {"radio button space", F.FlatRadioButtonMaster, [&] { F.FlatRadioButtonWave.SetChecked(true); }, K::Space,
         [&] { return int(F.FlatRadioButtonMaster.Checked()); }, 1, true},
        {"list down from the top row", F.FlatCheckListBox1, [&] { F.FlatCheckListBox1.SetItemIndex(0); },
         K::Down, [&] { return F.FlatCheckListBox1.ItemIndex(); }, 1, true},
        {"list end scrolls the last row into view", F.FlatCheckListBox1,
         [&] { F.FlatCheckListBox1.SetItemIndex(0); }, K::End,
         [&] { return F.FlatCheckListBox1.ItemIndex() * 100 + F.FlatCheckListBox1.TopIndex; },
         15 * 100 + CheckListMaxTopIndex(F.FlatCheckListBox1), true},
        {"list down from the last row in view scrolls the next one in", F.FlatCheckListBox1,
         [&] {
             // Highlights the last row in view with the list scrolled to its top. If nine rows
             // fit, Down moves the highlight from 8 to 9 and the top row from 0 to 1, which gives
             // 901.
             F.FlatCheckListBox1.TopIndex = 0;
             F.FlatCheckListBox1.SetItemIndex(CheckListVisibleRows(F.FlatCheckListBox1) - 1);
         },
         K::Down, [&] { return F.FlatCheckListBox1.ItemIndex() * 100 + F.FlatCheckListBox1.TopIndex; },
         CheckListVisibleRows(F.FlatCheckListBox1) * 100 + 1, true},
        {"list up stays on the top row", F.FlatCheckListBox1, [&] { F.FlatCheckListBox1.SetItemIndex(0); },
         K::Up, [&] { return F.FlatCheckListBox1.ItemIndex(); }, 0, true},
        {"list space toggles the highlighted row", F.FlatCheckListBox1,
         [&] { F.FlatCheckListBox1.SetItemIndex(4); }, K::Space,
         [&] { return int(F.FlatCheckListBox1.Checked(4)); }, 0, true},
        // With no row selected the keys work on the framed row, the first shown.
        {"list down with no row selected selects the framed row", F.FlatCheckListBox1,
         [&] {
             // Down has to land on row 2, not 3: the first key press selects the framed row and
             // does not yet move on from it.
             F.FlatCheckListBox1.SetItemIndex(-1);
             F.FlatCheckListBox1.TopIndex = 2;
         },
         K::Down, [&] { return F.FlatCheckListBox1.ItemIndex(); }, 2, true},
        {"list space with no row selected toggles the framed row", F.FlatCheckListBox1,
         [&] {
             F.FlatCheckListBox1.SetItemIndex(-1);
             F.FlatCheckListBox1.TopIndex = 2;
             // Unticked beforehand, so that a tick found afterwards can come from nothing but the
             // Space key.
             F.FlatCheckListBox1.SetChecked(2, false);
         },
         K::Space, [&] { return int(F.FlatCheckListBox1.Checked(2)); }, 1, true},
    };
    for (const auto& Case : Cases) {
        // Picks the page by the control's direct parent: index 3 for those on TabSheet4 and page 0
        // for the rest. A case for a control on another page needs this choice extended, or the
        // click would miss it.
        const int Page = Case.Control.Parent() == &F.TabSheet4 ? 3 : 0;
        ShowPage(Page);
        Click(Middle(Case.Control)); // focuses it
        // Stops here if the click did not give the focus, since the key would go to another
        // control and the checks after it would mean nothing.
        ASSERT_EQ(Router->Focused(), &Case.Control) << Case.What;
        // Runs after the click and not before it, because the click changes the control as well:
        // one in the middle of the slider moves its position.
        Case.Before();
        EXPECT_EQ(Router->KeyDown(Case.Key, false), Case.Used) << Case.What;
        EXPECT_EQ(Case.Result(), Case.Expected) << Case.What;
    }
    // Nothing focused: the keys are not the router's.
    Click({F.ClientWidth - 2, F.ClientHeight - 2});
    EXPECT_EQ(Router->Focused(), nullptr);
    EXPECT_FALSE(Router->KeyDown(K::Up, false));
}

TEST_F(InputRouter, TabVisitsTheActivePagesEnabledControlsInTurn) {
    TForm1& F = *Form;
    ShowPage(1);
    std::vector<std::string> Names;
    for (TControl* Control : Router->FocusOrder())
        Names.push_back(Control->Name());
    // The message box and the program field start disabled.
    const std::vector<std::string> Expected = {"FlatCheckBoxAlarm",  "DateTimePicker1",    "FlatRadioButton1",
                                               "FlatRadioButton2",   "FlatRadioButton3",   "FlatRadioButton4",
                                               "FlatRadioButton24n", "FlatRadioButton24y", "FlatComboBoxServer"};
    EXPECT_EQ(Names, Expected);

    // With no control focused yet, Tab goes to the first in the order. The router draws that check
    // box itself, so the keyboard focus goes to the main window and not to a native one.
    EXPECT_TRUE(Router->KeyDown(TRouterKey::Tab, false));
    EXPECT_EQ(Router->Focused(), &F.FlatCheckBoxAlarm);
    EXPECT_EQ(View.Log.back(), "FocusNative (main)");
    Router->KeyDown(TRouterKey::Tab, false);
    EXPECT_EQ(View.Log.back(), "FocusNative DateTimePicker1"); // a native window takes the keys itself
    // The second argument is Shift, which walks backwards: from DateTimePicker1 to
    // FlatCheckBoxAlarm, and from there round to the last of the nine.
    Router->KeyDown(TRouterKey::Tab, true);
    Router->KeyDown(TRouterKey::Tab, true);
    EXPECT_EQ(Router->Focused(), &F.FlatComboBoxServer); // round from the first to the last

    // A native window that gets the focus by a click becomes the focused control.
    Router->NativeFocused(F.DateTimePicker1);
    EXPECT_EQ(Router->Focused(), &F.DateTimePicker1);

    // A flat button leaves the list its focus and highlight (so that "执行"
    // runs the highlighted row); anything else takes both.
    ShowPage(3);
    Click(Middle(F.FlatCheckListBox1));
    const int Row = F.FlatCheckListBox1.ItemIndex();
    // Makes sure a row is highlighted. With -1 the comparison after the button click could succeed
    // without any highlight having been kept.
    ASSERT_GE(Row, 0);
    Click(Middle(F.FlatSpeedButtonRun));
    EXPECT_EQ(F.FlatCheckListBox1.ItemIndex(), Row);
    EXPECT_EQ(Router->Focused(), &F.FlatCheckListBox1);
    // A label cannot hold the focus itself, yet clicking it still clears both the list's focus and
    // its highlight.
    Click(Middle(F.Label17));
    EXPECT_EQ(F.FlatCheckListBox1.ItemIndex(), -1);
    EXPECT_EQ(Router->Focused(), nullptr);
}

TEST_F(InputRouter, HintShowsAfterTheMouseRestsAndGoesAfterFiveSeconds) {
    TForm1& F = *Form;
    ShowPage(0);
    const TPoint P = Middle(F.VrSwitch1);
    Router->MouseMove(P.X, P.Y, false);
    EXPECT_TRUE(View.Logged("StartTimer show 500"));
    EXPECT_TRUE(Hints().empty());
    View.Clear();
    // One pixel further but still on the switch. The delay is not started again, though the hint
    // later appears at this newer position, as the P.X + 1 below shows.
    Router->MouseMove(P.X + 1, P.Y, false); // the same control: the delay runs on
    EXPECT_FALSE(View.Logged("StartTimer show 500"));
    Router->TimerElapsed(TRouterTimer::HintShow);
    // The order is part of the check: the show timer is stopped first, so it does not fire
    // repeatedly, then the hint appears, and then its time of 5000 milliseconds begins.
    EXPECT_EQ(View.Log, (std::vector<std::string>{"StopTimer show",
                                                  "ShowHint 移动切换左右声道 at " + std::to_string(P.X + 1) + "," +
                                                      std::to_string(P.Y),
                                                  "StartTimer hide 5000"}));
    View.Clear();
    Router->TimerElapsed(TRouterTimer::HintHide);
    EXPECT_TRUE(View.Logged("HideHint"));

    // Leaving the control, pressing a button or leaving the window hides it.
    const std::function<void()> Leaves[] = {
        [&] { Router->MouseMove(2, 200, false); },
        [&] { Router->ButtonDown(P.X, P.Y); Router->ButtonUp(P.X, P.Y); },
        [&] { Router->MouseLeave(); },
    };
    for (const auto& Leave : Leaves) {
        // Makes Rest() enter the switch afresh, since after the case with the button the mouse is
        // still on it and no new delay would start. Clearing after Rest() leaves just the requests
        // made by Leave().
        Router->MouseLeave();
        Rest(F.VrSwitch1);
        View.Clear();
        Leave();
        EXPECT_TRUE(View.Logged("HideHint"));
        EXPECT_TRUE(View.Logged("StopTimer show"));
    }

    // No hint while another window is active.
    Router->MouseLeave();
    // The pointer rests and the delay ends as before; the difference lies solely in what
    // IsActive() answers.
    View.Active = false;
    View.Clear();
    Rest(F.VrSwitch1);
    EXPECT_TRUE(Hints().empty());
}

// Which controls show which hint, the mouse resting inside each (over the
// combo box that is the native window's part, which its shell forwards).
TEST_F(InputRouter, EachControlShowsItsOwnHint) {
    TForm1& F = *Form;
    const struct {
        TControl& Control;
        int Page;
        const char* Hint; // "" for none
    } Cases[] = {
        {F.VrSwitch1, 0, "移动切换左右声道"},
        // Greyed on this platform: the hint says why.
        {F.FlatCheckBoxBothEars, 0, "此系统的声音输出无法把一个声道同时送到两边的扬声器"},
        {F.FlatCheckBoxFocusedOnly, 0, "此系统的声音输出无法单独调节一个程序的声音"},
        {F.SpeedButton1, 1, ""},
        {F.FlatComboBoxServer, 1, "选择时间服务器"},
        {F.FlatSpeedButtonSyne, 1, "通过网络校正时间"},
        {F.SpeedButton10, 2, "选择文字颜色"},
        {F.SpeedButton11, 2, "选择边框颜色"},
        {F.FlatCheckListBox1, 3, "打*的功能须装vobsub(divX字幕插件)才可使用。"},
        {F.FlatSpeedButtonRun, 3, "执行光棒选择的快捷键事件"},
        {F.FlatSpeedButton_close, 0, "关闭窗口"},
        {F.FlatSpeedButtonBao, 0, "语音报时 [Shift+backs]"},
        {F.FlatSpeedButton_Exit, 0, "退出Tembrel  [Shift+F10]"},
        {F.VrTrackBar1, 0, ""},
        {F.FlatComboBoxHint, 1, ""},
    };
    std::vector<std::string> Covered;
    for (const auto& Case : Cases) {
        ShowPage(Case.Page);
        // Leaving first makes the next control count as newly entered. The clearing after it drops
        // the requests from leaving and from the previous case's hint.
        Router->MouseLeave();
        View.Clear();
        Rest(Case.Control);
        // Looks at the first character of the text: an empty text means that no hint may appear,
        // so the expected list is empty rather than a list with one empty string.
        const std::vector<std::string> Expected =
            *Case.Hint ? std::vector<std::string>{Case.Hint} : std::vector<std::string>{};
        EXPECT_EQ(Hints(), Expected) << Case.Control.Name();
        Covered.push_back(Case.Control.Name());
    }
    // Every control with a hint is in the table.
    std::vector<TControl*> Pending(F.Children().begin(), F.Children().end());
    // Uses the vector as a stack: takes one control off the end and puts its children on, until
    // none are left. This reaches controls at any depth, so a hint given to a control that has no
    // case above makes the test fail.
    while (!Pending.empty()) {
        TControl* Control = Pending.back();
        Pending.pop_back();
        Pending.insert(Pending.end(), Control->Children().begin(), Control->Children().end());
        if (!Control->Hint.empty()) {
            EXPECT_NE(std::find(Covered.begin(), Covered.end(), Control->Name()), Covered.end()) << Control->Name();
        }
    }
}

TEST_F(InputRouter, ModelChangesAskForTheRightRepaintsAndNativeUpdates) {
    TForm1& F = *Form;
    ShowPage(0);
    // The control is on the page being shown, so the change must ask for exactly one repaint, 2
    // pixels larger on all sides. A control at 10,20 to 110,37 would give 8,18 to 112,39.
    F.FlatCheckBoxScreen.SetChecked(false);
    const TRect R = Router->ClientRect(F.FlatCheckBoxScreen);
    ASSERT_EQ(View.Repaints.size(), 1u);
    EXPECT_EQ(View.Repaints[0], (TRect{R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom + 2}));

    // A control on a page not shown is not painted; its native window is
    // still kept in step.
    View.Clear();
    // Both controls are on page 1 while page 0 is shown. The check box is drawn by the router and
    // asks for nothing; the edit field has a native window, which is brought up to date although
    // hidden.
    F.FlatCheckBoxAlarm.SetChecked(true);
    F.FlatEdit1.SetText("a.exe");
    EXPECT_TRUE(View.Repaints.empty());
    EXPECT_EQ(View.Log, (std::vector<std::string>{"SyncNative FlatEdit1"}));

    // Another page: the natives of the new page show, those of others hide,
    // and the whole window is painted.
    F.PageControl1.SetActivePageIndex(1);
    EXPECT_TRUE(View.Logged("ShowNative FlatEdit1"));
    EXPECT_TRUE(View.Logged("ShowNative FlatComboBoxServer"));
    // Looks at the last repaint because smaller ones may come before it; 440 by 243 is the whole
    // client area.
    EXPECT_EQ(View.Repaints.back(), (TRect{0, 0, 440, 243}));
    F.PageControl1.SetActivePageIndex(2);
    EXPECT_TRUE(View.Logged("HideNative FlatEdit1"));
}

TEST_F(InputRouter, PaintsTheActivePageWithHoverAndFocus) {
    TForm1& F = *Form;
    ShowPage(1);
    TRecordingCanvas Canvas;
    Router->Paint(Canvas, {0, 0, 440, 243});
    EXPECT_FALSE(Canvas.Texts("使用自定义闹钟").empty());
    EXPECT_TRUE(Canvas.Texts("关闭屏保与系统等待过程").empty()); // page 0 is not shown
    // The flat frames around the native windows, in their border colours.
    int Frames = 0;
    // Pairs each recorded rectangle with each native control and counts it when place, border
    // colour and clear brush agree. The clear brush matters, as it draws the outline without
    // filling the area of the native window.
    for (const TCanvasCall& Call : Canvas.Of(TCanvasOp::Rectangle))
        for (TControl* Native : Router->Natives())
            if (Call.Rect == Router->ClientRect(*Native) && Call.Pen.Color == FlatBorderColor &&
                Call.Brush.Style == TBrushStyle::Clear)
                ++Frames;
    EXPECT_EQ(Frames, 4);

    // Hover and focus change what is painted; the focus shows only while the
    // main window itself has the keyboard focus.
    const auto Picture = [&] {
        // A new canvas for each picture, so that two dumps hold one complete painting each and can
        // be compared as text.
        TRecordingCanvas C;
        Router->Paint(C, {0, 0, 440, 243});
        return C.Dump();
    };
    const std::string Plain = Picture();
    // Plain was taken before the mouse came near, so the difference to Hovered is the effect of
    // hovering alone.
    const TPoint P = Middle(F.FlatCheckBoxAlarm);
    Router->MouseMove(P.X, P.Y, false);
    const std::string Hovered = Picture();
    EXPECT_NE(Hovered, Plain);
    EXPECT_TRUE(Router->StateOf(F.FlatCheckBoxAlarm).Hot);
    Router->KeyDown(TRouterKey::Tab, false);
    ASSERT_EQ(Router->Focused(), &F.FlatCheckBoxAlarm);
    // The router already counts the check box as focused, but its state does not say so until
    // SurfaceFocus(true) reports that the main window has the keyboard.
    EXPECT_FALSE(Router->StateOf(F.FlatCheckBoxAlarm).Focused);
    Router->SurfaceFocus(true);
    EXPECT_TRUE(Router->StateOf(F.FlatCheckBoxAlarm).Focused);
    // Compared with Hovered and not with Plain, as the mouse still rests on the box and a
    // difference must come from the focus.
    EXPECT_NE(Picture(), Hovered);
}

TEST_F(InputRouter, CursorShowsLinksAndTheSplitter) {
    TForm1& F = *Form;
    ShowPage(4);
    // The label with the link is on page 4, while the splitter lies beside the pages and can be
    // hit whichever one is shown.
    const TPoint Link = Middle(F.Label_web), Split = Middle(F.Splitter1), Plain = Middle(F.Label7);
    EXPECT_EQ(Router->CursorAt(Link.X, Link.Y), TRouterCursor::Hand);
    EXPECT_EQ(Router->CursorAt(Split.X, Split.Y), TRouterCursor::SizeWE);
    EXPECT_EQ(Router->CursorAt(Plain.X, Plain.Y), TRouterCursor::Arrow);
}

TEST(PlaceHint, BelowThePointerInsideTheWorkArea) {
    const TRect Work{0, 0, 800, 600};
    const struct {
        // The hint is 150 by 40. In the second case 790 + 150 would pass the right edge at 800, so
        // X becomes 800 - 150 = 650. In the third, 590 + 20 + 40 = 650 passes the bottom at 600,
        // so Y becomes 590 - 4 - 40 = 546.
        TPoint Cursor, Expected;
    } Cases[] = {
        {{100, 100}, {100, 120}}, // half the pointer's 32 pixels and 4 below
        {{790, 100}, {650, 120}}, // kept inside on the right
        {{100, 590}, {100, 546}}, // no room below: above the pointer
    };
    for (const auto& Case : Cases) {
        const TPoint At = PlaceHint(Case.Cursor, 32, Work, {150, 40});
        EXPECT_EQ(At.X, Case.Expected.X) << Case.Cursor.X << "," << Case.Cursor.Y;
        EXPECT_EQ(At.Y, Case.Expected.Y) << Case.Cursor.X << "," << Case.Cursor.Y;
    }
}

} // namespace
