// The range overlay and the reach display of the active unit.
#include "game/ui/movelimitview.h"
#include <string.h>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/bmap/bmst.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_skills.h"

namespace {

// Computes the active unit's reach into the map grids, draws it as squares in BG2 and keeps their
// colours moving. A request either redraws the running overlay task or starts a new one, whose
// child grows the squares by overwriting a single shared tile image. The range-shown bit in the
// game state outlives a single call and decides whether the growing is skipped. Ending the task
// clears that bit and restores the map layers.
constexpr u8 kBmStRangeShown = 0x01, kBmStMoveSelect = 0x02;
constexpr int kSongRangeShown = 104;
// A square is four tiles of 32 bytes; the full image sits right behind the growing one.
constexpr u32 kSquareVram = 0x06005000, kFullSquareVram = 0x06005080, kSquareBytes = 128;
constexpr int kRampColours = 16;
// Byte offsets into the palettes: 0x82 is palette 4, colour 1, and 0xA2 is palette 5, colour 1.
constexpr int kPalBlueRamp = 0x82, kPalRedRamp = 0xA2;

// The images the squares grow through: entries 2 to 6 the five frames, 7 the full square.
u32 OpenLimitViewImg(int n) {
    if (n >= 7) return kImgLimitViewSquareFull;
    // Frame 2 reads the first image and frame 6 the fifth, 512 bytes further on; lower numbers
    // also give the first.
    return kImgLimitViewSquares + kSquareBytes * (u32)(n < 2 ? 0 : n - 2);
}

void CopySquare(u32 image, u32 vram) { memcpy(HlvPtr<void>(vram), HlvPtr<const void>(image), kSquareBytes); }

void MoveLimitView_OnInit(MoveLimitViewProc* proc) {
    // Read before the bit is set below, otherwise it would come out as 1 every time and the
    // squares would never grow.
    proc->shownBefore = (gBmSt.gameStateBits & kBmStRangeShown) ? 1 : 0;
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    gBmSt.gameStateBits |= kBmStRangeShown;
    RenderBmMap();
    for (int y = 0; y < kBmMapViewHeight; y++)
        for (int x = 0; x < kBmMapViewWidth; x++)
            DisplayMovementViewTile(gBG2TilemapBuffer, gBmSt.mapRenderOriginX + x, gBmSt.mapRenderOriginY + y, x, y);
    BG_EnableSyncByMask(1 << 2);
    BG_SetPosition(2, 0, 0);
    // BG2 at 10/16 is mixed with 6/16 of the map, sprites or backdrop behind it.
    SetBlendConfig(1, 10, 6, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
}

void MoveLimitView_OnLoop(MoveLimitViewProc* proc) {
    // f moves on every second clock count and slides a window of 16 colours along the ramp, from
    // colours 0-15 to colours 31-46.
    const u32 f = (GetGameClock() / 2) % 32;
    auto ramp = [f](u32 pal, int offset) { CopyToPaletteBuffer(HlvPtr<const u8>(pal) + 2 * f, offset, 2 * kRampColours); };
    if (proc->mode & MLV_MOVE) ramp(kPalLimitViewBlue, kPalBlueRamp);
    // This ramp and the two after it share palette 5, so with several bits set the last one
    // written shows.
    if (proc->mode & MLV_ATTACK) ramp(kPalLimitViewRed, kPalRedRamp);
    if (proc->mode & MLV_STAFF) ramp(kPalLimitViewGreen, kPalRedRamp);
    if (proc->mode & MLV_BLUE_RAMP) ramp(kPalLimitViewBlue, kPalRedRamp);
}

void MoveLimitView_OnEnd(MoveLimitViewProc* proc) {
    // Runs however the task ends. BG2 is emptied here just for modes with movement or the blue
    // ramp.
    if (proc->mode & (MLV_MOVE | MLV_BLUE_RAMP)) {
        BG_Fill(gBG2TilemapBuffer, 0);
        BG_EnableSyncByMask(1 << 2);
    }
    gBmSt.gameStateBits &= (u8)~(kBmStRangeShown | kBmStMoveSelect);
    InitBmBgLayers();
}

void MoveLimitViewChange_OnInit(MoveLimitViewProc* proc) {
    CopySquare(kImgLimitViewSquareFull, kFullSquareVram);
    // The parent is the overlay task; its shownBefore was set by MoveLimitView_OnInit, which the
    // script runs first. If the overlay was already up, the whole square is put in place and the
    // growing is skipped.
    auto* parent = reinterpret_cast<MoveLimitViewProc*>(reinterpret_cast<Proc*>(proc)->parent);
    if (parent && parent->shownBefore) {
        CopySquare(kImgLimitViewSquareFull, kSquareVram);
        Proc_Break(reinterpret_cast<Proc*>(proc));
        return;
    }
    proc->frame = 2;
}

void MoveLimitViewChange_OnLoop(MoveLimitViewProc* proc) {
    CopySquare(OpenLimitViewImg(proc->frame), kSquareVram);
    // Frames 2 to 7 take six calls; the last one copies the full square.
    if (++proc->frame > 7) Proc_Break(reinterpret_cast<Proc*>(proc));
}

// The change task runs its set-up and stops there when the square is shown whole at once.
void MoveLimitViewChange_Start(Proc* overlay) { Proc_Start(sProcScr_MoveLimitViewChange, overlay); }

}  // namespace

const ProcCmd sProcScr_MoveLimitViewChange[] = {
    PROC_NAME("MLVCHC"),
    PROC_CALL(MoveLimitViewChange_OnInit),
    PROC_REPEAT(MoveLimitViewChange_OnLoop),
    PROC_END,
};

// The end handler is registered before the first call. MoveLimitView_OnInit must precede the
// child's start, since the child reads shownBefore.
const ProcCmd sProcScr_MoveLimitView[] = {
    PROC_NAME("E_MOVELIMITVIEW"),
    PROC_ONEND(MoveLimitView_OnEnd),
    PROC_CALL(MoveLimitView_OnInit),
    PROC_CALL(MoveLimitViewChange_Start),
    PROC_REPEAT(MoveLimitView_OnLoop),
    PROC_END,
};

void DisplayMoveRangeGraphics(int mode) {
    auto* proc = reinterpret_cast<MoveLimitViewProc*>(Proc_Find(sProcScr_MoveLimitView));
    if (proc) {
        // The set-up redraws from the current grids. No child is started on this path, so the
        // square is copied whole here.
        MoveLimitView_OnInit(proc);
        proc->shownBefore = 1;
        CopySquare(kImgLimitViewSquareFull, kSquareVram);
        return;
    }
    proc = reinterpret_cast<MoveLimitViewProc*>(Proc_Start(sProcScr_MoveLimitView, PROC_TREE(4)));
    if (proc) proc->mode = (u16)mode;
}

// Ending the task triggers MoveLimitView_OnEnd, which does the clearing.
void HideMoveRangeGraphics() { Proc_EndEach(sProcScr_MoveLimitView); }

void DisplayUnitEffectRange(Unit* unit) {
    Unit* active = gActiveUnit;
    if (!active || !unit) return;
    // Moves already spent are taken off: 5 base, 1 bonus, 0 from skills and 2 spent leave 4.
    GenerateUnitMovementMapExt(active, active->pClassData->baseMov + active->movBonus + Ostravel_SkillMov(active) -
                                           gActionData.moveCount);
    int mode = MLV_MOVE;
    // A unit that has already moved gets its movement squares alone.
    if (!(active->state & US_HAS_MOVED)) {
        BmMapFill(gBmMapOther, 0);
        if (UnitHasMagicRank(unit)) GenerateMagicSealMap(1);
        // Emptied first, so the reach of an earlier unit does not stay in the grid.
        BmMapFill(gBmMapRange, 0);
        // 1 stands for weapons, 2 for staves and 3 for both. With both, bit 0 of unk3E chooses, as
        // the two share a palette and one is shown at a time.
        switch (GetUnitWeaponUsabilityBits(active)) {
        case 2:
            GenerateUnitCompleteStaffRange(active);
            mode = MLV_MOVE | MLV_STAFF;
            break;
        case 3:
            if (gBmSt.unk3E & 1) {
                GenerateUnitCompleteStaffRange(active);
                mode = MLV_MOVE | MLV_STAFF;
            } else {
                GenerateUnitCompleteAttackRange(active);
                mode = MLV_MOVE | MLV_ATTACK;
            }
            break;
        case 1:
            GenerateUnitCompleteAttackRange(active);
            mode = MLV_MOVE | MLV_ATTACK;
            break;
        default:
            break;
        }
    }
    DisplayMoveRangeGraphics(mode);
}

// Without an active unit the sound still plays, but no overlay is drawn.
void DisplayActiveUnitEffectRange(Proc*) {
    PlayUiSoundEffect(kSongRangeShown);
    gBmSt.gameStateBits &= (u8)~kBmStMoveSelect;
    DisplayUnitEffectRange(gActiveUnit);
}
