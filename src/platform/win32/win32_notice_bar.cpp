// The notification bar's window: borderless, colour-keyed, never active.
#include "platform/win32/win32_platform.h"

#include "platform/win32/gdi_canvas.h"
#include "platform/win32/win32_text.h"
#include "program/program.h"
#include "ui/notify_bar/notice_bar_painter.h"
#include "ui/notify_bar/showMsgUnit.h"

namespace {

const int FadeSteps = 10;
const int FadeMilliseconds = 200;
const UINT_PTR BarTimerId = 1;

} // namespace

TFormMes* TWin32Platform::Bar() const {
    return FProgram ? FProgram->NoticeBar() : nullptr;
}

void TWin32Platform::CreateNoticeBarView() {
    TFormMes* Model = Bar();
    // Layered for the colour key and the fade; a tool window owned by the
    // application's window, so it has no taskbar button; never activated, so
    // the keys that follow a notice reach the program that has the focus.
    FBarArea = ForegroundWorkArea();
    FBarWnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"TembrelNoticeBar", L"",
                              WS_POPUP, Model->Left(), Model->Top(), Model->Width(), Model->Height(), FAppWnd,
                              nullptr, FInstance, this);
    SetLayeredWindowAttributes(FBarWnd, ToColorRef(NoticeBarKeyColor), 255, LWA_COLORKEY | LWA_ALPHA);
    auto Repaint = [this] { UpdateBarWindow(); };
    Model->OnViewChanged = Repaint;
    for (TControl* Control : Model->Children())
        Control->OnViewChanged = Repaint;
    // The bar's 1.5 s timer is a message-loop timer of its window.
    Model->Timer1.OnViewChanged = [this, Model] {
        if (Model->Timer1.Enabled())
            SetTimer(FBarWnd, BarTimerId, static_cast<UINT>(Model->Timer1.Interval), nullptr);
        else
            KillTimer(FBarWnd, BarTimerId);
    };
}

void TWin32Platform::UpdateBarWindow() {
    TFormMes* Model = Bar();
    if (!FBarWnd || !Model) return;
    // The window's title carries the notice, for screen readers and tools.
    const std::wstring Title = Utf8ToWide(Model->RxLabelInfo.Caption());
    wchar_t Current[512] = {};
    GetWindowTextW(FBarWnd, Current, 512);
    if (Title != Current) SetWindowTextW(FBarWnd, Title.c_str());
    InvalidateRect(FBarWnd, nullptr, FALSE);
}

void TWin32Platform::NoticeBarShow() {
    TFormMes* Model = Bar();
    if (!FBarWnd || !Model) return;
    UpdateBarWindow();
    SetLayeredWindowAttributes(FBarWnd, ToColorRef(NoticeBarKeyColor), 255, LWA_COLORKEY | LWA_ALPHA);
    // The model lies on the work area in the core's units (see WorkArea); the
    // window takes the same place in the monitor's pixels.
    FBarDpi = FBarArea.Dpi;
    const TRect Place = NoticeBarRect(FBarArea, Model->Height());
    SetWindowPos(FBarWnd, FBarTopmost ? HWND_TOPMOST : HWND_TOP, Place.Left, Place.Top, Place.Width(),
                 Place.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(FBarWnd);
}

void TWin32Platform::NoticeBarHide() {
    if (!FBarWnd) return;
    // A 200 ms blend to nothing; the GUI thread waits for it.
    for (int Step = FadeSteps - 1; Step >= 0; --Step) {
        SetLayeredWindowAttributes(FBarWnd, ToColorRef(NoticeBarKeyColor),
                                   static_cast<BYTE>(255 * Step / FadeSteps), LWA_COLORKEY | LWA_ALPHA);
        Sleep(FadeMilliseconds / FadeSteps);
    }
    ShowWindow(FBarWnd, SW_HIDE);
}

void TWin32Platform::NoticeBarSetTopmost(bool Topmost) {
    FBarTopmost = Topmost;
    if (!FBarWnd) return;
    SetWindowPos(FBarWnd, Topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK TWin32Platform::StaticBarProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    auto* Self = OfWindow(Window, Msg, L);
    if (!Self || !Self->FBarWnd || !Self->Bar()) return DefWindowProcW(Window, Msg, W, L);
    return Self->BarProc(Msg, W, L);
}

LRESULT TWin32Platform::BarProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (W == BarTimerId) {
            KillTimer(FBarWnd, BarTimerId);
            Guarded([&] { Bar()->Timer1.Tick(); });
            return 0;
        }
        break;
    case WM_DPICHANGED:
        // The bar's place is its dock, not the system's suggestion: it stays
        // on the bottom of the work area, as high as the new density wants.
        if (LOWORD(W) != FBarDpi) {
            FBarDpi = LOWORD(W);
            const TRect Place = NoticeBarRect({FBarArea.Area, FBarDpi}, Bar()->Height());
            SetWindowPos(FBarWnd, nullptr, Place.Left, Place.Top, Place.Width(), Place.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(FBarWnd, nullptr, FALSE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC DC = BeginPaint(FBarWnd, &Paint);
        Guarded([&] { OnBarPaint(DC); });
        EndPaint(FBarWnd, &Paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(FBarWnd, Msg, W, L);
}

void TWin32Platform::OnBarPaint(HDC DC) {
    RECT Client;
    GetClientRect(FBarWnd, &Client);
    TBufferedPaint Buffer(DC, Client);
    TGdiCanvas Canvas(Buffer.DC(), FBarDpi);
    PaintNoticeBar(*Bar(), Canvas);
}
