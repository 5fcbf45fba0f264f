#include <gtest/gtest.h>

#include "game/engine/evcond.h"
#include "tests/game/bmap/unit_fixture.h"

namespace {

using namespace unittest;

class EventConditions : public UnitTablesTest {};

TEST_F(EventConditions, EnemiesAliveOnlyWhileOneIsNotDead) {
    EXPECT_FALSE(IsAnyEnemyUnitAlive());
    PutUnit(0x01, kLord, kSwordfighter);
    PutUnit(0x41, kSoldier, kSwordfighter);
    EXPECT_FALSE(IsAnyEnemyUnitAlive()) << "blue and green units are no enemies";
    PutUnit(0x81, kSoldier, kSwordfighter)->state = US_DEAD;
    PutUnit(0x90, kSoldier, kSwordfighter)->state = US_DEAD | US_HIDDEN;
    EXPECT_FALSE(IsAnyEnemyUnitAlive());
    PutUnit(0x91, kSoldier, kSwordfighter)->state = US_HIDDEN;
    EXPECT_TRUE(IsAnyEnemyUnitAlive());
}

// The enemy slots run to 191, but the red table ends at 0xB2: slots 0xB3-0xBF have no record,
// so the last enemy slot that can hold a unit is 0xB2, and slot 191 never does.
TEST_F(EventConditions, TheLastEnemyRecordCounts) {
    PutUnit(0xB2, kSoldier, kSwordfighter);
    EXPECT_TRUE(IsAnyEnemyUnitAlive());
    GetUnit(0xB2)->state = US_DEAD;
    EXPECT_FALSE(IsAnyEnemyUnitAlive());
    EXPECT_EQ(GetUnit(0xBF), nullptr);
    // Purple units are not enemies either.
    PutUnit(0xC1, kSoldier, kSwordfighter);
    EXPECT_FALSE(IsAnyEnemyUnitAlive());
}

}  // namespace
