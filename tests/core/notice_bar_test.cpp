/*
 * Checks the bar that shows short notices: when it appears and disappears, where it is placed, and
 * which settings it takes up at which moment. ShowInfo on a hidden bar is a full show, which
 * applies colours, topmost state and work area and starts the period; on a visible bar it replaces
 * the text. The timer is ticked by hand to end a period. The colour buttons on the form are the
 * exception, as they reach a visible bar at once.
 */
#include "support/form_fixture.h"

using TNoticeBar = TFormFixture;

TEST_F(TNoticeBar, ShowsDockedForOnePeriodAndOnlyReplacesTextWhileShowing) {
    Form->ShowInfo("左声道");
    EXPECT_TRUE(Bar->Showing());
    EXPECT_TRUE(Bar->Visible());
    // The bar spans the work area of 1024 and sits on its lower edge: 738 - 23 = 715 is its top.
    EXPECT_EQ(Bar->BoundsRect(), (TRect{0, 738 - 23, 1024, 738}));
    EXPECT_EQ(Bar->Timer1.Interval, 1500);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"NoticeBarSetTopmost(1)", "NoticeBarShow"}));

    P.ClearLog();
    Form->ShowInfo("右声道");
    EXPECT_EQ(Notice(), "右声道");
    EXPECT_TRUE(P.Log.empty()); // no second show, the period is not restarted

    // Ends the period without waiting. The next ShowInfo is then a full show again, with the
    // topmost call first.
    Bar->Timer1.Tick();
    EXPECT_FALSE(Bar->Showing());
    EXPECT_FALSE(Bar->Visible());
    EXPECT_EQ(P.Log, (std::vector<std::string>{"NoticeBarHide"}));

    P.ClearLog();
    Form->ShowInfo("");
    EXPECT_EQ(P.Log, (std::vector<std::string>{"NoticeBarSetTopmost(1)", "NoticeBarShow"}));
}

TEST_F(TNoticeBar, AppliesColoursAndStayOnTopAtEachShow) {
    // A colour is stored as text, either as a name or as a hexadecimal number after "$"; both
    // forms are read when the bar is shown.
    Form->FMsgColor = "clRed";
    Form->FMsgBoxColor = "$00563412";
    Form->FlatCheckBoxStayOnTop.SetChecked(false);
    Form->ShowInfo("x");
    EXPECT_EQ(Bar->RxLabelInfo.Font.Color, clRed);
    EXPECT_EQ(Bar->Shape1.Pen.Color, 0x563412);
    EXPECT_EQ(Bar->Shape2.Pen.Color, 0x563412);
    EXPECT_EQ(P.Calls("NoticeBarSetTopmost"), std::vector<std::string>{"NoticeBarSetTopmost(0)"});
    // A change of the check box while showing waits for the next show.
    Form->FlatCheckBoxStayOnTop.SetChecked(true);
    Form->ShowInfo("y");
    // Still the one call from the first show, since the second ShowInfo only replaced the text.
    EXPECT_EQ(P.Calls("NoticeBarSetTopmost").size(), 1u);
}

TEST_F(TNoticeBar, AnUnreadableColourIsReportedAndTheNoticeStillShows) {
    // The conversion fails while the show is being prepared. The error is reported once, and the
    // bar must appear all the same.
    Form->FMsgBoxColor = "";
    Form->ShowInfo("x");
    EXPECT_EQ(P.Errors, std::vector<std::string>{"'' is not a valid integer value"});
    EXPECT_TRUE(Bar->Showing());
    EXPECT_EQ(P.Calls("NoticeBarShow").size(), 1u);
}

TEST_F(TNoticeBar, CreatedAtFourFifthsOfTheScreen) {
    // Four fifths of 1024 are 819.2, cut to 819. Centring gives (1024 - 819) / 2 = 102.5, cut to
    // 102.
    EXPECT_EQ(TFormMes(P, *Form).BoundsRect(), (TRect{102, 0, 102 + 819, 23}));
}

TEST_F(TNoticeBar, ControlsAreLaidOutForTheWidthAtCreationAndAtEachShow) {
    // The controls' places in the bar's client area: spacers docked to both
    // edges, frame and text between them, badge and separator at the left.
    const auto Expect = [&](int Width) {
        // Adds the width to a failure message, as the same checks run for two widths.
        SCOPED_TRACE(Width);
        EXPECT_EQ(Bar->ClientWidth, Width);
        EXPECT_EQ(Bar->ClientHeight, NoticeBarHeight);
        EXPECT_EQ(Bar->Label1.BoundsRect(), Bounds(0, 0, 3, 23));
        EXPECT_EQ(Bar->Label4.BoundsRect(), Bounds(Width - 3, 0, 3, 23));
        // The frame fills what the two spacers of 3 pixels leave: 813 of 819, or 1274 of 1280.
        EXPECT_EQ(Bar->Shape1.BoundsRect(), Bounds(3, 0, Width - 6, 23));
        EXPECT_EQ(Bar->RxLabelInfo.BoundsRect(), Bounds(3, 0, Width - 6, 23));
        EXPECT_EQ(Bar->Image1.BoundsRect(), Bounds(7, 4, 32, 32));
        EXPECT_EQ(Bar->Shape2.BoundsRect(), Bounds(25, 1, 1, 25));
    };
    Expect(819);
    // The work area now runs from 200 to 1480, as beside a docked taskbar. The visible difference
    // is 1280 wide, and the show must lay the controls out again for it.
    P.WorkLeft = 200;
    P.WorkRight = 1480;
    Form->ShowInfo("左声道");
    EXPECT_EQ(Bar->BoundsRect(), (TRect{200, 738 - 23, 1480, 738}));
    Expect(1280);
}

TEST_F(TNoticeBar, ColourButtonsStoreTheNotationAndApplyAtOnce) {
    // The bar has to be visible first, so that the new colours can be seen to arrive without
    // another show.
    Form->ShowInfo("x");
    P.ColorAnswer = clRed;
    Form->SpeedButton10.Click();
    EXPECT_EQ(P.ColorDialogStart, clLime);
    EXPECT_EQ(Form->FMsgColor, "clRed");
    EXPECT_EQ(Form->RxLabelInfo.Font.Color, clRed);
    EXPECT_EQ(Bar->RxLabelInfo.Font.Color, clRed);

    // Red sits in the lowest byte, so the parts 12, 34, 56 are stored in reverse as $00563412.
    P.ColorAnswer = RGBColor(0x12, 0x34, 0x56);
    Form->SpeedButton11.Click();
    EXPECT_EQ(Form->FMsgBoxColor, "$00563412");
    for (const TShape* Shape : {&Form->Shape1, &Bar->Shape1, &Bar->Shape2})
        EXPECT_EQ(Shape->Pen.Color, 0x563412);

    // The dialog opens with the colour chosen before, and cancelling it leaves the stored text
    // alone.
    P.ColorAnswer.reset(); // cancelled
    Form->SpeedButton11.Click();
    EXPECT_EQ(P.ColorDialogStart, 0x563412);
    EXPECT_EQ(Form->FMsgBoxColor, "$00563412");
}
