// The test process has the handheld's regions mapped and the test cartridge loaded, as the
// program has them after its start-up.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "port/memmap.h"
#include "port/ramfunc.h"
#include "port/updater.h"
#include "tests/support/temp_dir.h"

// The test process never asks for releases from a background thread (the display settings
// start the check); the updater's own tests put in hooks of their own.
static int NoUpdateCheck() { return 0; }

int main(int argc, char** argv) {
    // Whatever a test brings up of SDL's audio plays into SDL's dummy driver, never the
    // machine's sound device (SDL reads its environment once, at its first use).
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    // The same for video: SDL keeps its own copy of the environment from its first use, so in
    // one process running many tests a driver a later test names would not reach it.
    setenv("SDL_VIDEO_DRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    // Death tests start a fresh copy of this program, so state a test left behind (fault
    // sites, session ranges) never leaks into the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gUpdateHooks.updatesOn = NoUpdateCheck;
    // Listing the tests needs no machine.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (PortMemInit(MV8PC_TEST_CART) != 0) {
        fprintf(stderr, "tests: cannot load the test cartridge %s\n", MV8PC_TEST_CART);
        return 1;
    }
    // The fast routines' RAM slots, which the game entry fills at start-up (the movement flood
    // fill, for one, is only reached through its slot).
    StoreRoutinesToIRAM();
    if (TestTempDirs_Install() != 0) return 1;
    return RUN_ALL_TESTS();
}
