// The light tome, the song and the dance: their hit or refresh and end frames, the refresh
// putting the unit's own colours back, and the sparkles' places.
#include "tests/game/banim/efxmember_fixture.h"
#include "game/banim/efxshinesong.h"

namespace {

using EfxShineSongTest = EfxMemberTest;

TEST_F(EfxShineSongTest, EachMemberHitsOrRefreshesAndEndsOnItsFrames) {
    struct {
        const char* name;
        void (*start)(Anim*);
        int distance, roundType, hit, secondBit, finish;
        bool darkened;
    } const kCases[] = {
        {"shine", StartSpellAnimShine, 0, 0, 30, 0, 35, true},
        {"shine far", StartSpellAnimShine, 2, 0, 54, 0, 59, true},
        {"shine dodged", StartSpellAnimShine, 1, 4, 46, 0, 51, true},
        {"song", StartSpellAnimSong, 0, 0, 139, 179, 179, false},
        {"dance", StartSpellAnimDance, 0, 0, 125, 165, 165, false},
        {"dance far", StartSpellAnimDance, 2, 0, 125, 165, 165, false},
    };
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        TargetRound(right, c.roundType);
        EfxMemberRun run = Play(c.start, right);
        EXPECT_EQ(run.darkened, c.darkened) << c.name;
        EXPECT_EQ(run.hit, c.hit) << c.name;
        EXPECT_EQ(run.secondBit, c.secondBit) << c.name;
        EXPECT_EQ(run.finish, c.finish) << c.name;
        ExpectAllOver(c.name);
        TearDown();
    }
}

TEST_F(EfxShineSongTest, TheRefreshPutsTheUnitsOwnColoursBack) {
    TargetRound(right, 0);
    DisableEfxStatusUnits(left);
    u16* bank = &gPaletteBuffer[(16 + 7) * 16];   // the left unit's sprite bank
    StartSpellAnimDance(right);
    for (int f = 1; f < 125; f++) Frame();
    EXPECT_EQ(bank[0], 0x7FFF);
    Frame();
    EXPECT_EQ(memcmp(bank, own[0], 32), 0);
    EXPECT_EQ(reinterpret_cast<EfxStatusUnitProc*>(gpProcEfxStatusUnits[0])->disabled, 0) << "the status colouring runs again";
}

}  // namespace
