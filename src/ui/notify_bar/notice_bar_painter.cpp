#include "ui/notify_bar/notice_bar_painter.h"

#include "resources/pictures.h"
#include "ui/painters/paint_helpers.h"
#include "ui/painters/static_painters.h"

namespace {

// The frame and the separator are dotted, never filled, in the frame colour.
void PaintDottedShape(const TShape& Shape, TCanvas& Canvas) {
    if (!Shape.Visible()) return;
    Canvas.Pen = {Shape.Pen.Color, 1, TPenStyle::Dot};
    ClearBrush(Canvas);
    const TRect& Box = Shape.BoundsRect();
    const int Corner = ShapeCornerSize(Box);
    Canvas.RoundRect(Box, Corner, Corner);
}

// One line, centred both ways; a text wider than the bar is cut off at both
// ends. Shown as it is: "&" is no access key in a notice.
void PaintNoticeText(const TRxLabel& Label, TCanvas& Canvas) {
    if (!Label.Visible() || Label.Caption().empty()) return;
    constexpr uint32_t Flags = dtCenter | dtVCenter | dtSingleLine | dtNoPrefix;
    Canvas.Font = EffectiveFont(Label);
    Canvas.TransparentText = true;
    // The bar's background is its key colour: no glyph pixel may blend with it.
    Canvas.SmoothText = false;
    const TRect& Box = Label.BoundsRect();
    if (Label.ShadowSize > 0) {
        Canvas.Font.Color = Label.ShadowColor;
        Canvas.DrawTextInRect(OffsetRect(Box, Label.ShadowSize, Label.ShadowSize), Label.Caption(), Flags);
    }
    Canvas.Font.Color = EffectiveFont(Label).Color;
    Canvas.DrawTextInRect(Box, Label.Caption(), Flags);
    Canvas.SmoothText = true;
}

} // namespace

void PaintNoticeBar(const TFormMes& Bar, TCanvas& Canvas) {
    FillSolid(Canvas, Bounds(0, 0, Bar.Width(), Bar.Height()), NoticeBarKeyColor);
    PaintDottedShape(Bar.Shape1, Canvas);
    if (Bar.Image1.Visible()) {
        const int Picture = Bar.Image1.Picture >= 0 && Bar.Image1.Picture < PictureCount
                                ? Bar.Image1.Picture
                                : PictureProgramIcon16;
        Canvas.DrawBitmap(Bar.Image1.Left(), Bar.Image1.Top(), ProgramPicture(Picture));
    }
    PaintNoticeText(Bar.RxLabelInfo, Canvas);
    PaintDottedShape(Bar.Shape2, Canvas);
}
