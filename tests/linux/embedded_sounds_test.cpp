/*
 * Compares what EmbeddedSound returns with the .wav files in TEMBREL_SOUNDS_DIR, byte for byte,
 * and checks that each decodes to some samples.
 */
#include "platform/linux/embedded_sounds.h"

#include "sound/wave_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(EmbeddedSounds, EveryResourceFileIsCarriedUnderItsLowerCaseName) {
    int Count = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(TEMBREL_SOUNDS_DIR)) {
        if (Entry.path().extension() != ".wav") continue;
        std::string Name = Entry.path().stem().string();
        // The parameter is unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return char(std::tolower(C)); });
        std::ifstream File(Entry.path(), std::ios::binary);
        std::stringstream Content;
        Content << File.rdbuf();
        const std::string Carried = EmbeddedSound(Name);
        EXPECT_EQ(Carried, Content.str()) << Name;
        EXPECT_FALSE(DecodeWave(Carried).Samples.empty()) << Name;
        ++Count;
    }
    EXPECT_EQ(Count, 27); // 26 voice clips and the chime
    // An upper-case name gets an empty string, just as an unknown one does.
    EXPECT_EQ(EmbeddedSound("RIPE"), "");
    EXPECT_EQ(EmbeddedSound("nothing"), "");
}
