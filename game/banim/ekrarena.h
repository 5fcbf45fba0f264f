// The battle scene's two variants that do not come from the map: the arena match (its own
// scrolling background with cycling colours, a fade from and to black, back to the arena's
// screens) and the promotion shown outside the map (battle background 60, the new class alone
// in the gauge and info window).
#pragma once
#include "port/types.h"

struct ProcCmd;

extern const ProcCmd ProcScr_ekrTogiInit[];
extern const ProcCmd ProcScr_ekrTogiEnd[];
extern const ProcCmd ProcScr_ekrTogiColor[];
extern const ProcCmd ProcScr_ekrHenseiInit[];
extern const ProcCmd ProcScr_ekrHenseiEnd[];

// The arena background's map: 46 x 20 entries, kept 66 entries wide in gTmB_Banim.
constexpr int kArenaBgWidth = 46;
constexpr int kArenaBgHeight = 20;
constexpr int kArenaBgStride = 66;
// Frames of each fade to and from black (levels 16..0 or 0..16).
constexpr int kEkrVariantFadeFrames = 17;

void BeginAnimsOnBattle_Arena();
void BeginAnimsOnBattle_Hensei();
void ExecBattleAnimArenaExit();
void ExecEkrHenseiEnd();
// BG3 shows the arena map scrolled to x (the camera slide of ranged arena battles).
void EkrArena_ChangeBg3Offset(int x);
