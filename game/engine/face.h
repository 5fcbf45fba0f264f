// Portraits: the faces shown in the four face slots.
#pragma once
#include "port/types.h"

void EndFaceById(int slot);
// Ends all four faces and restores the default face configuration.
void ResetFaces();
