// Item records and item values: accessors, weapon and staff rules, effectiveness, reach,
// menu lines and gold value.
#include "game/bmap/item.h"

// Ids past the table (206-255) read as the empty item.
const ItemData* GetItemData(int id) {
    id &= 0xFF;
    return &gItemData[id < kItemCount ? id : 0];
}

int GetItemIndex(int item) { return item & 0xFF; }
u32 GetItemAttributes(int item) { return GetItemData(item)->attributes; }

int MakeNewItem(int id) {
    int uses = (GetItemAttributes(id) & IA_UNBREAKABLE) ? 0 : GetItemData(id)->maxUses;
    return (id & 0xFF) | uses << 8;
}

int GetItemUses(int item) {
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return 255;
    return (item >> 8) & 0xFF;
}

int GetItemMaxUses(int item) {
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return 255;
    return GetItemData(item)->maxUses;
}

int GetItemAfterUse(int item) {
    if (GetItemAttributes(item) & IA_UNBREAKABLE)
        return item;
    item -= 1 << 8;
    if (item < (1 << 8))
        return 0;
    return item;
}
