#pragma once
// The master volume: the one volume of the whole sound output.
#include "sound/routing_keeper.h"

#include <cstdint>

// Sets the master level; throws EError
// "SetMasterVolume failure, multimedia system error #%d" with the output's
// number for the failure.
void SetMasterVolume(TRoutingKeeper& Sound, uint16_t Level);
