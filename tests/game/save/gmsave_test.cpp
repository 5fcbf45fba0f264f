/*
 * Checks how the world map state is packed into save memory and unpacked again. The fixture keeps
 * a source, state, and a target, back; a test fills the first, writes it with WriteWorldMapStuff
 * or PackWorldMap, and compares either the pack or what ReadWorldMapStuff puts in the second.
 * Targets are often filled with other bits beforehand, to tell bits that are stored from bits that
 * are left alone. The last two tests cover the road list's limit and the monster random state.
 */
#include "game/save/gmsave.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

u8* SramAt(u32 offset) { return HlvPtr<u8>(HLV_SRAM_BASE + offset); }

class WorldMapPackTest : public testing::Test {
protected:
    void SetUp() override {
        SetSramFastFunc();
        std::memset(&state, 0, sizeof(state));
        std::memset(&back, 0, sizeof(back));
        // 0xFF marks an unused road entry. Zero would not do, since 0 is a road id of its own.
        std::memset(state.openPaths.ids, 0xFF, sizeof(state.openPaths.ids));
    }
    void Open(int path) { AddGmPath(&state, &state.openPaths, path); }

    GmData state;
    GmData back;
};

TEST_F(WorldMapPackTest, RoundTripThroughSaveMemory) {
    state.state = 0xFF;
    // 300 - 256 = 44, the value expected after the read.
    state.xCamera = 300;  // only the low 8 bits are kept
    state.yCamera = 160;
    state.nodes[0].state = 0xFD;   // shown, not story, other bits set
    state.nodes[13].state = 0x02;
    state.nodes[28].state = 0x03;
    Open(5);
    Open(2);
    Open(9);
    Open(31);
    state.units[0] = {0x01, 12, 0x0001};
    state.units[4] = {0x03, 63, 0x01A5};
    state.units[6] = {0xFE, 40, 0x0048};  // flag bit 1 only, other bits set
    state.monsterVariant[0] = 2;
    state.monsterVariant[2] = 1;
    state.skirmishSlot = 2;

    u8* dest = SramAt(0x3FC4 + 3468);
    WriteWorldMapStuff(dest, &state);
    // Reading merges into the target instead of replacing it: node and unit bits that have no
    // place in the pack must survive, so some are set here.
    back.nodes[5].state = 0xF0;  // bits the pack does not carry stay
    back.units[1].state = 0x80;
    back.state = 0x48;           // bits 3 and 6 stay
    ReadWorldMapStuff(dest, &back);

    EXPECT_EQ(back.nodes[0].state, 0x01);
    EXPECT_EQ(back.nodes[13].state, 0x02);
    EXPECT_EQ(back.nodes[28].state, 0x03);
    EXPECT_EQ(back.nodes[5].state, 0xF0);
    // Roads come back by increasing id, not in the order they were opened.
    ASSERT_EQ(back.openPaths.count, 4);
    EXPECT_EQ(back.openPaths.ids[0], 2);
    EXPECT_EQ(back.openPaths.ids[1], 5);
    EXPECT_EQ(back.openPaths.ids[2], 9);
    EXPECT_EQ(back.openPaths.ids[3], 31);
    EXPECT_EQ(back.openPaths.ids[4], 0xFF);
    EXPECT_EQ(back.units[0].state, 0x01);
    EXPECT_EQ(back.units[0].location, 12);
    EXPECT_EQ(back.units[0].id, 1);
    EXPECT_EQ(back.units[4].state, 0x03);
    EXPECT_EQ(back.units[4].location, 63);
    EXPECT_EQ(back.units[4].id, 0xA5);  // the id's high byte is not kept
    EXPECT_EQ(back.units[6].state, 0x02);
    EXPECT_EQ(back.units[6].id, 0x48);
    EXPECT_EQ(back.units[1].state, 0x80);
    EXPECT_EQ(back.xCamera, 44);
    EXPECT_EQ(back.yCamera, 160);
    // Of the 0xFF written, bits 1, 2, 4 and 5 (0x36) are stored. Bits 0 and 7 were set in the
    // source too but do not arrive, and the target's own 0x48 stays.
    EXPECT_EQ(back.state, 0x48 | 0x36);
    EXPECT_EQ(back.monsterVariant[0], 2);
    EXPECT_EQ(back.monsterVariant[2], 1);
    EXPECT_EQ(back.skirmishSlot, 2);
}

TEST_F(WorldMapPackTest, PackStoresOnlyItsBits) {
    state.state = 0xC9;  // bits 0, 3, 6, 7: none of them packed
    for (GmNode& node : state.nodes)
        node.state = 0xFC;
    state.units[2] = {0xFC, 0, 0};
    state.nodeMenuItem = 5;
    WorldMapSavePack pack;
    // With a pack full of 0xAA, a zero result shows that packing clears what it does not set.
    std::memset(&pack, 0xAA, sizeof(pack));
    PackWorldMap(&pack, &state);
    WorldMapSavePack zero;
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&pack, &zero, sizeof(pack)), 0);

    for (GmNode& node : state.nodes)
        node.state = 3;
    PackWorldMap(&pack, &state);
    // Each node takes two bits, so 16 nodes fill the first word. The other 13 of the 29 take 26
    // bits of the second, which gives 0x03FFFFFF.
    EXPECT_EQ(pack.nodeBits[0], 0xFFFFFFFFu);
    EXPECT_EQ(pack.nodeBits[1], 0x03FFFFFFu);  // bits 58-63 stay zero
}

TEST_F(WorldMapPackTest, NewGamePackSetsMinimapFlagsOnly) {
    u8* dest = SramAt(0x3FC4 + 3468);
    std::memset(dest, 0x77, sizeof(WorldMapSavePack));
    ClearWorldMapStuff(dest);
    EXPECT_EQ(dest[28], 0x0E);
    std::memset(back.openPaths.ids, 0xFF, sizeof(back.openPaths.ids));
    ReadWorldMapStuff(dest, &back);
    GmData expected;
    std::memset(&expected, 0, sizeof(expected));
    std::memset(expected.openPaths.ids, 0xFF, sizeof(expected.openPaths.ids));
    // The three bits of 0x0E come back as bits 2, 4 and 5 of the state. Bit 1, which the pack can
    // also carry, stays clear.
    expected.state = 0x34;
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof(back)), 0);
}

TEST_F(WorldMapPackTest, FullRoadListRefusesMore) {
    // The ids repeat 0 to 3, so a road already in the list is added again and takes another entry.
    // The result is 0 for an added road and 1 for a full list, whose count then stays as it is.
    for (int i = 0; i < kGmPathMax; i++)
        EXPECT_EQ(AddGmPath(&state, &state.openPaths, i % 4), 0);
    EXPECT_EQ(AddGmPath(&state, &state.openPaths, 7), 1);
    EXPECT_EQ(state.openPaths.count, kGmPathMax);
}

TEST_F(WorldMapPackTest, MonsterRandomStateGoesThroughTheRunningState) {
    std::memset(&gGmData, 0, sizeof(gGmData));
    const u16 in[3] = {0x1111, 0x2222, 0x3333};
    LoadGMMonsterRnState(in);
    EXPECT_EQ(gGmData.monsterRn[1], 0x2222);
    u16 out[3] = {};
    StoreGMMonsterRnState(out);
    EXPECT_EQ(std::memcmp(in, out, sizeof(in)), 0);
    // Both bytes of the first value are 0x11, so this checks its place in the state without
    // depending on byte order.
    EXPECT_EQ(reinterpret_cast<u8*>(gGMData)[0xCE], 0x11);
}

}  // namespace
