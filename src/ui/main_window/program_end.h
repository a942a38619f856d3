#pragma once
// The end of the program's long-lived objects, the same in every shell.
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <memory>

// Releases the program's long-lived objects in the one safe order, once the
// main window's TearDown has run: the notice bar, detached first; then the
// shell's views of the main window's controls (native windows, input
// routing), which unhook themselves from the controls' models, and those
// live inside TForm1, so a view released after the form writes into freed
// memory; last the main window. Any of them may already be gone.
template <class TViews>
void EndProgram(std::unique_ptr<TForm1>& Form, std::unique_ptr<TFormMes>& Bar, std::unique_ptr<TViews>& Views) {
    if (Form) Form->AttachNoticeBar(nullptr);
    Bar.reset();
    Views.reset();
    Form.reset();
}
