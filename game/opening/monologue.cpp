// The intro monologue: slides 0 and 1 fade through their palette over black, the title slide
// comes in over the lens flare and the mural, slides 3 to 5 cross-fade with the mural, and slide
// 6 fades through its palette again. Start (in any wait or fade) ends it with a fast fade.
#include "game/opening/monologue.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "game/opening/opening.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

// Plays the intro slides from one proc script whose steps share the slide, counter and timer of
// OpSubtitleProc. A fade step counts counter up and, when done, sets timer and breaks;
// OpSubtitle_AwaitTimer2a then counts that timer down before the next step. The script loops over
// the first slides, moves to the title when the slide index reaches 2, loops again for the
// cross-faded slides, and leaves that loop at slide 5 for the last part. Two child tasks draw the
// lens flare and the title text while the main script prepares the mural. Both the normal end and
// the skip meet at SUB_DONE.
static const u16 gBgConfig_OpSubtitle[12] = {0, 0x6000, 0, 0, 0x6800, 0, 0x8000, 0x7000, 0, 0x8000, 0x7800, 0};
// Each background has three values: tile offset, map offset and size. Just BG2's tile offset
// differs from the table above, 0 for 0x8000, since the mural on BG3 takes over the block that
// held the flare's tiles.
static const u16 gBgConfig_OpSubtitleMural[12] = {0, 0x6000, 0, 0, 0x6800, 0, 0, 0x7000, 0, 0x8000, 0x7800, 0};

// The 256 background colours while everything fades out.
static u16 gOpSubtitlePaletteBackup[256];

enum { SUB_SLIDES = 0, SUB_TITLE = 1, SUB_CROSSFADE = 2, SUB_LAST = 4, SUB_END = 5, SUB_SKIP = 6, SUB_DONE = 7 };
constexpr int kFadeFrames = 80;
constexpr u16 kBg0 = 0x01, kBg1 = 0x02, kBg2 = 0x04, kBg3 = 0x08, kObj = 0x10;

static OpSubtitleProc* Sub(Proc* proc) { return reinterpret_cast<OpSubtitleProc*>(proc); }
static const u16* SlidePalette() { return HlvPtr<const u16>(kRomPalOpSubtitle); }

// f is a weight in 4096ths: 4096 keeps a colour, 0 gives black, and 2048 turns a channel of 31
// into 15. Each channel is scaled apart from the others so that no bits spill into its neighbour.
void OpSubtitle_FadePalette(const u16* src, u16* dst, int count, int f) {
    for (int i = 0; i < count; i++) {
        u16 c = src[i];
        int r = (c & 0x1F) * f / 4096, g = (c >> 5 & 0x1F) * f / 4096, b = (c >> 10 & 0x1F) * f / 4096;
        dst[i] = (u16)(r | g << 5 | b << 10);
    }
    EnablePaletteSync();
}

// Adds to the layers already shown.
static void AddLayers(int mask) { gLCDControlBuffer.dispcnt |= (u16)((mask & 0x1F) << 8); }

static void PutSlideTilemap(int bg, int slide, u16 base) {
    // gGenericBuffer is shared, so the tile map must be copied out before anything else is
    // unpacked there.
    Decompress(HlvPtr<const void>(gOpSubtitleGfxLut[slide].tilemap), gGenericBuffer);
    CallARM_FillTileRect(BG_GetMapBuffer(bg), gGenericBuffer, base);
}

// Clamps the index, so a slide number out of range cannot read outside the slide table.
static int SlideIndex(Proc* proc) {
    int slide = Sub(proc)->slide;
    return slide < 0 ? 0 : slide >= kOpSubtitleSlides ? kOpSubtitleSlides - 1 : slide;
}

// ---- Start ----

static void OpSubtitle_HandleStartPress(Proc* proc) {
    if (!(gKeyStatusPtr->newKeys & START_BUTTON)) return;
    Sound_FadeOutBGM(1);
    PortLog("[opening] Start: the monologue is cut short on slide %d\n", Sub(proc)->slide);
    // The waits and fades make this check last, so the jump replaces a Proc_Break or Proc_Goto
    // made in the same step.
    Proc_Goto(proc, SUB_SKIP);
}

void OpSubtitle_AwaitTimer2a(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    // A timer of 60 gives 60 calls; 0 and 1 both end on the first. Setting it to 0 undoes the
    // decrement past zero.
    if (sub->timer-- <= 1) {
        sub->timer = 0;
        Proc_Break(proc);
    }
    OpSubtitle_HandleStartPress(proc);
}

// ---- The slides ----

static void OpSubtitle_Init(Proc* proc) {
    SetupBackgrounds(gBgConfig_OpSubtitle);
    // Mode 1 makes BG2 the affine layer, which LensFlareFrame needs to scale and turn the flare.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x0007) | 1);
    const int priorities[4] = {3, 3, 0, 3};
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, priorities[bg]);
    ShowLayers(kBg0 | kObj);
    // The flare on BG2 starts with weight 0, unseen, while what lies under it keeps its full 16.
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(1, 1, 0, 0, 1);
    // BG2's tile offset is read back, so SetupBackgrounds has to run first.
    Decompress(HlvPtr<const void>(kRomImgChapterIntroLensFlare), HlvPtr<void>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(2)));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalChapterIntroLensFlare), 0, 3 * 32);
    BG_Fill(BG_GetMapBuffer(2), 0);
    BG_EnableSync(2);
    StartBgm(kOpSubtitleSong, nullptr);
    Sub(proc)->slide = 0;
    Sub(proc)->timer = 60;
}

static void OpSubtitle_StartFadeIn(Proc*) { NewFadeIn(2); }
static u32 OpSubtitle_FadeInRuns(Proc*) { return FadeInExists() ? 1 : 0; }

static void LoadSlideTiles(int slide, u32 vram) {
    Decompress(HlvPtr<const void>(gOpSubtitleGfxLut[slide].tiles), HlvPtr<void>(vram));
}

static void OpSubtitle_LoadSlide(Proc* proc) {
    int slide = SlideIndex(proc);
    LoadSlideTiles(slide, HLV_VRAM_BASE + 0x1000);
    // 0x3080 is palette bank 3 and tile 0x80, matching the tiles just loaded at 0x1000 (0x1000 /
    // 32 = 0x80).
    PutSlideTilemap(0, slide, 0x3080);
    AddLayers(kBg0);
    BG_EnableSync(0);
    Sub(proc)->counter = 0;
}

static void OpSubtitle_LoadSlideToBg0AndBg1(Proc* proc) {
    OpSubtitle_LoadSlide(proc);
    // The same tiles again, but in bank 14, whose 16 colours are all the shadow colour: BG1
    // becomes the text's shadow.
    PutSlideTilemap(1, SlideIndex(proc), 0xE080);
    BG_EnableSync(1);
}

static void OpSubtitle_LoadTitleSlide(int slide) {
    // 0x5000 / 32 = 0x280, the tile number in 0x3280. This place lies behind the mural's 640
    // tiles, so the title can load while the mural is on BG1.
    LoadSlideTiles(slide, HLV_VRAM_BASE + 0x5000);
    PutSlideTilemap(0, slide, 0x3280);
    BG_EnableSync(0);
}

static void OpSubtitle_FadeInSlide(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    sub->counter++;
    if (sub->counter < kFadeFrames) {
        // Halfway, at counter 40, the weight is 4096 * 40 / 80 = 2048.
        OpSubtitle_FadePalette(SlidePalette(), gPaletteBuffer + 16 * 3, 16, 4096 * sub->counter / kFadeFrames);
        OpSubtitle_HandleStartPress(proc);
        return;
    }
    OpSubtitle_FadePalette(SlidePalette(), gPaletteBuffer + 16 * 3, 16, 4096);
    // The time the slide stays up, counted down by the wait that follows in the script.
    sub->timer = (u16)gOpSubtitleGfxLut[SlideIndex(proc)].frames;
    sub->counter = 0;
    Proc_Break(proc);
    OpSubtitle_HandleStartPress(proc);
}

// The palette fade-out of a slide; true on its last frame, the slide index advanced.
static bool FadeOutSlide(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    sub->counter++;
    // Falls from full weight: counter 20 gives 4096 - 1024 = 3072, and the last frame gives
    // exactly 0.
    int f = sub->counter < kFadeFrames ? 4096 - 4096 * sub->counter / kFadeFrames : 0;
    OpSubtitle_FadePalette(SlidePalette(), gPaletteBuffer + 16 * 3, 16, f);
    if (sub->counter < kFadeFrames) return false;
    sub->counter = 0;
    sub->slide++;
    return true;
}

static void OpSubtitle_FadeOutSlide(Proc* proc) {
    if (FadeOutSlide(proc)) {
        // The index has already moved on, so 1 means slide 0 has just gone and the loop runs once
        // more; 2 means slide 1 has gone and the title is next.
        if (Sub(proc)->slide == 1) {
            Sub(proc)->timer = 80;
            Proc_Break(proc);
        } else {
            ShowLayers(0);
            Proc_Goto(proc, SUB_TITLE);
        }
    }
    OpSubtitle_HandleStartPress(proc);
}

static void OpSubtitle_FadeOutLastSlide(Proc* proc) {
    if (FadeOutSlide(proc)) {
        Sub(proc)->timer = 90;
        ShowLayers(kBg2);
        Proc_Break(proc);
    }
    OpSubtitle_HandleStartPress(proc);
}

// ---- The mural and the title ----

static void OpSubtitle_InitBgFromCommGfx(int bg) {
    u32 base = HLV_VRAM_BASE + GetBackgroundTileDataOffset(bg);
    Decompress(HlvPtr<const void>(kRomImgCommGameBgScreen), HlvPtr<void>(base));
    // The mural fills tiles 0-639, 640 * 32 = 0x5000 bytes; the tile after them is cleared as a
    // blank one.
    memset(HlvPtr<void>(base + 0x5000), 0, 32);
    BG_EnableSync(bg);
    // One colour for the whole bank, so text drawn with it shows as a flat shape.
    for (int i = 0; i < 16; i++) gPaletteBuffer[16 * 14 + i] = kOpSubtitleShadowColour;
    EnablePaletteSync();
}

static void OpSubtitle_FillBgIncrementalTilemap(int bg) {
    u16* map = BG_GetMapBuffer(bg);
    // Tile i goes to entry i for 32 x 20 entries, a full screen in palette bank 15.
    for (int i = 0; i < 640; i++) map[i] = (u16)(i | 0xF000);
}

static void OpSubtitle_SetupMuralBg(Proc* proc) {
    OpSubtitle_InitBgFromCommGfx(1);
    // Bank 15 is blacked out before the layer is shown, so the mural can rise from black.
    for (int i = 0; i < 16; i++) gPaletteBuffer[16 * 15 + i] = 0;
    OpSubtitle_FillBgIncrementalTilemap(1);
    BG_EnableSync(1);
    memset(HlvPtr<void>(HLV_VRAM_BASE + 0x5000), 0, 0x1000);
    // Entry 640 points at the area cleared just above, so BG0 stays empty until the title's tiles
    // are loaded there.
    BG_Fill(BG_GetMapBuffer(0), 640);
    BG_EnableSync(0);
    // Holds the mural back for 22 frames while the flare begins.
    Sub(proc)->timer = 22;
    Sub(proc)->counter = 0;
}

static void OpSubtitle_FadeInMuralBg(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    if (sub->counter == 0) AddLayers(kBg0 | kBg1 | kBg2);
    sub->counter++;
    const u16* mural = HlvPtr<const u16>(kRomPalCommGameBgScreen);
    if (sub->counter < 46) {
        OpSubtitle_FadePalette(mural, gPaletteBuffer + 16 * 15, 16, 4096 * sub->counter / 46);
    } else {
        OpSubtitle_FadePalette(mural, gPaletteBuffer + 16 * 15, 16, 4096);
        // The frames of the title slide, the wait before OpSubtitle_SetupTitleBgs rebuilds the
        // layers.
        sub->timer = (u16)gOpSubtitleGfxLut[2].frames;
        sub->counter = 0;
        Proc_Break(proc);
    }
    OpSubtitle_HandleStartPress(proc);
}

static void OpSubtitle_SetupBackgrounds(const u16* config) {
    for (int bg = 0; bg < 4; bg++) {
        // Clears the whole register, priority included, so priorities must be set after this.
        gLCDControlBuffer.bgcnt[bg].cnt = 0;
        SetBackgroundTileDataOffset(bg, config[3 * bg]);
        SetBackgroundMapDataOffset(bg, config[3 * bg + 1]);
        SetBackgroundScreenSize(bg, config[3 * bg + 2]);
    }
}

static void OpSubtitle_SetupTitleBgs(Proc* proc) {
    OpSubtitle_SetupBackgrounds(gBgConfig_OpSubtitleMural);
    // Back to mode 0, where all four backgrounds are text layers and BG3 can show the mural.
    gLCDControlBuffer.dispcnt &= (u16)~0x0007;
    const int priorities[4] = {1, 2, 3, 0};
    for (int bg = 0; bg < 4; bg++) {
        BG_SetPriority(bg, priorities[bg]);
        BG_SetPosition(bg, 0, 0);
    }
    // The mural on BG3 is in front but has weight 0 over the text layers, so the text shows
    // through in full. Where there is no text, nothing under it is a second target, so no blending
    // happens and the mural shows at full strength. That is also why the backdrop is taken out of
    // both targets below.
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 0, 1, 0);
    SetBlendTargetB(1, 1, 0, 0, 0);
    SetBlendBackdropA(0);
    SetBlendBackdropB(0);
    // A scroll of -3, -3 moves the shadow layer 3 pixels right and down from the text.
    BG_SetPosition(1, -3, -3);
    OpSubtitle_InitBgFromCommGfx(3);
    OpSubtitle_FillBgIncrementalTilemap(3);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_Fill(BG_GetMapBuffer(2), 0);
    BG_EnableSyncByMask(kBg1 | kBg2 | kBg3);
    OpSubtitle_LoadTitleSlide(2);
    ShowLayers(kBg0 | kBg3);
    Sub(proc)->slide = 2;
    Sub(proc)->timer = (u16)gOpSubtitleGfxLut[2].frames;
}

// The cross-fades with the mural: the text's weight EVB, the mural's EVA.
static void SetCrossfade(int textWeight) { SetBlendConfig(BLEND_ALPHA, 16 - textWeight, textWeight, 0); }

static void OpSubtitle_BlendFadeOutSlide(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    sub->counter++;
    // The text's weight falls from 16: at counter 40 it is 8 and the mural's is 8 too.
    SetCrossfade(16 * (kFadeFrames - sub->counter) / kFadeFrames);
    if (sub->counter >= kFadeFrames) {
        SetCrossfade(0);
        sub->counter = 0;
        // Advanced here, so the load step after the wait picks up the next slide.
        sub->slide++;
        sub->timer = 80;
        Proc_Break(proc);
    }
    OpSubtitle_HandleStartPress(proc);
}

static void OpSubtitle_BlendFadeInSlide(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    sub->counter++;
    SetCrossfade(16 * sub->counter / kFadeFrames);
    if (sub->counter >= kFadeFrames) {
        SetCrossfade(16);
        sub->counter = 0;
        sub->timer = (u16)gOpSubtitleGfxLut[SlideIndex(proc)].frames;
        // Slide 5 is the last to cross-fade. Its frames went into timer before the index changes
        // to 6, so the first wait at SUB_LAST still holds slide 5 on screen.
        if (sub->slide >= 5) {
            sub->slide = 6;
            Proc_Goto(proc, SUB_LAST);
        } else {
            Proc_Break(proc);
        }
    }
    OpSubtitle_HandleStartPress(proc);
}

static void OpSubtitle_SetupDispLayers(Proc*) {
    // BG1's empty entries point at tile 0, which still holds a piece of the mural from its time on
    // BG1; clearing it keeps that piece from repeating over the screen once BG1 is shown.
    memset(HlvPtr<void>(HLV_VRAM_BASE), 0, 32);
    BG_EnableSync(1);
    ShowLayers(kBg0 | kBg1 | kBg3);
}

static void OpSubtitle_BackupPalette(Proc* proc) {
    Sub(proc)->counter = 0;
    // The fade works from this copy, because scaling colours that are already scaled would darken
    // them too fast and lose their low bits.
    for (int i = 0; i < 256; i++) gOpSubtitlePaletteBackup[i] = gPaletteBuffer[i];
}

static void OpSubtitle_FadeOutAllPalettes(Proc* proc) {
    OpSubtitleProc* sub = Sub(proc);
    sub->counter++;
    int f = sub->counter < 60 ? 4096 - 4096 * sub->counter / 60 : 0;
    // Takes all 16 banks to black. The next slide fades in bank 3 alone, so the mural stays black
    // behind it.
    OpSubtitle_FadePalette(gOpSubtitlePaletteBackup, gPaletteBuffer, 256, f);
    if (sub->counter >= 60) {
        sub->counter = 0;
        sub->timer = 60;
        Proc_Break(proc);
    }
    OpSubtitle_HandleStartPress(proc);
}

// ---- The end ----

static void OpSubtitle_EndChildren(Proc*) {
    // Start can come while the flare or the title task still runs; left alive, they would go on
    // changing layers and blending during the fade.
    Proc_EndEach(gProcScr_OpSubtitle_LightFlareFx);
    Proc_EndEach(gProcScr_OpSubtitle_ShowTitleSlide);
}

// Used by the normal end; on a skip, the Start check has already begun fading the music.
static void OpSubtitle_FadeOutBgm(Proc*) { Sound_FadeOutBGM(4); }
static void OpSubtitle_SlowFade(Proc*) { StartSlowFadeToBlack(); }
static void OpSubtitle_FastFade(Proc*) { StartFastFadeToBlack(); }
// Undoes the shadow's 3-pixel shift, so the next screen finds BG1 at its origin.
static void OpSubtitle_ResetBg1Position(Proc*) {
    BG_SetPosition(1, 0, 0);
    PortLog("[opening] the monologue ends\n");
}

// ---- The children ----

void LensFlareFrame(int f) {
    // c runs from 4 to 50 in the first 30 frames, then on to 100, while the flare's weight climbs
    // to 16 and drops back toward 0.
    int c = f < 30 ? Interpolate(INTERPOLATE_RCUBIC, 4, 50, f, 30) : Interpolate(INTERPOLATE_LINEAR, 50, 100, f - 30, 30);
    int eva = f < 30 ? Interpolate(INTERPOLATE_RCUBIC, 0, 16, f, 30) : Interpolate(INTERPOLATE_LINEAR, 16, 0, f - 30, 30);
    // Folds c at 50, so the scale rises and falls again: 148 at frame 0, 378 at frame 30, 138 at
    // frame 59. It is a step through the picture with 256 as life size, so larger values draw the
    // flare smaller.
    int scale = (c < 50 ? c : 100 - c) * 5 + 128;
    // The picture's centre is in 8.8 fixed point, hence the shifts, and is pinned to screen point
    // 80, 72. The angle counts 65536 to a full turn, so 64 a frame makes about 21 degrees over 60
    // frames.
    BgAffineSrcData src = {Interpolate(INTERPOLATE_LINEAR, 0, 214, f, 60) << 8,
                           Interpolate(INTERPOLATE_LINEAR, 16, 128, f, 60) << 8,
                           80,
                           72,
                           (s16)scale,
                           (s16)scale,
                           (u16)(-64 * f),
                           0};
    // Writes the matrix and the start point straight over the buffer's BG2 affine registers, so
    // those fields must stay in the hardware's order.
    BgAffineSet(&src, reinterpret_cast<BgAffineDstData*>(&gLCDControlBuffer.bg2pa), 1);
    SetBlendConfig(BLEND_ALPHA, eva, 16, 0);
}

static void Subtitle_LightFlareFx_Init(Proc* proc) {
    Sub(proc)->counter = 0;
    Decompress(HlvPtr<const void>(kRomTsaClassReelLensFlare), gGenericBuffer);
    PutAffineBgTsa(reinterpret_cast<u8*>(BG_GetMapBuffer(2)), gGenericBuffer, 0, 5);
    BG_EnableSync(2);
    ShowLayers(kBg0 | kBg2);
}

static void Subtitle_LightFlareFx_Loop(Proc* proc) {
    OpSubtitleProc* fx = Sub(proc);
    // Draws frames 0 to 59; the count goes up afterwards.
    LensFlareFrame(fx->counter);
    if (++fx->counter >= 60) Proc_Break(proc);
}

// Removes BG2 alone, as the main script may by now have the mural and the title on.
static void Subtitle_LightFlareFx_End(Proc*) { gLCDControlBuffer.dispcnt &= (u16)~(kBg2 << 8); }

static void OpSubtitle_ShowTitleSlide(Proc*) {
    OpSubtitle_LoadTitleSlide(2);
    // The title's palette is set at full strength in one go, with no fade of its own.
    CopyToPaletteBuffer(SlidePalette(), 3 * 32, 32);
}

const ProcCmd gProcScr_OpSubtitle_LightFlareFx[] = {
    PROC_SLEEP(1),
    PROC_CALL(Subtitle_LightFlareFx_Init),
    PROC_REPEAT(Subtitle_LightFlareFx_Loop),
    PROC_SLEEP(1),
    PROC_CALL(Subtitle_LightFlareFx_End),
    PROC_END,
};

// The 36-frame wait brings the title in just after the flare's brightest point, its frame 30.
const ProcCmd gProcScr_OpSubtitle_ShowTitleSlide[] = {
    PROC_SLEEP(0),
    PROC_SLEEP(36),
    PROC_CALL(OpSubtitle_ShowTitleSlide),
    PROC_END,
};

// clang-format off
const ProcCmd gProcScr_OpSubtitle[] = {
    PROC_SLEEP(0),
    PROC_CALL(OpSubtitle_Init),
    PROC_SLEEP(1),
    PROC_CALL(OpSubtitle_StartFadeIn),
    PROC_WHILE(OpSubtitle_FadeInRuns),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),

PROC_LABEL(SUB_SLIDES),
    PROC_CALL(OpSubtitle_LoadSlide),
    PROC_REPEAT(OpSubtitle_FadeInSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_REPEAT(OpSubtitle_FadeOutSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_GOTO(SUB_SLIDES),

PROC_LABEL(SUB_TITLE),
    PROC_START_CHILD(gProcScr_OpSubtitle_LightFlareFx),
    PROC_START_CHILD(gProcScr_OpSubtitle_ShowTitleSlide),
    PROC_CALL(OpSubtitle_SetupMuralBg),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_REPEAT(OpSubtitle_FadeInMuralBg),
    PROC_CALL(OpSubtitle_SetupTitleBgs),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_REPEAT(OpSubtitle_BlendFadeOutSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_CALL(OpSubtitle_SetupDispLayers),

PROC_LABEL(SUB_CROSSFADE),
    PROC_CALL(OpSubtitle_LoadSlideToBg0AndBg1),
    PROC_REPEAT(OpSubtitle_BlendFadeInSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_REPEAT(OpSubtitle_BlendFadeOutSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_GOTO(SUB_CROSSFADE),

PROC_LABEL(SUB_LAST),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_CALL(OpSubtitle_BackupPalette),
    PROC_REPEAT(OpSubtitle_FadeOutAllPalettes),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_CALL(OpSubtitle_LoadSlide),
    PROC_REPEAT(OpSubtitle_FadeInSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),
    PROC_REPEAT(OpSubtitle_FadeOutLastSlide),
    PROC_REPEAT(OpSubtitle_AwaitTimer2a),

PROC_LABEL(SUB_END),
    PROC_CALL(OpSubtitle_EndChildren),
    PROC_CALL(OpSubtitle_FadeOutBgm),
    PROC_CALL(OpSubtitle_SlowFade),
    PROC_REPEAT(WaitForFade),
    PROC_SLEEP(30),
    PROC_GOTO(SUB_DONE),

PROC_LABEL(SUB_SKIP),
    PROC_CALL(OpSubtitle_EndChildren),
    PROC_CALL(OpSubtitle_FastFade),
    PROC_REPEAT(WaitForFade),
    PROC_SLEEP(10),

PROC_LABEL(SUB_DONE),
    PROC_CALL(OpSubtitle_ResetBg1Position),
    PROC_SLEEP(1),
    PROC_END,
};
// clang-format on

void StartIntroMonologue(Proc* parent) { Proc_StartBlocking(gProcScr_OpSubtitle, parent); }
