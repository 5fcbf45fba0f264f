// The dragon modes' side records: the mode each side gets, the scene's mode, the BG3 body maps,
// the dragon quake and the berserk flash.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrhit.h"
#include "game/banim/ekrstatus.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_dragon.h"

namespace {

// The unit slots and the two gpEkrBattleUnit pointers end up pointing into this object, so it has
// to stay alive for as long as the mode code reads them.
struct Fixture {
    CharacterData chars[2]{};
    ClassData classes[2]{};
    BattleUnit left{}, right{};
    // The defaults describe a left unit that holds 0xAA against a foe that holds 0x01, both on the
    // map. A test only has to name what differs from that.
    void Set(int leftClass, int rightClass, int leftStatus = 0, u16 leftWeapon = 0xAA, u16 rightWeapon = 0x01,
             bool foes = true, bool rightOnMap = true) {
        InitUnits();
        // The sides get different character numbers, 0x40 and 0x41, and each battle unit shares
        // its data pointers with its map unit, so a side can be matched to its unit.
        for (int i = 0; i < 2; i++) chars[i].number = (u8)(0x40 + i);
        classes[0].number = (u8)leftClass;
        classes[1].number = (u8)rightClass;
        // One Fixture serves many cases in a row, so both battle units go back to zero before the
        // fields a case needs are filled in.
        left = {};
        right = {};
        left.unit.pCharacterData = &chars[0];
        left.unit.pClassData = &classes[0];
        left.unit.statusIndex = (u8)leftStatus;
        left.weaponBefore = leftWeapon;
        right.unit.pCharacterData = &chars[1];
        right.unit.pClassData = &classes[1];
        right.weaponBefore = rightWeapon;
        gUnitArrayRed[0].pCharacterData = &chars[0];
        gUnitArrayRed[0].pClassData = &classes[0];
        // Slot 0 of the red array already holds the left unit, so an ally on the right takes red
        // slot 1, while a foe goes to the blue array.
        Unit& other = foes ? gUnitArrayBlue[0] : gUnitArrayRed[1];
        // Without this the right side exists as a battle unit only, which is the case of an
        // opponent that no map slot holds.
        if (rightOnMap) {
            other.pCharacterData = &chars[1];
            other.pClassData = &classes[1];
        }
        gpEkrBattleUnitLeft = &left;
        gpEkrBattleUnitRight = &right;
        gBanimValid[0] = gBanimValid[1] = 1;
        // Clears the mode a previous case registered, so that an expected 0 cannot be hidden by an
        // old value.
        ResetEkrDragonStatus();
    }
};

TEST(EkrDragon, ModeChoice) {
    struct {
        const char* what;
        int leftClass, rightClass, status;
        u16 leftWeapon, rightWeapon;
        bool foes, rightOnMap;
        // The last two numbers are the expected mode of each side: 0 none, 1 draco zombie, 2 demon
        // king, 3 transforming dragon. The case with the demon king on the right expects 0, as the
        // boss modes belong to the left side.
        int distance, left, right;
    } const kCases[] = {
        {"draco zombie", 0x65, 0x01, 0, 0x01, 0x01, true, true, 0, 1, 0},
        {"demon king", 0x66, 0x01, 0, 0x01, 0x01, true, true, 1, 2, 0},
        {"demon king at long range", 0x66, 0x01, 0, 0x01, 0x01, true, true, 2, 2, 0},
        {"draco zombie, one side animated: none", 0x65, 0x01, 0, 0x01, 0x01, true, true, 3, 0, 0},
        {"draco zombie, promotion: none", 0x65, 0x01, 0, 0x01, 0x01, true, true, 4, 0, 0},
        {"dragon with its stone", 0x3C, 0x01, 0, 0xAA, 0x01, true, true, 0, 3, 0},
        {"dragon asleep", 0x3C, 0x01, 2, 0xAA, 0x01, true, true, 0, 0, 0},
        {"dragon petrified", 0x3C, 0x01, 11, 0xAA, 0x01, true, true, 0, 0, 0},
        {"dragon petrified (13)", 0x3C, 0x01, 13, 0xAA, 0x01, true, true, 0, 0, 0},
        {"dragon without its stone", 0x3C, 0x01, 0, 0x01, 0x01, true, true, 0, 0, 0},
        {"dragon against a staff", 0x3C, 0x01, 0, 0xAA, 0x52, true, true, 0, 0, 0},
        {"dragon against item 0xB5", 0x3C, 0x01, 0, 0xAA, 0xB5, true, true, 0, 0, 0},
        {"dragon against its own faction", 0x3C, 0x01, 0, 0xAA, 0x01, false, true, 0, 0, 0},
        {"dragon against a unit not on the map", 0x3C, 0x01, 0, 0xAA, 0x01, true, false, 0, 0, 0},
        {"dragon on the right", 0x01, 0x3C, 0, 0x01, 0xAA, true, true, 0, 0, 3},
        {"demon king on the right: none", 0x01, 0x66, 0, 0x01, 0x01, true, true, 0, 0, 0},
    };
    Fixture f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        f.Set(c.leftClass, c.rightClass, c.status, c.leftWeapon, c.rightWeapon, c.foes, c.rightOnMap);
        // The distance has to be in place before the registration, because the choice depends on
        // it: class 0x65 gives mode 1 at distance 0 but none at 3 or 4.
        gEkrDistanceType = (s16)c.distance;
        RegisterEkrDragonStatusType();
        EXPECT_EQ(gEkrDragonStatusLeft.type, c.left);
        EXPECT_EQ(gEkrDragonStatusRight.type, c.right);
    }
    gEkrDistanceType = 0;
}

TEST(EkrDragon, SceneModeSeesTheRightSideOnlyOnceItsModeStarted) {
    Proc_Init();
    AnimClearAll();
    Fixture f;
    f.Set(0x01, 0x3C, 0, 0x01, 0xAA);
    gEkrDistanceType = 0;
    RegisterEkrDragonStatusType();
    // The right side's type is registered by now, but its record has no anim yet, so the scene
    // still counts as having no mode.
    EXPECT_EQ(GetBanimDragonStatusType(), 0);
    Anim* right = AnimCreate(AnimScr_BanimEmpty, 100);
    // Bit 9 of state2 marks the anim as the right side's, which is how the calls below that take
    // an anim find the right record.
    right->state2 |= 1 << 9;
    gEkrDragonStatusRight.anim = right;  // what the transformation's start records
    EXPECT_EQ(GetBanimDragonStatusType(), 3);
    EXPECT_EQ(GetEkrDragonStatusType(right), 3);
    SetEkrDragonExit(right);
    SetEkrDragonDead(right);
    // The exit and the death are kept together in one attr word, which holds two bits at this
    // point.
    EXPECT_EQ(gEkrDragonStatusRight.attr, 0x1004);
    EXPECT_EQ(CheckEkrDragonDead(right), 1);
    EXPECT_EQ(CheckEkrDragonDead(nullptr), 0);  // a null anim is the left side
    AnimClearAll();
    ResetEkrDragonStatus();
}

// The body laid mirrored with palette 6, and the BG3 window the placement copies.
TEST(EkrDragon, BodyMapsOnBg3) {
    ResetEkrDragonStatus();
    gEkrDragonStatusLeft.type = EKR_DRAGON_DRACO_ZOMBIE;
    for (int i = 0; i < 1024; i++) gEkrTsaBuffer[i] = (u16)((i % 32) + 1);  // column c shows tile c + 1
    // One memset clears both maps because B follows directly after A. The negative columns further
    // down rely on the same layout.
    memset(HlvPtr<void>(kTmABanim), 0, kTmABanimBytes + kTmBBanimBytes);
    gEkrDistanceType = 0;
    EkrDragonTmCpyWithDistance();  // close: column 18
    // 0x6401 is palette 6 (0x6000), the horizontal flip (0x0400) and tile 1. The mirrored picture
    // fills columns 18 to 49, so its first column lands at 18 + 31 = 49.
    EXPECT_EQ(*EkrTmBanimEntry(18 + 31, 0), 0x6401);  // the picture's first column, mirrored
    EXPECT_EQ(*EkrTmBanimEntry(18, 5), 0x6400 | 32);
    // With both quake offsets at 0 the window depends on the scroll value alone.
    gEkrXQuakeOff = 0;
    gEkrYQuakeOff = 0;
    EkrDragonTmCpyExt(123, 0);  // window from column 15 + 33 = 48... of B, offset 3
    // 123 pixels are 15 whole tiles of 8 with 3 left over. The tiles pick the first column copied,
    // and the rest goes to the background's scroll register.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, 3);
    EXPECT_EQ(gBG3TilemapBuffer[0], *EkrTmBanimEntry(48, 0));

    // Long range starts 15 columns in front of B: those lie in A, and nothing is lost.
    memset(HlvPtr<void>(kTmABanim), 0, kTmABanimBytes + kTmBBanimBytes);
    gEkrDistanceType = 2;
    EkrDragonTmCpyWithDistance();
    EXPECT_EQ(*EkrTmBanimEntry(-15 + 31, 0), 0x6401);
    // Halving the byte size gives the number of u16 entries in A, so this reads the 15th entry
    // from its end. That is column -15 of B, where the picture's last column (tile 32) lands.
    EXPECT_EQ(HlvPtr<u16>(kTmABanim)[kTmABanimBytes / 2 - 15], 0x6400 | 32);
    // Outside the two buffers nothing is read or written.
    EXPECT_EQ(*EkrTmBanimEntry(-5000, 0), 0);
    // A position out of range still yields a pointer that can be read, and it reads as 0.
    EXPECT_EQ(*EkrTmBanimEntry(0, 100), 0);

    // No boss mode: nothing laid.
    memset(HlvPtr<void>(kTmABanim), 0, kTmABanimBytes + kTmBBanimBytes);
    gEkrDragonStatusLeft.type = EKR_DRAGON_TRANSFORM;
    EkrDragonTmCpyWithDistance();
    EXPECT_EQ(*EkrTmBanimEntry(49, 0), 0);
    gEkrDistanceType = 0;
    ResetEkrDragonStatus();
}

TEST(EkrDragon, QuakeOf45FramesRestoresInThe46th) {
    Proc_Init();
    AnimClearAll();
    ResetEkrDragonStatus();
    // With the other slots empty, the left anim is the only one the quake can find.
    for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
    Anim* left = AnimCreate(AnimScr_BanimEmpty, 100);
    gAnims[0] = left;
    // These are the resting positions. The quake shifts the anim around them, and the last frame
    // has to bring it back to exactly 60, 88.
    gEkrXPosReal[0] = 60;
    gEkrYPosReal[0] = 88;
    gEkrBgPosition = 0;
    gEkrBg0QuakeVec[0] = gEkrBg0QuakeVec[1] = 0;
    NewEkrDragonQuakeTree3(nullptr, 45, 11);
    int moved = 0, lastMoved = 0;
    for (int f = 1; f <= 46; f++) {
        Proc_Run(gProcTreeRootArray[3]);
        if (left->xPosition != 60 || left->yPosition != 88) {
            moved++;
            lastMoved = f;
        }
        if (f == 46) {
            EXPECT_EQ(left->xPosition, 60);
            EXPECT_EQ(left->yPosition, 88);
            EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 0);
            EXPECT_EQ(gLCDControlBuffer.bgoffset[2].y, 0);
        }
    }
    // Guards the check below, which a quake that never moved the anim would pass as well.
    EXPECT_GT(moved, 0);
    EXPECT_LE(lastMoved, 45);
    // The frame that restores the positions is not yet the end of the proc; it takes one more pass
    // before it is gone.
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountProcs(ProcScr_ekrDragonQuake), 0);
    EXPECT_EQ(CountFreeProcs(), 64);  // the pure quake ended with it
    AnimClearAll();
    Proc_Init();
}

// The berserk flash mixes the mode palette with each listed colour in turn, into BG bank 6 and
// OBJ bank 7, until it is ended, which puts the mode palette back.
TEST(EkrDragon, BerserkFlash) {
    Proc_Init();
    ResetEkrDragonStatus();
    gEkrDragonStatusLeft.type = EKR_DRAGON_DEMON_KING;
    // The weights 8 and 8, in sixteenths, are the ones mix computes with below.
    SetBlendConfig(1, 8, 8, 0);
    NewEkrDragonBerserkFlash();
    ASSERT_EQ(CountProcs(HlvPtr<const ProcCmd>(kRomProcScrEkrDragonBerserkFlash)), 1);
    const u16* pal = HlvPtr<const u16>(kTestCartPalDemonKingBG);
    const u16 kColours[3] = {0x001F, 0x03E0, 0x7C00};
    // Half of each 5-bit channel: 31 over 10 gives 248 + 80 = 328, and 328 / 16 = 20. Sums of 512
    // or more stop at 31, the channel's largest value.
    auto mix = [](int c, int p) { int s = c * 8 + p * 8; return s >= 512 ? 31 : s / 16; };
    int seen = 0;
    for (int f = 0; f < 8; f++) {
        Proc_Run(gProcTreeRootArray[3]);
        // Find which colour this frame showed by colour 3 of bank 6.
        for (int k = 0; k < 3; k++) {
            const int c = kColours[k], p = pal[3];
            // Red, green and blue are mixed one by one and packed again, since a sum over the
            // whole 16-bit colour would carry from one channel into the next.
            const u16 want = (u16)(mix(c & 31, p & 31) | mix(c >> 5 & 31, p >> 5 & 31) << 5 | mix(c >> 10 & 31, p >> 10 & 31) << 10);
            // The frame counts only if both banks show the mix. OBJ banks follow the 16 BG banks
            // in the buffer, hence 16 + 7. Each colour sets its own bit, so all three give 1 + 2 +
            // 4 = 7.
            if (gPaletteBuffer[6 * 16 + 3] == want && gPaletteBuffer[(16 + 7) * 16 + 3] == want) seen |= 1 << k;
        }
    }
    EXPECT_EQ(seen, 7);
    EndEkrDragonBerserkFlash();
    EXPECT_EQ(CountProcs(HlvPtr<const ProcCmd>(kRomProcScrEkrDragonBerserkFlash)), 0);
    EXPECT_EQ(gPaletteBuffer[6 * 16 + 3], pal[3]);
    EXPECT_EQ(gPaletteBuffer[(16 + 7) * 16 + 3], pal[3]);
    // Outside the boss modes nothing starts.
    gEkrDragonStatusLeft.type = EKR_DRAGON_TRANSFORM;
    NewEkrDragonBerserkFlash();
    EXPECT_EQ(CountProcs(HlvPtr<const ProcCmd>(kRomProcScrEkrDragonBerserkFlash)), 0);
    SetDefaultColorEffects();
    ResetEkrDragonStatus();
    Proc_Init();
}

// A struck boss's body on BG3 flashes white with its unit and then shows its own colours again.
TEST(EkrDragon, BossBodyFlashesWithItsUnitAndComesBack) {
    Proc_Init();
    AnimClearAll();
    ResetEkrDragonStatus();
    for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
    Anim* boss = AnimCreate(AnimScr_BanimEmpty, 100);
    gAnims[0] = boss;
    gEkrDragonStatusLeft.type = EKR_DRAGON_DEMON_KING;
    // Puts the boss's own colours into bank 6, the state the flash has to return to.
    SetEkrDragonPaletteFront(0);
    const u16* pal = HlvPtr<const u16>(kTestCartPalDemonKingBG);
    NewEfxFlashUnit(boss, 0, 8, 0);
    bool white = false;
    for (int f = 0; f < 12; f++) {
        // The unit flash runs in proc tree 4, not in tree 3 like the quake and the berserk flash.
        Proc_Run(gProcTreeRootArray[4]);
        // Remembers a white frame from any point of the run, as the colours are back by the time
        // the loop ends. Twelve passes leave room after the flash's 8 frames.
        white = white || gPaletteBuffer[6 * 16 + 3] == 0x7FFF;
    }
    EXPECT_TRUE(white);
    EXPECT_EQ(gPaletteBuffer[6 * 16 + 3], pal[3]);
    AnimClearAll();
    ResetEkrDragonStatus();
    Proc_Init();
}

// A boss with a status tint shows it on its body too; without a body on BG3 bank 6 is left alone.
TEST(EkrDragon, StatusTintReachesTheBody) {
    Proc_Init();
    AnimClearAll();
    ResetEkrDragonStatus();
    for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
    Anim* boss = AnimCreate(AnimScr_BanimEmpty, 100);
    gAnims[0] = boss;
    gEkrDragonStatusLeft.type = EKR_DRAGON_DEMON_KING;
    const u16* pal = HlvPtr<const u16>(kTestCartPalDemonKingBG);
    for (int body : {0, 1}) {
        SCOPED_TRACE(body);
        // Loaded anew in each round, so that neither round starts from colours the other has
        // tinted.
        SetEkrDragonPaletteFront(0);
        // This flag tells the tint whether a body stands on BG3. With 0, bank 6 must keep its
        // colours even though the mode is a boss mode.
        SetEkrDragonStatusUnk1(body);
        EfxStatusUnitFlashing(boss, 0, 0, 16);  // blue at full
        // Shifting by 10 leaves the blue channel, which a full tint drives to its maximum of 31.
        if (body) EXPECT_EQ(gPaletteBuffer[6 * 16 + 3] >> 10 & 31, 31);
        else EXPECT_EQ(gPaletteBuffer[6 * 16 + 3], pal[3]);
    }
    AnimClearAll();
    ResetEkrDragonStatus();
    Proc_Init();
}

}  // namespace
