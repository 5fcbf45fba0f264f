/*
 * Checks how endgame rankings are compared and stored, and when the extras open. The judge is
 * tested on pairs of entries packed by hand, without save memory. The other tests start from
 * freshly initialised save memory, set up party units, play state or save records, and read the
 * outcome back through the game's functions.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/save/gamesave.h"
#include "game/save/savebits.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Bit positions of the entry fields the judging reads.
constexpr int kValid = 0, kOverall = 1, kScore = 23, kHours = 39, kMinutes = 49, kSeconds = 55, kGold = 61;

// The case table fills these by position, so the order matters. seconds is the whole play time,
// which Entry splits up.
struct EntryValues {
    int valid, overall, booster, score, gold, seconds;
};

GameRankEntry Entry(const EntryValues& v) {
    GameRankEntry e = {};
    SetSaveBits(e.bits, kValid, 1, v.valid);
    SetSaveBits(e.bits, kOverall, 3, v.overall);
    SetSaveBits(e.bits, kScore, 8, v.score);
    SetSaveBits(e.bits, kGold, 24, v.gold);
    // 3601 seconds are stored as 1 hour, 0 minutes and 1 second, so the judge has to combine three
    // fields to find a one-second difference.
    SetSaveBits(e.bits, kHours, 10, v.seconds / 3600);
    SetSaveBits(e.bits, kMinutes, 6, v.seconds / 60 % 60);
    SetSaveBits(e.bits, kSeconds, 6, v.seconds % 60);
    e.boosterCharacter = (u8)v.booster;
    return e;
}

TEST(RankJudgeTest, CandidateReplacesOnlyABetterStoredEntry) {
    // The cases follow the order of judgement: validity, overall rank, booster unit, score, gold,
    // time. A later field counts only when the earlier ones tie, so the deciding field is often
    // set against the rest: a score of 6 beats 5 despite less gold and a slower time. On a full
    // tie the stored entry stays.
    const struct {
        const char* what;
        EntryValues stored, candidate;
        int replaces;
    } kCases[] = {
        {"stored not valid", {0, 5, 0, 255, 999, 1}, {1, 0, 0, 0, 0, 9999}, 1},
        {"higher overall rank", {1, 2, 0, 9, 9, 10}, {1, 3, 0, 0, 0, 99}, 1},
        {"lower overall rank", {1, 3, 0, 0, 0, 99}, {1, 2, 0, 9, 9, 10}, 0},
        {"a new booster unit", {1, 2, 1, 9, 9, 10}, {1, 2, 2, 0, 0, 99}, 1},
        {"the same booster unit", {1, 2, 2, 9, 9, 10}, {1, 2, 2, 0, 0, 99}, 0},
        {"higher score", {1, 2, 0, 5, 9, 10}, {1, 2, 0, 6, 0, 99}, 1},
        {"lower score", {1, 2, 0, 6, 0, 10}, {1, 2, 0, 5, 9, 1}, 0},
        {"more gold", {1, 2, 0, 5, 100, 10}, {1, 2, 0, 5, 101, 99}, 1},
        {"less gold", {1, 2, 0, 5, 101, 10}, {1, 2, 0, 5, 100, 1}, 0},
        {"faster", {1, 2, 0, 5, 100, 3601}, {1, 2, 0, 5, 100, 3600}, 1},
        {"as fast", {1, 2, 0, 5, 100, 3600}, {1, 2, 0, 5, 100, 3600}, 0},
        {"slower", {1, 2, 0, 5, 100, 3600}, {1, 2, 0, 5, 100, 3601}, 0},
    };
    for (const auto& c : kCases) {
        GameRankEntry stored = Entry(c.stored), candidate = Entry(c.candidate);
        EXPECT_EQ(JudgeGameRankSaveData(&stored, &candidate), c.replaces) << c.what;
    }
}

class EndgameRankTest : public testing::Test {
protected:
    void SetUp() override {
        // Save memory filled with 0xFF holds no valid records, so the erase step after SramInit
        // sets up new ones. Without it the later reads would have nothing valid to return.
        memset(HlvPtr(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        InitUnits();
        memset(&gPlaySt, 0, sizeof gPlaySt);
        strcpy(gPlaySt.tacticianName, "Mark");
        // The score sits above the low 4 bits of a 16-bit value, and is copied in by byte offset.
        // The stored entry must give 200 back.
        u16 score = 200 << 4;
        memcpy(reinterpret_cast<u8*>(&gPlaySt) + kPlayStOffRankScore, &score, 2);
    }
    // Reuses whatever unit is at the index, so a second call with the same index changes that
    // unit's state instead of adding another.
    static Unit* PartyUnit(int index, int charId, u32 state) {
        Unit* unit = GetUnit(index);
        unit->pCharacterData = GetCharacterData(charId);
        unit->state = state;
        return unit;
    }
};

TEST_F(EndgameRankTest, RouteEndKeepsTheEntryOfItsModeAndDifficulty) {
    PartyUnit(1, 1, 0);
    PartyUnit(2, 2, US_GROWTH_BOOST);
    // Route 3 is filed under mode index 2, and state bit 0x40 selects difficulty 1, which gives
    // the (2, 1) used for reading back.
    gPlaySt.route = 3;
    gPlaySt.chapterStateBits = 0x40;
    SaveEndgameRankings();
    GameRankEntry e;
    ASSERT_TRUE(ReadGameRankSaveData(&e, 2, 1));
    EXPECT_EQ(GetSaveBits(e.bits, kValid, 1), 1u);
    EXPECT_EQ(GetSaveBits(e.bits, 19, 2), 2u);    // route mode index
    EXPECT_EQ(GetSaveBits(e.bits, 21, 1), 1u);    // difficult
    EXPECT_EQ(GetSaveBits(e.bits, kScore, 8), 200u);
    EXPECT_EQ(e.boosterCharacter, 2);
    EXPECT_STREQ(e.tacticianName, "Mark");
    // The same mode's other difficulty must hold no valid entry; a failed read is accepted as
    // well.
    EXPECT_FALSE(ReadGameRankSaveData(&e, 2, 0) && GetSaveBits(e.bits, kValid, 1));

    // A booster unit that died counts as none; an early-game mode stores nothing.
    PartyUnit(2, 2, US_GROWTH_BOOST | US_DEAD);
    GenerateGameRankSaveData(&e, 0, 0);
    EXPECT_EQ(e.boosterCharacter, 0);
    // The whole ranking record is compared, so a write to any mode or difficulty would show up,
    // not just one to the entry saved above.
    GameRankSaveData before;
    ASSERT_TRUE(LoadAndVerfyRankData(&before));
    gPlaySt.route = 0;
    SaveEndgameRankings();
    GameRankSaveData after;
    ASSERT_TRUE(LoadAndVerfyRankData(&after));
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

TEST_F(EndgameRankTest, ExtrasFollowSaveMemory) {
    EXPECT_TRUE(IsExtraSoundRoomEnabled());
    EXPECT_FALSE(IsExtraSupportViewerEnabled());
    EXPECT_FALSE(IsExtraFreeMapEnabled());
    EXPECT_FALSE(IsExtraLinkArenaEnabled());
    EXPECT_FALSE(IsExtraBonusClaimEnabled());

    BonusContentData bonus = {};
    bonus.entries[3].state = 1;
    bonus.entries[3].kind = 3;    // a song unlock: no Bonus entry
    SaveBonusContentData(&bonus);
    EXPECT_FALSE(IsExtraBonusClaimEnabled());
    // Entry 3 stays as it was, so one entry of a fitting kind is enough to open the extra.
    bonus.entries[5].state = 2;
    bonus.entries[5].kind = 2;
    SaveBonusContentData(&bonus);
    EXPECT_TRUE(IsExtraBonusClaimEnabled());

    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    SGM_SetCharacterKnown(1, &info);
    // The extras are judged from save memory, so each change to the local info has to be written
    // before it can count.
    WriteGlobalSaveInfo(&info);
    EXPECT_FALSE(IsExtraSupportViewerEnabled());
    // A known character alone did not open the viewer. info still holds that character, so now
    // both conditions are met.
    info.completion |= GLOBAL_PLAYED_THROUGH;
    WriteGlobalSaveInfo(&info);
    EXPECT_TRUE(IsExtraSupportViewerEnabled());
}

}  // namespace
