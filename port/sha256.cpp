/*
 * Computes SHA-256 digests over data fed in pieces. Sha256Add gathers the bytes in the context's
 * 64-byte block and has Sha256Block mix the block into the eight state words whenever it fills.
 * Sha256Hex pads through the same path, so the context must be initialised again before another
 * message; Sha256HexOf runs the whole sequence for data already in one piece.
 */
#include "port/sha256.h"
#include <cstdio>
#include <cstring>

static const u32 kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

static inline u32 Ror(u32 v, int n) { return (v >> n) | (v << (32 - n)); }

static void Sha256Block(Sha256Ctx* ctx, const u8 block[64]) {
    u32 w[64];
    for (int i = 0; i < 16; i++)
        w[i] = (u32)block[i * 4] << 24 | (u32)block[i * 4 + 1] << 16 | (u32)block[i * 4 + 2] << 8 | block[i * 4 + 3];
    for (int i = 16; i < 64; i++) {
        u32 s0 = Ror(w[i - 15], 7) ^ Ror(w[i - 15], 18) ^ (w[i - 15] >> 3);
        u32 s1 = Ror(w[i - 2], 17) ^ Ror(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    u32 a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    u32 e = ctx->state[4], f = ctx->state[5], g = ctx->state[6], h = ctx->state[7];
    for (int i = 0; i < 64; i++) {
        u32 t1 = h + (Ror(e, 6) ^ Ror(e, 11) ^ Ror(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        u32 t2 = (Ror(a, 2) ^ Ror(a, 13) ^ Ror(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The values move from h downwards so that the old ones are read before they are
        // overwritten; e in particular needs the old d.
        h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    ctx->state[0] += a; ctx->state[1] += b; ctx->state[2] += c; ctx->state[3] += d;
    ctx->state[4] += e; ctx->state[5] += f; ctx->state[6] += g; ctx->state[7] += h;
}

void Sha256Init(Sha256Ctx* ctx) {
    static const u32 kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    memcpy(ctx->state, kStart, sizeof kStart);
    ctx->length = 0;
    ctx->used = 0;
}

void Sha256Add(Sha256Ctx* ctx, const void* data, size_t length) {
    const u8* p = static_cast<const u8*>(data);
    ctx->length += length;
    while (length > 0) {
        u32 take = 64 - ctx->used;
        // The comparison is made at the full width of size_t, and the length is narrowed only once
        // it is known to be below 64.
        if (take > length) take = (u32)length;
        memcpy(ctx->block + ctx->used, p, take);
        ctx->used += take;
        p += take;
        length -= take;
        if (ctx->used == 64) {
            Sha256Block(ctx, ctx->block);
            ctx->used = 0;
        }
    }
}

void Sha256Hex(Sha256Ctx* ctx, char out[65]) {
    // The bit count is fixed before the padding, which Sha256Add counts as well.
    u64 bits = ctx->length * 8;
    u8 pad = 0x80;
    Sha256Add(ctx, &pad, 1);
    // If the 0x80 lands past byte 56, the zeros first finish that block and then fill 56 bytes of
    // another.
    u8 zero = 0;
    while (ctx->used != 56) Sha256Add(ctx, &zero, 1);
    u8 len[8];
    for (int i = 0; i < 8; i++) len[i] = (u8)(bits >> (56 - 8 * i));
    Sha256Add(ctx, len, 8);
    // Each call writes eight digits and a terminator that the next call overwrites; the last
    // terminator lands in out[64].
    for (int i = 0; i < 8; i++) snprintf(out + i * 8, 9, "%08x", ctx->state[i]);
}

void Sha256HexOf(const void* data, size_t length, char out[65]) {
    Sha256Ctx ctx;
    Sha256Init(&ctx);
    Sha256Add(&ctx, data, length);
    Sha256Hex(&ctx, out);
}
