// The spell-animation table and animation command 5's start of the side's row.
#include "game/banim/ekrspelllut.h"
#include "game/banim/efxmagic.h"
#include "game/banim/efxthrow.h"
#include "game/banim/efxthunder.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "port/hlv_globals.h"
#include "port/log.h"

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
    {"StartSpellAnimSong", nullptr},
    {"StartSpellAnimDance", nullptr},
    {"StartSpellAnimBallista", nullptr},
    {"StartSpellAnimEckesachsRanged_Null", nullptr},
    {"StartSpellAnimOathBrand", nullptr},
    {"StartSpellAnimFireBreath", nullptr},
    {"StartSpellAnimIceBreath", nullptr},
    {"StartSpellAnimDarkBreath", nullptr},
    {"StartSpellAnimFire", StartSpellAnimFire},
    {"StartSpellAnimElfire", StartSpellAnimElfire},
    {"StartSpellAnimZudovodu_Null", nullptr},
    {"StartSpellAnimThunder", StartSpellAnimThunder},
    {"StartSpellAnimBolting", nullptr},
    {"StartSpellAnimFimbulvetr", nullptr},
    {"StartSpellAnimAircalibur", nullptr},
    {"StartSpellAnimFlux", nullptr},
    {"StartSpellAnimNosferatu", nullptr},
    {"StartSpellAnimLightning", nullptr},
    {"StartSpellAnimPurge", nullptr},
    {"StartSpellAnimAureola_Null", nullptr},
    {"StartSpellAnimDivine", nullptr},
    {"StartSpellAnimApocalypse_Null", nullptr},
    {"StartSpellAnimEclipse", nullptr},
    {"StartSpellAnimFenrir", nullptr},
    {"StartSpellAnimHeal", nullptr},
    {"StartSpellAnimMend", nullptr},
    {"StartSpellAnimRecover", nullptr},
    {"StartSpellAnimPhysic", nullptr},
    {"StartSpellAnimFortify", nullptr},
    {"StartSpellAnimLatona", nullptr},
    {"StartSpellAnimRestore", nullptr},
    {"StartSpellAnimSilence", nullptr},
    {"StartSpellAnimSleep", nullptr},
    {"StartSpellAnimHammerne", nullptr},
    {"StartSpellAnimBerserk", nullptr},
    {"StartSpellAnimBarrier", nullptr},
    {nullptr, nullptr},                 // 50: no row
    {"StartSpellAnimShine", nullptr},
    {"StartSpellAnimLuna", nullptr},
    {"StartSpellAnimExcalibur", nullptr},
    {"StartSpellAnimGespenst_Null", nullptr},
    {"StartSpellAnimAura", nullptr},
    {"StartSpellAnimVavo_Null", nullptr},
    {"StartSpellAnimEreshkigal_Null", nullptr},
    {"StartSpellAnimRingOfMight", nullptr},
    {"StartSpellAnimRingOfIre", nullptr},
    {"StartSpellAnimRingOfGrace", nullptr},
    {"StartSpellAnimRingOfLitany", nullptr},
    {"StartSpellAnimStone", nullptr},
    {"StartSpellAnimIvaldi", nullptr},
    {"StartSpellAnimDemonLight", nullptr},
    {"StartSpellAnimGleipnir", nullptr},
    {"StartSpellAnimCrimsonEye", nullptr},
    {"StartSpellAnimEvilEye", nullptr},
    {"StartSpellAnimShadowshot", nullptr},
    {"StartSpellAnimDemonSurge", nullptr},
    {"StartSpellAnimNaglfar", nullptr},
    {"StartSpellAnimWretchedAir", nullptr},
};

// A row that starts nothing would leave the target waiting for its hit for ever: it plays the
// empty effect (the hit handshake, then the finish), and says so once.
static u8 sRowLogged[kSpellAnimRows + 1];

void StartSpellAnimation(Anim* caster) {
    if (!caster) return;
    int index = gEkrSpellAnimIndex[GetAnimPosition(caster) & 1];
    bool inside = index >= 0 && index < kSpellAnimRows;
    if (inside && gEkrSpellAnimLut[index].start) {
        gEkrSpellAnimLut[index].start(caster);
        return;
    }
    u8& logged = sRowLogged[inside ? index : kSpellAnimRows];
    if (!logged) {
        logged = 1;
        if (!inside) PortLog("[banim] spell animation %d is outside the table: the empty effect plays\n", index);
        else if (gEkrSpellAnimLut[index].name)
            PortLog("[banim] spell animation %d (%s) starts nothing yet: the empty effect plays\n", index,
                    gEkrSpellAnimLut[index].name);
        else PortLog("[banim] spell animation %d has no row: the empty effect plays\n", index);
    }
    StartSpellAnimDummy(caster);
}
