// The program's end, built with AddressSanitizer: the shell's views of the
// main window's controls unhook the controls' models when they go, as the
// Windows control host does, so they must go while the main window still
// exists. Released the other way round, this test reports a use after free.
#include "platform/headless/headless_platform.h"
#include "ui/main_window/program_end.h"

#include <gtest/gtest.h>

namespace {

// A main window that notes its own end.
class TWatchedForm : public TForm1 {
public:
    TWatchedForm(TPlatform& Platform, bool& Gone) : TForm1(Platform), FGone(Gone) {}
    ~TWatchedForm() override { FGone = true; }

private:
    bool& FGone;
};

// Views of some controls, hooked to their models as a shell hooks them.
class TViews {
public:
    TViews(TForm1& Form, const bool& FormGone) : FFormGone(FormGone) {
        FControls = {&Form.VrTrackBar1, &Form.FlatEdit1, &Form.FlatComboBoxServer, &Form.DateTimePicker1};
        for (TControl* Control : FControls)
            Control->OnViewChanged = [this] { ++FRedraws; };
    }
    ~TViews() {
        EXPECT_FALSE(FFormGone) << "the views outlived the main window";
        for (TControl* Control : FControls)
            Control->OnViewChanged = nullptr;
    }
    int FRedraws = 0;

private:
    const bool& FFormGone;
    std::vector<TControl*> FControls;
};

} // namespace

TEST(ProgramEnd, ViewsGoBeforeTheMainWindowTheyWatch) {
    THeadlessPlatform Platform;
    bool FormGone = false;
    std::unique_ptr<TForm1> Form = std::make_unique<TWatchedForm>(Platform, FormGone);
    Form->FSettingsFile = testing::TempDir() + "program_end_test.ini";
    Form->FormCreate();
    auto Bar = std::make_unique<TFormMes>(Platform, *Form);
    Form->AttachNoticeBar(Bar.get());
    auto Views = std::make_unique<TViews>(*Form, FormGone);
    Form->FlatEdit1.SetEnabled(!Form->FlatEdit1.Enabled());
    EXPECT_GT(Views->FRedraws, 0);

    Form->TearDown();
    EndProgram(Form, Bar, Views);
    EXPECT_TRUE(FormGone);
    EXPECT_FALSE(Form || Bar || Views);
}
