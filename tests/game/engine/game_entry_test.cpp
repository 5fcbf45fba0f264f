// The game entry: what the RAM and the interrupt table hold after it started, the power-on
// and soft-reset tell-tale, interrupt set-up and the soft-reset key combinations.
#include <gtest/gtest.h>
#include <unistd.h>
#include "game/bmap/bmmain.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "port/hlv_map.h"

namespace {

class GameEntryTest : public testing::Test {
protected:
    void TearDown() override {
        REG_IME = 0;
        REG_IE = 0;
        REG_IF = 0;
        REG_DISPSTAT = 0;
    }
};

TEST_F(GameEntryTest, BootClearsIwramButItsTop128BytesAndFillsTheInterruptTable) {
    u8* iwram = HlvPtr(HLV_IWRAM_BASE);
    for (u32 i = 0; i < HLV_IWRAM_SIZE; i++) iwram[i] = (u8)(i * 7 + 1);
    REG_WAITCNT = 0;
    HlxMain_Boot();
    // Whatever the boot's own set-up writes afterwards lies in the fixed-address globals
    // (interrupt table, display shadow, random states, RAM-routine slots, sound records).
    u32 nonZero = 0;
    for (u32 i = 0; i < 0x7F80; i++) {
        u32 address = HLV_IWRAM_BASE + i;
        bool setUp = false;
        for (u32 r = 0; r < gHlvGlobalRowCount && !setUp; r++)
            setUp = address >= gHlvGlobalRows[r].address && address - gHlvGlobalRows[r].address < gHlvGlobalRows[r].size;
        if (iwram[i] && !setUp) nonZero++;
    }
    EXPECT_EQ(nonZero, 0u);
    // The top stays as it was, but for the sound driver's pointer that its start-up stores there.
    for (u32 i = 0x7F80; i < 0x7FF8; i++) {
        if (i < 0x7FF0 || i >= 0x7FF4) {
            EXPECT_EQ(iwram[i], (u8)(i * 7 + 1)) << std::hex << i;
        }
    }
    EXPECT_EQ(gBiosSoundInfoPtr, (void*)&gSoundInfo);
    EXPECT_EQ(*HlvPtr<u32>(HLV_ADDR_INTR_VECTOR), 0x03004160u);
    EXPECT_EQ(gIRQHandlers[0], OnVBlank);
    for (int i = 1; i < 14; i++) EXPECT_EQ(gIRQHandlers[i], DummyIRQRoutine) << "slot " << i;
    EXPECT_EQ(REG_WAITCNT, 0x45B4);
    EXPECT_EQ(REG_IME, 1);
    EXPECT_EQ(REG_IE & 1, 1);
    EXPECT_EQ(REG_DISPSTAT, 0x0008);
    EXPECT_EQ(gLCDControlBuffer.dispstat & 0x08, 0x08);
    EXPECT_EQ(CheckCanKeyComboReset(), 0);
    EXPECT_NE(gMainCallback, nullptr);
}

TEST_F(GameEntryTest, ASecondEntryWithoutPowerOnIsASoftReset) {
    REG_WAITCNT = 0;
    HlxMain_Boot();
    EXPECT_EQ(IsSoftwareReset(), 0);
    HlxMain_Boot();
    EXPECT_EQ(IsSoftwareReset(), 1);
}

int gCalls;
void CountingHandler() { gCalls++; }

TEST_F(GameEntryTest, EnablingAnInterruptDeliversARequestAlreadyPending) {
    gCalls = 0;
    REG_IME = 1;
    REG_IF = 0x0005;
    SetInterrupt_LCDVBlank(CountingHandler);
    EXPECT_EQ(gCalls, 1);
    SetInterrupt_LCDVCountMatch(CountingHandler);
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(REG_IF, 0);
    EXPECT_EQ(gLCDControlBuffer.dispstat & 0x28, 0x28);
    SetLCDVCountSetting(100);
    SetInterrupt_LCDVCountMatch(nullptr);
    SetInterrupt_LCDVBlank(nullptr);
    EXPECT_EQ(REG_IE & 0x5, 0);
    EXPECT_EQ(gLCDControlBuffer.dispstat & 0x28, 0);
    EXPECT_EQ(gLCDControlBuffer.vcount, 0);
    REG_DISPSTAT = 0x0018;
    SetNextVCount(160);
    EXPECT_EQ(REG_DISPSTAT, 0xA018);
}

struct ComboCase {
    u8 enabled;
    u16 held;
    bool resets;
};
class SoftResetComboTest : public testing::TestWithParam<ComboCase> {};

TEST_P(SoftResetComboTest, OnlyTheExactCombinationResetsAndOnlyOnceEnabled) {
    const ComboCase& c = GetParam();
    gKeyComboResetEN = c.enabled;
    gKeyStatusPtr->heldKeys = c.held;
    if (c.resets) {
        // No start-up point is saved in the test process, so the reset ends it.
        EXPECT_EXIT(SoftResetIfKeyComboPressed(), testing::ExitedWithCode(3), "");
    } else {
        SoftResetIfKeyComboPressed();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SoftResetComboTest,
                         testing::Values(ComboCase{1, 0x0303, true}, ComboCase{1, 0x000F, true},
                                         ComboCase{0, 0x0303, false}, ComboCase{1, 0x030B, false},
                                         ComboCase{1, 0x0301, false}, ComboCase{1, 0x001F, false}),
                         [](const testing::TestParamInfo<ComboCase>& info) {
                             char name[40];
                             snprintf(name, sizeof name, "%s_held_0x%04X", info.param.enabled ? "enabled" : "disabled",
                                      info.param.held);
                             return std::string(name);
                         });

}  // namespace
