#pragma once
// The main window on the recording fake, with the notification bar attached
// and every notice it shows written into the platform's log as
// "Notice(text)", so that tests see notices in order with sounds and actions.
#include "support/fake_platform.h"
#include "ui/main_window/uwavvolume.h"
#include "ui/notify_bar/showMsgUnit.h"

#include <string>
#include <vector>

struct TTimeForm {
    TFakePlatform P;
    TForm1 F{P};
    TFormMes Bar{P, F};

    TTimeForm() {
        F.FormMes = &Bar;
        F.FIsNT = true;
        F.FHasWaveOut = true;
        // The bar's colours as the settings give them by default.
        F.FMsgColor = "clLime";
        F.FMsgBoxColor = "clLime";
        // A notice is logged when the text on the bar changes (the bar redraws
        // its text for other reasons too).
        Bar.RxLabelInfo.OnViewChanged = [this] {
            const std::string& Text = Bar.RxLabelInfo.Caption();
            if (!Text.empty() && Text != FLastNotice) P.Log.push_back("Notice(" + Text + ")");
            FLastNotice = Text;
        };
        P.ClearLog();
    }

    // The log without the bar's own window calls, which are the bar's
    // business.
    std::vector<std::string> Log() const {
        std::vector<std::string> Result;
        for (const std::string& Line : P.Log)
            if (Line.compare(0, 9, "NoticeBar") != 0) Result.push_back(Line);
        return Result;
    }

    // The lines of the log that start with one of the prefixes, in order.
    std::vector<std::string> Lines(const std::vector<std::string>& Prefixes) const {
        std::vector<std::string> Result;
        for (const std::string& Line : P.Log)
            for (const std::string& Prefix : Prefixes)
                if (Line.compare(0, Prefix.size(), Prefix) == 0) {
                    Result.push_back(Line);
                    break;
                }
        return Result;
    }

private:
    std::string FLastNotice;
};
