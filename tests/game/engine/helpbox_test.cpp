// Help boxes: the size and place a page kind and a point give, the frame's width clamp on the
// sprite side, and the help text at the fastest text speed.
#include <gtest/gtest.h>
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "tests/game/engine/ui_fixture.h"

namespace {

struct RectCase {
    const char* name;
    int kind, textW, textH, pointX, pointY;
    int x, y, w, h;
};

TEST(HelpBoxRect, SizeAndPlaceByKindAndPoint) {
    static const RectCase kCases[] = {
        {"20-px plain text: a 32-px box below the point", HB_EXTINFO_NONE, 20, 16, 100, 40, 100 - 24 + 8, 64, 32, 16},
        {"200-px plain text rounds up to 224", HB_EXTINFO_NONE, 200, 16, 100, 40, 0 + 8, 64, 224, 16},
        {"a point at y 130 opens above", HB_EXTINFO_NONE, 20, 16, 100, 130, 100 - 24 + 8, 130 - 16 - 16 + 8, 32, 16},
        {"weapon page: 160 wide, 32 taller, kept on screen", HB_EXTINFO_WEAPON, 40, 16, 120, 20, 224 - 160 + 8, 44, 160, 48},
        {"staff page: at least 96 wide, 16 taller", HB_EXTINFO_STAFF, 40, 16, 200, 20, 224 - 96 + 8, 44, 96, 32},
    };
    for (const RectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int x, y, w, h;
        GetHelpBoxAltRect(c.kind, c.textW, c.textH, c.pointX, c.pointY, &x, &y, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

class HelpBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        InvalidateActiveMsg();
        LoadHelpBoxGfx(nullptr, -1);
    }
    void TearDown() override {
        ClearHelpBoxText();
        InvalidateActiveMsg();
        UiTest::TearDown();
    }
    static int SpritesPut() {
        int n = 0;
        for (int layer = 0; layer < 16; layer++)
            for (SpriteNode* node = sSpriteLayers[layer].next; node; node = node->next) n++;
        return n;
    }
};

// The right side pieces stand at x + w: a 200-px box is drawn 192 wide.
TEST_F(HelpBoxTest, FrameWidthIsClampedOnTheSpriteSide) {
    ClearSprites();
    DisplayHelpBoxObj(16, 40, 200, 16, 1);
    int rightmost = 0;
    for (SpriteNode* node = sSpriteLayers[0].next; node; node = node->next)
        if (node->x > rightmost) rightmost = node->x;
    EXPECT_EQ(rightmost, 16 + 192);
}

TEST_F(HelpBoxTest, TheFastestTextSpeedFillsTheBoxInOneFrame) {
    gPlaySt.chapterStateBits2 = 3 << 5;
    StartHelpBoxTextInit(0, 0x404);
    Frame(0);
    EXPECT_FALSE(Proc_Find(gProcScr_HelpBoxTextScroll));
    EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 0);
}

TEST_F(HelpBoxTest, TheSlowestTextSpeedTypesOneCharacterEveryOtherFrame) {
    gPlaySt.chapterStateBits2 = 0;
    StartHelpBoxTextInit(0, 0x404);
    Frames(6, 0);
    EXPECT_TRUE(Proc_Find(gProcScr_HelpBoxTextScroll));
    u32 w;
    GetCharTextLen("F", &w);
    EXPECT_LE(Text_GetCursor(&gHelpBoxSt.text[0]), 24);
    EXPECT_GT(Text_GetCursor(&gHelpBoxSt.text[0]), 0);
}

}  // namespace
