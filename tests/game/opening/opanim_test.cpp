/*
 * Runs the opening by calling the proc trees by hand, one pass a frame, and checks how it ends,
 * how it reacts to keys and what it leaves in the palette and display buffers. The fixture
 * restarts the game control at the opening, and its frame helper supplies the keys, since no input
 * is read here. The remaining tests call single steps directly: palette copies and blends, the
 * column streaming into a background's map, the HBlank handlers, the split line latch and the
 * title's rotation. These share the global opening state and display buffers, so each sets the
 * values it depends on before it looks.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/opening/opanim.h"
#include "game/opening/opanim_lords.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

class OpAnimTest : public testing::Test {
protected:
    // The proc table is reset first because StartGame puts new procs in it. The keys are cleared
    // so that a press left by an earlier test can't skip the opening on its first frame.
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof gPlaySt);
        ResetKeyStatus(gKeyStatusPtr);
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        StartGame();
        Proc_Goto(GetGameControl(), 1);   // the opening, past the boot screens
    }
    void TearDown() override {
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        Proc_Init();
    }
    Proc* Opening() const { return Proc_Find(HlvPtr<const ProcCmd>(kRomProcScrOpAnim)); }
    u8 NextAction() const { return reinterpret_cast<GameControlProc*>(GetGameControl())->nextAction; }
    // A press lasts one frame: the next call without an argument writes 0 to both fields. The
    // trees run in index order, and HBlank handlers don't run at all.
    void Frame(u16 press = 0) {
        gKeyStatusPtr->newKeys = press;
        gKeyStatusPtr->heldKeys = press;
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    }
    // Runs until the opening has started, then until it ends: the frames it lasted, and the
    // next action it left.
    int RunOpening(int pressAt, u16 key, u8* action) {
        for (int i = 0; i < 4 && !Opening(); i++) Frame();
        EXPECT_NE(Opening(), nullptr);
        int frames = 0;
        // The action is read before each frame, so the caller gets the value that stood going into
        // the opening's last frame. With a key at 40, frame 40 sets the action, the read before
        // frame 41 catches it, and frame 41 ends the opening with a count of 41. Counting starts
        // at 1, so a pressAt of 0 means no press. The cap of 6,000 keeps an opening that never
        // ends from hanging the test.
        while (Opening() && frames < 6000) {
            *action = NextAction();
            frames++;
            Frame(frames == pressAt ? key : 0);
        }
        return frames;
    }
};

TEST_F(OpAnimTest, PlayedOutItLeavesTheTitleWithItsEffects) {
    u8 action = 0;
    int frames = RunOpening(0, 0, &action);
    EXPECT_EQ(action, GAME_ACTION_TITLE_ALT);
    EXPECT_GT(frames, 62 + 8 + 16 + 272);
    // The white-out left a white backdrop in entry 0.
    EXPECT_EQ(gOpAnimSt.backdrop, 0x7FFF);
    EXPECT_EQ(gPaletteBuffer[0], 0x7FFF);
    // Bits 8 to 12 of the display control are the enable bits of the four backgrounds and the
    // sprites.
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << "every layer off";
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x0040, 0) << "sprite tiles two-dimensional again";
    // These helper procs are looked up by their own scripts, so finding neither shows that they
    // went away together with the opening.
    EXPECT_EQ(Proc_Find(ProcScr_OpAnimfxTerminator), nullptr);
    EXPECT_EQ(Proc_Find(ProcScr_OpAnimSplitLineLatch), nullptr);
}

// A key on a frame of the opening: A, B and Start end it at once with the plain title and a
// black backdrop; the others change nothing.
TEST_F(OpAnimTest, AOrBOrStartSkipsToTheTitleAndOtherKeysDoNothing) {
    struct Case {
        u16 key;
        int at;
        bool skips;
    };
    const Case cases[] = {
        {A_BUTTON, 2, true},      {B_BUTTON, 40, true},      {START_BUTTON, 120, true}, {A_BUTTON, 300, true},
        {SELECT_BUTTON, 40, false}, {L_BUTTON, 100, false},  {R_BUTTON, 100, false},    {DPAD_UP, 200, false},
        {DPAD_LEFT | DPAD_DOWN, 250, false}, {A_BUTTON, 800, true}, {START_BUTTON, 1900, true},
        {B_BUTTON, 2200, true},   {SELECT_BUTTON, 1900, false},
    };
    for (const Case& c : cases) {
        // Each case needs an opening that starts from its first frame, so the fixture's set-up and
        // tear-down are repeated by hand around it, on top of the framework's own calls.
        SetUp();
        u8 action = 0;
        int frames = RunOpening(c.at, c.key, &action);
        if (c.skips) {
            EXPECT_EQ(action, GAME_ACTION_TITLE) << c.key << " at " << c.at;
            // The press's frame, then the clean-up's: the screen is blank on the frame after the press.
            EXPECT_EQ(frames, c.at + 1) << c.key << " at " << c.at;
            EXPECT_EQ(gPaletteBuffer[0], 0) << c.key;
            EXPECT_EQ(gLCDControlBuffer.dispcnt & 0x1F00, 0) << c.key;
        } else {
            EXPECT_EQ(action, GAME_ACTION_TITLE_ALT) << c.key << " at " << c.at;
        }
        TearDown();
    }
}

TEST_F(OpAnimTest, TheMapEmergesFromWhiteUnderTheFog) {
    for (int i = 0; i < 4 && !Opening(); i++) Frame();
    auto* op = reinterpret_cast<OpAnimProc*>(Opening());
    for (int i = 0; i < 4 && !Proc_Find(ProcScr_OpAnimBLDALPHA); i++) Frame();
    // Through the grey ramp: bank 0 from black to white, then the backdrop white.
    int frames = 1;
    while (Proc_Find(ProcScr_OpAnimBLDALPHA) && frames < 200) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 63 + 8 + 17 + 1);
    EXPECT_EQ(gOpAnimSt.backdrop, 0x7FFF);
    // The map's first frame: white, its palette at level 16.
    Frame();
    // Entry 1 is checked because entry 0 is held at the backdrop and would be white at any level
    // of the fade.
    EXPECT_EQ(gPaletteBuffer[1], 0x7FFF);
    const u16* pal = HlvPtr<const u16>(kRomPalOpAnimWorldMap);
    for (int i = 0; i < 96; i++) Frame();
    EXPECT_EQ(gPaletteBuffer[1], pal[1]) << "the map's own colours at frame 96";
    EXPECT_EQ(gPaletteBuffer[0], 0x7FFF) << "entry 0 the backdrop";
    EXPECT_GT(op->fogX, 40);
    // The fog is on BG1. The positions are cast to u16 because the offsets are stored unsigned,
    // where a negative position wraps.
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].x, (u16)op->fogX);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[1].y, (u16)op->fogY);
}

TEST(OpAnimPalette, CopiesKeepTheBackdropInEntryZero) {
    // Offset and size are in bytes: 64 is entry 32, the start of bank 2, and 32 bytes are one bank
    // of 16 colours. The source's own first colour, 0x1234, must be lost in bank 0, where the
    // backdrop belongs, but must arrive in bank 2.
    const u16 colours[16] = {0x1234, 0x0001, 0x0002};
    for (u16 backdrop : {0x0000, 0x7FFF, 0x0421}) {
        gOpAnimSt.backdrop = backdrop;
        CopyToPalOpAnim(colours, 0, 32);
        EXPECT_EQ(gPaletteBuffer[0], backdrop);
        EXPECT_EQ(gPaletteBuffer[1], 0x0001);
        CopyToPalOpAnim(colours, 64, 32);
        EXPECT_EQ(gPaletteBuffer[0], backdrop) << "after a copy to another bank too";
        EXPECT_EQ(gPaletteBuffer[32], 0x1234);
    }
}

TEST(OpAnimPalette, BlendsTowardAColourBySixteenths) {
    struct Case {
        int level;
        u16 own, target, want;
    };
    // Each channel is mixed by itself and rounded down. At level 8, red 16 toward 31 gives (16 * 8
    // + 31 * 8) / 16 = 23.5, kept as 23 or 0x17. At level 4, blue 31 toward 0 gives 31 * 12 / 16 =
    // 23.25, again 23, which is 0x5C00 in the blue bits.
    const Case cases[] = {{0, 0x0010, 0x7FFF, 0x0010}, {16, 0x0010, 0x7FFF, 0x7FFF}, {8, 0x0010, 0x001F, 0x0017},
                          {4, 0x7C00, 0x0000, 0x5C00}};
    for (const Case& c : cases) {
        gPaletteBuffer[16 * 5 + 3] = c.own;
        BlendPaletteToColor(gPaletteBuffer + 5 * 16, c.target, c.level);
        EXPECT_EQ(gPaletteBuffer[16 * 5 + 3], c.want) << c.level;
    }
}

// The streaming model: the ring columns a call must write, each with the picture column it
// shows (or none), from the rules of the two directions.
struct StreamCase {
    bool reverse;
    int a, b, w;
    bool withRight;
    int shadow;
};

// Returns -1 for a column that has to be cleared: one outside the 64 columns of the two halves, or
// one in the right half when there is no right half.
int PictureColumnAt(const StreamCase& c, int i) { return i < 0 || i > 63 || (!c.withRight && i >= 32) ? -1 : i; }

TEST(OpAnimStreaming, TheRingHoldsThePicturesColumnsOrClearOnes) {
    static u16 left[32 * 32], right[32 * 32];
    for (int row = 0; row < 32; row++)
        for (int col = 0; col < 32; col++) {
            // Every entry encodes its half, row and column, so a column taken from the wrong place
            // can't compare equal by chance.
            left[row * 32 + col] = (u16)(0x1000 | row << 6 | col);
            right[row * 32 + col] = (u16)(0x2000 | row << 6 | (col + 32));
        }
    // Some rows are there for their edges. 300 after 296 stays within one 8-pixel column, so the
    // scroll moves but nothing is written. 600 after 500 writes columns 63 to 75, of which 64 and
    // up are clear. 260 after 200 without a right half ends on column 32, also clear.
    const StreamCase cases[] = {
        {false, 40, 0, 0, true, 0},     {false, 200, 120, 0, true, 0},  {false, 300, 296, 0, true, 1},
        {false, 600, 500, 0, true, 0},  {false, 260, 200, 0, false, 0}, {true, 40, 0, 200, true, 0},
        {true, 384, 300, 200, true, 0}, {true, 344, 280, 152, false, 0}, {true, 100, 60, 152, false, 1},
    };
    for (const StreamCase& c : cases) {
        u16* ring = BG_GetMapBuffer(2);
        for (int i = 0; i < 0x400; i++) ring[i] = 0xABCD;
        std::vector<int> written;
        int scrollX;
        if (!c.reverse) {
            TsaModifyFirstPalMaybe(c.a, c.b, c.w, 2, left, c.withRight ? right : nullptr, c.shadow);
            // Starts one past the column the previous position reached, as that one is already
            // drawn; 200 after 120 writes columns 16 to 25. A previous position of 0 means nothing
            // is drawn yet, so column 0 is included.
            for (int i = c.b == 0 ? 0 : (c.b >> 3) + 1; i <= c.a >> 3; i++) written.push_back(i);
            scrollX = c.a + 16;
        } else {
            TsaModifyFirstPalReverse(c.a, c.b, c.w, 2, left, c.withRight ? right : nullptr, c.shadow);
            // Here columns come in from high to low. A previous position of 0 is taken as -8 to
            // include one more column at the start: 40 after 0 with width 200 writes 39 down to
            // 34, where a plain 0 would begin at 38. The right shift must round down, since the
            // column numbers go negative once the picture has left.
            int total = c.withRight ? 512 : 256, b = c.b == 0 ? -8 : c.b;
            for (int i = ((total - b - c.w) >> 3) - 1; i >= (total - c.a - c.w) >> 3; i--) written.push_back(i);
            scrollX = total - c.a - c.w;
        }
        EXPECT_EQ(gLCDControlBuffer.bgoffset[2].x, (u16)scrollX) << c.a;
        // Later columns of the call overwrite earlier ones in the same ring column.
        std::vector<int> shown(32, -2);
        for (int i : written) shown[i & 31] = PictureColumnAt(c, i);
        for (int col = 0; col < 32; col++)
            for (int row = 0; row < 32; row++) {
                u16 got = ring[row * 32 + col];
                u16 want = 0xABCD;
                // In shown, -2 is a ring column the call must not touch and -1 one it must clear.
                // Rows 20 to 31 lie below the 160-line screen and keep the filler in either case.
                if (shown[col] != -2 && row < 20) {
                    int p = shown[col];
                    want = p < 0 ? 0 : p < 32 ? left[row * 32 + p] : right[row * 32 + p - 32];
                    // The shadow replaces the palette bank, the top four bits of a map entry, with
                    // 15 and keeps the tile and flip bits. Cleared columns stay 0.
                    if (p >= 0 && c.shadow) want = (u16)((want & 0x0FFF) | 0xF000);
                }
                ASSERT_EQ(got, want) << "a " << c.a << " b " << c.b << " w " << c.w << " column " << col << " row " << row;
            }
    }
}

TEST(OpAnimStreaming, AnExitPastTheLeftEdgeClearsItsColumns) {
    // The first lord's close-up leaves at 384 (width 200, both halves): columns down to -9.
    static u16 left[32 * 32], right[32 * 32];
    for (int i = 0; i < 32 * 32; i++) left[i] = right[i] = 0x0123;
    u16* ring = BG_GetMapBuffer(0);
    for (int i = 0; i < 0x400; i++) ring[i] = 0xABCD;
    // The first column is ((512 - 368 - 200) >> 3) - 1 = -8 and the last is (512 - 384 - 200) >> 3
    // = -9. Negative columns wrap into the ring by & 31, so they land in 24 and 23, and 22 must
    // stay untouched.
    TsaModifyFirstPalReverse(384, 368, 200, 0, left, right, 0);   // columns -8 and -9
    EXPECT_EQ(ring[(-9) & 31], 0);
    EXPECT_EQ(ring[(-8) & 31], 0);
    EXPECT_EQ(ring[(-10) & 31], 0xABCD);
    // The second lord's figure at 344 (width 152, one half): column -30.
    TsaModifyFirstPalReverse(344, 336, 152, 0, left, nullptr, 0);
    EXPECT_EQ(ring[(-30) & 31], 0);
}

// The HBlank handlers over a frame's 228 lines: BG2's screen block and the blend control each
// line ends with.
struct LineState {
    int block;
    u16 bldcnt;
};

std::vector<LineState> RunHBlank(void (*handler)(), int splitY, int shadowY) {
    gOpAnimSt.latchedSplitY = (s16)splitY;
    gOpAnimSt.latchedShadowY = (s16)shadowY;
    std::vector<LineState> out;
    for (int line = 0; line < 228; line++) {
        HLV_REG16(REG_ADDR_VCOUNT) = (u16)line;
        handler();
        out.push_back({HLV_REG16(REG_ADDR_BG2CNT) >> 8 & 0x1F, HLV_REG16(REG_ADDR_BLDCNT)});
    }
    HLV_REG16(REG_ADDR_VCOUNT) = 0;
    return out;
}

TEST(OpAnimLords, AboveTheSplitLineTheFigureIsASilhouette) {
    struct Case {
        int splitY;
        int firstColourLine;   // lines from here to 159 show the coloured figure
    };
    const Case cases[] = {{0, 0}, {40, 40}, {159, 159}};
    for (const Case& c : cases) {
        std::vector<LineState> lines = RunHBlank(OpAnimHBlank1, c.splitY, 160);
        for (int line = 0; line < 160; line++) {
            bool colour = line >= c.firstColourLine;
            EXPECT_EQ(lines[line].block, colour ? 29 : 30) << "split " << c.splitY << " line " << line;
            // The two values differ in bit 2, BG2 as a first blend target. Above the split BG2 is
            // blended with what lies behind it; from the split down it is left out of the blend
            // and shows its full colours.
            EXPECT_EQ(lines[line].bldcnt, colour ? 0x0C42 : 0x0C46) << "split " << c.splitY << " line " << line;
        }
    }
}

TEST(OpAnimLords, BelowTheShadowLineTheScreenIsDarkened) {
    std::vector<LineState> lines = RunHBlank(OpAnimHBlank2, 0, 120);
    // 0x0CCF selects brightness decrease with the four backgrounds as first targets, while 0x0C46
    // is the usual alpha blend. A shadow line of 160 is past the last visible line, so no band
    // appears.
    for (int line = 0; line < 160; line++) EXPECT_EQ(lines[line].bldcnt, line >= 120 ? 0x0CCF : 0x0C46) << line;
    lines = RunHBlank(OpAnimHBlank2, 0, 160);
    for (int line = 0; line < 160; line++) EXPECT_EQ(lines[line].bldcnt, 0x0C46) << "no band: " << line;
}

// The lord scenes in the opening: the split lines' sprites stop short of the screen's edges
// while the split itself runs to them.
TEST_F(OpAnimTest, TheSplitLinesStopAt232Or8AndAt136) {
    for (int i = 0; i < 4 && !Opening(); i++) Frame();
    auto* op = reinterpret_cast<OpAnimProc*>(Opening());
    std::vector<int> splitX;
    for (int frame = 0; frame < 1000 && Opening(); frame++) {
        Frame();
        if (op->header[0] == 0) break;
        const Proc* p = reinterpret_cast<const Proc*>(op);
        // Sampled after the frame and only while the step is still current, so the frame that ends
        // a step adds nothing. The first step's 16 values end at the right edge, 240, and the
        // second's end at the left edge, 0.
        if (p->repeatRoutine == OpAnim1AdvanceSplitLine || p->repeatRoutine == OpAnimLiressaAdvanceSplitLine)
            splitX.push_back(gOpAnimSt.splitX);
    }
    ASSERT_EQ(splitX.size(), 2u * 16) << "16 frames each, the 17th ends the step";
    EXPECT_EQ(splitX[15], 240);
    EXPECT_EQ(splitX[16 + 15], 0);
}

TEST(OpAnimLatch, TheSplitLinesAreCopiedOnceAFrameInTreeZero) {
    Proc_Init();
    gOpAnimSt.splitY = 40;
    gOpAnimSt.shadowY = 120;
    NewOpAnimSplitLineLatch(nullptr);
    EXPECT_NE(gProcTreeRootArray[0], nullptr);
    // Cleared after the latch has started, so the values checked below can only come from the run
    // of tree 0.
    gOpAnimSt.latchedSplitY = gOpAnimSt.latchedShadowY = 0;
    Proc_Run(gProcTreeRootArray[0]);
    EXPECT_EQ(gOpAnimSt.latchedSplitY, 40);
    EXPECT_EQ(gOpAnimSt.latchedShadowY, 120);
    EndOpAnimSplitLineLatch();
    EXPECT_EQ(Proc_Find(ProcScr_OpAnimSplitLineLatch), nullptr);
    Proc_Init();
}

TEST(OpAnimAffine, TheTitlesRotationTurnsAboutTheScreenCentre) {
    BgAffineSetOpAnim(256, 0);
    EXPECT_EQ(gLCDControlBuffer.bg2pa, 256);
    EXPECT_EQ(gLCDControlBuffer.bg2pb, 0);
    EXPECT_EQ(gLCDControlBuffer.bg2pd, 256);
    // The matrix and the reference point have 8 fraction bits, so 256 is a scale of 1 and 0x10000
    // is pixel 256. Taking off 120 and 80 pixels puts the background's point (256, 256) at the
    // middle of the 240 x 160 screen.
    EXPECT_EQ(gLCDControlBuffer.bg2x, 0x10000 - 120 * 256);
    EXPECT_EQ(gLCDControlBuffer.bg2y, 0x10000 - 80 * 256);
    BgAffineSetOpAnim(512, 64);   // a quarter turn at half size
    EXPECT_EQ(gLCDControlBuffer.bg2pa, 0);
    EXPECT_EQ(gLCDControlBuffer.bg2pd, 0);
}

}  // namespace
