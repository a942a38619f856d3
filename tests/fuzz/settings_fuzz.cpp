// The settings file: any bytes are read by the start-up path, the exit path
// writes them back, and the file it wrote reads back to the same settings.
// Errors shown to the user are only the reports of a malformed time or
// colour; anything else escaping the reader is a fault.
#include "fuzz_check.h"
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"

#include <cstdio>
#include <memory>

namespace {

// What the program holds after reading the file: the controls and fields
// that the next exit writes back.
std::string Settings(TForm1& F) {
    std::string S;
    auto Add = [&S](const char* Name, const std::string& Value) { S += std::string(Name) + "=" + Value + "\n"; };
    auto Num = [](long long Value) { return std::to_string(Value); };
    Add("position", Num(F.FPosition));
    Add("bounds", Num(F.FNormalLeft) + "," + Num(F.FNormalTop) + "," + Num(F.FNormalWidth) + "," +
                      Num(F.FNormalHeight));
    Add("pop", Num(F.FlatCheckBoxPop.Checked()));
    Add("bao", Num(F.FlatCheckBoxBao.Checked()));
    Add("screen", Num(F.FlatCheckBoxScreen.Checked()));
    Add("alarm", Num(F.FlatCheckBoxAlarm.Checked()));
    Add("xp", Num(F.FlatCheckBoxXp.Checked()));
    Add("query", Num(F.FlatCheckBoxQuery.Checked()));
    Add("top", Num(F.FlatCheckBoxStayOnTop.Checked()));
    Add("24", Num(F.FlatRadioButton24y.Checked()) + Num(F.FlatRadioButton24n.Checked()));
    Add("type", Num(F.FAlarmType) + ":" + Num(F.FlatRadioButton1.Checked()) + Num(F.FlatRadioButton2.Checked()) +
                    Num(F.FlatRadioButton3.Checked()) + Num(F.FlatRadioButton4.Checked()));
    char Time[64];
    std::snprintf(Time, sizeof Time, "%.9f", TimeOf(F.DateTimePicker1.DateTime()));
    Add("alarmtime", Time);
    Add("armed", Num(F.VrAnalogClock1.EnableAlarm()));
    Add("alarmstr", F.FlatComboBoxHint.Text());
    Add("msgfile", F.FlatEdit1.Text());
    Add("colors", F.FMsgColor + " " + F.FMsgBoxColor + " " + Num(F.RxLabelInfo.Font.Color) + " " +
                      Num(F.Shape1.Pen.Color));
    std::string Keys;
    for (int Row = 0; Row < F.FlatCheckListBox1.Count(); ++Row)
        Keys += F.FlatCheckListBox1.Checked(Row) ? '1' : '0';
    Add("hotkeys", Keys);
    return S;
}

bool ExpectedReport(const std::string& Text) {
    auto EndsWith = [&Text](const std::string& Tail) {
        return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
    };
    return Text[0] == '\'' && (EndsWith("' is not a valid time") || EndsWith("' is not a valid integer value"));
}

// Starts the program on File, then ends it: the settings read, and the file
// the exit leaves.
std::pair<std::string, std::string> StartAndExit(const std::string& File, bool ErrorsAllowed) {
    TFakePlatform Platform;
    auto Form = std::make_unique<TForm1>(Platform);
    const std::string Path = Form->SettingsPath();
    Platform.Files[Path] = File;
    Form->FormCreate();
    for (const std::string& Error : Platform.Errors)
        FUZZ_CHECK(ErrorsAllowed && !Error.empty() && ExpectedReport(Error), Error);
    const std::string Read = Settings(*Form);
    Platform.Errors.clear();
    Form->FormClose();
    FUZZ_CHECK(Platform.Errors.empty(), Platform.Errors.front());
    Form.reset();
    FUZZ_CHECK(Platform.Files.count(Path) == 1, "no settings file written");
    return {Read, Platform.Files[Path]};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string File(reinterpret_cast<const char*>(Data), Size);
    const auto [FirstRead, FirstSaved] = StartAndExit(File, true);
    const auto [SecondRead, SecondSaved] = StartAndExit(FirstSaved, false);
    FUZZ_CHECK(FirstRead == SecondRead, "first read:\n" + FirstRead + "second read:\n" + SecondRead);
    FUZZ_CHECK(FirstSaved == SecondSaved, "the second exit wrote another file:\n" + FirstSaved + "\n----\n" + SecondSaved);
    return 0;
}
