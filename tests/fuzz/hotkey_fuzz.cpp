// A pressed key combination as a shell reports it: any modifiers, any key
// value and any values in the enable slots. A press acts only when it carries
// exactly Shift and the key of a row whose slot holds 1; then that row's
// command runs, once.
#include "base/errors.h"
#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    TFuzzInput Input(Data, Size);
    TFakePlatform Platform;
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TFormMes> Bar;
    auto Start = [&] {
        Bar.reset();
        Form = std::make_unique<TForm1>(Platform);
        Form->FormCreate();
        Bar = std::make_unique<TFormMes>(Platform, *Form);
        Form->AttachNoticeBar(Bar.get());
    };
    Start();

    for (int Round = 0; Round < 16 && !Input.Empty(); ++Round) {
        // The exit's key ended the program: what follows goes to a new one
        // (after the end has begun the talking clock no longer speaks).
        if (Form->EndBegun()) Start();
        // Slot values near the interesting ones: 1 enables, 0, 2 and -1 do not.
        for (int Slot = 1; Slot <= HotKeyCount; ++Slot)
            Form->FOptions[static_cast<std::size_t>(Slot)] = static_cast<int32_t>(Input.Byte() % 4) - 1;
        TKeyCombination Pressed;
        Pressed.Modifiers = Input.Byte();
        // Any value of the key's type, also one that names no key.
        Pressed.Key = static_cast<TKey>(Input.Byte());

        int Row = -1;
        for (int I = 0; I < HotKeyCount; ++I)
            if (Pressed.Modifiers == mkShift && HotKeyRows[static_cast<std::size_t>(I)].Key == Pressed.Key &&
                Form->FOptions[static_cast<std::size_t>(I + 1)] == 1)
                Row = I;

        Platform.ClearLog();
        Bar->RxLabelInfo.SetCaption("");
        try {
            Form->WMHotKey(Pressed);
        } catch (const EError&) {
            // A command's own failure, as the shell would show it.
        }
        const bool Acted = !Platform.Log.empty() || !Bar->RxLabelInfo.Caption().empty();
        FUZZ_CHECK(Acted == (Row >= 0), "row " + std::to_string(Row) + ", " + KeyCombinationName(Pressed));
    }
    Bar.reset();
    Form.reset();
    return 0;
}
