// Scaffold: bodies still to be written.
#include "ui/main_window/uwavvolume.h"

uint32_t GetMasterVolumeControl(TPlatform&, uint32_t, TMixerControl&) { return 0; }
void SetMasterVolume(TPlatform&, uint32_t, uint16_t) {}
