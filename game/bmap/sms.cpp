// Standing map sprites: the sheet of figures in use with its three frame images, the
// y-sorted list of what stands on the map, its per-frame sprites and status icons, the hover
// figure under the cursor, single figures for screens, and the dissolve of a removed unit.
#include "game/bmap/sms.h"
#include <cstring>
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/util.h"
#include "game/event/eventflag.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/ostravel/ostravel_pairup.h"
#include "port/ramfunc.h"
#include "port/render_wide.h"

// Templates: one piece each, square 16 x 16, tall 16 x 32, square 32 x 32.
const u16 gObject_SMS16x16[] = {1, 0x0000, 0x4000, 0x0000};
const u16 gObject_SMS16x32[] = {1, 0x8000, 0x8000, 0x0000};
const u16 gObject_SMS32x32[] = {1, 0x0000, 0x8000, 0x0000};
// The same as window sprites (OBJ mode 2) and semi-transparent ones (OBJ mode 1).
static const u16 sObject_SMSWindow[3][4] = {
    {1, 0x0800, 0x4000, 0x0000}, {1, 0x8800, 0x8000, 0x0000}, {1, 0x0800, 0x8000, 0x0000}};
static const u16 sObject_SMSBlend[3][4] = {
    {1, 0x0400, 0x4000, 0x0000}, {1, 0x8400, 0x8000, 0x0000}, {1, 0x0400, 0x8000, 0x0000}};

static const u16* const sSmsTemplates[3] = {gObject_SMS16x16, gObject_SMS16x32, gObject_SMS32x32};

constexpr u32 kWaitTableReadyMark = 0x534D5331;   // "SMS1"
constexpr int kSmsSheetSlots = 64;                // 2 x 2 tile blocks in one 8 KiB frame image
constexpr int kSmsSpriteBallista[3] = {0x5B, 0x5C, 0x5D};
constexpr int kSmsSpriteLightRune = 0x66;
constexpr int kBallistaFirstItem = 0x35;
constexpr int kHoverStartFrame = 5;
constexpr int kPlayerUnitSlots = 64;
constexpr int kLastUnitIndex = 197;

// Pixel positions within an 8 x 8 tile in the order the dissolve clears them.
static const u8 sTornOutPixelOrder[kSmsTornOutSteps] = {
    21, 41, 57, 44, 25, 29, 0,  7,  34, 61, 24, 51, 14, 42, 5,  32, 59, 22, 49, 12, 39, 2,
    30, 58, 23, 50, 13, 40, 3,  31, 60, 26, 53, 16, 43, 6,  33, 62, 27, 54, 17, 45, 8,  35,
    63, 28, 55, 18, 46, 9,  36, 1,  37, 4,  38, 10, 47, 11, 48, 15, 52, 19, 56, 20};

// ---- The writable table ----

SMSData* GetUnitIconWaitTable() {
    if (gUnitIconWaitTableReady != kWaitTableReadyMark) {
        memcpy(gUnitIconWaitTable, HlvPtr<const void>(kRomUnitIconWaitTable), sizeof gUnitIconWaitTable);
        gUnitIconWaitTableReady = kWaitTableReadyMark;
    }
    return gUnitIconWaitTable;
}

static int SmsKindOf(int spriteId) {
    if (spriteId < 0 || spriteId >= kSmsIdCount) return SMS_SIZE_16x16;
    const int size = GetUnitIconWaitTable()[spriteId].size;
    return size <= SMS_SIZE_32x32 ? size : SMS_SIZE_16x16;
}

// ---- Sheet ----

static u8* FrameImage(int frame) { return gSMSGfxBuffer + frame * kSmsFrameImageSize; }

// The sheet tile of a slot: two-tile steps alternating between the first and third tile
// rows of a band of four rows.
static int SlotTile(int slot) { return (slot / 32) * 128 + ((slot % 32) / 2) * 2 + (slot & 1) * 64; }

static u32 TileByteOffset(int tile) { return (u32)(tile / 32) * kSmsTileRowBytes + (u32)(tile % 32) * 32; }

static void ResetSheet(int smallStart) {
    memset(gSMSGfxIndexLookup, 0xFF, sizeof gSMSGfxIndexLookup);
    ClearStandingMuFacings();
    gSMSLargeSlot = 0;
    gSMSSmallSlot = smallStart;
}

void ResetUnitSprites() { ResetSheet(kSmsSmallSlotStart); }
void ResetUnitSpritesB() { ResetSheet(kSmsSmallSlotStartB); }

// Takes the slot for a sprite of that kind; -1 when the large and small slots would meet or
// the slot lies past the sheet.
static int TakeSlot(int kind) {
    if (kind == SMS_SIZE_16x16) {
        const int slot = gSMSSmallSlot;
        if (slot < gSMSLargeSlot || slot >= kSmsSheetSlots) return -1;
        gSMSSmallSlot = slot - 1;
        return slot;
    }
    int slot = gSMSLargeSlot;
    int count = 2;
    if (kind == SMS_SIZE_32x32) {
        if ((slot & 0x1E) == 0x1E) slot += 2;   // the last pair of a row cannot hold 4 columns
        count = 4;
    }
    if (slot + count - 1 > gSMSSmallSlot || slot + count > kSmsSheetSlots) return -1;
    gSMSLargeSlot = slot + count;
    return slot;
}

int UseUnitSprite(int spriteId) {
    if (spriteId < 0 || spriteId >= kSmsIdCount) {
        PORT_LOG_LIMITED(4, "[bmap] UseUnitSprite: sprite id %d is past the table\n", spriteId);
        return -1;
    }
    if (gSMSGfxIndexLookup[spriteId] != 0xFF) return gSMSGfxIndexLookup[spriteId] * 2;

    const SMSData* row = &GetUnitIconWaitTable()[spriteId];
    const int kind = SmsKindOf(spriteId);
    const int cols = kind == SMS_SIZE_32x32 ? 4 : 2;
    const int rows = kind == SMS_SIZE_16x16 ? 2 : 4;
    const int frameBytes = cols * rows * 32;
    // The row must point at an LZ77 stream in the cartridge no longer than three frames: the
    // decompression buffer holds no more, and a rewritten row may point anywhere.
    const u32 at = (u32)(uintptr_t)row->image;
    const u8* stream = static_cast<const u8*>(row->image);
    if (at < HLV_ROM_BASE || at + 4 > HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE || stream[0] != 0x10 ||
        (u32)(stream[1] | stream[2] << 8 | stream[3] << 16) > (u32)(3 * frameBytes)) {
        PORT_LOG_LIMITED(4, "[bmap] UseUnitSprite: sprite id %d has no image\n", spriteId);
        return -1;
    }
    const int slot = TakeSlot(kind);
    if (slot < 0) {
        PORT_LOG_LIMITED(4, "[bmap] UseUnitSprite: the sheet is full (large slot %d, small slot %d): sprite %d not loaded\n",
                         gSMSLargeSlot, gSMSSmallSlot, spriteId);
        return -1;
    }
    const int tile = SlotTile(slot);
    Decompress(row->image, gGenericBuffer);
    const u8* src = gGenericBuffer;
    for (int frame = 0; frame < 3; frame++) {
        u8* dst = FrameImage(frame) + TileByteOffset(tile);
        for (int r = 0; r < rows; r++) memcpy(dst + r * kSmsTileRowBytes, src + r * cols * 32, (size_t)cols * 32);
        if (!(spriteId & 0x80)) src += frameBytes;
    }
    gSMSGfxIndexLookup[spriteId] = (u8)(tile / 2);
    RequestUnitSpriteSheetSync();
    return tile;
}

void RequestUnitSpriteSheetSync() { gSMSSyncFlag++; }

int GetUnitSpriteFrame(u32 clock) {
    const u32 t = clock % kSmsCycle;
    if (t < 32) return 0;
    if (t < 36) return 1;
    if (t < 68) return 2;
    return 1;
}

void SyncUnitSpriteSheet() {
    const u32 t = GetGameClock() % kSmsCycle;
    if (t != 0 && t != 32 && t != 36 && t != 68) return;
    CpuFastSet(FrameImage(GetUnitSpriteFrame(t)), HlvPtr<void>(kSmsSheetVram), kSmsFrameImageSize / 4);
}

void ForceSyncUnitSpriteSheet() {
    gSMSSyncFlag = 0;
    RegisterDataMove(FrameImage(GetUnitSpriteFrame(GetGameClock())), HlvPtr<void>(kSmsSheetVram), kSmsFrameImageSize);
}

// ---- Palettes ----

constexpr int kObjPaletteBytes = 16 * 32;

void ApplyUnitSpritePalettes() {
    CopyToPaletteBuffer(HlvPtr<const void>(kRomUnitSpritePalettes), kObjPaletteBytes + 12 * 32, 128);
    const u32 pal11 = (gBmSt.gameStateBits & 0x40) ? kRomUnitSpritePal11Alt : kRomUnitSpritePal11;
    CopyToPaletteBuffer(HlvPtr<const void>(pal11), kObjPaletteBytes + 11 * 32, 32);
}

void ApplyUnitSpriteSepiaPalette() {
    CopyToPaletteBuffer(HlvPtr<const void>(kRomUnitSpriteSepiaPal), kObjPaletteBytes + 14 * 32, 32);
}

int GetUnitSpritePalette(const Unit* unit) {
    const int index = unit->index;
    if (index >= 0xC0) return 11;
    if (index >= 0x80) return 13;
    if (index >= 0x40) return 14;
    return 12;
}

int GetUnitDisplayedSpritePalette(const Unit* unit) {
    if (unit->state & 0x8000000) return 11;
    if (unit->state & US_UNSELECTABLE) return 15;
    return GetUnitSpritePalette(unit);
}

// ---- List ----

void ClearUnitSpriteList() {
    gSMSHandleList = nullptr;
    gSMSHandleCount = 0;
}

SMSHandle* GetUnitSpriteList() { return gSMSHandleList; }

SMSHandle* AddUnitSprite(int y) {
    // The pool ends where the sync counter begins: 99 entries, while the unit tables, their
    // pair-up partners and the map objects can list more.
    if (gSMSHandleCount >= (u32)kSmsPoolCount) {
        PORT_LOG_LIMITED(1, "[bmap] standing sprites: more than %d to list; the rest are not shown\n", kSmsPoolCount);
        return nullptr;
    }
    SMSHandle* entry = &gSMSHandleArray[gSMSHandleCount++];
    memset(entry, 0, sizeof *entry);
    entry->y = (s16)y;
    SMSHandle** link = &gSMSHandleList;
    while (*link && (*link)->y >= y) link = &(*link)->next;
    entry->next = *link;
    *link = entry;
    return entry;
}

SMSHandle* GetUnitPairUpSprite(int playerIndex) {
    if (playerIndex < 0 || playerIndex >= kPlayerUnitSlots) return nullptr;
    return gSMSPairUpSprites[playerIndex];
}

// Lists one figure at map pixels (x, y); null when it is not loaded or the pool is used up.
static SMSHandle* ListFigure(int x, int y, int spriteId, int palette, bool behind, bool bob) {
    const int tile = UseUnitSprite(spriteId);
    if (tile < 0) return nullptr;
    SMSHandle* entry = AddUnitSprite(y);
    if (!entry) return nullptr;
    entry->x = (s16)x;
    entry->oam2 = (u16)(palette * 0x1000 + tile + kSmsSheetTileBase);
    entry->config = (u8)(SmsKindOf(spriteId) + (behind ? 3 : 0));
    if (bob) entry->config |= SMS_CONFIG_BOB;
    return entry;
}

static bool UnitOnUnitMap(const Unit* unit) {
    const int x = unit->xPos, y = unit->yPos;
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y || !gBmMapUnit) return false;
    return gBmMapUnit[y][x] != 0;
}

void RefreshUnitSprites() {
    ClearUnitSpriteList();
    memset(gSMSPairUpSprites, 0, sizeof gSMSPairUpSprites);

    for (int i = 1; i <= kLastUnitIndex; i++) {
        Unit* unit = GetUnit(i);
        if (!unit || !unit->pCharacterData) continue;
        unit->pMapSpriteHandle = nullptr;
        if (unit->state & (US_HIDDEN | US_BIT9)) continue;
        if (!UnitOnUnitMap(unit)) continue;
        if (unit->statusIndex == UNIT_STATUS_PETRIFY || unit->statusIndex == UNIT_STATUS_13)
            unit->state |= US_UNSELECTABLE;
        const bool behind = (unit->state & US_BIT8) != 0;
        SMSHandle* entry = ListFigure(unit->xPos * 16, unit->yPos * 16, GetUnitSMSId(unit),
                                      GetUnitDisplayedSpritePalette(unit), behind, (unit->state & 0x1000000) != 0);
        unit->pMapSpriteHandle = entry;
        if (!entry || !(unit->state & US_RESCUING) || !Ostravel_PairOn(unit)) continue;
        Unit* carried = GetUnit(unit->rescue);
        if (!carried || !carried->pCharacterData) continue;
        SMSHandle* partner = ListFigure(entry->x + 8, entry->y - 4, GetUnitSMSId(carried), 15,
                                        (carried->state & US_BIT8) != 0, false);
        if (i < kPlayerUnitSlots) gSMSPairUpSprites[i] = partner;
    }

    for (int id = 0; id < kTrapPoolCount; id++) {
        const Trap* trap = GetTrap(id);
        if (!trap || trap->type == TRAP_NONE) break;
        if (trap->type == TRAP_BALLISTA && !trap->data[1]) {
            const int subtype = trap->extra - kBallistaFirstItem;
            if (subtype >= 0 && subtype < 3)
                ListFigure(trap->xPos * 16, trap->yPos * 16, kSmsSpriteBallista[subtype], 12, false, false);
        } else if (trap->type == TRAP_LIGHTRUNE) {
            ListFigure(trap->xPos * 16, trap->yPos * 16, kSmsSpriteLightRune, 11, false, false);
        }
    }

    if (gSMSSyncFlag) ForceSyncUnitSpriteSheet();
}

static void SetHidden(SMSHandle* entry, bool hidden) {
    if (!entry) return;
    if (hidden) entry->config |= SMS_CONFIG_HIDDEN;
    else entry->config &= (u8)~SMS_CONFIG_HIDDEN;
}

static void SetUnitHidden(Unit* unit, bool hidden) {
    if (!unit) {
        RefreshUnitSprites();
        return;
    }
    SetHidden(unit->pMapSpriteHandle, hidden);
    if (unit->index < kPlayerUnitSlots) SetHidden(gSMSPairUpSprites[unit->index], hidden);
}

void HideUnitSprite(Unit* unit) { SetUnitHidden(unit, true); }
void ShowUnitSprite(Unit* unit) { SetUnitHidden(unit, false); }

int GetUnitSpriteHideFlag(const Unit* unit) {
    if (!unit || !unit->pMapSpriteHandle) return 0;
    return unit->pMapSpriteHandle->config & SMS_CONFIG_HIDDEN;
}

// ---- Per frame ----

// Where a kind's template is drawn from the entry's position, and its priority bits.
static void KindPlacement(int kind, int* dx, int* dy, int* priorityBits) {
    const int size = kind % 3;
    *dx = size == SMS_SIZE_32x32 ? -8 : 0;
    *dy = size == SMS_SIZE_16x16 ? 0 : -16;
    *priorityBits = kind < 3 ? 0x800 : 0xC00;
}

void PutUnitSpritesOam() {
    Ostravel_MapHpBarsCollect();
    PutUnitSpriteIconsOam();
    const u32 clock = GetGameClock();
    for (SMSHandle* entry = gSMSHandleList; entry; entry = entry->next) {
        int x = entry->x - gBmSt.cameraX;
        const int y = entry->y - gBmSt.cameraY;
        PortWide_PutUnitSprite(entry, x, y);
        if ((u32)(x + 16) > 256 || (u32)(y + 32) > 192 || (entry->config & SMS_CONFIG_HIDDEN)) continue;
        if (entry->config & SMS_CONFIG_BOB) x += (clock >> 1) & 1;
        const int kind = entry->config & SMS_CONFIG_KIND;
        int dx, dy, priority;
        KindPlacement(kind, &dx, &dy, &priority);
        CallARM_PushToSecondaryOAM((x + dx) & 0x1FF, (y + dy) & 0xFF, sSmsTemplates[kind % 3], entry->oam2 + priority);
    }
}

// The status icons and markers: sprite tiles of the map's interface graphics. Each row is
// the first tile and the palette of one icon kind; animated ones step by two tiles a frame.
enum SmsIcon { ICON_POISON, ICON_SLEEP, ICON_SILENCE, ICON_BERSERK, ICON_BUFF, ICON_RESCUE, ICON_MARK, ICON_BOSS, ICON_SQUARE };
static const u16 sSmsIconAttr2[] = {0x0840, 0x0870, 0x0880, 0x08A8, 0x08BA, 0x08BC, 0x08BE, 0x08C0, 0x08C2};

static const u16 sObject_8x8Icon[] = {1, 0x0000, 0x0000, 0x0000};

static void PutIcon(int x, int y, int attr2) {
    CallARM_PushToSecondaryOAM(x & 0x1FF, y & 0xFF, sObject_8x8Icon, attr2);
    PortWide_PushObj(x, y, sObject_8x8Icon, attr2);
}

void PutUnitSpriteIconsOam() {
    if (CheckFlag(EVFLAG_MAIN_LOOP)) return;
    const u32 clock = GetGameClock();
    const u8* chapter = reinterpret_cast<const u8*>(GetROMChapterStruct(gPlaySt.chapterIndex));
    if (chapter && chapter[143] != 255 && (clock % 32) < 20) {
        const int sx = chapter[143], sy = chapter[144];
        if (sx < gBmMapSize.x && sy < gBmMapSize.y && gBmMapFog && gBmMapFog[sy][sx] &&
            GetTrueTerrainAt(sx, sy) != kRoofTerrain)
            PutIcon(sx * 16 - gBmSt.cameraX + 4, sy * 16 - gBmSt.cameraY + 4, sSmsIconAttr2[ICON_SQUARE]);
    }
    for (int i = 1; i <= kLastUnitIndex; i++) {
        const Unit* unit = GetUnit(i);
        if (!unit || !unit->pCharacterData || !unit->pMapSpriteHandle) continue;
        if (unit->pMapSpriteHandle->config & SMS_CONFIG_HIDDEN) continue;
        const int x = unit->pMapSpriteHandle->x - gBmSt.cameraX;
        const int y = unit->pMapSpriteHandle->y - gBmSt.cameraY;
        if ((u32)(x + 16) > 256 || (u32)(y + 16) > 176) continue;
        int attr = -1;
        switch (unit->statusIndex) {
            case UNIT_STATUS_POISON: attr = sSmsIconAttr2[ICON_POISON] + (int)((clock / 8) % 12) * 2; break;
            case UNIT_STATUS_SLEEP: attr = sSmsIconAttr2[ICON_SLEEP] + (int)((clock / 16) % 4) * 2; break;
            case UNIT_STATUS_SILENCED: attr = sSmsIconAttr2[ICON_SILENCE] + (int)((clock / 4) % 18) * 2; break;
            case UNIT_STATUS_BERSERK: attr = sSmsIconAttr2[ICON_BERSERK] + (int)((clock / 8) % 9) * 2; break;
            case UNIT_STATUS_ATTACK:
            case UNIT_STATUS_DEFENSE:
            case UNIT_STATUS_CRIT:
            case UNIT_STATUS_AVOID:
                if ((clock % 32) < 20) attr = sSmsIconAttr2[ICON_BUFF];
                break;
            default: break;
        }
        if (attr >= 0) {
            PutIcon(x, y - 8, attr);
            continue;
        }
        if (unit->state & US_RESCUING) {
            const Unit* carried = GetUnit(unit->rescue);
            const int pal = carried ? GetUnitSpritePalette(carried) : 12;
            PutIcon(x + 9, y + 7, (sSmsIconAttr2[ICON_RESCUE] & 0x0FFF) | pal << 12);
        } else if (UNIT_FACTION(unit) != 0 &&
                   ((unit->pCharacterData->attributes | (unit->pClassData ? unit->pClassData->attributes : 0)) & 0x8000)) {
            PutIcon(x + 9, y + 7, sSmsIconAttr2[ICON_MARK]);
        } else if (chapter && unit->pCharacterData->number == chapter[142]) {
            PutIcon(x + 9, y + 7, sSmsIconAttr2[ICON_BOSS]);
        }
    }
}

// ---- Hover ----

static Unit* UnitAt(int x, int y) {
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y || !gBmMapUnit) return nullptr;
    const int index = gBmMapUnit[y][x];
    return index ? GetUnit(index) : nullptr;
}

int IsUnitSpriteHoverEnabledAt(int x, int y) {
    const Unit* unit = UnitAt(x, y);
    if (!unit || !unit->pCharacterData || UNIT_FACTION(unit) != 0) return 0;
    if (unit->state & US_UNSELECTABLE) return 0;
    if (unit->statusIndex == UNIT_STATUS_SLEEP || unit->statusIndex == UNIT_STATUS_BERSERK) return 0;
    return 1;
}

void UnitSpriteHoverUpdate() {
    const int x = gBmSt.cursorX, y = gBmSt.cursorY;
    if (x != gSMSHoverCursor[0] || y != gSMSHoverCursor[1]) {
        gSMSHoverCounter = 0;
        gSMSHoverCursor[0] = (s16)x;
        gSMSHoverCursor[1] = (s16)y;
        if (gSMSHoverUnit) {
            EndAllMus();
            ShowUnitSprite(GetUnit(gSMSHoverUnit));
            gSMSHoverUnit = 0;
        }
        return;
    }
    if (!IsUnitSpriteHoverEnabledAt(x, y)) return;
    if (++gSMSHoverCounter != kHoverStartFrame) return;
    Unit* unit = UnitAt(x, y);
    StartMu(unit);
    HideUnitSprite(unit);
    gSMSHoverUnit = unit->index;
}

// ---- Single figures ----

static void PutFigure(int layer, int x, int y, int attributes, int spriteId, const u16* const* templates,
                      int minX, int maxX, int minY, int maxY) {
    if (x < minX || x > maxX || y < minY || y > maxY) return;
    const int tile = UseUnitSprite(spriteId);
    if (tile < 0) return;
    const int kind = SmsKindOf(spriteId);
    int dx, dy, priority;
    KindPlacement(kind, &dx, &dy, &priority);
    PutSprite(layer, x + dx, y + dy, templates[kind], attributes + tile + kSmsSheetTileBase);
}

static const u16* const sWindowTemplates[3] = {sObject_SMSWindow[0], sObject_SMSWindow[1], sObject_SMSWindow[2]};
static const u16* const sBlendTemplates[3] = {sObject_SMSBlend[0], sObject_SMSBlend[1], sObject_SMSBlend[2]};

void PutUnitSprite(int layer, int x, int y, Unit* unit) {
    PutFigure(layer, x, y, GetUnitDisplayedSpritePalette(unit) << 12, GetUnitSMSId(unit), sSmsTemplates, -16, 240, -32, 160);
}

void PutUnitSpriteExt(int layer, int x, int y, int attributes, Unit* unit) {
    PutFigure(layer, x, y, attributes, GetUnitSMSId(unit), sSmsTemplates, -16, 240, -32, 160);
}

void PutUnitSpriteForClassId(int layer, int x, int y, int attributes, int classId) {
    PutFigure(layer, x, y, attributes, GetClassSMSId(classId), sSmsTemplates, -16, 240, -32, 160);
}

void PutWindowUnitSpriteForClassId(int layer, int x, int y, int classId) {
    PutFigure(layer, x, y, 0, GetClassSMSId(classId), sWindowTemplates, -16, 240, -32, 160);
}

void PutBlendWindowUnitSprite(int layer, int x, int y, int attributes, Unit* unit) {
    PutFigure(layer, x, y, attributes, GetUnitSMSId(unit), sBlendTemplates, -16, 240, -32, 160);
}

bool SMS_GetStandingFrame(int classId, int frame, u8* out, int* cols, int* rows) {
    const int spriteId = GetClassSMSId(classId);
    if (spriteId < 0 || spriteId >= kSmsIdCount) return false;
    const SMSData* row = &GetUnitIconWaitTable()[spriteId];
    const int kind = SmsKindOf(spriteId);
    *cols = kind == SMS_SIZE_32x32 ? 4 : 2;
    *rows = kind == SMS_SIZE_16x16 ? 2 : 4;
    const int frameBytes = *cols * *rows * 32;
    const u32 at = (u32)(uintptr_t)row->image;
    const u8* stream = static_cast<const u8*>(row->image);
    if (at < HLV_ROM_BASE || at + 4 > HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE || stream[0] != 0x10 ||
        (u32)(stream[1] | stream[2] << 8 | stream[3] << 16) > (u32)(3 * frameBytes)) {
        PORT_LOG_LIMITED(4, "[bmap] SMS_GetStandingFrame: class %d's sprite %d has no image\n", classId, spriteId);
        return false;
    }
    static u8 sFrames[3 * kSmsMaxFrameBytes];
    Decompress(row->image, sFrames);
    if (spriteId & 0x80) frame = 0;   // one frame for all three
    memcpy(out, sFrames + (frame % 3) * frameBytes, (size_t)frameBytes);
    return true;
}

void SMS_DisplayOneFromTiles(int classId, int layer, int x, int y, int attributes, int blended) {
    if (x < -16 || x > 256 || y < -32 || y > 192) return;
    const int kind = SmsKindOf(GetClassSMSId(classId));
    int dx, dy, priority;
    KindPlacement(kind, &dx, &dy, &priority);
    PutSprite(layer, x + dx, y + dy, (blended ? sBlendTemplates : sSmsTemplates)[kind], attributes);
}

void SMS_DisplayOne(int classId, int layer, int x, int y, int attributes, int blended) {
    PutFigure(layer, x, y, attributes, GetClassSMSId(classId), blended ? sBlendTemplates : sSmsTemplates, -16, 256,
              -32, 192);
}

// ---- Facing figures ----
// A class's map-unit figure turned one way (facings 0 left, 1 right, 2 down, 3 up) and kept
// in step with the standing figures: frame k (0-2) of the standing animation shows entry
// k of the class's map-unit animation of that facing, taken round when it has fewer, as
// 4 tile rows of 4 tiles from the class's map-unit sheet (32 tiles a row). A figure lives in
// one of four slots of object VRAM, in the tile columns the four map-unit sprites leave free
// between theirs (tile rows 28-31).

struct FacingFigure {
    u8 classId;     // 0: the slot is free
    u8 facing;
    u8 oneDim;      // the world map's figures: the tile rows one after another
    u8 pad;
    u32 destination;
};
static FacingFigure sFacingFigures[kFacingFigureSlots];
// The frame images being copied (one a slot, kept until the copy is made).
static u8 sFacingFigureImage[kFacingFigureSlots][kFacingFigureBytes];
// The class's map-unit sheet, unpacked for the copy.
static u8 sFacingSheet[kMuImgBufSize];

static int FacingFigureTile(int slot) { return kFacingFigureFirstTile + 8 * slot; }
static u32 FacingFigureVram(int slot) { return 0x06010000u + 32u * (u32)FacingFigureTile(slot); }
static bool IsFacing(int facing) { return facing >= MU_FACING_LEFT && facing <= MU_FACING_UP; }

// The sheet tile of the map-unit frame the figure shows at standing frame `frame`, or -1.
static int FacingFigureSheetTile(int classId, int facing, int frame) {
    const u16* def = static_cast<const u16*>(GetMuAnimForJid(classId));
    if (!def) return -1;
    const u8* animTable = reinterpret_cast<const u8*>(def) + def[1];
    const u16* anim = reinterpret_cast<const u16*>(animTable + reinterpret_cast<const u16*>(animTable)[facing]);
    int count = 0;
    while (count < 16 && anim[2 * count] != 0) count++;
    if (count == 0) return -1;
    const int shown = anim[2 * (frame % count) + 1];
    const u16* frames = reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(def) + def[0]);
    const u16* data = reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(frames) + frames[shown]);
    if (data[0] & 0x8000) data += 1 + 3 * (data[0] & 0x7FFF);
    const int pieces = data[0];
    return pieces ? data[1 + 3 * pieces] & 0x3FF : -1;
}

// Queues the copy of a figure's frame for the clock's standing frame.
static void QueueFacingFigure(int slot) {
    const FacingFigure& f = sFacingFigures[slot];
    const int tile = FacingFigureSheetTile(f.classId, f.facing, GetUnitSpriteFrame(GetGameClock()));
    const void* sheet = GetMuSheetForJid(f.classId);
    if (tile < 0 || !sheet) return;
    // The sheet comes from the cartridge image: one that would not fit is not unpacked.
    if (GetDataSize(sheet) > sizeof sFacingSheet) {
        PORT_LOG_LIMITED(4, "[sms] class 0x%02X: its map-unit sheet (%u bytes) is larger than a sheet can be\n",
                         f.classId, (unsigned)GetDataSize(sheet));
        return;
    }
    Decompress(sheet, sFacingSheet);
    u8* image = sFacingFigureImage[slot];
    for (int row = 0; row < kFacingFigureRows; row++) {
        const u32 from = 32u * (u32)(tile + 32 * row);
        if (from + kFacingFigureRowBytes > sizeof sFacingSheet) return;
        memcpy(image + row * kFacingFigureRowBytes, sFacingSheet + from, kFacingFigureRowBytes);
        const u32 to = f.destination + (u32)row * (f.oneDim ? kFacingFigureRowBytes : kSmsTileRowBytes);
        RegisterDataMove(image + row * kFacingFigureRowBytes, HlvPtr<void>(to), kFacingFigureRowBytes);
    }
}

// The slot of a destination, taking a free one for a new destination; -1 when all are used.
static int FacingFigureSlotAt(u32 destination, bool take) {
    for (int i = 0; i < kFacingFigureSlots; i++)
        if (sFacingFigures[i].classId && sFacingFigures[i].destination == destination) return i;
    if (!take) return -1;
    for (int i = 0; i < kFacingFigureSlots; i++)
        if (!sFacingFigures[i].classId) return i;
    return -1;
}

// Turns the figure at `destination` (taking a slot for it when a class is given), and
// queues its copy; false when there is none to turn or no slot left.
static bool TurnFacingFigure(int classId, int facing, u32 destination, int oneDim) {
    if (!IsFacing(facing)) {
        PORT_LOG_LIMITED(4, "[sms] facing %d is none of the four; the figure keeps its facing\n", facing);
        return false;
    }
    const int slot = FacingFigureSlotAt(destination, classId != 0);
    if (slot < 0) {
        PORT_LOG_LIMITED(4, "[sms] no facing figure at 0x%08X to turn\n", (unsigned)destination);
        return false;
    }
    FacingFigure& f = sFacingFigures[slot];
    if (classId) f.classId = (u8)classId;
    f.facing = (u8)facing;
    if (oneDim >= 0) f.oneDim = (u8)oneDim;
    f.destination = destination;
    QueueFacingFigure(slot);
    return true;
}

int StartStandingMuFacing(int classId, int facing, void* destination, int oneDim) {
    if (classId <= 0 || classId > 0xFF || !GetMuAnimForJid(classId)) {
        PORT_LOG_LIMITED(4, "[sms] class %d has no map-unit figure to face with\n", classId);
        return 0;
    }
    return TurnFacingFigure(classId, facing, (u32)(uintptr_t)destination, oneDim ? 1 : 0) ? 1 : 0;
}

void ClearStandingMuFacings() { memset(sFacingFigures, 0, sizeof sFacingFigures); }

void SetStandingMuFacing(int facing, void* destination) {
    TurnFacingFigure(0, facing, (u32)(uintptr_t)destination, -1);
}

void SetStandingMuFacingWM(int index, void* destination) {
    TurnFacingFigure(0, index, (u32)(uintptr_t)destination, 1);
}

void SyncStandingMuFacing() {
    const u32 t = GetGameClock() % kSmsCycle;
    if (t != 0 && t != 32 && t != 36 && t != 68) return;
    for (int i = 0; i < kFacingFigureSlots; i++)
        if (sFacingFigures[i].classId) QueueFacingFigure(i);
}

// The tile a class's figure turned `facing` is drawn from, loading it when it is new; -1 when
// the class has no map-unit figure or the slots are used up.
static int UseFacingFigure(int classId, int facing) {
    int free = -1;
    for (int i = 0; i < kFacingFigureSlots; i++) {
        const FacingFigure& f = sFacingFigures[i];
        if (f.classId == classId && f.facing == facing && !f.oneDim) return FacingFigureTile(i);
        if (!f.classId && free < 0) free = i;
    }
    if (free < 0 || FacingFigureSheetTile(classId, facing, 0) < 0) return -1;
    TurnFacingFigure(classId, facing, FacingFigureVram(free), 0);
    return FacingFigureTile(free);
}

// A figure of a class's map-unit sprite: turned one of the four ways, the facing figure (a
// 16 x 32 standing kind shows its middle two tile columns); else (standing, 15) the class's
// standing figure from the sheet, placed as the list places its kind.
void PutStandingMuSprite(int layer, int x, int y, int attributes, int classId, int facing) {
    if (!IsFacing(facing)) {
        PutFigure(layer, x, y, attributes, GetClassSMSId(classId), sSmsTemplates, -16, 240, -32, 160);
        return;
    }
    if (x < -16 || x > 240 || y < -32 || y > 160) return;
    const int tile = UseFacingFigure(classId, facing);
    if (tile < 0) return;
    if (SmsKindOf(GetClassSMSId(classId)) == SMS_SIZE_32x32)
        PutSprite(layer, x - 8, y - 16, gObject_SMS32x32, attributes + tile);
    else
        PutSprite(layer, x, y - 16, gObject_SMS16x32, attributes + tile + 1);
}

// ---- Dissolve ----

void TornOutUnitSprite(Unit* unit, int step) {
    if (!unit || step < 0 || step >= kSmsTornOutSteps) return;
    const int spriteId = GetUnitSMSId(unit);
    const int tile = UseUnitSprite(spriteId);
    if (tile < 0) return;
    const int kind = SmsKindOf(spriteId);
    const int cols = kind == SMS_SIZE_32x32 ? 4 : 2;
    const int rows = kind == SMS_SIZE_16x16 ? 2 : 4;
    const int p = sTornOutPixelOrder[step];
    const u8 keep = (p & 1) ? 0x0F : 0xF0;
    const u32 base = TileByteOffset(tile);
    for (int frame = 0; frame < 3; frame++)
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++) FrameImage(frame)[base + r * kSmsTileRowBytes + c * 32 + p / 2] &= keep;
    for (int r = 0; r < rows; r++)
        CpuFastSet(FrameImage(0) + base + r * kSmsTileRowBytes, HlvPtr<void>(kSmsSheetVram + base + r * kSmsTileRowBytes),
                   (u32)cols * 8);
    if (step == kSmsTornOutSteps - 1) gSMSGfxIndexLookup[spriteId] = 0xFF;
}

// ---- Widescreen side lists ----

void PortWide_PutUnitSprite(const SMSHandle* entry, int screenX, int screenY) {
    if (!PortWide_On() || screenY + 32 > 192 || (entry->config & SMS_CONFIG_HIDDEN)) return;
    if (entry->config & SMS_CONFIG_BOB) screenX += (GetGameClock() >> 1) & 1;
    const int kind = entry->config & SMS_CONFIG_KIND;
    int dx, dy, priority;
    KindPlacement(kind, &dx, &dy, &priority);
    PortWide_PushObj(screenX + dx, screenY + dy, sSmsTemplates[kind % 3], entry->oam2 + priority);
}

void PortWide_PutStandingMuSprite(int x, int y, int attributes, int classId, int facing, int sidesOnly) {
    if (!PortWide_On()) return;
    if (IsFacing(facing)) {
        const int tile = UseFacingFigure(classId, facing);
        if (tile < 0) return;
        if (SmsKindOf(GetClassSMSId(classId)) == SMS_SIZE_32x32)
            PortWide_PushObjEx(x - 8, y - 16, gObject_SMS32x32, attributes + tile, 0, sidesOnly);
        else
            PortWide_PushObjEx(x, y - 16, gObject_SMS16x32, attributes + tile + 1, 0, sidesOnly);
        return;
    }
    const int spriteId = GetClassSMSId(classId);
    const int tile = UseUnitSprite(spriteId);
    if (tile < 0) return;
    const int kind = SmsKindOf(spriteId);
    int dx, dy, priority;
    KindPlacement(kind, &dx, &dy, &priority);
    PortWide_PushObjEx(x + dx, y + dy, sSmsTemplates[kind], attributes + tile + kSmsSheetTileBase, 0, sidesOnly);
}
