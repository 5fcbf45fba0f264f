// The test program plays the map's HUD and the unit sheet from a key script: the stat screen
// of the Lord, its pages, the next unit, help moved with the direction keys, back to the map,
// and the side windows following the cursor into the screen's quarters. A frame hash per step.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "tests/game/ui/keyscripts.h"
#include "tests/support/frame_dump.h"
#include "tests/support/run_program.h"

namespace {

// Keys from the first turn's first frame (uitest::kFirstTurnKeys): the cursor starts on the
// Lord.
constexpr int kKeyStart = 0x008, kKeyR = 0x100, kKeyB = 0x002, kKeyRight = 0x010, kKeyLeft = 0x020, kKeyUp = 0x040, kKeyDown = 0x080;
std::string HudKeyScript() {
    std::vector<std::pair<int, int>> keys = {
        {0, kKeyR},                                  // the Lord's stat screen
        {40, kKeyRight}, {64, kKeyRight},            // pages 1 and 2
        {88, kKeyDown},                              // the next unit
        {112, kKeyR},                                // help, at page 2's first entry
        {132, kKeyDown}, {148, kKeyRight},           // moved with the direction keys
        {168, kKeyB}, {184, kKeyB},                  // help closed, the screen closed
    };
    // The cursor across the screen: right into the top-right quarter, down into the
    // bottom-right, left into the bottom-left.
    for (int i = 0; i < 7; i++) keys.push_back({220 + 8 * i, kKeyRight});
    for (int i = 0; i < 5; i++) keys.push_back({300 + 8 * i, kKeyDown});
    for (int i = 0; i < 8; i++) keys.push_back({370 + 8 * i, kKeyLeft});
    keys.push_back({450, kKeyUp});
    // Start: the minimap; Up scrolls the camera, B closes it.
    keys.push_back({470, kKeyStart});
    keys.push_back({510, kKeyUp});
    keys.push_back({520, kKeyUp});
    keys.push_back({560, kKeyB});
    std::string script = uitest::OpeningKeys();
    char step[32];
    for (const auto& [at, bits] : keys) {
        snprintf(step, sizeof step, "%d:0x%03X,", uitest::ChapterFrame(uitest::kFirstTurnKeys + at), bits);
        script += step;
    }
    script.pop_back();
    return script;
}

struct Step {
    int at;   // frames after kFirstTurnKeys
    u32 hash;
    const char* what;
};
// The pictures were checked by eye (MV8PC_DUMP_FRAMES with MV8PC_DUMP_DIR writes them out).
constexpr Step kSteps[] = {
    {36, 0x5B9F6B4B, "R on the Lord: the stat screen, page 0"},
    {60, 0xE7AB7078, "Right: page 1, the items"},
    {84, 0xDE482B06, "Right: page 2, the weapon ranks"},
    {108, 0x8AD88043, "Down: the next unit's page 2"},
    {128, 0x758BC9E7, "R: help at the first weapon rank"},
    {164, 0x7DE60974, "help moved down and right"},
    {212, 0x7E91655D, "B, B: back on the map, the windows beside the Lord"},
    {290, 0xDF89B26E, "the cursor in the top-right quarter: the windows moved"},
    {360, 0x8F900A55, "the cursor in the bottom-right quarter"},
    {440, 0x15836E57, "the cursor in the bottom-left quarter"},
    {500, 0xEADEA97C, "Start: the minimap open"},
    {540, 0x8BE0EAC9, "Up: the camera scrolled under the minimap"},
    {600, 0xEC442DE4, "B: the minimap closed, the windows back"},
};
constexpr int kPageZero = 0;
constexpr int kFrames = 640;

int Frame(int at) { return uitest::ChapterFrame(uitest::kFirstTurnKeys + at); }

std::vector<u32> RunSteps(std::string* log, std::vector<unsigned char>* statScreen) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(Frame(kFrames)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + HudKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(Frame(kSteps[0].at)) + "-" +
                                         std::to_string(Frame(kSteps[std::size(kSteps) - 1].at)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    *log = run.out;
    std::vector<u32> hashes;
    for (const Step& s : kSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", Frame(s.at));
        int lit = 0;
        hashes.push_back(FrameDumpHash(dir + name, &lit));
        EXPECT_GT(lit, 240 * 160 / 4) << s.what;
        if (&s == &kSteps[kPageZero] && statScreen) *statScreen = CropFrameDump(ReadBytes(dir + name), 0, 0, 240, 160);
    }
    system(("rm -rf " + dir).c_str());
    return hashes;
}

TEST(HudProgram, TheStatScreenItsPagesHelpAndTheSideWindows) {
    std::string log;
    std::vector<unsigned char> sheet;
    const std::vector<u32> hashes = RunSteps(&log, &sheet);
    for (size_t i = 0; i < hashes.size(); i++)
        EXPECT_EQ(hashes[i], kSteps[i].hash) << kSteps[i].what << std::hex << ": 0x" << hashes[i];
    // The stat screen's picture is kept beside the test's output for a look.
    if (const char* keep = getenv("MV8PC_KEEP_DIR")) WriteBytes(std::string(keep) + "/hud_statscreen.ppm", sheet);
    // No routine built here is left pending.
    for (const char* name : {"StartPlayerPhaseSideWindows", "EndPlayerPhaseSideWindows", "StartStatScreen",
                             "SetStatScreenConfig", "StartMovingHelpBox", "StartHelpBox", "CloseHelpBox",
                             "StartItemHelpBox", "GetLastStatScreenUid", "NewPopup_GeneralItemGot", "StartMinimapPlayerPhase"})
        EXPECT_EQ(log.find(std::string("[stub] ") + name + " "), std::string::npos) << name;
    // The same keys give the same frames.
    std::string again;
    EXPECT_EQ(RunSteps(&again, nullptr), hashes);
}

}  // namespace
