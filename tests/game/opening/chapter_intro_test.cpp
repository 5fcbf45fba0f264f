// Chapter titles: the palette the banner flags pick, the title ids of saved and running play
// states, the name strip's tile map and an id past the table; the game-over screen's
// per-line blend; the bounded unpacking the screens use.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "game/opening/chapter_intro.h"
#include "game/opening/gameover.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

TEST(ChapterTitle, PaletteFlags) {
    const struct {
        int flags, index;
    } cases[] = {
        {0x00, 0},  {0x01, 0},  {0x02, 1},  {0x08, 10}, {0x09, 10}, {0x0A, 11}, {0x10, 0},  {0x14, 0},
        {0x20, 2},  {0x40, 4},  {0x04, 4},  {0x24, 6},  {0x44, 8},  {0x64, 10}, {0x66, 11}, {0x80, 0},
        {0x82, 1},  {0x88, 0},  {0x18, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(GetChapterTitlePaletteIndex(c.flags), c.index) << "flags 0x" << std::hex << c.flags;

    // The outline flag reads the set 12 palettes before the text set.
    const u16* text = static_cast<const u16*>(FindContentAsset("Pal_ChapterTitleText"));
    const u16* outline = static_cast<const u16*>(FindContentAsset("gPal_08A07AD8"));
    ASSERT_TRUE(text && outline);
    EXPECT_EQ(text, outline + 12 * 16);
    PutChapterTitlePalette(0x08, 5);
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 5 * 16, text + 10 * 16, 32), 0);
    PutChapterTitlePalette(0x09 | 0x02, 26);
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 26 * 16, outline + 11 * 16, 32), 0);
    u16 before[16];
    std::memcpy(before, gPaletteBuffer + 31 * 16, 32);
    PutChapterTitlePalette(0x08, 32);   // no such bank
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 31 * 16, before, 32), 0);
}

TEST(ChapterTitle, TitleIdsOfPlayStates) {
    PlaySt saved{};
    EXPECT_EQ(GetChapterTitleExtra(nullptr), 84);
    saved.chapterIndex = 1;
    EXPECT_EQ(GetChapterTitleExtra(&saved), 1) << "the chapter's own title";
    saved.chapterStateBits = 0x20;
    EXPECT_EQ(GetChapterTitleExtra(&saved), 85) << "a completed game";
    saved.chapterStateBits = 0x24;
    EXPECT_EQ(GetChapterTitleExtra(&saved), 87) << "the extra-map choice first";

    // Chapter 15 lies on node 5, the second monster place of the test world map.
    std::memset(&gGmData, 0, sizeof gGmData);
    PlaySt running{};
    EXPECT_EQ(GetChapterTitleWM(nullptr), 84);
    running.chapterIndex = 15;
    EXPECT_EQ(GetChapterTitleWM(&running), 71);
    running.chapterIndex = 10;   // node 3, the first
    EXPECT_EQ(GetChapterTitleWM(&running), 70);
    gGmData.nodes[3].state = 0x03;   // now the pending story node
    EXPECT_EQ(GetChapterTitleWM(&running), 0) << "the story chapter's own title (chapter 10: none set)";
    running.chapterStateBits = 0x04;
    EXPECT_EQ(GetChapterTitleWM(&running), 70) << "after the story: the skirmish title again";
    running.chapterIndex = 1;
    EXPECT_EQ(GetChapterTitleWM(&running), 1) << "no monster place";
    std::memset(&gGmData, 0, sizeof gGmData);
}

TEST(ChapterTitle, SharedImagesAndIdsPastTheTable) {
    // Rows without an image of their own share one; rows past the table have none.
    EXPECT_EQ(GetChapterTitleImage(0), FindContentAsset("chap_title_0"));
    EXPECT_EQ(GetChapterTitleImage(4), FindContentAsset("chap_title_4"));
    EXPECT_EQ(GetChapterTitleImage(88), nullptr);
    EXPECT_EQ(GetChapterTitleImage(-1), nullptr);

    // The name strip: 64 entries from the name tile on, in the given palette.
    u16 map[70] = {};
    PutChapterTitleGfx(640, 2);
    PutChapterTitleNameTsaExt(map + 3, 5);
    EXPECT_EQ(map[2], 0);
    EXPECT_EQ(map[3], 640 | 5 << 12);
    EXPECT_EQ(map[66], (640 + 63) | 5 << 12);
    EXPECT_EQ(map[67], 0);
    // The strip of title 2 is in VRAM at tile 640; an id past the table draws nothing past
    // its place and the strip of title 84 (none in the test set) leaves the tiles alone.
    u8* tiles = HlvPtr<u8>(0x06000000 + 640 * 32);
    std::vector<u8> strip(tiles, tiles + 64 * 32);
    PutChapterTitleGfx(640, 300);
    EXPECT_EQ(std::vector<u8>(tiles, tiles + 64 * 32), strip);
    PutChapterTitleGfx(640, 3);
    EXPECT_NE(std::vector<u8>(tiles, tiles + 64 * 32), strip) << "each test title has a strip of its own";
}

TEST(GameOverScreen, BlendFadesTowardTheEdges) {
    const int cases[][2] = {{0, 0}, {2, 0}, {3, 1}, {30, 10}, {50, 16}, {51, 16}, {80, 16},
                            {109, 16}, {110, 16}, {111, 16}, {130, 10}, {158, 0}, {160, 0}, {161, 0}, {227, 0}};
    for (const auto& c : cases) EXPECT_EQ(GameOverBlendForLine(c[0]), c[1]) << "line " << c[0];
}

TEST(DecompressBounded, RefusesDataLargerThanItsPlace) {
    const u8* strip = static_cast<const u8*>(FindContentAsset("chap_title_1"));
    ASSERT_TRUE(strip);
    std::vector<u8> out(4096, 0xAA);
    EXPECT_FALSE(DecompressBounded(strip, out.data(), 2047));
    EXPECT_EQ(out[0], 0xAA) << "nothing written";
    EXPECT_TRUE(DecompressBounded(strip, out.data(), 2048));
    EXPECT_EQ(out[2048], 0xAA) << "nothing past the 2,048 bytes";
}

}  // namespace

#include "game/bmap/weather.h"
#include "game/data/content.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

// Under flames the map's red gradient follows the palettes while the intro fades the map in:
// palettes 7-10 as they stand, red raised 2 a step, so the lower screen's bands fade with it.
class FlamesIntroTest : public bmaptest::BattleMapTest {
protected:
    void TearDown() override {
        LoadContentTables();   // the chapter's weather back
        bmaptest::BattleMapTest::TearDown();
    }
};

TEST_F(FlamesIntroTest, TheFadeToTheMapBuildsTheFlamesGradient) {
    gChapterDataTable[bmaptest::kChapterT00].initialWeather = WEATHER_FLAMES;
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    ASSERT_EQ(gPlaySt.chapterWeatherId, WEATHER_FLAMES);
    for (int i = 0; i < 60 && !Proc_Find(gProcScr_ChapterIntro); i++) Frame();
    ASSERT_NE(Proc_Find(gProcScr_ChapterIntro), nullptr);
    // While the intro runs.
    bool built = false;
    for (int i = 0; i < 700 && !built && Proc_Find(gProcScr_ChapterIntro); i++) {
        std::memset(gWfxFlamesGradient, 0, sizeof gWfxFlamesGradient);
        Frame();
        for (int c = 0; c < 64; c++) built |= gWfxFlamesGradient[c] != 0;
        if (!built) continue;
        // The first band: palettes 7-10 with red raised by 2 (at most 31).
        for (int c = 0; c < 64; c++) {
            const u16 source = gPaletteBuffer[7 * 16 + c];
            const int red = (source & 0x1F) + 2 > 31 ? 31 : (source & 0x1F) + 2;
            EXPECT_EQ(gWfxFlamesGradient[c], (u16)((source & ~0x1F) | red)) << "colour " << c;
        }
    }
    EXPECT_TRUE(built) << "no frame of the intro built the gradient from the palettes";
}

}  // namespace
