// The world map's status page: the lord's portrait, map sprite, name, class, level,
// experience and HP, the place of the next story step, the number of allies, the play time
// and gold, with help boxes on R.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;
struct Unit;
struct HelpBoxInfo;

struct WmStatusProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;        // 0x2C: the lord, null when slot 0 is class-drawn
    s32 mapSprite;     // 0x30: its map-sprite handle (-1 none)
};
static_assert(offsetof(WmStatusProc, mapSprite) == 0x30 && sizeof(WmStatusProc) <= 108);

constexpr int kWmStatusSong = 107;
// The places of the details on BG0 (tiles).
constexpr int kWmStatusNameX = 21, kWmStatusNameY = 1, kWmStatusClassY = 3;
constexpr int kWmStatusLevelX = 21, kWmStatusLevelY = 5, kWmStatusExpX = 27;
constexpr int kWmStatusHpX = 21, kWmStatusHpY = 7, kWmStatusMaxHpX = 27;
constexpr int kWmStatusPlaceX = 2, kWmStatusPlaceY = 12, kWmStatusAlliesX = 8, kWmStatusAlliesY = 14;
constexpr int kWmStatusTimeX = 2, kWmStatusTimeY = 17, kWmStatusGoldX = 14;

extern const ProcCmd ProcScr_WorldmapStatusUi[];
extern const HelpBoxInfo gHelpInfo_WorldmapStatus[9];

void StartWorldmapStatusScreen(Proc* parent);
// The details drawn for a unit (exposed for the tests); the allies counted.
void WmStatus_DrawDetails(WmStatusProc* proc);
int WmStatus_CountAllies();
