// The shared select-target list: the candidates an action or a phase-start step works on, and
// the target-selection proc that lets the player cycle through them with the d-pad.
#pragma once
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "port/types.h"

struct TargetSelectionProc;

// One candidate. linkA is the target taken with Up or Left, linkB with Down or Right.
struct SelectTarget {
    s8 x;
    s8 y;
    u8 uid;
    u8 extra;               // a value the filler stores for the callbacks
    SelectTarget* linkA;
    SelectTarget* linkB;
};
static_assert(sizeof(SelectTarget) == 12);
static_assert(offsetof(SelectTarget, uid) == 2 && offsetof(SelectTarget, linkA) == 4 && offsetof(SelectTarget, linkB) == 8);
constexpr int kSelectTargetMax = 64;

// The origin square of the list.
struct SelectTargetRoot {
    s16 x;
    s16 y;
};
static_assert(sizeof(SelectTargetRoot) == 4);

typedef void (*TargetSelectionFunc)(TargetSelectionProc* proc);
typedef void (*TargetSelectionTargetFunc)(TargetSelectionProc* proc, SelectTarget* target);
typedef u8 (*TargetSelectionActionFunc)(TargetSelectionProc* proc, SelectTarget* target);

// A selection's callbacks, all optional; the action results are MenuAction bits.
struct SelectInfo {
    TargetSelectionFunc onInit;
    TargetSelectionFunc onEnd;
    TargetSelectionFunc onInit2;
    TargetSelectionTargetFunc onSwitchIn;
    TargetSelectionTargetFunc onSwitchOut;
    TargetSelectionActionFunc onSelect;
    TargetSelectionActionFunc onCancel;
    TargetSelectionActionFunc onHelp;
};
static_assert(sizeof(SelectInfo) == 32);
static_assert(offsetof(SelectInfo, onSwitchIn) == 12 && offsetof(SelectInfo, onSelect) == 20 &&
              offsetof(SelectInfo, onHelp) == 28);

enum TargetSelectionFlags : u8 {
    TARGET_SELECTION_LOCKED_GAME = 0x01,
};

struct TargetSelectionProc {
    u8 header[41];
    u8 pad29[3];
    const SelectInfo* info;                 // 0x2C
    SelectTarget* current;                  // 0x30
    u8 flags;                               // 0x34
    u8 pad35[3];
    TargetSelectionActionFunc extraSelect;  // 0x38: takes precedence over info's onSelect
};
static_assert(offsetof(TargetSelectionProc, info) == 0x2C && offsetof(TargetSelectionProc, current) == 0x30 &&
              offsetof(TargetSelectionProc, flags) == 0x34 && offsetof(TargetSelectionProc, extraSelect) == 0x38);
static_assert(sizeof(TargetSelectionProc) <= sizeof(Proc));

// The squares within distance 2 of the root, clockwise from north, the root first.
struct NearTargetOffset {
    s8 dx;
    s8 dy;
    u8 pad[2];
};
static_assert(sizeof(NearTargetOffset) == 4);
extern const NearTargetOffset gNearTargetLinkOrder[13];

extern const ProcCmd gProcScr_TargetSelection[];

// ---- The list ----
// Empties the list and sets its origin square.
void InitTargets(int x, int y);
// Appends {x, y, unit index, extra}; returns the new count. A full list (64) keeps its count.
int AddTarget(int x, int y, int unitIndex, int extra);
int GetSelectTargetCount();
SelectTarget* GetTarget(int n);
void LinkTargets();
int GetFurthestTargetDistance();
SelectTarget* GetLinkedTargetsNear();
// Null for an empty list.
SelectTarget* GetLinkedTargets();

// ---- The selection ----
// Null, and nothing started, for an empty list.
TargetSelectionProc* NewTargetSelection(const SelectInfo* info);
TargetSelectionProc* NewTargetSelection_Specialized(const SelectInfo* info, TargetSelectionActionFunc extraSelect);
// Returns the parent proc.
Proc* EndTargetSelection(TargetSelectionProc* proc);
void TargetSelection_GetRealCursorPosition(TargetSelectionProc* proc, int* x, int* y);
void TargetSelection_Loop(TargetSelectionProc* proc);
