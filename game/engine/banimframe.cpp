// The battle scene's four anims and the interpreter of the command bytes their scripts queue.
#include "game/engine/banimframe.h"
#include "game/engine/banimplay.h"
#include <initializer_list>
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrstatus.h"

// Distance types 0 close, 1 ranged, 2 long range, 3 one side animated, 4 promotion: the
// battle positions of the scene, the far layouts' left side one camera shift further left
// (where the opening's zoom ends when the right side is shown first); the camera offset
// moves both.
const s16 kBanimAnimX[5][2] = {{92, 148}, {68 - 32, 172}, {68 - 240, 172}, {120, 120}, {92, 148}};

// A layer with nothing to show stops at once, so its round ends as soon as the other's does.
const u32 AnimScr_BanimEmpty[] = {AnimScrStop()};

constexpr int kRoundListSize = 20;

static int SideOf(const Anim* anim) { return (anim->state2 >> 9) & 1; }
static bool IsFront(const Anim* anim) { return !(anim->state2 & BANIM_EVENT_LAYER_BACK); }
static Anim* Front(int side) { return gAnims[2 * side]; }
static Anim* Back(int side) { return gAnims[2 * side + 1]; }

int GetAISLayerId(const Anim* anim) { return (anim->state2 >> 8) & 1; }
int GetAnimPosition(const Anim* anim) { return SideOf(anim); }
Anim* GetAnimAnotherSide(const Anim* anim) { return Front(1 - SideOf(anim)); }

// The round entry at 2 x counter + side + delta; 0xFFFF past the list.
static u16 RoundEntry(const Anim* anim, int side, int delta) {
    int i = 2 * anim->roundCount + side + delta;
    return i >= 0 && i < kRoundListSize ? gAnimRoundData[i] : 0xFFFF;
}
static int TypeOf(u16 entry) { return entry == 0xFFFF ? -1 : entry & 0xFF; }

int GetAnimRoundType(const Anim* anim) { return TypeOf(RoundEntry(anim, SideOf(anim), -2)); }
int GetAnimNextRoundType(const Anim* anim) { return TypeOf(RoundEntry(anim, SideOf(anim), 0)); }
int GetAnimRoundTypeAnotherSide(const Anim* anim) { return TypeOf(RoundEntry(anim, 1 - SideOf(anim), -2)); }
int GetAnimNextRoundTypeAnotherSide(const Anim* anim) { return TypeOf(RoundEntry(anim, 1 - SideOf(anim), 0)); }
int GetAnimRoundFlags(const Anim* anim) {
    u16 entry = RoundEntry(anim, SideOf(anim), -2);
    return entry == 0xFFFF ? 0 : entry & 0xFF00;
}

int CheckRoundMiss(int type) { return type == 4 || type == 5; }
int CheckRound1(int type) { return type >= 6 && type <= 8; }
int CheckRound2(int type) { return (type >= 0 && type <= 3) || type == 9; }
int CheckRoundCrit(const Anim* anim) { return (anim->currentRoundType & 0xFD) == 1; }

static void SetSideHidden(int side, bool hidden) {
    if (side != 0 && side != 1) return;
    for (Anim* anim : {Front(side), Back(side)}) {
        if (!anim) continue;
        if (hidden) anim->state |= ANIM_STATE_HIDDEN;
        else anim->state &= ~ANIM_STATE_HIDDEN;
    }
}
void SetAnimStateHidden(int side) { SetSideHidden(side, true); }
void SetAnimStateUnHidden(int side) { SetSideHidden(side, false); }

constexpr int kBanimModeRows = 12;
extern const BanimModeRow kBanimNoModes[kBanimModeRows];

static const u32* ScriptOf(int side, int index) {
    if (index == kBanimScriptEmpty) return AnimScr_BanimEmpty;
    const u32* block = side ? gBanimScrRight : gBanimScrLeft;
    // A script block holds at most its side's buffer; an index or offset past it is empty.
    if (!block || index * 4 >= 0xB80 || block[index] >= 0xB80) return AnimScr_BanimEmpty;
    return reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(block) + block[index]);
}

static void* ImageBuf(int side) { return HlvPtr<void>(side ? kBanimImageBufRight : kBanimImageBufLeft); }

static const BanimModeRow& ModeRow(int side, int roundType) {
    const BanimModeRow* table = gBanimModeTables[side];
    if (!table || roundType < 0 || roundType >= kBanimModeRows) return kBanimNoModes[0];
    return table[roundType];
}

static Anim* CreateLayer(int side, int layer, int roundType) {
    const BanimModeRow& row = ModeRow(side, roundType);
    int index = layer ? row.backScript : row.frontScript;
    int priority = layer ? row.backPriority : row.frontPriority;
    Anim* anim = AnimCreate(ScriptOf(side, index), priority);
    if (!anim) return nullptr;
    int type = gEkrDistanceType >= 0 && gEkrDistanceType < 5 ? gEkrDistanceType : 0;
    anim->xPosition = (s16)(kBanimAnimX[type][side] - gEkrBgPosition);
    anim->yPosition = kBanimAnimY;
    anim->oam2Base = side ? 0x9B00 : 0x7A00;
    anim->state2 = (u16)(BANIM_EVENT_BATTLE | (layer ? BANIM_EVENT_LAYER_BACK : 0) | (side ? BANIM_EVENT_SIDE_RIGHT : 0));
    anim->roundCount = 0;
    anim->currentRoundType = (u8)roundType;
    anim->pSpriteDataPool = gBanimOamFrames[side];
    anim->pImgSheetBuf = ImageBuf(side);
    return anim;
}

static void InitSide(int side, int roundType) {
    gAnims[2 * side] = CreateLayer(side, 0, roundType);
    gAnims[2 * side + 1] = CreateLayer(side, 1, roundType);
    if (Front(side)) {
        gEkrXPosReal[side] = Front(side)->xPosition;
        gEkrYPosReal[side] = Front(side)->yPosition;
    }
}

// ---- Each side's animation data ----

// A side without animation data: every round type shows nothing.
const BanimModeRow kBanimNoModes[kBanimModeRows] = {
    {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0},
    {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0}, {255, 0, 255, 0},
};
constexpr u32 kSideModesSize = 0x100, kSideScriptSize = 0xB80, kSidePalettesSize = 0x100;

// Unpacks an LZ77 stream whose size fits `capacity`.
static bool UnpackBounded(const void* src, void* dst, u32 capacity) {
    const u8* p = static_cast<const u8*>(src);
    u32 size = p[1] | p[2] << 8 | p[3] << 16;
    if (p[0] != 0x10 || size > capacity) return false;
    LZ77UnComp(src, dst);
    return true;
}

static const BanimRow* SceneRow(int index) {
    u32 count = *HlvPtr<const u32>(kRomBanimTableLength);
    if (index < 0 || (u32)index >= count) return nullptr;
    const BanimRow* row = HlvPtr<const BanimRow>(kRomBanimTable) + index;
    return BanimRowOnCartridge(row) ? row : nullptr;
}

static void LoadSide(int side) {
    gBanimModeTables[side] = kBanimNoModes;
    (side ? gBanimScrRight : gBanimScrLeft) = nullptr;
    gBanimOamFrames[side] = nullptr;
    const BanimRow* row = SceneRow(gBanimIdx[side]);
    u8* modes = gBanimModesBuf + side * kSideModesSize;
    u8* script = gBanimScrBuf + side * kSideScriptSize;
    u16* palettes = gBanimPalBuf + side * (kSidePalettesSize / 2);
    if (!row || !UnpackBounded(HlvPtr<const void>(row->modes), modes, kSideModesSize) ||
        !UnpackBounded(HlvPtr<const void>(row->script), script, kSideScriptSize) ||
        !UnpackBounded(HlvPtr<const void>(row->palettes), palettes, kSidePalettesSize)) {
        PORT_LOG_LIMITED(4, "[banim] battle animation %d cannot be loaded; side %d shows nothing\n", gBanimIdx[side], side);
        return;
    }
    gBanimModeTables[side] = reinterpret_cast<const BanimModeRow*>(modes);
    (side ? gBanimScrRight : gBanimScrLeft) = reinterpret_cast<const u32*>(script);
    gBanimOamFrames[side] = HlvPtr<const void>(side ? row->oamRight : row->oamLeft);
    // The side's colours: the weapon's own palette, else the character's, else the faction's.
    const u16* colours = palettes + 16 * (gBanimFactionPal[side] & 3);
    if (gBanimUniquePal[side] >= 0 && gBanimUniquePal[side] < 8) colours = palettes + 16 * gBanimUniquePal[side];
    if (gBanimTriAtkPalettes[side]) colours = gBanimTriAtkPalettes[side];
    CopyToPaletteBuffer(colours, (16 + (side ? 9 : 7)) * 32, 32);
    gpEfxUnitPaletteBackup[side] = colours;   // what the hit flash writes back
}

void UpdateBanimFrame() {
    for (int side = 0; side < 2; side++) {
        gBanimLastSheet[side] = nullptr;
        gpEfxUnitPaletteBackup[side] = nullptr;
        if (gBanimValid[side]) LoadSide(side);
    }
    EnablePaletteSync();
}

void InitLeftAnim(int roundType) { InitSide(0, roundType); }
void InitRightAnim(int roundType) { InitSide(1, roundType); }

void InitBattleAnimFrame(int leftRoundType, int rightRoundType) {
    for (int i = 0; i < 4; i++) gAnims[i] = nullptr;
    if (gBanimValid[0]) InitLeftAnim(leftRoundType);
    if (gBanimValid[1]) InitRightAnim(rightRoundType);
    if (gEkrDistanceType == 4) SetAnimStateHidden(0);
}

void InitMainAnims() {
    switch (gEkrDistanceType) {
    case 1: InitBattleAnimFrame(8, 8); break;
    case 2: {
        // Long range: the side the camera does not show first waits off screen.
        InitBattleAnimFrame(8, 8);
        int waiting = gEkrInitPosReal ? 0 : 1;
        for (Anim* anim : {Front(waiting), Back(waiting)})
            if (anim) anim->xPosition = kBanimOffScreenX;
        break;
    }
    default: InitBattleAnimFrame(6, 6); break;
    }
    for (Anim* anim : gAnims)
        if (anim) anim->roundCount = 0;
}

void SwitchAISFrameDataFromBARoundType(Anim* anim, int roundType) {
    int side = SideOf(anim), layer = GetAISLayerId(anim);
    const BanimModeRow& row = ModeRow(side, roundType);
    int index = layer ? row.backScript : row.frontScript;
    anim->pScrStart = anim->pScrCurrent = ScriptOf(side, index);
    anim->drawLayerPriority = layer ? row.backPriority : row.frontPriority;
    anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | 0x0800);
    anim->timer = 0;
    anim->state2 &= 0x0700;
    anim->currentRoundType = (u8)roundType;
    anim->commandQueueSize = 0;
    anim->pImgSheetBuf = ImageBuf(side);
    AnimSort();
    EkrDragonBodyAnimeSet54(anim);
}

void AnimScrAdvance(Anim* anim) {
    if (!CheckRound1(anim->currentRoundType) || anim->pScrStart == AnimScr_BanimEmpty) return;
    const u32* p = anim->pScrCurrent;
    // Frame instructions are three words; the scan stops at the first stop or queue
    // instruction, and at anything else, where the data gives no rule.
    for (int guard = 0; guard < 4096; guard++) {
        u32 word = *p;
        if ((word & 0xC0000000u) != 0x80000000u) return;
        int cmd = (word >> 24) & 0x3F;
        if (cmd == 6) {
            p += 3;
            continue;
        }
        if ((cmd == 0 || cmd == 5) && p - 3 >= anim->pScrStart) anim->pScrCurrent = p - 3;
        return;
    }
}

void RegisterAISSheetGraphics(Anim* anim) {
    if (!anim->pImgSheet || !anim->pImgSheetBuf) return;
    LZ77UnComp(anim->pImgSheet, anim->pImgSheetBuf);
    RegisterDataMove(anim->pImgSheetBuf, HlvPtr<void>(kBanimObjVram + 32u * (anim->oam2Base & 0x3FF)), kBanimImageBufSize);
}

struct EkrChienProc {
    u8 header[41];
    u8 pad29[3];
    Anim* anim;   // 0x2C
};
static_assert(offsetof(EkrChienProc, anim) == 0x2C);

static void EkrChien_Upload(Proc* proc) { RegisterAISSheetGraphics(reinterpret_cast<EkrChienProc*>(proc)->anim); }

const ProcCmd ProcScr_EkrChienCHR[] = {
    PROC_NAME("ekrChienCHR"),
    PROC_YIELD,
    PROC_CALL(EkrChien_Upload),
    PROC_END,
};

void NewEkrChienCHR(Anim* anim) {
    EkrChienProc* proc = reinterpret_cast<EkrChienProc*>(Proc_Start(ProcScr_EkrChienCHR, PROC_TREE(3)));
    if (proc) proc->anim = anim;
}

// ---- Commands ----

static void MoveOn(Anim* anim) { anim->pScrCurrent++; }

// One anim to the round after its current one.
static void SwitchAnimToNextRound(Anim* anim, int next) {
    SwitchAISFrameDataFromBARoundType(anim, next);
    anim->state3 |= BANIM_FLAG_ROUND_RUNNING;
    anim->roundCount++;
}

// Both anims of the anim's side to the round after their current one.
static void SwitchSideToNextRound(Anim* anim, int next) {
    int side = SideOf(anim);
    for (Anim* a : {Front(side), Back(side)})
        if (a) SwitchAnimToNextRound(a, next);
}

// Starts an effect the script waits for once; true when it has finished.
static bool EffectDone(Anim* anim, void (*start)(Anim*)) {
    if (!(anim->state3 & BANIM_FLAG_EFFECT_STARTED)) {
        anim->state3 |= BANIM_FLAG_EFFECT_STARTED;
        if (IsFront(anim)) start(anim);
        else anim->state3 |= BANIM_FLAG_EFFECT_FINISHED;
    }
    if (!(anim->state3 & BANIM_FLAG_EFFECT_FINISHED)) return false;
    anim->state3 &= ~(BANIM_FLAG_EFFECT_STARTED | BANIM_FLAG_EFFECT_FINISHED);
    return true;
}

static void ExecCommand(Anim* anim, int cmd) {
    bool front = IsFront(anim);
    switch (cmd) {
    case 0: case 14: case 15: case 16: case 17: case 18: case 22: case 23: case 59: case 80: case 83: case 84:
    case 85: case 105:
        break;
    case 1:
        // The scene's intro keeps every unit in its standing loop.
        if (gCtrlC01Blocking == 1) {
            anim->pScrCurrent = anim->pScrStart;
        } else if (!(anim->state3 & BANIM_FLAG_ROUND_RUNNING)) {
            MoveOn(anim);
        } else if ((anim->state3 & BANIM_FLAG_HIT_DONE) && CheckEkrHitDone()) {
            anim->state3 &= ~(BANIM_FLAG_ROUND_RUNNING | BANIM_FLAG_HIT_DONE);
            MoveOn(anim);
        }
        break;
    case 24:
        anim->drawLayerPriority = 140;
        anim->oam2Base = (u16)((anim->oam2Base & ~0x0C00) | 0x0400);
        AnimSort();
        [[fallthrough]];
    case 2:
        if (anim->state3 & BANIM_FLAG_HIT_SYNC) {
            anim->state3 &= ~BANIM_FLAG_HIT_SYNC;
            MoveOn(anim);
        }
        break;
    case 3:
        // The special effect first ends the poison and other debuff flashing of both sides.
        if (!(anim->state3 & BANIM_FLAG_EFFECT_STARTED))
            for (int side = 0; side < 2; side++)
                if (GetUnitEfxDebuff(Front(side)) & 0xC) SetUnitEfxDebuff(Front(side), 0);
        if (EffectDone(anim, NewEfxSpecalEffect)) MoveOn(anim);
        break;
    case 4:
        if (front && CheckRoundMiss(GetAnimRoundTypeAnotherSide(anim)) && GetAnimAnotherSide(anim))
            StartBattleAnimHitEffectsDefault(GetAnimAnotherSide(anim), 1);
        MoveOn(anim);
        break;
    case 5:
        if (front) StartSpellAnimation(anim);
        MoveOn(anim);
        break;
    case 6:
        if (Anim* other = GetAnimAnotherSide(anim))
            if (GetAnimNextRoundTypeAnotherSide(anim) != -1) other->state3 |= BANIM_FLAG_HIDDEN_UNTIL_NEXT;
        break;
    case 7:
        // A skill round's background: started once (the command marked started first), the
        // script held until the background has frozen and freed the units again.
        if (!front || !(GetAnimRoundFlags(anim) & 0x0E00)) {
            MoveOn(anim);
            break;
        }
        if (!(anim->state3 & BANIM_FLAG_EFFECT_STARTED)) {
            anim->state3 |= BANIM_FLAG_EFFECT_STARTED;
            NewEfxSkillBackground(anim, GetAnimRoundFlags(anim) & 0x0E00);
        }
        if ((anim->state3 & (BANIM_FLAG_EFFECT_STARTED | BANIM_FLAG_EFFECT_FINISHED)) ==
            (BANIM_FLAG_EFFECT_STARTED | BANIM_FLAG_EFFECT_FINISHED)) {
            anim->state3 &= ~(BANIM_FLAG_EFFECT_STARTED | BANIM_FLAG_EFFECT_FINISHED);
            MoveOn(anim);
        }
        break;
    case 8: case 9: case 10: case 11: case 12: case 26:
        if (!front) break;
        // The struck side's hit has come, as a spell or a thrown weapon hands it over: its
        // wait for the hit (command 1) ends once the HP bar has run, and its hit-sync wait at
        // once. Without it a struck script that waits never ends its round.
        if (Anim* struck = GetAnimAnotherSide(anim)) struck->state3 |= BANIM_FLAG_HIT_SYNC | BANIM_FLAG_HIT_DONE;
        if (GetAnimRoundFlags(anim) & kBanimRoundFlagChill) {
            if (GetAnimAnotherSide(anim)) NewEfxChillEffect(GetAnimAnotherSide(anim));
        } else if (cmd == 26) {
            NewEfxNormalEffect(anim);
        } else {
            NewEfxPierceCritical(anim);
        }
        if (GetAnimAnotherSide(anim)) StartBattleAnimHitEffectsDefault(GetAnimAnotherSide(anim), 0);
        break;
    case 13: {
        int next = GetAnimNextRoundType(anim);
        if (next != -1 && front) SwitchSideToNextRound(anim, next);
        break;
    }
    case 19:
        if (gEfxTeonoState == 1) {
            gEfxTeonoState = 0;
            MoveOn(anim);
        }
        break;
    case 20: if (front) NewEfxQuake(3); break;
    case 21: if (front) NewEfxQuake(0); break;
    case 38: case 39: if (front) NewEfxYushaSpinShield(anim, cmd - 38); break;
    case 44: if (front) NewEfxHurtmutEff00(anim); break;
    case 46: case 47: if (front) NewEfxMagfcast(anim, cmd - 46); break;
    case 48: case 49: case 50: if (front) NewEfxSunakemuri(anim, cmd - 48); break;
    case 57:
        if (EffectDone(anim, NewEfxKingPika)) MoveOn(anim);
        break;
    case 61: if (front) EfxSpdQuakeNop(); break;
    case 71: if (front) NewEfxMantBatabata(anim); break;
    case 78: if (front) NewEfxLokmsuna(anim); break;
    case 81: if (front) NewEfxFlashFX(anim); break;
    case 45: case 82:
        if (!(GetAnimRoundFlags(anim) & kBanimRoundFlagChill) || EffectDone(anim, NewEfxChillAnime)) MoveOn(anim);
        break;
    case 113: anim->drawLayerPriority = 20; AnimSort(); break;
    case 114: anim->drawLayerPriority = 100; AnimSort(); break;
    default: EfxPlaySEwithCmdCtrl(anim, cmd); break;
    }
}

static void ExecRoundEnd(Anim* anim) {
    int side = SideOf(anim);
    int next = GetAnimNextRoundType(anim);
    if (anim->state3 & BANIM_FLAG_HIDDEN_UNTIL_NEXT) {
        anim->state3 &= ~BANIM_FLAG_HIDDEN_UNTIL_NEXT;
        if (next == -1) SetAnimStateUnHidden(side);
        else SwitchSideToNextRound(anim, next);
    } else if (anim->state3 & BANIM_FLAG_ROUND_END) {
        // The scene's start marks all four anims: each switches itself, so that a side does not
        // pass its first round when its back anim's mark comes after the front's switch.
        anim->state3 &= ~BANIM_FLAG_ROUND_END;
        if (next != -1) SwitchAnimToNextRound(anim, next);
    } else if (IsFront(anim) && next == -1) {
        gBanimDoneFlag[side] = 1;
    }
}

void BattleAIS_ExecCommands() {
    for (int i = 0; i < 4; i++) {
        Anim* anim = gAnims[i];
        if (!anim || anim->state == 0) continue;
        if (anim->state2 & ANIM_EVENT_COMMAND) {
            for (int k = anim->commandQueueSize - 1; k >= 0; k--) {
                int cmd = anim->commandQueue[k];
                if (cmd > 123) continue;
                ExecCommand(anim, cmd);
            }
            anim->commandQueueSize = 0;
            anim->state2 &= 0xE700;
        }
        if (anim->state2 & ANIM_EVENT_FRAME) {
            int side = SideOf(anim);
            if (IsFront(anim) && !gBanimSheetFrozen[side] && !(anim->state3 & BANIM_FLAG_SHEET_HELD) &&
                anim->pImgSheet != gBanimLastSheet[side]) {
                RegisterAISSheetGraphics(anim);
                gBanimLastSheet[side] = anim->pImgSheet;
            }
            anim->state2 &= 0xD700;
        }
        if ((anim->state2 & ANIM_EVENT_STOP) || gCtrlC01Blocking == 1) {
            anim->state2 &= ~ANIM_EVENT_STOP;
            ExecRoundEnd(anim);
        }
    }
}
