// The sine table the rotation routines read: 4096 = 1.0, 256 steps a turn, with a further
// quarter turn so that the cosine of every angle is entry angle + 64.
#include <cmath>
#include "tools/testcart/testcart.h"

void WriteTestCartSinLookup(u8* image) {
    for (int i = 0; i < 256 + 64; i++)
        CartPut16(image, kTestCartSinLookup + 2 * i, (u16)(s16)std::lround(4096.0 * std::sin(2.0 * M_PI * i / 256.0)));
}
