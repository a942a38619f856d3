/*
 * Holds the state of the flat controls and decides which changes reach the program as events.
 * Setters store the value and call Changed so that the view can redraw. The list and combo box
 * have separate User methods, which go through those setters and then run the event. The check box
 * and radio button run OnClick from the setter itself, so a change made by the program fires it
 * too.
 */
#include "ui/controls/flat_controls.h"

#include <algorithm>

TFlatCheckBox::TFlatCheckBox(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption)
    : TControl(Parent, std::move(Name), BoundsRect) {
    SetCaption(Caption);
}

void TFlatCheckBox::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Changed();
    // The new state is already stored, so a handler that sets the same value again returns at once
    // instead of recursing.
    if (OnClick) OnClick(this);
}

TFlatRadioButton::TFlatRadioButton(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption,
                                   int GroupIndex)
    : TControl(Parent, std::move(Name), BoundsRect), FGroupIndex(GroupIndex) {
    SetCaption(Caption);
}

void TFlatRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Changed();
    // Clearing ends here without touching the siblings, so a group can be left with no button
    // checked.
    if (!Value) return;
    // The siblings are cleared before OnClick runs, so the handler finds the rest of the group
    // unchecked.
    if (Parent()) {
        for (TControl* Sibling : Parent()->Children()) {
            auto* Other = dynamic_cast<TFlatRadioButton*>(Sibling);
            if (Other && Other != this && Other->FGroupIndex == FGroupIndex && Other->FChecked) {
                Other->FChecked = false;
                Other->Changed();
            }
        }
    }
    if (OnClick) OnClick(this);
}

void TFlatCheckListBox::SetItems(const std::vector<std::string>& Items) {
    FItems = Items;
    // Both flag lists must be as long as the items, because the index checks below test only
    // against Count. Old marks and the highlight are dropped even when the same texts are set
    // again.
    FChecked.assign(Items.size(), false);
    FUnavailable.assign(Items.size(), false);
    FItemIndex = -1;
    Changed();
}

bool TFlatCheckListBox::Checked(int Index) const {
    return Index >= 0 && Index < Count() && FChecked[static_cast<std::size_t>(Index)];
}

void TFlatCheckListBox::SetChecked(int Index, bool Value) {
    if (Index < 0 || Index >= Count() || FChecked[static_cast<std::size_t>(Index)] == Value) return;
    FChecked[static_cast<std::size_t>(Index)] = Value;
    Changed();
}

bool TFlatCheckListBox::Unavailable(int Index) const {
    return Index >= 0 && Index < Count() && FUnavailable[static_cast<std::size_t>(Index)];
}

void TFlatCheckListBox::SetUnavailable(int Index, bool Value) {
    if (Index < 0 || Index >= Count() || FUnavailable[static_cast<std::size_t>(Index)] == Value) return;
    FUnavailable[static_cast<std::size_t>(Index)] = Value;
    Changed();
}

void TFlatCheckListBox::SetItemIndex(int Value) {
    // An index out of range clears the highlight instead of being ignored: with 3 rows, 3 and -5
    // both become -1.
    if (Value < -1 || Value >= Count()) Value = -1;
    if (Value == FItemIndex) return;
    FItemIndex = Value;
    Changed();
}

void TFlatCheckListBox::UserToggleCheck(int Index) {
    if (Index < 0 || Index >= Count()) return;
    SetChecked(Index, !Checked(Index));
    if (OnClickCheck) OnClickCheck(this);
}

TFlatComboBox::TFlatComboBox(TControl* Parent, std::string Name, TRect BoundsRect, TComboStyle Style)
    : TControl(Parent, std::move(Name), BoundsRect), FStyle(Style) {}

void TFlatComboBox::SetText(const std::string& Value) {
    // The first of several equal items wins. With items A and B, setting B gives index 1 and
    // setting C gives -1: a DropDown then keeps C as free text, while a DropDownList ignores the
    // call.
    const auto Found = std::find(Items.begin(), Items.end(), Value);
    const int Index = Found == Items.end() ? -1 : static_cast<int>(Found - Items.begin());
    if (FStyle == TComboStyle::DropDownList && Index < 0 && !Value.empty()) return;
    // The index is compared too, since Items is public and the same text may by now stand at
    // another place.
    if (Value == FText && Index == FItemIndex) return;
    FText = Value;
    FItemIndex = Index;
    Changed();
}

void TFlatComboBox::SetItemIndex(int Value) {
    if (Value < 0 || Value >= static_cast<int>(Items.size())) {
        FItemIndex = -1;
        // A DropDown keeps its text when no item is selected; a DropDownList may hold only an
        // item's text or none.
        if (FStyle == TComboStyle::DropDownList) FText.clear();
    } else {
        FItemIndex = Value;
        FText = Items[static_cast<std::size_t>(Value)];
    }
    Changed();
}

void TFlatComboBox::UserSetText(const std::string& Value) {
    if (FStyle == TComboStyle::DropDownList) return;
    const std::string Old = FText;
    SetText(Value);
    if (FText != Old && OnChange) OnChange(this);
}

void TFlatComboBox::UserSelect(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Items.size())) return;
    // The event depends on the text, not the index: moving between two items with equal text runs
    // none.
    const std::string Old = FText;
    SetItemIndex(Index);
    if (FText != Old && OnChange) OnChange(this);
}

TFlatSpeedButton::TFlatSpeedButton(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption)
    : TControl(Parent, std::move(Name), BoundsRect) {
    SetCaption(Caption);
}

void TFlatSpeedButton::Click() {
    if (Enabled() && OnClick) OnClick(this);
}
