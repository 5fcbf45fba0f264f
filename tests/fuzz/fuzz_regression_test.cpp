// The fuzz targets' seed inputs and every input a fuzz run found failing, read again with
// the same checks, so a fixed fault stays fixed.
#include <gtest/gtest.h>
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

TEST(FuzzRegression, OptionsFileInputsKeepTheReaderInvariants) { RunInputs("options_file", READ_OPTIONS_FILE); }

TEST(FuzzRegression, OptionSetInputsKeepTheReaderInvariants) { RunInputs("option_set", READ_OPTION_SET); }

}  // namespace
