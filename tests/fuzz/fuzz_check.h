#pragma once
// What the fuzz targets share: a check that stops the run with the broken
// property, so that libFuzzer keeps the input, and a reader for the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(Condition, What)                                                            \
    do {                                                                                       \
        if (!(Condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: %s: %s\n", __FILE__, __LINE__, #Condition,            \
                         std::string(What).c_str());                                           \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// Takes values from the front of the input; past its end every value is 0.
class TFuzzInput {
public:
    TFuzzInput(const uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool Empty() const { return FAt >= FSize; }
    uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }
    uint32_t Word32() {
        uint32_t Value = 0;
        for (int I = 0; I < 4; ++I)
            Value = (Value << 8) | Byte();
        return Value;
    }
    // Up to Count bytes.
    std::string Bytes(std::size_t Count) {
        const std::size_t Take = Count < FSize - FAt ? Count : FSize - FAt;
        std::string Result(reinterpret_cast<const char*>(FData + FAt), Take);
        FAt += Take;
        return Result;
    }
    std::string Rest() { return Bytes(FSize - FAt); }

private:
    const uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};
