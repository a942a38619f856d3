#include "resources/pictures.h"

#include <array>

namespace {

TBitmap Blank(int Size) {
    TBitmap Bitmap;
    Bitmap.Width = Size;
    Bitmap.Height = Size;
    Bitmap.Pixels.assign(static_cast<std::size_t>(Size) * Size, 0);
    return Bitmap;
}

} // namespace

const TBitmap& ProgramPicture(int Id) {
    static const std::array<TBitmap, PictureCount> Pictures = {Blank(16), Blank(32), Blank(16), Blank(16),
                                                               Blank(16)};
    return Pictures[static_cast<std::size_t>(Id)];
}

std::vector<TBitmap> MenuPictures() { return std::vector<TBitmap>(30, Blank(16)); }
