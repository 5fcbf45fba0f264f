// The battle scene's entry, its daemon and the opening sequence: the window closes on the
// two units, the map darkens, the units and platforms zoom into the scene, the windows slide
// in, then the scene's states start beside the background's fade-in.
#include "game/banim/ekrentry.h"
#include <cstdio>
#include "game/banim/ekrbackground.h"
#include "game/banim/ekrbattle.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrending.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrspelllut.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrround.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/frame.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Takes screen pixels as left, top, right, bottom, but each register pair keeps its far edge in
// the first byte, so the order swaps here. Each edge is cut to a byte: 240 and 160 fit, while a
// value above 255 or below 0 would wrap round.
void EkrSetWin0Box(int left, int top, int right, int bottom) {
    gLCDControlBuffer.winH[0] = (u8)right;
    gLCDControlBuffer.winH[1] = (u8)left;
    gLCDControlBuffer.winV[0] = (u8)bottom;
    gLCDControlBuffer.winV[1] = (u8)top;
}

// A map tile is 16 pixels wide, so the mean of two tile centres, x * 16 + 8 each, reduces to (x0 +
// x1 + 1) * 8. Tiles 3 and 5 give 72, the centre of tile 4.
void EkrGetCentrePoint(int* cx, int* cy) {
    *cx = (gEkrBmLocation[0] + gEkrBmLocation[2] + 1) * 8;
    *cy = (gEkrBmLocation[1] + gEkrBmLocation[3] + 1) * 8;
}

// ---- The daemon ----

// The most tasks and sprites the scene has had alive at the end of any of its frames, for
// the log line at its end.
static struct {
    int procs, anims;
} sScenePeak;

// Called once when the daemon starts and then near the end of MainUpdateEkrScreen, after that
// frame's tasks and sprites have been updated. Tasks are counted as the pool's size less its free
// slots, so tasks outside the scene count too.
void EkrScenePoolSample() {
    const int procs = kProcMax - CountFreeProcs(), anims = CountLiveAnims();
    if (procs > sScenePeak.procs) sScenePeak.procs = procs;
    if (anims > sScenePeak.anims) sScenePeak.anims = anims;
}

// Never breaks, so the daemon stays on this step until EndEkrBattleDeamon or something else ends
// the task.
static void ekrBattleDeamonIdle(Proc*) {}

// Undoes NewEkrBattleDeamon: UnlockGame pairs with its LockGame, and clearing the pointer makes a
// later EndEkrBattleDeamon do nothing. The lock is logged after the release, so the line shows the
// count left over.
static void ekrBattleDeamon_Destructor(Proc*) {
    gBattleDeamonActive = 0;
    gpProcEkrBattleDeamon = nullptr;
    UnlockGame();
    EkrSpellWatchSceneOver();
    PORT_LOG_LIMITED(64, "[banim] the scene's peaks: %d of %d tasks, %d of %d sprites\n", sScenePeak.procs, kProcMax,
                     sScenePeak.anims, kAnimPoolSize);
    PORT_LOG_LIMITED(64, "[banim] the battle scene is over: the game lock back at %d\n", GetGameLock());
}

const ProcCmd gProc_ekrBattleDeamon[] = {
    PROC_NAME("ekrBattleDaemon"),
    PROC_ONEND(ekrBattleDeamon_Destructor),
    PROC_REPEAT(ekrBattleDeamonIdle),
    PROC_END,
};

// Each side's HP as the scene will show it, hit by hit (the HP list), for the log.
static void LogHpList() {
    // The list interleaves the sides: even entries are the left side's, odd ones the right's. The
    // first entry of each side is printed without testing for the 0xFFFF end mark. The loop goes
    // on only while six bytes or more remain, enough for a space, four digits and the terminator.
    char text[2][80];
    for (int side = 0; side < 2; side++) {
        int n = 0;
        text[side][0] = 0;
        for (int i = side; i < kEfxHpLutEntries && n < (int)sizeof text[side] - 5; i += 2) {
            if (i >= 2 && gEfxHpLut[i] == 0xFFFF) break;
            n += snprintf(text[side] + n, sizeof text[side] - n, " %d", GetEfxHp(i));
        }
    }
    PORT_LOG_LIMITED(64, "[banim] the HP shown: left%s; right%s\n", text[0], text[1]);
}

void NewEkrBattleDeamon() {
    gpProcEkrBattleDeamon = Proc_Start(gProc_ekrBattleDeamon, PROC_TREE(3));
    gBattleDeamonActive = 1;
    // The peaks outlive a scene, so they are reset before the first sample; otherwise an earlier,
    // busier scene would show in this one's log line.
    sScenePeak.procs = sScenePeak.anims = 0;
    EkrScenePoolSample();
    LockGame();
    LogHpList();
    PORT_LOG_LIMITED(64, "[banim] the battle scene starts: the game lock raised to %d\n", GetGameLock());
}

void EndEkrBattleDeamon() {
    if (gpProcEkrBattleDeamon) Proc_End(gpProcEkrBattleDeamon);
}

int IsBattleDeamonActive() { return gBattleDeamonActive == 1; }

// ---- The frame routine of the opening, the ending and the variants ----

void MainUpdateEkrScreen() {
    // The order matters: input is read and the sprite list cleared before any task runs, and the
    // task trees run before AnimUpdateAll, so what a task changes on a sprite is there for the
    // same frame's update. Tree 0 is not run here; the flashes in it run from the VBlank handler.
    UpdateKeyStatus(gKeyStatusPtr);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[1]);
    // The daemon's lock keeps the count above zero, so the tasks of tree 2 stand still while the
    // scene lives.
    if (GetGameLock() == 0) Proc_Run(gProcTreeRootArray[2]);
    Proc_Run(gProcTreeRootArray[3]);
    Proc_Run(gProcTreeRootArray[5]);
    PushSpriteLayerObjects(0);
    Proc_Run(gProcTreeRootArray[4]);
    AnimUpdateAll();
    BattleAIS_ExecCommands();
    PushSpriteLayerObjects(13);
    EkrScenePoolSample();
    gBmSt.mainLoopEnded = 1;
    // Read before the wait, so it records the scanline at which this frame's work finished.
    gBmSt.vcount = REG_VCOUNT;
    VBlankIntrWait();
}

// ---- The opening sequence ----

static EkrStepProc* Step(Proc* proc) { return reinterpret_cast<EkrStepProc*>(proc); }

static void ekrBaStart_InitScreen(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer = 0;
    p->duration = 15;
    int cx, cy;
    EkrGetCentrePoint(&cx, &cy);
    // The centre is kept in the task because the next step needs it on each of its calls.
    p->a = (s16)cx;
    p->b = (s16)cy;
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
    SetBlendConfig(BLEND_DARKEN, 0, 0, 4);
    SetBlendTargetA(0, 0, 0, 1, 0);
    SetBlendTargetB(0, 0, 0, 0, 0);
    // Clears the three window enable bits and sets only window 0's.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xE000) | 0x2000);
    EkrSetWin0Box(0, 0, 240, 160);
    // Inside window 0 the four backgrounds and the sprites show without the colour effect. Outside
    // it (0x2F) the backgrounds show with the effect on and the sprites are off, so the darkening
    // spreads as the window closes.
    gLCDControlBuffer.winInOut[0] = 0x1F;
    gLCDControlBuffer.winInOut[2] = 0x2F;
    Proc_Break(proc);
}

// The timer runs from 1 to 15. At 15 the four edges meet at the centre point, and in that same
// call the window is opened to the full screen again, after the darkening has moved from the blend
// unit into the palette.
static void ekrBaStart_SreenFailIn(Proc* proc) {
    EkrStepProc* p = Step(proc);
    p->timer++;
    int t = p->timer, d = p->duration;
    EkrSetWin0Box(Interpolate(0, 0, p->a, t, d), Interpolate(0, 0, p->b, t, d), Interpolate(0, 240, p->a, t, d),
                  Interpolate(0, 160, p->b, t, d));
    if (p->timer != p->duration) return;
    // Sprites are allowed outside the window again, undoing the 0x2F set by the first step.
    gLCDControlBuffer.winInOut[2] |= 0x10;
    InitOam(0);
    BMapDispSuspend();
    EkrSetWin0Box(0, 0, 240, 160);
    // Level 4 of 16 takes a quarter off each colour, the same share as the blend level of 4 used
    // until now. Inside the reopened window the blend no longer applies, so the palette has to
    // carry the darkening on.
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, 4);
    EnablePaletteSync();
    EndAllMus();
    Proc_Break(proc);
}

// The gauge and the display task are made first because the Set4C and Set50 calls that follow act
// on them. In single-unit combat the side without a valid animation picks the call; a promotion
// makes the 4C pair of calls whatever the valid flags say.
static void ekrBaStart_InitBattleScreen(Proc* proc) {
    NewEkrGauge();
    NewEkrDispUP();
    if (gEkrDistanceType == EKR_DISTANCE_MONOCOMBAT) {
        if (!gBanimValid[0]) {
            EkrGauge_Set4C();
            EkrDispUpSet4C();
        }
        if (!gBanimValid[1]) {
            EkrGauge_Set50();
            EkrDispUpSet50();
        }
    }
    if (gEkrDistanceType == EKR_DISTANCE_PROMOTION) {
        EkrGauge_Set4C();
        EkrDispUpSet4C();
    }
    EfxClearScreenFx();
    NewEkrUnitKakudai(0);
    NewEkrBaseKaiten(0);
    NewEkrWindowAppear(0, 11);
    NewEkrNamewinAppear(0, 11, 0);
    NewEkrBaseAppear(0, 11);
    // The closing window left the timer at 15; without this reset the next step's wait would be
    // over on its first call.
    Step(proc)->timer = 0;
    Proc_Break(proc);
}

// Waits out the 11 frames given to the sliding windows and goes on at the twelfth call. With no
// background (gBanimBG is 0) or with a dragon status, the battle starts and the task ends here, so
// the three background steps below never run.
static void ekrBaStart_ExecEkrBattle6C(Proc* proc) {
    EkrStepProc* p = Step(proc);
    if (++p->timer <= 11) return;
    if (gBanimBG == 0 || GetBanimDragonStatusType() != 0) {
        NewEkrBattle();
        Proc_End(proc);
        return;
    }
    p->timer = 0;
    // The battle is started before the fade steps, so its states run beside them.
    NewEkrBattle();
    Proc_Break(proc);
}

// Makes nine calls, timer 0 to 8, taking the level from 4, where the opening left it, to 16, which
// is black. The test comes after the drawing, so level 16 is drawn before the step ends.
static void ekrBaStart_BgFadeOut(Proc* proc) {
    EkrStepProc* p = Step(proc);
    EfxChapterMapFadeOUT(Interpolate(0, 4, 16, p->timer, 8));
    if (p->timer++ < 8) return;
    p->timer = 0;
    Proc_Break(proc);
}

// gBanimBG counts from 1, with 0 for none, hence the minus one. Level 16 blacks out banks 6 to 15
// in the palette buffer, so the next step can bring the new image up from black.
static void ekrBaStart_MergeBG(Proc* proc) {
    PutBanimBG(gBanimBG - 1);
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, 16);
    Step(proc)->timer = 0;
    Proc_Break(proc);
}

static void ekrBaStart_BgPaletteIn(Proc* proc) {
    EkrStepProc* p = Step(proc);
    // The background's colours are loaded afresh on each call because the darkening works in
    // place; without that, each level would be applied on top of the one before.
    PutBanimBgPAL(gBanimBG - 1);
    EfxPalBlackInOut(gPaletteBuffer, 6, 10, Interpolate(0, 16, 0, p->timer, 8));
    EnablePaletteSync();
    if (p->timer++ < 8) return;
    Proc_Break(proc);
}

const ProcCmd ProcScr_ekrBattleStarting[] = {
    PROC_NAME("ekrBattleStarting"),
    PROC_REPEAT(ekrBaStart_InitScreen),
    PROC_REPEAT(ekrBaStart_SreenFailIn),
    PROC_REPEAT(ekrBaStart_InitBattleScreen),
    PROC_REPEAT(ekrBaStart_ExecEkrBattle6C),
    PROC_REPEAT(ekrBaStart_BgFadeOut),
    PROC_REPEAT(ekrBaStart_MergeBG),
    PROC_REPEAT(ekrBaStart_BgPaletteIn),
    PROC_END,
};

void NewEkrBattleStarting() { Proc_Start(ProcScr_ekrBattleStarting, PROC_TREE(3)); }

// ---- Entering and leaving ----

void BeginAnimsOnBattleAnimations() {
    // The arena and then the Hensei case are tested first and take over completely: neither starts
    // the daemon here nor sets this frame routine.
    if (GetBattleAnimArenaFlag() == 1) {
        BeginAnimsOnBattle_Arena();
        return;
    }
    if (CheckBanimHensei() == 1) {
        BeginAnimsOnBattle_Hensei();
        return;
    }
    NewEkrBattleDeamon();
    AnimClearAll();
    gEkrInitPosReal = GetBanimInitPosReal();
    NewEkrBattleStarting();
    // Empties the slots so that code which tests them, such as SetEkrFrontAnimPostion, finds no
    // sprite until the scene has put its own there.
    for (Anim*& anim : gAnims) anim = nullptr;
    SetMainUpdateRoutine(MainUpdateEkrScreen);
    SetPrimaryHBlankHandler(nullptr);
}

// Tests the same two special cases in the same order as the entry, but takes the arena from the
// gBaArenaFlag variable instead of asking GetBattleAnimArenaFlag.
void EkrMainEndExec() {
    if (gBaArenaFlag == 1) {
        ExecBattleAnimArenaExit();
        return;
    }
    if (CheckBanimHensei() == 1) {
        ExecEkrHenseiEnd();
        return;
    }
    NewEkrbattleending();
    SetMainUpdateRoutine(MainUpdateEkrScreen);
}
