#pragma once
// The program's pictures: icons, button glyphs and the tray menu's image list.
#include "base/bitmap.h"

#include <vector>

enum TPictureId {
    PictureProgramIcon16, // the badge: blue rim, white centre, blue figure one
    PictureProgramIcon32,
    GlyphOpenFolder, // an open folder with an arrow
    GlyphTextColor,  // a window with a yellow pencil
    GlyphFrameColor, // a three-by-three grid of coloured squares
    PictureCount
};

// One of the pictures above.
const TBitmap& ProgramPicture(int Id);

// The thirty 16 x 16 pictures of the tray menu's image list.
std::vector<TBitmap> MenuPictures();

// The sizes the program icon is drawn at for trays and panels (16, 22, 24,
// 32, 48 and 64 pixels square), smallest first.
std::vector<int> ProgramIconSizes();
// The program icon Size pixels square: the picture drawn for that size, else
// the next larger one (the largest, above it) scaled to it. Empty for a size
// below 1.
TBitmap ProgramIcon(int Size);
