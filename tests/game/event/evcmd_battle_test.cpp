// Scripted battles: the hit list the slot queue gives (its bits, its early end, its room of
// nine hits and the end record), the outcome applied after the battle shown or at once when
// skipped, and malformed sub-codes.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/event/evbuild.h"
#include "game/event/evcmd_battle.h"
#include "game/event/event.h"
#include "game/event/evscr.h"
#include "port/hlv_globals.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tests/game/event/evcmd_fixture.h"
#include "tests/support/script_store.h"

using namespace bmmaptest;

namespace {

constexpr int kIronSword = 0x01;

void SetQueue(const std::vector<s32>& entries) {
    memset(gEventSlotQueue, 0, sizeof(gEventSlotQueue));
    for (size_t i = 0; i < entries.size(); i++) gEventSlotQueue[i] = entries[i];
    gEventSlots[EVSLOT_QUEUE_COUNT] = (s32)entries.size();
}

TEST(EvBattleHits, SlotQueueEntriesBecomeHitRecords) {
    SetQueue({EvHitEntry(false, 5, BATTLE_HIT_ATTR_CRIT), EvHitEntry(true, 3, 0), EvHitEntry(false, 0, BATTLE_HIT_ATTR_MISS)});
    BattleHit hits[kBattleHitMax];
    ASSERT_EQ(BuildEventBattleHits(hits, kBattleHitMax), 3);
    struct Expect {
        u32 attributes, info;
        int damage;
    };
    const Expect expect[] = {{BATTLE_HIT_ATTR_CRIT, BATTLE_HIT_INFO_BEGIN, 5},
                             {0, BATTLE_HIT_INFO_RETALIATION, 3},
                             {BATTLE_HIT_ATTR_MISS, 0, 0},
                             {0, BATTLE_HIT_INFO_END, 0}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].attributes, expect[i].attributes);
        EXPECT_EQ(hits[i].info, expect[i].info);
        EXPECT_EQ(hits[i].hpChange, expect[i].damage);
    }
}

TEST(EvBattleHits, ListEndsEarlyOrAtItsRoom) {
    struct Case {
        const char* what;
        std::vector<s32> queue;
        int hits;
    };
    std::vector<s32> many(30, EvHitEntry(false, 1, 0));
    const Case cases[] = {
        {"first entry ends it", {EvHitListEnd(), EvHitEntry(false, 5, 0)}, 0},
        {"an end after two", {EvHitEntry(false, 5, 0), EvHitEntry(true, 2, 0), EvHitListEnd(), EvHitEntry(false, 1, 0)}, 2},
        {"thirty hits", many, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetQueue(c.queue);
        BattleHit hits[kBattleHitMax + 1];
        hits[kBattleHitMax].info = 0x1F;   // a guard past the room
        EXPECT_EQ(BuildEventBattleHits(hits, kBattleHitMax), c.hits);
        EXPECT_EQ(hits[c.hits].info, BATTLE_HIT_INFO_END);
        EXPECT_EQ(hits[kBattleHitMax].info, 0x1Fu) << "written past the room";
    }
    gEventSlots[EVSLOT_QUEUE_COUNT] = 200;   // a count past the queue reads only the queue
    BattleHit hits[kBattleHitMax];
    EXPECT_EQ(BuildEventBattleHits(hits, kBattleHitMax), 9);
}

class EvScriptBattleTest : public evcmdtest::EvChapterTest {
protected:
    static Unit* Load(int charId, int allegiance, int x, int y) {
        UnitDefinition def{};
        def.charIndex = (u8)charId;
        def.allegiance = allegiance;
        def.level = 1;
        def.xPosition = x;
        def.yPosition = y;
        def.items[0] = kIronSword;
        Unit* unit = LoadUnit(&def);
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        return unit;
    }
    static int RunToEnd(int limit = 300) {
        int n = 0;
        while (EventEngineExists() && n < limit) Frame(), n++;
        return n;
    }
    const u16* Keep(const EvScript& s) {
        EXPECT_EQ(s.error, "");
        return scripts.emplace_back(s.words).data();
    }
    ScriptStore<u16> scripts;
};

// Two hits from the queue, the attacker's 5 and the defender's 3 back: the same HP whether
// the battle is shown or skipped; the scripted hits are forgotten afterwards.
TEST_F(EvScriptBattleTest, TwoHitBattleFromTheQueueLeavesTheScriptedHp) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "shown");
        SetUp();
        Unit* lord = Load(kLordChar, 0, 5, 9);
        Unit* soldier = Load(kSoldierChar, 2, 6, 9);
        RefreshEntityBmMaps();
        int lordHp = lord->curHP, soldierHp = soldier->curHP;
        ASSERT_GT(soldierHp, 5);
        ASSERT_GT(lordHp, 3);
        // A move position left from an earlier action: the attacker stays on its own square.
        gActionData.xMove = 1, gActionData.yMove = 1;
        EvScript s;
        EvPushHit(s, EvHitEntry(false, 5, 0));
        EvPushHit(s, EvHitEntry(true, 3, 0));
        EvEmit(s, 0x3F, 0, {kLordChar, kSoldierChar, 0});
        EvSetFlag(s, 5);
        EvEnd(s);
        EventEngineProc* engine = EventEngine_Create(Keep(s), EV_EXEC_PLAIN);
        if (skipped) engine->flags |= EV_FLAG_SKIPPING;
        RunToEnd();
        EXPECT_FALSE(EventEngineExists());
        EXPECT_EQ(lord->curHP, lordHp - 3);
        EXPECT_EQ(soldier->curHP, soldierHp - 5);
        EXPECT_EQ(lord->xPos, 5);
        EXPECT_EQ(lord->yPos, 9);
        EXPECT_EQ(gActionData.scriptedBattleHits, nullptr);
        EXPECT_EQ(gEventBattleScripted, 0);
        EXPECT_EQ(ItemBackupEvtBattle, -1);
    }
}

// A staff shown in a scripted battle is set up as an item use, whose hit list nothing else
// ends: without hits from the script it holds the use alone and ends after it; a staff the
// attacker holds first, shown without an item, takes the script's hits. (An unended list
// made the battle scene read ten empty hits and wait for ever.)
TEST_F(EvScriptBattleTest, StaffBattleHitListEndsWithOrWithoutScriptedHits) {
    constexpr int kHealStaff = 0x4B;
    struct Case {
        const char* what;
        int item;          // shown by the command
        bool staffFirst;   // the attacker holds the staff first
        std::vector<s32> queue;
        int end;           // the record with the end mark
        int firstChange;   // the first record's HP change
    };
    const Case cases[] = {
        {"the staff shown, no hits", kHealStaff, false, {}, 1, 0},
        {"the staff shown, a healing hit", kHealStaff, false, {EvHitEntry(false, -5, 0)}, 1, -5},
        {"the staff held, no item, no hits", 0, true, {}, 1, 0},
        {"the staff held, no item, two hits", 0, true, {EvHitEntry(false, -3, 0), EvHitEntry(false, -2, 0)}, 2, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Unit* lord = Load(kLordChar, 0, 5, 9);
        Load(kSoldierChar, 0, 6, 9);
        if (c.staffFirst) lord->items[0] = (u16)MakeNewItem(kHealStaff);
        RefreshEntityBmMaps();
        SetQueue({});   // the script pushes its own hits
        // A list left from an earlier battle: ten hits without an end.
        for (int i = 0; i < kBattleHitMax; i++) gBattleHitArrayPc[i] = BattleHit{0, 0, 3};
        EvScript s;
        for (s32 entry : c.queue) EvPushHit(s, entry);
        EvEmit(s, 0x3F, 0, {kLordChar, kSoldierChar, (u16)c.item});
        EvSetFlag(s, 5);
        EvEnd(s);
        EventEngine_Create(Keep(s), EV_EXEC_PLAIN);
        Frame();
        int end = 0;
        while (end < kBattleHitMax && !(gBattleHitArrayPc[end].info & BATTLE_HIT_INFO_END)) end++;
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(gBattleHitArrayPc[0].hpChange, c.firstChange);
        RunToEnd();
        EXPECT_FALSE(EventEngineExists()) << "the script waits after the battle";
        EXPECT_TRUE(CheckFlag(5));
    }
}

// After a finishing blow the soldier left at 0 HP is gone from the map (hidden and dead),
// whether the map animation or the battle scene showed the battle; the lord stays.
TEST_F(EvScriptBattleTest, AFinishingBlowLeavesTheDefeatedUnitGoneFromTheMap) {
    for (u16 config : {(u16)BATTLE_CONFIG_REAL, (u16)(BATTLE_CONFIG_REAL | BATTLE_CONFIG_MAPANIMS)}) {
        SCOPED_TRACE(config);
        SetUp();
        Unit* lord = Load(kLordChar, 0, 5, 9);
        Unit* soldier = Load(kSoldierChar, 2, 6, 9);
        RefreshEntityBmMaps();
        gBattleStats.config = config;
        gBattleActor.unit = *lord;
        gBattleTarget.unit = *soldier;
        gBattleTarget.unit.curHP = 0;
        EventBattleReloadBmStatus();
        EXPECT_EQ(soldier->curHP, 0);
        EXPECT_EQ(soldier->state & (US_HIDDEN | US_DEAD), (u32)(US_HIDDEN | US_DEAD));
        EXPECT_EQ(gBmMapUnit[9][6], 0) << "the soldier's square is free";
        EXPECT_EQ(lord->state & (US_HIDDEN | US_DEAD), 0u);
        EXPECT_EQ(gBmMapUnit[9][5], lord->index);
    }
}

// Sub-code 2 only registers the hits for the next real battle; sub-codes with other bits
// 1-3 fail, as does a battle naming a missing unit.
TEST_F(EvScriptBattleTest, SubCodesAndMissingUnits) {
    Load(kLordChar, 0, 5, 9);
    Load(kSoldierChar, 2, 6, 9);
    SetQueue({EvHitEntry(false, 4, 0)});
    struct Case {
        int sub, attacker;
        int result;
    };
    const Case cases[] = {{2, kLordChar, EVC_ADVANCE_CONTINUE}, {4, kLordChar, EVC_ERROR}, {8, kLordChar, EVC_ERROR},
                          {0, 0x7F, EVC_ERROR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        gActionData.scriptedBattleHits = nullptr;
        std::vector<u16> cmd = {EvCmdWord(0x3F, 4, c.sub), (u16)c.attacker, kSoldierChar, 0};
        EventEngineProc engine{};
        engine.pc = cmd.data();
        EXPECT_EQ(Event3F_ScriptBattle(&engine), c.result);
        if (c.sub == 2) {
            ASSERT_EQ(gActionData.scriptedBattleHits, gEventBattleHits);
            EXPECT_EQ(gEventBattleHits[0].hpChange, 4);
            EXPECT_EQ(gEventBattleHits[1].info, BATTLE_HIT_INFO_END);
        }
    }
}

// A promotion gives the unit its new class and waits for the presentation, then the script
// goes on; class 0 passes the command over.
TEST_F(EvScriptBattleTest, PromotionChangesTheClassAndTheScriptGoesOn) {
    constexpr int kSwordfighter = 0x01, kHero = 0x10;
    Unit* lord = Load(kLordChar, 0, 5, 9);
    lord->pClassData = GetClassData(kSwordfighter);
    SetUnitStatus(lord, 1);
    EvScript s;
    EvEmit(s, 0x40, 0, {kLordChar, kHero, 0});
    EvSetFlag(s, 5);
    EvEnd(s);
    EventEngine_Create(Keep(s), EV_EXEC_PLAIN);
    Frame();
    EXPECT_EQ(UNIT_CLASS_ID(lord), kHero);
    EXPECT_EQ(lord->statusIndex, 0);
    RunToEnd();
    EXPECT_FALSE(EventEngineExists()) << "the script did not go on after the promotion";
    EXPECT_TRUE(CheckFlag(5));

    std::vector<u16> cmd = {EvCmdWord(0x40, 4, 0), kLordChar, 0, 0};
    EventEngineProc plain{};
    plain.pc = cmd.data();
    EXPECT_EQ(Event40_PromoteUnit(&plain), EVC_ADVANCE_CONTINUE);
    EXPECT_EQ(UNIT_CLASS_ID(lord), kHero);
}

}  // namespace
