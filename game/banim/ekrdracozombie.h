// The undead dragon's mode (its body on BG3 flies in, stands and collapses) and the unit that
// turns into a dragon for the fight and back.
#pragma once
#include "port/types.h"

struct Anim;
struct ProcCmd;

// One row of the fly-in path: a compressed tilemap (0 ends the path), frames, x, y, sound.
struct EkrDracoZombiePathRow {
    u32 tilemap;
    u8 frames;
    s8 x;
    u8 y;
    u8 sound;   // 0 none, 1 sound 230, 2 sound 736
};
static_assert(sizeof(EkrDracoZombiePathRow) == 8);
extern const EkrDracoZombiePathRow gEkrDracoZombiTsaSetLut[15];

constexpr u32 kRomImgEfxDracoZombie = 0x0878D648;
constexpr u32 kRomTsaDracoZombieStand = 0x08790F88;
constexpr u32 kRomTsaDracoZombieCollapse = 0x0879115C;

extern const ProcCmd ProcScr_EkrDracoZombie[];
extern const ProcCmd ProcScr_EkrSefra[];

// Lays the standing (0) or collapsed (1) pose by distance and shows it from (x, y).
void EfxDracoZombiePrepareTSA(int x, int y, int pose);
void Fill16_EkrTsaBuffer(u16 entry);
void Fill16_EkrTsaBuffer_(u16 entry);
