// The preparation roster and its rules.
#include "game/prep/preproster.h"
#include "game/bmap/arena.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "game/event/evcmd_unit.h"
#include "game/event/evquote.h"
#include "game/ui/statscreen.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"

// The entries are pointers into the player unit table. The two reorder functions below refill that
// table without touching this list, so MakePrepUnitList must run again after them.
PrepUnitList gPrepUnitList;
// Character ids packed from the front, with 0 marking a free slot. RemoveSioPid closes the gap it
// makes, so the first 0 ends the used part.
u8 gSioPidPool[5];
// After SortPrepItemListForPage the first gPrepItemListPageCount entries are the page's items in
// sorted order. The other pages' items follow, up to gPrepItemListCount.
PrepItemEntry gPrepScreenItemList[kPrepItemListMax];
u16 gPrepItemListCount;
u16 gPrepItemListPageCount;

namespace {

// The blue units 1-62 (63 is no record of the table).
constexpr int kPlayerUnitLast = 62;

// The unit stack's buffer while the player table is reordered.
Unit sPrepUnitPool[kPlayerUnitLast];
PrepItemEntry sPrepItemWork[kPrepItemListMax];


bool OnWorldMap() { return (gGMData[0] & 1) != 0; }

template <typename F>
void ForEachPlayerUnit(F f) {
    for (int i = 1; i <= kPlayerUnitLast; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit)) f(unit);
    }
}

bool Deployed(const Unit* unit) { return !(unit->state & US_NOT_DEPLOYED); }

// The page's weapon-type ranges: pages 0-7 one type each, page 8 the types 9-12.
struct PageRange { u8 low, high, pad[2]; };
// Both bounds are inclusive. Type 8 lies in no range, so InPage rejects it on every page and such
// an item stays behind the page's part of the list.
constexpr PageRange gPrepItemTypePageLut[9] = {
    {0, 0, {}}, {1, 1, {}}, {2, 2, {}}, {3, 3, {}}, {4, 4, {}}, {5, 5, {}}, {6, 6, {}}, {7, 7, {}}, {9, 12, {}},
};

constexpr u16 gLinkArenaBanList[] = {30, 41, 37, 36, 39, 40, 44, 42, 43, 38, 35};

void AppendItem(int owner, int slot, int item) {
    // Both arrays hold kPrepItemListMax entries; nothing is appended past them.
    if (gPrepItemListCount >= kPrepItemListMax) {
        PORT_LOG_LIMITED(1, "[prep] the item list is full at %d entries; item 0x%04X left out\n", kPrepItemListMax, item);
        return;
    }
    gPrepScreenItemList[gPrepItemListCount++] = PrepItemEntry{(u8)owner, (u8)slot, (u16)item};
}

bool InPage(int item, int page) {
    if (page < 0 || page > 8) return false;
    int type = GetItemType(item);
    return type >= gPrepItemTypePageLut[page].low && type <= gPrepItemTypePageLut[page].high;
}

// The low byte decides first and the whole value breaks ties: 0x0501 comes before 0x0302 because 1
// < 2, and 0x0301 comes before 0x0501.
bool SortsBefore(const PrepItemEntry& a, const PrepItemEntry& b) {
    if ((a.item & 0xFF) != (b.item & 0xFF)) return (a.item & 0xFF) < (b.item & 0xFF);
    return a.item < b.item;
}

}  // namespace

// ---- Roster ----

int IsUnitInCurrentRoster(Unit* unit) {
    if (unit->state & kPrepOutOfPlay) return 0;
    // This test also writes: a unit with the supply attribute has its whole state replaced by
    // US_NOT_DEPLOYED, which drops every other state bit. Callers that must not alter units test
    // kPrepOutOfPlay themselves.
    if (UNIT_ATTRIBUTES(unit) & kPrepSupplyAttribute) {
        unit->state = US_NOT_DEPLOYED;
        return 0;
    }
    return 1;
}

void MakePrepUnitList() {
    gPrepUnitList.count = 0;
    ForEachPlayerUnit([](Unit* unit) {
        if (IsUnitInCurrentRoster(unit) && gPrepUnitList.count < 63) gPrepUnitList.units[gPrepUnitList.count++] = unit;
    });
}

// The mask only wraps the index (64 reads entry 0) and the count is not consulted, so callers keep
// the index below PrepGetUnitAmount().
Unit* GetUnitFromPrepList(int index) { return gPrepUnitList.units[index & 63]; }
int PrepGetUnitAmount() { return gPrepUnitList.count; }

// A character that is not in the list also gives 0, the same answer as the first unit, so the
// result cannot serve as a membership test.
int UnitGetIndexInPrepList(int charId) {
    for (int i = 0; i < gPrepUnitList.count; i++)
        if (UNIT_CHAR_ID(gPrepUnitList.units[i]) == charId) return i;
    return 0;
}

// The remembered character lives in one of two places, chosen by the world map flag. The getter
// and setter must branch alike, or a value set in one mode would be looked up in the other's
// store.
int PrepGetLatestCharId() { return OnWorldMap() ? GetGMapBaseMenuPid() : gPrepUnitList.latestCharId; }

void PrepSetLatestCharId(int charId) {
    if (OnWorldMap()) SetGMapBaseMenuPid(charId);
    else gPrepUnitList.latestCharId = charId;
}

int PrepGetLatestUnitIndex() { return UnitGetIndexInPrepList(PrepGetLatestCharId()); }

int GetLatestUnitIndexInPrepListByUId() {
    int uid = GetLastStatScreenUid();
    for (int i = 0; i < gPrepUnitList.count; i++)
        if (gPrepUnitList.units[i]->index == uid) return i;
    return 0;
}

// Selectability is derived from deployment here, so this has to run again after units are deployed
// or withdrawn. The sprites are requested anew after the reset, and the sheet is synced once at
// the end.
void PrepUpdateSMS() {
    ResetUnitSprites();
    for (int i = 0; i < gPrepUnitList.count; i++) {
        Unit* unit = gPrepUnitList.units[i];
        if (Deployed(unit)) unit->state &= ~US_UNSELECTABLE;
        else unit->state |= US_UNSELECTABLE;
        UseUnitSprite(GetUnitSMSId(unit));
    }
    ForceSyncUnitSpriteSheet();
}

// ---- Deployment ----

int IsCharacterForceDeployed(int charId) {
    if (CheckInLinkArena()) return 0;
    // Forced deployment applies only to battle map kind 0 outside the link arena; elsewhere no
    // character is forced, whatever the underlying lookup would say.
    if (GetBattleMapKind() != 0) return 0;
    return IsCharacterForceDeployed_(charId);
}

int CalcForceDeployedUnitCounts() {
    int n = 0;
    ForEachPlayerUnit([&n](Unit* unit) {
        if (!(unit->state & kPrepOutOfPlay) && IsCharacterForceDeployed(UNIT_CHAR_ID(unit))) n++;
    });
    return n;
}

// The limit is both input and output. With a limit of 5 and six deployed units in a roster of
// eight, the sixth is withdrawn and the count is 5; with a roster of four, the limit itself drops
// to 4 after the loop.
void PrepAutoCapDeployUnits(const PrepDeployCounts& counts) {
    *counts.rosterSize = 0;
    *counts.deployedCount = 0;
    for (int i = 0; i < gPrepUnitList.count; i++) {
        Unit* unit = gPrepUnitList.units[i];
        (*counts.rosterSize)++;
        if (!Deployed(unit)) continue;
        if (*counts.deployedCount < *counts.limit) (*counts.deployedCount)++;
        else unit->state = US_NOT_DEPLOYED;
    }
    if (*counts.rosterSize < *counts.limit) *counts.limit = *counts.rosterSize;
}

// Not a plain getter: units deployed beyond the chapter's limit are withdrawn in list order while
// counting, so the result never exceeds the limit.
int PrepGetDeployedUnitAmt() {
    int limit = GetChapterAllyUnitCount();
    int n = 0;
    for (int i = 0; i < gPrepUnitList.count; i++) {
        Unit* unit = gPrepUnitList.units[i];
        if (!Deployed(unit)) continue;
        if (n < limit) n++;
        else unit->state |= US_NOT_DEPLOYED;
    }
    return n;
}

void SortPlayerUnitsForPrepScreen() {
    ForEachPlayerUnit([](Unit* unit) { unit->state &= ~kPrepFixedUnit; });
    // The forced units first, then every other player unit; no unit pointer is kept across
    // the rebuild (the table is renumbered).
    static bool forced[kPlayerUnitLast + 1];
    // The flags are indexed by table position and taken before anything is pushed. They are valid
    // only until LoadPlayerUnitsFromUnitStack renumbers the units.
    for (int i = 1; i <= kPlayerUnitLast; i++) {
        Unit* unit = GetUnit(i);
        forced[i] = UNIT_IS_VALID(unit) && IsUnitInCurrentRoster(unit) && IsCharacterForceDeployed(UNIT_CHAR_ID(unit));
    }
    InitUnitStack(sPrepUnitPool);
    for (int i = 1; i <= kPlayerUnitLast; i++)
        if (forced[i]) PushUnit(GetUnit(i));
    for (int i = 1; i <= kPlayerUnitLast; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit) && !forced[i]) PushUnit(unit);
    }
    LoadPlayerUnitsFromUnitStack();
    int limit = GetChapterAllyUnitCount();
    int n = 0;
    // Forced units now stand at the front, so they take the places first. With a limit of 3 and
    // units 2 and 5 forced, the order becomes 2, 5, 1, 3, 4 and the units that were 2, 5 and 1 are
    // deployed. Units outside the roster use up no place.
    ForEachPlayerUnit([&](Unit* unit) {
        if (!IsUnitInCurrentRoster(unit)) return;
        if (n++ < limit) unit->state &= ~US_NOT_DEPLOYED;
        else unit->state |= US_NOT_DEPLOYED;
    });
}

void ReorderPlayerUnitsBasedOnDeployment() {
    static bool there[kPlayerUnitLast + 1];
    for (int i = 1; i <= kPlayerUnitLast; i++) {
        Unit* unit = GetUnit(i);
        there[i] = UNIT_IS_VALID(unit) && !(unit->state & kPrepNotThere);
    }
    InitUnitStack(sPrepUnitPool);
    // Pass 0 pushes the units that are there and pass 1 the rest, so each group keeps its former
    // relative order.
    for (int pass = 0; pass < 2; pass++)
        for (int i = 1; i <= kPlayerUnitLast; i++) {
            Unit* unit = GetUnit(i);
            if (UNIT_IS_VALID(unit) && there[i] == (pass == 0)) PushUnit(unit);
        }
    LoadPlayerUnitsFromUnitStack();
}

// ---- Link arena ----

void ResetSioPidPool() {
    for (u8& b : gSioPidPool) b = 0;
}

// The first free slot takes the id. With all five slots in use the id is dropped without notice,
// and an id already present is added a second time.
void RegisterSioPid(int charId) {
    for (u8& b : gSioPidPool)
        if (b == 0) {
            b = (u8)charId;
            return;
        }
}

// Only the first match goes, and later ids move down one: removing 7 from {3, 7, 9, 0, 0} leaves
// {3, 9, 0, 0, 0}.
void RemoveSioPid(int charId) {
    for (int i = 0; i < 5; i++) {
        if (gSioPidPool[i] != charId) continue;
        for (int j = i; j < 4; j++) gSioPidPool[j] = gSioPidPool[j + 1];
        gSioPidPool[4] = 0;
        return;
    }
}

int CanUnitBeDeployedLinkArena(Unit* unit) {
    for (u16 id : gLinkArenaBanList)
        if (UNIT_CHAR_ID(unit) == id) return 0;
    return 1;
}

int CanUnitFightInLinkArena(Unit* unit) {
    if (UNIT_ATTRIBUTES(unit) & kPrepSupplyAttribute) return 0;
    if (!ArenaIsUnitAllowed(unit)) return 0;
    return CountUnitUsableWeapons(unit) > 0;
}

int IsWeaponUsable(Unit* unit, int item) { return CanUnitUseWeapon(unit, item) && !(GetItemAttributes(item) & 0x80); }

int CountUnitUsableWeapons(Unit* unit) {
    int n = 0;
    for (u16 item : unit->items) n += IsWeaponUsable(unit, item) ? 1 : 0;
    return n;
}

// True when taking this slot's item would leave a deployed unit with no usable weapon. Units that
// are not deployed are never restricted.
static bool OnlyWeaponThere(Unit* unit, int slot) {
    return Deployed(unit) && IsWeaponUsable(unit, unit->items[slot]) && CountUnitUsableWeapons(unit) <= 1;
}

// A swap is refused if it costs either deployed unit its last usable weapon without bringing
// another. If a's only weapon is in slotA, b's item must be a weapon a can use, and the same holds
// the other way round.
int CheckValidLinkArenaItemSwap(Unit* a, int slotA, Unit* b, int slotB) {
    if (a == b || !CheckInLinkArena()) return 1;
    if (slotA < 0 || slotA > 4 || slotB < 0 || slotB > 4) return 0;
    if (OnlyWeaponThere(a, slotA) && !IsWeaponUsable(a, b->items[slotB])) return 0;
    if (OnlyWeaponThere(b, slotB)) return IsWeaponUsable(b, a->items[slotA]);
    return 1;
}

int CheckValidLinkArenaItemSupply(Unit* unit, int slot, int newItem) {
    if (!CheckInLinkArena() || slot < 0 || slot > 4) return 1;
    if (Deployed(unit) && IsWeaponUsable(unit, unit->items[slot]) && CountUnitUsableWeapons(unit) == 1)
        return IsWeaponUsable(unit, newItem);
    return 1;
}

// Nothing comes back in exchange here, so a deployed unit's last usable weapon is always refused.
int CanGiveAwayLinkArenaItem(Unit* unit, int slot) {
    if (!CheckInLinkArena() || slot < 0 || slot > 4) return 1;
    return !(Deployed(unit) && IsWeaponUsable(unit, unit->items[slot]) && CountUnitUsableWeapons(unit) == 1);
}

void RemoveSomeUnitItems() {
    static const u8 kRemoved[] = {129, 130, 131, 132, 183, 204};
    ForEachPlayerUnit([](Unit* unit) {
        unit->state |= US_NOT_DEPLOYED;
        bool lost = false;
        for (u16& item : unit->items)
            for (u8 id : kRemoved)
                if (item && GetItemIndex(item) == id) {
                    item = 0;
                    lost = true;
                }
        // Clearing a slot can leave a hole, and the item list walk below stops at a unit's first
        // empty slot. The cleanup therefore runs once all slots have been checked.
        if (lost) UnitRemoveInvalidItems(unit);
    });
}

// ---- The combined item list ----

void SomethingPrepListRelated(Unit* leftOut, int page, int sources) {
    gPrepItemListCount = 0;
    if (sources & PREP_ITEMS_UNITS) {
        ForEachPlayerUnit([leftOut](Unit* unit) {
            if (unit == leftOut || (unit->state & kPrepOutOfPlay)) return;
            for (int slot = 0; slot < 5 && unit->items[slot]; slot++) AppendItem(UNIT_CHAR_ID(unit), slot, unit->items[slot]);
        });
    }
    if (sources & PREP_ITEMS_CONVOY) {
        const u16* convoy = GetConvoyItemArray();
        // Owner 0 marks a convoy entry, and ApplyPrepItemListToConvoy relies on it to tell these
        // from units' items.
        for (int i = 0; i < kConvoyItemCount && convoy[i]; i++) AppendItem(0, i, convoy[i]);
    }
    SortPrepItemListForPage(page);
}

// Works in three steps: split the list into the page's items and the rest, sort only the page's
// part, then copy everything back. No entry is lost, so changing the page needs no rebuild from
// the units and convoy.
void SortPrepItemListForPage(int page) {
    int count = gPrepItemListCount > kPrepItemListMax ? kPrepItemListMax : gPrepItemListCount;
    int n = 0;
    for (int i = 0; i < count; i++)
        if (InPage(gPrepScreenItemList[i].item, page)) sPrepItemWork[n++] = gPrepScreenItemList[i];
    gPrepItemListPageCount = (u16)n;
    for (int i = 0; i < count; i++)
        if (!InPage(gPrepScreenItemList[i].item, page)) sPrepItemWork[n++] = gPrepScreenItemList[i];
    // Shell sort with Knuth's gaps: the largest 3g + 1 below count / 3, at least 1. The
    // insertion moves an entry only past strictly greater ones, so equal entries keep their
    // order within each gap's chains.
    int pageCount = gPrepItemListPageCount;
    // For 100 page items the limit is 33, so the gap grows 1, 4, 13 and stops before 40. Dividing
    // by 3 then gives passes at 13, 4 and 1, and the last pass completes the order.
    int gap = 1;
    while (3 * gap + 1 < pageCount / 3) gap = 3 * gap + 1;
    for (; gap > 0; gap /= 3) {
        for (int i = gap; i < pageCount; i++) {
            PrepItemEntry e = sPrepItemWork[i];
            int j = i;
            while (j >= gap && SortsBefore(e, sPrepItemWork[j - gap])) {
                sPrepItemWork[j] = sPrepItemWork[j - gap];
                j -= gap;
            }
            sPrepItemWork[j] = e;
        }
    }
    for (int i = 0; i < count; i++) gPrepScreenItemList[i] = sPrepItemWork[i];
}

// The convoy is emptied and refilled from the list, so the list must have been built with
// PREP_ITEMS_CONVOY. Without it there are no owner 0 entries and the convoy ends up empty. The
// refill follows the list's current order.
void ApplyPrepItemListToConvoy() {
    ClearSupplyItems();
    int count = gPrepItemListCount > kPrepItemListMax ? kPrepItemListMax : gPrepItemListCount;
    for (int i = 0; i < count; i++)
        if (gPrepScreenItemList[i].owner == 0 && gPrepScreenItemList[i].item) AddItemToConvoy(gPrepScreenItemList[i].item);
}

int GetPrepPageForItem(int item) {
    for (int page = 0; page < 9; page++)
        if (InPage(item, page)) return page;
    return 8;
}

int CanUnitPrepScreenUse(Unit* unit) {
    for (u16 item : unit->items)
        if (item && CanUnitUseItemPrepScreen(unit, item)) return 1;
    return 0;
}

// ---- Small helpers ----

void TryLockProc(Proc* proc) {
    if (proc) proc->lockCount++;
}

// The zero check keeps an unmatched unlock from wrapping the count.
void TryUnlockProc(Proc* proc) {
    if (proc && proc->lockCount) proc->lockCount--;
}

int CanPrepScreenSave() {
    if (OnWorldMap()) return 1;
    return !(gPlaySt.chapterIndex >= 36 && gPlaySt.chapterIndex <= 55);
}

int CanPrepScreenCheckMap() { return gPlaySt.chapterIndex != 125; }

// ---- The error help box ----

namespace {
constexpr u16 kPrepHelpCloseKeys = 0xF3;   // A, B and the directions
// Breaking out of the repeat lets the script reach its end, which releases the parent blocked by
// StartPrepErrorHelpbox.
void PrepHelpboxListener_Loop(Proc* proc) {
    if (!(gKeyStatusPtr->newKeys & kPrepHelpCloseKeys)) return;
    CloseHelpBoxAlt();
    Proc_Break(proc);
}
}  // namespace

const ProcCmd gProcScr_PrepHelpboxListener[] = {
    PROC_NAME("PrepHelpbox"),
    PROC_SLEEP(1),
    PROC_REPEAT(PrepHelpboxListener_Loop),
    PROC_END,
};

void StartPrepErrorHelpbox(int x, int y, int msg, Proc* parent) {
    // Only when both coordinates are negative is the box placed at the hand's last position; a
    // single negative one is passed on as it is.
    if (x < 0 && y < 0) {
        x = GetUiHandPrevDisplayX();
        y = GetUiHandPrevDisplayY();
    }
    LoadHelpBoxGfx(nullptr, -1);
    StartHelpBoxAtPos(x, y, msg);
    Proc_StartBlocking(gProcScr_PrepHelpboxListener, parent);
}

// ---- The chapter's goal strip and preparation number ----

#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/text.h"
#include "game/prep/prepatmenu.h"
#include "game/prep/prepmenu.h"
#include "port/hlv_map.h"

namespace {
// Bytes of the chapter record: the goal text's message id (u16) and the number the base menu's
// banner shows.
constexpr int kChapterGoalMsgOffset = 0x88;
constexpr int kChapterPrepNumberOffset = 0x90;
constexpr int kSkirmishGoalMsg = 414;
constexpr int kGoalStripWidth = 96;
constexpr u32 kObjVramBase = 0x06010000;
Font sGoalFont;
Text sGoalText;

const u8* ChapterBytes(int chapter) { return reinterpret_cast<const u8*>(GetROMChapterStruct(chapter)); }
}  // namespace

int GetChapterGoalMsgId(int chapter) {
    const u8* record = ChapterBytes(chapter);
    // The id is stored low byte first: bytes 0x9E, 0x01 give 0x019E = 414. A chapter without a
    // record gives 0, which Prep_DrawChapterGoal treats as no text.
    return record ? record[kChapterGoalMsgOffset] | record[kChapterGoalMsgOffset + 1] << 8 : 0;
}

int GetChapterPrepNumber(int chapter) {
    const u8* record = ChapterBytes(chapter);
    return record ? record[kChapterPrepNumberOffset] : 0;
}

void Prep_DrawChapterGoal(int tileOffset, int palette) {
    const int msg = GetBattleMapKind() == 2 ? kSkirmishGoalMsg : GetChapterGoalMsgId(gPlaySt.chapterIndex);
    // The active font is shared by all text drawing, so it is put back at the end. If it was
    // already sGoalFont, null is set instead.
    Font* previous = gActiveFont;
    InitSpriteTextFont(&sGoalFont, HlvPtr<void>(kObjVramBase + (u32)tileOffset), palette);
    SetTextFontGlyphs(0);
    // Object palettes follow the 16 background ones, 32 bytes each: palette 11 goes to byte (16 +
    // 11) * 32 = 864 of the buffer.
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTextAddress), (16 + palette) * 32, 32);
    InitSpriteText(&sGoalText);
    SpriteText_DrawBackground(&sGoalText);
    if (msg) {
        const char* text = GetStringFromIndex(msg);
        Text_SetCursor(&sGoalText, GetStringTextCenteredPos(kGoalStripWidth, text));
        Text_DrawString(&sGoalText, text);
    }
    SetTextFont(previous == &sGoalFont ? nullptr : previous);
}
