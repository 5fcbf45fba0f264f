// Lookups in the content set's tables (the tables themselves are compiled from the set).
#include "game/data/content.h"
#include <cstring>

const UnitDefinition* FindContentUnitList(const char* name) {
    for (const ContentUnitList* row = gContentUnitLists; row->name; row++)
        if (strcmp(row->name, name) == 0) return row->list;
    return nullptr;
}
