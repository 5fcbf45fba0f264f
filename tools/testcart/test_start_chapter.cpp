// The test program's start chapter: MV8PC_TEST_CHAPTER=N (0-78) makes a new game start in
// chapter N; unset, or not a chapter, the game's own start (a wrong value is reported once).
#include <cstdlib>
#include "game/engine/gamectrl.h"
#include "port/log.h"

int GetTestStartChapter() {
    const char* value = getenv("MV8PC_TEST_CHAPTER");
    if (!value || !*value) return -1;
    char* end = nullptr;
    long chapter = strtol(value, &end, 10);
    if (*end || chapter < 0 || chapter >= kChapterCount) {
        PORT_LOG_LIMITED(1, "[test] MV8PC_TEST_CHAPTER=%s is no chapter (0-%d): the game's own start\n", value,
                         kChapterCount - 1);
        return -1;
    }
    return (int)chapter;
}
