// The ending of a finished route: the scrolling staff reel with its pictures cross-faded in,
// the turn record (the turns spent per chapter and their total), and the fin screen.
#pragma once
#include <cstddef>
#include "game/engine/proc.h"
#include "port/types.h"

struct EventEngineProc;

// One row of the credits table, by page (0-21): the staff page, the picture (route 2 and the
// others), where the picture starts on the reel and where the reel jumps while it is held.
// The records are the content set's (assets EndingStaffPageNN, EndingPictureNN and
// EndingPictureNN_Route2, cartridge records as the reel reads them).
struct EndingCreditsRow {
    const void* staffPage;
    const void* pictureRoute2;
    const void* picture;
    u32 pictureStart;
    u32 pictureJump;
};
static_assert(sizeof(EndingCreditsRow) == 20);
constexpr int kEndingCreditsRows = 22;

// Cartridge records: a staff page (image, tile-map block) and a picture (10 image parts, the
// tile-map block, 6 palettes, then the hold time).
struct StaffPageRecord {
    u32 image, tilemap;
};
struct EndingPictureRecord {
    u32 parts[10];
    u32 tilemap;
    u32 palettes[6];
    u32 holdTime;
};
static_assert(sizeof(EndingPictureRecord) == 72);

struct EndingCreditsProc {
    u8 header[41];
    u8 flags;               // 0x29: bit 0 paused, bit 1 picture loading, bit 2 picture pending
    u8 pad2A[2];
    s32 previousPosition;   // 0x2C
    s32 position;           // 0x30: 8.8 fixed point pixels
    u8 lastPage;            // 0x34
    u8 page;                // 0x35
    s16 lastStep;           // 0x36
    s16 step;               // 0x38
    u8 pad3A[2];
    s32 pictureStart;       // 0x3C
    s32 pictureJump;        // 0x40
    const EndingPictureRecord* picture;  // 0x44
    u8 partsLoaded;         // 0x48
    u8 pad49;
    s16 endTimer;           // 0x4A
};
static_assert(offsetof(EndingCreditsProc, position) == 0x30 && offsetof(EndingCreditsProc, picture) == 0x44 &&
              offsetof(EndingCreditsProc, endTimer) == 0x4A && sizeof(EndingCreditsProc) <= sizeof(Proc));
enum : u8 { CREDITS_PAUSED = 1, CREDITS_LOADING = 2, CREDITS_PENDING = 4 };

extern const ProcCmd ProcScr_EndingCredits[];
extern const ProcCmd ProcScr_EndingCredits_BlendCGMaybe[];
extern const ProcCmd gProcScr_EndingTurnRecord[];
extern const ProcCmd gProcScr_FinScreen[];

void StartEndingCredits(struct Proc* parent);
void StartEndingTurnRecordScreen(struct Proc* parent);
void StartFinScreen(struct Proc* parent);

// The credits row of a page (null past the table); its picture for a route mode.
const EndingCreditsRow* GetEndingCreditsRow(int page);
const EndingPictureRecord* EndingPictureFor(const EndingCreditsRow* row, int routeMode);
// The first row after `page` (up to row 21) with a picture, or -1.
int FindNextEndingPicture(int page);
// The cross-fade's second-target weight at step a (1-119) of the fade in.
int EndingBlendWeight(int a);

// One line of the turn record.
enum TurnRecordLineKind : u8 { TURN_LINE_CHAPTER, TURN_LINE_BLANK, TURN_LINE_TOTAL, TURN_LINE_END };
struct TurnRecordLine {
    u8 kind;
    u8 chapter;
    u16 labelMsg;      // 346, 343, 344's chapter label, or 345
    s16 number;        // the chapter's number (-1 none)
    u16 turns;
};
// The line of slot `slot` of `count` used slots (lines past the slots: a blank, the total, a
// blank, the end); `consumed` gets the slots it uses (2 for a final chapter in two parts).
TurnRecordLine TurnRecordLineFor(int slot, int count, int blankLinesAfter, int* consumed);

// Event routines the ending's script calls.
void EvAsm_StartEndingCredits(EventEngineProc* engine);
void EvAsm_StartEndingTurnRecord(EventEngineProc* engine);
void EndingNop_EventCC();
void EndingNop_EventCD();
void EndingNop_WmSkip();
