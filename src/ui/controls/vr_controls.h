#pragma once
// Models of the instrument-style controls: slider, three-position switch,
// level meter, seven-segment number display, arrow indicator and the black
// bevelled panel that holds some of them.
#include "ui/controls/control.h"

#include <set>

// Vertical slider.
class TVrTrackBar : public TControl {
public:
    using TControl::TControl;
    int Position() const { return FPosition; }
    // Clamps to MinValue .. MaxValue; runs OnChange when the value changes.
    void SetPosition(int Value);
    int MinValue() const { return FMinValue; }
    int MaxValue() const { return FMaxValue; }
    void SetRange(int MinValue, int MaxValue);

    int Frequency = 10;  // a tick every 10 units
    int GutterWidth = 3; // narrow gutter
    TNotifyEvent OnChange;

private:
    int FPosition = 0;
    int FMinValue = 0;
    int FMaxValue = 100;
};

// Switch with a number of stops; Offset 0 is the left end.
class TVrSwitch : public TControl {
public:
    using TControl::TControl;
    int Offset() const { return FOffset; }
    // Clamps to 0 .. Positions - 1; runs OnChange when the value changes.
    void SetOffset(int Value);
    int Positions() const { return FPositions; }
    void SetPositions(int Value);
    TNotifyEvent OnChange;

private:
    int FOffset = 0;
    int FPositions = 3;
};

// Vertical level meter of segments, filling from the bottom.
class TVrLevelBar : public TControl {
public:
    using TControl::TControl;
    int Position() const { return FPosition; }
    void SetPosition(int Value); // clamps to MinValue .. MaxValue
    int MinValue = 0;
    int MaxValue = 100;
    // The lowest 60 % of the segments, the next 25 % and the top 15 %.
    int Percent1 = 60;
    int Percent2 = 25;
    TColor Palette1Lit = clLime, Palette1Dark = clGreen;
    TColor Palette2Lit = clYellow, Palette2Dark = clOlive;
    TColor Palette3Lit = clRed, Palette3Dark = clMaroon;
    int SegmentHeight = 2;
    int Spacing = 1;

private:
    int FPosition = 0;
};

// Seven-segment number display.
class TVrNum : public TControl {
public:
    using TControl::TControl;
    int Value() const { return FValue; }
    void SetValue(int Value); // clamps to Min .. Max
    int Digits = 4;
    int Min = 0;
    int Max = 9999;
    bool LeadingZero = false;
    int DigitWidth = 0;  // 0: fit to the control
    int DigitHeight = 0; // 0: fit to the control
    int Spacing = 3;
    TColor LitColor = clLime;
    TColor DarkColor = clGreen;

private:
    int FValue = 0;
};

enum class TVrJoypadDirection { jdUp, jdDown, jdLeft, jdRight };
using TVrJoypadDirections = std::set<TVrJoypadDirection>;

// Indicator of arrows that are lit or dark.
class TVrJoypad : public TControl {
public:
    using TControl::TControl;
    const TVrJoypadDirections& Directions() const { return FDirections; }
    void SetDirections(const TVrJoypadDirections& Value);
    TVrJoypadDirections Arrows{TVrJoypadDirection::jdUp, TVrJoypadDirection::jdDown}; // arrows shown
    TColor LitColor = clLime;
    TColor DarkColor = clGreen;

private:
    TVrJoypadDirections FDirections;
};

// Black panel with a sunken bevel.
class TVrBlotter : public TControl {
public:
    TVrBlotter(TControl* Parent, std::string Name, TRect BoundsRect);
};
