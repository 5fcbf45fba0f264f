/*
 * Turns cartridge addresses into image offsets by subtracting kTestCartBase, then fills in the
 * header and the relocation test words through these helpers.
 */
#include <cstring>
#include "tools/testcart/testcart.h"

void CartPut32(u8* image, u32 address, u32 value) {
    // Low byte first whatever the host's byte order: 0x08654320 is stored as 20 43 65 08.
    u8* p = image + (address - kTestCartBase);
    p[0] = (u8)value; p[1] = (u8)(value >> 8); p[2] = (u8)(value >> 16); p[3] = (u8)(value >> 24);
}

void CartPut16(u8* image, u32 address, u16 value) {
    u8* p = image + (address - kTestCartBase);
    p[0] = (u8)value; p[1] = (u8)(value >> 8);
}

void CartPutBytes(u8* image, u32 address, const void* data, u32 length) {
    memcpy(image + (address - kTestCartBase), data, length);
}

void WriteTestCartHeader(u8* image) {
    CartPutBytes(image, 0x080000A0, "MORVANDELL2E", 12);
    CartPutBytes(image, 0x080000AC, "HMVE", 4);
    CartPutBytes(image, 0x080000B0, "01", 2);
    image[0xB2] = 0x96;
    u8 sum = 0;
    // Must follow the writes to 0xA0-0xBC, since the console's BIOS rejects a header whose check
    // byte disagrees with them.
    for (int i = 0xA0; i < 0xBD; i++) sum = (u8)(sum - image[i]);
    image[0xBD] = (u8)(sum - 0x19);
}

void WriteTestCartRelocWords(u8* image) {
    CartPut32(image, kTestRelocReplaced, 0x08654320);
    CartPut32(image, kTestRelocRamRight, 0x0202BCB0);
    // Neither a ROM nor a RAM address, unlike the other five words.
    CartPut32(image, kTestRelocMismatch, 0x12345678);
    CartPut32(image, kTestRelocAddend, 0x08654330);
    CartPut32(image, kTestRelocCode, 0x08654340);
    CartPut32(image, kTestRelocSameTarget, 0x08654350);
}
