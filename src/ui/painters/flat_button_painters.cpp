/*
 * Draws flat check boxes, radio buttons and push buttons from the model's colours and the current
 * mouse and focus state. Check boxes and radio buttons share the mark's position, its face colour
 * and the caption with its focus frame, and differ only in the mark. The push button lays out
 * picture and caption as one centred group. Disabled controls swap border, text and picture for
 * grey versions.
 */
#include "ui/painters/flat_button_painters.h"

#include "resources/pictures.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>

namespace {

constexpr int CaptionGap = 4;

TColor MarkFace(bool Enabled, const TPaintState& State) {
    // The order of the tests is the precedence: disabled hides any mouse state, and pressed wins
    // over hot.
    if (!Enabled) return clBtnFace;
    if (State.Pressed) return FlatSelectedColor;
    if (State.Hot) return FlatButtonFace;
    return clWindow;
}

// The caption right of the box or circle, with a dotted focus frame.
void PaintMarkCaption(const TControl& Control, TCanvas& Canvas, const TRect& Where,
                      const TPaintState& State) {
    Canvas.Font = EffectiveFont(Control);
    if (!Control.Enabled()) Canvas.Font.Color = clGrayText;
    Canvas.TransparentText = true;
    const TRect Text{Where.Left + FlatMarkSize + CaptionGap, Where.Top, Where.Right, Where.Bottom};
    Canvas.DrawTextInRect(Text, Control.Caption(), dtLeft | dtVCenter | dtSingleLine);
    if (State.Focused && !Control.Caption().empty()) {
        // Measured without the access key markers, which are not drawn as characters; counting
        // them would make the focus frame too wide.
        const TPoint Size = Canvas.TextExtent(StripAccelerators(Control.Caption()));
        const int Top = Where.Top + (Where.Height() - Size.Y) / 2;
        Canvas.Pen = {clBlack, 1, TPenStyle::Dot};
        ClearBrush(Canvas);
        // The frame leaves 2 pixels at the sides and 1 above and below the text, but its right
        // edge stops at the control's edge when the caption is too long.
        Canvas.Rectangle(
            {Text.Left - 2, Top - 1, std::min(Where.Right, Text.Left + Size.X + 2), Top + Size.Y + 1});
    }
}

} // namespace

TRect FlatMarkRect(const TControl& Control) {
    return Bounds(0, (Control.Height() - FlatMarkSize) / 2, FlatMarkSize, FlatMarkSize);
}

void PaintFlatCheckMark(TCanvas& Canvas, const TRect& Box, bool Checked, bool Enabled, TColor Border,
                        const TPaintState& State) {
    SolidPen(Canvas, Enabled ? Border : clBtnShadow);
    SolidBrush(Canvas, MarkFace(Enabled, State));
    Canvas.Rectangle(Box);
    if (!Checked) return;
    // A tick two pixels thick.
    SolidPen(Canvas, Enabled ? clWindowText : clGrayText);
    // The same stroke is drawn twice, the second time one pixel lower. Its offsets are fixed and
    // do not scale with Box: from 3, 5 down to 5, 7 and up to 10, 2. A box of another size would
    // need other offsets.
    for (int Dy = 0; Dy < 2; ++Dy) {
        Canvas.MoveTo(Box.Left + 3, Box.Top + 5 + Dy);
        Canvas.LineTo(Box.Left + 5, Box.Top + 7 + Dy);
        Canvas.LineTo(Box.Left + 10, Box.Top + 2 + Dy);
    }
}

void PaintFlatCheckBox(const TFlatCheckBox& Box, TCanvas& Canvas, const TRect& Where,
                       const TPaintState& State) {
    PaintFlatCheckMark(Canvas, OffsetRect(FlatMarkRect(Box), Where.Left, Where.Top), Box.Checked(),
                       Box.Enabled(), Box.BorderColor, State);
    PaintMarkCaption(Box, Canvas, Where, State);
}

void PaintFlatRadioButton(const TFlatRadioButton& Button, TCanvas& Canvas, const TRect& Where,
                          const TPaintState& State) {
    const bool Enabled = Button.Enabled();
    const TRect Circle = OffsetRect(FlatMarkRect(Button), Where.Left, Where.Top);
    SolidPen(Canvas, Enabled ? Button.BorderColor : clBtnShadow);
    SolidBrush(Canvas, MarkFace(Enabled, State));
    Canvas.Ellipse(Circle);
    if (Button.Checked()) {
        const TColor Dot = Enabled ? clWindowText : clGrayText;
        SolidPen(Canvas, Dot);
        SolidBrush(Canvas, Dot);
        // Shrinking the circle by 4 pixels on each side keeps the dot concentric with it.
        Canvas.Ellipse(InflateRect(Circle, -4, -4));
    }
    PaintMarkCaption(Button, Canvas, Where, State);
}

void PaintFlatSpeedButton(const TFlatSpeedButton& Button, TCanvas& Canvas, const TRect& Where,
                          const TPaintState& State) {
    const bool Enabled = Button.Enabled();
    // Pressed alone is not enough: when the mouse is held but has left the button, the face falls
    // back to the hot colour and the content moves back.
    const bool Down = Enabled && State.Pressed && State.Hot;
    TColor Face = Button.FaceColor;
    if (Down)
        Face = FlatSelectedColor;
    else if (Enabled && (State.Hot || State.Pressed))
        Face = FlatHotFace;
    SolidPen(Canvas, Enabled ? Button.BorderColor : clBtnShadow);
    SolidBrush(Canvas, Face);
    Canvas.Rectangle(Where);

    // The picture left of the caption, the pair centred; pressed, both move
    // one pixel right and down.
    const TRect Inner = OffsetRect(Where, Down ? 1 : 0, Down ? 1 : 0);
    // An index outside the picture table means no picture, so the range is tested before the table
    // is read.
    const bool HasGlyph = Button.Glyph >= 0 && Button.Glyph < PictureCount;
    const TBitmap* Glyph = HasGlyph ? &ProgramPicture(Button.Glyph) : nullptr;
    Canvas.Font = EffectiveFont(Button);
    if (!Enabled) Canvas.Font.Color = clGrayText;
    Canvas.TransparentText = true;
    const std::string& Caption = Button.Caption();
    // The font has to be set before this point, as the measured width decides where both picture
    // and caption go.
    const int TextWidth = Caption.empty() ? 0 : Canvas.TextExtent(StripAccelerators(Caption)).X;
    const int GlyphWidth = Glyph ? Glyph->Width : 0;
    const int Gap = Glyph && !Caption.empty() ? CaptionGap : 0;
    // With an inner width of 100, a 16-pixel picture, a gap of 4 and 40 pixels of text, the group
    // is 60 wide: the picture starts at 20 and the text at 40. The gap counts only when both parts
    // are present.
    const int Left = Inner.Left + (Inner.Width() - (GlyphWidth + Gap + TextWidth)) / 2;
    if (Glyph) {
        const int Top = Inner.Top + (Inner.Height() - Glyph->Height) / 2;
        if (Enabled)
            Canvas.DrawBitmap(Left, Top, *Glyph);
        else
            Canvas.DrawBitmap(Left, Top, GrayedBitmap(*Glyph));
    }
    if (!Caption.empty()) {
        // Beside a picture the text gets a rectangle of exactly its measured width, so centring
        // leaves it in place; alone, it is centred on the whole face. Clipping is off, so a
        // caption wider than its rectangle is not cut at that edge.
        const TRect Text = Glyph ? TRect{Left + GlyphWidth + Gap, Inner.Top,
                                         Left + GlyphWidth + Gap + TextWidth, Inner.Bottom}
                                 : Inner;
        Canvas.DrawTextInRect(Text, Caption, dtCenter | dtVCenter | dtSingleLine | dtNoClip);
    }
}
