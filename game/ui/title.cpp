// The title screen: the title art loaded in five frames, then either the still title faded in
// from black or the intro (rotating lights, two orbs, the dragon reveal, a flash, the demon
// king, the logo zoom and a burst of light bubbles), then the still title with its pulsing
// press-start line until A or Start, or until it times out into a demo.
#include "game/ui/title.h"
#include <string.h>
#include "game/bmap/playst.h"
#include "game/bmap/title_screen.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/opening/opening.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// Runs the title as one proc script that moves between these labels, each repeating step doing one
// frame's work. The loading and intro loops share the proc's counter, and each sets it back to 0
// before breaking out, since the next one starts timing from it. Tile art goes straight to VRAM,
// while maps, palettes and display registers mostly go through buffers, and later intro steps rely
// on what earlier ones left there. A child proc draws the still title's sprites, and another
// watches for the skip keys. Skipping clears introFlag and runs the loading again, so both routes
// end in the same idle loop.
enum {
    kLabelIntro = 0, kLabelIdle = 1, kLabelLeave = 2, kLabelSkip = 3, kLabelStart = 4, kLabelEnd = 5,
};
constexpr int kSongTitle = 67, kSongIntro = 2, kSoundDragon = 791, kSoundPressed = 109;
// Taking the title needs A or Start; B counts only for skipping the intro.
constexpr u16 kKeysTake = A_BUTTON | START_BUTTON;
constexpr u16 kKeysSkip = A_BUTTON | B_BUTTON | START_BUTTON;
constexpr u16 kWhite = 0x7FFF, kBlack = 0;
constexpr u16 kSemiTransparent = 0x400;   // the y word's bit 10: the sprite blends

TitleScreenProc* Title(Proc* proc) { return reinterpret_cast<TitleScreenProc*>(proc); }
TitleSpritesProc* Sprites(Proc* proc) { return reinterpret_cast<TitleSpritesProc*>(proc); }
const void* Art(u32 address) { return HlvPtr<const void>(address); }
void* Vram(u32 offset) { return HlvPtr<void>(HLV_VRAM_BASE + offset); }

// ---- Display helpers ----

void SetDisplayMode(int mode) { gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~7) | mode); }
// Shows exactly the layers of the mask (bit 0 BG0 .. bit 3 BG3, bit 4 sprites).
void ShowLayers(int mask) {
    // The layer bits sit at 8-12 of dispcnt, so the mode in bits 0-2 survives. Example: kBg0 |
    // kBg1 | kObj is 0x13 and sets 0x1300.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | (mask & 0x1F) << 8);
}
// The four background bits are also valid masks for BG_EnableSyncByMask, as bit n stands for BG n
// in both.
constexpr int kBg0 = 1, kBg1 = 2, kBg2 = 4, kBg3 = 8, kObj = 16;

// Colour 0 of bank 0 is the backdrop, so loading a palette into bank 0 replaces it too; a caller
// that wants its own backdrop must set it after that load.
void SetBackdrop(u16 colour) {
    gPaletteBuffer[0] = colour;
    EnablePaletteSync();
}

// A bank is 16 colours of 2 bytes. Banks 0-15 belong to the backgrounds and 16-31 to the sprites,
// so bank 16 + 4 is sprite palette 4, at byte 640.
void LoadPalette(u32 address, int bank, int banks = 1) { CopyToPaletteBuffer(Art(address), bank * 32, banks * 32); }
void FillBank(int bank, u16 colour) {
    for (int i = 0; i < 16; i++) gPaletteBuffer[bank * 16 + i] = colour;
    EnablePaletteSync();
}
// A bank reloaded from its palette and blended toward one colour by level sixteenths.
void BlendBank(u32 address, int bank, u16 colour, int level) {
    // The blend overwrites the buffer, so the untouched colours are loaded again first; otherwise
    // successive frames would blend already blended colours. Level 0 leaves the palette as loaded,
    // 16 gives the flat colour.
    LoadPalette(address, bank);
    BlendPaletteToColor(gPaletteBuffer + bank * 16, colour, level);
    EnablePaletteSync();
}

// A 32 x 20 map unpacked into a tilemap buffer, every entry moved by `adjust`.
void LoadMap(u32 address, int bg, int adjust) {
    u16* map = BG_GetMapBuffer(bg);
    Decompress(Art(address), map);
    // An entry holds the tile number in bits 0-9 and the palette bank in bits 12-15, so one
    // addition moves both, wrapping at 16 bits. Example: entry 0 with -0xD80 becomes 0xF280, bank
    // 15 and tile 0x280, which is VRAM 0x5000 at 32 bytes a tile. Only the buffer changes here;
    // the caller must enable the sync.
    for (int i = 0; i < 32 * 20; i++) map[i] = (u16)(map[i] + adjust);
}

void SetBlend(int mode, int eva, int evb, int evy) { SetBlendConfig(mode, eva, evb, evy); }

// ---- Sprite layouts ----

// Piece attributes: attr 0 (shape in bits 14-15), attr 1 (size in bits 14-15, x offset), tile.
constexpr u16 kSq = 0x0000, kWide = 0x4000, kTall = 0x8000;
constexpr u16 kSize0 = 0x0000, kSize1 = 0x4000, kSize2 = 0x8000, kSize3 = 0xC000;

// A layout is a piece count followed by that many triples, so the count must change with the rows.
// Tile numbers advance by a piece's width in tiles, not its area, because the sheet has 32 tiles
// to a row: a 64-pixel piece moves on by 8.
const u16 gSprite_Title_MorvandellLogo[] = {
    5,
    kWide, kSize3 | 0, 0x00,     // 64 x 32
    kWide, kSize3 | 64, 0x08,
    kWide, kSize3 | 128, 0x10,
    kSq, kSize2 | 192, 0x18,     // 32 x 32
    kTall, kSize1 | 224, 0x1C,   // 8 x 32
};
const u16 gSprite_Title_WardstonesBanner[] = {
    4,
    kWide, kSize3 | 0, 0x00,
    kWide, kSize3 | 64, 0x08,
    kWide, kSize3 | 128, 0x10,
    kTall, kSize2 | 192, 0x18,   // 16 x 32
};
const u16 gSprite_Title_RightsNotice[] = {
    8,
    kWide, kSize1 | 0, 0x00,     // 32 x 8
    kWide, kSize1 | 32, 0x04,
    kWide, kSize1 | 64, 0x08,
    kWide, kSize1 | 96, 0x0C,
    kWide, kSize1 | 128, 0x10,
    kWide, kSize1 | 160, 0x14,
    kWide, kSize1 | 192, 0x18,
    kSq, kSize0 | 224, 0x1C,     // 8 x 8
};
// Tile 0x40 lies two sheet rows below 0x00, so two 48 x 16 strips stored one above the other are
// set side by side as one 96-pixel line.
const u16 gSprite_Title_PressStart[] = {
    4,
    kWide, kSize2 | 0, 0x00,     // 32 x 16
    kSq, kSize1 | 32, 0x04,      // 16 x 16
    kWide, kSize2 | 48, 0x40,
    kSq, kSize1 | 80, 0x44,
};

// Shared by the bubble burst and the still title, so the banner does not move when one hands over
// to the other.
void PutBanner() { PutSprite(1, 16, 85, gSprite_Title_WardstonesBanner, 0x31A0); }

// In attr the low 10 bits are the tile and the top 4 the sprite palette: 0x4220 is palette 4 and
// tile 0x220, where VRAM 0x14400 falls.
void PutOrb(int layer, int x, int attr) { PutSprite(layer, x, 64, gObject_32x32, attr); }

}  // namespace

// ---- The light bubbles ----

const s8 gTitleLightBubbleDirections[22][2] = {
    {104, -60}, {107, -54}, {110, -49}, {112, -43}, {114, -37}, {116, -31}, {117, -25}, {119, -19},
    {119, -13}, {120, -6},  {120, 0},   {120, 6},   {119, 13},  {119, 19},  {117, 25},  {116, 31},
    {114, 37},  {112, 43},  {110, 49},  {107, 54},  {104, 60},  {0, 0},
};

// S is the sign of both radii and T the number of the first entry, which carries the 0-3 tile
// cycle on from one half to the next. The direction table covers only the right side, in vectors
// about 120 long; a negative radius mirrors a bubble through the centre to the left. Each half has
// 31 entries, which with the terminator makes 63.
#define TITLE_BUBBLES(S, T)                                                                               \
    {S 96, S 256, 0, (T + 0) % 4}, {S 160, S 320, 1, (T + 1) % 4}, {S 112, S 384, 2, (T + 2) % 4},         \
    {S 128, S 288, 3, (T + 3) % 4}, {S 80, S 272, 4, (T + 4) % 4}, {S 144, S 368, 5, (T + 5) % 4},          \
    {S 192, S 320, 6, (T + 6) % 4}, {S 96, S 304, 7, (T + 7) % 4}, {S 176, S 256, 8, (T + 8) % 4},          \
    {S 128, S 368, 9, (T + 9) % 4}, {S 112, S 288, 10, (T + 10) % 4}, {S 128, S 272, 11, (T + 11) % 4},     \
    {S 96, S 288, 12, (T + 12) % 4}, {S 160, S 352, 13, (T + 13) % 4}, {S 144, S 288, 14, (T + 14) % 4},    \
    {S 96, S 336, 15, (T + 15) % 4}, {S 112, S 368, 16, (T + 16) % 4}, {S 160, S 272, 17, (T + 17) % 4},    \
    {S 160, S 384, 18, (T + 18) % 4}, {S 128, S 304, 19, (T + 19) % 4}, {S 112, S 288, 20, (T + 20) % 4},   \
    {S 96, S 352, 5, (T + 21) % 4}, {S 128, S 272, 6, (T + 22) % 4}, {S 160, S 256, 7, (T + 23) % 4},       \
    {S 192, S 384, 8, (T + 24) % 4}, {S 176, S 352, 9, (T + 25) % 4}, {S 128, S 304, 10, (T + 26) % 4},     \
    {S 96, S 336, 11, (T + 27) % 4}, {S 128, S 288, 12, (T + 28) % 4}, {S 112, S 320, 13, (T + 29) % 4},    \
    {S 144, S 384, 14, (T + 30) % 4}
const TitleLightBubble gTitleLightBubbles[63] = {
    TITLE_BUBBLES(+, 0),
    TITLE_BUBBLES(-, 31),
    {0, 0, 0, 0},
};
#undef TITLE_BUBBLES

// ---- The still title's sprites ----

static void DrawTitleSprites_Init(Proc* proc) {
    Sprites(proc)->frame = 0;
    Sprites(proc)->glowPhase = 0;
}

static void DrawTitleSprites_Loop(Proc* proc) {
    TitleSpritesProc* p = Sprites(proc);
    PutSprite(0, 4, 48, gSprite_Title_MorvandellLogo, 0x2000);
    PutSprite(0, 220, 41, gObject_16x16, 0x201E);
    // A second copy of the logo from tiles four sheet rows further on, 5 pixels lower and blended
    // with the backgrounds.
    PutSpriteExt(2, 4, 53 | kSemiTransparent, gSprite_Title_MorvandellLogo, 0x2080);
    PutBanner();
    PutSprite(1, 72, 124, gSprite_Title_PressStart, 0x01BA);
    PutSprite(1, 4, 148, gSprite_Title_RightsNotice, 0x1180);
    // The phase moves every third frame, so a full pulse of 32 steps takes 96 frames.
    if (p->frame % 3 == 0) p->glowPhase = (u16)((p->glowPhase + 1) & 31);
    // Folds the phase into a ramp down and up: phase 0 gives colour 15, 15 gives 0, 16 gives 0
    // again and 31 gives 15.
    int colour = (p->glowPhase & 16) ? (p->glowPhase & 15) : 15 - (p->glowPhase & 15);
    // Byte 0x210 is colour 8 of sprite palette 0, the palette the press-start line uses; only that
    // one colour pulses.
    CopyToPaletteBuffer(static_cast<const u16*>(Art(kPalTitlePressStartGlow)) + colour, 0x210, 2);
    p->frame++;
}

const ProcCmd gProcScr_DrawTitleSprites[] = {
    PROC_CALL(DrawTitleSprites_Init),
    PROC_REPEAT(DrawTitleSprites_Loop),
    PROC_END,
};

// ---- The skip listener ----

static void SkipTitleFx_Loop_KeyListener(Proc* proc) {
    // Moves the parent, not this proc, so the listener must be started as a direct child of the
    // title proc.
    if (gKeyStatusPtr->newKeys & kKeysSkip) Proc_Goto(proc->parent, kLabelSkip);
}

const ProcCmd gProcScr_SkipTitleFxKeyListener[] = {
    PROC_YIELD,
    PROC_REPEAT(SkipTitleFx_Loop_KeyListener),
    PROC_END,
};

// ---- Loading ----

static void Title_Init(Proc* proc) {
    // Per background: tile base, map base, priority. BG0 and BG1 share tile base 0, so the maps of
    // both number their tiles from the same block.
    static const u16 kLayout[4][3] = {{0x0000, 0x6800, 0}, {0x0000, 0x7000, 1}, {0x8000, 0xB000, 2}, {0xC000, 0x7800, 3}};
    SetDisplayMode(0);
    // Loading is spread over several frames; with the layers off, half-loaded art is not seen.
    ShowLayers(0);
    for (int bg = 0; bg < 4; bg++) {
        u16* cnt = BG_GetControlBuffer(bg);
        *cnt = 0;
        SetBackgroundTileDataOffset(bg, kLayout[bg][0]);
        SetBackgroundMapDataOffset(bg, kLayout[bg][1]);
        SetBackgroundScreenSize(bg, 0);
        BG_SetPriority(bg, kLayout[bg][2]);
        BG_SetPosition(bg, 0, 0);
        BG_Fill(BG_GetMapBuffer(bg), 0);
    }
    SetBlendBackdropA(0);
    SetBlendBackdropB(0);
    SetDefaultColorEffects();
    BG_EnableSyncByMask(0xF);
    // Needed on a restart too: a skip can leave the counter in the middle of a loop, and loading
    // would then begin at the wrong step.
    Title(proc)->counter = 0;
    Title(proc)->idleCounter = 0;
}

static void Title_SetupMainGraphics(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    // One step per frame, to spread the unpacking.
    switch (p->counter) {
    case 0: Decompress(Art(kGfxTitleMainBackground1), Vram(0x0000)); break;
    case 1:
        Decompress(Art(kGfxTitleMainBackground2), Vram(0x3000));
        LoadMap(kTsaTitleMainBackground, 1, -0x2000);
        LoadPalette(kPalTitleMainBackground, 14);
        // With the layers off the backdrop is all that shows: white leads into the intro, black
        // into the still title's fade.
        SetBackdrop(p->introFlag == 1 ? kWhite : kBlack);
        break;
    case 2:
        Decompress(Art(kGfxTitleDragonForeground), Vram(0x5000));
        LoadMap(kTsaTitleDragonForeground, 0, -0xD80);
        LoadPalette(kPalTitleDragonForeground, 15);
        BG_EnableSync(0);
        break;
    case 3: Decompress(Art(kGfxMorvandellLogo), Vram(0x10000)); break;
    default:
        Decompress(Art(kGfxSubtitlePressStart), Vram(0x13000));
        LoadPalette(kPalPressStart, 16, 4);
        p->counter = 0;
        Proc_Break(proc);
        return;
    }
    p->counter++;
}

static void TitleScreenTryJumpIntroAnim(Proc* proc) {
    // The intro route does not start the sprite drawer here; Title_SetupMainScreenAfterIntro does
    // so once the burst is over.
    if (Title(proc)->introFlag == 1)
        Proc_Goto(proc, kLabelIntro);
    else
        Proc_Start(gProcScr_DrawTitleSprites, proc);
}

static void SetStillTitleBlend() {
    SetBlend(BLEND_ALPHA, 8, 8, 0);
    // No layer is named as first target because a semi-transparent sprite acts as one by itself.
    // Only the sprites with that bit mix, half and half, with BG0 or BG1.
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(1, 1, 0, 0, 0);
}

static void Title_SetupMainScreenDisplay(Proc*) {
    BG_EnableSyncByMask(0xF);
    ShowLayers(kBg0 | kBg1 | kObj);
    SetStillTitleBlend();
}

// ---- The intro ----

static void Title_StartSkipFxListener(Proc* proc) { Proc_Start(gProcScr_SkipTitleFxKeyListener, proc); }
// From here on the intro can no longer be skipped; the logo zoom and the bubble burst run to their
// end.
static void Title_EndSkipFxListener(Proc*) { Proc_EndEach(gProcScr_SkipTitleFxKeyListener); }

static void Title_SetupSpecialEffectGraphics(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    switch (p->counter) {
    case 0:
        // BG0 moves to other tile and map areas for the intro. The foreground dragon stays intact
        // at tiles 0x5000 and map 0x6800, ready for Title_PrepareMainLogoZoom to point back to it.
        SetBackgroundTileDataOffset(0, 0xC000);
        SetBackgroundMapDataOffset(0, 0x7800);
        Decompress(Art(kGfxTitleRotatingBlueLights), Vram(0x8000));
        // Unpacked straight to BG2's map area. As a 512 x 512 affine layer it reads 64 x 64
        // one-byte entries, 0x1000 bytes, ending right below the tiles at 0xC000.
        Decompress(Art(kTsaTitleRotatingBlueLights), Vram(0xB000));
        LoadPalette(kPalTitleRotatingBlueLights, 0);
        // Must follow the palette load, which has just overwritten the backdrop in bank 0.
        SetBackdrop(kWhite);
        break;
    case 1:
        Decompress(Art(kGfxTitleGreenDragon), Vram(0xC000));
        LoadMap(kTsaTitleGreenDragon, 0, 0x1000);
        LoadPalette(kPalTitleGreenDragon, 1);
        BG_EnableSync(0);
        break;
    case 2:
        Decompress(Art(kGfxTitleFlashExpand), Vram(0xD000));
        // The flash's tiles begin 0x1000 above BG0's base, so they are numbered from 0x80, in bank
        // 2. The sync is left out on purpose: the map in VRAM must stay the green dragon's until
        // Title_Loop_FlashFxExpand sends this one.
        LoadMap(kTsaTitleFlashExpand, 0, 0x2080);
        LoadPalette(kPalTitleFlashExpand, 2);
        break;
    case 3:
        Decompress(Art(kGfxTitleLargeGlowingOrb), Vram(0x14400));
        LoadPalette(kPalTitleLargeGlowingOrb, 16 + 4, 3);
        Decompress(Art(kGfxTitleSmallLightBubbles), Vram(0x15400));
        LoadPalette(kPalTitleSmallLightBubbles, 16 + 7);
        break;
    default:
        p->counter = 0;
        Proc_Break(proc);
        return;
    }
    p->counter++;
}

static void Title_PrepareRotatingBlueLights(Proc*) {
    // Mode 1 makes BG2 an affine layer, which the rotation and scaling need.
    SetDisplayMode(1);
    SetBackgroundScreenSize(2, 2);
    BgAffineSetOpAnim(8, 0);
    *BG_GetControlBuffer(2) &= (u16)~0x2000;   // no wrap-around
    ShowLayers(kBg2 | kObj);
    BG_SetPriority(0, 1);
    BG_SetPriority(1, 2);
    // BG2 in front, then BG0, then BG1. This order holds through the rest of the intro and puts
    // the zooming logo over the dragon art.
    BG_SetPriority(2, 0);
    BG_SetPriority(3, 3);
    // Brightening by 16 turns the target layers fully white; the loop brings it down to 0 over the
    // first 22 frames.
    SetBlend(BLEND_BRIGHTEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBackdrop(kBlack);
}

static void Title_Loop_DrawRotatingBlueLights(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    int t = p->counter;
    // Two stretches that meet at 256: 64 to 256 until frame 45, then 256 to 448 at frame 90. The
    // orb appears as the second begins.
    int scale = t <= 44 ? Interpolate(0, 64, 256, t, 45) : Interpolate(0, 256, 448, t - 45, 45);
    BgAffineSetOpAnim(scale, Interpolate(0, 0, 64, t, 90));
    if (scale >= 256) PutOrb(0, 104, 0x4220);
    if (t <= 22) gLCDControlBuffer.evy = (u8)Interpolate(0, 16, 0, t, 22);
    if (t == 68) {
        SetBlend(BLEND_DARKEN, 0, 0, 0);
        // Sprites are no longer a target, so the orb stays lit while the lights darken to black
        // from frame 68 to 90.
        SetBlendTargetA(1, 1, 1, 1, 0);
    }
    if (t >= 68) gLCDControlBuffer.evy = (u8)Interpolate(0, 0, 16, t - 68, 22);
    if (++p->counter >= 91) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_PrepareRedBlueOrbs(Proc*) {
    BG_Fill(BG_GetMapBuffer(2), 0);
    // BG0 is left out because its buffer already holds the flash's map, and sending it now would
    // lose the green dragon.
    BG_EnableSyncByMask(kBg1 | kBg2);
    SetDisplayMode(0);
    SetBlend(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 1);
    SetBlendTargetB(0, 1, 0, 0, 0);
    ShowLayers(kBg1 | kObj);
    // BG1 is shown from here on and uses bank 14; black at first, it is brought up by the loop
    // over 48 frames.
    FillBank(14, kBlack);
}

static void Title_Loop_DrawRedBlueOrbs(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    int t = p->counter;
    BlendBank(kPalTitleMainBackground, 14, kBlack, Interpolate(0, 16, 0, t, 48));
    if (t == 20) StartBgmExt(kSongIntro, 0, nullptr);
    if (t < 20) {
        // The same orb at the same place as in the lights' loop, so the change of step does not
        // show.
        PutOrb(0, 104, 0x4220);
    } else if (t <= 23) {
        // Two orbs lie on the same spot for four frames and swap layers each frame.
        PutOrb(t & 1, 104, 0x6228);
        PutOrb((t & 1) ^ 1, 104, 0x5224);
    } else if (t <= 32) {
        // The orbs part by up to 128 pixels: at frame 32 they stand at x -24 and 232, with 8
        // pixels of each still on screen. The mask keeps a negative x within the 9-bit field; -24
        // becomes 488.
        int a = Interpolate(1, 0, 128, t - 24, 8);
        PutOrb((t & 1) ? 0 : 1, (104 - a) & 0x1FF, 0x6228);
        PutOrb((t & 1) ? 1 : 0, (104 + a) & 0x1FF, 0x5224);
    }
    if (++p->counter >= 49) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_PrepareMainScreenWithExtendedBgm(Proc*) {
    ShowLayers(kBg0 | kBg1 | kObj);
    // First weight 0 keeps BG0 invisible although its layer is on. The next loop raises it to 13
    // while BG1 stays at 16, so the dragon is added to the background rather than replacing it.
    SetBlend(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 1, 0, 0, 0);
    PlayUiSoundEffect(kSoundDragon);
}

static void Title_Loop_RevealGreenDragonFlashFx(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    gLCDControlBuffer.eva = (u8)Interpolate(0, 0, 13, p->counter, 12);
    if (++p->counter >= 13) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_Loop_FlashFxExpand(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    int t = p->counter;
    // Sends the flash's map, waiting in the buffer since loading, in place of the green dragon's.
    if (t == 0) BG_EnableSync(0);
    int level = Interpolate(0, 0, 16, t, 12);
    BlendBank(kPalTitleFlashExpand, 2, kWhite, level);
    BlendBank(kPalTitleMainBackground, 14, kWhite, level);
    if (++p->counter >= 13) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_LoadDemonKingOnBg2(Proc*) {
    // Overwrites the rotating lights' tiles, which is possible because BG2 is hidden at this
    // point.
    Decompress(Art(kGfxTitleDemonKing), Vram(0x8000));
    LoadMap(kTsaTitleDemonKing, 2, 0x3000);
    LoadPalette(kPalTitleDemonKing, 3);
    BG_EnableSync(2);
}

// Blending off and on again keep the weights and targets of the reveal.
static void SetBlendMode(int mode) { gLCDControlBuffer.bldcnt = (u16)((gLCDControlBuffer.bldcnt & ~0x00C0) | mode << 6); }

static void Title_ShowBg2(Proc*) {
    ShowLayers(kBg2);
    SetBlendMode(BLEND_OFF);
}

static void Title_ShowBg1(Proc*) {
    // Bank 14 is still full white from the flash, so BG1 comes back in white and not in its own
    // colours.
    ShowLayers(kBg1 | kObj);
    SetBlendMode(BLEND_ALPHA);
}

static void Title_SetBg2AffineScale(int scale) {
    // The scale is the step through the picture per screen pixel in 1/256, so smaller means
    // larger: 32 shows it 8 times enlarged, 256 at its own size. Picture point and screen point
    // are both (120, 80), which keeps the zoom centred.
    BgAffineSrcData src = {120 << 8, 80 << 8, 120, 80, (s16)scale, (s16)scale, 0, 0};
    BgAffineSet(&src, reinterpret_cast<BgAffineDstData*>(&gLCDControlBuffer.bg2pa), 1);
}

static void Title_PrepareMainLogoZoom(Proc*) {
    SetDisplayMode(1);
    SetBackgroundScreenSize(2, 1);
    Title_SetBg2AffineScale(64);
    Decompress(Art(kGfxTitleZoomLogo), Vram(0x8000));
    // Not through LoadMap: an affine map has one-byte entries without palette bits, and adding to
    // them as 16-bit words would spoil them.
    Decompress(Art(kTsaTitleZoomLogo), BG_GetMapBuffer(2));
    LoadPalette(kPalTitleZoomLogo, 0);
    BG_EnableSync(2);
    // The banks of BG1 and BG0 start white; the burst then fades both to their real palettes.
    FillBank(14, kWhite);
    FillBank(15, kWhite);
    // Back to the still title's foreground dragon, which has been in VRAM since loading.
    SetBackgroundTileDataOffset(0, 0x0000);
    SetBackgroundMapDataOffset(0, 0x6800);
    ShowLayers(kBg0 | kBg1 | kBg2 | kObj);
}

static void Title_Loop_MainLogoZoom(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    Title_SetBg2AffineScale(Interpolate(1, 32, 256, p->counter, 16));
    if (++p->counter >= 17) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_PrepareLightExplosionFx(Proc*) {
    SetBlend(BLEND_ALPHA, 16, 16, 0);
    // The bubbles carry the semi-transparent bit and so blend without a first target. The loop
    // lowers their weight from 16 to 0, and they fade out as the art gains its colours.
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(1, 1, 0, 0, 0);
}

static void Title_Loop_LightExplosionFx(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    int t = p->counter;
    int level = Interpolate(0, 16, 0, t, 24);
    gLCDControlBuffer.eva = (u8)level;
    BlendBank(kPalTitleMainBackground, 14, kWhite, level);
    BlendBank(kPalTitleDragonForeground, 15, kWhite, level);
    // The sprite drawer is not running yet, so the banner is drawn here.
    PutBanner();
    // A first radius of 0 ends the table; left-hand bubbles have negative radii, so the test is
    // for non-zero.
    for (const TitleLightBubble* b = gTitleLightBubbles; b->r0 != 0; b++) {
        int dx = gTitleLightBubbleDirections[b->direction][0], dy = gTitleLightBubbleDirections[b->direction][1];
        // Radii are in 1/256 of the direction vector. The first bubble, direction (104, -60) with
        // radii 96 and 256, goes from x 116 + 39 = 155 to 220 and from y 56 - 23 = 33 to -4, which
        // the mask turns into 252.
        int x = (116 + Interpolate(0, dx * b->r0 >> 8, dx * b->r1 >> 8, t, 24)) & 0x1FF;
        int y = ((56 + Interpolate(0, dy * b->r0 >> 8, dy * b->r1 >> 8, t, 24)) & 0xFF) | kSemiTransparent;
        PutSpriteExt(4, x, y, gObject_8x8, (0x2A0 + b->tile) | 0x7400);
    }
    if (++p->counter >= 25) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Title_SetupMainScreenAfterIntro(Proc* proc) {
    SetDisplayMode(0);
    SetBackgroundScreenSize(2, 0);
    // Hides BG2 with the zoomed logo in the same step that starts the sprite drawer, which shows
    // the logo as sprites from now on.
    ShowLayers(kBg0 | kBg1 | kObj);
    Proc_Start(gProcScr_DrawTitleSprites, proc);
    SetStillTitleBlend();
}

// ---- Idle and leaving ----

static void Title_IDLE(Proc* proc) {
    TitleScreenProc* p = Title(proc);
    p->idleCounter++;
    // Keys are tested first, so a press on the very frame of the timeout still counts as a press.
    if (gKeyStatusPtr->newKeys & kKeysTake) {
        PlayUiSoundEffect(kSoundPressed);
        SetNextGameActionId(0);
        Proc_Break(proc);
    } else if (p->idleCounter == kTitleIdleTimeout) {
        SetNextGameActionId(1);
        Proc_Break(proc);
    }
}

// Takes the first child until none is left, so it relies on Proc_End unlinking the proc it ends.
static void Title_EndAllProcChildren(Proc* proc) {
    while (proc->child) Proc_End(proc->child);
}

static void Title_RestartProc(Proc* proc) {
    Title_EndAllProcChildren(proc);
    Proc_EndEach(gProcScr_SkipTitleFxKeyListener);
    SetBackdrop(kBlack);
    // Without this the second pass from kLabelStart would enter the intro again.
    Title(proc)->introFlag = 0;
    ShowLayers(0);
    // The intro route begins without the title song, so a skip has to start it.
    StartBgmExt(kSongTitle, 0, nullptr);
}

// clang-format off
const ProcCmd gProcScr_TitleScreen[] = {
PROC_LABEL(kLabelStart),
    PROC_YIELD,
    PROC_CALL(Title_Init),
    PROC_REPEAT(Title_SetupMainGraphics),
    PROC_CALL(TitleScreenTryJumpIntroAnim),
    PROC_CALL(Title_SetupMainScreenDisplay),
    PROC_CALL(FadeInBlackSpeed20),
    PROC_YIELD,
    PROC_GOTO(kLabelIdle),

PROC_LABEL(kLabelIntro),
    PROC_YIELD,
    PROC_CALL(Title_StartSkipFxListener),
    PROC_REPEAT(Title_SetupSpecialEffectGraphics),
    PROC_CALL(Title_PrepareRotatingBlueLights),
    PROC_REPEAT(Title_Loop_DrawRotatingBlueLights),
    PROC_CALL(Title_PrepareRedBlueOrbs),
    PROC_REPEAT(Title_Loop_DrawRedBlueOrbs),
    PROC_CALL(Title_PrepareMainScreenWithExtendedBgm),
    PROC_REPEAT(Title_Loop_RevealGreenDragonFlashFx),
    PROC_REPEAT(Title_Loop_FlashFxExpand),
    PROC_YIELD,
    PROC_CALL(Title_LoadDemonKingOnBg2),
    PROC_SLEEP(8),
    PROC_CALL(Title_ShowBg2),
    PROC_SLEEP(2),
    PROC_CALL(Title_ShowBg1),
    PROC_SLEEP(8),
    PROC_CALL(Title_EndSkipFxListener),
    PROC_CALL(Title_PrepareMainLogoZoom),
    PROC_REPEAT(Title_Loop_MainLogoZoom),
    PROC_CALL(Title_PrepareLightExplosionFx),
    PROC_REPEAT(Title_Loop_LightExplosionFx),
    PROC_CALL(Title_SetupMainScreenAfterIntro),

PROC_LABEL(kLabelIdle),
    PROC_REPEAT(Title_IDLE),

PROC_LABEL(kLabelLeave),
    PROC_CALL(FadeWithCallBack_Speed20),
    PROC_YIELD,
    PROC_CALL(Title_EndAllProcChildren),
    PROC_GOTO(kLabelEnd),

PROC_LABEL(kLabelSkip),
    PROC_CALL(Title_RestartProc),
    PROC_GOTO(kLabelStart),

PROC_LABEL(kLabelEnd),
    PROC_END,
};
// clang-format on

// ---- Starting ----

static Proc* StartTitle(Proc* parent, int introFlag) {
    Proc* proc = Proc_StartBlocking(gProcScr_TitleScreen, parent);
    // Written after the proc exists, so the script must not read the flag before its opening
    // yield; the first reader is the second step of Title_SetupMainGraphics.
    Title(proc)->introFlag = (u8)introFlag;
    return proc;
}

void StartTitleScreen_WithMusic(Proc* parent) {
    StartTitle(parent, 0);
    StartBgmExt(kSongTitle, 0, nullptr);
}
// Starts no song: the intro starts its own at frame 20 of the orbs.
void StartTitleScreen_FlagTrue(Proc* parent) { StartTitle(parent, 1); }
void StartTitleScreen_FlagFalse(Proc* parent) { StartTitle(parent, 0); }

int TitleScreenRunning() { return Proc_Find(gProcScr_TitleScreen) != nullptr; }
