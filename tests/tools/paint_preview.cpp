// Renders what the painters make into PPM pictures, to look at them:
// the five pages of the main window, the tray menu in the flat look, the
// notification bar and two hints. Text is drawn as boxes.
//
//   paint_preview [folder]     (the current folder when none is given)
//   convert page1.ppm -scale 200% page1.png
#include "support/bitmap_canvas.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/menus/kxAlterMenu.h"
#include "ui/notify_bar/notice_bar_painter.h"
#include "ui/notify_bar/showMsgUnit.h"
#include "ui/painters/control_painter.h"
#include "ui/painters/hint_painter.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string Folder = ".";

TRect Intersect(const TRect& A, const TRect& B) {
    TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    R.Right = std::max(R.Right, R.Left);
    R.Bottom = std::max(R.Bottom, R.Top);
    return R;
}

bool Save(const TBitmapCanvas& Canvas, const std::string& Name) {
    const std::string Path = Folder + "/" + Name;
    if (!Canvas.WritePpm(Path)) {
        std::fprintf(stderr, "paint_preview: cannot write %s\n", Path.c_str());
        return false;
    }
    std::printf("%s\n", Path.c_str());
    return true;
}

// The native controls as a plain white field with the flat border, the text
// and, for combo boxes, the arrow area.
void PaintNative(const TControl& Control, TCanvas& Canvas, const TRect& Where) {
    SolidPen(Canvas, FlatBorderColor);
    SolidBrush(Canvas, Control.Enabled() ? clWindow : clBtnFace);
    Canvas.Rectangle(Where);
    std::string Text = Control.Caption();
    TRect TextBox{Where.Left + 3, Where.Top, Where.Right - 3, Where.Bottom};
    if (auto* Combo = dynamic_cast<const TFlatComboBox*>(&Control)) {
        Text = Combo->Text();
        const TRect Arrow{Where.Right - 16, Where.Top + 1, Where.Right - 1, Where.Bottom - 1};
        FillSolid(Canvas, Arrow, Combo->ArrowBackground);
        const int Cx = (Arrow.Left + Arrow.Right) / 2, Cy = (Arrow.Top + Arrow.Bottom) / 2;
        SolidPen(Canvas, clWhite);
        SolidBrush(Canvas, clWhite);
        Canvas.Polygon({{Cx - 3, Cy - 1}, {Cx + 3, Cy - 1}, {Cx, Cy + 2}});
        TextBox.Right = Arrow.Left - 2;
    } else if (dynamic_cast<const TDateTimePicker*>(&Control)) {
        Text = "7:30:00";
    }
    Canvas.Font = EffectiveFont(Control);
    if (!Control.Enabled()) Canvas.Font.Color = clGrayText;
    Canvas.DrawTextInRect(TextBox, Text, dtLeft | dtVCenter | dtSingleLine | dtNoPrefix);
}

// A control and everything on it, as the shell's child windows would show them.
void PaintTree(const TControl& Control, TBitmapCanvas& Canvas, int X, int Y, const TRect& Clip,
               const TPaintState& State) {
    if (!Control.Visible()) return;
    const TRect Where = Bounds(X + Control.Left(), Y + Control.Top(), Control.Width(), Control.Height());
    const TRect Own = Intersect(Clip, Where);
    Canvas.ClipRect = Own;
    if (!PaintControlAt(Control, Canvas, Where, State)) PaintNative(Control, Canvas, Where);
    const auto* Pages = dynamic_cast<const TPageControl*>(&Control);
    for (const TControl* Child : Control.Children()) {
        if (Pages && Child != Pages->ActivePage()) continue;
        TPaintState ChildState;
        PaintTree(*Child, Canvas, Where.Left, Where.Top, Own, ChildState);
    }
    Canvas.ClipRect = Clip;
}

void RenderPages(TForm1& Form) {
    for (int Page = 0; Page < static_cast<int>(Form.PageControl1.Pages.size()); ++Page) {
        Form.PageControl1.SetActivePageIndex(Page);
        TBitmapCanvas Canvas(Form.ClientWidth, Form.ClientHeight, Form.Color);
        const TRect All{0, 0, Form.ClientWidth, Form.ClientHeight};
        for (const TControl* Child : Form.Children()) {
            TPaintState State;
            if (Child == &Form.PageControl1) State.HotIndex = (Page + 1) % 5; // one tab under the mouse
            PaintTree(*Child, Canvas, 0, 0, All, State);
        }
        Save(Canvas, "page" + std::to_string(Page + 1) + ".ppm");
    }
}

// The popup menu drawn entry under entry with a frame round it, as an open
// menu; Selected is the highlighted entry.
void RenderMenu(TForm1& Form, TBitmapCanvas& Canvas, int Left, const TMenuItem* Selected) {
    TFont MenuFont;
    MenuFont.Name = "Microsoft YaHei";
    MenuFont.Height = -12;
    Canvas.Font = MenuFont;
    int Width = 0;
    for (const auto& Item : Form.PopupMenu1.Items().Items())
        Width = std::max(Width, MenuItemSize(*Item, Canvas).X);
    int Y = 3;
    for (const auto& Item : Form.PopupMenu1.Items().Items()) {
        const int Height = MenuItemSize(*Item, Canvas).Y;
        Canvas.Font = MenuFont;
        if (Item->OnAdvancedDrawItem)
            Item->OnAdvancedDrawItem(Item.get(), Canvas, Bounds(Left + 3, Y, Width, Height),
                                     Item.get() == Selected ? odsSelected : 0);
        Y += Height;
    }
    Canvas.Pen = {clBtnShadow, 1, TPenStyle::Solid};
    Canvas.Brush.Style = TBrushStyle::Clear;
    Canvas.Rectangle({Left, 0, Left + Width + 6, Y + 3});
}

void RenderMenus(TForm1& Form) {
    TkxAlterMenu Painter(&Form);
    TBitmapCanvas Canvas(420, 210, clWhite);
    RenderMenu(Form, Canvas, 0, Form.Menu_leftvol);
    // The same with a disabled, a checked and a default entry.
    Form.Menu_DecVol->Enabled = false;
    Form.Menu_Steriovol->Checked = true;
    Form.Menu_setup->Default = true;
    RenderMenu(Form, Canvas, 210, Form.Menu_DecVol);
    Save(Canvas, "menu.ppm");
    Form.Menu_DecVol->Enabled = true;
    Form.Menu_Steriovol->Checked = false;
    Form.Menu_setup->Default = false;
}

void RenderNoticeBars(TFakePlatform& Platform, TForm1& Form) {
    const int Width = 600;
    TFormMes Bar(Platform, Form);
    // The geometry the bar arranges for itself.
    Bar.SetBoundsRect(Bounds(0, 0, Width, NoticeBarHeight));
    Bar.Label1.SetBoundsRect(Bounds(0, 0, 3, NoticeBarHeight));
    Bar.Label4.SetBoundsRect(Bounds(Width - 3, 0, 3, NoticeBarHeight));
    Bar.Shape1.SetBoundsRect(Bounds(3, 0, Width - 6, NoticeBarHeight));
    Bar.RxLabelInfo.SetBoundsRect(Bounds(3, 0, Width - 6, NoticeBarHeight));
    Bar.Image1.SetBoundsRect(Bounds(7, 4, 32, 32));
    Bar.Shape2.SetBoundsRect(Bounds(25, 1, 1, 25));
    Bar.RxLabelInfo.ParentFont = false;
    Bar.RxLabelInfo.Font.Name = "System";
    Bar.RxLabelInfo.Font.Bold = true;
    Bar.RxLabelInfo.Font.Color = clLime;
    Bar.Shape1.SetPenColor(clLime);
    Bar.Shape2.SetPenColor(clLime);

    const char* Texts[] = {"左声道", "",
                           "一段很长的提醒文字，长得这条提示栏放不下，所以在两端都被切掉一部分。一段很长的提"
                           "醒文字，长得这条提示栏放不下"};
    TBitmapCanvas Sheet(Width, 3 * (NoticeBarHeight + 6), clWhite);
    int Y = 3;
    for (const char* Text : Texts) {
        Bar.RxLabelInfo.SetCaption(Text);
        TBitmapCanvas Strip(Width, NoticeBarHeight, clBlack);
        PaintNoticeBar(Bar, Strip);
        // The key colour shows the desktop behind the bar.
        for (std::size_t I = 0; I < Strip.Image.Pixels.size(); ++I) {
            uint32_t Pixel = Strip.Image.Pixels[I];
            if (Pixel == TBitmapCanvas::Resolve(NoticeBarKeyColor)) Pixel = 0xFF3A6EA5;
            Sheet.Image.Pixels[static_cast<std::size_t>(Y) * Width + I] = Pixel;
        }
        Y += NoticeBarHeight + 6;
    }
    Save(Sheet, "notice-bar.ppm");
}

void RenderHints() {
    const char* Texts[] = {"关闭窗口", "打*的功能须装vobsub(divX字幕插件)才可使用。"};
    TBitmapCanvas Canvas(430, 60, clBtnFace);
    int X = 5;
    for (const char* Text : Texts) {
        const TPoint Size = MeasureHint(Canvas, Text);
        PaintHint(Canvas, Bounds(X, 5, Size.X, Size.Y), Text);
        X += Size.X + 20;
    }
    Save(Canvas, "hints.ppm");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) Folder = argv[1];
    TFakePlatform Platform;
    TForm1 Form(Platform);
    // Something to show: a level, a few check marks, a lit arrow, the time.
    Form.VrTrackBar1.OnChange = nullptr;
    Form.VrTrackBar1.SetPosition(60);
    Form.VrLevelBar1.SetPosition(90);
    Form.VrNum1.SetValue(60);
    Form.VrNum2.SetValue(30);
    Form.VrJoypad1.SetDirections({TVrJoypadDirection::jdUp});
    for (int Row : {0, 1, 2, 3, 4, 7})
        Form.FlatCheckListBox1.SetChecked(Row, true);
    Form.FlatCheckListBox1.SetItemIndex(2);
    Form.VrAnalogClock1.Start(Platform.Time);
    Form.VrClockSys.Start(Platform.Time);

    RenderPages(Form);
    RenderMenus(Form);
    RenderNoticeBars(Platform, Form);
    RenderHints();
    return 0;
}
