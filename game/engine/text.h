// The text and font engine.
#pragma once
#include "port/types.h"

void SetLang(int language);
void ResetText();
