// The widescreen side strips: what reaches a side, the per-frame lists and their latch, the
// view offset, each reason the strips are black, and the strips drawn from the test chapter.
#include "port/render_wide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/bmap/bmmap.h"
#include "game/bmap/sms.h"
#include "port/render.h"
#include "port/startup.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tests/port/render_scene.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace bmaptest;

volatile u16& Reg(u32 offset) { return HLV_REG16(0x04000000u + offset); }
constexpr u32 kBg2Cnt = 0x0C, kBg3Cnt = 0x0E, kBg3Hofs = 0x1C, kBldCnt = 0x50, kBldAlpha = 0x52;

// A one-piece 16 x 16 template and a two-piece one (a 16 x 16 at +0 and another 64 pixels right).
const u16 kOne[] = {1, 0x0000, 0x4000, 0x0000};
const u16 kTwo[] = {2, 0x0000, 0x4000, 0x0000, 0x0000, 0x4000 | 64, 0x0000};
const u16 kHiddenPiece[] = {1, 0x0200, 0x4000, 0x0000};
const u16 kGraphics[256] = {};

class WideListTest : public testing::Test {
protected:
    void SetUp() override {
        savedFrame_ = gPortFrameCount;
        RenderSetWide(1);
        gPortFrameCount = 1000;
        PortWide_VBlankLatch();   // empties what earlier tests pushed
    }
    void TearDown() override {
        RenderSetWide(0);
        PortWide_VBlankLatch();
        gPortFrameCount = savedFrame_;
    }
    u32 savedFrame_ = 0;
};

TEST_F(WideListTest, WhatReachesASide) {
    struct Case {
        int x, width, reaches;
    };
    const Case cases[] = {{-50, 16, 1}, {-70, 16, 0}, {-59, 16, 1}, {-60, 16, 0}, {0, 240, 0},
                          {225, 16, 1}, {224, 16, 0}, {283, 16, 1}, {284, 16, 0}};
    for (const Case& c : cases) EXPECT_EQ(PortWide_ReachesSide(c.x, c.width), c.reaches) << c.x;
    RenderSetWide(0);
    EXPECT_EQ(PortWide_ReachesSide(-50, 16), 0) << "widescreen off";
    EXPECT_EQ(PortWide_PushObj(-50, 0, kOne, 0), 0);
}

TEST_F(WideListTest, ObjectsAreListedByTheirPieces) {
    struct Case {
        int x, y;
        const u16* object;
        int sidesOnly;
        int listed;
    };
    const Case cases[] = {
        {-50, 0, kOne, 0, 1},          // right edge -34 reaches the left strip
        {-70, 0, kOne, 0, 0},          // right edge -54 does not
        {100, 0, kOne, 0, 0},          // in the view only
        {180, 0, kTwo, 0, 1},          // the second piece reaches the right strip
        {180, 0, kTwo, 1, 0},          // sides only, but the first piece lies in the view
        {-30, -16, kOne, 0, 0},        // above the screen
        {-30, 160, kOne, 0, 0},        // below it
        {-30, 0, kHiddenPiece, 0, 0},  // a hidden piece does not count
        {-30, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PortWide_PushObjEx(c.x, c.y, c.object, 0x1234, 0, c.sidesOnly), c.listed) << c.x;
    PortWide_VBlankLatch();
    ASSERT_EQ(gPortWide.objCount, 2);
    EXPECT_EQ(gPortWide.objs[0].x, -50);
    EXPECT_EQ(gPortWide.objs[0].attributes, 0x1234);
    EXPECT_EQ(gPortWide.objs[1].object, kTwo);
}

TEST_F(WideListTest, ListsAreBoundedAndLastOneFrame) {
    for (int i = 0; i < kWideObjMax; i++) ASSERT_EQ(PortWide_PushObj(-20, 0, kOne, i), 1);
    EXPECT_EQ(PortWide_PushObj(-20, 0, kOne, 0), 0) << "the 129th object";
    for (int i = 0; i < kWideHpBarMax + 1; i++) PortWide_PushHpBar(-20, 0, -20, 0, kOne, i, kGraphics);
    PortWide_NoteMu(1, 0);
    PortWide_NoteMu(0, 1);
    PortWide_NoteMu(0, 0);
    PortWide_VBlankLatch();
    EXPECT_EQ(gPortWide.objCount, kWideObjMax);
    EXPECT_EQ(gPortWide.hpBarCount, kWideHpBarMax) << "the 49th bar was refused";
    EXPECT_EQ(gPortWide.movingCount, 1);
    EXPECT_EQ(gPortWide.hiddenMovingCount, 1);
    // The bar of attribute 5 matches the object of attribute 5.
    EXPECT_EQ(gPortWide.hpBars[5].match, 5);

    // Frame n + 1 pushes without a latch in between: frame n's list is dropped.
    PortWide_PushObj(-20, 0, kOne, 1);
    gPortFrameCount++;
    PortWide_PushObj(-20, 0, kOne, 2);
    PortWide_VBlankLatch();
    ASSERT_EQ(gPortWide.objCount, 1);
    EXPECT_EQ(gPortWide.objs[0].attributes, 2);
}

TEST_F(WideListTest, AnHpBarWithoutItsObjectMatchesNothing) {
    PortWide_PushObj(-20, 0, kOne, 7);
    PortWide_PushHpBar(-20, -8, -20, 0, kOne, 8, kGraphics);
    PortWide_PushHpBar(-20, -8, -20, 0, kOne, 7, kGraphics);
    PortWide_VBlankLatch();
    EXPECT_EQ(gPortWide.hpBars[0].match, -1);
    EXPECT_EQ(gPortWide.hpBars[1].match, 0);
}

// ---- Dumps ----

std::string ReadFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
    return text;
}

TEST(WideDumpTest, WideFramesAndTheirLogLinesGoToTheWideFolder) {
    render_scene::ClearMachine();
    const std::string dir = MakeTempDir(), wide = MakeTempDir();
    const u32 savedFrame = gPortFrameCount;
    setenv("MV8PC_DUMP_FRAMES", "5-6", 1);
    setenv("MV8PC_DUMP_DIR", dir.c_str(), 1);
    setenv("MV8PC_DUMP_WIDE", wide.c_str(), 1);
    testing::internal::CaptureStdout();
    RenderInit();
    RenderSetWide(1);
    for (u32 f = 4; f <= 7; f++) {
        gPortFrameCount = f;
        render_scene::RenderOneFrame();
    }
    RenderSetWide(0);
    gPortFrameCount = 8;
    render_scene::RenderOneFrame();   // widescreen off: no wide dump
    const std::string log = testing::internal::GetCapturedStdout();
    unsetenv("MV8PC_DUMP_FRAMES");
    unsetenv("MV8PC_DUMP_DIR");
    unsetenv("MV8PC_DUMP_WIDE");
    gPortFrameCount = savedFrame;
    render_scene::StartRenderer();

    EXPECT_EQ(CountLines(log, "[render] MV8PC_DUMP_WIDE: widescreen frames to " + wide +
                                  " (with Widescreen on, MV8PC_DUMP_FRAMES' range)"),
              1)
        << log;
    const std::string ppm = ReadFile(wide + "/frame000005.ppm");
    EXPECT_EQ(ppm.substr(0, 15), "P6\n284 160\n255\n");
    EXPECT_EQ(ppm.size(), 15u + 284 * 160 * 3);
    EXPECT_FALSE(ReadFile(wide + "/frame000006.ppm").empty());
    EXPECT_TRUE(ReadFile(wide + "/frame000007.ppm").empty());
    EXPECT_FALSE(ReadFile(dir + "/frame000005.ppm").empty()) << "the 240-pixel frame still goes to its own folder";
    // No battle map has latched anything: black strips with the view centred.
    EXPECT_EQ(ReadFile(wide + "/wide.log"), "5 22 0 1 0 0 0 0 0\n6 22 0 1 0 0 0 0 0\n");
    system(("rm -rf " + dir + " " + wide).c_str());
}

// ---- On the battle map ----

// The strips of the test chapter's 284 x 160 frame with four units at the right edge (checked
// by eye: the map and the units continue past the view).
constexpr u32 kGoldenWideHash = 0xE24EA821;

class WideMapTest : public BattleMapTest {
protected:
    void SetUp() override {
        BattleMapTest::SetUp();
        render_scene::StartRenderer();
        gRenderEnabled = 1;
        RenderSetWide(1);
    }
    void TearDown() override {
        RenderSetWide(0);
        PortWide_VBlankLatch();
        BattleMapTest::TearDown();
    }
    // The chapter on the screen, its weather cleared unless asked for.
    // Its opening scene is let run to its end, and the units it loaded are taken off again, so
    // that each test places its own.
    void Show(int chapter, bool keepWeather = false) {
        ASSERT_NE(StartChapter(chapter), nullptr);
        Frame();
        const s16 cameraX = gBmSt.cameraX, cameraY = gBmSt.cameraY;   // where the chapter starts it
        for (int i = 0; i < 3000 && (gPlaySt.chapterTurnNumber == 0 || EventEngineExists()); i++) Frame();
        ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
        if (!keepWeather) gPlaySt.chapterWeatherId = 0;
        gBmSt.cameraX = cameraX;
        gBmSt.cameraY = cameraY;
        InitUnits();
        RefreshEntityBmMaps();
        RefreshUnitSprites();
        Frame(kShowFrames);
    }
    // The latch and the strips' frame start as the next frame would make them.
    static const char* Reason() {
        PortWide_VBlankLatch();
        RenderWideBeginFrame();
        const char* r = RenderWideReason();
        return r ? r : "drawn";
    }
    static constexpr int kShowFrames = 60;
};

TEST_F(WideMapTest, TheTestChapterShowsItsMapAndUnitsInTheStrips) {
    Show(kChapterT00);
    // The phases held (they would turn on their own with no unit on the map) and the camera
    // where the chapter started it.
    LockGame();
    gBmSt.cameraX = 4;
    gBmSt.cameraY = 0;
    // Units of the three sizes beyond the view's right edge (squares 15-17 with the camera at
    // 0), and a 32 x 32 one on the edge.
    struct Placed {
        int index, classId, x, y;
    };
    const Placed placed[] = {{0x01, 0x01, 15, 2}, {0x81, 0x05, 16, 5}, {0x41, 0x09, 15, 8}, {0x02, 0x09, 14, 4}};
    for (const Placed& p : placed) {
        Unit* unit = GetUnit(p.index);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(0x80);
        unit->pClassData = GetClassData(p.classId);
        unit->xPos = (s8)p.x;
        unit->yPos = (s8)p.y;
        unit->maxHP = unit->curHP = 20;
    }
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    Frame(kShowFrames);   // the camera comes to rest
    ASSERT_STREQ(RenderWideReason() ? RenderWideReason() : "drawn", "drawn");
    for (int line = 0; line < kRenderHeight; line++) ASSERT_TRUE(RenderWideLineDone(line)) << line;
    // The camera at x 4: the view sits 4 pixels in (the map's left edge at the picture's),
    // the strips continue the map on both sides.
    EXPECT_EQ(gBmSt.cameraX, 4);
    EXPECT_EQ(gRenderWideOff, 4);
    EXPECT_EQ(gPortWide.objCount, 4) << "three units beyond the edge and the one on it";
    if (const char* dir = getenv("MV8PC_WIDE_TEST_DUMP"))
        RenderDumpPpm555Size((std::string(dir) + "/wide.ppm").c_str(), gRenderWide555, kRenderWideWidth, kRenderHeight);
    // The strips alone (the view's own picture has tests of its own).
    int lit = 0;
    u32 hash = 0x811C9DC5u;
    for (int y = 0; y < kRenderHeight; y++)
        for (int x = 0; x < kRenderWideWidth; x++) {
            if (x == gRenderWideOff) x += kRenderWidth;
            const u16 p = gRenderWide555[y * kRenderWideWidth + x];
            lit += p != 0;
            hash = RenderHashFold(hash, p);
        }
    EXPECT_GT(lit, 44 * 160 / 2);
    EXPECT_EQ(hash, kGoldenWideHash) << std::hex << "0x" << hash;
}

// Each reason the strips are black, from its cause.
TEST_F(WideMapTest, EachBlackReasonFromItsCause) {
    EXPECT_STREQ(Reason(), "no map proc");
    Show(kChapterT00, true);
    EXPECT_STREQ(Reason(), "weather") << "the test chapter snows";
    gPlaySt.chapterWeatherId = 0;
    ASSERT_STREQ(Reason(), "drawn");

    struct Case {
        const char* reason;
        void (*cause)();
        void (*undo)();
    };
    static u16 saved;
    static BmMapSize savedSize;
    static s16 savedCamera;
    static u32 savedFrame;
    static u16 savedEntry;
    static u16* entry;
    const Case cases[] = {
        {"small map", [] { savedSize = gBmMapSize; gBmMapSize.x = 14; }, [] { gBmMapSize = savedSize; }},
        {"camera", [] { savedCamera = gBmSt.cameraX; gBmSt.cameraX = (s16)(gBmMapSize.x * 16 - 224 + 1); },
         [] { gBmSt.cameraX = savedCamera; }},
        {"mode", [] { saved = REG_DISPCNT; REG_DISPCNT = saved & ~0x800; }, [] { REG_DISPCNT = saved; }},
        {"bg3cnt", [] { saved = Reg(kBg3Cnt); Reg(kBg3Cnt) = saved | 0x80; }, [] { Reg(kBg3Cnt) = saved; }},
        {"scroll", [] { saved = Reg(kBg3Hofs); Reg(kBg3Hofs) = (u16)(saved + 100); }, [] { Reg(kBg3Hofs) = saved; }},
        {"bg3 not the map",
         [] {
             entry = HlvPtr<u16>(HLV_VRAM_BASE + ((Reg(kBg3Cnt) >> 8) & 31) * 0x800u + 2 * (2 * 32 + 2));
             savedEntry = *entry;
             *entry ^= 0x0400;
         },
         [] { *entry = savedEntry; }},
    };
    for (const Case& c : cases) {
        c.cause();
        EXPECT_STREQ(Reason(), c.reason);
        c.undo();
        ASSERT_STREQ(Reason(), "drawn") << "after " << c.reason;
    }

    // A latch more than two frames old.
    PortWide_VBlankLatch();
    savedFrame = gPortFrameCount;
    gPortFrameCount += 3;
    RenderWideBeginFrame();
    EXPECT_STREQ(RenderWideReason(), "stale latch");
    gPortFrameCount = savedFrame;

    // BG2 showing something that is neither the map, nor empty, nor a blended effect.
    const u16 dispcnt = REG_DISPCNT, bg2cnt = Reg(kBg2Cnt), bldcnt = Reg(kBldCnt);
    const u16* bg3 = HlvPtr<const u16>(HLV_VRAM_BASE + ((Reg(kBg3Cnt) >> 8) & 31) * 0x800u);
    u16* bg2 = HlvPtr<u16>(HLV_VRAM_BASE + ((bg2cnt >> 8) & 31) * 0x800u);
    u16 bg2Saved[1024];
    std::memcpy(bg2Saved, bg2, sizeof bg2Saved);
    for (int i = 0; i < 1024; i++) bg2[i] = bg3[(i + 1) % 1024] | 1;
    Reg(kBg2Cnt) = (u16)(bg2cnt & ~0xC0C0u) | (Reg(kBg3Cnt) & 0x0C);
    REG_DISPCNT = dispcnt | 0x400;
    Reg(kBldCnt) = 0;
    EXPECT_STREQ(Reason(), "bg2");
    std::memcpy(bg2, bg2Saved, sizeof bg2Saved);
    REG_DISPCNT = dispcnt;
    Reg(kBg2Cnt) = bg2cnt;
    Reg(kBldCnt) = bldcnt;
    EXPECT_STREQ(Reason(), "drawn");
}

// With the movement squares shown, BG2 holding them is the range layer: the squares beyond the
// view are drawn from the movement map; a square the maps do not have is a miss.
TEST_F(WideMapTest, MovementSquaresContinueIntoTheStrips) {
    Show(kChapterT00);
    gBmSt.cameraX = 0;
    gBmSt.cameraY = 0;
    Frame(2);
    const u16 dispcnt = REG_DISPCNT, bg2cnt = Reg(kBg2Cnt), bg3cnt = Reg(kBg3Cnt), bg2h = Reg(0x18), bg2v = Reg(0x1A);
    // Squares of columns 14 (in the view) and 16 (in the right strip) can be reached.
    BmMapFill(gBmMapMovement, 0xFF);
    BmMapFill(gBmMapRange, 0);
    for (int y = 0; y < gBmMapSize.y; y++) gBmMapMovement[y][14] = gBmMapMovement[y][16] = 1;
    gBmSt.gameStateBits |= 1;
    // BG2 on its own screen block over BG3's tiles, scrolled like BG3, showing the column 14
    // squares; the movement tiles hold colour 2.
    const u32 screenBlock = 30, charBase = ((bg3cnt >> 2) & 3) * 0x4000u;
    u16* screen = HlvPtr<u16>(HLV_VRAM_BASE + screenBlock * 0x800);
    u8* tiles = HlvPtr<u8>(HLV_VRAM_BASE + charBase + 0x280 * 32);
    u16 savedScreen[1024];
    u8 savedTiles[4 * 32];
    std::memcpy(savedScreen, screen, sizeof savedScreen);
    std::memcpy(savedTiles, tiles, sizeof savedTiles);
    std::memset(screen, 0, sizeof savedScreen);
    std::memset(tiles, 0x22, sizeof savedTiles);
    auto putSquare = [&](int sx, int sy, u16 word) {
        const int rx = ((sx - gBmSt.mapRenderOriginX) % 16 + 16) % 16, ry = ((sy - gBmSt.mapRenderOriginY) % 16 + 16) % 16;
        for (int q = 0; q < 4; q++) screen[(ry * 2 + q / 2) * 32 + rx * 2 + q % 2] = word ? (u16)(word + q) : 0;
    };
    for (int y = 0; y < 10; y++) putSquare(14, y, 0x4280);
    Reg(kBg2Cnt) = (u16)((bg3cnt & ~0x1F03u) | screenBlock << 8 | 2);
    Reg(0x18) = Reg(kBg3Hofs);
    Reg(0x1A) = Reg(0x1E);
    REG_DISPCNT = dispcnt | 0x400;

    ASSERT_STREQ(Reason(), "drawn");
    char extra[64];
    RenderWideLogExtra(extra, sizeof extra);
    EXPECT_TRUE(atoi(strrchr(extra, ' ') + 1) & 2) << extra << ": the range layer";
    render_scene::RenderOneFrame();
    const u16 colour2 = HlvPtr<const u16>(HLV_PLTT_BASE)[4 * 16 + 2] & 0x7FFF;
    const int off = gRenderWideOff;
    // Map x 16 * 16 + 4 is view x 260: frame x 260 + off. Square 15 has no movement square.
    EXPECT_EQ(gRenderWide555[40 * kRenderWideWidth + 260 + off], colour2);
    EXPECT_NE(gRenderWide555[40 * kRenderWideWidth + 244 + off], colour2);

    putSquare(13, 3, 0x4280);   // a square the movement map does not have
    Reason();
    RenderWideLogExtra(extra, sizeof extra);
    EXPECT_FALSE(atoi(strrchr(extra, ' ') + 1) & 2) << extra << ": no range layer after a miss";

    std::memcpy(screen, savedScreen, sizeof savedScreen);
    std::memcpy(tiles, savedTiles, sizeof savedTiles);
    REG_DISPCNT = dispcnt;
    Reg(kBg2Cnt) = bg2cnt;
    Reg(0x18) = bg2h;
    Reg(0x1A) = bg2v;
    gBmSt.gameStateBits &= (u8)~1;
}

TEST_F(WideMapTest, TheViewOffsetCentresANarrowMapAndSlidesWhenSuspended) {
    Show(kChapterT00);
    gBmSt.cameraX = 0;
    const BmMapSize size = gBmMapSize;
    gBmMapSize.x = 17;
    PortWide_VBlankLatch();
    EXPECT_EQ(gPortWide.viewOffset, 6) << "a 17-square map is centred in the 284 pixels";
    gBmMapSize = size;

    ASSERT_STREQ(Reason(), "drawn");
    EXPECT_EQ(gRenderWideOff, 0);
    // While the map is suspended the strips stay, and the view slides to the centre.
    gBmSt.dispSuspendCount = 1;
    const int want[] = {3, 6, 9, 12, 15, 18, 21, 22, 22};
    for (int off : want) {
        EXPECT_STREQ(Reason(), "drawn");
        EXPECT_EQ(gRenderWideOff, off);
    }
    char extra[64];
    RenderWideLogExtra(extra, sizeof extra);
    const int bits = atoi(strrchr(extra, ' ') + 1);
    EXPECT_EQ(bits & 0x11, 0x10) << extra << ": suspended, no longer sliding";
    gBmSt.dispSuspendCount = 0;
}

}  // namespace
