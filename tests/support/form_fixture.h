#pragma once
// A main window and its notification bar on the fake platform, created as the
// program creates them at start-up, with the log cleared afterwards.
#include "base/errors.h"
#include "base/text.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <gtest/gtest.h>

#include <memory>

// The text of the EError that Action throws, or "(no error)".
template <class TAction> std::string ErrorText(TAction Action) {
    try {
        Action();
    } catch (const EError& Error) {
        return Error.what();
    }
    return "(no error)";
}

class TFormFixture : public ::testing::Test {
protected:
    TFakePlatform P;
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TFormMes> Bar;

    void SetUp() override { Create(); }

    void Create() {
        Form = std::make_unique<TForm1>(P);
        Form->FormCreate();
        Bar = std::make_unique<TFormMes>(P, *Form);
        Form->AttachNoticeBar(Bar.get());
        // What a start without a settings file gives, stated here so these
        // tests do not lean on the settings code.
        Form->FMsgColor = "clLime";
        Form->FMsgBoxColor = "clLime";
        Form->FlatSpeedButton1Click(nullptr);
        P.ClearLog();
    }

    // Ends the program as the shell does: the bar first, then the main window.
    void Destroy() {
        Bar.reset();
        Form.reset();
    }

    std::string Notice() const { return Bar->RxLabelInfo.Caption(); }
    std::vector<std::string> Writes() const { return P.Calls("WriteLevels"); }
    // The write of a packed word's levels, as the fake logs it.
    static std::string Write(uint32_t Word) {
        char Text[48];
        std::snprintf(Text, sizeof Text, "WriteLevels(%u,%u)", Word & 0xFFFF, Word >> 16);
        return Text;
    }
};
