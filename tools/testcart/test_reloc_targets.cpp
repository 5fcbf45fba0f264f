// Host code and data that the test program's relocation table points at.
#include "port/types.h"

extern "C" {
u32 gTestRelocData[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
u32 TestRelocCode() { return 0xC0DEC0DE; }
}
