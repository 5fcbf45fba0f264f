// The binding table: 13 actions x 4 slots (two keyboard names, two gamepad names).
#pragma once
#include "port/types.h"

const char* Controls_Get(int action, int slot);
const char* Controls_Default(int action, int slot);
// Stores a name read from the options file, without any swap; 1, or 0 for bad input.
int Controls_Load(int action, int slot, const char* name);
// Empties duplicates and gives essential actions their defaults back; removed + restored.
int Controls_Tidy(int* removed, int* restored);
void Controls_ResetDefaults();
// "control_a" .. "control_rewind" for actions 0..12, null above.
const char* Controls_SettingsKey(int action);
u32 Controls_Generation();
