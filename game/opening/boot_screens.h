// The boot screens: the health-and-safety notice, then the publisher's and the developer's
// logos, each faded in and out through the palette. Game control runs them first.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The boot proc's own fields.
struct BootScreensProc {
    u8 header[41];
    u8 pad29[3];
    s32 status;    // 0x2C: 0 the notice, 1 the publisher logo, 2 the developer logo
    s32 counter;   // 0x30: frames of the current fade or wait
    s32 delay;     // 0x34: frames left in the current pause
};
static_assert(offsetof(BootScreensProc, status) == 0x2C && offsetof(BootScreensProc, delay) == 0x34);
static_assert(sizeof(BootScreensProc) <= sizeof(Proc));

// The cartridge's art of the three screens (compressed tiles and tilemaps, plain palettes).
constexpr u32 kRomImgOpAnimHealthSafetyScreen = 0x08B11D0C;
constexpr u32 kRomTsaOpAnimHealthSafetyScreenBG1 = 0x08B118C4;
constexpr u32 kRomTsaOpAnimHealthSafetyScreenBG0 = 0x08B11C0C;
constexpr u32 kRomPalOpAnimHealthSafetyScreen = 0x08B125F4;   // 16 colours
constexpr u32 kRomImgGameIntroKaldrin = 0x08B10630;
constexpr u32 kRomTsaGameIntroKaldrin = 0x08B104D8;
constexpr u32 kRomPalGameIntroKaldrin = 0x08B10ABC;           // 16 colours
constexpr u32 kRomImgTessaryn = 0x08B10CA4;
constexpr u32 kRomTsaTessaryn = 0x08B10ADC;
constexpr u32 kRomPalTessaryn = 0x08B11864;                   // 48 colours

// Frames of the notice's wait for a button before it goes on by itself (one minute).
constexpr int kHealthSafetyWaitFrames = 3600;
// The work buffer of the skip's fade to black: all 512 colours, at the start of EWRAM.
constexpr u32 kBootFadeBuffer = 0x02000000;

extern const ProcCmd ProcScr_GameEarlyStartUI[];

// Shows exactly the layers of the mask (bit 0 BG0 .. bit 3 BG3, bit 4 sprites).
void ShowLayers(int mask);
// Colours of count banks from the first one: the source scaled by num / den per channel,
// copied unchanged when num >= den.
void OpAnimHS_BrightenPalette(const u16* src, int firstBank, int count, int num, int den);
