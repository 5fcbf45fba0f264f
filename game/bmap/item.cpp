// Item records and item values: accessors, weapon and staff rules, effectiveness, reach,
// menu lines and gold value.
#include "game/bmap/item.h"

#include <cstring>

#include "game/bmap/convoy.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/msg.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_items.h"

// Ids past the table (206-255) read as the empty item.
const ItemData* GetItemData(int id) {
    // The mask lets callers pass a whole item value as well as a bare id, since the uses sit above
    // the low byte.
    id &= 0xFF;
    return &gItemData[id < kItemCount ? id : 0];
}

// An item value packs the id in its low byte and the remaining uses in the next one: 0x1E01 is
// item 1 with 30 uses. A value of 0 is an empty slot.
int GetItemIndex(int item) { return item & 0xFF; }
u32 GetItemAttributes(int item) { return GetItemData(item)->attributes; }

int MakeNewItem(int id) {
    // An unbreakable item is stored with a use byte of 0, so its value equals its id. Code that
    // wants its uses must go through GetItemUses, not the byte.
    int uses = (GetItemAttributes(id) & IA_UNBREAKABLE) ? 0 : GetItemData(id)->maxUses;
    return (id & 0xFF) | uses << 8;
}

int GetItemUses(int item) {
    // This test has to come first: the stored byte of an unbreakable item is 0 and would read as
    // used up.
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return 255;
    return (item >> 8) & 0xFF;
}

int GetItemMaxUses(int item) {
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return 255;
    return GetItemData(item)->maxUses;
}

int GetItemAfterUse(int item) {
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return item;
    // One use is one step of the second byte: 0x0201 becomes 0x0101, while 0x0101 becomes 0x0001,
    // falls below 0x100 and returns 0. The caller stores the result back, so the last use empties
    // the slot.
    item -= 1 << 8;
    if (item < (1 << 8))
        return 0;
    return item;
}

// ---- Texts ----

const char* GetItemName(int item) {
    // The last argument tells the three texts apart: 0 for the name, 1 for the description, 2 for
    // the use text. The record's own text id is handed along with it.
    return GetStringFromIndex(Ostravel_ItemTextId(item, GetItemData(item)->nameTextId, 0));
}
int GetItemDescId(int item) { return Ostravel_ItemTextId(item, GetItemData(item)->descTextId, 1); }
int GetItemUseDescId(int item) { return Ostravel_ItemTextId(item, GetItemData(item)->useDescTextId, 2); }

// ---- Fields ----

int GetItemType(int item) { return GetItemIndex(item) ? GetItemData(item)->weaponType : 255; }
int GetItemMight(int item) { return GetItemData(item)->might; }
int GetItemHit(int item) { return GetItemData(item)->hit; }
int GetItemWeight(int item) { return GetItemData(item)->weight; }
int GetItemCrit(int item) { return GetItemData(item)->crit; }
// The high four bits hold the minimum and the low four the maximum, so 0x12 reaches from 1 to 2. A
// maximum of 0 is no distance but the mark for power / 2.
int GetItemMinRange(int item) { return GetItemData(item)->encodedRange >> 4; }
int GetItemMaxRange(int item) { return GetItemData(item)->encodedRange & 0xF; }
int GetItemEncodedRange(int item) { return GetItemData(item)->encodedRange; }
int GetItemRequiredExp(int item) { return GetItemData(item)->weaponRank; }
// May be null. Otherwise it is a list of class ids ended by 0, and its address matters too:
// IsItemEffectiveAgainst recognises the flier lists by pointer.
const u8* GetItemEffectiveness(int item) { return GetItemData(item)->pEffectiveness; }
const ItemStatBonuses* GetItemStatBonuses(int item) { return GetItemData(item)->pStatBonuses; }
int GetItemIconId(int item) { return GetItemIndex(item) ? GetItemData(item)->iconId : -1; }
int GetItemWeaponEffect(int item) { return GetItemData(item)->weaponEffectId; }
int GetItemUseEffect(int item) { return GetItemData(item)->useEffectId; }
int GetItemCostPerUse(int item) { return GetItemData(item)->costPerUse; }
int GetItemAwardedExp(int item) { return GetItemData(item)->weaponExp; }

// The bonus record of a real item, or null.
static const ItemStatBonuses* ItemBonuses(int item) {
    // The accessors below test for null, so an empty slot or an item without a bonus record adds 0
    // to a stat.
    return GetItemIndex(item) ? GetItemStatBonuses(item) : nullptr;
}
int GetItemHpBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->hpBonus : 0; }
int GetItemPowBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->powBonus : 0; }
int GetItemSklBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->sklBonus : 0; }
int GetItemSpdBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->spdBonus : 0; }
int GetItemDefBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->defBonus : 0; }
int GetItemResBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->resBonus : 0; }
int GetItemLckBonus(int item) { const ItemStatBonuses* b = ItemBonuses(item); return b ? b->lckBonus : 0; }

// An unbreakable item is worth one use; any other its remaining uses.
int GetItemCost(int item) {
    // Handled apart because GetItemUses answers 255 here, which would multiply the price by 255.
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return GetItemCostPerUse(item);
    return GetItemCostPerUse(item) * GetItemUses(item);
}
int GetItemMaxCost(int item) { return GetItemCostPerUse(item) * GetItemMaxUses(item); }

// Names read without an article ("Iron Sword" becomes "an Iron Sword", these stay bare).
static int ItemTakesNoArticle(int id) {
    switch (id) {
    case 60: case 62: case 73: case 74: case 119: case 120: case 133: case 135: case 137:
    case 140: case 142: case 143: case 145: case 146: case 147: case 148: case 154: case 155:
    case 156: case 157: case 158: case 159: case 160: case 182: case 184: case 185:
        return 1;
    default:
        return 0;
    }
}

// This id takes "Some " or "some " in front of its name instead of an article.
constexpr int kItemSome = 183;

// Returns a static buffer that the next call overwrites, so a caller that needs two names at once
// must copy the first. The capital flag sets the case of the word put in front.
const char* GetItemNameWithArticle(int item, int capital) {
    // A decoded message is at most 1,365 bytes; the article needs a few more.
    static char sNameWithArticle[1365 + 8];
    const char* name = GetItemName(item);
    const int id = GetItemIndex(item);
    int start = 0;
    if (id == kItemSome) {
        std::memcpy(sNameWithArticle, capital ? "Some " : "some ", 5);
        start = 5;
    }
    // Eight bytes stay free for the article and the end mark: a plain name may take 1,365 bytes,
    // one after "Some " 1,360. Longer names are cut, not written past the buffer.
    std::size_t room = sizeof(sNameWithArticle) - 8 - start;
    std::size_t len = strnlen(name, room);
    std::memcpy(sNameWithArticle + start, name, len);
    sNameWithArticle[start + len] = 0;
    // InsertPrefix works on the finished string in place, so the end mark must already be written.
    if (id != kItemSome && !ItemTakesNoArticle(id))
        InsertPrefix(sNameWithArticle, nullptr, capital);
    return sNameWithArticle;
}

// Both ends count. An item whose maximum is 0 (power / 2) covers no distance of 1 or more by this
// test, so its reach has to be worked out elsewhere.
int IsItemCoveringRange(int item, int distance) {
    return GetItemMinRange(item) <= distance && distance <= GetItemMaxRange(item);
}

const char* GetItemDisplayRangeString(int item) {
    // The position in this table is the offset of the message: 0x12 stands at index 2 and reads
    // message 1316. Adding or reordering entries shifts the texts, including the fallback.
    static const u8 kRanges[] = {0x10, 0x11, 0x12, 0x13, 0x22, 0x23, 0x3A, 0x3F, 0xFF};
    const int range = GetItemEncodedRange(item);
    int i = 0;
    while (i < (int)sizeof(kRanges) && kRanges[i] != range)
        i++;
    return GetStringFromIndex(1314 + i);  // 1323 for any other range
}

const char* GetItemDisplayRankString(int item) {
    // Level 0 here means the item asks for no rank experience. Messages 1324 to 1330 cover the
    // seven levels, and 1331 replaces the first of them for locked weapons.
    const int level = GetWeaponLevelFromExp(GetItemRequiredExp(item));
    if (level == WPN_LEVEL_0 && (GetItemAttributes(item) & IA_LOCK_ANY))
        return GetStringFromIndex(1331);  // a personal weapon: no rank shown
    return GetStringFromIndex(1324 + level);
}

int GetDisplayRankStringFromExp(int exp) {
    // One glyph for each level from 0 to S, indexed directly by the level.
    static const u8 kRankGlyphs[] = {0x14, 0x1D, 0x1C, 0x1B, 0x1A, 0x19, 0x18};
    return kRankGlyphs[GetWeaponLevelFromExp(exp)];
}

const char* GetWeaponTypeDisplayString(int type) { return GetStringFromIndex(1285 + type); }

// Rank experience at which each level begins (E, D, C, B, A, S).
static const int kWeaponLevelExp[] = {1, 31, 71, 121, 181, kWeaponExpS};

// Counts the thresholds reached: 0 stays at level 0, and 75 passes 1, 31 and 71 and stops before
// 121, which gives level 3 (C). The bound is tested first so that level S never reads past the six
// thresholds.
int GetWeaponLevelFromExp(int exp) {
    int level = WPN_LEVEL_0;
    while (level < WPN_LEVEL_S && exp >= kWeaponLevelExp[level])
        level++;
    return level;
}

// Gives the progress within the current level: 45 is rank D, so done is 45 - 31 = 14 and span is
// 71 - 31 = 40. Below E and at S there is no bar to fill and both are 0, so check the span before
// dividing by it.
void GetWeaponExpProgressState(int exp, int* done, int* span) {
    const int level = GetWeaponLevelFromExp(exp);
    if (level == WPN_LEVEL_0 || level == WPN_LEVEL_S) {
        *done = 0;
        *span = 0;
        return;
    }
    *done = exp - kWeaponLevelExp[level - 1];
    *span = kWeaponLevelExp[level] - kWeaponLevelExp[level - 1];
}

int IsItemDanceRing(int item) { return GetItemIndex(item) >= 124 && GetItemIndex(item) <= 128; }
int IsItemStealable(int item) { return GetItemType(item) == ITYPE_ITEM; }

// Accepts a weapon or staff whose uses differ from its maximum. Unbreakable items and those with
// either of the two excluded attributes are refused before the uses are compared.
int IsItemHammernable(int item) {
    if (!item)
        return 0;
    const u32 attributes = GetItemAttributes(item);
    if (!(attributes & (IA_WEAPON | IA_STAFF)))
        return 0;
    if (attributes & (IA_UNBREAKABLE | IA_HAMMERNE | IA_LOCK_3))
        return 0;
    return GetItemUses(item) != GetItemMaxUses(item);
}

// The id must be bare, without uses, because only the low bytes of the slots are compared with it.
// The first match wins, and id 0 finds the first empty slot.
int GetUnitItemSlot(Unit* unit, int id) {
    for (int i = 0; i < kUnitItemCount; i++)
        if (GetItemIndex(unit->items[i]) == id)
            return i;
    return -1;
}

// The id gives a base amount and a staff adds the unit's power, up to 80 in total. With power 15,
// id 76 heals 20 + 15 = 35, and id 77 stays at 80. Items that are not staves keep the bare base,
// and an unlisted one gives 0.
int GetUnitItemHealAmount(Unit* unit, int item) {
    int amount = 0;
    switch (GetItemIndex(item)) {
    case 75: case 78: case 79: case 108: case 162:
        amount = 10;
        break;
    case 76:
        amount = 20;
        break;
    case 77: case 109:
        amount = 80;
        break;
    }
    if (GetItemAttributes(item) & IA_STAFF) {
        amount += GetUnitPower(unit);
        if (amount > 80)
            amount = 80;
    }
    return amount;
}

// Only the four physical weapon types have an unsealing character (one byte each).
constexpr int kUnsealableTypes = 4;

void SetItemUnsealedForCharacter(int item, int charId) {
    const int type = GetItemType(item);
    // The check also keeps the type inside the array. Each type remembers one character, so a new
    // call replaces the earlier one.
    if (type >= kUnsealableTypes)  // also the empty item (type 255)
        return;
    gPlaySt.unsealedWeaponChar[type] = (u8)charId;
}

int IsItemUnsealedForUnit(Unit* unit, int item) {
    const int type = GetItemType(item);
    if (type >= kUnsealableTypes)
        return 0;
    return UNIT_CHAR_ID(unit) == gPlaySt.unsealedWeaponChar[type];
}

// ---- Usability ----

// Rank experience in a weapon type; types past the eight ranks have none.
static int UnitRankExp(const Unit* unit, int type) {
    // The bound keeps item types without a rank, such as 255 of the empty item, from reading past
    // the rank array. With 0 returned, such an item passes HasRequiredRank only if it asks for no
    // experience.
    return (type >= 0 && type < 8) ? unit->ranks[type] : 0;
}

static int HasRequiredRank(const Unit* unit, int item) {
    return UnitRankExp(unit, GetItemType(item)) >= GetItemRequiredExp(item);
}

// Each restricted-weapon bit and the unit attribute it asks for, in the order they are tested.
static const struct {
    u32 itemBit;
    u32 unitBit;
} kWeaponLocks[] = {
    {IA_LOCK_1, CA_LOCK_1}, {IA_LOCK_4, CA_LOCK_4}, {IA_LOCK_5, CA_LOCK_5},
    {IA_LOCK_6, CA_LOCK_6}, {IA_LOCK_7, CA_LOCK_7}, {IA_LOCK_2, CA_LOCK_2},
};

// Judges attributes, locks, silence and rank, in that order. It does not ask whether magic is
// sealed on the unit; CanUnitUseWeaponNow adds that.
int CanUnitUseWeapon(Unit* unit, int item) {
    if (!item)
        return 0;
    const u32 attributes = GetItemAttributes(item);
    if (!(attributes & IA_WEAPON))
        return 0;
    if (attributes & IA_LOCK_ANY) {
        const u32 unitAttributes = UNIT_ATTRIBUTES(unit);
        // Every lock bit the item carries must be matched by the unit, so an item with two of them
        // needs both attributes.
        for (const auto& lock : kWeaponLocks)
            if ((attributes & lock.itemBit) && !(unitAttributes & lock.unitBit))
                return 0;
        // The monster weapons: exactly the units with their attribute, nothing else asked.
        if (attributes & IA_LOCK_3)
            return (unitAttributes & CA_LOCK_3) ? 1 : 0;
        // Passing this test is not enough on its own: the unsealed character still has to meet the
        // silence and rank tests below.
        if ((attributes & IA_UNUSABLE) && !IsItemUnsealedForUnit(unit, item))
            return 0;
    }
    // Silence stops magic weapons only. The monster weapons have already returned above and never
    // reach this test.
    if (unit->statusIndex == UNIT_STATUS_SILENCED && (attributes & IA_MAGIC))
        return 0;
    return HasRequiredRank(unit, item);
}

int CanUnitUseWeaponNow(Unit* unit, int item) {
    if (!item || !(GetItemAttributes(item) & IA_WEAPON))
        return 0;
    if ((GetItemAttributes(item) & IA_MAGIC) && IsUnitMagicSealed(unit))
        return 0;
    return CanUnitUseWeapon(unit, item);
}

int CanUnitUseStaff(Unit* unit, int item) {
    if (!item || !(GetItemAttributes(item) & IA_STAFF))
        return 0;
    // Unlike weapons, staves are refused under sleep and berserk as well as silence.
    switch (unit->statusIndex) {
    case UNIT_STATUS_SLEEP:
    case UNIT_STATUS_SILENCED:
    case UNIT_STATUS_BERSERK:
        return 0;
    }
    return HasRequiredRank(unit, item);
}

int CanUnitUseStaffNow(Unit* unit, int item) {
    if (!item || !(GetItemAttributes(item) & IA_STAFF))
        return 0;
    if (IsUnitMagicSealed(unit))
        return 0;
    return CanUnitUseStaff(unit, item);
}


// Weapons and staves use the checks without the magic seal, so a sealed unit's tome is not refused
// here for that reason.
int IsItemDisplayUsable(Unit* unit, int item) {
    const u32 attributes = GetItemAttributes(item);
    if (attributes & IA_WEAPON)
        return CanUnitUseWeapon(unit, item);
    if (attributes & IA_STAFF)
        return CanUnitUseStaff(unit, item);
    // An item with no use effect counts as usable whatever the unit's status, since there is no
    // use to refuse.
    if (!GetItemUseEffect(item))
        return 1;
    if (unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK)
        return 0;
    const u32 unitAttributes = UNIT_ATTRIBUTES(unit);
    // Decided before the dancer test, so a dancer or player without the thief attribute is still
    // refused the lockpick.
    if (GetItemIndex(item) == kItemLockpick)
        return (unitAttributes & CA_THIEF) ? 1 : 0;
    if (unitAttributes & (CA_DANCE | CA_PLAY))
        return 1;
    return !IsItemDanceRing(item);
}

// The equipped weapon is not stored anywhere: it is the first usable one in slot order, which is
// why EquipUnitItemSlot moves items. Returns the item value, or 0 when nothing is usable.
int GetUnitEquippedWeapon(Unit* unit) {
    for (int i = 0; i < kUnitItemCount; i++)
        if (CanUnitUseWeapon(unit, unit->items[i]))
            return unit->items[i];
    return 0;
}

// Uses the stricter check with the magic seal, so under a seal it can give -1 or a later slot
// while GetUnitEquippedWeapon still returns the tome.
int GetUnitEquippedWeaponSlot(Unit* unit) {
    for (int i = 0; i < kUnitItemCount; i++)
        if (CanUnitUseWeaponNow(unit, unit->items[i]))
            return i;
    return -1;
}

// Brings the item to the front and moves those before it down one place: slot 2 of A B C D gives C
// A B D. The item is saved first because the loop overwrites its slot. The slot must be a real
// index, never the -1 of a failed search.
void EquipUnitItemSlot(Unit* unit, int slot) {
    const u16 item = unit->items[slot];
    for (int i = slot; i > 0; i--)
        unit->items[i] = unit->items[i - 1];
    unit->items[0] = item;
}

// ---- Effectiveness ----

static int ClassInList(const u8* list, int classId) {
    // The 0 that ends the list also means that class id 0 can never match.
    for (; *list; list++)
        if (*list == classId)
            return 1;
    return 0;
}

int IsItemEffectiveAgainst(int item, Unit* unit) {
    if (!unit->pClassData)
        return 0;
    const u8* list = GetItemEffectiveness(item);
    if (!list || !ClassInList(list, UNIT_CLASS_ID(unit)))
        return 0;
    // The lists are compared by address, not by content. A copy holding the same classes would
    // make the weapon effective without giving the holder its protection.
    if (list != ItemEffectiveness_Flier && list != ItemEffectiveness_FlierAndMonsters)
        return 1;
    // Against fliers, any item of the holder that negates flying protects it.
    u32 held = 0;
    // All slots are gathered, whether or not the unit can use the item.
    for (int i = 0; i < kUnitItemCount; i++)
        held |= GetItemAttributes(unit->items[i]);
    return (held & IA_NEGATE_FLYING) ? 0 : 1;
}

// The two dragon classes strike monsters hard.
int IsUnitEffectiveAgainst(Unit* unit, Unit* other) {
    const int classId = UNIT_CLASS_ID(unit);
    if (classId != 0x2B && classId != 0x2C)
        return 0;
    return ClassInList(ItemEffectiveness_Monsters, UNIT_CLASS_ID(other));
}

// ---- Reach bits ----

int GetItemReachBits(int item) {
    // Bits 1, 2 and 4 stand for distances 1, 2 and 3, so 0x23 gives 2 + 4 = 6. The bits of the
    // longer ranges are taken from the table, not computed, and a range missing here yields no
    // reach at all.
    switch (GetItemEncodedRange(item)) {
    case 0x11: return 1;
    case 0x12: return 3;
    case 0x13: return 7;
    case 0x14: return 9;
    case 0x22: return 2;
    case 0x23: return 6;
    case 0x33: return 4;
    case 0x3A: return 12;
    case 0x3F: return 20;
    default: return 0;
    }
}

// A slot of 0 or more reports that item without asking whether the unit can use it. A negative
// slot joins the reach of all usable weapons: 0x11 and 0x22 together give 1 + 2 = 3.
int GetUnitWeaponReachBits(Unit* unit, int slot) {
    if (slot >= 0)
        return GetItemReachBits(unit->items[slot]);
    int bits = 0;
    // Stops at the first empty slot, so the items must be packed to the front or the later ones
    // are missed.
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++)
        if (CanUnitUseWeapon(unit, unit->items[i]))
            bits |= GetItemReachBits(unit->items[i]);
    return bits;
}

// The greatest maximum range counted for reach: a maximum of 0 (power / 2) counts as 99.
constexpr int kReachMagBy2 = 99;

static int ItemReachRange(int item) {
    const int range = GetItemMaxRange(item);
    // A stored maximum is at most 15, so 99 wins every comparison for the farthest item.
    return range ? range : kReachMagBy2;
}

static int ReachBitsOfRange(int range) {
    switch (range) {
    case 1: return 1;
    case 2: return 3;
    case kReachMagBy2: return 0x20;
    default: return 0;
    }
}

// With a slot, that slot's item (already chosen by its menu); else the farthest usable item.
int GetUnitItemUseReachBits(Unit* unit, int slot) {
    if (slot >= 0)
        return ReachBitsOfRange(ItemReachRange(unit->items[slot]));
    // Keeping only the greatest range is enough, because the bits for 2 already include distance
    // 1. With no usable item the range stays 0 and gives no bits.
    int range = 0;
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++)
        if (CanUnitUseItem(unit, unit->items[i]) && ItemReachRange(unit->items[i]) > range)
            range = ItemReachRange(unit->items[i]);
    return ReachBitsOfRange(range);
}


int GetUnitStaffReachBits(Unit* unit) {
    int range = 0;
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++) {
        const int item = unit->items[i];
        if (!CanUnitUseStaff(unit, item))
            continue;
        // The Nightmare staff counts as the widest range whatever its record says.
        const int itemRange = GetItemIndex(item) == kItemNightmare ? kReachMagBy2 : ItemReachRange(item);
        if (itemRange > range)
            range = itemRange;
    }
    return ReachBitsOfRange(range);
}

// ---- Menu lines: icon at the line start, name from the third entry ----

constexpr int kItemIconAttr = 0x4000;

// The first two entries of the line are left for the icon. Colour and cursor must be set before
// the call, since the name is drawn with whatever the text holds.
static void DrawItemName(Text* text, int item, u16* tile) {
    Text_DrawString(text, GetItemName(item));
    PutText(text, tile + 2);
}

void DrawItemMenuLine(Text* text, int item, int isUsable, u16* tile) {
    Text_SetParams(text, 0, isUsable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY);
    DrawItemName(text, item, tile);
    PutNumberOrBlank(tile + 11, isUsable ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY,
                     Ostravel_ShownUses(item, Ostravel_ShownItemOwner()));
    DrawIcon(tile, GetItemIconId(item), kItemIconAttr);
}

// Same line with the maximum added: uses at entry 10, slash at 11, maximum at 13. The owner is
// fetched once so that both counts are worked out for the same unit.
void DrawItemMenuLineLong(Text* text, int item, int isUsable, u16* tile) {
    const int numberColour = isUsable ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY;
    Unit* owner = Ostravel_ShownItemOwner();
    Text_SetParams(text, 0, isUsable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY);
    DrawItemName(text, item, tile);
    PutNumberOrBlank(tile + 10, numberColour, Ostravel_ShownUses(item, owner));
    PutNumberOrBlank(tile + 13, numberColour, Ostravel_ShownMaxUses(item, owner));
    PutSpecialChar(tile + 11, isUsable ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY, TEXT_SPECIAL_SLASH);
    DrawIcon(tile, GetItemIconId(item), kItemIconAttr);
}

// In the colour the text already has.
void DrawItemMenuLineNoColor(Text* text, int item, u16* tile) {
    // Only the cursor goes back to the start. The number then takes its colour from the text, so
    // the two match.
    Text_SetCursor(text, 0);
    DrawItemName(text, item, tile);
    PutNumberOrBlank(tile + 11, Text_GetColor(text), Ostravel_ShownUses(item, Ostravel_ShownItemOwner()));
    DrawIcon(tile, GetItemIconId(item), kItemIconAttr);
}

// Takes a colour instead of a usable flag. Grey turns the whole line grey; any other colour
// applies to the name alone, with blue numbers and a white slash. The text is cleared first so
// that an earlier name does not show through.
void DrawItemStatScreenLine(Text* text, int item, int color, u16* tile) {
    const int grey = color == TEXT_COLOR_SYSTEM_GRAY;
    const int numberColour = grey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_BLUE;
    Unit* owner = Ostravel_ShownItemOwner();
    ClearText(text);
    Text_SetColor(text, color);
    Text_DrawString(text, GetItemName(item));
    PutSpecialChar(tile + 12, grey ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE, TEXT_SPECIAL_SLASH);
    PutNumberOrBlank(tile + 11, numberColour, Ostravel_ShownUses(item, owner));
    PutNumberOrBlank(tile + 14, numberColour, Ostravel_ShownMaxUses(item, owner));
    PutText(text, tile + 2);
    DrawIcon(tile, GetItemIconId(item), kItemIconAttr);
}

// ---- Gold value ----

constexpr int kGoldValueMax = 9999999;

int GetConvoyItemCostSum() {
    const u16* convoy = GetConvoyItemArray();
    int sum = 0;
    // Relies on the convoy having no gaps. RemoveItemFromConvoy packs it after each removal and
    // AddItemToConvoy fills the first free entry, so the first 0 is the end.
    for (int i = 0; i < kConvoyItemCount && convoy[i]; i++)
        sum += GetItemCost(convoy[i]);
    return sum;
}

// The items of the party's units: blue units that are neither dead nor away.
int GetUnitItemCostSum() {
    int sum = 0;
    FOR_EACH_USED_UNIT(unit, 1, 0x3F) {
        if (unit->state & (US_DEAD | US_BIT16))
            continue;
        for (int i = 0; i < kUnitItemCount && unit->items[i]; i++)
            sum += GetItemCost(unit->items[i]);
    }
    return sum;
}

int GetPartyTotalGoldValue() {
    // The gold comes through GetPartyGoldAmount, which answers 0 in chapter 5, so there only the
    // items count. The cap applies to the sum, not to its parts.
    const int total = GetConvoyItemCostSum() + GetUnitItemCostSum() + GetPartyGoldAmount();
    return total > kGoldValueMax ? kGoldValueMax : total;
}
