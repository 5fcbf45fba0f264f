// The battle scene played frame by frame on two units of the test campaign, as the map hands
// a battle over: a missed blow shows the MISS text and leaves the gauge; a finishing blow
// blinks and fades the soldier out and marks its side gone; a shot from two squares slides the
// camera from one side to the other.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/event/event.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/ekr_scene_units.h"

namespace {

class EkrHitSceneTest : public testing::Test {
protected:
    void SetUp() override { SetUpEkrSceneUnits(); }
    void TearDown() override { gBattleDeamonActive = 0; }

    // The target's side: the actor (the player's unit) stands on the right.
    static int TargetSide() { return gpEkrBattleUnitLeft == &gBattleTarget ? 0 : 1; }

    struct Seen {
        int frames = 0;
        int missFrames = 0;          // frames drawing the MISS text (tile 256, palette 5 or 6)
        int targetHiddenFrames = 0;  // frames the target's front anim was hidden
        std::set<int> cameras;       // camera offsets seen
        int lowestTargetHp = 99;
        int lowestActorHp = 99;
        int targetDropFrame = -1;    // the first frame the target's gauge is below its start
        int actorDropFrame = -1;     // the same for the actor's
        int interludeFrames = 0;     // frames of the defeat quote's interlude
        int quoteFrames = 0;         // frames the quote's event runs
        int bg1AfterQuote = -1;      // BG1 entries left when the quote's interlude has ended
    };
    static Seen Play(bool pressA = false) {
        Seen seen;
        EXPECT_EQ(PrepareBattleGraphicsMaybe(), 1);
        UpdateBanimFrame();
        gEkrInitPosReal = GetBanimInitPosReal();
        NewEkrBattle();
        const int side = TargetSide();
        for (; seen.frames < 3000 && !gEkrBattleEndFlag; seen.frames++) {
            InitOam(0);
            // A pressed every 8th frame moves a quote on.
            gKeyStatusPtr->newKeys = gKeyStatusPtr->repeatedKeys = (u16)(pressA && seen.frames % 8 == 0 ? 1 : 0);
            if (gEkrDeadEventExist) seen.interludeFrames++;
            const bool interlude = gEkrDeadEventExist;
            if (BattleEventEngineExists()) seen.quoteFrames++;
            MainUpdateEkrBattle();
            if (interlude && !gEkrDeadEventExist)
                seen.bg1AfterQuote = (int)std::count_if(gBG1TilemapBuffer, gBG1TilemapBuffer + 32 * 32,
                                                        [](u16 e) { return e != 0; });
            for (const u16* e = gOam; e < static_cast<const u16*>(gOamHiPutIt); e += 4)
                if (e[2] == 0x5100 || e[2] == 0x6100) {
                    seen.missFrames++;
                    break;
                }
            if (gAnims[2 * side] && (gAnims[2 * side]->state & ANIM_STATE_HIDDEN)) seen.targetHiddenFrames++;
            seen.cameras.insert(gEkrBgPosition);
            seen.lowestTargetHp = std::min<int>(seen.lowestTargetHp, gEkrGaugeHp[side]);
            seen.lowestActorHp = std::min<int>(seen.lowestActorHp, gEkrGaugeHp[1 - side]);
            if (seen.targetDropFrame < 0 && gEkrGaugeHp[side] < 30) seen.targetDropFrame = seen.frames;
            if (seen.actorDropFrame < 0 && gEkrGaugeHp[1 - side] < 30) seen.actorDropFrame = seen.frames;
        }
        EXPECT_TRUE(gEkrBattleEndFlag) << "the scene ends";
        return seen;
    }
};

TEST_F(EkrHitSceneTest, AMissShowsTheMissTextAndLeavesTheGauge) {
    gBattleHitArrayPc[0].attributes = BATTLE_HIT_ATTR_MISS;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
    const Seen seen = Play();
    EXPECT_EQ(seen.missFrames, 50);
    EXPECT_EQ(seen.lowestTargetHp, 30);
    EXPECT_EQ(seen.targetHiddenFrames, 0);
    EXPECT_EQ(gBanimValid[TargetSide()], 1);
}

// A blow and its counter: both rounds play, the first first (the actor's 5 lowers the target's
// gauge, then the counter's 3 the actor's).
TEST_F(EkrHitSceneTest, ABlowAndItsCounterLowerBothGaugesInTurn) {
    gBattleHitArrayPc[0].hpChange = 5;
    gBattleHitArrayPc[0].info = BATTLE_HIT_INFO_BEGIN;
    gBattleHitArrayPc[1].hpChange = 3;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_RETALIATION;
    gBattleHitArrayPc[2].info = BATTLE_HIT_INFO_END;
    const Seen seen = Play();
    EXPECT_EQ(seen.lowestTargetHp, 25);
    EXPECT_EQ(seen.lowestActorHp, 27);
    ASSERT_GE(seen.targetDropFrame, 0) << "the first round was shown";
    EXPECT_LT(seen.targetDropFrame, seen.actorDropFrame);
}

TEST_F(EkrHitSceneTest, AFinishingBlowBlinksTheSoldierSixTimesAndFadesItOut) {
    gBattleHitArrayPc[0].hpChange = 30;
    gBattleHitArrayPc[0].info = 0;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
    const Seen seen = Play();
    EXPECT_EQ(seen.lowestTargetHp, 0);
    EXPECT_EQ(seen.missFrames, 0);
    // Six blinks of 6 hidden frames, then hidden for good once the fade is over.
    EXPECT_GE(seen.targetHiddenFrames, 36);
    EXPECT_EQ(gBanimValid[TargetSide()], 0);
    EXPECT_EQ(gEkrDeadExist, 0);
}

// The Warden has last words in the test chapter: the windows slide out, the quote plays (A
// moves it on), then the blink and the fade, and the windows come back.
TEST_F(EkrHitSceneTest, AFinishingBlowOnTheWardenPlaysHisLastWordsThenTheFade) {
    gBattleTarget.unit.pCharacterData = GetCharacterData(0x68);
    gBattleHitArrayPc[0].hpChange = 30;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
    const Seen seen = Play(true);
    EXPECT_GT(seen.quoteFrames, 0);
    // The windows out (8 + 7 frames) and back (7) around the quote.
    EXPECT_GT(seen.interludeFrames, seen.quoteFrames + 15);
    EXPECT_EQ(gEkrDeadEventExist, 0);
    EXPECT_GE(seen.targetHiddenFrames, 36);
    EXPECT_EQ(gBanimValid[TargetSide()], 0);
    EXPECT_TRUE(CheckFlag(35)) << "the quote's flag";
    EXPECT_EQ(seen.bg1AfterQuote, 0) << "the quote's bubble left on the scene's effect layer";
}

TEST_F(EkrHitSceneTest, AShotFromTwoSquaresSlidesTheCamera) {
    gBattleActor.unit.xPos = 3;   // the target stands at 5
    gBattleActor.weapon = gBattleActor.weaponBefore = 0x2D;   // the iron bow: the arrow's effect
    gBattleHitArrayPc[0].hpChange = 5;
    gBattleHitArrayPc[1].info = BATTLE_HIT_INFO_END;
    const Seen seen = Play();
    ASSERT_EQ(gEkrDistanceType, EKR_DISTANCE_FAR);
    EXPECT_EQ(seen.lowestTargetHp, 25);
    EXPECT_TRUE(seen.cameras.count(-32) && seen.cameras.count(0));
    EXPECT_TRUE(seen.cameras.count(-16)) << "the slide passes the middle";
    EXPECT_GE(seen.cameras.size(), 8u) << "the camera moves in steps";
}

}  // namespace
