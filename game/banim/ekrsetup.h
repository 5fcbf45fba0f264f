// The battle scene's set-up: which unit stands on which side, the layout, each side's
// animation, platform, figures and experience, the round list, and whether the scene can be
// shown at all. The set-up block's globals are in port/hlv_globals.def.
#pragma once
#include "port/types.h"

struct Unit;
struct BattleUnit;

// Distance types (layouts).
enum EkrDistanceType : s16 {
    EKR_DISTANCE_CLOSE = 0,
    EKR_DISTANCE_FAR = 1,
    EKR_DISTANCE_FARFAR = 2,
    EKR_DISTANCE_MONOCOMBAT = 3,
    EKR_DISTANCE_PROMOTION = 4,
};

// One entry of an animation list: an item id (below 256) or 256 + a weapon type, and the
// animation index + 1; a zero key ends the list.
struct BattleAnimDef {
    u16 key;
    u16 index;
};
static_assert(sizeof(BattleAnimDef) == 4);

int PrepareBattleGraphicsMaybe();
int PrepareBattleGraphicsForMapBattle();
int PrepareBattleGraphicsForLinkArena();

int GetBattleAnimationId(struct Unit* unit, const BattleAnimDef* list, u16 item, int* outIndex);
int GetBattleAnimationId_WithUnique(struct Unit* unit, const BattleAnimDef* list, u16 item, int* outIndex);
int GetBanimInitPosReal();
int GetBanimFactionPalette(u32 indexBits);
int GetCharacterBanimPalette(int charIndex, int classId);
const u16* FilterBattleAnimCharacterPalette(int animIndex, u16 item);
int IsItemDisplayedInBattle(u16 item);
int IsWeaponLegency(u16 item);
int EkrCheckWeaponRoyalPair(u16 item);
int EkrCheckAttackRound(int first);
int GetBattleAnimRoundType(int i);
int GetBattleAnimRoundTypeFlags(int i);
int GetEfxHp(int i);
void SetBattleScripted();
void SetBattleUnscripted();
int CheckBattleScripted();
void SetBanimArenaFlag(int on);
int GetBattleAnimArenaFlag();
void SetBanimLinkArenaFlag(int on);
int GetBanimLinkArenaFlag();
int CheckBanimHensei();
