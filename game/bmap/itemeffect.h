// Item and staff effects: what a chosen staff or usable item does, applied by item id as a
// one-sided battle record.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

// Applies the item of the action record (subject, target, slot, squares) by its id.
void ActionStaffDoorChestUseItem(Proc* proc);
// The lockpick action (type 21): the door and chest events at xOther, yOther only.
void ActionPick(Proc* proc);

// ---- Effects (gBattleActor / gBattleTarget prepared by the dispatcher) ----
void ExecStandardHeal(Proc* proc);
void ExecFortify(Proc* proc);
void ExecRestore(Proc* proc);
void ExecStatusStaff(Proc* proc);
void ExecWarpStaff(Proc* proc);
void ExecRescueStaff(Proc* proc);
void ExecTorchStaff(Proc* proc);
void ExecHammerne(Proc* proc);
void ExecUnlockStaff(Proc* proc);
void ExecBarrierStaff(Proc* proc);
void ExecLatona(Proc* proc);
void ExecNightmare(Proc* proc);
void ExecDanceRing(Proc* proc);
void ExecMine(Proc* proc);
void ExecLightRune(Proc* proc);
void ExecVulneraryItem(Proc* proc, int amount);
void ExecElixirItem(Proc* proc);
void ExecPureWaterItem(Proc* proc);
void ExecAntitoxinItem(Proc* proc);
void ExecTorchItem(Proc* proc);
void ExecKeyItem(Proc* proc);
void ExecStatBoostItem(Proc* proc);
void ExecJunaFruitItem(Proc* proc);

// Nightmare's roll over its targets.
void ApplyNightmareEffect(Proc* proc);
// The rescue staff's landing square for the target; the target's own when there is none.
void GetRescueStaffeePosition(Unit* user, Unit* target, int* xOut, int* yOut);

// Boosters, also used by the preparation screens: applies the item of the slot and returns
// the result message.
int ApplyStatBoostItem(Unit* unit, int slot);
// The level reducer: returns the number of levels lost.
int ApplyJunaFruitItem(Unit* unit, int slot);

// Promotion set-ups for the class-change screens and events.
void ExecUnitDefaultPromotion(Unit* unit, int slot);
void ExecUnitPromotion(Unit* unit, int classId, int slot);
// The default promotion an event shows: also the before (actor) and after (target) copies with
// the gains, the animation started, and the unit hidden (state bit 0x1).
void ExecUnitDefaultPromotionAndHide(Unit* unit, int slot);

extern const ProcCmd ProcScr_SetTargetStatus[];
extern const ProcCmd ProcScr_PostWarpStaffAction[];
extern const ProcCmd ProcScr_ExecNightmareStaff[];

// The enhancement layer's heal-staff skill hooks.
void Ostravel_SkillLtsHeal();
void Ostravel_SkillLtsFortifyBegin();
void Ostravel_SkillLtsFortifyEnd();

// ---- Asked of the map interface, battle presentation and class change ----
void NewPopup2_PlanA(Proc* parent, int iconId, int msgId);
void NewPopup2_PlanB(Proc* parent, int iconId, const char* text, int number, int msgId);
void StartLightRuneAnim(Proc* parent, int x, int y);
// Blocking promotion of the acting unit with the item of the action record's slot.
void StartBmPromotion(Proc* parent);
