#pragma once
// Base of the control models. A model holds a control's state; setting a
// value from the program behaves as the user's change of it: the value is
// clamped, and the change event runs synchronously inside the set, only when
// the stored value changes. Each model tells its view (a native window or the
// painter of a custom control in a shell) through OnViewChanged when it has
// to be drawn or updated again.
#include "base/color.h"
#include "base/object.h"

#include <functional>
#include <string>
#include <vector>

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect& Other) const {
        return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }
};

inline TRect Bounds(int Left, int Top, int Width, int Height) {
    return {Left, Top, Left + Width, Top + Height};
}

constexpr int gb2312Charset = 134;
constexpr int defaultCharset = 1;
constexpr int arabicCharset = 178;

struct TFont {
    std::string Name = "宋体";
    int Height = -12; // negative: character height in pixels
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Charset = gb2312Charset;
};

enum class TAlign { None, Top, Bottom, Left, Right, Client };

class TControl : public TObject {
public:
    TControl(TControl* Parent, std::string Name, TRect BoundsRect);
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return FName; }
    TControl* Parent() const { return FParent; }
    const std::vector<TControl*>& Children() const { return FChildren; }

    // Place relative to the parent's client area.
    const TRect& BoundsRect() const { return FBounds; }
    void SetBoundsRect(const TRect& Value);
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

    TAlign Align = TAlign::None;
    TColor Color = clBtnFace;
    bool ParentFont = true;
    TFont Font;
    std::string Hint;
    bool ShowHint = false;

    // The view's hook: called after every change that needs a redraw.
    std::function<void()> OnViewChanged;
    void Changed();

private:
    TControl* FParent;
    std::string FName;
    TRect FBounds;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FCaption;
    std::vector<TControl*> FChildren;
};
