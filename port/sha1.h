// SHA-1 with the usual streaming interface: initialise, add bytes in any pieces, finish.
#pragma once
#include "port/types.h"

// The 64-bit field leads, so the layout is the same where u64 aligns to 4 and to 8 bytes.
struct Sha1Ctx {
    u64 length;      // bytes added so far
    u32 state[5];
    u8 block[64];    // bytes waiting for a full block
    u32 used;        // bytes in `block`
};
static_assert(sizeof(Sha1Ctx) == 96);
static_assert(offsetof(Sha1Ctx, block) == 28 && offsetof(Sha1Ctx, used) == 92);

void Sha1Init(Sha1Ctx* ctx);
void Sha1Add(Sha1Ctx* ctx, const void* data, size_t length);
void Sha1Block(Sha1Ctx* ctx, const u8 block[64]);
// The compression of `count` whole blocks into a state of five words: the portable code, and
// the processor's SHA instructions (x86 SHA extensions; only where Sha1HasShaInstructions).
// Sha1Add uses the instructions where the processor has them.
void Sha1BlocksPortable(u32 state[5], const u8* data, size_t count);
void Sha1BlocksShaNi(u32 state[5], const u8* data, size_t count);
bool Sha1HasShaInstructions();
// Finishes the digest into 40 lower-case hexadecimal characters and a terminating zero.
void Sha1Hex(Sha1Ctx* ctx, char out[41]);
