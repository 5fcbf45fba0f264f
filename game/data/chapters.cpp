// The chapter records. Their contents are program data supplied with the program; until
// they are added every record is empty.
#include "game/engine/gamectrl.h"

ChapterData gChapterDataTable[kChapterCount];
ExtraMapInfo gExtraMapInfo;
