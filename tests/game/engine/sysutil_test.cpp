/*
 * Checks the screen helpers (fades, palette mixes, affine backgrounds, bitmap copies, background
 * effects, box sprites and sprite text) through the buffers they write. Most helpers start a proc,
 * so a test starts one, runs proc trees 3 and 4 one frame at a time and reads the palette,
 * display, tilemap or sprite buffers in between. These buffers are globals shared by the tests, so
 * SetUp clears several of them, and tests that touch others reset those themselves. The expected
 * values depend on the exact frame.
 */
#include "game/engine/sysutil.h"
#include <gtest/gtest.h>
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_widgets.h"

namespace {

class SysUtilTest : public testing::Test {
protected:
    // Also called inside tests between the cases of a loop, so that procs and colours of one case
    // do not reach the next.
    void SetUp() override {
        Proc_Init();
        memset(&gLCDControlBuffer, 0, sizeof(gLCDControlBuffer));
        memset(gPaletteBuffer, 0, sizeof(gPaletteBuffer));
        BG_Fill(gBG2TilemapBuffer, 0);
        ClearSprites();
    }
    static void Frame() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // Frames until no proc of the script is left (at most limit).
    static int FramesUntilGone(const ProcCmd* script, int limit = 1000) {
        int n = 0;
        while (Proc_Find(script) && n < limit) {
            Frame();
            n++;
        }
        return n;
    }
};

void Park(Proc*) {}
const ProcCmd kParent[] = {PROC_REPEAT(Park), PROC_END};

// Counts its calls in a byte of the record it is given, which the tests read to learn that the
// parent was passed and not the helper's own proc. The count goes on from whatever the byte holds,
// so tests set it to 0 first.
void NoteParent(Proc* parent) { reinterpret_cast<u8*>(parent)[100]++; }

// The frames are 128 divided by the speed, rounded up, plus one for the sleep: speed 3 takes 43 +
// 1 = 44 and speed 1000 takes 1 + 1 = 2. Speeds below 1 count as 1, which makes 129.
TEST_F(SysUtilTest, FadesTakeTheirFramesPlusTheSleepAndEndEvenWhenTheSpeedDoesNotDivide128) {
    const struct { void (*start)(int); int speed; int frames; } cases[] = {
        {NewFadeIn, 4, 33},      // 32 steps and the sleep frame
        {NewFadeOut, 4, 33},
        {NewFadeInWhite, 32, 5},
        {NewFadeOut2, 3, 44},    // 43 steps: the last one clamped to 128
        {NewFadeIn, 0, 129},     // speed 0 fades at 1
        {NewFadeOutWhite2, -5, 129},
        {NewFadeIn, 1000, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        c.start(c.speed);
        EXPECT_EQ(FramesUntilGone(ProcScr_BmFadeIN) + FramesUntilGone(ProcScr_BmFadeOUT), c.frames)
            << "speed " << c.speed;
    }
}

// Sixteen steps of 4 bring the progress to 64 of 128, so each component of 31 becomes 15. The
// layer bits, cleared at the start, are back by then, and the colours are computed from the
// archived copy, so rounding does not build up over the steps.
TEST_F(SysUtilTest, FadeInHidesTheLayersAndFadesFromTheArchivedColours) {
    gLCDControlBuffer.dispcnt = 0x1F00;
    gPaletteBuffer[1] = 0x7FFF;             // white
    gPaletteBuffer[16 * 16 + 2] = 0x001F;   // red in the first sprite palette
    NewFadeIn(4);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "nothing shows before the first step";
    EXPECT_EQ(FadeInExists(), 1);
    Frame();   // the sleep
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0);
    for (int i = 0; i < 16; i++) Frame();
    // Progress 64: factor 128, half of every component.
    EXPECT_EQ(gPaletteBuffer[1], 15 | 15 << 5 | 15 << 10);
    EXPECT_EQ(gPaletteBuffer[16 * 16 + 2], 15);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0x1F00);
    for (int i = 0; i < 16; i++) Frame();
    EXPECT_EQ(gPaletteBuffer[1], 0x7FFF);
    EXPECT_EQ(FadeInExists(), 0);
}

// Speed 64 needs two steps and the sleep frame. Of the five layer bits in 0x1F00, 0x1000 belongs
// to the sprites and is the one that stays on.
TEST_F(SysUtilTest, BgOnlyFadeKeepsSpritesAndTheirPalettes) {
    gLCDControlBuffer.dispcnt = 0x1F00;
    gPaletteBuffer[3] = 0x7FFF;
    gPaletteBuffer[16 * 16 + 3] = 0x7FFF;
    NewFadeOut2(64);
    EXPECT_EQ(FramesUntilGone(ProcScr_BmFadeOUT), 3);
    EXPECT_EQ(gPaletteBuffer[3], 0);
    EXPECT_EQ(gPaletteBuffer[16 * 16 + 3], 0x7FFF);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0x1000) << "BGs off, sprites on";

    gPaletteBuffer[3] = 0x0000;
    NewFadeOutWhite(128);
    FramesUntilGone(ProcScr_BmFadeOUT);
    EXPECT_EQ(gPaletteBuffer[3], 0x7FFF);
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "a full fade hides sprites too";
}

// The factor runs from 0 (black) through 256 (unchanged) to 512 (white). At 384 a black component
// is halfway to 31, which gives 15. The second argument is a mask with one bit per palette, so 1
// changes palette 0 alone.
TEST_F(SysUtilTest, FadedPaletteFactors) {
    const struct { int factor; u16 in, out; } cases[] = {
        {0, 0x7FFF, 0}, {256, 0x1234, 0x1234}, {512, 0x0000, 0x7FFF},
        {128, 31 | 10 << 5, 15 | 5 << 5}, {384, 0x0000, 15 | 15 << 5 | 15 << 10},
    };
    for (const auto& c : cases) {
        gPaletteBuffer[5] = c.in;
        gPaletteBuffer[16 + 5] = c.in;
        ArchiveCurrentPalettes();
        WriteFadedPaletteFromArchive(c.factor, 1);
        EXPECT_EQ(gPaletteBuffer[5], c.out) << "factor " << c.factor;
        EXPECT_EQ(gPaletteBuffer[16 + 5], c.in) << "palette 1 is not in the mask";
    }
}

TEST_F(SysUtilTest, BlockedFadeHoldsItsParentUntilItEnds) {
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    NewBlockedFadeOut(3, parent);
    EXPECT_EQ(parent->lockCount, 1);
    for (int i = 0; i < 44; i++) Frame();
    EXPECT_EQ(parent->lockCount, 0) << "a speed that does not divide 128 still lets the parent go";
}

// Goes on to frame 8, past the expected call in frame 5, so that a second call would show up in
// the count.
TEST_F(SysUtilTest, FiniteLoopCallsOnceWithTheParentAfterItsFrames) {
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    reinterpret_cast<u8*>(parent)[100] = 0;
    StartParallelFiniteLoop(NoteParent, 3, parent);
    int calledAt = 0;
    for (int frame = 1; frame <= 8; frame++) {
        Frame();
        if (reinterpret_cast<u8*>(parent)[100] && !calledAt) calledAt = frame;
    }
    EXPECT_EQ(calledAt, 5) << "the sleep, three frames counted, then the call";
    EXPECT_EQ(reinterpret_cast<u8*>(parent)[100], 1);
    EXPECT_FALSE(Proc_Find(ProcScr_ParallelFiniteLoop));
}

// Starting the same routine again returns the running proc, while another routine gets its own.
// The count of 2 after two frames shows one call per frame, and ending the children leaves the
// parent itself alive.
TEST_F(SysUtilTest, ParallelWorkerIsOnePerRoutine) {
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    reinterpret_cast<u8*>(parent)[100] = 0;
    Proc* a = StartParallelWorker(NoteParent, parent);
    EXPECT_EQ(StartParallelWorker(NoteParent, parent), a);
    Proc* b = StartParallelWorker(Park, parent);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetParallelWorker(Park), b);
    EXPECT_EQ(reinterpret_cast<u8*>(parent)[100], 0) << "nothing on the starting frame";
    Frame();
    Frame();
    EXPECT_EQ(reinterpret_cast<u8*>(parent)[100], 2);
    EndAllProcChildren(parent);
    EXPECT_EQ(GetParallelWorker(NoteParent), nullptr);
    EXPECT_TRUE(Proc_Find(kParent));
}

// The matrix holds the inverse of the zoom: 0x10000 / 512 = 128, so double size halves the step
// through the texture. The high precision form divides 0x1000000 instead, so that 0x10000 is
// normal size there and gives 256.
TEST_F(SysUtilTest, AffineSetUp) {
    BgAffinRotScaling(2, 0, 0, 0, 0, 512);
    EXPECT_EQ(gLCDControlBuffer.bg2pa, 0x10000 / 4) << "zoom 0 is taken as 4";
    EXPECT_EQ(gLCDControlBuffer.bg2pd, 128);
    BgAffinRotScaling(3, 0, 10, 20, 256, 256);
    EXPECT_EQ(gLCDControlBuffer.bg3pa, 256);
    EXPECT_EQ(gLCDControlBuffer.bg3pb, 0);
    BgAffinScaling(3, 512, 128);
    EXPECT_EQ(gLCDControlBuffer.bg3pa, 128);
    EXPECT_EQ(gLCDControlBuffer.bg3pd, 512);
    BgAffinAnchoring(3, 120, 80, 64, 32);
    // Puts texture point (64, 32) at screen point (120, 80): x is 16384 - 15360 = 1024. The
    // anchoring reads the scale from the buffer, so the scaling has to be set before it.
    EXPECT_EQ(gLCDControlBuffer.bg3x, 64 * 256 - 128 * 120);
    EXPECT_EQ(gLCDControlBuffer.bg3y, 32 * 256 - 512 * 80);
    BgAffinRotScalingHighPrecision(2, 0, 0, 0, 0, 0x10000);
    EXPECT_EQ(gLCDControlBuffer.bg2pa, (s16)(0x1000000 / 1024)) << "at least 1024";
    EXPECT_EQ(gLCDControlBuffer.bg2pd, 256);
}

TEST_F(SysUtilTest, Mode4RectanglesAreClippedAndCopiedInPairs) {
    u8* page1 = HlvPtr<u8>(HLV_VRAM_BASE + 0xA000);
    memset(page1, 0, 240 * 160);
    u8 bitmap[4 + 4 * 3];
    // The header holds width 4 and height 3, low byte first, and the pixels follow as 1 to 12. The
    // odd x and srcX are rounded down, so the copied block starts at row 1, column 0 with the
    // value 5.
    bitmap[0] = 4, bitmap[1] = 0, bitmap[2] = 3, bitmap[3] = 0;
    for (int i = 0; i < 12; i++) bitmap[4 + i] = (u8)(i + 1);
    Mode4CopyRect(1, bitmap, 11, 2, 1, 1, 2, 2);   // x 11 -> 10, srcX 1 -> 0
    EXPECT_EQ(page1[2 * 240 + 10], 5);
    EXPECT_EQ(page1[2 * 240 + 11], 6);
    EXPECT_EQ(page1[3 * 240 + 10], 9);
    EXPECT_EQ(page1[4 * 240 + 10], 0);
    Mode4CopyRect(1, bitmap, 238, 158, 0, 0, -1, 0);   // the whole bitmap, clipped at the corner
    EXPECT_EQ(page1[158 * 240 + 238], 1);
    EXPECT_EQ(page1[159 * 240 + 239], 6);
    Mode4CopyRect(1, bitmap, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(page1[0], 0) << "width 0 copies nothing";
    // Each 16-bit write covers two pixels, with the low byte on the left: 0x0203 gives 3 and then
    // 2.
    Mode4FillRect(1, 0, 0, 4, 1, 0x0203);
    EXPECT_EQ(page1[0], 3);
    EXPECT_EQ(page1[3], 2);
    EXPECT_EQ(page1[4], 0);
}

// Speed 8 reaches the target after 16 frames and is back at the source after 32. At frame 8 the
// mix is half: 31 gives 15 and 16 gives 8.
TEST_F(SysUtilTest, PaletteMixReturnsToTheSourceEvery32FramesAtSpeed8) {
    u16 source[16], target[16];
    for (int i = 0; i < 16; i++) source[i] = 0, target[i] = 31 | 16 << 5;
    StartMixPalette(source, target, 8, 3, 1, nullptr);
    for (int frame = 1; frame <= 64; frame++) {
        Frame();
        u16 c = gPaletteBuffer[3 * 16 + 4];
        if (frame % 32 == 16) EXPECT_EQ(c, 31 | 16 << 5) << "the peak at frame " << frame;
        if (frame % 32 == 8) EXPECT_EQ(c, 15 | 8 << 5) << "frame " << frame;
        if (frame % 32 == 0) EXPECT_EQ(c, 0) << "frame " << frame;
    }
    EXPECT_EQ(gPaletteBuffer[2 * 16 + 4], 0) << "other banks untouched";
    EndMixPalette();
}

// Tiles go by turns into two halves 0x4000 bytes apart, so a new picture does not overwrite the
// one on show. The map has to follow the half in use: for the second one its tile numbers start at
// 0x4000 / 32 = 512. Palette bank 5 sits in the top four bits of each map entry.
TEST_F(SysUtilTest, BgEffectListPlaysTilesMapPaletteLoopWaitAndEnd) {
    SetBackgroundTileDataOffset(2, 0x8000);
    const auto* list = HlvPtr<const BmBgfxEntry>(kTestCartBgfxList);
    Proc* fx = StartBmBgfx(list, 2, 8, 0, -1, -1, 5, 0, nullptr);
    ASSERT_NE(fx, nullptr);
    // Position 8 becomes scroll 248, which is -8 modulo 256.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, 248);
    const u8* half0 = HlvPtr<const u8>(HLV_VRAM_BASE + 0x8000);
    const u8* half1 = HlvPtr<const u8>(HLV_VRAM_BASE + 0xC000);
    Frame();   // raw tiles into half 0, shown 2 frames
    EXPECT_EQ(half0[0], 0x11);
    EXPECT_EQ(half0[32], 0x22);
    Frame();
    Frame();   // the loop start, then the map of half 0
    EXPECT_EQ(gBG2TilemapBuffer[1], 5 << 12 | 1);
    EXPECT_EQ(gBG2TilemapBuffer[2], 5 << 12 | 0x400 | 1) << "flip bits kept";
    Frame();   // the palette
    EXPECT_EQ(gPaletteBuffer[5 * 16 + 2], 0x42);
    Frame();   // loop end: once more, the map now of half 1
    EXPECT_EQ(gBG2TilemapBuffer[1], 5 << 12 | (0x4000 / 32 + 1));
    Frame();   // the palette again
    Frame();   // loop done; the wait
    // The wait lasts until BmBgfxAdvance is called, however many frames go by.
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_TRUE(CheckBmBgfxDone()) << "held at the wait";
    BmBgfxAdvance();
    Frame();   // compressed tiles into half 0, then their map
    EXPECT_EQ(half0[0], 0x33);
    (void)half1;
    Frame();
    EXPECT_EQ(gBG2TilemapBuffer[1], 5 << 12 | 1);
    Frame();   // end with restore
    EXPECT_FALSE(CheckBmBgfxDone());
    EXPECT_EQ(gBG2TilemapBuffer[1], 0) << "the map cleared";
    EXPECT_EQ(GetBackgroundTileDataOffset(2), 0x8000u);
    SetBackgroundTileDataOffset(2, 0);
}

TEST_F(SysUtilTest, BgEffectKinds7AndAbove10EndTheList) {
    for (u32 list : {kTestCartBgfxKind7, kTestCartBgfxKind11}) {
        SetUp();
        StartBmBgfx(HlvPtr<const BmBgfxEntry>(list), 1, 0, 0, -1, -1, 2, 0, nullptr);
        Frame();
        EXPECT_EQ(gPaletteBuffer[2 * 16 + 1], 0x21);
        // Cleared so that a palette entry played after the unknown kind would become visible
        // again.
        gPaletteBuffer[2 * 16 + 1] = 0;
        Frame();
        EXPECT_FALSE(CheckBmBgfxDone()) << "list 0x" << std::hex << list;
        Frame();
        EXPECT_EQ(gPaletteBuffer[2 * 16 + 1], 0) << "nothing after the unknown kind is played";
    }
}

// Neither entry takes up a frame, so looping between them would never leave Frame(). The effect
// has to end within that one call.
TEST_F(SysUtilTest, BgEffectLoopOnNothingEnds) {
    static const BmBgfxEntry spin[] = {
        {BMBGFX_LOOP_START, {}, nullptr, 0, 0, 0},
        {BMBGFX_LOOP_END, {}, nullptr, 0, 0, 0},
        {BMBGFX_END, {}, nullptr, 0, 0, 0},
    };
    StartBmBgfx(spin, 0, 0, 0, -1, -1, 0, 0, nullptr);
    Frame();
    EXPECT_FALSE(CheckBmBgfxDone());
}

// A palette entry of more palettes than the buffer holds from its bank fills it to its end and
// nothing after it (the BG0 map lies right behind the palette buffer).
TEST_F(SysUtilTest, ABgEffectPaletteEntryStaysInsideThePaletteBuffer) {
    static u16 colours[40 * 16];
    for (int i = 0; i < 40 * 16; i++) colours[i] = (u16)(0x1000 + i);
    static const BmBgfxEntry list[] = {
        {BMBGFX_PALETTE, {}, colours, 40, 0, 0},
        {BMBGFX_END, {}, nullptr, 0, 0, 0},
    };
    for (int i = 0; i < 0x400; i++) gBG0TilemapBuffer[i] = 0x5A5A;
    StartBmBgfx(list, 0, 0, 0, -1, -1, 5, 0, nullptr);
    testing::internal::CaptureStdout();
    Frame();
    Frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gPaletteBuffer[5 * 16], 0x1000);
    // From bank 5, 27 of the 32 palettes fit, which is 432 colours of the 640 offered. The last
    // colour in the buffer is therefore number 431 of the source.
    EXPECT_EQ(gPaletteBuffer[512 - 1], (u16)(0x1000 + (32 - 5) * 16 - 1));
    for (int i = 0; i < 0x400; i++) ASSERT_EQ(gBG0TilemapBuffer[i], 0x5A5A) << i;
    // SetUp does not clear this map, so the test pattern is removed here.
    memset(gBG0TilemapBuffer, 0, 0x800);
}

// The box is 7 cells wide and 3 high. Without the corners, 5 cells remain at the top and bottom,
// each drawn as one 32 and one 8 pixel sprite, and one row in between. That makes 4 + 4 + 4 = 12
// sprites.
TEST_F(SysUtilTest, BlackBoxSprites) {
    NewSysBlackBoxHandler(nullptr);
    SysBlackBoxSetGfx(0x800);
    EnableSysBlackBox(0, 16, 8, 7, 3, 0x1000);
    EnableSysBlackBox(1, 0, 0, 1, 5, 0);   // too narrow: not drawn
    Frame();
    // 4 corners, top and bottom edge (5 cells: 32 + 8 each), one interior row (2 sides, 32 + 8).
    EXPECT_EQ(gSpriteAllocIt - sSpritePool, 4 + 2 + 2 + 2 + 2);
    EXPECT_EQ(sSpritePool[0].attr2, 0x1000 + 0x800 / 32);
    BlockAllSysBlackBoxs();
    // Resets the sprite count, so the zero after the next frame shows that the blocked boxes drew
    // nothing.
    ClearSprites();
    Frame();
    EXPECT_EQ(gSpriteAllocIt - sSpritePool, 0);
    UnblockAllSysBlackBoxs();
    Frame();
    EXPECT_EQ(gSpriteAllocIt - sSpritePool, 12);
    EndSysBlackBoxs();
}

TEST_F(SysUtilTest, SpriteTextPrintsItsStepsAndMovesToTheNextLineOnCode1) {
    ResetText();
    SetLang(1);
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    // The string is split after \x01 because a hex escape takes in all hex digits that follow it,
    // and the C would otherwise become part of the code.
    Proc* text = NewSysboxText(0x1000, 3, "AB\x01" "C", 2, 2, 1, parent);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(parent->lockCount, 1) << "a blocking child";
    EXPECT_EQ(NewSysboxText(0x1000, 3, "D", 1, 1, 1, parent), text) << "reused";
    // Restart with the two-line text: one character every second frame.
    NewSysboxText(0x1000, 3, "AB\x01" "C", 2, 2, 1, parent);
    // The steps fall on frames 1, 3, 5 and 7: A, B, the line break and C. The break uses a step of
    // its own, so the second line is still empty after frame 5.
    Frame();
    EXPECT_GT(sSysboxTextLines[0].x, 0) << "A on the first frame";
    int afterA = sSysboxTextLines[0].x;
    Frame();
    EXPECT_EQ(sSysboxTextLines[0].x, afterA) << "nothing between steps";
    Frame();
    EXPECT_GT(sSysboxTextLines[0].x, afterA) << "B";
    Frame();
    Frame();   // the line break
    EXPECT_EQ(sSysboxTextLines[1].x, 0);
    Frame();
    Frame();   // C on the second line
    EXPECT_GT(sSysboxTextLines[1].x, 0);
    EXPECT_EQ(gPaletteBuffer[(16 + 3) * 16 + 1], HlvPtr<const u16>(kPalTextAddress)[1]);
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_FALSE(Proc_Find(ProcScr_SysboxText)) << "the terminator ends it";
    EXPECT_EQ(parent->lockCount, 0);
}

// Both append functions return the position of the terminator, so the next call can continue there
// without searching for the end.
TEST_F(SysUtilTest, StringsAndColours) {
    char buf[16];
    char* end = AppendString("ab", buf);
    end = AppendCharacter('c', end);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(end, buf + 3);
    SetBlankBgColor(1, 2, 3);
    EXPECT_EQ(gPaletteBuffer[0], 1 | 2 << 5 | 3 << 10);
    gLCDControlBuffer.dispcnt = 0x0003;
    EnableAllGfx();
    EXPECT_EQ(gLCDControlBuffer.dispcnt, 0x1F03);
    DisableAllGfx();
    EXPECT_EQ(gLCDControlBuffer.dispcnt, 0x0003);
}

}  // namespace
