// The computer player's AI scripts: the 16-byte commands read in place from the cartridge
// image, their interpreter, the target filters the commands hand to the staff and combat
// choices, and the script functions a call command can run.
#pragma once
#include <cstddef>
#include "port/types.h"

struct Unit;

// One script command. Which bytes a command uses depends on its opcode.
struct AiScriptCommand {
    u8 cmd;        // 0: opcode 0x00-0x1B; 0x1C marks a label
    u8 arg;        // 1: chance in percent, compare kind, x, or the new script A id
    u8 tolerance;  // 2: danger limit of the command's moves (255 = any); new script B id
    u8 label;      // 3: label number, y, count limit, or the first byte of an inline terrain list
    u32 value;     // 4: compare value, character id, class id
    u32 pointer;   // 8: byte to compare, function to call, character-id list, terrain list
    u32 argument;  // 12: the called function's parameter block
};
static_assert(sizeof(AiScriptCommand) == 16);
static_assert(offsetof(AiScriptCommand, value) == 4 && offsetof(AiScriptCommand, pointer) == 8 &&
              offsetof(AiScriptCommand, argument) == 12);

enum : u8 {
    AI_CMD_CONDITIONAL_GOTO = 0x00,
    AI_CMD_CALL = 0x01,
    AI_CMD_CHANGE_AI = 0x02,
    AI_CMD_GOTO = 0x03,
    AI_CMD_ACTION_ON_CHAR = 0x04,
    AI_CMD_STANDARD_ACTION = 0x05,
    AI_CMD_NOTHING_06 = 0x06,
    AI_CMD_STANDARD_ACTION_NO_MOVE = 0x07,
    AI_CMD_ACTION_ON_CLASS = 0x08,
    AI_CMD_STAFF_09 = 0x09,
    AI_CMD_STAFF_0A = 0x0A,
    AI_CMD_STAFF_0B = 0x0B,
    AI_CMD_MOVE_TO_POINT = 0x0C,
    AI_CMD_MOVE_TO_CHAR = 0x0D,
    AI_CMD_NOTHING_0E = 0x0E,
    AI_CMD_MOVE_TO_CLASS = 0x0F,
    AI_CMD_LOOT = 0x10,
    AI_CMD_MOVE_TO_SAFETY = 0x11,
    AI_CMD_MOVE_TO_ENEMY = 0x12,
    AI_CMD_MOVE_TO_ENEMY_NO_WALL = 0x13,
    AI_CMD_NOTHING_14 = 0x14,
    AI_CMD_NOTHING_15 = 0x15,
    AI_CMD_RANDOM_MOVE = 0x16,
    AI_CMD_ESCAPE = 0x17,
    AI_CMD_ATTACK_WALL = 0x18,
    AI_CMD_MOVE_TO_TERRAIN = 0x19,
    AI_CMD_MOVE_TO_TERRAIN_LIST = 0x1A,
    AI_CMD_NOP = 0x1B,
    AI_CMD_LABEL = 0x1C,
};

// Compare kinds of the conditional goto (byte on the left, the command's value on the right).
enum : u8 { AI_CMP_GT = 0, AI_CMP_GE = 1, AI_CMP_EQ = 2, AI_CMP_LE = 3, AI_CMP_LT = 4, AI_CMP_NE = 5 };

// A script function: called with its parameter block, answers 0 (the script goes on) or 1
// (it stops); a call command takes the low byte as its "ended" answer.
typedef u8 (*AiScriptFunc)(const u8* params);
// A target filter: non-zero when the candidate unit is acceptable for the running command.
typedef int (*AiUnitFilter)(Unit* unit);

// The cartridge's script tables (each word holds the address of a table of script addresses)
// and the two fallback commands.
constexpr u32 kAddrAi1Table = 0x085A91E4;
constexpr u32 kAddrAi2Table = 0x085A91D8;
constexpr u32 kAddrAiFallbackAi1 = 0x085A812C;
constexpr u32 kAddrAiFallbackAi2 = 0x085A813C;
// Script ids the tables hold: an id at or past this, or a null entry, runs the fallback.
constexpr int kAiScriptTableSize = 256;
// A script that has not stopped after this many commands is cut off.
constexpr int kAiScriptMaxSteps = 256;

// Decision steps 2 and 3 of the computer phase.
void DecideScriptA();
void DecideScriptB();
// One command of script A / B at the unit's cursor, and the fallback command; each answers
// the "ended" flag (1 = the script stopped).
int AiTryExecScriptA();
int AiTryExecScriptB();
int AiExecFallbackScriptA();
int AiExecFallbackScriptB();
// Runs gpAiScriptCurrent with the unit's cursor byte of the running kind.
void AiScript_Exec(u8* cursor);
// The byte at `left` against `value` by compare kind; an unknown kind is false.
int AiCompare(const u8* left, u8 kind, u32 value);
// The script of a unit's id in the A / B table, or null when the id is out of bounds or the
// entry is empty.
const AiScriptCommand* AiGetScriptA(int id);
const AiScriptCommand* AiGetScriptB(int id);

// The berserk phase's replacements of script A and B.
void AiDoBerserkAction();
void AiDoBerserkMove();

// Target filters (the active unit is the one being decided; the list and ids come from the
// command being run).
int AiIsUnitEnemy(Unit* unit);
int AiIsUnitNonActive(Unit* unit);
int AiIsUnitEnemyAndNotInScrList(Unit* unit);
int AiIsUnitEnemyOrInScrList(Unit* unit);
int AiIsUnitEnemyAndScrCharId(Unit* unit);
int AiIsUnitEnemyAndScrClassId(Unit* unit);
int AiIsUnitEnemyCmdResult(Unit* unit);
int AiIsUnitEnemyOnTheWayToCmdResult(Unit* unit);

// Script functions; the cartridge's call commands name them, so their symbols are plain C.
extern "C" {
u8 AiFunc_CountEnemiesInRange(const u8* params);  // factor, useWeapon, resultIndex
u8 AiFunc_GetCounter(const u8* params);
u8 AiFunc_RestartDecisionState(const u8* params);
u8 AiFunc_IsInArea(const u8* params);              // x1, y1, x2, y2
u8 AiCountEnemyInRangeOrTryMoveToSpecificPosition(const u8* params);
u8 AiFunc_FindLeaderCombatTarget(const u8* params);
u8 AiFunc_AttackCmdResult(const u8* params);
u8 AiFunc_TryStaffByChance(const u8* params);      // chance, healPercent
u8 AiFunc_TrySpecialItemsByChance(const u8* params);  // chance, attackChance
u8 AiFunc_MoveTowardsInputPosition(const u8* params);  // x, y
}

// The patrol lists: a word holding the address of 32 list addresses; entries {x, y} as 16-bit
// values, x = -1 ends a list.
constexpr u32 kAddrAiSpecificPositionLists = 0x085A8400;
