/*
 * Checks the file routines of the platform layer against a real folder on disk: atomic saves,
 * loading, lock files, clean-up of temporary files, the per-user folder and path identity. Each
 * test works in a temporary folder of its own and compares return codes with what is then on disk.
 * Cases that need another user or an ended process fork a child and read its result from the exit
 * status. The per-user folder is remembered between calls, so it has to be forgotten after each
 * change of the environment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "port/platform_files.h"
#include "tests/support/run_program.h"

namespace {

class PlatformFilesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override {
        unsetenv("MV8PC_USER_DIR");
        // Comes after the variable is unset, so that a folder chosen under one test's override
        // does not carry over into the next.
        Platform_ForgetUserDir();
    }
};

TEST_F(PlatformFilesTest, AtomicSaveReplacesTheFileAndAFailureKeepsTheOldOne) {
    std::string path = dir + "/f.txt", tmp = dir + "/f.txt.tmp.1";
    WriteBytes(path, {'o', 'l', 'd'});
    ASSERT_EQ(Platform_SaveFileAtomic(path.c_str(), tmp.c_str(), "new!", 4), 0);
    EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'n', 'e', 'w', '!'}));
    EXPECT_FALSE(std::filesystem::exists(tmp));

    // A rename that cannot happen (the target is a folder with something in it): the old
    // target stays and the temporary file is gone.
    std::string folder = dir + "/sub";
    std::filesystem::create_directories(folder + "/inside");
    EXPECT_EQ(Platform_SaveFileAtomic(folder.c_str(), tmp.c_str(), "x", 1), -1);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(tmp));

    // Starts at a wrong value, so the 4 below proves that the size was written.
    size_t size = 99;
    void* data = Platform_LoadFile(path.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4u);
    // A zero byte follows the data, so a text file can be read as a C string. The size does not
    // count it.
    EXPECT_EQ(((char*)data)[4], 0);
    Platform_FreeFile(data);
    EXPECT_EQ(Platform_LoadFile((dir + "/missing").c_str(), &size), nullptr);
    // Linux lets a folder be opened for reading, so a successful open is not enough to tell that
    // there is a file to load.
    EXPECT_EQ(Platform_LoadFile(dir.c_str(), &size), nullptr);
    // A pipe with nobody writing would block a plain open: it is refused at once instead.
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Platform_LoadFile(fifo.c_str(), &size), nullptr);
}

TEST_F(PlatformFilesTest, AtomicSaveKeepsThePermissionsOfTheFileItReplaces) {
    const mode_t modes[] = {0600, 0640, 0755};
    std::string path = dir + "/f.sav", tmp = dir + "/f.sav.tmp.1";
    for (mode_t mode : modes) {
        WriteBytes(path, {1});
        // Set with chmod because the mode given when a file is created is cut down by the umask,
        // while chmod sets it exactly.
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(Platform_SaveFileAtomic(path.c_str(), tmp.c_str(), "new", 3), 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    // A new file gets the usual permissions.
    mode_t mask = umask(022);
    std::filesystem::remove(path);
    ASSERT_EQ(Platform_SaveFileAtomic(path.c_str(), tmp.c_str(), "new", 3), 0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A lock file that cannot be made in a folder this user may not write: the reason is the
// folder's refusal, not the read-only retry's "no such file".
TEST_F(PlatformFilesTest, ALockFileThatCannotBeMadeGivesTheFirstReason) {
    std::string closed = dir + "/closed";
    ASSERT_EQ(mkdir(closed.c_str(), 0555), 0);
    // The child may run as another user, who needs search permission on the parent folder. Without
    // it the refusal could come from here and not from the closed folder.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // A child does the check because giving up root cannot be undone in this process.
    pid_t child = fork();
    if (child == 0) {
        // Root may write anywhere: the check runs as an ordinary user.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(200);
        int r = Platform_LockFile((closed + "/x.lock").c_str());
        // The exit status carries errno to the parent. 200 and 201 are above the errno values of
        // Linux, so a failed setuid or an unexpected result cannot pass for EACCES.
        _exit(r == -1 ? errno : 201);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES) << strerror(WEXITSTATUS(status));
}

TEST_F(PlatformFilesTest, FileNamesEndAtTheHostsSeparators) {
    struct NameCase {
        const char* path;
        // With 0, '/' is the one separator. With 1, a backslash and the colon of a drive end the
        // folder part too, and the last of them counts: "Z:\\a/b\\c" gives "c".
        int backslash;
        const char* name;
    } cases[] = {
        {"/x/y/game.sav", 0, "game.sav"},
        {"game.sav", 0, "game.sav"},
        {"/x/", 0, ""},
        {"dir\\game.sav", 0, "dir\\game.sav"},  // a plain character of a Linux name
        {"C:\\Program Files\\MV8\\game.sav", 1, "game.sav"},
        {"C:/Games\\v1.2/game.sav", 1, "game.sav"},
        {"Z:\\a/b\\c", 1, "c"},
        {"C:game.sav", 1, "game.sav"},
    };
    for (const NameCase& c : cases) EXPECT_STREQ(Platform_FileName(c.path, c.backslash), c.name) << c.path;
}

// A process id that is certainly not running: a child that has ended and been reaped.
long EndedProcessId() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is reaped, an ended child still holds its process id and would look alive to a
    // check by signal.
    waitpid(child, nullptr, 0);
    return (long)child;
}

TEST_F(PlatformFilesTest, OnlyTemporaryFilesOfEndedProcessesAreRemoved) {
    std::string path = dir + "/game.sav";
    // The parent process stands for one that is still running and may yet finish its write.
    std::string ended = std::to_string(EndedProcessId()), running = std::to_string((long)getppid());
    // To be removed, an entry must be a plain file named exactly as the save, then ".tmp." and a
    // process id. An id with a leading zero or a trailing letter does not count, so files that
    // merely look similar stay.
    struct EntryCase {
        std::string name;
        bool folder;
        bool removed;
    } cases[] = {
        {"game.sav.tmp." + ended, false, true},
        {"game.sav.tmp." + std::to_string((long)getpid()), false, true},  // an earlier process with this id
        {"game.sav.tmp." + running, false, false},
        {"game.sav.tmp." + ended + "x", false, false},
        {"game.sav.tmp.0" + ended, false, false},
        {"game.sav.tmp.", false, false},
        {"other.sav.tmp." + ended, false, false},
        {"xgame.sav.tmp." + ended, false, false},
        {"game.sav.lock", false, false},
        {"game.sav", false, false},
        {"game.sav.tmp.1" + ended, true, false},  // a folder is never removed
    };
    for (const EntryCase& c : cases) {
        if (c.folder) std::filesystem::create_directories(dir + "/" + c.name);
        else WriteBytes(dir + "/" + c.name, {1});
    }
    testing::internal::CaptureStdout();
    int removed = Platform_RemoveStaleTemps(path.c_str(), "[test]");
    std::string log = testing::internal::GetCapturedStdout();
    // The two are the file of the ended process and the one that carries this process's own id.
    EXPECT_EQ(removed, 2) << log;
    for (const EntryCase& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir + "/" + c.name), !c.removed) << c.name;
    EXPECT_NE(log.find("[test] removed '" + dir + "/game.sav.tmp." + ended +
                       "', left by a write that process " + ended + " did not finish (it has ended)\n"),
              std::string::npos)
        << log;
    testing::internal::CaptureStdout();
    // A folder that does not exist and an empty path both count as nothing to remove, without a
    // log line.
    EXPECT_EQ(Platform_RemoveStaleTemps((dir + "/missing/game.sav").c_str(), "[test]"), 0);
    EXPECT_EQ(Platform_RemoveStaleTemps("", "[test]"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PlatformFilesTest, PerUserFolderFollowsTheOverrideThenXdgThenHome) {
    // A null input means that the variable is unset, and a null result that no folder can be
    // named. The override is used as it is, while the other two get "mv8pc" added. A relative XDG
    // path is passed over in favour of HOME, and the result ends in exactly one slash.
    struct DirCase {
        const char* userDir;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/a/b", "/x", "/h", "/a/b/"},
        {"/a/b/", nullptr, nullptr, "/a/b/"},
        {nullptr, "/x/data", "/h", "/x/data/mv8pc/"},
        {nullptr, "relative", "/h", "/h/.local/share/mv8pc/"},
        {nullptr, nullptr, "/h/", "/h/.local/share/mv8pc/"},
        {nullptr, nullptr, nullptr, nullptr},
    };
    const char* home = getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    std::string savedHome = home ? home : "";
    const char* xdg = getenv("XDG_DATA_HOME");
    std::string savedXdg = xdg ? xdg : "";
    for (const DirCase& c : cases) {
        auto put = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
        put("MV8PC_USER_DIR", c.userDir);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        Platform_ForgetUserDir();
        testing::internal::CaptureStdout();
        const char* got = Platform_UserDir();
        testing::internal::GetCapturedStdout();
        if (c.expected) EXPECT_STREQ(got, c.expected);
        else EXPECT_EQ(got, nullptr);
    }
    // The last case leaves HOME unset, so there is something to put back just when it was set
    // before.
    if (home) setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    // None of the three levels exists yet, so making the folder has to create its parents as well.
    setenv("MV8PC_USER_DIR", (dir + "/deep/er/folder").c_str(), 1);
    Platform_ForgetUserDir();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Platform_MakeUserDir(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/deep/er/folder"));
}

TEST_F(PlatformFilesTest, StampsIdentityAndLocks) {
    std::string a = dir + "/a", b = dir + "/b", link = dir + "/l";
    WriteBytes(a, {1, 2, 3});
    WriteBytes(b, {1, 2, 3});
    std::filesystem::create_symlink(a, link);
    u64 size = 0, time = 0;
    EXPECT_EQ(Platform_FileStamp(a.c_str(), &size, &time), 0);
    EXPECT_EQ(size, 3u);
    // A missing file gives 1, which callers can tell from the 0 of a stamp that was read.
    EXPECT_EQ(Platform_FileStamp((dir + "/none").c_str(), &size, &time), 1);
    EXPECT_EQ(Platform_SameFile(a.c_str(), link.c_str()), 1);
    // The two files hold the same bytes, so it is the file itself that is compared and not its
    // content.
    EXPECT_EQ(Platform_SameFile(a.c_str(), b.c_str()), 0);
    char buf[4096];
    EXPECT_EQ(Platform_FinalPath(a.c_str(), buf, sizeof buf), 0);
    // 1 says that the path went through a link, 0 that it was already final, and -1 that the
    // buffer is too small for the result.
    EXPECT_EQ(Platform_FinalPath(link.c_str(), buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), std::filesystem::canonical(a).string());
    EXPECT_EQ(Platform_FinalPath(link.c_str(), buf, 3), -1);
    std::string lock = dir + "/x.lock";
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 1);
    // The lock is refused even to the process that holds it, so a second user within one process
    // is caught too.
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 0);
    Platform_UnlockFiles();
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 1);
    Platform_UnlockFiles();
}

}  // namespace
