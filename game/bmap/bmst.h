// The battle-map state: frame flags, game lock, camera, cursor, and the bytes the rules
// code keeps between steps. Only the fields the built code reads are named.
#pragma once
#include "port/types.h"

struct BmSt {
    u8 mainLoopEnded;       // 0x00: the main pass of this frame is done
    u8 gameLock;            // 0x01: while non-zero, task tree 2 is not walked
    u8 unk02[2];
    u8 gameStateBits;       // 0x04: 0x40 a link-arena battle
    u8 unk05[0x2C - 0x05];
    u16 itemMenuItem;       // 0x2C: the item an item menu works on (battle weapon slot 5)
    u16 convoyOverflowItem; // 0x2E: the item that did not fit into a full convoy
    u8 unk30[0x3D - 0x30];
    u8 unk3D;               // 0x3D: cleared when an action begins
    u8 unk3E;
    u8 unk3F;               // 0x3F: 255 when an action begins
};
static_assert(sizeof(BmSt) == 64);
static_assert(offsetof(BmSt, gameStateBits) == 0x04 && offsetof(BmSt, itemMenuItem) == 0x2C);
static_assert(offsetof(BmSt, convoyOverflowItem) == 0x2E && offsetof(BmSt, unk3F) == 0x3F);

constexpr u8 kBmStLinkArena = 0x40;
