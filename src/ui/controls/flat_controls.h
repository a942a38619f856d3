#pragma once
// Models of the flat-looking standard controls: check box, radio button,
// check-list box, combo box, edit box and push button.
#include "ui/controls/control.h"

constexpr TColor FlatBorderColor = 0xD69F30;
constexpr TColor FlatButtonFace = 0xF0E8D9;
constexpr TColor FlatButtonBorder = 0xE1AD40;

class TFlatCheckBox : public TControl {
public:
    TFlatCheckBox(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption);
    bool Checked() const { return FChecked; }
    // Runs OnClick whenever the state changes, in either direction.
    void SetChecked(bool Value);
    // The user's click: toggles.
    void Click() { SetChecked(!FChecked); }
    TColor BorderColor = FlatBorderColor;
    TNotifyEvent OnClick;

private:
    bool FChecked = false;
};

// Radio buttons form a group with the others of the same parent and the same
// GroupIndex.
class TFlatRadioButton : public TControl {
public:
    TFlatRadioButton(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption,
                     int GroupIndex);
    bool Checked() const { return FChecked; }
    // Checking unchecks the others of the group, then runs OnClick. Clearing
    // a check runs no event.
    void SetChecked(bool Value);
    // The user's click: checks the button.
    void Click() { SetChecked(true); }
    int GroupIndex() const { return FGroupIndex; }
    TColor BorderColor = FlatBorderColor;
    TNotifyEvent OnClick;

private:
    bool FChecked = false;
    int FGroupIndex;
};

class TFlatCheckListBox : public TControl {
public:
    using TControl::TControl;
    void SetItems(const std::vector<std::string>& Items);
    const std::vector<std::string>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool Checked(int Index) const;
    // Sets a check mark from the program: no event.
    void SetChecked(int Index, bool Value);
    // The highlighted row, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // A row whose function cannot work (shown marked, e.g. greyed).
    bool Unavailable(int Index) const;
    void SetUnavailable(int Index, bool Value);
    // The user toggles a row's check mark: OnClickCheck runs. The highlight
    // does not move.
    void UserToggleCheck(int Index);
    // The list has lost the keyboard focus: the highlight goes.
    void FocusLost() { SetItemIndex(-1); }
    int TopIndex = 0;
    int ItemHeight = 16; // pixels per row
    TColor BorderColor = FlatButtonBorder;
    TColor SelectedColor = 0xD9B391;
    TNotifyEvent OnClickCheck;

private:
    std::vector<std::string> FItems;
    std::vector<bool> FChecked;
    std::vector<bool> FUnavailable;
    int FItemIndex = -1;
};

enum class TComboStyle { DropDown, DropDownList };

class TFlatComboBox : public TControl {
public:
    TFlatComboBox(TControl* Parent, std::string Name, TRect BoundsRect, TComboStyle Style);
    TComboStyle Style() const { return FStyle; }
    std::vector<std::string> Items;
    const std::string& Text() const { return FText; }
    // Sets the text from the program: no event. In a drop-down list only an
    // item's text (or the empty text) can be set.
    void SetText(const std::string& Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value); // from the program: no event
    // The user types: OnChange runs when the text changes.
    void UserSetText(const std::string& Value);
    // The user picks an item: OnChange runs when the text changes.
    void UserSelect(int Index);
    TColor BorderColor = FlatBorderColor;
    TColor ArrowBackground = FlatBorderColor;
    TNotifyEvent OnChange;

private:
    TComboStyle FStyle;
    std::string FText;
    int FItemIndex = -1;
};

class TFlatEdit : public TControl {
public:
    using TControl::TControl;
    const std::string& Text() const { return Caption(); }
    void SetText(const std::string& Value) { SetCaption(Value); }
    bool ReadOnly = false;
    TColor BorderColor = FlatBorderColor;
};

// Push button (flat), with or without a picture.
class TFlatSpeedButton : public TControl {
public:
    TFlatSpeedButton(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption);
    // The user's click: runs OnClick when the button is enabled.
    void Click();
    int Glyph = -1; // picture index into the program's button pictures, -1 for none
    TColor FaceColor = FlatButtonFace;
    TColor BorderColor = FlatButtonBorder;
    TNotifyEvent OnClick;
};
