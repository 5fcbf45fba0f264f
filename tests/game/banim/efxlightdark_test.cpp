// The light and dark tomes' own workings: their backgrounds from one script never overlap,
// the wolf's palette cycle restarts until its life has run, its shards fly out along their
// directions, the eclipse's orbs come at their six places.
#include "tests/game/banim/efxtome_fixture.h"
#include <algorithm>
#include <vector>
#include "game/banim/efxlightdark.h"
#include "game/engine/util.h"
#include "port/hlv_map.h"

namespace {

class EfxLightDarkTest : public EfxTomeTest {};

TEST_F(EfxLightDarkTest, TheThreeBackgroundsOfOneScriptNeverOverlap) {
    struct {
        void (*start)(Anim*);
        const ProcCmd* script;
        int distance;
    } const kCases[] = {
        {StartSpellAnimAura, ProcScr_efxOuraBG, 0},
        {StartSpellAnimAura, ProcScr_efxOuraBG, 2},
        {StartSpellAnimEclipse, ProcScr_efxHazymoonBG, 0},
        {StartSpellAnimEclipse, ProcScr_efxHazymoonBG, 1},
    };
    for (const auto& c : kCases) {
        // gtest calls SetUp once for the whole test, so the loop calls it again to keep one case's
        // tasks out of the next case's counts.
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        c.start(left);
        // Shown: a task whose frame table is not at its end; started: on its first entry's
        // first frame.
        int most = 0, starts = 0;
        for (int f = 0; f < 400; f++) {
            Frame();
            int shown = 0;
            ProcFindIterator it;
            Proc_FindBegin(&it, c.script);
            while (Proc* q = Proc_FindNext(&it)) {
                EfxProc* p = Efx(q);
                const u16* table = static_cast<const u16*>(p->table);
                // The table holds pairs: the second halfword is the entry's length in frames, and
                // a first halfword of 0xFFFF ends the table. The cursor already stands on the next
                // entry, so cursor 1 means that entry 0 is in use.
                if (table[2 * p->cursor] != 0xFFFF) shown++;
                // A length of 4 frames, say, gives timer 3 on the entry's first frame only, so
                // each task is counted as started once.
                if (p->cursor == 1 && p->timer == table[1] - 1) starts++;
            }
            most = std::max(most, shown);
        }
        // The largest count over the 400 frames must be exactly 1: 2 would be an overlap, 0 a
        // background that was never shown.
        EXPECT_EQ(most, 1) << "distance " << c.distance;
        EXPECT_EQ(starts, 3) << "distance " << c.distance;
    }
}

TEST_F(EfxLightDarkTest, TheWolfsPaletteCycleRestartsUntilItsLifeHasRun) {
    StartSubSpell_efxFenrirBGCOL(right, 100);
    u16* bank1 = gPaletteBuffer + 16;
    const u16 first = bank1[1];
    std::vector<int> firstAgain;
    int frames = 0;
    while (gEfxBgSemaphore && frames < 200) {
        Frame();
        frames++;
        // Timer 3 is the first of a palette's 4 frames, so frames 62 to 64 are not recorded
        // although the colour still matches. 15 * 4 = 60 brings the cycle back on frame 61; the
        // next return, frame 121, lies past the life.
        if (frames > 1 && bank1[1] == first && Efx(Proc_Find(ProcScr_efxFenrirBGCOL))->timer == 3) firstAgain.push_back(frames);
    }
    EXPECT_EQ(frames, 101 + 1) << "101 runs, then its end (lowering the count) on the next frame";
    EXPECT_EQ(firstAgain, (std::vector<int>{61})) << "15 palettes of 4 frames, then the first again";
}

TEST_F(EfxLightDarkTest, ShardsFlyOutAlongTheirDirections) {
    StartSubSpell_efxFenrirOBJ2Chiri(right, 9);
    Proc* proc = Proc_Find(ProcScr_efxFenrirOBJ2Chiri);
    ASSERT_NE(proc, nullptr);
    EfxProc* p = Efx(proc);
    EXPECT_EQ(p->cursor, 85) << "shard 9 takes the second direction";
    Anim* shard = static_cast<Anim*>(p->child);
    ASSERT_NE(shard, nullptr);
    EXPECT_EQ(shard->pScrStart, HlvPtr<const u32>(0x0865C7A8)) << "an odd shard's script";
    EXPECT_EQ(shard->oam2Base, 0x2840);
    std::vector<int> xs, ys;
    for (int f = 0; f < 31; f++) {
        Frame();
        xs.push_back(shard->xPosition);
        ys.push_back(shard->yPosition);
    }
    EXPECT_EQ(xs[0], 180);
    EXPECT_EQ(ys[0], 88);
    // Index 30 is the 31st frame. The lookups carry 12 fraction bits, so the shift leaves a path
    // 300 pixels long, its sine part across and its cosine part down the screen.
    EXPECT_EQ(xs[30], 180 + ((300 * SinLookup(85)) >> 12));
    EXPECT_EQ(ys[30], 88 + ((300 * CosLookup(85)) >> 12));
    EXPECT_EQ(gEfxBgSemaphore, 0) << "31 frames";
    Frame();
    EXPECT_EQ(EffectAnims(), 0);
}

TEST_F(EfxLightDarkTest, TheEclipsesOrbsComeAtTheirSixPlacesEightFramesApart) {
    StartSubSpell_efxHazymoonOBJ3(left);
    std::vector<int> spawnFrames;
    int before = 0;
    for (int f = 1; f <= 41; f++) {
        Frame();
        int n = CountProcs(ProcScr_efxHazymoonOBJ3RND);
        // A start shows as a rise in the count, so an orb ending in the same frame would hide it.
        // Frame 41 is 1 + 5 * 8, the sixth start, and all six orbs must still live then for their
        // places to be read below.
        if (n > before) spawnFrames.push_back(f);
        before = n;
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{1, 9, 17, 25, 33, 41}));
    std::vector<std::pair<int, int>> places;
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_efxHazymoonOBJ3RND);
    while (Proc* q = Proc_FindNext(&it))
        if (Anim* orb = static_cast<Anim*>(Efx(q)->child)) places.push_back({orb->xPosition, orb->yPosition});
    // Tasks need not be found in the table's order, so both lists are sorted before they are
    // compared.
    std::sort(places.begin(), places.end());
    std::vector<std::pair<int, int>> want;
    for (const auto& c : gEclipseAnimSpriteCoordinates) want.push_back({c[0], c[1]});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(places, want);
    for (int f = 0; f < 60; f++) Frame();
    EXPECT_EQ(gEfxBgSemaphore, 0);
    EXPECT_EQ(EffectAnims(), 0) << "each orb's task deletes its sprite";
}

}  // namespace
