// Performing actions: attacks with their write-back, drops and deaths, steals, rescues and
// drops, dances, supports and the plain actions, from the action record.
#include "game/bmap/action.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/bmap/arena.h"
#include "game/bmap/convoy.h"
#include "game/bmap/support.h"
#include "game/engine/proc_script.h"
#include "game/save/pidstats.h"
#include "tests/game/bmap/combat_fixture.h"

namespace combattest {
namespace {

// The caller of ApplyUnitAction: it waits for what the action starts, then ends.
const ProcCmd kActionCaller[] = {PROC_YIELD, PROC_END};

// Common base of the action tests. A test builds its units, Apply puts the request into the global
// gActionData and runs it, and the checks then read the unit records and the global battle state
// (gBattleActor, gBattleTarget, gBattleHitArrayPc). These globals outlive a single Apply, so
// whatever a test wants from one action has to be read or copied before the next.
class ActionTest : public CombatTest {
protected:
    // A unit whose strikes always hit and never crit against the others made here: skill 35
    // and luck 30 on every side (brave swords included), no lethality.
    Unit* Fighter(int index, int charId, int weapon, int x, int y, int pow, int def, int spd, int hp) {
        Unit* unit = PutUnit(index, charId, kSwordfighter, {weapon}, x, y, 5);
        unit->pow = (s8)pow;
        unit->def = (s8)def;
        unit->spd = (s8)spd;
        unit->skl = 35;
        unit->lck = 30;
        unit->maxHP = unit->curHP = (s8)hp;
        return unit;
    }

    // Fills the record and applies it under a caller task; runs the tasks to their end.
    int Apply(Unit* subject, int type, Unit* target = nullptr, int slot = 0, int x = 0, int y = 0) {
        gActionData.subjectIndex = subject->index;
        // Index 0 stands for no target, so actions such as wait or drop pass nullptr here.
        gActionData.targetIndex = target ? target->index : 0;
        gActionData.unitActionType = (u8)type;
        // The record holds the slot in a byte; 255 is the largest value that arrives unchanged,
        // which is why the tests of bad slots end with it.
        gActionData.itemSlotIndex = (u8)slot;
        gActionData.xOther = (u8)x;
        gActionData.yOther = (u8)y;
        // The caller has to exist before the action is applied, since it is handed over as the
        // task that waits for whatever the action starts.
        Proc* caller = Proc_Start(kActionCaller, PROC_TREE(3));
        int result = ApplyUnitAction(caller);
        // The return value is taken before the tasks run, but the tests look at the units
        // afterwards. Deaths, item gains and the write-back to the records may happen in those
        // tasks, so a check placed between the two calls could see a half-finished action.
        RunTasks();
        return result;
    }

    // Who struck on each record until the end: 'a' actor, 't' target.
    static std::string Strikers() {
        // One letter per strike, in the order of the list: actor, target, then the actor's
        // follow-up gives "ata". The scan stops at the entry with the end mark, which adds no
        // letter, and the bound keeps it inside the array if no entry carries that mark.
        std::string out;
        for (int i = 0; i < kBattleHitMax && !(gBattleHitArrayPc[i].info & BATTLE_HIT_INFO_END); i++)
            out += (gBattleHitArrayPc[i].info & BATTLE_HIT_INFO_RETALIATION) ? 't' : 'a';
        return out;
    }
};

// One fight per row. The expected strikers also give the weapon uses spent, because every 'a'
// costs the actor one use.
struct AttackCase {
    const char* name;
    int actorWeapon, actorPow, actorSpd, targetWeapon, targetPow, targetSpd, targetHpBefore;
    std::string strikers;
    // targetHp is not compared when targetRemoved is set, as the record has been freed by then.
    int actorHp, targetHp;   // after
    int actorExp;
    // Added to the sword rank the case starts from. The surviving fights gain 1 per strike of the
    // actor (1, 2 and 4), while the kill gains 2 for its single strike.
    int actorSwordGain;
    bool targetRemoved;
};

// Damage is power plus might less defence: the iron sword's 5 gives 5 + 5 - 3 = 7 to the target
// and 5 + 5 - 5 = 5 to the actor. A lead of 4 in speed brings the follow-up, so 10 against 7 has
// none and 11 against 7 has one. With brave swords 17 and 13 drop to 11 and 7, still 4 apart; four
// blows of 7 take 60 to 32, and two of 5 take 30 to 20.
TEST_F(ActionTest, AttackOutcomes) {
    // Actor: defence 5, HP 30. Target: defence 3; both level 5 swordfighters. Iron swords weigh 5,
    // brave swords 12 (6 over the constitution of 6).
    const AttackCase cases[] = {
        {"speeds 10 and 7: one round each", kIronSword, 5, 10, kIronSword, 5, 7, 30, "at", 25, 23, 10, 1, false},
        {"speeds 11 and 7: the actor's follow-up", kIronSword, 5, 11, kIronSword, 5, 7, 30, "ata", 25, 16, 10, 2,
         false},
        {"brave on both sides with a follow-up: six strikes", kBraveSword, 1, 17, kBraveSword, 1, 13, 60, "aattaa",
         20, 32, 10, 4, false},
        // The kill of an equal foe in mode 1: 10 by the round and 15 - 15 / 2 + 20 for the kill.
        {"a round-1 kill ends the list", kIronSword, 5, 11, kIronSword, 5, 7, 7, "a", 30, 0, 10 + 28, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Units, unit grid and random numbers all start afresh, so no row depends on the one
        // before it and rows can be added or moved freely.
        InitUnits();
        BmMapFill(gBmMapUnit, 0);
        InitRN(0x1234);
        Unit* actor = Fighter(1, kLord, c.actorWeapon, 4, 5, c.actorPow, 5, c.actorSpd, 30);
        Unit* target = Fighter(0x81, kSoldier, c.targetWeapon, 5, 5, c.targetPow, 3, c.targetSpd, c.targetHpBefore);
        // Brave swords need rank B.
        const int rank = c.actorWeapon == kBraveSword ? 121 : 1;
        // Both sides get the same rank, otherwise the target could not strike back with its brave
        // sword and the third row would lose its two 't' strikes.
        actor->ranks[ITYPE_SWORD] = (u8)rank;
        target->ranks[ITYPE_SWORD] = (u8)rank;
        // A fight returns 0, as a staff does, whereas a plain wait returns 1.
        EXPECT_EQ(Apply(actor, UNIT_ACTION_COMBAT, target), 0);
        EXPECT_EQ(Strikers(), c.strikers);
        EXPECT_EQ(actor->curHP, c.actorHp);
        EXPECT_EQ(actor->ranks[ITYPE_SWORD], rank + c.actorSwordGain);
        // A freed record has no character, and that is what marks the removal; its other fields
        // say nothing about the fight any more.
        if (c.targetRemoved) {
            EXPECT_EQ(target->pCharacterData, nullptr) << "a red unit's record is freed";
        } else {
            EXPECT_EQ(target->curHP, c.targetHp);
        }
        EXPECT_EQ(actor->exp, c.actorExp);
        // The retaliating strikes are left out of the count, since they wear the target's weapon.
        // The kill row spends one use and the brave row four.
        EXPECT_EQ(GetItemUses(actor->items[0]), GetItemMaxUses(actor->items[0]) - (int)std::count(c.strikers.begin(), c.strikers.end(), 'a'));
    }
}

// The drop bit concerns the last item held, here the vulnerary behind the sword. The actor holds
// just its sword, so the gained item is expected in slot 1.
TEST_F(ActionTest, KillWithADropGivesTheLastItemToABlueSurvivor) {
    Unit* actor = Fighter(1, kLord, kIronSword, 4, 5, 5, 5, 11, 30);
    // 7 HP is exactly one blow of the actor (5 + 5 - 3), so the target falls before it can answer.
    Unit* target = Fighter(0x81, kSoldier, kIronSword, 5, 5, 5, 3, 7, 7);
    target->items[1] = (u16)MakeNewItem(kVulnerary);
    target->state |= US_DROP_ITEM;
    Apply(actor, UNIT_ACTION_COMBAT, target);
    EXPECT_EQ(target->pCharacterData, nullptr);
    EXPECT_EQ(GetItemIndex(actor->items[1]), kVulnerary);
}

// After a scene that killed, the dead target's standing figure leaves the frame's sprites as
// its fading figure starts; the survivor's still stands.
TEST_F(ActionTest, DeadTargetsStandingFigureLeavesTheMapAsItsFadeStarts) {
    Unit* actor = Fighter(1, kLord, kIronSword, 4, 5, 5, 5, 11, 30);
    Unit* target = Fighter(0x81, kSoldier, kIronSword, 5, 5, 5, 3, 7, 7);
    RefreshUnitSprites();
    // With the camera at the origin a figure's screen x is its column times 16, which the expected
    // lists below rely on.
    gBmSt.cameraX = gBmSt.cameraY = 0;
    // The x of every standing figure put this frame.
    auto standingXs = [] {
        InitOam(0);
        // InitOam resets the write position, so the start is read after it and before the figures
        // are put. What lies between this pointer and the later position is this frame's output.
        u16* first = static_cast<u16*>(gOamHiPutIt);
        PutUnitSpritesOam();
        std::vector<int> xs;
        // Each sprite entry takes four halfwords, and the low 9 bits of the second are its x. The
        // list is sorted below so that the drawing order does not matter.
        for (u16* o = first; o < static_cast<u16*>(gOamHiPutIt); o += 4) xs.push_back(o[1] & 0x1FF);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    // Proves that both figures are drawn before the fight; without it the later list of one could
    // pass for the wrong reason.
    ASSERT_EQ(standingXs(), (std::vector<int>{4 * 16, 5 * 16}));
    // The fight is generated directly and the death step called by hand, without ApplyUnitAction,
    // so the test can look at the moment the fade starts.
    BattleGenerateReal(actor, target);
    ASSERT_EQ(gBattleTarget.unit.curHP, 0) << "the fight kills the soldier";
    Proc* proc = Proc_Start(kActionCaller, PROC_TREE(3));
    // RunTasks is deliberately absent after this call: the checks need the fading figure while it
    // is still on the map, and running the tasks to their end would finish it.
    BATTLE_PostCombatDeathFades(proc);
    EXPECT_TRUE(target->state & US_HIDDEN);
    EXPECT_EQ(standingXs(), (std::vector<int>{4 * 16})) << "only the lord stands; the soldier is its fade alone";
    EXPECT_NE(GetUnitMu(target), nullptr) << "the fading figure runs";
}

// The reverse of the drop to a blue unit: the same 7 HP, the same vulnerary and the same drop bit,
// but the killer is red and its slot 1 stays empty. It also shows the other way a death is
// recorded, as a blue unit keeps its record and gets US_DEAD.
TEST_F(ActionTest, NoDropToARedSurvivor) {
    Unit* actor = Fighter(0x81, kSoldier, kIronSword, 4, 5, 5, 5, 11, 30);
    Unit* target = Fighter(1, kLord, kIronSword, 5, 5, 5, 3, 7, 7);
    target->items[1] = (u16)MakeNewItem(kVulnerary);
    target->state |= US_DROP_ITEM;
    Apply(actor, UNIT_ACTION_COMBAT, target);
    EXPECT_TRUE(target->state & US_DEAD) << "a blue unit stays in its record, dead";
    EXPECT_EQ(actor->items[1], 0);
}

TEST_F(ActionTest, CarriersDeathDropsItsUnitFirstAndTheSquaresTrapFires) {
    Unit* actor = Fighter(1, kLord, kIronSword, 4, 5, 5, 5, 11, 30);
    Unit* carrier = Fighter(0x81, kSoldier, kIronSword, 5, 5, 5, 3, 7, 7);
    Unit* carried = Fighter(0x82, kSoldier, kIronSword, 5, 5, 1, 1, 1, 20);
    // Carrier and carried were both made on (5, 5), the carried one last, so the grid square is
    // set to name the carrier again before the rescue.
    gBmMapUnit[5][5] = carrier->index;
    UnitRescue(carrier, carried);
    // The trap lies under the carrier, where the carried unit is expected to be put down when the
    // carrier dies.
    AddTrap8(5, 5);
    Apply(actor, UNIT_ACTION_COMBAT, carrier);
    EXPECT_EQ(carrier->pCharacterData, nullptr);
    // ASSERT and not EXPECT, because the lines below read the state and position of a record that
    // must still be in use.
    ASSERT_NE(carried->pCharacterData, nullptr);
    EXPECT_FALSE(carried->state & (US_RESCUED | US_HIDDEN));
    EXPECT_EQ(carried->xPos, 5);
    EXPECT_EQ(carried->yPos, 5);
    // The carried unit began with 20 HP, so 20 - 10 leaves 10. A drop that skipped the trap would
    // leave 20.
    EXPECT_EQ(carried->curHP, 10) << "the floor trap of the drop square dealt its 10";
}

TEST_F(ActionTest, DeathWithoutAKillerRecordsNone) {
    Unit* dead = Fighter(1, kAda, kIronSword, 4, 5, 5, 5, 11, 0);
    PidStats* stats = GetPidStats(kAda);
    ASSERT_NE(stats, nullptr);
    // All bits are set first, so the 0 and the 2 expected below can only come from the call;
    // fields left untouched would read as all ones.
    std::memset(stats, 0xFF, sizeof(*stats));
    KillUnitOnCombatDeath(dead, nullptr);
    EXPECT_EQ(PidStatsGetField(stats, 110, 8), 0u);
    EXPECT_EQ(PidStatsGetField(stats, 72, 4), 2u);
    EXPECT_TRUE(dead->state & US_DEAD);
}

// ---- Steal ----

TEST_F(ActionTest, Steal) {
    // The stolen item sits in slot 1 behind a sword. thiefGets is 0 when nothing enters the
    // thief's inventory, which works because GetItemIndex of an empty slot is 0. dropBitAfter is
    // false in every row: the first two never set the bit, the third expects it cleared.
    struct Case {
        const char* name;
        int item;
        bool dropsLast;
        int goldGain;
        int thiefGets;
        bool dropBitAfter;
    };
    const Case cases[] = {
        {"gold 157 becomes party gold", kGold, false, 3000, 0, false},
        {"an item goes to the thief", kVulnerary, false, 0, kVulnerary, false},
        {"stealing the dropped last item clears the drop", kVulnerary, true, 0, kVulnerary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitUnits();
        SetPartyGoldAmount(100);
        Unit* thief = PutUnit(1, kPick, kThief, {kIronSword}, 4, 5);
        Unit* target = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword, c.item}, 5, 5);
        // The bit marks the last item for dropping. Once that item is stolen the sword becomes the
        // last one, and a bit left standing would make the target drop the sword instead.
        if (c.dropsLast) target->state |= US_DROP_ITEM;
        Apply(thief, UNIT_ACTION_STEAL, target, 1);
        EXPECT_EQ(GetPartyGoldAmount(), 100 + c.goldGain);
        EXPECT_EQ(GetItemIndex(thief->items[1]), c.thiefGets);
        // The emptied slot reads 0 and the sword stays in slot 0, so the theft removes exactly the
        // chosen item.
        EXPECT_EQ(target->items[1], 0);
        EXPECT_EQ(GetItemIndex(target->items[0]), kIronSword);
        EXPECT_EQ((target->state & US_DROP_ITEM) != 0, c.dropBitAfter);
        EXPECT_EQ(gBattleActor.expGain, 10) << "misc-action experience on the thief's copy";
        EXPECT_EQ(thief->exp, 10) << "and in the thief's own record";
        // A steal leaves a one-entry battle list: entry 0 is the action and entry 1 carries the
        // end mark. Code that walks the list, as Strikers does, relies on that mark.
        EXPECT_TRUE(gBattleHitArrayPc[1].info & BATTLE_HIT_INFO_END);
    }
}

// The stored gold grows by the cost, also in the chapter whose gold on hand reads 0.
TEST_F(ActionTest, StolenGoldAddsToTheStoredGoldInEveryChapter) {
    for (int chapter : {2, 5}) {
        SCOPED_TRACE(chapter);
        InitUnits();
        gPlaySt.chapterIndex = (u8)chapter;
        // The field is written and read directly, without SetPartyGoldAmount and
        // GetPartyGoldAmount, since the amount on hand can read 0 although the stored gold is
        // there.
        gPlaySt.partyGold = 100;
        Unit* thief = PutUnit(1, kPick, kThief, {kIronSword}, 4, 5);
        Unit* target = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword, kGold}, 5, 5);
        Apply(thief, UNIT_ACTION_STEAL, target, 1);
        EXPECT_EQ(gPlaySt.partyGold, 100 + 3000);
    }
}

// A slot index past the five inventory slots (from a damaged record) steals nothing and
// writes nothing past the inventory.
TEST_F(ActionTest, StealFromASlotPastTheInventoryIsRefused) {
    // 5 is the first slot past the inventory, the next ones reach further into the record, and 255
    // is the largest a byte can hold.
    for (int slot : {5, 6, 7, 8, 255}) {
        SCOPED_TRACE(slot);
        InitUnits();
        gPlaySt.partyGold = 100;
        Unit* thief = PutUnit(1, kPick, kThief, {kIronSword}, 4, 5);
        Unit* target = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword, kVulnerary}, 5, 5);
        // Eight different values from 10 to 17, so that an overwritten or shifted rank shows in
        // the byte comparison below, which zeros might hide.
        for (int i = 0; i < 8; i++) target->ranks[i] = (u8)(10 + i);
        // Full copies of both records. The comparison covers experience too, so a refused steal
        // must not pay the thief its usual 10.
        const Unit thiefBefore = *thief, targetBefore = *target;
        Apply(thief, UNIT_ACTION_STEAL, target, slot);
        EXPECT_EQ(std::memcmp(target, &targetBefore, sizeof(Unit)), 0);
        EXPECT_EQ(std::memcmp(thief, &thiefBefore, sizeof(Unit)), 0);
        EXPECT_EQ(gPlaySt.partyGold, 100);
    }
}

// An item used from a slot past the inventory is refused: nothing is spent or changed.
TEST_F(ActionTest, ItemUseFromASlotPastTheInventoryIsRefused) {
    for (int slot : {5, 7, 255}) {
        SCOPED_TRACE(slot);
        InitUnits();
        Unit* user = PutUnit(1, kLord, kSwordfighter, {kVulnerary, kIronSword}, 4, 5);
        // Wounded on purpose: if the vulnerary in slot 0 were used in place of the bad slot, the
        // healing would change the record.
        user->curHP = 3;
        for (int i = 0; i < 8; i++) user->ranks[i] = (u8)(10 + i);
        const Unit before = *user;
        // The refusal still returns 0, unlike an action whose subject has no record, which returns
        // 1. The return value therefore does not tell whether an item was used.
        EXPECT_EQ(Apply(user, UNIT_ACTION_USE_ITEM, nullptr, slot), 0);
        EXPECT_EQ(std::memcmp(user, &before, sizeof(Unit)), 0);
    }
}

// A subject index without a unit record (a damaged record, an empty slot) does nothing.
TEST_F(ActionTest, ActionOfASubjectWithoutARecordIsRefused) {
    for (int type : {UNIT_ACTION_WAIT, UNIT_ACTION_COMBAT, UNIT_ACTION_STAFF, UNIT_ACTION_STEAL}) {
        SCOPED_TRACE(type);
        InitUnits();
        // InitUnits has just cleared the units and none is made, so this index has nobody behind
        // it. The record is filled by hand because Apply needs a Unit to take the index from.
        gActionData.subjectIndex = 0x3F;
        gActionData.targetIndex = 0;
        gActionData.unitActionType = (u8)type;
        Proc* caller = Proc_Start(kActionCaller, PROC_TREE(3));
        // 1 for all four types, including combat and staff, which return 0 with a valid subject.
        EXPECT_EQ(ApplyUnitAction(caller), 1);
        RunTasks();
    }
}

// The combat form of item 166 puts to sleep the foes within three squares that have no
// status, not every foe in the item's reach.
TEST_F(ActionTest, SleepItemCombatListsFoesWithinThreeSquaresWithoutAStatus) {
    constexpr int kSleepAll = 0xA6;  // reach 1-5
    Unit* user = PutUnit(1, kLord, kSwordfighter, {kSleepAll}, 4, 5);
    user->ranks[ITYPE_STAFF] = 251;
    Unit* near = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
    // Column 8 against 4 is four squares: inside the item's reach of 5 but outside the limit of
    // three. This unit tells the two rules apart.
    Unit* far = PutUnit(0x82, kSoldier, kSwordfighter, {kIronSword}, 8, 5);
    // Two squares away, so distance does not exclude it; the poison does, and must not be replaced
    // by sleep.
    Unit* poisoned = PutUnit(0x83, kSoldier, kSwordfighter, {kIronSword}, 4, 7);
    SetUnitStatus(poisoned, UNIT_STATUS_POISON);
    Unit* ally = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 3, 5);
    // ActionCombat is called directly here, so the test sets the active unit that ApplyUnitAction
    // would otherwise set from the subject index.
    gActiveUnit = user;
    gActionData.subjectIndex = user->index;
    gActionData.targetIndex = near->index;
    gActionData.itemSlotIndex = 0;
    Proc* caller = Proc_Start(kActionCaller, PROC_TREE(3));
    ActionCombat(caller);
    RunTasks();
    EXPECT_EQ(far->statusIndex, UNIT_STATUS_NONE) << "four squares away";
    EXPECT_EQ(poisoned->statusIndex, UNIT_STATUS_POISON);
    EXPECT_EQ(ally->statusIndex, UNIT_STATUS_NONE);
    EXPECT_EQ(near->statusIndex, UNIT_STATUS_SLEEP);
}

// ---- Rescue and drop ----

TEST_F(ActionTest, RescueThenDropOntoATrap) {
    Unit* carrier = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* friendUnit = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    Apply(carrier, UNIT_ACTION_RESCUE, friendUnit);
    EXPECT_TRUE(carrier->state & US_RESCUING);
    EXPECT_TRUE(friendUnit->state & (US_RESCUED | US_HIDDEN));
    // The carrier keeps the index of the carried unit, which is how the later drop knows whom to
    // put down although its record names no target.
    EXPECT_EQ(carrier->rescue, friendUnit->index);

    // Laid after the rescue and with the HP read just before the drop, so the loss of 10 can come
    // from nothing but the drop onto this square.
    AddTrap8(4, 6);
    int hp = friendUnit->curHP;
    Apply(carrier, UNIT_ACTION_DROP, nullptr, 0, 4, 6);
    EXPECT_FALSE(carrier->state & US_RESCUING);
    EXPECT_FALSE(friendUnit->state & (US_RESCUED | US_HIDDEN));
    EXPECT_EQ(friendUnit->xPos, 4);
    EXPECT_EQ(friendUnit->yPos, 6);
    EXPECT_EQ(friendUnit->curHP, hp - 10);
}

TEST_F(ActionTest, DropOntoAHiddenUnitIsRefused) {
    Unit* carrier = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* friendUnit = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    UnitRescue(carrier, friendUnit);
    // Rows come first, so this is square (4, 6), the one the previous test drops onto with
    // success. The hidden map alone makes the difference.
    gBmMapHidden[6][4] = 1;
    Apply(carrier, UNIT_ACTION_DROP, nullptr, 0, 4, 6);
    // A refused drop has to leave both sides of the pair intact; clearing one bit without the
    // other would strand the carried unit.
    EXPECT_TRUE(carrier->state & US_RESCUING);
    EXPECT_TRUE(friendUnit->state & US_RESCUED);
}

// ---- Dance, wait and the rest ----

TEST_F(ActionTest, DanceLetsTheTargetActAgain) {
    Unit* dancer = PutUnit(1, kLord, kSwordfighter, {}, 4, 5);
    Unit* target = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    // The drop bit has nothing to do with acting again. It is set to show that the dance clears
    // its three bits and leaves the rest of the state alone.
    target->state |= US_UNSELECTABLE | US_HAS_MOVED | US_BIT10 | US_DROP_ITEM;
    Apply(dancer, UNIT_ACTION_DANCE, target);
    EXPECT_EQ(target->state & (US_UNSELECTABLE | US_HAS_MOVED | US_BIT10), 0u);
    EXPECT_TRUE(target->state & US_DROP_ITEM);
    EXPECT_EQ(gBattleActor.expGain, 10) << "misc-action experience on the dancer's copy";
    EXPECT_EQ(dancer->exp, 10) << "and in the dancer's own record";
    EXPECT_EQ(gBattleStats.config, BATTLE_CONFIG_REFRESH | BATTLE_CONFIG_MAPANIMS) << "shown on the map";
}

TEST_F(ActionTest, PlainActionsStartNothing) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    struct Case {
        int type;
        bool moved;
    };
    // The two known types mark the unit as moved. 0, 5 and 99 do not, yet they return 1 as well
    // and raise no error.
    for (const Case& c : {Case{UNIT_ACTION_WAIT, true}, Case{UNIT_ACTION_TRAPPED, true}, Case{0, false},
                          Case{5, false}, Case{99, false}}) {
        SCOPED_TRACE(c.type);
        // Cleared per case, or the moved bit from the two waiting actions would still be set when
        // the later types expect it absent.
        unit->state = 0;
        EXPECT_EQ(Apply(unit, c.type), 1);
        EXPECT_EQ((unit->state & US_HAS_MOVED) != 0, c.moved);
        EXPECT_EQ(gActiveUnit, unit);
    }
}

TEST_F(ActionTest, SupportRaisesBothAndEvensTheirExp) {
    Unit* ada = PutUnit(1, kAda, 0, {}, 4, 5);
    Unit* bren = PutUnit(2, kBren, 0, {}, 5, 5);
    // Uneven on purpose. One gain each would make 81 and 79; the smaller is then lifted to the
    // larger, so both end at 81, which the checks below read as level 1.
    ada->supports[0] = 80;
    bren->supports[0] = 78;
    Apply(ada, UNIT_ACTION_SUPPORT, bren);
    EXPECT_EQ(ada->supports[0], 81);
    EXPECT_EQ(bren->supports[0], 81) << "evened to the larger";
    EXPECT_EQ(GetUnitSupportLevel(ada, 0), 1);
    EXPECT_TRUE(HasUnitGainedSupportLevel(ada, 0));
    EXPECT_TRUE(HasUnitGainedSupportLevel(bren, 0));
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

// ---- Staves through the action ----

TEST_F(ActionTest, HealAndSleepStaves) {
    // hpAfter of -1 means that the expected HP is worked out from the staff's heal amount, while
    // other values are compared as they stand.
    struct Case {
        const char* name;
        int staff;
        int casterPow, targetRes;
        int hpBefore, hpAfter;
        int status;
        bool miss;
        int casterExp, casterStaffRank;  // after: cost per use / 20 + 10 (1 on a miss); 31 + the staff's
    };
    const Case cases[] = {
        {"heal", kHeal, 5, 0, 10, -1, UNIT_STATUS_NONE, false, 20 / 20 + 10, 31 + 2},
        {"sleep hits", 0x52, 20, 0, 30, 30, UNIT_STATUS_SLEEP, false, 200 / 20 + 10, 31 + 5},
        {"sleep misses", 0x52, 20, 60, 30, 30, UNIT_STATUS_NONE, true, 1, 31 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitUnits();
        BmMapFill(gBmMapUnit, 0);
        // The same seed for every row: the two sleep rows differ in the target's resistance alone,
        // 0 against 60, and that turns the hit into a miss.
        InitRN(11);
        Unit* caster = PutUnit(1, kLord, kSwordfighter, {c.staff}, 4, 5, 5);
        caster->ranks[ITYPE_STAFF] = 31;
        caster->pow = (s8)c.casterPow;
        // A heal is aimed at a blue unit and a sleep staff at a red one.
        Unit* target = c.staff == kHeal ? PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5)
                                        : PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 5, 5);
        target->maxHP = 30;
        target->curHP = (s8)c.hpBefore;
        target->res = (s8)c.targetRes;
        // Read before the action, while the caster and its staff are as they will be at the cast.
        int heal = GetUnitItemHealAmount(caster, caster->items[0]);
        EXPECT_EQ(Apply(caster, UNIT_ACTION_STAFF, target), 0);
        // Healing stops at the maximum of 30: from 10 HP, an amount of 15 gives 25 and one of 25
        // gives 30.
        EXPECT_EQ(target->curHP, c.hpAfter < 0 ? std::min(30, c.hpBefore + heal) : c.hpAfter);
        EXPECT_EQ(target->statusIndex, c.status);
        EXPECT_EQ((gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_MISS) != 0, c.miss);
        // The caster's own record, once the effect has been shown.
        EXPECT_EQ(GetItemIndex(caster->items[0]), c.staff);
        EXPECT_EQ(GetItemUses(caster->items[0]), GetItemMaxUses(caster->items[0]) - 1) << "a use spent, hit or miss";
        EXPECT_EQ(caster->exp, c.casterExp);
        EXPECT_EQ(caster->ranks[ITYPE_STAFF], c.casterStaffRank);
    }
}

// ---- A sequence of actions on the test chapter ----

TEST_F(ActionTest, TestChapterSequence) {
    const UnitDefinition* list = FindContentUnitList("TestChapter");
    ASSERT_NE(list, nullptr);
    LoadUnits(list);
    Unit* lord = GetUnitFromCharId(kLord);
    Unit* rider = GetUnitFromCharId(kRiderChar);
    Unit* pick = GetUnitFromCharId(kPick);
    Unit* soldier = GetUnitFromCharId(kSoldier);
    Unit* warden = GetUnitFromCharId(kWarden);
    ASSERT_TRUE(lord && rider && pick && soldier && warden);
    // Keeps position and unit grid in step: the old square is cleared before the new one is
    // written. Negative coordinates belong to a unit that stands nowhere on the map and must not
    // be used as grid indices.
    auto moveTo = [](Unit* u, int x, int y) {
        if (u->xPos >= 0 && u->yPos >= 0) gBmMapUnit[u->yPos][u->xPos] = 0;
        u->xPos = (s8)x;
        u->yPos = (s8)y;
        gBmMapUnit[y][x] = u->index;
    };
    // Moves every unit onto its own square, which enters the loaded units in the grid before the
    // first action looks at it.
    for (Unit* u : {lord, rider, pick, soldier, warden}) moveTo(u, u->xPos, u->yPos);
    InitRN(0x2468);

    // 1. The thief steals the warden's dropped vulnerary.
    ASSERT_TRUE(warden->state & US_DROP_ITEM);
    moveTo(pick, 14, 6);
    Apply(pick, UNIT_ACTION_STEAL, warden, 1);
    // 2. The lord attacks the soldier.
    moveTo(lord, 9, 3);
    Apply(lord, UNIT_ACTION_COMBAT, soldier);
    // Copied now, because the hit list is shared and the actions that follow may replace it.
    const std::string fight = Strikers();
    // 3. The rider takes the lord, 4. drops him one square down, 5. waits.
    moveTo(rider, 9, 4);
    Apply(rider, UNIT_ACTION_RESCUE, lord);
    Apply(rider, UNIT_ACTION_DROP, nullptr, 0, 9, 5);
    Apply(rider, UNIT_ACTION_WAIT);

    // Slot 2, so the thief already held two items when it stole.
    EXPECT_EQ(GetItemIndex(pick->items[2]), kVulnerary);
    EXPECT_EQ(warden->items[1], 0);
    EXPECT_FALSE(warden->state & US_DROP_ITEM);
    EXPECT_EQ(fight, "at");
    struct Row {
        Unit* unit;
        int hp, x, y;
        u32 state;
    };
    // The state column covers just the five bits of the mask below. The lord ends unselectable
    // because he was put down by the rider, the soldier has none of the bits, and the rider has
    // moved through its wait.
    const Row rows[] = {
        {lord, 12, 9, 5, US_UNSELECTABLE},
        {soldier, 12, 10, 3, 0},
        {rider, rider->maxHP, 9, 4, US_HAS_MOVED},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(UNIT_CHAR_ID(r.unit));
        EXPECT_EQ(r.unit->curHP, r.hp);
        EXPECT_EQ(r.unit->xPos, r.x);
        EXPECT_EQ(r.unit->yPos, r.y);
        EXPECT_EQ(r.unit->state & (US_UNSELECTABLE | US_HAS_MOVED | US_RESCUED | US_RESCUING | US_HIDDEN), r.state);
    }
    EXPECT_GT(lord->exp, 0);
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

TEST_F(ActionTest, CommandFlagsInPlace) {
    struct Case {
        const char* name;
        // Index 2 makes a blue neighbour and 0x81 a red one. The unit under test stands at (4, 5),
        // so x = 5 is next to it and x = 7 is three squares off, beyond its sword.
        int otherIndex, x, y;
        // Flags that must be present and flags that must be absent. Those in neither mask are not
        // checked, and a set of 0 asks for nothing.
        u32 set, clear;
    };
    const Case cases[] = {
        {"a foe next to the unit", 0x81, 5, 5, UNIT_USEBIT_ATTACK, UNIT_USEBIT_TRADE},
        {"a foe three squares away", 0x81, 7, 5, 0, UNIT_USEBIT_ATTACK},
        {"an ally with items next to it", 2, 5, 5, UNIT_USEBIT_TRADE, UNIT_USEBIT_ATTACK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitUnits();
        BmMapFill(gBmMapUnit, 0);
        // An acting unit is off the unit grid.
        Unit* unit = MakeUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
        PutUnit(c.otherIndex, c.otherIndex == 2 ? kRiderChar : kSoldier, kSwordfighter, {kIronSword}, c.x, c.y);
        u32 flags = GetUnitCommandUseFlagsInPlace(unit);
        EXPECT_EQ(flags & c.set, c.set);
        EXPECT_EQ(flags & c.clear, 0u);
    }
}

}  // namespace
}  // namespace combattest
