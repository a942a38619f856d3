#pragma once
// Controls without input of their own: labels, frames, shapes, panels,
// pictures and the splitter.
#include "ui/controls/control.h"

enum class TTextAlignment { Left, Center, Right };
enum class TPenStyle { Solid, Dash, Dot, Clear };
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

class TLabel : public TControl {
public:
    TLabel(TControl* Parent, std::string Name, TRect BoundsRect, std::string Caption);
    TTextAlignment Alignment = TTextAlignment::Left;
    bool CenterVertically = false;
    bool WordWrap = false;
    bool Transparent = true;
    bool AutoSize = true;
    bool LinkCursor = false; // hand cursor
    TNotifyEvent OnClick;
};

// Label whose text has a one-pixel shadow to the right and below.
class TRxLabel : public TLabel {
public:
    using TLabel::TLabel;
    TColor ShadowColor = clBlack;
    int ShadowSize = 1;
};

// Etched frame.
class TBevel : public TControl {
public:
    using TControl::TControl;
    bool LeftLineOnly = false; // a frame line along the left edge only
};

enum class TShapeType { Rectangle, RoundRect };

class TShape : public TControl {
public:
    using TControl::TControl;
    TShapeType Shape = TShapeType::RoundRect;
    TPen Pen;
    TBrush Brush;
    void SetPenColor(TColor Value);
};

class TPanel : public TControl {
public:
    using TControl::TControl;
    bool Bevelled = false;
};

class TImage : public TControl {
public:
    using TControl::TControl;
    int Picture = -1; // picture index into the program's pictures
};

class TSplitter : public TControl {
public:
    using TControl::TControl;
};
