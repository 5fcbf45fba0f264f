// The computer phase: the phase, order, decide and perform tasks, the unit order by
// priority, the action starts and routines, the equip step and the target cursor.
#pragma once
#include "port/types.h"
#include "game/ai/ai.h"
#include "game/ai/aidecide.h"

struct Proc;
struct ProcCmd;
struct Unit;

// The perform task's own fields.
struct CpPerformProc {
    u8 header[41];
    u8 pad29[3];
    int (*func)(struct CpPerformProc* proc);   // 0x2C: the action routine waited on
    u8 actionFrame;                            // 0x30: 0 when the action starts
    u8 isUnitVisible;                          // 0x31: 1 = the move is shown
};
static_assert(sizeof(CpPerformProc) <= 108);

// The target cursor's own fields.
struct AiTargetCursorProc {
    u8 header[41];
    u8 pad29[3];
    int x, y;          // 0x2C: pixel position
    int kind;          // 0x34: cursor style
    u16 clock;         // 0x38
};
static_assert(sizeof(AiTargetCursorProc) <= 108);
// The most frames the target cursor is shown for.
constexpr int kAiTargetCursorFrames = 47;

// The item configuration table of the cartridge image (a 32-bit word per chapter index).
constexpr u32 kRomAiItemConfigTable = 0x080D8538;
// Chapter indices the table holds.
constexpr int kAiItemConfigEntries = 128;

extern const ProcCmd gProcScr_CpOrder[];
extern const ProcCmd gProcScr_BerserkCpOrder[];
extern const ProcCmd gProcScr_CpDecide[];
extern const ProcCmd gProcScr_CpPerform[];
extern const ProcCmd gProcScr_AiTargetCursor[];

// ---- Phase ----
void AiPhaseInit(Proc* proc);
void AiPhaseBerserkInit(Proc* proc);
void AiPhaseCleanup(Proc* proc);

// ---- Order ----
// The priority a unit moves by; lower moves first.
s32 GetUnitAiPriority(Unit* unit);
s32 GetUnitBattleAiPriority(Unit* unit);
// Lists the phase's units that may act, their priorities into the priority array; the count.
int BuildAiUnitList();
void SortAiUnitList(int count);

// ---- Decide ----
void AiUpdateNoMoveFlag(Unit* unit);

// ---- Perform ----
// The unit's inventory flags by slot into out[5] (0x1 melee weapon, 0x2 ranged weapon, 0x4
// uses at most 10 %, 0x8 staff, might << 8); notes carried healing and rescue staves in the
// unit's AI flags. Answers the last held item's might when it is usable, its attribute bits
// when it is neither weapon nor staff, else 0 (the equip step needs a non-zero low byte).
int AiEquipGetFlags(Unit* unit, u16* out);
// The melee and ranged threat totals on the destination (the danger map gets filled).
void AiEquipGetDanger(Unit* unit, int x, int y, int* melee, int* ranged);
// For a unit that survived its action: the weapon for the stronger kind of threat on the
// destination (melee or ranged) is equipped.
void CpPerform_EquipBest(Proc* proc);
// After the action: the map, the unit and the sprites back as they stand now.
void AiRefreshMap();

// The target cursor at a tile's pixel position, blocking the parent.
void StartAiTargetCursor(int x, int y, int kind, Proc* parent);

// Routines of the map interface the perform task calls.
// The stolen-item popup for the active unit's last item, blocking the parent.
void NewPopup_ItemStealing(Proc* parent);
// 1 at once unless a wait event is due; then it is started and 0 is answered (a frame passes).
int RunPotentialWaitEvents(Proc* proc);
