// The cooperative task scheduler: a fixed pool of 64 procs in eight trees, each running a
// script of 8-byte commands that yields to the next frame or hands over to a repeat routine.
#include "game/engine/proc.h"
#include "game/engine/music.h"
#include "game/engine/sysutil.h"
#include "game/opening/chapter_intro.h"
#include "port/hlv_map.h"
#include "port/hostos.h"
#include "port/log.h"
#include "port/memmap.h"
#include "port/startup.h"

// Command handlers: a non-zero low byte goes on with the next command, 0 yields.
typedef u32 (*ProcCmdHandler)(Proc* proc);

static bool IsTree(const Proc* parent) { return (uintptr_t)parent < kProcTreeCount; }
static bool IsLive(const Proc* proc) { return proc->script != nullptr; }

// ---- Allocation: a last-in first-out stack of free records ----

static Proc* AllocateProcess() { return *sProcAllocListHead++; }

static void FreeProcess(Proc* proc) { *--sProcAllocListHead = proc; }

void Proc_Init() {
    for (int i = 0; i < kProcMax; i++) {
        u8* header = (u8*)&sProcArray[i];
        for (u32 b = 0; b < kProcHeaderSize; b++) header[b] = 0;
        sProcAllocList[i] = &sProcArray[i];
    }
    sProcAllocList[kProcMax] = nullptr;
    sProcAllocListHead = sProcAllocList;
    for (int t = 0; t < kProcTreeCount; t++) gProcTreeRootArray[t] = nullptr;
}

// ---- Trees in the log ----

static bool InImage(const void* p) {
    u32 a = (u32)(uintptr_t)p;
    return (a >= HLV_ROM_BASE && a - HLV_ROM_BASE < HLV_ROM_SIZE) || PortInHostImage(a);
}

const char* Proc_ScriptName(const ProcCmd* script) {
    // A script that is only a jump into another has no command after it: the scan follows the
    // jump (the name is there) instead of reading past the script's end.
    for (int i = 0, step = 0; step < 8 && InImage(script + i) && script[i].opcode != PROC_OP_DELETE; step++) {
        if (script[i].opcode == PROC_OP_SET_NAME) return InImage(script[i].pointer) ? (const char*)script[i].pointer : nullptr;
        if (script[i].opcode == PROC_OP_JUMP) {
            script = static_cast<const ProcCmd*>(script[i].pointer);
            i = 0;
            continue;
        }
        i++;
    }
    return nullptr;
}

static void LogProcChain(Proc* proc, int depth) {
    // Oldest sibling first, each with its subtree, the order the walk uses.
    if (proc->prev) LogProcChain(proc->prev, depth);
    const char* name = Proc_ScriptName(proc->script);
    PortLog("[proc] %*sproc %p script %p (%s) mark %u flags 0x%02X lock %u\n", 2 + 2 * depth, "", (void*)proc,
            (const void*)proc->script, name ? name : "no name", proc->mark, proc->flags, proc->lockCount);
    if (proc->child) LogProcChain(proc->child, depth + 1);
}

void Proc_LogTrees() {
    for (int t = 0; t < kProcTreeCount; t++) {
        if (!gProcTreeRootArray[t]) continue;
        PortLog("[proc] tree %d:\n", t);
        LogProcChain(gProcTreeRootArray[t], 0);
    }
}

// ---- Script execution ----

static void RunProcessScript(Proc* proc);

Proc* Proc_Start(const ProcCmd* script, Proc* parent) {
    Proc* proc = AllocateProcess();
    if (!proc) {
        // The pool is exhausted; writing the new proc through the terminating null entry
        // would corrupt low memory, so the run ends here with the trees on record.
        PortLog("[proc] no free proc record for script %p: all %d are live\n", (const void*)script, kProcMax);
        Proc_LogTrees();
        PortExit(PORT_EXIT_FAULT);
    }
    proc->script = script;
    proc->cursor = script;
    proc->endCallback = nullptr;
    proc->repeatRoutine = nullptr;
    proc->parent = nullptr;
    proc->child = nullptr;
    proc->next = nullptr;
    proc->prev = nullptr;
    proc->sleepCounter = 0;
    proc->mark = 0;
    proc->lockCount = 0;
    proc->flags = PROC_FLAG_STARTING;

    Proc** newest;
    if (IsTree(parent)) {
        newest = &gProcTreeRootArray[(uintptr_t)parent];
    } else {
        newest = &parent->child;
    }
    proc->parent = parent;
    if (*newest) {
        proc->prev = *newest;
        (*newest)->next = proc;
    }
    *newest = proc;

    RunProcessScript(proc);
    proc->flags &= (u8)~PROC_FLAG_STARTING;
    return proc;
}

Proc* Proc_StartBlocking(const ProcCmd* script, Proc* parent) {
    Proc* proc = Proc_Start(script, parent);
    if (!proc->script) return nullptr;
    if (IsTree(parent)) {
        // A tree has no lock count to raise: the new root simply runs unblocking.
        PORT_LOG_LIMITED(8, "[proc] blocking start of script %p under tree %u; started as a plain root\n",
                         (const void*)script, (u32)(uintptr_t)parent);
        return proc;
    }
    proc->flags |= PROC_FLAG_BLOCKING;
    parent->lockCount++;
    return proc;
}

static void DeleteOne(Proc* proc) {
    if (proc->flags & PROC_FLAG_ENDED) return;
    if (proc->endCallback) proc->endCallback(proc);
    FreeProcess(proc);
    proc->script = nullptr;
    proc->repeatRoutine = nullptr;
    proc->flags |= PROC_FLAG_ENDED;
    if (proc->flags & PROC_FLAG_BLOCKING) proc->parent->lockCount--;
}

// Every descendant ends before its parent, each sibling group oldest first.
static void DeleteChain(Proc* proc) {
    if (proc->prev) DeleteChain(proc->prev);
    if (proc->child) DeleteChain(proc->child);
    DeleteOne(proc);
}

static void Unlink(Proc* proc) {
    if (proc->next) proc->next->prev = proc->prev;
    if (proc->prev) proc->prev->next = proc->next;
    Proc** newest = IsTree(proc->parent) ? &gProcTreeRootArray[(uintptr_t)proc->parent] : &proc->parent->child;
    if (*newest == proc) *newest = proc->prev;
    proc->next = nullptr;
    proc->prev = nullptr;
}

void Proc_End(Proc* proc) {
    if (!proc) return;
    Unlink(proc);
    DeleteChain(proc);
}

// ---- Control of one proc ----

void Proc_Break(Proc* proc) { proc->repeatRoutine = nullptr; }

// The label command of the script, or null when the script has none before its end.
static const ProcCmd* FindLabel(const Proc* proc, int label) {
    for (const ProcCmd* cmd = proc->script; cmd->opcode != PROC_OP_DELETE; cmd++) {
        if (cmd->opcode == PROC_OP_LABEL && cmd->argument == label) return cmd;
    }
    return nullptr;
}

void Proc_Goto(Proc* proc, int label) {
    const ProcCmd* target = FindLabel(proc, label);
    if (!target) return;
    proc->cursor = target;
    proc->repeatRoutine = nullptr;
}

void Proc_GotoScript(Proc* proc, const ProcCmd* commands) {
    proc->cursor = commands;
    proc->repeatRoutine = nullptr;
}

void Proc_SetMark(Proc* proc, int mark) { proc->mark = (u8)mark; }
void Proc_SetEndCb(Proc* proc, ProcFunc fn) { proc->endCallback = fn; }
void Proc_SetRepeatCb(Proc* proc, ProcFunc fn) { proc->repeatRoutine = fn; }
void Proc_BlockSemaphore(Proc* proc) { proc->lockCount++; }
void Proc_WakeSemaphore(Proc* proc) { proc->lockCount--; }

// ---- Search ----

Proc* Proc_Find(const ProcCmd* script) {
    for (int i = 0; i < kProcMax; i++) {
        if (sProcArray[i].script == script) return &sProcArray[i];
    }
    return nullptr;
}

Proc* Proc_FindNonBlocked(const ProcCmd* script) {
    for (int i = 0; i < kProcMax; i++) {
        if (sProcArray[i].script == script && sProcArray[i].lockCount == 0) return &sProcArray[i];
    }
    return nullptr;
}

Proc* Proc_FindWithMark(u32 mark) {
    for (int i = 0; i < kProcMax; i++) {
        if (IsLive(&sProcArray[i]) && sProcArray[i].mark == mark) return &sProcArray[i];
    }
    return nullptr;
}

Proc* Proc_FindAfter(const ProcCmd* script, Proc* after) {
    for (Proc* p = after ? after + 1 : sProcArray; p < sProcArray + kProcMax; p++) {
        if (p->script == script) return p;
    }
    return nullptr;
}

Proc* Proc_FindAfterWithParent(Proc* after, Proc* parent) {
    // An ended record keeps its parent word, so only live records count as children.
    for (Proc* p = after ? after + 1 : sProcArray; p < sProcArray + kProcMax; p++) {
        if (IsLive(p) && p->parent == parent) return p;
    }
    return nullptr;
}

void Proc_FindBegin(ProcFindIterator* it, const ProcCmd* script) {
    it->proc = sProcArray;
    it->script = script;
    it->count = 0;
}

Proc* Proc_FindNext(ProcFindIterator* it) {
    while (it->count < (u32)kProcMax) {
        Proc* p = it->proc++;
        it->count++;
        if (p->script == it->script) return p;
    }
    return nullptr;
}

int CountProcs(const ProcCmd* script) {
    int n = 0;
    for (int i = 0; i < kProcMax; i++) {
        if (IsLive(&sProcArray[i]) && (!script || sProcArray[i].script == script)) n++;
    }
    return n;
}

int CountFreeProcs() { return kProcMax - CountProcs(nullptr); }

// ---- Bulk operations ----

void Proc_ForAll(ProcFunc fn) {
    for (int i = 0; i < kProcMax; i++) {
        if (IsLive(&sProcArray[i])) fn(&sProcArray[i]);
    }
}

void Proc_ForEach(const ProcCmd* script, ProcFunc fn) {
    for (int i = 0; i < kProcMax; i++) {
        if (sProcArray[i].script == script) fn(&sProcArray[i]);
    }
}

void Proc_EndEach(const ProcCmd* script) { Proc_ForEach(script, Proc_End); }

void Proc_BreakEach(const ProcCmd* script) { Proc_ForEach(script, Proc_Break); }

void Proc_ForEachMarked(int mark, ProcFunc fn) {
    for (int i = 0; i < kProcMax; i++) {
        if (IsLive(&sProcArray[i]) && sProcArray[i].mark == (u8)mark) fn(&sProcArray[i]);
    }
}

static void Unblock(Proc* proc) {
    if (proc->lockCount) proc->lockCount--;
}

void Proc_BlockEachMarked(int mark) { Proc_ForEachMarked(mark, Proc_BlockSemaphore); }
void Proc_UnblockEachMarked(int mark) { Proc_ForEachMarked(mark, Unblock); }
void Proc_EndEachMarked(int mark) { Proc_ForEachMarked(mark, Proc_End); }

static void ForAllFollowingProcs(Proc* proc, ProcFunc fn) {
    if (proc->prev) ForAllFollowingProcs(proc->prev, fn);
    fn(proc);
    if (proc->child) ForAllFollowingProcs(proc->child, fn);
}

void Proc_ForSubtree(Proc* proc, ProcFunc fn) {
    fn(proc);
    if (proc->child) ForAllFollowingProcs(proc->child, fn);
}

// The debug print of a subtree has no output routine in this build.
void PrintProcessTree(Proc*) {}

// ---- Commands ----

static void UpdateSleep(Proc* proc) {
    proc->sleepCounter--;
    if (proc->sleepCounter == 0) proc->repeatRoutine = nullptr;
}

static u32 Cmd_Delete(Proc* proc) {
    Proc_End(proc);
    return 0;
}

static u32 Cmd_SetName(Proc* proc) {
    proc->name = (const char*)proc->cursor->pointer;
    proc->cursor++;
    return 1;
}

static u32 Cmd_CallRoutine(Proc* proc) {
    ProcFunc fn = (ProcFunc)proc->cursor->pointer;
    proc->cursor++;
    fn(proc);
    return 1;
}

static u32 Cmd_LoopRoutine(Proc* proc) {
    proc->repeatRoutine = (ProcFunc)proc->cursor->pointer;
    proc->cursor++;
    return 0;
}

static u32 Cmd_SetDestructor(Proc* proc) {
    proc->endCallback = (ProcFunc)proc->cursor->pointer;
    proc->cursor++;
    return 1;
}

static u32 Cmd_NewChild(Proc* proc) {
    Proc_Start((const ProcCmd*)proc->cursor->pointer, proc);
    proc->cursor++;
    return 1;
}

static u32 Cmd_NewChildBlocking(Proc* proc) {
    Proc_StartBlocking((const ProcCmd*)proc->cursor->pointer, proc);
    proc->cursor++;
    return 0;
}

static u32 Cmd_NewMainBugged(Proc* proc) {
    s16 tree = (s16)proc->sleepCounter;
    if (tree < 0 || tree >= kProcTreeCount) {
        // The counter is only a tree number when the proc is not sleeping; any other value
        // would be taken for a parent pointer.
        PORT_LOG_LIMITED(8, "[proc] proc %p (script %p): new root with sleep counter %d; started in tree 3\n",
                         (void*)proc, (const void*)proc->script, tree);
        tree = 3;
    }
    Proc_Start((const ProcCmd*)proc->cursor->pointer, PROC_TREE(tree));
    proc->cursor++;
    return 1;
}

static u32 Cmd_WhileExists(Proc* proc) {
    if (Proc_Find((const ProcCmd*)proc->cursor->pointer)) return 0;
    proc->cursor++;
    return 1;
}

static u32 Cmd_EndAll(Proc* proc) {
    const ProcCmd* script = (const ProcCmd*)proc->cursor->pointer;
    proc->cursor++;
    Proc_EndEach(script);
    return 1;
}

static u32 Cmd_BreakAllLoop(Proc* proc) {
    Proc_BreakEach((const ProcCmd*)proc->cursor->pointer);
    proc->cursor++;
    return 1;
}

static u32 Cmd_Advance(Proc* proc) {
    proc->cursor++;
    return 1;
}

static u32 Cmd_Goto(Proc* proc) {
    int label = proc->cursor->argument;
    const ProcCmd* target = FindLabel(proc, label);
    if (!target) {
        // Staying on this command would run it again at once, for ever, inside one frame.
        PORT_LOG_LIMITED(16, "[proc] proc %p (script %p): GOTO label %d is not in its script; proc ended\n",
                         (void*)proc, (const void*)proc->script, label);
        Proc_End(proc);
        return 0;
    }
    proc->cursor = target;
    proc->repeatRoutine = nullptr;
    return 1;
}

static u32 Cmd_Jump(Proc* proc) {
    Proc_GotoScript(proc, (const ProcCmd*)proc->cursor->pointer);
    return 1;
}

static u32 Cmd_Sleep(Proc* proc) {
    s16 frames = proc->cursor->argument;
    if (frames > 0) {
        proc->sleepCounter = (u16)frames;
        proc->repeatRoutine = UpdateSleep;
    }
    proc->cursor++;
    return 0;
}

static u32 Cmd_SetMark(Proc* proc) {
    proc->mark = (u8)proc->cursor->argument;
    proc->cursor++;
    return 1;
}

static u32 Cmd_Block(Proc*) { return 0; }

static u32 Cmd_EndIfDuplicate(Proc* proc) {
    int count = 0;
    for (int i = 0; i < kProcMax; i++) count += sProcArray[i].script == proc->script;
    if (count > 1) {
        Proc_End(proc);
        return 0;
    }
    proc->cursor++;
    return 1;
}

static u32 Cmd_SetBit4(Proc* proc) {
    proc->flags |= PROC_FLAG_BIT4;
    proc->cursor++;
    return 1;
}

static u32 Cmd_WhileRoutine(Proc* proc) {
    ProcTestFunc fn = (ProcTestFunc)proc->cursor->pointer;
    proc->cursor++;
    if ((fn(proc) & 0xFF) == 1) {
        proc->cursor--;
        return 0;
    }
    return 1;
}

static u32 Cmd_CallRoutine2(Proc* proc) {
    ProcTestFunc fn = (ProcTestFunc)proc->cursor->pointer;
    proc->cursor++;
    return (fn(proc) & 0xFF) != 0;
}

static u32 Cmd_EndDuplicates(Proc* proc) {
    for (int i = 0; i < kProcMax; i++) {
        Proc* other = &sProcArray[i];
        if (other != proc && other->script == proc->script) {
            Proc_End(other);
            break;
        }
    }
    proc->cursor++;
    return 1;
}

// Routines called through CALL_ROUTINE_ARG that return nothing: their "result" is fixed,
// either the command's own argument or a value that always continues.
enum { RESULT_ARGUMENT = 0, RESULT_CONTINUE = 1 };
struct NoResultRoutine {
    const void* routine;
    u32 kind;
};
static const NoResultRoutine kNoResultRoutines[] = {
    {(const void*)ChapterIntro_SetTimer, RESULT_ARGUMENT},
    {(const void*)ChapterIntro_SetSkipTarget, RESULT_ARGUMENT},
    {(const void*)NewFadeOut, RESULT_CONTINUE},
    {(const void*)NewFadeIn, RESULT_CONTINUE},
    {(const void*)_FadeBgmOut, RESULT_CONTINUE},
    {(const void*)_StartBgm, RESULT_CONTINUE},
};

static u32 Cmd_CallRoutineArg(Proc* proc) {
    const ProcCmd* cmd = proc->cursor;
    proc->cursor++;
    u32 result = ((ProcArgFunc)cmd->pointer)(cmd->argument, proc);
    for (const NoResultRoutine& r : kNoResultRoutines) {
        if (r.routine == cmd->pointer) result = r.kind == RESULT_ARGUMENT ? (u32)(u16)cmd->argument : 0x47;
    }
    return (result & 0xFF) != 0;
}

static const ProcCmdHandler sProcessCmdTable[PROC_OP_COUNT] = {
    Cmd_Delete,          Cmd_SetName,        Cmd_CallRoutine,   Cmd_LoopRoutine,    Cmd_SetDestructor,
    Cmd_NewChild,        Cmd_NewChildBlocking, Cmd_NewMainBugged, Cmd_WhileExists,  Cmd_EndAll,
    Cmd_BreakAllLoop,    Cmd_Advance,        Cmd_Goto,          Cmd_Jump,           Cmd_Sleep,
    Cmd_SetMark,         Cmd_Block,          Cmd_EndIfDuplicate, Cmd_SetBit4,       Cmd_Advance,
    Cmd_WhileRoutine,    Cmd_Advance,        Cmd_CallRoutine2,  Cmd_EndDuplicates,  Cmd_CallRoutineArg,
    Cmd_Advance,
};

// A routine word of a cartridge script is a host routine only when the relocation pass made it
// one; a word it left (null, or an address of the handheld's own) is not called.
static bool IsRoutineCommand(s16 op) {
    return op == PROC_OP_CALL_ROUTINE || op == PROC_OP_LOOP_ROUTINE || op == PROC_OP_WHILE_ROUTINE ||
           op == PROC_OP_CALL_ROUTINE_2 || op == PROC_OP_CALL_ROUTINE_ARG;
}

static bool IsHostRoutine(const void* routine) {
    return routine && !PortMemInHlvMap((u32)(uintptr_t)routine);
}

static void RunProcessScript(Proc* proc) {
    if (!proc->script || proc->lockCount || proc->repeatRoutine) return;
    for (;;) {
        s16 op = proc->cursor->opcode;
        const void* routine = proc->cursor->pointer;
        if ((IsRoutineCommand(op) || (op == PROC_OP_SET_DESTRUCTOR && routine)) && !IsHostRoutine(routine)) {
            PORT_LOG_LIMITED(32, "[proc] proc %p (script %p): command %d at %p has no host routine (word 0x%08X); skipped\n",
                             (void*)proc, (const void*)proc->script, op, (const void*)proc->cursor,
                             (u32)(uintptr_t)routine);
            proc->cursor++;
            continue;
        }
        if (op < 0 || op >= PROC_OP_COUNT) {
            // Scripts from the cartridge are data; a damaged one must not call through a
            // table slot that does not exist.
            PORT_LOG_LIMITED(8, "[proc] proc %p (script %p): opcode %d at %p is not a command; proc ended\n",
                             (void*)proc, (const void*)proc->script, op, (const void*)proc->cursor);
            Proc_End(proc);
            return;
        }
        u32 result = sProcessCmdTable[op](proc);
        if ((result & 0xFF) == 0 || !proc->script) return;
    }
}

// ---- The walk ----

static void RunProcessRecursive(Proc* proc) {
    if (proc->prev) RunProcessRecursive(proc->prev);
    if (proc->lockCount == 0 && !(proc->flags & PROC_FLAG_STARTING)) {
        if (!proc->repeatRoutine) {
            RunProcessScript(proc);
            if (proc->repeatRoutine) proc->repeatRoutine(proc);
        } else {
            proc->repeatRoutine(proc);
        }
    }
    if (proc->flags & PROC_FLAG_ENDED) return;
    if (proc->child) RunProcessRecursive(proc->child);
}

void Proc_Run(Proc* root) {
    if (root) RunProcessRecursive(root);
}
