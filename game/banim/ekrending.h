// The battle scene's transitions between the map and the scene (unit zoom, platform travel,
// gauge, info-window and platform-layer slides) and the ending that gives the map back.
#pragma once
#include "port/types.h"

struct ProcCmd;

// Battle x of each side and the far layouts' camera shift, by distance type.
extern const u8 BanimDefaultStandingTypes[5];
extern const u8 BanimTypesPosLeft[5];
extern const u8 BanimTypesPosRight[5];
extern const s16 BanimLeftDefaultPos[5];

extern const ProcCmd ProcScr_ekrUnitKakudai[];
extern const ProcCmd ProcScr_ekrBattleEnding[];

// flag: 0 in, 1 out (2 out and end the info window, for the name window).
void NewEkrUnitKakudai(int flag);
void NewEkrBaseKaiten(int flag);
void NewEkrWindowAppear(int flag, int duration);
int CheckEkrWindowAppearUnexist();
void NewEkrNamewinAppear(int flag, int duration, int delay);
int CheckEkrNamewinAppearUnexist();
void NewEkrBaseAppear(int flag, int duration);
void NewEkrbattleending();
// The zoom's end points of a side (its battle position at the end of the opening).
int EkrZoomEndX(int side);
