// Tutorial events, the trade-tutorial check, the route split, the side chapter's hidden party
// the start of the postgame dungeons and the map-clear banners.
#include "game/event/evtutorial.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_map.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/event/eventflag.h"
#include "game/event/evneeds.h"
#include "game/event/evtrigger.h"
#include "game/worldmap/dungeon.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_helpers.h"

namespace {

constexpr int kBattleMapSkirmish = 2;
bool OnSkirmish() { return GetBattleMapKind() == kBattleMapSkirmish; }

// The armed script: play-state byte +0x4B holds its index + 1 in the chapter's tutorial list,
// bits 4-7 of byte +0x4A the step it fires at.
u8& PendingIndex() { return gPlaySt.unk4B; }
int PendingStep() { return gPlaySt.modeBits >> 4; }
void SetPendingStep(int step) { gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0x0F) | (step & 15) << 4); }

const void* const* TutorialList() {
    const ChapterEventInfo* info = GetChapterEventInfo();
    return info ? static_cast<const void* const*>(info->slots[EVINFO_TUTORIAL]) : nullptr;
}

// The longest tutorial list looked through.
constexpr int kTutorialListMax = 254;

}  // namespace

// ---- Tutorial events ----

void EnqueueTutEvent(const void* script, int step) {
    const void* const* list = TutorialList();
    if (!list || !script) return;
    for (int i = 0; i < kTutorialListMax && list[i]; i++) {
        if (list[i] != script) continue;
        PendingIndex() = (u8)(i + 1);
        SetPendingStep(step);
        return;
    }
}

int CheckTutorialEvent(int step) { return PendingIndex() != 0 && PendingStep() == step; }

int RunTutorialEvent(int step) {
    if (!CheckTutorialEvent(step)) return 0;
    const void* const* list = TutorialList();
    const void* script = nullptr;
    // The index was checked when the script was armed; the list is walked again in case the
    // chapter changed since.
    int i = 0;
    while (list && list[i] && i < PendingIndex() - 1) i++;
    if (list && i == PendingIndex() - 1) script = list[i];
    PendingIndex() = 0;
    SetPendingStep(0);
    if (!script) {
        PORT_LOG_LIMITED(4, "[event] the armed tutorial script is not in chapter %u's list; it does not run\n",
                         (unsigned)gPlaySt.chapterIndex);
        return 0;
    }
    CallEvent(script, EV_EXEC_MAP_SCENE);
    return 1;
}

int CheckBattleForecastTutorialEvent() { return OnSkirmish() ? 0 : CheckTutorialEvent(TUTSTEP_FORECAST); }
int StartBattleForecastTutorialEvent() { return OnSkirmish() ? 0 : RunTutorialEvent(TUTSTEP_FORECAST); }
int StartPlayerPhaseStartTutorialEvent() { return OnSkirmish() ? 0 : RunTutorialEvent(TUTSTEP_PLAYER_PHASE); }

int CheckTradeTutorial() {
    if ((gPlaySt.config2 & 0x20) || (gPlaySt.chapterStateBits & 0x40)) return 0;
    return CheckFlag(EVFLAG_TRADE_TUTORIAL);
}

// ---- The route split ----

namespace {
constexpr int kRouteFirstLord = 2, kRouteSecondLord = 3;
constexpr int kMsgRouteFirst = 0xC15, kMsgRouteSecond = 0xC16;
constexpr int kMsgRouteFirstChosen = 0xC17, kMsgRouteSecondChosen = 0xC18;
// End the menu with sound 106, its layers cleared and no hand.
constexpr u8 kRouteChosen = MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6A | MENU_ACT_CLEAR;

u8 RouteSplitUsable(const MenuItemDef*, int) { return MENU_ENABLED; }

u8 ChooseRoute(int route, int message) {
    gPlaySt.route = (u8)route;
    gEventSlots[EVSLOT_RESULT] = message;
    return kRouteChosen;
}
}  // namespace

const MenuItemDef MenuItemDef_RouteSplit[] = {
    {nullptr, kMsgRouteFirst, 0, 0, 0, {}, RouteSplitUsable, MenuCommand_DrawRouteSplit, Command_LiressaMode,
     nullptr, nullptr, nullptr},
    {nullptr, kMsgRouteSecond, 0, 0, 0, {}, RouteSplitUsable, MenuCommand_DrawRouteSplit, Command_TavremMode,
     nullptr, nullptr, nullptr},
    {},
};

const MenuDef MenuDef_RouteSplit = {{6, 8, 18, 0}, 1, {}, MenuItemDef_RouteSplit, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr};

void CallRouteSplitMenu(Proc* parent) {
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(3);
    gLCDControlBuffer.dispcnt |= 0x1F00;
    ResetTextFont();
    LoadUiFrameGraphics();
    StartMenu(&MenuDef_RouteSplit, parent);
}

void MenuCommand_DrawRouteSplit(MenuProc* menu, MenuItemProc* item) {
    Text_DrawString(&item->text, GetStringFromIndex(item->def->labelMsg));
    PutText(&item->text, BG_GetMapBuffer(0) + item->y * 32 + menu->rect.x + 1);
}

u8 Command_LiressaMode(MenuProc*, MenuItemProc*) { return ChooseRoute(kRouteFirstLord, kMsgRouteFirstChosen); }
u8 Command_TavremMode(MenuProc*, MenuItemProc*) { return ChooseRoute(kRouteSecondLord, kMsgRouteSecondChosen); }

// The lord of the route not taken catches up: levels toward the other lord's pace, trained
// weapon ranks and a weapon of the route.
void AutolevelSecondaryLord(EventEngineProc*) {
    int lord, gift;
    switch (gPlaySt.route) {
    case kRouteFirstLord: lord = 15, gift = 22; break;
    case kRouteSecondLord: lord = 1, gift = 3; break;
    default: return;
    }
    Unit* unit = GetUnitFromCharId(lord);
    if (!unit) return;
    if (unit->level <= 14) {
        int target = unit->level + 6 < 15 ? unit->level + 6 : 15;
        if (target < 10) target = 10;
        while (unit->level < target) {
            int before = unit->level;
            InitBattleUnit(&gBattleActor, unit);
            gBattleActor.unit.exp = (u8)(gBattleActor.unit.exp + 100);
            CheckBattleUnitLevelUp(&gBattleActor);
            UpdateUnitFromBattle(unit, &gBattleActor);
            if (unit->level <= before) break;   // a level cap stops it
        }
        unit->exp = 0;
    }
    for (u8& rank : unit->ranks)
        if (rank >= 1 && rank <= 70) rank = 71;
    if (GetUnitItemCount(unit) < 5) UnitAddItem(unit, gift);
}

// ---- The side chapter's hidden party ----

namespace {
constexpr u32 kStateAway = US_HIDDEN | US_BIT16;
bool IsSideChapterCast(int character) { return character == 15 || character == 16 || character == 17; }
constexpr int kSideChapterGuest = 66;
}  // namespace

void HandleCh5xUnits_Start(EventEngineProc*) {
    FOR_EACH_USED_UNIT(unit, FACTION_BLUE + 1, FACTION_BLUE + 0x3F) {
        int character = UNIT_CHAR_ID(unit);
        if (IsSideChapterCast(character) || character == kSideChapterGuest) continue;
        if (unit->state & US_BIT16) unit->state |= US_BIT26;
        unit->state |= kStateAway;
    }
}

void HandleCh5xUnits_End(EventEngineProc*) {
    FOR_EACH_USED_UNIT(unit, FACTION_BLUE + 1, FACTION_BLUE + 0x3F) {
        int character = UNIT_CHAR_ID(unit);
        if (IsSideChapterCast(character)) {
            unit->state = (unit->state & ~US_DEAD) | kStateAway;
        } else if (character == kSideChapterGuest) {
            ClearUnit(unit);
        } else if (!(unit->state & US_BIT26)) {
            unit->state &= ~kStateAway;
        }
    }
}

// ---- The postgame dungeons ----

void InitTowerDungeon(EventEngineProc*) { InitDungeon(0); }

void InitRuinsDungeon(EventEngineProc*) {
    InitDungeon(1);
    Ostravel_RuinsFresh();
}

// ---- Map banners ----

namespace {

constexpr u32 kImgPhaseChangeSquares = 0x085A06D8, kPalPhaseChangePlayer = 0x0859FA2C;
constexpr int kSongCongratulations = 61, kSongMapClear = 60;
constexpr int kSquareFrames = 28;
// The band of 3 rows x 15 columns of 2 x 2-tile squares, from this tile row of BG1.
constexpr int kBandRow = 7;
constexpr int kMaskCount = 6;
constexpr int kBannerX = 24, kBannerY = 64;
// The banner's tiles at sprite VRAM 0x06014000 (tile 512), sprite palette 2.
constexpr int kBannerAttr2 = 512 | 2 << 12;

EventMapAnimProc* AsMapAnim(Proc* proc) { return reinterpret_cast<EventMapAnimProc*>(proc); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// One frame of the squares: growing in (tile size 16 - s) or shrinking out (size s), each
// square's step s running diagonally across the band.
void DrawSquares(int counter, bool shrinking) {
    u16* map = BG_GetMapBuffer(1);
    for (int c = 14; c >= 0; c--)
        for (int r = 2; r >= 0; r--) {
            int s = Clamp(c - counter - r + 14, 0, 16);
            int size = (shrinking ? s : 16 - s) & ~1;
            u16 tile = (u16)(5 << 12 | (0x100 + size));
            u16* at = map + (kBandRow + 2 * r) * 32 + 2 * c;
            at[0] = tile;
            at[1] = (u16)(tile + 1);
            at[32] = (u16)(tile + 0x20);
            at[33] = (u16)(tile + 0x21);
        }
    BG_EnableSyncByMask(2);
}

void EventMapAnim_Init(Proc* proc) {
    StartBgm(AsMapAnim(proc)->kind == EVMAPANIM_MAP_CLEAR ? kSongMapClear : kSongCongratulations, nullptr);
    gLCDControlBuffer.dispcnt |= 0x1F00;
    AsMapAnim(proc)->counter = 0;
}

void EventMapAnim_SquaresInLoop(Proc* proc) {
    EventMapAnimProc* p = AsMapAnim(proc);
    DrawSquares(p->counter, false);
    if (++p->counter < kSquareFrames) return;
    EventMapAnimProc* banner = AsMapAnim(Proc_Start(ProcScr_EventMapAnimBanner, proc));
    banner->kind = p->kind;
    banner->counter = 0;
    p->counter = 0;
    Proc_Break(proc);
}

// The banner task breaks this wait when it has been shown long enough.
void EventMapAnim_WaitForBanner(Proc*) {}

void EventMapAnim_SquaresOutLoop(Proc* proc) {
    EventMapAnimProc* p = AsMapAnim(proc);
    DrawSquares(p->counter, true);
    if (++p->counter < kSquareFrames) return;
    Proc_EndEach(ProcScr_EventMapAnimBanner);
    SetBlendConfig(1, 16, 16, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 1, 1, 1, 1);
    p->counter = 0;
    Proc_Break(proc);
}

// Even frames show mask tile map i (over image bank i % 2), odd frames unpack the next image
// into the other bank.
void EventMapAnim_MaskfxLoop(Proc* proc) {
    EventMapAnimProc* p = AsMapAnim(proc);
    int i = p->counter / 2;
    if (i >= kMaskCount) {
        Proc_Break(proc);
        return;
    }
    if (p->counter % 2 == 0) {
        Decompress(TsaLut_EventMapAnimMaskfx[i], gGenericBuffer);
        const u16* entries = reinterpret_cast<const u16*>(gGenericBuffer);
        int raise = i % 2 ? 512 : 320;
        for (int n = 0; n < 0x400; n++) gBG0TilemapBuffer[n] = (u16)(entries[n] + raise);
        BG_EnableSyncByMask(1);
    } else if (i + 1 < kMaskCount) {
        Decompress(ImgLut_EventMapAnimMaskfx[i + 1], reinterpret_cast<void*>((i + 1) % 2 ? 0x06004000 : 0x06002800));
    }
    p->counter++;
}

void EventMapAnim_ClearScreen(Proc*) {
    BG_SetPosition(0, 0, 0);
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    BG_EnableSyncByMask(3);
    SetDefaultColorEffects();
}

const u16* BannerPalette(int kind) { return kind == EVMAPANIM_MAP_CLEAR ? Pal_MapClear : Pal_Congratulations; }

void LoadBannerPalette(int kind, int whiteLevel) {
    CopyToPaletteBuffer(BannerPalette(kind), (16 + 2) * 32, 32);
    EfxPalWhiteInOut(gPaletteBuffer, 16 + 2, 1, whiteLevel);
    EnablePaletteSync();
}

// Slides in narrowing (16 frames), fades to white and back (8 + 8), then holds; on the 32nd
// frame of the hold the squares go out, and it is drawn until they are done.
void EventMapAnimBanner_Loop(Proc* proc) {
    EventMapAnimProc* p = AsMapAnim(proc);
    int t = p->counter++;
    int x = kBannerX;
    s16 scale = 256;
    if (t < 16) {
        x = Interpolate(INTERPOLATE_LINEAR, -24, 0, t, 16) + 24;
        scale = (s16)Interpolate(INTERPOLATE_LINEAR, 2, 256, t, 16);
    } else if (t < 24) {
        LoadBannerPalette(p->kind, (t - 16) * 2);
    } else if (t < 32) {
        LoadBannerPalette(p->kind, 16 - (t - 24) * 2);
    } else if (t == 32 + 31) {
        Proc_BreakEach(ProcScr_EventMapAnim);
    }
    SetObjAffine(0, scale, 0, 0, 256);
    PutSprite(4, x, kBannerY, Obj_EventMapAnimBanner, kBannerAttr2);
}

}  // namespace

const ProcCmd ProcScr_EventMapAnimBanner[] = {
    PROC_REPEAT(EventMapAnimBanner_Loop),
    PROC_END,
};

const ProcCmd ProcScr_EventMapAnim[] = {
    PROC_SLEEP(1),
    PROC_CALL(EventMapAnim_Init),
    PROC_REPEAT(EventMapAnim_SquaresInLoop),
    PROC_REPEAT(EventMapAnim_WaitForBanner),
    PROC_REPEAT(EventMapAnim_SquaresOutLoop),
    PROC_REPEAT(EventMapAnim_MaskfxLoop),
    PROC_CALL(EventMapAnim_ClearScreen),
    PROC_SLEEP(8),
    PROC_END,
};

void DisplayEventMapAnim(Proc* parent, int kind) {
    EventMapAnimProc* p = AsMapAnim(Proc_StartBlocking(ProcScr_EventMapAnim, parent));
    p->kind = (u8)kind;
    gLCDControlBuffer.dispcnt |= 0x1C00;   // BG2, BG3 and sprites
    BG_SetPosition(0, 0, -44);
    BG_SetPosition(1, 0, 0);
    BG_Fill(BG_GetMapBuffer(0), 0);
    BG_Fill(BG_GetMapBuffer(1), 0);
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    SetBlendConfig(1, 4, 12, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 1, 1);
    Decompress(HlvPtr<const void>(kImgPhaseChangeSquares), reinterpret_cast<void*>(0x06002000));
    CopyToPaletteBuffer(HlvPtr<const void>(kPalPhaseChangePlayer), 5 * 32, 32);
    Decompress(ImgLut_EventMapAnimMaskfx[0], reinterpret_cast<void*>(0x06002800));
    CopyToPaletteBuffer(Pal_EventMapAnimMaskfx, 0, 32);
    Decompress(kind == EVMAPANIM_MAP_CLEAR ? Img_MapClear : Img_Congratulations, reinterpret_cast<void*>(0x06014000));
    CopyToPaletteBuffer(BannerPalette(kind), (16 + 2) * 32, 32);
    BG_EnableSyncByMask(3);
    gPaletteBuffer[0] = 0;   // the backdrop black
    EnablePaletteSync();
}

void DisplayMapClearMapAnim(Proc* parent) { DisplayEventMapAnim(parent, EVMAPANIM_MAP_CLEAR); }
void DisplayCongratulationsMapAnim(Proc* parent) { DisplayEventMapAnim(parent, EVMAPANIM_CONGRATULATIONS); }
