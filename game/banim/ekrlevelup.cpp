// The level-up window: the level-up effect on the unit, the window sliding in with the
// portrait over the darkened scene, the class name, the level and the eight figures, each
// gain counted in turn with its label, then the window going and the scene put back. After a
// promotion the window first unfolds the new class name and level 1. The fanfare halves the
// music for the jingle.
#include "game/banim/ekrlevelup.h"
#include <cstring>
#include "game/banim/efxlevelup.h"
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrlater.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrstatus.h"
#include "game/banim/ekrterrainfx.h"
#include "game/bmap/battle.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Entries of the 32-wide BG2 map where the labels start, in the order of the figures. 354 is row
// 11, column 2 (11 * 32 + 2) and 362 is row 11, column 10, so the first four figures fill the left
// column on rows 11, 13, 15 and 17, the last four the right one. EkrLvup_MainAnime also derives
// the gain sprites' pixel places from these.
const u16 sEfxLvupPartsPos[LVUP_STAT_COUNT] = {354, 418, 482, 546, 362, 426, 490, 554};

// The labels' message ids; the second row is the magic label for a unit with a magic rank.
constexpr int gMid_Hp = 1257, gMid_Str = 1278, gMid_Mag = 1279, gMid_Lv = 1255;
// Same order as sEfxLvupPartsPos and the status arrays. Read it through EkrLvup_LabelMessage,
// which swaps the second entry for a magic user.
static const u16 kLvupLabels[LVUP_STAT_COUNT] = {gMid_Hp, gMid_Str, 1260, 1261, 1262, 1263, 1264, 1271};

// The texts in gEkrLvupText.
enum { TEXT_LABEL = 0, TEXT_VALUE = 8, TEXT_CLASS = 16, TEXT_LEVEL_LABEL = 17, TEXT_LEVEL = 18 };

// The tile must match where EkrLvup_InitLevelUpBox unpacks Img_LvupApfx: 160 * 32 = 0x1400, which
// is 0x06011400 in sprite memory.
constexpr int kApfxTile = 160, kApfxBank = 1;
// The portrait starts and ends at 80 + 80 = 160, the bottom edge of the 160-line screen.
constexpr int kFaceX = 188, kFaceY = 80, kFaceDrop = 80;

// Valid only for a proc running ProcScr_EkrLevelup.
static EkrLevelupProc* Lv(Proc* proc) { return reinterpret_cast<EkrLevelupProc*>(proc); }

// In these scenes EkrLvup_ResetScreen leaves the terrain graphics alone.
static bool ArenaOrDemonKing() { return gBaArenaFlag || GetBanimDragonStatusType() == 2; }
// This scene swaps the priorities of BG2 and BG3 and needs the other unit raised along with BG3.
static bool DracoZombie() { return GetBanimDragonStatusType() == 1; }

// Holds a slide timer to its 8 steps. A timer below zero counts as 0, so a negative start value
// works as a delay.
static int Clamp8(int v) { return v < 0 ? 0 : v > 8 ? 8 : v; }

// ---- The figures and their texts ----

static int ConOf(const Unit* unit) {
    // Constitution is the sum of the class and character bases, so a change of class changes it. A
    // missing table counts as 0.
    return (unit->pClassData ? unit->pClassData->baseCon : 0) + (unit->pCharacterData ? unit->pCharacterData->baseCon : 0);
}

static void ReadFigures(const Unit* unit, s16* out) {
    out[LVUP_HP] = unit->maxHP;
    out[LVUP_POW] = unit->pow;
    out[LVUP_SKL] = unit->skl;
    out[LVUP_SPD] = unit->spd;
    out[LVUP_LCK] = unit->lck;
    out[LVUP_DEF] = unit->def;
    out[LVUP_RES] = unit->res;
    out[LVUP_CON] = (s16)ConOf(unit);
}

// Fills the figures before and after, on which the rest of the window works. For a promotion the
// right battle unit holds the old figures and the left one the new, and the new level is 1.
// Otherwise the new figures are the old ones plus the battle unit's change fields.
void EkrLvup_InitStatus(int promotion) {
    BattleUnit* right = gpEkrBattleUnitRight;
    BattleUnit* left = gpEkrBattleUnitLeft;
    gpEkrLvupUnit = right;
    gpEkrLvupBattleUnit = left;
    memset(gEkrLvupBaseStatus, 0, sizeof gEkrLvupBaseStatus);
    memset(gEkrLvupPostStatus, 0, sizeof gEkrLvupPostStatus);
    gEkrLvupPreLevel = gEkrLvupPostLevel = 0;
    // With no right unit both arrays stay zero, so EkrLvup_MainAnime finds no difference and
    // counts nothing.
    if (!right) return;
    if (promotion) {
        gEkrLvupPreLevel = right->unit.level;
        ReadFigures(&right->unit, gEkrLvupBaseStatus);
        gEkrLvupPostLevel = 1;
        if (left) ReadFigures(&left->unit, gEkrLvupPostStatus);
        return;
    }
    gEkrLvupPreLevel = right->levelPrevious;
    gEkrLvupPostLevel = (s16)(right->levelPrevious + 1);
    // The old figures come from the unit's own record, or from the battle copy when that record
    // has no character. With a maxHP of 20 and a changeHP of 1, the window counts from 20 to 21.
    Unit* unit = GetUnit(right->unit.index);
    ReadFigures(unit && unit->pCharacterData ? unit : &right->unit, gEkrLvupBaseStatus);
    const s8 changes[LVUP_STAT_COUNT] = {right->changeHP,  right->changePow, right->changeSkl, right->changeSpd,
                                         right->changeLck, right->changeDef, right->changeRes, right->changeCon};
    for (int i = 0; i < LVUP_STAT_COUNT; i++) gEkrLvupPostStatus[i] = (s16)(gEkrLvupBaseStatus[i] + changes[i]);
}

static u16* Bg2At(int entry) { return gBG2TilemapBuffer + entry; }

// Redraws a figure three entries right of its label, just past the label's three tiles: the first
// goes to 354 + 3 = 357. The text is cleared first, or the new digits would lie over the old. The
// caller must still ask for the BG2 sync.
static void DrawValue(int i, int value) {
    Text* text = &gEkrLvupText[TEXT_VALUE + i];
    ClearText(text);
    Text_InsertDrawNumberOrBlank(text, 8, 2, value);
    PutText(text, Bg2At(sEfxLvupPartsPos[i] + 3));
}

// Draws the class name of gpEkrLvupUnit into its text only. The caller puts it on the map, at
// column 3 for the first window and column 2 after a promotion.
void EkrLvup_DrawUnitName() {
    Text* text = &gEkrLvupText[TEXT_CLASS];
    ClearText(text);
    const BattleUnit* bu = gpEkrLvupUnit;
    if (bu && bu->unit.pClassData) {
        Text_SetColor(text, 3);
        Text_DrawString(text, GetStringFromIndex(bu->unit.pClassData->nameTextId));
    }
}

// Shows gEkrLvupPreLevel, so the new level appears only once gEkrLvupPostLevel has been copied
// into it.
void EkrLvup_DrawPreLevelValue() {
    Text* text = &gEkrLvupText[TEXT_LEVEL];
    ClearText(text);
    Text_InsertDrawNumberOrBlank(text, 8, 2, gEkrLvupPreLevel);
    PutText(text, Bg2At(7 * 32 + 13));
}

// Draws the base figure, so the caller stores the new value in gEkrLvupBaseStatus before calling.
void EkrLvup_DrawUpdatedStatus(int i) {
    if (i >= 0 && i < LVUP_STAT_COUNT) DrawValue(i, gEkrLvupBaseStatus[i]);
}

// Gives 0 for an index outside the table.
int EkrLvup_LabelMessage(int i) {
    if (i < 0 || i >= LVUP_STAT_COUNT) return 0;
    if (i == LVUP_POW && gpEkrLvupUnit && UnitHasMagicRank(&gpEkrLvupUnit->unit)) return gMid_Mag;
    return kLvupLabels[i];
}

void EkrLvup_InitStatusText() {
    // The address and the tile number name the same place: 0x28C0 / 32 = 326. The window's image
    // starts at tile 256, which leaves it 70 tiles before the text begins.
    InitTextFont(&gBanimFont, HlvPtr<void>(0x060028C0), 326, 1);
    SetTextDrawNoClear();
    for (int i = 0; i < LVUP_STAT_COUNT; i++) {
        Text* label = &gEkrLvupText[TEXT_LABEL + i];
        InitText(label, 3);
        Text_SetColor(label, 3);
        Text_DrawString(label, GetStringFromIndex(EkrLvup_LabelMessage(i)));
        PutText(label, Bg2At(sEfxLvupPartsPos[i]));
        InitText(&gEkrLvupText[TEXT_VALUE + i], 2);
        DrawValue(i, gEkrLvupBaseStatus[i]);
    }
    InitText(&gEkrLvupText[TEXT_CLASS], 7);
    EkrLvup_DrawUnitName();
    PutText(&gEkrLvupText[TEXT_CLASS], Bg2At(7 * 32 + 3));
    Text* lv = &gEkrLvupText[TEXT_LEVEL_LABEL];
    InitText(lv, 2);
    Text_SetColor(lv, 3);
    Text_DrawString(lv, GetStringFromIndex(gMid_Lv));
    PutText(lv, Bg2At(7 * 32 + 10));
    InitText(&gEkrLvupText[TEXT_LEVEL], 2);
    EkrLvup_DrawPreLevelValue();
    // Mask bit 2 is BG2, the layer holding all the window's text.
    BG_EnableSyncByMask(4);
}

// ---- The screen's steps ----

static void AllAnimsPriority(int priority) {
    // Bits 10 and 11 of oam2 hold the priority; the other bits are kept.
    for (Anim* anim : gAnims)
        if (anim) anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | (priority & 3) << 10);
}

// Entries 0 and 2 of gAnims are the two sides' front sprites. EkrLvup_InitScreen turns the
// flashing off and EkrLvup_OnEnd turns it on again, so the two calls must stay paired.
static void SetStatusFlashing(bool on) {
    for (int side = 0; side < 2; side++) {
        Anim* anim = gAnims[side * 2];
        if (!anim) continue;
        if (on) EnableEfxStatusUnits(anim);
        else DisableEfxStatusUnits(anim);
    }
    if (on) {
        EnableEfxWeaponIcon();
        EnableEfxHpBarColorChange();
    } else {
        DisableEfxWeaponIcon();
        DisableEfxHpBarColorChange();
    }
}

// 1.
static void EkrLvup_OnPrepare(Proc* proc) {
    // Runs the effect on the unit by frame count: sprites at 0, backgrounds at 24 and 58, the end
    // of the cast at 72, and the next step at 82. A promotion skips all of it. The counter is left
    // at 0 either way, as later steps expect.
    EkrLevelupProc* p = Lv(proc);
    if (p->promotion) {
        Proc_Break(proc);
        return;
    }
    switch (p->counter) {
    case 0:
        NewEfxSpellCast();
        NewEfxLvupOBJ2(p->anim, 120, 88);
        break;
    case 24:
        NewEfxLvupBG2(p->anim);
        NewEfxLvupBGCOL(p->anim);
        break;
    case 58: NewEfxlvupbg(p->anim); break;
    case 72: RegisterEfxSpellCastEnd(); break;
    case 82:
        p->counter = 0;
        Proc_Break(proc);
        return;
    default: break;
    }
    p->counter++;
}

// 2.
static void EkrLvup_InitScreen(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    memset(gBG1TilemapBuffer, 0, sizeof gBG1TilemapBuffer);
    memset(gBG2TilemapBuffer, 0, sizeof gBG2TilemapBuffer);
    // The BG2 map and its right half, the BG0 map and BG1's first half: the window's place.
    memset(HlvPtr<void>(0x06005000), 0, 0x2000);
    // The units go to the back so that the window's layers cover them: text on BG2 in front, then
    // the frame on BG1, then BG0 and BG3.
    AllAnimsPriority(3);
    BG_SetPriority(2, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(0, 2);
    BG_SetPriority(3, 3);
    if (DracoZombie()) {
        // BG3 is about to rise to priority 2. At equal priority a sprite is drawn over a
        // background, so the other unit must rise too or BG3 would cover it.
        if (p->other) p->other->oam2Base = (u16)((p->other->oam2Base & ~0x0C00) | 2 << 10);
        BG_SetPriority(3, 2);
    }
    // Both bands start 144 lines off their place; EkrLvup_PutWindowOnScreen brings them to 0.
    gEkrLvupScrollPos1 = gEkrLvupScrollPos2 = 144;
    BG_SetPosition(1, 0, 8);
    BG_SetPosition(2, 0, 8);
    SetBackgroundMapDataOffset(0, 0x6000);
    SetBackgroundMapDataOffset(1, 0x6800);
    // BG1 and BG2 become two screens wide, 0x1000 bytes each. BG1 then fills 0x6800 to 0x77FF,
    // which covers BG2's usual map at 0x7000, so BG2 moves down to 0x5000, ending where BG0's map
    // begins.
    SetBackgroundMapDataOffset(2, 0x5000);
    SetBackgroundScreenSize(1, 1);
    SetBackgroundScreenSize(2, 1);
    p->scroll = NewEfxPartsofScroll();
    p->hblank = NewEfxleveluphb();
    EkrGauge_Setup44(2);
    SetStatusFlashing(false);
    // Clears the three window enable bits, so no hardware window cuts into the level-up window.
    gLCDControlBuffer.dispcnt = (u16)(gLCDControlBuffer.dispcnt & ~0xE000);
    SetDefaultColorEffects();
}

// 4.
static void EkrLvup_InitLevelUpBox(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // Must come before the texts, which draw the figures, level and class set here.
    EkrLvup_InitStatus(p->promotion);
    const void* img = FindContentAsset("Img_LevelUpBoxFrame");
    const void* tsa = FindContentAsset("Tsa_LevelUpBoxFrame");
    const void* pal = FindContentAsset("Pal_LevelUpBoxFrame");
    const void* apfx = FindContentAsset("Img_LvupApfx");
    if (!img || !tsa || !pal || !apfx)
        PORT_LOG_LIMITED(1, "ekrlevelup: the window's graphics are not all in the asset table; those missing are not shown");
    if (img) Decompress(img, HlvPtr<void>(0x06002000));
    if (tsa) {
        Decompress(tsa, gEkrTsaBuffer);
        const u16* src = gEkrTsaBuffer;
        // The frame's 20 rows go to map rows 6 to 25. Adding 0x1100 selects palette bank 1 and
        // moves each entry on by 256 tiles, to the image at 0x06002000 (256 * 32 = 0x2000).
        for (int row = 0; row < 20 && row + 6 < 32; row++)
            for (int col = 0; col < 32; col++)
                gBG1TilemapBuffer[(row + 6) * 32 + col] = (u16)(src[row * 32 + col] + 0x1100);
    }
    if (apfx) Decompress(apfx, HlvPtr<void>(0x06011400));
    // The text's font takes its colours into bank 1 first; the window's own colours follow.
    memset(gBG2TilemapBuffer, 0, sizeof gBG2TilemapBuffer);
    EkrLvup_InitStatusText();
    if (pal) CopyToPaletteBuffer(pal, 1 * 32, 32);
    // The portrait is of the unit on the side of p->anim, and starts fully dropped.
    const BattleUnit* bu = GetAnimPosition(p->anim) == 0 ? gpEkrBattleUnitLeft : gpEkrBattleUnitRight;
    if (bu && bu->unit.pCharacterData) {
        Unit copy = bu->unit;
        StartFace(0, GetUnitPortraitId(&copy), kFaceX, kFaceY + kFaceDrop, 0x1042);
    }
    BG_EnableSyncByMask(2 | 4);
    EnablePaletteSync();
}

// 5.
static void EkrLvup_SetBgs(Proc*) {
    SetPrimaryHBlankHandler(EkrLvupHBlank);
    BG_EnableSyncByMask(1 | 2 | 4);
    EnablePaletteSync();
}

// 6.
static void EkrLvup_InitPalette(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // The portrait and the darkening start at once, the two bands 2 and 4 frames later.
    p->timers[0] = 0;
    p->timers[1] = 0;
    p->timers[2] = -2;
    p->timers[3] = -4;
    p->counter = 0;
    // Keeps the undarkened colours. ShowWindowAt starts from this copy each frame; darkening the
    // live palette again and again would add up.
    memcpy(gEfxPal, gPaletteBuffer, sizeof gEfxPal);
}

// The portrait `drop` pixels below its place, the scene darkened by level/16, the bands'
// offsets.
static void ShowWindowAt(int drop, int level, int band1, int band2) {
    // Restores and darkens banks 2 to 5 and 19 to 30 only, so the window's own colours in bank 1
    // keep their full brightness.
    if (gFaces[0]) gFaces[0]->yPos = (s16)(kFaceY + drop);
    memcpy(gPaletteBuffer + 2 * 16, gEfxPal + 2 * 16, 4 * 32);
    memcpy(gPaletteBuffer + 19 * 16, gEfxPal + 19 * 16, 12 * 32);
    EfxPalBlackInOut(gPaletteBuffer, 2, 4, level);
    EfxPalBlackInOut(gPaletteBuffer, 19, 12, level);
    EnablePaletteSync();
    gEkrLvupScrollPos1 = (s16)band1;
    gEkrLvupScrollPos2 = (s16)band2;
}

// 7.
static void EkrLvup_PutWindowOnScreen(Proc* proc) {
    // Each part slides over 8 frames; the last band arrives on frame 12 and the window rests until
    // frame 21. On frame 4 the timers read 4, 4, 2 and 0: the portrait is 40 pixels low, the
    // darkening is at 4, and the bands stand at 108 and 144.
    EkrLevelupProc* p = Lv(proc);
    for (s32& t : p->timers) t++;
    int t1 = Clamp8(p->timers[0]), t2 = Clamp8(p->timers[1]), t3 = Clamp8(p->timers[2]), t4 = Clamp8(p->timers[3]);
    ShowWindowAt(kFaceDrop - kFaceDrop * t1 / 8, t2, 144 - 144 * t3 / 8, 144 - 144 * t4 / 8);
    if (++p->counter < 21) return;
    p->counter = 0;
    Proc_Break(proc);
}

// 8.
static void EkrLvup_PrepareApGfx(Proc*) { NewEkrLvupApfx(kApfxTile, kApfxBank); }

// 10-12 are the promotion's: the normal window goes on to 13.
static void EkrLvup_BranchOnMode(Proc* proc) {
    // Label 1 lies just past the three promotion steps.
    if (!Lv(proc)->promotion) Proc_Goto(proc, 1);
}

// 10.
static void EkrLvup_Promo_WindowScroll0(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    SetPrimaryHBlankHandler(EfxPartsofScroll2HBlank);
    // p->scroll holds one proc at a time, so the old one is ended before its place is taken.
    if (p->scroll) Proc_End(p->scroll);
    p->scroll = NewEfxPartsofScroll2();
    PlaySFX(717, 256, 56, 0);
    p->counter = 0;
    p->duration = 8;
}

// 11.
static void EkrLvup_Promo_DrawPromoNewClassName(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // The counter runs from 0 to 8, nine frames in all. The name and level change on the ninth,
    // when the scroll has reached 4096.
    gEkrLvupScrollPos1 = (s16)Interpolate(INTERPOLATE_SQUARE, 0, 4096, p->counter, p->duration);
    if (++p->counter <= p->duration) return;
    p->counter = 0;
    // The left unit carries the new class, and EkrLvup_DrawUnitName reads whichever unit this
    // points to.
    gpEkrLvupUnit = gpEkrBattleUnitLeft;
    Text* text = &gEkrLvupText[TEXT_CLASS];
    EkrLvup_DrawUnitName();
    PutText(text, Bg2At(7 * 32 + 2));
    gEkrLvupPreLevel = gEkrLvupPostLevel;
    EkrLvup_DrawPreLevelValue();
    BG_EnableSyncByMask(4);
    Proc_Break(proc);
}

// 12.
static void EkrLvup_Promo_WindowScroll1(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // The same nine frames backwards, from 4096 to 0, now with the new name on the map.
    gEkrLvupScrollPos1 = (s16)Interpolate(INTERPOLATE_RSQUARE, 4096, 0, p->counter, p->duration);
    if (++p->counter <= p->duration) return;
    p->counter = 0;
    Proc_Break(proc);
}

// 13.
static void EkrLvup_DrawNewLevel(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // A promotion has already drawn its level, so only the first scroll proc is put back. The
    // HBlank handler follows in EkrLvup_SetHBlank.
    if (p->promotion) {
        if (p->scroll) Proc_End(p->scroll);
        p->scroll = NewEfxPartsofScroll();
        return;
    }
    BanimDrawStatupAp(kApfxTile, kApfxBank, 132, 60, 0, 1);
    gEkrLvupPreLevel = gEkrLvupPostLevel;
    EkrLvup_DrawPreLevelValue();
    BG_EnableSyncByMask(4);
    PlaySFX(717, 256, 56, 0);
}

// 14.
static void EkrLvup_InitCounterForMainAnim(Proc* proc) {
    // From a counter of 0, the first figure changes 20 frames later.
    Lv(proc)->counter = 0;
    Lv(proc)->statIndex = 0;
}

// 15.
static void EkrLvup_MainAnime(Proc* proc) {
    // Counts one figure every 20 frames and passes over unchanged ones without a wait. If only the
    // figures at 0 and 3 differ, they change on frames 20 and 40, and the step ends on frame 60.
    EkrLevelupProc* p = Lv(proc);
    if (++p->counter < 20) return;
    p->counter = 0;
    int i = p->statIndex;
    while (i < LVUP_STAT_COUNT && gEkrLvupBaseStatus[i] == gEkrLvupPostStatus[i]) i++;
    if (i >= LVUP_STAT_COUNT) {
        p->statIndex = i;
        Proc_Break(proc);
        return;
    }
    // Taken before the next line makes both values equal.
    int gain = gEkrLvupPostStatus[i] - gEkrLvupBaseStatus[i];
    gEkrLvupBaseStatus[i] = gEkrLvupPostStatus[i];
    EkrLvup_DrawUpdatedStatus(i);
    BG_EnableSyncByMask(4);
    PlaySFX(118, 256, 56, 0);
    int entry = sEfxLvupPartsPos[i];
    // The map entry becomes a pixel place beside the figure: 354 gives 2 * 8 + 53 = 69 across and
    // 11 * 8 + 6 = 94 down. Kind 0 is the level's, so the figures use i + 1.
    BanimDrawStatupAp(kApfxTile, kApfxBank, (entry % 32) * 8 + 53, (entry / 32) * 8 + 6, i + 1, gain);
    // Keeps the battle scene's maximum HP in step with the figure just shown.
    if (i == LVUP_HP) gBanimMaxHP[1] = gEkrLvupPostStatus[i];
    p->statIndex = i + 1;
}

// 16.
static void EkrLvup_SetHBlank(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // Holds the finished window for 110 frames, then removes the gain sprites before the window
    // starts to move.
    if (++p->counter < 110) return;
    p->counter = 0;
    EkrLvupApfxEndEach();
    SetPrimaryHBlankHandler(EkrLvupHBlank);
    Proc_Break(proc);
}

// 17.
static void EkrLvup_DoNothing(Proc*) {}

// 18.
static void EkrLvup_PutWindowOffScreen(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // The way in reversed over nine frames, but with both bands together. At t = 4 the portrait is
    // 40 pixels low, the darkening is at 4 and the bands stand at 72. The last frame has level 0,
    // which gives the scene its full colours back.
    int t = p->counter;
    int band = Interpolate(INTERPOLATE_LINEAR, 0, 144, t, 8);
    ShowWindowAt(Interpolate(INTERPOLATE_LINEAR, 0, kFaceDrop, t, 8), Interpolate(INTERPOLATE_LINEAR, 8, 0, t, 8), band, band);
    if (++p->counter < 9) return;
    p->counter = 0;
    Proc_Break(proc);
}

// 19.
static void EkrLvup_ResetScreen(Proc*) {
    memset(gBG2TilemapBuffer, 0, sizeof gBG2TilemapBuffer);
    BG_EnableSyncByMask(4);
    BG_SetPosition(2, 0, 0);
    if (!ArenaOrDemonKing()) {
        EndEkrTerrainfx();
        EkrDispUp_PutTerrainfx();
    }
    SetBackgroundMapDataOffset(0, 0x6000);
    SetBackgroundMapDataOffset(1, 0x6800);
    // BG2 returns to 0x7000, which is free again once BG1 is back to a single screen.
    SetBackgroundMapDataOffset(2, 0x7000);
    SetBackgroundScreenSize(1, 0);
    SetBackgroundScreenSize(2, 0);
    AllAnimsPriority(2);
    SpellFx_ClearBG1();
    EkrGauge_Setup44(0);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, DracoZombie() ? 3 : 2);
    BG_SetPriority(3, DracoZombie() ? 2 : 3);
    EndFaceById(0);
    // The portrait's tiles lay over the right side's sprite sheet: both sides' sheets go back
    // into their tiles, or the units would show its pieces until their sheets next change.
    for (int side = 0; side < 2; side++)
        if (Anim* front = gAnims[2 * side]) RegisterAISSheetGraphics(front);
}

// 20.
static void EkrLvup_OnEnd(Proc* proc) {
    EkrLevelupProc* p = Lv(proc);
    // For a promotion this is the proc started in EkrLvup_DrawNewLevel, the earlier two having
    // been ended on the way.
    if (p->scroll) Proc_End(p->scroll);
    if (p->hblank) Proc_End(p->hblank);
    p->scroll = p->hblank = nullptr;
    SetStatusFlashing(true);
    // Set last, after the screen is restored, because CheckEkrLvupDone lets the battle go on from
    // here.
    p->done = 1;
}

// Keeps the proc alive after its work, so that gpProcEkrLevelup and its done flag stay valid until
// EndEkrLevelUp.
static void EkrLvup_Idle(Proc*) {}

// The REPEAT steps run each frame until they call Proc_Break, the CALL steps once. They share
// p->counter, and each timed step sets it back to 0 for the next.
const ProcCmd ProcScr_EkrLevelup[] = {
    PROC_NAME("ekrLevelup"),
    PROC_REPEAT(EkrLvup_OnPrepare),
    PROC_CALL(EkrLvup_InitScreen),
    PROC_SLEEP(1),
    PROC_CALL(EkrLvup_InitLevelUpBox),
    PROC_CALL(EkrLvup_SetBgs),
    PROC_CALL(EkrLvup_InitPalette),
    PROC_REPEAT(EkrLvup_PutWindowOnScreen),
    PROC_CALL(EkrLvup_PrepareApGfx),
    PROC_SLEEP(20),
    PROC_CALL(EkrLvup_BranchOnMode),
    PROC_CALL(EkrLvup_Promo_WindowScroll0),
    PROC_REPEAT(EkrLvup_Promo_DrawPromoNewClassName),
    PROC_REPEAT(EkrLvup_Promo_WindowScroll1),
    PROC_LABEL(1),
    PROC_CALL(EkrLvup_DrawNewLevel),
    PROC_CALL(EkrLvup_InitCounterForMainAnim),
    PROC_REPEAT(EkrLvup_MainAnime),
    PROC_REPEAT(EkrLvup_SetHBlank),
    PROC_CALL(EkrLvup_DoNothing),
    PROC_REPEAT(EkrLvup_PutWindowOffScreen),
    PROC_CALL(EkrLvup_ResetScreen),
    PROC_CALL(EkrLvup_OnEnd),
    PROC_REPEAT(EkrLvup_Idle),
    PROC_END,
};

void NewEkrLevelup(Anim* anim) {
    Proc* proc = Proc_Start(ProcScr_EkrLevelup, PROC_TREE(3));
    gpProcEkrLevelup = proc;
    EkrLevelupProc* p = Lv(proc);
    p->anim = anim;
    p->other = anim ? GetAnimAnotherSide(anim) : nullptr;
    // Distance type 4 marks the promotion scene and chooses the path for the whole script.
    p->promotion = gEkrDistanceType == 4 ? 1 : 0;
    p->counter = 0;
    p->duration = 0;
    p->done = 0;
    p->statIndex = 0;
    p->scroll = p->hblank = nullptr;
    for (s32& t : p->timers) t = 0;
}

// Also 0 when no window has been started or it has been ended.
int CheckEkrLvupDone() { return gpProcEkrLevelup && Lv(gpProcEkrLevelup)->done == 1; }

// Can be called again without effect, since the pointer is cleared. It restores nothing on screen;
// the script's last steps do that, so wait for CheckEkrLvupDone first.
void EndEkrLevelUp() {
    if (gpProcEkrLevelup) Proc_End(gpProcEkrLevelup);
    gpProcEkrLevelup = nullptr;
}

// ---- The fanfare ----

static void EkrLvupFanMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The jingle starts on frame 16, and 100 frames later the volume goes back to 256.
    int t = ++p->timer;
    if (t == 16) PlaySFX(91, 256, 120, 0);
    if (t == 116) {
        Sound_SetSEVolume(256);
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_ekrLvupFan[] = {
    PROC_NAME("ekrLvupFan"),
    PROC_REPEAT(EkrLvupFanMain),
    PROC_END,
};

void NewEkrLvlupFan() {
    EfxProc* p = Efx(Proc_Start(ProcScr_ekrLvupFan, PROC_TREE(3)));
    p->timer = 0;
    // Half of the full 256. Only frame 116 of EkrLvupFanMain raises it again, so the proc must be
    // left to run to its end.
    Sound_SetSEVolume(128);
}
