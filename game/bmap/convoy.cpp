// The convoy (the party's spare items, reached through the supply unit) and the party's gold.
#include "game/bmap/convoy.h"

#include <cstring>

#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/gamectrl.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_cheats.h"

static_assert(sizeof(gConvoyItemArray) == kConvoyItemCount * sizeof(u16));
static_assert(sizeof(gGenericBuffer) >= (kConvoyItemCount + 1) * sizeof(u16));

u16* GetConvoyItemArray() { return gConvoyItemArray; }

void ClearSupplyItems() { std::memset(gConvoyItemArray, 0, sizeof(gConvoyItemArray)); }

// Packs the items to the front in their order. Only the packed items come back from the
// scratch buffer: what lies in it past their end mark is another screen's data.
void ShrinkConvoyItemList() {
    u16* packed = reinterpret_cast<u16*>(gGenericBuffer);
    int count = 0;
    for (int i = 0; i < kConvoyItemCount; i++)
        if (gConvoyItemArray[i])
            packed[count++] = gConvoyItemArray[i];
    packed[count] = 0;
    ClearSupplyItems();
    std::memcpy(gConvoyItemArray, packed, count * sizeof(u16));
}

int GetConvoyItemCount() {
    int count = 0;
    for (int i = 0; i < kConvoyItemCount; i++)
        if (gConvoyItemArray[i])
            count++;
    return count;
}

// The index the item went to; -1 when the convoy is full (the item is kept in the overflow word).
int AddItemToConvoy(int item) {
    gBmSt.convoyOverflowItem = 0;
    for (int i = 0; i < kConvoyItemCount; i++) {
        if (!gConvoyItemArray[i]) {
            gConvoyItemArray[i] = (u16)item;
            return i;
        }
    }
    gBmSt.convoyOverflowItem = (u16)item;
    return -1;
}

void RemoveItemFromConvoy(int index) {
    if (index < 0 || index >= kConvoyItemCount) {
        PORT_LOG_LIMITED(4, "[convoy] RemoveItemFromConvoy: entry %d is outside the convoy; nothing removed\n", index);
        return;
    }
    gConvoyItemArray[index] = 0;
    ShrinkConvoyItemList();
}

int GetConvoyItemSlot(int item) {
    for (int i = 0; i < kConvoyItemCount; i++)
        if (GetItemIndex(gConvoyItemArray[i]) == GetItemIndex(item))
            return i;
    return -1;
}

// Chapters played without the convoy, also when reached from the world map.
static int ChapterHasNoSupplies(int chapter) { return chapter == 56 || chapter == 0 || chapter == 1; }

int HasConvoyAccess() {
    if (gGMData[0] & 1)  // on the world map: the chapter about to be played decides
        return !ChapterHasNoSupplies(GetNextUnclearedChapter());
    return !ChapterHasNoSupplies(gPlaySt.chapterIndex) && gPlaySt.chapterIndex != 5;
}

// Byte 130 of a chapter record: its merchant, 0xFF when it has none.
constexpr int kChapterMerchantByte = 130;
static_assert(kChapterMerchantByte < (int)sizeof(ChapterData));

int ChapterHasMerchant() {
    const u8* record = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    return record[kChapterMerchantByte] != 0xFF;
}

Unit* GetSupplyUnit() {
    FOR_EACH_USED_UNIT(unit, 1, 0x3F)
        if (UNIT_ATTRIBUTES(unit) & CA_SUPPLY)
            return unit;
    return nullptr;
}

int GetPartyGoldAmount() {
    if (gPlaySt.chapterIndex == 5)
        return 0;
    Ostravel_CheatGoldRefill();
    return gPlaySt.partyGold;
}

void SetPartyGoldAmount(int amount) { gPlaySt.partyGold = amount > kPartyGoldMax ? kPartyGoldMax : amount; }

int AddPartyGoldAmount(int amount) {
    const s64 sum = (s64)gPlaySt.partyGold + amount;
    gPlaySt.partyGold = sum > kPartyGoldMax ? kPartyGoldMax : (s32)sum;
    return gPlaySt.partyGold;
}
