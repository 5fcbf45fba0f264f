// A compressed stream cut off by the end of the image: its header claims 256 bytes, but
// only one block with three literals fits before the cartridge ends.
#include "tools/testcart/testcart.h"

void WriteTestCartBiosStreams(u8* image) {
    static const u8 kTruncatedLZ77[8] = {0x10, 0x00, 0x01, 0x00, 0x00, 'A', 'B', 'C'};
    CartPutBytes(image, kTestCartTruncatedLZ77, kTruncatedLZ77, sizeof(kTruncatedLZ77));
}
