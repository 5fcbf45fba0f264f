// The arena battle map: its set-up, the phases of the sides (the player's, the computer's in
// practice, the linked player's), the combat between two units, the points and the end.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Unit;

// The per-phase proc: the attack positions of attacker and target, and the computer phase's
// remembered stage.
struct LaPhaseProc {
    u8 header[41];
    u8 pad29[3];
    s32 attackerPos[2];   // 0x2C: map x, y
    s32 targetPos[2];     // 0x34
    u8 stage;             // 0x3C: the stage the surrender prompt returns to
    u8 pointsBoxOpen;     // 0x3D
    u8 hasAttack;         // 0x3E: the computer found an attack
    u8 receivedCmd;       // 0x3F: the remote phase's last accepted command
};
static_assert(offsetof(LaPhaseProc, attackerPos) == 0x2C && offsetof(LaPhaseProc, targetPos) == 0x34 &&
              sizeof(LaPhaseProc) <= sizeof(Proc));

// The points animation: the sides whose lastPoints is set count up into their box.
struct LaPointsProc {
    u8 header[41];
    u8 banner;            // 0x29: the text of message 1905 zooms in and out
    s16 frame;            // 0x2A
    s32 from[4];          // 0x2C: each side's score before
    s32 to[4];            // 0x3C: and after
};
static_assert(offsetof(LaPointsProc, from) == 0x2C && sizeof(LaPointsProc) <= sizeof(Proc));

extern const ProcCmd ProcScr_SIOMAIN2[];
extern const ProcCmd ProcScr_LinkArenaPhaseIntro[];
extern const ProcCmd ProcScr_LABattleMap_LocalPhase[];
extern const ProcCmd ProcScr_LABattleMap_CpuPhase[];
extern const ProcCmd ProcScr_LABattleMap_RemotePhase[];
extern const ProcCmd ProcScr_LABattleMapForecast[];
extern const ProcCmd ProcScr_LinkArenaCombatAction[];
extern const ProcCmd ProcScr_SioPoints[];
extern const ProcCmd ProcScr_DrawLinkArenaFogPlaceholders[];

// Starts the battle in tree 2.
void New6C_SIOMAIN2();
// The calling mode script's repeat routine: waits for the battle, then outcome 1 goes to its
// label 1, outcome 2 to its label 4, anything else on to the next command.
void SioBat_BranchAfterMain2(Proc* proc);

// The number of connected sides (2 to 4).
int LaConnectedSides();
// The side the player controls here (0 in practice).
int LaOwnSide();

void LABattleMap_Init(Proc* proc);
void LABattleMap_InitMap();
void LABattleMap_RefreshUnitMap();
void LABattleMap_SendCmd(int command, int a, int b, int c);

// The points box of the connected sides (tiles of BG0 and BG1).
void LABattleMap_OpenPointsBox();
void LABattleMap_ClosePointsBox();

// The practice teams: sides 0 .. sides - 1 read from the given multi-arena team slots, the
// link state as connected players with own id 0. False when a slot holds no team.
bool LaSetUpPracticeTeams(int sides, const u8* teamSlots);
// The first `sides` saved teams in slot order; false when fewer are saved.
bool LaPickSavedTeams(int sides, u8* teamSlots);
