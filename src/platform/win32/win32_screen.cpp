/*
 * Converts between screen pixels and the core's 96-to-the-inch units, and finds work areas with
 * their densities. Density calls missing on older systems are looked up once, at first use, and
 * kept in function-local statics; where a lookup or call fails, the code falls back to the
 * desktop's one density or the plain system call. The work-area functions go through AreaOf, which
 * pairs a pixel rectangle with the density needed to convert it.
 */
#include "platform/win32/win32_screen.h"

#include <cmath>

namespace {

// The system's types and values for densities, declared here: older headers
// lack them, and the functions are looked up at run time.
using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// Gives null when the module or the function is absent, so callers test the pointer before
// calling. Without Load, only a module already in the process is found. A module loaded here is
// never freed, because the statics keep pointers into it.
template <class T> T Lookup(const wchar_t* Module, const char* Name, bool Load = false) {
    HMODULE Handle = GetModuleHandleW(Module);
    if (!Handle && Load) Handle = LoadLibraryW(Module);
    if (!Handle) return nullptr;
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Handle, Name)));
}

// Pixels to units, rounded down or up: 1040 pixels at 144 are 693.33 units, giving 693 or 694. The
// 1e-9 keeps a tiny floating-point error from moving a whole result to the next unit. Dpi must not
// be zero.
int Div(int Value, int Dpi, bool Up) {
    const double Exact = static_cast<double>(Value) * BaseDpi / Dpi;
    return static_cast<int>(Up ? std::ceil(Exact - 1e-9) : std::floor(Exact + 1e-9));
}

TWorkArea AreaOf(HMONITOR Monitor) {
    TWorkArea Work;
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (Monitor && GetMonitorInfoW(Monitor, &Info)) {
        Work.Area = {Info.rcWork.left, Info.rcWork.top, Info.rcWork.right, Info.rcWork.bottom};
    } else {
        // Without monitor information the primary screen's work area serves. The rectangle starts
        // as the whole screen, so it stays usable if the query fails.
        RECT Area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
        Work.Area = {Area.left, Area.top, Area.right, Area.bottom};
    }
    Work.Dpi = MonitorDpi(Monitor);
    return Work;
}

} // namespace

int ScaledToDpi(int Value, int Dpi) {
    return MulDiv(Value, Dpi, BaseDpi);
}

TRect ScaledToDpi(const TRect& Rect, int Dpi) {
    return {ScaledToDpi(Rect.Left, Dpi), ScaledToDpi(Rect.Top, Dpi), ScaledToDpi(Rect.Right, Dpi),
            ScaledToDpi(Rect.Bottom, Dpi)};
}

// Left and top round down, right and bottom up: at 144, pixels 100 to 201 become units 66 to 134.
TRect UnscaledFromDpi(const TRect& Rect, int Dpi) {
    return {Div(Rect.Left, Dpi, false), Div(Rect.Top, Dpi, false), Div(Rect.Right, Dpi, true),
            Div(Rect.Bottom, Dpi, true)};
}

int SystemDpi() {
    HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSY) : BaseDpi;
    if (Screen) ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? Dpi : BaseDpi;
}

int MonitorDpi(HMONITOR Monitor) {
    static const auto ForMonitor = Lookup<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor", true);
    UINT X = 0, Y = 0;
    if (Monitor && ForMonitor && SUCCEEDED(ForMonitor(Monitor, EffectiveDpi, &X, &Y)) && Y > 0)
        return static_cast<int>(Y);
    return SystemDpi();
}

int WindowDpi(HWND Window) {
    static const auto ForWindow = Lookup<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    // GetDpiForWindow returns 0 for an invalid window, which also leads to the desktop's density.
    if (Window && ForWindow)
        if (const UINT Dpi = ForWindow(Window)) return static_cast<int>(Dpi);
    return SystemDpi();
}

int SystemMetricForDpi(int Index, int Dpi) {
    static const auto ForDpi = Lookup<TGetSystemMetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (ForDpi) return ForDpi(Index, static_cast<UINT>(Dpi));
    // The plain metric is at the desktop's density, so it is rescaled from there: 20 at 120
    // becomes 24 at 144.
    return MulDiv(GetSystemMetrics(Index), Dpi, SystemDpi());
}

void AdjustFrameForDpi(RECT& Frame, DWORD Style, DWORD ExStyle, int Dpi) {
    static const auto ForDpi = Lookup<TAdjustWindowRectExForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (ForDpi && ForDpi(&Frame, Style, FALSE, ExStyle, static_cast<UINT>(Dpi))) return;
    // This fallback takes no density, so Dpi has no effect on its result.
    AdjustWindowRectEx(&Frame, Style, FALSE, ExStyle);
}

LOGFONTW MenuLogFont() {
    static const auto ForDpi =
        Lookup<TSystemParametersInfoForDpi>(L"user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW Metrics{};
    Metrics.cbSize = sizeof Metrics;
    // Asked at 96, the system's answer is already in the core's units and needs no scaling.
    if (ForDpi && ForDpi(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0, BaseDpi))
        return Metrics.lfMenuFont;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
    // Given at the desktop's density before Windows 10.
    Metrics.lfMenuFont.lfHeight = MulDiv(Metrics.lfMenuFont.lfHeight, BaseDpi, SystemDpi());
    return Metrics.lfMenuFont;
}

TWorkArea ForegroundWorkArea() {
    const HWND Foreground = GetForegroundWindow();
    const HMONITOR Monitor = Foreground ? MonitorFromWindow(Foreground, MONITOR_DEFAULTTOPRIMARY)
                                        : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return AreaOf(Monitor);
}

TWorkArea WorkAreaAt(POINT Point) {
    return AreaOf(MonitorFromPoint(Point, MONITOR_DEFAULTTONEAREST));
}

TRect NoticeBarRect(const TWorkArea& Work, int Height) {
    // Only the height is scaled, since the area is already in pixels: 30 units at 144 are 45
    // pixels, so a bottom edge of 1040 gives a top of 995.
    const int Pixels = ScaledToDpi(Height, Work.Dpi);
    return {Work.Area.Left, Work.Area.Bottom - Pixels, Work.Area.Right, Work.Area.Bottom};
}
