/*
 * Paints the controls that do not react to the mouse: frames, labels, shapes, panels and pictures.
 * Both label painters first decide whether to fill the background, asking IsFrameHeading, and then
 * leave font, alignment and placement to DrawLabelText. A shadowed label goes through
 * DrawLabelText twice, with another colour and offset the first time.
 */
#include "ui/painters/static_painters.h"

#include "resources/pictures.h"
#include "ui/painters/paint_helpers.h"

#include <algorithm>

void PaintBevel(const TBevel& Bevel, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    // Etched: a shadow line with a highlight line just below and right of it.
    if (Bevel.LeftLineOnly) {
        SolidPen(Canvas, clBtnShadow);
        Line(Canvas, Where.Left, Where.Top, Where.Left, Where.Bottom - 1);
        SolidPen(Canvas, clBtnHighlight);
        Line(Canvas, Where.Left + 1, Where.Top, Where.Left + 1, Where.Bottom - 1);
        return;
    }
    // The highlight frame is shifted by one pixel and drawn first, so the shadow line wins where
    // the two cross. Both are one pixel smaller than Where and together fill it exactly.
    FrameRect(Canvas, {Where.Left + 1, Where.Top + 1, Where.Right, Where.Bottom}, clBtnHighlight);
    FrameRect(Canvas, {Where.Left, Where.Top, Where.Right - 1, Where.Bottom - 1}, clBtnShadow);
}

bool IsFrameHeading(const TLabel& Label) {
    // The heading test compares siblings, so a label without a parent cannot be one.
    if (!Label.Parent() || Label.WordWrap || Label.Caption().find('\n') != std::string::npos) return false;
    const TRect& Own = Label.BoundsRect();
    // Only frames made before the label lie under it.
    for (const TControl* Sibling : Label.Parent()->Children()) {
        if (Sibling == &Label) break;
        const auto* Frame = dynamic_cast<const TBevel*>(Sibling);
        // A bevel reduced to its left line has no top edge to interrupt, and a hidden one draws
        // none.
        if (!Frame || Frame->LeftLineOnly || !Frame->Visible()) continue;
        const TRect& Box = Frame->BoundsRect();
        // The label must start within the frame's width and cover the row of its top edge. For a
        // frame at top 20, a label from 14 to 26 is a heading and one from 22 to 34 is not.
        if (Own.Left >= Box.Left && Own.Left < Box.Right && Own.Top <= Box.Top && Own.Bottom > Box.Top)
            return true;
    }
    return false;
}

void DrawLabelText(const TLabel& Label, TCanvas& Canvas, const TRect& Where, TColor Color, int Dx, int Dy) {
    const std::string& Text = Label.Caption();
    if (Text.empty()) return;
    // Set before anything is measured: the WrapText and TextExtent calls below depend on this
    // font.
    Canvas.Font = EffectiveFont(Label);
    Canvas.Font.Color = Color;
    Canvas.TransparentText = true;

    // Texts of labels are shown as they are: "&" is no access key here.
    uint32_t Flags = dtNoPrefix;
    if (Label.Alignment == TTextAlignment::Center)
        Flags |= dtCenter;
    else if (Label.Alignment == TTextAlignment::Right)
        Flags |= dtRight;
    if (Label.WordWrap) Flags |= dtWordBreak;
    // A label that sizes itself to its text never cuts it off.
    if (Label.AutoSize && !Label.WordWrap) Flags |= dtNoClip;

    TRect Box = OffsetRect(Where, Dx, Dy);
    const bool OneLine = !Label.WordWrap && Text.find('\n') == std::string::npos;
    if (Label.CenterVertically) {
        // dtVCenter works only together with dtSingleLine, so text of more than one line has to be
        // centred by hand.
        if (OneLine) {
            Flags |= dtSingleLine | dtVCenter;
        } else {
            // Several lines: centre the block of lines.
            const int Lines = Label.WordWrap
                                  ? static_cast<int>(WrapText(Canvas, Text, std::max(1, Box.Width())).size())
                                  : 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
            // Three lines of 12 in a box of 60 move the top down by (60 - 36) / 2 = 12. A block
            // taller than the box starts at its top instead, so the first lines stay visible.
            const int Height = Lines * Canvas.TextExtent("0").Y;
            Box.Top += std::max(0, (Box.Height() - Height) / 2);
        }
    }
    Canvas.DrawTextInRect(Box, Text, Flags);
}

void PaintLabel(const TLabel& Label, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    // A heading is filled even when the label is transparent; otherwise the frame's line would run
    // through its text.
    if (!Label.Transparent || IsFrameHeading(Label)) FillSolid(Canvas, Where, Label.Color);
    DrawLabelText(Label, Canvas, Where, Label.Enabled() ? EffectiveFont(Label).Color : clGrayText, 0, 0);
}

void PaintRxLabel(const TRxLabel& Label, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    if (!Label.Transparent || IsFrameHeading(Label)) FillSolid(Canvas, Where, Label.Color);
    // The shadow comes first so that the text lies on top of it. It moves right and down by the
    // same amount, and a size of 0 or less means none.
    if (Label.ShadowSize > 0)
        DrawLabelText(Label, Canvas, Where, Label.ShadowColor, Label.ShadowSize, Label.ShadowSize);
    DrawLabelText(Label, Canvas, Where, Label.Enabled() ? EffectiveFont(Label).Color : clGrayText, 0, 0);
}

int ShapeCornerSize(const TRect& Rect) {
    return std::min(Rect.Width(), Rect.Height()) / 4;
}

void PaintShape(const TShape& Shape, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    // The shape brings its own pen and brush, so outline and fill are both done by the one call
    // below.
    Canvas.Pen = Shape.Pen;
    Canvas.Brush = Shape.Brush;
    if (Shape.Shape == TShapeType::RoundRect) {
        const int Corner = ShapeCornerSize(Where);
        Canvas.RoundRect(Where, Corner, Corner);
    } else {
        Canvas.Rectangle(Where);
    }
}

void PaintPanel(const TPanel& Panel, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    FillSolid(Canvas, Where, Panel.Color);
    if (Panel.Bevelled) Edge3D(Canvas, Where, clBtnHighlight, clBtnShadow);
}

void PaintImage(const TImage& Image, TCanvas& Canvas, const TRect& Where, const TPaintState&) {
    // The index is checked before the lookup; a picture number out of range draws nothing at all.
    if (Image.Picture < 0 || Image.Picture >= PictureCount) return;
    Canvas.DrawBitmap(Where.Left, Where.Top, ProgramPicture(Image.Picture));
}
