// A picture of the end-of-battle popup on the test cartridge: the rank-up window centred near
// the top with its text and the weapon type's icon. MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there,
// to look at when the hash is pinned.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/ekrpopup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/scene_picture.h"
#include "tests/game/ui/ui_picture.h"

namespace {

TEST(EkrPopupPicture, TheRankUpWindowShowsItsTextAndTheWeaponTypesIcon) {
    UiPictureSetUp();
    Proc_Init();
    InitOam(0);
    AnimClearAll();
    gLCDControlBuffer.dispcnt = 0x1F00;
    SetBackgroundMapDataOffset(0, 0x6000);
    SetBackgroundMapDataOffset(1, 0x6800);
    SetBackgroundMapDataOffset(2, 0x7000);
    SetBackgroundMapDataOffset(3, 0x7800);
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
    gPaletteBuffer[0] = 0x2108;
    EnablePaletteSync();
    memset(&gBattleActor, 0, sizeof gBattleActor);
    memset(&gBattleTarget, 0, sizeof gBattleTarget);
    memset(&gBattleStats, 0, sizeof gBattleStats);
    BattleUnit* sides[2] = {&gBattleActor, &gBattleTarget};
    for (int i = 0; i < 2; i++) {
        BattleUnit* bu = sides[i];
        bu->unit.pCharacterData = GetCharacterData(i ? 0x80 : 1);
        bu->unit.pClassData = GetClassData(1);
        bu->unit.index = (u8)(i ? 0x81 : 0x01);
        bu->unit.maxHP = bu->unit.curHP = 30;
        bu->weapon = bu->weaponBefore = 0x01;
        bu->weaponAttributes = GetItemAttributes(0x01);
        bu->weaponType = (u8)GetItemType(0x01);
        bu->wexpMultiplier = 1;
        bu->canCounter = 1;
        bu->unit.ranks[bu->weaponType] = 10;
    }
    gBattleActor.unit.ranks[gBattleActor.weaponType] = 30;  // one point short of the next letter
    BattleUnit& left = gBattleActor;
    BattleUnit& right = gBattleTarget;
    gpEkrBattleUnitLeft = &left;
    gpEkrBattleUnitRight = &right;
    gBanimFactionPal[0] = 0;
    gBanimFactionPal[1] = 1;
    gEkrDistanceType = 0;
    ASSERT_TRUE(HasBattleUnitGainedWeaponLevel(&left));
    NewEkrPopup();
    ASSERT_NE(gpProcEkrPopup, nullptr);
    u32 hash = 0;
    for (int f = 1; f <= 30; f++) hash = ScenePictureFrame(f == 30 ? "popup_rank_up" : nullptr);
    // "Weapon level increased to", the gap for the type's icon, then "!" (the first text once
    // showed as a second "!": both were read from the shared message buffer).
    EXPECT_EQ(hash, 0xEBD6D606u) << std::hex << "0x" << hash;
    DeleteAnimsOnPopup();
    Proc_Init();
    AnimClearAll();
}

}  // namespace
