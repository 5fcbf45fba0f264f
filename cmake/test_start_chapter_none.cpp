// The program itself starts every new game in the game's own first chapter (the test
// program's setting is tools/testcart/test_start_chapter.cpp).
#include "game/engine/gamectrl.h"

int GetTestStartChapter() { return -1; }
