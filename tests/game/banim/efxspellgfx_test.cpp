// The spell effects' graphics helpers: tile-map rectangles and block copies, the images and
// palettes they load into the spell slots, the BG1 map written (mirrored for the left side),
// the effect sprites made for the side and distance, the display set-up of a spell background,
// the palette cycle and the sprite-frame player's end modes.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrfxhelp.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/support/streams.h"

namespace {

// Calls the spell graphics helpers directly and compares what they leave in tile maps, palette,
// display registers and video memory. The tile-map tests and the frame-player test bring their own
// data, while the others share a fixture that rebuilds a left and a right front anim and clears
// the BG1 map. The side handed to a helper and gEkrDistanceType together decide which script or
// map it takes and whether the map is flipped. Image loads only queue their copies, so video
// memory can be compared only after FlushTiles. Row copies map entries into a vector, so a failed
// comparison prints the whole run.
std::vector<u16> Row(const u16* map, int n) { return std::vector<u16>(map, map + n); }

TEST(EfxTileMaps, RectanglesLeaveThePartsGivenAsMinusOne) {
    u16 map[64];
    for (u16& e : map) e = 0x3005;
    // Palette 4 goes into the top four bits and 7 into the tile bits: 4 << 12 | 7 is 0x4007. The
    // third column and third row must keep 0x3005.
    FillBGRect(map, 2, 2, 4, 7);
    EXPECT_EQ(Row(map, 3), (std::vector<u16>{0x4007, 0x4007, 0x3005}));
    EXPECT_EQ(map[32], 0x4007) << "rows are 32 entries apart";
    EXPECT_EQ(map[34], 0x3005);
    for (u16& e : map) e = 0x3005;
    FillBGSafelyRect(map, 1, 1, 2, -1);
    EXPECT_EQ(map[0], 0x2005) << "palette replaced, tile kept";
    // The tile is merged into the old one, not swapped for it: 5 and 0x10 give 0x15. The two share
    // no bits, so this value would not tell adding from OR-ing.
    FillBGSafelyRect(map, 1, 1, -1, 0x10);
    EXPECT_EQ(map[0], 0x2015);
    OffsetBGRect(map + 1, 1, 1, 1, -1);
    EXPECT_EQ(map[1], 0x4005) << "palette added, not replaced";
    EfxTmAddPalAndTile(map + 2, 1, 1, -1, 256);
    EXPECT_EQ(map[2], 0x3105);
}

TEST(EfxTileMaps, CopiesAddPaletteAndTileAndTheMirrorTogglesTheFlip) {
    const u16 src[6] = {1, 2, 3, 0x401, 5, 6};
    u16 dst[96] = {};
    // Palette 1 adds 0x1000 and tile 256 adds 0x100, so 1 becomes 0x1101. The flip bit in 0x401
    // survives the addition, giving 0x1501.
    EfxTmCpyBG(src, dst, 3, 2, 1, 256);
    EXPECT_EQ(Row(dst, 3), (std::vector<u16>{0x1101, 0x1102, 0x1103}));
    EXPECT_EQ(Row(dst + 32, 3), (std::vector<u16>{0x1501, 0x1105, 0x1106})) << "the packed source's second row";
    memset(dst, 0, sizeof dst);
    // Each row is reversed and bit 0x400 inverted in every entry. The second row has an entry that
    // is already flipped, 0x401, which must come out last and unflipped as 0x001.
    EfxTmCpyBgHFlip(src, dst, 3, 2, -1, -1);
    EXPECT_EQ(Row(dst, 3), (std::vector<u16>{0x403, 0x402, 0x401}));
    EXPECT_EQ(Row(dst + 32, 3), (std::vector<u16>{0x406, 0x405, 0x001}));
    memset(dst, 0, sizeof dst);
    // Two columns by three rows. The -1 for the destination stride means rows follow each other
    // directly, so all six entries land side by side and not 32 apart.
    EfxTmCpyExt(src, 2, dst, -1, 2, 3, -1, -1);
    EXPECT_EQ(Row(dst, 6), (std::vector<u16>{1, 2, 3, 0x401, 5, 6})) << "source stride 2, packed destination";
}

class EfxSpellGfxTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        gEkrDistanceType = 0;
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        left = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        // Both anims are created alike; this bit marks the right one, which the tests below rely
        // on when they expect a map that is not mirrored.
        right->state2 |= 1 << 9;
        left->xPosition = 70;
        // The sides differ in y as well as x, so a sprite placed from the wrong side's anim fails
        // on either coordinate.
        left->yPosition = 88;
        right->xPosition = 170;
        right->yPosition = 90;
        gAnims[0] = left;
        gAnims[2] = right;
        memset(gBG1TilemapBuffer, 0, 0x800);
    }
    Anim* left = nullptr;
    Anim* right = nullptr;
};

TEST_F(EfxSpellGfxTest, EffectSpritesTakeTheScriptOfTheSideAndDistance) {
    // The four scripts hold the same words on purpose: the test tells them apart by address,
    // through pScrStart.
    static const u32 kScripts[4][2] = {{AnimScrStop(), 0}, {AnimScrStop(), 0}, {AnimScrStop(), 0}, {AnimScrStop(), 0}};
    struct {
        int distance;
        bool onRight;
        // The index is 2 for a non-zero distance type plus 1 for the right side. Type 2 on the
        // right gives script 3, and type 4 on the left still gives script 2.
        int script;
    } const kCases[] = {{0, false, 0}, {0, true, 1}, {1, false, 2}, {2, true, 3}, {4, false, 2}};
    for (const auto& c : kCases) {
        gEkrDistanceType = (s16)c.distance;
        Anim* made = EfxCreateFrontAnim(c.onRight ? right : left, kScripts[0], kScripts[1], kScripts[2], kScripts[3]);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->pScrStart, kScripts[c.script]) << "distance " << c.distance << " right " << c.onRight;
        // 0x2840 is palette bank 2 (0x2000), priority 2 (0x800) and tile 64 (0x40), the same bank
        // and tile where the sprite loaders put their data.
        EXPECT_EQ(made->oam2Base, 0x2840);
        // The unit anims were created at 100, so 120 and the back sprite's 20 lie on either side
        // of them.
        EXPECT_EQ(made->drawLayerPriority, 120);
        EXPECT_EQ(made->xPosition, (c.onRight ? right : left)->xPosition);
        EXPECT_EQ(made->yPosition, (c.onRight ? right : left)->yPosition);
        AnimDelete(made);
    }
    Anim* back = EfxCreateBackAnim(left, kScripts[0], kScripts[1], kScripts[2], kScripts[3]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->drawLayerPriority, 20) << "drawn behind the units";
}

TEST_F(EfxSpellGfxTest, AFullSpritePoolOrAMissingScriptMakesNoSprite) {
    static const u32 kScript[2] = {AnimScrStop(), 0};
    // Tried while the pool still has room, so the null result can come only from the missing
    // script.
    EXPECT_EQ(EfxCreateFrontAnim(left, nullptr, nullptr, nullptr, nullptr), nullptr);
    // Takes every free anim until creation fails. The pool stays full until the next SetUp clears
    // it.
    while (AnimCreate(kScript, 1)) {
    }
    EXPECT_EQ(EfxCreateFrontAnim(left, kScript, kScript, kScript, kScript), nullptr);
}

TEST_F(EfxSpellGfxTest, BackgroundMapIsMirroredForTheLeftSideAndPickedByDistance) {
    std::vector<u16> close(30 * 20), far(30 * 20);
    for (int i = 0; i < 600; i++) {
        // Each entry holds its own column number, so a mirrored row shows 29 in column 0. The far
        // map adds 100 to tell the two maps apart.
        close[i] = (u16)(i % 30);
        far[i] = (u16)(100 + i % 30);
    }
    SpellFx_WriteBgMapUncomp(right, close.data(), far.data());
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1100);
    EXPECT_EQ(gBG1TilemapBuffer[29], 0x1100 + 29);
    EXPECT_EQ(gBG1TilemapBuffer[30], 0) << "30 columns written";
    // The source is packed at 30 entries a row but the screen map is 32 wide, so source entry 570
    // has to arrive at 608.
    EXPECT_EQ(gBG1TilemapBuffer[19 * 32], 0x1100);
    EXPECT_EQ(gBG1TilemapBuffer[20 * 32], 0) << "20 rows written";
    SpellFx_WriteBgMapUncomp(left, close.data(), far.data());
    // Palette 1 and tile base 256 give 0x1100, the flip bit makes it 0x1500, and the tile is the
    // one from the last column.
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1500 + 29) << "the left side's map is mirrored";
    gEkrDistanceType = 1;
    Bytes packed(reinterpret_cast<const u8*>(far.data()), reinterpret_cast<const u8*>(far.data() + far.size()));
    Bytes lz = EncodeLZ77(packed);
    SpellFx_WriteBgMap(right, nullptr, lz.data());
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1100 + 100) << "the other map at range, unpacked";
    memset(gBG1TilemapBuffer, 0, 0x800);
    // Four entries, 100 to 103, laid out as 2 by 2: the third starts the second row, at map entry
    // 32.
    Bytes small = EncodeLZ77(Bytes(reinterpret_cast<const u8*>(far.data()), reinterpret_cast<const u8*>(far.data() + 4)));
    SpellFx_WriteBgMapExt(right, small.data(), 2, 2);
    EXPECT_EQ(Row(gBG1TilemapBuffer, 3), (std::vector<u16>{0x1100 + 100, 0x1100 + 101, 0}));
    EXPECT_EQ(gBG1TilemapBuffer[32], 0x1100 + 102);
}

TEST_F(EfxSpellGfxTest, ImagesGoToTheSpellSlotsAndPalettesToTheirBanks) {
    Bytes image(8192);
    // Neighbouring bytes differ, so a copy that is off by a few bytes shows. The pattern repeats
    // every 256 bytes.
    for (size_t i = 0; i < image.size(); i++) image[i] = (u8)(i * 7);
    Bytes lz = EncodeLZ77(image);
    SpellFx_RegisterBgGfx(lz.data(), 8192);
    SpellFx_RegisterObjGfx(lz.data(), 4096);
    EXPECT_EQ(memcmp(gSpellAnimBgfx, image.data(), 8192), 0);
    EXPECT_EQ(memcmp(gBuf_Banim, image.data(), 4096), 0);
    FlushTiles();
    // A tile of this format takes 32 bytes: 256 tiles are 0x2000 bytes into BG memory, and 64
    // tiles are 0x800 into sprite memory.
    EXPECT_EQ(memcmp(HlvPtr<u8>(0x06002000), image.data(), 8192), 0) << "BG tiles from 256";
    EXPECT_EQ(memcmp(HlvPtr<u8>(0x06010800), image.data(), 4096), 0) << "sprite tiles from 64";
    // One byte more than the 8192 of the slot. The size argument stays at 8192, so the refusal has
    // to come from the size stored in the packed data.
    Bytes tooBig = EncodeLZ77(Bytes(0x2001, 1));
    memset(gSpellAnimBgfx, 0, 16);
    SpellFx_RegisterBgGfx(tooBig.data(), 8192);
    EXPECT_EQ(gSpellAnimBgfx[0], 0) << "an image larger than its slot is not unpacked";
    u16 colours[16];
    for (int i = 0; i < 16; i++) colours[i] = (u16)(0x100 + i);
    SpellFx_RegisterBgPal(colours, 32);
    SpellFx_RegisterObjPal(colours, 32);
    EXPECT_EQ(gPaletteBuffer[16], 0x100);
    EXPECT_EQ(gPaletteBuffer[31], 0x10F);
    // Sprite colours start at entry 256 and a bank has 16, so bank 2 begins at 288.
    EXPECT_EQ(gPaletteBuffer[256 + 32], 0x100) << "sprite bank 2";
}

TEST_F(EfxSpellGfxTest, SpellBackgroundBlendsBg1InsideTheWholeScreenWindow) {
    // Starts with every bit set, and with window 1 and the sprite window on below, so that what
    // the call clears can be seen. 0xFF to 0xDD drops bit 1 (BG1) and bit 5 (colour effect).
    gLCDControlBuffer.winInOut[2] = 0xFF;
    gLCDControlBuffer.dispcnt = 0xC000;
    SpellFx_SetSomeColorEffect();
    EXPECT_EQ(gLCDControlBuffer.dispcnt & 0xE000, 0x2000) << "window 0 only";
    EXPECT_EQ(gLCDControlBuffer.winH[0], 240);
    EXPECT_EQ(gLCDControlBuffer.winV[0], 160);
    EXPECT_EQ(gLCDControlBuffer.winInOut[0] & 0x3F, 0x3F);
    EXPECT_EQ(gLCDControlBuffer.winInOut[2], 0xDD) << "outside: no BG1, no colour effect";
    EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x3F, 0x02) << "first target BG1";
    EXPECT_EQ(gLCDControlBuffer.bldcnt >> 8 & 0x3F, 0x3C) << "second: BG2, BG3, sprites, backdrop";
    EXPECT_EQ(gLCDControlBuffer.eva, 16);
    EXPECT_EQ(gLCDControlBuffer.evb, 16);
    SetDefaultColorEffects_();
    EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, 0) << "blend off again";
}

TEST_F(EfxSpellGfxTest, PaletteCycleWrapsAndFrontAnimsMoveTogether) {
    const u16 src[3] = {1, 2, 3};
    u16 palette[32] = {};
    // Starting at index 2 of a cycle of three, four colours are written: 3, then 1, 2, 3 after the
    // wrap. The fifth stays 0. The returned index is 3, not yet wrapped to 0.
    int next = EfxCyclePalette(src, palette, 2, 3, 4);
    EXPECT_EQ(Row(palette + 16, 5), (std::vector<u16>{3, 1, 2, 3, 0}));
    EXPECT_EQ(next, 3);
    Anim* rightBack = AnimCreate(AnimScr_BanimEmpty, 100);
    gAnims[3] = rightBack;
    SetEkrFrontAnimPostion(1, 12, 34);
    EXPECT_EQ(right->xPosition, 12);
    EXPECT_EQ(rightBack->yPosition, 34);
    EXPECT_EQ(left->xPosition, 70) << "the other side stays";
}

TEST(EfxSpriteFramePlayer, EndModesAndPauses) {
    // Frame words carry handheld addresses: the sprite data sits in the handheld's memory.
    const u16 kSpriteData[12] = {0x0000, 0x0000, 0x0001, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    u16* sprite = reinterpret_cast<u16*>(gBuf_Banim);
    ASSERT_NE(sprite, nullptr);
    memcpy(sprite, kSpriteData, sizeof kSpriteData);
    u32 data = 0x0201A790;
    // The frame words below carry this address as a number, so it must resolve to the buffer just
    // filled.
    ASSERT_EQ(HlvPtr<u16>(data), sprite);
    struct {
        int endMode;
        bool runs;
    } const kCases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : kCases) {
        // Modes 1 and 2 leave their player running, so the tree is emptied before each case or the
        // old player would draw too.
        Proc_Init();
        InitOam(0);
        // One frame of 2, a pause of 3, then the end.
        const u32 frames[3] = {AnimScrFrame(data, 2), 0x04000003, 0};
        Proc* p = NewEkrsubAnimeEmulator(10, 20, frames, c.endMode, 0, 0, PROC_TREE(3));
        auto* e = reinterpret_cast<EkrsubAnimeEmulatorProc*>(p);
        // The put pointer moves 8 bytes for each sprite drawn, so its advance counts draws. Mode 0
        // draws for 2 + 3 frames, 40 bytes; the other modes draw in all 7, 56 bytes.
        u8* start = static_cast<u8*>(gOamHiPutIt);
        for (int f = 0; f < 7; f++) Proc_Run(gProcTreeRootArray[3]);
        // Drawn on every frame of the frame and the pause; in end mode 0 not after them.
        EXPECT_EQ(static_cast<u8*>(gOamHiPutIt) - start, (c.runs ? 7 : 5) * 8) << "end mode " << c.endMode;
        EXPECT_EQ(Proc_Find(ProcScr_ekrsubAnimeEmulator) != nullptr, c.runs) << "end mode " << c.endMode;
        // In mode 0 the proc has ended by now, so its fields must not be read.
        if (!c.runs) continue;
        EXPECT_EQ(e->sprites, sprite);
        start = static_cast<u8*>(gOamHiPutIt);
        for (int f = 0; f < 20; f++) Proc_Run(gProcTreeRootArray[3]);
        EXPECT_EQ(static_cast<u8*>(gOamHiPutIt) - start, 20 * 8) << "still drawn, end mode " << c.endMode;
        // The end word is at index 2; a larger index would mean reading past the list.
        EXPECT_LE(e->index, 2);
    }
}

}  // namespace
