// The game-over screen on the running test chapter: the fog layers fade in, a press (or 1,500
// frames without one) fades it out and ends it, and its HBlank handler goes with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/opening/gameover.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/render.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

class GameOverScreenTest : public bmaptest::BattleMapTest {
protected:
    // Frames with the keys held (A_BUTTON and so on), the game's own frame handlers running.
    static void Frames(int n, u16 held = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }
    int Screen() const { return Proc_Find(ProcScr_GameOverScreen) != nullptr; }
    void StartOnTheChapter() {
        ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
        for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
        ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
        // As the game-over task leaves it: the map settled (its camera no longer scrolling), and
        // held by the event that shows the screen, so the player's turn takes no key.
        Frame(150);
        LockGame();
        StartGameOverScreen(nullptr);
        ASSERT_TRUE(Screen());
    }
};

TEST_F(GameOverScreenTest, FadesInOverTheFogAndAPressEndsIt) {
    gRenderEnabled = 1;
    RenderInit();
    StartOnTheChapter();
    Frames(60);
    // MV8PC_GOLDEN_DUMP=DIR writes the picture out to look at.
    if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
        RenderDumpPpm555((std::string(dir) + "/gameover_60.ppm").c_str(), gRenderFrame555);
    int lit = 0;
    for (int i = 0; i < 240 * 160; i++) lit += gRenderFrame555[i] != 0;
    EXPECT_GT(lit, 240 * 160 / 4) << "the fog layers show after 60 frames";
    EXPECT_EQ(BG_GetMapBuffer(3)[0], 0x4100) << "the fog's first tile, palette 4";
    EXPECT_EQ(BG_GetMapBuffer(2)[15], 0x4500) << "the overlay mirrored";
    EXPECT_EQ(GameOverBlendForLine(40), 13);
    Frames(200);
    if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
        RenderDumpPpm555((std::string(dir) + "/gameover_260.ppm").c_str(), gRenderFrame555);
    EXPECT_TRUE(Screen()) << "it waits for a key";
    Frames(2, A_BUTTON);
    Frames(40);
    EXPECT_FALSE(Screen()) << "a press fades it out in 33 frames";
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "every layer hidden";
}

TEST_F(GameOverScreenTest, WithoutAKeyItEndsAfterItsWait) {
    StartOnTheChapter();
    int frames = 0;
    while (Screen() && frames < 3000) {
        Frames(1);
        frames++;
    }
    EXPECT_FALSE(Screen());
    // The fade in (22 ticks, one every 8th frame), the 1,500-frame wait and the fade out.
    EXPECT_GE(frames, kGameOverIdleFrames + 33);
    EXPECT_LE(frames, kGameOverIdleFrames + 33 + 22 * 8 + 8);
}

}  // namespace
