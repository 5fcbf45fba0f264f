// The dragon modes' side records, the choice of a mode when a scene starts, and the helpers the
// modes share: the BG3 body maps, the mode palettes, the body flash, the dragon quake and the
// berserk staff's palette flash.
#include "game/banim/ekrdragon.h"
#include <cstring>
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Keeps one dragon record for each side and gives the dragon modes their shared tools.
// RegisterEkrDragonStatusType picks the modes from the units' classes; the mode tasks and the code
// around them then talk through the records' attribute bits. The body passes from gEkrTsaBuffer to
// a wide tilemap and from there, as a 32x32 window, to BG3. Most drawing helpers first ask
// BossMode and do nothing for a transforming unit, whose dragon is an ordinary animation. The
// quake and the berserk flash are tasks that put positions or colours back when they finish.
constexpr u32 kRomPalBanimUnitFlashing = 0x08802D24;
constexpr int kClassDracoZombie = 0x65, kClassDemonKing = 0x66, kClassDragon = 0x3C;
constexpr int kItemDragonStone = 0xAA;

static int ClassOf(const BattleUnit* bu) { return bu && bu->unit.pClassData ? bu->unit.pClassData->number : 0; }
static int SideOfAnim(const Anim* anim) { return anim ? GetAnimPosition(anim) : 0; }
static int CharOf(const BattleUnit* bu) { return bu && bu->unit.pCharacterData ? bu->unit.pCharacterData->number : 0; }

// ---- Records ----

void ResetEkrDragonStatus() {
    // Zero stands for no mode, no flags and no animation. The code here otherwise only adds
    // attribute bits, so this is what clears them between scenes.
    memset(&gEkrDragonStatusLeft, 0, sizeof(EkrDragonStatus));
    memset(&gEkrDragonStatusRight, 0, sizeof(EkrDragonStatus));
}

// A record whose anim is not set yet (null) is the left side's.
EkrDragonStatus* GetEkrDragonStatus(Anim* anim) {
    return SideOfAnim(anim) == 0 ? &gEkrDragonStatusLeft : &gEkrDragonStatusRight;
}
int GetEkrDragonStatusType(Anim* anim) { return GetEkrDragonStatus(anim)->type; }
void SetEkrDragonStatusType(Anim* anim, int type) { GetEkrDragonStatus(anim)->type = (u8)type; }
int GetEkrDragonStatusAttr(Anim* anim) { return GetEkrDragonStatus(anim)->attr; }
// Bits accumulate: raising PREPARED leaves START set, and a test for equality with START alone
// therefore means not yet prepared.
void AddEkrDragonStatusAttr(Anim* anim, int bits) { GetEkrDragonStatus(anim)->attr |= (u16)bits; }
void SetEkrDragonExit(Anim* anim) { AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_EXIT); }
void SetEkrDragonDead(Anim* anim) { AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_DEAD); }
void SetEkrDragonSkipTransfer(Anim* anim) { AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_SKIP_TRANSFER); }
int CheckEkrDragonDead(Anim* anim) { return (GetEkrDragonStatusAttr(anim) & EKR_DRAGON_ATTR_DEAD) ? 1 : 0; }
int CheckEkrDragonSkipTransfer(Anim* anim) { return (GetEkrDragonStatusAttr(anim) & EKR_DRAGON_ATTR_SKIP_TRANSFER) ? 1 : 0; }
int CheckEfrDragonStatusAttrPrepared(Anim* anim) { return (GetEkrDragonStatusAttr(anim) & EKR_DRAGON_ATTR_PREPARED) ? 1 : 0; }
int CheckEfrDragonStatusAttrEnd(Anim* anim) { return (GetEkrDragonStatusAttr(anim) & EKR_DRAGON_ATTR_END) ? 1 : 0; }

int GetBanimDragonStatusType() {
    // The left record wins. While the right record's anim is null, its lookup lands on the left
    // record, so a right-side type is seen only once its mode has set the anim.
    int type = GetEkrDragonStatus(gEkrDragonStatusLeft.anim)->type;
    if (type == 0) type = GetEkrDragonStatus(gEkrDragonStatusRight.anim)->type;
    return type;
}
// One flag for the whole scene, kept in the left record whichever side asks.
int GetEkrDragonStatusUnk1() { return gEkrDragonStatusLeft.bodyOnBg; }
void SetEkrDragonStatusUnk1(int value) { gEkrDragonStatusLeft.bodyOnBg = (u8)value; }

// ---- The choice of the modes ----

// A dragon unit on `side` transforms when it can act, its foe holds no staff the change would
// ignore, the two are foes on the map, its side is animated and it holds the dragon's stone.
static bool CanTransform(int side) {
    const BattleUnit* self = side == 0 ? gpEkrBattleUnitLeft : gpEkrBattleUnitRight;
    const BattleUnit* foe = side == 0 ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    // Both units are needed, since the foe's weapon and faction are compared below.
    if (!self || !foe) return false;
    const int status = self->unit.statusIndex;
    if (status == 2 || status == 11 || status == 13) return false;
    const int foeWeapon = GetItemIndex(foe->weaponBefore);
    if (foeWeapon == 0x52 || foeWeapon == 0x53 || foeWeapon == 0x51 || foeWeapon == 0xB5) return false;
    // A character without a map record counts as no unit: no faction to compare, no change.
    const Unit* selfUnit = GetUnitFromCharId(CharOf(self));
    const Unit* foeUnit = GetUnitFromCharId(CharOf(foe));
    if (!selfUnit || !foeUnit) return false;
    // The top two bits of a unit's index give its faction: 0x05 and 0x12 are on the same side, so
    // no change; 0x05 and 0x81 are foes.
    if ((selfUnit->index & 0xC0) == (foeUnit->index & 0xC0)) return false;
    if (!gBanimValid[side]) return false;
    return GetItemIndex(self->weaponBefore) == kItemDragonStone;
}

void RegisterEkrDragonStatusType() {
    // In such scenes both types stay as they were, which after a reset means no mode.
    if (gEkrDistanceType >= EKR_DISTANCE_MONOCOMBAT) return;
    switch (ClassOf(gpEkrBattleUnitLeft)) {
    case kClassDracoZombie: gEkrDragonStatusLeft.type = EKR_DRAGON_DRACO_ZOMBIE; break;
    case kClassDemonKing: gEkrDragonStatusLeft.type = EKR_DRAGON_DEMON_KING; break;
    case kClassDragon:
        // When the change is refused the left type is not written and keeps its value; the right
        // side below is written either way.
        if (CanTransform(0)) gEkrDragonStatusLeft.type = EKR_DRAGON_TRANSFORM;
        break;
    default: gEkrDragonStatusLeft.type = EKR_DRAGON_NONE; break;
    }
    // The right side can only transform; the two BG3 bodies are chosen for the left side alone.
    gEkrDragonStatusRight.type =
        ClassOf(gpEkrBattleUnitRight) == kClassDragon && CanTransform(1) ? EKR_DRAGON_TRANSFORM : EKR_DRAGON_NONE;
}

void InitEkrDragonStatus() {
    const int type = gEkrDragonStatusLeft.type;
    // Hides the left side's sprites until the mode has its body in place and shows them again.
    if (type == EKR_DRAGON_DRACO_ZOMBIE || type == EKR_DRAGON_DEMON_KING) SetAnimStateHidden(0);
}

// ---- Palettes ----

static bool BossMode() {
    const int type = GetBanimDragonStatusType();
    // True for the two modes whose body is drawn on BG3, not for the transforming unit.
    return type == EKR_DRAGON_DRACO_ZOMBIE || type == EKR_DRAGON_DEMON_KING;
}

const u16* GetEkrDragonPalette() {
    // A type other than the undead dragon gets the other palette, so callers should know that a
    // boss mode is running. The result is null when the asset is missing.
    const char* symbol = GetBanimDragonStatusType() == EKR_DRAGON_DRACO_ZOMBIE ? "Pal_EfxDracoZombie" : "Pal_DemonKingBG";
    const u16* pal = static_cast<const u16*>(FindContentAsset(symbol));
    if (!pal) PORT_LOG_LIMITED(1, "[banim] %s is not in the asset table\n", symbol);
    return pal;
}

static void CopyDragonPalette(int bank) {
    // A missing palette leaves the bank as it was.
    if (const u16* pal = GetEkrDragonPalette()) CopyToPaletteBuffer(pal, bank * 32, 32);
    EnablePaletteSync();
}

// Front means the BG palettes, bank 6 or 7, which the body map uses.
void SetEkrDragonPaletteFront(int side) { CopyDragonPalette(side == 0 ? 6 : 7); }
// Back means the sprite palettes, which start at bank 16: 23 for the left side, 25 for the right.
void SetEkrDragonPaletteBack(int side) { CopyDragonPalette(side == 0 ? 16 + 7 : 16 + 9); }

void BanimSetFrontPaletteForDragon(Anim* anim) {
    // Also undoes EfxBgFlashingForDragon, which overwrites the same bank.
    if (BossMode()) SetEkrDragonPaletteFront(SideOfAnim(anim));
}

void EfxBgFlashingForDragon(Anim* anim) {
    if (!BossMode()) return;
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalBanimUnitFlashing), (SideOfAnim(anim) == 0 ? 6 : 7) * 32, 32);
    EnablePaletteSync();
}

// ---- The BG3 body ----

u16* EkrTmBanimEntry(int column, int row) {
    static u16 sNone;
    // Rows are kTmBanimStride entries wide. A negative index runs back from the second map into
    // the first, which lies directly before it.
    const s32 index = row * kTmBanimStride + column;
    const s32 first = -(s32)(kTmABanimBytes / 2), last = (s32)(kTmBBanimBytes / 2);
    if (index < first || index >= last) {
        // Outside both maps the caller gets a spare entry, zeroed on each such call: reads give 0
        // and writes touch neither map.
        sNone = 0;
        return &sNone;
    }
    return HlvPtr<u16>(kTmBBanim) + index;
}

void EkrDragonTmCpyHFlip(int x, int y) {
    if (!BossMode()) return;
    const int col0 = x >> 3, row0 = y >> 3;
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) {
            // Column c is written to column 31 - c, mirroring the 32x32 picture; entries that
            // would fall outside the two maps are dropped.
            const s32 index = (row0 + r) * kTmBanimStride + col0 + 31 - c;
            if (index < -(s32)(kTmABanimBytes / 2) || index >= (s32)(kTmBBanimBytes / 2)) continue;
            const u16 src = gEkrTsaBuffer[r * 32 + c];
            // The tile's own flip bit is toggled to match the mirroring and its palette is
            // replaced by 6: 0x1005 becomes 0x6405.
            HlvPtr<u16>(kTmBBanim)[index] = (u16)(((src & 0x0FFF) ^ 0x0400) | 0x6000);
        }
}

void EkrDragonTmCpyWithDistance() {
    switch (gEkrDistanceType) {
    // The pixel offset is where the picture lies in the wide map: 144 is column 18, 88 column 11
    // and -120 column -15. Other distances lay nothing.
    case EKR_DISTANCE_CLOSE: EkrDragonTmCpyHFlip(144, 0); break;
    case EKR_DISTANCE_FAR: EkrDragonTmCpyHFlip(88, 0); break;
    case EKR_DISTANCE_FARFAR: EkrDragonTmCpyHFlip(-120, 0); break;
    default: break;
    }
}

void EkrDragonCopyBg3Window(int column, int row) {
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 32; c++) gBG3TilemapBuffer[r * 32 + c] = *EkrTmBanimEntry(column + c, row + r);
    // Mask 8 marks BG3 for upload.
    BG_EnableSyncByMask(8);
}

void EkrDragonTmCpyExt(int x, int y) {
    if (!BossMode()) return;
    if (GetBanimDragonStatusType() == EKR_DRAGON_DEMON_KING) {
        // This mode's body stands at a fixed offset and takes its own quake offsets into account.
        x -= gEkrXQuakeOff + 112;
        y += 8 - gEkrYQuakeOff;
    }
    // The low three bits become the fine scroll and the rest picks the tile column. An x of 97
    // gives scroll 1 and column 12 + 33 = 45; an x of -3 gives scroll 5 and column 32, as the
    // shift rounds down.
    BG_SetPosition(3, x & 7, y & 7);
    EkrDragonCopyBg3Window((x >> 3) + 33, y >> 3);
}

// ---- Positions and the dragon quake ----

static void PlaceSideAt(int side, int x, int y) {
    // A side owns two neighbouring animation slots, moved together: 0 and 1 on the left, 2 and 3
    // on the right. Empty slots are passed over.
    for (int i = 2 * side; i < 2 * side + 2; i++)
        if (Anim* a = gAnims[i]) {
            a->xPosition = (s16)x;
            a->yPosition = (s16)y;
        }
}

void EkrDragonSetBgAndFrontPos(int x, int y) {
    BG_SetPosition(2, x, y);
    BG_SetPosition(3, x, y);
    // BG0 carries its own quake offset as well, so both are added together here.
    BG_SetPosition(0, gEkrBg0QuakeVec[0] + x, gEkrBg0QuakeVec[1] + y);
    // Scrolling a layer by x moves its picture by -x, so the gauge and the window get the negated
    // offsets to stay with it.
    EkrGauge_Setxy323A(-x - gEkrBg0QuakeVec[0], -y - gEkrBg0QuakeVec[1]);
    // The synced variant stops the window task from redrawing the boxes at the new position, which
    // would add to the movement made by the scroll.
    EkrDispUP_SetPositionSync(-x - gEkrBg0QuakeVec[0], -y - gEkrBg0QuakeVec[1]);
    PlaceSideAt(0, gEkrXPosReal[0] - x - gEkrBgPosition, gEkrYPosReal[0] - y);
    PlaceSideAt(1, gEkrXPosReal[1] + x - gEkrBgPosition, gEkrYPosReal[1] - y);
}

namespace {

// Laid over the generic Proc, so the fields must stay at these offsets and within its size; the
// assertion below checks this.
struct EkrDragonQuakeProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;     // 0x2C
    s16 duration;  // 0x2E
    u8 pad30[0x2C];
    Proc* task;    // 0x5C: gets the left side's position
    Proc* quake;   // 0x60: the pure quake
};
static_assert(offsetof(EkrDragonQuakeProc, timer) == 0x2C && offsetof(EkrDragonQuakeProc, task) == 0x5C &&
              sizeof(EkrDragonQuakeProc) <= sizeof(Proc));
EkrDragonQuakeProc* DQ(Proc* proc) { return reinterpret_cast<EkrDragonQuakeProc*>(proc); }

void SetTaskPosition(Proc* task, int x, int y) {
    // The task is optional. One that is passed must keep its x at 0x32 and its y at 0x3A as 16-bit
    // values.
    if (!task) return;
    u8* user = reinterpret_cast<u8*>(task);
    s16 vx = (s16)x, vy = (s16)y;
    memcpy(user + 0x32, &vx, 2);
    memcpy(user + 0x3A, &vy, 2);
}

void EkrDragonQuake_Loop(Proc* proc) {
    EkrDragonQuakeProc* p = DQ(proc);
    // A duration of 45 gives 45 shaken passes; the next pass puts things back and ends.
    if (p->timer++ >= p->duration) {
        // Back home: the scene unshaken, the quake over.
        EkrDragonSetBgAndFrontPos(0, 0);
        SetTaskPosition(p->task, gEkrXPosReal[0] - gEkrBgPosition, gEkrYPosReal[0]);
        if (p->quake) Proc_End(p->quake);
        // Cleared at once so that the end handler, which runs later, does not end the same quake a
        // second time.
        p->quake = nullptr;
        // Zeroed after the quake has ended, or its last offset would linger for other readers.
        gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
        Proc_Break(proc);
        return;
    }
    // The vector is shared with the rest of the scene, so layers, window, gauge and sprites all
    // move by the same amount in a pass.
    const int qx = gEkrBg2QuakeVec[0], qy = gEkrBg2QuakeVec[1];
    EkrDragonSetBgAndFrontPos(qx, qy);
    SetTaskPosition(p->task, gEkrXPosReal[0] - qx - gEkrBgPosition, gEkrYPosReal[0] - qy);
}

// The pure quake belongs to this task: a scene that ends the task ends the quake with it.
void EkrDragonQuake_OnEnd(Proc* proc) {
    if (DQ(proc)->quake) Proc_End(DQ(proc)->quake);
    DQ(proc)->quake = nullptr;
}

}  // namespace

const ProcCmd ProcScr_ekrDragonQuake[] = {
    PROC_NAME("ekrDragonQuake"),
    PROC_ONEND(EkrDragonQuake_OnEnd),
    PROC_REPEAT(EkrDragonQuake_Loop),
    PROC_END,
};

Proc* NewEkrDragonQuake(Proc* task, int duration, int kind, int tree) {
    EkrDragonQuakeProc* p = DQ(Proc_Start(ProcScr_ekrDragonQuake, PROC_TREE(tree)));
    p->task = task;
    p->timer = 0;
    p->duration = (s16)duration;
    // The quake is owned by this task and is ended either by the loop or by the end handler.
    p->quake = NewEfxQuakePure(kind, 0);
    return reinterpret_cast<Proc*>(p);
}

Proc* NewEkrDragonQuakeTree3(Proc* task, int duration, int kind) { return NewEkrDragonQuake(task, duration, kind, 3); }

// ---- The berserk flash ----

namespace {

// Overlays the generic Proc in the same way as the quake's record, so the field offsets are fixed.
struct BerserkFlashProc {
    u8 header[41];
    u8 pad29[3];
    s16 index;       // 0x2C: the colour shown next
    s16 pad2E;
    s16 eva, evb;    // 0x30, 0x32
    u8 pad34[0x24];
    const u16* colours;  // 0x58
    const u16* palette;  // 0x5C: the mode palette
};
static_assert(offsetof(BerserkFlashProc, index) == 0x2C && offsetof(BerserkFlashProc, colours) == 0x58 &&
              sizeof(BerserkFlashProc) <= sizeof(Proc));
BerserkFlashProc* BF(Proc* proc) { return reinterpret_cast<BerserkFlashProc*>(proc); }

int MixChannel(int c, int pal, int eva, int evb) {
    const int sum = c * eva + pal * evb;
    // Weights are in sixteenths and the result is capped at 31: 20 and 10 at weights 8 and 8 give
    // 240 / 16 = 15, while a sum of 512 would give 32.
    return sum >= 512 ? 31 : sum / 16;
}

}  // namespace

void EkrDragonBerserkFlash_Init(Proc* proc) {
    BerserkFlashProc* p = BF(proc);
    p->index = 0;
    // The blend weights are copied before the colour effects are reset, because the loop mixes
    // with them in software.
    p->eva = gLCDControlBuffer.eva;
    p->evb = gLCDControlBuffer.evb;
    p->palette = GetEkrDragonPalette();
    SetDefaultColorEffects();
    // BG1 is blanked too: the flash is now made by changing the palette, not by a layer blended
    // over the body.
    BG_Fill(gBG1TilemapBuffer, 0);
    BG_EnableSyncByMask(2);
}

void EkrDragonBerserkFlash_Loop(Proc* proc) {
    BerserkFlashProc* p = BF(proc);
    // Falls back to the standard list when none was set.
    const u16* list = p->colours ? p->colours : HlvPtr<const u16>(kRomEkrDragonBerserkFlashColours);
    // 0x8000 ends the list and sends the index back to the first colour, so the flash repeats
    // until its task is ended.
    if (list[p->index] == 0x8000) p->index = 0;
    const int c = list[p->index];
    if (p->palette) {
        u16 out[16];
        for (int i = 0; i < 16; i++) {
            // A colour holds red in bits 0..4, green in 5..9 and blue in 10..14; the channels are
            // mixed separately.
            const int pal = p->palette[i];
            const int r = MixChannel(c & 31, pal & 31, p->eva, p->evb);
            const int g = MixChannel(c >> 5 & 31, pal >> 5 & 31, p->eva, p->evb);
            const int b = MixChannel(c >> 10 & 31, pal >> 10 & 31, p->eva, p->evb);
            out[i] = (u16)(r | g << 5 | b << 10);
        }
        // The same mix goes to BG bank 6 and sprite bank 23, so both parts of the left-side body
        // flash alike.
        CopyToPaletteBuffer(out, 6 * 32, 32);
        CopyToPaletteBuffer(out, (16 + 7) * 32, 32);
        EnablePaletteSync();
    }
    p->index++;
    if (list[p->index] == 0x8000) p->index = 0;
}

void NewEkrDragonBerserkFlash() {
    if (!BossMode()) return;
    BerserkFlashProc* p = BF(Proc_Start(HlvPtr<const ProcCmd>(kRomProcScrEkrDragonBerserkFlash), PROC_TREE(3)));
    // Set after the start; Init does not touch this field.
    p->colours = HlvPtr<const u16>(kRomEkrDragonBerserkFlashColours);
}

void EndEkrDragonBerserkFlash() {
    if (!BossMode()) return;
    Proc_EndEach(HlvPtr<const ProcCmd>(kRomProcScrEkrDragonBerserkFlash));
    // The loop leaves its last mixed colours in both banks, so both are reloaded from the mode's
    // palette.
    SetEkrDragonPaletteFront(0);
    SetEkrDragonPaletteBack(0);
}

// ---- A side's other animation ----

void EkrPrepareBanimfx(Anim* anim, int index) {
    // The index must be stored before the frames are updated from it, and the script is switched
    // last, to round type 6; the transformation scripts use type 0 instead.
    gBanimIdx[SideOfAnim(anim)] = (s16)index;
    UpdateBanimFrame();
    SwitchAISFrameDataFromBARoundType(anim, 6);
}
