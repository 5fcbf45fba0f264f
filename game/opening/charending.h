// The character endings: one card per party member after the credits (two characters with an
// A support and a paired row share one), with the epithet, battle figures and portrait, then
// the epilogue typed out; a fallen character's card is grey and tells where it fell.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

struct Unit;
struct EventEngineProc;

enum : u8 { CHAR_ENDING_END = 0, CHAR_ENDING_SOLO = 1, CHAR_ENDING_PAIRED = 2 };

// One row of an ending list (content): kind, characters A and B (0 for a solo row), the
// epilogue's message.
struct CharacterEndingEnt {
    u8 kind;
    u8 charA;
    u8 charB;
    u8 pad;
    u32 message;
};
static_assert(sizeof(CharacterEndingEnt) == 8);
// {character, epithet message}, ended by character 0.
struct CharacterEndingTitleEnt {
    u8 charId;
    u8 pad[3];
    u32 message;
};
static_assert(sizeof(CharacterEndingTitleEnt) == 8);
// {character, defeat type}, ended by character 0.
struct CharacterEndingDefeatEnt {
    u8 charId;
    u8 type;
};

// The content set's lists (endings.txt): the first route's (play modes 1 and 2), the second's
// (mode 3), the epithets and the defeat types.
extern const CharacterEndingEnt gCharacterEndings_Liressa[];
extern const CharacterEndingEnt gCharacterEndings_Tavrem[];
extern const CharacterEndingTitleEnt gCharacterEndingTitleLut[];
extern const CharacterEndingDefeatEnt gCharacterEndingDefeatLut[];
extern const u8 gCharEndingSlideOffsetLut[20];

struct CharacterEndingsProc {
    u8 header[41];
    u8 pad29[3];
    const CharacterEndingEnt* row;    // 0x2C: the current row
    const CharacterEndingEnt* list;   // 0x30
    Unit* units[2];                   // 0x34
    u8 shown[32];                     // 0x3C: 256 bits, the characters shown
};
static_assert(offsetof(CharacterEndingsProc, row) == 0x2C && offsetof(CharacterEndingsProc, units) == 0x34 &&
              offsetof(CharacterEndingsProc, shown) == 0x3C && sizeof(CharacterEndingsProc) <= sizeof(Proc));

extern const ProcCmd gProcScr_CharacterEndings[];
extern const ProcCmd gProcScr_EndingBattleDisplay_Solo[];
extern const ProcCmd gProcScr_EndingBattleDisplay_Paired[];
extern const ProcCmd gProcScr_EndingBattleDisplay_Text[];

void StartCharacterEndings(struct Proc* parent);
void EvAsm_StartCharacterEndings(EventEngineProc* engine);

// The list of a play mode (1 and 2 the first, 3 the second), null for any other.
const CharacterEndingEnt* GetCharacterEndingList(int playMode);
// From `from` on: the next row to show (null at the list's end), its units into `units`;
// the row's characters join the shown set.
const CharacterEndingEnt* FindNextCharacterEnding(const CharacterEndingEnt* list, const CharacterEndingEnt* from,
                                                  u8 shown[32], Unit* units[2]);
// The first player unit (1-63) of the character, or null.
Unit* GetCharacterEndingUnit(int charId);
int GetPidTitleTextId(int charId);
int GetPidDefeatType(int charId);
// The defeat text of the character, built in a buffer of its own (bounded).
const char* GetPidDefeatedEndingString(int charId);
// `first` newline `location` `last` into `buffer` of `size` bytes (the last text's first
// character dropped after a location ending in '!'); never past the buffer.
void PrepareUnitDefeatLocationString(int first, const char* location, int last, char* buffer, int size);
constexpr int kDefeatStringSize = 0x100;
