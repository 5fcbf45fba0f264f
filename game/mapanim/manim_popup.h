// The two map popups that end a map battle: a weapon that broke and a weapon rank that rose.
// A small window of their own until the map interface's popup engine draws them.
#pragma once
#include "port/types.h"

struct Proc;

struct ManimPopupProc {
    u8 header[41];
    u8 pad29;
    u16 value;       // 0x2A: the item, or the weapon type
    s16 clock;       // 0x2C
    u8 kind;         // 0x2E: 0 weapon broke, 1 weapon rank rose
    u8 x, y, w;      // 0x2F: window tiles
};
static_assert(offsetof(ManimPopupProc, kind) == 0x2E && sizeof(ManimPopupProc) <= 108);

// Shown for this many frames, as blocking children of the parent (tree 3 without one).
constexpr int kManimPopupFrames = 96;
void NewPopup_WeaponBroke(int item, Proc* parent);
void NewPopup_WRankIncrease(int weaponType, Proc* parent);
extern const struct ProcCmd ProcScr_ManimPopup[];
