// Unit definitions and unit loading by event scripts.
#include "game/event/evcmd_unit.h"
#include <cstring>
#include "game/ai/ai.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/rng.h"
#include "game/prep/prep.h"
#include "game/event/event.h"
#include "game/event/evcmd_map.h"
#include "game/event/evscr.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/stub.h"

// The party's leader is the one fallen character a cutscene still brings on.
const u8 gCutsceneExemptPidList[] = {1, 0};

// The list ends at the first 0, so a charId of 0 never matches.
bool IsCutsceneExemptCharacter(int charId) {
    for (const u8* p = gCutsceneExemptPidList; *p; p++)
        if (*p == charId) return true;
    return false;
}

static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }

// Every allegiance other than ally and enemy, UDEF_NONE included, maps to blue, so callers that
// must leave out UDEF_NONE test for it first, as ShouldUNITBeLoaded does.
static int AllegianceFaction(int allegiance) {
    switch (allegiance) {
    case UDEF_ALLY: return FACTION_GREEN;
    case UDEF_ENEMY: return FACTION_RED;
    default: return FACTION_BLUE;
    }
}

// Both the count and the pointer must be set. Clearing them in a working copy, as the drop option
// does, makes the unit go straight to its definition's square.
static bool HasWaypoints(const UnitDefinition* def) { return def->redaCount && def->redas; }

// ---- Loading options ----

int Event2B_ConfigLoadUnit(EventEngineProc* engine) {
    // The three settings stay in the engine until a load consumes them, so this command has to run
    // before the Event2C_LoadUnits it configures.
    int value = EvArgOrSlot2(engine, 1);
    switch (EvCmdSubcode(Cmd(engine))) {
    // A count of 0 means no limit: Event2C_LoadUnits then takes the list's full length. Negative
    // values become 0 and so mean the same.
    case 0: engine->unitLoadCount = (u16)(value < 0 ? 0 : value); break;
    // Clamped to 0..100, so 250 is kept as 100 and -5 as 0, which turns the random pick off.
    case 1: engine->unitLoadRandomPercent = (u8)(value < 0 ? 0 : value > 100 ? 100 : value); break;
    case 2: engine->unitLoadOptions |= kEventLoadDropWaypoints; break;
    }
    return EVC_ADVANCE_CONTINUE;
}

// ---- The working list ----

int GetLoadUnitsAmount(const UnitDefinition* list) {
    // A list ends at the first definition whose charIndex is 0; a null list counts as empty. The
    // result never exceeds kLoadUnitBufferMax, the number of definitions the working list takes.
    if (!list) return 0;
    int n = 0;
    while (list[n].charIndex) {
        // Tested only after a further definition has been seen, so a list of exactly
        // kLoadUnitBufferMax entries ends at its terminator without a log line.
        if (n == kLoadUnitBufferMax) {
            PORT_LOG_LIMITED(4, "[event] a unit list holds more than %d definitions; the rest are not loaded\n",
                             kLoadUnitBufferMax);
            break;
        }
        n++;
    }
    return n;
}

// Walks the blue records from *cursor and leaves the cursor one past the unit it answers, so
// repeated calls give each available unit once. The leader is passed over because
// FillWorkingListWithParty places that character itself. 0 means nobody is left, which is
// unambiguous as the caller starts at 1.
int GetNextAvailableBlueUnitId(int* cursor) {
    int leader = GetPlayerLeaderPid();
    for (; *cursor < FACTION_GREEN; (*cursor)++) {
        Unit* unit = GetUnit(*cursor);
        if (!UNIT_IS_VALID(unit) || UNIT_CHAR_ID(unit) == leader) continue;
        if (unit->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16)) continue;
        return (*cursor)++;
    }
    return 0;
}

// Only the identity changes: position, allegiance, waypoints and the other fields stay those of
// the replaced definition, so the party member appears where the list wanted its original
// character.
static void WriteUnitIntoDefinition(UnitDefinition* def, const Unit* unit) {
    def->charIndex = UNIT_CHAR_ID(unit);
    def->classIndex = UNIT_CLASS_ID(unit);
    def->autolevel = 0;
}

// The party takes the definitions' places: the leader first, then the next available units.
static void FillWorkingListWithParty() {
    // Works in place on gLoadUnitBuffer, which must already be filled and terminated, since the
    // loop below stops at the first charIndex of 0.
    UnitDefinition* out = gLoadUnitBuffer;
    int filled = 0;
    Unit* leader = GetUnitFromCharIdAndFaction(GetPlayerLeaderPid(), FACTION_BLUE);
    // If the leader is missing, fallen or not deployed, filled stays 0 and the first available
    // unit takes the first place instead.
    if (leader && out[0].charIndex && !(leader->state & (US_DEAD | US_NOT_DEPLOYED))) {
        WriteUnitIntoDefinition(&out[0], leader);
        filled = 1;
    }
    int cursor = 1;
    for (; out[filled].charIndex; filled++) {
        int index = GetNextAvailableBlueUnitId(&cursor);
        if (!index) break;
        WriteUnitIntoDefinition(&out[filled], GetUnit(index));
    }
    // Cuts the list to the members found: with five definitions but only the leader and two others
    // available, entry 3 becomes the terminator and the last two definitions are not loaded. If
    // every place was filled, this rewrites the existing terminator.
    out[filled].charIndex = 0;
}

// Copies the list into gLoadUnitBuffer, choosing a random share of the definitions marked with
// sumFlag. In the copy sumFlag changes meaning: it is set only on the chosen ones, and
// ShouldUNITBeLoaded and EventPlaceLoadedUnit read it that way. Definitions that were marked but
// not chosen still load, as ordinary ones. The source list is not modified.
void GetUnitDefinitionFromEventScr(const UnitDefinition* list, int count, int percent, bool fillWithParty,
                                   bool dropWaypoints) {
    if (count > kLoadUnitBufferMax) count = kLoadUnitBufferMax;
    if (count < 0) count = 0;
    bool picked[kLoadUnitBufferMax] = {};
    if (percent > 0) {
        int candidates[kLoadUnitBufferMax], k = 0;
        for (int i = 0; i < count; i++)
            if (list[i].sumFlag) candidates[k++] = i;
        // Rounds to the nearest whole unit: 30 percent of 5 candidates is (150 + 50) / 100 = 2,
        // while 10 percent of 4 is 90 / 100 = 0.
        int picks = (percent * k + 50) / 100;
        // Keeping picks at or below k means an unpicked candidate remains at each draw, which the
        // search for the next free one relies on to end. With no candidates picks is 0 and nothing
        // is drawn.
        if (picks > k) picks = k;
        for (int p = 0; p < picks; p++) {
            // Draw until an unpicked one comes; a random state stuck on picked ones (a cleared
            // state draws 0 for ever) takes the next unpicked candidate instead of hanging.
            int at = NextRN_N(k);
            for (int tries = 0; picked[candidates[at]] && tries < 256; tries++) at = NextRN_N(k);
            while (picked[candidates[at]]) at = (at + 1) % k;
            picked[candidates[at]] = true;
        }
    }
    int n = 0;
    // The first pass copies the definitions that were not picked, the second the picked ones, each
    // in list order: A B C D with B and C picked becomes A D B C. A count limit set by
    // Event2B_ConfigLoadUnit therefore cuts picked units first.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < count; i++) {
            if (picked[i] != (pass == 1)) continue;
            gLoadUnitBuffer[n] = list[i];
            gLoadUnitBuffer[n].sumFlag = picked[i];
            if (dropWaypoints) {
                gLoadUnitBuffer[n].redaCount = 0;
                gLoadUnitBuffer[n].redas = nullptr;
            }
            n++;
        }
    }
    // The terminator goes after the last copied entry, so gLoadUnitBuffer needs room for
    // kLoadUnitBufferMax + 1 definitions. It must be written before the party is filled in,
    // because that step looks for it.
    memset(&gLoadUnitBuffer[n], 0, sizeof(UnitDefinition));
    if (fillWithParty) FillWorkingListWithParty();
}

// ---- Which definitions load ----

bool ShouldUNITBeLoaded(const UnitDefinition* def, int mode) {
    // Decides without changing anything, so the frame-by-frame loader can ask again about a
    // definition it had to postpone.
    if (def->allegiance == UDEF_NONE) return false;
    Unit* own = GetUnitFromCharIdAndFaction(def->charIndex, FACTION_BLUE);
    // A fallen player character is refused in normal mode, let through in keep mode, and in
    // cutscene mode let through only if on the exempt list.
    if (def->allegiance == UDEF_PLAYER && mode != EVLOAD_KEEP && own && (own->state & US_DEAD)) {
        if (mode != EVLOAD_CUTSCENE || !IsCutsceneExemptCharacter(def->charIndex)) return false;
    }
    // An enemy with a fixed square is dropped when that square is occupied. Enemies with waypoints
    // are exempt, and so are randomly picked ones, which are placed with the neighbour flag. The
    // bounds are compared before the unit map is read, so a position outside the map never indexes
    // it.
    if (def->allegiance == UDEF_ENEMY && !HasWaypoints(def) && !def->sumFlag && gBmMapUnit &&
        def->xPosition < gBmMapSize.x && def->yPosition < gBmMapSize.y &&
        gBmMapUnit[def->yPosition][def->xPosition])
        return false;
    // A player character's own unit needs no new record; every other load does.
    if (def->allegiance == UDEF_PLAYER && own) return true;
    // An ally or enemy definition for a character the player owns needs a free record too, because
    // EventLoadUnit moves that unit to the other faction.
    int faction = AllegianceFaction(def->allegiance);
    if (!IsUnitSlotAvailable(faction)) {
        PORT_LOG_LIMITED(4, "[event] no free unit record of faction %02X: character %u is not loaded\n", faction,
                         def->charIndex);
        return false;
    }
    return true;
}

// ---- Loading one definition ----

static int BonusLevels(const UnitDefinition* def) {
    const u8* chapter = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    if (!chapter) return 0;
    // The state bit is tested first and wins over the config bit. Only its branch gives a positive
    // number: with byte 0x14 equal to 0x32 it yields 3 levels, whereas with neither bit set the
    // low half gives -2.
    if (gPlaySt.chapterStateBits & 0x40) return chapter[0x14] >> 4;
    if (gPlaySt.config2 & 0x20) return -(chapter[0x15] & 0xF);
    (void)def;
    return -(chapter[0x14] & 0xF);
}

void EventPlaceLoadedUnit(Unit* unit, const UnitDefinition* def, int moveFlags, bool atOnce) {
    // A randomly picked unit carries the neighbour flag on both routes, with and without
    // waypoints.
    if (def->sumFlag) moveFlags |= MUCTR_FLAG_NEIGHBOUR;
    if (!HasWaypoints(def)) {
        MoveUnit_(unit, def->xPosition, def->yPosition, moveFlags);
        return;
    }
    // The waypoints are passed by pointer from the definition. The working list copies that
    // pointer and not the waypoints themselves.
    const REDA* redas = static_cast<const REDA*>(def->redas);
    if (atOnce || (unit->state & US_UNDER_A_ROOF))
        MoveUnitExt(unit, redas, def->redaCount, moveFlags);
    else if (!MuCtr_StartDefinedMove(unit, redas, def->redaCount, moveFlags))
        MoveUnitExt(unit, redas, def->redaCount, moveFlags);   // no controller free: placed at its end
}

// Brings one definition onto the map, either by reusing the player's own record for the character,
// by moving that record to another faction, or by creating a new one. It does not apply the checks
// of ShouldUNITBeLoaded; callers that want them run them first. Returns null when no record could
// be had.
Unit* EventLoadUnit(const UnitDefinition* def, int moveFlags, bool atOnce, bool cutscene) {
    Unit* unit = nullptr;
    Unit* own = GetUnitFromCharIdAndFaction(def->charIndex, FACTION_BLUE);
    if (def->allegiance == UDEF_ALLY || def->allegiance == UDEF_ENEMY) {
        if (own) {
            int faction = AllegianceFaction(def->allegiance);
            // The free record is fetched before the faction change, since afterwards the function
            // carries on with that record and not with own. If there is none, the unit is left
            // untouched as a player unit.
            Unit* moved = GetFreeUnit(faction);
            if (!moved) {
                PORT_LOG_LIMITED(4, "[event] no free unit record of faction %02X: character %u stays a player unit\n",
                                 faction, def->charIndex);
                return nullptr;
            }
            UnitChangeFaction(own, faction);
            unit = moved;
        }
    } else {
        unit = own;
    }

    if (!unit) {
        unit = LoadUnit(def);
        if (!unit) {
            PORT_LOG_LIMITED(4, "[event] character %u could not be loaded (no free record or no data)\n",
                             def->charIndex);
            return nullptr;
        }
        // A player unit created only for a cutscene is marked with US_BIT22; a later load of the
        // same character in another mode clears the mark.
        if (cutscene && UNIT_FACTION(unit) == FACTION_BLUE) unit->state |= US_BIT22;
    } else {
        if (def->allegiance == UDEF_PLAYER) {
            unit->state &= ~US_UNSELECTABLE;
            if (cutscene) {
                // The fallen character is shown but US_DEAD stays set, so appearing in the scene
                // does not revive them. A living unit gets no mark here.
                if (unit->state & US_DEAD) unit->state |= US_BIT22;
            } else {
                unit->state &= ~US_BIT22;
                // Loaded in keep mode, a fallen character is back for good.
                if (unit->state & US_DEAD) {
                    unit->state &= ~US_DEAD;
                    // A fallen unit's HP may be 0, and it must not come back alive with none.
                    if (unit->curHP <= 0) unit->curHP = GetUnitMaxHp(unit);
                }
            }
        }
        // Compares the unit's present square with where the definition would finally put it. This
        // has to happen before the position is overwritten below. A unit already there drops the
        // nearest-square flag.
        int fx, fy;
        GenUnitDefinitionFinalPosition(def, &fx, &fy, 0);
        if (unit->xPos == fx && unit->yPos == fy) moveFlags &= ~MUCTR_FLAG_NEAREST;
    }

    // The unit is set on the definition's starting square first, and the placement that follows
    // takes it on from there.
    unit->xPos = def->xPosition;
    unit->yPos = def->yPosition;

    // Runs for new and converted enemies alike, but only for character numbers from 60 up; the
    // level change may be negative.
    if (def->allegiance == UDEF_ENEMY && def->charIndex >= 60) UnitApplyBonusLevels(unit, BonusLevels(def));

    EventPlaceLoadedUnit(unit, def, moveFlags, atOnce);
    return unit;
}

// Places everything in a single call with no walking. The count falls only for definitions that
// pass the check, so refused ones do not use up the limit: with count 2 and the first of three
// refused, the other two load.
void EventLoadUnitSliently(const UnitDefinition* list, int count, int mode) {
    for (const UnitDefinition* def = list; def && def->charIndex && count > 0; def++) {
        if (!ShouldUNITBeLoaded(def, mode)) continue;
        EventLoadUnit(def, MUCTR_FLAG_NEAREST, true, mode == EVLOAD_CUTSCENE);
        count--;
    }
}

// Clearing waitRoutine is what ends the wait, and clearing the count and percentage keeps them
// from leaking into the next load command.
static void EndUnitLoad(EventEngineProc* engine) {
    engine->unitLoadCount = 0;
    engine->unitLoadRandomPercent = 0;
    engine->waitRoutine = nullptr;
}

// Serves as the engine's wait routine: it starts as many units as it can, then returns and resumes
// on a later call. Progress lives in unitLoadList and unitLoadCount, and the mode in the low seven
// bits of unitLoadOptions.
void EventLoadUnitWithMovement(EventEngineProc* engine) {
    int mode = engine->unitLoadOptions & 0x7F;
    const UnitDefinition* def = static_cast<const UnitDefinition*>(engine->unitLoadList);
    // If the scene is skipped partway, the units still to come, from the stored position on, are
    // placed at once, so skipping does not lose them.
    if (engine->flags & EV_FLAG_SKIPPING) {
        EventLoadUnitSliently(def, engine->unitLoadCount, mode);
        EndUnitLoad(engine);
        return;
    }
    int flags = MUCTR_FLAG_NEAREST | ModifyMoveUnitFlag(engine);
    for (; def && def->charIndex && engine->unitLoadCount; def++) {
        if (!ShouldUNITBeLoaded(def, mode)) continue;
        // When the movement cannot be prepared yet, the definition is kept without lowering the
        // count, so the unit is delayed and not dropped.
        if (!TryPrepareEventUnitMovement(engine, def->xPosition, def->yPosition)) {
            engine->unitLoadList = def;   // this one again next frame
            return;
        }
        EventLoadUnit(def, flags, false, mode == EVLOAD_CUTSCENE);
        engine->unitLoadCount--;
    }
    EndUnitLoad(engine);
}

// ---- The loading commands ----

int Event2C_LoadUnits(EventEngineProc* engine) {
    // Builds the working list from the chosen source, then either places the units at once or
    // hands the list to the wait routine. The subcode picks the source and behaviour: 1 forces
    // cutscene mode, 2 replaces the characters with the party, 3 takes the current skirmish's
    // enemies.
    const u16* cmd = Cmd(engine);
    int mode = EvCmdArg(cmd, 1) & 0xFF;
    int sub = EvCmdSubcode(cmd);
    const UnitDefinition* list;
    bool fill = false;
    switch (sub) {
    case 0: list = reinterpret_cast<const UnitDefinition*>((uintptr_t)EvArg32OrSlot2(engine)); break;
    case 1:
        list = reinterpret_cast<const UnitDefinition*>((uintptr_t)EvArg32OrSlot2(engine));
        mode = EVLOAD_CUTSCENE;
        break;
    case 2:
        list = reinterpret_cast<const UnitDefinition*>((uintptr_t)EvArg32OrSlot2(engine));
        fill = true;
        break;
    case 3: list = GetChapterEnemyUnitDefinitions(); break;
    default: list = reinterpret_cast<const UnitDefinition*>((uintptr_t)EvCmdArg32(cmd)); break;
    }
    // The script's value still has to be resolved by EvScriptPointer. The skirmish list of subcode
    // 3 is already a usable pointer and skips this.
    if (sub != 3) list = static_cast<const UnitDefinition*>(EvScriptPointer(engine, (u32)(uintptr_t)list));
    if (mode > EVLOAD_CUTSCENE) mode = EVLOAD_NORMAL;

    int length = GetLoadUnitsAmount(list);
    // The limit counts units loaded, but the whole list is still copied, so entries beyond the
    // limit can stand in for refused ones.
    int count = engine->unitLoadCount ? engine->unitLoadCount : length;
    if (count > length) count = length;
    bool drop = engine->unitLoadOptions & kEventLoadDropWaypoints;
    // A null list leaves just a terminator, so the loaders below find nothing and the command
    // finishes normally.
    if (list) GetUnitDefinitionFromEventScr(list, length, engine->unitLoadRandomPercent, fill, drop);
    else memset(&gLoadUnitBuffer[0], 0, sizeof(UnitDefinition));
    BmMapFill(gBmMapMovement, 255);

    // While the scene is skipped or dark the units are placed at once and no wait is set up.
    if (engine->flags & (EV_FLAG_SKIPPING | EV_FLAG_DARK)) {
        EventLoadUnitSliently(gLoadUnitBuffer, count, mode);
        engine->unitLoadCount = 0;
        engine->unitLoadRandomPercent = 0;
    } else {
        engine->unitLoadList = gLoadUnitBuffer;
        engine->unitLoadCount = (u16)count;
        // The mode has to be stored alongside the drop bit because the wait routine reads it back
        // on later frames, after this function has returned.
        engine->unitLoadOptions = (u8)((engine->unitLoadOptions & kEventLoadDropWaypoints) | mode);
        // Set before the first call, since that call may finish the whole load and clear it again.
        // The other order would leave a wait behind with nothing to load.
        engine->waitRoutine = EventLoadUnitWithMovement;
        EventLoadUnitWithMovement(engine);
    }
    // The drop option applies to one load only. Its effect is already in the working copies, so
    // clearing it here does not disturb units still waiting to walk.
    engine->unitLoadOptions &= (u8)~kEventLoadDropWaypoints;
    return EVC_ADVANCE_YIELD;
}

// Builds a temporary definition from the character's own data and loads it at once, bypassing the
// working list and the Event2B_ConfigLoadUnit settings. No move flags are passed, so the
// nearest-square search is not requested.
int Event32_SpawnSingleUnit(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    int charId = EvCmdArg(cmd, 1);
    if (charId == EVCHAR_SLOT2) charId = gEventSlots[EVSLOT_ARG];
    const CharacterData* character = GetCharacterData(charId);
    if (charId <= 0 || !character) {
        PORT_LOG_LIMITED(4, "[event] no character %d to load\n", charId);
        return EVC_ERROR;
    }
    int x, y;
    EvDecodePosition(cmd[2], &x, &y);
    int sub = EvCmdSubcode(cmd);
    // The low two bits of the subcode give the allegiance. Subcode 15 is special and must be
    // tested whole, since its low bits alone would read as 3.
    int allegiance = sub & 3, mode = EVLOAD_NORMAL;
    if (sub == 15) {
        allegiance = UDEF_PLAYER;
        mode = EVLOAD_CUTSCENE;
    }
    UnitDefinition def = {};
    def.charIndex = (u8)charId;
    def.classIndex = character->defaultClass;
    def.allegiance = allegiance;
    // The base level is held to 0..31 before it goes into the definition, so -1 is stored as 0 and
    // 40 as 31.
    def.level = character->baseLevel < 0 ? 0 : character->baseLevel > 31 ? 31 : character->baseLevel;
    def.xPosition = x & 0x3F;
    def.yPosition = y & 0x3F;
    def.itemDrop = 1;
    EventLoadUnit(&def, 0, true, mode == EVLOAD_CUTSCENE);
    return EVC_ADVANCE_CONTINUE;
}

// ---- The chapter's lists ----

static const ChapterEventInfo* CurrentChapterEvents() {
    return static_cast<const ChapterEventInfo*>(GetChapterEventDataPointer(gPlaySt.chapterIndex));
}

// The skirmish set the world map chose for the current skirmish; -1 when it names none.
static int CurrentSkirmishSet() {
    // Both the slot and the set it names must lie in 0..2. Callers add the set to the first of
    // three consecutive list slots, so any other value would reach an unrelated entry.
    int slot = gGmData.skirmishSlot;
    if (slot < 0 || slot >= 3) return -1;
    int set = gGmData.monsterVariant[slot];
    return set <= 2 ? set : -1;
}

const UnitDefinition* GetChapterAllyUnitDataPointer() {
    const ChapterEventInfo* info = CurrentChapterEvents();
    if (!info) return nullptr;
    // On battle map kind 2 the list comes from the chosen skirmish set, the same number
    // GetChapterEnemyUnitDefinitions uses, so both sides belong together. Otherwise the chapter
    // state bit chooses between the two ordinary lists. Null means there is no list, and callers
    // must expect it.
    if (GetBattleMapKind() == 2) {
        int set = CurrentSkirmishSet();
        return set < 0 ? nullptr : static_cast<const UnitDefinition*>(info->slots[EVINFO_SKIRMISH_UNITS + set]);
    }
    int slot = (gPlaySt.chapterStateBits & 0x40) ? EVINFO_HARD_UNITS : EVINFO_UNITS;
    return static_cast<const UnitDefinition*>(info->slots[slot]);
}

const UnitDefinition* GetChapterEnemyUnitDefinitions() {
    const ChapterEventInfo* info = CurrentChapterEvents();
    int set = CurrentSkirmishSet();
    if (!info || set < 0) return nullptr;
    return static_cast<const UnitDefinition*>(info->slots[EVINFO_SKIRMISH_ENEMIES + set]);
}

// Writes three bytes to out, one per skirmish set, taking the first definition of each enemy list
// as its leader. A set without a list gives 0; an existing list has its class passed through
// Ostravel_RandoSkirmishLeaderClass, even when it is empty and the class is 0.
void GetChapterSkirmishLeaderClasses(int chapter, u8* out) {
    const ChapterEventInfo* info = static_cast<const ChapterEventInfo*>(GetChapterEventDataPointer(chapter));
    for (int i = 0; i < 3; i++) {
        const UnitDefinition* def =
            info ? static_cast<const UnitDefinition*>(info->slots[EVINFO_SKIRMISH_ENEMIES + i]) : nullptr;
        int classId = def && def->charIndex ? def->classIndex : 0;
        out[i] = (u8)(def ? Ostravel_RandoSkirmishLeaderClass(chapter, def, classId) : classId);
    }
}

int GetChapterAllyUnitCount() { return GetLoadUnitsAmount(GetChapterAllyUnitDataPointer()); }

// ---- Deployment helpers of the preparation screens ----

static const u8* CurrentChapterBytes() {
    return reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
}

// A unit whose class or character must stand on the chapter's fixed square.
static bool TakesFixedSquare(const Unit* unit) { return UNIT_ATTRIBUTES(unit) & CA_SUPPLY; }
static void PutOnFixedSquare(Unit* unit) {
    const u8* chapter = CurrentChapterBytes();
    if (!chapter) return;
    // The two chapter bytes are read as signed coordinates. Without chapter data the unit keeps
    // its old position.
    unit->xPos = (s8)chapter[0x82];
    unit->yPos = (s8)chapter[0x84];
}

constexpr u32 kUndeployedStates = US_DEAD | US_NOT_DEPLOYED | US_BIT16;

// Hands out the ally list's squares in record order. The list moves on only when a unit takes a
// square, so undeployed units and those on the fixed square use none up.
void InitPlayerUnitPositionsForPrepScreen() {
    const UnitDefinition* def = GetChapterAllyUnitDataPointer();
    for (int i = 1; i < FACTION_GREEN; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        // Once the squares run out, every remaining valid unit gets x = -1, the mark for having no
        // place: with two definitions and four ordinary deployed units, the third and fourth get
        // it.
        if (!def || !def->charIndex) {
            unit->xPos = -1;
            continue;
        }
        if (unit->state & (kUndeployedStates | 0x2000000)) continue;
        if (TakesFixedSquare(unit)) {
            PutOnFixedSquare(unit);
            continue;
        }
        int x, y;
        GenUnitDefinitionFinalPosition(def, &x, &y, 0);
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        def++;
    }
}

// Takes the first square of the ally list that no other deployed player unit stands on. Fallen and
// undeployed units do not block a square. If all are taken, the unit's position is unchanged.
void AssignUnitToFreeDeploySlot(Unit* unit) {
    if (TakesFixedSquare(unit)) {
        PutOnFixedSquare(unit);
        return;
    }
    const UnitDefinition* def = GetChapterAllyUnitDataPointer();
    for (; def && def->charIndex; def++) {
        int x, y;
        GenUnitDefinitionFinalPosition(def, &x, &y, 0);
        bool taken = false;
        for (int i = 1; i < FACTION_GREEN && !taken; i++) {
            Unit* other = GetUnit(i);
            taken = UNIT_IS_VALID(other) && other != unit && !(other->state & kUndeployedStates) &&
                    other->xPos == x && other->yPos == y;
        }
        if (!taken) {
            unit->xPos = (s8)x;
            unit->yPos = (s8)y;
            return;
        }
    }
}

// Brings position and visibility into line with the deployment flags: undeployed units lose their
// square and are hidden, deployed ones are shown and given a square if they lack one. Fallen units
// are left as they are.
void SyncUnitDeploymentState() {
    for (int i = 1; i < FACTION_GREEN; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & US_DEAD)) continue;
        if (unit->state & (US_NOT_DEPLOYED | US_BIT16)) {
            unit->xPos = -1;
            unit->state |= US_HIDDEN;
            continue;
        }
        unit->state &= ~US_HIDDEN;
        // xPos is signed, so the -1 that marks a missing square reads as 255 after the cast. No
        // square is assigned while the game state bit is set.
        if (!(gBmSt.gameStateBits & 0x40) && (u8)unit->xPos == 255) AssignUnitToFreeDeploySlot(unit);
    }
}

// Returns every player unit, fallen ones included, to full HP with no status, no rescue link and
// no place on the map.
void ResetAllPlayerUnitState() {
    for (int i = 1; i < FACTION_GREEN; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        unit->curHP = GetUnitMaxHp(unit);
        SetUnitStatus(unit, UNIT_STATUS_NONE);
        reinterpret_cast<u8*>(unit)[0x31] = 0;
        unit->xPos = -1;
        // The mask lists the state bits that survive; everything outside it is cleared, and
        // US_HIDDEN is then set because the unit has no square.
        unit->state = (unit->state & 0x0671E00C) | US_HIDDEN;
        unit->rescue = 0;
    }
    // The maps are rebuilt only after all positions have changed, so they do not keep units on
    // their old squares.
    RefreshEntityBmMaps();
    EndAllMus();
}

void StoreUnitWordStructs() {
    int n = 0;
    for (int i = 1; i < FACTION_GREEN && n < kPrepUnitPositionMax; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        // Positions are stored as unsigned bytes, so an x of -1 is saved as 255, which
        // LoadUnitWordStructs recognises.
        gPrepUnitPositionBackup[n++] = {(u8)UNIT_CHAR_ID(unit), (u8)unit->xPos, (u8)unit->yPos, 0};
    }
    // The zero entry ends the list for LoadUnitWordStructs. As n can reach kPrepUnitPositionMax,
    // the array needs one entry more than that.
    gPrepUnitPositionBackup[n] = {};
}

void LoadUnitWordStructs() {
    for (int n = 0; n < kPrepUnitPositionMax && gPrepUnitPositionBackup[n].charId; n++) {
        const PrepUnitPosition& entry = gPrepUnitPositionBackup[n];
        // Units are found by character and not by record number, so the backup still fits if the
        // party's order changed in between. Characters no longer in the party are skipped.
        Unit* unit = GetUnitFromCharIdAndFaction(entry.charId, FACTION_BLUE);
        if (!unit) continue;
        unit->xPos = (s8)entry.x;
        unit->yPos = (s8)entry.y;
        // Bit 7 stands for a negative x: a saved 255 marks the unit as not deployed, a saved 12
        // clears the mark. The deployment state is thus restored from the position alone.
        if (entry.x & 0x80)
            unit->state |= US_NOT_DEPLOYED;
        else
            unit->state &= ~US_NOT_DEPLOYED;
    }
}

// ---- Generated enemy waves (a script routine) ----

// Groups of four class ids, one group per wave, ended by a group starting with 0.
const u8 gAutoUdefJids[] = {
    0x01, 0x05, 0x09, 0x0D,
    0x10, 0x24, 0x01, 0x05,
    0x00, 0x00, 0x00, 0x00,
};

// Fills gUdefs with one wave of enemies and advances gUdefCnt, so successive calls go through the
// groups in turn and start over. The definitions point into gUdefREDAs, which the next call
// overwrites, so a wave's waypoints hold only until then.
void BuildAutoUnitDefinitions(EventEngineProc*) {
    if (!gAutoUdefJids[gUdefCnt * 4]) gUdefCnt = 0;
    const u8* group = &gAutoUdefJids[gUdefCnt * 4];
    for (int i = 0; i < kAutoUdefCount; i++) {
        REDA& way = gUdefREDAs[i];
        // The row number goes in from bit 6 up and matches yPosition below: for i = 1 the word is
        // 14 + (3 << 6) = 206.
        way.word = 14u | (u32)(i + 2) << 6;
        way.waitStep = -1;
        way.delay = 30;
        UnitDefinition& def = gUdefs[i];
        def = {};
        def.charIndex = 1;
        def.classIndex = group[i];
        def.allegiance = UDEF_ENEMY;
        def.level = 1;
        def.xPosition = 0;
        def.yPosition = i + 2;
        def.itemDrop = 1;
        def.redaCount = 1;
        def.redas = &way;
    }
    // The empty entry ends the list for the loaders, so gUdefs needs kAutoUdefCount + 1 entries.
    gUdefs[kAutoUdefCount] = {};
    gUdefCnt++;
    // Wraps at once when the next group is the end mark: after group 1 the counter becomes 2,
    // whose group starts with 0, so it returns to 0. The same test at the top covers a counter
    // that already stands on the end mark.
    if (!gAutoUdefJids[gUdefCnt * 4]) gUdefCnt = 0;
}
