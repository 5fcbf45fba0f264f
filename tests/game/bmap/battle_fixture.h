// The campaign's classes, characters and items for the battle and experience tests (the
// tables are put back after each test), unit records built on them as the unit loader makes
// them, a small terrain grid, and the few rows the rules need that the campaign lacks.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/data/content.h"
#include "game/engine/gamectrl.h"
#include "game/engine/rng.h"
#include "port/hlv_globals.h"

namespace battletest {

// Campaign ids.
enum : int {
    kIronSword = 0x01, kLightblade = 0x10, kIronLance = 0x14, kHorseslayer = 0x15, kLancereaver = 0x16,
    kIronAxe = 0x1F, kIronBow = 0x2D, kLightning = 0x3E, kHeal = 0x4B, kVulnerary = 0x6C,
};
enum : int { kLord = 1, kRiderChar = 2, kPick = 3, kWarden = 0x68, kSoldier = 0x80, kHusk = 0xAA };
enum : int {
    kSwordfighter = 0x01, kRider = 0x05, kArmour = 0x09, kThief = 0x0D, kHero = 0x10, kSkyrider = 0x24,
    kHuskClass = 0x48,
};
enum : int { kPlain = 1, kForest = 12, kFort = 13, kWall = 27, kSnag = 51 };

// Rows the campaign does not have, at ids it leaves free.
enum : int {
    kReaverSword = 0xC0,  // a sword that reverses the triangle
    kHalvingSword = 0xC1, // weapon effect 3: halves the foe's HP
    kBeastClass = 0x2B,   // one of the two classes that strike monsters at three times the might
};

constexpr int kMapWidth = 16;
constexpr int kMapHeight = 12;
constexpr int kChapter = 2;
constexpr int kWallHp = 30;

class BattleTablesTest : public testing::Test {
protected:
    void SetUp() override {
        LoadContentTables();
        ASSERT_EQ(GetClassData(kSwordfighter)->classRelativePower, 3) << "the tests need the test campaign";
        savedTerrain_ = gBmMapTerrain;
        savedSize_ = gBmMapSize;
        AddExtraRows();

        InitUnits();
        std::memset(&gPlaySt, 0, sizeof(gPlaySt));
        // The game option "battle animations off": every battle but a scripted one plays on the map
        // (these tests run no battle scene).
        gPlaySt.config2 = 1 << 1;
        std::memset(&gBmSt, 0, sizeof(gBmSt));
        std::memset(&gActionData, 0, sizeof(gActionData));
        std::memset(&gBattleStats, 0, sizeof(gBattleStats));
        std::memset(&gBattleActor, 0, sizeof(gBattleActor));
        std::memset(&gBattleTarget, 0, sizeof(gBattleTarget));
        std::memset(gGMData, 0, sizeof(gGMData));
        ClearBattleHits();
        gPlaySt.chapterIndex = kChapter;
        gPlaySt.route = 1;
        gChapterDataTable[kChapter].obstacleHp = kWallHp;
        InitRN(0x1234);

        for (int y = 0; y < kMapHeight; y++) {
            std::memset(terrain_[y], kPlain, kMapWidth);
            rows_[y] = terrain_[y];
        }
        gBmMapTerrain = rows_;
        gBmMapSize = {kMapWidth, kMapHeight};
    }
    void TearDown() override {
        LoadContentTables();
        gBmMapTerrain = savedTerrain_;
        gBmMapSize = savedSize_;
        InitUnits();
    }

    void SetTerrain(int x, int y, int terrain) { terrain_[y][x] = (u8)terrain; }

    // A unit as the loader makes it at `level` (stats of level 1), at full HP, holding the
    // items at full uses. Index 1-62 is blue, 0x81-0xB2 red. Class 0 = the character's.
    Unit* MakeUnit(int index, int charId, int classId, std::initializer_list<int> items, int x = 1, int y = 1,
                   int level = 1) {
        Unit* unit = GetUnit(index);
        ClearUnit(unit);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(classId ? classId : unit->pCharacterData->defaultClass);
        unit->level = (s8)level;
        UnitLoadStatsFromChracter(unit, unit->pCharacterData);
        unit->exp = 0;
        unit->curHP = unit->maxHP;
        unit->xPos = (s8)x;
        unit->yPos = (s8)y;
        int slot = 0;
        for (int id : items) unit->items[slot++] = (u16)MakeNewItem(id);
        return unit;
    }

    // The writable records of a class and a character (id N is row N - 1).
    static ClassData& Class(int id) { return gClassData[id - 1]; }
    static CharacterData& Char(int id) { return gCharacterData[id - 1]; }

private:
    static void PutItem(int id, int type, u32 attr, int uses, int mt, int hit, int wt, int crit, int wexp) {
        ItemData& d = gItemData[id];
        std::memset(&d, 0, sizeof(d));
        d.number = (u8)id;
        d.weaponType = (u8)type;
        d.attributes = attr;
        d.maxUses = (u8)uses;
        d.might = (u8)mt;
        d.hit = (u8)hit;
        d.weight = (u8)wt;
        d.crit = (u8)crit;
        d.encodedRange = 0x11;
        d.costPerUse = 100;
        d.weaponRank = 1;
        d.weaponExp = (u8)wexp;
    }

    // Lightning stands for the items effective at twice the might; it is made effective
    // against the monster class.
    void AddExtraRows() {
        gItemData[kLightning].pEffectiveness = ItemEffectiveness_Monsters;
        PutItem(kReaverSword, ITYPE_SWORD, IA_WEAPON | IA_REVERTTRIANGLE, 20, 9, 75, 9, 5, 1);
        PutItem(kHalvingSword, ITYPE_SWORD, IA_WEAPON, 10, 10, 80, 5, 10, 1);
        gItemData[kHalvingSword].weaponEffectId = 3;
        // The beast class: a swordfighter otherwise.
        ClassData& beast = Class(kBeastClass);
        beast = Class(kSwordfighter);
        beast.number = kBeastClass;
        beast.promotion = 0;
    }

    u8 terrain_[kMapHeight][kMapWidth];
    u8* rows_[kMapHeight];
    u8** savedTerrain_;
    BmMapSize savedSize_;
};

}  // namespace battletest
