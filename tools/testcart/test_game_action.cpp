// The test program's game action: MV8PC_TEST_GAME_ACTION=6 makes the first save-menu result
// the link arena's action, once; unset, the save menu's own result. Any other value is refused
// (reported once).
#include <cstdlib>
#include "game/engine/gamectrl.h"
#include "port/log.h"

int TakeTestSaveMenuAction(int action) {
    static bool taken = false;
    if (taken) return action;
    taken = true;
    const char* value = getenv("MV8PC_TEST_GAME_ACTION");
    if (!value || !*value) return action;
    char* end = nullptr;
    long wanted = strtol(value, &end, 10);
    if (*end || wanted != 6) {
        PORT_LOG_LIMITED(1, "[test] MV8PC_TEST_GAME_ACTION=%s is not taken (6: the link arena)\n", value);
        return action;
    }
    PortLog("[gamectrl] the save menu's result becomes game action 6 (the link arena)\n");
    return (int)wanted;
}
