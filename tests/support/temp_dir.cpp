#include "tests/support/temp_dir.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

const char kRootVariable[] = "MV8PC_TEST_TMPDIR";

std::string sRoot;
pid_t sOwner = -1;  // the process that made sRoot; only it removes anything

// The program's folder: the one a parent test program made, or a new one.
int OpenRoot() {
    if (!sRoot.empty()) return 0;
    const char* inherited = getenv(kRootVariable);
    struct stat st;
    if (inherited && *inherited && stat(inherited, &st) == 0 && S_ISDIR(st.st_mode)) {
        sRoot = inherited;
        return 0;
    }
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mv8pc-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        fprintf(stderr, "tests: cannot make a folder %s: %s\n", pattern.c_str(), strerror(errno));
        return -1;
    }
    // Open to other users, as the temporary folder itself is: some tests drop to an ordinary
    // user in a folder of their own below it.
    chmod(pattern.c_str(), 0755);
    sRoot = pattern;
    sOwner = getpid();
    setenv(kRootVariable, sRoot.c_str(), 1);
    return 0;
}

void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) fprintf(stderr, "tests: cannot remove %s: %s\n", path.c_str(), ec.message().c_str());
}

bool Owned() { return !sRoot.empty() && sOwner == getpid(); }

class TempDirCleaner : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        if (!Owned()) return;
        std::error_code ec;
        std::vector<std::filesystem::path> made;
        for (const auto& entry : std::filesystem::directory_iterator(sRoot, ec)) made.push_back(entry.path());
        for (const auto& path : made) Remove(path);
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        if (!Owned()) return;
        Remove(sRoot);
        unsetenv(kRootVariable);
        sRoot.clear();
    }
};

}  // namespace

int TestTempDirs_Install() {
    if (OpenRoot() != 0) return -1;
    testing::UnitTest::GetInstance()->listeners().Append(new TempDirCleaner);
    return 0;
}

std::string MakeTempDir() {
    // The test program made it before its first test; without one nothing can be written.
    if (OpenRoot() != 0) abort();
    std::string pattern = sRoot + "/XXXXXX";
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder in " << sRoot << ": " << strerror(errno);
        return sRoot + "/unmade";
    }
    return pattern;
}
