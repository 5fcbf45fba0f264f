// The game options' bit fields in the play state.
#include "game/ui/gameoption.h"
#include "game/bmap/playst.h"
#include "port/hlv_globals.h"

namespace {

// Byte of the play state, first bit and width of each option (width 0: no field).
struct GameOptionField {
    u8 byte;
    u8 shift;
    u8 width;
};
constexpr GameOptionField kGameOptionFields[GAME_OPTION_COUNT] = {
    {0x42, 1, 2}, {0x40, 1, 1}, {0x40, 2, 2}, {0x40, 4, 1}, {0x40, 5, 2}, {0x40, 7, 1},
    {0x41, 0, 1}, {0x41, 1, 1}, {0x41, 2, 2}, {0, 0, 0},    {0x42, 3, 2}, {0x41, 7, 1},
    {0x41, 6, 1}, {0x40, 0, 1}, {0x42, 0, 1}, {0x42, 5, 1}, {0x42, 6, 1},
};
// Option 0 keeps a code: value 0 -> 0, 1 -> 3, 2 -> 1, 3 -> 2.
constexpr u8 kAnimationCode[4] = {0, 3, 1, 2};
constexpr u8 kAnimationValue[4] = {0, 2, 3, 1};

u8* OptionByte(int byte) { return reinterpret_cast<u8*>(&gPlaySt) + byte; }

}  // namespace

int GetGameOption(int id) {
    if (id < 0 || id >= GAME_OPTION_COUNT || !kGameOptionFields[id].width) return 0;
    const GameOptionField& f = kGameOptionFields[id];
    int raw = (*OptionByte(f.byte) >> f.shift) & ((1 << f.width) - 1);
    return id == GAME_OPTION_ANIMATION ? kAnimationValue[raw] : raw;
}

void SetGameOption(int id, int value) {
    if (id < 0 || id >= GAME_OPTION_COUNT || !kGameOptionFields[id].width) return;
    const GameOptionField& f = kGameOptionFields[id];
    int mask = (1 << f.width) - 1;
    int raw = value & mask;
    // The animation codes cover values 0-3; a larger value is taken as the last.
    if (id == GAME_OPTION_ANIMATION) raw = kAnimationCode[value < 0 ? 0 : value > 3 ? 3 : value];
    u8* b = OptionByte(f.byte);
    *b = (u8)((*b & ~(mask << f.shift)) | raw << f.shift);
}
