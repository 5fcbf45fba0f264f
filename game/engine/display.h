// Display shadows and their uploads: the display-register shadow, BG tilemap buffers, the
// palette buffer and colour-fade work buffer, the tile-move queue, the sprite memory and
// sixteen sprite layers, the HBlank handler pair and the key status.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// The shadow of the display registers, flushed to the hardware in this order.
struct LCDControlBuffer {
    u16 dispcnt;          // 0x00
    u16 pad02;
    u8 dispstat;          // 0x04: 0x08 VBlank, 0x10 HBlank, 0x20 V-count interrupt enable
    u8 vcount;            // 0x05: the V-count line
    u8 pad06[6];
    struct {
        u16 cnt;
        u16 pad;
    } bgcnt[4];           // 0x0C
    struct {
        u16 x;
        u16 y;
    } bgoffset[4];        // 0x1C
    u8 winH[4];           // 0x2C
    u8 winV[4];           // 0x30
    u8 winInOut[4];       // 0x34
    u16 mosaic;           // 0x38
    u16 pad3A;
    u16 bldcnt;           // 0x3C
    u8 pad3E[6];          // not flushed
    u8 eva;               // 0x44
    u8 evb;
    u8 evy;               // 0x46
    u8 pad47;
    s16 bg2pa, bg2pb, bg2pc, bg2pd;  // 0x48
    s32 bg2x, bg2y;
    s16 bg3pa, bg3pb, bg3pc, bg3pd;  // 0x58
    s32 bg3x, bg3y;
    s8 colorAddition;     // 0x68
    u8 pad69[3];
};
static_assert(sizeof(LCDControlBuffer) == 0x6C);
static_assert(offsetof(LCDControlBuffer, dispstat) == 0x04 && offsetof(LCDControlBuffer, bgcnt) == 0x0C &&
              offsetof(LCDControlBuffer, bldcnt) == 0x3C && offsetof(LCDControlBuffer, eva) == 0x44 &&
              offsetof(LCDControlBuffer, bg2pa) == 0x48 && offsetof(LCDControlBuffer, bg3pa) == 0x58 &&
              offsetof(LCDControlBuffer, colorAddition) == 0x68);

// Blend modes of the blend-control register (bits 6-7).
enum { BLEND_OFF = 0, BLEND_ALPHA = 1, BLEND_BRIGHTEN = 2, BLEND_DARKEN = 3 };

// One queued VRAM transfer.
struct TileMoveEntry {
    u32 src;     // source address, or the fill value
    u32 dst;
    u16 size;    // bytes
    u16 mode;    // TILE_MOVE_*
};
static_assert(sizeof(TileMoveEntry) == 12);
enum { TILE_MOVE_COPY16 = 0, TILE_MOVE_COPY32 = 1, TILE_MOVE_FILL32 = 2 };
constexpr int kTileMoveMax = 32;

// The VRAM transfers queued for the next flush: their number and total size.
struct TileMoveQueueConfig {
    u32 count;
    u32 totalBytes;
};
static_assert(sizeof(TileMoveQueueConfig) == 8);

struct OamSection {
    u16* buffer;   // in gOam
    u16* oam;      // in OAM
    u16 offset;    // bytes
    u16 count;     // entries
};
static_assert(sizeof(OamSection) == 12);
constexpr int kOamEntries = 128;

struct SpriteNode {
    struct SpriteNode* next;
    s16 x;
    s16 y;
    u16 attr2;
    u16 pad;
    const u16* object;   // sprite template (count, then records), null for a layer head
};
static_assert(sizeof(SpriteNode) == 16);
static_assert(offsetof(SpriteNode, attr2) == 8 && offsetof(SpriteNode, object) == 12);
constexpr int kSpriteLayers = 16;
constexpr int kSpritePoolSize = 128;

struct KeyStatus {
    u8 repeatDelay;     // 0x00
    u8 repeatInterval;  // 0x01
    u8 repeatTimer;     // 0x02
    u8 pad03;
    u16 heldKeys;       // 0x04
    u16 repeatedKeys;   // 0x06: new presses and auto-repeat
    u16 newKeys;        // 0x08
    u16 prevKeys;       // 0x0A
    u16 lastPressKeys;  // 0x0C: the held set at the latest new press
    u16 releasedChord;  // 0x0E: the A/B/L/R chord just released
    u16 alternatingHeld;  // 0x10: a key kept down reads 1, 0, 1, ...
    u16 idleFrames;     // 0x12
};
static_assert(sizeof(KeyStatus) == 20);
static_assert(offsetof(KeyStatus, heldKeys) == 4 && offsetof(KeyStatus, newKeys) == 8);
static_assert(offsetof(KeyStatus, idleFrames) == 18);

enum KeyBits : u16 {
    A_BUTTON = 0x001, B_BUTTON = 0x002, SELECT_BUTTON = 0x004, START_BUTTON = 0x008,
    DPAD_RIGHT = 0x010, DPAD_LEFT = 0x020, DPAD_UP = 0x040, DPAD_DOWN = 0x080,
    R_BUTTON = 0x100, L_BUTTON = 0x200,
};

// Per-BG tile base, tilemap base (byte offsets in VRAM) and screen-size code.
struct BgConfig {
    u16 tileOffset;
    u16 mapOffset;
    u16 screenSize;
};
static_assert(sizeof(BgConfig) == 6);

typedef void (*HBlankFunc)(void);

// The key-status record the game reads.
extern KeyStatus* const gKeyStatusPtr;

// ---- Uploads (VBlank handler) ----
void FlushLCDControl();
void FlushBackgrounds();
void FlushTiles();
void ClearTileRigistry();
void SyncLoOam();
void SyncHiOam();

// ---- Palette and colour fades ----
void CopyToPaletteBuffer(const void* src, int byteOffset, int byteSize);
void EnablePaletteSync();
void DisablePaletteSync();
// Holds the palette upload off while something writes palette memory itself (the battle
// flashes): a change of the palette buffer meanwhile, and its EnablePaletteSync, wait for it.
// Switching it on again uploads the whole buffer at the next VBlank.
void SetPaletteUploadOff();
void SetPaletteUploadOn();
int IsPaletteUploadOff();
void ApplyColorAddition_ClampMax(int addition);
void ApplyColorAddition_ClampMin(int addition);
void MaybeResetSomePal();
void ColorFadeSet(int firstPalette, int count, int step);
void ColorFadeStep(int firstPalette, int count, int bias, int step);
void MaybeSmoothChangeSomePal(const u16* colors, int firstPalette, int count, int step);
void ColorFadeSetupFromBlack(s8 step);
void ColorFadeSetupFromColorToBlack(s8 step);
void ColorFadeSetupFromColorToWhite(s8 step);
void ColorFadeSetupFromWhite(s8 step);

// ---- Backgrounds ----
u16* BG_GetMapBuffer(int bg);
u16* BG_GetControlBuffer(int bg);
void SetBackgroundTileDataOffset(int bg, u32 offset);
u32 GetBackgroundTileDataOffset(int bg);
int GetTileIndex(int bg, u32 vramOffset);
void SetBackgroundMapDataOffset(int bg, u32 offset);
void SetBackgroundScreenSize(int bg, int code);
void BG_SetPriority(int bg, int priority);
int BG_GetPriority(int bg);
void BG_SetPosition(int bg, int x, int y);
void BG_EnableSync(int bg);
void BG_EnableSyncByMask(int mask);
void BG_Fill(void* buffer, int value);
int GetBackgroundFromBufferPointer(const void* p);
void SetupBackgrounds(const u16* config);
void AddAttr2dBitMap(u16* tilemap, const void* block, int x, int y, int base);
void PutAffineBgTsa(u8* dest, const void* block, int base, int rowShift);
void CopyTmRectToBgClipped(const u16* src, int srcX, int srcY, int bg, int dstX, int dstY, int width, int height);
void RegisterBlankTile(int tile);

// ---- Tile-move queue ----
void RegisterDataMove(const void* src, void* dst, int size);
void RegisterFillTile(u32 value, void* dst, int size);

// ---- OAM ----
void InitOam(int loCount);
void SetObjAffine(int slot, s16 pa, s16 pb, s16 pc, s16 pd);
int GetPrimaryOAMSize();

// ---- Blend ----
void SetBlendConfig(int mode, int eva, int evb, int evy);
void SetBlendTargetA(int bg0, int bg1, int bg2, int bg3, int obj);
void SetBlendTargetB(int bg0, int bg1, int bg2, int bg3, int obj);
void SetBlendBackdropA(int on);
void SetBlendBackdropB(int on);
void SetDefaultColorEffects();

// ---- HBlank ----
void SetPrimaryHBlankHandler(HBlankFunc fn);
void SetSecondaryHBlankHandler(HBlankFunc fn);
void UpdateHBlankHandlerState();
void ExecBothHBlankHandlers();

// ---- Keys ----
void ResetKeyStatus(KeyStatus* ks);
void UpdateKeyStatus(KeyStatus* ks);
void _UpdateKeyStatus(KeyStatus* ks, u16 keys);
void SetKeyStatus_IgnoreMask(int mask);
int GetKeyStatus_IgnoreMask();

// ---- Sprite layers ----
void ClearSprites();
void PutSprite(int layer, int x, int y, const u16* object, int attr2);
// A one-piece 16 x 16 sprite (a count, then attributes 0-2).
extern const u16 gObject_16x16[];
// One-piece 8 x 8 and 32 x 32 sprites.
extern const u16 gObject_8x8[];
extern const u16 gObject_32x32[];
void PutSpriteExt(int layer, int x, int y, const u16* object, int attr2);
void PushSpriteLayerObjects(int layer);

// Sets the background tilemaps, scrolls and layers of the battle map (its own feature).
void InitBmBgLayers();

// ---- Key and sprite procs ----
extern const ProcCmd ProcScr_AsnycKeyStatus[];
// Simulates a press of keys for the rest of the next frame's main pass.
void AsnycKeyStatus(u16 keys);
void EnterSleepMode(u16 wakeKeys);

extern const ProcCmd sProcSrc_SpriteRefresher[];
struct SpriteRefresherProc {
    u8 header[41];
    u8 pad29[3];
    s32 x;            // 0x2C
    s32 y;            // 0x30
    s16 layer;        // 0x34
    u16 attr2;        // 0x36
    const u16* object;  // 0x38
};
static_assert(offsetof(SpriteRefresherProc, x) == 44 && offsetof(SpriteRefresherProc, object) == 56);
struct Proc* StartSpriteRefresher(struct Proc* parent, int layer, int x, int y, const u16* object, int attr2);
void MoveSpriteRefresher(struct Proc* proc, int x, int y);

// The pointing-hand cursor: four slots, each shown inside its clip rectangle.
extern const ProcCmd gProcScr_UiCursorHand[];
struct UiCursorHandSlot {
    u8 flags;   // bit 0 shown, bit 1 second image
    u8 pad;
    s16 x;
    s16 y;
    u8 left, top, right, bottom;
};
static_assert(sizeof(UiCursorHandSlot) == 10);
struct UiCursorHandProc {
    u8 header[41];
    u8 pad29[3];
    UiCursorHandSlot slots[4];   // 0x2C
};
static_assert(offsetof(UiCursorHandProc, slots) == 44 && sizeof(UiCursorHandProc) <= 108);
constexpr u32 kRomHandImage1 = 0x0859EDB0;
constexpr u32 kRomHandImage2 = 0x0859EDEC;
void StartUiCursorHand(struct Proc* parent);
void SetUiCursorHandConfig(int slot, int x, int y, int flags);
void UiCursorHand_SetPosition(int slot, int left, int top, int right, int bottom);
void DisableUiCursorHand(int slot);
void DisableAllUiCursorHand();
void BlockUiCursorHand();
void UnblockUiCursorHand();
void EndUiCursorHand();
