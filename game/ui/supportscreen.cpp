// The support screen's lists: rows of the characters with partners from either source, the
// colours of their names, stepping between rows, and the sub-screen's partner rows.
#include "game/ui/supportscreen.h"
#include <string.h>
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/save/gsupport.h"
#include "game/save/sram.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/event/evquote.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

const SupportData* SupportOf(int charId) {
    const CharacterData* c = GetCharacterData(charId);
    return c ? c->supportData : nullptr;
}
// Slots are numbered below this count, which is cut to 7. A count above 0 also proves that the
// support record exists, which is why the loops over slots use SupportOf without a null check.
int PartnerCountOf(int charId) {
    const SupportData* s = SupportOf(charId);
    return s ? (s->supportCount < 7 ? s->supportCount : 7) : 0;
}

// The first unit of the character among the player's (indices 1-63), or null.
Unit* FirstUnitOf(int charId, u32 excluded) {
    for (int index = 1; index < 64; index++) {
        Unit* u = GetUnit(index);
        if (UNIT_IS_VALID(u) && UNIT_CHAR_ID(u) == charId && !(u->state & excluded)) return u;
    }
    return nullptr;
}

// Takes the class of the character's unit when one passes the state filter, otherwise the default
// class from the character's record, and 0 when there is no record either.
int GetSupportClassForCharId(int charId) {
    if (Unit* u = FirstUnitOf(charId, 0x10004)) return UNIT_CLASS_ID(u);
    const CharacterData* c = GetCharacterData(charId);
    return c ? c->defaultClass : 0;
}

// Returns null once the table is full, and both builders then stop adding rows. The row is cleared
// first, so slots past the character's partner count read as level 0 and flag 0.
SupportScreenUnit* NewRow(int charId, int classId) {
    if (sSupportScreenUnitCount >= kSupportScreenMaxRows) return nullptr;
    SupportScreenUnit* row = &sSupportScreenUnits[sSupportScreenUnitCount++];
    memset(row, 0, sizeof *row);
    row->charId = (u8)charId;
    row->classId = (u8)classId;
    return row;
}

}  // namespace

// Builds the rows from one of two sources. From the preparations they follow the player's units in
// index order, with current classes and levels; otherwise they follow the character ids, with
// default classes and the levels of the global save.
void SupportScreen_SetupUnits(int fromPrep) {
    memset(sSupportScreenUnits, 0, sizeof sSupportScreenUnits);
    sSupportScreenUnitCount = 0;
    if (fromPrep) {
        // Filled in a pass of its own, because a partner may stand later in the unit list than the
        // unit whose row is being built.
        bool present[256] = {};
        for (int index = 1; index < 64; index++) {
            Unit* u = GetUnit(index);
            if (UNIT_IS_VALID(u) && !(u->state & 0x10004)) present[UNIT_CHAR_ID(u)] = true;
        }
        for (int index = 1; index < 64; index++) {
            Unit* u = GetUnit(index);
            if (!UNIT_IS_VALID(u) || (u->state & 0x10004) || PartnerCountOf(UNIT_CHAR_ID(u)) == 0) continue;
            SupportScreenUnit* row = NewRow(UNIT_CHAR_ID(u), UNIT_CLASS_ID(u));
            if (!row) break;
            for (int slot = 0; slot < PartnerCountOf(row->charId); slot++) {
                const int partner = SupportOf(row->charId)->characters[slot];
                row->levels[slot] = (u8)GetUnitSupportLevel(u, slot);
                row->partnerClass[slot] = (u8)GetSupportClassForCharId(partner);
                row->partnerFlag[slot] = present[partner] ? 1 : 0;
            }
        }
        return;
    }
    GlobalSaveInfo info;
    // When the global save can't be read, the record is zeroed so that the loop below doesn't work
    // on uninitialized memory.
    if (!ReadGlobalSaveInfo(&info)) memset(&info, 0, sizeof info);
    // Character 0 is nobody, and a character without a record has no partners.
    for (int charId = 1; charId < 256; charId++) {
        const CharacterData* c = GetCharacterData(charId);
        if (!c || !GGM_IsCharacterKnown(charId, &info) || PartnerCountOf(charId) == 0) continue;
        SupportScreenUnit* row = NewRow(charId, c->defaultClass);
        if (!row) break;
        GetGlobalSupportListFromSave(charId, row->levels, &info);
        for (int slot = 0; slot < PartnerCountOf(charId); slot++) {
            const int partner = SupportOf(charId)->characters[slot];
            const CharacterData* p = GetCharacterData(partner);
            row->partnerClass[slot] = p ? p->defaultClass : 0;
            row->partnerFlag[slot] = GGM_IsCharacterKnown(partner, &info) ? 1 : 0;
        }
    }
}

// A row out of range has no partners, so callers that loop over the slots do nothing for it.
int GetSupportScreenPartnerCount(int row) {
    if (row < 0 || row >= sSupportScreenUnitCount) return 0;
    return PartnerCountOf(sSupportScreenUnits[row].charId);
}

int GetSupportScreenPartnerCharId(int row, int slot) {
    if (slot < 0 || slot >= GetSupportScreenPartnerCount(row)) return 0;
    return SupportOf(sSupportScreenUnits[row].charId)->characters[slot];
}

// Adds up the levels reached and compares them with a limit: exactly 5 from the preparations,
// otherwise the sum of the highest levels the pairs allow. With two partners of highest level 3 at
// levels 3 and 2, the total of 5 is ALL from the preparations but SOME elsewhere, where 6 is
// needed. A total of 0 is NONE, even if nothing can be reached.
int GetSupportScreenSupportStatus(int row, int fromPrep) {
    const int count = GetSupportScreenPartnerCount(row);
    int total = 0, reachable = 0;
    for (int slot = 0; slot < count; slot++) {
        total += sSupportScreenUnits[row].levels[slot];
        reachable += GetUnitsAverageSupportValue(sSupportScreenUnits[row].charId, GetSupportScreenPartnerCharId(row, slot));
    }
    if (fromPrep ? total == 5 : total == reachable && total > 0) return SUPPORT_STATUS_ALL;
    return total > 0 ? SUPPORT_STATUS_SOME : SUPPORT_STATUS_NONE;
}

// Stepping wraps at both ends: with 3 rows, the next after 2 is 0 and the one before 0 is 2. An
// empty list gives 0.
int GetNextSupportScreenUnit(int row) {
    if (sSupportScreenUnitCount <= 0) return 0;
    return row + 1 >= sSupportScreenUnitCount ? 0 : row + 1;
}
int GetPreviousSupportScreenUnit(int row) {
    if (sSupportScreenUnitCount <= 0) return 0;
    return row <= 0 ? sSupportScreenUnitCount - 1 : row - 1;
}

// Works out what the sub-screen shows for one row. A flag is 0 for a partner who is absent or
// unknown, 1 for one who is there and 2 for a dead one; 2 comes up only from the preparations.
// reachedKnown stays 0 there, which is what makes CanChoose refuse.
void SupportSubScreen_BuildPartners(int fromPrep, int row, SupportSubScreenPartners* out) {
    memset(out, 0, sizeof *out);
    out->count = (u8)GetSupportScreenPartnerCount(row);
    int total = 0, reachable = 0;
    for (int slot = 0; slot < out->count; slot++) {
        const int partner = GetSupportScreenPartnerCharId(row, slot);
        out->level[slot] = sSupportScreenUnits[row].levels[slot];
        total += out->level[slot];
        reachable += GetUnitsAverageSupportValue(sSupportScreenUnits[row].charId, partner);
        if (fromPrep) {
            // The filter here leaves out fewer units than the one for the rows, so that a dead
            // partner is still found and can get flag 2.
            Unit* u = FirstUnitOf(partner, 0x10000);
            out->flag[slot] = !u ? 0 : (u->state & US_DEAD) ? 2 : 1;
        } else {
            out->flag[slot] = sSupportScreenUnits[row].partnerFlag[slot];
            if (out->flag[slot]) out->reachedKnown = (u8)(out->reachedKnown + out->level[slot]);
        }
    }
    // From the preparations a character with 3 levels has 5 - 3 = 2 left. The result stops at 0,
    // since a negative number would wrap in the byte.
    const int left = (fromPrep ? 5 : reachable) - total;
    out->remaining = (u8)(left > 0 ? left : 0);
    out->cursor = 0;
    // The cursor on the first known partner with a level: a search from row 0 that counts it.
    for (int slot = 0; slot < out->count; slot++)
        if (out->flag[slot] && out->level[slot] > 0) {
            // The cursor packs the slot above a two-bit column, so slot 2 at column 0 is 8. It
            // stays 0 when no partner qualifies.
            out->cursor = (u8)(slot << 2);
            break;
        }
}

// Goes in the direction of step to the next partner who is known and has a level, without
// wrapping; if there is none the cursor is left alone. The column is kept where possible: from
// column 2 to a partner at level 1 it becomes 0.
void SupportSubScreen_MoveCursorToNextValidUnit(const SupportSubScreenPartners* p, u8* cursor, int step) {
    int column = *cursor & 3;
    for (int slot = (*cursor >> 2 & 7) + step; slot >= 0 && slot < p->count; slot += step) {
        if (!p->flag[slot] || p->level[slot] == 0) continue;
        if (column >= p->level[slot]) column = p->level[slot] - 1;
        *cursor = (u8)(slot << 2 | column);
        return;
    }
}

// ---- The screens ----

namespace {

// Both scripts share these labels. kLabelSub opens the sub-screen from the list, but starts a
// conversation from the sub-screen.
enum { kLabelSetup = 0, kLabelLoop = 1, kLabelSub = 2, kLabelLeave = 3, kLabelNext = 4, kLabelPrevious = 5 };
constexpr int kSoundMove = 101, kSoundConfirm = 106, kSoundCancel = 107, kSoundRefused = 108, kSoundSlide = 200;
constexpr u16 kMsgCollection = 1450, kMsgLevels = 1451, kMsgRemaining = 1452, kMsgTitle = 1453,
              kMsgCollectionSuffix = 1454, kMsgTactician = 618;
constexpr int kColumns = 3, kVisibleRows = 6, kSlideFrames = 10;
constexpr int kSongPrep = 0x34, kSongExtras = 0x43, kSongViewer = 9;
constexpr int kPalPresent = 12, kPalUnseen = 13, kPalDead = 15;
constexpr int kTileFace = 0x200, kPalFace = 11;   // below the tile maps, above the texts

SupportScreenProc* Screen(Proc* proc) { return reinterpret_cast<SupportScreenProc*>(proc); }
SupportSubScreenProc* Sub(Proc* proc) { return reinterpret_cast<SupportSubScreenProc*>(proc); }

// The texts of both screens (only one screen is up at a time).
SupportScreenTexts* Texts() { return &sSupportScreenTexts; }

// Coordinates wrap at 32 tiles like the background itself, so the list can be longer than the map:
// grid row 14 is at tile row 4 + 28 = 32, which lands on row 0.
u16* Bg(int bg, int x, int y) { return BG_GetMapBuffer(bg) + (y & 31) * 32 + (x & 31); }
const char* NameOf(int charId) {
    const CharacterData* c = GetCharacterData(charId);
    return GetStringFromIndex(c ? c->nameTextId : 0);
}
int StatusColour(int status) {
    return status == SUPPORT_STATUS_ALL ? TEXT_COLOR_SYSTEM_GREEN
         : status == SUPPORT_STATUS_SOME ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY;
}

void LoadRowSprites(int first, int count) {
    ResetUnitSprites();
    for (int i = first; i < first + count && i < sSupportScreenUnitCount; i++) UseUnitSprite(GetClassSMSId(sSupportScreenUnits[i].classId));
    ForceSyncUnitSpriteSheet();
    ApplyUnitSpritePalettes();
}

// ---- The main screen ----

// List row r of the grid at tile row 4 + 2r of BG2, which scrolls with the list.
void DrawGridRow(SupportScreenProc* p, int r) {
    // Both tile rows are cleared across the screen first, because a row of the map is used again
    // as the list scrolls and a short last row would keep old names.
    for (int x = 0; x < 30; x++) *Bg(2, x, 4 + 2 * r) = *Bg(2, x, 5 + 2 * r) = 0;
    for (int c = 0; c < kColumns; c++) {
        const int i = r * kColumns + c;
        if (r < 0 || i >= sSupportScreenUnitCount) break;
        // There are handles for seven rows, the six visible ones and the one scrolling in. Row 7
        // takes over those of row 0, and any seven rows in sequence never share one.
        Text* t = &Texts()->names[(r % 7) * kColumns + c];
        ClearText(t);
        Text_SetColor(t, StatusColour(GetSupportScreenSupportStatus(i, p->fromPrep)));
        Text_DrawString(t, NameOf(sSupportScreenUnits[i].charId));
        PutText(t, Bg(2, 5 + 8 * c, 4 + 2 * r));
    }
    BG_EnableSync(2);
}

// Rounds up: 7 characters give (7 - 1) / 3 + 1 = 3 rows.
int GridRows() { return sSupportScreenUnitCount ? (sSupportScreenUnitCount - 1) / kColumns + 1 : 0; }

void UpdateScroll(SupportScreenProc* p) {
    BG_SetPosition(2, 0, p->scroll);
    UpdateMenuScrollBarConfig(11, p->scroll, GridRows(), kVisibleRows);
}

void DrawCollection() {
    SupportScreenTexts* t = Texts();
    ClearText(&t->title);
    const char* title = GetStringFromIndex(kMsgTitle);
    Text_SetParams(&t->title, GetStringTextCenteredPos(128, title), TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->title, title);
    PutText(&t->title, Bg(0, 1, 1));
    ClearText(&t->collection);
    Text_SetColor(&t->collection, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->collection, GetStringFromIndex(kMsgCollection));
    PutText(&t->collection, Bg(0, 17, 1));
    const int percent = GetTotalSupportCollection();
    PutNumber(Bg(0, 17 + 7, 1), percent == 100 ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE, percent);
    ClearText(&t->suffix);
    Text_SetColor(&t->suffix, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->suffix, GetStringFromIndex(kMsgCollectionSuffix));
    PutText(&t->suffix, Bg(0, 17 + 8, 1));
    BG_EnableSync(0);
}

// The script runs this once, before the setup label. Coming back from the sub-screen repeats only
// the graphics setup, so the selection and the scroll survive.
void SupportScreen_OnInit(Proc* proc) {
    SupportScreenProc* p = Screen(proc);
    p->selected = 0;
    p->scroll = 0;
    p->pending = -1;
    p->scrollDir = 0;
    p->helpOpen = 0;
}

void SupportScreen_SetupUnitsCall(Proc* proc) {
    SupportScreen_SetupUnits(Screen(proc)->fromPrep);
    if (!Screen(proc)->fromPrep) SetTacticianName(GetStringFromIndex(kMsgTactician));
}

// Runs on entry and again after every visit to the sub-screen, so it has to rebuild everything
// that SupportScreen_OnEnd took down.
void SupportScreen_SetupGraphics(Proc* proc) {
    SupportScreenProc* p = Screen(proc);
    SetupBackgrounds(nullptr);
    ResetText();
    InitSystemTextFont();
    LoadUiFrameGraphics();
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    // The sub-screen leaves the row it ended on here. A value of -1 means none, and it is used up
    // at once so that a later setup doesn't apply it again.
    if (p->pending >= 0 && p->pending < sSupportScreenUnitCount) p->selected = (u8)p->pending;
    p->pending = -1;
    p->scrollDir = 0;
    p->helpOpen = 0;
    // The selection's row among the visible ones.
    const int row = p->selected / kColumns;
    // Scrolls just far enough to show the selection. Selection 20 is in row 6; with the scroll at
    // 0 the rows 0 to 5 are visible, so the scroll becomes 16 * (6 - 6 + 1) = 16 and rows 1 to 6
    // show.
    if (row < p->scroll / 16) p->scroll = (s16)(16 * row);
    if (row >= p->scroll / 16 + kVisibleRows) p->scroll = (s16)(16 * (row - kVisibleRows + 1));
    SupportScreenTexts* t = Texts();
    for (Text& name : t->names) InitText(&name, 5);
    InitText(&t->title, 16);
    InitText(&t->collection, 6);
    InitText(&t->suffix, 2);
    for (int r = p->scroll / 16; r < p->scroll / 16 + kVisibleRows; r++) DrawGridRow(p, r);
    DrawCollection();
    StartMenuScrollBarExt(proc, 224, 36, 0x1000, 3);
    UpdateScroll(p);
    LoadRowSprites(0, sSupportScreenUnitCount);
    LoadHelpBoxGfx(HlvPtr<void>(0x06014800), 10);
    if (sSupportScreenUnitCount) StartHelpPromptSprite(192, 1, 9, proc);
    // Window 0 keeps the grid inside its field.
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 128;
    gLCDControlBuffer.winV[1] = 32;
    // Inside the window every layer shows. Outside, 0x3B lacks bit 2, so BG2 with the names is
    // hidden there while sprites still show.
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x3B;
    StartMuralBackground(proc, nullptr, 14);
    BG_EnableSyncByMask(0xF);
}

// The scripts wait on this and on TalkRuns: a result of 1 holds them at the same step, 0 lets them
// go on.
int MusicChangeRuns(Proc*) { return MusicProc4Exists() ? 1 : 0; }
int TalkRuns(Proc*) { return EventEngineExists() ? 1 : 0; }

void SupportScreen_FadeIn(Proc* proc) { FadeInBlackSpeed10(proc); }
void SupportScreen_FadeOut(Proc* proc) { FadeToBlackSpeed10(proc); }

void SupportScreen_UpdateBlend(Proc*) {
    SetBlendConfig(BLEND_ALPHA, 14, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 1);
    SetBlendTargetB(0, 0, 0, 1, 0);
}

// The positions follow the grid, 64 pixels per column and 16 per row, less the scroll. Index 7 is
// row 2, column 1, which gives x = 84 and y = 68 at scroll 0.
int HandY(const SupportScreenProc* p, int index) { return 36 + 16 * (index / kColumns) - p->scroll; }
int HandX(int index) { return 20 + 64 * (index % kColumns); }

void OpenHelp(SupportScreenProc* p) {
    const CharacterData* c = GetCharacterData(sSupportScreenUnits[p->selected].charId);
    StartHelpBox(HandX(p->selected) + 16, HandY(p, p->selected), c ? c->descTextId : 0);
}

void PutGridSprites(SupportScreenProc* p) {
    for (int i = 0; i < sSupportScreenUnitCount; i++) {
        const int offset = 16 * (i / kColumns) - p->scroll;
        // Window 0 doesn't cut off sprites, so rows outside the field are skipped here. Offsets 0
        // to 80 are the six visible rows; a row that has begun to leave at the top has a negative
        // offset and disappears at once.
        if (offset < 0 || offset > 82) continue;
        PutUnitSpriteForClassId(4, 24 + 64 * (i % kColumns), 36 + offset, kPalPresent << 12, sSupportScreenUnits[i].classId);
    }
    SyncUnitSpriteSheet();
    if (sSupportScreenUnitCount) DisplayUiHand(HandX(p->selected), HandY(p, p->selected));
}

void SupportScreen_Loop_KeyHandler(Proc* proc) {
    SupportScreenProc* p = Screen(proc);
    const u16 pressed = gKeyStatusPtr->newKeys;
    PutGridSprites(p);
    // An empty list answers only to B, and the code below can rely on the selection being a real
    // row.
    if (sSupportScreenUnitCount == 0) {
        if (pressed & B_BUTTON) {
            PlayUiSoundEffect(kSoundCancel);
            Proc_Goto(proc, kLabelLeave);
        }
        return;
    }
    const bool fast = gKeyStatusPtr->heldKeys & L_BUTTON;
    // While the list scrolls, no key moves the selection or opens anything. Without L a row takes
    // four frames of 4 pixels, and the scroll stops at a multiple of 16.
    if (p->scrollDir) {
        p->scroll = (s16)(p->scroll + p->scrollDir * (fast ? 8 : 4));
        if (p->scroll % 16 == 0) p->scrollDir = 0;
        UpdateScroll(p);
        return;
    }
    // With the help box open, B and R close it and A does nothing, but the directions still work
    // and the box is opened again for the new selection further down.
    if (p->helpOpen) {
        if (pressed & (B_BUTTON | R_BUTTON)) {
            CloseHelpBox();
            p->helpOpen = 0;
            return;
        }
    } else if (pressed & R_BUTTON) {
        p->helpOpen = 1;
        OpenHelp(p);
        return;
    } else if (pressed & A_BUTTON) {
        PlayUiSoundEffect(kSoundConfirm);
        Proc_Goto(proc, kLabelSub);
        return;
    } else if (pressed & B_BUTTON) {
        PlayUiSoundEffect(kSoundCancel);
        Proc_Goto(proc, kLabelLeave);
        return;
    }
    const u16 keys = fast ? gKeyStatusPtr->heldKeys : gKeyStatusPtr->repeatedKeys;
    // A move is refused when there is no entry in that place. With 8 characters, Down from index 5
    // would need index 8, and Right from index 7 also has nothing to go to.
    const int at = p->selected, column = at % kColumns;
    int to = at;
    if (keys & DPAD_LEFT) {
        if (column > 0) to = at - 1;
    } else if (keys & DPAD_RIGHT) {
        if (column < kColumns - 1 && at + 1 < sSupportScreenUnitCount) to = at + 1;
    } else if (keys & DPAD_UP) {
        if (at >= kColumns) to = at - kColumns;
    } else if (keys & DPAD_DOWN) {
        if (at + kColumns < sSupportScreenUnitCount) to = at + kColumns;
    }
    if (to == at) return;
    PlayUiSoundEffect(kSoundMove);
    p->selected = (u8)to;
    const int row = to / kColumns, top = p->scroll / 16;
    // Moves change the row by at most one, so only the row coming into view has to be drawn. That
    // happens before the scroll starts, so its names are ready when it appears.
    if (row < top || row >= top + kVisibleRows) {
        DrawGridRow(p, row);
        p->scrollDir = row < top ? -1 : 1;
    }
    if (p->helpOpen) OpenHelp(p);
}

// The proc itself lives on when the sub-screen opens, so its children are ended here by hand;
// otherwise the next setup would start a second set. Window 0 is turned off because the sub-screen
// uses BG2 outside that field.
void SupportScreen_OnEnd(Proc* proc) {
    if (Screen(proc)->helpOpen) CloseHelpBox();
    Screen(proc)->helpOpen = 0;
    EndHelpPromptSprite();
    EndMenuScrollBar();
    EndMuralBackground();
    while (proc->child) Proc_End(proc->child);
    gLCDControlBuffer.dispcnt &= ~0x2000;
}

// The sub-screen blocks this script until it ends, and the script then goes back to the setup
// label.
void SupportScreen_StartUnitSubMenu(Proc* proc) {
    StartSupportUnitSubScreen(Screen(proc)->fromPrep, Screen(proc)->selected, proc);
}

void SupportScreen_RestartSourceScreenMusic(Proc* proc) {
    const bool prep = Screen(proc)->fromPrep;
    ChangeBgm(prep ? kSongPrep : kSongExtras, 256, prep ? 256 : 192, 24, nullptr);
}

// ---- The sub-screen ----

int CharOf(const SupportSubScreenProc* p) { return sSupportScreenUnits[p->row].charId; }
int CursorRow(const SupportSubScreenProc* p) { return p->partners.cursor >> 2 & 7; }
int CursorColumn(const SupportSubScreenProc* p) { return p->partners.cursor & 3; }
// Conversations can be replayed only outside the preparations, and only if some known partner has
// reached a level.
bool CanChoose(const SupportSubScreenProc* p) { return !p->fromPrep && p->partners.reachedKnown > 0; }

// Also called when the character changes, so it works from the current row and puts the cursor and
// the slide offset back to their starting values.
void SupportSubScreen_Init(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    SupportSubScreen_BuildPartners(p->fromPrep, p->row, &p->partners);
    p->swapOffset = 0;
    p->song = 0;
    // The conversations replayed here run at text speed 1.
    if (!p->fromPrep) {
        u8* play = reinterpret_cast<u8*>(&gPlaySt);
        play[0x40] = (u8)((play[0x40] & ~0x60) | 0x20);
    }
}

void DrawPartnerRow(SupportSubScreenProc* p, int slot) {
    SupportScreenTexts* t = Texts();
    const int y = 3 + 2 * slot, partner = GetSupportScreenPartnerCharId(p->row, slot);
    const int flag = p->partners.flag[slot], level = p->partners.level[slot];
    const int highest = GetUnitsAverageSupportValue(CharOf(p), partner);
    ClearText(&t->partners[slot]);
    ClearText(&t->letters[slot]);
    static const char* const kLetters[3] = {"C", "B", "A"};
    // An unknown or absent partner shows only dashes, which hides the name, the affinity and the
    // levels.
    if (flag == 0) {
        Text_SetColor(&t->partners[slot], TEXT_COLOR_SYSTEM_GRAY);
        Text_DrawString(&t->partners[slot], "-----");
        for (int i = 0; i < 3; i++) Text_InsertDrawString(&t->letters[slot], 8 * i, TEXT_COLOR_SYSTEM_GRAY, "-");
    } else {
        Text_SetColor(&t->partners[slot], flag == 2 ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE);
        Text_DrawString(&t->partners[slot], NameOf(partner));
        DrawIcon(Bg(0, 22, y), GetCharacterAffinityIcon(partner), 0x4000);
        for (int i = 0; i < 3; i++) {
            // At the highest level all three places are green; below it, the levels reached are
            // white and the others gray. At level 2 of 3, C and B are white and A is gray. A pair
            // that can reach only level 2 shows a dash in place of A.
            const int colour = level >= highest ? TEXT_COLOR_SYSTEM_GREEN : i < level ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY;
            Text_InsertDrawString(&t->letters[slot], 8 * i, colour, i < highest ? kLetters[i] : "-");
        }
    }
    PutText(&t->partners[slot], Bg(0, 16, y));
    PutText(&t->letters[slot], Bg(0, 25, y));
}

void SupportSubScreen_SetupGraphics(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    SetupBackgrounds(nullptr);
    ResetText();
    InitSystemTextFont();
    ResetIconGraphics();
    LoadIconPalettes(4);
    LoadUiFrameGraphics();
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    SupportScreenTexts* t = Texts();
    for (int i = 0; i < kGlobalSupportListMax; i++) {
        InitText(&t->partners[i], 6);
        InitText(&t->letters[i], 3);
    }
    InitText(&t->header[0], 5);
    InitText(&t->header[1], 6);
    InitText(&t->header[2], 6);
    const CharacterData* c = GetCharacterData(CharOf(p));
    if (c) PutFace80x72(Bg(2, 1, 4), c->portraitId, kTileFace, kPalFace);
    // The header: the name centred in 40 pixels, the levels reached, the levels left.
    const char* name = NameOf(CharOf(p));
    Text_SetParams(&t->header[0], GetStringTextCenteredPos(40, name), TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->header[0], name);
    PutText(&t->header[0], Bg(0, 1, 1));
    Text_SetColor(&t->header[1], TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->header[1], GetStringFromIndex(kMsgLevels));
    PutText(&t->header[1], Bg(0, 7, 1));
    Text_SetColor(&t->header[2], TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(&t->header[2], GetStringFromIndex(kMsgRemaining));
    PutText(&t->header[2], Bg(0, 13, 1));
    PutNumber(Bg(0, 13 + 7, 1), p->partners.remaining ? TEXT_COLOR_SYSTEM_BLUE : TEXT_COLOR_SYSTEM_GRAY, p->partners.remaining);
    ResetUnitSprites();
    for (int slot = 0; slot < p->partners.count; slot++) {
        DrawPartnerRow(p, slot);
        UseUnitSprite(GetClassSMSId(sSupportScreenUnits[p->row].partnerClass[slot]));
    }
    ForceSyncUnitSpriteSheet();
    ApplyUnitSpritePalettes();
    // This copies sprite palette 12, so it has to come after the unit sprite palettes have been
    // applied.
    SupportSubScreen_MakeDimmedObjPalette();
    StartMuralBackground(proc, nullptr, 14);
    // BG2 may still carry the scroll of the main list, so both page layers are put back to 0.
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(2, 0, 0);
    BG_EnableSyncByMask(0xF);
}

void SupportSubScreen_FadeIn(Proc* proc) { FadeInBlackSpeed10(proc); }
void SupportSubScreen_FadeOut(Proc* proc) { FadeToBlackSpeed10(proc); }

// Sprites don't move with the backgrounds, so the page's slide offset is added to each of them
// here. The hand is left out during a slide.
void PutSubScreenSprites(SupportSubScreenProc* p, bool hand) {
    for (int slot = 0; slot < p->partners.count; slot++) {
        const int flag = p->partners.flag[slot];
        const int pal = flag == 1 ? kPalPresent : flag == 2 ? kPalDead : kPalUnseen;
        PutUnitSpriteForClassId(4, 112 + p->swapOffset, 22 + 16 * slot, pal << 12,
                                sSupportScreenUnits[p->row].partnerClass[slot]);
    }
    SyncUnitSpriteSheet();
    if (hand && CanChoose(p)) DisplayUiHand(196 + 8 * CursorColumn(p) + p->swapOffset, 24 + 16 * CursorRow(p));
}

void SupportSubScreen_Loop_KeyHandler(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    const u16 pressed = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    PutSubScreenSprites(p, true);
    if (pressed & B_BUTTON) {
        PlayUiSoundEffect(kSoundCancel);
        Proc_Goto(proc, kLabelLeave);
        return;
    }
    if (repeated & R_BUTTON) {
        // The labels for next and previous mark the same place in the script, so the direction set
        // here is what tells the two apart.
        p->slideDir = 1;
        Proc_Goto(proc, kLabelNext);
        return;
    }
    if (repeated & L_BUTTON) {
        p->slideDir = -1;
        Proc_Goto(proc, kLabelPrevious);
        return;
    }
    // From the preparations there is no cursor: only B, L and R do anything.
    if (p->fromPrep) return;
    if (pressed & A_BUTTON) {
        if (!CanChoose(p)) {
            PlayUiSoundEffect(kSoundRefused);
            return;
        }
        PlayUiSoundEffect(kSoundConfirm);
        Proc_Goto(proc, kLabelSub);
        return;
    }
    if (!CanChoose(p)) return;
    const u8 before = p->partners.cursor;
    const int row = CursorRow(p), column = CursorColumn(p);
    if (repeated & DPAD_LEFT) {
        if (column > 0) p->partners.cursor = (u8)(row << 2 | (column - 1));
    } else if (repeated & DPAD_RIGHT) {
        // The last column is one below the level: level 2 allows columns 0 and 1, for
        // conversations 1 and 2.
        if (column < p->partners.level[row] - 1) p->partners.cursor = (u8)(row << 2 | (column + 1));
    } else if (repeated & DPAD_UP) {
        SupportSubScreen_MoveCursorToNextValidUnit(&p->partners, &p->partners.cursor, -1);
    } else if (repeated & DPAD_DOWN) {
        SupportSubScreen_MoveCursorToNextValidUnit(&p->partners, &p->partners.cursor, 1);
    }
    if (p->partners.cursor != before) PlayUiSoundEffect(kSoundMove);
}

// ---- A conversation ----

void SupportSubScreen_PrepareSupportConvo(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    const int partner = GetSupportScreenPartnerCharId(p->row, CursorRow(p));
    // The column counts from 0 and the support level from 1, hence the + 1, as in
    // SupportSubScreen_StartConvo. The song is kept because SupportSubScreen_RestoreMusic checks
    // whether the pair had one of its own.
    p->song = (u16)GetSupportTalkSong(CharOf(p), partner, CursorColumn(p) + 1);
    if (p->song) ChangeBgm(p->song, 256, 256, 16, nullptr);
    else ChangeBgm(kSongViewer, 256, 128, 16, nullptr);
}

// Runs once the screen is black. The partner data and the cursor stay in the proc, and the script
// returns to the setup label without the init, so the same conversation is still selected
// afterwards.
void SupportSubScreen_EndForConvo(Proc* proc) {
    EndMuralBackground();
    while (proc->child) Proc_End(proc->child);
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0x7);
}

void SupportSubScreen_StartConvo(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    StartSupportViewerTalk(CharOf(p), GetSupportScreenPartnerCharId(p->row, CursorRow(p)), CursorColumn(p) + 1);
}

void SupportSubScreen_RestoreMusic(Proc* proc) {
    ChangeBgm(kSongViewer, Sub(proc)->song ? 128 : 256, 256, 16, nullptr);
}

// ---- Changing character ----

void SupportSubScreen_SlideOutInit(Proc* proc) {
    Sub(proc)->slideFrame = 0;
    PlayUiSoundEffect(kSoundSlide);
    SetBlendConfig(BLEND_DARKEN, 0, 0, 0);
    SetBlendTargetA(1, 0, 1, 0, 1);
}

// Moves the whole page: scrolling the backgrounds by a positive number of tiles shifts the picture
// left, and the sprites get the opposite offset. With at most 8 tiles either way, the offset stays
// within -64 to 64 and fits its signed byte.
void SetPageOffset(SupportSubScreenProc* p, int tiles, int darkness) {
    p->swapOffset = (s8)(-8 * tiles);
    BG_SetPosition(0, 8 * tiles, 0);
    BG_SetPosition(2, 8 * tiles, 0);
    SetBlendConfig(BLEND_DARKEN, 0, 0, darkness);
}

// Out: the page eases away (R to the left, L to the right) and darkens; in: the next page
// eases in from the other side.
void SupportSubScreen_Loop_SlideOut(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    const int n = ++p->slideFrame;
    // The distance grows quickly and then slows: frame 1 gives 8 - 648 / 100 = 2 tiles, frame 5
    // gives 6 and frame 10 gives 8. The darkness rises evenly, from 1 to 8 to 16 at the same
    // frames.
    SetPageOffset(p, p->slideDir * (8 - (kSlideFrames - n) * (kSlideFrames - n) * 8 / 100), 16 * n / kSlideFrames);
    PutSubScreenSprites(p, false);
    if (n >= kSlideFrames) Proc_Break(proc);
}

// Runs while the page is fully dark, so the rebuild isn't seen. The old children go first, because
// the setup starts a new mural background.
void SupportSubScreen_ChangeCharacter(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    p->row = (u8)(p->slideDir > 0 ? GetNextSupportScreenUnit(p->row) : GetPreviousSupportScreenUnit(p->row));
    EndMuralBackground();
    while (proc->child) Proc_End(proc->child);
    SupportSubScreen_Init(proc);
    SupportSubScreen_SetupGraphics(proc);
    p->slideFrame = 0;
    SetBlendTargetA(1, 0, 1, 0, 1);
    // The new page starts on the opposite side: after R the offset is -8 tiles, which puts it 64
    // pixels to the right, still fully dark.
    SetPageOffset(p, -p->slideDir * 8, 16);
}

void SupportSubScreen_Loop_SlideIn(Proc* proc) {
    SupportSubScreenProc* p = Sub(proc);
    const int n = ++p->slideFrame;
    // The slide-out in reverse: the distance left is 6 tiles at frame 1, 2 at frame 5 and 0 from
    // frame 9 on, while the darkness falls from 15 to 8 to 0 at frame 10.
    SetPageOffset(p, -p->slideDir * ((kSlideFrames - n) * (kSlideFrames - n) * 8 / 100), 16 - 16 * n / kSlideFrames);
    PutSubScreenSprites(p, false);
    if (n >= kSlideFrames) {
        SetPageOffset(p, 0, 0);
        SetDefaultColorEffects();
        Proc_Break(proc);
    }
}

void SupportSubScreen_OnEnd(Proc* proc) {
    EndMuralBackground();
    while (proc->child) Proc_End(proc->child);
    // L and R may have changed the character, so the list is told which row to select when it
    // comes back.
    SupportScreen_SetPendingIndex(Sub(proc)->row);
}

}  // namespace

void SupportSubScreen_MakeDimmedObjPalette() {
    for (int i = 0; i < 16; i++) {
        const u16 c = gPaletteBuffer[(16 + kPalPresent) * 16 + i];
        // Halves each 5-bit colour channel. The shift pushes the low bit of one channel into the
        // top of the next, and the mask clears it: 0x7FFF becomes 0x3FFF, then 0x3DEF, which is 15
        // in each channel.
        gPaletteBuffer[(16 + kPalUnseen) * 16 + i] = (u16)((c >> 1) & 0x3DEF);
    }
    EnablePaletteSync();
}

// ---- The scripts ----

// clang-format off
const ProcCmd gProcScr_SupportScreen[] = {
    PROC_YIELD,
    PROC_CALL(SupportScreen_SetupUnitsCall),
    PROC_CALL(SupportScreen_OnInit),
    PROC_YIELD,
PROC_LABEL(kLabelSetup),
    PROC_CALL(SupportScreen_SetupGraphics),
    PROC_WHILE(MusicChangeRuns),
    PROC_CALL(SupportScreen_FadeIn),
    PROC_WHILE(MusicChangeRuns),
PROC_LABEL(kLabelLoop),
    PROC_CALL(SupportScreen_UpdateBlend),
    PROC_REPEAT(SupportScreen_Loop_KeyHandler),
    PROC_GOTO(kLabelLoop),
PROC_LABEL(kLabelSub),
    PROC_CALL(SupportScreen_FadeOut),
    PROC_CALL(SupportScreen_OnEnd),
    PROC_CALL(SupportScreen_StartUnitSubMenu),
    PROC_YIELD,
    PROC_GOTO(kLabelSetup),
PROC_LABEL(kLabelLeave),
    PROC_CALL(SupportScreen_RestartSourceScreenMusic),
    PROC_CALL(SupportScreen_FadeOut),
    PROC_CALL(SupportScreen_OnEnd),
    PROC_WHILE(MusicChangeRuns),
    PROC_END,
};

// The key loop never breaks by itself and is left only through the labels. A conversation goes
// back to the setup label and fades in again, while a change of character goes straight to the
// loop, because the slide has already brought the page in.
const ProcCmd gProcScr_SupportUnitSubScreen[] = {
    PROC_YIELD,
    PROC_CALL(SupportSubScreen_Init),
PROC_LABEL(kLabelSetup),
    PROC_CALL(SupportSubScreen_SetupGraphics),
    PROC_CALL(SupportSubScreen_FadeIn),
    PROC_WHILE(MusicChangeRuns),
PROC_LABEL(kLabelLoop),
    PROC_REPEAT(SupportSubScreen_Loop_KeyHandler),
PROC_LABEL(kLabelSub),
    PROC_CALL(SupportSubScreen_PrepareSupportConvo),
    PROC_CALL(SupportSubScreen_FadeOut),
    PROC_CALL(SupportSubScreen_EndForConvo),
    PROC_CALL(SupportSubScreen_StartConvo),
    PROC_WHILE(TalkRuns),
    PROC_CALL(SupportSubScreen_RestoreMusic),
    PROC_SLEEP(8),
    PROC_GOTO(kLabelSetup),
PROC_LABEL(kLabelNext),
PROC_LABEL(kLabelPrevious),
    PROC_CALL(SupportSubScreen_SlideOutInit),
    PROC_REPEAT(SupportSubScreen_Loop_SlideOut),
    PROC_CALL(SupportSubScreen_ChangeCharacter),
    PROC_REPEAT(SupportSubScreen_Loop_SlideIn),
    PROC_GOTO(kLabelLoop),
PROC_LABEL(kLabelLeave),
    PROC_CALL(SupportSubScreen_FadeOut),
    PROC_CALL(SupportSubScreen_OnEnd),
    PROC_END,
};
// clang-format on

namespace {
Proc* StartScreen(int fromPrep, Proc* parent) {
    Proc* proc = Proc_StartBlocking(gProcScr_SupportScreen, parent);
    // Set after the proc has been started, which is why the script yields before it builds the
    // rows from this value.
    if (proc) Screen(proc)->fromPrep = (u8)fromPrep;
    return proc;
}
}  // namespace

void StartSupportScreen(Proc* parent) { StartScreen(0, parent); }
void StartSupportScreenFromPrepScreen(Proc* parent) { StartScreen(1, parent); }

void StartSupportUnitSubScreen(int fromPrep, int row, Proc* parent) {
    Proc* proc = Proc_StartBlocking(gProcScr_SupportUnitSubScreen, parent);
    if (!proc) return;
    // As with the main screen, the script's first yield leaves time to fill in these fields before
    // SupportSubScreen_Init reads them.
    Sub(proc)->fromPrep = (u8)fromPrep;
    Sub(proc)->row = (u8)row;
}

// Does nothing when no main screen is running. The range is checked later, when the main screen
// sets up its graphics.
void SupportScreen_SetPendingIndex(int index) {
    if (Proc* proc = Proc_Find(gProcScr_SupportScreen)) Screen(proc)->pending = (s16)index;
}
