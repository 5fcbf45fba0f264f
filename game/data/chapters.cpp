// The extra map's record. The chapter records themselves are program data: the content
// set's chapters (compiled into gChapterDataTable).
#include "game/engine/gamectrl.h"

ExtraMapInfo gExtraMapInfo;
