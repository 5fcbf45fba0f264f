// The map battle animation's driver.
#include "game/mapanim/manim.h"
#include <cstring>
#include <initializer_list>
#include "game/ai/aiphase.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/trapanim.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/event/evquote.h"
#include "game/mapanim/manim_hit.h"
#include "game/mapanim/manim_info.h"
#include "game/mapanim/manim_lib.h"
#include "game/mapanim/manim_popup.h"
#include "game/mapanim/manim_spell.h"
#include "game/mapanim/manim_summon.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

enum : int {
    kTerrainWall = 0x1B,
    kTerrainSnag = 0x33,
    kStatusBerserkLike = 10,    // the subject hurts with its own status: the hit counts as its gain
    kStatusPetrify = 11,
    kStatusPetrify2 = 13,
    // The item ids here are written into gBattleActor.weaponBefore by the entries that show no
    // ordinary fight, because the spell association lookups for facing, flash colour and the like
    // are keyed on that field.
    kItemVulnerary = 108,
    kItemLatona = 79,
    kItemSteal = 1,
    kSongMiss = 200,
    kSongNoDamage = 718,
    kSongHit = 210,
    kSongFinishingHit = 213,
    kSongCritical = 216,
    kSongSelfHurt = 969,
    kSongWallDestroyed = 175,
    kSongWallDamaged = 176,
    kSongSteal = 160,
    kPalettePetrified = 15,
};

// The mask keeps every index inside the four entries, so -1 reads entry 3 and 4 reads entry 0. A
// function that can return -1 for "none" therefore has to be checked before its result is passed
// here.
ManimActor& Actor(int i) { return gManimSt.actor[i & 3]; }

// A wall or snag takes part as a battle unit that is told apart only by its terrain. A null battle
// unit counts as no obstacle.
bool OnObstacle(const BattleUnit* bu) { return bu && (bu->terrainId == kTerrainWall || bu->terrainId == kTerrainSnag); }

// Reads the first record of the list, not the current round, so the answer stays the same through
// all rounds and can decide at set-up whether partners are built.
bool TriangleFirstHit() { return gBattleHitArrayPc[0].attributes & BATTLE_HIT_ATTR_TATTACK; }

void MoveCameraOntoActor(Proc* proc, int i) {
    Unit* unit = Actor(i).unit;
    if (unit) EnsureCameraOntoPosition(proc, unit->xPos, unit->yPos);
}

}  // namespace

// Indexed by place in the sorted order, not by actor: the actor highest on the map gets 10, the
// next 9, and so on.
const u8 gManimMuLayerTable[4] = {10, 9, 8, 7};

// The stored pointer can outlive its sprite. Comparing the script and the ended flag makes a
// finished sprite, or a slot now running another script, read as null, so go through here rather
// than through actor[].mu.
MuProc* GetManimActorMu(int actor) {
    MuProc* mu = gManimSt.actor[actor & 3].mu;
    if (!mu) return nullptr;
    const Proc* proc = reinterpret_cast<const Proc*>(mu);
    if (proc->script != ProcScr_Mu || (proc->flags & PROC_FLAG_ENDED)) return nullptr;
    return mu;
}

// The camera is rounded down to a whole tile before subtracting. Tile 5 with cameraX 32 gives (5 -
// 2) * 16 + 8 = 56, and cameraX 40 gives 56 as well.
int ManimTileScreenX(int tileX) { return (tileX - gBmSt.cameraX / 16) * 16 + 8; }
int ManimTileScreenY(int tileY) { return (tileY - gBmSt.cameraY / 16) * 16 + 8; }

// ---- Facing ----

int GetFacingDirection(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1 < 0 ? x1 - x2 : x2 - x1;
    int dy = y2 - y1 < 0 ? y1 - y2 : y2 - y1;
    // Vertical facing needs a height difference of more than twice the width. From (0, 0) to (1,
    // 3), 2 < 3 gives down; to (1, 2), 2 < 2 fails and gives right. Two equal tiles fall through
    // to left.
    if (2 * dx < dy) return y2 > y1 ? MU_FACING_DOWN : MU_FACING_UP;
    return x2 > x1 ? MU_FACING_RIGHT : MU_FACING_LEFT;
}

void SetBattleAnimFacing(int actor, int other, int mode) {
    ManimActor& a = Actor(actor);
    MuProc* mu = GetManimActorMu(actor);
    if (!mu || !a.unit) return;
    switch (mode) {
    case 0:
        // With no unit in the other entry, as when only one actor is built, mode 0 leaves the
        // sprite's facing as it is.
        if (Actor(other).unit)
            SetMuFacing(mu, GetFacingDirection(a.unit->xPos, a.unit->yPos, Actor(other).unit->xPos,
                                                 Actor(other).unit->yPos));
        break;
    case 1:
        SetMuDefaultFacing(mu);
        break;
    case 2:
        SetMuFacing(mu, GetFacingDirection(a.unit->xPos, a.unit->yPos, 0, 0));
        break;
    default:
        break;
    }
}

// ---- Set-up ----

void SetupMapAnimSpellData(BattleUnit* actor, BattleUnit* target, const BattleHit* hits) {
    // Must run before SetupMapBattleAnim, which uses actorCount to decide whether the defender
    // gets a sprite and HP values.
    gManimSt.actorCount = (u8)GetSpellAssocCharCount(actor->weaponBefore);
    gManimSt.roundScript = GetSpellAssocMapAnimProcScript(actor->weaponBefore);
    gManimSt.nextHit = hits;
}

void MakeBattleMOVEUNIT(int index, BattleUnit* bu, Unit* unit) {
    if (!bu) return;
    ManimActor& a = Actor(index);
    // The units are recorded before the sprite is started, so an actor whose sprite could not be
    // started still has its HP counted and its tile known; the steps that need the sprite skip it.
    a.bu = bu;
    a.unit = unit;
    a.mu = StartMu(unit);
    if (!a.mu) return;
    // Timer and interval at zero hold the sprite on its frame until a later step starts an
    // animation, the same way MapAnim_FreezeSubject does.
    if (a.mu->ap) {
        a.mu->ap->frameTimer = 0;
        a.mu->ap->frameInterval = 0;
    }
    // The battle unit and the map unit are separate arguments because a triangle partner comes
    // with the attacker's battle unit: terrain is read from the attacker here, but the petrified
    // palette depends on the partner's own status.
    if (OnObstacle(bu)) HideMu(a.mu);
    if (unit->statusIndex == kStatusPetrify || unit->statusIndex == kStatusPetrify2) SetMuPal(a.mu, kPalettePetrified);
}

void SortManimMuLayers() {
    int n = gManimSt.actorCount;
    // actorCount stays 2 in a triangle attack, so the partners in entries 2 and 3 have to be added
    // to the sort by hand.
    if (n == 2 && TriangleFirstHit()) n = 4;
    if (n > 4) n = 4;
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            Unit* a = Actor(order[i]).unit;
            Unit* b = Actor(order[j]).unit;
            if (!a || !b) continue;
            // Orders by row from the top, then by column from the left. With actor 0 at (4, 6) and
            // actor 1 at (4, 5) the order becomes 1, 0, so actor 1 gets layer 10 and actor 0 gets
            // 9. Pairs with an empty entry are left alone.
            if (b->yPos < a->yPos || (b->yPos == a->yPos && b->xPos <= a->xPos)) {
                int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
        }
    for (int k = 0; k < n; k++) {
        MuProc* mu = GetManimActorMu(order[k]);
        if (mu && mu->ap) mu->ap->objLayer = gManimMuLayerTable[k];
    }
}

// Runs at set-up and, in the ordinary battle script, again after the battle quote, so layers and
// facings are worked out anew from the units' positions before the first round.
void SetupBattleMOVEUNITs() {
    int mode = GetSpellAssocFacing(gBattleActor.weaponBefore);
    SortManimMuLayers();
    if (gManimSt.actorCount >= 2) {
        // Partners turn to the defender, entry 1, just as the attacker does.
        if (TriangleFirstHit()) {
            SetBattleAnimFacing(2, 1, mode);
            SetBattleAnimFacing(3, 1, mode);
        }
        SetBattleAnimFacing(1, 0, mode);
        SetBattleAnimFacing(0, 1, mode);
    } else {
        SetBattleAnimFacing(0, 1, mode);
    }
}

void SetupMapBattleAnim(BattleUnit* attacker, BattleUnit* defender) {
    // Clears HP and sprites of the last animation. Any HP change registered before this point
    // would be lost, so rounds may be read ahead of it but their damage must be applied
    // afterwards.
    for (ManimActor& a : gManimSt.actor) a = ManimActor{};
    MakeBattleMOVEUNIT(0, attacker, &attacker->unit);
    // With a single actor, entry 1 stays empty, and later steps rely on their null checks for it.
    if (gManimSt.actorCount > 1) {
        HideUnitSprite(GetUnit(defender->unit.index));
        MakeBattleMOVEUNIT(1, defender, &defender->unit);
    }
    if (TriangleFirstHit()) {
        Unit* partners[2] = {gBattleStats.taUnitA, gBattleStats.taUnitB};
        for (int k = 0; k < 2; k++)
            if (UNIT_IS_VALID(partners[k])) MakeBattleMOVEUNIT(2 + k, attacker, partners[k]);
        for (Unit* p : partners)
            if (UNIT_IS_VALID(p)) HideUnitSprite(p);
    }
    SetupBattleMOVEUNITs();
    // HP starts from the value before the hits and is lowered round by round. Triangle partners
    // lie beyond actorCount and keep 0 for both values, which is why the search for a fallen actor
    // looks at entries 0 and 1 only.
    for (int i = 0; i < gManimSt.actorCount && i < 4; i++) {
        ManimActor& a = Actor(i);
        if (!a.bu) continue;
        a.hp = (u8)a.bu->hpInitial;
        a.maxHp = (u8)GetUnitMaxHp(a.unit);
    }
    SetDefaultColorEffects();
}

static void SetBattleMuPaletteByIndex(int i) {
    ManimActor& self = Actor(i);
    ManimActor& other = Actor(1 - i);
    MuProc* mu = GetManimActorMu(i);
    if (!self.unit || !other.unit || !self.bu || !other.bu || !mu) return;
    bool differ = UNIT_FACTION(self.unit) != UNIT_FACTION(other.unit);
    // Two units of the same faction keep their usual sprites, unless one of them is a wall or
    // snag.
    if (!differ && !OnObstacle(self.bu) && !OnObstacle(other.bu)) return;
    int status = self.unit->statusIndex;
    int otherItem = GetItemIndex(other.bu->weaponBefore);
    if (UNIT_CLASS_ID(self.unit) == 60 && status != 2 && status != kStatusPetrify && status != kStatusPetrify2 &&
        otherItem != 81 && otherItem != 82 && otherItem != 83 && otherItem != 181 &&
        GetItemIndex(self.bu->weaponBefore) == 170)
        SetMuSpecialSprite(mu, 14, i + 8);
}

void SetBattleMuPalette() {
    if (gManimSt.actorCount == 2) {
        SetBattleMuPaletteByIndex(1);
        SetBattleMuPaletteByIndex(0);
    } else if (gManimSt.actorCount == 1) {
        SetBattleMuPaletteByIndex(0);
    }
}

// ---- Rounds ----

// The record the next round reads; past the list's room it reads as the end record.
static bool AtListEnd() {
    // Has to be asked before each MapAnim_AdvanceBattleRound, which reads through nextHit without
    // a check of its own. A null list counts as ended, and a list that runs past its room is ended
    // with one log line instead of being read further.
    const BattleHit* hit = gManimSt.nextHit;
    if (!hit) return true;
    if (hit >= gBattleHitArrayPc && hit < gBattleHitArrayPc + kManimHitListMax) return hit->info & BATTLE_HIT_INFO_END;
    PORT_LOG_LIMITED(1, "[manim] the hit list has no end record in its %d records: ended there\n", kManimHitListMax);
    return true;
}

void MapAnim_AdvanceBattleRound() {
    const BattleHit* hit = gManimSt.nextHit;
    // Entry 0 is always the attacking side, so a counterattack swaps the roles, not the entries:
    // subject 1, target 0.
    gManimSt.subject = (hit->info & BATTLE_HIT_INFO_RETALIATION) ? 1 : 0;
    gManimSt.target = (u8)(1 - gManimSt.subject);
    gManimSt.hitAttributes = (u16)(hit->attributes & 0xFFFF);
    gManimSt.hitInfo = (u8)hit->info;
    gManimSt.hitDamage = (s8)hit->hpChange;
    // A lone actor is both subject and target, whatever the record's retaliation bit says, because
    // entry 1 is empty.
    if (gManimSt.actorCount == 1) gManimSt.subject = gManimSt.target = 0;
    gManimSt.nextHit = hit + 1;
}

// A positive loss lowers HP and a negative one raises it, within 0 and maxHp. With 10 of 12 HP, a
// loss of 15 gives 0, and a loss of -5 gives 15, cut to 12. Only the final value is set here, not
// hpDisplayed.
void RegisterMapHpChangeAnim(int actor, int loss) {
    ManimActor& a = Actor(actor);
    if (a.hp <= loss) {
        a.hp = 0;
        return;
    }
    int hp = a.hp - loss;
    a.hp = (u8)(hp > a.maxHp ? a.maxHp : hp);
}

static const ProcCmd* RoundScript() {
    return gManimSt.roundScript ? gManimSt.roundScript : ProcScr_MapAnimDefaultItemEffect;
}

static u32 MapAnim_PrepareNextBattleRound(Proc* proc) {
    // At the end of the list the same proc goes on in the end script, so the game lock taken at
    // the start is still held there and is released by that script.
    if (AtListEnd()) {
        Proc_GotoScript(proc, ProcScr_MapAnimEnd);
        return 0;
    }
    MapAnim_AdvanceBattleRound();
    BattleUnit* bu = Actor(gManimSt.subject).bu;
    // Looked up for each round from the subject's own weapon, so a counterattack plays the
    // defender's effect and not the attacker's. A null result falls back to the default script in
    // RoundScript.
    gManimSt.roundScript = bu ? GetSpellAssocMapAnimProcScript(bu->weaponBefore) : nullptr;
    Proc_Break(proc);
    return 0;
}
static void MapAnim_PrepareNextBattleRoundLoop(Proc* proc) { MapAnim_PrepareNextBattleRound(proc); }

// Unlike the ordinary loop, this leaves roundScript as set-up chose it from the attacker's weapon,
// and it ends at label 1 of its own script instead of the shared end script.
static void MapEventBattle_SetUpHitData(Proc* proc) {
    if (AtListEnd()) {
        Proc_Goto(proc, 1);
        return;
    }
    MapAnim_AdvanceBattleRound();
    Proc_Break(proc);
}

// Blocking: the driver stands still until the round's script has ended, so the next record cannot
// replace the round state while that script is reading it.
static void MapAnim_DisplayRoundAnim(Proc* proc) { Proc_StartBlocking(RoundScript(), proc); }

static void MapAnim_ShowPoisonEffectIfAny(Proc* proc) {
    if (!(gManimSt.hitAttributes & BATTLE_HIT_ATTR_POISON)) return;
    MapAnim_PoisonEffectOnTarget(proc);
    // Holds the driver while the poison effect plays; without it the loop would go on to the next
    // round after a few frames.
    StartTemporaryLock(proc, 100);
}

void MapAnim_BeginRoundSpecificAnims(Proc*) {
    int subject = gManimSt.subject;
    // A devil hit lands on the one who struck it, so HP loss, sound position, flash and miss text
    // all move to the subject.
    int hitActor = (gManimSt.hitAttributes & BATTLE_HIT_ATTR_DEVIL) ? subject : gManimSt.target;
    ManimActor& s = Actor(subject);
    ManimActor& h = Actor(hitActor);
    MuProc* hMu = GetManimActorMu(hitActor);
    MuProc* sMu = GetManimActorMu(subject);
    if (!s.bu || !h.unit) return;
    bool miss = gManimSt.hitAttributes & BATTLE_HIT_ATTR_MISS;
    // For weapons whose association says no, no HP is counted and hpChanging stays untouched, so a
    // later wait for HP passes at once. Only a miss is still shown.
    if (!GetSpellAssocReturnBool(s.bu->weaponBefore)) {
        if (miss) MapAnim_BeginMISSAnim(h.unit);
        return;
    }
    // Set before the early returns below, so misses and hits without damage also go through the HP
    // wait of the round script.
    gManimSt.hpChanging = 1;
    int damage = gManimSt.hitDamage;
    bool selfHurt = s.unit && s.unit->statusIndex == kStatusBerserkLike;
    if (selfHurt)
        RegisterMapHpChangeAnim(subject, -damage);
    else
        RegisterMapHpChangeAnim(hitActor, damage);
    // The drained amount is given to the subject as a negative loss: 8 damage restores up to 8 HP,
    // capped at its maximum.
    if (gManimSt.hitAttributes & BATTLE_HIT_ATTR_HPSTEAL) RegisterMapHpChangeAnim(subject, -damage);
    // Healing only needs the HP count; sounds, texts and flashes are for hits.
    if (damage < 0) return;
    int x = h.unit->xPos * 16 - gBmSt.cameraX;
    // Tested before the zero-damage case, since a miss that carries 0 damage would otherwise show
    // the no-damage text.
    if (miss) {
        PlaySeSpacial(kSongMiss, x);
        MapAnim_BeginMISSAnim(h.unit);
        return;
    }
    if (damage == 0) {
        // A petrifying hit without damage shows no text, because it did have an effect.
        if (gManimSt.hitAttributes & BATTLE_HIT_ATTR_PETRIFY) return;
        PlaySeSpacial(kSongNoDamage, x);
        MapAnim_BeginNODAMAGEAnim(h.unit);
        return;
    }
    bool finishing = gManimSt.hitInfo & BATTLE_HIT_INFO_FINISHES;
    int song;
    // Obstacles get the wall-break animation and their own pair of sounds, chosen by whether this
    // hit finishes them.
    if (OnObstacle(h.bu)) {
        MapAnim_BeginWallBreakAnim(h.unit, finishing);
        song = finishing ? kSongWallDestroyed : kSongWallDamaged;
    } else if (selfHurt) {
        song = kSongSelfHurt;
    } else {
        song = finishing ? kSongFinishingHit : kSongHit;
    }
    int flash = GetSpellAssocFlashColor(s.bu->weaponBefore);
    PlaySeSpacial(song, x);
    // A critical adds its own sound, a background shake and a quicker subject animation to the
    // normal hit sound, and its flash takes the place of the plain one.
    if (gManimSt.hitAttributes & BATTLE_HIT_ATTR_CRIT) {
        if (hMu) StartMuCritFlash(hMu, flash);
        NewBG0Shaker();
        PlaySeSpacial(kSongCritical, x);
        if (sMu) StartMuSpeedUpAnim(sMu);
    } else if (hMu) {
        StartMuHitFlash(hMu, flash);
    }
}

// Polled each frame by the round scripts. This driver only sets hpChanging to 1 or resets it at
// the start of an animation, so the wait ends when the HP count elsewhere clears it.
u32 MapAnim_WaitForHPToEndChangingMaybe(Proc* proc) {
    if (!gManimSt.hpChanging) Proc_Break(proc);
    return 0;
}
static void MapAnim_WaitForHP(Proc* proc) { MapAnim_WaitForHPToEndChangingMaybe(proc); }

static void MoveSprite(MuProc* mu, const MuProc* toward, int sign) {
    if (!mu || !toward) return;
    // One step is 16 units along each axis on which the two differ, so sprites in a straight line
    // move on one axis and diagonal ones on both. Direction is judged afresh at every step; a
    // sprite that reached or passed its target would not retrace its way.
    if (mu->x != toward->x) mu->x = (s16)(mu->x + sign * (toward->x > mu->x ? 16 : -16));
    if (mu->y != toward->y) mu->y = (s16)(mu->y + sign * (toward->y > mu->y ? 16 : -16));
}

static void MoveSubjects(int sign) {
    const MuProc* target = GetManimActorMu(gManimSt.target);
    MoveSprite(GetManimActorMu(gManimSt.subject), target, sign);
    // In a triangle hit the two partners lunge and return together with the subject.
    if (gManimSt.hitAttributes & BATTLE_HIT_ATTR_TATTACK) {
        MoveSprite(GetManimActorMu(2), target, sign);
        MoveSprite(GetManimActorMu(3), target, sign);
    }
}

void MapAnim_MoveSubjectsTowardsTarget(Proc*) { MoveSubjects(1); }
void MapAnim_MoveSubjectsAwayFromTarget(Proc*) { MoveSubjects(-1); }

void MapAnim_AnimateSubjectIdle(Proc*) {
    if (MuProc* mu = GetManimActorMu(gManimSt.subject)) StartMuActionAnim(mu);
}
void MapAnim_SubjectResetAnim(Proc*) {
    if (MuProc* mu = GetManimActorMu(gManimSt.subject)) StartMuDelayedFaceDefender(mu);
}
void MapAnim_BeginSubjectFastAnim(Proc*) {
    if (MuProc* mu = GetManimActorMu(gManimSt.subject)) StartMuSpeedUpAnim(mu);
}
void MapAnim_FreezeSubject(Proc*) {
    MuProc* mu = GetManimActorMu(gManimSt.subject);
    if (mu && mu->ap) {
        mu->ap->frameTimer = 0;
        mu->ap->frameInterval = 0;
    }
}
static void PlayRefreshSound77() { PlaySeUnlessOff(725); }
static void PlayRefreshSound() { PlaySeUnlessOff(726); }
// Undoes the zero interval from set-up, so the sprite animates again. The sound is started with a
// delay, and both sound and delay depend on the class.
void MapAnim_SubjectRefreshAnim(Proc*) {
    ManimActor& s = Actor(gManimSt.subject);
    MuProc* mu = GetManimActorMu(gManimSt.subject);
    if (mu && mu->ap) {
        AP_SwitchAnimation(mu->ap, 5);
        mu->ap->frameInterval = 256;
        mu->ap->frameTimer = 0;
    }
    if (s.unit && UNIT_CLASS_ID(s.unit) == 77)
        CallDelayed(PlayRefreshSound77, 9);
    else
        CallDelayed(PlayRefreshSound, 12);
}
void MapAnim_MoveCameraOnSubject(Proc* proc) { MoveCameraOntoActor(proc, gManimSt.subject); }
void MapAnim_MoveCameraOnTarget(Proc* proc) { MoveCameraOntoActor(proc, gManimSt.target); }

// Goes by fixed entry 0, unlike MapAnim_MoveCameraOnSubject, whose subject changes with each
// round.
static void MapAnim_MoveCameraOntoSubject(Proc* proc) { MoveCameraOntoActor(proc, 0); }
static void MapAnim_MoveCameraOntoTarget(Proc* proc) {
    if (gManimSt.actorCount != 1) MoveCameraOntoActor(proc, 1);
}

// ---- Battle steps ----

static void MapAnim_PrepareBattleTalk(Proc*) { ResetText(); }

static void MapAnim_CallBattleQuoteEvents(Proc*) {
    if (gManimSt.actorCount == 2 && Actor(0).unit && Actor(1).unit)
        CallBattleQuoteEventsIfAny(UNIT_CHAR_ID(Actor(0).unit), UNIT_CHAR_ID(Actor(1).unit));
}
static void WaitBattleEvent(Proc* proc) {
    if (!BattleEventEngineExists()) Proc_Break(proc);
}

static void CallSetBattleMuPalette(Proc*) { SetBattleMuPalette(); }
static void CallSetupBattleMOVEUNITs(Proc*) { SetupBattleMOVEUNITs(); }

// Uses the registered HP, not the displayed one. If both stand at 0, only the attacker is
// reported, so a single quote and a single fade are shown.
int MapAnim_GetFallenActor() {
    if (gManimSt.actorCount == 1) return Actor(0).hp == 0 ? 0 : -1;
    if (gManimSt.actorCount == 2) {
        if (Actor(0).hp == 0) return 0;
        if (Actor(1).hp == 0) return 1;
    }
    return -1;
}

static void MapAnim_DisplayDeathQuote(Proc* proc) {
    int fallen = MapAnim_GetFallenActor();
    if (fallen < 0 || !Actor(fallen).unit) return;
    int pid = UNIT_CHAR_ID(Actor(fallen).unit);
    if ((pid == 1 || pid == 15) && CheckFlag(101)) ClearFlag(101);
    if (CheckBattleDefeatTalk(pid)) {
        // The quote needs the screen, so the HP box goes first. The end script closes the box
        // again later, so closing must also work when it is already gone.
        EndMapAnimInfoWindow(proc);
        DisplayDefeatTalkForPid(pid);
    }
}

static void MapAnim_DisplayDeathFade(Proc*) {
    int fallen = MapAnim_GetFallenActor();
    MuProc* mu = fallen >= 0 ? GetManimActorMu(fallen) : nullptr;
    if (mu) MU_StartDeathFade(mu);
}

static void MapAnim_StoleItemPopup(Proc* proc) {
    if (gManimSt.mode != MANIM_MODE_STEAL) return;
    NewPopup_ItemStealing(proc);
}

// Entry 0 comes first, so when both sides gained experience only the attacking side's bar is
// shown.
int MapAnim_GetExpBarActor() {
    if (gManimSt.actorCount == 1) return Actor(0).bu && Actor(0).bu->expGain ? 0 : -1;
    if (gManimSt.actorCount == 2) {
        if (Actor(0).bu && Actor(0).bu->expGain) return 0;
        if (Actor(1).bu && Actor(1).bu->expGain) return 1;
    }
    return -1;
}

static void MapAnim_DisplayExpBar(Proc* proc) {
    int i = MapAnim_GetExpBarActor();
    if (i < 0) return;
    BattleUnit* bu = Actor(i).bu;
    // The end value is handed over without wrapping: 90 with 25 gained passes 90 and 115.
    StartMapAnimExpBar(bu->expPrevious, bu->expPrevious + bu->expGain, i, proc);
}

// The battle unit whose popup is shown: the defender's when both qualify.
static BattleUnit* PopupUnit(int (*qualifies)(BattleUnit*)) {
    // Only units of faction 0 that have character data are considered. Null means nobody
    // qualifies, and the callers then open no popup.
    BattleUnit* shown = nullptr;
    for (BattleUnit* bu : {&gBattleActor, &gBattleTarget})
        if (UNIT_FACTION(&bu->unit) == 0 && bu->unit.pCharacterData && qualifies(bu)) shown = bu;
    return shown;
}

static void DisplayWpnBrokePopup(Proc* proc) {
    if (BattleUnit* bu = PopupUnit(DidBattleUnitBreakWeapon)) NewPopup_WeaponBroke(bu->weaponBefore, proc);
}
static void DisplayWRankUpPopup(Proc* proc) {
    if (BattleUnit* bu = PopupUnit(HasBattleUnitGainedWeaponLevel)) NewPopup_WRankIncrease(bu->weaponType, proc);
}

// The map's own display back: sprite clocks, font, box, layers, window frames, UI sprites.
static void GiveTheMapBack(Proc* proc, void (*loadFrames)()) {
    ResetMuAnims();
    // The text font is reset only if one is active.
    if (gActiveFont) ResetTextFont();
    EndMapAnimInfoWindow(proc);
    InitBmBgLayers();
    loadFrames();
    LoadObjUIGfx();
}

static void MapAnim_Cleanup(Proc* proc) {
    GiveTheMapBack(proc, LoadUiFrameGraphics);
    // Leftover map sprites are ended here only while an event is running.
    if (EventEngineExists()) EndAllMus();
}

// An event battle keeps the older window frames and its map sprites.
static void MapEventBattle_OnEnd(Proc* proc) { GiveTheMapBack(proc, LoadLegacyUiFrameGraphics); }

static void CallLockGame(Proc*) { LockGame(); }
static void CallUnlockGame(Proc*) { UnlockGame(); }

// Shared ending of the battle, tick, steal and dance scripts, which reach it by jump in the same
// proc. Each must have locked the game exactly once, as the unlock near the end releases one lock.
// The fade is waited for before the box closes, and popups and the experience bar come one after
// another.
const ProcCmd ProcScr_MapAnimEnd[] = {
    PROC_CALL(MapAnim_DisplayDeathQuote),
    PROC_REPEAT(WaitBattleEvent),
    PROC_CALL(MapAnim_DisplayDeathFade),
    PROC_WHILE_EXISTS(ProcScr_MuDeathFade),
    PROC_CALL(EndMapAnimInfoWindow),
    PROC_SLEEP(1),
    PROC_CALL(MapAnim_StoleItemPopup),
    PROC_YIELD,
    PROC_CALL(MapAnim_DisplayExpBar),
    PROC_YIELD,
    PROC_CALL(DisplayWpnBrokePopup),
    PROC_SLEEP(8),
    PROC_CALL(DisplayWRankUpPopup),
    PROC_YIELD,
    PROC_CALL(MapAnim_MoveCameraOntoSubject),
    PROC_SLEEP(2),
    PROC_CALL(CallUnlockGame),
    PROC_CALL(MapAnim_Cleanup),
    PROC_END,
};

// A round's script as a blocking child, its poison, and back to label 0 for the next round.
#define MANIM_ROUND_AND_AGAIN                                                                           \
    PROC_CALL(MapAnim_DisplayRoundAnim), PROC_SLEEP(1), PROC_CALL(MapAnim_ShowPoisonEffectIfAny), PROC_SLEEP(1), \
        PROC_SLEEP(5), PROC_GOTO(0)

// The quote is waited for before the facings and the HP box are set up. After label 0 the script
// loops without an exit of its own: MapAnim_PrepareNextBattleRound leaves it when the list ends.
const ProcCmd ProcScr_MapAnimBattle[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(MapAnim_PrepareBattleTalk),
    PROC_SLEEP(1),
    PROC_CALL(MapAnim_MoveCameraOntoSubject),
    PROC_SLEEP(2),
    PROC_CALL(MapAnim_CallBattleQuoteEvents),
    PROC_REPEAT(WaitBattleEvent),
    PROC_SLEEP(5),
    PROC_CALL(CallSetBattleMuPalette),
    PROC_CALL(CallSetupBattleMOVEUNITs),
    PROC_SLEEP(1),
    PROC_CALL(MapAnim_InitInfoBox),
    PROC_SLEEP(15),
    PROC_LABEL(0),
    PROC_REPEAT(MapAnim_PrepareNextBattleRoundLoop),
    MANIM_ROUND_AND_AGAIN,
    PROC_END,
};

// Event battles show no quotes, experience bar or popups and move no camera here, so this script
// does not use the shared ending and has to unlock the game itself.
const ProcCmd ProcScr_MapAnimEventBattle[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(MapAnim_PrepareBattleTalk),
    PROC_SLEEP(1),
    PROC_SLEEP(5),
    PROC_CALL(MapAnim_InitInfoBox),
    PROC_SLEEP(15),
    PROC_LABEL(0),
    PROC_REPEAT(MapEventBattle_SetUpHitData),
    MANIM_ROUND_AND_AGAIN,
    PROC_LABEL(1),
    PROC_CALL(MapAnim_DisplayDeathFade),
    PROC_WHILE_EXISTS(ProcScr_MuDeathFade),
    PROC_CALL(EndMapAnimInfoWindow),
    PROC_SLEEP(1),
    PROC_CALL(CallUnlockGame),
    PROC_CALL(MapEventBattle_OnEnd),
    PROC_END,
};

// The four approach steps and the four retreat steps of a round (the last one held 20 frames).
#define MANIM_STEP(fn, sleep) PROC_CALL(fn), PROC_SLEEP(sleep)
// Approach and retreat must keep the same number of steps: four of 16 units go out and four come
// back. A different count would leave the sprite away from its tile.
#define MANIM_APPROACH                                                                    \
    MANIM_STEP(MapAnim_MoveSubjectsTowardsTarget, 1), MANIM_STEP(MapAnim_MoveSubjectsTowardsTarget, 1), \
        MANIM_STEP(MapAnim_MoveSubjectsTowardsTarget, 1), MANIM_STEP(MapAnim_MoveSubjectsTowardsTarget, 1)
#define MANIM_RETREAT                                                                         \
    MANIM_STEP(MapAnim_MoveSubjectsAwayFromTarget, 1), MANIM_STEP(MapAnim_MoveSubjectsAwayFromTarget, 1), \
        MANIM_STEP(MapAnim_MoveSubjectsAwayFromTarget, 1), MANIM_STEP(MapAnim_MoveSubjectsAwayFromTarget, 20)

// Played as a blocking child of the round loop. The hit is started while the subject is still next
// to the target, and the retreat waits until the HP count is done.
const ProcCmd ProcScr_MapAnimDefaultItemEffect[] = {
    PROC_CALL(MapAnim_BeginSubjectFastAnim),
    MANIM_APPROACH,
    PROC_CALL(MapAnim_MoveCameraOnTarget),
    PROC_SLEEP(2),
    PROC_CALL(MapAnim_BeginRoundSpecificAnims),
    PROC_SLEEP(8),
    PROC_REPEAT(MapAnim_WaitForHP),
    MANIM_RETREAT,
    PROC_END,
};

// ---- Short scripts ----

static void StartPoisonDmgEffect(Proc* proc) { Proc_StartBlocking(ProcScr_PoisonDmgMapEffect, proc); }
static void StartEggDmgEffect1(Proc* proc) { Proc_StartBlocking(ProcScr_EggDmgMapEffect1, proc); }
static void StartEggDmgEffect2(Proc* proc) { Proc_StartBlocking(ProcScr_EggDmgMapEffect2, proc); }
static void StartCritAtkEffect(Proc* proc) { Proc_StartBlocking(ProcScr_CritAtkMapEffect, proc); }

// Takes the game lock that ProcScr_MapAnimEnd releases, so a script starting with this has to
// finish there.
#define MANIM_TICK_HEAD                         \
    PROC_CALL(CallLockGame),                    \
    PROC_CALL(MapAnim_MoveCameraOntoSubject),   \
    PROC_SLEEP(2),                              \
    PROC_CALL(MapAnim_InitInfoBox),             \
    PROC_SLEEP(15)

const ProcCmd ProcScr_MapAnimPoisonDmg[] = {
    MANIM_TICK_HEAD, PROC_CALL(StartPoisonDmgEffect), PROC_SLEEP(1), PROC_JUMP(ProcScr_MapAnimEnd),
};
const ProcCmd ProcScr_MapAnimEggDmg[] = {
    MANIM_TICK_HEAD, PROC_CALL(StartEggDmgEffect1), PROC_SLEEP(1), PROC_CALL(StartEggDmgEffect2), PROC_SLEEP(1),
    PROC_JUMP(ProcScr_MapAnimEnd),
};
const ProcCmd ProcScr_MapAnimCritAtk[] = {
    MANIM_TICK_HEAD, PROC_CALL(StartCritAtkEffect), PROC_SLEEP(1), PROC_JUMP(ProcScr_MapAnimEnd),
};

static void PlayStealSound(Proc*) { PlaySeUnlessOff(kSongSteal); }

// The camera visits the victim first and then returns to the thief. No HP box is opened and no hit
// record is read.
const ProcCmd ProcScr_MapAnimSteal[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(MapAnim_MoveCameraOntoTarget), PROC_SLEEP(2),
    PROC_CALL(MapAnim_MoveCameraOntoSubject), PROC_SLEEP(2),
    PROC_SLEEP(20),
    PROC_CALL(MapAnim_BeginSubjectFastAnim),
    MANIM_APPROACH,
    PROC_CALL(PlayStealSound),
    PROC_SLEEP(20),
    MANIM_RETREAT,
    PROC_JUMP(ProcScr_MapAnimEnd),
};

static void CallStartDanceringAnim(Proc* proc) { StartDanceringAnim(proc); }

const ProcCmd ProcScr_MapAnimDance[] = {
    PROC_CALL(CallLockGame),
    PROC_CALL(MapAnim_MoveCameraOntoSubject), PROC_SLEEP(2),
    PROC_SLEEP(20),
    PROC_CALL(MapAnim_SubjectRefreshAnim),
    PROC_SLEEP(80),
    PROC_CALL(CallStartDanceringAnim),
    PROC_SLEEP(10),
    PROC_CALL(MapAnim_FreezeSubject),
    PROC_SLEEP(20),
    PROC_JUMP(ProcScr_MapAnimEnd),
};

// ---- Entries ----

static void StartDriver(const ProcCmd* script) {
    // Reads actorCount and the weapon ids, so the entry must have filled in the state record
    // before calling this.
    SetupMapBattleAnim(&gBattleActor, &gBattleTarget);
    Proc_Start(script, PROC_TREE(3));
}

static void BeginFixed(int mode, int count, int subject, int target, int weaponBefore) {
    gManimSt.hpChanging = 0;
    gBattleActor.weaponBefore = (u16)weaponBefore;
    gManimSt.mode = (u8)mode;
    gManimSt.actorCount = (u8)count;
    // Null makes RoundScript choose the default script; the fixed scripts started after this do
    // not go through the round loop.
    gManimSt.roundScript = nullptr;
    gManimSt.nextHit = gBattleHitArrayPc;
    gManimSt.subject = (u8)subject;
    gManimSt.target = (u8)target;
}

void BeginMapAnimForDance() {
    BeginFixed(MANIM_MODE_SUMMON, 1, 0, 0, kItemLatona);
    StartDriver(ProcScr_MapAnimDance);
}

void BeginBattleMapAnims() {
    gManimSt.hpChanging = 0;
    // Dances are recognised before the spell lookup and sent to their own entry, which overwrites
    // the weapon id.
    if (gBattleStats.config & (BATTLE_CONFIG_REFRESH | BATTLE_CONFIG_DANCERING)) {
        BeginMapAnimForDance();
        return;
    }
    gManimSt.mode = MANIM_MODE_BATTLE;
    SetupMapAnimSpellData(&gBattleActor, &gBattleTarget, gBattleHitArrayPc);
    if (gManimSt.actorCount < 2)
        PortLog("[manim] map battle: unit 0x%02X alone with item 0x%02X\n", gBattleActor.unit.index,
                gBattleActor.weaponBefore & 0xFF);
    else
        PortLog("[manim] map battle: unit 0x%02X against 0x%02X with item 0x%02X\n", gBattleActor.unit.index,
                gBattleTarget.unit.index, gBattleActor.weaponBefore & 0xFF);
    StartDriver(EventEngineExists() ? ProcScr_MapAnimEventBattle : ProcScr_MapAnimBattle);
}

static void BeginTick(const ProcCmd* script) {
    BeginFixed(MANIM_MODE_BATTLE, 1, 0, 0, kItemVulnerary);
    // Tick scripts have no round loop, so their one record is loaded here, before the proc starts.
    // An empty list loads nothing. The actor's HP is set afterwards by StartDriver and is not yet
    // reduced.
    if (!AtListEnd()) MapAnim_AdvanceBattleRound();
    StartDriver(script);
}

void BeginMapAnimForPoisonDmg() { BeginTick(ProcScr_MapAnimPoisonDmg); }
void BeginMapAnimForEggDmg() { BeginTick(ProcScr_MapAnimEggDmg); }
void BeginMapAnimForCritAtk() { BeginTick(ProcScr_MapAnimCritAtk); }

void BeginMapAnimForSteal() {
    BeginFixed(MANIM_MODE_STEAL, 2, 0, 1, kItemSteal);
    StartDriver(ProcScr_MapAnimSteal);
}

void BeginMapAnimForSummon() {
    // Target 1 names an empty entry, because only one actor is built: steps that use the target's
    // unit or sprite find none.
    BeginFixed(MANIM_MODE_SUMMON, 1, 0, 1, kItemLatona);
    StartDriver(ProcScr_MapAnimSummon);
}

void BeginMapAnimForSummonDK() {
    BeginFixed(MANIM_MODE_SUMMON, 1, 0, 1, kItemLatona);
    StartDriver(ProcScr_MapAnimSumDK);
}
