/*
 * Checks the shop at three depths against one unit placed by the fixture. The price tests call the
 * item functions directly and change only global state, while the list tests move the shared
 * sShopState through ShopRegisterList and repeated calls of Shop_TryMoveHandPage. The trade tests
 * call the buy and sell handlers on an opened shop proc without running any frames, and the convoy
 * test plays the whole screen with key presses. An item is a halfword with its index in the low
 * byte and its uses in the high byte, so 10 << 8 means ten uses left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/bmap/convoy.h"
#include "game/bmap/item.h"
#include "game/engine/proc.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/ui/shop.h"
#include "port/hlv_globals.h"
#include "tests/game/prep/prep_fixture.h"

namespace {

using namespace bmmaptest;

constexpr int kIronSword = 0x01, kEverblade = 0x05, kIronLance = 0x14, kLockpick = 0x6B, kVulnerary = 0x6C;
constexpr int kSilverCard = 0x73, kEmblem = 0x74;

// Every test starts with an Iron Sword in slot 0, a Lockpick in slot 1 and an empty convoy. Tests
// rely on those slots: a sale with head 0 sells the sword, and slot 2 is free for the card.
class ShopTest : public preptest::PrepScreenTest {
protected:
    void SetUp() override {
        PrepScreenTest::SetUp();
        SetLang(1);
        ResetText();
        ClearSupplyItems();
        pick_ = PutClassUnit(3, kPickChar, 4, 1, 5, {kIronSword, kLockpick}, true);
    }
    // The item table is global and one test changes its cost. Restoring the entry here, not in
    // that test's body, keeps the change from reaching later tests whichever way the body ends.
    void TearDown() override {
        gItemData[kEverblade] = savedEverblade_;
        PrepScreenTest::TearDown();
    }
    // Hands back the shop proc before any frame has run, so a test can set fields such as head and
    // call a handler directly.
    ShopProc* Open(Unit* unit, const u16* goods) {
        Proc* parent = Proc_Start(kIdle, PROC_TREE(3));
        return StartShopScreen(unit, goods, SHOP_KIND_ARMORY, parent);
    }
    // Static, so that the script outlives the call to Open while the parent proc still points into
    // it.
    static constexpr ProcCmd kIdle[] = {PROC_CMD(PROC_OP_BLOCK, 0, nullptr), PROC_CMD(PROC_OP_DELETE, 0, nullptr)};
    Unit* pick_ = nullptr;
    // Copied when the fixture object is built, before SetUp and the test body, so it holds the
    // entry as it was before any change.
    ItemData savedEverblade_ = gItemData[kEverblade];
};

TEST_F(ShopTest, PurchasePricesByPreparationsCardAndBuyer) {
    struct Case {
        const char* what;
        int item;
        bool prep;
        bool card;
        bool unit;
        int price;
    };
    // An Iron Sword costs 10 a use: 460 when new, 100 with ten uses left. Preparations add half
    // (460 to 690) and the card halves the result (690 to 345). The last case keeps 200 with only
    // three uses, since an unbreakable item has one cost whatever its uses byte says.
    const Case cases[] = {
        {"battle map", MakeNewItem(kIronSword), false, false, true, 460},
        {"uses left count", kIronSword | 10 << 8, false, false, true, 100},
        {"preparations", MakeNewItem(kIronSword), true, false, true, 690},
        {"preparations and the card", MakeNewItem(kIronSword), true, true, true, 345},
        {"the card on the map", MakeNewItem(kIronSword), false, true, true, 230},
        {"no buyer: no halving", MakeNewItem(kIronSword), true, true, false, 690},
        {"unbreakable: the fixed cost", kEverblade | 3 << 8, false, false, true, 200},
    };
    for (const Case& c : cases) {
        gBmSt.gameStateBits = c.prep ? 0x10 : 0;
        // Slot 2 is written in every case, so a card from one case cannot lower the price in the
        // next. In the case without a buyer the card is still in this inventory, which shows that
        // the discount follows the unit passed in.
        pick_->items[2] = c.card ? (u16)MakeNewItem(kSilverCard) : 0;
        EXPECT_EQ(GetItemPurchasePrice(c.unit ? pick_ : nullptr, c.item), c.price) << c.what;
    }
}

TEST_F(ShopTest, APriceAboveSixteenBitsIsKeptWhole) {
    // 50,000 fixed: the preparations' price is 75,000, not 75,000 mod 65,536.
    gItemData[kEverblade].costPerUse = 50000;
    // The preparations bit stays set for the sale check too: 25,000 is half of 50,000, so the
    // markup applies to buying only.
    gBmSt.gameStateBits = 0x10;
    EXPECT_EQ(GetItemPurchasePrice(pick_, MakeNewItem(kEverblade)), 75000);
    EXPECT_EQ(GetItemSellPrice(MakeNewItem(kEverblade)), 25000);
}

TEST_F(ShopTest, SellPricesAndWhatCanBeSold) {
    struct Case {
        int item;
        int price;
        bool sellable;
    };
    // A sale pays half the value of the uses left: 45 uses x 10 / 2 = 225. Price and sellability
    // are separate answers, as the fourth case shows with a price of 250 on an item that cannot be
    // sold.
    const Case cases[] = {
        {MakeNewItem(kIronSword), 230, true},
        {kIronSword | 45 << 8, 225, true},
        {MakeNewItem(kLockpick), 150, true},
        {MakeNewItem(kEmblem), 250, false},        // attribute 0x10
        {kVulnerary | 0 << 8, 0, false},           // no uses left: nothing to pay
        {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetItemSellPrice(c.item), c.price) << std::hex << c.item;
        EXPECT_EQ(IsItemSellable(c.item) != 0, c.sellable) << std::hex << c.item;
    }
}

TEST_F(ShopTest, TheGoodsAreCopiedUpToTheirEndAndNeverPastTwenty) {
    // Five entries more than the limit, so a copy that ran on would show up as a count above 20
    // while still reading inside the vector.
    std::vector<u16> longList(25, kIronLance);   // no end mark within 25
    std::vector<u16> twenty(20, kIronLance);
    twenty.push_back(0);
    const u16 three[] = {kIronSword, kIronLance, kLockpick, 0};
    struct Case {
        const char* what;
        const u16* list;
        int count;
    };
    const Case cases[] = {
        {"null: the six defaults", nullptr, 6},
        {"three", three, 3},
        {"twenty and the end", twenty.data(), 20},
        {"no end mark", longList.data(), 20},
    };
    for (const Case& c : cases) {
        ShopProc* shop = Open(pick_, c.list);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->goodsCount, c.count) << c.what;
        EXPECT_EQ(shop->goods[c.count], 0) << c.what;
        // The slot after the last possible good must be 0 as well, so that a full list still has
        // an end mark.
        EXPECT_EQ(shop->goods[kShopGoodsMax], 0) << c.what;
        // Goods have full uses.
        EXPECT_EQ(GetItemUses(shop->goods[0]), GetItemMaxUses(shop->goods[0])) << c.what;
        Proc_Init();
    }
    ShopProc* shop = Open(nullptr, nullptr);
    // Compared by index alone, because the shop's copy also carries uses in the high byte.
    for (int i = 0; i < 6; i++) EXPECT_EQ(GetItemIndex(shop->goods[i]), gDefaultShopInventory[i]);
}

TEST_F(ShopTest, TwentyGoodsScrollOneRowAtATimeAndNeverWrap) {
    std::vector<u16> goods(20, kIronLance);
    goods.push_back(0);
    ShopProc* shop = Open(pick_, goods.data());
    ShopRegisterList(shop, 0, 0, shop->goodsCount, [](ShopProc*, int) {});
    // Plays one key press to its end. The key is released before the loop, since a key still held
    // could start another step when the scroll finishes.
    auto press = [](u16 key) {
        gKeyStatusPtr->repeatedKeys = key;
        gKeyStatusPtr->newKeys = key;
        Shop_TryMoveHandPage();
        gKeyStatusPtr->repeatedKeys = gKeyStatusPtr->newKeys = 0;
        while (ShopIsScrolling()) Shop_TryMoveHandPage();
    };
    // Up on the first row stays (no wrap).
    press(DPAD_UP);
    EXPECT_EQ(sShopState.head, 0);
    EXPECT_EQ(sShopState.top, 0);
    for (int i = 1; i < 20; i++) {
        press(DPAD_DOWN);
        EXPECT_EQ(sShopState.head, i);
        // Five rows show at once. At i = 4 the list scrolls to top 1 and the hand stays on row 3;
        // at i = 18 top reaches 15, its limit (20 - 5), so the last press moves the hand itself to
        // row 4.
        const int row = sShopState.head - sShopState.top;
        // The hand keeps a row from the bottom until the last goods show.
        EXPECT_EQ(row, i < 4 ? i : (i < 19 ? 3 : 4)) << i;
        EXPECT_EQ(sShopState.scroll, sShopState.top * 16);
    }
    EXPECT_EQ(sShopState.top, 15);
    press(DPAD_DOWN);
    EXPECT_EQ(sShopState.head, 19);
    // Nineteen presses, exactly enough to go from 19 to 0.
    for (int i = 18; i >= 0; i--) press(DPAD_UP);
    EXPECT_EQ(sShopState.head, 0);
    EXPECT_EQ(sShopState.top, 0);
}

TEST_F(ShopTest, AOneRowScrollTakesFourFrames) {
    std::vector<u16> goods(8, kIronLance);
    goods.push_back(0);
    ShopProc* shop = Open(pick_, goods.data());
    // Starts the hand at item 3 with top 0, the lowest row it holds while more goods follow, so
    // the next Down has to scroll.
    ShopRegisterList(shop, 3, 0, shop->goodsCount, [](ShopProc*, int) {});
    gKeyStatusPtr->repeatedKeys = DPAD_DOWN;
    Shop_TryMoveHandPage();
    gKeyStatusPtr->repeatedKeys = 0;
    // Starts at 1 because the call that took the key already moved the list.
    int frames = 1;
    while (ShopIsScrolling()) {
        Shop_TryMoveHandPage();
        frames++;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(sShopState.top, 1);
}

TEST_F(ShopTest, APurchaseAndASaleMoveTheGoldAndTheInventory) {
    gPlaySt.partyGold = 1000;
    const u16 goods[] = {kIronLance, 0};
    ShopProc* shop = Open(pick_, goods);
    shop->head = 0;
    HandleShopBuyAction(shop);
    // The lance costs 360. This handler takes the gold and records the action but does not put the
    // lance in the inventory: after the sale below, slot 1 is empty and the count is 1.
    EXPECT_EQ(gPlaySt.partyGold, 640);
    EXPECT_EQ(gActionData.unitActionType, 23);
    // Selling the first item compacts the rest.
    shop->head = 0;
    // Here head picks an inventory slot, not a good. The new Iron Sword in slot 0 brings 230, so
    // 640 becomes 870.
    HandleShopSellAction(shop);
    EXPECT_EQ(gPlaySt.partyGold, 870);
    EXPECT_EQ(GetItemIndex(pick_->items[0]), kLockpick);
    EXPECT_EQ(pick_->items[1], 0);
    EXPECT_EQ(shop->unitItemCount, 1);
}

TEST_F(ShopTest, ASaleIsCreditedToTheStoredGoldWhereGoldReadsZeroAndCapped) {
    struct Case {
        int chapter;
        int gold;
        int after;
    };
    // Both sales pay 230. The first must give 1000 + 230, where adding to a gold reading of zero
    // would leave 230; the second would reach 1,000,130 and stops at 999,999.
    for (const Case& c : {Case{5, 1000, 1230}, Case{0, 999900, 999999}}) {
        gPlaySt.chapterIndex = (u8)c.chapter;
        gPlaySt.partyGold = c.gold;
        // Refills the slot that the previous case sold.
        pick_->items[0] = (u16)MakeNewItem(kIronSword);
        ShopProc* shop = Open(pick_, nullptr);
        shop->head = 0;
        HandleShopSellAction(shop);
        EXPECT_EQ(gPlaySt.partyGold, c.after) << c.chapter;
        Proc_Init();
    }
}

// A full inventory: the bought item goes to the convoy when the player agrees; a full convoy
// or a chapter without convoy access keeps the gold and the inventory as they were. The
// screen is played with A, then B.
TEST_F(ShopTest, AFullInventorySendsThePurchaseToTheConvoyUnlessItCannot) {
    struct Case {
        const char* what;
        int chapter;   // chapter 0 has no convoy access
        int convoyBefore;
        int goldAfter;
        int convoyAfter;
    };
    const Case cases[] = {
        {"to the convoy", 2, 0, 1000 - 360, 1},
        {"the convoy is full", 2, 100, 1000, 100},
        {"no convoy access", 0, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        Proc_Init();
        ClearSupplyItems();
        gPlaySt.chapterIndex = (u8)c.chapter;
        for (int i = 0; i < c.convoyBefore; i++) AddItemToConvoy(MakeNewItem(kLockpick));
        for (int i = 0; i < 5; i++) pick_->items[i] = (u16)MakeNewItem(kVulnerary);
        gPlaySt.partyGold = 1000;
        const u16 goods[] = {kIronLance, 0};
        StartShopScreen(pick_, goods, SHOP_KIND_ARMORY, nullptr);
        // A until the purchase is settled (or long enough for every refusal), then B out.
        for (int i = 0; i < 900 && gPlaySt.partyGold == 1000; i++) Frame(i % 12 == 0 ? A_BUTTON : 0);
        // The frame limit turns a screen that will not close into a failed check below instead of
        // an endless loop.
        for (int i = 0; i < 1500 && Proc_Find(gProcScr_Shop); i++) Frame(i % 12 == 0 ? B_BUTTON : 0);
        EXPECT_EQ(Proc_Find(gProcScr_Shop), nullptr) << c.what;
        EXPECT_EQ(gPlaySt.partyGold, c.goldAfter) << c.what;
        EXPECT_EQ(GetConvoyItemCount(), c.convoyAfter) << c.what;
        for (int i = 0; i < 5; i++) EXPECT_EQ(GetItemIndex(pick_->items[i]), kVulnerary) << c.what;
    }
    ClearSupplyItems();
    gPlaySt.chapterIndex = 0;
}

}  // namespace

// ---- The list's arrows ----
#include <cstring>

#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "port/hlv_map.h"

namespace {

// The up and down arrows are drawn from object tile 576 (five frames of two tiles) in object
// palette 3: the shop puts the spinning-arrow picture and its palette there, over whatever the
// screen before it left.
TEST_F(ShopTest, TheListArrowsArePutAtObjectTile576InPalette3WhenTheShopOpens) {
    // Object tiles start at 0x06010000 and take 32 bytes each, so tile 576 is at 0x06014800.
    constexpr u32 kArrowVram = 0x06010000 + 576 * 32;
    constexpr int kBytes = 5 * 2 * 32;
    u8* vram = HlvPtr<u8>(kArrowVram);
    std::memset(vram, 0xAB, kBytes);   // another screen's tiles
    // Object palettes fill the second half of the buffer, from colour 256, with 16 colours each;
    // palette 3 starts at colour 304. It is zeroed so that a match can only come from the shop.
    std::memset(gPaletteBuffer + 256 + 3 * 16, 0, 32);
    // Larger than the 320 bytes compared, because Decompress writes out the whole picture.
    static u8 expected[0x800];
    Decompress(HlvPtr<const void>(kRomImgUiSpinningArrowV), expected);
    std::vector<u16> goods(8, kIronLance);
    goods.push_back(0);
    Open(pick_, goods.data());
    Settle(60);
    EXPECT_EQ(std::memcmp(vram, expected, kBytes), 0) << "the arrow picture at tile 576";
    EXPECT_EQ(std::memcmp(gPaletteBuffer + 256 + 3 * 16, HlvPtr<const void>(kRomPalMapBattleInfoNum), 32), 0)
        << "its palette in object palette 3";
}

}  // namespace
