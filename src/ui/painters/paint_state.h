#pragma once
// What a painter needs to know about a control that its model does not hold:
// where the mouse is and what has the keyboard focus. The shell fills it in
// from the messages it sees.
struct TPaintState {
    bool Hot = false;     // the mouse is over the control
    bool Pressed = false; // a mouse button went down on the control and is still held
    bool Focused = false; // the control has the keyboard focus
    int HotIndex = -1;    // the tab or row under the mouse, -1 for none
};
