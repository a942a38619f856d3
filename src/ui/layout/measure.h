#pragma once
// Rectangles and text measured without a canvas: what the painters and the
// input router both need to agree on where things are.
#include "ui/controls/control.h"

#include <string>
#include <vector>

TRect OffsetRect(const TRect& Rect, int Dx, int Dy);

TRect InflateRect(const TRect& Rect, int Dx, int Dy);

bool PointInRect(const TRect& Rect, int X, int Y);

// A Width x Height rectangle centred in Outer (rounded towards the top left).
TRect CenteredRect(const TRect& Outer, int Width, int Height);

// The font a control draws with: its own, or that of the nearest ancestor
// that has one when it takes its parent's font.
const TFont& EffectiveFont(const TControl& Control);

// The code points of a UTF-8 text, each as its byte sequence.
std::vector<std::string> SplitCodePoints(const std::string& Text);

// The text as shown when "&" marks access keys: "&&" is one "&", a lone "&"
// is dropped.
std::string StripAccelerators(const std::string& Text);

// The access key a lone "&" marks in a caption, as an upper-case ASCII
// character; 0 when there is none.
char AccessKey(const std::string& Caption);

// Width of a text in a font whose Latin letters are half as wide as its
// character height and whose Chinese characters are square, as the program's
// "宋体" is. Used where a width is needed without a canvas (hit tests).
int EstimateTextWidth(const TFont& Font, const std::string& Text);
