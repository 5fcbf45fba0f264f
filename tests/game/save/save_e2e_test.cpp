// The save data end to end: the test program plays the test chapter, its battle map writes a
// suspend save at each phase start, and the file on disk is read back with the game's own
// readers. Then the program is killed at random moments while it plays: the file on disk is
// always a whole save (the old one or the new one), never a torn one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bmap/playst.h"
#include "game/save/sram.h"
#include "game/save/suspend.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/savefile_pc.h"
#include "tests/game/ui/keyscripts.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

u8* Sram() { return HlvPtr<u8>(HLV_SRAM_BASE); }

// What the file holds, judged by the game's readers after it is copied into save memory.
struct SaveFileCheck {
    bool present = false;
    size_t size = 0;
    bool globalValid = false;
    int validBlocks = 0;        // bit n: header n is valid
    int emptyBlocks = 0;        // bit n: header n is an empty one (kind 255)
};

SaveFileCheck CheckSaveFile(const std::string& path) {
    SaveFileCheck c;
    c.present = std::filesystem::exists(path);
    if (!c.present) return c;
    std::vector<unsigned char> bytes = ReadBytes(path);
    c.size = bytes.size();
    if (c.size != kSramSize) return c;
    std::memcpy(Sram(), bytes.data(), kSramSize);
    SramInit();
    c.globalValid = ReadGlobalSaveInfo(nullptr) != 0;
    for (int block = 0; block < SAVEBLOCK_COUNT; block++) {
        SaveBlockInfo h;
        if (ReadSaveBlockInfo(&h, block)) {
            c.validBlocks |= 1 << block;
        } else {
            std::memcpy(&h, Sram() + kSramOffBlockInfo + block * kSaveBlockInfoSize, sizeof h);
            if (h.kind == SAVEBLOCK_KIND_INVALID) c.emptyBlocks |= 1 << block;
        }
    }
    return c;
}

// The temporaries "<save>.tmp.<id>" in the save file's folder.
std::vector<std::string> Temporaries(const std::string& dir, const std::string& saveName) {
    std::vector<std::string> found;
    std::string prefix = saveName + ".tmp.";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
    }
    return found;
}

// The test program started without waiting for it; its output goes to `logPath`.
pid_t StartTestProgramLogged(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                             const std::string& logPath) {
    std::vector<std::string> argv = {MV8PC_TEST_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {"SDL_VIDEO_DRIVER=dummy", "SDL_AUDIO_DRIVER=dummy"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    for (char** e = environ; *e; e++) {
        std::string name(*e, strcspn(*e, "="));
        bool overridden = false;
        for (const std::string& x : env) overridden |= x.compare(0, name.size() + 1, name + "=") == 0;
        if (!overridden) envp.push_back(*e);
    }
    envp.push_back(nullptr);
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadText(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class SaveEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        PortSave_Reset();
        dir = MakeTempDir();
        user = dir + "/user";
        std::filesystem::create_directory(user);
        save = dir + "/game.sav";
    }
    void TearDown() override {
        std::memset(Sram(), 0xFF, kSramSize);
        PortSave_Reset();
    }
    // The key script answers the test chapter's opening conversation and ends the first turn.
    // frames counts from the test chapter's start; 0 runs until the program stops.
    std::vector<std::string> Env(int frames) const {
        std::vector<std::string> env = {"MV8PC_USER_DIR=" + user, "MV8PC_PACE=0",
                                        "MV8PC_KEYSCRIPT=" + uitest::EndTurnKeyScript()};
        if (frames) env.push_back("MV8PC_FRAMES=" + std::to_string(uitest::ChapterFrame(frames)));
        return env;
    }
    std::string dir, user, save;
};

// The last "[bmap] turn T, <side> phase" line before the last write of the save file.
struct LoggedPhase {
    int turn = -1;
    int faction = -1;
    int writes = 0;
};

LoggedPhase LastPhaseBeforeLastWrite(const std::string& log, const std::string& save) {
    LoggedPhase p;
    std::string wrote = ": wrote '" + save + "'";
    size_t lastWrite = log.rfind(wrote);
    if (lastWrite == std::string::npos) return p;
    p.writes = CountLines(log, wrote);
    size_t at = log.rfind("[bmap] turn ", lastWrite);
    if (at == std::string::npos) return p;
    static const struct {
        const char* side;
        int faction;
    } kSides[] = {{"player", 0x00}, {"enemy", 0x80}, {"allied", 0x40}};
    char side[16] = {};
    if (sscanf(log.c_str() + at, "[bmap] turn %d, %15s phase", &p.turn, side) != 2) return p;
    for (const auto& s : kSides)
        if (strcmp(side, s.side) == 0) p.faction = s.faction;
    return p;
}

TEST_F(SaveEndToEnd, ThePhaseSavesOfANewGameReadBackWithTheGamesReaders) {
    ProgramRun run = RunTestProgram({"--save", save, MV8PC_TEST_CART}, Env(696));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    LoggedPhase logged = LastPhaseBeforeLastWrite(run.out, save);
    ASSERT_GE(logged.writes, 2) << run.out;
    ASSERT_GE(logged.turn, 1) << run.out;
    ASSERT_GE(logged.faction, 0) << run.out;

    SaveFileCheck c = CheckSaveFile(save);
    ASSERT_TRUE(c.present);
    ASSERT_EQ(c.size, kSramSize);
    EXPECT_TRUE(c.globalValid);
    // Both suspend slots were written (they alternate, one per phase); every other header is
    // valid or empty.
    EXPECT_TRUE(c.validBlocks & (1 << SAVEBLOCK_SUSPEND0)) << std::hex << c.validBlocks;
    EXPECT_TRUE(c.validBlocks & (1 << SAVEBLOCK_SUSPEND1)) << std::hex << c.validBlocks;
    EXPECT_EQ(c.validBlocks | c.emptyBlocks, (1 << SAVEBLOCK_COUNT) - 1)
        << std::hex << c.validBlocks << " " << c.emptyBlocks;

    // The file is now in save memory: the suspend save the game would resume.
    gSuspendSaveIdOffset = kNoSuspendSlot;
    ASSERT_TRUE(IsValidSuspendSave(kSuspendBlock));
    GlobalSaveInfo info;
    ASSERT_TRUE(ReadGlobalSaveInfo(&info));
    EXPECT_EQ(gSuspendSaveIdOffset, info.lastSuspendSlot == 1 ? 1 : 0);
    PlaySt resumed;
    std::memset(&resumed, 0xEE, sizeof resumed);
    ReadSuspendSavePlaySt(kSuspendBlock, &resumed);
    EXPECT_EQ(resumed.chapterIndex, 0);
    EXPECT_EQ(resumed.chapterTurnNumber, logged.turn) << run.out;
    EXPECT_EQ(resumed.faction, logged.faction) << run.out;
}

// Kills at random moments (fixed seed): after each kill the file is absent (no write yet)
// or a whole save; a temporary left by a killed write is gone once the next run has started.
TEST_F(SaveEndToEnd, AKillDuringPlayLeavesTheOldOrTheNewFileNeverATornOne) {
    // A temporary of an ended process, with torn contents: the first start removes it.
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    std::string planted = save + ".tmp." + std::to_string((long)ended);
    WriteBytes(planted, std::vector<unsigned char>(1000, 0xAB));

    u32 seed = 0x5EED1234;
    int rounds = 20, roundsWithWrites = 0, tempsRemoved = 0;
    for (int round = 0; round < rounds; round++) {
        seed = seed * 1103515245u + 12345u;
        int ms = 50 + (int)((seed >> 8) % 351);
        std::string log = dir + "/run" + std::to_string(round) + ".log";
        pid_t pid = StartTestProgramLogged({"--save", save, MV8PC_TEST_CART}, Env(0), log);
        ASSERT_GT(pid, 0);
        timespec pause = {0, ms * 1000000L};
        nanosleep(&pause, nullptr);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::string out = ReadText(log);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(ms) + " ms\n" + out);

        SaveFileCheck c = CheckSaveFile(save);
        if (!c.present) {
            EXPECT_EQ(roundsWithWrites, 0) << "the file went after it had been written";
        } else {
            ASSERT_EQ(c.size, kSramSize);
            EXPECT_TRUE(c.globalValid);
            EXPECT_EQ(c.validBlocks | c.emptyBlocks, (1 << SAVEBLOCK_COUNT) - 1)
                << std::hex << c.validBlocks << " " << c.emptyBlocks;
        }
        if (out.find(": wrote '" + save + "'") != std::string::npos) roundsWithWrites++;
        tempsRemoved += CountLines(out, "[save] removed '" + save + ".tmp.");

        // Once this run had opened the save file, only its own temporary may be left.
        if (out.find("[save] lock '") != std::string::npos) {
            for (const std::string& name : Temporaries(dir, "game.sav"))
                EXPECT_EQ(name, "game.sav.tmp." + std::to_string((long)pid)) << "a stale temporary survived";
        }
    }
    EXPECT_GT(roundsWithWrites, 0) << "no run reached a save";
    EXPECT_GE(tempsRemoved, 1) << "the planted temporary was not removed";
    EXPECT_FALSE(std::filesystem::exists(planted));

    // A last start removes whatever the last kill left; the file loads as it was.
    ProgramRun last = RunTestProgram({"--save", save, MV8PC_TEST_CART}, Env(1));
    EXPECT_EQ(last.exitCode, 0) << last.out;
    EXPECT_TRUE(Temporaries(dir, "game.sav").empty()) << last.out;
    SaveFileCheck c = CheckSaveFile(save);
    EXPECT_EQ(c.size, kSramSize);
    EXPECT_TRUE(c.globalValid);
}

}  // namespace
