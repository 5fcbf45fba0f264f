// The intro monologue: seven text slides over black, a lens flare and the mural, the game's
// title slide among them, played when a new game begins. Start skips it.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct OpSubtitleProc {
    u8 header[41];
    s8 slide;      // 0x29
    u16 timer;     // 0x2A
    u16 counter;   // 0x2C: frames of the current fade
};
static_assert(offsetof(OpSubtitleProc, slide) == 0x29 && offsetof(OpSubtitleProc, counter) == 0x2C);

struct OpSubtitleSlide {
    u32 tiles;      // cartridge: compressed tiles
    u32 tilemap;    // cartridge: compressed tilemap
    u32 frames;     // frames shown
};
static_assert(sizeof(OpSubtitleSlide) == 12);
constexpr int kOpSubtitleSlides = 7;
inline constexpr OpSubtitleSlide gOpSubtitleGfxLut[kOpSubtitleSlides] = {
    {0x08AA23BC, 0x08AA5C84, 335}, {0x08AA31B4, 0x08AA5EE0, 280}, {0x08AA3AE4, 0x08AA6098, 120},
    {0x08AA3D7C, 0x08AA6170, 280}, {0x08AA435C, 0x08AA629C, 330}, {0x08AA5344, 0x08AA6548, 300},
    {0x08AA5954, 0x08AA6674, 250},
};

constexpr u32 kRomPalOpSubtitle = 0x08AA239C;   // one bank
constexpr u32 kRomPalCommGameBgScreen = 0x08B1756C;
constexpr u32 kRomImgChapterIntroLensFlare = 0x08B17B64;
constexpr u32 kRomTsaClassReelLensFlare = 0x08B18D68;
constexpr u32 kRomPalChapterIntroLensFlare = 0x08B18ED4;   // 3 banks
constexpr u16 kOpSubtitleShadowColour = 0x08A7;
constexpr int kOpSubtitleSong = 3;

extern const ProcCmd gProcScr_OpSubtitle[];
extern const ProcCmd gProcScr_OpSubtitle_LightFlareFx[];
extern const ProcCmd gProcScr_OpSubtitle_ShowTitleSlide[];

// A wait of the monologue (a repeat routine): a timer of n lasts n frames, 0 or 1 one frame;
// Start is seen after it.
void OpSubtitle_AwaitTimer2a(struct Proc* proc);
// Every destination colour the source colour with each channel times f / 4096.
void OpSubtitle_FadePalette(const u16* src, u16* dst, int count, int f);
// The rotating, scaling lens flare on BG2 at frame f (0-59) of its sweep, shared with the
// class reel's name intro.
void LensFlareFrame(int f);
