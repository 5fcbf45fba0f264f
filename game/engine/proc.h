// Cooperative tasks ("procs"): the record and its script command.
#pragma once
#include "port/types.h"

struct Proc;
typedef void (*ProcFunc)(struct Proc* proc);

struct ProcCmd {
    s16 opcode;
    s16 argument;
    const void* pointer;   // routine, script, name text or null
};
static_assert(sizeof(ProcCmd) == 8);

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

// Calls fn for every live proc.
void Proc_ForAll(ProcFunc fn);
