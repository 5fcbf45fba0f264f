// What the battle scene's states start of the scene's other parts: status and weapon-icon
// flashing, the HP-bar colours, the camera, the triangle attack, the promotion, the level-up
// screen and its fanfare, the end-of-battle popups, the arena and off-map promotion variants.
#pragma once
#include "game/banim/efxdarklongmons.h"
#include "game/banim/ekrflash.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrstatus.h"
#include "port/types.h"

struct Anim;
struct Proc;

void NewEfxWeaponIcon(int leftEffective, int rightEffective);
void EndEfxWeaponIcon();
void NewEfxHpBarColorChange();
void EndEfxHpBarColorChange();
void DisableEfxWeaponIcon();
void EnableEfxWeaponIcon();
void DisableEfxHpBarColorChange();
void EnableEfxHpBarColorChange();
void NewEfxFarAttackWithDistance(struct Anim* anim, int distance);
void NewEfxHitQuake(struct Anim* hitAnim, struct Anim* otherAnim, int type);
void NewEfxDead(struct Anim* anim, struct Anim* backAnim);
void NewEfxDeadEvent(struct Anim* anim, struct Anim* backAnim);
void NewEfxDamageMojiEffect(struct Anim* anim, int kind);
void NewEkrTriangle(struct Anim* anim);
int CheckEkrTriangleInvalid();
void NewEkrClassChg(struct Anim* anim);
int EkrClasschgFinished();
void EndEkrClasschg();
void NewEkrLvlupFan();
void NewEkrLevelup(struct Anim* anim);
int CheckEkrLvupDone();
void EndEkrLevelUp();
void NewEkrPopup();
int CheckEkrPopupEnded();
void DeleteAnimsOnPopup();
void BeginAnimsOnBattle_Arena();
void BeginAnimsOnBattle_Hensei();
void ExecBattleAnimArenaExit();
void ExecEkrHenseiEnd();
void LoadLinkArenaFogPlaceholder();
// The white fades and the drain's hit effects (the double-height handler other spells lend the
// longer ones is in game/banim/efxdarklongmons.h).
// The arena's background scrolled for a camera offset.
void EkrArena_ChangeBg3Offset(int x);
