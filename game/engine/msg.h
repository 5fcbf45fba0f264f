// Messages: message ids decoded into text, the trailing-filler cut, the name codes expanded,
// and the articles put before names.
#pragma once
#include "port/types.h"

// One node of the message Huffman tree. An inner node holds the indexes of its children for
// bit 0 and bit 1; a leaf has 0xFFFF in child[1] (bit 31 of the word set) and its output in
// child[0]: the low byte first, then the high byte when it is not 0. The leaf whose child[0]
// is 0 ends a message.
struct MsgHuffmanNode {
    u16 child[2];
};
static_assert(sizeof(MsgHuffmanNode) == 4);

constexpr u16 kMsgHuffmanLeafMark = 0xFFFF;
constexpr int kMsgCount = 3404;             // message ids 0..3403
constexpr int kMsgVirtualFirstUncached = 0x7F50;   // ids from here on are made on every call
constexpr int kMsgNoneActive = 0x7FFFFFFF;         // sActiveMsg when the buffer holds no message

// The areas of the shared message buffer sMsgString (4,096 bytes).
constexpr int kMsgBufferSize = 0x1000;
constexpr int kMsgDecodedArea = 0x555;      // the decoded message and its terminator
constexpr int kMsgExpandCopy = 0x555;       // the copy the name expansion reads
constexpr int kMsgExpandResult = 0xAAA;     // its result, up to 0xDFF
constexpr int kMsgExpandResultEnd = 0xE00;
constexpr int kMsgTactCopy = 0xE00;         // 256 bytes: the copy StrInsertTact reads
constexpr int kMsgTactResult = 0xF00;       // 256 bytes: its result
constexpr int kMsgTactAreaSize = 0x100;

// Codes inside decoded text.
constexpr u8 kMsgCodeEnd = 0x00;
constexpr u8 kMsgCodeArgs2 = 0x10;          // followed by two argument bytes
constexpr u8 kMsgCodeFiller = 0x1F;
constexpr u8 kMsgCodeExt = 0x80;            // followed by one byte that selects a code
constexpr u8 kMsgExtUnsealedName0 = 0x12;   // 0x12..0x15: the name of PlaySt byte 0x1C..0x1F's character
constexpr u8 kMsgExtUnsealedName3 = 0x15;
constexpr u8 kMsgExtTactician = 0x20;
constexpr u8 kMsgExtActionItem = 0x22;

// The program's message data: the stream of each id, the Huffman tree and its root.
extern const char* const gMsgTable[kMsgCount];
extern const MsgHuffmanNode gMsgHuffmanTable[];
extern const u32 gMsgHuffmanTableCount;
extern const MsgHuffmanNode* const gMsgHuffmanTableRoot;

// The articles: "a ", "A ", "an ", "An ".
extern const char* const gStrPrefix[4];

// The decoded text of a message, in the shared message buffer (the next decoding replaces it).
char* GetStringFromIndex(int id);
// The same into the caller's buffer (at least 1,365 bytes), with no cache; returns buffer.
char* GetStringFromIndexInBuffer(int id, char* buffer);
// Decodes one message stream into dest, its terminating 0 included.
void DecodeString(const char* stream, char* dest);
// Decodes at most size bytes (the last of them a terminating 0); the decoder behind DecodeString.
void DecodeStringBounded(const char* stream, char* dest, int size);
// Cuts trailing filler characters off a decoded text.
void SetMsgTerminator(char* text);
// The current message with its name codes expanded (result area of the shared buffer).
char* StringInsertSpecialPrefixByCtrl();
// The current message with only the tactician name expanded (its own 256-byte areas).
char* StrInsertTact();
// "an "/"An " before a vowel, else "a "/"A " (capital 1: the capitalised form).
const char* GetStrPrefix(const char* text, int capital);
// Puts prefix in front of text (null: GetStrPrefix of the text); the buffer must have room for it.
void InsertPrefix(char* text, const char* prefix, int capital);
// Forgets which message the shared buffer holds, so the next look-up decodes it again (after
// the buffer was edited in place).
void InvalidateActiveMsg();
