// The best support levels of the global save record: raised only, read either way round, the
// partner list of a character and the collection percentage of the support viewer.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/save/gsupport.h"
#include "game/save/savedata.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"

namespace {

// The test campaign's conversation list has the one pair (1, 2); character 1's partner list
// is (2).
constexpr int kLord = 1, kRider = 2, kPick = 3;

u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }

class GlobalSupportTest : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        memset(Sram(), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
    }
    void TearDown() override { PortSave_Reset(); }
    static GlobalSaveInfo Record() {
        GlobalSaveInfo info;
        EXPECT_TRUE(ReadGlobalSaveInfo(&info));
        return info;
    }
};

TEST_F(GlobalSupportTest, LevelsOnlyRiseAndAreReadEitherWayRound) {
    EXPECT_EQ(GetGlobalSupportField(kLord, kRider), 0);
    EXPECT_EQ(GetGlobalSupportField(kRider, kLord), 0);
    EXPECT_EQ(GetGlobalSupportField(kLord, kPick), 1) << "a pair not in the list uses the field after it";
    struct Step {
        int a, b, level, wrote, stored;
    };
    const Step steps[] = {
        {kLord, kRider, 1, 1, 1}, {kRider, kLord, 3, 1, 3}, {kLord, kRider, 2, 0, 3},
        {kLord, kRider, 3, 0, 3}, {kLord, kRider, 4, 0, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(UpdateBestGlobalSupportValue(s.a, s.b, s.level), s.wrote);
        EXPECT_EQ(GetGlobalBestSupport(kLord, kRider, nullptr), s.stored);
        EXPECT_EQ(GetGlobalBestSupport(kRider, kLord, nullptr), s.stored);
        EXPECT_TRUE(ReadGlobalSaveInfo(nullptr)) << "the record was written without its checksum";
    }
    EXPECT_EQ(Record().supportBits[0], 3);
    EXPECT_EQ(UpdateBestGlobalSupportValue(kLord, kPick, 2), 1);
    EXPECT_EQ(Record().supportBits[0], 3 | 2 << 2);
    GlobalSaveInfo info = Record();
    EXPECT_EQ(GetGlobalBestSupport(kLord, kPick, &info), 2);
}

TEST_F(GlobalSupportTest, ADamagedRecordIsNeitherWrittenNorRead) {
    UpdateBestGlobalSupportValue(kLord, kRider, 2);
    Sram()[kSramOffGlobalSaveInfo + 50] ^= 0x10;
    std::vector<u8> before(Sram(), Sram() + kSramSize);
    EXPECT_EQ(UpdateBestGlobalSupportValue(kLord, kRider, 3), 0);
    EXPECT_TRUE(std::vector<u8>(Sram(), Sram() + kSramSize) == before);
    EXPECT_EQ(GetGlobalBestSupport(kLord, kRider, nullptr), 0);
    EXPECT_EQ(GetTotalSupportCollection(), 0);
    gBoolSramWorking = 0;
    EXPECT_EQ(GetGlobalBestSupport(kLord, kRider, nullptr), 0);
    u8 out[kGlobalSupportListMax];
    memset(out, 0xAA, sizeof out);
    GetGlobalSupportListFromSave(kLord, out, nullptr);
    for (u8 v : out) EXPECT_EQ(v, 0);
}

// The viewer's list of a character: one level per partner, zeros after them and for a
// character without support data.
TEST_F(GlobalSupportTest, PartnerListOfACharacter) {
    UpdateBestGlobalSupportValue(kRider, kLord, 2);
    u8 out[kGlobalSupportListMax];
    memset(out, 0xAA, sizeof out);
    GetGlobalSupportListFromSave(kLord, out, nullptr);
    const u8 expected[kGlobalSupportListMax] = {2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(out, expected, sizeof out), 0);
    memset(out, 0xAA, sizeof out);
    GetGlobalSupportListFromSave(kRider, out, nullptr);   // no support data of its own
    for (u8 v : out) EXPECT_EQ(v, 0);
}

TEST_F(GlobalSupportTest, CollectionPercentage) {
    EXPECT_EQ(GetUnitsAverageSupportValue(kLord, kRider), 3);
    EXPECT_EQ(GetTotalAverageSupportValue(), 3);
    struct Case {
        u8 bits0;
        int stored, percent;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 33}, {2, 2, 66}, {3, 3, 100},
        {3 | 3 << 2, 6, 100},   // an unlisted pair's field counts, but never past 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits0);
        GlobalSaveInfo info = Record();
        info.supportBits[0] = c.bits0;
        WriteGlobalSaveInfo(&info);
        EXPECT_EQ(GetTotalGlobalSupportValue(nullptr), c.stored);
        EXPECT_EQ(GetTotalSupportCollection(), c.percent);
    }
    // The last field counts in the sum.
    GlobalSaveInfo info = Record();
    memset(info.supportBits, 0, sizeof info.supportBits);
    info.supportBits[31] = 0xC0;
    EXPECT_EQ(GetTotalGlobalSupportValue(&info), 3);
}

}  // namespace
