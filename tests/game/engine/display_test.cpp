/*
 * Checks the display layer by driving its shadow state and then looking at the emulated registers,
 * palette, VRAM and OAM. Most upload tests follow one path: change a shadow, mark it for sync,
 * confirm the hardware is untouched, flush, and compare. Key, sprite and handler tests read the
 * resulting state directly, while the proc tests at the end step single proc trees by hand. The
 * shadows, queues and key state are globals shared between tests, so a test that depends on a
 * starting value resets it first, and some put back what they changed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "tests/support/run_program.h"

namespace {

// ---- Keys ----

TEST(KeyStatus, HeldKeyRepeatsAfterTwelveFramesThenEveryFour) {
    // With A held from frame 0, the press itself counts as a repeat, the next comes 12 frames
    // later and then one every 4. The 25 frames run just far enough to include frame 24.
    KeyStatus ks;
    memset(&ks, 0, sizeof(ks));
    ResetKeyStatus(&ks);
    std::vector<int> repeated;
    for (int frame = 0; frame < 25; frame++) {
        _UpdateKeyStatus(&ks, A_BUTTON);
        if (ks.repeatedKeys & A_BUTTON) repeated.push_back(frame);
        EXPECT_EQ(ks.newKeys, frame == 0 ? A_BUTTON : 0) << frame;
    }
    EXPECT_EQ(repeated, (std::vector<int>{0, 12, 16, 20, 24}));
}

TEST(KeyStatus, ReleasingAnABLRChordReportsItForOneFrame) {
    const struct { const char* what; u16 chord; u16 released; } cases[] = {
        {"A+B", A_BUTTON | B_BUTTON, A_BUTTON | B_BUTTON},
        {"L+R", L_BUTTON | R_BUTTON, L_BUTTON | R_BUTTON},
        {"A+Start", A_BUTTON | START_BUTTON, 0},
    };
    // Two held updates come before the release, so the chord has to be remembered from the held
    // state and not from a fresh press. A second idle update must clear the report again. A+Start
    // shows that not just any pair is reported.
    for (auto c : cases) {
        KeyStatus ks;
        memset(&ks, 0, sizeof(ks));
        ResetKeyStatus(&ks);
        _UpdateKeyStatus(&ks, c.chord);
        _UpdateKeyStatus(&ks, c.chord);
        _UpdateKeyStatus(&ks, 0);
        EXPECT_EQ(ks.releasedChord, c.released) << c.what;
        _UpdateKeyStatus(&ks, 0);
        EXPECT_EQ(ks.releasedChord, 0) << c.what;
    }
}

TEST(KeyStatus, AlternatingHeldAndIdleFrames) {
    KeyStatus ks;
    memset(&ks, 0, sizeof(ks));
    ResetKeyStatus(&ks);
    u16 alt[4];
    // The same keys stay down for all four updates, yet alternatingHeld shows them on the first
    // and third and is 0 on the second.
    for (auto& a : alt) {
        _UpdateKeyStatus(&ks, DPAD_UP | START_BUTTON);
        a = ks.alternatingHeld;
    }
    EXPECT_EQ(alt[0], DPAD_UP | START_BUTTON);
    EXPECT_EQ(alt[1], 0);
    EXPECT_EQ(alt[2], DPAD_UP | START_BUTTON);
    EXPECT_EQ(ks.idleFrames, 0);
    for (int i = 0; i < 3; i++) _UpdateKeyStatus(&ks, START_BUTTON | SELECT_BUTTON);
    EXPECT_EQ(ks.idleFrames, 3) << "Select and Start alone count as idle";
    // The idle counter stops at its 16-bit maximum; wrapping to 0 would look like fresh input.
    ks.idleFrames = 0xFFFF;
    _UpdateKeyStatus(&ks, 0);
    EXPECT_EQ(ks.idleFrames, 0xFFFF);
}

TEST(KeyStatus, ReadDropsIgnoredKeysUnlessTheResetChordIsHeld) {
    ResetKeyStatus(gKeyStatusPtr);
    SetKeyStatus_IgnoreMask(A_BUTTON);
    REG_KEYINPUT = (u16)(~(A_BUTTON | DPAD_LEFT) & 0x3FF);   // active low
    UpdateKeyStatus(gKeyStatusPtr);
    EXPECT_EQ(gKeyStatusPtr->heldKeys, DPAD_LEFT);
    // A is still in the ignore mask here, but the full chord must come through with A included, so
    // the mask cannot block a reset.
    const u16 chord = A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON;
    REG_KEYINPUT = (u16)(~chord & 0x3FF);
    UpdateKeyStatus(gKeyStatusPtr);
    EXPECT_EQ(gKeyStatusPtr->heldKeys, chord);
    // Releases the keys and empties the mask, since the register and the key state are shared with
    // later tests.
    REG_KEYINPUT = 0x3FF;
    SetKeyStatus_IgnoreMask(0);
}

// ---- Shadows and their uploads ----

// The palette upload held off: a change and its EnablePaletteSync wait (also over several
// VBlanks) and are uploaded, whole, at the first VBlank after it is switched on again.
TEST(DisplayUpload, AHeldPaletteUploadKeepsWhatIsAskedForUntilItsEnd) {
    // A colour addition left in this buffer would alter the uploaded colours. The flush with the
    // upload switched on then uses up any pending sync, so nothing old can overwrite the value
    // written to the palette below.
    std::memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
    sModifiedBGs = 0;
    SetPaletteUploadOn();
    FlushBackgrounds();
    u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    pltt[9] = 0x1234;   // what the holder wrote itself
    SetPaletteUploadOff();
    EXPECT_EQ(IsPaletteUploadOff(), 1);
    gPaletteBuffer[9] = 0x03E0;
    EnablePaletteSync();
    // The sync request has to outlive several flushes without being dropped, because
    // EnablePaletteSync is not called again after the upload is switched back on.
    for (int vblank = 0; vblank < 3; vblank++) {
        FlushBackgrounds();
        EXPECT_EQ(pltt[9], 0x1234) << vblank;
    }
    SetPaletteUploadOn();
    EXPECT_EQ(IsPaletteUploadOff(), 0);
    FlushBackgrounds();
    EXPECT_EQ(pltt[9], 0x03E0);
}

TEST(DisplayUpload, ShadowsReachTheHardwareOnlyWhenFlushed) {
    // From shadows an earlier test left neither set nor marked for upload.
    std::memset(&gLCDControlBuffer, 0, sizeof gLCDControlBuffer);
    DisablePaletteSync();
    FlushBackgrounds();
    REG_DISPCNT = 0;
    HLV_REG16(REG_ADDR_BLDCNT) = 0;
    gLCDControlBuffer.dispcnt = 0x1F41;
    // Darken is effect 3 in bits 6-7, giving 0x00C0 with no target layers set. The weights 1 and 2
    // pack into 0x0201, and 9 goes to the brightness register.
    SetBlendConfig(BLEND_DARKEN, 1, 2, 9);
    BG_SetPosition(2, 5, 7);
    gLCDControlBuffer.bg3pa = 0x123;
    EXPECT_EQ(REG_DISPCNT, 0);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDCNT), 0);
    FlushLCDControl();
    EXPECT_EQ(REG_DISPCNT, 0x1F41);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDCNT), 0x00C0);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDALPHA), 0x0201);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BLDY), 9);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BG2HOFS), 5);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BG2VOFS), 7);
    EXPECT_EQ(HLV_REG16(REG_ADDR_BG3PA), 0x123);

    u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    // Background 1's map goes to 0xE000 in VRAM. Entry 3 of the map and colour 7 are cleared in
    // the hardware and set in the shadows, so that a copy made too early would show.
    SetBackgroundMapDataOffset(1, 0xE000);
    u16* vramMap = HlvPtr<u16>(HLV_VRAM_BASE + 0xE000);
    vramMap[3] = 0;
    pltt[7] = 0;
    BG_GetMapBuffer(1)[3] = 0x4321;
    gPaletteBuffer[7] = 0x7C1F;
    gLCDControlBuffer.colorAddition = 0;
    EXPECT_EQ(vramMap[3], 0);
    FlushBackgrounds();   // nothing marked yet
    EXPECT_EQ(vramMap[3], 0);
    EXPECT_EQ(pltt[7], 0);
    BG_EnableSync(1);
    EnablePaletteSync();
    FlushBackgrounds();
    EXPECT_EQ(vramMap[3], 0x4321);
    EXPECT_EQ(pltt[7], 0x7C1F);
    // Both marks must be used up by the flush, or the same data would be uploaded again at the
    // next one.
    EXPECT_EQ(sModifiedBGs, 0);
    EXPECT_EQ(sModifiedPalette, 0);
}

// The addition works on each 5-bit component and clamps to 0-31, so 31 turns any colour white and
// -31 turns it black. The buffer must keep its own colours, or a fade could not be undone.
TEST(DisplayUpload, ColorAdditionOfPlusMinus31GivesWhiteOrBlackAndKeepsTheBuffer) {
    u16* pltt = HlvPtr<u16>(HLV_PLTT_BASE);
    for (int i = 0; i < 512; i++) gPaletteBuffer[i] = (u16)(i * 37 & 0x7FFF);
    const struct { s8 add; u16 every; } cases[] = {{31, 0x7FFF}, {-31, 0x0000}};
    for (auto c : cases) {
        gLCDControlBuffer.colorAddition = c.add;
        EnablePaletteSync();
        FlushBackgrounds();
        for (int i = 0; i < 512; i++) ASSERT_EQ(pltt[i], c.every) << (int)c.add << " colour " << i;
    }
    for (int i = 0; i < 512; i++) ASSERT_EQ(gPaletteBuffer[i], (u16)(i * 37 & 0x7FFF));
    gLCDControlBuffer.colorAddition = 3;
    // Red 30 plus 3 is 33 and clamps to 31, without carrying into green; green 1 becomes 4 and
    // blue 0 becomes 3.
    gPaletteBuffer[0] = 0x001E | 0x0001 << 5;
    EnablePaletteSync();
    FlushBackgrounds();
    EXPECT_EQ(pltt[0], 0x001F | 4 << 5 | 3 << 10);
    gLCDControlBuffer.colorAddition = 0;
}

TEST(DisplayUpload, TileQueueRunsInOrderThenEmpties) {
    ClearTileRigistry();
    u32* src = HlvPtr<u32>(0x02030000);
    for (int i = 0; i < 16; i++) src[i] = 0xA0 + i;
    u32* vram = HlvPtr<u32>(HLV_VRAM_BASE + 0x4000);
    memset(vram, 0, 128);
    // A size of 64 is a multiple of 4 and takes the 32-bit copy, while 6 is not and takes the
    // 16-bit one. The fill covers words 2 to 9, so word 10 still holds 0xAA from the first copy,
    // which proves the order. The total is 64 + 6 + 32 = 102 bytes.
    RegisterDataMove(src, vram, 64);              // 32-bit copy
    RegisterDataMove(src, vram + 16, 6);          // 16-bit copy
    RegisterFillTile(0x55555555, vram + 2, 32);   // after the first copy, over part of it
    EXPECT_EQ(gFrameTmRegister[0].mode, TILE_MOVE_COPY32);
    EXPECT_EQ(gFrameTmRegister[1].mode, TILE_MOVE_COPY16);
    EXPECT_EQ(gFrameTmRegisterConfig.totalBytes, 102u);
    EXPECT_EQ(vram[0], 0u);
    FlushTiles();
    EXPECT_EQ(vram[0], 0xA0u);
    EXPECT_EQ(vram[2], 0x55555555u);
    EXPECT_EQ(vram[9], 0x55555555u);
    EXPECT_EQ(vram[10], 0xAAu);
    EXPECT_EQ(vram[16], 0xA0u);
    // Six bytes end in the middle of word 17, so only its low half was written by this copy.
    EXPECT_EQ(vram[17] & 0xFFFF, 0xA1u);
    EXPECT_EQ(gFrameTmRegisterConfig.count, 0u);
    EXPECT_EQ(gFrameTmRegister[0].size, 0);
}

TEST(DisplayUpload, AThirtyThirdTileMoveIsRefusedBeforeAnyDamage) {
    ClearTileRigistry();
    u8 after[16];
    // The memory right after the queue, reached through its handheld address.
    u8* behind = HlvPtr((u32)(uintptr_t)gFrameTmRegister + (u32)sizeof(TileMoveEntry) * kTileMoveMax);
    memcpy(after, behind, 16);
    testing::internal::CaptureStdout();
    // Two moves more than the queue holds: both must be refused with a log line, leaving the
    // count, the byte total and the 16 bytes behind the queue as they were.
    for (int i = 0; i < kTileMoveMax + 2; i++) RegisterBlankTile(i);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gFrameTmRegisterConfig.count, (u32)kTileMoveMax);
    EXPECT_EQ(gFrameTmRegisterConfig.totalBytes, 32u * kTileMoveMax);
    EXPECT_EQ(memcmp(after, behind, 16), 0);
    EXPECT_EQ(CountLines(log, "refused: 32 moves are already queued this frame"), 2);
    ClearTileRigistry();
}

TEST(DisplayBackgrounds, MapOffsetMustBe2KiBAligned) {
    SetBackgroundMapDataOffset(0, 0x6000);
    u16 cnt = *BG_GetControlBuffer(0);
    u32 target = gBGVramTilemapPointers[0];
    // 0x6100 is not a multiple of 0x800, so the call must change neither the control shadow nor
    // the map pointer. The accepted 0x6000 is stored as block 0x6000 >> 11 = 12.
    SetBackgroundMapDataOffset(0, 0x6100);
    EXPECT_EQ(*BG_GetControlBuffer(0), cnt);
    EXPECT_EQ(gBGVramTilemapPointers[0], target);
    EXPECT_EQ(cnt >> 8 & 0x1F, 0x6000 >> 11);
    SetBackgroundTileDataOffset(3, 0x8000);
    EXPECT_EQ(GetBackgroundTileDataOffset(3), 0x8000u);
    EXPECT_EQ(BG_GetControlBuffer(7), BG_GetControlBuffer(3));
    // The index counts 32-byte tiles from the background's own tile base: (0x8040 - 0x8000) / 32 =
    // 2.
    EXPECT_EQ(GetTileIndex(3, 0x8040), 2);
    EXPECT_EQ(GetBackgroundFromBufferPointer(gBG2TilemapBuffer + 5), 2);
    EXPECT_EQ(GetBackgroundFromBufferPointer(gPaletteBuffer), 255);
}

TEST(DisplayBackgrounds, BlocksAreClippedAtTheTilemapEdges) {
    u16 map[32 * 32] = {};
    const u16 block[1 + 6] = {0x0102, 1, 2, 3, 4, 5, 6};   // 3 wide, 2 high, bottom row first
    // The header 0x0102 holds height minus one and width minus one. The top row is 4, 5, 6; at x
    // -1 the 4 falls off the left edge, so 5 and 6 land in columns 0 and 1 with 0x100 added.
    AddAttr2dBitMap(map, block, -1, 31, 0x100);
    EXPECT_EQ(map[31 * 32 + 0], 0x105) << "row 0 of the block lands at y 31, column 1";
    EXPECT_EQ(map[31 * 32 + 1], 0x106);
    EXPECT_EQ(map[0], 0) << "row 1 at y 32 is dropped";
    u16 src[32 * 32];
    for (int i = 0; i < 32 * 32; i++) src[i] = (u16)i;
    BG_Fill(gBG0TilemapBuffer, 0);
    // Copies a 4 by 4 area from (2, 2) to (-1, 30). Source cells hold their own index, so the
    // result tells where it came from: column 0 must show source column 3, and only the first two
    // rows fit above the map's lower edge.
    CopyTmRectToBgClipped(src, 2, 2, 0, -1, 30, 4, 4);
    EXPECT_EQ(gBG0TilemapBuffer[30 * 32 + 0], 2 * 32 + 3);
    EXPECT_EQ(gBG0TilemapBuffer[31 * 32 + 2], 3 * 32 + 5);
    EXPECT_EQ(gBG0TilemapBuffer[31 * 32 + 3], 0);
}

// ---- Sprites ----

std::vector<int> PushedOrder() {
    // Reads back the attribute-2 value of the entries pushed so far, four halfwords apart. It
    // starts at gOam, so it holds only while the high section begins there, as after InitOam(0).
    std::vector<int> order;
    for (u16* e = gOam; e < static_cast<u16*>(gOamHiPutIt); e += 4) order.push_back(e[2]);
    return order;
}

TEST(Sprites, LayersPushLowFirstAndLaterPutsFirstWithinALayer) {
    StoreRoutinesToIRAM();
    InitOam(0);
    ClearSprites();
    static const u16 kOne[4] = {1, 0, 0, 0};
    // The first halfword of the object is its entry count, here one. The last argument ends up in
    // attribute 2 and serves as a tag that tells the sprites apart in the pushed order.
    PutSprite(5, 0, 0, kOne, 51);   // S1
    PutSprite(5, 0, 0, kOne, 52);   // S2
    PutSprite(1, 0, 0, kOne, 10);
    PutSprite(0, 0, 0, kOne, 1);
    PutSprite(14, 0, 0, kOne, 140);
    PutSprite(12, 0, 0, kOne, 120);
    PushSpriteLayerObjects(0);
    // Layer 14 is not part of the push that starts at 0; its sprite 140 appears only after the
    // push from 13, behind the earlier entries.
    EXPECT_EQ(PushedOrder(), (std::vector<int>{1, 10, 52, 51, 120}));
    PushSpriteLayerObjects(13);
    EXPECT_EQ(PushedOrder(), (std::vector<int>{1, 10, 52, 51, 120, 140}));
}

TEST(Sprites, PutSpriteMasksThePositionAndPutSpriteExtKeepsIt) {
    ClearSprites();
    static const u16 kOne[4] = {1, 0, 0, 0};
    // PutSprite keeps 9 bits of x and 8 bits of y, the widths OAM has for them. PutSpriteExt must
    // leave the upper bits alone, so 0x4005 and 0x8001 come back whole.
    PutSprite(2, 0x3FF, 0x1FF, kOne, 0);
    EXPECT_EQ(sSpriteLayers[2].next->x, 0x1FF);
    EXPECT_EQ(sSpriteLayers[2].next->y, 0xFF);
    PutSpriteExt(2, 0x4005, 0x8001, kOne, 0);
    EXPECT_EQ((u16)sSpriteLayers[2].next->x, 0x4005);
    EXPECT_EQ((u16)sSpriteLayers[2].next->y, 0x8001);
}

TEST(Sprites, A129thSpriteIsDroppedAndTheLayerHeadsStayIntact) {
    ClearSprites();
    static const u16 kOne[4] = {1, 0, 0, 0};
    SpriteNode heads[kSpriteLayers];
    memcpy(heads, sSpriteLayers, sizeof(heads));
    testing::internal::CaptureStdout();
    for (int i = 0; i < kSpritePoolSize; i++) PutSprite(3, i, 0, kOne, 0);
    // Taken when the pool is exactly full. The refused sprite must not become the new first node
    // of layer 3, and the loop below checks that filling that layer did not write over the heads
    // of the others.
    SpriteNode layer3 = sSpriteLayers[3];
    PutSprite(3, 500, 0, kOne, 0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sSpriteLayers[3].next, layer3.next);
    for (int i = 0; i < kSpriteLayers; i++)
        if (i != 3) {
            EXPECT_EQ(sSpriteLayers[i].next, heads[i].next) << i;
        }
    EXPECT_EQ(CountLines(log, "dropped: 128 sprites are already put this frame"), 1);
}

TEST(Sprites, OamSectionsUploadAndHideTheirEntries) {
    // Splits OAM into a low section of entries 0-7 and a high one of entries 8-127, each with its
    // own cursor and sync.
    InitOam(8);
    EXPECT_EQ(GetPrimaryOAMSize(), 8);
    u16* oam = HlvPtr<u16>(HLV_OAM_BASE);
    memset(oam, 0, 1024);
    static const u16 kOne[4] = {1, 0x0010, 0x0020, 7};
    PutOamLo(0, 0, kOne, 0);
    PutOamHi(0, 0, kOne, 0);
    EXPECT_EQ(gOamHiPutIt, gOam + 8 * 4 + 4);
    SyncLoOam();
    EXPECT_EQ(oam[2], 7);
    EXPECT_EQ(oam[8 * 4 + 2], 0) << "the high section waits for its own sync";
    // After its upload a section's shadow is reset to y 160, just below the visible screen, so a
    // sprite not put again next frame disappears. The cursor goes back to the start of the
    // section.
    EXPECT_EQ(gOam[0], 0xA0);
    EXPECT_EQ(gOamLoPutIt, gOam);
    SyncHiOam();
    EXPECT_EQ(oam[8 * 4 + 2], 7);
    EXPECT_EQ(gOam[8 * 4], 0xA0);
    EXPECT_EQ(gOam[127 * 4], 0xA0);
    EXPECT_EQ(gOamHiPutIt, gOam + 8 * 4);
}

// ---- HBlank ----

void HandlerOne() {}
// Like the one above, it does nothing: the test compares addresses in the interrupt slot and
// raises no interrupt.
void HandlerTwo() {}

TEST(HBlank, TheInterruptSlotFollowsTheHandlersSet) {
    SetPrimaryHBlankHandler(nullptr);
    SetSecondaryHBlankHandler(HandlerTwo);
    // A single handler goes into the slot directly, and only two together need the shared
    // dispatcher. The interrupt is enabled in both DISPSTAT and IE while a handler is set, and
    // switched off in both once neither is.
    EXPECT_EQ(gIRQHandlers[1], HandlerTwo);
    EXPECT_TRUE(gLCDControlBuffer.dispstat & 0x10);
    EXPECT_TRUE(REG_IE & 2);
    SetPrimaryHBlankHandler(HandlerOne);
    EXPECT_EQ(gIRQHandlers[1], ExecBothHBlankHandlers);
    SetPrimaryHBlankHandler(nullptr);
    SetSecondaryHBlankHandler(nullptr);
    EXPECT_FALSE(gLCDControlBuffer.dispstat & 0x10);
    EXPECT_FALSE(REG_IE & 2);
}

// ---- Colour-fade set-ups ----

TEST(ColorFade, SetupsLoadEveryPaletteWithItsBias) {
    const struct { void (*setup)(s8); u8 bias; } cases[] = {
        {ColorFadeSetupFromBlack, 0}, {ColorFadeSetupFromColorToBlack, 32},
        {ColorFadeSetupFromColorToWhite, 32}, {ColorFadeSetupFromWhite, 64},
    };
    // Colour 2 of palette 17, the second object palette, with distinct components 5, 6 and 7, so a
    // swapped order would show. With bias 32 they become 37, 38 and 39.
    gPaletteBuffer[17 * 16 + 2] = 5 | 6 << 5 | 7 << 10;
    for (auto c : cases) {
        c.setup(-2);
        const u8* comp = &gFadeComponents[(17 * 16 + 2) * 3];
        EXPECT_EQ(comp[0], 5 + c.bias);
        EXPECT_EQ(comp[1], 6 + c.bias);
        EXPECT_EQ(comp[2], 7 + c.bias);
        // The step is kept per palette; checking entry 31 shows that the setup reaches the last of
        // the 32.
        EXPECT_EQ(gFadeComponentStep[31], -2);
    }
    MaybeResetSomePal();
    EXPECT_EQ(gFadeComponentStep[17], 0);
}

}  // namespace

namespace {

// Starts with no procs and empty sprite layers, so the procs found and sprites counted come from
// the test itself.
class DisplayProcs : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ClearSprites();
    }
    int CountOnLayer(int layer) {
        int n = 0;
        // The walk ends at a null link or at a node without an object, so a node that carries no
        // sprite is not counted.
        for (SpriteNode* s = sSpriteLayers[layer].next; s && s->object; s = s->next) n++;
        return n;
    }
};

TEST_F(DisplayProcs, SimulatedPressAppearsAfterOneVisitOfTree1) {
    ResetKeyStatus(gKeyStatusPtr);
    AsnycKeyStatus(START_BUTTON);
    // The first visit must leave newKeys at 0 and the second delivers the press. The proc has then
    // ended, so the simulated press is not repeated.
    Proc_Run(gProcTreeRootArray[1]);
    EXPECT_EQ(gKeyStatusPtr->newKeys, 0);
    Proc_Run(gProcTreeRootArray[1]);
    EXPECT_EQ(gKeyStatusPtr->newKeys, START_BUTTON);
    EXPECT_EQ(gKeyStatusPtr->heldKeys, START_BUTTON);
    EXPECT_EQ(Proc_Find(ProcScr_AsnycKeyStatus), nullptr);
}

TEST_F(DisplayProcs, SpriteRefresherPutsItsSpriteEveryFrameWhereItWasMoved) {
    static const u16 kOne[4] = {1, 0, 0, 0};
    StartSpriteRefresher(nullptr, 6, 10, 20, kOne, 0x33);
    for (int frame = 0; frame < 2; frame++) {
        // Clearing the layers before the visit makes the sprite's presence proof that the proc put
        // it again in this frame.
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
        ASSERT_NE(sSpriteLayers[6].next, nullptr) << frame;
        EXPECT_EQ(sSpriteLayers[6].next->x, 10);
        EXPECT_EQ(sSpriteLayers[6].next->attr2, 0x33);
    }
    MoveSpriteRefresher(nullptr, 50, 60);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(sSpriteLayers[6].next->x, 50);
    EXPECT_EQ(sSpriteLayers[6].next->y, 60);
}

TEST_F(DisplayProcs, HandShowsOnlyInsideItsClipAndNotWhileBlocked) {
    StartUiCursorHand(nullptr);
    SetUiCursorHandConfig(0, 100, 50, 0);
    SetUiCursorHandConfig(1, 30, 40, 2);   // second image
    SetUiCursorHandConfig(2, 239, 159, 0);
    UiCursorHand_SetPosition(2, 0, 0, 239, 160);   // x 239 is outside [0, 239)
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    // The hand at x 239 is cut off because the right edge of its clip is exclusive, which leaves
    // the other two.
    EXPECT_EQ(CountOnLayer(3), 2);
    // Later puts come first in a layer, so the head is hand 1. It is drawn 12 pixels left of its
    // set x of 30, at 18, and its object differs from hand 0's because it uses another image.
    SpriteNode* second = sSpriteLayers[3].next;
    EXPECT_EQ(second->x, 30 - 12);
    EXPECT_NE(second->object, second->next->object);
    DisableUiCursorHand(0);
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountOnLayer(3), 1);
    BlockUiCursorHand();
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountOnLayer(3), 0);
    // Blocking only suspends drawing: hand 1 returns without being configured again, and hand 0
    // stays disabled.
    UnblockUiCursorHand();
    ClearSprites();
    Proc_Run(gProcTreeRootArray[3]);
    EXPECT_EQ(CountOnLayer(3), 1);
    EndUiCursorHand();
    SetUiCursorHandConfig(0, 1, 1, 0);   // no hand: nothing happens
    EXPECT_EQ(Proc_Find(gProcScr_UiCursorHand), nullptr);
}

}  // namespace
