// The map battle's information box, experience bar, level-up window and stat-gain labels.
#include "game/mapanim/manim_info.h"
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/trapanim.h"
#include "game/engine/util.h"
#include "game/mapanim/manim.h"
#include "game/mapanim/manim_assets.h"
#include "game/mapanim/manim_lib.h"
#include "game/mapanim/manim_scanline.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/sound_driver.h"

namespace {

// Draws the HP box, the experience bar and the level-up window on backgrounds 0 and 1, each run by
// its own proc script. The HP box reads the actors in gManimSt and rolls the displayed HP towards
// the real one until it is ended from outside. The experience bar blocks its parent, counts up,
// and starts the level-up window when the total passes 99. That window scrolls in, reveals one
// gain at a time through label sprites and scrolls out. Since all three use the same two
// backgrounds, each clears them when it is done.
enum : int {
    kSongHpRise = 117,
    kSongExpFill = 116,
    kSongLevelUp = 91,
    kSongStatGain = 118,
    kSongLevelGain = 717,
    kHpDigitBase = 0x5020,
    kExpDigitBase = 0x5225,
    kExpDigitFill = 0x522F,
};

u8* BgTiles(int bg, int tile) {
    return HlvPtr<u8>(HLV_VRAM_BASE + GetBackgroundTileDataOffset(bg) + (u32)tile * 32);
}
// The mask keeps the tile within the 1024 object tiles, so a larger number wraps round.
u8* ObjTiles(int tile) { return HlvPtr<u8>(HLV_VRAM_BASE + 0x10000 + (u32)(tile & 0x3FF) * 32); }

ManimActor& Actor(int i) { return gManimSt.actor[i & 3]; }

const u16* FactionPalette(const Unit* unit) {
    static const int kIds[4] = {MANIM_Pal_MapBattleInfoBlue, MANIM_Pal_MapBattleInfoGreen, MANIM_Pal_MapBattleInfoRed,
                                MANIM_Pal_MapBattleInfoPurple};
    // The faction sits in the top two bits of its byte: 0x80 gives index 2, the red palette.
    return ManimAssetAs<u16>(kIds[(UNIT_FACTION(unit) >> 6) & 3]);
}

}  // namespace

// ---- Tables ----

const ManimBarCell gManimHpBarTilesBaseInfo[] = {{5, 43}, {8, 49}, {8, 49}, {8, 49}, {8, 49}, {8, 49}, {5, 58}, {0, 0}};
// The steps add up to a length of 99, so each experience point fills exactly one step. The entry
// with zero steps ends the list.
const ManimBarCell gManimExpBarTilesBaseInfo[] = {{6, 525}, {9, 532}, {9, 532}, {9, 532}, {9, 532}, {9, 532},
                                                  {9, 532}, {9, 532}, {9, 532}, {9, 532}, {9, 532}, {9, 532},
                                                  {6, 542}, {0, 0}};
const u16 gManimWindowBarPalTable[2] = {5, 6};

// The row number is the figure number used by GetManimLevelUpStatBase and GetManimLevelUpStatGain,
// so the order must match their cases. Positions are in tiles, and an x of 255 ends the list. The
// two label columns differ in row 2 alone.
const ManimLevelUpLabelInfo gManimLevelUpLabelInfoList[10] = {
    {9, 0, 1255, 1255}, {1, 4, 1257, 1257}, {1, 6, 1278, 1279}, {1, 8, 1260, 1260}, {1, 10, 1261, 1261},
    {9, 4, 1262, 1262}, {9, 6, 1263, 1263}, {9, 8, 1264, 1264}, {9, 10, 1271, 1271}, {255, 0, 0, 0},
};

// Indexed by actor + 2 * count: a lone actor takes entry 2, a pair takes entries 4 and 5.
static const int kTsaSetMapBattleBoxGfx[6] = {MANIM_Tsa_MapBattleBoxGfx1, MANIM_Tsa_MapBattleBoxGfx1,
                                              MANIM_Tsa_MapBattleBoxGfx1, MANIM_Tsa_MapBattleBoxGfx1,
                                              MANIM_Tsa_MapBattleBoxGfx3, MANIM_Tsa_MapBattleBoxGfx2};

// Neighbouring cells share one step, so a cell adds one less than its own count. The HP bar gives
// 1 + 4 + 5 * 7 + 4 = 44.
int ManimBarLength(const ManimBarCell* cells) {
    int length = 1;
    for (; cells->steps; cells++) length += cells->steps - 1;
    return length;
}

// ---- Drawing helpers ----

void PutManimWindowNumber(u16* dest, int value, int tileBase, int digits, int fill, int dashes) {
    char text[8];
    NumberToText8(value, text);
    if (digits > 8) digits = 8;
    PutDigitsOrDashes(dest, text, tileBase, digits, dashes);
    // dest is the cell of the last digit and the number grows to the left. For 7 in three digits,
    // dest[-2] and dest[-1] get the fill tile. The loop stops short of the last digit, so a zero
    // is still drawn.
    for (int k = 0; k < digits - 1; k++) {
        if (text[8 - digits + k] != ' ') break;
        dest[k - (digits - 1)] = (u16)fill;
    }
}

int ManimBarFilled(int length, int maximum, int value) {
    // 0 of 0 and a value at or above a maximum of 0 show full (no division by zero).
    if (value == maximum || maximum <= 0) return value < 0 ? 0 : length;
    // Works in 256ths and rounds down twice: length 44, maximum 20 and value 7 give 563 * 7 / 256
    // = 15.
    int filled = (length * 256 / maximum * value) / 256;
    // Anything above zero shows at least one step, so a unit with 1 HP does not appear to have
    // none.
    if (value > 0 && filled < 1) filled = 1;
    return filled < 0 ? 0 : filled;
}

void PutManimWindowBar(u16* dest, int maximum, int value, int barPal, const ManimBarCell* cells) {
    int filled = ManimBarFilled(ManimBarLength(cells), maximum, value);
    int pal = gManimWindowBarPalTable[barPal & 1];
    for (int k = 0; cells[k].steps; k++) {
        int steps = cells[k].steps;
        // The tile number grows with the steps filled and stops at the cell's own count, so a
        // value above the maximum just draws a full bar.
        dest[k] = (u16)((pal << 12) + cells[k].tile + (filled < steps ? filled : steps));
        // A full cell passes on one step more than a plain subtraction would, because of the
        // shared step. With 15 filled, the HP cells of 5, 8 and 8 steps show 5, 8 and 4, and the
        // rest are empty.
        filled = filled - steps + 1 < 0 ? 0 : filled - steps + 1;
    }
}

void DrawMAExpBar(int x, int y, int value) {
    PutManimWindowNumber(&gBG0TilemapBuffer[(y + 1) * 32 + x + 2], value, kExpDigitBase, 2, kExpDigitFill, 0);
    PutManimWindowBar(&gBG0TilemapBuffer[(y + 1) * 32 + x + 3], 99, value, 0, gManimExpBarTilesBaseInfo);
    BG_EnableSyncByMask(1);
}

static void PutManimInfoWindowActorValues(int i) {
    ManimActor& a = Actor(i);
    int x = a.windowX, y = a.windowY;
    // Skips a window too near the right or bottom edge, so the writes below stay within the 32 x
    // 32 map.
    if (y + 3 >= 32 || x + 12 >= 32) return;
    u16* row = &gBG0TilemapBuffer[(y + 3) * 32];
    // hpDisplayed counts sixteenths of a point. 1599 is the last value that reads as 99; from
    // 1600, which is 100 HP, dashes are asked for.
    PutManimWindowNumber(row + x + 3, a.hpDisplayed / 16, kHpDigitBase, 3, 0, a.hpDisplayed > 1599);
    PutManimWindowBar(row + x + 4, a.maxHp, a.hpDisplayed / 16, 0, gManimHpBarTilesBaseInfo);
    BG_EnableSyncByMask(1);
}

// ---- Windows ----

// Window 0 alone; inside it the layers `inside`, outside the layers `outside` (the low five
// bits of each; the other bits unchanged).
static void ManimWindow0On(int inside, int outside) {
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0xC000) | 0x2000);
    // Layer bits 0 and 1 are backgrounds 0 and 1, and 0x1C leaves them out. The callers that pass
    // it outside show their box inside the window only.
    gLCDControlBuffer.winInOut[0] = (u8)((gLCDControlBuffer.winInOut[0] & ~0x1F) | inside);
    gLCDControlBuffer.winInOut[2] = (u8)((gLCDControlBuffer.winInOut[2] & ~0x1F) | outside);
}

// ---- Information box ----

int ManimInfoBoxPixelRow(int actorCount, int s0, int s1) {
    // A lone unit gets the box 24 pixels below its top edge, or 40 above it when it stands low: 48
    // gives 72 and 120 gives 80.
    if (actorCount == 1) return s0 < 112 ? s0 + 24 : s0 - 40;
    int diff = s0 - s1 < 0 ? s1 - s0 : s0 - s1;
    if (diff > 79) return 64;
    int lower = s0 <= s1 ? s1 : s0;
    int upper = s0 <= s1 ? s0 : s1;
    // For a close pair the box goes below the lower unit if it fits, otherwise above the upper
    // one: 48 and 64 give 88, while 112 and 128 give 72.
    return lower <= 111 ? lower + 24 : upper - 40;
}

void MapAnim_InitInfoBox(Proc* proc) {
    SetDefaultColorEffects();
    // Stealing and summoning show no box, but the colour effects have been reset by then.
    if (gManimSt.mode == MANIM_MODE_STEAL || gManimSt.mode == MANIM_MODE_SUMMON) return;
    if (!Actor(0).bu || !GetSpellAssocReturnBool(Actor(0).bu->weaponBefore)) return;
    int s0 = Actor(0).unit->yPos * 16 - gBmSt.cameraY;
    int s1 = gManimSt.actorCount > 1 && Actor(1).unit ? Actor(1).unit->yPos * 16 - gBmSt.cameraY : s0;
    int y = ManimInfoBoxPixelRow(gManimSt.actorCount > 1 ? 2 : 1, s0, s1);
    StartMapAnimInfoWindow(15, y / 8, proc);
}

// The box runs in its own tree and does not block the caller. Its loop has no break, so it stays
// until EndMapAnimInfoWindow ends it.
void StartMapAnimInfoWindow(int x, int row, Proc*) {
    ManimInfoBoxProc* p = reinterpret_cast<ManimInfoBoxProc*>(Proc_Start(ProcScr_MapBattleInfoBox, PROC_TREE(3)));
    if (!p) return;
    p->x = (u8)x;
    p->row = (u8)row;
}

void EndMapAnimInfoWindow(Proc*) { Proc_EndEach(ProcScr_MapBattleInfoBox); }

// Serves the experience bar as well. The scanline handler is removed along with the box, so the
// gradient does not carry on over the map.
static void ProcMapInfoBox_OnEnd(Proc*) {
    SetPrimaryHBlankHandler(nullptr);
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(3);
}

static void MapInfoBox_PrepareForShake(Proc* proc) {
    reinterpret_cast<ManimInfoBoxProc*>(proc)->counter = 0;
    ManimWindow0On(0x1F, 0x1C);
}

// Opens the window from the middle of the 32-pixel box, two pixels each way per call. For row 9
// the centre is 88, and after nine calls the window spans 72 to 104; it can then be switched off
// because the whole box is showing.
static void MapInfoBoxShake(Proc* proc) {
    ManimInfoBoxProc* p = reinterpret_cast<ManimInfoBoxProc*>(proc);
    int t = p->counter;
    int centre = p->row * 8 + 16;
    ManimSetWindow0(0, centre - t < 0 ? 0 : centre - t, 240, centre + t > 160 ? 160 : centre + t);
    p->counter = (u16)(t + 2);
    if (t >= 16) {
        ManimWindowsOff();
        Proc_Break(proc);
    }
}

static void ProcMapInfoBox_OnDraw(Proc* proc) {
    ManimInfoBoxProc* p = reinterpret_cast<ManimInfoBoxProc*>(proc);
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(1, 0, 0);
    ManimDecompress(MANIM_Img_MapBattleInfoBox, BgTiles(1, 1));
    // Tile 32 is the 0x20 in kHpDigitBase, and the 5 there is the palette loaded below.
    ManimDecompress(MANIM_Img_MapBattleInfoNum, BgTiles(0, 32));
    // This address is tile 43 of video memory, the first tile in the HP bar's cell table.
    ManimDecompress(MANIM_Img_MapBattleInfoHpBar, HlvPtr<void>(0x06000560));
    ManimPalette(MANIM_Pal_MapBattleInfoNum, 5 * 32, 32);
    int count = gManimSt.actorCount >= 2 ? 2 : 1;
    static const int kOffsets[2][2] = {{-5, 0}, {-1, -11}};
    for (int i = 0; i < count; i++) {
        ManimActor& a = Actor(i);
        if (!a.unit) continue;
        // With x at 15, a lone window starts at column 10. In a pair, actor 0 gets column 14 on
        // the right and actor 1 column 4 on the left.
        a.windowX = (u8)(p->x + kOffsets[count - 1][i]);
        a.windowY = p->row;
        // Actor i uses background palette i + 1, which the base passed to ManimPutTsa selects too.
        if (const u16* pal = FactionPalette(a.unit)) CopyToPaletteBuffer(pal, (i + 1) * 32, 32);
        ManimPutTsa(ManimAsset(kTsaSetMapBattleBoxGfx[i + 2 * count]), gBG1TilemapBuffer, a.windowX, a.windowY,
                    ((i + 1) << 12) | 1);
        if (gActiveFont && a.windowY + 1 < 32 && a.windowX + 2 < 32) {
            const char* name = GetStringFromIndex(a.unit->pCharacterData->nameTextId);
            PutDrawText(nullptr, &gBG0TilemapBuffer[(a.windowY + 1) * 32 + a.windowX + 2], 0,
                        GetStringTextCenteredPos(72, name), 9, name);
        }
        // The box opens on the current HP; a later change to a.hp is what sets the count going.
        a.hpDisplayed = (u16)(a.hp * 16);
        PutManimInfoWindowActorValues(i);
    }
    BG_EnableSyncByMask(3);
    InitScanline();
    int first = Actor(0).windowY * 8;
    // The two colours are read from the palette buffer, so the faction palettes have to be copied
    // before this.
    StartManimFrameGradientScanlineEffect(first, first + 32, gPaletteBuffer[16 + 1], gPaletteBuffer[32 + 1]);
}

// Moves each displayed HP one step towards its target and tells whether any moved. A fall takes a
// whole point per call, a rise a quarter, so healing counts four times slower.
bool ManimInfoBoxCountStep() {
    bool changed = false;
    int count = gManimSt.actorCount > 2 ? 2 : gManimSt.actorCount;
    for (int i = 0; i < count; i++) {
        ManimActor& a = Actor(i);
        int target = a.hp * 16, d = a.hpDisplayed;
        if (d == target) continue;
        bool rose = false;
        if (d > target) {
            d -= 16;
            // A step that went past the target turns into a rise: from 324 towards 320 the value
            // goes to 312, 316 and then 320.
            if (d < target) {
                d += 4;
                rose = true;
            }
        } else {
            d += 4;
            rose = true;
        }
        // Sounds once for each full point gained, not on the quarter steps between.
        if (rose && d % 16 == 0 && !SoundEffectsSwitchedOff()) sx4SongNumStart(kSongHpRise);
        a.hpDisplayed = (u16)d;
        PutManimInfoWindowActorValues(i);
        changed = true;
    }
    return changed;
}

static void ProcMapInfoBox_Loop(Proc*) {
    // The flag is cleared on the first call in which no bar moved, one call after the last step.
    if (!ManimInfoBoxCountStep() && gManimSt.hpChanging) gManimSt.hpChanging = 0;
}

const ProcCmd ProcScr_MapBattleInfoBox[] = {
    PROC_ONEND(ProcMapInfoBox_OnEnd),
    PROC_SLEEP(1),
    PROC_CALL(MapInfoBox_PrepareForShake),
    PROC_CALL(ProcMapInfoBox_OnDraw),
    PROC_REPEAT(MapInfoBoxShake),
    PROC_REPEAT(ProcMapInfoBox_Loop),
    PROC_END,
};

// ---- Experience bar ----

static ManimExpBarProc* AsExpBar(Proc* proc) { return reinterpret_cast<ManimExpBarProc*>(proc); }

static void ProcMAExpBar_OnDraw(Proc* proc) {
    BG_SetPosition(0, 0, 0);
    BG_SetPosition(1, 0, 0);
    // Immediate copies in place of the queued ones (the same bytes reach the same tiles).
    if (const void* img = ManimAsset(MANIM_Img_EkrExpBar)) memcpy(BgTiles(0, 0x200), img, 416);
    // The three images lie end to end: 13 tiles from 0x200, 24 from 0x20D and 11 from 0x225. The
    // bar's cell table and kExpDigitBase use those places, and the last of the 11 is the fill tile
    // 0x22F.
    if (const void* img = ManimAsset(MANIM_Img_EkrExpBarChange)) memcpy(BgTiles(0, 0x20D), img, 768);
    if (const void* img = ManimAsset(MANIM_Img_BarNumfx)) memcpy(BgTiles(0, 0x225), img, 352);
    ManimPalette(MANIM_Pal_ExpBar, 5 * 32, 32);
    ManimPutTsa(ManimAsset(MANIM_Tsa_ManimExpBar), gBG0TilemapBuffer, 6, 8, 0x5200);
    // Must follow the TSA, since the digits and bar overwrite cells of the frame.
    DrawMAExpBar(6, 8, AsExpBar(proc)->shown);
}

static void ProcMAExpBar_InitDisplay(Proc* proc) {
    AsExpBar(proc)->counter = 0;
    ManimWindow0On(0x1F, 0x1C);
}

static void ProcMAExpBar_FrameAdvance(Proc* proc) {
    ManimExpBarProc* p = AsExpBar(proc);
    int t = p->counter;
    ManimSetWindow0(0, 76 - t, 240, 76 + t);
    p->counter = (u16)(t + 2);
    if (t >= 12) {
        ManimWindowsOff();
        Proc_Break(proc);
    }
}

static void ProcMAExpBar_PlaySound74(Proc*) { PlaySeUnlessOff(kSongExpFill); }

static void ProcMAExpBar_OnIncrement(Proc* proc) {
    ManimExpBarProc* p = AsExpBar(proc);
    // The count wraps from 99 to 0, and the end is compared modulo 100. From 95 to 105 it runs
    // through 99 and 0 and stops at 5 after ten steps.
    p->shown = (s16)(p->shown + 1 > 99 ? 0 : p->shown + 1);
    DrawMAExpBar(6, 8, p->shown);
    if (p->shown == p->end % 100) {
        sx4SongNumStop(kSongExpFill);
        Proc_Break(proc);
    }
}

static void ProcMAExpBar_LevelUpIfPossible(Proc* proc) {
    ManimExpBarProc* p = AsExpBar(proc);
    // The level-up window blocks this proc, so the bar's script goes no further until the window
    // has closed.
    if (p->end > 99) StartManimLevelUp(p->actor, proc);
}

// ProcMapInfoBox_OnEnd is called midway as well as at the end, because the level-up window needs
// both backgrounds empty first.
const ProcCmd ProcScr_MapAnimExpBar[] = {
    PROC_ONEND(ProcMapInfoBox_OnEnd),
    PROC_SLEEP(1),
    PROC_CALL(ProcMAExpBar_OnDraw),
    PROC_CALL(ProcMAExpBar_InitDisplay),
    PROC_REPEAT(ProcMAExpBar_FrameAdvance),
    PROC_SLEEP(20),
    PROC_CALL(ProcMAExpBar_PlaySound74),
    PROC_SLEEP(2),
    PROC_REPEAT(ProcMAExpBar_OnIncrement),
    PROC_SLEEP(20),
    PROC_CALL(ProcMapInfoBox_OnEnd),
    PROC_SLEEP(8),
    PROC_CALL(ProcMAExpBar_LevelUpIfPossible),
    PROC_SLEEP(1),
    PROC_END,
};

// The fields are filled in after the proc is created; the script's first sleep keeps it from
// drawing before they are set.
void StartMapAnimExpBar(int start, int end, int actor, Proc* parent) {
    ManimExpBarProc* p = AsExpBar(Proc_StartBlocking(ProcScr_MapAnimExpBar, parent));
    if (!p) return;
    p->shown = (s16)start;
    p->end = (s16)end;
    p->actor = (s16)actor;
    p->counter = 0;
}

// ---- Level-up window ----

static ManimLevelUpProc* AsLevelUp(Proc* proc) { return reinterpret_cast<ManimLevelUpProc*>(proc); }

// Finds the unit's own record through the index in the battle copy.
static Unit* LevelUpUnit(int actor) {
    BattleUnit* bu = Actor(actor).bu;
    return bu ? GetUnit(bu->unit.index) : nullptr;
}

// A rank in any of slots 4 to 7 switches the window to the magic labels.
static bool HasMagicRank(const Unit* unit) {
    for (int k = 4; k < 8; k++)
        if (unit->ranks[k]) return true;
    return false;
}

// The figures come from the unit's own record and the gains from the battle copy. The window shows
// their sum, so the record must not have the gains applied yet while it runs. The level is taken
// from levelPrevious instead.
int GetManimLevelUpStatBase(int actor, int figure) {
    BattleUnit* bu = Actor(actor).bu;
    Unit* unit = LevelUpUnit(actor);
    if (!bu || !UNIT_IS_VALID(unit)) return 0;
    switch (figure) {
    case 0: return bu->levelPrevious;
    case 1: return unit->maxHP;
    case 2: return unit->pow;
    case 3: return unit->skl;
    case 4: return unit->spd;
    case 5: return unit->lck;
    case 6: return unit->def;
    case 7: return unit->res;
    case 8: return unit->pClassData->baseCon + unit->pCharacterData->baseCon;
    default: return 0;
    }
}

int GetManimLevelUpStatGain(int actor, int figure) {
    BattleUnit* bu = Actor(actor).bu;
    if (!bu) return 0;
    switch (figure) {
    case 0: return 1;
    case 1: return bu->changeHP;
    case 2: return bu->changePow;
    case 3: return bu->changeSkl;
    case 4: return bu->changeSpd;
    case 5: return bu->changeLck;
    case 6: return bu->changeDef;
    case 7: return bu->changeRes;
    case 8: return bu->changeCon;
    default: return 0;
    }
}

static void ManimLevelUp_Clear(Proc*) { ResetDialogueScreen(); }

// Hides backgrounds 0 and 1 in the top 48 lines and leaves the other layers visible there.
static void InitManimLevelUpWindow(Proc*) {
    ManimWindow0On(0x1C, 0x1F);
    ManimSetWindow0(0, 0, 240, 48);
}

static void ManimLevelUp_DimBgm(Proc* proc) { StartBgmVolumeChange(256, 128, 16, proc); }
static void ManimLevelUp_RestoreBgm(Proc* proc) { StartBgmVolumeChange(128, 256, 16, proc); }

static void ManimLevelUp_StartLevelUpText(Proc* proc) {
    ManimLevelUpProc* p = AsLevelUp(proc);
    ManimDecompress(MANIM_Img_ManimLevelUpText, ObjTiles(0x1C0));
    // Fills object palettes 3 to 5; the sprite's 0x31C0 starts from palette 3.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalManimLevelUp), (16 + 3) * 32, 3 * 32);
    Unit* unit = Actor(p->actor).unit;
    int c = unit ? unit->xPos - gBmSt.cameraX / 16 : 0;
    int r = unit ? unit->yPos - gBmSt.cameraY / 16 : 0;
    // The text goes above the unit, or below it in the top two rows: row 4 gives 56 and row 1
    // gives 40.
    int y = r >= 2 ? r * 16 - 8 : r * 16 + 24;
    // Kept between 48 and 208 so that the text is not pushed over a side edge; column 5 gives 96.
    int x = c <= 1 ? 48 : c <= 12 ? (c + 1) * 16 : 208;
    if (const void* anim = ManimAsset(MANIM_SpriteAnim_ManimLevelUpText)) APProc_Create(anim, x, y, 0x31C0, 0, 2);
    PlaySeUnlessOff(kSongLevelUp);
}

static void ManimLevelUp_EndLevelUpText(Proc*) { APProc_DeleteAll(); }

static void PutLevelUpFigure(int actor, int figure, int withGain) {
    const ManimLevelUpLabelInfo& info = gManimLevelUpLabelInfoList[figure];
    int value = GetManimLevelUpStatBase(actor, figure) + (withGain ? GetManimLevelUpStatGain(actor, figure) : 0);
    PutNumberOrBlank(&gBG0TilemapBuffer[(1 + info.y) * 32 + 1 + info.x + 4], 2, value);
    BG_EnableSyncByMask(1);
}

static void ManimLevelUp_InitMainScreen(Proc* proc) {
    ManimLevelUpProc* p = AsLevelUp(proc);
    ResetText();
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    ManimDecompress(MANIM_Img_LevelUpBoxFrame, BgTiles(1, 0x200));
    if (const void* tsa = ManimAsset(MANIM_Tsa_LevelUpBoxFrame)) {
        Decompress(tsa, gGenericBuffer);
        const u16* entries = reinterpret_cast<const u16*>(gGenericBuffer);
        // Copies 28 full rows from the start of the buffer with no size bytes, unlike ManimPutTsa.
        // The base selects palette 5 and tile 0x200, where the frame image went.
        for (int k = 0; k < 896; k++) gBG1TilemapBuffer[k] = (u16)(entries[k] + 0x5200);
    }
    ManimPalette(MANIM_Pal_LevelUpBoxFrame, 5 * 32, 32);
    Unit* unit = LevelUpUnit(p->actor);
    if (UNIT_IS_VALID(unit)) {
        PutDrawText(nullptr, &gBG0TilemapBuffer[1 * 32 + 3], 0, 0, 8, GetStringFromIndex(unit->pClassData->nameTextId));
        bool magic = HasMagicRank(unit);
        for (int f = 0; gManimLevelUpLabelInfoList[f].x != 255; f++) {
            const ManimLevelUpLabelInfo& info = gManimLevelUpLabelInfoList[f];
            const char* label = GetStringFromIndex(magic ? info.labelMagic : info.label);
            PutDrawText(nullptr, &gBG0TilemapBuffer[(1 + info.y) * 32 + 1 + info.x], 3,
                        GetStringTextCenteredPos(24, label), 3, label);
            // Only the old value is written here; the gain is added when the figure's label
            // appears.
            PutLevelUpFigure(p->actor, f, 0);
        }
    }
    p->nextFigure = 0;
    p->delay = 0;
    p->yOffset = -144;
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 1);
    BG_SetPriority(3, 2);
    SetDefaultColorEffects();
    ManimWindowsOff();
    BG_SetPosition(0, 0, p->yOffset);
    BG_SetPosition(1, 0, p->yOffset);
    BG_EnableSyncByMask(3);
    // The portrait's y follows the same offset: 176 at first, below the 160 visible lines, and 80
    // once scrolled in.
    if (UNIT_IS_VALID(unit)) StartFace(0, unit->pCharacterData->portraitId, 184, 32 - p->yOffset, 0x1042);
    StartManimLevelUpStatGainLabels(512, 3, 1, proc);
}

static void ScrollLevelUp(Proc* proc, int step, int stop) {
    ManimLevelUpProc* p = AsLevelUp(proc);
    p->yOffset = (s16)(p->yOffset + step);
    BG_SetPosition(0, 0, p->yOffset);
    BG_SetPosition(1, 0, p->yOffset);
    SetFacePosition(0, 184, 32 - p->yOffset);
    // The test is for equality, so the step must divide the distance exactly: -144 to -48 in steps
    // of 8 takes 12 calls.
    if (p->yOffset == stop) Proc_Break(proc);
}
static void ManimLevelUp_ScrollIn(Proc* proc) { ScrollLevelUp(proc, 8, -48); }
static void ManimLevelUp_ScrollOut(Proc* proc) { ScrollLevelUp(proc, -8, -144); }

// Shows one gained figure, waits 20 calls and looks for the next. Figures without a gain are
// passed over in the same call, and the break comes once the list is exhausted.
static void ManimLevelUp_PutStatGainLabels(Proc* proc) {
    ManimLevelUpProc* p = AsLevelUp(proc);
    if (p->delay > 0) {
        p->delay--;
        return;
    }
    for (int f = p->nextFigure; gManimLevelUpLabelInfoList[f].x != 255; f++) {
        int gain = GetManimLevelUpStatGain(p->actor, f);
        if (!gain) continue;
        const ManimLevelUpLabelInfo& info = gManimLevelUpLabelInfoList[f];
        PutLevelUpFigure(p->actor, f, 1);
        // Turns the label's tile position into screen pixels, corrected for the scroll. At offset
        // -48, figure 1 lands at (70, 103).
        StartManimLevelUpStatGainLabelAnim(info.x * 8 + 62, info.y * 8 + 23 - p->yOffset, f, gain);
        PlaySeUnlessOff(f == 0 ? kSongLevelGain : kSongStatGain);
        p->nextFigure = (u8)(f + 1);
        p->delay = 20;
        return;
    }
    Proc_Break(proc);
}

static void CallEndStatGainLabels(Proc*) { EndManimLevelUpStatGainLabels(); }
static void ClearManimLevelUpWindow(Proc*) { ManimWindowsOff(); }
static void CallResetDialogueScreen(Proc*) { ResetDialogueScreen(); }

const ProcCmd ProcScr_ManimLevelUp[] = {
    PROC_ONEND(ManimLevelUp_Clear),
    PROC_SLEEP(1),
    PROC_CALL(InitManimLevelUpWindow),
    PROC_CALL(ManimLevelUp_DimBgm),
    PROC_YIELD,
    PROC_CALL(ManimLevelUp_StartLevelUpText),
    PROC_SLEEP(70),
    PROC_CALL(ManimLevelUp_EndLevelUpText),
    PROC_SLEEP(1),
    PROC_CALL(ManimLevelUp_RestoreBgm),
    PROC_YIELD,
    PROC_CALL(ManimLevelUp_InitMainScreen),
    PROC_YIELD,
    PROC_REPEAT(ManimLevelUp_ScrollIn),
    PROC_SLEEP(30),
    PROC_REPEAT(ManimLevelUp_PutStatGainLabels),
    PROC_SLEEP(60),
    PROC_CALL(CallEndStatGainLabels),
    PROC_SLEEP(1),
    PROC_REPEAT(ManimLevelUp_ScrollOut),
    PROC_CALL(ClearManimLevelUpWindow),
    PROC_CALL(CallResetDialogueScreen),
    PROC_SLEEP(4),
    PROC_END,
};

void StartManimLevelUp(int actor, Proc* parent) {
    ManimLevelUpProc* p = AsLevelUp(Proc_StartBlocking(ProcScr_ManimLevelUp, parent));
    if (!p) return;
    p->actor = (s16)actor;
}

// ---- Stat-gain labels ----

struct ManimLabelColorProc {
    u8 header[41];
    u8 pad29[3];
    u32 clock;       // 0x2C
    u16 palette;     // 0x30
};
// The fields are laid over a Proc record by a cast, so they must fit inside it.
static_assert(offsetof(ManimLabelColorProc, palette) == 0x30 && sizeof(ManimLabelColorProc) <= sizeof(Proc));

static void ManimLabelColor_Loop(Proc* proc) {
    ManimLabelColorProc* p = reinterpret_cast<ManimLabelColorProc*>(proc);
    u32 frame = p->clock++;
    // The colours move on every fourth call, so the 16 starting points take 64 calls to come
    // round.
    if (frame % 4) return;
    const u16* cycle = HlvPtr<const u16>(kRomPalManimLevelUpStatGainCycling);
    int start = (int)((frame / 4) % 16);
    for (int pal = 0; pal < 2; pal++)
        for (int k = 0; k < 7; k++)
            gPaletteBuffer[(16 + p->palette + pal) * 16 + 9 + k] = cycle[start + 32 * pal + k];
    EnablePaletteSync();
}

const ProcCmd ProcScr_ManimLevelUpLabelColor[] = {
    PROC_REPEAT(ManimLabelColor_Loop),
    PROC_END,
};

static void StatGainLabel_OnEnd(Proc*) { APProc_DeleteAll(); }

// The proc does no work of its own. It stays blocked to hold the tile base, palette and priority
// that Labels() looks up, and its end removes the sprites.
const ProcCmd ProcScr_ManimLevelUpStatGainLabel[] = {
    PROC_ONEND(StatGainLabel_OnEnd),
    PROC_BLOCK,
    PROC_END,
};

void StartManimLevelUpStatGainLabels(int tileBase, int palette, int priority, Proc* parent) {
    ManimStatGainLabelProc* p = reinterpret_cast<ManimStatGainLabelProc*>(
        Proc_Start(ProcScr_ManimLevelUpStatGainLabel, parent ? parent : PROC_TREE(3)));
    if (!p) return;
    p->tileBase = (u16)tileBase;
    p->palette = (u16)(palette & 15);
    p->priority = (u16)priority;
    Decompress(HlvPtr<const void>(kRomImgManimLevelUpStatGain), ObjTiles(tileBase));
    // The 64 bytes are two palettes: labels for a gain use the first, those for zero or a loss the
    // second.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalManimLevelUp), (16 + p->palette) * 32, 64);
    ManimLabelColorProc* c = reinterpret_cast<ManimLabelColorProc*>(
        Proc_Start(ProcScr_ManimLevelUpLabelColor, reinterpret_cast<Proc*>(p)));
    if (c) {
        c->clock = 0;
        c->palette = p->palette;
    }
}

void EndManimLevelUpStatGainLabels(Proc*) { Proc_EndEach(ProcScr_ManimLevelUpStatGainLabel); }

static const ManimStatGainLabelProc* Labels() {
    // Null when no label proc is running, in which case the functions that start a label do
    // nothing.
    return reinterpret_cast<const ManimStatGainLabelProc*>(Proc_Find(ProcScr_ManimLevelUpStatGainLabel));
}

// Packs palette, priority and tile into one sprite attribute: 3, 1 and 512 give 0x3600.
static int LabelAttr(const ManimStatGainLabelProc* l, int palette, int tile) {
    return ((palette & 15) << 12) + ((l->priority & 3) << 10) + (tile & 0x3FF);
}

// The gain's digit into the figure's own tiles (its minus too for a negative gain).
static void PutGainDigit(int d, int gain) {
    int n = gain < 0 ? -gain : gain;
    // The sheet is read by number up to 31, so larger gains show as 31.
    if (n > 31) n = 31;
    const u8* sheet = HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits);
    memcpy(ObjTiles(d + 45), sheet + n * 32, 32);
    // A number is two tiles high, its lower half 32 tiles after the upper one both in the sheet
    // and in object memory.
    memcpy(ObjTiles(d + 77), sheet + (n + 32) * 32, 32);
    if (gain < 0) memcpy(ObjTiles(d + 76), sheet + 32 * 32, 32);
}

void StartManimLevelUpStatGainLabelAnim(int x, int y, int figure, int gain) {
    const ManimStatGainLabelProc* l = Labels();
    const void* anim = ManimAsset(MANIM_SpriteAnim_ManimStatGain);
    if (!l || !anim) return;
    int t = l->tileBase, pal = l->palette;
    // The level's label has no number, so one sprite is enough.
    if (figure == 0) {
        APProc_Create(anim, x - 18, y - 4, LabelAttr(l, pal, t), 0, 2);
        return;
    }
    // Zero or a loss takes the second palette and the neighbouring animation numbers.
    int n = gain <= 0 ? 1 : 0;
    // Each figure gets its own digit tiles, two apart, so labels visible together do not overwrite
    // each other: figure 1 starts at t and figure 8 at t + 14.
    int d = t + 2 * figure - 2;
    APProc_Create(anim, x, y, LabelAttr(l, pal + n, t), 1 + n, 2);
    APProc_Create(anim, x - 3, y, LabelAttr(l, pal, d), 3 + n, 2);
    if (gain > 0) APProc_Create(anim, x - 18, y - 4, LabelAttr(l, pal, t), 0, 2);
    PutGainDigit(d, gain);
}

void StartPrepItemBoostStatGainLabelAnim(int x, int y, int gain) {
    const ManimStatGainLabelProc* l = Labels();
    const void* anim = ManimAsset(MANIM_SpriteAnim_ManimStatGain);
    if (!l || !anim) return;
    int t = l->tileBase, pal = l->palette;
    // The digit tiles depend on the gain here, not on a figure: a gain of 2 uses t + 2 and any
    // loss uses t + 16.
    int d = gain < 0 ? t + 16 : t + 2 * gain - 2;
    APProc_Create(anim, x, y, LabelAttr(l, pal, t), gain < 0 ? 6 : 5, 2);
    APProc_Create(anim, x - 3, y, LabelAttr(l, pal, d), 3, 2);
    APProc_Create(anim, x - 18, y - 4, LabelAttr(l, pal, t), 0, 2);
    int n = gain < 0 ? -gain : gain;
    // The same limit as in PutGainDigit, applied to the size of the gain without its sign.
    if (n > 31) n = 31;
    const u8* sheet = HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits);
    memcpy(ObjTiles(d + 45), sheet + n * 32, 32);
    memcpy(ObjTiles(d + 77), sheet + (n + 32) * 32, 32);
}
