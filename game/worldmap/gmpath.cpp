// The world map's node links and road search.
#include "game/worldmap/gmpath.h"
#include <cstring>
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// The open roads become one row of neighbours per node, and a depth-first search over those rows
// finds a route. gGmNodeLinks must be refreshed before GmFindPath, which rebuilds the monster list
// itself, resets the shared record gGmPathSearch and starts one of two recursive searches. They
// write the road being tried into working and copy an accepted one into best. GetGmPathLength and
// GetGmPathNode read that record, so a result lasts until the next GmFindPath.
constexpr int kMonsterSlotFirst = 4;

void AddLink(GmNodeLinks* row, int node, int neighbour) {
    for (int i = 0; i < row->count; i++)
        if (row->nodes[i] == neighbour) return;
    if (row->count >= kGmLinkMax) {
        PORT_LOG_LIMITED(8, "RefreshGmNodeLinks: node %d has %d neighbours already: %d not linked\n", node,
                         kGmLinkMax, neighbour);
        return;
    }
    // The order of entry settles ties: the search keeps the first of two equally long roads it
    // meets.
    row->nodes[row->count++] = (u8)neighbour;
}

// Reads the list GmFindPath has just rebuilt, so the answer is as old as the last search.
bool HoldsMonster(int node) { return GmNodeListContains(gGmSkirmishNodeList, node); }

// Entry 0, the start, is already in place, so entries 1 to depth are copied. The searches' cut
// keeps depth at 15 or less, which just fits the 16 entries.
void TakeRoad(GmPathSearch* search, int depth) {
    std::memcpy(search->best + 1, search->working + 1, depth);
    search->bestLength = depth;
}

// Depth-first over the links, cut by the best length found so far; only the step straight
// back is excluded.
int GmSearchPath(GmPathSearch* search, const GmNodeLinks* links, int previous, int node, int target, int depth) {
    // A road this long cannot beat the best one. The cut also ends the recursion where the links
    // form a ring.
    if (depth >= search->bestLength) return 0;
    const GmNodeLinks& row = links[node];
    for (int i = 0; i < row.count; i++) {
        int next = row.nodes[i];
        if (next == previous) continue;
        // The target is tested before the monster check, so a plain search may end on a monster's
        // node though it does not walk through one.
        if (next == target) {
            search->working[depth] = (u8)next;
            if (depth < search->bestLength) TakeRoad(search, depth);
            // The other neighbours could only give longer roads from here. The recursive call
            // below drops this value, so the outermost call returns 1 only when start and target
            // are neighbours.
            return 1;
        }
        if (HoldsMonster(next)) continue;
        search->working[depth] = (u8)next;
        GmSearchPath(search, links, node, next, target, depth + 1);
    }
    return 0;
}

// The same, counting the steps taken from the first monster's node on (m, -1 before it).
int GmSearchPathThroughMonsters(GmPathSearch* search, const GmNodeLinks* links, int previous, int node, int target,
                                int depth, int m) {
    if (depth >= search->bestLength) return 0;
    const GmNodeLinks& row = links[node];
    for (int i = 0; i < row.count; i++) {
        int next = row.nodes[i];
        if (next == previous) continue;
        search->working[depth] = (u8)next;
        if (m < 0) {
            if (next == target) {
                if (depth < search->bestLength) TakeRoad(search, depth);
                return 1;
            }
            // Entering the first monster's node takes m from -1 to 0; after that each further node
            // adds 1. For start, A, monster, B, target, m is 1 when the target is met.
            GmSearchPathThroughMonsters(search, links, node, next, target, depth + 1, HoldsMonster(next) ? m + 1 : m);
        } else {
            if (next == target) {
                // The cut above lets only shorter roads get here, so m decides whether a shorter
                // one is refused: with m 0 on record at length 4, a road of length 3 with m 1 is
                // not taken.
                if (m < search->fewestMonsterSteps) {
                    search->fewestMonsterSteps = m;
                    TakeRoad(search, depth);
                } else if (m == search->fewestMonsterSteps && depth < search->bestLength) {
                    TakeRoad(search, depth);
                }
                return 1;
            }
            GmSearchPathThroughMonsters(search, links, node, next, target, depth + 1, m + 1);
        }
    }
    return 0;
}

}  // namespace

void RefreshGmNodeLinksExt(const GmData* state, GmNodeLinks* links) {
    std::memset(links, 0, sizeof(GmNodeLinks) * kGmNodeCount);
    const GmPathList& list = state->openPaths;
    int count = list.count < 0 ? 0 : list.count > kGmPathMax ? kGmPathMax : list.count;
    for (int i = 0; i < count; i++) {
        int path = list.ids[i];
        if (path >= kWmPathRows) continue;
        int a = gWMPathData[path].nodes[0], b = gWMPathData[path].nodes[1];
        // Both ends are used as indices into the rows, so a road with an end outside them is left
        // out.
        if (a >= kGmNodeCount || b >= kGmNodeCount) continue;
        AddLink(&links[a], a, b);
        AddLink(&links[b], b, a);
    }
}

// *outReversed is written only when a road is found, so test for -1 first. For a road stored as 4,
// 7, asking for 7, 4 gives 1.
int GetGmPathBetweenNodes(int a, int b, int* outReversed) {
    for (int path = 0; path < kWmPathRows; path++) {
        const WMPathEntry& row = gWMPathData[path];
        if (row.nodes[0] == a && row.nodes[1] == b) {
            *outReversed = 0;
            return path;
        }
        if (row.nodes[0] == b && row.nodes[1] == a) {
            *outReversed = 1;
            return path;
        }
    }
    return -1;
}

// A negative timeShare ends a waypoint list; kWmWaypointMax bounds the count if none is met.
int GetGmPathWaypointCount(int pathId) {
    if (pathId < 0 || pathId >= kWmPathRows || !gWMPathData[pathId].waypoints) return 0;
    int count = 0;
    while (count < kWmWaypointMax && gWMPathData[pathId].waypoints[count].timeShare >= 0) count++;
    return count;
}

// Entry 0 is both the count and the next place: with one monster stored, the second goes to
// list[2] and the count becomes 2.
void GmBuildSkirmishNodeList(u8* list) {
    list[0] = 0;
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++)
        if (gGmData.units[slot].id != 0) list[1 + list[0]++] = gGmData.units[slot].location;
}

bool GmNodeListContains(const u8* list, int node) {
    for (int i = 0; i < list[0] && i < 3; i++)
        if (list[1 + i] == node) return true;
    return false;
}

// The record is reset before the range check, so a bad node leaves length 16 and an empty road. A
// start equal to the target is not treated apart: with 1, 2 and 3 joined in a ring, 1 to 1 gives
// 1, 2, 3, 1.
int GmFindPath(int start, int target, int throughMonsters) {
    GmPathSearch* search = &gGmPathSearch;
    GmBuildSkirmishNodeList(gGmSkirmishNodeList);
    search->bestLength = kGmSearchDepth;
    if (throughMonsters) search->fewestMonsterSteps = kGmSearchDepth;
    std::memset(search->best, 0, sizeof search->best);
    std::memset(search->working, 0, sizeof search->working);
    if (start < 0 || start >= kGmNodeCount || target < 0 || target >= kGmNodeCount) return 0;
    search->best[0] = search->working[0] = (u8)start;
    int top = throughMonsters ? GmSearchPathThroughMonsters(search, gGmNodeLinks, -1, start, target, 1, -1)
                              : GmSearchPath(search, gGmNodeLinks, -1, start, target, 1);
    // The target is next to the start, and working[1] holds it because the search returned right
    // after writing it.
    if (top == 1) {
        search->best[1] = search->working[1];
        search->bestLength = 1;
        return 1;
    }
    return search->bestLength < kGmSearchDepth;
}

// Meaningful only after GmFindPath returned 1; after a failed search it gives 17.
int GetGmPathLength() { return gGmPathSearch.bestLength + 1; }

// Entries past the road's length are zeros or remains of a longer road that was replaced, so stop
// at GetGmPathLength.
int GetGmPathNode(int i) {
    if (i < 0 || i >= kGmSearchDepth) return -1;
    return gGmPathSearch.best[i];
}
