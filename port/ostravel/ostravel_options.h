// The enhancement layer's options: 93 one-byte options read by index from everywhere, and
// the randomizer seed setting. Every value held is one its option allows.
#pragma once
#include "port/types.h"

constexpr u32 kOstravelOptionCount = 93;
constexpr u32 kOstravelFirstRandoOption = 46;

// Indexes the code names (the rest are read through their key or by number).
enum OstravelOptionIndex : u32 {
    OPT_FAST_FORWARD = 1,
    OPT_FAST_FORWARD_SPEED = 4,
    OPT_ORIGINAL_GAME_BUG_FIXES = 7,
    OPT_WINDOW_SIZE = 9,
    OPT_ENEMY_PHASE_SPEED = 15,
    OPT_UPDATES = 21,
    OPT_SAVE_STATES = 28,
    OPT_RANDOMIZER = 46,
};

u8 Ostravel_GetOption(u32 index);
// Out-of-range or disallowed values store the option's default (no clamping).
void Ostravel_SetOption(u32 index, int value);
u8 Ostravel_OptionDefault(u32 index);
const char* Ostravel_OptionKey(u32 index);
int Ostravel_OptionMax(u32 index);
int OptionMin(u32 index);
// Options 4 and 15 allow only some values inside their range.
bool FfValueOk(u32 index, int value);
// Whether value is one option index may hold.
bool OptionValueOk(u32 index, int value);
int Ostravel_OptionIsGameplay(u32 index);
// The options an option-set load leaves alone (9..16, 18..22).
int IsDisplaySubmenu(u32 index);
int Ostravel_OptionIsDisplayOnly(u32 index);
// Amounts: randomizer options with a range above 1 and no value names.
bool OptionIsAmount(u32 index);
// The option's index for a key (case-sensitive), or -1.
int Ostravel_OptionIndex(const char* key);

// The value's name for log lines. Amounts are formatted into one of two alternating
// buffers, so two names can be used in one log call.
const char* ValueName(u32 index, int value);
// The name of value v in option index's own table, or null (no names or none for v).
const char* OptionNamedValue(u32 index, int value);
// Whether the option has value names of its own.
bool OptionHasNames(u32 index);

u32 Ostravel_GetRandoSeed();
void Ostravel_SetRandoSeed(u32 seed);

// Every option to its default and the seed to 0.
void Ostravel_ResetOptions();

// Hooks of option 7 (original_game_bug_fixes): 1 when the fix takes over, 0 when the game
// keeps its own course.
int Ostravel_FixEventUnitGone(u32 commandCode, u32 characterId);
int Ostravel_FixPierceFreeze();

// At New Game: may set the new play state's game options from a remembered set.
void Ostravel_GameOptionsApply();

struct Proc;
// The save menu's Extras: the layer's label over the options entry (0: off), and its main
// options screen as a blocking child.
void Ostravel_ExtrasLabel(int bits);
void StartOstravelOptionsScreen(struct Proc* parent);

// The game options the options screen leaves, remembered for new games.
void Ostravel_GameOptionsCapture();
