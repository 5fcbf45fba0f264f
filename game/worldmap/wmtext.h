// The world map's text box: the strip of sprite text the world-map events print their
// messages into, at the bottom of the screen or at its top.
#pragma once
#include "port/types.h"
#include <cstddef>

struct Proc;
struct ProcCmd;

struct WmTextHandlerProc {
    u8 header[41];
    u8 mode;    // 0x29: 1 the bottom strip, otherwise the top
    u8 shown;   // 0x2A
};
static_assert(offsetof(WmTextHandlerProc, shown) == 0x2A && sizeof(WmTextHandlerProc) <= 108);

constexpr int kWmTextChr = 512;            // object tile of the text lines (0x06014000)
constexpr u32 kWmTextVram = 0x06014000;
constexpr u32 kWmTextVramBytes = 0x1000;
constexpr int kWmTextPalette = 2;
constexpr int kWmTextLayer = 1;
constexpr int kWmTextBottomY = 111;

extern const ProcCmd ProcScr_WorldMapTextHandler[];
// Two lines of eight 32 x 16 pieces over the text tiles, placed where the talk prints them
// when the strip lies at the bottom.
extern const u16 Sprite_WmText[];

WmTextHandlerProc* GetWmTextHandler();
void StartWmTextMsg(int message, int talkFlags);
void ShowWmText(int mode);
