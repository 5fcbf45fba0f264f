// The hit backgrounds on bare anims and the test cartridge's art: the normal hit's white flash
// on its first frame and its burst from the fourth (held in the effects' count for 16 frames),
// the piercing form chosen by the attacker's round, the critical's 16-frame palette cycle, and
// BG1 over the struck unit at range.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrsetup.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

class EkrHitBgTest : public testing::Test {
protected:
    Anim anims[4] = {};

    void SetUp() override {
        Proc_Init();
        for (int i = 0; i < 4; i++) {
            anims[i] = Anim{};
            anims[i].state2 = (u16)((i / 2) << 9 | (i & 1 ? 0x100 : 0));
            anims[i].roundCount = 1;
            gAnims[i] = &anims[i];
        }
        for (u16& e : gAnimRoundData) e = 0xFFFF;
        gAnimRoundData[0] = 0;
        gAnimRoundData[1] = 6;
        gEfxBgSemaphore = 0;
        gEkrDistanceType = 0;
        BG_Fill(gBG1TilemapBuffer, 0);
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
    }
    void TearDown() override {
        Proc_Init();
        SetPaletteUploadOn();
        for (Anim*& a : gAnims) a = nullptr;
        gEkrDistanceType = 0;
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[0]);
    }
    static int Bg1Tiles() {
        int n = 0;
        for (int i = 0; i < 32 * 32; i++) n += gBG1TilemapBuffer[i] != 0;
        return n;
    }
};

TEST_F(EkrHitBgTest, TheNormalHitFlashesThenBurstsOverTheStruckUnit) {
    struct Case {
        int distance;
        u16 flags;        // the attacker's round
        u32 palette;      // the burst's colours
        int bg1x;
    };
    for (const Case c : {Case{0, 0, 0x085E9150, 0}, Case{1, 0x200, 0x085D1470, 232}}) {
        SCOPED_TRACE(c.distance);
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        gAnimRoundData[0] = c.flags;   // the round word: flags above the type
        NewEfxNormalEffect(gAnims[0]);
        std::vector<int> count;
        bool flashed = false;
        for (int n = 1; n <= 30; n++) {
            Frame();
            flashed = flashed || IsPaletteUploadOff();
            count.push_back(gEfxBgSemaphore);
            if (n == 6) {
                EXPECT_GT(Bg1Tiles(), 0) << "the burst's map on BG1";
                EXPECT_EQ(gPaletteBuffer[16 + 1], *HlvPtr<const u16>(c.palette + 2));
                EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[1].x, c.bg1x);
            }
        }
        EXPECT_TRUE(flashed);
        // From frame 4 for 16 frames the effects' count holds the scripts; BG1 clear after.
        EXPECT_EQ(count[2], 0);
        EXPECT_EQ(count[3], 1);
        EXPECT_EQ(count[3 + 16], 1);
        EXPECT_EQ(count[3 + 17], 0);
        EXPECT_EQ(Bg1Tiles(), 0);
    }
}

TEST_F(EkrHitBgTest, TheCriticalCyclesItsSixteenPalettesAndClearsOnTheSeventeenthFrame) {
    NewEfxPierceCritical(gAnims[2]);
    std::vector<u16> colour;
    int tiles = 0;
    for (int n = 1; n <= 20; n++) {
        Frame();
        colour.push_back(gPaletteBuffer[16 + 1]);
        if (n == 3) tiles = Bg1Tiles();
        EXPECT_EQ(gEfxBgSemaphore, 0) << "the critical's burst is not counted";
    }
    EXPECT_GT(tiles, 0);
    for (int i = 0; i < 16; i++) EXPECT_EQ(colour[1 + i], *HlvPtr<const u16>(0x085E8108 + 32 * i + 2)) << i;
    EXPECT_EQ(Bg1Tiles(), 0);
}

}  // namespace
