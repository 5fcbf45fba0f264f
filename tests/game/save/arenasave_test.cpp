/*
 * Checks the multi arena's block in save memory: a new block, team names and units, swapping,
 * copying and wiping, and the rankings. Each test starts from the block that SetUp writes over
 * memory filled with 0xFF. The tests call the save functions and use Block and BlockRec to look
 * at, or damage, stored bytes directly. A block can be valid without being ready: validity
 * outlasts the wiping of the last team, readiness doesn't.
 */
#include "game/save/arenasave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/unit.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }
u8* Block() { return Sram() + kSramOffMultiArena; }
// Points into live save memory: a write through it changes the stored block at once, without going
// through the save functions.
MultiArenaSaveBlock* BlockRec() { return reinterpret_cast<MultiArenaSaveBlock*>(Block()); }

class MultiArenaTest : public testing::Test {
protected:
    // The fill has to come first, as the calls after it write into the same memory. Bytes they
    // leave alone stay 0xFF, which NamesAreBoundedAndEndInNul relies on.
    void SetUp() override {
        std::memset(Sram(), 0xFF, HLV_SRAM_USED);
        SramInit();
        InitGlobalSaveInfodata();
        WriteNewMultiArenaSave();
    }
    // Copies all the save memory in use, so a comparison also finds a stray write outside the
    // arena block.
    static std::vector<u8> Image() { return std::vector<u8>(Sram(), Sram() + HLV_SRAM_USED); }
    static std::string TeamName(int team) {
        char name[16];
        // Filled with a non-zero byte, so a read that reports success without writing a name can't
        // pass for an empty one.
        std::memset(name, 0x7F, sizeof(name));
        if (!ReadMultiArenaSaveTeamName(team, name))
            return "";
        return name;
    }
};

TEST_F(MultiArenaTest, NewBlock) {
    EXPECT_TRUE(IsMultiArenaSaveValid(kMultiArenaBlock));
    EXPECT_FALSE(IsMultiArenaSaveReady());
    for (int team = 0; team < kMultiArenaTeamCount; team++)
        EXPECT_EQ(TeamName(team), "") << team;
    u16 config = 0;
    ReadMultiArenaSaveConfig(&config);
    EXPECT_EQ(config, 7);
    MultiArenaRankEntry rows[kMultiArenaRankCount];
    ReadMultiArenaSaveRankings(rows);
    for (int r = 0; r < kMultiArenaRankCount; r++) {
        // The points sit above the low five bits and fall by 10 a row: row 0 has 100, row 3 has
        // 70.
        EXPECT_EQ(rows[r].bits >> 5, 100u - 10u * r) << r;
        EXPECT_EQ(rows[r].name[kMultiArenaRankNameLen - 1], 0) << r;
    }
}

TEST_F(MultiArenaTest, NameSwapCopyAndWipe) {
    WriteMultiArenaSaveTeamName(2, "Reds");
    WriteMultiArenaSaveTeamName(7, "Blues");
    BlockRec()->teams[7].units[1].pid = 9;  // a unit byte, so the swap moves the whole slot
    // The unit byte was written past the save functions, so the block's header is written again
    // before the block is checked.
    SaveBlockInfo header = {};
    header.magic = kMultiArenaSaveMagic;
    header.kind = SAVEBLOCK_KIND_MULTIARENA;
    WriteSaveBlockInfo(&header, kMultiArenaBlock);
    EXPECT_TRUE(IsMultiArenaSaveReady());

    // Copies by value: references into the block would show the swapped contents and compare the
    // slots with themselves.
    MultiArenaTeam before2 = BlockRec()->teams[2], before7 = BlockRec()->teams[7];
    SwapMultiArenaSaveTeams(2, 7);
    EXPECT_EQ(std::memcmp(&BlockRec()->teams[2], &before7, sizeof(MultiArenaTeam)), 0);
    EXPECT_EQ(std::memcmp(&BlockRec()->teams[7], &before2, sizeof(MultiArenaTeam)), 0);
    EXPECT_TRUE(IsMultiArenaSaveValid(kMultiArenaBlock));

    CopyMultiArenaSaveTeam(2, 4);
    // Slot 2 holds "Blues" since the swap, so that is the name the copy carries to slot 4.
    EXPECT_EQ(TeamName(4), "Blues");
    WipeMultiArenaSaveTeam(2);
    WipeMultiArenaSaveTeam(4);
    // Slot 7 still holds "Reds", and one team is enough to be ready.
    EXPECT_TRUE(IsMultiArenaSaveReady());
    WipeMultiArenaSaveTeam(7);
    EXPECT_FALSE(IsMultiArenaSaveReady());
    EXPECT_TRUE(IsMultiArenaSaveValid(kMultiArenaBlock));
}

TEST_F(MultiArenaTest, IndicesOutsideTheTableTouchNothing) {
    std::vector<u8> before = Image();
    Unit units[kMultiArenaTeamUnits] = {};
    for (int team : {-1, 10, 255, 100000}) {
        WriteMultiArenaSaveTeamName(team, "Far");
        WriteMultiArenaSaveTeam(team, units, "Far");
        WipeMultiArenaSaveTeam(team);
        CopyMultiArenaSaveTeam(0, team);
        CopyMultiArenaSaveTeam(team, 0);
        SwapMultiArenaSaveTeams(team, 1);
        // Left uninitialised on purpose: the zero checked below has to come from the refused read
        // itself.
        MultiArenaTeam raw;
        EXPECT_FALSE(ReadMultiArenaSaveTeamRaw(team, &raw));
        EXPECT_EQ(raw.name[0], 0);
        EXPECT_EQ(TeamName(team), "");
        char name[16] = "x";
        EXPECT_FALSE(ReadMultiArenaSaveTeam(team, units, name));
        EXPECT_EQ(name[0], 0);
    }
    EXPECT_EQ(Image(), before);
}

TEST_F(MultiArenaTest, NamesAreBoundedAndEndInNul) {
    WriteMultiArenaSaveTeamName(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(TeamName(0), "ABCDEFGHIJKLMNO");  // 15 bytes kept
    // Team 0's slot starts the block, so this is its byte 15, still as SetUp's fill left it.
    EXPECT_EQ(Block()[15], 0xFF);                // byte 15 of a slot is never written

    // A slot filled to its end by another build still reads back as a terminated name.
    std::memset(BlockRec()->teams[3].name, 'Q', 16);
    EXPECT_EQ(TeamName(3), std::string(15, 'Q'));
    MultiArenaRankEntry rows[kMultiArenaRankCount];
    // Fills the names with no NUL at all, so the terminator read back has to come from the save
    // functions.
    std::memset(rows, 'R', sizeof(rows));
    for (MultiArenaRankEntry& row : rows)
        row.bits = 0;
    WriteMultiArenaSaveRankings(rows);
    // Done after the rankings are written, so the read alone has to end this name.
    std::memset(BlockRec()->rankings[4].name, 'S', 16);
    ReadMultiArenaSaveRankings(rows);
    EXPECT_EQ(std::string(rows[0].name), std::string(15, 'R'));
    EXPECT_EQ(std::string(rows[4].name), std::string(15, 'S'));
}

TEST_F(MultiArenaTest, TeamUnitsComeBackAtFullHp) {
    InitUnits();
    Unit units[kMultiArenaTeamUnits] = {};
    units[0].pCharacterData = GetCharacterData(1);
    units[0].pClassData = GetClassData(0x01);
    ASSERT_NE(units[0].pCharacterData, nullptr);
    ASSERT_NE(units[0].pClassData, nullptr);
    units[0].level = 4;
    units[0].maxHP = 22;
    // Differs from maxHP, so the 22 read back shows that current HP is refilled rather than
    // restored.
    units[0].curHP = 3;
    units[0].items[0] = 0x2E01;  // Iron Sword, 46 uses
    WriteMultiArenaSaveTeam(1, units, "Lords");
    EXPECT_TRUE(IsMultiArenaSaveReady());

    Unit back[kMultiArenaTeamUnits] = {};
    char name[16];
    ASSERT_TRUE(ReadMultiArenaSaveTeam(1, back, name));
    EXPECT_STREQ(name, "Lords");
    EXPECT_EQ(back[0].pCharacterData, units[0].pCharacterData);
    EXPECT_EQ(back[0].level, 4);
    EXPECT_EQ(back[0].maxHP, 22);
    EXPECT_EQ(back[0].curHP, 22);
    EXPECT_EQ(back[0].items[0], 0x2E01);
    // A unit without character data comes back as an empty slot.
    EXPECT_EQ(back[1].pCharacterData, nullptr);
}

}  // namespace
