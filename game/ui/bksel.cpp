// The battle forecast.
#include "game/ui/bksel.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/icon.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/event/evtutorial.h"
#include "game/ui/gameoption.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/bios.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_mapui.h"

namespace {

// Shows the battle forecast as a window that slides in from the screen edge away from the target.
// NewBattleForecast starts the BKSEL proc, whose script loads graphics once and then loops:
// compose the window in two scratch tilemaps, slide it in, display it, and slide it out when the
// target calls for the other edge. The figures come from gBattleActor and gBattleTarget, which
// must be computed before a draw. Other code steers the running proc through its fields: a redraw
// request sets needsRedraw, and closing jumps to the script's last slide-out. The ready flag keeps
// these calls off a proc whose setup has not run.
constexpr u32 kMultiplierVram = 0x06015D00;
constexpr int kMultiplierPal = 2, kMultiplierTile = 0x2E6;
constexpr u32 kSinLookup = 0x080D751C;
constexpr int kWindowColumns = 10, kStandardRows = 16, kExtendedRows = 20;
// Visible columns for the four frames of a slide. The slide-in ends on the full 10 and the
// slide-out on 0, which leaves both layers empty.
constexpr int kSlideIn[4] = {6, 8, 9, 10}, kSlideOut[4] = {9, 8, 6, 0};
constexpr int kItemNoCrit = 181;
constexpr int kIconPalActor = 3, kIconPalTarget = 4;
constexpr int kLabelColour = 3;
// One object: attribute 1 of 0x4000 with a square shape makes it 16x16 pixels. The tile and
// palette are added by PutSprite's caller.
const u16 kObjMultiplier[] = {1, 0x0000, 0x4000, 0};

// Null when no forecast is open, so callers must test it.
BattleForecastProc* Forecast() { return reinterpret_cast<BattleForecastProc*>(Proc_Find(gProcScr_BKSEL)); }
Proc* AsProc(BattleForecastProc* p) { return reinterpret_cast<Proc*>(p); }
// The window is composed here at column 0, row 0, and CopyVisibleColumns moves parts of it to the
// screen. Drawing therefore does not depend on the window's side.
u16* WindowBg0() { return gUiTmScratchA; }
u16* WindowBg1() { return gUiTmScratchB; }
int Rows(const BattleForecastProc* p) { return p->kind == 2 ? kExtendedRows : kStandardRows; }

// A two-tile figure: 100 as its own glyphs, a negative value or 255 as dashes.
void PutFigure(u16* at, int value) {
    // 255 and negative values both mean "no figure", so a caller can pass -1 or a byte field set
    // to 255.
    if (value == 100) PutTwoSpecialChar(at, TEXT_COLOR_SYSTEM_BLUE, TEXT_SPECIAL_100_LEFT, TEXT_SPECIAL_100_RIGHT);
    else if (value < 0 || value == 255) PutTwoSpecialChar(at, TEXT_COLOR_SYSTEM_BLUE, TEXT_SPECIAL_DASH, TEXT_SPECIAL_DASH);
    else PutNumber(at + 1, TEXT_COLOR_SYSTEM_BLUE, value);
}

u16* At(int x, int y) { return WindowBg0() + y * 32 + x; }

// Stops at 0: attack 12 against defence 15 gives 0, not -3, which PutFigure would show as dashes.
int Damage(const BattleUnit* a, const BattleUnit* b) {
    const int d = a->battleAttack - b->battleDefense;
    return d < 0 ? 0 : d;
}

void PutName(Text* text, const BattleUnit* unit, int width, int x, int y) {
    // The Text is reused for each new target, so the previous name is wiped before the centred one
    // is drawn.
    ClearText(text);
    const char* name = GetStringFromIndex(unit->unit.pCharacterData->nameTextId);
    Text_InsertDrawString(text, GetStringTextCenteredPos(width, name), TEXT_COLOR_SYSTEM_WHITE, name);
    PutText(text, At(x, y));
}

void PutLabel(int label, int x, int y) { PutText(&gBattleForecastLabels[label], At(x, y)); }

// Follow-up order comes back as the side that strikes first in the extra round. Only that side is
// counted with a second round, and without a follow-up neither is.
void ComputeStrikesAndEffectiveness(BattleForecastProc* p) {
    BattleUnit *first = nullptr, *second = nullptr;
    const bool followUp = BattleGetFollowUpOrder(&first, &second);
    p->hitCountA = (s8)GetBattleForecastStrikes(&gBattleActor, followUp && first == &gBattleActor);
    p->hitCountB = (s8)GetBattleForecastStrikes(&gBattleTarget, followUp && first == &gBattleTarget);
    // Effective if the unit itself or its weapon is effective against the other, or if a
    // triangle-reversing weapon has the advantage. It checks weaponBefore, the weapon held at the
    // start, which still names an item if the weapon breaks.
    auto effective = [](BattleUnit* a, BattleUnit* b) {
        return IsUnitEffectiveAgainst(&a->unit, &b->unit) || IsItemEffectiveAgainst(a->weaponBefore, &b->unit) ||
               (a->wTriangleHitBonus > 0 && (a->weaponAttributes & IA_REVERTTRIANGLE));
    };
    p->isEffectiveA = effective(&gBattleActor, &gBattleTarget);
    p->isEffectiveB = effective(&gBattleTarget, &gBattleActor);
}

void DrawStandardContents(BattleForecastProc* p) {
    // Adding 0x1000 to the tilemap entries moves them up one palette, to the slots
    // SetFramePalettes fills.
    AddAttr2dBitMap(WindowBg1(), HlvPtr<const void>(kTsaBattleForecastStandard), 0, 0, 0x1000);
    PutName(&p->unitNameA, &gBattleActor, 48, 3, 1);
    DrawIcon(At(1, 1), GetItemIconId(gBattleActor.weaponBefore), kIconPalActor << 12);
    // The target cannot strike back without a weapon: its figures show dashes.
    if (!gBattleTarget.weapon) {
        // These writes change the shared gBattleTarget, not a copy, so later readers of its hit
        // and crit rates see 255 until the battle is computed again.
        gBattleTarget.battleEffectiveHitRate = 255;
        gBattleTarget.battleEffectiveCritRate = 255;
    }
    const int targetDamage = gBattleTarget.weapon ? Damage(&gBattleTarget, &gBattleActor) : -1;
    // This item shows dashes for both damage and crit on the actor's side, though its hit rate is
    // still shown.
    const bool noCrit = GetItemIndex(gBattleActor.weapon) == kItemNoCrit;
    const int actorDamage = noCrit ? -1 : Damage(&gBattleActor, &gBattleTarget);
    int actorCrit = noCrit ? -1 : gBattleActor.battleEffectiveCritRate;
    if (!noCrit && actorCrit < 0) actorCrit = 0;
    // HP of 100 or more becomes dashes. Without this, PutFigure would give exactly 100 its special
    // glyphs and larger values would not fit two tiles.
    const int hpA = gBattleActor.hpInitial >= 100 ? -1 : gBattleActor.hpInitial;
    const int hpB = gBattleTarget.hpInitial >= 100 ? -1 : gBattleTarget.hpInitial;
    PutFigure(At(2, 3), hpB);
    PutFigure(At(8, 3), hpA);
    PutLabel(0, 3, 5);
    PutFigure(At(2, 5), targetDamage);
    PutFigure(At(8, 5), actorDamage);
    PutLabel(1, 3, 7);
    PutFigure(At(2, 7), Ostravel_ShownHit(gBattleTarget.battleEffectiveHitRate));
    PutFigure(At(8, 7), Ostravel_ShownHit(gBattleActor.battleEffectiveHitRate));
    PutLabel(2, 3, 9);
    PutFigure(At(2, 9), gBattleTarget.battleEffectiveCritRate);
    PutFigure(At(8, 9), actorCrit);
    PutName(&p->unitNameB, &gBattleTarget, 48, 1, 11);
    DrawIcon(At(7, 11), GetItemIconId(gBattleTarget.weaponBefore), kIconPalTarget << 12);
    ClearText(&p->itemName);
    const char* weapon = GetItemName(gBattleTarget.weaponBefore);
    Text_InsertDrawString(&p->itemName, GetStringTextCenteredPos(56, weapon), TEXT_COLOR_SYSTEM_WHITE, weapon);
    PutText(&p->itemName, At(1, 13));
}

void DrawExtendedContents(BattleForecastProc* p) {
    AddAttr2dBitMap(WindowBg1(), HlvPtr<const void>(kTsaBattleForecastExtended), 0, 0, 0x1000);
    PutName(&p->unitNameA, &gBattleActor, 48, 3, 1);
    DrawIcon(At(1, 1), GetItemIconId(gBattleActor.weaponBefore), kIconPalActor << 12);
    if (!gBattleTarget.weapon) {
        // Must come before the rows below, which copy the values. Attack is overwritten too
        // because this layout shows it directly, where the standard one shows damage.
        gBattleTarget.battleAttack = 255;
        gBattleTarget.battleEffectiveHitRate = 255;
        gBattleTarget.battleEffectiveCritRate = 255;
    }
    struct Row {
        int label, y, target, actor;
    };
    const Row rows[] = {
        {-1, 3, gBattleTarget.hpInitial >= 100 ? -1 : gBattleTarget.hpInitial, gBattleActor.hpInitial >= 100 ? -1 : gBattleActor.hpInitial},
        {3, 5, gBattleTarget.battleAttack, gBattleActor.battleAttack},
        {4, 7, gBattleTarget.battleDefense, gBattleActor.battleDefense},
        {1, 9, Ostravel_ShownHit(gBattleTarget.battleEffectiveHitRate), Ostravel_ShownHit(gBattleActor.battleEffectiveHitRate)},
        {2, 11, gBattleTarget.battleEffectiveCritRate, gBattleActor.battleEffectiveCritRate},
        {5, 13, gBattleTarget.battleSpeed, gBattleActor.battleSpeed},
    };
    for (const Row& r : rows) {
        if (r.label >= 0) PutLabel(r.label, 3, r.y);
        PutFigure(At(2, r.y), r.target);
        PutFigure(At(8, r.y), r.actor);
    }
    PutName(&p->unitNameB, &gBattleTarget, 48, 1, 15);
    DrawIcon(At(7, 15), GetItemIconId(gBattleTarget.weaponBefore), kIconPalTarget << 12);
    ClearText(&p->itemName);
    const char* weapon = GetItemName(gBattleTarget.weaponBefore);
    Text_InsertDrawString(&p->itemName, GetStringTextCenteredPos(56, weapon), TEXT_COLOR_SYSTEM_WHITE, weapon);
    PutText(&p->itemName, At(1, 17));
}

// Composes the whole window in the scratch buffers without touching the screen. Strike counts and
// effectiveness are refreshed at the same time, so the sprites and help messages match the
// figures.
void DrawContents(BattleForecastProc* p) {
    BG_Fill(WindowBg0(), 0);
    BG_Fill(WindowBg1(), 0);
    ComputeStrikesAndEffectiveness(p);
    if (p->kind == 2) DrawExtendedContents(p);
    else DrawStandardContents(p);
}

// Maps the faction bits to a frame palette; 0xC0 falls to the default.
u32 FramePaletteFor(int faction) {
    switch (faction) {
    case 0x00: return kUiFramePaletteA;
    case 0x80: return kUiFramePaletteB;
    case 0x40: return kUiFramePaletteC;
    default: return kUiFramePaletteD;
    }
}

void SetFramePalettes() {
    CopyToPaletteBuffer(HlvPtr<const void>(FramePaletteFor(UNIT_FACTION(&gBattleActor.unit))), 1 * 32, 32);
    // A target with index 0 is not a unit on one of the three sides, so it is given 0xC0 and with
    // it the default palette.
    const int targetFaction = gBattleTarget.unit.index ? UNIT_FACTION(&gBattleTarget.unit) : 0xC0;
    CopyToPaletteBuffer(HlvPtr<const void>(FramePaletteFor(targetFaction)), 2 * 32, 32);
}

// The columns of the window seen while it slides: its inner edge first.
void CopyVisibleColumns(BattleForecastProc* p, int visible) {
    // Both layers are wiped first, since a narrowing window would otherwise leave its old columns
    // on screen. With visible at 0 the wipe is the whole effect.
    ClearBg0Bg1();
    if (visible > 0) {
        const int rows = Rows(p);
        // On the left with 6 visible, columns 4 to 9 go to screen columns 0 to 5; on the right,
        // columns 0 to 5 go to 24 to 29. Either way the window appears to move past the screen
        // edge.
        const int srcX = p->side < 0 ? kWindowColumns - visible : 0;
        const int dstX = p->side < 0 ? 0 : 30 - visible;
        CopyTmRectToBgClipped(WindowBg0(), srcX, 0, 0, dstX, p->y, visible, rows);
        CopyTmRectToBgClipped(WindowBg1(), srcX, 0, 1, dstX, p->y, visible, rows);
    }
    BG_EnableSyncByMask(3);
}

// Sprites and palette flashes last one frame's call, so this runs on every displayed frame of the
// standard window. Positions are pixel offsets from the window's corner: the target's arrow at 88
// lies on row 11, beside its name.
void PutStandardSprites(BattleForecastProc* p) {
    const int px = p->x * 8, py = p->y * 8;
    if (gBattleActor.wTriangleHitBonus) UpdateStatArrowSprites(px + 19, py + 8, gBattleActor.wTriangleHitBonus > 0);
    if (gBattleTarget.wTriangleHitBonus) UpdateStatArrowSprites(px + 67, py + 88, gBattleTarget.wTriangleHitBonus > 0);
    const s16* sine = HlvPtr<const s16>(kSinLookup);
    // Four steps a frame through a 256-step circle, so the multipliers repeat their path every 64
    // frames. Reading 64 entries ahead gives the quarter turn for the vertical part, which is
    // shifted one bit further and so swings half as far.
    const int a = (p->frameCounter * 4) & 0xFF;
    const int dx = sine[a] >> 10, dy = sine[(a + 64) & 0xFF] >> 11;
    // A count of 2 picks tile 0x2E8, the first tile at kMultiplierVram, and 4 picks 0x2EA. A
    // single strike shows no multiplier.
    if (p->hitCountA > 1)
        PutSprite(4, px + 69 + dx, py + 40 + dy, kObjMultiplier, (kMultiplierTile + p->hitCountA) | kMultiplierPal << 12);
    if (p->hitCountB > 1)
        PutSprite(4, px + 21 + dx, py + 40 + dy, kObjMultiplier, (kMultiplierTile + p->hitCountB) | kMultiplierPal << 12);
    // The table runs over 32 frames, and the brightened palette replaces the whole palette of that
    // side's weapon icon.
    const int step = gBattleForecastFlashSteps[p->frameCounter % 32];
    if (p->isEffectiveA) CopyToPaletteBuffer(gBattleForecastIconPals + 16 * step, kIconPalActor * 32, 32);
    if (p->isEffectiveB) CopyToPaletteBuffer(gBattleForecastIconPals + 16 * step, kIconPalTarget * 32, 32);
}

// ---- Script routines ----

// A masked for the forecast's tutorial is given back when the window closes before the
// tutorial took the mask off (B during the slide-in).
void BattleForecast_OnEnd(Proc* proc) {
    UnpackUiFramePalette(-1);
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    if (p->maskedA) SetKeyStatus_IgnoreMask(GetKeyStatus_IgnoreMask() & ~A_BUTTON);
}
void CallClearBg0Bg1(Proc*) { ClearBg0Bg1(); }

// Prepares eight brighter copies of the icon palette, so that flashing costs one palette copy a
// frame. It must run while palette 0 holds the icon colours.
void BuildIconPalettes() {
    const u16* base = gPaletteBuffer + 16 * 0;   // icon palette 0 as loaded
    for (int step = 0; step < 8; step++)
        for (int c = 0; c < 16; c++) {
            const u16 colour = base[c];
            auto ch = [&](int shift) {
                // Each five-bit channel gains 3 per step and stops at 31, so it cannot spill into
                // the next channel: 20 at step 5 would be 35 and becomes 31.
                int v = ((colour >> shift) & 31) + 3 * step;
                return (v > 31 ? 31 : v) << shift;
            };
            gBattleForecastIconPals[16 * step + c] = (u16)(ch(0) | ch(5) | ch(10));
        }
}

void BattleForecast_Init(Proc* proc) {
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    Decompress(HlvPtr<const void>(kBattleForecastX2x4Gfx), gGenericBuffer);
    // The two glyphs fill four tiles in each of two rows. Rows are 0x400 bytes, or 32 tiles, apart
    // in object memory, so the rows are copied separately.
    for (int row = 0; row < 2; row++)
        CpuSet(gGenericBuffer + row * 4 * 32, HlvPtr<void>(kMultiplierVram + row * 0x400), 4 * 32 / 2);
    CopyToPaletteBuffer(HlvPtr<const void>(kBattleForecastX2x4Pal), (16 + kMultiplierPal) * 32, 32);
    ResetTextFont();
    ResetIconGraphics();
    BuildIconPalettes();
    for (int i = 0; i < 6; i++) {
        Text* label = &gBattleForecastLabels[i];
        // Four tiles are 32 pixels, the width the label is centred in. The names get 6 tiles for
        // 48 pixels and the weapon name 7 for 56.
        InitText(label, 4);
        const char* s = GetStringFromIndex(gBattleForecastLabelMsgs[i]);
        Text_InsertDrawString(label, GetStringTextCenteredPos(32, s), kLabelColour, s);
    }
    InitText(&p->unitNameA, 6);
    InitText(&p->unitNameB, 6);
    InitText(&p->itemName, 7);
    BG_SetPosition(1, 0, -1);
    // From here on, outside calls may redraw, recolour or slide out the window.
    p->ready = 1;
}

// Holds the script while an event runs, so the window does not open over it.
u32 MapEventEngineRuns(Proc*) { return EventEngineExists() ? 1 : 0; }

// Starts a fresh window, both the first time and after a change of side. The new side is settled
// here, once the old window has gone, and needsRedraw is cleared because this draw already uses
// the current figures.
void BattleForecast_OnNewBattle(Proc* proc) {
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    DrawContents(p);
    const int side = GetBattleForecastSide(gBattleTarget.unit.xPos * 16 - gBmSt.cameraX);
    // A target in the middle column returns 0 and leaves the window on the side it last had.
    if (side) p->side = (s8)side;
    // A first target exactly at the middle: the window starts on the right.
    if (!p->side) p->side = 1;
    p->x = (s8)(p->side < 0 ? 0 : 20);
    p->y = 0;
    p->slideStep = 0;
    p->frameCounter = 0;
    p->needsRedraw = 0;
    SetFramePalettes();
}

void BattleForecast_LoopSlideIn(Proc* proc) {
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    CopyVisibleColumns(p, kSlideIn[p->slideStep]);
    // The fourth pass shows the full window; the step is then zeroed because the slide-out uses
    // the same counter.
    if (++p->slideStep >= 4) {
        p->slideStep = 0;
        Proc_Break(proc);
    }
}

void TriggerBattleForcastToturialEvent(Proc* proc) {
    // Runs after the slide-in, so the tutorial finds the window in place. A is unmasked first, and
    // maskedA cleared so that BattleForecast_OnEnd does not do it again.
    if (CheckBattleForecastTutorialEvent() == 1) {
        SetKeyStatus_IgnoreMask(GetKeyStatus_IgnoreMask() & ~A_BUTTON);
        reinterpret_cast<BattleForecastProc*>(proc)->maskedA = 0;
        StartBattleForecastTutorialEvent();
    }
}

void BattleForecast_LoopDisplay(Proc* proc) {
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    p->frameCounter++;
    if (p->needsRedraw) {
        p->needsRedraw = 0;
        const int side = GetBattleForecastSide(gBattleTarget.unit.xPos * 16 - gBmSt.cameraX);
        // Breaking here leads to the slide-out and then back to label 0. p->side keeps its old
        // value meanwhile, so the window leaves by the edge it came from.
        if (side && side != p->side) {
            Proc_Break(proc);
            return;
        }
        // Restarts the flash and the multiplier movement for the new figures, which replace the
        // old ones in place without a slide.
        p->frameCounter = 0;
        DrawContents(p);
        CopyVisibleColumns(p, kWindowColumns);
        SetFramePalettes();
    }
    // The extended window shows no arrows, multipliers or flashing icons.
    if (p->kind == 1) PutStandardSprites(p);
}

void BattleForecast_LoopSlideOut(Proc* proc) {
    auto* p = reinterpret_cast<BattleForecastProc*>(proc);
    CopyVisibleColumns(p, kSlideOut[p->slideStep]);
    if (++p->slideStep >= 4) {
        p->slideStep = 0;
        Proc_Break(proc);
    }
}

}  // namespace

// Indexed by label number: the standard rows use 0 to 2, the extended rows 3, 4, 1, 2 and 5.
// Reordering the entries would mislabel the figures.
const u16 gBattleForecastLabelMsgs[6] = {1283, 1268, 1281, 1267, 1263, 1284};
const u8 gBattleForecastFlashSteps[32] = {0, 1, 1, 2, 3, 4, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2,
                                          2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The HP entries; their neighbours are the cartridge's records, not located yet.
const HelpBoxInfo gHelpInfo_MbpHp = {nullptr, nullptr, nullptr, nullptr, 28, 24, 1348, nullptr, nullptr};
const HelpBoxInfo gHelpInfo_CbpHp = {nullptr, nullptr, nullptr, nullptr, 28, 24, 1348, nullptr, nullptr};

// Label 0 begins the loop for a new battle. Label 1 is reached through CloseBattleForecast and
// plays the slide-out once more before the proc ends.
const ProcCmd gProcScr_BKSEL[] = {
    PROC_NAME("BKSEL"),
    PROC_ONEND(BattleForecast_OnEnd),
    PROC_CALL(CallClearBg0Bg1),
    PROC_SLEEP(0),
    PROC_CALL(BattleForecast_Init),
    PROC_LABEL(0),
    PROC_WHILE(MapEventEngineRuns),
    PROC_CALL(BattleForecast_OnNewBattle),
    PROC_REPEAT(BattleForecast_LoopSlideIn),
    PROC_CALL(TriggerBattleForcastToturialEvent),
    PROC_REPEAT(BattleForecast_LoopDisplay),
    PROC_REPEAT(BattleForecast_LoopSlideOut),
    PROC_GOTO(0),
    PROC_LABEL(1),
    PROC_REPEAT(BattleForecast_LoopSlideOut),
    PROC_END,
};

// Counts the strikes a side can make, limited by the uses left in its weapon. A brave weapon with
// 3 uses and a follow-up gives 2 and then 1, so 3 strikes; with 1 use it gives 1.
int GetBattleForecastStrikes(const BattleUnit* side, bool followsUp) {
    // A side whose weapon broke has no weapon now but did strike with one, so it is still counted,
    // using weaponBefore.
    if (!side->weapon && !side->weaponBroke) return 0;
    const int before = side->weaponBefore;
    int uses = (GetItemAttributes(before) & IA_UNBREAKABLE) ? 255 : GetItemUses(before);
    uses = Ostravel_ForecastUses(before, uses);
    const bool brave = side->weaponAttributes & IA_BRAVE;
    int strikes = 0;
    for (int round = 0; round < (followsUp ? 2 : 1); round++) {
        if (uses <= 0) break;
        const int n = brave && uses >= 2 ? 2 : 1;
        strikes += n;
        // 255 stands for unlimited uses and is not counted down.
        if (uses != 255) uses -= n;
    }
    return strikes;
}

// 1 is the right edge and -1 the left. The 240-pixel screen has 15 columns of 16 pixels, so 112 is
// the left edge of the middle one, column 7.
int GetBattleForecastSide(int targetScreenX) {
    if (targetScreenX < 112) return 1;
    if (targetScreenX > 112) return -1;
    return 0;
}

// Messages alternate between plain and effective: a plain disadvantage is 1387 + 4 = 1391, an
// effective advantage 1388 + 2 = 1390.
int GetBattleForecastTriangleHelpMsg(int triangleHit, bool effective) {
    const int base = effective ? 1388 : 1387;
    return triangleHit == 0 ? base : triangleHit > 0 ? base + 2 : base + 4;
}

// Puts the faction colours back after something else has loaded over the frame palettes; without a
// ready forecast it leaves the palettes alone.
void ResetBkselPalette() {
    if (BattleForecastProc* p = Forecast(); p && p->ready) SetFramePalettes();
}

void NewBattleForecast() {
    const int option = GetGameOption(GAME_OPTION_COMBAT);
    // These two settings open no window. No proc exists then, so the update, close and help calls
    // find nothing to act on.
    if (option == 2 || option == 3) {
        ResetTextFont();
        return;
    }
    auto* p = reinterpret_cast<BattleForecastProc*>(Proc_Start(gProcScr_BKSEL, PROC_TREE(3)));
    p->ready = 0;
    p->side = 0;
    p->kind = option == 0 ? 1 : 2;
    p->maskedA = 0;
    // A is masked while a tutorial is due, so the player cannot confirm the attack before the
    // tutorial starts. maskedA records that this proc set the mask and has to lift it.
    if (CheckBattleForecastTutorialEvent() == 1) {
        SetKeyStatus_IgnoreMask(GetKeyStatus_IgnoreMask() | A_BUTTON);
        p->maskedA = 1;
    }
    // Overwrites the shared movement map, so callers cannot use its earlier contents after opening
    // the forecast.
    BmMapFill(gBmMapMovement, 255);
}

// Asks for a redraw on the next displayed frame. Before setup has finished, the request can be
// dropped, because BattleForecast_OnNewBattle will draw the current figures anyway.
void UpdateBattleForecastContents() {
    if (BattleForecastProc* p = Forecast(); p && p->ready) p->needsRedraw = 1;
}

void CloseBattleForecast() {
    BattleForecastProc* p = Forecast();
    if (!p) return;
    if (p->ready) {
        // The close can interrupt a slide-in halfway, so the step is zeroed to play the slide-out
        // from its first entry.
        p->slideStep = 0;
        Proc_Goto(AsProc(p), 1);
        return;
    }
    // Before setup has finished there is no window to slide, so the layers are cleared and the
    // proc ends at once.
    ClearBg0Bg1();
    Proc_End(AsProc(p));
}

int StartBattleForecastHelpBox() {
    BattleForecastProc* p = Forecast();
    // No help box opens while a redraw is pending, as the figures on screen are then out of date.
    if (!p || p->needsRedraw) return 0;
    LoadHelpBoxGfx(nullptr, -1);
    // The box's origin is column 20 or 0, the same column the window itself stands at.
    StartMovingHelpBoxExt(p->kind == 2 ? &gHelpInfo_CbpHp : &gHelpInfo_MbpHp, AsProc(p), p->side > 0 ? 20 : 0, 0);
    return 0;
}


// ---- Help of the weapon entries ----
// Populate callbacks of the actor's and the target's weapon entries: the message follows the
// side's triangle hit modifier and whether its weapon is effective.
#include "game/ui/helpbox.h"

static void PopulateWeaponHelp(Proc* box, const BattleUnit& side, bool effective) {
    reinterpret_cast<HelpBoxProc*>(box)->mid = (u16)GetBattleForecastTriangleHelpMsg(side.wTriangleHitBonus, effective);
}

// Without an open forecast the weapon counts as not effective, and the message follows the
// triangle modifier alone.
void HbPopulate_BkselWTriEffA(Proc* box) {
    const BattleForecastProc* p = Forecast();
    PopulateWeaponHelp(box, gBattleActor, p && p->isEffectiveA);
}

void HbPopulate_BkselWTriEffB(Proc* box) {
    const BattleForecastProc* p = Forecast();
    PopulateWeaponHelp(box, gBattleTarget, p && p->isEffectiveB);
}
