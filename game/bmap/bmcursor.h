// The map cursor and the camera: cursor moves by the direction keys, the camera that follows
// it, camera targets and the eased and linear camera moves.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

// The cursor's sound when it moves to another tile.
constexpr int kSongCursorMove = 101;
// A camera position keeps the cursor this far from the screen edges.
constexpr int kCameraMarginX = 48, kCameraMarginY = 32;

// ---- Cursor ----
void HandleMapCursorInput(u16 keys);
void HandleMoveMapCursor(int speed);
void HandleMoveCameraWithMapCursor(int speed);
void SetCursorMapPosition(int x, int y);
void PutMapCursor(int x, int y, int kind);
void DisplayBmTextShadow(int x, int y);
void UpdateStatArrowSprites(int x, int y, int up);

// ---- Camera ----
int GetCameraAdjustedX(int px);
int GetCameraAdjustedY(int py);
int GetCameraCenteredX(int px);
int GetCameraCenteredY(int py);
void StoreAdjustedCameraPositions(int x, int y, int* outX, int* outY);
int EnsureCameraOntoPosition(struct Proc* parent, int x, int y);
int EnsureCameraOntoCenteredPosition(struct Proc* parent, int x, int y);
void CameraMoveToMaxY(struct Proc* parent);
int IsCameraNotWatchingPosition(int x, int y);
void StartCamMoveLinear(struct Proc* parent, int x, int y, int frames);
extern const ProcCmd ProcScr_CamMove[];
extern const ProcCmd ProcScr_CamMoveLinear[];
// The camera-move proc's user area.
struct CamMoveProc {
    u8 header[41];
    u8 pad29[3];
    s16 fromX, fromY;        // 0x2C
    s16 toX, toY;            // 0x30
    s16 distance;            // 0x34
    s16 remaining;           // 0x36
    s16 stepIndex;           // 0x38: the next entry of the step table, read backwards
    s16 frames;              // 0x3A: linear moves
    s16 clock;               // 0x3C
};
static_assert(offsetof(CamMoveProc, fromX) == 44 && offsetof(CamMoveProc, clock) == 60);
static_assert(sizeof(CamMoveProc) <= 108);
// Builds the eased move's step table for a distance; returns the number of steps taken
// from it (the entries the move reads, from the last back to 0).
int BuildCameraStepTable(u8* table, int distance);
