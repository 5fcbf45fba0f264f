// Storage of the two overlays (filled by the enhancement layer, read by the renderer).
#include "port/render_overlay.h"

OstravelOverlay gOstravelOverlay;
OstravelScreenOvl gOstravelScreenOvl;
