// The program's game action after the save menu: always the save menu's own (the test
// program's setting is tools/testcart/test_game_action.cpp).
#include "game/engine/gamectrl.h"

int TakeTestSaveMenuAction(int action) { return action; }
