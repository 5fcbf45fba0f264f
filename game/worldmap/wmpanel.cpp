// The world map's info panel.
#include "game/worldmap/wmpanel.h"
#include <cstring>
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Shows what lies on the node under the cursor. The starter waits out the fades, then starts the
// panel proc, which loops through waiting for a node, sliding in, tracking and sliding out.
// GMapPI_SetupNode composes the whole panel in two off-screen buffers, and ShowRows copies as many
// rows as the current frame allows to BG0 and BG1. A slide is therefore just a growing or
// shrinking row count, taken from these tables by kind and step. The buffers and texts are shared
// statics, so they serve one panel at a time.
const u8 gGMapPISlideInRows[2][3] = {{1, 3, 4}, {3, 7, 9}};
// Each row ends in 0 so that the last frame clears the panel from the screen; nothing else wipes
// it before the next node is awaited.
const u8 gGMapPISlideOutRows[2][3] = {{3, 1, 0}, {6, 2, 0}};

namespace {

constexpr int kMark = 8;
constexpr int kBufferWords = 32 * 20;
constexpr u8 kUnitIsClass = 0x02;
// Map words with the palette in the top four bits: palette 5 and tiles from 0x235. They have to
// agree with the tile and palette places that StartWorldMapPlayerInterface loads.
constexpr u16 kDigitTop = 0x5235, kDigitBottom = 0x5255, kDashTop = 0x523F, kDashBottom = 0x525F;
constexpr u16 kArmoryIcon = 0x3231, kVendorIcon = 0x3232;
constexpr int kClassHead = 0x7F04;
constexpr int kHeadTile = 0x220, kHeadPalette = 4;
// Matches neither side in ShowRows, so a panel not yet placed would show nothing.
constexpr u8 kNoSide = 255;

u16 sPanelBuffers[2][kBufferWords];
Text sPanelTexts[2];

GMapPIProc* Panel(Proc* proc) { return reinterpret_cast<GMapPIProc*>(proc); }
int ScreenX() { return ((gGmData.xCursor >> 8) - gGmData.xCamera) & 0x1FF; }
int ScreenY() { return ((gGmData.yCursor >> 8) - gGmData.yCamera) & 0xFF; }
int NodeUnderCursor() { return GetNodeAtPosition(&gGmData, gGmData.xCursor >> 8, gGmData.yCursor >> 8, 0, 0); }
// The panel keeps to the left only while the cursor is in the top-right quadrant.
u8 SideFor(int quadrant) { return quadrant == 1 ? 0 : 1; }

bool ListHasItems(const u16* list) { return list && list[0] != 0; }

void PutLevel(u16* map, int level, bool dashes) {
    u16* top = map + kPanelLevelRow * 32 + kPanelLevelColumn;
    u16* bottom = top + 32;
    // Dashes stand for a class-drawn unit and also for level 0, which GMapPI_SetupNode passes when
    // the character has no Unit.
    if (dashes || level <= 0) {
        top[0] = top[1] = kDashTop;
        bottom[0] = bottom[1] = kDashBottom;
        return;
    }
    if (level > 99) level = 99;
    // Level 12 puts digit words 0x5236 and 0x5237 in the top row. Below 10 the tens cell is not
    // written and stays empty, because the buffer was cleared beforehand.
    if (level > 9) {
        top[0] = (u16)(kDigitTop + level / 10);
        bottom[0] = (u16)(kDigitBottom + level / 10);
    }
    top[1] = (u16)(kDigitTop + level % 10);
    bottom[1] = (u16)(kDigitBottom + level % 10);
}

void ApplyPanelPalette(int faction) {
    const char* symbol = faction == 0   ? "gPal_GMapPI_PanelBlue"
                         : faction == 1 ? "gPal_GMapPI_PanelRed"
                         : faction == 2 ? "gPal_GMapPI_PanelGreen"
                                        : "gPal_GMapPI_PanelNeutral";
    if (const void* palette = FindContentAsset(symbol)) CopyToPaletteBuffer(palette, kPanelPalette * 32, 0x20);
}

// The panel's first `rows` rows at its side; the rest of its columns cleared.
void ShowRows(const GMapPIProc* panel, int rows) {
    // Always the taller height, on both sides, so that going from a panel with a unit to one
    // without leaves no old rows. Rows from 9 down are untouched, which spares a minimap in a
    // bottom corner, at rows 12-19 of the same BG1.
    const int height = GMapPI_PanelHeight(1);
    for (int bg = 0; bg < 2; bg++) {
        u16* map = BG_GetMapBuffer(bg);
        for (int side = 0; side < 2; side++) {
            const int column = side ? kPanelRightColumn : 0;
            for (int row = 0; row < height; row++) {
                const bool on = side == panel->side && row < rows;
                for (int c = 0; c < kPanelWidth; c++)
                    map[row * 32 + column + c] = on ? sPanelBuffers[bg][row * 32 + c] : 0;
            }
        }
    }
    BG_EnableSyncByMask(0x3);
}

void ReadCursor(GMapPIProc* panel) {
    panel->prevX = panel->curX;
    panel->prevY = panel->curY;
    // Halved because the masked x reaches 511 and the field is a byte: 511 is stored as 255.
    // Positions 100 and 101 both become 50, so a step between them does not count as a move. The
    // camera is subtracted, so scrolling counts as one.
    panel->curX = (u8)(ScreenX() >> 1);
    panel->curY = (u8)ScreenY();
}

// Returning 1 keeps the script waiting. Once a node is found the buffers are filled and the side
// is fixed, but nothing appears until PI_SlideIn copies the first rows.
u32 PI_WaitOnNode(Proc* proc) {
    GMapPIProc* panel = Panel(proc);
    ReadCursor(panel);
    const int node = NodeUnderCursor();
    if (node < 0) return 1;
    GMapPI_SetupNode(panel, node);
    panel->quadrant = (u8)GetWMCursorScreenQuadrant(0, 0, 0, 0);
    panel->side = SideFor(panel->quadrant);
    panel->step = 0;
    return 0;
}

void PI_SlideIn(Proc* proc) {
    GMapPIProc* panel = Panel(proc);
    panel->busy = 1;
    ShowRows(panel, gGMapPISlideInRows[panel->kind][panel->step]);
    if (++panel->step >= 3) {
        panel->busy = 0;
        Proc_Break(proc);
    }
}

void PI_Track(Proc* proc) {
    GMapPIProc* panel = Panel(proc);
    ReadCursor(panel);
    // With the cursor at rest nothing is looked up or redrawn, so a unit arriving on the node
    // shows only after the cursor moves.
    if (panel->curX == panel->prevX && panel->curY == panel->prevY) return;
    const int node = NodeUnderCursor();
    const int quadrant = GetWMCursorScreenQuadrant(0, 0, 0, 0);
    // A change of side also leaves, even on the same node: the panel slides out, and PI_WaitOnNode
    // then places it on the other side if a node is still under the cursor.
    bool leave = node < 0 || SideFor(quadrant) != panel->side;
    if (!leave && node != panel->node) {
        // Straight onto another node: redrawn in place, without a slide.
        GMapPI_SetupNode(panel, node);
        ShowRows(panel, GMapPI_PanelHeight(panel->kind));
    }
    panel->quadrant = (u8)quadrant;
    if (!leave) return;
    // The slides share `step`, so it has to be back at 0 before PI_SlideOut reads its table.
    panel->step = 0;
    Proc_Break(proc);
}

void PI_SlideOut(Proc* proc) {
    GMapPIProc* panel = Panel(proc);
    panel->busy = 1;
    ShowRows(panel, gGMapPISlideOutRows[panel->kind][panel->step]);
    if (++panel->step >= 3) {
        panel->busy = 0;
        panel->node = -1;
        Proc_Break(proc);
    }
}

void PI_Init(Proc* proc) {
    GMapPIProc* panel = Panel(proc);
    panel->side = kNoSide;
    panel->node = -1;
    panel->kind = 0;
    panel->busy = 0;
    panel->charId = panel->classId = 0;
    InitText(&sPanelTexts[0], 8);
    InitText(&sPanelTexts[1], 8);
    ReadCursor(panel);
}

// The starter waits until no battle-map fade runs.
u32 Starter_WaitFade(Proc*) { return Proc_Find(ProcScr_BmFadeIN) || Proc_Find(ProcScr_BmFadeOUT) ? 1 : 0; }
void Starter_Start(Proc* proc) { StartWorldMapPlayerInterface(proc); }

void Starter_OnEnd(Proc*) { Proc_EndEach(ProcScr_GMapPlayerInterface); }

}  // namespace

const ProcCmd ProcScr_GMapPlayerInterface[] = {
    PROC_NAME("PI"),
    PROC_MARK(kMark),
    PROC_CALL(PI_Init),
    PROC_LABEL(0),
    PROC_WHILE(PI_WaitOnNode),
    PROC_REPEAT(PI_SlideIn),
    PROC_REPEAT(PI_Track),
    PROC_REPEAT(PI_SlideOut),
    PROC_GOTO(0),
    PROC_END,
};

// The starter blocks after starting the panel and stays alive as its parent; ending the starter,
// even during the wait for the fade, ends the panel as well.
const ProcCmd ProcScr_GMapPIStarter[] = {
    PROC_MARK(kMark),
    PROC_ONEND(Starter_OnEnd),
    PROC_WHILE(Starter_WaitFade),
    PROC_CALL(Starter_Start),
    PROC_BLOCK,
    PROC_END,
};

// These heights equal the last entries of the slide-in table, 4 and 9. Change them together, or a
// redraw in place shows a different number of rows from the slide.
int GMapPI_PanelHeight(int kind) { return kind ? 9 : 4; }
u16* GMapPI_Buffer(int bg) { return sPanelBuffers[bg & 1]; }

// Rebuilds both buffers from nothing and sets `kind`, which selects the slide rows, so callers
// read the height only afterwards. It does not touch the screen's tilemaps; the caller has to show
// the rows.
void GMapPI_SetupNode(GMapPIProc* panel, int node) {
    std::memset(sPanelBuffers, 0, sizeof sPanelBuffers);
    for (Text& text : sPanelTexts) ClearText(&text);
    panel->node = (s8)node;
    panel->kind = 0;
    panel->charId = panel->classId = 0;
    int faction = -1;
    for (int slot = 0; slot < kGmUnitCount; slot++) {
        const GmUnit& unit = gGmData.units[slot];
        // The lowest slot standing on the node wins, since the loop stops at the first match. An
        // id of 0 marks an empty slot.
        if (unit.id == 0 || unit.location != node) continue;
        panel->kind = 1;
        faction = GetGmUnitDefaultFaction(slot);
        u16* map = sPanelBuffers[0];
        const char* name = "";
        int level = 0, head = kClassHead;
        const bool isClass = unit.state & kUnitIsClass;
        if (isClass) {
            panel->classId = unit.id;
            if (const ClassData* cls = GetClassData(unit.id)) name = GetStringFromIndex(cls->nameTextId);
        } else {
            panel->charId = unit.id;
            if (const CharacterData* ch = GetCharacterData(unit.id)) {
                name = GetStringFromIndex(ch->nameTextId);
                head = ch->portraitId;
            }
            // A character without a Unit keeps level 0, which PutLevel shows as dashes.
            if (const Unit* u = GetUnitFromCharId(unit.id)) level = u->level;
        }
        Text_InsertDrawString(&sPanelTexts[1], GetStringTextCenteredPos(68, name), 5, name);
        PutText(&sPanelTexts[1], map + 3 * 32 + 5);
        PutLevel(map, level, isClass);
        PutFaceChibi(head, map + 3 * 32 + 1, kHeadTile, kHeadPalette, 0);
        break;
    }
    // BG1 behind the panel: tile 0 in the panel's palette over its whole height.
    for (int row = 0; row < GMapPI_PanelHeight(panel->kind); row++)
        for (int c = 0; c < kPanelWidth; c++) sPanelBuffers[1][row * 32 + c] = kPanelPalette << 12;
    const char* nodeName = GetWorldMapNodeName(node);
    Text_InsertDrawString(&sPanelTexts[0], GetStringTextCenteredPos(64, nodeName), 0, nodeName);
    PutText(&sPanelTexts[0], sPanelBuffers[0] + 1 * 32 + 1);
    // Nodes with state bit 0x02 set show no shop icons, and the range test guards both tables.
    if (node >= 0 && node < kWmNodeRows && !(gGmData.nodes[node].state & 0x02)) {
        u16* icons = sPanelBuffers[0] + kPanelShopRow * 32 + kPanelShopColumn;
        // The pointer moves on only when an icon is written, so a node with just a vendor shows it
        // in the first shop column.
        if (ListHasItems(gWMNodeData[node].shops[0])) *icons++ = kArmoryIcon;
        if (ListHasItems(gWMNodeData[node].shops[1])) *icons++ = kVendorIcon;
    }
    ApplyPanelPalette(faction);
}

GMapPIProc* GetGMapPlayerInterface() {
    return reinterpret_cast<GMapPIProc*>(Proc_Find(ProcScr_GMapPlayerInterface));
}

void StartWorldMapPlayerInterface(Proc* starter) {
    // All layers are allowed inside and outside the windows, and the next line turns the windows
    // themselves off, so none left over can cut the panel.
    for (u8& window : gLCDControlBuffer.winInOut) window = 0x3F;
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    for (int bg = 0; bg < 3; bg++) BG_SetPosition(bg, 0, 0);
    SetBlendConfig(1, 14, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    if (const void* tiles = FindContentAsset("gGfx_GMapPI_LevelNums"))
        DecompressBounded(tiles, HlvPtr<void>(0x06000000 + 0x235 * 32), 0x40 * 32);
    if (const void* palette = FindContentAsset("gPal_GMapPI_LevelNums")) CopyToPaletteBuffer(palette, 5 * 32, 0x20);
    if (const void* tiles = FindContentAsset("gGfx_GMapPI_ShopIcons"))
        DecompressBounded(tiles, HlvPtr<void>(0x06000000 + 0x231 * 32), 2 * 32);
    if (const void* palette = FindContentAsset("gPal_GMapPI_ShopIcons")) CopyToPaletteBuffer(palette, 3 * 32, 0x20);
    ResetTextFont();
    Proc_Start(ProcScr_GMapPlayerInterface, starter);
}

void StartGMapPlayerInterface(Proc* parent) {
    // The text space is reset here, before the starter's wait, and PI_Init takes its two texts
    // from it later.
    ResetText();
    std::memset(sPanelBuffers, 0, sizeof sPanelBuffers);
    Proc_Start(ProcScr_GMapPIStarter, parent);
}

void EndGMapPlayerInterface() {
    Proc_EndEach(ProcScr_GMapPIStarter);
    // The starter's end handler already ends its panel; this also catches one started directly
    // through StartWorldMapPlayerInterface.
    Proc_EndEach(ProcScr_GMapPlayerInterface);
    SetDefaultColorEffects();
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(0x3);
}
