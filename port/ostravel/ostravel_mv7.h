// Borrowed classes in game saves: the 36-byte packed unit has no room for a class beyond the
// game's own, so the enhancement layer keeps a code in spare bits of the folded flags.
#pragma once
#include "port/types.h"

struct Unit;

// Empties the borrowed-class list before a game save.
void Ostravel_Mv7PackReset();
// May replace the 7-bit class, the 13 state bits (dead bit, then the 12 folded flags) and the
// 8 rank bytes of a unit being packed.
void Ostravel_Mv7PackUnit(const Unit* unit, int* classId, int* flags13, u8* ranks);
// May replace the class record of an unpacked unit.
void Ostravel_Mv7UnpackUnit(Unit* unit, int flags13);
// Suspend saves: the class id written for a unit (the game class that replaces a borrowed
// one), and clearing from a packed unit's 8 rank bytes the ranks only a borrowed class allows.
int Ostravel_Mv7SuspendJid(const Unit* unit);
void Ostravel_Mv7StripRanks(const Unit* unit, u8* ranks);
