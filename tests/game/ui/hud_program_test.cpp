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
constexpr int kKeyA = 0x001, kKeyStart = 0x008, kKeyR = 0x100, kKeyB = 0x002, kKeyRight = 0x010, kKeyLeft = 0x020, kKeyUp = 0x040, kKeyDown = 0x080;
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
    {36, 0x139776BA, "R on the Lord: the stat screen, page 0"},
    {60, 0x568D5822, "Right: page 1, the items"},
    {84, 0x5E42786B, "Right: page 2, the weapon ranks"},
    {108, 0xDA2241C6, "Down: the next unit's page 2"},
    {128, 0x73207A39, "R: help at the first weapon rank"},
    {164, 0x7B5FBEAF, "help moved down and right"},
    {212, 0x415E9699, "B, B: back on the map, the windows beside the Lord"},
    {290, 0xDF89B26E, "the cursor in the top-right quarter: the windows moved"},
    {360, 0x8F900A55, "the cursor in the bottom-right quarter"},
    {440, 0xC2C7525D, "the cursor in the bottom-left quarter"},
    {500, 0x9F6D2CB4, "Start: the minimap open"},
    {540, 0x0BE795B9, "Up: the camera scrolled under the minimap"},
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

// The village and the chest: Vale walks onto the village's gate (17, 2) and visits it (its
// line, then the item popup: the Iron Sword in its items); then the thief Nim walks onto the
// chest (19, 3) and opens it (the gold popup: 300 gold to the party).
std::string VillageChestKeyScript() {
    std::vector<std::pair<int, int>> keys;
    int at = 0;
    for (int i = 0; i < 14; i++, at += 8) keys.push_back({at, kKeyRight});   // the cursor to Vale (16, 3)
    keys.push_back({112, kKeyA});                                            // Vale
    keys.push_back({128, kKeyUp}), keys.push_back({136, kKeyRight});        // to the gate
    keys.push_back({144, kKeyA});                                            // walks there: Visit, Item, Wait
    keys.push_back({220, kKeyA});                                            // Visit: the village's line
    keys.push_back({420, kKeyA});                                            // the line read: the item popup
    keys.push_back({700, kKeyRight}), keys.push_back({708, kKeyDown}), keys.push_back({716, kKeyDown});   // to Nim
    keys.push_back({732, kKeyA});                                            // Nim
    keys.push_back({748, kKeyUp}), keys.push_back({756, kKeyRight});        // to the chest
    keys.push_back({772, kKeyA});                                            // walks there: Chest, Item, Wait
    keys.push_back({890, kKeyA});                                            // Chest: the gold popup
    std::string script = uitest::OpeningKeys();
    char step[32];
    for (const auto& [when, bits] : keys) {
        snprintf(step, sizeof step, "%d:0x%03X,", Frame(when), bits);
        script += step;
    }
    script.pop_back();
    return script;
}

// Checked by eye, as above.
constexpr Step kVillageSteps[] = {
    {200, 0x5E37D13D, "Vale on the village's gate: Visit first in its menu"},
    {400, 0x55062ED6, "the village's line"},
    {500, 0x5F5F890B, "the item popup: an Iron Sword"},
    {880, 0x61E02DE0, "Nim on the chest: Chest first in its menu"},
    {960, 0x2DB2C2FD, "the gold popup: 300 gold"},
};

TEST(HudProgram, AUnitVisitsTheVillageAndTheThiefOpensTheChest) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=" + std::to_string(Frame(1000)), "MV8PC_PACE=0",
                                     "MV8PC_KEYSCRIPT=" + VillageChestKeyScript(),
                                     "MV8PC_DUMP_FRAMES=" + std::to_string(Frame(kVillageSteps[0].at)) + "-" +
                                         std::to_string(Frame(kVillageSteps[std::size(kVillageSteps) - 1].at)),
                                     "MV8PC_DUMP_DIR=" + dir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const Step& s : kVillageSteps) {
        char name[32];
        snprintf(name, sizeof name, "/frame%06d.ppm", Frame(s.at));
        int lit = 0;
        const u32 hash = FrameDumpHash(dir + name, &lit);
        EXPECT_GT(lit, 240 * 160 / 4) << s.what;
        EXPECT_EQ(hash, s.hash) << s.what << std::hex << ": 0x" << hash;
    }
    EXPECT_NE(run.out.find("[event] turn 1: the trigger of flag 25 fires\n"), std::string::npos) << "the village's";
    EXPECT_NE(run.out.find("[popup] unit 05 got item 01: 2 items\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[popup] 300 gold got: the party's gold 0 -> 300\n"), std::string::npos) << run.out;
    system(("rm -rf " + dir).c_str());
}

}  // namespace
