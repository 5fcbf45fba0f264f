// The save menu's slot display data read from test saves, the banner styles, the difficult
// slots' shimmer, the option count and the Extras header copy.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/opening/chapter_intro.h"
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/saveslot.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_savemenu.h"

namespace {

// Checks the functions behind the save menu's slot display by calling them directly on a plain
// SaveMenuProc, without running the menu as a process. The slot tests write games or a suspend
// save, let SaveMenuInitSaveSlotData read them, and look at what it leaves in the menu and in the
// gPlayStChapterBits, gPlayStChapterMode and gPlayStOptionBits arrays. The banner and shimmer
// tests fill those arrays by hand instead, since the styles and palettes are worked out from them.
// The last two tests cover option counting and a copy inside video memory.
class SaveSlotTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        std::memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        gSuspendSaveIdOffset = kNoSuspendSlot;
        GmDataInit();
        // The fill makes a field the code failed to set stand out. resumeState has to be set after
        // it, because the suspend slot is looked at only in that state.
        std::memset(&menu, 0xEE, sizeof menu);
        menu.resumeState = kSaveMenuResumeOk;
    }

    // A game in `slot` at `chapter`, with the play state's bytes as `edit` leaves them.
    template <typename Edit>
    static void PutGame(int slot, int chapter, Edit edit) {
        WriteNewGameSave(slot, 0, 1, 1);
        gPlaySt.chapterIndex = (u8)chapter;
        // Runs after the chapter is set and before the second write, so whatever `edit` changes
        // ends up in the slot.
        edit(gPlaySt);
        WriteGameSave(slot);
    }

    SaveMenuProc menu;
};

TEST_F(SaveSlotTest, SlotRecordsComeFromTheSavedPlayStates) {
    const int chapter1Title = GetROMChapterStruct(1)->titleId;
    // A storyNode of -1 leaves the world map as it is. The last two rows differ in state bit 0x20:
    // with it set, the title is 85 although node 1 is the story node.
    const struct {
        const char* what;
        bool saved;
        int chapter, stateBits, modeBits, storyNode, title, flags;
    } cases[] = {
        {"an empty slot", false, 0, 0, 0, -1, kSaveMenuNoSlot, 0},
        {"the first chapter", true, 0, 0, 0, -1, GetROMChapterStruct(0)->titleId, 0},
        {"a later chapter", true, 1, 0, 0, -1, chapter1Title, SAVESLOT_EXTRAMAP_OK},
        // Saved on the world map with node 1 (chapter 1) the story node: that chapter's title.
        {"on the world map", true, 0, 0, 4 << 1, 1, chapter1Title, 0},
        // A completed game never takes the world-map rule.
        {"a completed game", true, 1, 0x20, 4 << 1, 1, 85, SAVESLOT_EXTRAMAP_OK | SAVESLOT_COMPLETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.saved) {
            // The node is set in the running world map only while the game is being saved and is
            // taken back afterwards. The title of node 1 can therefore come only from the saved
            // copy.
            GmData saved = gGmData;
            if (c.storyNode >= 0) {
                ResetGmStoryNode();
                gGmData.nodes[c.storyNode].state |= 0x03;   // shown, the story node
                gGmData.units[0].location = 0;
            }
            PutGame(0, c.chapter, [&](PlaySt& st) {
                st.chapterStateBits = (u8)c.stateBits;
                st.modeBits = (u8)c.modeBits;
                st.route = 2;
                st.config2 = 0x0020;
            });
            gGmData = saved;
        }
        // Loading the slot's world map must not disturb the running one, so it is compared byte
        // for byte afterwards.
        GmData running = gGmData;
        SaveMenuInitSaveSlotData(0, &menu);
        EXPECT_EQ(menu.chapterId[0], c.title);
        EXPECT_EQ(menu.slotFlags[0], c.flags);
        EXPECT_EQ(std::memcmp(&running, &gGmData, sizeof running), 0) << "the running world map is left alone";
        EXPECT_EQ(gPlayStChapterBits[0], c.stateBits);
        // The mode comes from the saved route, 2 here, and the option byte below from config2 =
        // 0x0020. An empty slot has to clear both, so nothing remains from the row before.
        EXPECT_EQ(gPlayStChapterMode[0], c.saved ? 2 : 0);
        EXPECT_EQ(gPlayStOptionBits[2], c.saved ? 0x20 : 0) << "option byte 2 (0x42)";
        if (!c.saved) EXPECT_EQ(menu.playTime[0], 0u);
    }
}

TEST_F(SaveSlotTest, TheSuspendSlotKeepsItsSlotByteOrLosesResume) {
    SaveMenuInitSaveSlotData(kSaveMenuSuspendSlot, &menu);
    EXPECT_EQ(menu.resumeState, kSaveMenuResumeNone) << "no suspend save";
    EXPECT_EQ(menu.suspendSlot, kSaveMenuNoSlot);

    PutGame(1, 1, [](PlaySt&) {});
    // Puts slot 1 into the play state, from which the suspend save takes its slot byte.
    ReadGameSave(1);
    WriteSuspendSave(kSuspendBlock);
    // The first call has set the state to none, and in that state the suspend slot would not be
    // read.
    menu.resumeState = kSaveMenuResumeOk;
    SaveMenuInitSaveSlotData(kSaveMenuSuspendSlot, &menu);
    EXPECT_EQ(menu.resumeState, kSaveMenuResumeOk);
    EXPECT_EQ(menu.suspendSlot, 1);

    // Only while the state says there is one to look at.
    menu.resumeState = kSaveMenuResumeNone;
    // 7 is a marker: finding it unchanged shows that the call did not touch the field.
    menu.suspendSlot = 7;
    SaveMenuInitSaveSlotData(kSaveMenuSuspendSlot, &menu);
    EXPECT_EQ(menu.suspendSlot, 7);
}

TEST_F(SaveSlotTest, BannerStylesByDifficultyModeAndSelection) {
    // On a hard slot (0x40) the mode shows only with option bit 0x20: without it the style is just
    // HARD, and with it mode 3 gives MODE3 while 1 and 2 give MODE2. The style asked for is that
    // of slot 0, so a selected slot of 1 or 2 dims it.
    const struct { int stateBits, mode, option2, selected, style; } cases[] = {
        {0, 1, 0, 0, CHAPTER_TITLE_MODE1},
        {0, 2, 0, 0, CHAPTER_TITLE_MODE2},
        {0, 3, 0x20, 0, CHAPTER_TITLE_MODE3},
        {0, 0, 0, 0, 0},
        {0, 2, 0, 1, CHAPTER_TITLE_MODE2 | CHAPTER_TITLE_DIMMED},
        {0x40, 2, 0, 0, CHAPTER_TITLE_HARD},
        {0x40, 2, 0x20, 0, CHAPTER_TITLE_HARD | CHAPTER_TITLE_MODE2},
        {0x40, 3, 0x20, 0, CHAPTER_TITLE_HARD | CHAPTER_TITLE_MODE3},
        {0x40, 1, 0x20, 2, CHAPTER_TITLE_HARD | CHAPTER_TITLE_MODE2 | CHAPTER_TITLE_DIMMED},
    };
    for (const auto& c : cases) {
        gPlayStChapterBits[0] = (u8)c.stateBits;
        gPlayStChapterMode[0] = (u8)c.mode;
        // Entry 2 is the option byte that belongs to slot 0.
        gPlayStOptionBits[2] = (u8)c.option2;
        EXPECT_EQ(SaveSlotBannerStyle(0, c.selected), c.style)
            << "state " << c.stateBits << " mode " << c.mode << " option " << c.option2 << " selected " << c.selected;
    }
    // Slot 3 is out of range and gives 0 even when it is also the selected one.
    EXPECT_EQ(SaveSlotBannerStyle(3, 3), 0) << "no fourth slot";
}

TEST_F(SaveSlotTest, DifficultSlotsShimmerBetweenTheirTwoPalettes) {
    // The weight goes up by one every two counts to 16 at 32 and back down to 0 at 64, then
    // repeats: 34 gives 15, and 96 is the same as 32.
    const struct { int counter, weight; } weights[] = {{0, 0}, {1, 0}, {16, 8}, {32, 16}, {34, 15}, {62, 1}, {64, 0}, {96, 16}};
    for (const auto& w : weights) EXPECT_EQ(SaveSlotShimmerWeight(w.counter), w.weight) << w.counter;

    // Slot 0 difficult and selected, slot 1 difficult, slot 2 not.
    std::memset(gPaletteBuffer, 0, 0x400);
    gPlayStChapterBits[0] = gPlayStChapterBits[1] = 0x40;
    gPlayStChapterBits[2] = 0;
    // The slots' banks lie two apart: 26, 28 and 30. Only colours 9 to 15 of a bank are blended.
    const u16* bank0 = gPaletteBuffer + 16 * 26;
    const u16* bank1 = gPaletteBuffer + 16 * 28;
    SaveDrawSetDifficultSlotPalette(32, 0);   // weight 16: palette A
    EXPECT_EQ(bank0[9], kTestCartSaveSlotBlendColours[0] + 9);
    EXPECT_EQ(bank1[15], kTestCartSaveSlotBlendColours[2] + 15);
    EXPECT_EQ(bank0[8], 0) << "colours 0-8 stay";
    SaveDrawSetDifficultSlotPalette(0, 0);    // weight 0: palette B
    EXPECT_EQ(bank0[9], kTestCartSaveSlotBlendColours[1] + 9);
    SaveDrawSetDifficultSlotPalette(16, 0);   // weight 8: 0x7C09 and 0x0028 per channel
    // At weight 8 the two colours are averaged per channel and rounded down: red (9 + 8) / 2 = 8,
    // green (0 + 1) / 2 = 0, blue (31 + 0) / 2 = 15, which packs to 0x3C08. Averaging the whole
    // numbers would let one channel spill into the next.
    EXPECT_EQ(bank0[9], 0x3C08);
    for (int k = 0; k < 16; k++) EXPECT_EQ(gPaletteBuffer[16 * 30 + k], 0) << "slot 2 is not difficult";
}

TEST_F(SaveSlotTest, OptionsCountedBeforeABit) {
    // Counts the set bits below the given one: 0x32 has 0x02 and 0x10 below 0x20, so 2. The bit
    // itself need not be set, and 0x100 lies above the whole mask, so all seven bits of 0x7F
    // count.
    const struct { int mask, bit, count; } cases[] = {
        {0x3F, 0x01, 0}, {0x3F, 0x02, 1}, {0x3F, 0x10, 4}, {0x30, 0x20, 1}, {0x32, 0x20, 2}, {0x00, 0x40, 0}, {0x7F, 0x100, 7},
    };
    for (const auto& c : cases) {
        menu.mainBits = (u8)c.mask;
        EXPECT_EQ(SaveMenuGetValidMenuAmt(c.bit, &menu), c.count) << "mask " << c.mask << " bit " << c.bit;
    }
}

TEST_F(SaveSlotTest, TheExtrasHeaderIsCopiedFromItsFlagsSource) {
    const struct { int flags; u32 source; } cases[] = {{0x60, 0x06014000}, {0x20, 0x06014000}, {0x10, 0x06014800}, {0x01, 0}};
    for (const auto& c : cases) {
        // Cleared for each row, so that a copy left by the row before cannot pass for this one.
        // The two sources get different patterns to tell them apart.
        std::memset(HlvPtr<u8>(0x06010000), 0, 0x8000);
        for (u32 i = 0; i < 0x800; i++) {
            *HlvPtr<u8>(0x06014000 + i) = (u8)(i * 7 + 1);
            *HlvPtr<u8>(0x06014800 + i) = (u8)(i * 5 + 3);
        }
        SaveMenuCopyExtraOptionHeaderGfx(c.flags);
        if (!c.source) {
            EXPECT_EQ(*HlvPtr<u8>(0x060121C0), 0) << "nothing copied";
            continue;
        }
        // The header is two strips of 448 bytes, 14 tiles each, that lie 1024 bytes apart in both
        // source and target. The space between them must stay untouched.
        EXPECT_EQ(std::memcmp(HlvPtr<u8>(0x060121C0), HlvPtr<u8>(c.source), 448), 0) << c.flags;
        EXPECT_EQ(std::memcmp(HlvPtr<u8>(0x060125C0), HlvPtr<u8>(c.source + 1024), 448), 0) << c.flags;
        EXPECT_EQ(*HlvPtr<u8>(0x060121C0 + 448), 0) << "448 bytes only";
    }
}

}  // namespace
