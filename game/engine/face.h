// Portraits: the faces shown in the four face slots as sprite tasks with a talking mouth and
// blinking eyes, the small "chibi" heads and the 80 x 72 pictures put into BG tile maps.
#pragma once
#include "game/engine/proc.h"
#include "port/types.h"

// One row of the portrait table (ids 1 to kPortraitCount). Pointers are cartridge addresses.
struct PortraitData {
    const u8* img;        // main tile set (compressed), null when the portrait has only a card
    const u8* imgChibi;   // chibi graphics (compressed)
    const u16* pal;       // 16 colours
    const u8* mouth;      // mouth frames: 4 x 2 tile blocks, one after the other
    const u8* card;       // picture card (compressed 10 x 9 tile bitmap)
    u8 xMouth, yMouth;    // in tiles, from the face's top-left
    u8 xEyes, yEyes;
    u8 blinkKind;         // 1 or 6
    u8 pad[3];
};
static_assert(sizeof(PortraitData) == 28);
static_assert(offsetof(PortraitData, card) == 16 && offsetof(PortraitData, xMouth) == 20 &&
              offsetof(PortraitData, blinkKind) == 24);

constexpr int kPortraitCount = 172;
constexpr int kFaceSlotCount = 4;
// Where the portrait table lies in the cartridge image (row 0 stands for id 1).
constexpr u32 kRomPortraitTable = 0x08BC0000;
// The faction emblems that stand in for chibi heads of ids above 32,511: graphics and palettes.
constexpr u32 kRomChibiEmblemImages = 0x08BC1400;
constexpr u32 kRomChibiEmblemPalettes = 0x08BC1410;
constexpr int kChibiEmblemFirstId = 32512;

// Per slot: where its tiles lie in object VRAM and its object palette bank.
struct FaceVramEntry {
    u32 tileOffset;
    u16 paletteId;
    u16 pad;
};
static_assert(sizeof(FaceVramEntry) == 8);
extern const FaceVramEntry gDefaultFaceConfig[kFaceSlotCount];

// Display bits.
enum : u32 {
    FACE_DISP_KIND_MASK = 0x807,   // bits 0-2 and 11: the shape (0-5, 0x800, 0x801)
    FACE_DISP_FLIPPED = 0x001,
    FACE_DISP_SMILE = 0x008,
    FACE_DISP_TALK_1 = 0x010,
    FACE_DISP_TALK_2 = 0x020,
    FACE_DISP_TALK_MASK = 0x030,
    FACE_DISP_HLAYER_0 = 0x040,
    FACE_DISP_HLAYER_1 = 0x080,
    FACE_DISP_HLAYER_2 = 0x100,
    FACE_DISP_HLAYER_3 = 0x200,
    FACE_DISP_HLAYER_MASK = 0x3C0,
    FACE_DISP_BLEND = 0x400,
    FACE_DISP_NO_CHILDREN = 0x1000,
    FACE_DISP_BLACK = 0x2000,
    FACE_DISP_HIDDEN = 0x4000,
};

// The face task's record (gProcScr_E_FACE, tree 5).
struct FaceProc {
    u8 header[41];
    u8 pad29[3];
    const PortraitData* portrait;   // 0x2C
    s16 xPos;                       // 0x30
    s16 yPos;                       // 0x32
    u32 dispBits;                   // 0x34
    const u16* sprite;              // 0x38: the template the display bits choose
    u16 attr2Base;                  // 0x3C
    u8 slot;                        // 0x3E
    u8 spriteLayer;                 // 0x3F
    s16 portraitId;                 // 0x40
    u8 pad42[2];
    struct Proc* mouthProc;         // 0x44
    struct Proc* blinkProc;         // 0x48
};
static_assert(offsetof(FaceProc, portrait) == 0x2C && offsetof(FaceProc, dispBits) == 0x34 &&
              offsetof(FaceProc, slot) == 0x3E && offsetof(FaceProc, mouthProc) == 0x44 &&
              sizeof(FaceProc) <= 108);

// The mouth child.
struct FaceMouthProc {
    u8 header[41];
    u8 pad29[3];
    FaceProc* face;   // 0x2C
    s16 timer;        // 0x30
    s16 frame;        // 0x32: 0-3 of the talking cycle
    s16 shown;        // 0x34: the tile offset last copied (-1 none yet)
};
static_assert(offsetof(FaceMouthProc, face) == 0x2C && sizeof(FaceMouthProc) <= 108);

// The blink child.
struct FaceBlinkProc {
    u8 header[41];
    u8 pad29[3];
    FaceProc* face;   // 0x2C
    s16 timer;        // 0x30: frames to the next blink
    s16 step;         // 0x32: -1 between blinks, else 0-9
    u8 kind;          // 0x34: the blink control in use
    u8 control;       // 0x35: the control set (0: the portrait's own)
    u8 eyeState;      // 0x36: 0 open, 2-4 fixed eye frames
};
static_assert(offsetof(FaceBlinkProc, face) == 0x2C && offsetof(FaceBlinkProc, kind) == 0x34 &&
              sizeof(FaceBlinkProc) <= 108);

extern const ProcCmd gProcScr_E_FACE[];
extern const ProcCmd gProcScr_FaceMouth[];
extern const ProcCmd gProcScr_FaceBlink[];
extern const ProcCmd gProcScr_FaceEndIn8Frames[];
extern const ProcCmd gProcScr_FaceFade[];

// The row of a portrait id (after the enhancement layer's mapping), or null for id 0 and ids
// past the table.
const PortraitData* GetPortraitData(int id);
// The enhancement layer's face hook: the portrait id to use for the game's id.
int Ostravel_RandoFace(int id);

// Face graphics configuration: four entries (null: the defaults).
void SetupFaceGfxData(const FaceVramEntry* config);
void ResetFaces();

FaceProc* StartFace(int slot, int portraitId, int x, int y, int disp);
FaceProc* StartFaceAuto(int portraitId, int x, int y, int disp);
// The same without the mouth and blink children.
FaceProc* StartFace2(int slot, int portraitId, int x, int y, int disp);
void EndFace(FaceProc* face);
void EndFaceById(int slot);
FaceProc* GetFace(int slot);
void SetFaceDisplayBits(FaceProc* face, int disp);
void SetFaceDisplayBitsById(int slot, int disp);
int GetFaceDisplayBits(FaceProc* face);
int GetFaceDisplayBitsById(int slot);
void SetFacePosition(int slot, int x, int y);

void StartFaceFadeIn(FaceProc* face);
void StartFaceFadeOut(FaceProc* face);

// Blink control: 0 the portrait's own kind, 1-5 a kind (6 becomes 5 with a fixed eye frame).
void SetFaceBlinkControl(FaceProc* face, int kind);
void SetFaceBlinkControlById(int slot, int kind);
// Eye state: 0 open (blinking as controlled), 2-4 a fixed eye frame.
void SetFaceEyeState(FaceProc* face, int state);
// Swaps a face's graphics to another portrait, its children held while it happens.
void StartFaceChange(FaceProc* face, int portraitId);

// Chibi heads: a 4 x 4 tile map of the portrait's small graphics (ids above 32,511: the
// faction emblems).
void PutFaceChibi(int id, u16* tileMap, int tile, int paletteBank, int flip);

// The chibi head as a 32 x 32 sprite task at (x, y): its graphics at object tile `tile` (a
// 4 x 4 block of the 32-tile sheet), its palette into object palette `palette`; null when
// the id has no chibi graphics. A child of parent, or in tree 3.
struct FaceChibiSprProc {
    u8 header[41];
    u8 pad29[3];
    s16 x, y;    // 0x2C
    u16 attr2;   // 0x30
    u8 flip;     // 0x32
};
static_assert(offsetof(FaceChibiSprProc, attr2) == 0x30 && sizeof(FaceChibiSprProc) <= 108);
extern const ProcCmd gProcScr_FaceChibiSpr[];
struct Proc* StartFaceChibiSpr(int x, int y, int id, int tile, int palette, int flip, struct Proc* parent);
void EndFaceChibiSpr();

// The 80 x 72 picture into a BG tile map (10 x 9 tiles from tile, palette into the BG bank).
int ShouldFaceBeRaised(int portraitId);
void PutFace80x72(u16* tileMap, int portraitId, int tile, int paletteBank);
// Blinks a picture that PutFace80x72 put (the same arguments): the eye tiles of the map turn
// to the half-closed and closed frames of the tile set, the first blink 120 frames on, then
// at the portrait's own blink intervals. Null for a portrait with only a picture card.
struct BgFaceBlinkProc {
    u8 header[41];
    u8 pad29[3];
    u16* tileMap;                   // 0x2C
    const PortraitData* portrait;   // 0x30
    u16 base;                       // 0x34: the picture's first tile-map entry
    s16 timer;                      // 0x36: frames to the next blink (-1 never)
    s16 step;                       // 0x38: -1 between blinks, else 0-9
    u8 top;                         // 0x3A: the face's first tile row (0 when raised)
};
static_assert(offsetof(BgFaceBlinkProc, timer) == 0x36 && sizeof(BgFaceBlinkProc) <= 108);
extern const ProcCmd gProcScr_BgFaceBlink[];
struct Proc* StartBgFaceBlink(struct Proc* parent, u16* tileMap, int portraitId, int tile, int paletteBank);

// The sprite templates of the display shapes, by shape index (FaceShapeIndex).
extern const u16* const gFaceSpriteTemplates[8];
int FaceShapeIndex(u32 dispBits);
