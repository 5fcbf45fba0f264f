// The HP gauge: the BG frame of each half, then sprites for the figures, labels, icons,
// arrows, HP numbers and bars, from the set-up block and the HP the effects move.
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/item.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"
#include "port/ostravel/ostravel_banim.h"

// The gauge runs after the sprite layers are pushed: its sprites go to the sprite table at once.
static void PutGaugeSprite(int, int x, int y, const u16* object, int attr2) {
    // The masks keep a sprite's 9-bit x and 8-bit y, so positions off the left or top edge wrap as
    // the hardware expects: x = -8 becomes 504, y = -4 becomes 252.
    CallARM_PushToSecondaryOAM(x & 0x1FF, y & 0xFF, object, attr2);
}

// Null before NewEkrGauge and after EndEkrGauge; the setters at the end of the file test for it
// and then do nothing.
static EkrGaugeProc* Gauge() { return reinterpret_cast<EkrGaugeProc*>(gpProcEkrGauge); }
// Distance types outside 0 to 4 fall back to layout 0.
static int Layout() { return gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0; }

// Staging buffers of the HP digits (2 tiles a side) and the bars (4 rows of 16 tiles).
static u8 sHpDigits[2][64];
static u8 sHpBars[2048];
// Twelve tiles a side: three rows (hit, damage, critical) of three digits, each row padded to four
// tiles.
static u8 sFigureTiles[2][384];

// Splits a figure into three digit-tile numbers with leading zeros blanked: 7 gives 11, 11, 7; 105
// gives 1, 0, 5; 0 gives 11, 11, 0. A negative value gives blank, dash, dash, and values from 1000
// up keep their last three digits.
void ModDec(int value, u8* d) {
    if (value < 0) {
        d[0] = 11;
        d[1] = d[2] = 10;
        return;
    }
    value %= 1000;
    d[0] = (u8)(value / 100);
    d[1] = (u8)(value / 10 % 10);
    d[2] = (u8)(value % 10);
    if (d[0] == 0) {
        d[0] = 11;
        if (d[1] == 0) d[1] = 11;
    }
}

// Builds one bar row in the buffer from 11 tile codes. Code 255, the filler PutBars sets
// beforehand, picks tile 15.
void LoadHPBarImage(const u16* codes, u8* buffer) {
    const u8* tiles = HlvPtr<const u8>(kRomEkrHpBarTiles);
    for (int i = 0; i < 11; i++) {
        int code = codes[i] == 255 ? 15 : codes[i] & 15;
        for (int b = 0; b < 32; b++) buffer[32 * i + b] = tiles[32 * code + b];
    }
    for (int b = 0; b < 32; b++) buffer[32 * 12 + b] = 0;
}

// Frames 0 to 2 serve a positive bonus, 3 to 5 any other, and the phase picks one within the
// three. A bonus of -1 at phase 2 gives frame 5, 0x78 bytes in. The caller skips a bonus of 0.
u32 EkrGauge_SetWtaArrowSprite(int bonus, int phase) {
    int frame = (bonus > 0 ? 0 : 3) + (phase == 1 || phase == 2 ? phase : 0);
    return kRomEkrGaugeSprArrows + 0x18u * frame;
}

// Copies the last `rows` rows of a seven-row map to BG0 from row `dest` on, with the palette put
// in bits 12 to 15. Rows outside the 32-row map and columns past its right edge are skipped.
static void PutFrameRows(const u16* map, int width, int column, int palette, int rows, int dest) {
    for (int r = 0; r < rows; r++) {
        int src = 7 - rows + r, dst = dest + r;
        if (dst < 0 || dst >= 32) continue;
        for (int c = 0; c < width && column + c < 32; c++)
            gBG0TilemapBuffer[dst * 32 + column + c] = (u16)(map[src * width + c] | palette << 12);
    }
}

// The four tiles of a digit pair: the tens (blank when 0) and the units; over 80 two marks.
static void PutHpDigits(u8* out, int hp) {
    // 47 gives tiles 4 and 7, 5 gives a blank and 5, 80 gives 8 and 0; from 81 on both tiles are
    // number 12.
    const u8* digits = static_cast<const u8*>(FindContentAsset("Img_EkrGaugeNumber"));
    if (!digits) return;
    int tens = hp > 80 ? 12 : hp / 10 % 10 ? hp / 10 % 10 : 11;
    int units = hp > 80 ? 12 : hp % 10;
    for (int b = 0; b < 32; b++) {
        out[b] = digits[32 * tens + b];
        out[32 + b] = digits[32 * units + b];
    }
}

// Fills a side's two staging rows, 512 bytes apart. Up to 40 maximum HP the first row holds the
// whole bar and the second is zeroed; above that the first holds the part over 40 and the second
// the first 40. With 47 of 60 HP the rows show 7 of 20 and 40 of 40; with 30 of 60 they show 0 of
// 20 and 30 of 40.
static void PutBars(int side, int hp, int max) {
    u16 codes[11];
    u8* rows = sHpBars + side * 1024;
    auto bar = [&](u8* dst, int h, int m) {
        h = h < 0 ? 0 : h > 40 ? 40 : h;
        m = m < 0 ? 0 : m > 40 ? 40 : m;
        // Refilled for each row because EkrModifyHpBarfx writes nothing for a maximum of 0, which
        // would leave the previous row's codes in place.
        for (u16& c : codes) c = 255;
        EkrModifyHpBarfx(codes, h, m);
        LoadHPBarImage(codes, dst);
    };
    if (max <= 40) {
        bar(rows, hp < 40 ? hp : 40, max);
        for (int b = 0; b < 512; b++) rows[512 + b] = 0;
    } else {
        bar(rows, hp - 40, max - 40);
        bar(rows + 512, hp < 40 ? hp : 40, 40);
    }
}

static void ekrGaugeMain(Proc* proc) {
    EkrGaugeProc* p = reinterpret_cast<EkrGaugeProc*>(proc);
    // The arrow's phase steps every 8 frames, so its three frames repeat every 24.
    int phase = (GetGameClock() / 8) % 3;
    if (p->suspended) return;
    int layout = Layout();
    if (!p->synced) {
        // While unsynced the map is rebuilt each frame, and the old rows are overwritten first so
        // that a gauge moved down leaves nothing above it. At y = 8 the frame fills rows 14 to 20
        // and row 13 has to be blank.
        for (int r = 13; r <= 20; r++)
            for (int c = 0; c < 30 && r < 32; c++) gBG0TilemapBuffer[r * 32 + c] = 128;
        int rows = (p->y >> 3) + 7;
        if (rows > 7) rows = 7;
        int dest = (p->y >> 3) + 13;
        if (dest < 0) dest = 0;
        if (rows > 0) {
            if (!p->leftHidden)
                PutFrameRows(HlvPtr<const u16>(kRomEkrGaugeLeftMap), 15, layout <= 2 ? 0 : 8, 2, rows, dest);
            // The right half has a separate map for when it stands without the left one.
            if (!p->rightHidden)
                PutFrameRows(HlvPtr<const u16>(p->leftHidden ? kRomEkrGaugeRightAloneMap : kRomEkrGaugeRightMap), 16,
                             layout <= 2 ? 15 : 8, 3, rows, dest);
        }
        BG_EnableSyncByMask(1);
    }
    // The backup values start at -1, so the first run uploads the tiles; later runs do so when
    // either side's HP moved.
    bool changed = gEkrGaugeHp[0] != gEkrGaugeHpBak[0] || gEkrGaugeHp[1] != gEkrGaugeHpBak[1];
    gEkrGaugeHpBak[0] = gEkrGaugeHp[0];
    gEkrGaugeHpBak[1] = gEkrGaugeHp[1];
    int X = p->x;
    // Layouts 3 and 4 shift the sprites by 56 pixels, as the frame halves move to column 8 above.
    if (layout == 3) X += gBanimValid[0] ? 56 : -56;
    if (layout == 4) X -= 56;
    // An unsynced gauge sits on whole tile rows, so the sprites are rounded down like the map: y =
    // 13 puts both at 8.
    int Y = p->synced ? p->y : (p->y & ~7);
    if (changed) {
        for (int side = 0; side < 2; side++) {
            PutHpDigits(sHpDigits[side], gEkrGaugeHp[side]);
            PutBars(side, gEkrGaugeHp[side], gBanimMaxHP[side]);
        }
        // These addresses must agree with the tile numbers used below, at 32 bytes a tile: 0x1CE
        // gives 0x39C0 and 0x180 gives 0x3000 from the start of sprite memory.
        RegisterDataMove(sHpDigits[0], HlvPtr<void>(0x060139C0), 64);
        RegisterDataMove(sHpDigits[1], HlvPtr<void>(0x06013DC0), 64);
        RegisterDataMove(sHpBars, HlvPtr<void>(0x06013000), 2048);
    }
    // Must stay after the upload: the backups are already updated, so a change of HP made while
    // both halves are hidden would otherwise not reach the tiles.
    if (p->leftHidden && p->rightHidden) return;
    u32 prio = p->priority;
    for (int side = 0; side < 2; side++) {
        if (side ? p->rightHidden : p->leftHidden) continue;
        int bx = X + (side ? 120 : 0);
        int tile = side ? 0x1EE : 0x1CE;
        // The HP number, the bars (tiles 0x180 + 32 a side, two rows), the figures, labels.
        PutGaugeSprite(4, bx + 9, Y + 145, HlvPtr<const u16>(kRomEkrGaugeSprHpNumber), (int)(prio | (11 + side) << 12 | tile));
        int barTile = 0x180 + side * 32;
        // With more than 40 maximum HP the first bar moves up 3 pixels to make room for the
        // second, whose tiles start 16 further on.
        PutGaugeSprite(4, bx + 29, Y + (gBanimMaxHP[side] > 40 ? 142 : 145), HlvPtr<const u16>(kRomEkrGaugeSprHpBar),
                  (int)(prio | (11 + side) << 12 | barTile));
        if (gBanimMaxHP[side] > 40)
            PutGaugeSprite(4, bx + 29, Y + 149, HlvPtr<const u16>(kRomEkrGaugeSprHpBar), (int)(prio | (11 + side) << 12 | (barTile + 16)));
        PutGaugeSprite(4, side ? X + 216 : X + 18, Y + 112, HlvPtr<const u16>(kRomEkrGaugeSprFigures),
                  (int)(prio | (5 + side) << 12 | (side ? 0x1F0 : 0x1D0)));
        PutGaugeSprite(4, side ? X + 135 : X + 101, Y + 120,
                  HlvPtr<const u16>(side ? kRomEkrGaugeSprLabelsRight : kRomEkrGaugeSprLabelsLeft),
                  (int)(prio | (5 + side) << 12 | 0x1C0));
        if (gBanimWtaBonus[side])
            PutGaugeSprite(4, side ? X + 133 : X + 54, Y + 121, HlvPtr<const u16>(EkrGauge_SetWtaArrowSprite(gBanimWtaBonus[side], phase)),
                      (int)(prio | (side ? 0x1EA : 0x1CA)));
        PutGaugeSprite(4, side ? X + 123 : X + 44, Y + 121, HlvPtr<const u16>(kRomEkrGaugeSprIcon),
                  (int)(prio | (13 + side) << 12 | (side ? 478 : 476)));
    }
}

const ProcCmd ProcScr_ekrGauge[] = {
    PROC_NAME("ekrGauge"),
    PROC_REPEAT(ekrGaugeMain),
    PROC_END,
};

static void LoadAsset(const char* symbol, u32 vram) {
    if (const void* data = FindContentAsset(symbol))
        LZ77UnComp(data, HlvPtr<void>(vram));
    else
        PORT_LOG_LIMITED(8, "[banim] %s is not in the asset table\n", symbol);
}

// Starts the gauge's task, then loads its palettes and tiles. The HP, faction palettes, hit
// figures and battle units must be set up beforehand, because they are read here; afterwards
// ekrGaugeMain follows the HP but not the hit, damage and critical figures.
void NewEkrGauge() {
    Proc* proc = Proc_Start(ProcScr_ekrGauge, PROC_TREE(1));
    gpProcEkrGauge = proc;
    if (!proc) return;
    EkrGaugeProc* p = Gauge();
    p->priority = 0;
    p->leftHidden = p->rightHidden = 0;
    p->suspended = p->synced = 0;
    p->x = gEkrBg0QuakeVec[0];
    p->y = gEkrBg0QuakeVec[1];
    const u8* barPals = HlvPtr<const u8>(kRomEkrHpBarPalettes);
    const u8* objPals = HlvPtr<const u8>(kRomEkrGaugeObjPalettes);
    const void* purple = FindContentAsset("gPalEfxHpBarPurple");
    for (int side = 0; side < 2; side++) {
        // The mask keeps the faction number within four palettes of 32 bytes.
        const void* bar = barPals + 32 * (gBanimFactionPal[side] & 3);
        if (gEkrGaugeHp[side] > 80 && purple) bar = purple;
        CopyToPaletteBuffer(bar, (16 + 11 + side) * 32, 32);
        CopyToPaletteBuffer(objPals + 32 * (gBanimFactionPal[side] & 3), (16 + 5 + side) * 32, 32);
    }
    gEkrGaugeHpBak[0] = gEkrGaugeHpBak[1] = -1;
    LoadAsset("Img_EfxSideHitDmgCrit", 0x06013800);
    LoadAsset("Img_EfxWTAArrow1", 0x06013940);
    LoadAsset("Img_EfxWTAArrow2", 0x06013D40);
    // Hit, damage and critical of each side: three rows of three digit tiles.
    const u8* digits = static_cast<const u8*>(FindContentAsset("Img_EkrGaugeNumber"));
    for (int side = 0; side < 2; side++) {
        int figures[3] = {Ostravel_ShownGaugeHit(gEkrGaugeHit[side]), gEkrGaugeDmg[side], gEkrGaugeCrt[side]};
        for (int row = 0; row < 3; row++) {
            u8* d = gEkrGaugeDigits + side * 9 + row * 3;
            ModDec(figures[row], d);
            if (!digits) continue;
            // The digit tiles go in at a pitch of four, so row 1 starts at tile 4 and row 2 at
            // tile 8.
            for (int k = 0; k < 3; k++)
                for (int b = 0; b < 32; b++) sFigureTiles[side][(row * 4 + k) * 32 + b] = digits[32 * d[k] + b];
        }
        RegisterDataMove(sFigureTiles[side], HlvPtr<void>(side ? 0x06013E00 : 0x06013A00), 384);
    }
    LoadIconPalettes(16 + 13);
    const BattleUnit* units[2] = {gpEkrBattleUnitLeft, gpEkrBattleUnitRight};
    for (int side = 0; side < 2; side++)
        LoadIconObjectGraphics(units[side] ? GetItemIconId(units[side]->weapon) : -1, side ? 478 : 476);
    if (const void* misc = FindContentAsset("gPal_MiscUiGraphics")) CopyToPaletteBuffer(misc, 16 * 32, 32);
    EnablePaletteSync();
}

void EndEkrGauge() {
    if (gpProcEkrGauge) Proc_End(gpProcEkrGauge);
    // Cleared so that later calls of the setters don't write to the ended task.
    gpProcEkrGauge = nullptr;
}

void EkrGauge_Set4C() { if (Gauge()) Gauge()->leftHidden = 1; }
void EkrGauge_Set50() { if (Gauge()) Gauge()->rightHidden = 1; }
void EkrGauge_Set4C50() {
    if (!Gauge()) return;
    Gauge()->leftHidden = Gauge()->rightHidden = 1;
}
void EkrGauge_Clr4C50() {
    if (!Gauge()) return;
    Gauge()->leftHidden = Gauge()->rightHidden = 0;
}
// Moves the gauge and has ekrGaugeMain redraw the frame map at the new y, in steps of 8 pixels.
void EkrGauge_Clr323A(int x, int y) {
    if (!Gauge()) return;
    Gauge()->x = (s16)x;
    Gauge()->y = (s16)y;
    Gauge()->synced = 0;
}
// Moves the sprites to the exact pixel and leaves the frame map as it stands.
void EkrGauge_Setxy323A(int x, int y) {
    if (!Gauge()) return;
    Gauge()->x = (s16)x;
    Gauge()->y = (s16)y;
    Gauge()->synced = 1;
}
void EkrGauge_SetInitFlag() { if (Gauge()) Gauge()->synced = 1; }
void EkrGauge_ClrInitFlag() { if (Gauge()) Gauge()->synced = 0; }
// Sets the flag that makes ekrGaugeMain return before its map, upload and sprite work; position
// and hidden flags are kept.
void EnableEkrGauge() { if (Gauge()) Gauge()->suspended = 1; }
void DisableEkrGauge() { if (Gauge()) Gauge()->suspended = 0; }
// Stored already shifted to bits 10 and 11, where a sprite's attribute 2 holds its priority, so
// the drawing code can OR it in.
void EkrGauge_Setup44(int priority) { if (Gauge()) Gauge()->priority = (u32)priority << 10; }
