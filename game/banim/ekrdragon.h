// The battle scene's dragon modes (draco zombie, demon king, transforming dragon) as the
// scene's states ask for them.
#pragma once
#include "port/types.h"

struct Anim;

void ResetEkrDragonStatus();
void SetEkrDragonStatusType(int type);
int GetBanimDragonStatusType();
void RegisterEkrDragonStatusType();
void InitEkrDragonStatus();
int GetEkrDragonStatusType(struct Anim* anim);
void NewEkrDragonDracoZombie(struct Anim* anim);
void NewEkrDragonDemonKing(struct Anim* anim);
void NewEkrDragonTransform(struct Anim* anim);
int CheckEfrDragonStatusAttrPrepared(struct Anim* anim);
void SetEkrDragonExit(struct Anim* anim);
int CheckEfrDragonStatusAttrEnd(struct Anim* anim);
int CheckEkrDragonDead(struct Anim* anim);
void EkrDragonBodyAnimeSet54(struct Anim* anim);
// The dragon modes' background palette effect (not in the transforming dragon's mode).
void EkrDragonPalFxBegin();
void EkrDragonPalFxEnd();
