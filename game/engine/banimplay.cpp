// A stand-alone battle animation: its anims, the proc that carries out their command bytes
// and the driver that runs the anim player.
#include "game/engine/banimplay.h"
#include <initializer_list>
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Timer values that mark the anims' state: blocked on a wait command, and at the script's end.
constexpr u16 kMiniTimerBlocked = 0xFFFE;   // -2
constexpr u16 kMiniTimerDone = 0xFFFF;      // -1

// Valid ids run from 0 to count - 1, with the count read from the cartridge on each call. A null
// return makes LoadMini leave the buffers and anims as they are.
static const BanimRow* Row(int bid) {
    u32 count = *HlvPtr<const u32>(kRomBanimTableLength);
    if (bid < 0 || (u32)bid >= count) {
        PORT_LOG_LIMITED(4, "[banim] no battle animation %d (the table has %u)\n", bid, (unsigned)count);
        return nullptr;
    }
    const BanimRow* row = HlvPtr<const BanimRow>(kRomBanimTable) + bid;
    if (!BanimRowOnCartridge(row)) {
        PORT_LOG_LIMITED(4, "[banim] battle animation %d is an empty row\n", bid);
        return nullptr;
    }
    return row;
}

// The unpacked script block starts with words that hold byte offsets from the block's own start.
// If block[index] is 0x40, the script begins at scriptBuf + 0x40. The block must be unpacked
// before this is called.
static const u32* MiniScript(const EkrMainMini* mini, int index) {
    if (index == kBanimScriptEmpty) return AnimScr_BanimEmpty;
    const u32* block = reinterpret_cast<const u32*>(mini->scriptBuf);
    return reinterpret_cast<const u32*>(mini->scriptBuf + block[index]);
}

// Unpacks the row's data and copies its palette; with create, makes the two anims.
static void LoadMini(EkrMainMini* mini, bool create) {
    const BanimRow* row = Row(mini->bid);
    if (!row) return;
    LZ77UnComp(HlvPtr<const void>(row->modes), mini->modesBuf);
    LZ77UnComp(HlvPtr<const void>(row->script), mini->scriptBuf);
    LZ77UnComp(HlvPtr<const void>(row->palettes), mini->paletteBuf);
    // A palette is 16 colours, or 32 bytes, and the object palettes follow the 16 background ones.
    // Slot 3 therefore lands at byte (16 + 3) * 32 = 608.
    CopyToPaletteBuffer(mini->paletteBuf + 16 * mini->paletteIndex, (16 + (mini->paletteSlot & 15)) * 32, 32);
    EnablePaletteSync();
    // A reload stops here. Existing anims keep the script pointer, position and frame base they
    // already have; the new data reaches them through the shared buffers.
    if (!create) return;
    const BanimModeRow& mode = reinterpret_cast<const BanimModeRow*>(mini->modesBuf)[mini->roundType];
    const void* frames = HlvPtr<const void>(mini->facingRight ? row->oamRight : row->oamLeft);
    for (int layer = 0; layer < 2; layer++) {
        // The front anim is already made when this row is met, so the loop can end with the back
        // pointer null.
        if (layer == 1 && mini->bid == kBanimRowNoBack) {
            mini->back = nullptr;
            break;
        }
        Anim* anim = AnimCreate(MiniScript(mini, layer ? mode.backScript : mode.frontScript),
                                layer ? mode.backPriority : mode.frontPriority);
        // If no anim is available, the pointer stays null as InitMainMiniAnim left it. The other
        // methods test both pointers for this reason.
        if (!anim) break;
        anim->xPosition = mini->x;
        anim->yPosition = mini->y;
        anim->oam2Base = mini->oam2Base;
        anim->state2 = (u16)(layer ? BANIM_EVENT_LAYER_BACK : 0);
        anim->currentRoundType = (u8)mini->roundType;
        anim->pSpriteDataPool = frames;
        anim->pImgSheetBuf = mini->imageBuf;
        anim->pUnk44 = mini;
        (layer ? mini->back : mini->front) = anim;
    }
}

void InitMainMiniAnim(EkrMainMini* mini) {
    // Both pointers are cleared first because LoadMini can return before it makes either anim.
    mini->front = mini->back = nullptr;
    LoadMini(mini, true);
}

void EkrMainMini_UpdateAnim(EkrMainMini* mini) { LoadMini(mini, false); }

void EkrMainMini_ChangeAnim(EkrMainMini* mini, int bid, int paletteIndex) {
    mini->bid = (u16)bid;
    mini->paletteIndex = (u16)paletteIndex;
    LoadMini(mini, false);
}

// The record is updated along with the live anims, so anims made later from it start at the same
// place.
void EkrMainMini_SetAnimPosition(EkrMainMini* mini, int x, int y) {
    mini->x = (s16)x;
    mini->y = (s16)y;
    for (Anim* anim : {mini->front, mini->back}) {
        if (!anim) continue;
        anim->xPosition = (s16)x;
        anim->yPosition = (s16)y;
    }
}

void EkrMainMini_SetAnimLayer(EkrMainMini* mini, int layer) {
    // Priority sits in bits 10-11 of OAM attribute 2, so layer 2 gives 0x0800. The whole word is
    // replaced, which also sets the tile base to 0.
    mini->oam2Base = (u16)(layer * 1024);
    for (Anim* anim : {mini->front, mini->back})
        if (anim) anim->oam2Base = mini->oam2Base;
}

// The front anim alone answers for the pair; without one the result is 0.
int EkrMainMini_CheckBlocking(const EkrMainMini* mini) { return mini->front && mini->front->timer == kMiniTimerBlocked; }

// This just raises a flag. The wait ends in the next EkrMainMini_ExecCommands, and an anim that is
// not blocked keeps the flag until it next blocks.
void EkrMainMini_EndBlock(EkrMainMini* mini) {
    for (Anim* anim : {mini->front, mini->back})
        if (anim) anim->state3 |= BANIM_FLAG_HIT_DONE;
}

int EkrMainMini_CheckDone(const EkrMainMini* mini) { return mini->front && mini->front->timer == kMiniTimerDone; }

// A blocked or finished anim is frozen, so the player leaves its marker timer alone.
static void Hold(Anim* anim, u16 timer) {
    anim->timer = timer;
    anim->state |= ANIM_STATE_FROZEN;
}

// Commands 1, 2 and 24 block until EkrMainMini_EndBlock. Commands 3 and 4 just step the script on,
// and 5 does the same but also starts the spell when the front anim issues it. Unlisted commands
// are ignored.
static void ExecMiniCommand(EkrMainMini* mini, Anim* anim, int cmd) {
    bool front = anim == mini->front;
    switch (cmd) {
    case 1: case 2: case 24: Hold(anim, kMiniTimerBlocked); break;
    case 3: case 4: anim->pScrCurrent++; break;
    case 5:
        anim->pScrCurrent++;
        if (front) StartClassReelSpellAnim(anim);
        break;
    case 13: NewEkrChienCHR(anim); break;
    case 14: StartClassReelSpellAnim(anim); break;
    default: break;
    }
}

void EkrMainMini_ExecCommands(EkrMainMini* mini) {
    for (Anim* anim : {mini->front, mini->back}) {
        if (!anim || anim->state == 0) continue;
        // The end of a block: the wait instruction is done with.
        if (anim->timer == kMiniTimerBlocked && (anim->state3 & BANIM_FLAG_HIT_DONE)) {
            anim->state3 &= ~BANIM_FLAG_HIT_DONE;
            anim->state &= ~ANIM_STATE_FROZEN;
            // Replacing the marker makes EkrMainMini_CheckBlocking return 0 again, and clearing
            // the frozen bit above lets the player count this timer down.
            anim->timer = 1;
            anim->pScrCurrent++;
        }
        if (anim->state2 & ANIM_EVENT_COMMAND) {
            // The queue is carried out from its last entry to its first, then emptied so that no
            // command runs twice.
            for (int k = anim->commandQueueSize - 1; k >= 0; k--) ExecMiniCommand(mini, anim, anim->commandQueue[k]);
            anim->commandQueueSize = 0;
            anim->state2 &= ~ANIM_EVENT_COMMAND;
        }
        if (anim->state2 & ANIM_EVENT_FRAME) {
            // Both anims share one sheet buffer, so the sheet is registered for the front anim
            // alone.
            if (anim == mini->front) RegisterAISSheetGraphics(anim);
            anim->state2 &= ~ANIM_EVENT_FRAME;
        }
        // The stop is handled last, so its done marker replaces a blocked marker set by a command
        // in the same pass.
        if (anim->state2 & ANIM_EVENT_STOP) {
            anim->state2 &= ~ANIM_EVENT_STOP;
            Hold(anim, kMiniTimerDone);
        }
    }
}

// This view lays the record pointer over the proc's own data: 41 header bytes and 3 of padding put
// it at 0x2C.
struct EkrMainMiniProc {
    u8 header[41];
    u8 pad29[3];
    EkrMainMini* mini;   // 0x2C
};
static_assert(offsetof(EkrMainMiniProc, mini) == 0x2C);

static void EkrMainMini_Loop(Proc* proc) { EkrMainMini_ExecCommands(reinterpret_cast<EkrMainMiniProc*>(proc)->mini); }

const ProcCmd ProcScr_EkrUnitMainMini[] = {
    PROC_NAME("ekrUnitMainMini"),
    PROC_REPEAT(EkrMainMini_Loop),
    PROC_END,
};

void NewEkrUnitMainMini(EkrMainMini* mini) {
    InitMainMiniAnim(mini);
    EkrMainMiniProc* proc = reinterpret_cast<EkrMainMiniProc*>(Proc_Start(ProcScr_EkrUnitMainMini, PROC_TREE(4)));
    mini->proc = reinterpret_cast<Proc*>(proc);
    if (proc) proc->mini = mini;
}

// Clearing the pointers makes a second call harmless to the anims and proc already ended. The
// caller's buffers are not released here.
void EndEkrMainMini(EkrMainMini* mini) {
    if (mini->front) AnimDelete(mini->front);
    if (mini->back) AnimDelete(mini->back);
    mini->front = mini->back = nullptr;
    if (mini->proc) Proc_End(mini->proc);
    mini->proc = nullptr;
}

// ---- The driver ----

static void EfxAnimeDrv_Loop(Proc*) { AnimUpdateAll(); }

const ProcCmd ProcScr_EfxAnimeDrv[] = {
    PROC_NAME("efxAnimeDrvProc"),
    PROC_REPEAT(EfxAnimeDrv_Loop),
    PROC_END,
};

// Start the driver before any stand-alone animation: clearing the pool afterwards would drop anims
// that a record still points to.
Proc* NewEfxAnimeDrvProc() {
    AnimClearAll();
    return Proc_Start(ProcScr_EfxAnimeDrv, PROC_TREE(4));
}

void EndEfxAnimeDrvProc() { Proc_EndEach(ProcScr_EfxAnimeDrv); }
