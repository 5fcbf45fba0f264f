// The battle scene's entry: the daemon task that holds the game lock while the scene lives,
// the opening sequence from the map into the scene, and the scene's frame routine.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

extern const ProcCmd gProc_ekrBattleDeamon[];
extern const ProcCmd ProcScr_ekrBattleStarting[];

void BeginAnimsOnBattleAnimations();
void NewEkrBattleDeamon();
void EndEkrBattleDeamon();
int IsBattleDeamonActive();
void NewEkrBattleStarting();
void EkrMainEndExec();
void MainUpdateEkrScreen();
// Notes the tasks and sprites alive now for the scene's peaks (logged when the daemon ends).
void EkrScenePoolSample();

// The user area of the scene's small step tasks: a counter, a duration, then their own words.
struct EkrStepProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;      // 0x2C
    s16 duration;   // 0x2E
    s32 flag;       // 0x30
    s16 a, b, c, d; // 0x34: start and end points, window edges
    s16 e, f;       // 0x3C
    void* ptr;      // 0x40
};
static_assert(sizeof(EkrStepProc) <= 108 && offsetof(EkrStepProc, timer) == 0x2C && offsetof(EkrStepProc, ptr) == 0x40);

// Window 0 covers left..right x top..bottom.
void EkrSetWin0Box(int left, int top, int right, int bottom);
// The centre point between the two units' map tiles, in pixels.
void EkrGetCentrePoint(int* cx, int* cy);
