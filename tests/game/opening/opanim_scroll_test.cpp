#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/opening/opanim.h"
#include "game/opening/opanim_lords.h"
#include "game/opening/opanim_scroll.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// A bare opening record for the steps that only use its fields.
struct BareOpening {
    OpAnimProc op{};
    Proc* proc() { return reinterpret_cast<Proc*>(&op); }
};

TEST(OpAnimScroll, TheEndIsReachedOnlyAfterAllItsFrames) {
    BareOpening o;
    int frames = 0;
    while (o.op.scrollPos < kOpAnimScrollEnd && frames < 5000) {
        OpAnimPaceScroll(o.proc());
        frames++;
    }
    // The frame that computes the last position is the 1,073rd (scroll frame 1,072).
    EXPECT_EQ(frames, kOpAnimScrollFrames + 1);
    EXPECT_EQ(o.op.scrollFrame, kOpAnimScrollFrames);
    for (int i = 0; i < 50; i++) OpAnimPaceScroll(o.proc());
    EXPECT_EQ(o.op.scrollPos, kOpAnimScrollEnd) << "and stays there";
    EXPECT_EQ(o.op.prevScrollPos, kOpAnimScrollEnd);
    EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].y, 96 - kOpAnimScrollEnd);
}

TEST(OpAnimScroll, ARowGoesToItsRingSlotWithItsOwnTilemapRow) {
    struct Case {
        int row;
        bool streamed;
    };
    const Case cases[] = {{0, true}, {21, true}, {77, true}, {99, true}, {100, false}, {120, false}, {-1, false}};
    for (const Case& c : cases) {
        u16* map = HlvPtr<u16>(HLV_VRAM_BASE + 0xE800);
        for (int i = 0; i < 0x400; i++) map[i] = 0xABCD;
        int before = gOpAnimStripsUnpacked;
        OpAnim1_UpdateScrollOneLine(c.row);
        EXPECT_EQ(gOpAnimStripsUnpacked - before, c.streamed ? 1 : 0) << c.row;
        if (!c.streamed) {
            for (int i = 0; i < 0x400; i++) ASSERT_EQ(map[i], 0xABCD) << c.row;
            continue;
        }
        int k = 99 - c.row, slot = k % 22;
        const u8* stored = HlvPtr<const u8>(tsas_OpAnimScrollingBg[k]);
        ASSERT_NE(stored, nullptr);
        for (int j = 0; j < 30; j++) {
            u16 e = (u16)(stored[2 * j] | stored[2 * j + 1] << 8);
            EXPECT_EQ(map[32 * ((31 - c.row) & 31) + j], (u16)((e & 0xFC00) | (j + slot * 32))) << c.row << " " << j;
        }
        // The strip's tiles in its slot: the test background's tile j of row r is solid colour
        // 1 + (r + j / 6) % 15.
        const u8* tiles = HlvPtr<const u8>(HLV_VRAM_BASE + 0x8000 + (u32)slot * 1024);
        for (int j = 0; j < 30; j += 7) {
            int colour = 1 + (c.row + j / 6) % 15;
            EXPECT_EQ(tiles[32 * j], colour | colour << 4) << c.row << " tile " << j;
        }
    }
    // Every entry of the strip tables was found in the test cartridge.
    for (int k = 0; k < kOpAnimScrollRows; k++) EXPECT_NE(imgs_OpAnimScrollingBg[k], 0u) << k;
    EXPECT_EQ(imgs_OpAnimScrollingBg[0], kRomImgOpAnimScrollingBgFirst);
    EXPECT_EQ(tsas_OpAnimScrollingBg[0], kRomTsaOpAnimScrollingBgFirst);
}

TEST(OpAnimScroll, TheWholeRunNeverStreamsARowPastTheLast) {
    BareOpening o;
    int before = gOpAnimStripsUnpacked;
    for (int i = 0; i < kOpAnimScrollFrames + 100; i++) OpAnimPaceScroll(o.proc());
    // From 0 to 624 the rows 21 to (624 >> 3) + 20 = 98 come in once each.
    EXPECT_EQ(gOpAnimStripsUnpacked - before, 98 - 21 + 1);
    before = gOpAnimStripsUnpacked;
    OpAnim1_UpdateScroll(kOpAnimScrollEnd + 200, kOpAnimScrollEnd);   // rows 99 to 123: only 99
    EXPECT_EQ(gOpAnimStripsUnpacked - before, 1);
}

// The character background's drift, a child script's repeat: 2 pixels a frame to the left.
TEST(OpAnimScroll, TheCharacterBackgroundDriftsTwoPixelsAFrame) {
    BG_SetPosition(3, 10, 4);
    for (int i = 0; i < 3; i++) OpAnimScrollCharBgMain(nullptr);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[3].x, 16);
    EXPECT_EQ(gLCDControlBuffer.bgoffset[3].y, 4);
    BG_SetPosition(3, 0, 0);
}

TEST(OpAnimScroll, TheEyeStepJumpsTo560FromWhereverItStands) {
    Proc_Init();
    for (int start : {0, 300, 610}) {
        BareOpening o;
        o.op.scrollPos = o.op.prevScrollPos = (s16)start;
        o.op.scrollFrame = 100;
        for (int f = 0; f < 5; f++) {
            ClearSprites();
            OpAnimDevilEyesMain(o.proc());
        }
        EXPECT_EQ(o.op.scrollPos, 560) << start;
        EXPECT_EQ(o.op.prevScrollPos, 560) << start;
        EXPECT_EQ((s16)gLCDControlBuffer.bgoffset[2].y, 96 - 560) << start;
        EXPECT_EQ(o.op.scrollFrame, 100) << "the eyes do not count as scrolling";
    }
    ClearSprites();
    Proc_Init();
}

TEST(OpAnimFaces, EachGroupPulsesAtItsOwnPace) {
    struct Case {
        int group, frame, eva;
    };
    // a = 26 f / P (rounded down) of the frame within the pulse; EVA a up to 12, then 25 - a.
    const Case cases[] = {
        {1, 0, 0}, {1, 19, 6}, {1, 38, 12}, {1, 40, 12}, {1, 75, 0}, {1, 76, 0},
        {2, 9, 12}, {2, 17, 1}, {7, 4, 12}, {7, 5, 9}, {7, 8, 0},
        {11, 1, 6}, {11, 2, 12}, {11, 3, 6}, {12, 1, 8}, {12, 2, 8}, {12, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(OpAnimFacePulseEva(c.group, c.frame), c.eva) << c.group << " " << c.frame;
}

TEST(OpAnimFaces, ASlideWaitsThenEasesOntoItsTarget) {
    struct Case {
        int target, direction, t, duration, want;
    };
    const Case cases[] = {
        {120, -1, 3, 20, 0xFFFF}, {120, -1, 4, 20, 120 - 240}, {120, -1, 12, 20, 60},
        {120, -1, 20, 20, 120},   {174, 1, 2, 18, 174 + 240},  {174, 1, 40, 18, 174},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpAnimGetFaceSlidePos(c.target, c.direction, c.t, c.duration), c.want) << c.t << "/" << c.duration;
}

// The opening from its start: the strips it unpacks each frame. Liressa's name step pre-draws
// rows 0-21 over three frames and the eye step's jump streams several rows a frame while only
// the eyes are shown; every other frame unpacks at most one strip.
TEST(OpAnimScroll, OutsideThePreDrawAFrameUnpacksAtMostOneStrip) {
    Proc_Init();
    memset(&gPlaySt, 0, sizeof gPlaySt);
    ResetKeyStatus(gKeyStatusPtr);
    gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
    StartGame();
    Proc_Goto(GetGameControl(), 1);
    auto opening = [] { return Proc_Find(HlvPtr<const ProcCmd>(kRomProcScrOpAnim)); };
    auto frame = [] {
        ClearSprites();
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    };
    for (int i = 0; i < 4 && !opening(); i++) frame();
    ASSERT_NE(opening(), nullptr);
    std::vector<int> preDraw;
    int eyeJumps = 0, frames = 0;
    while (opening() && frames < 6000) {
        // A step's first frame runs in the frame that ended the one before.
        ProcFunc before = opening()->repeatRoutine;
        int count = gOpAnimStripsUnpacked;
        frame();
        frames++;
        ProcFunc after = opening() ? opening()->repeatRoutine : nullptr;
        auto in = [&](ProcFunc step) { return before == step || after == step; };
        int unpacked = gOpAnimStripsUnpacked - count;
        if (in(OpAnimLiressaDisplayName)) {
            if (unpacked) preDraw.push_back(unpacked);
        } else if (in(OpAnimDevilEyesMain) && unpacked > 1) {
            eyeJumps++;
        } else {
            EXPECT_LE(unpacked, 1) << "frame " << frames << " step " << (void*)before << " " << (void*)after;
        }
    }
    EXPECT_EQ(preDraw, (std::vector<int>{8, 8, 6}));
    EXPECT_EQ(eyeJumps, 3);
    EXPECT_EQ(opening(), nullptr) << "played out";
    Proc_Init();
}

// The demon eyes' sprites: each class's parts, the mirrored variants with their tiles, and
// nothing for a variant or class outside the table.
TEST(OpAnimEyes, AVariantOutsideItsClassDrawsNothing) {
    struct Case {
        int sizeClass, variant, parts, tile;
    };
    const Case cases[] = {
        {0, 0, 3, 138}, {0, 3, 3, 178}, {0, 4, 0, 0},  {1, 1, 2, 218}, {1, 2, 2, 242},  {1, 4, 0, 0},
        {2, 5, 2, 314}, {2, 6, 0, 0},   {3, 4, 1, 302}, {3, 6, 0, 0},   {4, 11, 1, 312}, {4, 12, 0, 0},
        {5, 0, 0, 0},   {4, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ClearSprites();
        InitOam(0);
        OpAnimPutObjCommon(40, 20, c.sizeClass, c.variant);
        u16* oam = static_cast<u16*>(gOamHiPutIt);
        PushSpriteLayerObjects(0);
        int parts = (int)((static_cast<u16*>(gOamHiPutIt) - oam) / 4);
        EXPECT_EQ(parts, c.parts) << c.sizeClass << "/" << c.variant;
        if (parts == 0) continue;
        // The first part's tile (the mirrored 48 x 32 eye starts with its narrow part).
        int tile = c.sizeClass == 1 && (c.variant & 1) ? c.tile + 16 : c.tile;
        EXPECT_EQ(oam[2], (u16)(3 << 12 | tile)) << c.sizeClass << "/" << c.variant;
        EXPECT_EQ(oam[1] & 0x1000, (c.variant & 1) ? 0x1000 : 0) << "mirrored " << c.sizeClass << "/" << c.variant;
    }
    ClearSprites();
}

// The two BG2 fades as the cartridge's scripts run them: darkening from 14 to 0, or from 0 to
// 12, over 40 frames; the colour effects off when the proc ends, played out or ended early.
TEST(OpAnimBg2Fade, DarkensBg2OverFortyFramesAndTurnsEffectsOffAtItsEnd) {
    static const ProcCmd kFromDark[] = {PROC_ONEND(OpAnimBg2FadeFromDarkEnd), PROC_CALL(OpAnimBg2FadeFromDarkInit),
                                        PROC_REPEAT(OpAnimBg2FadeFromDarkMain), PROC_END};
    static const ProcCmd kToDark[] = {PROC_ONEND(OpAnimBg2FadeToDarkEnd), PROC_CALL(OpAnimBg2FadeToDarkInit),
                                      PROC_REPEAT(OpAnimBg2FadeToDarkMain), PROC_END};
    struct Case {
        const ProcCmd* script;
        int first, at20, last;
        int endAfter;   // frames before Proc_End, 0 to play out
    };
    const Case cases[] = {{kFromDark, 14, 7, 0, 0}, {kToDark, 0, 6, 12, 0}, {kToDark, 0, 6, 12, 25}};
    for (const Case& c : cases) {
        Proc_Init();
        Proc* p = Proc_Start(c.script, PROC_TREE(3));
        // Run k sets the level of fade frame k - 1.
        int runs = 0;
        while (Proc_Find(c.script) && runs < 100) {
            if (c.endAfter && runs == c.endAfter) {
                Proc_End(p);
                break;
            }
            Proc_Run(gProcTreeRootArray[3]);
            runs++;
            if (runs == 1) {
                EXPECT_EQ(gLCDControlBuffer.evy, c.first);
                EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x00C0, 0x00C0) << "brightness decrease";
                EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x003F, 0x0004) << "on BG2";
            }
            if (runs == 21) EXPECT_EQ(gLCDControlBuffer.evy, c.at20);
            if (runs == 41) EXPECT_EQ(gLCDControlBuffer.evy, c.last);
        }
        if (!c.endAfter) EXPECT_LE(runs, 42);
        EXPECT_EQ(Proc_Find(c.script), nullptr);
        EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x00C0, 0) << "effects off";
    }
    Proc_Init();
}

}  // namespace
