// The send-to-convoy menu: a unit with five items that receives a sixth sends one of the six
// to the convoy, or, when the convoy cannot be reached or is full, throws one away.
#pragma once
#include "port/types.h"

struct MenuItemDef;
struct MenuItemProc;
struct MenuProc;
struct Proc;
struct ProcCmd;
struct Unit;

// The two menus' definitions in the cartridge image: each lists the unit's five items and
// the received item.
constexpr u32 kConvoyMenuDef = 0x0859D0AC;         // throw one away
constexpr u32 kSendToConvoyMenuDef = 0x0859D0D0;   // send one to the convoy
constexpr int kConvoyMenuReceivedRow = 5;

// Messages of the menus.
enum : int {
    kMsgConvoyMenuDiscard = 2150,
    kMsgConvoyMenuSend = 2151,
    kMsgConvoyMenuConfirmDiscard = 2123,
};

struct ConvoyMenuProc {
    u8 header[41];
    u8 pad29[3];
    s32 convoyCount;   // 0x2C: the convoy's count when the menu opened
};
static_assert(offsetof(ConvoyMenuProc, convoyCount) == 0x2C);

extern const ProcCmd gProcCmd_ConvoyMenu[];

// Gives the unit an item: null when it went into a free slot; otherwise the menu task, started
// as a blocking child of the parent.
Proc* HandleNewItemGetFromDrop(Unit* unit, int item, Proc* parent);
// Whether the send menu is the one used: the convoy is reachable and has room.
int CanSendToConvoy();

extern "C" {
u8 ConvoyMenu_ItemUsability(const MenuItemDef*, int row);
void ConvoyMenu_ItemDraw(MenuProc*, MenuItemProc*);
void ConvoyMenu_ItemSwitchIn(MenuProc*, MenuItemProc*);
u8 SendToConvoyMenu_Select(MenuProc*, MenuItemProc*);
u8 ConvoyMenu_Select(MenuProc*, MenuItemProc*);
u8 ConvoyMenu_Idle(MenuProc*, MenuItemProc*);
}
