// The game's entry function, its interrupt table and the soft-reset key test.
#pragma once
#include "port/hlv_map.h"

// Clears RAM, sets up the game's machinery and runs the main update once per frame forever.
[[noreturn]] void HlxMain();
// Everything HlxMain does before its loop (steps the tests can observe).
void HlxMain_Boot();

void DummyIRQRoutine();
void StoreIRQToIRAM();
void SetIRQHandler(int slot, IrqHandler fn);
void SetInterrupt_LCDVBlank(IrqHandler fn);
void SetInterrupt_LCDVCountMatch(IrqHandler fn);
void SetNextVCount(int line);
void SetLCDVCountSetting(int line);

void SetMainUpdateRoutine(MainCallback fn);
void ExecMainUpdate();

void SetSoftwareResetFlag(u8 flag);
int IsSoftwareReset();
void EnableKeyComboResetEN();
void DisableKeyComboResetEN();
int CheckCanKeyComboReset();
void SoftResetIfKeyComboPressed();
