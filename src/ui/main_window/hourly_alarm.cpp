// The hourly report and the alarm, driven by the analog clock, and the
// controls of the alarm page that keep the clock's alarm in step.
#include "ui/main_window/uwavvolume.h"

void TForm1::ClockTick() {
    const TSystemTime Time = FClock.LocalTime();
    // The digital clock first: its seconds event is short, while the analog
    // clock's hour report may play for seconds and process messages, during
    // which further ticks reach the digital clock with fresher readings.
    VrClockSys.Tick(Time);
    VrAnalogClock1.Tick(Time);
}

void TForm1::VrAnalogClock1HoursChanged(TObject*, uint16_t) {
    // Keeps a user's later edit of the time on today's date; the alarm moment
    // itself is not touched, so a fired alarm stays fired.
    DateTimePicker1.SetDate(Today());
    const bool Popup = FlatCheckBoxPop.Checked();
    const bool Voice = FlatCheckBoxBao.Checked();
    auto Notice = [this] { ShowInfo("现在时刻:" + FormatTimeHhMmSs(Now())); };
    auto ChimeAndSpeak = [this] {
        if (!FHasWaveOut) return;
        FWindows.ProcessMessages();
        FSoundPort.PlayClip("ripe", true);
        FWindows.ProcessMessages();
        SpeakTime();
    };
    if (Popup && Voice) {
        Notice();
        ChimeAndSpeak();
    } else if (Popup) {
        // The chime starts and the notice follows at once.
        if (FHasWaveOut) FSoundPort.PlayClip("ripe", false);
        Notice();
    } else if (Voice) {
        ChimeAndSpeak();
    }
}

void TForm1::VrAnalogClock1Alarm(TObject*) {
    const std::string Prefix = "[" + FormatTimeHhMmSs(Now()) + "] ";
    if (FlatRadioButton1.Checked()) {
        ShowInfo(Prefix + "Tembrel正准备关机...");
        ShutdownMachine();
    } else if (FlatRadioButton2.Checked()) {
        ShowInfo(Prefix + "退出Tembrel程序...");
        Close();
    } else if (FlatRadioButton3.Checked()) {
        ShowInfo(Prefix + FlatComboBoxHint.Text());
    } else if (FlatRadioButton4.Checked()) {
        ShowInfo(Prefix + "运行:" + FlatEdit1.Text());
        FWindows.ShellOpen(FlatEdit1.Text());
    }
}

void TForm1::FlatCheckBoxAlarmClick(TObject*) {
    VrAnalogClock1.SetEnableAlarm(FlatCheckBoxAlarm.Checked());
}

void TForm1::DateTimePicker1Change(TObject*) {
    VrAnalogClock1.SetAlarmDateTime(DateTimePicker1.DateTime());
}

void TForm1::FlatRadioButton3Click(TObject*) {
    FlatComboBoxHint.SetEnabled(FlatRadioButton3.Checked());
    FlatEdit1.SetEnabled(FlatRadioButton4.Checked());
    const TFlatRadioButton* Actions[] = {&FlatRadioButton1, &FlatRadioButton2, &FlatRadioButton3,
                                         &FlatRadioButton4};
    for (int I = 0; I < 4; ++I)
        if (Actions[I]->Checked()) FAlarmType = I + 1;
}

void TForm1::FlatComboBoxHintChange(TObject*) {
    FAlarmStr = FlatComboBoxHint.Text();
}

void TForm1::SpeedButton1Click(TObject*) {
    std::string FileName;
    if (FWindows.ChooseOpenFile(OpenDialog1Filter, FileName)) FlatEdit1.SetText(FileName);
}
