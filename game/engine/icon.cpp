// Icons: 32 BG icon slots shared by every icon on a tile map, loaded on first use through
// the tile queue and counted per icon id.
#include "game/engine/icon.h"
#include <cstring>
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Keeps icon images in a small pool of BG tile slots and writes the map entries that show them.
// Drawing an icon asks for its tile, which claims a slot and queues the image copy only if the
// icon has none yet. Two tables mirror each other, icon to slot and slot to icon, both storing the
// number plus one so that 0 means empty; they must change together. Object tiles and palettes are
// loaded directly, without using the slots.
static const u8* IconImage(int iconId) { return HlvPtr<const u8>(kRomIconImages + (u32)iconId * kIconBytes); }

void ResetIconGraphics() {
    memset(DrawnIconLookupTable, 0, sizeof DrawnIconLookupTable);
    memset(IconGFXIDLookupTable, 0, sizeof IconGFXIDLookupTable);
}

static int FindFreeIconSlot() {
    for (int slot = 0; slot < kIconSlotCount; slot++)
        if (IconGFXIDLookupTable[slot] == 0) return slot;
    return -1;
}

int GetIconTileIndex(int iconId) {
    if (iconId < 0 || iconId >= kIconCount) return -1;
    IconSt* icon = &DrawnIconLookupTable[iconId];
    // A loaded icon is only counted again, with no second copy queued.
    if (icon->slotIndex) {
        if (icon->refCount < 255) icon->refCount++;
        return IconSlotTile(icon->slotIndex - 1);
    }
    const int slot = FindFreeIconSlot();
    if (slot < 0) {
        // The handheld would take a 33rd slot whose table entry is the debug font's record;
        // the icon is drawn blank instead.
        PORT_LOG_LIMITED(4, "[icon] icon %d has no slot: all %d are taken; drawn blank\n", iconId, kIconSlotCount);
        // Neither table has changed here, so a later call can succeed once a slot is freed.
        return -1;
    }
    if (icon->refCount < 255) icon->refCount++;
    icon->slotIndex = (u8)(slot + 1);
    // The highest id, 223, is stored as 224 and still fits the byte.
    IconGFXIDLookupTable[slot] = (u8)(iconId + 1);
    RegisterDataMove(IconImage(iconId), HlvPtr<void>(IconSlotVram(slot)), kIconBytes);
    return IconSlotTile(slot);
}

void DrawIcon(u16* mapCell, int iconId, int attr) {
    const int tile = iconId < 0 ? -1 : GetIconTileIndex(iconId);
    if (tile < 0) {
        // A map row is 32 cells, so +32 is the cell below.
        mapCell[0] = mapCell[1] = mapCell[32] = mapCell[33] = 0;
        return;
    }
    const u16 base = (u16)(tile + attr);
    mapCell[0] = base;
    mapCell[1] = (u16)(base + 1);
    mapCell[32] = (u16)(base + 2);
    mapCell[33] = (u16)(base + 3);
}

void ClearIconGfx(int iconId) {
    if (iconId < 0 || iconId >= kIconCount) return;
    IconSt* icon = &DrawnIconLookupTable[iconId];
    // The slot is freed whatever the count; map cells already drawn keep pointing at its tiles.
    if (icon->slotIndex) IconGFXIDLookupTable[icon->slotIndex - 1] = 0;
    icon->refCount = 0;
    icon->slotIndex = 0;
}

void LoadIconObjectGraphics(int iconId, int tile) {
    u8* top = HlvPtr<u8>(0x06010000 + (u32)tile * 32);
    // Object tiles are laid out 32 to a row: for tile 10 the lower half goes to tile 42.
    u8* bottom = top + 32 * 32;
    if (iconId < 0 || iconId >= kIconCount) {
        RegisterFillTile(0, top, 64);
        RegisterFillTile(0, bottom, 64);
        return;
    }
    RegisterDataMove(IconImage(iconId), top, 64);
    RegisterDataMove(IconImage(iconId) + 64, bottom, 64);
}

void LoadIconPalette(int n, int bank) {
    // Only the low bit of n counts, so 2 picks palette 0.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomIconPalettes + (u32)(n & 1) * 32), bank * 32, 32);
}

void LoadIconPalettes(int bank) {
    LoadIconPalette(0, bank);
    LoadIconPalette(1, bank + 1);
}
