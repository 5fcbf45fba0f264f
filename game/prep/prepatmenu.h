// The preparations' base menu: pick units, items, support, check map, save; Start begins the
// chapter, B goes to the preparation map.
#pragma once
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/types.h"

struct AtMenuProc {
    u8 header[41];
    u8 rosterSize;        // 0x29
    u8 limit;             // 0x2A
    u8 deployedCount;     // 0x2B
    u8 spare2C;
    u8 selectedEntry;     // 0x2D
    u8 supportRow;        // 0x2E
    u8 supportBits;       // 0x2F
    u8 itemScreenByte;    // 0x30
    u8 itemListPage;      // 0x31
    u8 supplyPage;        // 0x32
    u8 submenu;           // 0x33: 1 pick units, 2 items, 3 save, 4 support
    u8 helpFlag;          // 0x34
    u8 describedEntry;    // 0x35
    u8 startFlag;         // 0x36
    u8 pad37;
    s16 rosterScroll;     // 0x38
    u8 pad3A[2];
    u32 spare3C;          // 0x3C
};
static_assert(offsetof(AtMenuProc, rosterSize) == 0x29 && offsetof(AtMenuProc, rosterScroll) == 0x38);
static_assert(sizeof(AtMenuProc) <= sizeof(Proc));

enum { ATMENU_PICK = 1, ATMENU_ITEMS = 2, ATMENU_SAVE = 3, ATMENU_SUPPORT = 4 };
// Entry ids.
enum { ATENTRY_PICK = 0, ATENTRY_ITEMS = 1, ATENTRY_SAVE = 2, ATENTRY_LEAVE = 3, ATENTRY_SUPPORT = 4, ATENTRY_CHECKMAP = 7 };

extern const ProcCmd ProcScr_AtMenu[];
void StartPrepAtMenu();
void StartPrepAtMenuWithConfig();
int PrepAtMenuExists();
int Prep_HasUnitDeployed();
AtMenuProc* FindPrepAtMenu();
void AtMenu_LockGame();
void AtMenu_UnlockGame();
// The description message of an entry (greyed: Save not allowed).
int GetPrepMainMenuDescMsg(int entry, int greyed);

// The screens the menu opens.
extern const ProcCmd ProcScr_PrepUnitScreen[];
void StartPrepItemScreen(struct Proc* parent);
void StartSupportScreenFromPrepScreen(struct Proc* parent);
void StartFortuneSubMenu(int mode, struct Proc* parent);
void Prep_DrawChapterGoal(int tileOffset, int palette);
