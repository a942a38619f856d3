// Channel routing and volume: the slider and the switch write the device;
// the commands move them and confirm themselves with a notice.
#include "base/errors.h"
#include "base/text.h"
#include "sound/master_volume.h"
#include "sound/volume_word.h"
#include "ui/main_window/uwavvolume.h"

#include <algorithm>

int TForm1::VolumeStep() {
    return 65535 / VrTrackBar1.MaxValue();
}

// Reads the output's levels into the volume buffer as the packed word; a
// failed read leaves the buffer's last content, which is then used.
static uint32_t ReadWaveVolume(TRoutingKeeper& Sound, std::unique_ptr<uint32_t>& Buffer) {
    if (!Buffer) Buffer = std::make_unique<uint32_t>(0);
    TSideLevels Levels;
    if (Sound.ReadLevels(Levels)) *Buffer = WordOfLevels(Levels);
    return *Buffer;
}

// The slider position of a packed word: the level of the side that plays
// (after one-sided routing the other side holds 0), to the nearest step, so a
// device that reads back a little below what was written keeps its step.
static int SliderPositionOf(uint32_t Word, int Step) {
    const auto Level = static_cast<int>(std::max(LeftLevel(Word), RightLevel(Word)));
    return (Level + Step / 2) / Step;
}

void TForm1::VrSlider1Change(TObject* Sender) {
    const int Position = VrTrackBar1.Position();
    const auto V = static_cast<uint32_t>(VolumeStep() * Position);
    if (FShowingDeviceLevel) {
        // The slider only follows the device: nothing to write.
    } else if (FlatRadioButtonMaster.Checked()) {
        SetMasterVolume(FSoundOutput, static_cast<uint16_t>(V));
    } else if (!FSoundOutput.WriteLevels(LevelsOfWord(PackVolume(V, V)))) {
        throw EError("无法调节音量.");
    }
    VrNum1.SetValue(Position);
    FVolPercent = Position;
    VrLevelBar1.SetPosition(Position);
    const int Level = VrLevelBar1.Position();
    if (Level > FLastLevel) {
        VrJoypad1.SetDirections({TVrJoypadDirection::jdUp});
        FLastLevel = Level;
    } else if (Level < FLastLevel) {
        VrJoypad1.SetDirections({TVrJoypadDirection::jdDown});
        FLastLevel = Level;
    }
}

void TForm1::VrSwitch1Change(TObject* Sender) {
    if (VrTrackBar1.Position() == 0) {
        // Nothing set yet: start from the device's own level.
        const uint32_t Word = ReadWaveVolume(FSoundOutput, FVolumeBuf);
        VrTrackBar1.SetPosition(SliderPositionOf(Word, VolumeStep()));
        FVolPercent = VrTrackBar1.Position();
    }
    RouteOutput(VrSwitch1.Offset(), static_cast<uint32_t>(VolumeStep() * VrTrackBar1.Position()));
    // The whole output was routed instead of one program: the user learns
    // why, also when the switch was moved in the window.
    if (!FRoutingReason.empty()) ShowInfo(FRoutingReason);
}

bool TForm1::BothEarsActive() {
    return FlatCheckBoxBothEars.Checked() && FlatCheckBoxBothEars.Enabled();
}

bool TForm1::PlayEarsFor(int Position) {
    TEarsPlay Wanted = TEarsPlay::Stereo;
    if (BothEarsActive() && Position == cpLeftOnly) Wanted = TEarsPlay::LeftOnBoth;
    if (BothEarsActive() && Position == cpRightOnly) Wanted = TEarsPlay::RightOnBoth;
    if (FSoundPort.OneSideOnBoth() == Wanted) return Wanted != TEarsPlay::Stereo;
    if (Wanted != TEarsPlay::Stereo) FSoundJournal.NoteEars(FSoundPort.OneSideOnBothRecord());
    const bool Done = FSoundPort.PlayOneSideOnBoth(Wanted);
    if (FSoundPort.OneSideOnBoth() == TEarsPlay::Stereo) FSoundJournal.ClearEars();
    return Done && Wanted != TEarsPlay::Stereo;
}

bool TForm1::FocusedOnlyActive() {
    return FlatCheckBoxFocusedOnly.Checked() && FlatCheckBoxFocusedOnly.Enabled();
}

void TForm1::PutProgramBack() {
    if (FRoutedProcess == 0) return;
    const uint32_t Process = FRoutedProcess;
    FRoutedProcess = 0;
    // A sound system that cannot be asked now keeps the journal's line: the
    // next start puts the streams back.
    if (FSoundPort.RouteProgram(Process, TProgramSides::Both) == TProgramRouting::Routed)
        FSoundJournal.ClearProgram();
}

bool TForm1::RouteProgramFor(int Position) {
    FRoutingReason.clear();
    if (Position == cpBoth || !FocusedOnlyActive()) {
        PutProgramBack();
        return false;
    }
    const std::string Whole = Position == cpLeftOnly ? "左声道（全部声音）：" : "右声道（全部声音）：";
    // The key was pressed in another program: the routing moves to it.
    const uint32_t Process = FWindows.FocusedProcess();
    if (Process != FRoutedProcess) PutProgramBack();
    if (Process == 0) {
        FRoutingReason = Whole + "不知道当前是哪个程序";
        return false;
    }
    FSoundJournal.NoteProgram(FSoundPort.ProgramRoutingRecord(Process));
    const TProgramRouting Result = FSoundPort.RouteProgram(
        Process, Position == cpLeftOnly ? TProgramSides::LeftOnly : TProgramSides::RightOnly);
    FRoutedProcess = Process;
    if (Result == TProgramRouting::Routed) return true;
    // Nothing of it stays one-sided: what an earlier key routed of it, and
    // whatever a failed routing got done, goes back with the journal's line.
    PutProgramBack();
    FRoutingReason =
        Whole + (Result == TProgramRouting::NoStreams ? "当前程序没有在放立体声" : "无法单独调节当前程序");
    return false;
}

void TForm1::RouteOutput(int Position, uint32_t V) {
    // One program's streams routed alone, or one side's content on both
    // speakers, leave the output itself both-sided: the user hears the
    // chosen side where it was asked for. Where neither is asked for or can
    // be set up the output is routed as usual, one side silent. Both ears
    // would have to move the program's streams to a sink of their own, which
    // the sound servers then remember for the program's later streams: with
    // a program routed alone it waits for the whole output's routing.
    const bool Alone = RouteProgramFor(Position);
    const bool OnBoth = PlayEarsFor(Alone ? cpBoth : Position);
    const bool OutputBoth = Alone || OnBoth;
    if (FlatRadioButtonMaster.Checked()) {
        // The master volume holds one level for all channels: left only
        // silences it, unless the chosen side plays by other means.
        if (Alone) MakeWaveTwoSided();
        SetMasterVolume(FSoundOutput, static_cast<uint16_t>(Position == cpLeftOnly && !OutputBoth ? 0 : V));
    } else {
        FSoundOutput.WriteLevels(LevelsOfWord(OutputBoth ? PackVolume(V, V) : RoutedVolume(Position, V)));
    }
}

void TForm1::FlatCheckBoxBothEarsClick(TObject* Sender) {
    Menu_BothEars->Checked = FlatCheckBoxBothEars.Checked();
    if (!FCreated || FDestroyed) return;
    const int Position = VrSwitch1.Offset();
    if (Position == cpBoth) return;
    RouteOutput(Position, static_cast<uint32_t>(VolumeStep() * VrTrackBar1.Position()));
}

void TForm1::Menu_BothEarsClick(TObject* Sender) {
    FlatCheckBoxBothEars.SetChecked(!FlatCheckBoxBothEars.Checked());
    ShowInfo(FlatCheckBoxBothEars.Checked() ? "双耳同声：开" : "双耳同声：关");
}

void TForm1::FlatCheckBoxFocusedOnlyClick(TObject* Sender) {
    Menu_FocusedOnly->Checked = FlatCheckBoxFocusedOnly.Checked();
    FRoutingReason.clear();
    if (!FCreated || FDestroyed) return;
    const int Position = VrSwitch1.Offset();
    if (Position == cpBoth) return;
    // Ticked: the program that had the focus last gets the routing; unticked:
    // its streams go back and the output is routed as usual.
    RouteOutput(Position, static_cast<uint32_t>(VolumeStep() * VrTrackBar1.Position()));
    if (!FRoutingReason.empty()) ShowInfo(FRoutingReason);
}

void TForm1::Menu_FocusedOnlyClick(TObject* Sender) {
    FlatCheckBoxFocusedOnly.SetChecked(!FlatCheckBoxFocusedOnly.Checked());
    ShowInfo(RoutingNotice(FlatCheckBoxFocusedOnly.Checked() ? "只调当前程序：开" : "只调当前程序：关"));
}

std::string TForm1::RoutingNotice(const char* Usual) const {
    return FRoutingReason.empty() ? Usual : FRoutingReason;
}

void TForm1::SelectPosition(int Position) {
    FRoutingReason.clear();
    if (VrSwitch1.Offset() == Position && Position != cpBoth && FocusedOnlyActive())
        VrSwitch1Change(&VrSwitch1);
    else
        VrSwitch1.SetOffset(Position);
}

void TForm1::SelectLeftChannel() {
    SelectPosition(cpLeftOnly);
    ShowInfo(RoutingNotice("左声道"));
}

void TForm1::SelectStereo() {
    SelectPosition(cpBoth);
    ShowInfo("左右声道均衡");
}

void TForm1::SelectRightChannel() {
    SelectPosition(cpRightOnly);
    ShowInfo(RoutingNotice("右声道"));
}

void TForm1::Menu_leftvolClick(TObject* Sender) {
    SelectLeftChannel();
}
void TForm1::Menu_SteriovolClick(TObject* Sender) {
    SelectStereo();
}
void TForm1::Menu_rightvolClick(TObject* Sender) {
    SelectRightChannel();
}

// One percent up or down from FVolPercent, written to the wave device in
// either mode, routed as the switch stands.
static void StepVolume(TForm1& Form, int Delta) {
    const int Next = Form.FVolPercent + Delta;
    if (Next >= 0 && Next <= 100) Form.FVolPercent = Next;
    const auto V = static_cast<uint32_t>(Form.VolumeStep() * Form.FVolPercent);
    const int Position = Form.VrSwitch1.Offset();
    // What the user hears: with one side's content on both speakers, or one
    // program's streams routed alone (they keep their silenced side), the
    // output's two sides.
    const bool OnBoth = Form.SoundPort().OneSideOnBoth() != TEarsPlay::Stereo || Form.RoutedProcess() != 0;
    Form.SoundOutput().WriteLevels(LevelsOfWord(OnBoth ? PackVolume(V, V) : RoutedVolume(Position, V)));
    switch (Position) {
    case cpLeftOnly:
        Form.ShowInfo("左声道音量" + IntToStr(Form.FVolPercent));
        break;
    case cpRightOnly:
        Form.ShowInfo("右声道音量" + IntToStr(Form.FVolPercent));
        break;
    default:
        Form.VrTrackBar1.SetPosition(Form.FVolPercent);
        Form.ShowInfo("音量" + IntToStr(Form.FVolPercent));
        break;
    }
}

void TForm1::Menu_AddVolClick(TObject* Sender) {
    StepVolume(*this, +1);
}
void TForm1::Menu_DecVolClick(TObject* Sender) {
    StepVolume(*this, -1);
}

void TForm1::ShowDeviceLevel(uint32_t Word) {
    // Only shown and kept: writing it back would undo the routing.
    FShowingDeviceLevel = true;
    VrTrackBar1.SetPosition(SliderPositionOf(Word, VolumeStep()));
    FShowingDeviceLevel = false;
    FVolPercent = VrTrackBar1.Position();
}

void TForm1::ReadVolumeIntoSlider() {
    ShowDeviceLevel(ReadWaveVolume(FSoundOutput, FVolumeBuf));
}

void TForm1::FollowOutputLevel() {
    if (!FCreated || FDestroyed) return;
    // The level the user hears is the one the keys go on from; a routing
    // the output lost on the way is put back first. An output that cannot
    // be read leaves the level the program knows.
    TSideLevels Levels;
    if (!FSoundOutput.ReadLevels(Levels)) return;
    // A new default device lost one side's content on both speakers: it is
    // set up again on the new one.
    const int Position = VrSwitch1.Offset();
    if (Position != cpBoth && BothEarsActive() && FRoutedProcess == 0 &&
        FSoundPort.OneSideOnBoth() == TEarsPlay::Stereo) {
        RouteOutput(Position, std::max(Levels.Left, Levels.Right));
        if (!FSoundOutput.ReadLevels(Levels)) return;
    }
    // A program routed alone may have started streams the journal's line
    // does not name yet.
    if (FRoutedProcess != 0) FSoundJournal.NoteProgram(FSoundPort.ProgramRoutingRecord(FRoutedProcess));
    const uint32_t Word = WordOfLevels(Levels);
    if (FVolumeBuf) *FVolumeBuf = Word;
    ShowDeviceLevel(Word);
}

void TForm1::LeaveBothChannels() {
    // In wave mode the switch writes the routed level itself; in master mode
    // it writes the master volume only, and the wave volume may still be
    // one-sided from an earlier wave-mode routing or a volume step.
    VrSwitch1.SetOffset(cpBoth);
    PutProgramBack();
    PlayEarsFor(cpBoth);
    if (FlatRadioButtonMaster.Checked()) MakeWaveTwoSided();
}

void TForm1::MakeWaveTwoSided() {
    const uint32_t Word = ReadWaveVolume(FSoundOutput, FVolumeBuf);
    if (LeftLevel(Word) == RightLevel(Word)) return;
    const uint32_t Level = std::max(LeftLevel(Word), RightLevel(Word));
    FSoundOutput.WriteLevels(LevelsOfWord(PackVolume(Level, Level)));
}
