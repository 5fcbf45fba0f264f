// The demon king's mode: the body rising on BG3, its poses by round, the fade of a survivor, the
// death sequence with its dissolve, and the shake rows, seen in the BG3 map, the palettes, BG
// VRAM and the side record.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "game/banim/ekrdemonking.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/fade.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

struct Scene {
    Anim* left = nullptr;
    Anim* right = nullptr;
    Scene() {
        Proc_Init();
        AnimClearAll();
        ResetEkrDragonStatus();
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        right->state2 |= 1 << 9;
        left->currentRoundType = 6;  // standing: no attack
        gAnims[0] = left;
        gAnims[2] = right;
        gEkrDistanceType = 0;
        gEkrBgPosition = 0;
        gBanimValid[0] = gBanimValid[1] = 1;
        gEkrDragonStatusLeft.type = EKR_DRAGON_DEMON_KING;
        gEkrDragonStatusRight.attr = 0x3;
        for (u16& e : gBG3TilemapBuffer) e = 0;
    }
    ~Scene() {
        AnimClearAll();
        Proc_Init();
        ResetEkrDragonStatus();
        gEkrXQuakeOff = gEkrYQuakeOff = 0;
        EkrDKSetShake(0, 0);
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
    }
    // Runs until the boss can fight; the frames the body moved before that.
    int RunIntro() {
        NewEkrDragonDemonKing(left);
        u16 last[0x400];
        int moved = 0;
        for (int f = 0; f < 300 && !CheckEfrDragonStatusAttrPrepared(left); f++) {
            memcpy(last, gBG3TilemapBuffer, sizeof last);
            const u16 lastY = gLCDControlBuffer.bgoffset[3].y, lastX = gLCDControlBuffer.bgoffset[3].x;
            Frame();
            if (memcmp(last, gBG3TilemapBuffer, sizeof last) || lastY != gLCDControlBuffer.bgoffset[3].y ||
                lastX != gLCDControlBuffer.bgoffset[3].x)
                moved++;
        }
        return moved;
    }
};

int CountBg3(u16 entry) { return (int)std::count(gBG3TilemapBuffer, gBG3TilemapBuffer + 0x400, entry); }

// The boss rises into place: at its last rise frame the idle pose (tile 1, mirrored, palette 6)
// shows its 16 x 16 middle in the BG3 window at (0, 8) of the body's home.
TEST(EkrDemonKing, RisesOnBg3) {
    Scene s;
    const int moved = s.RunIntro();
    EXPECT_GT(moved, 20);
    EXPECT_LE(moved, 122);
    EXPECT_EQ(CountBg3(0x6401), 16 * 16);
    EXPECT_EQ(GetEkrDragonStatusUnk1(), 1);
    EXPECT_EQ(gEkrSpellAnimIndex[0], 64);
    EXPECT_EQ(gEkrDragonStatusLeft.attr, EKR_DRAGON_ATTR_START | EKR_DRAGON_ATTR_PREPARED);
    // Home: the window from column 19, row 1 of the work map.
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) ASSERT_EQ(gBG3TilemapBuffer[r * 32 + c], *EkrTmBanimEntry(19 + c, 1 + r));
    ASSERT_NE(GetEkrDragonBodyAnime(), nullptr);
}

// A round type change chooses the pose table again; an attack of the boss lunges the body
// (the lunge pose, tile 2) and moves it back home when the hit is over.
TEST(EkrDemonKing, BodyFollowsTheRounds) {
    Scene s;
    s.RunIntro();
    gEfxSpellAnimExists = 0;
    s.left->currentRoundType = 0;
    int lunged = 0, offMost = 0;
    for (int f = 0; f < 400; f++) {
        Scene::Frame();
        if (CountBg3(0x6402) > 0) lunged++;
        offMost = std::min(offMost, (int)gEkrXQuakeOff);
    }
    EXPECT_GT(lunged, 0);
    EXPECT_EQ(offMost, -56);
    EXPECT_EQ(gEkrXQuakeOff, 0);
    EXPECT_EQ(CountBg3(0x6401), 16 * 16);  // idle again
    EXPECT_EQ(CountProcs(ProcScr_EkrDemoKingAtkRavagerNormal), 0);
}

TEST(EkrDemonKing, SurvivorFadesInNineFrames) {
    Scene s;
    s.RunIntro();
    SetEkrDragonExit(s.left);
    Scene::Frame();  // the body task ends, the fade starts and shows its first level
    ASSERT_EQ(CountProcs(ProcScr_ekrDragonBodyBlack), 1);
    EXPECT_EQ(GetEkrDragonBodyAnime(), nullptr);
    int frames = 1;
    while (CountProcs(ProcScr_ekrDragonBodyBlack) && frames < 30) {
        Scene::Frame();
        frames++;
    }
    EXPECT_EQ(frames, 10);  // nine frames of fade, then the main task ends it
    for (int i = 1; i < 16; i++) EXPECT_EQ(gPaletteBuffer[6 * 16 + i], 0) << i;
    for (int f = 0; f < 30 && !CheckEfrDragonStatusAttrEnd(s.left); f++) Scene::Frame();
    EXPECT_TRUE(CheckEfrDragonStatusAttrEnd(s.left));
    EXPECT_EQ(CountBg3(0x6401), 0);
    EXPECT_EQ(gBanimValid[0], 0);
    EXPECT_EQ(GetEkrDragonStatusUnk1(), 0);
}

// A killed boss runs 100 + 515 frames of its death before the map returns; the dissolve sets
// each band's tile pixel by pixel, 64 pixels in 32 frames.
TEST(EkrDemonKing, KilledBossShattersAndDissolves) {
    Scene s;
    s.RunIntro();
    SetEkrDragonDead(s.left);
    SetEkrDragonExit(s.left);
    Scene::Frame();  // the death starts and runs its first frame
    ASSERT_EQ(CountProcs(ProcScr_ekrDragonTunk), 1);
    int dissolveStart = 0, ended = 0, waveSeen = 0;
    for (int f = 2; f <= 700 && !ended; f++) {
        Scene::Frame();
        if (!dissolveStart && CountProcs(ProcScr_EkrDemonKingDissolve)) dissolveStart = f;
        if (!waveSeen && CountProcs(ProcScr_EkrDemonKingDissolveWave)) {
            waveSeen = f;
            // Wave 0's tiles: 0, 16, ... 80, each filling over 32 frames.
            for (int k = 1; k < 32; k++) Scene::Frame();
            f += 31;
            const u8* tile = HlvPtr<const u8>(0x06002000);
            for (int b = 0; b < 6; b++)
                for (int i = 0; i < 32; i++) ASSERT_EQ(tile[32 * (16 * b) + i], 0x11) << "band " << b;
        }
        if (CheckEfrDragonStatusAttrEnd(s.left)) ended = f;
    }
    EXPECT_EQ(dissolveStart, 100);
    EXPECT_GT(ended, 615);
    EXPECT_LT(ended, 640);
    EXPECT_EQ(CountBg3(0x6401), 0);
    EXPECT_EQ(CountBg3(0x6403), 0);
    EXPECT_EQ(gEkrBg2QuakeVec[0], 0);
}

// The self thunder's background is mirrored for a right-side anim (the spell backgrounds are
// mirrored for the left), shows each of its 16 frames for 4 frames and clears BG1 at the end.
TEST(EkrDemonKing, SelfThunderMirroredOnTheRight) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        Scene s;
        NewEkrSelfThunder(side ? s.right : s.left);
        Scene::Frame();
        Scene::Frame();
        const u16 first = gBG1TilemapBuffer[0], last = gBG1TilemapBuffer[31];
        if (side == 1) {
            EXPECT_EQ(first, 0x1000 | 0x0400 | (256 + 31));
            EXPECT_EQ(last, 0x1000 | 0x0400 | 256);
        } else {
            EXPECT_EQ(first, 0x1000 | 256);
            EXPECT_EQ(last, 0x1000 | (256 + 31));
        }
        for (int f = 0; f < 80; f++) Scene::Frame();
        EXPECT_EQ(gBG1TilemapBuffer[0], 0);
        EXPECT_EQ(CountProcs(ProcScr_efxSelfThunder), 0);
    }
}

TEST(EkrDemonKing, ShakeRowsWrap) {
    struct {
        int index, row, x, y;
    } const kCases[] = {
        {0, 0, 2, 2}, {4, 0, 0, 0}, {5, 0, 2, 2}, {-1, 0, 0, 0},
        {0, 1, 0, 2}, {2, 1, 0, -2}, {24, 1, 0, 1}, {26, 1, 0, -1}, {39, 1, 0, -1}, {40, 1, 0, 2},
    };
    for (const auto& c : kCases) {
        const EkrDKShakeVec v = EkrDKGetShakeVec(c.index, c.row);
        EXPECT_EQ(v.x, c.x) << c.index << "," << c.row;
        EXPECT_EQ(v.y, c.y) << c.index << "," << c.row;
    }
    EXPECT_EQ(EkrDKShakeRowCount(1), 40);
    // The dissolve's orders are permutations of a tile's 64 pixels.
    for (const u8* order : gEkrDemonKingDissolvePixelOrders) {
        bool seen[64] = {};
        for (int i = 0; i < 64; i++) seen[order[i]] = true;
        EXPECT_EQ(std::count(seen, seen + 64, true), 64);
    }
}


// A whole scene against the demon king (the left side, class 0x66) that it survives: the intro
// holds the rounds until the body has risen, the rounds play, the body fades and the map
// returns before the scene ends; the pools stay within their sizes.
class EkrDemonKingSceneTest : public testing::Test {
protected:
    ClassData bossClass{};
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        InitOam(0);
        memset(&gBattleActor, 0, sizeof gBattleActor);
        memset(&gBattleTarget, 0, sizeof gBattleTarget);
        memset(&gBattleStats, 0, sizeof gBattleStats);
        memset(&gPlaySt, 0, sizeof gPlaySt);
        memset(&gBmSt, 0, sizeof gBmSt);
        gBattleDeamonActive = 0;
        gEkrWindowAppearExist = gEkrNamewinAppearExist = gProcEkrBaseAppearExist = 0;
        bossClass = *GetClassData(1);
        bossClass.number = 0x66;
        BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
        for (int i = 0; i < 2; i++) {
            BattleUnit* bu = sides[i];
            bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
            bu->unit.pClassData = i ? &bossClass : GetClassData(1);
            bu->unit.index = (u8)(i ? 0x81 : 0x01);
            bu->unit.xPos = (s8)(4 + i);
            bu->unit.yPos = 4;
            bu->unit.maxHP = bu->unit.curHP = 30;
            bu->hpInitial = 30;
            bu->weapon = bu->weaponBefore = 0x01;
            bu->terrainId = 1;
        }
        for (BattleHit& h : gBattleHitArrayPc) h = BattleHit{};
        gBattleHitArrayPc[0].hpChange = 5;
        gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_RETALIATION;
        gBattleHitArrayPc[1].hpChange = 3;
        gBattleHitArrayPc[2].info = BATTLE_HIT_INFO_END;
    }
    void TearDown() override {
        gBattleDeamonActive = 0;
        ResetEkrDragonStatus();
        AnimClearAll();
        Proc_Init();
    }
};

TEST_F(EkrDemonKingSceneTest, TheBossRisesFightsFadesAndTheSceneEnds) {
    ASSERT_EQ(PrepareBattleGraphicsMaybe(), 1);
    ASSERT_EQ(gEkrDragonStatusLeft.type, EKR_DRAGON_DEMON_KING);
    UpdateBanimFrame();
    gEkrInitPosReal = GetBanimInitPosReal();
    NewEkrBattle();
    int frames = 0, bodyShown = 0, preparedAt = -1, roundsAt = -1, freeMin = 64;
    for (; frames < 4000 && !gEkrBattleEndFlag; frames++) {
        MainUpdateEkrBattle();
        if (std::count(gBG3TilemapBuffer, gBG3TilemapBuffer + 0x400, (u16)0x6401) == 256) bodyShown++;
        if (preparedAt < 0 && (gEkrDragonStatusLeft.attr & EKR_DRAGON_ATTR_PREPARED)) preparedAt = frames;
        const char* name = GetEkrBattleStateName();
        if (roundsAt < 0 && name && std::string(name) == "ekrBattleInRoundIdle") roundsAt = frames;
        freeMin = std::min(freeMin, CountFreeProcs());
    }
    ASSERT_TRUE(gEkrBattleEndFlag);
    EXPECT_GT(preparedAt, 120);          // the body rose first
    EXPECT_GT(roundsAt, preparedAt);     // and only then the rounds
    EXPECT_GT(bodyShown, 0);
    EXPECT_TRUE(gEkrDragonStatusLeft.attr & EKR_DRAGON_ATTR_END);
    EXPECT_EQ(GetEkrDragonStatusUnk1(), 0);
    EXPECT_GE(freeMin, 1);
    printf("[ pools ] demon king scene: fewest free procs %d of 64\n", freeMin);
}

}  // namespace
