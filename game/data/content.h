// The content set's tables beyond those the feature headers declare: the named unit lists
// (each a run of 20-byte unit definitions ended by a zero record) and the loader that puts
// the set's records into the writable tables.
#pragma once
#include "game/bmap/unit.h"

struct ContentUnitList {
    const char* name;              // the list's name in the content set ("TestChapter")
    UnitDefinition* list;          // UnitList_<name>
};
// gContentUnitListCount rows, then a row of nulls.
extern const ContentUnitList gContentUnitLists[];
extern const int gContentUnitListCount;
// The list of that name, or null.
const UnitDefinition* FindContentUnitList(const char* name);

// Copies the set's records into every writable table (character, class, item and chapter
// records, stat bonuses, support records, terrain tables, unit lists), undoing any change
// made since. Runs once at start-up; the tables are usable from then on.
void LoadContentTables();
