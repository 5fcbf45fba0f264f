// Summons, the summon graphic and the glowing cross.
#include "game/mapanim/manim_summon.h"
#include <cstring>
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/util.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_lib.h"
#include "game/mapanim/manim_scanline.h"
#include "game/mapanim/manim_spell.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

namespace {

// The glowing cross and the summon graphic share one sound and one frame table; kCrossFrames is
// how far into that table the cross plays before it stops.
enum : int {
    kSongSummon = 959,
    kPhantomClass = 81,
    kBossLeader = 190,
    kCrossFrames = 10,
};

// A 4bpp tile takes 32 bytes, so tile 0x160 starts 0x2C00 bytes after the layer's own tile base.
u8* BgTiles(int bg, int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(bg) + (u32)tile * 32); }

// Translates a faction into the allegiance code a UnitDefinition takes: 1 for green, 2 for red and
// 0 for anything else.
int AllegianceOf(const Unit* unit) {
    int f = UNIT_FACTION(unit);
    return f == FACTION_GREEN ? 1 : f == FACTION_RED ? 2 : 0;
}

// Fills in what differs between the monsters. Level, allegiance and position stay zero here
// because LoadSumMonsterFromDK sets them on its own copy once the row and the tile are known.
constexpr UnitDefinition SumDK(int ch, int cls, int i0, int i1, int ai1) {
    UnitDefinition d{};
    d.charIndex = (u8)ch;
    d.classIndex = (u8)cls;
    d.leaderCharIndex = kBossLeader;
    d.items[0] = (u8)i0;
    d.items[1] = (u8)i1;
    d.ai[0] = 0;
    d.ai[1] = (u8)ai1;
    d.ai[2] = 4;
    d.ai[3] = 0;
    return d;
}

}  // namespace

// Pairs a summoner with the phantom that belongs to them. A character without a row here summons
// nothing.
const SummonConfig gSummonConfig[3] = {{24, 63}, {31, 62}, {53, 89}};

// The row number matters twice in LoadSumMonsterFromDK: it is drawn modulo 11, and it sets the
// level as 5 + row. Adding a row means changing that modulus, and reordering rows changes the
// monsters' levels.
const UnitDefinition gUnitDefSumDK[11] = {
    SumDK(189, 101, 144, 0, 3), SumDK(171, 83, 139, 0, 0), SumDK(175, 87, 49, 0, 0),  SumDK(174, 86, 17, 0, 0),
    SumDK(184, 96, 180, 172, 3), SumDK(182, 94, 37, 52, 0), SumDK(177, 89, 176, 0, 0), SumDK(174, 86, 13, 0, 0),
    SumDK(180, 92, 177, 0, 0),  SumDK(188, 100, 149, 28, 0), SumDK(185, 97, 181, 171, 0),
};

// ---- The phantom ----

int GetSummonItem(int level, int value) {
    // The value is a roll from 0 to 100, and the bands are tested from the lowest up. At level 12
    // a roll of 3 gives item 39, a roll of 20 gives 36 and a roll of 60 gives 31. Above level 20
    // the result is 0.
    if (level <= 5) return 31;
    if (level <= 10) return value < 6 ? 39 : 31;
    if (level <= 15) return value < 6 ? 39 : value <= 25 ? 36 : 31;
    if (level <= 20) return value < 6 ? 39 : value <= 25 ? 36 : value <= 36 ? 41 : 31;
    return 0;
}

// Uses the same level bands as GetSummonItem, so level 12 gives 121, and a level above 20 gives 0.
int GetSummonRank(int level) {
    return level <= 5 ? 31 : level <= 10 ? 71 : level <= 15 ? 121 : level <= 20 ? 181 : 0;
}

void GenerateSummonUnitDef() {
    // The roll is taken before the checks below, so the generator advances even when the active
    // unit turns out to summon nothing.
    int value = (int)(AdvanceGetLCGRNValue() % 101);
    Unit* summoner = gActiveUnit;
    if (!UNIT_IS_VALID(summoner)) return;
    int summoned = 0;
    for (const SummonConfig& c : gSummonConfig)
        if (c.summoner == UNIT_CHAR_ID(summoner)) summoned = c.summoned;
    // Zero stands for no match in gSummonConfig, so a phantom's character id can't be 0.
    if (!summoned) return;
    // Clears an earlier phantom of this summoner from slots 1 to 63, so that the lookup by
    // character further down doesn't find the old one and skip the load.
    for (int i = 1; i < 64; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit) && UNIT_CHAR_ID(unit) == summoned) ClearUnit(unit);
    }
    int level = summoner->level;
    UnitDefinition& def = gUnitDef1[0];
    // The whole buffer is zeroed because just its first entry is filled; nothing from an earlier
    // load may remain in the entries after it.
    memset(gUnitDef1, 0, sizeof(gUnitDef1));
    def.charIndex = (u8)summoned;
    def.classIndex = kPhantomClass;
    def.autolevel = 1;
    def.allegiance = (u8)AllegianceOf(summoner);
    // The definition gets the low five bits of the level. The full level is written to the unit
    // itself once it is loaded.
    def.level = (u8)(level & 31);
    def.xPosition = (u16)(gActionData.xOther & 63);
    def.yPosition = (u16)(gActionData.yOther & 63);
    def.items[0] = (u8)GetSummonItem(level, value);
    if (!GetUnitFromCharId(summoned)) {
        // LoadUnits runs between a copy and a restore of gBattleActor, so the summoner's battle
        // data is the same after the load as before it.
        BattleUnit saved = gBattleActor;
        LoadUnits(gUnitDef1);
        gBattleActor = saved;
    }
    // A full faction loaded nobody: nothing to write.
    Unit* phantom = GetUnitFromCharId(summoned);
    // The definition alone doesn't set the ranks, experience and full level wanted here, so they
    // are written to the loaded unit. The rank goes in after the loop has cleared the first four.
    if (!phantom) return;
    for (int k = 0; k < 4; k++) phantom->ranks[k] = 0;
    phantom->level = (s8)level;
    phantom->exp = 255;
    phantom->ranks[2] = (u8)GetSummonRank(level);
}

static void CallGenerateSummonUnitDef(Proc*) { GenerateSummonUnitDef(); }
static void New6C_SummonGfx_FromActionPos(Proc* proc) { New6C_SummonGfx(proc, gActionData.xOther, gActionData.yOther); }

// ---- The boss's monsters ----

static ManimSummonDKProc* AsDK(Proc* proc) { return reinterpret_cast<ManimSummonDKProc*>(proc); }

// Three limits must hold together. The red units in slots 129 to 191 may equal their maximum,
// while the summons made and the failures must still be below theirs.
bool CheckCanSummon(const ManimSummonDKProc* p) {
    int red = 0;
    for (int i = 129; i < 192; i++)
        if (UNIT_IS_VALID(GetUnit(i))) red++;
    return red <= kSumDKRedUnitsMax && p->summoned < kSumDKMax && p->failures < kSumDKFailuresMax;
}

// Collects the free tiles of the 3x3 block around the centre and draws one at random, so at most
// nine candidates are stored. When there are none, the failure count rises and p->x and p->y keep
// their old values.
bool SelectSummonPos(ManimSummonDKProc* p, int cx, int cy) {
    int xs[9], ys[9], count = 0;
    for (int y = cy - 1; y <= cy + 1; y++)
        for (int x = cx - 1; x <= cx + 1; x++) {
            // This test must come first, as the lines below index the map rows with x and y.
            if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) continue;
            if (gBmMapUnit[y][x]) continue;
            // The fog map matters only in chapters with a vision range; there, a tile whose fog
            // value is 0 is refused.
            if (gPlaySt.chapterVisionRange && !gBmMapFog[y][x]) continue;
            // Terrain is judged by what the summoner itself can cross, since the monster isn't
            // drawn until after the tile is chosen.
            if (!CanUnitCrossTerrain(&gBattleActor.unit, gBmMapTerrain[y][x])) continue;
            xs[count] = x;
            ys[count] = y;
            count++;
        }
    if (!count) {
        p->failures++;
        return false;
    }
    int k = NextRN_N(count);
    p->x = xs[k];
    p->y = ys[k];
    return true;
}

static void ProcSummonDK_InitCounters(Proc* proc) {
    AsDK(proc)->summoned = 0;
    AsDK(proc)->failures = 0;
}

// Picks a tile around a centre four tiles from the summoner. With the summoner at (10, 8) and an
// offset of (0, 4), the candidates are x 9 to 11 and y 11 to 13. Reaching a limit jumps to label 1
// and ends the script; finding no tile jumps to failLabel, which skips this direction's load and
// graphic and goes on to the next direction.
static void SelSumPosAndMoveCamera(Proc* proc, int dx, int dy, int failLabel) {
    ManimSummonDKProc* p = AsDK(proc);
    if (!CheckCanSummon(p)) {
        Proc_Goto(proc, 1);
        return;
    }
    if (!SelectSummonPos(p, gBattleActor.unit.xPos + dx, gBattleActor.unit.yPos + dy)) {
        Proc_Goto(proc, failLabel);
        return;
    }
    EnsureCameraOntoPosition(proc, p->x, p->y);
}
static void ProcSummonDK_SelectDownPos(Proc* proc) { SelSumPosAndMoveCamera(proc, 0, 4, 3); }
static void ProcSummonDK_SelectRightPos(Proc* proc) { SelSumPosAndMoveCamera(proc, 4, 0, 4); }
static void ProcSummonDK_SelectLeftPos(Proc* proc) { SelSumPosAndMoveCamera(proc, -4, 0, 5); }
static void ProcSummonDK_SelectUpPos(Proc* proc) { SelSumPosAndMoveCamera(proc, 0, -4, 6); }

static void LoadSumMonsterFromDK(Proc* proc) {
    ManimSummonDKProc* p = AsDK(proc);
    int row = (int)(AdvanceGetLCGRNValue() % 11);
    memset(gUnitDef2, 0, sizeof(gUnitDef2));
    // Works on a copy of the table row, so the constant table keeps its blanks. Row 4, for
    // example, gives a level 9 monster.
    UnitDefinition& def = gUnitDef2[0];
    def = gUnitDefSumDK[row];
    def.allegiance = 2;
    def.autolevel = 1;
    def.level = (u8)(5 + row);
    def.xPosition = (u16)(p->x & 63);
    def.yPosition = (u16)(p->y & 63);
    LoadUnits(gUnitDef2);
}

// Runs after the load. A success sets the failures back to zero, so the failure limit applies to
// directions that failed in a row. The graphic is a blocking child, so the script's next sleep
// starts once it has ended.
static void ProcSummonDK_ResetCounter(Proc* proc) {
    ManimSummonDKProc* p = AsDK(proc);
    p->summoned++;
    p->failures = 0;
    New6C_SummonGfx(proc, p->x, p->y);
}

// Reached after the up direction, whether that one worked or not. Below the limit it starts
// another round of four directions at label 0; otherwise the script runs on into label 1.
static void ProcSummonDK_CheckIsEnough(Proc* proc) {
    if (AsDK(proc)->summoned < kSumDKMax) Proc_Goto(proc, 0);
}

// One direction's steps. The select step may jump away, so the load and the counter must come
// after it. They then use the tile it stored in the proc.
#define MANIM_SUMDK_DIRECTION(select) \
    PROC_CALL(select), PROC_SLEEP(5), PROC_CALL(LoadSumMonsterFromDK), PROC_CALL(ProcSummonDK_ResetCounter), PROC_SLEEP(5)

static void CallLockGame(Proc*) { LockGame(); }

const ProcCmd ProcScr_MapAnimSumDK[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(ProcSummonDK_InitCounters),
    PROC_LABEL(0),
    MANIM_SUMDK_DIRECTION(ProcSummonDK_SelectDownPos),
    PROC_LABEL(3),
    MANIM_SUMDK_DIRECTION(ProcSummonDK_SelectRightPos),
    PROC_LABEL(4),
    MANIM_SUMDK_DIRECTION(ProcSummonDK_SelectLeftPos),
    PROC_LABEL(5),
    MANIM_SUMDK_DIRECTION(ProcSummonDK_SelectUpPos),
    PROC_LABEL(6),
    PROC_CALL(ProcSummonDK_CheckIsEnough),
    PROC_LABEL(1),
    PROC_JUMP(ProcScr_MapAnimEnd),
};

// The phantom is loaded before the graphic starts, so it already exists when the graphic refreshes
// the maps and sprites partway through.
const ProcCmd ProcScr_MapAnimSummon[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(CallGenerateSummonUnitDef),
    PROC_CALL(New6C_SummonGfx_FromActionPos),
    PROC_SLEEP(5),
    PROC_JUMP(ProcScr_MapAnimEnd),
};

// ---- The summon graphic ----

static ManimSummonGfxProc* AsGfx(Proc* proc) { return reinterpret_cast<ManimSummonGfxProc*>(proc); }

// Draws one step from a table of tilemap addresses, with its corner four tiles left of and six
// above the given screen point: (120, 80) starts at column 11, row 4. A step outside the table
// leaves the last picture up.
static void PutSummonFrame(ManimSummonGfxProc* p, int step) {
    const u32* set = ManimAssetAs<u32>(MANIM_TsaSet_SummonFx);
    if (!set || step < 0 || step >= kSummonGfxSteps) return;
    BG_Fill(gBG2TilemapBuffer, 0);
    // 0x4160 means palette bank 4 and tile 0x160, which must match where SummonGfx_Init puts the
    // palette and the tiles.
    ManimPutTsa(ManimCartPointer(set[step]), gBG2TilemapBuffer, p->x / 8 - 4, p->y / 8 - 6, 0x4160);
    BG_EnableSyncByMask(4);
}

static void SummonGfx_Init(Proc* proc) {
    ManimSummonGfxProc* p = AsGfx(proc);
    SetDefaultMapAnimScreenConf();
    BG_SetPosition(2, 0, 0);
    ManimDecompress(MANIM_Img_SummonFx, BgTiles(2, 0x160));
    ManimPalette(MANIM_Pal_SummonFx, 4 * 32, 32);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    p->step = 0;
    p->delay = 0;
    EnablePaletteSync();
}

// Shows each step for four frames: the one that draws it and three that count the delay down. The
// end is tested after the countdown, so the last picture also gets its full time.
static void SummonGfx_Loop(Proc* proc) {
    ManimSummonGfxProc* p = AsGfx(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    if (p->step == 0) PlaySeSpacial(kSongSummon, p->x);
    // The maps and sprites are refreshed while the graphic still covers the tile, so the unit
    // appears inside it. The unit pointer is null for the phantom and the monsters, which were
    // never hidden here.
    if (p->step == kSummonGfxRefreshStep) {
        if (p->unit) p->unit->state &= ~US_HIDDEN;
        RefreshEntityBmMaps();
        RefreshUnitSprites();
    }
    if (p->step > kSummonGfxSteps - 1) {
        Proc_Break(proc);
        return;
    }
    PutSummonFrame(p, p->step);
    p->step++;
    p->delay = 3;
}

static void SummonGfx_ClearBg2(Proc*) {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
}

static void CallCommonEnd(Proc* proc) { MapSpellAnim_CommonEnd(proc); }

const ProcCmd ProcScr_SummonGfx[] = {
    PROC_SLEEP(1),
    PROC_CALL(SummonGfx_Init),
    PROC_REPEAT(SummonGfx_Loop),
    PROC_CALL(SummonGfx_ClearBg2),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

// The event's variant: the same steps (its unit shows at step 12).
const ProcCmd ProcScr_SummonUnitFx[] = {
    PROC_JUMP(ProcScr_SummonGfx),
};

// Without a parent the proc becomes a tree-3 root, and the blocking flag has no effect. The
// scripts started here open with a one-frame sleep, so these fields are filled in before their
// init step runs. Returns null when no proc could be started.
static ManimSummonGfxProc* StartGfx(const ProcCmd* script, Proc* parent, bool blocking, int tileX, int tileY) {
    Proc* proc = parent ? (blocking ? Proc_StartBlocking(script, parent) : Proc_Start(script, parent))
                        : Proc_Start(script, PROC_TREE(3));
    ManimSummonGfxProc* p = AsGfx(proc);
    if (!p) return nullptr;
    p->unit = nullptr;
    p->x = ManimTileScreenX(tileX);
    p->y = ManimTileScreenY(tileY);
    p->step = 0;
    p->delay = 0;
    p->frames = 0;
    p->clock = 0;
    return p;
}

void New6C_SummonGfx(Proc* parent, int x, int y) { StartGfx(ProcScr_SummonGfx, parent, true, x, y); }

// The proc holds the unit pointer until the refresh step clears US_HIDDEN, so the unit must remain
// valid until then.
void StartSummonUnitFx(Unit* unit, Proc* parent) {
    if (!unit) return;
    if (ManimSummonGfxProc* p = StartGfx(ProcScr_SummonUnitFx, parent, true, unit->xPos, unit->yPos)) p->unit = unit;
}

// ---- The glowing cross ----

static void GlowingCross_OnEnd(Proc*) {
    DeleteAllPaletteAnimator();
    ManimWindowsOff();
}

// Takes over the summon graphic's tiles, palette and blending, then changes the layer order. BG2
// and BG3 share priority 3, where the GBA puts the lower-numbered layer in front, so the cross
// lies over BG3 but under BG0 and BG1.
static void GlowingCross_Init(Proc* proc) {
    SummonGfx_Init(proc);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 3);
    BG_SetPriority(3, 3);
}

static void GlowingCross_Loop(Proc* proc) {
    ManimSummonGfxProc* p = AsGfx(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    // Stops after the first ten steps, and nothing in this script clears BG2 afterwards. The last
    // picture therefore stays on the layer for the exit animation to blend out.
    if (p->step >= kCrossFrames) {
        Proc_Break(proc);
        return;
    }
    if (p->step == 0) PlaySeSpacial(kSongSummon, p->x);
    PutSummonFrame(p, p->step);
    p->step++;
    p->delay = 3;
}

const ProcCmd ProcScr_GlowingCross[] = {
    PROC_SLEEP(1),
    PROC_ONEND(GlowingCross_OnEnd),
    PROC_CALL(GlowingCross_Init),
    PROC_REPEAT(GlowingCross_Loop),
    PROC_END,
};

// Not blocking, so the parent goes on while the cross is playing.
void StartGlowingCross(Unit* unit, Proc* parent) {
    if (unit) StartGfx(ProcScr_GlowingCross, parent, false, unit->xPos, unit->yPos);
}

void RemoveGlowingCrossDirectly() { Proc_EndEach(ProcScr_GlowingCross); }

static void GlowCrossExit_Init(Proc* proc) {
    AsGfx(proc)->clock = 0;
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
}

// Lowers the top layer's weight from 16 to 0 while the layer beneath keeps its full 16. With
// frames at 8, tick 1 sets 14, tick 4 sets 8 and tick 8 sets 0 and ends. As k is at least 1, the
// test against frames also keeps the division away from zero.
static void GlowCrossExit_Loop(Proc* proc) {
    ManimSummonGfxProc* p = AsGfx(proc);
    int k = ++p->clock;
    if (k < p->frames) {
        SetBlendConfig(BLEND_ALPHA, 16 - k * 16 / p->frames, 16, 0);
        return;
    }
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    MapSpellAnim_CommonEnd(proc);
    Proc_Break(proc);
}

const ProcCmd ProcScr_GlowCrossExit[] = {
    PROC_CALL(GlowCrossExit_Init),
    PROC_REPEAT(GlowCrossExit_Loop),
    PROC_END,
};

void RemoveGlowingCrossDirectlyWithAnim(int frames, Proc* parent) {
    ManimSummonGfxProc* p = AsGfx(parent ? Proc_StartBlocking(ProcScr_GlowCrossExit, parent)
                                         : Proc_Start(ProcScr_GlowCrossExit, PROC_TREE(3)));
    // A count of zero or less becomes 1, which ends the fade on its first tick.
    if (p) p->frames = (s16)(frames > 0 ? frames : 1);
}

// ---- The boss's resurrection ----

const u8 gDemonKingResurrectionFxAnim2Durations[24] = {4, 5, 6, 7, 7, 7, 4, 5, 5, 6, 6, 4,
                                                        4, 5, 5, 3, 4, 3, 4, 3, 4, 2, 2, 2};
// The start tile and palette bank of the two buffers. The entries at one index belong together,
// and p->buffer picks the index.
static const u16 gDemonKingResurrectionFxChrTable[2] = {128, 480};
static const u8 gDemonKingResurrectionFxPalTable[2] = {4, 5};
constexpr int kCircleFrames = 20, kLightningFrames = 24, kEndFrames = 12;

static ManimBossFxProc* AsBoss(Proc* proc) { return reinterpret_cast<ManimBossFxProc*>(proc); }

// Frame n of a frame table into the next of the two tile buffers (so the tiles on screen are
// never overwritten), its palette into that buffer's bank; the colours, when given, lightened.
static void PutBossFrameTo(ManimBossFxProc* p, int table, int n, int lighten, const u16* chrTable, const u8* palTable) {
    const u32* conf = ManimAssetAs<u32>(table);
    if (!conf) return;
    // A row is three words: tiles, palette and tilemap. A zero word skips that part, which leaves
    // what the buffer already held.
    const u32* row = conf + 3 * n;
    int b = p->buffer & 1;
    int tile = chrTable[b], bank = palTable[b];
    if (const void* tiles = row[0] ? ManimCartPointer(row[0]) : nullptr)
        Decompress(tiles, HlvPtr<void>(HLV_VRAM_BASE + (u32)tile * 32));
    if (const u16* pal = row[1] ? static_cast<const u16*>(ManimCartPointer(row[1])) : nullptr) {
        for (int k = 0; k < 16; k++) {
            int c = pal[k], out = 0;
            for (int shift = 0; shift < 15; shift += 5) {
                // Lightening adds to each 5-bit channel and stops at 31, so 20 lightened by 15
                // gives 31 and can't spill into the next channel.
                int ch = ((c >> shift) & 31) + lighten;
                out |= (ch > 31 ? 31 : ch) << shift;
            }
            gPaletteBuffer[bank * 16 + k] = (u16)out;
        }
        EnablePaletteSync();
    }
    // The tile base and the bank are added to the map entries: buffer 0 gives 128 | 4 << 12, or
    // 0x4080.
    if (row[2]) ManimPutTsa(ManimCartPointer(row[2]), gBG2TilemapBuffer, 0, 0, tile | bank << 12);
    BG_EnableSyncByMask(4);
    // After this flip p->buffer names the next buffer to fill, so the one on screen is p->buffer ^
    // 1. The palette fades rely on this.
    p->buffer ^= 1;
}

static void PutBossFrame(ManimBossFxProc* p, int table, int n, int lighten) {
    PutBossFrameTo(p, table, n, lighten, gDemonKingResurrectionFxChrTable, gDemonKingResurrectionFxPalTable);
}

// Bits 8 to 12 of the display control switch BG0 to BG3 and the sprites, so mask 0x04 shows BG2
// alone and 0x1C shows BG2, BG3 and sprites. The mode and window bits are kept.
static void ShowLayers(int mask) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | (mask & 0x1F) << 8);
}

static void Resurrection_Init(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    ShowLayers(0x04);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    // BG0 is blended over BG2 and the backdrop at full weight on both sides, so its colours are
    // added: black changes nothing and white fills the screen. The flash depends on this.
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 0, 0);
    SetBlendBackdropB(1);
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(2, 0, 0);
    p->frame = p->delay = p->counter = 0;
    p->buffer = 0;
}

static void Resurrection_Circle(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    // Hides every layer for the pause that follows in the script. The frame count goes back to
    // zero because the lightning uses the same field.
    if (p->frame >= kCircleFrames) {
        ShowLayers(0);
        p->frame = 0;
        Proc_Break(proc);
        return;
    }
    if (p->frame == 0) PlaySeUnlessOff(320);
    PutBossFrame(p, MANIM_MapAnimfxConf_DemonKingResurrectionCircle, p->frame++, 0);
    p->delay = 2;
}

static void Resurrection_Lightning(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    if (p->frame >= kLightningFrames) {
        Proc_Break(proc);
        return;
    }
    if (p->frame == 0) ShowLayers(0x04);
    // Must be read before the next line raises p->frame. A duration of 4 sets a delay of 3, as the
    // drawing frame counts too.
    p->delay = (s16)(gDemonKingResurrectionFxAnim2Durations[p->frame] - 1);
    PutBossFrame(p, MANIM_MapAnimfxConf_DemonKingResurrectionLightning, p->frame++, 0);
}

// Fills the screen with one tile whose pixels are all colour 15, using map entry 0x32FF (bank 3,
// tile 0x2FF). From then on a single palette entry sets the colour of the whole plane. It is made
// black before BG0 is shown, so nothing flashes early.
static void Resurrection_FlashSetUp(Proc* proc) {
    memset(HlvPtr<void>(HLV_VRAM_BASE + 0x2FF * 32), 0xFF, 32);
    TileMap_FillRect(gBG0TilemapBuffer, 30, 20, 0x32FF);
    gPaletteBuffer[3 * 16 + 15] = 0;
    EnablePaletteSync();
    BG_EnableSyncByMask(1);
    ShowLayers(0x05);
    AsBoss(proc)->counter = 0;
    Proc_Break(proc);
}

static void Resurrection_FlashIn(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    int k = p->counter++;
    // Raises the three channels together by 4 a frame: k = 3 gives 12 in each, or 0x318C. At k = 8
    // the colour jumps to full white and the step ends.
    gPaletteBuffer[3 * 16 + 15] = (u16)(k < 8 ? (4 * k) | (4 * k) << 5 | (4 * k) << 10 : 0x7FFF);
    EnablePaletteSync();
    if (k >= 8) Proc_Break(proc);
}

static void Resurrection_ClearBg2(Proc*) {
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(4);
}

const ProcCmd ProcScr_DemonKingResurrectionFx[] = {
    PROC_SLEEP(1),
    PROC_CALL(Resurrection_Init),
    PROC_REPEAT(Resurrection_Circle),
    PROC_SLEEP(30),
    PROC_REPEAT(Resurrection_Lightning),
    PROC_REPEAT(Resurrection_FlashSetUp),
    PROC_REPEAT(Resurrection_FlashIn),
    PROC_CALL(Resurrection_ClearBg2),
    PROC_END,
};

// Only the colour of the flash plane is set here, not its tiles, so
// ProcScr_DemonKingResurrectionFx must have run before and its BG0 contents must still be there.
// Both scripts agree on white, so the change from one to the other doesn't show.
static void ResurrectionEnd_Init(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    ShowLayers(0x1D);
    SetBlendTargetA(1, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
    gPaletteBuffer[3 * 16 + 15] = 0x7FFF;
    EnablePaletteSync();
    p->counter = 119;
    p->frame = p->delay = 0;
    p->buffer = 0;
}

static void ResurrectionEnd_FadeOut(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    // Counter 119 gives 31, 60 gives 16 and 31 gives 8. The step then ends with the counter at 30,
    // which ResurrectionEnd_Anim goes on counting down.
    int c = p->counter * 32 / 120;
    gPaletteBuffer[3 * 16 + 15] = (u16)(c | c << 5 | c << 10);
    EnablePaletteSync();
    if (--p->counter < 31) Proc_Break(proc);
}

static void ResurrectionEnd_Anim(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    // The lightening left over from the fade: the counter falls on each tick, also while a frame
    // is held, but the value is used just when a frame is drawn. The first frames get 4, 3, 2, 2,
    // 1, 1 and then 0.
    int lighten = p->counter >= 0 ? p->counter * 32 / 240 : 0;
    if (p->counter >= 0) p->counter--;
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    if (p->frame >= kEndFrames) {
        Proc_Break(proc);
        return;
    }
    // BG0 is still grey at the end of the fade, so it is switched off as the first frame goes up.
    if (p->frame == 0) ShowLayers(0x1C);
    PutBossFrame(p, MANIM_MapAnimfxConf_DemonKingResurrectionEndFx, p->frame++, lighten);
    p->delay = 3;
}

static void ResurrectionEnd_Clear(Proc*) {
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(5);
}

const ProcCmd ProcScr_DemonKingResurrectionEndFx[] = {
    PROC_SLEEP(1),
    PROC_CALL(ResurrectionEnd_Init),
    PROC_REPEAT(ResurrectionEnd_FadeOut),
    PROC_REPEAT(ResurrectionEnd_Anim),
    PROC_CALL(ResurrectionEnd_Clear),
    PROC_SLEEP(60),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

static void StartBossFx(const ProcCmd* script, Proc* parent) {
    if (parent)
        Proc_StartBlocking(script, parent);
    else
        Proc_Start(script, PROC_TREE(3));
}

void StartDemonKingResurrectionFx(Proc* parent) { StartBossFx(ProcScr_DemonKingResurrectionFx, parent); }
void StartDemonKingResurrectionEndFx(Proc* parent) { StartBossFx(ProcScr_DemonKingResurrectionEndFx, parent); }

// ---- The bracelet seal breaking ----

const BraceletSealStep gBraceletSealBreakFxSteps[7] = {{0, 5, 0}, {1, 4, 0}, {2, 4, 0}, {3, 3, 0},
                                                       {4, 3, 0}, {5, 2, 1}, {6, 2, 1}};
static const u16 gBraceletSealBreakFxChrTable[2] = {352, 608};

// The VBlank proc's requested stretch value, copied into the flag at each VBlank.
struct BraceletVSyncProc {
    u8 header[41];
    u8 pad29[3];
    u32 requested;   // 0x2C
};
// This struct is laid over a Proc's memory by a cast, so its field must start after the header and
// its size must fit within the Proc.
static_assert(offsetof(BraceletVSyncProc, requested) == 0x2C && sizeof(BraceletVSyncProc) <= sizeof(Proc));

// The HBlank handler reads the flag on each line. Changing it here, between pictures, keeps one
// picture from being half stretched.
static void BraceletVSync_Loop(Proc* proc) {
    gBraceletSealBreakFxStretchEnabled = reinterpret_cast<BraceletVSyncProc*>(proc)->requested;
}

const ProcCmd ProcScr_BraceletSealBreakFxVSync[] = {
    PROC_REPEAT(BraceletVSync_Loop),
    PROC_END,
};

// Does nothing when the VBlank proc is no longer running.
static void RequestStretch(u32 value) {
    if (Proc* proc = Proc_Find(ProcScr_BraceletSealBreakFxVSync)) reinterpret_cast<BraceletVSyncProc*>(proc)->requested = value;
}

void BraceletSealBreakFx_OnHBlank() {
    if (!gBraceletSealBreakFxStretchEnabled) return;
    int n = REG_VCOUNT;
    n = n >= 227 ? 0 : n + 1;
    if (n >= 160) return;
    *reinterpret_cast<volatile u16*>(REG_ADDR_BG2VOFS) = (u16)((n / 2 - n) & 511);
}

// The bracelet's frames go to tiles 352 and 608 with banks 4 and 5.
static void PutBraceletFrame(ManimBossFxProc* p, int n) {
    static const u8 kBanks[2] = {4, 5};
    PutBossFrameTo(p, MANIM_MapAnimfxConf_BraceletSealBreakFx, n, 0, gBraceletSealBreakFxChrTable, kBanks);
}

// Set as the script's first command, so it also runs if the effect is ended early. The handler is
// removed before the proc and the flag it depends on.
static void Bracelet_OnEnd(Proc*) {
    SetSecondaryHBlankHandler(nullptr);
    Proc_EndEach(ProcScr_BraceletSealBreakFxVSync);
    gBraceletSealBreakFxStretchEnabled = 0;
}

static void Bracelet_Init(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    ShowLayers(0x1C);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
    BG_SetPosition(2, 0, 0);
    gBraceletSealBreakFxStretchEnabled = 0;
    if (BraceletVSyncProc* v = reinterpret_cast<BraceletVSyncProc*>(Proc_Start(ProcScr_BraceletSealBreakFxVSync, PROC_TREE(0))))
        v->requested = 0;
    // Installed after the flag was cleared, so the handler leaves the scroll alone until a step
    // asks for the stretch.
    SetSecondaryHBlankHandler(BraceletSealBreakFx_OnHBlank);
    p->frame = p->delay = p->counter = 0;
    p->buffer = 0;
}

static void Bracelet_Anim(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    // The stretch must be withdrawn here, because the last two steps turn it on and the fades that
    // follow need BG2 at its normal height.
    if (p->frame >= 7) {
        RequestStretch(0);
        Proc_Break(proc);
        return;
    }
    const BraceletSealStep& step = gBraceletSealBreakFxSteps[p->frame++];
    // The index was already raised above, so 1 means the first step.
    if (p->frame == 1) PlaySeUnlessOff(319);
    PutBraceletFrame(p, step.frame);
    RequestStretch(step.stretch);
    p->delay = (s16)(step.duration - 1);
}

// Eight steps lighten colours 1-15 of the bank last shown, then the screen is brightened.
static void Bracelet_FadeToWhite(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    int k = ++p->counter;
    // PutBossFrameTo has already switched buffers, so the bank on screen is that of the other one.
    // After seven frames p->buffer is 1 and this gives bank 4.
    int bank = 4 + ((p->buffer ^ 1) & 1);
    for (int c = 1; c < 16; c++) {
        u16 colour = gPaletteBuffer[bank * 16 + c];
        int out = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            // Reads back colours that earlier steps already lightened, so the additions pile up: a
            // channel at 0 goes to 4, 12, 24 and then 31.
            int ch = ((colour >> shift) & 31) + 4 * k;
            out |= (ch > 31 ? 31 : ch) << shift;
        }
        gPaletteBuffer[bank * 16 + c] = (u16)out;
    }
    EnablePaletteSync();
    if (k < 8) return;
    // Once the picture is white, BG2 is hidden and the map and sprites are shown brightened to
    // full white instead, so the change of layers can't be seen. Bracelet_FadeFromWhite then
    // lowers that brightness.
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, 16);
    SetBlendTargetA(0, 0, 0, 1, 1);
    ShowLayers(0x18);
    p->counter = 0;
    Proc_Break(proc);
}

static void Bracelet_FadeFromWhite(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    int k = p->counter++;
    // Brightness falls from 16 to 0 over 130 ticks; at k = 65 it is 8.
    SetBlendConfig(BLEND_BRIGHTEN, 0, 0, k < 130 ? 16 - k * 16 / 130 : 0);
    if (k >= 130) Proc_Break(proc);
}

static void Bracelet_Clear(Proc*) {
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(7);
}

const ProcCmd ProcScr_BraceletSealBreakFx[] = {
    PROC_ONEND(Bracelet_OnEnd),
    PROC_SLEEP(1),
    PROC_CALL(Bracelet_Init),
    PROC_REPEAT(Bracelet_Anim),
    PROC_REPEAT(Bracelet_FadeToWhite),
    PROC_SLEEP(30),
    PROC_REPEAT(Bracelet_FadeFromWhite),
    PROC_CALL(Bracelet_Clear),
    PROC_SLEEP(60),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void StartBraceletSealBreakFx(Proc* parent) { StartBossFx(ProcScr_BraceletSealBreakFx, parent); }

// ---- The boss's sealing ----

const s8 gDemonKingSealShakeOffsetsWeak[8][2] = {{-1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, -1}, {0, 0}, {0, 1}, {0, 0}};
const s8 gDemonKingSealShakeOffsetsMedium[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const s8 gDemonKingSealShakeOffsetsStrong[8][2] = {{-2, 0}, {1, 0}, {0, -2}, {0, 1}, {-1, 0}, {2, 0}, {0, -1}, {0, 2}};
static const u16 gDemonKingSealFxChrTable[2] = {352, 608};
static const u8 kSealBanks[2] = {4, 5};

// Modes 0, 1 and 2 use the weak, medium and strong tables as they stand. Any other mode multiplies
// the medium table by its own number: mode 3 with index 9 reads entry 1 and gives (3, 0). The mask
// lets the index run on past 8.
void GetDemonKingSealShakeOffset(int mode, int index, int* dx, int* dy) {
    const s8(*table)[2] = mode == 0 ? gDemonKingSealShakeOffsetsWeak
                          : mode == 2 ? gDemonKingSealShakeOffsetsStrong
                                      : gDemonKingSealShakeOffsetsMedium;
    int scale = mode == 0 || mode == 1 || mode == 2 ? 1 : mode;
    *dx = table[index & 7][0] * scale;
    *dy = table[index & 7][1] * scale;
}

static ManimSealShakeProc* AsShake(Proc* proc) { return reinterpret_cast<ManimSealShakeProc*>(proc); }

// Remembers the camera's place, to which the offsets are added. The loop writes the camera from
// this copy, so other camera moves don't last while the shaker runs.
static void SealShake_Init(Proc* proc) {
    ManimSealShakeProc* s = AsShake(proc);
    s->active = 0;
    s->mode = 0;
    s->period = 4;
    s->clock = 0;
    s->index = 0;
    s->cameraX = gBmSt.cameraX;
    s->cameraY = gBmSt.cameraY;
}

static void SealShake_Loop(Proc* proc) {
    ManimSealShakeProc* s = AsShake(proc);
    int dx = 0, dy = 0;
    if (s->active) {
        // Between changes the camera and BG2 keep the last offset. When the shaker is inactive the
        // offsets are zero, which brings both back to their resting place.
        if (++s->clock < s->period) return;
        s->clock = 0;
        GetDemonKingSealShakeOffset(s->mode, s->index++, &dx, &dy);
    }
    gBmSt.cameraX = (s16)(s->cameraX + dx);
    gBmSt.cameraY = (s16)(s->cameraY + dy);
    // The 8 must match the position Seal_Init gives BG2, or the picture would jump when the shaker
    // starts.
    BG_SetPosition(2, 8 + dx, 8 + dy);
}

const ProcCmd ProcScr_DemonKingSealShake[] = {
    PROC_CALL(SealShake_Init),
    PROC_REPEAT(SealShake_Loop),
    PROC_END,
};

// Restarts the wait but not the index, so a change of strength goes on from the same place in the
// pattern.
static void SetSealShake(int active, int mode, int period) {
    if (ManimSealShakeProc* s = AsShake(Proc_Find(ProcScr_DemonKingSealShake))) {
        s->active = (u8)active;
        s->mode = (u8)mode;
        s->period = (u8)period;
        s->clock = 0;
    }
}

static void PutSealFrame(ManimBossFxProc* p, int n, bool withPalette) {
    const u32* conf = ManimAssetAs<u32>(MANIM_MapAnimfxConf_DemonKingSealFx);
    if (!conf) return;
    // Without the palette, just the tiles and the map are written, so the colours that the fade
    // put into gPaletteBuffer aren't replaced by the frame's own.
    if (withPalette) {
        PutBossFrameTo(p, MANIM_MapAnimfxConf_DemonKingSealFx, n, 0, gDemonKingSealFxChrTable, kSealBanks);
        return;
    }
    const u32* row = conf + 3 * n;
    int b = p->buffer & 1, tile = gDemonKingSealFxChrTable[b], bank = kSealBanks[(p->buffer ^ 1) & 1];
    if (const void* tiles = row[0] ? ManimCartPointer(row[0]) : nullptr)
        Decompress(tiles, HlvPtr<void>(HLV_VRAM_BASE + (u32)tile * 32));
    if (row[2]) ManimPutTsa(ManimCartPointer(row[2]), gBG2TilemapBuffer, 0, 0, tile | bank << 12);
    BG_EnableSyncByMask(4);
    p->buffer ^= 1;
}

// Frames first..last, `hold` frames each; true once the last has shown its time.
static bool SealFrames(ManimBossFxProc* p, int first, int last, int hold, bool withPalette) {
    if (p->delay > 0) {
        p->delay--;
        return false;
    }
    // The tick that reports the end draws nothing and resets the frame, so the next call starts
    // again at first. A repeated run of frames 4 and 5 held for 4 therefore takes 9 ticks, not 8.
    if (first + p->frame > last) {
        p->frame = 0;
        return true;
    }
    PutSealFrame(p, first + p->frame++, withPalette);
    p->delay = (s16)(hold - 1);
    return false;
}

// The shaker repeats without end, so it has to be stopped from here.
static void Seal_OnEnd(Proc*) { Proc_EndEach(ProcScr_DemonKingSealShake); }

static void Seal_Init(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    ShowLayers(0x1C);
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    SetBlendBackdropB(1);
    BG_SetPosition(2, 8, 8);
    Proc_Start(ProcScr_DemonKingSealShake, proc);
    p->frame = p->delay = p->counter = 0;
    p->buffer = p->cycle = 0;
}

static void Seal_Intro(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    if (p->frame == 0 && p->delay == 0) PlaySeUnlessOff(321);
    if (SealFrames(p, 0, 3, 5, true)) Proc_Break(proc);
}

// 23 steps of frames 4 and 5; the shaker starts at step 5 and grows at 8 and 11.
static void Seal_ShakeLoop(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    if (!SealFrames(p, 4, 5, 4, true)) return;
    int step = ++p->counter;
    // The second number picks the table and the third is how many ticks an offset lasts: the moves
    // get larger, but also slower.
    if (step == 5) SetSealShake(1, 0, 2);
    if (step == 8) SetSealShake(1, 1, 3);
    if (step == 11) SetSealShake(1, 2, 4);
    if (step >= 23) {
        // Seal_FadeToWhite uses the same counter and needs it to start from zero.
        p->counter = 0;
        Proc_Break(proc);
    }
}

static void Seal_Main(Proc* proc) {
    if (SealFrames(AsBoss(proc), 6, 17, 3, true)) Proc_Break(proc);
}

// Lightens colours 1 to 15 of a bank in one of two ways. Towards white, the amount is a share of
// the remaining distance in 32nds: channel 11 with 16 becomes 21, and 32 gives full white.
// Otherwise the amount is simply added, up to 31. The result goes back into the buffer, so
// repeated calls build on each other.
static void LightenBank(int bank, int amount, bool towardsWhite) {
    for (int c = 1; c < 16; c++) {
        u16 colour = gPaletteBuffer[bank * 16 + c];
        int out = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            int ch = (colour >> shift) & 31;
            ch = towardsWhite ? ch + (31 - ch) * amount / 32 : ch + amount;
            out |= (ch > 31 ? 31 : ch) << shift;
        }
        gPaletteBuffer[bank * 16 + c] = (u16)out;
    }
    EnablePaletteSync();
}

static void Seal_FadeToWhite(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    int k = ++p->counter;
    LightenBank(kSealBanks[(p->buffer ^ 1) & 1], 4 * k, false);
    if (k >= 8) {
        p->counter = 0;
        Proc_Break(proc);
    }
}

// Twelve cycles of frames 18-21 without their palettes while the shown bank whitens.
static void Seal_FadeLoop(Proc* proc) {
    ManimBossFxProc* p = AsBoss(proc);
    // The counter stops at 150, which makes the amount on the next line fall from 32 through 16 at
    // t = 75 to 0. The twelve cycles take 17 ticks each, 204 in all, so the amount reaches 0
    // before they end.
    int t = p->counter < 150 ? p->counter++ : 150;
    LightenBank(kSealBanks[(p->buffer ^ 1) & 1], 32 - t * 32 / 150, true);
    if (!SealFrames(p, 18, 21, 4, false)) return;
    int cycle = ++p->cycle;
    // The shaking dies down cycle by cycle. Cycle 6 switches the shaker off, which leaves it the
    // remaining cycles to put the camera back before the script ends.
    if (cycle == 2) SetSealShake(1, 1, 3);
    if (cycle == 3) SetSealShake(1, 1, 4);
    if (cycle == 4) SetSealShake(1, 0, 3);
    if (cycle == 5) SetSealShake(1, 0, 4);
    if (cycle == 6) SetSealShake(0, 0, 4);
    if (cycle >= 12) Proc_Break(proc);
}

static void Seal_Outro(Proc* proc) {
    if (SealFrames(AsBoss(proc), 22, 25, 5, true)) Proc_Break(proc);
}

static void Seal_Clear(Proc*) {
    // Undoes the 8-pixel scroll from Seal_Init, so the next user of BG2 starts from its origin.
    BG_SetPosition(2, 0, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(7);
}

const ProcCmd ProcScr_DemonKingSealFx[] = {
    PROC_ONEND(Seal_OnEnd),
    PROC_SLEEP(1),
    PROC_CALL(Seal_Init),
    PROC_REPEAT(Seal_Intro),
    PROC_REPEAT(Seal_ShakeLoop),
    PROC_REPEAT(Seal_Main),
    PROC_REPEAT(Seal_FadeToWhite),
    PROC_REPEAT(Seal_FadeLoop),
    PROC_REPEAT(Seal_Outro),
    PROC_CALL(Seal_Clear),
    PROC_SLEEP(60),
    PROC_CALL(CallCommonEnd),
    PROC_END,
};

void StartDemonKingSealFx(Proc* parent) { StartBossFx(ProcScr_DemonKingSealFx, parent); }
