// The battle scene's small helpers: gauge figures, bar tile codes, palette darkening, scaled
// sprite frames, sound pans, the sound gate and the battle song.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/bmhit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"

namespace {

TEST(EkrGaugeFigures, ModDecDigits) {
    struct {
        int value;
        u8 want[3];
    } const kCases[] = {{-1, {11, 10, 10}}, {0, {11, 11, 0}}, {5, {11, 11, 5}}, {100, {1, 0, 0}}, {255, {2, 5, 5}},
                        {42, {11, 4, 2}}};
    for (const auto& c : kCases) {
        u8 d[3];
        ModDec(c.value, d);
        EXPECT_EQ(memcmp(d, c.want, 3), 0) << c.value << ": " << (int)d[0] << " " << (int)d[1] << " " << (int)d[2];
    }
}

TEST(EkrBars, HpAndExperienceCodes) {
    struct {
        int hp, max;
        std::vector<u16> want;
    } const kCases[] = {
        {0, 40, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 14}},
        {6, 6, {0, 9, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {3, 8, {1, 4, 14, 255, 255, 255, 255, 255, 255, 255, 255}},
        {40, 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14}},
        {45, 41, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}},   // above the maximum: a full bar
    };
    for (const auto& c : kCases) {
        u16 codes[11];
        for (u16& x : codes) x = 0xEEEE;
        EkrModifyHpBarfx(codes, c.hp, c.max);
        EXPECT_EQ(std::vector<u16>(codes, codes + 11), c.want) << c.hp << " of " << c.max;
    }
    u16 codes[11] = {};
    codes[0] = 77;
    EkrModifyHpBarfx(codes, 3, 0);
    EXPECT_EQ(codes[0], 77) << "nothing written for a maximum of 0";
    u16 exp[13];
    EkrModifyBarfx(exp, 0);
    EXPECT_EQ(std::vector<u16>(exp, exp + 13), (std::vector<u16>{0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 17}));
    EkrModifyBarfx(exp, 100);
    EXPECT_EQ(std::vector<u16>(exp, exp + 13), (std::vector<u16>{6, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 23}));
    EkrModifyBarfx(exp, 10);
    EXPECT_EQ(exp[1], 12);
    EXPECT_EQ(exp[2], 7);
}

TEST(EkrPalettes, BlackInOutAndGrey) {
    u16 pal[32];
    for (int i = 0; i < 32; i++) pal[i] = 0x7FFF;
    EfxPalBlackInOut(pal, 0, 1, 16);
    EXPECT_EQ(pal[0], 0);
    EXPECT_EQ(pal[16], 0x7FFF) << "the next bank is left alone";
    EfxPalBlackInOut(pal, 1, 1, 0);
    EXPECT_EQ(pal[16], 0x7FFF);
    EfxPalBlackInOut(pal, 1, 1, 8);
    EXPECT_EQ(pal[16], (u16)(16 | 16 << 5 | 16 << 10));
    pal[0] = 31;   // pure red: grey 3 * 31 / 10 = 9
    EfxPalModifyPetrifyEffect(pal, 0, 1);
    EXPECT_EQ(pal[0], (u16)(9 | 9 << 5 | 9 << 10));
}

TEST(EkrSprites, ScaledFrameKeepsEachSpriteCentredAboutTheOrigin) {
    AnimSpriteData src[3] = {};
    src[0].header = 0x80000000u;             // 32 x 32
    src[0].dx = -16;
    src[0].dy = -32;
    src[1].header = 0x90004000u;             // 32 x 16... shape 1 size 2, mirrored
    src[1].dx = 8;
    src[1].dy = 0;
    src[2].header = 1;
    AnimSpriteData dst[4 + 3];
    BanimUpdateSpriteRotScale(src, dst, 512, 512, 4 + 3);
    EXPECT_EQ(dst[0].header, 0xFFFF0004u);
    const s16* p1 = reinterpret_cast<const s16*>(&dst[1].as_oam2);
    EXPECT_EQ(p1[0], -512) << "entry 1 mirrors horizontally";
    EXPECT_EQ(dst[4].header, 0x80000100u);
    EXPECT_EQ(dst[4].dx, -16 * 256 / 512 + 16 * 256 / 512 - 16);
    EXPECT_EQ(dst[4].dy, -32 * 256 / 512 + 16 * 256 / 512 - 16);
    EXPECT_EQ(dst[5].header, (0x90004000u & 0xC1FFFFFFu) + 0x100 + 0x02000000u);
    EXPECT_EQ(dst[6].header, 1u);
    // A destination too small for the frame: the sprites that fit, then the end, and nothing
    // past it.
    AnimSpriteData small[4 + 2 + 1];
    for (AnimSpriteData& e : small) e.header = 0xDEADBEEFu;
    BanimUpdateSpriteRotScale(src, small, 512, 512, 4 + 2);
    EXPECT_EQ(small[4].header, 0x80000100u);
    EXPECT_EQ(small[5].header, 1u);
    EXPECT_EQ(small[6].header, 0xDEADBEEFu);
    AnimSpriteData tiny[2] = {{0xDEADBEEFu, 0, 0, 0, 0}, {0xDEADBEEFu, 0, 0, 0, 0}};
    BanimUpdateSpriteRotScale(src, tiny, 512, 512, 1);
    EXPECT_EQ(tiny[0].header, 1u);
    EXPECT_EQ(tiny[1].header, 0xDEADBEEFu);
}

TEST(EkrSound, PanByScreenX) {
    struct {
        int x, mode, pan;
    } const kCases[] = {{0, 1, -120}, {60, 1, -90}, {120, 1, 120 - 120 * 120 / 120}, {180, 1, 90}, {240, 1, 120},
                        {-50, 1, -120}, {400, 1, 120}, {0, 0, -64}, {120, 0, 0}, {240, 0, 63}};
    for (const auto& c : kCases) EXPECT_EQ(EkrSoundPan(c.x, c.mode), c.pan) << c.x << " mode " << c.mode;
    EXPECT_EQ(GetEfxSoundType1FromTerrain(12), 1);
    EXPECT_EQ(GetEfxSoundType1FromTerrain(20), 5);
    EXPECT_EQ(GetEfxSoundType2FromBaseCon(9), 2);
    EXPECT_EQ(GetEfxSoundType2FromBaseCon(16), 0);
    EXPECT_EQ(EkrSongOfTable(1, 2, 1, 1), 330 + 20 + 2 + 1);
    EXPECT_EQ(EkrSongOfTable(3, 1, 0, 0), 433);
    EXPECT_EQ(EkrSongOfTable(2, 0, 3, 0), 420);
}

// A frame without sprites has no sound location: the anim's x alone is used.
TEST(EkrSound, SoundLocationOfAFrame) {
    AnimSpriteData frame[3] = {};
    frame[0].header = 0x80000000u;   // 32 x 32 at -16: centre 0
    frame[0].dx = -16;
    frame[1].header = 0x00000000u;   // 8 x 8 at 40: centre 44
    frame[1].dx = 40;
    frame[2].header = 1;
    Anim anim{};
    anim.pSpriteData = frame;
    EXPECT_EQ(GetProperAnimSoundLocation(&anim), 44 * 64 / (1024 + 64));
    frame[0].header = 1;
    EXPECT_EQ(GetProperAnimSoundLocation(&anim), 0x7FFFFFFF);
    anim.pSpriteData = nullptr;
    EXPECT_EQ(GetProperAnimSoundLocation(&anim), 0x7FFFFFFF);
}

// One effect a frame: the second and third of a frame wait in tasks and play in the next
// frames in order; one that found the gate taken for five frames is dropped.
TEST(EkrSound, OneSoundAFrame) {
    Proc_Init();
    UnregisterEfxSoundSeExist();
    EfxPlaySE(210, 256);
    EXPECT_EQ(gEfxSoundSeExist, 1);
    EfxPlaySE(211, 256);
    EfxPlaySE(212, 256);
    int waiting = 0;
    for (Proc* p = Proc_Find(ProcScr_efxSoundSE); p; p = Proc_FindAfter(ProcScr_efxSoundSE, p)) waiting++;
    EXPECT_EQ(waiting, 2);
    for (int frame = 0; frame < 2; frame++) {
        UnregisterEfxSoundSeExist();
        Proc_Run(gProcTreeRootArray[3]);
        EXPECT_EQ(gEfxSoundSeExist, 1) << "one waiting sound started in frame " << frame;
    }
    EXPECT_EQ(Proc_Find(ProcScr_efxSoundSE), nullptr);
    // Held gate: dropped after its tries.
    EfxPlaySE(213, 256);
    for (int frame = 0; frame < 6; frame++) Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(Proc_Find(ProcScr_efxSoundSE), nullptr);
}

// The battle song: the default by the first striker's side, and a boss only on the left.
TEST(EkrSound, BattleSong) {
    Proc_Init();
    memset(&gBattleStats, 0, sizeof gBattleStats);
    for (BattleHit& h : gBattleHitArrayPc) memset(&h, 0, sizeof h);
    gBaArenaFlag = gBanimLinkArenaFlag = 0;
    gEkrDistanceType = 0;
    gpEkrBattleUnitLeft = &gBattleTarget;
    gpEkrBattleUnitRight = &gBattleActor;
    gBanimValid[0] = gBanimValid[1] = 1;
    gEkrPids[0] = 0x80;
    gBanimFactionPal[0] = 1;
    gBanimFactionPal[1] = 0;
    gEkrInitialHitSide = 1;
    EXPECT_EQ(EkrGetMainBGM(), 25) << "a player unit strikes first";
    gEkrInitialHitSide = 0;
    EXPECT_EQ(EkrGetMainBGM(), 26) << "the enemy strikes first";
    // A character of the boss table on the left, not a player unit: its song; none of the
    // test chapter's units has that character, so no unit is found and the default stays.
    gEkrPids[0] = 104;
    EXPECT_EQ(EkrGetMainBGM(), 26) << "a boss without a unit on the map";
    gEkrDistanceType = 4;
    EXPECT_EQ(EkrGetMainBGM(), 35) << "a promotion";
    gBaArenaFlag = 1;
    EXPECT_EQ(EkrGetMainBGM(), 57) << "the arena";
    gBaArenaFlag = 0;
}

}  // namespace
