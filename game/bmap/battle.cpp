// Battle units and battle figures: the two working copies of a fight, forecast or effect,
// the weapon each side uses, and the figures of each side alone and against the other.
#include "game/bmap/battle.h"
#include <cstdlib>
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/engine/gamectrl.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_skills.h"

// Items and classes the rules single out (the data's own ids).
enum : int {
    kItemMagicSwordLight = 16,   // light magic at range 2
    kItemMagicSwordDark = 17,    // always dark magic
    kItemMagicSwordAnima = 161,  // anima magic at range 2
    kItemNoDamage = 181,         // strikes that deal nothing
    kClassEggA = 0x34,           // the two egg classes never strike back
    kClassEggB = 0x62,
    kClassNoStaffBonus = 0x66,   // casts without the staff base and is never hit by staves
    kCharStaffProofA = 0x40,
    kCharStaffProofB = 0x6C,
    kClassObstacle = 1,
    kCharWall = 254,
    kCharSnag = 255,
    kTerrainWall = 27,
    kTerrainSnag = 51,
    kSnagMaxHp = 20,
};
// Items effective at twice the might, not three times.
static const u8 sDoubleEffectiveItems[] = {62, 133, 135, 142, 145, 146, 147, 148};
// Compared with GetItemWeaponEffect: an item with this effect takes its attack from the foe's
// current HP, not from might and power.
constexpr int kWeaponEffectHalveHp = 3;
// Slot numbers 0 to 4 name real inventory slots. The numbers from here to kItemSlotBallista tell
// SetBattleUnitWeapon to fetch the item from somewhere else.
constexpr int kItemSlotItemMenu = 5;
constexpr int kItemSlotArenaPlayer = 6;
constexpr int kItemSlotArenaOpponent = 7;
constexpr int kItemSlotBallista = 8;
// Marks a weapon that sits in no inventory slot. Outside the unit-screen figures,
// SetBattleUnitWeapon drops a weapon with this mark.
constexpr u8 kSlotNone = 255;

// Each unequal pairing is listed from both sides, so a lookup finds it whichever fighter comes
// first. Equal types have no row and leave the bonuses at 0. The row with type -1 ends the search
// and must stay last.
const WeaponTriangleRule sWeaponTriangleRules[] = {
    {ITYPE_SWORD, ITYPE_LANCE, -15, -1},
    {ITYPE_SWORD, ITYPE_AXE, 15, 1},
    {ITYPE_LANCE, ITYPE_AXE, -15, -1},
    {ITYPE_LANCE, ITYPE_SWORD, 15, 1},
    {ITYPE_AXE, ITYPE_SWORD, -15, -1},
    {ITYPE_AXE, ITYPE_LANCE, 15, 1},
    {ITYPE_ANIMA, ITYPE_DARK, -15, -1},
    {ITYPE_ANIMA, ITYPE_LIGHT, 15, 1},
    {ITYPE_LIGHT, ITYPE_ANIMA, -15, -1},
    {ITYPE_LIGHT, ITYPE_DARK, 15, 1},
    {ITYPE_DARK, ITYPE_LIGHT, -15, -1},
    {ITYPE_DARK, ITYPE_ANIMA, 15, 1},
    {-1, 0, 0, 0},
};

// The attribute words of a copy; an obstacle copy may have no character.
static u32 CopyAttributes(const BattleUnit* bu) {
    // Class and character words are merged, so an attribute counts when either of them grants it.
    u32 attributes = bu->unit.pClassData ? bu->unit.pClassData->attributes : 0;
    if (bu->unit.pCharacterData) attributes |= bu->unit.pCharacterData->attributes;
    return attributes;
}

static int CopyClassId(const BattleUnit* bu) { return bu->unit.pClassData ? bu->unit.pClassData->number : 0; }

static bool IsPetrified(const Unit* unit) {
    return unit->statusIndex == UNIT_STATUS_PETRIFY || unit->statusIndex == UNIT_STATUS_13;
}

// The terrain of a square; a square off the map (a forecast may name one) has terrain 0.
static int TerrainAt(int x, int y) {
    // The bounds test has to come before the lookup, and the map is indexed row first, as [y][x].
    if (!gBmMapTerrain || x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return 0;
    return gBmMapTerrain[y][x];
}

// ---- Copies ----

// What InitBattleUnit and InitBattleUnitWithoutBonuses share once the stats are set.
static void ResetBattleUnitOutcome(BattleUnit* bu, const Unit* unit) {
    bu->levelPrevious = unit->level;
    bu->expPrevious = unit->exp;
    bu->hpInitial = unit->curHP;
    // -1 stands for no status to hand out, since 0 could be read as a status value.
    bu->statusOut = -1;
    bu->changeHP = bu->changePow = bu->changeSkl = bu->changeSpd = 0;
    bu->changeDef = bu->changeRes = bu->changeLck = bu->changeCon = 0;
    bu->wexpMultiplier = 0;
    bu->wTriangleHitBonus = 0;
    bu->wTriangleDmgBonus = 0;
    // These flags are reset on both global copies whichever one bu is. Both copies therefore have
    // to be made before anything records damage, a broken weapon or experience, or the second call
    // wipes it.
    gBattleActor.nonZeroDamage = gBattleTarget.nonZeroDamage = 0;
    gBattleActor.weaponBroke = gBattleTarget.weaponBroke = 0;
    gBattleActor.expGain = gBattleTarget.expGain = 0;
}

void InitBattleUnit(BattleUnit* bu, Unit* unit) {
    // A null unit leaves the copy as it was. A target prepared by InitObstacleBattleUnit relies on
    // this: the later call with a null target must not disturb it.
    if (!unit) return;
    bu->unit = *unit;
    // The raw stats in the copy are replaced by the values the getters return for the live unit.
    // The figures below then read the fields of the copy directly.
    bu->unit.maxHP = GetUnitMaxHp(unit);
    bu->unit.pow = GetUnitPower(unit);
    bu->unit.skl = GetUnitSkill(unit);
    bu->unit.spd = GetUnitSpeed(unit);
    bu->unit.def = GetUnitDefense(unit);
    bu->unit.lck = GetUnitLuck(unit);
    bu->unit.res = GetUnitResistance(unit);
    // In a copy this field holds the whole constitution, not just the bonus: with character 5,
    // class 6 and bonus 1 it becomes 12. ComputeBattleUnitSpeed compares it with the weapon's
    // weight, so a live unit's conBonus can't take its place.
    bu->unit.conBonus = unit->pCharacterData->baseCon + unit->pClassData->baseCon + unit->conBonus;
    bu->unit.movBonus = unit->movBonus + unit->pClassData->baseMov + Ostravel_SkillMov(unit);
    ResetBattleUnitOutcome(bu, unit);
}

// Keeps the stats exactly as stored in the unit. Constitution is the character and class base
// alone, and movement goes without the skill term that InitBattleUnit adds.
void InitBattleUnitWithoutBonuses(BattleUnit* bu, Unit* unit) {
    if (!unit) return;
    bu->unit = *unit;
    bu->unit.conBonus = unit->pCharacterData->baseCon + unit->pClassData->baseCon;
    bu->unit.movBonus = unit->movBonus + unit->pClassData->baseMov;
    ResetBattleUnitOutcome(bu, unit);
}

// ---- Weapons ----

static void SetBattleUnitWeaponItem(BattleUnit* bu, int item) {
    bu->weapon = item;
    // weaponBefore remembers the item even when weapon is later cleared because the side can't
    // strike. Weight, the halving effect and the weapon filled in after a real fight are all taken
    // from it.
    bu->weaponBefore = item;
    bu->weaponAttributes = GetItemAttributes(item);
    bu->weaponType = GetItemType(item);
}

// Picks the item for a side, then clears it again if the side can't use it at the current range or
// in its status. Outside the unit-screen figures, gBattleStats.range must be set before this call.
void SetBattleUnitWeapon(BattleUnit* bu, int itemSlot) {
    if (itemSlot == -1) itemSlot = GetUnitEquippedWeaponSlot(&bu->unit);
    // Riding a ballista overrides whatever slot was asked for, including the equipped one found
    // just above.
    if (bu->unit.state & US_IN_BALLISTA) itemSlot = kItemSlotBallista;
    bu->canCounter = 1;

    int item;
    if (itemSlot >= 0 && itemSlot < 5) {
        bu->weaponSlotIndex = itemSlot;
        item = bu->unit.items[itemSlot];
    } else if (itemSlot == kItemSlotItemMenu) {
        bu->weaponSlotIndex = kSlotNone;
        item = gBmSt.itemMenuItem;
    } else if (itemSlot == kItemSlotArenaPlayer || itemSlot == kItemSlotArenaOpponent) {
        // The arena weapon gets slot 0 although it isn't taken from the inventory. With kSlotNone
        // the check further down would clear it.
        bu->weaponSlotIndex = 0;
        item = itemSlot == kItemSlotArenaPlayer ? ArenaGetPlayerWeapon() : ArenaGetOpponentWeapon();
        bu->canCounter = 0;
    } else if (itemSlot == kItemSlotBallista) {
        bu->weaponSlotIndex = kSlotNone;
        item = GetBallistaItemAt(bu->unit.xPos, bu->unit.yPos);
        bu->canCounter = 0;
    } else {
        bu->weaponSlotIndex = kSlotNone;
        item = 0;
        bu->canCounter = 0;
    }
    SetBattleUnitWeaponItem(bu, item);

    // The unit-screen figures have no foe and so no range. The weapon is kept as it is, even one
    // without an inventory slot or held by a sleeping unit.
    if (gBattleStats.config & BATTLE_CONFIG_BIT2) return;

    // Items 16 and 161 are magic only at range 2. At range 1 they lose IA_MAGICDAMAGE, so the foe
    // defends with defence instead of resistance and ComputeBattleUnitSpecialWeaponStats doesn't
    // halve the power. The type is changed here because the weapon triangle is worked out
    // afterwards.
    if (bu->weaponAttributes & IA_MAGICDAMAGE) {
        switch (GetItemIndex(bu->weapon)) {
        case kItemMagicSwordLight:
            if (gBattleStats.range == 2) bu->weaponType = ITYPE_LIGHT;
            else bu->weaponAttributes &= ~IA_MAGICDAMAGE;
            break;
        case kItemMagicSwordAnima:
            if (gBattleStats.range == 2) bu->weaponType = ITYPE_ANIMA;
            else bu->weaponAttributes &= ~IA_MAGICDAMAGE;
            break;
        case kItemMagicSwordDark:
            bu->weaponType = ITYPE_DARK;
            break;
        }
    }
    // A weapon without a slot is dropped even when it reaches. A target sitting in a ballista
    // therefore can't strike back, and a ballista attack has to go through
    // SetBattleUnitWeaponBallista, which skips this check.
    if (!IsItemCoveringRange(bu->weapon, gBattleStats.range) || bu->weaponSlotIndex == kSlotNone) {
        bu->weapon = 0;
        bu->canCounter = 0;
    }
    int status = bu->unit.statusIndex;
    if (status == UNIT_STATUS_SLEEP || status == UNIT_STATUS_PETRIFY || status == UNIT_STATUS_13) {
        bu->weapon = 0;
        bu->canCounter = 0;
    }
}

void SetBattleUnitWeaponBallista(BattleUnit* bu) {
    // The ballista is looked up at the position in the copy, so a forecast has to move the copy to
    // its square first.
    SetBattleUnitWeaponItem(bu, GetBallistaItemAt(bu->unit.xPos, bu->unit.yPos));
    bu->weaponSlotIndex = kSlotNone;
    bu->canCounter = 0;
}

// ---- Terrain ----

void SetBattleUnitTerrainBonuses(BattleUnit* bu, int terrain) {
    // The terrain id is stored before the checks, so it is kept even when the bonuses fall back to
    // 0.
    bu->terrainId = terrain;
    const ClassData* cls = bu->unit.pClassData;
    // The class tables have one entry per terrain id; an id past them gives no bonus.
    if (terrain < 0 || terrain >= kTerrainCount || !cls || !cls->terrainDefense || !cls->terrainAvoid ||
        !cls->terrainResistance) {
        if (terrain >= kTerrainCount)
            PORT_LOG_LIMITED(4, "[battle] terrain %d has no bonus entry; no terrain bonus\n", terrain);
        bu->terrainDefense = bu->terrainAvoid = bu->terrainResistance = 0;
        return;
    }
    bu->terrainDefense = cls->terrainDefense[terrain];
    bu->terrainAvoid = cls->terrainAvoid[terrain];
    bu->terrainResistance = cls->terrainResistance[terrain];
}

void SetBattleUnitTerrainBonusesAuto(BattleUnit* bu) {
    // Uses the square of the copy, not of the live unit, so a forecast counts the terrain the unit
    // would attack from.
    SetBattleUnitTerrainBonuses(bu, TerrainAt(bu->unit.xPos, bu->unit.yPos));
}

// ---- Triangle and counters ----

void BattleApplyWeaponTriangleEffect(BattleUnit* a, BattleUnit* b) {
    // Only the first matching row is applied, and b gets the mirror image of a. A sword in a
    // against an axe in b gives a +15 hit and +1 damage, and b -15 and -1. Without a match the
    // zeros set by InitBattleUnit stay.
    for (const WeaponTriangleRule* rule = sWeaponTriangleRules; rule->attackerWeaponType >= 0; rule++) {
        if (rule->attackerWeaponType == a->weaponType && rule->defenderWeaponType == b->weaponType) {
            a->wTriangleHitBonus = rule->hitBonus;
            a->wTriangleDmgBonus = rule->atkBonus;
            b->wTriangleHitBonus = -rule->hitBonus;
            b->wTriangleDmgBonus = -rule->atkBonus;
            break;
        }
    }
    // With one reversing weapon exactly one of these calls takes effect. With two, both calls are
    // made and both return early, so the plain triangle stands.
    if (a->weaponAttributes & IA_REVERTTRIANGLE) BattleApplyReaverEffect(a, b);
    if (b->weaponAttributes & IA_REVERTTRIANGLE) BattleApplyReaverEffect(a, b);
}

void BattleApplyReaverEffect(BattleUnit* a, BattleUnit* b) {
    // Two reversing weapons cancel out.
    if ((a->weaponAttributes & b->weaponAttributes) & IA_REVERTTRIANGLE) return;
    // Multiplying by -2 turns the advantage round and doubles it: +15 hit and +1 damage become -30
    // and -2, while the other side goes from -15 and -1 to +30 and +2. A pairing without a bonus
    // stays at 0.
    a->wTriangleHitBonus *= -2;
    a->wTriangleDmgBonus *= -2;
    b->wTriangleHitBonus *= -2;
    b->wTriangleDmgBonus *= -2;
}

// Must run after both weapons are set, because it reads the attributes of both and would otherwise
// be overwritten. Only weapon and canCounter are cleared; the target's weapon type stays, so the
// triangle applied next still counts for the actor.
void BattleInitTargetCanCounter() {
    int cls = CopyClassId(&gBattleTarget);
    bool noCounter = cls == kClassEggA || cls == kClassEggB;
    // The attribute works from either side: a target holding such a weapon can't strike back with
    // it either.
    if ((gBattleActor.weaponAttributes | gBattleTarget.weaponAttributes) & IA_UNCOUNTERABLE) noCounter = true;
    if (gBattleActor.unit.statusIndex == UNIT_STATUS_BERSERK && gBattleActor.unit.index < 0x40 &&
        gBattleTarget.unit.index < 0x40)
        noCounter = true;
    if (noCounter) {
        gBattleTarget.weapon = 0;
        gBattleTarget.canCounter = 0;
    }
}

// ---- Figures of one side ----

void ComputeBattleUnitDefense(BattleUnit* bu, BattleUnit* foe) {
    // The foe's weapon decides which stat defends, so both sides need their weapons set before
    // either side's figures are computed.
    if (foe->weaponAttributes & (IA_MAGICDAMAGE | IA_MAGIC))
        bu->battleDefense = bu->terrainResistance + bu->unit.res;
    else
        bu->battleDefense = bu->terrainDefense + bu->unit.def;
}

static bool IsDoubleEffectiveItem(int id) {
    for (u8 listed : sDoubleEffectiveItems)
        if (listed == id) return true;
    return false;
}

void ComputeBattleUnitAttack(BattleUnit* bu, BattleUnit* foe) {
    // The triangle bonus is part of what gets multiplied. With might 8, triangle +1 and power 10,
    // a plain hit has 9 + 10 = 19 and an effective one 27 + 10 = 37. Power itself is never
    // multiplied.
    int base = GetItemMight(bu->weapon) + bu->wTriangleDmgBonus;
    int attack = base;
    // A foe without a class (the unit-screen figures) is nobody a weapon is effective against.
    if (foe->unit.pClassData) {
        // The two kinds of effectiveness don't stack. If the item is effective too, the next test
        // replaces this result, and an item from the double list then gives 2 times the base, not
        // 3.
        if (IsUnitEffectiveAgainst(&bu->unit, &foe->unit)) attack = 3 * base;
        if (IsItemEffectiveAgainst(bu->weapon, &foe->unit))
            attack = base * (IsDoubleEffectiveItem(GetItemIndex(bu->weapon)) ? 2 : 3);
    }
    bu->battleAttack = attack + bu->unit.pow;
    if (GetItemIndex(bu->weapon) == kItemNoDamage) bu->battleAttack = 0;
}

void ComputeBattleUnitSpeed(BattleUnit* bu) {
    // Only weight beyond the constitution slows the unit; a light weapon gives nothing extra.
    // Weight 12 against constitution 9 costs 3, so speed 10 becomes 7. weaponBefore is used so
    // that a weapon that can't reach still weighs its owner down.
    int burden = GetItemWeight(bu->weaponBefore) - bu->unit.conBonus;
    if (burden < 0) burden = 0;
    int speed = bu->unit.spd - burden;
    bu->battleSpeed = speed < 0 ? 0 : speed;
}

void ComputeBattleUnitHitRate(BattleUnit* bu) {
    // For example, hit 80, skill 7, luck 5 and triangle +15 give 80 + 14 + 2 + 15 = 111. The sum
    // isn't capped here; the limit applies only after the foe's avoid is taken off.
    bu->battleHitRate = GetItemHit(bu->weapon) + 2 * bu->unit.skl + bu->unit.lck / 2 + bu->wTriangleHitBonus;
}

void ComputeBattleUnitAvoidRate(BattleUnit* bu) {
    // Built on battleSpeed, so ComputeBattleUnitSpeed has to run first; a heavy weapon costs 2
    // avoid for each point of speed lost.
    int avoid = 2 * bu->battleSpeed + bu->terrainAvoid + bu->unit.lck;
    bu->battleAvoidRate = avoid < 0 ? 0 : avoid;
}

void ComputeBattleUnitCritRate(BattleUnit* bu) {
    bu->battleCritRate = GetItemCrit(bu->weapon) + bu->unit.skl / 2;
    if (CopyAttributes(bu) & CA_CRITBONUS) bu->battleCritRate += 15;
}

void ComputeBattleUnitDodgeRate(BattleUnit* bu) { bu->battleDodgeRate = bu->unit.lck; }

void ComputeBattleUnitSupportBonuses(BattleUnit* bu, BattleUnit*) {
    if ((gBattleStats.config & BATTLE_CONFIG_ARENA) && !gPlaySt.chapterWeatherId) return;
    SupportBonuses bonuses;
    GetUnitSupportBonuses(&bu->unit, &bonuses);
    // These are added to whatever the figures already hold, so the caller must have computed or
    // zeroed them first.
    bu->battleAttack += bonuses.attack;
    bu->battleDefense += bonuses.defense;
    bu->battleHitRate += bonuses.hit;
    bu->battleAvoidRate += bonuses.avoid;
    bu->battleCritRate += bonuses.crit;
    bu->battleDodgeRate += bonuses.dodge;
}

void ComputeBattleUnitWeaponRankBonuses(BattleUnit* bu) {
    // The type is checked against 8 before it is used as an index into the ranks. A side whose
    // weapon was cleared gets no rank bonus.
    if (bu->weapon && bu->weaponType < 8 && bu->unit.ranks[bu->weaponType] >= kWeaponExpS) {
        bu->battleHitRate += 5;
        bu->battleCritRate += 5;
    }
}

void ComputeBattleUnitStatusBonuses(BattleUnit* bu) {
    switch (bu->unit.statusIndex) {
    case UNIT_STATUS_ATTACK: bu->battleAttack += 10; break;
    case UNIT_STATUS_DEFENSE: bu->battleDefense += 10; break;
    case UNIT_STATUS_CRIT: bu->battleCritRate += 10; break;
    case UNIT_STATUS_AVOID: bu->battleAvoidRate += 10; break;
    }
}

// The first seven steps assign their figures and the last three add to them, so the bonuses have
// to come last. Speed must precede avoid. Since the assignments start afresh, a second call
// doesn't pile up bonuses.
void ComputeBattleUnitStats(BattleUnit* bu, BattleUnit* foe) {
    ComputeBattleUnitDefense(bu, foe);
    ComputeBattleUnitAttack(bu, foe);
    ComputeBattleUnitSpeed(bu);
    ComputeBattleUnitHitRate(bu);
    ComputeBattleUnitAvoidRate(bu);
    ComputeBattleUnitCritRate(bu);
    ComputeBattleUnitDodgeRate(bu);
    ComputeBattleUnitSupportBonuses(bu, foe);
    ComputeBattleUnitWeaponRankBonuses(bu);
    ComputeBattleUnitStatusBonuses(bu);
}

// ---- Figures against the foe ----

void ComputeBattleUnitEffectiveHitRate(BattleUnit* bu, BattleUnit* foe) {
    int hit = bu->battleHitRate - foe->battleAvoidRate;
    // Held between 0 and 100: hit 111 against avoid 30 gives 81, and against avoid 5 gives 100.
    bu->battleEffectiveHitRate = hit < 0 ? 0 : hit > 100 ? 100 : hit;
}

void ComputeBattleUnitEffectiveCritRate(BattleUnit* bu, BattleUnit* foe) {
    int crit = bu->battleCritRate - foe->battleDodgeRate;
    if (crit < 0 || GetItemIndex(bu->weapon) == kItemNoDamage) crit = 0;
    // Any carried item with IA_NEGATE_CRIT protects the foe, equipped or not. The scan stops at
    // the first empty slot, so it relies on the inventory having no gaps.
    for (int i = 0; i < 5 && foe->unit.items[i]; i++) {
        if (GetItemAttributes(foe->unit.items[i]) & IA_NEGATE_CRIT) {
            crit = 0;
            break;
        }
    }
    bu->battleEffectiveCritRate = crit;
}

void ComputeBattleUnitSilencerRate(BattleUnit* bu, BattleUnit* foe) {
    u32 foeAttributes = CopyAttributes(foe);
    if (Ostravel_SkillNegated(bu) || !(CopyAttributes(bu) & CA_LETHALITY))
        bu->battleSilencerRate = 0;
    else
        bu->battleSilencerRate = (foeAttributes & CA_BOSS) ? 25 : 50;
    // The foe's protection is tested last so that it overrides both the normal rate and the
    // reduced one against a boss.
    if (foeAttributes & CA_NEGATE_LETHALITY) bu->battleSilencerRate = 0;
}

// Overwrites figures that the earlier steps produced, so it has to be the last step of
// ComputeBattleUnitEffectiveStats. It can also change the foe's defence.
void ComputeBattleUnitSpecialWeaponStats(BattleUnit* bu, BattleUnit* foe) {
    if (bu->weaponAttributes & IA_MAGICDAMAGE) {
        int id = GetItemIndex(bu->weapon);
        if (id == kItemMagicSwordLight || id == kItemMagicSwordDark || id == kItemMagicSwordAnima) {
            // Only half the power counts, rounded up: with power 11, 5 is taken off and 6 remains.
            // Critical hits are removed as well.
            bu->battleAttack -= bu->unit.pow / 2;
            bu->battleCritRate = 0;
            bu->battleEffectiveCritRate = 0;
        }
        // A weapon that still has IA_MAGICDAMAGE stops here, so none of the cases below apply to
        // it.
        return;
    }
    if (GetItemWeaponEffect(bu->weaponBefore) == kWeaponEffectHalveHp) {
        // Half the foe's current HP, rounded up and at least 1: 15 HP gives 8, and 1 HP gives 1.
        // The defence is zeroed with it so that it takes nothing off this amount.
        int attack = (foe->unit.curHP + 1) / 2;
        bu->battleAttack = attack < 1 ? 1 : attack;
        foe->battleDefense = 0;
        bu->battleCritRate = 0;
        bu->battleEffectiveCritRate = 0;
    }
    if (bu->weaponAttributes & IA_NEGATE_DEFENSE) foe->battleDefense = 0;
    // A petrified foe is always hit. The critical rate restarts from battleCritRate, so the foe's
    // dodge and crit-negating items no longer count: a rate of 10 becomes 40 here.
    if (IsPetrified(&foe->unit)) {
        bu->battleEffectiveHitRate = 100;
        int crit = bu->battleCritRate + 30;
        bu->battleEffectiveCritRate = crit > 100 ? 100 : crit;
    }
}

void ComputeBattleUnitEffectiveStats(BattleUnit* bu, BattleUnit* foe) {
    ComputeBattleUnitEffectiveHitRate(bu, foe);
    ComputeBattleUnitEffectiveCritRate(bu, foe);
    ComputeBattleUnitSilencerRate(bu, foe);
    ComputeBattleUnitSpecialWeaponStats(bu, foe);
}

// ---- Obstacles ----

void InitObstacleBattleUnit() {
    // Wipes the class, weapon and figures of the previous target. This has to happen before a
    // fight is generated with a null target, since InitBattleUnit then leaves the copy alone.
    memset(&gBattleTarget, 0, sizeof(gBattleTarget));
    Unit* obstacle = &gBattleTarget.unit;
    obstacle->index = 0;
    obstacle->pClassData = GetClassData(kClassObstacle);
    obstacle->maxHP = GetROMChapterStruct(gPlaySt.chapterIndex)->obstacleHp;
    // For an obstacle, the action's trapType field carries its current HP.
    obstacle->curHP = gActionData.trapType;
    obstacle->xPos = gActionData.xOther;
    obstacle->yPos = gActionData.yOther;
    // Reads the position stored just above. A snag also replaces the chapter's obstacle HP with
    // its own fixed maximum.
    switch (TerrainAt(obstacle->xPos, obstacle->yPos)) {
    case kTerrainWall:
        obstacle->pCharacterData = GetCharacterData(kCharWall);
        break;
    case kTerrainSnag:
        obstacle->pCharacterData = GetCharacterData(kCharSnag);
        obstacle->maxHP = kSnagMaxHp;
        break;
    }
}

// Runs after the effective figures and overrides them, so an obstacle is always hit and never
// critically. hpInitial is set here because InitBattleUnit returned early for the null target.
void ComputeBattleObstacleStats() {
    gBattleActor.battleEffectiveHitRate = 100;
    gBattleActor.battleEffectiveCritRate = 0;
    gBattleTarget.battleSpeed = 255;
    gBattleTarget.hpInitial = gBattleTarget.unit.curHP;
    gBattleTarget.wTriangleHitBonus = 0;
    gBattleTarget.wTriangleDmgBonus = 0;
}

// ---- Entry points ----

void BattleGenerate(Unit* actor, Unit* target) {
    // Both sides need their own figures before either effective pass, because hit and critical
    // rates subtract the foe's avoid and dodge. The skill changes go in between so that the
    // effective figures include them.
    ComputeBattleUnitStats(&gBattleActor, &gBattleTarget);
    ComputeBattleUnitStats(&gBattleTarget, &gBattleActor);
    Ostravel_SkillBattleMods();
    ComputeBattleUnitEffectiveStats(&gBattleActor, &gBattleTarget);
    ComputeBattleUnitEffectiveStats(&gBattleTarget, &gBattleActor);
    if (!target) ComputeBattleObstacleStats();
    // Scripted hits are used only in a real fight; a forecast always goes through BattleUnwind.
    if ((gBattleStats.config & BATTLE_CONFIG_REAL) && gActionData.scriptedBattleHits)
        BattleUnwindScripted();
    else
        BattleUnwind();
    Ostravel_SkillAfterUnwind();
}

// The part of a simulation and a real fight that follows the copies: range, weapons,
// counters, triangle, terrain and the figures.
void BattleGenerateFromCopies(Unit* actor, Unit* target, int actorWeaponSlot) {
    // Distance is counted in steps: from (3,4) to (5,3) it is 2 + 1 = 3. It comes first because
    // choosing the weapons depends on it.
    gBattleStats.range = abs(gBattleTarget.unit.xPos - gBattleActor.unit.xPos) +
                         abs(gBattleTarget.unit.yPos - gBattleActor.unit.yPos);
    if (gBattleStats.config & BATTLE_CONFIG_BALLISTA)
        SetBattleUnitWeaponBallista(&gBattleActor);
    else
        SetBattleUnitWeapon(&gBattleActor, actorWeaponSlot);
    SetBattleUnitWeapon(&gBattleTarget, -1);
    BattleInitTargetCanCounter();
    BattleApplyWeaponTriangleEffect(&gBattleActor, &gBattleTarget);

    // The light runes are off while terrain is read and the fight is worked out. Any early exit
    // added in between would have to switch them on again.
    DisableAllLightRunes();
    SetBattleUnitTerrainBonusesAuto(&gBattleActor);
    SetBattleUnitTerrainBonusesAuto(&gBattleTarget);
    BattleGenerate(actor, target);
    EnableAllLightRunes();
}

void BattleGenerateSimulationInternal(Unit* actor, Unit* target, int x, int y, int actorWeaponSlot) {
    InitBattleUnit(&gBattleActor, actor);
    InitBattleUnit(&gBattleTarget, target);
    // Moves only the copy, so the live unit stays where it is. It has to follow InitBattleUnit,
    // which would overwrite the position.
    gBattleActor.unit.xPos = x;
    gBattleActor.unit.yPos = y;
    BattleGenerateFromCopies(actor, target, actorWeaponSlot);
}

void BattleGenerateRealInternal(Unit* actor, Unit* target) {
    InitBattleUnit(&gBattleActor, actor);
    InitBattleUnit(&gBattleTarget, target);
    BattleGenerateFromCopies(actor, target, -1);

    // Done after the fight is generated, because it replaces figures with the "none" mark, and the
    // rounds must be worked out from real numbers.
    BattleUnitTargetCheckCanCounter(&gBattleTarget);
    BattleUnitTargetSetEquippedWeapon(&gBattleTarget);
    // A null target or one with index 0, such as an obstacle, gives no experience and isn't
    // recorded in the statistics.
    if (target && gBattleTarget.unit.index) {
        BattleApplyExpGains();
        PidStatsRecordBattleRes();
        PidStatsAddBattleAmt(actor);
        PidStatsAddBattleAmt(target);
    }
}

static void BattleGenerateSimulationAt(Unit* actor, Unit* target, int x, int y, int slot, u16 config) {
    // Only when both coordinates are negative does the actor's own square stand in; a single
    // negative one is passed on unchanged.
    if (x < 0 && y < 0) {
        x = actor->xPos;
        y = actor->yPos;
    }
    gBattleStats.config = config;
    BattleGenerateSimulationInternal(actor, target, x, y, slot);
}

void BattleGenerateSimulation(Unit* actor, Unit* target, int x, int y, int actorWeaponSlot) {
    BattleGenerateSimulationAt(actor, target, x, y, actorWeaponSlot, BATTLE_CONFIG_SIMULATE);
}

void BattleGenerateReal(Unit* actor, Unit* target) {
    gBattleStats.config = BATTLE_CONFIG_REAL;
    BattleGenerateRealInternal(actor, target);
}

void BattleGenerateBallistaSimulation(Unit* actor, Unit* target, int x, int y) {
    // The slot given here has no effect: the ballista flag makes BattleGenerateFromCopies take the
    // weapon from the square.
    BattleGenerateSimulationAt(actor, target, x, y, 0, BATTLE_CONFIG_BALLISTA | BATTLE_CONFIG_SIMULATE);
}

void BattleGenerateBallistaReal(Unit* actor, Unit* target) {
    gBattleStats.config = BATTLE_CONFIG_BALLISTA | BATTLE_CONFIG_REAL;
    BattleGenerateRealInternal(actor, target);
}

void BattleGenerateUiStats(Unit* unit, int itemSlot) {
    gBattleStats.config = BATTLE_CONFIG_BIT2;
    gBattleTarget.weapon = 0;
    gBattleTarget.weaponAttributes = 0;
    // A null class switches off the effectiveness tests in ComputeBattleUnitAttack, so the shown
    // attack is the plain one.
    gBattleTarget.unit.pClassData = nullptr;
    gBattleTarget.weaponSlotIndex = kSlotNone;
    gBattleActor.wTriangleHitBonus = 0;
    gBattleActor.wTriangleDmgBonus = 0;

    // A slot of the inventory is shown as if that item were equipped.
    Unit equipped;
    if (itemSlot >= 0 && itemSlot < 5) {
        // The reordering is done on a local copy, so the real inventory is untouched. The copy is
        // declared outside this block because unit points to it until the function ends.
        equipped = *unit;
        EquipUnitItemSlot(&equipped, itemSlot);
        unit = &equipped;
        itemSlot = 0;
    }
    InitBattleUnit(&gBattleActor, unit);
    if (gGMData[0] & 1)
        SetBattleUnitTerrainBonuses(&gBattleActor, 0);
    else
        SetBattleUnitTerrainBonusesAuto(&gBattleActor);
    SetBattleUnitWeapon(&gBattleActor, itemSlot);
    ComputeBattleUnitStats(&gBattleActor, &gBattleTarget);

    BattleUnit* bu = &gBattleActor;
    int id = GetItemIndex(bu->weapon);
    // The effective pass isn't run for the unit screen, so its halving is repeated here. Items 16
    // and 161 lose half their power only at range 2 and are shown with all of it.
    if (id == kItemMagicSwordDark) {
        bu->battleAttack -= bu->unit.pow / 2;
        bu->battleCritRate = 0;
        bu->battleEffectiveCritRate = 0;
    }
    if (!bu->weapon) {
        bu->battleAttack = kBattleFigureNone;
        bu->battleHitRate = kBattleFigureNone;
        bu->battleCritRate = kBattleFigureNone;
    }
    // This attack depends on the foe's HP, so without a foe there is no number to show.
    if (GetItemWeaponEffect(bu->weapon) == kWeaponEffectHalveHp) bu->battleAttack = kBattleFigureNone;
    if (id == kItemNoDamage) {
        bu->battleAttack = kBattleFigureNone;
        bu->battleCritRate = kBattleFigureNone;
    }
}

// ---- After a real fight ----

void BattleUnitTargetCheckCanCounter(BattleUnit* bu) {
    if (bu->canCounter) return;
    bu->battleAttack = kBattleFigureNone;
    bu->battleHitRate = kBattleFigureNone;
    bu->battleEffectiveHitRate = kBattleFigureNone;
    bu->battleCritRate = kBattleFigureNone;
    bu->battleEffectiveCritRate = kBattleFigureNone;
}

// Fills weaponBefore when the side had nothing: first the equipped weapon, then, for a unit with a
// magic rank, the first staff it can use. weapon stays as it was, so this doesn't let the side
// strike.
void BattleUnitTargetSetEquippedWeapon(BattleUnit* bu) {
    if (bu->weaponBefore) return;
    bu->weaponBefore = GetUnitEquippedWeapon(&bu->unit);
    if (bu->weaponBefore || !UnitHasMagicRank(&bu->unit)) return;
    for (int i = 0; i < 5; i++) {
        if (CanUnitUseStaff(&bu->unit, bu->unit.items[i])) {
            bu->weaponBefore = bu->unit.items[i];
            break;
        }
    }
}

// ---- Item and staff effects ----

// What the two copies of an effect share: terrain, plain defence and the support bonuses.
static void InitEffectCopy(BattleUnit* bu, Unit* unit) {
    InitBattleUnit(bu, unit);
    SetBattleUnitTerrainBonusesAuto(bu);
    // Only the support bonuses count here; no figure is left from an earlier battle.
    bu->battleAttack = bu->battleHitRate = bu->battleAvoidRate = 0;
    bu->battleCritRate = bu->battleDodgeRate = 0;
    // Defence is set before the support bonuses are added to it, and the attack is marked as none
    // only afterwards, so that the mark isn't altered by a bonus.
    bu->battleDefense = bu->terrainDefense + bu->unit.def;
    ComputeBattleUnitSupportBonuses(bu, nullptr);
    bu->battleAttack = kBattleFigureNone;
}

// Has to run before BattleInitItemEffectTarget, because it clears hasItemEffectTarget, which that
// call sets. A slot outside 0 to 4 gives an effect with item 0.
void BattleInitItemEffect(Unit* unit, int itemSlot) {
    int item = itemSlot < 0 || itemSlot >= 5 ? 0 : unit->items[itemSlot];
    gBattleStats.config = 0;
    InitEffectCopy(&gBattleActor, unit);
    gBattleActor.battleEffectiveHitRate = 100;
    gBattleActor.battleEffectiveCritRate = kBattleFigureNone;
    SetBattleUnitWeaponItem(&gBattleActor, item);
    gBattleActor.weaponSlotIndex = itemSlot;
    gBattleActor.canCounter = 1;
    gBattleActor.hasItemEffectTarget = 0;
    gBattleActor.statusOut = -1;
    gBattleTarget.statusOut = -1;
    ClearBattleHits();
}

void BattleInitItemEffectTarget(Unit* target) {
    InitEffectCopy(&gBattleTarget, target);
    gBattleTarget.battleEffectiveHitRate = kBattleFigureNone;
    gBattleTarget.battleEffectiveCritRate = kBattleFigureNone;
    // InitBattleUnit doesn't clear weaponBefore. Without this line an item from an earlier battle
    // would make the next call return at once and stay in place.
    gBattleTarget.weaponBefore = 0;
    BattleUnitTargetSetEquippedWeapon(&gBattleTarget);
    gBattleActor.hasItemEffectTarget = 1;
}

// ---- Queries ----

// A unit's own choice of how its fights are shown: 0 scenes, 3 per-unit, 1 map.
static int UnitBattleAnimChoice(const Unit* unit) {
    if (unit->state & US_SOLOANIM_1) return 0;
    if (unit->state & US_SOLOANIM_2) return 3;
    return 1;
}

int GetBattleAnimPreconfType() {
    // The option sits in bits 1 and 2 of config2; a value of 5, for instance, gives 2. Option 2
    // leaves the choice to a blue unit, the actor before the target, and a fight without one uses
    // the map.
    int option = (gPlaySt.config2 >> 1) & 3;
    if (option != 2) return option;
    if (UNIT_FACTION(&gBattleActor.unit) == FACTION_BLUE) return UnitBattleAnimChoice(&gBattleActor.unit);
    if (UNIT_FACTION(&gBattleTarget.unit) != FACTION_BLUE) return 1;
    return UnitBattleAnimChoice(&gBattleTarget.unit);
}

int GetOffensiveStaffAccuracy(Unit* caster, Unit* target) {
    int charId = UNIT_CHAR_ID(target);
    if (UNIT_CLASS_ID(target) == kClassNoStaffBonus || charId == kCharStaffProofA || charId == kCharStaffProofB)
        return 0;
    int base = UNIT_CLASS_ID(caster) == kClassNoStaffBonus ? 0 : 30;
    int distance = abs(caster->xPos - target->xPos) + abs(caster->yPos - target->yPos);
    // For example, power 15 against resistance 5, skill 10, base 30 and distance 3 give 50 + 10 +
    // 30 - 6 = 84. It reads the live units, not the battle copies, so no battle has to be set up
    // first.
    int accuracy = 5 * (GetUnitPower(caster) - GetUnitResistance(target)) + GetUnitSkill(caster) + base - 2 * distance;
    return accuracy < 0 ? 0 : accuracy > 100 ? 100 : accuracy;
}

void NullSomeStuff() {
    // A new action starts with no broken weapon and no effect target left from the last one.
    gBattleActor.weaponBroke = 0;
    gBattleTarget.weaponBroke = 0;
    gBattleActor.hasItemEffectTarget = 0;
}
