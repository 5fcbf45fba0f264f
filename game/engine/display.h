// Display shadows, the tile-move queue and the key-status record.
#pragma once
#include "port/types.h"

// The shadow of the display registers, flushed to the hardware in this order.
struct LCDControlBuffer {
    u16 dispcnt;          // 0x00
    u16 pad02;
    u8 dispstat;          // 0x04: 0x08 VBlank, 0x10 HBlank, 0x20 V-count interrupt enable
    u8 vcount;            // 0x05: the V-count line
    u8 pad06[6];
    struct {
        u16 cnt;
        u16 pad;
    } bgcnt[4];           // 0x0C
    struct {
        u16 x;
        u16 y;
    } bgoffset[4];        // 0x1C
    u8 winH[4];           // 0x2C
    u8 winV[4];           // 0x30
    u8 winInOut[4];       // 0x34
    u16 mosaic;           // 0x38
    u16 pad3A;
    u16 bldcnt;           // 0x3C
    u8 pad3E[6];          // not flushed
    u8 eva;               // 0x44
    u8 evb;
    u8 evy;               // 0x46
    u8 pad47;
    s16 bg2pa, bg2pb, bg2pc, bg2pd;  // 0x48
    s32 bg2x, bg2y;
    s16 bg3pa, bg3pb, bg3pc, bg3pd;  // 0x58
    s32 bg3x, bg3y;
    s8 colorAddition;     // 0x68
    u8 pad69[3];
};
static_assert(sizeof(LCDControlBuffer) == 0x6C);
static_assert(offsetof(LCDControlBuffer, dispstat) == 0x04 && offsetof(LCDControlBuffer, bgcnt) == 0x0C &&
              offsetof(LCDControlBuffer, bldcnt) == 0x3C && offsetof(LCDControlBuffer, eva) == 0x44 &&
              offsetof(LCDControlBuffer, bg2pa) == 0x48 && offsetof(LCDControlBuffer, bg3pa) == 0x58 &&
              offsetof(LCDControlBuffer, colorAddition) == 0x68);

// The VRAM transfers queued for the next flush: their number and total size.
struct TileMoveQueueConfig {
    u32 count;
    u32 totalBytes;
};
static_assert(sizeof(TileMoveQueueConfig) == 8);

struct KeyStatus {
    u8 repeatDelay;
    u8 repeatInterval;
    u8 repeatTimer;
    u8 pad03;
    u16 heldKeys;
    u16 repeatedKeys;     // new presses plus auto-repeat
    u16 newKeys;
    u16 prevKeys;
    u16 lastPressKeys;
    u16 releasedChord;
    u16 alternatingHeld;
    u16 idleFrames;
};
static_assert(sizeof(KeyStatus) == 20);
static_assert(offsetof(KeyStatus, heldKeys) == 4 && offsetof(KeyStatus, newKeys) == 8 &&
              offsetof(KeyStatus, idleFrames) == 18);

extern KeyStatus* const gKeyStatusPtr;

void ResetKeyStatus(KeyStatus* ks);
void UpdateKeyStatus(KeyStatus* ks);
