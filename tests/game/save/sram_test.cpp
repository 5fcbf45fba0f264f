#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>
#include "game/save/oldsave.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/platform_files.h"
#include "port/savefile_pc.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }
std::vector<u8> SramCopy() { return std::vector<u8>(Sram(), Sram() + kSramSize); }

SaveBlockInfo Header(int block) {
    SaveBlockInfo h;
    memcpy(&h, Sram() + kSramOffBlockInfo + block * kSaveBlockInfoSize, sizeof h);
    return h;
}
void PutHeader(int block, const SaveBlockInfo& h) {
    memcpy(Sram() + kSramOffBlockInfo + block * kSaveBlockInfoSize, &h, sizeof h);
}

// A blank save memory after start-up; WriteBlock fills a block with a pattern and writes its
// header as the game does.
class SramTest : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        memset(Sram(), 0xFF, kSramSize);
        SramInit();
        EraseSramDataIfInvalid();
    }
    void TearDown() override { PortSave_Reset(); }

    static void WriteBlock(int block, u8 seed, int kind) {
        u8* data = static_cast<u8*>(GetSaveWriteAddr(block));
        for (u32 i = 0; i < GetSaveBlockSize(block); i++) data[i] = (u8)(seed + i * 13);
        SaveBlockInfo h = {};
        h.magic = GetSaveBlockMagic(block);
        h.kind = (u8)kind;
        WriteSaveBlockInfo(&h, block);
    }
};

TEST_F(SramTest, BlankSaveMemoryStartsWithValidRecordsAndNoBlocks) {
    GlobalSaveInfo info;
    ASSERT_TRUE(IsSramWorking());
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_STREQ(info.name, "HLX-MV9");
    EXPECT_EQ(info.completion, 0);
    EXPECT_EQ(info.lastSuspendSlot, 0);
    for (u8 b : info.knownBits) EXPECT_EQ(b, 0);
    EXPECT_TRUE(LoadAndVerfyRankData(nullptr));
    EXPECT_TRUE(LoadAndVerifySoundRoomData(nullptr));
    EXPECT_TRUE(LoadAndVerfyLinkArenaStruct2(nullptr));
    EXPECT_TRUE(LoadBonusContentData(nullptr));
    for (int block = 0; block < SAVEBLOCK_COUNT; block++) EXPECT_FALSE(ReadSaveBlockInfo(nullptr, block)) << block;
    // A second start-up changes nothing.
    std::vector<u8> before = SramCopy();
    EraseSramDataIfInvalid();
    EXPECT_TRUE(before == SramCopy());
}

TEST_F(SramTest, GlobalRecordChecksumCoversBytes0To79Only) {
    struct Case {
        int byte;
        bool valid;
    };
    // (The checksum, a sum plus an xor of halfwords, misses some single-bit changes; these
    // are caught in a fresh record.)
    const Case kCases[] = {{0, false}, {14, false}, {50, false}, {80, true},
                           {95, true}, {98, true},  {99, true}};
    std::vector<u8> fresh = SramCopy();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.byte);
        memcpy(Sram(), fresh.data(), kSramSize);
        Sram()[c.byte] ^= 1;
        EXPECT_EQ(ReadGlobalSaveInfo(nullptr), c.valid ? 1 : 0);
    }
}

// Byte 50 damaged beside a valid game slot: the record is made afresh alone (none of its
// checksummed bytes is sealed with a new checksum, as no writer of the record does); the slot
// and its header, the small records, the bytes outside the checksum and the suspend-slot byte
// stay.
TEST_F(SramTest, DamagedGlobalRecordBesideValidBlocksIsRebuiltAlone) {
    WriteBlock(SAVEBLOCK_GAME1, 3, SAVEBLOCK_KIND_GAME);
    UnlockSoundRoomSong(nullptr, 10);
    Sram()[14] = GLOBAL_PLAYED_THROUGH;
    Sram()[64] = 0x02;   // character 1 known
    Sram()[90] = 0x40;   // character 214 known (outside the checksum)
    Sram()[99] = 1;
    Sram()[50] ^= 1;
    ASSERT_FALSE(ReadGlobalSaveInfo(nullptr));
    std::vector<u8> before = SramCopy();
    EraseSramDataIfInvalid();
    std::vector<u8> after = SramCopy();
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(info.lastSuspendSlot, 1);
    EXPECT_FALSE(IsGamePlayedThrough()) << "a damaged record's bytes were sealed with a new checksum";
    EXPECT_EQ(info.supportBits[50 - 32], 0);
    EXPECT_FALSE(GGM_IsCharacterKnown(1, &info));
    EXPECT_TRUE(GGM_IsCharacterKnown(214, &info));
    // The rebuilt record is one the writers take again.
    const u8 ids[] = {1};
    SetCharactersKnownInSave(ids, 1);
    EXPECT_TRUE(GGM_IsCharacterKnown(1, nullptr));

    // A record of another layout beside the slot is made afresh, the slot kept.
    memcpy(Sram(), "OTHER-1", 8);
    EraseSramDataIfInvalid();
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(info.completion, 0);
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME1));
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME1));
    EXPECT_TRUE(IsSoundRoomSongUnlocked(nullptr, 10));
    EXPECT_TRUE(std::equal(before.begin() + kGlobalSaveInfoSize, before.end(), after.begin() + kGlobalSaveInfoSize));
}

TEST_F(SramTest, HeaderNamingAnotherPlaceIsInvalidAndNotFollowed) {
    WriteBlock(SAVEBLOCK_GAME0, 1, SAVEBLOCK_KIND_GAME);
    ASSERT_TRUE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME0));
    SaveBlockInfo h = Header(SAVEBLOCK_GAME0);

    // Far outside save memory and the work buffer: refused before anything is read.
    SaveBlockInfo wild = h;
    wild.offset = 0xFF00;
    wild.size = 0xFFFF;
    PutHeader(SAVEBLOCK_GAME0, wild);
    memset(gGenericBuffer, 0xA5, sizeof gGenericBuffer);
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME0));
    EXPECT_EQ(gGenericBuffer[0], 0xA5);
    EXPECT_EQ(GetSaveReadAddr(SAVEBLOCK_GAME0), GetSaveWriteAddr(SAVEBLOCK_GAME0));

    // Inside save memory with a matching checksum of the stretch it names: still not its block.
    SaveBlockInfo moved = h;
    moved.offset = (u16)kSramOffGame1;
    moved.checksum32 = SramChecksum32(kSramOffGame1, kGameSaveSize);
    PutHeader(SAVEBLOCK_GAME0, moved);
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME0));

    // A changed data byte fails the checksum.
    PutHeader(SAVEBLOCK_GAME0, h);
    static_cast<u8*>(GetSaveWriteAddr(SAVEBLOCK_GAME0))[100] ^= 1;
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME0));
    EXPECT_EQ(SramChecksum32(0x7F00, 0x200), 0u);
}

TEST_F(SramTest, KindByteIsNotPartOfTheValidityTest) {
    WriteBlock(SAVEBLOCK_GAME2, 7, SAVEBLOCK_KIND_GAME);
    SaveBlockInfo h = Header(SAVEBLOCK_GAME2);
    EXPECT_EQ(h.version, kSaveVersion);
    EXPECT_EQ(h.offset, kSramOffGame2);
    EXPECT_EQ(h.size, kGameSaveSize);
    h.kind = SAVEBLOCK_KIND_SUSPEND;
    PutHeader(SAVEBLOCK_GAME2, h);
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME2));

    // Written with a suspend kind, a game slot still covers only its own bytes.
    WriteBlock(SAVEBLOCK_GAME0, 9, SAVEBLOCK_KIND_SUSPEND);
    EXPECT_EQ(Header(SAVEBLOCK_GAME0).size, kGameSaveSize);
    EXPECT_TRUE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME0));

    // The wrong magic for the block, an empty header and an unknown kind.
    WriteBlock(SAVEBLOCK_MULTIARENA, 2, SAVEBLOCK_KIND_MULTIARENA);
    h = Header(SAVEBLOCK_MULTIARENA);
    h.magic = kSaveMagic;
    PutHeader(SAVEBLOCK_MULTIARENA, h);
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_MULTIARENA));
    WriteEmptySaveBlockInfo(SAVEBLOCK_GAME2);
    EXPECT_EQ(Header(SAVEBLOCK_GAME2).version, 0);
    EXPECT_FALSE(ReadSaveBlockInfo(nullptr, SAVEBLOCK_GAME2));
    std::vector<u8> before = SramCopy();
    WriteBlock(SAVEBLOCK_COUNT, 0, SAVEBLOCK_KIND_GAME);
    SaveBlockInfo odd = {kSaveMagic, 0, 7, 0, 0, 0, 0};
    WriteSaveBlockInfo(&odd, SAVEBLOCK_GAME1);
    EXPECT_TRUE(before == SramCopy());
}

TEST_F(SramTest, ChecksumsOfKnownWords) {
    const u8 data[] = {0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF};
    // sum 0x10002, xor 0xFFFC: low 16 bits of their sum.
    EXPECT_EQ(Checksum16(data, 6), (u16)(0x10002 + 0xFFFC));
    EXPECT_EQ(Checksum32(data, 6), (0xFFFCu << 16) | 0x0002u);
}

TEST(SramConvoyTest, PackKeepsIdsAndSixBitUses) {
    u16 items[kConvoySaveEntries], back[kConvoySaveEntries];
    for (int i = 0; i < kConvoySaveEntries; i++) items[i] = (u16)(((i * 5) % 64) << 8 | (i + 1));
    items[1] = 64 << 8 | 0x6C;   // 64 uses: stored as 0
    items[2] = 65 << 8 | 0x14;   // 65 uses: stored as 1
    items[3] = 63 << 8 | 0x01;
    ConvoySavePack pack;
    PackConvoy(items, &pack);
    EXPECT_EQ(pack.zero, 0);
    EXPECT_EQ(pack.ids[1], 0x6C);
    // Entry 3's 63 uses are stream bits 18-23: the top six bits of byte 102.
    EXPECT_EQ(pack.uses[2] >> 2, 63);
    UnpackConvoy(&pack, back);
    items[1] = 0x6C;
    items[2] = 1 << 8 | 0x14;
    for (int i = 0; i < kConvoySaveEntries; i++) EXPECT_EQ(back[i], items[i]) << i;
}

TEST_F(SramTest, SoundRoomAndPictureBits) {
    UnlockSoundRoomSong(nullptr, 67);
    EXPECT_TRUE(IsSoundRoomSongUnlocked(nullptr, 2));
    UnlockSoundRoomSong(nullptr, 48);
    EXPECT_TRUE(IsSoundRoomSongUnlocked(nullptr, 84));
    EXPECT_FALSE(IsSoundRoomSongUnlocked(nullptr, 3));
    std::vector<u8> before = SramCopy();
    UnlockSoundRoomSong(nullptr, 2);      // already unlocked: nothing written
    UnlockSoundRoomSong(nullptr, 256);    // past the 256 bits: would reach the checksum
    UnlockSoundRoomSong(nullptr, -1);
    ModifySaveLinkArenaStruct2B(nullptr, 128);
    EXPECT_TRUE(before == SramCopy());
    ModifySaveLinkArenaStruct2B(nullptr, 127);
    EXPECT_TRUE(ModifySaveLinkArenaStruct2A(nullptr, 127));
    EXPECT_TRUE(LoadAndVerfyLinkArenaStruct2(nullptr));

    // A damaged record is not modified.
    Sram()[kSramOffSoundRoom + offsetof(SoundRoomSaveData, checksum)] ^= 1;
    ASSERT_FALSE(LoadAndVerifySoundRoomData(nullptr));
    before = SramCopy();
    UnlockSoundRoomSong(nullptr, 5);
    EXPECT_TRUE(before == SramCopy());
}

TEST_F(SramTest, KnownBitsAreWrittenOnlyIntoAValidRecord) {
    SGM_SetCharacterKnown(3, nullptr);
    EXPECT_TRUE(GGM_IsCharacterKnown(3, nullptr));
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
    Sram()[20] ^= 1;
    ASSERT_FALSE(ReadGlobalSaveInfo(nullptr));
    std::vector<u8> before = SramCopy();
    SGM_SetCharacterKnown(4, nullptr);
    SGM_SetCharacterKnown(300, nullptr);
    EXPECT_TRUE(before == SramCopy());
}

TEST_F(SramTest, RankEntriesByModeAndDifficulty) {
    GameRankEntry e = {};
    e.bits[0] = 1;
    e.boosterCharacter = 2;
    SaveNewRankData(&e, 1, 1);
    GameRankEntry out;
    ASSERT_TRUE(ReadGameRankSaveData(&out, 1, 1));
    EXPECT_EQ(out.boosterCharacter, 2);
    GameRankSaveData all;
    ASSERT_TRUE(LoadAndVerfyRankData(&all));
    EXPECT_EQ(all.entries[4].boosterCharacter, 2);
    EXPECT_FALSE(ReadGameRankSaveData(&out, 3, 0));
}

// With a save file in use, no wipe of a save memory that holds anything happens before a copy
// of the file is kept beside it.
class SramBackupTest : public SramTest {
protected:
    std::string dir, image, save;
    void SetUp() override {
        SramTest::SetUp();
        dir = MakeTempDir();
        image = dir + "/game.hlv";
        save = dir + "/game.sav";
        WriteBytes(image, {1, 2, 3});
        setenv("MV8PC_USER_DIR", (dir + "/user").c_str(), 1);
        unsetenv("MV8PC_SAVE");
        Platform_ForgetUserDir();
    }
    void TearDown() override {
        SramTest::TearDown();
        unsetenv("MV8PC_USER_DIR");
        Platform_ForgetUserDir();
    }
    std::string Start() {
        testing::internal::CaptureStdout();
        EXPECT_EQ(PortSave_Init(image.c_str(), save.c_str(), 0), 0);
        SramInit();
        EraseInvalidSaveData();
        EraseSramDataIfInvalid();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(SramBackupTest, WipeOfADamagedSaveKeepsTheFileFirst) {
    std::vector<u8> image = SramCopy();
    image[50] ^= 1;   // no valid block: the whole memory is re-created
    WriteBytes(save, image);
    std::string log = Start();
    EXPECT_NE(log.find(".bak"), std::string::npos) << log;
    EXPECT_TRUE(ReadBytes(save + ".bak") == image);
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
    EXPECT_TRUE(ReadBytes(save) == image);   // the port writes the new memory on its next frame
}

// Every change of save memory that the player did not ask for keeps the file first; the log
// says why and names the copy, which holds the file's bytes as they were.
TEST_F(SramBackupTest, EachRepairOrConversionKeepsTheFileFirst) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<u8>& image);
        const char* logged;
    };
    const Case kCases[] = {
        {"a damaged global record and no saves (wiped)", [](std::vector<u8>& m) { m[50] ^= 1; },
         "save memory is about to be wiped"},
        {"a damaged global record beside a save", [](std::vector<u8>& m) { m[50] ^= 1; },
         "the global save record failed its checksum"},
        {"a damaged best-rank record", [](std::vector<u8>& m) { m[kSramOffRankData + 3] ^= 4; },
         "the best-rank record failed its checksum"},
        {"a damaged sound-room record", [](std::vector<u8>& m) { m[kSramOffSoundRoom] ^= 1; },
         "the sound-room record failed its checksum"},
        {"a damaged picture-gallery record", [](std::vector<u8>& m) { m[kSramOffLinkArena2 + 16] ^= 1; },
         "the picture-gallery record failed its checksum"},
        {"a damaged bonus record", [](std::vector<u8>& m) { m[kSramOffBonusContent + 7] ^= 1; },
         "the bonus-content record failed its checksum"},
        {"the older layout", [](std::vector<u8>& m) { m[8] = 0x03, m[9] = 0x06; },
         "save memory of the older layout is converted"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PortSave_Reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WriteBytes(image, {1, 2, 3});
        SramTest::SetUp();
        if (std::string(c.what).find("beside a save") != std::string::npos)
            WriteBlock(SAVEBLOCK_GAME1, 3, SAVEBLOCK_KIND_GAME);
        std::vector<u8> bytes = SramCopy();
        c.damage(bytes);
        WriteBytes(save, bytes);
        std::string log = Start();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("is kept in '" + save + ".bak'"), std::string::npos) << log;
        EXPECT_TRUE(ReadBytes(save + ".bak") == bytes);
        EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
    }
}

// An existing copy is never replaced: each damaged start keeps its own, named in the log.
TEST_F(SramBackupTest, ACopyIsNeverReplaced) {
    const std::vector<u8> older(kSramSize, 0x11);
    WriteBytes(save + ".bak", older);
    std::vector<std::vector<u8>> kept;
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        PortSave_Reset();
        SramTest::SetUp();
        std::vector<u8> bytes = SramCopy();
        bytes[0] = (u8)('X' + run);   // another identification: damaged
        WriteBytes(save, bytes);
        std::string log = Start();
        size_t at = log.find("is kept in '");
        ASSERT_NE(at, std::string::npos) << log;
        std::string copy = log.substr(at + 12, log.find('\'', at + 12) - at - 12);
        EXPECT_NE(copy, save + ".bak");
        EXPECT_EQ(copy.rfind(save + ".", 0), 0u) << copy;
        EXPECT_TRUE(ReadBytes(copy) == bytes) << copy;
        kept.push_back(ReadBytes(copy));
    }
    EXPECT_TRUE(ReadBytes(save + ".bak") == older);
    EXPECT_FALSE(kept[0] == kept[1]);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        copies += entry.path().extension() == ".bak";
    EXPECT_EQ(copies, 3);
}

// A folder where the copy goes: the copy takes another name.
TEST_F(SramBackupTest, AFolderNamedLikeTheCopyIsPassedBy) {
    std::filesystem::create_directories(save + ".bak");
    std::vector<u8> bytes = SramCopy();
    bytes[50] ^= 1;
    WriteBytes(save, bytes);
    std::string log = Start();
    size_t at = log.find("is kept in '" + save + ".");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("SAVING IS OFF"), std::string::npos) << log;
}

// No copy can be made: the file stays as it is on disk, the game runs on blank save memory
// and says that saving is off.
TEST_F(SramBackupTest, AWipeWithoutACopyLeavesTheFileAsItIs) {
    std::filesystem::create_directories(save + ".bak.tmp." + std::to_string((long)getpid()));
    std::vector<u8> bytes = SramCopy();
    bytes[50] ^= 1;
    WriteBytes(save, bytes);
    std::string log = Start();
    EXPECT_NE(log.find("SAVING IS OFF"), std::string::npos) << log;
    EXPECT_NE(log.find("the save file keeps its saves and is not written"), std::string::npos) << log;
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr)) << "the game runs on blank save memory";
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; i++) PortSave_Frame();
    PortSave_Flush();
    log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ReadBytes(save) == bytes) << "the saves were written over";
    EXPECT_NE(log.find("not saving: no copy of the file could be kept"), std::string::npos) << log;
    PortSaveStatus status;
    PortSave_GetStatus(&status);
    EXPECT_EQ(status.notSaving, (u32)SAVE_NO_COPY);
    EXPECT_NE(std::string(PortSave_TitleNote()).find("not saving"), std::string::npos);
}

TEST_F(SramBackupTest, NoCopyForABlankOrValidSave) {
    WriteBytes(save, std::vector<u8>(kSramSize, 0xFF));
    Start();
    EXPECT_FALSE(std::filesystem::exists(save + ".bak"));
    PortSave_Frame();
    PortSave_Reset();
    std::string log = Start();
    EXPECT_FALSE(std::filesystem::exists(save + ".bak")) << log;
}

// The program itself: its game entry starts save memory up and the port writes it out.
class SramProgramTest : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        dir = MakeTempDir();
        save = dir + "/game.sav";
    }
    void TearDown() override { memset(Sram(), 0xFF, kSramSize); }
    ProgramRun Run() {
        return RunTestProgram({"--save", save, MV8PC_TEST_CART},
                              {"MV8PC_FRAMES=4", "MV8PC_USER_DIR=" + dir + "/user"});
    }
    // Loads the file into save memory for the checks.
    std::vector<u8> Load() {
        std::vector<u8> bytes = ReadBytes(save);
        EXPECT_EQ(bytes.size(), kSramSize);
        if (bytes.size() == kSramSize) memcpy(Sram(), bytes.data(), kSramSize);
        SramInit();
        return bytes;
    }
    std::string dir, save;
};

TEST_F(SramProgramTest, FirstRunWritesAStartedSaveFile) {
    ProgramRun run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.out;
    Load();
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
    EXPECT_TRUE(LoadAndVerfyRankData(nullptr));
    EXPECT_TRUE(LoadAndVerifySoundRoomData(nullptr));
    EXPECT_TRUE(LoadAndVerfyLinkArenaStruct2(nullptr));
    EXPECT_TRUE(LoadBonusContentData(nullptr));
    for (int block = 0; block < SAVEBLOCK_COUNT; block++) EXPECT_FALSE(ReadSaveBlockInfo(nullptr, block)) << block;
    EXPECT_FALSE(std::filesystem::exists(save + ".bak"));

    // A damaged record and no saves: the next run keeps the file before it starts afresh.
    std::vector<u8> damaged = ReadBytes(save);
    damaged[50] ^= 1;
    WriteBytes(save, damaged);
    run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(ReadBytes(save + ".bak") == damaged) << run.out;
    Load();
    EXPECT_TRUE(ReadGlobalSaveInfo(nullptr));
}

}  // namespace
