#pragma once
// The flat check-list box: rows with a check box each on a light face, the
// selected row highlighted, and a flat vertical scroll bar when the rows do
// not all fit.
#include "ui/controls/canvas.h"
#include "ui/controls/flat_controls.h"
#include "ui/painters/paint_state.h"

constexpr int CheckListScrollBarWidth = 16;

// Whole rows that fit, the largest useful TopIndex, and the first row shown
// (TopIndex kept within 0 .. CheckListMaxTopIndex).
int CheckListVisibleRows(const TFlatCheckListBox& List);
int CheckListMaxTopIndex(const TFlatCheckListBox& List);
int CheckListTopIndex(const TFlatCheckListBox& List);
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

// State.HotIndex is the row under the mouse.
void PaintCheckList(const TFlatCheckListBox& List, TCanvas& Canvas, const TRect& Where,
                    const TPaintState& State);
