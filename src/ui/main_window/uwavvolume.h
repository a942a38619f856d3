#pragma once
// The main (settings) window and all of the program's logic. Its controls hold
// most of the program's state; its handlers are bound to their events.
#include "base/date_time.h"
#include "net/sntp/SNTPWinshoe.h"
#include "ports/ports.h"
#include "ports/program_events.h"
#include "ports/sound_port.h"
#include "sound/routing_keeper.h"
#include "sound/sound_journal.h"
#include "ui/controls/date_time_picker.h"
#include "ui/controls/flat_controls.h"
#include "ui/controls/form.h"
#include "ui/controls/menu.h"
#include "ui/controls/page_control.h"
#include "ui/controls/static_controls.h"
#include "ui/controls/vr_clocks.h"
#include "ui/controls/vr_controls.h"
#include "ui/menus/kxAlterMenu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TFormMes;
class TForm1;

// The program's identity towards a second start and the system.
extern const char* const MainWindowClassName; // "lumora声道控制"
extern const char* const ApplicationTitle;    // "lumora声道控制"

constexpr int HotKeyCount = 16;
constexpr int OptionSlotCount = 40;

// Option slots that carry settings.
enum TOptionSlot {
    osHourReport = 33,
    osHourPopup = 34,
    osScreen = 35,
    osAlarm = 36,
    osMenuXP = 37,
    osTimeFormat24 = 38,
    osQueryReport = 39,
};

// A row of the hotkey list: its key, its place among the registrations and
// what the hotkey and the list's run button do.
struct THotKeyRow {
    TKey Key; // with Shift alone
    int RegistrationIndex;
    void (*HotKeyAction)(TForm1& Form);
    void (*RunAction)(TForm1& Form);
};

// The sixteen rows in list order; row r is enabled by option slot r + 1.
extern const std::array<THotKeyRow, HotKeyCount> HotKeyRows;
// The order in which the hotkey handler tests the rows (list row indices).
extern const std::array<int, HotKeyCount> HotKeyDispatchOrder;
// The row texts of the hotkey list.
extern const std::array<const char*, HotKeyCount> HotKeyRowTexts;

// The hosts offered for the time check.
extern const std::array<const char*, 36> TimeServerHosts;

// Reads the four version numbers of an executable's version resource. False,
// with the outputs unchanged, when there are none.
bool GetFileVersion(TFilesPort& Files, const std::string& FileName, int& Ver1, int& Ver2, int& Ver3,
                    int& Ver4);

// Asks the system to restart (1), power off (2) or shut down (3), letting
// running programs save their work. True when the system accepted.
bool ShutdownWindows(TSessionPort& Session, uint32_t Kind);
// One key-down event of a key, to the program that has the focus.
void SendKey(TSessionPort& Session, TKey Key);

// A number in general format with Precision significant digits: fixed-point
// for magnitudes from 0.0001 to below 10^Precision, otherwise scientific
// ("1.23E-5", "-3.6E3"); trailing zeros dropped; DecimalSeparator as the point.
std::string FormatGeneral(double Value, int Precision, const std::string& DecimalSeparator);

class TForm1 : public TForm {
public:
    explicit TForm1(const TPorts& Ports);
    ~TForm1() override;

    TSessionPort& Session() { return FSession; }
    // The sound output, and the way to it that keeps the routing.
    TSoundPort& SoundPort() { return FSoundPort; }
    TRoutingKeeper& SoundOutput() { return FSoundOutput; }

    // ---- Controls, in the window's order -----------------------------------
    TPageControl PageControl1;
    TTabSheet TabSheet1, TabSheet2, TabSheet5, TabSheet4, TabSheet3;
    TSplitter Splitter1;
    TPanel Panel2;

    // Page "音量设置"
    TBevel Bevel7;
    TLabel Label8;
    TVrTrackBar VrTrackBar1;
    TVrLevelBar VrLevelBar1;
    TBevel Bevel1;
    TLabel Label5;
    TFlatCheckBox FlatCheckBoxScreen;
    TFlatRadioButton FlatRadioButtonMaster;
    TFlatRadioButton FlatRadioButtonWave;
    TBevel Bevel8;
    TLabel Label11;
    TLabel Label2;
    TVrSwitch VrSwitch1;
    TLabel Label3;
    TVrBlotter VrBlotter1;
    TVrJoypad VrJoypad1;
    TVrNum VrNum1;
    // One side's content on both speakers while the switch routes; greyed
    // where the output cannot do it.
    TFlatCheckBox FlatCheckBoxBothEars;
    // The routing acts on the focused program's streams alone; greyed where
    // the output cannot route one program apart.
    TFlatCheckBox FlatCheckBoxFocusedOnly;

    // Page "闹钟设置"
    TBevel Bevel2;
    TLabel Label6;
    TFlatCheckBox FlatCheckBoxAlarm;
    TDateTimePicker DateTimePicker1;
    TFlatRadioButton FlatRadioButton1, FlatRadioButton2, FlatRadioButton3;
    TFlatComboBox FlatComboBoxHint;
    TFlatRadioButton FlatRadioButton4;
    TFlatEdit FlatEdit1;
    TFlatSpeedButton SpeedButton1;
    TBevel Bevel9;
    TLabel Label13;
    TFlatRadioButton FlatRadioButton24n;
    TLabel Label14;
    TFlatRadioButton FlatRadioButton24y;
    TLabel Label15;
    TBevel Bevel5;
    TLabel Label9;
    TLabel LabelTimeSever;
    TFlatComboBox FlatComboBoxServer;
    TFlatSpeedButton FlatSpeedButtonSyne;

    // Page "系统设置"
    TBevel Bevel6;
    TLabel Label10;
    TFlatCheckBox FlatCheckBoxPop;
    TFlatCheckBox FlatCheckBoxXp;
    TFlatCheckBox FlatCheckBoxBao;
    TFlatCheckBox FlatCheckBoxQuery;
    TFlatCheckBox FlatCheckBoxLogin; // start at login: the system's state, not a setting
    TBevel Bevel11;
    TLabel Label4;
    TFlatCheckBox FlatCheckBoxStayOnTop;
    TLabel Label18;
    TFlatSpeedButton SpeedButton10;
    TFlatSpeedButton SpeedButton11;
    TLabel Label12;
    TPanel Panel1;
    TShape Shape1;
    TRxLabel RxLabelInfo;

    // Page "快捷键"
    TBevel Bevel10;
    TLabel Label16;
    TFlatCheckListBox FlatCheckListBox1;
    TFlatSpeedButton FlatSpeedButton1;
    TFlatSpeedButton FlatSpeedButton2;
    TFlatSpeedButton FlatSpeedButtonRun;
    TLabel Label17;

    // Page "说明"
    TLabel Label7;
    TBevel Bevel3;
    TImage Image1;
    TLabel Label_web;
    TLabel Label_mail;

    // Right panel
    TBevel Bevel4;
    TFlatSpeedButton FlatSpeedButton_close;
    TFlatSpeedButton FlatSpeedButtonBao;
    TFlatSpeedButton FlatSpeedButton_Exit;
    TVrAnalogClock VrAnalogClock1;
    TVrBlotter VrBlotter2;
    TLabel Label1;
    TVrClockSys VrClockSys;
    TVrNum VrNum2;

    // ---- Non-visual components ---------------------------------------------
    TImageList ImageList1;
    TPopupMenu PopupMenu1;
    TMenuItem* Menu_setup;
    TMenuItem* N7;
    TMenuItem* Menu_AddVol;
    TMenuItem* Menu_DecVol;
    TMenuItem* N1;
    TMenuItem* Menu_leftvol;
    TMenuItem* Menu_rightvol;
    TMenuItem* Menu_Steriovol;
    TMenuItem* Menu_BothEars;    // ticked with FlatCheckBoxBothEars
    TMenuItem* Menu_FocusedOnly; // ticked with FlatCheckBoxFocusedOnly
    TMenuItem* N4;
    TMenuItem* N2;
    TMenuItem* menu_exit;
    TWinshoeSNTP WinshoeSNTP1;
    std::string OpenDialog1Filter;
    std::string TrayIconHint;

    // The controls a shell shows as native windows of its own (the edit box,
    // the two combo boxes and the time picker), in creation order.
    std::vector<TControl*> NativeControls();

    // The notification bar, attached once it has been created; a notice
    // given before waits for it.
    TFormMes* FormMes = nullptr;
    void AttachNoticeBar(TFormMes* Bar);

    // ---- Window life ---------------------------------------------------------
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormHide();
    void FormActivate();
    void FormClose();
    void FormResize();
    // Shows or hides the window (running FormShow / FormHide).
    void Show();
    void Hide();
    // Closes the window for the exit: saves the settings and ends the program.
    void Close();
    // Whether the program's end has begun (the exit, a request from outside,
    // the session's end): nothing long-running goes on after it.
    bool EndBegun() const { return FEndBegun; }
    // An error of a handler: a message box, or only a report on the way out
    // when nobody watches the end (a signal, the session's end).
    void ReportError(const std::string& Text);
    // An end asked for from outside (a signal, a close sent by another
    // program): the exit, a failed save reported without a box; a second
    // request adds nothing.
    void ExitUnattended();
    // The session is about to end and may still be cancelled: the settings
    // are saved, a failure reported without a box.
    void SaveForSessionEnd();
    // The session ends: the tear-down now, nothing shown in a box.
    void SessionTearDown();
    // The end of the program, one routine for every way it ends: the exit
    // (after the message loop), the end of the system's session, a signal.
    // Saves the settings unless the exit already did, puts both channels
    // back and lets the key combinations go. The shell calls
    // it before it takes its windows down; later calls, and the destructor
    // afterwards, do nothing more.
    void TearDown();
    // A command of the title bar or system menu: close hides; minimize
    // minimizes the application, then hides.
    void WMSysCommand(TWindowCommand Command);
    void WMMove();
    void RestoreRequest();
    void Menu_setupClick(TObject* Sender);
    void FlatSpeedButton_closeClick(TObject* Sender);
    void menu_exitClick(TObject* Sender);
    void VrTrayIcon1DblClick(TObject* Sender);
    void N2Click(TObject* Sender);
    void Label_webClick(TObject* Sender);
    void Label_mailClick(TObject* Sender);

    // ---- Settings ------------------------------------------------------------
    void LoadSettings();
    void SaveSettings();
    // SaveSettings with a failure shown instead of raised.
    void SaveSettingsReporting();
    std::string SettingsPath();
    // The settings file when not the one the files port names (a test
    // points it at a file of its own).
    std::string FSettingsFile;
    void FlatRadioButton24nClick(TObject* Sender);

    // ---- Channel routing and volume -----------------------------------------
    void SelectLeftChannel();
    void SelectStereo();
    void SelectRightChannel();
    void Menu_leftvolClick(TObject* Sender);
    void Menu_SteriovolClick(TObject* Sender);
    void Menu_rightvolClick(TObject* Sender);
    void Menu_AddVolClick(TObject* Sender);
    void Menu_DecVolClick(TObject* Sender);
    void VrSlider1Change(TObject* Sender);
    void VrSwitch1Change(TObject* Sender);
    int VolumeStep();
    // The volume half of the activation: the device's level (the louder
    // channel, to the nearest step) shown on the slider, never written back.
    void ReadVolumeIntoSlider();
    // The device's level (the louder channel, to the nearest step) on the
    // slider, the number and the meter, and kept as the level the steps and
    // the channel commands start from; nothing is written.
    void ShowDeviceLevel(uint32_t Word);
    // The sound output changed outside the program: its level, read again,
    // becomes the kept level.
    void FollowOutputLevel();
    // Both channels audible again: the switch to both, and in master mode
    // the wave volume made two-sided as well.
    void LeaveBothChannels();
    // Both ears: the check box's and the tray entry's handlers.
    void FlatCheckBoxBothEarsClick(TObject* Sender);
    void Menu_BothEarsClick(TObject* Sender);
    // Whether one side's content plays on both speakers when the switch
    // routes (ticked, and the output can).
    bool BothEarsActive();
    // Only the focused program: the check box's and the tray entry's
    // handlers.
    void FlatCheckBoxFocusedOnlyClick(TObject* Sender);
    void Menu_FocusedOnlyClick(TObject* Sender);
    // Whether the routing acts on the focused program alone (ticked, and the
    // output can).
    bool FocusedOnlyActive();
    // The process whose streams are routed alone now; 0 when none is.
    uint32_t RoutedProcess() const { return FRoutedProcess; }
    // Writes the routing of switch position Position at level V: the
    // focused program's streams alone where that is asked for and works,
    // otherwise the output (or the master level in master mode).
    void RouteOutput(int Position, uint32_t V);

    // ---- Hotkeys ---------------------------------------------------------------
    // Holds the combinations of the enabled rows, each under its registration
    // index.
    void RegisterHotKeys();
    // Registers the hotkeys of the rows whose slot now holds 1 and releases
    // those of the other rows, in registration order; a key another program
    // holds greys its row and is named in a notice.
    void UpdateHotKeyRegistrations();
    // Releases every registered hotkey.
    void UnregisterHotKeys();
    // The keys port lost what it held and now hears keys only while an X11
    // program has the focus: the enabled rows are held again, and the first
    // time the user learns that the tray menu is the sure way.
    void HoldHotKeysAgain();
    // A held combination was pressed: runs the command of the row whose key
    // it is, with Shift alone, when the row is enabled.
    void WMHotKey(const TKeyCombination& Pressed);
    void FlatSpeedButtonRunClick(TObject* Sender);
    void FlatSpeedButton1Click(TObject* Sender);
    void FlatSpeedButton2Click(TObject* Sender);
    void FlatCheckListBox1ClickCheck(TObject* Sender);

    // ---- System actions --------------------------------------------------------
    void ShutdownWithNotice();
    // Saves the settings, then asks the system to power off (NT family) or
    // shut down.
    void ShutdownMachine();
    void QuitWithNotice();
    void OpenCdDoor();
    void CloseCdDoor();
    void SwitchSubtitles();
    void NextSubtitleLanguage();
    void PreviousSubtitleLanguage();
    void ShowSubtitles();
    void HideSubtitles();
    // A device came or went: a notice, an error it raises shown; nothing
    // once the program has ended.
    void WMDeviceChange(TDeviceChange Change);
    void VrClockSysSecondsChanged(TObject* Sender, uint16_t Seconds);
    // The keep-awake box: the platform holds the screen saver off meanwhile.
    void FlatCheckBoxScreenClick(TObject* Sender);
    // Whether keep-awake needs the minute's nudge: ticked, on a system
    // where holding the screen saver off does not suffice by itself.
    bool NudgesIdleTime();

    // ---- Time services ---------------------------------------------------------
    void SpeakTime();
    void FlatSpeedButtonBaoClick(TObject* Sender);
    void ShowTimeNow();
    // One tick of both clocks with one reading of the local time.
    void ClockTick();
    // The clock timer elapsed, or the system clock or time zone was changed
    // or the machine resumed: ticks the clocks and arms the timer for the
    // next moment that matters.
    void TickAndPlan();
    // Arms the clock timer from the clocks' last readings and the options.
    // The options change only while the window is shown, where the clocks
    // tick every second; hiding it plans afresh.
    void PlanClockTimer();
    void VrAnalogClock1HoursChanged(TObject* Sender, uint16_t Hours);
    void VrAnalogClock1Alarm(TObject* Sender);
    void FlatCheckBoxAlarmClick(TObject* Sender);
    void DateTimePicker1Change(TObject* Sender);
    void FlatRadioButton3Click(TObject* Sender);
    void FlatComboBoxHintChange(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void FlatSpeedButtonSyneClick(TObject* Sender);

    // ---- Notices and their colours ---------------------------------------------
    void ShowInfo(const std::string& Text);
    void SpeedButton10Click(TObject* Sender);
    void SpeedButton11Click(TObject* Sender);

    // ---- Menu look -------------------------------------------------------------
    void FlatCheckBoxXpClick(TObject* Sender);
    void FlatCheckBoxLoginClick(TObject* Sender);
    // Shows whether the system starts the program at login, or hides the
    // box where the platform does not offer it.
    void ReadStartAtLogin();

    // ---- Fields ----------------------------------------------------------------
    std::array<int32_t, OptionSlotCount> FOptions{};
    bool FFormShown = false;
    bool FIsNT = false;
    bool FHasWaveOut = false;
    std::unique_ptr<uint32_t> FVolumeBuf;
    int FVolPercent = 0;
    int FLastLevel = 0;
    int32_t FPosition = 0;
    int32_t FNormalWidth = 0, FNormalHeight = 0, FNormalLeft = 0, FNormalTop = 0;
    int32_t FAlarmType = 0;
    std::string FAlarmTime;
    std::string FAlarmStr;
    int32_t FMsgStayOnTop = 0;
    std::string FMsgColor;
    std::string FMsgBoxColor;
    std::string FMsgFile;
    std::unique_ptr<TkxAlterMenu> FAlterMenu;
    bool FSpeaking = false;
    std::array<bool, HotKeyCount> FHotKeyRegistered{}; // by list row
    bool FKeysFallbackTold = false;

private:
    // Today's date in the local clock.
    TDateTime Today();
    TDateTime Now();
    void CreateMenu();
    void BindEvents();
    // Holds the keys of the enabled rows and frees the others; the names of
    // those another program holds, for a notice.
    std::string HoldEnabledHotKeys();
    TSoundPort& FSoundPort;
    TKeysPort& FKeys;
    TSessionPort& FSession;
    TWindowsPort& FWindows;
    TFilesPort& FFiles;
    TClockPort& FClock;
    TSoundJournal FSoundJournal;
    TRoutingKeeper FSoundOutput;
    std::optional<std::string> FPendingNotice;
    bool FCreated = false;
    bool FReadingStartAtLogin = false; // the box follows the system without asking it
    bool FDestroyed = false;
    bool FClosed = false;             // the exit's save has run
    bool FEndBegun = false;
    bool FUnattended = false;         // errors go without a box: nobody watches
    void BeginEnd();
    bool FShowingDeviceLevel = false; // the slider follows the device without writing
    // Sets up (or takes back) one side's content on both speakers for switch
    // position Position; true when one side now plays on both.
    bool PlayEarsFor(int Position);
    // The wave levels both-sided at the louder one, where a routing of the
    // whole output left them one-sided (the master volume does not).
    void MakeWaveTwoSided();
    // Routes the focused program's streams alone for switch position
    // Position; true when done. False where the output is to be routed as a
    // whole (both, the mode off, or it could not: FRoutingReason says why).
    // A program routed before is put back unless it is the one routed now.
    bool RouteProgramFor(int Position);
    // Puts back the streams of the program routed alone, if any.
    void PutProgramBack();
    // A channel command: the switch to Position; where it stands there
    // already, the focused program may be another one, so it is routed
    // again.
    void SelectPosition(int Position);
    // The command's notice, or the reason why the whole output was routed
    // instead of one program.
    std::string RoutingNotice(const char* Usual) const;
    uint32_t FRoutedProcess = 0;
    std::string FRoutingReason;
    bool FClockTicking = false;
};
