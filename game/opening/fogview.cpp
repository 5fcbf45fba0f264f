// The map after a fog change, the warp target map, the short hops and the light rune.
#include "game/opening/fogview.h"
#include <cstring>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/itemuse.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/ui/koido.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"
#include "port/sound_driver.h"

namespace {

// Redraws the map after a fog change, builds the grid of warp targets, and runs two timed map
// effects as proc scripts. A hop begins in StartKoido, which fills the task and at once gives a
// map sprite a three-byte move script; Koido_Wait then polls until the movement is over. The rune
// loads its sheet once, copies a new cell to BG0 every third step, and clears BG0 at the end.
// LoadMapFxSheet has to come before PutMapFxSheetCell, and gUiTmScratchA must stay untouched until
// the last cell is drawn, because the cells are read from it.
constexpr int kWarpInRange = 120;
constexpr u32 kAttrHopLook = 0x1;
constexpr u32 kAttrHopLookAlt = 0x4000;
constexpr int kHopLook = 112, kHopLookAlt = 111, kHopPalette = 12;

// ---- Short hops ----

struct KoidoProc {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;        // 0x2C
    s32 direction;     // 0x30
    MuProc* mu;        // 0x34
    // Kept in the task and not on the stack, so the bytes handed to the sprite stay valid while
    // the task lives.
    u8 script[3];      // 0x38: camera off, the step, halt
    u8 mode;           // 0x3B: 0 end the sprite, 1 also refresh the map's units, 2 keep it
};
static_assert(sizeof(KoidoProc) <= 108);
KoidoProc* Koido(Proc* proc) { return reinterpret_cast<KoidoProc*>(proc); }

// StartKoido calls this directly, not the script, so unit and direction must be filled first. A
// look of 0 starts the sprite with the unit's own look.
void Koido_Init(Proc* proc) {
    KoidoProc* p = Koido(proc);
    int look = GetKoidoClassLook(p->unit);
    p->mu = look ? StartMuExt(p->unit, look, kHopPalette) : StartMu(p->unit);
    p->script[0] = MU_COMMAND_CAMERA_OFF;
    // The direction doubles as the move command, which relies on StartKoido having masked it to
    // 0-3.
    p->script[1] = (u8)p->direction;
    p->script[2] = MU_COMMAND_HALT;
    if (p->mu) SetMuMoveScript(p->mu, p->script);
}

void Koido_Wait(Proc* proc) {
    // The test names no sprite, so it is not tied to this hop's own.
    if (MuExistsActive()) return;
    KoidoProc* p = Koido(proc);
    if (p->mode != 2 && p->mu) EndMu(p->mu);
    // The sprite is gone by now, so the unit's standing sprite can take its place; the maps are
    // rebuilt before the sprites are.
    if (p->mode == 1) {
        RefreshEntityBmMaps();
        RefreshUnitSprites();
        ForceSyncUnitSpriteSheet();
    }
    Proc_Break(proc);
}

void KoidoAmm_Unlock(Proc*) { UnlockGame(); }

// ---- Light rune ----

const u8 kLightRuneCells[][2] = {{0, 0},  {8, 0},  {16, 0},  {24, 0},  {0, 9},  {8, 9},   {16, 9},
                                 {24, 9}, {0, 18}, {8, 18}, {16, 18}, {24, 18}, {255, 255}};
constexpr int kSongLightRune = 728;

struct RuneProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C
};

// A missing asset comes back as null, and the callers then skip just that piece of the effect.
const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[opening] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

void Rune_Init(Proc* proc) {
    reinterpret_cast<RuneProc*>(proc)->counter = 0;
    LoadMapFxSheet("Img_LightRune", "Pal_LightRune", "Tsa_LightRune");
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kSongLightRune);
}

void Rune_Loop(Proc* proc) {
    RuneProc* p = reinterpret_cast<RuneProc*>(proc);
    // The counter goes up before the division, so cell 0 lasts two steps (1-2) and later cells
    // three: cell 1 covers 3-5, and the 255 end mark at index 12 is reached on step 36.
    const u8* cell = kLightRuneCells[++p->counter / 3];
    if (cell[0] == 255) {
        Proc_Break(proc);
        return;
    }
    PutMapFxSheetCell(cell[0], cell[1], 8, 9);
    // This is cell 7, so the unit sprites are refreshed on steps 21 to 23.
    if (cell[0] == 24 && cell[1] == 9) RefreshUnitSprites();
}

void Rune_End(Proc*) { EndMapFxSheet(); }

const ProcCmd ProcScr_LightRuneAnim[] = {
    PROC_CALL(Rune_Init),
    PROC_REPEAT(Rune_Loop),
    PROC_CALL(Rune_End),
    PROC_END,
};
const ProcCmd ProcScr_LightRuneAnim2[] = {
    PROC_CALL(Rune_Init),
    PROC_REPEAT(Rune_Loop),
    PROC_CALL(Rune_End),
    PROC_END,
};

void StartRune(const ProcCmd* script, Proc* parent, int x, int y) {
    Proc_StartBlocking(script, parent);
    // Puts the 64 x 72 pixel cell at 16x - 24, 16y - 40 on the map: centred across the square, 40
    // pixels above its top and 16 below its bottom. With x 5 and the camera at 0, the left edge is
    // at 56 and the middle at 88, the centre of square 5.
    BG_SetPosition(0, gBmSt.cameraX - 16 * x + 24, gBmSt.cameraY - 16 * y + 40);
}

}  // namespace

// The starter fills the task and starts the sprite's hop; the task then waits for it.
const ProcCmd sProcScr_KOIDO[] = {
    PROC_NAME("KOIDO"),
    PROC_YIELD,
    PROC_REPEAT(Koido_Wait),
    PROC_END,
};

// This variant runs without a parent to block, so the game lock holds play back until the final
// call releases it.
const ProcCmd sProcScr_KOIDOAMM[] = {
    PROC_NAME("KOIDOAMM"),
    PROC_YIELD,
    PROC_REPEAT(Koido_Wait),
    PROC_CALL(KoidoAmm_Unlock),
    PROC_END,
};

void LoadMapFxSheet(const char* img, const char* pal, const char* tsa) {
    if (const void* data = Asset(img)) DecompressBounded(data, HlvPtr<void>(0x06002000), 0x2000);
    if (const void* data = Asset(pal)) CopyToPaletteBuffer(data, 2 * 32, 32);
    // Clears what an earlier user left, which would otherwise show in cells the tile map does not
    // fill.
    std::memset(gUiTmScratchA, 0, sizeof gUiTmScratchA);
    if (const void* data = Asset(tsa)) CallARM_FillTileRect(gUiTmScratchA, data, 0x2100);
    BG_Fill(BG_GetMapBuffer(0), 0x100);
    BG_EnableSync(0);
    // Both weights are 16/16, so the effect's colours are added to the map in full, like light.
    SetBlendConfig(1, 16, 16, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 1, 1, 1, 1);
}

void PutMapFxSheetCell(int x, int y, int width, int height) {
    // The scratch map is 32 entries wide and 20 rows high.
    constexpr int kScratchEntries = sizeof gUiTmScratchA / sizeof gUiTmScratchA[0];
    u16* bg0 = BG_GetMapBuffer(0);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            // x + width must stay within 32, or a row runs on into the next. Entries past the end
            // of the scratch map become the blank tile.
            int at = (y + row) * 32 + x + col;
            bg0[row * 32 + col] = at < kScratchEntries ? gUiTmScratchA[at] : 0x100;
        }
    BG_EnableSync(0);
}

void EndMapFxSheet() {
    SetDefaultColorEffects();
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_EnableSync(0);
}

int GetKoidoClassLook(const Unit* unit) {
    u32 attributes = UNIT_ATTRIBUTES(unit);
    if (!(attributes & kAttrHopLook)) return 0;
    return attributes & kAttrHopLookAlt ? kHopLook : kHopLookAlt;
}

static void StartKoido(const ProcCmd* script, Unit* unit, int direction, int mode, Proc* parent) {
    if (!UNIT_IS_VALID(unit)) return;
    Proc* proc = parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
    if (!proc) return;
    KoidoProc* p = Koido(proc);
    p->unit = unit;
    p->direction = direction & 3;
    p->mode = (u8)mode;
    p->mu = nullptr;
    // Comes last because it reads the fields set above.
    Koido_Init(proc);
}

void Make6CKOIDO(Unit* unit, int direction, int mode, Proc* parent) { StartKoido(sProcScr_KOIDO, unit, direction, mode, parent); }

void Make6CKOIDOAMM(Unit* unit, int direction) {
    if (!UNIT_IS_VALID(unit)) return;
    LockGame();
    StartKoido(sProcScr_KOIDOAMM, unit, direction, 0, nullptr);
}

// Left has no test of its own: it is the final return, which also takes equal squares and
// diagonals. (5,3) and (5,4) give 3, as the first square lies above the second.
int GetSomeFacingDirection(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 < y2) return 3;
    if (x1 == x2 && y2 < y1) return 2;
    if (y1 == y2 && x2 < x1) return 1;
    return 0;
}

void UpdateMapViewWithFog(int level) {
    if (level < 0) level = GetROMChapterStruct(gPlaySt.chapterIndex)->initialFogLevel;
    // The old look has to be on BG2 before the vision changes, as the cross-fade starts from it.
    RenderBmMapOnBg2();
    gPlaySt.chapterVisionRange = (u8)level;
    RefreshEntityBmMaps();
    RefreshUnitSprites();
    RenderBmMap();
    NewBMXFADE(1);
}

void FillWarpRangeMap(Unit* user, Unit* unit) {
    BmMapFill(gBmMapMovement, 255);
    BmMapFill(gBmMapRange, 0);
    // The grid is already all 255 here, so an invalid unit leaves no targets.
    if (!UNIT_IS_VALID(user) || !UNIT_IS_VALID(unit)) return;
    SetWorkingBmMap(gBmMapMovement);
    // Adding 1 to 255 wraps the byte to 0, which marks a square in range; the second call takes
    // the unit's own square back to 255.
    MapAddInRange(unit->xPos, unit->yPos, GetUnitMagBy2Range(user), 1);
    MapAddInRange(unit->xPos, unit->yPos, 0, -1);
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) {
            u8& square = gBmMapMovement[y][x];
            if (square > kWarpInRange) continue;
            if (!CanUnitCrossTerrain(unit, gBmMapTerrain[y][x]) || gBmMapUnit[y][x] ||
                (gPlaySt.chapterVisionRange && !gBmMapFog[y][x]))
                square = 255;
        }
    // The user's square is no target either; the bounds test keeps a user who is off the map from
    // writing outside the grid.
    if (user->xPos >= 0 && user->xPos < gBmMapSize.x && user->yPos >= 0 && user->yPos < gBmMapSize.y)
        gBmMapMovement[user->yPos][user->xPos] = 255;
}

void StartLightRuneAnim(Proc* parent, int x, int y) { StartRune(ProcScr_LightRuneAnim, parent, x, y); }
void StartLightRuneAnim2(Proc* parent, int x, int y) { StartRune(ProcScr_LightRuneAnim2, parent, x, y); }
