// The master volume: the one volume of the whole sound output.
#include "sound/master_volume.h"

#include "base/errors.h"
#include "base/text.h"

void SetMasterVolume(TRoutingKeeper& Sound, uint16_t Level) {
    const uint32_t Result = Sound.WriteMasterLevel(Level);
    if (Result != 0)
        throw EError(Format("SetMasterVolume failure, multimedia system error #%d", static_cast<int>(Result)));
}
