// The whole-screen flashes and white fades against the VBlank's palette upload: what palette
// memory holds after each VBlank, a game palette change in the same frame waiting for the
// flash, and the upload back on however the effect ends.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrflash.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

u16* Pltt() { return HlvPtr<u16>(HLV_PLTT_BASE); }

class EkrFlashTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        // Only the palette is uploaded here: no tile map is marked, no colour addition.
        sModifiedBGs = 0;
        gLCDControlBuffer.colorAddition = 0;
        SetPaletteUploadOn();
        for (int i = 0; i < 512; i++) gPaletteBuffer[i] = (u16)(i & 0x1F);   // reds 0..31
        VBlank();
    }
    void TearDown() override {
        Proc_Init();
        SetPaletteUploadOn();
    }
    // The VBlank handler's part: tree 0, then the uploads.
    static void VBlank() {
        Proc_Run(gProcTreeRootArray[0]);
        FlushBackgrounds();
    }
    static bool All(u16 colour) {
        for (int i = 0; i < 512; i++)
            if (Pltt()[i] != colour) return false;
        return true;
    }
    static bool Game() { return memcmp(Pltt(), gPaletteBuffer, 1024) == 0; }
};

TEST_F(EkrFlashTest, AOneFrameFlashShowsForOneVBlankThenTheGamesPalette) {
    struct Case {
        bool white;
        int frames;
    };
    for (const Case c : {Case{true, 1}, Case{false, 1}, Case{true, 4}}) {
        SCOPED_TRACE(c.frames * 2 + c.white);
        if (c.white) NewEfxFlashBgWhite(nullptr, c.frames);
        else NewEfxFlashBgBlack(nullptr, c.frames);
        for (int n = 0; n < c.frames; n++) {
            VBlank();
            EXPECT_TRUE(All(c.white ? 0xFFFF : 0x0000)) << n;
        }
        VBlank();
        EXPECT_TRUE(Game());
        EXPECT_EQ(IsPaletteUploadOff(), 0);
    }
}

TEST_F(EkrFlashTest, AGamePaletteChangeDuringTheFlashWaitsForItsEnd) {
    NewEfxFlashBgWhite(nullptr, 3);
    VBlank();
    // The main pass between two VBlanks changes a palette and asks for the upload.
    const u16 blue[16] = {0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00,
                          0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00};
    CopyToPaletteBuffer(blue, 5 * 32, 32);
    EnablePaletteSync();
    FlushBackgrounds();   // an upload before the flash's next step
    EXPECT_TRUE(All(0xFFFF));
    VBlank();
    VBlank();
    EXPECT_TRUE(All(0xFFFF));
    VBlank();
    EXPECT_TRUE(Game());
    EXPECT_EQ(Pltt()[5 * 16 + 3], 0x7C00) << "the change made during the flash shows after it";
}

TEST_F(EkrFlashTest, WhiteFadesHoldThenFadeThenGiveThePaletteBack) {
    // Out: the game's colours for hold + 1 VBlanks, then whiter to white over fade + 1.
    NewEfxWhiteOUT(nullptr, 2, 4);
    std::vector<u16> red1;
    for (int n = 0; n < 3 + 5; n++) {
        VBlank();
        red1.push_back(Pltt()[1]);
    }
    EXPECT_EQ(red1, (std::vector<u16>{1, 1, 1, 1, 0x1CE8, 0x3DF0, 0x5EF7, 0x7FFF}));
    VBlank();
    EXPECT_TRUE(Game());
    // In: white for the hold, then back to the game's colours.
    NewEfxWhiteIN(nullptr, 0, 2);
    VBlank();
    EXPECT_TRUE(All(0x7FFF));
    VBlank();
    EXPECT_TRUE(All(0x7FFF));
    VBlank();
    VBlank();
    EXPECT_EQ(Pltt()[1], 1);
    VBlank();
    EXPECT_TRUE(Game());
}

TEST_F(EkrFlashTest, AnEffectEndedEarlyLetsTheUploadGoOn) {
    Proc* flash = NewEfxWhiteOUT(nullptr, 10, 10);
    VBlank();
    EXPECT_EQ(IsPaletteUploadOff(), 1);
    Proc_End(flash);
    VBlank();
    EXPECT_TRUE(Game());
}

}  // namespace
