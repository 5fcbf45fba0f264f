/*
 * Checks the rules for items and for the units that use them: table lookups, prices and wear, who
 * may wield or use what, reach, effectiveness, healing and the party's total value. An item is a
 * word with its id in the low byte and its remaining uses in the high byte, and 0 is the empty
 * item. The tests shape units through the fixture and freely edit the global class and item rows,
 * which the fixture loads again around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "tests/game/bmap/item_fixture.h"

namespace {

using namespace itemtest;

class ItemRules : public ItemTablesTest {};

// An id past the table falls back to row 0, the same row the empty item reads, so a bad id never
// reaches memory behind the table. The last valid id is checked as well, to pin the edge.
TEST_F(ItemRules, EmptyAndOutOfTableIdsReadAsTheEmptyItem) {
    EXPECT_EQ(GetItemType(0), 255);
    EXPECT_EQ(GetItemIconId(0), -1);
    EXPECT_EQ(GetItemData(0xFF), &gItemData[0]);
    EXPECT_EQ(GetItemData(kItemCount), &gItemData[0]);
    EXPECT_EQ(GetItemData(kItemCount - 1), &gItemData[kItemCount - 1]);
    // The high byte (uses) never picks the record.
    EXPECT_EQ(GetItemData(0x2D00 | kIronBow), &gItemData[kIronBow]);
    EXPECT_EQ(GetItemHpBonus(0), 0);
}

TEST_F(ItemRules, FieldAccessorsAndBonuses) {
    const int bow = MakeNewItem(kIronBow);
    // 45 uses are 0x2D, which is also the bow's id, so the full word is 0x2D2D.
    EXPECT_EQ(bow, kIronBow | 45 << 8);
    EXPECT_EQ(GetItemType(bow), ITYPE_BOW);
    EXPECT_EQ(GetItemMinRange(bow), 2);
    EXPECT_EQ(GetItemMaxRange(bow), 2);
    EXPECT_EQ(GetItemMight(bow), 6);
    EXPECT_EQ(GetItemHit(bow), 85);
    EXPECT_TRUE(IsItemCoveringRange(MakeNewItem(kFire), 1));
    EXPECT_TRUE(IsItemCoveringRange(MakeNewItem(kFire), 2));
    EXPECT_FALSE(IsItemCoveringRange(MakeNewItem(kFire), 3));
    EXPECT_FALSE(IsItemCoveringRange(bow, 1));
    EXPECT_EQ(GetItemDefBonus(MakeNewItem(kLordBlade)), 2);
    EXPECT_EQ(GetItemPowBonus(MakeNewItem(kLordBlade)), 0);
    EXPECT_EQ(GetItemHpBonus(MakeNewItem(kSeraphRobe)), 7);
    // An item without a bonus record gives 0, just as the empty item does.
    EXPECT_EQ(GetItemHpBonus(MakeNewItem(kIronSword)), 0);  // no bonus record
    EXPECT_TRUE(IsItemStealable(MakeNewItem(kVulnerary)));
    EXPECT_FALSE(IsItemStealable(MakeNewItem(kLockpick)));
    EXPECT_TRUE(IsItemDanceRing(kRing));
    EXPECT_FALSE(IsItemDanceRing(123));
}

// Price follows the uses left, except for an unbreakable item, which stores none.
TEST_F(ItemRules, UsesCostAndAfterUse) {
    const int everblade = MakeNewItem(kEverblade);
    EXPECT_EQ(everblade, kEverblade);  // no uses stored
    // The word holds no uses, but the accessor reports 255, the value for an unbreakable item.
    EXPECT_EQ(GetItemUses(everblade), 255);
    EXPECT_EQ(GetItemMaxUses(everblade), 255);
    // The current price counts a single use, 200, while the maximum price multiplies by the 255
    // reported uses and gives 51000.
    EXPECT_EQ(GetItemCost(everblade), 200);
    EXPECT_EQ(GetItemMaxCost(everblade), 200 * 255);
    EXPECT_EQ(GetItemAfterUse(everblade), everblade);

    const int sword = MakeNewItem(kIronSword);
    // 10 per use times 46 uses. With 3 uses left the price falls to 30, but the maximum stays at
    // 460.
    EXPECT_EQ(GetItemCost(sword), 10 * 46);
    EXPECT_EQ(GetItemCost(kIronSword | 3 << 8), 30);
    EXPECT_EQ(GetItemMaxCost(kIronSword | 3 << 8), 460);
    EXPECT_EQ(GetItemAfterUse(sword), kIronSword | 45 << 8);
    // Spending the last use gives the empty item, not the id with no uses, which would read as
    // unbreakable in the case of an item like the Everblade.
    EXPECT_EQ(GetItemAfterUse(MakeNewItem(kSeraphRobe)), 0);
}

TEST_F(ItemRules, WeaponLevelsAndProgress) {
    struct Case { int exp, level, done, span; };
    // Levels begin at 1, 31, 71, 121, 181 and 251 points. Progress is the distance from the start
    // of the level: 180 points are 180 - 121 = 59 of the 60 in level B. Below the first level and
    // at the top the span is 0, so a caller must not divide by it unchecked.
    const Case cases[] = {
        {-5, WPN_LEVEL_0, 0, 0}, {0, WPN_LEVEL_0, 0, 0}, {1, WPN_LEVEL_E, 0, 30},
        {30, WPN_LEVEL_E, 29, 30}, {31, WPN_LEVEL_D, 0, 40}, {70, WPN_LEVEL_D, 39, 40},
        {71, WPN_LEVEL_C, 0, 50}, {121, WPN_LEVEL_B, 0, 60}, {180, WPN_LEVEL_B, 59, 60},
        {181, WPN_LEVEL_A, 0, 70}, {250, WPN_LEVEL_A, 69, 70}, {251, WPN_LEVEL_S, 0, 0},
        {255, WPN_LEVEL_S, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetWeaponLevelFromExp(c.exp), c.level) << c.exp;
        // Start at -1 so that the function has to write both results, even when they are 0.
        int done = -1, span = -1;
        GetWeaponExpProgressState(c.exp, &done, &span);
        EXPECT_EQ(done, c.done) << c.exp;
        EXPECT_EQ(span, c.span) << c.exp;
    }
    // The string ids go down as the rank goes up, from 0x1D for E and 0x1C for D to 0x18 for S;
    // having no rank uses 0x14.
    EXPECT_EQ(GetDisplayRankStringFromExp(0), 0x14);
    EXPECT_EQ(GetDisplayRankStringFromExp(30), 0x1D);
    EXPECT_EQ(GetDisplayRankStringFromExp(31), 0x1C);
    EXPECT_EQ(GetDisplayRankStringFromExp(251), 0x18);
}

// One unit and one weapon: whether the unit can wield it.
struct WeaponCase {
    const char* what;
    int charId, classId;
    // Class attributes added for this case only.
    u32 extraClassAttr;
    int status;
    // The weapon type that receives the rank points, which may differ from the item's own type.
    int type, rankExp;
    // An item id; 0 asks about the empty item.
    int item;
    int usable;
};

TEST_F(ItemRules, WeaponUsability) {
    // The cases differ in one condition where possible. A monster weapon asks for the class
    // attribute and ignores rank and silence. Silence stops tomes but not a sword that deals magic
    // damage. The lord blade opens through the character or through a class attribute, and a D
    // weapon needs 31 points, not 30.
    const WeaponCase cases[] = {
        {"empty item", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 251, 0, 0},
        {"not a weapon", kSoldier, kSwordfighter, 0, 0, ITYPE_ITEM, 251, kVulnerary, 0},
        {"staff is no weapon", kSoldier, kSwordfighter, 0, 0, ITYPE_STAFF, 251, kHeal, 0},
        {"monster weapon, no rank", kSoldier, kHuskClass, CA_LOCK_3, 0, ITYPE_AXE, 0, kClaw, 1},
        {"monster weapon, silenced", kSoldier, kHuskClass, CA_LOCK_3, UNIT_STATUS_SILENCED, ITYPE_AXE, 0, kClaw, 1},
        {"monster weapon, other unit", kSoldier, kSwordfighter, 0, 0, ITYPE_AXE, 251, kClaw, 0},
        {"magic, silenced", kSoldier, kSwordfighter, 0, UNIT_STATUS_SILENCED, ITYPE_ANIMA, 31, kFire, 0},
        {"magic", kSoldier, kSwordfighter, 0, 0, ITYPE_ANIMA, 31, kFire, 1},
        {"magic, poisoned", kSoldier, kSwordfighter, 0, UNIT_STATUS_POISON, ITYPE_ANIMA, 31, kFire, 1},
        {"iron sword, silenced", kSoldier, kSwordfighter, 0, UNIT_STATUS_SILENCED, ITYPE_SWORD, 1, kIronSword, 1},
        {"magic-damage sword, silenced", kSoldier, kSwordfighter, 0, UNIT_STATUS_SILENCED, ITYPE_SWORD, 71, kLightblade, 1},
        {"lord blade, lord", kLord, kSwordfighter, 0, 0, ITYPE_SWORD, 1, kLordBlade, 1},
        {"lord blade, soldier", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 251, kLordBlade, 0},
        {"lord blade, class attribute", kSoldier, kSwordfighter, CA_LOCK_1, 0, ITYPE_SWORD, 1, kLordBlade, 1},
        {"rank 30 for a D weapon", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 30, kArmourslayer, 0},
        {"rank 31 for a D weapon", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 31, kArmourslayer, 1},
        {"rank 0 for an E weapon", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 0, kIronSword, 0},
        {"rank in another type", kSoldier, kSwordfighter, 0, 0, ITYPE_LANCE, 251, kIronSword, 0},
        {"sealed type", kSoldier, kSwordfighter, 0, 0, ITYPE_SWORD, 251, kSealedSword, 0},
    };
    for (const WeaponCase& c : cases) {
        // The class row is shared by the cases, so the added bits are taken away again at the end
        // of the pass.
        Class(c.classId).attributes |= c.extraClassAttr;
        // The record is cleared first, so no rank or status from the case before is left.
        Unit* unit = BlueUnit(1, c.charId, c.classId);
        unit->statusIndex = c.status;
        // Only the eight weapon types have a rank; an item's type has none to set.
        if (c.type < (int)sizeof(unit->ranks)) unit->ranks[c.type] = (u8)c.rankExp;
        // The empty item has to stay the plain word 0.
        const int item = c.item ? MakeNewItem(c.item) : 0;
        EXPECT_EQ(CanUnitUseWeapon(unit, item), c.usable) << c.what;
        Class(c.classId).attributes &= ~c.extraClassAttr;
    }
}

// A staff needs at least one rank point and a unit that is not asleep, silenced or berserk. Poison
// does not matter.
TEST_F(ItemRules, StaffUsability) {
    struct Case { int status, rankExp, usable; };
    const Case cases[] = {
        {UNIT_STATUS_NONE, 1, 1}, {UNIT_STATUS_POISON, 1, 1}, {UNIT_STATUS_SLEEP, 1, 0},
        {UNIT_STATUS_SILENCED, 1, 0}, {UNIT_STATUS_BERSERK, 1, 0}, {UNIT_STATUS_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        Unit* unit = BlueUnit(1, kSoldier, kSwordfighter);
        unit->statusIndex = c.status;
        unit->ranks[ITYPE_STAFF] = (u8)c.rankExp;
        EXPECT_EQ(CanUnitUseStaff(unit, MakeNewItem(kHeal)), c.usable) << c.status << " " << c.rankExp;
    }
    Unit* unit = BlueUnit(1, kSoldier, kSwordfighter);
    unit->ranks[ITYPE_SWORD] = 251;
    // A sword is refused for its type, even with the highest sword rank.
    EXPECT_FALSE(CanUnitUseStaff(unit, MakeNewItem(kIronSword)));
    EXPECT_FALSE(CanUnitUseStaff(unit, 0));
}

// Items with a use effect are refused to sleeping and berserk units, but silence does not block
// them. The wing charm has no use effect and reads as usable even for a sleeper.
TEST_F(ItemRules, DisplayUsability) {
    Unit* pick = BlueUnit(1, kPick, kThief);
    Unit* soldier = BlueUnit(2, kSoldier, kSwordfighter);
    EXPECT_TRUE(IsItemDisplayUsable(pick, MakeNewItem(kLockpick)));
    EXPECT_FALSE(IsItemDisplayUsable(soldier, MakeNewItem(kLockpick)));
    EXPECT_TRUE(IsItemDisplayUsable(soldier, MakeNewItem(kVulnerary)));
    EXPECT_TRUE(IsItemDisplayUsable(soldier, MakeNewItem(kWingCharm)));  // no use effect
    // The ring needs the dance attribute; the last check gives it to the thief's class and the
    // answer changes.
    EXPECT_FALSE(IsItemDisplayUsable(soldier, kRing));
    soldier->statusIndex = UNIT_STATUS_SLEEP;
    EXPECT_FALSE(IsItemDisplayUsable(soldier, MakeNewItem(kVulnerary)));
    EXPECT_TRUE(IsItemDisplayUsable(soldier, MakeNewItem(kWingCharm)));
    soldier->statusIndex = UNIT_STATUS_BERSERK;
    EXPECT_FALSE(IsItemDisplayUsable(soldier, MakeNewItem(kVulnerary)));
    soldier->statusIndex = UNIT_STATUS_SILENCED;
    EXPECT_TRUE(IsItemDisplayUsable(soldier, MakeNewItem(kVulnerary)));
    // Weapons follow the weapon rule.
    EXPECT_FALSE(IsItemDisplayUsable(pick, MakeNewItem(kLordBlade)));
    Class(kThief).attributes |= CA_DANCE;
    EXPECT_TRUE(IsItemDisplayUsable(pick, kRing));
}

TEST_F(ItemRules, UnsealingIsPerPhysicalWeaponType) {
    Unit* soldier = BlueUnit(1, kSoldier, kSwordfighter);
    soldier->ranks[ITYPE_SWORD] = 1;
    const int sealed = MakeNewItem(kSealedSword);
    EXPECT_FALSE(CanUnitUseWeapon(soldier, sealed));
    // The play state keeps one character id for each physical weapon type. Unsealing the sword for
    // the soldier therefore opens swords to that character alone, as the lord's check shows.
    SetItemUnsealedForCharacter(sealed, kSoldier);
    EXPECT_EQ(gPlaySt.unsealedWeaponChar[ITYPE_SWORD], kSoldier);
    EXPECT_TRUE(IsItemUnsealedForUnit(soldier, sealed));
    EXPECT_TRUE(CanUnitUseWeapon(soldier, sealed));
    EXPECT_FALSE(IsItemUnsealedForUnit(BlueUnit(2, kLord, kSwordfighter), sealed));

    // Magic and the empty item have no unsealing byte: the play state stays as it is.
    PlaySt before = gPlaySt;
    SetItemUnsealedForCharacter(MakeNewItem(kFire), kSoldier);
    SetItemUnsealedForCharacter(0, kSoldier);
    // Compares the whole play state, so a write to a wrong byte shows even outside the unsealing
    // array.
    EXPECT_EQ(std::memcmp(&before, &gPlaySt, sizeof(PlaySt)), 0);
    EXPECT_FALSE(IsItemUnsealedForUnit(soldier, MakeNewItem(kFire)));
}

TEST_F(ItemRules, EquippedWeapon) {
    // Staff rank does not turn a staff into a weapon, so nothing here counts as equipped: the item
    // is 0 and the slot -1.
    Unit* healer = BlueUnit(1, kSoldier, kSwordfighter, {kHeal, kVulnerary, kSeraphRobe});
    healer->ranks[ITYPE_STAFF] = 251;
    EXPECT_EQ(GetUnitEquippedWeapon(healer), 0);
    EXPECT_EQ(GetUnitEquippedWeaponSlot(healer), -1);

    // Without an anima rank the tome is skipped, and the sword in slot 2 wins over the lance
    // behind it.
    Unit* unit = BlueUnit(2, kSoldier, kSwordfighter, {kVulnerary, kFire, kIronSword, kIronLance});
    unit->ranks[ITYPE_SWORD] = 1;
    unit->ranks[ITYPE_LANCE] = 1;
    EXPECT_EQ(GetUnitEquippedWeapon(unit), MakeNewItem(kIronSword));
    // This search goes by id and finds an item whether or not the unit can use it.
    EXPECT_EQ(GetUnitItemSlot(unit, kIronLance), 3);
    EXPECT_EQ(GetUnitItemSlot(unit, kIronBow), -1);

    // The chosen item moves to the front and the ones before it shift down by one, so their order
    // holds. The lance behind it stays where it is, and equipping slot 0 changes nothing.
    EquipUnitItemSlot(unit, 2);
    const int expected[5] = {MakeNewItem(kIronSword), MakeNewItem(kVulnerary), MakeNewItem(kFire),
                             MakeNewItem(kIronLance), 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(unit->items[i], expected[i]) << i;
    EquipUnitItemSlot(unit, 0);
    EXPECT_EQ(unit->items[0], MakeNewItem(kIronSword));
}

TEST_F(ItemRules, AMagicSealNearbyStopsMagicAndStavesNow) {
    Unit* unit = BlueUnit(1, kSoldier, kSwordfighter, {kFire, kHeal, kIronSword});
    unit->ranks[ITYPE_ANIMA] = unit->ranks[ITYPE_STAFF] = unit->ranks[ITYPE_SWORD] = 1;
    EXPECT_EQ(GetUnitEquippedWeaponSlot(unit), 0);
    EXPECT_TRUE(CanUnitUseStaffNow(unit, unit->items[1]));

    // A copy is used because the blue unit has the same character; editing the table row would
    // make that unit a sealer too.
    CharacterData sealer = Character(kSoldier);
    sealer.attributes |= CA_MAGICSEAL;
    Unit* red = RedUnit(0x81, kSoldier, kSwordfighter);
    red->pCharacterData = &sealer;
    // Both units stand on row 1, so this puts the sealer 3 squares away.
    red->xPos = unit->xPos + 3;
    // The plain check looks only at the unit and its item. The one ending in Now also looks at
    // sealers nearby, which block tomes and staves but leave the sword alone.
    EXPECT_TRUE(CanUnitUseWeapon(unit, unit->items[0]));
    EXPECT_FALSE(CanUnitUseWeaponNow(unit, unit->items[0]));
    EXPECT_TRUE(CanUnitUseWeaponNow(unit, unit->items[2]));
    EXPECT_FALSE(CanUnitUseStaffNow(unit, unit->items[1]));
    // The two lookups part here: the item lookup still names the tome, while the slot lookup
    // passes over it to the sword in slot 2. One cannot stand in for the other near a sealer.
    EXPECT_EQ(GetUnitEquippedWeapon(unit), unit->items[0]);
    EXPECT_EQ(GetUnitEquippedWeaponSlot(unit), 2);
}

// An item qualifies when it is a weapon or staff, can wear out and has lost uses. The claw is
// refused although it is worn, because it is a monster weapon.
TEST_F(ItemRules, HammerneTakesOnlyWornBreakableWeaponsAndStaves) {
    EXPECT_FALSE(IsItemHammernable(MakeNewItem(kIronSword)));
    EXPECT_TRUE(IsItemHammernable(kIronSword | 3 << 8));
    EXPECT_TRUE(IsItemHammernable(kHeal | 1 << 8));
    EXPECT_FALSE(IsItemHammernable(MakeNewItem(kEverblade)));
    EXPECT_FALSE(IsItemHammernable(kClaw | 1 << 8));
    EXPECT_FALSE(IsItemHammernable(kVulnerary | 1 << 8));
    EXPECT_FALSE(IsItemHammernable(0));
}

TEST_F(ItemRules, FlierProtectionAppliesToTheFlierListsOnly) {
    // Whether the flier list has entries depends on the loaded tables; without them the bow could
    // not be effective against anyone.
    if (!ItemEffectiveness_Flier[0]) GTEST_SKIP() << "the tables hold no flier list";
    Unit* flier = BlueUnit(1, kSoldier, kSkyrider, {kIronLance});
    Unit* walker = BlueUnit(2, kSoldier, kSwordfighter, {kIronSword});
    EXPECT_TRUE(IsItemEffectiveAgainst(MakeNewItem(kIronBow), flier));
    EXPECT_FALSE(IsItemEffectiveAgainst(MakeNewItem(kIronBow), walker));
    EXPECT_TRUE(IsItemEffectiveAgainst(MakeNewItem(kSkyLance), flier));

    // The charm in any slot, even the last.
    flier->items[4] = (u16)MakeNewItem(kWingCharm);
    // The charm in slot 4 cancels the bow, but not the lance, which reaches the same class through
    // a list of its own.
    EXPECT_FALSE(IsItemEffectiveAgainst(MakeNewItem(kIronBow), flier));
    EXPECT_TRUE(IsItemEffectiveAgainst(MakeNewItem(kSkyLance), flier));
    // Points the bow at the other flier list, which the charm must cancel as well.
    gItemData[kIronBow].pEffectiveness = ItemEffectiveness_FlierAndMonsters;
    EXPECT_FALSE(IsItemEffectiveAgainst(MakeNewItem(kIronBow), flier));
}

TEST_F(ItemRules, EffectivenessListsMatchTheClass) {
    // The lance's list comes from the fixture, so this test needs no skip when the loaded flier
    // list is empty.
    Unit* flier = BlueUnit(1, kSoldier, kSkyrider, {kWingCharm});
    Unit* walker = BlueUnit(2, kSoldier, kSwordfighter);
    EXPECT_TRUE(IsItemEffectiveAgainst(MakeNewItem(kSkyLance), flier));  // not a flier list
    EXPECT_FALSE(IsItemEffectiveAgainst(MakeNewItem(kSkyLance), walker));
    EXPECT_FALSE(IsItemEffectiveAgainst(MakeNewItem(kIronSword), flier));  // no list
}

TEST_F(ItemRules, ReachBitsOfEncodedRanges) {
    struct Case { int range, bits; };
    // Distances 1, 2 and 3 are the bits 1, 2 and 4, so 0x23 gives 2 + 4 = 6. Longer ranges are
    // coarser: 0x14 gives 1 + 8 without the bits for 2 and 3. A range outside the known set, such
    // as 0x24, gives 0, and so does 0x10, whose reach depends on the unit.
    const Case cases[] = {
        {0x11, 1}, {0x12, 3}, {0x13, 7}, {0x14, 9}, {0x22, 2}, {0x23, 6}, {0x33, 4},
        {0x3A, 12}, {0x3F, 20}, {0x10, 0}, {0x00, 0}, {0x24, 0},
    };
    for (const Case& c : cases) {
        gItemData[kScratch].encodedRange = (u8)c.range;
        EXPECT_EQ(GetItemReachBits(kScratch), c.bits) << std::hex << c.range;
    }
    EXPECT_EQ(GetItemReachBits(MakeNewItem(kIronBow)), 2);
}

TEST_F(ItemRules, UnitReachBits) {
    Unit* unit = BlueUnit(1, kSoldier, kSwordfighter, {kIronSword, kIronBow, kFire});
    unit->ranks[ITYPE_SWORD] = 1;
    // Slot -1 merges the reach of the weapons the unit can use.
    EXPECT_EQ(GetUnitWeaponReachBits(unit, -1), 1);  // bow and fire not usable
    unit->ranks[ITYPE_BOW] = 1;
    // The sword's 1 and the bow's 2 together.
    EXPECT_EQ(GetUnitWeaponReachBits(unit, -1), 3);
    // The tome's own reach is returned although the unit has no anima rank, so a caller that names
    // a slot must have checked it first.
    EXPECT_EQ(GetUnitWeaponReachBits(unit, 2), 3);  // a slot is taken as it is

    Unit* healer = BlueUnit(2, kSoldier, kSwordfighter, {kIronSword, kHeal});
    healer->ranks[ITYPE_STAFF] = 1;
    EXPECT_EQ(GetUnitStaffReachBits(healer), 1);
    // Copying the whole row makes the scratch item a staff with the Heal's rank and type; only its
    // range is changed afterwards.
    gItemData[kScratch] = gItemData[kHeal];
    gItemData[kScratch].encodedRange = 0x10;  // power / 2
    healer->items[2] = kScratch | 1 << 8;
    // Not a union of the two staves: the Heal in slot 1 would add the bit 1 and make 0x21.
    EXPECT_EQ(GetUnitStaffReachBits(healer), 0x20);
    healer->statusIndex = UNIT_STATUS_SLEEP;
    EXPECT_EQ(GetUnitStaffReachBits(healer), 0);
    healer->statusIndex = 0;
    gItemData[kScratch].encodedRange = 0x12;
    EXPECT_EQ(GetUnitStaffReachBits(healer), 3);
    gItemData[kScratch].encodedRange = 0x13;
    // The Heal is still carried here and does not fill in for the unsupported range.
    EXPECT_EQ(GetUnitStaffReachBits(healer), 0);  // only 1, 2 and power / 2 give reach

    // The item-use reach of a chosen slot.
    EXPECT_EQ(GetUnitItemUseReachBits(healer, 1), 1);
    gItemData[kScratch].encodedRange = 0x10;
    EXPECT_EQ(GetUnitItemUseReachBits(healer, 2), 0x20);
}

TEST_F(ItemRules, HealAmounts) {
    Unit* unit = BlueUnit(1, kSoldier, kSwordfighter);
    unit->pow = 5;
    // Asked from the code instead of repeating the 5, so the check is about the formula and not
    // about how power is worked out.
    const int power = GetUnitPower(unit);
    EXPECT_EQ(GetUnitItemHealAmount(unit, MakeNewItem(kVulnerary)), 10);  // not a staff
    EXPECT_EQ(GetUnitItemHealAmount(unit, MakeNewItem(kHeal)), 10 + power);
    EXPECT_EQ(GetUnitItemHealAmount(unit, MakeNewItem(kIronSword)), 0);
    unit->pow = 75;
    // 10 + 75 would be 85; healing stops at 80.
    EXPECT_EQ(GetUnitItemHealAmount(unit, MakeNewItem(kHeal)), 80);
}

TEST_F(ItemRules, NamesWithArticles) {
    // The expected text is built from the table's own name, so the test holds whatever that name
    // is. The second argument chooses the capital letter.
    const std::string some = GetItemName(183);
    EXPECT_EQ(std::string(GetItemNameWithArticle(183, 1)), "Some " + some);
    EXPECT_EQ(std::string(GetItemNameWithArticle(183, 0)), "some " + some);
    // These ids get no article at all.
    for (int bare : {60, 62, 145, 160, 185}) {
        const std::string name = GetItemName(bare);
        EXPECT_EQ(std::string(GetItemNameWithArticle(bare, 1)), name) << bare;
    }
}

// The total is unit items plus convoy items plus gold. Dead units, units with the state bit 16 and
// red units carry a robe each, so counting any of them would raise the sum.
TEST_F(ItemRules, PartyValueCountsPartyUnitsConvoyAndGold) {
    gPlaySt.partyGold = 1000;
    BlueUnit(1, kLord, kSwordfighter, {kIronSword, kVulnerary});  // 460 + 300
    BlueUnit(62, kPick, kThief, {kEverblade});                    // 200
    BlueUnit(3, kSoldier, kSwordfighter, {kSeraphRobe})->state = US_DEAD;
    BlueUnit(4, kSoldier, kSwordfighter, {kSeraphRobe})->state = US_BIT16;
    RedUnit(0x81, kSoldier, kSwordfighter, {kSeraphRobe});
    gConvoyItemArray[0] = (u16)MakeNewItem(kIronLance);  // 360
    gConvoyItemArray[2] = (u16)MakeNewItem(kSeraphRobe); // after the first gap: not counted
    // 460 + 300 + 200; the unbreakable sword counts as a single use.
    EXPECT_EQ(GetUnitItemCostSum(), 960);
    EXPECT_EQ(GetConvoyItemCostSum(), 360);
    // 960 + 360 + 1000. In chapter 5 the gold drops out and 1320 is left.
    EXPECT_EQ(GetPartyTotalGoldValue(), 2320);
    gPlaySt.chapterIndex = 5;  // no gold there
    EXPECT_EQ(GetPartyTotalGoldValue(), 1320);
}

TEST_F(ItemRules, PartyValueIsCappedAt9999999) {
    gItemData[kScratch].costPerUse = 65535;
    gItemData[kScratch].maxUses = 255;
    // 65535 x 255, which passes the limit before the gold is added.
    gConvoyItemArray[0] = (u16)MakeNewItem(kScratch);  // 16,711,425
    gPlaySt.partyGold = 999999;
    EXPECT_EQ(GetPartyTotalGoldValue(), 9999999);
    gConvoyItemArray[0] = 0;
    EXPECT_EQ(GetPartyTotalGoldValue(), 999999);
}

}  // namespace
