// The master volume: the volume control of the speakers line of a mixer.
#include "base/errors.h"
#include "base/text.h"
#include "ui/main_window/uwavvolume.h"

uint32_t GetMasterVolumeControl(TPlatform& Platform, uint32_t Mixer, TMixerControl& Control) {
    TMixerLine Line;
    Line.ComponentType = mixerLineDstSpeakers;
    uint32_t Result = Platform.MixerGetLineInfo(Mixer, Line, mixerGetLineInfoByComponentType);
    if (Result != mmNoError) return Result;
    TMixerLineControls Controls;
    Controls.LineID = Line.LineID;
    Controls.ControlType = mixerControlTypeVolume;
    Controls.Controls = 1;
    Controls.Control = &Control;
    return Platform.MixerGetLineControls(Mixer, Controls, mixerGetLineControlsOneByType);
}

void SetMasterVolume(TPlatform& Platform, uint32_t Mixer, uint16_t Level) {
    TMixerControl Control;
    uint32_t Result = GetMasterVolumeControl(Platform, Mixer, Control);
    if (Result == mmNoError) {
        TMixerControlDetails Details;
        Details.ControlID = Control.ControlID;
        Details.Channels = 1;
        Details.MultipleItems = 0;
        Details.Value = Level;
        Result = Platform.MixerSetControlDetails(Mixer, Details, mixerSetControlDetailsValue);
    }
    if (Result != mmNoError)
        throw EError(
            Format("SetMasterVolume failure, multimedia system error #%d", static_cast<int>(Result)));
}
