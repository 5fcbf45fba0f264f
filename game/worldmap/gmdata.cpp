// The world-map state: its set-up, the open roads and the node links, and the lookups that
// turn nodes into chapters and back.
#include "game/worldmap/gmap.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/msg.h"
#include "game/engine/display.h"
#include "game/engine/rng.h"
#include "game/event/event.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

// Sets up the world-map state and answers questions about it by joining its node bits with the
// fixed node tables. The story bit is the hinge: it picks a node's icon, the next chapter, the
// kind of battle map and whether monsters may appear. Table columns are chosen by the running
// route, so chapter lookups depend on gPlaySt as well as on the state passed in. Changes to the
// open roads go through AddGmPath and RemoveGmPath, which rebuild the node links after each
// successful change.
constexpr int kLordSlot = 0;
constexpr int kMonsterSlotFirst = 4;
constexpr int kRoute3 = 3;
constexpr u8 kNodeShown = 0x01;
constexpr u8 kNodeStory = 0x02;
constexpr u8 kUnitIsClass = 0x02;
constexpr int kDungeonKind = 3;
constexpr int kTowerFirst = 36, kTowerLast = 45, kRuinsFirst = 46, kRuinsLast = 55;
constexpr int kNodeNameBeyond = 1645;

// Picks the table column throughout: route 3 reads column 1, every other value column 0.
bool OnRoute3() { return gPlaySt.route == kRoute3; }

// A 16 x 32 icon: one vertical piece.
constexpr u16 kObject_16x32[] = {1, 0x8000, 0x8000, 0};

// Icon row r's tiles lie at (r mod 8) x 4 + (r / 8) x 128 (4 x 4-tile blocks, 32 tiles a row);
// the story marker sits above the icon's top.
constexpr WMNodeIconEntry IconRow(int row, const u16* object, u8 anchorX, u8 anchorY, u8 width, u8 height) {
    // Row 13, for example, gets 5 * 4 + 1 * 128 = tile 148.
    return {(u32)((row % 8) * 4 + (row / 8) * 128), object, anchorX, anchorY, width, height, 0, (s8)-anchorY, {0, 0}};
}

}  // namespace

// The anchor is the node's own point inside the icon box: a 32 x 32 icon reaches 24 pixels above
// the node and 8 below it.
const WMNodeIconEntry gWMNodeIconData[kWmNodeIconRows] = {
    IconRow(0, gObject_32x32, 16, 24, 32, 32),  IconRow(1, gObject_32x32, 16, 24, 32, 32),
    IconRow(2, gObject_32x32, 16, 24, 32, 32),  IconRow(3, gObject_32x32, 16, 24, 32, 32),
    IconRow(4, gObject_32x32, 16, 24, 32, 32),  IconRow(5, gObject_16x16, 8, 8, 16, 16),
    IconRow(6, gObject_32x32, 16, 24, 32, 32),  IconRow(7, gObject_32x32, 16, 24, 32, 32),
    IconRow(8, gObject_32x32, 16, 24, 32, 32),  IconRow(9, gObject_16x16, 8, 8, 16, 16),
    IconRow(10, gObject_16x16, 8, 8, 16, 16),   IconRow(11, gObject_16x16, 8, 8, 16, 16),
    IconRow(12, gObject_32x32, 16, 24, 32, 32), IconRow(13, kObject_16x32, 8, 24, 16, 32),
    IconRow(14, gObject_32x32, 16, 24, 32, 32), IconRow(15, gObject_8x8, 4, 4, 8, 8),
    IconRow(16, gObject_16x16, 8, 8, 16, 16),
};

const WMNodeIconEntry* GetWmNodeIconRow(int node, const GmData* state) {
    if (node < 0 || node >= kWmNodeRows) return nullptr;
    const WMNodeEntry& row = gWMNodeData[node];
    // The icon follows the story bit, so a node can change its icon and its box size when the
    // story moves on.
    int icon = (state->nodes[node].state & 0x02) ? row.iconStory : row.iconOther;
    return icon < kWmNodeIconRows ? &gWMNodeIconData[icon] : nullptr;
}

namespace {

// Tower floors fold to the tower's first chapter, ruin floors to the ruins'.
int FoldDungeonFloor(int chapter) {
    // Floor 40 becomes 36 and floor 50 becomes 46; a chapter outside both ranges, such as 20, is
    // returned as it is.
    if (chapter > kTowerFirst && chapter <= kTowerLast) return kTowerFirst;
    if (chapter > kRuinsFirst && chapter <= kRuinsLast) return kRuinsFirst;
    return chapter;
}

bool IsStoryNode(const GmData* state, int node) { return (state->nodes[node].state & kNodeStory) != 0; }

}  // namespace

// 0xFF lies beyond the valid road ids, so a free entry cannot pass for a road. The node links are
// not rebuilt here.
void GmPathsInit(GmPathList* list) {
    std::memset(list->ids, 0xFF, sizeof list->ids);
    list->count = 0;
}

void GmDataInit() {
    GmData* state = &gGmData;
    std::memset(state, 0, sizeof *state);
    // Must follow the memset, which would leave the free entries as road 0.
    GmPathsInit(&state->openPaths);
    for (GmUnit& unit : state->units) {
        unit.id = 0;
        unit.state &= ~kUnitIsClass;
    }
    state->units[kLordSlot].state = 0;
    state->units[kLordSlot].location = 0;
    // With the class bit clear, id 1 is a character; the shown bit is clear too, so the figure
    // starts hidden.
    state->units[kLordSlot].id = 1;
    state->nodes[0].state |= kNodeStory;
    // Turns on the minimap bit and sets its two corner bits to 3.
    state->state |= 0x04 | 0x10 | 0x20;
    state->nodeMenuItem = 0;
    StoreRNState(state->monsterRn);
}

int AddGmPath(GmData* state, GmPathList* list, int pathId) {
    if (pathId < 0 || pathId >= kWmPathRows) {
        PortLog("AddGmPath: road %d names no road (0-%d): not opened\n", pathId, kWmPathRows - 1);
        return 1;
    }
    // Also turns away a negative count before it can index the list. A road that is already open
    // is not looked for, so adding it again takes a second entry.
    if (list->count < 0 || list->count >= kGmPathMax) return 1;
    list->ids[list->count++] = (u8)pathId;
    RefreshGmNodeLinks(state);
    return 0;
}

int RemoveGmPath(GmData* state, GmPathList* list, int pathId) {
    if (list->count <= 0 || list->count > kGmPathMax) return 1;
    if (pathId < 0) {
        list->ids[--list->count] = 0xFF;
    } else {
        int at = 0;
        while (at < list->count && list->ids[at] != pathId) at++;
        if (at == list->count) return 1;
        // Closes the gap and keeps the order of opening, which a negative id relies on to find the
        // last road. Removing 7 from 3, 7, 9 leaves 3, 9, 0xFF with a count of 2.
        for (; at + 1 < list->count; at++) list->ids[at] = list->ids[at + 1];
        list->ids[--list->count] = 0xFF;
    }
    RefreshGmNodeLinks(state);
    return 0;
}

void RefreshGmNodeLinks(GmData* state) { RefreshGmNodeLinksExt(state, gGmNodeLinks); }

void GetGmMonsterRnState(const GmData* state, u16* out) {
    std::memcpy(out, state->monsterRn, sizeof(state->monsterRn));
}

void SetGmMonsterRnState(GmData* state, const u16* in) {
    std::memcpy(state->monsterRn, in, sizeof(state->monsterRn));
}

int GetGmSkirmishUnitAtNode(int node) {
    // The id test matters because an empty slot has location 0 after set-up and would otherwise
    // match node 0.
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++)
        if (gGmData.units[slot].id != 0 && gGmData.units[slot].location == node) return slot;
    return -1;
}

bool WorldMap_IsMonsterAtNonStoryNode(int node) {
    // The range test must come first, as IsStoryNode indexes the nodes unchecked.
    if (node < 0 || node >= kGmNodeCount || IsStoryNode(&gGmData, node)) return false;
    return GetGmSkirmishUnitAtNode(node) >= 0;
}

int WMLoc_GetChapterId(int node) {
    if (node < 0 || node >= kWmNodeRows) return -1;
    return gWMNodeData[node].chapter[OnRoute3() ? 1 : 0];
}

int WMLoc_GetNextLocId(int node) {
    if (node < 0 || node >= kWmNodeRows) return -1;
    const WMNodeEntry& row = gWMNodeData[node];
    // A flag of -1 means the node has no condition: CheckFlag is not called and the clear pair is
    // used. The signed cast below turns a table byte of 0xFF into -1.
    const u8* pair = row.flag != -1 && CheckFlag(row.flag) ? row.nextSet : row.nextClear;
    return (s8)pair[OnRoute3() ? 1 : 0];
}

int WMLoc_GetNodeInCycleOrder(int i) {
    if (i < 0 || i >= kWmNodeRows) return -1;
    return gWMNodeCycleOrder[OnRoute3() ? 1 : 0][i];
}

void ResetGmStoryNode() {
    for (GmNode& node : gGmData.nodes) node.state &= ~kNodeStory;
}

int GetNextUnclearedNode(const GmData* state) {
    // Both bits are required. After GmDataInit node 0 has the story bit alone, so the result is -1
    // until that node is shown.
    for (int node = 0; node < kGmNodeCount; node++)
        if ((state->nodes[node].state & (kNodeShown | kNodeStory)) == (kNodeShown | kNodeStory)) return node;
    return -1;
}

int GetNextUnclearedChapter() {
    int node = GetNextUnclearedNode(&gGmData);
    return node < 0 ? -1 : WMLoc_GetChapterId(node);
}

// Tower floor 40 is looked up as chapter 36. Only the running route's column is searched, and the
// lowest matching node wins.
int GetPlayChapterId(int chapter) {
    int wanted = FoldDungeonFloor(chapter);
    for (int node = 0; node < kWmNodeRows; node++)
        if (WMLoc_GetChapterId(node) == wanted) return node;
    return -1;
}

int GetChapterIndexOnWmNode(const GmData* state) {
    int story = 0;
    while (story < kGmNodeCount && !IsStoryNode(state, story)) story++;
    // With no story node set, node 0 stands in.
    if (story == kGmNodeCount) story = 0;
    // Once slot 0 stands on the story node, the chapter of the following node is given; until then
    // it is the story node's own.
    if (state->units[kLordSlot].location == story) {
        int next = WMLoc_GetNextLocId(story);
        // With no following node the tables give no chapter: the story node's own is shown.
        if (next >= 0) return WMLoc_GetChapterId(next);
    }
    return WMLoc_GetChapterId(story);
}

const char* GetWorldMapNodeName(int node) {
    if (node < 0 || node >= kWmNodeRows) return GetStringFromIndex(kNodeNameBeyond);
    return GetStringFromIndex(gWMNodeData[node].nameMsg);
}

int GetNodeAtPosition(const GmData* state, int x, int y, int padX, int padY) {
    for (int node = 0; node < kWmNodeRows; node++) {
        if (!(state->nodes[node].state & kNodeShown)) continue;
        const WMNodeEntry& row = gWMNodeData[node];
        const WMNodeIconEntry* icon = GetWmNodeIconRow(node, state);
        if (!icon) continue;
        const WMNodeIconEntry& box = *icon;
        // Left and top edges are inside the box, right and bottom ones outside. A 32 x 32 icon at
        // (100, 100) without padding takes x 84-115 and y 76-107.
        int left = row.x - padX - box.anchorX, top = row.y - padY - box.anchorY;
        if (x >= left && x < row.x + padX + box.width - box.anchorX && y >= top &&
            y < row.y + padY + box.height - box.anchorY)
            return node;
    }
    return -1;
}

bool IsChapterMonsterSpawnActive(int chapter) {
    int node = GetPlayChapterId(chapter);
    if (node < 0) return false;
    // A pending story node keeps its monsters away unless bit 0x04 is set.
    if (IsStoryNode(&gGmData, node) && !(gPlaySt.chapterStateBits & 0x04)) return false;
    for (int i = 0; i < gWMMonsterSpawnsSize; i++)
        if (gWMMonsterSpawnLocations[i] == node) return true;
    return false;
}

int GetBattleMapKind() {
    static constexpr u8 kStoryChapters[] = {0, 1, 5, 12, 21, 22, 25, 34, 35, 56, 59, 60};
    int chapter = (s8)gPlaySt.chapterIndex;
    // These chapters, and 63-71 below, count as story maps whatever state their node is in, so
    // they are settled before the node lookup.
    for (u8 story : kStoryChapters)
        if (chapter == story) return 0;
    if (chapter >= 63 && chapter <= 71) return 0;
    int node = GetPlayChapterId(chapter);
    if (node < 0) return 2;
    const WMNodeEntry& row = gWMNodeData[node];
    if (IsStoryNode(&gGmData, node)) return row.kindStory == kDungeonKind ? 1 : 0;
    return row.kindOther == kDungeonKind ? 1 : 2;
}

int GetGmUnitDefaultFaction(int slot) {
    static constexpr u8 kFactions[kGmUnitCount] = {0, 0, 2, 1, 1, 1, 1};
    // An unknown slot is treated as slot 0, which gives the player faction.
    if (slot < 0 || slot >= kGmUnitCount) slot = 0;
    return kFactions[slot];
}

u16 GetWMScaledDistance(int x1, int y1, int x2, int y2, int shift) {
    // Unsigned differences may wrap, but their squares still come out right modulo 2^32, so the
    // order of the points does not matter.
    u32 dx = (u32)(x2 - x1), dy = (u32)(y2 - y1);
    u32 squares = dx * dx + dy * dy;
    u32 root = 0;
    // An integer square root found bit by bit: offsets 3 and 4 give 25 and a root of 5, which a
    // shift of 8 turns into 1280. The result is cut to 16 bits, so with that shift only roots up
    // to 255 fit.
    for (u32 bit = 1u << 30; bit; bit >>= 2) {
        if (squares >= root + bit) {
            squares -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return (u16)(root << shift);
}

void GetWMCenteredCameraPosition(int x, int y, s16* outX, s16* outY) {
    // Half of the 240 x 160 screen is taken off, then the camera is kept within 0-240 and 0-160:
    // the point (400, 50) gives (240, 0).
    int cx = (s16)(x - 120), cy = (s16)(y - 80);
    *outX = (s16)(cx < 0 ? 0 : cx > 240 ? 240 : cx);
    *outY = (s16)(cy < 0 ? 0 : cy > 160 ? 160 : cy);
}

int GetWMCursorScreenQuadrant(int up, int down, int left, int right) {
    int sx = (s16)((gGmData.xCursor >> 8) - gGmData.xCamera + 8);
    int sy = (s16)((gGmData.yCursor >> 8) - gGmData.yCamera + 8);
    // The margins form bands around the screen centre in which the answer is 4, no quadrant. With
    // all four at 0 that cannot happen, and the exact centre (120, 80) counts as top left, 0.
    if ((up || down) && sx >= 120 - right && sx < 120 + left) return 4;
    if ((left || right) && sy >= 80 - up && sy < 80 + down) return 4;
    return (sx > 120 ? 1 : 0) | (sy > 80 ? 2 : 0);
}
