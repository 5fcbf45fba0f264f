// The link arena's entry, state, main menu and shared helpers.
#include "game/link/linkarena.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/save/arenasave.h"
#include "game/save/gamesave.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kArenaChapter = 58;
constexpr int kSongLinkArena = 56;
// Entry and spread run to their frame counts. On exit the items travel for 16 frames and then rest
// until frame 32, when the script moves on.
constexpr int kEntryFrames = 32, kSpreadFrames = 16, kExitFrames = 16, kExitWait = 32;
constexpr int kSioFontTile = 0x06001800;
constexpr int kSioFontBank = 12;
constexpr int kMenuFaceId = 100;
constexpr int kSequenceTimeout = 60;
constexpr u16 kSequenceEnd = 0xFFFF;
// With kRowY this lays the rows out as a staircase: each row sits 24 pixels further left and 20
// pixels lower than the one before, from (120, 16) to (24, 96).
constexpr int kRowX[kSioMenuRows] = {120, 96, 72, 48, 24};
constexpr int kRowY[kSioMenuRows] = {16, 36, 56, 76, 96};
// The standard weapons by weapon rank (rank 4, staves, gets none).
constexpr u8 kNormalWeapons[8] = {0x01, 0x14, 0x1F, 0x2D, 0, 0x38, 0x3F, 0x45};

LinkArenaSt& St() { return gLinkArenaSt; }
// This cast and the one below are valid because the header asserts that both structs fit in a Proc
// and keep their fields at fixed offsets. A new field must stay within that size.
SioMenuProc* Menu(Proc* p) { return reinterpret_cast<SioMenuProc*>(p); }
SioMenuItemProc* Item(Proc* p) { return reinterpret_cast<SioMenuItemProc*>(p); }

// The monitor task the entry starts: nothing to watch on this platform.
const ProcCmd ProcScr_SioMonitor[] = {PROC_NAME("SIOMONITOR"), PROC_END};

}  // namespace

// ---- The battle map's flag and the chapter ----

int CheckInLinkArena() { return gBmSt.gameStateBits & kBmStLinkArena ? 1 : 0; }
void SetBmStLinkArenaFlag() { gBmSt.gameStateBits |= kBmStLinkArena; }
void UnsetBmStLinkArenaFlag() { gBmSt.gameStateBits &= (u8)~kBmStLinkArena; }
// Stores 0xFF, the value that marks the preparation item menu as closed, not zero.
void LinkArenaSt_ClearByte4() { St().prepDone = 0xFF; }

// Resets the battle state for the arena chapter. The memset also wipes gameStateBits, so the
// link-arena flag has to be set after it; with the two swapped, CheckInLinkArena would return 0.
void LABattleMap_InitChapter() {
    memset(&gBmSt, 0, 64);
    SetBmStLinkArenaFlag();
    ClearTraps();
    gPlaySt.faction = 0x40;
    gPlaySt.chapterIndex = kArenaChapter;
    gPlaySt.chapterTurnNumber = 0;
    // If the chapter has no data, the fog range and the weather keep the values they already had.
    if (const ChapterData* ch = GetROMChapterStruct(kArenaChapter)) {
        gPlaySt.chapterVisionRange = ch->initialFogLevel;
        gPlaySt.chapterWeatherId = ch->initialWeather;
    }
    InitChapterMap(kArenaChapter);
    gPlaySt.chapterStartTime = GetGameClock();
    gPlaySt.unk48 = 0;
}

void SetLinkArenaGameConfig() {
    // Keeps bits 0 to 4, clears bits 5 to 7, then sets bits 0, 4 and 6. For example 0xE2 becomes
    // 0x02 and then 0x53.
    gPlaySt.chapterStateBits2 = (u8)((gPlaySt.chapterStateBits2 & 0x1F) | 0x51);
    // The cleared low four bits include 0x02, the bit that makes SioPlaySoundEffect return without
    // playing, so the menu's cues are heard after this call.
    gPlaySt.config &= (u8)~0x0F;
    gPlaySt.config2 &= (u16)~0x1E;
}

// ---- Shared helpers ----

void SioPlaySoundEffect(int cue) {
    // Indexed by SioSoundCue, so the order must match that enum: error 108, cancel 107, confirm
    // 106, cursor 102.
    static const int kSongs[4] = {108, 107, 106, 102};
    if (cue < 0 || cue > 3 || (gPlaySt.config & 0x02)) return;
    PlayUiSoundEffect(kSongs[cue]);
}

// Writes one of the two help lines. A negative message stops after clearing the text, which is how
// a row with a single help line empties the second one.
void PutSioText(int message, int line) {
    if (line < 0 || line > 1) return;
    Text* text = &gSioTexts[line];
    ClearText(text);
    if (message >= 0) {
        Text_SetParams(text, 0, 0);
        Text_DrawString(text, GetStringFromIndex(message));
        PutText(text, BG_GetMapBuffer(2) + (16 + 2 * line) * 32 + 1);
        BG_EnableSyncByMask(4);
    }
}

// The texts belong to the current font, so SioMenu_Setup selects Font_SioSystemText before it
// calls this. The requested widths add up to 6 * 12 + 11 * 12 + 2 * 24 = 252.
void InitSioTexts() {
    for (int i = 0; i < 6; i++) InitText(&gSioOptionTexts[i], 12);
    for (Text& t : St().teamNameTexts) InitText(&t, 12);
    for (int i = 0; i < 2; i++) InitText(&gSioTexts[i], 24);
}

void InitSioBG() {
    static const u16 kConfig[] = {
        0x0000, 0x6000, 0, 0x0000, 0x6800, 0, 0x0000, 0x7000, 0, 0x8000, 0x7800, 0,
    };
    SetupBackgrounds(kConfig);
    // The low two bits of a background's control value are its priority. Giving each background
    // its own number puts BG0 in front and BG3 at the back.
    for (int bg = 0; bg < 4; bg++) gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | bg);
    ResetMapUiGraphics();
    // Byte offset 0x200 is where the object palettes begin, so this fills object palettes 8 and 9
    // (64 bytes, 32 each).
    if (const void* pal = FindContentAsset("Pal_LinkArenaRankIcons")) CopyToPaletteBuffer(pal, 0x200 + 8 * 32, 64);
    EnablePaletteSync();
}

// Clears BG0 to BG2 (sync mask 7) but resets the scroll of all four. BG3 keeps its tiles;
// ClearSioAllBGs is the variant that empties it as well.
void ClearSioBG() {
    for (int bg = 0; bg < 4; bg++) BG_SetPosition(bg, 0, 0);
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(7);
}
void ClearSioAllBGs() {
    ClearSioBG();
    BG_Fill(BG_GetMapBuffer(3), 0);
    BG_EnableSyncByMask(8);
}

// Returns the length without the terminator, though the terminator is copied too: "abc" returns 3
// and writes 4 bytes. The destination must have room for that, as nothing bounds the copy.
int SioStrCpy(const char* src, char* dst) {
    int n = 0;
    while ((dst[n] = src[n]) != 0) n++;
    return n;
}

void SioDrawNumber(Text* text, int x, int colour, int n) { Text_InsertDrawNumberOrBlank(text, x, colour, n); }

void SetSioSaveConfigB3() {
    u16 config = 0;
    ReadMultiArenaSaveConfig(&config);
    // Bit 0x08 is the one SioMenu_Setup tests to offer the fifth row, the rule settings. The value
    // is written to the save and mirrored in gSioSaveConfig so that both agree.
    config |= 0x08;
    WriteMultiArenaSaveConfig(config);
    gSioSaveConfig = config;
}

// Replaces the unit's whole inventory with one standard weapon for each weapon type it has a rank
// in. Types are taken in index order and at most five fit, so a unit with more ranked types goes
// without the later ones.
void SioSetNormalWeapons(Unit* unit) {
    if (!UNIT_IS_VALID(unit)) return;
    for (u16& item : unit->items) item = 0;
    int slot = 0;
    for (int rank = 0; rank < 8 && slot < 5; rank++) {
        if (rank == 4 || !unit->ranks[rank]) continue;
        // The weapon id is the low byte and 0xFF the high byte, so id 0x14 is stored as 0xFF14.
        // The slot advances just for types that are granted, which leaves no gaps.
        unit->items[slot++] = (u16)(kNormalWeapons[rank] | 0xFF << 8);
    }
}

void ClearKeyInputSequence() {
    memset(gKeyInputSequenceBuffer, 0, sizeof(u16) * 16);
    gCurrentKeyInSeqIndex = 0;
    gTargetKeyInSeqIndex = 0;
    gKeyInputSequenceTimer = 0;
}

// Follows progress through the list across frames, in globals, so it should be called once per
// frame. The whole mask of new keys must equal the entry: two keys pressed in the same frame do
// not match an entry for one of them.
int IsKeyInputSequenceComplete(const u16* list) {
    u16 fresh = gKeyStatusPtr->newKeys;
    if (!fresh) {
        // Counts frames without a new key. At the 60th in a row the progress is dropped and the
        // sequence has to be entered from its start.
        if (++gKeyInputSequenceTimer >= kSequenceTimeout) {
            gKeyInputSequenceTimer = 0;
            gTargetKeyInSeqIndex = 0;
        }
        return 0;
    }
    gKeyInputSequenceTimer = 0;
    gKeyInputSequenceBuffer[gCurrentKeyInSeqIndex & 15] = fresh;
    gCurrentKeyInSeqIndex = (gCurrentKeyInSeqIndex + 1) & 15;
    u32 matched = gTargetKeyInSeqIndex;
    // The list may hold up to 16 keys plus the end mark. After a full match the index rests on the
    // end mark, so the next key press fails this test and resets it; one entry of the sequence
    // therefore reports 1 once.
    if (matched < 16 && list[matched] != kSequenceEnd && list[matched] == fresh) {
        gTargetKeyInSeqIndex = ++matched;
        return list[matched] == kSequenceEnd ? 1 : 0;
    }
    // A wrong key is not tried again as the first entry. With a list of A, B, the presses A, A, B
    // fail: the second A resets the progress and B does not match entry 0.
    gTargetKeyInSeqIndex = 0;
    return 0;
}

void LoadLinkArenaFogPlaceholder() {
    // The 0x200 bytes end at 0x06014000, exactly where SioMenu_Setup puts the menu image, so a
    // larger limit would run into it.
    if (const void* img = FindContentAsset("Img_LinkArenaPlaceholder"))
        DecompressBounded(img, HlvPtr<void>(0x06013E00), 0x200);
}

// ---- The main menu ----

void GetSioMenuHelp(int row, bool teamsExist, int out[2]) {
    // Both lines start as empty, which is also the result for a row out of range. Without saved
    // teams every row gets message 1845 alone.
    out[0] = out[1] = -1;
    if (!teamsExist) {
        out[0] = 1845;
        return;
    }
    static const int kHelp[kSioMenuRows][2] = {{1846, -1}, {1847, 1848}, {1849, -1}, {1850, -1}, {1851, -1}};
    if (row >= 0 && row < kSioMenuRows) {
        out[0] = kHelp[row][0];
        out[1] = kHelp[row][1];
    }
}

// Skips rows whose avail byte is 0. A held key stops at the end of the list, while a fresh press
// wraps round. With rows 0 to 3 available, Down on row 3 stays there when held and goes to row 0
// when fresh; if no other row is available the current one is returned.
int SioMenuNextRow(const SioMenuProc* menu, int key, bool fresh) {
    int row = menu->row;
    if (key == DPAD_UP) {
        for (int r = row - 1; r >= menu->firstRow; r--)
            if (menu->avail[r]) return r;
        if (!fresh) return row;
        for (int r = menu->lastRow; r > row; r--)
            if (menu->avail[r]) return r;
        return row;
    }
    if (key == DPAD_DOWN) {
        for (int r = row + 1; r <= menu->lastRow; r++)
            if (menu->avail[r]) return r;
        if (!fresh) return row;
        for (int r = 0; r < row; r++)
            if (menu->avail[r]) return r;
        return row;
    }
    return row;
}

namespace {

void DrawHelp(SioMenuProc* menu) {
    int help[2];
    GetSioMenuHelp(menu->row, menu->teamsExist, help);
    PutSioText(help[0], 0);
    PutSioText(help[1], 1);
}

// A negative fromRow starts each item at its own row. The target is the chosen row with toRow, the
// item's own row with eachOwn, and row 0 with neither; in that last case y follows the cubic curve
// instead of the square one.
void MoveItems(SioMenuProc* menu, int fromRow, bool eachOwn, bool toRow, int frame, int frames, int chosen) {
    for (int i = 0; i < kSioMenuRows; i++) {
        SioMenuItemProc* item = Item(menu->items[i]);
        if (!item) continue;
        int fx = kRowX[fromRow < 0 ? i : fromRow], fy = kRowY[fromRow < 0 ? i : fromRow];
        int tx = toRow ? kRowX[chosen] : kRowX[i], ty = toRow ? kRowY[chosen] : kRowY[i];
        if (!eachOwn && !toRow) {
            tx = kRowX[0];
            ty = kRowY[0];
        }
        item->x = (s16)Interpolate(INTERPOLATE_RSQUARE, fx, tx, frame, frames);
        item->y = (s16)Interpolate(toRow || eachOwn ? INTERPOLATE_RSQUARE : INTERPOLATE_RCUBIC, fy, ty, frame, frames);
    }
}

void SioMenuItem_Loop(Proc* proc) {
    SioMenuItemProc* item = Item(proc);
    static const u16 kObj[] = {1, 0x4000, 0xC000, 0};
    // Tile 0x200 corresponds to 0x06014000, where the menu image is decompressed. Each row's
    // picture starts 16 tiles after the previous one, so row 2 begins at 0x220.
    int tile = 0x200 + item->row * 16;
    int palette = item->state == 2 ? 4 : 3;
    PutSprite(4, item->x, item->y, kObj, tile | palette << 12);
    // Negative offsets climb back to zero by one per frame, so the -6 set by a press of Left is
    // gone after six frames.
    for (s16& a : item->arrow)
        if (a < 0) a++;
}

// Copies each state from menu->avail, so SioMenu_Setup must have filled that array first. All five
// rows get an item, since the animation steps use every entry of menu->items without a null check.
void StartItems(SioMenuProc* menu, int x, int y) {
    for (int i = 0; i < kSioMenuRows; i++) {
        SioMenuItemProc* item = Item(Proc_Start(ProcScr_SioMenuItem, reinterpret_cast<Proc*>(menu)));
        item->row = (u8)i;
        item->state = menu->avail[i];
        item->x = (s16)x;
        item->y = (s16)y;
        item->arrow[0] = item->arrow[1] = 0;
        menu->items[i] = reinterpret_cast<Proc*>(item);
    }
}

// Builds everything both the first opening and the return from a mode need; the callers differ
// just in where they place the items afterwards.
void SioMenu_Setup(SioMenuProc* menu) {
    LinkArenaSt& st = St();
    st.canBuild = 0;
    // canBuild becomes 1 if any of the three save slots is valid and past its first chapter.
    // Without working save memory the loop does not run and it stays 0.
    for (int slot = 0; gBoolSramWorking && slot < 3; slot++) {
        if (!IsSaveValid(slot)) continue;
        PlaySt ps;
        ReadGameSavePlaySt(slot, &ps);
        if (IsGameNotFirstChapter(&ps)) st.canBuild = 1;
    }
    ClearKeyInputSequence();
    u16 config = 0;
    // Without working save memory the configuration stays 0, which also hides the rule settings
    // row.
    if (gBoolSramWorking) ReadMultiArenaSaveConfig(&config);
    gSioSaveConfig = config;
    InitSioBG();
    ClearSioAllBGs();
    StartMuralBackground(reinterpret_cast<Proc*>(menu), nullptr, -1);
    if (const void* img = FindContentAsset("Img_LinkArenaMenu")) DecompressBounded(img, HlvPtr<void>(0x06014000), 0x4000);
    // Loads object palettes 3 to 5. SioMenuItem_Loop draws the selected item with palette 4 and
    // the others with 3.
    if (const void* pal = FindContentAsset("Pal_LinkArenaMenu")) CopyToPaletteBuffer(pal, 0x200 + 3 * 32, 3 * 32);
    EnablePaletteSync();
    InitTextFont(&Font_SioSystemText, HlvPtr<void>(kSioFontTile), (kSioFontTile - 0x06000000) / 32, kSioFontBank);
    SetTextFont(&Font_SioSystemText);
    InitSioTexts();
    menu->teamsExist = gBoolSramWorking && IsMultiArenaSaveReady() ? 1 : 0;
    menu->rulesShown = (config & 0x08) ? 1 : 0;
    menu->firstRow = 0;
    menu->lastRow = menu->rulesShown ? 4 : 3;
    for (int r = 0; r < kSioMenuRows; r++) menu->avail[r] = 0;
    menu->avail[0] = 1;
    for (int r = 1; r <= 3; r++) menu->avail[r] = menu->teamsExist;
    menu->avail[4] = menu->rulesShown;
    // Returns to the remembered row if it can still be selected, otherwise to row 0, which is
    // available in every case. If the menu was left on row 3 and no teams exist now, it opens on
    // row 0. The 2 written next marks the selection.
    menu->row = st.menuRow < kSioMenuRows && menu->avail[st.menuRow] ? st.menuRow : 0;
    menu->avail[menu->row] = 2;
    menu->frame = 0;
    SetBlendConfig(BLEND_ALPHA, 16, 4, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    // Turns off windows 0 and 1 and the object window, whose enable bits are the top three of the
    // display control.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    StartFace(3, kMenuFaceId, 208, 80, 2);
    StartBgm(kSongLinkArena, nullptr);
    SetLinkArenaGameConfig();
}

void SioMenu_Init(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    SioMenu_Setup(menu);
    StartItems(menu, -80, 160);
    StartLockingFadeFromBlack(16, proc);
}
void SioMenu_ResumePal(Proc*) { gSioPalAnimsPaused = 0; }
// Brings all items from (-80, 160), where SioMenu_Init placed them, to row 0's position, stacked
// on each other. The help text appears on the call after frame 32. The frame counter is reset here
// because the spread step counts from zero.
void SioMenu_Entry(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    if (menu->frame < kEntryFrames) {
        menu->frame++;
        MoveItems(menu, -1, false, false, menu->frame, kEntryFrames, 0);
        for (Proc* p : menu->items) {
            SioMenuItemProc* item = Item(p);
            item->x = (s16)Interpolate(INTERPOLATE_RSQUARE, -80, kRowX[0], menu->frame, kEntryFrames);
            item->y = (s16)Interpolate(INTERPOLATE_RCUBIC, 160, kRowY[0], menu->frame, kEntryFrames);
        }
        return;
    }
    DrawHelp(menu);
    menu->frame = 0;
    Proc_Break(proc);
}
// Fans the stacked items out from the selected row to their own rows. The stack must already be on
// that row or the items would jump: after the entry that is row 0, after a rebuild the row
// SioMenu_Rebuild used.
void SioMenu_Spread(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    if (menu->frame < kSpreadFrames) {
        menu->frame++;
        for (int i = 0; i < kSioMenuRows; i++) {
            SioMenuItemProc* item = Item(menu->items[i]);
            item->x = (s16)Interpolate(INTERPOLATE_RSQUARE, kRowX[menu->row], kRowX[i], menu->frame, kSpreadFrames);
            item->y = (s16)Interpolate(INTERPOLATE_RSQUARE, kRowY[menu->row], kRowY[i], menu->frame, kSpreadFrames);
        }
        return;
    }
    menu->frame = 0;
    Proc_Break(proc);
}

// Moves the selection and keeps menu->avail and the item's own state in step, because the sprite
// routine reads the latter. An unchanged row returns early, so a held key at the end of the list
// makes no sound.
void SetRow(SioMenuProc* menu, int row) {
    if (row == menu->row) return;
    SioPlaySoundEffect(SIO_SE_CURSOR);
    menu->avail[menu->row] = 1;
    Item(menu->items[menu->row])->state = 1;
    menu->row = (u8)row;
    menu->avail[row] = 2;
    Item(menu->items[row])->state = 2;
    DrawHelp(menu);
}

void SioMenu_Loop_HandleKeyInput(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    LinkArenaSt& st = St();
    u16 fresh = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (menu->row == LA_MODE_PRACTICE) {
        SioMenuItemProc* item = Item(menu->items[LA_MODE_PRACTICE]);
        if (fresh & DPAD_LEFT) {
            // teamCount runs through 0, 1, 2 for 2, 3, 4 teams and wraps at both ends: Left on 0
            // gives 2, Right on 2 gives 0.
            st.teamCount = (u8)(st.teamCount == 0 ? 2 : st.teamCount - 1);
            SioPlaySoundEffect(SIO_SE_CURSOR);
            item->arrow[0] = -6;
        } else if (fresh & DPAD_RIGHT) {
            st.teamCount = (u8)(st.teamCount >= 2 ? 0 : st.teamCount + 1);
            SioPlaySoundEffect(SIO_SE_CURSOR);
            item->arrow[1] = 0;
        }
    }
    // Movement follows the repeating keys, while the fresh bit tells SioMenuNextRow whether it may
    // wrap. This runs before the A button test, so Down and A in the same frame choose the new
    // row.
    if (repeated & DPAD_UP) SetRow(menu, SioMenuNextRow(menu, DPAD_UP, fresh & DPAD_UP));
    else if (repeated & DPAD_DOWN) SetRow(menu, SioMenuNextRow(menu, DPAD_DOWN, fresh & DPAD_DOWN));
    if (fresh & A_BUTTON) {
        SioPlaySoundEffect(SIO_SE_CONFIRM);
        st.mode = menu->row;
        menu->frame = 0;
        Proc_Break(proc);
    } else if (fresh & B_BUTTON) {
        SioPlaySoundEffect(SIO_SE_CANCEL);
        Sound_FadeOutBGM(2);
        st.mode = LA_MODE_LEAVE;
        menu->frame = 0;
        Proc_Break(proc);
    }
}

// Leaving skips the animation. Otherwise mode is a row from 0 to 4 and the items gather on it, the
// reverse of SioMenu_Spread, which lets SioMenu_Rebuild later start them from the same spot.
void SioMenu_Exit(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    int mode = St().mode;
    if (mode == LA_MODE_LEAVE) {
        Proc_Break(proc);
        return;
    }
    menu->frame++;
    if (menu->frame <= kExitFrames)
        for (int i = 0; i < kSioMenuRows; i++) {
            SioMenuItemProc* item = Item(menu->items[i]);
            item->x = (s16)Interpolate(INTERPOLATE_RSQUARE, kRowX[i], kRowX[mode], menu->frame, kExitFrames);
            item->y = (s16)Interpolate(INTERPOLATE_RSQUARE, kRowY[i], kRowY[mode], menu->frame, kExitFrames);
        }
    if (menu->frame >= kExitWait) Proc_Break(proc);
}

void SioMenu_FadeOut(Proc* proc) {
    // Set before the screen darkens and cleared by SioMenu_ResumePal once the menu has been set up
    // again.
    gSioPalAnimsPaused = 1;
    StartLockingFadeToBlack(16, proc);
}

void EndItems(SioMenuProc* menu) {
    for (Proc*& p : menu->items) {
        if (p) Proc_End(p);
        p = nullptr;
    }
}

// Takes the menu's screen down, then either closes the arena or starts the chosen mode. The items
// are ended in both cases, since a rebuild creates new ones.
void SioMenu_End(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    LinkArenaSt& st = St();
    EndMuralBackground();
    EndFaceById(3);
    EndItems(menu);
    if (st.mode == LA_MODE_LEAVE) {
        PORT_LOG_LIMITED(16, "[link] the link arena closes\n");
        BMapVSync_End();
        UnsetBmStLinkArenaFlag();
        if (!(gBmSt.gameStateBits & kBmStLinkArena)) PORT_LOG_LIMITED(16, "[link] the link-arena flag is cleared\n");
        // The monitor was started in tree 3 rather than under the menu, so it has to be ended
        // separately.
        Proc_EndEach(ProcScr_SioMonitor);
        Proc_End(proc);
        return;
    }
    st.menuRow = st.mode;
    // Indexed by the mode, so the order must match both LinkArenaMode and the menu rows.
    static const ProcCmd* const kModes[kSioMenuRows] = {ProcScr_SIOTERM, ProcScr_SIOPRA, ProcScr_SIOBAT, ProcScr_SIORESULT,
                                                         ProcScr_SIO_RuleSettings};
    // The menu's script waits until the mode's script ends, then goes on to label 1 and rebuilds
    // the screen.
    Proc_StartBlocking(kModes[st.mode < kSioMenuRows ? st.mode : 0], proc);
}

// Unlike SioMenu_Init, this stacks the items on the remembered row and draws the help at once,
// because the script then jumps to the spread and skips the entry.
void SioMenu_Rebuild(Proc* proc) {
    SioMenuProc* menu = Menu(proc);
    SioMenu_Setup(menu);
    StartItems(menu, kRowX[menu->row], kRowY[menu->row]);
    DrawHelp(menu);
    StartLockingFadeFromBlack(16, proc);
}

}  // namespace

// The repeat routine has no break, so an item keeps drawing until EndItems ends it.
extern const ProcCmd ProcScr_SioMenuItem[] = {
    PROC_NAME("SIOMENUITEM"),
    PROC_REPEAT(SioMenuItem_Loop),
    PROC_END,
};

// The fly-in plays once. After a mode ends, the script passes through label 1 and jumps back to
// label 2, looping until SioMenu_End ends the proc on leaving.
extern const ProcCmd ProcScr_SIOMENU[] = {
    PROC_NAME("SIOMENU"),
    PROC_LABEL(0),
    PROC_CALL(SioMenu_Init),
    PROC_YIELD,
    PROC_CALL(SioMenu_ResumePal),
    PROC_REPEAT(SioMenu_Entry),
    PROC_LABEL(2),
    PROC_REPEAT(SioMenu_Spread),
    PROC_REPEAT(SioMenu_Loop_HandleKeyInput),
    PROC_REPEAT(SioMenu_Exit),
    PROC_CALL(SioMenu_FadeOut),
    PROC_YIELD,
    PROC_CALL(SioMenu_End),
    PROC_YIELD,
    PROC_LABEL(1),
    PROC_CALL(SioMenu_Rebuild),
    PROC_YIELD,
    PROC_CALL(SioMenu_ResumePal),
    PROC_GOTO(2),
    PROC_END,
};

void StartLinkArenaMainMenu(Proc* parent) {
    LoadUiFrameGraphics();
    InitTextFont(&Font_SioSystemText, HlvPtr<void>(kSioFontTile), (kSioFontTile - 0x06000000) / 32, kSioFontBank);
    // Without working save memory there is no block to read or make (and no team to show).
    if (!gBoolSramWorking)
        PORT_LOG_LIMITED(4, "[link] save memory does not work: no teams are kept\n");
    else if (!IsMultiArenaSaveValid(kMultiArenaBlock))
        WriteNewMultiArenaSave();
    LinkArenaSt& st = St();
    st.teamCount = 0;
    st.teamChoice = 0;
    // Starting on row 0 matters for the first opening, as SioMenu_Entry stacks the items there and
    // the spread starts from the selected row.
    st.menuRow = 0;
    st.mode = 0;
    SetBmStLinkArenaFlag();
    // Clears the battle state, including the flag set just above, and sets that flag again itself.
    LABattleMap_InitChapter();
    BMapVSync_Start();
    gPlaySt.chapterStateBits &= (u8)~0x20;
    gPlaySt.config &= (u8)~0x0C;
    Proc_StartBlocking(ProcScr_SIOMENU, parent);
    Proc_Start(ProcScr_SioMonitor, PROC_TREE(3));
    PORT_LOG_LIMITED(16, "[link] the link arena opens (teams saved: %d)\n",
                      gBoolSramWorking ? IsMultiArenaSaveReady() : 0);
}
