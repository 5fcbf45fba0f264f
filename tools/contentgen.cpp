// Compiles a content set (a folder of text files) into the source of the program's rule
// tables, or checks a set.
//
//   contentgen DIR OUTPUT.cpp    check the set in DIR, then write the tables' source
//   contentgen --check DIR       check the set and write nothing
//
// A content set is a folder holding these six files (others there are ignored):
//   characters.txt  character, support          items.txt     item, bonus, effectiveness
//   classes.txt     class, terrain, moveunit,   units.txt     units
//                   arena
//   chapters.txt    chapter                     monsters.txt  monsterclass, monsteritems,
//                                                             monsteritemset, monsterweightset
//
// Every line is a record line, blank, or a comment ('#' to the end of the line, outside a
// quoted text):
//   KIND KEY FIELD=VALUE FIELD=VALUE ...
// KEY is an id for the table kinds and a name (letters, digits, '_') for the named kinds.
// Lines of the same kind and key merge (a field given again replaces the earlier value),
// except `units` lines: each appends one unit definition to the named list.
//
// VALUE is a number (decimal, 0x hex, negative), numbers joined by '|' (or-ed together, for
// attribute words), @Name (a named record of the kind the field points at), "text" (no
// quotes or backslashes inside), or a comma-separated list of these for an array field or a
// group. A list may be shorter than the field: the rest is 0.
//
// Field names are the record's member names (game/bmap/unit.h, game/bmap/item.h,
// game/engine/gamectrl.h), plus groups naming consecutive members at once:
//   character ID (1-255, gCharacterData[ID-1], CharacterData)
//       bases=baseHP..baseLck  growths=growthHP..growthLck  ranks=baseRanks
//       defaultClass is a class id, supportData=@support
//   class ID (1-143, gClassData[ID-1], ClassData)
//       bases=baseHP..baseMov (HP pow skl spd def res con mov)  max=maxHP..maxCon
//       growths=growthHP..growthLck  promotionGains=promotionHP..promotionRes  ranks=baseRanks
//       moveCosts=moveCostNormal,moveCostRain,moveCostSnow (@terrain each)
//       terrainBonuses=terrainDefense,terrainAvoid,terrainResistance (@terrain each)
//       promotion is a class id
//   item ID (0-205, gItemData[ID], ItemData): pStatBonuses=@bonus, pEffectiveness=@effectiveness
//   chapter INDEX (0-78, gChapterDataTable[INDEX], ChapterData): internalName="L00"
//   bonus NAME (ItemStatBonuses ItemBonus_NAME): hpBonus ... conBonus
//   effectiveness NAME (const u8 ItemEffectiveness_NAME[], ended with 0): classes=ID,ID,...
//   support NAME (the 24-byte support record Support_NAME): partners (character ids),
//       initialExp, turnGain (7 each); the partner count is the length of `partners`
//   terrain NAME (s8 Terrain_NAME[65]): TERRAIN:VALUE pairs, default=VALUE for the others
//       (0 unless given; -1 is impassable in a move-cost table); HealAmount (what a unit
//       standing there is healed by at its phase start) and HealsStatus (non-zero: the
//       terrain cures a status) are always defined, and so are the move costs of ballista
//       riders and of the flying searches, MovCost_Ballista and MovCost_FlyNormal
//       (TerrainTable_MovCost_Ballista, TerrainTable_MovCost_FlyNormal; every terrain
//       impassable unless the set gives the table)
//   units NAME (UnitDefinition UnitList_NAME[], ended with a zero record): char, class (0 =
//       the character's; with monster=1 a monsterclass row), leader, autolevel (0/1),
//       allegiance (0 blue, 1 green, 2 red, 3 none), level (0-31), x, y (0-63), monster
//       (0/1), drop (0/1), thin (0/1: a candidate of a load's random thinning, which may also
//       stand on a taken tile), items (up to 4 item ids), ai (4 bytes), exp (0-99: the
//       experience a unit that can gain it starts with; 0 none)
//   moveunit ID (class id 1-143, unit_icon_move_table[ID-1], MuMoveTableRow): sheet,
//       apDefinition (cartridge addresses of the map-unit sprite's sheet and animation)
//   monsterclass ROW (0-29, gMonsterClassWeights): classes, weights (5 each)
//   monsteritems CLASS (a row of gMonsterItemsByClassIndex, in order, ended by class 0xFF):
//       weaponSets itemSets weaponSetWeights itemSetWeights weaponWeightSets itemWeightSets
//   arena LIST (0 swords, lances, axes; 1 bows; 2 magic; gArenaClassListData): classes (up to
//       15 class ids, the arena's opponent classes for a player of that weapon type)
//   spellassoc ITEM (a row of gSpellAssocData, in order, ended by item 0xFFFF; SpellAssoc):
//       charCount, efxIndex (-1 none), returnsToMap, facing, flashColour, script=NAME (the
//       map-animation round script ProcScr_SpellAssocNAME of game/mapanim/manim_spell.h;
//       none: null, the generic one)
//   monsteritemset N (gMonsterItemTable[N]): items (5 item ids)
//   monsterweightset N (gMonsterItemWeightsTable[N]): weights (5)
//   battleanims NAME (in classes.txt; const u8 BattleAnims_NAME[], a class's battleAnims=@NAME):
//       entries=KEY:ANIM,... (KEY an item id below 256, or 256 + a weapon type; ANIM a row of
//       the battle-animation table), ended with a zero entry
//   tileset N (in chapters.txt; 0-20, row N of BanimTerrainGround and gBanimBGLut, 68 entries
//       each, by the chapter's battle-tileset byte): ground=TERRAIN:VALUE,... (platform + 1,
//       0 none) background=TERRAIN:VALUE,...; entries not given hold 0, rows not given copy
//       row 0, which a set giving any row must give
//
// A set may also hold worldmap.txt, the world map's tables (see ReadWorldMap below).
//
// A set may also hold assets.txt, the cartridge places of the graphics the game names only by
// their symbols (game/engine/content_asset.h; the map animations' are listed in
// game/mapanim/manim_assets.def), one a line: `asset SYMBOL ADDRESS` (a
// cartridge address 0x08000000-0x08FFFFFF); a symbol the file does not give is not shown.
//
// A set may also hold guide.txt, the guide's topics in their order (gGuideTable, at most 56;
// game/ui/guide.h), one a line: `guide TOPICGROUP CHAPTERGROUP TITLE TEXT UNLOCKFLAG READFLAG`
// (topic group 1-11, chapter group 0-8, two message ids, two permanent event flags 100-1023);
// and soundroom.txt, the sound room's songs in their order (gSoundRoomTable, at most 127;
// game/ui/soundroom.h): `song SONG LENGTH TITLE` (song id 0-255, length in frames, message id).
//
// Rows the set does not give are default rows: id byte = the id, the rest 0; a class's unset
// terrain-bonus pointers point at an all-0 table and its unset move-cost pointers at an
// all -1 (impassable) one. The seven effectiveness lists the item rules name are always
// defined (empty unless given). The checks: every id a field names (classes, characters,
// items; 0 = none) is given by the set, every reference lands in a record of its kind, lists
// end where they should, values and counts fit their fields, and the monster tables' picks
// stay inside their rows. Errors are reported as FILE:LINE: MESSAGE (FILE: MESSAGE for a
// missing file), with exit status 1.
//
// The output defines the writable tables zero and copies a byte image of each into it (then
// sets the pointer fields) in LoadContentTables(), run at static-initialisation time; the
// lists the headers declare const are initialised directly.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <vector>
#include "game/bmap/arena.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/trapanim.h"
#include "game/worldmap/gmtables.h"
#include "textset.h"

namespace fs = std::filesystem;

// ---- Diagnostics ----

struct Loc {
    std::string file;
    int line = 0;
};

static int gErrorCount;

[[gnu::format(printf, 2, 3)]] static void Error(const Loc& at, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (at.line)
        fprintf(stderr, "%s:%d: ", at.file.c_str(), at.line);
    else
        fprintf(stderr, "%s: ", at.file.c_str());
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    gErrorCount++;
}

// ---- Kinds and their fields ----

enum Kind {
    K_CHARACTER, K_SUPPORT, K_CLASS, K_TERRAIN, K_ITEM, K_BONUS, K_EFFECTIVENESS, K_UNITS,
    K_MONSTERCLASS, K_MONSTERITEMS, K_ITEMSET, K_WEIGHTSET, K_CHAPTER, K_MOVEUNIT, K_SPELLASSOC, K_ARENA,
    K_BATTLEANIMS, K_COUNT,
};

// What a field's values are.
enum Holds { H_NUMBER, H_CHAR, H_CLASS, H_ITEM, H_REF, H_TEXT };

struct Field {
    const char* name;
    const char* member;       // the record member at `offset` (checked in the output), or null
    unsigned offset, width, count;
    bool isSigned;
    Holds holds = H_NUMBER;
    Kind target = K_COUNT;            // H_REF: the kind pointed at
    const char* fallback = nullptr;   // H_REF: what an unset pointer points at (null: stays null)
    void (*setBits)(UnitDefinition&, unsigned) = nullptr;  // a unit-definition bit field
    unsigned maxBits = 0;
};

template <typename M> struct Shape {
    static constexpr unsigned width = sizeof(M), count = 1;
    static constexpr bool isSigned = std::is_signed_v<M>;
};
template <typename E, size_t N> struct Shape<E[N]> {
    static constexpr unsigned width = sizeof(E), count = N;
    static constexpr bool isSigned = std::is_signed_v<E>;
};

// A member under another name; a member under its own; consecutive members first..last.
#define ALIAS(name, T, m, ...) \
    Field{name, #m, (unsigned)offsetof(T, m), Shape<decltype(T::m)>::width, Shape<decltype(T::m)>::count, \
          Shape<decltype(T::m)>::isSigned __VA_OPT__(, ) __VA_ARGS__}
#define MEMBER(T, m, ...) ALIAS(#m, T, m __VA_OPT__(, ) __VA_ARGS__)
#define GROUP(name, T, first, last, ...)                                                              \
    Field{name, #first, (unsigned)offsetof(T, first), sizeof(T::first),                               \
          (unsigned)((offsetof(T, last) - offsetof(T, first)) / sizeof(T::first) + 1),                 \
          std::is_signed_v<decltype(T::first)> __VA_OPT__(, ) __VA_ARGS__}
#define BITS(name, m, max) \
    Field{name, nullptr, 0, 0, 1, false, H_NUMBER, K_COUNT, nullptr, [](UnitDefinition& d, unsigned v) { d.m = v; }, max}

static const char kNoBonus[] = "kContentNoTerrainBonus";
static const char kImpassable[] = "kContentImpassable";

#define CH(m, ...) MEMBER(CharacterData, m __VA_OPT__(, ) __VA_ARGS__)
static const Field kCharacterFields[] = {
    CH(nameTextId), CH(descTextId), CH(defaultClass, H_CLASS), CH(portraitId), CH(miniPortrait),
    CH(affinity), CH(unk0A), CH(baseLevel), CH(baseHP), CH(basePow), CH(baseSkl), CH(baseSpd),
    CH(baseDef), CH(baseRes), CH(baseLck), CH(baseCon), CH(baseRanks), CH(growthHP), CH(growthPow),
    CH(growthSkl), CH(growthSpd), CH(growthDef), CH(growthRes), CH(growthLck), CH(unk23),
    CH(attributes), CH(supportData, H_REF, K_SUPPORT), CH(unk30),
    GROUP("bases", CharacterData, baseHP, baseLck), GROUP("growths", CharacterData, growthHP, growthLck),
    ALIAS("ranks", CharacterData, baseRanks),
};

#define CL(m, ...) MEMBER(ClassData, m __VA_OPT__(, ) __VA_ARGS__)
static const Field kClassFields[] = {
    CL(nameTextId), CL(descTextId), CL(promotion, H_CLASS), CL(SMSId), CL(unk07), CL(defaultPortraitId),
    CL(unk0A), CL(baseHP), CL(basePow), CL(baseSkl), CL(baseSpd), CL(baseDef), CL(baseRes), CL(baseCon),
    CL(baseMov), CL(maxHP), CL(maxPow), CL(maxSkl), CL(maxSpd), CL(maxDef), CL(maxRes), CL(maxCon),
    CL(classRelativePower), CL(growthHP), CL(growthPow), CL(growthSkl), CL(growthSpd), CL(growthDef),
    CL(growthRes), CL(growthLck), CL(promotionHP), CL(promotionPow), CL(promotionSkl), CL(promotionSpd),
    CL(promotionDef), CL(promotionRes), CL(attributes), CL(baseRanks),
    CL(moveCostNormal, H_REF, K_TERRAIN, kImpassable), CL(moveCostRain, H_REF, K_TERRAIN, kImpassable),
    CL(moveCostSnow, H_REF, K_TERRAIN, kImpassable), CL(terrainDefense, H_REF, K_TERRAIN, kNoBonus),
    CL(terrainAvoid, H_REF, K_TERRAIN, kNoBonus), CL(terrainResistance, H_REF, K_TERRAIN, kNoBonus), CL(unk50),
    CL(battleAnims, H_REF, K_BATTLEANIMS),
    GROUP("bases", ClassData, baseHP, baseMov), GROUP("max", ClassData, maxHP, maxCon),
    GROUP("growths", ClassData, growthHP, growthLck), GROUP("promotionGains", ClassData, promotionHP, promotionRes),
    ALIAS("ranks", ClassData, baseRanks),
    GROUP("moveCosts", ClassData, moveCostNormal, moveCostSnow, H_REF, K_TERRAIN),
    GROUP("terrainBonuses", ClassData, terrainDefense, terrainResistance, H_REF, K_TERRAIN),
};

#define IT(m, ...) MEMBER(ItemData, m __VA_OPT__(, ) __VA_ARGS__)
static const Field kItemFields[] = {
    IT(nameTextId), IT(descTextId), IT(useDescTextId), IT(weaponType), IT(attributes),
    IT(pStatBonuses, H_REF, K_BONUS), IT(pEffectiveness, H_REF, K_EFFECTIVENESS), IT(maxUses), IT(might),
    IT(hit), IT(weight), IT(crit), IT(encodedRange), IT(costPerUse), IT(weaponRank), IT(iconId),
    IT(useEffectId), IT(weaponEffectId), IT(weaponExp), IT(unk21),
};

#define BO(m) MEMBER(ItemStatBonuses, m)
static const Field kBonusFields[] = {
    BO(hpBonus), BO(powBonus), BO(sklBonus), BO(spdBonus), BO(defBonus), BO(resBonus), BO(lckBonus),
    BO(movBonus), BO(conBonus), BO(unk09),
};

// The support record has no C record of its own: 7 partners, 7 initial exps, 7 per-turn
// gains, then the partner count (byte 21).
constexpr unsigned kSupportSize = 24, kSupportPartners = 7, kSupportCountOffset = 21;
static const Field kSupportFields[] = {
    {"partners", nullptr, 0, 1, kSupportPartners, false, H_CHAR},
    {"initialExp", nullptr, 7, 1, kSupportPartners, false},
    {"turnGain", nullptr, 14, 1, kSupportPartners, false},
};

static const Field kEffectivenessFields[] = {{"classes", nullptr, 0, 1, kClassCount, false, H_CLASS}};

#define UD(name, m, ...) ALIAS(name, UnitDefinition, m __VA_OPT__(, ) __VA_ARGS__)
static const Field kUnitFields[] = {
    UD("char", charIndex, H_CHAR), UD("class", classIndex, H_CLASS), UD("leader", leaderCharIndex, H_CHAR),
    BITS("autolevel", autolevel, 1), BITS("allegiance", allegiance, 3), BITS("level", level, 31),
    BITS("x", xPosition, 63), BITS("y", yPosition, 63), BITS("monster", genMonster, 1), BITS("drop", itemDrop, 1),
    BITS("thin", sumFlag, 1), BITS("exp", startExp, 99),
    UD("items", items, H_ITEM), UD("ai", ai),
};

static const Field kMonsterClassFields[] = {
    MEMBER(MonsterClassWeights, classes, H_CLASS), MEMBER(MonsterClassWeights, weights),
    MEMBER(MonsterClassWeights, unk),
};

#define MI(m) MEMBER(MonsterItemsRow, m)
static const Field kMonsterItemsFields[] = {
    MI(weaponSets), MI(itemSets), MI(weaponSetWeights), MI(itemSetWeights), MI(weaponWeightSets),
    MI(itemWeightSets), MI(unk),
};

constexpr unsigned kSetSize = sizeof(gMonsterItemTable[0]);
static_assert(sizeof(gMonsterItemTable[0]) == sizeof(gMonsterItemWeightsTable[0]));
static const Field kItemSetFields[] = {{"items", nullptr, 0, 1, kSetSize, false, H_ITEM}};
static const Field kWeightSetFields[] = {{"weights", nullptr, 0, 1, kSetSize, false}};

#define CD(m, ...) MEMBER(ChapterData, m __VA_OPT__(, ) __VA_ARGS__)
static const Field kChapterFields[] = {
    CD(internalName, H_TEXT), CD(mapObj1AssetIndex), CD(mapObj2AssetIndex), CD(mapPaletteAssetIndex),
    CD(mapTileConfigAssetIndex), CD(mapAssetIndex), CD(mapTileAnimAssetIndex),
    CD(mapPaletteAnimAssetIndex), CD(mapChangesAssetIndex), CD(initialFogLevel),
    CD(unk0D), CD(titleId), CD(unk0F), CD(cameraStartX), CD(cameraStartY), CD(initialWeather), CD(unk13), CD(mapSongPlayer), CD(mapSongEnemy), CD(mapSongAlly), CD(unk1C),
    CD(mapSongPlayerFlag4), CD(mapSongEnemyFlag4), CD(unk26), CD(obstacleHp), CD(unk2D), CD(turnTargets), CD(turnTargetsHard), CD(expTargets),
    CD(expTargetsHard), CD(fundsTarget), CD(fundsTargetHard), CD(introMusic), CD(introEndsDark), CD(unk6F), CD(titleMsgId), CD(unk72), CD(eventDataAssetIndex), CD(wmEventIndex), CD(unk76),
    CD(fewEnemiesThreshold), CD(unk87),
};

// An arena opponent list: up to 15 classes, the row ended by 0.
constexpr unsigned kArenaListSize = sizeof(gArenaClassListData[0]);
static const Field kArenaFields[] = {{"classes", nullptr, 0, 1, kArenaListSize - 1, false, H_CLASS}};
static const Field kMoveUnitFields[] = {MEMBER(MuMoveTableRow, sheet), MEMBER(MuMoveTableRow, apDefinition)};
static const Field kSpellAssocFields[] = {MEMBER(SpellAssoc, charCount), MEMBER(SpellAssoc, efxIndex),
                                          MEMBER(SpellAssoc, returnsToMap), MEMBER(SpellAssoc, facing),
                                          MEMBER(SpellAssoc, flashColour)};

struct KindInfo {
    const char* word;
    const char* file;
    const char* what;          // in messages
    const char* structName;    // the C record (its layout is checked in the output), or null
    bool named;
    int firstId, lastId;       // the ids of a table kind
    unsigned size;             // bytes of a record (0: a list of any length)
    std::span<const Field> fields;
    int numberOffset;          // the byte holding the record's own id, or -1
};

#define KIND(word, file, what, T, named, first, last, size, fields, number) \
    {word, file, what, T, named, first, last, size, std::span<const Field>(fields), number}
static const KindInfo kKinds[K_COUNT] = {
    KIND("character", "characters.txt", "character", "CharacterData", false, 1, kCharacterCount - 1,
         sizeof(CharacterData), kCharacterFields, (int)offsetof(CharacterData, number)),
    KIND("support", "characters.txt", "support record", nullptr, true, 0, 0, kSupportSize, kSupportFields, -1),
    KIND("class", "classes.txt", "class", "ClassData", false, 1, kClassCount, sizeof(ClassData), kClassFields,
         (int)offsetof(ClassData, number)),
    {"terrain", "classes.txt", "terrain table", nullptr, true, 0, 0, kTerrainCount, {}, -1},
    KIND("item", "items.txt", "item", "ItemData", false, 0, kItemCount - 1, sizeof(ItemData), kItemFields,
         (int)offsetof(ItemData, number)),
    KIND("bonus", "items.txt", "bonus record", "ItemStatBonuses", true, 0, 0, sizeof(ItemStatBonuses),
         kBonusFields, -1),
    KIND("effectiveness", "items.txt", "effectiveness list", nullptr, true, 0, 0, 0, kEffectivenessFields, -1),
    KIND("units", "units.txt", "unit list", "UnitDefinition", true, 0, 0, sizeof(UnitDefinition), kUnitFields, -1),
    KIND("monsterclass", "monsters.txt", "monster class row", "MonsterClassWeights", false, 0, 29,
         sizeof(MonsterClassWeights), kMonsterClassFields, -1),
    KIND("monsteritems", "monsters.txt", "monster item row", "MonsterItemsRow", false, 1, 254,
         sizeof(MonsterItemsRow), kMonsterItemsFields, (int)offsetof(MonsterItemsRow, classId)),
    KIND("monsteritemset", "monsters.txt", "monster item set", nullptr, false, 0, 255, kSetSize, kItemSetFields, -1),
    KIND("monsterweightset", "monsters.txt", "monster weight set", nullptr, false, 0, 255, kSetSize,
         kWeightSetFields, -1),
    KIND("chapter", "chapters.txt", "chapter", "ChapterData", false, 0, kChapterCount - 1, sizeof(ChapterData),
         kChapterFields, -1),
    KIND("moveunit", "classes.txt", "map-unit sprite row", "MuMoveTableRow", false, 1, kMuMoveTableRows,
         sizeof(MuMoveTableRow), kMoveUnitFields, -1),
    KIND("spellassoc", "items.txt", "spell association row", "SpellAssoc", false, 0, 254, sizeof(SpellAssoc),
         kSpellAssocFields, (int)offsetof(SpellAssoc, item)),
    KIND("arena", "classes.txt", "arena class list", nullptr, false, 0, kArenaClassListCount - 1, kArenaListSize,
         kArenaFields, -1),
    {"battleanims", "classes.txt", "battle-animation list", nullptr, true, 0, 0, 0, {}, -1},
};
static_assert(sizeof(gMonsterClassWeights) / sizeof(gMonsterClassWeights[0]) == 30);

static const char* const kSetFiles[] = {"characters.txt", "classes.txt", "items.txt", "units.txt",
                                        "monsters.txt", "chapters.txt"};
// The terrain tables the rules name: always defined, with their symbols and, for a table the
// set does not give, the value of its entries (the move costs: impassable).
struct NamedTerrain {
    const char* name;
    const char* symbol;
    int fill;
};
static const NamedTerrain kNamedTerrain[] = {
    {"HealAmount", "Terrain_HealAmount", 0},
    {"HealsStatus", "Terrain_HealsStatus", 0},
    {"MovCost_Ballista", "TerrainTable_MovCost_Ballista", -1},
    {"MovCost_FlyNormal", "TerrainTable_MovCost_FlyNormal", -1},
};
// The effectiveness lists the item rules name: always defined.
static const char* const kNamedEffectiveness[] = {"Armor", "Horse", "Swordsman", "Dragon", "Monsters",
                                                  "Flier", "FlierAndMonsters"};

// ---- The set ----

// An id, reference or text a record's byte holds, resolved or checked once the set is read.
struct Slot {
    Holds holds;
    Kind target;
    long value;
    std::string text;
    const char* field;
    Loc at;
};

struct Record {
    int id = 0;
    std::string name;            // named kinds
    Loc at;                      // its first line
    std::vector<u8> bytes;
    std::map<unsigned, Slot> slots;   // by byte offset
    int fill = 0;                // terrain: the value of the entries not given
    std::vector<bool> given;     // terrain: the entries given
};

struct Table {
    std::vector<Record> records;        // in order of first appearance
    std::map<std::string, size_t> byKey;
};
static Table gSet[K_COUNT];

static const Record* Find(Kind kind, const std::string& key) {
    auto it = gSet[kind].byKey.find(key);
    return it == gSet[kind].byKey.end() ? nullptr : &gSet[kind].records[it->second];
}
static const Record* Find(Kind kind, long id) { return Find(kind, std::to_string(id)); }

// ---- Reading ----

// Decimal or 0x hex, optionally negative (a leading 0 is not octal: it is refused).
static bool ParseNumber(const std::string& s, long long* out) {
    size_t i = 0;
    bool negative = i < s.size() && s[i] == '-';
    if (negative) i++;
    int base = 10;
    if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i + 1 < s.size() && s[i] == '0') {
        return false;
    }
    if (i >= s.size() || s.size() - i > 10) return false;
    long long v = 0;
    for (; i < s.size(); i++) {
        int d = isdigit((unsigned char)s[i]) ? s[i] - '0'
                : (base == 16 && isxdigit((unsigned char)s[i])) ? tolower((unsigned char)s[i]) - 'a' + 10
                : -1;
        if (d < 0) return false;
        v = v * base + d;
    }
    *out = negative ? -v : v;
    return true;
}

struct Element {
    enum { NUMBER, REF, TEXT } type;
    long long value;
    std::string text;
};

// A field's value: one text, or a comma-separated list of numbers and references.
static bool ParseValue(const std::string& value, std::vector<Element>* out, std::string* why) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        out->push_back({Element::TEXT, 0, value.substr(1, value.size() - 2)});
        return true;
    }
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.empty()) return *why = "an empty value", false;
        if (part[0] == '@') {
            if (!IsName(part.substr(1))) return *why = "'" + part + "' is not a reference (@Name)", false;
            out->push_back({Element::REF, 0, part.substr(1)});
        } else {
            long long v = 0;
            size_t from = 0;
            bool joined = part.find('|') != std::string::npos;
            while (true) {
                size_t bar = part.find('|', from);
                long long p;
                std::string piece = part.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
                if (!ParseNumber(piece, &p) || (joined && p < 0))
                    return *why = "'" + piece + "' is not a number", false;
                v = joined ? (v | p) : p;
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            out->push_back({Element::NUMBER, v, ""});
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

static void PutLE(std::vector<u8>& bytes, unsigned offset, unsigned width, long long v) {
    for (unsigned i = 0; i < width; i++) bytes[offset + i] = (u8)(v >> (8 * i));
}

static const char* HoldsWhat(Holds h) {
    return h == H_CHAR ? "character" : h == H_CLASS ? "class" : "item";
}

// Sets every element of the field: the values given, 0 after them.
static void Assign(Record& r, Kind kind, const Field& f, const std::vector<Element>& values, const Loc& at) {
    if (values.size() > f.count) {
        Error(at, "%s holds %u value%s; %zu given", f.name, f.count, f.count == 1 ? "" : "s", values.size());
        return;
    }
    if (f.setBits) {
        long long v = values.empty() ? 0 : values[0].value;
        if (!values.empty() && values[0].type != Element::NUMBER) return Error(at, "%s takes a number", f.name);
        if (v < 0 || v > f.maxBits) return Error(at, "%s is %lld; it takes 0-%u", f.name, v, f.maxBits);
        UnitDefinition d;
        memcpy(&d, r.bytes.data(), sizeof d);
        f.setBits(d, (unsigned)v);
        memcpy(r.bytes.data(), &d, sizeof d);
        return;
    }
    if (kind == K_EFFECTIVENESS) {
        r.bytes.assign(values.size(), 0);
        r.slots.clear();
    }
    for (unsigned i = 0; i < f.count && (kind != K_EFFECTIVENESS || i < values.size()); i++) {
        unsigned offset = f.offset + i * f.width;
        r.slots.erase(offset);
        const Element* e = i < values.size() ? &values[i] : nullptr;
        if (f.holds == H_TEXT || f.holds == H_REF) {
            if (e && f.holds == H_TEXT && e->type != Element::TEXT) return Error(at, "%s takes a \"text\"", f.name);
            if (e && f.holds == H_REF && e->type != Element::REF)
                return Error(at, "%s takes a reference (@Name) to a %s", f.name, kKinds[f.target].what);
            if (e && f.holds == H_TEXT)
                for (char c : e->text)
                    if (c < ' ' || c > '~' || c == '\\')
                        return Error(at, "%s: a text holds printable characters, no backslash", f.name);
            if (e) r.slots[offset] = {f.holds, f.target, 0, e->text, f.name, at};
            continue;
        }
        if (e && e->type != Element::NUMBER) return Error(at, "%s takes numbers", f.name);
        long long v = e ? e->value : 0;
        long long lo = f.isSigned ? -(1LL << (8 * f.width - 1)) : 0;
        long long hi = f.isSigned ? (1LL << (8 * f.width - 1)) - 1 : (1LL << (8 * f.width)) - 1;
        if (v < lo || v > hi) return Error(at, "%s value %lld does not fit (%lld to %lld)", f.name, v, lo, hi);
        // These lists end at their first 0 (a unit's items stop there when it is loaded).
        bool endsAtZero = kind == K_EFFECTIVENESS || kind == K_SUPPORT || (kind == K_UNITS && f.count > 1);
        if (f.holds != H_NUMBER && e && v == 0 && endsAtZero)
            return Error(at, "%s: 0 inside the list would end it early", f.name);
        PutLE(r.bytes, offset, f.width, v);
        if (f.holds != H_NUMBER && v != 0) r.slots[offset] = {f.holds, K_COUNT, (long)v, "", f.name, at};
    }
}

static void ReadTerrainEntry(Record& r, const std::string& token, const Loc& at) {
    long long id, v;
    size_t colon = token.find(':');
    bool isDefault = token.compare(0, 8, "default=") == 0;
    if (isDefault ? !ParseNumber(token.substr(8), &v)
                  : (colon == std::string::npos || !ParseNumber(token.substr(0, colon), &id) ||
                     !ParseNumber(token.substr(colon + 1), &v)))
        return Error(at, "'%s': a terrain table takes TERRAIN:VALUE pairs and default=VALUE", token.c_str());
    if (v < -128 || v > 127) return Error(at, "'%s': values are -128 to 127", token.c_str());
    if (isDefault) {
        r.fill = (int)v;
    } else if (id < 0 || id >= kTerrainCount) {
        Error(at, "terrain %lld is out of range 0-%d", id, kTerrainCount - 1);
    } else {
        r.bytes[id] = (u8)(s8)v;
        r.given[id] = true;
    }
}

// ---- Battle animations: the classes' lists and the per-tileset platform and background rows ----

// `entries=KEY:ANIM,...`: 4-byte entries {u16 key, u16 animation + 1}; a key below 256 is an
// item id, 256 + a weapon type otherwise. The list's zero end is added when it is written.
static void ReadBattleAnimEntries(Record& r, const std::string& word, const Loc& at) {
    if (word.compare(0, 8, "entries=") != 0) return Error(at, "battleanims takes entries=KEY:ANIM,...");
    r.bytes.clear();
    std::string list = word.substr(8);
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = part.find(':');
        long long key, anim;
        if (colon == std::string::npos || !ParseNumber(part.substr(0, colon), &key) ||
            !ParseNumber(part.substr(colon + 1), &anim))
            return Error(at, "'%s': an entry is KEY:ANIM", part.c_str());
        if (key < 1 || key > 0xFFFF) return Error(at, "'%s': keys are 1-65535 (0 ends the list)", part.c_str());
        if (anim < 0 || anim > 0xFFFE) return Error(at, "'%s': animations are 0-65534", part.c_str());
        for (long long v : {key, anim + 1}) {
            r.bytes.push_back((u8)v);
            r.bytes.push_back((u8)(v >> 8));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// `tileset N ground=T:V,... background=T:V,...` (N 0-20; 0 the default row, which a set that
// gives any row must give): platform number + 1 and background index for each of the 68
// terrain ids; ids not given hold 0. Rows not given are copies of the default row.
constexpr int kBanimTilesetRows = 21, kBanimTerrainIds = 68;
struct BanimTilesetRow {
    bool given = false;
    Loc at;
    s8 ground[kBanimTerrainIds] = {};
    s8 background[kBanimTerrainIds] = {};
};
static BanimTilesetRow gBanimTilesets[kBanimTilesetRows];

static void ReadBanimTilesetRow(const std::vector<std::string>& words, const Loc& at) {
    long long n;
    if (words.size() < 2 || !ParseNumber(words[1], &n) || n < 0 || n >= kBanimTilesetRows)
        return Error(at, "tileset takes a row number 0-%d", kBanimTilesetRows - 1);
    BanimTilesetRow& row = gBanimTilesets[n];
    if (row.given) return Error(at, "tileset %lld is given twice", n);
    row.given = true;
    row.at = at;
    for (size_t w = 2; w < words.size(); w++) {
        size_t eq = words[w].find('=');
        std::string name = words[w].substr(0, eq);
        s8* table = name == "ground" ? row.ground : name == "background" ? row.background : nullptr;
        if (eq == std::string::npos || !table) {
            Error(at, "'%s': tileset takes ground=T:V,... and background=T:V,...", words[w].c_str());
            continue;
        }
        std::string list = words[w].substr(eq + 1);
        for (size_t start = 0; start <= list.size();) {
            size_t comma = list.find(',', start);
            std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            size_t colon = part.find(':');
            long long t, v;
            if (colon == std::string::npos || !ParseNumber(part.substr(0, colon), &t) ||
                !ParseNumber(part.substr(colon + 1), &v)) {
                Error(at, "'%s': an entry is TERRAIN:VALUE", part.c_str());
                break;
            }
            if (t < 0 || t >= kBanimTerrainIds || v < -128 || v > 127)
                Error(at, "'%s': terrains are 0-%d, values -128 to 127", part.c_str(), kBanimTerrainIds - 1);
            else
                table[t] = (s8)v;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
}

static void CheckBanimTilesets() {
    bool any = false;
    for (const BanimTilesetRow& row : gBanimTilesets) any = any || row.given;
    if (any && !gBanimTilesets[0].given)
        for (const BanimTilesetRow& row : gBanimTilesets)
            if (row.given) return Error(row.at, "tileset rows need the default row (tileset 0)");
}

// Splits a line into words; a "text" may hold blanks and '#'; '#' elsewhere ends the line.
static bool SplitLine(const std::string& line, std::vector<std::string>* words) {
    std::string word;
    bool quoted = false;
    for (char c : line) {
        if (!quoted && c == '#') break;
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (!word.empty()) words->push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words->push_back(word);
    return !quoted;
}

// The round scripts the spellassoc rows name, by item id.
static std::map<int, std::string> gSpellAssocScripts;

static void ReadLine(const std::string& fileName, const std::string& line, const Loc& at) {
    for (unsigned char b : line)
        if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F)
            return Error(at, "byte 0x%02X is not text (a set's files hold text, blanks and tabs)", b);
    std::vector<std::string> words;
    if (!SplitLine(line, &words)) return Error(at, "a text is not closed (\")");
    if (words.empty()) return;
    if (words[0] == "tileset") {
        if (fileName != "chapters.txt") return Error(at, "tileset records belong in chapters.txt");
        return ReadBanimTilesetRow(words, at);
    }
    int kind = 0;
    while (kind < K_COUNT && words[0] != kKinds[kind].word) kind++;
    if (kind == K_COUNT) return Error(at, "'%s' is not a kind of record", words[0].c_str());
    const KindInfo& k = kKinds[kind];
    if (fileName != k.file) return Error(at, "%s records belong in %s", k.word, k.file);
    if (words.size() < 2) return Error(at, "%s needs a %s", k.word, k.named ? "name" : "number");

    std::string key = words[1];
    long long id = 0;
    if (k.named) {
        if (!IsName(key)) return Error(at, "'%s' is not a name (letters, digits, _)", key.c_str());
    } else {
        if (!ParseNumber(key, &id)) return Error(at, "'%s' is not a number", key.c_str());
        if (id < k.firstId || id > k.lastId)
            return Error(at, "%s %lld is out of range %d-%d", k.word, id, k.firstId, k.lastId);
        key = std::to_string(id);
    }
    Table& table = gSet[kind];
    auto found = table.byKey.find(key);
    Record* r;
    if (found != table.byKey.end() && kind != K_UNITS) {
        r = &table.records[found->second];
    } else {
        if (found == table.byKey.end()) table.byKey[key] = table.records.size();
        table.records.push_back({});
        r = &table.records.back();
        r->id = (int)id;
        r->name = words[1];
        r->at = at;
        r->bytes.assign(k.size, 0);
        if (kind == K_TERRAIN) r->given.assign(kTerrainCount, false);
        if (k.numberOffset >= 0) r->bytes[k.numberOffset] = (u8)id;
        if (kind == K_MONSTERITEMS) r->slots[k.numberOffset] = {H_CLASS, K_COUNT, (long)id, "", "monsteritems", at};
    }

    for (size_t w = 2; w < words.size(); w++) {
        if (kind == K_BATTLEANIMS) {
            ReadBattleAnimEntries(*r, words[w], at);
            continue;
        }
        if (kind == K_TERRAIN) {
            ReadTerrainEntry(*r, words[w], at);
            continue;
        }
        size_t eq = words[w].find('=');
        if (eq == std::string::npos) {
            Error(at, "'%s' is not FIELD=VALUE", words[w].c_str());
            continue;
        }
        std::string name = words[w].substr(0, eq);
        if (kind == K_SPELLASSOC && name == "script") {
            std::string script = words[w].substr(eq + 1);
            if (!IsName(script))
                Error(at, "script: '%s' is not a name (letters, digits, _)", script.c_str());
            else
                gSpellAssocScripts[r->id] = script;
            continue;
        }
        const Field* f = nullptr;
        for (const Field& candidate : k.fields)
            if (name == candidate.name) f = &candidate;
        if (!f) {
            Error(at, "%s has no field '%s'", k.word, name.c_str());
            continue;
        }
        std::string value = words[w].substr(eq + 1);
        if (f->holds == H_TEXT && (value.size() < 2 || value.front() != '"' || value.back() != '"')) {
            Error(at, "%s takes a \"text\"", name.c_str());
            continue;
        }
        std::vector<Element> values;
        std::string why;
        if (!ParseValue(value, &values, &why)) {
            Error(at, "%s: %s", name.c_str(), why.c_str());
            continue;
        }
        Assign(*r, (Kind)kind, *f, values, at);
    }
}

// ---- The asset table (assets.txt, optional) ----

struct ContentAsset {
    std::string symbol;
    unsigned long address;
};
static std::vector<ContentAsset> gContentAssets;

// Reads an optional file of the set a line at a time: a line too long for the reader and a text
// left open are reported at FILE:LINE; `take` gets the words of every line that has any (a `#`
// outside a text starts a comment). False when the set has no such file.
template <typename Take>
static bool ReadWordLines(const fs::path& path, Take take) {
    FILE* in = fopen(path.string().c_str(), "r");
    if (!in) return false;
    char buffer[2048];
    for (int lineNo = 1; fgets(buffer, sizeof buffer, in); lineNo++) {
        Loc at{path.string(), lineNo};
        if (!strchr(buffer, '\n') && !feof(in)) {
            Error(at, "line too long");
            for (int c; (c = fgetc(in)) != EOF && c != '\n';) {}
            continue;
        }
        std::vector<std::string> words;
        if (!SplitLine(buffer, &words)) {
            Error(at, "a text is not closed (\")");
            continue;
        }
        if (!words.empty()) take(words, at);
    }
    fclose(in);
    return true;
}

static void ReadContentAssets(const fs::path& dir) {
    ReadWordLines(dir / "assets.txt", [](const std::vector<std::string>& words, const Loc& at) {
        long long address = 0;
        if (words.size() != 3 || words[0] != "asset") {
            Error(at, "expected: asset SYMBOL ADDRESS");
        } else if (!IsName(words[1])) {
            Error(at, "'%s' is not a name (letters, digits, _)", words[1].c_str());
        } else if (!ParseNumber(words[2], &address) || address < 0x08000000 || address > 0x08FFFFFF) {
            Error(at, "'%s' is not a cartridge address (0x08000000-0x08FFFFFF)", words[2].c_str());
        } else {
            bool again = false;
            for (const ContentAsset& a : gContentAssets) again = again || a.symbol == words[1];
            if (again)
                Error(at, "%s is given twice", words[1].c_str());
            else
                gContentAssets.push_back({words[1], (unsigned long)address});
        }
    });
}

// ---- Rows of numbers (guide.txt, soundroom.txt: optional) ----

// Reads the lines `KEYWORD N1 .. Nk` of an optional file of the set; `take` checks one row's
// numbers (an error message, or null to keep it).
static void ReadNumberRows(const fs::path& dir, const char* file, const char* keyword, size_t count,
                           const char* (*take)(const std::vector<long long>& numbers)) {
    ReadWordLines(dir / file, [&](const std::vector<std::string>& words, const Loc& at) {
        std::vector<long long> numbers(count);
        bool ok = words.size() == count + 1 && words[0] == keyword;
        for (size_t i = 0; ok && i < count; i++) ok = ParseNumber(words[i + 1], &numbers[i]);
        if (!ok) {
            Error(at, "expected: %s and %zu numbers", keyword, count);
        } else if (const char* why = take(numbers)) {
            Error(at, "%s", why);
        }
    });
}

// The guide's topics: TOPICGROUP CHAPTERGROUP TITLE TEXT UNLOCKFLAG READFLAG.
static std::vector<std::vector<long long>> gContentGuide;
static const char* TakeGuideTopic(const std::vector<long long>& t) {
    if (t[0] < 1 || t[0] > 11 || t[1] < 0 || t[1] > 8) return "topic group 1-11 and chapter group 0-8";
    if (t[2] < 0 || t[2] > 0xFFFF || t[3] < 0 || t[3] > 0xFFFF) return "message ids 0-65535";
    if (t[4] < 100 || t[4] > 1023 || t[5] < 100 || t[5] > 1023) return "the flags are permanent event flags, 100-1023";
    if (gContentGuide.size() >= 56) return "more than 56 topics";
    gContentGuide.push_back(t);
    return nullptr;
}

// The sound room's songs: SONG LENGTH TITLE.
static std::vector<std::vector<long long>> gContentSoundRoom;
static const char* TakeSoundRoomSong(const std::vector<long long>& t) {
    if (t[0] < 0 || t[0] > 255) return "song ids 0-255 (the sound-room record's bits)";
    if (t[1] < 1 || t[1] > 0x7FFFFFFF) return "a length of 1 frame or more";
    if (t[2] < 0 || t[2] > 0xFFFF) return "message ids 0-65535";
    if (gContentSoundRoom.size() >= 127) return "more than 127 songs (the shuffle order ends with a mark)";
    gContentSoundRoom.push_back(t);
    return nullptr;
}

// The promotions out of battle (promotions.txt, optional): promo CLASS FIRST SECOND, the
// class ids (1-255) a class promotes to, 0 none. A class without a row has no promotion.
static unsigned char gContentPromo[256][2];
static const char* TakePromotion(const std::vector<long long>& t) {
    if (t[0] < 1 || t[0] > 255) return "class ids 1-255";
    if (t[1] < 0 || t[1] > 255 || t[2] < 0 || t[2] > 255) return "promotion classes 0-255 (0 none)";
    if (gContentPromo[t[0]][0] || gContentPromo[t[0]][1]) return "the class has a promotion row already";
    gContentPromo[t[0]][0] = (unsigned char)t[1];
    gContentPromo[t[0]][1] = (unsigned char)t[2];
    return nullptr;
}
static void OutPromotions() {
    Out("extern const u8 gPromoJidLut[256][2] = {\n");
    for (int c = 0; c < 256; c++) Out("%s{%d, %d},%s", c % 8 ? " " : "    ", gContentPromo[c][0], gContentPromo[c][1], c % 8 == 7 ? "\n" : "");
    Out("};\n");
}

// The character endings (endings.txt, optional):
//   ending LIST KIND A B MESSAGE   a row of list 1 (play modes 1 and 2) or 2 (mode 3), in order:
//                                  KIND 1 solo (B 0) or 2 paired, characters 1-255, the epilogue
//   epithet CHARACTER MESSAGE      defeat CHARACTER TYPE (0 or 2)
// A set without the file has empty lists: no card is shown.
static std::vector<std::array<long long, 4>> gEndingRows[2];
static std::vector<std::array<long long, 2>> gEpithets, gDefeatTypes;
static void ReadEndings(const fs::path& dir) {
    ReadWordLines(dir / "endings.txt", [](const std::vector<std::string>& words, const Loc& at) {
        std::vector<long long> n(words.size());
        for (size_t i = 1; i < words.size(); i++)
            if (!ParseNumber(words[i], &n[i])) return Error(at, "'%s' is not a number", words[i].c_str());
        auto isChar = [](long long c) { return c >= 1 && c <= 255; };
        if (words[0] == "ending" && words.size() == 6) {
            if (n[1] != 1 && n[1] != 2) return Error(at, "the list is 1 or 2");
            if (n[2] != 1 && n[2] != 2) return Error(at, "the kind is 1 (solo) or 2 (paired)");
            if (!isChar(n[3]) || (n[2] == 2 ? !isChar(n[4]) : n[4] != 0))
                return Error(at, "characters 1-255 (B 0 on a solo row)");
            if (n[5] < 0 || n[5] > 0xFFFF) return Error(at, "message ids 0-65535");
            gEndingRows[n[1] - 1].push_back({n[2], n[3], n[4], n[5]});
        } else if (words[0] == "epithet" && words.size() == 3) {
            if (!isChar(n[1]) || n[2] < 0 || n[2] > 0xFFFF) return Error(at, "a character 1-255 and a message id");
            gEpithets.push_back({n[1], n[2]});
        } else if (words[0] == "defeat" && words.size() == 3) {
            if (!isChar(n[1]) || (n[2] != 0 && n[2] != 2)) return Error(at, "a character 1-255 and type 0 or 2");
            gDefeatTypes.push_back({n[1], n[2]});
        } else {
            Error(at, "expected: ending LIST KIND A B MESSAGE, epithet CHARACTER MESSAGE or defeat CHARACTER TYPE");
        }
    });
}
static void OutEndings() {
    const char* names[2] = {"gCharacterEndings_Liressa", "gCharacterEndings_Tavrem"};
    for (int l = 0; l < 2; l++) {
        Out("extern const CharacterEndingEnt %s[] = {\n", names[l]);
        for (const auto& r : gEndingRows[l]) Out("    {%lld, %lld, %lld, 0, %lld},\n", r[0], r[1], r[2], r[3]);
        Out("    {0, 0, 0, 0, 0},\n};\n");
    }
    Out("extern const CharacterEndingTitleEnt gCharacterEndingTitleLut[] = {\n");
    for (const auto& r : gEpithets) Out("    {%lld, {}, %lld},\n", r[0], r[1]);
    Out("    {0, {}, 0},\n};\n");
    Out("extern const CharacterEndingDefeatEnt gCharacterEndingDefeatLut[] = {\n");
    for (const auto& r : gDefeatTypes) Out("    {%lld, %lld},\n", r[0], r[1]);
    Out("    {0, 0},\n};\n");
}

// ---- The world map's tables (worldmap.txt, optional) ----
//   node N (0-28): kinds=STORY,OTHER icons=STORY,OTHER chapters=ROUTES,ROUTE3 flag=F|none
//       next=ROUTES,ROUTE3 nextSet=ROUTES,ROUTE3 (255 or none: no node) x=X y=Y name=MSG
//       sea=0|1 armory=ITEM,... vendor=ITEM,... secret=ITEM,... (item values, up to 15)
//   path N (0-31): nodes=A,B route=ADDRESS waypoints=SHARE:X:Y,... (up to 6; none: a straight
//       walk) or waypointsOf=P (the list of path P)
//   spawns NODE,... (1-9)   cycle 0|3 NODE,... (29)   song NODE ROUTES,ROUTE3
// A set without the file has no node (chapters 255, no following node, no flag) and no road.
struct WmNodeRow {
    int kinds[2] = {}, icons[2] = {}, chapters[2] = {255, 255}, flag = -1;
    int next[2] = {255, 255}, nextSet[2] = {255, 255}, x = 0, y = 0, name = 0, sea = 0;
    std::vector<long long> shops[3];
};
struct WmPathRow {
    int nodes[2] = {};
    unsigned long route = 0;
    std::vector<std::array<long long, 3>> waypoints;
    int waypointsOf = -1;
};
static WmNodeRow gWmNodes[kWmNodeRows];
static WmPathRow gWmPaths[kWmPathRows];
static std::vector<long long> gWmSpawns, gWmCycle[2];
static int gWmSongs[kWmNodeRows][2];

static bool WmNumbers(const std::string& text, std::vector<long long>* out) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        long long v;
        if (part == "none") v = -1;
        else if (!ParseNumber(part, &v)) return false;
        out->push_back(v);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

static void ReadWmField(const Loc& at, int id, bool isNode, const std::string& word) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) return Error(at, "'%s' is not FIELD=VALUE", word.c_str());
    std::string field = word.substr(0, eq), value = word.substr(eq + 1);
    if (!isNode && field == "waypoints") {
        WmPathRow& p = gWmPaths[id];
        p.waypoints.clear();
        if (value == "none") return;
        std::vector<long long> all;
        std::string flat = value;
        std::replace(flat.begin(), flat.end(), ':', ',');
        if (!WmNumbers(flat, &all) || all.size() % 3 != 0) return Error(at, "waypoints: SHARE:X:Y,... expected");
        if (all.size() / 3 > kWmWaypointMax) return Error(at, "waypoints: at most %d", kWmWaypointMax);
        for (size_t i = 0; i < all.size(); i += 3) {
            if (all[i] < 0 || all[i] > 4096) return Error(at, "waypoints: a time share is 0-4096");
            p.waypoints.push_back({all[i], all[i + 1], all[i + 2]});
        }
        return;
    }
    std::vector<long long> v;
    if (!WmNumbers(value, &v)) return Error(at, "%s: '%s' is not a number list", field.c_str(), value.c_str());
    auto pair = [&](int* out, int lo, int hi, bool noneIs255) {
        if (v.size() != 2) return Error(at, "%s: two values expected", field.c_str());
        for (int i = 0; i < 2; i++) {
            long long x = v[i] < 0 && noneIs255 ? 255 : v[i];
            if (x < lo || x > hi) return Error(at, "%s: %lld is out of range %d-%d", field.c_str(), v[i], lo, hi);
            out[i] = (int)x;
        }
    };
    auto one = [&](int* out, long long lo, long long hi) {
        if (v.size() != 1 || v[0] < lo || v[0] > hi)
            return Error(at, "%s: one value %lld-%lld expected", field.c_str(), lo, hi);
        *out = (int)v[0];
    };
    if (isNode) {
        WmNodeRow& n = gWmNodes[id];
        if (field == "kinds") pair(n.kinds, 0, 255, false);
        else if (field == "icons") pair(n.icons, 0, 16, false);
        else if (field == "chapters") pair(n.chapters, 0, 255, true);
        else if (field == "next") pair(n.next, 0, 255, true);
        else if (field == "nextSet") pair(n.nextSet, 0, 255, true);
        else if (field == "flag") one(&n.flag, -1, 0x7FFF);
        else if (field == "x") one(&n.x, -32768, 32767);
        else if (field == "y") one(&n.y, -32768, 32767);
        else if (field == "name") one(&n.name, 0, 0xFFFF);
        else if (field == "sea") one(&n.sea, 0, 1);
        else if (field == "armory" || field == "vendor" || field == "secret") {
            int which = field == "armory" ? 0 : field == "vendor" ? 1 : 2;
            if (v.size() > 15) return Error(at, "%s: at most 15 items", field.c_str());
            for (long long item : v)
                if (item <= 0 || item > 0xFFFF) return Error(at, "%s: %lld is not an item value", field.c_str(), item);
            n.shops[which] = v;
        } else Error(at, "node has no field '%s'", field.c_str());
    } else {
        WmPathRow& p = gWmPaths[id];
        if (field == "nodes") pair(p.nodes, 0, kWmNodeRows - 1, false);
        else if (field == "route") {
            if (v.size() != 1 || (v[0] != 0 && (v[0] < 0x08000000 || v[0] > 0x08FFFFFF)))
                return Error(at, "route: a cartridge address (0x08000000-0x08FFFFFF) or 0");
            p.route = (unsigned long)v[0];
        } else if (field == "waypointsOf") one(&p.waypointsOf, 0, kWmPathRows - 1);
        else Error(at, "path has no field '%s'", field.c_str());
    }
}

static void ReadWorldMap(const fs::path& dir) {
    fs::path path = dir / "worldmap.txt";
    const bool given = ReadWordLines(path, [](const std::vector<std::string>& words, const Loc& at) {
        const std::string& kind = words[0];
        long long id = 0;
        if ((kind == "node" || kind == "path" || kind == "cycle" || kind == "song") &&
            (words.size() < 3 || !ParseNumber(words[1], &id))) {
            Error(at, "%s: an id and its values expected", kind.c_str());
        } else if (kind == "node" || kind == "path") {
            int rows = kind == "node" ? kWmNodeRows : kWmPathRows;
            if (id < 0 || id >= rows) {
                Error(at, "%s %lld is out of range 0-%d", kind.c_str(), id, rows - 1);
                return;
            }
            for (size_t i = 2; i < words.size(); i++) ReadWmField(at, (int)id, kind == "node", words[i]);
        } else if (kind == "spawns" || kind == "cycle") {
            std::vector<long long> v;
            size_t first = kind == "spawns" ? 1 : 2;
            size_t want = kind == "spawns" ? kWmSpawnRows : kWmNodeRows;
            if (words.size() != first + 1 || !WmNumbers(words[first], &v) || v.empty() || v.size() > want ||
                (kind == "cycle" && v.size() != want)) {
                Error(at, "%s: %s%zu nodes expected", kind.c_str(), kind == "spawns" ? "1-" : "", want);
                return;
            }
            if (kind == "cycle" && id != 0 && id != 3) {
                Error(at, "cycle: route 0 (the other routes) or 3");
                return;
            }
            bool ok = true;
            for (long long node : v) ok = ok && node >= 0 && node < kWmNodeRows;
            if (!ok) Error(at, "%s: a node is out of range 0-%d", kind.c_str(), kWmNodeRows - 1);
            else if (kind == "spawns") gWmSpawns = v;
            else gWmCycle[id == 3] = v;
        } else if (kind == "song") {
            std::vector<long long> v;
            if (id < 0 || id >= kWmNodeRows || words.size() != 3 || !WmNumbers(words[2], &v) || v.size() != 2 ||
                v[0] < 0 || v[0] > 0xFFFF || v[1] < 0 || v[1] > 0xFFFF) {
                Error(at, "song: NODE ROUTES,ROUTE3 expected");
                return;
            }
            gWmSongs[id][0] = (int)v[0];
            gWmSongs[id][1] = (int)v[1];
        } else {
            Error(at, "'%s' is not a world-map line (node, path, spawns, cycle, song)", kind.c_str());
        }
    });
    if (!given) return;
    for (int p = 0; p < kWmPathRows; p++) {
        int of = gWmPaths[p].waypointsOf;
        if (of >= 0 && gWmPaths[of].waypointsOf >= 0)
            Error({path.string(), 0}, "path %d shares the list of path %d, which shares another", p, of);
    }
}

static void OutWorldMap() {
    Out("\n// The world map.\n");
    for (int n = 0; n < kWmNodeRows; n++)
        for (int s = 0; s < 3; s++) {
            if (gWmNodes[n].shops[s].empty()) continue;
            Out("static const u16 kWmShop%d_%d[] = {", n, s);
            for (long long item : gWmNodes[n].shops[s]) Out("%lld,", item);
            Out("0};\n");
        }
    Out("static const u16 kWmNoShop[] = {0};\n");
    for (int p = 0; p < kWmPathRows; p++) {
        if (gWmPaths[p].waypoints.empty()) continue;
        Out("static const WMPathWaypoint kWmWaypoints%d[] = {", p);
        for (const auto& w : gWmPaths[p].waypoints) Out("{%lld, 0, %lld, %lld}, ", w[0], w[1], w[2]);
        Out("{-1, 0, 0, 0}};\n");
    }
    Out("extern const WMNodeEntry gWMNodeData[kWmNodeRows] = {\n");
    for (int i = 0; i < kWmNodeRows; i++) {
        const WmNodeRow& n = gWmNodes[i];
        Out("    {%d, %d, %d, %d, {%d, %d}, %d, {%d, %d}, {%d, %d}, {", n.kinds[0], n.kinds[1], n.icons[0],
            n.icons[1], n.chapters[0], n.chapters[1], n.flag, n.next[0], n.next[1], n.nextSet[0], n.nextSet[1]);
        for (int s = 0; s < 3; s++) {
            if (n.shops[s].empty()) Out("kWmNoShop, ");
            else Out("kWmShop%d_%d, ", i, s);
        }
        Out("}, %d, %d, %d, %d, 0},\n", n.x, n.y, n.name, n.sea);
    }
    Out("};\nextern const WMPathEntry gWMPathData[kWmPathRows] = {\n");
    for (int i = 0; i < kWmPathRows; i++) {
        const WmPathRow& p = gWmPaths[i];
        int list = p.waypointsOf >= 0 ? p.waypointsOf : i;
        std::string waypoints = gWmPaths[list].waypoints.empty() ? "nullptr" : "kWmWaypoints" + std::to_string(list);
        Out("    {0x%08lX, {%d, %d}, 0, %s},\n", p.route, p.nodes[0], p.nodes[1], waypoints.c_str());
    }
    Out("};\nextern const u8 gWMMonsterSpawnLocations[kWmSpawnRows] = {");
    for (long long n : gWmSpawns) Out("%lld,", n);
    Out("};\nextern const int gWMMonsterSpawnsSize = %zu;\n", gWmSpawns.size());
    Out("extern const u8 gWMNodeCycleOrder[2][kWmNodeRows] = {");
    for (const auto& order : gWmCycle) {
        Out("{");
        for (long long n : order) Out("%lld,", n);
        Out("},");
    }
    Out("};\nextern const u16 gWMSongTable[kWmNodeRows][2] = {");
    for (const auto& s : gWmSongs) Out("{%d,%d},", s[0], s[1]);
    Out("};\n");
}

// ---- The class reel (reel.txt) ----
//   reel POS class=ID anim=ID row=0|1 charpal=ID|-1 spell=KIND terrain=LEFT,RIGHT message=ID
//        script=NAME   (POS 0-63 in showing order, no gaps; NAME of a ClassReelScr_NAME script)
//   reelset start=S0,S1,...   (12 start positions, one a class set)
// The reel's order ends at the first position the file does not give.
struct ReelEntryLine {
    long values[8];   // class anim row charpal spell terrainL terrainR message
    std::string script;
    bool given;
};
static ReelEntryLine gReel[64];
static long gReelSets[12];

static void ReadReelLine(const std::vector<std::string>& words, const Loc& at) {
    long long number = 0;
    if (words[0] == "reelset") {
        if (words.size() != 2 || words[1].rfind("start=", 0) != 0) return Error(at, "expected: reelset start=S0,...");
        std::string list = words[1].substr(6);
        int n = 0;
        for (size_t from = 0; from <= list.size(); n++) {
            size_t comma = list.find(',', from);
            std::string part = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            if (n >= 12) return Error(at, "reelset takes 12 start positions");
            if (!ParseNumber(part, &number) || number < 0 || number > 64)
                return Error(at, "'%s' is not a reel position (0-64)", part.c_str());
            gReelSets[n] = (long)number;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        return;
    }
    if (words.size() < 2 || !ParseNumber(words[1], &number) || number < 0 || number > 63)
        return Error(at, "expected: reel POS (0-63) FIELD=VALUE ...");
    ReelEntryLine& e = gReel[number];
    e.given = true;
    e.values[3] = -1;
    static const char* const kNames[] = {"class", "anim", "row", "charpal", "spell", "terrain", "message", "script"};
    for (size_t w = 2; w < words.size(); w++) {
        size_t eq = words[w].find('=');
        std::string name = words[w].substr(0, eq), value = eq == std::string::npos ? "" : words[w].substr(eq + 1);
        int field = -1;
        for (int k = 0; k < 8; k++)
            if (name == kNames[k]) field = k;
        if (field < 0) return Error(at, "'%s' is not a reel field", name.c_str());
        if (field == 7) {
            if (!IsName(value)) return Error(at, "'%s' is not a script name", value.c_str());
            e.script = value;
            continue;
        }
        long long second = 0;
        std::string first = value;
        if (field == 5) {
            size_t comma = value.find(',');
            if (comma == std::string::npos || !ParseNumber(value.substr(comma + 1), &second) || second < 0 || second > 255)
                return Error(at, "terrain takes LEFT,RIGHT");
            first = value.substr(0, comma);
        }
        long long v = 0;
        long lo = field == 3 ? -1 : 0, hi = field == 6 ? 0xFFFF : field == 3 ? 127 : field == 2 ? 1 : field == 4 ? 8 : 255;
        if (!ParseNumber(first, &v) || v < lo || v > hi)
            return Error(at, "%s: '%s' is not %ld-%ld", name.c_str(), first.c_str(), lo, hi);
        if (field == 5) {
            e.values[5] = (long)v;
            e.values[6] = (long)second;
        } else {
            e.values[field == 6 ? 7 : field] = (long)v;
        }
    }
    if (e.script.empty()) Error(at, "reel %lld names no script", number);
}

static void CheckReel(const std::string& file);

static void ReadReel(const fs::path& dir) {
    fs::path path = dir / "reel.txt";
    if (!ReadWordLines(path, [](const std::vector<std::string>& words, const Loc& at) { ReadReelLine(words, at); }))
        return;
    CheckReel(path.string());
}

static int ReelCount() {
    int count = 0;
    while (count < 64 && gReel[count].given) count++;
    return count;
}

static void CheckReel(const std::string& file) {
    int count = ReelCount();
    for (int i = count; i < 64; i++)
        if (gReel[i].given) Error({file, 0}, "reel %d follows a position the file does not give", i);
    for (int i = 0; i < count; i++)
        if (gReel[i].values[0] < 1 || gReel[i].values[0] > kClassCount)
            Error({file, 0}, "reel %d: class %ld is not a class id (1-%d)", i, gReel[i].values[0], (int)kClassCount);
}

static void OutClassReel() {
    int count = ReelCount();
    std::vector<std::string> scripts;
    for (int i = 0; i < count; i++)
        if (std::find(scripts.begin(), scripts.end(), gReel[i].script) == scripts.end()) scripts.push_back(gReel[i].script);
    for (const std::string& name : scripts) Out("extern const u8 ClassReelScr_%s[];\n", name.c_str());
    Out("extern const ClassReelEntry gClassReelData[] = {\n");
    for (int i = 0; i < count; i++) {
        const long* v = gReel[i].values;
        Out("    {%ld, %ld, %ld, %ld, %ld, %ld, {0, 0, 0, 0}, %ld, %ld, 0, ClassReelScr_%s},\n", v[7], v[3], v[0], v[2], v[1],
            v[4], v[5], v[6], gReel[i].script.c_str());
    }
    if (!count) Out("    {},\n");
    Out("};\nextern const ClassReelEntry* const gClassReelOrderedLut[kClassReelPositions] = {");
    for (int i = 0; i < count; i++) Out("%s&gClassReelData[%d]", i ? ", " : "", i);
    Out("};\nextern const u8 sClassReelClassSetLut[kClassReelSets] = {");
    for (int n = 0; n < 12; n++) Out("%s%ld", n ? ", " : "", gReelSets[n] > count ? (long)count : gReelSets[n]);
    Out("};\n");
}

static bool ReadSet(const fs::path& dir) {
    if (!fs::is_directory(dir)) {
        fprintf(stderr, "contentgen: %s is not a folder\n", dir.string().c_str());
        return false;
    }
    for (const char* name : kSetFiles) {
        fs::path path = dir / name;
        std::error_code ec;
        if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
            Error({path.string(), 0}, "%s, not a file (every content set holds the file %s)",
                  fs::is_directory(path, ec) ? "a folder" : "something else", name);
            continue;
        }
        FILE* in = fopen(path.string().c_str(), "r");
        if (!in) {
            Error({path.string(), 0}, "missing (every content set holds %s)", name);
            continue;
        }
        std::string line;
        int lineNo = 1;
        for (int c; (c = fgetc(in)) != EOF;) {
            if (c != '\n') {
                line += (char)c;
                continue;
            }
            ReadLine(name, line, {path.string(), lineNo++});
            line.clear();
        }
        if (!line.empty()) ReadLine(name, line, {path.string(), lineNo});
        fclose(in);
    }
    ReadContentAssets(dir);
    ReadNumberRows(dir, "guide.txt", "guide", 6, TakeGuideTopic);
    ReadNumberRows(dir, "soundroom.txt", "song", 3, TakeSoundRoomSong);
    ReadWorldMap(dir);
    ReadReel(dir);
    ReadNumberRows(dir, "promotions.txt", "promo", 3, TakePromotion);
    ReadEndings(dir);
    return true;
}

// ---- Checks ----

static bool IsGiven(Holds h, long id) {
    return Find(h == H_CHAR ? K_CHARACTER : h == H_CLASS ? K_CLASS : K_ITEM, id) != nullptr;
}

static bool RefExists(const Slot& s) {
    if (Find(s.target, s.text)) return true;
    if (s.target == K_EFFECTIVENESS)
        for (const char* name : kNamedEffectiveness)
            if (s.text == name) return true;
    if (s.target == K_TERRAIN)
        for (const NamedTerrain& t : kNamedTerrain)
            if (s.text == t.name) return true;
    return false;
}

static unsigned Sum(const u8* weights, unsigned n) {
    unsigned total = 0;
    for (unsigned i = 0; i < n; i++) total += weights[i];
    return total;
}

// A weighted pick draws 0-99 against running sums kept in 8 bits: the weights must reach 100
// (a draw at or above the total picks slot 255, beyond the row).
static void CheckPick(Kind kind, const Record& r, const char* what, const u8* weights, unsigned n) {
    unsigned total = Sum(weights, n);
    if (total < 100 || total > 255)
        Error(r.at, "%s %s: %s add up to %u; they must add up to 100-255 so that every draw picks one",
              kKinds[kind].word, r.name.c_str(), what, total);
}

static void CheckMonsterItems(const Record& r) {
    MonsterItemsRow row;
    memcpy(&row, r.bytes.data(), sizeof row);
    auto needs = [&](Kind kind, int set, const char* field) {
        if (!Find(kind, set))
            Error(r.at, "monsteritems %s: %s names %s %d, which the set does not give", r.name.c_str(), field,
                  kKinds[kind].word, set);
    };
    CheckPick(K_MONSTERITEMS, r, "weaponSetWeights", row.weaponSetWeights, 5);
    if (Sum(row.itemSetWeights, 5) > 255)
        Error(r.at, "monsteritems %s: itemSetWeights add up to more than 255", r.name.c_str());
    for (int i = 0; i < 5; i++) {
        if (row.weaponSetWeights[i]) {
            needs(K_ITEMSET, row.weaponSets[i], "weaponSets");
            needs(K_WEIGHTSET, row.weaponWeightSets[i], "weaponWeightSets");
        }
        if (row.itemSetWeights[i] && row.itemSets[i]) {
            needs(K_ITEMSET, row.itemSets[i], "itemSets");
            needs(K_WEIGHTSET, row.itemWeightSets[i], "itemWeightSets");
        }
    }
}

static void CheckUnit(const Record& r) {
    UnitDefinition d;
    memcpy(&d, r.bytes.data(), sizeof d);
    if (!d.charIndex) return Error(r.at, "a unit definition needs char= (character 0 would end the list here)");
    if (d.genMonster) {
        if (d.classIndex >= 30 || !Find(K_MONSTERCLASS, d.classIndex))
            Error(r.at, "monster=1 takes class= as a monsterclass row; row %d is not in the set", d.classIndex);
    } else if (!d.classIndex) {
        const Record* c = Find(K_CHARACTER, d.charIndex);
        if (c && !c->bytes[offsetof(CharacterData, defaultClass)])
            Error(r.at, "class=0 takes the default class of character %d, which has none", d.charIndex);
    }
}

// The shops price an item at up to 1.5 times its cost (the preparations' armory); a cost
// whose 1.5 times does not fit in 16 bits is named, since the prices of the handheld's own
// screens were 16-bit.
static void CheckItemCost(const Record& r) {
    ItemData d{};
    memcpy(&d, r.bytes.data(), sizeof d < r.bytes.size() ? sizeof d : r.bytes.size());
    const long long cost = (d.attributes & 0x8) ? d.costPerUse : (long long)d.costPerUse * d.maxUses;
    if (cost + cost / 2 > 0xFFFF)
        fprintf(stderr, "%s:%d: warning: item 0x%02X costs %lld; its preparations price %lld is above 65,535\n",
                r.at.file.c_str(), r.at.line, r.id, cost, cost + cost / 2);
}

static void CheckSet() {
    for (int kind = 0; kind < K_COUNT; kind++) {
        for (const Record& r : gSet[kind].records) {
            UnitDefinition d{};
            if (kind == K_UNITS) memcpy(&d, r.bytes.data(), sizeof d);
            for (const auto& [offset, s] : r.slots) {
                if (s.holds == H_REF) {
                    if (!RefExists(s))
                        Error(s.at, "%s=@%s: the set has no %s %s", s.field, s.text.c_str(), kKinds[s.target].what,
                              s.text.c_str());
                } else if (s.holds != H_TEXT && !(kind == K_UNITS && offset == offsetof(UnitDefinition, classIndex) &&
                                                 d.genMonster)) {
                    if (!IsGiven(s.holds, s.value))
                        Error(s.at, "%s names %s %ld (0x%lX), which the set does not give", s.field,
                              HoldsWhat(s.holds), s.value, s.value);
                }
            }
            if (kind == K_UNITS) CheckUnit(r);
            if (kind == K_ITEM) CheckItemCost(r);
            if (kind == K_MONSTERITEMS) CheckMonsterItems(r);
            if (kind == K_MONSTERCLASS)
                CheckPick(K_MONSTERCLASS, r, "weights", r.bytes.data() + offsetof(MonsterClassWeights, weights), 5);
            if (kind == K_WEIGHTSET) CheckPick(K_WEIGHTSET, r, "weights", r.bytes.data(), kSetSize);
        }
    }
}

// ---- Writing ----

static void OutBytes(const u8* bytes, size_t n, bool isSigned) {
    for (size_t i = 0; i < n; i++) Out(i ? ",%d" : "%d", isSigned ? (int)(s8)bytes[i] : (int)bytes[i]);
}

// A writable record or table, its byte image and where its pointer fields point.
struct Image {
    std::string symbol;
    std::vector<u8> bytes;
};
static std::vector<Image> gImages;
static std::vector<std::string> gPointers;   // "symbol, offset, target" rows

static std::string SymbolOf(Kind kind, const std::string& name) {
    switch (kind) {
    case K_SUPPORT: return "Support_" + name;
    case K_TERRAIN:
        for (const NamedTerrain& t : kNamedTerrain)
            if (name == t.name) return t.symbol;
        return "Terrain_" + name;
    case K_BONUS: return "ItemBonus_" + name;
    case K_EFFECTIVENESS: return "ItemEffectiveness_" + name;
    case K_BATTLEANIMS: return "BattleAnims_" + name;
    default: return "UnitList_" + name;
    }
}

// The pointer slots of a record at `base` in the image of `symbol`.
static void AddPointers(Kind kind, const Record& r, const std::string& symbol, size_t base,
                        std::vector<std::string>* texts) {
    for (const auto& [offset, s] : r.slots) {
        std::string target;
        if (s.holds == H_REF) {
            target = (s.target == K_BONUS ? "&" : "") + SymbolOf(s.target, s.text);
        } else if (s.holds == H_TEXT) {
            target = "kContentText" + std::to_string(texts->size());
            texts->push_back(s.text);
        } else {
            continue;
        }
        gPointers.push_back(symbol + ", " + std::to_string(base + offset) + ", " + target + "},  // " +
                            kKinds[kind].word + " " + r.name + " " + s.field);
    }
}

// An id-keyed table of `rows` records, ids from `firstId`.
static void AddTable(Kind kind, const char* symbol, int rows, int firstId, std::vector<std::string>* texts) {
    const KindInfo& k = kKinds[kind];
    Image image{symbol, std::vector<u8>((size_t)rows * k.size, 0)};
    if (k.numberOffset >= 0)
        for (int i = 0; i < rows; i++) image.bytes[(size_t)i * k.size + k.numberOffset] = (u8)(i + firstId);
    for (const Record& r : gSet[kind].records) {
        size_t base = (size_t)(r.id - firstId) * k.size;
        memcpy(image.bytes.data() + base, r.bytes.data(), k.size);
        AddPointers(kind, r, symbol, base, texts);
    }
    gImages.push_back(std::move(image));
}

static void OutLayoutChecks() {
    for (const KindInfo& k : kKinds) {
        if (!k.structName) continue;
        Out("static_assert(sizeof(%s) == %u", k.structName, k.size);
        std::vector<std::string> done;
        for (const Field& f : k.fields) {
            if (!f.member || std::find(done.begin(), done.end(), f.member) != done.end()) continue;
            done.push_back(f.member);
            Out(" &&\n              offsetof(%s, %s) == %u", k.structName, f.member, f.offset);
        }
        Out(");\n");
    }
}

// A table of fixed-size rows initialised in place (the lists the headers declare const).
static void OutConstRows(const char* declaration, const std::vector<std::vector<u8>>& rows) {
    Out("%s = {\n", declaration);
    for (const std::vector<u8>& row : rows) {
        Out("    {");
        OutBytes(row.data(), row.size(), false);
        Out("},\n");
    }
    Out("};\n");
}

static void OutMonsterTables() {
    std::vector<std::vector<u8>> rows(30, std::vector<u8>(sizeof(MonsterClassWeights), 0));
    for (const Record& r : gSet[K_MONSTERCLASS].records) rows[r.id] = r.bytes;
    OutConstRows("extern const MonsterClassWeights gMonsterClassWeights[30]", rows);

    rows.clear();
    for (const Record& r : gSet[K_MONSTERITEMS].records) rows.push_back(r.bytes);
    rows.push_back(std::vector<u8>(sizeof(MonsterItemsRow), 0));
    rows.back()[offsetof(MonsterItemsRow, classId)] = 0xFF;
    OutConstRows("extern const MonsterItemsRow gMonsterItemsByClassIndex[]", rows);

    const struct { Kind kind; const char* declaration; } sets[] = {
        {K_ITEMSET, "extern const u8 gMonsterItemTable[][5]"},
        {K_WEIGHTSET, "extern const u8 gMonsterItemWeightsTable[][5]"},
    };
    for (auto set : sets) {
        int count = 1;
        for (const Record& r : gSet[set.kind].records) count = std::max(count, r.id + 1);
        rows.assign(count, std::vector<u8>(kSetSize, 0));
        for (const Record& r : gSet[set.kind].records) rows[r.id] = r.bytes;
        OutConstRows(set.declaration, rows);
    }
}

static void OutBanimTables() {
    for (const Record& r : gSet[K_BATTLEANIMS].records) {
        Out("alignas(4) extern const u8 BattleAnims_%s[] = {", r.name.c_str());
        if (!r.bytes.empty()) {
            OutBytes(r.bytes.data(), r.bytes.size(), false);
            Out(",");
        }
        Out("0,0,0,0};\n");
    }
    for (int part = 0; part < 2; part++) {
        Out("extern const s8 %s[%d][%d] = {\n", part ? "gBanimBGLut" : "BanimTerrainGround", kBanimTilesetRows,
            kBanimTerrainIds);
        for (const BanimTilesetRow& given : gBanimTilesets) {
            const BanimTilesetRow& row = given.given ? given : gBanimTilesets[0];
            Out("    {");
            OutBytes(reinterpret_cast<const u8*>(part ? row.background : row.ground), kBanimTerrainIds, true);
            Out("},\n");
        }
        Out("};\n");
    }
}

static void OutContentAssets() {
    Out("extern const ContentAssetRow gContentAssetTable[] = {\n");
    for (const ContentAsset& a : gContentAssets) Out("    {\"%s\", 0x%08lX},\n", a.symbol.c_str(), a.address);
    Out("    {nullptr, 0},\n};\n");
}

static void OutContentGuide() {
    Out("extern const GuideEntry gGuideTable[] = {\n");
    for (const auto& t : gContentGuide)
        Out("    {%lld, %lld, %lld, %lld, %lld, %lld, 0},\n", t[0], t[1], t[2], t[3], t[4], t[5]);
    Out("    {12, 0, 0, 0, 0, 0, 0},\n};\n");
    Out("extern const SoundRoomEnt gSoundRoomTable[] = {\n");
    for (const auto& t : gContentSoundRoom) Out("    {%lld, %lld, nullptr, %lld},\n", t[0], t[1], t[2]);
    Out("    {-1, 0, nullptr, 0},\n};\n");
}

static void OutSpellAssoc() {
    for (const auto& [item, script] : gSpellAssocScripts) Out("extern const ProcCmd ProcScr_SpellAssoc%s[];\n", script.c_str());
    Out("extern const SpellAssoc gSpellAssocData[] = {\n");
    for (const Record& r : gSet[K_SPELLASSOC].records) {
        SpellAssoc a;
        memcpy(&a, r.bytes.data(), sizeof a);
        auto script = gSpellAssocScripts.find(r.id);
        std::string pointer = script == gSpellAssocScripts.end() ? "nullptr" : "ProcScr_SpellAssoc" + script->second;
        Out("    {%u, %u, %d, 0, %s, %u, %u, %u, 0},\n", a.item, a.charCount, a.efxIndex, pointer.c_str(),
            a.returnsToMap, a.facing, a.flashColour);
    }
    // The end row answers for every item without a row of its own: two units, the generic
    // round with the map's HP handling, facing each other.
    Out("    {0xFFFF, 2, -1, 0, nullptr, 1, 0, 0, 0},\n};\n");
}

static void OutEffectiveness() {
    std::vector<std::string> names(std::begin(kNamedEffectiveness), std::end(kNamedEffectiveness));
    for (const Record& r : gSet[K_EFFECTIVENESS].records)
        if (std::find(names.begin(), names.end(), r.name) == names.end()) names.push_back(r.name);
    for (const std::string& name : names) {
        const Record* r = Find(K_EFFECTIVENESS, name);
        Out("extern const u8 %s[] = {", SymbolOf(K_EFFECTIVENESS, name).c_str());
        if (r && !r->bytes.empty()) {
            OutBytes(r->bytes.data(), r->bytes.size(), false);
            Out(",");
        }
        Out("0};\n");
    }
}

static std::string WriteSource(const std::string& dir) {
    Out("// The content set %s, compiled by contentgen. Do not edit: edit the set.\n", dir.c_str());
    Out("#include <cstring>\n#include \"game/bmap/item.h\"\n#include \"game/bmap/unit.h\"\n"
        "#include \"game/bmap/arena.h\"\n#include \"game/bmap/mu.h\"\n#include \"game/data/content.h\"\n#include \"game/engine/gamectrl.h\"\n#include \"game/engine/trapanim.h\"\n#include \"game/engine/content_asset.h\"\n#include \"game/ui/guide.h\"\n#include \"game/ui/soundroom.h\"\n#include \"game/worldmap/gmtables.h\"\n#include \"game/opening/classreel.h\"\n#include \"game/opening/promo.h\"\n#include \"game/opening/charending.h\"\n\n");
    Out("// The layouts the images were made for.\n");
    OutLayoutChecks();

    std::vector<std::string> texts;
    AddTable(K_CHARACTER, "gCharacterData", kCharacterCount, 1, &texts);
    AddTable(K_CLASS, "gClassData", kClassCount, 1, &texts);
    AddTable(K_ITEM, "gItemData", kItemCount, 0, &texts);
    AddTable(K_CHAPTER, "gChapterDataTable", kChapterCount, 0, &texts);
    AddTable(K_MOVEUNIT, "unit_icon_move_table", kMuMoveTableRows, 1, &texts);
    Out("\nCharacterData gCharacterData[kCharacterCount];\nClassData gClassData[kClassCount];\n"
        "ItemData gItemData[kItemCount];\nChapterData gChapterDataTable[kChapterCount];\n"
        "MuMoveTableRow unit_icon_move_table[kMuMoveTableRows];\n");

    const struct { Kind kind; const char* type; } named[] = {
        {K_BONUS, "ItemStatBonuses %s;\n"}, {K_SUPPORT, "u8 %s[24];\n"}, {K_TERRAIN, "s8 %s[kTerrainCount];\n"}};
    static_assert(kSupportSize == 24);
    for (auto n : named) {
        for (const Record& r : gSet[n.kind].records) {
            std::string symbol = SymbolOf(n.kind, r.name);
            Out(n.type, symbol.c_str());
            Image image{symbol, r.bytes};
            if (n.kind == K_SUPPORT) {
                unsigned count = 0;
                while (count < kSupportPartners && image.bytes[count]) count++;
                image.bytes[kSupportCountOffset] = (u8)count;
            }
            if (n.kind == K_TERRAIN)
                for (int t = 0; t < kTerrainCount; t++)
                    if (!r.given[t]) image.bytes[t] = (u8)(s8)r.fill;
            gImages.push_back(std::move(image));
        }
    }
    for (const NamedTerrain& t : kNamedTerrain) {
        if (Find(K_TERRAIN, t.name)) continue;
        Out("s8 %s[kTerrainCount];\n", t.symbol);
        if (t.fill) gImages.push_back({t.symbol, std::vector<u8>(kTerrainCount, (u8)(s8)t.fill)});
    }

    // Unit lists, each ended with a zero record.
    std::vector<std::string> lists;
    for (const Record& r : gSet[K_UNITS].records)
        if (std::find(lists.begin(), lists.end(), r.name) == lists.end()) lists.push_back(r.name);
    for (const std::string& list : lists) {
        Image image{SymbolOf(K_UNITS, list), {}};
        for (const Record& r : gSet[K_UNITS].records)
            if (r.name == list) image.bytes.insert(image.bytes.end(), r.bytes.begin(), r.bytes.end());
        size_t count = image.bytes.size() / sizeof(UnitDefinition);
        image.bytes.resize(image.bytes.size() + sizeof(UnitDefinition), 0);
        Out("UnitDefinition %s[%zu];\n", image.symbol.c_str(), count + 1);
        gImages.push_back(std::move(image));
    }
    Out("\nconst ContentUnitList gContentUnitLists[] = {\n");
    for (const std::string& list : lists) Out("    {\"%s\", %s},\n", list.c_str(), SymbolOf(K_UNITS, list).c_str());
    Out("    {nullptr, nullptr},\n};\nconst int gContentUnitListCount = %zu;\n\n", lists.size());

    OutEffectiveness();
    OutBanimTables();
    OutMonsterTables();
    OutSpellAssoc();
    OutContentAssets();
    OutContentGuide();
    OutWorldMap();
    OutClassReel();
    OutPromotions();
    OutEndings();
    {
        std::vector<std::vector<u8>> lists(kArenaClassListCount, std::vector<u8>(kArenaListSize, 0));
        for (const Record& r : gSet[K_ARENA].records) lists[r.id] = r.bytes;
        OutConstRows("extern const u8 gArenaClassListData[kArenaClassListCount][16]", lists);
    }

    Out("\nnamespace {\n");
    Out("const s8 kContentNoTerrainBonus[kTerrainCount] = {};\nconst s8 kContentImpassable[kTerrainCount] = {");
    for (int t = 0; t < kTerrainCount; t++) Out(t ? ",-1" : "-1");
    Out("};\n");
    for (size_t i = 0; i < texts.size(); i++) Out("const char kContentText%zu[] = \"%s\";\n", i, texts[i].c_str());
    for (const Image& image : gImages) {
        Out("const u8 kImage_%s[] = {\n", image.symbol.c_str());
        for (size_t at = 0; at < image.bytes.size(); at += 32) {
            Out("    ");
            OutBytes(image.bytes.data() + at, std::min<size_t>(32, image.bytes.size() - at), false);
            Out(",\n");
        }
        Out("};\nstatic_assert(sizeof(kImage_%s) == sizeof(%s));\n", image.symbol.c_str(), image.symbol.c_str());
    }
    Out("struct ContentPointer {\n    void* table;\n    unsigned offset;\n    const void* target;\n};\n");
    Out("const ContentPointer kContentPointers[] = {\n");
    for (const std::string& p : gPointers) Out("    {%s\n", p.c_str());
    Out("    {nullptr, 0, nullptr},\n};\n");
    Out("void SetPointer(void* table, unsigned offset, const void* target) {\n"
        "    memcpy(static_cast<char*>(table) + offset, &target, sizeof target);\n}\n");
    Out("// Points the unset pointer fields of a table's rows at a default.\n"
        "void SetDefaultPointers(void* table, unsigned rows, unsigned size, unsigned offset, const void* target) {\n"
        "    for (unsigned i = 0; i < rows; i++) {\n"
        "        const void* p;\n"
        "        memcpy(&p, static_cast<char*>(table) + i * size + offset, sizeof p);\n"
        "        if (!p) SetPointer(table, i * size + offset, target);\n"
        "    }\n}\n}  // namespace\n\n");

    Out("void LoadContentTables() {\n");
    for (const Image& image : gImages)
        Out("    memcpy(&%s, kImage_%s, sizeof %s);\n", image.symbol.c_str(), image.symbol.c_str(),
            image.symbol.c_str());
    Out("    for (const ContentPointer* p = kContentPointers; p->table; p++) SetPointer(p->table, p->offset, "
        "p->target);\n");
    for (const Field& f : kClassFields)
        if (f.fallback)
            Out("    SetDefaultPointers(gClassData, kClassCount, sizeof(ClassData), %u, %s);\n", f.offset, f.fallback);
    Out("}\n\n[[maybe_unused]] static const bool sContentLoaded = (LoadContentTables(), true);\n");
    return gOut;
}

int main(int argc, char** argv) {
    bool check = argc == 3 && strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        fprintf(stderr, "usage: contentgen DIR OUTPUT.cpp | contentgen --check DIR\n");
        return 2;
    }
    std::string dir = check ? argv[2] : argv[1];
    if (!ReadSet(dir)) return 1;
    CheckSet();
    CheckBanimTilesets();
    if (gErrorCount) {
        fprintf(stderr, "contentgen: %d error%s in the content set %s\n", gErrorCount, gErrorCount == 1 ? "" : "s",
                dir.c_str());
        return 1;
    }
    if (check) {
        printf("contentgen: %s: %zu characters, %zu classes, %zu items, %zu chapters, %zu unit definitions: ok\n",
               dir.c_str(), gSet[K_CHARACTER].records.size(), gSet[K_CLASS].records.size(),
               gSet[K_ITEM].records.size(), gSet[K_CHAPTER].records.size(), gSet[K_UNITS].records.size());
        return 0;
    }
    std::string source = WriteSource(dir);
    std::string temp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out || fwrite(source.data(), 1, source.size(), out) != source.size() || fclose(out) != 0) {
        fprintf(stderr, "contentgen: cannot write %s\n", temp.c_str());
        return 1;
    }
    std::error_code ec;
    fs::rename(temp, argv[2], ec);
    if (ec) {
        fprintf(stderr, "contentgen: cannot write %s: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    return 0;
}
