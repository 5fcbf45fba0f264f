// The battle scene's states, one routine per state that runs once a frame until it installs
// the next, and the scene's frame routine while they run.
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrcamera.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrending.h"
#include "game/banim/ekrspelllut.h"
#include "game/banim/ekrentry.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrround.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/engine/game_entry.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/event/event.h"
#include "game/event/evquote.h"
#include "port/bios.h"
#include <cstring>
#include <initializer_list>
#include "port/frame.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_banim.h"

// Every state receives the plain Proc and reads the scene's own fields through this cast, so it is
// valid only for the proc started from gProc_ekrBattle.
static EkrBattleProc* P(Proc* proc) { return reinterpret_cast<EkrBattleProc*>(proc); }
// Replaces the routine the proc repeats. It does not leave the calling state: code after Go still
// runs in that call, and ekrBattleWaitEffectsEnd relies on this to start a camera move after it
// has chosen its successor.
static void Go(Proc* proc, ProcFunc next) { Proc_SetRepeatCb(proc, next); }
// gAnims holds two layers per side at index 2 * side + layer, so the front layers are 0 (left) and
// 2 (right). The slot may be null.
static Anim* FrontAnim(int side) { return gAnims[side ? 2 : 0]; }
// With no gain on either side this answers 1, so a caller that needs a real gain must test for one
// first.
static int GainingSide() { return gBanimExpGain[0] ? 0 : 1; }

// Dragon modes 1 and 2 exchange BG2 and BG3.
static void SetSceneBgPriorities(bool expWindow) {
    int dragon = GetBanimDragonStatusType();
    bool swap = dragon == 1 || dragon == 2;
    // A lower number is drawn in front. BG1 normally lies behind BG0; the experience window is
    // drawn on BG1, so the two change places while it is open.
    BG_SetPriority(0, expWindow ? 1 : 0);
    BG_SetPriority(1, expWindow ? 0 : 1);
    BG_SetPriority(2, swap ? 3 : 2);
    BG_SetPriority(3, swap ? 2 : 3);
}

static void ekrBattleIdleAfterEnd(Proc*) {}
static void ekrBattle_PostDragonStatusEffect(Proc* proc);
static void ekrBattle_TriggerDragonStatusFinished(Proc* proc);
static void ekrNewEkrPopup(Proc* proc);
static void ekrBattle_ExecEkrLvup(Proc* proc);
static void ekrBattleLvupHanlder(Proc* proc);
static void ekrBattleOnBattleEnd(Proc* proc);
static void ekrBattleTriggerNewRoundStart(Proc* proc);
static void ekrBattlePrepareDragonIntro(Proc* proc);
static void ekrBattleExecDragonIntro(Proc* proc);

// The dragon steps go over both sides in turn: the next side's front animation (kept as the
// step's dragon) and its dragon mode (0 without an animation).
static int TakeNextDragonSide(EkrBattleProc* p, Anim** anim) {
    *anim = FrontAnim(p->sideToggle);
    // The wait states 8 and 35 poll this animation in later frames, when the local pointer is
    // gone.
    p->dragonAnim = *anim;
    const int mode = *anim ? GetEkrDragonStatusType(*anim) : 0;
    p->sideToggle = p->sideToggle ? 0 : 1;
    p->sideCount++;
    return mode;
}

// 36.
static void ekrBattle_PostDragonStatusEffect(Proc* proc) {
    // InBattleMainRoutine tests this flag right after the procs have run, so the scene is taken
    // down in this same frame.
    gEkrBattleEndFlag = 1;
    NewEkrNamewinAppear(2, 7, 0);
    EkrRestoreBGM();
    Go(proc, ekrBattleIdleAfterEnd);
}

// 35.
static void ekrBattle_WaitEkrDragonEndIdle(Proc* proc) {
    if (CheckEfrDragonStatusAttrEnd(P(proc)->dragonAnim) == 1) Go(proc, ekrBattle_TriggerDragonStatusFinished);
}

// 34.
static void ekrBattle_TriggerDragonStatusFinished(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // Two sides taken means both were handled. Otherwise each call takes one side, and a side
    // whose mode is not 1 to 3 leaves this state installed, so the next call goes on with the
    // other side.
    if (p->sideCount == 2) {
        Go(proc, ekrBattle_PostDragonStatusEffect);
        return;
    }
    Anim* anim = nullptr;
    const int mode = TakeNextDragonSide(p, &anim);
    if (mode >= 1 && mode <= 3) {
        SetEkrDragonExit(anim);
        Go(proc, ekrBattle_WaitEkrDragonEndIdle);
    }
}

// 33.
static void ekrBattle_PostPopup(Proc* proc) {
    EndEfxWeaponIcon();
    EndEfxHpBarColorChange();
    // The intro walk left sideCount at 2. Without this reset the exit walk would count as finished
    // before it looked at either side.
    P(proc)->sideToggle = gEkrInitialHitSide;
    P(proc)->sideCount = 0;
    Go(proc, ekrBattle_TriggerDragonStatusFinished);
}

// 32.
static void ekrBattle_WaitForPopup(Proc* proc) {
    if (!CheckEkrPopupEnded()) return;
    DeleteAnimsOnPopup();
    Go(proc, ekrBattle_PostPopup);
}

// 31.
static void ekrNewEkrPopup(Proc* proc) {
    NewEkrPopup();
    Go(proc, ekrBattle_WaitForPopup);
}

// 30.
static void ekrBattle_WaitEkrLvupIdle(Proc* proc) {
    if (!CheckEkrLvupDone()) return;
    EndEkrLevelUp();
    Go(proc, ekrNewEkrPopup);
}

// 29.
static void ekrBattle_ExecEkrLvup(Proc* proc) {
    // The promotion comes here straight from state 17, having set the left gain to 1 so that this
    // picks side 0.
    NewEkrLevelup(FrontAnim(gBanimExpGain[0] ? 0 : 1));
    Go(proc, ekrBattle_WaitEkrLvupIdle);
}

static bool LevelsUp() {
    // A level is 100 points: 85 with a gain of 20 makes 105 and levels up, while 85 with 14 makes
    // 99 and does not.
    int side = GainingSide();
    return gBanimExpPrevious[side] + gBanimExpGain[side] >= 100;
}

// 28.
static void ekrBattleLvupHanlder(Proc* proc) {
    EkrBattleProc* p = P(proc);
    p->counter++;
    // The fanfare starts at frame 24, ahead of the level-up screen, which state 29 opens once the
    // count reaches 41. Both tests use LevelsUp, so the sound and the screen cannot disagree.
    if (p->counter == 24 && LevelsUp()) NewEkrLvlupFan();
    if (p->counter < 41) return;
    SpellFx_ClearBG1();
    EkrGauge_Setup44(0);
    SetSceneBgPriorities(false);
    // The closing window left an empty box. Opening it to the full 240 x 160 screen stops the
    // window from hiding BG1.
    EkrSetWin0Box(0, 0, 240, 160);
    p->counter = 0;
    Go(proc, LevelsUp() ? ekrBattle_ExecEkrLvup : ekrNewEkrPopup);
}

// 27.
static void ekrBattleCloseExpWindow(Proc* proc) {
    EkrBattleProc* p = P(proc);
    p->counter++;
    // The box shrinks by a line at the top and at the bottom each frame: 137 to 159 at count 1,
    // and 148 to 148, which is empty, at count 12.
    EkrSetWin0Box(0, 136 + p->counter, 240, 160 - p->counter);
    if (p->counter < 12) return;
    p->counter = 0;
    Go(proc, ekrBattleLvupHanlder);
}

// 26.
static void ekrBattlePostExpBarIdle(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // Sound 116 accompanied the filling bar and is stopped on the first frame here; the full bar
    // then stays for 32 calls in all.
    if (p->counter == 0) DoSx4SongNumStop(116);
    if (++p->counter <= 31) return;
    p->counter = 0;
    Go(proc, ekrBattleCloseExpWindow);
}

// 25.
static void ekrBattleWaitExpBarIdle(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // One point is drawn per frame, and the remainder makes the bar start over at a new level.
    // From 85 with a gain of 20 the counter runs from 85 to 105 inclusive, so the bar shows 85 to
    // 99 and then 0 to 5 in 21 frames.
    EkrDrawExpBar(p->counter % 100);
    p->counter++;
    if (p->counter <= p->target) return;
    p->counter = 0;
    Go(proc, ekrBattlePostExpBarIdle);
}

// 24.
static void ekrBattleStartExpBar(Proc* proc) {
    EkrBattleProc* p = P(proc);
    if (++p->counter < 11) return;
    int side = GainingSide();
    // From here the counter no longer counts frames: it holds the experience on show, and target
    // the value it stops at. Target is not reduced by 100, or a level-up would end the count too
    // early.
    p->counter = gBanimExpPrevious[side];
    p->target = (s16)(gBanimExpPrevious[side] + gBanimExpGain[side]);
    EfxPlaySE(116, 256);
    Sx4PlayWithPostionCtrl(116, 120, 0);
    Go(proc, ekrBattleWaitExpBarIdle);
}

// 23.
static void ekrBattleOpenExpWindow(Proc* proc) {
    EkrBattleProc* p = P(proc);
    p->counter++;
    EkrSetWin0Box(0, 148 - p->counter, 240, 148 + p->counter);
    if (p->counter < 12) return;
    p->counter = 0;
    Go(proc, ekrBattleStartExpBar);
}

// 22.
static void ekrBattleExecExpGain(Proc* proc) {
    BG_SetPosition(1, 0, 0);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    EkrSetWin0Box(0, 148, 240, 148);
    gLCDControlBuffer.winInOut[0] = (u8)((gLCDControlBuffer.winInOut[0] & ~0x3F) | 0x3F);
    // Byte 0 rules the inside of window 0 and byte 2 the outside. 0x3F shows every layer, while
    // 0x3D lacks bit 1, which is BG1, so the experience window is seen only inside the box.
    gLCDControlBuffer.winInOut[2] = (u8)((gLCDControlBuffer.winInOut[2] & ~0x3F) | 0x3D);
    const void* img = FindContentAsset("Img_EkrExpBar");
    const void* tsa = FindContentAsset("Tsa_EkrExpBar");
    const void* pal = FindContentAsset("Pal_ExpBar");
    // The window's tiles and map are stored as they are (the map animation's bar shares them).
    if (img) memcpy(HlvPtr<void>(0x06002000), img, 768);
    // The map is 18 x 3 entries, laid at column 6, row 17. Adding 0x1100 moves each entry by 0x100
    // tiles, which matches the tiles copied to 0x06002000 (0x100 * 32 bytes), and selects palette
    // 1, filled below.
    if (tsa) {
        const u16* src = static_cast<const u16*>(tsa);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 18; x++) gBG1TilemapBuffer[(17 + y) * 32 + 6 + x] = (u16)(src[y * 18 + x] + 0x1100);
        BG_EnableSyncByMask(2);
    }
    if (pal) CopyToPaletteBuffer(pal, 1 * 32, 32);
    if (!img || !tsa || !pal) PORT_LOG_LIMITED(1, "[banim] the experience window's graphics are not in the asset table\n");
    EnablePaletteSync();
    SetSceneBgPriorities(true);
    EkrGauge_Setup44(1);
    // Draws the old value before the window opens, so the bar is already right in the first
    // visible frame.
    EkrDrawExpBar(gBanimExpPrevious[GainingSide()] % 100);
    P(proc)->counter = 0;
    Go(proc, ekrBattleOpenExpWindow);
}

// 21.
static void ekrBattle_WaitForPostBattleAct(Proc* proc) {
    EkrBattleProc* p = P(proc);
    if (++p->counter <= 30) return;
    p->counter = 0;
    // A link arena battle skips the experience window whatever the gains are; elsewhere the window
    // comes only if either side gained something.
    if (gBanimLinkArenaFlag) Go(proc, ekrNewEkrPopup);
    else Go(proc, gBanimExpGain[0] + gBanimExpGain[1] ? ekrBattleExecExpGain : ekrNewEkrPopup);
}

// 20.
static void ekrBattleWaitEffectsEnd(Proc* proc) {
    // Leaves only when no HP bar is moving, no death effect is running and the name windows have
    // finished. Each of these is polled anew every frame.
    if (gEkrHpBarCount || gEkrDeadEventExist || !CheckEkrNamewinAppearUnexist()) return;
    P(proc)->counter = 0;
    Go(proc, ekrBattle_WaitForPostBattleAct);
    // The next state is already installed, so these tests only decide whether a camera move is
    // started towards the experience display; returning early does not hold the scene up.
    if (gAnims[0] && CheckEkrDragonDead(gAnims[0])) return;
    int side = GainingSide();
    if (gEkrInitPosReal != side && FrontAnim(side)) NewEfxFarAttackWithDistance(FrontAnim(side), -1);
}

// 19.
static void ekrBattleOnBattleEnd(Proc* proc) {
    P(proc)->stopRequest = 0;
    Go(proc, ekrBattleWaitEffectsEnd);
}

// The arena goes on with further exchanges until one side falls or B was pressed.
static bool ArenaRoundsOver(EkrBattleProc* p) {
    // The gains are refreshed from the battle units after every exchange, even when the match goes
    // on, because the cleared right-hand gain below applies only to a finished match.
    gBanimExpGain[0] = gpEkrBattleUnitLeft->expGain;
    gBanimExpGain[1] = gpEkrBattleUnitRight->expGain;
    // Result 1 means the left gauge is empty and 2 the right one. The left is tested first, so it
    // decides if both are empty, and a request to stop counts only while both sides still have HP.
    int result = gEkrGaugeHp[0] == 0 ? 1 : gEkrGaugeHp[1] == 0 ? 2 : 0;
    if (!result && p->stopRequest) {
        StopArenaBgmWhenSpeedUp();
        result = 4;
    }
    if (!result) return false;
    if (result == 2 || result == 4) gBanimExpGain[1] = 0;
    ArenaSetResult(result);
    return true;
}

// Round types 6, 7 and 8 count as standing. A missing animation does not, which also lets callers
// use the pointer after a true answer.
static bool Standing(Anim* anim) {
    return anim && anim->currentRoundType >= 6 && anim->currentRoundType <= 8;
}

// The side that struck last keeps its attack's round type once its rounds are over, so the
// wait for both sides to stand would never end: its anims go back to the layout's standing
// type, as the next exchange starts them in.
static void ReturnStrikerToStanding() {
    for (int side = 0; side < 2; side++) {
        Anim* front = FrontAnim(side);
        // A next round type of -1 means no round is left. A side with a round still to play is
        // skipped, so its attack is not cut short.
        if (!front || Standing(front) || GetAnimNextRoundType(front) != -1) continue;
        const int standing = BanimDefaultStandingTypes[gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0];
        PORT_LOG_LIMITED(4, "[banim] arena: side %d ends its rounds in round type %d; back to standing type %d\n", side,
                         front->currentRoundType, standing);
        // Front and back layers are switched together, so that both play the same round type.
        for (Anim* anim : {gAnims[2 * side], gAnims[2 * side + 1]})
            if (anim) SwitchAISFrameDataFromBARoundType(anim, standing);
    }
}

// 18.
static void ekrBattleInRoundIdle(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // A press is remembered until the exchange ends, since B is rarely pressed on exactly that
    // frame. State 16 clears it before each exchange, and only the arena reads it.
    if (gKeyStatusPtr->newKeys & B_BUTTON) p->stopRequest = 1;
    bool over;
    switch (gEkrDistanceType) {
    // Layouts 0 to 2 wait for both sides to finish, while layout 3 wants exactly one done flag
    // set. A distance type outside 0 to 4 never ends the round here.
    case 0: case 1: case 2: over = gBanimDoneFlag[0] && gBanimDoneFlag[1]; break;
    case 3: over = gBanimDoneFlag[0] + gBanimDoneFlag[1] == 1; break;
    case 4: over = true; break;
    default: over = false; break;
    }
    if (!over) return;
    if (gBaArenaFlag && gEkrDistanceType <= 2) {
        // The result reads the gauges: they are final only once the HP bars have stopped.
        if (gEkrHpBarCount) return;
        if (!ArenaRoundsOver(p)) {
            ReturnStrikerToStanding();
            if (!Standing(FrontAnim(0)) || !Standing(FrontAnim(1))) return;
            // Clears bits 2 and 3 of each side's debuff value before the next exchange. Standing
            // has just ruled out null for both front animations.
            for (int side = 0; side < 2; side++) SetUnitEfxDebuff(FrontAnim(side), GetUnitEfxDebuff(FrontAnim(side)) & ~0xC);
            if (FrontAnim(0)->xPosition == 68) NewEfxFarAttackWithDistance(FrontAnim(0), -1);
            // The order matters: the next exchange is worked out, its hits become animation
            // commands, and only then are the old animations cleared and new ones built. The lines
            // above still read the old animations.
            ArenaContinueBattle();
            ParseBattleHitToBanimCmd();
            AnimClearAll();
            UpdateBanimFrame();
            InitMainAnims();
            // State 14 counts from here, so a further exchange starts 31 calls later. The proc
            // itself carries on and skips the intro states 1 to 13.
            p->counter = 0;
            Go(proc, ekrBattleTriggerNewRoundStart);
            return;
        }
    }
    Go(proc, ekrBattleOnBattleEnd);
}

// 17.
static void ekrBattle_WaitPromotionIdle(Proc* proc) {
    if (!EkrClasschgFinished()) return;
    EndEkrClasschg();
    // The left side's gain of 1 makes the level-up screen take the left (promoted) unit; the
    // screen follows at once, whatever experience the unit had.
    gBanimExpGain[0] = 1;
    Go(proc, ekrBattle_ExecEkrLvup);
}

// 16.
static void ekrBattle_StartPromotion(Proc* proc) {
    // A promotion has no rounds: it goes through the class change to the level-up screen and never
    // enters state 18.
    if (gEkrDistanceType == EKR_DISTANCE_PROMOTION) {
        NewEkrClassChg(gAnims[2]);
        Go(proc, ekrBattle_WaitPromotionIdle);
        return;
    }
    P(proc)->stopRequest = 0;
    Go(proc, ekrBattleInRoundIdle);
}

// 15.
static void ekrBattleReleaseIntroLoop(Proc* proc) {
    // Held at 1 since ekrBattle_Init and released only now, after state 14 has flagged the
    // animations and cleared the done flags.
    gCtrlC01Blocking = 0;
    Go(proc, ekrBattle_StartPromotion);
}

// 14.
static void ekrBattleTriggerNewRoundStart(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // The wait depends on the count left by the state before. After the camera pan it is 8, so 23
    // calls follow; after a triangle attack it is 30, so the first call passes.
    if (++p->counter <= 30) return;
    for (int side = 0; side < 2; side++) {
        // Both layers of each valid side get the stop and round-end flags in the same frame, so
        // that they move on together.
        if (gBanimValid[side] != 1) continue;
        for (int layer = 0; layer < 2; layer++) {
            Anim* anim = gAnims[2 * side + layer];
            if (!anim) continue;
            anim->state2 |= ANIM_EVENT_STOP;
            anim->state3 |= BANIM_FLAG_ROUND_END;
        }
    }
    // Flags still set from the last arena exchange would make state 18 take the new one as
    // finished at once.
    gBanimDoneFlag[0] = gBanimDoneFlag[1] = 0;
    Go(proc, ekrBattleReleaseIntroLoop);
}

// 13.
static void ekrBattleWaitTriangleIdle(Proc* proc) {
    if (!CheckEkrTriangleInvalid()) return;
    P(proc)->counter = 30;
    Go(proc, ekrBattleTriggerNewRoundStart);
}

// 12.
static void ekrBattleExecTriangleAtk(Proc* proc) {
    if (gpEkrTriangleUnits[0]) {
        NewEkrTriangle(gAnims[2]);
        Go(proc, ekrBattleWaitTriangleIdle);
    } else {
        Go(proc, ekrBattleTriggerNewRoundStart);
    }
}

// 11.
static void ekrBattleSetFlashingEffect(Proc* proc) {
    NewEfxStatusUnit(gAnims[0]);
    NewEfxStatusUnit(gAnims[2]);
    NewEfxWeaponIcon(gBanimEffectiveness[0], gBanimEffectiveness[1]);
    // Comes after both status procs have been started, since it switches off the left side's one.
    if (gBattleStats.config & BATTLE_CONFIG_REFRESH) DisableEfxStatusUnits(gAnims[0]);
    NewEfxHpBarColorChange();
    Go(proc, ekrBattleExecTriangleAtk);
}

// 10.
static void ekrBattleWaitCameraPan(Proc* proc) {
    if (++P(proc)->counter < 8) return;
    Go(proc, ekrBattleSetFlashingEffect);
}

// 9.
static void ekrBattlePostEkrDragonIntro(Proc* proc) {
    // If the camera already starts on the side that strikes first, there is nothing to pan to and
    // the eight-frame wait is skipped.
    if (gEkrInitPosReal == gEkrInitialHitSide) {
        Go(proc, ekrBattleSetFlashingEffect);
        return;
    }
    if (FrontAnim(gEkrInitPosReal)) NewEfxFarAttackWithDistance(FrontAnim(gEkrInitPosReal), -1);
    P(proc)->counter = 0;
    Go(proc, ekrBattleWaitCameraPan);
}

// 8.
static void ekrBattleWaitDragonIntro(Proc* proc) {
    if (CheckEfrDragonStatusAttrPrepared(P(proc)->dragonAnim) == 1) Go(proc, ekrBattleExecDragonIntro);
}

// 7.
static void ekrBattleExecDragonIntro(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // Works like the exit walk: a side without a dragon mode is passed over on the next call, and
    // a side with one goes through state 8 and comes back here, until both are done.
    if (p->sideCount == 2) {
        Go(proc, ekrBattlePostEkrDragonIntro);
        return;
    }
    Anim* anim = nullptr;
    const int mode = TakeNextDragonSide(p, &anim);
    switch (mode) {
    case 1: NewEkrDragonDracoZombie(anim); break;
    case 2: NewEkrDragonDemonKing(anim); break;
    case 3: NewEkrDragonTransformation(anim); break;
    default: return;
    }
    Go(proc, ekrBattleWaitDragonIntro);
}

// 6.
static void ekrBattlePrepareDragonIntro(Proc* proc) {
    P(proc)->sideToggle = gEkrInitialHitSide;
    P(proc)->sideCount = 0;
    Go(proc, ekrBattleExecDragonIntro);
}

// The screen a battle event talks over: the gauge shown, the info display let go, BG0 clear at
// the quake's base offset, BG1 home.
void EkrBattleEventScreen() {
    // The gauge, info display and 4C50 calls here are each undone in EkrBattleAfterEventScreen, so
    // the two functions must be used as a pair.
    EnableEkrGauge();
    AsyncEkrDispUP();
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_SetPosition(0, gEkrBg0QuakeVec[0], gEkrBg0QuakeVec[1]);
    BG_SetPosition(1, 0, 0);
    BG_EnableSyncByMask(1);
    EkrGauge_Set4C50();
}

// After the event: the windows slide back in, the gauge hidden, the info display held again.
void EkrBattleAfterEventScreen() {
    // The quote's bubble leaves its entries on BG1, the scene's effect layer: cleared as at the
    // scene's start, or the box stays over the scene (in the text windows' colours) and the map.
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
    NewEkrWindowAppear(0, 7);
    NewEkrNamewinAppear(0, 7, 0);
    DisableEkrGauge();
    UnAsyncEkrDispUP();
    EkrGauge_Clr4C50();
}

// 5.
static void ekrBattleWaitWindowsBack(Proc* proc) {
    if (!CheckEkrWindowAppearUnexist()) return;
    P(proc)->counter = 0;
    Go(proc, ekrBattlePrepareDragonIntro);
}

// 4.
static void ekrBattleWaitPreEvent(Proc* proc) {
    // Nothing on the screen is put back while the event engine still runs, because the quote is
    // using these layers.
    if (BattleEventEngineExists()) return;
    EfxPrepareScreenFx();
    EkrBattleAfterEventScreen();
    Go(proc, ekrBattleWaitWindowsBack);
}

// 3.
static void ekrBattle_HandlePreEventMaybe(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // The gauge and name windows must have finished sliding out before the screen is handed to the
    // event.
    if (!CheckEkrWindowAppearUnexist()) return;
    EkrBattleEventScreen();
    if (p->quoteFlag == 1) {
        int first = gEkrInitialHitSide;
        CallBattleQuoteEventsIfAny(gEkrPids[first], gEkrPids[1 - first]);
        p->quoteFlag = 0;
    }
    Go(proc, ekrBattleWaitPreEvent);
}

// 2.
static void ekrBattleMain(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // In the arena the count starts at 0 and the 30th call goes on, which leaves time for the
    // 17-frame fade from black. Elsewhere ekrBattle_Init sets 30 and the first call passes.
    if (p->counter < 30) {
        p->counter++;
        if (p->counter < 30) return;
    }
    p->counter = 0;
    if (gBanimLinkArenaFlag || p->quoteFlag != 1) {
        Go(proc, ekrBattlePrepareDragonIntro);
        return;
    }
    NewEkrWindowAppear(1, 7);
    NewEkrNamewinAppear(1, 7, 0);
    Go(proc, ekrBattle_HandlePreEventMaybe);
}

// 1.
static void ekrBattle_Init(Proc* proc) {
    EkrBattleProc* p = P(proc);
    // The starting camera position: 0 when it begins on the right side. On the left it is -240, a
    // full screen width away, or only -32 in the EKR_DISTANCE_FAR layout.
    gEkrBgPosition = gEkrInitPosReal == 0 ? (gEkrDistanceType == EKR_DISTANCE_FAR ? -32 : -240) : 0;
    // Each side's base x (the left one as far off as the layout puts it), and the platforms
    // under the camera.
    gEkrXPosBase[0] = (s16)-BanimLeftDefaultPos[gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0];
    gEkrXPosBase[1] = 0;
    BanimSetBg2Position(gEkrBgPosition);
    InitMainAnims();
    RegisterEkrDragonStatusType();
    InitEkrDragonStatus();
    gCtrlC01Blocking = 1;
    p->counter = gBaArenaFlag ? 0 : 30;
    int first = gEkrInitialHitSide;
    // Decided once here and kept, because states 2 and 3 act on it later; state 3 clears it after
    // the call so the quote runs once.
    p->quoteFlag = ShouldCallBattleQuote(gEkrPids[first], gEkrPids[1 - first]);
    p->stateFrames = 0;
    p->lastState = nullptr;
    Proc_Break(proc);
}

static void ekrBattleOnEnd(Proc*) {}

// Only ekrBattle_Init breaks out of its repeat. From ekrBattleMain on, each state swaps the
// routine of the second repeat and none breaks, so the script does not run to its end:
// InBattleMainRoutine ends the proc.
const ProcCmd gProc_ekrBattle[] = {
    PROC_NAME("ekrBattle"),
    PROC_ONEND(ekrBattleOnEnd),
    PROC_REPEAT(ekrBattle_Init),
    PROC_REPEAT(ekrBattleMain),
    PROC_END,
};

// Clears the counters and pointers shared by the effects. A count left over from an earlier scene
// would keep state 20 waiting, since it needs gEkrHpBarCount and gEkrDeadEventExist at zero.
void EkrEfxStatusClear() {
    gEkrHpBarCount = 0;
    gEkrDeadEventExist = 0;
    gEfxSpecalEffectExist[0] = gEfxSpecalEffectExist[1] = 0;
    gEfxSideExtraAnim[0] = gEfxSideExtraAnim[1] = nullptr;
    gEfxSoundSeExist = 0;
    gEfxSpellAnimExists = 0;
    gEfxTerrainLayerLow = 0;
    gEfxBgSemaphore = 0;
    gpProcEfxStatusUnits[0] = gpProcEfxStatusUnits[1] = nullptr;
}

void NewEkrBattle() {
    AnimClearAll();
    gpProcEkrBattle = Proc_Start(gProc_ekrBattle, PROC_TREE(3));
    SetMainUpdateRoutine(InBattleMainRoutine);
    EkrEfxStatusClear();
    // The last scene left this at 1; if it stayed set, the first frame of InBattleMainRoutine
    // would end the new proc.
    gEkrBattleEndFlag = 0;
    gCtrlC01Blocking = 0;
    EkrPlayMainBGM();
}

void MainUpdateEkrBattle() {
    ClearSprites();
    UnregisterEfxSoundSeExist();
    if (GetGameLock() == 0) Proc_Run(gProcTreeRootArray[2]);
    // The scene's states live in tree 3 and run before AnimUpdateAll, so flags they set on an
    // animation are seen in the same frame. The sprite list is emptied first because everything
    // after adds to it.
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[5]);
    PushSpriteLayerObjects(0);
    Proc_Run(gProcTreeRootArray[1]);
    AnimUpdateAll();
    BattleAIS_ExecCommands();
    Ostravel_AstraCopiesDraw();
    Ostravel_SkillBannerTick();
    Proc_Run(gProcTreeRootArray[4]);
    PushSpriteLayerObjects(13);
    EkrSpellWatchFrame();
    EkrScenePoolSample();
}

ProcFunc GetEkrBattleState() { return gpProcEkrBattle ? gpProcEkrBattle->repeatRoutine : nullptr; }

#define EKR_STATE(fn) {fn, #fn}
// Pairs each state with its own name through the macro's #fn. A state missing from this table
// still works, but the debug message can then only call it "a state".
static const struct {
    ProcFunc fn;
    const char* name;
} kStates[] = {
    EKR_STATE(ekrBattle_Init), EKR_STATE(ekrBattleMain), EKR_STATE(ekrBattle_HandlePreEventMaybe),
    EKR_STATE(ekrBattleWaitPreEvent), EKR_STATE(ekrBattleWaitWindowsBack), EKR_STATE(ekrBattlePrepareDragonIntro),
    EKR_STATE(ekrBattleExecDragonIntro), EKR_STATE(ekrBattleWaitDragonIntro), EKR_STATE(ekrBattlePostEkrDragonIntro),
    EKR_STATE(ekrBattleWaitCameraPan), EKR_STATE(ekrBattleSetFlashingEffect), EKR_STATE(ekrBattleExecTriangleAtk),
    EKR_STATE(ekrBattleWaitTriangleIdle), EKR_STATE(ekrBattleTriggerNewRoundStart),
    EKR_STATE(ekrBattleReleaseIntroLoop), EKR_STATE(ekrBattle_StartPromotion),
    EKR_STATE(ekrBattle_WaitPromotionIdle), EKR_STATE(ekrBattleInRoundIdle), EKR_STATE(ekrBattleOnBattleEnd),
    EKR_STATE(ekrBattleWaitEffectsEnd), EKR_STATE(ekrBattle_WaitForPostBattleAct), EKR_STATE(ekrBattleExecExpGain),
    EKR_STATE(ekrBattleOpenExpWindow), EKR_STATE(ekrBattleStartExpBar), EKR_STATE(ekrBattleWaitExpBarIdle),
    EKR_STATE(ekrBattlePostExpBarIdle), EKR_STATE(ekrBattleCloseExpWindow), EKR_STATE(ekrBattleLvupHanlder),
    EKR_STATE(ekrBattle_ExecEkrLvup), EKR_STATE(ekrBattle_WaitEkrLvupIdle), EKR_STATE(ekrNewEkrPopup),
    EKR_STATE(ekrBattle_WaitForPopup), EKR_STATE(ekrBattle_PostPopup),
    EKR_STATE(ekrBattle_TriggerDragonStatusFinished), EKR_STATE(ekrBattle_WaitEkrDragonEndIdle),
    EKR_STATE(ekrBattle_PostDragonStatusEffect), EKR_STATE(ekrBattleIdleAfterEnd),
};

const char* GetEkrBattleStateName() {
    ProcFunc fn = GetEkrBattleState();
    for (const auto& s : kStates)
        if (s.fn == fn) return s.name;
    return nullptr;
}

// No state gives up waiting; a debug build says so once when one has waited 20 seconds.
static void WatchState() {
#ifndef NDEBUG
    // The caller has checked that the scene proc exists. Testing for exactly 1200 fires once per
    // stay, and any change of routine starts the count again.
    EkrBattleProc* p = reinterpret_cast<EkrBattleProc*>(gpProcEkrBattle);
    ProcFunc now = p->repeatRoutine;
    if (now != p->lastState) {
        p->lastState = now;
        p->stateFrames = 0;
    } else if (++p->stateFrames == 1200) {
        const char* name = GetEkrBattleStateName();
        PORT_LOG_LIMITED(1, "[banim] the battle scene has waited in %s for 1200 frames\n", name ? name : "a state");
    }
#endif
}

void InBattleMainRoutine() {
    // Keys are read before the states run, so state 18 sees a press of B in the frame it happens.
    UpdateKeyStatus(gKeyStatusPtr);
    MainUpdateEkrBattle();
    if (gpProcEkrBattle) WatchState();
    if (gEkrBattleEndFlag == 1) {
        // The proc is ended and its pointer cleared before the closing routine runs, so
        // GetEkrBattleState answers null from then on.
        if (gpProcEkrBattle) Proc_End(gpProcEkrBattle);
        gpProcEkrBattle = nullptr;
        EkrMainEndExec();
    }
    gBmSt.mainLoopEnded = 1;
    // The scanline is read before the wait for VBlank, so it tells how far the screen had got when
    // the frame's work was done.
    gBmSt.vcount = REG_VCOUNT;
    VBlankIntrWait();
}

void EkrDrawExpBar(int v) {
    // The tile codes live in the scene proc, so the bar can be drawn only while that proc exists.
    // Callers pass 0 to 99.
    u16* codes = reinterpret_cast<EkrBattleProc*>(gpProcEkrBattle)->expBarCodes;
    EkrModifyBarfx(codes, v);
    const u8* tiles = static_cast<const u8*>(FindContentAsset("Img_EkrExpBarChange"));
    const u8* digits = static_cast<const u8*>(FindContentAsset("Img_BarNumfx"));
    if (!tiles || !digits) {
        PORT_LOG_LIMITED(1, "[banim] the experience bar's tiles are not in the asset table\n");
        return;
    }
    u8* staging = gEkrBarfxBuf;
    for (int i = 0; i < 13; i++)
        for (int b = 0; b < 32; b++) staging[32 * i + b] = tiles[32 * codes[i] + b];
    // A tens digit of 0 uses glyph 10 instead of the digit 0: 85 takes glyphs 8 and 5, while 7
    // takes glyphs 10 and 7.
    int tens = (v / 10) % 10, units = v % 10;
    for (int b = 0; b < 32; b++) {
        staging[32 * 13 + b] = digits[32 * (tens ? tens : 10) + b];
        staging[32 * 14 + b] = digits[32 * units + b];
    }
    // Thirteen bar tiles and two digits make 15 * 32 = 480 bytes. The target is 0x1A0 bytes, or 13
    // tiles, past the window's tiles at 0x06002000, so it replaces part of what state 22 copied
    // there.
    RegisterDataMove(staging, HlvPtr<void>(0x060021A0), 480);
}
