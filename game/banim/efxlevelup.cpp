// The level-up window's effects. The band slide and the unfold write the BG1 and BG2 line
// lists that are not shown; the driver in the VBlank task tree swaps them after a completed
// main pass and rewinds the HBlank handler's read places every frame.
#include "game/banim/efxlevelup.h"
#include <cstdlib>
#include <cstring>
#include "game/banim/efxmagic.h"
#include "game/banim/ekrfxhelp.h"
#include "game/bmap/bmst.h"
#include "game/engine/ais.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/mapanim/manim_assets.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"


// Drives the level-up window's effects as small tasks. The slide and unfold tasks fill the line
// lists not on show, the driver started by NewEfxleveluphb swaps them after a finished main pass,
// and the HBlank handlers feed them to the BG1 and BG2 scroll registers. The background and colour
// tasks step through tables of entry and frame-count pairs. NewEkrLvupApfx has to run before the
// gain labels of BanimDrawStatupAp, because they wait on gEkrLvupApfxUnexist, which it clears and
// EkrLvupApfxEndEach sets to end them.
const s16 EfxPartsofScroll2_RefTable[32] = {-256, -238, -221, -204, -187, -170, -153, -136, -119, -102, -85,
                                            -68,  -51,  -34,  -34,  -17,  17,   34,   34,   51,   68,   85,
                                            102,  119,  136,  153,  170,  187,  204,  221,  238,  256};


// Entry i of a cartridge pointer array the game names by symbol; null (logged once) when the
// table gives no place or the entry is not on the cartridge.
static const void* NamedLutEntry(const char* symbol, int i) {
    u32 address = FindContentAssetAddress(symbol);
    if (address == 0) {
        PORT_LOG_LIMITED(4, "efxlevelup: no cartridge place for %s; nothing shown", symbol);
        return nullptr;
    }
    // The index is not checked against the array's length, so the frame tables that supply it must
    // name only entries the array has.
    u32 entry = HlvPtr<const u32>(address)[i];
    return entry >= 0x08000000 && entry < 0x0A000000 ? HlvPtr<const void>(entry) : nullptr;
}

// ---- The line-list driver ----

static void EfxleveluphbCallBack(Proc*) {
    // The handler goes when the driver does, since nothing would then rewind the pointers it reads
    // through.
    SetPrimaryHBlankHandler(nullptr);
    gEfxBgSemaphore--;
}

static void EfxleveluphbNop(Proc* proc) { Proc_Break(proc); }

static void EfxleveluphbMain(Proc*) {
    // Waiting for the main pass keeps half-written lists hidden; after a slow pass the old pair is
    // shown for another frame. From flip 0, the first swap puts the second lists on show and
    // leaves the first for writing.
    if (gBmSt.mainLoopEnded != 0) {
        gEkrBg2ScrollFlip ^= 1;
        gpBg2ScrollOffsetStart = gEkrBg2ScrollFlip ? gpBg2ScrollOffsetTable2 : gpBg2ScrollOffsetTable1;
        gEkrBg1ScrollFlip ^= 1;
        gpBg1ScrollOffsetStart = gEkrBg1ScrollFlip ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1;
    }
    // The HBlank handlers move these pointers on by one entry a line, so they are rewound even
    // when no swap took place. Otherwise the next frame would read beyond the 160 entries the
    // writers fill.
    gpBg2ScrollOffset = gpBg2ScrollOffsetStart;
    gpBg1ScrollOffset = gpBg1ScrollOffsetStart;
}

const ProcCmd ProcScr_efxLevelupHB[] = {
    PROC_NAME("efxLevelupHB"),
    PROC_ONEND(EfxleveluphbCallBack),
    PROC_REPEAT(EfxleveluphbNop),
    PROC_REPEAT(EfxleveluphbMain),
    PROC_END,
};

Proc* NewEfxleveluphb() {
    gEfxBgSemaphore++;
    memset(gpBg2ScrollOffsetTable1, 0, sizeof gpBg2ScrollOffsetTable1);
    memset(gpBg2ScrollOffsetTable2, 0, sizeof gpBg2ScrollOffsetTable2);
    memset(gpBg1ScrollOffsetList1, 0, sizeof gpBg1ScrollOffsetList1);
    memset(gpBg1ScrollOffsetList2, 0, sizeof gpBg1ScrollOffsetList2);
    // Flips at 0 and pointers at the first lists must agree, as HiddenBg1 and HiddenBg2 work out
    // from the flip which lists are free to write.
    gEkrBg1ScrollFlip = gEkrBg2ScrollFlip = 0;
    gpBg2ScrollOffsetStart = gpBg2ScrollOffset = gpBg2ScrollOffsetTable1;
    gpBg1ScrollOffsetStart = gpBg1ScrollOffset = gpBg1ScrollOffsetList1;
    return Proc_Start(ProcScr_efxLevelupHB, PROC_TREE(0));
}

// ---- Band slide and unfold ----

// Both hidden lists follow the BG1 flip.
static s16* HiddenBg2() { return gEkrBg1ScrollFlip == 0 ? gpBg2ScrollOffsetTable2 : gpBg2ScrollOffsetTable1; }
// One flip can serve both backgrounds only while the two are equal: NewEfxleveluphb zeroes both
// and EfxleveluphbMain toggles them as a pair.
static s16* HiddenBg1() { return gEkrBg1ScrollFlip == 0 ? gpBg1ScrollOffsetList2 : gpBg1ScrollOffsetList1; }

void EfxUpdatePartsofScroll() {
    s16* bg2 = HiddenBg2();
    s16* bg1 = HiddenBg1();
    for (int line = 0; line < 160; line++) {
        s16 v = line < 40 ? 0 : line < 72 ? gEkrLvupScrollPos1 : gEkrLvupScrollPos2;
        bg2[line] = bg1[line] = v;
    }
}

static void EfxPartsofScrollMain(Proc*) { EfxUpdatePartsofScroll(); }
static void EfxPartsofScrollEnd(Proc*) {}

const ProcCmd ProcScr_efxPartsofScroll[] = {
    PROC_NAME("efxPartsofScroll"),
    PROC_ONEND(EfxPartsofScrollEnd),
    PROC_REPEAT(EfxPartsofScrollMain),
    PROC_END,
};

Proc* NewEfxPartsofScroll() { return Proc_Start(ProcScr_efxPartsofScroll, PROC_TREE(3)); }

void EfxPartsofScroll2Main(Proc*) {
    s16* bg2 = HiddenBg2();
    s16* bg1 = HiddenBg1();
    for (int line = 0; line < 160; line++) {
        s16 v = 0;
        if (line >= 40 && line < 72) {
            int d = (gEkrLvupScrollPos1 * EfxPartsofScroll2_RefTable[line - 40]) >> 12;
            int row = line + d - 47;
            v = (s16)(row < 0 || row > 34 ? -32 : d);
        }
        bg2[line] = bg1[line] = v;
    }
}

const ProcCmd ProcScr_efxPartsofScroll2[] = {
    PROC_NAME("efxPartsofScroll2"),
    PROC_ONEND(EfxPartsofScrollEnd),
    PROC_REPEAT(EfxPartsofScroll2Main),
    PROC_END,
};

Proc* NewEfxPartsofScroll2() { return Proc_Start(ProcScr_efxPartsofScroll2, PROC_TREE(3)); }

void EkrLvupHBlank() {
    // DISPSTAT bit 0 is set in VBlank, where HBlanks still occur. Without this test they would use
    // up list entries that have no visible line.
    if (HLV_REG16(REG_ADDR_DISPSTAT) & 1) return;
    HLV_REG16(REG_ADDR_BG2HOFS) = (u16)*gpBg2ScrollOffset++;
    HLV_REG16(REG_ADDR_BG1HOFS) = (u16)*gpBg1ScrollOffset++;
}

void EfxPartsofScroll2HBlank() {
    if (HLV_REG16(REG_ADDR_DISPSTAT) & 1) return;
    // The unfold's lists hold only shifts, so the background's own y is added here. That ties this
    // handler to EfxPartsofScroll2Main and EkrLvupHBlank to the slide.
    HLV_REG16(REG_ADDR_BG2VOFS) = (u16)(*gpBg2ScrollOffset++ + gLCDControlBuffer.bgoffset[2].y);
    HLV_REG16(REG_ADDR_BG1VOFS) = (u16)(*gpBg1ScrollOffset++ + gLCDControlBuffer.bgoffset[1].y);
}

// ---- The level-up backgrounds, sparkle and colours ----

static const u16 kFrameConfigLvupBG[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 0xFFFF, 0};
static const u16 kFrameConfigLvupBG2[] = {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 28, 0xFFFF, 0};
// 0xFFFE restarts a table where 0xFFFF ends it. The 26 calls of EfxLvupBGCOL_Cycle stop short of
// these 32 frames.
static const u16 kFrameConfigLvupBGCOL1[] = {0,  2, 1,  2, 2,  2, 3,  2, 4,  2, 5,  2, 6,  2, 7,  2, 8, 2,
                                             9,  2, 10, 2, 11, 2, 12, 2, 13, 2, 14, 2, 15, 2, 0xFFFE, 0};
static const u16 kFrameConfigLvupBGCOL2[] = {0, 2, 1, 2, 2, 2, 3, 2, 0xFFFF, 0};

static void Loop6C_efxLvupBG(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = NamedLutEntry("TsaLut_EfxLvupBG", i);
        const void* image = NamedLutEntry("ImgLut_EfxLvupBG", i);
        // A null map or image leaves the previous one in place while the table counts on, so the
        // task still ends on time.
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
        if (image) SpellFx_RegisterBgGfx(image, 8192);
    } else if (i == -1) {
        // NewEfxlvupbg raises no count, so none is lowered here, unlike in the second background's
        // loop.
        SpellFx_ClearBG1();
        SetDefaultColorEffects_();
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxLvupBG[] = {
    PROC_NAME("efxLvupBG"),
    PROC_REPEAT(Loop6C_efxLvupBG),
    PROC_END,
};

Proc* NewEfxlvupbg(Anim* anim) {
    Proc* proc = Proc_Start(ProcScr_efxLvupBG, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    p->timer = 0;
    p->cursor = 0;
    p->table = kFrameConfigLvupBG;
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxLvupBG), 32);
    SpellFx_SetSomeColorEffect();
    return proc;
}

static void Loop6C_efxLvupBG2(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        const void* map = NamedLutEntry("TsaLut_EfxLvupBG2", i);
        if (map) SpellFx_WriteBgMap(p->anim, map, map);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxLvupBG2[] = {
    PROC_NAME("efxLvupBG2"),
    PROC_REPEAT(Loop6C_efxLvupBG2),
    PROC_END,
};

Proc* NewEfxLvupBG2(Anim* anim) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxLvupBG2, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->table = kFrameConfigLvupBG2;
    SpellFx_RegisterBgGfx(HlvPtr<const void>(kRomImgEfxLvupBG2), 8192);
    SpellFx_RegisterBgPal(HlvPtr<const void>(kRomPalEfxLvupBG2), 32);
    return proc;
}

static void EfxLvupOBJ2End(Proc* proc) {
    EfxProc* p = Efx(proc);
    EfxDropSprite(p);
    gEfxBgSemaphore--;
}

const ProcCmd ProcScr_efxLvupOBJ2[] = {
    PROC_NAME("efxLvupOBJ2"),
    PROC_ONEND(EfxLvupOBJ2End),
    PROC_SLEEP(24),
    PROC_END,
};

Proc* NewEfxLvupOBJ2(Anim* anim, int x, int y) {
    gEfxBgSemaphore++;
    Proc* proc = Proc_Start(ProcScr_efxLvupOBJ2, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    p->anim = anim;
    const void* script = HlvPtr<const void>(kRomAnimScrEfxLvupOBJ2);
    Anim* sprite = anim ? EfxCreateFrontAnim(anim, script, script, script, script) : nullptr;
    if (sprite) {
        sprite->xPosition = (s16)x;
        sprite->yPosition = (s16)y;
    }
    p->child = sprite;
    SpellFx_RegisterObjGfx(HlvPtr<const void>(kRomImgEfxLvupOBJ2), 4096);
    SpellFx_RegisterObjPal(HlvPtr<const void>(kRomPalEfxLvupBG2), 32);
    return proc;
}

// Colours 1-8 of background bank 1 from the 15-colour cycle, beginning `start` colours in.
static void PutLvupCycle(int start) {
    const u16* cycle = HlvPtr<const u16>(kRomPalEfxLvupBGCOL);
    int src = start;
    for (int c = 1; c <= 8; c++) {
        // Wrapping before the read makes start 12 give colours 12, 13, 14, 0, 1, 2, 3, 4, and
        // start 15 the same as start 0.
        if (src >= 15) src = 0;
        gPaletteBuffer[16 + c] = cycle[src++];
    }
    EnablePaletteSync();
}

static void EfxLvupBGCOL_Cycle(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) PutLvupCycle(i);
    // This counts calls, not table entries, and the 26th ends the cycle. Timer and cursor are
    // reset along with the table, or the fade would begin part way into its four entries.
    if (++p->values[0] > 25) {
        p->timer = 0;
        p->cursor = 0;
        p->table = kFrameConfigLvupBGCOL2;
        Proc_Break(proc);
    }
}

static void EfxLvupBGCOL_Fade(Proc* proc) {
    EfxProc* p = Efx(proc);
    int i = EfxStepFrames(p);
    if (i >= 0) {
        // A palette is 16 colours or 32 bytes, so entry 3 reads bytes 96-127. This replaces the
        // full bank, where the cycle touched colours 1-8.
        SpellFx_RegisterBgPal(HlvPtr<const u8>(kRomPalEfxLvupBG2) + 32 * i, 32);
    } else if (i == -1) {
        gEfxBgSemaphore--;
        Proc_Break(proc);
    }
}

const ProcCmd ProcScr_efxLvupBGCOL[] = {
    PROC_NAME("efxLvupBGCOL"),
    PROC_REPEAT(EfxLvupBGCOL_Cycle),
    PROC_REPEAT(EfxLvupBGCOL_Fade),
    PROC_END,
};

Proc* NewEfxLvupBGCOL(Anim* anim) {
    Proc* proc = StartEfxCountedTask(ProcScr_efxLvupBGCOL, anim);
    EfxProc* p = Efx(proc);
    p->cursor = 0;
    p->values[0] = 0;
    p->table = kFrameConfigLvupBGCOL1;
    return proc;
}

// ---- The gain labels ----

static u8* ObjTile(int tile) { return HlvPtr<u8>(0x06010000u + ((32u * (u32)tile) & 0x7FFF)); }

static void EkrLvupApfx_Init(Proc* proc) { Efx(proc)->timer = 0; }

static void EkrLvupApfx_Main(Proc* proc) {
    EfxProc* p = Efx(proc);
    int frame = p->timer++;
    if (frame & 3) return;
    // The colours step every fourth call and s runs 0-15, so a round takes 64 calls. At frame 20,
    // s is 5: the first bank takes cycle colours 5-11 and the second 37-43.
    int s = (frame >> 2) & 15;
    int bank = p->variant;
    const u16* cycling = HlvPtr<const u16>(kRomPalManimLevelUpStatGainCycling);
    for (int i = 0; i < 7; i++) {
        gPaletteBuffer[(16 + bank) * 16 + 9 + i] = cycling[s + i];
        gPaletteBuffer[(17 + bank) * 16 + 9 + i] = cycling[32 + s + i];
    }
    EnablePaletteSync();
}

const ProcCmd ProcScr_ekrLvupApfx[] = {
    PROC_NAME("ekrLvupApfx"),
    PROC_CALL(EkrLvupApfx_Init),
    PROC_REPEAT(EkrLvupApfx_Main),
    PROC_END,
};

// Uses sprite banks bank and bank + 1, so bank may be 14 at most. Both start from the same
// colours, and the task then cycles 9-15 of each.
Proc* NewEkrLvupApfx(int tile, int bank) {
    Decompress(HlvPtr<const void>(kRomImgManimLevelUpStatGain), ObjTile(tile));
    const u16* colours = HlvPtr<const u16>(kRomPalManimLevelUp);
    memcpy(gPaletteBuffer + (16 + bank) * 16, colours, 32);
    memcpy(gPaletteBuffer + (17 + bank) * 16, colours, 32);
    EnablePaletteSync();
    Proc* proc = Proc_Start(ProcScr_ekrLvupApfx, PROC_TREE(3));
    Efx(proc)->variant = (u8)bank;
    gEkrLvupApfxUnexist = 0;
    return proc;
}

void EkrLvupApfxEndEach() {
    Proc_EndEach(ProcScr_ekrLvupApfx);
    gEkrLvupApfxUnexist = 1;
}

// The sheets hold the glyphs of gains up to 15 either way.
static int ClampGain(int v) { return v < -15 ? -15 : v > 15 ? 15 : v; }

// Two tiles of the upper glyph row at byte offset `upper` and of the lower at `lower`.
static void CopyGlyph(const u8* sheet, u32 upper, u32 lower, int tile, int tiles) {
    memcpy(ObjTile(tile + 44), sheet + upper, 32u * (u32)tiles);
    memcpy(ObjTile(tile + 76), sheet + lower, 32u * (u32)tiles);
}

void PutEkrLvupStatGainLabelGfx1(int value, int tile) {
    value = ClampGain(value);
    // Glyphs are two tiles wide, beginning with gain 1. Gain 5 gives t = 8, so its upper half is
    // at byte 0x100 and its lower half, 32 tiles on, at 0x500.
    int t = std::abs(2 * value - 2);
    const u8* sheet = HlvPtr<const u8>(kRomImgEkrLvupNumBig);
    CopyGlyph(sheet, 32u * (u32)t, 32u * (u32)(t + 32), tile, 2);
}

void PutEkrLvupStatGainLabelGfx2(int value, int tile) {
    value = ClampGain(value);
    const u8* sheet = HlvPtr<const u8>(kRomImgEkrLvupNumBig);
    if (value < 0) CopyGlyph(sheet, 0x340, 0x740, tile, 2);
    else CopyGlyph(sheet, 0x300, 0x700, tile, 2);
    int v = std::abs(value);
    const u8* digits = HlvPtr<const u8>(kRomImgManimLevelUpStatGainDigits);
    // The sign glyph is two tiles wide and the digit replaces its right half, so the sign must be
    // copied first. Gain -7 uses digit tiles 7 and 39.
    memcpy(ObjTile(tile + 45), digits + 32 * v, 32);
    memcpy(ObjTile(tile + 77), digits + 32 * (v + 32), 32);
}

// "eobjLvup": x, y at 0x30/0x32, the gain at 0x34, the label base at 0x36, the two held
// players at 0x60/0x64; the step's frame counter at 0x2C.
static Proc* HeldPlayer(u32 script, int x, int y, u32 oam2, Proc* tree) {
    return NewEkrsubAnimeEmulator(x, y, HlvPtr<const u32>(script), 2, oam2, 0, tree);
}

static void EobjLvup_ShowNumber(Proc* proc) {
    EfxProc* p = Efx(proc);
    int gain = p->values[2];
    // BanimDrawStatupAp has already drawn a loss in full, so both display steps pass it straight
    // on to EobjLvup_WaitEnd.
    if (gain < 0) {
        Proc_Break(proc);
        return;
    }
    if (++p->timer < 15) return;
    p->timer = 0;
    // values[3] is signed and a bank of 8 or more sets its top bit; the cast stops that bit from
    // filling the upper half of the u32. The low ten bits are the tile.
    u16 h = (u16)p->values[3];
    p->child2 = HeldPlayer(kRomAnimScrLvupStatupObj, p->values[0] - 3, p->values[1], h, PROC_TREE(3));
    PutEkrLvupStatGainLabelGfx1(gain, h & 0x3FF);
    Proc_Break(proc);
}

static void EobjLvup_ShowSign(Proc* proc) {
    EfxProc* p = Efx(proc);
    int gain = p->values[2];
    if (gain < 0) {
        Proc_Break(proc);
        return;
    }
    if (++p->timer < 15) return;
    PutEkrLvupStatGainLabelGfx2(gain, p->values[3] & 0x3FF);
    Proc_Break(proc);
}

static void EobjLvup_WaitEnd(Proc* proc) {
    EfxProc* p = Efx(proc);
    if (gEkrLvupApfxUnexist != 1) return;
    if (p->child) Proc_End(static_cast<Proc*>(p->child));
    if (p->child2) Proc_End(static_cast<Proc*>(p->child2));
    p->child = p->child2 = nullptr;
    Proc_Break(proc);
}

const ProcCmd ProcScr_eobjLvup[] = {
    PROC_NAME("eobjLvup"),
    PROC_REPEAT(EobjLvup_ShowNumber),
    PROC_REPEAT(EobjLvup_ShowSign),
    PROC_REPEAT(EobjLvup_WaitEnd),
    PROC_END,
};

Proc* BanimDrawStatupAp(int tile, int bank, int x, int y, int statIndex, int gain) {
    u32 g = (u32)tile | (u32)bank << 12 | 0x400;
    NewEkrsubAnimeEmulator(x - 18, y - 4, HlvPtr<const u32>(kRomAnimScrLvupStatupfx1), 0, g, 0, PROC_TREE(5));
    if (statIndex == 0) return nullptr;
    Proc* proc = Proc_Start(ProcScr_eobjLvup, PROC_TREE(3));
    EfxProc* p = Efx(proc);
    // Labels take two tiles each: index 1 starts at tile, index 2 at tile + 2. Index 0 has
    // returned before this, with no label task.
    int h = tile + 2 * statIndex - 2;
    u32 hBase = (u32)h | (u32)bank << 12 | 0x400;
    p->timer = 0;
    p->values[0] = (s16)x;
    p->values[1] = (s16)y;
    p->values[2] = (s16)gain;
    p->values[3] = (s16)hBase;
    p->child = p->child2 = nullptr;
    // A loss shows its label at once. A gain begins with the effect alone, and the task adds the
    // number after 15 calls and the sign after 15 more.
    if (gain < 0) {
        p->child2 = HeldPlayer(kRomAnimScrLvupStatupfx5, x - 3, y, hBase, PROC_TREE(5));
        p->child = HeldPlayer(kRomAnimScrLvupStatupfx3, x, y, g, PROC_TREE(5));
        PutEkrLvupStatGainLabelGfx2(gain, h);
    } else {
        p->child = HeldPlayer(kRomAnimScrLvupStatupfx2, x, y, g, PROC_TREE(5));
    }
    return proc;
}
