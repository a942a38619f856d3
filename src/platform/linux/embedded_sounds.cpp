#include "platform/linux/embedded_sounds.h"

#include <cstddef>
#include <iterator>

// Each file goes into the read-only data as it is, between two symbols. The
// sounds have a section of their own that starts and ends on a 64 KiB
// boundary: the kernel maps the pages around each one the program touches,
// in windows of that size, and data that lay beside the sounds would bring
// them into memory for nothing until the talking clock speaks.
#define TEMBREL_SOUNDS_SECTION ".pushsection .rodata.tembrel_sounds, \"a\"\n"
asm(TEMBREL_SOUNDS_SECTION ".balign 65536\n.popsection\n");
#define TEMBREL_SOUND(Symbol, File)                                                                       \
    asm(TEMBREL_SOUNDS_SECTION                                                                          \
        ".global tembrel_sound_" #Symbol "\n"                                                            \
        "tembrel_sound_" #Symbol ":\n"                                                                   \
        ".incbin \"" TEMBREL_SOUNDS_DIR "/" File "\"\n"                                                  \
        ".global tembrel_sound_" #Symbol "_end\n"                                                        \
        "tembrel_sound_" #Symbol "_end:\n"                                                               \
        ".popsection\n");                                                                                \
    extern "C" const char tembrel_sound_##Symbol[];                                                      \
    extern "C" const char tembrel_sound_##Symbol##_end[];

#define TEMBREL_SOUNDS(X)                                                                                \
    X(timenow, "TIMENOW.wav") X(am0, "AM0.wav") X(am1, "AM1.wav") X(pm, "PM.wav") X(em, "EM.wav")       \
    X(t00, "T00.wav") X(t01, "T01.wav") X(t02, "T02.wav") X(t03, "T03.wav") X(t04, "T04.wav")           \
    X(t05, "T05.wav") X(t06, "T06.wav") X(t07, "T07.wav") X(t08, "T08.wav") X(t09, "T09.wav")           \
    X(t10, "T10.wav") X(t11, "T11.wav") X(t12, "T12.wav") X(t001, "T001.wav") X(t002, "T002.wav")       \
    X(t20, "T20.wav") X(t30, "T30.wav") X(t40, "T40.wav") X(t50, "T50.wav") X(point, "POINT.wav")       \
    X(min, "MIN.wav") X(ripe, "RIPE.wav")

TEMBREL_SOUNDS(TEMBREL_SOUND)
asm(TEMBREL_SOUNDS_SECTION ".balign 65536\n.popsection\n");

namespace {

// End points just past the last byte, so End - Begin is the file's size.
struct TSound {
    const char* Name;
    const char* Begin;
    const char* End;
};

#define TEMBREL_SOUND_ENTRY(Symbol, File) {#Symbol, tembrel_sound_##Symbol, tembrel_sound_##Symbol##_end},
const TSound Sounds[] = {TEMBREL_SOUNDS(TEMBREL_SOUND_ENTRY)};

} // namespace

// The name must match in case too: "am0" is found, "AM0" gives an empty string. The length is
// passed along because WAVE data contains zero bytes, which would cut a plain C string short.
std::string EmbeddedSound(const std::string& Name) {
    for (const TSound& Sound : Sounds)
        if (Name == Sound.Name) return std::string(Sound.Begin, std::size_t(Sound.End - Sound.Begin));
    return std::string();
}
