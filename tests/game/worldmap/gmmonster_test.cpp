// World-map monster generation on the test campaign's three spawn places (nodes 3, 5, 6): after
// the story three appear, never on the lord's node nor two on one node; the main random state
// moves only by the count draws; chapters 2-9 and 56 (and a chapter off the list) bring none;
// with every weight 0 the generation ends early and the random states are still swapped back;
// the encounter mark's two sizes and its end.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/util.h"
#include "game/engine/rng.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmmonster.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

class GmMonsterTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.route = 1;
        const u16 seed[3] = {0x1234, 0x5678, 0x9ABC};
        LoadRNState(seed);
        const u16 monsters[3] = {0x0F0F, 0x3C3C, 0x5A5A};
        SetGmMonsterRnState(&gGmData, monsters);
    }
};

TEST_F(GmMonsterTest, AfterTheStoryThreeOnDistinctPlacesNeverTheLords) {
    ASSERT_EQ(gWMMonsterSpawnsSize, 3);
    for (int seed = 0; seed < 40; seed++) {
        const u16 state[3] = {(u16)(seed * 7 + 1), (u16)(seed * 13 + 5), (u16)(seed * 3 + 9)};
        SetGmMonsterRnState(&gGmData, state);
        gGmData.units[0].location = 0;
        GmMonsterEntry entries[3] = {};
        ASSERT_EQ(GenerateRandomonsterMergeConf(-1, entries), 3) << seed;
        std::set<int> nodes;
        for (const auto& e : entries) nodes.insert(e.node);
        EXPECT_EQ(nodes, (std::set<int>{3, 5, 6})) << seed;
        for (int v : gGmData.monsterVariant) EXPECT_LT(v, 3);

        // The lord on a spawn place: that place gets none, so only two are made.
        gGmData.units[0].location = 5;
        ASSERT_EQ(GenerateRandomonsterMergeConf(-1, entries), 2) << seed;
        EXPECT_TRUE(entries[0].node != 5 && entries[1].node != 5 && entries[0].node != entries[1].node);
    }
}

TEST_F(GmMonsterTest, TheMainRandomStateMovesOnlyByTheCountDraws) {
    u16 before[3], after[3], monsterBefore[3];
    StoreRNState(before);
    GetGmMonsterRnState(&gGmData, monsterBefore);
    GmMonsterEntry entries[3] = {};
    int made = GenerateRandomonsterMergeConf(13, entries);   // index 3: 100, 100, 0
    EXPECT_EQ(made, 2);
    StoreRNState(after);
    LoadRNState(before);
    for (int i = 0; i < 3; i++) NextRN_100();
    u16 model[3];
    StoreRNState(model);
    EXPECT_EQ(std::memcmp(after, model, sizeof model), 0) << "three count draws";
    u16 monsterAfter[3];
    GetGmMonsterRnState(&gGmData, monsterAfter);
    EXPECT_NE(std::memcmp(monsterAfter, monsterBefore, sizeof monsterAfter), 0) << "the monsters' own state moved";

    // The after-story generation draws no count: the main state is untouched.
    StoreRNState(before);
    GenerateRandomonsterMergeConf(-1, entries);
    StoreRNState(after);
    EXPECT_EQ(std::memcmp(after, before, sizeof after), 0);
}

TEST_F(GmMonsterTest, ChaptersWithoutMonsters) {
    GmMonsterEntry entries[3] = {};
    for (int chapter : {0, 2, 5, 9, 56, 12, 40}) {
        u16 before[3], after[3];
        StoreRNState(before);
        EXPECT_EQ(GenerateRandomonsterMergeConf(chapter, entries), 0) << chapter;
        StoreRNState(after);
        EXPECT_EQ(std::memcmp(after, before, sizeof after), 0) << chapter << ": no draw";
    }
    EXPECT_EQ(GenerateRandomonsterMergeConf(10, entries), 1) << "index 0: one sure monster";
    EXPECT_TRUE(entries[0].node == 3 || entries[0].node == 5) << "row 0 weighs places 0 and 1 only";
}

TEST_F(GmMonsterTest, AllWeightsZeroEndEarlyAndSwapTheStatesBack) {
    const u8 zero[9] = {};
    EXPECT_EQ(GenerateRandomonsterMergeNode(zero, 9), -1);
    const u8 one[9] = {0, 0, 7};
    for (int i = 0; i < 5; i++) EXPECT_EQ(GenerateRandomonsterMergeNode(one, 9), 2);

    // Three wanted after the story, the lord on node 5: the weights run out after two; the
    // main state is as it was and the monsters' own state holds the draws made.
    gGmData.units[0].location = 5;
    u16 mainBefore[3], mainAfter[3], monsterBefore[3], monsterAfter[3];
    StoreRNState(mainBefore);
    GetGmMonsterRnState(&gGmData, monsterBefore);
    GmMonsterEntry entries[3] = {};
    EXPECT_EQ(GenerateRandomonsterMergeConf(-1, entries), 2);
    StoreRNState(mainAfter);
    GetGmMonsterRnState(&gGmData, monsterAfter);
    EXPECT_EQ(std::memcmp(mainAfter, mainBefore, sizeof mainAfter), 0);
    EXPECT_NE(std::memcmp(monsterAfter, monsterBefore, sizeof monsterAfter), 0);
}

// The encounter mark: its picture unpacked to sprite tile 0x180, drawn on layer 7 through affine
// matrix 0 at double size 8 pixels up and left while it shrinks (frames 0-8), then at its own
// size; off the screen it is parked at (256, 176); it ends after 40 frames.
TEST_F(GmMonsterTest, TheEncounterMarkShrinksFromDoubleSizeThenStaysAndEnds) {
    std::memset(HlvPtr<void>(0x06013000), 0, 0x1000);
    gGmData.xCamera = 16;
    gGmData.yCamera = 8;
    NewGmapSogu(116, 68);
    struct Seen {
        int x, y, attr0, attr2;
        s16 pa;
    };
    std::vector<Seen> seen;
    for (int frame = 0; frame < 41 && GmapSoguExists(); frame++) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        SpriteNode* n = sSpriteLayers[7].next;
        if (n && !(n >= sSpriteLayers && n < sSpriteLayers + 16))
            seen.push_back({n->x, n->y, n->object[1], n->attr2, (s16)gOam[3]});
    }
    EXPECT_FALSE(GmapSoguExists());
    ASSERT_EQ(seen.size(), 40u);
    bool unpacked = false;
    for (int i = 0; i < 0x1000 && !unpacked; i++) unpacked = HlvPtr<const u8>(0x06013000)[i] != 0;
    EXPECT_TRUE(unpacked) << "the picture at sprite tile 0x180";
    const int one = SinLookup(64) * 16 / 256;
    for (int frame : {0, 8, 9, 39}) {
        const Seen& s = seen[(size_t)frame];
        const bool doubled = frame <= 8;
        EXPECT_EQ(s.x, doubled ? 92 : 100) << frame;
        EXPECT_EQ(s.y, doubled ? 52 : 60) << frame;
        EXPECT_EQ(s.attr0, doubled ? 0x0300 : 0x0100) << frame;
        EXPECT_EQ(s.attr2, 0x1180) << frame;
        EXPECT_EQ(s.pa, frame == 0 ? one / 2 : one) << frame;
    }
    // Off the screen: parked.
    gGmData.xCamera = 0;
    NewGmapSogu(400, 60);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    SpriteNode* n = sSpriteLayers[7].next;
    ASSERT_TRUE(n && !(n >= sSpriteLayers && n < sSpriteLayers + 16));
    EXPECT_EQ(n->x, 256 - 8);
    EXPECT_EQ(n->y, 176 - 8);
    Proc_EndEach(ProcScr_GmapSogu);
}

}  // namespace
