// The computer player's shared records: the phase state every decision step reads and
// writes, and the decision record the steps fill and the perform task carries out.
#pragma once
#include <cstddef>
#include "port/types.h"

// The phase state (gAiState).
struct AiState {
    u8 units[116];            // 0: unit indices to move, in order, ended by 0
    u8* unitIt;               // 116: the list entry of the unit being decided
    u8 orderState;            // 120: index of the next order routine; 0 at phase start
    u8 decideState;           // 121: index of the next decision step (4 = none left, 0 = restart)
    u8 dangerMapFilled;       // 122: 0 = the danger map of this unit is not built yet
    u8 flags;                 // 123: AI_FLAG_*; 0 outside the phase
    u8 healThresholdOverride; // 124: 0 = none; a percentage the healing staves use instead of 100
    u8 scoreRow;              // 125: combat-score coefficient row (aiConfig bits 3-7)
    u8 cmdTolerance;          // 126: byte 2 of the running AI command; 255 at phase start
    u8 pad7F;                 // 127
    u32 itemConfig;           // 128: this chapter's row of the item configuration table
    u8 spare;                 // 132: cleared at the start of a normal phase only
    u8 bestBlueMov;           // 133: largest move of the living player units
    u8 cmdResult[8];          // 134: results of AI commands and script functions
    u8 pad8E[2];              // 142
};
static_assert(sizeof(AiState) == 144);
static_assert(offsetof(AiState, unitIt) == 116 && offsetof(AiState, orderState) == 120 &&
              offsetof(AiState, flags) == 123 && offsetof(AiState, cmdTolerance) == 126);
static_assert(offsetof(AiState, itemConfig) == 128 && offsetof(AiState, bestBlueMov) == 133 &&
              offsetof(AiState, cmdResult) == 134);

// AiState::flags.
enum : u8 {
    AI_FLAG_NORMAL = 0x01,    // normal computer phase
    AI_FLAG_STAY = 0x02,      // the current unit does not move (aiConfig bit 13)
    AI_FLAG_BERSERKED = 0x04, // berserk phase
};

// AiState::itemConfig bits.
enum : u32 {
    AI_ITEMCFG_DOORKEY = 0x00000001,
    AI_ITEMCFG_LOCKPICK = 0x00000002,
    AI_ITEMCFG_ANTITOXIN = 0x00000004,
    AI_ITEMCFG_DOORKEY_ALT = 0x80000000,
};

// The decision (gAiDecision), cleared before each unit is decided.
struct AiDecision {
    u8 action;    // 0: AI_ACTION_*
    u8 unit;      // 1: unit index of the deciding unit
    u8 destX;     // 2: where the unit walks to
    u8 destY;     // 3
    u8 target;    // 4: target unit index (0 = none)
    u8 itemSlot;  // 5: item slot 0-4; 0xFF = the ballista
    u8 targetX;   // 6: wall, warp destination, chest, escape direction (action dependent)
    u8 targetY;   // 7
    u8 decided;   // 8: 1 = a decision stands
};
static_assert(sizeof(AiDecision) == 9);
static_assert(offsetof(AiDecision, target) == 4 && offsetof(AiDecision, decided) == 8);

// AiDecision::action.
enum : u8 {
    AI_ACTION_NONE = 0,
    AI_ACTION_COMBAT = 1,
    AI_ACTION_ESCAPE = 2,
    AI_ACTION_STEAL = 3,
    AI_ACTION_PILLAGE = 4,
    AI_ACTION_STAFF = 5,
    AI_ACTION_USEITEM = 6,
    AI_ACTION_REFRESH = 7,
    AI_ACTION_TALK = 8,
    AI_ACTION_RIDE_BALLISTA = 9,
    AI_ACTION_EXIT_BALLISTA = 10,
    AI_ACTION_DKNIGHTMARE = 11,
    AI_ACTION_DKSUMMON = 12,
    AI_ACTION_PICK = 13,
    AI_ACTION_MAX = 13,
};
constexpr u8 kAiBallistaItemSlot = 0xFF;
// No escape direction (AiDecision::targetX of an escape).
constexpr u8 kAiEscapeNoDirection = 5;

// The routine that decides one unit (AiDecideMainFunc, a global).
typedef void (*AiDecideFunc)(void);

// Writes a whole decision for the active unit and marks it decided.
void AiSetDecision(int x, int y, int action, int target, int itemSlot, int targetX, int targetY);
// Overwrites each field whose argument is not 0xFF and marks the decision decided.
void AiUpdateDecision(int action, int target, int itemSlot, int targetX, int targetY);
// Zeroes the decision.
void AiClearDecision();
// The decision steps in order until one decides (AiDecideMainFunc's usual value).
void AiDecideMain();
