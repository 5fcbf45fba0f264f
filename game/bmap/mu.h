// Map-unit sprites.
#pragma once
#include "port/types.h"

void InitMus();
