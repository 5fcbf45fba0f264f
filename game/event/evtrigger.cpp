// The chapter's trigger lists: the checks of the 17 entry kinds, the search, the registry of
// started scripts and the routines the phase loop, the player phase and the unit actions call.
#include "game/event/evtrigger.h"
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/evcond.h"
#include "game/engine/gamectrl.h"
#include "game/event/evmapfx.h"
#include "game/event/evneeds.h"
#include "game/event/eventflag.h"
#include "game/event/evtutorial.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_rando.h"

namespace {

// Finds and fires the chapter's triggers. A caller points a zeroed EventCheckBuffer at one of the
// chapter record's lists, and SearchAvailableEvent walks it: the kind table gives each entry's
// check and length, entries whose flag is set are passed over, and a check that fires fills in the
// record. StartEventFromInfo then sets the flag, registers the script and calls it, while
// StartAvailableTileEvent carries out chests, shops and scriptless doors itself. The steps share
// the event flags, gPlaySt, gActiveUnit and the registry of started scripts. On a skirmish map no
// chapter trigger is started.
constexpr int kBattleMapSkirmish = 2;
// A chest entry with this item id gives the gold amount in its other half instead of an item.
constexpr int kItemGold = 0x77;
constexpr int kItemMemberCard = 114, kItemMemberCardSubstitute = 116;
// The secret shop opens only for a unit carrying the member card.
constexpr int kTileCommandMemberShop = 24;
constexpr int kChangeKindVillage = 3;
// Script value for "no script: the caller acts".
const void* const kNoScript = reinterpret_cast<const void*>(1);
// The goal byte of the chapter record (+0x8C): 1 with bit 1 masked off is a rout.
constexpr int kChapterGoalOffset = 0x8C;
// A list longer than this is taken as malformed (it has no end entry).
constexpr int kListScanLimit = 4096;

bool OnSkirmish() { return GetBattleMapKind() == kBattleMapSkirmish; }

const u8* EntryBytes(const EventCheckBuffer* b) { return reinterpret_cast<const u8*>(b->cursor); }
// The offset counts bytes from the start of the entry, while EntryPointer counts words: on a
// little-endian host offset 8 is the low half of word 2 and offset 10 its high half. The copy
// avoids reading 32-bit words through a u16 pointer.
u16 EntryHalf(const EventCheckBuffer* b, int offset) {
    u16 v;
    memcpy(&v, EntryBytes(b) + offset, 2);
    return v;
}
// The word is widened without sign, so an entry can only name data whose address fits in 32 bits.
// The word 1 yields kNoScript.
const void* EntryPointer(const EventCheckBuffer* b, int word) {
    return reinterpret_cast<const void*>((uintptr_t)b->cursor[word]);
}

// ---- The checks ----

int EvCheck00_Always(EventCheckBuffer*) { return 1; }

int EvCheck01_AFEV(EventCheckBuffer* b) {
    int condition = EntryHalf(b, 8);
    // Condition values 0 and 100 mean no condition; another value is a flag that must be set. This
    // is separate from the entry's own flag, which must still be clear for the check to run at
    // all.
    if (condition != 0 && condition != 100 && !CheckFlag(condition)) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// The turn bounds are inclusive. First 3 and last 5 fires on turns 3, 4 and 5; last 0 means turn 3
// alone, and last 255 means turn 3 and later. The phase byte must also equal the faction whose
// phase it is.
int EvCheck02_TURN(EventCheckBuffer* b) {
    const u8* e = EntryBytes(b);
    int first = e[8], last = e[9], phase = e[10];
    int turn = gPlaySt.chapterTurnNumber;
    bool inTurns;
    if (last == 0)
        inTurns = turn == first;
    else if (last == 255)
        inTurns = turn >= first;
    else
        inTurns = turn >= first && turn <= last;
    if (!inTurns || gPlaySt.faction != phase) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// The first character may be a wildcard (0 in the entry), the second may not. The order counts: an
// entry for the pair 1, 2 does not match a search for 2, 1.
bool PairMatches(const EventCheckBuffer* b) {
    const u8* e = EntryBytes(b);
    return (e[8] == 0 || e[8] == b->charA) && e[9] == b->charB;
}

int EvCheck03_CHAR(EventCheckBuffer* b) {
    int kind = EntryHalf(b, 12), flag = EntryHalf(b, 14);
    // Kinds 0 and 4 upwards need no flag, kind 3 needs its flag set, and kinds 1 and 2 never fire.
    bool condition = kind == 0 || kind >= 4 || (kind == 3 && CheckFlag(flag));
    if (!condition || !PairMatches(b)) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// A condition routine named by the entry's word; one not on the list never fires.
int CallCondition(EventCheckBuffer* b, int word) {
    EventListCondFunc routine = FindEventListCondRoutine(b->cursor[word]);
    if (!routine) {
        PORT_LOG_LIMITED(4, "[event] a trigger names 0x%08X, which is not a registered condition; it never fires\n",
                         b->cursor[word]);
        return 0;
    }
    return routine(b);
}

// The pair is compared first, so the condition routine runs only for the right two characters.
int EvCheck04_CHARASM(EventCheckBuffer* b) {
    if (!PairMatches(b) || !CallCondition(b, 3)) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// The caller must have put the tile in the record before searching; a zeroed record stands for
// tile 0, 0.
bool TileMatches(const EventCheckBuffer* b) {
    const u8* e = EntryBytes(b);
    return e[8] == b->x && e[9] == b->y;
}

int EvCheck05_LOCA(EventCheckBuffer* b) {
    if (!TileMatches(b)) return 0;
    b->script = EntryPointer(b, 1);
    b->tileCommand = EntryHalf(b, 10);
    return 1;
}

int EvCheck06_VILL(EventCheckBuffer* b) {
    if (!EvCheck05_LOCA(b)) return 0;
    // StartAvailableTileEvent reads this mark to change the map square once the visit's script has
    // been started. Plain location entries leave the field 0 and so change nothing.
    b->kindOrGold = kChangeKindVillage;
    return 1;
}

// Word 1 holds no script here but the item in its low half and the gold in its high half. With
// 0x03E80077 the item is 0x77 (gold) and the amount 0x3E8, so the chest gives 1000.
int EvCheck07_CHES(EventCheckBuffer* b) {
    if (!TileMatches(b)) return 0;
    // A null script would make the search answer that nothing was found, so entries without a
    // script carry this marker.
    b->script = kNoScript;
    b->itemOrList = EntryHalf(b, 4);
    b->kindOrGold = EntryHalf(b, 6);
    b->tileCommand = EntryHalf(b, 10);
    return 1;
}

// Unlike the other location kinds, the command is a single byte here, because byte 11 holds the
// map-change kind. Kinds 0x08 and 0x09 share this check.
int EvCheck08_DOOR(EventCheckBuffer* b) {
    if (!TileMatches(b)) return 0;
    const u8* e = EntryBytes(b);
    b->script = EntryPointer(b, 1);
    b->tileCommand = e[10];
    b->kindOrGold = e[11];
    return 1;
}

int EvCheck0A_SHOP(EventCheckBuffer* b) {
    if (!TileMatches(b)) return 0;
    int command = EntryHalf(b, 10);
    // The answer depends on the active unit as well as the tile: without the card the entry does
    // not fire, and the search goes on to later entries.
    if (command == kTileCommandMemberShop && !(gActiveUnit && UnitHasItem(gActiveUnit, kItemMemberCard))) return 0;
    b->script = kNoScript;
    b->itemOrList = b->cursor[1];
    b->tileCommand = command;
    return 1;
}

// The bounds may come in either order, so an area can be given by any two opposite corners: 5 lies
// between 8 and 3 as well as between 3 and 8.
bool Between(int v, int a, int b) { return a <= b ? v >= a && v <= b : v >= b && v <= a; }

// Tests the active unit's own position, not the tile in the record, and never fires without an
// active unit. The corners are signed bytes and belong to the area.
int EvCheck0B_AREA(EventCheckBuffer* b) {
    if (!gActiveUnit) return 0;
    const s8* e = reinterpret_cast<const s8*>(EntryBytes(b));
    if (!Between(gActiveUnit->xPos, e[8], e[10]) || !Between(gActiveUnit->yPos, e[9], e[11])) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// These two kinds never fire, but they keep a table row with a length so that a search can step
// over them.
int EvCheck0C_Never(EventCheckBuffer*) { return 0; }
int EvCheck0D_Never(EventCheckBuffer*) { return 0; }

int EvCheck0E_(EventCheckBuffer* b) {
    if (!CallCondition(b, 2)) return 0;
    b->script = EntryPointer(b, 1);
    return 1;
}

// The script sits in word 2, not word 1, and the flag that must be set in the low half of word 3;
// hence the length of 4 words.
int EvCheck0F_(EventCheckBuffer* b) {
    if (!CheckFlag(EntryHalf(b, 12))) return 0;
    b->script = EntryPointer(b, 2);
    return 1;
}

int EvCheck10_(EventCheckBuffer* b) { return EvCheck0F_(b); }

}  // namespace

// Indexed by kind, so the rows must stay in the order of EventListKind. The length moves the
// cursor to the next entry; a wrong one would make the search read the middle of an entry as a
// kind and flag.
const EventListCmdInfo gEventListCmdInfoTable[EVLIST_KIND_COUNT] = {
    {EvCheck00_Always, 1}, {EvCheck01_AFEV, 3}, {EvCheck02_TURN, 3}, {EvCheck03_CHAR, 4},
    {EvCheck04_CHARASM, 4}, {EvCheck05_LOCA, 3}, {EvCheck06_VILL, 3}, {EvCheck07_CHES, 3},
    {EvCheck08_DOOR, 3}, {EvCheck08_DOOR, 3}, {EvCheck0A_SHOP, 3}, {EvCheck0B_AREA, 3},
    {EvCheck0C_Never, 3}, {EvCheck0D_Never, 3}, {EvCheck0E_, 3}, {EvCheck0F_, 4},
    {EvCheck10_, 4},
};

// ---- Condition routines a trigger may name ----

// None of the content sets' lists names one yet; a routine is added here with the feature
// that writes it.
const EventListCondRoutine gEventListCondRoutines[] = {
    {nullptr, 0, nullptr},
};

// A word matches either the low 32 bits of the routine's host address or its handheld address. A
// handheld address of 0 means the routine has none and is not compared.
EventListCondFunc FindEventListCondRoutine(u32 word) {
    if (!word) return nullptr;
    for (const EventListCondRoutine* r = gEventListCondRoutines; r->routine; r++)
        if ((u32)(uintptr_t)r->routine == word || (r->hlvAddress && r->hlvAddress == word)) return r->routine;
    return nullptr;
}

// ---- The registry ----

void ClearActiveEventRegistry() { memset(&gActiveEventRegistry, 0, sizeof(gActiveEventRegistry)); }

// When the registry is full the script is only left out of it: StartEventFromInfo still calls it,
// but GetEventTriggerId will not find it.
void RegisterEventActivation(const void* script, int flag) {
    EventRegistry& r = gActiveEventRegistry;
    if (r.count >= kEventRegistrySize) {
        PORT_LOG_LIMITED(4, "[event] one search started more than %d scripts; the script at %p is not registered\n",
                         kEventRegistrySize, script);
        return;
    }
    r.scripts[r.count] = script;
    r.ids[r.count] = (u16)flag;
    r.count++;
}

// If one script was registered under two flags, the earlier one is returned; 0 means the script is
// not registered.
int GetEventTriggerId(const void* script) {
    const EventRegistry& r = gActiveEventRegistry;
    for (int i = 0; i < r.count && i < kEventRegistrySize; i++)
        if (r.scripts[i] == script) return r.ids[i];
    return 0;
}

// ---- Searching ----

static u32 EntryKind(const u32* entry) { return entry[0] & 0xFFFF; }
// A first word of 0x00070002 is a turn entry (kind 2) with flag 7.
static u32 EntryFlag(const u32* entry) { return entry[0] >> 16; }

// Leaves the cursor on the entry that fired, which is where SearchNextAvailableEvent goes on from.
// It sets no flag, so a caller may search just to ask whether something would fire. A null list
// finds nothing.
EventCheckBuffer* SearchAvailableEvent(EventCheckBuffer* b) {
    if (!b->cursor) return nullptr;
    for (int walked = 0; walked < kListScanLimit; walked++) {
        const u32* entry = b->cursor;
        u32 kind = EntryKind(entry);
        // Without a known kind there is no length to step by, so the rest of the list cannot be
        // reached.
        if (kind >= EVLIST_KIND_COUNT) {
            PORT_LOG_LIMITED(4, "[event] a trigger list holds kind 0x%X at %p; the search stops there\n", kind,
                             (const void*)entry);
            return nullptr;
        }
        // The end entry ends every search, also when its flag is set: passing over it would
        // read past the list.
        if (kind == EVLIST_END) {
            if (EntryFlag(entry))
                PORT_LOG_LIMITED(4, "[event] a trigger list's end entry at %p has flag %u\n", (const void*)entry,
                                 EntryFlag(entry));
            b->script = nullptr;
            return nullptr;
        }
        if (!CheckFlag(EntryFlag(entry))) {
            // Cleared before each check, so that the test below sees only what this entry wrote.
            b->script = nullptr;
            if (gEventListCmdInfoTable[kind].check(b)) {
                b->flag = EntryFlag(entry);
                // A check that fires with a null script ends the search here; later entries are
                // not looked at.
                return b->script ? b : nullptr;
            }
        }
        b->cursor += gEventListCmdInfoTable[kind].length;
    }
    PORT_LOG_LIMITED(4, "[event] a trigger list has no end entry within %d entries\n", kListScanLimit);
    return nullptr;
}

// Call it only after a search that returned the record, since the cursor is read without a null
// test. It steps past the current entry whether or not that entry's flag was set in the meantime.
EventCheckBuffer* SearchNextAvailableEvent(EventCheckBuffer* b) {
    u32 kind = EntryKind(b->cursor);
    // The end entry has a length too, so stepping on from it would leave the list.
    if (kind == EVLIST_END || kind >= EVLIST_KIND_COUNT) return nullptr;
    b->cursor += gEventListCmdInfoTable[kind].length;
    return SearchAvailableEvent(b);
}

// Accepts null, so a search result can be passed in directly.
void StartEventFromInfo(EventCheckBuffer* b, int type) {
    if (!b || !b->script) return;
    // Set before the script is called, so that a later search already passes over this entry.
    SetFlag((int)b->flag);
    PortLog("[event] turn %u: the trigger of flag %u fires\n", (unsigned)gPlaySt.chapterTurnNumber, (unsigned)b->flag);
    if (b->script != kNoScript) {
        RegisterEventActivation(b->script, (int)b->flag);
        CallEvent(b->script, type);
    }
    // Tested after the entry's own flag is set, so an entry that carries EVFLAG_CHAPTER_WON as its
    // flag wins the chapter just by firing.
    if (CheckFlag(EVFLAG_CHAPTER_WON)) {
        RefreshAllies();
        SetFlag(EVFLAG_MAIN_LOOP);
    }
}

// ---- The chapter's record ----

const ChapterEventInfo* GetChapterEventInfo() {
    return static_cast<const ChapterEventInfo*>(GetChapterEventDataPointer(gPlaySt.chapterIndex));
}

// A chapter without a record gives a null list, which the search treats as empty.
static const u32* ListOf(int slot) {
    const ChapterEventInfo* info = GetChapterEventInfo();
    return info ? static_cast<const u32*>(info->slots[slot]) : nullptr;
}

const void* GetTrapPointer() {
    const ChapterEventInfo* info = GetChapterEventInfo();
    return info ? info->slots[EVINFO_TRAPS] : nullptr;
}

const void* GetHardModeTrapPointer() {
    const ChapterEventInfo* info = GetChapterEventInfo();
    return info && IsDifficultMode() ? info->slots[EVINFO_HARD_TRAPS] : nullptr;
}

static EventCheckBuffer NewSearch(int slot) {
    EventCheckBuffer b;
    memset(&b, 0, sizeof(b));
    b.cursor = ListOf(slot);
    return b;
}

// Starts every live trigger of the list (type 1) in list order, after clearing the registry;
// the number started.
static int StartEveryLiveEvent(EventCheckBuffer* b) {
    ClearActiveEventRegistry();
    int started = 0;
    for (EventCheckBuffer* found = SearchAvailableEvent(b); found; found = SearchNextAvailableEvent(b)) {
        StartEventFromInfo(found, EV_EXEC_MAP_SCENE);
        started++;
    }
    return started;
}

// Starts one trigger at most. Other live entries wait for a later call, when the flag of this one
// makes the search pass over it.
static int StartFirstLiveEvent(int slot) {
    EventCheckBuffer b = NewSearch(slot);
    EventCheckBuffer* found = SearchAvailableEvent(&b);
    if (!found) return 0;
    StartEventFromInfo(found, EV_EXEC_MAP_SCENE);
    return 1;
}

// ---- Phase start ----

static bool ChapterIsRout() {
    const u8* chapter = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    // Goal values 1 and 3 both count: 3 with bit 1 masked off is 1. A value of 2 becomes 0 and
    // does not.
    return (chapter[kChapterGoalOffset] & ~2) == 1;
}

// Answers 1 when the ending or a turn trigger was started, otherwise what the tutorial step
// answered. A rout chapter with no enemy left goes straight to its ending, and neither the
// tutorial nor the turn list runs.
int RunPhaseSwitchEvents() {
    if (OnSkirmish()) return 0;
    if (gPlaySt.chapterIndex != 0 && ChapterIsRout() && !IsAnyEnemyUnitAlive()) {
        if (GetBattleMapKind() == 0) SetFlag(EVFLAG_CHAPTER_WON);
        CallEndEvent();
        return 1;
    }
    int result = RunTutorialEvent(TUTSTEP_PHASE_START);
    EventCheckBuffer b = NewSearch(EVINFO_TURN);
    return StartEveryLiveEvent(&b) ? 1 : result;
}

int LegacyEventCheck_Never() { return 0; }
void LegacyEventStart_Noop() {}
int StartAvailableAttackMenuEvent() { return 0; }
int StartAvailableAttackMenuItemEvent() { return 0; }
int StartAvailableMapMenuEvent() { return 0; }

// ---- Talks ----

static EventCheckBuffer TalkSearch(int charA, int charB) {
    EventCheckBuffer b = NewSearch(EVINFO_CHARACTER);
    b.charA = (u8)charA;
    b.charB = (u8)charB;
    return b;
}

// Only asks: no flag is set, so StartCharacterEvent finds the same entry when it repeats the
// search.
int CheckForCharacterEvents(int charA, int charB) {
    if (OnSkirmish()) return 0;
    EventCheckBuffer b = TalkSearch(charA, charB);
    return SearchAvailableEvent(&b) ? 1 : 0;
}

void StartCharacterEvent(int charA, int charB) {
    if (OnSkirmish()) return;
    EventCheckBuffer b = TalkSearch(charA, charB);
    StartEventFromInfo(SearchAvailableEvent(&b), EV_EXEC_MAP_SCENE);
}

// ---- Tile commands ----

EventCheckBuffer* SearchLocationEventAt(EventCheckBuffer* b, int x, int y) {
    *b = NewSearch(EVINFO_LOCATION);
    // The tile has to be written after NewSearch, which zeroes the whole record.
    b->x = (u8)x;
    b->y = (u8)y;
    return SearchAvailableEvent(b);
}

int GetAvailableTileEventCommand(int x, int y) {
    if (OnSkirmish()) return 0;
    EventCheckBuffer b;
    return SearchLocationEventAt(&b, x, y) ? (int)b.tileCommand : 0;
}

// Closed means that the chest's trigger is still live: opening it sets the entry's flag, the
// search then passes over it, and the command is no longer found.
int IsThereClosedChestAt(int x, int y) { return GetAvailableTileEventCommand(x, y) == TILE_COMMAND_CHEST; }
// Only command 0x12 counts here; a square whose first live trigger has TILE_COMMAND_DOOR2 answers
// 0.
int IsThereClosedDoorAt(int x, int y) { return GetAvailableTileEventCommand(x, y) == TILE_COMMAND_DOOR; }

void StartAvailableChestTileEvent(int x, int y) {
    if (IsThereClosedChestAt(x, y)) StartAvailableTileEvent(x, y);
}

void StartAvailableDoorTileEvent(int x, int y) {
    if (IsThereClosedDoorAt(x, y)) StartAvailableTileEvent(x, y);
}

int SubstituteDuplicateMemberCard(int item) {
    if (item != kItemMemberCard) return item;
    if (GetConvoyItemSlot(kItemMemberCard) >= 0) return kItemMemberCardSubstitute;
    FOR_EACH_USED_UNIT(unit, FACTION_BLUE + 1, FACTION_BLUE + 0x3F) {
        // A card held by a dead unit does not count as a duplicate.
        if (!(unit->state & US_DEAD) && UnitHasItem(unit, kItemMemberCard)) return kItemMemberCardSubstitute;
    }
    return item;
}

void StartAvailableTileEvent(int x, int y) {
    EventCheckBuffer b;
    if (!SearchLocationEventAt(&b, x, y)) return;
    if (OnSkirmish()) return;
    switch (b.tileCommand) {
    case TILE_COMMAND_VISIT:
        // The visitor stands on the square (the unit map holds unit indices).
        if (gActiveUnit && gBmMapUnit && x < gBmMapSize.x && y < gBmMapSize.y) gBmMapUnit[y][x] = gActiveUnit->index;
        // A visit then goes on exactly as a seize does; only the unit map entry is extra.
        [[fallthrough]];
    case TILE_COMMAND_SEIZE:
        ClearActiveEventRegistry();
        StartEventFromInfo(&b, EV_EXEC_MAP_SCENE);
        if (b.kindOrGold == kChangeKindVillage) CallTileChangeEvent(GetMapChangeIdAt(x, y));
        break;
    case TILE_COMMAND_DOOR:
    case TILE_COMMAND_DOOR2:
        // A door without a script is opened here, and its flag must be set by hand. A door with a
        // script leaves the opening to that script, and StartEventFromInfo sets the flag.
        if (b.script == kNoScript) {
            CallTileChangeEvent(GetMapChangeIdAt(x, y));
            SetFlag((int)b.flag);
        } else {
            StartEventFromInfo(&b, EV_EXEC_MAP_SCENE);
        }
        break;
    case TILE_COMMAND_CHEST: {
        // Gold bypasses both item steps. For an item the replacement by Ostravel_RandoChestItem
        // comes first, so the duplicate test sees the item really given: if that is 114 and the
        // convoy holds one, the chest gives 116.
        int value = (int)b.itemOrList == kItemGold
                        ? (int)b.kindOrGold
                        : SubstituteDuplicateMemberCard(Ostravel_RandoChestItem((int)b.itemOrList, x, y));
        CallChestOpeningEvent(GetMapChangeIdAt(x, y), value);
        // The chest scene does not pass through StartEventFromInfo, so the flag that keeps the
        // chest from opening again is set here.
        SetFlag((int)b.flag);
        break;
    }
    case TILE_COMMAND_ARMORY:
        // The shop cases set no flag, so the entry stays live and the shop can be entered again.
        StartArmoryScreenOrphaned(gActiveUnit, reinterpret_cast<const u16*>((uintptr_t)b.itemOrList));
        break;
    case TILE_COMMAND_VENDOR:
        StartVendorScreenOrphaned(gActiveUnit, reinterpret_cast<const u16*>((uintptr_t)b.itemOrList));
        break;
    case TILE_COMMAND_SECRET_SHOP:
        StartSecretShopScreenOrphaned(gActiveUnit, reinterpret_cast<const u16*>((uintptr_t)b.itemOrList));
        break;
    case TILE_COMMAND_MAP_CHANGE:
        CallTileChangeEvent(GetMapChangeIdAt(x, y));
        break;
    default: break;
    }
}

// ---- After an action ----

static EventCheckBuffer MiscSearch() {
    EventCheckBuffer b = NewSearch(EVINFO_MISC);
    if (gActiveUnit) {
        b.x = (u8)gActiveUnit->xPos;
        b.y = (u8)gActiveUnit->yPos;
    }
    return b;
}

static bool GameIsLost() { return CheckFlag(EVFLAG_GAME_OVER) || CountAvailableBlueUnits() == 0; }

// Asks what RunWaitEvents would do, without starting anything. The tests follow the same order as
// there and must be changed together, or the answer will not fit what then runs.
int CheckForWaitEvents() {
    bool noEnemy = !IsAnyEnemyUnitAlive();
    // Updated before the search because entries of the list may depend on this flag. It follows
    // the present state, so it is cleared again when enemies are back.
    SetEventTriggerState(EVFLAG_NO_ENEMY_LEFT, noEnemy);
    if (OnSkirmish() && noEnemy) return 1;
    if (GameIsLost()) return 1;
    if (OnSkirmish()) return 0;
    if (CheckTutorialEvent(TUTSTEP_AFTER_ACTION)) return 1;
    EventCheckBuffer b = MiscSearch();
    return SearchAvailableEvent(&b) ? 1 : 0;
}

void RunWaitEvents() {
    bool noEnemy = !IsAnyEnemyUnitAlive();
    SetEventTriggerState(EVFLAG_NO_ENEMY_LEFT, noEnemy);
    // On a skirmish map victory is tested before defeat, so clearing the last enemy ends the map
    // even if no player unit is left.
    if (OnSkirmish() && noEnemy) {
        CallEndEvent();
        return;
    }
    // Comes before the tutorial and the list, so a lost game starts none of their scenes.
    if (GameIsLost()) {
        TriggerGameOver();
        return;
    }
    if (OnSkirmish()) return;
    RunTutorialEvent(TUTSTEP_AFTER_ACTION);
    EventCheckBuffer b = MiscSearch();
    StartEveryLiveEvent(&b);
}

// ---- The player phase ----

int TryCallSelectEvents() {
    // Starts every live trigger of the list, whereas the destination and moved steps below start
    // only the first. In all three the tutorial step runs first, and its answer counts only when
    // no trigger was started.
    if (OnSkirmish()) return 0;
    int result = RunTutorialEvent(TUTSTEP_UNIT_SELECTED);
    EventCheckBuffer b = NewSearch(EVINFO_SELECT);
    return StartEveryLiveEvent(&b) ? 1 : result;
}

int StartDestSelectedEvent() {
    if (OnSkirmish()) return 0;
    int result = RunTutorialEvent(TUTSTEP_DESTINATION);
    return StartFirstLiveEvent(EVINFO_DESTINATION) ? 1 : result;
}

int StartAfterUnitMovedEvent() {
    if (OnSkirmish()) return 0;
    int result = RunTutorialEvent(TUTSTEP_UNIT_MOVED);
    return StartFirstLiveEvent(EVINFO_MOVED) ? 1 : result;
}

// ---- The chapter's end ----

void CallEndEvent() {
    const void* script;
    if (OnSkirmish()) {
        script = EventScr_SkirmishCommonEnd;
    } else {
        const ChapterEventInfo* info = GetChapterEventInfo();
        script = info ? info->slots[EVINFO_ENDING] : nullptr;
    }
    if (script) {
        PortLog("[event] chapter %u ends: its ending scene starts\n", (unsigned)gPlaySt.chapterIndex);
        CallEvent(script, EV_EXEC_MAP_SCENE);
    } else {
        PORT_LOG_LIMITED(4, "[event] chapter %u has no ending scene; the chapter does not end\n",
                         (unsigned)gPlaySt.chapterIndex);
    }
    // Done with or without an ending scene, and the same two steps that StartEventFromInfo takes
    // once the chapter is won.
    RefreshAllies();
    SetFlag(EVFLAG_MAIN_LOOP);
}

// The won flag is ignored on a skirmish map, whose ending is started by RunWaitEvents when no
// enemy is left.
int ShouldCallEndEvent() { return !OnSkirmish() && CheckFlag(EVFLAG_CHAPTER_WON); }

void MaybeCallEndEvent() {
    if (CheckFlag(EVFLAG_CHAPTER_WON) && ShouldCallEndEvent()) CallEndEvent();
}

void MaybeCallEndEvent_() {
    if (OnSkirmish()) return;
    MaybeCallEndEvent();
}

// Reports the bare flag, on skirmish maps too, unlike ShouldCallEndEvent.
int CheckWin() { return CheckFlag(EVFLAG_CHAPTER_WON); }
