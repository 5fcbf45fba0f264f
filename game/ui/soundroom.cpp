// The sound room: a grid of the game's songs by number, the ones the save memory's record has
// heard playable with A, stopped with Start; Select shuffles the available ones, each played
// for its length; B leaves with the title music.
#include "game/ui/soundroom.h"
#include <string.h>
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/gamectrl.h"
#include "game/engine/sysutil.h"
#include "game/engine/util.h"
#include "game/engine/uiwidget.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"
#include "port/sound_types.h"

// Holds one row number per byte, closed by kShuffleEnd. SoundRoom_BuildShuffle writes it and
// PlayNextShuffled reads it through shufflePos, so the order has to be built before the first
// shuffled song.
u8* SoundRoomShuffleBuffer() { return HlvPtr<u8>(kSoundRoomShuffleBuffer); }

// clang-format off
const u16 gSprite_SoundRoom_AButtonPlay[] = {2, 0, 0x4008, 0x550, 0x4000, 0x8020, 0x512};
const u16 gSprite_SoundRoom_StartButtonStop[] = {2, 0x4000, 0x8000, 0x552, 0x4000, 0x8020, 0x516};
const u16 gSprite_SoundRoom_SelectButtonRandom[] = {2, 0x4000, 0x8000, 0x556, 0x4000, 0x8020, 0x51A};
// A count comes first, then three object attribute words per piece, with the x offset in the low
// bits of the second. Here four 32 x 16 pieces at 0, 32, 64 and 96 and a 16 x 16 piece at 128 make
// a banner 144 pixels wide.
const u16 gSprite_RandomModeBanner[] = {5, 0x4000, 0x8000, 0x500, 0x4000, 0x8020, 0x504, 0x4000, 0x8040, 0x508,
                                        0x4000, 0x8060, 0x50C, 0, 0x4080, 0x510};
// Two 32-pixel pieces and an 8-pixel one give a bar of 72 pixels, which bounds how far
// DrawShuffleSprites may move the indicator.
const u16 gSprite_MusicPlayer_SeekBar[] = {3, 0x4000, 0x4000, 0x560, 0x4000, 0x4020, 0x564, 0, 0x40, 0x568};
const u16 gSprite_MusicPlayer_SeekBarIndicator[] = {1, 0, 0, 0x14F};
const u16 gSprite_MusicPlayer_Time[] = {1, 0x4000, 0x4000, 0x140};
const u16 gSprite_MusicPlayer_Colon[] = {1, 0, 0, 0x14E};
static const u16 gSprite_MusicPlayer_Digits[10][4] = {
    {1, 0, 0, 0x144}, {1, 0, 0, 0x145}, {1, 0, 0, 0x146}, {1, 0, 0, 0x147}, {1, 0, 0, 0x148},
    {1, 0, 0, 0x149}, {1, 0, 0, 0x14A}, {1, 0, 0, 0x14B}, {1, 0, 0, 0x14C}, {1, 0, 0, 0x14D},
};
const u16* const gSpriteArray_MusicPlayer_TimeNumbers[10] = {
    gSprite_MusicPlayer_Digits[0], gSprite_MusicPlayer_Digits[1], gSprite_MusicPlayer_Digits[2],
    gSprite_MusicPlayer_Digits[3], gSprite_MusicPlayer_Digits[4], gSprite_MusicPlayer_Digits[5],
    gSprite_MusicPlayer_Digits[6], gSprite_MusicPlayer_Digits[7], gSprite_MusicPlayer_Digits[8],
    gSprite_MusicPlayer_Digits[9],
};
// clang-format on

namespace {

enum { kLabelMain = 0, kLabelShuffle = 2, kLabelLeave = 3 };
constexpr int kSoundMove = 102, kSoundRefused = 108;
constexpr int kSongTitle = 67;
constexpr u16 kMsgCompletion = 1450, kMsgCompletionSuffix = 1454, kMsgUnknownTitle = 2000;
constexpr int kGridColumns = 4, kVisibleGridRows = 5;
constexpr int kCompletionWidth = 11;   // the label's 5 tiles, the number to 8, the suffix's 2 at 9
// Rows are kept in bytes, so 255 marks both "nothing playing" and the end of the shuffle order and
// cannot be used as a row number.
constexpr u8 kNoRow = 255, kShuffleEnd = 0xFF;
constexpr int kObjSemiTransparent = 0x400;   // in attribute 0, put with the y

SoundRoomProc* Room(Proc* proc) { return reinterpret_cast<SoundRoomProc*>(proc); }
// Both coordinates wrap at 32 tiles, as the background itself does when it scrolls: row 32 is
// written to row 0.
u16* Bg(int bg, int x, int y) { return BG_GetMapBuffer(bg) + (y & 31) * 32 + (x & 31); }

// One bit per row, 32 rows a word: row 37 is bit 5 of word 1. There is no range test here, so the
// caller must pass a row below kSoundRoomRowMax.
void SetAvailable(SoundRoomProc* p, int row) { p->available[row / 32] |= 1u << (row % 32); }

// ---- Drawing ----

void DrawSongList(SoundRoomProc* p) {
    BG_Fill(BG_GetMapBuffer(2), 0);
    // Drawing starts one grid row above the first visible one and covers 28 songs, seven grid
    // rows, so that rows partly scrolled in are filled. With scroll 32 that is songs 4 to 31; with
    // scroll 0 the start would be -4 and is held at 0.
    const int first = kGridColumns * (p->scroll / 16) - kGridColumns;
    for (int i = first < 0 ? 0 : first; i <= first + 27 && i < p->rowCount; i++) {
        u16* at = Bg(2, 13 + 4 * (i % 4), 8 + 2 * (i / 4));
        const bool available = SoundRoom_IsAvailable(p, i);
        // A locked row that has a predicate hides its number behind two special characters; a
        // locked row without one still shows its number, in colour 1 instead of 0.
        if (!available && gSoundRoomTable[i].predicate) {
            PutSpecialChar(at - 1, 1, 20);
            PutSpecialChar(at, 1, 20);
        } else if (i + 1 < 100) {
            PutNumber2Digit(at + 1, available ? 0 : 1, i + 1);
        } else {
            PutNumber(at + 1, available ? 0 : 1, i + 1);
        }
    }
    BG_SetPosition(2, -4, p->scroll % 256);
    BG_EnableSync(2);
}

// The completion line at `at` in a 32-wide map: the label, the percentage 8 tiles on, the
// suffix 9 tiles on.
void DrawCompletionPercentAt(SoundRoomProc* p, u16* at) {
    // Runs again each time the main view slides out, so both texts are cleared before drawing.
    // They must have been set up by SoundRoomUi_Init, and since `at` is not wrapped,
    // kCompletionWidth columns must be free to its right.
    SoundRoomTexts* t = &gSoundRoomTexts;
    ClearText(&t->completion);
    Text_SetColor(&t->completion, 0);
    Text_DrawString(&t->completion, GetStringFromIndex(kMsgCompletion));
    PutText(&t->completion, at);
    PutNumber(at + 8, p->percent == 100 ? 4 : 2, p->percent);
    ClearText(&t->suffix);
    Text_SetColor(&t->suffix, 0);
    Text_DrawString(&t->suffix, GetStringFromIndex(kMsgCompletionSuffix));
    PutText(&t->suffix, at + 9);
}
void DrawCompletionPercent(SoundRoomProc* p) {
    DrawCompletionPercentAt(p, Bg(0, 15, 6));
    BG_EnableSync(0);
}

// The selected row's title in the first sprite text, centred in 176 pixels.
void DrawSongTitle(SoundRoomProc* p) {
    SoundRoomTexts* t = &gSoundRoomTexts;
    Text* text = &t->sprite[0];
    // During shuffle play the title follows the song being played, otherwise the cursor. A caller
    // must therefore set shuffleActive, playing and selected before drawing the title.
    const int row = p->shuffleActive && p->playing != kNoRow ? p->playing : p->selected;
    const char* title = GetStringFromIndex(SoundRoom_IsAvailable(p, row) ? gSoundRoomTable[row].titleMsg : kMsgUnknownTitle);
    Font* previous = gActiveFont;
    SetTextFont(&t->font);
    SpriteText_DrawBackground(text);
    Text_SetParams(text, GetStringTextCenteredPos(176, title), 0);
    Text_DrawString(text, title);
    // Puts back the font that was active on entry. If that was already the sprite font, the
    // default is chosen instead, so later background text is not drawn with the sprite font.
    SetTextFont(previous == &t->font ? nullptr : previous);
}

// A panel's map from the asset table onto BG1, its entries based at 0x1000.
void PutPanelInto(u16* map, const char* symbol, int x, int y) {
    const void* tsa = FindContentAsset(symbol);
    if (!tsa) {
        PORT_LOG_LIMITED(1, "[ui] the sound room's %s is not in the asset table: not shown\n", symbol);
        return;
    }
    CallARM_FillTileRect(map + (y & 31) * 32 + (x & 31), tsa, 0x1000);
}
void PutPanel(const char* symbol, int x, int y) { PutPanelInto(BG_GetMapBuffer(1), symbol, x, y); }
// A scratch map holding the three panels apart from each other. SoundRoomUi_InitMainUiSlideOut
// fills it, and the slides in both directions copy their rectangles out of it.
u16* PanelMap() { return HlvPtr<u16>(kSoundRoomFrameTmBuffer); }
// A copy of the song numbers, which start at column 12. The free columns to their left take the
// completion line in rows 0 and 1.
u16* Bg2Copy() { return HlvPtr<u16>(kSoundRoomBg2TmBuffer); }

void LoadSprites(const char* image, const char* palette, u32 vram, int bank, int banks) {
    const void* img = FindContentAsset(image);
    const void* pal = FindContentAsset(palette);
    // Both assets must be found before anything is loaded, so graphics are never left with a
    // foreign palette or the reverse.
    if (!img || !pal) {
        PORT_LOG_LIMITED(1, "[ui] the sound room's %s is not in the asset table: not shown\n", img ? palette : image);
        return;
    }
    Decompress(img, HlvPtr<void>(vram));
    // Object palettes follow the 16 background banks, 32 bytes each: object bank 12 starts at byte
    // 896.
    CopyToPaletteBuffer(pal, (16 + bank) * 32, banks * 32);
}

// ---- Playing ----

void PlayRow(SoundRoomProc* p, int row) {
    // While a music change is still running the request is dropped and the playing row, counter
    // and title stay as they were. Availability is not tested here; callers pick an available row
    // first.
    if (MusicProc4Exists()) return;
    p->playing = (u8)row;
    // Counting starts at 1 because TickCurrentSongTime takes 0 to mean stopped and would never
    // advance it.
    p->playCounter = 1;
    ChangeBgm(gSoundRoomTable[row].songId, 256, 256, 32, nullptr);
    DrawSongTitle(p);
}

void StopPlaying(SoundRoomProc* p) {
    p->playing = kNoRow;
    p->playCounter = 0;
    Sound_FadeOutBGM(1);
}

void PlayNextShuffled(SoundRoomProc* p) {
    const u8* order = SoundRoomShuffleBuffer();
    // At the end marker the order starts over. If the first entry is the marker too, the order is
    // empty and nothing is played. With the order 7, 3, 255 the songs alternate: 7, 3, 7, 3.
    if (order[p->shufflePos] == kShuffleEnd) p->shufflePos = 0;
    const int row = order[p->shufflePos];
    if (row == kShuffleEnd) return;
    Sound_FadeOutBGM(2);
    PlayRow(p, row);
    p->shufflePos = (u8)(p->shufflePos + 1);
    if (p->shufflePos >= kSoundRoomRowMax || order[p->shufflePos] == kShuffleEnd) p->shufflePos = 0;
}

// ---- Workers ----

void TickCurrentSongTime(Proc* proc) {
    // The counter lives in the parent, the sound room's own proc, so this worker must be started
    // as its child. It advances only while nonzero, which lets StopPlaying halt it by writing 0.
    if (SoundRoomProc* p = Room(proc->parent); p->playCounter) p->playCounter++;
}
const ProcCmd gProcScr_TickCurrentSongTime[] = {PROC_REPEAT(TickCurrentSongTime), PROC_END};

// The place in the PCM ring where the next step goes on reading. It is not reset when the screen
// opens; SoundRoom_VolumeGraphStep keeps it below kPcmRingSide.
int sVolumeGraphPosition;
void VolumeGraph_Loop(Proc*) {
    const SoundInfo* info = &gSoundInfo;
    SoundRoom_VolumeGraphStep(info->pcmBuffer, info->pcmBuffer + kPcmRingSide, &sVolumeGraphPosition);
}
const ProcCmd gProcScr_VolumeGraphBuffer[] = {PROC_REPEAT(VolumeGraph_Loop), PROC_END};

// The title's pieces: the sprite text (32 x 16) and its backdrop (64 x 32), both through
// affine slot 0.
const u16 kTitleTextPiece[] = {1, 0x4100, 0x8000, 0};
const u16 kTitleBackPiece[] = {1, 0x4100, 0xC000, 0};

void DrawSongTitleSprites(int y, int scale) {
    // The scale is a divisor below, so small values and 0 draw nothing.
    if (scale <= 32) return;
    const int sin = SinLookup(0), cos = CosLookup(0);
    SetObjAffine(0, (s16)(cos * 16 / 256), (s16)(-sin * 16 / scale), (s16)(sin * 16 / 256), (s16)(cos * 16 / scale));
    for (int k = 0; k < 5; k++)
        PutSpriteExt(4, 36 + 32 * k, ((y + 8) & 0xFF), kTitleTextPiece, 0xB200 + 4 * k);
    // The backdrop's three 64-pixel pieces span x 24 to 215 and the text's five 32-pixel pieces x
    // 36 to 195, 8 lines lower to centre it in the height. Masking y to 8 bits lets a negative
    // position wrap: -10 becomes 246, and the lower part still shows at the top of the screen.
    for (int k = 0; k < 3; k++) PutSpriteExt(4, 24 + 64 * k, y & 0xFF, kTitleBackPiece, 0xCB00 + 8 * k);
}

// The shuffle panel: the banner, the seek bar with its indicator, the play time (m:ss).
void DrawShuffleSprites(const SoundRoomProc* p, int d) {
    // The banner moves against the title: as d falls from 18 to 12 on the way in, its y rises from
    // -44 to 4 while the seek bar comes up from below to y 132.
    PutSpriteExt(0, 4, ((100 - 8 * d) & 0xFF) | kObjSemiTransparent, gSprite_RandomModeBanner, 0x5000);
    const int b = 8 * d + 36;
    PutSprite(0, 124, b + 1, gSprite_MusicPlayer_SeekBar, 0x4000);
    int x = 124;
    // The extra 120 keeps the divisor above the song's length, so the indicator stops short of 66
    // pixels. For a length of 1800, count 960 gives 33 pixels and count 1800, where the next song
    // is due, gives 61.
    if (p->playing != kNoRow) x += p->playCounter * 66 / (gSoundRoomTable[p->playing].length + 120);
    PutSprite(0, x, b, gSprite_MusicPlayer_SeekBarIndicator, 0x4000);
    // The counter advances 60 to the second: 4530 is 75 seconds, shown as 1:15. The minutes have a
    // single digit, so ten minutes show as 0.
    const int seconds = p->playCounter / 60;
    PutSprite(0, 48, b, gSprite_MusicPlayer_Time, 0x4000);
    PutSprite(0, 48 + 40, b, gSpriteArray_MusicPlayer_TimeNumbers[seconds / 60 % 10], 0x4000);
    PutSprite(0, 48 + 48, b, gSprite_MusicPlayer_Colon, 0x4000);
    PutSprite(0, 48 + 56, b, gSpriteArray_MusicPlayer_TimeNumbers[seconds % 60 / 10], 0x4000);
    PutSprite(0, 48 + 64, b, gSpriteArray_MusicPlayer_TimeNumbers[seconds % 10], 0x4000);
}

void SoundRoom_DrawSprites(Proc* proc) {
    SoundRoomProc* p = Room(proc->parent);
    const int d = p->titleOffset, e = p->panelOffset;
    DrawSongTitleSprites(8 * d + 6, 256);
    if (p->shuffleActive) DrawShuffleSprites(p, d);
    else if (!p->handHidden) {
        // Follows the same 32 x 16 pixel grid as DrawSongList and subtracts the same scroll, so
        // the two have to be changed together.
        const int column = p->selected % kGridColumns, gridRow = p->selected / kGridColumns;
        DisplayUiHand(96 + 32 * column, 64 + 16 * gridRow - p->scroll);
    }
    PutSprite(11, 8 * e + 17, 88, gSprite_SoundRoom_AButtonPlay, 0x3000);
    PutSprite(11, 8 * e + 17, 104, gSprite_SoundRoom_StartButtonStop, 0x3000);
    PutSprite(11, 8 * e + 17, 120, gSprite_SoundRoom_SelectButtonRandom, 0x3000);
    // The level meters: full pieces, then the rest of the level.
    for (int m = 0; m < 2; m++) {
        // Only the newest entry of each channel's history is shown, a level from 0 to 47. Level 29
        // draws three full pieces, then tile 0x845 for the remaining 5 as the fourth piece, in
        // palette 14. The colour changes at the fourth and sixth pieces.
        const int level = gSoundRoomVolumeGraphBuffer[m * kVolumeHistoryLength + kVolumeHistoryLength - 1];
        if (level == 0) continue;
        const int x = 8 * e + 15, y = 64 + 8 * m;
        int piece = 0;
        for (; piece < level / 8; piece++)
            PutSprite(0, x + 8 * piece, y, gObject_8x8, 0x847 | (piece < 3 ? 13 : piece < 5 ? 14 : 15) << 12);
        PutSprite(0, x + 8 * piece, y, gObject_8x8, (0x840 + level % 8) | (piece < 3 ? 13 : piece < 5 ? 14 : 15) << 12);
    }
}
const ProcCmd gProcScr_SoundRoom_DrawSprites[] = {PROC_REPEAT(SoundRoom_DrawSprites), PROC_END};

// ---- The screen ----

void SoundRoomUi_Init(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    SetupBackgrounds(nullptr);
    ResetText();
    InitSystemTextFont();
    LoadUiFrameGraphics();
    BG_SetPriority(0, 0);
    BG_SetPriority(2, 1);
    BG_SetPriority(1, 2);
    BG_SetPriority(3, 3);
    gLCDControlBuffer.dispcnt |= 0x1F00;
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    // Clears the screen's own fields but not the proc header in front of them, which the running
    // script depends on. A cleared `playing` would mean row 0, hence the kNoRow set afterwards.
    memset(reinterpret_cast<u8*>(p) + offsetof(SoundRoomProc, available), 0,
           sizeof(SoundRoomProc) - offsetof(SoundRoomProc, available));
    p->playing = kNoRow;
    p->scrollSpeed = 4;
    // Without a record the saved one is loaded. This has to come before the title, the list, the
    // scroll bar and the percentage, which all read its results.
    SoundRoom_InitAvailability(p, nullptr);
    SoundRoomTexts* t = &gSoundRoomTexts;
    InitText(&t->completion, 5);
    InitText(&t->suffix, 2);
    InitSpriteTextFont(&t->font, HlvPtr<void>(0x06014000), 5);
    SetTextFontGlyphs(0);
    for (Text& s : t->sprite) InitSpriteText(&s);
    SetTextFont(nullptr);
    t->attrBase = 0xA200;
    DrawSongTitle(p);
    DrawSongList(p);
    StartMenuScrollBarExt(proc, 216, 72, 0x1000, 3);
    UpdateMenuScrollBarConfig(8, p->scroll, (p->rowCount + 3) / 4, kVisibleGridRows);
    PutPanel("Tsa_SoundRoomControlPanel", 1, 7);
    PutPanel("Tsa_SoundRoomSongListPanel", 11, 5);
    DrawCompletionPercent(p);
    LoadSprites("Img_PlayStatusSprites", "Pal_PlayStatusSprites", 0x06016000, 12, 1);
    LoadSprites("Img_SoundRoomUiElements", "Pal_SoundRoomUiElements", 0x06012000, 3, 3);
    LoadSprites("Img_SoundRoomVolumeGraph", "Pal_SoundRoomVolumeGraph", 0x06010800, 13, 3);
    BG_SetPosition(0, 0, 0);
    // Window 0 over the list's field: everything inside, everything but BG2 outside.
    gLCDControlBuffer.dispcnt |= 0x2000;
    // In each pair the first byte is the end and the second the start, so the window covers x 4 to
    // 239 and y 66 to 143. Numbers scrolling past the list's field are cut off there.
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 4;
    gLCDControlBuffer.winV[0] = 144;
    gLCDControlBuffer.winV[1] = 66;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x3B;
    Proc_Start(gProcScr_SoundRoom_DrawSprites, proc);
    SetBlendConfig(BLEND_ALPHA, 15, 3, 0);
    // The panels on BG1 are blended over BG3 with weights 15 and 3. The banner's semi-transparent
    // pieces use the same weights and second target.
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    StartMuralBackground(proc, nullptr, 14);
    StartGreenText(proc);
    memset(gSoundRoomVolumeGraphBuffer, 0, sizeof gSoundRoomVolumeGraphBuffer);
    Proc_Start(gProcScr_TickCurrentSongTime, proc);
    Proc_Start(gProcScr_VolumeGraphBuffer, proc);
    BG_EnableSyncByMask(0xF);
}

void SoundRoomUi_FadeIn(Proc* proc) { FadeInBlackSpeed04(proc); }
void SoundRoomUi_FadeOut(Proc* proc) { FadeToBlackSpeed04(proc); }
void SoundRoomUi_WaitMusicChange(Proc* proc) {
    // Holds the script until the music change in progress has ended, since PlayRow would ignore a
    // key pressed during it.
    if (!MusicProc4Exists()) Proc_Break(proc);
}

// A move of the selection by `delta` within the grid, the list scrolling a grid row when the
// selection reaches its first or fifth visible row.
void MoveSelection(SoundRoomProc* p, int delta) {
    const int to = p->selected + delta;
    // A target outside the list changes nothing, even if its grid row exists: with 10 songs,
    // moving down from 7 would give 11 and is refused.
    if (to < 0 || to >= p->rowCount) return;
    p->selected = (u8)to;
    PlayUiSoundEffect(kSoundMove);
    // The scroll is on a whole grid row here, as the key handler takes no keys while scrolling.
    // With scroll 32, moving to song 24 gives visible row 4, so the list scrolls on if an eighth
    // grid row exists. Only the direction is set; the key handler does the scrolling.
    const int visible = to / kGridColumns - p->scroll / 16;
    const int gridRows = (p->rowCount + 3) / 4;
    if (visible <= 0 && p->scroll > 0) p->scrollDir = -1;
    if (visible >= kVisibleGridRows - 1 && p->scroll / 16 + kVisibleGridRows < gridRows) p->scrollDir = 1;
    DrawSongTitle(p);
}

void SoundRoomUi_Loop_MainKeyHandler(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const bool fast = gKeyStatusPtr->heldKeys & L_BUTTON;
    p->scrollSpeed = fast ? 8 : 4;
    // While the list scrolls each frame ends here, so the selection cannot move until the scroll
    // reaches a multiple of 16.
    if (p->scrollDir) {
        p->scroll = (s16)(p->scroll + p->scrollDir * p->scrollSpeed);
        if (p->scroll % 16 == 0) p->scrollDir = 0;
        DrawSongList(p);
        UpdateMenuScrollBarConfig(8, p->scroll, (p->rowCount + 3) / 4, kVisibleGridRows);
        return;
    }
    const u16 pressed = gKeyStatusPtr->newKeys;
    // With L held the direction keys act on every frame they are down, otherwise at the repeat
    // rate. The buttons use new presses only, so holding A does not restart the song.
    const u16 keys = fast ? gKeyStatusPtr->heldKeys : gKeyStatusPtr->repeatedKeys;
    if (pressed & B_BUTTON) {
        Proc_Goto(proc, kLabelLeave);
    } else if (pressed & SELECT_BUTTON) {
        // With no song heard there is nothing to shuffle.
        if (p->count == 0) PlayUiSoundEffect(kSoundRefused);
        else if (!MusicProc4Exists()) Proc_Goto(proc, kLabelShuffle);
    } else if (pressed & A_BUTTON) {
        if (SoundRoom_IsAvailable(p, p->selected)) PlayRow(p, p->selected);
        else PlayUiSoundEffect(kSoundRefused);
    } else if (pressed & START_BUTTON) {
        StopPlaying(p);
    } else if (keys & DPAD_DOWN) {
        MoveSelection(p, kGridColumns);
    } else if (keys & DPAD_UP) {
        MoveSelection(p, -kGridColumns);
    } else if (keys & DPAD_LEFT) {
        // Left and right stop at the edges of the grid row: from song 4 left does not go back to
        // 3.
        if (p->selected % kGridColumns) MoveSelection(p, -1);
    } else if (keys & DPAD_RIGHT) {
        if (p->selected % kGridColumns != kGridColumns - 1) MoveSelection(p, 1);
    }
}

// The main view's slides: the panels, the song numbers and the completion line copied from
// their saved maps, s tiles (0 to 24) to the side, the control panel at two thirds of it.
void DrawMainUiSlide(SoundRoomProc* p, int s) {
    p->slide = (s8)s;
    p->titleOffset = (s8)(-(s / 3));
    p->panelOffset = (s8)(-(2 * s / 3));
    // The three maps are rebuilt from the saved copies on each frame, so
    // SoundRoomUi_InitMainUiSlideOut must have filled them. At s = 24 the title is 8 tiles up and
    // the control panel 16 tiles to the left.
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    CopyTmRectToBgClipped(PanelMap(), 0, 7, 1, 1 + p->panelOffset, 7, 10, 11);
    CopyTmRectToBgClipped(PanelMap(), 10, 5, 1, 11 + s, 5, 18, 14);
    CopyTmRectToBgClipped(Bg2Copy(), 12, 0, 2, 12 + s, 0, 16, 32);
    // The whole completion line, its 2-tile suffix (columns 9 and 10) included.
    CopyTmRectToBgClipped(Bg2Copy(), 0, 0, 0, 15 + s, 6, kCompletionWidth, 2);
    BG_SetPosition(2, -4, p->scroll % 256);
    PutMenuScrollBarAt(216 + 8 * s, 72);
    BG_EnableSyncByMask(0x7);
}
// The shuffle panel's slides: BG1 holds only the music player's panel, below the title.
void DrawShufflePanelSlide(SoundRoomProc* p, int s) {
    // At s = 24 the offset is 12, the resting place, with the panel at tile row 16; at s = 0 it is
    // 20, which puts the title at y 166, below the 160-line screen.
    p->titleOffset = (s8)(20 - s / 3);
    BG_Fill(BG_GetMapBuffer(1), 0);
    CopyTmRectToBgClipped(PanelMap(), 1, 25, 1, 3, p->titleOffset + 4, 24, 3);
    BG_EnableSync(1);
}
void SoundRoomUi_InitMainUiSlideOut(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    p->slideFrame = 0;
    BG_Fill(PanelMap(), 0);
    PutPanelInto(PanelMap(), "Tsa_SoundRoomControlPanel", 0, 7);
    PutPanelInto(PanelMap(), "Tsa_SoundRoomSongListPanel", 10, 5);
    PutPanelInto(PanelMap(), "Tsa_SoundRoomMusicPlayerPanel", 1, 25);
    // The copy of BG2 must come before the completion line is written into it, or it would
    // overwrite the line.
    memcpy(Bg2Copy(), BG_GetMapBuffer(2), 32 * 32 * sizeof(u16));
    DrawCompletionPercentAt(p, Bg2Copy());
    p->handHidden = 1;
}
void SoundRoomUi_Loop_MainUiSlideOut(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const int n = ++p->slideFrame;
    // The square makes the slide gather speed: frames 2, 4 and 8 give 1, 6 and 24 tiles.
    DrawMainUiSlide(p, 3 * n * n / 8);
    if (n >= 8) Proc_Break(proc);
}
void SoundRoomUi_StartShufflePlay(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    p->slideFrame = 0;
    p->playCounter = 0;
    // Set before the first song starts, because DrawSongTitle shows the playing row only in
    // shuffle mode. The order is then built from the game clock, and only after that can a song be
    // taken from it.
    p->shuffleActive = 1;
    SoundRoom_BuildShuffle(p, GetGameClock());
    PlayNextShuffled(p);
}
void SoundRoomUi_Loop_ShufflePlayUiSlideIn(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const int n = ++p->slideFrame;
    DrawShufflePanelSlide(p, 24 - 3 * (8 - n) * (8 - n) / 8);
    // Frame 7 already reaches the full 24, since 3 * 1 / 8 is 0 in whole numbers, so an eighth
    // frame would not move anything.
    if (n >= 7) {
        p->slideFrame = 0;
        Proc_Break(proc);
    }
}
void SoundRoomUi_Loop_ShufflePlayKeyHandler(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const u16 pressed = gKeyStatusPtr->newKeys;
    if (pressed & B_BUTTON) {
        Proc_Goto(proc, kLabelLeave);
    } else if (pressed & (SELECT_BUTTON | START_BUTTON)) {
        StopPlaying(p);
        Proc_Break(proc);
    } else if (pressed & (DPAD_RIGHT | DPAD_LEFT)) {
        // Left and right step through the available rows by number, not through the shuffled
        // order, and leave shufflePos alone. When this song ends, play goes on from the order's
        // own position.
        const int row = SoundRoom_StepAvailable(p, p->playing == kNoRow ? p->selected : p->playing,
                                                pressed & DPAD_RIGHT ? 1 : -1);
        if (row >= 0) PlayRow(p, row);
    } else if (p->playing != kNoRow && p->playCounter >= gSoundRoomTable[p->playing].length) {
        PlayNextShuffled(p);
    }
}
void SoundRoomUi_Loop_ShufflePlayUiSlideOut(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const int n = ++p->slideFrame;
    DrawShufflePanelSlide(p, 3 * (8 - n) * (8 - n) / 8);
    if (n >= 7) {
        // Cleared only once the panel has left, as the seek bar, time and banner are drawn only
        // while it is set.
        p->shuffleActive = 0;
        p->slideFrame = 0;
        Proc_Break(proc);
    }
}
void SoundRoomUi_InitMainUiSlideIn(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    p->slideFrame = 0;
    // Shuffle mode is off by now, so this changes the title back from the last played song to the
    // selected one.
    DrawSongTitle(p);
}
void SoundRoomUi_Loop_MainUiSlideIn(Proc* proc) {
    SoundRoomProc* p = Room(proc);
    const int n = ++p->slideFrame;
    DrawMainUiSlide(p, 3 * (8 - n) * (8 - n) / 8);
    if (n >= 7) {
        p->handHidden = 0;
        Proc_Break(proc);
    }
}
void SoundRoomUi_RestartTitleMusic(Proc* proc) {
    // Returning without a break repeats the call next frame, so the title music is requested only
    // after the previous change has ended.
    if (MusicProc4Exists()) return;
    ChangeBgm(kSongTitle, 192, 192, 24, nullptr);
    Proc_Break(proc);
}
void SoundRoomUi_OnEnd(Proc* proc) {
    EndMuralBackground();
    EndGreenText();
    while (proc->child) Proc_End(proc->child);
    Proc_EndEach(gProcScr_VolumeGraphBuffer);
}

}  // namespace

// ---- What the screen computes ----

bool SoundRoom_IsAvailable(const SoundRoomProc* p, int row) {
    // The range test comes first, so a negative or too large row gives false without reading the
    // bit array.
    return row >= 0 && row < kSoundRoomRowMax && (p->available[row / 32] >> (row % 32) & 1);
}

int SoundRoom_RowCount() {
    // The table ends at the first negative song id, or at kSoundRoomRowMax if there is none.
    int n = 0;
    while (n < kSoundRoomRowMax && gSoundRoomTable[n].songId >= 0) n++;
    return n;
}

void SoundRoom_InitAvailability(SoundRoomProc* p, const SoundRoomSaveData* record) {
    memset(p->available, 0, sizeof p->available);
    p->count = 0;
    p->rowCount = 0;
    const int rows = SoundRoom_RowCount();
    SoundRoomSaveData stored;
    // If the saved record fails verification, `valid` stays false and no song counts as heard, so
    // `stored` is never looked at. Rows with a predicate can still open.
    const bool valid = record || LoadAndVerifySoundRoomData(&stored);
    if (!record) record = &stored;
    int plain = 0;
    for (int row = 0; row < rows; row++) {
        const SoundRoomEnt& e = gSoundRoomTable[row];
        const bool heard = valid && IsSoundRoomSongUnlocked(record, e.songId);
        if (!e.predicate) {
            plain++;
            p->rowCount++;
        }
        if (heard || (e.predicate && e.predicate())) {
            SetAvailable(p, row);
            // Rows with a predicate add neither to count nor to rowCount, so they cannot push the
            // percentage past 100. It is rounded down: 37 of 98 songs give 37, and 100 appears
            // only when all the plain songs are heard.
            if (!e.predicate) p->count++;
        }
    }
    p->percent = (u8)(plain ? p->count * 100 / plain : 0);
}

bool SoundRoom_BuildShuffle(SoundRoomProc* p, u32 clock) {
    u8* order = SoundRoomShuffleBuffer();
    int count = 0;
    for (int k = 0; k < kSoundRoomRowMax; k++) {
        // Collecting starts at a row taken from the clock and wraps around the table, so even
        // before the swaps the order varies. The same clock and the same available rows give the
        // same order.
        const int row = (int)((clock + k) % kSoundRoomRowMax);
        if (SoundRoom_IsAvailable(p, row)) order[count++] = (u8)row;
    }
    order[count < kSoundRoomRowMax ? count : kSoundRoomRowMax - 1] = kShuffleEnd;
    p->shufflePos = 0;
    // An empty order must leave here, because count is a divisor in the swaps.
    if (count == 0) return false;
    u32 x = clock + 123;
    for (int swap = 0; swap < 256; swap++) {
        // x stays below 32768, so x / 256 is 0 to 127 before it is reduced to a position. With
        // clock 0 and 10 songs, x goes 123, 1600, 20801, giving positions 6 and 1 to swap.
        x = (x * 13 + 1) % 32768;
        const int a = (int)(x / 256) % count;
        x = (x * 13 + 1) % 32768;
        const int b = (int)(x / 256) % count;
        if (a == b) continue;
        const u8 t = order[a];
        order[a] = order[b];
        order[b] = t;
    }
    // Starts the order at the song under the cursor when it is available, so that one is played
    // first; otherwise at position 0.
    if (SoundRoom_IsAvailable(p, p->selected))
        for (int i = 0; i < count; i++)
            if (order[i] == p->selected) p->shufflePos = (u8)i;
    return true;
}

int SoundRoom_StepAvailable(const SoundRoomProc* p, int row, int dir) {
    for (int k = 1; k <= kSoundRoomRowMax; k++) {
        // The second remainder brings negative values back into range: one step down from row 0
        // gives the table's last row. The final step returns to the starting row, so a sole
        // available song finds itself.
        const int r = ((row + dir * k) % kSoundRoomRowMax + kSoundRoomRowMax) % kSoundRoomRowMax;
        if (SoundRoom_IsAvailable(p, r)) return r;
    }
    return -1;
}

void SoundRoom_VolumeGraphStep(const s8* right, const s8* left, int* position) {
    s8* samples = HlvPtr<s8>(kSoundRoomWaveSamples);
    // Start values outside the possible range, so the first sample replaces both.
    int lo[2] = {255, 255}, hi[2] = {-256, -256};
    int at = *position;
    for (int i = 0; i < 224; i++) {
        // Maps a signed sample from -128..127 to 0..127, with silence at 64. The other channel is
        // mirrored below zero, which does not affect the range measured later.
        const int a = ((u8)right[at] + 128) % 256 / 2;
        const int b = -16 - ((u8)left[at] + 128) % 256 / 2;
        samples[2 * i] = (s8)a;
        samples[2 * i + 1] = (s8)b;
        lo[0] = a < lo[0] ? a : lo[0];
        hi[0] = a > hi[0] ? a : hi[0];
        lo[1] = b < lo[1] ? b : lo[1];
        hi[1] = b > hi[1] ? b : hi[1];
        // Wraps sample by sample, so a step may begin anywhere in the ring and run over its end.
        if (++at >= kPcmRingSide) at = 0;
    }
    *position = at;
    for (int m = 0; m < 2; m++) {
        const int range = hi[m] - lo[m];
        u8* history = gSoundRoomVolumeGraphBuffer + m * kVolumeHistoryLength;
        memmove(history, history + 1, kVolumeHistoryLength - 1);
        // The level is the spread between lowest and highest sample, capped at 63 and scaled to
        // 0..47 to fit the meter's six pieces. Samples from -20 to 20 map to 54..74, a spread of
        // 20 and a level of 15; a constant signal gives 0.
        history[kVolumeHistoryLength - 1] = (u8)((range < 63 ? range : 63) * 3 / 4);
    }
}

// ---- The script ----

// clang-format off
const ProcCmd gProcScr_SoundRoomUi[] = {
    PROC_YIELD,
    PROC_CALL(SoundRoomUi_Init),
    PROC_CALL(SoundRoomUi_FadeIn),
    PROC_REPEAT(SoundRoomUi_WaitMusicChange),
PROC_LABEL(kLabelMain),
    PROC_REPEAT(SoundRoomUi_Loop_MainKeyHandler),
PROC_LABEL(kLabelShuffle),
    PROC_CALL(SoundRoomUi_InitMainUiSlideOut),
    PROC_REPEAT(SoundRoomUi_Loop_MainUiSlideOut),
    PROC_CALL(SoundRoomUi_StartShufflePlay),
    PROC_REPEAT(SoundRoomUi_Loop_ShufflePlayUiSlideIn),
    PROC_SLEEP(16),
    PROC_REPEAT(SoundRoomUi_Loop_ShufflePlayKeyHandler),
    PROC_REPEAT(SoundRoomUi_Loop_ShufflePlayUiSlideOut),
    PROC_CALL(SoundRoomUi_InitMainUiSlideIn),
    PROC_REPEAT(SoundRoomUi_Loop_MainUiSlideIn),
    PROC_SLEEP(16),
    PROC_GOTO(kLabelMain),
PROC_LABEL(kLabelLeave),
    PROC_REPEAT(SoundRoomUi_RestartTitleMusic),
    PROC_CALL(SoundRoomUi_FadeOut),
    PROC_CALL(SoundRoomUi_OnEnd),
    PROC_YIELD,
    PROC_END,
};
// clang-format on

void StartSoundRoomScreen(Proc* parent) { Proc_StartBlocking(gProcScr_SoundRoomUi, parent); }
