// The computer phase: the phase, order, decide and perform tasks. The phase task prepares
// the phase-wide state, the order task lists and sorts the units that may act, the decide
// task decides one unit at a time and the perform task carries the decision out on the map.
#include "game/ai/aiphase.h"

#include "game/ai/ai.h"
#include "game/ai/aimove.h"
#include "game/ai/aiscript.h"
#include "game/ai/aistaff.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/event/event.h"
#include "game/event/evtrigger.h"
#include "game/save/suspend.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/sound_driver.h"

// Shared state carries a computer phase through a chain of blocking tasks. The phase start fills
// gAiState, the order step writes a zero-ended list of unit ids there, and the decide task takes
// one id at a time, makes it gActiveUnit and lets the decision steps fill gAiDecision. The perform
// task then walks the unit, replaces the planned destination with the square actually reached, and
// runs the start and wait routines chosen by the action id. The maps must be rebuilt before each
// decision, because the earlier unit's action may have changed them. Berserk units take the same
// decide and perform path from a separate, unsorted list.
#define PROC_CALL_2(fn) PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, fn)

namespace {

constexpr u32 kAttrThief = 0x4;
constexpr u32 kAttrDancerOrBard = 0x30;
constexpr u32 kAttrNoLeaderOrder = 0x2000;
constexpr u32 kItemAttrWeapon = 0x1;
constexpr u32 kItemAttrStaff = 0x4;
constexpr u32 kItemAttrUnusableByAi = 0x400;
constexpr u16 kConfigNoMove = 0x2000;
constexpr int kTerrainChest = 0x21;
constexpr int kSongPillage = 171;
constexpr int kSongPillagePopup = 92;
constexpr int kMsgPillaged = 0x12;
constexpr u8 kAiFlagHealStaff = 0x04;
constexpr u8 kAiFlagRescueStaff = 0x10;
constexpr u8 kAiFlagSeekingHealing = 0x01;
constexpr int kReachable = 120;

// Units of a faction the computer may move: 62 player, 20 allied, 50 enemy slots.
constexpr int kFactionTableSize[4] = {62, 20, 50, 0};

// Listing needs none of: hidden, acted, dead, rescued, already moved by the computer.
constexpr u32 kUnlistedStates = US_HIDDEN | US_UNSELECTABLE | US_DEAD | US_RESCUED | US_BIT10;
constexpr u32 kBerserkUnlistedStates = 0x427;

// The priorities live in the shared scratch buffer and matter only from BuildAiUnitList until
// SortAiUnitList is done, so nothing called in between may write to gGenericBuffer.
s32* PriorityArray() { return reinterpret_cast<s32*>(gGenericBuffer); }

int UnitMoveSum(Unit* unit) { return unit->pClassData->baseMov + unit->movBonus + Ostravel_SkillMov(unit); }

CpPerformProc* Perform(Proc* proc) { return reinterpret_cast<CpPerformProc*>(proc); }

}  // namespace

// ---- The decision ----

void AiSetDecision(int x, int y, int action, int target, int itemSlot, int targetX, int targetY) {
    // Each value is narrowed to a byte, so a -1 passed for an unused field is stored as 255.
    gAiDecision.destX = (u8)x;
    gAiDecision.destY = (u8)y;
    gAiDecision.action = (u8)action;
    gAiDecision.target = (u8)target;
    gAiDecision.itemSlot = (u8)itemSlot;
    gAiDecision.targetX = (u8)targetX;
    gAiDecision.targetY = (u8)targetY;
    // The unit comes from gActiveUnit rather than from a parameter, so gActiveUnit has to be set
    // before a decision is recorded.
    gAiDecision.unit = gActiveUnit->index;
    gAiDecision.decided = 1;
}

// Changes parts of a decision: 0xFF keeps the stored value, so 255 itself cannot be written by
// passing 255. The destination and the unit stay as they were, but the decision is marked as made
// even if nothing else changes.
void AiUpdateDecision(int action, int target, int itemSlot, int targetX, int targetY) {
    if (action != 0xFF) gAiDecision.action = (u8)action;
    if (target != 0xFF) gAiDecision.target = (u8)target;
    if (itemSlot != 0xFF) gAiDecision.itemSlot = (u8)itemSlot;
    if (targetX != 0xFF) gAiDecision.targetX = (u8)targetX;
    if (targetY != 0xFF) gAiDecision.targetY = (u8)targetY;
    gAiDecision.decided = 1;
}

// Called for each unit before its steps run, so that no target or item slot of the previous unit
// carries over.
void AiClearDecision() { gAiDecision = AiDecision{}; }

// The order is the precedence: the first step that records a decision keeps the later ones from
// running.
static void (*const sDecideFuncList[])() = {DecideHealOrEscape, DecideScriptA, DecideScriptB, DecideSpecialItems,
                                            nullptr};
// The null end mark is not counted, which leaves four steps.
constexpr int kDecideSteps = sizeof sDecideFuncList / sizeof sDecideFuncList[0] - 1;

void AiDecideMain() {
    // A step may set the step index to 0 (start again) or to the end.
    while (gAiState.decideState < kDecideSteps && !gAiDecision.decided) {
        // The index is advanced before the call, so a value that the step itself writes there is
        // not bumped afterwards.
        void (*step)() = sDecideFuncList[gAiState.decideState++];
        step();
    }
}

// Loads a unit's computer settings from its definition. Only the low three bits of ai3And4 are
// cleared first; the other bits are merged. With 0x0028 stored, ai[2] = 0x01 and ai[3] = 0x20 the
// result is 0x2029, which includes kConfigNoMove.
Unit* CharStoreAI(Unit* unit, const UnitDefinition* def) {
    unit->ai1 = def->ai[0];
    unit->ai2 = def->ai[1];
    unit->ai3And4 = (u16)(unit->ai3And4 & ~0x7);
    unit->ai3And4 |= def->ai[2];
    unit->ai3And4 |= (u16)(def->ai[3] << 8);
    return unit;
}

// ---- Phase ----

static u32 ChapterItemConfig() {
    // The signed cast turns an index above 127 negative, and both a negative index and one past
    // the table give 0 instead of reading outside it.
    const int chapter = (s8)gPlaySt.chapterIndex;
    if (chapter < 0 || chapter >= kAiItemConfigEntries) return 0;
    return HlvPtr<const u32>(kRomAiItemConfigTable)[chapter];
}

// Common start of the normal and the berserk phase. The healing status has to be brought up to
// date here, before the order task runs, because GetUnitAiPriority reads the seeking-healing bit.
static void PhaseStart(u8 flags) {
    gAiState.flags = flags;
    gAiState.cmdTolerance = 255;
    for (u8& r : gAiState.cmdResult) r = 0;
    gAiState.itemConfig = ChapterItemConfig();
    UpdateAllPhaseHealingAIStatus();
    SetupUnitInventoryAIFlags();
}

// The step index must return to 0 here, since CpOrderMain counts it up in gAiState and would
// otherwise find the last phase's value and end at once.
void AiPhaseInit(Proc* proc) {
    gAiState.orderState = 0;
    gAiState.spare = 0;
    PhaseStart(AI_FLAG_NORMAL);
    Proc_StartBlocking(gProcScr_CpOrder, proc);
}

// Leaves orderState alone, because the berserk order script does not use the step table.
void AiPhaseBerserkInit(Proc* proc) {
    PhaseStart(AI_FLAG_BERSERKED);
    Proc_StartBlocking(gProcScr_BerserkCpOrder, proc);
}

// Also drops a stay flag left behind by the last unit decided.
void AiPhaseCleanup(Proc*) { gAiState.flags = 0; }

const ProcCmd gProcScr_CpPhase[] = {
    PROC_NAME("E_CPPHASE"),
    PROC_CALL(AiPhaseInit),
    PROC_YIELD,
    PROC_CALL(AiPhaseCleanup),
    PROC_END,
};

const ProcCmd gProcScr_BerserkCpPhase[] = {
    PROC_NAME("E_BSKPHASE"),
    PROC_CALL(AiPhaseBerserkInit),
    PROC_YIELD,
    PROC_CALL(AiPhaseCleanup),
    PROC_END,
};

// ---- Order ----

s32 GetUnitBattleAiPriority(Unit* unit) {
    // Lower values act earlier: 20 for close weapons only, 40 once a usable weapon reaches beyond
    // one square, 72 for a usable staff, 87 for nothing usable. A weapon of range 1 to 2 counts as
    // ranged. The scan ends at the first empty slot.
    bool ranged = false, melee = false;
    for (int i = 0; i < 5; i++) {
        const int item = unit->items[i];
        if (!item) break;
        // A usable staff settles the answer at once, whatever weapons were found in earlier slots.
        if (CanUnitUseStaff(unit, item)) return 72;
        if (CanUnitUseWeapon(unit, item)) {
            if (GetItemMaxRange(item) > 1)
                ranged = true;
            else
                melee = true;
        }
    }
    if (ranged) return 40;
    if (melee) return 20;
    return 87;
}

// Builds the sort key that sets the acting order, smallest first. The leader's id weighs 256, so
// units of one leader stay together as long as movement plus role value is below 256. With leader
// 3, movement 5 and a close weapon the key is 768 + 5 + 20 = 793; the leader, with the same
// movement, gets 768 + 5 + 87 = 860 and acts after that follower.
s32 GetUnitAiPriority(Unit* unit) {
    const s32 move = UnitMoveSum(unit);
    const u32 attributes = UNIT_ATTRIBUTES(unit);
    // The result is negative for ordinary movement and the sort compares unsigned, so these units
    // go last: movement 5 gives -144, which is read as a value near the top of the 32-bit range.
    if (attributes & kAttrDancerOrBard) return move - 149;
    // Without the leader part the key is just the movement, which puts these units ahead of every
    // group with a nonzero leader id.
    if (unit->unk0A & kAiFlagSeekingHealing) return move;
    const int leader = GetUnitLeaderCharId(unit);
    s32 priority = move + (leader & 0xFFFF) * 256;
    // At equal movement, 60 places a thief after the weapon users (20 and 40) and before the staff
    // users (72) of the same leader.
    if (attributes & kAttrThief)
        priority += 60;
    else if (UNIT_CHAR_ID(unit) == leader || (attributes & kAttrNoLeaderOrder))
        priority += 87;
    else
        priority += GetUnitBattleAiPriority(unit);
    return priority;
}

int BuildAiUnitList() {
    const int faction = gPlaySt.faction;
    // The top two bits of the faction select its slot count. Faction 0x80 gives index 2 and 50
    // slots, so the loop visits ids 0x81 to 0xB2; index 3 has no slots and yields an empty list.
    const int size = kFactionTableSize[(faction >> 6) & 3];
    s32* priorities = PriorityArray();
    int count = 0;
    for (int i = 1; i <= size; i++) {
        Unit* unit = GetUnit(faction + i);
        if (!UNIT_IS_VALID(unit)) continue;
        // Berserk units are left to CpOrderBerserkInit, which lists them for their own phase.
        if (unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK) continue;
        if (unit->state & kUnlistedStates) continue;
        // The id and its priority share one index, and the sort relies on the two arrays staying
        // parallel.
        gAiState.units[count] = (u8)(faction + i);
        priorities[count] = GetUnitAiPriority(unit);
        count++;
    }
    return count;
}

// Bubble sort that carries the smallest remaining key to position i on each pass. The comparison
// is strict, so equal keys keep their slot order. A count of 0 or 1 never enters the loop.
void SortAiUnitList(int count) {
    s32* priorities = PriorityArray();
    for (int i = 0; i <= count - 2; i++) {
        for (int j = count - 2; j >= i; j--) {
            // Unsigned on purpose of the key format: the negative keys from GetUnitAiPriority must
            // compare as larger than all the positive ones.
            if ((u32)priorities[j + 1] < (u32)priorities[j]) {
                const s32 p = priorities[j];
                priorities[j] = priorities[j + 1];
                priorities[j + 1] = p;
                const u8 u = gAiState.units[j];
                gAiState.units[j] = gAiState.units[j + 1];
                gAiState.units[j + 1] = u;
            }
        }
    }
}

// Ends the list with 0, which no listed unit can have because slots are counted from 1. The array
// therefore needs one entry more than the longest list, 63 for the 62 player slots. The decision
// function is set back to AiDecideMain on each start.
static void StartDecide(Proc* proc, int count) {
    gAiState.units[count] = 0;
    gAiState.unitIt = gAiState.units;
    AiDecideMainFunc = AiDecideMain;
    Proc_StartBlocking(gProcScr_CpDecide, proc);
}

// With no unit able to act no decide task is started, and the next order step simply ends the
// order.
static void CpOrderFunc_BeginDecide(Proc* proc) {
    const int count = BuildAiUnitList();
    if (!count) return;
    SortAiUnitList(count);
    StartDecide(proc, count);
}

static void CpOrderFunc_End(Proc* proc) { Proc_Break(proc); }

static void (*const sCpOrderFuncList[])(Proc*) = {CpOrderFunc_BeginDecide, CpOrderFunc_End};

// Called repeatedly by the script: step 0 lists the units and starts the blocking decide task, and
// once that is gone step 1 breaks the repeat.
static void CpOrderMain(Proc* proc) {
    // The step index comes from the phase state; past the table the order ends.
    const int step = gAiState.orderState++;
    if (step >= 2) {
        CpOrderFunc_End(proc);
        return;
    }
    sCpOrderFuncList[step](proc);
}

// Takes only units that are berserk, in slot order, because no priorities are computed and no sort
// is run for them.
static void CpOrderBerserkInit(Proc* proc) {
    const int faction = gPlaySt.faction;
    const int size = kFactionTableSize[(faction >> 6) & 3];
    int count = 0;
    for (int i = 1; i <= size; i++) {
        Unit* unit = GetUnit(faction + i);
        if (!UNIT_IS_VALID(unit)) continue;
        if (unit->statusIndex != UNIT_STATUS_BERSERK) continue;
        if (unit->state & kBerserkUnlistedStates) continue;
        gAiState.units[count++] = (u8)(faction + i);
    }
    if (count) StartDecide(proc, count);
}

const ProcCmd gProcScr_CpOrder[] = {
    PROC_NAME("E_CPORDER"),
    PROC_REPEAT(CpOrderMain),
    PROC_END,
};

// CpOrderFunc_End stands in the repeat so that the order finishes on its first run, once the
// blocking decide task has ended.
const ProcCmd gProcScr_BerserkCpOrder[] = {
    PROC_NAME("E_BSKORDER"),
    PROC_CALL(CpOrderBerserkInit),
    PROC_REPEAT(CpOrderFunc_End),
    PROC_END,
};

// ---- Decide ----

void AiUpdateNoMoveFlag(Unit* unit) {
    // The flag is shared by all units, so it must be cleared as well as set; otherwise one
    // stationary unit would hold back those decided after it.
    if (unit->ai3And4 & kConfigNoMove)
        gAiState.flags |= AI_FLAG_STAY;
    else
        gAiState.flags &= (u8)~AI_FLAG_STAY;
}

// Decides units until one has something to show, then hands over to the perform task. The place in
// the list is kept in gAiState.unitIt, so the next run continues with the following unit.
static void CpDecide_Main(Proc* proc) {
    gAiState.decideState = 0;
    while (*gAiState.unitIt) {
        gAiState.healThresholdOverride = 0;
        gActiveUnitId = *gAiState.unitIt;
        gActiveUnit = GetUnit(gActiveUnitId);
        Unit* unit = gActiveUnit;
        // The list was made before any of its units acted, so an entry may have died or lost its
        // turn since then and has to be checked again.
        if (!UNIT_IS_VALID(unit) || (unit->state & (US_UNSELECTABLE | US_DEAD))) {
            gAiState.unitIt++;
            gAiState.decideState = 0;
            continue;
        }
        // The decision steps search these maps, so they must show the results of the previous
        // unit's action first.
        RefreshEntityBmMaps();
        RenderBmMap();
        RefreshUnitSprites();
        AiUpdateNoMoveFlag(unit);
        // Bits 3 to 7 of the configuration word give a row from 0 to 31; a low byte of 0x2B gives
        // row 5.
        gAiState.scoreRow = (u8)((unit->ai3And4 & 0xFF) >> 3);
        // Has to be cleared before the danger map is set up, since the mark still belongs to the
        // previous unit.
        gAiState.dangerMapFilled = 0;
        AiInitDangerMap();
        AiClearDecision();
        AiDecideMainFunc();
        // This state is one of kUnlistedStates, so a list built later while it is still set leaves
        // the unit out, even if the unit decided to do nothing.
        unit->state |= US_BIT10;
        // Advanced before the perform task starts, so that coming back to this function does not
        // decide the same unit twice.
        gAiState.unitIt++;
        // Standing still counts as nothing only without an action: a unit at (5, 7) that stays
        // there to use a staff is still performed. Jumping to label 0 also passes over the suspend
        // save.
        if (!gAiDecision.decided ||
            (gAiDecision.destX == (u8)unit->xPos && gAiDecision.destY == (u8)unit->yPos &&
             gAiDecision.action == AI_ACTION_NONE)) {
            // Nothing to show: the next unit is decided in the same frame.
            Proc_Goto(proc, 0);
            return;
        }
        Proc_StartBlocking(gProcScr_CpPerform, proc);
        return;
    }
    // The list is used up; ending this task releases the order task that it blocked.
    Proc_End(proc);
}

// Reached after a performed decision, so the save holds its outcome. The active unit's faction
// decides the kind of suspend point: blue is recorded as the berserk phase, any other as the
// computer phase.
static void CpDecide_Suspend(Proc*) {
    if (!gActiveUnit) return;
    gActionData.suspendPointType =
        UNIT_FACTION(gActiveUnit) == FACTION_BLUE ? SUSPEND_POINT_BERSERK : SUSPEND_POINT_CP_PHASE;
    WriteSuspendSave(3);
}

const ProcCmd gProcScr_CpDecide[] = {
    PROC_NAME("E_CPDECIDE"),
    PROC_LABEL(0),
    PROC_CALL(CpDecide_Main),
    PROC_YIELD,
    PROC_CALL(CpDecide_Suspend),
    PROC_GOTO(0),
    PROC_END,
};

// ---- Perform: the action starts and routines ----

static int AiDummyAction(CpPerformProc*) { return 1; }

// Changes only the unit's own record; the unit map and the standing sprite follow in AiRefreshMap.
static void PutActiveUnitOnDestination() {
    gActiveUnit->xPos = (s8)gAiDecision.destX;
    gActiveUnit->yPos = (s8)gAiDecision.destY;
}

static void AiStartCombatAction(CpPerformProc* proc) {
    gActionData.subjectIndex = gActiveUnitId;
    gActionData.unitActionType = UNIT_ACTION_COMBAT;
    gActionData.targetIndex = gAiDecision.target;
    PutActiveUnitOnDestination();
    // Unit index 0 means that the target is a square and not a unit, so its coordinates and the
    // extra value of a trap there, or 0 without a trap, are passed along.
    if (gAiDecision.target == 0) {
        gActionData.xOther = gAiDecision.targetX;
        gActionData.yOther = gAiDecision.targetY;
        const Trap* trap = GetTrapAt(gAiDecision.targetX, gAiDecision.targetY);
        gActionData.trapType = trap ? trap->extra : 0;
    }
    // A ballista shot uses the special slot 8. Otherwise the chosen weapon is equipped first, and
    // the battle is then told to use slot 0.
    if (gAiDecision.itemSlot == kAiBallistaItemSlot) {
        gActionData.itemSlotIndex = 8;
    } else {
        EquipUnitItemSlot(gActiveUnit, gAiDecision.itemSlot);
        gActionData.itemSlotIndex = 0;
    }
    ApplyUnitAction(reinterpret_cast<Proc*>(proc));
}

// The two extra steps off the map edge, one script per direction.
static const u8 sEscapeScripts[4][3] = {
    {MOVE_CMD_LEFT, MOVE_CMD_LEFT, MOVE_CMD_END},
    {MOVE_CMD_RIGHT, MOVE_CMD_RIGHT, MOVE_CMD_END},
    {MOVE_CMD_DOWN, MOVE_CMD_DOWN, MOVE_CMD_END},
    {MOVE_CMD_UP, MOVE_CMD_UP, MOVE_CMD_END},
};

// For an escape, targetX holds the direction instead of a coordinate. An unseen unit was given no
// moving figure, so there is nothing to walk off the map.
static void AiStartEscapeAction(CpPerformProc* proc) {
    const int direction = gAiDecision.targetX;
    if (direction == kAiEscapeNoDirection || direction > 3 || !proc->isUnitVisible) return;
    MuProc* mu = GetUnitMu(gActiveUnit);
    if (mu) SetMuMoveScript(mu, sEscapeScripts[direction]);
}

// Waits for the walk to finish before it clears the character. From then on the unit fails
// UNIT_IS_VALID, which the later steps check before they touch it.
static int AiEscapeAction(CpPerformProc*) {
    if (MuExistsActive()) return 0;
    gActiveUnit->pCharacterData = nullptr;
    return 1;
}

// Here itemSlot is a slot of the target's inventory. The item is copied to the thief before the
// removal, because afterwards that slot no longer holds it.
static void AiStartStealAction(CpPerformProc* proc) {
    Unit* target = GetUnit(gAiDecision.target);
    if (!UNIT_IS_VALID(target) || gAiDecision.itemSlot >= 5) return;
    UnitAddItem(gActiveUnit, target->items[gAiDecision.itemSlot]);
    UnitRemoveItem(target, gAiDecision.itemSlot);
    NewPopup_ItemStealing(reinterpret_cast<Proc*>(proc));
}

// The counter is raised before each call, so the first call sees 1 and the fifth clears the two
// background layers and ends the action. Mask 0x3 marks just those two layers for copying.
static int AiWaitAndClearScreenAction(CpPerformProc* proc) {
    if (proc->actionFrame <= 4) return 0;
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(0x3);
    return 1;
}

static int AiPillageAction(CpPerformProc* proc) {
    // On a chest the item in the decided slot is used to open it; elsewhere the event of the tile
    // one row above the destination is started.
    if (gBmMapTerrain[gAiDecision.destY][gAiDecision.destX] == kTerrainChest) {
        PutActiveUnitOnDestination();
        gActionData.unitActionType = UNIT_ACTION_USE_ITEM;
        gActionData.itemSlotIndex = gAiDecision.itemSlot;
        ActionStaffDoorChestUseItem(reinterpret_cast<Proc*>(proc));
    } else {
        StartAvailableTileEvent(gAiDecision.destX, gAiDecision.destY - 1);
        if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kSongPillage);
        NewPopup_VerySimple(kMsgPillaged, kSongPillagePopup, reinterpret_cast<Proc*>(proc));
    }
    return 1;
}

static int AiStaffAction(CpPerformProc* proc) {
    PutActiveUnitOnDestination();
    gActionData.unitActionType = UNIT_ACTION_STAFF;
    gActionData.targetIndex = gAiDecision.target;
    gActionData.itemSlotIndex = gAiDecision.itemSlot;
    gActionData.xOther = gAiDecision.targetX;
    gActionData.yOther = gAiDecision.targetY;
    ActionStaffDoorChestUseItem(reinterpret_cast<Proc*>(proc));
    return 1;
}

static int AiUseItemAction(CpPerformProc* proc) {
    PutActiveUnitOnDestination();
    gActionData.unitActionType = UNIT_ACTION_USE_ITEM;
    gActionData.itemSlotIndex = gAiDecision.itemSlot;
    ActionStaffDoorChestUseItem(reinterpret_cast<Proc*>(proc));
    return 1;
}

static int AiRefreshAction(CpPerformProc*) { return 1; }

static int AiTalkAction(CpPerformProc*) {
    PutActiveUnitOnDestination();
    // A talk reuses two fields as unit ids: itemSlot for the one who speaks and targetX for the
    // partner. Nothing starts unless both are still on the map.
    if (gAiDecision.target == 0) {
        Unit* a = GetUnit(gAiDecision.itemSlot);
        Unit* b = GetUnit(gAiDecision.targetX);
        if (UNIT_IS_VALID(a) && UNIT_IS_VALID(b)) StartCharacterEvent(UNIT_CHAR_ID(a), UNIT_CHAR_ID(b));
    }
    return 1;
}

static int AiRideBallistaAction(CpPerformProc*) {
    PutActiveUnitOnDestination();
    RideBallista(gActiveUnit);
    return 1;
}

static int AiExitBallistaAction(CpPerformProc*) {
    PutActiveUnitOnDestination();
    TryRemoveUnitFromBallista(gActiveUnit);
    return 1;
}

static void AiDKNightmareAction(CpPerformProc* proc) {
    gActionData.subjectIndex = gActiveUnitId;
    gActionData.unitActionType = UNIT_ACTION_COMBAT;
    gActionData.targetIndex = gAiDecision.target;
    PutActiveUnitOnDestination();
    EquipUnitItemSlot(gActiveUnit, gAiDecision.itemSlot);
    gActionData.itemSlotIndex = 0;
    ApplyUnitAction(reinterpret_cast<Proc*>(proc));
}

static void AiDKSummonAction(CpPerformProc* proc) {
    gActionData.subjectIndex = gActiveUnitId;
    gActionData.unitActionType = UNIT_ACTION_SUMMON_DK;
    PutActiveUnitOnDestination();
    ApplyUnitAction(reinterpret_cast<Proc*>(proc));
}

static int AiPickAction(CpPerformProc* proc) {
    PutActiveUnitOnDestination();
    gActionData.xOther = gAiDecision.targetX;
    gActionData.yOther = gAiDecision.targetY;
    gActionData.unitActionType = UNIT_ACTION_PICK;
    ApplyUnitAction(reinterpret_cast<Proc*>(proc));
    return 1;
}

// The start routine runs once and may be null. The wait routine is called every frame until it
// returns 1, so it must always be set.
struct AiPerformEntry {
    void (*start)(CpPerformProc* proc);
    int (*func)(CpPerformProc* proc);
};

// Indexed directly by the action id, so the rows must stay in the order of the AI_ACTION values.
static const AiPerformEntry sAiPerformTable[AI_ACTION_MAX + 1] = {
    {nullptr, AiDummyAction},                          // none
    {AiStartCombatAction, AiDummyAction},              // combat
    {AiStartEscapeAction, AiEscapeAction},             // escape
    {AiStartStealAction, AiWaitAndClearScreenAction},  // steal
    {nullptr, AiPillageAction},                        // pillage
    {nullptr, AiStaffAction},                          // staff
    {nullptr, AiUseItemAction},                        // use item
    {nullptr, AiRefreshAction},                        // refresh
    {nullptr, AiTalkAction},                           // talk
    {nullptr, AiRideBallistaAction},                   // ride a ballista
    {nullptr, AiExitBallistaAction},                   // leave a ballista
    {AiDKNightmareAction, AiDummyAction},              // boss staff
    {AiDKSummonAction, AiDummyAction},                 // boss summon
    {nullptr, AiPickAction},                           // pick a lock
};

// ---- Perform: the task ----

static bool TileSeen(int x, int y) {
    // The bounds are tested before the fog map is read, and a square off the map counts as unseen.
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return false;
    return gBmMapFog[y][x] != 0;
}

static void CpPerform_UpdateMapMusic(Proc*) {
    if (!Proc_Find(gMusicProc3Script)) StartMapSongBgm();
}

static void CpPerform_MoveCameraOntoUnit(Proc* proc) {
    CpPerformProc* p = Perform(proc);
    Unit* unit = gActiveUnit;
    p->isUnitVisible = 1;
    // The unit is hidden only under fog, in the red phase, and when both ends of its walk are
    // unseen; one visible end is enough to show it. The result later decides whether a moving
    // figure is created.
    if (gPlaySt.chapterVisionRange && gPlaySt.faction == FACTION_RED && !TileSeen(unit->xPos, unit->yPos) &&
        !TileSeen(gAiDecision.destX, gAiDecision.destY)) {
        p->isUnitVisible = 0;
        // The camera still goes to a pillage by an unseen unit, since what happens to the tile is
        // shown.
        if (gAiDecision.action == AI_ACTION_PILLAGE) EnsureCameraOntoPosition(proc, gAiDecision.destX, gAiDecision.destY);
        return;
    }
    EnsureCameraOntoPosition(proc, unit->xPos, unit->yPos);
}

static void CpPerform_BeginUnitMovement(Proc* proc) {
    Unit* unit = gActiveUnit;
    UnitBeginAction(unit);
    // The standing sprite stays hidden during the walk and comes back in AiRefreshMap, so the unit
    // is not drawn twice.
    HideUnitSprite(unit);
    // The path is traced from the movement map, so the map must be filled for this unit before the
    // script is generated.
    GenerateUnitMovementMap(unit);
    GenerateBestMovementScript(gAiDecision.destX, gAiDecision.destY, gWorkingMovementScript);
    UnitApplyWorkingMovementScript(unit, unit->xPos, unit->yPos);
    // A hidden trap or unit may have stopped the walk: every later step uses where it ended.
    gAiDecision.destX = gActionData.xMove;
    gAiDecision.destY = gActionData.yMove;
    if (Perform(proc)->isUnitVisible) {
        MuProc* mu = StartMu(unit);
        if (mu) {
            SetMuDefaultFacing(mu);
            SetMuMoveScript(mu, gWorkingMovementScript);
        }
    }
}

static void CpPerform_MoveCameraOntoTarget(Proc* proc) {
    // A trapped unit loses its planned action, so there is no target to point at;
    // CpPerform_PerformAction makes the same test.
    if (gActionData.unitActionType == UNIT_ACTION_TRAPPED) return;
    Unit* unit = gActiveUnit;
    Unit* target = GetUnit(gAiDecision.target);
    // A negative x means no target to show; actions without one leave here with neither camera
    // move nor cursor.
    int x = -1, y = -1;
    switch (gAiDecision.action) {
    case AI_ACTION_COMBAT:
        if (gAiDecision.target == 0) {
            x = gAiDecision.targetX;
            y = gAiDecision.targetY;
        } else if (UNIT_IS_VALID(target)) {
            x = target->xPos;
            y = target->yPos;
        }
        // The unit must be on the ballista before it can fire. It is placed on the square and
        // mounted, and the old moving figure is replaced by a new one made from the changed unit.
        if (gAiDecision.itemSlot == kAiBallistaItemSlot && !(unit->state & US_IN_BALLISTA)) {
            EndAllMus();
            PutActiveUnitOnDestination();
            RideBallista(unit);
            MuProc* mu = StartMu(unit);
            if (mu) SetMuDefaultFacing(mu);
        }
        break;
    case AI_ACTION_STEAL:
    case AI_ACTION_REFRESH:
    case AI_ACTION_STAFF:
        if (gAiDecision.target != 0 && UNIT_IS_VALID(target)) {
            x = target->xPos;
            y = target->yPos;
        }
        break;
    case AI_ACTION_TALK: {
        // The partner whose talk event the action starts.
        Unit* partner = GetUnit(gAiDecision.targetX);
        if (gAiDecision.target == 0 && UNIT_IS_VALID(partner)) {
            x = partner->xPos;
            y = partner->yPos;
        }
        break;
    }
    default:
        break;
    }
    if (x < 0) return;
    EnsureCameraOntoPosition(proc, x, y);
    // The cursor takes pixels at 16 per tile, so tile (5, 3) becomes (80, 48).
    StartAiTargetCursor(x * 16, y * 16, 2, proc);
}

static void CpPerform_PerformAction(Proc* proc) {
    CpPerformProc* p = Perform(proc);
    p->actionFrame = 0;
    // The default routine finishes on its first call, so the early returns below still leave
    // CpPerform_WaitAction something to call.
    p->func = AiDummyAction;
    if (gActionData.unitActionType == UNIT_ACTION_TRAPPED) return;
    // An action id past the table performs nothing (the routine would otherwise be unset).
    if (gAiDecision.action > AI_ACTION_MAX) return;
    const AiPerformEntry& entry = sAiPerformTable[gAiDecision.action];
    if (entry.start) entry.start(p);
    p->func = entry.func;
}

// Drives the wait routine once per frame. The position is written after every call, and for
// actions that do not place the unit themselves, such as a plain move, this is what stores the new
// square.
static void CpPerform_WaitAction(Proc* proc) {
    CpPerformProc* p = Perform(proc);
    p->actionFrame++;
    if (p->func(p) == 1) Proc_Break(proc);
    PutActiveUnitOnDestination();
}

// A unit that left the map (an escape) has no character any more: no trap is set off by it.
static int CpPerform_HandlePostActionTraps(Proc* proc) {
    if (!UNIT_IS_VALID(gActiveUnit)) return 1;
    return HandlePostActionTraps(proc);
}

static void CpPerform_Cleanup(Proc* proc) {
    // The action may have changed hit points, so the healing status is renewed before the next
    // unit is decided.
    UpdateAllPhaseHealingAIStatus();
    AiRefreshMap();
    Unit* unit = gActiveUnit;
    // Label 1 lies behind the equip step, so a unit that died or left the map does not go through
    // it.
    if (!UNIT_IS_VALID(unit) || (unit->state & (US_HIDDEN | US_DEAD | US_BIT16))) Proc_Goto(proc, 1);
}

// ---- Perform: the equip step ----

static u16 EquipFlagsOf(Unit* unit, int item) {
    // Packs a slot into one word: the might in the high byte, and below it 0x1 for reach of
    // exactly one square, 0x2 for no use at close range, 0x4 for nearly used up and 0x8 for a
    // staff. A close weapon of might 8 gives 0x0801. A weapon of range 1 to 2 sets neither range
    // bit. Unusable items give 0.
    const u32 attributes = GetItemAttributes(item);
    if (!(attributes & (kItemAttrWeapon | kItemAttrStaff)) || (attributes & kItemAttrUnusableByAi)) return 0;
    u16 flags = 0;
    if (attributes & kItemAttrWeapon) {
        if (!CanUnitUseWeapon(unit, item)) return 0;
        if (GetItemMinRange(item) > 1) flags |= 0x2;
        if (GetItemMaxRange(item) == 1) flags |= 0x1;
        // Items without a use count never run low.
        const int maxUses = GetItemMaxUses(item);
        // Integer division decides the limit: 4 of 45 uses give 8 percent and set the bit, 5 of 45
        // give 11 and do not.
        if (maxUses > 0 && GetItemUses(item) * 100 / maxUses <= 10) flags |= 0x4;
    } else {
        if (!CanUnitUseStaff(unit, item)) return 0;
        flags |= 0x8;
        const int id = GetItemIndex(item);
        // A side effect beyond the returned flags: the unit's own flag byte records that it
        // carries such a staff.
        if (id >= 75 && id <= 79) unit->unk0A |= kAiFlagHealStaff;
        if (id == 87) unit->unk0A |= kAiFlagRescueStaff;
    }
    return (u16)(flags | GetItemMight(item) << 8);
}

int AiEquipGetFlags(Unit* unit, u16* out) {
    // Overwritten by every item, so the result describes only the last one held: its might if it
    // is usable, 0 if it is a weapon or staff the unit cannot use, and the raw attributes for
    // other items.
    int last = 0;
    for (int i = 0; i < 5; i++) {
        out[i] = 0;
        const int item = unit->items[i];
        if (!item) break;
        out[i] = EquipFlagsOf(unit, item);
        const u32 attributes = GetItemAttributes(item);
        if (!(attributes & (kItemAttrWeapon | kItemAttrStaff)) || (attributes & kItemAttrUnusableByAi))
            last = (int)attributes;
        else if ((attributes & kItemAttrWeapon) ? CanUnitUseWeapon(unit, item) : CanUnitUseStaff(unit, item))
            last = GetItemMight(item);
        else
            last = 0;
    }
    // The loop above stops at the first empty slot, and the caller's array is not initialised, so
    // the slots behind it are cleared here.
    for (int i = 0; i < 5; i++)
        if (!unit->items[i]) out[i] = 0;
    return last;
}

// Compares the straight grid distance with the full movement, a cheap test that spares
// AiEquipGetDanger a flood for units too far away.
static bool AiIsWithinFlyingDistance(Unit* unit, int x, int y) {
    const int dx = unit->xPos > x ? unit->xPos - x : x - unit->xPos;
    const int dy = unit->yPos > y ? unit->yPos - y : y - unit->yPos;
    return dx + dy <= UnitMoveSum(unit);
}

static int StoreItemAndGetUnitAttack(Unit* unit, int* weapon) {
    *weapon = GetUnitEquippedWeapon(unit);
    return GetUnitPower(unit) + (*weapon ? GetItemMight(*weapon) : 0);
}

// Adds up the attack of units of other factions that can walk to (x, y). An attacker of 12 with a
// weapon of reach 1 and one of 15 with a weapon that starts at range 2 give melee 12 and ranged
// 15. Weapons of range 1 to 2 count in neither sum. The movement map and gBmMapOther are
// overwritten on the way.
void AiEquipGetDanger(Unit* unit, int x, int y, int* melee, int* ranged) {
    *melee = *ranged = 0;
    BmMapFill(gBmMapOther, 0);
    // The unit stands on the square it is judged for; its own record there must not keep the
    // other side's floods from reaching it.
    const u8 standing = gBmMapUnit[y][x];
    if (standing == unit->index) gBmMapUnit[y][x] = 0;
    for (int i = 1; i < 0xC0; i++) {
        Unit* other = GetUnit(i);
        if (!UNIT_IS_VALID(other) || UNIT_FACTION(other) == UNIT_FACTION(unit)) continue;
        if (other->state & (US_HIDDEN | US_DEAD | US_RESCUED)) continue;
        if (!AiIsWithinFlyingDistance(other, x, y)) continue;
        GenerateUnitMovementMap(other);
        if (gBmMapMovement[y][x] == 255) continue;
        int weapon = 0;
        const int threat = StoreItemAndGetUnitAttack(other, &weapon);
        if (weapon && GetItemMinRange(weapon) > 1) *ranged += threat;
        if (weapon && GetItemMaxRange(weapon) == 1) *melee += threat;
        for (int ty = 0; ty < gBmMapSize.y; ty++)
            for (int tx = 0; tx < gBmMapSize.x; tx++) {
                if (gBmMapMovement[ty][tx] > kReachable) continue;
                const int value = gBmMapOther[ty][tx] + threat;
                // The map holds bytes, so the sum is capped: 200 + 80 is stored as 255 and does
                // not wrap to 24.
                gBmMapOther[ty][tx] = (u8)(value > 255 ? 255 : value);
            }
    }
    // Puts back what was lifted off the square. The loop above has no early return, so this is
    // reached in every case.
    gBmMapUnit[y][x] = standing;
}

// Chooses the weapon to keep in hand against attacks on the reached square. It must follow
// AiRefreshMap, since the danger sums come from floods over the current maps. After combat, or for
// a berserk unit, the equipment stays as it is.
void CpPerform_EquipBest(Proc*) {
    Unit* unit = gActiveUnit;
    if ((unit->state & US_HAS_MOVED) || gActionData.unitActionType == UNIT_ACTION_COMBAT ||
        unit->statusIndex == UNIT_STATUS_BERSERK)
        return;
    u16 flags[5];
    const int last = AiEquipGetFlags(unit, flags);
    if (!unit->items[0] || !(last & 0xFF)) return;
    int melee, ranged;
    AiEquipGetDanger(unit, gAiDecision.destX, gAiDecision.destY, &melee, &ranged);
    if (melee == 0 && ranged == 0) return;
    // The larger threat picks the kind of weapon and a tie goes to close weapons: melee 12 against
    // ranged 15 looks for 0x2, 12 against 12 for 0x1.
    const u16 mask = melee < ranged ? 0x2 : 0x1;
    int best = -1, bestMight = -1;
    for (int i = 0; i < 5; i++) {
        if (!(flags[i] & mask)) continue;
        const int might = flags[i] >> 8;
        // The strict comparison lets the earlier slot win between equal mights.
        if (might > bestMight) {
            bestMight = might;
            best = i;
        }
    }
    // Slot 0 is already in front and -1 means that no weapon matched; neither needs a change.
    if (best > 0) EquipUnitItemSlot(unit, best);
}

// The order matters: the walk must end before the target is shown, and the action must finish
// before traps, wait events and the map refresh see its result. The equip step comes last, on the
// rebuilt maps.
const ProcCmd gProcScr_CpPerform[] = {
    PROC_NAME("E_CPPERFORM"),
    PROC_CALL(CpPerform_UpdateMapMusic),
    PROC_CALL(CpPerform_MoveCameraOntoUnit),
    PROC_YIELD,
    PROC_CALL(CpPerform_BeginUnitMovement),
    PROC_WHILE(MuExistsActive),
    PROC_CALL(CpPerform_MoveCameraOntoTarget),
    PROC_YIELD,
    PROC_CALL(CpPerform_PerformAction),
    PROC_REPEAT(CpPerform_WaitAction),
    PROC_CALL_2(CpPerform_HandlePostActionTraps),
    PROC_CALL_2(RunPotentialWaitEvents),
    PROC_CALL(CpPerform_Cleanup),
    PROC_CALL(CpPerform_EquipBest),
    PROC_LABEL(1),
    PROC_END,
};

// ---- After the action ----

void AiRefreshMap() {
    // Fetched again by the id in the action record, so gActiveUnit afterwards is the unit that
    // acted, also for a scripted battle that made no decision here.
    gActiveUnit = GetUnit(gActionData.subjectIndex);
    Unit* unit = gActiveUnit;
    // The decision's destination: where the walk ended, or for a scripted battle the
    // attacker's own square (the action record's move position is left from an earlier action).
    gBmSt.cursorX = gAiDecision.destX;
    gBmSt.cursorY = gAiDecision.destY;
    // A unit that left the map has no character any more: nothing of it is moved or shown.
    const bool present = UNIT_IS_VALID(unit);
    // The unit is moved before the entity maps are rebuilt, so that they record it on its new
    // square.
    if (present) MoveActiveUnit(gAiDecision.destX, gAiDecision.destY);
    RefreshEntityBmMaps();
    RenderBmMap();
    NewBMXFADE(1);
    // The moving figures are removed before the standing sprite returns, so only one of them
    // remains.
    EndAllMus();
    if (present) ShowUnitSprite(unit);
    RefreshUnitSprites();
}

// ---- Target cursor ----

static AiTargetCursorProc* Cursor(Proc* proc) { return reinterpret_cast<AiTargetCursorProc*>(proc); }

static void AiTargetCursor_Main(Proc* proc) {
    AiTargetCursorProc* c = Cursor(proc);
    PutMapCursor(c->x, c->y, c->kind);
    // The clock starts at 0, so without a key press the cursor is drawn kAiTargetCursorFrames
    // times and ends on the last of them; A or START ends it sooner.
    if ((gKeyStatusPtr->newKeys & (A_BUTTON | START_BUTTON)) || c->clock > kAiTargetCursorFrames - 2) {
        Proc_Break(proc);
    }
    c->clock++;
}

// Waits until the camera has stopped, so that the display time does not run out while the map is
// still scrolling.
const ProcCmd gProcScr_AiTargetCursor[] = {
    PROC_YIELD,
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_REPEAT(AiTargetCursor_Main),
    PROC_END,
};

// Takes pixel coordinates. The parent stays blocked until the cursor ends, which holds the action
// back until the target has been shown.
void StartAiTargetCursor(int x, int y, int kind, Proc* parent) {
    AiTargetCursorProc* c = Cursor(Proc_StartBlocking(gProcScr_AiTargetCursor, parent));
    c->x = x;
    c->y = y;
    c->kind = kind;
    c->clock = 0;
}
