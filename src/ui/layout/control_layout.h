#pragma once
// Where the parts of the drawn controls lie: the check list's rows, check
// boxes and scroll bar, the slider's thumb, the switch's knob, the tabs. The
// painters draw there and the input router hits there, from the one source.
#include "ui/controls/flat_controls.h"
#include "ui/controls/page_control.h"
#include "ui/controls/vr_controls.h"

#include <vector>

// The side of a flat check mark box.
constexpr int FlatMarkSize = 13;

constexpr int CheckListScrollBarWidth = 16;

// Whole rows that fit, the largest useful TopIndex, and the first row shown
// (TopIndex kept within 0 .. CheckListMaxTopIndex).
int CheckListVisibleRows(const TFlatCheckListBox& List);

int CheckListMaxTopIndex(const TFlatCheckListBox& List);

int CheckListTopIndex(const TFlatCheckListBox& List);

// The row the keyboard works on: the selected one, or with none selected the
// first row shown (-1 for an empty list). The focus frame is drawn round it.
int CheckListFocusRow(const TFlatCheckListBox& List);

bool CheckListHasScrollBar(const TFlatCheckListBox& List);

// Rectangles relative to the control: a row (it may reach below the visible
// area), the row's check box, and the scroll bar's parts.
TRect CheckListRowRect(const TFlatCheckListBox& List, int Row);

TRect CheckListCheckBoxRect(const TFlatCheckListBox& List, int Row);

struct TCheckListScrollBar {
    TRect Bar, LineUp, LineDown, Thumb;
};

TCheckListScrollBar CheckListScrollBarRects(const TFlatCheckListBox& List);

// The row at Y (relative to the control) among the rows shown, -1 for none.
int CheckListRowAt(const TFlatCheckListBox& List, int Y);

// Whether (X, Y) lies on the check box of the row there.
bool CheckListOnCheckBox(const TFlatCheckListBox& List, int X, int Y);

enum class TCheckListPart { None, Row, CheckBox, LineUp, LineDown, PageUp, PageDown, Thumb };

struct TCheckListHit {
    TCheckListPart Part = TCheckListPart::None;
    int Row = -1; // for Row and CheckBox
};

// What a click at (X, Y) meets.
TCheckListHit CheckListHitTest(const TFlatCheckListBox& List, int X, int Y);
// The part of the control the rows are shown in.
TRect CheckListRowArea(const TFlatCheckListBox& List);

constexpr int TrackBarThumbHeight = 11;
// The thumb's middle column, and the travel of its middle row: from the top
// stop (maximum) to the bottom stop; relative to the control.
int TrackBarCentreX(const TVrTrackBar& Bar);
int TrackBarTravelTop();
int TrackBarTravelBottom(const TVrTrackBar& Bar);

// Where the thumb's middle row is for a position, relative to the control.
int TrackBarThumbCentre(const TVrTrackBar& Bar, int Position);

// The thumb's rectangle for a position, relative to the control.
TRect TrackBarThumbRect(const TVrTrackBar& Bar, int Position);

// The position whose thumb centre is nearest to Y (relative to the control),
// clamped to the range: what a click or a drag at Y selects.
int TrackBarPositionAt(const TVrTrackBar& Bar, int Y);

// The slot the knob slides in, relative to the control.
TRect SwitchSlotRect(const TVrSwitch& Switch);
// The knob's rectangle at a stop, relative to the control.
TRect SwitchKnobRect(const TVrSwitch& Switch, int Offset);

// The stop whose knob centre is nearest to X (relative to the control): where
// a click or a drag at X puts the knob.
int SwitchOffsetAt(const TVrSwitch& Switch, int X);

constexpr int TabStripHeight = 26; // the pages start below it
constexpr int TabStripGap = 3;     // between two tabs, with a separator line in it

// The tabs' rectangles in tab order, relative to the page control.
std::vector<TRect> TabRects(const TPageControl& Pages);

// The tab at (X, Y), -1 for none.
int TabIndexAt(const TPageControl& Pages, int X, int Y);
