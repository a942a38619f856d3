#pragma once
// A picture in memory: Width x Height pixels, row by row from the top, each
// 0xAARRGGBB with straight (not premultiplied) alpha; alpha 0 is transparent.
#include <cstdint>
#include <vector>

struct TBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint32_t Pixel(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

// Source resampled to Width x Height: each new pixel the average of the
// source area it covers, weighted by alpha, so that the colour of clear
// pixels never darkens the edge of a shape. Empty when a size is below 1.
TBitmap ScaledBitmap(const TBitmap& Source, int Width, int Height);
