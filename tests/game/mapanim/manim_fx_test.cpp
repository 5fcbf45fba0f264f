// The map animations' effects: the egg's hatching, the damage ticks, the map's darkening and
// its undoing, the star sparks, warp, torch and unlock, and the summons.
#include "tests/game/mapanim/manim_fixture.h"

#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/trap.h"
#include "game/engine/rng.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_hit.h"
#include "game/mapanim/manim_scanline.h"
#include "game/mapanim/manim_spell.h"
#include "game/mapanim/manim_summon.h"

namespace manimtest {
namespace {

// CountChar finds eggs by this character alone, so a test that counts eggs must put no other husk
// on the map.
constexpr int kEggChar = kHusk;

// The unit helpers write straight into the unit table that GetUnit serves, so a test that loops
// over cases has to reset that table itself.
class ManimFxTest : public ManimTest {
protected:
    // A red egg at (x, y) with `hp` of its maximum 20, holding an item in its second slot.
    Unit* Egg(int index, int x, int y, int hp) {
        // The two items differ so that the hatching test can tell which slot the monster's item
        // came from.
        Unit* egg = PutUnit(index, kEggChar, kSwordfighter, {kIronSword, kVulnerary}, x, y);
        // The maximum is fixed here whatever PutUnit gave, so 20 means a full egg and 12 one that
        // is not.
        egg->maxHP = 20;
        egg->curHP = (s8)hp;
        return egg;
    }
    static int CountChar(int charId) {
        int n = 0;
        // Ids 1 to 0xFF span every faction; null and empty slots are passed over before the
        // character is read.
        for (int i = 1; i < 0x100; i++) {
            Unit* u = GetUnit(i);
            if (u && UNIT_IS_VALID(u) && UNIT_CHAR_ID(u) == charId) n++;
        }
        return n;
    }
    // Both ends are included, and slots already taken keep their unit. A filler gets only a
    // character, a class and a position, so its exp stays as it was, which the full-faction summon
    // test relies on.
    static void FillFaction(int first, int last) {
        for (int i = first; i <= last; i++) {
            Unit* u = GetUnit(i);
            if (u && !u->pCharacterData) {
                u->pCharacterData = GetCharacterData(kSoldier);
                u->pClassData = GetClassData(kSwordfighter);
                // (-1, -1) lies outside the map, so fillers use up slots without standing on a
                // tile.
                u->xPos = u->yPos = -1;
            }
        }
    }
};

TEST_F(ManimFxTest, AnEggHatchesIntoTheMonsterAtItsLevel) {
    struct Case {
        const char* name;
        bool trap;
        bool fullFaction;
        int level;
    } const kCases[] = {
        {"a level-7 trap under it", true, false, 7},
        {"no trap: level 1", false, false, 1},
        {"a full red faction still gets it", true, true, 7},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Units and traps are cleared for each case; otherwise the level-7 trap of the first would
        // still lie under the egg of the second, which expects level 1.
        InitUnits();
        ClearTraps();
        Unit* egg = Egg(0x81, 6, 4, 20);
        // The trap must share the egg's tile, (6, 4). Its damage byte carries the level here: 7
        // stored gives a monster of level 7.
        if (c.trap) AddTrap(6, 4, TRAP_GORGON_EGG, 0)->data[TRAP_DAMAGE] = 7;
        // With the egg in 0x81 and fillers in 0x82 to 0xBF no red slot is free, so the monster
        // fits only if the egg gives up its slot first.
        if (c.fullFaction) FillFaction(0x82, 0xBF);
        LoadGorgonFromEgg(egg);
        Unit* monster = GetUnitFromCharId(186);
        ASSERT_NE(monster, nullptr);
        EXPECT_EQ(monster->xPos, 6);
        EXPECT_EQ(monster->yPos, 4);
        EXPECT_EQ(UNIT_FACTION(monster), FACTION_RED);
        EXPECT_EQ(CountChar(kEggChar), 0) << "the egg is gone";
        EXPECT_EQ(gUnitDefEggHatching[0].level, c.level);
        EXPECT_EQ(gUnitDefEggHatching[0].items[0], kVulnerary) << "the egg's second item";
        EXPECT_EQ(gUnitDefEggHatching[1].charIndex, 0) << "the list's end";
        // Ends the map sprites before the next case resets the units they belong to.
        EndAllMus();
    }
}

TEST_F(ManimFxTest, TheSecondEggScriptEndsAtOnceWhenTheEggIsNotFull) {
    // The parent blocks for good, so it is still there to take the second blocking child after the
    // first has ended.
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Unit* egg = Egg(0x81, 6, 4, 12);
    Copies(egg, nullptr, 0x6C);
    gManimSt.actorCount = 1;
    // The state is filled by hand because the script is started directly, without an entry point
    // that would set it up.
    gManimSt.actor[0].unit = &gBattleActor.unit;
    gManimSt.actor[0].hp = 14;
    gManimSt.actor[0].maxHp = 20;
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    Proc_StartBlocking(ProcScr_EggDmgMapEffect2, parent);
    RunFrames(6);
    EXPECT_EQ(Proc_Find(ProcScr_EggDmgMapEffect2), nullptr) << "not the 52 frames of a hatch";
    EXPECT_EQ(Proc_Find(ProcScr_MapAnimGorgonHatch), nullptr);
    // Only this number changes between the two runs, 14 and then 20 of 20. The unit itself was
    // made with 12 HP, so the choice follows the animation's own count.
    gManimSt.actor[0].hp = 20;
    Proc_StartBlocking(ProcScr_EggDmgMapEffect2, parent);
    RunFrames(6);
    EXPECT_NE(Proc_Find(ProcScr_MapAnimGorgonHatch), nullptr) << "full: it hatches";
}

TEST_F(ManimFxTest, APoisonTickCountsTheDamageAndGivesTheMapBack) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Copies(unit, nullptr, kIronSword);
    Hits({{0, 0, 3}});
    // The battle copy already holds the HP after the damage, while hpInitial keeps the HP before
    // it; the animation counts from one to the other.
    gBattleActor.unit.curHP = (s8)(gBattleActor.hpInitial - 3);
    BeginMapAnimForPoisonDmg();
    EXPECT_EQ(gManimSt.actorCount, 1);
    // Copies stored the iron sword here, so 108 shows that the poison entry point puts in a weapon
    // value of its own.
    EXPECT_EQ(gBattleActor.weaponBefore, 108);
    // RunAll returns its limit when tree 3 never empties, so anything below 3000 means the
    // animation ended by itself.
    EXPECT_LT(RunAll(), 3000);
    EXPECT_EQ(gManimSt.actor[0].hp, gBattleActor.hpInitial - 3);
    // The displayed HP is kept in sixteenths: 17 HP reads as 272 once the count has arrived.
    EXPECT_EQ(gManimSt.actor[0].hpDisplayed, gManimSt.actor[0].hp * 16);
    EXPECT_EQ(gBmSt.gameLock, 0);
}

TEST_F(ManimFxTest, TheHealingStaffGlowsAndCountsHpUp) {
    Unit* healer = PutUnit(1, kLord, kSwordfighter, {kHeal}, 4, 5);
    Unit* hurt = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    hurt->curHP = (s8)(hurt->maxHP - 8);
    Copies(healer, hurt, kHeal);
    // A negative change heals: -8 brings the unit back from 8 below its maximum to exactly full.
    Hits({{0, 0, -8}});
    gManimSt.hpChanging = 0;
    BeginBattleMapAnims();
    EXPECT_EQ(gManimSt.roundScript, ProcScr_SpellAssocHeal);
    bool glowed = false;
    // Frames are run one at a time rather than by RunAll, because the glow's proc lives only
    // during the animation and would be missed by a look at the end.
    for (int f = 0; f < 3000 && gProcTreeRootArray[3]; f++) {
        RunFrames(1);
        glowed = glowed || Proc_Find(ProcScr_MapAnimEffectAnimator);
    }
    EXPECT_TRUE(glowed);
    EXPECT_EQ(gManimSt.actor[1].hp, hurt->maxHP) << "counted up to the healed HP";
}

TEST_F(ManimFxTest, RestoringTheMapBringsItsPalettesBackExactly) {
    // The colours rise by 37 from 0x1234 at entry 0 to 0x5C0F at entry 511 without wrapping, so no
    // two are equal and a colour put back in the wrong place shows.
    for (int k = 0; k < 512; k++) gPaletteBuffer[k] = (u16)(0x1234 + 37 * k) & 0x7FFF;
    // 160 colours from entry 96 are palettes 6 to 15, the last ten background palettes.
    u16 before[160];
    memcpy(before, &gPaletteBuffer[96], sizeof before);
    MapAnimStartSpellAssocFade(nullptr);
    RunFrames(70);
    EXPECT_NE(memcmp(before, &gPaletteBuffer[96], sizeof before), 0) << "darkened";
    // Compared after the darkening, so the backup has to hold the colours from before it, not the
    // dimmed ones.
    EXPECT_EQ(memcmp(before, sSpellAssocPalBackup, sizeof before), 0);
    MapAnimSpellAssocResetPal(nullptr);
    RunFrames(30);
    EXPECT_EQ(memcmp(before, &gPaletteBuffer[96], sizeof before), 0);
}

TEST_F(ManimFxTest, SparksOffTheScreenAreSkipped) {
    InitOam(0);
    // Fixed values for all 16 sparks, the second rising by 256 from 0 to 3840, leave the centre as
    // the only thing that differs between cases.
    for (int k = 0; k < 16; k++) gMapAnimStarfxConfs[k] = {16, (s16)(k * 256)};
    struct Case {
        int x, y;
        bool drawn;
    } const kCases[] = {{120, 80, true}, {-100, 80, false}, {120, 400, false}};
    // The screen is 240 by 160, so the first centre is its middle, the second lies far to the left
    // and the third far below.
    for (const Case& c : kCases) {
        ManimRotationProc p{};
        p.x = (s16)c.x;
        p.y = (s16)c.y;
        p.startRadius = 1;
        p.endRadius = 10;
        p.totalSteps = 10;
        p.lastStep = 5;
        InitOam(0);
        // Writing a sprite moves this pointer on, so an unchanged pointer after the call means
        // that nothing was drawn.
        const void* before = gOamHiPutIt;
        // The frame reports true in all three cases: skipping the sparks must not end the effect's
        // count of steps.
        EXPECT_TRUE(MapAnimRotationFrame(&p));
        EXPECT_EQ(gOamHiPutIt != before, c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(ManimFxTest, AWarpMovesOnlyToATileInsideTheMap) {
    // kMapWidth and kMapHeight are the first column and row past the map, which tests the upper
    // limits exactly; -1 tests the lower one.
    struct Case {
        int x, y;
        bool moves;
    } const kCases[] = {{12, 4, true}, {kMapWidth, 4, false}, {-1, 4, false}, {3, kMapHeight, false}};
    for (const Case& c : kCases) {
        InitUnits();
        Unit* user = PutUnit(1, kLord, kSwordfighter, {kHeal}, 4, 5);
        Unit* target = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
        Copies(user, target, 84);
        // The destination travels in the target's changeHP (x) and changePow (y). Both are signed
        // bytes, so -1 arrives as -1.
        gBattleTarget.changeHP = (s8)c.x;
        gBattleTarget.changePow = (s8)c.y;
        gManimSt.actorCount = 2;
        SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
        // The warp finds its units through these indices into the actor array: 0 is the user and 1
        // the unit that is moved.
        gManimSt.subject = 0;
        gManimSt.target = 1;
        SpellWarpSetNewPosition(nullptr);
        // A refused warp keeps both coordinates. For (3, kMapHeight) the x alone would be valid,
        // yet the unit has to stay at (5, 5).
        EXPECT_EQ(gBattleTarget.unit.xPos, c.moves ? c.x : 5) << c.x << "," << c.y;
        EXPECT_EQ(gBattleTarget.unit.yPos, c.moves ? c.y : 5) << c.x << "," << c.y;
        EndAllMus();
    }
}

TEST_F(ManimFxTest, ATorchAtTheLeftEdgeShowsNoSpriteButStillItsCircle) {
    // With the camera at 32, tile 5 is drawn at 5 * 16 - 32 = 48, inside the screen, and tile 0 at
    // -32.
    gBmSt.cameraX = 32;
    StartMapAnimTorch(5, 4);
    RunFrames(5);
    EXPECT_TRUE(APProc_Exists()) << "a torch inside the screen has its sprite";
    // The first torch has to be over before the second starts, or its sprite would answer the
    // check for the second.
    RunFrames(200);
    ASSERT_EQ(Proc_Find(ProcScr_MapAnimTorch), nullptr);
    StartMapAnimTorch(0, 4);   // 32 pixels left of the screen
    RunFrames(5);
    EXPECT_FALSE(APProc_Exists());
    RunFrames(35);
    const u16* shown = gManimScanlineBufs[0];
    int open = 0;
    // Counts the lines whose window is not empty; some must be open although the circle's centre
    // is left of the screen.
    for (int line = 0; line < kManimScanlineLines; line++) open += shown[line] != kManimScanlineEmpty;
    EXPECT_GT(open, 0);
    RunFrames(120);
    EXPECT_EQ(Proc_Find(ProcScr_MapAnimTorch), nullptr);
}

TEST_F(ManimFxTest, TheUnlockRunsTheDoorEventWhileTheUserIsHiddenAndShowsItFourFramesLater) {
    Unit* user = PutUnit(1, kLord, kSwordfighter, {kHeal}, 4, 5);
    Copies(user, nullptr, 88);
    // The animation is given the battle copy, but the loop below watches the hidden bit on the
    // map's own unit, so the change has to reach that one.
    gManimSt.actor[0].unit = &gBattleActor.unit;
    StartMapAnimUnlock(5, 5);
    // -1 stands for not seen yet. If the unit never came back, the difference below would be
    // negative and the test would fail.
    int hiddenAt = -1, shownAt = -1;
    for (int f = 0; f < 400 && Proc_Find(ProcScr_MapAnimUnlock); f++) {
        RunFrames(1);
        if (hiddenAt < 0 && (user->state & US_HIDDEN)) hiddenAt = f;
        if (hiddenAt >= 0 && shownAt < 0 && !(user->state & US_HIDDEN)) shownAt = f;
    }
    ASSERT_GE(hiddenAt, 0);
    EXPECT_EQ(shownAt - hiddenAt, 4);
}

// ---- Summons ----

TEST(ManimSummon, ItemsAndRanksByTheSummonersLevel) {
    // The levels fall in bands of five, and the values lie on both sides of a limit: 25 at level
    // 15 gives item 36, 26 gives 31. Level 21 is past the last band and gives 0 for both.
    struct Case {
        int level, value, item, rank;
    } const kCases[] = {
        {1, 0, 31, 31},    {5, 100, 31, 31},  {6, 5, 39, 71},   {10, 6, 31, 71},  {11, 5, 39, 121},
        {15, 25, 36, 121}, {15, 26, 31, 121}, {16, 36, 41, 181}, {20, 37, 31, 181}, {21, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GetSummonItem(c.level, c.value), c.item) << c.level << "/" << c.value;
        EXPECT_EQ(GetSummonRank(c.level), c.rank) << c.level;
    }
}

class ManimSummonTest : public ManimFxTest {
protected:
    // GenerateSummonUnitDef takes no arguments: the summoner reaches it as the active unit and the
    // target tile, (5, 4), through the action data. The final 8 is the level the phantom is
    // expected to take over.
    Unit* Summoner(int charId) {
        Unit* s = PutUnit(1, charId, kSwordfighter, {kHeal}, 4, 4, 8);
        gActiveUnit = s;
        gActionData.xOther = 5;
        gActionData.yOther = 4;
        return s;
    }
};

TEST_F(ManimSummonTest, AnUnknownSummonerSummonsNothing) {
    Summoner(kLord);
    GenerateSummonUnitDef();
    EXPECT_EQ(CountChar(63), 0);
}

TEST_F(ManimSummonTest, AnOldPhantomIsReplacedAtTheTargetTile) {
    Summoner(24);
    Unit* old = PutUnit(5, 63, kSwordfighter, {kIronSword}, 9, 9);
    // An exp of 40 marks the old phantom. The new one has 255, so the test tells a replacement
    // from a unit that was merely moved.
    old->exp = 40;
    GenerateSummonUnitDef();
    ASSERT_EQ(CountChar(63), 1);
    Unit* phantom = GetUnitFromCharId(63);
    EXPECT_EQ(phantom->xPos, 5);
    EXPECT_EQ(phantom->yPos, 4);
    EXPECT_EQ(phantom->level, 8);
    EXPECT_EQ(phantom->exp, 255);
    // Level 8 lies in the band of 6 to 10, for which GetSummonRank gives 71.
    EXPECT_EQ(phantom->ranks[2], 71);
    EXPECT_EQ(phantom->ranks[0], 0);
}

TEST_F(ManimSummonTest, AFullFactionSummonsNothingAndWritesNothing) {
    Summoner(24);
    // The summoner holds slot 1, so slots 1 to 62 are now all taken.
    FillFaction(2, 62);
    GenerateSummonUnitDef();
    EXPECT_EQ(CountChar(63), 0);
    // A phantom is written with exp 255, so a filler whose exp is no longer 0 would have been
    // overwritten by the failed summon.
    for (int i = 2; i <= 62; i++) ASSERT_EQ(GetUnit(i)->exp, 0) << i;
}

TEST_F(ManimSummonTest, TheBossStopsAtItsLimits) {
    // Value-initialised, so both counters start at 0. Each is put back before the next check,
    // which leaves a single limit to cause the refusal.
    ManimSummonDKProc p{};
    EXPECT_TRUE(CheckCanSummon(&p));
    p.summoned = kSumDKMax;
    EXPECT_FALSE(CheckCanSummon(&p));
    p.summoned = 0;
    p.failures = kSumDKFailuresMax;
    EXPECT_FALSE(CheckCanSummon(&p));
    p.failures = 0;
    // Fills 0x81 to 0xA8, 40 units, which is still allowed; the one added at 0xA9 is the first too
    // many.
    FillFaction(0x81, 0x81 + kSumDKRedUnitsMax - 1);
    EXPECT_TRUE(CheckCanSummon(&p)) << "40 red units";
    FillFaction(0x81 + kSumDKRedUnitsMax, 0x81 + kSumDKRedUnitsMax);
    EXPECT_FALSE(CheckCanSummon(&p)) << "41";
}

TEST_F(ManimSummonTest, AFoggedTileIsNeverChosenAndOnlyTheDrawMovesTheRandomNumbers) {
    Unit* boss = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 6, 6);
    InitBattleUnit(&gBattleActor, boss);
    // A vision range other than 0 turns fog on; the fog map then decides which tiles may be
    // chosen.
    gPlaySt.chapterVisionRange = 3;
    BmMapFill(gBmMapFog, 0);
    // The map is indexed by row first, so this lights x 7, y 3, the only tile in sight.
    gBmMapFog[3][7] = 1;
    // Repeated because the choice is random: a fogged tile let in by mistake could escape a single
    // draw.
    for (int k = 0; k < 20; k++) {
        ManimSummonDKProc p{};
        RNState before = gRNSeeds;
        ASSERT_TRUE(SelectSummonPos(&p, 6, 2));
        EXPECT_EQ(p.x, 7);
        EXPECT_EQ(p.y, 3);
        EXPECT_NE(memcmp(&before, &gRNSeeds, sizeof before), 0) << "one NextRN_N draw";
    }
    // With no tile lit the call must fail, add one to the failures and leave the generator
    // untouched.
    BmMapFill(gBmMapFog, 0);
    ManimSummonDKProc p{};
    RNState before = gRNSeeds;
    EXPECT_FALSE(SelectSummonPos(&p, 6, 2));
    EXPECT_EQ(p.failures, 1);
    EXPECT_EQ(memcmp(&before, &gRNSeeds, sizeof before), 0) << "no candidate, no draw";
}

TEST_F(ManimTest, AMapBattleLeavesTheGamesRandomNumbersAlone) {
    Unit* a = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    Unit* b = PutUnit(0x81, kHusk, kSwordfighter, {kIronSword}, 5, 5);
    Copies(a, b, kIronSword);
    Hits({{BATTLE_HIT_ATTR_CRIT, 0, 3}, {0, BATTLE_HIT_INFO_RETALIATION, 2}});
    // Taken after the setup, so only draws made by the animation itself would show; the hit list
    // has both a critical and a counterattack.
    RNState before = gRNSeeds;
    BeginBattleMapAnims();
    RunAll();
    EXPECT_EQ(memcmp(&before, &gRNSeeds, sizeof before), 0);
}

TEST_F(ManimFxTest, TheSummonGraphicShowsTheEventsUnitAtItsTwelfthStep) {
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Unit* unit = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    // Hidden beforehand, so that the effect is what brings the unit into view.
    unit->state |= US_HIDDEN;
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartSummonUnitFx(unit, parent);
    // The index counts from 0: the expected 1 + 12 * 4 = 49 is the fiftieth frame run.
    int shownAt = -1;
    for (int f = 0; f < 200 && Proc_Find(ProcScr_SummonUnitFx); f++) {
        RunFrames(1);
        if (shownAt < 0 && !(unit->state & US_HIDDEN)) shownAt = f;
    }
    EXPECT_EQ(shownAt, 1 + 12 * 4) << "step 12, four frames a step, after the first frame's sleep";
    EXPECT_EQ(gBG2TilemapBuffer[0], 0) << "BG2 cleared at the end";
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// The members played from frame lists: how long each plays, and BG2 cleared at its end.
TEST_F(ManimFxTest, FrameListEffectsPlayTheirListsAndClearTheLayer) {
    struct Case {
        const char* name;
        void (*start)(Proc*);
        int frames;   // of the list and its tail (the start and the end take 3 more)
    } const kCases[] = {
        {"antitoxin: 20 entries of 2 frames, then 1", MapAnimCallSpellAssocAntitoxin, 40 + 1},
        {"stone: 10 frames of 4, then 60", MapAnimCallSpellAssocMonsterStone, 40 + 60},
        {"barrier: 46 entries", MapAnimCallSpellAssocBarrier, 46},
        {"repair: 14 entries, the 18 blends, 31 fading", MapAnimCallSpellAssocRepair, 14 + 18 + 31},
    };
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    gManimSt.actor[0].unit = unit;
    // Subject and target are the same actor, so slot 0 is all the effects need to find their unit.
    gManimSt.subject = gManimSt.target = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.start(nullptr);
        int n = 0;
        bool shown = false;   // a frame of the cartridge's sheet or set on BG2, from tile 0x160
        while (n < 500 && Proc_Find(ProcScr_MapAnimFrameFx)) {
            RunFrames(1);
            n++;
            // A tilemap entry holds the palette in its top four bits and the tile in its low ten,
            // so 0x4160 is palette 4 with tile 0x160.
            for (int k = 0; k < 0x400 && !shown; k++) shown = gBG2TilemapBuffer[k] >= 0x4160;
        }
        // For antitoxin this is 3 + 20 * 2 + 1 = 44 frames, for repair 3 + 14 + 18 + 31 = 66.
        EXPECT_EQ(n, 3 + c.frames);
        EXPECT_TRUE(shown);
        for (int k = 0; k < 0x400; k++) ASSERT_EQ(gBG2TilemapBuffer[k], 0) << k;
    }
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// The night mare's 34 steps: 11 of 4 frames, a clear of 30, 22 of 6.
TEST_F(ManimFxTest, TheNightMarePlaysItsThirtyFourSteps) {
    Unit* unit = PutUnit(1, kLord, kSwordfighter, {kIronSword}, 4, 5);
    gManimSt.actor[0].unit = unit;
    gManimSt.subject = gManimSt.target = 0;
    MapAnimCallSpellAssocNightMare(nullptr);
    auto layerUsed = [] {
        for (int k = 0; k < 0x400; k++)
            if (gBG2TilemapBuffer[k]) return true;
        return false;
    };
    int n = 0;
    bool shownFirst = false, clearedMidway = false;
    while (n < 500 && Proc_Find(ProcScr_NightMarefx)) {
        RunFrames(1);
        n++;
        if (n == 4) shownFirst = layerUsed();
        // The first 11 steps end at frame 3 + 44 = 47 and the clear lasts 30 more, so frame 62 is
        // in the middle of it.
        if (n == 3 + 44 + 15) clearedMidway = !layerUsed();
    }
    // In numbers 3 + 44 + 30 + 132 + 1 = 210 frames.
    EXPECT_EQ(n, 3 + 11 * 4 + 30 + 22 * 6 + 1);
    EXPECT_TRUE(shownFirst) << "frame 0 of the set";
    EXPECT_TRUE(clearedMidway) << "the clear step";
    EXPECT_FALSE(layerUsed());
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

TEST_F(ManimFxTest, TheGlowingCrossStaysUntilRemovedAndGoesAtOnceWhenSkipped) {
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Unit* unit = PutUnit(2, kRiderChar, kSwordfighter, {kIronSword}, 5, 5);
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartGlowingCross(unit, parent);
    // The lock count rises when a child blocks its parent, so 0 here means the cross was started
    // without blocking.
    EXPECT_EQ(parent->lockCount, 0) << "the event goes on";
    RunFrames(10);
    EXPECT_NE(Proc_Find(ProcScr_GlowingCross), nullptr);
    RemoveGlowingCrossDirectly();
    // No frame is run in between: the removal has to take the proc away within the call.
    EXPECT_EQ(Proc_Find(ProcScr_GlowingCross), nullptr);
    StartGlowingCross(unit, parent);
    RunFrames(60);
    EXPECT_EQ(Proc_Find(ProcScr_GlowingCross), nullptr) << "its ten frames shown, it ends";
    RemoveGlowingCrossDirectlyWithAnim(120, parent);
    EXPECT_EQ(parent->lockCount, 1) << "the fade blocks the event";
    // Five frames more than the 120 asked for leave room for the fade's start and end.
    RunFrames(125);
    EXPECT_EQ(parent->lockCount, 0);
    for (int k = 0; k < 0x400; k++) ASSERT_EQ(gBG2TilemapBuffer[k], 0) << k;
}

TEST_F(ManimSummonTest, TheBossSummonsEightMonstersAroundItself) {
    Unit* boss = PutUnit(0x81, kSoldier, kSwordfighter, {kIronSword}, 8, 6);
    Copies(boss, nullptr, 79);
    gManimSt.actorCount = 1;
    BeginMapAnimForSummonDK();
    // The limit is twice the usual one, since this animation repeats the summon for each monster.
    EXPECT_LT(RunAll(6000), 6000);
    int monsters = 0;
    // Starts at 0x82 because the boss itself holds 0x81, and covers the rest of the red slots.
    for (int i = 0x82; i < 0xC0; i++)
        if (UNIT_IS_VALID(GetUnit(i))) monsters++;
    EXPECT_EQ(monsters, kSumDKMax);
    EXPECT_EQ(gBmSt.gameLock, 0);
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

TEST_F(ManimFxTest, TheLatonaCyclesItsOwnColoursOnlyForTheSecondItem) {
    struct Case {
        int item;
        u16 colour1;   // palette 4, colour 1, once the cycle began
    } const kCases[] = {{79, 0x03E0 + 1}, {140, 0x7FFF}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.item);
        Unit* unit = PutUnit(1, kLord, kSwordfighter, {kHeal}, 4, 5);
        // The effect is passed no item, so the item reaches it only through this battle copy.
        Copies(unit, nullptr, c.item);
        gManimSt.actor[0].unit = &gBattleActor.unit;
        gManimSt.actor[0].bu = &gBattleActor;
        gManimSt.subject = gManimSt.target = 0;
        MapAnimCallSpellAssocLatona(nullptr);
        RunFrames(4);
        EXPECT_EQ(gPaletteBuffer[4 * 16 + 1], c.colour1);
        int n = 0;
        while (n < 800 && Proc_Find(ProcScr_MapLatonafx)) RunFrames(1), n++;
        EXPECT_LT(n, 800) << "it ends";
        EXPECT_EQ(Proc_Find(ProcScr_MapLatonaShiningfx), nullptr);
    }
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// The resurrection: 20 circle frames of 3, a pause of 30, the 24 lightning frames of their
// durations, the flash set up in a frame and faded in over 9, all while its parent waits.
TEST_F(ManimFxTest, TheResurrectionPlaysItsThreeStepsUnderItsParent) {
    const ProcCmd kParent[] = {PROC_BLOCK, PROC_END};
    Proc* parent = Proc_Start(kParent, PROC_TREE(3));
    StartDemonKingResurrectionFx(parent);
    EXPECT_EQ(parent->lockCount, 1);
    // The durations are added up from the effect's own table, so the expected length follows a
    // change to it.
    int lightning = 0;
    for (u8 d : gDemonKingResurrectionFxAnim2Durations) lightning += d;
    int n = 0;
    while (n < 1000 && Proc_Find(ProcScr_DemonKingResurrectionFx)) RunFrames(1), n++;
    // The fixed part is 60 + 30 + 1 + 9 + 4 = 104 frames, with the lightning on top.
    EXPECT_EQ(n, 20 * 3 + 30 + lightning + 1 + 9 + 4);
    EXPECT_EQ(parent->lockCount, 0);
    EXPECT_EQ(gPaletteBuffer[3 * 16 + 15], 0x7FFF) << "the flash ends white";
    StartDemonKingResurrectionEndFx(nullptr);
    n = 0;
    while (n < 1000 && Proc_Find(ProcScr_DemonKingResurrectionEndFx)) RunFrames(1), n++;
    // 119 down to 31 with both ends counted is 89 frames; with 48, 60 and 3 the total is 200.
    EXPECT_EQ(n, 89 + 12 * 4 + 60 + 3);   // the fade from 119 down to 31, 12 frames of 4, the wait
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// The bracelet's stretch: requested by its last two frames, latched at VBlank, and while it
// holds each line of BG2 shows twice from the top; it ends with the handler removed.
TEST_F(ManimFxTest, TheBraceletsLastFramesStretchTheLayerLineByLine) {
    StartBraceletSealBreakFx(nullptr);
    bool stretched = false;
    for (int f = 0; f < 40 && !stretched; f++) {
        RunFrames(1);
        stretched = gBraceletSealBreakFxStretchEnabled != 0;
    }
    ASSERT_TRUE(stretched) << "the frames of the step table with stretch 1";
    REG_VCOUNT = 9;
    BraceletSealBreakFx_OnHBlank();
    EXPECT_EQ(*reinterpret_cast<volatile u16*>(REG_ADDR_BG2VOFS), (u16)((5 - 10) & 511));
    REG_VCOUNT = 0;
    int n = 0;
    while (n < 600 && Proc_Find(ProcScr_BraceletSealBreakFx)) RunFrames(1), n++;
    EXPECT_LT(n, 600);
    EXPECT_EQ(gBraceletSealBreakFxStretchEnabled, 0u);
    EXPECT_EQ(Proc_Find(ProcScr_BraceletSealBreakFxVSync), nullptr);
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

TEST(ManimSeal, ShakeOffsetsByMode) {
    // The mode sets the distance, 1 pixel for modes 0 and 1, then 2 and 3, and the index the
    // direction. Index 9 in mode 1 gives the same offset as index 1, so an index past the eighth
    // is allowed.
    struct Case {
        int mode, index, dx, dy;
    } const kCases[] = {{0, 0, -1, 0}, {0, 4, 0, -1}, {1, 1, 1, 0}, {2, 0, -2, 0}, {2, 7, 0, 2}, {3, 2, 0, -3}, {1, 9, 1, 0}};
    for (const auto& c : kCases) {
        int dx, dy;
        GetDemonKingSealShakeOffset(c.mode, c.index, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.mode << "/" << c.index;
        EXPECT_EQ(dy, c.dy) << c.mode << "/" << c.index;
    }
}

// The sealing shakes the camera around where it was and gives it back when it ends.
TEST_F(ManimFxTest, TheSealShakesTheCameraAndGivesItBack) {
    // Two different values, neither of them 0, so a camera that was reset or had its axes swapped
    // would not pass for one given back.
    gBmSt.cameraX = 32;
    gBmSt.cameraY = 16;
    StartDemonKingSealFx(nullptr);
    bool shaken = false;
    int n = 0;
    while (n < 2000 && Proc_Find(ProcScr_DemonKingSealFx)) {
        RunFrames(1);
        n++;
        // Remembered across frames, because the camera is back in its place by the time the loop
        // ends.
        shaken = shaken || gBmSt.cameraX != 32 || gBmSt.cameraY != 16;
    }
    EXPECT_LT(n, 2000);
    EXPECT_TRUE(shaken);
    EXPECT_EQ(Proc_Find(ProcScr_DemonKingSealShake), nullptr);
    EXPECT_EQ(gBmSt.cameraX, 32);
    EXPECT_EQ(gBmSt.cameraY, 16);
}

}  // namespace
}  // namespace manimtest

namespace manimtest {
namespace {

// A pointer word of a graphics table is taken only inside the cartridge image.
TEST(ManimCartPointer, OnlyPlacesInsideTheImage) {
    // The image's first and last byte are taken, and the places just before and just after are
    // not. 0, a work RAM address and the highest 32-bit value must give null as well.
    const struct { u32 address; bool inside; } kCases[] = {
        {HLV_ROM_BASE, true}, {HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE - 1, true}, {HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE, false},
        {HLV_ROM_BASE - 1, false}, {0, false}, {0x02000000, false}, {0xFFFFFFFF, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ManimCartPointer(c.address), c.inside ? HlvPtr<const void>(c.address) : nullptr) << std::hex << c.address;
}

}  // namespace
}  // namespace manimtest
