// Monsters between story chapters: when they appear, how many, on which of the nine places and
// of which class, drawn from a random state of their own so the game's main sequence is only
// advanced by the count draws; the skirmish picked from the lord's node.
#pragma once
#include "port/types.h"

struct Proc;

// One generated monster: its node and class.
struct GmMonsterEntry {
    u8 node;
    u8 classId;
    u8 zero;
    u8 reserved;
};
static_assert(sizeof(GmMonsterEntry) == 4);

constexpr int kGmMonsterMax = 3;

// The count of monsters for a chapter index of the route's list: one for each of the row's
// three percent values greater than a draw of the main random state.
int GetWmMonsterGenAmount(int chapterIndex);
// The spawn place picked by weight (0-8), -1 when the weights add up to 0.
int GenerateRandomonsterMergeNode(const u8* weights, int n);
// Fills up to three entries for the story node's chapter (-1 none: the after-story row); the
// number made. Classes and variants go into GmData +0xC9.
int GenerateRandomonsterMergeConf(int chapter, GmMonsterEntry* entries);
// Puts generated monsters into slots 4-6 (faction 1) on their nodes, shown.
void PlaceGmMonsters(const GmMonsterEntry* entries, int count);


extern const struct ProcCmd ProcScr_GmapTimeMons[];
// Generates the monsters of the story step and starts their arrival task (blocking child, or a
// root in tree 3); the number generated (0: no task).
int NewGmapTimeMons(Proc* parent, int* outCount);

// The confrontation before a skirmish (five moves of both figures, then the clash) and the
// encounter mark over the lord when a walk stops before a monster.
extern const struct ProcCmd ProcScr_GmapTmConfront[];
extern const struct ProcCmd ProcScr_GmapSogu[];
void StartWorldmapSkirmishAnim(int lordSlot, int monsterSlot, Proc* parent);
void NewGmapSogu(int x, int y);
