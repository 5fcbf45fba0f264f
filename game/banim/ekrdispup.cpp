// The upper info window and the scene's display set-up: layers, texts, platforms, colours.
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrterrainfx.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Draws the name and weapon boxes on BG0 and sets up the layers of a battle scene.
// EfxClearScreenFx resets the layers and then has EfxPrepareScreenFx load the tiles, texts and
// colours, while the task started by NewEkrDispUP redraws the boxes from its stored position on
// each pass. That task is shared through gpProcEkrDispUP, and the setters do nothing while the
// pointer is null. Setting synced or frozen stops the redraw, so code that scrolls BG0 itself
// finds the map left alone.
static EkrDispUPProc* Disp() { return reinterpret_cast<EkrDispUPProc*>(gpProcEkrDispUP); }
// A distance type outside 0..4 falls back to layout 0.
static int Layout() { return gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0; }

static void PutBoxRows(const u16* map, int column, int palette, int rows, int destRow) {
    for (int r = 0; r < rows; r++) {
        // The bottom rows of the six-row box are taken, so a box sliding up loses its top first:
        // with rows 4 the source rows are 2..5.
        int src = 6 - rows + r, dst = destRow + r;
        if (dst < 0 || dst >= 32) continue;
        for (int c = 0; c < 15; c++) gBG0TilemapBuffer[dst * 32 + column + c] = (u16)(map[src * 15 + c] | palette << 12);
    }
}

static void ekrDispUPMain(Proc* proc) {
    EkrDispUPProc* p = reinterpret_cast<EkrDispUPProc*>(proc);
    // Either flag leaves the tilemap as last drawn; synced is also set by the dragon quake, which
    // scrolls BG0 as a whole.
    if (p->frozen || p->synced) return;
    // Tile 128 is the first window tile, at 0x06001000. Columns 30 and 31 are left out because
    // they hold the edge tiles.
    for (int r = 0; r <= 6; r++)
        for (int c = 0; c < 30; c++) gBG0TilemapBuffer[r * 32 + c] = 128;
    // A y of 0 gives 7, capped to 6 rows; -16 gives 5 rows from the top line; -56 gives 0 and
    // nothing is drawn.
    int rows = p->y >> 3;
    rows += 7;
    if (rows > 6) rows = 6;
    int dest = p->y >> 3;
    if (dest < 0) dest = 0;
    if (rows > 0) {
        // From layout 3 on the left box also goes to column 15, where the right box, drawn after
        // it, covers it unless hidden.
        if (!p->leftHidden)
            PutBoxRows(HlvPtr<const u16>(kRomEkrDispUpLeftMap), Layout() <= 2 ? 0 : 15, 2, rows, dest);
        if (!p->rightHidden) PutBoxRows(HlvPtr<const u16>(kRomEkrDispUpRightMap), 15, 3, rows, dest);
    }
    BG_EnableSyncByMask(1);
}

const ProcCmd gProc_ekrDispUP[] = {
    PROC_NAME("ekrDispUP"),
    PROC_REPEAT(ekrDispUPMain),
    PROC_END,
};

void NewEkrDispUP() {
    Proc* proc = Proc_Start(gProc_ekrDispUP, PROC_TREE(5));
    gpProcEkrDispUP = proc;
    if (!proc) return;
    EkrDispUPProc* p = Disp();
    p->x = p->y = 0;
    p->leftHidden = p->rightHidden = 0;
    p->frozen = p->synced = 0;
}

void EndEkrDispUP() {
    // The pointer is cleared as well, so later setter calls find no task and return.
    if (gpProcEkrDispUP) Proc_End(gpProcEkrDispUP);
    gpProcEkrDispUP = nullptr;
}

void EkrDispUpSet4C() { if (Disp()) Disp()->leftHidden = 1; }
void EkrDispUpSet50() { if (Disp()) Disp()->rightHidden = 1; }
void EkrDispUpClear4C50() {
    if (!Disp()) return;
    Disp()->leftHidden = Disp()->rightHidden = 0;
}
void EkrDispUP_SetPositionUnsync(int x, int y) {
    if (!Disp()) return;
    Disp()->x = (s16)x;
    Disp()->y = (s16)y;
    Disp()->synced = 0;
}
// For callers that move BG0 by its scroll registers: the position is recorded, but the task does
// not redraw the boxes there.
void EkrDispUP_SetPositionSync(int x, int y) {
    if (!Disp()) return;
    Disp()->x = (s16)x;
    Disp()->y = (s16)y;
    Disp()->synced = 1;
}
void SyncEkrDispUP() { if (Disp()) Disp()->synced = 1; }
void UnsyncEkrDispUP() { if (Disp()) Disp()->synced = 0; }
void AsyncEkrDispUP() { if (Disp()) Disp()->frozen = 1; }
void UnAsyncEkrDispUP() { if (Disp()) Disp()->frozen = 0; }
void SetEkrBg2QuakeVec(int x, int y) {
    gEkrBg2QuakeVec[0] = (s16)x;
    gEkrBg2QuakeVec[1] = (s16)y;
}

void EfxClearScreenFx() {
    // Clears the mode bits to 0 and turns on BG0..BG3 and the sprites.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F07) | 0x1F00);
    for (int bg = 0; bg < 3; bg++) BG_SetPosition(bg, 0, 0);
    static const u32 kMapBase[4] = {0x6000, 0x6800, 0x7000, 0x7800};
    for (int bg = 0; bg < 4; bg++) {
        // BG3 has its own tile block at 0x8000, which is where the undead dragon's image is
        // unpacked.
        SetBackgroundTileDataOffset(bg, bg == 3 ? 0x8000 : 0);
        SetBackgroundMapDataOffset(bg, kMapBase[bg]);
        BG_SetPriority(bg, bg);
    }
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_Fill(gBG2TilemapBuffer, 0);
    if (!gBaArenaFlag) EkrDispUp_PutTerrainfx();
    EfxPrepareScreenFx();
    EnablePaletteSync();
    BG_EnableSyncByMask(7);
    SetDefaultColorEffects();
}

// One centred text over its box tiles (which the asset table gives by symbol).
static void PutBoxText(Text* text, int tiles, const char* boxSymbol, u32 boxVram, const char* string, int width) {
    // The text's tiles are cleared when it is set up; the box goes under the glyphs after.
    InitText(text, tiles);
    // A missing box image is only logged; the text is still drawn.
    const void* box = FindContentAsset(boxSymbol);
    if (box)
        LZ77UnComp(box, HlvPtr<void>(boxVram));
    else
        PORT_LOG_LIMITED(4, "[banim] %s is not in the asset table\n", boxSymbol);
    Text_SetCursor(text, GetStringTextCenteredPos(width, string));
    Text_DrawString(text, string);
}

static const char* NameOf(int side) {
    // The checks run before the character data is read, so a side without a unit is harmless here.
    const BattleUnit* bu = side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    if (!gBanimValid[side] || !bu || !bu->unit.pCharacterData) return "";
    return GetStringFromIndex(bu->unit.pCharacterData->nameTextId);
}

static const char* WeaponOf(int side) {
    const BattleUnit* bu = side ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    if (!gBanimValid[side] || !bu || !GetItemIndex(bu->weaponBefore)) return "";
    return GetItemName(bu->weaponBefore);
}

void EfxPrepareScreenFx() {
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTextAddress), 2 * 32, 32);
    CopyToPaletteBuffer(HlvPtr<const void>(kPalTextAddress), 3 * 32, 32);
    // The four texts follow one another from tile 196. At 64 bytes a column, 7 columns take 0x1C0
    // bytes, so the second starts at 0x06001A40.
    InitTextFont(&gBanimFont, HlvPtr<void>(0x06001880), 196, 2);
    SetTextDrawNoClear();
    LZ77UnComp(HlvPtr<const void>(kRomEkrDispUpWindowTiles), HlvPtr<void>(0x06001000));
    PutBoxText(&gBanimText[0], 7, "Img_EfxLeftNameBox", 0x06001880, NameOf(0), 56);
    PutBoxText(&gBanimText[1], 8, "Img_EfxLeftItemBox", 0x06001A40, WeaponOf(0), 64);
    PutBoxText(&gBanimText[2], 7, "Img_EfxRightNameBox", 0x06001C40, NameOf(1), 56);
    PutBoxText(&gBanimText[3], 8, "Img_EfxRightItemBox", 0x06001E00, WeaponOf(1), 62);
    SetTextFont(nullptr);
    BG_Fill(gBG0TilemapBuffer, 128);
    // Columns 30 and 31 lie just outside the 30-tile screen and show when a quake scrolls BG0
    // sideways. Column 30 continues the right box (palette 3); column 31 wraps round to the left
    // box (palette 2).
    const u16* edge = HlvPtr<const u16>(kRomEkrDispUpEdgeMap);
    for (int r = 0; r < 20; r++) {
        gBG0TilemapBuffer[r * 32 + 30] = (u16)((edge[r * 2] + 128) | 3 << 12);
        gBG0TilemapBuffer[r * 32 + 31] = (u16)((edge[r * 2 + 1] + 128) | 2 << 12);
    }
    // The mask keeps the index within four 32-byte palettes: faction 2 reads from byte 64.
    const u8* colours = HlvPtr<const u8>(kRomEkrFactionColours);
    CopyToPaletteBuffer(colours + 32 * (gBanimFactionPal[0] & 3), 2 * 32, 32);
    CopyToPaletteBuffer(colours + 32 * (gBanimFactionPal[1] & 3), 3 * 32, 32);
    EnablePaletteSync();
    gEkrBg0QuakeVec[0] = gEkrBg0QuakeVec[1] = 0;
    BG_SetPosition(0, 0, 0);
}

void EkrDispUp_PutTerrainfx() {
    // Static, so the pointer passed on stays valid after this returns. Palettes 4 and 5 are the
    // terrain banks that the dragon mode backs up and darkens.
    static EkrTerrainfxDesc desc;
    desc.leftPlatform = gBanimFloorfx[0];
    desc.leftPalette = 4;
    desc.leftTileBase = 640;
    desc.rightPlatform = gBanimFloorfx[1];
    desc.rightPalette = 5;
    desc.rightTileBase = 640;
    desc.layout = gEkrDistanceType;
    desc.mode = 2;
    desc.snow = gEkrSnowWeather;
    NewEkrTerrainfx(&desc);
}
