// Promotions outside battle: the handler and its decision, the promotion main task, the
// trainee talk, the class-choice screen and the class change.
#include "game/opening/promo.h"
#include <cstring>
#include "game/banim/banim.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/banimplay.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/engine/util.h"
#include "game/mapanim/manim_lib.h"
#include "game/opening/cgtext.h"
#include "game/opening/classinfo.h"
#include "game/opening/classreel.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_banim.h"
#include "port/ostravel/ostravel_rando.h"

// Changes a unit's class outside battle, for a ready trainee, from the preparations' item screen,
// or for an item used on the map or by an event. Each entry starts a handler task that settles the
// unit and whether there is a choice, then starts the main task as a blocking child. The main task
// plays the trainee talk, opens the choice screen or goes straight to the change, jumping between
// its script labels. Tasks know their parent by its script pointer and pass results upward through
// its fields: target and selState in the main task, state in the handler. Cancelling ends the
// handler and everything under it.
extern const TraineeRow gTraineeTable[7] = {
    {7, 10, 61}, {18, 10, 71}, {24, 10, 62}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
};
// Only the first three rows name a trainee.
constexpr int kTraineeRowsUsed = 3;

constexpr int kPlayModeLordValue = 3;   // play mode (route byte) giving lord value 15
constexpr int kPromoMenuHelpMsg = 1756;
constexpr int kPromoYesMsg = 35, kPromoNoMsg = 36;
constexpr int kSongPrep = 52;
constexpr int kPromoPlatformTerrain = 9;
// The unit's sprite stands 40 pixels right of the platform's position, so at 280 it is at 320,
// beyond the 240-pixel screen. That is where the sprite of one class is exchanged for the next.
constexpr int kPlatformRestX = 130, kPlatformOutX = 280, kSlideStep = 12;
constexpr int kAnimY = 88;
constexpr int kNameX = 116, kNameMax = 20;
constexpr u32 kFontClassChgMenuVram = 0x06001400, kFontClassChgVram = 0x06001000;
// Tile numbers must follow the font addresses: 0x1400 / 32 = 160 and 0x1000 / 32 = 128. The
// confirmation's font therefore starts 32 tiles below the class menu's, and moving one address
// means changing its tile as well.
constexpr int kFontClassChgMenuTile = 160, kFontClassChgTile = 128, kPromoFontPalette = 5;
// Palette bank 1 (0x1000) plus tile 0x180. The tile comes from the panel's graphics lying 0x3000
// bytes into the background's tiles, 0x3000 / 32 = 0x180, and the bank from its palette being
// copied to offset 0x20. All three have to move together.
constexpr int kPanelBaseTile = 0x1180;
constexpr int kTalkLines = 2;
// The battle animations' keys: 256 + the weapon type, else the any-weapon entry.
constexpr int kBanimKeyWeaponBase = 256, kBanimKeyAny = 265;

static PromoHandlerProc* Handler(Proc* p) { return reinterpret_cast<PromoHandlerProc*>(p); }
static PromoMainProc* Main(Proc* p) { return reinterpret_cast<PromoMainProc*>(p); }
static PromoSelectProc* Select(Proc* p) { return reinterpret_cast<PromoSelectProc*>(p); }
static Proc* AsProc(void* p) { return reinterpret_cast<Proc*>(p); }

// The handler above a main task (its blocking parent), or null.
static PromoHandlerProc* HandlerOf(PromoMainProc* main) {
    Proc* parent = AsProc(main)->parent;
    // Comparing the script is what makes the cast valid, since any task could be the parent.
    // Callers must cope with null.
    return parent && parent->script == ProcScr_PromoHandler ? Handler(parent) : nullptr;
}
static int KindOf(PromoMainProc* main) {
    PromoHandlerProc* handler = HandlerOf(main);
    // A main task without a handler counts as the map kind, so PromoMain_ResumeMap restores the
    // map display for it.
    return handler ? handler->kind : PROMO_KIND_BMAP;
}
// The promoting unit: the handler's (kinds 1 and 2), else the one of the main task's character.
static Unit* UnitOf(PromoMainProc* main) {
    PromoHandlerProc* handler = HandlerOf(main);
    if (handler && handler->kind != PROMO_KIND_TRAINEE && UNIT_IS_VALID(handler->unit)) return handler->unit;
    return GetUnitFromCharId(main->charId);
}
static PromoMainProc* MainOfSelect(PromoSelectProc* sel) {
    Proc* parent = AsProc(sel)->parent;
    return parent && parent->script == ProcScr_PromoMain ? Main(parent) : nullptr;
}

// ---- Tables and checks ----

int GetPromotionClass(int classId, int which) {
    // Out-of-range input gives 0, which the callers read as "no promotion in this slot".
    if (classId < 0 || classId > 255 || which < 0 || which > 1) return 0;
    return gPromoJidLut[classId][which];
}

bool Check3rdTraineeEnabled() {
    // Read only: a record that does not read back is "not finished" and nothing is written (making
    // it again would wipe every save).
    GlobalSaveInfo info;
    if (!ReadGlobalSaveInfo(&info)) return false;
    // Needs one of bits 2 to 4 and also a value of at least 32. So 0x24 passes (bit 2 set, 36 >
    // 31), while 0x1C (28, too small) and 0x20 (none of the three bits) both fail.
    return (info.completion & 0x1C) && info.completion > 31;
}

int GetTraineeThirdClass(int classId) {
    switch (classId) {
    case 61: return 126;
    case 62: return 127;
    case 71: return 55;
    default: return 0;
    }
}

// Gives two independent answers: the class's animation index in animId, and as the result whether
// the class's base rank suffices for the weapon. animId can be filled although the result is
// false, as happens without a weapon, when only the any-weapon entry is looked for.
bool LoadClassBattleSprite(u16* animId, int classId, int weapon) {
    const ClassData* cls = GetClassData(classId);
    *animId = 0;
    if (!cls) return false;
    int type = weapon ? GetItemType(weapon) : -1;
    if (const u16* list = static_cast<const u16*>(cls->battleAnims)) {
        int any = 0, match = 0;
        // The list is pairs of a key and an index plus one; a second half of 0 ends it, and the
        // walk stops after 64 pairs in any case. The first pair for a key wins. With a weapon of
        // type 2, a pair {258, 41} is preferred to {265, 12} and gives 40; without the former the
        // result is 11.
        for (int i = 0; i < 64 && list[2 * i + 1]; i++) {
            if (type >= 0 && list[2 * i] == kBanimKeyWeaponBase + type && !match) match = list[2 * i + 1];
            if (list[2 * i] == kBanimKeyAny && !any) any = list[2 * i + 1];
        }
        int entry = match ? match : any;
        *animId = (u16)(entry ? entry - 1 : 0);
    }
    if (!weapon) return false;
    // Ranks are looked up for types 0 to 7 only; a weapon of another type counts as not usable,
    // and the check keeps the index below within that range.
    if (type < 0 || type >= 8) return false;
    return cls->baseRanks[type] >= GetItemRequiredExp(weapon);
}

// Stays true until PromoTalk_End marks the talk as done, so it is also true before a talk has
// begun and for promotions that have none.
int PromoTraineeEventExists(PromoMainProc* main) { return main->selState != PROMO_SEL_TALK_DONE; }

// ---- The handler ----

static Proc* MakePromotionScreen(PromoHandlerProc* handler, int charId, int lord) {
    handler->state = PROMO_HANDLER_DECIDE;
    Proc* proc = Proc_StartBlocking(ProcScr_PromoMain, AsProc(handler));
    PromoMainProc* main = Main(proc);
    // These fields are set after the task has been started. PromoMain_InitScreen neither reads nor
    // clears them, and the script sleeps before PromoMain_HandleType, the first step that needs
    // them.
    main->charId = (u8)charId;
    main->lord = (u8)lord;
    main->target = 0;
    handler->main = proc;
    return proc;
}

static bool HasPromotion(int classId) { return GetPromotionClass(classId, 0) || GetPromotionClass(classId, 1); }
// The one promotion when exactly one exists, else 0.
static int OnlyPromotion(int classId) {
    int first = GetPromotionClass(classId, 0), second = GetPromotionClass(classId, 1);
    if (first && !second) return first;
    if (second && !first) return second;
    return 0;
}

// Returns 1 when a main task was started and 2 when there is nothing to promote. On the way it
// sets branch: 1 opens the choice screen, 0 sends the main task straight to the change with the
// class in handler->target.
int PromoHandler_SetupAndStartUI(PromoHandlerProc* handler) {
    int lord = gPlaySt.route == kPlayModeLordValue ? 15 : 1;
    switch (handler->kind) {
    case PROMO_KIND_TRAINEE: {
        handler->branch = 1;
        for (int i = 0; i < kTraineeRowsUsed; i++) {
            const TraineeRow& row = gTraineeTable[i];
            Unit* unit = GetUnitFromCharId(row.charId);
            // The unit must still have the class of its row; once changed, it no longer fits and
            // the search moves on. The first row that passes every check wins and the function
            // returns, so one run promotes at most one trainee.
            if (!UNIT_IS_VALID(unit) || !unit->pClassData || unit->pClassData->number != row.classId) continue;
            if (unit->level < row.level || (unit->state & (US_DEAD | US_BIT16))) continue;
            if (!HasPromotion(row.classId)) continue;
            if (int only = OnlyPromotion(row.classId)) {
                handler->branch = 0;
                handler->target = (u8)only;
            }
            // This can call for the choice screen even where just one class was found. The target
            // stored above may then stay as it is, because the main task reads it only when branch
            // is 0.
            if (Ostravel_PromoThree(unit)) handler->branch = 1;
            handler->unit = unit;
            handler->charId = row.charId;
            MakePromotionScreen(handler, row.charId, row.charId == lord ? 2 : lord);
            return 1;
        }
        return 2;
    }
    case PROMO_KIND_PREP_ITEM:
    case PROMO_KIND_BMAP: {
        handler->branch = 1;
        // The handler holds the unit itself (the same as its character's while ids are unique).
        Unit* unit = handler->unit;
        int classId = UNIT_IS_VALID(unit) && unit->pClassData ? unit->pClassData->number : 0;
        if (!HasPromotion(classId)) {
            // StartBmPromotion suspended the map display before this decision was made. With no
            // main task to bring it back later, it has to be resumed here.
            if (handler->kind == PROMO_KIND_BMAP) {
                BMapDispResume();
                RefreshBMapGraphics();
            }
            return 2;
        }
        if (int only = OnlyPromotion(classId)) {
            handler->branch = 0;
            handler->target = (u8)only;
        }
        if (Ostravel_PromoThree(unit)) handler->branch = 1;
        MakePromotionScreen(handler, handler->charId, 1);
        return 1;
    }
    default: return 2;
    }
}

static void PromoHandler_Init(Proc* proc) { Handler(proc)->state = PROMO_HANDLER_DECIDE; }

// Decides once, then waits. The main task blocks the handler while it lives, and PromoMain_OnEnd
// sets the state to done, so the next call breaks out of the loop. If nothing could be started,
// the state goes to done directly.
static void PromoHandlerIdle(Proc* proc) {
    PromoHandlerProc* handler = Handler(proc);
    switch (handler->state) {
    case PROMO_HANDLER_DONE: Proc_Break(proc); return;
    case PROMO_HANDLER_RUNNING: return;
    default:
        handler->state = PromoHandler_SetupAndStartUI(handler) == 1 ? PROMO_HANDLER_RUNNING : PROMO_HANDLER_DONE;
        return;
    }
}

extern const ProcCmd ProcScr_PromoHandler[] = {
    PROC_NAME("PromoHandler"),
    PROC_SLEEP(3),
    PROC_CALL(PromoHandler_Init),
    PROC_REPEAT(PromoHandlerIdle),
    PROC_END,
};

// The common start of every kind. The fields are filled after the task exists, which works because
// its script sleeps three frames before PromoHandlerIdle looks at them. A slot of -1 means that no
// item is to be used up, and an invalid or null unit gives character 0.
static PromoHandlerProc* StartHandler(Proc* parent, int kind, Unit* unit, int slot) {
    PromoHandlerProc* handler = Handler(Proc_StartBlocking(ProcScr_PromoHandler, parent));
    handler->main = nullptr;
    handler->state = PROMO_HANDLER_DECIDE;
    handler->kind = (u8)kind;
    handler->spare = 0;
    handler->branch = 0;
    handler->target = 0;
    handler->unit = unit;
    handler->charId = (u8)(UNIT_IS_VALID(unit) && unit->pCharacterData ? unit->pCharacterData->number : 0);
    handler->slot = slot;
    return handler;
}

void StartTraineePromoScreen(Proc* parent) {
    // No unit is named here: PromoHandler_SetupAndStartUI looks for one in gTraineeTable and fills
    // in both unit and charId.
    StartHandler(parent, PROMO_KIND_TRAINEE, nullptr, -1);
    gBattleActor.weaponBefore = gBattleTarget.weaponBefore = 0;
    gBattleActor.weapon = gBattleTarget.weapon = 0;
    gBattleTarget.statusOut = -1;
}

// The item-use screen's fields the promotion reads.
struct PromoItemUseView {
    u8 header[41];
    u8 pad29[3];
    Unit* unit;      // 0x2C
    s32 slot;        // 0x30: the slot cursor
};
// The view is laid over another screen's task, so its fields must fall on exactly these offsets.
static_assert(offsetof(PromoItemUseView, unit) == 0x2C && offsetof(PromoItemUseView, slot) == 0x30);

void StartPrepScreenPromotion(Proc* itemUseScreen) {
    PromoItemUseView* screen = reinterpret_cast<PromoItemUseView*>(itemUseScreen);
    Unit* unit = screen->unit;
    int slot = screen->slot;
    // Slot -1 is accepted and means a promotion without an item; 0 to 4 index the unit's five item
    // slots.
    if (!UNIT_IS_VALID(unit) || slot < -1 || slot >= 5) {
        PORT_LOG_LIMITED(4, "[promo] the item-use screen names no unit or slot %d; no promotion\n", (int)slot);
        return;
    }
    if (slot != -1) gBattleActor.weaponBefore = gBattleTarget.weaponBefore = unit->items[slot];
    gBattleActor.weapon = gBattleTarget.weapon = (u16)GetUnitEquippedWeapon(unit);
    StartHandler(itemUseScreen, PROMO_KIND_PREP_ITEM, unit, slot);
}

// The event's promotion runs under a task of its own: the promotion sends its user to label 2
// when it ends (the item-use action's next step), which here ends that task and lets the
// event go on (the event's own label 2 would be taken otherwise).
static void EventPromo_Start(Proc* proc) { StartBmPromotion(proc); }
static const ProcCmd ProcScr_EventPromotion[] = {
    PROC_NAME("EvPromo"),
    PROC_CALL(EventPromo_Start),
    PROC_YIELD,
    PROC_LABEL(2),
    PROC_END,
};

// Takes the character and the item slot from two event slots and passes them on in gActionData,
// where StartBmPromotion looks for them. Unlike the preparations' entry it does not accept slot
// -1.
void EvAsm_StartBmPromotion(EventEngineProc* engine) {
    Unit* unit = GetUnitFromCharId(gEventSlots[EVSLOT_VALUE]);
    const int slot = gEventSlots[EVSLOT_VALUE2];
    if (!UNIT_IS_VALID(unit) || slot < 0 || slot >= 5) {
        PORT_LOG_LIMITED(4, "[promo] the event names no unit of character %d or no item slot (%d): no promotion\n",
                         (int)gEventSlots[EVSLOT_VALUE], slot);
        return;
    }
    gActionData.subjectIndex = unit->index;
    gActionData.itemSlotIndex = (u8)slot;
    Proc_StartBlocking(ProcScr_EventPromotion, reinterpret_cast<Proc*>(engine));
}

void StartBmPromotion(Proc* parent) {
    Unit* unit = GetUnit(gActionData.subjectIndex);
    StartHandler(parent, PROMO_KIND_BMAP, UNIT_IS_VALID(unit) ? unit : nullptr, gActionData.itemSlotIndex);
    // Every way out for the map kind has to undo this suspension: PromoHandler_SetupAndStartUI
    // when there is no promotion, PromoMain_ResumeMap after the change, and PromoSelect_EndAll on
    // cancelling.
    BMapDispSuspend();
    EndAllMus();
}

// ---- The promotion main task ----

static void SetPromoBgPriorities() {
    // Lower numbers are drawn in front, so the order from the front is background 0, 2, 1, 3. Only
    // the two priority bits of each control register are replaced.
    static const u8 kPriority[4] = {0, 2, 1, 3};
    for (int bg = 0; bg < 4; bg++)
        gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | kPriority[bg]);
}

static void PromoMain_InitScreen(Proc* proc) {
    PromoMainProc* main = Main(proc);
    main->selState = PROMO_SEL_NONE;
    main->talk = nullptr;
    main->choice = nullptr;
    int kind = KindOf(main);
    // The preparations' screen still has its own backgrounds and a face up, which are cleared
    // first. The map kind skips both blocks and keeps the graphics it has.
    if (kind == PROMO_KIND_PREP_ITEM) {
        SetupBackgrounds(nullptr);
        EndFaceById(0);
    }
    if (kind == PROMO_KIND_TRAINEE || kind == PROMO_KIND_PREP_ITEM) {
        ResetFaces();
        ResetText();
        LoadUiFrameGraphics();
        LoadObjUIGfx();
    }
    SetPromoBgPriorities();
}

// Chooses the next label: 4 is the choice screen, 5 the change itself. Without a jump the script
// runs on into the talk, after which PromoMain_AfterTalk makes the same choice.
static void PromoMain_HandleType(Proc* proc) {
    PromoMainProc* main = Main(proc);
    PromoHandlerProc* handler = HandlerOf(main);
    if (!handler || handler->kind == PROMO_KIND_TRAINEE) return;   // on to the talk
    if (handler->branch) {
        Proc_Goto(proc, 4);
    } else {
        main->target = handler->target;
        Proc_Goto(proc, 5);
    }
}

static void PromoMain_StartTalk(Proc* proc) {
    PromoMainProc* main = Main(proc);
    PromoTalkProc* talk = reinterpret_cast<PromoTalkProc*>(Proc_StartBlocking(ProcScr_PromoSelectEvent, proc));
    // Set after the start, which is early enough because the talk's script sleeps eight frames
    // before PromoTalk_Setup reads it.
    talk->charId = main->charId;
    main->talk = AsProc(talk);
}

static void PromoMain_AfterTalk(Proc* proc) {
    PromoMainProc* main = Main(proc);
    PromoHandlerProc* handler = HandlerOf(main);
    if (handler && !handler->branch) {
        main->target = handler->target;
        Proc_Goto(proc, 5);
    } else {
        Proc_Goto(proc, 4);
    }
}

// Opens the choice screen from the two states that may precede it, no talk or a finished one. The
// script then stops at PROC_BLOCK; it goes on only when the confirmation sends it to label 5, or
// it is ended by a cancel.
static void StartAndWaitPromoSelect(Proc* proc) {
    PromoMainProc* main = Main(proc);
    if (main->selState == PROMO_SEL_NONE || main->selState == PROMO_SEL_TALK_DONE) {
        main->selState = PROMO_SEL_STARTED;
        StartPromoClassSelect(proc);
        Proc_Break(proc);
    } else if (main->selState == PROMO_SEL_STARTED) {
        Proc_Break(proc);
    }
}

static void PromoMain_ResumeMap(Proc* proc) {
    if (KindOf(Main(proc)) != PROMO_KIND_BMAP) return;
    BMapDispResume();
    RefreshUnitSprites();
    ForceSyncUnitSpriteSheet();
    ResetMapUiGraphics();
}

static void PromoMain_OnEnd(Proc* proc) {
    PromoMainProc* main = Main(proc);
    PromoHandlerProc* handler = HandlerOf(main);
    if (KindOf(main) == PROMO_KIND_TRAINEE) {
        RestoreBgm();
        Sound_SetSEVolume(256);   // the music players
        OverrideBgm(kSongPrep);
    }
    // This releases the handler, whose next idle call ends it. A cancelled promotion never gets
    // here, since PromoSelect_EndAll ends the handler itself.
    if (handler) handler->state = PROMO_HANDLER_DONE;
    EndAllProcChildren(proc);
}

extern const ProcCmd ProcScr_PromoMain[] = {
    PROC_NAME("ccramify"),
    PROC_LABEL(0),
    PROC_CALL(PromoMain_InitScreen),
    PROC_SLEEP(3),
    PROC_LABEL(1),
    PROC_CALL(PromoMain_HandleType),
    PROC_LABEL(2),
    PROC_CALL(PromoMain_StartTalk),
    PROC_YIELD,
    PROC_CALL(PromoMain_AfterTalk),
    PROC_LABEL(4),
    PROC_REPEAT(StartAndWaitPromoSelect),
    PROC_SLEEP(5),
    PROC_BLOCK,
    PROC_LABEL(5),
    PROC_CALL(ExecClassChgReal),
    PROC_SLEEP(2),
    PROC_LABEL(6),
    PROC_CALL(PromoMain_ResumeMap),
    PROC_LABEL(8),
    PROC_CALL(PromoMain_OnEnd),
    PROC_END,
};

// ---- The trainee talk ----

// The messages of the five speeches (0: skipped).
struct TraineeTalk {
    u8 charId;
    u16 messages[5];
};
// Keyed by the same characters as the used rows of gTraineeTable. A character missing here would
// still go through the whole talk task, only without speeches or a face.
static const TraineeTalk kTraineeTalks[] = {
    {7, {3140, 3141, 3142, 3143, 0}},
    {18, {3144, 3145, 3146, 3147, 3148}},
    {24, {3149, 3150, 3151, 3152, 3153}},
};
constexpr int kPromoFaceX = 212, kPromoFaceY = 80, kPromoFaceDisp = 130;
constexpr int kFaceGoneY = 336, kFaceSlideStep = 4;

static PromoTalkProc* Talk(Proc* p) { return reinterpret_cast<PromoTalkProc*>(p); }

static void PromoTalk_Setup(Proc* proc) {
    PromoTalkProc* talk = Talk(proc);
    Unit* unit = GetUnitFromCharId(talk->charId);
    talk->portraitId = (u16)(UNIT_IS_VALID(unit) ? GetUnitPortraitId(unit) : 0);
    ResetFaces();
    ResetText();
    LoadUiFrameGraphics();
    LoadObjUIGfx();
    SetPromoBgPriorities();
    Proc_Start(ProcScr_SlidingWallBg, proc);
    BG_Fill(BG_GetMapBuffer(2), 0);
    BG_EnableSyncByMask(1 << 2);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | 0x1900);   // BG0, BG3, objects
    InitTalk(0x80, 3, 1);
    SetBlendConfig(BLEND_ALPHA, 14, 8, 0);
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    StartMidFadeFromBlack();
}

static const TraineeTalk* TalkOf(int charId) {
    for (const TraineeTalk& t : kTraineeTalks)
        if (t.charId == charId) return &t;
    return nullptr;
}

// Speech i (the routine's argument): a CG text box, waited for by the next step.
static void PromoTalk_Speech(Proc* proc, int i) {
    PromoTalkProc* talk = Talk(proc);
    const TraineeTalk* t = TalkOf(talk->charId);
    // With no message no text box is opened, so the PROC_WHILE after this step lets the script
    // pass. Character 7 has four messages and skips the fifth speech this way.
    if (!t || !t->messages[i]) return;
    StartCgText(22, 18, 18, 4, t->messages[i], nullptr, -1, proc);
    SetCgTextFlags(10);
    // The portrait is put up with the first speech only and stays for the others, until
    // PromoTalk_FacesSlide moves it away.
    if (i == 0) {
        StartFace(0, talk->portraitId, kPromoFaceX, kPromoFaceY, kPromoFaceDisp);
        for (int slot = 1; slot < kFaceSlotCount; slot++)
            if (FaceProc* face = gFaces[slot]) face->dispBits = 0x4000;
        gCgTextSpeakerFace = 255;
    }
}
static u32 PromoTalk_TextRuns(Proc*) { return CgTextExists() ? 1 : 0; }
// A script step calls a routine that takes nothing but the task, so each speech needs a function
// of its own with its index built in. The index must stay within the five messages.
#define TALK_SPEECH(i)                                              \
    static void PromoTalk_Speech##i(Proc* proc) { PromoTalk_Speech(proc, i); }
TALK_SPEECH(0)
TALK_SPEECH(1)
TALK_SPEECH(2)
TALK_SPEECH(3)
TALK_SPEECH(4)
#undef TALK_SPEECH

static void PromoTalk_FacesSlide(Proc* proc) {
    bool any = false;
    for (int slot = 0; slot < kFaceSlotCount; slot++) {
        FaceProc* face = gFaces[slot];
        // Starting at y 80 and moving 4 pixels a frame, the portrait reaches 336 after (336 - 80)
        // / 4 = 64 frames. The following call finds no face left to move and ends the loop.
        if (!face || face->yPos >= kFaceGoneY) continue;
        face->yPos = (s16)(face->yPos + kFaceSlideStep);
        any = true;
    }
    if (!any) Proc_Break(proc);
}

static void PromoTalk_End(Proc* proc) {
    Proc* parent = proc->parent;
    // Tells the main task that the talk is over; StartAndWaitPromoSelect accepts this state as a
    // reason to open the choice screen.
    if (parent && parent->script == ProcScr_PromoMain) Main(parent)->selState = PROMO_SEL_TALK_DONE;
    ResetDialogueScreen();
    APProc_DeleteAll();
    Proc_EndEach(ProcScr_SlidingWallBg);
    for (int bg = 1; bg <= 2; bg++) BG_SetPosition(bg, 0, 0);
    // Switches all four backgrounds and the objects back on, after PromoTalk_Setup had left only
    // three of these layers enabled.
    gLCDControlBuffer.dispcnt |= 0x1F00;
}

extern const ProcCmd ProcScr_PromoSelectEvent[] = {
    PROC_NAME("ccramify_event"),
    PROC_SLEEP(8),
    PROC_CALL(PromoTalk_Setup),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(PromoTalk_Speech0),
    PROC_WHILE(PromoTalk_TextRuns),
    PROC_CALL(PromoTalk_Speech1),
    PROC_WHILE(PromoTalk_TextRuns),
    PROC_CALL(PromoTalk_Speech2),
    PROC_WHILE(PromoTalk_TextRuns),
    PROC_CALL(PromoTalk_Speech3),
    PROC_WHILE(PromoTalk_TextRuns),
    PROC_CALL(PromoTalk_Speech4),
    PROC_WHILE(PromoTalk_TextRuns),
    PROC_REPEAT(PromoTalk_FacesSlide),
    PROC_CALL(PromoTalk_End),
    PROC_END,
};

// ---- The class-choice screen ----

extern EkrMainMini gPromoMiniAnim;
EkrMainMini gPromoMiniAnim;
// Kept outside the choice task, so whoever ends the platform must also replace or clear this
// pointer.
static Proc* gPromoPlatform;

static PromoSelectProc* FindSelect() { return Select(Proc_Find(ProcScr_PromoSelect)); }

void ChangeClassDescription(int message) {
    SetTextFont(nullptr);
    InitTalk(256, kTalkLines, 0);
    ClearTalkText();
    StartTalkMsg(2, 15, message);
    SetTalkPrintColor(0);
    SetTalkFlag(1 | 2 | 4 | 8 | 64);
    SetTalkPrintDelay(4);
}

// Copies a tilemap image whose two leading bytes hold its width and height minus one. A height
// byte of 19 means 20 rows: the stored rows 0 to 6 go to map rows 19 down to 13, and any further
// ones are left out. An image of 13 rows or fewer writes nothing. The base is added, not merged,
// so tile numbers must not overflow into the flip and palette bits.
void RegisterTsaWithOffset(u16* tilemap, const void* image, int baseTile) {
    if (!tilemap || !image) return;
    const u8* bytes = static_cast<const u8*>(image);
    int width = bytes[0] + 1, height = bytes[1] + 1;
    const u16* entries = reinterpret_cast<const u16*>(bytes + 2);
    if (width > 32) width = 32;
    // Stored bottom row first; rows height - 1 down to 13 are written.
    for (int row = height - 1, stored = 0; row >= 13; row--, stored++) {
        if (row >= 32) continue;
        // The source is stepped by the image's full width even when the copied width was cut to
        // 32, or the rows would shift against each other.
        for (int x = 0; x < width; x++) tilemap[row * 32 + x] = (u16)(entries[stored * (bytes[0] + 1) + x] + baseTile);
    }
}

static int OptionClass(Unit* unit, int classId, int j) {
    return Ostravel_PromoSlot(unit, j, Ostravel_RandoPromoChoice(unit, GetPromotionClass(classId, j)));
}

// The class of item `item` when chosen (0: none).
static int ChosenClass(Unit* unit, int item) {
    // Works out the class anew from the unit instead of reading sel->classes. For the third row
    // the trainee's third class comes first, so class 61 passes 126 on to Ostravel_PromoSlot; the
    // unit's own class is the last resort.
    int k = unit->pClassData ? unit->pClassData->number : 0;
    if (item < 2) return OptionClass(unit, k, item);
    int third = GetTraineeThirdClass(k);
    if (!third) third = Ostravel_Mv7ThirdPromo(k);
    if (!third) third = k;
    return Ostravel_PromoSlot(unit, 2, third);
}

// Fills the lists that the menu, the description and the sprite all index by row. A class of 0
// marks an empty row, whose other entries stay 0. The equipped weapon must be stored first,
// because the animation lookup below depends on it.
static void BuildOptions(PromoSelectProc* sel, Unit* unit) {
    int k = unit->pClassData ? unit->pClassData->number : 0;
    sel->weapon = (u16)GetUnitEquippedWeapon(unit);
    for (int j = 0; j < kPromoOptionMax; j++) {
        sel->classes[j] = 0;
        sel->anims[j] = 0;
        sel->descs[j] = 0;
        sel->usable[j] = 0;
    }
    for (int j = 0; j < 2; j++) sel->classes[j] = (u16)OptionClass(unit, k, j);
    if (Check3rdTraineeEnabled()) sel->classes[2] = (u16)GetTraineeThirdClass(k);
    if (int third = Ostravel_Mv7ThirdPromo(k)) sel->classes[2] = (u16)Ostravel_PromoSlot(unit, 2, third);
    for (int j = 0; j < kPromoOptionMax; j++) {
        const ClassData* cls = sel->classes[j] ? GetClassData(sel->classes[j]) : nullptr;
        if (!cls) continue;
        sel->usable[j] = LoadClassBattleSprite(&sel->anims[j], sel->classes[j], sel->weapon) ? 1 : 0;
        sel->descs[j] = (u16)Ostravel_SkillPromoDesc(unit, j, sel->classes[j], cls->descTextId);
    }
}

static Unit* SelectUnit(PromoSelectProc* sel) {
    PromoMainProc* main = MainOfSelect(sel);
    return main ? UnitOf(main) : GetUnitFromCharId(sel->charId);
}

// ---- Its menus ----

static Font gFontClassChgMenu, gFontClassChg;

static u8 ClassChgMenuItem_3rdUsability(const MenuItemDef*, int) {
    PromoSelectProc* sel = FindSelect();
    Unit* unit = sel ? SelectUnit(sel) : nullptr;
    if (!UNIT_IS_VALID(unit) || !unit->pClassData) return MENU_NOTSHOWN;
    int k = unit->pClassData->number;
    // The third row appears for either of two reasons: Ostravel_PromoSlot gives a class for it, or
    // the save's completion allows it and the unit's class has an entry in GetTraineeThirdClass.
    if (Ostravel_PromoSlot(unit, 2, Ostravel_Mv7ThirdPromo(k))) return MENU_ENABLED;
    if (!Check3rdTraineeEnabled()) return MENU_NOTSHOWN;
    return GetTraineeThirdClass(k) ? MENU_ENABLED : MENU_NOTSHOWN;
}

static void ClassChgMenuItem_OnTextDraw(MenuProc*, MenuItemProc* item) {
    PromoSelectProc* sel = FindSelect();
    if (!sel) return;
    const ClassData* cls = GetClassData(sel->classes[item->listIndex]);
    Text_SetCursor(&item->text, 8);
    Text_SetColor(&item->text, item->availability == MENU_DISABLED ? 1 : item->def->colour);
    if (cls) Text_DrawString(&item->text, GetStringFromIndex(cls->nameTextId));
    PutText(&item->text, gBG0TilemapBuffer + item->y * 32 + item->x);
    BG_EnableSyncByMask(1);
}

static void ClassChgMenuItem_OnChange(MenuProc*, MenuItemProc* item) {
    PromoSelectProc* sel = FindSelect();
    if (!sel) return;
    // Only starts the slide. The name and the description change at once, while the old sprite
    // stays until the platform has left the screen and LoadBattleSpritesForBranchScreen loads the
    // new one.
    sel->slide = PROMO_SLIDE_OUT;
    sel->shown = item->listIndex;
    ChangeClassDescription(sel->descs[sel->shown]);
}

extern const MenuDef Menu_PromoSubConfirm;

static u8 ClassChgMenuItem_OnSelect(MenuProc* menu, MenuItemProc* item) {
    PromoSelectProc* sel = FindSelect();
    // A choice is refused while the platform is moving, so the confirmation opens only once the
    // shown class's sprite has come to rest.
    if (!sel || sel->slide != PROMO_SLIDE_IDLE) return 0;
    PromoMainProc* main = MainOfSelect(sel);
    Unit* unit = SelectUnit(sel);
    if (!main || !UNIT_IS_VALID(unit)) return 0;
    int target = ChosenClass(unit, item->listIndex);
    // Stored before the player has confirmed. That has no effect by itself, because the main task
    // uses target only from label 5; after a No, the next choice overwrites it.
    main->target = (u8)target;
    if ((target == 29 || target == 30) && (unit->state & US_IN_BALLISTA)) TryRemoveUnitFromBallista(unit);
    InitTextFont(&gFontClassChg, HlvPtr<void>(kFontClassChgVram), kFontClassChgTile, kPromoFontPalette);
    // Blanks the area at column 9, row 4 in which the confirmation is about to open. This may
    // erase part of the class menu, which is why PromoSubConfirm_OnEnd redraws it.
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++) gBG0TilemapBuffer[(4 + y) * 32 + 9 + x] = 0;
    BG_EnableSyncByMask(1);
    StartMenuAt(&Menu_PromoSubConfirm, MenuRect{9, 4, 6, 0}, AsProc(menu));
    return MENU_ACT_SKIPCURSOR | MENU_ACT_SND6A;
}

static void EndPromoEffects() {
    EndEkrMainMini(&gPromoMiniAnim);
    if (gPromoPlatform) Proc_End(gPromoPlatform);
    // Clearing the pointer keeps a later call from ending a task that is already gone.
    gPromoPlatform = nullptr;
    Proc_EndEach(ProcScr_EfxAnimeDrv);
}

static u8 ClassChgMenuSelOnPressB(MenuProc*, MenuItemProc*) {
    PromoSelectProc* sel = FindSelect();
    PromoMainProc* main = sel ? MainOfSelect(sel) : nullptr;
    int kind = main ? KindOf(main) : PROMO_KIND_BMAP;
    // Returning 0 ignores the button. Trainees cannot back out of their promotion, and
    // Ostravel_Mv7PromoNoCancel can impose the same on the other kinds.
    if (kind == PROMO_KIND_TRAINEE || Ostravel_Mv7PromoNoCancel()) return 0;
    Proc_EndEach(ProcScr_ClassChgMenuSel);
    // Label 2 begins the cancel steps. The loop before it never breaks by itself, so this jump is
    // the only way there.
    if (sel) Proc_Goto(AsProc(sel), 2);
    return MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6B;
}

static const MenuItemDef kPromoSelItems[] = {
    {nullptr, 0, kPromoMenuHelpMsg, 0, 0, {}, MenuAlwaysEnabled, ClassChgMenuItem_OnTextDraw, ClassChgMenuItem_OnSelect,
     nullptr, ClassChgMenuItem_OnChange, nullptr},
    {nullptr, 0, kPromoMenuHelpMsg, 0, 0, {}, MenuAlwaysEnabled, ClassChgMenuItem_OnTextDraw, ClassChgMenuItem_OnSelect,
     nullptr, ClassChgMenuItem_OnChange, nullptr},
    {nullptr, 0, kPromoMenuHelpMsg, 0, 0, {}, ClassChgMenuItem_3rdUsability, ClassChgMenuItem_OnTextDraw,
     ClassChgMenuItem_OnSelect, nullptr, ClassChgMenuItem_OnChange, nullptr},
    {},
};
extern const MenuDef gMenuDef_PromoSel = {
    {1, 1, 12, 0}, 0, {}, kPromoSelItems, nullptr, nullptr, nullptr, ClassChgMenuSelOnPressB, nullptr, MenuStdHelpBox,
};

static void PromoSubConfirm_OnEnd(MenuProc*) {
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++) {
            gBG0TilemapBuffer[(4 + y) * 32 + 9 + x] = 0;
            // Clearing these rows of background 2 leaves the class-change panel alone, since
            // RegisterTsaWithOffset writes from row 13 down and this area ends at row 9.
            gBG2TilemapBuffer[(4 + y) * 32 + 9 + x] = 0;
        }
    BG_EnableSyncByMask(1 | 4);
    PromoSelectProc* sel = FindSelect();
    if (!sel || !sel->menu) return;
    // The confirmation switched to its own font, so the class menu's must be made current again
    // before its rows are redrawn.
    SetTextFont(&gFontClassChgMenu);
    RedrawMenu(sel->menu);
}

static u8 PromoSubConfirmMenuOnSelect(MenuProc*, MenuItemProc* item) {
    if (item->listIndex != 0) return MENU_ACT_SKIPCURSOR | MENU_ACT_END | MENU_ACT_SND6A;   // No
    PromoSelectProc* sel = FindSelect();
    PromoMainProc* main = sel ? MainOfSelect(sel) : nullptr;
    EndAllMenus();
    EndPromoEffects();
    if (main) {
        // Ends the choice task, which had been blocking the main one, and thereby lets the jump to
        // label 5 take effect. From here on sel must not be touched.
        EndAllProcChildren(AsProc(main));
        Proc_Goto(AsProc(main), 5);
    }
    return MENU_ACT_SKIPCURSOR;
}

static const MenuItemDef kPromoConfirmItems[] = {
    {nullptr, kPromoYesMsg, 0, 0, 0, {}, MenuAlwaysEnabled, nullptr, PromoSubConfirmMenuOnSelect, nullptr, nullptr,
     nullptr},
    {nullptr, kPromoNoMsg, 0, 0, 0, {}, MenuAlwaysEnabled, nullptr, PromoSubConfirmMenuOnSelect, nullptr, nullptr,
     nullptr},
    {},
};
extern const MenuDef Menu_PromoSubConfirm = {
    {9, 4, 6, 0}, 1, {}, kPromoConfirmItems, nullptr, PromoSubConfirm_OnEnd, nullptr, MenuCancelSelect, nullptr,
    MenuStdHelpBox,
};

static void ClassChgMenuSel_Open(Proc* proc) {
    PromoSelectProc* sel = FindSelect();
    InitTextFont(&gFontClassChgMenu, HlvPtr<void>(kFontClassChgMenuVram), kFontClassChgMenuTile, kPromoFontPalette);
    MenuProc* menu = StartMenu(&gMenuDef_PromoSel, proc);
    // PromoSubConfirm_OnEnd needs this pointer to redraw the class menu.
    if (sel) sel->menu = menu;
}

extern const ProcCmd ProcScr_ClassChgMenuSel[] = {
    PROC_NAME("CCRamifyMenuSelect"),
    PROC_SLEEP(6),
    PROC_CALL(ClassChgMenuSel_Open),
    PROC_BLOCK,
    PROC_END,
};

// ---- The choice task ----

static void StartClassChgBattleAnim(PromoSelectProc* sel, Unit* unit) {
    // The previous sprite goes first, so that none remains on the platform if one of the early
    // returns below is taken.
    EndEkrMainMini(&gPromoMiniAnim);
    int classId = sel->classes[sel->shown];
    if (!classId) return;
    // The animation is looked up on a copy of the unit carrying the new class; the real unit keeps
    // its class until ExecUnitPromotion.
    Unit copy = *unit;
    copy.pClassData = GetClassData(classId);
    if (!copy.pClassData) return;
    int index = 0;
    const BattleAnimDef* anims = static_cast<const BattleAnimDef*>(copy.pClassData->battleAnims);
    int anim = anims ? GetBattleAnimationId(&copy, anims, sel->weapon, &index) : -1;
    anim = Ostravel_BanimFallback(anim, &copy, anims, sel->weapon);
    int charId = unit->pCharacterData ? unit->pCharacterData->number : 1;
    Ostravel_RandoCharaEnsure(1, charId - 1, classId, anim, unit);
    if (anim < 0) return;   // nothing to show
    EkrMainMini* mini = &gPromoMiniAnim;
    memset(mini, 0, sizeof *mini);
    // Must use the same offset of 40 as MovePlatform, or the sprite would jump with the first step
    // of the slide.
    mini->x = (s16)(sel->platformX + 40);
    mini->y = kAnimY;
    mini->bid = (u16)anim;
    mini->roundType = 6;
    mini->paletteIndex = 0;
    mini->paletteSlot = 2;
    mini->oam2Base = 384;
    mini->facingRight = 1;
    // The buffers lie one after the other in a single work area, and the distance to the next
    // offset is the room each one has: 0x2000 bytes for the modes, 0x5800 for the script and 0xA0
    // for the palette, which is five banks of 32 bytes.
    mini->modesBuf = HlvPtr<u8>(kClassReelWorkArea + 0x38);
    mini->scriptBuf = HlvPtr<u8>(kClassReelWorkArea + 0x2038);
    mini->paletteBuf = HlvPtr<u16>(kClassReelWorkArea + 0x7838);
    mini->imageBuf = HlvPtr<u8>(kClassReelWorkArea + 0x78D8);
    NewEkrUnitMainMini(mini);
    EkrMainMini_SetAnimLayer(mini, 6);
}

static void MovePlatform(PromoSelectProc* sel, int x) {
    sel->platformX = (s16)x;
    // The sprite exists only while its task does; with no animation loaded, only the stored
    // position moves.
    if (gPromoMiniAnim.proc) EkrMainMini_SetAnimPosition(&gPromoMiniAnim, x + 40, kAnimY);
}

static void DrawLargeClassName(PromoSelectProc* sel) {
    const ClassData* cls = GetClassData(sel->classes[sel->shown]);
    if (!cls) return;
    char name[64];
    GetClassReelName(cls->number, name, (int)sizeof name);
    int x = kNameX;
    // Places up to 20 letters by their own widths. A character without a glyph leaves a gap of 4
    // pixels, one without a sprite takes no room. A glyph with left 2 and right 12 is drawn at x -
    // 4 and moves x on by 10.
    for (int n = 0; name[n] && n < kNameMax; n++) {
        const ClassDisplayGlyph* g = GetClassDisplayFontInfo((u8)name[n]);
        if (!g) {
            x += 4;
            continue;
        }
        if (!g->sprite) continue;
        // Palette bank 4 in the last argument matches the object palettes that
        // Make6C_PromotionMenuSelect loads, at 0x200 + 4 * 32.
        PutSprite(4, x - g->left - 2, g->yOffset + 6, g->sprite, 0x4080);
        x += g->right - g->left;
    }
}

static void Make6C_PromotionMenuSelect(Proc* proc) {
    PromoSelectProc* sel = Select(proc);
    PromoMainProc* main = MainOfSelect(sel);
    if (main) main->selState = PROMO_SEL_SETUP;
    Unit* unit = main ? UnitOf(main) : nullptr;
    sel->charId = (u16)(main ? main->charId : 0);
    sel->menu = nullptr;
    sel->terrain = kPromoPlatformTerrain;
    sel->platformX = kPlatformOutX;
    sel->frame = 0;
    sel->namePos = 120;
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(7);
    LoadUiFrameGraphics();
    LoadObjUIGfx();
    // Clears what an earlier visit left, because the next StartClassChgBattleAnim begins by ending
    // whatever this structure describes.
    memset(&gPromoMiniAnim, 0, sizeof gPromoMiniAnim);
    // The class-change panel: its tiles at BG2's tile base + 0x3000, its tilemap image below.
    if (const void* img = FindContentAsset("Img_ClassChgPanel")) {
        Decompress(img, HlvPtr<void>(GetBackgroundTileDataOffset(2) + 0x06000000 + 0x3000));
        RegisterTsaWithOffset(BG_GetMapBuffer(2), FindContentAsset("Tsa_ClassChgPanel"), kPanelBaseTile);
        if (const void* pal = FindContentAsset("Pal_ClassChgPanel")) CopyToPaletteBuffer(pal, 0x20 * 1, 0x20);
    } else {
        PORT_LOG_LIMITED(1, "[promo] the content set gives no Img_ClassChgPanel: no panel is drawn\n");
    }
    gPromoPlatform = NewEkrTerrainfx(nullptr);
    if (UNIT_IS_VALID(unit)) BuildOptions(sel, unit);
    // With the platform already at its outer position, the first frame of the loop counts as
    // having slid out. It loads the first class's sprite at once and turns to sliding in.
    sel->slide = PROMO_SLIDE_OUT;
    sel->shown = 0;
    Decompress(HlvPtr<const void>(kRomImgClassNameLetters), HlvPtr<void>(0x06010000));
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClassNameLetters), 0x200 + 4 * 32, 2 * 32);
    // Started after BuildOptions, because the menu's rows read their classes from the lists.
    Proc_Start(ProcScr_ClassChgMenuSel, proc);
    if (main && KindOf(main) == PROMO_KIND_PREP_ITEM) {
        Proc_EndEach(ProcScr_SlidingWallBg);
        Proc_Start(ProcScr_SlidingWallBg, proc);
    }
}

static void PromoSelect_TalkSetup(Proc* proc) {
    PromoSelectProc* sel = Select(proc);
    ChangeClassDescription(sel->descs[0]);
    SetPromoBgPriorities();
    // All four backgrounds get priority 1, and the hardware then puts the lower number in front,
    // so background 0 with the menu's text lies over the panel on background 2.
    for (int bg = 0; bg < 4; bg++) {
        gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | 1);
    }
}

static void LoadBattleSpritesForBranchScreen(Proc* proc) {
    PromoSelectProc* sel = Select(proc);
    Unit* unit = SelectUnit(sel);
    if (sel->slide == PROMO_SLIDE_OUT) {
        int x = sel->platformX + kSlideStep;
        // The way out is clamped to exactly 280, whatever position a cursor move interrupted.
        // Here, out of sight, the sprite and the platform are replaced before the slide turns
        // round.
        if (x >= kPlatformOutX) {
            MovePlatform(sel, kPlatformOutX);
            if (UNIT_IS_VALID(unit)) StartClassChgBattleAnim(sel, unit);
            if (gPromoPlatform) Proc_End(gPromoPlatform);
            gPromoPlatform = NewEkrTerrainfx(nullptr);
            sel->slide = PROMO_SLIDE_IN;
        } else {
            MovePlatform(sel, x);
        }
    } else if (sel->slide == PROMO_SLIDE_IN) {
        int x = sel->platformX - kSlideStep;
        // The first step at or below 130 ends the slide and is not clamped: from 280 it takes 13
        // steps of 12 and stops at 280 - 156 = 124. The way back out takes 13 steps too and meets
        // 280 exactly.
        if (x <= kPlatformRestX) {
            MovePlatform(sel, x);
            sel->slide = PROMO_SLIDE_IDLE;
        } else {
            MovePlatform(sel, x);
        }
    }
    // Releases the animation whenever it is found waiting, so it does not stay held on this
    // screen.
    if (gPromoMiniAnim.proc && EkrMainMini_CheckBlocking(&gPromoMiniAnim)) EkrMainMini_EndBlock(&gPromoMiniAnim);
    DrawLargeClassName(sel);
    if (sel->frame < 255) sel->frame++;
}

static void PromoSelect_Cancel(Proc* proc) {
    PromoSelectProc* sel = Select(proc);
    PromoMainProc* main = MainOfSelect(sel);
    int kind = main ? KindOf(main) : PROMO_KIND_BMAP;
    // The choice task will itself be ended by PromoSelect_EndAll and cannot fade the map back in.
    // Its end callback starts a separate task for that, outside the promotion's own tasks.
    if (kind == PROMO_KIND_BMAP) Proc_SetEndCb(proc, [](Proc*) { Proc_Start(ProcScr_PromoSelectEnd, PROC_TREE(3)); });
    StartMidFadeToBlack();
}

static void PromoSelect_EndAll(Proc* proc) {
    PromoSelectProc* sel = Select(proc);
    PromoMainProc* main = MainOfSelect(sel);
    PromoHandlerProc* handler = main ? HandlerOf(main) : nullptr;
    int kind = main ? KindOf(main) : PROMO_KIND_BMAP;
    EndAllMenus();
    EndPromoEffects();
    // Taken before anything is ended, since the handler is the only link to the task that asked
    // for the promotion.
    Proc* user = handler ? AsProc(handler)->parent : nullptr;
    if (kind == PROMO_KIND_BMAP) {
        // Withdraws the unit's action and sends the user task to its label 2. The map, the unit
        // sprites and the active unit's moving sprite are then built up again, because
        // StartBmPromotion had put them away.
        gActionData.unitActionType = 0;
        if (user) Proc_Goto(user, 2);
        BMapDispResume();
        RefreshBMapGraphics();
        RefreshEntityBmMaps();
        RenderBmMap();
        RefreshUnitSprites();
        EndAllMus();
        if (gActiveUnit) StartMu(gActiveUnit);
    }
    // The handler ends the main task and this one with it.
    if (handler) Proc_End(AsProc(handler));
    else if (main) Proc_End(AsProc(main));
    else Proc_End(proc);
}

extern const ProcCmd ProcScr_PromoSelect[] = {
    PROC_NAME("ccramify"),
    PROC_CALL(StartMidFadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Make6C_PromotionMenuSelect),
    PROC_SLEEP(6),
    PROC_CALL(PromoSelect_TalkSetup),
    PROC_CALL(StartMidFadeFromBlack),
    PROC_REPEAT(LoadBattleSpritesForBranchScreen),
    PROC_LABEL(2),
    PROC_CALL(PromoSelect_Cancel),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(PromoSelect_EndAll),
    PROC_END,
};

extern const ProcCmd ProcScr_PromoSelectEnd[] = {
    PROC_NAME("ccramify_end"),
    PROC_CALL(StartMidFadeFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_END,
};

void StartPromoClassSelect(Proc* main) { Proc_StartBlocking(ProcScr_PromoSelect, main); }

// ---- Applying the change ----

struct ClassChgRealProc {
    u8 header[41];
    u8 pad29[3];
    s32 lock;   // 0x2C: the game lock when the scene started
};
// The structure is laid over a general task, so it must not be larger than one.
static_assert(offsetof(ClassChgRealProc, lock) == 0x2C && sizeof(ClassChgRealProc) <= sizeof(Proc));

static u32 MusicChangeRuns(Proc*) { return MusicProc4Exists() ? 1 : 0; }

static void ClassChgExecPromotionReal(Proc* proc) {
    ClassChgRealProc* real = reinterpret_cast<ClassChgRealProc*>(proc);
    Proc* parent = proc->parent;
    PromoMainProc* main = parent && parent->script == ProcScr_PromoMain ? Main(parent) : nullptr;
    Unit* unit = main ? UnitOf(main) : nullptr;
    // Without a valid unit or a class the task ends here, which also unblocks the main task.
    if (!UNIT_IS_VALID(unit) || !main->target) {
        Proc_End(proc);
        return;
    }
    // Recorded before BeginBattleAnimations, as ClassChgReal_WaitLock takes the return to this
    // very value as the sign that the scene is over. Read any later, it could already include the
    // scene's own lock.
    real->lock = GetGameLock();
    // Switches off both windows and the object window, so that none of them cuts into the scene.
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    ExecUnitPromotion(unit, main->target, -1);
    // Trainees get the preparations flag as well; only the map kind goes without it.
    gBattleStats.config = KindOf(main) == PROMO_KIND_BMAP ? BATTLE_CONFIG_PROMOTION
                                                          : BATTLE_CONFIG_PROMOTION | BATTLE_CONFIG_PROMOTION_PREP;
    PORT_LOG_LIMITED(8, "[promo] character %d promoted to class %d (level %d)\n", main->charId, main->target,
                     unit->level);
    BeginBattleAnimations();
}

static void ClassChgReal_WaitLock(Proc* proc) {
    if (GetGameLock() == reinterpret_cast<ClassChgRealProc*>(proc)->lock) Proc_Break(proc);
}

extern const ProcCmd ProcScr_ClassChgReal[] = {
    PROC_NAME("ClassChgReal"),
    PROC_WHILE(MusicChangeRuns),
    PROC_CALL(ClassChgExecPromotionReal),
    PROC_REPEAT(ClassChgReal_WaitLock),
    PROC_SLEEP(8),
    PROC_SLEEP(5),
    PROC_WHILE(MusicChangeRuns),
    PROC_END,
};

// Clears away the talk or choice screen, starts the change and uses up the item. Starting the
// blocking child does not pause this function: the lines after it run in the same call, and only
// the main task's next script step waits.
void ExecClassChgReal(Proc* proc) {
    PromoMainProc* main = Main(proc);
    gCgTextSpeakerFace = 255;
    EndCgText();
    ResetDialogueScreen();
    APProc_DeleteAll();
    Proc_EndEach(ProcScr_SlidingWallBg);
    for (int bg = 0; bg < 4; bg++) gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | bg);
    // Darkening every layer by 16 sixteenths keeps the screen black while the graphics are
    // exchanged.
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    // Has to come before the start below, or it would end the new child too.
    EndAllProcChildren(proc);
    Proc_StartBlocking(ProcScr_ClassChgReal, proc);
    PromoHandlerProc* handler = HandlerOf(main);
    // Trainees have no item to pay with, and slot -1 marks a promotion that came without one.
    if (handler && handler->kind != PROMO_KIND_TRAINEE && handler->slot != -1) {
        Unit* unit = UnitOf(main);
        if (UNIT_IS_VALID(unit) && handler->slot >= 0 && handler->slot < 5) {
            const int before = unit->items[handler->slot];
            UnitUpdateUsedItem(unit, handler->slot);
            const int after = unit->items[handler->slot];
            // An item word holds the number in its low byte and the uses above it: 0x0258 is item
            // 88 with 2 uses. If the slot holds another number afterwards, the item is gone and 0
            // is logged.
            PORT_LOG_LIMITED(8, "[promo] item %d in slot %d: %d uses, now %d\n", before & 0xFF, handler->slot,
                             before >> 8, (after & 0xFF) == (before & 0xFF) ? after >> 8 : 0);
        }
    }
}
