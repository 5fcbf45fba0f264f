/*
 * Runs the PortSave functions against real files in a temporary folder and checks the log text,
 * the status and the bytes left on disk. Fixture tests put files in place, start with Init, change
 * bytes through Sram(), and let Frames run the per-frame code that notices the change and writes
 * it. The SRAM, the environment variables and the PortSave state belong to the whole process, so
 * the fixture resets them on both sides of its tests. Log lines are matched by fragments, so
 * rewording a message in the port code can fail a test here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "port/hlv_map.h"
#include "port/platform_files.h"
#include "port/savefile_pc.h"
#include "tests/support/run_program.h"

namespace {

// HLV_SRAM_BASE is used as a real address in this process, so that range has to be mapped and
// writable before a test touches it.
u8* Sram() { return (u8*)(uintptr_t)HLV_SRAM_BASE; }

// Byte i is seed + 7 * i, cut to 8 bits: seed 5 gives 5, 12, 19 and so on. Two patterns with
// different seeds differ at every index, so a comparison shows at once which file the bytes came
// from.
std::vector<unsigned char> Pattern(size_t size, unsigned char seed) {
    std::vector<unsigned char> v(size);
    for (size_t i = 0; i < size; i++) v[i] = (unsigned char)(seed + i * 7);
    return v;
}

class SaveFileTest : public ::testing::Test {
protected:
    // SetUp creates the image file but neither save nor userDir, so a test that needs one of those
    // makes it itself. With no save path given, save is where the port is expected to write.
    std::string dir, image, save, userDir;

    // The variables are set before Platform_ForgetUserDir, so that a folder looked up from here on
    // comes from this test's value. MV8PC_SAVE is cleared to keep a setting in the developer's
    // shell out of the tests.
    void SetUp() override {
        dir = MakeTempDir();
        image = dir + "/game.hlv";
        save = dir + "/game.sav";
        userDir = dir + "/user";
        WriteBytes(image, {1, 2, 3});
        setenv("MV8PC_USER_DIR", userDir.c_str(), 1);
        unsetenv("MV8PC_SAVE");
        Platform_ForgetUserDir();
        PortSave_Reset();
        memset(Sram(), 0, HLV_SRAM_USED);
    }
    void TearDown() override {
        PortSave_Reset();
        unsetenv("MV8PC_USER_DIR");
        Platform_ForgetUserDir();
        memset(Sram(), 0, HLV_SRAM_USED);
    }
    // Returns the result of PortSave_Init, where 0 means the start went through. A null savePath
    // leaves the choice of file to the port. GoogleTest allows one stdout capture at a time, so
    // neither this nor Frames may be called while a test holds its own.
    int Init(const char* savePath = nullptr, std::string* log = nullptr) {
        testing::internal::CaptureStdout();
        int r = PortSave_Init(image.c_str(), savePath, 0);
        std::string out = testing::internal::GetCapturedStdout();
        if (log) *log = out;
        return r;
    }
    // Gives the output of all n frames joined together, so an empty string proves that every one
    // of them was silent.
    std::string Frames(int n) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n; i++) PortSave_Frame();
        return testing::internal::GetCapturedStdout();
    }
    PortSaveStatus Status() {
        PortSaveStatus s;
        PortSave_GetStatus(&s);
        return s;
    }
};

TEST_F(SaveFileTest, A64KiBDumpLoadsItsFirstHalfAndIsRewrittenAs32KiB) {
    std::vector<unsigned char> dump = Pattern(kSaveDumpSize, 5);
    WriteBytes(save, dump);
    std::string log;
    ASSERT_EQ(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("its first 32 KiB"), std::string::npos) << log;
    EXPECT_EQ(memcmp(Sram(), dump.data(), kSaveFileSize), 0);
    // Flipping a bit changes the byte whatever was loaded, where a fixed value might already be
    // there. Here 5 + 7 * 10 = 75 becomes 74.
    Sram()[10] ^= 1;
    log = Frames(1);
    // The count is of SRAM bytes that differ, so it is 1 even though the file also shrinks from 64
    // KiB to 32 KiB.
    EXPECT_NE(log.find("wrote '" + save + "' (1 bytes changed"), std::string::npos) << log;
    std::vector<unsigned char> now = ReadBytes(save);
    ASSERT_EQ(now.size(), kSaveFileSize);
    EXPECT_EQ(memcmp(now.data(), Sram(), kSaveFileSize), 0);
    // Nothing more to write: no new line.
    EXPECT_EQ(Frames(5), "");
    EXPECT_EQ(Status().writes, 1u);
}

TEST_F(SaveFileTest, AFileOfAnotherSizeStopsStartUpAndIsLeftAsItIs) {
    std::vector<unsigned char> odd = Pattern(40000, 9);
    WriteBytes(save, odd);
    std::string log;
    EXPECT_NE(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("is 40000 bytes; an MV8 save is 32,768"), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(save), odd);
}

// A refused save path leaves no lock file of its own behind; one that was there stays.
TEST_F(SaveFileTest, ARefusedStartLeavesNoLockFileBehind) {
    // Each case names what sits at the save path and whether an unheld lock file is already beside
    // it. The final state of the lock file must match its initial one.
    struct RefusedCase {
        const char* what;
        bool folder;          // a folder at the save path, else a 40,000-byte file
        bool lockWasThere;
    } cases[] = {
        {"a folder", true, false},
        {"a file of another size", false, false},
        {"a file of another size, with a lock file from before", false, true},
    };
    std::string path = dir + "/saves";
    for (const RefusedCase& c : cases) {
        // The state of the previous case goes first, then its files. remove_all copes with a
        // folder, a file or nothing at the path.
        PortSave_Reset();
        std::filesystem::remove_all(path);
        std::filesystem::remove(path + ".lock");
        if (c.folder) std::filesystem::create_directories(path);
        else WriteBytes(path, Pattern(40000, 1));
        if (c.lockWasThere) WriteBytes(path + ".lock", {});
        std::string log;
        EXPECT_NE(Init(path.c_str(), &log), 0) << c.what;
        EXPECT_EQ(std::filesystem::exists(path + ".lock"), c.lockWasThere) << c.what << "\n" << log;
        // Nothing holds the lock any more: another start may take it.
        EXPECT_EQ(Platform_LockFile((path + ".lock").c_str()), 1) << c.what;
        // The check above really took the lock, so it is given back before the next case deletes
        // the file and starts again.
        Platform_UnlockFiles();
    }
}

TEST_F(SaveFileTest, AnOddSizedFileInThePerUserFolderIsNeitherLoadedNorWritten) {
    std::filesystem::create_directories(userDir);
    std::vector<unsigned char> odd = Pattern(40000, 3);
    WriteBytes(userDir + "/game.sav", odd);
    WriteBytes(save, Pattern(kSaveFileSize, 1));
    std::string log;
    // An odd size at the save path itself stops the start, but in the per-user folder it is just
    // reported, and Init still returns 0.
    ASSERT_EQ(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("is 40000 bytes, not an MV8 save"), std::string::npos) << log;
    EXPECT_NE(std::string(PortSave_TitleNote()).find("not loaded:"), std::string::npos);
    Sram()[0] ^= 0xFF;
    Frames(1);
    EXPECT_EQ(ReadBytes(userDir + "/game.sav"), odd);
}

TEST_F(SaveFileTest, AMissingSaveLoadsTheOneInThePerUserFolderButWritesNextToTheImage) {
    std::filesystem::create_directories(userDir);
    std::vector<unsigned char> other = Pattern(kSaveFileSize, 77);
    WriteBytes(userDir + "/game.sav", other);
    std::string log;
    ASSERT_EQ(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("does not exist yet: loading"), std::string::npos) << log;
    EXPECT_EQ(memcmp(Sram(), other.data(), kSaveFileSize), 0);
    Sram()[3] ^= 1;
    Frames(1);
    // The load and write paths differ here: the bytes come from the per-user folder, and the first
    // change creates the file next to the image.
    EXPECT_EQ(ReadBytes(save).size(), kSaveFileSize);
    EXPECT_EQ(ReadBytes(userDir + "/game.sav"), other);
}

TEST_F(SaveFileTest, ASecondCopyOnTheSameFileRunsWithoutSaving) {
    WriteBytes(save, Pattern(kSaveFileSize, 1));
    // The other copy holds the lock.
    ASSERT_EQ(Platform_LockFile((save + ".lock").c_str()), 1);
    std::string log;
    ASSERT_EQ(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("save in use by another copy"), std::string::npos) << log;
    EXPECT_EQ(Status().notSaving, (u32)SAVE_IN_USE);
    EXPECT_NE(std::string(PortSave_TitleNote()).find("not saving: in use by another copy"), std::string::npos);
    // The pattern starts with 1, so 0x55 is a real change. The frames stay silent because saving
    // is off, not because there is nothing to write.
    Sram()[0] = 0x55;
    EXPECT_EQ(Frames(3), "");
    EXPECT_EQ(ReadBytes(save), Pattern(kSaveFileSize, 1));
    testing::internal::CaptureStdout();
    // Flush is the last chance to save, so it has to say that the pending change is lost.
    PortSave_Flush();
    std::string flush = testing::internal::GetCapturedStdout();
    EXPECT_NE(flush.find("THE LAST SRAM CHANGES ARE NOT IN THE FILE"), std::string::npos) << flush;
}

TEST_F(SaveFileTest, ASecondProcessIsRefusedTheLock) {
    WriteBytes(save, Pattern(kSaveFileSize, 1));
    ASSERT_EQ(Init(), 0);
    pid_t child = fork();
    // The child reports through its exit code: 0 when the lock was refused, 1 otherwise. _exit
    // skips the exit handlers and stdio buffers copied from the parent, which would otherwise run
    // or print twice.
    if (child == 0) _exit(Platform_LockFile((save + ".lock").c_str()) == 0 ? 0 : 1);
    // If waitpid fails, status stays -1, which WIFEXITED does not accept as a normal exit, so the
    // test fails instead of passing by accident.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SaveFileTest, ATouchedFileStillSavesButAChangedByteStopsSaving) {
    WriteBytes(save, Pattern(kSaveFileSize, 1));
    ASSERT_EQ(Init(), 0);
    // New time, same bytes.
    struct utimbuf t = {1000000000, 1000000000};
    ASSERT_EQ(utime(save.c_str(), &t), 0);
    Sram()[1] ^= 1;
    std::string log = Frames(1);
    EXPECT_NE(log.find("has a new time but the same bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("wrote"), std::string::npos) << log;

    // Another program changes one byte.
    std::vector<unsigned char> theirs = ReadBytes(save);
    theirs[100] ^= 0x80;
    WriteBytes(save, theirs);
    // A pending SRAM change is needed to bring about the write attempt in which the file is
    // compared.
    Sram()[2] ^= 1;
    log = Frames(1);
    EXPECT_NE(log.find("SAVE FAILED: '" + save + "' was changed by another program since this copy last wrote it"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(", other bytes"), std::string::npos) << log;
    EXPECT_EQ(Status().notSaving, (u32)SAVE_CHANGED_OUTSIDE);
    EXPECT_EQ(ReadBytes(save), theirs);
    // Saving stays off for the run.
    Sram()[3] ^= 1;
    // 120 frames is twice the retry delay used for failed writes, which shows that this state is
    // not retried.
    EXPECT_EQ(Frames(120), "");
    EXPECT_EQ(ReadBytes(save), theirs);
    EXPECT_NE(std::string(PortSave_TitleNote()).find("changed by another program"), std::string::npos);
}

TEST_F(SaveFileTest, AFileMadeByAnotherProgramIsNotWrittenOver) {
    ASSERT_EQ(Init(), 0);  // no file yet
    WriteBytes(save, Pattern(kSaveFileSize, 4));
    Sram()[0] = 1;
    std::string log = Frames(1);
    EXPECT_NE(log.find("was made by another program while the game ran"), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(save), Pattern(kSaveFileSize, 4));
}

TEST_F(SaveFileTest, ADeletedFileIsWrittenAgainWithOneLogLine) {
    WriteBytes(save, Pattern(kSaveFileSize, 1));
    ASSERT_EQ(Init(), 0);
    std::filesystem::remove(save);
    Sram()[0] ^= 1;
    std::string log = Frames(1);
    EXPECT_EQ(CountLines(log, "was removed while the game ran"), 1) << log;
    EXPECT_EQ(ReadBytes(save).size(), kSaveFileSize);
    // The second removal is repaired like the first, but without the log line, which appears once
    // per run.
    std::filesystem::remove(save);
    Sram()[0] ^= 1;
    log = Frames(1);
    EXPECT_EQ(CountLines(log, "was removed"), 0) << log;
    EXPECT_EQ(ReadBytes(save).size(), kSaveFileSize);
}

TEST_F(SaveFileTest, MissingFileIsMadeOnTheFirstWriteAndEveryChangeIsWrittenAtOnce) {
    std::string log;
    ASSERT_EQ(Init(nullptr, &log), 0);
    EXPECT_NE(log.find("none yet"), std::string::npos) << log;
    EXPECT_NE(log.find("lock '" + save + ".lock' taken"), std::string::npos) << log;
    for (int i = 0; i < 5; i++) {
        Sram()[i] = (u8)(i + 1);
        Frames(1);
    }
    // Five changes in five separate frames give five writes: changes are not gathered over several
    // frames.
    EXPECT_EQ(Status().writes, 5u);
    std::vector<unsigned char> now = ReadBytes(save);
    ASSERT_EQ(now.size(), kSaveFileSize);
    EXPECT_EQ(now[4], 5);
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.path().string().find(".tmp.") != std::string::npos;
    EXPECT_EQ(files, 0);
}

TEST_F(SaveFileTest, AFailingWriteIsTriedAgainEvery60Frames) {
    ASSERT_EQ(Init(), 0);
    // The temporary file cannot be made while a folder sits at its name.
    std::string tmp = save + ".tmp." + std::to_string((long)getpid());
    std::filesystem::create_directories(tmp);
    Sram()[0] = 9;
    std::string log = Frames(1);
    EXPECT_NE(log.find("cannot write '" + save + "'"), std::string::npos) << log;
    EXPECT_EQ(Status().retryLeft, kSaveRetryFrames);
    EXPECT_NE(std::string(PortSave_TitleNote()).find("SAVE FAILED: cannot write"), std::string::npos);
    // The first failure is in frame 1, so frames 2 to 60 are silent and frame 61 tries again. The
    // later attempts fall in frames 121, 181 and 241.
    log = Frames(59);
    EXPECT_EQ(log, "");
    log = Frames(1);
    EXPECT_EQ(CountLines(log, "cannot write"), 1) << log;
    log = Frames(60);
    EXPECT_NE(log.find("no more of these lines until a write works"), std::string::npos) << log;
    log = Frames(60);
    EXPECT_EQ(log, "");
    // The attempts in frames 1, 61, 121 and 181 failed. The last one printed nothing but is still
    // counted.
    EXPECT_EQ(Status().failures, 4u);
    std::filesystem::remove(tmp);
    log = Frames(60);
    EXPECT_NE(log.find("after failed writes"), std::string::npos) << log;
    EXPECT_STREQ(PortSave_TitleNote(), "");
}

// The reason of a failed write is in its line: a full disk and a refused file differ.
TEST_F(SaveFileTest, AFailedWriteSaysWhy) {
    struct WhyCase {
        const char* what;
        // /dev/full is a Linux device that can be opened but fails each write with "no space
        // left", so a full disk is tested without filling one.
        const char* linkTarget;   // the temporary file's name leads there; a folder there otherwise
        const char* reason;
    } cases[] = {
        {"a folder at the temporary file's name", nullptr, "Is a directory"},
        {"a full disk", "/dev/full", "No space left on device"},
    };
    std::string tmp = save + ".tmp." + std::to_string((long)getpid());
    for (const WhyCase& c : cases) {
        PortSave_Reset();
        std::filesystem::remove(save);
        ASSERT_EQ(Init(), 0) << c.what;
        if (c.linkTarget) std::filesystem::create_symlink(c.linkTarget, tmp);
        else std::filesystem::create_directories(tmp);
        // SRAM may still hold what the previous case left, so the byte is flipped instead of set,
        // which makes it a change in both cases.
        Sram()[0] ^= 1;
        std::string log = Frames(1);
        EXPECT_NE(log.find("cannot write '" + save + "' (through 'game.sav.tmp." + std::to_string((long)getpid()) +
                           "': " + c.reason + "); trying again in 60 frames"),
                  std::string::npos)
            << c.what << "\n" << log;
        // Removes the link itself and not the device it points to. An empty folder at this name
        // goes the same way.
        std::filesystem::remove(tmp);
    }
}

// Writes cut short by runs that were killed leave "<save>.tmp.<process id>": the next
// start removes those of ended processes, next to the save file and in the per-user folder.
TEST_F(SaveFileTest, TemporaryFilesOfEndedRunsAreRemovedAtStartUp) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child still occupies its process id and could pass for a
    // running one.
    waitpid(child, nullptr, 0);
    std::string ended = ".tmp." + std::to_string((long)child), running = ".tmp." + std::to_string((long)getppid());
    std::filesystem::create_directories(userDir);
    const std::string leftOver[] = {save + ended, userDir + "/game.sav" + ended};
    // Each of these breaks one condition for removal: the process is still running (this test's
    // parent), the name belongs to another save, or the file is not a save at all.
    const std::string kept[] = {save + running, dir + "/other.sav" + ended, userDir + "/ostravel-options.txt" + ended};
    for (const std::string& f : leftOver) WriteBytes(f, Pattern(kSaveFileSize, 1));
    for (const std::string& f : kept) WriteBytes(f, Pattern(kSaveFileSize, 1));
    std::string log;
    ASSERT_EQ(Init(nullptr, &log), 0);
    for (const std::string& f : leftOver) {
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
        EXPECT_EQ(CountLines(log, "[save] removed '" + f + "', left by a write that process"), 1) << log;
    }
    for (const std::string& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

TEST_F(SaveFileTest, PathRules) {
    std::string log;
    // The save file can never be the image, under its own name or through a link.
    EXPECT_NE(Init(image.c_str(), &log), 0);
    EXPECT_NE(log.find("cannot be the ROM"), std::string::npos) << log;
    PortSave_Reset();
    std::string link = dir + "/link.sav";
    ASSERT_EQ(symlink(image.c_str(), link.c_str()), 0);
    EXPECT_NE(Init(link.c_str()), 0);
    PortSave_Reset();
    EXPECT_NE(Init(std::string(5000, 'a').c_str(), &log), 0);
    EXPECT_NE(log.find("path is too long"), std::string::npos);
    PortSave_Reset();
    // A link to a save: the writes go to the file it names.
    std::string real = dir + "/real.sav", named = dir + "/named.sav";
    WriteBytes(real, Pattern(kSaveFileSize, 2));
    ASSERT_EQ(symlink(real.c_str(), named.c_str()), 0);
    ASSERT_EQ(Init(named.c_str(), &log), 0);
    EXPECT_NE(log.find("is a link to"), std::string::npos) << log;
    Sram()[0] ^= 1;
    Frames(1);
    // Replacing the file by renaming over the given name would turn the link into a plain file, so
    // the write has to use the resolved path.
    EXPECT_TRUE(std::filesystem::is_symlink(named));
    EXPECT_EQ(ReadBytes(real)[0], Sram()[0]);
    PortSave_Reset();
    testing::internal::CaptureStdout();
    // Called directly because Init passes 0 as the third argument, and this case needs 1 to turn
    // saving off.
    EXPECT_EQ(PortSave_Init(image.c_str(), nullptr, 1), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no save file (--no-save)"), std::string::npos);
    EXPECT_EQ(Status().on, 0u);
}

// The extension comes from the file name only, whichever separators the host's paths have.
TEST(SaveFileNames, TheDefaultNameDropsOnlyTheFileNamesExtension) {
    struct NameCase {
        const char* base;
        // With 1, a backslash separates folders as a slash does. With 0 it is an ordinary
        // character, so "a\b.hlv" is one file name. A leading dot, as in ".hidden", does not start
        // an extension.
        int backslash;
        const char* save;
    } cases[] = {
        {"/x/v1.2/baserom", 0, "/x/v1.2/baserom.sav"},
        {"/x/v1.2/game.hlv", 0, "/x/v1.2/game.sav"},
        {"/x/a\\b.hlv", 0, "/x/a\\b.sav"},
        {"C:\\Games\\v1.2\\baserom", 1, "C:\\Games\\v1.2\\baserom.sav"},
        {"C:\\Games\\v1.2\\game.hlv", 1, "C:\\Games\\v1.2\\game.sav"},
        {"C:/Games/v1.2\\.hidden", 1, "C:/Games/v1.2\\.hidden.sav"},
        {"C:\\Games\\v1.2/game", 1, "C:\\Games\\v1.2/game.sav"},
        {"C:\\Saves\\game.sav", 1, "C:\\Saves\\game.sav.sav"},
    };
    for (const NameCase& c : cases) {
        char out[256];
        PortSave_DefaultPath(c.base, out, sizeof out, c.backslash);
        EXPECT_STREQ(out, c.save) << c.base;
    }
}

TEST_F(SaveFileTest, DefaultNamesDropTheImagesExtension) {
    struct NameCase {
        const char* base;
        const char* save;
    } cases[] = {
        {"/x/game.hlv", "/x/game.sav"},
        {"/x/game.sav", "/x/game.sav.sav"},
        {"/x/.hidden", "/x/.hidden.sav"},
        {"/x.d/noext", "/x.d/noext.sav"},
    };
    for (const NameCase& c : cases) {
        PortSave_Reset();
        std::string base = dir + c.base;
        // The port does not get to choose another place here: the folder must exist for the save
        // and its lock file.
        std::filesystem::create_directories(std::filesystem::path(base).parent_path());
        // Set after the reset and before Init, which works out the write path. The image stays
        // dir/game.hlv, so the result shows that the name follows the base and not the image.
        PortSave_SetSaveBase(base.c_str());
        ASSERT_EQ(Init(), 0) << c.base;
        EXPECT_EQ(std::string(Status().writePath), dir + c.save) << c.base;
    }
}

TEST_F(SaveFileTest, FlushWritesThePendingChange) {
    ASSERT_EQ(Init(), 0);
    Sram()[7] = 0x42;
    testing::internal::CaptureStdout();
    // No frame has run since the change, so Flush has to find and write it on its own.
    PortSave_Flush();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("wrote"), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(save)[7], 0x42);
}

}  // namespace
