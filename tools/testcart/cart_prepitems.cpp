// The send-to-convoy menu and the throw-away menu: their definitions at the game's addresses,
// their six item rows in this section's own area (0x08E70000-0x08E7FFFF); test-relocs.txt
// holds the rows of their callback words.
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kConvoyMenuDef = 0x0859D0AC, kSendToConvoyMenuDef = 0x0859D0D0;
constexpr u32 kConvoyMenuItems = 0x08E70000, kSendToConvoyMenuItems = 0x08E70100;
constexpr u32 kItemSize = 36;
enum : u32 {
    kWordUsability = 0x080A7001, kWordDraw = 0x080A7011, kWordSendSelect = 0x080A7021,
    kWordDiscardSelect = 0x080A7031, kWordDiscardIdle = 0x080A7041, kWordSwitchIn = 0x080A7051,
    kWordHelpBox = 0x08073021, kWordAutoHelpBoxSelect = 0x08073011,
};

void WriteMenu(u8* image, u32 def, u32 items, u32 select, u32 idle) {
    const u8 rect[4] = {1, 1, 14, 0};
    CartPutBytes(image, def, rect, 4);
    CartPut32(image, def + 8, items);
    CartPut32(image, def + 28, kWordAutoHelpBoxSelect);
    CartPut32(image, def + 32, kWordHelpBox);
    // Six rows: the five items and the received one; the seventh is the end mark (zeros).
    for (u32 row = 0; row < 6; row++) {
        const u32 at = items + kItemSize * row;
        CartPut32(image, at + 12, kWordUsability);
        CartPut32(image, at + 16, kWordDraw);
        CartPut32(image, at + 20, select);
        if (idle) CartPut32(image, at + 24, idle);
        CartPut32(image, at + 28, kWordSwitchIn);
    }
}

}  // namespace

void WriteTestCartPrepItems(u8* image) {
    WriteMenu(image, kConvoyMenuDef, kConvoyMenuItems, kWordDiscardSelect, kWordDiscardIdle);
    WriteMenu(image, kSendToConvoyMenuDef, kSendToConvoyMenuItems, kWordSendSelect, 0);
}
