// The triangle attack: when the scene may go on, which partner looks are loaded, and the
// triangle quake's hold on the background semaphore.
#include <gtest/gtest.h>
#include <cstring>
#include "game/banim/ekrtriangle.h"
#include "game/bmap/battle.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "tools/testcart/cart_triangle.h"

namespace {

struct Scene {
    ClassData attackerClass{}, partnerClass{};
    BattleUnit attacker{};
    Unit partners[2]{};
    Anim* right = nullptr;
    Scene(int cls, u16 weapon, int partnerCls) {
        Proc_Init();
        AnimClearAll();
        for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
        gAnims[0] = AnimCreate(AnimScr_BanimEmpty, 100);
        right = AnimCreate(AnimScr_BanimEmpty, 100);
        right->state2 |= 1 << 9;
        gAnims[2] = right;
        attackerClass.number = (u8)cls;
        partnerClass.number = (u8)partnerCls;
        attacker.unit.pClassData = &attackerClass;
        attacker.weaponBefore = weapon;
        gpEkrBattleUnitRight = &attacker;
        for (Unit& u : partners) u.pClassData = &partnerClass;  // no items: no weapon
        gpEkrTriangleUnits[0] = &partners[0];
        gpEkrTriangleUnits[1] = &partners[1];
        gBanimTriAtkPalettes[0] = gBanimTriAtkPalettes[1] = nullptr;
        gEfxBgSemaphore = 0;
        gEkrDistanceType = 0;
    }
    ~Scene() {
        AnimClearAll();
        Proc_Init();
        gpEkrTriangleUnits[0] = gpEkrTriangleUnits[1] = nullptr;
        gpEkrBattleUnitRight = nullptr;
        gEfxBgSemaphore = 0;
    }
    static void Frame() { Proc_Run(gProcTreeRootArray[3]); }
};

// The frame in which the scene may go on: at once (the choice's frame), unless the attacker's
// own animation takes part (a flyer of class 0x48, an armoured attacker throwing its axe): then
// at the variant's frame 67 or 91, which runs one frame after the choice.
TEST(EkrTriangle, TheSceneGoesOnWhenTheAttackerAllows) {
    struct {
        const char* what;
        int cls;
        u16 weapon;
        int partnerCls, frame, lastFrame;
    } const kCases[] = {
        {"armour without the thrown axe", 9, 0x01, 9, 1, 1 + 120},
        {"armour with the thrown axe", 9, 0x28, 9, 1 + 91, 1 + 120},
        {"promoted armour with the thrown axe", 12, 0x0128, 11, 1 + 91, 1 + 120},
        {"flying knight", 0x48, 0x14, 0x48, 1 + 67, 1 + 67},
        {"another flyer", 0x49, 0x14, 0x48, 1, 1 + 67},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Scene s(c.cls, c.weapon, c.partnerCls);
        NewEkrTriangle(s.right);
        EXPECT_FALSE(CheckEkrTriangleInvalid());
        int frame = 0, last = 0;
        for (int f = 1; f <= 150; f++) {
            Scene::Frame();
            if (!frame && CheckEkrTriangleInvalid()) frame = f;
            if (CountProcs(ProcScr_ekrTriPegasusKnight) || CountProcs(ProcScr_ekrTriArmorKnight)) last = f;
        }
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(last, c.lastFrame);
        EXPECT_EQ(gEfxBgSemaphore, 0);
    }
}

// Partners without a weapon are drawn with the lance (armour) or non-sword (flyer) look.
TEST(EkrTriangle, UnarmedPartnersUseTheLanceLooks) {
    {
        Scene s(9, 0x01, 11);
        NewEkrTriangle(s.right);
        Scene::Frame();  // the choice
        Scene::Frame();  // the approach loads both images
        EXPECT_EQ(gBuf_Banim[0], kTestCartTriImageByte(6));     // Img_TriGenerialLanceOBJ
        EXPECT_EQ(gBuf_Banim[2048], kTestCartTriImageByte(6));
    }
    {
        Scene s(0x48, 0x14, 0x49);
        NewEkrTriangle(s.right);
        for (int f = 0; f < 12; f++) Scene::Frame();
        EXPECT_EQ(gBuf_Banim[0], kTestCartTriImageByte(2));     // Img_TriFalconKnightLanceOBJ
    }
}

// The quake holds the background semaphore while it shakes; a scene that ends it in the
// middle of the shake does not leave the semaphore raised.
TEST(EkrTriangle, QuakeReleasesTheSemaphore) {
    for (bool endEarly : {false, true}) {
        SCOPED_TRACE(endEarly);
        Scene s(9, 0x01, 9);
        Proc* quake = NewEfxTriangleQUAKE(s.right, 10);
        EXPECT_EQ(gEfxBgSemaphore, 1);
        for (int f = 0; f < (endEarly ? 3 : 12); f++) Scene::Frame();
        if (endEarly) {
            EXPECT_EQ(gEfxBgSemaphore, 1);
            Proc_End(quake);
        }
        EXPECT_EQ(gEfxBgSemaphore, 0);
        EXPECT_EQ(CountProcs(ProcScr_efxTriangleQUAKE), 0);
        EXPECT_EQ(CountFreeProcs(), 64);
    }
}

}  // namespace
