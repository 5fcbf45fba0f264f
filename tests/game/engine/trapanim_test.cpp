// The spell association look-up and the trap effects: graphics, animation and the parent
// held until the effect is over.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/bmst.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/trapanim.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"
#include "game/mapanim/manim_spell.h"
#include "tools/testcart/cart_anims.h"

namespace {

TEST(SpellAssoc, EntriesByItemIdAndTheTerminatorForOthers) {
    // An efx of -1 is a valid value and also what the terminator holds, so it does not tell a
    // missing entry from a real one.
    struct {
        int item;
        int charCount, efx, returns, facing, flash;
    } const kCases[] = {
        {0x38, 2, 3, 1, 0, 1},
        {0x1E38, 2, 3, 1, 0, 1},    // the uses in the high byte do not matter
        {0x4B, 2, -1, 1, 1, 2},
        {0x2D, 2, 2, 0, 2, 0},      // the Iron Bow shoots arrows
        {0x99, 2, -1, 1, 0, 0},     // no entry: the terminator's values (two units, the map's HP)
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(GetSpellAssocCharCount(c.item), c.charCount);
        EXPECT_EQ(GetSpellAssocEfxIndex(c.item), c.efx);
        EXPECT_EQ(GetSpellAssocReturnBool(c.item), c.returns);
        EXPECT_EQ(GetSpellAssocFacing(c.item), c.facing);
        EXPECT_EQ(GetSpellAssocFlashColor(c.item), c.flash);
        // Of these items only 0x4B has a map animation script of its own; the others give null,
        // whether they have an entry or not.
        EXPECT_EQ(GetSpellAssocMapAnimProcScript(c.item), c.item == 0x4B ? ProcScr_SpellAssocHeal : nullptr);
    }
    // An unknown item gives a pointer to the terminator entry, not null, so its fields can be read
    // without a check.
    EXPECT_EQ(GetSpellAssocStructPtr(0x99)->item, 0xFFFF);
}

void Idle(Proc*) {}
// Repeats for ever, so the parent is still there when an effect ends and its lock count can be
// read.
const ProcCmd kParentScript[] = {PROC_REPEAT(Idle), PROC_END};

class TrapAnimTest : public testing::Test {
protected:
    // Some tests call this again to start a new case, so it has to undo all that an effect leaves
    // behind. The parent is started last, because Proc_Init has to come before it. The camera is
    // moved after gBmSt is cleared, and its 16 pixels show whether the effect's place takes the
    // camera into account.
    void SetUp() override {
        Proc_Init();
        AP_ClearAll();
        StoreRoutinesToIRAM();
        InitOam(0);
        ClearSprites();
        memset(&gBmSt, 0, sizeof(gBmSt));
        memset(gPaletteBuffer, 0, sizeof(gPaletteBuffer));
        memset(HlvPtr<void>(kTrapFxVram), 0, 8 * 32);
        gFrameTmRegisterConfig.count = 0;
        gBmSt.cameraX = 16;
        parent = Proc_Start(kParentScript, PROC_TREE(3));
    }
    void Frame() {
        ClearSprites();
        Proc_Run(gProcTreeRootArray[3]);
    }
    // The first animation handle in use, known by its definition pointer, or null if no animation
    // is running.
    APHandle* Handle() {
        for (APHandle& h : sAPArray)
            if (h.pDefinition) return &h;
        return nullptr;
    }
    Proc* parent = nullptr;
};

// The test cartridge's animations start 0x48 bytes into the definition, 12 bytes apart.
const u16* FxAnimation(int n) { return HlvPtr<const u16>(kTestCartTrapFxDefinition + 0x48 + 12 * n); }

TEST_F(TrapAnimTest, GasFacingPicksTheSetAndTheAnimation) {
    // The pairs 0-1 and 2-3 differ in the palette set, and within a pair the even facing has
    // animation 1. Facing 3 therefore gives the set at 0x200 with animation 0.
    struct {
        int facing;
        u16 paletteBase;
        int animation;
    } const kCases[] = {{0, 0x100, 1}, {1, 0x100, 0}, {2, 0x200, 1}, {3, 0x200, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.facing);
        SetUp();
        StartGasTrapAnim(parent, 3, 2, c.facing);
        Frame();   // the effect sleeps a frame first
        EXPECT_EQ(Handle(), nullptr);
        Frame();
        APHandle* h = Handle();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->pAnimDataStart, FxAnimation(c.animation));
        EXPECT_EQ(h->tileBase, kTrapFxAttr2);
        EXPECT_EQ(h->objLayer, 0);
        // Each colour of the test palette is its base plus its index, so entry 5 shows which set
        // was loaded.
        EXPECT_EQ(gPaletteBuffer[kTrapFxPaletteBank * 16 + 5], c.paletteBase + 5);
        EXPECT_EQ(HlvPtr<u8>(kTrapFxVram)[32 * 7], 0x17);   // the image is unpacked to object VRAM
    }
}

TEST_F(TrapAnimTest, EffectHoldsItsParentUntilTheAnimationEnds) {
    StartPikeTrapAnim(parent, 5, 4, 3);
    // The parent is locked as soon as the effect is started, before any frame has run.
    EXPECT_EQ(parent->lockCount, 1);
    Frame();
    Frame();
    APHandle* h = Handle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pAnimDataStart, FxAnimation(2));
    // The effect's proc is at the square's screen position + 8: (5 x 16 - 16 + 8, 4 x 16 + 8).
    APProc* ap = reinterpret_cast<APProc*>(Proc_Find(ProcScr_ApProc));
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->xPos, 72);
    EXPECT_EQ(ap->yPos, 72);
    int frames = 0;
    // The limit ends the loop even if the effect does not release its parent; the checks after it
    // then fail instead of the test hanging.
    while (parent->lockCount && frames < 30) {
        Frame();
        frames++;
    }
    EXPECT_EQ(parent->lockCount, 0);
    EXPECT_LT(frames, 6);
    EXPECT_EQ(Handle(), nullptr);
}

TEST_F(TrapAnimTest, FireTileUsesTheSecondPalette) {
    StartFireTrapAnim(parent, 1, 1);
    Frame();
    Frame();
    EXPECT_EQ(gPaletteBuffer[kTrapFxPaletteBank * 16], 0x100);
    // Clears the palette and makes a new parent, so the second value cannot be left from the first
    // effect.
    SetUp();
    StartFireTrapAnim2(parent, 1, 1);
    Frame();
    Frame();
    EXPECT_EQ(gPaletteBuffer[kTrapFxPaletteBank * 16], 0x200);
}

TEST_F(TrapAnimTest, MovingEffectStepsAlongItsDirection) {
    StartUnkTrapAnim(parent, 4, 6, 2, 3);   // down, three squares
    std::vector<int> ys;
    int frames = 0;
    while (parent->lockCount && frames < 60) {
        Frame();
        frames++;
        APProc* ap = reinterpret_cast<APProc*>(Proc_Find(ProcScr_ApProc));
        // Only changes of position are kept, since the effect stays on a square for several
        // frames. The proc may also be absent in a frame.
        if (ap && (ys.empty() || ys.back() != ap->yPos)) ys.push_back(ap->yPos);
    }
    EXPECT_EQ(parent->lockCount, 0);
    // The first square is at 6 x 16 + 8 = 104 and each step down adds 16. The starting square
    // counts as one of the three.
    EXPECT_EQ(ys, (std::vector<int>{104, 120, 136}));
}

}  // namespace
