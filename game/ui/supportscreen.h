// The support screen's lists: the characters with support partners, from the running game's
// units (the preparations) or from the save memory's global record (the extras), their
// partners' levels and the colours of their names; and the sub-screen's partner rows.
#pragma once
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
