// Control bindings: the player's keys and gamepad controls bound to the handheld's ten
// buttons and three functions of the program, two keyboard and two pad slots each.
#pragma once
#include "port/types.h"

// The key-input register's button bits, in the order of the first ten actions.
enum KeyInputBits : u16 {
    KEY_BUTTON_A = 1 << 0,
    KEY_BUTTON_B = 1 << 1,
    KEY_BUTTON_SELECT = 1 << 2,
    KEY_BUTTON_START = 1 << 3,
    KEY_DPAD_RIGHT = 1 << 4,
    KEY_DPAD_LEFT = 1 << 5,
    KEY_DPAD_UP = 1 << 6,
    KEY_DPAD_DOWN = 1 << 7,
    KEY_BUTTON_R = 1 << 8,
    KEY_BUTTON_L = 1 << 9,
    KEY_BUTTONS_ALL = 0x3FF,
};

// Actions 0-9 are the handheld's buttons (bit n of KeyInputBits), then the program's own.
enum ControlAction : int {
    CONTROL_A = 0,
    CONTROL_B,
    CONTROL_SELECT,
    CONTROL_START,
    CONTROL_RIGHT,
    CONTROL_LEFT,
    CONTROL_UP,
    CONTROL_DOWN,
    CONTROL_R,
    CONTROL_L,
    CONTROL_FAST_FORWARD,
    CONTROL_FULLSCREEN,
    CONTROL_REWIND,
    CONTROL_ACTION_COUNT,
};

constexpr int kControlSlots = 4;        // 0-1 keyboard, 2-3 gamepad
constexpr int kControlKeySlot = 0;      // first slot of the keyboard kind
constexpr int kControlPadSlot = 2;      // first slot of the pad kind
constexpr int kControlNameSize = 24;    // at most 23 characters and the terminator

// The binding table: 13 actions x 4 slots of names, "" = unbound.
struct BindingTable {
    char names[CONTROL_ACTION_COUNT][kControlSlots][kControlNameSize];
};
static_assert(sizeof(BindingTable) == 13 * 4 * 24);
static_assert(offsetof(BindingTable, names[1][0]) == 96 && offsetof(BindingTable, names[0][2]) == 48);

// Every call below first fills the table from the defaults when it was never filled.
// The bound name; "" for an action or slot out of range.
const char* Controls_Get(int action, int slot);
// The default name; "" for an action or slot out of range.
const char* Controls_Default(int action, int slot);
// Binds a name (empty = unbind). A name another slot of the same kind holds (any case, any
// action) is moved: that slot gets this slot's previous name. 0 for bad indexes, a null
// name or one longer than 23 characters, else 1.
int Controls_Set(int action, int slot, const char* name);
// As Controls_Set without the swap (the settings reader uses it).
int Controls_Load(int action, int slot, const char* name);
// 1 when all 52 names are the defaults exactly.
int Controls_IsDefault();
// 1 for the buttons that must never be left without a binding: A, B, Start and the pad.
int Controls_IsEssential(int action);
// Other non-empty slots of the same kind in the action, not counting those equal to `name`
// (any case) when a name is given.
int Controls_OthersOfKind(int action, int slot, const char* name);
// Removes duplicated names and gives every essential action without a binding of a kind its
// first default of that kind back. Returns removed + restored; either out may be null.
int Controls_Tidy(int* removed, int* restored);
void Controls_ResetDefaults();
// Raised by every change, so that readers know to resolve the names again.
u32 Controls_Generation();
// The settings-file key of an action, null outside 0..12.
const char* Controls_SettingsKey(int action);
// The label shown on the controls screen, "" outside 0..12.
const char* Controls_ActionLabel(int action);
