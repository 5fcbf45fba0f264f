// Building blocks of proc scripts: one macro per script command.
#pragma once
#include "game/engine/proc.h"

#define PROC_CMD(op, arg, ptr) ProcCmd{(s16)(op), (s16)(arg), (const void*)(ptr)}
#define PROC_END PROC_CMD(PROC_OP_DELETE, 0, nullptr)
#define PROC_NAME(text) PROC_CMD(PROC_OP_SET_NAME, 0, text)
#define PROC_CALL(fn) PROC_CMD(PROC_OP_CALL_ROUTINE, 0, fn)
#define PROC_REPEAT(fn) PROC_CMD(PROC_OP_LOOP_ROUTINE, 0, fn)
#define PROC_ONEND(fn) PROC_CMD(PROC_OP_SET_DESTRUCTOR, 0, fn)
#define PROC_START_CHILD(script) PROC_CMD(PROC_OP_NEW_CHILD, 0, script)
#define PROC_START_CHILD_BLOCKING(script) PROC_CMD(PROC_OP_NEW_CHILD_BLOCKING, 0, script)
#define PROC_WHILE_EXISTS(script) PROC_CMD(PROC_OP_WHILE_EXISTS, 0, script)
#define PROC_LABEL(n) PROC_CMD(PROC_OP_LABEL, n, nullptr)
#define PROC_GOTO(n) PROC_CMD(PROC_OP_GOTO, n, nullptr)
#define PROC_SLEEP(n) PROC_CMD(PROC_OP_SLEEP, n, nullptr)
#define PROC_YIELD PROC_SLEEP(0)
#define PROC_MARK(n) PROC_CMD(PROC_OP_SET_MARK, n, nullptr)
#define PROC_BLOCK PROC_CMD(PROC_OP_BLOCK, 0, nullptr)
#define PROC_WHILE(fn) PROC_CMD(PROC_OP_WHILE_ROUTINE, 0, fn)
// Ends the other procs of the same script (the first one found).
#define PROC_END_DUPS PROC_CMD(PROC_OP_END_DUPLICATES, 0, nullptr)
