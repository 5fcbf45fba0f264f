// Small library routines of the engine that the map animations use: delayed calls, digits
// in tile maps, the palette animator, panned sound effects and the reset of the dialogue
// screen.
#pragma once
#include "port/types.h"

struct Proc;
struct BattleUnit;

// Calls the routine once after the given number of frames (a tree-3 proc).
void CallDelayed(void (*routine)(), int frames);
// The proc script of the delayed call (for a test to find it).
extern const struct ProcCmd ProcScr_DelayedCall[];

// Draws `count` cells ending at `map` (the rightmost cell): the last `count` characters of
// the 8-character text (digits, blanks before them) as tiles base + digit, a blank as
// base + 10 (the tile after the nine); with `dashes` two dashes (base + 11) in the last two
// cells and blanks before them.
void PutDigitsOrDashes(u16* map, const char* text8, int tileBase, int count, int dashes);
// The 8-character text of a number: its decimal digits at the right, blanks (' ') before.
void NumberToText8(int value, char* text8);

// The palette animator: every `period` frames copies `count` colours of `colours`, starting
// `step` colours in (step += 1 forwards, -= 1 backwards, wrapping at `count`), into the
// palette buffer from colour `palette` x 16. Runs in tree 3 until ended.
struct Proc* StartPaletteAnimatorNormal(const u16* colours, int palette, int count, int period, struct Proc* parent);
struct Proc* StartPaletteAnimatorReverse(const u16* colours, int palette, int count, int period, struct Proc* parent);
void DeleteAllPaletteAnimator();
extern const struct ProcCmd ProcScr_PaletteAnimator[];

// The stereo position (-64 left .. 63 right) of a screen x.
int Screen2Pan(int x);
// Plays a sound effect panned by the screen x, unless sound effects are switched off.
void PlaySeSpacial(int song, int x);
// Plays a sound effect centred, unless sound effects are switched off.
void PlaySeUnlessOff(int song);
// True while sound effects are switched off in the game options.
bool SoundEffectsSwitchedOff();

// Clears the talk bubble and the event portraits.
void ResetDialogueScreen();

// The battle's results for the popups: the weapon broke in this battle.
int DidBattleUnitBreakWeapon(struct BattleUnit* bu);
