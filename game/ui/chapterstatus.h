// The chapter status screen: the chapter's goal, the two sides' unit counts, the turn, the
// funds and the play time, and a panel with the player's leader or the enemy boss.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

struct ChapterStatusProc {
    u8 header[41];
    u8 leaderGreyed;     // 0x29: the leader had acted; its bit is put back on closing
    u8 goToUnit;         // 0x2A
    u8 playthroughs;     // 0x2B: completed
    u8 goalLines;        // 0x2C
    u8 selection;        // 0x2D: 0 leader, 1 boss
    u8 lastSelection;    // 0x2E
    u8 playerCount;      // 0x2F
    u8 enemyCount;       // 0x30
    u8 pad31[3];
    Unit* units[2];      // 0x34: the leader, the boss (null: none)
    u8 fromPrep;         // 0x3C
    u8 glow;             // 0x3D
};
static_assert(offsetof(ChapterStatusProc, units) == 0x34 && offsetof(ChapterStatusProc, fromPrep) == 0x3C &&
              sizeof(ChapterStatusProc) <= 108);

extern const ProcCmd gProcScr_ChapterStatusScreen[];
extern const ProcCmd ProcScr_ChapterStatusScreen_FromPrep[];

void StartChapterStatusScreen();
void StartChapterStatusScreenWithParent(Proc* parent);
void StartChapterStatusScreen_FromPrep(Proc* parent);

// Units of a faction (0 player, 128 enemy) that are there: not dead, deployed, in the party.
int CountFactionUnits(int faction);
// The enemy boss the panel shows, or null.
Unit* GetChapterStatusBoss();
