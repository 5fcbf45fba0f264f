// The enhancement layer's hooks in the battle scene (randomizer, fixes, skills, borrowed
// classes). With the options off each gives the game's own value and draws nothing.
#pragma once
#include "port/types.h"

struct Unit;
struct BattleHit;
struct BattleAnimDef;
struct Anim;

// Draws the Astra copies and ticks the skill banner (the screen overlay; nothing the scene uses).
void Ostravel_AstraCopiesDraw();
void Ostravel_SkillBannerTick();
// May replace an animation index of -1 by another entry of the list.
int Ostravel_BanimFallback(int index, Unit* unit, const BattleAnimDef* list, u16 item);
void Ostravel_RandoCharaEnsure(int animated, int charIndex, int classId, int animIndex, Unit* unit);
// 0 when the randomized palette does not fit the animation.
int Ostravel_RandoCharaPalFits(int palette, int animIndex);
// Non-zero sends the dance to the map animation.
int Ostravel_FixDancerWeaponBanim(Unit* left, u16 leftItem, Unit* right, u16 rightItem);
int Ostravel_ShownGaugeHit(int hit);
// The hit list with runs of Astra hits merged (the game's own list when nothing is merged).
const BattleHit* Ostravel_AstraMergeHits(const BattleHit* hits);
// The game class whose animations a borrowed class uses.
int Ostravel_Mv7LanceClass(int classId);
int Ostravel_RandoBattleSong(int song);
// The transforming dragon's borrowed look: whether it applies to the side, the animation to load
// in place of the game's (195-197), and the palette set to show in place of the decompressed one.
int Ostravel_SefraLookStart(Anim* anim);
int Ostravel_SefraLookBanim(Anim* anim, int id);
void Ostravel_SefraLookPal(Anim* anim, u16* palettes);
