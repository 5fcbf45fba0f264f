// The test process has the handheld's regions mapped and the test cartridge loaded, as the
// program has them after its start-up.
#include <gtest/gtest.h>
#include <cstdio>
#include "port/memmap.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Death tests start a fresh copy of this program, so state a test left behind (fault
    // sites, session ranges) never leaks into the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Listing the tests needs no machine.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (PortMemInit(MV8PC_TEST_CART) != 0) {
        fprintf(stderr, "tests: cannot load the test cartridge %s\n", MV8PC_TEST_CART);
        return 1;
    }
    return RUN_ALL_TESTS();
}
