// Units and the unit tables: the 72-byte unit record in its four faction arrays, the
// character and class records it points to, unit definitions, and the operations on units.
#pragma once
#include "port/types.h"

struct SupportData;

struct CharacterData {
    u16 nameTextId;        // 0
    u16 descTextId;        // 2
    u8 number;             // 4: character id
    u8 defaultClass;       // 5
    u16 portraitId;        // 6: 0 = the class's
    u8 miniPortrait;       // 8: class-card number, 0 = none
    u8 affinity;           // 9
    u8 unk0A;
    s8 baseLevel;          // 11
    s8 baseHP;             // 12
    s8 basePow, baseSkl, baseSpd, baseDef, baseRes, baseLck;  // 13-18
    s8 baseCon;            // 19: constitution bonus
    u8 baseRanks[8];       // 20-27: 0 = take the class's
    u8 growthHP;           // 28
    u8 growthPow, growthSkl, growthSpd, growthDef, growthRes, growthLck;  // 29-34
    u8 unk23[40 - 35];
    u32 attributes;        // 40
    const SupportData* supportData;  // 44
    u8 unk30[4];
};
static_assert(sizeof(CharacterData) == 52);
static_assert(offsetof(CharacterData, baseLevel) == 11 && offsetof(CharacterData, baseCon) == 19);
static_assert(offsetof(CharacterData, baseRanks) == 20 && offsetof(CharacterData, growthHP) == 28);
static_assert(offsetof(CharacterData, attributes) == 40 && offsetof(CharacterData, supportData) == 44);

struct ClassData {
    u16 nameTextId;        // 0
    u16 descTextId;        // 2
    u8 number;             // 4: class id
    u8 promotion;          // 5: the linked class (promotion / base class), 0 = none
    u8 SMSId;              // 6: standing-sprite id
    u8 unk07;
    u16 defaultPortraitId; // 8
    u8 unk0A;
    s8 baseHP;             // 11
    s8 basePow, baseSkl, baseSpd, baseDef, baseRes;  // 12-16
    s8 baseCon;            // 17
    s8 baseMov;            // 18
    s8 maxHP;              // 19
    s8 maxPow, maxSkl, maxSpd, maxDef, maxRes;  // 20-24
    s8 maxCon;             // 25
    s8 classRelativePower; // 26: experience power
    u8 growthHP;           // 27
    u8 growthPow, growthSkl, growthSpd, growthDef, growthRes, growthLck;  // 28-33
    s8 promotionHP;        // 34
    s8 promotionPow, promotionSkl, promotionSpd, promotionDef, promotionRes;  // 35-39
    u32 attributes;        // 40
    u8 baseRanks[8];       // 44-51
    const void* battleAnims;        // 52
    const s8* moveCostNormal;       // 56: 65 terrain move costs each
    const s8* moveCostRain;         // 60
    const s8* moveCostSnow;         // 64
    const s8* terrainDefense;       // 68: 65 terrain bonuses each
    const s8* terrainAvoid;         // 72
    const s8* terrainResistance;    // 76
    u8 unk50[4];
};
static_assert(sizeof(ClassData) == 84);
static_assert(offsetof(ClassData, baseHP) == 11 && offsetof(ClassData, baseMov) == 18);
static_assert(offsetof(ClassData, maxHP) == 19 && offsetof(ClassData, classRelativePower) == 26);
static_assert(offsetof(ClassData, growthHP) == 27 && offsetof(ClassData, promotionHP) == 34);
static_assert(offsetof(ClassData, attributes) == 40 && offsetof(ClassData, baseRanks) == 44);
static_assert(offsetof(ClassData, battleAnims) == 52 && offsetof(ClassData, moveCostNormal) == 56);
static_assert(offsetof(ClassData, terrainDefense) == 68 && offsetof(ClassData, terrainResistance) == 76);

constexpr int kTerrainCount = 65;

struct Unit {
    const CharacterData* pCharacterData;  // 0: null = free record
    const ClassData* pClassData;          // 4
    s8 level;              // 8
    u8 exp;                // 9: 0-99, 255 = cannot gain experience
    u8 unk0A;              // 10: kept by suspend saves
    u8 index;              // 11: faction in bits 6-7; survives ClearUnit
    u32 state;             // 12
    s8 xPos;               // 16: 255 = not on the map
    s8 yPos;               // 17
    s8 maxHP;              // 18
    s8 curHP;              // 19
    s8 pow, skl, spd, def, res, lck;  // 20-25
    s8 conBonus;           // 26
    u8 rescue;             // 27: index of the unit carried or carrying
    u8 ballistaIndex;      // 28: trap-pool index of the ridden ballista (state 0x800)
    s8 movBonus;           // 29
    u16 items[5];          // 30-39
    u8 ranks[8];           // 40-47
    u8 statusIndex : 4;    // 48: status kind
    u8 statusDuration : 4; //     turns left
    u8 torchDuration : 4;  // 49: torch radius turns
    u8 barrierDuration : 4; //    barrier (resistance bonus and turns)
    u8 supports[7];        // 50-56; byte 56 is also a non-blue unit's leader character id
    u8 supportBits;        // 57: support levels gained this chapter
    u8 unk3A[2];           // 58-59
    struct SMSHandle* pMapSpriteHandle;  // 60
    u16 ai3And4;           // 64: AI configuration word
    u8 ai1;                // 66
    u8 ai1data;            // 67
    u8 ai2;                // 68
    u8 ai2data;            // 69
    u8 unk46;              // 70
    u8 unk47;              // 71
};
static_assert(sizeof(Unit) == 72);
static_assert(offsetof(Unit, index) == 11 && offsetof(Unit, state) == 12 && offsetof(Unit, xPos) == 16);
static_assert(offsetof(Unit, maxHP) == 18 && offsetof(Unit, pow) == 20 && offsetof(Unit, conBonus) == 26);
static_assert(offsetof(Unit, items) == 30 && offsetof(Unit, ranks) == 40 && offsetof(Unit, supports) == 50);
static_assert(offsetof(Unit, pMapSpriteHandle) == 60 && offsetof(Unit, ai3And4) == 64 && offsetof(Unit, ai2) == 68);

// Unit state bits.
enum : u32 {
    US_HIDDEN = 0x1,
    US_UNSELECTABLE = 0x2,      // turn ended (greyed)
    US_DEAD = 0x4,
    US_NOT_DEPLOYED = 0x8,
    US_RESCUING = 0x10,
    US_RESCUED = 0x20,
    US_HAS_MOVED = 0x40,        // moved with canto
    US_UNDER_A_ROOF = 0x80,
    US_BIT8 = 0x100,            // standing sprite faces away
    US_BIT9 = 0x200,
    US_BIT10 = 0x400,
    US_IN_BALLISTA = 0x800,
    US_DROP_ITEM = 0x1000,
    US_GROWTH_BOOST = 0x2000,
    US_SOLOANIM_1 = 0x4000,
    US_SOLOANIM_2 = 0x8000,
    US_BIT16 = 0x10000,         // absent from the party
    US_BIT21 = 0x200000,        // remembers not-deployed across the chapter change
    US_BIT22 = 0x400000,        // added only for a cutscene
    US_BIT26 = 0x4000000,       // remembers US_BIT16 across the chapter change
};

// Character and class attribute bits (always tested on the union of the two).
enum : u32 {
    CA_MOUNTEDAID = 0x1,
    CA_CANTO = 0x2,
    CA_STEAL = 0x4,
    CA_THIEF = 0x8,
    CA_DANCE = 0x10,
    CA_PLAY = 0x20,
    CA_CRITBONUS = 0x40,
    CA_BALLISTAE = 0x80,
    CA_PROMOTED = 0x100,
    CA_SUPPLY = 0x200,
    CA_MOUNTED_AID20 = 0x4000,
    CA_BOSS = 0x8000,
    CA_LOCK_1 = 0x10000,
    CA_LOCK_2 = 0x20000,
    CA_LOCK_3 = 0x40000,
    CA_MAXLEVEL10 = 0x80000,
    CA_UNSELECTABLE = 0x100000,
    CA_TRIANGLEATTACK_A = 0x200000,
    CA_TRIANGLEATTACK_B = 0x400000,
    CA_REF_PREV_CHAR = 0x800000,
    CA_NEGATE_LETHALITY = 0x1000000,
    CA_LETHALITY = 0x2000000,
    CA_MAGICSEAL = 0x4000000,
    CA_LOCK_4 = 0x10000000,
    CA_LOCK_5 = 0x20000000,
    CA_LOCK_6 = 0x40000000,
    CA_LOCK_7 = 0x80000000,
};

// Unit factions: the top two bits of a unit index.
enum : int {
    FACTION_BLUE = 0x00,
    FACTION_GREEN = 0x40,
    FACTION_RED = 0x80,
    FACTION_PURPLE = 0xC0,
};
inline int UNIT_FACTION(const Unit* unit) { return unit->index & 0xC0; }
inline u32 UNIT_ATTRIBUTES(const Unit* unit) {
    return unit->pCharacterData->attributes | unit->pClassData->attributes;
}
inline bool UNIT_IS_VALID(const Unit* unit) { return unit && unit->pCharacterData; }
inline int UNIT_CHAR_ID(const Unit* unit) { return unit->pCharacterData->number; }
inline int UNIT_CLASS_ID(const Unit* unit) { return unit->pClassData->number; }

// Status kinds (low nibble of byte 48).
enum : int {
    UNIT_STATUS_NONE = 0,
    UNIT_STATUS_POISON = 1,
    UNIT_STATUS_SLEEP = 2,
    UNIT_STATUS_SILENCED = 3,
    UNIT_STATUS_BERSERK = 4,
    UNIT_STATUS_ATTACK = 5,
    UNIT_STATUS_DEFENSE = 6,
    UNIT_STATUS_CRIT = 7,
    UNIT_STATUS_AVOID = 8,
    UNIT_STATUS_SICK = 9,
    UNIT_STATUS_RECOVER = 10,   // never counted down
    UNIT_STATUS_PETRIFY = 11,
    UNIT_STATUS_12 = 12,
    UNIT_STATUS_13 = 13,        // the second petrified state
};

// 20-byte unit definition of chapter and event unit lists; a list ends at character id 0.
struct UnitDefinition {
    u8 charIndex;          // 0
    u8 classIndex;         // 1: 0 = the character's default; a monster class-table row
    u8 leaderCharIndex;    // 2
    u8 autolevel : 1;      // 3: bit 0
    u8 allegiance : 2;     //    bits 1-2: 0 blue, 1 green, 2 red, 3 invalid
    u8 level : 5;          //    bits 3-7
    u16 xPosition : 6;     // 4-5: bits 0-5 x
    u16 yPosition : 6;     //      bits 6-11 y
    u16 genMonster : 1;    //      bit 12
    u16 itemDrop : 1;      //      bit 13
    u16 sumFlag : 1;       //      bit 14: placement flag for the free-tile adjustment
    u16 extraFlags : 1;
    u8 startExp;           // 6: spare in the game's lists; a content set's starting experience (0-99)
    u8 redaCount;          // 7: number of waypoints
    const void* redas;     // 8: waypoints, 8 bytes each (first 16 bits: x, y as above)
    u8 items[4];           // 12-15
    u8 ai[4];              // 16-19: AI 1, AI 2, configuration low and high bytes
};
static_assert(sizeof(UnitDefinition) == 20);
static_assert(offsetof(UnitDefinition, redaCount) == 7 && offsetof(UnitDefinition, redas) == 8);
static_assert(offsetof(UnitDefinition, items) == 12 && offsetof(UnitDefinition, ai) == 16);

// The inventory slots of a unit (`Unit::items`).
constexpr int kUnitItemCount = 5;

// ---- The tables (program data, from the content set) ----
constexpr int kCharacterCount = 256;
constexpr int kClassCount = 143;
extern CharacterData gCharacterData[kCharacterCount];
extern ClassData gClassData[kClassCount];
extern Unit* const gUnitLookup[256];

// Monster generation tables (program data).
extern const u8 gMonsterLevelWeights[7];
struct MonsterClassWeights {
    u8 classes[5];
    u8 weights[5];
    u8 unk[2];
};
static_assert(sizeof(MonsterClassWeights) == 12);
struct MonsterItemsRow {
    u8 classId;            // 0xFF ends the table
    u8 weaponSets[5];
    u8 itemSets[5];
    u8 weaponSetWeights[5];
    u8 itemSetWeights[5];
    u8 weaponWeightSets[5];
    u8 itemWeightSets[5];
    u8 unk;
};
static_assert(sizeof(MonsterItemsRow) == 32);
extern const MonsterClassWeights gMonsterClassWeights[30];
extern const MonsterItemsRow gMonsterItemsByClassIndex[];
extern const u8 gMonsterItemTable[][5];
extern const u8 gMonsterItemWeightsTable[][5];

// Walks the used records (a character pointer set) among indices first..last, skipping the
// indices that have no record at all.
Unit* NextUsedUnit(int* index, int last);
#define FOR_EACH_USED_UNIT(unit, first, last) \
    for (int unit##Index_ = (first); Unit* unit = NextUsedUnit(&unit##Index_, (last)); unit##Index_++)

// ---- Lookup and slots ----
Unit* GetUnit(int index);
const CharacterData* GetCharacterData(int id);
const ClassData* GetClassData(int id);
void InitUnits();
void ClearUnit(Unit* unit);
void CopyUnit(const Unit* from, Unit* to);
Unit* GetFreeUnit(int faction);
Unit* GetFreeBlueUnit();
int IsUnitSlotAvailable(int faction);
Unit* GetUnitFromCharId(int charId);
Unit* GetUnitFromCharIdAndFaction(int charId, int faction);

// ---- Stats ----
int GetUnitMaxHp(Unit* unit);
int GetUnitCurrentHp(Unit* unit);
int GetUnitPower(Unit* unit);
int GetUnitSkill(Unit* unit);
int GetUnitSpeed(Unit* unit);
int GetUnitDefense(Unit* unit);
int GetUnitResistance(Unit* unit);
int GetUnitLuck(Unit* unit);
void SetUnitHp(Unit* unit, int hp);
void AddUnitHp(Unit* unit, int amount);
int GetUnitAid(Unit* unit);
int GetUnitConSum(Unit* unit);
int CanUnitRescue(Unit* unit, Unit* other);
int GetUnitFogViewRange(Unit* unit);
int GetUnitMagBy2Range(Unit* unit);
int UnitHasMagicRank(Unit* unit);
int GetUnitPortraitId(Unit* unit);
int GetUnitMiniPortraitId(Unit* unit);
int GetUnitLeaderCharId(Unit* unit);
void SetUnitLeaderCharId(Unit* unit, int charId);
void SetUnitStatus(Unit* unit, int kind);
void SetUnitStatusExt(Unit* unit, int kind, int turns);
const char* GetUnitStatusName(Unit* unit);
int GetUnitSMSId(Unit* unit);
int GetClassSMSId(int classId);
int GetUnitAidIconId(u32 attributes);

// ---- Inventory ----
int UnitAddItem(Unit* unit, int item);
void UnitRemoveItem(Unit* unit, int slot);
void UnitRemoveInvalidItems(Unit* unit);
void UnitClearInventory(Unit* unit);
int GetUnitItemCount(Unit* unit);
int GetUnitLastItem(Unit* unit);
int UnitHasItem(Unit* unit, int item);
void UnitUpdateUsedItem(Unit* unit, int slot);
int GetUnitKeyItemSlotForTerrain(Unit* unit, int terrain);
int GetUnitWeaponUsabilityBits(Unit* unit);
int GetCombinedEnemyWeaponUsabilityBits();

// ---- Creation ----
int LoadUnits(const UnitDefinition* list);
Unit* LoadUnit(const UnitDefinition* def);
void UnitInitFromDefinition(Unit* unit, const UnitDefinition* def);
void UnitLoadItemsFromDefinition(Unit* unit, const UnitDefinition* def);
void UnitLoadStatsFromChracter(Unit* unit, const CharacterData* character);
void FixROMUnitStructPtr(Unit* unit);
void UnitLoadSupports(Unit* unit);
void UnitAutolevel(Unit* unit);
void UnitAutolevelCore(Unit* unit, int classId, int levelCount);
void UnitAutolevelPenalty(Unit* unit, int classId, int levelCount);
void UnitApplyBonusLevels(Unit* unit, int levelCount);
void UnitAutolevelRealistic(Unit* unit);
void UnitAutolevelWExp(Unit* unit, const UnitDefinition* def);
void UnitCheckStatCaps(Unit* unit);
void UnitHalvePowDefRes(Unit* unit);

// ---- Rescue and removal ----
void UnitRescue(Unit* unit, Unit* other);
void UnitDrop(Unit* unit, int x, int y);
void UnitGive(Unit* unit, Unit* other);
const char* GetUnitRescueName(Unit* unit);
void UnitKill(Unit* unit);
void UnitChangeFaction(Unit* unit, int faction);
// 1 and the square when the carried unit of a dying unit has somewhere to go; else 0.
int UnitGetDeathDropLocation(Unit* unit, int* xOut, int* yOut);

// ---- Movement and turns ----
void UnitBeginAction(Unit* unit);
void UnitBeginCantoAction(Unit* unit);
void MoveActiveUnit(int x, int y);
void UnitFinalizeMovement(Unit* unit);
int CanUnitMove();
int CanUnitCrossTerrain(Unit* unit, int terrain);
int IsUnitMagicSealed(Unit* unit);
int IsPositionMagicSealed(int x, int y);
void ClearActiveFactionGrayedStates();
void TickActiveFactionTurn();
void SetAllUnitNotBackSprite();

// ---- Deployment ----
void DeployUnitAtPosition(Unit* unit, int x, int y);
void UpdatePrevDeployStates();
void LoadUnitPrepScreenPositions();
void ClearTemporaryUnits();
void HideBlueUnits();
void ClearRedAndGreenUnits();
int CountAvailableBlueUnits();
int CountRedUnits();
int CountGreenUnits();
void ClearCutsceneUnits();
void RefreshAllies();

// ---- Unit stack ----
void InitUnitStack(void* buffer);
void PushUnit(Unit* unit);
void LoadPlayerUnitsFromUnitStack();
void LoadPlayerUnitsFromUnitStack2();

// ---- Monsters ----
int SelectFromWeightedArray(const u8* weights, int count);
int GenerateMonsterLevel(int level);
int GenerateMonsterClass(int row);
u32 GenerateMonsterItems(int classId);
// The picks of one row of gMonsterItemsByClassIndex: weapon << 16 | second item.
u32 GenerateMonsterItemsFromRow(const MonsterItemsRow* row);

// Base-class levels a promoted unit is autolevelled for: 19 on the difficult mode, else 9.
int GetCurrentPromotedLevelBonus();
