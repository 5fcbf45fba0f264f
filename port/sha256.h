// SHA-256 (FIPS 180-4) with the streaming interface of the SHA-1 beside it.
#pragma once
#include "port/types.h"

// The 64-bit field leads, so the layout is the same where u64 aligns to 4 and to 8 bytes.
struct Sha256Ctx {
    u64 length;      // bytes added so far
    u32 state[8];
    u8 block[64];    // bytes waiting for a full block
    u32 used;        // bytes in `block`
    u32 reserved;
};
static_assert(sizeof(Sha256Ctx) == 112);
static_assert(offsetof(Sha256Ctx, block) == 40 && offsetof(Sha256Ctx, used) == 104);

void Sha256Init(Sha256Ctx* ctx);
void Sha256Add(Sha256Ctx* ctx, const void* data, size_t length);
// Finishes the digest into 64 lower-case hexadecimal characters and a terminating zero.
void Sha256Hex(Sha256Ctx* ctx, char out[65]);
void Sha256HexOf(const void* data, size_t length, char out[65]);
