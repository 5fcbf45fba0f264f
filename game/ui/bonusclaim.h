// The bonus claim screen: the bonus items of the save memory's bonus-content record, each sent
// once per game to a lord or the convoy, gold credited at once; the running game's chapter
// banner at its top.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

struct BonusContentData;

constexpr int kBonusClaimMaxTargets = 16;

// The screen's proc: the shown entries and the targets.
struct BonusClaimProc {
    u8 header[41];
    u8 row;                 // 0x29: the hand in the shown entries
    u8 top;                 // the first visible one
    u8 shownCount;
    u8 targetRow;           // 0x2C
    u8 targetCount;         // the convoy last
    u8 popupFrames;
    u8 pad2F;
    u8 shown[16];           // 0x30: entry index | 0x80 while claimable
    u8 targets[kBonusClaimMaxTargets];   // 0x40: unit index; 0 the convoy
    s16 scroll;             // 0x50: pixel scroll toward the top row
};
static_assert(offsetof(BonusClaimProc, shown) == 0x30 && offsetof(BonusClaimProc, targets) == 0x40);
static_assert(sizeof(BonusClaimProc) <= sizeof(Proc));
extern const ProcCmd gProcScr_BonusClaim[];

void StartBonusClaimScreen(struct Proc* parent);
// Decimal digits of n, at least 1.
int CountDigits(int n);
void PutChapterBannerSprites();
void PutChapterBannerGfx();

// What the screen works out: the shown entries from the record and the claim bits (new ones
// marked seen), the targets, whether one can take an item, and a claim.
void BonusClaim_BuildList(BonusClaimProc* proc, BonusContentData* record, u32 claimFlags);
void BonusClaim_BuildTargets(BonusClaimProc* proc);
bool BonusClaim_TargetCanTake(int unitIndex);
// A gold entry claimed: its claim bit set, the gold credited; returns the amount (0 for a kind
// the game pays nothing for).
int BonusClaim_ClaimGold(BonusClaimProc* proc, const BonusContentData* record, int shownRow);
// An item entry sent to a target: false when the target cannot take it.
bool BonusClaim_SendItem(BonusClaimProc* proc, const BonusContentData* record, int shownRow, int unitIndex);
