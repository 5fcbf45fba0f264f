// Cooperative tasks ("procs"): the record, its script command and the scheduler.
#pragma once
#include "port/types.h"

struct Proc;
typedef void (*ProcFunc)(struct Proc* proc);
// Routines whose result's low byte decides whether the script goes on (non-zero) or yields.
typedef u32 (*ProcTestFunc)(struct Proc* proc);
typedef u32 (*ProcArgFunc)(s16 argument, struct Proc* proc);

struct ProcCmd {
    s16 opcode;
    s16 argument;
    const void* pointer;   // routine, script, name text or null
};
static_assert(sizeof(ProcCmd) == 8);
static_assert(offsetof(ProcCmd, argument) == 2 && offsetof(ProcCmd, pointer) == 4);

struct Proc {
    const ProcCmd* script;      // 0 marks a free record
    const ProcCmd* cursor;
    ProcFunc endCallback;
    ProcFunc repeatRoutine;
    const char* name;
    struct Proc* parent;        // for a root: the tree number 0-7
    struct Proc* child;         // newest child
    struct Proc* next;          // next newer sibling
    struct Proc* prev;          // next older sibling
    u16 sleepCounter;
    u8 mark;
    u8 flags;
    u8 lockCount;
    u8 user[67];                // overlaid by each script's own fields
};
static_assert(sizeof(Proc) == 108);
static_assert(offsetof(Proc, sleepCounter) == 36 && offsetof(Proc, lockCount) == 40 && offsetof(Proc, user) == 41);
static_assert(offsetof(Proc, parent) == 20 && offsetof(Proc, prev) == 32 && offsetof(Proc, flags) == 39);

constexpr int kProcMax = 64;
constexpr int kProcTreeCount = 8;
constexpr u32 kProcHeaderSize = 41;   // the part of a record the scheduler owns

enum ProcFlag : u8 {
    PROC_FLAG_ENDED = 0x01,
    PROC_FLAG_BLOCKING = 0x02,
    PROC_FLAG_BIT4 = 0x04,
    PROC_FLAG_STARTING = 0x08,
};

enum ProcOpcode : s16 {
    PROC_OP_DELETE = 0,
    PROC_OP_SET_NAME = 1,
    PROC_OP_CALL_ROUTINE = 2,
    PROC_OP_LOOP_ROUTINE = 3,
    PROC_OP_SET_DESTRUCTOR = 4,
    PROC_OP_NEW_CHILD = 5,
    PROC_OP_NEW_CHILD_BLOCKING = 6,
    PROC_OP_NEW_MAIN_BUGGED = 7,
    PROC_OP_WHILE_EXISTS = 8,
    PROC_OP_END_ALL = 9,
    PROC_OP_BREAK_ALL_LOOP = 10,
    PROC_OP_LABEL = 11,
    PROC_OP_GOTO = 12,
    PROC_OP_JUMP = 13,
    PROC_OP_SLEEP = 14,
    PROC_OP_SET_MARK = 15,
    PROC_OP_BLOCK = 16,
    PROC_OP_END_IF_DUPLICATE = 17,
    PROC_OP_SET_BIT4 = 18,
    PROC_OP_NOP2 = 19,
    PROC_OP_WHILE_ROUTINE = 20,
    PROC_OP_NOP3 = 21,
    PROC_OP_CALL_ROUTINE_2 = 22,
    PROC_OP_END_DUPLICATES = 23,
    PROC_OP_CALL_ROUTINE_ARG = 24,
    PROC_OP_NOP = 25,
    PROC_OP_COUNT = 26,
};

// The parent argument of Proc_Start that names a tree instead of a parent proc.
#define PROC_TREE(n) ((struct Proc*)(uintptr_t)(n))

struct ProcFindIterator {
    struct Proc* proc;
    const ProcCmd* script;
    u32 count;
};
static_assert(sizeof(ProcFindIterator) == 12);

// Lifecycle.
void Proc_Init();
struct Proc* Proc_Start(const ProcCmd* script, struct Proc* parent);
struct Proc* Proc_StartBlocking(const ProcCmd* script, struct Proc* parent);
void Proc_End(struct Proc* proc);
void Proc_Run(struct Proc* root);

// Control of one proc.
void Proc_Break(struct Proc* proc);
void Proc_Goto(struct Proc* proc, int label);
void Proc_GotoScript(struct Proc* proc, const ProcCmd* commands);
void Proc_SetMark(struct Proc* proc, int mark);
void Proc_SetEndCb(struct Proc* proc, ProcFunc fn);
void Proc_SetRepeatCb(struct Proc* proc, ProcFunc fn);
void Proc_BlockSemaphore(struct Proc* proc);
void Proc_WakeSemaphore(struct Proc* proc);

// Search, in pool order.
struct Proc* Proc_Find(const ProcCmd* script);
struct Proc* Proc_FindNonBlocked(const ProcCmd* script);
struct Proc* Proc_FindWithMark(u32 mark);
struct Proc* Proc_FindAfter(const ProcCmd* script, struct Proc* after);
struct Proc* Proc_FindAfterWithParent(struct Proc* after, struct Proc* parent);
void Proc_FindBegin(ProcFindIterator* it, const ProcCmd* script);
struct Proc* Proc_FindNext(ProcFindIterator* it);
int CountFreeProcs();
int CountProcs(const ProcCmd* script);

// Bulk operations.
void Proc_ForAll(ProcFunc fn);
void Proc_ForEach(const ProcCmd* script, ProcFunc fn);
void Proc_EndEach(const ProcCmd* script);
void Proc_BreakEach(const ProcCmd* script);
void Proc_ForEachMarked(int mark, ProcFunc fn);
void Proc_BlockEachMarked(int mark);
void Proc_UnblockEachMarked(int mark);
void Proc_EndEachMarked(int mark);
void Proc_ForSubtree(struct Proc* proc, ProcFunc fn);
void PrintProcessTree(struct Proc* proc);

// Logs every tree with its procs, one line each, indented by depth, each with its script's name.
void Proc_LogTrees();
// The name a script gives itself with a name command among its first eight, or null. A
// record's own name word is not it: a script without a name command leaves the name of the
// task that had the record before.
const char* Proc_ScriptName(const ProcCmd* script);
