// The test cartridge's target lists, hazards, item use and staff effects.
#include "tools/testcart/testcart.h"

void WriteTestCartCombatRules(u8* image) { (void)image; }
