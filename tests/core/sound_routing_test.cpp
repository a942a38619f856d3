// The routing the program chose stays put: after one side was silenced, an
// output found otherwise is put back, whoever changed it.
#include "sound/routing_keeper.h"
#include "sound/volume_word.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

TEST(RoutingKeeper, AReadPutsTheSilencedSideBackAtTheLouderLevel) {
    const struct {
        const char* What;
        uint32_t Written, Found; // the word the program wrote, the one the output holds later
        bool Sides;
        uint32_t Read;    // what the program reads
        bool Repaired;    // whether the keeper wrote
    } Cases[] = {
        {"left only, raised elsewhere", PackVolume(26200, 0), PackVolume(45875, 45875), true, PackVolume(45875, 0), true},
        {"right only, lowered unevenly", PackVolume(0, 26200), PackVolume(9000, 13107), true, PackVolume(0, 13107), true},
        {"left only, still silent on the right", PackVolume(26200, 0), PackVolume(13107, 0), true, PackVolume(13107, 0), false},
        {"both sides: the user's balance is left", PackVolume(26200, 26200), PackVolume(13107, 39321), true, PackVolume(13107, 39321), false},
        {"a mono output has no side to silence", PackVolume(0, 26200), PackVolume(39321, 39321), false, PackVolume(39321, 39321), false},
    };
    for (const auto& Case : Cases) {
        TFakePlatform P;
        TRoutingKeeper Sound(P);
        ASSERT_TRUE(Sound.WriteLevels(LevelsOfWord(Case.Written)));
        P.WaveVolume = Case.Found;
        P.Sides = Case.Sides;
        P.ClearLog();
        TSideLevels Levels;
        ASSERT_TRUE(Sound.ReadLevels(Levels)) << Case.What;
        EXPECT_EQ(WordOfLevels(Levels), Case.Read) << Case.What;
        EXPECT_EQ(P.WaveVolume, Case.Read) << Case.What;
        EXPECT_EQ(P.Calls("WriteLevels").size(), Case.Repaired ? 1u : 0u) << Case.What;
        EXPECT_EQ(Sound.Repairs(), Case.Repaired ? 1u : 0u) << Case.What;
    }
}

TEST(RoutingKeeper, FailuresKeepWhatWasKnown) {
    TFakePlatform P;
    TRoutingKeeper Sound(P);
    ASSERT_TRUE(Sound.WriteLevels(LevelsOfWord(PackVolume(26200, 0))));
    // A refused write changes nothing kept: the left-only routing holds.
    P.WriteOk = false;
    EXPECT_FALSE(Sound.WriteLevels(LevelsOfWord(PackVolume(26200, 26200))));
    EXPECT_EQ(Sound.SilentSide(), TSilentSide::Right);
    P.WriteOk = true;
    // An output that cannot be read is not written to.
    P.ReadOk = false;
    P.ClearLog();
    TSideLevels Levels{7, 7};
    EXPECT_FALSE(Sound.ReadLevels(Levels));
    EXPECT_EQ(Levels, (TSideLevels{7, 7}));
    EXPECT_TRUE(P.Calls("WriteLevels").empty());
}

TEST(RoutingKeeper, AMasterWriteKeepsTheRouting) {
    TFakePlatform P;
    TRoutingKeeper Sound(P);
    ASSERT_TRUE(Sound.WriteLevels(LevelsOfWord(PackVolume(19650, 0))));
    // An output that spreads a master level over every channel (from
    // silence, where there is no balance to keep).
    P.WaveVolume = PackVolume(58950, 58950);
    P.ClearLog();
    EXPECT_EQ(Sound.WriteMasterLevel(58950), 0u);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"WriteMasterLevel(58950)", "ReadLevels", "HasSides",
                                               "WriteLevels(58950,0)"}));
    // A refused master write is reported as the output gives it, and nothing
    // more is done.
    P.MasterResult = 1024;
    P.ClearLog();
    EXPECT_EQ(Sound.WriteMasterLevel(100), 1024u);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"WriteMasterLevel(100)"}));
}
