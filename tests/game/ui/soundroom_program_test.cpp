// The sound room in the test program, from the save menu's Extras: a save file whose record has
// heard three songs; Select slides the grid and its panels out and the shuffle panel in, Start
// ends the shuffle and the grid slides back.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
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
// Extras, whose first row is the sound room.
constexpr int kMenuDown = uitest::kSaveMenuNewGameKey;
constexpr int kMenuExtras = kMenuDown + 16;
constexpr int kExtrasSoundRoom = kMenuExtras + 40;
// The pictures were looked at: the grid with the three heard songs' numbers bright and the
// completion line; the grid and line on their way to the right; the shuffle panel; the grid back.
struct Step {
    int frame;
    u32 hash;
    const char* what;
};
constexpr int kSelectKey = kExtrasSoundRoom + 160, kStartKey = kSelectKey + 90;
constexpr Step kSteps[] = {
    {kSelectKey - 10, 0x99F470E9, "the grid"},
    {kSelectKey + 6, 0x7484A2BD, "Select: the grid and the line six tiles to the right"},
    {kSelectKey + 60, 0x69879839, "the shuffle panel, the first song playing"},
    {kStartKey + 50, 0x6651DA3A, "Start: the grid back"},
};
constexpr int kLeaveKey = kStartKey + 70;

std::vector<unsigned char> SaveWithThreeSongs() {
    PortSave_Reset();
    memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);
    SramInit();
    EraseSramDataIfInvalid();
    SoundRoomSaveData record{};
    for (int song : {2, 9, 52}) record.words[song / 32] |= 1u << (song % 32);
    WriteSoundRoomSaveData(&record);
    std::vector<unsigned char> bytes(HlvPtr<u8>(HLV_SRAM_BASE), HlvPtr<u8>(HLV_SRAM_BASE) + kSramSize);
    memset(HlvPtr<u8>(HLV_SRAM_BASE), 0xFF, kSramSize);   // blank again for the tests after this one
    PortSave_Reset();
    return bytes;
}

TEST(SoundRoomProgram, SelectSlidesTheGridOutForTheShufflePanelAndStartBringsItBack) {
    const std::string dir = MakeTempDir(), save = dir + "/game.sav";
    WriteBytes(save, SaveWithThreeSongs());
    // Only the start's keys up to the save menu: the new game's are not pressed.
    std::string keys = std::to_string(uitest::kBootNoticePress) + ":0x001," + std::to_string(uitest::kBootLogoSkip) + ":0x008," +
           std::to_string(uitest::kOpeningSkip) + ":0x001," + std::to_string(uitest::kTitleTake) + ":0x001";
    for (auto [frame, bits] : std::initializer_list<std::pair<int, int>>{
             {kMenuDown, 0x080}, {kMenuExtras, 0x001}, {kExtrasSoundRoom, 0x001}, {kSelectKey, 0x004},
             {kStartKey, 0x008}, {kLeaveKey, 0x002}})
        keys += "," + std::to_string(frame) + ":" + std::to_string(bits);
    const int from = kSteps[0].frame, to = kLeaveKey + 60;
    ProgramRun run = RunTestProgram({"--save", save, MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(to + 1), "MV8PC_PACE=0", "MV8PC_KEYSCRIPT=" + keys,
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(from) + "-" + std::to_string(to),
                                     "MV8PC_DUMP_DIR=" + dir});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("StartSoundRoomScreen"), std::string::npos) << "no pending line";
    for (const Step& step : kSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", step.frame);
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_EQ(hash, step.hash) << step.what << std::hex << ": 0x" << hash;
    }
    system(("rm -rf " + dir).c_str());
}

}  // namespace
