// The final boss's mode. The boss is a 32 x 32-tile picture on BG3: the terrain and the map
// darken, the body rises into place, then follows its front anim's rounds with its poses,
// lunges and shakes; a surviving boss fades to black, a killed one flashes white, shatters
// under a long quake and dissolves tile by tile before the map returns.
#include "game/banim/ekrdemonking.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrdispup.h"
#include "game/banim/ekrdracozombie.h"
#include "game/banim/ekrdragon.h"
#include "game/banim/ekrfxhelp.h"
#include "game/banim/ekrgauge.h"
#include "game/banim/ekrquake.h"
#include "game/banim/ekrsetup.h"
#include "game/banim/ekrsound.h"
#include "game/banim/ekrterrainfx.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/playst.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// ---- Data ----

#define DK_WAIT_RECOVER 0xFFFA
// All three wait codes lie above 0x7FFF, so EkrDragonBodyAnimeMain, which casts the table value to
// s16, sees them as negatives (0xFFFB becomes -5) and can tell them from the poses 0 to 2. A new
// code must stay in that range and be added to the tests there.
#define DK_WAIT_STRUCK 0xFFFB
#define DK_WAIT_HIT 0xFFFC
// The tables hold pairs: a pose number for LayPose or a code, then a frame count, which is 0 for
// the codes. 0xFFFF matches no wait code, so the body keeps the last pose laid until another table
// is set.
const u16 BnaimFrames_DkHittedNormal[] = {0, 1, 0xFFFF, 0};
const u16 BnaimFrames_DkMiss[] = {0, 1, DK_WAIT_STRUCK, 0, 0, 2, 0, 1, DK_WAIT_RECOVER, 0, 0, 1, 0xFFFF, 0};
const u16 BnaimFrames_DkDemonLightNormal[] = {0, 2, 2, 224, DK_WAIT_HIT, 0, 2, 9, 0, 1, 0xFFFF, 0};
const u16 BnaimFrames_DkDemonLightCritical[] = {0, 2, 2, 90, 2, 224, DK_WAIT_HIT, 0, 2, 9, 0, 1, 0xFFFF, 0};
const u16 BnaimFrames_DkRavagerNormal[] = {0, 2, 0, 60, 1, 11, 1, 2, DK_WAIT_HIT, 0, 1, 52, 0, 1, 0xFFFF, 0};
// The critical holds pose 2 for 90 frames before the normal sequence.
// ProcScr_EkrDemoKingAtkRavagerCritical sleeps the same 90 frames, so the two numbers have to
// change together or the lunge slips against the pose.
const u16 BnaimFrames_DkRavagerCritical[] = {0, 2, 2, 90, 0, 60, 1, 11, 1, 5, DK_WAIT_HIT, 0, 1, 52, 0, 1, 0xFFFF, 0};

// The body's poses: idle, lunge, spell.
static const char* const kTsaSetDKBody[3] = {"Tsa_DemonKingBG1", "Tsa_DemonKingBG3", "Tsa_DemonKingBG2"};

static const EkrDKShakeVec kShakeDeath[] = {{2, 2}, {-2, -2}, {1, 1}, {-1, -1}, {0, 0}};
// The sign flips every two frames: i = 0 and 1 give +2, i = 2 and 3 give -2. From i = 24 the swing
// drops to 1 pixel. The x part stays 0, so the lunge shakes up and down only.
static EkrDKShakeVec LungeVec(int i) {
    if (i < 24) return {0, (s16)(i % 4 < 2 ? 2 : -2)};
    return {0, (s16)(i % 4 < 2 ? 1 : -1)};
}
// The lunge reads indexes 0 to 32 (its frames 18 to 50), so a row of 40 plays without wrapping. A
// longer lunge would wrap round to the strong swings.
constexpr int kShakeLungeCount = 40;

// Any index is accepted, because it wraps within the row. C++ leaves a negative remainder
// negative, hence the correction: index -1 in the five-entry row 0 becomes 4. Every row other than
// 0 reads the lunge pattern.
EkrDKShakeVec EkrDKGetShakeVec(int index, int row) {
    const int count = EkrDKShakeRowCount(row);
    int i = index % count;
    if (i < 0) i += count;
    return row == 0 ? kShakeDeath[i] : LungeVec(i);
}
int EkrDKShakeRowCount(int row) { return row == 0 ? (int)(sizeof kShakeDeath / sizeof kShakeDeath[0]) : kShakeLungeCount; }

// The vector is only stored here; EfxDKUpdateFrontAnimPostion subtracts it when it next places the
// sprites. It stays in force until it is overwritten, so a task that shakes must set it back to 0,
// 0 when it finishes.
void EkrDKSetShake(int x, int y) {
    gEkrDKShakeX = x;
    gEkrDKShakeY = y;
}

// Three orders of a tile's 64 pixels: rows top down, the bit-reversed numbers, and a stride of 37.
static constexpr struct PixelOrders {
    u8 o[3][64];
    constexpr PixelOrders() : o{} {
        for (int i = 0; i < 64; i++) {
            o[0][i] = (u8)i;
            // The six bits of i are mirrored: 1 becomes 32 and 3 becomes 48. Neighbouring steps
            // therefore land far apart in the tile.
            int r = 0;
            for (int b = 0; b < 6; b++)
                if (i & (1 << b)) r |= 1 << (5 - b);
            o[1][i] = (u8)r;
            // 37 is odd and so shares no factor with 64, which makes the steps 0, 37, 10, 47 and
            // so on visit each pixel exactly once. An even stride would repeat some pixels and
            // leave others unset.
            o[2][i] = (u8)(i * 37 % 64);
        }
    }
} kPixelOrders;
// One order for each of the six bands that EkrDemonKingDissolveWave_Loop walks. Each must be a
// full permutation of 0 to 63, or its band's tiles would keep holes.
const u8* const gEkrDemonKingDissolvePixelOrders[6] = {kPixelOrders.o[1], kPixelOrders.o[0], kPixelOrders.o[0],
                                                         kPixelOrders.o[0], kPixelOrders.o[2], kPixelOrders.o[1]};

static const void* Asset(const char* symbol) {
    const void* p = FindContentAsset(symbol);
    if (!p) PORT_LOG_LIMITED(4, "[banim] %s is not in the asset table\n", symbol);
    return p;
}

// ---- Helpers ----

int CheckEkrWpnDemonLight(Anim* anim) {
    // A null anim counts as the left side, as does position 0.
    const BattleUnit* bu = (anim && GetAnimPosition(anim)) ? gpEkrBattleUnitRight : gpEkrBattleUnitLeft;
    return bu && bu->weaponBefore == 0x00A8;
}

// The shift depends on the distance: x = 4 scrolls BG1 to 12 when close and to 36 when far. The
// dissolve's set-up and ShakeScene both go through here, so the layer keeps its alignment while
// the scene shakes.
void EkrDKSetBG1Position(int x, int y) {
    switch (gEkrDistanceType) {
    case EKR_DISTANCE_CLOSE: BG_SetPosition(1, x + 8, y); break;
    case EKR_DISTANCE_FAR:
    case EKR_DISTANCE_FARFAR: BG_SetPosition(1, x + 32, y); break;
    default: BG_SetPosition(1, x, y); break;
    }
}

// The offset is split into whole tiles, handled by copying another window of the map, and a
// remainder of 0 to 7 pixels for the scroll register. Negative values work too: x = -3 gives tile
// -1 and scroll 5, and -8 + 5 is -3.
void EfxBG3TmSetPosition(int x, int y) {
    BG_SetPosition(3, x & 7, y & 7);
    EkrDragonCopyBg3Window(x >> 3, y >> 3);
}

void EfxTmDecompress(int x, int y, const void* map) {
    memset(HlvPtr<void>(kTmBBanim), 0, kTmBBanimBytes);
    if (map) Decompress(map, gEkrTsaBuffer);
    EkrDragonTmCpyHFlip(x, y);
}

// Each side owns two neighbouring slots of gAnims: side 0 has 0 and 1, side 1 has 2 and 3. Empty
// slots are skipped.
static void PlaceSide(int side, int x, int y) {
    for (int i = 2 * side; i < 2 * side + 2; i++)
        if (Anim* a = gAnims[i]) {
            a->xPosition = (s16)x;
            a->yPosition = (s16)y;
        }
}

void EfxDKUpdateFrontAnimPostion(Proc* task) {
    // Positions are rebuilt from gEkrXPosReal and gEkrYPosReal on each call and never added to the
    // sprites' current ones, so calling this repeatedly causes no drift. The shake vector counts
    // only while a dragon status is set.
    const int qx = gEkrBg2QuakeVec[0], qy = gEkrBg2QuakeVec[1];
    const int sx = gEkrDKShakeX, sy = gEkrDKShakeY;
    const bool dragon = GetBanimDragonStatusType() != 0;
    auto place = [&](int side) {
        if (side == 0) {
            if (dragon) PlaceSide(0, gEkrXPosReal[0] - qx - sx - gEkrBgPosition, gEkrYPosReal[0] - sy - qy);
            else PlaceSide(0, gEkrXPosReal[0] + qx - gEkrBgPosition, gEkrYPosReal[0] - qy);
        } else {
            if (dragon) PlaceSide(1, gEkrXPosReal[1] + qx - sx - gEkrBgPosition, gEkrYPosReal[1] - sy - qy);
            else PlaceSide(1, gEkrXPosReal[1] + qx - gEkrBgPosition, gEkrYPosReal[1] - qy);
        }
    };
    switch (gEkrDistanceType) {
    case EKR_DISTANCE_CLOSE:
        place(0);
        place(1);
        break;
    case EKR_DISTANCE_FAR:
    case EKR_DISTANCE_FARFAR: {
        // At far range one side alone is placed, that of the task's anim. Without a task or an
        // anim it is side 0.
        Anim* anim = task ? Efx(task)->anim : nullptr;
        place(anim ? GetAnimPosition(anim) : 0);
        break;
    }
    default: break;
    }
}

// Adds delta to each 5-bit channel of 16 colours and clamps to 0 to 31, so a channel of 30 with
// delta 5 stops at 31 and does not spill into its neighbour. Colour 0 stays 0 even when
// brightening, and bit 15 is dropped.
void CopyPalWithFade(const u16* src, u16* dst, int delta) {
    for (int i = 0; i < 16; i++) {
        const int c = src[i];
        if (c == 0) {
            dst[i] = 0;
            continue;
        }
        const int r = std::clamp((c & 31) + delta, 0, 31);
        const int g = std::clamp((c >> 5 & 31) + delta, 0, 31);
        const int b = std::clamp((c >> 10 & 31) + delta, 0, 31);
        dst[i] = (u16)(r | g << 5 | b << 10);
    }
}

// A lower number is drawn in front. With the body shown, BG3 goes before BG2; otherwise BG2 is in
// front again.
static void SetBossBgPriorities(bool body) {
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, body ? 3 : 2);
    BG_SetPriority(3, body ? 2 : 3);
}

// The mask has one bit per background, so 8 is BG3. In an entry the top four bits are the palette:
// 0x601F is tile 0x1F in palette 6.
static void FillBg3(u16 entry) {
    for (u16& e : gBG3TilemapBuffer) e = entry;
    BG_EnableSyncByMask(8);
}

// Pose p of the body, laid by distance.
static void LayPose(int pose) {
    if (pose < 0 || pose > 2) return;
    if (const void* map = Asset(kTsaSetDKBody[pose])) Decompress(map, gEkrTsaBuffer);
    EkrDragonTmCpyWithDistance();
}

// ---- The white-out (tree 0) ----

void EfxWritePaletteWhitened(int level) {
    // The whitening is done on a copy, so gPaletteBuffer keeps the true colours and other tasks
    // can go on fading it meanwhile.
    u16 work[512];
    memcpy(work, gPaletteBuffer, sizeof work);
    EfxPalWhiteInOut(work, 0, 32, level);
    memcpy(HlvPtr<void>(0x05000000), work, sizeof work);
    // The copy went straight to palette memory. A sync of gPaletteBuffer would overwrite it with
    // the unwhitened colours, so the sync is switched off again each frame, even if another task
    // has just asked for it.
    DisablePaletteSync();
}

namespace {

struct WhiteOutProc {
    u8 header[41];
    u8 pad29[3];
    s16 timer;  // 0x2C
    s16 fadeIn, hold, fadeOut;  // 0x2E, 0x30, 0x32
};
// The struct is laid over the Proc's own memory, so its fields must keep these offsets and its
// size must not exceed that of Proc.
static_assert(offsetof(WhiteOutProc, timer) == 0x2C && sizeof(WhiteOutProc) <= sizeof(Proc));
WhiteOutProc* WO(Proc* proc) { return reinterpret_cast<WhiteOutProc*>(proc); }

// The timer runs from 0 to fadeIn inclusive, which is fadeIn + 1 frames, while the hold lasts
// exactly its count. A white-out of 3, 2, 3 thus takes 4 + 2 + 4 = 10 frames. Each step zeroes the
// timer because the next one starts counting from it.
void EkrWhiteOUT_FadeIn(Proc* proc) {
    WhiteOutProc* p = WO(proc);
    EfxWritePaletteWhitened(Interpolate(INTERPOLATE_LINEAR, 0, 16, p->timer, p->fadeIn));
    if (++p->timer > p->fadeIn) {
        p->timer = 0;
        Proc_Break(proc);
    }
}
void EkrWhiteOUT_Hold(Proc* proc) {
    WhiteOutProc* p = WO(proc);
    EfxWritePaletteWhitened(16);
    if (++p->timer >= p->hold) {
        p->timer = 0;
        Proc_Break(proc);
    }
}
void EkrWhiteOUT_FadeOut(Proc* proc) {
    WhiteOutProc* p = WO(proc);
    EfxWritePaletteWhitened(Interpolate(INTERPOLATE_LINEAR, 16, 0, p->timer, p->fadeOut));
    if (++p->timer > p->fadeOut) {
        p->timer = 0;
        Proc_Break(proc);
    }
}
// Turning the sync back on lets the untouched gPaletteBuffer reach the screen again, which ends
// the whitened state.
void EkrWhiteOUT_Restore(Proc*) {
    SetBlendBackdropA(1);
    SetBlendBackdropB(1);
    EnablePaletteSync();
}

}  // namespace

const ProcCmd ProcScr_ekrWhiteOUT[] = {
    PROC_NAME("ekrWhiteINOUT"),
    PROC_REPEAT(EkrWhiteOUT_FadeIn),
    PROC_REPEAT(EkrWhiteOUT_Hold),
    PROC_REPEAT(EkrWhiteOUT_FadeOut),
    PROC_CALL(EkrWhiteOUT_Restore),
    PROC_END,
};

void NewEkrWhiteOUT(int fadeIn, int hold, int fadeOut) {
    WhiteOutProc* p = WO(Proc_Start(ProcScr_ekrWhiteOUT, PROC_TREE(0)));
    p->timer = 0;
    p->fadeIn = (s16)fadeIn;
    p->hold = (s16)hold;
    p->fadeOut = (s16)fadeOut;
    // The backdrop is taken out of both blend targets for the length of the white-out; the
    // script's last call puts it back.
    SetBlendBackdropA(0);
    SetBlendBackdropB(0);
}

// ---- The terrain's darkening and return ----

namespace {

void DragonBaseHide_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Banks 4 and 5 are restored from the backup before they are darkened, so each frame's level
    // applies to the full colours. Without the copy the darkening would compound from frame to
    // frame. The loop runs 9 frames and ends on level 16.
    memcpy(gPaletteBuffer + 4 * 16, gEkrBgPaletteBackup, 64);
    EfxPalBlackInOut(gPaletteBuffer, 4, 2, Interpolate(INTERPOLATE_SQUARE, 0, 16, p->timer, 8));
    EnablePaletteSync();
    if (++p->timer > 8) Proc_Break(proc);
}
void DragonBaseAppear_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    memcpy(gPaletteBuffer + 4 * 16, gEkrBgPaletteBackup, 64);
    EfxPalBlackInOut(gPaletteBuffer, 4, 2, Interpolate(INTERPOLATE_SQUARE, 16, 0, p->timer, 8));
    EnablePaletteSync();
    if (++p->timer > 8) Proc_Break(proc);
}
void DragonBase_End(Proc* proc) { Proc_Break(proc); }

const ProcCmd ProcScr_ekrDragonBaseHide[] = {
    PROC_NAME("ekrDragonBaseHide"), PROC_REPEAT(DragonBaseHide_Loop), PROC_CALL(DragonBase_End), PROC_END};
const ProcCmd ProcScr_ekrDragonBaseAppear[] = {
    PROC_NAME("ekrDragonBaseAppear"), PROC_REPEAT(DragonBaseAppear_Loop), PROC_CALL(DragonBase_End), PROC_END};

}  // namespace

static void NewEkrDragonBaseHide() {
    // The terrain's own colours, which each frame darkens anew.
    memcpy(gEkrBgPaletteBackup, gPaletteBuffer + 4 * 16, 64);
    Efx(Proc_Start(ProcScr_ekrDragonBaseHide, PROC_TREE(3)))->timer = 0;
}

static void NewEkrDragonBaseAppear() {
    for (u16& e : gBG2TilemapBuffer) e = 0;
    BG_EnableSyncByMask(4);
    EkrDispUp_PutTerrainfx();  // the platforms again, as the scene laid them
    // The backup has to be taken before the banks are cleared on the next line:
    // DragonBaseAppear_Loop fades up from it, and a copy of cleared banks would stay black.
    // Clearing them keeps the platforms dark until that task first runs.
    memcpy(gEkrBgPaletteBackup, gPaletteBuffer + 4 * 16, 64);
    memset(gPaletteBuffer + 4 * 16, 0, 64);
    EnablePaletteSync();
    Efx(Proc_Start(ProcScr_ekrDragonBaseAppear, PROC_TREE(3)))->timer = 0;
}

// ---- The body's poses ----

namespace {

struct DKBodyProc {
    u8 header[41];
    u8 waiting;        // 0x29: a wait code's first frame is over
    u8 pad2A[2];
    s16 timer;         // 0x2C
    s16 cursor;        // 0x2E
    u8 pad30[0x18];
    const u16* table;  // 0x48
    const char* const* tsaSet;  // 0x4C
    u8 pad50[4];
    s32 lastRoundType; // 0x54
    u8 pad58[4];
    Anim* anim;        // 0x5C
};
static_assert(offsetof(DKBodyProc, waiting) == 0x29 && offsetof(DKBodyProc, table) == 0x48 &&
              offsetof(DKBodyProc, lastRoundType) == 0x54 && offsetof(DKBodyProc, anim) == 0x5C &&
              sizeof(DKBodyProc) <= sizeof(Proc));
DKBodyProc* Body(Proc* proc) { return reinterpret_cast<DKBodyProc*>(proc); }

// A null table does not clear the current one. It rewinds it, so the same sequence plays again
// from its start. To leave the body without a table the field must be set directly, as
// NewEkrDragonBodyAnime does.
void ResetBodyTable(DKBodyProc* b, const u16* table) {
    b->timer = 0;
    b->cursor = 0;
    b->waiting = 0;
    if (table) b->table = table;
}

void NewEkrDemoKingAtk(Anim* anim, Proc* body);

// Runs each frame for the whole fight: a change of the anim's round type picks a table, then the
// table is advanced by one step. That step is either a pose, which is laid at once, or a wait code
// that holds the table until its condition is met.
void EkrDragonBodyAnimeMain(Proc* proc) {
    DKBodyProc* b = Body(proc);
    Anim* anim = b->anim;
    if (!anim) return;
    const int rt = anim->currentRoundType;
    if (rt != b->lastRoundType) {
        b->lastRoundType = rt;
        // Attack rounds start on the idle table only for the moment. The task made here replaces
        // it with the real attack table once the anim's current effect is over.
        if (rt <= 3 || rt == 9) {
            ResetBodyTable(b, BnaimFrames_DkHittedNormal);
            NewEkrDemoKingAtk(anim, proc);
        } else if (rt == 4 || rt == 5) {
            ResetBodyTable(b, BnaimFrames_DkMiss);
        } else if (rt <= 8) {
            ResetBodyTable(b, BnaimFrames_DkHittedNormal);
        } else {
            ResetBodyTable(b, nullptr);
        }
    }
    if (!b->table) return;
    const int v = (s16)EfxAdvanceFrameLut(&b->timer, &b->cursor, b->table);
    if (v >= 0) {
        LayPose(v);
        EkrDragonTmCpyExt(gEkrBgPosition, 0);
        return;
    }
    const u16 code = (u16)v;
    if (code != DK_WAIT_STRUCK && code != DK_WAIT_HIT && code != DK_WAIT_RECOVER) return;
    // The struck and hit codes spend their first frame here and are tested from the second on. The
    // recover code is tested at once.
    if (code != DK_WAIT_RECOVER && !b->waiting) {
        b->waiting = 1;
        return;
    }
    switch (code) {
    case DK_WAIT_STRUCK:
        if (!(anim->state3 & BANIM_FLAG_HIT_DONE)) return;
        Efx(Proc_Start(ProcScr_EkrDemoKingBodyShake, PROC_TREE(3)))->child = proc;
        break;
    case DK_WAIT_HIT:
        if (!CheckEkrHitDone()) return;
        break;
    default: {
        // Recovery needs both the opponent's hit flag and the end of the hit. Breaking the shake
        // task releases it from EkrDemoKingBodyShake_Hold, which never ends by itself, so that the
        // body moves back.
        Anim* other = GetAnimAnotherSide(anim);
        if (!other || !(other->state3 & BANIM_FLAG_HIT_DONE) || !CheckEkrHitDone()) return;
        Proc_BreakEach(ProcScr_EkrDemoKingBodyShake);
        break;
    }
    }
    // The table moves past a wait code only here. The mark must be cleared too, or the next code
    // would skip its first frame.
    b->waiting = 0;
    b->cursor++;
}

}  // namespace

const ProcCmd ProcScr_ekrDragonBodyAnime[] = {
    PROC_NAME("ekrDragonBodyAnime"),
    PROC_REPEAT(EkrDragonBodyAnimeMain),
    PROC_END,
};

Proc* GetEkrDragonBodyAnime() { return Proc_Find(ProcScr_ekrDragonBodyAnime); }

// Two rounds of the same type in a row would look unchanged to EkrDragonBodyAnimeMain. Storing -1
// makes the next round count as new, so its table starts over.
void EkrDragonBodyAnimeSet54(Anim* anim) {
    if (GetEkrDragonStatusType(anim) != EKR_DRAGON_DEMON_KING) return;
    if (Proc* body = GetEkrDragonBodyAnime()) Body(body)->lastRoundType = -1;
}

static Proc* NewEkrDragonBodyAnime(Anim* anim) {
    DKBodyProc* b = Body(Proc_Start(ProcScr_ekrDragonBodyAnime, PROC_TREE(3)));
    b->anim = anim;
    b->table = nullptr;
    b->lastRoundType = -1;
    b->tsaSet = kTsaSetDKBody;
    ResetBodyTable(b, nullptr);
    return reinterpret_cast<Proc*>(b);
}

// ---- The attacks: the choice, the lunge and the struck shake ----

namespace {

// User area: anim 0x5C, the body task 0x60, the left side's home 0x30/0x32, frame 0x2C.
void EkrDemoKingAtkMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* anim = p->anim;
    // An effect that has started but not finished holds the choice back, and the body stays in its
    // idle pose meanwhile.
    if ((anim->state3 & BANIM_FLAG_EFFECT_STARTED) && !(anim->state3 & BANIM_FLAG_EFFECT_FINISHED)) return;
    Proc* bodyProc = static_cast<Proc*>(p->child);
    DKBodyProc* body = bodyProc ? Body(bodyProc) : nullptr;
    const bool spell = CheckEkrWpnDemonLight(anim);
    const u16* table = nullptr;
    const ProcCmd* lunge = nullptr;
    // Types 1 and 3 are the criticals, with the thunder in front; 0, 2 and 9 are the normal
    // attacks. Only an attack without the spell weapon gets a lunge task. For any other type the
    // task ends and changes nothing.
    switch (anim->currentRoundType) {
    case 1:
    case 3:
        table = spell ? BnaimFrames_DkDemonLightCritical : BnaimFrames_DkRavagerCritical;
        if (!spell) lunge = ProcScr_EkrDemoKingAtkRavagerCritical;
        NewEkrSelfThunder(anim);
        break;
    case 0:
    case 2:
    case 9:
        table = spell ? BnaimFrames_DkDemonLightNormal : BnaimFrames_DkRavagerNormal;
        if (!spell) lunge = ProcScr_EkrDemoKingAtkRavagerNormal;
        break;
    default: break;
    }
    // The body's table is rewound in the same call that starts the lunge, so the poses and the
    // movement count from the same moment.
    if (body && table) ResetBodyTable(body, table);
    if (lunge) {
        EfxProc* l = Efx(Proc_Start(lunge, PROC_TREE(3)));
        l->anim = anim;
        l->child = bodyProc;
    }
    Proc_Break(proc);
}

const ProcCmd ProcScr_EkrDemoKingAtk[] = {
    PROC_NAME("ekrDemoKingAtk"),
    PROC_SLEEP(1),
    PROC_REPEAT(EkrDemoKingAtkMain),
    PROC_END,
};

void NewEkrDemoKingAtk(Anim* anim, Proc* body) {
    EfxProc* p = Efx(Proc_Start(ProcScr_EkrDemoKingAtk, PROC_TREE(3)));
    p->anim = anim;
    p->child = body;
}

// The body and the boss's sprites moved by the body offsets (and the shake vector).
void FollowOffsets(EfxProc* p) {
    gEkrXPosReal[0] = (s16)(p->values[0] + gEkrXQuakeOff);
    gEkrYPosReal[0] = (s16)(p->values[1] + gEkrYQuakeOff);
    EfxDKUpdateFrontAnimPostion(reinterpret_cast<Proc*>(p));
}

// Must run before the first movement, since it records the home position that FollowOffsets builds
// on and EkrDemoKingAtkRavager_OnEnd writes back.
void EkrDemoKingAtkRavager_Init(Proc* proc) {
    EfxProc* p = Efx(proc);
    p->values[0] = gEkrXPosReal[0];
    p->values[1] = gEkrYPosReal[0];
    p->timer = 0;
}
void EkrDemoKingAtkRavager_OnEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    gEkrXPosReal[0] = p->values[0];
    gEkrYPosReal[0] = p->values[1];
    EfxDKUpdateFrontAnimPostion(proc);
}

void EkrDemoKingAtkRavager_Lunge(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The task lasts 51 frames, 0 to 50. The advance to (-56, 16) takes the first 30 and then
    // holds, as k stops there. The shake joins at frame 18 with index 0 and so overlaps the end of
    // the advance.
    const int t = p->timer;
    const int k = std::min(t, 30);
    gEkrXQuakeOff = Interpolate(INTERPOLATE_RSQUARE, 0, -56, k, 30);
    gEkrYQuakeOff = Interpolate(INTERPOLATE_RSQUARE, 0, 16, k, 30);
    if (t >= 18) {
        const EkrDKShakeVec v = EkrDKGetShakeVec(t - 18, 1);
        EkrDKSetShake(v.x, v.y);
        EkrDragonSetBgAndFrontPos(v.x, v.y);
        EkrDragonTmCpyExt(gEkrBgPosition + v.x, v.y);
    } else {
        EkrDragonTmCpyExt(gEkrBgPosition, 0);
    }
    FollowOffsets(p);
    if (++p->timer > 50) {
        // The shake is cleared here because the recoil that follows does not touch it; a leftover
        // vector would keep the sprites displaced.
        EkrDKSetShake(0, 0);
        EkrDragonSetBgAndFrontPos(0, 0);
        p->timer = 0;
        Proc_Break(proc);
    }
}

// Takes frames + 1 calls, as both end points are shown: the recoil's 10 means 11 calls. The timer
// goes back to 0 for the next movement, which shares it.
void MoveOffsets(Proc* proc, int mode, int x0, int x1, int y0, int y1, int frames) {
    EfxProc* p = Efx(proc);
    gEkrXQuakeOff = Interpolate(mode, x0, x1, p->timer, frames);
    gEkrYQuakeOff = Interpolate(mode, y0, y1, p->timer, frames);
    EkrDragonTmCpyExt(gEkrBgPosition, 0);
    FollowOffsets(p);
    if (++p->timer > frames) {
        p->timer = 0;
        Proc_Break(proc);
    }
}
// The movements join end to end: the recoil starts at the lunge's last offset (-56, 16) and stops
// at (8, -8), from where the settle returns to 0. Changing one end means changing its neighbour,
// or the body jumps.
void EkrDemoKingAtkRavager_Recoil(Proc* proc) { MoveOffsets(proc, INTERPOLATE_LINEAR, -56, 8, 16, -8, 10); }
void EkrDemoKingAtkRavager_WaitHit(Proc* proc) {
    if (CheckEkrHitDone()) Proc_Break(proc);
}
void EkrDemoKingAtkRavager_Settle(Proc* proc) { MoveOffsets(proc, INTERPOLATE_RSQUARE, 8, 0, -8, 0, 20); }

void EkrDemoKingBodyShake_Init(Proc* proc) { Efx(proc)->timer = 0; }
void EkrDemoKingBodyShake_OnEnd(Proc*) {
    gEkrXQuakeOff = gEkrYQuakeOff = 0;
    EkrDragonTmCpyExt(gEkrBgPosition, 0);
}
// Works like MoveOffsets but leaves the boss's home position and sprites alone, changing only the
// body offsets.
void ShakeOffsets(Proc* proc, int x0, int x1, int y0, int y1, int frames) {
    EfxProc* p = Efx(proc);
    gEkrXQuakeOff = Interpolate(INTERPOLATE_RSQUARE, x0, x1, p->timer, frames);
    gEkrYQuakeOff = Interpolate(INTERPOLATE_RSQUARE, y0, y1, p->timer, frames);
    EkrDragonTmCpyExt(gEkrBgPosition, 0);
    if (++p->timer > frames) {
        p->timer = 0;
        Proc_Break(proc);
    }
}
void EkrDemoKingBodyShake_Out(Proc* proc) { ShakeOffsets(proc, 0, -20, 0, -10, 5); }
// Left empty so that the body stays pushed back until the recover code in EkrDragonBodyAnimeMain
// breaks this step.
void EkrDemoKingBodyShake_Hold(Proc*) {}
void EkrDemoKingBodyShake_Back(Proc* proc) { ShakeOffsets(proc, -20, 0, -10, 0, 4); }

}  // namespace

const ProcCmd ProcScr_EkrDemoKingAtkRavagerNormal[] = {
    PROC_NAME("ekrDemoKingAtkRavager"),
    PROC_ONEND(EkrDemoKingAtkRavager_OnEnd),
    PROC_CALL(EkrDemoKingAtkRavager_Init),
    PROC_SLEEP(8),
    PROC_REPEAT(EkrDemoKingAtkRavager_Lunge),
    PROC_REPEAT(EkrDemoKingAtkRavager_Recoil),
    PROC_SLEEP(10),
    PROC_REPEAT(EkrDemoKingAtkRavager_WaitHit),
    PROC_SLEEP(30),
    PROC_REPEAT(EkrDemoKingAtkRavager_Settle),
    PROC_SLEEP(22),
    PROC_END,
};

// The two sleeps add up to 102 frames before the lunge, against 8 in the normal attack. The rest
// of the sequence is the same.
const ProcCmd ProcScr_EkrDemoKingAtkRavagerCritical[] = {
    PROC_NAME("ekrDemoKingAtkRavager"),
    PROC_ONEND(EkrDemoKingAtkRavager_OnEnd),
    PROC_CALL(EkrDemoKingAtkRavager_Init),
    PROC_SLEEP(12),
    PROC_SLEEP(90),
    PROC_REPEAT(EkrDemoKingAtkRavager_Lunge),
    PROC_REPEAT(EkrDemoKingAtkRavager_Recoil),
    PROC_SLEEP(10),
    PROC_REPEAT(EkrDemoKingAtkRavager_WaitHit),
    PROC_SLEEP(30),
    PROC_REPEAT(EkrDemoKingAtkRavager_Settle),
    PROC_SLEEP(22),
    PROC_END,
};

const ProcCmd ProcScr_EkrDemoKingBodyShake[] = {
    PROC_NAME("ekrDemoKingBodyShake"),
    PROC_ONEND(EkrDemoKingBodyShake_OnEnd),
    PROC_CALL(EkrDemoKingBodyShake_Init),
    PROC_REPEAT(EkrDemoKingBodyShake_Out),
    PROC_REPEAT(EkrDemoKingBodyShake_Hold),
    PROC_REPEAT(EkrDemoKingBodyShake_Back),
    PROC_END,
};

// ---- The self thunder of a critical ----

namespace {

struct SelfThunderRow {
    const void* image;
    const void* closeMap;
    const void* farMap;
    const void* palette;
};

// Row k of the thunder's 16 frames (its pieces named in the asset table), or nulls.
SelfThunderRow SelfThunderFrame(int k) {
    char img[40], close[40], far[40];
    snprintf(img, sizeof img, "Img_EfxSelfThunderBG%02d", k);
    snprintf(close, sizeof close, "Tsa_EfxSelfThunderBGClose%02d", k);
    snprintf(far, sizeof far, "Tsa_EfxSelfThunderBGFar%02d", k);
    // Frames 14 and 15 use a second palette, which lies 32 bytes, one bank of 16 colours, after
    // the first.
    return {Asset(img), Asset(close), Asset(far), HlvPtr<const void>(k < 14 ? 0x087FF448 : 0x087FF468)};
}
constexpr int kSelfThunderRows = 16, kSelfThunderRowFrames = 4;

void EfxSelfThunderBG_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // Work is done on every fourth tick only: t = 8 shows row 2, and t = 64 gives row 16, past the
    // last, where the layer and the colour effects are reset and the task ends.
    const int t = p->timer++;
    if (t % kSelfThunderRowFrames) return;
    const int row = t / kSelfThunderRowFrames;
    if (row >= kSelfThunderRows) {
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        Proc_Break(proc);
        return;
    }
    const SelfThunderRow r = SelfThunderFrame(row);
    if (r.image) SpellFx_RegisterBgGfx(r.image, 3072);
    SpellFx_RegisterBgPal(r.palette, 32);
    const void* map = gEkrDistanceType == EKR_DISTANCE_CLOSE ? r.closeMap : r.farMap;
    if (!map) return;
    Decompress(map, gEkrTsaBuffer);
    // Mirrored for a right-side anim (the other way round from the spell backgrounds).
    const bool mirror = p->anim && GetAnimPosition(p->anim) == 1;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 32; x++) {
            // Mirroring takes two steps: the columns are read from right to left, and each tile's
            // own horizontal flip bit, 0x0400, is toggled below. With the first step alone each
            // tile would still face the old way.
            const u16 src = gEkrTsaBuffer[y * 32 + (mirror ? 31 - x : x)];
            // The tile number is moved up by 256, the flip bits are kept and palette 1 is set:
            // 0x0005 becomes 0x1105.
            u16 e = (u16)(((src & 0x0FFF) + 256) & 0x0FFF) | (src & 0x0C00) | 0x1000;
            if (mirror) e ^= 0x0400;
            gBG1TilemapBuffer[y * 32 + x] = e;
        }
    BG_EnableSyncByMask(2);
}

void EfxSelfThunder_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->timer == 0) {
        // Index 3 skips the counter script's name, loop and end commands. Adding a command to that
        // first script means raising this number as well.
        EfxProc* bg = Efx(Proc_Start(ProcScr_efxSelfThunder + 3, PROC_TREE(3)));
        bg->anim = p->anim;
        bg->timer = 0;
        SpellFx_SetSomeColorEffect();
    }
    if (++p->timer >= 70) Proc_Break(proc);
}

}  // namespace

// The counter task, then (from index 3) the background's own script.
const ProcCmd ProcScr_efxSelfThunder[] = {
    PROC_NAME("efxSelfThunder"),
    PROC_REPEAT(EfxSelfThunder_Loop),
    PROC_END,
    PROC_NAME("efxSelfThunderBG"),
    PROC_REPEAT(EfxSelfThunderBG_Loop),
    PROC_END,
};

void NewEkrSelfThunder(Anim* anim) {
    PlaySFX(894, 256, 120, 0);
    BG_SetPosition(1, 0, 0);
    EfxProc* p = Efx(Proc_Start(ProcScr_efxSelfThunder, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
}

// ---- A surviving boss's fade ----

namespace {

void EkrDragonBodyBlack_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int level = Interpolate(INTERPOLATE_RSQUARE, 0, 16, p->timer, 8);
    SetEkrDragonPaletteFront(0);
    // The sprite palette, object bank 7, is reloaded before it is darkened again, so the level
    // does not build up over the frames. The body's bank 6 is darkened to the same level, which
    // keeps sprite and picture matched.
    if (gpEfxUnitPaletteBackup[0]) CopyToPaletteBuffer(gpEfxUnitPaletteBackup[0], (16 + 7) * 32, 32);
    EfxPalBlackInOut(gPaletteBuffer, 6, 1, level);
    EfxPalBlackInOut(gPaletteBuffer, 16 + 7, 1, level);
    EnablePaletteSync();
    if (++p->timer > 8) {
        // EkrDK_WaitForFadeOut polls this flag to learn that the fade is over.
        p->flag = 1;
        Proc_Break(proc);
    }
}
// Keeps a finished task alive, so that its flag can still be read. The main sequence then ends the
// task itself.
void EkrDragon_Stay(Proc*) {}

}  // namespace

const ProcCmd ProcScr_ekrDragonBodyBlack[] = {
    PROC_NAME("ekrDragonBodyBlack"),
    PROC_REPEAT(EkrDragonBodyBlack_Loop),
    PROC_REPEAT(EkrDragon_Stay),
    PROC_END,
};

// ---- A killed boss: white-outs, the long quake, the face, the dissolve ----

namespace {

// User area: anim 0x5C, frame 0x2C, x offset 0x2E, done flag 0x29, quake 0x60, face 0x64.
void NewEkrDemonKingDissolve(Anim* anim);

// Scrolling a background right moves its picture left, so the gauges and windows get the negated
// offset to travel the same way: qx = 4 shifts both 4 pixels to the left. BG0's own quake is added
// for the layers that go with it.
void ShakeScene(int qx, int qy) {
    BG_SetPosition(2, qx, qy);
    BG_SetPosition(0, gEkrBg0QuakeVec[0] + qx, gEkrBg0QuakeVec[1] + qy);
    EkrDKSetBG1Position(qx, qy);
    EkrGauge_Setxy323A(-(qx + gEkrBg0QuakeVec[0]), -(qy + gEkrBg0QuakeVec[1]));
    EkrDispUP_SetPositionSync(-(qx + gEkrBg0QuakeVec[0]), -(qy + gEkrBg0QuakeVec[1]));
}

void DemonKingDeadWhiteOut(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int n = ++p->timer;
    // Each short white-out lasts 10 frames. The third, begun at 50, is fully white by 54, which
    // hides the sprites' removal and the switch of the body's picture done at that count.
    if (n == 1 || n == 35 || n == 50) {
        NewEkrWhiteOUT(3, 2, 3);
        PlaySFX(327, 256, 120, 0);
    }
    if (n == 54) {
        SetAnimStateHidden(0);
        EfxTmDecompress(p->limit, -8, Asset(kTsaSetDKBody[0]));
        EfxBG3TmSetPosition(0, 0);
    }
    if (n == 100) {
        // EkrDragonTunkMain counts on with the same timer and needs it to start from 0. The
        // dissolve started here runs beside it as a task of its own.
        p->timer = 0;
        NewEkrDemonKingDissolve(p->anim);
        Proc_Break(proc);
    }
}

void StartTunkFace(EfxProc* p);

void EkrDragonTunkMain(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int m = ++p->timer;
    int qx = gEkrBg2QuakeVec[0], qy = gEkrBg2QuakeVec[1];
    if (m <= 395) EfxBG3TmSetPosition(qx, qy);
    // Ends the running quake before starting the next, so that two never write the quake vector
    // together.
    auto quake = [&](int kind) {
        if (p->child) Proc_End(static_cast<Proc*>(p->child));
        p->child = NewEfxQuakePure(kind, 0);
    };
    if (m == 2) {
        quake(12);
        PlaySFX(322, 256, 120, 0);
    }
    if (m == 120) quake(13);
    if (m == 180) quake(14);
    if (m == 230) StartTunkFace(p);
    if (m == 231) EfxTmDecompress(p->limit, -8, Asset(kTsaSetDKBody[2]));
    // The face gets its place from here each frame, with the quake taken off, so it shakes along
    // with the scene. The pointer check matters because the face exists only from frame 230.
    if (m >= 230 && m < 395 && p->child2 && p->anim) {
        EfxProc* face = Efx(static_cast<Proc*>(p->child2));
        face->values[1] = (s16)(p->anim->xPosition - qx);
        face->values[5] = (s16)(p->anim->yPosition - qy);
    }
    // The fade in takes 126 frames and the hold 30, so the screen is fully white around frame 395,
    // when the body's picture is wiped below. Changing either number can expose that switch.
    if (m == 240) NewEkrWhiteOUT(125, 30, 120);
    if (m == 395) {
        if (p->child2) Proc_End(static_cast<Proc*>(p->child2));
        if (p->child) Proc_End(static_cast<Proc*>(p->child));
        p->child = p->child2 = nullptr;
        // Zeroed by hand after the quake task has ended, along with the local copies, so that the
        // ShakeScene call below puts the scene back at rest.
        gEkrBg2QuakeVec[0] = gEkrBg2QuakeVec[1] = 0;
        qx = qy = 0;
        FillBg3(0x601F);
    }
    ShakeScene(qx, qy);
    if (m == 515) {
        p->flag = 1;
        Proc_Break(proc);
    }
}

// The boss's face as it shatters: one sprite, then after 4 frames the other; it follows the
// task's x (0x32) and y (0x3A). User area: the anim made 0x60, frame 0x2C.
void EkrDragonTunkFace_OnEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
}

Anim* MakeFace(EfxProc* p, u32 script, u32 image) {
    const void* scr = HlvPtr<const void>(script);
    Anim* face = EfxCreateBackAnim(p->anim, scr, scr, scr, scr);
    SpellFx_RegisterObjGfx(HlvPtr<const void>(image), 8192);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalDemonKingFace), 32);
    return face;
}

void EkrDragonTunkFace_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (++p->timer == 4) {
        // The first sprite is deleted before its pointer is overwritten; otherwise it would stay
        // on screen with nothing left to remove it.
        if (p->child) AnimDelete(static_cast<Anim*>(p->child));
        p->child = MakeFace(p, kRomAnimScrDemonKingFace2, kRomImgDemonKingFace2);
    }
    if (Anim* face = static_cast<Anim*>(p->child)) {
        face->xPosition = p->values[1];
        face->yPosition = p->values[5];
    }
}

const ProcCmd ProcScr_ekrDragonTunkFace[] = {
    PROC_NAME("ekrDragonTunkFace"),
    PROC_ONEND(EkrDragonTunkFace_OnEnd),
    PROC_REPEAT(EkrDragonTunkFace_Loop),
    PROC_END,
};

void StartTunkFace(EfxProc* p) {
    EfxProc* f = Efx(Proc_Start(ProcScr_ekrDragonTunkFace, PROC_TREE(3)));
    // The anim must be set before MakeFace, which builds the sprite from it. The pointer kept in
    // child2 is how EkrDragonTunkMain moves the face and ends it.
    f->anim = p->anim;
    f->timer = 0;
    f->values[1] = p->anim ? p->anim->xPosition : 0;
    f->values[5] = p->anim ? p->anim->yPosition : 0;
    f->child = MakeFace(f, kRomAnimScrDemonKingFace1, kRomImgDemonKingFace1);
    p->child2 = f;
}

}  // namespace

const ProcCmd ProcScr_ekrDragonTunk[] = {
    PROC_NAME("ekrDragonTunk"),
    PROC_REPEAT(DemonKingDeadWhiteOut),
    PROC_REPEAT(EkrDragonTunkMain),
    PROC_REPEAT(EkrDragon_Stay),
    PROC_END,
};

// ---- The dissolve ----

namespace {

// A wave sets one tile of each band to colour 1, two pixels a frame. User area: index 0x2E,
// frame 0x2C.
void EkrDemonKingDissolveWave_Init(Proc* proc) { Efx(proc)->timer = 0; }
void EkrDemonKingDissolveWave_Loop(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The wave's number picks the tile within each band of 16: wave 3 fills tile 3 in band 0 and
    // tile 19 in band 1. Waves 0 to 15 together cover all 96 tiles of the six bands.
    const int w = p->limit;
    for (int b = 0; b < 6; b++) {
        u8* tile = HlvPtr<u8>(0x06002000) + 32 * ((w + 16 * b) & 0x3FF);
        for (int k = 0; k < 2; k++) {
            const int px = gEkrDemonKingDissolvePixelOrders[b][2 * p->timer + k];
            u8& byte = tile[px / 2];
            // A byte holds two 4-bit pixels, the even one in the low half. Pixel 5 is therefore
            // the high half of byte 2, and the other half is kept. At two pixels a frame the 64
            // are done in 32 frames.
            byte = (u8)(px & 1 ? (byte & 0x0F) | 0x10 : (byte & 0xF0) | 0x01);
        }
    }
    if (++p->timer >= 32) Proc_Break(proc);
}

void EkrDemonKingDissolveBG_OnEnd(Proc*) { SpellFx_ClearBG1(); }
void EkrDemonKingDissolveBG_SetUp(Proc*) {
    // The tiles start out empty, that is transparent, and fill up only as the waves write them.
    // Palette 1 is zeroed below, so colour 1 of the waves is black.
    memset(HlvPtr<void>(0x06002000), 0, 4096);
    Decompress(HlvPtr<const void>(kRomTsaDemonKingDissolve), gEkrTsaBuffer);
    for (int i = 0; i < 0x400; i++) gBG1TilemapBuffer[i] = (u16)((((gEkrTsaBuffer[i] & 0x0FFF) + 256) & 0x0FFF) | 0x1000 | (gEkrTsaBuffer[i] & 0x0C00));
    BG_EnableSyncByMask(2);
    EkrDKSetBG1Position(gEkrBgPosition, 0);
    memset(gPaletteBuffer + 16, 0, 32);
    EnablePaletteSync();
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 0, 1);
}
void EkrDemonKingDissolveBG_Reset(Proc* proc) {
    Efx(proc)->timer = 0;
    Efx(proc)->limit = 0;
}
void EkrDemonKingDissolveBG_Spawn(Proc* proc) {
    EfxProc* p = Efx(proc);
    // A wave starts every 24 frames and runs for 32, so neighbouring waves overlap. The count in
    // limit numbers them from 0, and the sixteenth ends this step.
    if (++p->timer < 24) return;
    p->timer = 0;
    EfxProc* wave = Efx(Proc_Start(ProcScr_EkrDemonKingDissolveWave, proc));
    wave->limit = p->limit;
    if (++p->limit >= 16) Proc_Break(proc);
}
void EkrDemonKingDissolveBG_Wait(Proc* proc) {
    // Leaving earlier would end the script and clear BG1 while the last wave is still drawing.
    if (!Proc_Find(ProcScr_EkrDemonKingDissolveWave)) Proc_Break(proc);
}

void EkrDemonKingDissolve_Init(Proc* proc) { Efx(proc)->timer = 0; }
void EkrDemonKingDissolve_Shake(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The background task serves as the clock: the shake lasts as long as that task exists, then
    // the vector is set back to rest.
    if (!Proc_Find(ProcScr_EkrDemonKingDissolveBG)) {
        EkrDKSetShake(0, 0);
        Proc_Break(proc);
        return;
    }
    const EkrDKShakeVec v = EkrDKGetShakeVec(p->timer, 0);
    EkrDKSetShake(v.x, v.y);
    if (p->timer == 480) {
        StartPalFadeToBlack(16 + 7, 240, PROC_TREE(3));
        StartPalFadeToBlack(6, 240, PROC_TREE(3));
    }
    p->timer++;
}
void EkrDemonKingDissolve_Done(Proc* proc) { Efx(proc)->flag = 1; }

void NewEkrDemonKingDissolve(Anim* anim) {
    Sound_FadeOutBGM(1);
    Efx(Proc_Start(ProcScr_EkrDemonKingDissolve, PROC_TREE(3)))->anim = anim;
}

}  // namespace

const ProcCmd ProcScr_EkrDemonKingDissolveWave[] = {
    PROC_NAME("ekrDemonKingDissolveWave"),
    PROC_CALL(EkrDemonKingDissolveWave_Init),
    PROC_REPEAT(EkrDemonKingDissolveWave_Loop),
    PROC_END,
};

const ProcCmd ProcScr_EkrDemonKingDissolveBG[] = {
    PROC_NAME("ekrDemonKingDissolveBG"),
    PROC_ONEND(EkrDemonKingDissolveBG_OnEnd),
    PROC_CALL(EkrDemonKingDissolveBG_SetUp),
    PROC_CALL(EkrDemonKingDissolveBG_Reset),
    PROC_REPEAT(EkrDemonKingDissolveBG_Spawn),
    PROC_REPEAT(EkrDemonKingDissolveBG_Wait),
    PROC_END,
};

// The background child has to be started before the shake step, which would otherwise find no such
// task and finish on its first call.
const ProcCmd ProcScr_EkrDemonKingDissolve[] = {
    PROC_NAME("ekrDemonKingDissolve"),
    PROC_YIELD,
    PROC_CALL(EkrDemonKingDissolve_Init),
    PROC_START_CHILD(ProcScr_EkrDemonKingDissolveBG),
    PROC_REPEAT(EkrDemonKingDissolve_Shake),
    PROC_CALL(EkrDemonKingDissolve_Done),
    PROC_END,
};

// ---- The main sequence ----

namespace {

// User area: anim 0x5C, frame 0x2C, the body task 0x60, the fade or death task 0x64.
void EkrDKStartBaseHide(Proc*) { NewEkrDragonBaseHide(); }

void EkrDK_CustomBgFadeIn(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxChapterMapFadeOUT(Interpolate(INTERPOLATE_SQUARE, 4, 16, p->timer, 8));
    if (++p->timer > 8) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

void PrepareDemonKingBGFx(Proc* proc) {
    Fill16_EkrTsaBuffer_(1);
    u16* tmB = HlvPtr<u16>(kTmBBanim);
    for (u32 i = 0; i < kTmBBanimBytes / 2; i++) tmB[i] = 0x6001;
    FillBg3(1);
    Decompress(HlvPtr<const void>(kRomImgDemonKingBG), HlvPtr<void>(0x06008000));
    LayPose(0);
    // These are the offsets with which EkrDK_BgMovement begins. If they differed, the body would
    // jump on the first frame of its rise.
    EkrDragonTmCpyExt(gEkrBgPosition - 32, -80);
    SetBossBgPriorities(true);
    // Bank 6 starts black and fades to the boss's colours over 120 frames, the same span as the
    // rise. Without a palette it stays black.
    memset(gPaletteBuffer + 6 * 16, 0, 32);
    EnablePaletteSync();
    if (const u16* pal = GetEkrDragonPalette()) StartPalFade(pal, 6, 120, PROC_TREE(3));
    SetEkrDragonStatusUnk1(1);
    Efx(proc)->timer = 0;
}

void EkrDK_BgMovement(Proc* proc) {
    EfxProc* p = Efx(proc);
    const int x = Interpolate(INTERPOLATE_RCUBIC, -32, 0, p->timer, 120);
    const int y = Interpolate(INTERPOLATE_RCUBIC, -80, 0, p->timer, 120);
    EkrDragonTmCpyExt(gEkrBgPosition + x, y);
    if (++p->timer > 120) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

void EkrDK_PrepareBanimfx(Proc* proc) {
    Anim* anim = Efx(proc)->anim;
    EkrPrepareBanimfx(anim, CheckEkrWpnDemonLight(anim) ? 194 : 193);
    SetAnimStateUnHidden(0);
    gEkrSpellAnimIndex[0] = 64;
    AddEkrDragonStatusAttr(anim, EKR_DRAGON_ATTR_PREPARED);
}

void EkrDKHandler_NewDragonAnime(Proc* proc) {
    EfxProc* p = Efx(proc);
    // The pose task starts only after the rise, since both lay the body through EkrDragonTmCpyExt
    // and would overwrite each other's position.
    p->child = NewEkrDragonBodyAnime(p->anim);
    AddEkrDragonStatusAttr(p->anim, EKR_DRAGON_ATTR_PREPARED);
}

void EkrDK_IdleInBattle(Proc* proc) {
    EfxProc* p = Efx(proc);
    Anim* other = p->anim ? GetAnimAnotherSide(p->anim) : gAnims[2];
    // This is a comparison, not a bit test: it holds while the other side has started but has no
    // further attribute yet. The boss does not leave during that time.
    if (GetEkrDragonStatusAttr(other) == EKR_DRAGON_ATTR_START) return;
    if (!(GetEkrDragonStatusAttr(p->anim) & EKR_DRAGON_ATTR_EXIT)) return;
    // The pose task is ended first, so that it cannot lay a pose over the picture that the death
    // or fade task is about to change.
    if (p->child) Proc_End(static_cast<Proc*>(p->child));
    p->child = nullptr;
    EfxProc* next;
    if (CheckEkrDragonDead(p->anim)) {
        next = Efx(Proc_Start(ProcScr_ekrDragonTunk, PROC_TREE(3)));
        // The death picture's x offset for this distance; DemonKingDeadWhiteOut and
        // EkrDragonTunkMain both pass it on when they lay the body.
        next->limit = (s16)(gEkrDistanceType == EKR_DISTANCE_FAR || gEkrDistanceType == EKR_DISTANCE_FARFAR ? -32 : -8);
        Sound_FadeOutBGM(1);
    } else {
        next = Efx(Proc_Start(ProcScr_ekrDragonBodyBlack, PROC_TREE(3)));
    }
    next->anim = p->anim;
    next->timer = 0;
    // A leftover flag would make EkrDK_WaitForFadeOut end the new task before it had done
    // anything.
    next->flag = 0;
    next->child = next->child2 = nullptr;
    p->child2 = next;
    Proc_Break(proc);
}

void EkrDK_WaitForFadeOut(Proc* proc) {
    EfxProc* p = Efx(proc);
    Proc* task = static_cast<Proc*>(p->child2);
    if (task && !Efx(task)->flag) return;
    if (task) Proc_End(task);
    p->child2 = nullptr;
    Proc_Break(proc);
}

void EkrDK_ReloadTerrainEtc(Proc* proc) {
    SetEkrDragonStatusUnk1(0);
    SetBossBgPriorities(false);
    SetAnimStateHidden(0);
    gBanimValid[0] = 0;
    NewEkrDragonBaseAppear();
    FillBg3(0x601F);
    // Sets the map to level 16 at once, the level at which EkrDK_ReloadCustomBgAndFadeOut begins.
    // The timer is cleared because that step reloads the map only at 0.
    EfxChapterMapFadeOUT(16);
    Efx(proc)->timer = 0;
}

void EkrDK_ReloadCustomBgAndFadeOut(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (p->timer == 0) {
        // Done once, on the first tick, while the fade still stands at level 16. The steps from 16
        // to 4 then undo the darkening of EkrDK_CustomBgFadeIn.
        UnpackChapterMapGraphics(gPlaySt.chapterIndex);
        RenderBmMap();
    }
    EfxChapterMapFadeOUT(Interpolate(INTERPOLATE_RSQUARE, 16, 4, p->timer, 8));
    if (++p->timer > 8) {
        p->timer = 0;
        Proc_Break(proc);
    }
}

// The last step of the script, so the end attribute is not set until the terrain and the map are
// back.
void EkrDK_SetDragonStatusBit3(Proc* proc) { AddEkrDragonStatusAttr(Efx(proc)->anim, EKR_DRAGON_ATTR_END); }

}  // namespace

const ProcCmd ProcScr_EkrDK[] = {
    PROC_NAME("ekrDemonKing"),
    PROC_YIELD,
    PROC_CALL(EkrDKStartBaseHide),
    PROC_REPEAT(EkrDK_CustomBgFadeIn),
    PROC_CALL(PrepareDemonKingBGFx),
    PROC_REPEAT(EkrDK_BgMovement),
    PROC_CALL(EkrDK_PrepareBanimfx),
    PROC_CALL(EkrDKHandler_NewDragonAnime),
    PROC_REPEAT(EkrDK_IdleInBattle),
    PROC_REPEAT(EkrDK_WaitForFadeOut),
    PROC_CALL(EkrDK_ReloadTerrainEtc),
    PROC_REPEAT(EkrDK_ReloadCustomBgAndFadeOut),
    PROC_CALL(EkrDK_SetDragonStatusBit3),
    PROC_END,
};

void NewEkrDragonDemonKing(Anim* anim) {
    EfxProc* p = Efx(Proc_Start(ProcScr_EkrDK, PROC_TREE(3)));
    p->anim = anim;
    p->timer = 0;
    p->child = p->child2 = nullptr;
    EkrDragonStatus* st = GetEkrDragonStatus(anim);
    st->proc = reinterpret_cast<Proc*>(p);
    st->anim = anim;
    st->attr |= EKR_DRAGON_ATTR_START;
    // These offsets are shared globals that outlive a task, so they are cleared here along with
    // the shake vector; values left from before would displace the body.
    gEkrXQuakeOff = gEkrYQuakeOff = 0;
    EkrDKSetShake(0, 0);
    PlaySFX(896, 256, 120, 0);
}
