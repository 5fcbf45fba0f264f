// The dungeon record screen: labels, the run column and the record column; the running time
// from the map menu; after a clear the clear count, the enemy tally and each beaten best
// figure moved into the record column.
#include "game/ui/recordscreen.h"
#include "game/save/savedraw.h"
#include <string.h>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/spline.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/opening/opening.h"
#include "game/ui/dungeon.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/sound_driver.h"

namespace {

// Fills a run column and a record column on BG0 and, after a clear, animates the figures that
// changed. Two proc scripts at the end drive it: both save the clock, suspend the map and call
// SetupDungeonRecordUi, then one loops on the time row until a key while the other blocks on the
// sequence in Seq_Loop. The run's figures come from DungeonRecord_CurrentRun, which needs the
// clock that SaveClock stored, so SaveClock has to stay the first step. The sequence changes only
// what is drawn; the stored record is read and left as it is.
constexpr int kSongRecord = 64, kSoundFly = 128, kSoundLand = 118, kSoundTally = 116;
constexpr u16 kMsgRunHeading = 517, kMsgRecordHeading = 518, kMsgClears = 519, kMsgColon = 525;
// Tile columns of the last digit, not the first: fields are right-aligned and grow to the left.
constexpr int kRunColumn = 16, kRecordColumn = 26;

struct RowInfo {
    u16 msg;
    u8 y;
    // 0 selects the hh:mm:ss form, which takes eight tiles.
    u8 digits;
    DungeonField field;
};
// Indexed by the RECORD_ROW_ values, so the order must match that enum. Rows are two tiles apart
// because a digit is two tiles high.
constexpr RowInfo kRows[RECORD_ROW_COUNT] = {
    {520, 9, 5, DUNGEON_ENEMIES}, {521, 11, 5, DUNGEON_EXP}, {522, 13, 3, DUNGEON_UNITS},
    {523, 15, 3, DUNGEON_TURNS},  {524, 17, 0, DUNGEON_TIME},
};
constexpr int kClearsY = 7;

// The sequence's proc: its step, the frame in the step, the row, the tally.
struct RecordSeqProc {
    // Covers the bytes every proc shares; the fields below overlay the rest, and the size check
    // keeps them within 108 bytes.
    u8 header[41];
    u8 step;           // 0x29
    // Counted up by Seq_Loop on each call. Each change of step sets it back to 0, so a step sees
    // its first frame as 0.
    u16 frame;         // 0x2A
    u8 row;
    u8 pad2D[3];
    s32 total;         // 0x30
    // Enemies of the run still to be counted into total; the tally ends when it reaches 0.
    s32 left;          // 0x34
    s16 flyX, flyY;    // 0x38: the flight's origin (the path's points are added to it)
    u8 flyTiles;       // 0x3C: the digits' tiles in flight (0: none)
    u8 flyPath;        // 0 the clear count's, 1 a new record's
};
static_assert(offsetof(RecordSeqProc, flyX) == 0x38 && sizeof(RecordSeqProc) <= 108);
RecordSeqProc* Seq(Proc* p) { return reinterpret_cast<RecordSeqProc*>(p); }

u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
// The mask keeps the index at 0 or 1.
DungeonFigures* Record() { return &gDungeonState.records[gDungeonState.kind & 1]; }

// Digits right-aligned ending at tile x (leading zeros blank but the last).
void PutValue(int x, int y, int digits, int value, int colour) {
    for (int i = 0; i < digits; i++) *Bg0(x - i, y) = 0;
    PutNumber(Bg0(x, y), colour, value);
}
// Seconds as hh:mm:ss ending at tile x, the colons shown or not.
void PutSeconds(int x, int y, int seconds, int colour, bool colons) {
    // 3725 seconds give 1, 2 and 5, shown as 01:02:05. Hours are not wrapped.
    const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    const char* colon = GetStringFromIndex(kMsgColon);
    // Eight cells x - 7 .. x: hh, a separator, mm, a separator, ss.
    for (int i = 0; i < 3; i++) {
        // With x = 16 the pairs end at tiles 10, 13 and 16, and the separators go to tiles 11 and
        // 14.
        PutNumber2Digit(Bg0(x - 6 + 3 * i, y), colour, parts[i]);
        if (i < 2) {
            u16* cell = Bg0(x - 5 + 3 * i, y);
            // A hidden colon is written as a blank character, not skipped, so that it erases the
            // colon of an earlier frame.
            PutSpecialChar(cell, colour, colons && colon[0] ? TEXT_SPECIAL_COLON : TEXT_SPECIAL_NOTHING);
        }
    }
}
void PutRowValue(int column, int row, int value, int colour, bool colons = true) {
    if (kRows[row].digits) PutValue(column, kRows[row].y, kRows[row].digits, value, colour);
    else PutSeconds(column, kRows[row].y, value, colour, colons);
    // PutValue and PutSeconds only write the tilemap buffer. Code that calls PutValue directly has
    // to request the sync itself.
    BG_EnableSync(0);
}

// Entries 0 to 5 are the row labels, 6 and 7 the two headings. They need InitText after each
// ResetText, before DrawLabels uses them.
Text sLabelTexts[8];

void DrawLabels() {
    const u16 labels[6] = {kMsgClears, kRows[0].msg, kRows[1].msg, kRows[2].msg, kRows[3].msg, kRows[4].msg};
    for (int i = 0; i < 6; i++) {
        ClearText(&sLabelTexts[i]);
        Text_SetColor(&sLabelTexts[i], 0);
        Text_DrawString(&sLabelTexts[i], GetStringFromIndex(labels[i]));
        // Gives rows 7, 9, 11, 13, 15 and 17: the clear count, then the y values of kRows.
        PutText(&sLabelTexts[i], Bg0(3, kClearsY + 2 * i));
    }
    const u16 headings[2] = {kMsgRunHeading, kMsgRecordHeading};
    for (int i = 0; i < 2; i++) {
        ClearText(&sLabelTexts[6 + i]);
        Text_SetColor(&sLabelTexts[6 + i], 0);
        Text_DrawString(&sLabelTexts[6 + i], GetStringFromIndex(headings[i]));
        PutText(&sLabelTexts[6 + i], Bg0(i ? 23 : 13, 5));
    }
}

void DrawColumns() {
    DungeonFigures run;
    DungeonRecord_CurrentRun(&run);
    // The clear count has no run figure, so only the record column gets one.
    PutValue(kRecordColumn, kClearsY, 3, GetDungeonField(Record(), DUNGEON_CLEARS), 2);
    for (int row = 0; row < RECORD_ROW_COUNT; row++) {
        PutRowValue(kRunColumn, row, GetDungeonField(&run, kRows[row].field), 2);
        const DungeonField recordField = row == RECORD_ROW_ENEMIES ? DUNGEON_ENEMIES : kRows[row].field;
        PutRowValue(kRecordColumn, row, GetDungeonField(Record(), recordField), 2);
    }
}

// Order matters here: the text system is reset before the texts are initialised, and the labels
// and values are drawn after that. EndDungeonRecordUi undoes the setup.
void SetupDungeonRecordUi(Proc* proc) {
    SetupBackgrounds(nullptr);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    // Each layer's priority is its own number, which puts BG0 with the text in front.
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
    LoadLegacyUiFrameGraphics();
    // Turns on the four backgrounds and the objects; the objects are needed for the flying digits.
    gLCDControlBuffer.dispcnt |= 0x1F00;
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);
    SetBlendConfig(BLEND_ALPHA, 6, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    ResetText();
    InitSystemTextFont();
    for (Text& t : sLabelTexts) InitText(&t, 8);
    StartGreenText(proc);
    DrawLabels();
    DrawColumns();
    StartFogBGScroll();
    // Copies background palette 0 to object palette 5 (banks of 32 bytes, objects starting at bank
    // 16), which is kFlyPalette. The flying digits are sprites and take their colours from there.
    CopyToPaletteBuffer(gPaletteBuffer, (16 + 5) * 32, 32);
    BG_EnableSyncByMask(0xF);
}

// Ends the children before the layers are cleared, so none of them goes on drawing into the
// emptied screen.
void EndDungeonRecordUi(Proc* proc) {
    EndGreenText();
    while (proc->child) Proc_End(proc->child);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    ResetText();
    // 512 bytes are the 16 background palettes; the object palettes after them are not touched.
    memset(gPaletteBuffer, 0, 512);
    EnablePaletteSync();
}

// ---- The running time ----

void DungeonRecord_RunningTimeLoop(Proc* proc) {
    DungeonFigures run;
    DungeonRecord_CurrentRun(&run);
    // The row is rewritten on each pass so that the separators can blink: the figure is worked out
    // at the saved clock, while the colons follow the current one.
    PutRowValue(kRunColumn, RECORD_ROW_TIME, GetDungeonField(&run, DUNGEON_TIME), 2, DungeonRecord_ColonsShown());
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) Proc_Break(proc);
}

// Runs only once the blocking sequence has ended. It looks at keys newly pressed in this frame, so
// a press during the animation does not close the screen.
void DungeonRecord_WaitKey(Proc* proc) {
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON)) Proc_Break(proc);
}

// ---- The sequence after a clear ----

enum { SEQ_CLEARS, SEQ_CLEARS_WAIT, SEQ_TALLY, SEQ_TALLY_WAIT, SEQ_ROW, SEQ_ROW_WAIT, SEQ_DONE };

// ---- The flying digits ----

// The clear count hops in place; a new record's figure flies from the run column to the
// record column (its points from 56 pixels left of the run value's first tile).
const s16 gDungeonRecordClearCountPathTimes[5] = {0, 7, 15, 22, 30};
// Pairs of x and y in whole screen pixels, since this flight is started with origin 0, 0. It ends
// on the point where it began, at frame 30.
const s32 gDungeonRecordClearCountPathPoints[5 * 2] = {152, 56, 141, 67, 150, 50, 163, 45, 152, 56};
const s16 gDungeonRecordNewRecordPathTimes[6] = {0, 5, 11, 33, 39, 45};
// Offsets to an origin 56 pixels right of the run value. The first point cancels the 56 and the
// last adds 24, so the figure travels 80 pixels, the ten tiles between columns 16 and 26.
const s32 gDungeonRecordNewRecordPathPoints[6 * 2] = {-56, 0, -70, 14, -74, 6, 38, -14, 42, -6, 24, 0};
constexpr int kFlyTile = 0x3E0, kFlyPalette = 5, kFlyMaxTiles = 8;   // two rows of eight tiles

// The digits' tiles of a field (tiles first .. first + count - 1 of BG0 row y) copied to
// object tiles, and the flight set up.
void StartFlight(RecordSeqProc* p, int first, int y, int count, int path, int originX, int originY) {
    // More tiles than this would run from the upper half's object tiles into the lower half's. The
    // widest field, the time, takes exactly eight.
    if (count > kFlyMaxTiles) count = kFlyMaxTiles;
    // The digits are two tiles high: the upper row's tiles first, then the lower row's.
    for (int half = 0; half < 2; half++)
        for (int i = 0; i < count; i++) {
            // Keeps the tile number and drops the flip and palette bits. The digits must already
            // stand in the tilemap, because their pictures are found through it.
            const int tile = *Bg0(first + i, y + half) & 0x3FF;
            memcpy(HlvPtr<u8>(0x06010000 + (u32)(kFlyTile + half * kFlyMaxTiles + i) * 32),
                   HlvPtr<u8>(0x06000000 + (u32)tile * 32), 32);
        }
    p->flyTiles = (u8)count;
    p->flyPath = (u8)path;
    p->flyX = (s16)originX;
    p->flyY = (s16)originY;
}

void PutFlight(const RecordSeqProc* p, int frame) {
    // Zero tiles means no flight is under way; Seq_Loop sets that on landing.
    if (!p->flyTiles) return;
    Spline spline;
    if (p->flyPath == 0) Spline_SetupChannels(&spline, 5, 2, gDungeonRecordClearCountPathTimes, gDungeonRecordClearCountPathPoints, nullptr);
    else Spline_SetupChannels(&spline, 6, 2, gDungeonRecordNewRecordPathTimes, gDungeonRecordNewRecordPathPoints, nullptr);
    s32 at[2];
    // Time is passed in fixed point with 4096 to a frame, while the key times are whole frames.
    Spline_Eval(&spline, frame * 4096, at);
    for (int half = 0; half < 2; half++)
        for (int i = 0; i < p->flyTiles; i++)
            PutSprite(0, p->flyX + at[0] + 8 * i, p->flyY + at[1] + 8 * half, gObject_8x8,
                      (kFlyTile + half * kFlyMaxTiles + i) | kFlyPalette << 12);
}

// The first tile and width of a row's field ending at column x.
int FieldTiles(int row) { return kRows[row].digits ? kRows[row].digits : 8; }
// The experience row ending at column 16 starts at 16 - 5 + 1 = 12, the time row at 16 - 8 + 1 =
// 9.
int FieldFirst(int x, int row) { return x - FieldTiles(row) + 1; }

void Seq_Init(Proc* proc) {
    RecordSeqProc* p = Seq(proc);
    DungeonFigures run;
    DungeonRecord_CurrentRun(&run);
    p->step = SEQ_CLEARS;
    p->frame = 0;
    // Starts at experience because the enemies have their own tally step.
    p->row = RECORD_ROW_EXP;
    p->total = GetDungeonField(Record(), DUNGEON_ENEMIES);
    p->left = GetDungeonField(&run, DUNGEON_ENEMIES);
    p->flyTiles = 0;
}

void Seq_Loop(Proc* proc) {
    RecordSeqProc* p = Seq(proc);
    DungeonFigures run;
    DungeonRecord_CurrentRun(&run);
    // f is the frame before counting, so 0 marks the first call in a step, where sounds and
    // flights are started.
    const int f = p->frame++;
    switch (p->step) {
    case SEQ_CLEARS:
        if (f == 0) {
            PlayUiSoundEffect(kSoundFly);
            StartFlight(p, kRecordColumn - 2, kClearsY, 3, 0, 0, 0);
        }
        PutFlight(p, f);
        if (f == 30) {
            p->flyTiles = 0;
            const int clears = GetDungeonField(Record(), DUNGEON_CLEARS);
            // Shows the stored count plus one, held at the maximum, without writing it back.
            // Colour 4 sets updated figures apart from the usual 2.
            PutValue(kRecordColumn, kClearsY, 3, clears < kDungeonMaxClears ? clears + 1 : clears, 4);
            BG_EnableSync(0);
            PlayUiSoundEffect(kSoundLand);
            p->step = SEQ_CLEARS_WAIT;
            p->frame = 0;
        }
        return;
    case SEQ_CLEARS_WAIT:
        if (f >= 30) p->step = SEQ_TALLY, p->frame = 0;
        return;
    case SEQ_TALLY:
        if (f == 0) PlayUiSoundEffect(kSoundTally);
        if (p->left > 0) {
            // Counts by two while more than 101 are left, then singly: 150 takes 25 frames to
            // reach 100 and 100 more to reach 0. A step of two therefore cannot pass zero.
            const int step = p->left > 101 ? 2 : 1;
            p->left -= step;
            p->total = p->total + step < kDungeonMaxEnemies ? p->total + step : kDungeonMaxEnemies;
            PutRowValue(kRunColumn, RECORD_ROW_ENEMIES, p->left, 2);
            PutRowValue(kRecordColumn, RECORD_ROW_ENEMIES, p->total, 2);
        } else if (f >= 2) {
            // The wait for frame 2 lets the sound start even if the run has no enemies to count.
            sx4SongNumStop(kSoundTally);
            p->step = SEQ_TALLY_WAIT;
            p->frame = 0;
        }
        return;
    case SEQ_TALLY_WAIT:
        if (f >= 40) p->step = SEQ_ROW, p->frame = 0;
        return;
    case SEQ_ROW:
        // Asked again on each frame of the flight; run and record do not change meanwhile, so the
        // answer holds. A row without a new record skips the flight but still gets the pause.
        if (!DungeonRecord_IsNewRecord(&run, Record(), p->row)) {
            p->step = SEQ_ROW_WAIT;
            p->frame = 0;
            return;
        }
        if (f == 0) {
            PlayUiSoundEffect(kSoundFly);
            const int first = FieldFirst(kRunColumn, p->row);
            StartFlight(p, first, kRows[p->row].y, FieldTiles(p->row), 1, 8 * first + 56, 8 * kRows[p->row].y);
        }
        PutFlight(p, f);
        // The drawn value replaces the sprites here, one frame before the path's last key.
        if (f == 44) {
            p->flyTiles = 0;
            PutRowValue(kRecordColumn, p->row, GetDungeonField(&run, kRows[p->row].field), 4);
            PlayUiSoundEffect(kSoundLand);
            p->step = SEQ_ROW_WAIT;
            p->frame = 0;
        }
        return;
    case SEQ_ROW_WAIT:
        if (f >= 25) {
            p->frame = 0;
            // After the time row the step becomes SEQ_DONE, and the next call breaks out of the
            // loop and lets the parent script go on.
            if (++p->row >= RECORD_ROW_COUNT) p->step = SEQ_DONE;
            else p->step = SEQ_ROW;
        }
        return;
    default: Proc_Break(proc); return;
    }
}

const ProcCmd sProcScr_DungeonRecord_UpdateNewRecordValues[] = {
    PROC_CALL(Seq_Init),
    PROC_REPEAT(Seq_Loop),
    PROC_END,
};

void DungeonRecord_StartSequence(Proc* proc) { Proc_StartBlocking(sProcScr_DungeonRecord_UpdateNewRecordValues, proc); }

void SaveClock(Proc*) { gDungeonRecordSavedClock = GetGameClock(); }
// Used by the script after a clear only, so the time spent on that screen is taken off the clock
// again. The menu script has no such step.
void RestoreClock(Proc*) { SetGameTime(gDungeonRecordSavedClock); }
void Record_LockGame(Proc*) { LockGame(); }
void Record_UnlockGame(Proc*) { UnlockGame(); }
void Record_HalfBlack(Proc*) { StartMidFadeToBlack(); }
void Record_FastToBlack(Proc*) { StartFastFadeToBlack(); }
void Record_FastFromBlack(Proc*) { StartFastFadeFromBlack(); }
void Record_SuspendMap(Proc*) { BMapDispSuspend(); }
void Record_ResumeMap(Proc*) { BMapDispResume(); }
void Record_RefreshMap(Proc*) { RefreshBMapGraphics(); }
void Record_EndMus(Proc*) { EndAllMus(); }
void Record_Song(Proc*) { StartBgm(kSongRecord, nullptr); }
// These four take the calling proc, unlike the fades above, which the scripts follow with
// WaitForFade.
void Record_FadeIn4(Proc* proc) { FadeInBlackSpeed04(proc); }
void Record_FadeIn16(Proc* proc) { FadeInBlackSpeed10(proc); }
void Record_FadeOut8(Proc* proc) { FadeToBlackSpeed08(proc); }
void Record_FadeOut16(Proc* proc) { FadeToBlackSpeed10(proc); }

}  // namespace

bool DungeonRecord_IsNewRecord(const DungeonFigures* run, const DungeonFigures* record, int row) {
    // Fewer units, turns or seconds are better, so a record without a clear has to lose outright,
    // or its empty figures could not be beaten.
    const bool none = GetDungeonField(record, DUNGEON_CLEARS) == 0;
    const DungeonField f = kRows[row].field;
    switch (row) {
    case RECORD_ROW_ENEMIES: return true;
    // Experience is the one compared figure where more is better. Ties are not records: the
    // comparisons are strict.
    case RECORD_ROW_EXP: return GetDungeonField(record, f) < GetDungeonField(run, f);
    default: return none || GetDungeonField(run, f) < GetDungeonField(record, f);
    }
}

void DungeonRecord_CurrentRun(DungeonFigures* out) {
    *out = gDungeonState.run;
    const u32 clock = GetGameClock();
    // The statistics are updated as if it were still the saved moment. The real clock must be put
    // back afterwards, or each call would turn the game time back.
    SetGameTime(gDungeonRecordSavedClock);
    UpdateDungeonStats(out);
    SetGameTime(clock);
}

// 95 ticks after the chapter's start leave 35, so the colons are hidden.
bool DungeonRecord_ColonsShown() { return (GetGameClock() - gPlaySt.chapterStartTime) % 60 < 30; }

// clang-format off
const ProcCmd sProcScr_DisplayDungeonRecord_AfterDungeonClear[] = {
    PROC_CALL(SaveClock),
    PROC_CALL(Record_LockGame),
    PROC_CALL(Record_HalfBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Record_SuspendMap),
    PROC_CALL(Record_EndMus),
    PROC_YIELD,
    PROC_CALL(Record_Song),
    PROC_CALL(SetupDungeonRecordUi),
    PROC_CALL(Record_FadeIn4),
    PROC_SLEEP(30),
    PROC_CALL(DungeonRecord_StartSequence),
    PROC_REPEAT(DungeonRecord_WaitKey),
    PROC_CALL(Record_FadeOut8),
    PROC_CALL(EndDungeonRecordUi),
    PROC_YIELD,
    PROC_CALL(Record_ResumeMap),
    PROC_CALL(Record_UnlockGame),
    PROC_CALL(RestoreClock),
    PROC_END,
};

// Ends the loop on a key and, unlike the script after a clear, also redraws the map graphics and
// fades the map back in before it unlocks the game.
const ProcCmd sProcScr_DisplayDungeonRecord_FromMenu[] = {
    PROC_CALL(SaveClock),
    PROC_CALL(Record_LockGame),
    PROC_CALL(Record_FastToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Record_SuspendMap),
    PROC_YIELD,
    PROC_CALL(SetupDungeonRecordUi),
    PROC_CALL(Record_FadeIn16),
    PROC_REPEAT(DungeonRecord_RunningTimeLoop),
    PROC_CALL(Record_FadeOut16),
    PROC_CALL(EndDungeonRecordUi),
    PROC_YIELD,
    PROC_CALL(Record_ResumeMap),
    PROC_CALL(Record_RefreshMap),
    PROC_CALL(Record_FastFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Record_UnlockGame),
    PROC_END,
};
// clang-format on

void StartDungeonRecordProcFromMenu() {
    // Blocking the open menu keeps it waiting under the screen; without one the script runs in
    // task tree 3.
    Proc* menu = Proc_Find(sProc_Menu);
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_FromMenu, menu ? menu : PROC_TREE(3));
}

void RecordDisplayAfterTowerCleared(Proc* parent) {
    Proc_StartBlocking(sProcScr_DisplayDungeonRecord_AfterDungeonClear, parent);
}
