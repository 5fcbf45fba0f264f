// Standing map sprites: the sheet and its slots, the animation's frame copies, the y-sorted
// list, the per-frame sprites, the hover figure and the dissolve.
#include "game/bmap/sms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/trap.h"
#include "game/engine/display.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/unit_fixture.h"
#include "tools/testcart/cart_mu.h"
#include "tools/testcart/cart_sms.h"

namespace {

using namespace unittest;

u8* Vram(u32 offset) { return HlvPtr<u8>(kSmsSheetVram + offset); }

// Fixture for the standing sprites. Each test starts with an empty sheet, list and copy queue and
// the clock at 0, so expected slots, tiles and queue counts can be given as plain numbers.
class SmsTest : public UnitTablesTest {
protected:
    void SetUp() override {
        UnitTablesTest::SetUp();
        // Tests rewrite rows of the wait table, which outlives a single test; the copy taken here
        // is put back in TearDown so that later tests do not see the changed rows.
        savedTable_.assign(reinterpret_cast<u8*>(GetUnitIconWaitTable()),
                           reinterpret_cast<u8*>(GetUnitIconWaitTable()) + sizeof gUnitIconWaitTable);
        ClearTraps();
        ResetUnitSprites();
        ClearUnitSpriteList();
        gSMSSyncFlag = 0;
        gGameClock = 0;
        ClearTileRigistry();
    }
    void TearDown() override {
        memcpy(GetUnitIconWaitTable(), savedTable_.data(), savedTable_.size());
        ClearUnitSpriteList();
        UnitTablesTest::TearDown();
    }

    // A unit standing on the unit grid.
    Unit* Stand(int index, int classId, int x, int y) {
        Unit* unit = PutUnit(index, kSoldier, classId, x, y);
        // RefreshUnitSprites passes over a unit that is missing from this grid, so PutUnit alone
        // would not get it a sprite.
        grid_[kUnitGrid][y][x] = (u8)index;
        return unit;
    }

    // The byte at (pixel row, byte column) of sheet tile `tile` in frame image `frame`.
    static u8 SheetByte(int frame, int tile, int offset) {
        // The buffer holds the frame images one after another, each 32 tiles wide with 32 bytes a
        // tile. Tile 222 is thus row 222 / 32 = 6, column 222 % 32 = 30.
        return gSMSGfxBuffer[frame * kSmsFrameImageSize + (tile / 32) * kSmsTileRowBytes + (tile % 32) * 32 + offset];
    }

    std::vector<u8> savedTable_;
};

// ---- Sheet ----

TEST_F(SmsTest, EachSizeTakesItsSlotAndHoldsItsThreeFrames) {
    struct Case {
        int id;
        int tile;      // the slot's tile
        int tiles;     // columns x rows
        int cols;
    };
    // 16 x 16 takes the first small slot (63), 16 x 32 large slot 0, 32 x 32 large slots 2-5.
    const Case cases[] = {
        {kTestSms16x16, 128 + 30 + 64, 4, 2},
        {kTestSms16x32, 0, 8, 2},
        {kTestSms32x32, 2, 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A slot is 2 x 2 tiles. Slots pair up vertically, the odd one two tile rows below the
        // even one, with 32 slots to a band of 128 tiles. Small slot 63 is therefore band 1 (128),
        // column 30, lower half (64): tile 222.
        ASSERT_EQ(UseUnitSprite(c.id), c.tile);
        // Stored halved, as figures start on even tiles; 222 becomes 111, and 0xFF is left to mean
        // not loaded.
        EXPECT_EQ(gSMSGfxIndexLookup[c.id], c.tile / 2);
        for (int frame = 0; frame < 3; frame++) {
            const int rows = c.tiles / c.cols;
            // Every tile of the frame, whole.
            for (int r = 0; r < rows; r++)
                for (int col = 0; col < c.cols; col++)
                    for (int b = 0; b < 32; b++)
                        ASSERT_EQ(SheetByte(frame, c.tile + r * 32 + col, b), TestSmsByte(c.id, frame, col, r, b))
                            << "frame " << frame << " tile " << col << "," << r << " byte " << b;
        }
    }
    // The 16 x 32 figure used two slots and the 32 x 32 one four, counted up from 0; small figures
    // count down, from 63 to 62.
    EXPECT_EQ(gSMSLargeSlot, 6);
    EXPECT_EQ(gSMSSmallSlot, 62);
}

TEST_F(SmsTest, LoadingTwiceGivesTheSameTileAndOneSyncRequest) {
    const int tile = UseUnitSprite(kTestSms16x32);
    EXPECT_EQ(UseUnitSprite(kTestSms16x32), tile);
    EXPECT_EQ(gSMSSyncFlag, 1u);
}

TEST_F(SmsTest, OneImageIdShowsTheSameImageInAllFrames) {
    const int tile = UseUnitSprite(kTestSmsSingle);
    // Tile + 32 is the figure's second tile row, compared in all three frames with the bytes of
    // image 0.
    for (int frame = 0; frame < 3; frame++)
        for (int b = 0; b < 32; b++) EXPECT_EQ(SheetByte(frame, tile + 32, b), TestSmsByte(kTestSmsSingle, 0, 0, 1, b)) << frame;
}

TEST_F(SmsTest, ThirtyTwoBySquareSkipsTheLastPairOfARow) {
    // Slot 30 is the last column pair of its band. A 32 x 32 figure needs four slots, 30 to 33,
    // which would break across the band's edge, so it starts at 32 and ends before 36.
    gSMSLargeSlot = 30;
    EXPECT_EQ(UseUnitSprite(kTestSms32x32), 128);   // slot 32: the next band of rows
    EXPECT_EQ(gSMSLargeSlot, 36);
}

TEST_F(SmsTest, LargeAndSmallSlotsThatMeetRefuseTheLoad) {
    // Rows of our own over the 16 x 32 figure: 32 of them fill the large slots up to the
    // last small one.
    SMSData* table = GetUnitIconWaitTable();
    for (int id = 10; id < 10 + 33; id++) table[id] = table[kTestSms16x32];
    for (int id = 10; id < 10 + 32; id++) ASSERT_GE(UseUnitSprite(id), 0) << id;
    EXPECT_EQ(gSMSLargeSlot, 64);
    EXPECT_EQ(UseUnitSprite(kTestSms16x16), -1) << "no small slot is left";
    EXPECT_EQ(UseUnitSprite(10 + 32), -1);
    EXPECT_EQ(gSMSGfxIndexLookup[kTestSms16x16], 0xFF);

    // The other way round: small slots down to slot 0, which a large figure would share.
    ResetUnitSprites();
    // 63 small figures take slots 63 down to 1. The large figure is tried before the 64th small
    // one, while slot 0 is still free, so its refusal shows that one free slot is not enough for
    // it.
    for (int id = 50; id < 50 + 65; id++) table[id] = table[kTestSms16x16];
    for (int id = 50; id < 50 + 63; id++) ASSERT_GE(UseUnitSprite(id), 0) << id;
    EXPECT_EQ(gSMSSmallSlot, 0);
    EXPECT_EQ(UseUnitSprite(kTestSms16x32), -1) << "slots 0-1 would overlap small slot 0";
    EXPECT_EQ(UseUnitSprite(50 + 63), 0) << "slot 0 is still free for a small one";
    EXPECT_EQ(UseUnitSprite(50 + 64), -1);
}

TEST_F(SmsTest, SmallSlotsPastTheSheetAreRefused) {
    ResetUnitSpritesB();
    // Slot 95 would be tile 2 * 128 + 30 + 64 = 350, while a frame image of 8 KiB ends at tile
    // 255. Large figures count up from 0 and still load.
    EXPECT_EQ(gSMSSmallSlot, 95);
    EXPECT_EQ(UseUnitSprite(kTestSms16x16), -1) << "slot 95 lies past the 8 KiB frame image";
    EXPECT_GE(UseUnitSprite(kTestSms16x32), 0);
}

TEST_F(SmsTest, RowsWithoutASoundImageAreRefused) {
    SMSData* table = GetUnitIconWaitTable();
    struct Case {
        const void* image;
        const char* what;
    };
    const Case cases[] = {{nullptr, "none"}, {gSMSGfxBuffer, "outside the cartridge"},
                          {HlvPtr<const void>(kTestCartSmsNotAStream), "not an LZ77 stream"},
                          {HlvPtr<const void>(kTestCartSmsHugeStream), "64 KiB: past the buffer"}};
    for (const Case& c : cases) {
        // Row 120 takes one bad image after another. The lookup staying at 0xFF and the small slot
        // staying at its start show that a refused image costs no slot.
        table[120] = SMSData{SMS_SIZE_16x16, 0, c.image};
        EXPECT_EQ(UseUnitSprite(120), -1) << c.what;
        EXPECT_EQ(gSMSGfxIndexLookup[120], 0xFF) << c.what;
    }
    EXPECT_EQ(gSMSSmallSlot, kSmsSmallSlotStart) << "no slot was taken";
}

TEST_F(SmsTest, TheWritableTableIsReadFromTheCartridgeOnce) {
    SMSData* table = GetUnitIconWaitTable();
    EXPECT_EQ(table[kTestSms32x32].size, SMS_SIZE_32x32);
    table[110] = table[kTestSms16x32];
    EXPECT_EQ(GetUnitIconWaitTable()[110].image, table[kTestSms16x32].image) << "a rewritten row stays";
    EXPECT_EQ(UseUnitSprite(110), 0);
}

// ---- Animation ----

// The byte the frame swaps are read at differs in each frame and from the fill.
constexpr u8 kSwapByte[3] = {TestSmsByte(kTestSms16x16, 0, 0, 0, 31), TestSmsByte(kTestSms16x16, 1, 0, 0, 31),
                             TestSmsByte(kTestSms16x16, 2, 0, 0, 31)};
// If two of these bytes were equal, or one equal to the 0xEE fill, the swap test could not tell
// which frame was copied, or whether one was.
static_assert(kSwapByte[0] != kSwapByte[1] && kSwapByte[1] != kSwapByte[2] && kSwapByte[0] != kSwapByte[2] &&
              kSwapByte[0] != 0xEE && kSwapByte[1] != 0xEE && kSwapByte[2] != 0xEE);

TEST_F(SmsTest, TheSheetFrameSwapsAtTicks0_32_36_68) {
    const int tile = UseUnitSprite(kTestSms16x16);
    // Offset of the last byte of the figure's first tile within one frame image. The frame does
    // not enter, since VRAM holds the current image alone.
    const u32 at = (u32)(tile / 32) * kSmsTileRowBytes + (u32)(tile % 32) * 32 + 31;
    struct Case {
        u32 tick;
        int frame;     // -1: no copy that tick
    };
    // The cycle is 72 ticks: image 0 for 32, image 1 for 4, image 2 for 32, image 1 for 4. Tick 72
    // starts over, so 104 = 72 + 32 copies image 1 again.
    const Case cases[] = {{0, 0}, {1, -1}, {31, -1}, {32, 1}, {33, -1}, {36, 2}, {67, -1}, {68, 1}, {71, -1}, {72, 0}, {104, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        *Vram(at) = 0xEE;
        gGameClock = c.tick;
        SyncUnitSpriteSheet();
        EXPECT_EQ(*Vram(at), c.frame < 0 ? 0xEE : TestSmsByte(kTestSms16x16, c.frame, 0, 0, 31));
    }
    const int frames[] = {0, 0, 1, 1, 2, 2, 1, 1, 0};
    const u32 ticks[] = {0, 31, 32, 35, 36, 67, 68, 71, 72};
    for (int i = 0; i < 9; i++) EXPECT_EQ(GetUnitSpriteFrame(ticks[i]), frames[i]) << ticks[i];
}

TEST_F(SmsTest, ForcedSyncQueuesTheFrameOfTheTickAndClearsTheRequest) {
    UseUnitSprite(kTestSms16x16);
    // Tick 40 lies between 36 and 67, so the third image is the one queued, two image sizes into
    // the buffer. The forced sync goes through the copy queue, where the ticked one reached video
    // memory at once.
    gGameClock = 40;
    ForceSyncUnitSpriteSheet();
    EXPECT_EQ(gSMSSyncFlag, 0u);
    ASSERT_EQ(gFrameTmRegisterConfig.count, 1u);
    EXPECT_EQ(gFrameTmRegister[0].src, (u32)(uintptr_t)(gSMSGfxBuffer + 2 * kSmsFrameImageSize));
    EXPECT_EQ(gFrameTmRegister[0].dst, kSmsSheetVram);
    EXPECT_EQ(gFrameTmRegister[0].size, kSmsFrameImageSize);
}

// ---- Palettes ----

TEST_F(SmsTest, PalettesByFactionAndState) {
    struct Case {
        int index;
        u32 state;
        int faction, displayed;
    };
    // The top two bits of the index give the faction: 0x00, 0x40, 0x80 and 0xC0 lead to palettes
    // 12, 14, 13 and 11. State changes the displayed palette and leaves the faction's alone.
    const Case cases[] = {
        {0x01, 0, 12, 12}, {0x41, 0, 14, 14}, {0x81, 0, 13, 13}, {0xC1, 0, 11, 11},
        {0x01, US_UNSELECTABLE, 12, 15}, {0x81, 0x8000000, 13, 11},
    };
    for (const Case& c : cases) {
        Unit unit{};
        unit.index = (u8)c.index;
        unit.state = c.state;
        EXPECT_EQ(GetUnitSpritePalette(&unit), c.faction) << c.index;
        EXPECT_EQ(GetUnitDisplayedSpritePalette(&unit), c.displayed) << c.index;
    }
}

// ---- List ----

TEST_F(SmsTest, EntriesRunFromTheLargestYWithEqualOnesInInsertionOrder) {
    SMSHandle* a = AddUnitSprite(0);
    SMSHandle* b = AddUnitSprite(160);
    SMSHandle* c = AddUnitSprite(48);
    SMSHandle* d = AddUnitSprite(48);
    std::vector<SMSHandle*> order;
    for (SMSHandle* e = GetUnitSpriteList(); e; e = e->next) order.push_back(e);
    // 160 comes first and 0 last. c and d share 48, and c stays ahead because it was added first,
    // which keeps the drawing order of equal rows steady.
    EXPECT_EQ(order, (std::vector<SMSHandle*>{b, c, d, a}));
}

TEST_F(SmsTest, RefreshListsUnitsOfThreeSizesSortedByY) {
    Unit* sword = Stand(0x01, kSwordfighter, 2, 1);   // 16 x 16
    Unit* rider = Stand(0x81, kRider, 4, 5);           // 16 x 32, red
    Unit* armour = Stand(0x41, kArmour, 6, 3);         // 32 x 32, green
    armour->state |= US_BIT8;                          // drawn behind
    Unit* hidden = Stand(0x02, kSwordfighter, 1, 1);
    hidden->state |= US_HIDDEN;
    Unit* stone = Stand(0x03, kSwordfighter, 0, 4);
    stone->statusIndex = UNIT_STATUS_PETRIFY;
    PutUnit(0x04, kSoldier, kSwordfighter, 7, 0);      // not on the unit grid

    RefreshUnitSprites();

    struct Want {
        Unit* unit;
        int y, kind, palette;
    };
    // y is the row times 16, so the rider on row 5 comes first with 80. The armour's kind is 2 for
    // its size plus 3 for being drawn behind. The hidden unit and the one off the grid are absent.
    const Want want[] = {{rider, 80, 1, 13}, {stone, 64, 0, 15}, {armour, 48, 2 + 3, 14}, {sword, 16, 0, 12}};
    SMSHandle* e = GetUnitSpriteList();
    for (const Want& w : want) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, w.unit->pMapSpriteHandle);
        EXPECT_EQ(e->y, w.y);
        EXPECT_EQ(e->x, w.unit->xPos * 16);
        EXPECT_EQ(e->config & SMS_CONFIG_KIND, w.kind);
        EXPECT_EQ(e->oam2 >> 12, w.palette);
        // The sprite is loaded by now, so UseUnitSprite just gives back its tile here and takes no
        // new slot.
        EXPECT_EQ(e->oam2 & 0x3FF, UseUnitSprite(GetUnitSMSId(w.unit)) + kSmsSheetTileBase);
        e = e->next;
    }
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(hidden->pMapSpriteHandle, nullptr);
    EXPECT_TRUE(stone->state & US_UNSELECTABLE) << "a petrified unit shows as having acted";
    EXPECT_EQ(gSMSSyncFlag, 0u) << "the new sprites were synced";
    EXPECT_EQ(gFrameTmRegisterConfig.count, 1u);
}

TEST_F(SmsTest, UnusedBallistaeAndLightRunesStandToo) {
    AddTrap(1, 2, TRAP_BALLISTA, 0x36);
    Trap* ridden = AddTrap(3, 2, TRAP_BALLISTA, 0x35);
    ridden->data[1] = 1;   // occupied
    AddLightRune(5, 5);
    SMSData* table = GetUnitIconWaitTable();
    // Rows 0x5C and 0x66 borrow test figures, so the ballista's 16 x 32 kind checked below comes
    // from this copy.
    table[0x5C] = table[kTestSms16x32];
    table[0x66] = table[kTestSms16x16];
    RefreshUnitSprites();
    SMSHandle* rune = GetUnitSpriteList();
    ASSERT_NE(rune, nullptr);
    EXPECT_EQ(rune->y, 80);
    EXPECT_EQ(rune->oam2 >> 12, 11);
    SMSHandle* ballista = rune->next;
    ASSERT_NE(ballista, nullptr);
    EXPECT_EQ(ballista->x, 16);
    EXPECT_EQ(ballista->oam2 >> 12, 12);
    EXPECT_EQ(ballista->config & SMS_CONFIG_KIND, SMS_SIZE_16x32);
    EXPECT_EQ(ballista->next, nullptr) << "the occupied ballista is not listed";
}

TEST_F(SmsTest, MoreUnitsThanThePoolHoldsAreSkippedWithoutOverrunningIt) {
    // 137 units on a map of their own: every square of a 16 x 9 grid.
    gBmMapSize = {16, 9};
    BmMapInit(sBmMapUnitPool, &gBmMapUnit, 16, 9);
    // Stand writes through grid_, so it has to follow the map to its new row pointers before the
    // units are placed.
    grid_[kUnitGrid] = gBmMapUnit;
    BmMapFill(gBmMapUnit, 0);
    const int bases[] = {0x00, 0x40, 0x80, 0xC0};
    const int counts[] = {62, 20, 50, 5};
    int square = 0;
    for (int f = 0; f < 4; f++)
        for (int i = 1; i <= counts[f]; i++, square++) Stand(bases[f] + i, kSwordfighter, square % 16, square / 16);
    ASSERT_EQ(square, 137);
    // A marker in the word behind the pool; a refresh that wrote one entry too many would change
    // it.
    gSMSHoverCounter = 0x5A5A5A5A;

    RefreshUnitSprites();

    int listed = 0, withEntry = 0;
    for (SMSHandle* e = GetUnitSpriteList(); e; e = e->next) listed++;
    // Counts the units that hold an entry. It must match the list, so a skipped unit is left with
    // a null handle.
    for (int f = 0; f < 4; f++)
        for (int i = 1; i <= counts[f]; i++) withEntry += GetUnit(bases[f] + i)->pMapSpriteHandle != nullptr;
    EXPECT_EQ(listed, kSmsPoolCount);
    EXPECT_EQ(withEntry, kSmsPoolCount);
    EXPECT_EQ(gSMSHoverCounter, 0x5A5A5A5Au) << "the words after the pool are untouched";
    EXPECT_EQ(gSMSSyncFlag, 0u);
}

TEST_F(SmsTest, HideAndShowTheUnitsEntry) {
    Unit* unit = Stand(0x01, kSwordfighter, 2, 2);
    RefreshUnitSprites();
    HideUnitSprite(unit);
    EXPECT_TRUE(GetUnitSpriteHideFlag(unit));
    ShowUnitSprite(unit);
    EXPECT_FALSE(GetUnitSpriteHideFlag(unit));
}

// ---- Per frame ----

TEST_F(SmsTest, PutsEachKindAtItsOffsetAndPriority) {
    Stand(0x01, kSwordfighter, 2, 3);          // 16 x 16 at (32, 48)
    Stand(0x02, kRider, 5, 4);                 // 16 x 32 at (80, 64)
    Unit* big = Stand(0x03, kArmour, 3, 5);    // 32 x 32 at (48, 80), behind
    big->state |= US_BIT8;
    Unit* gone = Stand(0x04, kSwordfighter, 7, 5);
    RefreshUnitSprites();
    HideUnitSprite(gone);
    gBmSt.cameraX = 16;
    gBmSt.cameraY = 16;
    InitOam(0);
    // Drawing advances the put pointer by four halfwords an object, so the distance from `first`
    // divided by 4 counts the objects. The hidden fourth unit must not be among them.
    u16* first = static_cast<u16*>(gOamHiPutIt);
    PutUnitSpritesOam();
    const int count = (int)(static_cast<u16*>(gOamHiPutIt) - first) / 4;
    ASSERT_EQ(count, 3);
    struct Want {
        int x, y;
        u16 attr0Shape, attr1Size;
        int priority;
    };
    // The list runs from the largest y: the 32 x 32, the 16 x 32, the 16 x 16.
    const Want want[] = {{48 - 16 - 8, 80 - 16 - 16, 0x0000, 0x8000, 3},
                         {80 - 16, 64 - 16 - 16, 0x8000, 0x8000, 2},
                         {32 - 16, 48 - 16, 0x0000, 0x4000, 2}};
    // Large figures reach out from their square: the 32 x 32 one starts 8 pixels left and 16 up,
    // so (48, 80) under camera (16, 16) lands at (24, 48). Shape 0x8000 with size 0x8000 is the
    // hardware's 16 x 32; shape 0 with 0x4000 is 16 x 16. US_BIT8 gives priority 3 instead of 2.
    for (int i = 0; i < 3; i++) {
        const u16* o = first + 4 * i;
        SCOPED_TRACE(i);
        EXPECT_EQ(o[0] & 0xFF, want[i].y);
        EXPECT_EQ(o[0] & 0xC000, want[i].attr0Shape);
        EXPECT_EQ(o[1] & 0x1FF, want[i].x);
        EXPECT_EQ(o[1] & 0xC000, want[i].attr1Size);
        EXPECT_EQ((o[2] >> 10) & 3, want[i].priority);
    }
}

TEST_F(SmsTest, OffScreenEntriesAreSkippedAndBobbingOnesMove) {
    Stand(0x01, kSwordfighter, 0, 0);
    Unit* bob = Stand(0x02, kSwordfighter, 3, 0);
    bob->state |= 0x1000000;
    RefreshUnitSprites();
    struct Case {
        int cameraX;
        u32 clock;
        int count;
        int bobX;    // screen x of the bobbing one
    };
    // Camera 17 puts the first unit at -17, wholly off the left edge, while the bobbing one shows
    // at 48 - 17 = 31; at 65 both are gone. Clock 2 shifts the bobbing one a pixel right.
    const Case cases[] = {{0, 0, 2, 48}, {0, 2, 2, 49}, {17, 0, 1, 48 - 17}, {48 + 17, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        gBmSt.cameraX = (s16)c.cameraX;
        gGameClock = c.clock;
        InitOam(0);
        u16* first = static_cast<u16*>(gOamHiPutIt);
        PutUnitSpritesOam();
        ASSERT_EQ((int)(static_cast<u16*>(gOamHiPutIt) - first) / 4, c.count);
        if (c.count) {
            EXPECT_EQ(first[4 * (c.count - 1) + 1] & 0x1FF, c.bobX) << "the bobbing one comes last";
        }
    }
}

// ---- Hover ----

TEST_F(SmsTest, RestingOnAUnitThatActedStartsNoFigure) {
    struct Case {
        u32 state;
        int status;
        bool hides;
    };
    const Case cases[] = {{0, 0, true}, {US_UNSELECTABLE, 0, false}, {0, UNIT_STATUS_SLEEP, false}, {0, UNIT_STATUS_BERSERK, false}};
    for (const Case& c : cases) {
        Unit* unit = Stand(0x01, kSwordfighter, 2, 2);
        unit->state |= c.state;
        unit->statusIndex = c.status;
        RefreshUnitSprites();
        gBmSt.cursorX = 0;
        gBmSt.cursorY = 0;
        // An update with the cursor elsewhere first, so that the step to (2, 2) counts as a move
        // and restarts the wait.
        UnitSpriteHoverUpdate();
        gBmSt.cursorX = 2;
        gBmSt.cursorY = 2;
        UnitSpriteHoverUpdate();   // the move itself
        for (int frame = 1; frame <= 4; frame++) UnitSpriteHoverUpdate();
        EXPECT_FALSE(GetUnitSpriteHideFlag(unit)) << "not before the fifth frame";
        // The fifth resting update. The hover figure replaces the standing one, which is hidden; a
        // unit that has acted, sleeps or is berserk keeps its standing sprite.
        UnitSpriteHoverUpdate();
        EXPECT_EQ(GetUnitSpriteHideFlag(unit) != 0, c.hides) << c.state << " " << c.status;
        gBmSt.cursorX = 3;
        UnitSpriteHoverUpdate();
        EXPECT_FALSE(GetUnitSpriteHideFlag(unit)) << "moving on shows it again";
    }
}

// ---- Dissolve ----

TEST_F(SmsTest, SixtyFourDissolveStepsEmptyEveryPixelAndTheNextUseReloads) {
    struct Case {
        int classId;
        int tiles;
    };
    const Case cases[] = {{kSwordfighter, 4}, {kRider, 8}, {kArmour, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        ResetUnitSprites();
        Unit* unit = Stand(0x01, c.classId, 2, 2);
        const int id = GetUnitSMSId(unit);
        // Not const: the reload at the end takes a different slot, and `lit` reads through this
        // variable.
        int tile = UseUnitSprite(id);
        const int cols = c.tiles == 16 ? 4 : 2, rows = c.tiles / cols;
        // Counts the non-zero bytes of the figure in one frame image; 0 means that all its pixels
        // are transparent.
        auto lit = [&](int frame) {
            int n = 0;
            for (int r = 0; r < rows; r++)
                for (int col = 0; col < cols; col++)
                    for (int b = 0; b < 32; b++) n += SheetByte(frame, tile + r * 32 + col, b) != 0;
            return n;
        };
        ASSERT_GT(lit(0), 0);
        for (int step = 0; step < kSmsTornOutSteps; step++) {
            TornOutUnitSprite(unit, step);
            // The lookup must hold through steps 0 to 62, since the figure is still being drawn
            // from its tiles. The last step drops it, which makes the next use load the image
            // again.
            if (step < kSmsTornOutSteps - 1) {
                ASSERT_EQ(gSMSGfxIndexLookup[id], tile / 2);
            }
        }
        for (int frame = 0; frame < 3; frame++) EXPECT_EQ(lit(frame), 0) << "frame " << frame;
        const u32 vramAt = (u32)(tile / 32) * kSmsTileRowBytes + (u32)(tile % 32) * 32 + 31;
        EXPECT_EQ(*Vram(vramAt), 0) << "frame 0 went to VRAM";
        EXPECT_EQ(gSMSGfxIndexLookup[id], 0xFF);
        tile = UseUnitSprite(id);
        ASSERT_GE(tile, 0);
        EXPECT_GT(lit(0), 0) << "loaded afresh (into a slot of its own)";
    }
}

}  // namespace

// ---- Facing figures ----

// The sheet frame (0-7) whose four tile rows the copies queued for `destination` carry, or
// -1: the test sheet's frames lie side by side, 4 tiles each, 32 tiles a row; frames 2f and
// 2f + 1 are the two steps of facing f. A figure facing f shows frames 2f and 2f + 1 in step
// with the standing frames 0, 1, 2 (2f again).
static int QueuedSheetFrame(u32 destination, u32 rowStride) {
    static u8 sheet[kTestCartMuSheetBytes];
    Decompress(HlvPtr<const void>(kTestCartMuSheet), sheet);
    for (int k = 0; k < kTestCartMuSheetFrames; k++) {
        // Counts matching tile rows. Frame k starts 4k tiles into the sheet's row and each further
        // row lies 32 tiles on, so frame 3, row 2 is read at 32 * (12 + 64) = 2432. A match needs
        // destination, size and bytes to agree.
        int rows = 0;
        for (int row = 0; row < kFacingFigureRows; row++)
            for (u32 i = 0; i < gFrameTmRegisterConfig.count; i++)
                if (gFrameTmRegister[i].dst == destination + (u32)row * rowStride &&
                    gFrameTmRegister[i].size == (u32)kFacingFigureRowBytes &&
                    memcmp(HlvPtr<const u8>(gFrameTmRegister[i].src), sheet + 32 * (4 * k + 32 * row),
                           kFacingFigureRowBytes) == 0)
                    rows++;
        if (rows == kFacingFigureRows) return k;
    }
    return -1;
}

TEST_F(SmsTest, FacingFiguresCopyTheSheetFrameOfTheirFacingInStepWithTheStandingFrames) {
    const u32 slot0 = 0x06010000u + 32u * kFacingFigureFirstTile;
    auto queuedFrame = [](u32 destination) { return QueuedSheetFrame(destination, kSmsTileRowBytes); };
    struct Case {
        int classId, facing;
        const u16* object;
        int dx, tileOffset;
    };
    // The 32 x 32 kind at x - 8; the 16 x 32 kind takes the middle two tile columns.
    const Case cases[] = {{kArmour, MU_FACING_DOWN, gObject_SMS32x32, -8, 0},
                          {kRider, MU_FACING_LEFT, gObject_SMS16x32, 0, 1}};
    // The two classes take the test sheet as their map-unit sprite.
    const MuMoveTableRow saved[2] = {unit_icon_move_table[kArmour - 1], unit_icon_move_table[kRider - 1]};
    // The table is indexed by class id less one. The fixture restores the wait table but not this
    // one, so the rows are saved above and put back at the end.
    unit_icon_move_table[kArmour - 1] = unit_icon_move_table[kRider - 1] = {kTestCartMuSheet, kTestCartMuApDef};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        ResetUnitSprites();
        ClearTileRigistry();
        ClearSprites();
        gGameClock = 0;
        SpriteNode* before = gSpriteAllocIt;
        PutStandingMuSprite(4, 100, 60, 0x3000, c.classId, c.facing);
        ASSERT_EQ(gSpriteAllocIt, before + 1);
        EXPECT_EQ(before->object, c.object);
        EXPECT_EQ(before->x, 100 + c.dx);
        EXPECT_EQ(before->y, 60 - 16);
        EXPECT_EQ(before->attr2, 0x3000 + kFacingFigureFirstTile + c.tileOffset);
        ASSERT_EQ(gFrameTmRegisterConfig.count, (u32)kFacingFigureRows) << "four tile rows";
        EXPECT_EQ(queuedFrame(slot0), 2 * c.facing);

        // Drawn again: the same figure, nothing copied again.
        ClearTileRigistry();
        PutStandingMuSprite(4, 100, 60, 0x3000, c.classId, c.facing);
        EXPECT_EQ(gFrameTmRegisterConfig.count, 0u);

        // The standing frames: 1 from tick 32, 2 from tick 36 (the facing's first frame again).
        const struct { u32 tick; int frame; } ticks[] = {
            {31, -1}, {32, 2 * c.facing + 1}, {36, 2 * c.facing}, {68, 2 * c.facing + 1}};
        // The queue is emptied for each tick, so -1 at tick 31 means that no copy was asked for
        // there.
        for (const auto& t : ticks) {
            ClearTileRigistry();
            gGameClock = t.tick;
            SyncStandingMuFacing();
            EXPECT_EQ(queuedFrame(slot0), t.frame) << "tick " << t.tick;
        }

        // Turned up at its destination.
        ClearTileRigistry();
        gGameClock = 0;
        SetStandingMuFacing(MU_FACING_UP, HlvPtr<void>(slot0));
        EXPECT_EQ(queuedFrame(slot0), 2 * MU_FACING_UP);
    }
    unit_icon_move_table[kArmour - 1] = saved[0];
    unit_icon_move_table[kRider - 1] = saved[1];
}

// A figure in standing facing (15) is the class's standing figure; a destination without a
// figure turns nothing.
TEST_F(SmsTest, StandingFacingDrawsTheStandingFigureAndAnUnknownDestinationTurnsNothing) {
    ClearSprites();
    SpriteNode* before = gSpriteAllocIt;
    PutStandingMuSprite(4, 100, 60, 0, kArmour, MU_FACING_STANDING);
    ASSERT_EQ(gSpriteAllocIt, before + 1);
    EXPECT_EQ(before->attr2, UseUnitSprite(GetClassSMSId(kArmour)) + kSmsSheetTileBase);
    ClearTileRigistry();
    // No figure was started at this address, so both variants must find nothing and queue nothing.
    SetStandingMuFacing(MU_FACING_UP, HlvPtr<void>(0x06017000));
    SetStandingMuFacingWM(MU_FACING_UP, HlvPtr<void>(0x06017000));
    EXPECT_EQ(gFrameTmRegisterConfig.count, 0u);
    const MuMoveTableRow saved = unit_icon_move_table[kArmour - 1];
    // An empty row means the class has no moving figure; the start then reports 0.
    unit_icon_move_table[kArmour - 1] = {};
    EXPECT_EQ(StartStandingMuFacing(kArmour, MU_FACING_UP, HlvPtr<void>(0x06017000), 0), 0) << "no map-unit figure";
    unit_icon_move_table[kArmour - 1] = saved;
}

// A world-map figure at the caller's destination: its tile rows one after another.
TEST_F(SmsTest, WorldMapFacingFigureLaysItsTileRowsOneAfterAnother) {
    constexpr u32 kDestination = 0x06014000;
    ClearTileRigistry();
    // With 1 as the last argument the tile rows are packed with no gap; on the standing sheet the
    // next row lies a whole row of 32 tiles further.
    ASSERT_EQ(StartStandingMuFacing(kSwordfighter, MU_FACING_RIGHT, HlvPtr<void>(kDestination), 1), 1);
    ASSERT_EQ(gFrameTmRegisterConfig.count, (u32)kFacingFigureRows);
    for (int row = 0; row < kFacingFigureRows; row++) {
        EXPECT_EQ(gFrameTmRegister[row].dst, kDestination + (u32)row * kFacingFigureRowBytes);
        EXPECT_EQ(gFrameTmRegister[row].size, (u32)kFacingFigureRowBytes);
    }
    EXPECT_EQ(QueuedSheetFrame(kDestination, kFacingFigureRowBytes), 2 * MU_FACING_RIGHT);
    ClearTileRigistry();
    SetStandingMuFacingWM(MU_FACING_DOWN, HlvPtr<void>(kDestination));
    ASSERT_EQ(gFrameTmRegisterConfig.count, (u32)kFacingFigureRows);
    EXPECT_EQ(QueuedSheetFrame(kDestination, kFacingFigureRowBytes), 2 * MU_FACING_DOWN);
}
