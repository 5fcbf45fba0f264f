// Frame pacing at the handheld's refresh rate.
#pragma once
#include "port/types.h"

void PortPaceInit(int interactive);
void PortPaceReport();
