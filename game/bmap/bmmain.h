// The battle map's frame handlers (the main pass and the VBlank handler), the game lock,
// the battle-map main proc with its phase loop, the map's music and the phase-start cursor.
#pragma once
#include "port/types.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/bmcursor.h"

struct Proc;
struct ProcCmd;

// ---- Frame ----
void OnMain();
void OnVBlank();

// ---- Game lock: while it is held, task tree 2 (the map's main procs) is not walked ----
void LockGame();
// Never below 0: an unlock without a lock is logged and ignored.
void UnlockGame();
int GetGameLock();

// ---- Phases ----
constexpr u8 kPhasePlayer = 0x00;
constexpr u8 kPhaseAlly = 0x40;
constexpr u8 kPhaseEnemy = 0x80;
constexpr int kTurnMax = 999;

void SwitchPhases();
int GetCurrentPhase();
int GetNonActiveFaction();
int AreUnitsAllied(int a, int b);
int IsSameAllegiance(int a, int b);
int GetPhaseAbleUnitCount(int faction);
int CountUnitsInState(int faction, u32 mask);
void GotoChapterWithoutSave(int chapter);
void UndeployEveryone();

// ---- The main proc ----
// Labels of gProc_BMapMain.
enum {
    BMMAIN_INTRO = 0, BMMAIN_BEGIN_EVENTS = 1, BMMAIN_CHAPTER_SWITCH = 2, BMMAIN_CHANGE_PHASE = 3,
    BMMAIN_RESUME_IDLE = 4, BMMAIN_START_PHASE = 5, BMMAIN_RESUME_ACTION = 6, BMMAIN_RESUME_BERSERK = 7,
    BMMAIN_RESUME_PHASE_CHANGE = 8, BMMAIN_PHASE_INTRO = 9, BMMAIN_RESUME_ARENA = 10, BMMAIN_AFTER_EVENTS = 11,
    BMMAIN_RESUME_PLAYER_PHASE = 12,   // the resumed player phase of labels 6 and 10
};
constexpr int kBmMainMark = 2;
// The chapter without a chapter intro.
constexpr int kChapterNoIntro = 0x38;
extern const ProcCmd gProc_BMapMain[];
// The main proc's user area: the proc that waits for the chapter to end.
struct BMapMainProc {
    u8 header[41];
    u8 pad29[3];
    struct Proc* gameCtrl;   // 0x2C
};
static_assert(offsetof(BMapMainProc, gameCtrl) == 44);

// ---- Map UI graphics ----
constexpr u32 kRomObjUIGfx = 0x0859E8E0;
// The place of its palette in the supported image is still to be checked against it.
constexpr u32 kRomObjUIPalette = 0x0859ED70;
void LoadObjUIGfx();
void ApplySystemObjectsPalettes();
void ResetMapUiGraphics();
void ReadGameSaveCoreGfx();
void InitBmBgLayers();

// ---- Map music ----
int GetCurrentMapMusicIndex();
void StartMapSongBgm();

// ---- Phase-start cursor ----
extern const ProcCmd gProcScr_ResetCursorPosition[];
void ProcFun_ResetCursorPosition(struct Proc* proc);
void GetPlayerStartCursorPosition(int* x, int* y);
void GetEnemyStartCursorPosition(int* x, int* y);
void ADJUSTFROMXI_MoveCameraOnSomeUnit(struct Proc* proc);
