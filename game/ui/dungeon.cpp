// The postgame dungeons' figures: each floor adds to the run's, a cleared run improves its
// dungeon's record, a run left early adds only its enemies; achievements unlock extra allies.
#include "game/ui/dungeon.h"
#include <initializer_list>
#include <stdio.h>
#include <string.h>
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/gamectrl.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_helpers.h"

namespace {

// Where each field lies: bits [first, first + width) of the block read as a little-endian
// 96-bit number, and a second part for the fields split over two words.
struct FieldPlace {
    u8 first, width;
    u8 first2, width2;
};
// Indexed by DungeonField, so the rows keep the enum's order and not the order of the bits. Each
// field is wide enough for its cap: turns have 8 + 1 bits, up to 511, for a cap of 500.
constexpr FieldPlace kFields[] = {
    {0, 16, 0, 0},      // experience
    {16, 8, 0, 0},      // units
    {24, 8, 32, 1},     // turns: byte 3, then bit 0 of the word at +4
    {33, 18, 0, 0},     // time
    {51, 13, 64, 3},    // enemies: bits 19-31 of +4, then bits 0-2 of +8
    {74, 10, 0, 0},     // postgame enemies
    {67, 7, 0, 0},      // clears
    {84, 4, 0, 0},      // postgame clears
    {92, 4, 0, 0},      // the kind in a saved run
};

// Gathers the field bit by bit, lowest first, so it may cross byte borders. Bit 33, the first of
// the time, is bit 1 of byte 4.
u32 GetBits(const u8* b, int first, int width) {
    u32 v = 0;
    for (int i = 0; i < width; i++) v |= (u32)(b[(first + i) / 8] >> ((first + i) % 8) & 1) << i;
    return v;
}
// Changes only the field's own bits. Bits of the value above the width are dropped, which
// SetDungeonField relies on when it passes a whole value for the first part.
void SetBits(u8* b, int first, int width, u32 v) {
    for (int i = 0; i < width; i++) {
        const int bit = first + i;
        b[bit / 8] = (u8)((b[bit / 8] & ~(1 << bit % 8)) | (v >> i & 1) << bit % 8);
    }
}

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

const u8* PlayBytes() { return reinterpret_cast<const u8*>(&gPlaySt); }
bool CompletedGame() { return gPlaySt.chapterStateBits & 0x04; }
int MapEnemiesDefeated() { return gPlaySt.unk48; }
// The play statistics' experience total at the map's start (bits 8-27 of the word at +0x38).
int MapStartExpTotal() {
    u32 w;
    memcpy(&w, PlayBytes() + 0x38, 4);
    return (int)(w >> 8 & 0xFFFFF);
}

// The sum is capped before it is stored, so a full figure stays at its cap and does not wrap: 100
// clears plus one remain 100.
void Add(DungeonFigures* f, DungeonField field, int amount, int cap) {
    SetDungeonField(f, field, Min(GetDungeonField(f, field) + amount, cap));
}

// The mask keeps the index within the two records, whatever a loaded kind of up to 15 holds.
DungeonFigures* RunRecord() { return &gDungeonState.records[gDungeonState.kind & 1]; }

}  // namespace

int GetDungeonField(const DungeonFigures* block, DungeonField field) {
    const FieldPlace& f = kFields[field];
    u32 v = GetBits(block->bytes, f.first, f.width);
    // The second part holds the high bits. 300 turns are 44 in byte 3 plus 1 in bit 32: 44 | 1 <<
    // 8.
    if (f.width2) v |= GetBits(block->bytes, f.first2, f.width2) << f.width;
    return (int)v;
}

void SetDungeonField(DungeonFigures* block, DungeonField field, int value) {
    const FieldPlace& f = kFields[field];
    SetBits(block->bytes, f.first, f.width, (u32)value);
    if (f.width2) SetBits(block->bytes, f.first2, f.width2, (u32)value >> f.width);
}

// ---- A run ----

void InitDungeon(int kind) {
    gDungeonState.kind = (u8)kind;
    // The last byte survives the clearing; its upper four bits are the saved kind's field.
    const u8 kept = gDungeonState.run.bytes[11];
    memset(gDungeonState.run.bytes, 0, sizeof gDungeonState.run.bytes);
    gDungeonState.run.bytes[11] = kept;
}
void InitTowerDungeon() { InitDungeon(0); }
void InitRuinsDungeon() {
    InitDungeon(1);
    Ostravel_RuinsFresh();
}

int UpdateDungeonMapTime(const DungeonFigures* run) {
    // The clock runs at 60 ticks a second, so 7200 ticks add 120 seconds. The result is only
    // returned; UpdateDungeonStats stores it.
    const int seconds = (int)((GetGameClock() - gPlaySt.chapterStartTime) / 60);
    return Min(GetDungeonField(run, DUNGEON_TIME) + seconds, kDungeonMaxTime);
}

// Adds the whole map's figures to what the run already has, so a second call for the same map
// counts them twice. The enemy-count, clear and retreat functions below all reach this, so one
// floor's end goes through just one of them.
void UpdateDungeonStats(DungeonFigures* run) {
    // The experience of this map; a total below the map's start counts as none.
    Add(run, DUNGEON_EXP, Max(PidStatsGetTotalExpGain() - MapStartExpTotal(), 0), kDungeonMaxExp);
    // Counted anew on each map and summed: a unit fielded on three floors counts three times.
    int units = 0;
    for (int index = 1; index < 64; index++) {
        Unit* unit = GetUnit(index);
        if (UNIT_IS_VALID(unit) && !(unit->state & (US_DEAD | US_NOT_DEPLOYED | 0x10000))) units++;
    }
    // The units used saturate in their byte.
    Add(run, DUNGEON_UNITS, units, kDungeonMaxUnits);
    Add(run, DUNGEON_TURNS, gPlaySt.chapterTurnNumber, kDungeonMaxTurns);
    SetDungeonField(run, DUNGEON_TIME, UpdateDungeonMapTime(run));
    Add(run, DUNGEON_ENEMIES, MapEnemiesDefeated(), kDungeonMaxEnemies);
    if (CompletedGame()) Add(run, DUNGEON_POSTGAME_ENEMIES, MapEnemiesDefeated(), kDungeonMaxPostgameEnemies);
}

void UnlockPostgameAllyByEnemyCount() {
    // The map just finished has to be in the run's figures before the threshold of 200 is tested.
    UpdateDungeonStats(&gDungeonState.run);
    if (!CompletedGame() || GetDungeonField(&gDungeonState.run, DUNGEON_POSTGAME_ENEMIES) < 200) return;
    SetFlag(gDungeonState.kind == 0 ? 107 : 108);
}

// A run left early still adds its enemies to the record, but neither its other figures nor a
// clear. The call that updates the run comes first, so this floor's enemies are included.
void StartRetreatProcessing() {
    UnlockPostgameAllyByEnemyCount();
    DungeonFigures* record = RunRecord();
    Add(record, DUNGEON_ENEMIES, GetDungeonField(&gDungeonState.run, DUNGEON_ENEMIES), kDungeonMaxEnemies);
    if (CompletedGame())
        Add(record, DUNGEON_POSTGAME_ENEMIES, GetDungeonField(&gDungeonState.run, DUNGEON_POSTGAME_ENEMIES),
            kDungeonMaxPostgameEnemies);
}

void UnlockPostgameAllyByClearCount() {
    UnlockPostgameAllyByEnemyCount();
    // A nonzero answer leaves the record as it is; the run's figures and the enemy-count flag have
    // been dealt with by then.
    if (Ostravel_RuinsPartialRecords()) return;
    const DungeonFigures* run = &gDungeonState.run;
    DungeonFigures* record = RunRecord();
    // On a first clear the run is copied, because the lowest of a still empty record and the run
    // would stay 0. Later clears keep the highest experience and the lowest units, turns and time,
    // each by itself, so a record can mix several runs. The clear is counted after this test.
    if (GetDungeonField(record, DUNGEON_CLEARS) > 0) {
        SetDungeonField(record, DUNGEON_EXP, Max(GetDungeonField(record, DUNGEON_EXP), GetDungeonField(run, DUNGEON_EXP)));
        for (DungeonField f : {DUNGEON_UNITS, DUNGEON_TURNS, DUNGEON_TIME})
            SetDungeonField(record, f, Min(GetDungeonField(record, f), GetDungeonField(run, f)));
    } else {
        for (DungeonField f : {DUNGEON_EXP, DUNGEON_UNITS, DUNGEON_TURNS, DUNGEON_TIME})
            SetDungeonField(record, f, GetDungeonField(run, f));
    }
    Add(record, DUNGEON_ENEMIES, GetDungeonField(run, DUNGEON_ENEMIES), kDungeonMaxEnemies);
    Add(record, DUNGEON_CLEARS, 1, kDungeonMaxClears);
    if (!CompletedGame()) return;
    Add(record, DUNGEON_POSTGAME_CLEARS, 1, kDungeonMaxPostgameClears);
    if (GetDungeonField(record, DUNGEON_POSTGAME_CLEARS) >= 3) SetFlag(gDungeonState.kind == 0 ? 111 : 112);
}

// ---- Saving ----

void SaveDungeonState(void* buffer) {
    // The kind lies outside the run's block, so it is packed into it just before the copy;
    // LoadDungeonState takes it out again after its own copy.
    SetDungeonField(&gDungeonState.run, DUNGEON_SAVED_KIND, gDungeonState.kind & 15);
    memcpy(buffer, gDungeonState.run.bytes, kDungeonStateSize);
}
void LoadDungeonState(const void* buffer) {
    memcpy(gDungeonState.run.bytes, buffer, kDungeonStateSize);
    gDungeonState.kind = (u8)GetDungeonField(&gDungeonState.run, DUNGEON_SAVED_KIND);
}
void SaveDungeonRecords(void* buffer) { memcpy(buffer, gDungeonState.records, kDungeonRecordsSize); }
void LoadDungeonRecords(const void* buffer) { memcpy(gDungeonState.records, buffer, kDungeonRecordsSize); }

// ---- Postgame allies ----

int PrepScreenProc_AddPostgameUnits(Proc* prepProc) {
    if (!CompletedGame()) return 0;
    // Each flag names its own unit list, such as PostgameAlly107 for flag 107. The flags set by
    // the enemy and clear counts above lie in this range.
    for (int flag = 103; flag <= 112; flag++) {
        if (!CheckFlag(flag)) continue;
        char name[24];
        snprintf(name, sizeof name, "PostgameAlly%d", flag);
        const UnitDefinition* def = FindContentUnitList(name);
        // A flag with no list, or with a list whose first character is 0, is passed over and the
        // search goes on.
        if (!def || !def->charIndex) continue;
        bool present = false;
        for (int index = 1; index < 64 && !present; index++) {
            Unit* unit = GetUnit(index);
            present = UNIT_IS_VALID(unit) && UNIT_CHAR_ID(unit) == def->charIndex;
        }
        if (present) continue;
        LoadUnit(def);
        NewPopup_NewAlly(prepProc, def->charIndex);
        // Stops at the first ally added. On the next call that ally is found in the party and
        // skipped, so repeated calls work through the flags until 0 comes back.
        return 1;
    }
    return 0;
}

// ---- Battle-map rules ----

int CanUnitSeize(Unit* unit) {
    const int character = UNIT_CHAR_ID(unit);
    // Chapter index 5 decides before the route is looked at.
    if (gPlaySt.chapterIndex == 5) return character == 15;
    switch (gPlaySt.route) {
    case 1:
    case 2: return character == 1;
    case 3: return character == 15;
    default: return character == 0;
    }
}
