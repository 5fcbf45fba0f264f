// The world map's fixed tables: its places (nodes), the roads between them with their
// waypoints, the nodes monsters appear on, the L-key cycle orders and the node songs. They are
// program data supplied with the content set (worldmap.txt, compiled by contentgen).
#pragma once
#include "port/types.h"
#include <cstddef>

constexpr int kWmNodeRows = 29;
constexpr int kWmPathRows = 32;
constexpr int kWmSpawnRows = 9;
constexpr int kWmNodeNone = 255;
constexpr int kWmWaypointMax = 6;

// A waypoint of a road's walk: reached at `timeShare` of the walk (0-4096, from node A); a
// negative share ends the list.
struct WMPathWaypoint {
    s16 timeShare;
    s16 reserved;
    s16 x;
    s16 y;
};
static_assert(sizeof(WMPathWaypoint) == 8);

// One node row (32 bytes).
struct WMNodeEntry {
    u8 kindStory;        // 0x00: the kind while the node is the story node (3 a dungeon)
    u8 kindOther;        // 0x01: the kind otherwise
    u8 iconStory;        // 0x02: icon rows (story node, otherwise)
    u8 iconOther;        // 0x03
    u8 chapter[2];       // 0x04: the chapter on routes other than 3, on route 3 (255 none)
    s16 flag;            // 0x06: the event flag choosing the following node (-1 none)
    u8 nextClear[2];     // 0x08: the following node while the flag is clear (route pair)
    u8 nextSet[2];       // 0x0A: the same while it is set; 255 none
    const u16* shops[3]; // 0x0C: armory, vendor, secret shop (0-ended item lists)
    s16 x;               // 0x18: the node's map pixel
    s16 y;               // 0x1A
    u16 nameMsg;         // 0x1C
    u8 seaFlag;          // 0x1E: bit 0 a sea node
    u8 reserved;
};
static_assert(sizeof(WMNodeEntry) == 32);
static_assert(offsetof(WMNodeEntry, chapter) == 0x04 && offsetof(WMNodeEntry, flag) == 0x06);
static_assert(offsetof(WMNodeEntry, nextSet) == 0x0A && offsetof(WMNodeEntry, shops) == 0x0C);
static_assert(offsetof(WMNodeEntry, x) == 0x18 && offsetof(WMNodeEntry, nameMsg) == 0x1C);

// One road row (12 bytes): its drawing data in the cartridge, its end nodes A and B, and its
// waypoints (null: a straight walk).
struct WMPathEntry {
    u32 routeData;
    u8 nodes[2];
    u16 reserved;
    const WMPathWaypoint* waypoints;
};
static_assert(sizeof(WMPathEntry) == 12);
static_assert(offsetof(WMPathEntry, nodes) == 4 && offsetof(WMPathEntry, waypoints) == 8);

extern const WMNodeEntry gWMNodeData[kWmNodeRows];
extern const WMPathEntry gWMPathData[kWmPathRows];
extern const u8 gWMMonsterSpawnLocations[kWmSpawnRows];
extern const int gWMMonsterSpawnsSize;
// [0] routes other than 3, [1] route 3.
extern const u8 gWMNodeCycleOrder[2][kWmNodeRows];
// Per story node: the song on routes other than 3, on route 3.
extern const u16 gWMSongTable[kWmNodeRows][2];
