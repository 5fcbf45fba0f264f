// Portraits: face tasks in four slots drawn as sprites each frame, with a mouth child that
// talks while the display bits ask and a blink child that closes the eyes at random
// intervals; palette fades, chibi heads and 80 x 72 BG pictures.
//
// A face's tile set is a sheet of 32 x 4 object tiles (2D mapping): its upper half in tile
// columns 0-7, its lower half in columns 8-15, the eye frames at columns 24-27 (rows 0-1 half
// closed, rows 2-3 closed) and the mouth, copied in from the mouth frames, at columns 28-31
// rows 0-1. It shows as a 64 x 64 picture whose (x, y) is its top centre.
#include "game/engine/face.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Turns a portrait id into tiles, a palette and either sprites or tilemap entries. sFaceConfig
// gives each slot its tile area and palette, and gFaces holds the face running in it. Starting a
// face fills its record, unpacks the sheet and loads the palette before the mouth and blink
// children start, because both read the portrait and attr2Base through the face. Fades and
// portrait changes then work on the same slot's tiles and palette. The chibi and BG picture
// functions use no slot: their callers choose the tile number and palette.
const FaceVramEntry gDefaultFaceConfig[kFaceSlotCount] = {
    {0x6000, 6, 0}, {0x5000, 7, 0}, {0x4000, 8, 0}, {0x7000, 9, 0}};

constexpr int kFaceSpriteLayer = 5;
constexpr u32 kObjVram = 0x06010000;
// Tiles in one row of the 2D object sheet, so the tile directly below tile n is n + 32.
constexpr int kObjRowTiles = 32;
constexpr int kFaceMouthTile = 28;
// Tile numbers counted from the start of the face's sheet: the closed eyes are at row 2, column
// 24, so 2 * 32 + 24 = 88.
constexpr int kFaceEyeHalfTile = 24, kFaceEyeClosedTile = 88;
constexpr int kFaceFadeSteps = 12;

// ---- Sprite templates ----
// attr0: y offset and shape; attr1: x offset, size, flip; attr2: tile.
constexpr u16 kSq32 = 0x8000, kFlip = 0x1000, kWide32x16 = 0x4000;
// Wraps a signed x offset into the nine bits that attr1 has for it: -32 becomes 0x1E0.
constexpr u16 X(int x) { return (u16)(x & 0x1FF); }

// A count, then attributes 0-2 for each piece. The offsets are centred in x only, which puts the
// face's (x, y) at its top centre. The lower pieces use tiles 8 and 12 because the sheet keeps the
// lower half beside the upper one.
static const u16 sFaceFull[] = {4, 0, X(-32) | kSq32, 0, 0, X(0) | kSq32, 4, 32, X(-32) | kSq32, 8, 32, X(0) | kSq32, 12};
// The flip bit mirrors each 32 x 32 piece only within itself, so the tile numbers of the left and
// right pieces are swapped as well: tile 4 goes left and tile 0 right.
static const u16 sFaceFullFlip[] = {4, 0, X(-32) | kSq32 | kFlip, 4, 0, X(0) | kSq32 | kFlip, 0,
                                    32, X(-32) | kSq32 | kFlip, 12, 32, X(0) | kSq32 | kFlip, 8};
static const u16 sFaceUpper[] = {2, 0, X(-32) | kSq32, 0, 0, X(0) | kSq32, 4};
static const u16 sFaceUpperFlip[] = {2, 0, X(-32) | kSq32 | kFlip, 4, 0, X(0) | kSq32 | kFlip, 0};
// Shapes 0-3 and 0x800/0x801 show the whole face, 4 and 5 its upper half (menus and windows);
// odd shapes are mirrored.
const u16* const gFaceSpriteTemplates[8] = {sFaceFull, sFaceFullFlip, sFaceFull, sFaceFullFlip,
                                            sFaceUpper, sFaceUpperFlip, sFaceFull, sFaceFullFlip};
static const u16 sObj32x16[] = {1, kWide32x16, 0x8000, 0};
static const u16 sObj32x16Flip[] = {1, kWide32x16, 0x8000 | kFlip, 0};

// Gives an index from 0 to 7 for whatever bits come in. 0x800 and 0x801 give 6 and 7; otherwise
// the low three bits are the shape, and the values 6 and 7 fall back to 0 and 1, keeping their
// mirroring.
int FaceShapeIndex(u32 dispBits) {
    if (dispBits & 0x800) return 6 + (dispBits & 1);
    const int kind = dispBits & 7;
    return kind <= 5 ? kind : (kind & 1);
}

// ---- Look-up ----

const PortraitData* GetPortraitData(int id) {
    // The id is remapped before the range check, so the check and the log message apply to the
    // remapped id. The table has no row for id 0: id 1 is its first row.
    id = Ostravel_RandoFace(id);
    if (id <= 0 || id > kPortraitCount) {
        PORT_LOG_LIMITED(4, "[face] portrait id %d is not in the table (1-%d): no face\n", id, kPortraitCount);
        return nullptr;
    }
    return HlvPtr<const PortraitData>(kRomPortraitTable) + (id - 1);
}

// The row of a portrait that can be shown: a row without a palette (an empty row of the
// table) shows no face.
static const PortraitData* ShowablePortrait(int id) {
    // LoadFacePalette and the fades read portrait->pal without a null check, so code that starts
    // or changes a face must get its row from here.
    const PortraitData* portrait = GetPortraitData(id);
    if (portrait && !portrait->pal) {
        PORT_LOG_LIMITED(1, "[face] portrait %d has no palette in the portrait table: no face\n", id);
        return nullptr;
    }
    return portrait;
}

// Copies kFaceSlotCount entries, or the default ones for null. A running face keeps the tile and
// palette numbers already in its attr2Base until UpdateFaceSprite runs again, while FaceTiles and
// FacePaletteIndex read the new entry at once; set the slots up before starting faces.
void SetupFaceGfxData(const FaceVramEntry* config) {
    if (!config) config = gDefaultFaceConfig;
    for (int i = 0; i < kFaceSlotCount; i++) sFaceConfig[i] = config[i];
}

static FaceProc* AsFace(Proc* proc) { return reinterpret_cast<FaceProc*>(proc); }
static u8* FaceTiles(const FaceProc* face) { return HlvPtr<u8>(kObjVram + sFaceConfig[face->slot].tileOffset); }
// Index of the first colour in gPaletteBuffer. The 16 BG palettes come first, so palette 6 for
// sprites starts at (16 + 6) * 16 = 352.
static int FacePaletteIndex(const FaceProc* face) { return (16 + sFaceConfig[face->slot].paletteId) * 16; }

// Sprite priority in bits 10-11 of attr2. The tests run in order, so the first layer bit found
// wins, and with none of them set the priority is 2.
static int PriorityBits(u32 disp) {
    if (disp & FACE_DISP_HLAYER_0) return 0;
    if (disp & FACE_DISP_HLAYER_1) return 1024;
    if (disp & FACE_DISP_HLAYER_3) return 3072;
    return 2048;
}

// Derives the template and attr2Base from the slot and the display bits; it must run after either
// changes. Slot 0 with the default entry and no layer bit gives 6 * 4096 + 0x6000 / 32 + 2048 =
// 0x6B00.
static void UpdateFaceSprite(FaceProc* face) {
    face->sprite = gFaceSpriteTemplates[FaceShapeIndex(face->dispBits)];
    face->attr2Base = (u16)(sFaceConfig[face->slot].paletteId * 4096 + sFaceConfig[face->slot].tileOffset / 32 +
                            PriorityBits(face->dispBits));
}

// ---- The face task ----

static void Face_OnIdle(Proc* proc) {
    FaceProc* face = AsFace(proc);
    if (face->dispBits & FACE_DISP_HIDDEN) return;
    // The coordinates are cut to the widths of the sprite attributes, nine bits for x and eight
    // for y, so a face partly off the left or top edge wraps correctly: x = -8 becomes 0x1F8. The
    // blend bit travels in the y argument.
    PutSpriteExt(face->spriteLayer, face->xPos & 0x1FF, (face->yPos & 0xFF) | (face->dispBits & FACE_DISP_BLEND),
                 face->sprite, face->attr2Base);
}

// Frees the slot when the proc ends by a way other than EndFace. The comparison keeps it from
// clearing a slot that has already gone to another face.
static void Face_OnEnd(Proc* proc) {
    FaceProc* face = AsFace(proc);
    if (face->slot < kFaceSlotCount && gFaces[face->slot] == face) gFaces[face->slot] = nullptr;
}

const ProcCmd gProcScr_E_FACE[] = {
    PROC_NAME("E_FACE"),
    PROC_ONEND(Face_OnEnd),
    PROC_REPEAT(Face_OnIdle),
    PROC_END,
};

// Puts a 32 x 16 piece of the face at (dx, dy) from its top-left, mirrored with the face.
static void PutFacePiece(const FaceProc* face, int dx, int dy, int tile) {
    if (face->dispBits & FACE_DISP_HIDDEN) return;
    const bool flip = face->dispBits & FACE_DISP_FLIPPED;
    // Mirrors the piece inside the 64-pixel face; for a 32-pixel piece this comes to xPos - dx.
    // With dx = 8 the piece covers pixels 8-39 of the plain face and 24-55 of the mirrored one, so
    // its left edge moves from xPos - 24 to xPos - 8.
    const int x = flip ? face->xPos + 32 - dx - 32 : face->xPos - 32 + dx;
    PutSpriteExt(face->spriteLayer, x & 0x1FF, ((face->yPos + dy) & 0xFF) | (face->dispBits & FACE_DISP_BLEND),
                 flip ? sObj32x16Flip : sObj32x16, face->attr2Base + tile);
}

// ---- Mouth ----

static const u8 sMouthCycle[4] = {32, 40, 32, 24};
constexpr int kMouthSmileShift = 24;   // the smiling frames lie 768 bytes earlier

static FaceMouthProc* AsMouth(Proc* proc) { return reinterpret_cast<FaceMouthProc*>(proc); }

// Queues a frame only when it differs from the one last queued, so an unchanged mouth costs no
// transfer. The source holds the frame's 8 tiles in a row; they are split into two rows of four,
// the second one sheet row (32 tiles) lower. Without mouth graphics nothing is copied.
static void CopyMouthFrame(FaceMouthProc* mouth, int offset) {
    if (mouth->shown == offset) return;
    mouth->shown = (s16)offset;
    const FaceProc* face = mouth->face;
    if (!face->portrait->mouth) return;
    const u8* src = face->portrait->mouth + offset * 32;
    u8* dst = FaceTiles(face) + kFaceMouthTile * 32;
    RegisterDataMove(src, dst, 4 * 32);
    RegisterDataMove(src + 4 * 32, dst + kObjRowTiles * 32, 4 * 32);
}

static void FaceMouth_OnInit(Proc* proc) {
    FaceMouthProc* mouth = AsMouth(proc);
    mouth->timer = 0;
    mouth->frame = 0;
    // No frame has the offset -1, so the first idle pass is sure to copy one.
    mouth->shown = -1;
}

static void FaceMouth_OnIdle(Proc* proc) {
    FaceMouthProc* mouth = AsMouth(proc);
    const FaceProc* face = mouth->face;
    const bool smile = face->dispBits & FACE_DISP_SMILE;
    int offset;
    if (face->dispBits & FACE_DISP_TALK_MASK) {
        if (--mouth->timer <= 0) {
            // Holds each talking frame for a random 1 to 8 frames, then steps through the four
            // entries of sMouthCycle, wrapping from 3 to 0.
            mouth->timer = (s16)(((AdvanceGetLCGRNValue() >> 16) & 7) + 1);
            mouth->frame = (s16)((mouth->frame + 1) & 3);
        }
        offset = sMouthCycle[mouth->frame] - (smile ? kMouthSmileShift : 0);
    } else {
        // A silent mouth rests on frame 40, or on its smiling counterpart, 40 - 24 = 16.
        offset = smile ? 16 : 40;
    }
    CopyMouthFrame(mouth, offset);
    // Drawn even when no new frame was copied, since the sprite has to be put again on every pass.
    PutFacePiece(face, face->portrait->xMouth * 8, face->portrait->yMouth * 8, kFaceMouthTile);
}

const ProcCmd gProcScr_FaceMouth[] = {
    PROC_NAME("FaceMouth"),
    PROC_CALL(FaceMouth_OnInit),
    PROC_REPEAT(FaceMouth_OnIdle),
    PROC_END,
};

// ---- Blink ----

static FaceBlinkProc* AsBlink(Proc* proc) { return reinterpret_cast<FaceBlinkProc*>(proc); }

// Frames to the next blink by kind; -1 never.
static int BlinkInterval(int kind) {
    // The random value is drawn before the kind is looked at, so the generator advances even for
    // kinds that don't use it. The shifts bound the waits: kind 1 gives 30 to 541 frames, kind 2
    // gives 30 to 157, kind 3 gives 300 to 811.
    const u32 v = AdvanceGetLCGRNValue();
    switch (kind) {
    case 1: return (int)(v >> 23) + 30;
    case 2: return (int)(v >> 25) + 30;
    case 3: return (int)(v >> 23) + 300;
    case 4: return 1;
    default: return -1;
    }
}

// Chooses the blink kind, a non-zero control overriding the portrait's own, and restarts the wait.
// Kind 6 becomes kind 5, which has no interval, with the eyes held half closed. A step of -1 means
// waiting, and a negative timer means no blink will come.
static void ApplyBlinkControl(FaceBlinkProc* blink) {
    int kind = blink->control ? blink->control : blink->face->portrait->blinkKind;
    if (kind == 6) {
        kind = 5;
        blink->eyeState = 2;
    }
    blink->kind = (u8)kind;
    blink->step = -1;
    blink->timer = (s16)BlinkInterval(kind);
}

// Needs blink->face to be set already, because ApplyBlinkControl reads the portrait through it.
// eyeState is cleared first, since kind 6 sets it again in that call.
static void FaceBlink_OnInit(Proc* proc) {
    FaceBlinkProc* blink = AsBlink(proc);
    blink->control = 0;
    blink->eyeState = 0;
    ApplyBlinkControl(blink);
}

static void FaceBlink_OnIdle(Proc* proc) {
    FaceBlinkProc* blink = AsBlink(proc);
    const FaceProc* face = blink->face;
    const int ex = face->portrait->xEyes * 8, ey = face->portrait->yEyes * 8;
    // A held eye state takes over the drawing, and the timer and step stand still until it is
    // cleared.
    if (blink->eyeState) {
        PutFacePiece(face, ex, ey, blink->eyeState == 2 ? kFaceEyeHalfTile : kFaceEyeClosedTile);
        return;
    }
    if (blink->step < 0) {
        if (blink->timer < 0) return;
        // The blink begins in the same pass in which the timer reaches zero: a timer of 1 starts
        // it at once.
        if (--blink->timer > 0) return;
        blink->step = 0;
    }
    // A blink lasts ten steps: 0-2 half closed, 3-5 closed, 6-8 half closed, and at 9 nothing is
    // drawn, so the open eyes of the face itself show.
    const int step = blink->step;
    if (step <= 2 || (step >= 6 && step <= 8))
        PutFacePiece(face, ex, ey, kFaceEyeHalfTile);
    else if (step <= 5)
        PutFacePiece(face, ex, ey, kFaceEyeClosedTile);
    if (++blink->step >= 10) {
        blink->step = -1;
        blink->timer = (s16)BlinkInterval(blink->kind);
    }
}

const ProcCmd gProcScr_FaceBlink[] = {
    PROC_NAME("FaceBlink"),   // its starter sets the face and runs FaceBlink_OnInit
    PROC_REPEAT(FaceBlink_OnIdle),
    PROC_END,
};

// Null for a missing face and for one started without children, which makes the blink setters do
// nothing for them.
static FaceBlinkProc* FindBlink(FaceProc* face) {
    return face && face->blinkProc ? AsBlink(face->blinkProc) : nullptr;
}

void SetFaceBlinkControl(FaceProc* face, int kind) {
    if (FaceBlinkProc* blink = FindBlink(face)) {
        // A kind of 0 hands the choice back to the portrait's blinkKind.
        blink->control = (u8)kind;
        ApplyBlinkControl(blink);
    }
}
void SetFaceBlinkControlById(int slot, int kind) { SetFaceBlinkControl(GetFace(slot), kind); }

void SetFaceEyeState(FaceProc* face, int state) {
    if (FaceBlinkProc* blink = FindBlink(face)) {
        // States 0 and 1 both mean open eyes that may blink; 2 holds them half closed and other
        // values hold them closed. Any blink under way is dropped.
        blink->eyeState = (u8)(state == 1 ? 0 : state);
        blink->step = -1;
        // With no interval running, releasing the eyes has to choose the kind and its wait afresh.
        if (blink->timer < 0 && !blink->eyeState) ApplyBlinkControl(blink);
    }
}

// ---- Starting and ending ----

static void LoadFacePalette(const FaceProc* face, bool black) {
    u16* dst = gPaletteBuffer + FacePaletteIndex(face);
    if (black)
        memset(dst, 0, 32);
    else
        memcpy(dst, face->portrait->pal, 32);
    EnablePaletteSync();
}

// Returns null, changing nothing, for a bad slot, a slot in use or a portrait that can't be shown;
// a running face is not replaced. The slot, portrait and display bits must be in the record before
// the tiles, palette and sprite are set up, as the helpers read them from there.
static FaceProc* StartFaceCore(int slot, int portraitId, int x, int y, int disp, bool children) {
    if (slot < 0 || slot >= kFaceSlotCount || gFaces[slot]) return nullptr;
    const PortraitData* portrait = ShowablePortrait(portraitId);
    if (!portrait) return nullptr;
    FaceProc* face = reinterpret_cast<FaceProc*>(Proc_Start(gProcScr_E_FACE, PROC_TREE(5)));
    // The starter fills the record, so the tile set is unpacked here, not by the script.
    gFaces[slot] = face;
    face->portrait = portrait;
    face->slot = (u8)slot;
    face->portraitId = (s16)portraitId;
    face->spriteLayer = kFaceSpriteLayer;
    face->xPos = (s16)x;
    face->yPos = (s16)y;
    face->dispBits = (u32)disp;
    face->mouthProc = face->blinkProc = nullptr;
    if (portrait->img) Decompress(portrait->img, FaceTiles(face));
    LoadFacePalette(face, disp & FACE_DISP_BLACK);
    UpdateFaceSprite(face);
    if (children && !(disp & FACE_DISP_NO_CHILDREN)) {
        Proc* mouth = Proc_Start(gProcScr_FaceMouth, reinterpret_cast<Proc*>(face));
        AsMouth(mouth)->face = face;
        face->mouthProc = mouth;
        Proc* blink = Proc_Start(gProcScr_FaceBlink, reinterpret_cast<Proc*>(face));
        AsBlink(blink)->face = face;
        // Called here and not from the blink script, because the face pointer is set only after
        // Proc_Start returns. The mouth's init reads no face, so its script can call it.
        FaceBlink_OnInit(blink);
        face->blinkProc = blink;
    }
    return face;
}

FaceProc* StartFace(int slot, int portraitId, int x, int y, int disp) {
    return StartFaceCore(slot, portraitId, x, y, disp, true);
}
FaceProc* StartFace2(int slot, int portraitId, int x, int y, int disp) {
    return StartFaceCore(slot, portraitId, x, y, disp, false);
}
// Takes the lowest free slot, and returns null when all are in use.
FaceProc* StartFaceAuto(int portraitId, int x, int y, int disp) {
    for (int slot = 0; slot < kFaceSlotCount; slot++)
        if (!gFaces[slot]) return StartFace(slot, portraitId, x, y, disp);
    return nullptr;
}

void EndFace(FaceProc* face) {
    if (!face) return;
    // The slot is emptied before the proc ends, so Face_OnEnd finds nothing left to clear. The
    // face pointer must not be used afterwards.
    if (face->slot < kFaceSlotCount && gFaces[face->slot] == face) gFaces[face->slot] = nullptr;
    Proc_End(reinterpret_cast<Proc*>(face));
}
void EndFaceById(int slot) {
    if (slot >= 0 && slot < kFaceSlotCount) EndFace(gFaces[slot]);
}
// The faces end first, while the slot entries they were started with still stand; then the default
// entries return.
void ResetFaces() {
    for (int slot = 0; slot < kFaceSlotCount; slot++) EndFaceById(slot);
    SetupFaceGfxData(nullptr);
}
FaceProc* GetFace(int slot) { return slot >= 0 && slot < kFaceSlotCount ? gFaces[slot] : nullptr; }

// Replaces the whole set of bits; to change one, read the current set with GetFaceDisplayBits
// first. The black and no-children bits are acted on only when a face starts, so setting them here
// neither loads a palette nor ends a child.
void SetFaceDisplayBits(FaceProc* face, int disp) {
    if (!face) return;
    face->dispBits = (u32)disp;
    UpdateFaceSprite(face);
}
void SetFaceDisplayBitsById(int slot, int disp) { SetFaceDisplayBits(GetFace(slot), disp); }
int GetFaceDisplayBits(FaceProc* face) { return face ? (int)face->dispBits : 0; }
int GetFaceDisplayBitsById(int slot) { return GetFaceDisplayBits(GetFace(slot)); }
void SetFacePosition(int slot, int x, int y) {
    if (FaceProc* face = GetFace(slot)) {
        face->xPos = (s16)x;
        face->yPos = (s16)y;
    }
}

// ---- Fades ----

struct FaceFadeProc {
    u8 header[41];
    u8 pad29[3];
    FaceProc* face;   // 0x2C
    s16 step;         // 0x30
    s16 toBlack;      // 0x32
};
// The fields follow the proc header in the proc's own record, so the struct has to stay within 108
// bytes.
static_assert(offsetof(FaceFadeProc, face) == 0x2C && sizeof(FaceFadeProc) <= 108);

// Scales the three 5-bit channels separately, rounding down: 31 * 6 / 12 gives 15. num must lie
// between 0 and den, or a channel would run into its neighbour.
static u16 ScaleColour(u16 c, int num, int den) {
    const int r = (c & 31) * num / den, g = ((c >> 5) & 31) * num / den, b = ((c >> 10) & 31) * num / den;
    return (u16)(r | g << 5 | b << 10);
}

static void FaceFade_OnIdle(Proc* proc) {
    FaceFadeProc* fade = reinterpret_cast<FaceFadeProc*>(proc);
    const FaceProc* face = fade->face;
    fade->step++;
    // The step is counted up before use, so a fade-in runs from 1/12 to 12/12, ending on the exact
    // colours, and a fade-out from 11/12 to 0.
    const int lit = fade->toBlack ? kFaceFadeSteps - fade->step : fade->step;
    u16* dst = gPaletteBuffer + FacePaletteIndex(face);
    // Scales from the portrait's own palette, not from the buffer, so rounding losses don't add up
    // from step to step.
    for (int i = 0; i < 16; i++) dst[i] = ScaleColour(face->portrait->pal[i], lit, kFaceFadeSteps);
    EnablePaletteSync();
    if (fade->step >= kFaceFadeSteps) Proc_End(proc);
}

const ProcCmd gProcScr_FaceFade[] = {PROC_NAME("FaceFade"), PROC_REPEAT(FaceFade_OnIdle), PROC_END};

// Must run as a direct child of the face, since it ends whatever its parent is.
static void FaceEnd_Run(Proc* proc) { EndFace(AsFace(proc->parent)); }

const ProcCmd gProcScr_FaceEndIn8Frames[] = {PROC_SLEEP(8), PROC_CALL(FaceEnd_Run), PROC_END};

static void StartFaceFade(FaceProc* face, bool toBlack) {
    if (!face) return;
    FaceFadeProc* fade = reinterpret_cast<FaceFadeProc*>(Proc_Start(gProcScr_FaceFade, reinterpret_cast<Proc*>(face)));
    fade->face = face;
    fade->step = 0;
    fade->toBlack = toBlack;
}

void StartFaceFadeIn(FaceProc* face) {
    if (!face) return;
    // Blackens the palette before the first step, so the face doesn't flash up in full colour.
    LoadFacePalette(face, true);
    StartFaceFade(face, false);
}

void StartFaceFadeOut(FaceProc* face) {
    if (!face) return;
    StartFaceFade(face, true);
    Proc_Start(gProcScr_FaceEndIn8Frames, reinterpret_cast<Proc*>(face));
}

// The face's children are locked while its tiles and palette are swapped, and the mouth
// copies its frame anew afterwards.
void StartFaceChange(FaceProc* face, int portraitId) {
    // Both checks come before any change, so a portrait that can't be shown leaves the old face as
    // it was.
    const PortraitData* portrait = ShowablePortrait(portraitId);
    if (!face || !portrait) return;
    if (face->mouthProc) face->mouthProc->lockCount++;
    if (face->blinkProc) face->blinkProc->lockCount++;
    face->portrait = portrait;
    face->portraitId = (s16)portraitId;
    if (portrait->img) Decompress(portrait->img, FaceTiles(face));
    LoadFacePalette(face, false);
    if (face->mouthProc) {
        // The new sheet has overwritten the mouth tiles in columns 28-31. Without this reset
        // CopyMouthFrame could see the same offset as before and skip the copy.
        AsMouth(face->mouthProc)->shown = -1;
        face->mouthProc->lockCount--;
    }
    if (face->blinkProc) {
        // Picks up the new portrait's blinkKind, unless a control value set for this face
        // overrides it.
        ApplyBlinkControl(AsBlink(face->blinkProc));
        face->blinkProc->lockCount--;
    }
}

// ---- Chibi heads and BG pictures ----

// The chibi's 4 x 4 tiles in order; 255 leaves an entry as it is.
static const u8 sChibiTemplate[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The chibi graphics and palette of an id (the faction emblems above 32,511); false when
// there are none to show.
static bool ChibiGraphics(int id, const void** image, const u16** palette) {
    if (id >= kChibiEmblemFirstId) {
        // Ids past the four emblems wrap round: the first emblem id + 5 gives emblem 1.
        const int emblem = (id - kChibiEmblemFirstId) & 3;
        const u32 img = HlvPtr<const u32>(kRomChibiEmblemImages)[emblem];
        const u32 pal = HlvPtr<const u32>(kRomChibiEmblemPalettes)[emblem];
        *image = img ? HlvPtr<const void>(img) : nullptr;
        *palette = pal ? HlvPtr<const u16>(pal) : nullptr;
    } else {
        // A row without a palette is accepted here, so the result can be true with a null palette;
        // callers check it before copying.
        const PortraitData* portrait = GetPortraitData(id);
        if (!portrait) return false;
        *image = portrait->imgChibi;
        *palette = portrait->pal;
    }
    return *image != nullptr;
}

// Unpacks the head to BG tile memory and writes its 4 x 4 entries into a tilemap 32 entries wide.
// The tile number counts from the start of VRAM, so the entries fit a BG whose tile base is 0. The
// tilemap is not marked for upload here; that is left to the caller.
void PutFaceChibi(int id, u16* tileMap, int tile, int paletteBank, int flip) {
    const void* image;
    const u16* palette;
    if (!ChibiGraphics(id, &image, &palette)) return;
    Decompress(image, HlvPtr<void>(0x06000000 + (u32)tile * 32));
    if (palette) CopyToPaletteBuffer(palette, paletteBank * 32, 32);
    // The palette goes in bits 12-15 of an entry: tile 0x200 with bank 3 gives 0x3200. The tile
    // number has only ten bits, so tile + 15 must not pass 1023.
    const u16 base = (u16)(tile + paletteBank * 4096);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++) {
            const u8 t = sChibiTemplate[row * 4 + col];
            if (t == 255) continue;
            // Mirroring takes both steps: the columns are written in reverse order, and 0x400
            // flips each tile in itself.
            if (flip)
                tileMap[row * 32 + (3 - col)] = (u16)((base + t) | 0x400);
            else
                tileMap[row * 32 + col] = (u16)(base + t);
        }
}

// ---- The chibi as a sprite ----

static const u16 sObjChibi[] = {1, 0x0000, 0x8000, 0};
static const u16 sObjChibiFlip[] = {1, 0x0000, 0x8000 | kFlip, 0};

static FaceChibiSprProc* AsChibi(Proc* proc) { return reinterpret_cast<FaceChibiSprProc*>(proc); }

static void FaceChibiSpr_OnIdle(Proc* proc) {
    FaceChibiSprProc* chibi = AsChibi(proc);
    // The template has no offsets, so (x, y) is the top left corner here, unlike the top centre of
    // a face.
    PutSprite(kFaceSpriteLayer, chibi->x, chibi->y, chibi->flip ? sObjChibiFlip : sObjChibi, chibi->attr2);
}

const ProcCmd gProcScr_FaceChibiSpr[] = {PROC_NAME("FaceChibiSpr"), PROC_REPEAT(FaceChibiSpr_OnIdle), PROC_END};

Proc* StartFaceChibiSpr(int x, int y, int id, int tile, int palette, int flip, Proc* parent) {
    const void* image;
    const u16* colours;
    if (!ChibiGraphics(id, &image, &colours)) return nullptr;
    // The 16 tiles unpack in a row; a 32 x 32 sprite reads them as four rows of a 32-tile
    // sheet, so rows 3, 2 and 1 move to their places (the last first, nothing is overwritten
    // before it moved).
    u8* vram = HlvPtr<u8>(kObjVram + (u32)tile * 32);
    // The unpacking writes tiles tile to tile + 15, so the twelve tiles right of the head's top
    // row are overwritten too and must be free.
    Decompress(image, vram);
    for (int row = 3; row > 0; row--) memmove(vram + row * kObjRowTiles * 32, vram + row * 4 * 32, 4 * 32);
    // Sprite palettes follow the 16 BG palettes in the buffer, hence the 16; palette 2 goes to
    // byte 18 * 32 = 576.
    if (colours) CopyToPaletteBuffer(colours, (16 + (palette & 15)) * 32, 32);
    Proc* proc = parent ? Proc_Start(gProcScr_FaceChibiSpr, parent) : Proc_Start(gProcScr_FaceChibiSpr, PROC_TREE(3));
    FaceChibiSprProc* chibi = AsChibi(proc);
    chibi->x = (s16)x;
    chibi->y = (s16)y;
    chibi->attr2 = (u16)((tile & 0x3FF) | (palette & 15) << 12);
    chibi->flip = flip ? 1 : 0;
    return proc;
}

// Ends the chibi sprites of every caller, not just one; to end a single one, use the proc that
// StartFaceChibiSpr returned.
void EndFaceChibiSpr() { Proc_EndEach(gProcScr_FaceChibiSpr); }

// No portrait of the table is shown raised in its picture.
int ShouldFaceBeRaised(int) { return 0; }

// Fills a 10 x 9 block of a 32-wide tilemap. A card takes 90 tiles from the given tile on, and a
// face sheet takes 128, so the caller must keep that many free. As with the chibi, the tile number
// counts from the start of VRAM and the caller sees to the tilemap upload.
void PutFace80x72(u16* tileMap, int portraitId, int tile, int paletteBank) {
    const PortraitData* portrait = ShowablePortrait(portraitId);
    if (!portrait) return;
    CopyToPaletteBuffer(portrait->pal, paletteBank * 32, 32);
    const u16 base = (u16)(tile + paletteBank * 4096);
    if (!portrait->img) {
        // The card: a 10 x 9 tile bitmap in order.
        if (portrait->card) Decompress(portrait->card, HlvPtr<void>(0x06000000 + (u32)tile * 32));
        for (int row = 0; row < 9; row++)
            for (int col = 0; col < 10; col++) tileMap[row * 32 + col] = (u16)(base + row * 10 + col);
        return;
    }
    // The tile set's 64 x 64 face in columns 1-8, from row 1 (row 0 when raised); the sheet
    // is 32 tiles wide, its lower half beside the upper one.
    Decompress(portrait->img, HlvPtr<void>(0x06000000 + (u32)tile * 32));
    const int top = ShouldFaceBeRaised(portraitId) ? 0 : 1;
    for (int row = 0; row < 9; row++)
        for (int col = 0; col < 10; col++) tileMap[row * 32 + col] = 0;
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++) {
            // Rows 4-7 come from the sheet's columns 8-15: row 5, column 2 is tile 1 * 32 + 8 + 2
            // = 42.
            const int sheet = row < 4 ? row * 32 + col : (row - 4) * 32 + 8 + col;
            tileMap[(top + row) * 32 + 1 + col] = (u16)(base + sheet);
        }
    for (int row = 0; row < 5; row++) tileMap[row * 32] = tileMap[row * 32 + 9] = 0;
}

// ---- The blinking BG picture ----

constexpr int kBgFaceFirstBlink = 120;

static BgFaceBlinkProc* AsBgBlink(Proc* proc) { return reinterpret_cast<BgFaceBlinkProc*>(proc); }

// The eyes of the picture: the face's own tiles (frame 0), half closed (1) or closed (2).
static void PutBgFaceEyes(const BgFaceBlinkProc* blink, int frame) {
    const PortraitData* portrait = blink->portrait;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < 4; c++) {
            const int row = portrait->yEyes + r, col = portrait->xEyes + c;
            // Eye tiles that would fall outside the 8 x 8 face are left out, so the border of the
            // picture is not touched.
            if (row >= 8 || col >= 8) continue;
            int sheet;
            // The open eyes may straddle the two halves of the sheet: at column 2, row 3 is tile
            // 98 but row 4 is tile 10. The other frames are whole 4 x 2 blocks from column 24,
            // starting at row 0 or row 2.
            if (frame == 0)
                sheet = row < 4 ? row * 32 + col : (row - 4) * 32 + 8 + col;
            else
                sheet = (frame == 1 ? 0 : 2) * 32 + r * 32 + 24 + c;
            blink->tileMap[(blink->top + row) * 32 + 1 + col] = (u16)(blink->base + sheet);
        }
    for (int bg = 0; bg < 4; bg++) {
        const u16* map = BG_GetMapBuffer(bg);
        // Finds the BG whose 0x400-entry buffer contains the tilemap and marks only that one for
        // upload; for a tilemap elsewhere no BG is marked.
        if (blink->tileMap >= map && blink->tileMap < map + 0x400) BG_EnableSync(bg);
    }
}

static void BgFaceBlink_OnIdle(Proc* proc) {
    BgFaceBlinkProc* blink = AsBgBlink(proc);
    if (blink->step < 0) {
        if (blink->timer < 0) return;
        if (--blink->timer > 0) return;
        blink->step = 0;
    }
    const int step = blink->step;
    // Follows the steps of the sprite blink, except that step 9 must write the open eyes back: a
    // tilemap keeps its last entries, whereas a sprite is gone once it is no longer put.
    PutBgFaceEyes(blink, step == 9 ? 0 : (step >= 3 && step <= 5) ? 2 : 1);
    if (++blink->step >= 10) {
        blink->step = -1;
        blink->timer = (s16)BlinkInterval(blink->portrait->blinkKind);
    }
}

const ProcCmd gProcScr_BgFaceBlink[] = {PROC_NAME("BgFaceBlink"), PROC_REPEAT(BgFaceBlink_OnIdle), PROC_END};

// Only animates a picture that is already there: tileMap, portraitId, tile and paletteBank must be
// those given to PutFace80x72, or the eye entries point at the wrong tiles. Returns null when
// there is nothing to animate.
Proc* StartBgFaceBlink(Proc* parent, u16* tileMap, int portraitId, int tile, int paletteBank) {
    const PortraitData* portrait = ShowablePortrait(portraitId);
    if (!portrait || !portrait->img) return nullptr;   // a picture card has no eye frames
    Proc* proc = parent ? Proc_Start(gProcScr_BgFaceBlink, parent) : Proc_Start(gProcScr_BgFaceBlink, PROC_TREE(3));
    BgFaceBlinkProc* blink = AsBgBlink(proc);
    blink->tileMap = tileMap;
    blink->portrait = portrait;
    blink->base = (u16)(tile + paletteBank * 4096);
    blink->top = (u8)(ShouldFaceBeRaised(portraitId) ? 0 : 1);
    blink->step = -1;
    // The first wait is fixed; BlinkInterval sets the waits after it.
    blink->timer = kBgFaceFirstBlink;
    if (portrait->blinkKind == 6) {
        // Eyes held half closed, never blinking.
        PutBgFaceEyes(blink, 1);
        // The eyes are written once and stay in the tilemap; the negative timer makes each idle
        // pass return at once.
        blink->timer = -1;
    }
    return proc;
}
