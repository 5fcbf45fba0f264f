// The world-map state inside game and suspend saves.
#include "game/save/gmsave.h"
#include <cstring>
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"

// World-map flag bits kept in the pack: 1-2 (visit begun, minimap) and 4-5 (minimap corner).
constexpr u8 kPackedFlagMask = 0x36;

void WriteWorldMapNodes(WorldMapSavePack* pack, const GmData* state) {
    pack->nodeBits[0] = pack->nodeBits[1] = 0;
    for (int j = 0; j < kGmNodeCount; j++) {
        // Each node keeps the low two bits of its state, 16 nodes to a word: node 17 goes to word
        // 1, bits 2-3. Two words leave room for 32 nodes.
        u32 bits = state->nodes[j].state & 3;
        pack->nodeBits[j / 16] |= bits << (2 * (j % 16));
    }
}

void ReadWorldMapNodes(const WorldMapSavePack* pack, GmData* state) {
    for (int j = 0; j < kGmNodeCount; j++) {
        u8 bits = (pack->nodeBits[j / 16] >> (2 * (j % 16))) & 3;
        // Only the two saved bits are replaced; the node's other state bits stay as they were.
        state->nodes[j].state = (u8)((state->nodes[j].state & ~3) | bits);
    }
}

void WriteWorldMapPaths(WorldMapSavePack* pack, const GmData* state) {
    pack->pathBits = 0;
    int count = state->openPaths.count;
    // Both the count and each id are bounded, so an unused 0xFF entry or a bad id cannot shift
    // past the mask.
    for (int i = 0; i < count && i < kGmPathMax; i++)
        if (state->openPaths.ids[i] < kGmPathMax)
            pack->pathBits |= 1u << state->openPaths.ids[i];
}

// The order in which the roads were opened is not kept: they come back by increasing id.
void ReadWorldMapPaths(const WorldMapSavePack* pack, GmData* state) {
    // The list is emptied first, so the saved roads replace the current ones instead of being
    // added to them.
    std::memset(state->openPaths.ids, 0xFF, sizeof(state->openPaths.ids));
    state->openPaths.count = 0;
    for (int p = 0; p < kGmPathMax; p++)
        if (pack->pathBits & (1u << p))
            AddGmPath(state, &state->openPaths, p);
}

void WriteWorldMapUnits(WorldMapSavePack* pack, const GmData* state) {
    for (int i = 0; i < kGmUnitCount; i++) {
        const GmUnit& unit = state->units[i];
        // Bit 0 is state bit 0, bits 1-6 the location, bit 7 state bit 1 and bits 8-15 the id.
        // State 3, location 5 and id 0x12 give 1 | 0x0A | 0x80 | 0x1200 = 0x128B. A location above
        // 63 loses its upper bits.
        pack->units[i] = (u16)((unit.state & 1) | ((unit.location & 0x3F) << 1) |
                               ((unit.state & 2) << 6) | ((unit.id & 0xFF) << 8));
    }
}

void ReadWorldMapUnits(const WorldMapSavePack* pack, GmData* state) {
    for (int i = 0; i < kGmUnitCount; i++) {
        GmUnit& unit = state->units[i];
        u16 packed = pack->units[i];
        // Shifting by 6 brings bit 7 back to bit 1: 0x128B gives 1 | 2 = 3. The upper six state
        // bits are kept.
        unit.state = (u8)((unit.state & ~3) | (packed & 1) | ((packed >> 6) & 2));
        unit.location = (packed >> 1) & 0x3F;
        unit.id = packed >> 8;
    }
}

void WriteWorldMapSkirmishes(WorldMapSavePack* pack, const GmData* state) {
    std::memcpy(pack->skirmish, state->monsterVariant, sizeof(pack->skirmish));
    pack->skirmishSlot = state->skirmishSlot;
}

void ReadWorldMapSkirmishes(const WorldMapSavePack* pack, GmData* state) {
    std::memcpy(state->monsterVariant, pack->skirmish, sizeof(pack->skirmish));
    state->skirmishSlot = pack->skirmishSlot;
}

void PackWorldMap(WorldMapSavePack* pack, const GmData* state) {
    // Zeroed first so that bytes no step below fills are saved as 0, not as leftover stack
    // contents.
    std::memset(pack, 0, sizeof(*pack));
    WriteWorldMapNodes(pack, state);
    WriteWorldMapPaths(pack, state);
    WriteWorldMapUnits(pack, state);
    pack->xCamera = (u8)state->xCamera;
    pack->yCamera = (u8)state->yCamera;
    // Closes the gap at bit 3: state bits 1-2 go to bits 0-1, and bits 4-5 to bits 2-3. State 0x22
    // packs as 1 | 2 << 2 = 9.
    pack->flags = (u8)(((state->state >> 1) & 3) | (((state->state >> 4) & 3) << 2));
    WriteWorldMapSkirmishes(pack, state);
}

// Updates the state in place, so bits that are not packed keep the values the caller had there.
void UnpackWorldMap(const WorldMapSavePack* pack, GmData* state) {
    ReadWorldMapNodes(pack, state);
    ReadWorldMapPaths(pack, state);
    ReadWorldMapUnits(pack, state);
    ReadWorldMapSkirmishes(pack, state);
    u8 flags = (u8)(((pack->flags & 3) << 1) | (((pack->flags >> 2) & 3) << 4));
    // The mask clears exactly the four bits that flags can set, so a saved 0 also turns a bit off.
    // A packed 9 gives back 0x22.
    state->state = (u8)((state->state & ~kPackedFlagMask) | flags);
    state->xCamera = pack->xCamera;
    state->yCamera = pack->yCamera;
}

void WriteWorldMapStuff(void* dest, const GmData* state) {
    WorldMapSavePack pack;
    PackWorldMap(&pack, state);
    WriteAndVerifySramFast(&pack, dest, sizeof(pack));
}

void ReadWorldMapStuff(const void* src, GmData* state) {
    WorldMapSavePack pack;
    ReadSramFast(src, &pack, sizeof(pack));
    UnpackWorldMap(&pack, state);
}

void ClearWorldMapStuff(void* dest) {
    WorldMapSavePack pack;
    std::memset(&pack, 0, sizeof(pack));
    // Unpacks to 4 | 0x30 = 0x34, with the visit bit clear.
    pack.flags = 0x0E;  // minimap shown, corner 3
    WriteAndVerifySramFast(&pack, dest, sizeof(pack));
}

void StoreGMMonsterRnState(u16* buffer) {
    // Works on the running gGmData, whereas the pack routines above take the state as an argument.
    GetGmMonsterRnState(&gGmData, buffer);
}

void LoadGMMonsterRnState(const u16* buffer) {
    SetGmMonsterRnState(&gGmData, buffer);
}
