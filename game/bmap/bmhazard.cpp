// Phase-start hazards: terrain healing, poison, gorgon eggs, status decay and trap damage, one
// target-list entry at a time. Each entry is checked, the camera watches it, its effect is
// shown, and then applied; an entry that is not shown (a dead unit, a square hidden by fog)
// is still applied.
#include "game/bmap/bmhazard.h"

#include "game/banim/banim.h"
#include "game/bmap/action.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmtarget.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/target.h"
#include "game/engine/trapanim.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_battle.h"
#include "port/sound_driver.h"

// Runs proc scripts that walk the shared target list, with the position kept in the proc's entry
// field. A first step resets that field and, in some scripts, builds the list; a check step then
// ends the proc past the last entry or jumps to kLabelNext when an entry cannot be shown. The
// display steps act out the HP change on the copy in gBattleActor, and the real unit's HP changes
// only afterwards, in the Next step, through ApplyHazardHealing. Next then advances the entry and
// the script loops. Apart from these, one pair of steps removes the red units by walking their
// indices.
constexpr int kHealEntryStatus = 255;     // a terrain-heal entry that cures the status
constexpr int kItemVulnerary = 108;       // the item the heal display shows
constexpr int kClassHatchedEgg = 52;
constexpr int kSongStatusHeal = 170;
constexpr int kDefeatCausePoison = 4;
// The same limit picks the status: trap damage of 5 or less also poisons the unit, while 6 or more
// leaves its status alone.
constexpr int kCritDamageThreshold = 5;   // trap damage above this is shown as critical
constexpr int kStatusEgg = 10;
constexpr int kStatusHealFrames = 32;

// Trap display markers.
constexpr int kMarkerFire = 4;
constexpr int kMarkerMapChange = 6;
constexpr int kMarkerArrows = 7;
constexpr int kMarkerGasFirst = 100;      // 100-103: gas toward north, south, west, east
constexpr int kMarkerGasLast = 103;

enum { kLabelEntry = 0, kLabelNext = 1 };

// The list fields lie over the generic proc's own storage, so a new field must still fit inside
// sizeof(Proc), which the header asserts.
static MassEffectProc* Mass(Proc* proc) { return reinterpret_cast<MassEffectProc*>(proc); }
// Meaningful only while entry is below the target count. The display and Next steps do not test
// this themselves; they rely on the check step that runs before them.
static SelectTarget* Entry(Proc* proc) { return GetTarget(Mass(proc)->entry); }
static Unit* EntryUnit(Proc* proc) { return GetUnit(Entry(proc)->uid); }

// Bit 0x02 of the config mutes the effect, so the song starts only while that bit is clear.
static void PlayHazardSe(int song) {
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart((u16)song);
}

// Validity is tested first, so state and HP are not read from an empty record.
static bool IsUnitAlive(const Unit* unit) {
    return UNIT_IS_VALID(unit) && !(unit->state & US_DEAD) && unit->curHP > 0;
}

// A vision range of 0 means the chapter has no fog, and then nothing is hidden. The fog map is
// indexed by row first.
static bool HiddenByFog(int x, int y) {
    return gPlaySt.chapterVisionRange && !gBmMapFog[y][x];
}

// ---- The common steps ----

static void MassEffect_StartList(Proc* proc) {
    Mass(proc)->entry = 0;
    // An empty list ends the proc here, before a step can ask for entry 0.
    if (GetSelectTargetCount() == 0) Proc_End(proc);
}

// With three targets, entries 0 to 2 go through and entry 3 ends the proc. This test has to come
// before Entry() is read.
static void MassEffectDisplay_Check(Proc* proc) {
    if (Mass(proc)->entry >= GetSelectTargetCount()) {
        Proc_End(proc);
        return;
    }
    SelectTarget* entry = Entry(proc);
    gActionData.subjectIndex = entry->uid;
    Unit* unit = GetUnit(entry->uid);
    // The fog test uses the unit's present position, while the camera step uses the position
    // stored in the entry.
    if (!IsUnitAlive(unit) || HiddenByFog(unit->xPos, unit->yPos)) Proc_Goto(proc, kLabelNext);
}

static void MassEffectDisplay_Watch(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    EnsureCameraOntoPosition(proc, entry->x, entry->y);
}

static void FinishDamageDisplay(Proc* proc) {
    EndAllMus();
    // gBattleActor still holds the copy made by the display step, with the damage already taken
    // off. The real unit has not lost its HP yet, so only the copy can tell here whether the
    // sprite should come back.
    if (gBattleActor.unit.curHP > 0) ShowUnitSprite(EntryUnit(proc));
}

// Must run once for each entry. Without it the goto at the end of the script would take the same
// entry again.
static void MassEffect_Advance(Proc* proc) { Mass(proc)->entry++; }

// ---- The application ----

void ApplyHazardHealing(Proc* proc, Unit* unit, int change, int status) {
    // A record freed by an earlier entry of the same list has nothing left to change.
    if (!UNIT_IS_VALID(unit)) return;
    // Callers pass 0 to cure the unit and -1 to leave its status as it is.
    if (status >= 0) SetUnitStatus(unit, status);
    // The sign gives the direction: a positive change heals, a negative one hurts.
    AddUnitHp(unit, change);
    if (unit->curHP > 0) return;
    // The rescued unit is dropped while the carrier's record is still whole, so this has to come
    // before UnitKill.
    if (unit->state & US_RESCUING) DropRescueOnDeath(proc, unit);
    // When the casual retreat reports that it took the unit, the kill is skipped.
    if (!Ostravel_CasualRetreat(unit)) UnitKill(unit);
}

// ---- Displays ----

// The effect copy of the unit and its one-hit list.
static BattleHit* BeginEffectCopy(Unit* unit) {
    // The caller gets the record the iterator stands on, fills it, and then calls
    // BattleHitTerminate. That call moves the iterator on, so the pointer must be taken before it.
    BattleInitItemEffect(unit, -1);
    return gBattleHitIterator;
}

// Changes only the copy; the real HP is added later by TerrainHeal_Next.
void BeginUnitHealAnim(Unit* unit, int amount) {
    BattleHit* hit = BeginEffectCopy(unit);
    gBattleActor.weapon = gBattleActor.weaponBefore = kItemVulnerary;
    int before = gBattleActor.unit.curHP;
    int after = before + amount;
    if (after > gBattleActor.unit.maxHP) after = gBattleActor.unit.maxHP;
    gBattleActor.unit.curHP = (s8)after;
    // A heal is recorded as a negative change. With 12 of 20 HP and an amount of 10, after is
    // capped at 20 and hpChange is -8.
    hit->hpChange = before - after;
    BattleHitTerminate();
    BeginBattleAnimations();
}

// The damage copy; 1 when the copy reaches 0 HP.
static bool BeginDamageCopy(Unit* unit, int damage, bool critical) {
    BattleHit* hit = BeginEffectCopy(unit);
    int before = gBattleActor.unit.curHP;
    // The loss is cut to the HP that is left: 7 HP and 10 damage give after 0 and hpChange 7.
    int after = before - damage < 0 ? 0 : before - damage;
    gBattleActor.unit.curHP = (s8)after;
    hit->hpChange = before - after;
    if (after == 0) {
        hit->info |= BATTLE_HIT_INFO_FINISHES;
        // The critical mark goes only on a hit that brings the copy to 0 HP. A critical display
        // the unit survives has a plain hit record.
        if (critical) hit->attributes |= BATTLE_HIT_ATTR_CRIT;
    }
    BattleHitTerminate();
    return after == 0;
}

void BeginUnitPoisonDamageAnim(Unit* unit, int damage) {
    // A death in fog cross-fades from the map as it stands.
    if (BeginDamageCopy(unit, damage, false) && gPlaySt.chapterVisionRange) RenderBmMapOnBg2();
    BeginMapAnimForPoisonDmg();
}

void BeginGorgonEggHatchDamageAnim(Unit* unit, int damage) {
    // The copy is the left operand, so it is built in every case; the map is drawn only when the
    // copy died and the chapter has fog.
    if (BeginDamageCopy(unit, damage, false) && gPlaySt.chapterVisionRange) RenderBmMapOnBg2();
    BeginMapAnimForEggDmg();
}

void BeginUnitCritDamageAnim(Unit* unit, int damage) {
    if (BeginDamageCopy(unit, damage, true) && gPlaySt.chapterVisionRange) RenderBmMapOnBg2();
    // The animation reads the copy and its hit list, so it starts only after both are finished.
    BeginMapAnimForCritAtk();
}

// The status-heal effect: the overlay and the blended sprite fade in and out.
static void StatusHealEffect_Init(Proc* proc) { Mass(proc)->entry = 0; }
// The effect runs in a proc of its own, so counting in entry does not disturb the list position of
// the display that started it. The count goes from 1 to 32 and breaks on the 32nd call.
static void StatusHealEffect_Loop(Proc* proc) {
    if (++Mass(proc)->entry >= kStatusHealFrames) Proc_Break(proc);
}

const ProcCmd sProcScr_StatusHealEffect[] = {
    PROC_CALL(StatusHealEffect_Init),
    PROC_REPEAT(StatusHealEffect_Loop),
    PROC_END,
};

void StartStatusHealEffect(Unit* unit, Proc* proc) {
    gActiveUnit = unit;
    // Without a parent the effect runs on its own in the proc tree, holds nobody up and plays no
    // sound.
    if (!proc) {
        Proc_Start(sProcScr_StatusHealEffect, PROC_TREE(3));
        return;
    }
    // Holds the calling script until the effect is over, so its Next step cannot run in the middle
    // of the fade.
    Proc_StartBlocking(sProcScr_StatusHealEffect, proc);
    PlayHazardSe(kSongStatusHeal);
}

// ---- Terrain heal ----

static void TerrainHeal_Init(Proc* proc) {
    // The list is built for the faction whose phase it is, and before MassEffect_StartList, which
    // ends the proc when it finds no targets.
    MakeTerrainHealTargetList(gPlaySt.faction);
    MassEffect_StartList(proc);
}

static void TerrainHeal_Display(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    // 255 is a marker and not an amount, so it has to be caught before extra is used as HP to
    // heal.
    if (entry->extra == kHealEntryStatus) {
        StartStatusHealEffect(unit, proc);
        return;
    }
    // The map sprite stays hidden while the copy is animated; FinishDamageDisplay brings it back.
    HideUnitSprite(unit);
    BeginUnitHealAnim(unit, entry->extra);
}

static void TerrainHeal_Next(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    // A cure passes a change of 0 and status 0. A heal of 5 passes 5 and -1, so it leaves the
    // status alone.
    if (entry->extra == kHealEntryStatus) ApplyHazardHealing(proc, unit, 0, 0);
    else ApplyHazardHealing(proc, unit, entry->extra, -1);
    MassEffect_Advance(proc);
}

// The goto closes the loop, so the way out is the Proc_End call in the init or check step.
const ProcCmd gProcScr_TerrainHealDisplay[] = {
    PROC_CALL(TerrainHeal_Init),
    PROC_LABEL(kLabelEntry),
    PROC_CALL(MassEffectDisplay_Check),
    PROC_CALL(MassEffectDisplay_Watch),
    PROC_YIELD,
    PROC_CALL(TerrainHeal_Display),
    PROC_YIELD,
    PROC_CALL(FinishDamageDisplay),
    PROC_LABEL(kLabelNext),
    PROC_CALL(TerrainHeal_Next),
    PROC_GOTO(kLabelEntry),
    PROC_END,
};

// ---- Poison ----

static void Poison_Init(Proc* proc) {
    MakePoisonDamageTargetList(gPlaySt.faction);
    // The defeats are recorded from the finished list before a single entry has been applied.
    PidStatsRecordTargetListDefeats(kDefeatCausePoison);
    MassEffect_StartList(proc);
}

static void Poison_Display(Proc* proc) {
    Unit* unit = EntryUnit(proc);
    HideUnitSprite(unit);
    BeginUnitPoisonDamageAnim(unit, Entry(proc)->extra);
}

// After a death the waiting events run and the sprites follow the tables.
static void AfterHazardDeath(Unit* unit) {
    // A record that is no longer valid counts as a death too, since the kill may already have
    // freed it.
    if (UNIT_IS_VALID(unit) && unit->curHP > 0 && !(unit->state & US_DEAD)) return;
    // Events go first, then the maps, then the sprites, so the redraw shows whatever the events
    // changed.
    if (CheckForWaitEvents()) RunWaitEvents();
    RefreshEntityBmMaps();
    RefreshUnitSprites();
}

static void Poison_Next(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    // Skipped entries land here as well, so the unit is tested again: a dead one is left alone,
    // while a living one hidden by fog still takes its damage.
    if (IsUnitAlive(unit)) {
        // The entry holds poison damage as a positive number, so 3 is passed on as -3.
        ApplyHazardHealing(proc, unit, -entry->extra, -1);
        AfterHazardDeath(unit);
    }
    MassEffect_Advance(proc);
}

const ProcCmd gProcScr_PoisonDamageDisplay[] = {
    PROC_CALL(Poison_Init),
    PROC_LABEL(kLabelEntry),
    PROC_CALL(MassEffectDisplay_Check),
    PROC_CALL(MassEffectDisplay_Watch),
    PROC_YIELD,
    PROC_CALL(Poison_Display),
    PROC_YIELD,
    PROC_CALL(FinishDamageDisplay),
    PROC_LABEL(kLabelNext),
    PROC_CALL(Poison_Next),
    PROC_YIELD,
    PROC_GOTO(kLabelEntry),
    PROC_END,
};

// ---- Gorgon eggs ----

static void GorgonEgg_Init(Proc* proc) {
    MakeGorgonEggHatchTargetList(gPlaySt.faction);
    MassEffect_StartList(proc);
}

static void GorgonEgg_Display(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    HideUnitSprite(unit);
    // This changes the real unit and not the copy. It has to come before the damage display, so
    // that the copy is made from the hatched class. A unit that already has the class skips the
    // redraw.
    if (UNIT_CLASS_ID(unit) != kClassHatchedEgg) {
        unit->pClassData = GetClassData(kClassHatchedEgg);
        RefreshEntityBmMaps();
        RenderBmMap();
        RefreshUnitSprites();
        EndAllMus();
    }
    BeginGorgonEggHatchDamageAnim(unit, entry->extra);
}

static void GorgonEgg_Next(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    if (IsUnitAlive(unit)) {
        ApplyHazardHealing(proc, unit, entry->extra, -1);
        AfterHazardDeath(unit);
    }
    MassEffect_Advance(proc);
}

const ProcCmd gProcScr_GorgonEggHatchDisplay[] = {
    PROC_CALL(GorgonEgg_Init),
    PROC_LABEL(kLabelEntry),
    PROC_CALL(MassEffectDisplay_Check),
    PROC_CALL(MassEffectDisplay_Watch),
    PROC_YIELD,
    PROC_CALL(GorgonEgg_Display),
    PROC_YIELD,
    PROC_CALL(FinishDamageDisplay),
    PROC_LABEL(kLabelNext),
    PROC_CALL(GorgonEgg_Next),
    PROC_GOTO(kLabelEntry),
    PROC_END,
};

// ---- Status decay (the list the turn tick made) ----

static bool IsPetrifiedStatus(int status) { return status == UNIT_STATUS_PETRIFY || status == UNIT_STATUS_13; }

// No list is built here. The remembered status starts at 0, so that a first entry that is not
// shown finds nothing left over in the proc.
static void StatusDecay_Init(Proc* proc) {
    Mass(proc)->status = 0;
    MassEffect_StartList(proc);
}

static void StatusDecay_Display(Proc* proc) {
    Unit* unit = EntryUnit(proc);
    int status = unit->statusIndex;
    // The status is kept in the proc because the next line clears it on the unit, and
    // StatusDecay_Next still has to know whether it was petrification.
    Mass(proc)->status = status;
    unit->statusIndex = UNIT_STATUS_NONE;
    // A status not named here ends without an effect on screen.
    switch (status) {
    case UNIT_STATUS_POISON:
    case UNIT_STATUS_SLEEP:
    case UNIT_STATUS_SILENCED:
    case UNIT_STATUS_BERSERK:
    case kStatusEgg:
    case UNIT_STATUS_PETRIFY:
    case UNIT_STATUS_13:
        StartStatusHealEffect(unit, proc);
        break;
    default:
        break;
    }
}

static void StatusDecay_Next(Proc* proc) {
    Unit* unit = EntryUnit(proc);
    // An entry not shown still remembers its status here.
    int status = Mass(proc)->status;
    // After a display the unit's status is already NONE, so the remembered value stands. After a
    // jump past the display the remembered value is 0 and the unit still has its own status, which
    // is taken instead.
    if (UNIT_IS_VALID(unit) && unit->statusIndex != UNIT_STATUS_NONE) status = unit->statusIndex;
    if (UNIT_IS_VALID(unit)) {
        if (IsPetrifiedStatus(status)) {
            // A petrified unit also carries state flags that keep it from acting. They must go
            // along with the status, and before the maps and sprites are redrawn from the unit's
            // state.
            unit->state &= ~(US_UNSELECTABLE | US_HAS_MOVED | US_BIT10);
            RefreshEntityBmMaps();
            RenderBmMap();
            RefreshUnitSprites();
        }
        ApplyHazardHealing(proc, unit, 0, 0);
    }
    // Without this reset, an entry that is not shown and has no status could inherit petrification
    // from the entry before it.
    Mass(proc)->status = 0;
    MassEffect_Advance(proc);
}

// FinishDamageDisplay is left out because this display neither hides the map sprite nor builds a
// copy.
const ProcCmd gProcScr_StatusDecayDisplay[] = {
    PROC_CALL(StatusDecay_Init),
    PROC_LABEL(kLabelEntry),
    PROC_CALL(MassEffectDisplay_Check),
    PROC_CALL(MassEffectDisplay_Watch),
    PROC_YIELD,
    PROC_CALL(StatusDecay_Display),
    PROC_YIELD,
    PROC_LABEL(kLabelNext),
    PROC_CALL(StatusDecay_Next),
    PROC_GOTO(kLabelEntry),
    PROC_END,
};

// ---- Trap damage (the display list of the traps that fired) ----

static void TrapDamage_Check(Proc* proc) {
    if (Mass(proc)->entry >= GetSelectTargetCount()) {
        Proc_End(proc);
        return;
    }
    SelectTarget* entry = Entry(proc);
    gActionData.subjectIndex = entry->uid;
    // The return comes before GetUnit because a marker names no unit. It lets the script fall
    // through to the display step.
    if (entry->uid == 0) return;   // a marker: its animation shows
    Unit* unit = GetUnit(entry->uid);
    if (!IsUnitAlive(unit) || HiddenByFog(unit->xPos, unit->yPos)) Proc_Goto(proc, kLabelNext);
}

static void TrapDamage_Watch(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    // A map-change marker leaves the camera where it is; the other entries that reach this step
    // move it.
    if (entry->uid == 0 && entry->extra == kMarkerMapChange) return;
    EnsureCameraOntoPosition(proc, entry->x, entry->y);
}

static void TrapDamage_Display(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    if (entry->uid == 0) {
        int extra = entry->extra;
        if (extra == kMarkerFire) StartFireTrapAnim(proc, entry->x, entry->y);
        else if (extra == kMarkerMapChange) StartShowMapChangeAnim(proc, entry->x, entry->y);
        else if (extra == kMarkerArrows) StartArrowTrapAnim(proc, entry->x);
        else if (extra >= kMarkerGasFirst && extra <= kMarkerGasLast)
            StartGasTrapAnim(proc, entry->x, entry->y, extra - kMarkerGasFirst);
        // A marker is finished here: it advances the list itself and jumps back to the check, past
        // FinishDamageDisplay and TrapDamage_Next. Falling through to those would count it twice.
        // A marker with an unlisted number shows nothing but still advances.
        MassEffect_Advance(proc);
        Proc_Goto(proc, kLabelEntry);
        return;
    }
    Unit* unit = GetUnit(entry->uid);
    gActionData.trapType = entry->extra;
    HideUnitSprite(unit);
    // Damage of 5 uses the poison display and 6 the critical one. TrapDamage_Next splits at the
    // same limit, so the two must change together.
    if (entry->extra > kCritDamageThreshold) BeginUnitCritDamageAnim(unit, entry->extra);
    else BeginUnitPoisonDamageAnim(unit, entry->extra);
}

static void TrapDamage_Next(Proc* proc) {
    SelectTarget* entry = Entry(proc);
    Unit* unit = GetUnit(entry->uid);
    // Two hits on one unit: the first may have killed it and freed its record already.
    if (entry->uid && IsUnitAlive(unit)) {
        int damage = entry->extra;
        // Damage of 3 takes 3 HP and poisons the unit; damage of 10 takes 10 HP and passes -1,
        // which leaves the status alone.
        ApplyHazardHealing(proc, unit, -damage, damage <= kCritDamageThreshold ? UNIT_STATUS_POISON : -1);
    }
    MassEffect_Advance(proc);
}

const ProcCmd gProcScr_TrapDamageDisplay[] = {
    PROC_CALL(MassEffect_StartList),
    PROC_LABEL(kLabelEntry),
    PROC_CALL(TrapDamage_Check),
    PROC_CALL(TrapDamage_Watch),
    PROC_YIELD,
    PROC_CALL(TrapDamage_Display),
    PROC_YIELD,
    PROC_CALL(FinishDamageDisplay),
    PROC_LABEL(kLabelNext),
    PROC_CALL(TrapDamage_Next),
    PROC_GOTO(kLabelEntry),
    PROC_END,
};

// ---- Removing every red unit ----

struct KillAllRedProc {
    // 41 bytes of header and 3 of padding make 44, or 0x2C, which puts next in the proc's free
    // storage.
    u8 header[41];
    u8 pad29[3];
    int next;   // 0x2C: the next unit index to look at
};
static_assert(offsetof(KillAllRedProc, next) == 0x2C);

// A script that runs KillAllRedUnits_Loop must contain this label, since the loop leaves by
// jumping to it.
constexpr int kLabelKillAllDone = 99;
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 161;

// Indices FACTION_RED + 1 to FACTION_RED + 0x3F are visited, 63 in all.
void KillAllRedUnits_Init(Proc* proc) { reinterpret_cast<KillAllRedProc*>(proc)->next = FACTION_RED + 1; }

// Has to be called repeatedly. One call removes units off screen without a pause until it meets
// one on screen, starts that unit's fade and returns.
void KillAllRedUnits_Loop(Proc* proc) {
    KillAllRedProc* p = reinterpret_cast<KillAllRedProc*>(proc);
    while (p->next <= FACTION_RED + 0x3F) {
        // The index moves on before the unit is looked at, so both the skip and the early return
        // resume at the following unit.
        Unit* unit = GetUnit(p->next++);
        if (!UNIT_IS_VALID(unit) || (unit->state & (US_DEAD | US_NOT_DEPLOYED | US_BIT16))) continue;
        HideUnitSprite(unit);
        // A map square is 16 pixels wide: column 10 with the camera at 32 gives 160 - 32 = 128.
        int x = unit->xPos * 16 - gBmSt.cameraX, y = unit->yPos * 16 - gBmSt.cameraY;
        bool onScreen = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
        // The moving sprite is made from the unit, so it has to exist before UnitKill touches the
        // record.
        MuProc* mu = onScreen ? StartMu(unit) : nullptr;
        UnitKill(unit);
        if (mu) {
            MU_StartDeathFade(mu);
            return;   // one a frame while they fade on screen
        }
    }
    Proc_Goto(proc, kLabelKillAllDone);
}
