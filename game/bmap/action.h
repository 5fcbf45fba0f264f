// The record of the action being performed (stored whole in suspend saves).
#pragma once
#include "port/types.h"
#include "game/bmap/bmhit.h"

struct ActionData {
    u16 rnState[3];        // 0x00: random-number state at the start of the action
    u16 convoyItem;        // 0x06
    u16 convoySlot;        // 0x08
    u8 unk0A[2];
    u8 subjectIndex;       // 0x0C
    u8 targetIndex;        // 0x0D
    u8 xMove;              // 0x0E
    u8 yMove;              // 0x0F
    u8 moveCount;          // 0x10: squares already moved
    u8 unitActionType;     // 0x11
    u8 itemSlotIndex;      // 0x12: 8 = ballista
    u8 xOther;             // 0x13
    u8 yOther;             // 0x14
    u8 trapType;           // 0x15: HP of an obstacle or trap target; the arena foe's HP
    u8 suspendPointType;   // 0x16
    u8 unk17;
    const BattleHit* scriptedBattleHits;  // 0x18
    BattleHit eventHits[7];               // 0x1C
};
static_assert(sizeof(ActionData) == 56);
static_assert(offsetof(ActionData, subjectIndex) == 0x0C && offsetof(ActionData, unitActionType) == 0x11);
static_assert(offsetof(ActionData, trapType) == 0x15 && offsetof(ActionData, scriptedBattleHits) == 0x18);
static_assert(offsetof(ActionData, eventHits) == 0x1C);
