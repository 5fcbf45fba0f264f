// The node menu's shop items: never on the story node, only with a list on the lord's node,
// the secret shop only after the story; the shop visit's kind and chosen character as the
// preparation screens read them.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bmap/playst.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/wmmenu.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"

namespace {

class WmMenuTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        GmDataInit();
        std::memset(&gPlaySt, 0, sizeof gPlaySt);
        gPlaySt.route = 1;
    }
};

TEST_F(WmMenuTest, ShopItemsOfTheLordsNode) {
    const struct {
        const char* what;
        int lord, story;
        u8 complete;
        u8 armory, vendor, secret;
    } cases[] = {
        {"node 1 with its three lists, story elsewhere", 1, 2, 0, MENU_ENABLED, MENU_ENABLED, MENU_NOTSHOWN},
        {"the same after the story: the secret shop too", 1, 2, 0x04, MENU_ENABLED, MENU_ENABLED, MENU_ENABLED},
        {"node 1 as the story node: no shop", 1, 1, 0x04, MENU_NOTSHOWN, MENU_NOTSHOWN, MENU_NOTSHOWN},
        {"node 0 without lists", 0, 2, 0x04, MENU_NOTSHOWN, MENU_NOTSHOWN, MENU_NOTSHOWN},
    };
    for (const auto& c : cases) {
        SetUp();
        for (int n = 0; n < 7; n++) gGmData.nodes[n].state = 1;
        gGmData.nodes[c.story].state |= 2;
        gGmData.units[0].location = (u8)c.lord;
        gPlaySt.chapterStateBits = c.complete;
        EXPECT_EQ(WMMenu_IsArmoryAvailable(nullptr, 0), c.armory) << c.what;
        EXPECT_EQ(WMMenu_IsVendorAvailable(nullptr, 0), c.vendor) << c.what;
        EXPECT_EQ(WMMenu_IsSecretShopAvailable(nullptr, 0), c.secret) << c.what;
    }
}

TEST_F(WmMenuTest, TheNodeMenuSitsAwayFromTheCursor) {
    gGmData.xCamera = 0;
    gGmData.xCursor = 151 * 256;
    EXPECT_EQ(WMMenu_NodeMenuX(), 19);
    gGmData.xCursor = 152 * 256;
    EXPECT_EQ(WMMenu_NodeMenuX(), 1);
    gGmData.xCamera = 100;
    gGmData.xCursor = 240 * 256;
    EXPECT_EQ(WMMenu_NodeMenuX(), 19);
}

TEST_F(WmMenuTest, TheVisitsKindChosenCharacterAndItemPages) {
    EXPECT_EQ(FindGMapBaseMenu(), nullptr);
    EXPECT_EQ(GetGMapBaseMenuKind(), 0);
    EXPECT_EQ(GetGMapBaseMenuPid(), 0) << "no visit";
    SetGMapBaseMenuPid(5);   // nothing to keep it
    SetGMapBaseMenuListPage(3);
    EXPECT_EQ(GetGMapBaseMenuListPage(), 0);
    StartGMapBaseMenu(2, nullptr);
    ASSERT_NE(FindGMapBaseMenu(), nullptr);
    EXPECT_EQ(GetGMapBaseMenuKind(), 2);
    EXPECT_EQ(GetGMapBaseMenuPid(), -1) << "none chosen yet";
    SetGMapBaseMenuPid(3);
    EXPECT_EQ(GetGMapBaseMenuPid(), 3);
    // The items list and the supply each keep their own page for the next visit of the screen.
    EXPECT_EQ(GetGMapBaseMenuListPage(), 0);
    EXPECT_EQ(GetGMapBaseMenuSupplyPage(), 0);
    SetGMapBaseMenuListPage(4);
    SetGMapBaseMenuSupplyPage(7);
    EXPECT_EQ(GetGMapBaseMenuListPage(), 4);
    EXPECT_EQ(GetGMapBaseMenuSupplyPage(), 7);
}

}  // namespace
