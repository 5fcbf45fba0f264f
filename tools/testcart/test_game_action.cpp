// The test program only: MV8PC_TEST_GAME_ACTION=N makes the title's placeholder leave next
// action N (1: the demo turn, which runs the class reel first) in place of New Game (0).
#include <cstdio>
#include <cstdlib>
#include "port/log.h"

extern int gPendingTitleGameAction;

namespace {
[[maybe_unused]] const bool sTestGameActionRead = [] {
    const char* value = getenv("MV8PC_TEST_GAME_ACTION");
    if (!value) return false;
    char* end = nullptr;
    long code = strtol(value, &end, 10);
    if (end == value || *end || code < 0 || code > 3) {
        fprintf(stderr, "MV8PC_TEST_GAME_ACTION '%s' is not a next-action code (0-3): left at 0\n", value);
        return false;
    }
    gPendingTitleGameAction = (int)code;
    return true;
}();
}  // namespace
