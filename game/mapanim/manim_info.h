// The map battle's information box (names, HP numbers and bars counting), the experience
// bar, the level-up window and its stat-gain label sprites.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct ManimInfoBoxProc {
    u8 header[41];
    u8 x;            // 0x29: tiles, always 15
    u8 row;          // 0x2A: tiles
    u8 pad2B;
    u16 counter;     // 0x2C: roll-out
};
static_assert(offsetof(ManimInfoBoxProc, counter) == 0x2C && sizeof(ManimInfoBoxProc) <= sizeof(Proc));

struct ManimExpBarProc {
    u8 header[41];
    u8 pad29;
    s16 shown;       // 0x2A
    s16 end;         // 0x2C: may pass 99
    s16 actor;       // 0x2E
    u16 counter;     // 0x30
};
static_assert(offsetof(ManimExpBarProc, shown) == 0x2A && sizeof(ManimExpBarProc) <= sizeof(Proc));

struct ManimLevelUpProc {
    u8 header[41];
    u8 pad29;
    s16 actor;       // 0x2A
    u8 nextFigure;   // 0x2C
    u8 delay;        // 0x2D
    s16 yOffset;     // 0x2E: BG vertical offset
};
static_assert(offsetof(ManimLevelUpProc, yOffset) == 0x2E && sizeof(ManimLevelUpProc) <= sizeof(Proc));

struct ManimStatGainLabelProc {
    u8 header[41];
    u8 pad29;
    u16 tileBase;    // 0x2A
    u16 palette;     // 0x2C
    u16 priority;    // 0x2E: its low two bits are the OAM priority
};
static_assert(offsetof(ManimStatGainLabelProc, priority) == 0x2E && sizeof(ManimStatGainLabelProc) <= sizeof(Proc));

// One row of a bar's cell table: the steps of the cell and its first tile; steps 0 ends.
struct ManimBarCell {
    u16 steps;
    u16 tile;
};
extern const ManimBarCell gManimHpBarTilesBaseInfo[];
extern const ManimBarCell gManimExpBarTilesBaseInfo[];
extern const u16 gManimWindowBarPalTable[2];
// The bar's length: the sum of (steps - 1) over its cells, plus 1.
int ManimBarLength(const ManimBarCell* cells);

struct ManimLevelUpLabelInfo {
    u8 x, y;
    u16 label;          // the message id of the label
    u16 labelMagic;     // the same for a unit with a magic rank
};
extern const ManimLevelUpLabelInfo gManimLevelUpLabelInfoList[10];

extern const ProcCmd ProcScr_MapBattleInfoBox[];
extern const ProcCmd ProcScr_MapAnimExpBar[];
extern const ProcCmd ProcScr_ManimLevelUp[];
extern const ProcCmd ProcScr_ManimLevelUpStatGainLabel[];
extern const ProcCmd ProcScr_ManimLevelUpLabelColor[];

void MapAnim_InitInfoBox(Proc* proc);
// The pixel row of the box for the actors' screen rows (one actor: s1 is ignored).
int ManimInfoBoxPixelRow(int actorCount, int s0, int s1);
void StartMapAnimInfoWindow(int x, int row, Proc* driver);
void EndMapAnimInfoWindow(Proc* proc = nullptr);
// One frame of the HP counting of every actor; true when a value changed.
bool ManimInfoBoxCountStep();

void StartMapAnimExpBar(int start, int end, int actor, Proc* parent);
void StartManimLevelUp(int actor, Proc* parent);
// The base value and the gain of a level-up figure 0-8 of an actor.
int GetManimLevelUpStatBase(int actor, int figure);
int GetManimLevelUpStatGain(int actor, int figure);

void StartManimLevelUpStatGainLabels(int tileBase, int palette, int priority, Proc* parent);
void EndManimLevelUpStatGainLabels(Proc* proc = nullptr);
void StartManimLevelUpStatGainLabelAnim(int x, int y, int figure, int gain);
void StartPrepItemBoostStatGainLabelAnim(int x, int y, int gain);

// Drawing helpers.
void PutManimWindowNumber(u16* dest, int value, int tileBase, int digits, int fill, int dashes);
// The filled steps of a bar of length `length` for the value.
int ManimBarFilled(int length, int maximum, int value);
void PutManimWindowBar(u16* dest, int maximum, int value, int barPal, const ManimBarCell* cells);
void DrawMAExpBar(int x, int y, int value);
