// Platforms, backgrounds and spell animations of the battle scene, and the round list: the
// battle's hits as the round types each side plays and the HP after every hit.
#include "game/banim/ekrround.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/trapanim.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_banim.h"

// Table lookups clamp a tileset or terrain outside its table to the default row or entry, so no
// index leaves the arrays. ParseBattleHitToBanimCmd walks the hit array once, works out which
// screen side struck, and writes one entry per side and hit to gAnimRoundData and one entry per HP
// change to gEfxHpLut. It reads the distance type, side assignment, starting HP and maximum HP
// from shared globals, so those must be set first. UnsetMapStaffAnim in turn depends on the
// initial hit side it stores.
static int TilesetRow(int tileset) { return tileset >= 1 && tileset <= 20 ? tileset : 0; }

// Terrain ids come from the map; one past the rows reads entry 0 of the default row.
static bool TerrainInRange(int terrain) {
    if (terrain >= 0 && terrain < kBanimTerrainIds) return true;
    PORT_LOG_LIMITED(1, "[banim] terrain id %d has no platform or background entry; the default row's first is taken\n", terrain);
    return false;
}

// The table stores the platform number plus one, so an entry of 0 comes back as -1. The set-up
// code takes -1 as no platform and refuses the scene for a shown side.
int GetBanimTerrainGround(int terrain, int tileset) {
    if (!TerrainInRange(terrain)) return BanimTerrainGround[0][0] - 1;
    return BanimTerrainGround[TilesetRow(tileset)][terrain] - 1;
}

int GetBanimBackgroundIndex(int terrain, int tileset) {
    if (!TerrainInRange(terrain)) return gBanimBGLut[0][0];
    return gBanimBGLut[TilesetRow(tileset)][terrain];
}

// Result 3 in the spell table is a placeholder that depends on the wielder: GetSpellAnimId
// replaces it with the row chosen here, and unlisted classes keep 3.
static int JavelinRow(int classId) {
    switch (classId) {
    case 5: case 6: return 4;
    case 7: return 6;
    case 8: return 13;
    case 11: case 12: return 11;
    case 31: case 32: return 9;
    case 33: case 34: return 10;
    case 72: return 7;
    case 73: return 8;
    case 78: return 5;
    default: return 3;
    }
}

int GetSpellAnimId(int classId, u16 item) {
    int id = Ostravel_SpellItem(GetItemIndex(item));
    // The list ends at item 0xFFFF. An item that isn't listed stops there and takes the end
    // entry's efxIndex, so that entry must hold a usable default.
    const SpellAssoc* entry = gSpellAssocData;
    while (entry->item != 0xFFFF && entry->item != id) entry++;
    int result = entry->efxIndex;
    if (result == 3) result = JavelinRow(Ostravel_Mv7LanceClass(classId));
    return result;
}

// Turns an index of -1 into 0, and also clears it for four item ids on the side that didn't strike
// first. Other negative values such as -2 pass through. Returns the item id, not the new index.
int UnsetMapStaffAnim(s16* index, int side, u16 item) {
    if (*index == -1) *index = 0;
    int id = GetItemIndex(item);
    if (side != gEkrInitialHitSide && (id == 0x54 || id == 0x55 || id == 0x56 || id == 0x58)) *index = 0;
    return id;
}

// Round types of the striker by its mode (distance type), physical and magic.
static const u8 kStrikeCrit[2][5] = {{1, 3, 3, 1, 1}, {3, 3, 3, 1, 1}};
static const u8 kStrikeHit[2][5] = {{0, 2, 2, 0, 0}, {2, 2, 2, 0, 0}};
static const u8 kStrikeMiss[2][5] = {{9, 2, 2, 9, 9}, {2, 2, 2, 0, 0}};
static const u8 kStruckMiss[5] = {4, 5, 5, 4, 4};
static const u8 kStruckHit[5] = {6, 8, 8, 6, 6};

// Picks the column of the round type tables. Distance types outside 0 to 4 fall back to column 0,
// and four item ids move a side from column 0 to column 1.
static int ModeOf(int side) {
    int mode = gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0;
    const BattleUnit* bu = side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    int id = bu ? GetItemIndex(bu->weapon) : 0;
    if (mode == 0 && (id == 0x11 || id == 0x28 || id == 0x29 || id == 0x2C)) mode = 1;
    return mode;
}

static int ClampHp(int hp, int max) { return hp < 0 ? 0 : hp > max ? max : hp; }

void ParseBattleHitToBanimCmd() {
    const BattleHit* hits = Ostravel_AstraMergeHits(gBattleHitArrayPc);
    for (u16& e : gAnimRoundData) e = 0xFFFF;
    // Starts at 2 because entries 0 and 1 are the starting HP. The two early returns below leave
    // those as they were.
    for (int i = 2; i < kEfxHpLutEntries; i++) gEfxHpLut[i] = 0xFFFF;
    gpEkrTriangleUnits[0] = gpEkrTriangleUnits[1] = nullptr;
    gEfxHpLutOff[0] = gEfxHpLutOff[1] = 0;
    if (gEkrDistanceType == EKR_DISTANCE_PROMOTION) {
        gAnimRoundData[0] = 4;
        gAnimRoundData[1] = 4;
        return;
    }
    if (gBattleStats.config & BATTLE_CONFIG_REFRESH) {
        gAnimRoundData[0] = 6;
        gAnimRoundData[1] = 0;
        return;
    }
    int mode[2] = {ModeOf(0), ModeOf(1)};
    gEfxHpLut[0] = (u16)gEkrGaugeHp[0];
    gEfxHpLut[1] = (u16)gEkrGaugeHp[1];
    // Counts HP changes per side apart from the hit index: a miss adds none, so entry n of a side
    // isn't always hit n.
    int k[2] = {0, 0};
    int i = 0;
    for (; i < kBattleHitMax && !(hits[i].info & BATTLE_HIT_INFO_END); i++) {
        const BattleHit& hit = hits[i];
        u32 attr = hit.attributes;
        // The retaliation bit is matched against who stands on the left. With the actor on the
        // right, gBanimPositionIsEnemy[0] is 1, so a hit without the bit gives 0, differs, and
        // makes side 1 the striker.
        int striker = ((hit.info & BATTLE_HIT_INFO_RETALIATION) ? 1 : 0) == gBanimPositionIsEnemy[0] ? 0 : 1;
        int target = 1 - striker;
        if (i == 0) gEkrInitialHitSide = (s16)striker;
        if (attr & BATTLE_HIT_ATTR_TATTACK) {
            gpEkrTriangleUnits[0] = gBattleStats.taUnitA;
            gpEkrTriangleUnits[1] = gBattleStats.taUnitB;
        }
        BattleUnit* su = striker ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
        int magic = su && UnitHasMagicRank(&su->unit) ? 1 : 0;
        // A thrown weapon at close range shows the exchange as a ranged one: its striker plays
        // the ranged attack and the struck side the ranged hit or dodge.
        int sMode = mode[striker], tMode = mode[target];
        if (gEkrDistanceType == EKR_DISTANCE_CLOSE && sMode == 1) tMode = 1;
        bool miss = attr & BATTLE_HIT_ATTR_MISS;
        int sType = miss ? kStrikeMiss[magic][sMode]
                    : (attr & (BATTLE_HIT_ATTR_CRIT | BATTLE_HIT_ATTR_5 | BATTLE_HIT_ATTR_SILENCER)) ? kStrikeCrit[magic][sMode]
                    : kStrikeHit[magic][sMode];
        int tType = miss ? kStruckMiss[tMode] : kStruckHit[tMode];
        u16 sEntry = (u16)sType, tEntry = (u16)tType;
        int d = hit.hpChange;
        // Each side's HP list holds 10 changes after its starting HP.
        auto change = [&](int side, int hp) {
            if (k[side] >= kBattleHitMax) {
                PORT_LOG_LIMITED(1, "[banim] more than %d HP changes for one side; the rest are not shown\n", kBattleHitMax);
                return;
            }
            // Sides interleave: the right side's first change goes to 2 * (0 + 1) + 1 = 3, after
            // its starting HP at 1.
            gEfxHpLut[2 * (k[side] + 1) + side] = (u16)hp;
            k[side]++;
        };
        auto previous = [&](int side) { return (int)(s16)gEfxHpLut[2 * k[side] + side]; };
        if (!miss) {
            // The striker takes the damage here, and the target gets no HP entry.
            if (attr & BATTLE_HIT_ATTR_DEVIL) {
                change(striker, ClampHp(previous(striker) - d, 255));
                sEntry |= 0x8000;
            } else if (attr & BATTLE_HIT_ATTR_HPSTEAL) {
                change(target, ClampHp(previous(target) - d, 255));
                // The heal stops at maximum HP: 18 plus 7 with a maximum of 20 is stored as 20.
                change(striker, ClampHp(previous(striker) + d, gBanimMaxHP[striker]));
            } else {
                change(target, ClampHp(previous(target) - d, 255));
                if (attr & BATTLE_HIT_ATTR_POISON) tEntry |= 0x2000;
                if (attr & BATTLE_HIT_ATTR_SILENCER) sEntry |= 0x1000;
                // Flags live in the high byte and the round type in the low one, so type 2 with
                // this flag is 0x0802. New flags must stay out of the low byte.
                if (attr & BATTLE_HIT_ATTR_SURESHOT) sEntry |= 0x0800;
                if (attr & BATTLE_HIT_ATTR_PIERCE) sEntry |= 0x0200;
                if (attr & BATTLE_HIT_ATTR_GREATSHIELD) sEntry |= 0x0400;
            }
        }
        gAnimRoundData[2 * i + striker] = sEntry;
        gAnimRoundData[2 * i + target] = tEntry;
    }
    if (i == kBattleHitMax && !(hits[kBattleHitMax - 1].info & BATTLE_HIT_INFO_END))
        PORT_LOG_LIMITED(1, "[banim] the hit list has no end after %d hits; the scene shows those\n", kBattleHitMax);
}
