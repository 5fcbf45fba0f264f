// The world-map state inside game and suspend saves: a 36-byte pack of what the world map needs
// to come back (node and road bits, unit slots, camera, flags, skirmish choice).
#pragma once
#include "port/types.h"
#include <cstddef>

struct GmData;

struct WorldMapSavePack {
    u32 nodeBits[2];   // 0: node j: bit 2j shown, bit 2j+1 story node (bits 58-63 zero)
    u32 pathBits;      // 8: bit p for every open road p
    u16 units[7];      // 12: bit 0 flag 0, bits 1-6 node, bit 7 flag 1, bits 8-15 id low byte
    u8 xCamera;        // 26
    u8 yCamera;        // 27
    u8 flags;          // 28: bits 0-1 world-map flags 1-2, bits 2-3 flags 4-5
    u8 skirmish[3];    // 29: the monster variants of slots 4-6
    u8 skirmishSlot;   // 32
    u8 reserved[3];    // 33
};
static_assert(sizeof(WorldMapSavePack) == 36);
static_assert(offsetof(WorldMapSavePack, units) == 12 && offsetof(WorldMapSavePack, flags) == 28);
static_assert(offsetof(WorldMapSavePack, skirmish) == 29 && offsetof(WorldMapSavePack, skirmishSlot) == 32);

// Builds the pack from a world-map state, and applies one to it (only the packed bits change).
void PackWorldMap(WorldMapSavePack* pack, const GmData* state);
void UnpackWorldMap(const WorldMapSavePack* pack, GmData* state);

// The parts of the pack, one group of fields each.
void WriteWorldMapNodes(WorldMapSavePack* pack, const GmData* state);
void ReadWorldMapNodes(const WorldMapSavePack* pack, GmData* state);
void WriteWorldMapPaths(WorldMapSavePack* pack, const GmData* state);
void ReadWorldMapPaths(const WorldMapSavePack* pack, GmData* state);
void WriteWorldMapUnits(WorldMapSavePack* pack, const GmData* state);
void ReadWorldMapUnits(const WorldMapSavePack* pack, GmData* state);
void WriteWorldMapSkirmishes(WorldMapSavePack* pack, const GmData* state);
void ReadWorldMapSkirmishes(const WorldMapSavePack* pack, GmData* state);

// Save memory: the pack at a block address (write-and-verify), read back, or the pack of a
// new game (all zero but flags 2, 4 and 5).
void WriteWorldMapStuff(void* dest, const GmData* state);
void ReadWorldMapStuff(const void* src, GmData* state);
void ClearWorldMapStuff(void* dest);

// The monster random state (three u16) out of and into the running world-map state.
void StoreGMMonsterRnState(u16* buffer);
void LoadGMMonsterRnState(const u16* buffer);
