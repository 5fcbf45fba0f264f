// The save menu's slot display data: each slot's chapter title, flags and play time read
// from the saves, the slots' banner palettes and the difficult slots' shimmer, the count of
// options before an option, and the Extras header's picture.
#pragma once
#include "port/types.h"

struct SaveMenuProc;

constexpr int kSaveSlotBannerBank = 26;   // slot s: banks 26 + 2s (outline) and 27 + 2s
constexpr int kSaveSlotOptionBytes = 8;

// Per game slot, from its saved play state (port/hlv_globals.def): the chapter-state byte
// (gPlayStChapterBits), the mode byte (gPlayStChapterMode) and the eight option bytes 0x40-0x47
// (gPlayStOptionBits, slot s at 8s).

// SaveMenuInitSaveSlotData (slot, menu) is declared in game/save/savemenu.h.
void SaveMenuInitSlotPalette(int selected);
void SaveDrawSetDifficultSlotPalette(int counter, int selected);
int SaveMenuGetValidMenuAmt(int bit, const SaveMenuProc* menu);
void SaveMenuCopyExtraOptionHeaderGfx(int flags);

// The banner style of slot s (the title palette flags without the outline bit).
int SaveSlotBannerStyle(int slot, int selected);
// The shimmer's weight for a frame counter: 0..16..1 over 64 frames.
int SaveSlotShimmerWeight(int counter);
