#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/proc.h"
#include "game/opening/boot_screens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_opening.h"

namespace {

class BootScreensTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        frame = 0;
        SetSoftwareResetFlag(0);
        DisableKeyComboResetEN();
        SetKeyStatus_IgnoreMask(0);
        memset(gKeyStatusPtr, 0, sizeof *gKeyStatusPtr);
        REG_KEYINPUT = 0x3FF;
    }
    void TearDown() override {
        Proc_Init();
        SetSoftwareResetFlag(0);
        DisableKeyComboResetEN();
        SetKeyStatus_IgnoreMask(0);
        REG_KEYINPUT = 0x3FF;
    }
    void Start() { boot = reinterpret_cast<BootScreensProc*>(Proc_Start(ProcScr_GameEarlyStartUI, PROC_TREE(3))); }
    bool Running() const { return Proc_Find(ProcScr_GameEarlyStartUI) != nullptr; }
    // One frame with these keys down.
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = (u16)(~keys & 0x3FF);
        UpdateKeyStatus(gKeyStatusPtr);
        Proc_Run(gProcTreeRootArray[3]);
        frame++;
    }
    bool Shown(int bg) const { return gLCDControlBuffer.dispcnt >> (8 + bg) & 1; }
    BootScreensProc* boot = nullptr;
    int frame = 0;
};

// The notice's wait: from the frame the prompt layer first shows to the frame it goes, with a
// key held from power-on, none, or a fresh press on the given frame of the wait.
TEST_F(BootScreensTest, TheNoticeWaitsForAFreshPressOrAMinute) {
    struct Case {
        const char* what;
        u16 held;          // down from power-on
        int pressAt;       // frame of the wait (1 = its first) with a fresh A; 0 = none
        int waitFrames;
    };
    const Case cases[] = {
        {"no key", 0, 0, kHealthSafetyWaitFrames},
        {"A held from power-on", A_BUTTON, 0, kHealthSafetyWaitFrames},
        {"Start held from power-on", START_BUTTON, 0, kHealthSafetyWaitFrames},
        {"A pressed on the wait's 100th frame", 0, 100, 100},
        {"L pressed on the wait's 2nd frame", 0, 2, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        Start();
        int waitStart = 0, waitEnd = 0;
        while (Running() && !waitEnd && frame < 5000) {
            u16 keys = c.held;
            if (c.pressAt && waitStart && frame + 1 == waitStart + c.pressAt - 1) keys |= (c.pressAt == 2 ? L_BUTTON : A_BUTTON);
            Frame(keys);
            if (!waitStart && Shown(0)) waitStart = frame;
            if (waitStart && !waitEnd && !Shown(0)) waitEnd = frame;
        }
        ASSERT_NE(waitStart, 0) << c.what;
        EXPECT_EQ(waitEnd - waitStart + 1, c.waitFrames) << c.what;
        EXPECT_EQ(boot->status, 0) << c.what;
        Proc_Init();
    }
}

TEST_F(BootScreensTest, TheNoticeFadesInOverThirtyFramesWithEveryKeyIgnored) {
    Start();   // its first command sleeps until the next frame
    Frame();
    EXPECT_EQ(GetKeyStatus_IgnoreMask(), 0x3FF);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    const u16* pal = HlvPtr<const u16>(kRomPalOpAnimHealthSafetyScreen);
    EXPECT_EQ(gPaletteBuffer[1], (u16)((pal[1] & 0x1F) / 30 | ((pal[1] >> 5 & 0x1F) / 30) << 5 | ((pal[1] >> 10) / 30) << 10));
    for (int i = 0; i < 29; i++) Frame();
    EXPECT_EQ(gPaletteBuffer[5], TestCartHealthSafetyColour(5)) << "full colours at counter 30";
    EXPECT_EQ(gPaletteBuffer[16], 0) << "other banks stay black";
}

// The boot screens with a press of B (or Start, A, Select) on a frame of the publisher or the
// developer logo, on a first boot and after a soft reset: does the press cut them short?
TEST_F(BootScreensTest, OnlyBOrStartOnALogoThatMayBeSkippedCutsItShort) {
    struct Case {
        const char* what;
        int softReset;
        int pressStatus;   // the logo the press falls on (1 publisher, 2 developer)
        u16 key;
        bool skips;
    };
    const Case cases[] = {
        {"B on the publisher logo, first boot", 0, 1, B_BUTTON, false},
        {"Start on the publisher logo, first boot", 0, 1, START_BUTTON, false},
        {"B on the developer logo", 0, 2, B_BUTTON, true},
        {"Start on the developer logo", 0, 2, START_BUTTON, true},
        {"A on the developer logo", 0, 2, A_BUTTON, false},
        {"Select on the developer logo", 0, 2, SELECT_BUTTON, false},
        {"B on the publisher logo after a soft reset", 1, 1, B_BUTTON, true},
        {"A on the publisher logo after a soft reset", 1, 1, A_BUTTON, false},
    };
    for (const Case& c : cases) {
        SetUp();
        SetSoftwareResetFlag((u8)c.softReset);
        Start();
        // Through the notice (a press on its wait) to the logo's tenth frame.
        int seen = 0, pressFrame = 0, endFrame = 0;
        while (Running() && frame < 6000) {
            u16 keys = 0;
            if (boot->status == 0 && Shown(0) && frame % 2 == 0) keys = A_BUTTON;
            if (boot->status == c.pressStatus && ++seen == 10) {
                keys = c.key;
                pressFrame = frame + 1;
            }
            Frame(keys);
            if (c.skips && pressFrame && frame == pressFrame + 1) {
                // The next frame saves the colours and shows them at 3/4.
                const u16* saved = HlvPtr<const u16>(kBootFadeBuffer);
                EXPECT_EQ(boot->counter, 3) << c.what;
                for (int i : {1, 17, 33, 49})
                    EXPECT_EQ(gPaletteBuffer[i] & 0x1F, (saved[i] & 0x1F) * 3 / 4) << c.what << ": colour " << i;
            }
        }
        endFrame = frame;
        ASSERT_NE(pressFrame, 0) << c.what;
        if (c.skips)
            EXPECT_EQ(endFrame - pressFrame, 5) << c.what << ": 3/4, 2/4, 1/4, black, and the script's end";
        else
            EXPECT_GT(endFrame - pressFrame, 100) << c.what;
        for (int i = 0; i < 512; i++) ASSERT_EQ(gPaletteBuffer[i], 0) << c.what << ": colour " << i;
        EXPECT_TRUE(CheckCanKeyComboReset()) << c.what;
        Proc_Init();
    }
}

TEST_F(BootScreensTest, AfterASoftResetThePublisherLogoComesFirst) {
    SetSoftwareResetFlag(1);
    Start();
    Frame();
    EXPECT_EQ(boot->status, 1);
    EXPECT_EQ(GetKeyStatus_IgnoreMask(), 0) << "the notice's key mask is never set";
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

// A first boot without keys but the one that ends the notice: the logos' fades in their banks
// and the whole timeline.
TEST_F(BootScreensTest, TheLogosFadeThroughTheirOwnBanks) {
    Start();
    int pressed = 0;
    u16 kaldrinFull = 0, tessarynFull = 0;
    int tessarynFullAt = 0;
    while (Running() && frame < 6000) {
        u16 keys = 0;
        if (boot->status == 0 && Shown(0) && !pressed++) keys = A_BUTTON;
        Frame(keys);
        if (boot->status == 1 && gPaletteBuffer[2] == TestCartKaldrinColour(2)) kaldrinFull = gPaletteBuffer[2];
        if (boot->status == 2 && gPaletteBuffer[16 + 2] == TestCartTessarynColour(0, 2) &&
            gPaletteBuffer[48 + 3] == TestCartTessarynColour(2, 3) && !tessarynFullAt) {
            tessarynFull = gPaletteBuffer[18];
            tessarynFullAt = frame;
            EXPECT_TRUE(Shown(1));
            EXPECT_FALSE(Shown(0));
        }
    }
    EXPECT_EQ(kaldrinFull, TestCartKaldrinColour(2));
    EXPECT_EQ(tessarynFull, TestCartTessarynColour(0, 2));
    // From the developer logo's full colours: 60 frames shown, 40 fading, 60 black, then the
    // frame the script ends on.
    EXPECT_EQ(frame - tessarynFullAt, 60 + 40 + 60 + 1);
    for (int i = 0; i < 512; i++) ASSERT_EQ(gPaletteBuffer[i], 0) << i;
}

TEST(BootScreensPalette, ChannelsScaleTruncatedAndFullCopiesUnchanged) {
    const u16 src[16] = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x1234};
    struct Case {
        int num, den;
        u16 first;
    };
    const Case cases[] = {{0, 30, 0}, {1, 30, 1 | 1 << 5 | 1 << 10}, {15, 30, 15 | 15 << 5 | 15 << 10}, {30, 30, 0x7FFF}, {40, 30, 0x7FFF}};
    for (const Case& c : cases) {
        OpAnimHS_BrightenPalette(src, 2, 1, c.num, c.den);
        EXPECT_EQ(gPaletteBuffer[32], c.first) << c.num << "/" << c.den;
    }
}

}  // namespace
