// The battle scene's set-up block, filled from the two battle units once per battle, and
// the decision whether the battle is shown as the scene or as the map animation.
#include "game/banim/ekrsetup.h"
#include <initializer_list>
#include "game/banim/ekrround.h"
#include "game/banim/ekrdragon.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/engine/trapanim.h"
#include "game/event/evquote.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_banim.h"

namespace {

// Turns the actor and target of a battle into per-side globals, where index 0 is the left of the
// screen and 1 the right, and returns 1 to play the scene or 0 to play on the map.
// PrepareBattleGraphicsMaybe runs in a fixed order: sides, distance and animations, palettes and
// platforms, the round list, spell animations, gauge figures, then the decision. Later steps read
// what earlier ones stored. gBanimValid marks the sides that are shown, and most per-side steps
// skip a hidden one. The small accessors read the finished round and HP lists with bounds checks.
constexpr int kItemTypeNone = 9;
constexpr u32 kItemAttrLongRange = 0x80;
constexpr u32 kUnitStateBallista = 0x800;
constexpr int kPromotionPlatform = 20;
constexpr int kOffMapTerrain = 48;
constexpr int kOffMapBackground = 60;
constexpr int kClassDracoZombie = 0x65;
constexpr int kClassDemonKing = 0x66;

// Usable only once the sides are assigned, as it reads the two pointers set there.
BattleUnit* SideUnit(int side) { return side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft; }

int ClassIdOf(const BattleUnit* bu) { return bu->unit.pClassData ? bu->unit.pClassData->number : 0; }

}  // namespace

// The characters' own battle palettes: for each character (id - 1) up to seven class ids and
// the palette index + 1 of each. The program's character data gives none so far.
constexpr int kCharaPalRows = 255;
const u8 gAnimCharaPalConfig[kCharaPalRows][7] = {};
const u8 gAnimCharaPalIt[kCharaPalRows][7] = {};

// Returns -1 when the character has no palette for the class. Empty slots hold class 0 and are
// skipped, so class 0 can't match. The stored number is one higher than the result: 3 gives
// palette 2.
int GetCharacterBanimPalette(int charIndex, int classId) {
    if (charIndex < 0 || charIndex >= kCharaPalRows) return -1;
    for (int i = 0; i < 7; i++)
        if (gAnimCharaPalConfig[charIndex][i] && gAnimCharaPalConfig[charIndex][i] == classId)
            return gAnimCharaPalIt[charIndex][i] - 1;
    return -1;
}

int IsItemDisplayedInBattle(u16 item) {
    int id = GetItemIndex(item);
    return id >= 125 && id <= 128;
}

int IsWeaponLegency(u16 item) {
    switch (GetItemIndex(item)) {
    case 62: case 74: case 133: case 135: case 142: case 145: case 146: case 147: case 148: return 1;
    default: return 0;
    }
}

int EkrCheckWeaponRoyalPair(u16 item) {
    int id = GetItemIndex(item);
    return id == 133 || id == 146;
}

// Searches the list twice, so an entry for the exact item beats one for its type wherever they
// stand. Keys below 256 are item ids and the rest are 256 plus the type: type 2 is looked up as
// 258, and an empty item as 256 + 9 = 265. Within a pass the first match wins. The result is the
// stored index minus one, or -1 for no animation, and outIndex gets the position in the list.
int GetBattleAnimationId(Unit*, const BattleAnimDef* list, u16 item, int* outIndex) {
    if (outIndex) *outIndex = 0;
    if (!list) return -1;
    int type = GetItemIndex(item) ? GetItemType(item) : kItemTypeNone;
    // An item of the none type has no animation of its own unless it is one of the displayed ids.
    // Without this it would match the unarmed key 265.
    if (GetItemIndex(item) && type == kItemTypeNone && !IsItemDisplayedInBattle(item)) return -1;
    int id = GetItemIndex(item);
    // Keys are read up to the zero end; a list is at most 256 entries long.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < 256 && list[i].key; i++) {
            bool match = pass == 0 ? list[i].key < 256 && list[i].key == id : list[i].key >= 256 && list[i].key == 256 + type;
            if (!match) continue;
            if (outIndex) *outIndex = i;
            return list[i].index - 1;
        }
    }
    return -1;
}

// The program's characters carry no own animation lists: the class's list answers.
int GetBattleAnimationId_WithUnique(Unit* unit, const BattleAnimDef* list, u16 item, int* outIndex) {
    return GetBattleAnimationId(unit, list, item, outIndex);
}

// Reads gEkrPids and gEkrInitialHitSide, so it needs a completed set-up. At the longest distance a
// side with a pending quote comes first, the left checked before the right.
int GetBanimInitPosReal() {
    switch (gEkrDistanceType) {
    case EKR_DISTANCE_FAR: return gEkrInitialHitSide;
    case EKR_DISTANCE_FARFAR:
        if (ShouldCallBattleQuote(gEkrPids[0], gEkrPids[1])) return 0;
        if (ShouldCallBattleQuote(gEkrPids[1], gEkrPids[0])) return 1;
        return gEkrInitialHitSide;
    default: return 1;
    }
}

// Only the top two bits of the unit index count: 0x85 masks to 0x80 and gives palette 1.
int GetBanimFactionPalette(u32 indexBits) {
    switch (indexBits & 0xC0) {
    case 0x80: return 1;
    case 0x40: return 2;
    case 0xC0: return 3;
    default: return 0;
    }
}

// Null means no special palette. Only animation 158 and 201 to 203 with one of three items get
// one.
const u16* FilterBattleAnimCharacterPalette(int animIndex, u16 item) {
    if (animIndex != 158 && (animIndex < 201 || animIndex > 203)) return nullptr;
    switch (GetItemIndex(item)) {
    case 54: return HlvPtr<const u16>(0x085BA2E0);
    case 55: return HlvPtr<const u16>(0x085BA320);
    case 53: return HlvPtr<const u16>(0x085BA300);
    default: return nullptr;
    }
}

// Steps by two to stay on one side: first = 0 scans the left entries 0, 2 up to 18, and first = 1
// the right ones. Unused entries of 0xFFFF don't count.
int EkrCheckAttackRound(int first) {
    for (int i = first; i >= 0 && i < 20; i += 2) {
        u16 entry = gAnimRoundData[i];
        if (entry < 4 || entry == 9) return 1;
    }
    return 0;
}

// Drops the flag byte, so 0x8002 gives 2. An unused entry or a bad index gives 0xFFFF, which no
// real type can equal.
int GetBattleAnimRoundType(int i) {
    if (i < 0 || i >= 20) return 0xFFFF;
    u16 e = gAnimRoundData[i];
    return e == 0xFFFF ? 0xFFFF : (e & 0xFF);
}

// The unused marker is tested first, as masking 0xFFFF would otherwise report every flag as set.
int GetBattleAnimRoundTypeFlags(int i) {
    if (i < 0 || i >= 20) return 0;
    u16 e = gAnimRoundData[i];
    return e == 0xFFFF ? 0 : (e & 0xFF00);
}

// Only the low byte is returned, so an unused entry reads as 255, the same as a bad index.
int GetEfxHp(int i) { return i >= 0 && i < 22 ? (gEfxHpLut[i] & 0xFF) : 0xFF; }

void SetBattleScripted() { gBattleScripted = 1; }
void SetBattleUnscripted() { gBattleScripted = 0; }
int CheckBattleScripted() { return gBattleScripted; }
void SetBanimArenaFlag(int on) { gBaArenaFlag = on; }
int GetBattleAnimArenaFlag() { return gBaArenaFlag; }
void SetBanimLinkArenaFlag(int on) { gBanimLinkArenaFlag = on; }
int GetBanimLinkArenaFlag() { return gBanimLinkArenaFlag; }
int CheckBanimHensei() { return (gBattleStats.config >> 8) & 1; }

static int ChapterBattleTileset() {
    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    // Without chapter data the default tileset row 0 is used.
    return chapter ? chapter->unk13[0] : 0;
}

// Figures of 255 show as dashes.
static s16 Figure(int v) { return v == 255 ? -1 : (s16)v; }

int PrepareBattleGraphicsMaybe() {
    // Clears the dragon status of the previous battle before the dragon step below may set it
    // again.
    ResetEkrDragonStatus();
    u16 config = gBattleStats.config;
    bool promotion = config & BATTLE_CONFIG_PROMOTION;
    bool linkArena = gBmSt.gameStateBits & 0x40;
    gBaArenaFlag = (config & BATTLE_CONFIG_ARENA) ? 1 : 0;
    gBanimLinkArenaFlag = linkArena ? 1 : 0;
    gEkrDistanceType = promotion ? EKR_DISTANCE_PROMOTION : EKR_DISTANCE_CLOSE;

    // Sides.
    int spellCount;
    if (promotion) {
        gpEkrBattleUnitLeft = &gBattleActor;
        gpEkrBattleUnitRight = &gBattleTarget;
        gBanimPositionIsEnemy[0] = 0;
        gBanimPositionIsEnemy[1] = 0;
        gBanimValid[0] = gBanimValid[1] = 1;
        spellCount = 1;
    } else {
        // A refresh or an empty weapon counts as two participants, so both sides are shown.
        // Otherwise the weapon's spell entry decides.
        if ((config & BATTLE_CONFIG_REFRESH) || !GetItemIndex(gBattleActor.weaponBefore))
            spellCount = 2;
        else
            spellCount = GetSpellAssocCharCount(gBattleActor.weaponBefore);
        gBanimValid[0] = gBanimValid[1] = 1;
        int actorPal = GetBanimFactionPalette(gBattleActor.unit.index);
        int targetPal = GetBanimFactionPalette(gBattleTarget.unit.index);
        // Outside the link arena the actor stands left only with palette 1 or 3, and not when both
        // sides have palette 1. An actor with palette 0 therefore stands right, whatever the
        // target.
        bool actorLeft = linkArena || ((actorPal == 1 || actorPal == 3) && !(actorPal == 1 && targetPal == 1));
        if (actorLeft) {
            gpEkrBattleUnitLeft = &gBattleActor;
            gpEkrBattleUnitRight = &gBattleTarget;
            // Despite the name, this holds 0 on the actor's side and 1 on the target's. The round
            // list relies on it to turn retaliation into a screen side.
            gBanimPositionIsEnemy[0] = 0;
            gBanimPositionIsEnemy[1] = 1;
        } else {
            gpEkrBattleUnitLeft = &gBattleTarget;
            gpEkrBattleUnitRight = &gBattleActor;
            gBanimPositionIsEnemy[0] = 1;
            gBanimPositionIsEnemy[1] = 0;
        }
        // With one participant the target's side is hidden, which is the side opposite the actor.
        if (spellCount == 1) gBanimValid[actorLeft ? 1 : 0] = 0;
    }
    BattleUnit* left = gpEkrBattleUnitLeft;
    BattleUnit* right = gpEkrBattleUnitRight;
    const BattleAnimDef* lists[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side]) continue;
        BattleUnit* bu = SideUnit(side);
        lists[side] = bu->unit.pClassData ? static_cast<const BattleAnimDef*>(bu->unit.pClassData->battleAnims) : nullptr;
        // Map tiles become screen tiles: x 10 with the camera at 48 pixels gives (160 - 48) / 16 =
        // 7.
        gEkrBmLocation[2 * side] = (s16)((bu->unit.xPos * 16 - gBmSt.cameraX) / 16);
        gEkrBmLocation[2 * side + 1] = (s16)((bu->unit.yPos * 16 - gBmSt.cameraY) / 16);
    }

    // Layout and animations.
    if (promotion) {
        for (int side = 0; side < 2; side++) {
            BattleUnit* bu = SideUnit(side);
            int index = 0;
            int id = GetBattleAnimationId(&bu->unit, lists[side], bu->weapon, &index);
            gBanimIdx[side] = (s16)Ostravel_BanimFallback(id, &bu->unit, lists[side], bu->weapon);
        }
    } else {
        // Tested before the positions, so a long-range weapon gets the farthest layout at any
        // distance, even with one side hidden.
        if (GetItemAttributes(gBattleActor.weaponBefore) & kItemAttrLongRange && GetItemIndex(gBattleActor.weaponBefore)) {
            gEkrDistanceType = EKR_DISTANCE_FARFAR;
        } else if (gBanimValid[0] && gBanimValid[1]) {
            int dx = gEkrBmLocation[0] - gEkrBmLocation[2], dy = gEkrBmLocation[1] - gEkrBmLocation[3];
            // Distance is the sum of both axes: tiles (3, 4) and (5, 5) give 2 + 1 = 3, which is
            // far. Below 2 is close, and 4 or more is the farthest layout.
            int distance = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            gEkrDistanceType = distance < 2 ? EKR_DISTANCE_CLOSE : distance < 4 ? EKR_DISTANCE_FAR : EKR_DISTANCE_FARFAR;
        } else {
            gEkrDistanceType = EKR_DISTANCE_MONOCOMBAT;
        }
        for (int side = 0; side < 2; side++) {
            if (!gBanimValid[side]) continue;
            BattleUnit* bu = SideUnit(side);
            int index = 0;
            gBanimIdx[side] = (s16)GetBattleAnimationId(&bu->unit, lists[side], bu->weaponBefore, &index);
        }
    }

    // Own palettes.
    for (int side = 0; side < 2; side++) {
        BattleUnit* bu = SideUnit(side);
        // Without character data the index is -1, which GetCharacterBanimPalette answers with -1.
        int charIndex = bu->unit.pCharacterData ? bu->unit.pCharacterData->number - 1 : -1;
        Ostravel_RandoCharaEnsure(gBanimValid[side], charIndex, ClassIdOf(bu), gBanimIdx[side], &bu->unit);
        if (!gBanimValid[side]) continue;
        gBanimUniquePal[side] = -1;
        int pal = GetCharacterBanimPalette(charIndex, ClassIdOf(bu));
        // A palette that doesn't fit the chosen animation is dropped, so the side counts as having
        // none of its own.
        if (pal >= 0 && !Ostravel_RandoCharaPalFits(pal, gBanimIdx[side])) pal = -1;
        gBanimUniquePal[side] = (s16)pal;
    }

    // Weapon palettes, terrain and platforms.
    int tileset = ChapterBattleTileset();
    gBanimTriAtkPalettes[0] = gBanimTriAtkPalettes[1] = nullptr;
    for (int side = 0; side < 2; side++)
        if (gBanimValid[side]) gBanimTriAtkPalettes[side] = FilterBattleAnimCharacterPalette(gBanimIdx[side], SideUnit(side)->weaponBefore);
    gBanimTerrain[0] = left->terrainId;
    gBanimTerrain[1] = right->terrainId;
    gBanimFloorfx[0] = gBanimFloorfx[1] = -1;
    for (int side = 0; side < 2; side++)
        if (gBanimValid[side]) gBanimFloorfx[side] = (s16)GetBanimTerrainGround(gBanimTerrain[side], tileset);
    // The link arena replaces the map terrain, so the platforms must be looked up again from the
    // fixed terrain.
    if (gBanimLinkArenaFlag) {
        gBanimTerrain[0] = gBanimTerrain[1] = kOffMapTerrain;
        for (int side = 0; side < 2; side++)
            if (gBanimValid[side]) gBanimFloorfx[side] = (s16)GetBanimTerrainGround(kOffMapTerrain, tileset);
    }
    // Comes after the link arena step, so its platform and terrain win when both apply.
    if (config & BATTLE_CONFIG_PROMOTION_PREP) {
        gBanimFloorfx[0] = gBanimFloorfx[1] = kPromotionPlatform;
        gBanimTerrain[0] = gBanimTerrain[1] = kOffMapTerrain;
    }
    if (promotion) gBanimFloorfx[0] = gBanimFloorfx[1];

    gEkrSnowWeather = (gPlaySt.chapterWeatherId == 1 || gPlaySt.chapterWeatherId == 2) ? 1 : 0;
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side]) continue;
        BattleUnit* bu = SideUnit(side);
        gBanimCon[side] = bu->unit.pClassData ? bu->unit.pClassData->baseCon : 0;
        // Starting and maximum HP must be in place before the round list is built: it begins from
        // the first and caps healing at the second.
        gEkrGaugeHp[side] = bu->hpInitial;
        gBanimMaxHP[side] = bu->unit.maxHP;
    }

    ParseBattleHitToBanimCmd();

    // Spell animations.
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side]) continue;
        gEkrSpellAnimIndex[side] = promotion ? 1 : (s16)GetSpellAnimId(ClassIdOf(SideUnit(side)), SideUnit(side)->weaponBefore);
    }
    if (!promotion && (config & BATTLE_CONFIG_REFRESH) && !IsItemDisplayedInBattle(right->weaponBefore) &&
        (ClassIdOf(right) == 0x4D || ClassIdOf(right) == 0x88))
        gEkrSpellAnimIndex[1] = 15;
    // Must follow the round list, which sets the initial hit side this call compares against.
    for (int side = 0; side < 2; side++)
        if (gBanimValid[side]) UnsetMapStaffAnim(&gEkrSpellAnimIndex[side], side, SideUnit(side)->weaponBefore);

    // Dragon modes.
    if (gEkrDistanceType < EKR_DISTANCE_MONOCOMBAT) {
        if (ClassIdOf(left) == kClassDracoZombie) SetEkrDragonStatusType(nullptr, 1);
        if (ClassIdOf(left) == kClassDemonKing) SetEkrDragonStatusType(nullptr, 2);
    }

    // Figures.
    for (int side = 0; side < 2; side++) {
        // Cleared before the validity check, so a hidden side has id 0 and not the one of an
        // earlier battle.
        gEkrPids[side] = 0;
        if (!gBanimValid[side]) continue;
        BattleUnit* bu = SideUnit(side);
        BattleUnit* other = SideUnit(1 - side);
        gBanimFactionPal[side] = (s16)GetBanimFactionPalette(bu->unit.index);
        gEkrPids[side] = bu->unit.pCharacterData ? bu->unit.pCharacterData->number : 0;
        gEkrGaugeHit[side] = Figure(bu->battleEffectiveHitRate);
        if (bu->battleAttack == 255) {
            gEkrGaugeDmg[side] = -1;
        } else {
            // Attack 30 against defense 12 shows 18, and a defense above the attack shows 0. An
            // attack of 255 skips the subtraction, which would otherwise turn the dash marker into
            // a number.
            int damage = bu->battleAttack - other->battleDefense;
            gEkrGaugeDmg[side] = Figure(damage < 0 ? 0 : damage);
        }
        gEkrGaugeCrt[side] = Figure(bu->battleEffectiveCritRate);
        // This item shows dashes for damage and critical but keeps its hit rate.
        if (GetItemIndex(bu->weapon) == 181) gEkrGaugeDmg[side] = gEkrGaugeCrt[side] = -1;
    }
    if (promotion) gEkrGaugeHit[1] = gEkrGaugeDmg[1] = gEkrGaugeCrt[1] = -1;
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side]) continue;
        gBanimExpPrevious[side] = SideUnit(side)->expPrevious;
        gBanimExpGain[side] = SideUnit(side)->expGain;
    }

    // Triangle bonuses and effectiveness.
    gBanimWtaBonus[0] = gBanimWtaBonus[1] = 0;
    for (int side = 0; side < 2; side++)
        if (!promotion && gBanimValid[side]) gBanimWtaBonus[side] = SideUnit(side)->wTriangleHitBonus;
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side]) continue;
        BattleUnit* bu = SideUnit(side);
        BattleUnit* other = SideUnit(1 - side);
        gBanimEffectiveness[side] = IsUnitEffectiveAgainst(&bu->unit, &other->unit) ? 1 : 0;
    }
    // The weapon is checked only where the unit check found nothing, so either one is enough to
    // set the flag.
    for (int side = 0; side < 2; side++) {
        if (!gBanimValid[side] || gBanimEffectiveness[side]) continue;
        gBanimEffectiveness[side] = IsItemEffectiveAgainst(SideUnit(side)->weapon, &SideUnit(1 - side)->unit) ? 1 : 0;
    }

    // Background.
    gBanimBG = 0;
    int mode = GetBattleAnimPreconfType();
    // With the left side hidden, the right side's terrain picks the background. In the other modes
    // it stays 0.
    if (mode == 3) gBanimBG = (s16)GetBanimBackgroundIndex(gBanimValid[0] ? gBanimTerrain[0] : gBanimTerrain[1], tileset);
    // Placed last so that it overrides the terrain's background.
    if (config & BATTLE_CONFIG_PROMOTION_PREP) gBanimBG = kOffMapBackground;

    // The decision.
    bool wanted = mode == 3 || mode == 0 ||
                  (mode == 1 && (gBattleScripted || gBaArenaFlag || promotion));
    // A scripted request lasts for one battle. It is cleared after the wish above has read it and
    // before the first return, so no way out leaves it set for the next battle.
    gBattleScripted = 0;
    if (Ostravel_FixDancerWeaponBanim(&left->unit, left->weaponBefore, &right->unit, right->weaponBefore)) return 0;
    if (!promotion && ((left->unit.state | right->unit.state) & kUnitStateBallista)) return 0;
    // Class 0x3C facing any of these items plays on the map, whichever of the two stands left.
    for (int item : {0x52, 0x53, 0x51, 0xB5}) {
        if (ClassIdOf(left) == 0x3C && GetItemIndex(right->weaponBefore) == item) return 0;
        if (ClassIdOf(right) == 0x3C && GetItemIndex(left->weaponBefore) == item) return 0;
    }
    // This case forces the scene: it comes before the player's setting and skips the per-side
    // checks below, but the refusals above still apply.
    if (spellCount != 1 && ClassIdOf(left) == kClassDemonKing && GetItemIndex(left->weaponBefore) != 166 &&
        ClassIdOf(right) != kClassDracoZombie && ClassIdOf(right) != 0x51)
        return 1;
    if (!wanted) return 0;
    for (int side = 0; side < 2; side++) {
        if (gBanimValid[side] != 1) continue;
        BattleUnit* bu = SideUnit(side);
        // One shown side that fails is enough to refuse. The missing markers differ: -1 for the
        // animation and the platform, -2 for the spell animation.
        if (bu->unit.statusIndex == 4 || gBanimIdx[side] == -1 || gEkrSpellAnimIndex[side] == -2 ||
            gBanimFloorfx[side] == -1 || gBanimTerrain[side] == 27 || gBanimTerrain[side] == 51)
            return 0;
    }
    return 1;
}

// One scene at a time: while one lives, a second battle plays on the map (its lock would
// never be released otherwise).
static int RefuseSecondScene() {
    // Refusing here, before PrepareBattleGraphicsMaybe runs, also keeps the globals of the running
    // scene from being overwritten.
    if (gBattleDeamonActive != 1) return 0;
    PORT_LOG_LIMITED(1, "[banim] a battle scene already runs; this battle plays on the map\n");
    return 1;
}

int PrepareBattleGraphicsForMapBattle() { return RefuseSecondScene() ? 0 : PrepareBattleGraphicsMaybe(); }
int PrepareBattleGraphicsForLinkArena() { return RefuseSecondScene() ? 0 : PrepareBattleGraphicsMaybe(); }
