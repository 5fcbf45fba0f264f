// The sound room on the test campaign's six songs: availability and the completion
// percentage from the record, the shuffle order, stepping through the available rows, the
// level meters, and the screen's keys.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/display.h"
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

// The sprites put on one layer this frame: position, template and attribute 2.
struct Put {
    int x, y;
    const u16* object;
    int attr2;
    bool operator==(const Put&) const = default;
};
std::vector<Put> LayerSprites(int layer) {
    std::vector<Put> puts;
    for (SpriteNode* node = sSpriteLayers[layer].next; node && node->object; node = node->next)
        puts.push_back({node->x, node->y, node->object, node->attr2});
    return puts;
}
bool Has(const std::vector<Put>& puts, const Put& want) {
    for (const Put& p : puts)
        if (p == want) return true;
    return false;
}
const Put* Find(const std::vector<Put>& puts, const u16* object) {
    for (const Put& p : puts)
        if (p.object == object) return &p;
    return nullptr;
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
    // The screen opened on a fresh save memory whose record has heard `songs`, run until it
    // takes keys; null when it did not open or never got there.
    static SoundRoomProc* OpenWith(std::vector<int> songs) {
        memset(HlvPtr(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        SoundRoomSaveData record = RecordOf(songs);
        WriteSoundRoomSaveData(&record);
        StartSoundRoomScreen(PROC_TREE(3));
        Proc* screen = Proc_Find(gProcScr_SoundRoomUi);
        if (!screen) return nullptr;
        Frames(2, 0);
        for (int i = 0; i < 600 && (screen->lockCount || MusicProc4Exists()); i++) Frame(0);
        if (screen->lockCount) return nullptr;
        Frames(2, 0);
        return reinterpret_cast<SoundRoomProc*>(screen);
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

// The sprites the player sees: the title's sprite text on its backdrop and the three key
// prompts in the main view; in shuffle play the banner, the seek bar whose indicator moves
// with the play time, and the time as m:ss.
TEST_F(SoundRoomTest, TheTitleKeysAndShufflePanelAreSpritesFollowingThePlayTime) {
    SoundRoomProc* p = OpenWith({2, 9, 52, 64, 67, 33});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count, 6);

    // The main view: title pieces at y 6 (text at 14), key prompts at x 17.
    std::vector<Put> title = LayerSprites(4);
    int textPieces = 0, backPieces = 0;
    for (const Put& t : title) {
        if (t.y == 14 && t.attr2 >= 0xB200 && t.attr2 < 0xB214 && (t.attr2 - 0xB200) % 4 == 0 && t.x == 36 + 8 * (t.attr2 - 0xB200)) textPieces++;
        if (t.y == 6 && (t.attr2 == 0xCB00 + (t.x - 24) / 8) && (t.x - 24) % 64 == 0) backPieces++;
    }
    EXPECT_EQ(textPieces, 5);
    EXPECT_EQ(backPieces, 3);
    std::vector<Put> keys = LayerSprites(11);
    EXPECT_TRUE(Has(keys, {17, 88, gSprite_SoundRoom_AButtonPlay, 0x3000}));
    EXPECT_TRUE(Has(keys, {17, 104, gSprite_SoundRoom_StartButtonStop, 0x3000}));
    EXPECT_TRUE(Has(keys, {17, 120, gSprite_SoundRoom_SelectButtonRandom, 0x3000}));
    EXPECT_EQ(Find(LayerSprites(0), gSprite_RandomModeBanner), nullptr) << "no banner outside shuffle play";
    // The title's glyphs are in the first sprite text's tiles (sprite VRAM 0x06014000 on).
    const u8* tiles = HlvPtr<u8>(0x06014000);
    bool inked = false;
    for (int i = 0; i < 64 * 32 && !inked; i++) inked = tiles[i] != 0;
    EXPECT_TRUE(inked) << "the song title is drawn into the sprite text";

    // Shuffle play from row 3 (song 64, 9:50 long): the panel slides in (title offset 12), then
    // the song plays.
    for (int i = 0; i < 3; i++) Press(DPAD_RIGHT);
    Frames(2, 0);
    ASSERT_EQ(p->selected, 3);
    Press(SELECT_BUTTON);
    for (int i = 0; i < 200 && !(p->shuffleActive && p->titleOffset == 12 && p->playing != 255); i++) Frame(0);
    ASSERT_EQ(p->titleOffset, 12);
    ASSERT_NE(p->playing, 255);
    const int length = gSoundRoomTable[p->playing].length;
    ASSERT_GT(length, 0);
    const struct { int counter; int minutes, tens, ones; } times[] = {
        {2, 0, 0, 0}, {60 * 75 + 1, 1, 1, 5}, {60 * 589 + 1, 9, 4, 9},
    };
    for (auto c : times) {
        p->playCounter = (u16)(c.counter - 1);   // the worker adds 1 this frame
        Frame(0);
        const int counter = p->playCounter;
        ASSERT_EQ(counter, c.counter);
        ASSERT_EQ(p->playing, 3);
        std::vector<Put> panel = LayerSprites(0);
        const int b = 8 * 12 + 36;
        EXPECT_TRUE(Has(panel, {4, (100 - 96) | 0x400, gSprite_RandomModeBanner, 0x5000})) << "semi-transparent";
        EXPECT_TRUE(Has(panel, {124, b + 1, gSprite_MusicPlayer_SeekBar, 0x4000}));
        EXPECT_TRUE(Has(panel, {124 + counter * 66 / (length + 120), b, gSprite_MusicPlayer_SeekBarIndicator, 0x4000}))
            << counter;
        EXPECT_TRUE(Has(panel, {48, b, gSprite_MusicPlayer_Time, 0x4000}));
        EXPECT_TRUE(Has(panel, {88, b, gSpriteArray_MusicPlayer_TimeNumbers[c.minutes], 0x4000})) << counter;
        EXPECT_TRUE(Has(panel, {96, b, gSprite_MusicPlayer_Colon, 0x4000}));
        EXPECT_TRUE(Has(panel, {104, b, gSpriteArray_MusicPlayer_TimeNumbers[c.tens], 0x4000})) << counter;
        EXPECT_TRUE(Has(panel, {112, b, gSpriteArray_MusicPlayer_TimeNumbers[c.ones], 0x4000})) << counter;
    }
    // The title moved down with the panel: y = 8 x 12 + 6.
    const Put* back = nullptr;
    const std::vector<Put> titleSprites = LayerSprites(4);
    for (const Put& t : titleSprites)
        if (t.attr2 == 0xCB00) back = &t;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->y, 102);
    EraseSoundRoomSaveData();
}

// Select slides the main view out: the song numbers (BG2) and the completion line (BG0)
// move s tiles to the right on each frame (s = 3n^2 / 8), copied from the saved maps and
// clipped at the map's edge; leaving shuffle play slides them back to the same maps.
TEST_F(SoundRoomTest, TheMainViewSlidesOutAndBackAsCopiesOfItsMaps) {
    SoundRoomProc* p = OpenWith({2, 9, 52});
    ASSERT_NE(p, nullptr);
    const std::vector<u16> bg0(BG_GetMapBuffer(0), BG_GetMapBuffer(0) + 32 * 32);
    const std::vector<u16> bg1(BG_GetMapBuffer(1), BG_GetMapBuffer(1) + 32 * 32);
    const std::vector<u16> bg2(BG_GetMapBuffer(2), BG_GetMapBuffer(2) + 32 * 32);
    ASSERT_NE(std::count(bg0.begin() + 6 * 32 + 15, bg0.begin() + 6 * 32 + 26, 0), 11) << "the completion line";
    ASSERT_NE(std::count(bg2.begin(), bg2.end(), 0), 32 * 32) << "the song numbers";

    // Each slide frame: the maps as the saved ones moved by s.
    auto movedBy = [&](int s, std::string* why) {
        const u16* now0 = BG_GetMapBuffer(0);
        const u16* now2 = BG_GetMapBuffer(2);
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                const int from = x - s;
                const u16 want2 = from >= 12 && from < 28 ? bg2[y * 32 + from] : 0;
                const u16 want0 = (y == 6 || y == 7) && from >= 15 && from < 26 ? bg0[y * 32 + from] : 0;
                if (now2[y * 32 + x] != want2 || now0[y * 32 + x] != want0) {
                    *why = "s " + std::to_string(s) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    return false;
                }
            }
        return true;
    };
    Frame(0);
    Frame(SELECT_BUTTON);
    std::vector<int> out;
    for (int i = 0; i < 20; i++) {
        if (p->handHidden && p->slideFrame >= 1) {
            out.push_back(p->slide);
            std::string why;
            EXPECT_TRUE(movedBy(p->slide, &why)) << why;
            EXPECT_EQ(p->panelOffset, -(2 * p->slide / 3));
        }
        if (p->slide == 24) break;
        Frame(0);
    }
    EXPECT_EQ(out, (std::vector<int>{0, 1, 3, 6, 9, 13, 18, 24}));
    for (int i = 0; i < 100 && !(p->shuffleActive && p->playing != 255); i++) Frame(0);
    ASSERT_TRUE(p->shuffleActive);
    Frames(30, 0);
    Press(SELECT_BUTTON);
    for (int i = 0; i < 100 && (p->shuffleActive || p->handHidden); i++) Frame(0);
    ASSERT_FALSE(p->handHidden);
    EXPECT_EQ(p->slide, 0);
    EXPECT_EQ(std::vector<u16>(BG_GetMapBuffer(0), BG_GetMapBuffer(0) + 32 * 32), bg0) << "the completion line back";
    EXPECT_EQ(std::vector<u16>(BG_GetMapBuffer(1), BG_GetMapBuffer(1) + 32 * 32), bg1) << "the panels back";
    EXPECT_EQ(std::vector<u16>(BG_GetMapBuffer(2), BG_GetMapBuffer(2) + 32 * 32), bg2) << "the numbers back";
    Press(B_BUTTON);
    for (int i = 0; i < 200 && Proc_Find(gProcScr_SoundRoomUi); i++) Frame(0);
    EraseSoundRoomSaveData();
}

}  // namespace
