// The notification bar: one window, shown for 1.5 seconds per notice.
#include "ui/notify_bar/showMsgUnit.h"

#include "base/color.h"
#include "resources/pictures.h"
#include "ui/main_window/uwavvolume.h"

#include <exception>

// Each control starts with an empty rectangle and gets its place from Arrange, which the closing
// FormCreate call runs. That call therefore has to stay last, after the controls are configured.
// The width of 536 lasts only until then.
TFormMes::TFormMes(TWindowsPort& Platform, TForm1& MainForm)
    : TForm("FormMes", Bounds(0, 0, 536, NoticeBarHeight)), Shape1(this, "Shape1", {}),
      Label4(this, "Label4", {}, ""), Image1(this, "Image1", {}), RxLabelInfo(this, "RxLabelInfo", {}, ""),
      Shape2(this, "Shape2", {}), Label1(this, "Label1", {}, ""), FWindows(Platform), FMainForm(MainForm) {
    Color = NoticeBarKeyColor;
    SetVisible(false);
    ClientWidth = 536;
    ClientHeight = NoticeBarHeight;
    for (TShape* Shape : {&Shape1, &Shape2}) {
        Shape->Shape = TShapeType::RoundRect;
        Shape->Pen = {clLime, 1, TPenStyle::Dot};
        Shape->Brush.Style = TBrushStyle::Clear;
    }
    for (TLabel* Spacer : {&Label1, &Label4}) {
        Spacer->ParentFont = false;
        Spacer->Font.Name = "Tahoma";
        Spacer->Font.Height = -10;
    }
    Label1.Align = TAlign::Left;
    Label4.Align = TAlign::Right;
    Image1.Picture = PictureProgramIcon16;
    RxLabelInfo.ParentFont = false;
    RxLabelInfo.Font.Name = "System";
    RxLabelInfo.Font.Height = -12;
    RxLabelInfo.Font.Bold = true;
    RxLabelInfo.Font.Color = clLime;
    RxLabelInfo.Font.Charset = gb2312Charset;
    RxLabelInfo.Alignment = TTextAlignment::Center;
    RxLabelInfo.CenterVertically = true;
    RxLabelInfo.AutoSize = false;
    RxLabelInfo.ShadowColor = clBlack;
    RxLabelInfo.ShadowSize = 1;
    Timer1.Interval = NoticeBarDuration;
    // The handler captures this, so the form has to stay at one address for as long as the timer
    // can fire.
    Timer1.OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    FormCreate();
}

void TFormMes::FormCreate() {
    const int ScreenWidth = FWindows.PrimaryScreenWidth();
    // Multiplying before dividing keeps the precision: a 1920-pixel screen gives a width of 1536
    // and a left edge of 192. These bounds are provisional, as Show replaces them with the full
    // work area width.
    const int BarWidth = ScreenWidth * 4 / 5;
    SetBoundsRect(Bounds((ScreenWidth - BarWidth) / 2, Top(), BarWidth, NoticeBarHeight));
    Arrange();
}

void TFormMes::Arrange() {
    const int W = Width();
    const int H = Height();
    ClientWidth = W;
    ClientHeight = H;
    Label1.SetBoundsRect(Bounds(0, 0, 3, H));
    Label4.SetBoundsRect(Bounds(W - 3, 0, 3, H));
    Shape1.SetBoundsRect(Bounds(3, 0, W - 6, H));
    RxLabelInfo.SetBoundsRect(Bounds(3, 0, W - 6, H));
    Image1.SetBoundsRect(Bounds(7, 4, 32, 32));
    Shape2.SetBoundsRect(Bounds(25, 1, 1, 25));
}

void TFormMes::Show() {
    // A colour that cannot be read is reported; the notice is shown all the
    // same, with the colours the bar had.
    try {
        FormShow();
    } catch (const std::exception& Error) {
        FWindows.ShowException(Error.what());
    }
    // Docked to the bottom edge of the work area, spanning its width.
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    FWindows.WorkArea(Left, Top, Right, Bottom);
    // A work area from 0, 0 to 1920, 1040 puts the bar at 1017 to 1040. Arrange has to follow,
    // because the controls are placed from the form's current width and do not track it by
    // themselves.
    SetBoundsRect({Left, Bottom - NoticeBarHeight, Right, Bottom});
    Arrange();
    SetVisible(true);
    FWindows.NoticeBarShow();
}

void TFormMes::FormShow() {
    // The timer starts before the colours are read. StringToColor may throw, which skips the rest
    // of this method, and the bar must still close itself afterwards.
    Timer1.SetEnabled(true);
    RxLabelInfo.Font.Color = StringToColor(FMainForm.FMsgColor);
    RxLabelInfo.Changed();
    const TColor FrameColor = StringToColor(FMainForm.FMsgBoxColor);
    Shape1.SetPenColor(FrameColor);
    Shape2.SetPenColor(FrameColor);
    SetStayOnTop(FMainForm.FlatCheckBoxStayOnTop.Checked());
}

void TFormMes::Timer1Timer(TObject* Sender) {
    // One tick is enough per showing, since the close path switches the timer off.
    Close();
}

void TFormMes::Close() {
    // The query is more than a question: it tells the platform to hide the bar, and it always
    // answers true. FormClose then stops the timer, which also makes Showing false.
    if (!FormCloseQuery()) return;
    FormClose();
    SetVisible(false);
}

bool TFormMes::FormCloseQuery() {
    FWindows.NoticeBarHide();
    return true;
}

void TFormMes::FormClose() {
    Timer1.SetEnabled(false);
}

void TFormMes::SetStayOnTop(bool Value) {
    FWindows.NoticeBarSetTopmost(Value);
}
