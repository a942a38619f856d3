#pragma once
// The screens: their work areas and their pixel densities. The program's
// views are laid out in the core's own units, 96 to the inch; a window on a
// denser screen is made larger by its density over 96 and drawn at that
// scale (the process declares itself aware of each monitor's density, so the
// system no longer stretches its windows as blurry pictures).
//
// The system's functions for densities came one by one (Windows 8.1, 10);
// they are looked up at run time so that the program still starts on
// Windows 7, where the one density of the whole desktop holds everywhere.
#include "ui/controls/control.h"

#include <windows.h>

// The density the core's units are drawn at.
constexpr int BaseDpi = 96;

// A length of the core's units in pixels at Dpi, rounded to the nearest.
int ScaledToDpi(int Value, int Dpi);
// A rectangle of the core's units in pixels at Dpi: its edges are scaled, so
// rectangles that meet still meet.
TRect ScaledToDpi(const TRect& Rect, int Dpi);
// A rectangle of pixels at Dpi in the core's units, grown to cover every
// pixel of it.
TRect UnscaledFromDpi(const TRect& Rect, int Dpi);

// The desktop's one density (the density of the primary monitor at logon).
int SystemDpi();
// The density of the monitor; the desktop's where the system cannot tell.
int MonitorDpi(HMONITOR Monitor);
// The density the window is drawn at; the desktop's where the system cannot
// tell.
int WindowDpi(HWND Window);
// A system metric (SM_CXSMICON ...) at Dpi.
int SystemMetricForDpi(int Index, int Dpi);
// The frame size for a client area at Dpi, as AdjustWindowRectEx.
void AdjustFrameForDpi(RECT& Frame, DWORD Style, DWORD ExStyle, int Dpi);
// The menu font of the system in the core's units.
LOGFONTW MenuLogFont();

// A monitor's work area (the screen without the taskbar and other docked
// bars), in pixels, and its density.
struct TWorkArea {
    TRect Area;
    int Dpi = BaseDpi;
};

// The work area of the monitor that holds the foreground window (a film
// played full screen on a second monitor), the primary one's when no window
// has the foreground.
TWorkArea ForegroundWorkArea();
// The work area of the monitor at a point of the screen (or the nearest).
TWorkArea WorkAreaAt(POINT Point);

// Where the notice bar goes on a work area: along its bottom edge, across its
// full width, Height of the core's units high at the area's density.
TRect NoticeBarRect(const TWorkArea& Work, int Height);
