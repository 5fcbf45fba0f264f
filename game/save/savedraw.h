// The save menu's picture: option columns, slot boxes with play times, the suspend icon, the
// hand cursor, the waving fog and the rising particles. A companion task reads the menu's
// record every frame.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct SaveMenuProc;

// How far the lists slide (pixels) and the 14-frame ease: at frame k the offset is
// (14 - k)^2 * 220 / 196.
constexpr int kSaveDrawScrollWidth = 220;
int SaveDrawScrollEase(int k);
// The y of row `row` of the main column with `count` options, and of the Extras column.
int SaveDrawMainOptionY(int count, int row);
int SaveDrawExtraOptionY(int count, int row);

// One rising particle (1/12 pixel units).
struct SaveDrawParticle {
    s32 x;       // 0
    s32 y;       // 4
    s16 vx;      // 8
    s16 vy;      // 10
    s8 ax;       // 12
    s8 ay;       // 13
    u8 alive;    // 14
    u8 pad;      // 15
};
static_assert(sizeof(SaveDrawParticle) == 16 && offsetof(SaveDrawParticle, alive) == 14);
constexpr int kSaveDrawParticleCount = 20;
extern SaveDrawParticle gSaveDrawParticles[kSaveDrawParticleCount];
void SaveDraw_ClearParticles();
// One frame of the particles (frame: the drawing task's counter); puts the living ones.
void SaveDraw_UpdateParticles(int frame);
int SaveDraw_CountParticles();

// The fog's vertical offset of one screen line, and the background position.
int SaveDrawFogLineOffset(int t, int phase, int line);
void SaveDraw_FogLines(int t, int phase, u16* lines160);
// The fog layer's per-line vertical scroll through the HBlank handler, and its end.
void StartFogBGScroll();
void EndFogBGScroll();

// The suspend icon's affine scale for a resume state (256 = full size); -1 when the icon is
// gone (state below 16).
int SaveDrawSuspendIconScale(int state);

// A play time in frames as hours (at most 999), minutes and seconds; longer shows 999:59:59.
void SaveDrawPlayTime(u32 frames, int* hours, int* minutes, int* seconds);

// The hand cursor's bob offset at a frame counter (0, 1, 2, 3, 3, 2, 1, 0; a step every 8 frames).
int SaveDrawCursorBob(int frame);

// The slot banners: each slot's chapter title name image in sprite tiles (slot s at tile
// kSaveDrawTitleTile + 64 s, two rows of 32), drawn over its box with the banner palettes.
constexpr int kSaveDrawTitleTile = 768;
constexpr int kSaveDrawTitleSprites = 4;   // 32 x 16 pieces: the strip's first 128 pixels
// The highlight colour of the current slot: entry (frame / 4) mod 16 of the cycle table, in
// colour kSaveDrawHighlightColour of the chosen box's palette.
constexpr int kSaveDrawHighlightColour = 2;
int SaveDrawHighlightIndex(int frame);

// The drawing task: started with the menu's screen, ended when it leaves.
struct SaveDrawProc {
    u8 header[41];
    u8 pad29[3];
    struct SaveMenuProc* menu;   // 0x2C
    s32 frame;                   // 0x30
    s32 fogPhase;                // 0x34
    s16 cursorX;                 // 0x38
    s16 cursorY;                 // 0x3A
    s16 targetX;                 // 0x3C
    s16 targetY;                 // 0x3E
    u8 moveFrames;               // 0x40
    u8 gfxLoaded;                // 0x41
    u16 lastOperation;           // 0x42
    u8 fogLoaded;                // 0x44
    u8 titleShown[3];            // 0x45: the title id whose name image each slot's banner holds
    u8 paletteSlot;              // 0x48: the slot the banner palettes were built for
    u8 highlightLoaded;          // 0x49
    u16 highlightSaved;          // 0x4A: the highlight colour before the cycle
};
static_assert(offsetof(SaveDrawProc, menu) == 0x2C && sizeof(SaveDrawProc) <= sizeof(Proc));
extern const ProcCmd ProcScr_savedraw[];
void StartSaveDraw(struct Proc* menu);
void EndSaveDraw();
SaveDrawProc* FindSaveDraw();
// The text system reset and the prompt's two text lines set up (each time the screen is built).
void SaveMenuInitSubSelText();
// The yes/no prompt of the current operation on BG1 (shown 0: the line cleared).
void SaveMenuDrawSubSelBox(struct SaveMenuProc* menu, int shown);

// A rectangular window 0 that opens from (or closes onto) the screen centre: the counter k
// grows by `step` each frame; opening spans x 120 - 3k .. 120 + 3k and y 80 - 2k .. 80 + 2k,
// closing the same with 40 - k; the task ends at k >= 40.
enum { SQMASK_OPEN = 0, SQMASK_CLOSE = 1 };
struct SqMaskProc {
    u8 header[41];
    u8 direction;   // 0x29
    u8 step;        // 0x2A
    u8 pad2B;
    s16 k;          // 0x2C
};
static_assert(offsetof(SqMaskProc, k) == 0x2C && sizeof(SqMaskProc) <= sizeof(Proc));
extern const ProcCmd gProcScr_SqMask[];
struct Proc* StartSqMask(struct Proc* parent, int direction, int step);
// The window 0 bounds for a counter (left, right, top, bottom).
void SqMaskBounds(int direction, int k, int* left, int* right, int* top, int* bottom);

// Queues a 2,048-byte tile-map copy (one 32 x 32 background map) to VRAM every frame.
struct SaveBgUpProc {
    u8 header[41];
    u8 pad29[3];
    const void* src;   // 0x2C
    void* dst;         // 0x30
};
static_assert(offsetof(SaveBgUpProc, dst) == 0x30 && sizeof(SaveBgUpProc) <= sizeof(Proc));
constexpr int kSaveBgUpBytes = 2048;
extern const ProcCmd gProcScr_SaveBgUp[];
struct Proc* StartSaveBgUp(struct Proc* parent, const void* src, void* dst);
