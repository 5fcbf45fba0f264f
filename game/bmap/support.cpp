// Supports: the support exp of character pairs, their levels from that exp, the gains at
// each turn change, the conversation check and the battle bonuses by affinity.
#include "game/bmap/support.h"
#include <cstdlib>
#include <cstring>
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/msg.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_battle.h"

// Works out how close two characters are and what it gives them in battle. Each unit stores its
// own exp byte per partner slot, and its level with that partner is derived from the byte on
// demand, so one pair has two separate records. Turn gains raise a byte up to a cap and stop
// there. CanUnitSupportNow then reports the pair as ready, and UnitGainSupportLevel steps the byte
// over the cap and marks both units. GetUnitSupportBonuses reads the levels from both sides and
// sums the affinity rows of both characters, found in this table up to its closing row with
// affinity 0.
const AffinityBonusRow gAffinityBonuses[] = {
    {1, 1, 0, 5, 5, 5, 0, 0}, {2, 0, 1, 0, 5, 5, 5, 0}, {3, 1, 0, 5, 0, 5, 5, 0},
    {4, 0, 1, 5, 5, 0, 5, 0}, {5, 0, 0, 5, 5, 5, 5, 0}, {6, 1, 1, 5, 0, 5, 0, 0},
    {7, 1, 1, 0, 5, 0, 5, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
};
// Highest exp that turn gains can reach at each level, indexed by level. The first three caps are
// the last values still inside their level (80 is level 0, 81 is level 1), so a cap can only be
// passed by UnitGainSupportLevel.
const u8 sSupportMaxExpLookup[4] = {80, 160, 240, kSupportExpMax};

constexpr u8 kChapterStateExtraMap = 0x80;
constexpr u8 kChapterStateNoSupport = 0x08;
constexpr u32 kStateAbsent = US_DEAD | US_NOT_DEPLOYED | US_BIT16;
// A rescued unit still counts as present for turn gains, but gives no bonuses unless it is the
// pair partner.
constexpr u32 kStateNoBonus = kStateAbsent | US_RESCUED;
constexpr int kMaxTotalLevel = 4;
constexpr int kBonusRange = 3;

// The running total of support exp gained (the play state's word at 0x16).
static void AddTotalSupportGain(int amount) { gPlaySt.unk16 = (u16)(gPlaySt.unk16 + amount); }

static const SupportData* UnitSupportData(Unit* unit) {
    if (!UNIT_IS_VALID(unit)) return nullptr;
    return unit->pCharacterData->supportData;
}

int GetUnitSupporterCount(Unit* unit) {
    const SupportData* data = UnitSupportData(unit);
    return data ? data->supportCount : 0;
}

int GetUnitSupporterCharacter(Unit* unit, int n) {
    const SupportData* data = UnitSupportData(unit);
    // The slot is checked against the 7 array entries, not against supportCount. 0 means no
    // partner.
    return data && n >= 0 && n < 7 ? data->characters[n] : 0;
}

Unit* GetUnitSupporterUnit(Unit* unit, int n) {
    int charId = GetUnitSupporterCharacter(unit, n);
    if (!charId) return nullptr;
    int faction = UNIT_FACTION(unit);
    // Searches the unit's own faction only, indices faction + 1 to faction + 0x3F, so a partner
    // who is on another side is not found.
    for (int i = faction + 1; i < faction + 0x40; i++) {
        Unit* other = GetUnit(i);
        if (UNIT_IS_VALID(other) && UNIT_CHAR_ID(other) == charId) return other;
    }
    return nullptr;
}

int GetUnitSupporterNum(Unit* unit, int charId) {
    int count = GetUnitSupporterCount(unit);
    for (int n = 0; n < count; n++)
        if (unit->pCharacterData->supportData->characters[n] == charId) return n;
    // GetUnitSupportLevel turns this -1 into level 0, so callers can chain the two without a
    // check.
    return -1;
}

int GetUnitSupporterInitialExp(Unit* unit, int n) {
    const SupportData* data = UnitSupportData(unit);
    return data && n >= 0 && n < 7 ? data->supportExpBase[n] : -1;
}

int GetSupportLevelFromExp(int exp) {
    // The comparisons are strict, so an exp equal to a cap still has the lower level: 160 gives 1
    // and 161 gives 2.
    if (exp > 240) return 3;
    if (exp > 160) return 2;
    if (exp > 80) return 1;
    return 0;
}

int GetUnitSupportLevel(Unit* unit, int n) {
    if (n < 0 || n >= GetUnitSupporterCount(unit)) return 0;
    return GetSupportLevelFromExp(unit->supports[n]);
}

int GetUnitTotalSupportLevel(Unit* unit) {
    int total = 0;
    int count = GetUnitSupporterCount(unit);
    for (int n = 0; n < count; n++) total += GetUnitSupportLevel(unit, n);
    return total;
}

int HaveCharactersMaxSupport(int charA, int charB) {
    Unit* a = GetUnitFromCharId(charA);
    if (!a) return 0;
    return GetUnitSupportLevel(a, GetUnitSupporterNum(a, charB)) == 3;
}

int HasUnitGainedSupportLevel(Unit* unit, int n) { return (unit->supportBits >> n) & 1; }

void UnitGainSupportExp(Unit* unit, int n) {
    const SupportData* data = UnitSupportData(unit);
    if (!data || n < 0 || n >= data->supportCount) return;
    int exp = unit->supports[n];
    int gain = data->supportExpGrowth[n];
    // The cap comes from the level before the gain, so a turn gain cannot raise the level. With
    // exp 78 and growth 5 the sum 83 passes 80, the gain is cut to 2 and the exp stops at 80.
    int cap = sSupportMaxExpLookup[GetSupportLevelFromExp(exp)];
    if (exp + gain > cap) gain = cap - exp;
    // An exp already above its cap would give a negative gain; it is left as it is instead of
    // being lowered.
    if (gain < 0) gain = 0;
    unit->supports[n] = (u8)(exp + gain);
    AddTotalSupportGain(gain);
}

void UnitGainSupportLevel(Unit* unit, int n) {
    // One point is what separates a cap from the next level, for example 80 to 81. Nothing is
    // checked here: n must be a valid slot, and the exp should stand at its cap, as
    // CanUnitSupportNow tests.
    unit->supports[n]++;
    AddTotalSupportGain(1);
    SetSupportLevelGained(UNIT_CHAR_ID(unit), GetUnitSupporterCharacter(unit, n));
}

void SetSupportLevelGained(int charA, int charB) {
    Unit* a = GetUnitFromCharId(charA);
    Unit* b = GetUnitFromCharId(charB);
    if (!a || !b) return;
    int na = GetUnitSupporterNum(a, charB);
    int nb = GetUnitSupporterNum(b, charA);
    // Each unit lists the other in a slot of its own, so the bit number can differ between the
    // two. A side that does not list the other is left alone.
    if (na >= 0) a->supportBits |= 1 << na;
    if (nb >= 0) b->supportBits |= 1 << nb;
}

int CanUnitSupportNow(Unit* unit, int n) {
    if (gPlaySt.chapterStateBits & (kChapterStateExtraMap | kChapterStateNoSupport)) return 0;
    if (n < 0 || n >= GetUnitSupporterCount(unit)) return 0;
    // A pair whose bit is set in supportBits cannot advance again while the bit stays set.
    if (HasUnitGainedSupportLevel(unit, n)) return 0;
    Unit* other = GetUnitSupporterUnit(unit, n);
    if (!other) return 0;
    // Both units need a total of at most 4 before the step, so the step itself can bring a total
    // to 5. A unit with levels 3 and 1 may still gain one; with 3 and 2 it may not.
    if (GetUnitTotalSupportLevel(unit) > kMaxTotalLevel || GetUnitTotalSupportLevel(other) > kMaxTotalLevel)
        return 0;
    int exp = unit->supports[n];
    // The top exp equals its own cap, so without this test the last line would report a finished
    // pair as ready.
    if (exp == kSupportExpMax) return 0;
    return exp == sSupportMaxExpLookup[GetSupportLevelFromExp(exp)];
}

void InitUnitsupports(Unit* unit) {
    int count = GetUnitSupporterCount(unit);
    for (int n = 0; n < count; n++) {
        Unit* other = GetUnitSupporterUnit(unit, n);
        // A partner who is not found keeps the slot as it was; only pairs with both units present
        // are cleared.
        if (!other) continue;
        unit->supports[n] = 0;
        int m = GetUnitSupporterNum(other, UNIT_CHAR_ID(unit));
        if (m >= 0) other->supports[m] = 0;
    }
}

void ProcessTurnSupportExp() {
    if (gPlaySt.chapterTurnNumber == 1) return;
    if (gPlaySt.chapterStateBits & kChapterStateExtraMap) return;
    for (int i = FACTION_BLUE + 1; i < FACTION_BLUE + 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & kStateAbsent)) continue;
        if (GetUnitTotalSupportLevel(unit) > kMaxTotalLevel) continue;
        int count = GetUnitSupporterCount(unit);
        for (int n = 0; n < count; n++) {
            Unit* partner = GetUnitSupporterUnit(unit, n);
            // Only the unit's own slot is raised in this pass. The partner's slot is raised when
            // the outer loop reaches the partner.
            if (!partner || (partner->state & kStateAbsent) || UNIT_FACTION(partner) != FACTION_BLUE) continue;
            int distance = abs(unit->xPos - partner->xPos) + abs(unit->yPos - partner->yPos);
            bool near;
            // Two units share a square when one carries the other. The test passes only when the
            // unit of the outer loop is the carrier.
            if (distance == 0)
                near = (unit->state & US_RESCUING) && unit->rescue == partner->index;
            else if (distance == 1)
                near = !((unit->state | partner->state) & US_RESCUED);
            else
                near = Ostravel_SupportNear(unit, partner) != 0;
            if (!near) continue;
            // The partner's total level limits the normal gain only; the two calls after it run
            // for every near pair.
            if (GetUnitTotalSupportLevel(partner) <= kMaxTotalLevel) UnitGainSupportExp(unit, n);
            Ostravel_PairSupportExtra(unit, n, partner);
            Ostravel_SupportExtra(unit, n, partner);
        }
    }
}

static const AffinityBonusRow* AffinityRow(int affinity) {
    for (const AffinityBonusRow* row = gAffinityBonuses; row->affinity; row++)
        if (row->affinity == affinity) return row;
    return nullptr;
}

static void AddAffinityBonuses(SupportBonuses* out, int affinity, int level) {
    const AffinityBonusRow* row = AffinityRow(affinity);
    if (!row || !level) return;
    out->attack += row->attack * level;
    out->defense += row->defense * level;
    out->hit += row->hit * level;
    out->avoid += row->avoid * level;
    out->crit += row->crit * level;
    out->dodge += row->dodge * level;
}

int GetUnitSupportBonuses(Unit* unit, SupportBonuses* bonuses) {
    bonuses->attack = bonuses->defense = bonuses->hit = 0;
    bonuses->avoid = bonuses->crit = bonuses->dodge = 0;
    int result = 0;
    int count = GetUnitSupporterCount(unit);
    for (int n = 0; n < count; n++) {
        Unit* partner = GetUnitSupporterUnit(unit, n);
        if (!partner) continue;
        bool pairPartner = Ostravel_PairPartnerOf(unit, partner) != 0;
        // In the link arena the distance is not checked, but the state test below still applies.
        if (!(gBmSt.gameStateBits & kBmStLinkArena)) {
            int distance = abs(unit->xPos - partner->xPos) + abs(unit->yPos - partner->yPos);
            if (distance > kBonusRange && !pairPartner) continue;
        }
        if ((partner->state & kStateNoBonus) && !pairPartner) continue;
        // The two levels come from each unit's own exp and may differ. Either one adds its share,
        // but the mask bit needs both to be above 0.
        int partnerLevel = GetUnitSupportLevel(partner, GetUnitSupporterNum(partner, UNIT_CHAR_ID(unit)));
        int ownLevel = GetUnitSupportLevel(unit, n);
        AddAffinityBonuses(bonuses, partner->pCharacterData->affinity, partnerLevel);
        AddAffinityBonuses(bonuses, unit->pCharacterData->affinity, ownLevel);
        if (partnerLevel && ownLevel) result |= 1 << n;
    }
    // The sums hold both characters' shares, so they are halved at the end, rounding down.
    // Affinities 1 and 3 at level 2 on both sides give attack 2 + 2 = 4, halved to 2, and avoid 10
    // + 0, halved to 5. Seven partners at level 3 reach at most 210, which fits the byte.
    bonuses->attack = (u8)(bonuses->attack >> 1);
    bonuses->defense = (u8)(bonuses->defense >> 1);
    bonuses->hit = (u8)(bonuses->hit >> 1);
    bonuses->avoid = (u8)(bonuses->avoid >> 1);
    bonuses->crit = (u8)(bonuses->crit >> 1);
    bonuses->dodge = (u8)(bonuses->dodge >> 1);
    return result;
}

// Exchanges only the fields listed here; position, state and support exp stay with their units.
void SwapUnitStats(Unit* a, Unit* b) {
    auto swap = [](auto& x, auto& y) {
        auto t = x;
        x = y;
        y = t;
    };
    swap(a->level, b->level);
    swap(a->exp, b->exp);
    swap(a->maxHP, b->maxHP);
    swap(a->curHP, b->curHP);
    swap(a->pow, b->pow);
    swap(a->skl, b->skl);
    swap(a->spd, b->spd);
    swap(a->def, b->def);
    swap(a->res, b->res);
    swap(a->lck, b->lck);
    swap(a->conBonus, b->conBonus);
    swap(a->movBonus, b->movBonus);
    for (int i = 0; i < 5; i++) swap(a->items[i], b->items[i]);
}

const char* GetAffinityName(int affinity) {
    static const u16 kNames[8] = {1332, 1296, 1297, 1298, 1299, 1292, 1291, 1290};
    return GetStringFromIndex(affinity >= 0 && affinity < 8 ? kNames[affinity] : kNames[0]);
}

int GetCharacterAffinityIcon(int charId) {
    const CharacterData* character = GetCharacterData(charId);
    // -1 tells the caller there is no icon, as affinity 0 means none. Affinity 1 gives 122.
    if (!character || !character->affinity) return -1;
    return character->affinity + 121;
}

int GetUnitAffinityIcon(Unit* unit) {
    if (!UNIT_IS_VALID(unit) || !unit->pCharacterData->affinity) return -1;
    return unit->pCharacterData->affinity + 121;
}

int GetSupportLevelUiChar(int level) {
    static const u8 kGlyphs[4] = {0x14, 0x1B, 0x1A, 0x19};
    return level >= 0 && level < 4 ? kGlyphs[level] : kGlyphs[0];
}
