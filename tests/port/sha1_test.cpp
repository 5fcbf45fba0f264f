// SHA-1: the processor's SHA instructions give the portable code's digest for every length
// and for data added in pieces.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "port/sha1.h"

namespace {

// A linear congruential generator fills the buffer, so a seed gives the same bytes on each run.
// The top byte is taken because the low bits of such a generator repeat after short periods.
std::vector<u8> Bytes(size_t n, u32 seed) {
    std::vector<u8> out(n);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1664525u + 1013904223u;
        out[i] = (u8)(seed >> 24);
    }
    return out;
}

TEST(Sha1Test, ShaInstructionsCompressLikeThePortableCode) {
    if (!Sha1HasShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
    for (size_t blocks : {1u, 2u, 7u, 64u}) {
        const std::vector<u8> data = Bytes(64 * blocks, (u32)blocks);
        u32 portable[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
        u32 ni[5];
        // Both versions update the state in place, so the copy is made before the portable code
        // changes it.
        memcpy(ni, portable, sizeof ni);
        Sha1BlocksPortable(portable, data.data(), blocks);
        Sha1BlocksShaNi(ni, data.data(), blocks);
        for (int i = 0; i < 5; i++) EXPECT_EQ(ni[i], portable[i]) << blocks << " blocks, word " << i;
    }
}

TEST(Sha1Test, DigestsOfKnownTextsInAnyPieces) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The 56-byte text needs a second block: with the 0x80 byte and the 8-byte length it comes to
    // 65 bytes, one over 64.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const Case& c : cases) {
        for (size_t piece : {1u, 63u, 64u, 1000u}) {
            Sha1Ctx ctx;
            Sha1Init(&ctx);
            // An empty text skips this loop, so its digest comes from Sha1Init and Sha1Hex alone.
            for (size_t at = 0; at < c.text.size(); at += piece)
                Sha1Add(&ctx, c.text.data() + at, std::min(piece, c.text.size() - at));
            char hex[41];
            Sha1Hex(&ctx, hex);
            EXPECT_STREQ(hex, c.digest) << c.text.size() << " bytes in pieces of " << piece;
        }
    }
}

}  // namespace
