// Event condition predicates.
#include "game/engine/evcond.h"
#include "game/bmap/unit.h"

// The enemy indices 129-191; those past the last red record (0xB2) have none and are skipped.
int IsAnyEnemyUnitAlive() {
    FOR_EACH_USED_UNIT(unit, FACTION_RED + 1, FACTION_RED + 0x3F) {
        if (!(unit->state & US_DEAD))
            return 1;
    }
    return 0;
}
