// The world-map portraits: a face fades in as a semi-transparent sprite over 16 frames and is
// drawn plain once whole, its tiles and colours where the screen leaves room (after the node
// icons, over the figures while the large map shows), fades out and frees its face slot; the
// delayed draw and clear, the hide of all, a face the event skip ended, and bad slots.
#include <gtest/gtest.h>

#include <cstring>

#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc.h"
#include "game/event/evcmd_wm.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/wmbigmap.h"
#include "game/worldmap/wmface.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_talk.h"

namespace {

// Checks the portrait control through its two slots, the face procs they point to, and the palette
// and object tiles a draw fills. WmDrawFace and WmClearFace change a slot at once, while the fades
// and the delays of WmMergeFace advance as Frames runs the proc trees. The control must be started
// before a portrait can be drawn, and ending it takes its faces along.
constexpr u32 kObjVram = 0x06010000;

class WmFaceTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ResetFaces();
        GmDataInit();
        std::memset(gPaletteBuffer, 0, 0x400);
        StartWorldMapFaceCtrl(nullptr);
    }
    // Some tests have ended the control themselves by now, so ending it must also work when none
    // is running.
    void TearDown() override {
        EndWorldMapFaceCtrl();
        ResetFaces();
        Proc_Init();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            ClearSprites();
            Proc_Run(gProcTreeRootArray[3]);
            Proc_Run(gProcTreeRootArray[5]);
        }
    }
    static const WmFaceSlot& Slot(int slot) { return GetWorldMapFaceCtrl()->slots[slot]; }
    static int Eva() { return gLCDControlBuffer.eva; }
};

TEST_F(WmFaceTest, FadesInWholeAndOutFreeingTheSlot) {
    WmDrawFace(0, kTestCartPortraitTiles, FACE_DISP_FLIPPED);
    FaceProc* face = GetFace(0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(Slot(0).face, face);
    EXPECT_EQ(Slot(0).state, WM_FACE_IN);
    EXPECT_EQ(face->xPos, kWmFaceX[0]);
    EXPECT_EQ(face->yPos, kWmFaceY);
    EXPECT_TRUE(face->dispBits & FACE_DISP_BLEND) << "semi-transparent while it fades";
    EXPECT_TRUE(face->dispBits & FACE_DISP_FLIPPED);
    // The low 10 bits of attribute 2 are a tile number, counted in 32-byte tiles, hence the
    // division; the top 4 bits are the palette.
    EXPECT_EQ(face->attr2Base & 0x3FF, kWmFaceTiles / 32) << "tiles after the node icons";
    EXPECT_EQ(face->attr2Base >> 12, kWmFacePalette);
    const PortraitData* row = GetPortraitData(kTestCartPortraitTiles);
    // Object palettes start at entry 0x100 with 16 colours each. Colour 1 is compared because
    // colour 0 of an object palette is transparent. SetUp zeroed the buffer, so the value cannot
    // be left over from an earlier test.
    EXPECT_EQ(gPaletteBuffer[0x100 + kWmFacePalette * 16 + 1], row->pal[1]);
    Frames(1);
    // The blend grows by 2 a frame and eva is half of it: 2 gives 1 after one frame, 16 gives 8
    // after eight.
    EXPECT_EQ(Slot(0).blend, 2);
    EXPECT_EQ(Eva(), 1);
    Frames(7);
    EXPECT_EQ(Slot(0).blend, 16);
    EXPECT_EQ(Eva(), 8);
    EXPECT_EQ(gLCDControlBuffer.evb, 8);
    Frames(8);
    EXPECT_EQ(Slot(0).state, WM_FACE_STILL);
    EXPECT_EQ(Slot(0).blend, kWmFaceBlendMax);
    EXPECT_FALSE(face->dispBits & FACE_DISP_BLEND) << "whole: drawn plain";

    WmClearFace(0, 0);
    EXPECT_EQ(Slot(0).state, WM_FACE_OUT);
    EXPECT_TRUE(face->dispBits & FACE_DISP_BLEND);
    Frames(8);
    EXPECT_EQ(Eva(), 8);
    EXPECT_EQ(GetFace(0), face);
    // The 16th frame of the fade both ends the face and empties the slot; no further frame is
    // needed.
    Frames(8);
    EXPECT_EQ(GetFace(0), nullptr) << "faded out: the face slot is free";
    EXPECT_EQ(Slot(0).face, nullptr);
}

TEST_F(WmFaceTest, TwoSlotsKeepTheirOwnTilesAndColours) {
    struct Case {
        bool bigMap;
        u32 tiles;
    } cases[] = {{false, kWmFaceTiles}, {true, kWmFaceTilesBigMap}};
    for (const Case& c : cases) {
        // The bit is set by hand, without a large map running. It has to be in place before the
        // draw, which picks the tile area.
        if (c.bigMap) gGmData.state |= kGmStateBigMap;
        else gGmData.state &= (u8)~kGmStateBigMap;
        WmDrawFace(0, kTestCartPortraitTiles, 0);
        WmDrawFace(1, kTestCartPortraitTiles, 0);
        for (int slot = 0; slot < 2; slot++) {
            FaceProc* face = GetFace(slot);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ((face->attr2Base & 0x3FF) * 32u, c.tiles + slot * kWmFaceTileStride) << c.bigMap << slot;
            EXPECT_EQ(face->attr2Base >> 12, kWmFacePalette + slot);
            EXPECT_EQ(face->xPos, kWmFaceX[slot]);
        }
        const u8* first = HlvPtr<u8>(kObjVram + c.tiles);
        const u8* second = HlvPtr<u8>(kObjVram + c.tiles + kWmFaceTileStride);
        bool lit = false;
        // Without this check two areas left empty would also pass the comparison below.
        for (u32 i = 0; i < kWmFaceTileStride; i++) lit |= first[i] != 0;
        EXPECT_TRUE(lit) << "the face's tiles unpacked at its place";
        EXPECT_EQ(std::memcmp(first, second, kWmFaceTileStride), 0) << "the same face a slot further on";
        // No frame runs before the checks, so the second argument 1 has to free the slot within
        // the call, which also leaves it free for the next case.
        WmClearFace(0, 1);   // at once
        WmClearFace(1, 1);
        EXPECT_EQ(GetFace(0), nullptr);
        EXPECT_EQ(GetFace(1), nullptr);
    }
}

TEST_F(WmFaceTest, MergeWaitsItsDelayThenDrawsOrClears) {
    // Delay 3, kind 6 (draw), slot 1: three frames pass without a face and the fourth draws it.
    WmMergeFace(3, 6, 1, 0, 0, kTestCartPortraitTiles, 0);
    Frames(3);
    EXPECT_EQ(GetFace(1), nullptr);
    Frames(1);
    ASSERT_NE(GetFace(1), nullptr);
    // 20 frames outlast the 16-frame fade, so the clear below meets a whole face.
    Frames(20);
    // Kind 7 clears. With a last argument of 1 the face is gone in the frame the delay ends,
    // instead of fading for 16 more.
    WmMergeFace(2, 7, 1, 0, 0, 0, 1);
    Frames(2);
    EXPECT_NE(GetFace(1), nullptr);
    Frames(1);
    EXPECT_EQ(GetFace(1), nullptr);
    WmMergeFace(0, 5, 1, 0, 0, kTestCartPortraitTiles, 0);   // no such kind
    Frames(2);
    EXPECT_EQ(GetFace(1), nullptr);
}

TEST_F(WmFaceTest, HideFadesAllAndASkippedFaceLeavesItsSlot) {
    WmDrawFace(0, kTestCartPortraitTiles, 0);
    WmDrawFace(1, kTestCartPortraitTiles, 0);
    // Four frames bring the blend to 4 * 2 = 8, so fading out at the same pace takes four frames,
    // not 16.
    Frames(4);
    HideWmFace();
    EXPECT_EQ(Slot(0).state, WM_FACE_OUT);
    EXPECT_EQ(Slot(1).state, WM_FACE_OUT);
    Frames(4);
    EXPECT_EQ(GetFace(0), nullptr) << "a half-shown face fades out from where it was";
    EXPECT_EQ(GetFace(1), nullptr);

    WmDrawFace(0, kTestCartPortraitTiles, 0);
    // This ends the face behind the control's back and leaves the slot pointing at it. The control
    // has to notice on its next frame and drop the pointer, or later calls would work on an ended
    // proc.
    EndFaceById(0);   // as the event skip does
    Frames(1);
    EXPECT_EQ(Slot(0).face, nullptr);
    WmClearFace(0, 0);   // nothing left to clear
    EXPECT_EQ(GetFace(0), nullptr);
}

TEST_F(WmFaceTest, BadSlotsAndNoControlChangeNothing) {
    for (int slot : {-1, 2, 3, 100}) {
        WmDrawFace(slot, kTestCartPortraitTiles, 0);
        WmClearFace(slot, 0);
    }
    // All the slots of the face system are searched, not just the world map's two, so a face
    // started in a wrong place would show up.
    for (int slot = 0; slot < kFaceSlotCount; slot++) EXPECT_EQ(GetFace(slot), nullptr) << slot;
    EndWorldMapFaceCtrl();
    EXPECT_EQ(GetWorldMapFaceCtrl(), nullptr);
    WmDrawFace(0, kTestCartPortraitTiles, 0);
    EXPECT_EQ(GetFace(0), nullptr) << "no control: no portrait";
    // Portrait 0 with no control running: nothing is checked afterwards, the call only has to
    // return.
    WmDrawFace(0, 0, 0);
}

TEST_F(WmFaceTest, TheControlsEndTakesItsFacesAndTheDefaultTiles) {
    WmDrawFace(0, kTestCartPortraitTiles, 0);
    EndWorldMapFaceCtrl();
    EXPECT_EQ(GetFace(0), nullptr);
    // Started directly through the face system, without the control. If the world map's tile
    // places stayed set after the control's end, this face would be unpacked there instead of at
    // its default offset.
    FaceProc* face = StartFace(0, kTestCartPortraitTiles, 0, 0, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ((face->attr2Base & 0x3FF) * 32u, gDefaultFaceConfig[0].tileOffset) << "the face system's own places";
}

}  // namespace
