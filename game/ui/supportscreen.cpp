// The support screen's lists: rows of the characters with partners from either source, the
// colours of their names, stepping between rows, and the sub-screen's partner rows.
#include "game/ui/supportscreen.h"
#include <string.h>
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/save/gsupport.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"

namespace {

const SupportData* SupportOf(int charId) {
    const CharacterData* c = GetCharacterData(charId);
    return c ? c->supportData : nullptr;
}
int PartnerCountOf(int charId) {
    const SupportData* s = SupportOf(charId);
    return s ? (s->supportCount < 7 ? s->supportCount : 7) : 0;
}

// The first unit of the character among the player's (indices 1-63), or null.
Unit* FirstUnitOf(int charId, u32 excluded) {
    for (int index = 1; index < 64; index++) {
        Unit* u = GetUnit(index);
        if (UNIT_IS_VALID(u) && UNIT_CHAR_ID(u) == charId && !(u->state & excluded)) return u;
    }
    return nullptr;
}

int GetSupportClassForCharId(int charId) {
    if (Unit* u = FirstUnitOf(charId, 0x10004)) return UNIT_CLASS_ID(u);
    const CharacterData* c = GetCharacterData(charId);
    return c ? c->defaultClass : 0;
}

SupportScreenUnit* NewRow(int charId, int classId) {
    if (sSupportScreenUnitCount >= kSupportScreenMaxRows) return nullptr;
    SupportScreenUnit* row = &sSupportScreenUnits[sSupportScreenUnitCount++];
    memset(row, 0, sizeof *row);
    row->charId = (u8)charId;
    row->classId = (u8)classId;
    return row;
}

}  // namespace

void SupportScreen_SetupUnits(int fromPrep) {
    memset(sSupportScreenUnits, 0, sizeof sSupportScreenUnits);
    sSupportScreenUnitCount = 0;
    if (fromPrep) {
        bool present[256] = {};
        for (int index = 1; index < 64; index++) {
            Unit* u = GetUnit(index);
            if (UNIT_IS_VALID(u) && !(u->state & 0x10004)) present[UNIT_CHAR_ID(u)] = true;
        }
        for (int index = 1; index < 64; index++) {
            Unit* u = GetUnit(index);
            if (!UNIT_IS_VALID(u) || (u->state & 0x10004) || PartnerCountOf(UNIT_CHAR_ID(u)) == 0) continue;
            SupportScreenUnit* row = NewRow(UNIT_CHAR_ID(u), UNIT_CLASS_ID(u));
            if (!row) break;
            for (int slot = 0; slot < PartnerCountOf(row->charId); slot++) {
                const int partner = SupportOf(row->charId)->characters[slot];
                row->levels[slot] = (u8)GetUnitSupportLevel(u, slot);
                row->partnerClass[slot] = (u8)GetSupportClassForCharId(partner);
                row->partnerFlag[slot] = present[partner] ? 1 : 0;
            }
        }
        return;
    }
    GlobalSaveInfo info;
    if (!ReadGlobalSaveInfo(&info)) memset(&info, 0, sizeof info);
    // Character 0 is nobody, and a character without a record has no partners.
    for (int charId = 1; charId < 256; charId++) {
        const CharacterData* c = GetCharacterData(charId);
        if (!c || !GGM_IsCharacterKnown(charId, &info) || PartnerCountOf(charId) == 0) continue;
        SupportScreenUnit* row = NewRow(charId, c->defaultClass);
        if (!row) break;
        GetGlobalSupportListFromSave(charId, row->levels, &info);
        for (int slot = 0; slot < PartnerCountOf(charId); slot++) {
            const int partner = SupportOf(charId)->characters[slot];
            const CharacterData* p = GetCharacterData(partner);
            row->partnerClass[slot] = p ? p->defaultClass : 0;
            row->partnerFlag[slot] = GGM_IsCharacterKnown(partner, &info) ? 1 : 0;
        }
    }
}

int GetSupportScreenPartnerCount(int row) {
    if (row < 0 || row >= sSupportScreenUnitCount) return 0;
    return PartnerCountOf(sSupportScreenUnits[row].charId);
}

int GetSupportScreenPartnerCharId(int row, int slot) {
    if (slot < 0 || slot >= GetSupportScreenPartnerCount(row)) return 0;
    return SupportOf(sSupportScreenUnits[row].charId)->characters[slot];
}

int GetSupportScreenSupportStatus(int row, int fromPrep) {
    const int count = GetSupportScreenPartnerCount(row);
    int total = 0, reachable = 0;
    for (int slot = 0; slot < count; slot++) {
        total += sSupportScreenUnits[row].levels[slot];
        reachable += GetUnitsAverageSupportValue(sSupportScreenUnits[row].charId, GetSupportScreenPartnerCharId(row, slot));
    }
    if (fromPrep ? total == 5 : total == reachable && total > 0) return SUPPORT_STATUS_ALL;
    return total > 0 ? SUPPORT_STATUS_SOME : SUPPORT_STATUS_NONE;
}

int GetNextSupportScreenUnit(int row) {
    if (sSupportScreenUnitCount <= 0) return 0;
    return row + 1 >= sSupportScreenUnitCount ? 0 : row + 1;
}
int GetPreviousSupportScreenUnit(int row) {
    if (sSupportScreenUnitCount <= 0) return 0;
    return row <= 0 ? sSupportScreenUnitCount - 1 : row - 1;
}

void SupportSubScreen_BuildPartners(int fromPrep, int row, SupportSubScreenPartners* out) {
    memset(out, 0, sizeof *out);
    out->count = (u8)GetSupportScreenPartnerCount(row);
    int total = 0, reachable = 0;
    for (int slot = 0; slot < out->count; slot++) {
        const int partner = GetSupportScreenPartnerCharId(row, slot);
        out->level[slot] = sSupportScreenUnits[row].levels[slot];
        total += out->level[slot];
        reachable += GetUnitsAverageSupportValue(sSupportScreenUnits[row].charId, partner);
        if (fromPrep) {
            Unit* u = FirstUnitOf(partner, 0x10000);
            out->flag[slot] = !u ? 0 : (u->state & US_DEAD) ? 2 : 1;
        } else {
            out->flag[slot] = sSupportScreenUnits[row].partnerFlag[slot];
            if (out->flag[slot]) out->reachedKnown = (u8)(out->reachedKnown + out->level[slot]);
        }
    }
    const int left = (fromPrep ? 5 : reachable) - total;
    out->remaining = (u8)(left > 0 ? left : 0);
    out->cursor = 0;
    // The cursor on the first known partner with a level: a search from row 0 that counts it.
    for (int slot = 0; slot < out->count; slot++)
        if (out->flag[slot] && out->level[slot] > 0) {
            out->cursor = (u8)(slot << 2);
            break;
        }
}

void SupportSubScreen_MoveCursorToNextValidUnit(const SupportSubScreenPartners* p, u8* cursor, int step) {
    int column = *cursor & 3;
    for (int slot = (*cursor >> 2 & 7) + step; slot >= 0 && slot < p->count; slot += step) {
        if (!p->flag[slot] || p->level[slot] == 0) continue;
        if (column >= p->level[slot]) column = p->level[slot] - 1;
        *cursor = (u8)(slot << 2 | column);
        return;
    }
}
