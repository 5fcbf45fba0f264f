// The world map's roads as a graph: the node links rebuilt from the open roads and the road
// search that plans the lord's walks.
#pragma once
#include "port/types.h"
#include <cstddef>

struct GmData;
struct GmPathList;

constexpr int kGmLinkMax = 7;
constexpr int kGmSearchDepth = 16;

// One node's neighbours, in the order their roads were opened.
struct GmNodeLinks {
    u8 count;
    u8 nodes[kGmLinkMax];
};
static_assert(sizeof(GmNodeLinks) == 8);

// The search's record: the best road found and the one being tried (entry 0 the start), the
// best road's number of steps (16: none found) and, in the monster mode, the fewest steps
// taken after entering a monster's node.
struct GmPathSearch {
    u8 best[kGmSearchDepth];
    u8 working[kGmSearchDepth];
    s32 bestLength;
    s32 fewestMonsterSteps;
};
static_assert(sizeof(GmPathSearch) == 40 && offsetof(GmPathSearch, bestLength) == 32);

// Clears the 29 rows, then adds both ends of every open road (the lists' order) to each
// other's row. A neighbour already in a row is not added again; an 8th is dropped (logged).
void RefreshGmNodeLinksExt(const GmData* state, GmNodeLinks* links);
// The first road joining a and b (ids 0-31); *outReversed 1 when a is its node B. -1 none.
int GetGmPathBetweenNodes(int a, int b, int* outReversed);
// The number of waypoints of a road (0 for a straight walk).
int GetGmPathWaypointCount(int pathId);

// Fills gGmSkirmishNodeList (count, then nodes) from the state's monster slots 4-6.
void GmBuildSkirmishNodeList(u8* list);
bool GmNodeListContains(const u8* list, int node);
// Finds the shortest road from start to target over the current links (gGmNodeLinks) into
// gGmPathSearch. The plain mode never passes a monster's node; the other may, and takes the
// road with the fewest steps after the first monster. 1 when a road exists.
int GmFindPath(int start, int target, int throughMonsters);
// Nodes on the best road (start included), and node i of it.
int GetGmPathLength();
int GetGmPathNode(int i);
