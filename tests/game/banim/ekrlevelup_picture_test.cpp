// Pictures of the battle scene's level-up window on the test cartridge: the window open with
// the portrait, class name, level and figures over the darkened scene, the level raised, and
// the last gain counted. Each frame runs the task trees, the VBlank's uploads and the lines
// with the HBlank handler between them. MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there, to look
// at when a hash is pinned.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "game/banim/ekrlevelup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/scene_anims.h"
#include "port/hlv_map.h"
#include "tests/game/banim/scene_picture.h"
#include "tests/game/ui/ui_picture.h"

namespace {

class EkrLevelupPictureTest : public testing::Test {
protected:
    Anim anims[4] = {};
    BattleUnit left{}, right{};
    Unit saved{};
    void SetUp() override {
        UiPictureSetUp();
        Proc_Init();
        InitOam(0);
        PutSceneAnims(anims);
        gEfxSpellAnimExists = gEfxBgSemaphore = 0;
        gpProcEfxSpellCast = nullptr;
        gpProcEkrLevelup = nullptr;
        gEkrDistanceType = 0;
        gBaArenaFlag = 0;
        // The scene's layers: all four and the sprites, its map bases, a grey backdrop and a
        // brown ground on BG3 (palette 2, one the window darkens).
        gLCDControlBuffer.dispcnt = 0x1F00;
        SetBackgroundMapDataOffset(0, 0x6000);
        SetBackgroundMapDataOffset(1, 0x6800);
        SetBackgroundMapDataOffset(2, 0x7000);
        SetBackgroundMapDataOffset(3, 0x7800);
        for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
        gPaletteBuffer[0] = 0x5294;
        for (int c = 1; c < 16; c++) gPaletteBuffer[2 * 16 + c] = 0x0D4B;
        SetBackgroundTileDataOffset(3, 0x8000);
        memset(HlvPtr<void>(0x06008020), 0x11, 32);  // BG3's tile 1: colour 1
        for (int k = 12 * 32; k < 20 * 32; k++) gBG3TilemapBuffer[k] = (u16)(2 << 12 | 1);
        BG_EnableSyncByMask(8);
        EnablePaletteSync();
        Unit* unit = GetUnit(1);
        saved = *unit;
        unit->pCharacterData = GetCharacterData(0x20);  // one with a portrait
        unit->pClassData = GetClassData(1);
        unit->level = 4;
        unit->maxHP = 20;
        unit->pow = 6;
        unit->skl = 7;
        unit->spd = 8;
        unit->lck = 5;
        unit->def = 4;
        unit->res = 1;
        right.unit = *unit;
        right.unit.index = 1;
        right.levelPrevious = 4;
        right.changeHP = 1;
        right.changeSkl = 2;
        right.changeDef = 1;
        left = right;
        gpEkrBattleUnitLeft = &left;
        gpEkrBattleUnitRight = &right;
        gBanimMaxHP[0] = gBanimMaxHP[1] = 20;
    }
    void TearDown() override {
        SetPrimaryHBlankHandler(nullptr);
        *GetUnit(1) = saved;
        Proc_Init();
    }
};

TEST_F(EkrLevelupPictureTest, TheWindowShowsThePortraitClassLevelAndEachGainInTurn) {
    NewEkrLevelup(gAnims[2]);
    struct Shot {
        int frame;
        const char* name;
        u32 hash;
    };
    // Frames from the window's start: open (the slide over), the level raised, the last gain
    // counted with its label, and the scene given back.
    const Shot shots[] = {
        {110, "lvup_open", 0x83BC00C3},        // Swordfighter, Lv 4, the eight figures with HP, the portrait
        {128, "lvup_level", 0x3D6F77E0},       // level 5 with the level's flash
        {186, "lvup_last_gain", 0xE065AEB7},   // HP 21, Skl 9, Def 5, each with its label
        {330, "lvup_closed", 0x94E3C745},      // the window gone, the platforms back on BG2
    };
    size_t next = 0;
    for (int f = 1; f <= 330; f++) {
        const bool shot = next < sizeof shots / sizeof shots[0] && shots[next].frame == f;
        const u32 hash = ScenePictureFrame(shot ? shots[next].name : nullptr);
        if (!shot) continue;
        EXPECT_EQ(hash, shots[next].hash) << shots[next].name << std::hex << ": 0x" << hash;
        next++;
    }
}

}  // namespace
