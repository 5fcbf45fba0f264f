// The text engine on screen, end to end: two campaign messages decoded, drawn into BG0 text
// lines on the display set up as a screen sets it up, uploaded as the VBlank uploads them and
// composed by the renderer into a frame with a committed hash and a committed crop (looked at
// when it was made: "Brave Sword" over "Armour", white ink with a dark shadow on black).
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "tests/port/render_scene.h"
#include "tests/support/run_program.h"
#include "tools/testcart/testcart.h"

using namespace render_scene;

namespace {

// The campaign's messages (tools/testcart/campaign/messages.txt), in capitals and small
// letters of the test font.
constexpr int kMsgBraveSword = 0x121;
constexpr int kMsgArmour = 0x112;

// The two lines: 8 chrs each, at tile column 1 of tile rows 2 and 4.
constexpr int kTextChrs = 8;
constexpr int kTextColumn = 1;
constexpr int kTextRows[2] = {2, 4};
constexpr int kCropX = 8 * kTextColumn, kCropY = 8 * kTextRows[0], kCropW = 8 * kTextChrs, kCropH = 32;

constexpr u32 kFrameHash = 0xE2410C17;

// The frame's rectangle as the port's PPM dump writes it.
std::vector<unsigned char> FrameCropPpm(int x0, int y0, int w, int h) {
    std::vector<u16> pixels;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) pixels.push_back(Pixel(x, y));
    const std::string dir = MakeTempDir(), path = dir + "/text.ppm";
    EXPECT_EQ(RenderDumpPpm555Size(path.c_str(), pixels.data(), w, h), 0);
    std::vector<unsigned char> bytes = ReadBytes(path);
    std::filesystem::remove_all(dir);
    return bytes;
}

class TextPictureTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMachine();
        StartRenderer();
        memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
        memset(gPaletteBuffer, 0, sizeof gPaletteBuffer);
        ClearTileRigistry();
        gPlaySt.chapterWeatherId = 0;
        InvalidateActiveMsg();
    }
    void TearDown() override { InvalidateActiveMsg(); }

    // What a screen does before its first frame: backgrounds, the blend off, the system
    // font with its palette, and one text line per message on BG0.
    static void BuildScreen() {
        SetupBackgrounds(nullptr);
        SetDefaultColorEffects();
        SetLang(1);
        ResetText();
        static Text lines[2];
        const int messages[2] = {kMsgBraveSword, kMsgArmour};
        for (int i = 0; i < 2; i++) {
            InitText(&lines[i], kTextChrs);
            Text_SetColor(&lines[i], TEXT_COLOR_SYSTEM_WHITE);
            Text_DrawString(&lines[i], GetStringFromIndex(messages[i]));
            PutText(&lines[i], gBG0TilemapBuffer + 32 * kTextRows[i] + kTextColumn);
        }
        BG_EnableSyncByMask(1);
    }
    // The VBlank's uploads after a finished main pass, then the frame drawn.
    static void VBlankAndRender() {
        SyncLoOam();
        FlushLCDControl();
        FlushBackgrounds();
        FlushTiles();
        SyncHiOam();
        RenderOneFrame();
    }
};

TEST_F(TextPictureTest, CampaignMessagesDrawnOnBg0RenderToTheCommittedPicture) {
    BuildScreen();
    VBlankAndRender();

    // The upper line's B: its top-left pixel is ink (colour 3 of the cartridge's text
    // palette), the pixel after its top stroke the shadow (1), and left of it the backdrop,
    // which the font set-up made black.
    const int bx = kCropX, by = kCropY + 4;
    EXPECT_EQ(Pixel(bx, by), TestCartPalTextColour(3));
    EXPECT_EQ(Pixel(bx + 3, by), TestCartPalTextColour(1));
    EXPECT_EQ(Pixel(bx - 1, by), 0);
    // Nothing outside the two lines.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 240; x++)
            if (x < kCropX || x >= kCropX + kCropW || y < kCropY || y >= kCropY + kCropH) {
                ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
            }

    EXPECT_EQ(RenderFrameHash(), RenderHashFrame555(gRenderFrame555));
    EXPECT_EQ(RenderFrameHash(), kFrameHash) << "0x" << std::hex << RenderFrameHash();
    if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
        RenderDumpPpm555((std::string(dir) + "/text_messages_frame.ppm").c_str(), gRenderFrame555);

    const std::vector<unsigned char> got = FrameCropPpm(kCropX, kCropY, kCropW, kCropH);
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/engine/golden/text_messages.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, got);
    EXPECT_EQ(got, ReadBytes(ref));
}

}  // namespace
