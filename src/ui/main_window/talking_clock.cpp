// The talking clock: speaks the time from the program's voice clips, and
// shows it on the notification bar.
#include "ui/main_window/uwavvolume.h"

#include "sound/clip_list.h"

void TForm1::SpeakTime() {
    FlatSpeedButtonBao.SetEnabled(false);
    // A request while an announcement plays is turned away; the running one
    // enables the button again when it ends.
    if (FSpeaking) return;
    FSpeaking = true;
    // Whatever a handler run between two clips throws, the clock must not be
    // left mute for the rest of the session.
    struct TIdleAgain {
        TForm1& Form;
        ~TIdleAgain() {
            Form.FSpeaking = false;
            Form.FlatSpeedButtonBao.SetEnabled(true);
        }
    } IdleAgain{*this};
    if (!FHasWaveOut || FEndBegun) return;

    // One reading: the minute may pass while the clips play.
    const TSystemTime Time = FClock.LocalTime();
    const std::vector<std::string> Clips =
        TimeClipList(Time.Hour, Time.Minute, FOptions[osTimeFormat24] != 0);
    FWindows.ProcessMessages();
    for (std::size_t I = 0; I < Clips.size(); ++I) {
        // The end began in a handler run between two clips: the rest is not
        // spoken, so the end does not wait for it.
        if (FEndBegun) return;
        FSoundPort.PlayClip(Clips[I], true);
        FWindows.ProcessMessages();
        // A full ten of minutes has no units clip; its turn to process
        // messages still comes.
        if (I > 0 && Clips[I - 1] == "point" && Time.Minute % 10 == 0) FWindows.ProcessMessages();
    }
}

void TForm1::FlatSpeedButtonBaoClick(TObject*) {
    SpeakTime();
}

void TForm1::ShowTimeNow() {
    ShowInfo("现在时刻:" + FormatTimeHhMmSs(Now()));
    if (FlatCheckBoxQuery.Checked()) SpeakTime();
}
