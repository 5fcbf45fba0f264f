// Items: the item record, the 16-bit item value (id in the low byte, uses in the high
// byte), weapon and staff rules, effectiveness, reach, menu lines and gold value.
#pragma once
#include "port/types.h"

// The code here treats an item as a plain int: the value carries id and uses together, and the
// table entry behind the id holds everything else.
struct Unit;
struct Text;

// Signed changes, one byte for each stat, added to a unit's own values by ApplyStatBoostItem and
// by the trial run in CanUnitUseStatGainItem. A new field has to be handled in both, or a booster
// could be refused although it would change something.
struct ItemStatBonuses {
    s8 hpBonus, powBonus, sklBonus, spdBonus, defBonus, resBonus, lckBonus;
    s8 movBonus;
    s8 conBonus;
    u8 unk09[3];
};
static_assert(sizeof(ItemStatBonuses) == 12);

// The asserts below pin this layout, and they hold only where a pointer takes four bytes:
// pStatBonuses at 12 puts pEffectiveness at 16 and maxUses at 20.
struct ItemData {
    u16 nameTextId;        // 0
    u16 descTextId;        // 2
    u16 useDescTextId;     // 4
    u8 number;             // 6: item id
    u8 weaponType;         // 7
    u32 attributes;        // 8
    const ItemStatBonuses* pStatBonuses;  // 12
    // Because 0 is the end mark, class id 0 cannot stand in such a list.
    const u8* pEffectiveness;             // 16: class ids ending with 0
    u8 maxUses;            // 20
    u8 might;              // 21
    u8 hit;                // 22
    u8 weight;             // 23
    u8 crit;               // 24
    // For example, 0x12 reads as distances 1 to 2, and 0x10 as a minimum of 1 with the maximum
    // taken from half the power.
    u8 encodedRange;       // 25: high nibble minimum, low nibble maximum (0 = power / 2)
    u16 costPerUse;        // 26
    u8 weaponRank;         // 28: required weapon-rank experience
    u8 iconId;             // 29
    u8 useEffectId;        // 30
    u8 weaponEffectId;     // 31
    u8 weaponExp;          // 32
    u8 unk21[3];
};
static_assert(sizeof(ItemData) == 36);
static_assert(offsetof(ItemData, number) == 6 && offsetof(ItemData, attributes) == 8);
static_assert(offsetof(ItemData, pStatBonuses) == 12 && offsetof(ItemData, pEffectiveness) == 16);
static_assert(offsetof(ItemData, maxUses) == 20 && offsetof(ItemData, encodedRange) == 25);
static_assert(offsetof(ItemData, costPerUse) == 26 && offsetof(ItemData, weaponExp) == 32);

// An item id is a byte and can reach 255, while the last entry here is 205, so an id must be
// checked before it indexes the table.
constexpr int kItemCount = 206;  // ids 206-255 read as item 0
extern ItemData gItemData[kItemCount];

// Weapon types.
enum : int {
    // The numbers have gaps at 8, 10 and 11, so a table indexed by type needs room for them.
    ITYPE_SWORD = 0,
    ITYPE_LANCE = 1,
    ITYPE_AXE = 2,
    ITYPE_BOW = 3,
    ITYPE_STAFF = 4,
    ITYPE_ANIMA = 5,
    ITYPE_LIGHT = 6,
    ITYPE_DARK = 7,
    ITYPE_ITEM = 9,      // stealable items
    ITYPE_DANCE = 12,    // dance rings
};

// Item attribute bits.
enum : u32 {
    IA_WEAPON = 0x1,
    IA_MAGIC = 0x2,
    IA_STAFF = 0x4,
    IA_UNBREAKABLE = 0x8,
    IA_BRAVE = 0x20,
    IA_MAGICDAMAGE = 0x40,
    IA_UNCOUNTERABLE = 0x80,
    IA_REVERTTRIANGLE = 0x100,
    IA_HAMMERNE = 0x200,
    // The lock bits do not follow their numbers: LOCK_3 is the lowest and LOCK_0 the fourth, so a
    // lock's bit cannot be found by shifting.
    IA_LOCK_3 = 0x400,
    IA_LOCK_1 = 0x800,
    IA_LOCK_2 = 0x1000,
    IA_LOCK_0 = 0x2000,
    IA_NEGATE_FLYING = 0x4000,
    IA_NEGATE_CRIT = 0x8000,
    IA_UNUSABLE = 0x10000,   // needs its weapon type unsealed for the character
    IA_NEGATE_DEFENSE = 0x20000,
    IA_LOCK_4 = 0x40000,
    IA_LOCK_5 = 0x80000,
    IA_LOCK_6 = 0x100000,
    IA_LOCK_7 = 0x200000,
    // The eight lock bits and IA_UNUSABLE together: 0x3C00 for locks 0 to 3, 0x10000 for
    // IA_UNUSABLE, 0xC0000 for locks 4 and 5, 0x300000 for locks 6 and 7. IA_NEGATE_DEFENSE
    // (0x20000) lies among them and is left out.
    IA_LOCK_ANY = 0x3D3C00,
};

// Weapon-rank levels of rank experience.
enum : int { WPN_LEVEL_0, WPN_LEVEL_E, WPN_LEVEL_D, WPN_LEVEL_C, WPN_LEVEL_B, WPN_LEVEL_A, WPN_LEVEL_S };
constexpr int kWeaponExpS = 251;

// Effectiveness lists (program data) that the rules name.
extern const u8 ItemEffectiveness_Armor[];
extern const u8 ItemEffectiveness_Horse[];
extern const u8 ItemEffectiveness_Swordsman[];
extern const u8 ItemEffectiveness_Dragon[];
extern const u8 ItemEffectiveness_Monsters[];
extern const u8 ItemEffectiveness_Flier[];
extern const u8 ItemEffectiveness_FlierAndMonsters[];

// ---- Accessors (an item value; the low byte indexes the table) ----
int MakeNewItem(int id);
const ItemData* GetItemData(int id);
int GetItemIndex(int item);
const char* GetItemName(int item);
int GetItemDescId(int item);
int GetItemUseDescId(int item);
int GetItemType(int item);
u32 GetItemAttributes(int item);
// With the uses in the high byte, 0x0A03 is item 3 with 10 uses.
int GetItemUses(int item);
int GetItemMaxUses(int item);
int GetItemMight(int item);
int GetItemHit(int item);
int GetItemWeight(int item);
int GetItemCrit(int item);
int GetItemMinRange(int item);
int GetItemMaxRange(int item);
int GetItemEncodedRange(int item);
int GetItemRequiredExp(int item);
const u8* GetItemEffectiveness(int item);
// Can be null: the booster code tests the pointer before it reads a bonus.
const ItemStatBonuses* GetItemStatBonuses(int item);
int GetItemIconId(int item);
int GetItemWeaponEffect(int item);
int GetItemUseEffect(int item);
int GetItemCostPerUse(int item);
int GetItemAwardedExp(int item);
int GetItemHpBonus(int item);
int GetItemPowBonus(int item);
int GetItemSklBonus(int item);
int GetItemSpdBonus(int item);
int GetItemDefBonus(int item);
int GetItemResBonus(int item);
int GetItemLckBonus(int item);
int GetItemCost(int item);
int GetItemMaxCost(int item);
int GetItemAfterUse(int item);
const char* GetItemNameWithArticle(int item, int capital);
int IsItemCoveringRange(int item, int distance);
const char* GetItemDisplayRangeString(int item);
const char* GetItemDisplayRankString(int item);
int GetDisplayRankStringFromExp(int exp);
const char* GetWeaponTypeDisplayString(int type);
int GetWeaponLevelFromExp(int exp);
void GetWeaponExpProgressState(int exp, int* done, int* span);
int IsItemDanceRing(int item);
int IsItemStealable(int item);
// Decides which rows of the repair menu can be chosen. GetRepairRefusalMsgid finds the reason for
// a refusal by tests of its own, so a change of the rule belongs there too.
int IsItemHammernable(int item);
int GetUnitItemSlot(Unit* unit, int id);
int GetUnitItemHealAmount(Unit* unit, int item);
void SetItemUnsealedForCharacter(int item, int charId);
int IsItemUnsealedForUnit(Unit* unit, int item);

// ---- Usability ----
int CanUnitUseWeapon(Unit* unit, int item);
int CanUnitUseWeaponNow(Unit* unit, int item);
// CanUnitUseItem asks this first for an item with IA_STAFF, before it looks for targets.
int CanUnitUseStaff(Unit* unit, int item);
int CanUnitUseStaffNow(Unit* unit, int item);
int IsItemDisplayUsable(Unit* unit, int item);
int GetUnitEquippedWeapon(Unit* unit);
int GetUnitEquippedWeaponSlot(Unit* unit);
void EquipUnitItemSlot(Unit* unit, int slot);

// ---- Effectiveness ----
int IsItemEffectiveAgainst(int item, Unit* unit);
int IsUnitEffectiveAgainst(Unit* unit, Unit* other);

// ---- Reach bits (bit n - 1 per distance n; 0x20 = power / 2) ----
int GetItemReachBits(int item);
// Distances 1 and 2 give 0x1 | 0x2 = 0x3. As 0x20 is set aside for half the power, plain distances
// end at 5, whose bit is 0x10.
int GetUnitWeaponReachBits(Unit* unit, int slot);
int GetUnitItemUseReachBits(Unit* unit, int slot);
int GetUnitStaffReachBits(Unit* unit);

// ---- Menu lines ----
void DrawItemMenuLine(Text* text, int item, int isUsable, u16* tile);
void DrawItemMenuLineLong(Text* text, int item, int isUsable, u16* tile);
void DrawItemMenuLineNoColor(Text* text, int item, u16* tile);
void DrawItemStatScreenLine(Text* text, int item, int color, u16* tile);

// ---- Gold value ----
int GetConvoyItemCostSum();
int GetUnitItemCostSum();
int GetPartyTotalGoldValue();
