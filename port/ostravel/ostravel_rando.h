// The enhancement layer's randomizer.
#pragma once
#include "port/types.h"

void Ostravel_RandoBoot();
// The song to play for a map song (the same song when the option is off).
int Ostravel_RandoMapSong(int song);
// The item an event gift gives the unit (the item itself when the randomizer is off).
int Ostravel_RandoGiftItem(int item, struct Unit* unit);
// At every phase start.
void Ostravel_TestUnitClass();

struct Unit;
struct UnitDefinition;

// Outside a randomized run each returns the game's own value and changes nothing.
const UnitDefinition* Ostravel_RandoUnitDef(const UnitDefinition* def, UnitDefinition* localCopy);
void Ostravel_RandoUnitLoaded(Unit* unit, const UnitDefinition* def);
int Ostravel_RandoStatGain(int stat, int gain);
void Ostravel_RandoUnitJoined(Unit* unit);
void Ostravel_RandoPromoting(Unit* unit);
void Ostravel_RandoPromoted(Unit* unit);
int Ostravel_RandoPromoChoice(Unit* unit, int defaultClassId);
// Asked before each step of the best movement script's walk back from (x, y); 0 stops it.
int Ostravel_RandoMoveGuard(int x, int y, u8** writePos, u8* pathStart);
// After each decoding of a message into the shared buffer: replaces the game's character
// names by their substitutes in a recruitment-randomized run (never past capacity).
void Ostravel_RandoText(char* text, int capacity);
// The song whose sound-room entry a song being played unlocks (the song itself unless a
// music-randomizer substitute stands in for another).
int Ostravel_RandoSoundRoomSong(int song);
// Builds and applies the randomizer run of a new game (after its play state is set up).
void Ostravel_RandoNewGame();
// Before a save block's units are built: rebuilds the rule tables for that block's run.
void Ostravel_RandoWillRead(int block);
// The item a chest at (x, y) gives (the item itself when reward randomizing is off).
int Ostravel_RandoChestItem(int item, int x, int y);
// The goods list a shop of this kind uses (the game's own list when the option is off).
const u16* Ostravel_RandoShopItems(const u16* list, int kind);
