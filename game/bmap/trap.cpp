// The trap pool (ballistae, walls and snags, fire tiles, gas vents, arrow columns, mines,
// torches, light runes, egg counters, enabled map changes), the chapter's trap loading, the
// map changes, roofs, and what a unit sets off when it ends an action on a trap.
#include "game/bmap/trap.h"
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhazard.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/engine/trapanim.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/save/savedata.h"
#include "game/ui/popup.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"

// Sound effects are skipped while the sound-effects option (configuration bit 0x02) is off.
static void PlayTrapSe(int song) {
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart((u16)song);
}

static bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y; }
// A square off the map reads as terrain 0, so callers can look at a neighbour such as y - 1
// without a bounds check. The map rows are indexed by y first.
static int TerrainAt(int x, int y) { return OnMap(x, y) ? gBmMapTerrain[y][x] : 0; }

// ---- Pool ----
// The used records always come first: a record is freed by moving the ones after it up, so
// the list never has a hole and ends at its first free record (sTrapLast stays free).

Trap* GetTrap(int id) {
    // An id equal to kTrapPoolCount is accepted and gives the end record, so a caller that counts
    // ids upward meets a free record and can stop there.
    if (id < 0 || id > kTrapPoolCount) {
        PORT_LOG_LIMITED(4, "[trap] GetTrap: record %d is outside the pool; the free end record is given\n", id);
        return &sTrapLast;
    }
    return id == kTrapPoolCount ? &sTrapLast : &sTrapPool[id];
}

// There is no index limit: the loop stops at the first free record, which sTrapLast provides when
// the pool is full. A body that removes the current record must not use this macro, because the
// step would skip the record that moved into its place.
#define FOR_EACH_TRAP(trap) for (Trap* trap = sTrapPool; trap->type != TRAP_NONE; trap++)

void ClearTraps() {
    memset(sTrapPool, 0, sizeof(Trap) * kTrapPoolCount);
    // The end record is cleared too, since every walk over a full pool relies on its type being
    // TRAP_NONE.
    memset(&sTrapLast, 0, sizeof(Trap));
}

Trap* AddTrap(int x, int y, int type, int extra) {
    Trap* trap = sTrapPool;
    while (trap < sTrapPool + kTrapPoolCount && trap->type != TRAP_NONE) trap++;
    // The result is null when the pool is full, so callers that write to the record have to test
    // it first.
    if (trap == sTrapPool + kTrapPoolCount) {
        // A 65th record would overwrite the end mark and then the convoy after it.
        PORT_LOG_LIMITED(8, "[trap] AddTrap: the pool's %d records are in use; the trap of type %d at %d, %d is "
                            "not added\n", kTrapPoolCount, type, x, y);
        return nullptr;
    }
    *trap = Trap{(u8)x, (u8)y, (u8)type, (u8)extra, {0, 0, 0, 0}};
    // All four values are stored as bytes and the data bytes start at 0. No check is made for
    // another trap on the same square.
    return trap;
}

Trap* AddDamagingTrap(int x, int y, int type, int extra, int delay, int interval, int damage) {
    Trap* trap = AddTrap(x, y, type, extra);
    if (trap) {
        trap->data[TRAP_DELAY] = (u8)delay;
        trap->data[TRAP_INTERVAL] = (u8)interval;
        // The counter starts at the delay and is reloaded with the interval after each firing.
        // With delay 2 and interval 3, a counted trap fires on countdowns 2, 5 and 8.
        trap->data[TRAP_COUNTER] = (u8)delay;
        trap->data[TRAP_DAMAGE] = (u8)damage;
    }
    return trap;
}

void RemoveTrap(Trap* trap) {
    if (!trap) return;
    int index = (int)(trap - sTrapPool);
    // The end record and pointers outside the pool are ignored, so the terminator cannot be
    // removed.
    if (index < 0 || index >= kTrapPoolCount) return;
    // The records after the removed one move up by one, so the pointer passed in now names the
    // next trap, and pointers kept to later records are off by one. Removing index 2 moves record
    // 3 to 2, and the last slot is then cleared.
    memmove(trap, trap + 1, sizeof(Trap) * (kTrapPoolCount - 1 - index));
    memset(&sTrapPool[kTrapPoolCount - 1], 0, sizeof(Trap));
    // A unit riding a ballista further down the pool keeps riding the same ballista.
    FOR_EACH_USED_UNIT(unit, 1, 0xFF)
        if ((unit->state & US_IN_BALLISTA) && unit->ballistaIndex > index) unit->ballistaIndex--;
}

static Trap* FirstTrapAt(int x, int y) {
    FOR_EACH_TRAP(trap)
        if (trap->xPos == x && trap->yPos == y) return trap;
    return nullptr;
}

// The lower square of a two-square wall finds the trap kept on the upper one.
static bool LowerWallSquare(int x, int y) { return TerrainAt(x, y) == kWallTerrain && TerrainAt(x, y - 1) == kWallTerrain; }

Trap* GetTrapAt(int x, int y) {
    Trap* trap = FirstTrapAt(x, y);
    // A trap on the square itself comes first; the square above is tried only when this one holds
    // none and both are wall.
    if (!trap && LowerWallSquare(x, y)) trap = FirstTrapAt(x, y - 1);
    return trap;
}

Trap* GetTypedTrapAt(int x, int y, int type) {
    // kWallTerrain is a terrain value, not a trap type. Passing it asks for whatever trap
    // GetTrapAt finds, including the one kept on the upper wall square, and that trap's type is
    // not checked.
    if (type == kWallTerrain) return GetTrapAt(x, y);
    FOR_EACH_TRAP(trap)
        if (trap->xPos == x && trap->yPos == y && trap->type == type) return trap;
    return nullptr;
}

Trap* AddFireTile(int x, int y, int delay, int interval) {
    return AddDamagingTrap(x, y, TRAP_FIRETILE, 0, delay, interval, kTrapDamage);
}

Trap* AddGasTrap(int x, int y, int direction, int delay, int interval) {
    return AddDamagingTrap(x, y, TRAP_GAS, direction, delay, interval, kGasDamage);
}

Trap* AddArrowTrap(int x, int delay, int interval) {
    return AddDamagingTrap(x, 0, TRAP_ARROW, 0, delay, interval, kTrapDamage);
}

Trap* AddTimedMapChange(int idA, int idB, int delay, int interval) {
    // The position fields hold two map change ids instead of a square. The extra byte, 0 at first,
    // tells which of them ApplyEnabledMapChanges uses: idA while it is 0, idB otherwise.
    return AddDamagingTrap(idA, idB, TRAP_MAPCHANGE2, 0, delay, interval, 0);
}

Trap* AddTrap8(int x, int y) {
    Trap* trap = AddTrap(x, y, TRAP_8, 0);
    // The countdown bytes stay 0 because this trap is set off by a unit standing on it, through
    // ExecTrap, and not by a counter.
    if (trap) trap->data[TRAP_DAMAGE] = kTrapDamage;
    return trap;
}

Trap* AddTrap9(int x, int y, int extra) { return AddTrap(x, y, TRAP_9, extra); }

Trap* AddGorgonEggTrap(int x, int y, int extra, int delay, int damage) {
    return AddDamagingTrap(x, y, TRAP_GORGON_EGG, extra, delay, 1, damage);
}

void AddLightRune(int x, int y) {
    // The terrain is read into the extra byte before the square is overwritten with 0 below. If
    // the pool is full, the terrain stays untouched.
    Trap* trap = AddTrap(x, y, TRAP_LIGHTRUNE, TerrainAt(x, y));
    if (!trap) return;
    trap->data[TRAP_COUNTER] = kLightRuneTurns;
    if (OnMap(x, y)) gBmMapTerrain[y][x] = 0;
}

void RemoveLightRune(Trap* trap) {
    // The terrain must be restored before RemoveTrap, which moves another record into this one and
    // so changes xPos and yPos.
    if (OnMap(trap->xPos, trap->yPos)) gBmMapTerrain[trap->yPos][trap->xPos] = (u8)GetTrueTerrainAt(trap->xPos, trap->yPos);
    RemoveTrap(trap);
}

// ---- Loading ----

void LoadTrapData(const u8* records) {
    if (!records) return;
    // A record holds type, x, y, extra, delay and interval in its first six bytes, and a type of
    // TRAP_NONE ends the list. Traps are added to those already in the pool; nothing is cleared
    // here.
    for (const u8* r = records; r[0] != TRAP_NONE; r += kTrapDataRecordSize) {
        int x = r[1], y = r[2];
        switch (r[0]) {
        case TRAP_BALLISTA: AddBallista(x, y, r[3]); break;   // with the shots of a new item of it
        case TRAP_FIRETILE: AddFireTile(x, y, r[4], r[5]); break;
        case TRAP_GAS: AddGasTrap(x, y, r[3], r[4], r[5]); break;
        // The y byte is not used, as an arrow trap covers its whole column.
        case TRAP_ARROW: AddArrowTrap(x, r[4], r[5]); break;
        case TRAP_8: AddTrap8(x, y); break;
        case TRAP_9: AddTrap9(x, y, r[3]); break;
        case TRAP_MINE: AddTrap(x, y, TRAP_MINE, 0); break;
        // For this type the sixth byte is the damage, not the interval.
        case TRAP_GORGON_EGG: AddGorgonEggTrap(x, y, r[3], r[4], r[5]); break;
        default: break;
        }
    }
}

void LoadChapterTraps() {
    const u8* const* info = static_cast<const u8* const*>(GetChapterEventDataPointer(gPlaySt.chapterIndex));
    if (!info) return;
    LoadTrapData(info[kEventInfoTrapSlot]);
    // The second list is added on top of the first and does not replace it.
    if (IsDifficultMode()) LoadTrapData(info[kEventInfoHardTrapSlot]);
}

void InitMapObstacles() {
    int wallHp = GetROMChapterStruct(gPlaySt.chapterIndex)->obstacleHp;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            int terrain = gBmMapTerrain[y][x];
            // Only the top square of a wall gets a record, with the HP in its extra byte. For
            // walls at y 4 and 5 the record sits at y 4, and GetTrapAt leads the lower square to
            // it.
            if (terrain == kWallTerrain && TerrainAt(x, y - 1) != kWallTerrain) AddTrap(x, y, TRAP_OBSTACLE, wallHp);
            else if (terrain == kSnagTerrain) AddTrap(x, y, TRAP_OBSTACLE, kSnagHp);
        }
}

// ---- Map changes ----

static const MapChange* ChapterMapChanges() {
    return static_cast<const MapChange*>(GetChapterMapChangesPointer(gPlaySt.chapterIndex));
}

const MapChange* GetMapChange(int id) {
    const MapChange* change = ChapterMapChanges();
    // The list ends at a negative id.
    for (; change && change->id >= 0; change++)
        if (change->id == id) return change;
    return nullptr;
}

int GetMapChangeIdAt(int x, int y) {
    // The search does not stop at the first match, so where areas overlap the last listed change
    // wins. -1 means that no change covers the square.
    int id = -1;
    const MapChange* change = ChapterMapChanges();
    for (; change && change->id >= 0; change++)
        if (x >= change->xOrigin && x < change->xOrigin + change->xSize && y >= change->yOrigin &&
            y < change->yOrigin + change->ySize)
            id = change->id;
    return id;
}

void ApplyMapChangesById(int id) {
    const MapChange* change = GetMapChange(id);
    if (!change) return;
    const u16* src = change->data;
    for (int iy = 0; iy < change->ySize; iy++)
        for (int ix = 0; ix < change->xSize; ix++, src++) {
            int x = change->xOrigin + ix, y = change->yOrigin + iy;
            // A tile value of 0 leaves the square as it is. The source pointer advances for
            // skipped squares too, which keeps the remaining tiles aligned. Only the base tiles
            // change here, so the terrain map has to be refreshed afterwards.
            if (*src && OnMap(x, y)) gBmMapBaseTiles[y][x] = *src;
        }
}

// Enabled changes are kept as trap records with the id in the extra byte, so the pool also serves
// as the list of changes to apply again. This call does not alter the map, and it does not check
// whether the id is already enabled.
void EnableMapChange(int id) { AddTrap(0, 0, TRAP_MAPCHANGE, id); }

void DisableMapChange(int id) {
    for (Trap* trap = sTrapPool; trap->type != TRAP_NONE;) {
        // After a removal the pointer already names the next record, so it advances only when
        // nothing was removed. All records with this id go, duplicates included.
        if (trap->type == TRAP_MAPCHANGE && trap->extra == id) RemoveTrap(trap);
        else trap++;
    }
}

int IsMapChangeEnabled(int id) {
    FOR_EACH_TRAP(trap)
        if (trap->type == TRAP_MAPCHANGE && trap->extra == id) return 1;
    return 0;
}

void ApplyEnabledMapChanges() {
    // Changes are applied in pool order, so a later record overwrites an earlier one where they
    // overlap.
    FOR_EACH_TRAP(trap) {
        if (trap->type == TRAP_MAPCHANGE) ApplyMapChangesById(trap->extra);
        else if (trap->type == TRAP_MAPCHANGE2) ApplyMapChangesById(trap->extra ? trap->yPos : trap->xPos);
    }
}

// ---- Light runes ----

void DisableAllLightRunes() {
    // Puts the real terrain back while the records stay in the pool, so EnableAllLightRunes can
    // block the same squares again.
    FOR_EACH_TRAP(trap)
        if (trap->type == TRAP_LIGHTRUNE && OnMap(trap->xPos, trap->yPos))
            gBmMapTerrain[trap->yPos][trap->xPos] = (u8)GetTrueTerrainAt(trap->xPos, trap->yPos);
}

void EnableAllLightRunes() {
    FOR_EACH_TRAP(trap)
        if (trap->type == TRAP_LIGHTRUNE && OnMap(trap->xPos, trap->yPos)) gBmMapTerrain[trap->yPos][trap->xPos] = 0;
}

void RefreshAllLightRunes() { EnableAllLightRunes(); }

// ---- Roofs ----

void UnitHideIfUnderRoof(Unit* unit) {
    // US_UNDER_A_ROOF records why the unit is hidden, and UpdateRoofedUnits reveals only units
    // that carry it.
    if (TerrainAt(unit->xPos, unit->yPos) == kRoofTerrain) unit->state |= US_HIDDEN | US_UNDER_A_ROOF;
}

void UpdateRoofedUnits() {
    FOR_EACH_USED_UNIT(unit, 1, 0xBF)
        if ((unit->state & US_UNDER_A_ROOF) && TerrainAt(unit->xPos, unit->yPos) != kRoofTerrain)
            unit->state = (unit->state & ~(US_HIDDEN | US_UNDER_A_ROOF)) | US_BIT8;
    // The refreshes come after all states are changed, so revealed units are included in them.
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

// ---- Obstacles ----

int GetObstacleHpAt(int x, int y) {
    Trap* trap = GetTrapAt(x, y);
    // The lower square of a wall reports the HP of the upper one. 0 means there is no wall or
    // snag.
    return trap && trap->type == TRAP_OBSTACLE ? trap->extra : 0;
}

constexpr int kSongSnagBreak = 727;

void UpdateObstacleFromBattle(BattleUnit* bu) {
    int x = bu->unit.xPos, y = bu->unit.yPos;
    Trap* trap = GetTrapAt(x, y);
    if (!trap || trap->type != TRAP_OBSTACLE) {
        PORT_LOG_LIMITED(4, "[trap] UpdateObstacleFromBattle: no wall or snag at %d, %d\n", x, y);
        return;
    }
    // The battle unit stands in for the obstacle, so its remaining HP is written back. An obstacle
    // left with 7 HP keeps its record; only 0 goes on to the breaking steps.
    trap->extra = (u8)bu->unit.curHP;
    if (trap->extra) return;

    int change = GetMapChangeIdAt(x, y);
    // The snag is recognised by its terrain, so this test has to come before the terrain map is
    // rebuilt.
    if (TerrainAt(x, y) == kSnagTerrain) PlayTrapSe(kSongSnagBreak);
    // The map is drawn to BG2 before its tiles change and drawn again with the new tiles just
    // before the fade starts.
    RenderBmMapOnBg2();
    if (change >= 0) {
        ApplyMapChangesById(change);
        // The record keeps the break in effect when ApplyEnabledMapChanges runs later. It is added
        // at the end of the pool, so the pointer to the obstacle still holds for the removal
        // below.
        EnableMapChange(change);
    }
    RemoveTrap(trap);
    // The terrain must be rebuilt from the new tiles first, because UpdateRoofedUnits decides from
    // the terrain who is no longer under a roof.
    RefreshTerrainBmMap();
    UpdateRoofedUnits();
    RenderBmMap();
    NewBMXFADE(0);
}

// ---- Phase work ----

static bool CountsDown(const Trap* trap) { return trap->type >= TRAP_FIRETILE && trap->type <= TRAP_ARROW; }

// A counter at 0 marks a trap that fires now. The target list has to be built between this call
// and ResetCountedDownTraps: a reset made earlier would hide the trap, and a second countdown
// would step past 0.
void CountDownTraps() {
    FOR_EACH_TRAP(trap)
        if (CountsDown(trap)) trap->data[TRAP_COUNTER]--;
}

void ResetCountedDownTraps() {
    FOR_EACH_TRAP(trap)
        if (CountsDown(trap) && trap->data[TRAP_COUNTER] == 0) trap->data[TRAP_COUNTER] = trap->data[TRAP_INTERVAL];
}

void DecayTraps() {
    for (Trap* trap = sTrapPool; trap->type != TRAP_NONE;) {
        if (trap->type == TRAP_TORCHLIGHT) {
            // A torch with extra 3 goes to 2, then to 1, and is removed on the third call.
            if (trap->extra <= 1) {
                RemoveTrap(trap);
                // The next record has moved into this slot, so the step at the end of the loop is
                // skipped.
                continue;
            }
            trap->extra--;
        } else if (trap->type == TRAP_LIGHTRUNE) {
            if (trap->data[TRAP_COUNTER] <= 1) {
                // This also gives the square its real terrain back, which RemoveTrap alone would
                // not do.
                RemoveLightRune(trap);
                continue;
            }
            trap->data[TRAP_COUNTER]--;
        }
        trap++;
    }
}

static int UnitAt(int x, int y) { return OnMap(x, y) ? gBmMapUnit[y][x] : 0; }

static const s8 kGasStep[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};   // west, east, south, north
static const u8 kGasMarker[4] = {102, 103, 101, 100};
constexpr int kGasReach = 3;

// The units a fired trap hits, as target entries {x, y, unit, damage}. The squares of a gas
// vent's cloud that lie off the map are left out.
static int AddTrapHits(const Trap* trap, bool add) {
    // With add false the hits are only counted, which lets the gas case find out whether anyone is
    // hit before it adds its marker.
    int hits = 0;
    auto hit = [&](int x, int y) {
        int unit = UnitAt(x, y);
        if (!unit) return;
        hits++;
        if (add) AddTarget(x, y, unit, trap->data[TRAP_DAMAGE]);
    };
    switch (trap->type) {
    case TRAP_GAS:
        for (int k = 1; k <= kGasReach; k++) {
            // The mask keeps the direction within the four table rows. A vent at 5, 4 with
            // direction 0 covers 4, 4 then 3, 4 then 2, 4. Neither terrain nor a unit stops the
            // cloud.
            int dir = trap->extra & 3;
            int x = trap->xPos + kGasStep[dir][0] * k, y = trap->yPos + kGasStep[dir][1] * k;
            if (OnMap(x, y)) hit(x, y);
        }
        break;
    case TRAP_ARROW:
        // The whole column is hit from the top to the bottom of the map, whatever y the record
        // holds.
        for (int y = 0; y < gBmMapSize.y; y++) hit(trap->xPos, y);
        break;
    default:
        hit(trap->xPos, trap->yPos);
        break;
    }
    return hits;
}

static bool Fires(const Trap* trap) { return CountsDown(trap) && trap->data[TRAP_COUNTER] == 0; }

// Builds the plain damage list, without animation entries. A fire tile is entered even when nobody
// stands on it, with unit 0.
void GenerateTrapDamageTargets() {
    InitTargets(0, 0);
    FOR_EACH_TRAP(trap) {
        if (!Fires(trap)) continue;
        if (trap->type == TRAP_FIRETILE)
            AddTarget(trap->xPos, trap->yPos, UnitAt(trap->xPos, trap->yPos), trap->data[TRAP_DAMAGE]);
        else if (trap->type == TRAP_GAS || trap->type == TRAP_ARROW)
            AddTrapHits(trap, true);
    }
}

// Builds the list that the display works through. Entries with unit 0 are markers that start an
// animation, and their last value tells which one; the units hit by that trap follow their marker.
void GenerateDisplayedTrapDamageTargets() {
    InitTargets(0, 0);
    FOR_EACH_TRAP(trap) {
        if (!Fires(trap)) continue;
        switch (trap->type) {
        case TRAP_FIRETILE:
            // Fire and gas are left out when they hit nobody, while arrows and timed map changes
            // are listed every time they fire.
            if (!UnitAt(trap->xPos, trap->yPos)) break;
            AddTarget(trap->xPos, trap->yPos, 0, TRAP_FIRETILE);
            AddTrapHits(trap, true);
            break;
        case TRAP_GAS:
            if (!AddTrapHits(trap, false)) break;
            AddTarget(trap->xPos, trap->yPos, 0, kGasMarker[trap->extra & 3]);
            AddTrapHits(trap, true);
            break;
        case TRAP_MAPCHANGE2:
            // This entry carries the id of the change not in effect now, the opposite choice to
            // ApplyEnabledMapChanges. Its y value is the pool index of the trap, not a row.
            AddTarget(trap->extra ? trap->xPos : trap->yPos, (int)(trap - sTrapPool), 0, TRAP_MAPCHANGE2);
            break;
        case TRAP_ARROW:
            AddTarget(trap->xPos, trap->yPos, 0, TRAP_ARROW);
            AddTrapHits(trap, true);
            break;
        }
    }
}

constexpr int kDefeatCauseTrap = 3;

void RecordTrapDamageDefeats() { PidStatsRecordTargetListDefeats(kDefeatCauseTrap); }

constexpr int kFlagGameOver = 101;
constexpr int kFlagNoEnemyLeft = 6;

static bool FactionHasUnit(int first, int last) {
    FOR_EACH_USED_UNIT(unit, first, last)
        if (!(unit->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16))) return true;
    return false;
}

void PostTrapExecFlag() {
    // 0x01 to 0x3F is the blue faction. The game ends when the flag is already set or when no blue
    // unit is left on the map.
    if (CheckFlag(kFlagGameOver) || !FactionHasUnit(0x01, 0x3F)) CallGameOverEvent();
    // 0x81 to 0xBF is the red faction.
    if (!FactionHasUnit(0x81, 0xBF)) SetFlag(kFlagNoEnemyLeft);
}

// After the allied phase: the countdowns run down, the traps that reach 0 fire (their
// animations and damage shown one entry at a time), then they start their next countdown.
// The defeats are recorded from the list before its damage is applied, while the HP still
// tells which hits are lethal; the game-over and no-enemy checks follow only a hit on a unit.
struct UpdateTrapsProc {
    u8 header[41];
    u8 pad29[3];
    int hits;   // 0x2C: the unit entries of the damage list
};
static_assert(offsetof(UpdateTrapsProc, hits) == 0x2C && sizeof(UpdateTrapsProc) <= sizeof(Proc));

static void UpdateTraps_Fire(Proc* proc) {
    CountDownTraps();
    GenerateDisplayedTrapDamageTargets();
    int hits = 0;
    for (int i = 0; i < GetSelectTargetCount(); i++)
        if (GetTarget(i)->uid) hits++;
    reinterpret_cast<UpdateTrapsProc*>(proc)->hits = hits;
    RecordTrapDamageDefeats();
}

static void UpdateTraps_End(Proc* proc) {
    if (reinterpret_cast<UpdateTrapsProc*>(proc)->hits) PostTrapExecFlag();
    // The reset also runs when nobody was hit, as a counter left at 0 would not start its next
    // interval.
    ResetCountedDownTraps();
}

const ProcCmd gProcScr_UpdateTraps[] = {
    PROC_NAME("UpdateTraps"),
    PROC_CALL(UpdateTraps_Fire),
    PROC_START_CHILD_BLOCKING(gProcScr_TrapDamageDisplay),
    PROC_CALL(UpdateTraps_End),
    PROC_END,
};

void RefreshEntityBmMapsAsRed() {
    int phase = gPlaySt.faction;
    // The maps depend on the faction whose phase it is, so red is set just for this refresh and
    // the real phase is put back afterwards.
    gPlaySt.faction = FACTION_RED;
    RefreshEntityBmMaps();
    gPlaySt.faction = (u8)phase;
}

// ---- After actions ----

constexpr int kMineFullInventory = 5;

// Returns what the trap under the unit does to this particular unit, which can be a special result
// in place of the trap's own type. 0 means nothing happens.
int GetPickTrapType(Unit* unit) {
    Trap* trap = GetTrapAt(unit->xPos, unit->yPos);
    if (!trap || trap->type == TRAP_BALLISTA) return 0;
    u32 attributes = UNIT_ATTRIBUTES(unit);
    switch (trap->type) {
    case TRAP_FIRETILE: return attributes & CA_THIEF ? TRAP_FIRE_THIEF : TRAP_FIRETILE;
    case TRAP_MINE:
        // This test comes before the one for CA_STEAL, so a unit with both attributes picks the
        // mine up. With five items it has no room, and the mine stays in place without going off.
        if (attributes & CA_LETHALITY) return GetUnitItemCount(unit) == kMineFullInventory ? 0 : TRAP_MINE_PICKED;
        // A unit with CA_STEAL but not CA_LETHALITY neither picks up the mine nor sets it off.
        return attributes & CA_STEAL ? 0 : TRAP_MINE;
    default: return trap->type;
    }
}

// The fields of the two trap scripts.
struct ExecTrapProc {
    u8 header[kProcHeaderSize];
    u8 pad29[3];
    Unit* unit;     // 0x2C
    int context;    // 0x30: TRAP_CTX_*
};
static_assert(offsetof(ExecTrapProc, unit) == 0x2C && sizeof(ExecTrapProc) <= sizeof(Proc));

static ExecTrapProc* TrapProc(Proc* proc) { return reinterpret_cast<ExecTrapProc*>(proc); }

// 1 keeps the script waiting.
static u32 ExecTrap_WaitMus(Proc*) { return MuExistsActive() ? 1 : 0; }

static void ExecTrap_RecordLoss(Proc* proc) {
    Unit* unit = TrapProc(proc)->unit;
    // This runs before the damage is applied, so HP at or below the damage means that the hit will
    // be lethal.
    if (unit->curHP <= kTrapDamage) PidStatsRecordLoseData(UNIT_CHAR_ID(unit));
}

static void ExecTrap8_Anim(Proc* proc) {
    Unit* unit = TrapProc(proc)->unit;
    StartFireTrapAnim(proc, unit->xPos, unit->yPos);
}

static void ExecTrapMine_Anim(Proc* proc) {
    Unit* unit = TrapProc(proc)->unit;
    StartFireTrapAnim2(proc, unit->xPos, unit->yPos);
}

static void ExecTrap_Damage(Proc* proc) {
    ExecTrapProc* p = TrapProc(proc);
    // Which moving sprites must go depends on how the unit got here. An action or warp ends all of
    // them, and a warp starts a new one for the acting unit; a drop ends only the dropped unit's.
    // A death drop ends none.
    switch (p->context) {
    case TRAP_CTX_ACTION: EndAllMus(); break;
    case TRAP_CTX_WARP:
        EndAllMus();
        if (MuProc* mu = StartMu(gActiveUnit)) SetMuDefaultFacing(mu);
        break;
    case TRAP_CTX_DROP:
        if (MuProc* mu = GetUnitMu(p->unit)) EndMu(mu);
        break;
    default: break;
    }
    // The field holds the damage amount here, not one of the trap types.
    gActionData.trapType = kTrapDamage;
    BeginUnitCritDamageAnim(p->unit, kTrapDamage);
}

static void ExecTrap_Apply(Proc* proc) {
    Unit* unit = TrapProc(proc)->unit;
    // The amount is negative, so the healing routine takes HP away.
    ApplyHazardHealing(proc, unit, -kTrapDamage, -1);
    if (unit->curHP > 0) return;
    PidStatsRecordDefeatInfo(UNIT_CHAR_ID(unit), 0, kDefeatCauseTrap);
    // After a warp or a drop the victim need not be the acting unit. It is made the active unit
    // before the wait events are checked, and is not changed back here.
    gActiveUnit = unit;
    if (CheckForWaitEvents()) RunWaitEvents();
}

// The loss is recorded before the damage step, and defeat is tested only once the HP has been
// lowered. The mine's script differs from this one only in its animation.
const ProcCmd sProcScr_ExecTrap8[] = {
    PROC_SLEEP(1),
    PROC_WHILE(ExecTrap_WaitMus),
    PROC_CALL(ExecTrap_RecordLoss),
    PROC_CALL(ExecTrap8_Anim),
    PROC_YIELD,
    PROC_CALL(ExecTrap_Damage),
    PROC_YIELD,
    PROC_CALL(ExecTrap_Apply),
    PROC_END,
};

const ProcCmd sProcScr_ExecTrapMine[] = {
    PROC_SLEEP(1),
    PROC_WHILE(ExecTrap_WaitMus),
    PROC_CALL(ExecTrap_RecordLoss),
    PROC_CALL(ExecTrapMine_Anim),
    PROC_YIELD,
    PROC_CALL(ExecTrap_Damage),
    PROC_YIELD,
    PROC_CALL(ExecTrap_Apply),
    PROC_END,
};

static void StartTrapScript(const ProcCmd* script, Proc* parent, Unit* unit, int context) {
    ExecTrapProc* p = TrapProc(Proc_StartBlocking(script, parent));
    // The fields are filled in after the script is started. Both scripts open with PROC_SLEEP(1),
    // ahead of the first callback that reads the unit.
    p->unit = unit;
    p->context = context;
}

constexpr int kSongTrapPicked = 177;
constexpr int kMsgFireTileRemoved = 32;
constexpr int kMsgMinePicked = 33;
constexpr int kItemMine = 122;

void ExecTrap(Proc* proc, Unit* unit, int context) {
    int type = GetPickTrapType(unit);
    switch (type) {
    // The trap is not removed, so it can go off again under another unit.
    case TRAP_8: StartTrapScript(sProcScr_ExecTrap8, proc, unit, context); break;
    case TRAP_MINE:
        // The mine leaves the pool before its script starts, so it goes off once. The script needs
        // only the unit's position.
        RemoveTrap(GetTypedTrapAt(unit->xPos, unit->yPos, TRAP_MINE));
        StartTrapScript(sProcScr_ExecTrapMine, proc, unit, context);
        break;
    case TRAP_FIRE_THIEF:
        RemoveTrap(GetTypedTrapAt(unit->xPos, unit->yPos, TRAP_FIRETILE));
        PlayTrapSe(kSongTrapPicked);
        NewPopup_VerySimple(kMsgFireTileRemoved, 0, proc);
        break;
    case TRAP_MINE_PICKED:
        RemoveTrap(GetTypedTrapAt(unit->xPos, unit->yPos, TRAP_MINE));
        PlayTrapSe(kSongTrapPicked);
        NewPopup_VerySimple(kMsgMinePicked, 0, proc);
        // There is room for the item because GetPickTrapType gives this result only when the
        // inventory is not full.
        UnitAddItem(unit, MakeNewItem(kItemMine));
        break;
    default: break;
    }
}

// The action types whose end is final even for a unit that may still move.
static bool ActionEndsTurn(int type) { return type >= 1 && type <= 3; }

// Returns 1 when no trap is handled and 0 after ExecTrap has been called. The other functions
// below use the same values.
int HandlePostActionTraps(Proc* proc) {
    Unit* unit = gActiveUnit;
    if (!unit || (unit->state & US_DEAD) || unit->curHP <= 0) return 1;
    // A unit that may move again sets its trap off after its last move.
    if ((UNIT_ATTRIBUTES(unit) & CA_CANTO) && !(unit->state & US_HAS_MOVED) && !ActionEndsTurn(gActionData.unitActionType))
        return 1;
    if (!GetPickTrapType(unit)) return 1;
    // The suspend point and action type are set before the save so that it contains them, and the
    // save is made before the trap changes the unit or the pool.
    gActionData.suspendPointType = 1;
    gActionData.unitActionType = 1;
    WriteSuspendSave(3);
    // Map battle animations leave the units' standing sprites hidden.
    if ((gPlaySt.config2 >> 1 & 3) == 1) RefreshUnitSprites();
    ExecTrap(proc, unit, TRAP_CTX_ACTION);
    return 0;
}

int ExecTrapAfterWarp(Proc* proc) {
    // The trap is looked up for the unit that was warped, the target of the action, and not for
    // the one that acted.
    Unit* unit = GetUnit(gActionData.targetIndex);
    if (!UNIT_IS_VALID(unit) || !GetPickTrapType(unit)) return 1;
    ExecTrap(proc, unit, TRAP_CTX_WARP);
    return 0;
}

int ExecTrapAfterDropAction(Proc* proc, Unit* unit) {
    if (GetPickTrapType(unit)) {
        ExecTrap(proc, unit, TRAP_CTX_DROP);
        return 0;
    }
    // With no trap the dropped unit's moving sprite is ended here, and the maps and standing
    // sprites are then rebuilt. For TRAP_8 and a mine that goes off, ExecTrap_Damage ends the
    // sprite.
    if (MuProc* mu = GetUnitMu(unit)) EndMu(mu);
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    return 1;
}

int ExecTrapAfterDeathDrop(Proc* proc, Unit* unit) {
    if (!GetPickTrapType(unit)) return 1;
    ExecTrap(proc, unit, TRAP_CTX_DEATH_DROP);
    return 0;
}

// ---- The mine's explosion ----

static const ProcCmd sProcScr_MineAnimLock[] = {
    PROC_NAME("MineAnimLock"),
    PROC_SLEEP(kMineFxLockFrames),
    PROC_END,
};

static void MineAnim_Sound(Proc*) { PlayTrapSe(kSongMine); }

static const ProcCmd sProcScr_MineAnimSound[] = {
    PROC_NAME("MineAnimSound"),
    PROC_CALL(MineAnim_Sound),
    PROC_END,
};

void StartMineAnim(Proc* parent, int x, int y) {
    // This process only makes the parent wait for kMineFxLockFrames; the animation and the sound
    // run in processes of their own.
    Proc_StartBlocking(sProcScr_MineAnimLock, parent);
    const TrapFxGfx* gfx = HlvPtr<const TrapFxGfx>(kRomMineFx);
    LZ77UnComp(HlvPtr<const void>(gfx->image), HlvPtr<void>(kMineFxVram));
    CopyToPaletteBuffer(HlvPtr<const void>(gfx->palette), kMineFxPaletteSlot * 32, 32);
    // Map squares are 16 pixels wide, and the camera offset turns them into screen positions.
    // Square 5, 3 with the camera at 16, 0 gives 80 - 16 + 8 = 72 and 48 - 0 + 4 = 52.
    APProc_Create(HlvPtr<const void>(gfx->definition), x * 16 - gBmSt.cameraX + 8, y * 16 - gBmSt.cameraY + 4,
                  kMineFxTileBase, 0, 0);
    Proc_Start(sProcScr_MineAnimSound, PROC_TREE(3));
}
