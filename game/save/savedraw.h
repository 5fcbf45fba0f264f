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
