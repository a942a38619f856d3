// The main window as designed: every control with its place, texts and
// initial state, the tray menu, and the binding of events to handlers.
#include "ui/main_window/uwavvolume.h"

#include "ui/main_window/program_info.h"

// Builds the settings window in one pass and connects it to the rest of TForm1. The constructor
// creates every control under its parent, keeps references to the ports, fills in texts and
// starting states, builds the tray menu, gives both clocks a first reading and binds the events
// last. That order matters: presets made before the binding run no handler, and the menu item
// pointers that BindEvents follows exist only after CreateMenu. From then on control events reach
// the form's own methods through small lambdas, and Now and Today read the local time through the
// same clock port that started the clocks.
const char* const MainWindowClassName = "lumora声道控制";
// A namespace-scope const has internal linkage by default. These definitions are visible to other
// code only because the header declares them extern first, so that include has to stay.
const char* const ApplicationTitle = "lumora声道控制";

// The position in this array is the list row, so the texts must stay in the order of HotKeyRows:
// index 0 is Shift+← under option slot 1, index 15 is Shift+F5 under slot 16. The array size is
// fixed at HotKeyCount. One text too many does not compile, but one too few does and leaves a null
// pointer at the end.
const std::array<const char*, HotKeyCount> HotKeyRowTexts = {
    "Shift+←............左声道",       "Shift+→............右声道",       "Shift+↑............增大音量",
    "Shift+↓............减少音量",     "Shift+Enter.........立体声",      "Shift+backs.........现在时间",
    "Shift+/(小键盘).....语音报时",    "Shift+F10...........退出tembrel", "Shift+Esc...........关机",
    "Shift+Pgup..........打开光驱",    "Shift+PgDn..........关闭光驱",    "Shift+F1............切换字幕*",
    "Shift+F2............上一个字幕*", "Shift+F3............下一个字幕*", "Shift+F4............打开字幕*",
    "Shift+F5............关闭字幕*",
};

namespace {

// The two flags are positional, bold before underline: the web link passes false, true and comes
// out underlined but not bold. Every font made here gets the GB2312 charset, since the window's
// texts are Chinese.
TFont MakeFont(const char* Name, int Height, TColor Color, bool Bold = false, bool Underline = false) {
    TFont Font;
    Font.Name = Name;
    Font.Height = Height;
    Font.Color = Color;
    Font.Bold = Bold;
    Font.Underline = Underline;
    Font.Charset = gb2312Charset;
    return Font;
}

// ParentFont is cleared along with the assignment so that the control keeps its own font instead
// of following its parent's.
void SetFont(TControl& Control, const TFont& Font) {
    Control.ParentFont = false;
    Control.Font = Font;
}

// With Shown false the text is stored but not displayed, as for SpeedButton1; the other callers
// pass true.
void SetHint(TControl& Control, const char* Hint, bool Shown) {
    Control.Hint = Hint;
    Control.ShowHint = Shown;
}

} // namespace

// Members are built in the order the header declares them, whatever the order of this list. A
// parent must therefore be declared before its children, as VrBlotter1 is before VrJoypad1 and
// VrNum1, or a child would be handed a parent not yet constructed. The port members are
// references, and the destructor may still run FormDestroy, so the port objects behind Ports must
// outlive the form.
TForm1::TForm1(const TPorts& Ports)
    : TForm("Form1", Bounds(0, 0, 448, 270)), PageControl1(this, "PageControl1", Bounds(0, 0, 331, 243)),
      TabSheet1(&PageControl1, "TabSheet1", Bounds(4, 26, 323, 213)),
      TabSheet2(&PageControl1, "TabSheet2", Bounds(4, 26, 323, 213)),
      TabSheet5(&PageControl1, "TabSheet5", Bounds(4, 26, 323, 213)),
      TabSheet4(&PageControl1, "TabSheet4", Bounds(4, 26, 323, 213)),
      TabSheet3(&PageControl1, "TabSheet3", Bounds(4, 26, 323, 213)),
      Splitter1(this, "Splitter1", Bounds(331, 0, 2, 243)), Panel2(this, "Panel2", Bounds(333, 0, 107, 243)),
      // Page "音量设置"
      Bevel7(&TabSheet1, "Bevel7", Bounds(2, 5, 106, 207)),
      Label8(&TabSheet1, "Label8", Bounds(10, 0, 48, 12), "当前音量"),
      VrTrackBar1(&TabSheet1, "VrTrackBar1", Bounds(11, 15, 45, 193)),
      VrLevelBar1(&TabSheet1, "VrLevelBar1", Bounds(69, 22, 20, 177)),
      Bevel1(&TabSheet1, "Bevel1", Bounds(113, 5, 210, 76)),
      Label5(&TabSheet1, "Label5", Bounds(121, 0, 30, 12), "设置 "),
      FlatCheckBoxScreen(&TabSheet1, "FlatCheckBoxScreen", Bounds(123, 18, 176, 18),
                         "关闭屏保与系统等待过程"),
      FlatRadioButtonMaster(&TabSheet1, "FlatRadioButtonMaster", Bounds(123, 41, 110, 17), "控制Master Vol",
                            0),
      FlatRadioButtonWave(&TabSheet1, "FlatRadioButtonWave", Bounds(123, 59, 93, 17), "控制Wave Vol", 0),
      Bevel8(&TabSheet1, "Bevel8", Bounds(113, 89, 210, 122)),
      Label11(&TabSheet1, "Label11", Bounds(121, 84, 24, 12), "调节"),
      Label2(&TabSheet1, "Label2", Bounds(134, 118, 36, 12), "左声道"),
      VrSwitch1(&TabSheet1, "VrSwitch1", Bounds(174, 104, 38, 38)),
      Label3(&TabSheet1, "Label3", Bounds(215, 117, 36, 12), "右声道"),
      VrBlotter1(&TabSheet1, "VrBlotter1", Bounds(132, 156, 121, 45)),
      VrJoypad1(&VrBlotter1, "VrJoypad1", Bounds(2, 2, 21, 41)),
      VrNum1(&VrBlotter1, "VrNum1", Bounds(23, 2, 96, 41)),
      FlatCheckBoxBothEars(&TabSheet1, "FlatCheckBoxBothEars", Bounds(123, 142, 80, 14), "双耳同声"),
      FlatCheckBoxFocusedOnly(&TabSheet1, "FlatCheckBoxFocusedOnly", Bounds(212, 142, 104, 14),
                              "只调当前程序"),
      // Page "闹钟设置"
      Bevel2(&TabSheet2, "Bevel2", Bounds(2, 5, 319, 165)),
      Label6(&TabSheet2, "Label6", Bounds(10, 0, 60, 12), "自定义闹钟"),
      FlatCheckBoxAlarm(&TabSheet2, "FlatCheckBoxAlarm", Bounds(12, 25, 104, 14), "使用自定义闹钟"),
      DateTimePicker1(&TabSheet2, "DateTimePicker1", Bounds(121, 23, 77, 20)),
      FlatRadioButton1(&TabSheet2, "FlatRadioButton1", Bounds(15, 48, 161, 14), "在指定时间自动关机", 1),
      FlatRadioButton2(&TabSheet2, "FlatRadioButton2", Bounds(15, 64, 161, 14), "在指定时间自动关闭本软件",
                       1),
      FlatRadioButton3(&TabSheet2, "FlatRadioButton3", Bounds(15, 80, 176, 14), "在指定时间自动弹出以下信息",
                       1),
      FlatComboBoxHint(&TabSheet2, "FlatComboBoxHint", Bounds(31, 98, 172, 20), TComboStyle::DropDown),
      FlatRadioButton4(&TabSheet2, "FlatRadioButton4", Bounds(15, 122, 175, 14), "在指定时间自动运行下面程序",
                       1),
      FlatEdit1(&TabSheet2, "FlatEdit1", Bounds(31, 141, 257, 19)),
      SpeedButton1(&TabSheet2, "SpeedButton1", Bounds(291, 139, 22, 22), ""),
      Bevel9(&TabSheet2, "Bevel9", Bounds(205, 21, 109, 116)),
      Label13(&TabSheet2, "Label13", Bounds(213, 16, 72, 12), "语音报时选项"),
      FlatRadioButton24n(&TabSheet2, "FlatRadioButton24n", Bounds(212, 38, 73, 17), "12小时制", 2),
      Label14(&TabSheet2, "Label14", Bounds(228, 58, 72, 24), "如：晚上八点\n十九分"),
      FlatRadioButton24y(&TabSheet2, "FlatRadioButton24y", Bounds(212, 86, 73, 17), "24小时制", 2),
      Label15(&TabSheet2, "Label15", Bounds(228, 106, 72, 24), "如：二十点十\n九分"),
      Bevel5(&TabSheet2, "Bevel5", Bounds(2, 176, 320, 36)),
      Label9(&TabSheet2, "Label9", Bounds(10, 171, 48, 12), "网络校时"),
      LabelTimeSever(&TabSheet2, "LabelTimeSever", Bounds(13, 189, 72, 12), "时间服务器："),
      FlatComboBoxServer(&TabSheet2, "FlatComboBoxServer", Bounds(88, 185, 161, 20),
                         TComboStyle::DropDownList),
      FlatSpeedButtonSyne(&TabSheet2, "FlatSpeedButtonSyne", Bounds(261, 185, 40, 20), "校时"),
      // Page "系统设置"
      Bevel6(&TabSheet5, "Bevel6", Bounds(2, 5, 320, 64)),
      Label10(&TabSheet5, "Label10", Bounds(10, 0, 24, 12), "选项"),
      FlatCheckBoxPop(&TabSheet5, "FlatCheckBoxPop", Bounds(12, 16, 114, 14), "整点弹出现在时间"),
      FlatCheckBoxXp(&TabSheet5, "FlatCheckBoxXp", Bounds(161, 16, 92, 15), "任务栏XP菜单"),
      FlatCheckBoxBao(&TabSheet5, "FlatCheckBoxBao", Bounds(12, 32, 90, 15), "整点语音报时"),
      FlatCheckBoxQuery(&TabSheet5, "FlatCheckBoxQuery", Bounds(161, 32, 90, 15), "查询语音报时"),
      FlatCheckBoxLogin(&TabSheet5, "FlatCheckBoxLogin", Bounds(12, 48, 102, 15), "登录后自动启动"),
      Bevel11(&TabSheet5, "Bevel11", Bounds(2, 73, 320, 140)),
      Label4(&TabSheet5, "Label4", Bounds(10, 68, 72, 12), "弹出窗口选项"),
      FlatCheckBoxStayOnTop(&TabSheet5, "FlatCheckBoxStayOnTop", Bounds(18, 86, 111, 15), "窗口总在最前面"),
      Label18(&TabSheet5, "Label18", Bounds(18, 110, 96, 12), "弹出信息的设置："),
      SpeedButton10(&TabSheet5, "SpeedButton10", Bounds(120, 106, 81, 23), "文字颜色"),
      SpeedButton11(&TabSheet5, "SpeedButton11", Bounds(209, 106, 88, 23), "边框颜色"),
      Label12(&TabSheet5, "Label12", Bounds(18, 134, 84, 12), "弹出窗口示例："),
      Panel1(&TabSheet5, "Panel1", Bounds(17, 149, 289, 57)),
      Shape1(&Panel1, "Shape1", Bounds(8, 16, 271, 25)),
      RxLabelInfo(&Panel1, "RxLabelInfo", Bounds(0, 0, 289, 57), "弹出窗口范例11:00:00"),
      // Page "快捷键"
      Bevel10(&TabSheet4, "Bevel10", Bounds(2, 5, 320, 208)),
      Label16(&TabSheet4, "Label16", Bounds(10, 0, 60, 12), "全局快捷键"),
      FlatCheckListBox1(&TabSheet4, "FlatCheckListBox1", Bounds(13, 15, 259, 176)),
      FlatSpeedButton1(&TabSheet4, "FlatSpeedButton1", Bounds(276, 122, 40, 20), "全选"),
      FlatSpeedButton2(&TabSheet4, "FlatSpeedButton2", Bounds(276, 146, 40, 20), "全清"),
      FlatSpeedButtonRun(&TabSheet4, "FlatSpeedButtonRun", Bounds(276, 170, 40, 20), "执行"),
      Label17(&TabSheet4, "Label17", Bounds(12, 193, 300, 12),
              "如允许该全局快捷键使用，就在前面打勾，反之留空。"),
      // Page "说明"
      Label7(&TabSheet3, "Label7", Bounds(8, 0, 305, 170), AboutText),
      Bevel3(&TabSheet3, "Bevel3", Bounds(2, 19, 320, 142)),
      Image1(&TabSheet3, "Image1", Bounds(3, 165, 32, 32)),
      Label_web(&TabSheet3, "Label_web", Bounds(48, 176, 141, 13), WebPageUrl),
      Label_mail(&TabSheet3, "Label_mail", Bounds(0, 200, 323, 13), AuthorshipNotice),
      // Right panel
      Bevel4(&Panel2, "Bevel4", Bounds(0, 0, 2, 243)),
      FlatSpeedButton_close(&Panel2, "FlatSpeedButton_close", Bounds(22, 14, 65, 20), "关闭"),
      FlatSpeedButtonBao(&Panel2, "FlatSpeedButtonBao", Bounds(22, 42, 65, 20), "报时"),
      FlatSpeedButton_Exit(&Panel2, "FlatSpeedButton_Exit", Bounds(22, 70, 65, 20), "退出"),
      VrAnalogClock1(&Panel2, "VrAnalogClock1", Bounds(14, 94, 81, 89)),
      VrBlotter2(&Panel2, "VrBlotter2", Bounds(5, 188, 101, 49)),
      Label1(&VrBlotter2, "Label1", Bounds(6, 5, 60, 12), "现在时间:"),
      VrClockSys(&VrBlotter2, "VrClockSys", Bounds(6, 23, 66, 20)),
      VrNum2(&VrBlotter2, "VrNum2", Bounds(79, 30, 17, 13)), PopupMenu1("PopupMenu1"),
      WinshoeSNTP1(Ports.Network, Ports.Clock), FSoundPort(Ports.Sound), FKeys(Ports.Keys), FSession(Ports.Session),
      FWindows(Ports.Windows), FFiles(Ports.Files), FClock(Ports.Clock), FSoundJournal(Ports.Files), FSoundOutput(Ports.Sound) {
    // The keeper gets a pointer to a sibling member. FSoundJournal is declared before
    // FSoundOutput, so it is constructed earlier and destroyed later, and the pointer stays valid
    // for the keeper's whole life.
    FSoundOutput.SetJournal(&FSoundJournal);
    SetCaption("Tembrel v0.01beta3");
    // The width is the sum of the three columns: 331 for the pages, 2 for the splitter and 107 for
    // the right panel make 440. The form's own bounds, 448 by 270, are larger than this client
    // area.
    ClientWidth = 440;
    ClientHeight = 243;
    Color = clBtnFace;

    // This list sets the tab order, which does not follow the numbers in the names: TabSheet5 is
    // third and TabSheet3 last. The page control holds addresses of members here, so the form must
    // stay where it was constructed.
    PageControl1.Pages = {&TabSheet1, &TabSheet2, &TabSheet5, &TabSheet4, &TabSheet3};
    TabSheet1.SetCaption("音量设置");
    TabSheet2.SetCaption("闹钟设置");
    TabSheet5.SetCaption("系统设置");
    TabSheet4.SetCaption("快捷键");
    TabSheet3.SetCaption("说明");
    PageControl1.SetActivePage(&TabSheet5);
    // The splitter and the panel take the right edge and the page control fills what they leave,
    // so a change of window width goes to the pages.
    PageControl1.Align = TAlign::Client;
    Splitter1.Align = TAlign::Right;
    Panel2.Align = TAlign::Right;
    Bevel4.LeftLineOnly = true;

    // Page "音量设置"
    SetHint(VrSwitch1, "移动切换左右声道", true);
    SetHint(FlatCheckBoxBothEars, "选左声道或右声道时，两边扬声器都放这一声道", true);
    SetHint(FlatCheckBoxFocusedOnly, "选左声道或右声道时只改当前程序的声音，其他程序照常", true);
    // The number of positions comes first, so that the offset set next falls within it.
    // VrSwitch1Change is not bound yet, so placing the switch here routes no sound.
    VrSwitch1.SetPositions(3);
    VrSwitch1.SetOffset(1);
    FlatCheckBoxScreen.SetChecked(true);
    // Buttons that exclude one another share the number at the end of their constructor call: 0
    // for master or wave, 1 for the four alarm actions, 2 for the time format. The alarm page
    // holds two such sets under one parent, and only that number tells them apart.
    FlatRadioButtonWave.SetChecked(true);
    VrNum1.Digits = 4;
    // 9999 is the largest value that fits the four digits set above; raise both together.
    VrNum1.Max = 9999;
    VrNum1.Spacing = 3;

    // Page "闹钟设置"
    FlatRadioButton1.SetChecked(true);
    FlatRadioButton24n.SetChecked(true);
    FlatComboBoxHint.Items = {
        "深夜了，注意身体哦... ", "清晨好，起得真早啊...",  "早上好",    "午饭时间喔", "进入傍晚了",
        "大概该吃晚饭了",         "又到晚上黄金上网时间了", "约会时间到"};
    // The message box and the program path belong to the third and fourth alarm actions. The first
    // action is preset and its click handler is not bound yet, so both fields have to be disabled
    // by hand to match.
    FlatComboBoxHint.SetEnabled(false);
    // The path cannot be typed; it is meant to come from the file button beside the field.
    FlatEdit1.ReadOnly = true;
    FlatEdit1.SetEnabled(false);
    SetHint(SpeedButton1, "选择运行的文件", false);
    SpeedButton1.Glyph = GlyphOpenFolder;
    SetHint(FlatComboBoxServer, "选择时间服务器", true);
    // This fills the list but selects no entry. The host in use at the start is set separately on
    // WinshoeSNTP1 below.
    FlatComboBoxServer.Items.assign(TimeServerHosts.begin(), TimeServerHosts.end());
    SetHint(FlatSpeedButtonSyne, "通过网络校正时间", true);
    // The filter is a row of label and pattern pairs divided by bars, three pairs here, with
    // semicolons between the patterns of one pair. A lost bar would turn the labels after it into
    // patterns.
    OpenDialog1Filter =
        "执行程序(*.exe;*.bat;*.cmd;)|*.exe;*.bat;*.cmd;|屏幕保护程序(*.scr;)|*.scr;|所有文件(*.*)|*.*";

    // Page "系统设置"
    FlatCheckBoxPop.SetChecked(true);
    FlatCheckBoxXp.SetChecked(true);
    FlatCheckBoxBao.SetChecked(true);
    FlatCheckBoxQuery.SetChecked(true);
    FlatCheckBoxStayOnTop.SetChecked(true);
    SetHint(SpeedButton10, "选择文字颜色", true);
    SetHint(SpeedButton11, "选择边框颜色", true);
    SetFont(SpeedButton10, MakeFont("Arial", -12, clBtnText));
    SetFont(SpeedButton11, MakeFont("Arial", -12, clBtnText));
    SpeedButton10.Glyph = GlyphTextColor;
    SpeedButton11.Glyph = GlyphFrameColor;
    // Panel1 shows a sample of the pop-up notice: a dotted frame with the text over it. The clear
    // brush lets the grey panel show inside the frame.
    Panel1.Color = clGray;
    Shape1.Shape = TShapeType::RoundRect;
    Shape1.Pen = {clLime, 1, TPenStyle::Dot};
    Shape1.Brush.Style = TBrushStyle::Clear;
    SetFont(RxLabelInfo, MakeFont("System", -12, clLime, true));
    RxLabelInfo.Alignment = TTextAlignment::Center;
    // The label covers the whole panel, so centring puts the text at 57 / 2 = 28.5, which is also
    // the middle of the frame (top 16 plus half of 25). AutoSize has to be off, or the label would
    // shrink to its text and lose the room to centre in.
    RxLabelInfo.CenterVertically = true;
    RxLabelInfo.AutoSize = false;
    RxLabelInfo.Align = TAlign::Client;

    // Page "快捷键"
    FlatCheckListBox1.SetItems({HotKeyRowTexts.begin(), HotKeyRowTexts.end()});
    FlatCheckListBox1.Color = 0xF0E8D9;
    SetHint(FlatCheckListBox1, "打*的功能须装vobsub(divX字幕插件)才可使用。", true);
    SetHint(FlatSpeedButtonRun, "执行光棒选择的快捷键事件", true);

    // Page "说明"
    Label7.WordWrap = true;
    Label7.AutoSize = false;
    Image1.Picture = PictureProgramIcon32;
    SetFont(Label_web, MakeFont("Tahoma", -11, clBlue, false, true));
    Label_web.LinkCursor = true;
    SetFont(Label_mail, MakeFont("Tahoma", -11, clWindowText));
    Label_mail.Align = TAlign::Bottom;

    // Right panel
    SetHint(FlatSpeedButton_close, "关闭窗口", true);
    SetHint(FlatSpeedButtonBao, "语音报时 [Shift+backs]", true);
    SetHint(FlatSpeedButton_Exit, "退出Tembrel  [Shift+F10]", true);
    SetFont(Label1, MakeFont("宋体", -12, clLime));
    VrNum2.Digits = 2;
    VrNum2.Max = 60;
    // Two digits of width 7 take 14 of the control's 17 units, and the height equals its 13. With
    // the leading zero, 7 reads as 07.
    VrNum2.DigitWidth = 7;
    VrNum2.DigitHeight = 13;
    VrNum2.LeadingZero = true;

    // Non-visual components
    TrayIconHint = "Lumora声音控制";
    WinshoeSNTP1.Host = DefaultTimeServer;
    // 123 is the standard UDP port of NTP and SNTP.
    WinshoeSNTP1.Port = 123;
    WinshoeSNTP1.ReceiveTimeout = 5000;
    WinshoeSNTP1.UDPSize = 65467;
    // The Menu_ and N pointers have no initial value in the header, so nothing may use them before
    // this call.
    CreateMenu();
    Menus = {&PopupMenu1};
    SetVisible(false);

    // The clocks take their first reading now, before their events are bound:
    // there is no hour event at start-up.
    const TSystemTime StartTime = FClock.LocalTime();
    VrAnalogClock1.Start(StartTime);
    VrClockSys.Start(StartTime);

    // Binding stays after all the presets. If it came earlier, ticking a box or moving the switch
    // above could run a handler before the window's creation step has prepared its state.
    BindEvents();
}

// Tear-down runs here only if the window was created and has not been torn down already. The
// members are still alive in the destructor's body, so FormDestroy can use the controls and the
// sound output. The exception has to be caught, because one leaving a destructor ends the program
// through std::terminate.
TForm1::~TForm1() {
    if (FCreated && !FDestroyed) {
        try {
            FormDestroy();
        } catch (...) {
            // Tear-down goes on whatever a last volume write reports.
        }
    }
}

// Items appear in the order of the Add calls. The pictures are chosen by index into ImageList1, so
// a change in the order of MenuPictures changes the icons, and -1 means no picture.
void TForm1::CreateMenu() {
    ImageList1.Width = 16;
    ImageList1.Height = 16;
    ImageList1.Pictures = MenuPictures();
    PopupMenu1.Images = &ImageList1;
    // The menu takes ownership of each item, and the form keeps only a plain pointer. Removing an
    // item from the menu would leave the matching member dangling.
    auto Add = [this](const char* Name, const char* Caption, int Image) {
        return PopupMenu1.Items().Add(std::make_unique<TMenuItem>(Name, Caption, Image));
    };
    Menu_setup = Add("Menu_setup", "&O.设置", 18);
    // A caption of a single dash makes a separator line; N1 and N4 below are the same, and none of
    // the three gets a handler.
    N7 = Add("N7", "-", -1);
    // The letter after the ampersand selects the item from the keyboard, and each letter is used
    // once in this menu. The key combination in the caption is plain text: the hotkeys are
    // registered elsewhere, so a changed key must be changed here and in HotKeyRowTexts too.
    Menu_AddVol = Add("Menu_AddVol", "&U.增大音量  Shift+↑", 22);
    Menu_DecVol = Add("Menu_DecVol", "&D.减少音量  Shift+↓", 23);
    N1 = Add("N1", "-", -1);
    Menu_leftvol = Add("Menu_leftvol", "&L.左声道  Shift+←", 28);
    Menu_rightvol = Add("Menu_rightvol", "&R.右声道  Shift+→", 29);
    Menu_Steriovol = Add("Menu_Steriovol", "&S.立体声  Shift+Enter", 16);
    Menu_BothEars = Add("Menu_BothEars", "&B.双耳同声", -1);
    Menu_FocusedOnly = Add("Menu_FocusedOnly", "&F.只调当前程序", -1);
    N4 = Add("N4", "-", -1);
    N2 = Add("N2", "&A.关于", 15);
    menu_exit = Add("menu_exit", "&X.退出  Shift+F10", -1);
}

// The lambdas hold the form's address and pass the sender on, so the form must not move while a
// control or menu item can still fire. The master and wave buttons, the server list and the boxes
// for hourly pop-up, hourly speech, spoken query and stay-on-top get no handler; code that depends
// on them has to read their state when it needs it.
void TForm1::BindEvents() {
    // The slider also moves when it follows a level changed at the device; FShowingDeviceLevel
    // marks that time so that the level is not written back.
    VrTrackBar1.OnChange = [this](TObject* S) { VrSlider1Change(S); };
    VrSwitch1.OnChange = [this](TObject* S) { VrSwitch1Change(S); };
    FlatCheckBoxAlarm.OnClick = [this](TObject* S) { FlatCheckBoxAlarmClick(S); };
    DateTimePicker1.OnChange = [this](TObject* S) { DateTimePicker1Change(S); };
    // All four alarm actions share one handler. The lambda captures only the form, not the loop
    // variable, so it stays valid after the loop.
    for (TFlatRadioButton* Button :
         {&FlatRadioButton1, &FlatRadioButton2, &FlatRadioButton3, &FlatRadioButton4})
        Button->OnClick = [this](TObject* S) { FlatRadioButton3Click(S); };
    FlatComboBoxHint.OnChange = [this](TObject* S) { FlatComboBoxHintChange(S); };
    SpeedButton1.OnClick = [this](TObject* S) { SpeedButton1Click(S); };
    FlatRadioButton24n.OnClick = [this](TObject* S) { FlatRadioButton24nClick(S); };
    // Both format buttons go to the same handler, so it runs whichever of the two is clicked.
    FlatRadioButton24y.OnClick = [this](TObject* S) { FlatRadioButton24nClick(S); };
    FlatSpeedButtonSyne.OnClick = [this](TObject* S) { FlatSpeedButtonSyneClick(S); };
    FlatCheckBoxXp.OnClick = [this](TObject* S) { FlatCheckBoxXpClick(S); };
    FlatCheckBoxLogin.OnClick = [this](TObject* S) { FlatCheckBoxLoginClick(S); };
    FlatCheckBoxScreen.OnClick = [this](TObject* S) { FlatCheckBoxScreenClick(S); };
    FlatCheckBoxBothEars.OnClick = [this](TObject* S) { FlatCheckBoxBothEarsClick(S); };
    FlatCheckBoxFocusedOnly.OnClick = [this](TObject* S) { FlatCheckBoxFocusedOnlyClick(S); };
    SpeedButton10.OnClick = [this](TObject* S) { SpeedButton10Click(S); };
    SpeedButton11.OnClick = [this](TObject* S) { SpeedButton11Click(S); };
    FlatCheckListBox1.OnClickCheck = [this](TObject* S) { FlatCheckListBox1ClickCheck(S); };
    FlatSpeedButton1.OnClick = [this](TObject* S) { FlatSpeedButton1Click(S); };
    FlatSpeedButton2.OnClick = [this](TObject* S) { FlatSpeedButton2Click(S); };
    FlatSpeedButtonRun.OnClick = [this](TObject* S) { FlatSpeedButtonRunClick(S); };
    Label_web.OnClick = [this](TObject* S) { Label_webClick(S); };
    Label_mail.OnClick = [this](TObject* S) { Label_mailClick(S); };
    FlatSpeedButton_close.OnClick = [this](TObject* S) { FlatSpeedButton_closeClick(S); };
    FlatSpeedButtonBao.OnClick = [this](TObject* S) { FlatSpeedButtonBaoClick(S); };
    // The button shares its handler with the tray menu's exit entry, so both ways out follow the
    // same steps.
    FlatSpeedButton_Exit.OnClick = [this](TObject* S) { menu_exitClick(S); };
    VrAnalogClock1.OnHoursChanged = [this](TObject* S, uint16_t Hours) {
        VrAnalogClock1HoursChanged(S, Hours);
    };
    VrAnalogClock1.OnAlarm = [this](TObject* S) { VrAnalogClock1Alarm(S); };
    // This event comes no more often than the clock is ticked. While the window is hidden the
    // timer is planned for the next moment that matters, so the handler cannot count on a call for
    // every second.
    VrClockSys.OnSecondsChanged = [this](TObject* S, uint16_t Seconds) {
        VrClockSysSecondsChanged(S, Seconds);
    };

    // From here on the menu pointers are followed without a check, which relies on CreateMenu
    // having run.
    Menu_setup->OnClick = [this](TObject* S) { Menu_setupClick(S); };
    Menu_AddVol->OnClick = [this](TObject* S) { Menu_AddVolClick(S); };
    Menu_DecVol->OnClick = [this](TObject* S) { Menu_DecVolClick(S); };
    Menu_leftvol->OnClick = [this](TObject* S) { Menu_leftvolClick(S); };
    Menu_rightvol->OnClick = [this](TObject* S) { Menu_rightvolClick(S); };
    Menu_Steriovol->OnClick = [this](TObject* S) { Menu_SteriovolClick(S); };
    Menu_BothEars->OnClick = [this](TObject* S) { Menu_BothEarsClick(S); };
    Menu_FocusedOnly->OnClick = [this](TObject* S) { Menu_FocusedOnlyClick(S); };
    N2->OnClick = [this](TObject* S) { N2Click(S); };
    menu_exit->OnClick = [this](TObject* S) { menu_exitClick(S); };
}

// Each call reads the clock anew, so two calls in one calculation can differ.
TDateTime TForm1::Now() {
    return SystemTimeToDateTime(FClock.LocalTime());
}

// Cuts the time of day off a single reading: 23:59:59 gives midnight at the start of the same day.
// Code that needs date and time together should take one Now and derive the date from it, as
// midnight may pass between separate calls.
TDateTime TForm1::Today() {
    return DateOf(Now());
}
