// The binding table, its defaults and the rules that keep it usable.
#include "port/bindings.h"
#include <cstring>
#include <strings.h>
#include "port/ostravel/ostravel_savestate.h"

// Holds a table of key and pad names, filled from constant defaults the first time an entry point
// needs it. Interactive changes go through Controls_Set, which swaps names to avoid a duplicate,
// while Controls_Load stores them as given and may leave duplicates or gaps for Controls_Tidy to
// repair. Names match in any case, and keyboard and pad slots are separate kinds that do not
// compete. Successful edits raise sGeneration, so a reader can keep resolved names until the
// number moves.
struct ControlInfo {
    const char* settingsKey;
    const char* label;
    const char* defaults[kControlSlots];   // keyboard 1, keyboard 2, pad 1, pad 2
};

// Indexed by ControlAction, so the rows must stay in the order of that enum. A default longer than
// 23 characters would be cut by FillDefaults and Controls_IsDefault could then never return 1.
static const ControlInfo kControls[CONTROL_ACTION_COUNT] = {
    {"control_a", "A", {"Z", "", "a", ""}},
    {"control_b", "B", {"X", "", "b", ""}},
    {"control_select", "Select", {"Tab", "", "back", ""}},
    {"control_start", "Start", {"Return", "Keypad Enter", "start", ""}},
    {"control_right", "Right", {"Right", "", "dpright", ""}},
    {"control_left", "Left", {"Left", "", "dpleft", ""}},
    {"control_up", "Up", {"Up", "", "dpup", ""}},
    {"control_down", "Down", {"Down", "", "dpdown", ""}},
    {"control_r", "R", {"E", "", "r", "zr"}},
    {"control_l", "L", {"Q", "", "l", "zl"}},
    {"control_fast_forward", "Fast-forward", {"Space", "", "rstick", ""}},
    {"control_fullscreen", "Fullscreen", {"F11", "", "", ""}},
    {"control_rewind", "Rewind", {"Backspace", "", "", ""}},
};

// The bindings are the player's settings, not game state: a loaded state keeps them.
static BindingTable sBind;
static u32 sInit;
static u32 sGeneration;
PORT_STATE_SESSION(sBind)
PORT_STATE_SESSION(sInit)
PORT_STATE_SESSION(sGeneration)

static void FillDefaults() {
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        for (int s = 0; s < kControlSlots; s++) {
            // strncpy leaves no terminator when the source fills the whole count, hence the
            // explicit zero in the last byte.
            strncpy(sBind.names[a][s], kControls[a].defaults[s], kControlNameSize - 1);
            sBind.names[a][s][kControlNameSize - 1] = 0;
        }
    sInit = 1;
}

static void EnsureInit() {
    if (!sInit) FillDefaults();
}

static bool InRange(int action, int slot) {
    return action >= 0 && action < CONTROL_ACTION_COUNT && slot >= 0 && slot < kControlSlots;
}

// The first slot of the kind `slot` belongs to (keyboard 0, pad 2).
static int KindBase(int slot) { return slot < kControlPadSlot ? kControlKeySlot : kControlPadSlot; }

static bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The empty name passes, since it stands for an unbound slot; the strict comparison leaves room
// for the terminator.
static bool NameAcceptable(const char* name) { return name && strlen(name) < (size_t)kControlNameSize; }

// Bytes after the new terminator keep their old contents, so slots must be compared as strings and
// not as blocks of memory.
static void Store(int action, int slot, const char* name) {
    // Length checked by the caller; the name may be this very slot's.
    memmove(sBind.names[action][slot], name, strlen(name) + 1);
}

// The pointer leads into the live table, so its text changes with a later edit of that slot.
const char* Controls_Get(int action, int slot) {
    EnsureInit();
    return InRange(action, slot) ? sBind.names[action][slot] : "";
}

const char* Controls_Default(int action, int slot) {
    EnsureInit();
    return InRange(action, slot) ? kControls[action].defaults[slot] : "";
}

// With the defaults, binding "z" to B's first slot finds A's "Z", hands A the old "X" and leaves B
// with "z". Nothing is touched when the arguments are refused.
int Controls_Set(int action, int slot, const char* given) {
    EnsureInit();
    if (!InRange(action, slot) || !NameAcceptable(given)) return 0;
    // The name may point into the table itself (a caller passing Controls_Get), and the
    // swap below rewrites the slot it points at: work from a copy.
    char name[kControlNameSize];
    strcpy(name, given);
    if (name[0]) {
        // Only the two slots of the same kind are searched, so the pad's "a" does not clash with a
        // keyboard key "A".
        int base = KindBase(slot);
        for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
            for (int s = base; s < base + 2; s++) {
                // The target slot itself is skipped, so setting its own name in another case just
                // rewrites it.
                if ((a == action && s == slot) || !SameName(sBind.names[a][s], name)) continue;
                // The previous name goes where the new one came from.
                char previous[kControlNameSize];
                // This may be empty, in which case the other slot ends up unbound.
                strcpy(previous, sBind.names[action][slot]);
                Store(a, s, previous);
                // Only the first holder found is changed; further duplicates left by Controls_Load
                // stay until Controls_Tidy runs.
                goto moved;
            }
    }
moved:
    Store(action, slot, name);
    sGeneration++;
    return 1;
}

// Slots are loaded one at a time, and a swap here would disturb slots that were already loaded.
int Controls_Load(int action, int slot, const char* name) {
    EnsureInit();
    if (!InRange(action, slot) || !NameAcceptable(name)) return 0;
    Store(action, slot, name);
    sGeneration++;
    return 1;
}

// The comparison is exact: "z" in place of "Z" counts as a change, although both bind the same
// key.
int Controls_IsDefault() {
    EnsureInit();
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        for (int s = 0; s < kControlSlots; s++)
            if (strcmp(sBind.names[a][s], kControls[a].defaults[s]) != 0) return 0;
    return 1;
}

int Controls_IsEssential(int action) {
    EnsureInit();
    switch (action) {
    case CONTROL_A: case CONTROL_B: case CONTROL_START: case CONTROL_RIGHT:
    case CONTROL_LEFT: case CONTROL_UP: case CONTROL_DOWN:
        return 1;
    default:
        return 0;
    }
}

// For Start's slot 0 with the defaults this gives 1, because "Keypad Enter" is in slot 1; given
// the name "keypad enter" it gives 0.
int Controls_OthersOfKind(int action, int slot, const char* name) {
    EnsureInit();
    if (!InRange(action, slot)) return 0;
    bool haveName = name && name[0];
    int base = KindBase(slot), count = 0;
    for (int s = base; s < base + 2; s++) {
        const char* held = sBind.names[action][s];
        if (s == slot || !held[0]) continue;
        if (haveName && SameName(held, name)) continue;
        count++;
    }
    return count;
}

// The order of the passes matters: removing duplicates can empty an essential action, which the
// second pass then refills.
int Controls_Tidy(int* removedOut, int* restoredOut) {
    EnsureInit();
    int removed = 0, restored = 0;

    // 1. A name keeps only its first place within its kind.
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++)
        for (int s = 0; s < kControlSlots; s++) {
            const char* name = sBind.names[a][s];
            if (!name[0]) continue;
            int base = KindBase(s);
            for (int b = a; b < CONTROL_ACTION_COUNT; b++)
                for (int t = base; t < base + 2; t++) {
                    // Skips the slot that keeps the name and those before it, so `name`, which
                    // points into the table, is not blanked while in use.
                    if (b == a && t <= s) continue;
                    if (sBind.names[b][t][0] && SameName(sBind.names[b][t], name)) {
                        sBind.names[b][t][0] = 0;
                        removed++;
                    }
                }
        }

    // 2. An essential action with no binding of a kind gets its first default of that kind,
    // unless that would take the last binding of the kind from another essential action.
    for (int a = 0; a < CONTROL_ACTION_COUNT; a++) {
        if (!Controls_IsEssential(a)) continue;
        for (int base = kControlKeySlot; base <= kControlPadSlot; base += 2) {
            if (sBind.names[a][base][0] || sBind.names[a][base + 1][0]) continue;
            const char* wanted = kControls[a].defaults[base];
            if (!wanted[0]) continue;
            // If A has no key and B's only key is "Z", giving A its default would leave B with
            // none, so A stays unbound.
            bool wouldStrip = false;
            for (int b = 0; b < CONTROL_ACTION_COUNT && !wouldStrip; b++) {
                if (!Controls_IsEssential(b)) continue;
                for (int t = base; t < base + 2; t++)
                    if (SameName(sBind.names[b][t], wanted) && Controls_OthersOfKind(b, t, wanted) == 0)
                        wouldStrip = true;
            }
            if (wouldStrip) continue;
            // The name is taken from its present holder first, so that the restored binding does
            // not create a new duplicate. These removals are not added to `removed`.
            for (int b = 0; b < CONTROL_ACTION_COUNT; b++)
                for (int t = base; t < base + 2; t++)
                    if (SameName(sBind.names[b][t], wanted)) sBind.names[b][t][0] = 0;
            Store(a, base, wanted);
            restored++;
        }
    }

    // Raised even when both counts are zero; readers then resolve the same names once more.
    sGeneration++;
    if (removedOut) *removedOut = removed;
    if (restoredOut) *restoredOut = restored;
    return removed + restored;
}

void Controls_ResetDefaults() {
    FillDefaults();
    sGeneration++;
}

u32 Controls_Generation() {
    EnsureInit();
    return sGeneration;
}

const char* Controls_SettingsKey(int action) {
    EnsureInit();
    return action >= 0 && action < CONTROL_ACTION_COUNT ? kControls[action].settingsKey : nullptr;
}

const char* Controls_ActionLabel(int action) {
    EnsureInit();
    return action >= 0 && action < CONTROL_ACTION_COUNT ? kControls[action].label : "";
}
