// The longer spells through the spell table: each row's hit and finish frames by distance
// type, on a hit and on a dodge, and what each run leaves behind (no sub-effect counted, no
// darkening, no per-line handler, no effect sprite); and the table backgrounds' lists.
#include "tests/game/banim/efxspell_fixture.h"
#include "game/banim/efxspellkit.h"
#include "game/banim/ekrspelllut.h"
#include <algorithm>
#include <string>

namespace {

using efxtest::SpellScene;

// Hit and finish frames at camera durations 0, 16 and 24 (distance types 0, 1, 2): a key
// frame `base` shifted by the duration when `shifted`.
struct KeyFrame {
    int base;
    bool shifted;
    int At(int d) const { return base + (shifted ? d : 0); }
};
struct Member {
    int row;
    const char* name;
    KeyFrame hit, finish, missFinish;
};
constexpr Member kMembers[] = {
    {31, "bolt", {26, true}, {48, true}, {48, true}},
    {32, "purge", {94, true}, {113, true}, {113, true}},
    {34, "divine ray", {75, true}, {100, false}, {100, false}},
    {52, "moon", {135, true}, {190, true}, {190, true}},
    {65, "sigil", {302, true}, {353, true}, {308, true}},
    {70, "long dark cast", {302, true}, {384, true}, {372, true}},
    {30, "drain", {65, true}, {130, true}, {130, true}},
    {68, "shadow shot", {235, true}, {299, true}, {236, true}},
    {62, "stone", {72, true}, {236, true}, {236, true}},
    {71, "foul breath", {15, false}, {130, false}, {130, false}},
};

class SpellRows : public SpellScene {};

TEST_F(SpellRows, EachHitsAndEndsOnItsFramesAndLeavesNothingBehind) {
    const int kCamera[3] = {0, 16, 24};
    for (const Member& m : kMembers)
        for (int distance = 0; distance < 3; distance++)
            for (bool miss : {false, true}) {
                SCOPED_TRACE(testing::Message() << m.name << " (row " << m.row << ") at distance type " << distance
                                                << (miss ? ", a dodge" : ", a hit"));
                Reset(distance, miss);
                gEkrSpellAnimIndex[1] = (s16)m.row;
                ASSERT_NE(gEkrSpellAnimLut[m.row].start, nullptr);
                StartSpellAnimation(caster);
                EXPECT_EQ(gEfxSpellAnimExists, 1);
                const Run r = RunSpell();
                const int d = kCamera[distance];
                EXPECT_EQ(r.hit, m.hit.At(d));
                EXPECT_EQ(r.finish, miss ? m.missFinish.At(d) : m.finish.At(d));
                EXPECT_EQ(caster->state3 & 9, 0) << "the caster gets no hit";
                EXPECT_LT(RunOut(), 400) << "a sub-effect never ended";
                EXPECT_EQ(gEfxBgSemaphore, 0);
                EXPECT_EQ(gpProcEfxSpellCast, nullptr) << "the darkening faded back";
                EXPECT_EQ(sHBlankHandler1, nullptr) << "no per-line handler left";
                EXPECT_EQ(LiveAnims(), kSceneAnims) << "every effect sprite deleted";
                EXPECT_EQ(CheckEkrHitDone(), 1) << "the target's wait for its hit can end";
            }
}

// The proc pool (64) and the anim pool (50) are shared with the scene's own tasks (the
// daemon, the gauges, the info window, the status tasks, the weapon icons, the colour cycle,
// the map's tasks) and its anims (front and back of each side, the platforms): each member
// stays well inside what they leave.
TEST_F(SpellRows, EachStaysInsideThePoolsLeftByTheScene) {
    constexpr int kSceneProcs = 20, kSceneAnimsAtMost = 10;
    for (const Member& m : kMembers)
        for (int distance : {0, 2}) {
            SCOPED_TRACE(testing::Message() << m.name << " at distance type " << distance);
            Reset(distance, false);
            gEkrSpellAnimIndex[1] = (s16)m.row;
            const int baseProcs = 64 - CountFreeProcs();
            StartSpellAnimation(caster);
            int procs = 0, anims = 0;
            for (int f = 0; f < 500 && (gEfxSpellAnimExists || gEfxBgSemaphore); f++) {
                Frame();
                procs = std::max(procs, 64 - CountFreeProcs() - baseProcs);
                anims = std::max(anims, LiveAnims() - kSceneAnims);
            }
            EXPECT_LE(procs, 64 - kSceneProcs);
            EXPECT_LE(anims, 50 - kSceneAnimsAtMost);
            RecordProperty(std::string(m.name) + " procs", procs);
            RecordProperty(std::string(m.name) + " anims", anims);
        }
}

TEST(EfxCartList, EntriesComeFromTheTableTheNamedArrayOrTheStride) {
    static const u32 kTable[3] = {0x08001000, 0, 0x02000000};
    const EfxCartList table = EfxListOf(kTable, 3);
    EXPECT_EQ(EfxCartListEntry(table, 0), reinterpret_cast<const void*>(uintptr_t{0x08001000}));
    EXPECT_EQ(EfxCartListEntry(table, 1), nullptr) << "no place at that index";
    EXPECT_EQ(EfxCartListEntry(table, 2), nullptr) << "not on the cartridge";
    EXPECT_EQ(EfxCartListEntry(table, 3), nullptr) << "past the list";
    EXPECT_EQ(EfxCartListEntry(table, -1), nullptr);
    const EfxCartList stride = EfxListStride(0x08002000, 32, 4);
    EXPECT_EQ(EfxCartListEntry(stride, 3), reinterpret_cast<const void*>(uintptr_t{0x08002060}));
    EXPECT_EQ(EfxCartListEntry(stride, 4), nullptr);
    const EfxCartList unnamed = EfxListNamed("NoSuchArrayOfTheTestSet", 5);
    EXPECT_EQ(EfxCartListEntry(unnamed, 0), nullptr) << "a symbol the asset table does not give shows nothing";
}

}  // namespace
