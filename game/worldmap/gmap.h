// The world map between chapters.
#pragma once
#include "port/types.h"
#include <cstddef>

void GmDataInit();

// One unit slot of the world-map state: flags (bit 0 shown, bit 1 id is a class), its node, and
// the character or class id (0 = empty).
struct GmUnit {
    u8 state;
    u8 location;
    u16 id;
};
static_assert(sizeof(GmUnit) == 4);

// One node state: byte 0 bit 0 shown, bit 1 the pending story node.
struct GmNode {
    u8 state;
    u8 reserved[3];
};
static_assert(sizeof(GmNode) == 4);

constexpr int kGmUnitCount = 7;
constexpr int kGmNodeCount = 29;
constexpr int kGmPathMax = 32;

// The open roads in the order they were opened (free entries 0xFF).
struct GmPathList {
    u8 ids[kGmPathMax];
    s8 count;
};
static_assert(sizeof(GmPathList) == 33);

// The world-map state (gGMData, 212 bytes): event commands and the save packer use these
// offsets, so the layout is fixed.
struct GmData {
    u8 state;                    // 0x00: bit 0 running, 1 visit begun, 2 minimap, 3 big map,
                                 //       4-5 minimap corner, 6 skip, 7 no fade
    s8 cursorState;              // 0x01
    s16 xCamera;                 // 0x02
    s16 yCamera;                 // 0x04
    u8 reserved06[2];
    s32 xCursor;                 // 0x08 (8.8 fixed point)
    s32 yCursor;                 // 0x0C
    GmUnit units[kGmUnitCount];  // 0x10
    u8 reserved2C[4];
    GmNode nodes[kGmNodeCount];  // 0x30
    GmPathList openPaths;        // 0xA4
    u8 reservedC5[3];
    u8 prevStoryNode;            // 0xC8
    u8 monsterVariant[3];        // 0xC9: for monster slots 4-6
    u8 skirmishSlot;             // 0xCC
    u8 nodeMenuItem;             // 0xCD
    u16 monsterRn[3];            // 0xCE: the random state of the monster placement
};
static_assert(sizeof(GmData) == 212);
static_assert(offsetof(GmData, units) == 0x10 && offsetof(GmData, nodes) == 0x30);
static_assert(offsetof(GmData, openPaths) == 0xA4 && offsetof(GmData, prevStoryNode) == 0xC8);
static_assert(offsetof(GmData, monsterVariant) == 0xC9 && offsetof(GmData, monsterRn) == 0xCE);

// Empties the open-road list (32 entries of 0xFF, count 0).
void GmPathsInit(GmPathList* list);
// Appends a road to the open list and rebuilds the node links; 1 (and no change) when full or
// when the id names no road (0-31).
int AddGmPath(GmData* state, GmPathList* list, int pathId);
// Removes a road (a negative id: the last one opened) and rebuilds the links; 1 (and no change)
// when the list is empty or the road is not open.
int RemoveGmPath(GmData* state, GmPathList* list, int pathId);
// Rebuilds the node links (gGmNodeLinks) from the open roads.
void RefreshGmNodeLinks(GmData* state);
// The three halfwords of the monster random state, out of and into the world-map state.
void GetGmMonsterRnState(const GmData* state, u16* out);
void SetGmMonsterRnState(GmData* state, const u16* in);

// The first of monster slots 4-6 standing on the node, -1 none.
int GetGmSkirmishUnitAtNode(int node);
// A monster stands on the node and it is not the story node.
bool WorldMap_IsMonsterAtNonStoryNode(int node);
// The node's chapter for the running route; its following node (flag and route), -1 none;
// entry i of the route's L-key order.
int WMLoc_GetChapterId(int node);
int WMLoc_GetNextLocId(int node);
int WMLoc_GetNodeInCycleOrder(int i);
// Clears the story-node bit of every node.
void ResetGmStoryNode();
// The lowest node both shown and the story node, -1 none.
int GetNextUnclearedNode(const GmData* state);
// The world-map node of a chapter (tower and ruin floors fold to their first), -1 none.
int GetPlayChapterId(int chapter);
// The chapter a save slot's title shows for a world-map state (the save menu).
int GetChapterIndexOnWmNode(const GmData* state);
const char* GetWorldMapNodeName(int node);
// One node-icon row (16 bytes): its sprite tiles (from the icons' tile base) and shape, the
// anchor and size of its box, the story marker's offset from the node.
struct WMNodeIconEntry {
    u32 tileOffset;
    const u16* object;
    u8 anchorX, anchorY, width, height;
    s8 markerX, markerY;
    u8 reserved[2];
};
static_assert(sizeof(WMNodeIconEntry) == 16);
constexpr int kWmNodeIconRows = 17;
extern const WMNodeIconEntry gWMNodeIconData[kWmNodeIconRows];
// The icon row a node shows now (story or other), null for a row beyond the table.
const WMNodeIconEntry* GetWmNodeIconRow(int node, const GmData* state);
// The lowest shown node whose icon box (padded) holds the point, -1 none.
int GetNodeAtPosition(const GmData* state, int x, int y, int padX, int padY);
// The chapter's node is a monster place and not the pending story node (unless post-game).
bool IsChapterMonsterSpawnActive(int chapter);
// 0 player, 1 enemy, 2 other: the faction a unit slot's figure is drawn in.
int GetGmUnitDefaultFaction(int slot);

u16 GetWMScaledDistance(int x1, int y1, int x2, int y2, int shift);
void GetWMCenteredCameraPosition(int x, int y, s16* outX, s16* outY);
int GetWMCursorScreenQuadrant(int up, int down, int left, int right);

#include "game/engine/proc.h"
extern const ProcCmd ProcScr_WorldMapWrapper[];
void EndWM();
void StartLinkArenaMainMenu(struct Proc* parent);
void CallEraseSaveEvent(struct Proc* parent);

// The chapter of the next uncleared world-map node of the current route, -1 if none.
int GetNextUnclearedChapter();

// 0 story map, 1 dungeon, 2 skirmish or a map no node leads to.
int GetBattleMapKind();
