// Bit fields of the packed save records: one little-endian bit stream, bit n being bit n % 8
// of byte n / 8.
#pragma once
#include "port/types.h"

inline u32 GetSaveBits(const u8* data, int bit, int width) {
    u32 value = 0;
    for (int i = 0; i < width; i++) {
        int n = bit + i;
        value |= (u32)((data[n >> 3] >> (n & 7)) & 1) << i;
    }
    return value;
}

// Stores the low `width` bits of the value.
inline void SetSaveBits(u8* data, int bit, int width, u32 value) {
    for (int i = 0; i < width; i++) {
        int n = bit + i;
        u8 mask = (u8)(1 << (n & 7));
        data[n >> 3] = (u8)(((value >> i) & 1) ? data[n >> 3] | mask : data[n >> 3] & ~mask);
    }
}
