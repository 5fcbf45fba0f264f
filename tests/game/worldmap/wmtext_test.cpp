// The world map's text box: shown at the bottom (mode 1) or top, its strip over the text tiles
// in palette 2 once the talk has stopped putting its own lines, its tiles cleared on every
// show, the HBlank's text bit cleared by showing and hiding, and the message printed by the
// sprite talk at column 1, row 15.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/talk.h"
#include "game/worldmap/gmhblank.h"
#include "game/worldmap/wmparts.h"
#include "game/worldmap/wmtext.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

struct Put {
    int x, y, attr2;
    const u16* object;
};

std::vector<Put> Layer(int layer) {
    std::vector<Put> out;
    for (SpriteNode* n = sSpriteLayers[layer].next; n; n = n->next) {
        if (n >= sSpriteLayers && n < sSpriteLayers + 16) break;
        out.push_back({n->x, n->y, n->attr2, n->object});
    }
    return out;
}

class WmTextTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        std::memset(&gWmHblankSt, 0, sizeof gWmHblankSt);
        StartWmTextHandler(PROC_TREE(3));
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        ASSERT_NE(GetWmTextHandler(), nullptr);
    }
    void TearDown() override { EndTalk(); }
    std::vector<Put> Frame(int layer) {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        return Layer(layer);
    }
};

TEST_F(WmTextTest, TheStripFollowsTheMode) {
    EXPECT_TRUE(Frame(kWmTextLayer).empty()) << "hidden at the start";
    struct Case {
        int mode, y;
    };
    for (const Case& c : {Case{1, 111}, Case{0, 0}, Case{2, 0}}) {
        ShowWmText(c.mode);
        std::vector<Put> puts = Frame(kWmTextLayer);
        ASSERT_EQ(puts.size(), 1u) << c.mode;
        EXPECT_EQ(puts[0].x, 0);
        EXPECT_EQ(puts[0].y, c.y) << c.mode;
        EXPECT_EQ(puts[0].attr2, kWmTextChr | kWmTextPalette << 12);
        EXPECT_EQ(puts[0].object, Sprite_WmText);
    }
    HideWmText();
    EXPECT_TRUE(Frame(kWmTextLayer).empty());
}

TEST_F(WmTextTest, ShowClearsTheTextTilesAndBothClearTheHblankBit) {
    u8* tiles = HlvPtr<u8>(kWmTextVram);
    std::memset(tiles, 0x55, kWmTextVramBytes + 32);
    gWmHblankSt.status = 0x05;
    ShowWmText(1);
    EXPECT_EQ(gWmHblankSt.status, 0x04);
    for (u32 i = 0; i < kWmTextVramBytes; i += 97) EXPECT_EQ(tiles[i], 0) << i;
    EXPECT_EQ(tiles[kWmTextVramBytes], 0x55) << "nothing past the 4 KiB";
    std::memset(tiles + kWmTextVramBytes, 0, 32);
    gWmHblankSt.status = 0x05;
    HideWmText();
    EXPECT_EQ(gWmHblankSt.status, 0x04);
}

TEST_F(WmTextTest, TheStripLiesOverTheTalksLinesAtTheBottom) {
    // Piece c of line l: where the talk at column 1, row 15 puts it, from the strip at y 111.
    ASSERT_EQ(Sprite_WmText[0], 16);
    for (int l = 0; l < 2; l++)
        for (int c = 0; c < 8; c++) {
            const u16* piece = Sprite_WmText + 1 + 3 * (l * 8 + c);
            EXPECT_EQ(kWmTextBottomY + (piece[0] & 0xFF), (15 + 1 + 2 * l) * 8);
            EXPECT_EQ(piece[1] & 0x1FF, (1 + 1) * 8 + 32 * c);
            EXPECT_EQ(piece[2], 64 * l + 4 * c);
        }
}

TEST_F(WmTextTest, AMessageIsTypedAsSpriteTextWhileTheStripWaits) {
    ShowWmText(1);
    StartWmTextMsg(1616, 0);
    ASSERT_NE(Proc_Find(gProcScr_Talk), nullptr);
    EXPECT_TRUE(CheckTalkFlag(TALK_FLAG_SPRITE));
    EXPECT_TRUE(CheckTalkFlag(TALK_FLAG_FLUSH));
    EXPECT_TRUE(CheckTalkFlag(TALK_FLAG_4));
    EXPECT_TRUE(CheckTalkFlag(TALK_FLAG_INSTANTSHIFT));
    for (int i = 0; i < 30; i++) Frame(kWmTextLayer);
    EXPECT_TRUE(Frame(kWmTextLayer).empty()) << "the talk puts its own lines while it runs";
    EXPECT_FALSE(Layer(kTalkSpriteLayer).empty());
    // A second message replaces the first.
    StartWmTextMsg(1617, 0);
    EXPECT_NE(Proc_Find(gProcScr_Talk), nullptr);
    EndTalk();
    EXPECT_EQ(Frame(kWmTextLayer).size(), 1u) << "the strip again once the talk ended";
}

}  // namespace
