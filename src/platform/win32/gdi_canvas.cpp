#include "platform/win32/gdi_canvas.h"

#include "platform/win32/win32_text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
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

bool IsArrow(wchar_t C) {
    return C >= 0x2190 && C <= 0x21FF;
}

constexpr WORD NoGlyph = 0xFFFF;

// The glyph of C in the font selected into DC, or NoGlyph. Unlike drawing,
// this never looks into the fonts the system links to the face.
WORD GlyphIndex(HDC DC, wchar_t C) {
    WORD Glyph = NoGlyph;
    if (GetGlyphIndicesW(DC, &C, 1, &Glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) return NoGlyph;
    return Glyph;
}

// How far the ink of C reaches below the baseline, in pixels; false when the
// face has no outline of it (bitmap faces).
bool InkDepth(HDC DC, wchar_t C, int& Depth) {
    const WORD Glyph = GlyphIndex(DC, C);
    if (Glyph == NoGlyph) return false;
    GLYPHMETRICS Metrics{};
    const MAT2 Identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (GetGlyphOutlineW(DC, Glyph, GGO_METRICS | GGO_GLYPH_INDEX, &Metrics, 0, nullptr, &Identity) ==
        GDI_ERROR)
        return false;
    Depth = static_cast<int>(Metrics.gmBlackBoxY) - Metrics.gmptGlyphOrigin.y;
    return true;
}

// Whether the font's arrows stand on the line. Some Chinese faces (WenQuanYi
// among them) draw them thin and hanging into the descender, well below the
// ideographs around them, so that "Shift+↑" in the menu and the hotkey list
// looks out of line. An arrow may reach as deep as the face's ideographs do,
// or a tenth of the height when that is more.
bool ArrowsStandOnLine(HDC DC, HFONT Font) {
    static std::map<HFONT, bool> Known;
    const auto Found = Known.find(Font);
    if (Found != Known.end()) return Found->second;
    HGDIOBJ Old = SelectObject(DC, Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    int Allowed = (Metrics.tmHeight - Metrics.tmInternalLeading + 9) / 10;
    int Ideograph = 0;
    if (InkDepth(DC, L'\x56FD', Ideograph)) Allowed = std::max(Allowed, Ideograph); // 国
    bool Stands = true;
    for (const wchar_t Arrow : {L'\x2191', L'\x2193'}) { // ↑ ↓
        int Depth = 0;
        if (GlyphIndex(DC, Arrow) == NoGlyph)
            Stands = false;
        else if (InkDepth(DC, Arrow, Depth) && Depth > Allowed)
            Stands = false;
    }
    SelectObject(DC, Old);
    Known[Font] = Stands;
    return Stands;
}

// The font to draw C in when the font asked for cannot show it well: it
// lacks a symbol that is not Chinese (a Latin face such as Tahoma may have
// no arrows), or its arrows hang below the line. Then the first
// installed Chinese face that shows C well, at the same size; nullptr when
// the font asked for will do, or no face does better. Chinese characters are
// left to the system's own font links.
HFONT StandInFont(HDC DC, HFONT Wanted, const TFont& Font, bool Smooth, wchar_t C) {
    if (C < 0x80 || IsCjk(C) || (C >= 0xD800 && C <= 0xDFFF)) return nullptr;
    using TKey = std::pair<HFONT, wchar_t>;
    static std::map<TKey, HFONT> Known;
    const TKey Key{Wanted, C};
    const auto Found = Known.find(Key);
    if (Found != Known.end()) return Found->second;
    auto ShowsWell = [&](HFONT Candidate) {
        HGDIOBJ Old = SelectObject(DC, Candidate);
        const bool Has = GlyphIndex(DC, C) != NoGlyph;
        SelectObject(DC, Old);
        return Has && (!IsArrow(C) || ArrowsStandOnLine(DC, Candidate));
    };
    HFONT Result = nullptr;
    if (!ShowsWell(Wanted)) {
        for (const wchar_t* Face : ChineseFaces) {
            if (!InstalledFaces().count(Face)) continue;
            HFONT Candidate = FaceFontHandle(Font, Smooth, Face);
            if (Candidate != Wanted && ShowsWell(Candidate)) {
                Result = Candidate;
                break;
            }
        }
    }
    Known[Key] = Result;
    return Result;
}

// A stretch of text drawn in one font.
struct TRun {
    std::wstring Text;
    HFONT Font;
};

// Text cut where its font changes: the font asked for, and stand-ins for
// the characters it cannot show well. A character after an access-key "&"
// stays with the "&", so that the system still underlines it.
std::vector<TRun> FontRuns(HDC DC, const TFont& Font, bool Smooth, const std::wstring& Text, bool Prefixes) {
    HFONT Wanted = FontHandle(Font, Smooth);
    std::vector<TRun> Runs;
    bool AfterPrefix = false;
    for (const wchar_t C : Text) {
        HFONT Use = Wanted;
        if (!AfterPrefix)
            if (HFONT StandIn = StandInFont(DC, Wanted, Font, Smooth, C)) Use = StandIn;
        AfterPrefix = Prefixes && C == L'&' && !AfterPrefix;
        if (Runs.empty() || Runs.back().Font != Use)
            Runs.push_back({std::wstring(1, C), Use});
        else
            Runs.back().Text += C;
    }
    if (Runs.empty()) Runs.push_back({Text, Wanted});
    return Runs;
}

// Draws one line of text run by run on the baseline of the font asked for,
// placed in Rect as the system places a line of that font.
void DrawRuns(HDC DC, std::vector<TRun>& Runs, HFONT Wanted, const RECT& Rect, UINT Flags) {
    const UINT RunFlags = DT_SINGLELINE | DT_NOCLIP | (Flags & DT_NOPREFIX);
    std::vector<int> Widths;
    int Total = 0;
    for (TRun& Run : Runs) {
        SelectObject(DC, Run.Font);
        RECT Measured{0, 0, 0, 0};
        DrawTextExW(DC, Run.Text.data(), static_cast<int>(Run.Text.size()), &Measured, RunFlags | DT_CALCRECT,
                    nullptr);
        Widths.push_back(Measured.right - Measured.left);
        Total += Widths.back();
    }
    SelectObject(DC, Wanted);
    TEXTMETRICW Line{};
    GetTextMetricsW(DC, &Line);
    int X = Rect.left;
    if (Flags & DT_CENTER)
        X = Rect.left + (Rect.right - Rect.left - Total) / 2;
    else if (Flags & DT_RIGHT)
        X = Rect.right - Total;
    int Top = Rect.top;
    if ((Flags & DT_SINGLELINE) && (Flags & DT_VCENTER))
        Top = Rect.top + (Rect.bottom - Rect.top - Line.tmHeight) / 2;
    else if ((Flags & DT_SINGLELINE) && (Flags & DT_BOTTOM))
        Top = Rect.bottom - Line.tmHeight;
    const int Baseline = Top + Line.tmAscent;
    const int Saved = SaveDC(DC);
    if (!(Flags & DT_NOCLIP)) IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
    for (std::size_t I = 0; I < Runs.size(); ++I) {
        SelectObject(DC, Runs[I].Font);
        TEXTMETRICW Metrics{};
        GetTextMetricsW(DC, &Metrics);
        RECT Out{X, Baseline - Metrics.tmAscent, X + Widths[I], Baseline + Metrics.tmDescent};
        DrawTextExW(DC, Runs[I].Text.data(), static_cast<int>(Runs[I].Text.size()), &Out, RunFlags, nullptr);
        X += Widths[I];
    }
    RestoreDC(DC, Saved);
}

} // namespace

HFONT FontHandle(const TFont& Font, bool Smooth) {
    return FaceFontHandle(Font, Smooth, ResolveFace(Font.Name, Font.Charset));
}

class TGdiCanvas::TSelection {
public:
    // Scaled: the canvas draws at a density above its units, where a solid
    // line is as wide as its width in units (a cosmetic pen would stay one
    // pixel); dotted lines stay one pixel, the system has no wider dots.
    TSelection(HDC DC, const TCanvas& Canvas, bool UsePen, bool UseBrush, bool Scaled) : FDC(DC) {
        if (UsePen) {
            if (Canvas.Pen.Style == TPenStyle::Clear) {
                FOldPen = SelectObject(DC, GetStockObject(NULL_PEN));
            } else {
                LOGBRUSH Brush{BS_SOLID, ToColorRef(Canvas.Pen.Color), 0};
                DWORD Style = PS_SOLID;
                if (Canvas.Pen.Style == TPenStyle::Dot) Style = PS_ALTERNATE;
                if (Canvas.Pen.Style == TPenStyle::Dash) Style = PS_DASH;
                FPen = Style == PS_SOLID && (Canvas.Pen.Width > 1 || Scaled)
                           ? ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT,
                                          std::max(Canvas.Pen.Width, 1), &Brush, 0, nullptr)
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

TGdiCanvas::TGdiCanvas(HDC DC, int Dpi) : FDC(DC), FSavedDC(SaveDC(DC)), FScaled(Dpi > 0 && Dpi != 96) {
    // One transform scales everything drawn, text at the larger size of its
    // face rather than a stretched picture of it; the painters' pixels stay
    // theirs, so the same layout serves every density.
    if (!FScaled) return;
    SetGraphicsMode(DC, GM_ADVANCED);
    const FLOAT Factor = static_cast<FLOAT>(Dpi) / 96.0f;
    const XFORM Scale{Factor, 0, 0, Factor, 0, 0};
    SetWorldTransform(DC, &Scale);
}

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
    TSelection Selection(FDC, *this, true, true, FScaled);
    ::Rectangle(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TGdiCanvas::RoundRect(const TRect& Rect, int EllipseWidth, int EllipseHeight) {
    TSelection Selection(FDC, *this, true, true, FScaled);
    ::RoundRect(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, EllipseWidth, EllipseHeight);
}

void TGdiCanvas::Ellipse(const TRect& Rect) {
    TSelection Selection(FDC, *this, true, true, FScaled);
    ::Ellipse(FDC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TGdiCanvas::Polygon(const std::vector<TPoint>& Points) {
    if (Points.empty()) return;
    TSelection Selection(FDC, *this, true, true, FScaled);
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
    TSelection Selection(FDC, *this, true, false, FScaled);
    ::LineTo(FDC, X, Y);
}

void TGdiCanvas::DrawTextInRect(const TRect& Rect, const std::string& Text, uint32_t Flags) {
    std::wstring Wide = Utf8ToWide(Text);
    HFONT Wanted = FontHandle(Font, SmoothText);
    std::vector<TRun> Runs = FontRuns(FDC, Font, SmoothText, Wide, !(Flags & DT_NOPREFIX));
    HGDIOBJ OldFont = SelectObject(FDC, Wanted);
    SetTextColor(FDC, ToColorRef(Font.Color));
    SetBkMode(FDC, TransparentText ? TRANSPARENT : OPAQUE);
    if (!TransparentText) SetBkColor(FDC, ToColorRef(Brush.Color));
    RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    // Wrapped, shortened or right-to-left text is laid out by the system
    // alone: then the whole text takes the stand-in face.
    const bool OneLine = Wide.find_first_of(L"\r\n") == std::wstring::npos &&
                         !(Flags & (DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS |
                                    DT_RTLREADING | DT_EXPANDTABS));
    if (Runs.size() > 1 && OneLine) {
        DrawRuns(FDC, Runs, Wanted, R, Flags);
    } else {
        for (const TRun& Run : Runs)
            if (Run.Font != Wanted) {
                SelectObject(FDC, Run.Font);
                break;
            }
        DrawTextExW(FDC, Wide.data(), static_cast<int>(Wide.size()), &R, Flags, nullptr);
    }
    SelectObject(FDC, OldFont);
}

TPoint TGdiCanvas::TextExtent(const std::string& Text) {
    const std::wstring Wide = Utf8ToWide(Text);
    HFONT Wanted = FontHandle(Font, SmoothText);
    HGDIOBJ OldFont = SelectObject(FDC, Wanted);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(FDC, &Metrics);
    TPoint Extent{0, Metrics.tmHeight};
    for (const TRun& Run : FontRuns(FDC, Font, SmoothText, Wide, false)) {
        SelectObject(FDC, Run.Font);
        SIZE Size{0, 0};
        GetTextExtentPoint32W(FDC, Run.Text.c_str(), static_cast<int>(Run.Text.size()), &Size);
        Extent.X += Size.cx;
    }
    SelectObject(FDC, OldFont);
    return Extent;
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
