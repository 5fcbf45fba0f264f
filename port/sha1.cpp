/*
 * Computes SHA-1 digests over data fed in pieces of any size. Sha1Add keeps a partial block in the
 * context and hands whole 64-byte blocks to Sha1Blocks, which picks the portable or the
 * SHA-instruction compression on each call. Both take and leave the same five state words in the
 * same order, so one digest may pass through either. Sha1Hex pads by way of Sha1Add and so uses up
 * the context: Sha1Init must run again before the next message.
 */
#include "port/sha1.h"
#include <immintrin.h>
#include <cstring>
#include <utility>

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

void Sha1BlocksPortable(u32 state[5], const u8* data, size_t count) {
    for (; count; count--, data += 64) {
        u32 w[80];
        // The bytes are joined by shifts, most significant first, so the words do not depend on
        // the host's byte order and `data` needs no alignment.
        for (int i = 0; i < 16; i++)
            w[i] = (u32)data[i * 4] << 24 | (u32)data[i * 4 + 1] << 16 | (u32)data[i * 4 + 2] << 8 | data[i * 4 + 3];
        for (int i = 16; i < 80; i++) w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        u32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        for (int i = 0; i < 80; i++) {
            u32 f, k;
            if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
            else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
            else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
            else { f = b ^ c ^ d; k = 0xCA62C1D6; }
            u32 t = Rol(a, 5) + f + e + k + w[i];
            e = d; d = c; c = Rol(b, 30); b = a; a = t;
        }
        state[0] += a; state[1] += b; state[2] += c; state[3] += d; state[4] += e;
    }
}

// Four rounds (group g of 20) with the SHA instructions: the message words of group g are in
// m[g % 4], the E value alternates between e[0] and e[1]; the schedule of the later groups is
// worked out in the message registers as the rounds go.
template <int g>
[[gnu::always_inline, gnu::target("sha,sse4.1")]] static inline void ShaNiGroup(__m128i& abcd, __m128i* e,
                                                                                __m128i* m) {
    constexpr int cur = g % 4, ex = g % 2;
    if constexpr (g == 0)
        e[0] = _mm_add_epi32(e[0], m[0]);
    else
        e[ex] = _mm_sha1nexte_epu32(e[ex], m[cur]);
    // This must come before the rounds change abcd: its top word is the A that, rotated by 30,
    // becomes E four rounds later.
    e[1 - ex] = abcd;
    // The words of a later group k are built in m[k % 4] over the three groups before it. Group 4
    // uses m[0]: msg1 at g = 1, the xor at g = 2, msg2 at g = 3. The bounds on g end the work with
    // the words of group 19.
    if constexpr (g >= 3 && g <= 18) m[(g + 1) % 4] = _mm_sha1msg2_epu32(m[(g + 1) % 4], m[cur]);
    abcd = _mm_sha1rnds4_epu32(abcd, e[ex], g / 5);
    if constexpr (g >= 1 && g <= 16) m[(g + 3) % 4] = _mm_sha1msg1_epu32(m[(g + 3) % 4], m[cur]);
    if constexpr (g >= 2 && g <= 17) m[(g + 2) % 4] = _mm_xor_si128(m[(g + 2) % 4], m[cur]);
}

template <int... g>
[[gnu::always_inline, gnu::target("sha,sse4.1")]] static inline void ShaNiRounds(__m128i& abcd, __m128i* e,
                                                                                 __m128i* m,
                                                                                 std::integer_sequence<int, g...>) {
    (ShaNiGroup<g>(abcd, e, m), ...);
}

[[gnu::target("sha,sse4.1")]] void Sha1BlocksShaNi(u32 state[5], const u8* data, size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607ll, 0x08090A0B0C0D0E0Fll);
    // The instructions expect A in the highest lane, so 0x1B reverses the four words; the same
    // shuffle restores the order at the end.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32((int)state[4], 0, 0, 0);
    for (; count; count--, data += 64) {
        const __m128i abcdSaved = abcd, eSaved = e0;
        __m128i m[4], e[2] = {e0, e0};
        for (int i = 0; i < 4; i++)
            m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        ShaNiRounds(abcd, e, m, std::make_integer_sequence<int, 20>{});
        e0 = _mm_sha1nexte_epu32(e[0], eSaved);   // group 19 left the next E source in e[0]
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = (u32)_mm_extract_epi32(e0, 3);
}

bool Sha1HasShaInstructions() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
}

// The compression for this processor, from the features the runtime read at start-up. Asked
// each time rather than kept in a variable of ours, so that nothing a save state carries to
// another machine can pick instructions that machine lacks.
static void Sha1Blocks(u32 state[5], const u8* data, size_t count) {
    if (Sha1HasShaInstructions())
        Sha1BlocksShaNi(state, data, count);
    else
        Sha1BlocksPortable(state, data, count);
}

void Sha1Block(Sha1Ctx* ctx, const u8 block[64]) { Sha1Blocks(ctx->state, block, 1); }

void Sha1Add(Sha1Ctx* ctx, const void* data, size_t length) {
    const u8* p = static_cast<const u8*>(data);
    ctx->length += length;
    if (ctx->used) {
        // With 60 bytes waiting and 10 added, 4 complete the block and the other 6 are stored at
        // the end of the function.
        size_t take = 64 - ctx->used < length ? 64 - ctx->used : length;
        memcpy(ctx->block + ctx->used, p, take);
        ctx->used += (u32)take; p += take; length -= take;
        if (ctx->used < 64) return;
        Sha1Block(ctx, ctx->block);
        ctx->used = 0;
    }
    if (length >= 64) {
        Sha1Blocks(ctx->state, p, length / 64);
        p += length & ~(size_t)63;
        length &= 63;
    }
    // Fewer than 64 bytes remain and nothing is waiting, so the tail goes to the start of the
    // block.
    memcpy(ctx->block, p, length);
    ctx->used = (u32)length;
}

void Sha1Hex(Sha1Ctx* ctx, char out[41]) {
    // Taken before the padding, which also goes through Sha1Add and raises the length.
    u64 bits = ctx->length * 8;
    u8 pad = 0x80;
    Sha1Add(ctx, &pad, 1);
    // Zeros run up to byte 56, leaving room for the length. After a 60-byte message the 0x80 makes
    // 61, three zeros finish that block and 56 more fill the next.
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
