// Building event scripts, trigger lists and chapter event records in their encoding. Used by
// the content tool (which names pointers by symbol, fixed up when the program starts) and by
// tests (which give host pointers). Every emitter computes and checks the command's length;
// the first mistake is kept in `error` and later emits still append, so one report names it.
#pragma once
#include <string>
#include <vector>
#include "port/types.h"

// A 32-bit pointer argument: a host pointer, or a symbol the content tool resolves.
struct EvRef {
    const void* pointer = nullptr;
    std::string symbol;
    EvRef() = default;
    EvRef(const void* p) : pointer(p) {}
    EvRef(const char* name) : symbol(name) {}
    EvRef(const std::string& name) : symbol(name) {}
};

// A pointer argument to set later: the two words at `word` (low half first) or, for lists,
// the 32-bit word at index `word`.
struct EvFixup {
    u32 word;
    std::string symbol;
};

struct EvScript {
    std::vector<u16> words;
    std::vector<EvFixup> fixups;
    std::string error;
};

// Any command: the opcode, sub-code and the words after the first (the length is 1 + their
// number and must be even and at most 15 words... in practice 2, 4, 6, 8 or 12).
void EvEmit(EvScript& s, int opcode, int subcode, const std::vector<u16>& args);
// A four-word command with word 1 and the 32-bit argument at +4 (a value or a pointer).
void EvEmit32(EvScript& s, int opcode, int subcode, int word1, u32 value);
void EvEmitRef(EvScript& s, int opcode, int subcode, int word1, const EvRef& ref);

// Positions: x in the low byte, y in the high byte; EvPositionFromSlot() takes slot 0xB.
u16 EvPosition(int x, int y);
constexpr u16 EvPositionFromSlot() { return 0xFFFF; }
// A scripted hit for the slot queue: the defender's strike back or the attacker's, its
// damage and its attribute bits 0-15. EvHitListEnd() ends a list early.
s32 EvHitEntry(bool defenderStrikes, int damage, int attributes);
constexpr s32 EvHitListEnd() { return 0xFF; }

// ---- The flow commands ----
void EvEnd(EvScript& s);
void EvEndAll(EvScript& s);                 // sub-code 1: clears the call stack first
void EvSetFlag(EvScript& s, int flag);      // a negative id: slot 2
void EvClearFlag(EvScript& s, int flag);
void EvSetEngineBit(EvScript& s, int bit);  // the engine's flags word, bit & 31
void EvClearEngineBit(EvScript& s, int bit);
void EvCheckFlag(EvScript& s, int flag);    // slot 0xC = 1 when set
void EvCheckEngineBit(EvScript& s, int bit);
void EvRandom(EvScript& s, int n);          // slot 0xC = 0..n
void EvSetSlot(EvScript& s, int slot, s32 value);
void EvSetSlotRef(EvScript& s, int slot, const EvRef& ref);
enum EvSlotOp { EVOP_ADD, EVOP_SUB, EVOP_MUL, EVOP_DIV, EVOP_MOD, EVOP_AND, EVOP_OR, EVOP_XOR, EVOP_SHL, EVOP_SHR };
void EvSlotOperation(EvScript& s, EvSlotOp op, int destination, int first, int second);
void EvPush(EvScript& s, int slot);
void EvPushValue(EvScript& s);              // pushes slot 1
void EvPop(EvScript& s, int slot);
void EvPushHit(EvScript& s, s32 hit);       // slot 1 = the hit, pushed
void EvLabel(EvScript& s, int label);
void EvGoto(EvScript& s, int label);
void EvCall(EvScript& s, const EvRef& script);
void EvEnqueueCall(EvScript& s, const EvRef& script);
void EvArmTutorialEvent(EvScript& s, int point, const EvRef& script);
enum EvBranchCond { EVBR_EQ, EVBR_NE, EVBR_GE, EVBR_GT, EVBR_LE, EVBR_LT };
void EvBranch(EvScript& s, EvBranchCond cond, int label, int slotA, int slotB);
void EvAsmCall(EvScript& s, const EvRef& routine, bool passedOverWhileSkipping = false);
// Waits `frames` frames; `skippable`: B or a skip request ends it; `fastWithA`: A speeds it up.
void EvWait(EvScript& s, int frames, bool skippable = false, bool fastWithA = false);
enum EvCounterOp { EVCNT_READ, EVCNT_SET, EVCNT_INC, EVCNT_DEC, EVCNT_CLEAR };
void EvCounter(EvScript& s, EvCounterOp op, int counter, int value = 0);
void EvModifyEngineBits(EvScript& s, int mode);
void EvIgnoreKeys(EvScript& s, int mask);
void EvQuery(EvScript& s, int subcode);     // Event19_Checks

// ---- Trigger lists: 32-bit words per entry, pointers fixed up like script arguments ----
struct EvList {
    std::vector<u32> words;
    std::vector<EvFixup> fixups;
    std::string error;
};
enum EvListKind {
    EVL_END = 0x00, EVL_AFEV = 0x01, EVL_TURN = 0x02, EVL_CHAR = 0x03, EVL_CHARASM = 0x04, EVL_LOCA = 0x05,
    EVL_VILL = 0x06, EVL_CHES = 0x07, EVL_DOOR = 0x08, EVL_DOOR2 = 0x09, EVL_SHOP = 0x0A, EVL_AREA = 0x0B,
    EVL_NEVER_C = 0x0C, EVL_NEVER_D = 0x0D, EVL_COND = 0x0E, EVL_FLAG_F = 0x0F, EVL_FLAG_10 = 0x10,
};
// The words of each kind's entry.
int EvListEntryWords(int kind);
// Player, enemy and allied phase bytes of a turn trigger.
enum EvListPhase { EVL_PHASE_PLAYER = 0x00, EVL_PHASE_ALLY = 0x40, EVL_PHASE_ENEMY = 0x80 };
void EvListEndEntry(EvList& l);
void EvListAfterAction(EvList& l, int flag, const EvRef& script, int conditionFlag);
// lastTurn 0: only firstTurn; 255: firstTurn and later.
void EvListTurn(EvList& l, int flag, const EvRef& script, int firstTurn, int lastTurn, int phase);
void EvListTalk(EvList& l, int flag, const EvRef& script, int charA, int charB, int conditionKind = 0,
                int conditionFlag = 0);
void EvListTalkIf(EvList& l, int flag, const EvRef& script, int charA, int charB, const EvRef& condition);
void EvListLocation(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand);
void EvListVillage(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand = 0x10);
void EvListChest(EvList& l, int flag, int item, int gold, int x, int y, int tileCommand = 0x14);
// script 1: none (the map change alone opens it).
void EvListDoor(EvList& l, int flag, const EvRef& script, int x, int y, int tileCommand = 0x12, int changeKind = 0);
void EvListShop(EvList& l, int flag, const EvRef& items, int x, int y, int tileCommand);
void EvListArea(EvList& l, int flag, const EvRef& script, int x1, int y1, int x2, int y2);
void EvListIf(EvList& l, int flag, const EvRef& script, const EvRef& condition);
void EvListOnFlag(EvList& l, int kind, int flag, const EvRef& script, int conditionFlag);

// ---- The chapter's event record: 20 pointers ----
struct EvChapterInfo {
    EvRef slots[20];
};
// Its 80 bytes (null pointers for symbols) and the fix-ups of its symbol slots.
std::vector<u32> EvChapterInfoWords(const EvChapterInfo& info, std::vector<EvFixup>* fixups);
