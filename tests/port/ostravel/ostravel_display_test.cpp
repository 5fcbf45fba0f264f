// The display options reaching the window (SDL's dummy video driver), the run's one update
// check, and the command line's window size through the whole program.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <SDL3/SDL.h>
#include "port/ostravel/ostravel_display.h"
#include "port/ostravel/ostravel_options.h"
#include "port/platform_sdl.h"
#include "port/render.h"
#include "port/updater.h"
#include "tests/support/dummy_window.h"
#include "tests/support/run_program.h"

namespace {

// Counts the calls of the replaced hook; SetUp sets it back to 0 for the next test.
int sUpdateChecks;
int CountUpdateCheck() {
    sUpdateChecks++;
    return 0;   // updates off: the check goes no further
}

// Opens a window on the dummy driver for a test and closes it afterwards. Options, update hooks
// and the record of what was already applied are global, so SetUp clears them and TearDown puts
// the hooks and options back.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override {
        Ostravel_ResetOptions();
        savedHooks = gUpdateHooks;
        // Replaced before anything is applied, because the first apply is what asks this hook.
        gUpdateHooks.updatesOn = CountUpdateCheck;
        sUpdateChecks = 0;
        // The check starts once per run, and all tests here share one process; without this reset
        // only the first test would see it start.
        PortUpdate_ResetForTest();
        Ostravel_ForgetDisplayApplied();
        std::string log;
        ASSERT_EQ(OpenDummyWindow(&log), 0) << log;
        int count = 0;
        SDL_Window** windows = SDL_GetWindows(&count);
        ASSERT_EQ(count, 1);
        window = windows[0];
        // Only the list belongs to the caller; the window it points to stays open.
        SDL_free(windows);
    }
    void TearDown() override {
        Platform_Shutdown();
        gUpdateHooks = savedHooks;
        PortUpdate_ResetForTest();
        Ostravel_ResetOptions();
    }
    // Applies and returns what was logged.
    std::string Apply(int index) {
        testing::internal::CaptureStdout();
        Ostravel_ApplyDisplay(index);
        return testing::internal::GetCapturedStdout();
    }
    std::string Size() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return std::to_string(w) + "x" + std::to_string(h);
    }
    SDL_RendererLogicalPresentation Presentation() {
        int w, h;
        // Preset to a mode that no test expects, so a query that fails cannot pass as a match.
        SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
        SDL_GetRenderLogicalPresentation(SDL_GetRenderer(window), &w, &h, &mode);
        return mode;
    }

    SDL_Window* window = nullptr;
    UpdateHooks savedHooks;
};

TEST_F(DisplayTest, EachOptionReachesTheWindowWhenItsIndexOrAllAreApplied) {
    struct Case {
        const char* what;
        int windowSize, scaling;
        int index;
        const char* size;   // the dummy display is 1024 x 768: the chosen scale is 3
        SDL_RendererLogicalPresentation presentation;
    };
    const Case cases[] = {
        {"all, window size 2", 2, 0, -1, "480x320", SDL_LOGICAL_PRESENTATION_INTEGER_SCALE},
        {"all, window size chosen", 0, 0, -1, "720x480", SDL_LOGICAL_PRESENTATION_INTEGER_SCALE},
        {"all, letterbox", 0, 1, -1, "720x480", SDL_LOGICAL_PRESENTATION_LETTERBOX},
        {"all, stretch at 4", 4, 2, -1, "960x640", SDL_LOGICAL_PRESENTATION_STRETCH},
        {"the window size only", 2, 1, (int)kDisplayOptWindowSize, "480x320", SDL_LOGICAL_PRESENTATION_INTEGER_SCALE},
        {"the scaling only", 2, 1, (int)kDisplayOptScaling, "720x480", SDL_LOGICAL_PRESENTATION_LETTERBOX},
        {"the smoothing brings the scaling", 2, 2, (int)kDisplayOptSmoothing, "720x480",
         SDL_LOGICAL_PRESENTATION_STRETCH},
        {"the fullscreen only", 2, 1, (int)kDisplayOptFullscreen, "720x480", SDL_LOGICAL_PRESENTATION_INTEGER_SCALE},
    };
    for (const Case& c : cases) {
        // A known start for each case: three times 240x160 is 720x480, with integer scaling. A
        // case that still shows these values proves that the option was not applied.
        Platform_SetWindowScale(3);
        Platform_SetScaling(0, 0);
        // Both options are set even where the index picks one, so a value that leaks through
        // without being applied is caught.
        Ostravel_SetOption(kDisplayOptWindowSize, c.windowSize);
        Ostravel_SetOption(kDisplayOptScaling, c.scaling);
        Apply(c.index);
        EXPECT_EQ(Size(), c.size) << c.what;
        EXPECT_EQ(Presentation(), c.presentation) << c.what;
    }
}

TEST_F(DisplayTest, FullscreenFollowsTheOption) {
    Ostravel_SetOption(kDisplayOptFullscreen, 1);
    Apply(-1);
    // A window system may carry out the change later; the flags are reliable only after waiting
    // for it.
    SDL_SyncWindow(window);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    Ostravel_SetOption(kDisplayOptFullscreen, 0);
    Apply((int)kDisplayOptFullscreen);
    SDL_SyncWindow(window);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(DisplayTest, WidescreenWidensThePictureAndTheWindowAndBack) {
    Ostravel_SetOption(kDisplayOptWidescreen, 1);
    std::string log = Apply(-1);
    // The picture grows to 284 pixels across at the same height: 284 * 3 = 852 and 160 * 3 = 480.
    EXPECT_EQ(Size(), "852x480");
    EXPECT_EQ(gRenderWideOn, 1u);
    EXPECT_NE(log.find("[sdl] picture 284x160\n"), std::string::npos) << log;
    // Applying the same value again changes nothing.
    EXPECT_EQ(Apply((int)kDisplayOptWidescreen).find("[sdl] picture"), std::string::npos);

    // Going back has to undo the window size as well as the picture, this time through the
    // option's own index.
    Ostravel_SetOption(kDisplayOptWidescreen, 0);
    log = Apply((int)kDisplayOptWidescreen);
    EXPECT_EQ(Size(), "720x480");
    EXPECT_EQ(gRenderWideOn, 0u);
    EXPECT_NE(log.find("[sdl] picture 240x160\n"), std::string::npos) << log;
}

// The hook answers that updates are off, and even so the later applies must not ask again.
TEST_F(DisplayTest, TheUpdateCheckStartsWithTheFirstApplyOnly) {
    Apply(-1);
    Apply((int)kDisplayOptWindowSize);
    Apply(-1);
    EXPECT_EQ(sUpdateChecks, 1);
}

TEST(DisplayProgram, TheCommandLinesScaleSizesTheProgramsWindow) {
    // The started program inherits this environment, and a scale set there by whoever runs the
    // tests could interfere with the one under test.
    unsetenv("MV8PC_SCALE");
    // A folder of its own keeps the options file of the person running the tests out of the
    // result.
    std::string userDir = MakeTempDir();
    ProgramRun run = RunTestProgram({"--no-save", "--scale", "2", MV8PC_TEST_CART},
                                    {"MV8PC_FRAMES=3", "MV8PC_USER_DIR=" + userDir});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The switch arrives as the window_size option, and the next line shows that it reached the
    // window: 2 * 240 by 2 * 160.
    EXPECT_NE(run.out.find("[ostravel] command line: window_size = 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[sdl] window 480x320 (scale 2)\n"), std::string::npos) << run.out;
}

}  // namespace
