#include "port/sha1.h"
#include <cstring>

static inline u32 Rol(u32 v, int n) { return (v << n) | (v >> (32 - n)); }

void Sha1Init(Sha1Ctx* ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
    ctx->state[4] = 0xC3D2E1F0;
    ctx->length = 0;
    ctx->used = 0;
}

void Sha1Block(Sha1Ctx* ctx, const u8 block[64]) {
    u32 w[80];
    for (int i = 0; i < 16; i++)
        w[i] = (u32)block[i * 4] << 24 | (u32)block[i * 4 + 1] << 16 | (u32)block[i * 4 + 2] << 8 | block[i * 4 + 3];
    for (int i = 16; i < 80; i++) w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    u32 a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3], e = ctx->state[4];
    for (int i = 0; i < 80; i++) {
        u32 f, k;
        if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
        else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
        else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
        else { f = b ^ c ^ d; k = 0xCA62C1D6; }
        u32 t = Rol(a, 5) + f + e + k + w[i];
        e = d; d = c; c = Rol(b, 30); b = a; a = t;
    }
    ctx->state[0] += a; ctx->state[1] += b; ctx->state[2] += c; ctx->state[3] += d; ctx->state[4] += e;
}

void Sha1Add(Sha1Ctx* ctx, const void* data, size_t length) {
    const u8* p = static_cast<const u8*>(data);
    ctx->length += length;
    if (ctx->used) {
        size_t take = 64 - ctx->used < length ? 64 - ctx->used : length;
        memcpy(ctx->block + ctx->used, p, take);
        ctx->used += (u32)take; p += take; length -= take;
        if (ctx->used < 64) return;
        Sha1Block(ctx, ctx->block);
        ctx->used = 0;
    }
    for (; length >= 64; p += 64, length -= 64) Sha1Block(ctx, p);
    memcpy(ctx->block, p, length);
    ctx->used = (u32)length;
}

void Sha1Hex(Sha1Ctx* ctx, char out[41]) {
    u64 bits = ctx->length * 8;
    u8 pad = 0x80;
    Sha1Add(ctx, &pad, 1);
    pad = 0;
    while (ctx->used != 56) Sha1Add(ctx, &pad, 1);
    u8 len[8];
    for (int i = 0; i < 8; i++) len[i] = (u8)(bits >> (56 - 8 * i));
    Sha1Add(ctx, len, 8);
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 20; i++) {
        u32 byte = ctx->state[i / 4] >> (24 - 8 * (i % 4)) & 0xFF;
        out[i * 2] = kHex[byte >> 4];
        out[i * 2 + 1] = kHex[byte & 15];
    }
    out[40] = 0;
}
