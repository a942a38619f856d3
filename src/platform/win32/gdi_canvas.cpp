#include "platform/win32/gdi_canvas.h"

#include "platform/win32/win32_text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

COLORREF ToColorRef(TColor Color) {
    if (IsSystemColor(Color)) return GetSysColor(SystemColorIndex(Color));
    if (Color == clNone || Color == clDefault) return RGB(0, 0, 0);
    return static_cast<COLORREF>(Color) & 0x00FFFFFF;
}

namespace {

std::set<std::wstring>& InstalledFaces() {
    static std::set<std::wstring> Faces;
    static bool Loaded = false;
    if (!Loaded) {
        Loaded = true;
        HDC DC = GetDC(nullptr);
        LOGFONTW Filter{};
        Filter.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(
            DC, &Filter,
            [](const LOGFONTW* Font, const TEXTMETRICW*, DWORD, LPARAM) -> int {
                InstalledFaces().insert(Font->lfFaceName);
                return 1;
            },
            0, 0);
        ReleaseDC(nullptr, DC);
    }
    return Faces;
}

// Faces with both Chinese and Latin letters; some systems list them under
// their Chinese names only.
const wchar_t* const ChineseFaces[] = {L"宋体",         L"SimSun",           L"Microsoft YaHei",
                                       L"微软雅黑",     L"NSimSun",          L"WenQuanYi Micro Hei",
                                       L"文泉驿微米黑", L"Noto Sans CJK SC", L"Noto Sans SC"};
const wchar_t* const LatinFaces[] = {L"Tahoma", L"Segoe UI", L"Arial", L"Liberation Sans", L"DejaVu Sans"};

// The face to ask for: the wanted one when it is installed and can show the
// text, else the first installed of a list of near equivalents.
std::wstring ResolveFace(const std::string& Name, int Charset) {
    const std::wstring Wanted = Utf8ToWide(Name);
    const auto& Faces = InstalledFaces();
    // The raster "System" font has no Chinese characters outside Chinese
    // Windows; a CJK face stands in for it there.
    const bool WantedUsable = Faces.count(Wanted) && !(Name == "System" && Charset == gb2312Charset);
    if (WantedUsable) return Wanted;
    if (Charset == gb2312Charset || Name == "宋体")
        for (const wchar_t* Face : ChineseFaces)
            if (Faces.count(Face)) return Face;
    for (const wchar_t* Face : LatinFaces)
        if (Faces.count(Face)) return Face;
    return Wanted;
}

HFONT FaceFontHandle(const TFont& Font, bool Smooth, const std::wstring& Face) {
    using TKey = std::tuple<std::wstring, int, bool, bool, bool, int, bool>;
    static std::map<TKey, HFONT> Cache;
    const TKey Key{Face, Font.Height, Font.Bold, Font.Italic, Font.Underline, Font.Charset, Smooth};
    const auto Found = Cache.find(Key);
    if (Found != Cache.end()) return Found->second;
    LOGFONTW Log{};
    Log.lfHeight = Font.Height;
    Log.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
    Log.lfItalic = Font.Italic;
    Log.lfUnderline = Font.Underline;
    Log.lfCharSet = static_cast<BYTE>(Font.Charset);
    Log.lfQuality = Smooth ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY;
    lstrcpynW(Log.lfFaceName, Face.c_str(), LF_FACESIZE);
    HFONT Handle = CreateFontIndirectW(&Log);
    Cache[Key] = Handle;
    return Handle;
}

bool IsCjk(wchar_t C) {
    return (C >= 0x2E80 && C <= 0x9FFF) || (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFF00 && C <= 0xFFEF);
}

// The characters of Text that the font selected into DC has no glyph of.
std::wstring MissingGlyphs(HDC DC, const std::wstring& Text) {
    std::vector<WORD> Glyphs(Text.size());
    if (GetGlyphIndicesW(DC, Text.c_str(), static_cast<int>(Text.size()), Glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return {};
    std::wstring Missing;
    for (std::size_t I = 0; I < Text.size(); ++I)
        if (Glyphs[I] == 0xFFFF && Text[I] >= 0x20) Missing += Text[I];
    return Missing;
}

// The font to draw Text in. The font asked for, unless it lacks a symbol
// that is not Chinese (Wine's Tahoma has no arrows, and the system takes
// them from another font at another size and baseline): then the first
// installed Chinese face that has every character, at the same size.
// Chinese characters alone are left to the system's own font links.
HFONT TextFont(HDC DC, const TFont& Font, bool Smooth, const std::wstring& Text) {
    HFONT Wanted = FontHandle(Font, Smooth);
    bool OnlyBasic = true;
    for (const wchar_t C : Text)
        if (C >= 0x80) OnlyBasic = false;
    if (OnlyBasic) return Wanted;
    HGDIOBJ Old = SelectObject(DC, Wanted);
    HFONT Result = Wanted;
    const std::wstring Missing = MissingGlyphs(DC, Text);
    const bool OnlyChineseMissing =
        std::all_of(Missing.begin(), Missing.end(), [](wchar_t C) { return IsCjk(C); });
    if (!OnlyChineseMissing) {
        for (const wchar_t* Face : ChineseFaces) {
            if (!InstalledFaces().count(Face)) continue;
            HFONT Candidate = FaceFontHandle(Font, Smooth, Face);
            SelectObject(DC, Candidate);
            if (MissingGlyphs(DC, Text).empty()) {
                Result = Candidate;
                break;
            }
        }
    }
    SelectObject(DC, Old);
    return Result;
}

} // namespace

HFONT FontHandle(const TFont& Font, bool Smooth) {
    return FaceFontHandle(Font, Smooth, ResolveFace(Font.Name, Font.Charset));
}

class TGdiCanvas::TSelection {
public:
    TSelection(HDC DC, const TCanvas& Canvas, bool UsePen, bool UseBrush) : FDC(DC) {
        if (UsePen) {
            if (Canvas.Pen.Style == TPenStyle::Clear) {
                FOldPen = SelectObject(DC, GetStockObject(NULL_PEN));
            } else {
                LOGBRUSH Brush{BS_SOLID, ToColorRef(Canvas.Pen.Color), 0};
                DWORD Style = PS_SOLID;
                if (Canvas.Pen.Style == TPenStyle::Dot) Style = PS_ALTERNATE;
                if (Canvas.Pen.Style == TPenStyle::Dash) Style = PS_DASH;
                FPen = Style == PS_SOLID && Canvas.Pen.Width > 1
                           ? ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, Canvas.Pen.Width, &Brush,
                                          0, nullptr)
                           : ExtCreatePen(PS_COSMETIC | Style, 1, &Brush, 0, nullptr);
                FOldPen = SelectObject(DC, FPen);
            }
        }
        if (UseBrush) {
            if (Canvas.Brush.Style == TBrushStyle::Clear) {
                FOldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
            } else {
                FBrush = CreateSolidBrush(ToColorRef(Canvas.Brush.Color));
                FOldBrush = SelectObject(DC, FBrush);
            }
        }
    }
    ~TSelection() {
        if (FOldPen) SelectObject(FDC, FOldPen);
        if (FOldBrush) SelectObject(FDC, FOldBrush);
        if (FPen) DeleteObject(FPen);
        if (FBrush) DeleteObject(FBrush);
    }

private:
    HDC FDC;
    HPEN FPen = nullptr;
    HBRUSH FBrush = nullptr;
    HGDIOBJ FOldPen = nullptr;
    HGDIOBJ FOldBrush = nullptr;
};

TGdiCanvas::TGdiCanvas(HDC DC) : FDC(DC), FSavedDC(SaveDC(DC)) {}

TGdiCanvas::~TGdiCanvas() {
    RestoreDC(FDC, FSavedDC);
}

void TGdiCanvas::FillRect(const TRect& Rect) {
    const RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    HBRUSH Handle = CreateSolidBrush(ToColorRef(Brush.Color));
    ::FillRect(FDC, &R, Handle);
    DeleteObject(Handle);
}

void TGdiCanvas::Rectangle(const TRect& Rect) {
    TSelection Selection(FDC, *this, true, true);
    ::Rectangle(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TGdiCanvas::RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) {
    TSelection Selection(FDC, *this, true, true);
    ::RoundRect(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, EllipseWidth, EllipseHeight);
}

void TGdiCanvas::Ellipse(const TRect& Rect) {
    TSelection Selection(FDC, *this, true, true);
    ::Ellipse(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TGdiCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.empty()) return;
    TSelection Selection(FDC, *this, true, true);
    std::vector<POINT> P;
    P.reserve(Points.size());
    for (const TPoint& Point : Points)
        P.push_back({Point.X, Point.Y});
    ::Polygon(FDC, P.data(), static_cast<int>(P.size()));
}

void TGdiCanvas::MoveTo(int X, int Y) {
    MoveToEx(FDC, X, Y, nullptr);
}

void TGdiCanvas::LineTo(int X, int Y) {
    TSelection Selection(FDC, *this, true, false);
    ::LineTo(FDC, X, Y);
}

void TGdiCanvas::DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) {
    std::wstring Wide = Utf8ToWide(Text);
    HGDIOBJ OldFont = SelectObject(FDC, TextFont(FDC, Font, SmoothText, Wide));
    SetTextColor(FDC, ToColorRef(Font.Color));
    SetBkMode(FDC, TransparentText ? TRANSPARENT : OPAQUE);
    if (!TransparentText) SetBkColor(FDC, ToColorRef(Brush.Color));
    RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    DrawTextExW(FDC, Wide.data(), static_cast<int>(Wide.size()), &R, Flags, nullptr);
    SelectObject(FDC, OldFont);
}

TPoint TGdiCanvas::TextExtent(const std::string& Text) {
    const std::wstring Wide = Utf8ToWide(Text);
    HGDIOBJ OldFont = SelectObject(FDC, TextFont(FDC, Font, SmoothText, Wide));
    SIZE Size{0, 0};
    GetTextExtentPoint32W(FDC, Wide.c_str(), static_cast<int>(Wide.size()), &Size);
    if (Wide.empty()) {
        TEXTMETRICW Metrics{};
        GetTextMetricsW(FDC, &Metrics);
        Size.cy = Metrics.tmHeight;
    }
    SelectObject(FDC, OldFont);
    return {Size.cx, Size.cy};
}

void TGdiCanvas::DrawBitmap(int X, int Y, const TBitmap& Bitmap) {
    if (Bitmap.Empty()) return;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Bitmap.Width;
    Info.bmiHeader.biHeight = -Bitmap.Height; // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HBITMAP Dib = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Dib) return;
    // AlphaBlend wants premultiplied alpha.
    auto* Out = static_cast<uint32_t*>(Bits);
    for (std::size_t I = 0; I < Bitmap.Pixels.size(); ++I) {
        const uint32_t P = Bitmap.Pixels[I];
        const uint32_t A = P >> 24;
        const uint32_t R = ((P >> 16) & 0xFF) * A / 255, G = ((P >> 8) & 0xFF) * A / 255,
                       B = (P & 0xFF) * A / 255;
        Out[I] = (A << 24) | (R << 16) | (G << 8) | B;
    }
    HDC MemDC = CreateCompatibleDC(FDC);
    HGDIOBJ Old = SelectObject(MemDC, Dib);
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(FDC, X, Y, Bitmap.Width, Bitmap.Height, MemDC, 0, 0, Bitmap.Width, Bitmap.Height, Blend);
    SelectObject(MemDC, Old);
    DeleteDC(MemDC);
    DeleteObject(Dib);
}

TBufferedPaint::TBufferedPaint(HDC Target, const RECT& Area) : FTarget(Target), FArea(Area) {
    FMemDC = CreateCompatibleDC(Target);
    FBitmap = CreateCompatibleBitmap(Target, Area.right - Area.left, Area.bottom - Area.top);
    FOldBitmap = SelectObject(FMemDC, FBitmap);
    SetWindowOrgEx(FMemDC, Area.left, Area.top, nullptr);
}

TBufferedPaint::~TBufferedPaint() {
    SetWindowOrgEx(FMemDC, 0, 0, nullptr);
    BitBlt(FTarget, FArea.left, FArea.top, FArea.right - FArea.left, FArea.bottom - FArea.top, FMemDC, 0, 0,
           SRCCOPY);
    SelectObject(FMemDC, FOldBitmap);
    DeleteObject(FBitmap);
    DeleteDC(FMemDC);
}
