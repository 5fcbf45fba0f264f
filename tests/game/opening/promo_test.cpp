// Promotions outside battle: who promotes and to what (the handler's decision), the options of
// the class-choice screen, the third class's check of the global save record (read only), and
// the promotion from the battle map played through the choice screen by keys.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/bmap/action.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/opening/promo.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

enum : int { kLordChar = 1, kRiderChar = 2, kTrainee = 7 };
enum : int { kSwordfighter = 0x01, kRider = 0x05, kArmour = 0x09, kHero = 0x10, kSkyrider = 0x24, kTraineeClass = 61 };
constexpr int kHeroCrest = 0x64;

const ProcCmd kIdleParent[] = {PROC_BLOCK, PROC_END};

class PromoTest : public bmaptest::BattleMapTest {
protected:
    // Frames with the keys held, the game's own frame handlers running.
    static void Frames(int n, u16 held = 0) {
        for (int i = 0; i < n; i++) {
            REG_KEYINPUT = (u16)(~held & 0x3FF);
            OnMain();
        }
    }
    // A fresh press: one frame down, one up.
    static void Press(u16 key) {
        Frames(1, key);
        Frames(1);
    }
    // Unit `n` of the blue side as character `charId` of class `classId`.
    static Unit* PutUnit(int n, int charId, int classId, int level) {
        Unit* unit = GetUnit(n);
        std::memset(reinterpret_cast<u8*>(unit) + 4, 0, sizeof(Unit) - 4);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(classId);
        unit->index = (u8)n;
        unit->level = (s8)level;
        unit->maxHP = unit->curHP = 20;
        unit->xPos = 1;
        unit->yPos = 1;
        return unit;
    }
    static void UseSram(bool on) { gBoolSramWorking = on ? 1 : 0; }
    static void WriteCompletion(int completion) {
        UseSram(true);
        SramInit();
        GlobalSaveInfo info;
        MakeFreshGlobalSaveInfo(&info);
        info.completion = (u8)completion;
        WriteGlobalSaveInfo(&info);
    }
    PromoHandlerProc* Handler(int kind, Unit* unit) {
        parent_ = Proc_Start(kIdleParent, PROC_TREE(3));
        PromoHandlerProc* handler = reinterpret_cast<PromoHandlerProc*>(Proc_StartBlocking(ProcScr_PromoHandler, parent_));
        handler->kind = (u8)kind;
        handler->unit = unit;
        handler->charId = (u8)(unit ? unit->pCharacterData->number : 0);
        handler->slot = -1;
        handler->main = nullptr;
        return handler;
    }
};

TEST_F(PromoTest, TheCampaignsPromotionTable) {
    EXPECT_EQ(GetPromotionClass(kSwordfighter, 0), kHero);
    EXPECT_EQ(GetPromotionClass(kSwordfighter, 1), kSkyrider);
    EXPECT_EQ(GetPromotionClass(kRider, 0), kHero);
    EXPECT_EQ(GetPromotionClass(kRider, 1), 0);
    EXPECT_EQ(GetPromotionClass(kArmour, 0), 0);
    // Past the table: no promotion.
    EXPECT_EQ(GetPromotionClass(256, 0), 0);
    EXPECT_EQ(GetPromotionClass(-1, 0), 0);
    EXPECT_EQ(GetPromotionClass(kSwordfighter, 2), 0);
}

// The decision: whether the main task starts, with the choice screen or one class.
TEST_F(PromoTest, TheHandlersDecision) {
    struct Case {
        const char* what;
        int kind, charId, classId, level;
        u32 state;
        int result, branch, target;
    } cases[] = {
        {"trainee at 9", PROMO_KIND_TRAINEE, kTrainee, kTraineeClass, 9, 0, 2, -1, -1},
        {"trainee at 10", PROMO_KIND_TRAINEE, kTrainee, kTraineeClass, 10, 0, 1, 1, -1},
        {"a dead trainee", PROMO_KIND_TRAINEE, kTrainee, kTraineeClass, 10, US_DEAD, 2, -1, -1},
        {"an absent trainee", PROMO_KIND_TRAINEE, kTrainee, kTraineeClass, 12, US_BIT16, 2, -1, -1},
        {"a trainee of another class", PROMO_KIND_TRAINEE, kTrainee, kSwordfighter, 10, 0, 2, -1, -1},
        {"two promotions on the map", PROMO_KIND_BMAP, kLordChar, kSwordfighter, 5, 0, 1, 1, -1},
        {"one promotion on the map", PROMO_KIND_BMAP, kRiderChar, kRider, 5, 0, 1, 0, kHero},
        {"one promotion on the item-use screen", PROMO_KIND_PREP_ITEM, kRiderChar, kRider, 5, 0, 1, 0, kHero},
        {"no promotion", PROMO_KIND_BMAP, kRiderChar, kArmour, 5, 0, 2, -1, -1},
        {"an unknown kind", 3, kLordChar, kSwordfighter, 5, 0, 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Proc_Init();
        InitUnits();
        Unit* unit = PutUnit(1, c.charId, c.classId, c.level);
        unit->state = c.state;
        PromoHandlerProc* handler = Handler(c.kind, c.kind == PROMO_KIND_TRAINEE ? nullptr : unit);
        EXPECT_EQ(PromoHandler_SetupAndStartUI(handler), c.result);
        EXPECT_EQ(handler->main != nullptr, c.result == 1);
        if (c.branch >= 0) {
            EXPECT_EQ(handler->branch, c.branch);
        }
        if (c.target >= 0) {
            EXPECT_EQ(handler->target, c.target);
        }
        if (c.result == 1) {
            EXPECT_EQ(reinterpret_cast<PromoMainProc*>(handler->main)->charId, c.charId);
            EXPECT_EQ(handler->unit, unit);
        }
    }
}

// The completion flags: any of bits 2-4 and above 31; a record that does not read is false
// and save memory stays as it was.
TEST_F(PromoTest, TheThirdClassNeedsBothLaterRoutes) {
    struct Case {
        int completion;
        bool enabled;
    } cases[] = {{0x00, false}, {0x04, false}, {0x1C, false}, {0x20, false}, {0x24, true}, {0x90, true}, {0xFF, true}};
    for (const Case& c : cases) {
        WriteCompletion(c.completion);
        EXPECT_EQ(Check3rdTraineeEnabled(), c.enabled) << c.completion;
    }
    // A damaged record: read as false, and nothing is written.
    WriteCompletion(0xFF);
    u8* sram = HlvPtr<u8>(HLV_SRAM_BASE);
    sram[kSramOffGlobalSaveInfo + 20] ^= 0x55;   // the checksum no longer matches
    std::vector<u8> before(sram, sram + 0x8000);
    EXPECT_FALSE(Check3rdTraineeEnabled());
    EXPECT_TRUE(std::memcmp(before.data(), sram, 0x8000) == 0) << "save memory unchanged byte for byte";
    UseSram(false);
    EXPECT_FALSE(Check3rdTraineeEnabled());
}

TEST_F(PromoTest, TheTraineesThirdClass) {
    for (auto [cls, third] : std::vector<std::pair<int, int>>{{61, 126}, {62, 127}, {71, 55}, {1, 0}, {126, 0}})
        EXPECT_EQ(GetTraineeThirdClass(cls), third) << cls;
}

// The choice screen on the running test chapter, from a Hero Crest of three uses in slot 2 of
// the lord: the two classes shown, Down slides the animation and A is ignored meanwhile; No
// returns to the same option; Yes promotes to the second class, level 1, one use gone.
class PromoScreenTest : public PromoTest {
protected:
    Unit* lord_ = nullptr;
    void StartOnTheChapter() {
        ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
        for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
        ASSERT_EQ(gPlaySt.chapterTurnNumber, 1);
        Frame(150);
        lord_ = GetUnitFromCharId(kLordChar);
        ASSERT_TRUE(UNIT_IS_VALID(lord_));
        ASSERT_EQ(lord_->pClassData->number, kSwordfighter);
        lord_->items[2] = (u16)(kHeroCrest | 3 << 8);
        lord_->level = 12;
        gActionData.subjectIndex = lord_->index;
        gActionData.itemSlotIndex = 2;
        // As the item-use action leaves it: the map held, so the player's turn takes no key.
        LockGame();
        user_ = Proc_Start(kIdleParent, PROC_TREE(3));
        StartBmPromotion(user_);
    }
    static PromoSelectProc* Screen() { return reinterpret_cast<PromoSelectProc*>(Proc_Find(ProcScr_PromoSelect)); }
    static MenuProc* ClassMenu() {
        for (Proc* p = Proc_Find(sProc_Menu); p; p = Proc_FindAfter(sProc_Menu, p)) {
            MenuProc* menu = reinterpret_cast<MenuProc*>(p);
            if (menu->def && menu->def->rect.x == 1) return menu;
        }
        return nullptr;
    }
    static int MenuCount() { return CountProcs(sProc_Menu); }
    // Frames until the choice screen's slide is over (at most `limit`).
    static void UntilIdle(int limit = 120) {
        for (int i = 0; i < limit && Screen() && Screen()->slide != PROMO_SLIDE_IDLE; i++) Frames(1);
    }
    Proc* user_ = nullptr;
};

TEST_F(PromoScreenTest, ChooseTheSecondClassAfterANo) {
    StartOnTheChapter();
    for (int i = 0; i < 200 && !ClassMenu(); i++) Frames(1);
    PromoSelectProc* sel = Screen();
    ASSERT_NE(sel, nullptr);
    ASSERT_NE(ClassMenu(), nullptr);
    EXPECT_EQ(sel->classes[0], kHero);
    EXPECT_EQ(sel->classes[1], kSkyrider);
    EXPECT_EQ(sel->classes[2], 0);
    EXPECT_EQ(ClassMenu()->count, 2) << "no third item without both later routes";
    UntilIdle();
    EXPECT_EQ(sel->slide, PROMO_SLIDE_IDLE);
    EXPECT_EQ(sel->platformX, 280 - 13 * 12) << "the platform rests where the slide in stopped";

    Press(DPAD_DOWN);
    EXPECT_EQ(sel->shown, 1);
    EXPECT_NE(sel->slide, PROMO_SLIDE_IDLE);
    Press(A_BUTTON);
    EXPECT_EQ(MenuCount(), 1) << "A while sliding is ignored";
    UntilIdle();
    Press(A_BUTTON);
    Frames(2);
    ASSERT_EQ(MenuCount(), 2) << "the confirmation opens";
    Press(DPAD_DOWN);
    Press(A_BUTTON);   // No
    Frames(2);
    EXPECT_EQ(MenuCount(), 1);
    EXPECT_EQ(sel->shown, 1) << "back on the same option";
    EXPECT_EQ(ClassMenu()->current, 1);
    EXPECT_EQ(lord_->pClassData->number, kSwordfighter);

    Press(A_BUTTON);
    Frames(2);
    ASSERT_EQ(MenuCount(), 2);
    Press(A_BUTTON);   // Yes
    for (int i = 0; i < 2000 && Proc_Find(ProcScr_PromoHandler); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr) << "the promotion ends";
    EXPECT_EQ(lord_->pClassData->number, kSkyrider);
    EXPECT_EQ(lord_->level, 1);
    EXPECT_EQ(lord_->items[2] >> 8, 2) << "the crest lost one use";
    EXPECT_EQ(lord_->items[2] & 0xFF, kHeroCrest);
}

TEST_F(PromoScreenTest, BLeavesTheItemAndTheClass) {
    StartOnTheChapter();
    for (int i = 0; i < 200 && !ClassMenu(); i++) Frames(1);
    ASSERT_NE(ClassMenu(), nullptr);
    Press(B_BUTTON);
    for (int i = 0; i < 200 && Proc_Find(ProcScr_PromoHandler); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr);
    EXPECT_EQ(lord_->pClassData->number, kSwordfighter);
    EXPECT_EQ(lord_->level, 12);
    EXPECT_EQ(lord_->items[2], kHeroCrest | 3 << 8);
    EXPECT_EQ(gActionData.unitActionType, 0);
}

TEST_F(PromoScreenTest, OnePromotionNeedsNoScreen) {
    StartOnTheChapter();
    lord_->pClassData = GetClassData(kRider);
    bool shown = false;
    for (int i = 0; i < 2000 && Proc_Find(ProcScr_PromoHandler); i++) {
        Frames(1);
        shown = shown || Screen();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(lord_->pClassData->number, kHero);
    EXPECT_EQ(lord_->items[2] >> 8, 2);
}

TEST_F(PromoScreenTest, NoPromotionKeepsTheItem) {
    StartOnTheChapter();
    lord_->pClassData = GetClassData(kArmour);
    for (int i = 0; i < 100 && Proc_Find(ProcScr_PromoHandler); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr);
    EXPECT_EQ(lord_->pClassData->number, kArmour);
    EXPECT_EQ(lord_->items[2], kHeroCrest | 3 << 8);
}

}  // namespace

namespace {

// The trainee's promotion at the start of the preparations: the talk, then the choice screen
// (its two classes); B does nothing there, and the change takes no item.
TEST_F(PromoScreenTest, ATraineePromotesWithoutCancelOrItem) {
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    Frame(150);
    LockGame();
    Unit* trainee = PutUnit(40, kTrainee, kTraineeClass, 10);
    trainee->items[0] = (u16)(kHeroCrest | 3 << 8);
    user_ = Proc_Start(kIdleParent, PROC_TREE(3));
    StartTraineePromoScreen(user_);
    bool talked = false;
    for (int i = 0; i < 3000 && !ClassMenu(); i++) {
        // The talk's boxes go on with A.
        Frames(1, (i & 1) ? A_BUTTON : 0);
        talked = talked || Proc_Find(ProcScr_PromoSelectEvent);
    }
    EXPECT_TRUE(talked);
    ASSERT_NE(ClassMenu(), nullptr);
    Frames(1);
    PromoSelectProc* sel = Screen();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->classes[0], kSwordfighter);
    EXPECT_EQ(sel->classes[1], kRider);
    UntilIdle();
    Press(B_BUTTON);
    Frames(30);
    EXPECT_NE(Screen(), nullptr) << "B does nothing for a trainee";
    EXPECT_NE(ClassMenu(), nullptr);
    Press(A_BUTTON);
    Frames(2);
    Press(A_BUTTON);   // Yes
    for (int i = 0; i < 3000 && Proc_Find(ProcScr_PromoHandler); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr);
    EXPECT_EQ(trainee->pClassData->number, kSwordfighter);
    EXPECT_EQ(trainee->level, 1);
    EXPECT_EQ(trainee->items[0], kHeroCrest | 3 << 8) << "a trainee's promotion takes no item";
}

}  // namespace

namespace {

// From the preparations' item-use screen: the item in the screen's slot (2) loses one use.
struct FakeItemUseScreen {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;
    s32 slot;
};
const ProcCmd kFakeItemUse[] = {PROC_BLOCK, PROC_END};

TEST_F(PromoScreenTest, TheItemUseScreensSlotLosesOneUse) {
    ASSERT_NE(StartChapter(bmaptest::kChapterT00), nullptr);
    for (int i = 0; i < 3000 && gPlaySt.chapterTurnNumber == 0; i++) Frame();
    Frame(150);
    LockGame();
    Unit* rider = GetUnitFromCharId(kRiderChar);
    ASSERT_TRUE(UNIT_IS_VALID(rider));
    rider->pClassData = GetClassData(kRider);
    rider->items[2] = (u16)(kHeroCrest | 3 << 8);
    FakeItemUseScreen* screen = reinterpret_cast<FakeItemUseScreen*>(Proc_Start(kFakeItemUse, PROC_TREE(3)));
    screen->unit = rider;
    screen->slot = 2;
    StartPrepScreenPromotion(reinterpret_cast<Proc*>(screen));
    for (int i = 0; i < 3000 && Proc_Find(ProcScr_PromoHandler); i++) Frames(1);
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr);
    EXPECT_EQ(rider->pClassData->number, kHero);
    EXPECT_EQ(rider->items[2], kHeroCrest | 2 << 8);
    // A slot the screen cannot hold: no promotion at all.
    screen->slot = 7;
    StartPrepScreenPromotion(reinterpret_cast<Proc*>(screen));
    EXPECT_EQ(Proc_Find(ProcScr_PromoHandler), nullptr);
}

}  // namespace
