// Correction of the system clock from an Internet time server.
#include "ui/main_window/uwavvolume.h"

#include "base/errors.h"
#include "base/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string FormatGeneral(double Value, int Precision, const std::string& DecimalSeparator) {
    if (!std::isfinite(Value)) return std::isnan(Value) ? "NAN" : (Value < 0 ? "-INF" : "INF");
    if (Precision < 1) Precision = 1;
    if (Precision > 17) Precision = 17;
    // Rounding to the significant digits first decides the notation, so that
    // 999.6 becomes 1E3 and not 1000.
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.*e", Precision - 1, Value);
    const std::string Scientific = Buffer;
    const std::size_t E = Scientific.find('e');
    const bool Negative = Scientific[0] == '-';
    std::string Digits; // the significant digits, without the point
    for (std::size_t I = Negative ? 1 : 0; I < E; ++I)
        if (Scientific[I] != '.') Digits += Scientific[I];
    const int Exponent = std::atoi(Scientific.c_str() + E + 1);
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();
    if (Digits == "0") return "0";

    std::string Result = Negative ? "-" : "";
    if (Exponent >= -4 && Exponent < Precision) {
        if (Exponent < 0) {
            Result +=
                "0" + DecimalSeparator + std::string(static_cast<std::size_t>(-Exponent - 1), '0') + Digits;
        } else {
            const auto Whole = static_cast<std::size_t>(Exponent) + 1;
            if (Digits.size() <= Whole) {
                Result += Digits + std::string(Whole - Digits.size(), '0');
            } else {
                Result += Digits.substr(0, Whole) + DecimalSeparator + Digits.substr(Whole);
            }
        }
    } else {
        Result += Digits.substr(0, 1);
        if (Digits.size() > 1) Result += DecimalSeparator + Digits.substr(1);
        Result += "E" + IntToStr(Exponent);
    }
    return Result;
}

void TForm1::FlatSpeedButtonSyneClick(TObject*) {
    const std::string Server = FlatComboBoxServer.Text();
    if (Server.empty()) {
        FWindows.AskMessage("请先选择时间服务器再进行操作!", "Tembrel 信息", TBoxKind::Information,
                             TBoxOwner::Application);
        return;
    }
    // The question leaves the program's windows usable while it is open.
    if (FWindows.AskMessage("您确定使用Internet时间服务器校准本机时间吗?", "Tembrel 询问",
                             TBoxKind::Question, TBoxOwner::None) != TBoxAnswer::Ok)
        return;
    try {
        WinshoeSNTP1.Host = Server;
        const TDateTime ServerTime = WinshoeSNTP1.QueryDateTime();
        const double OffsetSeconds = (Now() - ServerTime) * 86400.0;
        const std::string Question = "相对服务器上的标准时间，本机的时间相差" +
                                     FormatGeneral(OffsetSeconds, 3, FClock.DecimalSeparator()) +
                                     "秒。\r" + "您确定要进行时间校对吗？";
        if (FWindows.AskMessage(Question, "Tembrel 确认操作", TBoxKind::Question, TBoxOwner::Application) !=
            TBoxAnswer::Ok)
            return;
        // A fresh exchange: the time the user spent on the question must not
        // count.
        const TDateTime NewTime = WinshoeSNTP1.QueryDateTime();
        if (FSession.SetSystemLocalTime(DecodeDateTime(NewTime))) {
            FWindows.AskMessage("网络校时成功完成!", "Tembrel 信息", TBoxKind::Information,
                                 TBoxOwner::Application);
            return;
        }
    } catch (const std::exception&) {
        // The failure's own description means nothing to the user; the
        // message below says what to do.
    }
    FWindows.AskMessage("网络校时失败! \r请检查您的网络连接状况，选择合适的时间服务器，稍后再试。",
                         "Tembrel 信息", TBoxKind::Information, TBoxOwner::Application);
}
