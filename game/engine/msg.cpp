// Messages: decoding into the shared buffer with its one-id cache, the trailing-filler cut,
// the name codes and the articles.
#include "game/engine/msg.h"
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_msg.h"
#include "port/ostravel/ostravel_rando.h"
#include "port/ramfunc.h"

static_assert(kMsgBufferSize == 0x1000 && kMsgTactResult + kMsgTactAreaSize == kMsgBufferSize);

const char* const gStrPrefix[4] = {"a ", "A ", "an ", "An "};

// ---- Decoding ----

void DecodeStringBounded(const char* stream, char* dest, int size) {
    if (size <= 0) return;
    const MsgHuffmanNode* const table = gMsgHuffmanTable;
    const u8* in = reinterpret_cast<const u8*>(stream);
    char* const last = dest + size - 1;   // room for the terminator
    const MsgHuffmanNode* node = gMsgHuffmanTableRoot;
    u32 bits = 0;
    int count = 0;
    for (;;) {
        if (count == 0) {
            bits = *in++;
            count = 8;
        }
        node = &table[node->child[bits & 1]];
        bits >>= 1;
        count--;
        if (node->child[1] != kMsgHuffmanLeafMark) continue;
        const u16 out = node->child[0];
        node = gMsgHuffmanTableRoot;
        if (out == 0) {
            // The end leaf: a text that fills the area exactly still has room for it.
            *dest = 0;
            return;
        }
        if (dest == last) break;
        *dest++ = (char)out;
        if (out >> 8) {
            if (dest == last) break;
            *dest++ = (char)(out >> 8);
        }
    }
    // The stream did not end within the destination: the text is cut at its end.
    *last = 0;
    PORT_LOG_LIMITED(8, "[msg] a message stream runs past %d bytes without its end; the text is cut\n", size - 1);
}

void DecodeString(const char* stream, char* dest) { DecodeStringBounded(stream, dest, kMsgDecodedArea); }

// The stream of a message id, or null (with a log line) when the table has none.
static const char* MsgStream(int id) {
    if (id < 0 || id >= kMsgCount) {
        PORT_LOG_LIMITED(8, "[msg] message id 0x%X is past the message table (%d ids): empty text\n", id, kMsgCount);
        return nullptr;
    }
    const char* stream = gMsgTable[id];
    if (!stream) PORT_LOG_LIMITED(8, "[msg] message 0x%X is not in the content set: empty text\n", id);
    return stream;
}

// The text of id into buffer: the enhancement layer's own, else the decoded stream.
static void MakeMsg(int id, char* buffer) {
    if (Ostravel_VirtualMsg(id, buffer)) return;
    const char* stream = MsgStream(id);
    if (!stream)
        buffer[0] = 0;
    else
        CallARM_DecompText(stream, buffer);
}

char* GetStringFromIndex(int id) {
    if (id == sActiveMsg && id < kMsgVirtualFirstUncached) return sMsgString;
    MakeMsg(id, sMsgString);
    SetMsgTerminator(sMsgString);
    Ostravel_RandoText(sMsgString, kMsgDecodedArea);
    sActiveMsg = id;
    return sMsgString;
}

char* GetStringFromIndexInBuffer(int id, char* buffer) {
    MakeMsg(id, buffer);
    SetMsgTerminator(buffer);
    return buffer;
}

void InvalidateActiveMsg() { sActiveMsg = kMsgNoneActive; }

// ---- Trailing filler ----

void SetMsgTerminator(char* text) {
    u8* t = reinterpret_cast<u8*>(text);
    if (t[0] == 0) return;
    // The end of the last element: a code and its argument bytes are one element.
    // A code whose argument bytes meet the terminator ends there: nothing past it is read.
    int end = 0;
    while (t[end] != 0) {
        const int length = t[end] == kMsgCodeArgs2 ? 3 : t[end] == kMsgCodeExt ? 2 : 1;
        int i = 1;
        while (i < length && t[end + i] != 0) i++;
        end += i;
    }
    for (int i = end - 1; i >= 0 && t[i] == kMsgCodeFiller; i--) {
        if (i > 0 && t[i - 1] == kMsgCodeExt) break;   // the argument of an 80 code stays
        t[i] = 0;
    }
}

// ---- Name codes ----

// Writes text into an output area, never past its last byte (kept for the terminator).
struct MsgOut {
    char* at;
    char* last;
    bool cut;
};

static void MsgPut(MsgOut* out, const char* text) {
    while (*text) {
        if (out->at == out->last) {
            out->cut = true;
            return;
        }
        *out->at++ = *text++;
    }
}

static void MsgPutByte(MsgOut* out, char c) {
    const char pair[2] = {c, 0};
    MsgPut(out, pair);
}

// A bounded copy of the current message into an area of the shared buffer.
static char* MsgCopyCurrent(int offset, int size) {
    char* copy = sMsgString + offset;
    size_t length = strnlen(sMsgString, (size_t)size - 1);
    memmove(copy, sMsgString, length);
    copy[length] = 0;
    if (length == (size_t)size - 1 && sMsgString[length] != 0)
        PORT_LOG_LIMITED(8, "[msg] message 0x%X is longer than the %d bytes its expansion takes: cut\n", sActiveMsg,
                         size - 1);
    return copy;
}

// The name a name code stands for, or null for a code that is no name.
static const char* MsgCodeName(u8 code, bool allNames) {
    if (code == kMsgExtTactician) return GetTacticianName();
    if (!allNames) return nullptr;
    if (code >= kMsgExtUnsealedName0 && code <= kMsgExtUnsealedName3) {
        const CharacterData* character = GetCharacterData(gPlaySt.unsealedWeaponChar[code - kMsgExtUnsealedName0]);
        return character ? GetStringFromIndex(character->nameTextId) : "";
    }
    if (code == kMsgExtActionItem) return GetItemName(gActionData.convoyItem);
    return nullptr;
}

// Expands the name codes of the copy into [result, result + size), the last byte a terminator.
static char* MsgExpand(const char* copy, char* result, int size, bool allNames) {
    MsgOut out = {result, result + size - 1, false};
    const u8* p = reinterpret_cast<const u8*>(copy);
    while (*p) {
        if (*p != kMsgCodeExt) {
            MsgPutByte(&out, (char)*p++);
            continue;
        }
        if (p[1] == 0) {   // a code byte at the very end: kept, nothing after it is read
            MsgPutByte(&out, (char)*p);
            break;
        }
        const char* name = MsgCodeName(p[1], allNames);
        if (name) {
            MsgPut(&out, name);
        } else {
            MsgPutByte(&out, (char)p[0]);
            MsgPutByte(&out, (char)p[1]);
        }
        p += 2;
    }
    *out.at = 0;
    if (out.cut) PORT_LOG_LIMITED(8, "[msg] a text with its names expanded is longer than %d bytes: cut\n", size - 1);
    return result;
}

char* StringInsertSpecialPrefixByCtrl() {
    const char* copy = MsgCopyCurrent(kMsgExpandCopy, kMsgExpandResult - kMsgExpandCopy);
    return MsgExpand(copy, sMsgString + kMsgExpandResult, kMsgExpandResultEnd - kMsgExpandResult, true);
}

char* StrInsertTact() {
    const char* copy = MsgCopyCurrent(kMsgTactCopy, kMsgTactAreaSize);
    return MsgExpand(copy, sMsgString + kMsgTactResult, kMsgTactAreaSize, false);
}

// ---- Articles ----

const char* GetStrPrefix(const char* text, int capital) {
    int vowel = text[0] != 0 && strchr("AEIOUaeiou", text[0]) != nullptr;
    return gStrPrefix[vowel * 2 + (capital != 0)];
}

void InsertPrefix(char* text, const char* prefix, int capital) {
    if (!prefix) prefix = GetStrPrefix(text, capital);
    size_t n = strlen(prefix);
    memmove(text + n, text, strlen(text) + 1);
    memcpy(text, prefix, n);
    // An article written into the decoded message is no longer that message's text.
    if (text >= sMsgString && text < sMsgString + kMsgDecodedArea) InvalidateActiveMsg();
}
