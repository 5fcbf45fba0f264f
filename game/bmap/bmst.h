// The battle-map state: frame flags, game lock, camera, cursor, and the bytes the rules
// code keeps between steps. Only the fields the built code reads are named.
#pragma once
#include "port/types.h"

struct BmSt {
    u8 mainLoopEnded;       // 0x00: the main pass of this frame is done
    u8 gameLock;            // 0x01: while non-zero, task tree 2 is not walked
    u8 dispSuspendCount;    // 0x02: nesting of BMapDispSuspend
    u8 unk03;
    u8 gameStateBits;       // 0x04: 0x02 cursor kept in the movement range, 0x04 cursor sound played on
                            //       the last move, 0x40 a link-arena battle
    u8 unk05;
    u16 vcount;             // 0x06: display line at the end of the main pass
    u8 unk08[4];
    s16 cameraX, cameraY;           // 0x0C: map pixel position of the screen's top-left corner
    s16 cameraPrevX, cameraPrevY;   // 0x10: the camera the map layer was last scrolled for
    s16 cursorX, cursorY;           // 0x14: the cursor's tile
    s16 cursorPrevX, cursorPrevY;   // 0x18: the tile before its last move
    s16 cursorTargetX, cursorTargetY;    // 0x1C: pixel position the cursor moves to
    s16 cursorDisplayX, cursorDisplayY;  // 0x20: pixel position the cursor is drawn at
    s16 mapRenderOriginX;           // 0x24: the map square drawn at tilemap position 0, 0
    s16 mapRenderOriginY;
    s16 cameraMaxX, cameraMaxY;     // 0x28: the largest camera position for the map
    u16 itemMenuItem;       // 0x2C: the item an item menu works on (battle weapon slot 5)
    u16 convoyOverflowItem; // 0x2E: the item that did not fit into a full convoy
    s16 scrollRemX, scrollRemY;     // 0x30: camera modulo 16 while an edge scroll finishes
    s8 scrollStepX, scrollStepY;    // 0x34: the last edge-scroll step
    u8 unk36[0x3C - 0x36];
    u8 resumed;             // 0x3C: 1 after a suspended game was resumed
    u8 unk3D;               // 0x3D: cleared when an action begins
    u8 unk3E;
    u8 unk3F;               // 0x3F: 255 when an action begins
};
static_assert(sizeof(BmSt) == 64);
static_assert(offsetof(BmSt, gameStateBits) == 0x04 && offsetof(BmSt, itemMenuItem) == 0x2C);
static_assert(offsetof(BmSt, convoyOverflowItem) == 0x2E && offsetof(BmSt, unk3F) == 0x3F);
static_assert(offsetof(BmSt, cameraX) == 0x0C && offsetof(BmSt, cameraPrevX) == 0x10);
static_assert(offsetof(BmSt, mapRenderOriginX) == 0x24 && offsetof(BmSt, cameraMaxX) == 0x28);
static_assert(offsetof(BmSt, dispSuspendCount) == 0x02 && offsetof(BmSt, vcount) == 0x06);
static_assert(offsetof(BmSt, cursorX) == 0x14 && offsetof(BmSt, cursorPrevX) == 0x18);
static_assert(offsetof(BmSt, cursorTargetX) == 0x1C && offsetof(BmSt, cursorDisplayX) == 0x20);
static_assert(offsetof(BmSt, scrollRemX) == 0x30 && offsetof(BmSt, scrollStepX) == 0x34);
static_assert(offsetof(BmSt, resumed) == 0x3C && offsetof(BmSt, unk3D) == 0x3D);

constexpr u8 kBmStCursorInRange = 0x02;
constexpr u8 kBmStCursorSoundPlayed = 0x04;
constexpr u8 kBmStLinkArena = 0x40;
