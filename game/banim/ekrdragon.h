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
// The dragon status word's dead and skip-transfer marks, the BG3 body placed for a camera
// offset, the draco zombie's tile map laid on BG3, and the battle tile map buffer filled.
void SetEkrDragonDead(struct Anim* anim);
void SetEkrDragonSkipTransfer(struct Anim* anim);
int CheckEkrDragonSkipTransfer(struct Anim* anim);
void EkrDragonTmCpyExt(int x, int y);
void EfxDracoZombiePrepareTSA(int x, int y, int pose);
void EfxTmFill(int value);
