// The world-map cursor, node selection, camera scrolls and the lord's walk.
#include "game/worldmap/wmcursor.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/spline.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmpath.h"
#include "game/worldmap/gmscreen.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmmain.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/sound_driver.h"

namespace {

// Runs the player's part of the world map: it reads the keys, steps the cursor, keeps the camera
// over it and turns A or L into a jump to a label of the main task. The slower movements are small
// tasks that write the cursor and camera in gGmData. Camera scrolls report back through the
// kWmScrollDone bit, cleared when a scroll starts and set when it ends, and the waiting steps poll
// that bit. A walk relies on the path left by the last GmFindPath call: WorldMap_TrySelectNode
// searches it and WorldMap_MuWalkLoop later follows it leg by leg.
constexpr int kMark = 8;
constexpr int kLordSlot = 0;
constexpr int kDungeonKind = 3;
constexpr u8 kNodeShown = 0x01, kNodeStory = 0x02;
constexpr int kSongSelect = 106, kSongCursorStep = 101;
// Cells are 16 pixels and the cursor stands at a cell's centre, so these limits keep a stepped
// cursor within x 24 to 456 and y 24 to 296.
constexpr int kColumnMin = 1, kColumnMax = 28, kRowMin = 1, kRowMax = 18;
constexpr int kRepeatDelay = 10;
constexpr u32 kCursorColours = 0x08A97ACC;
constexpr int kCursorLayer = 4;
constexpr int kWalkRaise = 14;

WorldMapMainProc* Main(Proc* proc) { return reinterpret_cast<WorldMapMainProc*>(proc); }
Proc* AsProc(WorldMapMainProc* main) { return reinterpret_cast<Proc*>(main); }
bool SoundEffectsOff() { return gPlaySt.config & 0x02; }
void PlaySe(int song) {
    if (!SoundEffectsOff()) sx4SongNumStart((u16)song);
}
bool IsShown(int node) { return gGmData.nodes[node].state & kNodeShown; }
bool IsStory(int node) { return gGmData.nodes[node].state & kNodeStory; }
// A node outside gWMNodeData counts as kind 0, so callers need no range check of their own.
int StoryKind(int node) { return node >= 0 && node < kWmNodeRows ? gWMNodeData[node].kindStory : 0; }
// Slot 0 is a valid answer of the lookup, hence >= 0 and not a plain truth test.
bool MonsterAt(int node) { return GetGmSkirmishUnitAtNode(node) >= 0; }

void Goto(WorldMapMainProc* main, int label) { Proc_Goto(AsProc(main), label); }

void SelectAndGoto(WorldMapMainProc* main, int node, int label) {
    main->selectedNode = (u8)node;
    Goto(main, label);
}

// ---- Cursor move ----

GmMoveCursorProc* MoveCursor(Proc* proc) { return reinterpret_cast<GmMoveCursorProc*>(proc); }

// With a duration of 4 the first three calls interpolate and the fourth breaks out of the repeat,
// leaving the last position to GmMoveCursor_OnEnd.
void GmMoveCursor_OnLoop(Proc* proc) {
    GmMoveCursorProc* move = MoveCursor(proc);
    move->count++;
    if (move->count < move->duration) {
        // t is a fraction in 4096ths. Multiplying before the division keeps the 8.8 precision, and
        // a distance across the whole map (480 * 256 * 4096) still fits in 32 bits.
        s32 t = _DivArm1(move->count, move->duration, move->easing);
        gGmData.xCursor = move->fromX + (move->toX - move->fromX) * t / 4096;
        gGmData.yCursor = move->fromY + (move->toY - move->fromY) * t / 4096;
        return;
    }
    Proc_Break(proc);
}

// Writes the target itself, so rounding in the interpolation can't leave the cursor slightly off
// its cell.
void GmMoveCursor_OnEnd(Proc* proc) {
    GmMoveCursorProc* move = MoveCursor(proc);
    gGmData.xCursor = move->toX;
    gGmData.yCursor = move->toY;
}

// ---- Cursor sprite ----

GmapCursorProc* Cursor(Proc* proc) { return reinterpret_cast<GmapCursorProc*>(proc); }

void GmapCursor_Init(Proc* proc) { Cursor(proc)->clock = 0; }

void GmapCursor_Loop(Proc* proc) {
    GmapCursorProc* cursor = Cursor(proc);
    if (gGmData.cursorState <= 0) return;
    // Map position to screen position, less half the 16-pixel sprite: a cursor at 136 with the
    // camera at 100 is drawn from 28 to 43.
    int x = (gGmData.xCursor >> 8) - gGmData.xCamera - 8;
    int y = (gGmData.yCursor >> 8) - gGmData.yCamera - 8;
    // The tile base names the cursor's tiles; its colours are the palette given, whose colour 14
    // flashes below (the base's own palette bits would pick a palette the map never loads).
    PutSprite(kCursorLayer, x, y, gObject_16x16, (cursor->tileBase & 0x0FFF) | (cursor->palette & 0xF) << 12);
    // The colour changes on one frame in four and runs through 16 entries, a cycle of 64 drawn
    // frames. The u16 clock wraps at 65536, a multiple of 64, so the cycle doesn't jump there. The
    // clock stands still while the cursor is hidden.
    if ((cursor->clock & 3) == 0) {
        const u16* colours = HlvPtr<const u16>(kCursorColours);
        int step = (cursor->clock >> 2) & 15;
        // Sprite palettes begin at entry 0x100 of the buffer. The palette number isn't masked here
        // as it is for the sprite, so it must be 0 to 15.
        gPaletteBuffer[0x100 + cursor->palette * 16 + 14] = colours[step];
        EnablePaletteSync();
    }
    cursor->clock++;
}

// ---- Camera scroll ----

GmScrollManageProc* Scroll(Proc* proc) { return reinterpret_cast<GmScrollManageProc*>(proc); }

// Counts the delay down first, then moves the camera once a call. A duration of 10 gives nine
// interpolated positions, and the tenth call ends the repeat.
void GmScrollManage_OnLoop(Proc* proc) {
    GmScrollManageProc* scroll = Scroll(proc);
    if (scroll->delay > 0) {
        scroll->delay--;
        return;
    }
    // Someone else may set the done bit to stop the scroll early. The repeat then breaks and the
    // end handler puts the camera at the target, not where it had got to.
    if (scroll->doneBits && (*scroll->doneBits & kWmScrollDone)) {
        Proc_Break(proc);
        return;
    }
    scroll->progress += 4096;
    if (scroll->progress < scroll->duration) {
        s32 t = _DivArm2(scroll->progress, scroll->duration, scroll->easing);
        gGmData.xCamera = (s16)(scroll->fromX + (scroll->toX - scroll->fromX) * t / 4096);
        gGmData.yCamera = (s16)(scroll->fromY + (scroll->toY - scroll->fromY) * t / 4096);
        return;
    }
    Proc_Break(proc);
}

// Sets the exact target before reporting the end, so a step that waits on the bit finds the camera
// in its final place. A scroll without a flag word reports to nobody.
void GmScrollManage_OnEnd(Proc* proc) {
    GmScrollManageProc* scroll = Scroll(proc);
    gGmData.xCamera = scroll->toX;
    gGmData.yCamera = scroll->toY;
    if (scroll->doneBits) *scroll->doneBits |= kWmScrollDone;
}

// Starts from the current camera with no delay and reports to the main task's scrollBits, which is
// what WorldMap_WaitCursorJump and WorldMap_WaitMuWalkScroll read.
void ScrollCameraTo(WorldMapMainProc* main, s16 toX, s16 toY, int duration) {
    GmScrollParams params{gGmData.xCamera, gGmData.yCamera, toX, toY, (s16)duration, 0, 0, &main->scrollBits};
    StartGmScrollManage(&params, AsProc(main));
}

}  // namespace

const ProcCmd ProcScr_GmMoveCursor[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmMoveCursor_OnEnd),
    PROC_REPEAT(GmMoveCursor_OnLoop),
    PROC_END,
};

const ProcCmd ProcScr_GmapCursor[] = {
    PROC_MARK(kMark),
    PROC_CALL(GmapCursor_Init),
    PROC_REPEAT(GmapCursor_Loop),
    PROC_END,
};

const ProcCmd ProcScr_GmScrollManage[] = {
    PROC_MARK(kMark),
    PROC_ONEND(GmScrollManage_OnEnd),
    PROC_REPEAT(GmScrollManage_OnLoop),
    PROC_END,
};

Proc* NewGmapCursor(Proc* parent, int tileBase, int palette, GMapScreenProc* screen) {
    Proc* proc = Proc_Start(ProcScr_GmapCursor, parent);
    GmapCursorProc* cursor = Cursor(proc);
    cursor->tileBase = (u16)tileBase;
    cursor->palette = (u16)palette;
    cursor->screen = screen;
    return proc;
}

// Pixel pairs become 8.8 fixed point here, while a start taken from gGmData is in that form
// already. Without a parent the task hangs on tree 3.
void StartGmMoveCursor(const s16* from, const s16* to, int duration, int easing, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_GmMoveCursor, parent ? parent : PROC_TREE(3));
    GmMoveCursorProc* move = MoveCursor(proc);
    move->fromX = from ? from[0] * 256 : gGmData.xCursor;
    move->fromY = from ? from[1] * 256 : gGmData.yCursor;
    move->toX = to ? to[0] * 256 : 0;
    move->toY = to ? to[1] * 256 : 0;
    move->count = 0;
    move->duration = (s16)duration;
    move->easing = easing;
}

int GmMoveCursorExists() { return Proc_Find(ProcScr_GmMoveCursor) != nullptr; }

Proc* StartGmScrollManage(const GmScrollParams* params, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_GmScrollManage, parent ? parent : PROC_TREE(3));
    GmScrollManageProc* scroll = Scroll(proc);
    scroll->delay = params->delay;
    scroll->fromX = params->fromX;
    scroll->fromY = params->fromY;
    scroll->toX = params->toX;
    scroll->toY = params->toY;
    scroll->progress = 0;
    // Held in the unit of progress, which grows by 4096 a frame.
    scroll->duration = params->duration * 4096;
    scroll->easing = params->easing;
    scroll->doneBits = params->doneBits;
    // The bit may still be set from the previous scroll, and the loop would take that as an order
    // to stop on its first pass. Scrolls that share a flag word should not overlap, since the
    // first to finish also stops the other.
    if (scroll->doneBits) *scroll->doneBits &= ~kWmScrollDone;
    return proc;
}

// One negative start coordinate replaces both: from (-1, 40) begins at the camera's x and y, and
// the 40 is not used. A negative toX with a real toY gives a purely vertical scroll.
void StartGmScroll(int fromX, int fromY, int toX, int toY, int duration, int delay) {
    WorldMapMainProc* main = GetWorldMapMainProc();
    GmScrollParams params{};
    params.fromX = (s16)(fromX < 0 || fromY < 0 ? gGmData.xCamera : fromX);
    params.fromY = (s16)(fromX < 0 || fromY < 0 ? gGmData.yCamera : fromY);
    params.toX = (s16)(toX < 0 ? params.fromX : toX);
    params.toY = (s16)toY;
    params.duration = (s16)duration;
    params.delay = (s16)delay;
    params.easing = 1;
    // Without a main task there is no flag word, and the null parent puts the scroll on tree 3.
    params.doneBits = main ? &main->scrollBits : nullptr;
    StartGmScrollManage(&params, AsProc(main));
}

// Reads the done bit, not the task list, so it answers 0 when no main task runs even if a scroll
// does. GmScrollManageExist looks for the task itself.
int CheckGmScrolling() {
    WorldMapMainProc* main = GetWorldMapMainProc();
    return main && !(main->scrollBits & kWmScrollDone);
}

void EndGmScroll() {
    Proc_EndEach(ProcScr_GmScrollManage);
    // Set even if no scroll was running, so that a step waiting on the bit is released.
    if (WorldMapMainProc* main = GetWorldMapMainProc()) main->scrollBits |= kWmScrollDone;
}

int GmScrollManageExist() { return Proc_Find(ProcScr_GmScrollManage) != nullptr; }

// ---- The loop ----

void WorldMap_ShowCursor(Proc*) { gGmData.cursorState = 1; }

void WorldMap_Loop(Proc* proc) { WorldMap_LoopExt(Main(proc)); }

// On a node A is tested before L; off a node L comes first. A choice that WorldMap_TrySelectNode
// refuses falls through to the A test below and opens the general menu, as A on empty ground does.
void WorldMap_LoopExt(WorldMapMainProc* main) {
    const u16 keys = gKeyStatusPtr->newKeys;
    s32 savedX = gGmData.xCursor, savedY = gGmData.yCursor;
    if (keys & SELECT_BUTTON) gGmData.state ^= 0x04;
    int x = gGmData.xCursor >> 8, y = gGmData.yCursor >> 8;
    int node = GetNodeAtPosition(&gGmData, x, y, 0, 0);
    bool aUsed = false, lUsed = false;
    if (node >= 0) {
        if (keys & A_BUTTON) {
            if (WorldMap_TrySelectNode(main, node)) {
                PlaySe(kSongSelect);
                return;
            }
        } else if (keys & L_BUTTON) {
            // With no other shown node the result is -1, and the frame goes on as if L had not
            // been pressed.
            int next = WorldMap_FindNextValidNode(node);
            if (next >= 0) {
                WorldMap_JumpCursorToNode(main, next);
                return;
            }
        }
    } else if (keys & L_BUTTON) {
        WorldMap_JumpCursorToNode(main, WorldMap_GetNearestNodeToCursor());
        lUsed = true;
        return;
    }
    (void)aUsed;
    (void)lUsed;
    if (keys & A_BUTTON) {
        Goto(main, WM_LABEL_GENERAL_MENU);
        return;
    }
    WmMain_MoveCursor(main);
    gGmData.xCursor = savedX;
    gGmData.yCursor = savedY;
    WmMain_MoveCamera();
}

// Starts at most one step to a neighbouring cell, which GmMoveCursor then carries out over 4
// frames, or 2 with B held. Nothing new starts while a step is under way.
void WmMain_MoveCursor(WorldMapMainProc* main) {
    const u16 held = gKeyStatusPtr->heldKeys, pressed = gKeyStatusPtr->newKeys;
    bool fast = held & B_BUTTON;
    int duration;
    if (fast) {
        main->cursorRepeatDelay = 0;
        duration = 2;
    } else {
        // The wait also runs down while the first step is still moving, because it is counted
        // before the check for a running move.
        if (main->cursorRepeatDelay > 0) {
            main->cursorRepeatDelay--;
            return;
        }
        duration = 4;
    }
    if (GmMoveCursorExists()) return;
    constexpr u16 kDirections = DPAD_RIGHT | DPAD_LEFT | DPAD_UP | DPAD_DOWN;
    u16 dirs;
    if (fast) {
        dirs = held & kDirections;
        main->cursorRepeatDelay = kRepeatDelay;
    } else if (pressed & kDirections) {
        dirs = pressed & kDirections;
        // A fresh press waits 10 calls before the direction repeats. Once it repeats, the delay
        // stays 0 and steps follow each other as soon as the last one ends.
        main->cursorRepeatDelay = kRepeatDelay;
    } else {
        dirs = held & kDirections;
        main->cursorRepeatDelay = 0;
    }
    if (!dirs) return;
    // The division also brings a cursor back to the grid after a jump to a node: from x 100
    // (column 6), right leads to column 7, whose centre is 120.
    int column = (gGmData.xCursor >> 8) / 16, row = (gGmData.yCursor >> 8) / 16;
    int newColumn = column, newRow = row;
    // Right wins over left and down over up when both are held. One horizontal and one vertical
    // key together make a diagonal step.
    if (dirs & DPAD_RIGHT) newColumn++;
    else if (dirs & DPAD_LEFT) newColumn--;
    if (dirs & DPAD_DOWN) newRow++;
    else if (dirs & DPAD_UP) newRow--;
    newColumn = newColumn < kColumnMin ? kColumnMin : newColumn > kColumnMax ? kColumnMax : newColumn;
    newRow = newRow < kRowMin ? kRowMin : newRow > kRowMax ? kRowMax : newRow;
    // At the border the clamp gives the old cell back, so there is neither sound nor move. A
    // diagonal may still slide along the edge.
    if (newColumn == column && newRow == row) return;
    PlaySe(kSongCursorStep);
    s16 to[2] = {(s16)(newColumn * 16 + 8), (s16)(newRow * 16 + 8)};
    StartGmMoveCursor(nullptr, to, duration, 0, AsProc(main));
}

// The camera stays put while the cursor is 32 to 208 pixels across the screen and 32 to 128 down
// it. Beyond that it moves just enough: with the camera at 100 and the cursor at 120 it goes to
// 88. The limits hold it within 0 to 240 and 0 to 160.
void WmMain_MoveCamera() {
    int cx = gGmData.xCursor >> 8, cy = gGmData.yCursor >> 8;
    int kx = gGmData.xCamera, ky = gGmData.yCamera;
    if (cx - kx < 32) kx = cx < 32 ? 0 : cx - 32;
    else if (cx - kx > 208) kx = cx > 448 ? 240 : cx - 208;
    if (cy - ky < 32) ky = cy < 32 ? 0 : cy - 32;
    else if (cy - ky > 128) ky = (cy < 288 ? cy : 288) - 128;
    gGmData.xCamera = (s16)kx;
    gGmData.yCamera = (s16)ky;
}

int WorldMap_TrySelectNode(WorldMapMainProc* main, int node) {
    int lord = gGmData.units[kLordSlot].location;
    if (node == lord) {
        // The order of these tests is the priority at the lord's own node: story or dungeon, then
        // skirmish, then the node menu.
        if (IsStory(node) || StoryKind(node) == kDungeonKind) {
            SelectAndGoto(main, node, WM_LABEL_STORY);
            return 1;
        }
        if (MonsterAt(node)) {
            Goto(main, WM_LABEL_SKIRMISH);
            return 1;
        }
        bool optionOn = gPlaySt.config2 & 0x20;
        bool complete = gPlaySt.chapterStateBits & 0x04;
        // A refusal here makes the caller open the general menu in place of the node menu.
        if (!optionOn && !complete && GetNextUnclearedNode(&gGmData) == 2 && IsStory(2)) return 0;
        Goto(main, WM_LABEL_NODE_MENU);
        return 1;
    }
    // Written before the search, so it keeps the new node even when no path is found and 0 is
    // returned.
    main->selectedNode = (u8)node;
    // A successful search leaves the path that the walk reads later, so no other search may come
    // between this and the walk's end. Mode 0 is tried first and mode 1 only if it fails.
    if (GmFindPath(lord, node, 0)) {
        // A path counts both ends, so a length of 2 means the node is one road away. Its story
        // then starts without a walk.
        if (GetGmPathLength() == 2 && IsStory(node)) {
            SelectAndGoto(main, node, WM_LABEL_STORY);
            return 1;
        }
        Goto(main, WM_LABEL_WALK);
        return 1;
    }
    if (!GmFindPath(lord, node, 1)) return 0;
    if (GetGmPathLength() == 2 && StoryKind(node) != kDungeonKind && IsStory(node)) {
        SelectAndGoto(main, node, WM_LABEL_STORY);
        return 1;
    }
    Goto(main, WM_LABEL_WALK);
    return 1;
}

// Scans forward from the node's place and wraps around: from the last place, k = 1 gives place 0.
// The node itself is never returned.
int WorldMap_FindNextValidNode(int node) {
    int place = kWmNodeRows;
    for (int i = 0; i < kWmNodeRows; i++)
        if (WMLoc_GetNodeInCycleOrder(i) == node) {
            place = i;
            break;
        }
    for (int k = 1; k < kWmNodeRows; k++) {
        int candidate = WMLoc_GetNodeInCycleOrder((place + k) % kWmNodeRows);
        // The range test must come before IsShown, which indexes the node array with the
        // candidate.
        if (candidate >= 0 && candidate < kGmNodeCount && IsShown(candidate)) return candidate;
    }
    return -1;
}

// On equal distances the lower node number wins. If no shown node beats the starting distance, the
// answer is node 0.
int WorldMap_GetNearestNodeToCursor() {
    int best = 0, bestDistance = 30720;
    int cx = gGmData.xCursor >> 8, cy = gGmData.yCursor >> 8;
    for (int node = 0; node < kWmNodeRows; node++) {
        if (!IsShown(node)) continue;
        int d = GetWMScaledDistance(cx, cy, gWMNodeData[node].x, gWMNodeData[node].y, 5);
        if (d < bestDistance) {
            bestDistance = d;
            best = node;
        }
    }
    return best;
}

// The cursor is put on the node at once but hidden, and only the camera travels. An invalid node
// changes nothing and sends the task nowhere.
void WorldMap_JumpCursorToNode(WorldMapMainProc* main, int node) {
    if (node < 0 || node >= kWmNodeRows) return;
    gGmData.xCursor = gWMNodeData[node].x * 256;
    gGmData.yCursor = gWMNodeData[node].y * 256;
    s16 toX, toY;
    GetWMCenteredCameraPosition(gWMNodeData[node].x, gWMNodeData[node].y, &toX, &toY);
    int d = GetWMScaledDistance(gGmData.xCamera, gGmData.yCamera, toX, toY, 4) / 512;
    // Between 6 and 10 frames: d = 0 gives 6, d = 3 gives 9, and d = 4 or more gives 10.
    ScrollCameraTo(main, toX, toY, d < 5 ? d + 6 : 10);
    gGmData.cursorState = 0;
    Goto(main, WM_LABEL_CURSOR_JUMP);
}

// Answers 1 while the camera scroll runs and 0 once its done bit is set.
u32 WorldMap_WaitCursorJump(Proc* proc) { return Main(proc)->scrollBits & kWmScrollDone ? 0 : 1; }

// ---- The walk ----

void WorldMap_StartMuWalkScroll(Proc* proc) {
    // Brings the lord into view before the first leg, and resets the counters that
    // WorldMap_MuWalkLoop uses.
    WorldMapMainProc* main = Main(proc);
    main->walkStep = 0;
    main->walkWait = 0;
    main->stateBits |= kWmMainWalking;
    gGmData.cursorState = 0;
    s16 x, y;
    GmMu_GetPosition(kLordSlot, &x, &y);
    s16 toX, toY;
    GetWMCenteredCameraPosition(x, y - kWalkRaise, &toX, &toY);
    int distance = GetWMScaledDistance(gGmData.xCamera, gGmData.yCamera, toX, toY, 2);
    // So short a way is covered at once. No scroll task runs to set the done bit, so it is set
    // here, and the jump to the loop leaves walkWait at 0, without the pause that follows a
    // scroll.
    if (distance < 8) {
        gGmData.xCamera = toX;
        gGmData.yCamera = toY;
        main->scrollBits |= kWmScrollDone;
        Proc_Goto(proc, WM_LABEL_WALK_LOOP);
        return;
    }
    // A quarter frame per unit of distance, kept within 16 to 75: 40 gives 16, 100 gives 25, 304
    // gives 75.
    int frames = distance >= 304 ? 75 : distance / 4;
    frames = frames < 16 ? 16 : frames > 75 ? 75 : frames;
    ScrollCameraTo(main, toX, toY, frames);
}

u32 WorldMap_WaitMuWalkScroll(Proc* proc) {
    WorldMapMainProc* main = Main(proc);
    if (!(main->scrollBits & kWmScrollDone)) return 1;
    // The pause before the first leg, counted down in WorldMap_MuWalkLoop.
    main->walkWait = 20;
    return 0;
}

// walkStep indexes the path's nodes. For a path of three, steps 0 and 1 each start a leg, and at
// step 2 the arrival below runs. It needs a path from an earlier successful search.
void WorldMap_MuWalkLoop(Proc* proc) {
    WorldMapMainProc* main = Main(proc);
    if (GmMu_IsMoving(kLordSlot)) return;
    int length = GetGmPathLength();
    if (main->walkStep < length - 1) {
        int next = GetGmPathNode(main->walkStep + 1);
        bool last = main->walkStep + 1 == length - 1;
        if (last && IsStory(next) && StoryKind(next) != kDungeonKind) {
            main->selectedNode = (u8)next;
            Proc_Goto(proc, WM_LABEL_STORY);
        } else if (!last && MonsterAt(next) && Ostravel_SkirmishPass() == 0) {
            // Tested before the leg begins, so the lord still stands at the node before the
            // monster's.
            Proc_Goto(proc, WM_LABEL_ENCOUNTER);
            return;
        }
        if (main->walkWait > 0) {
            // Holding A shortens the pause: 20 takes 7 calls, not 20. The count may pass zero,
            // which is why the test is > 0.
            main->walkWait = (s8)(main->walkWait - ((gKeyStatusPtr->heldKeys & A_BUTTON) ? 3 : 1));
            return;
        }
        GmMuMoveRequest request{};
        request.slot = kLordSlot;
        request.aSpeeds = 1;
        request.stepSounds = 1;
        request.startFacing = -1;
        request.endFacing = 4;
        request.fromNode = (u8)GetGmPathNode(main->walkStep);
        request.toNode = (u8)next;
        request.delay = 0;
        request.duration = -1;
        GmMu_SetCameraFollow(kLordSlot, 1);
        GmMu_StartMoveBetweenNodes(&request);
        // Counted only after the figure has stopped, since the loop returns early while it moves.
        // It is thus a pause between legs; after the last leg the arrival follows at once.
        main->walkWait = 8;
        main->walkStep++;
        return;
    }
    main->stateBits &= (u8)~kWmMainWalking;
    int end = GetGmPathNode(length - 1);
    // The lord's location changes only on arrival. During the walk it still names the node he set
    // out from.
    gGmData.units[kLordSlot].location = (u8)end;
    GmMu_SetCameraFollow(kLordSlot, 0);
    Proc_Break(proc);
    // A dungeon leads to the story label even without the story bit. A monster counts only where
    // no story waits, and otherwise the player gets the cursor back.
    if (StoryKind(end) == kDungeonKind) {
        main->selectedNode = (u8)end;
        Proc_Goto(proc, WM_LABEL_STORY);
    } else if (MonsterAt(end) && !IsStory(end)) {
        Proc_Goto(proc, WM_LABEL_SKIRMISH);
    } else {
        gGmData.cursorState = 1;
    }
}
