// The link arena's block of save memory (block 5). Every writer rewrites the block header, so
// the block stays whole and checksummed. Team and row indices come from menus and from the
// link transfer: out-of-range ones touch nothing, and every name handed out ends in a NUL.
#include "game/save/arenasave.h"
#include <cstring>
#include "game/engine/msg.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

// Stores ten named teams, a config word and a ranking table at fixed offsets in one save block,
// and reads each of them back on its own. Writers change their own field first and finish with
// WriteMultiArenaHeader; readers go straight to the field, and validity is asked separately
// through IsMultiArenaSaveValid. A slot counts as filled when the first byte of its name is not
// zero, whatever its units hold. Name reads, team reads, wipes, copies and swaps pass slots
// through shared global buffers, so a later call overwrites what an earlier one left there.
const MultiArenaRankEntry gInitialMultiArenaRankings[kMultiArenaRankCount] = {
    {0xC84, {}}, {0xB54, {}}, {0xA04, {}}, {0x8D8, {}}, {0x788, {}},
    {0x659, {}}, {0x50D, {}}, {0x3DD, {}}, {0x28D, {}}, {0x15D, {}},
};
// Entry r is the message that names row r of gInitialMultiArenaRankings, so the two tables must
// keep the same order. Points start at bit 5 of a row's bits: 0xC84 is 3204, or 100 points, and
// the rows fall by ten to 0x15D, 349, or 10 points.
const u16 sArenaCpTeamNameLut[kMultiArenaRankCount] = {703, 716, 737, 705, 732, 733, 707, 708, 715, 738};

namespace {

constexpr u16 kNewMultiArenaConfig = 7;

u8* BlockAddr() {
    return static_cast<u8*>(GetSaveWriteAddr(SAVEBLOCK_MULTIARENA));
}

// Slots are 196 bytes apart: team 3 starts 588 bytes into the block, and its third unit at 588 +
// 16 + 2 * 36 = 676. The index is not checked here, so callers test TeamInRange first.
u8* TeamAddr(int team) {
    return BlockAddr() + offsetof(MultiArenaSaveBlock, teams) + sizeof(MultiArenaTeam) * team;
}

bool TeamInRange(int team) {
    return team >= 0 && team < kMultiArenaTeamCount;
}

// Called after the data writes, so the header is renewed once the new contents are in place. The
// memset keeps stray stack bytes out of the fields not set here.
void WriteMultiArenaHeader() {
    SaveBlockInfo header;
    std::memset(&header, 0, sizeof(header));
    header.magic = kMultiArenaSaveMagic;
    header.kind = SAVEBLOCK_KIND_MULTIARENA;
    WriteSaveBlockInfo(&header, SAVEBLOCK_MULTIARENA);
}

// At most size - 1 bytes of src, the rest of dest zero: the last byte always ends the name.
void CopyName(char* dest, const char* src, int size) {
    // A null src leaves the zeroes standing and so gives an empty name. With size 16, a 20-byte
    // name keeps its first 15 bytes.
    std::memset(dest, 0, size);
    if (src)
        std::memcpy(dest, src, strnlen(src, size - 1));
}

// The 15 name bytes of a team slot from a caller's name.
void WriteTeamNameBytes(int team, const char* name) {
    char bytes[kMultiArenaTeamNameLen + 1];
    CopyName(bytes, name, sizeof(bytes));
    // Byte 15 of the slot is not written; CopyTeamNameOut does not read it either and adds the NUL
    // itself.
    WriteAndVerifySramFast(bytes, TeamAddr(team), kMultiArenaTeamNameLen);
}

void ReadTeam(int team, MultiArenaTeam* buffer) {
    ReadSramFast(TeamAddr(team), buffer, sizeof(*buffer));
}

void WriteTeam(int team, const MultiArenaTeam* buffer) {
    WriteAndVerifySramFast(buffer, TeamAddr(team), sizeof(*buffer));
}

void CopyTeamNameOut(const MultiArenaTeam* team, char* nameOut) {
    std::memcpy(nameOut, team->name, kMultiArenaTeamNameLen);
    nameOut[kMultiArenaTeamNameLen] = 0;
}

}  // namespace

void WriteNewMultiArenaSave() {
    MultiArenaTeam empty;
    std::memset(&empty, 0, sizeof(empty));
    for (int team = 0; team < kMultiArenaTeamCount; team++) {
        WriteAndVerifySramFast(empty.units, TeamAddr(team) + offsetof(MultiArenaTeam, units),
                               sizeof(empty.units));
        WriteAndVerifySramFast(empty.name, TeamAddr(team), kMultiArenaTeamNameLen);
    }
    u16 config = kNewMultiArenaConfig;
    WriteAndVerifySramFast(&config, BlockAddr() + offsetof(MultiArenaSaveBlock, config), sizeof(config));

    // The rows are not cleared first, but bits and CopyName together fill all 20 bytes of each row
    // before it is saved.
    MultiArenaRankEntry rows[kMultiArenaRankCount];
    for (int r = 0; r < kMultiArenaRankCount; r++) {
        rows[r].bits = gInitialMultiArenaRankings[r].bits;
        const char* text = GetStringFromIndexInBuffer(sArenaCpTeamNameLut[r],
                                                      reinterpret_cast<char*>(gGenericBuffer));
        // The text may lie in gGenericBuffer, which the next pass reuses, so it is copied into the
        // row at once.
        CopyName(rows[r].name, text, kMultiArenaRankNameLen);
    }
    WriteAndVerifySramFast(rows, BlockAddr() + offsetof(MultiArenaSaveBlock, rankings), sizeof(rows));
    WriteMultiArenaHeader();
}

int ReadMultiArenaSaveTeamRaw(int team, MultiArenaTeam* buffer) {
    if (!TeamInRange(team)) {
        std::memset(buffer, 0, sizeof(*buffer));
        return 0;
    }
    ReadTeam(team, buffer);
    return buffer->name[0] != 0;
}

// nameOut is written only when the result is 1; for an empty or out-of-range slot it keeps its old
// contents.
int ReadMultiArenaSaveTeamName(int team, char* nameOut) {
    if (!ReadMultiArenaSaveTeamRaw(team, &gMultiArenaSaveTeamBufA))
        return 0;
    CopyTeamNameOut(&gMultiArenaSaveTeamBufA, nameOut);
    return 1;
}

int ReadMultiArenaSaveTeam(int team, Unit* units, char* nameOut) {
    if (!TeamInRange(team)) {
        nameOut[0] = 0;
        return 0;
    }
    MultiArenaTeam* buffer = &gMultiArenaSaveTeamBufA;
    ReadTeam(team, buffer);
    CopyTeamNameOut(buffer, nameOut);
    // Units are unpacked straight from save memory, not from the buffer, and all five are loaded
    // even when the slot turns out to be empty. units must have room for five.
    for (int i = 0; i < kMultiArenaTeamUnits; i++)
        LoadSavedUnit(TeamAddr(team) + offsetof(MultiArenaTeam, units) + sizeof(GameSavePackedUnit) * i,
                      &units[i]);
    return buffer->name[0] != 0;
}

// units must point at five units. A null or empty name still stores them, but the slot then reads
// as empty.
void WriteMultiArenaSaveTeam(int team, Unit* units, const char* name) {
    if (!TeamInRange(team))
        return;
    WriteTeamNameBytes(team, name);
    for (int i = 0; i < kMultiArenaTeamUnits; i++)
        WriteGameSavePackedUnit(&units[i],
                                TeamAddr(team) + offsetof(MultiArenaTeam, units) + sizeof(GameSavePackedUnit) * i);
    WriteMultiArenaHeader();
}

void WriteMultiArenaSaveTeamName(int team, const char* name) {
    if (!TeamInRange(team))
        return;
    WriteTeamNameBytes(team, name);
    WriteMultiArenaHeader();
}

void WipeMultiArenaSaveTeam(int team) {
    if (!TeamInRange(team))
        return;
    std::memset(&gMultiArenaSaveTeamBufA, 0, sizeof(gMultiArenaSaveTeamBufA));
    WriteTeam(team, &gMultiArenaSaveTeamBufA);
    WriteMultiArenaHeader();
}

void CopyMultiArenaSaveTeam(int from, int to) {
    if (!TeamInRange(from) || !TeamInRange(to))
        return;
    ReadTeam(from, &gMultiArenaSaveTeamBufA);
    WriteTeam(to, &gMultiArenaSaveTeamBufA);
    WriteMultiArenaHeader();
}

void SwapMultiArenaSaveTeams(int a, int b) {
    if (!TeamInRange(a) || !TeamInRange(b))
        return;
    // Both slots are read before either is written; with a single buffer, writing slot a would
    // destroy the team that slot b has yet to receive.
    ReadTeam(a, &gMultiArenaSaveTeamBufA);
    ReadTeam(b, &gMultiArenaSaveTeamBufB);
    WriteTeam(a, &gMultiArenaSaveTeamBufB);
    WriteTeam(b, &gMultiArenaSaveTeamBufA);
    WriteMultiArenaHeader();
}

void WriteMultiArenaSaveRankings(const MultiArenaRankEntry* rows) {
    MultiArenaRankEntry copy[kMultiArenaRankCount];
    // The NULs are forced into a copy because the caller's rows are const. rows must hold all ten
    // entries, as the whole table is replaced.
    std::memcpy(copy, rows, sizeof(copy));
    for (MultiArenaRankEntry& row : copy)
        row.name[kMultiArenaRankNameLen - 1] = 0;
    WriteAndVerifySramFast(copy, BlockAddr() + offsetof(MultiArenaSaveBlock, rankings), sizeof(copy));
    WriteMultiArenaHeader();
}

void ReadMultiArenaSaveRankings(MultiArenaRankEntry* rows) {
    ReadSramFast(BlockAddr() + offsetof(MultiArenaSaveBlock, rankings), rows,
                 sizeof(MultiArenaRankEntry) * kMultiArenaRankCount);
    for (int r = 0; r < kMultiArenaRankCount; r++)
        rows[r].name[kMultiArenaRankNameLen - 1] = 0;
}

void WriteMultiArenaSaveConfig(u16 value) {
    WriteAndVerifySramFast(&value, BlockAddr() + offsetof(MultiArenaSaveBlock, config), sizeof(value));
    WriteMultiArenaHeader();
}

void ReadMultiArenaSaveConfig(u16* out) {
    ReadSramFast(BlockAddr() + offsetof(MultiArenaSaveBlock, config), out, sizeof(*out));
}

int IsMultiArenaSaveValid(int block) {
    return ReadSaveBlockInfo(nullptr, block);
}

// Ready means a valid block with at least one named team. A block fresh from
// WriteNewMultiArenaSave has rankings and a config but only empty slots, so it gives 0.
int IsMultiArenaSaveReady() {
    if (!IsMultiArenaSaveValid(SAVEBLOCK_MULTIARENA))
        return 0;
    for (int team = 0; team < kMultiArenaTeamCount; team++) {
        u8 first;
        ReadSramFast(TeamAddr(team), &first, 1);
        if (first)
            return 1;
    }
    return 0;
}
