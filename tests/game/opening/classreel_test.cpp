#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/banim/efxopspell.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimplay.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/util.h"
#include "game/opening/classinfo.h"
#include "game/opening/classreel.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// The test campaign's reel: position 0 the swordfighter, 1 "Kn. Lance" (class 0x30), 2 "A.X"
// (class 0x31); set 0 starts at position 1.
constexpr int kKnightClass = 0x30, kShortClass = 0x31;

const ProcCmd kHoldScript[] = {PROC_BLOCK, PROC_END};

class ClassReelTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        ResetKeyStatus(gKeyStatusPtr);
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        // A game control that only holds the next-action code.
        control = Proc_Start(kHoldScript, PROC_TREE(3));
        control->script = gProcScr_GameControl;
        control->mark = kGameControlMark;
        reinterpret_cast<GameControlProc*>(control)->nextAction = 0xEE;
    }
    void TearDown() override {
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = 0;
        Proc_Init();
    }
    int NextAction() const { return reinterpret_cast<GameControlProc*>(control)->nextAction; }
    bool Running() const { return Proc_Find(gProcScr_opinfo) != nullptr; }
    void Frame(u16 held = 0) {
        gKeyStatusPtr->heldKeys = gKeyStatusPtr->newKeys = held;
        ClearSprites();
        for (int tree = 0; tree < kProcTreeCount; tree++) Proc_Run(gProcTreeRootArray[tree]);
        frame++;
    }
    // Frames until `done` holds (at most `limit`); false when it never did.
    template <typename F>
    bool RunUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    Proc* control = nullptr;
    int frame = 0;
};

TEST(ClassReelEntries, EachSetRunsFromItsStartToTheEnd) {
    struct Case {
        int set;
        std::vector<int> classes;
    } cases[] = {
        {0, {kKnightClass, kShortClass}},
        {1, {0x01, kKnightClass, kShortClass}},
        {11, {0x01, kKnightClass, kShortClass}},
        {12, {0x01, kKnightClass, kShortClass}},    // above the table: the whole reel
        {255, {0x01, kKnightClass, kShortClass}},
    };
    for (const Case& c : cases) {
        std::vector<int> seen;
        for (int pos = 0; const ClassReelEntry* e = GetClassReelEntry(c.set, pos); pos++) seen.push_back(e->classId);
        EXPECT_EQ(seen, c.classes) << "set " << c.set;
    }
    EXPECT_EQ(GetClassReelEntry(0, 100), nullptr);
    EXPECT_EQ(GetClassReelEntry(0, -1), nullptr);
}

TEST(ClassReelName, KnightTakesThePlaceOfKnAndEndsTheTextWithinTheBuffer) {
    struct Case {
        int size;
        const char* text;
    } cases[] = {{64, "Knight"}, {7, "Knight"}, {5, "Knig"}, {2, "K"}, {1, ""}};
    for (const Case& c : cases) {
        char buffer[80];
        memset(buffer, 'Z', sizeof buffer);
        EXPECT_STREQ(GetClassReelName(kKnightClass, buffer, c.size), c.text) << "size " << c.size;
        EXPECT_EQ(buffer[c.size], 'Z') << "nothing written past the buffer of " << c.size;
    }
    EXPECT_STREQ(GetClassReelName(kShortClass, nullptr, 0), "A.X");
}

TEST(ClassReelPips, FullPipsAndThePartialOne) {
    struct Case {
        int value, full, tile;
    } cases[] = {{0, 0, 0}, {1, 0, 319}, {2, 0, 318}, {3, 0, 317}, {4, 1, 0}, {7, 1, 317},
                 {29, 7, 319}, {30, 7, 318}, {31, 7, 318}, {33, 7, 318}, {127, 7, 318}};
    for (const Case& c : cases) {
        ClassStatPips p = ClassStatPipsFor(c.value);
        EXPECT_EQ(p.full, c.full) << c.value;
        EXPECT_EQ(p.partialTile, c.tile) << c.value;
    }
}

// The letter sheet's 2 x 4 tiles of letter i.
std::vector<u8> SheetLetter(int i) {
    std::vector<u8> out;
    for (int row = 0; row < 4; row++) {
        const u8* at = HlvPtr<const u8>(0x06010000 + 64 * i + row * 1024);
        out.insert(out.end(), at, at + 64);
    }
    return out;
}

std::vector<u8> LetterImage(int code) {
    std::string symbol = "Img_ClassReelLetter_" + std::to_string(code);
    const void* image = FindContentAsset(symbol.c_str());
    if (!image) return {};
    std::vector<u8> out(256);
    Decompress(image, out.data());
    return out;
}

TEST_F(ClassReelTest, TheNameIntroUnpacksEachLetterAndTheXForOneWithoutImage) {
    StartClassReel(0, control);
    ASSERT_TRUE(RunUntil([] { return Proc_Find(gProcScr_opinfoview) != nullptr; }));
    // "Knight": K and n have images, i, g, h and t are drawn with the X.
    ASSERT_FALSE(LetterImage('X').empty());
    EXPECT_EQ(SheetLetter(0), LetterImage('K'));
    EXPECT_EQ(SheetLetter(1), LetterImage('n'));
    for (int i = 2; i < 6; i++) EXPECT_EQ(SheetLetter(i), LetterImage('X')) << "letter " << i;
    EXPECT_NE(LetterImage('K'), LetterImage('X'));
}

TEST_F(ClassReelTest, ANameOfMoreThanTwentyLettersIsCut) {
    ClassData* data = const_cast<ClassData*>(GetClassData(kKnightClass));
    u16 saved = data->nameTextId;
    data->nameTextId = 0x6F3;   // 21 letters
    StartClassReel(0, control);
    static int count;
    int most = 0;
    for (int i = 0; i < 200; i++) {
        Frame();
        count = 0;
        Proc_ForEach(gProcScr_opinfoview, [](Proc*) { count++; });
        most = std::max(most, count);
    }
    data->nameTextId = saved;
    EXPECT_EQ(most, kClassReelNameMax);
}

TEST_F(ClassReelTest, AKeyHeldWhileWaitingEndsTheReelWithinTheFrame) {
    for (u16 key : {(u16)A_BUTTON, (u16)B_BUTTON, (u16)START_BUTTON}) {
        SetUp();
        StartClassReel(0, control);
        Frame();
        Frame();
        ASSERT_TRUE(Running());
        Frame(key);
        EXPECT_EQ(NextAction(), 0) << key;
        EXPECT_EQ(Proc_Find(gProcScr_opinfoenter), nullptr) << "the intro ended at once";
        EXPECT_TRUE(RunUntil([&] { return !Running(); }, 40)) << key;
    }
    // On the panel too: everything under the reel ends at once, the HBlank handler with it.
    SetUp();
    StartClassReel(0, control);
    ASSERT_TRUE(RunUntil([] {
        auto* p = reinterpret_cast<ClassInfoDisplayProc*>(Proc_Find(gProcScr_ClassInfoDisplay));
        return p && p->window >= 80;
    }));
    Frame(B_BUTTON);
    EXPECT_EQ(NextAction(), 0);
    EXPECT_EQ(Proc_Find(gProcScr_ClassInfoDisplay), nullptr);
    EXPECT_EQ(Proc_Find(gProcScr_opinfogaugedraw), nullptr);
    EXPECT_TRUE(RunUntil([&] { return !Running(); }, 40));
    // A key already held when the reel starts ends it as soon as the first intro has begun.
    SetUp();
    StartClassReel(0, control);
    int held = 0;
    while (NextAction() != 0 && held < 10) {
        Frame(START_BUTTON);
        held++;
    }
    EXPECT_EQ(NextAction(), 0);
    EXPECT_LE(held, 3) << "the set-up frame, then the frame the intro starts in";
    EXPECT_TRUE(RunUntil([&] { return !Running(); }, 40));
    // Select and the directions do nothing.
    SetUp();
    StartClassReel(0, control);
    for (int i = 0; i < 100; i++) Frame(SELECT_BUTTON | DPAD_RIGHT);
    EXPECT_NE(Proc_Find(gProcScr_opinfoenter), nullptr);
    EXPECT_EQ(NextAction(), 0xEE);
}

TEST_F(ClassReelTest, PanelShowsMagicLabelForMagicRanksAndHoldsUntilItsTimer) {
    StartClassReel(0, control);
    ASSERT_TRUE(RunUntil([] { return Proc_Find(gProcScr_ClassInfoDisplay) != nullptr; }));
    auto* panel = reinterpret_cast<ClassInfoDisplayProc*>(Proc_Find(gProcScr_ClassInfoDisplay));
    ASSERT_TRUE(RunUntil([&] { return panel->timer > 0; }));
    ASSERT_EQ(Proc_Find(gProcScr_ClassInfoDisplay), reinterpret_cast<Proc*>(panel));
    EXPECT_EQ(panel->magic, 1) << "class 0x30 has a rank in kind 5";
    EXPECT_EQ(panel->stat[0], 33);
    EXPECT_EQ(panel->animX, 180);
    // The script ends early (its attack is over well before): the panel stands until frame 400
    // of its timer, then fades at speed 8 (another class follows).
    ASSERT_TRUE(RunUntil([&] { return panel->timer >= 399; }, 500));
    EXPECT_EQ(Proc_Find(gProcScr_ClassInfoDisplay), reinterpret_cast<Proc*>(panel));
    EXPECT_EQ(Proc_Find(ProcScr_BmFadeOUT), nullptr);
    Frame();
    Frame();
    auto* fade = reinterpret_cast<BmFadeProc*>(Proc_Find(ProcScr_BmFadeOUT));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->speed, 8);
    // The second (last) class: label 1278 and the slow fade.
    ASSERT_TRUE(RunUntil([] {
        auto* p = reinterpret_cast<ClassInfoDisplayProc*>(Proc_Find(gProcScr_ClassInfoDisplay));
        return p && p->entry->classId == kShortClass && p->timer >= 400;
    }, 1500));
    panel = reinterpret_cast<ClassInfoDisplayProc*>(Proc_Find(gProcScr_ClassInfoDisplay));
    EXPECT_EQ(panel->magic, 0);
    Frame();
    fade = reinterpret_cast<BmFadeProc*>(Proc_Find(ProcScr_BmFadeOUT));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->speed, 2);
    // Then the reel runs out: next action 1.
    ASSERT_TRUE(RunUntil([&] { return !Running(); }, 400));
    EXPECT_EQ(NextAction(), 1);
}

// A mode command restarts the animation on the mode's scripts: the first class's attack
// (mode 0) blocks until the reel releases it; the second class's cast (mode 2) starts the fire
// tome's reel spell from its command 14, on the panel's spell record.
TEST_F(ClassReelTest, ModeCommandsRestartTheAnimationAndTheCastCastsTheSpell) {
    StartClassReel(0, control);
    ASSERT_TRUE(RunUntil([] { return Proc_Find(gProcScr_ClassInfoDisplay) != nullptr; }));
    ASSERT_TRUE(RunUntil([] { return gOpInfoData.front && gOpInfoData.front->currentRoundType == 0; }, 300));
    EXPECT_TRUE(RunUntil([] { return EkrMainMini_CheckBlocking(&gOpInfoData) != 0; }, 10)) << "the attack's block";
    EXPECT_TRUE(RunUntil([] { return EkrMainMini_CheckBlocking(&gOpInfoData) == 0; }, 100)) << "released";
    EXPECT_EQ(gpActiveClassReelSpellProc, nullptr) << "the first class casts nothing";
    ASSERT_TRUE(RunUntil([] {
        auto* p = reinterpret_cast<ClassInfoDisplayProc*>(Proc_Find(gProcScr_ClassInfoDisplay));
        return p && p->entry->classId == kShortClass;
    }, 800));
    ASSERT_TRUE(RunUntil([] { return gpActiveClassReelSpellProc != nullptr; }, 300));
    EXPECT_EQ(gOpInfoData.front->currentRoundType, 2);
    EXPECT_EQ(CountProcs(ProcScr_efxopFire), 1);
    // The spell ends by itself; the reel's release follows the cast's block.
    EXPECT_TRUE(RunUntil([] { return gpActiveClassReelSpellProc == nullptr; }, 60));
    EXPECT_TRUE(RunUntil([] { return EkrMainMini_CheckBlocking(&gOpInfoData) != 0; }, 10));
}

TEST(ClassReelHBlank, BgZeroAndTwoGoInFrontFromLine110) {
    for (int line : {0, 108, 109, 110, 159, 227}) {
        REG_VCOUNT = (u16)line;
        HLV_REG16(REG_ADDR_BG0CNT) = 0x1F02;
        HLV_REG16(REG_ADDR_BG2CNT) = 0x1C03;
        ClassInfoDisplay_OnHBlank();
        int want = line + 1 >= 110 ? 1 : 2;
        EXPECT_EQ(HLV_REG16(REG_ADDR_BG0CNT), 0x1F00 | want) << line;
        EXPECT_EQ(HLV_REG16(REG_ADDR_BG2CNT), 0x1C00 | want) << line;
    }
}

}  // namespace
