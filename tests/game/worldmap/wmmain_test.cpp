// The world map's main task in-process: a beginning event that skips the map goes straight to
// the chapter intro of the lord's node and ends the map with its flags cleared; after the story
// no event runs, no story node shows and song 8 is chosen; a chapter whose table entry names no
// script (or lies past the table) reaches the cursor loop; sub-screen labels come back to the
// loop with GmData as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmmain.h"
#include "game/worldmap/wmsheets.h"
#include "game/worldmap/wmstatus.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

int LabelOf(const Proc* proc) {
    int label = -1;
    for (const ProcCmd* c = proc->script; c <= proc->cursor && c->opcode != PROC_OP_DELETE; c++)
        if (c->opcode == PROC_OP_LABEL) label = c->argument;
    return label;
}

class WmMainTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        RefreshGmNodeLinks(&gGmData);
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.config = 0x02;
        gPlaySt.route = 1;
        savedIndex = gChapterDataTable[0].wmEventIndex;
    }
    void TearDown() override {
        gChapterDataTable[0].wmEventIndex = savedIndex;
        Proc_Init();
    }
    // Frames until the main task ends or stands in the cursor loop; the frames run.
    // `pressB`: B every 16 frames, which leaves a screen that waits for the player.
    int RunUntilLoopOrEnd(int limit, bool pressB = false) {
        for (int frame = 0; frame < limit; frame++) {
            const u16 keys = pressB && frame % 16 == 15 ? B_BUTTON : 0;
            gKeyStatusPtr->newKeys = keys;
            gKeyStatusPtr->repeatedKeys = keys;
            gKeyStatusPtr->heldKeys = keys;
            for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
            WorldMapMainProc* main = GetWorldMapMainProc();
            if (!main) return frame + 1;
            if (LabelOf(reinterpret_cast<Proc*>(main)) == WM_LABEL_LOOP) {
                for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
                return frame + 2;
            }
        }
        return limit;
    }
    u8 savedIndex = 0;
};

TEST_F(WmMainTest, ASkippingBeginningEventGoesStraightToTheChapter) {
    gChapterDataTable[0].wmEventIndex = 0;   // entry 0: the event that only skips the world map
    NewWorldMap();
    ASSERT_TRUE(WM_Exists());
    int frames = RunUntilLoopOrEnd(200);
    EXPECT_FALSE(WM_Exists()) << "ended after " << frames << " frames";
    EXPECT_LT(frames, 60);
    EXPECT_EQ(gPlaySt.chapterIndex, WMLoc_GetChapterId(0));
    EXPECT_EQ(gGmData.state & (0x01 | 0x40 | 0x80), 0) << "running, skip and no-fade cleared";
    EXPECT_EQ(gGmData.prevStoryNode, 0);
}

TEST_F(WmMainTest, AfterTheStoryNoEventAndSongEight) {
    gPlaySt.chapterStateBits = 0x04;
    gGmData.nodes[0].state = 0x03;
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    WorldMapMainProc* main = GetWorldMapMainProc();
    ASSERT_NE(main, nullptr) << "the cursor loop, not the chapter";
    EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_LOOP);
    EXPECT_EQ(GetNextUnclearedNode(&gGmData), -1) << "no story node remains";
    EXPECT_EQ(WorldMap_GetBgmSong(), 8);
    EXPECT_EQ(gGmData.cursorState, 1);
    EXPECT_EQ(gGmData.xCursor, gWMNodeData[0].x * 256) << "the cursor on the lord's node";
    int places = 0;
    for (int slot = 4; slot < 7; slot++) {
        EXPECT_EQ(gGmData.units[slot].state & 1, 1) << "monster slot " << slot << " shown";
        places |= 1 << gGmData.units[slot].location;
    }
    EXPECT_EQ(places, 1 << 3 | 1 << 5 | 1 << 6) << "three monsters arrived, one on each place";
    EndWM();
    EXPECT_FALSE(WM_Exists());
}

TEST_F(WmMainTest, AnEntryWithoutAScriptOrPastTheTableSkipsTheEvent) {
    for (int index : {3, 59, 255}) {
        SetUp();
        gChapterDataTable[0].wmEventIndex = (u8)index;
        EXPECT_EQ(GetWorldMapBeginningScript(0), nullptr) << index;
        NewWorldMap();
        RunUntilLoopOrEnd(200);
        WorldMapMainProc* main = GetWorldMapMainProc();
        ASSERT_NE(main, nullptr) << index;
        EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_LOOP) << index;
        EXPECT_EQ(gGmData.state & 0x02, 0x02) << "the visit has begun";
        EndWM();
    }
    gChapterDataTable[0].wmEventIndex = 0;
    EXPECT_NE(GetWorldMapBeginningScript(0), nullptr) << "entry 0 is a relocated script";
    EXPECT_EQ(GetWorldMapIntroScript(0), nullptr) << "the intro table's entry 0 has no relocation row";
}

// A sub-screen (the unit list, the options and the status page; B leaves each) fades
// out, rebuilds the map from GmData and comes back to the cursor loop with the cursor, camera
// and roads as they were.
TEST_F(WmMainTest, SubScreensComeBackToTheLoopWithGmDataUnchanged) {
    gChapterDataTable[0].wmEventIndex = 3;   // an entry without a script
    AddGmPath(&gGmData, &gGmData.openPaths, 0);
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    WorldMapMainProc* main = GetWorldMapMainProc();
    ASSERT_NE(main, nullptr);
    gGmData.xCamera = 40;
    gGmData.yCamera = 24;
    GmData before = gGmData;
    for (int label : {WM_LABEL_UNIT_LIST, WM_LABEL_OPTIONS, WM_LABEL_STATUS}) {
        Proc_Goto(reinterpret_cast<Proc*>(main), label);
        gGmData.cursorState = 0;
        int frames = RunUntilLoopOrEnd(600, true);
        ASSERT_TRUE(WM_Exists()) << label;
        EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_LOOP) << label << " after " << frames;
        EXPECT_EQ(std::memcmp(&before.xCamera, &gGmData.xCamera, sizeof(GmData) - 2), 0) << label;
    }
    EndWM();
}

// The map's set-up loads the window frame (its tiles from VRAM's start, its palette in background
// palette 1) over what the screen before left there: the node menu and the general menu draw
// their frames with it, also after a sub-screen.
TEST_F(WmMainTest, TheSetUpLoadsTheWindowFrameForTheMenus) {
    gChapterDataTable[0].wmEventIndex = 3;   // an entry without a script
    // The frame's first 64 tiles (the font follows from tile 128); room for the whole image.
    std::vector<u8> tiles(0x10000);
    UnpackUiFrameImage(tiles.data());
    tiles.resize(0x800);
    UnpackUiFramePalette(0);
    u16 palette[16];
    std::memcpy(palette, gPaletteBuffer, sizeof palette);
    auto spoil = [] {
        std::memset(HlvPtr<u8>(0x06000000), 0x5A, 0x800);
        for (int k = 0; k < 16; k++) gPaletteBuffer[16 + k] = 0x7C1F;
    };
    auto expectFrame = [&](const char* when) {
        EXPECT_EQ(std::memcmp(HlvPtr<const u8>(0x06000000), tiles.data(), tiles.size()), 0) << when;
        EXPECT_EQ(std::memcmp(gPaletteBuffer + 16, palette, sizeof palette), 0) << when;
    };
    spoil();
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    WorldMapMainProc* main = GetWorldMapMainProc();
    ASSERT_NE(main, nullptr);
    expectFrame("on the map");
    spoil();
    Proc_Goto(reinterpret_cast<Proc*>(main), WM_LABEL_OPTIONS);
    RunUntilLoopOrEnd(600, true);
    ASSERT_TRUE(WM_Exists());
    expectFrame("back from the options");
    EndWM();
}

}  // namespace

namespace {

// A on node 2 two roads away: the camera comes to the lord, the lord walks node 0 - 1 - 2 along
// the roads (road 0's waypoints first) and the map returns to the cursor loop with the lord's
// node 2; A on node 1 as the story node next to the lord starts its chapter without a walk.
TEST_F(WmMainTest, TheLordWalksToTheChosenNodeThenTheStoryNodeStartsItsChapter) {
    gChapterDataTable[0].wmEventIndex = 2;   // no beginning event (entry 2 has no script): straight to the loop
    for (int n = 0; n < 3; n++) gGmData.nodes[n].state = 1;
    gGmData.nodes[3].state = 1;
    gGmData.nodes[3].state |= 2;   // the story node lies elsewhere
    for (int path : {0, 1}) AddGmPath(&gGmData, &gGmData.openPaths, path);
    gGmData.state |= 0x02;         // the visit has begun: no monsters
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    WorldMapMainProc* main = GetWorldMapMainProc();
    ASSERT_NE(main, nullptr);
    gGmData.xCursor = gWMNodeData[2].x * 256;
    gGmData.yCursor = gWMNodeData[2].y * 256;
    gKeyStatusPtr->newKeys = A_BUTTON;
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    gKeyStatusPtr->newKeys = 0;
    EXPECT_GE(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_WALK);
    bool passedNode1 = false;
    int frames = 0;
    for (; frames < 400; frames++) {
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        if (gGmData.units[0].location == 1) passedNode1 = true;
        if (LabelOf(reinterpret_cast<Proc*>(main)) == WM_LABEL_LOOP && gGmData.units[0].location == 2) break;
    }
    EXPECT_TRUE(passedNode1) << "the walk goes through node 1";
    EXPECT_EQ(gGmData.units[0].location, 2) << "after " << frames << " frames";
    EXPECT_EQ(main->stateBits & kWmMainWalking, 0);

    // Node 1 now the story node, next to the lord: its chapter's intro, no walk.
    ResetGmStoryNode();
    gGmData.nodes[1].state |= 2;
    RunUntilLoopOrEnd(10);
    gGmData.xCursor = gWMNodeData[1].x * 256;
    gGmData.yCursor = gWMNodeData[1].y * 256;
    gKeyStatusPtr->newKeys = A_BUTTON;
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    gKeyStatusPtr->newKeys = 0;
    RunUntilLoopOrEnd(100);
    EXPECT_FALSE(WM_Exists());
    EXPECT_EQ(gGmData.units[0].location, 2) << "no walk";
    EXPECT_EQ(gPlaySt.chapterIndex, WMLoc_GetChapterId(1));
}

}  // namespace

namespace {

// A monster on the lord's node: A there confronts it (the two figures close in and part) and
// the map ends with the skirmish's slot chosen and the chapter of the node; a walk whose road
// passes a monster stops a node short with the encounter mark, back to the loop.
TEST_F(WmMainTest, ASkirmishOnTheLordsNodeAndAWalkStoppedByAMonster) {
    gChapterDataTable[0].wmEventIndex = 3;   // an entry without a script
    for (int n = 0; n < 7; n++) gGmData.nodes[n].state = 1;
    gGmData.nodes[3].state |= 2;
    for (int path : {4, 5}) AddGmPath(&gGmData, &gGmData.openPaths, path);
    gGmData.state |= 0x02;
    gGmData.units[4].id = 0x09;
    gGmData.units[4].state = 0x02;
    gGmData.units[4].location = 5;
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    WorldMapMainProc* main = GetWorldMapMainProc();
    ASSERT_NE(main, nullptr);

    // The walk towards node 6 stops before the monster on node 5.
    gGmData.xCursor = gWMNodeData[6].x * 256;
    gGmData.yCursor = gWMNodeData[6].y * 256;
    gKeyStatusPtr->newKeys = A_BUTTON;
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    gKeyStatusPtr->newKeys = 0;
    bool marked = false;
    for (int frame = 0; frame < 300; frame++) {
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        marked = marked || LabelOf(reinterpret_cast<Proc*>(main)) == WM_LABEL_ENCOUNTER;
        if (marked && LabelOf(reinterpret_cast<Proc*>(main)) == WM_LABEL_LOOP) break;
    }
    EXPECT_TRUE(marked) << "the encounter mark";
    EXPECT_EQ(gGmData.units[0].location, 0) << "one node short of the monster";
    EXPECT_EQ(gGmData.cursorState, 1);

    // The lord on the monster's node: A there is a skirmish.
    gGmData.skirmishSlot = 9;
    GmMu_SetNode(0, 5);
    gGmData.xCursor = gWMNodeData[5].x * 256;
    gGmData.yCursor = gWMNodeData[5].y * 256;
    gKeyStatusPtr->newKeys = A_BUTTON;
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    gKeyStatusPtr->newKeys = 0;
    EXPECT_EQ(LabelOf(reinterpret_cast<Proc*>(main)), WM_LABEL_SKIRMISH);
    int frames = RunUntilLoopOrEnd(400);
    EXPECT_FALSE(WM_Exists()) << frames;
    EXPECT_EQ(gGmData.skirmishSlot, 0) << "slot 4 is fought";
    EXPECT_EQ(gGmData.units[4].id, 0) << "and leaves the map";
    EXPECT_EQ(gPlaySt.chapterIndex, WMLoc_GetChapterId(5));
}

}  // namespace

namespace {

// The map's own sprite sheets after its set-up, over what the screen before left in sprite VRAM:
// the cursor's tiles (tile 0x2C0 and the row below, 2-D) and the castle icons hold their
// pictures, the cursor is drawn from them in the palette whose colour 14 flashes, and the menus'
// hand (object tile 6) is a picture over the node sheet rather than its solid fill.
constexpr u32 kObjVram = 0x06010000;
constexpr int kCursorLayer = 4, kCursorTile = 0x2C0, kCursorPalette = 4;
constexpr u32 kCursorColours = 0x08A97ACC;

// The 4-bit pixel (x, y) of a 2-D sheet of 32 tiles a row from `tile`.
int Pixel(const u8* vram, int tile, int x, int y) {
    const int t = tile + (y / 8) * 32 + x / 8;
    const u8 b = vram[(size_t)t * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 15;
}

std::vector<u8> Unpacked(const char* symbol, u32 bytes) {
    std::vector<u8> out(0x10000);
    const void* packed = FindContentAsset(symbol);
    if (packed) Decompress(packed, out.data());
    out.resize(bytes);
    return out;
}

TEST_F(WmMainTest, TheSetUpFillsTheCursorsAndTheCastlesTilesAndTheHandIsAPicture) {
    // What the screen before left in sprite VRAM.
    std::memset(HlvPtr<u8>(kObjVram), 0x77, 0x8000);
    gChapterDataTable[0].wmEventIndex = 3;   // an entry without a script
    NewWorldMap();
    RunUntilLoopOrEnd(200);
    ASSERT_NE(GetWorldMapMainProc(), nullptr);
    ClearSprites();
    for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
    const u8* vram = HlvPtr<const u8>(kObjVram);
    // The cursor's 16 x 16: its tiles are the sheet's first two columns, with pixels drawn and
    // pixels see-through.
    const std::vector<u8> misc = Unpacked("Img_WorldMapMiscSprites", kWmMiscSpritesBytes);
    ASSERT_FALSE(misc.empty());
    int drawn = 0, clear = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const int p = Pixel(vram, kCursorTile, x, y);
            ASSERT_EQ(p, Pixel(misc.data(), 0, x, y)) << "cursor pixel (" << x << ", " << y << ")";
            (p ? drawn : clear)++;
        }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(clear, 0);
    // The castle icons, whole.
    const std::vector<u8> castle = Unpacked("Img_GmapCastleNodes", kWmCastleNodesBytes);
    EXPECT_EQ(std::memcmp(HlvPtr<const u8>(kWmCastleNodesVram), castle.data(), castle.size()), 0);
    // The cursor is drawn from those tiles in palette 4, whose colour 14 takes the flashing
    // colours.
    bool found = false;
    for (SpriteNode* n = sSpriteLayers[kCursorLayer].next; n; n = n->next) {
        if (n >= sSpriteLayers && n < sSpriteLayers + 16) break;
        if ((n->attr2 & 0x3FF) != kCursorTile) continue;
        found = true;
        EXPECT_EQ(n->attr2 >> 12, kCursorPalette);
    }
    EXPECT_TRUE(found) << "the cursor on its layer";
    const u16 colour = gPaletteBuffer[0x100 + kCursorPalette * 16 + 14];
    bool flashing = false;
    for (int i = 0; i < 16; i++) flashing |= HlvPtr<const u16>(kCursorColours)[i] == colour;
    EXPECT_TRUE(flashing);
    // The menus' hand (tile 6 and its neighbours, 2-D) over the node sheet: a picture with
    // see-through pixels around it, not a filled square.
    int handDrawn = 0, handClear = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) (Pixel(vram, 6, x, y) ? handDrawn : handClear)++;
    EXPECT_GT(handDrawn, 32);
    EXPECT_GT(handClear, 64);
    EndWM();
}


}  // namespace
