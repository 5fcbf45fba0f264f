// The title screen: each start runs it as a blocking child of game control, which it leaves
// a next-action code in (0 a key was pressed, 1 it timed out into a demo).
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Proc;
void StartTitleScreen_WithMusic(struct Proc* parent);
void StartTitleScreen_FlagTrue(struct Proc* parent);
void StartTitleScreen_FlagFalse(struct Proc* parent);

// The title proc and its user area.
struct TitleScreenProc {
    u8 header[41];
    u8 introFlag;       // 0x29: 1 plays the intro effects
    u16 counter;        // 0x2A: step or frame of the current loading or effect step
    s32 idleCounter;    // 0x2C: frames spent idle
};
static_assert(offsetof(TitleScreenProc, introFlag) == 0x29 && offsetof(TitleScreenProc, counter) == 0x2A &&
              offsetof(TitleScreenProc, idleCounter) == 0x2C);
extern const ProcCmd gProcScr_TitleScreen[];

// The still title's sprites, a child of the title proc.
struct TitleSpritesProc {
    u8 header[41];
    u8 pad29[0x4C - 0x29];
    u16 frame;          // 0x4C
    u8 pad4E[4];
    u16 glowPhase;      // 0x52: 0-31
};
static_assert(offsetof(TitleSpritesProc, frame) == 0x4C && offsetof(TitleSpritesProc, glowPhase) == 0x52);
extern const ProcCmd gProcScr_DrawTitleSprites[];
extern const ProcCmd gProcScr_SkipTitleFxKeyListener[];

// Idle frames after which the title leaves for a demo.
constexpr int kTitleIdleTimeout = 815;

// The intro's light bubbles: 21 directions and one (0, 0) pair; 62 bubbles and the end record.
struct TitleLightBubble {
    s16 r0;
    s16 r1;
    u8 direction;
    u8 tile;
};
static_assert(sizeof(TitleLightBubble) == 6);
extern const s8 gTitleLightBubbleDirections[22][2];
extern const TitleLightBubble gTitleLightBubbles[63];

// Where the cartridge holds the title's art.
enum TitleArt {
    kGfxTitleMainBackground1 = 0x08AA7760,
    kGfxTitleMainBackground2 = 0x08AA9708,
    kTsaTitleMainBackground = 0x08AAAE90,
    kPalTitleMainBackground = 0x08AAB3F4,
    kGfxTitleDragonForeground = 0x08AAB414,
    kTsaTitleDragonForeground = 0x08AAC2A4,
    kPalTitleDragonForeground = 0x08AAC58C,
    kGfxMorvandellLogo = 0x08AAC5AC,
    kGfxSubtitlePressStart = 0x08AACEDC,
    kPalPressStart = 0x08AADB68,
    kPalTitlePressStartGlow = 0x08AADBE8,
    kGfxTitleGreenDragon = 0x08AADC08,
    kTsaTitleGreenDragon = 0x08AAE61C,
    kPalTitleGreenDragon = 0x08AAE8CC,
    kGfxTitleFlashExpand = 0x08AAE8EC,
    kTsaTitleFlashExpand = 0x08AAF928,
    kPalTitleFlashExpand = 0x08AAFCF4,
    kGfxTitleRotatingBlueLights = 0x08AAFD14,
    kTsaTitleRotatingBlueLights = 0x08AAFF10,
    kPalTitleRotatingBlueLights = 0x08AB0114,
    kGfxTitleZoomLogo = 0x08AB0134,
    kTsaTitleZoomLogo = 0x08AB0A20,
    kPalTitleZoomLogo = 0x08AB0B24,
    kGfxTitleDemonKing = 0x08AB0B44,
    kTsaTitleDemonKing = 0x08AB1890,
    kPalTitleDemonKing = 0x08AB1C04,
    kGfxTitleLargeGlowingOrb = 0x08AB1C24,
    kPalTitleLargeGlowingOrb = 0x08AB210C,
    kGfxTitleSmallLightBubbles = 0x08AB216C,
    kPalTitleSmallLightBubbles = 0x08AB21B8,
    kTitleArtEnd = 0x08AB21D8,
};
