// Help-box sprites: the frame of a help box put together from sprite pieces around a text
// area of sprite-text lines, the label lines of item pages, the help text printed at the text
// speed, the growing help box; the box dialogue that shows a message the same way.
//
// The frame pieces (5 images, each up to five tiles at columns 27-31 of its 32-tile row):
// row 0: top edge (32 x 8) and the top-left corner; row 1: bottom edge and the top-right
// corner; row 2: left side, right side, bottom-left and bottom-right corners; row 3: the
// title tab (32 x 8); row 4: kept free. The box dialogue's A arrow is one tile at column 27
// of row 5, beside the third text line's lower half.
#include "game/engine/helpbox.h"
#include <cstring>
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Draws help boxes out of sprites and prints text into the three sprite-text lines held in
// gHelpBoxSt, which the growing help box and the box dialogue share. The graphics have to be
// loaded first, since that sets up the font, the lines and the tile base that DisplayHelpBoxObj
// uses each time it puts the box together. The growing box draws its frame in one proc, while a
// second proc draws the item labels and is the parent of a printer that adds the characters. The
// box dialogue draws and prints from its own repeat routine and interprets control codes on the
// way. Routines that write to the shared lines switch to the box's font and restore the caller's
// afterwards.
const u16 gHelpBoxFramePieceOffsets[5] = {864, 1888, 2912, 3936, 4960};

constexpr int kHelpBoxLayer = 0;
constexpr u32 kObjVram = 0x06010000;
enum : int {
    kSongHelpBoxOpen = 112,
    kSongHelpBoxClose = 113,
    kSongBoxDialogueAltChar = 741,
    kSongBoxDialogueAltClose = 743,
};

// A count, then the three sprite attribute words. 0x4000 in the first word selects the wide shape;
// with it, 0x4000 in the second means 32 x 8 and 0x8000 means 32 x 16.
static const u16 sObj8x8[] = {1, 0x0000, 0x0000, 0};
static const u16 sObj32x8[] = {1, 0x4000, 0x4000, 0};
static const u16 sObj32x16[] = {1, 0x4000, 0x8000, 0};

static bool SoundEffectsOff() { return gPlaySt.config & 0x02; }
static void PlayHelpSound(int song) {
    if (!SoundEffectsOff()) PlayUiSoundEffect(song);
}
// A two-bit value from 0 to 3 that indexes the delay and characters-per-step tables below.
static int TextSpeed() { return (gPlaySt.chapterStateBits2 >> 5) & 3; }

// ---- Graphics ----

static void LoadHelpBoxGfxCore(void* vram, int palette, int lines, int frameSet) {
    const u32 base = vram ? (u32)(uintptr_t)vram : kHelpBoxDefaultVram;
    if (palette < 0) palette = kHelpBoxDefaultPal;
    // Each frame set is five image addresses in a row; set 1 is the one the box dialogue loads for
    // BOXDIALOGUE_ALT.
    const u32* pieces = HlvPtr<const u32>(kRomHelpBoxFramePieces) + 5 * frameSet;
    // Offset 864 is tile 27 at 32 bytes a tile, and each further offset adds 1,024 bytes, one row
    // of 32 tiles. The pieces thus land to the right of the text tiles. A zero address leaves its
    // row untouched.
    for (int i = 0; i < 5; i++)
        if (pieces[i]) Decompress(HlvPtr<const void>(pieces[i]), HlvPtr<void>(base + gHelpBoxFramePieceOffsets[i]));
    Font* previous = gActiveFont;
    InitSpriteTextFont(&gHelpBoxSt.font, HlvPtr<void>(base), palette);
    SetTextFontGlyphs(0);
    for (int i = 0; i < 3; i++) {
        InitSpriteText(&gHelpBoxSt.text[i]);
        // All three lines are initialised whatever the count, because the clearing and printing
        // routines index all of them; only the first ones get their background drawn here.
        if (i >= lines) continue;
        SpriteText_DrawBackground(&gHelpBoxSt.text[i]);
    }
    // If the box's own font was already active, null is passed instead, so the box's font is not
    // selected again.
    SetTextFont(previous == &gHelpBoxSt.font ? nullptr : previous);
    // Sprite palettes follow the 16 background palettes, 32 bytes each: sprite palette 3 starts at
    // byte 608.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomHelpBoxTextPalette), (16 + palette) * 32, 32);
    // Tile number in the low ten bits, palette in the top four. A base of 0x06013000 with palette
    // 5 gives tile 0x180 and the value 0x5180. Every sprite of the box is numbered from here.
    gHelpBoxSt.oam2Base = (u16)(((base - kObjVram) / 32 & 0x3FF) + palette * 4096);
    DrawTalkArrowTile(HlvPtr<u8>(base + kHelpBoxArrowTile * 32), kHelpBoxArrowInk, 0);
}

void LoadHelpBoxGfx(void* vram, int palette) { LoadHelpBoxGfxCore(vram, palette, 3, 0); }
void LoadHelpBoxGfxTwoLines(void* vram, int palette) { LoadHelpBoxGfxCore(vram, palette, 2, 0); }

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The point and size are those of the text area; the frame lies 8 px outside it on each side.
// Sizes are held to 32 to 192 by 16 to 48 px, the upper height being the three text lines.
void DisplayHelpBoxObj(int x, int y, int w, int h, int noTab) {
    w = Clamp(w, 32, 192);
    h = Clamp(h, 16, 48);
    const int base = gHelpBoxSt.oam2Base;
    const int pieceRow = 27;
    auto piece = [&](int row, int col) { return base + 32 * row + pieceRow + col; };
    // The text: one 32 x 16 sprite per 32 px of each 16-px line.
    for (int r = 0; r < h / 16; r++)
        for (int c = 0; c * 32 < w; c++) PutSprite(kHelpBoxLayer, x + 32 * c, y + 16 * r, sObj32x16, base + 64 * r + 4 * c);
    // Top and bottom edges.
    for (int c = 0; c * 32 < w; c++) {
        // The last edge piece is pulled back to end at the right side. At a width of 80 the third
        // piece would reach 96, so it is placed at x + 48 and overlaps the second.
        const int ex = c * 32 + 32 > w ? x + w - 32 : x + 32 * c;
        PutSprite(kHelpBoxLayer, ex, y - 8, sObj32x8, piece(0, 0));
        PutSprite(kHelpBoxLayer, ex, y + h, sObj32x8, piece(1, 0));
    }
    // Sides (8 x 8 pieces), the extra right-side piece when the width is not a multiple of 16.
    for (int r = 0; r * 8 < h; r++) {
        PutSprite(kHelpBoxLayer, x - 8, y + 8 * r, sObj8x8, piece(2, 0));
        PutSprite(kHelpBoxLayer, x + w, y + 8 * r, sObj8x8, piece(2, 1));
        if (w % 16) PutSprite(kHelpBoxLayer, x + w - 8, y + 8 * r, sObj8x8, piece(2, 1));
    }
    PutSprite(kHelpBoxLayer, x - 8, y - 8, sObj8x8, piece(0, 4));
    PutSprite(kHelpBoxLayer, x + w, y - 8, sObj8x8, piece(1, 4));
    PutSprite(kHelpBoxLayer, x - 8, y + h, sObj8x8, piece(2, 2));
    PutSprite(kHelpBoxLayer, x + w, y + h, sObj8x8, piece(2, 3));
    if (!noTab) PutSprite(kHelpBoxLayer, x, y - 11, sObj32x8, piece(3, 0));
}

// ---- Pages ----

int GetHelpBoxAltItemInfoKind(int item) {
    // Tested before the attribute lookup, because this value stands for a save slot and not for an
    // item.
    if (item == kHelpBoxSaveSlotItem) return HB_EXTINFO_SAVEINFO;
    const u32 attributes = GetItemAttributes(item);
    // This bit wins over the weapon and staff bits, so an item that has it shows plain help text
    // without labels.
    if (attributes & 0x400) return HB_EXTINFO_NONE;
    if (attributes & 0x001) return HB_EXTINFO_WEAPON;
    if (attributes & 0x004) return HB_EXTINFO_STAFF;
    return HB_EXTINFO_NONE;
}

static HelpBoxSaveSlotInfo sSaveSlotInfo = {0, -1};

// Has to be called before the box opens, because DrawPageLabels reads the values once, when the
// text starts.
void SetHelpBoxSaveSlotInfo(int locationMsg, int leaderLevel) {
    sSaveSlotInfo.locationMsg = (s16)locationMsg;
    sSaveSlotInfo.leaderLevel = (s16)leaderLevel;
}

static void Label(Text* text, int x, int msgId) {
    Text_InsertDrawString(text, x, kHelpBoxLabelColour, GetStringFromIndex(msgId));
}
static void Value(Text* text, int x, const char* s) { Text_InsertDrawString(text, x, kHelpBoxValueColour, s); }
static void Number(Text* text, int x, int n) { Text_InsertDrawNumberOrBlank(text, x, kHelpBoxValueColour, n); }

static int DrawPageLabels(int kind, int item) {
    // Returns how many lines the labels take, which is also the line the help text starts on: a
    // weapon leaves one of the three lines for it, a staff or a save slot two, and a plain entry
    // all three. The caller has to have selected the box's font.
    Text* t = gHelpBoxSt.text;
    switch (kind) {
    case HB_EXTINFO_WEAPON:
        Text_InsertDrawString(&t[0], 0, kHelpBoxLabelColour, GetWeaponTypeDisplayString(GetItemType(item)));
        Label(&t[0], 47, 1280);
        Label(&t[0], 97, 1282);
        Value(&t[0], 32, GetItemDisplayRankString(item));
        Value(&t[0], 67, GetItemDisplayRangeString(item));
        Number(&t[0], 129, GetItemWeight(item));
        Label(&t[1], 0, 1283);
        Label(&t[1], 47, 1268);
        Label(&t[1], 97, 1281);
        Number(&t[1], 32, GetItemMight(item));
        Number(&t[1], 81, GetItemHit(item));
        Number(&t[1], 129, GetItemCrit(item));
        return 2;
    case HB_EXTINFO_STAFF:
        Label(&t[0], 0, 1289);
        Value(&t[0], 30, GetItemDisplayRankString(item));
        Label(&t[0], 48, 1280);
        Value(&t[0], 70, GetItemDisplayRangeString(item));
        return 1;
    case HB_EXTINFO_SAVEINFO:
        // The slot's values as the save menu gave them: the place (message 1336 when none)
        // and the leader's level (the blank mark, 8 px before, when none).
        Label(&t[0], 0, 327);
        Label(&t[0], 90, 328);
        Value(&t[0], 26, GetStringFromIndex(sSaveSlotInfo.locationMsg > 0 ? sSaveSlotInfo.locationMsg : 1336));
        Number(&t[0], 116, sSaveSlotInfo.leaderLevel > 0 ? sSaveSlotInfo.leaderLevel : -1);
        return 1;
    default:
        return 0;
    }
}

// ---- Text scroll ----

static HelpBoxPrintProc* AsPrint(Proc* proc) { return reinterpret_cast<HelpBoxPrintProc*>(proc); }

static void HelpBoxPrint_Idle(Proc* proc) {
    HelpBoxPrintProc* p = AsPrint(proc);
    // Prints on every delay-th call; on the calls between, only the clock moves.
    if (++p->clock < p->delay) return;
    p->clock = 0;
    Font* previous = gActiveFont;
    SetTextFont(p->font);
    // Control codes use up the step's count just as characters do.
    for (int n = 0; n < p->perStep; n++) {
        const u8 c = (u8)*p->string;
        if (c == 0) {
            // The caller's font is put back before the proc ends itself, because this return
            // leaves the routine before the restore at its foot.
            SetTextFont(previous == p->font ? nullptr : previous);
            Proc_End(proc);
            return;
        }
        if (c == 1) {
            p->string++;
            // Stays on the last line once it is reached, so the index never runs past the lines
            // given.
            if (p->line + 1 < p->lineCount) p->line++;
            continue;
        }
        if (c == 4 || c == 5) {
            p->string++;
            continue;
        }
        Text* text = p->texts[p->line];
        Text_SetColor(text, 6);
        // The drawing call returns where the next character starts, so the printer needs no
        // knowledge of how many bytes a character takes.
        p->string = Text_DrawCharacter(text, p->string);
    }
    SetTextFont(previous == p->font ? nullptr : previous);
}

const ProcCmd gProcScr_HelpBoxTextScroll[] = {PROC_NAME("HelpBoxText"), PROC_REPEAT(HelpBoxPrint_Idle), PROC_END};

static void HelpBoxIntro_Run(Proc* proc) {
    HelpBoxIntroProc* intro = reinterpret_cast<HelpBoxIntroProc*>(proc);
    Font* previous = gActiveFont;
    SetTextFont(&gHelpBoxSt.font);
    // Drawn before the help message is fetched below, since the labels fetch messages of their
    // own.
    const int firstLine = DrawPageLabels(intro->kind, intro->item);
    SetTextFont(previous == &gHelpBoxSt.font ? nullptr : previous);
    HelpBoxPrintProc* p = AsPrint(Proc_Start(gProcScr_HelpBoxTextScroll, proc));
    p->font = &gHelpBoxSt.font;
    // The result is not used here because StringInsertSpecialPrefixByCtrl takes no argument and
    // works on the message just fetched. No other message may be fetched between these two calls.
    GetStringFromIndex(intro->msgId);
    p->string = StringInsertSpecialPrefixByCtrl();
    for (int i = 0; i < 3; i++) p->texts[i] = &gHelpBoxSt.text[i];
    p->line = (u8)firstLine;
    p->lineCount = 3;
    p->firstLine = (u8)firstLine;
    p->clock = 0;
    // Speed 0 prints one character every second frame, speed 1 one a frame and speed 2 two a
    // frame. Speed 3 allows 127 a frame, which usually finishes the text in one step.
    static const u8 kDelay[4] = {2, 1, 1, 1}, kPerStep[4] = {1, 1, 2, 127};
    const int speed = TextSpeed();
    p->delay = kDelay[speed];
    p->perStep = kPerStep[speed];
    // The first step comes in the frame the box opens.
    p->clock = (u8)(p->delay - 1);
}

// The intro is filled and run by its starter; it then stays as the parent of the printer.
const ProcCmd gProcScr_HelpBoxIntro[] = {PROC_NAME("HelpBoxIntro"), PROC_BLOCK, PROC_END};

Proc* StartHelpBoxTextInit(int item, int msgId) {
    // Ends an earlier intro and printer first, so that two printers never write to the shared
    // lines together.
    ClearHelpBoxText();
    Proc* proc = Proc_Start(gProcScr_HelpBoxIntro, PROC_TREE(3));
    HelpBoxIntroProc* intro = reinterpret_cast<HelpBoxIntroProc*>(proc);
    intro->item = item;
    intro->msgId = msgId;
    intro->kind = item ? GetHelpBoxAltItemInfoKind(item) : HB_EXTINFO_NONE;
    // Called directly because the script itself only blocks; the item, message and kind have to be
    // filled in by now.
    HelpBoxIntro_Run(proc);
    return proc;
}

// The three lines of the box blanked, their cursors at the start, in the box's font.
static void ClearBoxLines() {
    Font* previous = gActiveFont;
    SetTextFont(&gHelpBoxSt.font);
    for (int i = 0; i < 3; i++) {
        SpriteText_DrawBackground(&gHelpBoxSt.text[i]);
        Text_SetCursor(&gHelpBoxSt.text[i], 0);
    }
    SetTextFont(previous == &gHelpBoxSt.font ? nullptr : previous);
}

void ClearHelpBoxText() {
    // Blanks the lines that the box dialogue uses too, so calling this also wipes a dialogue's
    // text.
    ClearBoxLines();
    Proc_EndEach(gProcScr_HelpBoxIntro);
    Proc_EndEach(gProcScr_HelpBoxTextScroll);
}

void HelpBoxDrawOneLineExt(Text* const* texts, int count, const char* string) {
    // Draws at most six lines and stops early at a null or empty string.
    if (count > 6) count = 6;
    for (int i = 0; i < count && string && *string; i++) {
        const char* end = GetStringLineEnd(string);
        char line[256];
        int n = 0;
        // Codes 4 and 5 are left out of the copy, so they do not count in the width used for
        // centring. A line is cut at 255 bytes to leave room for the terminator.
        for (const char* c = string; c < end && n < 255; c++)
            if (*c != 4 && *c != 5) line[n++] = *c;
        line[n] = 0;
        Text_SetCursor(texts[i], GetStringTextCenteredPos(texts[i]->width * 8, line));
        Text_DrawString(texts[i], line);
        // Steps over the line-break code. At the end of the text it stays on the terminator, which
        // ends the loop.
        string = *end == 1 ? end + 1 : end;
    }
}

// ---- The growing help box ----

void GetHelpBoxAltRect(int kind, int textW, int textH, int pointX, int pointY, int* x, int* y, int* w, int* h) {
    // With the size known, the box goes 16 px below the point if it ends by 144, otherwise above.
    // With a height of 48, point y 40 gives 64, while 100 gives 44. The left edge is held to 224
    // minus the width, and the final 8 px make room for the frame, so a 160-px box ends with its
    // frame at 240, the screen's width.
    switch (kind) {
    // Fixed width, because the label columns have fixed positions; the extra 32 px are the two
    // label lines.
    case HB_EXTINFO_WEAPON:
        *w = 160;
        *h = textH + 32;
        break;
    // At least 96 px wide so that the label line fits, with 16 px more height for it.
    case HB_EXTINFO_STAFF:
        *w = textW < 96 ? 96 : textW;
        *h = textH + 16;
        break;
    // Rounded up to whole 32-px text sprites: a 100-px text gets a 128-px box.
    default:
        *w = (textW + 31) & ~31;
        *h = textH;
        break;
    }
    *x = Clamp(pointX - ((*w + 16) / 6 + 16), 0, 224 - *w);
    *y = pointY + 16 + *h <= 144 ? pointY + 16 : pointY - *h - 16;
    *x += 8;
    *y += 8;
}

static HelpBoxAltProc* AsAlt(Proc* proc) { return reinterpret_cast<HelpBoxAltProc*>(proc); }

constexpr int kHelpBoxGrowFrames = 12;

static void HelpBoxAlt_Populate(Proc* proc) {
    HelpBoxAltProc* box = AsAlt(proc);
    // Cleared first, so that without a populate callback the box has no item. The callback runs
    // before HelpBoxAlt_Open reads the item and message.
    box->item = 0;
    if (box->info && box->info->populate) box->info->populate(proc);
}

static void HelpBoxAlt_Open(Proc* proc) {
    HelpBoxAltProc* box = AsAlt(proc);
    const int kind = box->item ? GetHelpBoxAltItemInfoKind(box->item) : HB_EXTINFO_NONE;
    int textW, textH;
    GetStringTextBox(GetStringFromIndex(box->msgId), &textW, &textH);
    int x, y, w, h;
    GetHelpBoxAltRect(kind, textW, textH, box->info ? box->info->xDisplay : 0, box->info ? box->info->yDisplay : 0,
                      &x, &y, &w, &h);
    box->x = (s16)x, box->y = (s16)y, box->w = (s16)w, box->h = (s16)h;
    // Growth starts from the smallest size DisplayHelpBoxObj accepts. DrawAltBox changes only
    // width and height, so the upper-left corner stays in place.
    box->xFrom = (s16)x, box->yFrom = (s16)y, box->wFrom = 32, box->hFrom = 16;
    box->timer = 0;
    box->timerMax = kHelpBoxGrowFrames;
    box->closing = 0;
    PlayHelpSound(kSongHelpBoxOpen);
    // The text starts now, so characters are already being printed while the frame is still
    // growing.
    StartHelpBoxTextInit(box->item, box->msgId);
}

static void DrawAltBox(HelpBoxAltProc* box) {
    const int t = box->timer, n = box->timerMax;
    const int from = box->closing ? 1 : 0;
    // The same curve serves both directions: while closing, the two ends are swapped, so the box
    // shrinks from its full size back to 32 x 16.
    auto lerp = [&](int a, int b) { return from ? Interpolate(INTERPOLATE_RCUBIC, b, a, t, n) : Interpolate(INTERPOLATE_RCUBIC, a, b, t, n); };
    box->wCur = (s16)lerp(box->wFrom, box->w);
    box->hCur = (s16)lerp(box->hFrom, box->h);
    DisplayHelpBoxObj(box->x, box->y, box->wCur, box->hCur, 0);
}

static void HelpBoxAlt_Grow(Proc* proc) {
    HelpBoxAltProc* box = AsAlt(proc);
    // The timer stops at its maximum, so after the growth this routine simply keeps drawing the
    // open box until A is pressed.
    if (box->timer < box->timerMax) box->timer++;
    DrawAltBox(box);
    if (gKeyStatusPtr->newKeys & A_BUTTON) {
        box->closing = 1;
        // Closing takes 4 frames instead of 12. The timer restarts at 0 because DrawAltBox
        // measures it against this new maximum.
        box->timerMax = kHelpBoxGrowFrames / 3;
        box->timer = 0;
        PlayHelpSound(kSongHelpBoxClose);
        // Also ends the printer, which would otherwise go on writing into the blanked lines during
        // the shrink.
        ClearHelpBoxText();
        Proc_Break(proc);
    }
}

static void HelpBoxAlt_Shrink(Proc* proc) {
    HelpBoxAltProc* box = AsAlt(proc);
    box->timer++;
    DrawAltBox(box);
    if (box->timer >= box->timerMax) Proc_Break(proc);
}

// The yield at the top holds back HelpBoxAlt_Populate until StartHelpBoxAlt has filled in info and
// msgId, which it does after Proc_Start returns.
const ProcCmd gProcScr_HelpBoxAlt[] = {
    PROC_NAME("HelpBoxAlt"),
    PROC_YIELD,
    PROC_CALL(HelpBoxAlt_Populate),
    PROC_CALL(HelpBoxAlt_Open),
    PROC_REPEAT(HelpBoxAlt_Grow),
    PROC_REPEAT(HelpBoxAlt_Shrink),
    PROC_END,
};

Proc* StartHelpBoxAlt(const HelpBoxInfo* info) {
    Proc* proc = Proc_Start(gProcScr_HelpBoxAlt, PROC_TREE(3));
    // The entry is kept by pointer and read again when the box opens, so it has to outlive this
    // call. A null entry gives message 0 at point 0, 0.
    AsAlt(proc)->info = info;
    AsAlt(proc)->msgId = info ? info->msg : 0;
    return proc;
}

void CloseHelpBoxAlt() {
    // Ends the box at once, without the closing sound or the shrink.
    Proc_EndEach(gProcScr_HelpBoxAlt);
    ClearHelpBoxText();
}

// A plain help box at a point: the growing box with an entry of its own.
static HelpBoxInfo sHelpBoxAtPosInfo;

void StartHelpBoxAtPos(int x, int y, int msgId) {
    // The old box is ended before the shared entry is overwritten, as it may still be reading it.
    // The entry is then zeroed, so it has no populate callback.
    CloseHelpBoxAlt();
    sHelpBoxAtPosInfo = HelpBoxInfo{};
    sHelpBoxAtPosInfo.xDisplay = (u8)x;
    sHelpBoxAtPosInfo.yDisplay = (u8)y;
    sHelpBoxAtPosInfo.msg = (u16)msgId;
    StartHelpBoxAlt(&sHelpBoxAtPosInfo);
}

static void HelpBoxLock_Idle(Proc* proc) {
    if (!Proc_Find(gProcScr_HelpBoxAlt)) Proc_End(proc);
}
const ProcCmd gProcScr_HelpBoxLock[] = {PROC_NAME("HelpBoxLock"), PROC_YIELD, PROC_REPEAT(HelpBoxLock_Idle), PROC_END};

void StartHelpoxDirect(int msgId, Proc* parent) {
    LoadHelpBoxGfx(nullptr, -1);
    StartHelpBoxAtPos(GetUiHandPrevDisplayX(), GetUiHandPrevDisplayY(), msgId);
    // The lock proc holds the parent until no growing box is left. Its script yields once before
    // it starts to look for one.
    Proc_StartBlocking(gProcScr_HelpBoxLock, parent);
}

// ---- Box dialogue ----

void SetDialogueBoxConfig(u16 config) { gBoxDialogueConf = config; }
u16 GetDialogueBoxConfig() { return gBoxDialogueConf; }

// Measures only up to the first page break (2), wait (3) or end of text, so the size fits the part
// shown next. Needs the box's font active; both callers see to that. The height is not capped
// here, so callers limit it to 48.
void GetBoxDialogueSize(const char* text, int* width, int* height) {
    int widest = 0, line = 0, lines = 1;
    // Read as unsigned bytes, so that code 0x80 compares correctly where plain char is signed.
    for (const u8* p = reinterpret_cast<const u8*>(text); *p; p++) {
        const u8 c = *p;
        if (c == 0x01) {
            line = 0;
            lines++;
            continue;
        }
        if (c == 0x02) break;
        if (c == 0x03) {
            // Keeps 8 px free for the arrow shown while the box waits for A.
            line += 8;
            if (line > widest) widest = line;
            break;
        }
        if (c >= 0x04 && c <= 0x07) continue;
        if (c == 0x18 || c == 0x19) {
            line = 0;
            continue;
        }
        if (c == 0x80) {
            // Stops on a code cut off by the end of the text, as skipping two bytes would step
            // over the terminator.
            if (!p[1]) break;
            p++;
            continue;
        }
        u32 w;
        GetCharTextLen(reinterpret_cast<const char*>(p), &w);
        line += (int)w;
        if (line > widest) widest = line;
    }
    *width = widest;
    *height = 16 * lines;
}

static BoxDialogueProc* AsBox(Proc* proc) { return reinterpret_cast<BoxDialogueProc*>(proc); }

static const u16 sObjArrow[] = {1, 0x0000, 0x0000, 0};

// The frame, and while the text waits for A the arrow at the end of the current line (it
// blinks every 16 frames).
static void DrawBox(BoxDialogueProc* box) {
    DisplayHelpBoxObj(box->x, box->y, box->w, box->h, 1);
    if (!box->waiting || (GetGameClock() & 16)) return;
    const int x = box->x + Text_GetCursor(&gHelpBoxSt.text[box->line]);
    PutSprite(kHelpBoxLayer, x, box->y + 16 * box->line + 8, sObjArrow, gHelpBoxSt.oam2Base + kHelpBoxArrowTile);
}

static void BoxDialogue_Init(Proc* proc) {
    BoxDialogueProc* box = AsBox(proc);
    LoadHelpBoxGfxCore(HlvPtr<void>(box->vram), box->pal, 3, gBoxDialogueConf & BOXDIALOGUE_ALT ? 1 : 0);
    Font* previous = gActiveFont;
    SetTextFont(&gHelpBoxSt.font);
    int w, h;
    // Has to follow the graphics load, which sets up the font used for measuring.
    GetBoxDialogueSize(box->cursor, &w, &h);
    SetTextFont(previous == &gHelpBoxSt.font ? nullptr : previous);
    // Width goes up to a multiple of 32 and height is capped at three lines: a text 70 px wide
    // with four lines gives 96 x 48 and a line count of 3.
    box->w = (s16)((w + 31) & ~31);
    box->h = (s16)(h > 48 ? 48 : h);
    box->lineCount = (u8)(box->h / 16);
    box->line = 0;
    static const u8 kDelay[4] = {2, 1, 1, 1}, kPerStep[4] = {1, 1, 2, 127};
    box->delay = kDelay[TextSpeed()];
    box->perStep = kPerStep[TextSpeed()];
    box->clock = 0;
    DrawBox(box);
}

static void BoxDialogue_Close(Proc*) {
    // The configuration is read again here, so the sound follows the flags at closing time, not
    // those at opening.
    if (gBoxDialogueConf & BOXDIALOGUE_ALT) PlayHelpSound(kSongBoxDialogueAltClose);
    ClearBoxLines();
}

static void BoxDialogue_Print(Proc* proc) {
    BoxDialogueProc* box = AsBox(proc);
    DrawBox(box);
    // A pause is counted down before keys are looked at, so pressing A does not shorten it.
    if (box->pauseTimer) {
        box->pauseTimer--;
        return;
    }
    if (box->waiting) {
        if (!(gKeyStatusPtr->newKeys & A_BUTTON)) return;
        box->waiting = 0;
        // After the end code (0x80, 0x04) this press closes the box, even when
        // BOXDIALOGUE_KEEP_OPEN is set. Otherwise the press ends the wait and printing may go on
        // in the same frame.
        if (box->finished) {
            Proc_Goto(proc, 2);
            return;
        }
    }
    if (++box->clock < box->delay) return;
    box->clock = 0;
    const int r = BoxDialogueInterpreter_Main(proc);
    if (r == 0) {
        if (gBoxDialogueConf & BOXDIALOGUE_KEEP_OPEN) {
            // The key watcher is no longer needed. The box then stays at label 1, where it is only
            // redrawn until other code ends it.
            Proc_EndEach(gProcScr_TalkBoxIdle);
            Proc_Goto(proc, 1);
        } else {
            Proc_Goto(proc, 2);
        }
    }
}

static void BoxDialogue_Parked(Proc* proc) { DrawBox(AsBox(proc)); }

// The first yield gives StartBoxDialogueExt time to fill in the proc before BoxDialogue_Init reads
// it. The key watcher is a child that does not block, so it runs beside the printing. The repeat
// at label 1 has no break, so label 2 is reached only by a jump.
const ProcCmd gProcScr_BoxDialogue[] = {
    PROC_NAME("BoxDialogue"),
    PROC_YIELD,
    PROC_CALL(BoxDialogue_Init),
    PROC_START_CHILD(gProcScr_TalkBoxIdle),
    PROC_REPEAT(BoxDialogue_Print),
    PROC_LABEL(1),
    PROC_REPEAT(BoxDialogue_Parked),
    PROC_LABEL(2),
    PROC_SLEEP(6),
    PROC_CALL(BoxDialogue_Close),
    PROC_SLEEP(10),
    PROC_END,
};
// The printing is the box's own repeat routine; this names it for the callers that look for it.
const ProcCmd ProcScr_BoxDialogueDrawTextExt[] = {PROC_NAME("BoxDialogueText"), PROC_END};

// B or Start closes the box while it prints, unless the configuration keeps it.
static void TalkBoxIdle_Loop(Proc* proc) {
    if (gBoxDialogueConf & (BOXDIALOGUE_KEEP_OPEN | BOXDIALOGUE_NO_CLOSE)) return;
    if (gKeyStatusPtr->newKeys & (B_BUTTON | START_BUTTON)) {
        // The parent is fetched before the proc ends itself, while its fields can still be relied
        // on.
        Proc* box = proc->parent;
        Proc_End(proc);
        Proc_Goto(box, 2);
    }
}
const ProcCmd gProcScr_TalkBoxIdle[] = {PROC_NAME("TalkBoxIdle"), PROC_YIELD, PROC_REPEAT(TalkBoxIdle_Loop), PROC_END};

// One delay tick: up to the characters-per-step count (128 after a fresh press of A, B, the
// shoulder buttons or a direction, unless skipping is off). 0 when the text has ended.
int BoxDialogueInterpreter_Main(Proc* proc) {
    BoxDialogueProc* box = AsBox(proc);
    int count = box->perStep;
    if (!(gBoxDialogueConf & BOXDIALOGUE_NO_SKIP) && (gKeyStatusPtr->newKeys & 0xF3)) count = 128;
    Font* previous = gActiveFont;
    SetTextFont(&gHelpBoxSt.font);
    int result = 1;
    for (int n = 0; n < count; n++) {
        const u8* p = reinterpret_cast<const u8*>(box->cursor);
        const u8 c = *p;
        Text* text = &gHelpBoxSt.text[box->line];
        if (c == 0x00) {
            result = 0;
            break;
        }
        if (c == 0x01) {
            box->cursor++;
            if (box->line + 1 < box->lineCount) {
                box->line++;
            } else {
                // A line break on the last line blanks the whole box and goes on at the top; the
                // text does not scroll.
                ClearBoxLines();
                box->line = 0;
            }
            continue;
        }
        if (c == 0x02) {
            box->cursor++;
            // A page break with nothing after it counts as the end of the text, so the last page
            // is not blanked here.
            if (!*box->cursor) {
                result = 0;
                break;
            }
            ClearBoxLines();
            box->line = 0;
            break;
        }
        if (c == 0x03) {
            box->cursor++;
            // Ends this step; BoxDialogue_Print calls the interpreter again only after A is
            // pressed.
            box->waiting = 1;
            break;
        }
        if (c >= 0x04 && c <= 0x07) {
            box->cursor++;
            // Codes 4 to 7 select entries 0 to 3 of the pause table.
            box->pauseTimer = gTalkPauseDurations[c - 0x04];
            break;
        }
        if (c >= 0x12 && c <= 0x14) {
            box->cursor++;
            int w, h;
            // Measured from behind the code, so the box is resized for the text still to come and
            // not for what is already shown.
            GetBoxDialogueSize(box->cursor, &w, &h);
            box->w = (s16)((w + 31) & ~31);
            box->h = (s16)(h > 48 ? 48 : h);
            box->lineCount = (u8)(box->h / 16);
            ClearBoxLines();
            box->line = 0;
            break;
        }
        if (c == 0x18 || c == 0x19) {
            box->cursor++;
            // The hand points at the answers on the box's own line.
            StartYesNoChoiceAt(text, box->x, box->y + 16 * box->line, c == 0x18 ? 1 : 2, 6, proc);
            // Stops the step, so that nothing behind the choice code is printed in this call.
            break;
        }
        if (c == 0x80) {
            if (!p[1]) {
                result = 0;
                break;
            }
            box->cursor += 2;
            // p still points at the code, since it was taken before the cursor moved. 0x21 toggles
            // the highlight colour, 0x04 waits for a last press of A, and other second bytes are
            // passed over.
            if (p[1] == 0x21) box->highlight ^= 1;
            if (p[1] == 0x04) {
                box->finished = 1;
                box->waiting = 1;
                break;
            }
            continue;
        }
        // The configuration's colour wins over a highlight set in the text.
        const int colour = gBoxDialogueConf & BOXDIALOGUE_COLOR_1 ? 1 : box->highlight ? 10 : 6;
        Text_SetColor(text, colour);
        box->cursor = Text_DrawCharacter(text, box->cursor);
        // At the slowest speed the typing sound is played only on odd frames of the game clock.
        if (TextSpeed() != 0 || (GetGameClock() & 1))
            PlayHelpSound(gBoxDialogueConf & BOXDIALOGUE_ALT ? kSongBoxDialogueAltChar : kSongTalkType);
    }
    SetTextFont(previous == &gHelpBoxSt.font ? nullptr : previous);
    return result;
}

Proc* StartBoxDialogueExt(int x, int y, int msgId, void* vram, int pal, Proc* parent) {
    // Only one dialogue runs at a time, because the text lines and the font are shared.
    EndAllBoxDialogue();
    Proc* proc = parent ? Proc_StartBlocking(gProcScr_BoxDialogue, parent) : Proc_Start(gProcScr_BoxDialogue, PROC_TREE(3));
    BoxDialogueProc* box = AsBox(proc);
    // The box keeps pointers into the fetched message, not a copy, so the text has to stay in
    // place while it prints.
    box->string = box->cursor = GetStringFromIndex(msgId);
    box->x = (s16)x;
    box->y = (s16)y;
    box->vram = vram ? (u32)(uintptr_t)vram : kHelpBoxDefaultVram;
    box->pal = (s16)(pal < 0 ? kHelpBoxDefaultPal : pal);
    box->highlight = box->waiting = box->pauseTimer = box->finished = 0;
    return proc;
}

Proc* StartBoxDialogueAt(int x, int y, int msgId, Proc* parent) {
    // Clears all configuration flags, so a caller that needs flags sets them with
    // SetDialogueBoxConfig and uses StartBoxDialogueExt.
    gBoxDialogueConf = 0;
    return StartBoxDialogueExt(x, y, msgId, nullptr, -1, parent);
}

int IsBoxDialogueActive() { return Proc_Find(gProcScr_BoxDialogue) ? 1 : 0; }
// Ends the proc directly: BoxDialogue_Close does not run, so the lines are not blanked here and no
// closing sound plays.
void EndAllBoxDialogue() { Proc_EndEach(gProcScr_BoxDialogue); }
