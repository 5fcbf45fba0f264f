/*
 * Checks the conversion of an older save memory layout to the current one by EraseInvalidSaveData.
 * The fixture builds a complete older image: global record, block headers, one game, one suspend
 * save and the smaller records, each sealed with its checksum except the sound-room record. The
 * conversion works in place, so a test that compares bytes takes a copy with Image first. Other
 * tests damage one part at a time, or present an image that must be left alone, and the last one
 * checks the chapter renumbering by itself.
 */
#include "game/save/oldsave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/playst.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_map.h"
#include "port/ramfunc.h"

namespace {

u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }

// The global record and the block headers carry the same version; a block whose version differs
// from the image's is not converted.
constexpr u16 kOldVersion = 0x2003;
// The last 32 bytes of an older body land on the current chapter-statistics slots 39-46.
constexpr int kOldGameBodyTail = kOldGameOffWorldMap - 32;
constexpr int kOldSuspendBodyTail = kOldSuspendOffWorldMap - 32;
// A statistics slot is 4 bytes, so slot 39 starts at byte 156 and the 32 bytes of the tail cover
// eight slots, 39 to 46.
constexpr int kStatSlot39 = 39 * 4;

bool AllZero(const u8* p, int n) {
    for (int i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

// Neighbouring bytes differ by 7, and the values repeat only after 256 bytes, so data moved by a
// few bytes too many or too few does not compare equal. Seed 0x10 gives 0x10, 0x17, 0x1E and so
// on.
void Fill(u8* p, int n, u8 seed) {
    for (int i = 0; i < n; i++)
        p[i] = (u8)(seed + i * 7);
}

// Covers the bytes before the checksum field, so it has to be called after the last change to the
// record.
template <typename Rec>
void StoreChecksum16(Rec* rec) {
    rec->checksum = Checksum16(rec, offsetof(Rec, checksum));
}

// An older-layout save memory: a game in slot 0 on chapter 12, a suspend save in slot 1 on
// chapter 30, best ranks; slots 1 and 2 and suspend slot 0 are left as the test wants them.
class OlderLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        std::memset(Sram(), 0xFF, HLV_SRAM_USED);
        SramInit();
        GlobalSaveInfo* global = reinterpret_cast<GlobalSaveInfo*>(Sram());
        std::memset(global, 0, sizeof(*global));
        std::memcpy(global->name, "HLX-MV8", 8);
        global->magic = kOldSaveMagic;
        global->version = kOldVersion;
        global->completion = 0x05;
        global->playThroughIds[0] = 3;
        global->knownBits[0] = 0x06;
        global->lastGameSlot = 2;
        global->lastSuspendSlot = 1;
        // Computed last, over the fields set above; a test that changes a byte afterwards makes
        // the record fail.
        global->checksum = Checksum16(global, kGlobalSaveInfoChecksummed);

        // All headers start as empty ones, then blocks 0 and 4 are overwritten with real saves.
        // Blocks 0 to 2 are the game slots; 3 and 4 are suspend slots 0 and 1.
        for (int block = 0; block < SAVEBLOCK_COUNT; block++)
            WriteOldEmptyHeader(block);
        MakeOldBlock(0, 12, 0x10);
        MakeOldBlock(4, 30, 0x40);

        GameRankSaveData* ranks = reinterpret_cast<GameRankSaveData*>(Sram() + kOldOffRanks);
        std::memset(ranks, 0, sizeof(*ranks));
        ranks->entries[1].bits[0] = 0x0B;
        // Five bytes, so that the terminating zero is copied with the name.
        std::memcpy(ranks->entries[1].tacticianName, "Mark", 5);
        StoreChecksum16(ranks);
        // A sound-room record whose checksum fails; CG and bonus records that hold.
        std::memset(Sram() + kOldOffSoundRoom, 0x5A, kSoundRoomDataSize);
        LinkArenaStruct2* cg = reinterpret_cast<LinkArenaStruct2*>(Sram() + kOldOffCgSeen);
        std::memset(cg, 0, sizeof(*cg));
        cg->words[0] = 0x9;
        StoreChecksum16(cg);
        BonusContentData* bonus = reinterpret_cast<BonusContentData*>(Sram() + kOldOffBonus);
        std::memset(bonus, 0, sizeof(*bonus));
        bonus->entries[0].state = 1;
        StoreChecksum16(bonus);
    }

    // Meant for blocks 0 to 4: a higher number would get the place of suspend slot 1.
    static u32 OldOffset(int block) {
        return block < 3 ? kOldOffGame0 + kOldGameSize * block : block == 3 ? kOldOffSuspend0 : kOldOffSuspend1;
    }
    static SaveBlockInfo* OldHeader(int block) {
        return reinterpret_cast<SaveBlockInfo*>(Sram() + kOldOffHeaders + 16 * block);
    }
    static void WriteOldEmptyHeader(int block) {
        SaveBlockInfo* h = OldHeader(block);
        std::memset(h, 0, sizeof(*h));
        h->magic = kOldSaveMagic;
        h->kind = SAVEBLOCK_KIND_INVALID;
    }
    // The chapter is written over the fill pattern before the checksum is taken, because the
    // checksum covers the whole block. The result is a block that the conversion accepts, and
    // tests damage it from there.
    static void MakeOldBlock(int block, u8 chapter, u8 seed) {
        int isGame = block < 3;
        u32 size = isGame ? kOldGameSize : kOldSuspendSize;
        u8* data = Sram() + OldOffset(block);
        Fill(data, size, seed);
        reinterpret_cast<PlaySt*>(data)->chapterIndex = chapter;
        SaveBlockInfo* h = OldHeader(block);
        h->magic = kOldSaveMagic;
        h->version = kOldVersion;
        h->kind = isGame ? SAVEBLOCK_KIND_GAME : SAVEBLOCK_KIND_SUSPEND;
        h->reserved = 0;
        h->offset = (u16)OldOffset(block);
        h->size = (u16)size;
        h->checksum32 = Checksum32(data, size);
    }
    // The older image as it was before the conversion.
    std::vector<u8> Image() const { return std::vector<u8>(Sram(), Sram() + HLV_SRAM_USED); }

    // ReadSaveBlockInfo returns false for such a block but still fills in the header, which is why
    // its fields can be checked.
    static void ExpectEmptyHeader(int block) {
        SaveBlockInfo h;
        EXPECT_FALSE(ReadSaveBlockInfo(&h, block)) << "block " << block;
        EXPECT_EQ(h.kind, SAVEBLOCK_KIND_INVALID) << "block " << block;
        EXPECT_EQ(h.version, 0) << "block " << block;
    }
};

TEST_F(OlderLayoutTest, ConvertsGameSuspendAndRecords) {
    std::vector<u8> old = Image();
    EraseInvalidSaveData();

    GlobalSaveInfo global;
    ASSERT_TRUE(ReadGlobalSaveInfo(&global));
    EXPECT_EQ(global.completion, 0x05);
    EXPECT_EQ(global.playThroughIds[0], 3);
    EXPECT_EQ(global.knownBits[0], 0x06);
    EXPECT_EQ(global.lastGameSlot, 2);
    EXPECT_EQ(global.lastSuspendSlot, 1);

    // Game slot 0: chapter 12 becomes 13; its body and world-map bytes move; the story flags
    // have no older place and start cleared.
    ASSERT_TRUE(ReadSaveBlockInfo(nullptr, 0));
    const u8* game = Sram() + kSramOffGame0;
    const u8* oldGame = old.data() + kOldOffGame0;
    EXPECT_EQ(reinterpret_cast<const PlaySt*>(game)->chapterIndex, 13);
    EXPECT_EQ(std::memcmp(game + 1, oldGame + 1, 13), 0);
    // The play state is 12 bytes shorter than before: what stood at byte 88 now stands at 76, and
    // the rest of the body follows it. The suspend save below moves by the same distance.
    EXPECT_EQ(std::memcmp(game + 76, oldGame + 88, 3432 - 76), 0);
    EXPECT_EQ(std::memcmp(game + kGameSaveOffChapterStats + kStatSlot39, oldGame + kOldGameBodyTail, 32), 0);
    EXPECT_TRUE(AllZero(game + kGameSaveOffPermanentFlags, 25));
    // 29 bytes of world map data are carried over, and the rest of the block up to kGameSaveSize
    // must be zero.
    EXPECT_EQ(std::memcmp(game + kGameSaveOffWorldMap, oldGame + kOldGameOffWorldMap, 29), 0);
    for (int i = kGameSaveOffWorldMap + 29; i < (int)kGameSaveSize; i++)
        ASSERT_EQ(game[i], 0) << i;

    // Suspend slot 1 stays slot 1: chapter 30 becomes 32.
    ASSERT_TRUE(ReadSaveBlockInfo(nullptr, 4));
    const u8* sus = Sram() + kSramOffSuspend1;
    const u8* oldSus = old.data() + kOldOffSuspend1;
    EXPECT_EQ(reinterpret_cast<const PlaySt*>(sus)->chapterIndex, 32);
    EXPECT_EQ(std::memcmp(sus + 76, oldSus + 88, 7952 - 76), 0);
    EXPECT_EQ(std::memcmp(sus + kSuspendOffChapterStats + kStatSlot39, oldSus + kOldSuspendBodyTail, 32), 0);
    EXPECT_TRUE(AllZero(sus + kSuspendOffPermanentFlags, 25));
    EXPECT_EQ(std::memcmp(sus + kSuspendOffWorldMap, oldSus + kOldSuspendOffWorldMap, 29), 0);

    // Blocks 1, 2 and 3 were empty in the older image, and 5 and 6 had no save in it either.
    for (int block : {1, 2, 3, 5, 6})
        ExpectEmptyHeader(block);

    GameRankEntry entry;
    EXPECT_TRUE(ReadGameRankSaveData(&entry, 1, 0));
    EXPECT_STREQ(entry.tacticianName, "Mark");
    SoundRoomSaveData sound;
    ASSERT_TRUE(LoadAndVerifySoundRoomData(&sound));  // damaged: erased, not carried over
    EXPECT_EQ(sound.words[0], 0u);
    LinkArenaStruct2 cg;
    ASSERT_TRUE(LoadAndVerfyLinkArenaStruct2(&cg));
    EXPECT_EQ(cg.words[0], 0x9u);
    BonusContentData bonus;
    ASSERT_TRUE(LoadBonusContentData(&bonus));
    EXPECT_EQ(bonus.entries[0].state, 1);

    // The next start finds the current layout and changes nothing.
    std::vector<u8> converted = Image();
    EraseInvalidSaveData();
    EXPECT_EQ(Image(), converted);
}

TEST_F(OlderLayoutTest, DamagedOlderHeadersGiveEmptyHeaders) {
    // These three are made whole first, so that each block fails for the one reason given below
    // and not because it was empty.
    MakeOldBlock(1, 5, 0x20);
    MakeOldBlock(2, 6, 0x30);
    MakeOldBlock(3, 7, 0x50);
    OldHeader(0)->checksum32 ^= 1;                // data does not match
    OldHeader(1)->offset = 0xFF00;                // offset and size of another place
    OldHeader(1)->size = 0xFFFF;
    OldHeader(2)->version = 0x200A;               // not the image's version
    OldHeader(3)->kind = SAVEBLOCK_KIND_GAME;     // a suspend block that calls itself a game
    Sram()[OldOffset(4) + 100] ^= 0x40;           // one flipped byte in the data
    EraseInvalidSaveData();
    for (int block = 0; block < SAVEBLOCK_COUNT; block++)
        ExpectEmptyHeader(block);
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
}

TEST_F(OlderLayoutTest, DamagedOlderGlobalRecordKeepsTheSaves) {
    // Byte 20 lies in the global record, so its checksum fails while the blocks and their headers
    // stay intact.
    Sram()[20] ^= 1;
    EraseInvalidSaveData();
    GlobalSaveInfo global;
    ASSERT_TRUE(ReadGlobalSaveInfo(&global));
    // The old contents are dropped and completion starts again from 0, but lastSuspendSlot still
    // names slot 1, where the one suspend save is.
    EXPECT_EQ(global.completion, 0);
    EXPECT_EQ(global.lastSuspendSlot, 1);
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, 0));
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, 4));
}

TEST_F(OlderLayoutTest, OtherImagesAreLeftAlone) {
    // The current layout: nothing is written.
    reinterpret_cast<GlobalSaveInfo*>(Sram())->magic = 0x40624;
    // The rest of the image is still in the older layout, so the magic number alone is enough to
    // stop the conversion.
    std::vector<u8> current = Image();
    EraseInvalidSaveData();
    EXPECT_EQ(Image(), current);
    // A blank save memory: left to the start-up check.
    std::memset(Sram(), 0xFF, HLV_SRAM_USED);
    std::vector<u8> blank = Image();
    EraseInvalidSaveData();
    EXPECT_EQ(Image(), blank);
}

// The shift grows by one at 5, 21 and 33, so 5 becomes 6, 21 becomes 23 and 33 becomes 36, and the
// new numbers 5, 22 and 35 are skipped. 124 is the last one shifted, to 127; from 125 on the
// number stays, so 127 is reached from both 124 and 127.
TEST(OlderChapterIndex, Renumbering) {
    struct Case {
        int older, current;
    } cases[] = {{0, 0}, {4, 4}, {5, 6}, {12, 13}, {20, 21}, {21, 23}, {30, 32}, {32, 34},
                 {33, 36}, {124, 127}, {125, 125}, {126, 126}, {127, 127}, {128, 128}, {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(ConvertOldChapterIndex(c.older), c.current) << c.older;
}

}  // namespace
