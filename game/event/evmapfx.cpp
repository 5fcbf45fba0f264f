// The event map effects (earthquake, warp, stone shatter) and the game-over sequence.
#include "game/event/evmapfx.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evscr.h"
#include "game/bmap/sms.h"
#include "game/engine/sysutil.h"
#include "game/engine/util.h"
#include "game/opening/opening.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/sound_driver.h"

namespace {

// Bit 1 of the config byte turns sound effects off. PlaySe tests it on each call, so a change of
// the option takes effect with the next sound.
bool SoundEffectsOff() { return gPlaySt.config & 0x02; }
void PlaySe(int song) {
    if (!SoundEffectsOff()) sx4SongNumStart((u16)song);
}

constexpr int kSongQuake = 618, kSongWarpStart = 180, kSongWarpEnd = 181, kSongStoneShatter = 726;
constexpr int kSongGameOver = 62;

}  // namespace

// ---- Earthquake ----

static EventQuakeProc* Quake() { return reinterpret_cast<EventQuakeProc*>(Proc_Find(ProcScr_EventEarthQuake)); }

// On odd frames: the map's camera or BG3 moves by 2 pixels and back.
static void EventEarthQuakeMain(Proc* proc) {
    EventQuakeProc* q = reinterpret_cast<EventQuakeProc*>(proc);
    u32 clock = GetGameClock();
    // Even frames are skipped, so bit 1 of the clock flips between one working frame and the next:
    // clocks 1, 3, 5, 7 give 0, 2, 0, 2 from clock & 2.
    if (!(clock & 1)) return;
    if (q->kind == EVQUAKE_MAP) {
        // The exclusive or needs no saved position: a camera at 48 goes to 50 on one pass and back
        // to 48 on the next. This holds while the camera starts on a multiple of 4, which
        // EndEventEarthQuake also relies on.
        if (q->direction == EVQUAKE_HORIZONTAL)
            gBmSt.cameraX ^= 2;
        else
            gBmSt.cameraY ^= 2;
        RenderBmMap();
    } else {
        if (q->direction == EVQUAKE_HORIZONTAL)
            BG_SetPosition(3, (int)(clock & 2), 0);
        else
            BG_SetPosition(3, 0, (int)(clock & 2));
    }
}

// The main routine has no exit of its own, so the task shakes until EndEventEarthQuake ends it.
// The leading yield leaves the starter time to store the kind and direction that the first pass
// reads.
const ProcCmd ProcScr_EventEarthQuake[] = {
    PROC_YIELD,
    PROC_REPEAT(EventEarthQuakeMain),
    PROC_END,
};

void StartEventEarthQuake(int kind, int direction, int sound) {
    EventQuakeProc* q = Quake();
    if (!q) {
        if (sound == 1) PlaySe(kSongQuake);
        // The task hangs from tree 3, not from the event engine, so it blocks no script and its
        // life is not tied to the script that started it.
        q = reinterpret_cast<EventQuakeProc*>(Proc_Start(ProcScr_EventEarthQuake, PROC_TREE(3)));
        if (!q) return;
    }
    q->kind = (u8)kind;
    q->direction = (u8)direction;
}

void EndEventEarthQuake() {
    EventQuakeProc* q = Quake();
    if (!q) return;
    if (q->kind == EVQUAKE_MAP) {
        // Clearing the low two bits takes back a half-finished shake: 50 becomes 48, and 48 stays.
        // Both axes are handled because the direction may have been changed while the quake ran.
        gBmSt.cameraX &= ~3;
        gBmSt.cameraY &= ~3;
    } else {
        BG_SetPosition(3, 0, 0);
    }
    // The kind has to be read before this, since the task's fields are not to be used once it has
    // ended.
    Proc_End(reinterpret_cast<Proc*>(q));
    Sound_FadeOutSE(4);
}

// ---- Warp ----

// Warp out: columns 0, 4, ..., 28 of row 0, then of row 7; warp in the same cells backwards.
const u8 Vectors_EventWarp1[17][4] = {
    {0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}, {24, 0}, {28, 0},
    {0, 7}, {4, 7}, {8, 7}, {12, 7}, {16, 7}, {20, 7}, {24, 7}, {28, 7}, {255, 0},
};
const u8 Vectors_EventWarp2[17][4] = {
    {28, 7}, {24, 7}, {20, 7}, {16, 7}, {12, 7}, {8, 7}, {4, 7}, {0, 7},
    {28, 0}, {24, 0}, {20, 0}, {16, 0}, {12, 0}, {8, 0}, {4, 0}, {0, 0}, {255, 0},
};

static EventWarpProc* AsWarp(Proc* proc) { return reinterpret_cast<EventWarpProc*>(proc); }

static void ProcEventWrapAnim_Init(Proc* proc) {
    Decompress(Img_EventWarp, reinterpret_cast<void*>(0x06002000));
    CopyToPaletteBuffer(Pal_EventWarp, 5 * 32, 32);
    Decompress(Tsa_EventWarp, gEventWarpTilemap);
    // The image was unpacked 0x2000 bytes into video memory, which is tile 0x100 at 32 bytes a
    // tile, and its colours went to palette 5. Adding 0x5100 moves an entry to both: entry 3
    // becomes 0x5103. The three places must change together.
    for (u16& entry : gEventWarpTilemap) entry = (u16)(entry + 0x5100);
    BG_Fill(gBG0TilemapBuffer, 256);
    BG_EnableSyncByMask(1);
    PlaySe(kSongWarpStart);
    SetBlendConfig(1, 10, 12, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 1, 1, 1, 1);
    // Bits 13 to 15 of the display control register enable the two windows and the object window.
    // With them off, no window can cut into the animation's layer.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    AsWarp(proc)->counter = 0;
}

// Two frames a cell (one with A held, when allowed); the unit shows up or vanishes on the
// eighth frame, the script having changed its state before.
static void ProcEventWrapAnim_Loop(Proc* proc) {
    EventWarpProc* w = AsWarp(proc);
    // The counter picks the table row: 0 gives row 0, 1 and 2 give row 1, 29 and 30 give row 15,
    // and 31 gives row 16, whose column 255 ends the loop. That is 31 drawn frames. With A held
    // throughout the counter goes 0, 2, 4 up to 30, so 16 frames are drawn.
    int step = (w->counter + 1) / 2;
    const u8(*table)[4] = w->kind == EVWARP_IN ? Vectors_EventWarp2 : Vectors_EventWarp1;
    if (step > 16 || table[step][0] == 255) {
        Proc_Break(proc);
        return;
    }
    if (w->aSpeedsUp && (gKeyStatusPtr->heldKeys & A_BUTTON)) w->counter++;
    w->counter++;
    if (w->counter == 7) RefreshUnitSprites();
    const u8* cell = table[step];
    // The cell goes to the top left corner of BG0 whichever cell it is; the layer's scroll places
    // it on the map. For cell {8, 7}, row 2, column 1, the source index is (7 + 2) * 32 + 8 + 1 =
    // 297 and the target index 2 * 32 + 1 = 65.
    for (int row = 0; row < 7; row++)
        for (int col = 0; col < 4; col++)
            gBG0TilemapBuffer[row * 32 + col] = gEventWarpTilemap[(cell[1] + row) * kWarpMapWidth + cell[0] + col];
    BG_EnableSyncByMask(1);
}

static void ProcEventWrapAnim_End(Proc*) {
    PlaySe(kSongWarpEnd);
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_EnableSyncByMask(1);
}

const ProcCmd ProcScr_EventWrapAnim[] = {
    PROC_YIELD,
    PROC_CALL(ProcEventWrapAnim_Init),
    PROC_REPEAT(ProcEventWrapAnim_Loop),
    PROC_CALL(ProcEventWrapAnim_End),
    PROC_END,
};

void StartEventWarpAnim(EventEngineProc* engine, int x, int y, int kind, int aSpeedsUp) {
    EventWarpProc* w = AsWarp(Proc_Start(ProcScr_EventWrapAnim, reinterpret_cast<Proc*>(engine)));
    w->kind = (u16)kind;
    w->aSpeedsUp = (u16)aSpeedsUp;
    // The scroll is the negative of where the layer's corner should appear. For square (5, 6) with
    // the camera at 0 it is (-72, -64), so the 32 x 56 pixel cell covers x 72 to 103 and y 64 to
    // 119. The square itself begins at (80, 96): centred across, with 8 pixels of the cell below
    // it.
    BG_SetPosition(0, gBmSt.cameraX - 16 * x + 8, gBmSt.cameraY - 16 * y + 32);
}

// Since the warp does not block its engine, code that must wait for it polls this.
int EventWarpAnimExists() { return Proc_Find(ProcScr_EventWrapAnim) != nullptr; }

// ---- Stone shatter ----

static void StoneShatterEvent_OnEnd(Proc*) {
    // Registered with PROC_ONEND, so blending and the map's layers are put back when the task
    // ends, not at a step of its script.
    SetBlendConfig(0, 0, 16, 0);
    InitBmBgLayers();
}

// PROC_WHILE keeps waiting while this is nonzero, hence the inverted answer.
static u32 StoneShatterRuns(Proc*) { return CheckBmBgfxDone() ? 0 : 1; }

const ProcCmd gProcScr_StoneShatterEvent[] = {
    PROC_YIELD,
    PROC_ONEND(StoneShatterEvent_OnEnd),
    PROC_WHILE(StoneShatterRuns),
    PROC_END,
};

void StartStoneShatterAnim(Unit* unit, EventEngineProc* engine) {
    Proc* parent = reinterpret_cast<Proc*>(engine);
    Proc_StartBlocking(gProcScr_StoneShatterEvent, parent);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 0);
    BG_SetPriority(3, 3);
    SetBlendConfig(1, 16, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    // The effect starts 16 pixels left of and 24 above the unit's square. A unit at (7, 5) with
    // the camera at (32, 0) gives 112 - 32 - 16 = 64 and 80 - 0 - 24 = 56.
    StartBmBgfx(BmBgxConf_StoneShatter, 2, 16 * unit->xPos - gBmSt.cameraX - 16, 16 * unit->yPos - gBmSt.cameraY - 24,
                0x2000, -1, 15, 0, parent);
    PlaySe(kSongStoneShatter);
}

// ---- Game over ----

// The music fades out unless the game-over song is playing (bit 0 of +0x41 is set with it).
static void GameOver_FadeOutCurrentBgm(Proc*) {
    // State bit 0x08 forces the fade whatever is playing. Otherwise config bit 0, set by
    // TriggerGameOver and by DisplayDefeatTalkForPid, keeps the game-over song going.
    if ((gPlaySt.chapterStateBits & 0x08) || !(gPlaySt.config & 0x01)) Sound_FadeOutBGM(4);
}

// The tutorial and the extra map have no game-over screen.
static void SkilGameOverForToturialExtraMap(Proc* proc) {
    // Label 0 lies just past the screen's start, so the jump still reaches PostGameOverHandler and
    // the map is ended on both paths.
    if (gPlaySt.chapterStateBits & (0x08 | 0x80)) Proc_Goto(proc, 0);
}

static void GameOver_StartFadeToBlack(Proc*) { StartSlowFadeToBlack(); }
static void GameOver_EndAllMus(Proc*) { EndAllMus(); }
static void GameOver_StartScreen(Proc* proc) { StartGameOverScreen(proc); }

// This task is a blocking child of the event engine, so deleting the engines comes last, after the
// next action is set and the map's main task has been ended.
static void PostGameOverHandler(Proc*) {
    SetNextGameActionId(0);
    EndBMapMain();
    DeleteEventEngines();
}

// The music is stopped 120 frames in (30 + 10 + 80); the 80 frames give the slow fade time to run
// before the sound is cut and the screen opens.
const ProcCmd ProcScr_BmGameOver[] = {
    PROC_SLEEP(30),
    PROC_CALL(GameOver_FadeOutCurrentBgm),
    PROC_SLEEP(10),
    PROC_CALL(GameOver_StartFadeToBlack),
    PROC_SLEEP(80),
    PROC_CALL(GameOver_EndAllMus),
    PROC_CALL(SkilGameOverForToturialExtraMap),
    PROC_CALL(GameOver_StartScreen),
    PROC_YIELD,
    PROC_LABEL(0),
    PROC_CALL(PostGameOverHandler),
    PROC_END,
};

void EventCallGameOverExt(EventEngineProc* engine) {
    Proc_StartBlocking(ProcScr_BmGameOver, reinterpret_cast<Proc*>(engine));
}

// Forbids skipping and text modifiers, then the game-over task.
const u16 EventScr_GameOver[] = {
    EvCmdWord(0x10, 2, 0), 4,
    EvCmdWord(0x0D, 4, 0), 0, (u16)(uintptr_t)EventCallGameOverExt, (u16)((uintptr_t)EventCallGameOverExt >> 16),
    EvCmdWord(0x01, 2, 0), 0,
};

// Once: the checks after each action and each hazard's damage may all find the game lost
// before the game-over script has ended the map, and a second game over would end it twice.
static bool GameOverRuns() {
    if (Proc_Find(ProcScr_BmGameOver)) return true;
    Proc* proc = Proc_Find(ProcScr_StdEventEngine);
    // The start of the script is compared, not its current base, because a call command moves the
    // base while scriptStart keeps naming the script the engine was started with.
    return proc && reinterpret_cast<EventEngineProc*>(proc)->scriptStart == EventScr_GameOver;
}

void TriggerGameOver() {
    if (GameOverRuns()) return;
    PortLog("[event] game over\n");
    SetFlag(EVFLAG_GAME_OVER);
    StartBgm(kSongGameOver, nullptr);
    // Marks the game-over song as the one playing; without it GameOver_FadeOutCurrentBgm would
    // fade out the song just started.
    gPlaySt.config |= 0x01;
    CallGameOverEvent();
}

void ResetScreenEffectStub() {}
