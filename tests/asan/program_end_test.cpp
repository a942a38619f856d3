// The program's end, built with AddressSanitizer: the shell's views of the
// main window's controls unhook the controls' models when they go, as the
// Windows control host does, so they must go while the main window still
// exists; the notice bar's view likewise before the bar. Released the other
// way round, this test reports a use after free.
#include "platform/headless/headless_platform.h"
#include "ports/program_shell.h"
#include "program/program.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Views of some controls, hooked to their models as a shell hooks them.
class TViews {
public:
    explicit TViews(std::vector<TControl*> Controls) : FControls(std::move(Controls)) {
        for (TControl* Control : FControls)
            Control->OnViewChanged = [this] { ++FRedraws; };
    }
    ~TViews() {
        for (TControl* Control : FControls)
            Control->OnViewChanged = nullptr;
    }
    int FRedraws = 0;

private:
    std::vector<TControl*> FControls;
};

// A shell whose views are the hooks above.
class TShell : public TProgramShell {
public:
    explicit TShell(TProgram& Program) : FProgram(Program) {}
    std::unique_ptr<TViews> Views, BarView;

    void CreateMainViews() override {
        std::vector<TControl*> Controls = FProgram.NativeControls();
        Controls.push_back(&FProgram.MainForm()->VrTrackBar1);
        Views = std::make_unique<TViews>(Controls);
    }
    void PlaceMainWindow() override {}
    void CreateNoticeBarView() override {
        std::vector<TControl*> Controls = FProgram.NoticeBar()->Children();
        Controls.push_back(FProgram.NoticeBar());
        BarView = std::make_unique<TViews>(Controls);
    }
    void ReleaseNoticeBarView() override { BarView.reset(); }
    void ReleaseMainViews() override { Views.reset(); }

private:
    TProgram& FProgram;
};

} // namespace

TEST(ProgramEnd, ViewsGoBeforeTheModelsTheyWatch) {
    THeadlessPlatform Platform;
    TProgram Program(Platform, testing::TempDir() + "program_end_test.ini");
    TShell Shell(Program);
    Program.StartUp(Shell);
    TForm1& Form = *Program.MainForm();
    Form.FlatEdit1.SetEnabled(!Form.FlatEdit1.Enabled());
    EXPECT_GT(Shell.Views->FRedraws, 0);

    Program.End(Shell);
    EXPECT_FALSE(Program.Alive());
    EXPECT_FALSE(Shell.Views || Shell.BarView);
}
