// The event command tables and the commands that steer a script.
#include "game/opening/charending.h"
#include "game/opening/ending.h"
#include "game/event/evscr.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "game/prep/prep.h"
#include "game/save/extramap.h"
#include "game/event/event.h"
#include "game/event/evneeds.h"
#include "game/event/evtutorial.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"

// ---- The tables ----

#define EVCMD(op, name, length, state) int name(EventEngineProc* engine);
// The command list is included several times with different meanings for its rows. In this pass
// both kinds of row declare a handler; in the two table passes one of the macros is empty, so each
// table takes only its own rows.
#define EVCMD_HI EVCMD
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI

// The rows are in opcode order, so each table is its rows in turn.
const EventCmdFunc gEventLoCmdTable[kEventLoCmdCount] = {
#define EVCMD(op, name, length, state) name,
#define EVCMD_HI(op, name, length, state)
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
};

const EventCmdFunc gEventHiCmdTable[kEventHiCmdCount] = {
#define EVCMD(op, name, length, state)
#define EVCMD_HI(op, name, length, state) name,
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
};

// Every row where its opcode says.
static constexpr bool RowsInOrder() {
    // Each counter steps once per row, so a missing, doubled or swapped row fails at the first
    // mismatch: without row 5, row 6 meets a count of 5. The final comparison catches rows missing
    // at the end, which would otherwise leave null handlers in the fixed-size tables.
    int lo = 0, hi = 0x80;
#define EVCMD(op, name, length, state) if ((op) != lo++) return false;
#define EVCMD_HI(op, name, length, state) if ((op) != hi++) return false;
#include "game/event/evcmds.def"
#undef EVCMD
#undef EVCMD_HI
    return lo == kEventLoCmdCount && hi == 0x80 + kEventHiCmdCount;
}
static_assert(RowsInOrder());

// Opcodes between the low table's end and 0x80, or past the high table, have no handler. The label
// search uses the null answer to stop at data that is not a command.
EventCmdFunc GetEventCmdHandler(int opcode) {
    if (opcode < kEventLoCmdCount) return gEventLoCmdTable[opcode];
    if (opcode >= 0x80 && opcode < 0x80 + kEventHiCmdCount) return gEventHiCmdTable[opcode - 0x80];
    return nullptr;
}

// ---- Scripts with an end ----

const u16* EventScriptEnd(const void* script) { return static_cast<const u16*>(GetExtraMapRecordEnd(script)); }

// Two addresses belong to the same data when they share the same end. A running script without a
// known end may name any address. One with an end may name only addresses inside its own data, and
// others are logged and refused. An address of 0 comes back as null without a message, so callers
// test for null in either case.
const void* EvScriptPointer(EventEngineProc* engine, u32 address) {
    const void* at = reinterpret_cast<const void*>((uintptr_t)address);
    const u16* end = EventScriptEnd(engine->base);
    if (!end || !at || EventScriptEnd(at) == end) return at;
    PORT_LOG_LIMITED(4, "[event] the script at %p names 0x%08X, outside its own data; it is not followed\n",
                     (const void*)engine->base, address);
    return nullptr;
}

// ---- Arguments ----

static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }

// Any negative argument selects slot 2, not just 0xFFFF, so a command read through here cannot
// take a negative number from its own words.
int EvArgOrSlot2(EventEngineProc* engine, int word) {
    int v = EvCmdArg(Cmd(engine), word);
    return v < 0 ? gEventSlots[EVSLOT_ARG] : v;
}

u32 EvArg32OrSlot2(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    // Word 3 is the upper half of the 32-bit argument, so its sign bit decides: a value of
    // 0x80000000 or more means slot 2.
    return (s16)cmd[3] < 0 ? (u32)gEventSlots[EVSLOT_ARG] : EvCmdArg32(cmd);
}

// The low byte is x and the high byte y: 0x0703 is (3, 7). If either byte is negative, both
// coordinates come from the position slot, which holds x in its low and y in its high 16 bits. The
// results are 0 to 255 and are not checked against the map's size.
void EvDecodePosition(u16 word, int* x, int* y) {
    s8 px = (s8)(word & 0xFF), py = (s8)(word >> 8);
    if (px < 0 || py < 0) {
        u32 pos = (u32)gEventSlots[EVSLOT_POSITION];
        px = (s8)(s16)(pos & 0xFFFF);
        py = (s8)(s16)(pos >> 16);
    }
    *x = (u8)px;
    *y = (u8)py;
}

Unit* GetUnitStructFromEventParameter(int parameter) {
    // Positive numbers are character ids; zero and below are selectors, and an unknown one gives
    // null.
    if (parameter > 0) return GetUnitFromCharId(parameter);
    switch (parameter) {
    case EVCHAR_LEADER: return GetUnitFromCharId(GetPlayerLeaderPid());
    case EVCHAR_ACTIVE: return gActiveUnit;
    case EVCHAR_AT_POSITION: {
        u32 pos = (u32)gEventSlots[EVSLOT_POSITION];
        int x = (u8)(s16)(pos & 0xFFFF), y = (u8)(s16)(pos >> 16);
        // The bounds test must come before the lookup, as the position is whatever the script left
        // in the slot. The map is indexed by row first, and a unit id of 0 means an empty square.
        if (!gBmMapUnit || x >= gBmMapSize.x || y >= gBmMapSize.y) return nullptr;
        int id = gBmMapUnit[y][x];
        return id ? GetUnit(id) : nullptr;
    }
    // The slot must hold a real character id. A selector stored there gives null and is not
    // resolved a second time.
    case EVCHAR_SLOT2: return gEventSlots[EVSLOT_ARG] > 0 ? GetUnitFromCharId(gEventSlots[EVSLOT_ARG]) : nullptr;
    default: return nullptr;
    }
}

// Slot numbers come from script data, so the commands test them with this before indexing the
// slots.
static bool IsSlot(int slot) { return slot >= 0 && slot < kEventSlotCount; }

// ---- The flow commands ----

int Event00_NULL(EventEngineProc*) { return EVC_ADVANCE_CONTINUE; }

int Event01_End(EventEngineProc* engine) {
    // An engine for battle ends at once, before the shared call stack is looked at.
    if (engine->flags & EV_FLAG_BATTLE) return EVC_END;
    // Subcode 1 ends the whole script from inside a call: the pending returns are dropped first,
    // so the test below finds none left.
    if (EvCmdSubcode(Cmd(engine)) == 1) {
        // Only what this engine pushed: the rest belongs to another engine.
        while (GetEventCallStackDepth() > engine->callDepthAtStart) {
            for (int i = 0; i < kEventCallStackSize - 1; i++) gEventActiveQueue[i] = gEventActiveQueue[i + 1];
            gEventActiveQueue[kEventCallStackSize - 1] = {};
        }
    }
    if (GetEventCallStackDepth() > engine->callDepthAtStart) {
        // The saved position is that of the call command itself. Returning EVC_ADVANCE_CONTINUE
        // then steps past it, so the script goes on with the command after the call.
        engine->base = gEventActiveQueue[0].base;
        engine->pc = gEventActiveQueue[0].pc;
        for (int i = 0; i < kEventCallStackSize - 1; i++) gEventActiveQueue[i] = gEventActiveQueue[i + 1];
        gEventActiveQueue[kEventCallStackSize - 1] = {};
        return EVC_ADVANCE_CONTINUE;
    }
    return EventEngine_EndScript(engine);
}

// Bit 3 of the subcode chooses set or clear and the low three bits choose the kind of flag.
// Subcode 8 sets an engine flag, 0 clears it, 9 sets an event flag and 1 clears it. The support
// script's subcode 8 with argument 7 thus sets engine bit 7.
int Event02_EvBitAndIdMod(EventEngineProc* engine) {
    int id = EvArgOrSlot2(engine, 1);
    int sub = EvCmdSubcode(Cmd(engine));
    bool set = sub & 8;
    switch (sub & 7) {
    case 0:
        // The shift is masked to 0 to 31 to stay defined, and the cast then drops bits 16 to 31,
        // so setting one of those changes nothing.
        if (set)
            engine->flags |= (u16)(1u << (id & 31));
        else
            engine->flags &= (u16)~(1u << (id & 31));
        break;
    case 1:
        if (set)
            SetFlag(id);
        else
            ClearFlag(id);
        break;
    }
    return EVC_ADVANCE_CONTINUE;
}

// The answer goes to the result slot as 0 or 1 for a later branch to compare. Another subcode
// leaves the previous result in place.
int Event03_CheckEvBitOrId(EventEngineProc* engine) {
    int id = EvArgOrSlot2(engine, 1);
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: gEventSlots[EVSLOT_RESULT] = (engine->flags >> (id & 31)) & 1; break;
    case 1: gEventSlots[EVSLOT_RESULT] = CheckFlag(id) ? 1 : 0; break;
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event04_CheckRandom(EventEngineProc* engine) {
    u16 n = Cmd(engine)[1];
    // The bound is inclusive: an argument of 3 asks for one of four outcomes, 0 to 3. An argument
    // of 0 gives 0 without drawing a random number.
    gEventSlots[EVSLOT_RESULT] = n ? NextRN_N(n + 1) : 0;
    return EVC_ADVANCE_CONTINUE;
}

int Event05_SetSlot(EventEngineProc* engine) {
    int slot = EvCmdArg(Cmd(engine), 1);
    if (!IsSlot(slot)) return EVC_ERROR;
    gEventSlots[slot] = (s32)EvCmdArg32(Cmd(engine));
    return EVC_ADVANCE_CONTINUE;
}

int Event06_SlotOperation(EventEngineProc* engine) {
    u16 word = Cmd(engine)[1];
    // Three slot numbers are packed into one word, four bits each: 0x0A32 writes slot 2 from slots
    // 3 and 10.
    int dst = word & 0xF, a = (word >> 4) & 0xF, b = (word >> 8) & 0xF;
    if (!IsSlot(dst) || !IsSlot(a) || !IsSlot(b)) return EVC_ERROR;
    // Unsigned arithmetic makes overflow wrap instead of being undefined. It also makes division,
    // remainder and right shift unsigned: -6 divided by 2 gives 0x7FFFFFFD, not -3.
    u32 x = (u32)gEventSlots[a], y = (u32)gEventSlots[b];
    u32 r;
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: r = x + y; break;
    case 1: r = x - y; break;
    case 2: r = x * y; break;
    case 3:
        // A zero divisor stops with an error before the target slot is touched.
        if (!y) return EVC_ERROR;
        r = x / y;
        break;
    case 4:
        if (!y) return EVC_ERROR;
        r = x % y;
        break;
    case 5: r = x & y; break;
    case 6: r = x | y; break;
    case 7: r = x ^ y; break;
    // Masking keeps the shift below the word's width; an amount of 33 shifts by 1.
    case 8: r = x << (y & 31); break;
    case 9: r = x >> (y & 31); break;
    default: return EVC_ERROR;
    }
    gEventSlots[dst] = (s32)r;
    return EVC_ADVANCE_CONTINUE;
}

int Event07_SlotQueueOperations(EventEngineProc* engine) {
    int slot = EvCmdArg(Cmd(engine), 1);
    // The queue's length is itself a slot, which scripts can overwrite with the slot commands.
    // That is why both directions test it for a sensible range before indexing the queue.
    s32& count = gEventSlots[EVSLOT_QUEUE_COUNT];
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0:
    case 1: {
        // Subcode 1 ignores the argument and queues the fixed value slot.
        int from = EvCmdSubcode(Cmd(engine)) == 1 ? EVSLOT_VALUE : slot;
        if (!IsSlot(from)) return EVC_ERROR;
        // Beyond 30 entries lie the counters and the call stack.
        if (count < 0 || count >= kEventSlotQueueMax) return EVC_ERROR;
        gEventSlotQueue[count++] = gEventSlots[from];
        return EVC_ADVANCE_CONTINUE;
    }
    case 2: {
        if (!IsSlot(slot)) return EVC_ERROR;
        if (count <= 0 || count > kEventSlotQueueMax) return EVC_ERROR;
        s32 value = gEventSlotQueue[0];
        // The queue is first in, first out, with the front at index 0. Taking from 4, 9, 2 stores
        // 4 in the slot and leaves 9, 2, 0 with a count of 2.
        for (int i = 1; i < count; i++) gEventSlotQueue[i - 1] = gEventSlotQueue[i];
        count--;
        gEventSlotQueue[count] = 0;
        gEventSlots[slot] = value;
        return EVC_ADVANCE_CONTINUE;
    }
    default: return EVC_ADVANCE_CONTINUE;
    }
}

int Event08_Label(EventEngineProc*) { return EVC_ADVANCE_CONTINUE; }

// The search starts at the script's base, not at the current command, so jumps can go backwards
// and the first of two equal labels wins. It walks whole commands by their length, so an argument
// that happens to equal the label word is not taken for one. The step limit bounds the walk in a
// script without a known end.
int EventGotoLabel(EventEngineProc* engine, int label) {
    const u16* at = engine->base;
    const u16* end = EventScriptEnd(engine->base);
    for (int walked = 0; walked < kEventScanLimit;) {
        // A script with an end is searched up to it, never past.
        if (end && (at >= end || EvCmdLength(at) > end - at)) {
            PortLog("[event] the label search of the script at %p reached the end of its data\n",
                    (const void*)engine->base);
            return EVC_ERROR;
        }
        if (at[0] == kEventLabelWord && (s16)at[1] == (s16)label) {
            // The position is set on the label itself; the advance then steps over it like any
            // other command.
            engine->pc = at;
            return EVC_ADVANCE_CONTINUE;
        }
        int length = EvCmdLength(at);
        // A command of length 0 or without a handler: the search cannot step past it.
        if (!length || !GetEventCmdHandler(EvCmdOpcode(at))) break;
        at += length;
        walked += length;
    }
    PORT_LOG_LIMITED(4, "[event] the script at %p has no label %d\n", (const void*)engine->base, label);
    return EVC_ERROR;
}

int Event09_Goto(EventEngineProc* engine) { return EventGotoLabel(engine, EvCmdArg(Cmd(engine), 1)); }

int Event0A_Call(EventEngineProc* engine) {
    const u16* script = static_cast<const u16*>(EvScriptPointer(engine, EvArg32OrSlot2(engine)));
    if (!script) return EVC_ERROR;
    // The last entry is the oldest return. If it is in use, the shift below pushes it out; the
    // call still goes ahead.
    if (gEventActiveQueue[kEventCallStackSize - 1].base)
        PORT_LOG_LIMITED(4, "[event] the call stack is full (%d); the oldest return is lost\n", kEventCallStackSize);
    // Moving from the far end down copies each entry before it is overwritten. Entry 0, the newest
    // return, is then free.
    for (int i = kEventCallStackSize - 1; i > 0; i--) gEventActiveQueue[i] = gEventActiveQueue[i - 1];
    gEventActiveQueue[0] = {engine->base, engine->pc};
    engine->base = engine->pc = script;
    // The position already stands on the first command of the called script, so this result
    // differs from the advancing ones, which would step over it.
    return EVC_MOVED_CALL;
}

int Event0B_EnqueueCall(EventEngineProc* engine) {
    const void* script = EvScriptPointer(engine, EvArg32OrSlot2(engine));
    // A refused script does not stop this one, unlike in Event0A_Call, where the flow itself
    // depends on the target.
    if (!script) return EVC_ADVANCE_CONTINUE;
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: CallEvent(script, engine->execType); break;
    case 1: EnqueueTutEvent(script, EvCmdArg(Cmd(engine), 1)); break;
    }
    return EVC_ADVANCE_CONTINUE;
}

int Event0C_Branch(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    int slotA = EvCmdArg(cmd, 2), slotB = EvCmdArg(cmd, 3);
    if (!IsSlot(slotA) || !IsSlot(slotB)) return EVC_ERROR;
    // The slots are compared as signed numbers, so -1 is below 0 here, although the slot
    // arithmetic treats the same bits as unsigned.
    s32 a = gEventSlots[slotA], b = gEventSlots[slotB];
    bool jump;
    switch (EvCmdSubcode(cmd)) {
    case 0: jump = a == b; break;
    case 1: jump = a != b; break;
    case 2: jump = a >= b; break;
    case 3: jump = a > b; break;
    case 4: jump = a <= b; break;
    case 5: jump = a < b; break;
    default: return EVC_ERROR;
    }
    return jump ? EventGotoLabel(engine, EvCmdArg(cmd, 1)) : EVC_ADVANCE_CONTINUE;
}

int Event0D_AsmCall(EventEngineProc* engine) {
    // Subcode 1 marks a routine that is left out while the script is being skipped; with other
    // subcodes it runs even then.
    if (EvCmdSubcode(Cmd(engine)) == 1 && (engine->flags & EV_FLAG_SKIPPING)) return EVC_ADVANCE_YIELD;
    // The script's word is not jumped to. It is looked up among the registered routines, and one
    // that is not listed stops the script with an error.
    u32 word = EvCmdArg32(Cmd(engine));
    EventAsmFunc routine = FindEventAsmRoutine(word);
    if (!routine) {
        PORT_LOG_LIMITED(4, "[event] a script calls 0x%08X, which is not a registered routine\n", word);
        return EVC_ERROR;
    }
    routine(engine);
    return EVC_ADVANCE_YIELD;
}

int Event0E_STAL(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    int frames = EvCmdArg(cmd, 1), sub = EvCmdSubcode(cmd);
    if (engine->flags & EV_FLAG_SKIPPING) {
        engine->stallTimer = 0;
        return EVC_ADVANCE_CONTINUE;
    }
    // A wait of 0 or less is no wait (it would load the timer with it again each frame).
    if (frames <= 0) return EVC_ADVANCE_CONTINUE;
    if ((sub & 1) && ((engine->flags & EV_FLAG_SKIP_REQUESTED) || (gKeyStatusPtr->newKeys & B_BUTTON))) {
        engine->stallTimer = 0;
        return EVC_ADVANCE_CONTINUE;
    }
    // The first pass only loads the timer. A wait of 3 holds at 3, 2 and 1 and goes on in the
    // fourth pass, when it reaches 0.
    if (engine->stallTimer <= 0) {
        engine->stallTimer = (s16)frames;
        return EVC_STOP_YIELD;
    }
    // Subcode bit 1 lets a held A button count by 4: a wait of 10 goes 10, 6, 2 and ends in the
    // fourth pass instead of the eleventh. The engine's text flag and state bit 0x80 each turn
    // this off.
    bool fast = (sub & 2) && !(engine->flags & EV_FLAG_TEXT_B) && !(gPlaySt.chapterStateBits2 & 0x80) &&
                (gKeyStatusPtr->heldKeys & A_BUTTON);
    engine->stallTimer = (s16)(engine->stallTimer - (fast ? 4 : 1));
    if (engine->stallTimer > 0) return EVC_STOP_YIELD;
    // The fast count can fall below 0. The timer is left at 0 because the next wait takes that as
    // the sign to load its own length.
    engine->stallTimer = 0;
    return EVC_ADVANCE_CONTINUE;
}

int Event0F_CounterOps(EventEngineProc* engine) {
    u16 word = Cmd(engine)[1];
    // Eight counters of four bits share one word, and the low three bits of the argument choose
    // one. Word 0x0502 with subcode 1 names counter 2, at bit 8, and sets it to 5.
    int shift = 4 * (word & 7);
    int counter = (gEventSlotCounter >> shift) & 15;
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: gEventSlots[EVSLOT_RESULT] = counter; return EVC_ADVANCE_CONTINUE;
    case 1: counter = (word >> 8) & 15; break;
    // Counting stops at 15 and at 0; wrapping would turn a full counter into an empty one.
    case 2: counter = counter < 15 ? counter + 1 : 15; break;
    case 3: counter = counter > 0 ? counter - 1 : 0; break;
    default: counter = 0; break;
    }
    // The chosen four bits are cleared before the new value goes in, which leaves the other seven
    // counters as they were.
    gEventSlotCounter = (gEventSlotCounter & ~(15u << shift)) | (u32)counter << shift;
    return EVC_ADVANCE_CONTINUE;
}

int Event10_ModifyEvBit(EventEngineProc* engine) {
    constexpr u16 kBits = EV_FLAG_NOSKIP | EV_FLAG_TEXT_A | EV_FLAG_TEXT_B;
    static const u16 kModes[] = {
        0,
        EV_FLAG_NOSKIP | EV_FLAG_TEXT_A | EV_FLAG_TEXT_B,
        EV_FLAG_TEXT_B,
        EV_FLAG_NOSKIP,
        EV_FLAG_NOSKIP | EV_FLAG_TEXT_A,
    };
    int mode = EvCmdArg(Cmd(engine), 1);
    if (mode < 0 || mode > 4) return EVC_ERROR;
    // A script that sets any mode but 0 while being skipped returns to normal running here, and
    // the dark flag is raised in place of the skipping one.
    if (mode != 0 && (engine->flags & EV_FLAG_SKIPPING)) {
        engine->flags &= ~EV_FLAG_SKIPPING;
        engine->flags |= EV_FLAG_DARK;
    }
    // The three bits are replaced as a group, so a mode also clears what an earlier one had set.
    // Mode 0 clears them all.
    engine->flags = (u16)((engine->flags & ~kBits) | kModes[mode]);
    return EVC_ADVANCE_CONTINUE;
}

int Event11_SetIgnoredKeys(EventEngineProc* engine) {
    if (EvCmdSubcode(Cmd(engine)) == 0) SetKeyStatus_IgnoreMask(Cmd(engine)[1]);
    return EVC_ADVANCE_CONTINUE;
}

int Event19_Checks(EventEngineProc* engine) {
    s32& result = gEventSlots[EVSLOT_RESULT];
    switch (EvCmdSubcode(Cmd(engine))) {
    case 0: result = gPlaySt.route; break;
    case 1: result = engine->chapter; break;
    case 2: result = (gPlaySt.chapterStateBits & 0x40) ? 1 : 0; break;
    case 3: result = gPlaySt.chapterTurnNumber; break;
    case 4: result = CountRedUnits(); break;
    case 5: result = CountGreenUnits(); break;
    case 6: result = GetBattleMapKind(); break;
    // True only when both bits are clear; either one set gives 0.
    case 7: result = !(gPlaySt.config2 & 0x20) && !(gPlaySt.chapterStateBits & 0x40); break;
    case 8: result = gPlaySt.partyGold; break;
    // The start of the script is used because a call moves the engine's base to another script.
    case 9: result = GetEventTriggerId(engine->scriptStart); break;
    case 10: result = (gPlaySt.chapterStateBits & 0x20) ? 1 : 0; break;
    }
    return EVC_ADVANCE_CONTINUE;
}

// ---- Registered routines ----

// A routine is added here with the feature that writes it.
#include "game/event/evmapfx.h"
#include "game/event/evtutorial.h"
#include "game/event/evcmd_unit.h"
// The table's routines all take the event engine, so this wrapper adapts one that takes a plain
// task. It is the wrapper's own address that the lookup compares.
static void EvAsm_CallRouteSplitMenu(EventEngineProc* engine) { CallRouteSplitMenu(reinterpret_cast<Proc*>(engine)); }
static void EvAsm_DisplayMapClearMapAnim(EventEngineProc* engine) { DisplayMapClearMapAnim(reinterpret_cast<Proc*>(engine)); }
static void EvAsm_DisplayCongratulationsMapAnim(EventEngineProc* engine) {
    DisplayCongratulationsMapAnim(reinterpret_cast<Proc*>(engine));
}
#include "game/ui/arenascreen.h"
#include "game/ui/trademenu.h"
#include "game/opening/promo.h"
#include "game/worldmap/wmmain.h"
// The order of the rows does not matter, but the null row must stay last, since the search stops
// there. A routine called from a script by address has to be listed here.
const EventAsmRoutine gEventAsmRoutines[] = {
    // The game-over script's task, and the story routines of the tutorials and routes.
    {EventCallGameOverExt, 0, "EventCallGameOverExt"},
    {EvAsm_CallRouteSplitMenu, 0, "CallRouteSplitMenu"},
    {AutolevelSecondaryLord, 0, "AutolevelSecondaryLord"},
    {HandleCh5xUnits_Start, 0, "HandleCh5xUnits_Start"},
    {HandleCh5xUnits_End, 0, "HandleCh5xUnits_End"},
    {InitTowerDungeon, 0, "InitTowerDungeon"},
    {InitRuinsDungeon, 0, "InitRuinsDungeon"},
    {BuildAutoUnitDefinitions, 0, "BuildAutoUnitDefinitions"},
    {EvAsm_DisplayMapClearMapAnim, 0, "DisplayMapClearMapAnim"},
    {EvAsm_DisplayCongratulationsMapAnim, 0, "DisplayCongratulationsMapAnim"},
    // The story's end: the world map opens without a story place.
    {WorldMap_SetStoryComplete, 0, "WorldMap_SetStoryComplete"},
    // The first-trade tutorial's hand wait, menu freeze and its status steps.
    // The suspend prompt's yes.
    {WriteSuspendPlayerIdle, 0, "WriteSuspendPlayerIdle"},
    {TradeMenuHandSTAL, 0, "TradeMenuHandSTAL"},
    {TradeTut_FreezeMenu, 0, "TradeTut_FreezeMenu"},
    {TradeTut_ResumeMenu, 0, "TradeTut_ResumeMenu"},
    {TradeTutStatus2, 0, "TradeTutStatus2"},
    {TradeTutStatus3, 0, "TradeTutStatus3"},
    {TradeTutStatus5, 0, "TradeTutStatus5"},
    {TradeTutStatus7, 0, "TradeTutStatus7"},
    {TradeTutStatus8, 0, "TradeTutStatus8"},
    // The ending of a route.
    {EvAsm_StartEndingCredits, 0, "StartEndingCredits"},
    {EvAsm_StartEndingTurnRecord, 0, "StartEndingTurnRecordScreen"},
    {EvAsm_StartCharacterEndings, 0, "StartCharacterEndings"},
    // A promotion item used in an event (the test campaign's class choice).
    {EvAsm_StartBmPromotion, 0, "StartBmPromotion"},
    {nullptr, 0, nullptr},
};

// A word matches the low 32 bits of a routine's address, the form in which a script stores it as
// two halves, or the row's second address when that is not 0. The test for 0 at the top keeps an
// empty argument from matching anything.
EventAsmFunc FindEventAsmRoutine(u32 word) {
    if (!word) return nullptr;
    for (const EventAsmRoutine* r = gEventAsmRoutines; r->routine; r++)
        if ((u32)(uintptr_t)r->routine == word || (r->hlvAddress && r->hlvAddress == word)) return r->routine;
    return nullptr;
}
