/*
 * Looks up a fixed RGB value by the low byte of a colour alone, so callers must tell plain colours
 * apart beforehand.
 */
#include "base/system_colors.h"

uint32_t StandardSystemColorRgb(TColor Color) {
    // By system colour index, clScrollBar (0) to clMenuBar (30).
    static const uint32_t System[31] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
    // Ranges from 0 to 255, so an upper bound is enough.
    const int Index = SystemColorIndex(Color);
    return Index < 31 ? System[Index] : 0;
}
