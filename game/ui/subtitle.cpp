// The subtitle help line and its darkened strip.
#include "game/ui/subtitle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/ui/gameoption.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// The tile base is worked out from this address: (0x06014800 - 0x06010000) / 32 = 576, so chunk 7
// is drawn from tile 576 + 68 = 644.
constexpr u32 kSubtitleVram = 0x06014800;
constexpr int kSubtitlePalette = 4;   // sprite palette 4 (palette 20)
constexpr int kStripWidth = 224;
// Chunks 0 to 6 cover the first strip's 224 pixels, four tiles each. Chunk 7 jumps to 68, the
// second chunk of the second strip, where DrawSubtitleText puts the rest of the line.
constexpr int kChunkTiles[8] = {0, 4, 8, 12, 16, 20, 24, 68};
constexpr int kEntryY[7] = {144, 145, 146, 148, 150, 153, 156};   // by entry step 0..6
constexpr int kCameraMarginStep = 16;
constexpr int kDarkenerFirstLine = 140, kDarkenerLastLine = 160;
// Bits 2, 3 and 5 pick BG2, BG3 and the backdrop, and bits 6-7 select darkening by BLDY. Sprites
// are not a target, so the text keeps its brightness.
constexpr u16 kDarkenBg2Bg3Backdrop = 0xEC;
constexpr int kDarkenerFadeOutLabel = 1;
// The 32 x 16 sprite of one chunk.
const u16 kObjChunk[] = {1, 0x4000, 0x8000, 0};

Font sSubtitleFont;
Text sSubtitleText[2];

SubtitleHelpProc* Ticker(Proc* proc) { return reinterpret_cast<SubtitleHelpProc*>(proc); }
// The HBlank handler takes no arguments, so the fade level reaches it through this byte: 8 means
// no darkening, 0 the full ramp.
u8& FadeValue() { return reinterpret_cast<u8*>(&gBmSt)[0x38]; }

int DarkenRamp(int line) {
    if (line >= kDarkenerLastLine) return 0;
    if (line < kDarkenerFirstLine + 6) return line - kDarkenerFirstLine + 1;
    return 7;
}

void SubtitleHelpDarkener_HBlank() {
    const int line = REG_VCOUNT;
    if (line >= kDarkenerFirstLine && line <= kDarkenerLastLine) {
        const int level = DarkenRamp(line) - FadeValue();
        HLV_REG16(REG_ADDR_BLDCNT) = kDarkenBg2Bg3Backdrop;
        HLV_REG16(REG_ADDR_BLDY) = (u16)(level > 0 ? level : 0);
    } else {
        // Outside the strip the buffered blend settings are written back, or the darkening would
        // carry on into the lines that follow.
        HLV_REG16(REG_ADDR_BLDCNT) = gLCDControlBuffer.bldcnt;
        HLV_REG16(REG_ADDR_BLDALPHA) = (u16)(gLCDControlBuffer.eva | gLCDControlBuffer.evb << 8);
        HLV_REG16(REG_ADDR_BLDY) = gLCDControlBuffer.evy;
    }
}

void Darkener_Init(Proc*) {
    FadeValue() = 8;
    SetPrimaryHBlankHandler(SubtitleHelpDarkener_HBlank);
}
void Darkener_FadeIn(Proc* proc) {
    if (FadeValue() > 0) FadeValue()--;
    else Proc_Break(proc);
}
// This never breaks, so the script stays here until SubtitleHelp_OnEnd sends it to the fade-out
// label.
void Darkener_Wait(Proc*) {}
void Darkener_FadeOut(Proc* proc) {
    if (++FadeValue() >= 8) {
        SetPrimaryHBlankHandler(nullptr);
        Proc_Break(proc);
    }
}

void SubtitleHelp_Init(Proc* proc) {
    SubtitleHelpProc* t = Ticker(proc);
    t->offset = 31;
    t->entryStep = 6;
    t->counter = 0;
    // The darkener is started on the tree and not under the help line, because it has to outlive
    // the line to fade out.
    Proc_Start(gProcScr_SubtitleHelpDarkener, PROC_TREE(3));
}

void SubtitleHelp_Loop(Proc* proc) {
    SubtitleHelpProc* t = Ticker(proc);
    const int y = kEntryY[t->entryStep];
    const int base = (int)((kSubtitleVram - 0x06010000) / 32);
    // Nine sprites 32 pixels apart cover the 240-pixel screen at every offset: they span -1 to 287
    // at offset 31 and -32 to 256 at offset 0. When the offset wraps to 31 the counter moves on
    // one chunk, so the picture still shifts by a single pixel.
    for (int i = 0; i < 9; i++) {
        const int chunk = (i + t->counter) % t->chunkCount;
        const int tile = (base + kChunkTiles[chunk]) & 0x3FF;
        PutSprite(2, t->offset + 32 * i - 32, y, kObjChunk, tile | kSubtitlePalette << 12);
    }
    if (t->entryStep > 0) t->entryStep--;
    if (--t->offset < 0) {
        t->offset = 31;
        t->counter = (s16)((t->counter + 1) % t->chunkCount);
    }
}

void SubtitleHelp_OnEnd(Proc*) {
    gBmSt.cameraMaxY = (s16)(gBmSt.cameraMaxY - kCameraMarginStep);
    EnsureCameraOntoPosition(nullptr, gBmSt.cursorX, gBmSt.cursorY);
    // Told to fade out at any step, even while it still fades in.
    if (Proc* darkener = Proc_Find(gProcScr_SubtitleHelpDarkener)) Proc_Goto(darkener, kDarkenerFadeOutLabel);
}

// The text in the two sprite strips: what passes 224 pixels goes on in the second strip,
// from its second chunk; nothing past the screen's width is drawn.
void DrawSubtitleText(const char* text) {
    char buffer[256];
    int n = 0;
    while (text[n] && n < (int)sizeof buffer - 1) n++;
    for (int i = 0; i < n; i++) buffer[i] = text[i];
    buffer[n] = 0;
    while (n > 0 && GetStringTextLen(buffer) > kSubtitleHelpMaxWidth) buffer[--n] = 0;
    // Looks for the longest beginning that fits the first strip, by ending the buffer at each
    // candidate and putting the character back after measuring.
    int split = n;
    while (split > 0) {
        const char saved = buffer[split];
        buffer[split] = 0;
        const int w = GetStringTextLen(buffer);
        buffer[split] = saved;
        if (w <= kStripWidth) break;
        split--;
    }
    const char rest = buffer[split];
    buffer[split] = 0;
    const int firstWidth = GetStringTextLen(buffer);
    Text_DrawString(&sSubtitleText[0], buffer);
    buffer[split] = rest;
    if (rest) {
        // Pixel 224 of the line belongs at x = 32 of the second strip, where chunk 7 starts: a
        // first part of 224 pixels gives 32 + 224 - 224 = 32.
        Text_SetCursor(&sSubtitleText[1], 32 + firstWidth - kStripWidth);
        Text_DrawString(&sSubtitleText[1], buffer + split);
    }
}

}  // namespace

const ProcCmd gProcScr_SubtitleHelpDarkener[] = {
    PROC_NAME("SubtitleHelpDarkener"),
    PROC_END_DUPS,
    PROC_CALL(Darkener_Init),
    PROC_REPEAT(Darkener_FadeIn),
    PROC_REPEAT(Darkener_Wait),
    PROC_LABEL(kDarkenerFadeOutLabel),
    PROC_REPEAT(Darkener_FadeOut),
    PROC_END,
};

const ProcCmd gProcScr_SubtitleHelp[] = {
    PROC_NAME("SubtitleHelp"),
    PROC_ONEND(SubtitleHelp_OnEnd),
    PROC_SLEEP(0),
    PROC_CALL(SubtitleHelp_Init),
    PROC_REPEAT(SubtitleHelp_Loop),
    PROC_END,
};

// Leaves a gap of at least 16 pixels before the line repeats, for widths up to 240. A width of 100
// gives 116 / 32 + 1 = 4 chunks, or 128 pixels; 240 gives 9, cut to 8, or 256 pixels.
int GetSubtitleHelpChunkCount(int width) {
    const int count = (width + 16) / 32 + 1;
    return count > 8 ? 8 : count;
}

int StartSubtitleHelpText(Proc* parent, const char* text) {
    // A nonzero option value means the help line is off.
    if (GetGameOption(GAME_OPTION_SUBTITLE_HELP)) return 0;
    SubtitleHelpProc* t = Ticker(Proc_Start(gProcScr_SubtitleHelp, parent ? parent : PROC_TREE(3)));
    t->text = text;
    Font* previous = gActiveFont;
    InitSpriteTextFont(&sSubtitleFont, HlvPtr<void>(kSubtitleVram), kSubtitlePalette);
    SetTextFontGlyphs(1);
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTalkTextAddress), (16 + kSubtitlePalette) * 32, 32);
    for (Text& line : sSubtitleText) {
        InitSpriteText(&line);
        SpriteText_DrawBackground(&line);
    }
    DrawSubtitleText(text);
    int width = GetStringTextLen(text);
    if (width > kSubtitleHelpMaxWidth) width = kSubtitleHelpMaxWidth;
    // SubtitleHelp_Loop divides by this count, so it has to be set before the loop first runs. It
    // is at least 1, even for an empty text.
    t->chunkCount = (s16)GetSubtitleHelpChunkCount(width);
    SetTextFont(previous == &sSubtitleFont ? nullptr : previous);
    RegisterTilesetBlankTiles();
    // SubtitleHelp_OnEnd takes the same amount off again, so the two must stay paired.
    gBmSt.cameraMaxY = (s16)(gBmSt.cameraMaxY + kCameraMarginStep);
    return 1;
}

void StartSubtitleHelp(Proc* parent, int msgId) { StartSubtitleHelpText(parent, GetStringFromIndex(msgId)); }

void EndSubtitleHelp() { Proc_EndEach(gProcScr_SubtitleHelp); }

bool IsSubtitleHelpActive() { return Proc_Find(gProcScr_SubtitleHelp) != nullptr; }
