// The dialogue engine. A talk task reads its message one step a frame: printable bytes are
// typed into the talk lines at the text speed, control codes open the bubble, show and move
// faces, pause, wait for A, scroll, ask a choice or insert a string.
//
// The box: the text lines lie on BG0 at (x + 1, y + 1 + 2 k) in tiles, the bubble on BG1 is a
// filled rectangle of width bubbleWidth and height 2 x lines + 2 with a tail under the speaking
// face. Faces stand at the foot of the screen at the talk positions.
#include "game/engine/talk.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

TalkState* const sTalkState = &sTalkStateCore;

const TalkChoiceEnt gYesNoTalkChoice[2] = {{0x843, nullptr}, {0x844, nullptr}};
const TalkChoiceEnt gBuySellTalkChoice[2] = {{0x845, TalkChoice_OnBuy}, {0x846, TalkChoice_OnSell}};
const u8 gTalkPauseDurations[4] = {8, 16, 32, 64};
// Slow, normal, fast; at the fastest the text runs on until a code stops it.
const s8 gTalkPrintDelays[4] = {4, 2, 1, 0};
// Positions 0-3 stand on the left half and look right, 4-7 on the right half and look left;
// every face is whole on the screen, and a face of the left half and one of the right half
// stand side by side without overlapping (each is 64 px wide), facing each other.
const s16 gTalkFacePositions[kTalkFaceCount] = {32, 56, 72, 88, 152, 168, 184, 208};

constexpr int kTalkLineChrs = 28;
constexpr u32 kBgVram = 0x06000000;
constexpr u8 kNoFace = 255;
constexpr u8 kBubbleWithoutFace = 254;
constexpr int kTalkColorRed = 3;
constexpr int kTalkFaceMoveFrames = 8;

static TalkState* St() { return sTalkState; }

// ---- Small helpers ----

static int TextSpeed() { return (gPlaySt.chapterStateBits2 >> 5) & 3; }
static bool SoundEffectsOff() { return gPlaySt.config & 0x02; }

static Text* LineText(int line) { return &sTalkText[(line + St()->topLine) % St()->lines]; }
static Text* CurrentText() { return LineText(St()->lineActive < St()->lines ? St()->lineActive : St()->lines - 1); }
static u16* LineMap(int line) { return gBG0TilemapBuffer + (St()->yText + 1 + 2 * line) * 32 + St()->xText + 1; }

// The face of a talk slot, or null. The talk keeps its faces from one talk to the next; a
// face that ended meanwhile (faded out, reset) is forgotten here.
static FaceProc* TalkFace(int slot) {
    if (slot < 0 || slot >= kTalkFaceCount) return nullptr;
    FaceProc* face = St()->faces[slot];
    if (!face) return nullptr;
    for (int i = 0; i < kFaceSlotCount; i++)
        if (GetFace(i) == face) return face;
    St()->faces[slot] = nullptr;
    return nullptr;
}

static FaceProc* ActiveFace() { return TalkFace(St()->activeFaceSlot); }

static bool SpriteMode() { return St()->flags & TALK_FLAG_SPRITE; }

// Clears a talk line in the talk font: a BG strip, or in sprite-text mode its object tiles.
static void ClearLine(Text* text) {
    Font* const previous = gActiveFont;
    SetTextFont(&sTalkFont);
    if (SpriteMode()) {
        SpriteText_Clear(text);
        text->colour = 0;
    } else {
        ClearText(text);
    }
    SetTextFont(previous);
}

// Puts a talk line on the BG0 map; sprite-text lines show through the sprite task instead.
static void PutLine(Text* text, u16* tileMap) {
    if (SpriteMode()) return;
    Font* const previous = gActiveFont;
    SetTextFont(&sTalkFont);
    PutText(text, tileMap);
    SetTextFont(previous);
}

static void StopActiveFaceMouth() {
    if (FaceProc* face = ActiveFace()) SetFaceDisplayBits(face, GetFaceDisplayBits(face) & ~FACE_DISP_TALK_MASK);
}

static bool IsTalkCode(u8 c) { return c < 0x20 || c == TALK_CODE_EXT; }

// The widest line (pixels) of the text up to its end or a clear, in the talk font.
static int TalkTextWidth(const char* s) {
    Font* const previous = gActiveFont;
    SetTextFont(&sTalkFont);
    int widest = 0, width = 0;
    for (; *s && *s != TALK_CODE_CLEAR; s++) {
        const u8 c = (u8)*s;
        if (c == TALK_CODE_NL) {
            width = 0;
            continue;
        }
        if (c == TALK_CODE_EXT || c == TALK_CODE_EXT_81) {
            if (!s[1]) break;
            s++;
            continue;
        }
        if (c == TALK_CODE_LOAD_FACE) {
            if (!s[1] || !s[2]) break;
            s += 2;
            continue;
        }
        if (IsTalkCode(c)) continue;
        u32 w;
        GetCharTextLen(s, &w);
        width += (int)w;
        if (width > widest) widest = width;
    }
    SetTextFont(previous);
    return widest;
}

static int BubbleWidthFor(const char* s) { return (TalkTextWidth(s) + 7) / 8 + 2; }

// ---- Setters and tests ----

void SetTalkLines(int lines) { St()->lines = (u8)(lines < 1 ? 1 : lines > kTalkLineMax ? kTalkLineMax : lines); }
void SetTalkFlag(int flag) { St()->flags |= (u16)flag; }
void ClearTalkFlag(int flag) { St()->flags &= (u16)~flag; }
int CheckTalkFlag(int flag) { return (St()->flags & flag) ? 1 : 0; }
void ClearAllTalkFlags() { St()->flags = 0; }
void SetTalkCallback(void (*callback)(void)) { St()->callback = callback; }
void SetTalkPrintDelay(int delay) { St()->printDelay = (s8)(delay < 0 ? 0 : delay); }
void SetTalkPrintColor(int colour) { St()->printColor = (u8)colour; }
void SetTalkNumber(int number) { St()->number = (u32)number; }
void SetTalkUnkStr(const char* str) {
    strncpy(St()->unkStr, str ? str : "", sizeof St()->unkStr - 1);
    St()->unkStr[sizeof St()->unkStr - 1] = 0;
}
int GetTalkChoiceResult() { return sTalkChoiceResult; }
void SetTalkChoiceResult(int result) { sTalkChoiceResult = (u8)result; }
int IsTalkActive() { return Proc_Find(gProcScr_Talk) ? 1 : 0; }
int FaceExists() {
    for (int i = 0; i < kTalkFaceCount; i++)
        if (TalkFace(i)) return 1;
    return 0;
}

static void TalkLock_Idle(Proc*) {}
const ProcCmd gProcScr_TalkLock[] = {PROC_NAME("TalkLock"), PROC_REPEAT(TalkLock_Idle), PROC_END};
void LockTalk() {
    if (Proc* talk = Proc_Find(gProcScr_Talk)) Proc_StartBlocking(gProcScr_TalkLock, talk);
}
int IsTalkLocked() { return Proc_Find(gProcScr_TalkLock) ? 1 : 0; }
void ResumeTalk() { Proc_EndEach(gProcScr_TalkLock); }

void SetActiveTalkFace(int slot) {
    StopActiveFaceMouth();
    St()->activeFaceSlot = (u8)slot;
}
void ClearTalkFaceRefs() {
    for (int i = 0; i < kTalkFaceCount; i++) St()->faces[i] = nullptr;
}

static u32 TalkFaceDisp(int position) {
    // Faces on the left half look right, towards the middle.
    u32 disp = position < 4 ? FACE_DISP_FLIPPED : 0;
    if (St()->flags & TALK_FLAG_OPAQUE) disp |= FACE_DISP_HLAYER_1;
    return disp;
}

void StartTalkFace(int portraitId, int x, int y, int disp, int talkFace) {
    if (talkFace < 0 || talkFace >= kTalkFaceCount) return;
    FaceProc* face = StartFaceAuto(portraitId, x, y, disp);
    if (!face) return;
    St()->faces[talkFace] = face;
    St()->activeFaceSlot = (u8)talkFace;
}

// ---- Bubble ----

static u16 BubbleEntry(int tile) { return (u16)((kTalkBubbleTile + tile) | kTalkBubblePalBank << 12); }

static void FillTile(int tile, const u8* rows4bpp) {
    memcpy(HlvPtr<u8>(kBgVram + (u32)tile * 32), rows4bpp, 32);
}

void DrawTalkArrowTile(u8* tile, int ink, int paper) {
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col += 2) {
            auto pixel = [&](int c) { return row >= 2 && row < 6 && c >= row - 1 && c < 9 - row ? ink : paper; };
            tile[row * 4 + col / 2] = (u8)(pixel(col) | pixel(col + 1) << 4);
        }
}

// The bubble's tiles and palette: a fill of colour 1, a tail (a triangle pointing down) and
// the A arrow (a small triangle of colour 2 on the fill).
static void UnpackTalkBubble() {
    u8 fill[32], tail[32], arrow[32];
    memset(fill, 0x11, sizeof fill);
    memset(tail, 0, sizeof tail);
    DrawTalkArrowTile(arrow, 2, 1);
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++) {
            if (col >= row / 2 && col < 8 - row / 2) tail[row * 4 + col / 2] |= (u8)(col & 1 ? 0x10 : 0x01);
        }
    FillTile(kTalkBubbleTile, fill);
    FillTile(kTalkBubbleTile + 1, tail);
    FillTile(kTalkBubbleTile + 2, arrow);
    static const u16 kBubblePalette[4] = {0, 0x7FFF, 0x1CE7, 0x0000};
    CopyToPaletteBuffer(kBubblePalette, kTalkBubblePalBank * 32, sizeof kBubblePalette);
}

void PutTalkBubble(int xAnchor, int yAnchor, int width, int height) {
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            const int x = xAnchor + col, y = yAnchor + row;
            if (x >= 0 && x < 32 && y >= 0 && y < 32) gBG1TilemapBuffer[y * 32 + x] = BubbleEntry(0);
        }
    BG_EnableSyncByMask(2);
}

void PutTalkBubbleTm(u16* tm, int x, int y, int width, int height) {
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            const int tx = x + col, ty = y + row;
            if (tx >= 0 && tx < 32 && ty >= 0 && ty < 32) tm[ty * 32 + tx] = BubbleEntry(0);
        }
}

void PutTalkBubbleTail(int faceX, int xBox, int yBox, int width, int height) {
    int col = faceX / 8;
    if (col < xBox + 1) col = xBox + 1;
    if (col > xBox + width - 2) col = xBox + width - 2;
    const int row = yBox + height;
    if (row < 32 && col >= 0 && col < 32) gBG1TilemapBuffer[row * 32 + col] = BubbleEntry(1);
    BG_EnableSyncByMask(2);
}

static int BubbleHeight() { return 2 * St()->lines + 2; }

void ClearTalkBubble() {
    // The bubble, its tail row and the text area.
    for (int row = 0; row <= BubbleHeight(); row++)
        for (int col = 0; col < 32; col++) {
            const int y = St()->yText + row;
            if (y < 32) gBG1TilemapBuffer[y * 32 + col] = 0;
        }
    BG_EnableSyncByMask(2);
}

void ClearPutTalkText() {
    for (int line = 0; line < St()->lines; line++) {
        ClearLine(&sTalkText[line]);
        Text_SetColor(&sTalkText[line], St()->printColor);
        if (!SpriteMode()) PutBlankText(&sTalkText[line], LineMap(line));
    }
    St()->lineActive = 0;
    St()->topLine = 0;
    St()->lineUsed = 0;
    BG_EnableSyncByMask(1);
}

static void DrawBubbleNow() {
    PutTalkBubble(St()->xText, St()->yText, St()->bubbleWidth, BubbleHeight());
    if (FaceProc* face = ActiveFace())
        PutTalkBubbleTail(face->xPos, St()->xText, St()->yText, St()->bubbleWidth, BubbleHeight());
}

// Opening: the bubble grows from its middle row to its full height over a few frames.
struct TalkOpenProc {
    u8 header[41];
    u8 pad29[3];
    s16 step;   // 0x2C
};

static void TalkOpen_Idle(Proc* proc) {
    TalkOpenProc* open = reinterpret_cast<TalkOpenProc*>(proc);
    const int full = BubbleHeight();
    const int h = ++open->step * 2 >= full ? full : open->step * 2;
    PutTalkBubble(St()->xText, St()->yText + (full - h) / 2, St()->bubbleWidth, h);
    if (h >= full) {
        DrawBubbleNow();
        Proc_End(proc);
    }
}

const ProcCmd gProcScr_TalkOpen[] = {PROC_NAME("TalkOpen"), PROC_REPEAT(TalkOpen_Idle), PROC_END};

void StartTalkOpen(int, Proc* parent) {
    ClearTalkBubble();
    TalkOpenProc* open = reinterpret_cast<TalkOpenProc*>(Proc_StartBlocking(gProcScr_TalkOpen, parent));
    open->step = 0;
}

void StartOpenTalkBubble(Proc* parent) { StartTalkOpen(St()->activeFaceSlot, parent); }

// The A arrow: one BG0 tile behind the current line's text, blinking every 16 frames.
void PutTalkArrow(int x, int y) {
    if (x < 0 || x >= 32 || y < 0 || y >= 32) return;
    gBG1TilemapBuffer[y * 32 + x] = (GetGameClock() & 16) ? BubbleEntry(0) : BubbleEntry(2);
    BG_EnableSyncByMask(2);
}

// A white flash of the whole screen over 8 frames (the colour addition).
static void ScreenFlash_Idle(Proc* proc) {
    TalkOpenProc* flash = reinterpret_cast<TalkOpenProc*>(proc);
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 16 - 2 * flash->step);
    SetBlendTargetA(1, 1, 1, 1, 1);
    if (++flash->step > 8) {
        SetDefaultColorEffects();
        Proc_End(proc);
    }
}
static const ProcCmd sProcScr_ScreenFlash[] = {PROC_NAME("TalkFlash"), PROC_REPEAT(ScreenFlash_Idle), PROC_END};
void StartScreenFlashing(Proc* parent) {
    TalkOpenProc* flash = reinterpret_cast<TalkOpenProc*>(Proc_Start(sProcScr_ScreenFlash, parent ? parent : PROC_TREE(3)));
    flash->step = 0;
}

// ---- Waiting tasks ----

struct TalkWaitProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;   // 0x2C
};
static TalkWaitProc* AsWait(Proc* proc) { return reinterpret_cast<TalkWaitProc*>(proc); }

static void TalkPause_Idle(Proc* proc) {
    if (--AsWait(proc)->timer <= 0) Proc_End(proc);
}
const ProcCmd gProcScr_TalkPause[] = {PROC_NAME("TalkPause"), PROC_REPEAT(TalkPause_Idle), PROC_END};

static void StartTalkPause(Proc* talk, int frames) {
    AsWait(Proc_StartBlocking(gProcScr_TalkPause, talk))->timer = (s16)frames;
}

static void TalkWaitForInput_Idle(Proc* proc) {
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) {
        ClearTalkBubble();
        DrawBubbleNow();
        Proc_End(proc);
        return;
    }
    if (SpriteMode()) return;   // no BG of its own to put the arrow on
    Text* text = CurrentText();
    const int line = St()->lineActive < St()->lines ? St()->lineActive : St()->lines - 1;
    PutTalkArrow(St()->xText + 1 + (Text_GetCursor(text) + 7) / 8, St()->yText + 1 + 2 * line + 1);
}
const ProcCmd gProcScr_TalkWaitForInput[] = {
    PROC_NAME("TalkWaitA"), PROC_YIELD, PROC_REPEAT(TalkWaitForInput_Idle), PROC_END};

// The wait of a text drawn as sprites elsewhere: only the press ends it.
static void TalkWaitForInputAt_Idle(Proc* proc) {
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) Proc_End(proc);
}
static const ProcCmd sProcScr_TalkWaitForInputAt[] = {
    PROC_NAME("TalkWaitA"), PROC_YIELD, PROC_REPEAT(TalkWaitForInputAt_Idle), PROC_END};

// The arrow's sprite is not located in the image yet: the wait shows none.
Proc* StartTalkWaitForInput(Proc* parent, int, int) { return Proc_StartBlocking(sProcScr_TalkWaitForInputAt, parent); }

static void PutAllLines() {
    for (int line = 0; line < St()->lines; line++) PutLine(LineText(line), LineMap(line));
    BG_EnableSyncByMask(1);
}

// One line up: the ring turns, the line that falls off is cleared to become the last.
static void TalkShift_Run(Proc*) {
    Text* old = LineText(0);
    ClearLine(old);
    Text_SetColor(old, St()->printColor);
    St()->topLine = (u8)((St()->topLine + 1) % St()->lines);
    if (St()->lineActive > 0) St()->lineActive--;
    St()->lineUsed = 0;
    PutAllLines();
}
const ProcCmd gProcScr_TalkShift[] = {PROC_NAME("TalkShift"), PROC_SLEEP(4), PROC_CALL(TalkShift_Run), PROC_END};

static void TalkClearAll_Run(Proc*) { ClearPutTalkText(); }
const ProcCmd gProcScr_TalkShiftClearAll[] = {
    PROC_NAME("TalkClear"), PROC_SLEEP(4), PROC_CALL(TalkClearAll_Run), PROC_END};

// A face glides to its new position.
struct TalkMoveFaceProc {
    u8 header[41];
    u8 pad29[3];
    FaceProc* face;   // 0x2C
    s16 xFrom, xTo;   // 0x30
    s16 step;         // 0x34
};
static void TalkMoveFace_Idle(Proc* proc) {
    TalkMoveFaceProc* move = reinterpret_cast<TalkMoveFaceProc*>(proc);
    move->step++;
    move->face->xPos = (s16)(move->xFrom + (move->xTo - move->xFrom) * move->step / kTalkFaceMoveFrames);
    if (move->step >= kTalkFaceMoveFrames) Proc_End(proc);
}
const ProcCmd gProcScr_TalkMoveFace[] = {PROC_NAME("TalkMoveFace"), PROC_REPEAT(TalkMoveFace_Idle), PROC_END};

// Any fresh A or B while the talk types (no task holds it) prints the rest at once, up to the
// next scroll, wait or pause.
static void TalkSkipListener_OnIdle(Proc* proc) {
    Proc* talk = proc->parent;
    if (talk->lockCount) return;
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) St()->instantPrint = 1;
}
const ProcCmd gProcScr_TalkSkipListener[] = {
    PROC_NAME("TalkSkip"), PROC_YIELD, PROC_REPEAT(TalkSkipListener_OnIdle), PROC_END};

// ---- Sprite text ----

// In sprite-text mode (talk flag 0x20) the lines are sprite-text lines in object VRAM: each
// frame, while the talk runs (also while a task holds it), this child puts every line as
// 32 x 16 sprites at the box's line places, as far as the line's text reaches.
static const u16 sObjTalkLine[] = {1, 0x4000, 0x8000, 0};

static void TalkSpriteText_OnIdle(Proc*) {
    if (!SpriteMode()) return;
    const int x = (St()->xText + 1) * 8;
    for (int line = 0; line < St()->lines; line++) {
        Text* text = LineText(line);
        const int y = (St()->yText + 1 + 2 * line) * 8;
        const int pieces = (Text_GetCursor(text) + 31) / 32;
        for (int c = 0; c < pieces && c < 8; c++) {
            const int tile = sTalkFont.tileBase + text->firstChr + 4 * c;
            PutSprite(kTalkSpriteLayer, x + 32 * c, y, sObjTalkLine, (tile & 0x3FF) | (sTalkFont.paletteBank & 15) << 12);
        }
    }
}
const ProcCmd gProcScr_TalkSpriteText[] = {
    PROC_NAME("TalkSpriteText"), PROC_REPEAT(TalkSpriteText_OnIdle), PROC_END};

void InitSpriteTalk(int chr, int lines, int palette) {
    Font* const previous = gActiveFont;
    InitSpriteTextFont(&sTalkFont, HlvPtr<void>(kObjVramBase + (u32)chr * 32), palette);
    SetTextFontGlyphs(1);
    SetTalkLines(lines);
    for (int i = 0; i < kTalkLineMax; i++) {
        InitSpriteText(&sTalkText[i]);
        SpriteText_Clear(&sTalkText[i]);
    }
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTalkTextAddress), (16 + (palette & 15)) * 32, 32);
    SetTextFont(previous == &sTalkFont ? nullptr : previous);
}

// ---- Choices ----

struct TalkChoiceProc {
    u8 header[41];
    u8 pad29[3];
    const TalkChoiceEnt* choices;   // 0x2C
    s16 x, y;                       // 0x30: the first label's place (pixels)
    s16 current;                    // 0x34: 1 or 2
};
static TalkChoiceProc* AsChoice(Proc* proc) { return reinterpret_cast<TalkChoiceProc*>(proc); }

static void PlayTalkSound(int song) {
    if (!SoundEffectsOff()) PlayUiSoundEffect(song);
}

static void TalkChoice_Idle(Proc* proc) {
    TalkChoiceProc* choice = AsChoice(proc);
    const u16 keys = gKeyStatusPtr->newKeys;
    if (keys & B_BUTTON) {
        PlayTalkSound(kSongTalkChoiceB);
        sTalkChoiceResult = 0;
        Proc_End(proc);
        return;
    }
    if (keys & A_BUTTON) {
        PlayTalkSound(kSongTalkChoiceA);
        sTalkChoiceResult = (u8)choice->current;
        Proc_End(proc);
        return;
    }
    const u16 dirs = gKeyStatusPtr->repeatedKeys;
    if ((choice->current == 2 && (dirs & DPAD_LEFT)) || (choice->current == 1 && (dirs & DPAD_RIGHT))) {
        choice->current = (s16)(3 - choice->current);
        PlayTalkSound(kSongTalkChoiceMove);
        if (choice->choices[choice->current - 1].onSwitchIn) choice->choices[choice->current - 1].onSwitchIn();
    }
    DisplayUiHand(choice->x + 40 * (choice->current - 1), choice->y);
}

const ProcCmd gProcScr_TalkChoice[] = {PROC_NAME("TalkChoice"), PROC_SLEEP(8), PROC_REPEAT(TalkChoice_Idle), PROC_END};

// The choice on a line whose left edge stands at (lineX, lineY) on the screen; tm null for a
// sprite-text line, which shows without a tile map.
static void StartChoiceCore(const TalkChoiceEnt* choices, Text* text, u16* tm, int lineX, int lineY, int defaultChoice,
                            int color, Proc* parent) {
    const int x = Text_GetCursor(text);
    // The labels are decoded into buffers of their own: the shared message buffer may hold
    // the conversation that asks.
    static char sLabel[kMsgDecodedArea];
    Text_InsertDrawString(text, x + 16, color, GetStringFromIndexInBuffer(choices[0].msgId, sLabel));
    Text_InsertDrawString(text, x + 56, color, GetStringFromIndexInBuffer(choices[1].msgId, sLabel));
    if (tm) {
        PutText(text, tm);
        BG_EnableSyncByMask(1);
    }
    TalkChoiceProc* choice = AsChoice(Proc_StartBlocking(gProcScr_TalkChoice, parent));
    choice->choices = choices;
    choice->x = (s16)(lineX + x + 16);
    choice->y = (s16)lineY;
    choice->current = (s16)(defaultChoice == 2 ? 2 : 1);
    sTalkChoiceResult = 0;
    if (choices[choice->current - 1].onSwitchIn) choices[choice->current - 1].onSwitchIn();
}

void StartTalkChoice(const TalkChoiceEnt* choices, Text* text, u16* tm, int defaultChoice, int color, Proc* parent) {
    const int cell = (int)(tm - gBG0TilemapBuffer);
    StartChoiceCore(choices, text, tm, (cell % 32) * 8, (cell / 32) * 8, defaultChoice, color, parent);
}

void StartYesNoChoice(Text* text, u16* tm, int defaultChoice, int color, Proc* parent) {
    StartTalkChoice(gYesNoTalkChoice, text, tm, defaultChoice, color, parent);
}

void StartYesNoChoiceAt(Text* text, int lineX, int lineY, int defaultChoice, int color, Proc* parent) {
    StartChoiceCore(gYesNoTalkChoice, text, nullptr, lineX, lineY, defaultChoice, color, parent);
}


// ---- Starting and ending ----

const ProcCmd gProcScr_Talk[] = {
    PROC_NAME("Talk"),
    PROC_MARK(5),
    PROC_ONEND(Talk_OnEnd),
    PROC_SLEEP(1),
    PROC_CALL(Talk_OnInit),
    PROC_REPEAT(Talk_OnIdle),
    PROC_END,
};

void InitTalkTextWithFont(int chr, int lines) {
    InitTextFont(&sTalkFont, HlvPtr<void>(kBgVram + (u32)chr * 32), chr, kTalkTextPalBank);
    InitTalkTextFont();
    SetTalkLines(lines);
    for (int i = 0; i < kTalkLineMax; i++) InitText(&sTalkText[i], kTalkLineChrs);
    SetTextFont(nullptr);
}

void InitTalk(int chr, int lines, int unpackBubble) {
    InitTalkTextWithFont(chr, lines);
    if (unpackBubble) UnpackTalkBubble();
}

void SetInitTalkTextFont() {
    SetTextFont(&sTalkFont);
    InitTalkTextFont();
    SetTextFont(nullptr);
}

Proc* StartTalkExt(int x, int y, const char* str, Proc* parent) {
    TalkState* st = St();
    st->str = str;
    st->strBack = nullptr;
    st->printColor = 1;
    st->lineActive = 0;
    st->topLine = 0;
    if (st->lines == 0 || st->lines > kTalkLineMax) st->lines = 2;
    st->xText = (u8)x;
    st->yText = (u8)y;
    st->bubbleWidth = (u8)BubbleWidthFor(str);
    st->bubbleFace = kNoFace;
    st->prevFace = kNoFace;
    st->activeFaceSlot = kNoFace;
    st->instantPrint = 0;
    SetTalkPrintDelay(gTalkPrintDelays[TextSpeed()]);
    st->printClock = 0;
    st->lineUsed = 0;
    st->canMouthAnim = 1;
    st->flag17 = 0;
    st->callback = nullptr;
    st->unk82 = 0;
    st->unk83 = 0;
    // The faces stay: a face loaded by one talk speaks in the next.
    return parent ? Proc_StartBlocking(gProcScr_Talk, parent) : Proc_Start(gProcScr_Talk, PROC_TREE(3));
}

Proc* StartTalkMsg(int x, int y, int msgId) { return StartTalkExt(x, y, GetStringFromIndex(msgId), nullptr); }
Proc* StartTalkMsgExt(int x, int y, int msgId, Proc* parent) {
    return StartTalkExt(x, y, GetStringFromIndex(msgId), parent);
}
Proc* StartTalk(int x, int y, const char* str) { return StartTalkExt(x, y, str, nullptr); }
void EndTalk() { Proc_EndEach(gProcScr_Talk); }

void ClearTalkText() {
    ClearPutTalkText();
}

void ClearTalk() {
    ClearPutTalkText();
    ClearTalkBubble();
    St()->bubbleFace = kNoFace;
}

void Talk_OnInit(Proc* proc) {
    for (int i = 0; i < St()->lines; i++) {
        ClearLine(&sTalkText[i]);
        Text_SetColor(&sTalkText[i], St()->printColor);
    }
    Proc_Start(gProcScr_TalkSkipListener, proc);
    Proc_Start(gProcScr_TalkSpriteText, proc);
}

void Talk_OnEnd(Proc*) {
    StopActiveFaceMouth();
    Proc_EndEach(gProcScr_TalkLock);
}

// ---- Typing ----

static void PlayTypingSound() {
    const u16 flags = St()->flags;
    if (flags & TALK_FLAG_SILENT) return;
    if (flags & TALK_FLAG_FLUSH) {
        PlayTalkSound(kSongTalkTypeFlush);
        return;
    }
    if (TextSpeed() == 1 && !(GetGameClock() & 1)) return;
    PlayTalkSound(kSongTalkType);
}

static bool FaceIsActive() { return ActiveFace() != nullptr; }

int TalkPrepNextChar(Proc* proc) {
    TalkState* st = St();
    // Sprite text floats over the screen without a bubble.
    if (!(st->flags & (TALK_FLAG_NOBUBBLE | TALK_FLAG_SPRITE))) {
        const u8 wanted = FaceIsActive() ? st->activeFaceSlot : kBubbleWithoutFace;
        if (st->bubbleFace != wanted && (FaceIsActive() || st->bubbleFace == kNoFace)) {
            // Another speaker's bubble: it opens empty, its text from the first line, so the
            // last speaker's text is not left in a bubble measured for this one's.
            if (st->bubbleFace != kNoFace) ClearPutTalkText();
            st->bubbleWidth = (u8)BubbleWidthFor(st->strBack ? st->strBack : st->str);
            st->bubbleFace = wanted;
            if (FaceProc* face = ActiveFace()) {
                const u32 disp = GetFaceDisplayBits(face) & ~FACE_DISP_HLAYER_MASK;
                SetFaceDisplayBits(face, disp | (st->flags & TALK_FLAG_OPAQUE ? FACE_DISP_HLAYER_1 : 0));
            }
            StartTalkOpen(st->activeFaceSlot, proc);
            return 1;
        }
    }
    if (st->lineActive >= st->lines) {
        st->instantPrint = 0;
        Proc_StartBlocking(gProcScr_TalkShift, proc);
        return 1;
    }
    if (!st->lineUsed && !SpriteMode()) {
        PutLine(LineText(st->lineActive), LineMap(st->lineActive));
        BG_EnableSyncByMask(1);
    }
    if (st->canMouthAnim)
        if (FaceProc* face = ActiveFace()) SetFaceDisplayBits(face, GetFaceDisplayBits(face) | FACE_DISP_TALK_1);
    return 0;
}

void Talk_OnIdle(Proc* proc) {
    TalkState* st = St();
    if (Proc_Find(gProcScr_TalkMoveFace)) return;
    if (!st->instantPrint) {
        if (++st->printClock < st->printDelay) return;
        st->printClock = 0;
    }
    bool typed = false;
    for (;;) {
        StopActiveFaceMouth();
        switch (TalkInterpret(proc)) {
        case TALK_INTERPRET_GO_ON:
            continue;
        case TALK_INTERPRET_STOP:
            return;
        case TALK_INTERPRET_END:
            Proc_End(proc);
            return;
        default:
            break;
        }
        if (TalkPrepNextChar(proc)) return;
        SetTextFont(&sTalkFont);
        Text* text = LineText(st->lineActive);
        Text_SetColor(text, st->unk82 ? kTalkColorRed : st->printColor);
        st->str = Text_DrawCharacter(text, st->str);
        SetTextFont(nullptr);
        st->lineUsed = 1;
        // In instant mode the typing sound plays once a step.
        if (!typed || !st->instantPrint) PlayTypingSound();
        typed = true;
        if (!st->instantPrint && st->printDelay > 0) return;
    }
}

// ---- The interpreter ----

static void NumberToString(u32 n, char* out) { snprintf(out, 32, "%u", (unsigned)n); }

// Reads s in place of the 0x80 code at the cursor, then goes on after the code. An inserted
// string is not expanded again: an insert code inside one (a tactician name or an extra
// string that holds 0x80 0x20 or 0x80 0x06, say) is skipped, so no string can insert itself.
static void InsertString(const char* s) {
    TalkState* st = St();
    if (st->strBack) {
        PORT_LOG_LIMITED(4, "[talk] an inserted string holds the insert code 0x80 0x%02X: skipped, not expanded again\n",
                         (u8)st->str[1]);
        st->str += 2;
        return;
    }
    st->strBack = st->str;
    st->str = s;
}

static void SetAllLinesColor(int colour) {
    St()->printColor = (u8)colour;
    for (int i = 0; i < St()->lines; i++) Text_SetColor(&sTalkText[i], colour);
}

static void LoadTalkFace(Proc* talk, int portraitId) {
    TalkState* st = St();
    const u8 slot = st->activeFaceSlot;
    if (slot >= kTalkFaceCount) return;   // no face is active: nothing to load into
    if (FaceProc* face = TalkFace(slot)) {
        StartFaceChange(face, portraitId);
        return;
    }
    FaceProc* face = StartFaceAuto(portraitId, gTalkFacePositions[slot], kTalkFaceY, (int)TalkFaceDisp(slot));
    if (!face) return;
    st->faces[slot] = face;
    StartFaceFadeIn(face);
    (void)talk;
}

static void RemoveActiveFace(Proc* talk) {
    TalkState* st = St();
    const u8 slot = st->activeFaceSlot;
    if (!TalkFace(slot)) return;
    if (st->bubbleFace == slot) {
        ClearTalk();
    }
    StartFaceFadeOut(st->faces[slot]);
    st->faces[slot] = nullptr;
    st->activeFaceSlot = kNoFace;
    StartTalkPause(talk, 16);
}

static void MoveActiveFace(int position) {
    TalkState* st = St();
    const u8 slot = st->activeFaceSlot;
    if (!TalkFace(slot) || position == slot) {
        if (slot < kTalkFaceCount) st->activeFaceSlot = (u8)position;
        return;
    }
    FaceProc* face = st->faces[slot];
    st->faces[slot] = nullptr;
    st->faces[position] = face;
    if (st->bubbleFace == slot) st->bubbleFace = kNoFace;
    st->activeFaceSlot = (u8)position;
    SetFaceDisplayBits(face, (GetFaceDisplayBits(face) & ~FACE_DISP_FLIPPED) | (TalkFaceDisp(position) & FACE_DISP_FLIPPED));
    TalkMoveFaceProc* move = reinterpret_cast<TalkMoveFaceProc*>(Proc_Start(gProcScr_TalkMoveFace, PROC_TREE(3)));
    move->face = face;
    move->xFrom = face->xPos;
    move->xTo = gTalkFacePositions[position];
    move->step = 0;
}

static const u8 sTalkBlinkControls[6] = {0, 1, 3, 2, 4, 5};
static const u8 sTalkEyeStates[4] = {0, 2, 3, 4};

static int InterpretExt(Proc* talk, u8 code) {
    TalkState* st = St();
    FaceProc* face = ActiveFace();
    if (code <= 0x03) {
        SetAllLinesColor(code);
        return TALK_INTERPRET_STOP;
    }
    switch (code) {
    case 0x04:
        st->str += 2;
        Proc_StartBlocking(gProcScr_TalkLock, talk);
        return TALK_INTERPRET_STOP;
    case 0x05:
        NumberToString(st->number, st->numberStr);
        InsertString(st->numberStr);
        return TALK_INTERPRET_GO_ON;
    case 0x06:
        InsertString(st->unkStr);
        return TALK_INTERPRET_GO_ON;
    case 0x07:
    case 0x08:
        st->str += 2;
        return TALK_INTERPRET_STOP;
    case 0x20:
        InsertString(GetTacticianName());
        return TALK_INTERPRET_GO_ON;
    case 0x21:
        st->unk82 ^= 1;
        st->str += 2;
        return TALK_INTERPRET_GO_ON;
    case 0x24:
        st->str += 2;
        if (st->callback) st->callback();
        return TALK_INTERPRET_STOP;
    case 0x25:
        st->unk83 = (u8)((st->unk83 ^ 1) | 2);
        st->str += 2;
        return TALK_INTERPRET_STOP;
    default:
        break;
    }
    if (code >= 0x0A && code <= 0x11) {
        st->str += 2;
        MoveActiveFace(code - 0x0A);
        return TALK_INTERPRET_STOP;
    }
    if (code >= 0x16 && code <= 0x1B) {
        st->str += 2;
        if (face) SetFaceBlinkControl(face, sTalkBlinkControls[code - 0x16]);
        return TALK_INTERPRET_STOP;
    }
    if (code >= 0x1C && code <= 0x1F) {
        st->str += 2;
        if (face) SetFaceEyeState(face, sTalkEyeStates[code - 0x1C]);
        return TALK_INTERPRET_STOP;
    }
    PORT_LOG_LIMITED(4, "[talk] code 0x80 0x%02X is not a talk code: the talk ends\n", code);
    return TALK_INTERPRET_END;
}

int TalkInterpret(Proc* talk) {
    TalkState* st = St();
    const u8* p = reinterpret_cast<const u8*>(st->str);
    const u8 code = p[0];
    switch (code) {
    case TALK_CODE_END:
        if (st->strBack) {
            // The inserted string is done: on after the 0x80 code that inserted it.
            st->str = st->strBack + 2;
            st->strBack = nullptr;
            return TALK_INTERPRET_GO_ON;
        }
        return TALK_INTERPRET_END;
    case TALK_CODE_NL:
        st->str++;
        if (st->lineUsed || st->lineActive == 1) st->lineActive++;
        st->lineUsed = 0;
        return TALK_INTERPRET_GO_ON;
    case TALK_CODE_CLEAR:
        st->str++;
        if (st->flags & TALK_FLAG_FLUSH) {
            ClearPutTalkText();
        } else if (st->flags & TALK_FLAG_INSTANTSHIFT) {
            ClearPutTalkText();
        } else {
            Proc_StartBlocking(gProcScr_TalkShiftClearAll, talk);
        }
        st->instantPrint = 0;
        return TALK_INTERPRET_STOP;
    case TALK_CODE_WAIT_A:
        st->str++;
        st->instantPrint = 0;
        Proc_StartBlocking(gProcScr_TalkWaitForInput, talk);
        return TALK_INTERPRET_STOP;
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
        st->str++;
        if (st->instantPrint) return TALK_INTERPRET_GO_ON;
        StartTalkPause(talk, gTalkPauseDurations[code - 0x04]);
        return TALK_INTERPRET_STOP;
    case TALK_CODE_LOAD_FACE:
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F:
        // Slot and load codes one behind the other are taken in one step.
        for (;;) {
            const u8 c = (u8)*st->str;
            if (c >= 0x08 && c <= 0x0F) {
                StopActiveFaceMouth();
                st->prevFace = st->activeFaceSlot;
                st->activeFaceSlot = (u8)(c - 0x08);
                st->str++;
            } else if (c == TALK_CODE_LOAD_FACE) {
                const u8* a = reinterpret_cast<const u8*>(st->str);
                if (!a[1] || !a[2]) return TALK_INTERPRET_END;   // the message ends inside the code
                LoadTalkFace(talk, a[1] + (a[2] << 8) - 0x100);
                st->str += 3;
            } else {
                break;
            }
        }
        return TALK_INTERPRET_STOP;
    case TALK_CODE_CLEAR_FACE:
        st->str++;
        RemoveActiveFace(talk);
        return TALK_INTERPRET_STOP;
    case 0x12:
    case 0x13:
    case 0x14:
        st->str++;
        st->bubbleWidth = (u8)BubbleWidthFor(st->str);
        return TALK_INTERPRET_GO_ON;
    case TALK_CODE_CLOSE:
        st->str++;
        ClearTalk();
        return TALK_INTERPRET_STOP;
    case TALK_CODE_TOGGLE_MOUTH:
        st->str++;
        st->canMouthAnim ^= 1;
        return TALK_INTERPRET_STOP;
    case TALK_CODE_TOGGLE_17:
        st->str++;
        st->flag17 ^= 1;
        return TALK_INTERPRET_STOP;
    case TALK_CODE_YES:
    case TALK_CODE_NO:
    case TALK_CODE_BUY:
    case TALK_CODE_SELL: {
        st->str++;
        const bool yesNo = code <= TALK_CODE_NO;
        const int line = st->lineActive < st->lines ? st->lineActive : st->lines - 1;
        SetTextFont(&sTalkFont);
        StartTalkChoice(yesNo ? gYesNoTalkChoice : gBuySellTalkChoice, LineText(line), LineMap(line),
                        (code - TALK_CODE_YES) % 2 + 1, st->printColor, talk);
        SetTextFont(nullptr);
        return TALK_INTERPRET_STOP;
    }
    case TALK_CODE_SET_OPAQUE:
        st->str++;
        st->flags |= TALK_FLAG_OPAQUE;
        return TALK_INTERPRET_STOP;
    case TALK_CODE_CLEAR_OPAQUE:
        st->str++;
        st->flags &= (u16)~TALK_FLAG_OPAQUE;
        return TALK_INTERPRET_STOP;
    case TALK_CODE_EXT: {
        if (!p[1]) return TALK_INTERPRET_END;   // the message ends inside the code
        // Codes that insert a string move the cursor themselves; the others consume both bytes
        // as they go (colour codes here).
        if (p[1] <= 0x03) st->str += 2;
        return InterpretExt(talk, p[1]);
    }
    case TALK_CODE_EXT_81:
        if (!p[1]) return TALK_INTERPRET_END;
        if (p[1] == 0x40) {
            st->str += 2;
            Text_Skip(LineText(st->lineActive < st->lines ? st->lineActive : st->lines - 1), 6);
            if (!st->instantPrint && st->printDelay > 0) {
                StartTalkPause(talk, 8);
                return TALK_INTERPRET_STOP;
            }
            return TALK_INTERPRET_GO_ON;
        }
        return TALK_INTERPRET_CHAR;
    default:
        return TALK_INTERPRET_CHAR;
    }
}
