/*
 * Each encoder writes a four-byte header and then the packed body in one pass over the input. The
 * header holds the type, the unpacked size and, for Huffman, the unit width. Empty input gives
 * just the header, with the tree after it for Huffman.
 */
#include "tests/support/streams.h"

// Least significant byte first: type 1 and size 5 give 10 05 00 00 in hex.
static void PutHeader(Bytes* out, int type, size_t size) {
    unsigned h = (unsigned)(type << 4) | (unsigned)size << 8;
    for (int i = 0; i < 4; i++) out->push_back((unsigned char)(h >> (8 * i)));
}

Bytes EncodeLZ77(const Bytes& data) {
    Bytes out;
    PutHeader(&out, 1, data.size());
    size_t i = 0;
    while (i < data.size()) {
        // Room for the flags of up to eight items, set from bit 7 down as references are chosen.
        size_t flagAt = out.size();
        out.push_back(0);
        for (int bit = 7; bit >= 0 && i < data.size(); bit--) {
            size_t bestLen = 0, bestDist = 0;
            // A match may run on into bytes it produces itself: six equal bytes become a literal
            // and a reference of length 5, distance 1.
            for (size_t dist = 1; dist <= 4096 && dist <= i; dist++) {
                size_t len = 0;
                while (len < 18 && i + len < data.size() && data[i + len] == data[i + len - dist]) len++;
                if (len > bestLen) bestLen = len, bestDist = dist;
            }
            if (bestLen >= 3) {
                out[flagAt] |= (unsigned char)(1 << bit);
                // Length 5 at distance 300 gives 0x21 0x2B.
                out.push_back((unsigned char)((bestLen - 3) << 4 | (bestDist - 1) >> 8));
                out.push_back((unsigned char)(bestDist - 1));
                i += bestLen;
            } else {
                out.push_back(data[i++]);
            }
        }
    }
    return out;
}

Bytes EncodeRL(const Bytes& data) {
    Bytes out;
    PutHeader(&out, 3, data.size());
    size_t i = 0;
    while (i < data.size()) {
        size_t run = 1;
        while (run < 130 && i + run < data.size() && data[i + run] == data[i]) run++;
        if (run >= 3) {
            out.push_back((unsigned char)(0x80 | (run - 3)));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // No run of three starts at i here, so the loop takes at least one byte and n - 1 can't
        // wrap.
        size_t start = i, n = 0;
        while (n < 128 && i < data.size()) {
            size_t r = 1;
            while (r < 3 && i + r < data.size() && data[i + r] == data[i]) r++;
            if (r >= 3) break;
            i++, n++;
        }
        out.push_back((unsigned char)(n - 1));
        out.insert(out.end(), data.begin() + start, data.begin() + start + n);
    }
    return out;
}

Bytes EncodeHuff4(const Bytes& units, int unitBits) {
    size_t size = units.size() * unitBits / 8;
    Bytes out;
    PutHeader(&out, 2, size);
    out[0] |= (unsigned char)unitBits;
    // Tree: size byte 3; root (internal children at +6, +7); left node with data children
    // at +8, +9; right node with data children at +10, +11.
    const unsigned char tree[8] = {3, 0x00, 0xC0, 0xC1, 0, 1, 2, 3};
    out.insert(out.end(), tree, tree + 8);
    unsigned word = 0;
    int bits = 0;
    for (unsigned char u : units) {
        // The first symbol takes the top bits: 1 then 2 give 0x60000000, stored as 00 00 00 60.
        word |= (unsigned)(u & 3) << (30 - bits);
        bits += 2;
        if (bits == 32) {
            for (int i = 0; i < 4; i++) out.push_back((unsigned char)(word >> (8 * i)));
            word = 0, bits = 0;
        }
    }
    if (bits)
        for (int i = 0; i < 4; i++) out.push_back((unsigned char)(word >> (8 * i)));
    return out;
}
