// The chapter's trigger lists: per moment of play (turn start, talk, tile commands, after an
// action, unit selected, destination chosen, unit moved) a list of entries, each firing its
// script once when its kind's condition holds and its flag is still clear. Also the rout and
// game-over checks after each action and the chapter's ending scene.
#pragma once
#include "port/types.h"
#include "game/event/event.h"

struct Unit;

// ---- Trigger entries ----
// 32-bit words: word 0 = kind (low half) | flag id (high half); word 1 usually the script;
// then the kind's words. A list ends with the entry {0, 0}.
enum EventListKind {
    EVLIST_END = 0x00, EVLIST_AFEV = 0x01, EVLIST_TURN = 0x02, EVLIST_CHAR = 0x03, EVLIST_CHARASM = 0x04,
    EVLIST_LOCA = 0x05, EVLIST_VILL = 0x06, EVLIST_CHES = 0x07, EVLIST_DOOR = 0x08, EVLIST_DOOR2 = 0x09,
    EVLIST_SHOP = 0x0A, EVLIST_AREA = 0x0B, EVLIST_NEVER_C = 0x0C, EVLIST_NEVER_D = 0x0D, EVLIST_COND = 0x0E,
    EVLIST_FLAG_F = 0x0F, EVLIST_FLAG_10 = 0x10,
    EVLIST_KIND_COUNT = 0x11,
};

// Tile commands of location entries.
enum TileEventCommand {
    TILE_COMMAND_VISIT = 0x10,
    TILE_COMMAND_SEIZE = 0x11,
    TILE_COMMAND_DOOR = 0x12,
    TILE_COMMAND_DOOR2 = 0x13,
    TILE_COMMAND_CHEST = 0x14,
    TILE_COMMAND_ARMORY = 0x16,
    TILE_COMMAND_VENDOR = 0x17,
    TILE_COMMAND_SECRET_SHOP = 0x18,
    TILE_COMMAND_MAP_CHANGE = 0x20,
};

// The search record, zeroed before each search. A check that fires writes the script, the flag
// and its kind's fields.
struct EventCheckBuffer {
    const u32* cursor;        // 0x00: the entry being looked at
    const void* script;       // 0x04
    u32 flag;                 // 0x08
    u32 tileCommand;          // 0x0C
    u32 kindOrGold;           // 0x10: the map-change kind (doors, villages: 3) or a chest's gold
    u32 itemOrList;           // 0x14: a chest's item or a shop's item list
    u8 x, y;                  // 0x18: the searched tile
    u8 charA, charB;          // 0x1A: the searched pair
};
static_assert(sizeof(EventCheckBuffer) == 28);
static_assert(offsetof(EventCheckBuffer, kindOrGold) == 0x10 && offsetof(EventCheckBuffer, x) == 0x18);

// A kind's check: non-zero when the entry at the cursor fires.
typedef int (*EventCheckFunc)(EventCheckBuffer* buffer);
struct EventListCmdInfo {
    EventCheckFunc check;
    u32 length;               // in words
};
static_assert(sizeof(EventListCmdInfo) == 8);
extern const EventListCmdInfo gEventListCmdInfoTable[EVLIST_KIND_COUNT];

// A condition routine named by an entry (kinds 0x04 and 0x0E). Only registered ones are
// called; an entry naming another never fires.
typedef int (*EventListCondFunc)(EventCheckBuffer* buffer);
struct EventListCondRoutine {
    EventListCondFunc routine;
    u32 hlvAddress;           // the handheld address extra-map data names it by, or 0
    const char* name;
};
extern const EventListCondRoutine gEventListCondRoutines[];
EventListCondFunc FindEventListCondRoutine(u32 word);

// The scripts the last search started with their flags (for Event19_Checks sub-code 9).
constexpr int kEventRegistrySize = 10;
struct EventRegistry {
    const void* scripts[kEventRegistrySize];
    u16 ids[kEventRegistrySize];
    u16 count;
    u8 pad[2];
};
static_assert(sizeof(EventRegistry) == 64);

void RegisterEventActivation(const void* script, int flag);
void ClearActiveEventRegistry();
// GetEventTriggerId is declared in game/event/event.h.

// ---- Searching ----
// From the cursor: the first entry that fires; the record when it found a script, else null.
EventCheckBuffer* SearchAvailableEvent(EventCheckBuffer* buffer);
EventCheckBuffer* SearchNextAvailableEvent(EventCheckBuffer* buffer);
// Sets the entry's flag and starts its script (script value 1: none, the caller acts).
void StartEventFromInfo(EventCheckBuffer* buffer, int type);

// The chapter's event record and its lists (null when the chapter has none).
const ChapterEventInfo* GetChapterEventInfo();
const void* GetTrapPointer();
const void* GetHardModeTrapPointer();

// ---- Per moment ----
int CheckForCharacterEvents(int charA, int charB);
void StartCharacterEvent(int charA, int charB);
// The tile command of the first live location trigger on the square (0 when none).
// The first entry of the chapter's location list that fires at the tile; the record, else null.
EventCheckBuffer* SearchLocationEventAt(EventCheckBuffer* buffer, int x, int y);
int GetAvailableTileEventCommand(int x, int y);
int IsThereClosedChestAt(int x, int y);
int IsThereClosedDoorAt(int x, int y);
void StartAvailableChestTileEvent(int x, int y);
void StartAvailableDoorTileEvent(int x, int y);
// Runs the event of the square's first live location trigger (visit, seize, door, chest, shop,
// map change).
void StartAvailableTileEvent(int x, int y);
// RunPhaseSwitchEvents, CheckForWaitEvents and RunWaitEvents are declared in event.h.
int TryCallSelectEvents();
int StartDestSelectedEvent();
int StartAfterUnitMovedEvent();
void CallEndEvent();
int ShouldCallEndEvent();
void MaybeCallEndEvent();
void MaybeCallEndEvent_();
int CheckWin();
// Kept for their callers: they answer 0 and do nothing.
int StartAvailableAttackMenuEvent();
int StartAvailableAttackMenuItemEvent();
int StartAvailableMapMenuEvent();
void LegacyEventStart_Noop();

// Item 114 becomes 116 when the convoy or a living player unit holds 114 already.
int SubstituteDuplicateMemberCard(int item);

// Non-zero when the unit may seize (the map interface's rule).
int CanUnitSeize(Unit* unit);

// The map interface's shop screens, opened from a shop tile for the unit with the list of
// items the shop sells (ended by 0).
void StartArmoryScreenOrphaned(Unit* unit, const u16* items);
void StartVendorScreenOrphaned(Unit* unit, const u16* items);
void StartSecretShopScreenOrphaned(Unit* unit, const u16* items);
