// Map-unit sprites: the move script walked tile by tile with its step sounds, the walk speeds,
// the script's end, the four slots with their own buffers and tiles, drawing in fog, and the
// test chapter with a sprite walking a path (frame hashes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/data/content.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/render.h"
#include "tests/game/bmap/bmmain_fixture.h"
#include "tests/game/bmap/bmmap_fixture.h"
#include "tools/testcart/cart_mu.h"

using namespace bmmaptest;

namespace {

constexpr int kFootClass = 0x01;    // Foot steps: 150 at 0, 151 at 8 of 16
constexpr int kFlierClass = 0x24;   // Wyvern: 160 at 0 of 20
constexpr u8 kSfxOff = 0x02;         // PlaySt byte 0x41

class MuTest : public BmMapTest {
protected:
    void SetUp() override {
        BmMapTest::SetUp();
        LoadChapterForMus();
        gBmSt.cameraX = gBmSt.cameraY = 0;
        // The sounds are seen in the step-sound proc's queue.
        ASSERT_TRUE(gPlaySt.config & kSfxOff);
    }
    void TearDown() override {
        EndAllMus();
        gKeyStatusPtr->heldKeys = 0;
        BmMapTest::TearDown();
    }
    static void RunFrame() { RunMuFrame(); }
    // The sound queued in the frame just run, or 0.
    static int QueuedStepSound() {
        auto* p = reinterpret_cast<MuStepSeProc*>(Proc_Find(ProcScr_MuStepSe));
        return p && !p->played ? p->song1 : 0;
    }
    static MuProc* StartFoot(int x, int y) { return StartMu(PutUnit(1, kLordChar, x, y)); }
    static std::vector<u8> Script(std::initializer_list<u8> bytes) {
        std::vector<u8> s(kMuScriptSize, MU_COMMAND_HALT);
        std::copy(bytes.begin(), bytes.end(), s.begin());
        return s;
    }
};

TEST_F(MuTest, WalksThreeTilesLeftWithStepSoundsOnTheTabledFramesThenStops) {
    MuProc* mu = StartFoot(5, 5);
    ASSERT_NE(mu, nullptr);
    ASSERT_NE(mu->ap, nullptr);
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
    EXPECT_EQ(mu->facing, MU_FACING_UNK11);

    std::vector<u8> script = Script({0, 0, 0, 4});
    SetMuMoveScript(mu, script.data());
    std::vector<std::pair<int, int>> sounds;   // {frame, sound}
    if (int s = QueuedStepSound()) sounds.push_back({0, s});
    const u16* walkLeft = nullptr;
    for (int frame = 1; frame <= 30; frame++) {
        RunFrame();
        if (int s = QueuedStepSound()) sounds.push_back({frame, s});
        if (frame == 1) walkLeft = mu->ap->pAnimDataStart;
        // The class walks 2 pixels a frame: a tile every 8 frames.
        if (frame <= 24) {
            EXPECT_EQ(mu->x, 5 * 256 - 32 * frame) << "frame " << frame;
            EXPECT_EQ(mu->ap->pAnimDataStart, walkLeft) << "turned only once, frame " << frame;
        }
    }
    EXPECT_EQ(mu->facing, MU_FACING_LEFT);
    EXPECT_EQ(mu->x, 2 * 256);
    EXPECT_EQ(mu->y, 5 * 256);
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
    EXPECT_EQ(MuExistsActive(), 0);
    EXPECT_EQ(sounds, (std::vector<std::pair<int, int>>{{0, 150}, {8, 151}, {16, 150}, {24, 151}}));
}

TEST_F(MuTest, SleepsThenWalksRight) {
    MuProc* mu = StartFoot(5, 5);
    std::vector<u8> script = Script({9, 30, 1, 4});
    SetMuMoveScript(mu, script.data());
    for (int frame = 1; frame <= 30; frame++) {
        RunFrame();
        ASSERT_EQ(mu->x, 5 * 256) << "asleep at frame " << frame;
    }
    EXPECT_EQ(mu->state, MU_STATE_MOVEMENT);
    RunFrame();
    EXPECT_EQ(mu->facing, MU_FACING_RIGHT);
    EXPECT_EQ(mu->x, 5 * 256 + 32);
    for (int i = 0; i < 8; i++) RunFrame();
    EXPECT_EQ(mu->x, 6 * 256);
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
}

TEST_F(MuTest, WalkSpeedBySpeedValueKeysAndOptions) {
    struct Case {
        u16 speed;
        bool aHeld, gameSpeed, postGame, maxSpeed;
        int perFrame;   // 1/16 pixels
        bool sounds;
    };
    const Case cases[] = {
        {0, false, false, false, false, 32, true},     // the class default, 2 pixels
        {0, true, false, false, false, 32, true},      // A alone speeds up only a finished game
        {0, true, false, true, false, 128, true},
        {0, false, true, false, false, 64, true},      // the game-speed option
        {16, false, false, false, false, 16, true},
        {16, true, false, false, false, 64, true},     // A held: 4 times
        {40, true, false, false, false, 128, true},    // at most half a tile a frame
        {0x40, true, true, true, false, 32, true},     // exact speed 0: the class default
        {0x50, true, false, false, false, 16, true},   // exact speed 16 ignores A
        {0x80, false, false, false, false, 128, false}, // 128 and above walk silently
        {16, true, false, false, true, 256, true},     // maximum speed
    };
    for (const Case& c : cases) {
        EndAllMus();
        MuProc* mu = StartFoot(10, 5);
        ASSERT_NE(mu, nullptr);
        gKeyStatusPtr->heldKeys = c.aHeld ? A_BUTTON : 0;
        gPlaySt.chapterStateBits2 = c.gameSpeed ? 0x80 : 0;
        gPlaySt.chapterStateBits = c.postGame ? 0x04 : 0;
        std::vector<u8> script = Script({1, 1, 1, 1, 4});
        SetMuMoveScript(mu, script.data());
        Proc_EndEach(ProcScr_MuStepSe);   // the start's own sound
        mu->speed = c.speed;
        mu->maxSpeed = c.maxSpeed;
        mu->stepSoundClock = 15;   // the next frame is the cycle's first
        RunFrame();
        int moved = mu->x - 10 * 256;
        EXPECT_EQ(moved, c.perFrame) << "speed " << c.speed;
        EXPECT_EQ(QueuedStepSound() != 0, c.sounds) << "speed " << c.speed;
    }
    gPlaySt.chapterStateBits = gPlaySt.chapterStateBits2 = 0;
}

TEST_F(MuTest, ScriptWithoutAStopEndsAtItsLastByte) {
    MuProc* mu = StartFoot(5, 5);
    std::vector<u8> script(kMuScriptSize, MU_COMMAND_FACE_UP);   // each byte reads on
    SetMuMoveScript(mu, script.data());
    RunFrame();
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
    EXPECT_EQ(mu->config->scriptPos, kMuScriptSize);
    EXPECT_EQ(mu->facing, MU_FACING_UP);
    // A sleep whose count would lie past the end sleeps no frame.
    script[kMuScriptSize - 1] = MU_COMMAND_WAIT;
    SetMuMoveScript(mu, script.data());
    RunFrame();
    EXPECT_EQ(mu->config->scriptPos, kMuScriptSize);
    RunFrame();
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
}

// A script shorter than the buffer (the computer's two steps off the map) is taken up to its
// halt, argument bytes included, and the rest of the buffer halts: nothing past it is read.
TEST_F(MuTest, AShortScriptIsTakenUpToItsHalt) {
    MuProc* mu = StartFoot(5, 5);
    std::vector<u8> full(kMuScriptSize, MU_COMMAND_FACE_UP);
    SetMuMoveScript(mu, full.data());
    const u8* shortScript = new u8[5]{MU_COMMAND_WAIT, MU_COMMAND_HALT, MU_COMMAND_FACE_LEFT, MU_COMMAND_HALT, 0xEE};
    SetMuMoveScript(mu, shortScript);
    const u8 expected[4] = {MU_COMMAND_WAIT, MU_COMMAND_HALT, MU_COMMAND_FACE_LEFT, MU_COMMAND_HALT};
    EXPECT_EQ(memcmp(mu->config->script, expected, 4), 0) << "the wait's count is not a halt";
    for (int i = 4; i < kMuScriptSize; i++) ASSERT_EQ(mu->config->script[i], MU_COMMAND_HALT) << i;
    delete[] shortScript;
}

TEST_F(MuTest, EndByteFreesTheSlot) {
    MuProc* mu = StartFoot(5, 5);
    std::vector<u8> script = Script({0xFF});
    SetMuMoveScript(mu, script.data());
    RunFrame();
    EXPECT_EQ(MuExists(), 0);
    EXPECT_EQ(AP_Find(nullptr), &sAPArray[0]) << "the handle is free again";
}

TEST_F(MuTest, FourSlotsEachWithTheirOwnBufferAndTilesAndNoFifth) {
    const u16 expectedChr[kMuSlotCount] = {896, 912, 904, 920};
    MuProc* mus[kMuSlotCount];
    for (int i = 0; i < kMuSlotCount; i++) {
        mus[i] = StartMu(PutUnit(1 + i, kLordChar, 2 + i, 2));
        ASSERT_NE(mus[i], nullptr) << i;
        EXPECT_EQ(mus[i]->slot, i);
        EXPECT_EQ(mus[i]->config->chr, expectedChr[i]);
        EXPECT_EQ(mus[i]->vramAddr, 0x06010000u + expectedChr[i] * 32);
        EXPECT_EQ(mus[i]->ap->pGraphics, GetMuImgBufById(i));
        EXPECT_EQ(mus[i]->stepSoundClock, i ? 254 : 0);
    }
    EXPECT_EQ(GetMuImgBufById(1), gMUGfxBuffer + 2 * kMuImgBufSize);
    EXPECT_EQ(GetMuImgBufById(2), gMUGfxBuffer + 1 * kMuImgBufSize);
    EXPECT_EQ(StartMu(PutUnit(6, kLordChar, 9, 9)), nullptr) << "a fifth finds no slot";
    EXPECT_EQ(CanStartMu(), 0);
    EXPECT_EQ(GetUnitMu(GetUnit(3)), mus[2]);

    // The pixel dissolve of slot 2 eats only its own buffer.
    std::vector<u8> before0(GetMuImgBufById(0), GetMuImgBufById(0) + 4096);
    std::vector<u8> before2(GetMuImgBufById(2), GetMuImgBufById(2) + 4096);
    MU_StartPixelEffect(mus[2]);
    for (int i = 0; i < 10; i++) RunFrame();
    EXPECT_EQ(std::vector<u8>(GetMuImgBufById(0), GetMuImgBufById(0) + 4096), before0);
    EXPECT_NE(std::vector<u8>(GetMuImgBufById(2), GetMuImgBufById(2) + 4096), before2);
    for (int i = 0; i < 60; i++) RunFrame();
    EXPECT_EQ(GetMu(2), nullptr) << "the dissolve ends the sprite";
    EXPECT_NE(GetMu(0), nullptr);
}

TEST_F(MuTest, DefaultFacingAndStepSoundsOfAFlier) {
    Unit* unit = PutUnit(1, kLordChar, 5, 5);
    unit->pClassData = GetClassData(kFlierClass);
    MuProc* mu = StartMu(unit);
    ASSERT_NE(mu, nullptr);
    SetMuDefaultFacing(mu);
    EXPECT_EQ(mu->facing, MU_FACING_RIGHT);
    std::vector<u8> script = Script({1, 4});
    SetMuMoveScript(mu, script.data());
    EXPECT_EQ(QueuedStepSound(), 160);
    MuProc* foot = StartFoot(1, 1);
    SetMuDefaultFacing(foot);
    EXPECT_EQ(foot->facing, MU_FACING_DOWN);
}

TEST_F(MuTest, EnemyWalkingIntoFogIsNotDrawn) {
    gPlaySt.chapterVisionRange = 3;
    BmMapFill(gBmMapFog, 0);
    gBmMapFog[5][5] = 1;   // the player sees (5, 5) only
    Unit* enemy = PutUnit(0x81, kSoldierChar, 5, 5);
    MuProc* mu = StartMu(enemy);
    ASSERT_NE(mu, nullptr);
    auto drawn = [] {
        RunFrame();
        return gSpriteAllocIt != sSpritePool;
    };
    EXPECT_TRUE(drawn());
    std::vector<u8> script = Script({1, 4});
    SetMuMoveScript(mu, script.data());
    std::vector<bool> shown;
    for (int i = 0; i < 8; i++) shown.push_back(drawn());
    // Drawn while its middle is on the seen tile, not once it crosses into the fog.
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[7]);
    // A player unit is drawn anywhere.
    EndAllMus();
    MuProc* ally = StartFoot(9, 9);
    ASSERT_NE(ally, nullptr);
    EXPECT_TRUE(drawn());
    gPlaySt.chapterVisionRange = 0;
}

TEST_F(MuTest, DeathFadeDrawsSemiTransparentAndEndsTheSpriteBlinkEndsHidden) {
    MuProc* mu = StartFoot(5, 5);
    RunFrame();
    ASSERT_NE(gSpriteAllocIt, sSpritePool);
    EXPECT_EQ(sSpritePool[0].y & 0x400, 0);
    MU_StartDeathFade(mu);
    EXPECT_EQ(mu->state, MU_STATE_DEATHFADE);
    RunFrame();
    EXPECT_EQ(sSpritePool[0].y & 0x400, 0x400) << "semi-transparent";
    for (int i = 0; i < 31; i++) RunFrame();
    EXPECT_EQ(MuExists(), 0) << "ended when the fade ran out";

    MuProc* blink = StartFoot(6, 6);
    StartBlinkMu(blink);
    std::vector<int> hidden;
    for (int i = 0; i < 64; i++) {
        RunFrame();
        if (i % 4 == 0) hidden.push_back(blink->hidden);
    }
    EXPECT_EQ(hidden, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(blink->hidden, 1);
}

// The fade runs its full 32 frames (EVA = counter / 2 as the counter falls from 32) and
// blends the sprite alone: a battle scene's ending leaves the map layer a first target, and
// kept as one the map went black with the sprite for the frames after a fight that killed.
TEST_F(MuTest, DeathFadeRunsThirtyTwoFramesOverTheSpriteAlone) {
    MuProc* mu = StartFoot(5, 5);
    RunFrame();
    SetBlendTargetA(0, 0, 0, 1, 0);
    MU_StartDeathFade(mu);
    EXPECT_EQ(gLCDControlBuffer.bldcnt & 0x3F, 0) << "no layer but the semi-transparent sprite blends";
    EXPECT_EQ(gLCDControlBuffer.eva, 16);
    EXPECT_EQ(gLCDControlBuffer.evb, 16);
    std::vector<int> eva;
    for (int i = 0; i < 40 && MuExists(); i++) {
        RunFrame();
        eva.push_back(gLCDControlBuffer.eva);
    }
    std::vector<int> expected;
    for (int clock = 31; clock >= 0; clock--) expected.push_back(clock / 2);
    EXPECT_EQ(eva, expected);
    EXPECT_EQ(MuExists(), 0);
}

TEST_F(MuTest, FogBumpWaitsForTheMarkThenReadsOn) {
    MuProc* mu = StartFoot(5, 5);
    std::vector<u8> script = Script({MU_COMMAND_BUMP, 1, 4});
    SetMuMoveScript(mu, script.data());
    RunFrame();
    EXPECT_EQ(mu->state, MU_STATE_BUMPING);
    EXPECT_EQ(MU_IsFogBumpFxActive(), 1);
    int frames = 1;
    while (MU_IsFogBumpFxActive() && frames < 100) {
        RunFrame();
        frames++;
    }
    // The mark shows for 41 frames (9 double size, 32 normal), give or take the frames its
    // proc takes to start and to end.
    EXPECT_GE(frames, 41);
    EXPECT_LE(frames, 43);
    EXPECT_EQ(mu->x, 5 * 256);
    for (int i = 0; i < 9; i++) RunFrame();
    EXPECT_EQ(mu->x, 6 * 256) << "then the walk right";
}

TEST_F(MuTest, ApplyMoveScriptToCoordinatesStopsAtTheFirstHalt) {
    struct Case {
        std::vector<u8> script;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 2, 4, 1, 1}, 8, 11},
        {{9, 3, 3, 1, 4}, 11, 9},     // the sleep's operand 3 is not a walk up
        {{5, 6, 13, 1, 4, 1}, 11, 10},   // facing and camera bytes do not move
    };
    for (const Case& c : cases) {
        std::vector<u8> s(kMuScriptSize, MU_COMMAND_HALT);
        std::copy(c.script.begin(), c.script.end(), s.begin());
        int x = 10, y = 10;
        ApplyMoveScriptToCoordinates(&x, &y, s.data());
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The test chapter running on the real frame handlers, with the lord's sprite walking a
// path: the pictures at three points of the walk. The pictures hold the whole chapter (map,
// standing sprites), so a change there changes them too: MV8PC_GOLDEN_DUMP=DIR writes them
// out to look at before pinning again.
class MuChapterTest : public bmaptest::BattleMapTest {};

TEST_F(MuChapterTest, LordWalksAPathOnTheTestChapter) {
    gRenderEnabled = 1;
    RenderInit();
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    gPlaySt.config |= kSfxOff;
    // Past the opening scene (it loads the chapter's units), into the turns.
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
    Frame(20);
    // The phases held while the lord walks, so that no other unit moves the camera.
    LockGame();
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    // The map drawn afresh and the text layers off, whatever the opening left on the screen.
    gBmSt.cameraX = gBmSt.cameraY = 0;
    RenderBmMap();
    SetDefaultColorEffects();
    gLCDControlBuffer.dispcnt &= ~0x0300;   // the text layers (BG0, BG1) off
    Unit* lord = GetUnitFromCharId(1);
    ASSERT_NE(lord, nullptr);
    EndAllMus();
    MuProc* mu = StartMu(lord);
    ASSERT_NE(mu, nullptr);
    SetMuDefaultFacing(mu);
    u8 script[kMuScriptSize];
    memset(script, MU_COMMAND_HALT, sizeof script);
    const u8 path[] = {1, 1, 1, 2, 2, 1, 1, 4};
    memcpy(script, path, sizeof path);
    SetMuMoveScript(mu, script);
    struct Checkpoint {
        int frame;
        u32 hash;
    };
    const Checkpoint checkpoints[] = {{4, 0x1812C740}, {20, 0xF241BAD2}, {64, 0xFB76FB87}};
    int frame = 0;
    for (const Checkpoint& c : checkpoints) {
        Frame(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(RenderFrameHash(), c.hash) << "frame " << c.frame << ": 0x" << std::hex << RenderFrameHash();
        if (const char* dir = getenv("MV8PC_GOLDEN_DUMP"))
            RenderDumpPpm555((std::string(dir) + "/mu_walk_" + std::to_string(c.frame) + ".ppm").c_str(),
                             gRenderFrame555);
    }
    EXPECT_EQ(GetUnitMu(lord), mu);
    EXPECT_EQ(mu->state, MU_STATE_INACTIVE);
    EXPECT_EQ(mu->x >> 8, lord->xPos + 5);
    EXPECT_EQ(mu->y >> 8, lord->yPos + 2);
}

}  // namespace
