// Icons: the 32 BG icon slots that every item and weapon icon on a tile map goes through,
// the icon images copied into object tiles, and the two icon palettes.
#pragma once
#include "port/types.h"

constexpr int kIconCount = 224;       // icon ids 0-223; larger ids have no icon
constexpr int kIconSlotCount = 32;
constexpr int kIconBytes = 128;       // 2 x 2 tiles
// Where the icon images (id x 128) and the two 16-colour icon palettes lie in the cartridge.
constexpr u32 kRomIconImages = 0x08BC2000;
constexpr u32 kRomIconPalettes = 0x08BC1FC0;

// One entry per icon id: reference count (saturating at 255), slot + 1 (0: not loaded).
struct IconSt {
    u8 refCount;
    u8 slotIndex;
    u8 pad[2];
};
static_assert(sizeof(IconSt) == 4);

// The BG tile of slot s (its 2 x 2 tiles are tile .. tile + 3) and its VRAM address.
constexpr int IconSlotTile(int slot) { return (192 - (slot + 1)) * 4; }
constexpr u32 IconSlotVram(int slot) { return 0x06000000 + 0x6000 - 128 * (slot + 1); }

void ResetIconGraphics();
// The tile of the icon's slot, loading the icon into a free slot on first use (a reference
// counted); -1 for an id with no icon and when all 32 slots are taken.
int GetIconTileIndex(int iconId);
// The 2 x 2 tile entries (base = slot tile + attr); blank entries (0) for a negative id and
// for an icon that found no slot.
void DrawIcon(u16* mapCell, int iconId, int attr);
void ClearIconGfx(int iconId);
void LoadIconObjectGraphics(int iconId, int tile);
void LoadIconPalettes(int bank);
void LoadIconPalette(int n, int bank);
