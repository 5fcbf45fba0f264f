// System widgets and screen effects: deferred and per-frame worker procs, sprite boxes, the
// system hand, sprite text, BG affine helpers, bitmap-mode rectangles, whole-screen palette
// fades, the BG effect player and the palette mixer.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct Proc;
struct Font;
struct Text;

// Cartridge data of the boxes and the system hand, at addresses of this build.
constexpr u32 kRomImgSysBlackBox = 0x08C0B000;     // compressed: corner, edge x4, fill x4, side
constexpr u32 kRomImgSysGrayBox = 0x08C0B400;      // the same layout
constexpr u32 kRomImgSysBrownBox = 0x08C0B800;     // compressed: four plates and two end pieces
constexpr u32 kRomPalSysBrownBox = 0x08C0BC00;     // 16 colours
constexpr u32 kRomImgPrepTextShadow = 0x08C0BC40;  // compressed
constexpr u32 kRomSysHandColours = 0x08C0BD00;     // 4 window colours x 16 cycle colours

// ---- Worker procs ----
extern const ProcCmd ProcScr_ParallelFiniteLoop[];
extern const ProcCmd ProcScr_ParallelWorker[];
struct ParallelFiniteLoopProc {
    u8 header[41];
    u8 pad29[3];
    s32 frames;    // 0x2C
    s32 counter;   // 0x30
    ProcFunc routine;  // 0x34
};
static_assert(sizeof(ParallelFiniteLoopProc) <= sizeof(Proc));
static_assert(offsetof(ParallelFiniteLoopProc, routine) == 0x34);
struct ParallelWorkerProc {
    u8 header[41];
    u8 pad29[3];
    ProcFunc routine;  // 0x2C
};
static_assert(sizeof(ParallelWorkerProc) <= sizeof(Proc));
static_assert(offsetof(ParallelWorkerProc, routine) == 0x2C);
struct Proc* StartParallelFiniteLoop(ProcFunc routine, int frames, struct Proc* parent);
struct Proc* StartParallelWorker(ProcFunc routine, struct Proc* parent);
struct Proc* GetParallelWorker(ProcFunc routine);
void EndAllParallelWorkers();
void EndAllProcChildren(struct Proc* proc);

// ---- Sprite boxes ----
extern const ProcCmd ProcScr_SysBlackBox[];
struct SysBlackBoxEntry {
    s16 x;
    s16 y;
    u8 w;      // cells
    u8 h;
    u16 attr;
    u8 enabled;
    u8 pad[3];
};
static_assert(sizeof(SysBlackBoxEntry) == 12);
struct SysBlackBoxProc {
    u8 header[41];
    u8 pad29[3];
    SysBlackBoxEntry boxes[4];   // 0x2C
    u16 tileBase;                // 0x5C
};
static_assert(offsetof(SysBlackBoxProc, tileBase) == 0x5C && sizeof(SysBlackBoxProc) <= 108);
struct Proc* NewSysBlackBoxHandler(struct Proc* parent);
void SysBlackBoxSetGfx(int vramOffset);
void EnableSysBlackBox(int n, int x, int y, int w, int h, int attr);
void DisableSysBlackBox(int n);
void BlockAllSysBlackBoxs();
void UnblockAllSysBlackBoxs();
void EndSysBlackBoxs();

extern const ProcCmd ProcScr_SysGrayBox[];
struct SysGrayBoxEntry {
    u8 enabled;
    u8 layer;
    s16 x;
    s16 y;
    u8 w;
    u8 h;
    u16 tileOffset;
    u16 pad;
};
static_assert(sizeof(SysGrayBoxEntry) == 12);
struct SysGrayBoxProc {
    u8 header[41];
    u8 pad29[3];
    SysGrayBoxEntry boxes[4];   // 0x2C
    u16 tileBase;               // 0x5C
    u16 palette;                // 0x5E
};
static_assert(offsetof(SysGrayBoxProc, palette) == 0x5E && sizeof(SysGrayBoxProc) <= 108);
struct Proc* NewSysGrayBox(int vramOffset, int palette, struct Proc* parent);
void EnableUnransportWindow(int n, int layer, int x, int y, int w, int h, int tileOffset);
void DisableSysGrayBox(int n);
void EndSysGrayBoxs();

extern const ProcCmd ProcScr_SysBrownBox[];
struct SysBrownBoxEntry {
    u8 enabled;
    u8 kind;    // 0-3
    u8 wide;
    u8 pad;
    s16 x;      // 9 bits
    s16 y;
};
static_assert(sizeof(SysBrownBoxEntry) == 8);
struct SysBrownBoxProc {
    u8 header[41];
    u8 pad29[3];
    SysBrownBoxEntry boxes[4];   // 0x2C
    u16 attr;                    // 0x4C: tile base + palette
    s16 yOffset;                 // 0x4E
    u8 layer;                    // 0x50
};
static_assert(sizeof(SysBrownBoxProc) <= sizeof(Proc));
static_assert(offsetof(SysBrownBoxProc, layer) == 0x50);
struct Proc* StartSysBrownBox(int layer, int vramOffset, int palette, int tileOffset, int yOffset, struct Proc* parent);
void EnableSysBrownBox(int n, int x, int y, int kind);
void DisableSysBrownBox(int n);
void SetSysBrownBoxWidth(int n, int wide);
void EndSysBrownBox();

// ---- System hand ----
extern const ProcCmd ProcScr_SysHandCtrl[];
struct SysHandCtrlProc {
    u8 header[41];
    u8 shadow;        // 0x29
    u8 extended;      // 0x2A
    u8 length;        // 0x2B: cells
    s16 x;            // 0x2C
    s16 y;            // 0x2E
    u16 extAttr;      // 0x30: tile base and palette of the extended hand
    u16 shadowAttr;   // 0x32: tile base and palette of the text shadow
};
static_assert(sizeof(SysHandCtrlProc) <= sizeof(Proc));
static_assert(offsetof(SysHandCtrlProc, x) == 0x2C && offsetof(SysHandCtrlProc, shadowAttr) == 0x32);
struct Proc* ResetSysHandCursor(struct Proc* parent);
void ShowSysHandCursor(int x, int y, int length, int attr);
void HideSysHandCursor();
void EndSysHandCursor();
void SetSysHandCursorXPos(int x);
void SetSysHandCursorYPos(int y);
void ConfigSysHandCursorShadowEnabled(int on);
void DisplaySysHandCursorTextShadow(int vramOffset, int palette);

// ---- Sprite text ----
extern const ProcCmd ProcScr_SysboxText[];
constexpr int kSysboxTextLines = 4;
struct SysboxTextProc {
    u8 header[41];
    u8 lineCount;       // 0x29
    u8 line;            // 0x2A
    u8 perStep;         // 0x2B
    const char* text;   // 0x2C
    struct Font* font;  // 0x30
    Text* lines;        // 0x34: kSysboxTextLines records
    s16 delayCounter;   // 0x38
    s16 delay;          // 0x3A
};
static_assert(sizeof(SysboxTextProc) <= sizeof(Proc));
static_assert(offsetof(SysboxTextProc, text) == 0x2C && offsetof(SysboxTextProc, delay) == 0x3A);
struct Proc* NewSysboxText(int vramOffset, int palette, const char* text, int lines, int delay, int perStep,
                           struct Proc* parent);

// ---- BG affine ----
void BgAffinRotScaling(int bg, int angle, int texX, int texY, int zoomX, int zoomY);
void BgAffinScaling(int bg, int first, int second);
void BgAffinAnchoring(int bg, int screenX, int screenY, int texX, int texY);
void BgAffinRotScalingHighPrecision(int bg, int angle, int texX, int texY, int zoomX, int zoomY);
void BgAffinScalingHighPrecision(int bg, int first, int second);
void BgAffinAnchoringHighPrecision(int bg, int screenX, int screenY, int texX, int texY);

// ---- Bitmap mode ----
void Mode4CopyRect(int page, const void* bitmap, int x, int y, int srcX, int srcY, int w, int h);
void Mode4FillRect(int page, int x, int y, int w, int h, int value);

// ---- Palette and layers ----
void SetBlankBgColor(int r, int g, int b);
void WipeAllPalette();
void DisableAllGfx();
void EnableAllGfx();
// The palette archive the screen fades read: a copy of all 512 colours.
void ArchiveCurrentPalettes();
// Writes the archived palettes of the mask (bit n = palette n) faded by factor: 0 black,
// 256 the archived colours, 512 white.
void WriteFadedPaletteFromArchive(int factor, u32 mask);

// ---- Screen fades ----
extern const ProcCmd ProcScr_BmFadeIN[];
extern const ProcCmd ProcScr_BmFadeOUT[];
struct BmFadeProc {
    u8 header[41];
    u8 white;       // 0x29
    s16 progress;   // 0x2A: 0-128
    s16 speed;      // 0x2C
    u16 pad2E;
    u32 mask;       // 0x30: bit n = palette n; 0-15 BG, 16-31 sprites
};
static_assert(sizeof(BmFadeProc) <= sizeof(Proc));
static_assert(offsetof(BmFadeProc, progress) == 0x2A && offsetof(BmFadeProc, mask) == 0x30);
constexpr int kBmFadeEnd = 128;
// Screen fades in tree 4; speed is the progress added per frame (a fade takes 128 / speed frames).
void NewFadeIn(int speed);
void NewFadeOut(int speed);
void NewBlockedFadeIn(int speed, struct Proc* parent);
void NewBlockedFadeOut(int speed, struct Proc* parent);
void NewFadeIn2(int speed);
void NewFadeOut2(int speed);
void NewFadeInWhite(int speed);
void NewBlockedFadeInWhite(int speed, struct Proc* parent);
void NewFadeOutWhite(int speed);
void NewBlockedFadeOutWhite(int speed, struct Proc* parent);
void NewFadeInWhite2(int speed);
void NewFadeOutWhite2(int speed);
int FadeInExists();
int FadeOutExists();
void EndFadeInOut();

// ---- BG effect player ----
struct BmBgfxEntry {
    u8 kind;
    u8 pad[3];
    const void* data;   // +4
    u16 size;           // +8
    u8 duration;        // +10
    u8 pad11;
};
static_assert(sizeof(BmBgfxEntry) == 12 && offsetof(BmBgfxEntry, size) == 8 && offsetof(BmBgfxEntry, duration) == 10);
enum BmBgfxKind : u8 {
    BMBGFX_TILES = 0,
    BMBGFX_TILES_COMPRESSED = 1,
    BMBGFX_MAP = 2,
    BMBGFX_PALETTE = 3,
    BMBGFX_LOOP_START = 4,
    BMBGFX_LOOP_END = 5,
    BMBGFX_WAIT = 6,
    BMBGFX_CALLBACK = 8,
    BMBGFX_END = 9,
    BMBGFX_END_RESTORE = 10,
};
extern const ProcCmd ProcScr_BmBgfx[];
struct BmBgfxProc {
    u8 header[41];
    u8 bg;                        // 0x29
    u8 bank;                      // 0x2A
    u8 half;                      // 0x2B
    const BmBgfxEntry* frames;    // 0x2C: the list
    const BmBgfxEntry* current;   // 0x30
    const BmBgfxEntry* loopStart; // 0x34
    u32 vramOffset;               // 0x38
    u32 stride;                   // 0x3C
    u32 partialOffset;            // 0x40
    u32 tileBase;                 // 0x44: the BG's tile base at the start
    s16 frameCounter;             // 0x48
    s16 repeatCounter;            // 0x4A
    s32 totalDuration;            // 0x4C
    ProcFunc callback;            // 0x50
    s16 callCount;                // 0x54
    u8 loopEnable;                // 0x56
    u8 waiting;                   // 0x57
    s32 userValue;                // 0x58
};
static_assert(offsetof(BmBgfxProc, frames) == 0x2C && offsetof(BmBgfxProc, userValue) == 0x58 &&
              sizeof(BmBgfxProc) <= 108);
struct Proc* StartBmBgfx(const BmBgfxEntry* frames, int bg, int scrollX, int scrollY, int vramOffset, int stride,
                         int bank, int userValue, struct Proc* parent);
int CheckBmBgfxDone();
void BmBgfxAdvance();
void EndBmBgfx();
void BmBgfxSetLoopEN(int on);
void BmBgfxSetCallback(ProcFunc callback);

// ---- Palette mixer ----
extern const ProcCmd ProcScr_MixPalette[];
struct MixPaletteProc {
    u8 header[41];
    u8 first;        // 0x29
    u8 count;        // 0x2A
    u8 pad2B;
    s16 speed;       // 0x2C
    s16 phase;       // 0x2E: 0-256
    const u16* source;   // 0x30
    const u16* target;   // 0x34
};
static_assert(sizeof(MixPaletteProc) <= sizeof(Proc));
static_assert(offsetof(MixPaletteProc, target) == 0x34);
struct Proc* StartMixPalette(const u16* source, const u16* target, int speed, int bank, int count, struct Proc* parent);
void EndMixPalette();

// ---- Sprite animation, offsets and strings ----
struct Proc* StartSpriteAnimfx(const void* image, const u16* palette, const void* animScript, int x, int y, int order,
                               int paletteBank, int paletteCount, int tile, int layer);
int GetBgXOffset(int bg);
int GetBgYOffset(int bg);
char* AppendString(const char* src, char* dst);
char* AppendCharacter(int c, char* dst);

// The sliding background on BG3 (vram 0 = BG3's tile base, bank -1 = the default).
void StartMuralBackground(struct Proc* parent, void* vram, int bank);
void EndMuralBackground();
