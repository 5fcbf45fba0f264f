// A menu definition and a target-selection definition in the image, whose callback words the
// relocation table points at the test program's callbacks, and the interface sounds of the
// menus: each an empty song on a sound-effect player of its own, so a test sees every sound
// a frame started.
#include "tools/testcart/testcart.h"

namespace {

constexpr u32 kLabels = kTestCartMenuLabels;
constexpr u32 kItemSize = 36;
constexpr u32 kSongTable = 0x08224470;
constexpr u32 kSoundVoices = kTestSoundVoices;

void PutString(u8* image, u32 address, const char* text) {
    u32 n = 0;
    while (text[n]) n++;
    CartPutBytes(image, address, text, n + 1);
}

void PutItem(u8* image, int index, u32 label, u16 helpMsg, u8 overrideId, u32 availability, u32 onSelect,
             u32 onSwitchIn) {
    u32 at = kTestCartMenuItems + kItemSize * (u32)index;
    CartPut32(image, at, label);
    CartPut16(image, at + 6, helpMsg);
    image[at + 9 - kTestCartBase] = overrideId;
    CartPut32(image, at + 12, availability);
    CartPut32(image, at + 20, onSelect);
    CartPut32(image, at + 28, onSwitchIn);
}

}  // namespace

void WriteTestCartMenus(u8* image) {
    PutString(image, kLabels, "First");
    PutString(image, kLabels + 8, "Hidden");
    PutString(image, kLabels + 16, "Last");
    PutItem(image, 0, kLabels, 0x0123, 0x10, kTestCartWordItemUsable, kTestCartWordItemSelect, 0);
    PutItem(image, 1, kLabels + 8, 0, 0x11, kTestCartWordItemHidden, 0, 0);
    PutItem(image, 2, kLabels + 16, 0x0124, 0x12, kTestCartWordItemUsable, kTestCartWordItemSelect,
            kTestCartWordItemSwitchIn);
    // Item 3 is the end mark: all zeros.

    const u8 rect[4] = {1, 2, 7, 0};
    CartPutBytes(image, kTestCartMenuDef, rect, 4);
    // {address, word} of every pointer word of the two definitions.
    const u32 words[][2] = {
        {kTestCartMenuDef + 8, kTestCartMenuItems},
        {kTestCartMenuDef + 12, kTestCartWordMenuInit},
        {kTestCartMenuDef + 16, kTestCartWordMenuEnd},
        {kTestCartMenuDef + 24, kTestCartWordMenuB},
        {kTestCartMenuDef + 28, kTestCartWordMenuR},
        {kTestCartMenuDef + 32, kTestCartWordMenuHelpBox},
        {kTestCartSelectInfo + 0, kTestCartWordSelectInit},
        {kTestCartSelectInfo + 4, kTestCartWordSelectEnd},
        {kTestCartSelectInfo + 12, kTestCartWordSelectSwitchIn},
        {kTestCartSelectInfo + 16, kTestCartWordSelectSwitchOut},
        {kTestCartSelectInfo + 20, kTestCartWordSelectSelect},
        {kTestCartSelectInfo + 24, kTestCartWordSelectCancel},
    };
    for (const auto& w : words) CartPut32(image, w[0], w[1]);

    for (int i = 0; i < kTestCartUiSongCount; i++) {
        u32 header = kTestCartUiSongHeaders + 8u * (u32)i;
        u8 h[4] = {0, 0, 0, 0};   // no tracks, priority 0
        CartPutBytes(image, header, h, 4);
        CartPut32(image, header + 4, kSoundVoices);
        CartPut32(image, kSongTable + 8u * kTestCartUiSongs[i], header);
        CartPut16(image, kSongTable + 8u * kTestCartUiSongs[i] + 4, (u16)(2 + i));
    }
}
