// Building event scripts, trigger lists and chapter event records.
#include "game/event/evbuild.h"
#include <cstdio>
#include "game/event/event.h"
#include "game/event/evscr.h"

// Encodes script commands and trigger-list entries into vectors the caller owns, and a chapter
// record into a new one. Script emitters narrow their arguments and hand them down to EvEmit; list
// emitters reserve a zeroed entry with Entry and then fill its words. A pointer goes in by value,
// while a symbol also leaves a fix-up naming the word to patch. The first range failure stays in
// `error` and the words are still appended, so check `error` before using them.
static void Fail(std::string& error, const char* what, int value) {
    if (!error.empty()) return;
    char buf[160];
    snprintf(buf, sizeof buf, what, value);
    error = buf;
}

// The range covers signed and unsigned readings, so -1 and 65535 both pass and both become 0xFFFF.
// A value outside it is reported and still cut: 65536 gives 0.
static u16 Word16(std::string& error, const char* what, long value) {
    if (value < -32768 || value > 65535) Fail(error, what, (int)value);
    return (u16)value;
}

// ---- Scripts ----

void EvEmit(EvScript& s, int opcode, int subcode, const std::vector<u16>& args) {
    int length = 1 + (int)args.size();
    if (opcode < 0 || opcode > 0xFF) Fail(s.error, "opcode %d is not a byte", opcode);
    if (subcode < 0 || subcode > 15) Fail(s.error, "sub-code %d does not fit 4 bits", subcode);
    // Commands keep 32-bit arguments aligned: an even number of words, at most 15.
    if (length > 15 || length % 2) Fail(s.error, "a command of %d words cannot be encoded (2-14, even)", length);
    s.words.push_back(EvCmdWord(opcode, length, subcode));
    s.words.insert(s.words.end(), args.begin(), args.end());
}

void EvEmit32(EvScript& s, int opcode, int subcode, int word1, u32 value) {
    // The low half goes first: 0x12345678 becomes 0x5678, 0x1234. Word16 runs before the checks in
    // EvEmit, so a bad `word1` is the error kept over a bad opcode.
    EvEmit(s, opcode, subcode, {Word16(s.error, "argument %d does not fit 16 bits", word1), (u16)value, (u16)(value >> 16)});
}

void EvEmitRef(EvScript& s, int opcode, int subcode, int word1, const EvRef& ref) {
    u32 value = (u32)(uintptr_t)ref.pointer;
    // Must run before the command is appended: the size is then the index of the command word, and
    // the pointer's low half lies two words on. With 4 words present the fix-up names word 6.
    if (!ref.symbol.empty()) s.fixups.push_back({(u32)s.words.size() + 2, ref.symbol});
    EvEmit32(s, opcode, subcode, word1, value);
}

static void Emit1(EvScript& s, int opcode, int subcode, long word1) {
    EvEmit(s, opcode, subcode, {Word16(s.error, "argument %d does not fit 16 bits", word1)});
}

// x = 3, y = 5 gives 0x0503. Coordinates are cut to a byte without an error, and (-1, -1) gives
// 0xFFFF, the value EvPositionFromSlot() returns.
u16 EvPosition(int x, int y) { return (u16)((x & 0xFF) | (y & 0xFF) << 8); }

// The striker is bit 0, the damage bits 8-15, the attributes bits 16-31: true, 10, 2 gives
// 0x00020A01. Bits 1-7 stay 0, so no entry equals EvHitListEnd().
s32 EvHitEntry(bool defenderStrikes, int damage, int attributes) {
    return (s32)((defenderStrikes ? 1u : 0u) | (u32)(damage & 0xFF) << 8 | (u32)(attributes & 0xFFFF) << 16);
}

void EvEnd(EvScript& s) { Emit1(s, 0x01, 0, 0); }
void EvEndAll(EvScript& s) { Emit1(s, 0x01, 1, 0); }
// In opcode 0x02's sub-code, 8 means set instead of clear and 1 means a flag instead of an engine
// bit; setting a flag is thus 9.
void EvSetFlag(EvScript& s, int flag) { Emit1(s, 0x02, 9, flag); }
void EvClearFlag(EvScript& s, int flag) { Emit1(s, 0x02, 1, flag); }
void EvSetEngineBit(EvScript& s, int bit) { Emit1(s, 0x02, 8, bit); }
void EvClearEngineBit(EvScript& s, int bit) { Emit1(s, 0x02, 0, bit); }
void EvCheckFlag(EvScript& s, int flag) { Emit1(s, 0x03, 1, flag); }
void EvCheckEngineBit(EvScript& s, int bit) { Emit1(s, 0x03, 0, bit); }
void EvRandom(EvScript& s, int n) {
    if (n < 0 || n > 0xFFFF) Fail(s.error, "random bound %d is not 0-65535", n);
    Emit1(s, 0x04, 0, n);
}

static void CheckSlot(EvScript& s, int slot) {
    if (slot < 0 || slot >= kEventSlotCount) Fail(s.error, "slot %d is not 0-13", slot);
}

void EvSetSlot(EvScript& s, int slot, s32 value) {
    CheckSlot(s, slot);
    EvEmit32(s, 0x05, 0, slot, (u32)value);
}
void EvSetSlotRef(EvScript& s, int slot, const EvRef& ref) {
    CheckSlot(s, slot);
    EvEmitRef(s, 0x05, 0, slot, ref);
}
void EvSlotOperation(EvScript& s, EvSlotOp op, int destination, int first, int second) {
    CheckSlot(s, destination);
    CheckSlot(s, first);
    CheckSlot(s, second);
    // Slots 0-13 fit four bits, so three share a word: destination 3, first 1, second 2 gives
    // 0x0213. The enum value is the sub-code, so reordering EvSlotOp changes the encoding.
    EvEmit(s, 0x06, op, {(u16)(destination | first << 4 | second << 8)});
}
void EvPush(EvScript& s, int slot) {
    CheckSlot(s, slot);
    Emit1(s, 0x07, 0, slot);
}
void EvPushValue(EvScript& s) { Emit1(s, 0x07, 1, 0); }
void EvPop(EvScript& s, int slot) {
    CheckSlot(s, slot);
    Emit1(s, 0x07, 2, slot);
}
void EvPushHit(EvScript& s, s32 hit) {
    // Overwrites EVSLOT_VALUE, since the push that follows takes its value from there; whatever
    // the script kept in that slot is lost.
    EvSetSlot(s, EVSLOT_VALUE, hit);
    EvPushValue(s);
}
void EvLabel(EvScript& s, int label) { Emit1(s, 0x08, 0, label); }
void EvGoto(EvScript& s, int label) { Emit1(s, 0x09, 0, label); }
void EvCall(EvScript& s, const EvRef& script) { EvEmitRef(s, 0x0A, 0, 0, script); }
void EvEnqueueCall(EvScript& s, const EvRef& script) { EvEmitRef(s, 0x0B, 0, 0, script); }
void EvArmTutorialEvent(EvScript& s, int point, const EvRef& script) { EvEmitRef(s, 0x0B, 1, point, script); }
void EvBranch(EvScript& s, EvBranchCond cond, int label, int slotA, int slotB) {
    CheckSlot(s, slotA);
    CheckSlot(s, slotB);
    EvEmit(s, 0x0C, cond, {Word16(s.error, "label %d does not fit 16 bits", label), (u16)slotA, (u16)slotB});
}
void EvAsmCall(EvScript& s, const EvRef& routine, bool passedOverWhileSkipping) {
    EvEmitRef(s, 0x0D, passedOverWhileSkipping ? 1 : 0, 0, routine);
}
void EvWait(EvScript& s, int frames, bool skippable, bool fastWithA) {
    // The upper bound keeps the count positive as a signed 16-bit number. The two options are
    // separate sub-code bits, so both together give 3.
    if (frames <= 0 || frames > 0x7FFF) Fail(s.error, "a wait of %d frames (1-32767)", frames);
    Emit1(s, 0x0E, (skippable ? 1 : 0) | (fastWithA ? 2 : 0), frames);
}
void EvCounter(EvScript& s, EvCounterOp op, int counter, int value) {
    if (counter < 0 || counter > 7) Fail(s.error, "counter %d is not 0-7", counter);
    if (value < 0 || value > 15) Fail(s.error, "counter value %d is not 0-15", value);
    Emit1(s, 0x0F, op, counter | value << 8);
}
void EvModifyEngineBits(EvScript& s, int mode) {
    if (mode < 0 || mode > 4) Fail(s.error, "text-bit mode %d is not 0-4", mode);
    Emit1(s, 0x10, 0, mode);
}
void EvIgnoreKeys(EvScript& s, int mask) { Emit1(s, 0x11, 0, mask & 0x3FF); }
void EvQuery(EvScript& s, int subcode) {
    if (subcode < 0 || subcode > 10) Fail(s.error, "query %d is not 0-10", subcode);
    Emit1(s, 0x19, subcode, 0);
}

// ---- Trigger lists ----

int EvListEntryWords(int kind) {
    // Indexed by kind, so the order must follow EvListKind: kind 3 has four words, kind 7 three.
    static const u8 kWords[] = {1, 3, 3, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4};
    return kind >= 0 && kind < (int)sizeof kWords ? kWords[kind] : 0;
}

// Word 0 (kind | flag << 16), then the kind's words, all 0, ready to be filled.
static u32* Entry(EvList& l, int kind, int flag) {
    if (flag < 0 || flag > 0xFFFF) Fail(l.error, "flag %d does not fit 16 bits", flag);
    size_t at = l.words.size();
    // The kind must be one EvListEntryWords knows; with 0 words added there would be no room for
    // word 0.
    l.words.resize(at + EvListEntryWords(kind), 0);
    l.words[at] = (u32)kind | (u32)flag << 16;
    // The pointer holds only until `words` grows again, so callers fill the entry before starting
    // another.
    return &l.words[at];
}

static u32 Ref(EvList& l, u32* entry, int word, const EvRef& ref) {
    // Stored as an index because `words` may be reallocated by later entries. A symbol leaves 0 in
    // the word until it is patched.
    if (!ref.symbol.empty()) l.fixups.push_back({(u32)(entry - l.words.data()) + word, ref.symbol});
    return (u32)(uintptr_t)ref.pointer;
}

// b0 lands in the lowest byte: turns 1 to 255 in phase 0x80 pack to 0x0080FF01.
static u32 Bytes(int b0, int b1, int b2, int b3) {
    return (u32)(b0 & 0xFF) | (u32)(b1 & 0xFF) << 8 | (u32)(b2 & 0xFF) << 16 | (u32)(b3 & 0xFF) << 24;
}

void EvListEndEntry(EvList& l) {
    l.words.push_back(0);
    l.words.push_back(0);
}
void EvListAfterAction(EvList& l, int flag, const EvRef& script, int conditionFlag) {
    u32* e = Entry(l, EVL_AFEV, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = (u16)conditionFlag;
}
void EvListTurn(EvList& l, int flag, const EvRef& script, int firstTurn, int lastTurn, int phase) {
    u32* e = Entry(l, EVL_TURN, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = Bytes(firstTurn, lastTurn, phase, 0);
}
void EvListTalk(EvList& l, int flag, const EvRef& script, int charA, int charB, int conditionKind, int conditionFlag) {
    u32* e = Entry(l, EVL_CHAR, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = Bytes(charA, charB, 0, 0);
    e[3] = (u32)(conditionKind & 0xFFFF) | (u32)(conditionFlag & 0xFFFF) << 16;
}
void EvListTalkIf(EvList& l, int flag, const EvRef& script, int charA, int charB, const EvRef& condition) {
    u32* e = Entry(l, EVL_CHARASM, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = Bytes(charA, charB, 0, 0);
    e[3] = Ref(l, e, 3, condition);
}
static void TileEntry(EvList& l, int kind, int flag, const EvRef& first, int x, int y, int tileCommand) {
    u32* e = Entry(l, kind, flag);
    e[1] = Ref(l, e, 1, first);
    e[2] = Bytes(x, y, tileCommand, tileCommand >> 8);
}
void EvListLocation(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand) {
    TileEntry(l, EVL_LOCA, flag, script, x, y, tileCommand);
}
void EvListVillage(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand) {
    TileEntry(l, EVL_VILL, flag, script, x, y, tileCommand);
}
void EvListChest(EvList& l, int flag, int item, int gold, int x, int y, int tileCommand) {
    u32* e = Entry(l, EVL_CHES, flag);
    e[1] = (u32)(item & 0xFFFF) | (u32)(gold & 0xFFFF) << 16;
    e[2] = Bytes(x, y, tileCommand, tileCommand >> 8);
}
void EvListDoor(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand, int changeKind) {
    u32* e = Entry(l, EVL_DOOR, flag);
    e[1] = Ref(l, e, 1, script);
    // The top byte carries changeKind here, so only the low byte of tileCommand is kept; TileEntry
    // would put its high byte there.
    e[2] = Bytes(x, y, tileCommand, changeKind);
}
void EvListShop(EvList& l, int flag, const EvRef& items, int x, int y, int tileCommand) {
    TileEntry(l, EVL_SHOP, flag, items, x, y, tileCommand);
}
void EvListArea(EvList& l, int flag, const EvRef& script, int x1, int y1, int x2, int y2) {
    u32* e = Entry(l, EVL_AREA, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = Bytes(x1, y1, x2, y2);
}
void EvListIf(EvList& l, int flag, const EvRef& script, const EvRef& condition) {
    u32* e = Entry(l, EVL_COND, flag);
    e[1] = Ref(l, e, 1, script);
    e[2] = Ref(l, e, 2, condition);
}
void EvListOnFlag(EvList& l, int kind, int flag, const EvRef& script, int conditionFlag) {
    if (kind != EVL_FLAG_F && kind != EVL_FLAG_10) Fail(l.error, "kind 0x%X is not a flag trigger (0x0F, 0x10)", kind);
    // A wrong kind is reported above but encoded as EVL_FLAG_F, so the entry still gets its four
    // words. Word 1 stays 0: the script pointer goes in word 2 here.
    u32* e = Entry(l, kind == EVL_FLAG_10 ? EVL_FLAG_10 : EVL_FLAG_F, flag);
    e[2] = Ref(l, e, 2, script);
    e[3] = (u16)conditionFlag;
}

// ---- Chapter event records ----

std::vector<u32> EvChapterInfoWords(const EvChapterInfo& info, std::vector<EvFixup>* fixups) {
    std::vector<u32> words(20, 0);
    for (int i = 0; i < 20; i++) {
        words[i] = (u32)(uintptr_t)info.slots[i].pointer;
        // The fix-up's index is the slot number. With a null `fixups` the symbol is dropped and
        // its word stays 0.
        if (!info.slots[i].symbol.empty() && fixups) fixups->push_back({(u32)i, info.slots[i].symbol});
    }
    return words;
}
