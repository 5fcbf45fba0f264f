// The New Game difficulty screen: three difficulties with a description of the one under the
// hand; it reports the choice (or 3, back) to the save menu (SaveMenu_SetDifficultyChoice).
// NewNewGameDifficultySelect (parent) is declared in game/save/savemenu.h.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

// The screen's task (ProcScr_NewGameDifficultySelect).
struct DifficultySelectProc {
    u8 header[41];
    u8 choice;              // 0x29: 0-2
    u8 flag;                // 0x2A
    Proc* sprites;          // 0x2C: the sprite task
    Text lines[5];          // 0x30: the description, 14 tiles each
};
static_assert(sizeof(DifficultySelectProc) <= sizeof(Proc));

// The sprite task (gProcScr_DrawDifficultyMenuSprites).
struct DifficultySpritesProc {
    u8 header[41];
    u8 flags;               // bit 0 start a cursor move, bit 1 moving
    u8 option;              // the selected option
    u8 sheet;               // 1 when the sheet is loaded
    u16 counter;
    s16 cursorX, cursorY;
    s16 startX, startY;
    s16 targetX, targetY;
    s16 deltaX, deltaY;
    s16 step;
};
static_assert(sizeof(DifficultySpritesProc) <= sizeof(Proc));

extern const ProcCmd ProcScr_NewGameDifficultySelect[];
extern const ProcCmd gProcScr_DrawDifficultyMenuSprites[];

constexpr int kDifficultyCount = 3;
constexpr int kDifficultyGlideFrames = 4;
// Where the hand rests for option i.
int DifficultyCursorY(int option);
// The hand's bob for a frame counter.
int DifficultyCursorBob(int counter);
