// Four small services of the battle map: the map redrawn after a fog change, the warp staff's
// target map, the short hop of a unit being taken, dropped or handed over, and the light rune's
// map effect.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

// Sets the fog vision (negative: the chapter's own) and cross-fades the map into its new look.
void UpdateMapViewWithFog(int level);
// The movement grid holds the warp targets (below 255) for the unit to warp within the user's
// magic / 2 range: passable, empty squares, and under fog only seen ones.
void FillWarpRangeMap(Unit* user, Unit* unit);
// The map-sprite move from the second square toward the first (0 left, 1 right, 2 down, 3 up).
int GetSomeFacingDirection(int x1, int y1, int x2, int y2);
// The short hop (Make6CKOIDO and Make6CKOIDOAMM in game/ui/koido.h and game/ui/uiscreens.h).
extern const ProcCmd sProcScr_KOIDO[];
extern const ProcCmd sProcScr_KOIDOAMM[];
// The class look a hopping unit uses (0: its own).
int GetKoidoClassLook(const Unit* unit);
// The map effects' sheets (the light rune's, the dance's): the image at 0x06002000, the palette
// in bank 2, the tile map into gUiTmScratchA (palette 2, tiles from 0x100), BG0 filled with the
// blank tile, and BG0 blended over the rest. A cell of the sheet (tiles) goes to BG0's corner.
void LoadMapFxSheet(const char* img, const char* pal, const char* tsa);
void PutMapFxSheetCell(int x, int y, int width, int height);
void EndMapFxSheet();
// The light rune's effect over the rune's square, as a blocking child.
void StartLightRuneAnim(Proc* parent, int x, int y);
void StartLightRuneAnim2(Proc* parent, int x, int y);
