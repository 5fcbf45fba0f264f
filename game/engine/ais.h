// Sprite-animation scripts ("AIS"): a pool of 50 anims drawn each frame in order of draw
// priority, each stepping through a script of 32-bit words read in place from the cartridge.
#pragma once
#include "port/types.h"

struct Anim;
typedef void (*AnimFunc)(struct Anim* anim);

struct Anim {
    u16 state;              // 0x00: ANIM_STATE_*; the battle engine owns the other bits
    s16 xPosition;          // 0x02: screen position of the frame's origin
    s16 yPosition;          // 0x04
    u16 timer;              // 0x06: frames until the next instruction
    u16 oam2Base;           // 0x08: added to every sprite's attribute 2
    u16 drawLayerPriority;  // 0x0A: the draw list is kept in descending priority
    u16 state2;             // 0x0C: ANIM_EVENT_* in the top four bits; the battle engine's below
    u16 roundCount;         // 0x0E: the battle engine's (rounds played)
    u16 state3;             // 0x10: the battle engine's handshake flags, cleared at creation
    u8 currentRoundType;    // 0x12: the battle engine's mode byte
    u8 frameIndex;          // 0x13: set by the frame instruction
    u8 commandQueueSize;    // 0x14
    u8 commandQueue[7];     // 0x15: command bytes for the battle engine, oldest first
    u32 oamBase;            // 0x1C: added to every sprite's attribute 0/1 word
    const u32* pScrCurrent;     // 0x20: instruction pointer
    const u32* pScrStart;       // 0x24: loop start
    const void* pImgSheet;      // 0x28: compressed image sheet of the current frame
    void* pImgSheetBuf;         // 0x2C: where the battle engine unpacks it
    const void* pSpriteDataPool;  // 0x30: base of the frame instruction's sprite-data offset
    struct Anim* pPrev;         // 0x34: draw list
    struct Anim* pNext;         // 0x38
    const void* pSpriteData;    // 0x3C: current frame's sprite data, null draws nothing
    void* pUnk40;               // 0x40: owner's words
    void* pUnk44;               // 0x44
};
static_assert(sizeof(Anim) == 72);
static_assert(offsetof(Anim, timer) == 0x06 && offsetof(Anim, state2) == 0x0C && offsetof(Anim, currentRoundType) == 0x12);
static_assert(offsetof(Anim, commandQueueSize) == 0x14 && offsetof(Anim, oamBase) == 0x1C);
static_assert(offsetof(Anim, pScrCurrent) == 0x20 && offsetof(Anim, pPrev) == 0x34 && offsetof(Anim, pSpriteData) == 0x3C);

enum AnimState : u16 {
    ANIM_STATE_IN_USE = 0x0001,
    ANIM_STATE_HIDDEN = 0x0002,
    ANIM_STATE_FROZEN = 0x0008,
};
enum AnimEvent : u16 {
    ANIM_EVENT_COMMAND = 0x1000,   // a command byte was queued
    ANIM_EVENT_FRAME = 0x2000,     // a frame instruction ran
    ANIM_EVENT_STOP = 0x4000,      // the script stopped
};

constexpr int kAnimPoolSize = 50;
constexpr int kAnimCommandQueueSize = 7;

// One 12-byte entry of a frame's sprite data; a first word of 1 ends the list.
struct AnimSpriteData {
    u32 header;   // attributes 0 and 1
    u16 as_oam2;  // attribute 2
    s16 dx;
    s16 dy;
    u16 pad;
};
static_assert(sizeof(AnimSpriteData) == 12);

// Script instruction words.
constexpr u32 AnimScrFrame(u32 spriteData, int wait) { return (spriteData & 0x0FFFFFFC) | (wait & 3) | ((u32)(wait & 0x1C) << 26); }
constexpr u32 AnimScrCommand(int cmd, u32 low24) { return 0x80000000u | (u32)(cmd & 0x3F) << 24 | (low24 & 0xFFFFFF); }
constexpr u32 AnimScrStop() { return AnimScrCommand(0, 0); }
constexpr u32 AnimScrEnd() { return AnimScrCommand(1, 0); }
constexpr u32 AnimScrLoop() { return AnimScrCommand(2, 0); }
constexpr u32 AnimScrMove(int dx, int dy, int wait) {
    return AnimScrCommand(3, (u32)(u8)dx | (u32)(u8)dy << 8 | (u32)(u8)wait << 16);
}
constexpr u32 AnimScrWait(int frames) { return AnimScrCommand(4, (u16)frames); }
constexpr u32 AnimScrQueue(int byte) { return AnimScrCommand(5, (u8)byte); }
// The first of three words: then the image sheet, then the sprite-data offset.
constexpr u32 AnimScrFrame3(int frames, int frameNumber) { return AnimScrCommand(6, (u16)frames | (u32)(u8)frameNumber << 16); }
constexpr u32 AnimScrCall(u32 address) { return 0xC0000000u | (address & 0x0FFFFFFF); }
constexpr u32 AnimScrSetLoop(u32 address) { return 0xD0000000u | (address & 0x0FFFFFFF); }

// Routines a script's call instruction may name: its 28-bit address is looked up here.
struct AnimCallRoutine {
    u32 address;   // the address as the script gives it (bits 0-27)
    AnimFunc func;
};
static_assert(sizeof(AnimCallRoutine) == 8);
// Ended by a row with a null routine.
extern const AnimCallRoutine gAnimCallRoutines[];

void AnimClearAll();
struct Anim* AnimCreate(const void* script, int priority);
void AnimDelete(struct Anim* anim);
int CountLiveAnims();   // the pool's records in use
void AnimSort();
void AnimDisplay(struct Anim* anim);
void AnimUpdateAll();
// Runs instructions of one anim until its timer is not 0.
void AnimInterpretScript(struct Anim* anim);
