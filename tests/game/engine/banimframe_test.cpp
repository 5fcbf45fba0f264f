// The battle scene's anims: creation from the mode table, round switches, sheet uploads and
// the command bytes their scripts queue.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/banim/ekrstatus.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tools/testcart/cart_anims.h"

namespace {

class BanimTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        AnimClearAll();
        InitOam(0);
        const BanimRow* row = HlvPtr<const BanimRow>(kRomBanimTable);
        LZ77UnComp(HlvPtr<const void>(row->modes), modes);
        LZ77UnComp(HlvPtr<const void>(row->script), script);
        for (int side = 0; side < 2; side++) {
            gBanimModeTables[side] = reinterpret_cast<const BanimModeRow*>(modes);
            gBanimOamFrames[side] = HlvPtr<const void>(kTestCartAnimsArea);
            gBanimDoneFlag[side] = 0;
            gBanimLastSheet[side] = nullptr;
            gBanimSheetFrozen[side] = 0;
            gBanimValid[side] = 1;
        }
        gBanimScrLeft = gBanimScrRight = reinterpret_cast<const u32*>(script);
        gEkrDistanceType = 0;
        gEkrBgPosition = 0;
        gCtrlC01Blocking = 0;
        gEfxTeonoState = 0;
        for (u16& r : gAnimRoundData) r = 0xFFFF;
        gFrameTmRegisterConfig.count = 0;
        gFrameTmRegisterConfig.totalBytes = 0;
    }
    void Frame() {
        gOamHiPutIt = gOam;
        gOamAffinePutId = 0;
        AnimUpdateAll();
        BattleAIS_ExecCommands();
    }
    const u32* Script(int index) { return reinterpret_cast<const u32*>(script + reinterpret_cast<u32*>(script)[index]); }
    int Word(const Anim* anim, int index) { return (int)(anim->pScrCurrent - Script(index)); }
    // Queues one byte on an anim as its script would and runs the interpreter.
    void Exec(Anim* anim, std::initializer_list<int> bytes) {
        anim->commandQueueSize = 0;
        for (int b : bytes) anim->commandQueue[anim->commandQueueSize++] = (u8)b;
        anim->state2 |= ANIM_EVENT_COMMAND;
        BattleAIS_ExecCommands();
    }
    alignas(4) u8 modes[256];
    alignas(4) u8 script[512];
};

TEST_F(BanimTest, MainAnimsComeFromTheModeTable) {
    InitMainAnims();
    struct {
        int x, priority;
        u16 oam2, events;
        const u32* script;
    } const kWant[4] = {
        {92, 50, 0x7A00, 0x400, Script(0)},
        {92, 40, 0x7A00, 0x500, Script(1)},
        {148, 50, 0x9B00, 0x600, Script(0)},
        {148, 40, 0x9B00, 0x700, Script(1)},
    };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        Anim* anim = gAnims[i];
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->xPosition, kWant[i].x);
        EXPECT_EQ(anim->yPosition, kBanimAnimY);
        EXPECT_EQ(anim->drawLayerPriority, kWant[i].priority);
        EXPECT_EQ(anim->oam2Base, kWant[i].oam2);
        EXPECT_EQ(anim->state2, kWant[i].events);
        EXPECT_EQ(anim->pScrStart, kWant[i].script);
        EXPECT_EQ(anim->currentRoundType, 6);
        EXPECT_EQ(GetAnimPosition(anim), i / 2);
        EXPECT_EQ(GetAISLayerId(anim), i % 2);
    }
    EXPECT_EQ(GetAnimAnotherSide(gAnims[1]), gAnims[2]);
    EXPECT_EQ(gEkrXPosReal[1], 148);
}

// The far layouts: the scene's first frame draws the side the camera shows first where the
// opening's zoom left it (the camera offset is the one the first state sets); at long range
// the other side waits off screen.
TEST_F(BanimTest, FarLayoutsStartWhereTheZoomEnded) {
    struct {
        int type, initPosReal, bgPosition;
        int leftX, rightX;
    } const kCases[] = {
        {1, 1, 0, 68 - 32, 172},
        {1, 0, -32, 68, 172 + 32},
        {2, 1, 0, kBanimOffScreenX, 172},
        {2, 0, -240, 68, kBanimOffScreenX},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " first " << c.initPosReal);
        SetUp();
        gEkrDistanceType = (s16)c.type;
        gEkrInitPosReal = c.initPosReal;
        gEkrBgPosition = c.bgPosition;
        InitMainAnims();
        EXPECT_EQ(gAnims[0]->xPosition, c.leftX);
        EXPECT_EQ(gAnims[1]->xPosition, c.leftX);
        EXPECT_EQ(gAnims[2]->xPosition, c.rightX);
        EXPECT_EQ(gAnims[3]->xPosition, c.rightX);
        EXPECT_EQ(gAnims[0]->currentRoundType, 8);
    }
}

TEST_F(BanimTest, DistanceTypesPlaceAndHideTheSides) {
    gEkrDistanceType = 4;
    gBanimValid[1] = 0;
    InitMainAnims();
    EXPECT_TRUE(gAnims[0]->state & ANIM_STATE_HIDDEN);
    EXPECT_TRUE(gAnims[1]->state & ANIM_STATE_HIDDEN);
    EXPECT_EQ(gAnims[2], nullptr);
    SetAnimStateUnHidden(0);
    SetAnimStateHidden(5);   // not a side: nothing
    EXPECT_FALSE(gAnims[0]->state & ANIM_STATE_HIDDEN);
}

TEST_F(BanimTest, ScriptRunsThroughItsCommandBytesAndEndsTheSide) {
    gBanimValid[1] = 0;
    gAnimRoundData[0] = 0x0000;   // the left side's first round: type 0
    InitMainAnims();
    Anim* front = gAnims[0];
    Anim* back = gAnims[1];

    Frame();   // the frame: its sheet goes to object VRAM at the anim's tile
    ASSERT_EQ(gFrameTmRegisterConfig.count, 1u);
    EXPECT_EQ(gFrameTmRegister[0].dst, kBanimObjVram + 32 * 0x200);
    EXPECT_EQ(gFrameTmRegister[0].size, kBanimImageBufSize);
    EXPECT_EQ(HlvPtr<u8>(kBanimImageBufLeft)[32 * 5], 5);
    Frame();   // 1: no hit awaited, on at once
    EXPECT_EQ(Word(front, 0), 4);
    Frame();   // 2: waits for the hit-sync
    Frame();
    EXPECT_EQ(Word(front, 0), 4);
    front->state3 |= BANIM_FLAG_HIT_SYNC;
    Frame();
    EXPECT_EQ(Word(front, 0), 5);
    EXPECT_FALSE(front->state3 & BANIM_FLAG_HIT_SYNC);
    Frame();   // 13: both anims switch to the first round (type 0)
    EXPECT_EQ(front->pScrStart, Script(2));
    EXPECT_EQ(back->pScrStart, AnimScr_BanimEmpty);
    EXPECT_EQ(front->currentRoundType, 0);
    EXPECT_EQ(front->roundCount, 1);
    EXPECT_EQ(back->roundCount, 1);
    EXPECT_EQ(front->drawLayerPriority, 60);
    EXPECT_EQ(front->oam2Base & 0x0C00, 0x0800);
    EXPECT_TRUE(front->state3 & BANIM_FLAG_ROUND_RUNNING);
    Frame();   // 113
    EXPECT_EQ(front->drawLayerPriority, 20);
    Frame();   // 19 holds until the thrown weapon is back
    Frame();
    EXPECT_EQ(Word(front, 2), 1);
    gEfxTeonoState = 1;
    Frame();
    EXPECT_EQ(Word(front, 2), 2);
    EXPECT_EQ(gEfxTeonoState, 0);
    EXPECT_EQ(gBanimDoneFlag[0], 0);
    Frame();   // stop, and no next round: the side is done
    EXPECT_EQ(gBanimDoneFlag[0], 1);
    EXPECT_EQ(gBanimDoneFlag[1], 0);
}

TEST_F(BanimTest, CommandBytes) {
    InitMainAnims();
    gAnimRoundData[0] = 0x0001;
    gAnimRoundData[1] = 0x0004;
    Anim* left = gAnims[0];
    Anim* right = gAnims[2];
    const u32* at = left->pScrCurrent + 3;
    struct Case {
        const char* what;
        std::initializer_list<int> bytes;
        void (*setup)();
        int moved;          // words the script moved on (-1: back to its start)
        int priority;       // -1: unchanged
    };
    const Case kCases[] = {
        {"114", {114}, nullptr, 0, 100},
        {"113", {113}, nullptr, 0, 20},
        {"last queued first", {113, 114}, nullptr, 0, 20},
        {"2 without the sync", {2}, nullptr, 0, -1},
        {"24 with the sync", {24}, [] { gAnims[0]->state3 |= BANIM_FLAG_HIT_SYNC; }, 1, 140},
        {"19 without the release", {19}, nullptr, 0, -1},
        {"1 in the scene's intro", {1}, [] { gCtrlC01Blocking = 1; }, -1, -1},
        {"1 while the hit is awaited", {1}, [] { gAnims[0]->state3 |= BANIM_FLAG_ROUND_RUNNING; }, 0, -1},
        {"1 after the hit", {1}, [] { gAnims[0]->state3 |= BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE; }, 1, -1},
        {"3 with its effect over at once", {3}, nullptr, 1, -1},
        {"4 and 5 go on", {4}, nullptr, 1, -1},
        {"a sound byte", {30}, nullptr, 0, -1},
        {"past the table", {200}, nullptr, 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        left->pScrCurrent = at;
        left->drawLayerPriority = 50;
        left->state3 = 0;
        gCtrlC01Blocking = 0;
        if (c.setup) c.setup();
        Exec(left, c.bytes);
        if (c.moved < 0) EXPECT_EQ(left->pScrCurrent, left->pScrStart);
        else EXPECT_EQ(left->pScrCurrent - at, c.moved);
        EXPECT_EQ(left->drawLayerPriority, c.priority < 0 ? 50 : c.priority);
        EXPECT_EQ(left->commandQueueSize, 0);
        EXPECT_FALSE(left->state2 & ANIM_EVENT_COMMAND);
    }
    gCtrlC01Blocking = 0;
    // 24 also gives attribute-2 bits 10-11 the value 1.
    EXPECT_EQ(left->oam2Base & 0x0C00, 0x0400);
    // 6: the other side's front anim waits hidden for its next round, when it has one.
    Exec(left, {6});
    EXPECT_TRUE(right->state3 & BANIM_FLAG_HIDDEN_UNTIL_NEXT);
    // Its stop then switches the right side to that round (type 4).
    right->state2 |= ANIM_EVENT_STOP;
    BattleAIS_ExecCommands();
    EXPECT_EQ(right->currentRoundType, 4);
    EXPECT_EQ(gAnims[3]->currentRoundType, 4);
    EXPECT_EQ(right->roundCount, 1);
    EXPECT_FALSE(right->state3 & BANIM_FLAG_HIDDEN_UNTIL_NEXT);
}

// A melee hit (the hit commands 8-12 and 26 of a front anim) hands the struck side its hit, as a
// spell does: its wait for the hit (command 1) can end, and its hit-sync wait. A back layer's
// hit command hands over nothing.
TEST_F(BanimTest, AHitCommandHandsTheStruckSideItsHit) {
    InitMainAnims();
    gAnimRoundData[0] = 0x0000;
    gAnimRoundData[1] = 0x0006;
    Anim* right = gAnims[2];
    for (int cmd : {8, 12, 26}) {
        SCOPED_TRACE(cmd);
        right->state3 = BANIM_FLAG_ROUND_RUNNING;
        Exec(gAnims[1], {cmd});
        EXPECT_EQ(right->state3 & (BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE), 0) << "the back layer";
        Exec(gAnims[0], {cmd});
        EXPECT_EQ(right->state3 & (BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE), BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE);
        // The struck side's wait now ends (no HP bar or spell runs here).
        gEkrHpBarCount = 0;
        gEfxSpellAnimExists = 0;
        const u32* waiting = right->pScrCurrent;
        Exec(right, {1});
        EXPECT_EQ(right->pScrCurrent, waiting + 1);
        EXPECT_FALSE(right->state3 & BANIM_FLAG_HIT_DONE);
        right->pScrCurrent = waiting;
    }
    Proc_Init();
}

// Command 3 first ends the debuff pulses (status values with bit 2 or 3) of both sides; the
// poison and other low values stay; without flashing tasks nothing is read or kept.
TEST_F(BanimTest, SpecialEffectCommandClearsTheDebuffStatuses) {
    InitMainAnims();
    NewEfxStatusUnit(gAnims[0]);
    NewEfxStatusUnit(gAnims[2]);
    struct {
        int left, right, wantLeft, wantRight;
    } const kCases[] = {{4, 1, 0, 1}, {8, 12, 0, 0}, {2, 3, 2, 3}, {0, 13, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right);
        SetUnitEfxDebuff(gAnims[0], c.left);
        SetUnitEfxDebuff(gAnims[2], c.right);
        gAnims[0]->state3 = 0;
        Exec(gAnims[0], {3});
        EXPECT_EQ(GetUnitEfxDebuff(gAnims[0]), c.wantLeft);
        EXPECT_EQ(GetUnitEfxDebuff(gAnims[2]), c.wantRight);
    }
    EndAllEfxStatusUnits();
    EXPECT_EQ(GetUnitEfxDebuff(gAnims[0]), 0);
    SetUnitEfxDebuff(gAnims[0], 4);
    Exec(gAnims[0], {3});
    EXPECT_EQ(GetUnitEfxDebuff(nullptr), 0);
}

// A side's animation row is loaded from the table by its index; an index past the table, or
// data that would not fit the side's buffers, leaves the side without scripts: its anims show
// nothing and the scene goes on.
TEST_F(BanimTest, UpdateBanimFrameLoadsOnlyRowsThatFit) {
    gBanimIdx[0] = 0;
    gBanimIdx[1] = 500;
    gBanimFactionPal[0] = 1;
    gBanimUniquePal[0] = gBanimUniquePal[1] = -1;
    gBanimTriAtkPalettes[0] = gBanimTriAtkPalettes[1] = nullptr;
    UpdateBanimFrame();
    ASSERT_NE(gBanimScrLeft, nullptr);
    EXPECT_EQ(memcmp(gBanimModeTables[0], modes, 16), 0);
    EXPECT_EQ(gBanimScrRight, nullptr);
    // The left colours: the row's second palette (the enemy's), in object palette 7.
    EXPECT_EQ(gPaletteBuffer[(16 + 7) * 16 + 1], 0x41);
    InitMainAnims();
    ASSERT_NE(gAnims[2], nullptr);
    EXPECT_EQ(gAnims[2]->pScrStart, AnimScr_BanimEmpty);
    EXPECT_NE(gAnims[0]->pScrStart, AnimScr_BanimEmpty);
}

TEST_F(BanimTest, RoundAccessorsReadTheListBySide) {
    InitMainAnims();
    gAnimRoundData[0] = 0x1001;   // left: critical attack with the freeze flag
    gAnimRoundData[1] = 0x0008;
    gAnimRoundData[2] = 0x0004;
    Anim* left = gAnims[0];
    EXPECT_EQ(GetAnimNextRoundType(left), 1);
    EXPECT_EQ(GetAnimRoundType(left), -1);
    EXPECT_EQ(GetAnimNextRoundTypeAnotherSide(left), 8);
    left->roundCount = 1;
    EXPECT_EQ(GetAnimRoundType(left), 1);
    EXPECT_EQ(GetAnimRoundFlags(left), 0x1000);
    EXPECT_EQ(GetAnimRoundTypeAnotherSide(left), 8);
    EXPECT_EQ(GetAnimNextRoundType(left), 4);
    EXPECT_EQ(GetAnimNextRoundTypeAnotherSide(left), -1);
    struct {
        int type, miss, one, two, crit;
    } const kTypes[] = {{0, 0, 0, 1, 0}, {1, 0, 0, 1, 1}, {3, 0, 0, 1, 1}, {4, 1, 0, 0, 0}, {5, 1, 0, 0, 0},
                        {6, 0, 1, 0, 0}, {8, 0, 1, 0, 0}, {9, 0, 0, 1, 0}};
    for (const auto& t : kTypes) {
        left->currentRoundType = (u8)t.type;
        EXPECT_EQ(CheckRoundMiss(t.type), t.miss) << t.type;
        EXPECT_EQ(CheckRound1(t.type), t.one) << t.type;
        EXPECT_EQ(CheckRound2(t.type), t.two) << t.type;
        EXPECT_EQ(CheckRoundCrit(left), t.crit) << t.type;
    }
}

TEST_F(BanimTest, SwitchGivesEachSideItsImageBufferAndAdvanceSkipsFrames) {
    InitMainAnims();
    gAnims[2]->timer = 9;
    gAnims[2]->state2 |= ANIM_EVENT_FRAME | ANIM_EVENT_COMMAND;
    SwitchAISFrameDataFromBARoundType(gAnims[2], 0);
    SwitchAISFrameDataFromBARoundType(gAnims[0], 0);
    EXPECT_EQ((u8*)gAnims[2]->pImgSheetBuf - (u8*)gAnims[0]->pImgSheetBuf, 0x2000);
    EXPECT_EQ(gAnims[2]->timer, 0);
    EXPECT_EQ(gAnims[2]->state2, 0x600);

    const u32 frames[] = {AnimScrFrame3(1, 0), 0, 0x100, AnimScrFrame3(1, 1), 0, 0x140, AnimScrQueue(5), AnimScrStop()};
    Anim* anim = gAnims[0];
    anim->pScrStart = anim->pScrCurrent = frames;
    anim->currentRoundType = 7;
    AnimScrAdvance(anim);
    EXPECT_EQ(anim->pScrCurrent, frames + 3);
    anim->pScrCurrent = frames;
    anim->currentRoundType = 2;   // only modes 6-8
    AnimScrAdvance(anim);
    EXPECT_EQ(anim->pScrCurrent, frames);
}

TEST_F(BanimTest, FrozenSheetsAreNotUploaded) {
    gBanimValid[1] = 0;
    gBanimSheetFrozen[0] = 1;
    InitMainAnims();
    Frame();
    EXPECT_EQ(gFrameTmRegisterConfig.count, 0u);
    EXPECT_FALSE(gAnims[0]->state2 & ANIM_EVENT_FRAME);
}

}  // namespace
