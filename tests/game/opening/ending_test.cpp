// The ending of a route: the turn record's lines (a final chapter in two parts gives one line,
// a last slot is never read past), the credits' picture rows by route, the reel's Start skip
// only after the game was finished once, its cross-fade, and the fin screen's wait for a key.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/opening/charending.h"
#include "game/opening/ending.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

const ProcCmd kIdleParent[] = {PROC_BLOCK, PROC_END};

class EndingTest : public bmaptest::BattleMapTest {
protected:
    static void Frames(int n, u16 held = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }
    static void Press(u16 key) {
        Frames(1, key);
        Frames(1);
    }
    static void SetChapters(std::initializer_list<std::pair<int, int>> chapters) {
        std::memset(gChapterStats, 0, sizeof(ChapterStats) * kChapterStatsCount);
        int i = 0;
        for (auto [chapter, turns] : chapters) gChapterStats[i++].chapterAndTurns = (u16)(chapter | turns << 7);
    }
    // A fresh global save record: the game never finished.
    static void ClearGameEndFlagForTest() {
        gBoolSramWorking = 1;
        SramInit();
        GlobalSaveInfo info;
        MakeFreshGlobalSaveInfo(&info);
        WriteGlobalSaveInfo(&info);
        ASSERT_FALSE(CheckGameEndFlag());
    }
    Proc* Parent() { return Proc_Start(kIdleParent, PROC_TREE(3)); }
    // Frames while the script runs (at most `limit`); the frames it took.
    static int RunWhile(const ProcCmd* script, int limit, u16 held = 0) {
        int n = 0;
        while (Proc_Find(script) && n < limit) {
            Frames(1, held);
            n++;
        }
        return n;
    }
};

TEST_F(EndingTest, TheTurnRecordsLines) {
    // Chapter 0 (the prologue), 5, 4, 21 and 22 played in two parts, 34.
    SetChapters({{0, 3}, {5, 7}, {4, 9}, {21, 10}, {22, 6}, {34, 12}});
    int count = GetNextChapterStatsSlot();
    ASSERT_EQ(count, 6);
    struct Expect {
        int kind, chapter, label, number, turns, consumed;
    } expect[] = {
        {TURN_LINE_CHAPTER, 0, 346, -1, 3, 1},  {TURN_LINE_CHAPTER, 5, 344, 5, 7, 1},
        {TURN_LINE_CHAPTER, 4, 343, 4, 9, 1},   {TURN_LINE_CHAPTER, 21, 345, -1, 16, 2},
        {TURN_LINE_CHAPTER, 34, 345, -1, 12, 1}, {TURN_LINE_BLANK, 0, 0, -1, 0, 1},
        {TURN_LINE_TOTAL, 0, 0, -1, 0, 1},      {TURN_LINE_BLANK, 0, 0, -1, 0, 1},
        {TURN_LINE_END, 0, 0, -1, 0, 0},
    };
    int slot = 0;
    for (const Expect& e : expect) {
        SCOPED_TRACE(slot);
        int consumed = -1;
        TurnRecordLine line = TurnRecordLineFor(slot, count, 0, &consumed);
        EXPECT_EQ(line.kind, e.kind);
        if (e.kind == TURN_LINE_CHAPTER) {
            EXPECT_EQ(line.chapter, e.chapter);
            EXPECT_EQ(line.labelMsg, e.label);
            EXPECT_EQ(line.number, e.number);
            EXPECT_EQ(line.turns, e.turns);
        }
        EXPECT_EQ(consumed, e.consumed);
        slot += consumed;
    }
}

TEST_F(EndingTest, ALoneLastFinalPartIsNotReadPast) {
    // A 22 in the last used slot: the slot after it is not added, whatever it holds.
    SetChapters({{4, 9}, {22, 6}});
    gChapterStats[2].chapterAndTurns = (u16)(3 | 0x70 << 7);   // not counted: below the used slots
    int consumed = 0;
    TurnRecordLine line = TurnRecordLineFor(1, 2, 0, &consumed);
    EXPECT_EQ(line.turns, 6);
    EXPECT_EQ(consumed, 1);
    // All 48 slots used and the last one a 21: nothing past the table.
    for (int i = 0; i < kChapterStatsCount; i++) gChapterStats[i].chapterAndTurns = (u16)(21 | 1 << 7);
    line = TurnRecordLineFor(kChapterStatsCount - 1, kChapterStatsCount, 0, &consumed);
    EXPECT_EQ(line.turns, 1);
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(TurnRecordLineFor(kChapterStatsCount, kChapterStatsCount, 0, &consumed).kind, TURN_LINE_BLANK);
}

TEST_F(EndingTest, ThePictureRows) {
    // The campaign gives the pictures of rows 1 and 3.
    EXPECT_EQ(FindNextEndingPicture(0), 1);
    EXPECT_EQ(FindNextEndingPicture(1), 3);
    EXPECT_EQ(FindNextEndingPicture(3), -1) << "no further picture";
    EXPECT_EQ(FindNextEndingPicture(20), -1);
    EXPECT_EQ(FindNextEndingPicture(21), -1) << "never past row 21";
    const EndingCreditsRow* first = GetEndingCreditsRow(1);
    const EndingCreditsRow* third = GetEndingCreditsRow(3);
    EXPECT_NE(EndingPictureFor(first, 2), EndingPictureFor(first, 1)) << "route 2's first picture";
    EXPECT_EQ(EndingPictureFor(first, 1), EndingPictureFor(first, 3));
    EXPECT_EQ(EndingPictureFor(third, 2), EndingPictureFor(third, 1));
    EXPECT_EQ(first->pictureStart, 90112u);
    EXPECT_EQ(first->pictureJump, 159744u);
    EXPECT_EQ(GetEndingCreditsRow(22), nullptr);
    EXPECT_EQ(GetEndingCreditsRow(21)->staffPage, nullptr);
}

TEST_F(EndingTest, TheReelShowsItsPagesOpaqueAndThePictureAsItsRecordGivesIt) {
    // Route 1's first picture: its parts in BG3's tiles, its tile map in BG3 as it stands (the
    // parts are BG3's first tiles: no entry flipped), its colours in bank 0; until the picture
    // has faded in, the reel's page covers the screen whole (no entry of BG0's screen shows
    // BG0's empty first tile, which would let the picture through unblended).
    gPlaySt.route = 1;
    ClearGameEndFlagForTest();
    const EndingPictureRecord* rec = EndingPictureFor(GetEndingCreditsRow(1), 1);
    ASSERT_NE(rec, nullptr);
    StartEndingCredits(Parent());
    int frames = 0;
    while (!Proc_Find(ProcScr_EndingCredits_BlendCGMaybe) && frames < 2000) {
        Frames(1);
        frames++;
        const u16* bg0 = BG_GetMapBuffer(0);
        for (int i = 0; i < 32 * 32; i++)
            if (i % 32 < 30) ASSERT_NE(bg0[i] & 0x3FF, 0) << "frame " << frames << ", entry " << i;
    }
    ASSERT_TRUE(Proc_Find(ProcScr_EndingCredits_BlendCGMaybe));
    std::vector<u8> part(2048);
    ASSERT_TRUE(DecompressBounded(HlvPtr<const void>(rec->parts[0]), part.data(), (u32)part.size()));
    EXPECT_EQ(std::memcmp(HlvPtr<u8>(0x06008000), part.data(), part.size()), 0);
    std::vector<u16> map(32 * 32, 0);
    CallARM_FillTileRect(map.data(), HlvPtr<const void>(rec->tilemap), 0);
    const u16* bg3 = BG_GetMapBuffer(3);
    for (int i = 0; i < 32 * 20; i++) {
        EXPECT_EQ(bg3[i], map[i]) << "entry " << i;
        EXPECT_EQ(bg3[i] & 0x0C00, 0) << "entry " << i << " flipped";
    }
    EXPECT_EQ(std::memcmp(gPaletteBuffer, HlvPtr<const u16>(rec->palettes[0]), 32), 0);
}

TEST_F(EndingTest, TheCrossFadeWeights) {
    EXPECT_EQ(EndingBlendWeight(119), 16);
    EXPECT_LE(EndingBlendWeight(1), 1);
    for (int a = 2; a < 120; a++) EXPECT_GE(EndingBlendWeight(a), EndingBlendWeight(a - 1)) << a;
}

TEST_F(EndingTest, StartSkipsTheCreditsOnlyAfterAFinishedGame) {
    gPlaySt.route = 2;
    ClearGameEndFlagForTest();
    StartEndingCredits(Parent());
    Frames(30);
    Press(START_BUTTON);
    Frames(30);
    EndingCreditsProc* c = reinterpret_cast<EndingCreditsProc*>(Proc_Find(ProcScr_EndingCredits));
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->position, 0);
    EXPECT_EQ(c->page, 0);
    EXPECT_FALSE(Proc_Find(ProcScr_EndingCredits_BlendCGMaybe));
    // The first picture pends from the first page on.
    EXPECT_TRUE(c->flags & CREDITS_PENDING);
    EXPECT_EQ(c->picture, EndingPictureFor(GetEndingCreditsRow(1), 2));

    SetGameEndFlag();
    Press(START_BUTTON);
    // The closing image, then its 240 frames (Start again cuts them short).
    int frames = RunWhile(ProcScr_EndingCredits, 2000);
    EXPECT_FALSE(Proc_Find(ProcScr_EndingCredits));
    EXPECT_GT(frames, 240);
}

TEST_F(EndingTest, TheReelRunsToItsEndWithItsPictures) {
    gPlaySt.route = 1;
    ClearGameEndFlagForTest();
    StartEndingCredits(Parent());
    bool blended = false;
    int frames = 0;
    while (Proc_Find(ProcScr_EndingCredits) && frames < 20000) {
        Frames(1);
        frames++;
        blended = blended || Proc_Find(ProcScr_EndingCredits_BlendCGMaybe);
    }
    EXPECT_FALSE(Proc_Find(ProcScr_EndingCredits));
    EXPECT_TRUE(blended);
    // 21 pages of 256 pixels at half a pixel a frame, less the fast start, plus the two holds.
    EXPECT_GT(frames, 9000);
    EXPECT_LT(frames, 12000);
}

TEST_F(EndingTest, TheFinScreenWaitsForAKey) {
    ClearGameEndFlagForTest();
    StartFinScreen(Parent());
    Frames(400);
    EXPECT_TRUE(Proc_Find(gProcScr_FinScreen));
    Press(A_BUTTON);
    int frames = RunWhile(gProcScr_FinScreen, 400);
    EXPECT_FALSE(Proc_Find(gProcScr_FinScreen));
    EXPECT_GE(frames, 60);
}

TEST_F(EndingTest, TheTurnRecordScrollsToItsEnd) {
    SetChapters({{4, 9}, {7, 5}});
    StartEndingTurnRecordScreen(Parent());
    int plain = RunWhile(gProcScr_EndingTurnRecord, 20000);
    EXPECT_FALSE(Proc_Find(gProcScr_EndingTurnRecord));
    StartEndingTurnRecordScreen(Parent());
    int fast = RunWhile(gProcScr_EndingTurnRecord, 20000, A_BUTTON);
    EXPECT_LT(fast, plain) << "A holds speed it up";
    // Five lines of 16 pixels at half a pixel a frame, then 120 + the fade + 60.
    EXPECT_GT(plain, 5 * 16 * 2 + 180);
}

// The route's ending script on the test chapter: its closing line, then the staff reel, the
// turn record and the character endings, each run to its end before the next.
TEST_F(EndingTest, TheRouteEndingScriptRunsEachScreenInTurn) {
    ClearGameEndFlagForTest();
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
    Frame(150);
    LockGame();
    SetChapters({{0, 4}});
    gPlaySt.route = 2;
    CallRouteEndingEvent(2);
    std::vector<int> order;
    const ProcCmd* const screens[3] = {ProcScr_EndingCredits, gProcScr_EndingTurnRecord, gProcScr_CharacterEndings};
    int frames = 0;
    while (EventEngineExists() && frames < 40000) {
        Frame();
        frames++;
        for (int k = 0; k < 3; k++)
            if (Proc_Find(screens[k]) && (order.empty() || order.back() != k)) order.push_back(k);
    }
    EXPECT_FALSE(EventEngineExists());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
