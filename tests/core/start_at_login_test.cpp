/*
 * Checks the login check box against the fake platform in both directions: the system's state is
 * read into the box while the form is created, and a click goes back as a SetStartAtLogin request.
 * Tests that need a given state set it on P first and then call Create().
 */
#include "support/form_fixture.h"

using TStartAtLogin = TFormFixture;

TEST_F(TStartAtLogin, TheBoxShowsTheSystemsStateAtEveryStart) {
    for (bool Starts : {true, false}) {
        P.StartAtLogin = Starts;
        Create();
        EXPECT_TRUE(Form->FlatCheckBoxLogin.Visible());
        EXPECT_EQ(Form->FlatCheckBoxLogin.Checked(), Starts);
        // Reading the state writes nothing back.
        EXPECT_TRUE(P.Calls("SetStartAtLogin").empty());
    }
}

TEST_F(TStartAtLogin, NotOfferedHidesTheBox) {
    P.StartAtLoginOffered = false;
    P.StartAtLogin = true;
    Create();
    EXPECT_FALSE(Form->FlatCheckBoxLogin.Visible());
    EXPECT_FALSE(Form->FlatCheckBoxLogin.Checked());
}

TEST_F(TStartAtLogin, TickingAndUntickingAskTheSystem) {
    Form->FlatCheckBoxLogin.Click();
    EXPECT_TRUE(P.StartAtLogin);
    Form->FlatCheckBoxLogin.Click();
    EXPECT_FALSE(P.StartAtLogin);
    EXPECT_EQ(P.Calls("SetStartAtLogin"), (std::vector<std::string>{"SetStartAtLogin(1)", "SetStartAtLogin(0)"}));
    EXPECT_TRUE(P.PlainMessages.empty());
}

TEST_F(TStartAtLogin, ARefusalSaysWhyAndChangesNothing) {
    for (bool Before : {false, true}) {
        P.StartAtLogin = Before;
        Create();
        // Set after Create() so that the refusal meets only the click, and cleared below before
        // the next pass builds its form. One call per pass also relies on Create() starting a new
        // log.
        P.StartAtLoginError = "文件夹不可写";
        P.PlainMessages.clear();
        Form->FlatCheckBoxLogin.Click();
        EXPECT_EQ(P.StartAtLogin, Before);
        EXPECT_EQ(Form->FlatCheckBoxLogin.Checked(), Before);
        EXPECT_EQ(P.PlainMessages, std::vector<std::string>{"无法设置登录后自动启动: 文件夹不可写"});
        EXPECT_EQ(P.Calls("SetStartAtLogin").size(), 1u);
        P.StartAtLoginError.clear();
    }
}
