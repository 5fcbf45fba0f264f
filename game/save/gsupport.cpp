// The best support levels of the global save record and the support viewer's collection.
#include "game/save/gsupport.h"
#include <cstring>
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/event/evquote.h"
#include "game/save/sram.h"

namespace {

// The list ends at the entry where both ids are 0, so a scan goes on while either one is set.
struct SupportPair {
    u16 charA, charB;
};
// Pairs whose characters reach only level 2 with anyone else; ended by (0, 0). The one entry
// names no real character, so every real pair reaches 3.
const SupportPair sSupportUnkLut[] = {{256, 256}, {0, 0}};

// Four fields share a byte, lowest bits first: field 6 is byte 1, shift 4. A field outside 0-127
// reads as level 0, so callers can pass a search result unchecked.
int FieldLevel(const GlobalSaveInfo* record, int field) {
    if (field < 0 || field >= kGlobalSupportFields) return 0;
    return record->supportBits[field / 4] >> (2 * (field % 4)) & 3;
}

// The record to read: the caller's, else the global record read into `local` (all zero when
// it is not valid).
const GlobalSaveInfo* RecordOrGlobal(const GlobalSaveInfo* record, GlobalSaveInfo* local) {
    // The result may point at `local`, so the caller's buffer must live as long as the pointer is
    // used.
    if (record) return record;
    if (!ReadGlobalSaveInfo(local)) memset(local, 0, sizeof *local);
    return local;
}

bool HeldBack(int charId, int partner) {
    for (const SupportPair* p = sSupportUnkLut; p->charA || p->charB; p++) {
        // Being listed with this same partner does not hold a character back; only a listing with
        // somebody else does.
        if (p->charA == charId && p->charB != partner) return true;
        if (p->charB == charId && p->charA != partner) return true;
    }
    return false;
}

}  // namespace

int GetGlobalSupportField(int charA, int charB) {
    int i = 0;
    for (const SupportTalkEntry* e = GetSupportTalkList(); e->charA != kTalkListEnd; e++, i++)
        if ((e->charA == charA && e->charB == charB) || (e->charA == charB && e->charB == charA)) return i;
    // For an unlisted pair i is now the list length. All such pairs share that field.
    return i;
}

int UpdateBestGlobalSupportValue(int charA, int charB, int level) {
    GlobalSaveInfo info;
    if (!ReadGlobalSaveInfo(&info)) return 0;
    int field = GetGlobalSupportField(charA, charB);
    // A level above 3 would spill into the neighbouring pair's two bits.
    if (field >= kGlobalSupportFields || level < 0 || level > kGlobalSupportMaxLevel) return 0;
    // An equal or better stored level returns before any write to save memory.
    if (FieldLevel(&info, field) >= level) return 0;
    u8& byte = info.supportBits[field / 4];
    int shift = 2 * (field % 4);
    // Field 6 raised to level 2: the mask ~0x30 clears bits 4-5, then 2 << 4 sets 0x20, and the
    // other three pairs of the byte keep their levels.
    byte = (u8)((byte & ~(3 << shift)) | level << shift);
    WriteGlobalSaveInfo(&info);
    return 1;
}

int GetGlobalBestSupport(int charA, int charB, const GlobalSaveInfo* record) {
    GlobalSaveInfo local;
    return FieldLevel(RecordOrGlobal(record, &local), GetGlobalSupportField(charA, charB));
}

void GetGlobalSupportListFromSave(int characterId, u8 out[kGlobalSupportListMax], const GlobalSaveInfo* record) {
    GlobalSaveInfo local;
    // Cleared before the early return, so a character without support data yields all zeros.
    memset(out, 0, kGlobalSupportListMax);
    const CharacterData* character = GetCharacterData(characterId);
    const SupportData* support = character ? character->supportData : nullptr;
    if (!support) return;
    record = RecordOrGlobal(record, &local);
    int count = support->supportCount < kGlobalSupportListMax ? support->supportCount : kGlobalSupportListMax;
    for (int j = 0; j < count; j++)
        out[j] = (u8)FieldLevel(record, GetGlobalSupportField(characterId, support->characters[j]));
}

int GetUnitsAverageSupportValue(int charA, int charB) {
    return HeldBack(charA, charB) || HeldBack(charB, charA) ? 2 : kGlobalSupportMaxLevel;
}

int GetTotalAverageSupportValue() {
    int sum = 0;
    for (const SupportTalkEntry* e = GetSupportTalkList(); e->charA != kTalkListEnd; e++)
        sum += GetUnitsAverageSupportValue(e->charA, e->charB);
    return sum;
}

int GetTotalGlobalSupportValue(const GlobalSaveInfo* record) {
    GlobalSaveInfo local;
    record = RecordOrGlobal(record, &local);
    int sum = 0;
    for (int field = 0; field < kGlobalSupportFields; field++) sum += FieldLevel(record, field);
    return sum;
}

int GetTotalSupportCollection() {
    int stored = GetTotalGlobalSupportValue(nullptr);
    int maximum = GetTotalAverageSupportValue();
    // Also keeps an empty conversation list from dividing by zero below.
    if (stored == 0 || maximum == 0) return 0;
    int percent = stored * 100 / maximum;
    // Something stored never shows as 0: 1 of 300 rounds down to 0 and is reported as 1.
    if (percent == 0) return 1;
    return percent < 100 ? percent : 100;
}
