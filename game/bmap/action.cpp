// The action record and its application: every command a unit carries out on the battle map
// is performed here, with the task scripts that follow a fight (death fades, item drops,
// deaths and the drop of a dead carrier's rescued unit) and the checks of the unit menu.
#include "game/bmap/action.h"
#include <cstdlib>
#include <cstring>
#include "game/banim/banim.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/event/evquote.h"
#include "game/event/evtrigger.h"
#include "game/save/pidstats.h"
#include "game/ui/koido.h"
#include "game/ui/popup.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_battle.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/sound_driver.h"

// Carries out the action held in gActionData. ApplyUnitAction turns the subject index into
// gActiveUnit and passes control to the handler for the action type; many handlers change the unit
// records or battle copies first and then start a task script that shows the outcome and cleans
// up. Those scripts read gActiveUnit, gBattleActor and gBattleTarget again in later steps, so
// these must keep their contents until the script ends. Values for the two drop scripts pass
// through file-level variables set just before the start call. The menu checks at the end share
// the movement map and one target list, so a later check can overwrite the list an earlier one
// built.
enum : int {
    kItemSlotBallista = 8,
    kDefeatCauseCombat = 2,
    kDefeatCauseArena = 6,
    kSoundDeathDrop = 172,
    kDeathDropFrames = 11,
    kConfigSoundEffectsOff = 0x02,
    kDeathDropVelocity = -5,
    kDeathFadeFrames = 32,
    kTileEventVisit = 16,
    kTileEventSeize = 17,
    kMoveReachable = 120,
};
// Items a thief turns into gold instead of taking.
static const u8 sGoldItems[] = {154, 155, 156, 157, 158, 159, 160, 184, 185};
// Terrains that can hold a visit.
static const u8 sVisitTerrains[] = {3, 5, 55, 56};

// ---- Task-script records ----

// The combat and arena scripts: the two units of the fight and the faded sprite.
struct CombatActionProc {
    // The structure is laid over a running task by cast, so its own fields must begin after the
    // task header: 41 header bytes plus 3 of padding make 44, which is 0x2C. The assertion below
    // also keeps it from growing past the task it overlays.
    u8 header[41];
    u8 pad29[3];
    MuProc* fadedMu;       // 0x2C
    u8 actorIndex;         // 0x30
    u8 targetIndex;        // 0x31
};
static_assert(offsetof(CombatActionProc, fadedMu) == 0x2C && sizeof(CombatActionProc) <= sizeof(Proc));

// The hop of a dead carrier's rescued unit to its drop square.
struct DeathDropProc {
    // Same overlay as CombatActionProc. One static instance, sNextDeathDrop, also uses this type
    // to carry the unit and the four coordinates to the script; its other fields are not read.
    u8 header[41];
    u8 pad29[3];
    Unit* unit;            // 0x2C: the dropped unit
    MuProc* mu;            // 0x30
    s16 xFrom, yFrom;      // 0x34: squares
    s16 xTo, yTo;          // 0x38
    s16 frame;             // 0x3C
    s16 offset;            // 0x3E: the hop, in pixels
    s16 velocity;          // 0x40
};
static_assert(offsetof(DeathDropProc, unit) == 0x2C && sizeof(DeathDropProc) <= sizeof(Proc));

struct AfterDropProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;            // 0x2C: the dropped unit
};
static_assert(sizeof(AfterDropProc) <= sizeof(Proc));

// ---- Helpers ----

static bool IsGoldItem(int id) {
    for (u8 listed : sGoldItems)
        if (listed == id) return true;
    return false;
}

// The direction (map-sprite facing) from one square toward another.
static int FacingToward(int xFrom, int yFrom, int xTo, int yTo) {
    // The horizontal test comes first, so a diagonal counts as left or right: from (3,3) toward
    // (5,9) gives right. Up and down are reached when both squares share a column, and two equal
    // squares give up.
    if (xTo < xFrom) return MU_FACING_LEFT;
    if (xTo > xFrom) return MU_FACING_RIGHT;
    if (yTo > yFrom) return MU_FACING_DOWN;
    return MU_FACING_UP;
}

// Index 0 means no unit, and an index whose record is not valid gives null as well, so callers
// have a single pointer to test.
static Unit* UnitOrNull(int index) {
    if (!index) return nullptr;
    Unit* unit = GetUnit(index);
    return UNIT_IS_VALID(unit) ? unit : nullptr;
}

// Slot numbers from kUnitItemCount on, such as 8 for the ballista, lie outside the unit's own
// items and give 0 instead of reading past the array.
static int ActionSlotItem(Unit* unit) {
    int slot = gActionData.itemSlotIndex;
    return slot < kUnitItemCount ? unit->items[slot] : 0;
}

static void RefreshMapAndSprites() {
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
}

// The copy has the fixed size of eventHits and does not stop at an end flag, so hits must point to
// at least that many readable elements even when the list is shorter.
void StoreScriptBattleHits(const BattleHit* hits) {
    memcpy(gActionData.eventHits, hits, sizeof(gActionData.eventHits));
}

// ---- Dispatch ----

int ApplyUnitAction(Proc* proc) {
    // gActiveUnit is set before the validity test, so a refused action still changes it. The
    // handlers below take their subject from this global and not from a parameter.
    gActiveUnit = GetUnit(gActionData.subjectIndex);
    // The record comes from the menus, the computer player and suspend saves: a subject
    // without a unit record does nothing.
    if (!UNIT_IS_VALID(gActiveUnit)) {
        PORT_LOG_LIMITED(8, "[action] action %d refused: unit %02X has no record\n", gActionData.unitActionType,
                         gActionData.subjectIndex);
        return 1;
    }
    int type = gActionData.unitActionType;
    // The nightmare item arrives as a combat action but works as an item effect, so it is sent to
    // the item handler. The type is changed in the local copy; the record keeps the combat value.
    if (type == UNIT_ACTION_COMBAT && GetItemIndex(ActionSlotItem(gActiveUnit)) == kItemNightmare)
        type = UNIT_ACTION_USE_ITEM;

    switch (type) {
    case UNIT_ACTION_WAIT:
    case UNIT_ACTION_TRAPPED:
        gActiveUnit->state |= US_HAS_MOVED;
        return 1;
    case UNIT_ACTION_COMBAT: ActionCombat(proc); return 0;
    case UNIT_ACTION_STAFF:
    case UNIT_ACTION_DOOR:
    case UNIT_ACTION_CHEST:
    case UNIT_ACTION_USE_ITEM: ActionStaffDoorChestUseItem(proc); return 0;
    case UNIT_ACTION_DANCE: ActionDance(proc); return 0;
    case UNIT_ACTION_STEAL: ActionSteal(proc); return 0;
    case UNIT_ACTION_SUMMON: ActionSummon(proc); return 0;
    case UNIT_ACTION_SUMMON_DK: ActionSummonDK(proc); return 0;
    case UNIT_ACTION_RESCUE: ActionRescue(proc); return 0;
    case UNIT_ACTION_DROP: ActionDrop(proc); return 0;
    case UNIT_ACTION_TALK: ActionTalk(proc); return 0;
    case UNIT_ACTION_SUPPORT: ActionSupport(proc); return 0;
    case UNIT_ACTION_VISIT:
    case UNIT_ACTION_SEIZE: ActionVisitAndSeize(proc); return 0;
    case UNIT_ACTION_PICK: ActionPick(proc); return 0;
    case UNIT_ACTION_ARENA: ActionArena(proc); return 0;
    // An unlisted type does nothing and reports 1, so the caller does not wait for a script.
    // Unlike a wait, it leaves US_HAS_MOVED unset.
    default: return 1;
    }
}

// ---- Combat ----

static void PutTargetListToSleep() {
    // Works through whatever the shared target list holds at the moment, so the list has to be
    // built directly before the call. Entries without a valid unit are skipped.
    for (int i = 0; i < GetSelectTargetCount(); i++) {
        Unit* unit = UnitOrNull(GetTarget(i)->uid);
        if (unit) SetUnitStatus(unit, UNIT_STATUS_SLEEP);
    }
}

// Computes the whole fight first and then starts the script that shows it. Nothing here writes HP
// back to the unit records; that is left to CombatAction_Apply.
void ActionCombat(Proc* proc) {
    Unit* target = UnitOrNull(gActionData.targetIndex);
    gBattleActor.hasItemEffectTarget = 0;
    int item = ActionSlotItem(gActiveUnit);
    if (GetItemIndex(item) == kItemNightmare) {
        MakeTargetListForNightmare(gActiveUnit);
        PutTargetListToSleep();
    }
    // No target unit means the attack is aimed at something on the map, such as a wall. The
    // obstacle's battle copy has to be ready before the generating call below, which then gets a
    // null target.
    if (!target) InitObstacleBattleUnit();
    // Slot 8 is not an inventory slot, so the ballista needs its own generating call;
    // ActionSlotItem returned 0 for it above.
    if (gActionData.itemSlotIndex == kItemSlotBallista)
        BattleGenerateBallistaReal(gActiveUnit, target);
    else
        BattleGenerateReal(gActiveUnit, target);
    Proc_StartBlocking(sProcScr_CombatAction, proc);
}

static void CombatAction_Begin(Proc*) { BeginBattleAnimations(); }
static void CombatAction_Apply(Proc*) { BattleApplyGameStateUpdates(); }
// Gives 1 as long as the screen fade task exists, which holds the script at its PROC_WHILE step
// until the map is visible again.
static int CombatAction_WaitFade(Proc*) { return DoesBMXFADEExist() ? 1 : 0; }

// Looks at the battle copies and not at the unit records, so it also works for an obstacle, which
// has no record.
static bool AnyCopyDied() { return gBattleActor.unit.curHP == 0 || gBattleTarget.unit.curHP == 0; }

// Label 1 lies behind the fades, the wait and the sprite clean-up. With map animations, or when
// both sides survived, the script goes straight on to item drops and deaths.
// BATTLE_PostCombatDeathFades is then skipped too, so fadedMu must not be read after the label.
static void CombatAction_MaybeSkipFades(Proc* proc) {
    if ((gBattleStats.config & BATTLE_CONFIG_MAPANIMS) || !AnyCopyDied()) Proc_Goto(proc, 1);
}

// A dead actor fades its own moving sprite; a dead target is hidden and gets a sprite of its
// own, turned toward the actor's square, that fades out. The standing sprites are rebuilt once
// the target is hidden: left as they were, its standing figure stayed drawn under the fade.
void BATTLE_PostCombatDeathFades(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    // Cleared first because CombatAction_EndFadedMu runs after this step even when no target
    // sprite was made.
    p->fadedMu = nullptr;
    Unit* actor = GetUnit(gBattleActor.unit.index);
    Unit* target = UnitOrNull(gBattleTarget.unit.index);
    if (gBattleActor.unit.curHP == 0) {
        // The actor may have no moving sprite, in which case nothing fades. This sprite is not
        // stored in fadedMu; that field keeps just the one created for the target below.
        MuProc* mu = GetUnitMu(actor);
        if (mu) MU_StartDeathFade(mu);
        TryRemoveUnitFromBallista(actor);
    }
    if (target && gBattleTarget.unit.curHP == 0) {
        target->state |= US_HIDDEN;
        TryRemoveUnitFromBallista(target);
        RefreshUnitSprites();
        MuProc* mu = StartMu(target);
        if (mu) {
            // Static, so the two bytes outlive this call while the sprite works through its
            // script. Each new death overwrites them.
            static u8 script[2];
            // The face commands follow each other in the same order as the facing values, so
            // adding the facing to the left command picks the matching one. Changing either order
            // breaks this sum.
            script[0] = (u8)(MU_COMMAND_FACE_LEFT +
                             FacingToward(gBattleActor.unit.xPos, gBattleActor.unit.yPos, target->xPos, target->yPos));
            script[1] = MU_COMMAND_END;
            SetMuMoveScript(mu, script);
            MU_StartDeathFade(mu);
            p->fadedMu = mu;
        }
    }
}

// Also used by the arena script, which is why both scripts must keep fadedMu at the same place.
// Clearing the pointer makes a second call do nothing.
static void CombatAction_EndFadedMu(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    if (p->fadedMu) EndMu(p->fadedMu);
    p->fadedMu = nullptr;
}

// The dead unit's last item goes to a blue survivor.
static void BATTLE_HandleItemDrop(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    // Both indices are stored before any early return because BATTLE_HandleCombatDeaths finds its
    // units through them, whether or not an item changes hands.
    p->actorIndex = gBattleActor.unit.index;
    p->targetIndex = gBattleTarget.unit.index;
    Unit* actor = UnitOrNull(p->actorIndex);
    Unit* target = UnitOrNull(p->targetIndex);
    if (!actor || !target) return;
    Unit* dead;
    Unit* receiver;
    // From here on HP is read from the unit records, which CombatAction_Apply has already updated.
    // The target is tested first, so if both died the target counts as the dead one and the actor
    // as a receiver with 0 HP, which the test below turns away.
    if (target->curHP == 0) {
        dead = target;
        receiver = actor;
    } else if (actor->curHP == 0) {
        dead = actor;
        receiver = target;
    } else {
        return;
    }
    // A receiver that died too gets nothing.
    if (receiver->curHP == 0) return;
    // Needs both the drop flag and at least one item. ActionSteal clears the flag when the last
    // item is stolen, so a flag that is still set refers to the item now last in the list.
    if (!(dead->state & US_DROP_ITEM) || !GetUnitItemCount(dead)) return;
    if (UNIT_FACTION(receiver) != FACTION_BLUE) return;
    NewPopup_GeneralItemGot(receiver, GetUnitLastItem(dead), proc);
}

// Runs after the item popup step because the popup takes its item from the dead unit's record,
// which KillUnitOnCombatDeath may remove.
static void BATTLE_HandleCombatDeaths(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    Unit* actor = UnitOrNull(p->actorIndex);
    Unit* target = UnitOrNull(p->targetIndex);
    Unit* units[2] = {actor, target};
    // Carried units are put down before either side is killed, since the drop needs the carrier's
    // rescue link and position. Survivors and units carrying nobody pass through without effect.
    for (Unit* unit : units)
        if (unit && unit->curHP == 0) DropRescueOnDeath(proc, unit);
    if (actor && actor->curHP == 0) KillUnitOnCombatDeath(actor, target);
    if (target && target->curHP == 0) KillUnitOnCombatDeath(target, actor);
}

// The order of the steps matters: results are applied before anything tests for deaths, and the
// fade time has to pass before the faded sprite is ended. Label 1 is the target of
// CombatAction_MaybeSkipFades.
const ProcCmd sProcScr_CombatAction[] = {
    PROC_NAME("CombatAction"),
    PROC_CALL(CombatAction_Begin),
    PROC_SLEEP(1),
    PROC_CALL(CombatAction_Apply),
    PROC_WHILE(CombatAction_WaitFade),
    PROC_CALL(CombatAction_MaybeSkipFades),
    PROC_CALL(BATTLE_PostCombatDeathFades),
    PROC_SLEEP(kDeathFadeFrames),
    PROC_CALL(CombatAction_EndFadedMu),
    PROC_LABEL(1),
    PROC_CALL(BATTLE_HandleItemDrop),
    PROC_CALL(BATTLE_HandleCombatDeaths),
    PROC_SLEEP(0),
    PROC_END,
};

void KillUnitOnCombatDeath(Unit* dead, Unit* other) {
    // A fight without a killing unit (a devil weapon against a wall) records no killer.
    int killer = UNIT_IS_VALID(other) ? UNIT_CHAR_ID(other) : 0;
    // The defeat is recorded before the unit is taken away, while its character id can still be
    // read. UnitKill is called just when Ostravel_CasualRetreat returns false.
    PidStatsRecordDefeatInfo(UNIT_CHAR_ID(dead), killer, kDefeatCauseCombat);
    if (!Ostravel_CasualRetreat(dead)) UnitKill(dead);
}

// ---- Death drop ----

// What the next death-drop script shows (its first step runs inside the start call).
static DeathDropProc sNextDeathDrop;

// Copies the values out of sNextDeathDrop at once, so a second drop started right afterwards, when
// both sides of a fight die carrying someone, can reuse the variable.
static void DeathDrop_Init(Proc* proc) {
    DeathDropProc* p = reinterpret_cast<DeathDropProc*>(proc);
    p->unit = sNextDeathDrop.unit;
    p->xFrom = sNextDeathDrop.xFrom;
    p->yFrom = sNextDeathDrop.yFrom;
    p->xTo = sNextDeathDrop.xTo;
    p->yTo = sNextDeathDrop.yTo;
    p->mu = StartMu(p->unit);
    p->frame = 0;
    p->offset = 0;
    p->velocity = kDeathDropVelocity;
    if (!(gPlaySt.config & kConfigSoundEffectsOff)) sx4SongNumStart(kSoundDeathDrop);
}

// The hop is a sum of speeds running from -5 to 5. The offset goes -5, -9, -12, -14, -15, stays at
// -15 for a frame and returns to 0 on frame 11, so the sprite lands just as the slide ends.
// kDeathDropVelocity and kDeathDropFrames must therefore be changed together.
static void DeathDrop_Loop(Proc* proc) {
    DeathDropProc* p = reinterpret_cast<DeathDropProc*>(proc);
    p->frame++;
    p->offset += p->velocity;
    p->velocity++;
    if (p->mu) {
        // Squares are 16 pixels wide. Going from column 3 to column 4, frame 5 gives 48 + 80 / 11
        // = 55 and frame 11 gives exactly 64. Multiplying before dividing keeps the fraction from
        // being lost.
        int x = p->xFrom * 16 + (p->xTo - p->xFrom) * 16 * p->frame / kDeathDropFrames;
        int y = p->yFrom * 16 + (p->yTo - p->yFrom) * 16 * p->frame / kDeathDropFrames;
        SetMuScreenPosition(p->mu, x, y);
        SetMuScreenOffset(p->mu, 0, p->offset);
    }
    // The frame count goes on even without a sprite, so the script ends after 11 frames in either
    // case.
    if (p->frame >= kDeathDropFrames) {
        if (p->mu) {
            SetMuScreenOffset(p->mu, 0, 0);
            EndMu(p->mu);
            p->mu = nullptr;
        }
        Proc_Break(proc);
    }
}

static void DeathDrop_Trap(Proc* proc) {
    DeathDropProc* p = reinterpret_cast<DeathDropProc*>(proc);
    ExecTrapAfterDeathDrop(proc, p->unit);
}

static void DeathDrop_Refresh(Proc*) {
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

// The trap fires after the hop has ended, and the maps are rebuilt last so that they show what the
// trap left behind.
const ProcCmd sProcScr_DeathDropAnim[] = {
    PROC_NAME("DeathDropAnim"),
    PROC_CALL(DeathDrop_Init),
    PROC_REPEAT(DeathDrop_Loop),
    PROC_CALL(DeathDrop_Trap),
    PROC_SLEEP(1),
    PROC_CALL(DeathDrop_Refresh),
    PROC_END,
};

void DropRescueOnDeath(Proc* proc, Unit* unit) {
    // Anything but a valid unit at 0 HP that is carrying someone is ignored, so callers can pass
    // either side of a fight without testing first.
    if (!UNIT_IS_VALID(unit) || unit->curHP != 0 || !(unit->state & US_RESCUING)) return;
    Unit* rescued = UnitOrNull(unit->rescue);
    if (!rescued) return;
    int x, y;
    // Without a free square the function logs and returns before UnitDrop, so the rescue link
    // stays as it was and no script starts.
    if (!UnitGetDeathDropLocation(unit, &x, &y)) {
        PORT_LOG_LIMITED(4, "[action] no square to drop unit %02X carried by %02X\n", rescued->index, unit->index);
        return;
    }
    // The drop itself happens at once; the script shows it and fires the square's trap.
    UnitDrop(unit, x, y);
    // The start call runs DeathDrop_Init immediately, so these fields must be complete before it.
    // The starting square is the dead carrier's.
    sNextDeathDrop.unit = rescued;
    sNextDeathDrop.xFrom = unit->xPos;
    sNextDeathDrop.yFrom = unit->yPos;
    sNextDeathDrop.xTo = (s16)x;
    sNextDeathDrop.yTo = (s16)y;
    Proc_StartBlocking(sProcScr_DeathDropAnim, proc);
}

// ---- Arena ----

// The match was generated and shown by the arena screens before the action is applied; the
// battle units still hold its last exchange, which the results screen writes back.
void ActionArena(Proc* proc) { Proc_StartBlocking(sProcScr_ArenaAction, proc); }

static void ArenaAction_Begin(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    p->fadedMu = nullptr;
    // The opponent copy is left standing for what follows.
    gBattleTarget.unit.maxHP = 1;
    gBattleTarget.unit.curHP = 1;
    // A surviving unit skips the fade. BATTLE_HandleArenaDeathsMaybe behind label 1 still runs and
    // returns at its own HP test.
    if (gActiveUnit->curHP != 0) Proc_Goto(proc, 1);
}

// Here the fading sprite is the unit's own, and it is stored in fadedMu so that the shared
// clean-up step can end it. It may be null, which that step accepts.
static void ArenaAction_DeathFade(Proc* proc) {
    CombatActionProc* p = reinterpret_cast<CombatActionProc*>(proc);
    MuProc* mu = GetUnitMu(gActiveUnit);
    if (mu) MU_StartDeathFade(mu);
    TryRemoveUnitFromBallista(gActiveUnit);
    p->fadedMu = mu;
}

static void BATTLE_HandleArenaDeathsMaybe(Proc* proc) {
    Unit* unit = gActiveUnit;
    if (unit->curHP != 0) return;
    Ostravel_RandoUnitDied(unit);
    // The carried unit is put down before UnitKill, as after a normal fight. The 0 in the defeat
    // record below means no killer, because the opponent is not a unit of the map.
    DropRescueOnDeath(proc, unit);
    PidStatsRecordDefeatInfo(UNIT_CHAR_ID(unit), 0, kDefeatCauseArena);
    UnitKill(unit);
}

const ProcCmd sProcScr_ArenaAction[] = {
    PROC_NAME("ArenaAction"),
    PROC_SLEEP(1),
    PROC_CALL(ArenaAction_Begin),
    PROC_CALL(ArenaAction_DeathFade),
    PROC_SLEEP(kDeathFadeFrames),
    PROC_CALL(CombatAction_EndFadedMu),
    PROC_LABEL(1),
    PROC_CALL(BATTLE_HandleArenaDeathsMaybe),
    PROC_END,
};

// ---- Rescue and drop ----

void ActionRescue(Proc* proc) {
    Unit* target = GetUnit(gActionData.targetIndex);
    TryRemoveUnitFromBallista(target);
    // The facing is worked out while the target still stands on its own square, so this comes
    // before UnitRescue changes the pair.
    Make6CKOIDO(target, FacingToward(gActiveUnit->xPos, gActiveUnit->yPos, target->xPos, target->yPos), 0, proc);
    UnitRescue(gActiveUnit, target);
    HideUnitSprite(target);
}

// The unit the next after-drop script is for (its first steps run inside the start call).
static Unit* sNextDroppedUnit;

// Just takes over the unit from sNextDroppedUnit, before another drop can replace it. The trap
// itself fires in AfterDrop_ExecTrap, once no moving sprite is active.
static void AfterDrop_Trap(Proc* proc) {
    AfterDropProc* p = reinterpret_cast<AfterDropProc*>(proc);
    p->unit = sNextDroppedUnit;
}

static u32 AfterDrop_ExecTrap(Proc* proc) {
    AfterDropProc* p = reinterpret_cast<AfterDropProc*>(proc);
    return ExecTrapAfterDropAction(proc, p->unit) ? 1 : 0;
}

static void AfterDrop_Refresh(Proc*) { RefreshMapAndSprites(); }

const ProcCmd sProcScr_AfterDropAction[] = {
    PROC_NAME("AfterDropAction"),
    PROC_CALL(AfterDrop_Trap),
    PROC_WHILE(MuExistsActive),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, AfterDrop_ExecTrap),
    PROC_CALL(AfterDrop_Refresh),
    PROC_END,
};

void ActionDrop(Proc* proc) {
    int x = gActionData.xOther;
    int y = gActionData.yOther;
    // Bit 0 of the hidden map marks a unit the player cannot see. The map is indexed row first,
    // and the test has to come before anything is changed, so that the carrier keeps its unit
    // after a bump.
    if (gBmMapHidden && (gBmMapHidden[y][x] & 1)) {
        // A hidden unit stands there: the carrier bumps into it and keeps its unit.
        static const u8 kBump[] = {MU_COMMAND_BUMP, MU_COMMAND_END};
        SetAutoMuMoveScript(kBump);
        return;
    }
    // The carried unit is looked up through the carrier's rescue link and kept in a local
    // variable, because UnitDrop ends that link and the after-drop script still needs the unit.
    Unit* rescued = GetUnit(gActiveUnit->rescue);
    UnitFinalizeMovement(gActiveUnit);
    Make6CKOIDO(rescued, FacingToward(x, y, rescued->xPos, rescued->yPos), 2, proc);
    UnitDrop(gActiveUnit, x, y);
    sNextDroppedUnit = rescued;
    Proc_StartBlocking(sProcScr_AfterDropAction, proc);
}

// ---- Dance, talk, support, visit ----

void ActionDance(Proc* proc) {
    Unit* target = GetUnit(gActionData.targetIndex);
    // Clearing these state bits lets the target act again this turn. It happens on the unit record
    // itself, before the battle copies are made from it.
    target->state &= ~(US_UNSELECTABLE | US_HAS_MOVED | US_BIT10);
    BattleInitItemEffect(gActiveUnit, -1);
    BattleInitItemEffectTarget(target);
    // Assigned and not combined, so flags from an earlier fight are dropped. It follows the two
    // init calls and comes before the animation starts.
    gBattleStats.config = BATTLE_CONFIG_REFRESH;
    BattleApplyMiscAction(proc);
    BeginBattleAnimations();
}

void ActionTalk(Proc*) {
    Unit* target = GetUnit(gActionData.targetIndex);
    StartCharacterEvent(UNIT_CHAR_ID(gActiveUnit), UNIT_CHAR_ID(target));
}

void ActionSupport(Proc*) {
    Unit* target = GetUnit(gActionData.targetIndex);
    int n = GetUnitSupporterNum(gActiveUnit, UNIT_CHAR_ID(target));
    int m = GetUnitSupporterNum(target, UNIT_CHAR_ID(gActiveUnit));
    // Each unit holds its own numbering of its supporters, so both lookups must succeed. A
    // negative result on either side leaves both units unchanged.
    if (n < 0 || m < 0) {
        PORT_LOG_LIMITED(4, "[action] units %02X and %02X are no support pair\n", gActiveUnit->index, target->index);
        return;
    }
    // Both levels rise before the talk starts, because the talk is given the level read after the
    // gain.
    UnitGainSupportLevel(gActiveUnit, n);
    UnitGainSupportLevel(target, m);
    StartSupportTalk(UNIT_CHAR_ID(gActiveUnit), UNIT_CHAR_ID(target), GetUnitSupportLevel(gActiveUnit, n));
    // Levels both sides to the higher support value: 81 and 79 become 81 and 81. Without this the
    // two records of one pair could drift apart.
    u8 exp = gActiveUnit->supports[n] > target->supports[m] ? gActiveUnit->supports[n] : target->supports[m];
    gActiveUnit->supports[n] = exp;
    target->supports[m] = exp;
}

void ActionVisitAndSeize(Proc*) { StartAvailableTileEvent(gActiveUnit->xPos, gActiveUnit->yPos); }

// ---- Steal and summons ----

void ActionSteal(Proc* proc) {
    Unit* target = UnitOrNull(gActionData.targetIndex);
    int slot = gActionData.itemSlotIndex;
    // Only the five inventory slots can be stolen from.
    if (!target || slot >= kUnitItemCount) {
        PORT_LOG_LIMITED(8, "[action] steal refused: unit %02X, item slot %d\n", gActionData.targetIndex, slot);
        return;
    }
    // The drop flag refers to the last item, so it has to go when that item is stolen; otherwise
    // the thief's victim would later drop a different one. With three items this is slot 2. The
    // test must run before UnitRemoveItem shortens the list.
    if ((target->state & US_DROP_ITEM) && slot == GetUnitItemCount(target) - 1) target->state &= ~US_DROP_ITEM;
    int item = target->items[slot];
    UnitRemoveItem(target, slot);
    // The stored gold grows, whatever the chapter answers as the gold on hand.
    if (IsGoldItem(GetItemIndex(item)))
        AddPartyGoldAmount(GetItemCost(item));
    else
        UnitAddItem(gActiveUnit, item);

    BattleInitItemEffect(gActiveUnit, -1);
    BattleInitItemEffectTarget(target);
    SetBattleUnitTerrainBonuses(&gBattleTarget, 1);
    // The stolen item is placed in the target's weapon fields for the map animation, since the
    // inventory slot no longer holds it.
    gBattleTarget.weapon = item;
    gBattleTarget.weaponBefore = item;
    BattleApplyMiscAction(proc);
    EndAllMus();
    BeginMapAnimForSteal();
}

static void SummonCommon(Proc* proc) {
    BattleInitItemEffect(gActiveUnit, -1);
    BattleApplyMiscAction(proc);
    EndAllMus();
}

void ActionSummon(Proc* proc) {
    SummonCommon(proc);
    BeginMapAnimForSummon();
}

void ActionSummonDK(Proc* proc) {
    SummonCommon(proc);
    BeginMapAnimForSummonDK();
}

// ---- Command checks ----

static bool IsVisitTerrain(int terrain) {
    for (u8 listed : sVisitTerrains)
        if (listed == terrain) return true;
    return false;
}

// Some square the unit can reach (movement map value at most 120) that passes the test.
template <typename Test>
static bool AnyReachableSquare(Test test) {
    // The movement map must already be filled for the unit in question;
    // GetUnitCommandUseFlagsInMoveRange and GetUnitCommandUseFlagsInPlace do that. Without a map
    // no square counts as reachable.
    if (!gBmMapMovement) return false;
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++)
            if (gBmMapMovement[y][x] <= kMoveReachable && test(x, y)) return true;
    return false;
}

int CanUnitUseVisit(Unit* unit) {
    if (unit->state & US_HAS_MOVED) return 0;
    return AnyReachableSquare([](int x, int y) {
        // The terrain test is first, so the event lookup runs just for squares that can hold a
        // visit.
        return IsVisitTerrain(gBmMapTerrain[y][x]) && GetAvailableTileEventCommand(x, y) == kTileEventVisit;
    });
}

int CanUnitUseSeize(Unit* unit) {
    if (unit->state & US_HAS_MOVED) return 0;
    if (!CanUnitSeize(unit)) return 0;
    return AnyReachableSquare([](int x, int y) { return GetAvailableTileEventCommand(x, y) == kTileEventSeize; });
}

int CanUnitUseAttack(Unit* unit) {
    // Overwrites the shared target list, the range map and gSubjectUnit, and none of them is
    // restored. The range map is cleared before the unit's reach is drawn into it, so marks from
    // an earlier unit cannot add targets.
    InitTargets(0, 0);
    if (gBmMapRange) BmMapFill(gBmMapRange, 0);
    SetWorkingBmMap(gBmMapRange);
    GenerateUnitCompleteAttackRange(unit);
    gSubjectUnit = unit;
    ForEachUnitInRange(AddUnitToTargetListIfNotAllied);
    return GetSelectTargetCount() != 0;
}

int CanActiveUnitUseRescue() {
    MakeRescueTargetList(gActiveUnit);
    return GetSelectTargetCount() != 0;
}

int CanActiveUnitUseTrade() {
    MakeTradeTargetList(gActiveUnit);
    return GetSelectTargetCount() != 0;
}

u32 GetUnitCommandUseFlags(Unit* unit) {
    u32 flags = 0;
    if (CanUnitUseVisit(unit)) flags |= UNIT_USEBIT_VISIT;
    if (CanUnitUseSeize(unit)) flags |= UNIT_USEBIT_SEIZE;
    if (CanUnitUseAttack(unit)) flags |= UNIT_USEBIT_ATTACK;
    // The rescue and trade checks work on gActiveUnit, so it is replaced for their duration and
    // put back afterwards. An early return between the two assignments would leave the wrong unit
    // active.
    Unit* saved = gActiveUnit;
    gActiveUnit = unit;
    if (CanActiveUnitUseRescue()) flags |= UNIT_USEBIT_RESCUE;
    if (CanActiveUnitUseTrade()) flags |= UNIT_USEBIT_TRADE;
    gActiveUnit = saved;
    return flags;
}

u32 GetUnitCommandUseFlagsInMoveRange(Unit* unit) {
    // Squares already moved are taken off: base 5 plus bonus 2, no skill bonus and 3 moved leaves
    // 4. A negative result is raised to 0 for the map generator.
    int move = unit->movBonus + unit->pClassData->baseMov + Ostravel_SkillMov(unit) - gActionData.moveCount;
    GenerateUnitMovementMapExt(unit, move < 0 ? 0 : move);
    return GetUnitCommandUseFlags(unit);
}

u32 GetUnitCommandUseFlagsInPlace(Unit* unit) {
    if (gBmMapMovement) {
        // 255 lies above the limit of 120, so every square but the unit's own fails the
        // reachability test, and visit and seize are judged for the place where it stands.
        BmMapFill(gBmMapMovement, 255);
        gBmMapMovement[unit->yPos][unit->xPos] = 0;
    }
    return GetUnitCommandUseFlags(unit);
}

void MakeTargetListForAttackPositions(Unit* unit) {
    // The search is turned round: the unit's weapon reach is drawn around each red unit, and a
    // marked square is one from which that unit could be hit.
    int reach = GetUnitWeaponReachBits(unit, -1);
    InitTargets(0, 0);
    if (gBmMapOther) BmMapFill(gBmMapOther, 0);
    SetWorkingBmMap(gBmMapOther);
    // Runs over the 63 slots after FACTION_RED. Dead, undeployed and US_BIT16 units leave no
    // marks.
    for (int i = FACTION_RED + 1; i < FACTION_RED + 0x40; i++) {
        Unit* foe = GetUnit(i);
        if (!UNIT_IS_VALID(foe) || (foe->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16))) continue;
        GenerateUnitStandingReachRange(foe, reach);
        // Overwritten for each foe, so the record ends up with the position of the last one that
        // passed the test.
        gActionData.xOther = foe->xPos;
        gActionData.yOther = foe->yPos;
    }
    if (!gBmMapMovement || !gBmMapOther) return;
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++)
            if (gBmMapMovement[y][x] <= kMoveReachable && !gBmMapUnit[y][x] && gBmMapOther[y][x])
                AddTarget(x, y, 1, 1);
}
