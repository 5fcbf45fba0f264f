// Portraits on the test cartridge's rows: the four face slots with their tiles, palettes and
// priorities, the blink and mouth timings frame by frame (from the cosmetic random numbers),
// the look-up's bounds and an empty row, the chibi sprite and the blinking BG picture.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_talk.h"

namespace {

constexpr int kEmptyRow = 5;   // a portrait id whose row the cartridge leaves empty
constexpr u32 kObjVram = 0x06010000;

class FaceTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ResetFaces();
        ClearSprites();
        ClearTileRigistry();
        memset(gPaletteBuffer, 0, 0x400);
    }
    void TearDown() override {
        ResetFaces();
        Proc_Init();
    }
    // One frame of the face tree and the tile queue's upload.
    static void FaceFrame() {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[5]);
        Proc_Run(gProcTreeRootArray[3]);
        FlushTiles();
    }
    // The eye piece the face shows this frame: '.' none, 'h' half closed, 'c' closed.
    static char EyesShown(const FaceProc* face) {
        char eyes = '.';
        for (SpriteNode* node = sSpriteLayers[5].next; node && node->object; node = node->next) {
            if (node->attr2 == face->attr2Base + 24) eyes = 'h';
            if (node->attr2 == face->attr2Base + 88) eyes = 'c';
        }
        return eyes;
    }
    // The LCG values from seed on, without disturbing the generator's own.
    static u32 LcgAfter(u32 seed, int n) {
        const u32 keep = gLCGRNValue;
        SetLCGRNValue(seed);
        u32 v = 0;
        for (int i = 0; i < n; i++) v = AdvanceGetLCGRNValue();
        SetLCGRNValue(keep);
        return v;
    }
};

TEST_F(FaceTest, EachSlotTakesItsTilesPaletteAndThePriorityOfItsDisplayBits) {
    struct Case {
        int slot;
        int disp;
        u16 attr2;   // palette bank x 4096 + VRAM offset / 32 + priority
        bool black;
    };
    static const Case kCases[] = {
        {0, 0x000, 6 * 4096 + 0x6000 / 32 + 2048, false},
        {1, FACE_DISP_HLAYER_0, 7 * 4096 + 0x5000 / 32 + 0, false},
        {2, FACE_DISP_HLAYER_1, 8 * 4096 + 0x4000 / 32 + 1024, false},
        {3, FACE_DISP_HLAYER_3 | FACE_DISP_BLACK, 9 * 4096 + 0x7000 / 32 + 3072, true},
    };
    const PortraitData* row = GetPortraitData(kTestCartPortraitTiles);
    ASSERT_NE(row, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        FaceProc* face = StartFace(c.slot, kTestCartPortraitTiles, 100, 40, c.disp);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(GetFace(c.slot), face);
        EXPECT_EQ(face->attr2Base, c.attr2);
        const u16* bank = gPaletteBuffer + (16 + gDefaultFaceConfig[c.slot].paletteId) * 16;
        for (int k = 1; k < 16; k++) EXPECT_EQ(bank[k], c.black ? 0 : row->pal[k]) << k;
        EXPECT_EQ(StartFace(c.slot, kTestCartPortraitTiles, 0, 0, 0), nullptr) << "a taken slot";
        EXPECT_EQ(GetFace(c.slot), face);
    }
    EXPECT_EQ(StartFaceAuto(kTestCartPortraitTiles, 0, 0, 0), nullptr) << "four faces: no free slot";
    EndFaceById(2);
    FaceProc* again = StartFaceAuto(kTestCartPortraitTiles, 0, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->slot, 2);
    // A hidden face draws nothing but goes on blinking.
    SetFaceDisplayBits(again, FACE_DISP_HIDDEN);
    FaceFrame();
    for (SpriteNode* node = sSpriteLayers[5].next; node && node->object; node = node->next)
        EXPECT_NE(node->attr2 & 0x3FF, again->attr2Base & 0x3FF);
}

TEST_F(FaceTest, BlinksFollowTheirKindsIntervalsAndStepsFrameByFrame) {
    struct Case {
        int control;                 // blink control (0: the row's own kind, 1)
        int (*interval)(u32 v);      // frames to the first blink from the LCG value, -1 never
        char held;                   // a fixed eye frame instead of blinks
    };
    static const Case kCases[] = {
        {0, [](u32 v) { return (int)(v >> 23) + 30; }, 0},
        {1, [](u32 v) { return (int)(v >> 23) + 30; }, 0},
        {2, [](u32 v) { return (int)(v >> 25) + 30; }, 0},
        {3, [](u32 v) { return (int)(v >> 23) + 300; }, 0},
        {4, [](u32) { return 1; }, 0},
        {5, [](u32) { return -1; }, 0},
        {6, [](u32) { return -1; }, 'h'},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.control);
        SetUp();
        const u32 seed = 0x12345678u * (u32)(c.control + 1);
        FaceProc* face = StartFace(0, kTestCartPortraitTiles, 120, 40, 0);
        ASSERT_NE(face, nullptr);
        SetLCGRNValue(seed);
        SetFaceBlinkControl(face, c.control);
        const int interval = c.interval(LcgAfter(seed, 1));
        // Steps 0-2 and 6-8 half closed, 3-5 closed, 9 the face's own eyes; then the next one.
        std::string expected;
        const int frames = interval < 0 ? 400 : interval + 9;
        for (int f = 1; f <= frames; f++) {
            if (c.held)
                expected += c.held;
            else if (interval < 0 || f < interval)
                expected += '.';
            else
                expected += "hhhccchhh."[f - interval];
        }
        std::string seen;
        for (int f = 1; f <= frames; f++) {
            FaceFrame();
            seen += EyesShown(face);
        }
        EXPECT_EQ(seen, expected);
        EndFace(face);
    }
}

TEST_F(FaceTest, ATalkingMouthChangesAtRandomCountsThroughItsCycleAndClosesWhenSilent) {
    const PortraitData* row = GetPortraitData(kTestCartPortraitTiles);
    for (int smile : {0, 1}) {
        SCOPED_TRACE(smile);
        SetUp();
        FaceProc* face = StartFace(0, kTestCartPortraitTiles, 120, 40, smile ? (int)FACE_DISP_SMILE : 0);
        ASSERT_NE(face, nullptr);
        SetFaceBlinkControl(face, 5);   // no blinks: the random numbers are the mouth's alone
        const u32 seed = 0xCAFE0000u + (u32)smile;
        SetLCGRNValue(seed);
        SetFaceDisplayBits(face, GetFaceDisplayBits(face) | FACE_DISP_TALK_1);
        const u8* mouthTiles = HlvPtr<u8>(kObjVram + 0x6000 + 28 * 32);
        static const int kCycle[4] = {32, 40, 32, 24};
        int timer = 0, frame = 0, draws = 0;
        for (int f = 0; f < 40; f++) {
            if (--timer <= 0) {
                timer = (int)((LcgAfter(seed, ++draws) >> 16) & 7) + 1;
                frame = (frame + 1) & 3;
            }
            const int offset = kCycle[frame] - (smile ? 24 : 0);
            FaceFrame();
            ASSERT_EQ(memcmp(mouthTiles, row->mouth + offset * 32, 4 * 32), 0) << "frame " << f << " offset " << offset;
            ASSERT_EQ(memcmp(mouthTiles + 32 * 32, row->mouth + offset * 32 + 4 * 32, 4 * 32), 0) << f;
        }
        SetFaceDisplayBits(face, GetFaceDisplayBits(face) & ~FACE_DISP_TALK_MASK);
        FaceFrame();
        EXPECT_EQ(memcmp(mouthTiles, row->mouth + (smile ? 16 : 40) * 32, 4 * 32), 0) << "the closed mouth";
        // The mouth piece stands at the row's mouth position, mirrored with the face.
        int x = -1;
        for (SpriteNode* node = sSpriteLayers[5].next; node && node->object; node = node->next)
            if (node->attr2 == face->attr2Base + 28) x = node->x;
        EXPECT_EQ(x, 120 - 32 + row->xMouth * 8);
        EndFace(face);
    }
}

TEST_F(FaceTest, IdsOutsideTheTableAndAnEmptyRowShowNoFace) {
    EXPECT_NE(GetPortraitData(1), nullptr);
    EXPECT_EQ(GetPortraitData(kPortraitCount), HlvPtr<const PortraitData>(kRomPortraitTable) + kPortraitCount - 1);
    testing::internal::CaptureStdout();
    for (int id : {0, -1, kPortraitCount + 1, 1000}) {
        EXPECT_EQ(GetPortraitData(id), nullptr) << id;
        EXPECT_EQ(StartFace(0, id, 0, 0, 0), nullptr) << id;
    }
    const std::string bounds = testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetFace(0), nullptr);
    // The empty row: no face in either call, one log line at most (it says so once).
    testing::internal::CaptureStdout();
    EXPECT_EQ(StartFace(1, kEmptyRow, 0, 0, 0), nullptr);
    EXPECT_EQ(StartFaceAuto(kEmptyRow, 0, 0, 0), nullptr);
    u16 map[32 * 10] = {};
    PutFace80x72(map, kEmptyRow, 0x100, 4);
    const std::string log = testing::internal::GetCapturedStdout();
    for (int slot = 0; slot < kFaceSlotCount; slot++) EXPECT_EQ(GetFace(slot), nullptr);
    for (u16 entry : map) EXPECT_EQ(entry, 0);
    size_t lines = 0;
    for (size_t at = log.find("has no palette"); at != std::string::npos; at = log.find("has no palette", at + 1))
        lines++;
    EXPECT_LE(lines, 1u) << log;
    // A face of a real row changed to the empty one keeps its own graphics.
    FaceProc* face = StartFace(0, kTestCartPortraitTiles, 0, 0, 0);
    ASSERT_NE(face, nullptr);
    StartFaceChange(face, kEmptyRow);
    EXPECT_EQ(face->portraitId, kTestCartPortraitTiles);
}

TEST_F(FaceTest, TheChibiSpriteShowsItsFourRowsAsOne32x32Sprite) {
    const PortraitData* row = GetPortraitData(kTestCartPortraitTiles);
    Proc* chibi = StartFaceChibiSpr(40, 24, kTestCartPortraitTiles, 0x200, 3, 1, nullptr);
    ASSERT_NE(chibi, nullptr);
    // The 16 tiles as four rows of the 32-tile sheet.
    u8* expected = HlvPtr<u8>(0x02030000);   // scratch in EWRAM
    Decompress(row->imgChibi, expected);
    for (int r = 0; r < 4; r++)
        EXPECT_EQ(memcmp(HlvPtr<u8>(kObjVram + (0x200 + 32 * r) * 32), expected + r * 4 * 32, 4 * 32), 0) << r;
    EXPECT_EQ(memcmp(gPaletteBuffer + (16 + 3) * 16, row->pal, 32), 0);
    FaceFrame();
    const SpriteNode* node = sSpriteLayers[5].next;
    ASSERT_TRUE(node && node->object);
    EXPECT_EQ(node->x, 40);
    EXPECT_EQ(node->y, 24);
    EXPECT_EQ(node->attr2, 0x200 | 3 << 12);
    EXPECT_EQ(node->object[2] & 0x1000, 0x1000) << "flipped";
    EXPECT_EQ(StartFaceChibiSpr(0, 0, 0, 0x200, 3, 0, nullptr), nullptr);
    EndFaceChibiSpr();
}

TEST_F(FaceTest, ThePictureBlinksFirstAfter120FramesThenAtItsIntervals) {
    const PortraitData* row = GetPortraitData(kTestCartPortraitTiles);
    ASSERT_EQ(row->blinkKind, 1);
    static u16* const map = gBG2TilemapBuffer;
    memset(map, 0, 0x800);
    constexpr int kTile = 0x100, kBank = 4;
    PutFace80x72(map, kTestCartPortraitTiles, kTile, kBank);
    const u16 base = kTile + kBank * 4096;
    const int eyeCell = (1 + row->yEyes) * 32 + 1 + row->xEyes;   // the eyes' first map entry
    const u16 open = map[eyeCell];
    EXPECT_EQ(open, base + row->yEyes * 32 + row->xEyes);
    const u32 seed = 0x600DF00D;
    SetLCGRNValue(seed);
    ASSERT_NE(StartBgFaceBlink(nullptr, map, kTestCartPortraitTiles, kTile, kBank), nullptr);
    auto eyes = [&] {
        const u16 e = map[eyeCell];
        return e == open ? '.' : e == base + 24 ? 'h' : e == base + 2 * 32 + 24 ? 'c' : '?';
    };
    const int second = (int)(LcgAfter(seed, 1) >> 23) + 30;   // the interval after the first blink
    std::string expected, seen;
    for (int f = 1; f <= 120 + 10 + second + 10; f++) {
        const int rel = f < 130 ? f - 120 : f - 129 - second;
        expected += rel < 0 || rel >= 10 ? '.' : "hhhccchhh."[rel];
        FaceFrame();
        seen += eyes();
    }
    EXPECT_EQ(seen, expected);
    // The other eye entries follow with the first: the whole 4 x 2 block.
    EXPECT_EQ(map[eyeCell + 32 + 3], base + (row->yEyes + 1) * 32 + row->xEyes + 3);
    // A picture card has no eye frames: no blink.
    EXPECT_EQ(StartBgFaceBlink(nullptr, map, kTestCartPortraitCard, kTile, kBank), nullptr);
}

}  // namespace
