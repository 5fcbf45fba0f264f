// What the tomes show: frames of each member on the test cartridge's stand-ins (its own
// images, maps, palettes and sprites), composed as the VBlank uploads them. The hashes were
// pinned after a look (MV8PC_GOLDEN_DUMP=DIR writes NAME.ppm there).
#include "tests/game/banim/efxtome_fixture.h"
#include <string>
#include "game/banim/ekrspelllut.h"
#include "tests/game/ui/ui_picture.h"
#include "tests/port/render_scene.h"

namespace {

struct Shot {
    int row, distance, frame;
    u32 hash;
    const char* name;
};
constexpr Shot kShots[] = {
    {28, 0, 66, 0xBF1968C5, "tome_wind_hit"},          // the gust sprite and the target's two-map background
    {26, 0, 40, 0xE5FBDFC5, "tome_thunder_storm"},     // the storm's background on the target
    {27, 0, 40, 0x44ABD40F, "tome_ice_snow"},          // the tornado and the snowflakes
    {53, 0, 120, 0xDDE5B1C5, "tome_holy_slide"},       // the background slid out, the blade on the target
    {29, 0, 100, 0x25D33045, "tome_rain_caster"},      // the rain drawn over the caster, its sprites
    {55, 0, 120, 0xEF569BC5, "tome_light_third"},      // the third background of the light tome
    {36, 0, 60, 0xD51DDC45, "tome_eclipse_orbs"},      // the moon background and four orbs (two are over)
    {37, 0, 60, 0x9C5C3256, "tome_wolf_sigils"},       // the drifting sigils under the cycle and the wave
    {63, 0, 270, 0x315776C5, "tome_lightfall_rise"},   // the fourth background running upward
    // The hit frames (distance type 0).
    {26, 0, 94, 0x6AD58DC5, "tome_thunder_hit"},  // the blackout: the whole screen black
    {27, 0, 88, 0x150B65A4, "tome_ice_hit"},  // the burst's background, the snow and the sprite
    {53, 0, 146, 0x43B759C5, "tome_holy_hit"},  // the white flash
    {29, 0, 131, 0x43B759C5, "tome_rain_hit"},  // the white flash
    {55, 0, 144, 0x43B759C5, "tome_light_hit"},  // the white flash
    {36, 0, 226, 0x43B759C5, "tome_eclipse_hit"},  // the white flash
    {37, 0, 238, 0x43B759C5, "tome_wolf_hit"},  // the white flash
    {63, 0, 263, 0x71501D45, "tome_lightfall_hit"},  // the fourth background five frames up
};

class EfxTomePicture : public EfxTomeTest {
protected:
    // The VBlank: its tree, then the registers, maps, palette, tiles and sprites uploaded.
    static void VBlank() {
        Proc_Run(gProcTreeRootArray[0]);
        FlushLCDControl();
        FlushBackgrounds();
        FlushTiles();
        SyncHiOam();
    }
    // A main pass: the effect trees and the anims.
    static void MainPass() {
        Proc_Run(gProcTreeRootArray[3]);
        Proc_Run(gProcTreeRootArray[4]);
        AnimUpdateAll();
    }
};

TEST_F(EfxTomePicture, FramesOfEachMember) {
    for (const Shot& s : kShots) {
        UiPictureSetUp();
        SetUp();
        SetupBackgrounds(nullptr);
        gLCDControlBuffer.dispcnt = 0x1200 | 0x0040;  // BG1 and sprites, sprite tiles in one run
        SCOPED_TRACE(s.name);
        gEkrDistanceType = (s16)s.distance;
        gEkrSpellAnimIndex[0] = (s16)s.row;
        StartSpellAnimation(left);
        for (int f = 1; f <= s.frame; f++) {
            VBlank();
            MainPass();
        }
        VBlank();
        render_scene::RenderOneFrame();
        if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
            RenderDumpPpm555((std::string(dir) + "/" + s.name + ".ppm").c_str(), gRenderFrame555);
        u32 hash = RenderFrameHash();
        EXPECT_EQ(hash, s.hash) << std::hex << "0x" << hash;
    }
}

}  // namespace
