// The support screen in the test program, from the save menu's Extras: a save file whose global
// record knows the Lord, the Rider and the trio and keeps the Lord and the Rider at level B.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/save/gsupport.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The save menu opens on uitest::kSaveMenuStart with New Game and Extras; Down and A open the
// Extras (Sound Room, Support, Options), Down and A the support screen.
constexpr int kMenuDown = uitest::kSaveMenuNewGameKey;
constexpr int kMenuExtras = kMenuDown + 16;
constexpr int kExtrasDown = kMenuExtras + 40;
constexpr int kExtrasSupport = kExtrasDown + 16;
// The grid faded in (the pictures were looked at: the Lord white, the trio grey, each with the
// figure of its class); A on the Lord: his sub-screen (the Rider at B); B back to the grid, B
// back to the Extras.
constexpr int kGridFrame = kExtrasSupport + 100;
constexpr u32 kGridHash = 0x7D855D94;
constexpr int kSubKey = kGridFrame + 10;
constexpr int kSubFrame = kSubKey + 60;
constexpr u32 kSubHash = 0x89AD973E;
constexpr int kBackKey = kSubFrame + 10, kLeaveKey = kBackKey + 80;
constexpr int kDumpFrom = kGridFrame, kDumpTo = kLeaveKey + 80;

std::vector<unsigned char> SaveWithARecord() {
    PortSave_Reset();
    memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
    SramInit();
    EraseSramDataIfInvalid();
    GlobalSaveInfo info;
    EXPECT_TRUE(ReadGlobalSaveInfo(&info));
    for (int c : {1, 2, 0x20, 0x21, 0x22}) SGM_SetCharacterKnown(c, &info);
    info.completion |= GLOBAL_PLAYED_THROUGH;
    WriteGlobalSaveInfo(&info);
    EXPECT_EQ(UpdateBestGlobalSupportValue(1, 2, 2), 1);
    std::vector<unsigned char> bytes(HlvPtr<u8>(HLV_SRAM_BASE), HlvPtr<u8>(HLV_SRAM_BASE) + kSramSize);
    PortSave_Reset();
    return bytes;
}

u32 HashOf(const std::string& dir, int frame, int* lit) {
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", frame);
    return FrameDumpHash(dir + name, lit);
}

TEST(SupportScreenProgram, FromTheExtrasTheGridThenTheLordsSubScreen) {
    const std::string dir = MakeTempDir(), save = dir + "/game.sav";
    WriteBytes(save, SaveWithARecord());
    // Only the start's keys up to the save menu: the new game's are not pressed.
    std::string keys = std::to_string(uitest::kBootNoticePress) + ":0x001," + std::to_string(uitest::kBootLogoSkip) + ":0x008," +
           std::to_string(uitest::kOpeningSkip) + ":0x001," + std::to_string(uitest::kTitleTake) + ":0x001";
    for (auto [frame, bits] : std::initializer_list<std::pair<int, int>>{
             {kMenuDown, 0x080}, {kMenuExtras, 0x001}, {kExtrasDown, 0x080}, {kExtrasSupport, 0x001},
             {kSubKey, 0x001}, {kBackKey, 0x002}, {kLeaveKey, 0x002}})
        keys += "," + std::to_string(frame) + ":" + std::to_string(bits);
    ProgramRun run = RunTestProgram({"--save", save, MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(kDumpTo + 1), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(kDumpFrom) + "-" + std::to_string(kDumpTo),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("StartSupportScreen"), std::string::npos) << "no pending line";
    int lit = 0;
    const u32 grid = HashOf(dir, kGridFrame, &lit);
    EXPECT_EQ(grid, kGridHash) << std::hex << "0x" << grid;
    const u32 sub = HashOf(dir, kSubFrame, &lit);
    EXPECT_EQ(sub, kSubHash) << std::hex << "0x" << sub;
    // Back in the save menu's Extras: the menu draws again after the screen.
    const u32 after = HashOf(dir, kDumpTo, &lit);
    EXPECT_GT(lit, 0);
    EXPECT_NE(after, grid);
}

}  // namespace
