#pragma once
// The system colours of a standard Windows 7 desktop, for surfaces that draw
// without the system's own colours (the Linux program, the tests' bitmaps),
// so that the painted controls look the same everywhere.
#include "base/color.h"

#include <cstdint>

// The colour behind a system colour value as 0xRRGGBB (black for an unknown
// index).
uint32_t StandardSystemColorRgb(TColor Color);
