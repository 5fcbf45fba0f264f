// Sprite-animation scripts: the anim pool, its priority draw list, the script interpreter
// and the frame drawer that writes straight into the high sprite shadow.
#include "game/engine/ais.h"
#include "game/engine/display.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/memmap.h"

// No routine of the program is reached by a script's call instruction yet; an address that
// is not listed here is logged and skipped, so the script goes on with its next word.
const AnimCallRoutine gAnimCallRoutines[] = {
    {0, nullptr},
};

// The high sprite shadow ends with gOam; nothing is drawn past it.
static u16* const kOamHiEnd = gOam + 0x200;

// Command bytes whose instruction stays put until the battle engine moves the script on.
static bool CommandBlocks(int byte) {
    switch (byte) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 19: case 24: case 45: case 57: case 82: return true;
    default: return false;
    }
}

static void CallScriptRoutine(Anim* anim, u32 address) {
    for (const AnimCallRoutine* row = gAnimCallRoutines; row->func; row++) {
        if (row->address == address) {
            row->func(anim);
            return;
        }
    }
    PORT_LOG_LIMITED(8, "[anim] script call of unknown routine 0x%07X skipped\n", (unsigned)address);
}

void AnimClearAll() {
    for (int i = 0; i < kAnimPoolSize; i++) sAnimPool[i].state = 0;
    sFirstAnim = nullptr;
}

static void AnimInsert(Anim* anim) {
    if (!sFirstAnim) {
        sFirstAnim = anim;
        anim->pPrev = anim->pNext = nullptr;
        return;
    }
    Anim* prev = nullptr;
    Anim* it = sFirstAnim;
    // Equal priorities keep creation order: walk past every one at least as high.
    while (it && it->drawLayerPriority >= anim->drawLayerPriority) {
        prev = it;
        it = it->pNext;
    }
    anim->pPrev = prev;
    anim->pNext = it;
    if (it) it->pPrev = anim;
    if (prev) prev->pNext = anim;
    else sFirstAnim = anim;
}

int CountLiveAnims() {
    int n = 0;
    for (int i = 0; i < kAnimPoolSize; i++) n += sAnimPool[i].state != 0;
    return n;
}

Anim* AnimCreate(const void* script, int priority) {
    for (int i = 0; i < kAnimPoolSize; i++) {
        Anim* anim = &sAnimPool[i];
        if (anim->state != 0) continue;
        anim->state = ANIM_STATE_IN_USE;
        anim->pScrStart = anim->pScrCurrent = static_cast<const u32*>(script);
        anim->timer = 0;
        anim->oamBase = 0;
        anim->oam2Base = 0;
        anim->drawLayerPriority = (u16)priority;
        anim->state2 = 0;
        anim->roundCount = 0;
        anim->state3 = 0;
        anim->currentRoundType = 0;
        anim->frameIndex = 0;
        anim->commandQueueSize = 0;
        for (int k = 0; k < kAnimCommandQueueSize; k++) anim->commandQueue[k] = 0;
        anim->xPosition = anim->yPosition = 0;
        anim->pImgSheet = nullptr;
        anim->pImgSheetBuf = nullptr;
        anim->pSpriteDataPool = nullptr;
        anim->pSpriteData = nullptr;
        anim->pUnk40 = anim->pUnk44 = nullptr;
        AnimInsert(anim);
        return anim;
    }
    return nullptr;
}

void AnimDelete(Anim* anim) {
    if (!anim) return;
    if (anim->pPrev) anim->pPrev->pNext = anim->pNext;
    else if (sFirstAnim == anim) sFirstAnim = anim->pNext;
    if (anim->pNext) anim->pNext->pPrev = anim->pPrev;
    anim->pPrev = anim->pNext = nullptr;
    anim->state = 0;
}

void AnimSort() {
    sFirstAnim = nullptr;
    for (int i = 0; i < kAnimPoolSize; i++) sAnimPool[i].pPrev = sAnimPool[i].pNext = nullptr;
    for (int i = 0; i < kAnimPoolSize; i++)
        if (sAnimPool[i].state != 0) AnimInsert(&sAnimPool[i]);
}

// The queue has room for seven bytes and only the battle engine empties it: a script that
// queues more before the engine runs loses the later bytes rather than the record after it.
static void QueueCommand(Anim* anim, int byte) {
    if (anim->commandQueueSize >= kAnimCommandQueueSize) {
        PORT_LOG_LIMITED(4, "[anim] command byte %d dropped: the anim's queue is full\n", byte);
        return;
    }
    anim->commandQueue[anim->commandQueueSize++] = (u8)byte;
}

// A script that never sets a wait would run on through memory: after this many instructions
// in one frame it waits a frame where it is.
constexpr int kAnimMaxStepsPerFrame = 1024;

void AnimInterpretScript(Anim* anim) {
    for (int steps = 0; anim->timer == 0; steps++) {
        if (steps == kAnimMaxStepsPerFrame) {
            PORT_LOG_LIMITED(1, "[anim] script at %p runs without waiting; held for a frame\n",
                             static_cast<const void*>(anim->pScrCurrent));
            anim->timer = 1;
            return;
        }
        u32 word = *anim->pScrCurrent;
        if (!(word & 0x80000000u)) {
            // A frame whose sprites lie outside the handheld's memory (a script of zeros, or
            // data that is no script) is not drawn from: the anim stays on that word, shown
            // as nothing, rather than running on through memory.
            if (!PortMemInHlvMap(word & 0x0FFFFFFC)) {
                PORT_LOG_LIMITED(4, "[anim] script at %p shows a frame at 0x%08X, outside memory: the anim stops there\n",
                                 static_cast<const void*>(anim->pScrCurrent), (unsigned)(word & 0x0FFFFFFC));
                anim->pSpriteData = nullptr;
                anim->timer = 1;
                return;
            }
            anim->pSpriteData = HlvPtr<const void>(word & 0x0FFFFFFC);
            anim->timer = (u16)((word & 3) | ((word >> 26) & 0x1C));
            anim->pScrCurrent++;
            continue;
        }
        if (word & 0x40000000u) {
            u32 address = word & 0x0FFFFFFF;
            switch ((word >> 28) & 3) {
            case 0:
                anim->pScrCurrent++;
                CallScriptRoutine(anim, address);
                break;
            case 1:
                anim->pScrStart = anim->pScrCurrent = HlvPtr<const u32>(address);
                anim->timer = 1;
                break;
            default: anim->pScrCurrent++; break;
            }
            if (!(anim->state & ANIM_STATE_IN_USE)) return;
            continue;
        }
        switch ((word >> 24) & 0x3F) {
        case 0:
            anim->timer = 1;
            anim->state2 |= ANIM_EVENT_STOP;
            break;
        case 1:
            anim->state = 0;
            anim->timer = 1;
            return;
        case 2:
            anim->pScrCurrent = anim->pScrStart;
            anim->timer = 1;
            break;
        case 3:
            anim->xPosition = (s16)(anim->xPosition + (s8)(word & 0xFF));
            anim->yPosition = (s16)(anim->yPosition + (s8)((word >> 8) & 0xFF));
            anim->timer = (u16)((word >> 16) & 0xFF);
            anim->pScrCurrent++;
            break;
        case 4:
            anim->timer = (u16)(word & 0xFFFF);
            anim->pScrCurrent++;
            break;
        case 5: {
            int byte = word & 0xFF;
            QueueCommand(anim, byte);
            anim->state2 |= ANIM_EVENT_COMMAND;
            anim->timer = 1;
            if (!CommandBlocks(byte)) anim->pScrCurrent++;
            break;
        }
        case 6:
            // A frame out of a sprite-data pool the anim was never given: held as above.
            if (!anim->pSpriteDataPool) {
                PORT_LOG_LIMITED(4, "[anim] script at %p shows a frame of no sprite data: the anim stops there\n",
                                 static_cast<const void*>(anim->pScrCurrent));
                anim->pSpriteData = nullptr;
                anim->timer = 1;
                return;
            }
            anim->timer = (u16)(word & 0xFFFF);
            anim->frameIndex = (u8)((word >> 16) & 0xFF);
            anim->pImgSheet = HlvPtr<const void>(anim->pScrCurrent[1]);
            anim->pSpriteData = static_cast<const u8*>(anim->pSpriteDataPool) + anim->pScrCurrent[2];
            anim->state2 |= ANIM_EVENT_FRAME;
            anim->pScrCurrent += 3;
            break;
        default: anim->pScrCurrent++; break;
        }
    }
}

void AnimDisplay(Anim* anim) {
    const AnimSpriteData* entry = static_cast<const AnimSpriteData*>(anim->pSpriteData);
    if (!entry) return;
    u32 affineBase = gOamAffinePutId & 0x1F;
    if ((entry->header >> 16) == 0xFFFF) {
        int n = entry->header & 0xFFFF;
        for (int i = 0; i < n; i++) {
            const s16* p = reinterpret_cast<const s16*>(&entry[i].as_oam2);
            SetObjAffine((int)(gOamAffinePutId++ & 0x1F), p[0], p[1], p[2], p[3]);
        }
        entry += n;
    }
    u16* out = static_cast<u16*>(gOamHiPutIt);
    if (!out) return;   // no sprite memory set up yet (nothing to draw into)
    for (; entry->header != 1 && out < kOamHiEnd; entry++, out += 4) {
        u32 x = (u32)(entry->dx + anim->xPosition);
        u32 y = (u32)(entry->dy + anim->yPosition);
        if (x + 64 >= 321 || y + 64 >= 225) x = 384;
        u32 word = entry->header + anim->oamBase;
        if (entry->header & 0x100) word += affineBase << 25;
        word = (word & ~0x01FF00FFu) | (x & 0x1FF) << 16 | (y & 0xFF);
        out[0] = (u16)word;
        out[1] = (u16)(word >> 16);
        out[2] = (u16)((entry->as_oam2 & ~0x0C00) + anim->oam2Base);
    }
    gOamHiPutIt = out;
}

void AnimUpdateAll() {
    bool ended = false;
    for (Anim* anim = sFirstAnim; anim; anim = anim->pNext) {
        if (anim->state == 0) continue;
        if (!(anim->state & ANIM_STATE_FROZEN)) {
            if (anim->timer == 0 || --anim->timer == 0) AnimInterpretScript(anim);
            if (anim->state == 0) {
                ended = true;
                continue;
            }
        }
        if (!(anim->state & ANIM_STATE_HIDDEN)) AnimDisplay(anim);
    }
    if (ended) AnimSort();
}
