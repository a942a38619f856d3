/*
 * Turns colour values into settings text and back through one name table. Writing searches just
 * the leading plain colours and falls back to hexadecimal, while reading searches the whole table
 * and then tries an integer. So a system colour is written as digits, and both forms read back to
 * the same value.
 */
#include "base/color.h"

#include "base/errors.h"
#include "base/text.h"

namespace {

struct TColorName {
    TColor Value;
    const char* Name;
};

// The plain colours come first: writing looks only at these twenty.
const TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
// Must match the length of the leading plain block; a plain colour added there without raising
// this pushes the last one out of the written names.
const int PlainColorCount = 20;

} // namespace

std::string ColorToString(TColor Color) {
    for (int I = 0; I < PlainColorCount; ++I)
        if (ColorNames[I].Value == Color) return ColorNames[I].Name;
    // clWindow, for example, gives "$80000005"; the unsigned cast keeps the top bit as a plain hex
    // digit.
    return Format("$%.8X", static_cast<uint32_t>(Color));
}

// Names must match without surrounding blanks, but the integer parser trims, so " 255 " is read as
// clRed. Empty text matches neither and throws.
TColor StringToColor(const std::string& Text) {
    for (const TColorName& Entry : ColorNames)
        if (SameText(Text, Entry.Name)) return Entry.Value;
    // Eight hex digits may set the top bit, so "$80000005" comes back as the negative value
    // clWindow holds.
    if (const auto Value = ParseDelphiInt(Text)) return *Value;
    throw EConvertError(Format("'%s' is not a valid integer value", Text.c_str()));
}
