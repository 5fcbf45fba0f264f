// The support screen's lists: the characters with support partners, from the running game's
// units (the preparations) or from the save memory's global record (the extras), their
// partners' levels and the colours of their names; and the sub-screen's partner rows.
#pragma once
#include <stddef.h>
#include "game/engine/text.h"
#include "port/types.h"

struct SupportScreenUnit {
    u8 charId;
    u8 classId;
    u8 levels[7];          // per partner slot, 0-3
    u8 partnerClass[7];
    u8 partnerFlag[7];     // 1 known / present
};
static_assert(sizeof(SupportScreenUnit) == 23);
// One row for every character id that can have partners (ids 1-255); the listing stops there.
constexpr int kSupportScreenMaxRows = 255;
extern "C" SupportScreenUnit sSupportScreenUnits[kSupportScreenMaxRows];

void SupportScreen_SetupUnits(int fromPrep);
int GetSupportScreenPartnerCount(int row);
int GetSupportScreenPartnerCharId(int row, int slot);
// The name's colour: 0 grey (nothing reached), 1 white, 2 green (all reached).
enum { SUPPORT_STATUS_NONE = 0, SUPPORT_STATUS_SOME = 1, SUPPORT_STATUS_ALL = 2 };
int GetSupportScreenSupportStatus(int row, int fromPrep);
int GetNextSupportScreenUnit(int row);
int GetPreviousSupportScreenUnit(int row);

// The sub-screen's partners of a row: flag 0 unseen or absent, 1 present, 2 present but dead;
// the levels still possible; the cursor (bits 2-4 the partner row, bits 0-1 the level column).
struct SupportSubScreenPartners {
    u8 count;
    u8 flag[7];
    u8 level[7];
    u8 remaining;
    u8 reachedKnown;       // levels reached with known partners
    u8 cursor;
};
void SupportSubScreen_BuildPartners(int fromPrep, int row, SupportSubScreenPartners* out);
// From the cursor's partner row, stepping by step: the first known partner with a level; the
// cursor stays when there is none.
void SupportSubScreen_MoveCursorToNextValidUnit(const SupportSubScreenPartners* partners, u8* cursor, int step);

// ---- The screens ----

// The texts of both screens: the grid's names (list row r uses lines (r % 7) * 3 ..), its
// title and collection line; the sub-screen's partner names, level letters and header.
constexpr int kSupportScreenNameLines = 21;
struct SupportScreenTexts {
    Text names[kSupportScreenNameLines];
    Text title, collection, suffix;
    Text partners[7], letters[7];
    Text header[3];
};
static_assert(sizeof(SupportScreenTexts) == 41 * 8);

struct Proc;
struct ProcCmd;

// The main screen's proc: the grid of names three to a row.
struct SupportScreenProc {
    u8 header[41];
    u8 fromPrep;           // 0x29
    u8 selected;           // the list index of the name under the hand
    s8 scrollDir;          // -1, 0, 1
    s16 scroll;            // 0x2C: pixels, rows of 16
    s16 pending;           // the row to select when the screen rebuilds (-1 none)
    u8 helpOpen;           // 0x30
};
static_assert(offsetof(SupportScreenProc, scroll) == 0x2C && sizeof(SupportScreenProc) <= 108);

// The sub-screen's proc: one character's partners.
struct SupportSubScreenProc {
    u8 header[41];
    u8 row;                // 0x29: the character row shown
    u8 fromPrep;
    s8 swapOffset;         // the page's offset in pixels while it slides
    u8 slideFrame;         // 0x2C
    s8 slideDir;           // 1 to the next character (R), -1 to the previous (L)
    u16 song;              // the song of the conversation being played (0 none)
    SupportSubScreenPartners partners;   // 0x30
};
static_assert(offsetof(SupportSubScreenProc, partners) == 0x30 && sizeof(SupportSubScreenProc) <= 108);

extern const ProcCmd gProcScr_SupportScreen[];
extern const ProcCmd gProcScr_SupportUnitSubScreen[];

// The screen from the extras (the global record) or from the preparations (the game's units),
// a blocking child of the caller.
void StartSupportScreen(struct Proc* parent);
void StartSupportScreenFromPrepScreen(struct Proc* parent);
void StartSupportUnitSubScreen(int fromPrep, int row, struct Proc* parent);
// The row a running support screen selects when it rebuilds.
void SupportScreen_SetPendingIndex(int index);
// The sub-screen's palette 13: palette 12 at half brightness (the unseen partners' sprites).
void SupportSubScreen_MakeDimmedObjPalette();
