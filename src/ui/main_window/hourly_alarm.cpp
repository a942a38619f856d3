// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

void TForm1::ClockTick() {}
void TForm1::VrAnalogClock1HoursChanged(TObject*, uint16_t) {}
void TForm1::VrAnalogClock1Alarm(TObject*) {}
void TForm1::FlatCheckBoxAlarmClick(TObject*) {}
void TForm1::DateTimePicker1Change(TObject*) {}
void TForm1::FlatRadioButton3Click(TObject*) {}
void TForm1::FlatComboBoxHintChange(TObject*) {}
void TForm1::SpeedButton1Click(TObject*) {}
