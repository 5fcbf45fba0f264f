// Event scripts: the command format, the command tables and the commands that steer a script
// (end, flags, slots, labels, jumps, subscripts, waits, counters, key masks, queries).
//
// A script is a run of 16-bit words. A command's first word holds the opcode (bits 8-15), the
// command's length in words counting that word (bits 4-7) and a sub-code (bits 0-3); word 1 is
// the first argument, bytes +4..+7 a 32-bit argument or words 2 and 3.
#pragma once
#include "port/types.h"

struct EventEngineProc;

// What a command handler answers.
enum EventCmdResult {
    EVC_ADVANCE_CONTINUE = 0,   // next command, this frame
    EVC_MOVED = 1,              // the handler moved the program counter: run it now
    EVC_ADVANCE_YIELD = 2,      // next command, next frame
    EVC_STOP_YIELD = 3,         // this command again, next frame
    EVC_MOVED_CALL = 4,         // as 1 (a subscript call)
    EVC_END = 5,
    EVC_ERROR = 6,              // the command failed: the script ends
};

typedef int (*EventCmdFunc)(EventEngineProc* engine);

constexpr int kEventLoCmdCount = 0x46;    // opcodes 0x00-0x45
constexpr int kEventHiCmdCount = 0x50;    // opcodes 0x80-0xCF
extern const EventCmdFunc gEventLoCmdTable[kEventLoCmdCount];
extern const EventCmdFunc gEventHiCmdTable[kEventHiCmdCount];

// The handler of an opcode; null for one with none (0x46-0x7F, 0xD0-0xFF).
EventCmdFunc GetEventCmdHandler(int opcode);

// ---- Reading a command ----
inline int EvCmdOpcode(const u16* cmd) { return cmd[0] >> 8; }
inline int EvCmdLength(const u16* cmd) { return (cmd[0] >> 4) & 0xF; }
inline int EvCmdSubcode(const u16* cmd) { return cmd[0] & 0xF; }
inline s16 EvCmdArg(const u16* cmd, int word) { return (s16)cmd[word]; }
inline u32 EvCmdArg32(const u16* cmd) { return (u32)cmd[2] | (u32)cmd[3] << 16; }
constexpr u16 EvCmdWord(int opcode, int length, int subcode) {
    return (u16)((opcode & 0xFF) << 8 | (length & 0xF) << 4 | (subcode & 0xF));
}

// The first word of a label command (Goto looks for it followed by the label number).
constexpr u16 kEventLabelWord = EvCmdWord(0x08, 2, 0);
// The longest a label search or a script check walks, in words.
constexpr int kEventScanLimit = 0x4000;
// At most this many commands run in one frame; the rest wait for the next frame.
constexpr int kEventCommandsPerFrame = 1024;

// Scripts that the content tools did not check (an extra map's, read from save memory into its
// record) end where their data ends: no command, label search or pointer of theirs reaches
// past it. The end of the data holding `script`; null for the program's own scripts.
const u16* EventScriptEnd(const void* script);
// A script or data pointer taken from an argument of the running script: a script with an end
// may name only its own data (null, logged, for anything else).
const void* EvScriptPointer(EventEngineProc* engine, u32 address);

// Argument helpers shared with the other command families.
// Word `word` as a signed value; a negative one is taken from slot 2.
int EvArgOrSlot2(EventEngineProc* engine, int word);
// The 32-bit argument at +4; taken from slot 2 when its high half is negative.
u32 EvArg32OrSlot2(EventEngineProc* engine);
// A position word (x low byte, y high byte); either half negative: from slot 0xB.
void EvDecodePosition(u16 word, int* x, int* y);
struct Unit;
// The unit a character argument names: > 0 a character, 0 the leader, -1 the active unit, -2
// the unit at slot 0xB's position, -3 the character in slot 2; else none.
Unit* GetUnitStructFromEventParameter(int parameter);

enum EventCharArg {
    EVCHAR_LEADER = 0,
    EVCHAR_ACTIVE = -1,
    EVCHAR_AT_POSITION = -2,
    EVCHAR_SLOT2 = -3,
};

// ---- The flow commands ----
int Event00_NULL(EventEngineProc* engine);
int Event01_End(EventEngineProc* engine);
int Event02_EvBitAndIdMod(EventEngineProc* engine);
int Event03_CheckEvBitOrId(EventEngineProc* engine);
int Event04_CheckRandom(EventEngineProc* engine);
int Event05_SetSlot(EventEngineProc* engine);
int Event06_SlotOperation(EventEngineProc* engine);
int Event07_SlotQueueOperations(EventEngineProc* engine);
int Event08_Label(EventEngineProc* engine);
int Event09_Goto(EventEngineProc* engine);
int Event0A_Call(EventEngineProc* engine);
int Event0B_EnqueueCall(EventEngineProc* engine);
int Event0C_Branch(EventEngineProc* engine);
int Event0D_AsmCall(EventEngineProc* engine);
int Event0E_STAL(EventEngineProc* engine);
int Event0F_CounterOps(EventEngineProc* engine);
int Event10_ModifyEvBit(EventEngineProc* engine);
int Event11_SetIgnoredKeys(EventEngineProc* engine);
int Event19_Checks(EventEngineProc* engine);

// Moves the program counter to the label's command, searching from the current base; 0 when
// found, 6 (the script is malformed) when not.
int EventGotoLabel(EventEngineProc* engine, int label);

// ---- Routines a script may call (AsmCall) ----
typedef void (*EventAsmFunc)(EventEngineProc* engine);
struct EventAsmRoutine {
    EventAsmFunc routine;
    u32 hlvAddress;           // the handheld address extra-map data names it by, or 0
    const char* name;
};
// The registered list, ended by a null routine. A routine a script names that is not on it
// is never called.
extern const EventAsmRoutine gEventAsmRoutines[];
// The routine a script's 32-bit word names (its host address, or its handheld address), or
// null when it is not on the list.
EventAsmFunc FindEventAsmRoutine(u32 word);
