// The world map between chapters.
#pragma once
#include "port/types.h"

void GmDataInit();
