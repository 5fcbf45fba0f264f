// The battle scene's level-up window (also shown after a promotion, first exchanging the class
// and level) and the fanfare that lowers the music for its jingle.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

struct Anim;

struct EkrLevelupProc {
    u8 header[41];
    u8 done;              // 0x29
    u8 promotion;         // 0x2A: 1 at distance type 4
    u8 pad2B;
    s16 counter;          // 0x2C: frames of the current step
    s16 duration;         // 0x2E
    s32 timers[4];        // 0x30: the portrait, the dimming, the upper and lower band
    struct Anim* anim;    // 0x40: the anim that levels up
    struct Anim* other;   // 0x44: the other side's front anim
    s32 statIndex;        // 0x48: the next figure the count looks at
    Proc* scroll;         // 0x4C: the band slide or unfold
    Proc* hblank;         // 0x50: the line-list driver
};
static_assert(offsetof(EkrLevelupProc, done) == 0x29 && offsetof(EkrLevelupProc, counter) == 0x2C &&
              offsetof(EkrLevelupProc, timers) == 0x30 && offsetof(EkrLevelupProc, anim) == 0x40 &&
              sizeof(EkrLevelupProc) <= 108);

// The figures in the window's order.
enum {
    LVUP_HP, LVUP_POW, LVUP_SKL, LVUP_SPD, LVUP_LCK, LVUP_DEF, LVUP_RES, LVUP_CON, LVUP_STAT_COUNT
};
// Each label's BG2 map entry (32 a row); its value is drawn 3 entries to the right.
extern const u16 sEfxLvupPartsPos[LVUP_STAT_COUNT];

extern const ProcCmd ProcScr_EkrLevelup[];
extern const ProcCmd ProcScr_ekrLvupFan[];

void NewEkrLevelup(struct Anim* anim);
int CheckEkrLvupDone();
void EndEkrLevelUp();
void NewEkrLvlupFan();

// The window's figures before and after (promotion: the right unit's, then level 1 and the
// left unit's).
void EkrLvup_InitStatus(int promotion);
// The label of figure i: strength, or magic for a unit with a magic rank.
int EkrLvup_LabelMessage(int i);
void EkrLvup_InitStatusText();
void EkrLvup_DrawUpdatedStatus(int i);
void EkrLvup_DrawUnitName();
void EkrLvup_DrawPreLevelValue();
