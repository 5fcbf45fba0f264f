// The arena battle map: set-up, phases, combat, points, the bonus stage and the end.
#include "game/link/labattlemap.h"
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include "game/ai/aiphase.h"
#include "game/banim/banim.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/spline.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/util.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/link/labattle.h"
#include "game/link/linkarena.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_spell.h"
#include "game/save/arenasave.h"
#include "game/ui/statscreen.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Runs a whole arena battle as engine scripts: ProcScr_SIOMAIN2 sets the map up, then loops over
// phases until a stop or the lack of a next side leads to the end or the bonus stage. Each phase
// is a blocking child script that chooses attacker, target and weapon and hands them to
// ProcScr_LaCombat through gSioBmSt and the phase proc's attack positions. Combat warps the pair
// to the centre, fights, pays points, sends survivors home and sets nextSide for the following
// loop. The order of steps matters, because unit state bits, the unit map, the slots and the
// living counts are updated separately.
constexpr int kUnitsPerSide = 64;
// Hidden keeps a unit off the unit map, for instance while a moving sprite stands in for it.
// Rule-hidden marks a unit that is drawn as a placeholder, gets no step sprite and does not open
// its stat screen until it has been revealed.
constexpr u32 kStateHidden = 0x1, kStateDead = 0x4, kStateRuleHidden = 0x200;
constexpr int kSongPhase = 52;
constexpr int kSeCursor = 101, kSeStart = 104, kSeConfirm = 105, kSeForecastA = 106, kSeBack = 107, kSeRefuse = 108;
constexpr int kSeCount = 128;
constexpr int kMsgSurrender = 2188, kMsgNoDamage = 2189, kMsgPoints = 1905, kMsgBonus = 1878;
constexpr int kBannerFrames = 60;
constexpr int kDeathFadeGap = 32;
constexpr int kBonusPoints = 30;
// The points animation: zoom over the unit, the flight into the box, the count, the rest.
constexpr int kPointsZoom = 65, kPointsFly = 33, kPointsCount = 10, kPointsRest = 20;
// The two tiles lie 8 - 6 = 2 apart, which serves a rangeType of 2 as it stands; for 1
// Combat_AfterWarp moves the attacker on to x 7.
constexpr int kCentreAttacker[2] = {6, 5}, kCentreTarget[2] = {8, 5};
constexpr int kTerrainBelowBlocks = 23;
// The points boxes of map groups 0 to 3 (tiles).
constexpr int kBoxPos[kLaSides][2] = {{1, 16}, {23, 16}, {23, 1}, {1, 1}};
constexpr int kBoxW = 6, kBoxH = 4;

// These casts lay a struct with extra fields over the engine's Proc, so the pointer must come from
// a proc started with a matching script.
LaPhaseProc* Phase(Proc* p) { return reinterpret_cast<LaPhaseProc*>(p); }
LaPointsProc* Points(Proc* p) { return reinterpret_cast<LaPointsProc*>(p); }
bool SoundOn() { return !(gPlaySt.config & 0x02); }
void Se(int song) {
    if (SoundOn()) PlayUiSoundEffect(song);
}
bool Practice() { return gLinkArenaSt.mode == LA_MODE_PRACTICE; }
bool Linked() { return gLinkArenaSt.mode == LA_MODE_LINKED; }
// The side sits in the top two bits of faction: 0x80 >> 6 is side 2. Banner_Init sets faction to
// 0, and until Banner_Loop restores it this returns 0 for every side.
int CurrentSide() { return (gPlaySt.faction >> 6) & 3; }

// Takes any int, so the 255 that a failed SlotOfUnit leaves in a u8 slot field comes back as null,
// as does an empty slot.
Unit* SlotUnit(int slot) {
    if (slot < 0 || slot >= kLaSlots || !gLinkArenaUnitSlots[slot]) return nullptr;
    Unit* unit = GetUnit(gLinkArenaUnitSlots[slot]);
    return UNIT_IS_VALID(unit) ? unit : nullptr;
}
// Matches by unit index. A fallen unit is still found until LABattleMap_RefreshUnitSlots clears
// its slot, so a result here does not mean that the unit lives.
int SlotOfUnit(const Unit* unit) {
    for (int i = 0; i < kLaSlots; i++)
        if (unit && gLinkArenaUnitSlots[i] == unit->index) return i;
    return -1;
}
// Reverses the own side's row of gSioSideToPlayerLut by search. With own side 0 the row is 0, 2,
// 1, 3, so side 1 is in group 2 at the top.
int GroupOfSide(int side) {
    int own = LaOwnSide();
    for (int g = 0; g < kLaSides; g++)
        if (gSioSideToPlayerLut[own * 4 + g] == side) return g;
    return 0;
}
bool RuleHidden(const Unit* unit) { return unit && (unit->state & kStateRuleHidden); }
Unit* Attacker() { return SlotUnit(gSioBmSt.attackerSlot); }
Unit* Target() { return SlotUnit(gSioBmSt.targetSlot); }

void MoveOneStep(Unit* unit, int dir) {
    // Static, so the script outlives this call, and with a row for each direction two units
    // stepping different ways do not overwrite each other's. dir indexes the rows and has to be 0
    // to 3.
    static u8 scripts[4][2];
    if (!unit) return;
    MuProc* mu = StartMu(unit);
    if (!mu) return;
    scripts[dir][0] = (u8)dir;
    scripts[dir][1] = MU_COMMAND_END;
    SetMuMoveScript(mu, scripts[dir]);
}

// The tile one step towards the centre from the unit's group.
void TowardsCentre(int group, int* dir, int* dx, int* dy) {
    // Indexed by map group: the bottom one goes up, the right one left, the top one down and the
    // left one right. The three tables must agree, since the sprite follows kDir and the stored
    // position kDx and kDy.
    static const int kDir[4] = {MU_COMMAND_MOVE_UP, MU_COMMAND_MOVE_LEFT, MU_COMMAND_MOVE_DOWN, MU_COMMAND_MOVE_RIGHT};
    static const int kDx[4] = {0, -1, 0, 1}, kDy[4] = {-1, 0, 1, 0};
    *dir = kDir[group & 3];
    *dx = kDx[group & 3];
    *dy = kDy[group & 3];
}

// The map cursor of the selection stages, gliding halfway from the last frame's place.
void DrawSelectionCursor(Unit* unit) {
    if (!unit) return;
    int x = unit->xPos * 16, y = unit->yPos * 16;
    u32 clock = GetGameClock();
    // Glides only if the cursor was also drawn on the previous frame; after a pause it starts
    // right on the unit's tile. From pixel 80 to 96 it shows 88, then 92.
    if (gLinkArenaCursorLastClock + 1 == clock) {
        x = (x + gLinkArenaCursorPos[0]) / 2;
        y = (y + gLinkArenaCursorPos[1]) / 2;
    }
    gLinkArenaCursorPos[0] = (s16)x;
    gLinkArenaCursorPos[1] = (s16)y;
    gLinkArenaCursorLastClock = clock;
    // The logical cursor jumps to the tile at once; only the drawn one lags behind.
    gBmSt.cursorX = unit->xPos;
    gBmSt.cursorY = unit->yPos;
    PutMapCursor(x, y, 0);
}

void FirstOccupiedSlot() {
    int slot = 0;
    while (slot < kLaSlots && !gLinkArenaUnitSlots[slot]) slot++;
    gSioBmSt.cursorSlot = (u8)(slot < kLaSlots ? slot : 0);
    gSioBmSt.prevCursorSlot = (u8)(gSioBmSt.cursorSlot + 1);
}

// The cursor jumps from the attacker to the next slot upward that holds another side's unit.
void CursorToOtherSide(int side) {
    for (int step = 1; step <= kLaSlots; step++) {
        // Wraps past 19 and ends on the starting slot. In a two-side battle an attacker in slot 2
        // passes slots 3 to 9 and stops on 10 if that slot is filled; with no opponent the cursor
        // stays.
        int slot = (gSioBmSt.cursorSlot + step) % kLaSlots;
        Unit* unit = SlotUnit(slot);
        if (unit && LaSideOfUnit(unit->index) != side) {
            gSioBmSt.cursorSlot = (u8)slot;
            return;
        }
    }
}

}  // namespace

// ---- The sides ----

int LaConnectedSides() {
    // teamCount is stored as the number of sides less two, so 0 means two sides and 2 means four.
    // Other values are clamped, as the result bounds loops over arrays of kLaSides.
    int sides = gLinkArenaSt.teamCount + 2;
    return sides < 2 ? 2 : sides > kLaSides ? kLaSides : sides;
}
// Being 0, it selects the first row of gSioSideToPlayerLut and puts side 0 in the bottom group,
// which Loc_Attacker relies on when it steps the attacker up.
int LaOwnSide() { return 0; }

// ---- Commands ----

void LABattleMap_SendCmd(int command, int a, int b, int c) {
    // What a, b and c hold depends on the command: 1 and 3 carry the chosen attacker and target, 5
    // the range type and item slot, 6 and 7 the side. Each is cut to a byte, enough for the
    // highest unit index, 197.
    gLinkArenaCmdBuf[0] = (u8)command;
    gLinkArenaCmdBuf[1] = (u8)a;
    gLinkArenaCmdBuf[2] = (u8)b;
    gLinkArenaCmdBuf[3] = (u8)c;
    // The serial link is not driven on this platform: a linked battle sends nothing.
    if (Linked()) PORT_LOG_LIMITED(8, "[link] command %d not sent: no serial link\n", command);
}

// ---- The map ----

void LABattleMap_RefreshUnitMap() {
    // The map is rebuilt from the units, so this has to run after a change to a position or to the
    // hidden bit; otherwise the old tile stays occupied. gBmMapHidden is only cleared.
    BmMapFill(gBmMapUnit, 0);
    BmMapFill(gBmMapHidden, 0);
    // The last arena unit is 3 * 64 + 5 = 197. Should two units share a tile, the higher index
    // stays.
    for (int i = 1; i < 198; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit) || (unit->state & kStateHidden)) continue;
        if (unit->xPos < 0 || unit->yPos < 0 || unit->xPos >= gBmMapSize.x || unit->yPos >= gBmMapSize.y) continue;
        gBmMapUnit[unit->yPos][unit->xPos] = (u8)i;
    }
}

void LABattleMap_InitMap() {
    // The steps build on one another: the slots need the units, the positions need the slots, and
    // the unit map needs the positions.
    LABattleMap_InitChapter();
    LABattleMap_FillUnitSlots(LaConnectedSides(), LaOwnSide());
    for (int i = 0; i < kLaSlots; i++)
        if (Unit* unit = SlotUnit(i)) {
            unit->xPos = (s8)gLinkArenaSlotPositions[i][0];
            unit->yPos = (s8)gLinkArenaSlotPositions[i][1];
        }
    LABattleMap_RefreshUnitMap();
    // The vision grid: without fog every tile is seen (1). Filling the grid of tiles that hide a
    // unit instead would hide every unit until the first battle refreshed the grids.
    BmMapFill(gBmMapFog, gPlaySt.chapterVisionRange == 0 ? 1 : 0);
    RenderBmMap();
    RefreshUnitSprites();
}

void LABattleMap_Init(Proc*) {
    SetupBackgrounds(nullptr);
    InitBmBgLayers();
    ClearSioAllBGs();
    LABattleMap_InitMap();
    // Has to follow LABattleMap_InitMap, which fills the slots, and precede
    // LABattleMap_SetNextPhase, which looks for a side with a count above zero.
    LABattleMap_CountLivingUnits();
    gSioBmSt.stallCount = 0;
    gLinkArenaSt.outcome = 0;
    gSioBmSt.firstSide = 0;
    // SetNextPhase searches after the side it is given, so it gets the one before firstSide: 3
    // precedes 0, and the search from 3 tries side 0 first.
    LABattleMap_SetNextPhase(gLinkArenaPrecedingFaction[gSioBmSt.firstSide]);
    // Counts from 1, which makes sides - eliminations the index of the last place at the first
    // elimination.
    gSioBmSt.eliminations = 1;
    gSioBmSt.cursorSlot = 0;
    gSioBmSt.prevCursorSlot = 1;
    for (s32& s : gSioBmSt.score) s = 0;
    if (Unit* unit = SlotUnit(3)) SetCursorMapPosition(unit->xPos, unit->yPos);
    // Set after SetCursorMapPosition, so the view starts at the map's top left whatever that call
    // did to the camera.
    gBmSt.cameraX = 0;
    gBmSt.cameraY = 0;
    ResetMapUiGraphics();
    ApplyUnitSpritePalettes();
    ResetUnitSprites();
    RefreshUnitSprites();
    ForceSyncUnitSpriteSheet();
    LoadLinkArenaFogPlaceholder();
    // Ending leftover instances first keeps the placeholders from being drawn by two procs at
    // once; gProc_MapTask is handled the same way.
    Proc_EndEach(ProcScr_DrawLinkArenaFogPlaceholders);
    Proc_Start(ProcScr_DrawLinkArenaFogPlaceholders, PROC_TREE(4));
    Proc_EndEach(gProc_MapTask);
    Proc_Start(gProc_MapTask, PROC_TREE(4));
    BMapVSync_Start();
    SetLinkArenaGameConfig();
    gPlaySt.chapterStateBits &= (u8)~0x40;
    PORT_LOG_LIMITED(8, "[link] the arena battle begins: %d sides, %d %d %d %d units\n", LaConnectedSides(),
                     gSioBmSt.livingUnits[0], gSioBmSt.livingUnits[1], gSioBmSt.livingUnits[2],
                     gSioBmSt.livingUnits[3]);
}

// ---- Hidden units ----

namespace {

const u8 gLut_LinkArenaFogPlaceholder_YOffset[32] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 3,
                                                     4, 4, 4, 4, 4, 4, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1};

void FogPlaceholders_Loop(Proc*) {
    static const u16 kHalf[] = {1, 0x4000, 0x0000, 0};   // a 16 x 8 half
    // The table runs over 32 frames and rises to 4, so halved it lifts the placeholder by at most
    // 2 pixels.
    int bob = gLut_LinkArenaFogPlaceholder_YOffset[GetGameClock() & 31] / 2;
    int sides = LaConnectedSides();
    for (int side = 0; side < sides; side++)
        for (int k = 1; k <= kLaTeamUnits; k++) {
            Unit* unit = GetUnit(side * kUnitsPerSide + k);
            if (!UNIT_IS_VALID(unit) || !(unit->state & kStateRuleHidden) || (unit->state & kStateDead)) continue;
            int x = unit->xPos * 16 - gBmSt.cameraX, y = unit->yPos * 16 - gBmSt.cameraY - bob;
            // Object tile number of the placeholder graphics, 0x3E00 / 32 = 496. The lower half
            // follows two tiles on, and the palettes of the sides run from 12 up.
            int tile = (0x06013E00 - 0x06010000) / 32;
            int pal = 0xC + side;
            PutSprite(4, x, y, kHalf, tile | pal << 12);
            PutSprite(4, x, y + 8, kHalf, (tile + 2) | pal << 12);
        }
}

}  // namespace

extern const ProcCmd ProcScr_DrawLinkArenaFogPlaceholders[] = {
    PROC_NAME("LAFOG"),
    PROC_MARK(1),
    PROC_REPEAT(FogPlaceholders_Loop),
    PROC_END,
};

// ---- The points box ----

void LABattleMap_OpenPointsBox() {
    u16* bg0 = BG_GetMapBuffer(0);
    int sides = LaConnectedSides();
    for (int side = 0; side < sides; side++) {
        int g = GroupOfSide(side);
        int x = kBoxPos[g][0], y = kBoxPos[g][1];
        // Drawing over an open box is how the numbers are refreshed, so Points_Loop calls this on
        // each step of its count. A side without living units gets the other frame and number
        // style.
        DrawUiFrame2(x, y, kBoxW, kBoxH, gSioBmSt.livingUnits[side] ? 0 : 1);
        PutNumber(bg0 + (y + 2) * 32 + x + kBoxW - 2, gSioBmSt.livingUnits[side] ? 2 : 1, gSioBmSt.score[side]);
    }
    BG_EnableSyncByMask(3);
}

void LABattleMap_ClosePointsBox() {
    int sides = LaConnectedSides();
    for (int side = 0; side < sides; side++) {
        int g = GroupOfSide(side);
        ClearUiFrame(BG_GetMapBuffer(1), kBoxPos[g][0], kBoxPos[g][1], kBoxW, kBoxH);
        ClearUiFrame(BG_GetMapBuffer(0), kBoxPos[g][0], kBoxPos[g][1], kBoxW, kBoxH);
    }
    BG_EnableSyncByMask(3);
}

// ---- Points ----

namespace {

// The flying numbers and the banner text are sprite texts: one 32-pixel cell a side in the
// first text, the banner in the second (object tiles 0x06016000, two 64-tile texts), each
// zoomed through its own affine slot; they use the interface's object palette.
constexpr u32 kPointsTextVram = 0x06016000;
constexpr int kPointsTextPal = 0, kPointsNumberAffine = 1, kPointsBannerAffine = 2;
constexpr int kPointsZoomIn = 16, kPointsRise = 8;
constexpr int kBannerX = 88, kBannerY = 60;
Font sPointsFont;
Text sPointsTexts[2];

// One 32 x 16 affine sprite (no double size): the number's cell, or a quarter of the banner.
const u16 kObjPointsNumber[] = {1, 0x4100, 0x8000 | kPointsNumberAffine << 9, 0};
const u16 kObjPointsBanner[] = {2, 0x4100, 0x8000 | kPointsBannerAffine << 9, 0,
                                0x4100, 0x8000 | kPointsBannerAffine << 9 | 32, 4};

void SetZoom(int slot, int scale) {
    // A scale of 256 is full size, and the hardware wants the inverse: half size, 128, gives 512.
    // The floor of 16 avoids a division by zero and keeps the inverse at 4096 or below, within
    // s16.
    if (scale < 16) scale = 16;
    const s16 inverse = (s16)(0x10000 / scale);
    SetObjAffine(slot, inverse, 0, 0, inverse);
}

void DrawPointsTexts(const LaPointsProc* p) {
    // The texts below need sPointsFont as the active font, so the caller's is remembered here and
    // put back at the end.
    Font* previous = gActiveFont;
    InitSpriteTextFont(&sPointsFont, HlvPtr<void>(kPointsTextVram), kPointsTextPal);
    SetTextFontGlyphs(0);
    for (Text& t : sPointsTexts) {
        InitSpriteText(&t);
        SpriteText_Clear(&t);
    }
    for (int s = 0; s < LaConnectedSides(); s++) {
        if (!gSioBmSt.lastPoints[s].points) continue;
        // The number ends its last digit at the cursor: right-aligned in the side's cell.
        Text_SetParams(&sPointsTexts[0], s * 32 + 24, 0);
        // Draws the gain after the cap, not the points earned: from 9990 with 30 points the number
        // shown is 9.
        Text_DrawNumber(&sPointsTexts[0], p->to[s] - p->from[s]);
    }
    if (p->banner) {
        Text_SetParams(&sPointsTexts[1], 0, 0);
        Text_DrawString(&sPointsTexts[1], GetStringFromIndex(kMsgPoints));
    }
    SetTextFont(previous == &sPointsFont ? nullptr : previous);
}

// Where side s's number is drawn on frame f: over its unit (rising as it zooms in), then on its
// way into the box; false once it has arrived (or has no unit).
bool PointsNumberPos(int s, int f, int* x, int* y) {
    Unit* unit = GetUnit(gSioBmSt.lastPoints[s].unit);
    if (!UNIT_IS_VALID(unit) || f >= kPointsZoom + kPointsFly) return false;
    int rise = f < kPointsZoomIn ? kPointsRise * f / kPointsZoomIn : kPointsRise;
    // The 32-pixel cell starts 8 pixels left of the 16-pixel tile, which centres it over the unit.
    // With the rise it climbs 8 pixels in the first 16 frames, so 4 pixels by frame 8.
    int x0 = unit->xPos * 16 - gBmSt.cameraX - 8, y0 = unit->yPos * 16 - gBmSt.cameraY - 16 - rise;
    if (f < kPointsZoom) {
        *x = x0;
        *y = y0;
        return true;
    }
    int g = GroupOfSide(s);
    // The destination in screen pixels, worked out from the box's tiles: for group 0 x is (1 + 6 -
    // 1) * 8 - 32 = 16 and y is (16 + 1) * 8 + 4 = 140.
    int x1 = (kBoxPos[g][0] + kBoxW - 1) * 8 - 32, y1 = (kBoxPos[g][1] + 1) * 8 + 4;
    int t = GetEaseInOutProgress(f - kPointsZoom, kPointsFly);
    *x = x0 + (x1 - x0) * t / 4096;
    *y = y0 + (y1 - y0) * t / 4096;
    return true;
}

void PutPointsSprites(const LaPointsProc* p) {
    int f = p->frame;
    // Grows from 256 * 1 / 16 = 16 at frame 0 to the full 256 at frame 15. The numbers of all
    // sides share this affine slot, so they zoom together.
    SetZoom(kPointsNumberAffine, f < kPointsZoomIn ? 256 * (f + 1) / kPointsZoomIn : 256);
    const int tileBase = (kPointsTextVram - 0x06010000) / 32;
    for (int s = 0; s < LaConnectedSides(); s++) {
        int x, y;
        if (!gSioBmSt.lastPoints[s].points || !PointsNumberPos(s, f, &x, &y)) continue;
        PutSprite(4, x, y, kObjPointsNumber, (tileBase + s * 4) | kPointsTextPal << 12);
    }
    if (!p->banner) return;
    // The banner shrinks over its last 16 frames. They start at 65 + 33 - 16 = 82, where the scale
    // is still 256; at frame 97 it is 16.
    const int out = kPointsZoom + kPointsFly - kPointsZoomIn;
    if (f >= kPointsZoom + kPointsFly) return;
    int scale = f < kPointsZoomIn ? 256 * (f + 1) / kPointsZoomIn
                : f >= out        ? 256 * (kPointsZoom + kPointsFly - f) / kPointsZoomIn
                                  : 256;
    SetZoom(kPointsBannerAffine, scale);
    PutSprite(4, kBannerX, kBannerY, kObjPointsBanner, (tileBase + 64) | kPointsTextPal << 12);
}

// Fixes both ends of the count before anything is drawn: `from` is the present score and `to` the
// capped new one. Sides without points, or not in the battle, get equal values, which the loop
// passes over.
void Points_Init(Proc* proc) {
    LaPointsProc* p = Points(proc);
    p->frame = 0;
    bool any = false;
    for (int s = 0; s < kLaSides; s++) {
        p->from[s] = gSioBmSt.score[s];
        p->to[s] = s < LaConnectedSides() && gSioBmSt.lastPoints[s].points
                       ? LaAddScore(gSioBmSt.score[s], gSioBmSt.lastPoints[s].points)
                       : gSioBmSt.score[s];
        if (s < LaConnectedSides() && gSioBmSt.lastPoints[s].points) any = true;
    }
    LABattleMap_OpenPointsBox();
    if (!any) {
        LABattleMap_ClosePointsBox();
        Proc_End(proc);
        return;
    }
}

// Runs on one frame counter: sprites for 65 + 33 = 98 frames, then 10 steps of counting, then 20
// frames of rest, so it leaves when frame reaches 128.
void Points_Loop(Proc* proc) {
    LaPointsProc* p = Points(proc);
    // The starter sets the banner choice once the first step has run: the texts come here.
    if (p->frame == 0) {
        DrawPointsTexts(p);
        if (p->banner) PORT_LOG_LIMITED(16, "[link] \"%s\"\n", GetStringFromIndex(kMsgPoints));
    }
    PutPointsSprites(p);
    p->frame++;
    int counting = p->frame - kPointsZoom - kPointsFly;
    if (counting > 0 && counting <= kPointsCount) {
        for (int s = 0; s < LaConnectedSides(); s++) {
            if (p->from[s] == p->to[s]) continue;
            // Interpolates from the start value instead of adding steps, so rounding does not
            // build up: a count from 40 to 75 shows 57 at step 5 and exactly 75 at step 10.
            int now = p->from[s] + (p->to[s] - p->from[s]) * counting / kPointsCount;
            // The tick sounds only for the own side and only on steps that change its number.
            if (now != gSioBmSt.score[s] && s == LaOwnSide()) Se(kSeCount);
            gSioBmSt.score[s] = now;
        }
        LABattleMap_OpenPointsBox();
    }
    if (p->frame >= kPointsZoom + kPointsFly + kPointsCount + kPointsRest) {
        for (int s = 0; s < kLaSides; s++) gSioBmSt.score[s] = p->to[s];
        Proc_Break(proc);
    }
}

}  // namespace

extern const ProcCmd ProcScr_SioPoints[] = {
    PROC_NAME("SIOPOINTS"),
    PROC_CALL(Points_Init),
    PROC_REPEAT(Points_Loop),
    PROC_END,
};

namespace {

void StartSioPoints(Proc* parent, bool banner) {
    LaPointsProc* p = Points(Proc_StartBlocking(ProcScr_SioPoints, parent));
    p->banner = banner ? 1 : 0;
}
// The form used after a combat, with the banner over the numbers; the bonus stage uses the plain
// one below, once for each surviving unit.
void StartSioPoints1(Proc* parent) { StartSioPoints(parent, true); }
void StartSioPoints2(Proc* parent) { StartSioPoints(parent, false); }

// ---- The phase banner ----

struct BannerProc {
    // The engine's own fields take the first 41 bytes (0x29), so the script's data starts right
    // behind them. The other small proc structs below follow the same layout.
    u8 header[41];
    u8 savedPhase;   // 0x29
    s16 frame;       // 0x2A
};

void Banner_Init(Proc* proc) {
    BannerProc* b = reinterpret_cast<BannerProc*>(proc);
    // Read before faction is cleared further down, since CurrentSide depends on it. An asset that
    // is not found leaves the graphics loaded before in place.
    int side = CurrentSide();
    static const char* const kNum[4] = {"Img_LinkArenaPlayerPhaseNum1", "Img_LinkArenaPlayerPhaseNum2",
                                        "Img_LinkArenaPlayerPhaseNum3", "Img_LinkArenaPlayerPhaseNum4"};
    static const char* const kPal[4] = {"Pal_LinkArenaPlayerPhaseBlue", "Pal_LinkArenaPlayerPhaseGreen",
                                        "Pal_LinkArenaPlayerPhaseRed", "Pal_LinkArenaPlayerPhaseYellow"};
    if (const void* img = FindContentAsset(kNum[side])) DecompressBounded(img, HlvPtr<void>(0x06014800), 0x400);
    // Offset 0x200 is where the object palettes start, 32 bytes each, so this fills object palette
    // 2.
    if (const void* pal = FindContentAsset(kPal[side])) CopyToPaletteBuffer(pal, 0x200 + 2 * 32, 32);
    b->savedPhase = gPlaySt.faction;
    gPlaySt.faction = 0;
    b->frame = 0;
    PORT_LOG_LIMITED(64, "[link] side %d's phase\n", side);
}
void Banner_Loop(Proc* proc) {
    BannerProc* b = reinterpret_cast<BannerProc*>(proc);
    if (++b->frame < kBannerFrames) return;
    // Must come before the break: the next call in the main script, LABattleMap_StartPhaseProc,
    // picks its script by CurrentSide.
    gPlaySt.faction = b->savedPhase;
    PlaySong(kSongPhase, &gMPlayInfo_BGM2);
    Proc_Break(proc);
}

}  // namespace

extern const ProcCmd ProcScr_LinkArenaPhaseIntro[] = {
    PROC_NAME("LAPHASEINTRO"),
    PROC_CALL(Banner_Init),
    PROC_REPEAT(Banner_Loop),
    PROC_END,
};

// ---- The phase start, the bonus stage and the end ----

namespace {

enum { L_MAIN_PHASE = 0, L_MAIN_BONUS = 2, L_MAIN_END = 3 };

void LABattleMap_BeginPhase(Proc* proc) {
    int outcome = gLinkArenaSt.outcome;
    // Tested before nextSide, because the prompts that stop a battle also set kLaNoSide, which
    // alone would lead to the bonus stage. The number that means a stop differs between the two
    // modes.
    if ((Practice() && outcome == 1) || (Linked() && outcome == 2)) {
        Proc_Goto(proc, L_MAIN_END);
        return;
    }
    if (gSioBmSt.nextSide == kLaNoSide) {
        Proc_Goto(proc, L_MAIN_BONUS);
        return;
    }
    // The inverse of CurrentSide: side 3 becomes 0xC0.
    gPlaySt.faction = (u8)(gSioBmSt.nextSide << 6);
    FirstOccupiedSlot();
    LoadObjUIGfx();
    // A combat writes the entries of its two sides only, so without this a side that fought in the
    // last phase would be paid again.
    for (LaLastPoints& lp : gSioBmSt.lastPoints) lp = {};
}

// In practice side 0 is played locally and the others by the computer; in a linked battle the own
// side is local and the rest remote. The child blocks the main script, so nextSide is read again
// only after the phase has ended.
void LABattleMap_StartPhaseProc(Proc* proc) {
    int side = CurrentSide();
    const ProcCmd* script = nullptr;
    if (Practice())
        script = side == 0 ? ProcScr_LABattleMap_LocalPhase : ProcScr_LABattleMap_CpuPhase;
    else if (Linked())
        script = side == LaOwnSide() ? ProcScr_LABattleMap_LocalPhase : ProcScr_LABattleMap_RemotePhase;
    if (script) Proc_StartBlocking(script, proc);
}

void Main_FadeIn(Proc* proc) { StartLockingFadeFromBlack(16, proc); }
void Main_ResumePal(Proc*) { gSioPalAnimsPaused = 0; }

// The winner: the last connected side that still has living units.
int Winner() {
    // Stays -1 when no side has units left; Bonus_Loop then gives no points.
    int winner = -1;
    for (int s = 0; s < LaConnectedSides(); s++)
        if (gSioBmSt.livingUnits[s]) winner = s;
    return winner;
}

struct BonusProc {
    u8 header[41];
    u8 next;   // 0x29: the next of the winner's units (1-5)
};

void Bonus_Init(Proc* proc) {
    // Starts at 1 because a side's units are numbered side * 64 + 1 to side * 64 + 5.
    reinterpret_cast<BonusProc*>(proc)->next = 1;
    StartHelpBoxAtPos(64, 56, kMsgBonus);
    PORT_LOG_LIMITED(8, "[link] the winner: side %d\n", Winner());
}
// Pays one unit for each pass. The points proc blocks this one, so the next unit waits until the
// last count is done; four survivors add 4 * 30 = 120 before the cap.
void Bonus_Loop(Proc* proc) {
    BonusProc* b = reinterpret_cast<BonusProc*>(proc);
    int winner = Winner();
    while (winner >= 0 && b->next <= kLaTeamUnits) {
        // next moves on before the checks, so an empty or dead entry is passed once instead of
        // being tried without end.
        Unit* unit = GetUnit(winner * kUnitsPerSide + b->next++);
        if (!UNIT_IS_VALID(unit) || (unit->state & kStateDead)) continue;
        for (LaLastPoints& lp : gSioBmSt.lastPoints) lp = {};
        gSioBmSt.lastPoints[winner] = {unit->index, {}, kBonusPoints};
        StartSioPoints2(proc);
        return;
    }
    CloseHelpBoxAlt();
    Proc_Break(proc);
}

void LABattleMap_End(Proc*) {
    // These procs were started in a tree of their own by LABattleMap_Init and would go on running
    // after the main script.
    Proc_EndEach(gProc_MapTask);
    Proc_EndEach(ProcScr_DrawLinkArenaFogPlaceholders);
    BMapVSync_End();
    Sound_FadeOutBGM(1);
    PORT_LOG_LIMITED(8, "[link] the arena battle ends: outcome %d, scores %d %d %d %d\n", gLinkArenaSt.outcome,
                     gSioBmSt.score[0], gSioBmSt.score[1], gSioBmSt.score[2], gSioBmSt.score[3]);
}

}  // namespace

// The phase section repeats through PROC_GOTO and is left only by the jumps in
// LABattleMap_BeginPhase. The bonus section falls through into the end, so both exits run
// LABattleMap_End.
extern const ProcCmd ProcScr_SIOMAIN2[] = {
    PROC_NAME("SIOMAIN"),
    PROC_YIELD,
    PROC_CALL(LABattleMap_Init),
    PROC_CALL(Main_FadeIn),
    PROC_YIELD,
    PROC_CALL(Main_ResumePal),
    PROC_LABEL(L_MAIN_PHASE),
    PROC_CALL(LABattleMap_BeginPhase),
    PROC_YIELD,
    PROC_START_CHILD_BLOCKING(ProcScr_LinkArenaPhaseIntro),
    PROC_CALL(LABattleMap_StartPhaseProc),
    PROC_YIELD,
    PROC_GOTO(L_MAIN_PHASE),
    PROC_LABEL(L_MAIN_BONUS),
    PROC_CALL(Bonus_Init),
    PROC_REPEAT(Bonus_Loop),
    PROC_LABEL(L_MAIN_END),
    PROC_CALL(LABattleMap_End),
    PROC_END,
};

void New6C_SIOMAIN2() { Proc_Start(ProcScr_SIOMAIN2, PROC_TREE(2)); }

void SioBat_BranchAfterMain2(Proc* proc) {
    // Returns without acting while the battle script exists, so the calling script has to repeat
    // this. Afterwards outcome 1 leads to its label 1, outcome 2 to its label 4, and a battle
    // fought to the end just moves on.
    if (Proc_Find(ProcScr_SIOMAIN2)) return;
    if (gLinkArenaSt.outcome == 1) Proc_Goto(proc, 1);
    else if (gLinkArenaSt.outcome == 2) Proc_Goto(proc, 4);
    else Proc_Break(proc);
}

// ---- Combat, shared by every phase kind ----

namespace {

void StoreChosenAttack(LaPhaseProc* p, Unit* attacker, Unit* target) {
    // A null or unslotted unit is stored as 255, which SlotUnit turns back into null. The
    // positions taken here are the units' slot tiles.
    gSioBmSt.attackerSlot = (u8)SlotOfUnit(attacker);
    gSioBmSt.targetSlot = (u8)SlotOfUnit(target);
    if (attacker) {
        p->attackerPos[0] = attacker->xPos;
        p->attackerPos[1] = attacker->yPos;
    }
    if (target) {
        p->targetPos[0] = target->xPos;
        p->targetPos[1] = target->yPos;
    }
}

// Moves a unit out of its slot one tile towards the centre (its map sprite takes the step).
void StepOut(LaPhaseProc* p, Unit* unit, bool isTarget) {
    if (!unit) return;
    int dir, dx, dy;
    TowardsCentre(GroupOfSide(LaSideOfUnit(unit->index)), &dir, &dx, &dy);
    s32* pos = isTarget ? p->targetPos : p->attackerPos;
    // Only the phase's attack position changes here. The unit's own xPos and yPos stay on the slot
    // until Combat_Warp copies the position over, so a cancelled choice needs no move back.
    pos[0] = unit->xPos + dx;
    pos[1] = unit->yPos + dy;
    // A walking sprite would give a rule-hidden unit away, so for it just the position is set.
    if (!RuleHidden(unit)) MoveOneStep(unit, dir);
    if (!isTarget) unit->state |= kStateHidden;
    RefreshUnitSprites();
}

// ---- The warp: units vanish in a sparkle and reappear in another on their new tiles ----

struct SioWarpProc {
    u8 header[41];
    u8 count;        // 0x29
    u8 units[2];     // 0x2A
    s16 clock;       // 0x2C
    s8 to[2][2];     // 0x2E: the new tiles
};
static_assert(offsetof(SioWarpProc, clock) == 0x2C && offsetof(SioWarpProc, to) == 0x2E);

// The sparkle's frames (two display frames each): the units vanish while it grows at their old
// tiles and come back on their new tiles as it fades there.
constexpr int kWarpVanishClock = 16, kWarpArriveClock = 30;

void SioWarp_Init(Proc*) { LoadWarpFlashyGfx(); }

void SioWarp_Loop(Proc* proc) {
    SioWarpProc* w = reinterpret_cast<SioWarpProc*>(proc);
    // Each table entry lasts two frames and 0xFF ends the table. The arrival at clock 30 reads
    // entry 15, which therefore has to be a real frame, or the units would stay hidden.
    u8 frame = sWarpSparkleFrames[w->clock / 2];
    u16* bg2 = BG_GetMapBuffer(2);
    // Emptied every frame because the sparkle is drawn anew; on the last pass this also leaves the
    // layer blank.
    BG_Fill(bg2, 0);
    if (frame == 0xFF) {
        BG_EnableSyncByMask(4);
        Proc_Break(proc);
        return;
    }
    // clock goes up by one a pass, so each of the two moments comes exactly once. The coordinates
    // change at the second, while the units are still hidden, so no jump is seen.
    if (w->clock == kWarpVanishClock || w->clock == kWarpArriveClock) {
        for (int i = 0; i < w->count; i++) {
            Unit* unit = GetUnit(w->units[i]);
            if (!UNIT_IS_VALID(unit)) continue;
            if (w->clock == kWarpVanishClock) {
                unit->state |= kStateHidden;
            } else {
                unit->xPos = w->to[i][0];
                unit->yPos = w->to[i][1];
                unit->state &= ~kStateHidden;
            }
        }
        LABattleMap_RefreshUnitMap();
        RefreshUnitSprites();
    }
    for (int i = 0; i < w->count; i++) {
        Unit* unit = GetUnit(w->units[i]);
        // Rule-hidden units are moved like the others but without a sparkle.
        if (UNIT_IS_VALID(unit) && !RuleHidden(unit)) PutWarpFlashyFrame(unit, frame);
    }
    BG_EnableSyncByMask(4);
    w->clock++;
}

const ProcCmd ProcScr_SioWarpFx[] = {
    PROC_NAME("SIOWARP"),
    PROC_CALL(SioWarp_Init),
    PROC_REPEAT(SioWarp_Loop),
    PROC_END,
};

// Warps up to two units to their new tiles as a blocking child of `parent`; a missing unit is
// left out.
void StartSioWarpFx(Proc* parent, Unit* const* units, const int (*to)[2], int count) {
    // The fields are filled in after the start call, so SioWarp_Init must not depend on them.
    SioWarpProc* w = reinterpret_cast<SioWarpProc*>(Proc_StartBlocking(ProcScr_SioWarpFx, parent));
    w->count = 0;
    w->clock = 0;
    for (int i = 0; i < count && i < 2; i++) {
        // Missing units are closed up: with units[0] missing, units[1] and to[1] both go to entry
        // 0, which keeps unit and tile paired.
        if (!UNIT_IS_VALID(units[i])) continue;
        w->units[w->count] = units[i]->index;
        w->to[w->count][0] = (s8)to[i][0];
        w->to[w->count][1] = (s8)to[i][1];
        w->count++;
    }
}

// Remembers the pair by unit index, with their HP from before the battle. The steps after the
// battle look the units up by these indices and compare against this HP.
struct CombatProc {
    u8 header[41];
    u8 pad29[3];
    s8 hpBefore[2];   // 0x2C
    u8 units[2];      // 0x2E
};

// The combatants stand on their attack positions (the phase's), then warp to the centre.
void Combat_Warp(Proc* proc) {
    Unit* attacker = Attacker();
    Unit* target = Target();
    EndAllMus();
    if (!attacker || !target) {
        Proc_End(proc);
        return;
    }
    const LaPhaseProc* phase = Phase(proc->parent);
    // Now the units really stand on the tiles chosen in the phase. Their hidden bits are cleared
    // before the map refresh, since a hidden unit is left off the map.
    attacker->xPos = (s8)phase->attackerPos[0];
    attacker->yPos = (s8)phase->attackerPos[1];
    target->xPos = (s8)phase->targetPos[0];
    target->yPos = (s8)phase->targetPos[1];
    attacker->state &= ~kStateHidden;
    target->state &= ~kStateHidden;
    LABattleMap_RefreshUnitMap();
    RefreshUnitSprites();
    CombatProc* c = reinterpret_cast<CombatProc*>(proc);
    // Has to be taken before the battle; LaUpdateStallCount later needs both values.
    c->hpBefore[0] = attacker->curHP;
    c->hpBefore[1] = target->curHP;
    c->units[0] = attacker->index;
    c->units[1] = target->index;
    Unit* const units[2] = {attacker, target};
    const int to[2][2] = {{kCentreAttacker[0], kCentreAttacker[1]}, {kCentreTarget[0], kCentreTarget[1]}};
    StartSioWarpFx(proc, units, to, 2);
}

// With a reach of one the attacker steps next to the target.
void Combat_AfterWarp(Proc*) {
    Unit* attacker = Attacker();
    if (!attacker || gSioBmSt.rangeType != 1) return;
    // Started first, while the unit still stands on x 6. Its position is then set to 7, beside the
    // target's 8, and Combat_WaitMus holds the battle until the sprite has made the step.
    MoveOneStep(attacker, MU_COMMAND_MOVE_RIGHT);
    attacker->xPos = (s8)(kCentreTarget[0] - 1);
    attacker->state |= kStateHidden;   // its step sprite shows it
    LABattleMap_RefreshUnitMap();
    RefreshUnitSprites();
}

int Combat_WaitMus(Proc*) { return MuExistsActive() ? 1 : 0; }

void Combat_Battle(Proc* proc) {
    Unit* attacker = Attacker();
    Unit* target = Target();
    if (!attacker || !target) {
        Proc_End(proc);
        return;
    }
    attacker->state |= kStateHidden;   // shown again once the battle is over
    RefreshUnitSprites();
    gActionData.unitActionType = 2;
    gActionData.subjectIndex = attacker->index;
    gActionData.targetIndex = target->index;
    gActionData.itemSlotIndex = gSioBmSt.itemSlot;
    gActiveUnit = attacker;
    gActiveUnitId = attacker->index;
    // itemSlot counts in the item order the choice was made in, so the forecast must not leave the
    // items rearranged; RestoreItems sees to that.
    EquipUnitItemSlot(attacker, gSioBmSt.itemSlot);
    BattleGenerateReal(attacker, target);
    SetBmStLinkArenaFlag();
    // Blocks this script until the animation, the updates and the death marks are done, so
    // LABattleMap_ApplyCombatResults finds the final HP.
    Proc_StartBlocking(ProcScr_LinkArenaCombatAction, proc);
}

// The battle's own steps: the scene (or the map animation), the updates, the death fades.
void LinkArena_BeginBattleAnimations(Proc*) {
    BeginBattleAnimations();
}
void CombatAction_Apply(Proc*) { BattleApplyGameStateUpdates(); }
// Holds the script while either a battle fade or the map battle animation still exists.
int CombatAction_Wait(Proc*) {
    return DoesBMXFADEExist() || Proc_Find(ProcScr_MapAnimBattle) ? 1 : 0;
}
void CombatAction_MaybeSkip(Proc* proc) {
    // With both alive there is nobody to fade, so label 1 skips the fades and their 32-frame wait.
    if (gBattleActor.unit.curHP && gBattleTarget.unit.curHP) Proc_Goto(proc, 1);
}
void LinkArena_PostCombatDeathFades(Proc*) {
    Unit* attacker = GetUnit(gBattleActor.unit.index);
    Unit* target = GetUnit(gBattleTarget.unit.index);
    if (gBattleActor.unit.curHP == 0 && attacker) {
        if (MuProc* mu = StartMu(attacker)) MU_StartDeathFade(mu);
    }
    if (gBattleTarget.unit.curHP == 0 && target) {
        // Only the target needs hiding here, because the attacker has been hidden since
        // Combat_Battle. Its map sprite goes before the fading one is put in its place.
        target->state |= kStateHidden;
        RefreshUnitSprites();
        if (MuProc* mu = StartMu(target)) MU_StartDeathFade(mu);
    }
}
void CombatAction_EndMus(Proc*) { EndAllMus(); }
// Looks at the units' own HP, so it relies on CombatAction_Apply having run. The dead bit set here
// is what lets LABattleMap_RefreshUnitSlots empty the slot later.
void LinkArena_MarkDeadCombatants(Proc*) {
    for (int index : {gBattleActor.unit.index, gBattleTarget.unit.index}) {
        Unit* unit = GetUnit(index);
        if (UNIT_IS_VALID(unit) && unit->curHP == 0) unit->state |= kStateHidden | kStateDead;
    }
}

// Turns each fighter's expGain into points and puts the units back into arena condition: no
// experience kept, no status. The points only go into lastPoints here; Points_Init works out the
// new scores from them.
void LABattleMap_ApplyCombatResults(Proc* proc) {
    CombatProc* c = reinterpret_cast<CombatProc*>(proc);
    LoadLinkArenaFogPlaceholder();
    BattleUnit* bus[2] = {&gBattleActor, &gBattleTarget};
    for (BattleUnit* bu : bus) {
        Unit* unit = GetUnit(bu->unit.index);
        int side = LaSideOfUnit(bu->unit.index);
        if (side >= 0) gSioBmSt.lastPoints[side] = {bu->unit.index, {}, bu->expGain};
        if (!UNIT_IS_VALID(unit)) continue;
        unit->exp = 0;
        // Keeps the low byte of each item and sets the high byte to 255: 0x1403 becomes 0xFF03.
        // Empty entries stay 0.
        for (u16& item : unit->items)
            if (item) item = (u16)((item & 0xFF) | 0xFF << 8);
        unit->statusIndex = 0;
        unit->statusDuration = 0;
    }
    EndAllMus();
    Unit* attacker = GetUnit(c->units[0]);
    Unit* target = GetUnit(c->units[1]);
    // Undoes the hiding from Combat_Battle; a fallen attacker stays hidden.
    if (UNIT_IS_VALID(attacker) && attacker->curHP) attacker->state &= ~kStateHidden;
    LABattleMap_RefreshUnitMap();
    RefreshUnitSprites();
    BG_SetPosition(2, 0, 0);
    // A unit that is no longer valid counts as 0 HP, so its fall reads as a change and clears the
    // count. Both fighters must end with the HP they began with for the count to go up.
    LaUpdateStallCount(c->hpBefore[0], UNIT_IS_VALID(attacker) ? attacker->curHP : 0, c->hpBefore[1],
                       UNIT_IS_VALID(target) ? target->curHP : 0);
    PORT_LOG_LIMITED(64, "[link] unit %d attacks unit %d: HP %d -> %d, %d -> %d, points %d and %d\n", c->units[0],
                     c->units[1], c->hpBefore[0], UNIT_IS_VALID(attacker) ? attacker->curHP : 0, c->hpBefore[1],
                     UNIT_IS_VALID(target) ? target->curHP : 0, gBattleActor.expGain, gBattleTarget.expGain);
}

void Combat_Points(Proc* proc) { StartSioPoints1(proc); }

// The survivors warp back to their slots; a fallen one leaves its side a unit short.
void Combat_Return(Proc* proc) {
    CombatProc* c = reinterpret_cast<CombatProc*>(proc);
    LABattleMap_ClosePointsBox();
    Unit* back[2];
    int to[2][2];
    int n = 0;
    for (u8 index : c->units) {
        Unit* unit = GetUnit(index);
        int side = LaSideOfUnit(index);
        int slot = SlotOfUnit(unit);
        if (!UNIT_IS_VALID(unit) || (unit->state & kStateDead) || unit->curHP == 0) {
            // This is where a loss enters livingUnits, ahead of
            // LABattleMap_RecordEliminationAndAdvance, which needs the new count. The test keeps
            // the u8 from wrapping below 0.
            if (side >= 0 && gSioBmSt.livingUnits[side]) gSioBmSt.livingUnits[side]--;
            continue;
        }
        if (slot >= 0) {
            // Packed without gaps, so a lone survivor is entry 0 whichever of the two it is.
            back[n] = unit;
            to[n][0] = gLinkArenaSlotPositions[slot][0];
            to[n][1] = gLinkArenaSlotPositions[slot][1];
            n++;
        }
    }
    if (n) StartSioWarpFx(proc, back, to, n);
}

void Combat_Eliminate(Proc* proc) {
    CombatProc* c = reinterpret_cast<CombatProc*>(proc);
    for (u8 index : c->units) {
        Unit* unit = GetUnit(index);
        if (UNIT_IS_VALID(unit) && !(unit->state & kStateDead)) unit->state &= ~kStateHidden;
    }
    // Also sets nextSide for the main loop. The turn order goes on from the side whose phase this
    // is.
    LABattleMap_RecordEliminationAndAdvance(LaSideOfUnit(c->units[0]), LaSideOfUnit(c->units[1]), LaConnectedSides(),
                                            CurrentSide());
    EndAllMus();
    LABattleMap_RefreshUnitMap();
    // Drops the fallen from their slots, so the cursor and the computer's choice pass over them in
    // the next phase.
    LABattleMap_RefreshUnitSlots();
    RefreshUnitSprites();
}

}  // namespace

// The updates are applied once the animation has been started, and the wait for it comes after
// them. The death marks stand behind label 1 and so run with or without the fades.
extern const ProcCmd ProcScr_LinkArenaCombatAction[] = {
    PROC_NAME("LACOMBATACTION"),
    PROC_CALL(LinkArena_BeginBattleAnimations),
    PROC_YIELD,
    PROC_CALL(CombatAction_Apply),
    PROC_WHILE(CombatAction_Wait),
    PROC_CALL(CombatAction_MaybeSkip),
    PROC_CALL(LinkArena_PostCombatDeathFades),
    PROC_SLEEP(kDeathFadeGap),
    PROC_CALL(CombatAction_EndMus),
    PROC_LABEL(1),
    PROC_CALL(LinkArena_MarkDeadCombatants),
    PROC_END,
};

namespace {

// The points are shown before Combat_Return lowers the living counts, so a side that just lost its
// last unit still has its box in the living style during the count. Each PROC_YIELD stands after a
// step that may start a blocking child.
const ProcCmd ProcScr_LaCombat[] = {
    PROC_NAME("LACOMBAT"),
    PROC_CALL(Combat_Warp),
    PROC_YIELD,
    PROC_CALL(Combat_AfterWarp),
    PROC_WHILE(Combat_WaitMus),
    PROC_CALL(Combat_Battle),
    PROC_YIELD,
    PROC_CALL(LABattleMap_ApplyCombatResults),
    PROC_CALL(Combat_Points),
    PROC_YIELD,
    PROC_CALL(Combat_Return),
    PROC_YIELD,
    PROC_CALL(Combat_Eliminate),
    PROC_END,
};

// parent must be the phase proc, because Combat_Warp reads the attack positions through
// proc->parent as a LaPhaseProc.
void StartCombat(Proc* parent) { Proc_StartBlocking(ProcScr_LaCombat, parent); }

// ---- Prompts ----

// The prompts are the short talk of a map event: the talk's text and bubble are set up as the
// event's text start sets them up (without it the bubble and the text never show, only the
// choice's hand), then the message with its yes/no choice.
constexpr int kPromptTalkTile = 128, kPromptTalkLines = 2;
void StartPrompt(Proc* proc, int message) {
    // Reset first, so an earlier yes cannot be read as the answer to this prompt.
    SetTalkChoiceResult(0);
    InitTalk(kPromptTalkTile, kPromptTalkLines, 1);
    StartTalkMsgExt(8, 2, message, proc);
}
// The answer is kept and the talk's bubble and text go, as the event's text end takes them away.
void LinkArena_StoreTalkChoice() {
    // Read before the talk is ended. Only a result of 1 counts as yes; any other result is a no.
    gSioBmSt.promptYes = GetTalkChoiceResult() == 1 ? 1 : 0;
    EndTalk();
    ClearTalk();
}

// The side's remaining units fade out one after another, then the surrender is recorded.
struct SurrenderProc {
    u8 header[41];
    u8 side;      // 0x29
    u8 next;      // 0x2A: the next unit (1-5)
    u8 pad;
    s16 clock;    // 0x2C
};

// Takes one unit and then counts 32 frames down before the next, so the fades follow one another.
// EndAllMus removes the last moving sprite before a new one is started.
void Surrender_Loop(Proc* proc) {
    SurrenderProc* s = reinterpret_cast<SurrenderProc*>(proc);
    if (s->clock > 0) {
        s->clock--;
        return;
    }
    EndAllMus();
    while (s->next <= kLaTeamUnits) {
        Unit* unit = GetUnit(s->side * kUnitsPerSide + s->next++);
        if (!UNIT_IS_VALID(unit) || (unit->state & kStateDead)) continue;
        // The unit counts as dead from here on and its map sprite goes; the moving sprite started
        // below fades in its place. Rule-hidden is cleared so that nothing treats the unit as
        // concealed any more.
        unit->state = (unit->state | kStateHidden | kStateDead) & ~kStateRuleHidden;
        RefreshUnitSprites();
        static const u8 kDown[2] = {MU_COMMAND_MOVE_DOWN, MU_COMMAND_END};
        if (MuProc* mu = StartMu(unit)) {
            SetMuMoveScript(mu, kDown);
            MU_StartDeathFade(mu);
        }
        s->clock = kDeathFadeGap;
        return;
    }
    // Zeroed only after the last fade. LABattleMap_RecordSurrenderRanking depends on it when it
    // looks for the last side standing.
    gSioBmSt.livingUnits[s->side] = 0;
    LABattleMap_RefreshUnitMap();
    LABattleMap_RefreshUnitSlots();
    Proc_Break(proc);
}

const ProcCmd ProcScr_LASurrender_HandleUnitDeaths[] = {
    PROC_NAME("LASURRENDER"),
    PROC_REPEAT(Surrender_Loop),
    PROC_END,
};

void StartSurrenderFades(Proc* parent, int side) {
    SurrenderProc* s = reinterpret_cast<SurrenderProc*>(Proc_StartBlocking(ProcScr_LASurrender_HandleUnitDeaths, parent));
    s->side = (u8)side;
    s->next = 1;
    s->clock = 0;
}

// In practice a surrender ends the battle with no ranking. In a linked one the side takes the
// rearmost free place: with three sides the first to give up gets index 3 - 1 = 2 and its score is
// cleared.
void LABattleMap_RecordSurrenderRanking(int side) {
    if (Practice()) {
        gLinkArenaSt.outcome = 1;
        return;
    }
    int sides = LaConnectedSides();
    int at = sides - gSioBmSt.eliminations;
    if (at < 0) return;   // an eliminated side's surrender: nothing left to record
    if (at < kLaSides) gSioBmSt.finalOrder[at] = (u8)side;
    gSioBmSt.eliminations++;
    gSioBmSt.score[side] = 0;
    // Reached when one side is left. It is found by its living units and gets index 0, and
    // kLaNoSide sends the main script to the bonus stage.
    if (gSioBmSt.eliminations >= sides) {
        int last = 0;
        for (int s = 0; s < sides; s++)
            if (gSioBmSt.livingUnits[s]) last = s;
        gSioBmSt.finalOrder[0] = (u8)last;
        gSioBmSt.nextSide = kLaNoSide;
    } else {
        LABattleMap_SetNextPhase(side);
    }
}

}  // namespace

// ---- The weapon menu and the forecast ----

namespace {

// row is an item slot, not a line of the menu; ShownRows converts between the two.
struct ForecastProc {
    u8 header[41];
    u8 row;        // 0x29: the item slot under the hand
    u8 chosen;     // 0x2A
    u8 inForecast; // 0x2B
};
ForecastProc* Fc(Proc* p) { return reinterpret_cast<ForecastProc*>(p); }

enum { L_FC_MENU = 0, L_FC_FORECAST = 1, L_FC_END = 2 };

// 0 not shown, 1 greyed (minimum range past 2), 2 selectable.
int WeaponRowState(Unit* unit, int slot) {
    int item = unit->items[slot];
    if (!item || !(GetItemAttributes(item) & IA_WEAPON) || !CanUnitUseWeapon(unit, item)) return 0;
    // Battles are staged at distance 1 or 2, so a weapon with a longer minimum is listed but
    // refused by Fc_Menu.
    return GetItemMinRange(item) > 2 ? 1 : 2;
}

// Weapons tied to one distance decide it themselves. One that reaches both goes by the target's
// equipped weapon: range 1-2 against a weapon with minimum 2 is fought at 2, and against one with
// minimum 1, or against none, at 1.
int RangeTypeFor(int item, Unit* target) {
    int lo = GetItemMinRange(item), hi = GetItemMaxRange(item);
    if (lo == 1 && hi == 1) return 1;
    if (lo == 2 && (hi == 2 || hi == 3)) return 2;
    int weapon = target ? GetUnitEquippedWeapon(target) : 0;
    return !weapon || GetItemMinRange(weapon) < 2 ? 1 : 2;
}

// The weapon menu: a frame at the top left, one row for each weapon shown, the hand on the
// chosen row.
constexpr int kMenuX = 1, kMenuY = 1, kMenuW = 14;
Text sWeaponTexts[5];

// Numbers the shown slots from the top: if only slots 0 and 2 hold usable weapons, rowOfSlot is 0,
// -1, 1, -1, -1 and the result is 2.
int ShownRows(Unit* unit, int* rowOfSlot) {
    int rows = 0;
    for (int slot = 0; slot < 5; slot++) {
        rowOfSlot[slot] = WeaponRowState(unit, slot) ? rows++ : -1;
    }
    return rows;
}

void DrawWeaponMenu(Unit* unit) {
    int rowOf[5];
    int rows = ShownRows(unit, rowOf);
    DrawUiFrame2(kMenuX, kMenuY, kMenuW, 2 * rows + 2, 0);
    for (int slot = 0; slot < 5; slot++) {
        if (rowOf[slot] < 0) continue;
        ClearText(&sWeaponTexts[rowOf[slot]]);
        DrawItemMenuLine(&sWeaponTexts[rowOf[slot]], unit->items[slot], WeaponRowState(unit, slot) == 2,
                         BG_GetMapBuffer(0) + (kMenuY + 1 + 2 * rowOf[slot]) * 32 + kMenuX + 1);
    }
    BG_EnableSyncByMask(3);
}

void EraseWeaponMenu() {
    // 12 is the height with all five rows, 2 * 5 + 2, so a menu of any size is covered.
    ClearUiFrame(BG_GetMapBuffer(1), kMenuX, kMenuY, kMenuW, 12);
    ClearUiFrame(BG_GetMapBuffer(0), kMenuX, kMenuY, kMenuW, 12);
    BG_EnableSyncByMask(3);
}

void Fc_Init(Proc* proc) {
    Unit* attacker = Attacker();
    ResetText();
    for (Text& t : sWeaponTexts) InitText(&t, 12);
    if (attacker) DrawWeaponMenu(attacker);
    // Has to be taken before Fc_ShowForecast equips anything, since RestoreItems writes this copy
    // back.
    for (int i = 0; i < 5; i++) gLinkArenaItemBackup[i] = attacker ? attacker->items[i] : 0;
    ForecastProc* f = Fc(proc);
    f->chosen = 0;
    f->row = 0;
    while (attacker && f->row < 5 && !WeaponRowState(attacker, f->row)) f->row++;
    gSioBmSt.rangeType = 0;
}

void RestoreItems() {
    if (Unit* attacker = Attacker())
        for (int i = 0; i < 5; i++) attacker->items[i] = gLinkArenaItemBackup[i];
}

void Fc_Menu(Proc* proc) {
    ForecastProc* f = Fc(proc);
    Unit* attacker = Attacker();
    u16 fresh = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    if (!attacker) {
        Proc_Goto(proc, L_FC_END);
        return;
    }
    int rowOf[5];
    ShownRows(attacker, rowOf);
    if (f->row < 5 && rowOf[f->row] >= 0) DisplayUiHand(kMenuX * 8 + 4, (kMenuY + 1 + 2 * rowOf[f->row]) * 8);
    if (repeated & (DPAD_UP | DPAD_DOWN)) {
        int d = repeated & DPAD_UP ? -1 : 1;
        // Stops at the next slot that is shown, greyed or not, and does not wrap: at either end of
        // the list the hand stays.
        for (int r = f->row + d; r >= 0 && r < 5; r += d)
            if (WeaponRowState(attacker, r)) {
                f->row = (u8)r;
                PlayUiSoundEffect(102);
                break;
            }
    }
    if (fresh & B_BUTTON) {
        PlayUiSoundEffect(kSeBack);
        gSioBmSt.rangeType = 0;
        EraseWeaponMenu();
        Proc_Goto(proc, L_FC_END);
        return;
    }
    if (fresh & A_BUTTON) {
        int state = f->row < 5 ? WeaponRowState(attacker, f->row) : 0;
        // A greyed weapon can be pointed at but not taken.
        if (state != 2) {
            PlayUiSoundEffect(kSeRefuse);
            return;
        }
        gSioBmSt.itemSlot = f->row;
        f->chosen = 1;
        EraseWeaponMenu();
        Proc_Goto(proc, L_FC_FORECAST);
    }
}

void Fc_ShowForecast(Proc* proc) {
    Unit* attacker = Attacker();
    Unit* target = Target();
    int item = attacker->items[gSioBmSt.itemSlot];
    gSioBmSt.rangeType = (u8)RangeTypeFor(item, target);
    // The forecast needs the weapon equipped, but nothing is decided yet. RestoreItems at the end
    // of this function puts the items back, so itemSlot keeps naming the same weapon.
    EquipUnitItemSlot(attacker, gSioBmSt.itemSlot);
    Fc(proc)->inForecast = 1;
    // A rule-hidden target gets no forecast window, but the script still goes on to Fc_Forecast,
    // where A confirms and B goes back.
    if (!RuleHidden(target)) {
        // The simulated attacker stands at the distance chosen: (x, y - 1) is 1 away from the
        // target and (x + 1, y - 1) is 2. With the special terrain under the target the row below
        // is used instead, at the same distance.
        int x = gSioBmSt.rangeType == 2 ? target->xPos + 1 : target->xPos;
        int y = target->yPos - 1;
        if (target->yPos + 1 < gBmMapSize.y && gBmMapTerrain[target->yPos + 1][target->xPos] == kTerrainBelowBlocks)
            y = target->yPos + 1;
        BattleGenerateSimulation(attacker, target, x, y, 0);
        NewBattleForecast();
    }
    RestoreItems();
}

void Fc_Forecast(Proc* proc) {
    u16 fresh = gKeyStatusPtr->newKeys;
    if (fresh & A_BUTTON) {
        PlayUiSoundEffect(kSeForecastA);
        CloseBattleForecast();
        Proc_Goto(proc, L_FC_END);
    } else if (fresh & B_BUTTON) {
        PlayUiSoundEffect(kSeBack);
        CloseBattleForecast();
        // Taking the choice back matters to Fc_End, which clears rangeType when nothing is chosen.
        Fc(proc)->chosen = 0;
        Fc(proc)->inForecast = 0;
        // The menu was erased on the way to the forecast and Fc_Menu itself only places the hand,
        // so the frame and rows are drawn again here.
        if (Unit* attacker = Attacker()) DrawWeaponMenu(attacker);
        Proc_Goto(proc, L_FC_MENU);
    }
}

// rangeType is the result that LABattleMap_HandleWeaponSelectResult reads: 0 sends the player back
// to the target choice.
void Fc_End(Proc* proc) {
    if (!Fc(proc)->chosen) gSioBmSt.rangeType = 0;
    RestoreItems();
}

}  // namespace

// The two repeats end only through Proc_Goto in their functions. Going back from the forecast to
// the menu does not pass Fc_Init, so the hand's row and the item backup are kept.
extern const ProcCmd ProcScr_LABattleMapForecast[] = {
    PROC_NAME("LAFORECAST"),
    PROC_YIELD,
    PROC_CALL(Fc_Init),
    PROC_LABEL(L_FC_MENU),
    PROC_REPEAT(Fc_Menu),
    PROC_LABEL(L_FC_FORECAST),
    PROC_CALL(Fc_ShowForecast),
    PROC_YIELD,
    PROC_REPEAT(Fc_Forecast),
    PROC_LABEL(L_FC_END),
    PROC_CALL(Fc_End),
    PROC_END,
};

// ---- The local phase ----

namespace {

enum {
    L_LOC_STALL = 0, L_LOC_ATTACKER = 1, L_LOC_SURRENDER = 2, L_LOC_NODAMAGE = 3, L_LOC_STAT = 4, L_LOC_TARGET = 5,
    L_LOC_STAT_TARGET = 6, L_LOC_COMBAT = 7, L_LOC_END = 8,
};

// Entered at the start of the phase and again after a refused prompt or the stat screen, which is
// how the points box comes back. With two sides, 3 * 2 = 6 battles without damage bring up the
// question whether to stop instead.
void Loc_Stall(Proc* proc) {
    if (LaStallOffersStop(LaConnectedSides())) {
        LABattleMap_ClosePointsBox();
        Proc_Goto(proc, L_LOC_NODAMAGE);
        return;
    }
    LABattleMap_OpenPointsBox();
}

void Loc_Attacker(Proc* proc) {
    LaPhaseProc* p = Phase(proc);
    u16 fresh = gKeyStatusPtr->newKeys;
    // -1 leaves no side out, so the player can also look over the other teams here.
    LABattleMap_MoveSelectCursor(gKeyStatusPtr->repeatedKeys, -1);
    Unit* unit = SlotUnit(gSioBmSt.cursorSlot);
    if (gSioBmSt.cursorSlot != gSioBmSt.prevCursorSlot) Se(kSeCursor);
    if (unit) {
        gActiveUnit = unit;
        gActiveUnitId = unit->index;
        DrawSelectionCursor(unit);
    }
    int side = CurrentSide();
    if ((fresh & A_BUTTON) && unit) {
        // Another side's unit, or one without a usable weapon, is refused, so the weapon menu
        // later has at least one row.
        if (LaSideOfUnit(unit->index) != side || !UnitHasUsableWeapon(unit)) {
            Se(kSeRefuse);
            return;
        }
        Se(kSeConfirm);
        EndAllMus();
        MoveOneStep(unit, MU_COMMAND_MOVE_UP);
        // The step goes up because the own side is the bottom group. Only the stored position
        // moves; the unit itself stays on its slot tile, hidden while its moving sprite is shown.
        p->attackerPos[0] = unit->xPos;
        p->attackerPos[1] = unit->yPos - 1;
        unit->state |= kStateHidden;
        RefreshUnitSprites();
        // Must be stored before CursorToOtherSide changes cursorSlot.
        gSioBmSt.attackerSlot = gSioBmSt.cursorSlot;
        CursorToOtherSide(side);
        LABattleMap_SendCmd(1, unit->index, 0, 0);
        Proc_Goto(proc, L_LOC_TARGET);
        return;
    }
    if ((fresh & R_BUTTON) && unit && !RuleHidden(unit)) {
        Proc_Goto(proc, L_LOC_STAT);
        return;
    }
    if (fresh & START_BUTTON) {
        LABattleMap_ClosePointsBox();
        if (SoundOn()) PlayUiSoundEffect(kSeStart);
        Proc_Goto(proc, L_LOC_SURRENDER);
    }
}

void Loc_Target(Proc* proc) {
    LaPhaseProc* p = Phase(proc);
    u16 fresh = gKeyStatusPtr->newKeys;
    int side = CurrentSide();
    // Slots of the attacker's side are skipped, so the keys lead to opponents only.
    LABattleMap_MoveSelectCursor(gKeyStatusPtr->repeatedKeys, side);
    Unit* unit = SlotUnit(gSioBmSt.cursorSlot);
    if (gSioBmSt.cursorSlot != gSioBmSt.prevCursorSlot) Se(kSeCursor);
    if (unit) DrawSelectionCursor(unit);
    Unit* attacker = Attacker();
    if ((fresh & A_BUTTON) && unit && LaSideOfUnit(unit->index) != side) {
        Se(kSeConfirm);
        gSioBmSt.targetSlot = gSioBmSt.cursorSlot;
        // Sets targetPos for Combat_Warp and starts the target's step; the attacker's position was
        // set in Loc_Attacker.
        StepOut(p, unit, true);
        LABattleMap_SendCmd(3, unit->index, unit->index, 0);
        LABattleMap_ClosePointsBox();
        Proc_Goto(proc, L_LOC_COMBAT);
        return;
    }
    if (fresh & B_BUTTON) {
        Se(kSeBack);
        // Undoes the attacker choice: the moving sprite goes, the unit shows in its slot again and
        // the cursor returns to it.
        EndAllMus();
        if (attacker) attacker->state &= ~kStateHidden;
        RefreshUnitSprites();
        gSioBmSt.cursorSlot = gSioBmSt.attackerSlot;
        LABattleMap_SendCmd(2, unit ? unit->index : 0, attacker ? attacker->index : 0, 0);
        Proc_Goto(proc, L_LOC_ATTACKER);
        return;
    }
    if ((fresh & R_BUTTON) && unit && !RuleHidden(unit)) Proc_Goto(proc, L_LOC_STAT_TARGET);
}

void Loc_StatScreen(Proc* proc) {
    if (Unit* unit = SlotUnit(gSioBmSt.cursorSlot)) StartStatScreen(unit, proc);
}
// Sets up the map's graphics and sprites again after the stat screen. The points box is left to
// Loc_Stall, which the script runs next.
void Loc_AfterStat(Proc*) {
    ResetMapUiGraphics();
    RenderBmMap();
    RefreshUnitSprites();
}
void Loc_AfterStatTarget(Proc*) {
    Loc_AfterStat(nullptr);
    // From here the script returns to the target choice without passing Loc_Stall, so the box is
    // opened in this function.
    LABattleMap_OpenPointsBox();
    if (Unit* attacker = Attacker()) {
        static const u8 kUp[2] = {MU_COMMAND_MOVE_UP, MU_COMMAND_END};
        // The attacker is still hidden in its slot and needs its stepped-out sprite to be seen;
        // the test avoids starting a second one.
        if (!GetUnitMu(attacker))
            if (MuProc* mu = StartMu(attacker)) SetMuMoveScript(mu, kUp);
    }
}

void Loc_Forecast(Proc* proc) { Proc_StartBlocking(ProcScr_LABattleMapForecast, proc); }

void LABattleMap_HandleWeaponSelectResult(Proc* proc) {
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(3);
    Unit* target = Target();
    if (gSioBmSt.rangeType) {
        // The target is revealed only once the attack is certain; backing out leaves it concealed.
        if (RuleHidden(target)) {
            target->state &= ~kStateRuleHidden;
            StartMu(target);
        }
        LABattleMap_SendCmd(5, 0, gSioBmSt.rangeType, gSioBmSt.itemSlot);
        // The combat blocks this proc, so the phase runs past its end label only after the battle
        // is over.
        StartCombat(proc);
        Proc_Goto(proc, L_LOC_END);
        return;
    }
    // Back to the target choice: the target returns to its slot.
    if (target)
        if (MuProc* mu = GetUnitMu(target)) EndMu(mu);
    RefreshUnitSprites();
    // The attacker stays stepped out; just the target is taken back, and the cursor rests on it
    // for a new choice.
    gSioBmSt.cursorSlot = gSioBmSt.targetSlot;
    LABattleMap_SendCmd(4, 0, target ? target->index : 0, 0);
    LABattleMap_OpenPointsBox();
    Proc_Goto(proc, L_LOC_TARGET);
}

void Loc_SurrenderPrompt(Proc* proc) { StartPrompt(proc, kMsgSurrender); }
// On no, Loc_Stall opens the box again. On yes the fades block the script, so Loc_SurrenderRecord
// runs when the units are gone and their side's living count is 0.
void Loc_SurrenderAnswer(Proc* proc) {
    LinkArena_StoreTalkChoice();
    if (!gSioBmSt.promptYes) {
        Proc_Goto(proc, L_LOC_STALL);
        return;
    }
    EndAllMus();
    int side = CurrentSide();
    LABattleMap_SendCmd(6, side, 0, 0);
    StartSurrenderFades(proc, side);
}
void Loc_SurrenderRecord(Proc* proc) {
    LABattleMap_RecordSurrenderRanking(CurrentSide());
    Proc_Goto(proc, L_LOC_END);
}

void Loc_NoDamagePrompt(Proc* proc) { StartPrompt(proc, kMsgNoDamage); }
void Loc_NoDamageAnswer(Proc* proc) {
    LinkArena_StoreTalkChoice();
    if (!gSioBmSt.promptYes) {
        // Without the reset Loc_Stall would ask again at once; now it takes another 3 * sides
        // battles in a row without damage.
        gSioBmSt.stallCount = 0;
        Proc_Goto(proc, L_LOC_STALL);
        return;
    }
    EndAllMus();
    LABattleMap_SendCmd(7, CurrentSide(), 0, 0);
    // Has to match the test in LABattleMap_BeginPhase, which takes 1 in practice and 2 in a linked
    // battle as a stop.
    gLinkArenaSt.outcome = Practice() ? 1 : 2;
    gSioBmSt.nextSide = kLaNoSide;
    Proc_Goto(proc, L_LOC_END);
}

}  // namespace

// The sections are joined mainly by jumps, not by their order: both repeats end only through
// Proc_Goto. The yield after the end label lets a blocking combat finish before the script does.
extern const ProcCmd ProcScr_LABattleMap_LocalPhase[] = {
    PROC_NAME("LALOCALPHASE"),
    PROC_LABEL(L_LOC_STALL),
    PROC_CALL(Loc_Stall),
    PROC_LABEL(L_LOC_ATTACKER),
    PROC_REPEAT(Loc_Attacker),
    PROC_LABEL(L_LOC_SURRENDER),
    PROC_CALL(Loc_SurrenderPrompt),
    PROC_YIELD,
    PROC_CALL(Loc_SurrenderAnswer),
    PROC_YIELD,
    PROC_CALL(Loc_SurrenderRecord),
    PROC_LABEL(L_LOC_NODAMAGE),
    PROC_CALL(Loc_NoDamagePrompt),
    PROC_YIELD,
    PROC_CALL(Loc_NoDamageAnswer),
    PROC_LABEL(L_LOC_STAT),
    PROC_CALL(Loc_StatScreen),
    PROC_YIELD,
    PROC_CALL(Loc_AfterStat),
    PROC_GOTO(L_LOC_STALL),
    PROC_LABEL(L_LOC_TARGET),
    PROC_REPEAT(Loc_Target),
    PROC_LABEL(L_LOC_STAT_TARGET),
    PROC_CALL(Loc_StatScreen),
    PROC_YIELD,
    PROC_CALL(Loc_AfterStatTarget),
    PROC_GOTO(L_LOC_TARGET),
    PROC_LABEL(L_LOC_COMBAT),
    PROC_CALL(Loc_Forecast),
    PROC_YIELD,
    PROC_CALL(LABattleMap_HandleWeaponSelectResult),
    PROC_LABEL(L_LOC_END),
    PROC_YIELD,
    PROC_END,
};

// ---- The computer phase ----

namespace {

// The first three double as the stages kept by CpuCheckStart, and Cpu_SurrenderAnswer jumps to the
// stored number, so values and labels have to stay matched.
enum { L_CPU_TARGET = 0, L_CPU_ATTACK = 1, L_CPU_WAIT = 2, L_CPU_SURRENDER = 3, L_CPU_COMBAT = 4, L_CPU_END = 5 };

// Start held during the first three stages opens the surrender prompt.
bool CpuCheckStart(Proc* proc, int stage) {
    // Tests held keys, not new ones, so a press that began while a blocking child was running
    // still counts if Start is down at the next stage.
    if (!(gKeyStatusPtr->heldKeys & START_BUTTON)) return false;
    LABattleMap_ClosePointsBox();
    Phase(proc)->stage = (u8)stage;
    if (SoundOn()) PlayUiSoundEffect(kSeStart);
    Proc_Goto(proc, L_CPU_SURRENDER);
    return true;
}

void Cpu_Target(Proc* proc) {
    if (CpuCheckStart(proc, L_CPU_TARGET)) return;
    LABattleMap_OpenPointsBox();
    int target = LABattleMap_CpuPickWeakestTeam(CurrentSide(), LaConnectedSides());
    // Here cursorSlot holds the side to attack, not a slot. Cpu_Attack reads it as such, also when
    // it is resumed after a refused surrender, because the prompt leaves the field alone.
    gSioBmSt.cursorSlot = (u8)(target < 0 ? 0 : target);
    if (target < 0) Proc_Goto(proc, L_CPU_END);
}

void Cpu_Attack(Proc* proc) {
    if (CpuCheckStart(proc, L_CPU_ATTACK)) return;
    LaPhaseProc* p = Phase(proc);
    LaCpuAttack attack;
    if (!LABattleMap_CpuPickBestAttack(CurrentSide(), gSioBmSt.cursorSlot, &attack)) {
        // Nothing to attack with: the side passes its phase.
        LABattleMap_ClosePointsBox();
        // No combat follows, so nothing else in this phase would choose the next side.
        LABattleMap_SetNextPhase(CurrentSide());
        Proc_Goto(proc, L_CPU_END);
        return;
    }
    // Comes before StepOut, which then replaces attackerPos with the tile in front of the slot.
    // The target's position is replaced in the same way by Cpu_TargetOut.
    StoreChosenAttack(p, attack.attacker, attack.target);
    gSioBmSt.itemSlot = (u8)attack.itemSlot;
    gSioBmSt.rangeType = (u8)attack.rangeType;
    StepOut(p, attack.attacker, false);
    gLinkArenaCmdBuf[1] = attack.target->index;
    StartAiTargetCursor(attack.target->xPos * 16, attack.target->yPos * 16, 2, proc);
}

void Cpu_TargetOut(Proc* proc) {
    LaPhaseProc* p = Phase(proc);
    Unit* target = Target();
    // Runs before the reveal, so a rule-hidden target gets its attack position but no step. The
    // loop then reveals it, and the attacker likewise, with a sprite that is given no move.
    StepOut(p, target, true);
    for (Unit* unit : {Attacker(), target})
        if (RuleHidden(unit)) {
            unit->state &= ~kStateRuleHidden;
            StartMu(unit);
        }
}

void Cpu_Wait(Proc* proc) {
    if (CpuCheckStart(proc, L_CPU_WAIT)) return;
    // Waits until the moving sprites have come to rest, as Combat_Warp begins with EndAllMus and
    // would cut their steps short.
    if (MuExistsActive()) return;
    LABattleMap_ClosePointsBox();
    Proc_Goto(proc, L_CPU_COMBAT);
}

void Cpu_SurrenderPrompt(Proc* proc) { StartPrompt(proc, kMsgSurrender); }
void Cpu_SurrenderAnswer(Proc* proc) {
    LinkArena_StoreTalkChoice();
    if (gSioBmSt.promptYes) {
        EndAllMus();
        // The computer phase is started only in practice, where outcome 1 is the stop that
        // LABattleMap_BeginPhase looks for. Unlike the local surrender this one plays no fades.
        gLinkArenaSt.outcome = 1;
        gSioBmSt.nextSide = kLaNoSide;
        Proc_Goto(proc, L_CPU_END);
        return;
    }
    LABattleMap_OpenPointsBox();
    Proc_Goto(proc, Phase(proc)->stage);
}

void Cpu_Combat(Proc* proc) { StartCombat(proc); }

}  // namespace

// Target, attack and wait follow one another in order. Cpu_Wait repeats until it jumps away, so
// the surrender section behind it is reached only through CpuCheckStart.
extern const ProcCmd ProcScr_LABattleMap_CpuPhase[] = {
    PROC_NAME("LACPUPHASE"),
    PROC_LABEL(L_CPU_TARGET),
    PROC_CALL(Cpu_Target),
    PROC_LABEL(L_CPU_ATTACK),
    PROC_CALL(Cpu_Attack),
    PROC_YIELD,
    PROC_CALL(Cpu_TargetOut),
    PROC_LABEL(L_CPU_WAIT),
    PROC_REPEAT(Cpu_Wait),
    PROC_LABEL(L_CPU_SURRENDER),
    PROC_CALL(Cpu_SurrenderPrompt),
    PROC_YIELD,
    PROC_CALL(Cpu_SurrenderAnswer),
    PROC_LABEL(L_CPU_COMBAT),
    PROC_CALL(Cpu_Combat),
    PROC_YIELD,
    PROC_LABEL(L_CPU_END),
    PROC_END,
};

// ---- The remote phase (the linked player's commands; this platform receives none) ----

namespace {

void Remote_Init(Proc*) { LABattleMap_OpenPointsBox(); }
void Remote_Loop(Proc*) {
    if (gKeyStatusPtr->newKeys & B_BUTTON)
        PORT_LOG_LIMITED(4, "[link] message 0x84 from player %d not sent: no serial link\n", LaOwnSide());
}

}  // namespace

extern const ProcCmd ProcScr_LABattleMap_RemotePhase[] = {
    PROC_NAME("LAREMOTEPHASE"),
    PROC_CALL(Remote_Init),
    PROC_REPEAT(Remote_Loop),
    PROC_END,
};

// ---- Practice teams ----

bool LaPickSavedTeams(int sides, u8* teamSlots) {
    int n = 0;
    char name[16];
    // Takes the first saved teams that have a name, in slot order. With too few it returns false
    // and teamSlots is filled only in part; the array needs room for `sides` entries.
    for (int team = 0; team < kMultiArenaTeamCount && n < sides; team++)
        if (ReadMultiArenaSaveTeamName(team, name) && name[0]) teamSlots[n++] = (u8)team;
    return n == sides;
}

bool LaSetUpPracticeTeams(int sides, const u8* teamSlots) {
    // Earlier units are wiped first. If a team cannot be read, the function returns false with the
    // sides before it already loaded and teamCount unchanged.
    InitUnits();
    u16 config = gSioSaveConfig;
    for (int side = 0; side < sides && side < kLaSides; side++) {
        Unit* first = GetUnit(side * kUnitsPerSide + 1);
        char name[16];
        if (!ReadMultiArenaSaveTeam(teamSlots[side], first, name)) return false;
        gLinkArenaSt.sideTeam[side] = teamSlots[side];
        for (int k = 0; k < kLaTeamUnits; k++) {
            Unit* unit = GetUnit(side * kUnitsPerSide + 1 + k);
            if (!UNIT_IS_VALID(unit)) {
                ClearUnit(unit);
                continue;
            }
            // Set anew from the place in the array, since LaSideOfUnit and SlotOfUnit work on it:
            // side 2's fifth unit is 2 * 64 + 1 + 4 = 133.
            unit->index = (u8)(side * kUnitsPerSide + 1 + k);
            unit->exp = 0;
            unit->statusIndex = 0;
            unit->statusDuration = 0;
            unit->rescue = 0;
            // Drops any flags that came with the saved unit. The rule-hidden bit is set further
            // down and has to stay after this line.
            unit->state = 0;
            if (config & 0x04) {
                for (u16& item : unit->items)
                    if (item) item = (u16)((item & 0xFF) | 0xFF << 8);
            } else {
                SioSetNormalWeapons(unit);
            }
            // Side 0 is the local player's and stays visible; with the config bit clear the units
            // of the other sides start concealed.
            if (!(config & 0x01) && side != 0) unit->state = kStateRuleHidden;
        }
        gSioBmSt.facePortrait[side] = UNIT_IS_VALID(first) ? first->pCharacterData->miniPortrait : 0;
    }
    // The counterpart of LaConnectedSides, which adds the two again, so sides has to be 2 to 4.
    gLinkArenaSt.teamCount = (u8)(sides - 2);
    return true;
}
