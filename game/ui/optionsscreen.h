// The game options screen: a scrolling list of 13 of the game's settings with their labelled
// values and a help line, opened from the map menu, the preparations and the world map.
#pragma once
#include "game/engine/text.h"
#include "port/types.h"

struct Proc;
struct ProcCmd;

struct GameOptionSlot {
    u16 helpMsg;
    u16 labelMsg;   // 0: this slot and all after it are empty
    u8 labelX;      // pixels
    u8 number;      // 1-4 in used slots
    u16 zero;
};
static_assert(sizeof(GameOptionSlot) == 8);

struct ConfigProc;
struct GameOptionDesc {
    u16 nameMsg;
    u16 zero;
    GameOptionSlot slots[4];
    u32 icon;
    int (*onChange)(ConfigProc* proc);   // 1 when the value changed
};
static_assert(sizeof(GameOptionDesc) == 44);
static_assert(offsetof(GameOptionDesc, slots) == 4 && offsetof(GameOptionDesc, icon) == 36);

constexpr int kGameOptionRows = 13;
extern const GameOptionDesc gGameOptions[17];
extern const u8 gGameOptionsUiOrder[kGameOptionRows];

// The screen's state in the generic buffer.
struct ConfigUiState {
    u8 selected;
    u8 firstRow;
    s16 scroll;      // background 1, pixels
    u8 rowCount;
    u8 source;       // bit 0 from the preparations, bit 1 from the world map
    u8 pad06[2];
    Text names[7];
    Text values[7];
    Text help;
    Text extra[2];
};
static_assert(offsetof(ConfigUiState, names) == 8);
extern ConfigUiState* const gConfigUiState;

struct ConfigProc {
    u8 header[41];
    u8 scrollState;   // 0x29: 0 idle, 1-3 up, 4-6 down
    u8 soloList;      // 0x2A: open the solo-animation list on leaving
};
static_assert(offsetof(ConfigProc, soloList) == 0x2A && sizeof(ConfigProc) <= 108);

extern const ProcCmd ProcScr_Config_Field[];
extern const ProcCmd ProcScr_Config_PrepMapMenu[];
extern const ProcCmd ProcScr_Config_WorldMap[];

// The change handlers (Left / Right on the selected row).
int GenericOptionChangeHandler(ConfigProc* proc);
int MusicOptionChangeHandler(ConfigProc* proc);
int WindowColorOptionChangeHandler(ConfigProc* proc);
// One frame of the screen's keys.
void Config_Loop_KeyHandler(Proc* proc);
