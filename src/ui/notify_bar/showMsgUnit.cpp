// Scaffold: bodies still to be written.
#include "ui/notify_bar/showMsgUnit.h"

TFormMes::TFormMes(TPlatform& Platform, TForm1& MainForm) : TForm("FormMes", Bounds(0, 0, 536, 23)), Shape1(this, "Shape1", Bounds(0,0,0,0)), Label4(this, "Label4", Bounds(0,0,0,0), ""), Image1(this, "Image1", Bounds(0,0,0,0)), RxLabelInfo(this, "RxLabelInfo", Bounds(0,0,0,0), ""), Shape2(this, "Shape2", Bounds(0,0,0,0)), Label1(this, "Label1", Bounds(0,0,0,0), ""), FPlatform(Platform), FMainForm(MainForm) {}
void TFormMes::Show() {}
void TFormMes::Close() {}
void TFormMes::SetStayOnTop(bool) {}
void TFormMes::FormCreate() {}
void TFormMes::FormShow() {}
void TFormMes::Timer1Timer(TObject*) {}
bool TFormMes::FormCloseQuery() { return false; }
void TFormMes::FormClose() {}
void TFormMes::Arrange() {}
