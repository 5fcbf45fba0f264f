// The battle hit list: the records a battle is unwound into and the iterator that writes them,
// the rounds of a fight and the roll of every strike.
#include "game/bmap/bmhit.h"
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_battle.h"
#include "port/ostravel/ostravel_items.h"
#include "port/ostravel/ostravel_skills.h"

// Classes and items the rounds single out (the data's own ids).
enum : int {
    kClassGreatShieldA = 0x0B,
    kClassGreatShieldB = 0x0C,
    kClassSureShotA = 0x1B,
    kClassSureShotB = 0x1C,
    kClassPierceA = 0x23,
    kClassPierceB = 0x24,       // also never a triangle-attack partner
    kClassSilencerProof = 0x4F, // in the two chapters below
    kClassSkillProof = 0x66,    // never silenced, poisoned or petrified
    kItemNoSureShotA = 53,
    kItemNoSureShotB = 54,
    kItemNoSureShotC = 55,
    kItemNoDamage = 181,
    kSilencerChapterA = 21,
    kSilencerChapterB = 34,
};
enum : int {
    kWeaponEffectPoison = 1,
    kWeaponEffectDrain = 2,
    kWeaponEffectHalveHp = 3,
    kWeaponEffectDevil = 4,
    kWeaponEffectPetrify = 5,
};
constexpr int kFollowUpSpeedGap = 4;
constexpr int kNoFollowUpSpeed = 250;
constexpr int kDamageMax = 127;

// The zeroing matters because later steps mostly OR their flags in; marks left from an earlier
// battle would stay set.
void ClearBattleHits() {
    memset(gBattleHitArrayPc, 0, sizeof(BattleHit) * kBattleHitMax);
    gBattleHitIterator = gBattleHitArrayPc;
}

void BattleHitAdvance() { gBattleHitIterator++; }

// Call this with the iterator on the last written hit. It steps to the next record and marks that
// one as the end, so a list needs one record more than it has hits.
void BattleHitTerminate() {
    gBattleHitIterator++;
    gBattleHitIterator->info |= BATTLE_HIT_INFO_END;
}

// Only the pointer is stored, so the list must stay alive until BattleUnwindScripted copies it.
void SetScriptedBattle(const BattleHit* hits) { gActionData.scriptedBattleHits = hits; }

// ---- Rolls ----

int BattleRoll1RN(int threshold, int fixed) {
    // A simulated battle draws no random number and takes the fixed result. The hit roll passes 1
    // and the skill and critical rolls pass 0, so a simulated strike lands as a plain hit.
    if (gBattleStats.config & BATTLE_CONFIG_SIMULATE) return fixed;
    // The threshold is cast to unsigned, so a negative one turns into a large one: -1 becomes
    // 65535.
    return Roll1RN((u16)threshold);
}

int BattleRoll2RN(int threshold, int fixed) {
    if (gBattleStats.config & BATTLE_CONFIG_SIMULATE) return fixed;
    return Roll2RN((u16)threshold);
}

int BattleIsTriangleAttack() { return (gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_TATTACK) != 0; }

int GetBattleUnitHitCount(BattleUnit* bu) {
    if (!(bu->weaponAttributes & IA_BRAVE)) return 1;
    // This has a side effect on the current record, so the iterator must already stand on the
    // first hit of the round.
    gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_BRAVE;
    return 2;
}

// ---- Helpers ----

static u32 CopyAttributes(const BattleUnit* bu) {
    // The class and character bits are merged, and either pointer may be null; with both missing
    // the result is 0.
    u32 attributes = bu->unit.pClassData ? bu->unit.pClassData->attributes : 0;
    if (bu->unit.pCharacterData) attributes |= bu->unit.pCharacterData->attributes;
    return attributes;
}

static int CopyClassId(const BattleUnit* bu) { return bu->unit.pClassData ? bu->unit.pClassData->number : 0; }

static bool IsPetrifiedStatus(int status) { return status == UNIT_STATUS_PETRIFY || status == UNIT_STATUS_13; }

// ---- Rounds ----

int BattleGetFollowUpOrder(BattleUnit** out, BattleUnit** outFoe) {
    // Use the out pointers only when the result is 1. The last two tests can still refuse after
    // the pointers were set.
    if (Ostravel_SkillWary()) return 0;
    // A target speed above 250 rules out a follow-up for both sides, not just for the target.
    if (gBattleTarget.battleSpeed > kNoFollowUpSpeed) return 0;
    int gap = gBattleActor.battleSpeed - gBattleTarget.battleSpeed;
    if (gap < 0) gap = -gap;
    // Speeds of 14 and 11 differ by 3 and give no follow-up; 14 and 10 differ by 4, and the faster
    // side strikes again.
    if (gap < kFollowUpSpeedGap) return 0;
    if (gBattleActor.battleSpeed > gBattleTarget.battleSpeed) {
        *out = &gBattleActor;
        *outFoe = &gBattleTarget;
    } else {
        *out = &gBattleTarget;
        *outFoe = &gBattleActor;
    }
    // The weapon held before the fight is read here, because weapon may already be 0 once its last
    // use is spent.
    if (GetItemWeaponEffect((*out)->weaponBefore) == kWeaponEffectHalveHp) return 0;
    if (GetItemIndex((*out)->weapon) == kItemNoDamage) return 0;
    return 1;
}

void BattleUnwind() {
    ClearBattleHits();
    BattleUnit* first = &gBattleActor;
    BattleUnit* second = &gBattleTarget;
    // Takes the addresses of both pointers, so it can swap who opens the fight.
    Ostravel_SkillVantage(&first, &second);
    gBattleHitIterator->info |= BATTLE_HIT_INFO_BEGIN;

    bool ended = BattleGenerateRoundHits(first, second);
    if (!ended) {
        // After a round the iterator stands on the next blank record. The mark set here is picked
        // up by the round and put on each of its hits.
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_RETALIATE;
        ended = BattleGenerateRoundHits(second, first);
    }
    if (!ended) {
        BattleUnit* striker;
        BattleUnit* struck;
        if (BattleGetFollowUpOrder(&striker, &struck)) {
            // A plain assignment, not an OR. A side without a weapon does not advance the
            // iterator, so the retaliate mark may still be on this record and has to be wiped.
            gBattleHitIterator->attributes = BATTLE_HIT_ATTR_FOLLOWUP;
            BattleGenerateRoundHits(striker, struck);
        }
    }
    // BattleGenerateHit has already stepped past the last hit, so the end mark lands on a record
    // of its own.
    gBattleHitIterator->info |= BATTLE_HIT_INFO_END;
}

int BattleGenerateRoundHits(BattleUnit* striker, BattleUnit* struck) {
    if (!striker->weapon) return 0;
    // Read before GetBattleUnitHitCount adds its mark. The retaliate or follow-up mark therefore
    // reaches each hit of the round, while the brave mark stays on the first record.
    u32 attrs = gBattleHitIterator->attributes & 0xFFFF;
    int count = GetBattleUnitHitCount(striker);
    if (Ostravel_SkillAstra(striker)) {
        attrs |= BATTLE_HIT_ATTR_5;
        // Replaces the count of 1 or 2, so a brave weapon does not double the five strikes.
        count = 5;
    }
    for (int i = 0; i < count; i++) {
        gBattleHitIterator->attributes |= attrs;
        // A result of 1 means the fight is over, and the strikes left in the round are dropped.
        if (BattleGenerateHit(striker, struck)) return 1;
    }
    return 0;
}

int BattleGenerateHit(BattleUnit* striker, BattleUnit* struck) {
    // Tells which side strikes, not who came second: the target keeps this mark even when it opens
    // the fight.
    if (striker == &gBattleTarget) gBattleHitIterator->info |= BATTLE_HIT_INFO_RETALIATION;
    // The numbers are copied afresh for each strike, so the 100 percent rates of a triangle attack
    // do not carry over to the next one.
    gBattleStats.attack = striker->battleAttack;
    gBattleStats.defense = struck->battleDefense;
    gBattleStats.hitRate = striker->battleEffectiveHitRate;
    gBattleStats.critRate = striker->battleEffectiveCritRate;
    gBattleStats.silencerRate = striker->battleSilencerRate;

    // The order is fixed: the triangle attack may raise the rates, the attribute step rolls with
    // them and sets the damage, and the effect step takes that damage off the HP.
    BattleGenerateHitTriangleAttack(striker, struck);
    BattleGenerateHitAttributes(striker, struck);
    BattleGenerateHitEffects(striker, struck);
    Ostravel_PairGaugeFill(striker, struck);

    // Both sides are tested because a devil weapon can bring down its own user.
    if (striker->unit.curHP == 0 || struck->unit.curHP == 0) {
        // The effect step has already added one, so the strike that ends the fight counts twice.
        striker->wexpMultiplier++;
        gBattleHitIterator->info |= BATTLE_HIT_INFO_FINISHES;
        if (gBattleTarget.unit.curHP == 0) {
            gBattleHitIterator->info |= BATTLE_HIT_INFO_KILLS_TARGET;
            Ostravel_SkillLifetaker(striker, struck);
        }
        gBattleHitIterator++;
        return 1;
    }
    // A strike that petrifies ends the fight as well, though without the extra weapon experience
    // count.
    if (IsPetrifiedStatus(struck->statusOut)) {
        gBattleHitIterator->info |= BATTLE_HIT_INFO_FINISHES;
        gBattleHitIterator++;
        return 1;
    }
    gBattleHitIterator++;
    return 0;
}

// ---- Triangle attack ----

void BattleGenerateHitTriangleAttack(BattleUnit* striker, BattleUnit* struck) {
    if (!(CopyAttributes(striker) & (CA_TRIANGLEATTACK_A | CA_TRIANGLEATTACK_B))) return;
    if (gBattleStats.range != 1) return;
    int first = gBattleHitIterator->info & BATTLE_HIT_INFO_BEGIN;
    if (1 - first != Ostravel_SkillVantageTAFlip()) return;
    if (striker->unit.statusIndex == UNIT_STATUS_BERSERK) return;
    if (gBattleStats.config & BATTLE_CONFIG_ARENA) return;
    if (BattleCheckTriangleAttack(striker, struck)) {
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_TATTACK;
        gBattleStats.hitRate = 100;
        gBattleStats.critRate = 100;
    }
}

int BattleCheckTriangleAttack(BattleUnit* striker, BattleUnit* struck) {
    static const s8 kAround[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    // Partners must share one of the striker's own bits, so a group marked A does not mix with one
    // marked B.
    const u32 bits = CopyAttributes(striker) & (CA_TRIANGLEATTACK_A | CA_TRIANGLEATTACK_B);
    const int faction = UNIT_FACTION(&striker->unit);
    int count = 0;
    // Cleared first so that no partners stay over from an earlier strike. A single match still
    // fills taUnitA although the result is 0, so read the two only after a 1.
    gBattleStats.taUnitA = nullptr;
    gBattleStats.taUnitB = nullptr;
    if (!gBmMapUnit) return 0;
    for (const auto& d : kAround) {
        int x = struck->unit.xPos + d[0];
        int y = struck->unit.yPos + d[1];
        // Squares beyond the map edge are dropped before the unit map is indexed.
        if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) continue;
        int index = gBmMapUnit[y][x];
        if (!index) continue;
        Unit* unit = GetUnit(index);
        if (!UNIT_IS_VALID(unit) || UNIT_FACTION(unit) != faction) continue;
        int status = unit->statusIndex;
        if (status == UNIT_STATUS_SLEEP || IsPetrifiedStatus(status)) continue;
        if (UNIT_CLASS_ID(unit) == kClassPierceB) continue;
        if (!(UNIT_ATTRIBUTES(unit) & bits)) continue;
        if (count == 0) gBattleStats.taUnitA = unit;
        else if (count == 1) gBattleStats.taUnitB = unit;
        count++;
    }
    // Two matches are enough; a third or fourth raises the count but is not stored.
    return count > 1;
}

// ---- Hit, shield, pierce, crit ----

static constexpr u32 kSkillAttrs =
    BATTLE_HIT_ATTR_SURESHOT | BATTLE_HIT_ATTR_GREATSHIELD | BATTLE_HIT_ATTR_PIERCE;

static bool SureShot(BattleUnit* striker) {
    if (Ostravel_SkillNegated(striker)) return false;
    // Sure shot, great shield and pierce exclude one another: once a hit has one of these marks,
    // the other checks fail.
    if (gBattleHitIterator->attributes & kSkillAttrs) return false;
    int cls = CopyClassId(striker);
    if (cls != kClassSureShotA && cls != kClassSureShotB) return false;
    int id = GetItemIndex(striker->weapon);
    if (id == kItemNoSureShotA || id == kItemNoSureShotB || id == kItemNoSureShotC) return false;
    return BattleRoll1RN(striker->unit.level, 0);
}

int BattleCheckGreatShield(BattleUnit* striker, BattleUnit* struck) {
    if (Ostravel_SkillNegated(struck)) return 0;
    if (gBattleHitIterator->attributes & (BATTLE_HIT_ATTR_MISS | kSkillAttrs)) return 0;
    // A weapon with the poison effect cannot be blocked by the shield.
    if (GetItemWeaponEffect(striker->weapon) == kWeaponEffectPoison) return 0;
    int cls = CopyClassId(struck);
    if (cls != kClassGreatShieldA && cls != kClassGreatShieldB) return 0;
    // The shield is rolled on the striker's level, not on the holder's.
    return BattleRoll1RN(striker->unit.level, 0);
}

int BattleCheckPierce(BattleUnit* striker, BattleUnit*) {
    if (Ostravel_SkillNegated(striker)) return 0;
    if (gBattleHitIterator->attributes & kSkillAttrs) return 0;
    int cls = CopyClassId(striker);
    if (cls != kClassPierceA && cls != kClassPierceB) return 0;
    return BattleRoll1RN(striker->unit.level, 0);
}

int BattleCheckSilencer(BattleUnit*, BattleUnit* struck) {
    int cls = CopyClassId(struck);
    if (cls == kClassSkillProof) return 0;
    // This class is protected only in the two chapters named here and can be silenced elsewhere.
    if (cls == kClassSilencerProof &&
        (gPlaySt.chapterIndex == kSilencerChapterA || gPlaySt.chapterIndex == kSilencerChapterB))
        return 0;
    // Reached only after the critical roll has succeeded, so a silencing strike has to pass both
    // rolls.
    return BattleRoll1RN(gBattleStats.silencerRate, 0);
}

void BattleGenerateHitAttributes(BattleUnit* striker, BattleUnit* struck) {
    // Set before the early returns, so that a missed or guarded strike does not keep the damage of
    // the one before.
    gBattleStats.damage = 0;
    // A sure shot skips the hit roll altogether and so cannot miss.
    if (SureShot(striker)) {
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_SURESHOT;
    } else if (!BattleRoll2RN(gBattleStats.hitRate, 1)) {
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_MISS;
        return;
    }
    if (Ostravel_PairDualGuard(striker, struck)) return;

    int defense = gBattleStats.defense;
    bool shield = BattleCheckGreatShield(striker, struck);
    if (shield) {
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_GREATSHIELD;
    } else if (BattleCheckPierce(striker, struck)) {
        gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_PIERCE;
        defense = 0;
    }

    // Attack 20 against defense 14 gives 6, and 18 on a critical. With a pierce the defense is 0,
    // which gives 20, or 60 on a critical. A negative result is kept until the limits below.
    int damage = gBattleStats.attack - defense;
    damage += Ostravel_SkillLuna(striker, defense);
    // Comes after the Luna bonus, so the shield cancels that as well. A critical then triples 0.
    if (shield) damage = 0;

    if (BattleRoll1RN(gBattleStats.critRate, 0)) {
        if (BattleCheckSilencer(striker, struck)) {
            gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_SILENCER;
            // The silencing blow goes through the shield, so the shield mark has to go or the
            // record would show a block along with 127 damage.
            gBattleHitIterator->attributes &= ~BATTLE_HIT_ATTR_GREATSHIELD;
            damage = kDamageMax;
        } else {
            gBattleHitIterator->attributes |= BATTLE_HIT_ATTR_CRIT;
            damage *= 3;
        }
    }

    damage = Ostravel_SkillPavise(striker, struck, damage);
    if (gBattleHitIterator->attributes & BATTLE_HIT_ATTR_5) damage = Ostravel_SkillAstraHalf(damage);

    // Limits are applied after the tripling and the skills: 50 tripled is 150 and becomes 127, and
    // -4 tripled is -12 and becomes 0.
    if (damage > kDamageMax) damage = kDamageMax;
    if (damage < 0) damage = 0;
    if (GetItemIndex(striker->weapon) == kItemNoDamage) damage = 0;
    gBattleStats.damage = damage;
    if (damage > 0) striker->nonZeroDamage = 1;
}

// ---- Effects ----

void BattleGenerateHitEffects(BattleUnit* striker, BattleUnit* struck) {
    // Counted before the miss test, so a strike that misses counts too.
    striker->wexpMultiplier++;
    BattleHit* hit = gBattleHitIterator;
    const int effect = GetItemWeaponEffect(striker->weapon);
    const bool skillProof = CopyClassId(struck) == kClassSkillProof;
    if (!(hit->attributes & (BATTLE_HIT_ATTR_MISS | BATTLE_HIT_ATTR_PAIRBLOCK))) {
        if (!skillProof && effect == kWeaponEffectPoison) {
            struck->statusOut = UNIT_STATUS_POISON;
            hit->attributes |= BATTLE_HIT_ATTR_POISON;
            // Poison is about to replace the petrified status, so the flag that came with that
            // status is lifted as well.
            if (IsPetrifiedStatus(struck->unit.statusIndex)) struck->unit.state &= ~US_UNSELECTABLE;
        }
        if (effect == kWeaponEffectHalveHp) hit->attributes |= BATTLE_HIT_ATTR_HPHALVE;

        int damage = gBattleStats.damage;
        // The threshold is taken as unsigned: a luck above 31 makes the weapon backfire always.
        if (effect == kWeaponEffectDevil &&
            BattleRoll1RN(Ostravel_FixDevilChance(31 - striker->unit.lck), 0)) {
            hit->attributes |= BATTLE_HIT_ATTR_DEVIL;
            // The blow lands on the striker and the target loses nothing. The damage is not cut to
            // the striker's HP: with 10 HP and 14 damage the HP ends at 0 but hpChange still says
            // 14.
            int hp = striker->unit.curHP - damage;
            striker->unit.curHP = hp < 0 ? 0 : hp;
        } else {
            damage = Ostravel_SkillMiracle(struck, damage);
            // For the target the damage is cut to what it has left, so 14 damage on 10 HP counts
            // as 10.
            if (damage > struck->unit.curHP) damage = struck->unit.curHP;
            struck->unit.curHP -= damage;
        }
        gBattleStats.damage = damage;

        if (effect == kWeaponEffectDrain) {
            // The drain uses the cut damage: a striker at 20 of 30 HP that deals 14 to a foe with
            // 6 HP left rises to 26.
            int hp = striker->unit.curHP + damage;
            striker->unit.curHP = hp > striker->unit.maxHP ? striker->unit.maxHP : hp;
            hit->attributes |= BATTLE_HIT_ATTR_HPSTEAL;
        }
        Ostravel_SkillSol(striker);

        if (!skillProof && effect == kWeaponEffectPetrify) {
            hit->attributes |= BATTLE_HIT_ATTR_PETRIFY;
            // The status depends on whose phase it is: a unit of the faction now moving gets
            // UNIT_STATUS_13, any other gets UNIT_STATUS_PETRIFY.
            struck->statusOut =
                UNIT_FACTION(&struck->unit) == gPlaySt.faction ? UNIT_STATUS_13 : UNIT_STATUS_PETRIFY;
        }
    }
    // For a miss the attribute step left the damage at 0, so the record shows no change.
    hit->hpChange = gBattleStats.damage;

    // A miss costs a use only of magic and of weapons that cannot be countered.
    if ((hit->attributes & BATTLE_HIT_ATTR_MISS) && !(striker->weaponAttributes & (IA_MAGIC | IA_UNCOUNTERABLE)))
        return;
    int old = striker->weapon;
    int item = Ostravel_ItemAfterUse(old, &striker->unit);
    item = Ostravel_SkillArmsthrift(striker, item);
    striker->weapon = item;
    // The weapon is now 0, so BattleGenerateRoundHits refuses a later round for this side.
    if (!item) striker->weaponBroke = 1;
}

// ---- Scripted battles ----

void BattleGenerateHitScriptedDamage(BattleUnit* striker) {
    BattleHit* hit = gBattleHitIterator;
    gBattleStats.damage = 0;
    if (hit->attributes & BATTLE_HIT_ATTR_MISS) return;
    int byte = hit->hpChange;
    int damage;
    // A byte other than 0 is the final amount, and a critical mark does not triple it. A byte of 0
    // asks for the damage to be worked out: attack 18 against defense 10 with the critical mark
    // gives 24.
    if (byte != 0) {
        // A negative byte deals nothing.
        damage = byte < 0 ? 0 : byte;
    } else {
        damage = gBattleStats.attack - gBattleStats.defense;
        if (hit->attributes & BATTLE_HIT_ATTR_CRIT) damage *= 3;
        if (damage < 0) damage = 0;
        if (damage > kDamageMax) damage = kDamageMax;
    }
    gBattleStats.damage = damage;
    if (damage > 0) striker->nonZeroDamage = 1;
}

void BattleUnwindScripted() {
    ClearBattleHits();
    const BattleHit* script = gActionData.scriptedBattleHits;
    // Cleared as soon as it is read, so one script serves one battle.
    gActionData.scriptedBattleHits = nullptr;
    // The list is copied up to its end record but never past the ten records, and it always
    // ends: an event list has room for seven and a list may lack the end flag.
    int n = 0;
    if (script) {
        while (n < kBattleHitMax) {
            gBattleHitArrayPc[n] = script[n];
            // The end record is copied before the loop stops, so its flag arrives in the battle
            // list.
            if (script[n].info & BATTLE_HIT_INFO_END) break;
            n++;
        }
    }
    if (!script) {
        // Without a script the first record becomes the end, and the loop below makes no strike.
        gBattleHitArrayPc[0].info |= BATTLE_HIT_INFO_END;
    } else if (n >= kBattleHitMax) {
        PORT_LOG_LIMITED(1, "[battle] scripted hit list without an end record; cut at %d\n", kBattleHitMax - 1);
        n = kBattleHitMax - 1;
        // With ten records the forced end falls on index 9, so at most the nine records before it
        // are fought.
        gBattleHitArrayPc[n].info |= BATTLE_HIT_INFO_END;
    }

    while (!(gBattleHitIterator->info & BATTLE_HIT_INFO_END)) {
        BattleUnit* striker;
        BattleUnit* struck;
        // The script decides who strikes through this flag; speeds and follow-up rules play no
        // part.
        if (gBattleHitIterator->info & BATTLE_HIT_INFO_RETALIATION) {
            striker = &gBattleTarget;
            struck = &gBattleActor;
        } else {
            striker = &gBattleActor;
            struck = &gBattleTarget;
        }
        gBattleStats.attack = striker->battleAttack;
        gBattleStats.defense = struck->battleDefense;
        gBattleStats.hitRate = striker->battleEffectiveHitRate;
        gBattleStats.critRate = striker->battleEffectiveCritRate;
        gBattleStats.silencerRate = striker->battleSilencerRate;
        BattleGenerateHitScriptedDamage(striker);
        BattleGenerateHitEffects(striker, struck);

        // The fight goes on only while both sides stand and the struck one is not petrified,
        // whether it came in that way or became so by this strike.
        if (striker->unit.curHP && struck->unit.curHP && !IsPetrifiedStatus(struck->unit.statusIndex) &&
            !IsPetrifiedStatus(struck->statusOut)) {
            gBattleHitIterator++;
            continue;
        }
        striker->wexpMultiplier++;
        gBattleHitIterator->info |= BATTLE_HIT_INFO_FINISHES;
        if (gBattleTarget.unit.curHP == 0) gBattleHitIterator->info |= BATTLE_HIT_INFO_KILLS_TARGET;
        // The iterator stays inside the list: the last record is the forced end record.
        if (gBattleHitIterator + 1 < gBattleHitArrayPc + kBattleHitMax) gBattleHitIterator++;
        // Cuts the script short: the strikes left after the deciding one are not fought.
        gBattleHitIterator->info |= BATTLE_HIT_INFO_END;
        break;
    }
}
