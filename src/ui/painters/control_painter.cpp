/*
 * Finds the painter for a control by trying its runtime type against a fixed chain of types, and
 * reports whether one matched. Each link pairs a type with a function of one common signature, and
 * the chain stops at the first match, so a control is painted at most once. Both entry points end
 * in this chain; the simpler one just places the control at the origin.
 */
#include "ui/painters/control_painter.h"

#include "ui/controls/form.h"
#include "ui/painters/analog_clock_painter.h"
#include "ui/painters/check_list_painter.h"
#include "ui/painters/flat_button_painters.h"
#include "ui/painters/indicator_painters.h"
#include "ui/painters/level_bar_painter.h"
#include "ui/painters/paint_helpers.h"
#include "ui/painters/seven_segment_painter.h"
#include "ui/painters/slider_painter.h"
#include "ui/painters/static_painters.h"
#include "ui/painters/switch_painter.h"
#include "ui/painters/tab_strip_painter.h"

namespace {

// The common signature lets the chain treat the painters alike. Each receives its own model type,
// so no painter needs a cast.
template <class T> using TPainter = void (*)(const T&, TCanvas&, const TRect&, const TPaintState&);

// Paints the control with Painter when it is a T.
template <class T>
bool Paint(const TControl& Control, TPainter<T> Painter, TCanvas& Canvas, const TRect& Where,
           const TPaintState& State) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets a
    // failed try fall through to the next type.
    const auto* Model = dynamic_cast<const T*>(&Control);
    if (Model) Painter(*Model, Canvas, Where, State);
    return Model != nullptr;
}

// Pages, the splitter and forms are plain faces.
template <class T>
void PaintBackground(const T& Control, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    // The whole of Where is filled, with no frame and no reaction to the paint state.
    FillSolid(Canvas, Where, Control.Color);
}

} // namespace

bool PaintControl(TControl& Control, TCanvas& Canvas, const TPaintState& State) {
    return PaintControlAt(Control, Canvas, Bounds(0, 0, Control.Width(), Control.Height()), State);
}

// A new control type needs its own link here, placed ahead of any type it derives from. If TLabel
// were tried before TRxLabel, a TRxLabel would match it and lose its own painter. A control that
// matches nothing leaves the canvas untouched and yields false.
bool PaintControlAt(const TControl& Control, TCanvas& Canvas, const TRect& Where, const TPaintState& State) {
    const TRect& W = Where;
    const TPaintState& S = State;
    // Derived types before their bases. The edit box, the combo boxes and the
    // time picker are native windows: false for them.
    return Paint<TRxLabel>(Control, PaintRxLabel, Canvas, W, S) ||
           Paint<TLabel>(Control, PaintLabel, Canvas, W, S) ||
           Paint<TBevel>(Control, PaintBevel, Canvas, W, S) ||
           Paint<TShape>(Control, PaintShape, Canvas, W, S) ||
           Paint<TPanel>(Control, PaintPanel, Canvas, W, S) ||
           Paint<TImage>(Control, PaintImage, Canvas, W, S) ||
           Paint<TVrTrackBar>(Control, PaintTrackBar, Canvas, W, S) ||
           Paint<TVrLevelBar>(Control, PaintLevelBar, Canvas, W, S) ||
           Paint<TVrSwitch>(Control, PaintSwitch, Canvas, W, S) ||
           Paint<TVrNum>(Control, PaintNum, Canvas, W, S) ||
           Paint<TVrClockSys>(Control, PaintClockSys, Canvas, W, S) ||
           Paint<TVrAnalogClock>(Control, PaintAnalogClock, Canvas, W, S) ||
           Paint<TVrJoypad>(Control, PaintJoypad, Canvas, W, S) ||
           Paint<TVrBlotter>(Control, PaintBlotter, Canvas, W, S) ||
           Paint<TFlatCheckBox>(Control, PaintFlatCheckBox, Canvas, W, S) ||
           Paint<TFlatRadioButton>(Control, PaintFlatRadioButton, Canvas, W, S) ||
           Paint<TFlatSpeedButton>(Control, PaintFlatSpeedButton, Canvas, W, S) ||
           Paint<TFlatCheckListBox>(Control, PaintCheckList, Canvas, W, S) ||
           Paint<TPageControl>(Control, PaintTabStrip, Canvas, W, S) ||
           Paint<TTabSheet>(Control, PaintBackground<TTabSheet>, Canvas, W, S) ||
           Paint<TSplitter>(Control, PaintBackground<TSplitter>, Canvas, W, S) ||
           Paint<TForm>(Control, PaintBackground<TForm>, Canvas, W, S);
}
