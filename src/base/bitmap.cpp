#include "base/bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

// How much of source cell I (of Count) lies under target cell J (of Size),
// in target units: the overlap of [I, I + 1) with [J, J + 1) * Count / Size.
struct TSpan {
    int First = 0;
    std::vector<double> Weights; // for source cells First, First + 1 ...
};

std::vector<TSpan> Spans(int Count, int Size) {
    std::vector<TSpan> Result(static_cast<std::size_t>(Size));
    const double Step = static_cast<double>(Count) / Size;
    for (int J = 0; J < Size; ++J) {
        const double Begin = J * Step;
        const double End = Begin + Step;
        TSpan& Span = Result[static_cast<std::size_t>(J)];
        Span.First = static_cast<int>(std::floor(Begin));
        for (int I = Span.First; I < Count && I < End; ++I)
            Span.Weights.push_back(std::min<double>(End, I + 1) - std::max<double>(Begin, I));
    }
    return Result;
}

} // namespace

TBitmap ScaledBitmap(const TBitmap& Source, int Width, int Height) {
    TBitmap Result;
    if (Source.Empty() || Width < 1 || Height < 1) return Result;
    Result.Width = Width;
    Result.Height = Height;
    Result.Pixels.resize(static_cast<std::size_t>(Width) * Height);
    const std::vector<TSpan> Columns = Spans(Source.Width, Width);
    const std::vector<TSpan> Rows = Spans(Source.Height, Height);
    for (int Y = 0; Y < Height; ++Y) {
        const TSpan& Row = Rows[static_cast<std::size_t>(Y)];
        for (int X = 0; X < Width; ++X) {
            const TSpan& Column = Columns[static_cast<std::size_t>(X)];
            // Premultiplied sums: a clear pixel adds nothing to the colour.
            double A = 0, R = 0, G = 0, B = 0, Area = 0;
            for (std::size_t V = 0; V < Row.Weights.size(); ++V)
                for (std::size_t U = 0; U < Column.Weights.size(); ++U) {
                    const double W = Row.Weights[V] * Column.Weights[U];
                    const uint32_t P = Source.Pixel(Column.First + static_cast<int>(U), Row.First + static_cast<int>(V));
                    const double Alpha = (P >> 24) / 255.0;
                    A += W * Alpha;
                    R += W * Alpha * ((P >> 16) & 0xFF);
                    G += W * Alpha * ((P >> 8) & 0xFF);
                    B += W * Alpha * (P & 0xFF);
                    Area += W;
                }
            uint32_t Pixel = 0;
            if (A > 0) {
                const auto Channel = [](double Value) {
                    return static_cast<uint32_t>(std::clamp(std::lround(Value), 0L, 255L));
                };
                Pixel = Channel(A / Area * 255) << 24 | Channel(R / A) << 16 | Channel(G / A) << 8 | Channel(B / A);
            }
            Result.Pixels[static_cast<std::size_t>(Y) * Width + X] = Pixel;
        }
    }
    return Result;
}
