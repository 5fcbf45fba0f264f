// The fuzz targets' seed inputs and every input a fuzz run found failing, read again with
// the same checks, so a fixed fault stays fixed.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "fuzz/settings_fuzz.h"
#include "tests/support/run_program.h"

namespace {

void RunInputs(const std::string& target, int mode) {
    int seen = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path folder = std::filesystem::path(MV8PC_SOURCE_DIR) / "fuzz" / kind / target;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::vector<unsigned char> bytes = ReadBytes(entry.path().string());
            testing::internal::CaptureStdout();
            const char* fault = settings_fuzz::RunOne(bytes.data(), bytes.size(), mode);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(fault, nullptr) << entry.path() << ": " << fault;
            seen++;
        }
    }
    Ostravel_SetBindingOps(nullptr);
    Ostravel_ResetOptions();
    Ostravel_ForgetGameOptions();
    EXPECT_GT(seen, 0) << "no inputs for " << target;
}

// The seed inputs are what the program's own writer makes of a state with every option,
// the real binding table and quoted key names: as long as a real options file, so the fuzz
// runs start from one. After a change to the writer, run this test with
// MV8PC_WRITE_FUZZ_SEEDS=1 to write them again.
TEST(FuzzRegression, TheWrittenSeedsAreWhatTheWriterWritesNow) {
    testing::internal::CaptureStdout();
    std::string text = settings_fuzz::SeedText();
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(text.empty());
    EXPECT_GT(text.size(), 5000u);
    EXPECT_NE(text.find("\"Keypad ||\""), std::string::npos) << text;
    for (const char* target : {"options_file", "option_set"}) {
        std::string path = std::string(MV8PC_SOURCE_DIR) + "/fuzz/corpus/" + target + "/written.txt";
        if (getenv("MV8PC_WRITE_FUZZ_SEEDS")) WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
        std::vector<unsigned char> bytes = ReadBytes(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text)
            << path << " is not what the writer writes now: run with MV8PC_WRITE_FUZZ_SEEDS=1";
    }
    Ostravel_SetBindingOps(nullptr);
    Ostravel_ResetOptions();
    Ostravel_ForgetGameOptions();
}

TEST(FuzzRegression, OptionsFileInputsKeepTheReaderInvariants) { RunInputs("options_file", READ_OPTIONS_FILE); }

TEST(FuzzRegression, OptionSetInputsKeepTheReaderInvariants) { RunInputs("option_set", READ_OPTION_SET); }

}  // namespace
