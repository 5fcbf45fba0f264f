// Experience, level-ups, weapon experience, the write-back of a fight into the units, and
// promotion.
#include "game/bmap/bmexp.h"
#include "game/bmap/battle.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_cheats.h"
#include "port/ostravel/ostravel_fixes.h"
#include "port/ostravel/ostravel_items.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ostravel/ostravel_skills.h"

// Classes the experience rules single out (the data's own ids).
enum : int {
    kClassEggA = 0x34,          // give nothing while alive and 50 when killed
    kClassEggB = 0x62,
    kClassNoKillExp = 0x66,     // a kill of it gives nothing
    kClassNoExp = 0x51,         // never gains battle experience
    kClassKillBonus = 0x53,     // +40 kill bonus
    kClassAnimaToPromote = 0x3E,  // promoting from it to kClassAnimaDropped clears the anima rank
    kClassAnimaDropped = 0x2D,
};
constexpr u8 kExpNone = 255;
constexpr u8 kPlayStExtraMap = 0x80;
constexpr int kRankExpOneS = 250;  // the most a second weapon type may reach

static bool IsExtraMap() { return gPlaySt.chapterStateBits & kPlayStExtraMap; }
static bool IsLinkArena() { return gBmSt.gameStateBits & kBmStLinkArena; }
static bool IsPromoted(const Unit* unit) { return UNIT_ATTRIBUTES(unit) & CA_PROMOTED; }

// Adds experience to a copy (the byte wraps as on the handheld) and checks for a level-up.
static void GiveBattleUnitExp(BattleUnit* bu, int exp) {
    bu->expGain = exp;
    bu->unit.exp += exp;
    CheckBattleUnitLevelUp(bu);
}

// ---- Who gains and how much ----

int CanBattleUnitGainLevels(BattleUnit* bu) {
    if (IsLinkArena()) return 1;
    if (bu->unit.exp == kExpNone) return 0;
    return UNIT_FACTION(&bu->unit) == FACTION_BLUE;
}

void BattleApplyExpGains() {
    if ((UNIT_FACTION(&gBattleActor.unit) == FACTION_BLUE && UNIT_FACTION(&gBattleTarget.unit) == FACTION_BLUE) ||
        IsExtraMap())
        return;
    gBattleActor.expGain = GetBattleUnitExpGain(&gBattleActor, &gBattleTarget);
    gBattleTarget.expGain = GetBattleUnitExpGain(&gBattleTarget, &gBattleActor);
    gBattleActor.unit.exp += gBattleActor.expGain;
    gBattleTarget.unit.exp += gBattleTarget.expGain;
    CheckBattleUnitLevelUp(&gBattleActor);
    CheckBattleUnitLevelUp(&gBattleTarget);
}

int GetBattleUnitExpGain(BattleUnit* bu, BattleUnit* foe) {
    if (!CanBattleUnitGainLevels(bu) || bu->unit.curHP == 0 || (UNIT_ATTRIBUTES(&foe->unit) & CA_NEGATE_LETHALITY))
        return 0;
    int exp;
    if (!bu->nonZeroDamage) {
        exp = 1;
    } else {
        exp = GetUnitRoundExp(bu, foe) + GetUnitKillExpBonus(bu, foe);
        if (exp > 100) exp = 100;
        if (exp <= 0) exp = 1;
        ModifyUnitSpecialExp(bu, foe, &exp);
    }
    return Ostravel_CheatBattleExp(exp);
}

int GetUnitExpLevel(Unit* unit) { return unit->level + (IsPromoted(unit) ? 20 : 0); }

int GetUnitRoundExp(BattleUnit* actor, BattleUnit* target) {
    int exp = GetUnitExpLevel(&target->unit) + 31 - GetUnitExpLevel(&actor->unit);
    if (exp < 0) exp = 0;
    int power = actor->unit.pClassData->classRelativePower;
    // A class without an experience power gains nothing by rounds (no division by zero).
    if (power == 0) {
        PORT_LOG_LIMITED(4, "[exp] class 0x%02X has experience power 0; no round experience\n",
                         actor->unit.pClassData->number);
        return 0;
    }
    return exp / power;
}

int GetUnitPowerLevel(BattleUnit* bu) {
    const ClassData* cls = bu->unit.pClassData;
    int power = bu->unit.level * cls->classRelativePower;
    if (IsPromoted(&bu->unit) && cls->promotion) {
        const ClassData* base = GetClassData(cls->promotion);
        if (base) power += 20 * base->classRelativePower;
    }
    return power;
}

int GetUnitClassKillExpBonus(BattleUnit* actor, BattleUnit* target) {
    u32 attributes = UNIT_ATTRIBUTES(&target->unit);
    int bonus = 0;
    if (attributes & CA_THIEF) bonus += 20;
    if (attributes & CA_BOSS) bonus += 40;
    if (UNIT_CLASS_ID(&target->unit) == kClassKillBonus) bonus += 40;
    return bonus;
}

int GetUnitExpMultiplier(BattleUnit* actor, BattleUnit* target) {
    if (!(UNIT_ATTRIBUTES(&actor->unit) & CA_LETHALITY)) return 1;
    for (int i = 0; i < kBattleHitMax; i++)
        if (gBattleHitArrayPc[i].attributes & BATTLE_HIT_ATTR_SILENCER) return 2;
    return 1;
}

int GetUnitKillExpBonus(BattleUnit* actor, BattleUnit* target) {
    if (target->unit.curHP != 0) return 0;
    int own = GetUnitPowerLevel(actor);
    int foe = GetUnitPowerLevel(target);
    int exp;
    if (IsLinkArena() || gPlaySt.route != 1)
        exp = foe - own + 20;
    else if (own < foe)
        exp = Ostravel_FixEarlyKillExp(foe - own, &actor->unit) + 20;
    else
        // Only the killer's own power is halved, so a foe just below the killer gives more
        // than one just above it (the option's fix smooths that, through the hook above).
        exp = foe - own / 2 + 20;
    exp = (exp + GetUnitClassKillExpBonus(actor, target)) * GetUnitExpMultiplier(actor, target);
    return exp < 0 ? 0 : exp;
}

void ModifyUnitSpecialExp(BattleUnit* actor, BattleUnit* target, int* exp) {
    int foeClass = UNIT_CLASS_ID(&target->unit);
    if (foeClass == kClassEggA || foeClass == kClassEggB)
        *exp = target->unit.curHP ? 0 : 50;
    else if (foeClass == kClassNoKillExp && target->unit.curHP == 0)
        *exp = 0;
    if (UNIT_CLASS_ID(&actor->unit) == kClassNoExp) *exp = 0;
}

// ---- Staves, rings and misc actions ----

int GetBattleUnitStaffExp(BattleUnit* bu) {
    if (!CanBattleUnitGainLevels(bu)) return 0;
    if (gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_MISS) return 1;
    int exp = GetItemCostPerUse(bu->weapon) / 20 + 10;
    if (IsPromoted(&bu->unit)) exp /= 2;
    return exp > 100 ? 100 : exp;
}

void BattleApplyItemExpGains() {
    if (IsExtraMap()) return;
    int exp;
    if (gBattleActor.weaponAttributes & IA_STAFF) {
        if (UNIT_FACTION(&gBattleActor.unit) == FACTION_BLUE) gBattleActor.wexpMultiplier++;
        exp = Ostravel_CheatStaffExp(GetBattleUnitStaffExp(&gBattleActor));
    } else {
        if (gBattleActor.weaponType != ITYPE_DANCE || gBattleActor.unit.exp == kExpNone) return;
        exp = Ostravel_CheatActionExp(20);
    }
    GiveBattleUnitExp(&gBattleActor, exp);
}

void BattleApplyMiscActionExpGains() {
    if (UNIT_FACTION(&gBattleActor.unit) != FACTION_BLUE || !CanBattleUnitGainLevels(&gBattleActor) || IsExtraMap())
        return;
    GiveBattleUnitExp(&gBattleActor, Ostravel_CheatActionExp(10));
}

// ---- Level-ups ----

int GetStatIncrease(int growth) {
    int gain = 0;
    while (growth > 100) {
        gain++;
        growth -= 100;
    }
    if (Roll1RN(growth)) gain++;
    return gain;
}

int GetAutoleveledStatIncrease(int growth, int levelCount) {
    int total = growth * levelCount;
    return GetStatIncrease(total + NextRN_N(total / 4) - total / 8);
}

// Rolls the seven gains in order with the character's growths plus a bonus; with
// stopAtFirst the rolls stop at the first gain above 0. Returns the sum of the gains.
static int RollLevelUpGains(BattleUnit* bu, int bonus, bool stopAtFirst) {
    const CharacterData* ch = bu->unit.pCharacterData;
    s8* gains[7] = {&bu->changeHP, &bu->changePow, &bu->changeSkl, &bu->changeSpd,
                    &bu->changeDef, &bu->changeRes, &bu->changeLck};
    const u8 growths[7] = {ch->growthHP, ch->growthPow, ch->growthSkl, ch->growthSpd,
                           ch->growthDef, ch->growthRes, ch->growthLck};
    int total = 0;
    for (int i = 0; i < 7; i++) {
        *gains[i] = GetStatIncrease(growths[i] + bonus);
        total += *gains[i];
        if (stopAtFirst && *gains[i]) break;
    }
    return total;
}

void CheckBattleUnitLevelUp(BattleUnit* bu) {
    if (Ostravel_CheatLevelUp(bu)) return;
    if (!CanBattleUnitGainLevels(bu) || bu->unit.exp < 100) return;

    int cap = (UNIT_ATTRIBUTES(&bu->unit) & CA_MAXLEVEL10) ? 10 : 20;
    bu->unit.exp -= 100;
    bu->unit.level++;
    if (bu->unit.level == cap) {
        bu->expGain -= bu->unit.exp;
        bu->unit.exp = kExpNone;
    }

    int bonus = (bu->unit.state & US_GROWTH_BOOST) ? 5 : 0;
    if (RollLevelUpGains(bu, bonus, false) == 0) {
        for (int pass = 0; pass < 2; pass++)
            if (RollLevelUpGains(bu, 0, true)) break;
    }
    Unit* unit = GetUnit(bu->unit.index);
    CheckBattleUnitStatCaps(unit ? unit : &bu->unit, bu);
}

// Cuts a gain so that stat + gain reaches the cap at most.
static void CapGain(s8* gain, int stat, int cap) {
    if (stat + *gain > cap) *gain = cap - stat;
}

void CheckBattleUnitStatCaps(Unit* unit, BattleUnit* bu) {
    const ClassData* cls = unit->pClassData;
    CapGain(&bu->changeHP, unit->maxHP, UNIT_FACTION(unit) == FACTION_RED ? 120 : 60);
    CapGain(&bu->changePow, unit->pow, cls->maxPow);
    CapGain(&bu->changeSkl, unit->skl, cls->maxSkl);
    CapGain(&bu->changeSpd, unit->spd, cls->maxSpd);
    CapGain(&bu->changeDef, unit->def, cls->maxDef);
    CapGain(&bu->changeRes, unit->res, cls->maxRes);
    CapGain(&bu->changeLck, unit->lck, 30);
}

// ---- Weapon experience ----

int GetBattleUnitUpdatedWeaponExp(BattleUnit* bu) {
    if (UNIT_FACTION(&bu->unit) != FACTION_BLUE || bu->unit.curHP == 0 || IsExtraMap() || IsLinkArena())
        return -1;
    if (!(gBattleStats.config & BATTLE_CONFIG_ARENA)) {
        if (!bu->canCounter) return -1;
        if (!(bu->weaponAttributes & (IA_WEAPON | IA_STAFF))) return -1;
        if (bu->weaponAttributes & (IA_MAGICDAMAGE | IA_LOCK_3)) return -1;
    }
    // Only the eight rank types have rank experience.
    int type = bu->weaponType;
    if (type >= 8) return -1;

    int exp = bu->unit.ranks[type] + GetItemAwardedExp(bu->weapon) * Ostravel_SkillWexpMul(bu) * bu->wexpMultiplier;
    // One S rank only: with an S in another type, this one stops just short of S.
    for (int i = 0; i < 8; i++) {
        if (i == type || bu->unit.pClassData->baseRanks[i] == kWeaponExpS) continue;
        if (bu->unit.ranks[i] > kRankExpOneS) {
            if (exp > kRankExpOneS) exp = kRankExpOneS;
            break;
        }
    }
    int cap = IsPromoted(&bu->unit) ? kWeaponExpS : (UNIT_ATTRIBUTES(&bu->unit) & CA_MAXLEVEL10) ? 71 : 181;
    return exp > cap ? cap : exp;
}

int HasBattleUnitGainedWeaponLevel(BattleUnit* bu) {
    int exp = GetBattleUnitUpdatedWeaponExp(bu);
    if (exp < 0) return 0;
    return GetWeaponLevelFromExp(bu->unit.ranks[bu->weaponType]) != GetWeaponLevelFromExp(exp);
}

// ---- Write-back ----

static void StoreBattleUnitWeapon(BattleUnit* bu) {
    if (bu->canCounter && bu->weaponSlotIndex < 5) bu->unit.items[bu->weaponSlotIndex] = bu->weapon;
}

void BattleApplyUnitUpdates() {
    Unit* actor = GetUnit(gBattleActor.unit.index);
    Unit* target = gBattleTarget.unit.index ? GetUnit(gBattleTarget.unit.index) : nullptr;
    StoreBattleUnitWeapon(&gBattleActor);
    StoreBattleUnitWeapon(&gBattleTarget);
    if (actor) UpdateUnitFromBattle(actor, &gBattleActor);
    Ostravel_SkillApply();
    if (target)
        UpdateUnitFromBattle(target, &gBattleTarget);
    else
        UpdateObstacleFromBattle(&gBattleTarget);
}

void BattleApplyGameStateUpdates() {
    BattleApplyUnitUpdates();
    BattleApplyBallistaUpdates();
}

static void WriteBackWeaponExp(Unit* unit, BattleUnit* bu) {
    int exp = GetBattleUnitUpdatedWeaponExp(bu);
    if (exp > 0) unit->ranks[bu->weaponType] = exp;
}

void UpdateUnitFromBattle(Unit* unit, BattleUnit* bu) {
    unit->level = bu->unit.level;
    unit->exp = bu->unit.exp;
    unit->curHP = bu->unit.curHP;
    unit->state = bu->unit.state;
    gUnitArenaLevel = (bu->unit.state >> 17) & 7;
    if (bu->statusOut >= 0) SetUnitStatus(unit, bu->statusOut);

    unit->maxHP += bu->changeHP;
    unit->pow += bu->changePow;
    unit->skl += bu->changeSkl;
    unit->spd += bu->changeSpd;
    unit->def += bu->changeDef;
    unit->res += bu->changeRes;
    unit->lck += bu->changeLck;
    UnitCheckStatCaps(unit);

    WriteBackWeaponExp(unit, bu);
    for (int i = 0; i < 5; i++) unit->items[i] = bu->unit.items[i];
    UnitRemoveInvalidItems(unit);
    if (bu->expGain) PidStatsAddExpGained(UNIT_CHAR_ID(unit), bu->expGain);
}

void UpdateUnitDuringBattle(Unit* unit, BattleUnit* bu) {
    unit->curHP = bu->unit.curHP;
    WriteBackWeaponExp(unit, bu);
}

void UpdateActorFromBattle() {
    Unit* actor = GetUnit(gBattleActor.unit.index);
    if (actor) UpdateUnitFromBattle(actor, &gBattleActor);
}

// Holds the caller while the effect is shown, then writes the actor's copy (experience, level,
// the item's spent use, weapon rank) back into its unit. The callers start the map animation
// just after this script; while it plays, the battle presentation holds the game lock and the
// map's tasks, this one with them, stand still, so the write-back follows its end.
static void BattleAnimSimpleLock_WriteBack(Proc*) { UpdateActorFromBattle(); }

const ProcCmd sProcScr_BattleAnimSimpleLock[] = {
    PROC_NAME("BattleAnimSimpleLock"),
    PROC_SLEEP(1),
    PROC_CALL(BattleAnimSimpleLock_WriteBack),
    PROC_END,
};

void BattleApplyItemEffect(Proc* proc) {
    BattleHitTerminate();
    BattleApplyItemExpGains();
    if (gBattleActor.canCounter) {
        if (GetItemAttributes(gBattleActor.weapon) & IA_STAFF) gBattleActor.weaponBroke = 1;
        int item = Ostravel_ItemAfterUse(gBattleActor.weapon, &gBattleActor.unit);
        gBattleActor.weapon = item;
        if (gBattleActor.weaponSlotIndex < 5) gBattleActor.unit.items[gBattleActor.weaponSlotIndex] = item;
        if (item) gBattleActor.weaponBroke = 0;
    }
    Proc_StartBlocking(sProcScr_BattleAnimSimpleLock, proc);
}

void BattleApplyMiscAction(Proc* proc) {
    BattleHitTerminate();
    BattleApplyMiscActionExpGains();
    Proc_StartBlocking(sProcScr_BattleAnimSimpleLock, proc);
}

// ---- Promotion ----

// Raises a stat by a bonus, at most to a cap.
static void RaiseStat(s8* stat, int bonus, int cap) {
    int value = *stat + bonus;
    *stat = value > cap ? cap : value;
}

void ApplyUnitPromotion(Unit* unit, int classId) {
    const ClassData* promoted = GetClassData(classId);
    // A class without a record (a promotion byte of 0) is no promotion: the unit stays as it is.
    if (!promoted) {
        PORT_LOG_LIMITED(8, "[exp] no class record 0x%02X to promote unit 0x%02X into; it keeps its class\n",
                         classId & 0xFF, unit->index);
        return;
    }
    Ostravel_RandoPromoting(unit);
    const ClassData* old = unit->pClassData;

    RaiseStat(&unit->maxHP, promoted->promotionHP, promoted->maxHP);
    RaiseStat(&unit->pow, promoted->promotionPow, promoted->maxPow);
    RaiseStat(&unit->skl, promoted->promotionSkl, promoted->maxSkl);
    RaiseStat(&unit->spd, promoted->promotionSpd, promoted->maxSpd);
    RaiseStat(&unit->def, promoted->promotionDef, promoted->maxDef);
    RaiseStat(&unit->res, promoted->promotionRes, promoted->maxRes);

    // Ranks move from the old class's base to the new one's; a rank never goes below none.
    for (int i = 0; i < 8; i++) {
        int rank = unit->ranks[i] - old->baseRanks[i] + promoted->baseRanks[i];
        unit->ranks[i] = rank < 0 ? 0 : rank > kWeaponExpS ? kWeaponExpS : rank;
    }
    if (old->number == kClassAnimaToPromote && classId == kClassAnimaDropped) unit->ranks[ITYPE_ANIMA] = 0;

    unit->pClassData = promoted;
    unit->level = 1;
    unit->exp = 0;
    int hp = unit->curHP + promoted->promotionHP;
    int maxHp = GetUnitMaxHp(unit);
    unit->curHP = hp > maxHp ? maxHp : hp;
    Ostravel_RandoPromoted(unit);
}

void ApplyUnitDefaultPromotion(Unit* unit) {
    ApplyUnitPromotion(unit, Ostravel_RandoPromoChoice(unit, unit->pClassData->promotion));
}

void GenerateBattleUnitStatGainsComparatively(BattleUnit* bu, Unit* unit) {
    bu->changeHP = bu->unit.maxHP - unit->maxHP;
    bu->changePow = bu->unit.pow - unit->pow;
    bu->changeSkl = bu->unit.skl - unit->skl;
    bu->changeSpd = bu->unit.spd - unit->spd;
    bu->changeDef = bu->unit.def - unit->def;
    bu->changeRes = bu->unit.res - unit->res;
    bu->changeLck = bu->unit.lck - unit->lck;
    if (bu->unit.conBonus != unit->conBonus) {
        bu->changeCon = bu->unit.conBonus - unit->conBonus;
    } else {
        bu->changeCon = 0;
        bu->unit.conBonus = unit->conBonus;
    }
}
