// Notices on the notification bar, the bar's colours, and the menu look.
#include "base/color.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

void TForm1::ShowInfo(const std::string& Text) {
    if (!FormMes) {
        // The bar is created right after the main window; a notice from the
        // main window's own creation waits for it.
        FPendingNotice = Text;
        return;
    }
    FormMes->RxLabelInfo.SetCaption(Text);
    if (!FormMes->Timer1.Enabled()) FormMes->Show();
}

void TForm1::AttachNoticeBar(TFormMes* Bar) {
    FormMes = Bar;
    if (FormMes && FPendingNotice) {
        const std::string Text = *FPendingNotice;
        FPendingNotice.reset();
        ShowInfo(Text);
    }
}

void TForm1::SpeedButton10Click(TObject* Sender) {
    TColor Color = RxLabelInfo.Font.Color;
    if (!FWindows.ChooseColorDialog(Color)) return;
    RxLabelInfo.Font.Color = Color;
    RxLabelInfo.Changed();
    if (FormMes) {
        FormMes->RxLabelInfo.Font.Color = Color;
        FormMes->RxLabelInfo.Changed();
    }
    FMsgColor = ColorToString(Color);
}

void TForm1::SpeedButton11Click(TObject* Sender) {
    TColor Color = Shape1.Pen.Color;
    if (!FWindows.ChooseColorDialog(Color)) return;
    Shape1.SetPenColor(Color);
    if (FormMes) {
        FormMes->Shape1.SetPenColor(Color);
        FormMes->Shape2.SetPenColor(Color);
    }
    FMsgBoxColor = ColorToString(Color);
}

void TForm1::FlatCheckBoxXpClick(TObject* Sender) {
    if (FAlterMenu) FAlterMenu->SetActive(FlatCheckBoxXp.Checked());
}
