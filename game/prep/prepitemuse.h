// The preparations' item use screen: stat boosters, the growth booster, promotion items and
// the level reducer used outside battle, with the unit's stats and bars, a Yes/No question and
// a short result popup with the gains.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;
struct Unit;

enum : int {
    PREP_USE_INIT = 0,
    PREP_USE_LOOP = 1,
    PREP_USE_CONFIRM = 2,
    PREP_USE_APPLY = 3,
    PREP_USE_JUNA = 4,
    PREP_USE_PROMOTE = 5,
    PREP_USE_CLOSE = 6,
    PREP_USE_END = 7,
};
constexpr int kPrepUseNone = 255;
constexpr int kPrepUseStatCount = 8;
constexpr int kPrepUseBarPixels = 24;
constexpr int kItemLevelReducer = 183;

struct PrepItemUseProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;      // 0x2C
    s32 slot;        // 0x30
    s32 chosen;      // 0x34: 255 none
    s32 help;        // 0x38: 255 none
    s32 confirm;     // 0x3C: 0 Yes, 1 No
};
static_assert(offsetof(PrepItemUseProc, unit) == 0x2C && offsetof(PrepItemUseProc, confirm) == 0x3C &&
              sizeof(PrepItemUseProc) <= 108);

struct PrepItemUseResultProc {
    u8 header[41];
    u8 pad29[3];
    s32 framesLeft;               // 0x2C
    u8 before[kPrepUseStatCount]; // 0x30: the level reducer uses before[0]
    u8 after[kPrepUseStatCount];  // 0x38
    s32 popupX, popupY, popupW, popupH;   // 0x40
};
static_assert(offsetof(PrepItemUseResultProc, before) == 0x30 && offsetof(PrepItemUseResultProc, popupX) == 0x40 &&
              sizeof(PrepItemUseResultProc) <= 108);

extern const ProcCmd ProcScr_PrepItemUseScreen[];
extern const u16 gBgConfig_ItemUseScreen[12];
extern const ProcCmd ProcScr_PrepItemUseBooster[];
extern const ProcCmd ProcScr_PrepItemUseJunaFruit[];

void StartPrepItemUseScreen(Unit* unit, Proc* parent);
// The unit's eight figures in the screen's order (HP, power or magic, skill, speed, luck,
// defence, resistance, constitution) and their caps.
void GetPrepItemUseStats(Unit* unit, u8* stats);
int GetPrepItemUseStatCap(Unit* unit, int stat);
// The bar's filled pixels: stat x 24 / cap; a cap of 0 gives an empty bar.
int PrepItemUseBarFill(int stat, int cap);
int IsPrepPromotionItem(int itemId);
// Which loop runs: PREP_USE_LOOP, PREP_USE_CONFIRM, or -1.
int GetPrepItemUseLoop(const Proc* screen);

// The preparations' promotion sequence for the item in the screen's slot.
void StartPrepScreenPromotion(Proc* parent);
