// Scripted battles and promotions.
#include "game/event/evcmd_battle.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "game/ai/aidecide.h"
#include "game/ai/aiphase.h"
#include "game/banim/banim.h"
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/item.h"
#include "game/bmap/itemeffect.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/event/event.h"
#include "game/event/evneeds.h"
#include "game/event/evscr.h"
#include "port/hlv_globals.h"
#include "port/log.h"

// Runs the battles and promotions an event script asks for and holds the event engine until they
// are over. Event3F_ScriptBattle turns the slot queue into hit records, looks up both units and
// passes them to StartEventBattle, which fills the two battle copies and then either starts a
// presentation or writes the HP back at once. For a shown battle or a promotion a blocking task is
// started beforehand; it remembers the game-lock count and runs a clean-up function when the count
// is back at that value. The registered hit list, gEventBattleScripted and the attacker's
// set-aside item are globals, and both the shown and the unshown path have to reset them.
static const u16* Cmd(EventEngineProc* engine) { return engine->pc; }

// The engine's mark while a battle or promotion it started runs (6 otherwise).
constexpr int kEngineMarkBattle = 7;
constexpr int kEngineMarkNormal = 6;

// ---- The scripted hit list ----

int BuildEventBattleHits(BattleHit* out, int room) {
    int count = gEventSlots[EVSLOT_QUEUE_COUNT];
    if (count < 0) count = 0;
    if (count > kEventSlotQueueMax) count = kEventSlotQueueMax;
    // Clearing the whole array first leaves the end record with no attributes and no HP change,
    // because only its info field is written below.
    memset(out, 0, sizeof(BattleHit) * room);
    int n = 0;
    for (int i = 0; i < count; i++) {
        u32 entry = (u32)gEventSlotQueue[i];
        int who = entry & 0xFF;
        if (who == kEventHitListEnd) break;
        // Tested before a hit is written, so the last record stays free for the end mark: with
        // room for 10, hits fill 0 to 8 and the mark goes into 9. It follows the 255 test, so a
        // list that ends exactly there is not reported as cut.
        if (n == room - 1) {
            PORT_LOG_LIMITED(4, "[event] a scripted battle lists %d hits; only the first %d are fought\n", count,
                             room - 1);
            break;
        }
        BattleHit& hit = out[n];
        // An entry of 0x00010501 gives attributes 1, an HP change of 5 and the retaliation bit,
        // since its low byte is 1. Byte 1 is signed, so 0xFF there is a change of -1.
        hit.attributes = (entry >> 16) & 0xFFFF;
        hit.hpChange = (s8)((entry >> 8) & 0xFF);
        hit.info = (n == 0 ? BATTLE_HIT_INFO_BEGIN : 0) | (who == kEventHitDefender ? BATTLE_HIT_INFO_RETALIATION : 0);
        n++;
    }
    // For an empty queue this is record 0, and the list is an end mark alone.
    out[n].info = BATTLE_HIT_INFO_END;
    return n;
}

// ---- Generating the battle ----

static void EvtBattleGenerate(Unit* attacker, Unit* defender, u16 config) {
    // Assigned, not or-ed, so flags of an earlier battle are dropped. Both copies are then filled
    // again from the units, which is why a second call after a weapon swap picks up the new item.
    gBattleStats.config = config;
    InitBattleUnit(&gBattleActor, attacker);
    InitBattleUnit(&gBattleTarget, defender);
    BattleGenerateFromCopies(attacker, defender, -1);
    BattleUnitTargetCheckCanCounter(&gBattleTarget);
    BattleUnitTargetSetEquippedWeapon(&gBattleTarget);
}

void EvtBattleGenerateReal(Unit* attacker, Unit* defender) { EvtBattleGenerate(attacker, defender, BATTLE_CONFIG_REAL); }

void EvtBattleGenerateBallistaReal(Unit* attacker, Unit* defender) {
    EvtBattleGenerate(attacker, defender, BATTLE_CONFIG_REAL | BATTLE_CONFIG_BALLISTA);
}

// -1 means that nothing is set aside. The mark is reset even for a null attacker, so a second call
// changes nothing.
static void RestoreBackedUpItem(Unit* attacker) {
    if (ItemBackupEvtBattle != -1 && attacker) attacker->items[0] = (u16)ItemBackupEvtBattle;
    ItemBackupEvtBattle = -1;
}

// The attacker of the battle now set up (its unit, found by the battle copy's index).
static Unit* BattleActorUnit() { return GetUnit(gBattleActor.unit.index); }
static Unit* BattleTargetUnit() { return GetUnit(gBattleTarget.unit.index); }

static void StartScriptBattleAnim(bool mapAnimation) {
    BmMapFill(gBmMapMovement, 255);
    RenderBmMap();
    // The order of the test matters: the battle scene is prepared only when the map animation was
    // not asked for, and a 0 from that call falls back to the map animation.
    if (!mapAnimation && PrepareBattleGraphicsForMapBattle()) {
        SetBanimLinkArenaFlag(0);
        BeginAnimsOnBattleAnimations();
    } else {
        EndAllMus();
        RenderBmMap();
        BeginBattleMapAnims();
        gBattleStats.config |= BATTLE_CONFIG_MAPANIMS;
    }
}

// Expects two valid units, which Event3F_ScriptBattle checks, and reads the attacker's first item
// straight away. When `shown` is set the waiting task must already be running, because the
// clean-up after the presentation is left to it.
void StartEventBattle(Unit* attacker, Unit* defender, bool ballista, bool shown, int item, const BattleHit* hits,
                      bool mapAnimation) {
    gEventBattleScripted = 1;
    // Registered before any of the generating calls below.
    SetScriptedBattle(hits);

    bool staffFirst = GetItemType(attacker->items[0]) == ITYPE_STAFF;
    if (item || staffFirst) {
        BattleInitItemEffect(attacker, -1);
        BattleInitItemEffectTarget(defender);
    } else if (ballista) {
        EvtBattleGenerateBallistaReal(attacker, defender);
    } else {
        EvtBattleGenerateReal(attacker, defender);
    }
    gBattleActor.weapon = gBattleActor.weaponBefore = (u16)GetUnitEquippedWeapon(attacker);
    gBattleTarget.weapon = gBattleTarget.weaponBefore = (u16)GetUnitEquippedWeapon(defender);
    // Reset before a swap can happen, so that an item left from an earlier battle is never put
    // into this attacker's first slot.
    ItemBackupEvtBattle = -1;

    bool copied = false, generatedAgain = false;
    int shownItem = Ostravel_RandoEventBattleItem(attacker, item);
    if (shownItem) {
        switch (GetItemType(shownItem)) {
        case 0: case 1: case 2: case 3: case 5: case 6: case 7: case 11: {
            // A weapon: the attacker really holds it for the fight, its first item kept aside.
            ItemBackupEvtBattle = attacker->items[0];
            attacker->items[0] = (u16)MakeNewItem(shownItem);
            // The copies made above still hold the old first item, so the battle is generated once
            // more with the new one in place.
            if (ballista)
                EvtBattleGenerateBallistaReal(attacker, defender);
            else
                EvtBattleGenerateReal(attacker, defender);
            gBattleActor.weapon = gBattleActor.weaponBefore = attacker->items[0];
            gBattleTarget.weapon = gBattleTarget.weaponBefore = attacker->items[0];
            // Keeps the hit-list rebuild further down from wiping the hits just generated.
            generatedAgain = true;
            break;
        }
        case 4: case 9: case 10: case 12: case 255: {
            // Adds one to the high byte, so 0x4B becomes 0x14B. The item goes into the battle
            // copies alone; the attacker's own items are not touched and nothing needs restoring.
            u16 shownWeapon = (u16)(shownItem + 0x100);
            gBattleActor.weapon = gBattleActor.weaponBefore = shownWeapon;
            gBattleTarget.weapon = gBattleTarget.weaponBefore = shownWeapon;
            if (shownItem >= 125 && shownItem <= 128) gBattleStats.config = BATTLE_CONFIG_DANCERING;
            if (hits) {
                ClearBattleHits();
                int n = 0;
                while (n < kBattleHitMax - 1) {
                    gBattleHitArrayPc[n] = hits[n];
                    if (hits[n].info & BATTLE_HIT_INFO_END) break;
                    n++;
                }
                // The iterator is put on the copied end record: after three hits that is index 3.
                // If no end was found it is held at the last but one record, which leaves one more
                // inside the array.
                gBattleHitIterator = &gBattleHitArrayPc[n < kBattleHitMax - 1 ? n : kBattleHitMax - 2];
                BattleHitTerminate();
                copied = true;
            }
            break;
        }
        default: break;
        }
    }
    // Comes after the last generating call, so a broken-weapon mark set there does not survive.
    gBattleActor.weaponBroke = 0;
    gBattleTarget.weaponBroke = 0;
    // An item use left as set up has a cleared hit list that nothing ends (the item's own effect,
    // which would end it, does not run here): the scene would read ten empty hits without an
    // end and wait for ever. The script's hits are copied in when it gave some; else the list
    // holds the use alone, as the item's own effect leaves it.
    if ((item || staffFirst) && !copied && !generatedAgain) {
        ClearBattleHits();
        int n = 0;
        while (hits && n < kBattleHitMax - 2 && !(hits[n].info & BATTLE_HIT_INFO_END)) {
            gBattleHitArrayPc[n] = hits[n];
            n++;
        }
        // Here the iterator is put on the last hit: three hits give index 2, while none or one
        // give index 0.
        gBattleHitIterator = &gBattleHitArrayPc[n > 1 ? n - 1 : 0];
        BattleHitTerminate();
    }

    if (shown) {
        UnitBeginAction(attacker);
        if (gActiveUnit) {
            HideUnitSprite(gActiveUnit);
            StartMu(gActiveUnit);
        }
        SetAutoMuDefaultFacing();
        gActionData.unitActionType = (staffFirst || copied) ? UNIT_ACTION_STAFF : UNIT_ACTION_COMBAT;
        StartScriptBattleAnim(mapAnimation);
        gAiDecision.destX = (u8)attacker->xPos;
        gAiDecision.destY = (u8)attacker->yPos;
    } else {
        // An unshown battle has no waiting task, so the HP, the globals and the swapped item are
        // settled here.
        attacker->curHP = gBattleActor.unit.curHP;
        defender->curHP = gBattleTarget.unit.curHP;
        gEventBattleScripted = 0;
        SetScriptedBattle(nullptr);
        RestoreBackedUpItem(attacker);
    }
}

// Takes no arguments because it runs from the waiting task; it finds both units again through the
// indices in the battle copies.
void EventBattleReloadBmStatus() {
    Unit* actor = BattleActorUnit();
    Unit* target = BattleTargetUnit();
    for (Unit* unit : {actor, target}) {
        if (!UNIT_IS_VALID(unit)) continue;
        const BattleUnit& bu = unit == actor ? gBattleActor : gBattleTarget;
        unit->curHP = bu.unit.curHP;
    }
    SetScriptedBattle(nullptr);
    gEventBattleScripted = 0;
    AiRefreshMap();
    RestoreBackedUpItem(actor);
    for (Unit* unit : {actor, target}) {
        if (!UNIT_IS_VALID(unit)) continue;
        // Cleared on both sides, so neither unit stays unselectable after a scripted fight, even
        // one that was so before it.
        unit->state &= ~US_UNSELECTABLE;
        // A unit the battle leaves at 0 HP is gone from the map, whether the map animation or
        // the battle scene faded it out or the battle was passed over.
        if (unit->curHP == 0) unit->state |= US_HIDDEN | US_DEAD;
    }
    // Has to follow the state changes above, so that the grids and sprites no longer show a unit
    // that has just died.
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

// ---- The waiting tasks ----

struct EventBattleWaitProc {
    // A view laid over a Proc: 41 header bytes and 3 of padding put `engine` at 44, or 0x2C. The
    // assertion below stops the build if the layout shifts or outgrows a Proc.
    u8 header[41];
    u8 pad29[3];
    EventEngineProc* engine;   // 0x2C
    s32 lockCount;             // 0x30: the game lock when the battle started
};
static_assert(offsetof(EventBattleWaitProc, engine) == 0x2C && sizeof(EventBattleWaitProc) <= sizeof(Proc));

// Polls the lock count. The clean-up runs before the engine's mark is reset and the task leaves
// its loop, so the script resumes on restored state.
static void EventBattleWait_Loop(Proc* proc, void (*after)()) {
    EventBattleWaitProc* wait = reinterpret_cast<EventBattleWaitProc*>(proc);
    if (GetGameLock() != wait->lockCount) return;
    after();
    if (wait->engine) Proc_SetMark(reinterpret_cast<Proc*>(wait->engine), kEngineMarkNormal);
    Proc_Break(proc);
}
static void ScriptBattleDeamon_Loop(Proc* proc) { EventBattleWait_Loop(proc, EventBattleReloadBmStatus); }
static void EventPromoteUnit_Loop(Proc* proc) { EventBattleWait_Loop(proc, EventPromote_RestoreDisplay); }

const ProcCmd ProcScr_ScriptBattleDeamon[] = {
    PROC_NAME("E_BATTLE"),
    PROC_REPEAT(ScriptBattleDeamon_Loop),
    PROC_END,
};
const ProcCmd ProcScr_EventPromoteUnit[] = {
    PROC_NAME("E_PROMOTE"),
    PROC_REPEAT(EventPromoteUnit_Loop),
    PROC_END,
};

// Call this before the presentation starts. If the count is 1 here and the presentation raises it
// to 2, the task ends when it is 1 again; saved afterwards, the 2 would match at once.
static void StartEventBattleWait(const ProcCmd* script, EventEngineProc* engine) {
    Proc* proc = Proc_StartBlocking(script, reinterpret_cast<Proc*>(engine));
    EventBattleWaitProc* wait = reinterpret_cast<EventBattleWaitProc*>(proc);
    wait->engine = engine;
    wait->lockCount = GetGameLock();
    Proc_SetMark(reinterpret_cast<Proc*>(engine), kEngineMarkBattle);
}

// ---- Commands ----

// A character argument of the battle command: a negative one names the unit on slot 0xB's tile.
static Unit* BattleUnitArgument(int parameter) {
    return GetUnitStructFromEventParameter(parameter < 0 ? EVCHAR_AT_POSITION : parameter);
}

int Event3F_ScriptBattle(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    int sub = EvCmdSubcode(cmd);
    const BattleHit* hits = nullptr;
    if (gEventSlots[EVSLOT_QUEUE_COUNT] > 0) {
        BuildEventBattleHits(gEventBattleHits, kBattleHitMax);
        hits = gEventBattleHits;
    }
    // Subcode 2 fights nothing. It registers the list for later, or null when the queue is empty.
    if (sub == 2) {
        SetScriptedBattle(hits);
        return EVC_ADVANCE_CONTINUE;
    }
    // With 2 dealt with, the mask lets through 0 and 1 alone: 3 & 0xE is 2 and is refused. Subcode
    // 1 asks for the map animation.
    if (sub & 0xE) return EVC_ERROR;

    Unit* attacker = BattleUnitArgument(EvCmdArg(cmd, 1));
    Unit* defender = BattleUnitArgument(EvCmdArg(cmd, 2));
    if (!UNIT_IS_VALID(attacker) || !UNIT_IS_VALID(defender)) {
        PORT_LOG_LIMITED(4, "[event] a scripted battle names no unit (%d against %d)\n", EvCmdArg(cmd, 1),
                         EvCmdArg(cmd, 2));
        return EVC_ERROR;
    }
    // One word holds two values: 0x0135 means item 0x35 shot from a ballista, while 0x0035 is the
    // same item without one.
    int item = cmd[3] & 0xFF;
    bool ballista = (cmd[3] >> 8) == 1;
    bool shown = !(engine->flags & (EV_FLAG_SKIPPING | EV_FLAG_DARK));
    if (shown) StartEventBattleWait(ProcScr_ScriptBattleDeamon, engine);
    StartEventBattle(attacker, defender, ballista, shown, item, hits, sub == 1);
    return EVC_ADVANCE_YIELD;
}

void EventPromoteUnitExt(Unit* unit, int classId, int item) {
    // The low two bits of a background's control register are its priority, so each layer gets its
    // own number and BG0 lies in front.
    for (int bg = 0; bg < 4; bg++) gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | bg);
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;   // windows off
    ExecUnitPromotion(unit, classId, -1);
    gBattleActor.weaponBefore = (u16)item;
    gBattleTarget.weaponBefore = (u16)item;
    gBattleStats.config = BATTLE_CONFIG_PROMOTION | BATTLE_CONFIG_PROMOTION_PREP;
    BeginBattleAnimations();
}

// Clean-up step of the promotion's waiting task: text and faces are closed first, then the fonts
// and the map's interface graphics are set up again.
void EventPromote_RestoreDisplay() {
    EndCgText();
    ClearTalk();
    ResetFaces();
    SetDefaultColorEffects();
    SetTextFont(nullptr);
    InitSystemTextFont();
    ResetMapUiGraphics();
}

int Event40_PromoteUnit(EventEngineProc* engine) {
    const u16* cmd = Cmd(engine);
    Unit* unit = GetUnitStructFromEventParameter(EvCmdArg(cmd, 1));
    if (!UNIT_IS_VALID(unit)) {
        PORT_LOG_LIMITED(4, "[event] a promotion names no unit (%d)\n", EvCmdArg(cmd, 1));
        return EVC_ERROR;
    }
    int classId = Ostravel_RandoPromoteJid(unit, EvCmdArg(cmd, 2));
    if (!classId) return EVC_ADVANCE_CONTINUE;
    int item = EvCmdArg(cmd, 3);
    // When the menu takes over, this handler starts no waiting task and leaves status and class
    // alone.
    if (Ostravel_Mv7EventPromoMenu(engine, unit, classId, item)) return EVC_ADVANCE_YIELD;
    // Started ahead of the promotion so that the saved lock count does not include the scene's own
    // locks.
    StartEventBattleWait(ProcScr_EventPromoteUnit, engine);
    SetUnitStatus(unit, UNIT_STATUS_NONE);
    EventPromoteUnitExt(unit, classId, item);
    return EVC_ADVANCE_YIELD;
}
