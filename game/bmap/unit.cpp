// Units and the unit tables: lookup, free records, stats, inventory, creation from unit
// definitions with autolevelling, rescue, turns, deployment, the unit stack and the
// weighted picks that generate monsters.
#include "game/bmap/unit.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "game/ai/ai.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/engine/msg.h"
#include "game/engine/rng.h"
#include "game/engine/target.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_fixes.h"
#include "port/ostravel/ostravel_items.h"
#include "port/ostravel/ostravel_pairup.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_skills.h"

// ---- The lookup table ----

#define B(i) &gUnitArrayBlue[(i) - 0x01]
// Each macro takes off its faction's first index, so G(0x41) is element 0 of the green array. The
// brackets around i matter because ROW16 passes sums such as 0x10 + 1.
#define G(i) &gUnitArrayGreen[(i) - 0x41]
#define R(i) &gUnitArrayRed[(i) - 0x81]
#define P(i) &gUnitArrayPurple[(i) - 0xC1]
#define ROW16(M, i) M(i), M(i + 1), M(i + 2), M(i + 3), M(i + 4), M(i + 5), M(i + 6), M(i + 7), \
    M(i + 8), M(i + 9), M(i + 10), M(i + 11), M(i + 12), M(i + 13), M(i + 14), M(i + 15)
// NO_RECORD is defined after its first mention here. That works because a macro body is expanded
// where it is used, and by then both names exist.
#define NONE16 ROW16(NO_RECORD, 0)
#define NO_RECORD(i) nullptr

// Indices 0x01-0x3E blue, 0x41-0x54 green, 0x81-0xB2 red, 0xC1-0xC5 purple; the others
// have no record.
Unit* const gUnitLookup[256] = {
    nullptr, B(0x01), B(0x02), B(0x03), B(0x04), B(0x05), B(0x06), B(0x07),
    B(0x08), B(0x09), B(0x0A), B(0x0B), B(0x0C), B(0x0D), B(0x0E), B(0x0F),
    ROW16(B, 0x10), ROW16(B, 0x20),
    B(0x30), B(0x31), B(0x32), B(0x33), B(0x34), B(0x35), B(0x36), B(0x37),
    B(0x38), B(0x39), B(0x3A), B(0x3B), B(0x3C), B(0x3D), B(0x3E), nullptr,
    nullptr, G(0x41), G(0x42), G(0x43), G(0x44), G(0x45), G(0x46), G(0x47),
    G(0x48), G(0x49), G(0x4A), G(0x4B), G(0x4C), G(0x4D), G(0x4E), G(0x4F),
    G(0x50), G(0x51), G(0x52), G(0x53), G(0x54), nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    NONE16, NONE16,
    nullptr, R(0x81), R(0x82), R(0x83), R(0x84), R(0x85), R(0x86), R(0x87),
    R(0x88), R(0x89), R(0x8A), R(0x8B), R(0x8C), R(0x8D), R(0x8E), R(0x8F),
    ROW16(R, 0x90), ROW16(R, 0xA0),
    R(0xB0), R(0xB1), R(0xB2), nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, P(0xC1), P(0xC2), P(0xC3), P(0xC4), P(0xC5), nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    NONE16, NONE16, NONE16,
};
#undef B
#undef G
#undef R
#undef P
#undef ROW16
#undef NONE16
#undef NO_RECORD

// The weights add up to 100, so a roll from 0 to 99 lands on one of the seven entries.
// GenerateMonsterLevel reads entry 2 as no change, so the spread runs from 2 levels below to 4
// above.
const u8 gMonsterLevelWeights[7] = {5, 10, 49, 20, 10, 5, 1};

// Class ids with rules of their own: the egg counters (no items, fixed HP) and the class
// whose blue units leave with the chapter.
constexpr int kClassEggA = 0x34;
constexpr int kClassEggB = 0x62;
constexpr int kClassTemporary = 0x51;
constexpr int kTextNone = 1334;

// The creation path asks this after the class record has been set. A yes changes the inventory
// layout, the starting status, max HP, starting HP and whether bonus levels apply.
static bool IsEggClass(const Unit* unit) {
    int id = UNIT_CLASS_ID(unit);
    return id == kClassEggA || id == kClassEggB;
}

// Every scan over a range of indices goes through here: the ranges cross indices without a
// record (0x3F-0x40, 0x55-0x80, 0xB3-0xC0, 0xC6 up), which are skipped.
static Unit* NextRecord(int* index, int last, bool used) {
    // The index is both input and output: it stays on the record found, and it stands past the
    // range when the result is null. The test against 0xFF ends a scan whose last index would run
    // off the table.
    for (; *index <= last && *index <= 0xFF; ++*index) {
        Unit* unit = gUnitLookup[*index & 0xFF];
        // A record counts as used when it has a character pointer, whatever its state bits say.
        // Dead blue units therefore still count as used, and clearing that pointer is enough to
        // free a record.
        if (unit && (unit->pCharacterData != nullptr) == used)
            return unit;
    }
    return nullptr;
}

// The index is left on the unit returned, so a caller must advance it before asking again or it
// gets the same unit back.
Unit* NextUsedUnit(int* index, int last) { return NextRecord(index, last, true); }

// A faction's own indices, faction + 1 .. faction + 63.
static int FactionLast(int faction) { return faction + 0x3F; }

// ---- Map grids ----

static bool IsOnMap(int x, int y) {
    // Squares run from 0 to size - 1 on both axes. The grids are indexed row first, so callers
    // check here before reading [y][x].
    return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y;
}

// Does nothing when the grid does not exist yet or the square is off the map, so callers may pass
// a unit's position without testing it first.
static void SetUnitGridAt(int x, int y, int value) {
    if (gBmMapUnit && IsOnMap(x, y))
        gBmMapUnit[y][x] = value;
}

// ---- Lookup and slots ----

Unit* GetUnit(int index) { return gUnitLookup[index & 0xFF]; }

// Ids start at 1: id 1 is element 0 of the table. Id 0 and ids past the end give null, which
// LoadUnit relies on to reject a bad definition.
const CharacterData* GetCharacterData(int id) {
    if (id <= 0 || id > kCharacterCount)
        return nullptr;
    return &gCharacterData[id - 1];
}

// Same numbering as the characters, with 0 meaning no class. Callers that get an id from data have
// to handle null.
const ClassData* GetClassData(int id) {
    if (id <= 0 || id > kClassCount)
        return nullptr;
    return &gClassData[id - 1];
}

// The index is written after the clear because ClearUnit keeps whatever index it finds. From here
// on ClearUnit and CopyUnit preserve it, so a record's index goes on matching its place in the
// lookup table.
void InitUnits() {
    for (int i = 0; i < 0x100; i++) {
        Unit* unit = gUnitLookup[i];
        if (!unit)
            continue;
        ClearUnit(unit);
        unit->index = i;
    }
}

// Zeroing the character pointer is what makes the record free again. The index is carried across
// the wipe because it says which record this is, not which unit lives in it.
void ClearUnit(Unit* unit) {
    u8 index = unit->index;
    memset(unit, 0, sizeof(Unit));
    unit->index = index;
}

// The target keeps its own index, so a unit can move between records without breaking the lookup
// table. Everything else is copied as it stands, including the rescue link; the partner's link
// back still names the old record until the caller changes it, as UnitChangeFaction does.
void CopyUnit(const Unit* from, Unit* to) {
    u8 index = to->index;
    memcpy(to, from, sizeof(Unit));
    to->index = index;
}

// Returns the lowest free record of the faction, or null when it is full. Nothing is reserved:
// until the record receives a character pointer, a second call returns the same one.
Unit* GetFreeUnit(int faction) {
    int index = faction + 1;
    return NextRecord(&index, FactionLast(faction), false);
}

Unit* GetFreeBlueUnit() { return GetFreeUnit(FACTION_BLUE); }

int IsUnitSlotAvailable(int faction) { return GetFreeUnit(faction) != nullptr; }

// Searches by rising index, so blue comes before green, red and purple, and the first match wins
// when several units share a character. Use the version with a faction when that matters.
Unit* GetUnitFromCharId(int charId) {
    FOR_EACH_USED_UNIT(unit, 1, 0xFF) {
        if (UNIT_CHAR_ID(unit) == charId)
            return unit;
    }
    return nullptr;
}

Unit* GetUnitFromCharIdAndFaction(int charId, int faction) {
    FOR_EACH_USED_UNIT(unit, faction + 1, FactionLast(faction)) {
        if (UNIT_CHAR_ID(unit) == charId)
            return unit;
    }
    return nullptr;
}

// ---- Stats ----

int GetUnitMaxHp(Unit* unit) {
    // Worked out on each call from the stored maxHP, the equipped weapon and the skill bonus. A
    // change of weapon can therefore move the limit without the stored field changing.
    return unit->maxHP + GetItemHpBonus(GetUnitEquippedWeapon(unit)) + Ostravel_SkillHp(unit);
}

// This getter also writes. If the maximum has dropped below the stored HP, for instance from 30 to
// 25 with the loss of a weapon bonus, the unit's HP is cut to 25 for good.
int GetUnitCurrentHp(Unit* unit) {
    int maxHp = GetUnitMaxHp(unit);
    if (unit->curHP > maxHp)
        unit->curHP = maxHp;
    return unit->curHP;
}

// The second argument of the pair and skill calls names the stat: 0 power, 1 skill, 2 speed, 3
// luck, 4 defense, 5 resistance. The getters below must keep to these numbers.
int GetUnitPower(Unit* unit) {
    return unit->pow + GetItemPowBonus(GetUnitEquippedWeapon(unit)) + Ostravel_PairBonus(unit, 0) +
           Ostravel_SkillStat(unit, 0);
}

// Skill and speed: a unit carrying another works with half its own.
static int CarriedStat(Unit* unit, int base, int bonus, int stat) {
    // Only the base is halved; the weapon bonus stays whole and the pair bonus is left out. With
    // base 9 and a weapon bonus of 2, a halved unit has 4 + 2 = 6 before skills, where another has
    // 11 plus its pair bonus.
    int value;
    if (Ostravel_RescueHalves(unit))
        value = base / 2 + bonus;
    else
        value = base + bonus + Ostravel_PairBonus(unit, stat);
    return value + Ostravel_SkillStat(unit, stat);
}

int GetUnitSkill(Unit* unit) {
    return CarriedStat(unit, unit->skl, GetItemSklBonus(GetUnitEquippedWeapon(unit)), 1);
}

int GetUnitSpeed(Unit* unit) {
    return CarriedStat(unit, unit->spd, GetItemSpdBonus(GetUnitEquippedWeapon(unit)), 2);
}

int GetUnitDefense(Unit* unit) {
    return unit->def + GetItemDefBonus(GetUnitEquippedWeapon(unit)) + Ostravel_PairBonus(unit, 4) +
           Ostravel_SkillStat(unit, 4);
}

// The barrier counter is itself the bonus: with 7 turns left it adds 7. TickActiveFactionTurn
// takes one off per turn, so the bonus fades by a point each time.
int GetUnitResistance(Unit* unit) {
    return unit->res + unit->barrierDuration + GetItemResBonus(GetUnitEquippedWeapon(unit)) +
           Ostravel_PairBonus(unit, 5) + Ostravel_SkillStat(unit, 5);
}

int GetUnitLuck(Unit* unit) {
    return unit->lck + GetItemLckBonus(GetUnitEquippedWeapon(unit)) + Ostravel_PairBonus(unit, 3) +
           Ostravel_SkillStat(unit, 3);
}

// The value is stored first and then held to the maximum. There is no lower limit here, so callers
// pass zero or more; AddUnitHp is the one that takes negative amounts.
void SetUnitHp(Unit* unit, int hp) {
    unit->curHP = hp;
    int maxHp = GetUnitMaxHp(unit);
    if (unit->curHP > maxHp)
        unit->curHP = maxHp;
}

// The sum is made and limited in an int before it is stored. A negative amount is damage: 5 HP
// with -10 ends at 0, and a large heal ends at the maximum.
void AddUnitHp(Unit* unit, int amount) {
    int hp = unit->curHP + amount;
    int maxHp = GetUnitMaxHp(unit);
    if (hp > maxHp)
        hp = maxHp;
    if (hp < 0)
        hp = 0;
    unit->curHP = hp;
}

int GetUnitConSum(Unit* unit) {
    return unit->pClassData->baseCon + unit->pCharacterData->baseCon + unit->conBonus;
}

// On foot a unit can lift one less than its own constitution. A mount gives 25 or 20 less the
// rider's constitution, so a heavier rider lifts less: constitution 9 gives 8 on foot and 16 or 11
// mounted.
int GetUnitAid(Unit* unit) {
    u32 attributes = UNIT_ATTRIBUTES(unit);
    if (!(attributes & CA_MOUNTEDAID))
        return GetUnitConSum(unit) - 1;
    return ((attributes & CA_MOUNTED_AID20) ? 20 : 25) - GetUnitConSum(unit);
}

// Equality is enough: an aid of 8 lifts a constitution of 8. The pair rule can allow the rescue
// even when the weight test fails.
int CanUnitRescue(Unit* unit, Unit* other) {
    return GetUnitAid(unit) >= GetUnitConSum(other) || Ostravel_PairAnyRescue(unit, other);
}

// The torch counter is added as squares of sight, so the view shrinks by one square each time
// TickActiveFactionTurn lowers it.
int GetUnitFogViewRange(Unit* unit) {
    int range = gPlaySt.chapterVisionRange;
    if (UNIT_ATTRIBUTES(unit) & CA_THIEF)
        range += 5;
    return range + unit->torchDuration;
}

int GetUnitMagBy2Range(Unit* unit) {
    constexpr int kCharWithOwnRange = 0xBE;
    constexpr int kItemOfThatRange = 0xA6;
    if (UNIT_CHAR_ID(unit) == kCharWithOwnRange)
        return GetItemMaxRange(kItemOfThatRange);
    // Half the power, rounded down, with a floor of 5. Powers 9, 10 and 11 all give 5, and 23
    // gives 11. Weapon, pair and skill bonuses count, since they are part of GetUnitPower.
    int power = GetUnitPower(unit);
    return power < 10 ? 5 : power / 2;
}

int UnitHasMagicRank(Unit* unit) {
    return unit->ranks[ITYPE_STAFF] || unit->ranks[ITYPE_ANIMA] || unit->ranks[ITYPE_LIGHT] ||
           unit->ranks[ITYPE_DARK];
}

int GetUnitPortraitId(Unit* unit) {
    // A character without a portrait of its own shows the one of its class. The swap from 0x4A to
    // 0x46 holds in chapter 0x22 alone.
    int portrait = unit->pCharacterData->portraitId;
    if (!portrait)
        return unit->pClassData->defaultPortraitId;
    if (gPlaySt.chapterIndex == 0x22 && portrait == 0x4A)
        return 0x46;
    return portrait;
}

int GetUnitMiniPortraitId(Unit* unit) {
    if (unit->pCharacterData->miniPortrait)
        return 0x7F00 + unit->pCharacterData->miniPortrait;
    return GetUnitPortraitId(unit);
}

// Units outside the blue faction keep their leader's character id in the seventh support slot. For
// blue units that slot is real support data, so they answer 0 instead of having it read as an id.
int GetUnitLeaderCharId(Unit* unit) {
    if (UNIT_FACTION(unit) == FACTION_BLUE)
        return 0;
    return unit->supports[6];
}

// No faction test is made here. On a blue unit this would overwrite its seventh support value, so
// AutolevelFromDefinition calls it in its branch for the other factions.
void SetUnitLeaderCharId(Unit* unit, int charId) { unit->supports[6] = charId; }

// A status lasts 5 turns by default. Kind 0 clears the duration as well, so no counter is left
// running without a status.
void SetUnitStatus(Unit* unit, int kind) {
    SetUnitStatusExt(unit, kind, kind ? 5 : 0);
}

void SetUnitStatusExt(Unit* unit, int kind, int turns) {
    unit->statusIndex = kind;
    unit->statusDuration = turns;
}

const char* GetUnitStatusName(Unit* unit) {
    // Indexed straight by the status number. Entry 0 is the same text as kTextNone, and the two
    // entries without an initializer are 0.
    static const u16 sStatusNameTextIdLookup[16] = {
        1334, 1300, 1301, 1302, 1303, 1307, 1308, 1309, 1310, 1304, 1305, 1306, 0, 1306,
    };
    return GetStringFromIndex(sStatusNameTextIdLookup[unit->statusIndex]);
}

int GetUnitSMSId(Unit* unit) {
    if (!(unit->state & US_IN_BALLISTA))
        return unit->pClassData->SMSId;
    // A unit in a ballista takes its map sprite from the ballista's item, which the trap record
    // holds in its extra byte. A missing trap, or another item, gives sprite 0.
    const Trap* ballista = GetTrap(unit->ballistaIndex);
    switch (ballista ? ballista->extra : 0) {
    case 0x36: return 0x59;
    case 0x37: return 0x5A;
    case 0x35: return 0x58;
    }
    return 0;
}

int GetClassSMSId(int classId) {
    const ClassData* data = GetClassData(classId);
    return data ? data->SMSId : 0;
}

// The bits are tested in order and the first one set decides, so a class with both 0x400 and 0x800
// gets 129. The result is -1 when none is set.
int GetUnitAidIconId(u32 attributes) {
    if (attributes & 0x400)
        return 129;
    if (attributes & 0x1000)
        return 130;
    if (attributes & 0x800)
        return 131;
    return -1;
}

// ---- Inventory ----

int UnitAddItem(Unit* unit, int item) {
    // Takes the first empty slot. With all slots filled the item is not stored and the result is
    // 0, so a caller that must not lose the item has to check it.
    for (int i = 0; i < kUnitItemCount; i++) {
        if (!unit->items[i]) {
            unit->items[i] = item;
            return 1;
        }
    }
    return 0;
}

// The items behind the emptied slot move up, so slot numbers a caller kept from before the call
// may now name other items.
void UnitRemoveItem(Unit* unit, int slot) {
    if (slot < 0 || slot >= kUnitItemCount) {
        PORT_LOG_LIMITED(8, "[unit] no item slot %d to empty in unit %02X\n", slot, unit->index);
        return;
    }
    unit->items[slot] = 0;
    UnitRemoveInvalidItems(unit);
}

// Closes gaps while keeping the order: {A, 0, B, 0, 0} becomes {A, B, 0, 0, 0}. The write position
// never passes the read position, so no item is overwritten before it is read. Scans such as
// UnitHasItem stop at the first empty slot and would miss anything behind a gap.
void UnitRemoveInvalidItems(Unit* unit) {
    int kept = 0;
    for (int i = 0; i < kUnitItemCount; i++) {
        if (unit->items[i])
            unit->items[kept++] = unit->items[i];
    }
    while (kept < kUnitItemCount)
        unit->items[kept++] = 0;
}

void UnitClearInventory(Unit* unit) {
    for (u16& item : unit->items)
        item = 0;
}

// Counts from the end, so the result is the last filled slot plus one rather than the number of
// filled slots. For a list without gaps the two agree; {0, 5, 0, 0, 0} gives 2.
int GetUnitItemCount(Unit* unit) {
    for (int i = kUnitItemCount - 1; i >= 0; i--) {
        if (unit->items[i])
            return i + 1;
    }
    return 0;
}

// The last item held: the one a unit with the drop bit leaves behind.
int GetUnitLastItem(Unit* unit) {
    int count = GetUnitItemCount(unit);
    return count ? unit->items[count - 1] : 0;
}

// Both sides go through GetItemIndex, so the comparison is between item indices and not between
// the raw item words.
int UnitHasItem(Unit* unit, int item) {
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++) {
        if (GetItemIndex(unit->items[i]) == GetItemIndex(item))
            return 1;
    }
    return 0;
}

void UnitUpdateUsedItem(Unit* unit, int slot) {
    if (slot < 0 || slot >= kUnitItemCount) {
        PORT_LOG_LIMITED(8, "[unit] no item slot %d to spend in unit %02X\n", slot, unit->index);
        return;
    }
    if (!unit->items[slot])
        return;
    // The stored word is replaced by what Ostravel_ItemAfterUse returns. When that is 0 the slot
    // is empty, and the call after it moves the later items up.
    unit->items[slot] = Ostravel_ItemAfterUse(unit->items[slot], unit);
    UnitRemoveInvalidItems(unit);
}

int GetUnitKeyItemSlotForTerrain(Unit* unit, int terrain) {
    constexpr int kTerrainDoor = 30, kTerrainChest = 33;
    constexpr int kItemLockpick = 0x6B, kItemDoorKey = 0x6A, kItemChestKey = 0x69;
    constexpr int kItemChestKeys = 0x79;
    // A thief's lockpick is tried before any key and works whatever the terrain argument is. A
    // thief without one goes on to the key search like other units.
    if (UNIT_ATTRIBUTES(unit) & CA_THIEF) {
        int slot = GetUnitItemSlot(unit, kItemLockpick);
        if (slot >= 0)
            return slot;
    }
    switch (terrain) {
    case kTerrainDoor:
        return GetUnitItemSlot(unit, kItemDoorKey);
    case kTerrainChest: {
        int slot = GetUnitItemSlot(unit, kItemChestKey);
        return slot >= 0 ? slot : GetUnitItemSlot(unit, kItemChestKeys);
    }
    }
    // No key opens other terrains (looking up item 0 would find an empty slot).
    return -1;
}

// Bit 0 means a usable weapon is held and bit 1 a usable staff, so 3 means both. The scan ends at
// the first empty slot.
int GetUnitWeaponUsabilityBits(Unit* unit) {
    int bits = 0;
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++) {
        int item = unit->items[i];
        u32 attributes = GetItemAttributes(item);
        if ((attributes & IA_WEAPON) && CanUnitUseWeapon(unit, item))
            bits |= 1;
        if ((attributes & IA_STAFF) && CanUnitUseStaff(unit, item))
            bits |= 2;
    }
    return bits;
}

int GetCombinedEnemyWeaponUsabilityBits() {
    int bits = 0;
    FOR_EACH_USED_UNIT(unit, FACTION_RED + 1, FactionLast(FACTION_RED))
        bits |= GetUnitWeaponUsabilityBits(unit);
    return bits;
}

// ---- Monsters ----

int SelectFromWeightedArray(const u8* weights, int count) {
    // Draws one random number and walks the running total. With weights {5, 10, 49}, a roll of 12
    // passes the first band (0-4) and falls in the second (5-14), giving index 1. Weights that
    // total less than 100 leave the remaining rolls as a miss, returned as 255. The total is kept
    // in 8 bits, so it must not pass 255.
    int roll = NextRN_100();
    u8 sum = 0;
    for (int i = 0; i < count; i++) {
        u8 next = sum + weights[i];
        if (sum <= roll && roll < next)
            return i;
        sum = next;
    }
    return 255;
}

int GenerateMonsterLevel(int level) {
    constexpr int kNoOffsetPick = 2;
    // Pick 0 lowers the level by 2 and pick 6 raises it by 4, and the result is held between 1 and
    // 20. A level of 5 can thus become 3 to 9, and a level of 1 with pick 0 stays 1.
    int pick = SelectFromWeightedArray(gMonsterLevelWeights, 7);
    if (pick == 255)
        pick = kNoOffsetPick;
    s8 result = level + pick - 2;
    if (result <= 0)
        return 1;
    return result > 20 ? 20 : result;
}

// 0 when the row picks no class.
int GenerateMonsterClass(int row) {
    constexpr int kRowCount = sizeof(gMonsterClassWeights) / sizeof(gMonsterClassWeights[0]);
    if (row < 0 || row >= kRowCount)
        return 0;
    const MonsterClassWeights& weights = gMonsterClassWeights[row];
    int pick = SelectFromWeightedArray(weights.weights, 5);
    return pick == 255 ? 0 : weights.classes[pick];
}

// An item of an item set, picked by a weight set (0 when the pick misses).
static int PickMonsterItem(int itemSet, int weightSet) {
    // The item set and the weight set are chosen separately, and the same index from 0 to 4 is
    // used in both. One weight set can therefore serve several item sets.
    int pick = SelectFromWeightedArray(gMonsterItemWeightsTable[weightSet], 5);
    return pick == 255 ? 0 : gMonsterItemTable[itemSet][pick];
}

u32 GenerateMonsterItems(int classId) {
    const MonsterItemsRow* row = gMonsterItemsByClassIndex;
    // The table ends with class id 0xFF. A class without a row gets 0, which means no weapon and
    // no second item.
    while (row->classId != 0xFF && row->classId != classId)
        row++;
    return row->classId == 0xFF ? 0 : GenerateMonsterItemsFromRow(row);
}

// The result packs the weapon in the upper 16 bits and the other item in the lower 16: weapon 0x1F
// with item 0x6C is 0x001F006C. Item set 0 stands for no item and skips the draw for it, so the
// number of random numbers used depends on the picks.
u32 GenerateMonsterItemsFromRow(const MonsterItemsRow* row) {
    int weapon = 0, item = 0;
    int i = SelectFromWeightedArray(row->weaponSetWeights, 5);
    if (i != 255)
        weapon = PickMonsterItem(row->weaponSets[i], row->weaponWeightSets[i]);
    int j = SelectFromWeightedArray(row->itemSetWeights, 5);
    if (j != 255 && row->itemSets[j])
        item = PickMonsterItem(row->itemSets[j], row->itemWeightSets[j]);
    return weapon << 16 | item;
}

// Turns a generated-monster definition into a plain one: class, level and items picked.
static void GenerateMonsterDefinition(UnitDefinition* def) {
    constexpr int kWeaponEffectPoison = 1;
    // On entry the definition's class byte is a row of the monster class table, not a class. It is
    // replaced by the class drawn from that row.
    int classId = GenerateMonsterClass(def->classIndex);
    // No class picked: the class byte is a row number, so the character's own class is taken.
    def->classIndex = classId;
    def->autolevel = 1;
    def->level = GenerateMonsterLevel(def->level);

    // UnitInitFromDefinition turns a class of 0 into the character's default. The same default is
    // looked up here so that the items are drawn for the class the unit will really have.
    if (!classId) {
        const CharacterData* character = GetCharacterData(def->charIndex);
        classId = character ? character->defaultClass : 0;
    }
    u32 items = GenerateMonsterItems(classId);
    int weapon = items >> 16 & 0xFF, second = items & 0xFF;
    def->items[0] = weapon;
    def->items[1] = second;
    def->items[2] = 0;
    def->items[3] = 0;
    // The unit drops an item only if it received a second one and its weapon does not poison.
    def->itemDrop = second && GetItemWeaponEffect(weapon) != kWeaponEffectPoison;

    // For these two weapons the second item goes to slot 2, and three classes get an item of their
    // own in slot 1. That keeps the drawn item last, and the last item is the one a unit with the
    // drop bit leaves behind.
    if (weapon == 0xAC || weapon == 0xB5) {
        def->items[2] = second;
        switch (classId) {
        case 0x5F: def->items[1] = 0xB3; break;
        case 0x60: def->items[1] = 0xB4; break;
        case 0x61: def->items[1] = 0xAB; break;
        }
    }
    // For a class with a base bow rank, the low three bits of this AI byte are kept and the upper
    // five are set to 5. A byte of 0x41 becomes 0x01 | 0x28 = 0x29.
    const ClassData* data = GetClassData(classId);
    if (data && data->baseRanks[ITYPE_BOW])
        def->ai[2] = (def->ai[2] & 0x07) | 5 << 3;
}

// ---- Creation ----

int LoadUnits(const UnitDefinition* list) {
    // The list ends at a definition with character 0. The count is of definitions read, so it
    // includes those for which LoadUnit found no record or no valid data.
    int count = 0;
    for (const UnitDefinition* def = list; def->charIndex; def++) {
        LoadUnit(def);
        count++;
    }
    return count;
}

static Unit* FreeRecordForAllegiance(int allegiance) {
    // Other allegiance values yield null, and LoadUnit then creates nothing.
    switch (allegiance) {
    case 0: return GetFreeBlueUnit();
    case 1: return GetFreeUnit(FACTION_GREEN);
    case 2: return GetFreeUnit(FACTION_RED);
    }
    return nullptr;
}

// Enemy levels by the level-up simulation, worked on a free blue record so that the
// simulation's player-side rules apply; with no free blue record, the unit is autolevelled
// where it stands.
static void AutolevelBySimulation(Unit* unit, const UnitDefinition* def) {
    Unit* scratch = GetFreeUnit(FACTION_BLUE);
    if (scratch) {
        CopyUnit(unit, scratch);
        // The unit arrives with the 255 that non-blue units carry. The simulation adds 100
        // experience per level, so it has to start from 0.
        scratch->exp = 0;
        UnitAutolevelRealistic(scratch);
        // CopyUnit keeps the index of each side, so the levelled unit returns to its own record
        // with its own index. The scratch record must be cleared afterwards, or a second unit with
        // the same character would stay in the blue table.
        ClearUnit(unit);
        CopyUnit(scratch, unit);
        ClearUnit(scratch);
    } else {
        PORT_LOG_LIMITED(4, "[unit] no free blue record to level unit %02X by simulation\n",
                         unit->index);
        UnitAutolevel(unit);
    }
    // Puts back what the simulation changed: the 255 of a non-blue unit and the level the
    // definition asks for.
    unit->exp = 255;
    unit->level = def->level;
}

static void AutolevelFromDefinition(Unit* unit, const UnitDefinition* def) {
    if (UNIT_FACTION(unit) == FACTION_BLUE) {
        UnitAutolevelRealistic(unit);
        UnitAutolevelWExp(unit, def);
    } else {
        // Bosses and characters below 0x40 go through the level-up simulation like blue units,
        // while the rest get their growth worked out in one step. Weapon ranks are raised after
        // either path.
        if ((UNIT_ATTRIBUTES(unit) & CA_BOSS) || UNIT_CHAR_ID(unit) < 0x40)
            AutolevelBySimulation(unit, def);
        else
            UnitAutolevel(unit);
        UnitAutolevelWExp(unit, def);
        SetUnitLeaderCharId(unit, def->leaderCharIndex);
    }
    // Replaces whatever the levelling gave: level 3 means 3 * 5 + 5 = 20 max HP.
    if (IsEggClass(unit))
        unit->maxHP = unit->level * 5 + 5;
}

Unit* LoadUnit(const UnitDefinition* def) {
    // Working copies for the two steps that may alter a definition. The caller's definition is
    // const and stays as it was, and def points to the copy in use from then on.
    UnitDefinition monster, randoCopy;
    if (def->genMonster) {
        monster = *def;
        GenerateMonsterDefinition(&monster);
        def = &monster;
    }
    // Runs before a record is chosen, because the allegiance, character and class are all read
    // from the definition this returns.
    def = Ostravel_RandoUnitDef(def, &randoCopy);

    Unit* unit = FreeRecordForAllegiance(def->allegiance);
    if (!unit)
        return nullptr;

    ClearUnit(unit);
    UnitInitFromDefinition(unit, def);
    // UnitInitFromDefinition returns early and leaves a null pointer when an id has no record. The
    // check must come before the stat loading, which reads both, and the half-filled record is
    // cleared so that it counts as free.
    if (!unit->pCharacterData || !unit->pClassData) {
        PORT_LOG_LIMITED(8, "[unit] definition of character %u class %u has no record\n",
                         def->charIndex, def->classIndex);
        ClearUnit(unit);
        return nullptr;
    }
    UnitLoadStatsFromChracter(unit, unit->pCharacterData);
    UnitHideIfUnderRoof(unit);
    // TickActiveFactionTurn does not count this status down, so it does not run out there.
    if (IsEggClass(unit))
        SetUnitStatus(unit, UNIT_STATUS_RECOVER);

    if (def->autolevel)
        AutolevelFromDefinition(unit, def);
    // Only 1 to 99 is taken as a starting value. A unit at 255 keeps it, which covers the non-blue
    // units and blue ones at level 20.
    if (def->startExp && def->startExp < 100 && unit->exp != 255)
        unit->exp = def->startExp;

    // Has to follow the levelling, which starts from the base level of the unit's own character.
    // The supports are loaded after it, and so come from the character record the unit ends up
    // with.
    FixROMUnitStructPtr(unit);
    UnitLoadSupports(unit);
    if (def->itemDrop)
        unit->state |= US_DROP_ITEM;

    Ostravel_RandoUnitLoaded(unit, def);
    Ostravel_FixStaffDropOrder(unit);
    Ostravel_FixJoinRanks(unit);

    // The limits are applied once all stat changes are done, and HP is filled after that. In the
    // reverse order HP could start above the reduced maximum.
    UnitCheckStatCaps(unit);
    unit->curHP = GetUnitMaxHp(unit);
    // These units start with 5 HP, or with their full HP when the maximum is below 5.
    if (IsEggClass(unit))
        unit->curHP = GetUnitMaxHp(unit) <= 4 ? GetUnitMaxHp(unit) : 5;
    return unit;
}

// Where a definition puts its unit: the last waypoint, moved to a square the unit may take,
// or the definition's own square.
static void UnitPlaceFromDefinition(Unit* unit, const UnitDefinition* def) {
    int x = def->xPosition, y = def->yPosition;
    if (def->redaCount && def->redas) {
        constexpr int kWaypointSize = 8;
        // Waypoints are 8 bytes each, and the first two hold the position, low byte first: x in
        // bits 0-5 and y in bits 6-11. The bytes 0x05 0x02 make 0x0205, which is x 5, y 8.
        const u8* last = static_cast<const u8*>(def->redas) + (def->redaCount - 1) * kWaypointSize;
        int packed = last[0] | last[1] << 8;
        x = packed & 0x3F;
        y = packed >> 6 & 0x3F;
        AdjustNewUnitPosition(unit, &x, &y, def->sumFlag ? 2 : 0);
    }
    unit->xPos = x;
    unit->yPos = y;
}

void UnitInitFromDefinition(Unit* unit, const UnitDefinition* def) {
    // The caller has to check both pointers afterwards: with an unknown character or class this
    // stops before the level, position, items and AI are set.
    unit->pCharacterData = GetCharacterData(def->charIndex);
    if (!unit->pCharacterData)
        return;
    int classId = def->classIndex ? def->classIndex : unit->pCharacterData->defaultClass;
    unit->pClassData = GetClassData(classId);
    if (!unit->pClassData)
        return;

    unit->level = def->level;
    UnitPlaceFromDefinition(unit, def);

    if (IsEggClass(unit)) {
        // The egg counters keep their raw bytes behind an empty first slot.
        unit->items[0] = 0;
        for (int i = 0; i < 4; i++)
            unit->items[i + 1] = def->items[i];
    } else {
        UnitLoadItemsFromDefinition(unit, def);
    }
    CharStoreAI(unit, def);
}

void UnitLoadItemsFromDefinition(Unit* unit, const UnitDefinition* def) {
    // The definition holds bare item ids, which MakeNewItem turns into inventory words. The first
    // 0 ends the list, so ids behind it are ignored.
    UnitClearInventory(unit);
    for (int i = 0; i < 4 && def->items[i]; i++)
        UnitAddItem(unit, MakeNewItem(def->items[i]));
}

// Max HP and the stats from the class's and the character's bases (luck the character's).
static void LoadBaseStats(Unit* unit, const CharacterData* character) {
    const ClassData* data = unit->pClassData;
    unit->maxHP = data->baseHP + character->baseHP;
    unit->pow = data->basePow + character->basePow;
    unit->skl = data->baseSkl + character->baseSkl;
    unit->spd = data->baseSpd + character->baseSpd;
    unit->def = data->baseDef + character->baseDef;
    unit->res = data->baseRes + character->baseRes;
    unit->lck = character->baseLck;
}

void UnitLoadStatsFromChracter(Unit* unit, const CharacterData* character) {
    const ClassData* data = unit->pClassData;
    LoadBaseStats(unit, character);
    unit->conBonus = 0;
    // A rank the character has replaces the class's rank for that type, even if it is the lower
    // one. The two are not added.
    for (int i = 0; i < 8; i++)
        unit->ranks[i] = character->baseRanks[i] ? character->baseRanks[i] : data->baseRanks[i];
    // The level must already be set. A blue unit at level 20 gets 255 at once, the same value
    // units of the other factions carry.
    if (UNIT_FACTION(unit) == FACTION_BLUE)
        unit->exp = unit->level == 20 ? 255 : 0;
    else
        unit->exp = 255;
}

void FixROMUnitStructPtr(Unit* unit) {
    // From here on the unit answers to the preceding character id, so GetUnitFromCharId has to be
    // asked for that id.
    if (!(UNIT_ATTRIBUTES(unit) & CA_REF_PREV_CHAR))
        return;
    // Character 1 has no preceding record: the unit keeps its own rather than becoming free.
    const CharacterData* previous = GetCharacterData(UNIT_CHAR_ID(unit) - 1);
    if (previous)
        unit->pCharacterData = previous;
}

void UnitLoadSupports(Unit* unit) {
    const SupportData* supports = unit->pCharacterData->supportData;
    if (!supports)
        return;
    // At most seven values are copied. Slots beyond the count are left as they were, which in
    // LoadUnit means still zero after the earlier clear, apart from a leader id in the seventh.
    int count = supports->supportCount < 7 ? supports->supportCount : 7;
    for (int i = 0; i < count; i++)
        unit->supports[i] = supports->supportExpBase[i];
}

void UnitAutolevel(Unit* unit) {
    // A promoted unit is levelled in two parts: 9 or 19 levels with the growths of an earlier
    // class, then its own level - 1 with its present class. At level 5 that is 9 or 19 levels plus
    // 4.
    if (UNIT_ATTRIBUTES(unit) & CA_PROMOTED) {
        const ClassData* own = unit->pClassData;
        const ClassData* growths = Ostravel_FixPromoAutolevelClass(unit);
        // UnitAutolevelCore reads the growths from the unit's class pointer, so the pointer is
        // swapped for the call and put back right after it. Without an earlier class the unit's
        // own growths serve for both parts.
        unit->pClassData = growths ? growths : own;
        UnitAutolevelCore(unit, own->promotion, GetCurrentPromotedLevelBonus());
        unit->pClassData = own;
    }
    UnitAutolevelCore(unit, UNIT_CLASS_ID(unit), unit->level - 1);
}

// The growths are those of the class record the unit holds while this runs (UnitAutolevel
// swaps in the base class's record for a promoted unit's earlier levels).
void UnitAutolevelCore(Unit* unit, int, int levelCount) {
    // Adds to the stats and applies no limits, so the callers that need them run UnitCheckStatCaps
    // later. The stats are gained in one step for all the levels, and the unit's level is not
    // changed.
    if (!levelCount)
        return;
    const ClassData* data = unit->pClassData;
    struct Growth {
        s8* stat;
        u8 rate;
    } const growths[] = {
        {&unit->maxHP, data->growthHP}, {&unit->pow, data->growthPow}, {&unit->skl, data->growthSkl},
        {&unit->spd, data->growthSpd}, {&unit->def, data->growthDef}, {&unit->res, data->growthRes},
        {&unit->lck, data->growthLck},
    };
    for (const Growth& growth : growths) {
        int gain = GetAutoleveledStatIncrease(growth.rate, levelCount);
        *growth.stat += Ostravel_RandoStatGain(*growth.stat, gain);
    }
}

void UnitAutolevelPenalty(Unit* unit, int, int levelCount) {
    const CharacterData* character = unit->pCharacterData;
    // Levels cannot simply be subtracted, so the stats are rebuilt from the bases and grown again
    // for fewer levels. With base level 3, level 10 and a penalty of 4, the unit is grown as if it
    // were level 6. A unit at or below its base level is left alone.
    if (!levelCount || character->baseLevel >= unit->level)
        return;
    LoadBaseStats(unit, character);
    int level = unit->level;
    if (character->baseLevel < level - levelCount) {
        // UnitAutolevel takes the number of levels from the unit's level, so that field is lowered
        // for the call and then restored. When the lowered level would not exceed the base level,
        // the bare bases stay.
        unit->level = level - levelCount;
        UnitAutolevel(unit);
        unit->level = level;
    }
}

void UnitApplyBonusLevels(Unit* unit, int levelCount) {
    // A positive count adds growth on top of the present stats, and a negative one rebuilds them
    // through UnitAutolevelPenalty. The shown level stays the same either way, and HP is refilled
    // to the new maximum.
    if (!levelCount || IsEggClass(unit))
        return;
    if (levelCount > 0)
        UnitAutolevelCore(unit, UNIT_CLASS_ID(unit), levelCount);
    else
        UnitAutolevelPenalty(unit, UNIT_CLASS_ID(unit), -levelCount);
    UnitCheckStatCaps(unit);
    unit->curHP = GetUnitMaxHp(unit);
}

// Levels from the character's base level to the unit's, one level-up check at a time.
void UnitAutolevelRealistic(Unit* unit) {
    // Signed: a level below the base level levels nothing.
    s16 levelCount = unit->level - unit->pCharacterData->baseLevel;
    if (!levelCount)
        return;
    // The unit goes back to its base level and climbs from there. With base level 2 and level 5,
    // three level-ups are played.
    unit->level = unit->pCharacterData->baseLevel;
    for (; levelCount > 0; levelCount--) {
        // Each round starts from the unit as the last round left it, so the result must be written
        // back before the next copy. gBattleActor is overwritten, so this must not run while a
        // battle still needs it.
        InitBattleUnit(&gBattleActor, unit);
        gBattleActor.unit.exp += 100;
        CheckBattleUnitLevelUp(&gBattleActor);
        UpdateUnitFromBattle(unit, &gBattleActor);
    }
}

void UnitAutolevelWExp(Unit* unit, const UnitDefinition* def) {
    if (!def->autolevel)
        return;
    // Goes through the items the unit holds and, where one cannot be used, sets the rank for that
    // type to what the item requires. Locked items are skipped.
    for (int i = 0; i < kUnitItemCount && unit->items[i]; i++) {
        int item = unit->items[i];
        u32 attributes = GetItemAttributes(item);
        if (!(attributes & (IA_WEAPON | IA_STAFF)) || (attributes & IA_LOCK_ANY))
            continue;
        bool usable = (attributes & IA_WEAPON) ? CanUnitUseWeapon(unit, item)
                                               : CanUnitUseStaff(unit, item);
        // There are eight ranks, so a type of 8 or more has none to raise and must not be used as
        // an index.
        int type = GetItemType(item);
        if (usable || type >= 8)
            continue;
        // A unit without any rank of that type stays without one.
        u8& rank = unit->ranks[type];
        rank = GetItemRequiredExp(rank ? item : 0);
    }
}

void UnitCheckStatCaps(Unit* unit) {
    const ClassData* data = unit->pClassData;
    // Lowers a value to its limit and leaves smaller ones alone. It works on the stored stats, so
    // bonuses from weapons, pairs and skills may still take the totals higher.
    auto cap = [](s8& stat, int limit) {
        if (stat > limit)
            stat = limit;
    };
    cap(unit->maxHP, UNIT_FACTION(unit) == FACTION_RED ? 120 : 60);
    cap(unit->pow, data->maxPow);
    cap(unit->skl, data->maxSkl);
    cap(unit->spd, data->maxSpd);
    cap(unit->def, data->maxDef);
    cap(unit->res, data->maxRes);
    cap(unit->lck, 30);
    // The limit is on the total, so the bonus may fill what the two bases leave: with a class
    // maximum of 20 and bases adding up to 11, it stops at 9. The movement bonus is limited
    // likewise to a total of 15.
    cap(unit->conBonus, data->maxCon - (data->baseCon + unit->pCharacterData->baseCon));
    cap(unit->movBonus, 15 - data->baseMov);
}

void UnitHalvePowDefRes(Unit* unit) {
    // Values of 3 or less are kept, and the others are halved and rounded down: 3 stays 3, 4
    // becomes 2 and 9 becomes 4.
    for (s8* stat : {&unit->pow, &unit->def, &unit->res}) {
        if (*stat > 3)
            *stat /= 2;
    }
}

// ---- Rescue and removal ----

void UnitRescue(Unit* unit, Unit* other) {
    // The link runs both ways, each unit holding the other's index, and both ends have to be
    // changed together. The carried unit is hidden and shares its carrier's square, which
    // UnitFinalizeMovement keeps true.
    unit->state |= US_RESCUING;
    Ostravel_PairReset(unit);
    other->state |= US_RESCUED | US_HIDDEN;
    unit->rescue = other->index;
    other->rescue = unit->index;
    other->xPos = unit->xPos;
    other->yPos = unit->yPos;
}

void UnitDrop(Unit* unit, int x, int y) {
    // The partner is looked up before the link is cleared. With no one carried the index is 0,
    // which gives null, and only this unit's own flags are reset.
    Unit* carried = GetUnit(unit->rescue);
    unit->state &= ~(US_RESCUING | US_RESCUED);
    unit->rescue = 0;
    Ostravel_PairReset(unit);
    if (!carried)
        return;
    Ostravel_PairReset(carried);
    carried->state &= ~(US_RESCUING | US_RESCUED | US_HIDDEN);
    // A unit set down during its own faction's phase is marked as having acted, so it cannot move
    // in that phase.
    if (UNIT_FACTION(carried) == gPlaySt.faction)
        carried->state |= US_UNSELECTABLE;
    carried->rescue = 0;
    carried->xPos = x;
    carried->yPos = y;
}

void UnitGive(Unit* unit, Unit* other) {
    // The carried unit must be fetched first because UnitDrop clears the link. The square 0, 0 is
    // a passing value: UnitRescue overwrites it with the new carrier's position.
    Unit* carried = GetUnit(unit->rescue);
    UnitDrop(unit, 0, 0);
    if (carried)
        UnitRescue(other, carried);
}

const char* GetUnitRescueName(Unit* unit) {
    Unit* other = unit->rescue ? GetUnit(unit->rescue) : nullptr;
    if (!UNIT_IS_VALID(other))
        return GetStringFromIndex(kTextNone);
    return GetStringFromIndex(other->pCharacterData->nameTextId);
}

void UnitKill(Unit* unit) {
    // A fallen blue unit keeps its record, marked dead, so its data survives. Other units, and
    // blue ones of the temporary class, lose their character pointer, which frees the record but
    // leaves its remaining bytes until it is cleared.
    if (UNIT_FACTION(unit) == FACTION_BLUE && UNIT_CLASS_ID(unit) != kClassTemporary) {
        unit->state |= US_DEAD | US_HIDDEN;
        InitUnitsupports(unit);
    } else {
        unit->pCharacterData = nullptr;
    }
}

void UnitChangeFaction(Unit* unit, int faction) {
    Unit* moved = GetFreeUnit(faction);
    if (!moved) {
        PORT_LOG_LIMITED(4, "[unit] no free record of faction %02X for unit %02X\n", faction,
                         unit->index);
        return;
    }
    // The unit moves to another record, so the global pointer has to follow it. The caller's own
    // pointer refers to a cleared record after this call; look the unit up again.
    if (gActiveUnit == unit)
        gActiveUnit = moved;
    CopyUnit(unit, moved);
    ClearUnit(unit);
    // The 255 carried by non-blue units is turned into 0 for one that joins the blue side, unless
    // it is level 20.
    if (faction == FACTION_BLUE && moved->exp == 255 && moved->level != 20)
        moved->exp = 0;
    moved->state &= ~US_DROP_ITEM;
    Ostravel_RandoUnitJoined(moved);
    Ostravel_FixJoinRanks(moved);
    // The copy brought the rescue link along, but the partner still names the old index. Without
    // this step its link would lead to the cleared record.
    if (moved->rescue) {
        Unit* partner = GetUnit(moved->rescue);
        if (partner)
            partner->rescue = moved->index;
    }
}

int UnitGetDeathDropLocation(Unit* unit, int* xOut, int* yOut) {
    Unit* carried = GetUnit(unit->rescue);
    if (!UNIT_IS_VALID(carried) || !gBmMapUnit || !gBmMapMovement)
        return 0;
    // Distances are spread with flying costs, so terrain on foot does not limit how far a square
    // may be. Whether the carried unit can stand there is tested for each square below.
    GenerateExtendedMovementMap(unit->xPos, unit->yPos, TerrainTable_MovCost_FlyNormal);
    // The active unit was taken off the grid when its action began, so its square is blocked for
    // the search. The falling unit's own square is opened, as it is about to be empty.
    if (gActiveUnit)
        SetUnitGridAt(gActiveUnit->xPos, gActiveUnit->yPos, 0xFF);
    SetUnitGridAt(unit->xPos, unit->yPos, 0);

    // The scan runs from the bottom right to the top left, and an equal distance replaces the
    // earlier find. Among squares equally near, the topmost wins, and in one row the leftmost: (3,
    // 2) beats (2, 3).
    int best = -1;
    for (int y = gBmMapSize.y - 1; y >= 0; y--) {
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            if (gBmMapMovement[y][x] > 120 || gBmMapUnit[y][x] || (gBmMapHidden[y][x] & 1))
                continue;
            if (!CanUnitCrossTerrain(carried, gBmMapTerrain[y][x]))
                continue;
            int distance = abs(x - unit->xPos) + abs(y - unit->yPos);
            if (best < 0 || distance <= best) {
                best = distance;
                *xOut = x;
                *yOut = y;
            }
        }
    }
    // Takes the temporary block off again, leaving the active unit's square empty as BeginAction
    // made it. The outputs are written only if a square was found, so callers test the result
    // first.
    if (gActiveUnit)
        SetUnitGridAt(gActiveUnit->xPos, gActiveUnit->yPos, 0);
    return best >= 0;
}

// ---- Movement and turns ----

static void BeginAction(Unit* unit) {
    // Shared start of a normal and a canto action. The unit is hidden and taken off the grid while
    // it acts, and its present square is kept as the move origin.
    gActiveUnit = unit;
    gActiveUnitId = unit->index;
    gActiveUnitMoveOrigin[0] = unit->xPos;
    gActiveUnitMoveOrigin[1] = unit->yPos;
    gActionData.unitActionType = 0;
    gBmSt.unk3D = 0;
    NullSomeStuff();
    unit->state |= US_HIDDEN;
    SetUnitGridAt(unit->xPos, unit->yPos, 0);
}

void UnitBeginAction(Unit* unit) {
    // A fresh action starts with no squares used. UnitBeginCantoAction leaves the move count
    // alone, so CanUnitMove still subtracts what the unit has already spent.
    gActionData.subjectIndex = unit->index;
    gActionData.moveCount = 0;
    gBmSt.unk3F = 0xFF;
    BeginAction(unit);
}

void UnitBeginCantoAction(Unit* unit) { BeginAction(unit); }

void MoveActiveUnit(int x, int y) {
    Unit* unit = gActiveUnit;
    unit->xPos = x;
    unit->yPos = y;
    // Marks the unit as having acted. It is shown again only if it has HP left, so one that died
    // on the way stays hidden.
    unit->state |= US_UNSELECTABLE;
    PidStatsAddSquaresMoved(UNIT_CHAR_ID(unit), gActionData.moveCount);
    if (GetUnitCurrentHp(unit))
        unit->state &= ~US_HIDDEN;
    UnitFinalizeMovement(unit);
}

void UnitFinalizeMovement(Unit* unit) {
    // Whatever travels with the unit gets its new position: the unit it carries and the ballista
    // it sits in. Skipping this would leave them on the square it came from.
    if (unit->state & US_RESCUING) {
        Unit* carried = GetUnit(unit->rescue);
        if (carried) {
            carried->xPos = unit->xPos;
            carried->yPos = unit->yPos;
        }
    }
    if (unit->state & US_IN_BALLISTA) {
        Trap* ballista = GetTrap(unit->ballistaIndex);
        if (ballista) {
            ballista->xPos = unit->xPos;
            ballista->yPos = unit->yPos;
        }
    }
}

// The move cost of the terrain at a square for the unit; -1 when it cannot be entered.
static int UnitSquareMoveCost(Unit* unit, int x, int y) {
    const s8* costs = GetUnitMovementCost(unit);
    if (!costs || !gBmMapTerrain || !IsOnMap(x, y))
        return -1;
    return costs[gBmMapTerrain[y][x]];
}

int CanUnitMove() {
    static const s8 sNeighbours[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // left, up, right, down
    Unit* unit = gActiveUnit;
    // Movement left is the class's movement with bonuses, less what this action has used. One
    // neighbouring square the unit can pay for is enough for a yes.
    int moveLeft = unit->pClassData->baseMov + unit->movBonus + Ostravel_SkillMov(unit) -
                   gActionData.moveCount;
    for (const auto& offset : sNeighbours) {
        int x = unit->xPos + offset[0], y = unit->yPos + offset[1];
        if (!gBmMapUnit || !IsOnMap(x, y))
            continue;
        // The grid holds unit indices, and bit 0x80 is set for red and purple ones. Such a square
        // blocks the way unless a skill lets the unit pass, while blue and green units do not
        // block it.
        if ((gBmMapUnit[y][x] & 0x80) && !Ostravel_SkillPassUnit(unit))
            continue;
        int cost = UnitSquareMoveCost(unit, x, y);
        if (cost >= 0 && moveLeft >= cost)
            return 1;
    }
    return 0;
}

int CanUnitCrossTerrain(Unit* unit, int terrain) {
    const s8* costs = GetUnitMovementCost(unit);
    return costs && terrain >= 0 && terrain < kTerrainCount && costs[terrain] > 0;
}

int IsPositionMagicSealed(int x, int y) {
    // Distance is counted in steps along rows and columns. From a sealing unit at (5, 5), the
    // square (10, 10) is 10 away and sealed, and (11, 10) is not.
    constexpr int kSealRange = 10;
    FOR_EACH_USED_UNIT(unit, FACTION_RED + 1, FactionLast(FACTION_RED)) {
        if (!(UNIT_ATTRIBUTES(unit) & CA_MAGICSEAL))
            continue;
        if (abs(unit->xPos - x) + abs(unit->yPos - y) <= kSealRange)
            return 1;
    }
    return 0;
}

int IsUnitMagicSealed(Unit* unit) {
    return unit->statusIndex == UNIT_STATUS_SILENCED || IsPositionMagicSealed(unit->xPos, unit->yPos);
}

void ClearActiveFactionGrayedStates() {
    int faction = gPlaySt.faction;
    // This loop has to come before the flags are cleared below, because US_UNSELECTABLE is what
    // tells the units that did not act from those that did.
    if (faction == FACTION_BLUE) {
        FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
            if (unit->state & (US_UNSELECTABLE | US_DEAD | US_NOT_DEPLOYED | US_BIT16))
                continue;
            if (UNIT_ATTRIBUTES(unit) & CA_SUPPLY)
                continue;
            PidStatsSubFavval08(UNIT_CHAR_ID(unit));
        }
    }
    FOR_EACH_USED_UNIT(unit, faction + 1, FactionLast(faction))
        unit->state &= ~(US_UNSELECTABLE | US_HAS_MOVED | US_BIT10);
}

void TickActiveFactionTurn() {
    int faction = gPlaySt.faction;
    bool torchShrank = false;
    InitTargets(0, 0);
    FOR_EACH_USED_UNIT(unit, faction + 1, FactionLast(faction)) {
        // Units that are dead, off the map or carried are passed over, so their counters stand
        // still meanwhile.
        if (unit->state & (US_DEAD | US_NOT_DEPLOYED | US_RESCUED | US_BIT16))
            continue;
        if (unit->barrierDuration)
            unit->barrierDuration--;
        if (unit->torchDuration) {
            unit->torchDuration--;
            torchShrank = true;
        }
        // A status that runs out here adds its unit to the target list, which was emptied above.
        // The status number itself is left in place, and UNIT_STATUS_RECOVER is not counted down.
        if (unit->statusDuration && unit->statusIndex != UNIT_STATUS_RECOVER) {
            unit->statusDuration--;
            if (!unit->statusDuration)
                AddTarget(unit->xPos, unit->yPos, unit->index, 0);
        }
    }
    // The map is redrawn once after the loop, however many torches shrank, since a smaller view
    // changes what is shown.
    if (torchShrank) {
        RenderBmMapOnBg2();
        RefreshEntityBmMaps();
        RenderBmMap();
        NewBMXFADE(1);
        RefreshUnitSprites();
    }
}

void SetAllUnitNotBackSprite() {
    FOR_EACH_USED_UNIT(unit, 1, 0xBF)
        unit->state &= ~US_BIT8;
}

// ---- Deployment ----

void DeployUnitAtPosition(Unit* unit, int x, int y) {
    // A unit under a roof keeps its position and stays hidden; it is not deployed by this call.
    if (unit->state & US_UNDER_A_ROOF)
        return;
    unit->state &= ~(US_HIDDEN | US_NOT_DEPLOYED);
    unit->xPos = x;
    unit->yPos = y;
}

// Sets or clears `to` in the state as `from` is set.
static void CopyStateBit(Unit* unit, u32 from, u32 to) {
    if (unit->state & from)
        unit->state |= to;
    else
        unit->state &= ~to;
}

constexpr u8 kPlayStKeepsPositions = 0x10;

void UpdatePrevDeployStates() {
    // Both flags are saved in spare state bits before ResetAllPlayerUnitState runs.
    // LoadUnitPrepScreenPositions copies them back after its own call to it, so the two functions
    // must use the same pairs of bits.
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        CopyStateBit(unit, US_NOT_DEPLOYED, US_BIT21);
        CopyStateBit(unit, US_BIT16, US_BIT26);
    }
    if (gPlaySt.chapterStateBits & kPlayStKeepsPositions)
        StoreUnitWordStructs();
    ResetAllPlayerUnitState();
}

void LoadUnitPrepScreenPositions() {
    ResetAllPlayerUnitState();
    ClearCutsceneUnits();
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        CopyStateBit(unit, US_BIT21, US_NOT_DEPLOYED);
        CopyStateBit(unit, US_BIT26, US_BIT16);
        unit->state |= US_HIDDEN;
    }
    if (gPlaySt.chapterStateBits & kPlayStKeepsPositions)
        LoadUnitWordStructs();
}

void ClearRedAndGreenUnits() {
    FOR_EACH_USED_UNIT(unit, FACTION_GREEN + 1, FactionLast(FACTION_RED))
        ClearUnit(unit);
}

void ClearTemporaryUnits() {
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        // All blue units are hidden, and those of the temporary class are removed altogether.
        unit->state |= US_HIDDEN;
        if (UNIT_CLASS_ID(unit) == kClassTemporary)
            ClearUnit(unit);
    }
    // Every green and red record, free ones too, so nothing of a killed unit stays behind.
    for (int index = FACTION_GREEN + 1; index <= FactionLast(FACTION_RED); index++) {
        if (Unit* unit = GetUnit(index))
            ClearUnit(unit);
    }
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

void HideBlueUnits() {
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        if (!(unit->state & US_DEAD))
            unit->state |= US_HIDDEN;
    }
}

// Counts the units that have none of the given bits; one bit of the mask is enough to leave a unit
// out.
static int CountUnitsWithout(int faction, u32 stateBits) {
    int count = 0;
    FOR_EACH_USED_UNIT(unit, faction + 1, FactionLast(faction)) {
        if (!(unit->state & stateBits))
            count++;
    }
    return count;
}

int CountAvailableBlueUnits() {
    return CountUnitsWithout(FACTION_BLUE, US_DEAD | US_NOT_DEPLOYED | US_BIT16);
}
int CountRedUnits() { return CountUnitsWithout(FACTION_RED, US_DEAD); }
int CountGreenUnits() { return CountUnitsWithout(FACTION_GREEN, US_DEAD); }

void ClearCutsceneUnits() {
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        // Blue units with this bit are removed. A dead one keeps its record and loses just the
        // bit, so the fallen are not forgotten.
        if (!(unit->state & US_BIT22))
            continue;
        if (unit->state & US_DEAD)
            unit->state &= ~US_BIT22;
        else
            ClearUnit(unit);
    }
}

void RefreshAllies() {
    FOR_EACH_USED_UNIT(unit, 1, FactionLast(FACTION_BLUE)) {
        unit->state &= ~(US_UNSELECTABLE | US_RESCUING | US_RESCUED);
        unit->rescue = 0;
        SetUnitStatus(unit, UNIT_STATUS_NONE);
    }
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

// ---- Unit stack ----

void InitUnitStack(void* buffer) {
    // The memory belongs to the caller and needs room for one Unit per push, since PushUnit moves
    // on without knowing the size. Indices start at 1, the first blue index.
    gUnitStackBase = static_cast<Unit*>(buffer);
    gUnitStackWrite = static_cast<Unit*>(buffer);
    gUnitStackNextIndex = 1;
}

void PushUnit(Unit* unit) {
    *reinterpret_cast<u32*>(gUnitStackWrite) = 0;
    // CopyUnit keeps the target's index, so the stack's own number is written after it. The
    // source's max HP is set to 0 only once the copy holds the real value.
    CopyUnit(unit, gUnitStackWrite);
    gUnitStackWrite->index = gUnitStackNextIndex;
    unit->maxHP = 0;
    gUnitStackNextIndex++;
    gUnitStackWrite++;
}

static void LoadBlueUnitsFromStack() {
    for (Unit& unit : gUnitArrayBlue)
        ClearUnit(&unit);
    // The blue table holds 62 records; a stack pushed past that is cut there.
    size_t bytes = reinterpret_cast<u8*>(gUnitStackWrite) - reinterpret_cast<u8*>(gUnitStackBase);
    // The copy is raw and brings the index bytes with it. That fits because PushUnit numbers from
    // 1: the first unit pushed lands in element 0 with index 1. Units past the end of the table
    // are dropped.
    if (bytes > sizeof(gUnitArrayBlue)) {
        PORT_LOG_LIMITED(1, "[unit] unit stack of %u bytes cut to the blue table\n", unsigned(bytes));
        bytes = sizeof(gUnitArrayBlue);
    }
    const u16* from = reinterpret_cast<const u16*>(gUnitStackBase);
    u16* to = reinterpret_cast<u16*>(gUnitArrayBlue);
    for (size_t i = 0; i < bytes / 2; i++)
        to[i] = from[i];
}

void LoadPlayerUnitsFromUnitStack() { LoadBlueUnitsFromStack(); }
void LoadPlayerUnitsFromUnitStack2() { LoadBlueUnitsFromStack(); }

// ---- Play configuration ----

int GetCurrentPromotedLevelBonus() {
    // The number of levels UnitAutolevel gives a promoted unit for the time before its promotion,
    // 19 with the bit set and 9 without.
    constexpr u8 kChapterStateDifficult = 0x40;
    return (gPlaySt.chapterStateBits & kChapterStateDifficult) ? 19 : 9;
}
