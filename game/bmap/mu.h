// Map-unit sprites ("MOVEUNIT"): the moving, animated picture of a unit on the battle map.
// Each walks a move script tile by tile with step sounds, follows the camera, turns, sleeps,
// bumps into hidden units in fog, flashes, fades, blinks or dissolves. At most four at a time.
#pragma once
#include "port/types.h"
#include "game/engine/proc.h"

struct Unit;
struct APHandle;
struct ProcCmd;

constexpr int kMuSlotCount = 4;
constexpr int kMuScriptSize = 64;
// The proc mark every map-unit sprite carries (locked and released together).
constexpr int kMuProcMark = 4;
// The sprite layer a new sprite's animation is drawn on (SortMus hands out 10, 9, 8, 7).
constexpr int kMuSpriteLayer = 10;
// The default tile base of slot 0's tiles (OBJ VRAM), and the bytes of one slot's image buffer.
constexpr int kMuDefaultTileBase = 896;
constexpr u32 kMuImgBufSize = 8704;

// One configuration slot (sMuConfig): its tiles, palette and move script.
struct MuConfig {
    u8 inUse;               // 0 free, else slot number + 1
    u8 pal;                 // OBJ palette 0-15
    u16 chr;                // tile number of the sprite's 8x8 tiles in OBJ VRAM
    u8 scriptPos;           // the next move-script byte
    u8 script[kMuScriptSize];
    u8 reserved[3];
    struct MuProc* mu;      // the sprite that owns the slot
};
static_assert(sizeof(MuConfig) == 76);
static_assert(offsetof(MuConfig, chr) == 2 && offsetof(MuConfig, script) == 5 && offsetof(MuConfig, mu) == 72);

// MuProc::state
enum MuState : u8 {
    MU_STATE_NONE = 0,
    MU_STATE_INACTIVE = 1,    // idle
    MU_STATE_MOVEMENT = 2,
    MU_STATE_SLEEPING = 3,
    MU_STATE_UNK4 = 4,        // goes to 2
    MU_STATE_BUMPING = 5,     // waits for the fog bump
    MU_STATE_UI_DISPLAY = 6,  // idle, screen coordinates
    MU_STATE_DEATHFADE = 7,   // idle, semi-transparent
};

// MuProc::facing
enum MuFacing : u8 {
    MU_FACING_LEFT = 0,
    MU_FACING_RIGHT = 1,
    MU_FACING_DOWN = 2,
    MU_FACING_UP = 3,
    MU_FACING_SELECTED = 4,   // the action animation
    MU_FACING_UNK11 = 11,     // the facing at start
    MU_FACING_STANDING = 15,  // drawn as a standing sprite
};

// Move-script bytes.
enum MuCommand : u8 {
    MU_COMMAND_MOVE_LEFT = 0,
    MU_COMMAND_MOVE_RIGHT = 1,
    MU_COMMAND_MOVE_DOWN = 2,
    MU_COMMAND_MOVE_UP = 3,
    MU_COMMAND_HALT = 4,
    MU_COMMAND_FACE_LEFT = 5,
    MU_COMMAND_FACE_RIGHT = 6,
    MU_COMMAND_FACE_DOWN = 7,
    MU_COMMAND_FACE_UP = 8,
    MU_COMMAND_WAIT = 9,
    MU_COMMAND_BUMP = 10,
    MU_COMMAND_SET_SPEED = 12,
    MU_COMMAND_CAMERA_ON = 13,
    MU_COMMAND_CAMERA_OFF = 14,
    MU_COMMAND_END = 0xFF,
};

// The "MOVEUNIT" proc's fields.
struct MuProc {
    u8 header[41];
    u8 pad29[3];
    struct Unit* unit;          // 0x2C: null for a free-standing sprite
    struct APHandle* ap;        // 0x30
    MuConfig* config;           // 0x34
    u32 vramAddr;               // 0x38: 0x06010000 + tile x 32
    u8 slot;                    // 0x3C
    u8 cameraFollow;            // 0x3D
    u8 state;                   // 0x3E
    u8 jid;                     // 0x3F: the class whose look it has
    u8 hidden;                  // 0x40
    u8 facing;                  // 0x41
    u8 stepSoundClock;          // 0x42
    u8 maxSpeed;                // 0x43
    u16 oam2;                   // 0x44: OAM attribute-2 bits (palette, tile, priority)
    u16 progress;               // 0x46: 1/16 pixels into the tile; the sleep counter while sleeping
    u16 speed;                  // 0x48: the speed value
    s16 x, y;                   // 0x4A: 1/16 pixels (map, or screen in state 6)
    s16 dx, dy;                 // 0x4E: display offset in 1/16 pixels
};
static_assert(offsetof(MuProc, unit) == 0x2C && offsetof(MuProc, vramAddr) == 0x38);
static_assert(offsetof(MuProc, slot) == 0x3C && offsetof(MuProc, facing) == 0x41);
static_assert(offsetof(MuProc, oam2) == 0x44 && offsetof(MuProc, speed) == 0x48);
static_assert(offsetof(MuProc, x) == 0x4A && offsetof(MuProc, dy) == 0x50 && sizeof(MuProc) <= 108);

// One row of the unit move table (by class id - 1): the compressed sprite sheet and the
// animation definition, both in the cartridge image.
struct MuMoveTableRow {
    u32 sheet;
    u32 apDefinition;
};
static_assert(sizeof(MuMoveTableRow) == 8);
constexpr int kMuMoveTableRows = 143;
// Program data (the content set), writable (the randomizer rewrites the rows of classes
// 128-143); rows the set does not give are null.
extern MuMoveTableRow unit_icon_move_table[kMuMoveTableRows];
// Where this build finds the fog bump's image and animation in the cartridge image.
constexpr u32 kRomImgGmapSoguSprites = 0x08B7F000;
constexpr u32 kRomApGmapSoguSprites = 0x08B7FC00;

// The step-sound proc: the sounds queued this frame (the second with its id addend), played on
// the next two frames.
struct MuStepSeProc {
    u8 header[41];
    u8 pad29[3];
    u16 song1, song2;   // 0x2C
    s16 x1, x2;         // 0x30: screen x, for the pan
    u8 played;          // 0x34: the first has been played
};
static_assert(offsetof(MuStepSeProc, song1) == 0x2C && offsetof(MuStepSeProc, played) == 0x34);
static_assert(sizeof(MuStepSeProc) <= 108);

extern const ProcCmd ProcScr_Mu[];
extern const ProcCmd ProcScr_MuStepSe[];
extern const ProcCmd ProcScr_MuDeathFade[];
extern const ProcCmd ProcScr_MuFogBump[];

// ---- Start and end ----
void InitMus();
MuProc* StartMu(Unit* unit);
MuProc* StartMuExt(Unit* unit, int jid, int pal);
MuProc* StartUiMu(Unit* unit, int x, int y);
MuProc* StartMuScripted(int x, int y, int jid, int pal, const u8* script);
MuProc* StartUiStandingMu(Unit* unit);
// Tile position, class look, tile base (-1: the slot's default) and palette; null when all
// four slots are taken.
MuProc* StartMuInternal(int x, int y, int jid, int chr, int pal);
void EndMu(MuProc* mu);
void EndMuExt(MuProc* mu);
void EndAllMus();
void LockMus();
void ReleaseMus();

// ---- Queries ----
int MuExists();
// 1 while some map-unit sprite is not idle.
int MuExistsActive();
int IsMuActive(MuProc* mu);
int CanStartMu();
MuProc* GetMu(int slot);
// The unit's map-unit sprite, or null.
MuProc* GetUnitMu(Unit* unit);
// The sprite's screen position; 1 when it is on screen.
int GetMuDisplayPosition(MuProc* mu, int* x, int* y);
// The slot's image buffer (decompressed sheet) and its table row's pieces.
u8* GetMuImgBufById(int slot);
const void* GetMuImg(MuProc* mu);
const void* GetMuAnimForJid(int jid);
// The class's compressed map-unit sheet, or null.
const void* GetMuSheetForJid(int jid);

// ---- Control ----
void SetMuMoveScript(MuProc* mu, const u8* script);
void SetAutoMuMoveScript(const u8* script);
void SetMuFacing(MuProc* mu, int facing);
// Faces the sprite the way it stands by default (fliers and others differ).
void SetMuDefaultFacing(MuProc* mu);
void SetAutoMuDefaultFacing();
void SetMuConfig(MuProc* mu, int speed);
void SetMuMaxWalkSpeed();
void SetMuMaxWalkSpeed_();
void ResetMuAnims();
void EnableMuCamera(MuProc* mu);
void DisableMuCamera(MuProc* mu);
void HideMu(MuProc* mu);
void ShowMu(MuProc* mu);
void HaltMu(MuProc* mu);
void SetMuScreenPosition(MuProc* mu, int x, int y);
void SetMuScreenOffset(MuProc* mu, int dx, int dy);
void SetMuPal(MuProc* mu, int pal);
void SetMuSpecialSprite(MuProc* mu, int jid, int pal);
void UpdateMu(MuProc* mu);
// Applies the walk commands of a script to tile coordinates, up to the first stop.
void ApplyMoveScriptToCoordinates(int* x, int* y, const u8* script);
// Orders the sprites by y (lowest first) onto sprite layers 10, 9, 8, 7.
void SortMus();

// ---- Effects ----
void MU_StartDeathFade(MuProc* mu);
void StartBlinkMu(MuProc* mu);
void MU_StartPixelEffect(MuProc* mu);
void StartMuHitFlash(MuProc* mu, int flash);
void StartMuCritFlash(MuProc* mu, int flash);
void StartMuFadeIntoFlash(MuProc* mu, int flash);
void StartMuFadeFromFlash(MuProc* mu);
void StartMuActionAnim(MuProc* mu);
void StartMuSpeedUpAnim(MuProc* mu);
void StartMuDelayedFaceDefender(MuProc* mu);
void StartMuFogBump(int x, int y);
int MU_IsFogBumpFxActive();
void StartPlayMuStepSe(int song, int addend, int x);
void PlayMuStepSe(MuProc* mu);
