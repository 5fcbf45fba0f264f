// The sound room on the test campaign's six songs: availability and the completion
// percentage from the record, the shuffle order, stepping through the available rows, the
// level meters, and the screen's keys.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/music.h"
#include "game/save/sram.h"
#include "game/ui/soundroom.h"
#include "port/hlv_globals.h"
#include "port/sound_types.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

constexpr int kRows = 6;   // the test campaign's

SoundRoomSaveData RecordOf(std::vector<int> songs) {
    SoundRoomSaveData r{};
    for (int s : songs) r.words[s / 32] |= 1u << (s % 32);
    return r;
}

std::vector<int> Order() {
    std::vector<int> order;
    for (const u8* p = SoundRoomShuffleBuffer(); *p != 0xFF && order.size() < 128; p++) order.push_back(*p);
    return order;
}

class SoundRoomTest : public UiTest {
protected:
    static void Frame(u16 held) {
        ClearSprites();
        UiTest::Frame(held);
    }
    static void Frames(int n, u16 held) {
        for (int i = 0; i < n; i++) Frame(held);
    }
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    SoundRoomProc room{};
};

TEST_F(SoundRoomTest, AvailabilityAndTheCompletionFollowTheRecordsBits) {
    ASSERT_EQ(SoundRoom_RowCount(), kRows);
    const struct { std::vector<int> songs; int count, percent; std::vector<int> rows; } cases[] = {
        {{}, 0, 0, {}},
        {{52}, 1, 16, {2}},
        {{2, 9, 52, 64, 67, 33}, 6, 100, {0, 1, 2, 3, 4, 5}},
        {{1, 3, 200, 255}, 0, 0, {}},   // songs no row plays
    };
    for (const auto& c : cases) {
        SoundRoomSaveData record = RecordOf(c.songs);
        SoundRoom_InitAvailability(&room, &record);
        EXPECT_EQ(room.count, c.count);
        EXPECT_EQ(room.percent, c.percent);
        EXPECT_EQ(room.rowCount, kRows);
        std::vector<int> rows;
        for (int r = 0; r < 128; r++)
            if (SoundRoom_IsAvailable(&room, r)) rows.push_back(r);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(SoundRoomTest, TheShuffleOrderForAFixedClockIsPinned) {
    SoundRoomSaveData record = RecordOf({2, 9, 52, 64, 67, 33});
    SoundRoom_InitAvailability(&room, &record);
    room.selected = 3;
    ASSERT_TRUE(SoundRoom_BuildShuffle(&room, 1000));
    std::vector<int> order = Order();
    EXPECT_EQ(order, (std::vector<int>{0, 5, 1, 2, 4, 3}));
    EXPECT_EQ(order[room.shufflePos], 3) << "it starts at the selected row";
    // The same clock gives the same order; a row not available starts it at 0.
    room.selected = 0;
    record = RecordOf({9, 52});
    SoundRoom_InitAvailability(&room, &record);
    ASSERT_TRUE(SoundRoom_BuildShuffle(&room, 1000));
    std::vector<int> two = Order();
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    EXPECT_EQ(room.shufflePos, 0);
}

TEST_F(SoundRoomTest, OneSongShufflesToItselfAndNoneToNothing) {
    SoundRoomSaveData record = RecordOf({64});
    SoundRoom_InitAvailability(&room, &record);
    ASSERT_TRUE(SoundRoom_BuildShuffle(&room, 77));
    EXPECT_EQ(Order(), (std::vector<int>{3}));
    record = RecordOf({});
    SoundRoom_InitAvailability(&room, &record);
    EXPECT_FALSE(SoundRoom_BuildShuffle(&room, 77));
    EXPECT_TRUE(Order().empty());
}

TEST_F(SoundRoomTest, RightAndLeftStepThroughTheAvailableRowsWrappingAt128) {
    memset(room.available, 0, sizeof room.available);
    for (int r : {3, 40, 120}) room.available[r / 32] |= 1u << (r % 32);
    const struct { int from, dir, to; } cases[] = {
        {3, 1, 40}, {40, 1, 120}, {120, 1, 3}, {3, -1, 120}, {120, -1, 40}, {0, -1, 120}, {127, 1, 3},
    };
    for (auto c : cases) EXPECT_EQ(SoundRoom_StepAvailable(&room, c.from, c.dir), c.to) << c.from << " " << c.dir;
    memset(room.available, 0, sizeof room.available);
    EXPECT_EQ(SoundRoom_StepAvailable(&room, 5, 1), -1);
    room.available[0] = 1u << 5;
    EXPECT_EQ(SoundRoom_StepAvailable(&room, 5, 1), 5) << "the only one: round to itself";
}

TEST_F(SoundRoomTest, LevelMetersTakeTheRangeOfEachMixingBufferIntoTheirHistories) {
    static s8 right[kPcmRingSide], left[kPcmRingSide];
    memset(gSoundRoomVolumeGraphBuffer, 0, sizeof gSoundRoomVolumeGraphBuffer);
    // Right: a full swing in the first 224 samples; left: 0 and 20 by turns.
    for (int i = 0; i < kPcmRingSide; i++) {
        right[i] = (s8)(i < 224 ? (i * 256 / 224) - 128 : 0);
        left[i] = (s8)(i % 2 ? 20 : 0);
    }
    int position = 0;
    SoundRoom_VolumeGraphStep(right, left, &position);
    EXPECT_EQ(position, 224);
    EXPECT_EQ(gSoundRoomVolumeGraphBuffer[kVolumeHistoryLength - 1], 47) << "63 x 3 / 4, capped";
    EXPECT_EQ(gSoundRoomVolumeGraphBuffer[2 * kVolumeHistoryLength - 1], 7) << "range 10: 10 x 3 / 4";
    SoundRoom_VolumeGraphStep(right, left, &position);
    EXPECT_EQ(gSoundRoomVolumeGraphBuffer[kVolumeHistoryLength - 2], 47) << "the older level moved left";
    EXPECT_EQ(gSoundRoomVolumeGraphBuffer[kVolumeHistoryLength - 1], 0) << "silence: level 0";
    // The read position wraps after the ring's length.
    position = kPcmRingSide - 10;
    SoundRoom_VolumeGraphStep(right, left, &position);
    EXPECT_EQ(position, 214);
}

TEST_F(SoundRoomTest, WithNoSongHeardSelectAndAAreRefused) {
    // Blank save memory: no valid record, nothing heard.
    StartSoundRoomScreen(PROC_TREE(3));
    Proc* screen = Proc_Find(gProcScr_SoundRoomUi);
    ASSERT_NE(screen, nullptr);
    Frames(2, 0);
    for (int i = 0; i < 600 && screen->lockCount; i++) Frame(0);   // the slow fade in
    ASSERT_EQ(screen->lockCount, 0);
    Frames(2, 0);
    SoundRoomProc* p = reinterpret_cast<SoundRoomProc*>(screen);
    EXPECT_EQ(p->count, 0);
    TakeLog();
    Press(SELECT_BUTTON);
    Frames(10, 0);
    EXPECT_EQ(p->shuffleActive, 0);
    Press(A_BUTTON);
    Press(DPAD_RIGHT);
    Frames(4, 0);
    EXPECT_EQ(p->selected, 1);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 108"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound 102"), 1);
    Press(B_BUTTON);
    for (int i = 0; i < 600 && Proc_Find(gProcScr_SoundRoomUi); i++) Frame(0);
    EXPECT_EQ(Proc_Find(gProcScr_SoundRoomUi), nullptr);
}

}  // namespace
