// Bringing a chapter onto the screen: the fresh start, the re-creation of the map display
// after a screen that replaced it, the resumption of a suspended game, the play-state
// defaults, the map's per-VBlank proc (tile and palette animations) and per-frame task,
// the chapter-end unit cleanup and the map cross-fade.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

// ---- Play configuration ----
void InitPlayConfig(int difficult, int option);
int GetTextDisplaySpeed();
int IsFirstPlaythrough();
char* GetTacticianName();
void SetTacticianName(const char* name);

// ---- Battle-map state ----
// Clears the battle-map state but the game lock.
void ClearBattleMapState();

// ---- Start, restart and resume ----
// Suspend points of the action record: where a resumed game goes on.
enum {
    SUSPEND_POINT_PLAYER_IDLE = 0, SUSPEND_POINT_DURING_ACTION = 1, SUSPEND_POINT_CP_PHASE = 2,
    SUSPEND_POINT_BERSERK = 3, SUSPEND_POINT_DURING_ARENA = 4, SUSPEND_POINT_PHASE_CHANGE = 9,
};
void StartBattleMap(struct Proc* parent);
void RestartBattleMap();
void GameCtrl_StartResumedGame(struct Proc* parent);
// The main-proc label a resumed game continues at for a suspend point (unknown points
// resume as the phase change).
int GetResumeLabel(int suspendPoint);
void RefreshBMapDisplay_FromBattle();
void BMapDispResume_FromBattleDelayed();
void InitMoreBMapGraphics();
void RefreshBMapGraphics();

// ---- Main proc, per-VBlank proc and map task ----
constexpr int kBmMapProcMark = 1;
void StartBMapMain(struct Proc* parent);
void EndBMapMain();
extern const ProcCmd sProc_BMVSync[];
extern const ProcCmd gProc_MapTask[];
void BMapVSync_Start();
void BMapVSync_End();
void BMapDispSuspend();
void BMapDispResume();

// ---- Map animations ----
// One tile-animation entry: a zero frame count ends the list.
struct TileAnimEntry {
    u16 frames;
    u16 size;          // bytes
    const void* data;  // copied to the map's animated tiles
};
static_assert(sizeof(TileAnimEntry) == 8);
// One palette-animation entry: a null colour pointer ends the list.
struct PalAnimEntry {
    const u16* colors;
    u8 frames;
    u8 count;
    u8 first;          // first colour in the palette buffer
    u8 pad;
};
static_assert(sizeof(PalAnimEntry) == 8);
constexpr u32 kVramMapAnimTiles = 0x0600A000;
// The user area of sProc_BMVSync.
struct BMVSyncProc {
    u8 header[41];
    u8 pad29[3];
    const TileAnimEntry* tileAnim;       // 0x2C
    const TileAnimEntry* tileAnimStart;  // 0x30
    const PalAnimEntry* palAnim;         // 0x34
    const PalAnimEntry* palAnimStart;    // 0x38
    s16 tileAnimClock;                   // 0x3C
    s16 palAnimClock;                    // 0x3E
};
static_assert(offsetof(BMVSyncProc, tileAnim) == 44 && offsetof(BMVSyncProc, palAnimClock) == 62);
void DisableMapPaletteAnimations();
void ResetMapPaletteAnimations();

// ---- Chapter end ----
void ChapterChangeUnitCleanup();
void GameCtrl_DeclareCompletedChapter();
void GameCtrl_SavePlayThroughData();

// ---- Cross-fade ----
// Cross-fades the map from the second background to the redrawn one; lock keeps the game
// locked until the fade is done.
extern const ProcCmd sProcScr_BMXFADE[];
void NewBMXFADE(int lock);
void MakeNew6CBMXFADE2(int lock, struct Proc* parent);
int DoesBMXFADEExist();
