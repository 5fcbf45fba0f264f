// Picture text.
#include "game/opening/cgtext.h"
#include <cstring>
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/helpbox.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"

// Shows a message in a bubble on a background layer, with its letters drawn as sprites over it.
// StartCgText creates the box task, whose script sets up the bubble, fades it in, prints, and
// fades it out; a child task draws the sprites and another interprets the message codes. The
// interpreter moves its parent to the next label when the text ends, while the box itself watches
// for the skip keys. Flags, the bubble's rows and the blend values are shared through gCgTextSt,
// which the HBlank handler also reads, so one box exists at a time. The box's font is made active
// only around drawing or measuring and is then released.
CgTextSt gCgTextSt;
u8 gCgTextSpeakerFace;

namespace {

constexpr u32 kDefaultFontVram = 0x06013000;
constexpr u32 kObjVram = 0x06010000;
constexpr u32 kNameVram = 0x06017800, kNameBoxVram = 0x06017900;
// The state word keeps the bubble's top row in bits 0-4 and its bottom row in bits 5-9; the flags
// start at bit 10.
constexpr int kFlagShift = 10;
constexpr int kLineCount = 6;
constexpr int kColourText = 11, kColourRed = 12;
constexpr int kSongType = 110;
constexpr int kNameMax = 31;
constexpr u8 kCodeEnd = 0, kCodeLine = 1, kCodePage = 2, kCodeWait = 3, kCodeChoiceYes = 24, kCodeChoiceNo = 25;
constexpr u8 kCodeFaceOff = 22, kCodeFaceOn = 23, kCodeEscape = 0x80, kCodeRed = 0x21, kCodeName = 0x23;
constexpr int kBoxFaded = 16;

enum { LABEL_FADE_OUT = 0, LABEL_FADE_RESET = 1, LABEL_FADE_IN = 2, LABEL_TEXT = 3, LABEL_KEPT = 4, LABEL_END = 5 };
enum { INTERP_SCROLL = 1, INTERP_CLEAR = 2 };

// The decoded message lives outside the task record (which holds 67 bytes of its own).
char sCgTextBuffer[0x400];
char sCgTextName[kNameMax + 1];

// Laid over the task record. The x and y given by the caller are an anchor; CgText_Init turns them
// into the top left tile of the text, and later code relies on that. A negative width or height
// asks for a measured one. The fade field runs from 0, invisible, to 16, fully shown.
struct BoxFields {
    u8 header[41];
    u8 pad29[3];
    const char* str;      // 0x2C
    u32 fontVram;         // 0x30
    u16 tileBase;         // 0x34
    u8 delay;             // 0x36
    u8 perStep;
    u8 scrolled;
    u8 fade;
    s8 x, y;
    u8 cursorX, cursorY;
    s8 width, height;
    u8 red;
    u8 toScroll;
    u8 palette;
};
static_assert(sizeof(BoxFields) <= 108);
BoxFields* Box(Proc* proc) { return reinterpret_cast<BoxFields*>(proc); }

// The interpreter's own fields. The message position, speed and scroll count live in the parent
// box instead, so a new interpreter continues from the box's state.
struct InterpProc {
    u8 header[41];
    u8 delayCounter;   // 0x29
    u8 line;           // 0x2A
    u8 scrollFrames;   // 0x2B
};
InterpProc* Interp(Proc* proc) { return reinterpret_cast<InterpProc*>(proc); }

u32 Flags() { return gCgTextSt.state >> kFlagShift; }
// Replaces all the flags but keeps the row bits beneath them, which the HBlank handler reads.
void SetFlagsRaw(u32 flags) { gCgTextSt.state = (gCgTextSt.state & 0x3FF) | flags << kFlagShift; }
int Layer() { return (int)(Flags() & CGTEXT_LAYER_MASK) >> 14; }
// A text line is two tiles high.
int Lines(const BoxFields* b) { return b->height / 2; }

Proc* FindBox() { return Proc_Find(gProcScr_CgTextMain); }

bool SoundEffectsOff() { return gPlaySt.config & 0x02; }

const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[opening] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

void UseBoxFont() { SetTextFont(&gCgTextSt.font); }

// Blanks all six lines and leaves no font active, so a caller that draws afterwards must select
// the box's font again.
void ClearLines() {
    UseBoxFont();
    for (Text& line : gCgTextSt.lines) SpriteText_Clear(&line);
    SetTextFont(nullptr);
}

// Glyph widths up to the next stop, with the codes the measure skips.
void MeasureAhead(BoxFields* b) {
    UseBoxFont();
    int x = 0, y = 0;
    for (const char* p = b->str; *p;) {
        u8 c = (u8)*p;
        if (c == kCodeWait || c == kCodeChoiceYes || c == kCodeChoiceNo) break;
        if (c == kCodeLine) {
            x = 0;
            y += 16;
            p++;
        } else if (c == kCodePage || (c >= 4 && c <= 7) || c == kCodeFaceOff || c == kCodeFaceOn) {
            p++;
        } else if (c == kCodeEscape) {
            p += p[1] ? 2 : 1;
        } else {
            u32 w = 0;
            p = GetCharTextLen(p, &w);
            x += (int)w;
        }
    }
    b->cursorX = (u8)(x > 255 ? 255 : x);
    b->cursorY = (u8)(y > 255 ? 255 : y);
    SetTextFont(nullptr);
}

// ---- The box's sprites ----

const u16 kObjLine32x16[] = {1, 0x4000, 0x8000, 0};   // wide, 32 x 16
const u16 kObjLine8x16[] = {1, 0x8000, 0x0000, 0};    // tall, 8 x 16
const u16 kObjNameBox[] = {2, 0x4000, 0x8000, 0, 0x4000, 0x8000 + 32, 4};   // 64 x 16
const u16 kObjName[] = {2, 0x4000, 0x8000, 0, 0x4000, 0x8000 + 32, 4};

// Runs as a child of the box and puts the sprites out again on each pass. Subtracting the layer's
// scroll offset keeps the letters on the bubble when the background moves.
void Sprites_Loop(Proc* proc) {
    Proc* box = proc->parent;
    BoxFields* b = Box(box);
    const int layer = Layer();
    int sx = b->x * 8 - (s16)gLCDControlBuffer.bgoffset[layer].x;
    int sy = b->y * 8 - (s16)gLCDControlBuffer.bgoffset[layer].y;
    if (Flags() & CGTEXT_NAME_BOX) {
        PutSprite(4, sx - 16, sy - 24, kObjNameBox, 0x3C8 | 1 << 12);
        PutSprite(4, sx - 8, sy - 20, kObjName, 0x3C0 | 2 << 12);
    }
    if (b->width <= 0) return;
    // The lines lie in front of the box's layer; only the alternative arrow form puts them
    // one priority back.
    const u16 priority = Flags() & CGTEXT_ALT_ARROW ? 0x400 : 0;
    for (int l = 0; l < Lines(b) && l < kLineCount; l++) {
        int tile = (b->tileBase & 0x3FF) + 64 * l;
        int col = 0;
        // Covers the width with 32-pixel sprites first and 8-pixel ones for the rest: width 10
        // gives wide ones at columns 0 and 4, then narrow ones at 8 and 9. Each line's tiles start
        // 64 after the last line's, two rows of 32.
        for (; col + 4 <= b->width; col += 4)
            PutSprite(4, sx + 8 * col, sy + 16 * l, kObjLine32x16, (tile + col) | (b->tileBase & 0xF000) | priority);
        for (; col < b->width; col++)
            PutSprite(4, sx + 8 * col, sy + 16 * l, kObjLine8x16, (tile + col) | (b->tileBase & 0xF000) | priority);
    }
}
const ProcCmd ProcScr_CgTextSprites[] = {PROC_REPEAT(Sprites_Loop), PROC_END};

// ---- The box ----

void ClearBubbleRows(BoxFields* b) {
    u16* map = BG_GetMapBuffer(Layer());
    for (int row = b->y - 1; row <= b->y + b->height; row++)
        if (row >= 0 && row < 32) std::memset(map + row * 32, 0, 64);
    BG_EnableSyncByMask(0xF);
}

// The name box's image: from OBJ tile 0x3C8 on, its top row (8 tiles), 24 tiles the box does
// not use, then its bottom row. Only the box's own 16 tiles go to VRAM: the others are the
// name's line, which the name has just been drawn into.
constexpr u32 kNameBoxImageBytes = 40 * 32, kNameBoxRowBytes = 8 * 32, kNameBoxSecondRow = 32 * 32;
void DrawNameBox() {
    const void* img = Asset("Img_CgTextNameBox");
    if (!img) return;
    u8 unpacked[kNameBoxImageBytes] = {};   // a shorter image leaves the rest blank
    if (!DecompressBounded(img, unpacked, sizeof unpacked)) return;
    std::memcpy(HlvPtr<u8>(kNameBoxVram), unpacked, kNameBoxRowBytes);
    std::memcpy(HlvPtr<u8>(kNameBoxVram + kNameBoxSecondRow), unpacked + kNameBoxSecondRow, kNameBoxRowBytes);
}

// Loads the box's palette into bank 17 and the text's into bank 18, which are sprite banks 1 and 2
// as used by the name sprites. The name is centred in 48 pixels.
void DrawName(const char* name) {
    if (const void* pal = Asset("Pal_CgTextNameBox")) CopyToPaletteBuffer(pal, 17 * 32, 32);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomHelpBoxTextPalette), 18 * 32, 32);
    static Font nameFont;
    static Text nameText;
    Font* previous = gActiveFont;
    InitSpriteTextFont(&nameFont, HlvPtr<void>(kNameVram), 2);
    SetTextFontGlyphs(1);
    InitSpriteText(&nameText);
    SpriteText_Clear(&nameText);
    Text_SetCursor(&nameText, GetStringTextCenteredPos(48, name));
    Text_SetColor(&nameText, 0);
    Text_DrawString(&nameText, name);
    // Gives the caller its font back, unless that was this function's own, in which case none is
    // left active.
    SetTextFont(previous == &nameFont ? nullptr : previous);
    DrawNameBox();
}

// Runs once, after the script's first yield. The steps depend on each other: the name is cut off
// before measuring so that it does not widen the box, the size must be known before the bubble is
// placed, and x and y change meaning only after the bubble is drawn.
void CgText_Init(Proc* proc) {
    BoxFields* b = Box(proc);
    b->scrolled = b->fade = 0;
    // A speed in the flags overrides the player's setting and is stored one higher, since 0 means
    // none given. Speed 1 therefore gives delay 0, which prints up to 127 characters a step.
    int speed = (int)(Flags() & CGTEXT_SPEED_MASK) >> 11;
    b->delay = (u8)(speed ? speed - 1 : GetTextDisplaySpeed());
    b->perStep = b->delay == 0 ? 127 : 1;
    b->red = 0;

    if (const char* rest = GetCgTextName(b->str, sCgTextName)) {
        SetFlagsRaw(Flags() | CGTEXT_NAME_BOX);
        DrawName(sCgTextName);
        b->str = rest;
    }
    if (b->width < 0 || b->height < 0) {
        int w = 0, h = 0;
        GetCgTextBoxDimensions(b->str, &w, &h);
        if (b->width < 0) b->width = (s8)w;
        if (b->height < 0) b->height = (s8)h;
    }
    // Only six line buffers exist, so the height stops at 12 tiles.
    if (b->height > 2 * kLineCount) b->height = 2 * kLineCount;
    const bool left = Flags() & CGTEXT_LEFT;
    if (!(Flags() & CGTEXT_NO_BOX)) {
        u16* map = BG_GetMapBuffer(Layer());
        // The bubble is one tile larger than the text on every side. With x 10, y 12, width 8 and
        // height 4 it starts at column 11, row 7, or at column 0 when it opens to the left.
        int bx = left ? b->x - b->width - 2 : b->x + 1, by = b->y - b->height - 1;
        PutTalkBubbleTm(map, bx, by, b->width + 2, b->height + 2);
        if (!(Flags() & CGTEXT_NO_TAIL)) {
            int shape = Flags() & CGTEXT_TAIL_5 ? 5 : left ? 3 : 2;
            (void)shape;
            PutTalkBubbleTail(8 * (left ? b->x - 1 : b->x), bx, by, b->width + 2, b->height + 2);
        }
        // Opens the first seven tiles of the top border, which reach as far right as the name
        // box's sprites.
        if (Flags() & CGTEXT_NAME_BOX)
            for (int i = 0; i < 7; i++)
                if (by >= 0 && by < 32 && bx + i >= 0 && bx + i < 32) map[by * 32 + bx + i] = 0;
        BG_EnableSyncByMask(0xF);
    }
    // From here x and y are the text's corner, one tile inside the bubble: the example above gives
    // 12 and 8, or 1 and 8 to the left.
    b->x = (s8)(left ? b->x - b->width - 1 : b->x + 2);
    b->y = (s8)(b->y - b->height);
    Proc_Start(ProcScr_CgTextSprites, proc);

    Font* previous = gActiveFont;
    InitSpriteTextFont(&gCgTextSt.font, HlvPtr<void>(b->fontVram), b->palette);
    SetTextFontGlyphs(1);
    for (int l = 0; l < kLineCount; l++) {
        InitSpriteText(&gCgTextSt.lines[l]);
        SpriteText_Clear(&gCgTextSt.lines[l]);
        Text_SetColor(&gCgTextSt.lines[l], kColourText);
    }
    SetTextFont(previous == &gCgTextSt.font ? nullptr : previous);

    // Text without a bubble has nothing to blend, so it skips the fade and the HBlank setup.
    if (Flags() & CGTEXT_NO_BOX) {
        Proc_Goto(proc, LABEL_TEXT);
        return;
    }
    // The low byte weighs the bubble and the high byte what lies behind it. 0x1000 starts
    // invisible; 0x0110 is the same value the fade-in ends on.
    gCgTextSt.blendAlpha = Flags() & CGTEXT_NO_FADE_IN ? 0x0110 : 0x1000;
    // Rows for the HBlank handler, kept to five bits each. A name box moves the top four rows up
    // so that the blended band covers it.
    int top = (b->y - (Flags() & CGTEXT_NAME_BOX ? 5 : 1)) & 31, bottom = (b->y + b->height + 1) & 31;
    gCgTextSt.state = (gCgTextSt.state & ~0x3FFu) | (u32)top | (u32)bottom << 5;
    int layerBit = 1 << Layer();
    // The bubble's layer is blended over all the other layers and the sprites.
    SetCgTextBlendControl(layerBit, 0x1F & ~layerBit);
    if (!(Flags() & CGTEXT_NO_HBLANK)) SetSecondaryHBlankHandler(CgText_OnHBlank);
    BG_SetPosition(Layer(), 0, 0);
    if (Flags() & CGTEXT_NO_FADE_IN) {
        b->fade = kBoxFaded;
        Proc_Goto(proc, LABEL_TEXT);
    }
}

void FadeReset(Proc* proc) { Box(proc)->fade = 0; }

// Raises the bubble's weight by one a step: at fade 4 it is 4 against 12 for the background.
// Starting from the current fade lets a box caught halfway through fading out come back without a
// jump.
void FadeIn_Loop(Proc* proc) {
    BoxFields* b = Box(proc);
    if (++b->fade >= kBoxFaded) {
        b->fade = kBoxFaded;
        gCgTextSt.blendAlpha = 16 | 1 << 8;
        Proc_Break(proc);
        return;
    }
    gCgTextSt.blendAlpha = (u16)(b->fade | (16 - b->fade) << 8);
}

void CgText_StartPrint(Proc* proc) {
    ClearLines();
    MeasureAhead(Box(proc));
    // Any interpreter still running must go first, or two would advance the same message.
    Proc_EndEach(gProcScr_CgTextInterpreter);
    Proc_Start(gProcScr_CgTextInterpreter, proc);
}

// Repeats for as long as the text prints and never breaks by itself; the interpreter or a skip
// moves the box on with a jump. A skip also sets the event's skip bit.
void SkipWatch(Proc* proc) {
    if ((gKeyStatusPtr->newKeys & (B_BUTTON | START_BUTTON)) && !(Flags() & CGTEXT_NO_SKIP)) {
        SetDialogueSkipEvBit();
        Proc_EndEach(gProcScr_CgTextInterpreter);
        Proc_Goto(proc, LABEL_FADE_OUT);
    }
}

void InitFadeOut(Proc* proc) {
    // The letters vanish at once; only the bubble fades.
    ClearLines();
    if (gFaces[0]) SetFaceDisplayBits(gFaces[0], (int)(gFaces[0]->dispBits & ~0x10u));
    Proc_EndEach(gProcScr_CgTextInterpreter);
    if (Flags() & CGTEXT_NO_BOX) {
        Proc_Goto(proc, LABEL_END);
        return;
    }
    // The speaker's portrait leaves with the box.
    if (Flags() & CGTEXT_FADE_FACE) StartFaceFadeOut(gFaces[gCgTextSpeakerFace == 1 ? 1 : 0]);
    // The loop counts down from here, so a box that was not fully shown still starts its fade-out
    // at full weight.
    Box(proc)->fade = 16;
}

// Sixteen steps bring the weight to 0, and the step after that removes the name sprites and the
// bubble's tiles. Clearing them sooner would cut the fade short.
void FadeOut_Loop(Proc* proc) {
    BoxFields* b = Box(proc);
    if (b->fade == 0) {
        SetFlagsRaw(Flags() & ~CGTEXT_NAME_BOX);
        ClearBubbleRows(b);
        Proc_Break(proc);
        return;
    }
    const int eva = --b->fade;
    gCgTextSt.blendAlpha = (u16)(eva | (16 - eva) << 8);
}

// The script's end routine, so a box ended directly also loses its bubble and the HBlank handler
// does not outlive it.
void CgText_OnEnd(Proc* proc) {
    if (gFaces[0]) SetFaceDisplayBits(gFaces[0], (int)(gFaces[0]->dispBits & ~0x10u));
    ClearBubbleRows(Box(proc));
    SetSecondaryHBlankHandler(nullptr);
}

// ---- The interpreter ----

void ScrollLinesUp() {
    // Every line's 16 pixel rows (8 in each half, the lower half 32 tiles on) move up one;
    // the last row takes the next line's first, the very last is cleared.
    u8* base = HlvPtr<u8>(gCgTextSt.font.vramBase);
    auto row = [&](int line, int r, int col) { return base + 32 * (64 * line + (r < 8 ? 0 : 32) + col) + 4 * (r & 7); };
    for (int line = 0; line < kLineCount; line++)
        for (int r = 0; r < 16; r++)
            for (int col = 0; col < 32; col++) {
                // Going from the top down, each row is read before it is overwritten, so the move
                // needs no second buffer.
                u8* dst = row(line, r, col);
                if (r < 15) std::memcpy(dst, row(line, r + 1, col), 4);
                else if (line + 1 < kLineCount) std::memcpy(dst, row(line + 1, 0, col), 4);
                else std::memset(dst, 0, 4);
            }
}

// Moves one pixel a step, so a line takes 16 steps, and repeats until toScroll lines have gone by.
void Interp_Scroll(Proc* proc) {
    Proc* box = proc->parent;
    BoxFields* b = Box(box);
    ScrollLinesUp();
    if (++Interp(proc)->scrollFrames < 16) return;
    Interp(proc)->scrollFrames = 0;
    if (--b->toScroll > 0) return;
    // Scrolling moves pixels only; the pens must go back to the left edge or new text would start
    // where the old line ended.
    for (Text& line : gCgTextSt.lines) line.x = 0;
    MeasureAhead(b);
    Proc_Break(proc);
}

void Interp_Clear(Proc* proc) {
    ClearLines();
    Interp(proc)->line = 0;
    MeasureAhead(Box(proc->parent));
}

// The caller must return right after this, since the jump makes the scroll the interpreter's next
// step.
void StartScroll(Proc* proc, int lines) {
    Box(proc->parent)->toScroll = (u8)lines;
    Interp(proc)->scrollFrames = 0;
    Proc_Goto(proc, INTERP_SCROLL);
}

// Display bit 0x10 is set on the speaker's face while letters appear and cleared at every stop. A
// speaker value other than 1 means face 0, and the other face, if there is one, gets a different
// blink control.
void SetSpeakerTalking(bool talking) {
    int speaker = gCgTextSpeakerFace == 1 ? 1 : 0;
    if (FaceProc* face = gFaces[speaker]) {
        SetFaceBlinkControl(face, 3);
        u32 disp = talking ? face->dispBits | 0x10 : face->dispBits & ~0x10u;
        SetFaceDisplayBits(face, (int)disp);
    }
    if (FaceProc* other = gFaces[1 - speaker]) SetFaceBlinkControl(other, 1);
}

// One step of printing: it waits out the delay, then handles codes until enough characters are
// drawn or a code stops it. Only drawn characters count towards the limit. Codes that stop it move
// past themselves first, or the next step would meet them again.
void Interp_Loop(Proc* proc) {
    Proc* box = proc->parent;
    BoxFields* b = Box(box);
    InterpProc* ip = Interp(proc);
    int count = b->perStep;
    const bool press = (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON | 0x00F0)) && !(Flags() & CGTEXT_NO_SPEEDUP);
    if (!press) {
        // Counts down while the old value is 2 to 128; 0, 1 or anything above 128 lets the text go
        // on. With delay 4, three steps wait and the fourth prints.
        u8 old = ip->delayCounter--;
        if (old >= 2 && old <= 128) return;
        ip->delayCounter = b->delay;
    } else {
        // A new press of A, B or a direction skips the wait and prints on to the next stop, up to
        // 127 characters.
        count = 127;
    }
    SetSpeakerTalking(true);
    UseBoxFont();
    const int lines = Lines(b) > 0 ? Lines(b) : 1;
    for (int printed = 0; printed < count;) {
        u8 c = (u8)*b->str;
        Text* text = &gCgTextSt.lines[ip->line < kLineCount ? ip->line : kLineCount - 1];
        switch (c) {
        case kCodeEnd:
            SetSpeakerTalking(false);
            // With the keep flag the finished box stays on screen, blocked, until StartCgText
            // gives it another message or it is faded out or ended. The flag serves once.
            if (Flags() & CGTEXT_KEEP) {
                SetFlagsRaw(Flags() & ~CGTEXT_KEEP);
                Proc_Goto(box, LABEL_KEPT);
            } else {
                Proc_Goto(box, LABEL_FADE_OUT);
            }
            SetTextFont(nullptr);
            Proc_End(proc);
            return;
        case kCodeLine:
            b->str++;
            // On the last visible line the text scrolls up by one and the line number stays, as
            // that line is now blank.
            if (ip->line + 1 >= lines) {
                SetTextFont(nullptr);
                StartScroll(proc, 1);
                return;
            }
            ip->line++;
            break;
        case kCodePage:
            b->str++;
            // A newline straight after the page code is swallowed, because the new page already
            // starts on a fresh line.
            if (*b->str == kCodeLine) b->str++;
            SetTextFont(nullptr);
            if (Flags() & CGTEXT_PAGE_CLEARS) {
                Proc_Goto(proc, INTERP_CLEAR);
            } else {
                StartScroll(proc, ip->line + 1);
                ip->line = 0;
            }
            return;
        case kCodeWait:
            b->str++;
            SetSpeakerTalking(false);
            // Uses the pen position measured for this stop, so the new measurement must come after
            // it.
            StartTalkWaitForInput(proc, b->cursorX + 8 * b->x + 4, b->cursorY + 8 * b->y + 8);
            MeasureAhead(b);
            SetTextFont(nullptr);
            return;
        case 4: case 5: case 6: case 7:
            b->str++;
            // A pause in the text, held by the same counter as the printing delay; 128 is the
            // longest wait that counter accepts.
            ip->delayCounter = (u8)(c == 4 ? 8 : c == 5 ? 16 : c == 6 ? 32 : 128);
            SetSpeakerTalking(false);
            SetTextFont(nullptr);
            return;
        case kCodeFaceOff:
        case kCodeFaceOn:
            b->str++;
            if (FaceProc* face = gFaces[gCgTextSpeakerFace == 1 ? 1 : 0])
                SetFaceDisplayBits(face, (int)(c == kCodeFaceOn ? face->dispBits | 0x08 : face->dispBits & ~0x08u));
            break;
        case kCodeChoiceYes:
        case kCodeChoiceNo: {
            b->str++;
            // The choice goes on the line below the question, or on the same one when that is
            // already the sixth.
            int next = ip->line + 1 < kLineCount ? ip->line + 1 : ip->line;
            SetSpeakerTalking(false);
            // The choice's labels are drawn into the box's sprite line, in the box's font.
            StartYesNoChoiceAt(&gCgTextSt.lines[next], 8 * b->x, 8 * (b->y + 2 * next),
                               c == kCodeChoiceYes ? 1 : 2, kColourText, proc);
            SetTextFont(nullptr);
            return;
        }
        case kCodeEscape:
            // The code 0x80 0x21 switches red on and off. Other escapes are skipped with their
            // second byte, but a lone 0x80 at the end moves one byte only, so the terminator is
            // still seen.
            if (b->str[1] == kCodeRed) b->red ^= 1;
            b->str += b->str[1] ? 2 : 1;
            break;
        default:
            Text_SetColor(text, b->red ? kColourRed : kColourText);
            b->str = Text_DrawCharacter(text, b->str);
            // Each character starts the typing sound, except at delay 1, with the no-sound flag or
            // with sound effects off in the options.
            if (b->delay != 1 && !(Flags() & CGTEXT_NO_SOUND) && !SoundEffectsOff()) sx4SongNumStart(kSongType);
            printed++;
            break;
        }
    }
    SetTextFont(nullptr);
}

}  // namespace

// The loop runs until the text ends (the routine ends the task); a scroll or a clear goes
// back to it.
const ProcCmd gProcScr_CgTextInterpreter[] = {
    PROC_NAME("CgTextInterpreter"),
PROC_LABEL(0),
    PROC_REPEAT(Interp_Loop),
    PROC_GOTO(0),
PROC_LABEL(INTERP_SCROLL),
    PROC_REPEAT(Interp_Scroll),
    PROC_GOTO(0),
PROC_LABEL(INTERP_CLEAR),
    PROC_CALL(Interp_Clear),
    PROC_GOTO(0),
    PROC_END,
};

// The yield before CgText_Init leaves time for the caller to set flags after StartCgText, which
// resets them. Printing and the kept state have no way out in the script itself; only a jump from
// elsewhere leaves them.
const ProcCmd gProcScr_CgTextMain[] = {
    PROC_NAME("CgTextMain"),
    PROC_ONEND(CgText_OnEnd),
    PROC_YIELD,
    PROC_CALL(CgText_Init),
PROC_LABEL(LABEL_FADE_RESET),
    PROC_CALL(FadeReset),
PROC_LABEL(LABEL_FADE_IN),
    PROC_REPEAT(FadeIn_Loop),
PROC_LABEL(LABEL_TEXT),
    PROC_CALL(CgText_StartPrint),
    PROC_REPEAT(SkipWatch),
PROC_LABEL(LABEL_KEPT),
    PROC_BLOCK,
PROC_LABEL(LABEL_FADE_OUT),
    PROC_CALL(InitFadeOut),
    PROC_REPEAT(FadeOut_Loop),
    PROC_YIELD,
PROC_LABEL(LABEL_END),
    PROC_END,
};

// Returns null when the text does not open with the name code, otherwise the text after the name's
// line. name32 must hold 32 bytes, as up to 31 and a terminator are written; a longer name is cut
// but still skipped whole.
const char* GetCgTextName(const char* text, char* name32) {
    if (!text || (u8)text[0] != kCodeEscape || (u8)text[1] != kCodeName) return nullptr;
    const char* p = text + 2;
    int n = 0;
    // Byte by byte up to the newline code, at most 31 bytes kept.
    while (*p && *p != kCodeLine) {
        if (n < kNameMax) name32[n++] = *p;
        p++;
    }
    name32[n] = 0;
    return *p == kCodeLine ? p + 1 : p;
}

// Measures the widest line and the tallest page in pixels and rounds both up to tiles: lines of 50
// and 75 pixels give width 10 and height 4. A wait adds 8 pixels for its prompt and a choice adds
// a line.
void GetCgTextBoxDimensions(const char* text, int* width, int* height) {
    Font* previous = gActiveFont;
    UseBoxFont();
    int widest = 0, x = 0, page = 16, tallest = 16;
    for (const char* p = text; p && *p;) {
        u8 c = (u8)*p;
        if (c == kCodeLine) {
            widest = x > widest ? x : widest;
            x = 0;
            page += 16;
            p++;
        } else if (c == kCodePage) {
            widest = x > widest ? x : widest;
            x = 0;
            tallest = page > tallest ? page : tallest;
            // Restarts at 0, not 16, since the newline that follows a page code adds the 16.
            page = 0;
            p++;
        } else if (c == kCodeWait) {
            x += 8;
            p++;
        } else if (c == kCodeChoiceYes || c == kCodeChoiceNo) {
            page += 16;
            p++;
        } else if ((c >= 4 && c <= 7) || c == kCodeFaceOff || c == kCodeFaceOn) {
            p++;
        } else if (c == kCodeEscape) {
            p += p[1] ? 2 : 1;
        } else {
            u32 w = 0;
            p = GetCharTextLen(p, &w);
            x += (int)w;
        }
    }
    widest = x > widest ? x : widest;
    tallest = page > tallest ? page : tallest;
    *width = (widest + 7) / 8;
    *height = (tallest + 7) / 8;
    SetTextFont(previous == &gCgTextSt.font ? nullptr : previous);
}

// With a box already open, only the message is used: position, size, palette and parent are
// ignored, and that box is returned. Otherwise it blocks the parent if there is one, and returns
// null when no task could be started.
Proc* StartCgText(int x, int y, int width, int height, int message, void* vram, int palette, Proc* parent) {
    if (Proc* box = FindBox()) {
        Box(box)->str = GetStringFromIndex(message);
        // A fully shown box prints at once; one that is not fades in from its present level first.
        Proc_Goto(box, Box(box)->fade >= kBoxFaded ? LABEL_TEXT : LABEL_FADE_IN);
        return box;
    }
    // Flags from an earlier box are dropped here, so flags for a new one have to be set after this
    // call.
    SetFlagsRaw(1 << 14);   // BG1
    ClearAllTalkFlags();
    const char* text = GetStringFromIndex(message);
    // A message containing the code 0x80 0x20 is replaced by its expanded form before it is
    // copied.
    for (const char* p = text; p && p[0]; p++)
        if ((u8)p[0] == kCodeEscape && p[1] == 0x20) {
            text = StringInsertSpecialPrefixByCtrl();
            break;
        }
    // Longer text is cut at 1,023 bytes; the terminator is set by hand because strncpy leaves it
    // out then.
    std::strncpy(sCgTextBuffer, text ? text : "", sizeof sCgTextBuffer - 1);
    sCgTextBuffer[sizeof sCgTextBuffer - 1] = 0;
    Proc* proc = parent ? Proc_StartBlocking(gProcScr_CgTextMain, parent) : Proc_Start(gProcScr_CgTextMain, PROC_TREE(3));
    if (!proc) return nullptr;
    BoxFields* b = Box(proc);
    b->str = sCgTextBuffer;
    b->x = (s8)x;
    b->y = (s8)y;
    b->width = (s8)width;
    b->height = (s8)height;
    b->fontVram = vram ? (u32)(uintptr_t)vram : kDefaultFontVram;
    b->palette = (u8)(palette < 0 ? 5 : palette & 15);
    // Tile number and palette as the sprites use them: the default font address and palette 5 give
    // 0x180 and 0x5000, so 0x5180.
    b->tileBase = (u16)(((b->fontVram - kObjVram) / 32 & 0x3FF) | b->palette << 12);
    b->fade = 0;
    CopyToPaletteBuffer(HlvPtr<const void>(kRomHelpBoxTextPalette), (16 + b->palette) * 32, 32);
    return proc;
}

// Replaces flag bits 10 and up, the layer among them, so the layer has to be passed again each
// time; the ten lowest flags stay.
void SetCgTextFlags(int flags) { SetFlagsRaw(((u32)flags & ~0x3FFu) | (Flags() & 0x3FF)); }
void SetCgTextFlag(int flag) { SetFlagsRaw(Flags() | (u32)flag); }
void ClearCgTextFlag(int flag) { SetFlagsRaw(Flags() & ~(u32)flag); }
u32 GetCgTextFlagsNow() { return Flags(); }

void SetCgTextBlendControl(int firstTargets, int secondTargets) {
    // Bit 6 selects alpha blending, and the backdrop is always a second target. Layer 1 over the
    // rest gives 0x3D42.
    gCgTextSt.blendControl = (u16)((firstTargets & 0x3F) | 1 << 6 | ((secondTargets | 0x20) & 0x3F) << 8);
}

void EndCgText() {
    // Ends the box without a fade; its end routine still clears the bubble.
    if (Proc* box = FindBox()) Proc_End(box);
}

int CgTextExists() { return FindBox() != nullptr; }

void FadeOutCgText() {
    if (Proc* box = FindBox()) Proc_Goto(box, LABEL_FADE_OUT);
}

// Limits the box's blending to a band of lines and restores the screen's own below it. Register
// writes made in HBlank show from the next line, hence the + 1.
void CgText_OnHBlank() {
    const int n = REG_VCOUNT + 1;
    const int top = (int)(gCgTextSt.state & 31), bottom = (int)(gCgTextSt.state >> 5 & 31);
    const int start = 8 * top - 32;
    auto box = [] {
        HLV_REG16(REG_ADDR_BLDCNT) = gCgTextSt.blendControl;
        HLV_REG16(REG_ADDR_BLDALPHA) = gCgTextSt.blendAlpha;
    };
    auto screen = [] {
        HLV_REG16(REG_ADDR_BLDCNT) = gLCDControlBuffer.bldcnt;
        HLV_REG16(REG_ADDR_BLDALPHA) = (u16)(gLCDControlBuffer.eva | gLCDControlBuffer.evb << 8);
    };
    if (n > 160) {
        if (start == 0) box();
        else screen();
    } else if (n == start) {
        box();
    } else if (n == 0 || n == 8 * bottom + 4) {
        screen();
    }
}
