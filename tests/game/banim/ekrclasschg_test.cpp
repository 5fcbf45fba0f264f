// The promotion sequence: its sounds frame by frame, the done flag, the old unit's whitening,
// the hidden and shown sides, the status tasks, and the two backgrounds' frame tables.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrclasschg.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tools/testcart/cart_ekrvariants.h"

namespace {

// A dark unit palette, so that its whitening shows.
const u16 kUnitColours[16] = {0, 0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5, 0x18C6, 0x1CE7,
                              0x2108, 0x2529, 0x294A, 0x2D6B, 0x318C, 0x35AD, 0x39CE, 0x3DEF};

// Fixture with four live anims indexed as side * 2 + layer, so gAnims[2] and gAnims[3] are the
// right unit's front and back. The tests hand gAnims[2] to NewEkrClassChg as the old unit. Tests
// then step the scene with Frame(), and the first call after creation counts as frame 1.
class EkrClasschgTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        memset(&gBmSt, 0, sizeof gBmSt);
        // The semaphore and the task pointers are globals that outlive a test, so they are reset
        // by hand next to the task pool and the anim list.
        gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gpProcEkrClasschg = nullptr;
        gEkrDistanceType = 4;
        gpEkrBattleUnitLeft = gpEkrBattleUnitRight = nullptr;
        for (int side = 0; side < 2; side++) {
            for (int layer = 0; layer < 2; layer++) {
                Anim* a = AnimCreate(AnimScr_BanimEmpty, 100);
                // Bit 9 of state2 puts the anim on the right side. It is set before
                // NewEfxStatusUnit receives the anim further down.
                if (side) a->state2 |= 1 << 9;
                if (layer) a->state2 |= BANIM_EVENT_LAYER_BACK;
                a->xPosition = (s16)(side ? 160 : 80);
                gAnims[side * 2 + layer] = a;
            }
            // Both sides share one constant table. Only its address is stored, so the table has to
            // outlive the scene.
            gpEfxUnitPaletteBackup[side] = kUnitColours;
            NewEfxStatusUnit(gAnims[side * 2]);
        }
        gAnims[0]->state |= ANIM_STATE_HIDDEN;   // the new class waits hidden
        gAnims[1]->state |= ANIM_STATE_HIDDEN;
    }
    void TearDown() override {
        // Also runs after a test that has already ended the sequence itself, so EndEkrClasschg has
        // to accept a second call.
        EndEkrClasschg();
        for (Anim*& a : gAnims) a = nullptr;
        gpEfxUnitPaletteBackup[0] = gpEfxUnitPaletteBackup[1] = nullptr;
    }
    // One frame of the scene: the sound gate opens, then the effect trees run.
    static void Frame() {
        // Has to come before the trees run: gEfxSoundSeExist, read after Frame(), then tells of a
        // sound started in this frame and not in an earlier one.
        UnregisterEfxSoundSeExist();
        Proc_Run(gProcTreeRootArray[0]);
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
    }
    // The 16 BG banks come first in the buffer, then the OBJ banks. OBJ bank 9 thus starts at
    // colour (16 + 9) * 16 = 400.
    static const u16* RightBank() { return gPaletteBuffer + (16 + 9) * 16; }
};

TEST_F(EkrClasschgTest, OneSoundOnEachListedFrameAndTheDoneFlagAfterTheLast) {
    const std::set<int> kSoundFrames = {40,  82,  104, 114, 116, 118, 120, 256, 286,
                                        288, 290, 294, 298, 302, 306, 308, 324};
    NewEkrClassChg(gAnims[2]);
    ASSERT_NE(gpProcEkrClasschg, nullptr);
    for (int n = 1; n <= kClasschgFrames; n++) {
        // Checked before the frame is run, so on pass n the flag must still be down after n - 1
        // frames.
        EXPECT_FALSE(EkrClasschgFinished()) << "frame " << n;
        Frame();
        bool played = gEfxSoundSeExist == 1;
        EXPECT_EQ(played, kSoundFrames.count(n) == 1) << "frame " << n;
        EXPECT_EQ(Proc_Find(ProcScr_efxSoundSE), nullptr) << "no second sound waits, frame " << n;
    }
    // One frame beyond the loop. The flag may rise on frame kClasschgFrames or on this one, but no
    // sooner.
    Frame();
    EXPECT_TRUE(EkrClasschgFinished());
}

TEST_F(EkrClasschgTest, TheOldUnitWhitensThenBothSidesSwap) {
    NewEkrClassChg(gAnims[2]);
    for (int n = 1; n <= 135; n++) Frame();
    // Frame 136 starts the whitening: level 0 in its first frame, full white in its 13th.
    for (int k = 1; k <= 13; k++) {
        Frame();
        // The low five bits of a colour are its red. Colour 1 of the unit is 0x0421, so red starts
        // at 1 and reaches 31 at full white.
        int red = RightBank()[1] & 31;
        if (k == 1) EXPECT_EQ(red, 1) << "the unit's own colour first";
        if (k == 12) EXPECT_LT(red, 31) << "not yet white on its 12th";
        if (k == 13) EXPECT_EQ(red, 31) << "white on the whitening's 13th frame";
        if (k < 13) EXPECT_FALSE(gAnims[2]->state & ANIM_STATE_HIDDEN);
    }
    // That 13th frame is 148, where the right side is hidden.
    EXPECT_TRUE(gAnims[2]->state & ANIM_STATE_HIDDEN);
    EXPECT_TRUE(gAnims[3]->state & ANIM_STATE_HIDDEN);
    // The new class is still hidden here, so at frame 148 neither unit is on screen.
    EXPECT_TRUE(gAnims[0]->state & ANIM_STATE_HIDDEN);
    while (Efx(gpProcEkrClasschg)->timer < 286) Frame();
    EXPECT_FALSE(gAnims[0]->state & ANIM_STATE_HIDDEN) << "the new class shows at 286";
    EXPECT_FALSE(gAnims[1]->state & ANIM_STATE_HIDDEN);
}

TEST_F(EkrClasschgTest, StatusTasksStayDisabledAndEndWithTheSequence) {
    NewEkrClassChg(gAnims[2]);
    for (int n = 1; n <= kClasschgFrames + 1; n++) {
        Frame();
        for (int side = 0; side < 2; side++) {
            // The global slot is read again on each frame, so a task that ended or was replaced
            // midway would be noticed.
            auto* task = reinterpret_cast<EfxStatusUnitProc*>(gpProcEfxStatusUnits[side]);
            ASSERT_NE(task, nullptr);
            ASSERT_EQ(task->disabled, 1) << "side " << side << ", frame " << n;
        }
    }
    EndEkrClasschg();
    EXPECT_EQ(gpProcEkrClasschg, nullptr);
    EXPECT_EQ(gpProcEfxStatusUnits[0], nullptr);
    EXPECT_EQ(gpProcEfxStatusUnits[1], nullptr);
    EXPECT_EQ(CountProcs(ProcScr_ekrClasschg), 0);
    // The silhouette and the other parts have all ended on their own by then.
    EXPECT_EQ(CountProcs(ProcScr_efxClasschgBG), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxClasschgFIN), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxClasschgCLONE), 0);
    EXPECT_EQ(CountProcs(ProcScr_efxWhiteInOutUnit), 0);
}

TEST_F(EkrClasschgTest, TheSpellDarkeningIsAskedBackAt314) {
    NewEkrClassChg(gAnims[2]);
    ASSERT_NE(gpProcEfxSpellCast, nullptr);
    // Stops after frame 313, so the flag is seen at 0 directly before the one frame that must
    // raise it.
    for (int n = 1; n < 314; n++) Frame();
    ASSERT_NE(gpProcEfxSpellCast, nullptr);
    EXPECT_EQ(Efx(gpProcEfxSpellCast)->flag, 0);
    Frame();
    ASSERT_NE(gpProcEfxSpellCast, nullptr);
    EXPECT_EQ(Efx(gpProcEfxSpellCast)->flag, 1);
}

// Anims besides the scene's four.
int EffectAnims() {
    // gAnims[0] need not be the head of the list, so the walk first goes back to the head and then
    // counts forward. gAnims[0] must still be linked in.
    int n = 0;
    Anim* first = gAnims[0];
    while (first->pPrev) first = first->pPrev;
    for (Anim* a = first; a; a = a->pNext) n += a != gAnims[0] && a != gAnims[1] && a != gAnims[2] && a != gAnims[3];
    return n;
}

bool Bg1Shows() {
    for (u16 e : gBG1TilemapBuffer)
        if ((e & 0x3FF) == (u16)(kTestCartClasschgMapEntry + 256)) return true;
    return false;
}

TEST_F(EkrClasschgTest, TheLightSpriteAndTheFirstBackgroundOnTheirFrames) {
    // Entries left by an earlier test could otherwise pass for the background.
    memset(gBG1TilemapBuffer, 0, sizeof gBG1TilemapBuffer);
    NewEkrClassChg(gAnims[2]);
    Frame();
    EXPECT_EQ(EffectAnims(), 1) << "the gathering light from frame 1";
    for (int n = 2; n <= 39; n++) Frame();
    EXPECT_FALSE(Bg1Shows());
    Frame();   // 40: the first background starts; its first step in the next frame
    EXPECT_FALSE(Bg1Shows());
    Frame();
    EXPECT_TRUE(Bg1Shows()) << "its first map on BG1";
    EXPECT_EQ(gPaletteBuffer[16 + 1], kTestCartClasschgBgColour) << "its colours in BG bank 1";
    int gone = 0;
    // Frames 1 to 41 have been run by now. The limit of 110 lets a sprite that never ends fail the
    // check below with gone at 0 instead of looping forever.
    for (int n = 42; n <= 110 && !gone; n++) {
        Frame();
        if (EffectAnims() == 0) gone = n;
    }
    EXPECT_EQ(gone, 102) << "the light sprite lives its 100 frames after the one it was made in";
    while (Efx(gpProcEkrClasschg)->timer < 142) Frame();
    // First step on frame 41 plus 100 frames gives 141, so the map has to be empty by 142.
    EXPECT_FALSE(Bg1Shows()) << "BG1 cleared at the end of the first background's 100 frames";
}

// Frames a frame table lasts, and its values in order.
int TableFrames(const u16* lut, std::vector<int>* values) {
    int frames = 0;
    // The table holds pairs of value and duration, closed by 0xFFFF in a value's place. For
    // example 1, 3, 2, 4, 0xFFFF returns 7 and appends 1 and 2. Values are added to what the
    // vector already holds, so callers pass an empty one.
    for (const u16* e = lut; e[0] != 0xFFFF; e += 2) {
        frames += e[1];
        values->push_back(e[0]);
    }
    return frames;
}

TEST(EkrClasschgTables, BackgroundTablesAndEntries) {
    std::vector<int> one, two;
    EXPECT_EQ(TableFrames(ClasschgBgFrameLut1, &one), 100);
    EXPECT_EQ(TableFrames(ClasschgBgFrameLut2, &two), 62);
    // The second table's values start at 17, right after the first table's last value of 16, so
    // both index one shared list of entries.
    EXPECT_EQ(one.front(), 1);
    EXPECT_EQ(one.back(), 16);
    EXPECT_EQ(two.front(), 17);
    EXPECT_EQ(two.back(), 36);
    for (int v : one) EXPECT_LT(v, kClasschgBgEntries);
    for (int v : two) EXPECT_LT(v, kClasschgBgEntries);
    struct {
        int i;
        u32 tsa, img, pal;
    } const kKnown[] = {
        {0, 0x087932EC, 0x087929B8, 0x087932CC}, {6, 0, 0x087929B8, 0x087932CC},  {7, 0, 0x087939FC, 0x087997F8},
        {16, 0, 0, 0x087997F8},                  {17, 0, 0, 0x087A18D0},          {31, 0, 0, 0x087A18D0},
        {32, 0, 0, 0x087A4A68},                  {36, 0x087A4E0C, 0x087A44D8, 0x087A4A68},
    };
    for (const auto& k : kKnown) {
        // A zero in kKnown means that the field is not compared, not that zero is expected. The
        // palette is compared for every row.
        if (k.tsa) EXPECT_EQ(ClasschgBgTsa(k.i), k.tsa) << k.i;
        if (k.img) EXPECT_EQ(ClasschgBgImg(k.i), k.img) << k.i;
        EXPECT_EQ(ClasschgBgPal(k.i), k.pal) << k.i;
    }
    // An index outside 0 to kClasschgBgEntries - 1 yields 0. Both ends are tried: -1 and the count
    // itself.
    EXPECT_EQ(ClasschgBgTsa(-1), 0u);
    EXPECT_EQ(ClasschgBgImg(kClasschgBgEntries), 0u);
    EXPECT_EQ(ClasschgBgPal(kClasschgBgEntries), 0u);
}

}  // namespace
