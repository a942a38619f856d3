#pragma once
// The notification bar: a borderless strip on the bottom edge of the work
// area that shows one line of text for 1.5 seconds and then closes itself.
// One bar is created at start-up and reused for every notice.
#include "ports/windows_port.h"
#include "ui/controls/form.h"
#include "ui/controls/static_controls.h"
#include "ui/controls/timer.h"

class TForm1;

// The bar's background; every pixel still of this colour after painting is
// transparent.
constexpr TColor NoticeBarKeyColor = clTeal;
constexpr int NoticeBarHeight = 23;
constexpr int NoticeBarDuration = 1500; // milliseconds

class TFormMes : public TForm {
public:
    // Creates the bar (hidden) for the main window whose settings it reads.
    TFormMes(TWindowsPort& Windows, TForm1& MainForm);

    // Controls in creation order: later ones paint over earlier ones.
    TShape Shape1;
    TLabel Label4;
    TImage Image1;
    TRxLabel RxLabelInfo;
    TShape Shape2;
    TLabel Label1;
    TTimer Timer1;

    // Showing while the timer runs, hidden otherwise.
    bool Showing() const { return Timer1.Enabled(); }

    // Shows the bar: the show sequence, then the window appears without
    // taking the focus.
    void Show();
    // Closes the bar: the close request (fade), then the close.
    void Close();
    // Puts the bar in or out of the topmost band.
    void SetStayOnTop(bool Value);

    void FormCreate();
    void FormShow();
    void Timer1Timer(TObject* Sender);
    bool FormCloseQuery();
    void FormClose();

private:
    // Lays the controls out for the present width.
    void Arrange();
    TWindowsPort& FWindows;
    TForm1& FMainForm;
};
