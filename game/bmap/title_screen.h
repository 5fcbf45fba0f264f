// The title screen.
#pragma once
#include "port/types.h"

// 1 while the title screen is the running screen.
int TitleScreenRunning();
