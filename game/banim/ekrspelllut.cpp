// The spell-animation table and animation command 5's start of the side's row.
#include "game/banim/ekrspelllut.h"
#include "game/banim/efxanima.h"
#include "game/banim/efxdarkrain.h"
#include "game/banim/efxdemonlight.h"
#include "game/banim/efxgaze.h"
#include "game/banim/efxlightdark.h"
#include "game/banim/efxlightfall.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxshinesong.h"
#include "game/banim/efxstaff.h"
#include "game/banim/efxstatusstaff.h"
#include "game/banim/efxthrow.h"
#include "game/banim/efxdrain.h"
#include "game/banim/efxlightrays.h"
#include "game/banim/efxmonsterattacks.h"
#include "game/banim/efxmoonripple.h"
#include "game/banim/efxsigil.h"
#include "game/banim/efxthunder.h"
#include "game/banim/efxweaponfx.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/proc.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/startup.h"

// Rows without a start routine: the ones still to be built, the ones that start nothing (the
// "_Null" rows) and row 50.
const SpellAnimRow gEkrSpellAnimLut[kSpellAnimRows] = {
    {"StartSpellAnimDummy", StartSpellAnimDummy},
    {"StartSpellAnimHandAxe", StartSpellAnimHandAxe},
    {"StartSpellAnimArrow", StartSpellAnimArrow},
    {"StartSpellAnimJavelin", StartSpellAnimJavelin},
    {"StartSpellAnimJavelinCavalier", StartSpellAnimJavelinCavalier},
    {"StartSpellAnimJavelinSoldier", StartSpellAnimJavelinSoldier},
    {"StartSpellAnimJavelinPaladin", StartSpellAnimJavelinPaladin},
    {"StartSpellAnimJavelinPegasusKnight", StartSpellAnimJavelinPegasusKnight},
    {"StartSpellAnimJavelinFalcon", StartSpellAnimJavelinFalcon},
    {"StartSpellAnimJavelinWyvernRider", StartSpellAnimJavelinWyvernRider},
    {"StartSpellAnimJavelinWyvernLord", StartSpellAnimJavelinWyvernLord},
    {"StartSpellAnimJavelinGenerial", StartSpellAnimJavelinGenerial},
    {"StartSpellAnimJavelinUnk", StartSpellAnimJavelinUnk},
    {"StartSpellAnimJavelinPaladinF", StartSpellAnimJavelinPaladinF},
    {"StartSpellAnimSong", StartSpellAnimSong},
    {"StartSpellAnimDance", StartSpellAnimDance},
    {"StartSpellAnimBallista", StartSpellAnimBallista},
    {"StartSpellAnimEckesachsRanged_Null", nullptr},
    {"StartSpellAnimOathBrand", StartSpellAnimOathBrand},
    {"StartSpellAnimFireBreath", StartSpellAnimFireBreath},
    {"StartSpellAnimIceBreath", StartSpellAnimIceBreath},
    {"StartSpellAnimDarkBreath", StartSpellAnimDarkBreath},
    {"StartSpellAnimFire", StartSpellAnimFire},
    {"StartSpellAnimElfire", StartSpellAnimElfire},
    {"StartSpellAnimZudovodu_Null", nullptr},
    {"StartSpellAnimThunder", StartSpellAnimThunder},
    {"StartSpellAnimBolting", StartSpellAnimBolting},
    {"StartSpellAnimFimbulvetr", StartSpellAnimFimbulvetr},
    {"StartSpellAnimAircalibur", StartSpellAnimAircalibur},
    {"StartSpellAnimFlux", StartSpellAnimFlux},
    {"StartSpellAnimNosferatu", StartSpellAnimNosferatu},
    {"StartSpellAnimLightning", StartSpellAnimLightning},
    {"StartSpellAnimPurge", StartSpellAnimPurge},
    {"StartSpellAnimAureola_Null", nullptr},
    {"StartSpellAnimDivine", StartSpellAnimDivine},
    {"StartSpellAnimApocalypse_Null", nullptr},
    {"StartSpellAnimEclipse", StartSpellAnimEclipse},
    {"StartSpellAnimFenrir", StartSpellAnimFenrir},
    {"StartSpellAnimHeal", StartSpellAnimHeal},
    {"StartSpellAnimMend", StartSpellAnimMend},
    {"StartSpellAnimRecover", StartSpellAnimRecover},
    {"StartSpellAnimPhysic", StartSpellAnimPhysic},
    {"StartSpellAnimFortify", StartSpellAnimFortify},
    {"StartSpellAnimLatona", StartSpellAnimLatona},
    {"StartSpellAnimRestore", StartSpellAnimRestore},
    {"StartSpellAnimSilence", StartSpellAnimSilence},
    {"StartSpellAnimSleep", StartSpellAnimSleep},
    {"StartSpellAnimHammerne", StartSpellAnimHammerne},
    {"StartSpellAnimBerserk", StartSpellAnimBerserk},
    {"StartSpellAnimBarrier", StartSpellAnimBarrier},
    {nullptr, nullptr},                 // 50: no row
    {"StartSpellAnimShine", StartSpellAnimShine},
    {"StartSpellAnimLuna", StartSpellAnimLuna},
    {"StartSpellAnimExcalibur", StartSpellAnimExcalibur},
    {"StartSpellAnimGespenst_Null", nullptr},
    {"StartSpellAnimAura", StartSpellAnimAura},
    {"StartSpellAnimVavo_Null", nullptr},
    {"StartSpellAnimEreshkigal_Null", nullptr},
    {"StartSpellAnimRingOfMight", StartSpellAnimRingOfMight},
    {"StartSpellAnimRingOfIre", StartSpellAnimRingOfIre},
    {"StartSpellAnimRingOfGrace", StartSpellAnimRingOfGrace},
    {"StartSpellAnimRingOfLitany", StartSpellAnimRingOfLitany},
    {"StartSpellAnimStone", StartSpellAnimStone},
    {"StartSpellAnimIvaldi", StartSpellAnimIvaldi},
    {"StartSpellAnimDemonLight", StartSpellAnimDemonLight},
    {"StartSpellAnimGleipnir", StartSpellAnimGleipnir},
    {"StartSpellAnimCrimsonEye", StartSpellAnimCrimsonEye},
    {"StartSpellAnimEvilEye", StartSpellAnimEvilEye},
    {"StartSpellAnimShadowshot", StartSpellAnimShadowshot},
    {"StartSpellAnimDemonSurge", StartSpellAnimDemonSurge},
    {"StartSpellAnimNaglfar", StartSpellAnimNaglfar},
    {"StartSpellAnimWretchedAir", StartSpellAnimWretchedAir},
};

// A row that starts nothing would leave the target waiting for its hit for ever: it plays the
// empty effect (the hit handshake, then the finish), and says so once.
static u8 sRowLogged[kSpellAnimRows + 1];

// ---- The log's record of the spell now playing ----

static struct {
    // Doubles as the on switch: while it is negative, both watch functions return at once.
    int row;          // -1: none
    int frame;        // frames since the start (the start's own frame is 0)
    // Because 0 means not yet, something seen on frame 0 is not kept; it is recorded on frame 1 if
    // the condition still holds.
    int hit, finish;  // 0: not yet
    // Totals for the whole program, not just the spell's own share, so the scene's other tasks and
    // sprites are counted too.
    int procs, anims; // the most alive
    u32 hitAt;        // the program's frame of the hit
    // Kept from the start, so the hit can be watched for without asking again which side is
    // casting.
    Anim* target;
} sWatch = {-1, 0, 0, 0, 0, 0, 0, nullptr};

// Opens a new record. It runs before the start routine, so the first task and sprite counts are
// those from before the spell adds its own.
static void WatchStart(Anim* caster, int row) {
    // There is one record for both sides. A spell that starts while another is still being watched
    // takes it over, and this line is the last the log says of the earlier one.
    if (sWatch.row >= 0)
        PortLog("[banim] spell row %d starts on frame %d of spell row %d, before it was over (hit %d, "
                "finish %d)\n", row, sWatch.frame, sWatch.row, sWatch.hit, sWatch.finish);
    // A negative index stays negative here and so leaves the watch off, though the empty effect
    // still plays.
    sWatch.row = row;
    // EkrSpellWatchFrame adds one before it looks at anything, so starting from -1 makes its first
    // call frame 0.
    sWatch.frame = -1;
    sWatch.hit = sWatch.finish = 0;
    sWatch.hitAt = 0;
    sWatch.procs = kProcMax - CountFreeProcs();
    sWatch.anims = CountLiveAnims();
    // Each side has two entries in gAnims and the first is watched: a caster on side 0 gives
    // gAnims[2], one on side 1 gives gAnims[0].
    sWatch.target = gAnims[2 * ((GetAnimPosition(caster) & 1) ^ 1)];
}

// Frame numbers here count calls, so this has to run once for each frame of the scene for the log
// to be right. It only observes: nothing outside sWatch is changed.
void EkrSpellWatchFrame() {
    if (sWatch.row < 0) return;
    sWatch.frame++;
    const int procs = kProcMax - CountFreeProcs(), anims = CountLiveAnims();
    // Sampled once per call, so a task that starts and ends between two calls does not show in the
    // peak.
    if (procs > sWatch.procs) sWatch.procs = procs;
    if (anims > sWatch.anims) sWatch.anims = anims;
    // Both bits must be set together: a state3 of 8 masks to 8 and is not yet a hit. Only the
    // first such frame is kept, whatever the bits do later.
    if (!sWatch.hit && sWatch.target && (sWatch.target->state3 & 9) == 9) {
        sWatch.hit = sWatch.frame;
        sWatch.hitAt = gPortFrameCount;
    }
    // The finish is the first frame on which the spell mark is found clear. Later changes of the
    // mark do not move it.
    if (!sWatch.finish && !gEfxSpellAnimExists) sWatch.finish = sWatch.frame;
    // The finish alone does not close the record, because sub-effects and the cast proc can
    // outlast it. The line is written once the semaphore is back at zero and the cast proc is gone
    // as well.
    if (!sWatch.finish || gEfxBgSemaphore || gpProcEfxSpellCast) return;
    // A spell for which no hit was seen prints 0 for both its hit frame and its program frame.
    PortLog("[banim] spell row %d: the hit on frame %d (program frame %u), the finish on frame %d, all over on "
            "frame %d (sub-effects %d, spell mark %d; at most %d of %d tasks and %d of %d sprites)\n",
            sWatch.row, sWatch.hit, sWatch.hitAt, sWatch.finish, sWatch.frame, gEfxBgSemaphore, gEfxSpellAnimExists, sWatch.procs,
            kProcMax, sWatch.anims, kAnimPoolSize);
    sWatch.row = -1;
}

// Does nothing when the last spell already closed its own record. Otherwise it writes what is
// known and closes it, so the first spell of the next scene is not reported as starting on top of
// this one.
void EkrSpellWatchSceneOver() {
    if (sWatch.row < 0) return;
    PortLog("[banim] spell row %d: the scene ended on its frame %d before it was over (hit %d, finish %d, "
            "sub-effects %d, spell mark %d)\n",
            sWatch.row, sWatch.frame, sWatch.hit, sWatch.finish, gEfxBgSemaphore, gEfxSpellAnimExists);
    sWatch.row = -1;
}

// Picks the row by the caster's side, opens the log record and hands over to the row's routine.
// Whatever the index, a caster that is not null gets exactly one start routine, its own or
// StartSpellAnimDummy.
void StartSpellAnimation(Anim* caster) {
    if (!caster) return;
    int index = gEkrSpellAnimIndex[GetAnimPosition(caster) & 1];
    WatchStart(caster, index);
    bool inside = index >= 0 && index < kSpellAnimRows;
    // The range test must come first: it keeps the table from being read with an index outside it.
    if (inside && gEkrSpellAnimLut[index].start) {
        gEkrSpellAnimLut[index].start(caster);
        return;
    }
    // Each row has its own mark, while all indexes outside the table share the extra last one:
    // after index 80 has been logged, index 99 is not.
    u8& logged = sRowLogged[inside ? index : kSpellAnimRows];
    if (!logged) {
        logged = 1;
        if (!inside) PortLog("[banim] spell animation %d is outside the table: the empty effect plays\n", index);
        else if (gEkrSpellAnimLut[index].name)
            PortLog("[banim] spell animation %d (%s) starts nothing yet: the empty effect plays\n", index,
                    gEkrSpellAnimLut[index].name);
        else PortLog("[banim] spell animation %d has no row: the empty effect plays\n", index);
    }
    // Outside the logging test on purpose: the message appears once, but the effect has to play
    // every time.
    StartSpellAnimDummy(caster);
}
