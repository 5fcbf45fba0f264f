// The unit-action menu's commands and the target selections they start.
#include "game/ui/unitactionmenu.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/evtrigger.h"
#include "game/mapanim/manim_summon.h"
#include "game/ui/mapmenu.h"
#include "game/ui/movelimitview.h"
#include "game/ui/uiscreens.h"
#include "game/bmap/bmst.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_mapui.h"

namespace {

// Supplies the callbacks of the unit-action menu: usability tests that hide, grey or show each
// command, effects that run when it is chosen, and the callbacks of the target selections that
// some effects open. A chosen action is recorded in gActionData for later handling, though
// ballista rides and the passing of a carried unit take effect at once. The tests share one target
// list and overwrite each other's contents, so an effect that opens a selection builds its own
// list again. Cancelling a selection closes it and reopens the menu.
constexpr int kUnitMenuRow = 1, kUnitMenuWidth = 22;
constexpr u32 kAttrSummon = 0x8000000, kAttrNoTrade = 0x200;
constexpr int kClassLockpick = 0x33, kClassPhantom = 0x51, kClassMonsterCaller = 0x66;
constexpr int kItemTypeStaff = 4, kItemTypeRing = 12;
constexpr u32 kItemAttrWeapon = 0x1;
constexpr int kDanceItemPlay = 205, kDanceItemDance = 165;
// A slot number beyond the five inventory slots; ActionSlotItem takes it to mean the ballista on
// the unit's square.
constexpr u8 kBallistaSlot = 8;
constexpr int kUnitItemSlots = 5;

Unit* Active() { return gActiveUnit; }
// True once US_HAS_MOVED is set. Most commands are hidden then, while a few, such as Wait and
// Supply, do not ask.
bool InCanto() { return Active()->state & US_HAS_MOVED; }
int TileCommandHere() { return GetAvailableTileEventCommand(Active()->xPos, Active()->yPos); }
int TerrainHere() { return gBmMapTerrain[Active()->yPos][Active()->xPos]; }
bool HasTargets() { return GetSelectTargetCount() != 0; }
u8 Shown(bool shown) { return shown ? MENU_ENABLED : MENU_NOTSHOWN; }

// Null when the active unit's square has no trap or has one of another type.
const Trap* BallistaHere() {
    const Trap* trap = GetTrapAt(Active()->xPos, Active()->yPos);
    return trap && trap->type == TRAP_BALLISTA ? trap : nullptr;
}

// Opens a selection over the targets currently in the shared list, so the matching list must be
// built just before.
TargetSelectionProc* Select(u32 info) { return NewTargetSelection(CartSelectInfo(info)); }

// The scan ends at the first empty slot, so it relies on items being packed from slot 0.
bool HasUsableRing(Unit* unit) {
    for (int i = 0; i < kUnitItemSlots && unit->items[i]; i++)
        if (GetItemType(unit->items[i]) == kItemTypeRing && CanUnitUseItem(unit, unit->items[i])) return true;
    return false;
}

// Shared by Play and Dance. A usable ring is enough to show the command even without a target for
// the plain refresh.
u8 DanceRule() {
    if (InCanto()) return MENU_NOTSHOWN;
    MakeTargetListForRefresh(Active());
    return Shown(HasTargets() || HasUsableRing(Active()));
}

Unit* TargetUnit(SelectTarget* target) { return GetUnit(target->uid); }

// The carried unit hops from its holder over to the receiver.
void MakeUnitRescueTransferGraphics(Unit* holder, Unit* receiver) {
    EndSubtitleHelp();
    Unit* carried = GetUnit(holder->rescue);
    if (carried) Make6CKOIDOAMM(carried, GetSomeFacingDirection(receiver->xPos, receiver->yPos, holder->xPos, holder->yPos));
}

}  // namespace

const MenuDef* UnitActionMenuDef() { return HlvPtr<const MenuDef>(kUnitActionMenuDef); }
const SelectInfo* CartSelectInfo(u32 address) { return HlvPtr<const SelectInfo>(address); }

// The x and y steps to the four squares that touch a unit's sides, used to look for the convoy
// holder.
const s8 gSupplyAdjacentPosLut[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// Slots 0 to 4 give the inventory item and slot 8 the ballista's; any other slot, or no active
// unit, gives 0.
int ActionSlotItem() {
    const int slot = gActionData.itemSlotIndex;
    if (slot < kUnitItemSlots) return Active() ? Active()->items[slot] : 0;
    if (slot == kBallistaSlot && Active()) return GetBallistaItemAt(Active()->xPos, Active()->yPos);
    return 0;
}

// The menu is placed by the cursor's column relative to the camera, so the position depends on
// where the camera is at the time of the call.
void ReopenUnitActionMenu() {
    StartSemiCenteredOrphanMenu(UnitActionMenuDef(), gBmSt.cursorTargetX - gBmSt.cameraX, kUnitMenuRow, kUnitMenuWidth);
}

// Moves the camera only if the unit, at 16 pixels a square, is out of its view. A camera move
// already under way is ended first so that two do not compete.
static void BackToUnitMenu_CamWatch(Proc*) {
    Unit* unit = gActiveUnit;
    if (unit && IsCameraNotWatchingPosition(unit->xPos * 16, unit->yPos * 16)) {
        Proc_EndEach(ProcScr_CamMove);
        EnsureCameraOntoPosition(nullptr, unit->xPos, unit->yPos + 1);
    }
}
static void BackToUnitMenu_Reopen(Proc*) { ReopenUnitActionMenu(); }
static void CallLockGame(Proc*) { LockGame(); }
static void CallUnlockGame(Proc*) { UnlockGame(); }

// Waits for the camera before reopening the menu, which takes its position from the camera. The
// game stays locked from the first step to the last.
const ProcCmd gProcScr_BackToUnitMenu[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(BackToUnitMenu_CamWatch),
    PROC_WHILE_EXISTS(ProcScr_CamMove),
    PROC_CALL(BackToUnitMenu_Reopen),
    PROC_CALL(CallUnlockGame),
    PROC_END,
};

extern "C" {

u8 UnitActionMenu_SeizeUsability(const MenuItemDef*, int) {
    return Shown(!InCanto() && CanUnitSeize(Active()) && TileCommandHere() == 17);
}
// Setting US_HAS_MOVED here makes InCanto() true from this point on.
u8 UnitActionMenu_SeizeEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_SEIZE;
    Active()->state |= US_HAS_MOVED;
    return 0x17;
}

// Needs at least one weapon that the unit can use now and that has a target; the first such weapon
// settles it. A unit in a ballista is turned away here and handled by the ballista command.
u8 UnitActionMenu_AttackUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if ((unit->state & US_IN_BALLISTA) || InCanto()) return MENU_NOTSHOWN;
    for (int i = 0; i < kUnitItemSlots && unit->items[i]; i++) {
        const int item = unit->items[i];
        if (!(GetItemAttributes(item) & kItemAttrWeapon) || !CanUnitUseWeaponNow(unit, item)) continue;
        MakeTargetListForWeapon(unit, item);
        if (HasTargets()) return MENU_ENABLED;
    }
    return MENU_NOTSHOWN;
}
// Also reached from the ballista command, so it looks at the unit's state to choose between the
// two selections. Icons are reset before their palette is loaded for the list that follows.
u8 UnitActionMenu_Attack(MenuProc*, MenuItemProc*) {
    ResetIconGraphics();
    LoadIconPalette(1, 4);
    if (Active()->state & US_IN_BALLISTA) StartUnitBallistaSelect(Active());
    else StartUnitWeaponSelect(Active());
    return 0x17;
}
// Both maps are reset first so that squares from an earlier calculation do not show. In a ballista
// the reach is a fixed 1 to 10 squares; otherwise it comes from the unit's weapons, counted from
// the square it stands on.
void DisplayUnitStandingAttackRange(MenuProc*, MenuItemProc*) {
    Unit* unit = Active();
    BmMapFill(gBmMapMovement, 255);
    BmMapFill(gBmMapRange, 0);
    if (unit->state & US_IN_BALLISTA) MapAddInBoundedRange(unit->xPos, unit->yPos, 1, 10);
    else GenerateUnitStandingReachRange(unit, GetUnitWeaponReachBits(unit, -1));
    DisplayMoveRangeGraphics(MLV_MOVE | MLV_ATTACK);
}
void UnitActionMenu_HideRange(MenuProc*, MenuItemProc*) { HideMoveRangeGraphics(); }

// In its canto move a unit in a ballista keeps only Ride, Exit, Supply and Wait: the
// ballista's own menu hides its shot then, so the command does too.
u8 UnitActionMenu_BallistaAttackUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (!(unit->state & US_IN_BALLISTA) || InCanto()) return MENU_NOTSHOWN;
    const Trap* trap = BallistaHere();
    if (!trap || !IsBallista(trap)) return MENU_NOTSHOWN;
    // The targets of the ballista's item even when it has no shots left (it is greyed then).
    MakeTargetListForWeapon(unit, GetBallistaItem(trap));
    if (!HasTargets()) return MENU_NOTSHOWN;
    // With a target in reach and no uses left the command is greyed, and choosing it shows message
    // 2136 instead of opening the selection.
    return GetBallistaItemUses(trap) ? MENU_ENABLED : MENU_DISABLED;
}
u8 UnitActionMenu_BallistaAttackEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2136);
    return UnitActionMenu_Attack(menu, item);
}

// The first staff the unit can use decides the result: greyed if its magic is sealed, enabled if
// not. Without such a staff the command is hidden.
u8 UnitActionMenu_StaffUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (InCanto()) return MENU_NOTSHOWN;
    for (int i = 0; i < kUnitItemSlots && unit->items[i]; i++) {
        const int item = unit->items[i];
        if (GetItemType(item) != kItemTypeStaff || !CanUnitUseItem(unit, item)) continue;
        return IsUnitMagicSealed(unit) ? MENU_DISABLED : MENU_ENABLED;
    }
    return MENU_NOTSHOWN;
}
u8 UnitActionMenu_StaffEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2129);
    ResetIconGraphics();
    LoadIconPalette(1, 4);
    StartUnitStaffSelect(Active());
    return 0x17;
}
// Like the attack range, it clears both maps before filling the range map, here with the reach of
// the unit's staves.
void StaffCommandRange(MenuProc*, MenuItemProc*) {
    BmMapFill(gBmMapMovement, 255);
    BmMapFill(gBmMapRange, 0);
    GenerateUnitCompleteStaffRange(Active());
    DisplayMoveRangeGraphics(MLV_MOVE | MLV_STAFF);
}

// Needs a class or character with the ballista attribute and a ballista on the square.
// kPartialBallista hides both Ride and Exit.
u8 UnitActionMenu_RideUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (!(UNIT_ATTRIBUTES(unit) & CA_BALLISTAE) || (unit->state & 0x830) || (gBmSt.unk3D & kPartialBallista))
        return MENU_NOTSHOWN;
    return Shown(BallistaHere() != nullptr);
}
// The unit enters the ballista at once, not when the recorded action is handled. The moving
// sprites are then ended and started again for the unit's changed state.
u8 UnitActionMenu_RideEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_RIDE_BALLISTA;
    RideBallista(Active());
    EndAllMus();
    StartMu(Active());
    return 0x17;
}
u8 UnitActionMenu_ExitUsability(const MenuItemDef*, int) {
    return Shown((Active()->state & US_IN_BALLISTA) && !(gBmSt.unk3D & kPartialBallista));
}
// Mirrors Ride: the unit leaves at once and its sprite is started afresh.
u8 UnitActionMenu_ExitEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_EXIT_BALLISTA;
    TryRemoveUnitFromBallista(Active());
    EndAllMus();
    StartMu(Active());
    return 0x17;
}

// The test has a side effect: it stores the item number that stands for this command, 205 here and
// 165 for Dance, in gBmSt.itemMenuItem.
u8 UnitActionMenu_PlayUsability(const MenuItemDef*, int) {
    if (!(UNIT_ATTRIBUTES(Active()) & CA_PLAY)) return MENU_NOTSHOWN;
    gBmSt.itemMenuItem = kDanceItemPlay;
    return DanceRule();
}
u8 UnitActionMenu_DanceUsability(const MenuItemDef*, int) {
    if (!(UNIT_ATTRIBUTES(Active()) & CA_DANCE)) return MENU_NOTSHOWN;
    gBmSt.itemMenuItem = kDanceItemDance;
    return DanceRule();
}
// Goes straight to choosing a target when the plain refresh is the only choice. With a usable
// ring, or with no refresh target, the item submenu opens so that a ring can be picked.
u8 PlayCommandEffect(MenuProc*, MenuItemProc*) {
    MakeTargetListForRefresh(Active());
    if (HasTargets() && !HasUsableRing(Active())) {
        Select(kSelectInfoDance);
        return 0x17;
    }
    ResetIconGraphics();
    LoadIconPalette(1, 4);
    StartUnitDanceSelect(Active());
    return 0x17;
}

u8 UnitActionMenu_StealUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (!(UNIT_ATTRIBUTES(unit) & CA_STEAL) || InCanto()) return MENU_NOTSHOWN;
    MakeTargetListForSteal(unit);
    if (!HasTargets()) return MENU_NOTSHOWN;
    // A unit holding five items has no room for a stolen one, so the command is greyed and
    // explains itself with message 2146.
    return GetUnitItemCount(unit) == kUnitItemSlots ? MENU_DISABLED : MENU_ENABLED;
}
u8 UnitActionMenu_StealEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2146);
    ClearBg0Bg1();
    // The list is built again because the tests of other commands have used it since this
    // command's own test.
    MakeTargetListForSteal(Active());
    Select(kSelectInfoSteal);
    return 0x07;
}

// Showing the command brings a fallen phantom back into the party's records at once.
u8 UnitActionMenu_SummonUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (!(UNIT_ATTRIBUTES(unit) & kAttrSummon) || InCanto()) return MENU_NOTSHOWN;
    MakeTargetListForSummon(unit);
    if (!HasTargets()) return MENU_NOTSHOWN;
    // Stays -1 when the unit is not listed as a summoner, and the command is then hidden.
    int summoned = -1;
    for (const SummonConfig& p : gSummonConfig)
        if (p.summoner == UNIT_CHAR_ID(unit)) summoned = p.summoned;
    if (summoned < 0) return MENU_NOTSHOWN;
    // Looks for the summoned character among unit numbers 1 to 63. If it is found with any of the
    // three state bits set, the bits are cleared and the command shown; if it is found without
    // them it is already in play and the command is hidden. If it has no record at all, the
    // command is shown.
    FOR_EACH_USED_UNIT(other, 1, 63) {
        if (UNIT_CHAR_ID(other) != summoned) continue;
        if (other->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16)) {
            other->state &= ~(US_DEAD | US_NOT_DEPLOYED | US_BIT16);
            return MENU_ENABLED;
        }
        return MENU_NOTSHOWN;
    }
    return MENU_ENABLED;
}
u8 UnitActionMenu_SummonEffect(MenuProc*, MenuItemProc*) {
    MakeTargetListForSummon(Active());
    Select(kSelectInfoSummon);
    return 0x07;
}
// Counts the units in use from 0x81 to 0xBF and hides the command above 40: a count of 40 still
// shows it, 41 does not.
u8 UnitActionMenu_SummonDKUsability(const MenuItemDef*, int) {
    if (UNIT_CLASS_ID(Active()) != kClassMonsterCaller || InCanto()) return MENU_NOTSHOWN;
    int red = 0;
    FOR_EACH_USED_UNIT(other, 0x81, 0xBF) red++;
    return Shown(red <= 40);
}
// No target is chosen for this one; recording the action is enough.
u8 UnitActionMenu_SummonDKEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_SUMMON_DK;
    return 0x17;
}

// Tied to one class and to having something to pick within reach.
u8 UnitActionMenu_PickUsability(const MenuItemDef*, int) {
    if (UNIT_CLASS_ID(Active()) != kClassLockpick || InCanto()) return MENU_NOTSHOWN;
    MakeTargetListForPick(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_PickEffect(MenuProc*, MenuItemProc*) {
    MakeTargetListForPick(Active());
    Select(kSelectInfoPick);
    return 0x17;
}

// Leaves the talk targets in the shared list, so a caller that wants another list must build it
// afterwards.
static bool HasTalkTargets() {
    MakeTalkTargetList(Active());
    return HasTargets();
}
u8 UnitActionMenu_TalkUsability(const MenuItemDef*, int) {
    if (InCanto() || !HasTalkTargets()) return MENU_NOTSHOWN;
    return Active()->statusIndex == UNIT_STATUS_SILENCED ? MENU_DISABLED : MENU_ENABLED;
}
u8 UnitActionMenu_TalkEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2130);
    MakeTalkTargetList(Active());
    Select(kSelectInfoTalk);
    return 0x07;
}
// Hidden whenever a talk is possible, so Talk and Support do not appear together. The support list
// is built only after the talk test, which would overwrite it.
u8 UnitActionMenu_SupportUsability(const MenuItemDef*, int) {
    if (InCanto() || HasTalkTargets()) return MENU_NOTSHOWN;
    MakeTargetListForSupport(Active());
    if (!HasTargets()) return MENU_NOTSHOWN;
    return Active()->statusIndex == UNIT_STATUS_SILENCED ? MENU_DISABLED : MENU_ENABLED;
}
u8 UnitActionMenu_SupportEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2130);
    MakeTargetListForSupport(Active());
    Select(kSelectInfoSupport);
    return 0x07;
}

u8 UnitActionMenu_VisitUsability(const MenuItemDef*, int) {
    if (UNIT_CLASS_ID(Active()) == kClassPhantom || InCanto()) return MENU_NOTSHOWN;
    const int t = TerrainHere();
    // Both conditions must hold: one of the four terrain types, and a tile event with command 16
    // that is available now.
    if ((t != 3 && t != 5 && t != 55 && t != 56) || TileCommandHere() != 16) return MENU_NOTSHOWN;
    return IsUnitMagicSealed(Active()) ? MENU_DISABLED : MENU_ENABLED;
}
u8 UnitActionMenu_VisitEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, 2124);
    gActionData.unitActionType = UNIT_ACTION_VISIT;
    return 0x17;
}

// Needs a key item that fits terrain 33 and the unit's ability to use it on the spot.
u8 UnitActionMenu_ChestUsability(const MenuItemDef*, int) {
    if (InCanto()) return MENU_NOTSHOWN;
    return Shown(GetUnitKeyItemSlotForTerrain(Active(), 33) >= 0 && CanUnitUseChestKeyItem(Active()));
}
u8 UnitActionMenu_ChestEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_CHEST;
    // The slot is looked up again rather than kept from the test. The lookup gives a negative
    // number when there is no key, which the cast to u8 would hide, so this relies on the test
    // having passed.
    gActionData.itemSlotIndex = (u8)GetUnitKeyItemSlotForTerrain(Active(), 33);
    return 0x17;
}
// Unlike the chest, the door is a target beside the unit, so a key for terrain 30 alone is not
// enough; a target must be found as well.
u8 UnitActionMenu_DoorUsability(const MenuItemDef*, int) {
    if (InCanto() || GetUnitKeyItemSlotForTerrain(Active(), 30) < 0) return MENU_NOTSHOWN;
    MakeTargetListForDoorAndBridges(Active(), 30);
    return Shown(HasTargets());
}
u8 UnitActionMenu_DoorEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_DOOR;
    gActionData.subjectIndex = Active()->index;
    gActionData.itemSlotIndex = (u8)GetUnitKeyItemSlotForTerrain(Active(), 30);
    return 0x17;
}

// The three shops differ only in the tile command they look for: 22, 23 or 24.
static u8 ShopRule(int command) {
    if (UNIT_CLASS_ID(Active()) == kClassPhantom || InCanto()) return MENU_NOTSHOWN;
    return Shown(TileCommandHere() == command);
}
u8 UnitActionMenu_ArmoryUsability(const MenuItemDef*, int) { return ShopRule(22); }
u8 UnitActionMenu_VendorUsability(const MenuItemDef*, int) { return ShopRule(23); }
u8 UnitActionMenu_SecretShopUsability(const MenuItemDef*, int) { return ShopRule(24); }
// One effect serves the three shops because the event on the unit's square decides which one
// opens.
u8 UnitActionMenu_ShopEffect(MenuProc*, MenuItemProc*) {
    StartAvailableTileEvent(Active()->xPos, Active()->yPos);
    return 0x17;
}

// Needs terrain 8. A unit that the arena refuses sees the command greyed, and the effect then
// shows message 2131 if its magic is sealed or 2132 for other reasons.
u8 UnitActionMenu_ArenaUsability(const MenuItemDef*, int) {
    if (UNIT_CLASS_ID(Active()) == kClassPhantom || InCanto() || TerrainHere() != 8) return MENU_NOTSHOWN;
    return ArenaIsUnitAllowed(Active()) ? MENU_ENABLED : MENU_DISABLED;
}
u8 UnitActionMenu_ArenaEffect(MenuProc* menu, MenuItemProc* item) {
    if (item->availability == MENU_DISABLED) return MenuFrozenHelpBox(menu, IsUnitMagicSealed(Active()) ? 2131 : 2132);
    StartArenaScreen();
    return 0x17;
}

u8 UnitActionMenu_RescueUsability(const MenuItemDef*, int) {
    if (Active()->state & 0x850) return MENU_NOTSHOWN;
    MakeRescueTargetList(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_RescueEffect(MenuProc*, MenuItemProc*) {
    MakeRescueTargetList(Active());
    Select(kSelectInfoRescue);
    return 0x07;
}
// Needs a carried unit and at least one square to put it down on.
u8 UnitActionMenu_DropUsability(const MenuItemDef*, int) {
    if (InCanto() || !(Active()->state & US_RESCUING)) return MENU_NOTSHOWN;
    MakeDropTargetList(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_DropEffect(MenuProc*, MenuItemProc*) {
    MakeDropTargetList(Active());
    Select(kSelectInfoDrop);
    return 0x17;
}
// kPartialTakeGive hides both Take and Give, whichever of them led to it being set.
u8 UnitActionMenu_TakeUsability(const MenuItemDef*, int) {
    if ((gBmSt.unk3D & kPartialTakeGive) || (Active()->state & 0x50)) return MENU_NOTSHOWN;
    MakeTakeTargetList(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_TakeEffect(MenuProc*, MenuItemProc*) {
    MakeTakeTargetList(Active());
    Select(kSelectInfoTake);
    return 0x07;
}
// The counterpart of Take: here the active unit must be the one carrying.
u8 UnitActionMenu_GiveUsability(const MenuItemDef*, int) {
    if (InCanto() || (gBmSt.unk3D & kPartialTakeGive) || !(Active()->state & US_RESCUING)) return MENU_NOTSHOWN;
    MakeGiveTargetList(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_GiveEffect(MenuProc*, MenuItemProc*) {
    MakeGiveTargetList(Active());
    Select(kSelectInfoGive);
    return 0x07;
}

u8 UnitActionMenu_ItemUsability(const MenuItemDef*, int) {
    return Shown(!InCanto() && UNIT_CLASS_ID(Active()) != kClassPhantom && Active()->items[0]);
}
// Opens the item list only for an enabled command, but returns the same code either way.
u8 UnitActionMenu_ItemEffect(MenuProc*, MenuItemProc* item) {
    if (item->availability == MENU_ENABLED) {
        ResetIconGraphics();
        StartUnitItemSelect(Active());
    }
    return 0x17;
}

// Hidden when kPartialTraded is set or when the unit has the attribute that rules trading out.
u8 UnitActionMenu_TradeUsability(const MenuItemDef*, int) {
    if (InCanto() || (gBmSt.unk3D & kPartialTraded) || (UNIT_ATTRIBUTES(Active()) & kAttrNoTrade)) return MENU_NOTSHOWN;
    MakeTradeTargetList(Active());
    return Shown(HasTargets());
}
u8 UnitActionMenu_TradeEffect(MenuProc*, MenuItemProc*) {
    // Clears both layers before the selection puts its inventory window up.
    ClearBg0Bg1();
    MakeTradeTargetList(Active());
    Select(kSelectInfoTrade);
    return 0x07;
}

// A neighbour off the map is an empty square.
u8 UnitActionMenu_SupplyUsability(const MenuItemDef*, int) {
    Unit* unit = Active();
    if (!HasConvoyAccess() || UNIT_CLASS_ID(unit) == kClassPhantom) return MENU_NOTSHOWN;
    // The convoy goes with character 15 on route 3 and with character 1 otherwise. That character
    // can use it directly, others only when standing next to the character.
    const int lord = gPlaySt.route == 3 ? 15 : 1;
    if (UNIT_CHAR_ID(unit) == lord) return MENU_ENABLED;
    for (const auto& d : gSupplyAdjacentPosLut) {
        const int x = unit->xPos + d[0], y = unit->yPos + d[1];
        if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) continue;
        const int id = gBmMapUnit[y][x];
        // 0 is an empty square, and numbers from 0x80 up are passed over, so only lower-numbered
        // units can count as the convoy holder.
        if (!id || id >= 0x80) continue;
        Unit* other = GetUnit(id);
        if (other && UNIT_CHAR_ID(other) == lord) return MENU_ENABLED;
    }
    // The last resort is the port's own setting that opens the convoy from anywhere.
    return Shown(Ostravel_ConvoyAnywhere() != 0);
}
u8 SupplyCommandEffect(MenuProc*, MenuItemProc*) {
    // Recorded before the screen opens, so this action stands if nothing in there replaces it.
    gActionData.unitActionType = UNIT_ACTION_TRADE_UNCHANGED;
    StartBmSupply(Active());
    return 0x17;
}

u8 UnitActionMenu_WaitUsability(const MenuItemDef*, int) { return MENU_ENABLED; }
u8 UnitActionMenu_WaitEffect(MenuProc*, MenuItemProc*) {
    gActionData.unitActionType = UNIT_ACTION_WAIT;
    return 0x17;
}

// ---- Target selections ----

u8 GenericSelection_BackToUM(TargetSelectionProc* proc, SelectTarget*) {
    EndTargetSelection(proc);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(1 << 2);
    ResetTextFont();
    HideMoveRangeGraphics();
    ReopenUnitActionMenu();
    if (gActiveUnit) EnsureCameraOntoPosition(nullptr, gActiveUnit->xPos, gActiveUnit->yPos);
    return 0x19;
}
// The same clean-up, but the menu is reopened by gProcScr_BackToUnitMenu once the camera has
// settled.
u8 GenericSelection_BackToUM_CamWait(TargetSelectionProc* proc, SelectTarget*) {
    EndTargetSelection(proc);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(1 << 2);
    ResetTextFont();
    HideMoveRangeGraphics();
    Proc_Start(gProcScr_BackToUnitMenu, PROC_TREE(3));
    return 0x19;
}
void GenericSelection_ClearBgs(TargetSelectionProc*) { ClearBg0Bg1(); }
void GenericSelection_FaceTarget(TargetSelectionProc*, SelectTarget* target) { ChangeActiveUnitFacing(target->x, target->y); }

void RescueSelection_OnInit(TargetSelectionProc* proc) {
    RefreshUnitTakeRescueInfoWindows(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2152);
}
void RescueSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitRescueInfoWindows(TargetUnit(target));
}
u8 RescueSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_RESCUE;
    gActionData.targetIndex = target->uid;
    return 0x17;
}
u8 RescueSelection_OnHelp(TargetSelectionProc*, SelectTarget*) { return 0; }

void DropSelection_OnInit(TargetSelectionProc* proc) { StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2153); }
// The recorded target is the carried unit, not an entry of the target list; the chosen list entry
// supplies only the square.
u8 DropSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_DROP;
    gActionData.targetIndex = Active()->rescue;
    gActionData.xOther = (u8)target->x;
    gActionData.yOther = (u8)target->y;
    return 0x17;
}

void TakeSelection_OnInit(TargetSelectionProc* proc) {
    RefreshUnitTakeRescueInfoWindows(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2154);
}
void TakeSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitTakeInfoWindows(TargetUnit(target));
}
// The handover happens here, at once. The holder's movement is finalised first, then the hop is
// started while holder->rescue still names the carried unit, and only then does UnitGive change
// the owner.
u8 TakeSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    Unit* holder = TargetUnit(target);
    gActionData.unitActionType = UNIT_ACTION_TAKE;
    gActionData.targetIndex = target->uid;
    UnitFinalizeMovement(holder);
    MakeUnitRescueTransferGraphics(holder, Active());
    UnitGive(holder, Active());
    return 0x17;
}

void GiveSelection_OnInit(TargetSelectionProc* proc) {
    StartUnitGiveInfoWindows(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2155);
}
void GiveSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitGiveInfoWindows(TargetUnit(target));
}
// The same order as Take with the roles exchanged: the active unit is the holder and the chosen
// target receives.
u8 GiveSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    Unit* receiver = TargetUnit(target);
    gActionData.unitActionType = UNIT_ACTION_GIVE;
    gActionData.targetIndex = target->uid;
    UnitFinalizeMovement(Active());
    MakeUnitRescueTransferGraphics(Active(), receiver);
    UnitGive(Active(), receiver);
    return 0x17;
}

void TradeSelection_OnInit(TargetSelectionProc* proc) {
    StartUnitInventoryInfoWindow(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2156);
}
// Icons are reset on each change of target, since every unit shown brings its own set of item
// icons.
void TradeSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    ResetIconGraphics();
    RefreshUnitInventoryInfoWindow(TargetUnit(target));
}
u8 TradeSelection_OnSelect(TargetSelectionProc* proc, SelectTarget* target) {
    // Set before the menu opens, so backing out without a swap leaves the trade marked as
    // unchanged; TradeMenu_Swap puts the traded action in its place.
    gActionData.unitActionType = UNIT_ACTION_TRADE_UNCHANGED;
    StartTradeMenu(Active(), TargetUnit(target), reinterpret_cast<Proc*>(proc));
    return 0x17;
}

void StealSelection_OnInit(TargetSelectionProc* proc) {
    StartUnitInventoryInfoWindow(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2157);
}
void StealSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitStealInventoryInfoWindow(TargetUnit(target));
}
// Records only whose item is wanted. The action type is not set here, because the item still has
// to be chosen in the submenu that opens on top of this selection.
u8 StealSelection_OnSelect(TargetSelectionProc* proc, SelectTarget* target) {
    gActionData.targetIndex = target->uid;
    StartStealItemMenu(proc);
    return 0;
}

void TalkSelection_OnInit(TargetSelectionProc* proc) {
    StartUnitHpInfoWindow(reinterpret_cast<Proc*>(proc));
    StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2159);
}
void TalkSelection_OnSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    ChangeActiveUnitFacing(target->x, target->y);
    RefreshUnitHpInfoWindow(TargetUnit(target));
}
// Talk and Support record the same data and differ only in the action type.
u8 TalkSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_TALK;
    gActionData.targetIndex = target->uid;
    return 0x17;
}
u8 SupportSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_SUPPORT;
    gActionData.targetIndex = target->uid;
    return 0x17;
}

void SummonSelection_OnInit(TargetSelectionProc* proc) { StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2176); }
// The target is a square rather than a unit, so only its coordinates are recorded.
u8 SummonSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_SUMMON;
    gActionData.xOther = (u8)target->x;
    gActionData.yOther = (u8)target->y;
    return 0x17;
}
void PickSelection_OnInit(TargetSelectionProc* proc) { StartSubtitleHelp(reinterpret_cast<Proc*>(proc), 2177); }
// Records the square to be picked in the same way; the unit number of the target is not used.
u8 PickSelection_OnSelect(TargetSelectionProc*, SelectTarget* target) {
    gActionData.unitActionType = UNIT_ACTION_PICK;
    gActionData.xOther = (u8)target->x;
    gActionData.yOther = (u8)target->y;
    return 0x17;
}

}  // extern "C"

// The engine's stock menu callbacks under C names, for the cartridge records' callback words.
extern "C" {
// These wrappers only forward their arguments and results; their C linkage gives them plain symbol
// names that can be matched to the callback words.
u8 MapUi_MenuAlwaysEnabled(const MenuItemDef* def, int index) { return MenuAlwaysEnabled(def, index); }
u8 MapUi_MenuCancelSelect(MenuProc* menu, MenuItemProc* item) { return MenuCancelSelect(menu, item); }
u8 MapUi_MenuAutoHelpBoxSelect(MenuProc* menu) { return MenuAutoHelpBoxSelect(menu); }
void MapUi_MenuStdHelpBox(MenuProc* menu, MenuItemProc* item) { MenuStdHelpBox(menu, item); }
}
