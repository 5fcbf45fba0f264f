// Enhancement-layer routines that built code calls but that are not written yet. Each logs
// its first call and gives its caller the neutral result. This file lists what is pending.
#include "port/ostravel/ostravel_input.h"
#include "port/stub.h"

// Without mouse controls the keys the game read stay as they are.
void Ostravel_MouseKeyRead() { PORT_PENDING("Ostravel_MouseKeyRead", 0); }
