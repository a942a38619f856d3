// The colour notation: any text either reads as a colour or is refused with
// the conversion error; what is read writes back to a text that reads the
// same; and every 32-bit value survives writing and reading.
#include "base/color.h"
#include "base/errors.h"
#include "fuzz_check.h"

#include <cctype>
#include <climits>

namespace {

// An independent reading of a plain decimal number ("-12", "+7"), when the
// text is one and fits.
bool PlainDecimal(const std::string& Text, long long& Value) {
    std::size_t At = 0;
    const bool Negative = !Text.empty() && Text[0] == '-';
    if (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) At = 1;
    if (At == Text.size() || Text.size() - At > 12) return false;
    Value = 0;
    for (; At < Text.size(); ++At) {
        if (!std::isdigit(static_cast<unsigned char>(Text[At]))) return false;
        Value = Value * 10 + (Text[At] - '0');
    }
    if (Negative) Value = -Value;
    return Value >= INT32_MIN && Value <= INT32_MAX;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    TFuzzInput Input(Data, Size);
    if (Size >= 4) {
        const auto Value = static_cast<TColor>(Input.Word32());
        const std::string Text = ColorToString(Value);
        FUZZ_CHECK(StringToColor(Text) == Value, Text);
    }
    Input = TFuzzInput(Data, Size);
    const std::string Text = Input.Rest();
    TColor Color = 0;
    try {
        Color = StringToColor(Text);
    } catch (const EConvertError& Error) {
        // The message quotes the text as far as a NUL, which no setting holds.
        FUZZ_CHECK(std::string(Error.what()) == "'" + Text.substr(0, Text.find('\0')) + "' is not a valid integer value",
                   Error.what());
        long long Expected = 0;
        FUZZ_CHECK(!PlainDecimal(Text, Expected), "a plain number refused: " + Text);
        return 0;
    }
    long long Expected = 0;
    if (PlainDecimal(Text, Expected)) FUZZ_CHECK(Color == Expected, Text);
    const std::string Again = ColorToString(Color);
    FUZZ_CHECK(StringToColor(Again) == Color, Text + " -> " + Again);
    return 0;
}
