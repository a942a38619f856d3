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
