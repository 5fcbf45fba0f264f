// The battle scene's hit effects: what a landed, missed or harmless blow starts on the unit
// that takes it (the HP gauge running down, the dodge, the no-damage recoil, the unit and gauge
// flashes) and the wait the animation scripts keep until they are over.
#pragma once
#include "port/types.h"

struct Anim;

// The hit effects of a weapon or spell hit on the side of `anim` (miss 1: the dodge; any other
// non-zero miss: nothing), with the quake kinds of a normal and a critical hit.
void StartBattleAnimHitEffects(struct Anim* anim, int miss, int quakeNormal, int quakeCritical);

// The damage bar: the side's gauge runs from the HP list's entry to the next one, one HP every
// 2 frames, for at least 31 frames.
void NewEfxHpBar(struct Anim* anim);
// The healing bar: the side's gauge rises one HP every 4 frames (sound 117 each step), for at
// least 31 frames.
void NewEfxHpBarLive(struct Anim* anim);
// The dodge: the MISS text over the unit and sound 215; the HP list's offset stays.
void NewEfxAvoid(struct Anim* anim);
// The drain's bars: the drained side's gauge, then eleven frames on the caster's rising one HP
// every 4 frames; the status staff's reaction (17 frames, then the end steps).
void NewEfxHpBarResire(struct Anim* anim);
struct Proc* NewEfxStatusCHG(struct Anim* anim);
// The hit effects of a drain (the drain's bars in place of the plain bar) and of a status
// spell (the reaction on a hit, the dodge on a miss).
void StartBattleAnimResireHitEffects(struct Anim* anim, int miss);
void StartBattleAnimStatusChgHitEffects(struct Anim* anim, int miss);
// The no-damage reaction: the text and the recoil; the offset moves on its 8th frame (of the
// other side too when `both` is 1).
void NewEfxNoDamage(struct Anim* anim, struct Anim* backAnim, int both);
void NewEfxNoDamageYure(struct Anim* anim, struct Anim* backAnim);
// The unit white from frame `delay` to `until`, then its palette back.
void NewEfxFlashUnit(struct Anim* anim, int delay, int until, int extra);
// The gauge green (purple above 80 HP) from frame `delay` to `until`, then its own colours.
void NewEfxFlashHPBar(struct Anim* anim, int delay, int until);

// 1 when no HP effect and no spell runs: what a script's hit wait waits for.
int CheckEkrHitDone();
int CheckEkrHitNow(int side);

// The recoil's offsets, ended by -1.
extern const s16 gEfxNoDmgBgShakeOff[];
