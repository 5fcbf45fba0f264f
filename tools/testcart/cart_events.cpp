// The test cartridge's event engine and flow commands: nothing. Event scripts, trigger lists
// and chapter event records are content (tools/testcart/campaign/events.txt), not cartridge
// data, so this section writes no bytes.
#include "tools/testcart/testcart.h"

void WriteTestCartEvents(u8* image) { (void)image; }
