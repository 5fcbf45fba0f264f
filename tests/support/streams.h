// Encoders for the handheld's compressed formats, to build the streams the tests unpack.
#pragma once
#include <vector>

typedef std::vector<unsigned char> Bytes;

// LZ77 (type 1), greedy: back-references of 3-18 bytes up to 4096 bytes back.
Bytes EncodeLZ77(const Bytes& data);
// Run length (type 3): runs of 3-130 equal bytes, literal groups of 1-128.
Bytes EncodeRL(const Bytes& data);
// Huffman (type 2) over the symbols 0-3 with a fixed two-bit code; unitBits is 4 or 8 and
// every data unit must be below 4.
Bytes EncodeHuff4(const Bytes& units, int unitBits);
