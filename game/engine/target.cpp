// The select-target list and target selection: the player cycles through the targets with the
// d-pad while the map cursor jumps from one to the next and the camera follows.
#include "game/engine/target.h"
#include <cstdlib>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_dangerzone.h"
#include "port/ostravel/ostravel_mouse.h"

// Keeps a shared list of map targets around a root tile and runs a proc that lets the player pick
// one. InitTargets must come first, then AddTarget for each entry, then NewTargetSelection, which
// links the entries into a ring and locks the game. From then on the loop moves along the ring
// with the d-pad, hands A, B or R to the callbacks in SelectInfo and carries out the action bits
// they return. List, count and root are globals, so refilling the list while a selection runs
// changes the entries its current pointer refers to.
enum : int {
    kSongTargetMove = 103,
    kSongTargetAction6A = 106,
    kSongTargetAction6B = 107,
};
// The map cursor drawn animated and glided from its last position.
constexpr int kMapCursorGlided = 2;

// ---- The list ----

void InitTargets(int x, int y) {
    // Only the count is reset; old entries stay in memory until AddTarget overwrites them.
    sSelectTargetRoot.x = (s16)x;
    sSelectTargetRoot.y = (s16)y;
    sSelectTargetCount = 0;
}

// Returns the new count, so the added entry sits at the result minus one; a full list returns its
// count unchanged. Coordinates are narrowed to s8 and the unit index to u8.
int AddTarget(int x, int y, int unitIndex, int extra) {
    // The count lies right after the list: a 65th entry would overwrite it.
    if (sSelectTargetCount >= kSelectTargetMax) {
        PORT_LOG_LIMITED(8, "[target] target (%d, %d) unit %d ignored: the list holds %d already\n", x, y, unitIndex,
                         kSelectTargetMax);
        return sSelectTargetCount;
    }
    SelectTarget* target = &sSelectTargetList[sSelectTargetCount];
    target->x = (s8)x;
    target->y = (s8)y;
    target->uid = (u8)unitIndex;
    target->extra = (u8)extra;
    // The links stay null until GetLinkedTargets builds the ring, so entries added later are not
    // part of it.
    target->linkA = nullptr;
    target->linkB = nullptr;
    return ++sSelectTargetCount;
}

int GetSelectTargetCount() { return sSelectTargetCount; }

// No range check: n must lie from 0 to the count minus one.
SelectTarget* GetTarget(int n) { return &sSelectTargetList[n]; }

// Rings the list in index order, linkA to the next entry and linkB to the previous. With three
// entries, entry 0 gets linkA = 1 and linkB = 2, and entry 2 gets linkA = 0. A lone entry links to
// itself.
void LinkTargets() {
    int count = sSelectTargetCount;
    if (count <= 0) return;
    for (int i = 0; i < count; i++) {
        sSelectTargetList[i].linkA = &sSelectTargetList[i + 1 < count ? i + 1 : 0];
        sSelectTargetList[i].linkB = &sSelectTargetList[i > 0 ? i - 1 : count - 1];
    }
}

// Distance in tile steps, without diagonals: from root (5, 5) to target (7, 4) it is 2 + 1 = 3.
static int TargetDistance(const SelectTarget* target) {
    return abs(target->x - sSelectTargetRoot.x) + abs(target->y - sSelectTargetRoot.y);
}

int GetFurthestTargetDistance() {
    int furthest = 0;
    for (int i = 0; i < sSelectTargetCount; i++) {
        int distance = TargetDistance(&sSelectTargetList[i]);
        if (distance > furthest) furthest = distance;
    }
    return furthest;
}

// The root, then the tiles within two steps of it, clockwise from the top. These 13 offsets cover
// that whole diamond, so no target GetLinkedTargets sends to the near linking is left out.
const NearTargetOffset gNearTargetLinkOrder[13] = {
    {0, 0, {}},  {0, -2, {}}, {0, -1, {}}, {1, -1, {}}, {1, 0, {}},   {2, 0, {}},  {1, 1, {}},
    {0, 1, {}},  {0, 2, {}},  {-1, 1, {}}, {-1, 0, {}}, {-2, 0, {}}, {-1, -1, {}},
};

// Links targets by their place around the root instead of by list order; linkB follows the table
// and linkA runs against it. With root (5, 5) and targets (4, 5), (5, 4) and (6, 5), the linkB
// order is (5, 4), (6, 5), (4, 5) and back to (5, 4).
SelectTarget* GetLinkedTargetsNear() {
    SelectTarget* first = nullptr;
    SelectTarget* last = nullptr;
    for (const NearTargetOffset& offset : gNearTargetLinkOrder) {
        int x = sSelectTargetRoot.x + offset.dx, y = sSelectTargetRoot.y + offset.dy;
        for (int i = 0; i < sSelectTargetCount; i++) {
            SelectTarget* target = &sSelectTargetList[i];
            // The scan goes on after a match, so several targets on one tile are all linked, in
            // list order.
            if (target->x != x || target->y != y) continue;
            target->linkA = last;
            if (last)
                last->linkB = target;
            else
                first = target;
            last = target;
        }
    }
    // Closes the ring; a single target ends up linked to itself both ways.
    if (first) {
        first->linkA = last;
        last->linkB = first;
    }
    return first;
}

// Picks the ring by the furthest target: one target at distance 3 is enough to put the whole list
// in index order. The result is the entry the selection starts on.
SelectTarget* GetLinkedTargets() {
    if (sSelectTargetCount <= 0) return nullptr;
    if (GetFurthestTargetDistance() <= 2) return GetLinkedTargetsNear();
    LinkTargets();
    return &sSelectTargetList[0];
}

// ---- The selection ----

static void TargetSelection_RefreshMap(Proc*) { RefreshBMapGraphics(); }

// A callback that breaks the repeat gets a frame's pause, the map redrawn and the selection back.
const ProcCmd gProcScr_TargetSelection[] = {
    PROC_LABEL(0),
    PROC_REPEAT(TargetSelection_Loop),
    PROC_SLEEP(1),
    PROC_CALL(TargetSelection_RefreshMap),
    PROC_GOTO(0),
    PROC_END,
};

// Lets callers notice that a callback has already ended the proc.
static bool IsSelectionEnded(const TargetSelectionProc* proc) {
    const Proc* p = reinterpret_cast<const Proc*>(proc);
    return !p->script || (p->flags & PROC_FLAG_ENDED);
}

TargetSelectionProc* NewTargetSelection(const SelectInfo* info) {
    // An empty list has no ring to walk and no current target to point at.
    if (sSelectTargetCount <= 0) {
        PORT_LOG_LIMITED(8, "[target] selection %p not started: the target list is empty\n", (const void*)info);
        return nullptr;
    }
    LockGame();
    TargetSelectionProc* proc =
        reinterpret_cast<TargetSelectionProc*>(Proc_Start(gProcScr_TargetSelection, PROC_TREE(3)));
    Ostravel_DangerZoneReset();
    // Records the lock taken above, so that EndTargetSelection releases it.
    proc->flags = TARGET_SELECTION_LOCKED_GAME;
    proc->info = info;
    proc->current = GetLinkedTargets();
    proc->extraSelect = nullptr;
    // The callbacks are optional and run only once the proc's fields are filled in, as they
    // receive the proc and may read them.
    if (info->onInit) info->onInit(proc);
    if (info->onInit2) info->onInit2(proc);
    if (info->onSwitchIn) info->onSwitchIn(proc, proc->current);
    // Drops the pending key presses, so that the A press that opened the selection is not also
    // taken as a choice.
    gKeyStatusPtr->newKeys = 0;
    return proc;
}

TargetSelectionProc* NewTargetSelection_Specialized(const SelectInfo* info, TargetSelectionActionFunc extraSelect) {
    TargetSelectionProc* proc = NewTargetSelection(info);
    // Set after the start callbacks have run, so they still see extraSelect as null. From here on
    // it replaces onSelect for the A button.
    if (proc) proc->extraSelect = extraSelect;
    return proc;
}

Proc* EndTargetSelection(TargetSelectionProc* proc) {
    Proc* p = reinterpret_cast<Proc*>(proc);
    Proc* parent = p->parent;
    // A second call does nothing more, which keeps onEnd and UnlockGame from running twice.
    if (IsSelectionEnded(proc)) return parent;
    if (proc->info->onEnd) proc->info->onEnd(proc);
    if (proc->flags & TARGET_SELECTION_LOCKED_GAME) UnlockGame();
    Proc_End(p);
    return parent;
}

void TargetSelection_GetRealCursorPosition(TargetSelectionProc* proc, int* x, int* y) {
    *x = proc->current->x * 16;
    *y = proc->current->y * 16;
}

// Up or left follows linkA, down or right linkB.
static void MoveTargetSelection(TargetSelectionProc* proc) {
    const SelectInfo* info = proc->info;
    SelectTarget* old = proc->current;
    SelectTarget* now = old;
    u16 repeated = gKeyStatusPtr->repeatedKeys;
    bool back = repeated & (DPAD_UP | DPAD_LEFT), forth = repeated & (DPAD_DOWN | DPAD_RIGHT);
    if (back && now->linkA) {
        now = now->linkA;
        // Opposite directions held together step forth again and cancel out, so no callback or
        // sound follows.
        if (forth && now->linkB) now = now->linkB;
    } else if (forth && now->linkB) {
        now = now->linkB;
    }
    if (now == old) return;
    // Updated before the callbacks: both find the new target in proc->current, and onSwitchOut
    // gets the old one as its argument.
    proc->current = now;
    if (info->onSwitchOut) info->onSwitchOut(proc, old);
    if (info->onSwitchIn) info->onSwitchIn(proc, now);
    PlayUiSoundEffect(kSongTargetMove);
}

// One button counts per frame, A before B before R. If the chosen button has no callback the
// result is 0, and the other buttons are not tried.
static u8 SelectTargetSelection(TargetSelectionProc* proc) {
    const SelectInfo* info = proc->info;
    u16 fresh = gKeyStatusPtr->newKeys;
    TargetSelectionActionFunc fn = nullptr;
    if (fresh & A_BUTTON)
        fn = proc->extraSelect ? proc->extraSelect : info->onSelect;
    else if (fresh & B_BUTTON)
        fn = info->onCancel;
    else if (fresh & R_BUTTON)
        fn = info->onHelp;
    return fn ? fn(proc, proc->current) : 0;
}

// Movement comes before the buttons, so a direction and A in the same frame act on the new target.
void TargetSelection_Loop(TargetSelectionProc* proc) {
    Ostravel_MouseTargets(proc);
    Ostravel_DangerZoneTargetSelect();
    MoveTargetSelection(proc);
    u8 actions = SelectTargetSelection(proc);
    // The bits are tested independently, so one callback can end the selection, play a sound and
    // clear the backgrounds together.
    if (actions & MENU_ACT_END) EndTargetSelection(proc);
    if (actions & MENU_ACT_SND6A) PlayUiSoundEffect(kSongTargetAction6A);
    if (actions & MENU_ACT_SND6B) PlayUiSoundEffect(kSongTargetAction6B);
    if (actions & MENU_ACT_CLEAR) ClearBg0Bg1();
    if (actions & MENU_ACT_ENDFACE) EndFaceById(0);
    if (actions & MENU_ACT_SKIPCURSOR) return;
    // A camera move of an ended selection has no parent to wait under.
    Proc* parent = IsSelectionEnded(proc) ? nullptr : reinterpret_cast<Proc*>(proc);
    int x = proc->current->x, y = proc->current->y;
    // A result of 1 leaves the cursor undrawn for this frame.
    if (EnsureCameraOntoPosition(parent, x, y) == 1) return;
    int px, py;
    TargetSelection_GetRealCursorPosition(proc, &px, &py);
    PutMapCursor(px, py, kMapCursorGlided);
}
