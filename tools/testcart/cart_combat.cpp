// The test cartridge's battle rounds, actions, arena and supports.
#include "tools/testcart/testcart.h"

void WriteTestCartCombat(u8* image) { (void)image; }
