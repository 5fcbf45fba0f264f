// The map cursor and the camera: the cursor moved by the direction keys, the camera that
// follows it, camera targets, and the eased and linear camera moves.
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/sound_driver.h"

constexpr int kTilePixels = 16;
constexpr int kScreenWidth = 240, kScreenHeight = 160;
constexpr int kCameraFollowRight = kScreenWidth - kCameraMarginX - kTilePixels;    // 176
constexpr int kCameraFollowBottom = kScreenHeight - kCameraMarginY - kTilePixels;  // 112
constexpr u8 kConfigSoundEffectsOff = 0x02;
// Movement values above this are squares the unit cannot reach.
constexpr int kMoveReachableMax = 119;

// {dx, dy} by the direction-key bits Right 1, Left 2, Up 4, Down 8.
static const s8 sDirKeysToOffsetLut[16][2] = {
    {0, 0}, {1, 0}, {-1, 0}, {0, 0}, {0, -1}, {1, -1}, {-1, -1}, {0, 0},
    {0, 1}, {1, 1}, {-1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
};

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---- Cursor ----

void HandleMapCursorInput(u16 keys) {
    int index = (keys >> 4) & 15;
    int dx = sDirKeysToOffsetLut[index][0], dy = sDirKeysToOffsetLut[index][1];
    int x = gBmSt.cursorX, y = gBmSt.cursorY;

    // A held or repeating key does not carry the cursor out of the movement range; a fresh
    // press does.
    if ((gBmSt.gameStateBits & kBmStCursorInRange) && gBmMapMovement &&
        gBmMapMovement[y][x] <= kMoveReachableMax && gBmMapMovement[y + dy][x + dx] > kMoveReachableMax &&
        (keys & 0xF0) != (gKeyStatusPtr->newKeys & 0xF0))
        return;

    if (x + dx >= 0 && x + dx < gBmMapSize.x) {
        gBmSt.cursorTargetX = (s16)(gBmSt.cursorTargetX + kTilePixels * dx);
        gBmSt.cursorPrevX = gBmSt.cursorX;
        gBmSt.cursorX = (s16)(x + dx);
    }
    if (y + dy >= 0 && y + dy < gBmMapSize.y) {
        gBmSt.cursorTargetY = (s16)(gBmSt.cursorTargetY + kTilePixels * dy);
        gBmSt.cursorPrevY = gBmSt.cursorY;
        gBmSt.cursorY = (s16)(y + dy);
    }

    if (gBmSt.gameStateBits & kBmStCursorSoundPlayed) {
        gBmSt.gameStateBits &= (u8)~kBmStCursorSoundPlayed;
        return;
    }
    if (gBmSt.cursorX != x || gBmSt.cursorY != y) {
        if (!(gPlaySt.config & kConfigSoundEffectsOff)) sx4SongNumStart(kSongCursorMove);
        gBmSt.gameStateBits |= kBmStCursorSoundPlayed;
    }
}

static s16 StepToward(int from, int to, int speed) {
    if (from < to) return (s16)(from + speed > to ? to : from + speed);
    if (from > to) return (s16)(from - speed < to ? to : from - speed);
    return (s16)from;
}

void HandleMoveMapCursor(int speed) {
    gBmSt.cursorDisplayX = StepToward(gBmSt.cursorDisplayX, gBmSt.cursorTargetX, speed);
    gBmSt.cursorDisplayY = StepToward(gBmSt.cursorDisplayY, gBmSt.cursorTargetY, speed);
}

// One axis of the camera follow: a move when the cursor leaves [low, high] of the screen,
// else the rest of an edge scroll up to the next 16-pixel step.
static void FollowAxis(s16* camera, int cursor, int low, int high, int max, int speed, s16* remainder, s8* step) {
    int c = *camera;
    if (cursor < c + low) {
        *step = (s8)-speed;
    } else if (cursor > c + high) {
        *step = (s8)speed;
    } else {
        if (*remainder == 0) return;
        c = Clamp(c + *step, 0, max);
        *camera = (s16)c;
        *remainder = (s16)(c % kTilePixels);
        return;
    }
    c = Clamp(c + *step, 0, max);
    *camera = (s16)c;
    *remainder = (s16)(c % kTilePixels);
}

void HandleMoveCameraWithMapCursor(int speed) {
    FollowAxis(&gBmSt.cameraX, gBmSt.cursorDisplayX, kCameraMarginX, kCameraFollowRight, gBmSt.cameraMaxX, speed,
               &gBmSt.scrollRemX, &gBmSt.scrollStepX);
    FollowAxis(&gBmSt.cameraY, gBmSt.cursorDisplayY, kCameraMarginY, kCameraFollowBottom, gBmSt.cameraMaxY, speed,
               &gBmSt.scrollRemY, &gBmSt.scrollStepY);
}

void SetCursorMapPosition(int x, int y) {
    gBmSt.cursorX = (s16)x;
    gBmSt.cursorY = (s16)y;
    gBmSt.cursorTargetX = gBmSt.cursorDisplayX = (s16)(x * kTilePixels);
    gBmSt.cursorTargetY = gBmSt.cursorDisplayY = (s16)(y * kTilePixels);
}

// ---- Cursor sprites ----

// Object tiles of the map UI graphics (loaded to the start of object VRAM) and the palette
// of the interface sprites.
constexpr u16 kCursorCornerTile = 0x00;
constexpr u16 kTextShadowTile = 0x08;
constexpr u16 kStatArrowUpTile = 0x0C, kStatArrowDownTile = 0x0D;
constexpr u16 kUiSpritePalette = 0x0000;
constexpr int kCursorLayer = 4;

// The four 8 x 8 corners of the cursor box, the top-left one at (0, 0) (flipped copies).
static const u16 sSprite_MapCursor[] = {
    4,
    0x0000, 0x0000, kCursorCornerTile,
    0x0000, 0x1008, kCursorCornerTile,
    0x0008, 0x2000, kCursorCornerTile,
    0x0008, 0x3008, kCursorCornerTile,
};
static const u16 sSprite_TextShadow[] = {1, 0x4000, 0x4000, kTextShadowTile};
static const u16 sSprite_StatArrow[] = {1, 0x0000, 0x0000, 0};

// How far the corners stand out, over the cursor's 32-frame pulse.
static const u8 sCursorPulse[8] = {0, 0, 1, 2, 2, 2, 1, 0};

void PutMapCursor(int x, int y, int kind) {
    x -= gBmSt.cameraX;
    y -= gBmSt.cameraY;
    u32 clock = GetGameClock();
    // Kind 2 glides from where it was drawn on the frame before.
    if (kind == 2 && sLastTimeMapCursorDrawn + 1 == clock) {
        x = sLastCoordMapCursorDrawn[0] + (x - sLastCoordMapCursorDrawn[0]) / 2;
        y = sLastCoordMapCursorDrawn[1] + (y - sLastCoordMapCursorDrawn[1]) / 2;
    }
    sLastCoordMapCursorDrawn[0] = (s16)x;
    sLastCoordMapCursorDrawn[1] = (s16)y;
    sLastTimeMapCursorDrawn = clock;

    int out = kind == 0 ? 0 : sCursorPulse[(clock >> 2) & 7];
    int attr2 = kUiSpritePalette;
    PutSprite(kCursorLayer, x - out, y - out, sSprite_MapCursor, attr2);
    PutSprite(kCursorLayer, x + out, y - out, sSprite_MapCursor + 3, attr2);
    PutSprite(kCursorLayer, x - out, y + out, sSprite_MapCursor + 6, attr2);
    PutSprite(kCursorLayer, x + out, y + out, sSprite_MapCursor + 9, attr2);
}

void DisplayBmTextShadow(int x, int y) { PutSprite(kCursorLayer, x, y, sSprite_TextShadow, kUiSpritePalette); }

void UpdateStatArrowSprites(int x, int y, int up) {
    PutSprite(kCursorLayer, x, y, sSprite_StatArrow, kUiSpritePalette + (up ? kStatArrowUpTile : kStatArrowDownTile));
}

// ---- Camera targets ----

static int AdjustedAxis(int p, int camera, int low, int high, int max) {
    if (p >= camera + low && p <= camera + high) return camera;
    if (p < camera + low) return p - low < 0 ? 0 : p - low;
    return p - high > max ? max : p - high;
}

int GetCameraAdjustedX(int px) {
    return AdjustedAxis(px, gBmSt.cameraX, kCameraMarginX, kCameraFollowRight, gBmSt.cameraMaxX);
}
int GetCameraAdjustedY(int py) {
    return AdjustedAxis(py, gBmSt.cameraY, kCameraMarginY, kCameraFollowBottom, gBmSt.cameraMaxY);
}

int GetCameraCenteredX(int px) { return Clamp(px - kScreenWidth / 2, 0, gBmSt.cameraMaxX) & ~(kTilePixels - 1); }
int GetCameraCenteredY(int py) { return Clamp(py - kScreenHeight / 2, 0, gBmSt.cameraMaxY) & ~(kTilePixels - 1); }

void StoreAdjustedCameraPositions(int x, int y, int* outX, int* outY) {
    int cx = x - 7, cy = y - 5;
    if (x + 8 > gBmMapSize.x - 1) cx = gBmMapSize.x - kBmMapViewWidth;
    if (y + 4 > gBmMapSize.y - 1) cy = gBmMapSize.y - kBmMapViewHeight;
    // A map smaller than the screen has no room to scroll: its camera stays at 0.
    *outX = cx < 0 ? 0 : cx;
    *outY = cy < 0 ? 0 : cy;
}

int IsCameraNotWatchingPosition(int x, int y) {
    return GetCameraAdjustedX(x * kTilePixels) != gBmSt.cameraX || GetCameraAdjustedY(y * kTilePixels) != gBmSt.cameraY;
}

// ---- Camera moves ----

constexpr int kCameraStepMax = 8;
constexpr int kCameraStepTableSize = 256;

static CamMoveProc* CamMove(Proc* proc) { return reinterpret_cast<CamMoveProc*>(proc); }

int BuildCameraStepTable(u8* table, int distance) {
    int count = 0, left = distance;
    table[count++] = 0;
    for (int n = 2; count < kCameraStepTableSize - 1; n++) {
        int step = n / 2 > kCameraStepMax ? kCameraStepMax : n / 2;
        if (step > left) break;
        table[count++] = (u8)step;
        left -= step;
    }
    // The part of the distance no step covered; the move adds it to its first step.
    table[count] = (u8)(left > 255 ? 255 : left);
    return count;
}

static void CamMove_Init(Proc* proc) {
    CamMoveProc* cm = CamMove(proc);
    int dx = cm->toX - cm->fromX, dy = cm->toY - cm->fromY;
    int distance = dx < 0 ? -dx : dx;
    int ady = dy < 0 ? -dy : dy;
    if (ady > distance) distance = ady;
    cm->distance = (s16)distance;
    cm->stepIndex = (s16)BuildCameraStepTable(sCameraAnimTable, distance);
    // Whatever the table's steps leave over is covered at once, so that the move ends on
    // its target.
    int covered = 0;
    for (int i = 0; i < cm->stepIndex; i++) covered += sCameraAnimTable[i];
    cm->remaining = (s16)covered;
}

static void CamMove_OnLoop(Proc* proc) {
    CamMoveProc* cm = CamMove(proc);
    if (cm->stepIndex <= 0 || cm->distance == 0) {
        gBmSt.cameraX = cm->toX;
        gBmSt.cameraY = cm->toY;
        Proc_Break(proc);
        return;
    }
    cm->stepIndex--;
    cm->remaining = (s16)(cm->remaining - sCameraAnimTable[cm->stepIndex]);
    gBmSt.cameraX = (s16)(cm->toX + (cm->fromX - cm->toX) * cm->remaining / cm->distance);
    gBmSt.cameraY = (s16)(cm->toY + (cm->fromY - cm->toY) * cm->remaining / cm->distance);
    if (cm->stepIndex == 0) Proc_Break(proc);
}

// The first command runs inside Proc_Start, before the starter has filled in the move.
const ProcCmd ProcScr_CamMove[] = {
    PROC_NAME("GENS"),
    PROC_YIELD,
    PROC_CALL(CamMove_Init),
    PROC_REPEAT(CamMove_OnLoop),
    PROC_END,
};

static void CamMoveLinear_OnLoop(Proc* proc) {
    CamMoveProc* cm = CamMove(proc);
    cm->clock++;
    gBmSt.cameraX = (s16)Interpolate(INTERPOLATE_LINEAR, cm->fromX, cm->toX, cm->clock, cm->frames);
    gBmSt.cameraY = (s16)Interpolate(INTERPOLATE_LINEAR, cm->fromY, cm->toY, cm->clock, cm->frames);
    if (cm->clock >= cm->frames) Proc_Break(proc);
}

const ProcCmd ProcScr_CamMoveLinear[] = {
    PROC_NAME("GENS"),
    PROC_YIELD,
    PROC_REPEAT(CamMoveLinear_OnLoop),
    PROC_END,
};

static CamMoveProc* StartCamMoveProc(const ProcCmd* script, Proc* parent, int x, int y) {
    Proc* proc = parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
    CamMoveProc* cm = CamMove(proc);
    cm->fromX = gBmSt.cameraX;
    cm->fromY = gBmSt.cameraY;
    cm->toX = (s16)x;
    cm->toY = (s16)y;
    cm->clock = 0;
    cm->frames = 0;
    return cm;
}

static int StartCamMoveTo(Proc* parent, int x, int y) {
    if ((x == gBmSt.cameraX && y == gBmSt.cameraY) || Proc_Find(ProcScr_CamMove)) return 0;
    StartCamMoveProc(ProcScr_CamMove, parent, x, y);
    return 1;
}

int EnsureCameraOntoPosition(Proc* parent, int x, int y) {
    return StartCamMoveTo(parent, GetCameraAdjustedX(x * kTilePixels), GetCameraAdjustedY(y * kTilePixels));
}

int EnsureCameraOntoCenteredPosition(Proc* parent, int x, int y) {
    return StartCamMoveTo(parent, GetCameraCenteredX(x * kTilePixels), GetCameraCenteredY(y * kTilePixels));
}

void CameraMoveToMaxY(Proc* parent) { StartCamMoveTo(parent, gBmSt.cameraX, gBmSt.cameraMaxY); }

void StartCamMoveLinear(Proc* parent, int x, int y, int frames) {
    CamMoveProc* cm = StartCamMoveProc(ProcScr_CamMoveLinear, parent, Clamp(x * kTilePixels, 0, gBmSt.cameraMaxX),
                                       Clamp(y * kTilePixels, 0, gBmSt.cameraMaxY));
    cm->frames = (s16)frames;
}
