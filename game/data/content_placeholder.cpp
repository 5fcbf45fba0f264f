// TEMP-SKELETON: empty rule tables until the content compiler writes them.
#include "game/bmap/unit.h"
#include "game/bmap/item.h"

// Gives the rule tables their storage: character, class and item records are writable and start
// zeroed, while the constant effectiveness and monster tables hold zeros apart from one 0xFF.
CharacterData gCharacterData[kCharacterCount];
ClassData gClassData[kClassCount];
ItemData gItemData[kItemCount];
const u8 ItemEffectiveness_Armor[] = {0};
const u8 ItemEffectiveness_Horse[] = {0};
const u8 ItemEffectiveness_Swordsman[] = {0};
const u8 ItemEffectiveness_Dragon[] = {0};
const u8 ItemEffectiveness_Monsters[] = {0};
const u8 ItemEffectiveness_Flier[] = {0};
const u8 ItemEffectiveness_FlierAndMonsters[] = {0};
const MonsterClassWeights gMonsterClassWeights[30] = {};
// The initializer sets the length here and in the two tables below: one row each, so only row 0
// may be read.
const MonsterItemsRow gMonsterItemsByClassIndex[] = {{0xFF, {}, {}, {}, {}, {}, {}, 0}};
const u8 gMonsterItemTable[][5] = {{0}};
const u8 gMonsterItemWeightsTable[][5] = {{0}};
