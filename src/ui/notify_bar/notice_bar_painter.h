#pragma once
// The notification bar's look: the key colour everywhere, then the dotted
// frame, the badge, the shadowed notice text and the short dotted separator,
// each from its control's place and colours.
#include "ui/controls/canvas.h"
#include "ui/notify_bar/showMsgUnit.h"

void PaintNoticeBar(const TFormMes& Bar, TCanvas& Canvas);
