// Host code and data that the test program's relocation table points at.
#include "port/types.h"

extern "C" {
u32 gTestRelocData[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
u32 TestRelocCode() { return 0xC0DEC0DE; }
}

// The items of the test chapter's armory (its location trigger names the list): an Iron
// Sword and item 0x14, ended by 0.
extern const u8 ShopItems_T00[];
alignas(2) const u8 ShopItems_T00[] = {0x01, 0, 0x14, 0, 0, 0};

// The callbacks the image's test menu and target selection are relocated to: each notes its
// call in the log (code << 8 | list index or unit index) and answers what the test set.
#include "game/engine/menu.h"
#include "game/engine/target.h"
#include "tools/testcart/testcart.h"

extern "C" {
u32 gTestCartCallLog[kTestCartCallLogSize];
u32 gTestCartCallCount;
u8 gTestCartCallResult;
}

static void NoteTestCartCall(u32 code, u32 argument) {
    if (gTestCartCallCount < (u32)kTestCartCallLogSize) gTestCartCallLog[gTestCartCallCount++] = code << 8 | argument;
}

extern "C" {
u8 TestCartItemUsable(const MenuItemDef*, int) { return MENU_ENABLED; }
u8 TestCartItemHidden(const MenuItemDef*, int) { return MENU_NOTSHOWN; }
u8 TestCartItemSelect(MenuProc*, MenuItemProc* item) {
    NoteTestCartCall(kTestCartCallItemSelect, item->listIndex);
    return gTestCartCallResult;
}
void TestCartItemSwitchIn(MenuProc*, MenuItemProc* item) { NoteTestCartCall(kTestCartCallItemSwitchIn, item->listIndex); }
void TestCartMenuInit(MenuProc*) { NoteTestCartCall(kTestCartCallMenuInit, 0); }
void TestCartMenuEnd(MenuProc*) { NoteTestCartCall(kTestCartCallMenuEnd, 0); }
u8 TestCartMenuB(MenuProc*, MenuItemProc* item) {
    NoteTestCartCall(kTestCartCallMenuB, item->listIndex);
    return gTestCartCallResult;
}
u8 TestCartMenuR(MenuProc*) {
    NoteTestCartCall(kTestCartCallMenuR, 0);
    return 0;
}
void TestCartMenuHelpBox(MenuProc*, MenuItemProc* item) { NoteTestCartCall(kTestCartCallMenuHelpBox, item->listIndex); }

void TestCartSelectInit(TargetSelectionProc*) { NoteTestCartCall(kTestCartCallSelectInit, 0); }
void TestCartSelectEnd(TargetSelectionProc*) { NoteTestCartCall(kTestCartCallSelectEnd, 0); }
void TestCartSelectSwitchIn(TargetSelectionProc*, SelectTarget* target) {
    NoteTestCartCall(kTestCartCallSelectSwitchIn, target->uid);
}
void TestCartSelectSwitchOut(TargetSelectionProc*, SelectTarget* target) {
    NoteTestCartCall(kTestCartCallSelectSwitchOut, target->uid);
}
u8 TestCartSelectSelect(TargetSelectionProc*, SelectTarget* target) {
    NoteTestCartCall(kTestCartCallSelectSelect, target->uid);
    return gTestCartCallResult;
}
u8 TestCartSelectCancel(TargetSelectionProc*, SelectTarget* target) {
    NoteTestCartCall(kTestCartCallSelectCancel, target->uid);
    return gTestCartCallResult;
}
}
