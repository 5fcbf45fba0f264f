// The dungeon record screen: the new-record test, the run's figures on a copy, the running
// time's colons, and the post-clear screen giving the play time back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/text.h"
#include "game/ui/dungeon.h"
#include "game/ui/recordscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/engine/ui_fixture.h"
#include "tests/game/ui/ui_picture.h"

namespace {

class RecordScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        memset(&gDungeonState, 0, sizeof gDungeonState);
        InitUnits();
        SetGameTime(6000);
        gPlaySt.chapterStartTime = 6000;
        gDungeonRecordSavedClock = 6000;
    }
    // A frame of the main loop, the clock going on.
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
        SetGameTime(GetGameClock() + 1);
    }
};

TEST_F(RecordScreenTest, NewRecordsWithAndWithoutARecord) {
    DungeonFigures run{}, record{};
    SetDungeonField(&run, DUNGEON_EXP, 500);
    SetDungeonField(&run, DUNGEON_UNITS, 8);
    SetDungeonField(&run, DUNGEON_TURNS, 30);
    SetDungeonField(&run, DUNGEON_TIME, 3000);
    // No record yet (no clear): every row is new, but experience only above the record's 0.
    const std::vector<bool> first = {true, true, true, true, true};
    for (int row = 0; row < RECORD_ROW_COUNT; row++) EXPECT_EQ(DungeonRecord_IsNewRecord(&run, &record, row), first[row]) << row;
    SetDungeonField(&record, DUNGEON_CLEARS, 1);
    SetDungeonField(&record, DUNGEON_EXP, 600);
    SetDungeonField(&record, DUNGEON_UNITS, 8);
    SetDungeonField(&record, DUNGEON_TURNS, 31);
    SetDungeonField(&record, DUNGEON_TIME, 2000);
    const std::vector<bool> later = {true, false, false, true, false};
    for (int row = 0; row < RECORD_ROW_COUNT; row++) EXPECT_EQ(DungeonRecord_IsNewRecord(&run, &record, row), later[row]) << row;
}

TEST_F(RecordScreenTest, TheRunsFiguresIncludeTheMapOnACopyAtTheSavedClock) {
    SetDungeonField(&gDungeonState.run, DUNGEON_TIME, 100);
    gPlaySt.chapterTurnNumber = 4;
    gDungeonRecordSavedClock = 6000 + 600;   // ten seconds into the map
    SetGameTime(9000);
    DungeonFigures run;
    DungeonRecord_CurrentRun(&run);
    EXPECT_EQ(GetDungeonField(&run, DUNGEON_TIME), 110);
    EXPECT_EQ(GetDungeonField(&run, DUNGEON_TURNS), 4);
    EXPECT_EQ(GetDungeonField(&gDungeonState.run, DUNGEON_TIME), 100) << "the run itself untouched";
    EXPECT_EQ(GetGameClock(), 9000u) << "the clock back";
}

TEST_F(RecordScreenTest, TheColonsShowInTheFirstHalfOfEachSecond) {
    const struct { int frames; bool shown; } cases[] = {{0, true}, {29, true}, {30, false}, {59, false}, {60, true}, {95, false}};
    for (auto c : cases) {
        SetGameTime(gPlaySt.chapterStartTime + c.frames);
        EXPECT_EQ(DungeonRecord_ColonsShown(), c.shown) << c.frames;
    }
}

TEST_F(RecordScreenTest, AfterAClearThePlayTimeIsAsWhenTheScreenOpened) {
    SetDungeonField(&gDungeonState.run, DUNGEON_ENEMIES, 150);
    SetDungeonField(&gDungeonState.run, DUNGEON_TURNS, 12);
    SetDungeonField(&gDungeonState.run, DUNGEON_EXP, 300);
    const u32 opened = GetGameClock();
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_AfterDungeonClear, PROC_TREE(3));
    // The fades, 30 frames, the clear count (60), the tally (~100), four rows (~280).
    for (int i = 0; i < 900; i++) Frame(0);
    ASSERT_NE(Proc_Find(sProcScr_DisplayDungeonRecord_AfterDungeonClear), nullptr) << "waiting for A or B";
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 128"), 5) << "the clear count and four new figures fly";
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 118"), 5);
    Frame(0);
    Frame(A_BUTTON);
    for (int i = 0; i < 200 && Proc_Find(sProcScr_DisplayDungeonRecord_AfterDungeonClear); i++) Frame(0);
    EXPECT_EQ(Proc_Find(sProcScr_DisplayDungeonRecord_AfterDungeonClear), nullptr);
    EXPECT_EQ(GetGameClock(), opened + 1) << "the clock set back, then the frame it ended in counted";
    EXPECT_EQ(GetDungeonField(&gDungeonState.records[0], DUNGEON_CLEARS), 0) << "the screen changes no record";
}

// The time row as hh:mm:ss right-aligned at its column like the other rows: two digits, the
// separator (message 525 present), two digits, the separator, two digits; while the running
// time's colons are off the separators are blank, top and bottom half.
TEST_F(RecordScreenTest, TheTimeRowShowsItsSeparatorsAndEndsAtItsColumn) {
    SetDungeonField(&gDungeonState.run, DUNGEON_TIME, 3600 + 2 * 60 + 3);
    SetDungeonField(&gDungeonState.records[0], DUNGEON_CLEARS, 1);
    SetDungeonField(&gDungeonState.records[0], DUNGEON_TIME, 11 * 3600 + 22 * 60 + 33);
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_FromMenu, PROC_TREE(3));
    for (int i = 0; i < 40; i++) Frame(0);
    ASSERT_NE(Proc_Find(sProcScr_DisplayDungeonRecord_FromMenu), nullptr);
    // The cells as the number and separator glyphs put into a map of their own.
    auto expected = [](int seconds, bool colons) {
        std::vector<u16> cells(64, 0);
        const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
        for (int i = 0; i < 3; i++) {
            PutNumber2Digit(&cells[1 + 3 * i], 2, parts[i]);
            if (i < 2) PutSpecialChar(&cells[2 + 3 * i], 2, colons ? TEXT_SPECIAL_COLON : TEXT_SPECIAL_NOTHING);
        }
        return cells;
    };
    auto row = [](int lastColumn) {
        std::vector<u16> cells(64, 0);
        for (int half = 0; half < 2; half++)
            for (int i = 0; i < 8; i++) cells[32 * half + i] = gBG0TilemapBuffer[(17 + half) * 32 + lastColumn - 7 + i];
        return cells;
    };
    const std::vector<u16> colon = expected(0, true);
    ASSERT_NE(colon[2], 0) << "the font has a separator glyph";
    ASSERT_NE(colon[2], colon[0]);
    EXPECT_EQ(row(26), expected(11 * 3600 + 22 * 60 + 33, true)) << "the record's time";
    EXPECT_EQ(gBG0TilemapBuffer[17 * 32 + 18], 0) << "nothing past the column";
    // The running time: its colons blink with the map's clock.
    for (int shown : {1, 0}) {
        for (int i = 0; i < 60 && DungeonRecord_ColonsShown() != (shown == 1); i++) Frame(0);
        Frame(0);   // drawn at a clock that shows them or not
        DungeonFigures run;
        DungeonRecord_CurrentRun(&run);
        const std::vector<u16> cells = row(16);
        EXPECT_EQ(cells, expected(GetDungeonField(&run, DUNGEON_TIME), shown == 1)) << shown;
    }
    Frame(A_BUTTON);
}

// The post-clear screen when its sequence is over (waiting for A or B): the clear count one up,
// the enemies tallied into the record, the new figures in place, the times with their colons.
// Pinned after a look
// (MV8PC_GOLDEN_DUMP=DIR writes it).
constexpr u32 kSequenceEndHash = 0xF2AB24F5;

TEST_F(RecordScreenTest, TheSequenceEndsOnThePinnedPicture) {
    UiPictureSetUp();
    SetDungeonField(&gDungeonState.run, DUNGEON_ENEMIES, 150);
    SetDungeonField(&gDungeonState.run, DUNGEON_TURNS, 12);
    SetDungeonField(&gDungeonState.run, DUNGEON_EXP, 300);
    SetDungeonField(&gDungeonState.records[0], DUNGEON_CLEARS, 2);
    SetDungeonField(&gDungeonState.records[0], DUNGEON_ENEMIES, 40);
    SetDungeonField(&gDungeonState.records[0], DUNGEON_TURNS, 20);
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_AfterDungeonClear, PROC_TREE(3));
    for (int i = 0; i < 900; i++) Frame(0);
    ASSERT_NE(Proc_Find(sProcScr_DisplayDungeonRecord_AfterDungeonClear), nullptr) << "waiting for A or B";
    const u32 hash = UiPictureShot("record_sequence_end");
    EXPECT_EQ(hash, kSequenceEndHash) << std::hex << "0x" << hash;
}

// The flights: the clear count's digits hop along their path in place, a new figure's fly
// from the run column to the record column; a picture pinned in the middle of each.
constexpr int kClearsFlightFrame = 15, kRowFlightFrame = 22;

TEST_F(RecordScreenTest, TheDigitsFlyAsSpritesBeforeTheyLand) {
    UiPictureSetUp();
    SetDungeonField(&gDungeonState.run, DUNGEON_ENEMIES, 4);
    SetDungeonField(&gDungeonState.run, DUNGEON_EXP, 300);
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_AfterDungeonClear, PROC_TREE(3));
    // Until the sequence starts (its first frame plays sound 128).
    int frames = 0;
    for (; frames < 400; frames++) {
        Frame(0);
        std::vector<std::string> log = TakeLog();
        if (std::count(log.begin(), log.end(), "sound 128")) break;
    }
    ASSERT_LT(frames, 400);
    auto spritesAt = [](int y0, int y1) {
        int n = 0;
        for (int i = 0; i < 128; i++) {
            const u16* o = HlvPtr<u16>(HLV_OAM_BASE) + 4 * i;
            const int y = o[0] & 0xFF, tile = o[2] & 0x3FF;
            if (!(o[0] & 0x200) && tile >= 0x3E0 && tile < 0x3F0 && y >= y0 && y < y1) n++;
        }
        return n;
    };
    for (int f = 1; f < kClearsFlightFrame; f++) Frame(0);
    UiPictureShot("record_clears_flight");
    EXPECT_EQ(spritesAt(40, 80), 6) << "the clear count's three digits, two tiles high, in flight";
    // The tally, then the experience (300 over no record) flies from its row's run value.
    TakeLog();
    for (frames = 0; frames < 400; frames++) {
        Frame(0);
        std::vector<std::string> log = TakeLog();
        if (std::count(log.begin(), log.end(), "sound 128")) break;
    }
    ASSERT_LT(frames, 400);
    for (int f = 1; f < kRowFlightFrame; f++) Frame(0);
    UiPictureShot("record_row_flight");
    EXPECT_EQ(spritesAt(70, 110), 10) << "five tiles of the experience field, two high";
    Frames(44 - kRowFlightFrame, 0);
    UiPictureShot("record_row_landed");
    EXPECT_EQ(spritesAt(0, 160), 0) << "landed in the record column";
}

}  // namespace
