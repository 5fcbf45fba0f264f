// The light tome, the song and the dance: their hit or refresh and end frames, the refresh
// putting the unit's own colours back, and the sparkles' places.
#include <algorithm>
#include <vector>
#include "tests/game/banim/efxmember_fixture.h"
#include "game/banim/efxshinesong.h"
#include "game/banim/efxweaponfx.h"
#include "tools/testcart/cart_spellfx.h"

namespace {

using EfxShineSongTest = EfxMemberTest;

TEST_F(EfxShineSongTest, EachMemberHitsOrRefreshesAndEndsOnItsFrames) {
    struct {
        const char* name;
        void (*start)(Anim*);
        int distance, roundType, hit, secondBit, finish;
        bool darkened;
    } const kCases[] = {
        {"shine", StartSpellAnimShine, 0, 0, 30, 0, 35, true},
        {"shine far", StartSpellAnimShine, 2, 0, 54, 0, 59, true},
        {"shine dodged", StartSpellAnimShine, 1, 4, 46, 0, 51, true},
        {"song", StartSpellAnimSong, 0, 0, 139, 179, 179, false},
        {"dance", StartSpellAnimDance, 0, 0, 125, 165, 165, false},
        {"dance far", StartSpellAnimDance, 2, 0, 125, 165, 165, false},
    };
    for (const auto& c : kCases) {
        SetUp();
        gEkrDistanceType = (s16)c.distance;
        TargetRound(right, c.roundType);
        EfxMemberRun run = Play(c.start, right);
        EXPECT_EQ(run.darkened, c.darkened) << c.name;
        EXPECT_EQ(run.hit, c.hit) << c.name;
        EXPECT_EQ(run.secondBit, c.secondBit) << c.name;
        EXPECT_EQ(run.finish, c.finish) << c.name;
        ExpectAllOver(c.name);
        TearDown();
    }
}

TEST_F(EfxShineSongTest, TheRefreshPutsTheUnitsOwnColoursBack) {
    TargetRound(right, 0);
    DisableEfxStatusUnits(left);
    u16* bank = &gPaletteBuffer[(16 + 7) * 16];   // the left unit's sprite bank
    StartSpellAnimDance(right);
    for (int f = 1; f < 125; f++) Frame();
    EXPECT_EQ(bank[0], 0x7FFF);
    Frame();
    EXPECT_EQ(memcmp(bank, own[0], 32), 0);
    EXPECT_EQ(reinterpret_cast<EfxStatusUnitProc*>(gpProcEfxStatusUnits[0])->disabled, 0) << "the status colouring runs again";
}

TEST_F(EfxShineSongTest, ARingShowsTheSongInItsOwnPalette) {
    // {ring, kind}: the song and the dance take palette 0, the rings 1-4, for the picture and
    // the sprite alike.
    struct {
        void (*start)(Anim*);
        int kind;
    } const kCases[] = {{StartSpellAnimDance, 0}, {StartSpellAnimRingOfMight, 1}, {StartSpellAnimRingOfGrace, 3},
                        {StartSpellAnimRingOfLitany, 4}};
    for (const auto& c : kCases) {
        SetUp();
        TargetRound(right, 0);
        c.start(right);
        Frames(25);
        for (int k = 1; k < 16; k++) {
            u16 colour = TestCartSpellFxColour((u16)(kTestCartSpellFxSongBase + 0x40 * c.kind), k);
            EXPECT_EQ(BgBank1()[k], colour) << c.kind;
            EXPECT_EQ(ObjBank2()[k], colour) << c.kind;
        }
        EXPECT_EQ(LiveAnims(), 3) << "the song's sprite";
        Frames(300);
        ExpectAllOver("song");
        TearDown();
    }
}

TEST_F(EfxShineSongTest, TheSongsPictureChangesImageOnlyWithItsRunOfMaps) {
    TargetRound(right, 0);
    StartSpellAnimSong(right);
    Frames(40);   // the picture's first frame (started on 39)
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1500) << "map 0, mirrored for the unit on the left";
    EXPECT_EQ(gSpellAnimBgfx[0], 0x11) << "the first image";
    Frames(18);
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1509);
    gSpellAnimBgfx[0] = 0;   // not unpacked again while the image stays
    Frame();
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x1509);
    Frame();
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x150A);
    EXPECT_EQ(gSpellAnimBgfx[0], 0x22) << "the second image with map 10";
    Frames(2 * 16);
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x151A) << "the last map";
    EXPECT_EQ(gSpellAnimBgfx[0], 0x44);
    Frames(47);
    EXPECT_EQ(gBG1TilemapBuffer[0], 0x151A) << "held 48 frames";
    Frame();
    EXPECT_EQ(gBG1TilemapBuffer[0], 0);
    Frames(200);
    ExpectAllOver("song");
}

TEST_F(EfxShineSongTest, TheLightTomesSparklesStartEverySecondFrameAroundTheTarget) {
    TargetRound(left, 0);
    StartSpellAnimShine(left);   // the target on the right: the places mirrored
    Frames(23);
    EXPECT_EQ(LiveAnims(), 2);
    std::vector<int> starts;
    for (int f = 24; f <= 40; f++) {
        int before = LiveAnims();
        Frame();
        if (LiveAnims() > before) starts.push_back(f);
    }
    EXPECT_EQ(starts, (std::vector<int>{25, 27, 29, 31}));
    // Each sparkle's sprite at its place from the target, mirrored for the target on the right.
    std::vector<std::pair<int, int>> places, expected;
    ProcFindIterator it;
    Proc_FindBegin(&it, ProcScr_efxShineOBJ);
    while (Proc* p = Proc_FindNext(&it))
        if (const Anim* sparkle = static_cast<const Anim*>(Efx(p)->child)) places.push_back({sparkle->xPosition, sparkle->yPosition});
    for (const auto& c : gShineSpriteCoords) expected.push_back({right->xPosition - c[0], right->yPosition + c[1]});
    std::sort(places.begin(), places.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(places, expected);
    int seen = (int)places.size();
    EXPECT_EQ(seen, 4);
    Frames(200);
    ExpectAllOver("shine");
}

TEST_F(EfxShineSongTest, TheRingsPictureFadesInOverEightFrames) {
    PictureSetUp();
    TargetRound(right, 0);
    StartSpellAnimRingOfGrace(right);
    for (int f = 1; f <= 25; f++) FrameWithUploads();
    // Map m (every cell tile m, colour 1 + m) each 2 frames from frame 26, in the fourth palette,
    // weighted by the blend's first weight rising 2 a frame.
    for (int f = 26; f <= 33; f++) {
        FrameWithUploads();
        const u16 colour = TestCartSpellFxColour((u16)(kTestCartSpellFxSongBase + 0x40 * 3), 1 + (f - 26) / 2);
        EXPECT_EQ(PicturePixel(120, 80), Weighted(colour, 2 * (f - 25))) << "frame " << f;
    }
}

}  // namespace
