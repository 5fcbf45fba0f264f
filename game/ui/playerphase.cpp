// The player phase: the free map cursor, unit selection and reach, the walk, the unit-action
// and map menus, the commit of the chosen action and the canto move.
#include "game/ui/playerphase.h"
#include "game/bmap/action.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/event/event.h"
#include "game/event/evtrigger.h"
#include "game/event/evtutorial.h"
#include "game/save/pidstats.h"
#include "game/save/suspend.h"
#include "game/ai/aiphase.h"
#include "game/prep/prep.h"
#include "game/ui/gameoption.h"
#include "game/ui/mapmenu.h"
#include "game/ui/movelimitview.h"
#include "game/ui/uiscreens.h"
#include "game/ui/unitactionmenu.h"
#include "game/bmap/bmst.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_dangerzone.h"
#include "port/ostravel/ostravel_mapui.h"
#include "port/ostravel/ostravel_skills.h"

namespace {

// Drives the player's turn as one task script whose labels are its states: free cursor, choice of
// destination, walk, action menu, action and the view-only range displays. A routine moves on
// either with Proc_Break, which falls through to the next script command, or with Proc_Goto to a
// label, so the order of the script is part of the logic. gActiveUnit, gActiveUnitMoveOrigin,
// gActionData and the bits in gBmSt carry the player's choice between states. A finished action
// loops back to the start, which saves, redraws and tests for the automatic end of the turn.
constexpr int kSongCancel = 107, kSongRangeShown = 104, kSongSelect = 105, kSongRefused = 108;
constexpr u8 kBmStMoveSelect = 0x02, kBmStDangerZone = 0x08, kBmStPrepMap = 0x10;
constexpr u32 kNeverControllable = 0x100000;
// A movement map value above this means out of reach, so the 255 that fills the map for the danger
// zone leaves no square to walk to.
constexpr int kMovementCostMax = 119;
constexpr int kSuspendKindAction = 3;
constexpr int kMapMenuRowBase = 1, kMapMenuWidth = 23, kUnitMenuWidth = 22;
// The state bits that keep a unit off the cursor's jump list: hidden, acted, dead, gone.
constexpr u32 kNotViewable = 0x10007;

// The target position is in map pixels; taking off the camera gives the screen position by which
// the menus are placed.
int CursorScreenX() { return gBmSt.cursorTargetX - gBmSt.cameraX; }

bool StatusTakesControl(const Unit* unit) {
    return unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK;
}

Unit* UnitAtCursor() {
    // The unit map holds 0 for an empty square, so the result is null there as well as when there
    // is no map yet.
    int id = gBmMapUnit ? gBmMapUnit[gBmSt.cursorY][gBmSt.cursorX] : 0;
    return id ? GetUnit(id) : nullptr;
}

u32 EventEngineRuns(Proc*) { return EventEngineExists() ? 1 : 0; }
u32 MapFadeRuns(Proc*) { return DoesBMXFADEExist() ? 1 : 0; }

// ---- Script routines ----

void PlayerPhase_Suspend(Proc*) {
    // Point type 0 marks a save at the top of the loop, with no action pending;
    // PlayerPhase_PrepareAction writes type 1 once an action is chosen.
    gActionData.suspendPointType = 0;
    WriteSuspendSave(kSuspendKindAction);
}
void CallRefreshEntityBmMaps(Proc*) { RefreshEntityBmMaps(); }
void CallRenderBmMap(Proc*) { RenderBmMap(); }
void CallRefreshUnitSprites(Proc*) { RefreshUnitSprites(); }
void CallStartTutorialEvent(Proc*) { StartPlayerPhaseStartTutorialEvent(); }
void CallStartMapSongBgm(Proc*) { StartMapSongBgm(); }
void CallStartSideWindows(Proc*) { StartPlayerPhaseSideWindows(); }
void CallEndSideWindows(Proc*) { EndPlayerPhaseSideWindows(); }
void CallResetUnitSpriteHover(Proc*) { ResetUnitSpriteHover(); }
void CallSetAllUnitNotBackSprite(Proc*) { SetAllUnitNotBackSprite(); }
void CallEndAllMus(Proc*) { EndAllMus(); }
void CallTryCallSelectEvents(Proc*) { TryCallSelectEvents(); }

void MakeMoveunitForActiveUnit(Proc*) {
    Unit* unit = gActiveUnit;
    if (!unit) return;
    MuProc* mu = GetUnitMu(unit);
    // A walking sprite is made only when none exists at all, and only for a unit of the current
    // phase that obeys the player. The standing sprite is hidden with it so the unit is not drawn
    // twice.
    if (!MuExists() && UNIT_FACTION(unit) == gPlaySt.faction && !StatusTakesControl(unit)) {
        mu = StartMu(unit);
        HideUnitSprite(unit);
    }
    if (mu) SetMuDefaultFacing(mu);
}

void PlayerPhase_InitUnitMovementSelect(Proc*) {
    gBmSt.gameStateBits |= kBmStMoveSelect;
    Ostravel_DangerZoneReset();
    DisplayUnitEffectRange(gActiveUnit);
    // The cursor can be away from the unit when this state is entered again after a stat screen.
    // The path arrow then starts in its other mode and the selection sound is not repeated.
    if (gActiveUnit->xPos == gBmSt.cursorX && gActiveUnit->yPos == gBmSt.cursorY) {
        PathArrowDisp_Init(0);
        PlayUiSoundEffect(kSongSelect);
    } else {
        PathArrowDisp_Init(1);
    }
}

void PlayerPhase_DisplayUnitMovement(Proc*) {
    // The order matters: the path becomes a movement script, the script is applied to the unit,
    // and only then does the walking sprite receive it.
    GetMovementScriptFromPath();
    UnitApplyWorkingMovementScript(gActiveUnit, gActiveUnit->xPos, gActiveUnit->yPos);
    if (MuProc* mu = GetUnitMu(gActiveUnit)) SetMuMoveScript(mu, gWorkingMovementScript);
}

void PlayerPhase_WaitForUnitMovement(Proc* proc) {
    if (!MuExistsActive()) Proc_Break(proc);
}

void PlayerPhase_ApplyUnitMovement(Proc* proc) {
    Unit* unit = gActiveUnit;
    unit->xPos = (s8)gActionData.xMove;
    unit->yPos = (s8)gActionData.yMove;
    UnitFinalizeMovement(unit);
    // The squares spent are recorded only for a first move with no action or partial action yet,
    // so reopening the menu after a trade keeps the count. TryMakeCantoUnit later compares it with
    // the unit's movement.
    if (!(unit->state & US_HAS_MOVED) && gActionData.unitActionType == 0 && gBmSt.unk3D == 0)
        gActionData.moveCount = (u8)Ostravel_FixCantoMoveCount(gBmMapMovement[unit->yPos][unit->xPos]);
    ResetTextFont();
    StartAfterUnitMovedEvent();
    // A trapped unit gets no menu; its action is already set and the script runs straight on to
    // carry it out.
    if (gActionData.unitActionType != UNIT_ACTION_TRAPPED)
        StartSemiCenteredOrphanMenu(UnitActionMenuDef(), CursorScreenX(), kMapMenuRowBase, kUnitMenuWidth);
    Proc_Break(proc);
}

// Undoes the walk: the unit returns to its origin, the maps are rebuilt from that position, and
// the destination choice starts again with a fresh walking sprite. A unit on its second move is
// begun through the canto routine, so it doesn't count as starting anew.
void PlayerPhase_BackToMove(Proc* proc) {
    Unit* unit = gActiveUnit;
    unit->xPos = gActiveUnitMoveOrigin[0];
    unit->yPos = gActiveUnitMoveOrigin[1];
    UnitFinalizeMovement(unit);
    unit->state &= ~US_HIDDEN;
    RefreshEntityBmMaps();
    RenderBmMap();
    RefreshUnitSprites();
    if (unit->state & US_HAS_MOVED) UnitBeginCantoAction(unit);
    else UnitBeginAction(unit);
    HideUnitSprite(unit);
    EndAllMus();
    StartMu(unit);
    Proc_Goto(proc, PLAYER_PHASE_MOVE_SELECT);
}

void PlayerPhase_CancelAction(Proc* proc) {
    // With the type back at 0, the MOVED state opens the action menu again while the unit stays on
    // its new square.
    gActionData.unitActionType = 0;
    Proc_Goto(proc, PLAYER_PHASE_MOVED);
}

// The class-change items (and two reserved ids): no suspend save before their use.
bool IsNoSuspendItem(int id) {
    static const u8 kIds[] = {100, 101, 102, 103, 104, 136, 138, 151, 152, 153, 193};
    for (u8 k : kIds)
        if (id == k) return true;
    return false;
}

u32 PlayerPhase_PrepareAction(Proc* proc) {
    // The result is flipped so that 1 lets the action go on and 0 reports a camera move, the same
    // sense as EnsureCameraOntoActiveUnitPosition.
    const int r = EnsureCameraOntoPosition(proc, gActiveUnit->xPos, gActiveUnit->yPos) ^ 1;
    switch (gActionData.unitActionType) {
    case 0:
        // Leaving the menu without an action takes the walk back only if nothing has been done
        // yet. Once any partial flag is set the walk can't be undone, and leaving becomes a wait.
        if (!gBmSt.unk3D) {
            PlayerPhase_BackToMove(proc);
            return 1;
        }
        gActionData.unitActionType = UNIT_ACTION_WAIT_AFTER_PARTIAL;
        break;
    case UNIT_ACTION_TAKE:
    case UNIT_ACTION_GIVE:
        // Partial actions set their flag and reopen the menu instead of ending the unit's turn;
        // the flag is what later blocks the undo in case 0.
        gBmSt.unk3D |= kPartialTakeGive;
        PlayerPhase_CancelAction(proc);
        return 1;
    case UNIT_ACTION_TRADED:
        gBmSt.unk3D |= kPartialTraded;
        PlayerPhase_CancelAction(proc);
        return 1;
    case UNIT_ACTION_SUPPLIED:
        gBmSt.unk3D |= kPartialSupplied;
        PlayerPhase_CancelAction(proc);
        return 1;
    case UNIT_ACTION_RIDE_BALLISTA:
    case UNIT_ACTION_EXIT_BALLISTA:
        gBmSt.unk3D |= kPartialBallista;
        PlayerPhase_CancelAction(proc);
        return 1;
    // A trade that changed nothing sets no flag, so it does not stop the player from taking the
    // walk back.
    case UNIT_ACTION_TRADE_UNCHANGED:
        PlayerPhase_CancelAction(proc);
        return 1;
    default:
        break;
    }
    gBattleActor.hasItemEffectTarget = 0;
    const int item = ActionSlotItem();
    if (!IsNoSuspendItem(GetItemIndex(item)) && gActionData.unitActionType != UNIT_ACTION_WAIT && !gBmSt.resumed) {
        // The point type is part of the action data, so it has to be set before the save is
        // written.
        gActionData.suspendPointType = 1;
        WriteSuspendSave(kSuspendKindAction);
    }
    return (u32)r;
}

u32 CallApplyUnitAction(Proc* proc) { return (u32)ApplyUnitAction(proc); }
u32 CallHandlePostActionTraps(Proc* proc) { return (u32)HandlePostActionTraps(proc); }
u32 CallRunPotentialWaitEvents(Proc* proc) { return (u32)RunPotentialWaitEvents(proc); }
u32 CallEnsureCameraOntoActiveUnitPosition(Proc* proc) { return (u32)EnsureCameraOntoActiveUnitPosition(proc); }

}  // namespace

// A second move for a canto unit that did not wait, fight or use a staff.
bool TryMakeCantoUnit(Proc* proc) {
    Unit* unit = gActiveUnit;
    if (!(UNIT_ATTRIBUTES(unit) & CA_CANTO)) return false;
    // US_HAS_MOVED is set below when the second move is granted, so this test limits a unit to
    // one.
    if (unit->state & (US_DEAD | US_HAS_MOVED | US_BIT16)) return false;
    const int type = gActionData.unitActionType;
    if (type == UNIT_ACTION_WAIT || type == UNIT_ACTION_COMBAT || type == UNIT_ACTION_STAFF) return false;
    // Movement must be left over: a unit with 8 in total that spent 5 may go on, while one that
    // spent 8 may not.
    if (unit->pClassData->baseMov + unit->movBonus + Ostravel_SkillMov(unit) <= gActionData.moveCount) return false;
    if (!CanUnitMove()) return false;
    BmMapFill(gBmMapRange, 0);
    UnitBeginCantoAction(unit);
    // Without this the unit would count as having acted, GetPlayerSelectKind would give 1, and the
    // destination choice would refuse it the path arrow.
    unit->state &= ~US_UNSELECTABLE;
    unit->state |= US_HAS_MOVED;
    EndAllMus();
    if (MuProc* mu = StartMu(unit)) SetMuDefaultFacing(mu);
    // Under fog PlayerPhase_FinishAction has just started a map fade, so the script goes through a
    // label that waits for it.
    Proc_Goto(proc, gPlaySt.chapterVisionRange ? PLAYER_PHASE_FOG_WAIT : PLAYER_PHASE_MOVE_SELECT);
    return true;
}

namespace {

void PlayerPhase_FinishAction(Proc* proc) {
    if (gPlaySt.chapterVisionRange) {
        // Under fog the map is drawn on BG2 before the unit's move is committed, and the new view
        // is drawn after it, so the fade has both.
        RenderBmMapOnBg2();
        MoveActiveUnit(gActionData.xMove, gActionData.yMove);
        RefreshEntityBmMaps();
        RenderBmMap();
        NewBMXFADE(0);
        RefreshUnitSprites();
    } else {
        MoveActiveUnit(gActionData.xMove, gActionData.yMove);
        RefreshEntityBmMaps();
        RenderBmMap();
    }
    SetCursorMapPosition(gActiveUnit->xPos, gActiveUnit->yPos);
    gPlaySt.xCursor = (u8)gBmSt.cursorX;
    gPlaySt.yCursor = (u8)gBmSt.cursorY;
    // The second move is tested first, and the script has already been sent to its label when this
    // is true. The end event is therefore looked at only once no further move is granted.
    if (TryMakeCantoUnit(proc)) {
        HideUnitSprite(gActiveUnit);
        return;
    }
    if (ShouldCallEndEvent()) {
        EndAllMus();
        RefreshEntityBmMaps();
        RenderBmMap();
        RefreshUnitSprites();
        MaybeCallEndEvent_();
        Proc_Goto(proc, PLAYER_PHASE_AFTER_END_EVENT);
        return;
    }
    EndAllMus();
}

void PlayerPhase_ResumeRangeDisplay(Proc* proc) {
    Unit* unit = gActiveUnit;
    if (!unit) {
        RefreshBMapGraphics();
        Proc_Goto(proc, PLAYER_PHASE_DANGER_ZONE);
        return;
    }
    // While selected, the unit is hidden and its square on the unit map is empty. It is put back
    // just for the redraw, then taken off again so that CanMoveActiveUnitTo doesn't find its own
    // square occupied.
    gBmMapUnit[unit->yPos][unit->xPos] = unit->index;
    unit->state &= ~US_HIDDEN;
    RefreshBMapGraphics();
    gBmMapUnit[unit->yPos][unit->xPos] = 0;
    unit->state |= US_HIDDEN;
    // Kind 2 needs no jump, because the script's next command leads back to the destination
    // choice; kind 3 returns to the view-only range.
    switch (GetPlayerSelectKind(unit)) {
    case 2: HideUnitSprite(unit); break;
    case 3: Proc_Goto(proc, PLAYER_PHASE_VIEW_RANGE); break;
    default: break;
    }
}

void PlayerPhase_ReReadGameSaveGfx(Proc*) {
    RefreshBMapGraphics();
    SetDefaultColorEffects();
}

void PlayerPhase_DisplayDangerZone(Proc*) {
    // The low bit of unk3E picks the display, 0 for attack and 1 for staff, and ToggleRangeDisplay
    // flips it by counting up.
    GenerateDangerZoneRange(gBmSt.unk3E & 1);
    // The zone belongs to no single unit, so no square may be left marked as reachable by
    // movement.
    BmMapFill(gBmMapMovement, 255);
    PlayUiSoundEffect(kSongRangeShown);
    gBmSt.gameStateBits &= (u8)~kBmStMoveSelect;
    gBmSt.gameStateBits |= kBmStDangerZone;
    DisplayMoveRangeGraphics((gBmSt.unk3E & 1) ? (MLV_MOVE | MLV_STAFF) : (MLV_MOVE | MLV_ATTACK));
}

void OpenStatScreenFor(Unit* unit, Proc* proc) {
    SetStatScreenConfig(31);
    StartStatScreen(unit, proc);
}

void PlayerPhase_MainIdle(Proc* proc);
void PlayerPhase_RangeDisplayIdle(Proc* proc);

void PutIdleCursor() {
    UnitSpriteHoverUpdate();
    PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, IsUnitSpriteHoverEnabledAt(gBmSt.cursorX, gBmSt.cursorY) ? 3 : 0);
}

void PlayerPhase_MainIdle(Proc* proc) {
    Ostravel_MouseMapIdle(0);
    HandlePlayerCursorMovement();
    // The keys are read after the cursor update on purpose, since that update drops button presses
    // while the cursor is between two squares.
    const u16 pressed = gKeyStatusPtr->newKeys;
    // L works even during a map fade; everything in the other branch waits until the fade is over.
    if (pressed & L_BUTTON) {
        TrySwitchViewedUnit(gBmSt.cursorX, gBmSt.cursorY);
        PlayUiSoundEffect(kSongCancel);
    } else if (!DoesBMXFADEExist()) {
        Unit* unit = UnitAtCursor();
        if ((pressed & R_BUTTON) && unit && CanShowUnitStatScreen(unit)) {
            EndAllMus();
            EndPlayerPhaseSideWindows();
            OpenStatScreenFor(unit, proc);
            Proc_Goto(proc, PLAYER_PHASE_BACK_FROM_STATUS);
            return;
        }
        if (Ostravel_DangerZoneFreeMap(proc) || Ostravel_RewindIdle(proc)) return;
        if (pressed & A_BUTTON) {
            switch (GetPlayerSelectKind(unit)) {
            // An empty square and a unit that can't act both open the map menu. In the second case
            // the walking sprite from hovering is replaced by the standing one first.
            case 0:
            case 1:
                EndPlayerPhaseSideWindows();
                gPlaySt.xCursor = (u8)gBmSt.cursorX;
                gPlaySt.yCursor = (u8)gBmSt.cursorY;
                if (unit) {
                    EndAllMus();
                    ShowUnitSprite(unit);
                }
                StartOrphanMenuAdjusted(Ostravel_MapMenuDef(MapMenuDef()), CursorScreenX(), kMapMenuRowBase,
                                        kMapMenuWidth);
                StartAvailableMapMenuEvent();
                Proc_Goto(proc, PLAYER_PHASE_IDLE);
                return;
            case 2:
                UnitBeginAction(unit);
                PidStatsAddActAmt(UNIT_CHAR_ID(unit));
                // Breaking out of the repeat step falls through to the MOVE_SELECT label, which
                // follows it in the script.
                Proc_Break(proc);
                return;
            case 3:
                UnitBeginAction(unit);
                // A fresh look at a unit's range starts from the first display, whatever was shown
                // last.
                gBmSt.unk3E = 0;
                Proc_Goto(proc, PLAYER_PHASE_VIEW_RANGE);
                return;
            default:
                break;
            }
        }
        if ((pressed & START_BUTTON) && !(gKeyStatusPtr->heldKeys & SELECT_BUTTON)) {
            if (unit) ShowUnitSprite(unit);
            EndPlayerPhaseSideWindows();
            StartMinimapPlayerPhase(proc);
            Proc_Goto(proc, PLAYER_PHASE_IDLE);
            return;
        }
    }
    PutIdleCursor();
}

void CloseRangeDisplay(Proc* proc) {
    EndAllMus();
    if (Unit* unit = gActiveUnit) {
        // The flag is cleared before the maps and sprites are refreshed below, so that the unit is
        // shown again.
        unit->state &= ~US_HIDDEN;
        // Only a player unit pulls the camera and cursor back to where it started; after a look at
        // an enemy's range the cursor stays where it is.
        if (UNIT_FACTION(unit) == 0) {
            EnsureCameraOntoPosition(proc, gActiveUnitMoveOrigin[0], gActiveUnitMoveOrigin[1]);
            SetCursorMapPosition(gActiveUnitMoveOrigin[0], gActiveUnitMoveOrigin[1]);
        }
    }
    gBmSt.gameStateBits &= (u8)~kBmStDangerZone;
    HideMoveRangeGraphics();
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    PlayUiSoundEffect(kSongCancel);
    Proc_Goto(proc, PLAYER_PHASE_IDLE);
}

void ToggleRangeDisplay(Proc* proc) {
    gBmSt.unk3E++;
    HideMoveRangeGraphics();
    // Jumping to the label again redraws the range with the new low bit of unk3E; the danger zone
    // bit tells which of the two labels is in use.
    Proc_Goto(proc, (gBmSt.gameStateBits & kBmStDangerZone) ? PLAYER_PHASE_DANGER_ZONE : PLAYER_PHASE_VIEW_RANGE);
}

// One routine serves three states: the choice of a destination, the range of a unit that can't be
// ordered, and the danger zone. They are told apart by whether there is an active unit and by its
// select kind. Only a valid destination breaks out, into the walk; the other ways out are jumps.
void PlayerPhase_RangeDisplayIdle(Proc* proc) {
    Ostravel_MouseMapIdle(1);
    HandlePlayerCursorMovement();
    if (Ostravel_DangerZoneFreeMapIdle(proc)) return;
    Ostravel_DangerZoneSelect();
    Unit* unit = gActiveUnit;
    const int kind = unit ? GetPlayerSelectKind(unit) : 0;
    const u16 pressed = gKeyStatusPtr->newKeys;
    if (pressed & A_BUTTON) {
        if (!unit) {
            // There are two displays to switch between only when both bits are set; otherwise A
            // simply closes the range.
            if (GetCombinedEnemyWeaponUsabilityBits() == 3) ToggleRangeDisplay(proc);
            else CloseRangeDisplay(proc);
            return;
        }
        if (StartDestSelectedEvent()) {
            // the press is used up by the event
        } else if (kind == 2 || (unit->state & US_HAS_MOVED)) {
            if (CanMoveActiveUnitTo(gBmSt.cursorX, gBmSt.cursorY)) {
                // The walk starts at the unit's origin, so the camera goes back there before the
                // script moves on.
                EnsureCameraOntoPosition(proc, gActiveUnitMoveOrigin[0], gActiveUnitMoveOrigin[1]);
                HideMoveRangeGraphics();
                Proc_Break(proc);
                return;
            }
            PlayUiSoundEffect(kSongRefused);
        } else {
            if (GetUnitWeaponUsabilityBits(unit) == 3) ToggleRangeDisplay(proc);
            else CloseRangeDisplay(proc);
            return;
        }
    } else if (pressed & B_BUTTON) {
        // The first move of a canto unit is already committed, so B can't cancel the choice of its
        // second destination.
        if (unit && (unit->state & US_HAS_MOVED)) {
            PlayUiSoundEffect(kSongRefused);
        } else {
            CloseRangeDisplay(proc);
            return;
        }
    } else if ((pressed & R_BUTTON) && !EventEngineExists()) {
        Unit* viewed = UnitAtCursor();
        // The active unit is missing from the unit map while selected, so the cursor on its
        // starting square has to be matched by position.
        if (unit && gBmSt.cursorX == gActiveUnitMoveOrigin[0] && gBmSt.cursorY == gActiveUnitMoveOrigin[1]) viewed = unit;
        if (viewed && CanShowUnitStatScreen(viewed)) {
            OpenStatScreenFor(viewed, proc);
            Proc_Goto(proc, PLAYER_PHASE_BACK_TO_RANGE);
            return;
        }
    } else if ((pressed & L_BUTTON) && unit) {
        // L brings the view back to the selected unit instead of jumping to the next one, as it
        // does on the free map.
        EnsureCameraOntoPosition(proc, gActiveUnitMoveOrigin[0], gActiveUnitMoveOrigin[1]);
        SetCursorMapPosition(gActiveUnitMoveOrigin[0], gActiveUnitMoveOrigin[1]);
        PlayUiSoundEffect(kSongCancel);
    }
    if (kind == 2) {
        if (gBmSt.gameStateBits & kBmStDangerZone) Ostravel_DangerZonePathArrow();
        else DrawUpdatedPathArrow();
    }
    PutMapCursor(gBmSt.cursorDisplayX, gBmSt.cursorDisplayY, 1);
}

// The tutorial's forced press: A as the new key, then the usual frame.
void PlayerPhase_RangeDisplayIdleForcedA(Proc* proc) {
    gKeyStatusPtr->newKeys = A_BUTTON;
    gKeyStatusPtr->repeatedKeys = 0;
    // The usual routine is put back before it runs, so the forced press lasts for one frame only.
    Proc_SetRepeatCb(proc, PlayerPhase_RangeDisplayIdle);
    PlayerPhase_RangeDisplayIdle(proc);
}

void PlayerPhase_ApplyMovementRepeat(Proc* proc) { PlayerPhase_ApplyUnitMovement(proc); }

}  // namespace

const ProcCmd gProcScr_PlayerPhaseSelectUnit[] = {
    PROC_CALL(MakeMoveunitForActiveUnit),
    PROC_CALL(CallTryCallSelectEvents),
    PROC_WHILE(EventEngineRuns),
    PROC_END,
};

const ProcCmd gProcScr_ADJUSTSFROMXI[] = {
    PROC_NAME("ADJUSTSFROMXI"),
    PROC_CALL(ADJUSTFROMXI_MoveCameraOnSomeUnit),
    PROC_SLEEP(1),
    PROC_END,
};

// Several steps depend on falling through. A break in the idle step runs into MOVE_SELECT, a break
// in the destination step starts the walk, and PlayerPhase_FinishAction reaches the jump to the
// start only if it has not jumped itself. New commands must not be put between these without
// checking both ways in.
const ProcCmd gProcScr_PlayerPhase[] = {
    PROC_NAME("E_PLAYERPHASE"),
    PROC_MARK(2),
    PROC_SLEEP(0),
    PROC_LABEL(PLAYER_PHASE_START),
    PROC_CALL(PlayerPhase_Suspend),
    PROC_CALL(CallRefreshEntityBmMaps),
    PROC_CALL(CallRenderBmMap),
    PROC_CALL(CallRefreshUnitSprites),
    PROC_CALL(CallStartTutorialEvent),
    PROC_WHILE(EventEngineRuns),
    PROC_CALL(PlayerPhase_HandleAutoEnd),
    PROC_CALL(CallStartMapSongBgm),
    PROC_LABEL(PLAYER_PHASE_IDLE),
    PROC_CALL(CallStartSideWindows),
    PROC_CALL(CallResetUnitSpriteHover),
    PROC_REPEAT(PlayerPhase_MainIdle),
    PROC_LABEL(PLAYER_PHASE_MOVE_SELECT),
    PROC_CALL(CallEndSideWindows),
    PROC_WHILE(MapFadeRuns),
    PROC_CALL(CallSetAllUnitNotBackSprite),
    PROC_CALL(CallRefreshUnitSprites),
    PROC_START_CHILD_BLOCKING(gProcScr_PlayerPhaseSelectUnit),
    PROC_CALL(PlayerPhase_InitUnitMovementSelect),
    PROC_SLEEP(1),
    PROC_REPEAT(PlayerPhase_RangeDisplayIdle),
    PROC_CALL(PlayerPhase_DisplayUnitMovement),
    PROC_REPEAT(PlayerPhase_WaitForUnitMovement),
    PROC_LABEL(PLAYER_PHASE_MOVED),
    PROC_REPEAT(PlayerPhase_ApplyMovementRepeat),
    PROC_LABEL(PLAYER_PHASE_ACTION),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, PlayerPhase_PrepareAction),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, CallApplyUnitAction),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, CallHandlePostActionTraps),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, CallRunPotentialWaitEvents),
    PROC_CMD(PROC_OP_CALL_ROUTINE_2, 0, CallEnsureCameraOntoActiveUnitPosition),
    PROC_CALL(PlayerPhase_FinishAction),
    PROC_GOTO(PLAYER_PHASE_START),
    PROC_LABEL(PLAYER_PHASE_FOG_WAIT),
    PROC_WHILE(MapFadeRuns),
    PROC_GOTO(PLAYER_PHASE_MOVE_SELECT),
    PROC_LABEL(PLAYER_PHASE_BACK_FROM_STATUS),
    PROC_CALL(PlayerPhase_ReReadGameSaveGfx),
    PROC_LABEL(PLAYER_PHASE_BACK_FROM_LIST),
    PROC_START_CHILD_BLOCKING(gProcScr_ADJUSTSFROMXI),
    PROC_GOTO(PLAYER_PHASE_IDLE),
    PROC_LABEL(PLAYER_PHASE_BACK_TO_RANGE),
    PROC_CALL(PlayerPhase_ResumeRangeDisplay),
    PROC_GOTO(PLAYER_PHASE_MOVE_SELECT),
    PROC_LABEL(PLAYER_PHASE_AFTER_END_EVENT),
    PROC_SLEEP(0),
    PROC_CALL(CallEndAllMus),
    PROC_GOTO(PLAYER_PHASE_START),
    PROC_LABEL(PLAYER_PHASE_VIEW_RANGE),
    PROC_CALL(CallEndSideWindows),
    PROC_WHILE(MapFadeRuns),
    PROC_CALL(DisplayActiveUnitEffectRange),
    PROC_REPEAT(PlayerPhase_RangeDisplayIdle),
    PROC_GOTO(PLAYER_PHASE_IDLE),
    PROC_LABEL(PLAYER_PHASE_DANGER_ZONE),
    PROC_CALL(PlayerPhase_DisplayDangerZone),
    PROC_REPEAT(PlayerPhase_RangeDisplayIdle),
    PROC_GOTO(PLAYER_PHASE_IDLE),
    PROC_LABEL(PLAYER_PHASE_END),
    PROC_WHILE(MapFadeRuns),
    PROC_END,
};

Proc* GetPlayerPhaseProc() { return Proc_Find(gProcScr_PlayerPhase); }

int GetPlayerSelectKind(Unit* unit) {
    if (!unit) return 0;
    int phase = gPlaySt.faction;
    // On the preparations map the current phase is ignored: units are judged as if it were the
    // player's phase, and one that may not be moved there gets 4.
    if (gBmSt.gameStateBits & kBmStPrepMap) {
        if (!CanCharacterBePrepMoved(UNIT_CHAR_ID(unit))) return 4;
        phase = 0x00;
    }
    // The faction is tested before the acted state, so an enemy that has already acted still gives
    // 3 and its range can be viewed.
    if (UNIT_FACTION(unit) != phase) return 3;
    if ((unit->state & US_UNSELECTABLE) || (UNIT_ATTRIBUTES(unit) & kNeverControllable)) return 1;
    if (StatusTakesControl(unit)) return 3;
    return 2;
}

bool CanShowUnitStatScreen(Unit* unit) {
    const int cls = UNIT_CLASS_ID(unit);
    return cls != 0x34 && cls != 0x62;
}

bool TrySetCursorOn(int unitId) {
    Unit* unit = GetUnit(unitId);
    if (!unit || !unit->pCharacterData) return false;
    if (unit->state & kNotViewable) return false;
    if (StatusTakesControl(unit)) return false;
    Proc* parent = GetPlayerPhaseProc();
    // Without a player phase task, the cursor task of the preparations serves as the camera move's
    // parent.
    if (!parent) parent = Proc_Find(gProcScr_SALLYCURSOR);
    EnsureCameraOntoPosition(parent, unit->xPos, unit->yPos);
    SetCursorMapPosition(unit->xPos, unit->yPos);
    return true;
}

void TrySwitchViewedUnit(int x, int y) {
    const int here = gBmMapUnit ? gBmMapUnit[y][x] : 0;
    if (here >= 1 && here <= 63) {
        // The search goes up from the present unit and then wraps round: from unit 5 it tries 6 to
        // 62, then 1 to 6. The wrap takes in the unit itself, so a lone unit is found again. An
        // empty square or another faction's unit starts the search at 1.
        for (int id = here + 1; id <= 62; id++)
            if (TrySetCursorOn(id)) return;
        for (int id = 1; id <= here + 1 && id <= 62; id++)
            if (TrySetCursorOn(id)) return;
        return;
    }
    for (int id = 1; id <= 62; id++)
        if (TrySetCursorOn(id)) return;
    TrySetCursorOn(1);
}

bool CanMoveActiveUnitTo(int x, int y) {
    if (gBmMapUnit[y][x]) return false;
    if (gBmMapMovement[y][x] > kMovementCostMax) return false;
    Unit* unit = gActiveUnit;
    // A unit riding a ballista may stay on its own square but may not end on another ballista, as
    // the ride goes with it.
    if (!(unit->state & US_IN_BALLISTA)) return true;
    if (x == gActiveUnitMoveOrigin[0] && y == gActiveUnitMoveOrigin[1]) return true;
    const Trap* trap = GetTrapAt(x, y);
    return !(trap && trap->type == TRAP_BALLISTA);
}

void ClearActiveUnit(Unit* unit) {
    // The task is sent to idle first, so it isn't left choosing a destination for a unit that is
    // being released.
    if (Proc* phase = GetPlayerPhaseProc()) Proc_Goto(phase, PLAYER_PHASE_IDLE);
    EndAllMus();
    // No active unit while the danger zone was shown from the map menu.
    if (gActiveUnit) gActiveUnit->state &= ~US_HIDDEN;
    gBmSt.gameStateBits &= (u8)~kBmStDangerZone;
    HideMoveRangeGraphics();
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    // A null unit means cleanup only; otherwise the given unit becomes the active one, with its
    // present square as the origin that CloseRangeDisplay returns to.
    if (!unit) return;
    UnitBeginAction(unit);
    unit->state &= ~US_HIDDEN;
    gActiveUnitMoveOrigin[0] = unit->xPos;
    gActiveUnitMoveOrigin[1] = unit->yPos;
    SetCursorMapPosition(unit->xPos, unit->yPos);
}

void PlayPhaseForcePressAButtonInRangeDisp() {
    Proc* phase = GetPlayerPhaseProc();
    // The request has no effect unless the task is in the range display at this moment; it is not
    // kept for later.
    if (phase && phase->repeatRoutine == PlayerPhase_RangeDisplayIdle) Proc_SetRepeatCb(phase, PlayerPhase_RangeDisplayIdleForcedA);
}

void PlayerPhase_HandleAutoEnd(Proc* proc) {
    // An option value of 0 means the automatic end is on. The jump skips the idle state and ends
    // the task.
    if (GetGameOption(GAME_OPTION_AUTOEND_TURNS) == 0 && GetPhaseAbleUnitCount(gPlaySt.faction) == 0)
        Proc_Goto(proc, PLAYER_PHASE_END);
}

void HandlePlayerCursorMovement() {
    u16 keys;
    int speed;
    // The fast speed starts only from a multiple of 8 pixels, so that steps of 8 meet the 16-pixel
    // squares exactly. With the cursor at 20, steps of 4 first bring it to 24.
    if ((gKeyStatusPtr->heldKeys & B_BUTTON) && !(gBmSt.cursorDisplayX & 7) && !(gBmSt.cursorDisplayY & 7)) {
        keys = gKeyStatusPtr->alternatingHeld;
        speed = 8;
    } else {
        keys = gKeyStatusPtr->repeatedKeys;
        speed = 4;
    }
    // A new step is taken once the cursor has reached its square.
    if (gBmSt.cursorDisplayX == gBmSt.cursorTargetX && gBmSt.cursorDisplayY == gBmSt.cursorTargetY && (keys & 0xF0))
        HandleMapCursorInput(keys);
    HandleMoveMapCursor(speed);
    HandleMoveCameraWithMapCursor(speed);
    // Buttons pressed between two squares are dropped here, so callers act only when the cursor
    // rests on a whole square.
    if ((gBmSt.cursorDisplayX & 15) || (gBmSt.cursorDisplayY & 15))
        gKeyStatusPtr->newKeys &= (u16)~(A_BUTTON | B_BUTTON | START_BUTTON | R_BUTTON | L_BUTTON);
}

int EnsureCameraOntoActiveUnitPosition(Proc* proc) {
    // With no active unit there is nothing to wait for, so the script may go on.
    if (!gActiveUnit) return 1;
    return EnsureCameraOntoPosition(proc, gActiveUnit->xPos, gActiveUnit->yPos) ? 0 : 1;
}

void ResetUnitSpriteHover() {
    gSMSHoverCounter = 0;
    gSMSHoverUnit = 0;
}

int CountUnitsByFaction(int faction) {
    int count = 0;
    // The ids run from faction + 1 to faction + 0x3F, for example 0x81 to 0xBF for faction 0x80.
    FOR_EACH_USED_UNIT(unit, faction + 1, faction + 0x3F)
        if (!(unit->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16))) count++;
    return count;
}

int RunPotentialWaitEvents(Proc*) {
    // 1 means there was nothing to run, and 0 that events were started.
    if (!CheckForWaitEvents()) return 1;
    RunWaitEvents();
    return 0;
}
