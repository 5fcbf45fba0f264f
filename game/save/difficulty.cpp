// The New Game difficulty screen.
#include "game/save/difficulty.h"
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/mapanim/manim_assets.h"
#include "game/save/savemenu.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Runs the screen as two tasks: one reads the keys and draws the description, the other puts the
// sprites on screen every frame and moves the hand. The screen task starts the sprite task, fills
// in its cursor and sheet fields, and on each move hands it a new target through StartCursorMove.
// The sprite task's flags come back the other way, holding off confirm and cancel until the glide
// ends. The result goes to the save menu before the fade out, and the sprite task is ended only
// after that fade, so the options stay visible while the screen darkens.
constexpr int kSongMove = 102, kSongChoose = 106, kSongBack = 107;
constexpr u16 kTextIdsDescription[kDifficultyCount] = {329, 330, 331};
struct CursorPosition { s16 x, y; };
// Sprites_Loop adds 16 to y, so each hand position lines up with the top of its option box: option
// 1 gives 64 + 16 = 80, and its box is at 48 + 32.
constexpr CursorPosition kCursorPositions[kDifficultyCount] = {{0, 32}, {0, 64}, {0, 96}};
constexpr u8 kCursorBobOffsets[8] = {0, 1, 2, 3, 3, 2, 1, 0};
// kDescLines must match the size of DifficultySelectProc::lines. Column 18 plus 14 tiles ends
// exactly at the 32-entry width of a map row, so wider lines would run into the next row.
constexpr int kDescLines = 5, kDescTiles = 14, kDescRow = 7, kDescColumn = 18;
constexpr int kFrameRow = 6, kFrameColumn = 17;

// The sheet of Img_DifficultyMenuObjs, laid at object tile 64 (VRAM 0x06010800): the header
// (64 x 32, tiles 64 and 72 side by side), the option box (64 x 32, tile 128) and the three labels
// (32 x 16 each from tile 136).
constexpr u32 kObjVram = 0x06010800;
constexpr int kTileHeader = 64, kTileBox = 128, kTileLabels = 136;
// An object count, then three attribute words per object. 0x4000 in the first is the wide shape
// and 0xC000 in the second is size 3, giving 64 x 32; 0x8000 below is size 2, giving 32 x 16.
const u16 kObj64x32[] = {1, 0x4000, 0xC000, 0};
const u16 kObj32x16[] = {1, 0x4000, 0x8000, 0};
constexpr int kOptionPalette = 5;   // option i: bank 5 + 2i selected, the next one otherwise

DifficultySelectProc* Screen(Proc* p) { return reinterpret_cast<DifficultySelectProc*>(p); }
DifficultySpritesProc* Sprites(Proc* p) { return reinterpret_cast<DifficultySpritesProc*>(p); }

// A missing asset gives null after a log line, and the callers then skip that piece, so the screen
// still works without it.
const void* AssetOrLog(const char* symbol) {
    const void* at = FindContentAsset(symbol);
    if (!at) PORT_LOG_LIMITED(8, "[difficulty] %s not in the asset table; not shown\n", symbol);
    return at;
}
void PaletteAsset(const char* symbol, int bank, int banks) {
    if (const void* pal = AssetOrLog(symbol)) CopyToPaletteBuffer(pal, bank * 32, banks * 32);
}

// The description of a choice: the message split at its newline codes over the lines, drawn on
// every second row.
void DrawDescription(DifficultySelectProc* s) {
    u16* bg0 = BG_GetMapBuffer(0);
    // Every line is cleared and later put, so lines that a shorter description does not reach come
    // out blank instead of showing the last choice's text.
    for (Text& t : s->lines) ClearText(&t);
    const char* text = GetStringFromIndex(kTextIdsDescription[s->choice % kDifficultyCount]);
    char buffer[64];
    for (int line = 0; line < kDescLines && text && *text; line++) {
        // A line takes at most 63 bytes; when that limit stops it, the rest of the text carries on
        // in the next line.
        int n = 0;
        while (*text && *text != 1 && n < (int)sizeof buffer - 1) buffer[n++] = *text++;
        buffer[n] = 0;
        Text_DrawString(&s->lines[line], buffer);
        // Steps over the newline code, as otherwise the next line would stop on it at once and
        // stay empty. Two codes in a row give a blank line.
        if (*text == 1) text++;
    }
    for (int i = 0; i < kDescLines; i++) PutText(&s->lines[i], bg0 + (kDescRow + 2 * i) * 32 + kDescColumn);
    BG_EnableSync(0);
}

void StartCursorMove(DifficultySpritesProc* d, int option) {
    d->option = (u8)option;
    // The glide starts from where the hand is now, not from the old option's resting place, so a
    // new move in the middle of a glide continues without a jump.
    d->startX = d->cursorX;
    d->startY = d->cursorY;
    d->targetX = kCursorPositions[option].x;
    d->targetY = kCursorPositions[option].y;
    d->deltaX = (s16)(d->targetX - d->startX);
    d->deltaY = (s16)(d->targetY - d->startY);
    d->step = 0;
    d->flags = (u8)((d->flags & ~1) | 2);
}

// ---- The sprite task ----

void Sprites_Init(Proc* proc) {
    DifficultySpritesProc* d = Sprites(proc);
    // Only these two fields are reset; option, cursor and sheet are set by Difficulty_Init after
    // it starts this task.
    d->counter = 0;
    d->flags = 0;
}

void Sprites_Loop(Proc* proc) {
    DifficultySpritesProc* d = Sprites(proc);
    d->counter++;
    if (d->flags & 2) {
        d->step++;
        // Multiplying before dividing makes the last step land exactly on the target. From y 32 to
        // 64 the four frames give 40, 48, 56 and 64.
        d->cursorX = (s16)(d->startX + d->deltaX * d->step / kDifficultyGlideFrames);
        d->cursorY = (s16)(d->startY + d->deltaY * d->step / kDifficultyGlideFrames);
        if (d->step >= kDifficultyGlideFrames) d->flags &= (u8)~2;
    }
    // This return comes after the glide code, so the moving flag still clears without a sheet and
    // Difficulty_Loop goes on accepting A, B and Start.
    if (!d->sheet) return;   // no sheet: nothing shown
    PutSprite(4, 56, 4, kObj64x32, kTileHeader | (kOptionPalette - 1) << 12);
    PutSprite(4, 120, 4, kObj64x32, (kTileHeader + 8) | (kOptionPalette - 1) << 12);
    for (int i = 0; i < kDifficultyCount; i++) {
        // With option 1 chosen, the three options use banks 6, 7 and 10.
        const int pal = kOptionPalette + 2 * i + (i == d->option ? 0 : 1);
        PutSprite(4, 8, 48 + 32 * i, kObj64x32, kTileBox | pal << 12);
        PutSprite(4, 24, 56 + 32 * i, kObj32x16, (kTileLabels + 4 * i) | pal << 12);
    }
    // One colour of the chosen option's palette cycles.
    if (const u16* cycle = static_cast<const u16*>(FindContentAsset("Pal_SaveMenuHighlightCycle"))) {
        // Object palettes follow the 16 background banks in the buffer, so option 1 changes colour
        // 15 of bank 23, entry 383. Each of the 16 cycle colours lasts 4 frames.
        gPaletteBuffer[16 * (16 + kOptionPalette + 2 * d->option) + 15] = cycle[(d->counter / 4) % 16];
        EnablePaletteSync();
    }
    // The hand's own tiles, behind the option boxes' layer order (priority 3).
    DisplayFrozenUiHandExt(d->cursorX, d->cursorY + 16 + DifficultyCursorBob(d->counter),
                           UiHandAttrWithPriority(kUiHandDefaultAttr, 3));
}

// ---- The screen ----

void Difficulty_Off(Proc*) { DisableAllGfx(); }

void Difficulty_Init(Proc* proc) {
    DifficultySelectProc* s = Screen(proc);
    s->choice = 0;
    s->flag = 0;
    ResetTextFont();
    ResetText();
    InitSystemTextFont();
    for (Text& t : s->lines) InitText(&t, kDescTiles);
    PaletteAsset("Pal_SaveMenuBG", 8, 8);
    PaletteAsset("Pal_MainMenuBgFog", 7, 1);
    PaletteAsset("Pal_SaveScreenSprits", 18, 8);
    PaletteAsset("Pal_08A295B4", 2, 1);
    const void* img = AssetOrLog("Img_DifficultyMenuObjs");
    if (img) Decompress(img, HlvPtr<void>(kObjVram));
    // Buffer bank 17 is object bank 1, so these ten banks reach object bank 10, the unselected
    // colours of the last option. They are loaded over the banks copied from 18 on above, so the
    // order matters.
    PaletteAsset("Pal_DifficultyMenuObjs", 17, 10);
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    if (const void* tsa = AssetOrLog("Tsa_DifficultyMenuDescFrame"))
        ManimPutTsa(tsa, BG_GetMapBuffer(1), kFrameColumn, kFrameRow, 1 << 12);
    BG_EnableSyncByMask(3);
    DrawDescription(s);
    Proc* sprites = Proc_Start(gProcScr_DrawDifficultyMenuSprites, proc);
    s->sprites = sprites;
    if (sprites) {
        DifficultySpritesProc* d = Sprites(sprites);
        d->option = 0;
        d->cursorX = kCursorPositions[0].x;
        d->cursorY = kCursorPositions[0].y;
        d->sheet = img != nullptr;
    }
}

void Difficulty_On(Proc*) { EnableAllGfx(); }
void Difficulty_FadeIn(Proc*) { NewFadeIn(8); }
void Difficulty_FadeOut(Proc*) { NewFadeOut(8); }
u32 Difficulty_Fading(Proc*) { return FadeInExists() || FadeOutExists() ? 1 : 0; }

enum { DS_LOOP = 10, DS_CHOSEN = 11, DS_BACK = 12 };

void Difficulty_Loop(Proc* proc) {
    DifficultySelectProc* s = Screen(proc);
    DifficultySpritesProc* d = s->sprites ? Sprites(s->sprites) : nullptr;
    // Moves also accept repeated keys, so holding the pad keeps moving; confirm and cancel below
    // take new presses only.
    const u16 keys = gKeyStatusPtr->repeatedKeys | gKeyStatusPtr->newKeys;
    int moved = -1;
    // Both ends wrap: Up on option 0 goes to 2, and Down on 2 goes to 0. Up wins if both are
    // pressed.
    if (keys & DPAD_UP) moved = s->choice == 0 ? kDifficultyCount - 1 : s->choice - 1;
    else if (keys & DPAD_DOWN) moved = s->choice == kDifficultyCount - 1 ? 0 : s->choice + 1;
    if (moved >= 0) {
        PlayUiSoundEffect(kSongMove);
        s->choice = (u8)moved;
        if (d) StartCursorMove(d, moved);
        DrawDescription(s);
        // A move ends the frame, so A or B pressed together with the pad does not act on the
        // option just reached.
        return;
    }
    // While the hand glides, A, B and Start wait.
    if (d && (d->flags & 3)) return;
    const u16 pressed = gKeyStatusPtr->newKeys;
    if (pressed & (A_BUTTON | START_BUTTON)) {
        PlayUiSoundEffect(kSongChoose);
        SaveMenu_SetDifficultyChoice(s->choice, s->choice);
        Proc_Goto(proc, DS_CHOSEN);
    } else if (pressed & B_BUTTON) {
        PlayUiSoundEffect(kSongBack);
        SaveMenu_SetDifficultyChoice(SAVEMENU_DIFF_CANCEL, SAVEMENU_DIFF_CANCEL);
        Proc_Goto(proc, DS_BACK);
    }
}

void Difficulty_End(Proc* proc) {
    DifficultySelectProc* s = Screen(proc);
    if (s->sprites) Proc_End(s->sprites);
    s->sprites = nullptr;
}

}  // namespace

int DifficultyCursorY(int option) { return kCursorPositions[option % kDifficultyCount].y; }
// Each offset is held for 8 frames, so the bob repeats every 64: counter 20 gives entry 2, or 2
// pixels.
int DifficultyCursorBob(int counter) { return kCursorBobOffsets[(counter / 8) % 8]; }

// clang-format off
const ProcCmd gProcScr_DrawDifficultyMenuSprites[] = {
    PROC_NAME("DifficultySprites"),
    PROC_CALL(Sprites_Init),
    PROC_REPEAT(Sprites_Loop),
    PROC_END,
};

// Everything is set up with the display off. Difficulty_Loop repeats until its Proc_Goto;
// DS_CHOSEN waits 10 frames and runs on into DS_BACK, so both ways out share the fade and
// Difficulty_End.
const ProcCmd ProcScr_NewGameDifficultySelect[] = {
    PROC_NAME("NewGameDifficultySelect"),
    PROC_CALL(Difficulty_Off),
    PROC_SLEEP(0),
    PROC_CALL(Difficulty_Init),
    PROC_SLEEP(1),
    PROC_CALL(Difficulty_On),
    PROC_CALL(Difficulty_FadeIn),
    PROC_WHILE(Difficulty_Fading),
    PROC_GOTO(DS_LOOP),

PROC_LABEL(DS_LOOP),
    PROC_REPEAT(Difficulty_Loop),

PROC_LABEL(DS_CHOSEN),
    PROC_SLEEP(10),

PROC_LABEL(DS_BACK),
    PROC_CALL(Difficulty_FadeOut),
    PROC_WHILE(Difficulty_Fading),
    PROC_CALL(Difficulty_End),
    PROC_END,
};
// clang-format on

void NewNewGameDifficultySelect(Proc* parent) { Proc_StartBlocking(ProcScr_NewGameDifficultySelect, parent); }
