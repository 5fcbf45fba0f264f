// Pictures of the healing staff on the test cartridge: its sparkle on the caster, the first
// background stage over the caster's half and the second over the other side's, blended over
// the scene. MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there, to look at when a hash is pinned.
#include <gtest/gtest.h>
#include "game/banim/ekrspelllut.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tests/game/banim/scene_anims.h"
#include "tests/game/banim/scene_picture.h"
#include "tests/game/ui/ui_picture.h"

namespace {

TEST(EfxStaffPicture, TheHealingStaffsSparkleAndItsTwoBackgroundStages) {
    UiPictureSetUp();
    Proc_Init();
    InitOam(0);
    AnimClearAll();
    Anim anims[4];
    PutSceneAnims(anims);
    anims[0].xPosition = 88;
    anims[0].yPosition = 88;
    anims[2].xPosition = 152;
    anims[2].yPosition = 88;
    for (u16& e : gAnimRoundData) e = 0xFFFF;
    gAnimRoundData[0] = 0;
    gAnimRoundData[1] = 6;
    gEfxSpellAnimExists = gEfxBgSemaphore = 0;
    gpProcEfxSpellCast = nullptr;
    gEkrDistanceType = 0;
    gLCDControlBuffer.dispcnt = 0x1F00;
    SetBackgroundMapDataOffset(0, 0x6000);
    SetBackgroundMapDataOffset(1, 0x6800);
    SetBackgroundMapDataOffset(2, 0x7000);
    SetBackgroundMapDataOffset(3, 0x7800);
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
    gPaletteBuffer[0] = 0x2108;  // a dark backdrop for the blend
    EnablePaletteSync();
    gEkrSpellAnimIndex[0] = 38;
    StartSpellAnimation(gAnims[0]);
    struct Shot {
        int frame;
        const char* name;
        u32 hash;
    };
    const Shot shots[] = {
        {20, "heal_sparkle", 0x3CF93B45},        // the sparkle over the caster
        {70, "heal_first_stage", 0xE3FEE7C5},    // the first background, blended in
        {130, "heal_second_stage", 0x54430DC5},  // the second background
    };
    size_t next = 0;
    for (int f = 1; f <= 130; f++) {
        const bool shot = next < sizeof shots / sizeof shots[0] && shots[next].frame == f;
        const u32 hash = ScenePictureFrame(shot ? shots[next].name : nullptr);
        if (!shot) continue;
        EXPECT_EQ(hash, shots[next].hash) << shots[next].name << std::hex << ": 0x" << hash;
        next++;
    }
    Proc_Init();
    AnimClearAll();
}

}  // namespace
