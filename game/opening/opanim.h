// The opening animation: its control (the cartridge's script, the skip, the clean-up), the
// world-map prologue and the helpers its later scenes share (palette copies with the backdrop
// colour, the column streaming of wide pictures, the split-line latch).
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The opening proc's own fields, shared by every scene of the opening.
struct OpAnimProc {
    u8 header[41];
    u8 pad29;
    u16 stepFrame;        // 0x2A: frames of the current step
    s16 fogX, fogY;       // 0x2C: the fog layer's scroll in the world-map scene
    s16 frontPos;         // 0x30: last positions given to the column streaming
    s16 backPos;          // 0x32
    s16 savedFront;       // 0x34: where a lord's exit starts
    s16 savedBack;        // 0x36
    s16 scrollPos;        // 0x38: the scrolling background's offset (0-624)
    s16 prevScrollPos;    // 0x3A
    u16 scrollFrame;      // 0x3C
    u16 pulseFrame;       // 0x3E
    s16 flyDistance;      // 0x40
    s16 backTarget;       // 0x42
    s16 width;            // 0x44
    u8 scrollMode;        // 0x46: 0 before the demon eyes, 1 after
    u8 flySide;           // 0x47: 1 the front picture enters from the right
    const u16* frontSrc;  // 0x48
    const u16* backSrc;   // 0x4C
};
static_assert(offsetof(OpAnimProc, stepFrame) == 0x2A && offsetof(OpAnimProc, scrollPos) == 0x38);
static_assert(offsetof(OpAnimProc, scrollMode) == 0x46 && offsetof(OpAnimProc, backSrc) == 0x4C);
static_assert(sizeof(OpAnimProc) <= sizeof(Proc));

// What the HBlank handlers and the clean-up read.
struct OpAnimSt {
    s16 splitX;
    s16 splitY;
    s16 shadowY;          // top line of the darkened name band; 160 = none
    s16 latchedSplitY;
    s16 latchedShadowY;
    u16 backdrop;         // forced into palette entry 0 after each palette copy
};
static_assert(sizeof(OpAnimSt) == 12);
extern OpAnimSt gOpAnimSt;

// The opening's script, the cartridge's own (its routine words relocated to the routines
// below), and the two child scripts it starts.
constexpr u32 kRomProcScrOpAnim = 0x08AA71C8;
constexpr u32 kRomProcScrOpAnimBg2FadeFromDark = 0x08AA705C;
constexpr u32 kRomProcScrOpAnimBg2FadeToDark = 0x08AA707C;
constexpr int kOpAnimSkipLabel = 99;

// The cartridge's art of the prologue and the opening's sprites.
constexpr u32 kRomImgOpAnimSplitLine = 0x08AF1AE8;
constexpr u32 kRomPalOpAnimSplitLine = 0x08AF1B18;
constexpr u32 kRomImgOpAnimSprites2 = 0x08AF1B38;
constexpr u32 kRomPalOpAnimSprites2 = 0x08AF1FB0;
constexpr u32 kRomImgOpAnimTavLiressaName = 0x08AF1FD0;
constexpr u32 kRomPalOpAnimTavLiressaName = 0x08AF2634;
constexpr u32 kRomImgOpAnimDivlEye = 0x08AF2654;
constexpr u32 kRomPalOpAnimDivlEye = 0x08AF310C;
constexpr u32 kRomImgOpAnimWorldMap = 0x08AB21D8;
constexpr u32 kRomTsaOpAnimWorldMap = 0x08AB5D90;
constexpr u32 kRomPalOpAnimWorldMap = 0x08AB630C;
constexpr u32 kRomImgOpAnimWorldMapFog = 0x08AB632C;
constexpr u32 kRomTsaOpAnimWorldMapFog = 0x08AB7AC0;
constexpr u32 kRomPalOpAnimWorldMapFog = 0x08AB7DB0;

extern "C" {
extern const ProcCmd ProcScr_OpAnimFadeIn[];
extern const ProcCmd ProcScr_OpAnimBLDALPHA[];
extern const ProcCmd ProcScr_OpAnimSplitLineLatch[];
extern const ProcCmd ProcScr_OpAnimfxTerminator[];

// Routines of the cartridge's script.
void OpAnimInit(struct Proc* proc);
void SetupOpAnimWorldMapfx(struct Proc* proc);
u32 OpAnimBldAlphaExists(struct Proc* proc);
void OpAnimUpdateScreen1(struct Proc* proc);
void OpAnimWorldMapfxMain(struct Proc* proc);
void OpAnimSetupCharacterScene(struct Proc* proc);
void NewOpAnimSplitLineLatch(struct Proc* proc);
void OpAnimCleanup(struct Proc* proc);
}

void CopyToPalOpAnim(const void* src, int byteOffset, int byteSize);
// Blends the 16 colours of a palette in place toward one colour by level sixteenths.
void BlendPaletteToColor(u16* palette, u16 colour, int level);
void NewProcOpAnimFadeIn(int duration, struct Proc* parent);
void EndOpAnimSplitLineLatch();
void NewOpAnimfxTerminator(struct Proc* parent);
void EndOpAnimfxTerminator();
// The BG2 rotation of the title's lights: scale for both axes, angle in 256ths of a turn.
void BgAffineSetOpAnim(int scale, int angle);

// Column streaming of a 64-column picture (halves l and r of 32 x 32 entries, r may be null)
// through a BG whose tilemap is a 32-column ring; rows 0-19 are written. Each returns after
// setting the BG's scroll; the caller keeps a as the next previous position.
void TsaModifyFirstPalMaybe(int a, int b, int w, int bg, const u16* l, const u16* r, int shadow);
void TsaModifyFirstPalReverse(int a, int b, int w, int bg, const u16* l, const u16* r, int shadow);
// One column i of the picture into the ring (cleared outside 0-63 and where r is absent).
void OpAnimPutColumn(u16* ring, int i, const u16* l, const u16* r, int shadow);
