// Message streams of a test's own, coded with the program's Huffman tree: by leaves, or a
// text read as the message compiler reads it (a two-byte leaf wherever the tree has one).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "game/engine/msg.h"

// The bits from the root to every leaf, by the leaf's output word.
inline const std::map<u16, std::vector<int>>& MsgLeafCodes() {
    static const std::map<u16, std::vector<int>> codes = [] {
        std::map<u16, std::vector<int>> out;
        std::vector<std::pair<u32, std::vector<int>>> stack = {{gMsgHuffmanTableCount - 1, {}}};
        while (!stack.empty()) {
            auto [index, bits] = stack.back();
            stack.pop_back();
            const MsgHuffmanNode& node = gMsgHuffmanTable[index];
            if (node.child[1] == kMsgHuffmanLeafMark) {
                out[node.child[0]] = bits;
                continue;
            }
            for (int bit = 0; bit < 2; bit++) {
                std::vector<int> b = bits;
                b.push_back(bit);
                stack.push_back({node.child[bit], b});
            }
        }
        return out;
    }();
    return codes;
}

// A stream of the given leaves (by output word), bits from bit 0 of each byte up, and one
// byte more than the last code needs.
inline std::vector<char> EncodeMsgLeaves(const std::vector<u16>& leaves) {
    std::vector<char> out;
    int bit = 0;
    for (u16 leaf : leaves) {
        for (int b : MsgLeafCodes().at(leaf)) {
            if (bit == 0) out.push_back(0);
            out.back() = (char)(out.back() | b << bit);
            bit = (bit + 1) & 7;
        }
    }
    out.push_back(0);
    return out;
}

// A text and its end leaf; every byte of it must have a leaf of its own.
inline std::vector<char> EncodeMsgText(const std::string& text) {
    std::vector<u16> leaves;
    for (size_t i = 0; i < text.size(); i++) {
        u16 pair = i + 1 < text.size() ? (u16)((u8)text[i] | (u8)text[i + 1] << 8) : 0;
        if (pair > 0xFF && MsgLeafCodes().count(pair)) {
            leaves.push_back(pair);
            i++;
        } else {
            leaves.push_back((u8)text[i]);
        }
    }
    leaves.push_back(0);
    return EncodeMsgLeaves(leaves);
}
