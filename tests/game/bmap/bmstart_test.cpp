// Bringing the test chapter onto the screen: the fresh start, the resume at each suspend
// point, the play configuration, the display suspend, the map animations, the chapter-end
// cleanup, the cross-fade and the eight weathers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/bmap/bmstart.h"
#include "game/engine/gamectrl.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tools/testcart/testcart.h"

using namespace bmaptest;

namespace {

// Drives the battle map's start, resume and per-VBlank display code through its global state and
// reads the results back from it. Most tests enter through StartChapter; the weather, animation
// and fade tests then end gProc_BMapMain so that they alone advance the clock, VBlank or scanline.
// The resume tests fill the saved fields by hand instead and enter through
// GameCtrl_StartResumedGame under a waiting parent. The state is shared by the whole process, so
// tests plant the values they depend on, and several put the weather, REG_VCOUNT or gPlaySt back
// before they finish.
class BmStartTest : public BattleMapTest {};

// ---- Start ----

TEST_F(BmStartTest, StartSetsTheFirstPhaseTheChapterWeatherAndABlackScreen) {
    // These stale values must not leak into the new chapter. Only gameLock is expected to come
    // through with its planted value.
    gBmSt.gameLock = 2;
    gBmSt.cameraX = 99;
    gPlaySt.modeBits = 0xFF;
    gPlaySt.unk4B = 7;
    Proc* main = StartChapter(kChapterT00);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gBmSt.gameLock, 2) << "the lock survives the state clear";
    EXPECT_EQ(gBmSt.cameraX, 0);
    // The start leaves the ally phase of turn 0, so the first SwitchPhases rolls over to the
    // player phase and makes it turn 1.
    EXPECT_EQ(gPlaySt.faction, kPhaseAlly);
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 0);
    SwitchPhases();
    EXPECT_EQ(gPlaySt.faction, kPhasePlayer);
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 1);
    EXPECT_EQ(gPlaySt.chapterWeatherId, WEATHER_SNOW);
    EXPECT_EQ(gPlaySt.modeBits, 0x0E);
    EXPECT_EQ(gPlaySt.unk4B, 0);
    EXPECT_EQ(gPlaySt.chapterStartTime, GetGameClock());
    // Bits 6 and 7 of bldcnt select the colour effect. Darkening with evy at 16, its full
    // strength, is what makes the screen black.
    EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, (u16)BLEND_DARKEN);
    EXPECT_EQ(gLCDControlBuffer.evy, 16);
    EXPECT_NE(Proc_Find(sProc_BMVSync), nullptr);
    EXPECT_NE(Proc_Find(gProc_MapTask), nullptr);
    EXPECT_EQ(GetPrimaryOAMSize(), 32) << "snow's particles";
    EXPECT_EQ(gMainCallback, __wrap_OnMain);
    EndBMapMain();
    EXPECT_EQ(Proc_Find(gProc_BMapMain), nullptr);
    EXPECT_EQ(Proc_Find(sProc_BMVSync), nullptr) << "the map procs end with it";
    EXPECT_EQ(parent_->lockCount, 0) << "game control goes on";
}

TEST_F(BmStartTest, AUnitLeftOutStaysUndeployedAtTheNextStart) {
    UnitDefinition a = Def(1, 0, 2, 3), b = Def(2, 0, 3, 4);
    Unit* kept = LoadUnit(&a);
    Unit* out = LoadUnit(&b);
    // The cleanup puts US_NOT_DEPLOYED on fielded party units too, as the next test expects, so
    // that flag alone cannot tell the two units apart afterwards. US_BIT21 carries the difference
    // over to the next start, which turns it back into US_NOT_DEPLOYED.
    out->state |= US_NOT_DEPLOYED;
    ChapterChangeUnitCleanup();
    EXPECT_TRUE(out->state & US_BIT21);
    EXPECT_FALSE(kept->state & US_BIT21);
    StartChapter(kChapterT01);
    EXPECT_TRUE(out->state & US_NOT_DEPLOYED);
    EXPECT_FALSE(kept->state & US_NOT_DEPLOYED);
}

TEST_F(BmStartTest, ChapterEndCleanupKeepsOnlyThePartyRestored) {
    UnitDefinition defs[] = {Def(1, 0, 2, 3), Def(0x80, 2, 10, 3), Def(0x80, 1, 4, 4)};
    Unit* lord = LoadUnit(&defs[0]);
    Unit* enemy = LoadUnit(&defs[1]);
    Unit* ally = LoadUnit(&defs[2]);
    lord->curHP = 1;
    lord->statusIndex = UNIT_STATUS_POISON;
    lord->statusDuration = 3;
    lord->rescue = 0x41;
    // Of these three only US_DEAD may survive. A dead unit still gets its full HP back, so HP
    // cannot be used to tell who died.
    lord->state |= US_RESCUING | US_UNSELECTABLE | US_DEAD;
    // Two bits are set to show that the cleanup clears selectively: 0x10 goes and 0x40 stays.
    gPlaySt.chapterStateBits = 0x10 | 0x40;
    ChapterChangeUnitCleanup();
    EXPECT_EQ(enemy->pCharacterData, nullptr);
    EXPECT_EQ(ally->pCharacterData, nullptr);
    EXPECT_EQ(lord->curHP, GetUnitMaxHp(lord));
    EXPECT_EQ(lord->statusIndex, 0);
    EXPECT_EQ(lord->statusDuration, 0);
    EXPECT_EQ(lord->rescue, 0);
    EXPECT_EQ(lord->state, US_DEAD | US_HIDDEN | US_NOT_DEPLOYED) << std::hex << lord->state;
    EXPECT_EQ(gPlaySt.chapterStateBits, 0x40);
}

// ---- Resume ----

TEST_F(BmStartTest, EachSuspendPointResumesAtItsLabel) {
    // Several points share a label: the CP phase resumes at the idle label just as the player's
    // idle point does. A point for which GetResumeLabel is negative falls back to the phase change
    // and logs it.
    const struct { int point; int label; } cases[] = {
        {SUSPEND_POINT_PLAYER_IDLE, BMMAIN_RESUME_IDLE},      {SUSPEND_POINT_DURING_ACTION, BMMAIN_RESUME_ACTION},
        {SUSPEND_POINT_CP_PHASE, BMMAIN_RESUME_IDLE},         {SUSPEND_POINT_BERSERK, BMMAIN_RESUME_BERSERK},
        {SUSPEND_POINT_DURING_ARENA, BMMAIN_RESUME_ARENA},    {SUSPEND_POINT_PHASE_CHANGE, BMMAIN_RESUME_PHASE_CHANGE},
        {5, BMMAIN_RESUME_PHASE_CHANGE},                      {200, BMMAIN_RESUME_PHASE_CHANGE},
    };
    for (auto c : cases) {
        // Procs and units are rebuilt for each case, so that Proc_Find below meets this case's map
        // proc and not the one from the case before.
        Proc_Init();
        InitUnits();
        // The last two arguments are x and y, so the unit belongs at gBmMapUnit[5][6], which is
        // indexed row first.
        UnitDefinition d = Def(1, 0, 6, 5);
        Unit* lord = LoadUnit(&d);
        gPlaySt.chapterIndex = kChapterT00;
        gPlaySt.faction = kPhasePlayer;
        gPlaySt.chapterTurnNumber = 4;
        gPlaySt.xCursor = 18;
        gPlaySt.yCursor = 10;
        gActionData.suspendPointType = (u8)c.point;
        gActionData.subjectIndex = lord->index;
        parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
        testing::internal::CaptureStdout();
        GameCtrl_StartResumedGame(parent_);
        std::string log = testing::internal::GetCapturedStdout();
        Proc* main = Proc_Find(gProc_BMapMain);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(LabelOf(main), c.label) << "point " << c.point;
        EXPECT_EQ(gBmSt.resumed, 1);
        EXPECT_EQ(gBmSt.cursorX, 18);
        // On the 240 by 160 screen a camera at 80, 32 shows pixels 80 to 319 and 32 to 191. The
        // cursor's tile starts at pixel 288, 160 and so lies inside the view.
        EXPECT_EQ(gBmSt.cameraX, 80) << "centred on the cursor";
        EXPECT_EQ(gBmSt.cameraY, 32);
        EXPECT_EQ(gPlaySt.chapterTurnNumber, 4) << "the saved turn goes on";
        if (c.point == SUSPEND_POINT_DURING_ACTION) {
            EXPECT_EQ(gBmMapUnit[5][6], 0) << "the acting unit is lifted";
        } else if (c.point == SUSPEND_POINT_PLAYER_IDLE) {
            EXPECT_EQ(gBmMapUnit[5][6], lord->index);
        }
        // Taking the expectation from GetResumeLabel checks both directions: an unknown point must
        // log the message and a known one must not.
        bool unknown = GetResumeLabel(c.point) < 0;
        EXPECT_EQ(log.find("is unknown; resumed at the phase change") != std::string::npos, unknown) << log;
    }
}

// A suspended arena match whose fighter's index has no unit record (damaged save memory) is
// not rebuilt: the game goes on before the next phase.
TEST_F(BmStartTest, ArenaResumeWithoutItsFighterGoesOnAtThePhaseChange) {
    InitUnits();
    gPlaySt.chapterIndex = kChapterT00;
    gPlaySt.faction = kPhasePlayer;
    gActionData.suspendPointType = SUSPEND_POINT_DURING_ARENA;
    gActionData.subjectIndex = 0x3F;
    parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
    testing::internal::CaptureStdout();
    GameCtrl_StartResumedGame(parent_);
    std::string log = testing::internal::GetCapturedStdout();
    Proc* main = Proc_Find(gProc_BMapMain);
    ASSERT_NE(main, nullptr);
    // The same suspend point gives BMMAIN_RESUME_ARENA in the test above, where the fighter is
    // loaded; only the missing record changes the label.
    EXPECT_EQ(LabelOf(main), BMMAIN_RESUME_PHASE_CHANGE);
    EXPECT_NE(log.find("has no record; resumed at the phase change"), std::string::npos) << log;
}

TEST_F(BmStartTest, AResumedPhaseChangeGoesOnToTheNextPhase) {
    gPlaySt.chapterIndex = kChapterT00;
    gPlaySt.faction = kPhasePlayer;
    gPlaySt.chapterTurnNumber = 3;
    gActionData.suspendPointType = SUSPEND_POINT_PHASE_CHANGE;
    parent_ = Proc_Start(kWaitingParent, PROC_TREE(3));
    GameCtrl_StartResumedGame(parent_);
    // The loop stops at the first change of phase, and the limit of 200 frames turns a stuck phase
    // change into a failed check instead of a hang. The turn number rises on entering the player
    // phase, so going from player to enemy leaves it at 3.
    for (int i = 0; i < 200 && gPlaySt.faction == kPhasePlayer; i++) Frame();
    EXPECT_EQ(gPlaySt.faction, kPhaseEnemy);
    EXPECT_EQ(gPlaySt.chapterTurnNumber, 3);
}

// ---- Play configuration ----

TEST(PlayConfig, DefaultsAndTextSpeed) {
    // The non-zero fill exposes fields that InitPlayConfig would leave as they were.
    std::memset(&gPlaySt, 0xAB, sizeof(gPlaySt));
    InitPlayConfig(1, 1);
    EXPECT_EQ(gPlaySt.chapterIndex, 0);
    EXPECT_EQ(gPlaySt.chapterStateBits, 0x40);
    EXPECT_EQ(gPlaySt.config2, 0x20);
    EXPECT_EQ(gPlaySt.partyGold, 0);
    EXPECT_EQ(GetTextDisplaySpeed(), 4);
    // The second call has to clear the 0x40 and 0x20 bits that the first one set, not merely add
    // its own.
    InitPlayConfig(0, 2);
    EXPECT_EQ(gPlaySt.chapterStateBits, 0);
    EXPECT_EQ(gPlaySt.config2, 0);
    const int kFrames[4] = {8, 4, 1, 0};
    for (int speed = 0; speed < 4; speed++) {
        // The speed sits in bits 5 and 6. Bit 7 is set as well to show that it is masked off:
        // speed 2 gives 0xC0 and must still read as 1 frame.
        gPlaySt.chapterStateBits2 = (u8)(speed << 5 | 0x80);
        EXPECT_EQ(GetTextDisplaySpeed(), kFrames[speed]) << speed;
    }
    EXPECT_EQ(IsFirstPlaythrough(), 1) << "never played through";
    // These tests do without the fixture, so they clear gPlaySt themselves for whatever runs next.
    gPlaySt = PlaySt{};
}

TEST(PlayConfig, TacticianNameIsCutToItsField) {
    gPlaySt = PlaySt{};
    SetTacticianName("Mark");
    EXPECT_STREQ(GetTacticianName(), "Mark");
    // Both fields get recognisable values before the long names are written, so a copy that runs
    // past the name field shows up as a changed value.
    gPlaySt.rankScoreBits = 0x1234;
    gPlaySt.saveBits = 0x5A;
    SetTacticianName("AVeryLongTacticianName");
    EXPECT_EQ(std::strlen(GetTacticianName()), 10u);
    EXPECT_EQ(gPlaySt.rankScoreBits, 0x1234) << "the rank score after the name is untouched";
    EXPECT_EQ(gPlaySt.saveBits, 0x5A) << "so are the save bits";
    SetTacticianName("ABCDEFGHIJKLM");
    EXPECT_STREQ(GetTacticianName(), "ABCDEFGHIJ");
    EXPECT_EQ(gPlaySt.rankScoreBits, 0x1234);
    EXPECT_EQ(gPlaySt.saveBits, 0x5A);
    gPlaySt = PlaySt{};
}

// ---- Display suspend and animations ----

TEST_F(BmStartTest, NestedSuspendsNeedAsManyResumes) {
    StartChapter(kChapterT00);
    Proc* vsync = Proc_Find(sProc_BMVSync);
    BMapDispSuspend();
    BMapDispSuspend();
    // Only the first suspend blocks the procs and only the resume that brings the count back to 0
    // releases them. Two suspends therefore leave lockCount at 1, not 2.
    EXPECT_EQ(vsync->lockCount, 1) << "blocked once";
    EXPECT_EQ(Proc_Find(gProc_MapTask)->lockCount, 1);
    BMapDispResume();
    EXPECT_EQ(Proc_Find(gProc_MapTask)->lockCount, 1) << "still suspended";
    BMapDispResume();
    EXPECT_EQ(Proc_Find(gProc_MapTask)->lockCount, 0);
    EXPECT_EQ(Proc_Find(sProc_BMVSync)->lockCount, 0);
    EXPECT_EQ(gBmSt.dispSuspendCount, 0);
    BMapDispResume();
    EXPECT_EQ(gBmSt.dispSuspendCount, 0) << "one resume too many changes nothing";
}

TEST_F(BmStartTest, TileAndPaletteAnimationsStepAndWrap) {
    StartChapter(kChapterT00);
    // The animations keep running from OnVBlank without the main map proc, so each pass of the
    // loop is exactly one VBlank.
    Proc_EndEach(gProc_BMapMain);
    const u8* tiles = HlvPtr<const u8>(kVramMapAnimTiles);
    std::vector<int> tileEntries, palEntries;
    for (int v = 0; v < 40; v++) {
        OnVBlank();
        // The entry number is worked back from the data: first bytes of successive tile entries
        // lie 16 apart and palette entries 0x100 apart. A tile byte of kTestTileAnimByte + 16 thus
        // means entry 1.
        tileEntries.push_back((tiles[0] - kTestTileAnimByte) / 16);
        palEntries.push_back((gPaletteBuffer[kTestPalAnimFirst] - kTestPalAnimColor) >> 8);
    }
    EXPECT_EQ(tiles[kTestTileAnimBytes - 1], tiles[15]);
    // Entry 0 for its 6 VBlanks, entry 1 for 9, then entry 0 again.
    std::vector<int> expectTiles, expectPals;
    // The tile list repeats after 6 + 9 = 15 VBlanks and the palette list after 5 + 7 = 12, so the
    // two drift apart. At VBlank 12 the palette is back at entry 0 while the tiles still show
    // entry 1. Forty VBlanks cover at least two full rounds of each.
    for (int v = 0; v < 40; v++) {
        expectTiles.push_back(v % 15 < 6 ? 0 : 1);
        expectPals.push_back(v % 12 < 5 ? 0 : 1);
    }
    EXPECT_EQ(tileEntries, expectTiles);
    EXPECT_EQ(palEntries, expectPals);
    // The last VBlank was number 39, and 39 % 12 = 3 falls in entry 0, so no 0x100 offset is
    // expected here.
    EXPECT_EQ(gPaletteBuffer[kTestPalAnimFirst + kTestPalAnimCount - 1], kTestPalAnimColor + kTestPalAnimCount - 1);

    DisableMapPaletteAnimations();
    // The planted colour reveals whether a VBlank writes this entry: it must last while the
    // animation is disabled and be overwritten after the reset.
    gPaletteBuffer[kTestPalAnimFirst] = 0x7777;
    OnVBlank();
    EXPECT_EQ(gPaletteBuffer[kTestPalAnimFirst], 0x7777);
    ResetMapPaletteAnimations();
    OnVBlank();
    EXPECT_EQ(gPaletteBuffer[kTestPalAnimFirst], kTestPalAnimColor) << "from the list's start";
}

// ---- Cross-fade ----

TEST_F(BmStartTest, LockedCrossFadeHoldsTheGameForAllSeventeenSteps) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    std::vector<int> eva;
    NewBMXFADE(1);
    NewBMXFADE(1);   // one at a time: the second ends itself
    // The argument 1 makes the fade take the game lock. A lock of 1 after two calls shows that the
    // second did not take it again.
    EXPECT_EQ(GetGameLock(), 1);
    eva.push_back(gLCDControlBuffer.eva);
    for (int i = 0; i < 30 && DoesBMXFADEExist(); i++) {
        EXPECT_EQ(GetGameLock(), 1);
        Frame();
        // Once the fade is gone, its last value is recorded only if 0 is not in the list yet.
        // Without that condition the frame that ends the proc could add an eighteenth value.
        if (DoesBMXFADEExist() || eva.back() != 0) eva.push_back(gLCDControlBuffer.eva);
    }
    EXPECT_FALSE(DoesBMXFADEExist());
    EXPECT_EQ(GetGameLock(), 0) << "unlocked when it ended";
    std::vector<int> expect;
    for (int e = 16; e >= 0; e--) expect.push_back(e);
    EXPECT_EQ(eva, expect);
    EXPECT_EQ(gLCDControlBuffer.bldcnt >> 6 & 3, 0u) << "default colour effects again";
}

// ---- Weather ----

int ParticleSpritesOnScreen() {
    int n = 0;
    // The low byte of an OAM entry's first halfword is its y, and 160 is the first line below the
    // screen. A sprite partly wrapped in at the top, at y 250 for instance, is not counted.
    for (int i = 0; i < GetPrimaryOAMSize(); i++)
        if ((gOam[4 * i] & 0xFF) < 160) n++;
    return n;
}

TEST_F(BmStartTest, EachWeatherSetsUpItsSpritesAndLineHandler) {
    // The bare value 8 must behave like no weather, though chapterWeatherId still takes it.
    const struct { int weather; int oam; HBlankFunc hblank; bool particles; } cases[] = {
        {WEATHER_NONE, 0, nullptr, false},         {WEATHER_SNOW, 32, nullptr, true},
        {WEATHER_SNOWSTORM, 32, nullptr, true},    {WEATHER_BLUE, 0, WfxBlueHBlank, false},
        {WEATHER_RAIN, 32, nullptr, true},         {WEATHER_FLAMES, 16, WfxFlamesHBlank, true},
        {WEATHER_SANDSTORM, 32, nullptr, true},    {WEATHER_CLOUDS, 0, nullptr, false},
        {8, 0, nullptr, false},
    };
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    for (auto c : cases) {
        // Clearing first keeps one weather's particles from passing as the next one's. Untouched
        // records all have x 0 and give a set of one, while seeded ones must give more than 32
        // different values.
        std::memset(gWeatherParticles, 0, sizeof(WeatherParticle) * kWeatherParticleCount);
        SetWeather(c.weather);
        EXPECT_EQ(gPlaySt.chapterWeatherId, c.weather);
        EXPECT_EQ(GetPrimaryOAMSize(), c.oam) << c.weather;
        EXPECT_EQ(sHBlankHandler2, c.hblank) << c.weather;
        std::set<int> xs;
        for (int i = 0; i < kWeatherParticleCount; i++) xs.insert(gWeatherParticles[i].xPosition);
        EXPECT_EQ(xs.size() > 32, c.particles) << c.weather << ": seeded apart";
        if (!c.particles) continue;
        // Every VBlank moves and draws one half of the records, in turn.
        WeatherParticle before[kWeatherParticleCount];
        std::memcpy(before, gWeatherParticles, sizeof before);
        // Bit 0 of the clock picks the half: an even clock moves records 0 to 31, an odd one
        // records 32 and up. It is read before WfxVSync so that it matches what that call sees.
        bool odd = GetGameClock() & 1;
        WfxVSync();
        int moved[2] = {0, 0};
        for (int i = 0; i < kWeatherParticleCount; i++)
            moved[i / 32] += std::memcmp(&before[i], &gWeatherParticles[i], sizeof(WeatherParticle)) != 0;
        EXPECT_EQ(moved[odd ? 1 : 0], 32) << c.weather;
        EXPECT_EQ(moved[odd ? 0 : 1], 0) << c.weather;
        if (c.weather != WEATHER_FLAMES) {
            EXPECT_GT(ParticleSpritesOnScreen(), 0) << c.weather;
        }
    }
    SetWeather(WEATHER_NONE);
}

TEST_F(BmStartTest, SnowDepthLayersMoveAgainstTheCameraAtTheirRates) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetWeather(WEATHER_SNOW);
    for (int i = 0; i < kWeatherParticleCount; i++) {
        // Positions count 1/256 pixel, so 0x6400 is 100 * 256. With the speeds at zero, only the
        // camera can shift the sprites.
        gWeatherParticles[i].xPosition = 0x6400;   // pixel 100
        gWeatherParticles[i].yPosition = 0x1400;   // pixel 20
        gWeatherParticles[i].xSpeed = gWeatherParticles[i].ySpeed = 0;
    }
    gBmSt.cameraX = 32;
    gBmSt.cameraY = 4;
    gGameClock &= ~1u;   // the first half
    WfxVSync();
    std::set<int> xs;
    for (int i = 0; i < 32; i++) {
        // In y each layer follows the camera one to one: 20 - 4 = 16.
        EXPECT_EQ(gOam[4 * i] & 0xFF, 16);
        xs.insert(gOam[4 * i + 1] & 0x1FF);
    }
    // For a camera x of 32 the three layers shift by 24, 32 and 40 pixels, which is 3/4, 1 and 5/4
    // of the camera's movement.
    EXPECT_EQ(xs, (std::set<int>{100 - 24, 100 - 32, 100 - 40}));
    SetWeather(WEATHER_NONE);
}

TEST_F(BmStartTest, BlueGradientColoursTheBackdropPerLine) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetWeather(WEATHER_BLUE);
    u16* backdrop = HlvPtr<u16>(0x05000000);
    const struct { int cameraY, line; u16 colour; } cases[] = {
        {0, 0, 31 << 10},  {0, 8, 31 << 10}, {0, 9, 30 << 10}, {0, 159, 15 << 10},
        {64, 9, 27 << 10}, {0, 200, 31 << 10}, {400, 150, 0},
    };
    for (auto c : cases) {
        gBmSt.cameraY = (s16)c.cameraY;
        REG_VCOUNT = (u16)c.line;
        WfxBlueHBlank();
        EXPECT_EQ(*backdrop, c.colour) << c.cameraY << " line " << c.line;
    }
    REG_VCOUNT = 0;
    SetWeather(WEATHER_NONE);
    EXPECT_EQ(sHBlankHandler2, nullptr);
}

TEST_F(BmStartTest, FlamesRedenTheLowerScreenBandByBand) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetWeather(WEATHER_FLAMES);
    // Fills palettes 7 to 10 with red equal to the colour number modulo 32, plus 0x2000 outside
    // the red bits, so that a change to green or blue would be noticed.
    for (int c = 0; c < 64; c++) gPaletteBuffer[7 * 16 + c] = (u16)(0x2000 | (c % 32));
    WfxVSync();   // the gradient follows the palette buffer
    u16* row7 = HlvPtr<u16>(0x05000000 + 7 * 32);
    auto redAt = [&](int line, int colour) {
        REG_VCOUNT = (u16)line;
        WfxFlamesHBlank();
        return row7[colour] & 0x1F;
    };
    std::memset(row7, 0, 128);
    EXPECT_EQ(redAt(94, 3), 0) << "above the flames nothing changes";
    EXPECT_EQ(redAt(95, 3), 3 + 2);
    EXPECT_EQ(redAt(111, 3), 3 + 4);
    EXPECT_EQ(redAt(127, 3), 3 + 6);
    EXPECT_EQ(redAt(143, 3), 3 + 8);
    EXPECT_EQ(redAt(143, 30), 31) << "at most 31";
    EXPECT_EQ(row7[40] >> 5, 0x2000 >> 5) << "only red changes, palettes 8-10 too";
    EXPECT_EQ(redAt(159, 3), 3) << "the map's own colours after the band";
    REG_VCOUNT = 0;
    SetWeather(WEATHER_NONE);
}

TEST_F(BmStartTest, CloudsLowerTheMapLayer) {
    StartChapter(kChapterT00);
    EXPECT_EQ(BG_GetPriority(3), 3);
    // The weather is set directly, so the priority change can only come from InitBmBgLayers. With
    // BG3 raised to 2 it ties with BG2, and on a tie the hardware draws the lower-numbered layer
    // in front.
    gPlaySt.chapterWeatherId = WEATHER_CLOUDS;
    InitBmBgLayers();
    EXPECT_EQ(BG_GetPriority(3), 2);
    EXPECT_EQ(BG_GetPriority(2), 2);
    EXPECT_EQ(BG_GetPriority(0), 0);
}

TEST_F(BmStartTest, CloudsShiftOnePartEveryOtherVBlankAndUploadOnTheEighth) {
    StartChapter(kChapterT00);
    Proc_EndEach(gProc_BMapMain);
    SetWeather(WEATHER_CLOUDS);
    for (int i = 0; i < (int)sizeof(gWfxCloudImage); i++) gWfxCloudImage[i] = (u8)i;
    u8 copy[sizeof(gWfxCloudImage)];
    std::memcpy(copy, gWfxCloudImage, sizeof copy);
    gGameClock = 8;   // phase 0: part 0
    WfxVSync();
    // Part 0, pixel row 0: the 32 bytes of 8 tiles' first rows, rotated by two bytes.
    EXPECT_EQ(gWfxCloudImage[0], copy[2]);
    // A pixel row is 32 bytes, 4 from each of 8 tiles, and tile t's byte b lies at t * 32 + b. Row
    // position 3 takes position 5, which is tile 1, byte 1, so copy[33]. The last position, 31,
    // wraps round to position 1.
    EXPECT_EQ(gWfxCloudImage[3], copy[33]);
    EXPECT_EQ(gWfxCloudImage[7 * 32 + 3], copy[1]);
    EXPECT_EQ(std::memcmp(gWfxCloudImage + 8 * 32, copy + 8 * 32, 8 * 32), 0) << "part 1 untouched";
    gGameClock = 15;   // phase 7: upload
    WfxVSync();
    // The comparison covers the whole image, including the part shifted above, because the shifts
    // happen in gWfxCloudImage and reach video memory with this upload.
    EXPECT_EQ(std::memcmp(HlvPtr<u8>(0x06014000), gWfxCloudImage, sizeof(gWfxCloudImage)), 0);
    SetWeather(WEATHER_NONE);
}

}  // namespace
