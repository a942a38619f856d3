/*
 * Copies the constant pixel tables into bitmaps. The fixed pictures are made together at the first
 * request and then shared by reference, while icons and menu pictures are made anew for each call.
 */
#include "resources/pictures.h"

#include "resources/pictures_data.h"

#include <array>

namespace {

TBitmap MakeBitmap(const TPictureData& Data) {
    TBitmap Bitmap;
    Bitmap.Width = Data.Width;
    Bitmap.Height = Data.Height;
    // Widened before multiplying, so that the product is not computed in int.
    Bitmap.Pixels.assign(Data.Pixels, Data.Pixels + static_cast<std::size_t>(Data.Width) * Data.Height);
    return Bitmap;
}

const std::array<TBitmap, PictureCount>& Pictures() {
    // Made once, by the first call; references into it stay good until the program exits.
    static const std::array<TBitmap, PictureCount> Result = [] {
        std::array<TBitmap, PictureCount> Made;
        for (int Id = 0; Id < PictureCount; ++Id)
            Made[static_cast<std::size_t>(Id)] = MakeBitmap(ProgramPictureData[Id]);
        return Made;
    }();
    return Result;
}

} // namespace

const TBitmap& ProgramPicture(int Id) {
    static const TBitmap None;
    if (Id < 0 || Id >= PictureCount) return None;
    return Pictures()[static_cast<std::size_t>(Id)];
}

std::vector<int> ProgramIconSizes() {
    std::vector<int> Result;
    for (const TPictureData& Data : ProgramIconData)
        Result.push_back(Data.Width);
    return Result;
}

TBitmap ProgramIcon(int Size) {
    if (Size < 1) return {};
    // Shrinking keeps the drawing's lines; growing blurs them, so only the
    // largest picture is ever grown.
    const TPictureData* Source = &ProgramIconData[ProgramIconCount - 1];
    // The first match is the nearest only because the table runs smallest first: 20 stops at the
    // 22-pixel picture, 100 matches none and keeps the 64-pixel one.
    for (const TPictureData& Data : ProgramIconData)
        if (Data.Width >= Size) {
            Source = &Data;
            break;
        }
    const TBitmap Drawn = MakeBitmap(*Source);
    return Drawn.Width == Size ? Drawn : ScaledBitmap(Drawn, Size, Size);
}

std::vector<TBitmap> MenuPictures() {
    std::vector<TBitmap> Result;
    for (const TPictureData& Data : MenuPictureData)
        Result.push_back(MakeBitmap(Data));
    return Result;
}
