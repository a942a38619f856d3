// The settings file: read once while the main window is created, written once
// when it closes for the exit. In between the controls hold the options.
#include "base/errors.h"
#include "base/text.h"
#include "settings/ini_file.h"
#include "ui/main_window/uwavvolume.h"

#include <algorithm>

namespace {

const char* const SectionWindow = "Window";
const char* const SectionConfig = "Config";

const char* const DefaultAlarmTime = "00:00:00";
const char* const DefaultMsgColor = "clLime";

std::string HotKeyIdent(int Row) {
    return "hotkey" + IntToStr(Row);
}

// Bounds far beyond any screen are pulled in, so that the rectangle's edges
// (left + width) can be computed without overflow.
int32_t ScreenCoordinate(int32_t Value) {
    constexpr int32_t Limit = 1000000000;
    return std::clamp(Value, -Limit, Limit);
}

int32_t WindowStateNumber(TWindowState State) {
    switch (State) {
    case TWindowState::wsMinimized:
        return 1;
    case TWindowState::wsMaximized:
        return 2;
    case TWindowState::wsNormal:
        break;
    }
    return 0;
}

// Left alone, neither read nor written: a file that is not the user's own
// or that others may change (it could name a program for the alarm to run),
// or one too large to be a settings file.
bool LeftAlone(TFileRead Read) {
    return Read == TFileRead::frRefused || Read == TFileRead::frTooLarge;
}

// What the user is told of settings files that were passed over; empty when
// none was.
std::string PassedOverNotice(const std::string& RefusedBeside, const TIniFile& Ini) {
    std::string Notice;
    if (!RefusedBeside.empty())
        Notice = "程序目录中的设置文件" + RefusedBeside + "不属于本用户或他人可改写，已忽略。";
    switch (Ini.ReadResult()) {
    case TFileRead::frRefused:
        Notice += "设置文件" + Ini.FileName() + "不属于本用户、他人可改写或不是普通文件，已忽略，使用默认设置。";
        break;
    case TFileRead::frTooLarge:
        Notice += "设置文件" + Ini.FileName() + "超过1MB，已忽略，使用默认设置。";
        break;
    case TFileRead::frRead:
    case TFileRead::frMissing:
        break;
    }
    return Notice;
}

} // namespace

std::string TForm1::SettingsPath() {
    if (!FSettingsFile.empty()) return FSettingsFile;
    return FFiles.SettingsFilePath();
}

void TForm1::LoadSettings() {
    std::string Notice;
    {
        TIniFile Ini(FFiles, SettingsPath());
        Notice = PassedOverNotice(FFiles.RefusedSettingsFile(), Ini);

        // The stored window state is not restored: the window starts hidden
        // in the tray and comes up normal when it is shown.
        Ini.ReadInteger(SectionWindow, "State", 0);
        FPosition = Ini.ReadInteger(SectionWindow, "position", 30);
        const int32_t StoredWidth = ScreenCoordinate(Ini.ReadInteger(SectionWindow, "width", 448));
        const int32_t StoredHeight = ScreenCoordinate(Ini.ReadInteger(SectionWindow, "height", 270));
        const int32_t StoredLeft = ScreenCoordinate(Ini.ReadInteger(SectionWindow, "left", 0));
        const int32_t StoredTop = ScreenCoordinate(Ini.ReadInteger(SectionWindow, "top", 0));
        // Where the window then appears on the screen is the shell's choice.
        SetBoundsRect(Bounds(StoredLeft, StoredTop, StoredWidth, StoredHeight));

        FOptions[osHourReport] = Ini.ReadInteger(SectionConfig, "HourReportEnable", 1);
        FOptions[osHourPopup] = Ini.ReadInteger(SectionConfig, "HourPopupEnable", 1);
        FOptions[osScreen] = Ini.ReadInteger(SectionConfig, "ScreenEnable", 1);
        FOptions[osAlarm] = Ini.ReadInteger(SectionConfig, "AlarmEnable", 0);
        FAlarmType = Ini.ReadInteger(SectionConfig, "AlarmType", 1);
        FAlarmTime = Ini.ReadString(SectionConfig, "AlarmTime", DefaultAlarmTime);
        FAlarmStr = Ini.ReadString(SectionConfig, "AlarmStr", "");
        FMsgStayOnTop = Ini.ReadInteger(SectionConfig, "MessageStayOnTop", 1);
        FMsgColor = Ini.ReadString(SectionConfig, "MsgColor", DefaultMsgColor);
        FMsgBoxColor = Ini.ReadString(SectionConfig, "MsgBoxColor", DefaultMsgColor);
        FMsgFile = Ini.ReadString(SectionConfig, "MsgFile", "");
        FOptions[osMenuXP] = Ini.ReadInteger(SectionConfig, "MenuXPEnable", 1);
        FOptions[osTimeFormat24] = Ini.ReadInteger(SectionConfig, "TimeFormat24", 0);
        FOptions[osQueryReport] = Ini.ReadInteger(SectionConfig, "QueryReportEnable", 1);
        FlatCheckBoxBothEars.SetChecked(Ini.ReadInteger(SectionConfig, "BothEars", 0) != 0);
        FlatCheckBoxFocusedOnly.SetChecked(Ini.ReadInteger(SectionConfig, "FocusedOnly", 0) != 0);

        // A hotkey is enabled only by exactly 1; the check list follows that.
        for (int Row = 1; Row <= std::min(FlatCheckListBox1.Count(), HotKeyCount); ++Row) {
            FOptions[Row] = Ini.ReadInteger(SectionConfig, HotKeyIdent(Row), 1);
            FlatCheckListBox1.SetChecked(Row - 1, FOptions[Row] == 1);
        }
    }

    FNormalWidth = Width();
    FNormalHeight = Height();
    FNormalLeft = Left();
    FNormalTop = Top();

    // Each change of a check mark runs the control's click handler.
    FlatCheckBoxPop.SetChecked(FOptions[osHourPopup] != 0);
    FlatCheckBoxBao.SetChecked(FOptions[osHourReport] != 0);
    FlatCheckBoxScreen.SetChecked(FOptions[osScreen] != 0);
    FlatCheckBoxAlarm.SetChecked(FOptions[osAlarm] != 0);

    if (FOptions[osTimeFormat24] != 0)
        FlatRadioButton24y.SetChecked(true);
    else
        FlatRadioButton24n.SetChecked(true);

    FlatCheckBoxQuery.SetChecked(FOptions[osQueryReport] != 0);
    FlatCheckBoxStayOnTop.SetChecked(FMsgStayOnTop != 0);

    // An action number outside 1 to 4 keeps the designed choice until the
    // user picks one; it is written back as it was read.
    switch (FAlarmType) {
    case 1:
        FlatRadioButton1.SetChecked(true);
        break;
    case 2:
        FlatRadioButton2.SetChecked(true);
        break;
    case 3:
        FlatRadioButton3.SetChecked(true);
        break;
    case 4:
        FlatRadioButton4.SetChecked(true);
        break;
    default:
        break;
    }

    // The check box's handler switches the painter, so it must exist first.
    FAlterMenu = std::make_unique<TkxAlterMenu>(this);
    FlatCheckBoxXp.SetChecked(FOptions[osMenuXP] != 0);
    FAlterMenu->SetActive(FOptions[osMenuXP] != 0);

    // A malformed time or colour is reported and replaced by its default;
    // the rest of the settings still apply.
    DateTimePicker1.SetDate(Today());
    TDateTime AlarmTime = 0;
    try {
        AlarmTime = StrToTime(FAlarmTime);
    } catch (const EConvertError& Error) {
        FWindows.ShowException(Error.what());
        FAlarmTime = DefaultAlarmTime;
        // The time the user meant is unknown: an alarm armed for midnight
        // could shut the machine down then. It starts switched off.
        FOptions[osAlarm] = 0;
        FlatCheckBoxAlarm.SetChecked(false);
    }
    DateTimePicker1.SetTime(AlarmTime);

    VrAnalogClock1.SetEnableAlarm(FlatCheckBoxAlarm.Checked());
    if (FOptions[osAlarm] == 1) VrAnalogClock1.SetAlarmDateTime(DateTimePicker1.DateTime());

    TColor TextColor = clLime;
    try {
        TextColor = StringToColor(FMsgColor);
    } catch (const EConvertError& Error) {
        FWindows.ShowException(Error.what());
        FMsgColor = DefaultMsgColor;
    }
    RxLabelInfo.Font.Color = TextColor;
    RxLabelInfo.Changed();

    TColor FrameColor = clLime;
    try {
        FrameColor = StringToColor(FMsgBoxColor);
    } catch (const EConvertError& Error) {
        FWindows.ShowException(Error.what());
        FMsgBoxColor = DefaultMsgColor;
    }
    Shape1.SetPenColor(FrameColor);

    FlatComboBoxHint.SetText(FAlarmStr);
    FlatEdit1.SetText(FMsgFile);
    if (!Notice.empty()) ShowInfo(Notice);
}

void TForm1::SaveSettings() {
    FOptions[osHourPopup] = FlatCheckBoxPop.Checked() ? 1 : 0;
    FOptions[osHourReport] = FlatCheckBoxBao.Checked() ? 1 : 0;
    FOptions[osScreen] = FlatCheckBoxScreen.Checked() ? 1 : 0;
    FOptions[osAlarm] = FlatCheckBoxAlarm.Checked() ? 1 : 0;
    FOptions[osMenuXP] = FlatCheckBoxXp.Checked() ? 1 : 0;
    FOptions[osTimeFormat24] = FlatRadioButton24n.Checked() ? 0 : 1;
    FOptions[osQueryReport] = FlatCheckBoxQuery.Checked() ? 1 : 0;
    FMsgStayOnTop = FlatCheckBoxStayOnTop.Checked() ? 1 : 0;
    // Always ":" between the fields, whatever the user's locale says, so the
    // file reads back the same everywhere.
    FAlarmTime = FormatTimeHhMmSs(DateTimePicker1.DateTime());

    TIniFile Ini(FFiles, SettingsPath());
    if (LeftAlone(Ini.ReadResult())) return;
    Ini.WriteInteger(SectionWindow, "State", WindowStateNumber(WindowState));
    Ini.WriteInteger(SectionWindow, "position", FPosition);
    Ini.WriteInteger(SectionWindow, "width", FNormalWidth);
    Ini.WriteInteger(SectionWindow, "height", FNormalHeight);
    Ini.WriteInteger(SectionWindow, "left", FNormalLeft);
    Ini.WriteInteger(SectionWindow, "top", FNormalTop);
    Ini.WriteInteger(SectionConfig, "HourReportEnable", FOptions[osHourReport]);
    Ini.WriteInteger(SectionConfig, "HourPopupEnable", FOptions[osHourPopup]);
    Ini.WriteInteger(SectionConfig, "ScreenEnable", FOptions[osScreen]);
    Ini.WriteInteger(SectionConfig, "AlarmEnable", FOptions[osAlarm]);
    Ini.WriteInteger(SectionConfig, "AlarmType", FAlarmType);
    Ini.WriteString(SectionConfig, "AlarmTime", FAlarmTime);
    Ini.WriteString(SectionConfig, "AlarmStr", FAlarmStr);
    Ini.WriteInteger(SectionConfig, "MessageStayOnTop", FMsgStayOnTop);
    Ini.WriteInteger(SectionConfig, "MenuXPEnable", FOptions[osMenuXP]);
    Ini.WriteInteger(SectionConfig, "TimeFormat24", FOptions[osTimeFormat24]);
    Ini.WriteInteger(SectionConfig, "QueryReportEnable", FOptions[osQueryReport]);
    Ini.WriteString(SectionConfig, "MsgColor", FMsgColor);
    Ini.WriteString(SectionConfig, "MsgBoxColor", FMsgBoxColor);
    // The program field, not FMsgFile: it holds what the user chose since.
    Ini.WriteString(SectionConfig, "MsgFile", FlatEdit1.Text());
    Ini.WriteInteger(SectionConfig, "BothEars", FlatCheckBoxBothEars.Checked() ? 1 : 0);
    Ini.WriteInteger(SectionConfig, "FocusedOnly", FlatCheckBoxFocusedOnly.Checked() ? 1 : 0);
    for (int Row = 1; Row <= std::min(FlatCheckListBox1.Count(), HotKeyCount); ++Row) {
        FOptions[Row] = FlatCheckListBox1.Checked(Row - 1) ? 1 : 0;
        Ini.WriteInteger(SectionConfig, HotKeyIdent(Row), FOptions[Row]);
    }
    Ini.UpdateFile();
}

void TForm1::FormResize() {
    if (WindowState != TWindowState::wsNormal) return;
    FNormalWidth = Width();
    FNormalHeight = Height();
    FNormalLeft = Left();
    FNormalTop = Top();
}

void TForm1::FlatRadioButton24nClick(TObject*) {
    FOptions[osTimeFormat24] = FlatRadioButton24n.Checked() ? 0 : 1;
}
