// Supports: exp caps and levels, the turn gains, the conversation check and the bonuses.
#include "game/bmap/support.h"

#include <cstring>

#include "tests/game/bmap/combat_fixture.h"

namespace combattest {
namespace {

// Places three blue units on fixed squares: Ada at (4, 5), Bren beside her at (5, 5) and Cass at
// (9, 9), far from both. The distances matter, since turn gains and bonuses depend on them, so a
// test that needs Cass nearby moves her first.
class SupportTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ada_ = PutUnit(1, kAda, 0, {}, 4, 5);
        bren_ = PutUnit(2, kBren, 0, {}, 5, 5);
        cass_ = PutUnit(3, kCass, 0, {}, 9, 9);
        // Loads each slot with its initial exp. Later expectations build on these values: 78
        // between Ada and Bren, 0 in the pairs with Cass.
        for (Unit* u : {ada_, bren_, cass_})
            for (int n = 0; n < GetUnitSupporterCount(u); n++) u->supports[n] = (u8)GetUnitSupporterInitialExp(u, n);
    }
    // The running sum of exp really added, so a gain cut off by a cap counts only for the part
    // that fit.
    static int TotalGain() { return gPlaySt.unk16; }
    Unit* ada_;
    Unit* bren_;
    Unit* cass_;
};

TEST_F(SupportTest, RecordLookups) {
    EXPECT_EQ(GetUnitSupporterCount(ada_), 2);
    EXPECT_EQ(GetUnitSupporterUnit(ada_, 1), cass_);
    EXPECT_EQ(GetUnitSupporterNum(bren_, kCass), 1);
    EXPECT_EQ(GetUnitSupporterNum(bren_, kLord), -1);
    EXPECT_EQ(GetUnitSupporterCount(nullptr), 0);
    EXPECT_EQ(GetUnitSupporterCount(PutUnit(4, kRiderChar, 0, {}, 1, 1)), 0);
    EXPECT_EQ(GetUnitSupporterInitialExp(PutUnit(5, kRiderChar, 0, {}, 1, 2), 0), -1);
    // The partner must be of the unit's own faction.
    Unit* redCass = PutUnit(0x81, kCass, 0, {}, 1, 3);
    // With Cass's own slot emptied, red unit 0x81 is the only holder of kCass left, so a lookup
    // that ignored factions would return it instead of null.
    cass_->pCharacterData = nullptr;
    EXPECT_EQ(GetUnitSupporterUnit(ada_, 1), nullptr);
    EXPECT_NE(redCass, nullptr);
}

// Caps lie at 80, 160 and 240, and a level begins one point above its cap. From 78, a gain of 4
// would reach 82 and is cut to 80, still level 0; from 81 the next cap applies, giving 85. At 241,
// level 3, nothing more is added.
TEST_F(SupportTest, ExpGainStopsAtTheCapOfTheLevel) {
    struct Case {
        int exp, after, level;
    };
    // Ada gains 4 a turn with Bren.
    for (const Case& c : {Case{70, 74, 0}, Case{78, 80, 0}, Case{80, 80, 0}, Case{81, 85, 1}, Case{158, 160, 1},
                          Case{238, 240, 2}, Case{240, 240, 2}, Case{241, 241, 3}}) {
        SCOPED_TRACE(c.exp);
        ada_->supports[0] = (u8)c.exp;
        UnitGainSupportExp(ada_, 0);
        EXPECT_EQ(ada_->supports[0], c.after);
        EXPECT_EQ(GetUnitSupportLevel(ada_, 0), c.level);
    }
}

TEST_F(SupportTest, ConversationCheck) {
    struct Case {
        const char* name;
        int exp;
        u8 gainedBits, chapterState;
        bool can;
    };
    const Case cases[] = {
        {"at the cap of level 0", 80, 0, 0, true},
        {"below it", 79, 0, 0, false},
        {"at the cap of level 2", 240, 0, 0, true},
        {"at the maximum", 241, 0, 0, false},
        {"a level gained already this chapter", 80, 1, 0, false},
        {"in an extra map", 80, 0, 0x80, false},
        {"with chapter-state bit 0x8", 80, 0, 0x08, false},
    };
    // Each row writes all three inputs, so no case inherits a blocking bit from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ada_->supports[0] = (u8)c.exp;
        ada_->supportBits = c.gainedBits;
        gPlaySt.chapterStateBits = c.chapterState;
        EXPECT_EQ(CanUnitSupportNow(ada_, 0) != 0, c.can);
    }
}

TEST_F(SupportTest, HighTotalLevelsBlockGainsAndConversations) {
    // Two level-3 supports: a total of 6.
    ada_->supports[0] = 241;
    ada_->supports[1] = 241;
    EXPECT_EQ(GetUnitTotalSupportLevel(ada_), 6);
    // Exp 80 is at a cap and would otherwise allow the conversation, which leaves Ada's total as
    // the reason for the refusal.
    bren_->supports[0] = 80;
    EXPECT_FALSE(CanUnitSupportNow(bren_, 0)) << "the partner's total is above 4";
    // Turn 1 gives no exp, so the gain needs a later turn.
    gPlaySt.chapterTurnNumber = 2;
    cass_->xPos = 5;
    cass_->yPos = 6;
    ProcessTurnSupportExp();
    EXPECT_EQ(bren_->supports[0], 80) << "no gain with a partner whose total is 5 or more";
    EXPECT_EQ(ada_->supports[1], 241);
    EXPECT_EQ(bren_->supports[1], 3) << "Bren gains with Cass beside him";
}

TEST_F(SupportTest, ThreeTurnsOfGainsThenALevelAndItsBonuses) {
    // Ada carries Cass; Bren stands next to Ada.
    UnitRescue(ada_, cass_);
    gPlaySt.chapterTurnNumber = 1;
    ProcessTurnSupportExp();
    EXPECT_EQ(ada_->supports[0], 78) << "nothing on turn 1";
    // Ada and Bren reach 80 on turn 2 and stay there; the carrier gains 2 a turn with Cass, 6 in
    // all, while Cass herself gains nothing.
    for (int turn = 2; turn <= 4; turn++) {
        gPlaySt.chapterTurnNumber = (u16)turn;
        ProcessTurnSupportExp();
    }
    struct Row {
        Unit* unit;
        int n, exp;
    };
    for (const Row& r : {Row{ada_, 0, 80}, Row{bren_, 0, 80}, Row{ada_, 1, 6}, Row{cass_, 0, 0}, Row{bren_, 1, 0},
                         Row{cass_, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << UNIT_CHAR_ID(r.unit) << " partner " << r.n);
        EXPECT_EQ(r.unit->supports[r.n], r.exp);
    }
    // Ada and Bren add 2 each (78 to 80), and Ada adds 6 with Cass.
    EXPECT_EQ(TotalGain(), 2 + 2 + 6);
    EXPECT_TRUE(CanUnitSupportNow(ada_, 0));

    // Both directions are raised separately, and each step adds one point to the sum, 10 to 12.
    UnitGainSupportLevel(ada_, 0);
    UnitGainSupportLevel(bren_, 0);
    EXPECT_EQ(TotalGain(), 12);
    EXPECT_TRUE(HasUnitGainedSupportLevel(ada_, 0) && HasUnitGainedSupportLevel(bren_, 0));
    EXPECT_FALSE(CanUnitSupportNow(ada_, 0));

    // Affinity 3 (Bren's row) and 1 (Ada's own), each at level 1, halved.
    SupportBonuses b;
    // The result is a bit mask of contributing partners: bit 0 is Bren. Cass, at 6 exp, is still
    // level 0.
    EXPECT_EQ(GetUnitSupportBonuses(ada_, &b), 1);
    EXPECT_EQ((std::vector<int>{b.attack, b.defense, b.hit, b.avoid, b.crit, b.dodge}),
              (std::vector<int>{1, 0, 5, 2, 5, 2}));
}

// Ada stays at (4, 5), so x = 7 is distance 3, the last that counts outside the link arena. Mask 2
// is partner 1, Cass; Bren is adjacent but at level 0, so his bit stays clear.
TEST_F(SupportTest, BonusesByDistanceAndState) {
    ada_->supports[1] = 81;   // Ada - Cass, both affinity 1, level 1
    cass_->supports[0] = 81;
    struct Case {
        const char* name;
        int x, y;
        u32 state;
        u8 linkArena;
        int attack, hit, mask;
    };
    const Case cases[] = {
        {"three squares away", 7, 5, 0, 0, 1, 5, 2},
        {"four squares away", 8, 5, 0, 0, 0, 0, 0},
        {"four squares away in the link arena", 8, 5, 0, kBmStLinkArena, 1, 5, 2},
        {"a rescued partner", 7, 5, US_RESCUED, 0, 0, 0, 0},
        {"a dead partner", 7, 5, US_DEAD, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cass_->xPos = (s8)c.x;
        cass_->yPos = (s8)c.y;
        cass_->state = c.state;
        gBmSt.gameStateBits = c.linkArena;
        SupportBonuses b;
        EXPECT_EQ(GetUnitSupportBonuses(ada_, &b), c.mask);
        EXPECT_EQ(b.attack, c.attack);
        EXPECT_EQ(b.hit, c.hit);
        EXPECT_EQ(b.defense, 0);
    }
}

TEST_F(SupportTest, ResetClearsBothDirectionsWithPresentPartners) {
    ada_->supports[0] = 90;
    bren_->supports[0] = 90;
    ada_->supports[1] = 50;
    cass_->supports[0] = 50;
    cass_->pCharacterData = nullptr;  // gone: Ada's exp with Cass stays
    // Partners are found through their units, so Cass must be emptied before this call for her
    // slot to be skipped.
    InitUnitsupports(ada_);
    EXPECT_EQ(ada_->supports[0], 0);
    EXPECT_EQ(bren_->supports[0], 0);
    EXPECT_EQ(ada_->supports[1], 50);
}

TEST_F(SupportTest, AffinityIcons) {
    // The icon number is the affinity plus 121, here 124.
    EXPECT_EQ(GetUnitAffinityIcon(bren_), 3 + 121);
    EXPECT_EQ(GetCharacterAffinityIcon(kLord), -1);
}

}  // namespace
}  // namespace combattest
