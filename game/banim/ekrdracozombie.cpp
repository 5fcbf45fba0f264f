// The undead dragon's mode: the map darkens, the body flies into the screen on BG3 along its
// path and lands with a flash and a quake; it stands through the rounds and collapses when the
// scene ends. And the transforming unit: its change into the dragon, the fight in dragon form,
// and the change back.
#include "game/banim/ekrdracozombie.h"
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/playst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_banim.h"

// Runs two scene scripts, one for a dragon whose body is a BG3 tilemap and one for a unit that
// changes form by switching battle animations. Both starters fill the side's dragon record and
// raise START; the scripts raise PREPARED when the fight may go on, wait for EXIT, and raise END
// when their closing steps are over. A body tilemap is unpacked to gEkrTsaBuffer, laid into the
// wide map by distance, and copied to BG3 as a 32x32 window. The steps share one timer, so a step
// that has used it resets it before the next one starts.
const EkrDracoZombiePathRow gEkrDracoZombiTsaSetLut[15] = {
    {0x08791B3C, 3, 97, 143, 0}, {0x0879133C, 3, 73, 94, 0}, {0x08791520, 3, 48, 70, 0},
    {0x08791520, 3, 28, 54, 0},  {0x08791738, 3, 19, 48, 1}, {0x08791738, 3, 9, 44, 0},
    {0x08791948, 3, 5, 43, 0},   {0x08791948, 3, 1, 42, 0},  {0x08791948, 3, -4, 41, 0},
    {0x08791948, 3, -8, 41, 0},  {0x08791948, 3, -12, 42, 0}, {0x08791948, 3, -14, 43, 0},
    {0x08791948, 10, -16, 44, 0}, {0x08791948, 3, -16, 42, 0}, {0, 0, -16, 40, 2},
};

void Fill16_EkrTsaBuffer(u16 entry) {
    for (u16& e : gEkrTsaBuffer) e = entry;
}
void Fill16_EkrTsaBuffer_(u16 entry) { Fill16_EkrTsaBuffer(entry); }

static void FillBg3(u16 entry) {
    for (u16& e : gBG3TilemapBuffer) e = entry;
    BG_EnableSyncByMask(8);
}

static void SetBossBgPriorities(bool body) {
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    // A lower priority number is drawn in front, so with the body shown BG3 lies over BG2, and
    // without it the usual order returns.
    BG_SetPriority(2, body ? 3 : 2);
    BG_SetPriority(3, body ? 2 : 3);
}

void EfxDracoZombiePrepareTSA(int x, int y, int pose) {
    // The three steps must stay in this order: unpack the pose, lay it into the wide map, then
    // copy the visible window to BG3.
    Decompress(HlvPtr<const void>(pose == 0 ? kRomTsaDracoZombieStand : kRomTsaDracoZombieCollapse), gEkrTsaBuffer);
    EkrDragonTmCpyWithDistance();
    EkrDragonTmCpyExt(x + gEkrBgPosition, y);
}

// The terrain colours saved at the start, darkened by level of 16 (close: banks 4 and 5;
// ranged: bank 4; long range: none).
static void TerrainFromBackup(int level) {
    const int banks = gEkrDistanceType == EKR_DISTANCE_CLOSE ? 2 : gEkrDistanceType == EKR_DISTANCE_FAR ? 1 : 0;
    if (banks == 0) return;
    // Starting again from the saved colours keeps repeated calls from darkening an already
    // darkened palette.
    memcpy(gPaletteBuffer + 4 * 16, gEkrDragonPalBackup, banks * 32);
    EfxPalBlackInOut(gPaletteBuffer, 4, banks, level);
    EnablePaletteSync();
}

// ---- The undead dragon ----

namespace {

EfxProc* Dz(Proc* proc) { return Efx(proc); }  // anim 0x5C, frame counter 0x2C, path row 0x2E

void EkrDZ_CustomBgFadeIn(Proc* proc) {
    EfxProc* p = Dz(proc);
    // Nine passes, timer 0 to 8, take the level from 4 to 16; the timer is then cleared for the
    // next step.
    EfxChapterMapFadeOUT(Interpolate(INTERPOLATE_SQUARE, 4, 16, p->timer, 8));
    if (++p->timer > 8) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

void EfxDracoZombiePrepareImg(Proc* proc) {
    // The buffer, wide map and BG3 are blanked before the new tiles are unpacked, so old entries
    // do not show up drawn with the dragon's image.
    Fill16_EkrTsaBuffer(0);
    memset(HlvPtr<void>(kTmBBanim), 0, kTmBBanimBytes);
    FillBg3(0);
    Decompress(HlvPtr<const void>(kRomImgEfxDracoZombie), HlvPtr<void>(0x06008000));
    SetBossBgPriorities(true);
    // Side 0 means palette bank 6, the bank that the laid body entries name.
    SetEkrDragonPaletteFront(0);
    // Saves terrain banks 4 and 5 while they are still undarkened; the closing fades work from
    // this copy.
    memcpy(gEkrDragonPalBackup, gPaletteBuffer + 4 * 16, 64);
    SetEkrDragonStatusUnk1(1);
    // For this task limit is the row of the flight path, not an end time.
    Dz(proc)->limit = 0;
    Dz(proc)->timer = 0;
}

void EkrDZ_PrepareBanimfx(Proc* proc) {
    Anim* anim = Dz(proc)->anim;
    // The standing body is put in place on BG3 before the side switches to animation 192 and is
    // shown again; InitEkrDragonStatus had hidden it.
    EfxDracoZombiePrepareTSA(0, 0, 0);
    EkrPrepareBanimfx(anim, 192);
    SetAnimStateUnHidden(anim ? GetAnimPosition(anim) : 0);
    gEkrSpellAnimIndex[0] = 21;
}

void EkrDZ_MonsterFlyIntoScreen(Proc* proc) {
    EfxProc* p = Dz(proc);
    // At long range there is no flight. The animation is prepared here, and the jump to label 0
    // passes over the script's own prepare call and its 45-frame sleep.
    if (gEkrDistanceType == EKR_DISTANCE_FARFAR) {
        EkrDZ_PrepareBanimfx(proc);
        Proc_Goto(proc, 0);
        return;
    }
    const EkrDracoZombiePathRow& row = gEkrDracoZombiTsaSetLut[p->limit];
    // The sound and the tilemap belong to a row's first frame; later frames of the row only move
    // the body.
    if (p->timer == 0) {
        if (row.sound) PlaySFX(row.sound == 1 ? 230 : 736, 256, 120, 0);
        // The row with no tilemap ends the path: flash, quake and on to the next step. The quake's
        // 45 frames match the sleep that follows in the script.
        if (row.tilemap == 0) {
            NewEfxFlashBgWhite(p->anim, 16);
            NewEkrDragonQuakeTree3(nullptr, 45, 11);
            Proc_Break(proc);
            return;
        }
        Decompress(HlvPtr<const void>(row.tilemap), gEkrTsaBuffer);
        EkrDragonTmCpyWithDistance();
    }
    // Reading one row ahead stays inside the table because the closing row has already returned
    // above.
    const EkrDracoZombiePathRow& next = gEkrDracoZombiTsaSetLut[p->limit + 1];
    // Row 0 goes from x 97 to 73 in 3 frames, so x is 97, 89 and 81, and row 1 then starts at 73.
    // The whole path takes 49 frames.
    const int x = Interpolate(INTERPOLATE_LINEAR, row.x, next.x, p->timer, row.frames);
    const int y = Interpolate(INTERPOLATE_LINEAR, row.y, next.y, p->timer, row.frames);
    EkrDragonTmCpyExt(gEkrBgPosition + x, y);
    if (++p->timer >= row.frames) {
        p->timer = 0;
        p->limit++;
    }
}

void EkrDZ_TriggerPreparedFlag(Proc* proc) {
    Anim* anim = Dz(proc)->anim;
    Anim* other = anim ? GetAnimAnotherSide(anim) : gAnims[2];
    // Waits while START is the other side's sole bit, that is, while its change is still under
    // way. A side with no dragon has attr 0 and does not hold this up.
    if (GetEkrDragonStatusAttr(other) == EKR_DRAGON_ATTR_START) return;
    AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_PREPARED);
    Proc_Break(proc);
}

void EkrDZ_IdleInBattle(Proc* proc) {
    EfxProc* p = Dz(proc);
    // Stays here through the rounds until EXIT is set on the record.
    if (!(GetEkrDragonStatusAttr(p->anim) & EKR_DRAGON_ATTR_EXIT)) return;
    // With a skipped transfer the collapse is left out, and the next step blanks the body at once.
    if (!CheckEkrDragonSkipTransfer(p->anim)) {
        SetAnimStateHidden(0);
        EfxDracoZombiePrepareTSA(0, 0, 1);
    }
    p->timer = 0;
    Proc_Break(proc);
}

void EkrDZ_ReloadCustomBg(Proc* proc) {
    EfxProc* p = Dz(proc);
    if (CheckEkrDragonSkipTransfer(p->anim)) {
        // Entry 0x6000 is tile 0 in palette 6, and bank 6 is blacked out with it.
        FillBg3(0x6000);
        memset(gPaletteBuffer + 6 * 16, 0, 32);
        EnablePaletteSync();
    } else {
        const int level = Interpolate(INTERPOLATE_RSQUARE, 0, 16, p->timer, 8);
        // The full palette is reloaded on each pass before darkening, so the level, 0 to 16, is
        // not applied on top of the last pass.
        SetEkrDragonPaletteFront(0);
        EfxPalBlackInOut(gPaletteBuffer, 6, 1, level);
        TerrainFromBackup(level);
        EnablePaletteSync();
        if (p->timer < 8) {
            p->timer++;
            return;
        }
        // Reached at level 16, when the body is fully dark, so removing it makes no visible jump.
        gBanimValid[0] = 0;
        FillBg3(0x6000);
    }
    SetEkrDragonStatusUnk1(0);
    SetBossBgPriorities(false);
    p->timer = 0;
    Proc_Break(proc);
}

void EkrDZ_ReloadCustomBgAndFadeOut(Proc* proc) {
    EfxProc* p = Dz(proc);
    if (p->timer == 0) {
        // The chapter map is rebuilt once, while the fade level is still 16.
        UnpackChapterMapGraphics(gPlaySt.chapterIndex);
        RenderBmMap();
    }
    EfxChapterMapFadeOUT(Interpolate(INTERPOLATE_RSQUARE, 16, 4, p->timer, 8));
    // The terrain returns from 16 to 0, its saved colours, while the map stops at 4, the level at
    // which the opening fade began.
    if (!CheckEkrDragonSkipTransfer(p->anim)) TerrainFromBackup(Interpolate(INTERPOLATE_RSQUARE, 16, 0, p->timer, 8));
    if (++p->timer > 8) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

void EkrDZ_SetDragonStatAttrEndBit(Proc* proc) { AddEkrDragonStatusAttr(Dz(proc)->anim, EKR_DRAGON_ATTR_END); }

}  // namespace

const ProcCmd ProcScr_EkrDracoZombie[] = {
    PROC_NAME("ekrDracoZombie"),
    PROC_YIELD,
    PROC_REPEAT(EkrDZ_CustomBgFadeIn),
    PROC_CALL(EfxDracoZombiePrepareImg),
    PROC_REPEAT(EkrDZ_MonsterFlyIntoScreen),
    PROC_CALL(EkrDZ_PrepareBanimfx),
    PROC_SLEEP(45),
    PROC_LABEL(0),
    PROC_REPEAT(EkrDZ_TriggerPreparedFlag),
    PROC_REPEAT(EkrDZ_IdleInBattle),
    PROC_REPEAT(EkrDZ_ReloadCustomBg),
    PROC_REPEAT(EkrDZ_ReloadCustomBgAndFadeOut),
    PROC_CALL(EkrDZ_SetDragonStatAttrEndBit),
    PROC_END,
};

void NewEkrDragonDracoZombie(Anim* anim) {
    EfxProc* p = Efx(Proc_Start(ProcScr_EkrDracoZombie, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    p->limit = 0;
    EkrDragonStatus* st = GetEkrDragonStatus(anim);
    st->proc = reinterpret_cast<Proc*>(p);
    st->anim = anim;
    // The bit is added rather than assigned, so flags already on the record are kept.
    st->attr |= EKR_DRAGON_ATTR_START;
}

// ---- The transforming dragon ----

namespace {

int SideOf(Anim* anim) { return anim ? GetAnimPosition(anim) : 0; }

// Another animation for the side, its script not switched yet.
void LoadSideBanim(Anim* anim, int id) {
    // The new animation takes effect when the caller next switches the script, so
    // SwitchAISFrameDataFromBARoundType must follow.
    gBanimIdx[SideOf(anim)] = (s16)id;
    UpdateBanimFrame();
}

void LoadTransformPalettes(Anim* anim) {
    const u32 count = *HlvPtr<const u32>(kRomBanimTableLength);
    // The row is read only when the table is long enough to hold index 196.
    if (196 < count) {
        const BanimRow* row = HlvPtr<const BanimRow>(kRomBanimTable) + 196;
        if (row->palettes) Decompress(HlvPtr<const void>(row->palettes), gPal_Banim);
    }
    Ostravel_SefraLookPal(anim, gPal_Banim);
    // 64 bytes fill two sprite palettes: banks 23 and 24 for the left side, 25 and 26 for the
    // right.
    CopyToPaletteBuffer(gPal_Banim, (16 + (SideOf(anim) == 0 ? 7 : 9)) * 32, 64);
    EnablePaletteSync();
}

void PlaySefraSound(Anim* anim, int song) {
    EfxPlaySE(song, 256);
    // Without an animation the sound is placed at x 120, the middle of the 240-pixel screen.
    Sx4PlayWithPostionCtrl(song, anim ? anim->xPosition : 120, 1);
}

// A script has ended when bits 24..29 of its current word are zero. A missing animation or script
// counts as ended, so the waiting steps cannot hang on it.
bool ScriptAtEnd(const Anim* anim) { return !anim || !anim->pScrCurrent || (*anim->pScrCurrent & 0x3F000000) == 0; }

// The side's HP after its last hit in the HP list.
int LastHp(int side) {
    int hp = GetEfxHp(side);
    // The sides alternate in the list, so side 1 reads entries 3, 5, 7 and so on up to 21,
    // stopping at 0xFFFF. If the first of these is 0xFFFF, the starting HP is the answer.
    for (int k = 1; 2 * k + side < 22 && gEfxHpLut[2 * k + side] != 0xFFFF; k++) hp = GetEfxHp(2 * k + side);
    return hp;
}

void EkrSef_PrepareBanimfx(Proc* proc) {
    Anim* anim = Efx(proc)->anim;
    Ostravel_SefraLookStart(anim);
    // Animation 196 is the change itself; its script must be switched in before the next step can
    // wait for its end.
    LoadSideBanim(anim, Ostravel_SefraLookBanim(anim, 196));
    SwitchAISFrameDataFromBARoundType(anim, 0);
    LoadTransformPalettes(anim);
    Efx(proc)->timer = 0;
}

void EkrSef_WaitForTransform(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Sound 220 comes on the 26th pass, part way through the change; 222 marks its end, when the
    // side takes the fighting form's animation.
    if (++p->timer == 26) PlaySefraSound(p->anim, 220);
    if (!ScriptAtEnd(p->anim)) return;
    PlaySefraSound(p->anim, 222);
    EkrPrepareBanimfx(p->anim, Ostravel_SefraLookBanim(p->anim, 195));
    Proc_Break(proc);
}

void EkrSef_TrigerForPrepared(Proc* proc) { AddEkrDragonStatusAttr(Efx(proc)->anim, EKR_DRAGON_ATTR_PREPARED); }

void EkrSef_InBattleIdle(Proc* proc) {
    if (GetEkrDragonStatusAttr(Efx(proc)->anim) & EKR_DRAGON_ATTR_EXIT) Proc_Break(proc);
}

void EkrSef_ReturnToLoli(Proc* proc) {
    Anim* anim = Efx(proc)->anim;
    const int side = SideOf(anim);
    // Zero HP after the last listed hit means the unit fell. The step after this one still runs
    // and raises END in that case too.
    if (LastHp(side) <= 0) {
        // A dragon that falls does not change back.
        EkrPrepareBanimfx(anim, 198);
        gEkrSpellAnimIndex[side] = -1;
        return;
    }
    PlaySefraSound(anim, 221);
    LoadSideBanim(anim, Ostravel_SefraLookBanim(anim, 197));
    SwitchAISFrameDataFromBARoundType(anim, 0);
    LoadTransformPalettes(anim);
}

void EkrSef_WaitForReturnEnd(Proc* proc) {
    Anim* anim = Efx(proc)->anim;
    if (!ScriptAtEnd(anim)) return;
    EkrPrepareBanimfx(anim, 198);
    AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_END);
    // With the type cleared the side no longer counts as a dragon in later type checks.
    SetEkrDragonStatusType(anim, EKR_DRAGON_NONE);
    Proc_Break(proc);
}

}  // namespace

const ProcCmd ProcScr_EkrSefra[] = {
    PROC_NAME("ekrSefra"),
    PROC_SLEEP(60),
    PROC_CALL(EkrSef_PrepareBanimfx),
    PROC_REPEAT(EkrSef_WaitForTransform),
    PROC_LABEL(0),
    PROC_CALL(EkrSef_TrigerForPrepared),
    PROC_REPEAT(EkrSef_InBattleIdle),
    PROC_CALL(EkrSef_ReturnToLoli),
    PROC_REPEAT(EkrSef_WaitForReturnEnd),
    PROC_END,
};

void NewEkrDragonTransformation(Anim* anim) {
    EfxProc* p = Efx(Proc_Start(ProcScr_EkrSefra, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    EkrDragonStatus* st = GetEkrDragonStatus(anim);
    st->proc = reinterpret_cast<Proc*>(p);
    st->anim = anim;
    // As in the other starter, the bit is added so that earlier flags stay.
    st->attr |= EKR_DRAGON_ATTR_START;
}
