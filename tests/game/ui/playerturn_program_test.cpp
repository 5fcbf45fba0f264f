// The test program plays the player's turn from a key script: a frame hash per step.
#include <gtest/gtest.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

struct Step {
    int frame;
    u32 hash;
    const char* what;
};
// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
constexpr int kRider = uitest::kFirstTurnKeys + uitest::kRiderAgainKeys;   // the cursor back on the Rider after the fight
constexpr Step kSteps[] = {
    {523, 0xDE8C5D3C, "the phase banner crosses the map"},
    {608, 0x83600621, "the cursor on the Rider"},
    {625, 0x066FDA54, "A: the Rider's reach"},
    {711, 0x46F0C87B, "B, then the cursor onto the Blade: its reach"},
    {750, 0xA5F00716, "moved next to the soldier: the unit-action menu"},
    {787, 0xD95006ED, "Attack: the weapon menu and the red range"},
    {819, 0x044E4E82, "the brave sword: the forecast with its two strikes"},
    {1068, 0x524E40C2, "A: the fight on the map (the soldier faded out, the experience window)"},
    {kRider + 15, 0x0F7CB3EC, "after the fight, the cursor on the Rider"},
    {kRider + 88, 0x5008E3FC, "moved next to the Pick: the unit-action menu"},
    {kRider + 113, 0x48CB4597, "Rescue: the target selection on the Pick"},
    {kRider + 153, 0x2EAD70A3, "the rescue done: the canto range"},
    {kRider + 188, 0x83207A5D, "the canto move taken: the menu with Wait"},
    {kRider + 263, 0xA30B3702, "the map menu on an empty square"},
};
// The forecast of step 6 as a picture (MV8PC_GOLDEN_WRITE=1 writes it anew after a look): the
// window on the left, the target on the right half; the brave sword's x2 beside the Blade's
// might.
constexpr int kForecastFrame = 819, kForecastX = 0, kForecastY = 0, kForecastW = 96, kForecastH = 128;
constexpr int kFrames = kRider + 600;

// With `save`, the run keeps a save file of its own (the log says each time it is written).
std::vector<u32> RunSteps(std::string* log, std::vector<unsigned char>* forecast, bool save = false) {
    std::string dir = MakeTempDir();
    std::filesystem::create_directory(dir + "/user");
    ProgramRun run = RunTestProgram(save ? std::vector<std::string>{"--save", dir + "/game.sav", MV8PC_TEST_CART}
                                         : std::vector<std::string>{"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_USER_DIR=" + dir + "/user",
                                     "MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(kFrames)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + uitest::PlayerTurnKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(uitest::ChapterFrame(kSteps[0].frame)) + "-" +
                                         std::to_string(uitest::ChapterFrame(kSteps[std::size(kSteps) - 1].frame)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    *log = run.out;
    char name[32];
    snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(kForecastFrame));
    *forecast = CropFrameDump(ReadBytes(dir + name), kForecastX, kForecastY, kForecastW, kForecastH);
    std::vector<u32> hashes;
    for (const Step& s : kSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", uitest::ChapterFrame(s.frame));
        int lit = 0;
        hashes.push_back(FrameDumpHash(dir + name, &lit));
        EXPECT_GT(lit, 240 * 160 / 2) << s.what;
    }
    system(("rm -rf " + dir).c_str());
    return hashes;
}

TEST(PlayerTurnProgram, TheBladeAttacksTheRiderRescuesThePickTakesItsCantoWaitsAndTheTurnEnds) {
    std::string log;
    std::vector<unsigned char> forecast;
    const std::vector<u32> hashes = RunSteps(&log, &forecast);
    for (size_t i = 0; i < hashes.size(); i++)
        EXPECT_EQ(hashes[i], kSteps[i].hash) << kSteps[i].what << std::hex << ": 0x" << hashes[i];
    const std::string ref = std::string(MV8PC_SOURCE_DIR) + "/tests/game/ui/golden/forecast_brave.ppm";
    if (getenv("MV8PC_GOLDEN_WRITE")) WriteBytes(ref, forecast);
    EXPECT_EQ(forecast, ReadBytes(ref)) << "the forecast's picture";
    // The fight is the Blade's, with the brave sword, on the soldier, as the battle scene; the
    // enemy phase follows the End.
    const size_t fight = log.find("[banim] battle scene: unit 0x04 against 0x81 with item 0x02");
    EXPECT_NE(fight, std::string::npos) << log;
    const size_t enemy = log.find("[bmap] turn 1, enemy phase");
    EXPECT_NE(enemy, std::string::npos) << log;
    EXPECT_LT(fight, enemy);
    // The same keys give the same frames, with a save file too; a suspend save follows each
    // action: the fight, the rescue and the wait.
    std::string again;
    std::vector<unsigned char> forecastAgain;
    EXPECT_EQ(RunSteps(&again, &forecastAgain, true), hashes);
    const size_t fightAgain = again.find("[banim] battle scene: unit 0x04 against 0x81");
    const size_t enemyAgain = again.find("[bmap] turn 1, enemy phase");
    ASSERT_NE(fightAgain, std::string::npos) << again;
    ASSERT_NE(enemyAgain, std::string::npos) << again;
    EXPECT_GE(CountLines(again.substr(fightAgain, enemyAgain - fightAgain), ": wrote '"), 3) << again;
}

}  // namespace
