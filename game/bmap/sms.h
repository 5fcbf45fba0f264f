// Standing map sprites: the idle figures of units, ballistae and light runes on the battle
// map, animated in three frames by the game clock. A sheet in EWRAM holds every figure in
// use (three frame images), the current frame goes to OBJ VRAM at its change points, and a
// y-sorted list of entries is put into the high sprite buffer every frame.
#pragma once
#include "port/types.h"

struct Unit;

// One row of the standing-sprite table: size kind, then the LZ77 image (three frames one
// after another; an id with bit 7 set uses one image for all three frames).
struct SMSData {
    u16 size;             // SMS_SIZE_*
    u16 pad;
    const void* image;    // in the cartridge image
};
static_assert(sizeof(SMSData) == 8 && offsetof(SMSData, image) == 4);

enum { SMS_SIZE_16x16 = 0, SMS_SIZE_16x32 = 1, SMS_SIZE_32x32 = 2 };

// One entry of the standing-sprite list.
struct SMSHandle {
    SMSHandle* next;      // 0
    s16 x;                // 4: map pixels
    s16 y;                // 6: map pixels, the sort key
    u16 oam2;             // 8: tile + 128 + palette x 4,096
    u8 unk0A;             // 10
    u8 config;            // 11: SMS_CONFIG_*
};
static_assert(sizeof(SMSHandle) == 12);
static_assert(offsetof(SMSHandle, y) == 6 && offsetof(SMSHandle, oam2) == 8 && offsetof(SMSHandle, config) == 11);

enum : u8 {
    SMS_CONFIG_KIND = 0x0F,    // 0-2 the sizes at priority 2, 3-5 the same behind (priority 3)
    SMS_CONFIG_BOB = 0x40,     // x moves by the game clock's bit 1
    SMS_CONFIG_HIDDEN = 0x80,
};

// The sheet: the frame images in EWRAM, 32 tiles a row, copied to OBJ VRAM at 0x06011000
// (object tile 128).
constexpr int kSmsIdCount = 208;              // the lookup's size
constexpr int kSmsFrameImageSize = 0x2000;
constexpr int kSmsTileRowBytes = 1024;
constexpr int kSmsSheetTileBase = 128;
constexpr u32 kSmsSheetVram = 0x06011000;
constexpr int kSmsPoolCount = 99;             // entries from 0x0203A024 up to the sync counter
constexpr int kSmsSmallSlotStart = 63;
constexpr int kSmsSmallSlotStartB = 95;
constexpr int kSmsTornOutSteps = 64;
// The clock ticks at which the animation changes frame (cycle of 72).
constexpr int kSmsCycle = 72;

// The palettes in the cartridge image.
constexpr u32 kRomUnitSpritePalettes = 0x0859EE20;     // 4 faction palettes, 128 bytes
constexpr u32 kRomUnitSpritePal11 = 0x0859EEA0;
constexpr u32 kRomUnitSpritePal11Alt = 0x0859EEC0;    // with gBmSt flag bit 6
constexpr u32 kRomUnitSpriteSepiaPal = 0x0859EEE0;
// Where this build finds the standing-sprite table in the cartridge image (kSmsIdCount rows).
constexpr u32 kRomUnitIconWaitTable = 0x08B80000;

// The writable copy of the standing-sprite table (the randomizer rewrites rows 107-122);
// copied from the cartridge on first use.
SMSData* GetUnitIconWaitTable();

// The sprite templates of the three sizes.
extern const u16 gObject_SMS16x16[];
extern const u16 gObject_SMS16x32[];
extern const u16 gObject_SMS32x32[];

// ---- Sheet ----
// Empties the lookup; large slots from 0, small slots from 63 (or from 95).
void ResetUnitSprites();
void ResetUnitSpritesB();
// The sheet tile of a standing sprite, loading it first when needed; -1 when it cannot be
// loaded (no image, or the sheet is full).
int UseUnitSprite(int spriteId);
void RequestUnitSpriteSheetSync();
// Per VBlank: the sheet's frame at its change points; and the copy queued at once.
void SyncUnitSpriteSheet();
void ForceSyncUnitSpriteSheet();
// The frame (0-2) the animation shows at a clock value.
int GetUnitSpriteFrame(u32 clock);

// ---- Palettes ----
void ApplyUnitSpritePalettes();
void ApplyUnitSpriteSepiaPalette();
int GetUnitSpritePalette(const Unit* unit);
int GetUnitDisplayedSpritePalette(const Unit* unit);

// ---- List ----
// Rebuilds the standing-sprite list from the unit tables and the map objects.
void RefreshUnitSprites();
// A new entry in y order (null when the pool is used up).
SMSHandle* AddUnitSprite(int y);
void ClearUnitSpriteList();
SMSHandle* GetUnitSpriteList();
// The extra entry for the unit a player unit carries (pair-up), or null.
SMSHandle* GetUnitPairUpSprite(int playerIndex);
// The unit's standing sprite (and its pair-up partner's) is not drawn / drawn again.
void HideUnitSprite(Unit* unit);
void ShowUnitSprite(Unit* unit);
int GetUnitSpriteHideFlag(const Unit* unit);

// ---- Per frame ----
void PutUnitSpritesOam();
void PutUnitSpriteIconsOam();
// With the map cursor: the moving figure of a resting player unit after five frames.
void UnitSpriteHoverUpdate();
int IsUnitSpriteHoverEnabledAt(int x, int y);

// ---- Single figures for screens and scripts ----
void PutUnitSprite(int layer, int x, int y, Unit* unit);
void PutUnitSpriteExt(int layer, int x, int y, int attributes, Unit* unit);
void PutUnitSpriteForClassId(int layer, int x, int y, int attributes, int classId);
void PutWindowUnitSpriteForClassId(int layer, int x, int y, int classId);
void PutBlendWindowUnitSprite(int layer, int x, int y, int attributes, Unit* unit);
void PutStandingMuSprite(int layer, int x, int y, int attributes, int classId, int facing);
void SMS_DisplayOne(int classId, int layer, int x, int y, int attributes, int blended);
// A class's standing figure outside the map's sheet (the world map keeps its own): frame 0-2's
// tiles, row by row (cols x rows tiles, at most kSmsMaxFrameBytes), false when the class has
// none; and the figure drawn from tiles the attributes name.
constexpr int kSmsMaxFrameBytes = 4 * 4 * 32;
bool SMS_GetStandingFrame(int classId, int frame, u8* out, int* cols, int* rows);
void SMS_DisplayOneFromTiles(int classId, int layer, int x, int y, int attributes, int blended);
// Facing figures: a class's map-unit figure turned one way (0 left, 1 right, 2 down, 3 up),
// 4 tile rows of 4 tiles kept in step with the standing figures' frames. PutStandingMuSprite
// with a facing of 0-3 draws one (facing 15: the standing figure), loading it into a slot of
// its own when it is new. SetStandingMuFacing turns the figure whose tiles are at
// `destination` (an object VRAM address) and queues its copy; SetStandingMuFacingWM does the
// same for a world-map figure, whose tile rows lie one after another. SyncStandingMuFacing
// (per VBlank) copies every figure's new frame at the animation's change points.
void SetStandingMuFacing(int facing, void* destination);
void SetStandingMuFacingWM(int index, void* destination);
void SyncStandingMuFacing();
void ClearStandingMuFacings();
// A figure of the class at a destination the caller chose (the world map's and the screens'
// figures; oneDim: its tile rows one after another); 0 when the class has no map-unit figure
// or the four slots are used.
int StartStandingMuFacing(int classId, int facing, void* destination, int oneDim);
constexpr int kFacingFigureSlots = 4;
constexpr int kFacingFigureFirstTile = 0x384;   // slot n at + 8n: tile columns 4, 12, 20, 28 of row 28
constexpr int kFacingFigureRows = 4;
constexpr int kFacingFigureRowBytes = 4 * 32;
constexpr int kFacingFigureBytes = kFacingFigureRows * kFacingFigureRowBytes;

// One step (0..63) of the dissolve of a unit's standing sprite.
void TornOutUnitSprite(Unit* unit, int step);

// ---- Widescreen side lists ----
void PortWide_PutUnitSprite(const SMSHandle* entry, int screenX, int screenY);
void PortWide_PutStandingMuSprite(int x, int y, int attributes, int classId, int facing, int sidesOnly);
