// The game's own settings: bit fields in the play state (bytes 0x40, 0x41, 0x42), read and
// written by option id.
#pragma once
#include "port/types.h"

enum GameOptionId {
    GAME_OPTION_ANIMATION = 0,     // how fights are shown (stored as a code)
    GAME_OPTION_SOUND_EFFECTS = 7, // 1 = off
    GAME_OPTION_COMBAT = 10,       // 0 forecast, 1 extended forecast, 2 none
    GAME_OPTION_SUBTITLE_HELP = 11,  // 1 = off
    GAME_OPTION_AUTOEND_TURNS = 12,  // 1 = off
    GAME_OPTION_COUNT = 17,
};

// The option's value; 0 for an id without a field.
int GetGameOption(int id);
// Stores the value's low bits in the option's field; other bits of its byte stay.
void SetGameOption(int id, int value);
