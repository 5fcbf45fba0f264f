// The self-updater.
#pragma once
#include "port/types.h"

// Waits for an update installation that a previous run left finishing.
void PortWin32WaitForUpdater();
// Once per emulated frame.
void Ostravel_UpdateFrame();
