// The support screen's lists on the test campaign's characters with partners (the lord 1 with
// 2; the trio 0x20-0x22 with each other): both sources, the name colours, stepping between
// rows, and the sub-screen's partners and cursor.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/bmap/unit.h"
#include "game/save/gsupport.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "game/ui/supportscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"

namespace {

class SupportScreenTest : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
        InitUnits();
    }
    void TearDown() override { PortSave_Reset(); }
    Unit* Add(int index, int character, u32 state = 0) {
        Unit* u = GetUnit(index);
        u->pCharacterData = GetCharacterData(character);
        u->pClassData = GetClassData(GetCharacterData(character)->defaultClass);
        u->state = state;
        return u;
    }
    static std::vector<int> Rows() {
        std::vector<int> ids;
        for (int i = 0; i < sSupportScreenUnitCount; i++) ids.push_back(sSupportScreenUnits[i].charId);
        return ids;
    }
};

TEST_F(SupportScreenTest, FromThePreparationsThePresentUnitsWithPartners) {
    Add(1, 0x20)->supports[0] = 170;   // B with Bren
    Add(2, 0x21);
    Add(3, 0x22, US_DEAD);             // dead: not listed, not present
    Add(4, 3);                         // no partners
    SupportScreen_SetupUnits(1);
    ASSERT_EQ(Rows(), (std::vector<int>{0x20, 0x21}));
    const SupportScreenUnit& ada = sSupportScreenUnits[0];
    EXPECT_EQ(ada.levels[0], 2);
    EXPECT_EQ(ada.partnerFlag[0], 1) << "Bren present";
    EXPECT_EQ(ada.partnerFlag[1], 0) << "Cass dead";
    EXPECT_EQ(GetSupportScreenPartnerCount(0), 2);
    EXPECT_EQ(GetSupportScreenPartnerCharId(0, 1), 0x22);
    EXPECT_EQ(GetSupportScreenPartnerCharId(0, 2), 0);
    // The sub-screen: Cass's unit exists but is dead (flag 2); 5 - 2 levels remain.
    SupportSubScreenPartners p;
    SupportSubScreen_BuildPartners(1, 0, &p);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.flag[0], 1);
    EXPECT_EQ(p.flag[1], 2);
    EXPECT_EQ(p.remaining, 3);
}

TEST_F(SupportScreenTest, NameColoursByTheLevelsReached) {
    const struct { int fromPrep; std::vector<int> levels; int status; } cases[] = {
        {1, {0, 0}, SUPPORT_STATUS_NONE}, {1, {1, 0}, SUPPORT_STATUS_SOME}, {1, {3, 2}, SUPPORT_STATUS_ALL},
        {1, {3, 1}, SUPPORT_STATUS_SOME}, {0, {0, 0}, SUPPORT_STATUS_NONE}, {0, {3, 2}, SUPPORT_STATUS_SOME},
        {0, {3, 3}, SUPPORT_STATUS_ALL},
    };
    for (const auto& c : cases) {
        sSupportScreenUnitCount = 1;
        memset(&sSupportScreenUnits[0], 0, sizeof sSupportScreenUnits[0]);
        sSupportScreenUnits[0].charId = 0x20;
        for (size_t i = 0; i < c.levels.size(); i++) sSupportScreenUnits[0].levels[i] = (u8)c.levels[i];
        EXPECT_EQ(GetSupportScreenSupportStatus(0, c.fromPrep), c.status) << c.fromPrep << " " << c.levels[0] << c.levels[1];
    }
}

TEST_F(SupportScreenTest, FromTheExtrasTheKnownCharactersAndTheBestLevels) {
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    for (int c : {0, 1, 0x20, 0x22, 0x77}) SGM_SetCharacterKnown(c, &info);
    WriteGlobalSaveInfo(&info);
    SupportScreen_SetupUnits(0);
    // Id 0 and ids without partners (0x77 has no record) are not rows.
    EXPECT_EQ(Rows(), (std::vector<int>{1, 0x20, 0x22}));
    EXPECT_EQ(sSupportScreenUnits[1].partnerFlag[0], 0) << "Bren unknown";
    EXPECT_EQ(sSupportScreenUnits[1].partnerFlag[1], 1) << "Cass known";
    // Nothing reached with known partners: the sub-screen has nothing to play.
    SupportSubScreenPartners p;
    SupportSubScreen_BuildPartners(0, 1, &p);
    EXPECT_EQ(p.reachedKnown, 0);
    EXPECT_EQ(p.remaining, 6);
}

TEST_F(SupportScreenTest, NextAndPreviousWrap) {
    sSupportScreenUnitCount = 3;
    EXPECT_EQ(GetNextSupportScreenUnit(0), 1);
    EXPECT_EQ(GetNextSupportScreenUnit(2), 0);
    EXPECT_EQ(GetPreviousSupportScreenUnit(0), 2);
    EXPECT_EQ(GetPreviousSupportScreenUnit(1), 0);
    sSupportScreenUnitCount = 0;
    EXPECT_EQ(GetNextSupportScreenUnit(0), 0);
}

TEST_F(SupportScreenTest, TheCursorMovesToKnownPartnersWithALevel) {
    SupportSubScreenPartners p{};
    p.count = 5;
    const u8 flags[5] = {1, 0, 1, 1, 1}, levels[5] = {3, 3, 0, 1, 2};
    memcpy(p.flag, flags, 5);
    memcpy(p.level, levels, 5);
    u8 cursor = 0 << 2 | 2;   // partner 0, column 2
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 3 << 2 | 0) << "partner 1 unknown, 2 without a level: partner 3, its one column";
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 4 << 2 | 0);
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, 1);
    EXPECT_EQ(cursor, 4 << 2 | 0) << "none after: stays";
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, -1);
    EXPECT_EQ(cursor, 3 << 2 | 0);
    SupportSubScreen_MoveCursorToNextValidUnit(&p, &cursor, -1);
    EXPECT_EQ(cursor, 0 << 2 | 0);
}

}  // namespace
