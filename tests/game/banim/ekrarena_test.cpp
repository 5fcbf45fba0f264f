// The arena's and the off-map promotion's scenes, run frame by frame on two units of the test
// campaign: the fades from and to black, the arena's colour cycle over several exchanges, the
// result a B press stores, and the off-map promotion with the old class's halves hidden.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "game/banim/ekrarena.h"
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrterrainfx.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrclasschg.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/proc.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/startup.h"
#include "tests/game/banim/ekr_scene_units.h"
#include "tools/testcart/cart_ekrvariants.h"

namespace {

// What a match's scene showed, frame by frame until it ended: the exchanges begun (and the
// actor's gauge HP at each), the fades to black at the end, the colour cycle's changes; B is
// pressed in each round's idle when asked.
struct MatchWatch {
    int exchanges = 0, fadeOuts = 0, setChanges = 0;
    bool pressed = false;
    const char* lastState = "";
    std::vector<int> hpAtStart;
};

class EkrArenaTest : public testing::Test {
protected:
    void SetUp() override {
        SetUpEkrSceneUnits();
        memset(&gArenaState, 0, sizeof gArenaState);
        gpProcEkrTogiColor = nullptr;
        player = gBattleActor.unit;
        gArenaState.playerUnit = &player;
        gBattleHitArrayPc[0].info = BATTLE_HIT_INFO_BEGIN;
        // One blow of the actor; the other side does not strike back.
        gBattleHitArrayPc[0].hpChange = 1;
        gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
        savedMain = gMainCallback;
    }
    void TearDown() override {
        gBattleDeamonActive = 0;
        gMainCallback = savedMain;
        SetPrimaryHBlankHandler(nullptr);
        gArenaState.playerUnit = nullptr;
    }
    static MatchWatch WatchMatch(int maxFrames, bool pressBInRound) {
        MatchWatch w;
        u16 lastSet = 0;
        bool sawFadeOut = false;
        for (int frames = 0; frames < maxFrames && IsBattleDeamonActive(); frames++) {
            const char* state = GetEkrBattleStateName();
            if (state && strcmp(state, "ekrBattleTriggerNewRoundStart") == 0 && strcmp(w.lastState, state) != 0) {
                w.exchanges++;
                w.hpAtStart.push_back(gEkrGaugeHp[0]);
            }
            if (state) w.lastState = state;
            const bool press = pressBInRound && state && strcmp(state, "ekrBattleInRoundIdle") == 0;
            Frame(press ? B_BUTTON : 0);
            w.pressed = w.pressed || press;
            if (gpProcEkrTogiColor && gPaletteBuffer[6 * 16 + 1] != lastSet) {
                lastSet = gPaletteBuffer[6 * 16 + 1];
                w.setChanges++;
            }
            const bool fading = CountProcs(ProcScr_ekrTogiEnd) == 1;
            if (fading && !sawFadeOut) w.fadeOuts++;
            sawFadeOut = fading;
        }
        return w;
    }
    // One frame as the frame routines run it (the scene's own, or the variants' between).
    static void Frame(u16 newKeys = 0) {
        gKeyStatusPtr->newKeys = newKeys;
        if (gMainCallback == InBattleMainRoutine) {
            MainUpdateEkrBattle();
            if (gEkrBattleEndFlag == 1) {
                if (gpProcEkrBattle) Proc_End(gpProcEkrBattle);
                gpProcEkrBattle = nullptr;
                EkrMainEndExec();
            }
        } else {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[4]);
            AnimUpdateAll();
            BattleAIS_ExecCommands();
        }
    }
    static bool AllBlack() {
        for (int i = 0; i < 512; i++)
            if (gPaletteBuffer[i]) return false;
        return true;
    }
    Unit player;
    MainCallback savedMain = nullptr;
};

TEST_F(EkrArenaTest, AnExchangeUnderTheColourCycleThenABPressAndOneFade) {
    gBattleStats.config = BATTLE_CONFIG_REAL | BATTLE_CONFIG_ARENA;
    ASSERT_EQ(PrepareBattleGraphicsForMapBattle(), 1);
    ASSERT_EQ(gBaArenaFlag, 1);
    BeginAnimsOnBattleAnimations();
    EXPECT_TRUE(IsBattleDeamonActive());
    EXPECT_EQ(CountProcs(ProcScr_ekrTogiInit), 1);
    Frame();
    EXPECT_TRUE(AllBlack()) << "the scene starts from black";
    Frame();
    // The arena map at BG3: entry = column, palette 6.
    EXPECT_EQ(gBG3TilemapBuffer[32 + 5], (u16)(5 | 6 << 12));
    const MatchWatch match = WatchMatch(6000, true);
    EXPECT_FALSE(IsBattleDeamonActive()) << "the scene ends (state " << match.lastState << ")";
    EXPECT_EQ(match.exchanges, 1);
    EXPECT_TRUE(match.pressed);
    EXPECT_EQ(match.fadeOuts, 1) << "one fade to black at the end of the match";
    EXPECT_GT(match.setChanges, 6) << "the colours kept cycling";
    EXPECT_EQ(ArenaGetResult(), 4) << "B ends the match";
    EXPECT_TRUE(AllBlack());
    EXPECT_EQ(gpProcEkrTogiColor, nullptr);
    EXPECT_EQ(gMainCallback, __wrap_OnMain) << "back to the map's frame routine";
    EXPECT_EQ(gpProcEkrGauge, nullptr);
}

// A match set up by the arena itself (the test campaign's duelist against the opponent it
// generates) runs exchange after exchange with no key until a side falls: each exchange is
// generated by the arena when the one before is over, the colours cycle throughout, one fade
// to black ends the match, and the result names the side that fell.
TEST_F(EkrArenaTest, TheArenasOwnMatchRunsExchangeAfterExchangeUntilASideFalls) {
    Unit* unit = GetUnit(1);
    ClearUnit(unit);
    unit->pCharacterData = GetCharacterData(0x34);
    unit->pClassData = GetClassData(1);
    unit->level = 1;
    UnitLoadStatsFromChracter(unit, unit->pCharacterData);
    unit->curHP = unit->maxHP;
    unit->xPos = 4;
    unit->yPos = 4;
    unit->items[0] = (u16)MakeNewItem(0x01);
    ASSERT_GT(unit->ranks[ITYPE_SWORD], 0);
    gActionData.trapType = 0;
    InitRN(0x2468);
    ArenaBegin(unit);
    BattleGenerateArena(unit);
    gBattleActor.terrainId = 1;   // no map here: the duelist stands on a plain
    ASSERT_EQ(PrepareBattleGraphicsForMapBattle(), 1);
    ASSERT_EQ(gBaArenaFlag, 1);
    BeginAnimsOnBattleAnimations();
    const MatchWatch match = WatchMatch(20000, false);
    const std::vector<int>& hpAtStart = match.hpAtStart;
    EXPECT_FALSE(IsBattleDeamonActive()) << "the scene ends (state " << match.lastState << ")";
    EXPECT_GE(match.exchanges, 2);
    for (size_t i = 1; i < hpAtStart.size(); i++)
        EXPECT_LE(hpAtStart[i], hpAtStart[i - 1]) << "exchange " << i << " starts from the HP the one before left";
    EXPECT_EQ(match.fadeOuts, 1) << "one fade to black at the end of the match";
    EXPECT_GT(match.setChanges, 6 * match.exchanges) << "the colours kept cycling";
    const int result = ArenaGetResult();
    EXPECT_EQ(result, gBattleTarget.unit.curHP == 0 ? 1 : 2);
    EXPECT_EQ(gEkrGaugeHp[result == 1 ? 0 : 1], 0) << "the fallen side's gauge";
    EXPECT_TRUE(gBattleActor.unit.curHP == 0 || gBattleTarget.unit.curHP == 0);
    EXPECT_EQ(unit->curHP, gBattleActor.unit.curHP);
    EXPECT_EQ((gBattleActor.unit.state >> 17) & 7, 1u) << "one match counted";
    EXPECT_TRUE(AllBlack());
    EXPECT_EQ(gMainCallback, __wrap_OnMain);
}

TEST_F(EkrArenaTest, TheArenaBackgroundScrollsByEighths) {
    BeginAnimsOnBattle_Arena();
    Frame();
    Frame();
    EkrArena_ChangeBg3Offset(19);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, 3);
    EXPECT_EQ(gBG3TilemapBuffer[0] & 0xFFF, 2) << "column 19 / 8 first";
    EXPECT_EQ(gBG3TilemapBuffer[31] & 0xFFF, 33);
    EXPECT_EQ(gBG3TilemapBuffer[20 * 32], 0) << "rows past the map are empty";
    EkrArena_ChangeBg3Offset(-8);
    EXPECT_EQ(gBG3TilemapBuffer[0], 0) << "left of the map is empty";
    EXPECT_EQ(gBG3TilemapBuffer[1] & 0xFFF, 0);
}

TEST_F(EkrArenaTest, OffMapPromotionHidesTheOldClassAndFadesOnce) {
    gBattleStats.config = BATTLE_CONFIG_REAL | BATTLE_CONFIG_PROMOTION | BATTLE_CONFIG_PROMOTION_PREP;
    for (BattleHit& h : gBattleHitArrayPc) h = BattleHit{};
    gBattleHitArrayPc[0].info = BATTLE_HIT_INFO_BEGIN | BATTLE_HIT_INFO_END;
    ASSERT_EQ(PrepareBattleGraphicsForMapBattle(), 1);
    ASSERT_EQ(CheckBanimHensei(), 1);
    EXPECT_EQ(gBanimBG, 60);
    InitRN(0x5A5A);
    u16 rnBefore[3], rnAfter[3];
    StoreRNState(rnBefore);
    BeginAnimsOnBattleAnimations();
    EXPECT_EQ(CountProcs(ProcScr_ekrHenseiInit), 1);
    int fadeOuts = 0, frames = 0, peakProcs = 0, peakAnims = 0;
    bool sawFadeOut = false, sawPromotion = false;
    for (; frames < 3000 && IsBattleDeamonActive(); frames++) {
        Frame();
        if (frames >= 2 && gpProcEkrGauge) {
            ASSERT_EQ(reinterpret_cast<EkrGaugeProc*>(gpProcEkrGauge)->leftHidden, 1) << "frame " << frames;
        }
        if (frames >= 2 && gpProcEkrDispUP) {
            ASSERT_EQ(reinterpret_cast<EkrDispUPProc*>(gpProcEkrDispUP)->leftHidden, 1) << "frame " << frames;
        }
        sawPromotion = sawPromotion || CountProcs(ProcScr_ekrClasschg) == 1;
        peakProcs = std::max(peakProcs, kProcMax - CountFreeProcs());
        int anims = 0;
        for (Anim* a : gAnims) {
            if (!a || !a->state) continue;
            Anim* first = a;
            while (first->pPrev) first = first->pPrev;
            for (Anim* b = first; b; b = b->pNext) anims++;
            break;
        }
        peakAnims = std::max(peakAnims, anims);
        bool fading = CountProcs(ProcScr_ekrHenseiEnd) == 1;
        if (fading && !sawFadeOut) fadeOuts++;
        sawFadeOut = fading;
    }
    EXPECT_FALSE(IsBattleDeamonActive());
    EXPECT_TRUE(sawPromotion) << "the promotion sequence plays";
    StoreRNState(rnAfter);
    EXPECT_EQ(memcmp(rnBefore, rnAfter, sizeof rnBefore), 0) << "the scene draws no random numbers";
    EXPECT_LE(peakProcs, kProcMax);
    EXPECT_LE(peakAnims, kAnimPoolSize);
    RecordProperty("peak_procs", peakProcs);
    RecordProperty("peak_anims", peakAnims);
    printf("[pools] off-map promotion: %d procs, %d anims at the peak\n", peakProcs, peakAnims);
    EXPECT_GT(frames, kClasschgFrames);
    EXPECT_EQ(fadeOuts, 1);
    EXPECT_TRUE(AllBlack());
    EXPECT_EQ(gMainCallback, __wrap_OnMain);
}

// The off-map promotion's background (60) and platform (20) are rows the test cartridge leaves
// empty: they show nothing, and nothing is unpacked from address 0.
TEST_F(EkrArenaTest, AnEmptyBackgroundOrPlatformRowShowsNothing) {
    for (int i = 0; i < 1024; i++) gBG3TilemapBuffer[i] = 0x1234;
    PutBanimBG(58);   // (row 59 holds background 60, the off-map promotion's)
    EXPECT_EQ(gBG3TilemapBuffer[0], 0x1234) << "the map is left as it was";
    EkrTerrainfxDesc desc{};
    desc.leftPlatform = desc.rightPlatform = 20;
    desc.mode = 2;
    NewEkrTerrainfx(&desc);
    EndEkrTerrainfx();
}

}  // namespace
