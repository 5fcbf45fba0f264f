// The battle scene's state machine ("ekrBattle"): quotes, dragon entrances, the rounds, the
// experience bar, the level-up screen, the popups and the dragon exits, then the end flag.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
typedef void (*ProcFunc)(struct Proc*);

// The user area of "ekrBattle".
struct EkrBattleProc {
    u8 header[41];
    u8 stopRequest;     // 0x29
    s16 counter;        // 0x2A: frames of the state; the running experience of the bar
    s16 target;         // 0x2C
    u8 pad2E[2];
    s32 sideToggle;     // 0x30
    s32 sideCount;      // 0x34
    s32 quoteFlag;      // 0x38
    struct Anim* dragonAnim;  // 0x3C
    u16 expBarCodes[13];      // 0x40
    s32 stateFrames;    // 0x5C: frames the current state has been unchanged
    ProcFunc lastState; // 0x60
};
static_assert(sizeof(EkrBattleProc) <= 108 && offsetof(EkrBattleProc, counter) == 0x2A && offsetof(EkrBattleProc, dragonAnim) == 0x3C);

extern const ProcCmd gProc_ekrBattle[];

void NewEkrBattle();
void InBattleMainRoutine();
void MainUpdateEkrBattle();
void EkrEfxStatusClear();
// The screen a battle event (a battle or defeat quote) talks over, and back after it.
void EkrBattleEventScreen();
void EkrBattleAfterEventScreen();
// The experience bar's window tiles at v (0-99).
void EkrDrawExpBar(int v);
// The state routine now installed (tests follow the states by it).
ProcFunc GetEkrBattleState();
const char* GetEkrBattleStateName();
