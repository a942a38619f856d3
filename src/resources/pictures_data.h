#pragma once
// The pictures' pixels as resources/make_pictures.py writes them out.
#include "resources/pictures.h"

#include <cstdint>

struct TPictureData {
    int Width;
    int Height;
    const uint32_t* Pixels; // Width x Height values 0xAARRGGBB, row by row from the top
};

constexpr int MenuPictureCount = 30;
constexpr int ProgramIconCount = 6;

// In the order of TPictureId.
extern const TPictureData ProgramPictureData[PictureCount];
extern const TPictureData MenuPictureData[MenuPictureCount];
// The program icon as drawn for each size a tray draws it at, smallest first.
extern const TPictureData ProgramIconData[ProgramIconCount];
