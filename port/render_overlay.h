// The two pictures the enhancement layer lays over the renderer's output: sprite
// decorations tied to particular OAM entries, and a whole-screen overlay. The renderer only
// reads them; each is used while its frame stamp is at most 2 frames old.
#pragma once
#include "port/types.h"

constexpr int kOvlSpriteMax = 128;

// One decoration: drawn over the sprite whose three OAM attribute words equal `attr`.
struct OstravelOvlSprite {
    u16 attr[3];
    s8 dx, dy;             // image position relative to the sprite's top-left corner
    u16 pixels[16 * 16];   // BGR555, bit 15 = opaque
};
static_assert(sizeof(OstravelOvlSprite) == 520);
static_assert(offsetof(OstravelOvlSprite, dx) == 6 && offsetof(OstravelOvlSprite, pixels) == 8);

struct OstravelOverlay {
    u32 frameStamp;        // gPortFrameCount when filled
    u32 count;             // entries in use (at most kOvlSpriteMax)
    OstravelOvlSprite entries[kOvlSpriteMax];
};
static_assert(sizeof(OstravelOverlay) == 8 + 520 * kOvlSpriteMax);
static_assert(offsetof(OstravelOverlay, entries) == 8);

struct OstravelScreenOvl {
    u32 on;
    u32 frameStamp;
    u8 lineDirty[160];
    u16 pixels[160 * 240];   // 0 = none, bit 15 = opaque colour, else averaged with the picture
};
static_assert(sizeof(OstravelScreenOvl) == 76968);
static_assert(offsetof(OstravelScreenOvl, lineDirty) == 8 && offsetof(OstravelScreenOvl, pixels) == 168);

extern "C" OstravelOverlay gOstravelOverlay;
extern "C" OstravelScreenOvl gOstravelScreenOvl;

// 1 when a stamp is recent enough (0..2 frames older than the current frame).
inline bool OstravelOvlFresh(u32 stamp, u32 frameNow) { return frameNow - stamp <= 2; }
