// The battle scene's two gauge decorations that run for the whole scene: the gauges' colour
// cycle (purple above 80 HP) and the blinking weapon icons of the sides with a bonus.
#pragma once
#include "port/types.h"

struct Proc;

// Declared for the scene's states in ekrlater.h: NewEfxHpBarColorChange, EndEfxHpBarColorChange,
// NewEfxWeaponIcon, EndEfxWeaponIcon.
void DisableEfxHpBarColorChange();
void EnableEfxHpBarColorChange();
void DisableEfxWeaponIcon();
void EnableEfxWeaponIcon();

// The cycles' tables: the blend step toward the bright colours (36 frames) and the purple
// palette's number (80 frames); the icons' brightness (32 frames).
extern const u16 gFrameLut_EfxHpBarColorChange[];
extern const u16 gFrameLut_EfxHpBarPurple[];
extern const u16 gFrameLut_EfxWeaponIcon[];
