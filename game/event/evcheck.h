// Checking and listing event scripts. The checker finds what makes a script malformed: an
// opcode without a handler, a length of 0 (or one that runs past the script or differs from
// the command's own), a label named by a jump or branch that the script does not hold, a last
// command that is not an end (0x01), more than 30 values pushed on the slot queue. The lister
// prints one line per command, for test failure messages and the content tool's reports.
#pragma once
#include <string>
#include <vector>
#include "port/types.h"

// One opcode's format: its handler's name and its length in words (0: any).
struct EventCmdInfo {
    const char* name;
    u8 length;
};
// The format of an opcode; null for one without a handler.
const EventCmdInfo* GetEventCmdInfo(int opcode);

struct EvProblem {
    u32 word;                 // where, in words from the script's start
    std::string message;
};

// Checks `count` words. Returns the problems found (none: the script is sound).
std::vector<EvProblem> EvCheckScript(const u16* words, size_t count);
// The problems as lines "WORD: MESSAGE".
std::string EvProblemsText(const std::vector<EvProblem>& problems);

// Lists `count` words, one command a line: "0004  0A40 0000 1234 5678  Event0A_Call".
std::string EvDisassemble(const u16* words, size_t count);
// Lists a script up to and including its last end command at the outer level, at most
// `limit` words (for a script known only by its start).
std::string EvDisassembleFrom(const u16* words, size_t limit = 256);
// The length of a script known only by its start: up to and including the last command of
// the run of commands that ends with an end (0x01) not followed by a label; 0 when none is
// found within `limit` words.
size_t EvScriptLength(const u16* words, size_t limit = 4096);

// The scripts of the content set the program was built with (written by tools/eventgen.cpp),
// ended by a null row.
struct ContentEventScript {
    const char* name;
    const u16* words;
    u32 count;
};
extern const ContentEventScript gContentEventScripts[];
extern const int gContentEventScriptCount;
