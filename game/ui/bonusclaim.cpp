// The bonus claim screen: the record's entries listed with their claim state, a target menu
// of the lords and the convoy for an item, gold credited at once, a popup for what was sent.
#include "game/ui/bonusclaim.h"
#include <string.h>
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/opening/opening.h"
#include "game/save/gamesave.h"
#include "game/save/sram.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Runs the screen as one proc whose three loops hand control to one another with Proc_Goto. The
// init reads the record into gGenericBuffer, packs the listed entries into the proc's shown bytes
// and collects the targets. The list loop then credits gold directly or opens the target loop for
// an item. A successful claim leads to the popup loop, which returns to the list, and B in the
// list leads to the fade and the clean-up. The record and the text handles share gGenericBuffer
// for as long as the screen runs, so nothing else may write to it meanwhile.
enum { kLabelList = 0, kLabelTargets = 1, kLabelPopup = 2, kLabelLeave = 100 };
enum { kKindItem = 0, kKindItemWithBit = 1, kKindGold = 2 };
constexpr int kSoundMove = 102, kSoundConfirm = 106, kSoundCancel = 107, kSoundItem = 90, kSoundGold = 185;
constexpr int kSoundHelpOpen = 112;   // the help box itself plays 113 as it closes
constexpr u16 kMsgSent = 2179, kMsgClaimed = 2191, kMsgCannotTake = 2192;
constexpr int kVisibleRows = 5;
// Shares a byte with the entry index: the top bit says claimable and the low seven bits are the
// index, which is why EntryOf masks with 0x7F.
constexpr u8 kClaimable = 0x80;
constexpr int kGoldItemSmall = 159, kGoldItemLarge = 160;

BonusClaimProc* Claim(Proc* proc) { return reinterpret_cast<BonusClaimProc*>(proc); }

// The record, read into the work buffer, and the screen's texts after it.
BonusContentData* Record() { return reinterpret_cast<BonusContentData*>(gGenericBuffer); }
// Lies at offset 0x200 of the buffer that also holds the record, so the record has to stay below
// that offset. The assert keeps the end of the texts within 0x2100.
struct BonusClaimTexts {
    Text rows[kVisibleRows];
    Text uses[kVisibleRows];
    Text targets[kBonusClaimMaxTargets];
    Text popup;
};
BonusClaimTexts* Texts() { return reinterpret_cast<BonusClaimTexts*>(gGenericBuffer + 0x200); }
static_assert(0x200 + sizeof(BonusClaimTexts) <= 0x2100);

int EntryOf(const BonusClaimProc* p, int row) { return p->shown[row] & 0x7F; }
bool Claimable(const BonusClaimProc* p, int row) { return p->shown[row] & kClaimable; }
int ItemIdOf(const BonusContentData* r, int entry) { return r->entries[entry].content[0]; }

// Updates both places that hold the claim state: the stored flags, where the bit is the entry
// index and not the shown row, and the proc's own byte. The next DrawRow therefore greys the row
// without building the list again.
void MarkClaimed(BonusClaimProc* p, int row) {
    SetBonusContentClaimFlags(GetBonusContentClaimFlags() | 1u << EntryOf(p, row));
    p->shown[row] &= (u8)~kClaimable;
}

u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }

// ---- Drawing ----

void DrawRow(BonusClaimProc* p, int row) {
    const int line = row - p->top;
    if (line < 0 || line >= kVisibleRows) return;
    BonusClaimTexts* t = Texts();
    const int y = 5 + 2 * line;
    ClearText(&t->rows[line]);
    ClearText(&t->uses[line]);
    if (row < p->shownCount) {
        const BonusContentEntry& e = Record()->entries[EntryOf(p, row)];
        const int item = ItemIdOf(Record(), EntryOf(p, row));
        // Reads the state from the record in the buffer, which BuildList leaves unchanged when it
        // stores entries as seen. The colour for new entries thus lasts for the whole visit.
        const bool claimable = Claimable(p, row), isNew = (e.state & 3) == 1;
        const int nameColour = !claimable ? 1 : isNew ? 4 : 0;
        const int usesColour = !claimable ? 1 : isNew ? 4 : 2;
        DrawIcon(Bg0(4, y), GetItemIconId(item), 0x4000);
        Text_SetColor(&t->rows[line], nameColour);
        Text_DrawString(&t->rows[line], GetItemName(item));
        if (e.kind != kKindGold) {
            Text_SetColor(&t->uses[line], usesColour);
            Text_DrawNumberOrBlank(&t->uses[line], GetItemMaxUses(item));
        }
    } else {
        DrawIcon(Bg0(4, y), -1, 0);
    }
    // Also runs for a line past the end of the list, where the texts were just cleared, so that
    // such a line comes out blank.
    PutText(&t->rows[line], Bg0(6, y));
    PutText(&t->uses[line], Bg0(20, y));
    BG_EnableSync(0);
}

void DrawList(BonusClaimProc* p) {
    for (int row = p->top; row < p->top + kVisibleRows; row++) DrawRow(p, row);
    // The position is given in pixels, 16 to a row, while the count and the visible rows are given
    // in rows.
    UpdateMenuScrollBarConfig(10, p->top * 16, p->shownCount, kVisibleRows);
}

// Writes over the right part of the list from column 14. A target that cannot take an item is
// drawn in colour 1, but the hand can still stop on it; the refusal comes when A is pressed.
void DrawTargets(BonusClaimProc* p) {
    BonusClaimTexts* t = Texts();
    for (int i = 0; i < p->targetCount; i++) {
        const int index = p->targets[i];
        Text* text = &t->targets[i];
        ClearText(text);
        Text_SetColor(text, BonusClaim_TargetCanTake(index) ? 0 : 1);
        if (index) {
            Unit* unit = GetUnit(index);
            Text_DrawString(text, GetStringFromIndex(unit->pCharacterData->nameTextId));
            Text_InsertDrawNumberOrBlank(text, 72, 2, GetUnitItemCount(unit));
        } else {
            Text_InsertDrawNumberOrBlank(text, 72, 2, GetConvoyItemCount());
        }
        PutText(text, Bg0(14, 5 + 2 * i));
    }
    BG_EnableSync(0);
}

// Blanks columns 14 to 29 of the two map rows of each target. That also cuts into the list, whose
// names span columns 6 to 17 and whose uses start at column 20, so the list has to be redrawn
// afterwards.
void ClearTargets(BonusClaimProc* p) {
    for (int i = 0; i < p->targetCount; i++)
        for (int x = 14; x < 30; x++) *Bg0(x, 5 + 2 * i) = *Bg0(x, 6 + 2 * i) = 0;
    DrawList(p);
}

void ShowPopup(BonusClaimProc* p, int item, bool gold) {
    Text* t = &Texts()->popup;
    ClearText(t);
    Text_SetColor(t, 0);
    Text_DrawString(t, GetStringFromIndex(kMsgSent));
    Text_DrawString(t, GetItemName(item));
    PutText(t, Bg0(4, 16));
    BG_EnableSync(0);
    PlayUiSoundEffect(gold ? kSoundGold : kSoundItem);
    // The popup loop counts up from here, so a second claim needs the reset to get its full
    // showing time.
    p->popupFrames = 0;
}

// ---- Help boxes ----

void BonusClaimHelpBox_Loop(Proc* proc) {
    if (gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON | START_BUTTON | R_BUTTON | L_BUTTON)) {
        CloseHelpBox();   // the box plays its closing sound
        Proc_Break(proc);
    }
}
// Started as a blocking child, so the list or target loop stands still while the box is open and
// does not act on the keys that close it.
const ProcCmd gProcScr_BonusClaimHelpBox[] = {PROC_YIELD, PROC_REPEAT(BonusClaimHelpBox_Loop), PROC_END};

void OpenHelpBox(Proc* parent, int x, int y, int msg) {
    StartHelpBox(x, y, msg);
    PlayUiSoundEffect(kSoundHelpOpen);
    Proc_StartBlocking(gProcScr_BonusClaimHelpBox, parent);
}

// ---- Loops ----

void BonusClaim_Init(Proc* proc) {
    BonusClaimProc* p = Claim(proc);
    SetupBackgrounds(nullptr);
    // Has to come before the InitText calls below, which set up this screen's texts anew.
    ResetText();
    InitSystemTextFont();
    ResetIconGraphics();
    LoadIconPalettes(4);
    LoadUiFrameGraphics();
    // A record that fails to load is zeroed. Every state is then 0, BuildList lists nothing, and
    // the list loop shows no hand and answers B alone.
    if (!LoadBonusContentData(Record())) memset(Record(), 0, sizeof(BonusContentData));
    // Needs the record in place, and must run before DrawList, which reads shown and shownCount.
    BonusClaim_BuildList(p, Record(), GetBonusContentClaimFlags());
    BonusClaim_BuildTargets(p);
    p->row = p->top = p->targetRow = 0;
    p->scroll = 0;
    BonusClaimTexts* t = Texts();
    for (Text& text : t->rows) InitText(&text, 12);
    for (Text& text : t->uses) InitText(&text, 3);
    for (Text& text : t->targets) InitText(&text, 12);
    InitText(&t->popup, 22);
    PutChapterBannerGfx();
    DrawUiFrame2(2, 4, 24, 11, 0);
    StartMenuScrollBarExt(proc, 216, 40, 0x1000, 3);
    DrawList(p);
    BG_EnableSyncByMask(0xF);
}

void BonusClaim_FadeIn(Proc* proc) { FadeInBlackSpeed08(proc); }
void BonusClaim_FadeOut(Proc* proc) { FadeToBlackSpeed08(proc); }

void BonusClaim_ListLoop(Proc* proc) {
    BonusClaimProc* p = Claim(proc);
    const u16 pressed = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    PutChapterBannerSprites();
    // The y follows the visible line: row 6 with top 2 gives 40 + 16 * 4 = 104, level with map row
    // 13, where DrawRow puts that line.
    if (p->shownCount) DisplayUiHand(24, 40 + 16 * (p->row - p->top));
    if (pressed & B_BUTTON) {
        PlayUiSoundEffect(kSoundCancel);
        Proc_Goto(proc, kLabelLeave);
        return;
    }
    if (pressed & A_BUTTON && p->shownCount) {
        // A has three outcomes: a claimed entry opens a message and stays here, gold is credited
        // at once, and an item goes on to choose a target.
        const int entry = EntryOf(p, p->row);
        if (!Claimable(p, p->row)) {
            OpenHelpBox(proc, 48, 40 + 16 * (p->row - p->top), kMsgClaimed);
        } else if (Record()->entries[entry].kind == kKindGold) {
            BonusClaim_ClaimGold(p, Record(), p->row);
            // Must follow the claim, which clears the claimable bit; drawn earlier, the row would
            // keep its unclaimed colour.
            DrawRow(p, p->row);
            ShowPopup(p, ItemIdOf(Record(), entry), true);
            Proc_Goto(proc, kLabelPopup);
        } else {
            PlayUiSoundEffect(kSoundConfirm);
            p->targetRow = 0;
            DrawTargets(p);
            Proc_Goto(proc, kLabelTargets);
        }
        return;
    }
    const int dir = repeated & DPAD_UP ? -1 : repeated & DPAD_DOWN ? 1 : 0;
    const int to = p->row + dir;
    // The hand stops at both ends without wrapping. An empty list has shownCount 0, so no move
    // passes this test.
    if (dir && to >= 0 && to < p->shownCount) {
        PlayUiSoundEffect(kSoundMove);
        p->row = (u8)to;
        // The list steps a whole row at once and BG0's offset stays 0. A smooth scroll would move
        // BG0, which carries more than the list: with no window over it, its rows would pass into
        // the banner's band above line 40, and the list's map rows would reach row 16, the sent
        // popup's, which the shading shows from line 120 at its own fixed offset.
        if (to < p->top) p->top = (u8)to;
        // Scrolls just far enough to keep the hand on the last visible line: moving to row 5 with
        // top 0 gives top 1, which shows rows 1 to 5.
        if (to >= p->top + kVisibleRows) p->top = (u8)(to - kVisibleRows + 1);
        DrawList(p);
    }
}

void BonusClaim_TargetLoop(Proc* proc) {
    BonusClaimProc* p = Claim(proc);
    const u16 pressed = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    PutChapterBannerSprites();
    // The frozen hand keeps marking the chosen entry while the moving hand picks the target beside
    // it.
    DisplayFrozenUiHand(24, 40 + 16 * (p->row - p->top));
    DisplayUiHand(104, 40 + 16 * p->targetRow);
    if (pressed & B_BUTTON) {
        PlayUiSoundEffect(kSoundCancel);
        ClearTargets(p);
        Proc_Goto(proc, kLabelList);
        return;
    }
    if (pressed & A_BUTTON) {
        const int index = p->targets[p->targetRow];
        // A refusal has changed nothing, so the target menu stays open behind the message and
        // another target can be tried.
        if (!BonusClaim_SendItem(p, Record(), p->row, index)) {
            OpenHelpBox(proc, 120, 40 + 16 * p->targetRow, kMsgCannotTake);
            return;
        }
        // Comes after SendItem on purpose: it redraws the list, which now shows the sent entry as
        // claimed.
        ClearTargets(p);
        ShowPopup(p, ItemIdOf(Record(), EntryOf(p, p->row)), false);
        Proc_Goto(proc, kLabelPopup);
        return;
    }
    const int dir = repeated & DPAD_UP ? -1 : repeated & DPAD_DOWN ? 1 : 0;
    const int to = p->targetRow + dir;
    if (dir && to >= 0 && to < p->targetCount) {
        PlayUiSoundEffect(kSoundMove);
        p->targetRow = (u8)to;
    }
}

void BonusClaim_PopupLoop(Proc* proc) {
    BonusClaimProc* p = Claim(proc);
    PutChapterBannerSprites();
    p->popupFrames++;
    const bool key = gKeyStatusPtr->newKeys & (A_BUTTON | B_BUTTON);
    // A key counts from the 31st frame on, so the press that made the claim cannot dismiss the
    // popup early. Without a key it closes at frame 120.
    if ((p->popupFrames >= 31 && key) || p->popupFrames >= 120) {
        ClearText(&Texts()->popup);
        PutText(&Texts()->popup, Bg0(4, 16));
        BG_EnableSync(0);
        Proc_Goto(proc, kLabelList);
    }
}

void BonusClaim_OnEnd(Proc*) {
    // Without this the handler would go on rewriting the blend registers and background 0's offset
    // after the screen has closed.
    SetPrimaryHBlankHandler(nullptr);
    EndMenuScrollBar();
}

// The shading: background 3 darkened line pair by line pair down to line 100, background 0
// lowered by 4 from line 120.
void BonusClaim_OnHBlank() {
    // A write during the blank takes effect on the line that follows, so the tests use the next
    // line's number.
    const int b = REG_VCOUNT + 1;
    if (b > 160) {
        HLV_REG16(REG_ADDR_BLDCNT) = 0xC8;
        HLV_REG16(REG_ADDR_BLDY) = 16;
        HLV_REG16(REG_ADDR_BG0VOFS) = gLCDControlBuffer.bgoffset[0].y;
    } else if (b % 2 == 0 && b <= 99) {
        HLV_REG16(REG_ADDR_BLDCNT) = 0xC8;
        HLV_REG16(REG_ADDR_BLDY) = (u16)((100 - b) * 16 / 100);
    } else if (b == 120) {
        // Shows the popup's text, at map row 16 or pixel 128, four pixels higher at 124.
        HLV_REG16(REG_ADDR_BG0VOFS) = 4;
    }
}
void BonusClaim_StartShading(Proc*) { SetPrimaryHBlankHandler(BonusClaim_OnHBlank); }

}  // namespace

// ---- What the screen works out ----

int CountDigits(int n) {
    // Starts at 1 so that 0 counts as one digit; the sign is dropped, so -120 gives 3.
    int digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10) digits++;
    return digits;
}

void BonusClaim_BuildList(BonusClaimProc* p, BonusContentData* record, u32 claimFlags) {
    p->shownCount = 0;
    bool changed = false;
    for (int j = 0; j < kBonusContentEntries; j++) {
        BonusContentEntry& e = record->entries[j];
        // The low two bits hold the entry's state: 0 is skipped as empty, and 1 is new and becomes
        // 2 once seen.
        if ((e.state & 3) == 0) continue;
        const bool shownKind = e.kind == kKindItem || e.kind == kKindGold ||
                               (e.kind == kKindItemWithBit && (reinterpret_cast<const u8*>(&gPlaySt)[0x2B] & 1));
        if (!shownKind) continue;
        // An item the item table does not have is not listed (it came from save memory).
        const int item = e.content[0];
        if (e.kind != kKindGold && (item == 0 || item >= kItemCount)) {
            PORT_LOG_LIMITED(4, "[ui] bonus entry %d names item %d, which no item is: not listed\n", j, item);
            continue;
        }
        // Entry 3 is stored as 0x83 while its claim bit is clear and as 0x03 once it is set.
        // Claimed entries stay in the list.
        p->shown[p->shownCount++] = (u8)(j | (claimFlags >> j & 1 ? 0 : kClaimable));
    }
    // New entries are seen from now on; the seen state is drawn from the copy kept.
    BonusContentData stored;
    // The seen mark goes into a copy, because DrawRow still needs state 1 in the record to colour
    // new entries.
    memcpy(&stored, record, sizeof stored);
    for (BonusContentEntry& e : stored.entries)
        if ((e.state & 3) == 1) {
            // Replaces the two state bits and keeps the others: 0x05 becomes 0x06. This covers new
            // entries that were not listed as well.
            e.state = (u8)((e.state & ~3) | 2);
            changed = true;
        }
    // Skips the write to save memory when no entry was new.
    if (changed) SaveBonusContentData(&stored);
}

void BonusClaim_BuildTargets(BonusClaimProc* p) {
    p->targetCount = 0;
    // Stops one short of the array's size to keep a place for the convoy, which is always added.
    // The target menu therefore has at least one line.
    for (int index = 1; index < 64 && p->targetCount < kBonusClaimMaxTargets - 1; index++) {
        Unit* unit = GetUnit(index);
        if (!UNIT_IS_VALID(unit)) continue;
        const int character = UNIT_CHAR_ID(unit);
        if ((character == 1 || character == 15) && !(unit->state & (US_DEAD | 0x10000)))
            p->targets[p->targetCount++] = (u8)index;
    }
    p->targets[p->targetCount++] = 0;   // the convoy
}

// Used for the menu's colours and again by SendItem, so what is drawn as full is also refused. A
// unit is full at five items.
bool BonusClaim_TargetCanTake(int unitIndex) {
    if (unitIndex == 0) return GetConvoyItemCount() < kConvoyItemCount;
    return GetUnitItemCount(GetUnit(unitIndex)) < 5;
}

int BonusClaim_ClaimGold(BonusClaimProc* p, const BonusContentData* record, int row) {
    const int item = ItemIdOf(record, EntryOf(p, row));
    const int amount = item == kGoldItemSmall ? 3000 : item == kGoldItemLarge ? 5000 : 0;
    if (!amount) PortLog("[ui] bonus entry %d: gold of kind %d pays nothing; marked claimed\n", EntryOf(p, row), item);
    // Marked whatever the amount, so an entry that pays nothing cannot be claimed over and over.
    MarkClaimed(p, row);
    if (amount) AddPartyGoldAmount(amount);
    return amount;
}

bool BonusClaim_SendItem(BonusClaimProc* p, const BonusContentData* record, int row, int unitIndex) {
    // Tested before anything is changed, so on false the entry is still claimable and no item has
    // been made.
    if (!BonusClaim_TargetCanTake(unitIndex)) return false;
    const int item = MakeNewItem(ItemIdOf(record, EntryOf(p, row)));
    MarkClaimed(p, row);
    if (unitIndex) UnitAddItem(GetUnit(unitIndex), item);
    else AddItemToConvoy(item);
    return true;
}

// ---- The chapter banner ----

void PutChapterBannerGfx() {
    const u8* play = reinterpret_cast<const u8*>(&gPlaySt);
    // The style is a base of 0 or 4 combined with a value chosen from byte 0x1B. In the first case
    // below, 3 gives 0x40 and anything else 0x20; in the second, 1, 2 and 3 give 0x10, 0x20 and
    // 0x40. Base 4 with value 3 makes 0x44.
    int style = (play[0x14] & 0x40) ? 4 : 0;
    if (play[0x42] & 0x20) style |= play[0x1B] == 3 ? 0x40 : 0x20;
    else style |= play[0x1B] == 1 ? 0x10 : play[0x1B] == 2 ? 0x20 : play[0x1B] == 3 ? 0x40 : 0;
    PutChapterTitleBG(0x5000);
    PutChapterTitleGfx(0x5400, GetChapterTitleExtra(&gPlaySt));
    PutChapterTitlePalette(5, style);
}

void PutChapterBannerSprites() {
    // The sprites are put anew on each pass, which is why all three loops call this before
    // handling keys.
    PutSprite(4, 24, 8, gObject_32x32, 0x52A0);
    PutSprite(4, 24, 16, gObject_32x32, 0x52A4);
}

// ---- The script ----

// clang-format off
const ProcCmd gProcScr_BonusClaim[] = {
    PROC_YIELD,
    PROC_CALL(BonusClaim_Init),
    PROC_CALL(BonusClaim_StartShading),
    PROC_CALL(BonusClaim_FadeIn),
PROC_LABEL(kLabelList),
    PROC_REPEAT(BonusClaim_ListLoop),
PROC_LABEL(kLabelTargets),
    PROC_REPEAT(BonusClaim_TargetLoop),
PROC_LABEL(kLabelPopup),
    PROC_REPEAT(BonusClaim_PopupLoop),
PROC_LABEL(kLabelLeave),
    PROC_CALL(BonusClaim_FadeOut),
    PROC_CALL(BonusClaim_OnEnd),
    PROC_END,
};
// clang-format on

void StartBonusClaimScreen(Proc* parent) { Proc_StartBlocking(gProcScr_BonusClaim, parent); }
