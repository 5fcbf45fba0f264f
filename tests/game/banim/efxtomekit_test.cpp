// Every tome built on the shared pieces, started through the spell table: its hit frame and
// finish frame by distance type, on a hit and on a dodge, the target's wait for the hit ending
// after the finish, and what is left after it: no
// sub-effect counted, the spell over, no effect sprite, the darkening gone.
#include "tests/game/banim/efxtome_fixture.h"
#include "game/banim/ekrspelllut.h"

namespace {

struct Member {
    int row, distance, miss, hit, finish;
};
constexpr Member kMembers[] = {
    // The wind tome.
    {28, 0, 0, 66, 72}, {28, 1, 0, 74, 80}, {28, 2, 0, 82, 88}, {28, 0, 1, 66, 72},
    // The thunder tome.
    {26, 0, 0, 94, 200}, {26, 1, 0, 110, 216}, {26, 2, 1, 118, 224},
    // The ice tome.
    {27, 0, 0, 88, 161}, {27, 2, 0, 112, 185}, {27, 1, 1, 104, 177},
    // The holy wind: a dodge ends without its second half.
    {53, 0, 0, 146, 167}, {53, 1, 0, 162, 183}, {53, 0, 1, 110, 111}, {53, 2, 1, 134, 135},
    // The dark rain.
    {29, 0, 0, 131, 164}, {29, 1, 0, 147, 180}, {29, 2, 1, 155, 188},
    // The light tome.
    {55, 0, 0, 144, 245}, {55, 2, 0, 168, 269}, {55, 1, 1, 160, 261},
    // The eclipse.
    {36, 0, 0, 226, 270}, {36, 1, 0, 242, 286}, {36, 2, 1, 250, 294},
    // The wolf.
    {37, 0, 0, 238, 300}, {37, 1, 1, 254, 316},
    // The light fall.
    {63, 0, 0, 263, 358}, {63, 1, 0, 279, 374}, {63, 2, 0, 287, 382}, {63, 0, 1, 263, 358},
};

class EfxTomeMembers : public EfxTomeTest {};

// The target's round: it waits for the hit (command 1), then stops.
const u32 kTargetWaits[] = {AnimScrQueue(1), AnimScrStop()};

TEST_F(EfxTomeMembers, HitAndFinishOnTheirFramesThenNothingIsLeft) {
    for (const Member& m : kMembers) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "row " << m.row << " distance " << m.distance << " miss " << m.miss);
        gEkrDistanceType = (s16)m.distance;
        gAnimRoundData[1] = m.miss ? 4 : 0;  // the target's round (the caster is on the left)
        gEkrSpellAnimIndex[0] = (s16)m.row;
        ASSERT_NE(gEkrSpellAnimLut[m.row].start, nullptr);
        right->pScrStart = right->pScrCurrent = kTargetWaits;
        right->timer = 0;
        right->state3 |= BANIM_FLAG_ROUND_RUNNING;
        StartSpellAnimation(left);
        EXPECT_EQ(gEfxSpellAnimExists, 1);
        int hit = 0, finish = 0, released = 0;
        auto waitsOn = [&](int f) {
            BattleAIS_ExecCommands();
            if (!released && right->pScrCurrent != kTargetWaits) released = f;
        };
        for (int f = 1; f <= 500 && !finish; f++) {
            Frame();
            waitsOn(f);
            if (!hit && (right->state3 & 9) == 9) hit = f;
            if (Finished()) finish = f;
            if (!finish) ASSERT_EQ(gEfxSpellAnimExists, 1) << "frame " << f;
        }
        EXPECT_EQ(hit, m.hit);
        EXPECT_EQ(finish, m.finish);
        EXPECT_EQ(gEfxSpellAnimExists, 0);
        EXPECT_EQ(left->state3 & 9, 0) << "the caster gets no hit";
        // The sub-effects that outlive the finish end by themselves; the target's wait ends
        // once the spell is over and its HP bar has fallen.
        for (int f = finish + 1; f < finish + 300 && (gEfxBgSemaphore || gpProcEfxSpellCast || !released); f++) Frame(), waitsOn(f);
        EXPECT_GE(released, finish) << "the target waits for the spell's finish";
        for (int f = 0; f < 130; f++) Frame();
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(gpProcEfxSpellCast, nullptr);
        EXPECT_EQ(gProcTreeRootArray[3], nullptr)
            << "no effect task left: " << (gProcTreeRootArray[3] ? Proc_ScriptName(gProcTreeRootArray[3]->script) : "");
        EXPECT_EQ(gProcTreeRootArray[0], nullptr) << "no VBlank task left";
        EXPECT_EQ(EffectAnims(), 0) << "no effect sprite left";
    }
}

}  // namespace
