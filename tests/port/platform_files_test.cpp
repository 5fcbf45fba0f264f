#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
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
        std::filesystem::remove_all(dir);
        unsetenv("MV8PC_USER_DIR");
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

    size_t size = 99;
    void* data = Platform_LoadFile(path.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(((char*)data)[4], 0);
    Platform_FreeFile(data);
    EXPECT_EQ(Platform_LoadFile((dir + "/missing").c_str(), &size), nullptr);
    EXPECT_EQ(Platform_LoadFile(dir.c_str(), &size), nullptr);
    // A pipe with nobody writing would block a plain open: it is refused at once instead.
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Platform_LoadFile(fifo.c_str(), &size), nullptr);
}

TEST_F(PlatformFilesTest, PerUserFolderFollowsTheOverrideThenXdgThenHome) {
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
    if (home) setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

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
    EXPECT_EQ(Platform_FileStamp((dir + "/none").c_str(), &size, &time), 1);
    EXPECT_EQ(Platform_SameFile(a.c_str(), link.c_str()), 1);
    EXPECT_EQ(Platform_SameFile(a.c_str(), b.c_str()), 0);
    char buf[4096];
    EXPECT_EQ(Platform_FinalPath(a.c_str(), buf, sizeof buf), 0);
    EXPECT_EQ(Platform_FinalPath(link.c_str(), buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), std::filesystem::canonical(a).string());
    EXPECT_EQ(Platform_FinalPath(link.c_str(), buf, 3), -1);
    std::string lock = dir + "/x.lock";
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 1);
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 0);
    Platform_UnlockFiles();
    EXPECT_EQ(Platform_LockFile(lock.c_str()), 1);
    Platform_UnlockFiles();
}

}  // namespace
