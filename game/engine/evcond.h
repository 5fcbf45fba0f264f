// Event condition predicates.
#pragma once

// 1 while an enemy slot (129-191) holds a unit that is not dead.
int IsAnyEnemyUnitAlive();
