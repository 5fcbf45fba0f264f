// The opening's second half: the scrolling background streamed a row at a time, the featured
// characters' fly-ins, the demon eyes, the face groups and the fade to white.
#include "game/opening/opanim_scroll.h"
#include <cstring>
#include "game/engine/display.h"
#include "game/engine/proc_script.h"
#include "game/engine/util.h"
#include "game/opening/boot_screens.h"
#include "game/opening/opanim.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs one animation step per call on an OpAnimProc, whose stepFrame, scroll and slide fields
// carry the state from frame to frame. A step draws its frame from stepFrame and ends through
// NextFrame, which clears the counter for the step that follows. Most steps before the eyes also
// call OpAnimPaceScroll, so background rows keep streaming even while their layer is hidden. Steps
// depend on their order: pictures are unpacked first, a setup step then sets layers, blending and
// source pointers, and the moving steps use those. VRAM areas, palette banks, gGenericBuffer and
// the blend registers are shared between scenes, so each scene overwrites what the last one left.
static OpAnimProc* Op(Proc* proc) { return reinterpret_cast<OpAnimProc*>(proc); }

constexpr u16 kWhite = 0x7FFF;
constexpr int kBg0 = 0x01, kBg1 = 0x02, kBg2 = 0x04, kBg3 = 0x08, kObj = 0x10;
constexpr u16 kDispWin0 = 0x2000, kDispWin1 = 0x4000, kDispObjWin = 0x8000;
constexpr u32 kStripVram = HLV_VRAM_BASE + 0x8000;
constexpr u32 kStripMapVram = HLV_VRAM_BASE + 0xE800;
// Slots for strips of 32 tiles (1024 bytes). A view of 160 pixels touches at most 21 rows, so 22
// slots never drop a visible one. The ring ends at 0x8000 + 22 * 1024 = 0xD800, just where Prepare
// starts clearing.
constexpr int kStripRing = 22;

// Both tables are in stored order, top strip first, and hold cartridge addresses. A zero entry
// means there is no such strip, and the row is skipped.
u32 imgs_OpAnimScrollingBg[kOpAnimScrollRows];
u32 tsas_OpAnimScrollingBg[kOpAnimScrollRows];
int gOpAnimStripsUnpacked;



static void EndStep(Proc* proc) {
    // The counter is shared by all steps that use NextFrame, so it has to be zero again before the
    // next one runs.
    Op(proc)->stepFrame = 0;
    Proc_Break(proc);
}

// Advances the step frame; true (and the step ended) once frame `last` has run.
static bool NextFrame(Proc* proc, int last) {
    // Frame `last` itself is drawn before the step ends, so last = 16 gives 17 calls, frames 0 to
    // 16. Callers rely on this to reach the exact end value of an interpolation.
    if (Op(proc)->stepFrame >= last) {
        EndStep(proc);
        return true;
    }
    Op(proc)->stepFrame++;
    return false;
}

// A sprite partly off the screen's top or left: its coordinates wrap as the sprite hardware's do.
static void PutObj(int layer, int x, int y, const u16* object, int attr2) {
    // For example x = -48 becomes 464 and y = -20 becomes 236, which the hardware shows 48 pixels
    // left of and 20 above the screen.
    PutSpriteExt(layer, x & 0x1FF, y & 0xFF, object, attr2);
}

static void Unpack(u32 src, u32 dst) { Decompress(HlvPtr<const void>(src), HlvPtr<void>(dst)); }
static void Unpack(u32 src, void* dst) { Decompress(HlvPtr<const void>(src), dst); }
static void ScrollPalette() { CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimScrollingBg), 0, 8 * 32); }
// Changes the coefficients alone. The blend mode and the target layers stay as the last
// SetBlendConfig and SetBlendTarget calls left them.
static void SetCoefficients(int eva, int evb, int evy) {
    gLCDControlBuffer.eva = (u8)eva;
    gLCDControlBuffer.evb = (u8)evb;
    gLCDControlBuffer.evy = (u8)evy;
}

// ---- The scrolling background ----

// The bytes a compressed block takes in the cartridge (its header, flags and units), or 0
// when it is not a block the walk can read or runs past `end`.
static u32 PackedLength(u32 address, u32 end) {
    const u8* p = HlvPtr<const u8>(address);
    // The format is the LZ77 one of the console's BIOS: a byte 0x10, then the unpacked size in 24
    // bits.
    if (!p || address + 4 > end || p[0] != 0x10) return 0;
    u32 size = (u32)p[1] | (u32)p[2] << 8 | (u32)p[3] << 16, out = 0, at = 4;
    while (out < size) {
        if (address + at >= end) return 0;
        u8 flags = p[at++];
        for (int bit = 7; bit >= 0 && out < size; bit--) {
            if (address + at + 2 > end) return 0;
            // Flags are read from the top bit down. A set bit is a two-byte copy that yields 3 to
            // 18 bytes, a clear one a single literal byte. The data need not be unpacked to be
            // measured, as only the output count decides where the block ends.
            if (flags >> bit & 1) {
                out += 3 + (p[at] >> 4);
                at += 2;
            } else {
                out++;
                at++;
            }
        }
    }
    // Blocks are padded to four bytes: eight literals take 4 + 1 + 8 = 13 bytes, so the next item
    // starts at 16.
    return (at + 3) & ~3u;
}

// The strips lie one after the other, each followed by its 30 tilemap entries, from the first
// strip up to the palette; a strip that does not read as a compressed block ends the table.
static void FindStrips() {
    static bool found;
    // The walk reads through all the packed data, so it is done once, on the first streamed row.
    // If it stops early, the entries not reached stay zero.
    if (found) return;
    found = true;
    imgs_OpAnimScrollingBg[0] = kRomImgOpAnimScrollingBgFirst;
    tsas_OpAnimScrollingBg[0] = kRomTsaOpAnimScrollingBgFirst;
    // A strip's tilemap is 30 entries of two bytes, hence the 60 bytes skipped here and after each
    // later strip.
    u32 at = kRomTsaOpAnimScrollingBgFirst + 60;
    for (int k = 1; k < kOpAnimScrollRows; k++) {
        u32 length = PackedLength(at, kRomPalOpAnimScrollingBg);
        if (length == 0 || at + length + 60 > kRomPalOpAnimScrollingBg) {
            PortLog("[opening] the scrolling background ends after %d strips\n", k);
            return;
        }
        imgs_OpAnimScrollingBg[k] = at;
        tsas_OpAnimScrollingBg[k] = at + length;
        at += length + 60;
    }
}

void OpAnimSetupScrollingBg(int mode) {
    SetBlendConfig(BLEND_OFF, 0, 0, 0);
    // Mode 1 prepares the shining ring on BG1, blended over the scrolling BG2. Its tile and map
    // offsets match where Prepare and the last face group unpack the ring, and its four palette
    // banks start at 8, behind the background's banks 0 to 7.
    if (mode == 1) {
        for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
        ShowLayers(kBg0);
        SetBackgroundTileDataOffset(1, 0x4000);
        SetBackgroundMapDataOffset(1, 0xF000);
        SetBlendTargetA(0, 1, 0, 0, 0);
        SetBlendTargetB(0, 0, 1, 0, 0);
        CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimShiningRing), 8 * 32, 4 * 32);
        BG_SetPosition(1, 0, 0);
        gLCDControlBuffer.dispcnt &= (u16)~(kDispWin0 | kDispWin1 | kDispObjWin);
    } else {
        ShowLayers(kBg2);
    }
    SetBackgroundTileDataOffset(2, 0x8000);
    SetBackgroundMapDataOffset(2, 0xE800);
    ScrollPalette();
}

void OpAnim1_UpdateScrollOneLine(int row) {
    if (row < 0 || row >= kOpAnimScrollRows) return;
    FindStrips();
    // Rows count up from the bottom of the picture while strips are stored from the top, so row 0
    // is the last strip. The view climbs as the position grows.
    int k = kOpAnimScrollRows - 1 - row;
    int slot = k % kStripRing;
    if (!imgs_OpAnimScrollingBg[k]) return;
    Unpack(imgs_OpAnimScrollingBg[k], kStripVram + (u32)slot * 1024);
    gOpAnimStripsUnpacked++;
    const u8* stored = HlvPtr<const u8>(tsas_OpAnimScrollingBg[k]);
    u16* map = HlvPtr<u16>(kStripMapVram) + 32 * ((31 - row) & 31);
    for (int j = 0; j < 30; j++) {
        u16 e = (u16)(stored[2 * j] | stored[2 * j + 1] << 8);
        // Flip and palette bits are kept, but the stored tile number is replaced: column j of the
        // strip in slot 2 uses tile 64 + j. The strip's tiles must therefore lie in column order.
        map[j] = (u16)((e & 0xFC00) | (j + slot * 32));
    }
}

void OpAnim1_UpdateScroll(int newPos, int oldPos) {
    // Position p needs rows p / 8 to p / 8 + 20, so only rows newly reached are unpacked. Going
    // from 7 to 8 streams just row 21, and equal positions stream nothing. Starting from oldPos 0
    // the loop begins at row 21, so rows 0 to 20 must already be in place.
    for (int row = (oldPos >> 3) + 21; row <= (newPos >> 3) + 20; row++) OpAnim1_UpdateScrollOneLine(row);
    BG_SetPosition(2, 0, 96 - newPos);
}

void OpAnimPaceScroll(Proc* proc) {
    OpAnimProc* op = Op(proc);
    // The position computed on the previous call is shown first, and only then is the next one
    // worked out. prevScrollPos thus names the last position whose rows were streamed; setting it
    // ahead of the streaming would leave gaps.
    OpAnim1_UpdateScroll(op->scrollPos, op->prevScrollPos);
    op->prevScrollPos = op->scrollPos;
    op->scrollPos = (s16)Interpolate(INTERPOLATE_LINEAR, 0, kOpAnimScrollEnd, op->scrollFrame, kOpAnimScrollFrames);
    // At the last frame the counter stops, so the position holds at kOpAnimScrollEnd and no
    // further rows are unpacked.
    if (op->scrollFrame < kOpAnimScrollFrames) op->scrollFrame++;
}

// The rows it streams count as streamed: the step that follows in the same frame does not
// unpack them again.
void OpAnimRefreshScrollingBg(Proc* proc) {
    OpAnimProc* op = Op(proc);
    OpAnimSetupScrollingBg(op->scrollMode);
    OpAnim1_UpdateScroll(op->scrollPos, op->prevScrollPos);
    op->prevScrollPos = op->scrollPos;
}

void OpAnimScrollCharBgMain(Proc*) {
    BG_SetPosition(3, gLCDControlBuffer.bgoffset[3].x + 2, gLCDControlBuffer.bgoffset[3].y);
}

// ---- The BG2 fades of the cartridge's two child scripts ----

struct Bg2FadeProc {
    u8 header[41];
    u8 pad29;
    s16 frame;   // 0x2A
};
// The fade's counter is laid over the general Proc storage at a fixed offset, so the struct may
// not grow past Proc and the field may not move.
static_assert(offsetof(Bg2FadeProc, frame) == 0x2A && sizeof(Bg2FadeProc) <= sizeof(Proc));

static void Bg2Fade(Proc* proc, int from, int to) {
    Bg2FadeProc* p = reinterpret_cast<Bg2FadeProc*>(proc);
    // The blend is set before the counter is tested, so frame 40 shows exactly `to` before the
    // script is released. BG2 is the sole darkened layer, chosen in Bg2FadeInit.
    SetBlendConfig(BLEND_DARKEN, 0, 0, Interpolate(INTERPOLATE_LINEAR, from, to, p->frame, 40));
    if (p->frame++ >= 40) Proc_Break(proc);
}

static void Bg2FadeInit(Proc* proc) {
    reinterpret_cast<Bg2FadeProc*>(proc)->frame = 0;
    SetBlendTargetA(0, 0, 1, 0, 0);
}

void OpAnimBg2FadeFromDarkInit(Proc* proc) { Bg2FadeInit(proc); }
void OpAnimBg2FadeFromDarkMain(Proc* proc) { Bg2Fade(proc, 14, 0); }
void OpAnimBg2FadeFromDarkEnd(Proc*) { SetBlendConfig(BLEND_OFF, 0, 0, 0); }
void OpAnimBg2FadeToDarkInit(Proc* proc) { Bg2FadeInit(proc); }
void OpAnimBg2FadeToDarkMain(Proc* proc) { Bg2Fade(proc, 0, 12); }
void OpAnimBg2FadeToDarkEnd(Proc*) { SetBlendConfig(BLEND_OFF, 0, 0, 0); }

// ---- The featured characters ----

static const u16* Half(u32 offset) { return reinterpret_cast<const u16*>(gGenericBuffer + offset); }

// A running fade writes the blend registers every frame and would overwrite the alpha blending of
// the crossfade, so it has to be gone before that starts.
static void EndFades(bool toDark) {
    Proc_EndEach(HlvPtr<const ProcCmd>(kRomProcScrOpAnimBg2FadeFromDark));
    if (toDark) Proc_EndEach(HlvPtr<const ProcCmd>(kRomProcScrOpAnimBg2FadeToDark));
}

static void Prepare(Proc* proc, int n) {
    const OpAnimFeatured& c = kOpAnimFeatured[n];
    // The first character spends frame 1 on the shared backdrop, which pushes its own loads back
    // by one. Left half, right half and clearing fall on frames 2, 3 and 4 for n = 0 and on 1, 2
    // and 3 for the others, so the unpacking is spread over several frames.
    int f = Op(proc)->stepFrame, first = n == 0 ? 1 : 0;
    OpAnimPaceScroll(proc);
    if (n == 0 && f == 1) {
        Unpack(kRomImgOpAnimGenericCharacterBG, HLV_VRAM_BASE + 0x4000 + 0x2000);
        u16* map = BG_GetMapBuffer(3);
        Unpack(kRomTsaOpAnimGenericCharacterBG, map);
        // Lowers the palette bank by two and raises the tile number by 0x100, because the tiles
        // lie 0x2000 bytes, or 256 tiles, past 0x4000. An entry 0xA000 would become 0x8100: bank
        // 10 to bank 8, tile 0 to tile 256.
        for (int i = 0; i < 640; i++) map[i] = (u16)(map[i] - 0x1F00);
        BG_EnableSync(3);
    }
    if (f == first + 1) {
        Unpack(c.leftTiles, HLV_VRAM_BASE);
        Unpack(c.leftMap, gGenericBuffer);
    }
    if (f == first + 2) {
        Unpack(c.rightTiles, HLV_VRAM_BASE + 0x2000);
        Unpack(c.rightMap, gGenericBuffer + 0x800);
    }
    if (f == first + 3) {
        BG_Fill(BG_GetMapBuffer(0), 0);
        BG_Fill(BG_GetMapBuffer(1), 0);
        BG_EnableSyncByMask(kBg0 | kBg1);
        // Clears 0xD800 to 0xE7FF, exactly the gap between the strip ring and the strip map. BG1's
        // map at 0xE000, which SetupFlyIn selects, lies inside it.
        memset(HlvPtr<u8>(HLV_VRAM_BASE + 0xD800), 0, 4096);
    }
    if (n == 0 && f == 5) Unpack(kRomImgOpAnimShiningRing, HLV_VRAM_BASE + 0x4000);
    if (n == 0 && f == 6) {
        u16* ring = HlvPtr<u16>(HLV_VRAM_BASE + 0xF000);
        Unpack(kRomTsaOpAnimShiningRing, ring);
        // In 16 bits this flips the top bit of the palette bank, so bank 0 becomes bank 8, the
        // first of the ring's banks.
        for (int i = 0; i < 640; i++) ring[i] = (u16)(ring[i] - 0x8000);
    }
    if (f >= 40 && n <= 1) EndFades(n == 0);
    NextFrame(proc, 40);
}

void OpAnimPreparefxFeatured1(Proc* proc) { Prepare(proc, 0); }
void OpAnimPreparefxFeatured2(Proc* proc) { Prepare(proc, 1); }
void OpAnimPreparefxFeatured3(Proc* proc) { Prepare(proc, 2); }
void OpAnimPreparefxSefra(Proc* proc) { Prepare(proc, 3); }
void OpAnimPreparefxFeatured5(Proc* proc) { Prepare(proc, 4); }
void OpAnimPreparefxFeatured6(Proc* proc) { Prepare(proc, 5); }

// BG2 is put in front and blended with BG3 at the very back. The hardware blends only with the
// layer directly beneath, so BG0 and BG1, which lie between, must be empty here. The weights add
// up to 16, which keeps the brightness level through the fade.
static void CrossfadeLayout(int eva) {
    SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, 8);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    BG_SetPriority(0, 1);
    BG_SetPriority(1, 2);
    BG_SetPriority(2, 0);
    BG_SetPriority(3, 3);
}

void OpAnimCrossfadeToCharBgInit(Proc*) {
    CrossfadeLayout(16);
    ShowLayers(kBg0 | kBg1 | kBg2 | kBg3 | kObj);
}

void OpAnimCrossfadeToCharBg(Proc* proc) {
    OpAnimPaceScroll(proc);
    int eva = Interpolate(INTERPOLATE_LINEAR, 16, 0, Op(proc)->stepFrame, 16);
    SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    NextFrame(proc, 16);
}

static void SetupFlyIn(Proc* proc, int n) {
    const OpAnimFeatured& c = kOpAnimFeatured[n];
    OpAnimProc* op = Op(proc);
    for (int bg = 0; bg < 4; bg++) BG_SetPriority(bg, bg);
    SetBlendConfig(BLEND_ALPHA, 16, 0, 8);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    ShowLayers(kBg0 | kBg1 | kBg3 | kObj);
    SetBackgroundTileDataOffset(1, 0);
    SetBackgroundMapDataOffset(1, 0xE000);
    // These 11 banks replace the scrolling background's palette, which is possible because BG2 has
    // just been hidden. OpAnimCrossfadeToScrollBgInit restores it before showing BG2 again.
    CopyToPalOpAnim(HlvPtr<const void>(c.palette), 0, 11 * 32);
    op->flySide = c.flySide;
    op->width = c.width;
    op->backTarget = c.backTarget;
    op->flyDistance = c.flyDistance;
    // Both pointers lead into gGenericBuffer, where Prepare unpacked the two tilemaps. The buffer
    // must stay untouched until the fly-out has ended, since each frame copies from it again.
    op->frontSrc = Half(0);
    op->backSrc = Half(0x800);
    op->frontPos = op->backPos = 0;
}

void OpAnimSetupFeatured1FlyIn(Proc* proc) { SetupFlyIn(proc, 0); }
void OpAnimSetupFeatured2FlyIn(Proc* proc) { SetupFlyIn(proc, 1); }
void OpAnimSetupFeatured3FlyIn(Proc* proc) { SetupFlyIn(proc, 2); }
void OpAnimSetupSefraFlyIn(Proc* proc) { SetupFlyIn(proc, 3); }
void OpAnimSetupFeatured5FlyIn(Proc* proc) { SetupFlyIn(proc, 4); }
void OpAnimSetupFeatured6FlyIn(Proc* proc) { SetupFlyIn(proc, 5); }

// The front picture in colour on BG0 from its side; the back one as a silhouette on BG1 from
// the other.
static void StreamFront(OpAnimProc* op, int a) {
    if (op->flySide) TsaModifyFirstPalMaybe(a, op->frontPos, op->width, 0, op->frontSrc, op->backSrc, 0);
    else TsaModifyFirstPalReverse(a, op->frontPos, op->width, 0, op->frontSrc, op->backSrc, 0);
    // The helper is given the new and the last position, so every move of the front picture has to
    // go through here to keep frontPos true. StreamBack keeps backPos in the same way.
    op->frontPos = (s16)a;
}

static void StreamBack(OpAnimProc* op, int a) {
    if (op->flySide) TsaModifyFirstPalReverse(a, op->backPos, op->width, 1, op->frontSrc, op->backSrc, 1);
    else TsaModifyFirstPalMaybe(a, op->backPos, op->width, 1, op->frontSrc, op->backSrc, 1);
    op->backPos = (s16)a;
}

static int BackStart(const OpAnimProc* op) { return op->backTarget - op->flyDistance + 240; }

void OpAnimCharFlyIn(Proc* proc) {
    OpAnimProc* op = Op(proc);
    OpAnimPaceScroll(proc);
    StreamFront(op, Interpolate(INTERPOLATE_RSQUARE, 0, op->flyDistance, op->stepFrame, 30));
    // The silhouette is first placed on the final frame, at the very position from which
    // BackMotion starts at t = 0.
    if (op->stepFrame >= 30) StreamBack(op, BackStart(op));
    NextFrame(proc, 30);
}

// The back layer's drift and its fade, frames 0-60 of the two steps that follow the fly-in.
static void BackMotion(OpAnimProc* op, int t) {
    // The silhouette starts at half strength and reaches zero at t = 40, while its drift is the
    // sum of a steady and an accelerating part, both scaled to 60 frames.
    int eva = Interpolate(INTERPOLATE_SQUARE, 8, 0, t, 40);
    SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    StreamBack(op, Interpolate(INTERPOLATE_LINEAR, 0, 96, t, 60) + Interpolate(INTERPOLATE_SQUARE, 0, 96, t, 60) +
                       BackStart(op));
}

void OpAnimCharFlyMid(Proc* proc) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    OpAnimPaceScroll(proc);
    BackMotion(op, f);
    // The front picture creeps just 16 pixels here. It ends at flyDistance + 16, where
    // OpAnimCharFlyOut picks it up, so there is no jump between the steps.
    StreamFront(op, Interpolate(INTERPOLATE_LINEAR, op->flyDistance, op->flyDistance + 16, f, 30));
    NextFrame(proc, 30);
}

void OpAnimCharFlyOut(Proc* proc) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    OpAnimPaceScroll(proc);
    // Continues where the middle step stopped: frame 0 is t = 30 again and frame 10 is t = 40,
    // where the silhouette has fully faded.
    if (f <= 10) BackMotion(op, f + 30);
    // BG1 can now be switched off unseen, and it must be, for it lies between BG0 and BG3 and
    // would block their blending. The front picture stays at full weight until frame 15, then
    // fades out by frame 30.
    if (f == 11) {
        ShowLayers(kBg0 | kBg3 | kObj);
        SetBlendTargetA(1, 0, 0, 0, 0);
        SetBlendTargetB(0, 0, 0, 1, 0);
        SetBlendConfig(BLEND_ALPHA, 16, 0, gLCDControlBuffer.evy);
    }
    if (f >= 15) {
        int eva = Interpolate(INTERPOLATE_LINEAR, 16, 0, f - 15, 15);
        SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    }
    int d = op->flyDistance;
    StreamFront(op, Interpolate(INTERPOLATE_SQUARE, d + 16, 2 * d + 16, f, 30));
    NextFrame(proc, 30);
}

void OpAnimCrossfadeToScrollBgInit(Proc*) {
    // The palette has to be back before BG2 is shown, as the character's colours still fill its
    // banks.
    ScrollPalette();
    CrossfadeLayout(0);
    ShowLayers(kBg2 | kBg3 | kObj);
}

void OpAnimCrossfadeToScrollBg(Proc* proc) {
    OpAnimPaceScroll(proc);
    int eva = Interpolate(INTERPOLATE_LINEAR, 0, 16, Op(proc)->stepFrame, 16);
    SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    NextFrame(proc, 16);
}

// ---- The demon eyes ----

// Sprite shapes: attr0 shape and y, attr1 size, flip and x, attr2 tile offset.
static const u16 kEye0[] = {3, 0x4000, 0xC000, 0, 0x4020, 0x4000, 32, 0x4020, 0x4020, 36};
// The mirrored lists set the horizontal flip bit, 0x1000, in every part. Flipping turns each part
// only within itself, so parts lying side by side also change places: here tile offset 36 moves to
// the left and 32 to the right.
static const u16 kEye0H[] = {3, 0x4000, 0xD000, 0, 0x4020, 0x5000, 36, 0x4020, 0x5020, 32};
static const u16 kEye1[] = {2, 0x0000, 0x8000, 0, 0x8000, 0x8020, 16};
static const u16 kEye1H[] = {2, 0x8000, 0x9000, 16, 0x0000, 0x9010, 0};
static const u16 kEye2[] = {2, 0x4000, 0x8000, 0, 0x4010, 0x4000, 8};
static const u16 kEye2H[] = {2, 0x4000, 0x9000, 0, 0x4010, 0x5000, 8};
static const u16 kEye3[] = {1, 0x0000, 0x4000, 0};
static const u16 kEye3H[] = {1, 0x0000, 0x5000, 0};
static const u16 kEye4[] = {1, 0x4000, 0x0000, 0};
static const u16 kEye4H[] = {1, 0x4000, 0x1000, 0};

struct EyeClass {
    const u16* plain;
    const u16* mirrored;
    int tiles[6];   // by variant / 2; 0 ends
};
static const EyeClass kEyeClasses[5] = {
    {kEye0, kEye0H, {138, 178}},
    {kEye1, kEye1H, {218, 242}},
    {kEye2, kEye2H, {266, 278, 314}},
    {kEye3, kEye3H, {290, 294, 302}},
    {kEye4, kEye4H, {298, 300, 306, 308, 310, 312}},
};

// The low bit of variant picks the mirrored shape and the rest picks the tile: class 2, variant 5
// gives tiles[2] = 314, mirrored. Variants without a tile draw nothing.
void OpAnimPutObjCommon(int x, int y, int sizeClass, int variant) {
    if (sizeClass < 0 || sizeClass > 4 || variant < 0 || variant >= 12) return;
    const EyeClass& c = kEyeClasses[sizeClass];
    int tile = c.tiles[variant / 2];
    if (tile == 0) return;
    PutObj(0, x, y, variant & 1 ? c.mirrored : c.plain, 3 << 12 | tile);
}

// An eye is drawn from frame `from` until the step ends; none closes earlier, so the number on
// screen only grows.
struct Eye {
    s16 from;
    u8 x, y, sizeClass, variant;
};
static const Eye kEyes[] = {
    {30, 88, 112, 0, 0},  {50, 160, 120, 0, 2}, {56, 0, 126, 0, 1},   {66, 16, 100, 1, 1},  {72, 140, 84, 1, 2},
    {77, 56, 40, 4, 0},   {82, 200, 72, 1, 0},  {86, 220, 50, 2, 2},  {90, 66, 54, 3, 1},   {93, 180, 40, 4, 1},
    {96, 22, 10, 4, 4},   {99, 14, 78, 2, 0},   {102, 36, 50, 3, 2},  {104, 120, 26, 4, 2}, {106, 64, 8, 4, 6},
    {108, 44, 74, 2, 4},  {110, 0, 46, 3, 4},   {112, 64, 20, 4, 8},  {114, 112, 6, 4, 10}, {116, 100, 72, 2, 1},
    {118, 232, 22, 3, 3}, {120, 152, 22, 4, 1}, {122, 134, 6, 4, 0},  {124, 128, 50, 2, 5}, {126, 128, 38, 3, 0},
    {127, 38, 24, 4, 2},  {128, 202, 2, 4, 7},  {129, 168, 68, 2, 0}, {130, 144, 34, 3, 5}, {131, 198, 24, 4, 9},
    {132, 0, 2, 4, 2},    {133, 84, 46, 2, 1},  {134, 88, 30, 3, 3},  {135, 228, 16, 4, 11}, {136, 96, 0, 4, 0},
    {137, 204, 42, 3, 4}, {138, 12, 26, 3, 1},  {139, 210, 16, 4, 5}, {140, 34, 0, 4, 1},   {141, 156, 58, 3, 3},
    {142, 56, 40, 4, 7},  {143, 174, 10, 4, 9},
};

void OpAnimScrollWait(Proc* proc) {
    OpAnimPaceScroll(proc);
    NextFrame(proc, 40);
}

void OpAnimDevilEyesInit(Proc*) {
    // The fade would go on writing the blend registers, so it is ended before blending is switched
    // off.
    Proc_EndEach(HlvPtr<const ProcCmd>(kRomProcScrOpAnimBg2FadeToDark));
    ShowLayers(kObj);
    SetBlendConfig(BLEND_OFF, 0, 0, 0);
}

void OpAnimDevilEyesMain(Proc* proc) {
    OpAnimProc* op = Op(proc);
    int f = op->stepFrame;
    static const s16 kJumps[] = {432, 496, 560};
    // While just sprites are visible the background jumps to position 560 in three parts,
    // streaming rows 70-74, 75-82 and 83-90. Together these are the 21 rows that position needs,
    // without unpacking them all in one frame.
    if (f >= 1 && f <= 3) OpAnim1_UpdateScroll(kJumps[f - 1], f == 1 ? 392 : kJumps[f - 2]);
    // With both positions equal, the next update finds no rows left to stream.
    if (f == 4) op->scrollPos = op->prevScrollPos = 560;
    for (const Eye& e : kEyes)
        if (f >= e.from) OpAnimPutObjCommon(e.x, e.y, e.sizeClass, e.variant);
    if (f == 82) {
        ShowLayers(kBg2 | kObj);
        SetBackgroundTileDataOffset(2, 0x8000);
        SetBackgroundMapDataOffset(2, 0xE800);
    }
    if (f >= 82 && f <= 177) {
        // The palette is reloaded each frame because the blend works on the buffer in place, and
        // darkening an already darkened copy would add up. The level falls from 16 to 12, where
        // the first face group takes over and brings it to 0.
        ScrollPalette();
        int level = Interpolate(INTERPOLATE_RSQUARE, 16, 12, f - 82, 95);
        for (int bank = 0; bank < 8; bank++) BlendPaletteToColor(gPaletteBuffer + bank * 16, 0, level);
    }
    if (f == 177) {
        // From here the eyes themselves fade out over BG2, down to weight 0 at frame 209.
        SetBlendTargetA(0, 0, 0, 0, 1);
        SetBlendTargetB(0, 0, 1, 0, 0);
    }
    if (f >= 177) {
        int eva = Interpolate(INTERPOLATE_LINEAR, 16, 0, f - 177, 32);
        SetBlendConfig(BLEND_ALPHA, eva, 16 - eva, gLCDControlBuffer.evy);
    }
    NextFrame(proc, 209);
}

void OpAnimSetScrollingBgMode(Proc* proc) {
    SetBlendConfig(BLEND_OFF, 0, 0, 0);
    Op(proc)->scrollMode = 1;
}

// ---- The face groups ----

// A face's slide: each axis moves to its target from off screen (direction -1 from the left or
// above, +1 from the right or below) or stays at it (0). The face is at (x, y) + face, its
// window shape at (x, y) + window.
struct FaceSlide {
    s16 x;
    s8 xDir;
    s16 y;
    s8 yDir;
    // A head start in frames, added to the slide's time: the face with the larger value arrives
    // first.
    u8 s;
    s16 faceX, faceY, windowX, windowY;
    s8 window;   // index of the window shape, -1 none
};

struct FaceGroup {
    u8 pulse;          // P
    u8 firstLoad;      // frame of slot 0's load
    u8 loadEnd;
    u8 slideEnd;       // also the slide's duration
    FaceSlide faces[4];
};

static const FaceGroup kFaceGroups[12] = {
    {76, 3, 38, 20, {{120, -1, -20, 0, 10, -48, 0, -48, 24, 0}, {120, -1, 32, 0, 6, -48, 0, -48, 24, 0},
                     {120, -1, 84, 0, 2, -48, 0, -48, 24, 0}}},
    {18, 1, 7, 18, {{66, -1, 42, -1, 2, -48, -40, -48, -32, 1}, {66, -1, 118, 1, 2, -48, -40, -48, -32, 1},
                    {174, 1, 42, -1, 2, -48, -40, -48, -32, 1}, {174, 1, 118, 1, 2, -48, -40, -48, -32, 1}}},
    {14, 1, 8, 16, {{62, -1, 32, 0, 2, -32, 0, -56, 24, 2}, {178, 1, 32, 0, 2, -64, 0, -56, 24, 2}}},
    {12, 1, 9, 15, {{0, 0, 80, -1, 10, 0, -40, 16, -40, 3}, {72, 0, 80, -1, 6, 0, -40, 16, -40, 3},
                    {144, 0, 80, -1, 2, 0, -40, 16, -40, 3}}},
    {10, 1, 10, 13, {{0, 0, 80, 1, 10, 0, -40, 16, -40, 3}, {72, 0, 80, 1, 6, 0, -40, 16, -40, 3},
                     {144, 0, 80, 1, 2, 0, -40, 16, -40, 3}}},
    {9, 1, 11, 11, {{60, -1, 6, 0, 6, -32, 0, -56, 24, 2}, {60, -1, 58, 0, 2, -64, 0, -56, 24, 2}}},
    {8, 1, 12, 10, {{72, 0, 28, -1, 2, 0, -48, -8, -24, 2}, {72, 0, 132, 1, 2, 0, -48, -8, -24, 2},
                    {14, 0, 32, 0, 0, 0, 0, 0, 0, -1}, {130, 0, 32, 0, 0, 0, 0, 0, 0, -1}}},
    {7, 1, 13, 9, {{180, 1, 6, 0, 6, -32, 0, -56, 24, 2}, {180, 1, 58, 0, 2, -64, 0, -56, 24, 2}}},
    {6, 1, 14, 8, {{72, 0, 28, 1, 10, 0, -48, -48, -24, 5}, {72, 0, 80, 1, 6, 0, -48, -48, -24, 5},
                   {72, 0, 132, 1, 2, 0, -48, -48, -24, 5}}},
    {5, 1, 15, 7, {{-18, 0, 80, -1, 2, 0, -40, 20, -40, 4}, {42, 0, 80, 1, 2, 0, -40, 20, -40, 4},
                   {102, 0, 80, -1, 2, 0, -40, 20, -40, 4}, {162, 0, 80, 1, 2, 0, -40, 20, -40, 4}}},
    {4, 1, 16, 6, {{72, 0, 28, -1, 2, 0, -48, -48, -24, 5}, {72, 0, 80, -1, 6, 0, -48, -48, -24, 5},
                   {72, 0, 132, -1, 10, 0, -48, -48, -24, 5}}},
    {3, 1, 18, 5, {{62, -1, 40, 0, 2, -48, 0, -56, 0, 6}, {178, 1, 40, 0, 2, -48, 0, -56, 0, 6}}},
};

int OpAnimGetFaceSlidePos(int target, int direction, int t, int duration) {
    // The movement fills the 16 frames before `duration`. In the first group (duration 20), a face
    // with s = 2 has k = f - 2: hidden at first, 240 pixels off at frame 2, in place at frame 18.
    // With a duration under 16 the slide starts part of the way in. 0xFFFF marks a face not yet to
    // be drawn.
    int k = t - duration + 16;
    if (k < 0) return 0xFFFF;
    if (k > 15) return target;
    return Interpolate(INTERPOLATE_RSQUARE, target + direction * 240, target, k, 16);
}

int OpAnimFacePulseEva(int group, int f) {
    // The remainder stays below p, so a runs from 0 to 25 and folds into a rise to 12 and a fall
    // back to 0. With p = 18, frame 9 gives 13, which folds to 12. The period must not be zero.
    int p = kFaceGroups[group - 1].pulse;
    int a = Interpolate(INTERPOLATE_LINEAR, 0, 26, f % p, p);
    return a <= 12 ? a : 25 - a;
}

static void LoadFaceGroup(Proc* proc, int n) {
    OpAnimProc* op = Op(proc);
    const FaceGroup& g = kFaceGroups[n - 1];
    const OpAnimFaceGroupArt& art = kOpAnimFaceGroupArt[n - 1];
    int f = op->stepFrame;
    SetCoefficients(OpAnimFacePulseEva(n, op->pulseFrame), 16, 8);
    op->pulseFrame++;
    if (n == 1) {
        ScrollPalette();
        int level = Interpolate(INTERPOLATE_LINEAR, 12, 0, f, 38);
        for (int bank = 0; bank < 8; bank++) BlendPaletteToColor(gPaletteBuffer + bank * 16, 0, level);
        // The shadow colours go into the odd sprite banks just once, in the first group; later
        // groups load only the even banks and reuse them.
        if (f == 2)
            for (int bank = 1; bank < 8; bank += 2)
                CopyToPalOpAnim(HlvPtr<const void>(kRomPalOpAnimFaceShadow), 0x200 + 32 * bank, 32);
    }
    int slot = f - g.firstLoad;
    if (slot >= 0 && slot < art.count) {
        const OpAnimFace& face = art.faces[slot];
        // One face is unpacked per frame. A slot is 240 tiles, 120 for the face and 120 for its
        // shadow, so four slots take 0x7800 of the 0x8000 bytes of sprite VRAM. SlideInFaceGroup
        // computes the same tile and bank numbers from the slot.
        u32 vram = 0x06010000 + (u32)slot * 0x1E00;
        Unpack(face.image, vram);
        Unpack(face.shadow, vram + 0xF00);
        CopyToPalOpAnim(HlvPtr<const void>(face.palette), 0x200 + 32 * 2 * slot, 32);
    }
    NextFrame(proc, g.loadEnd);
}

void OpAnimSetupFacePanelWindow(Proc*) {
    Proc_EndEach(HlvPtr<const ProcCmd>(kRomProcScrOpAnimBg2FadeToDark));
    BG_SetPosition(3, 0, 0);
    ShowLayers(kBg2 | kObj);
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~(kDispWin0 | kDispWin1)) | kDispObjWin);
    gLCDControlBuffer.winInOut[2] = 0x00;   // outside every window: nothing
    gLCDControlBuffer.winInOut[3] = 0x34;   // the sprite window: BG2, sprites and effects
    SetBlendConfig(BLEND_ALPHA, 4, 8, 8);
    // No layer is a first target. The shadows blend all the same, because semi-transparent sprites
    // act as first target by themselves.
    SetBlendTargetA(0, 0, 0, 0, 0);
}

// A cartridge object with every part in one sprite mode (0x0400 semi-transparent, 0x0800 the
// sprite window), kept in `out` until the frame's sprites are pushed.
static const u16* WithMode(const u16* object, u16 mode, u16 (&out)[1 + 3 * 16]) {
    int count = object[0] > 16 ? 16 : object[0];
    out[0] = (u16)count;
    for (int i = 0; i < count; i++) {
        // Both mode bits are cleared before the new mode is set, so a mode already in the object
        // cannot mix with it.
        out[1 + 3 * i] = (u16)((object[1 + 3 * i] & ~0x0C00) | mode);
        out[2 + 3 * i] = object[2 + 3 * i];
        out[3 + 3 * i] = object[3 + 3 * i];
    }
    return out;
}

static void SlideInFaceGroup(Proc* proc, int n) {
    OpAnimProc* op = Op(proc);
    const FaceGroup& g = kFaceGroups[n - 1];
    int f = op->stepFrame;
    const u16* face = HlvPtr<const u16>(kRomObjOpAnimFace);
    if (n == 12 && f == 1) {
        u16* ring = HlvPtr<u16>(HLV_VRAM_BASE + 0xF000);
        Unpack(kRomTsaOpAnimShiningRingBlinking, ring);
        for (int i = 0; i < 640; i++) ring[i] = (u16)(ring[i] - 0x8000);
    }
    if (n == 7) {
        int a = Interpolate(INTERPOLATE_RSQUARE, 0, 24, f < 7 ? f : 7, 7);
        if (f == 0) {
            gLCDControlBuffer.dispcnt |= kDispWin0 | kDispWin1 | kDispObjWin;
            gLCDControlBuffer.winInOut[0] = gLCDControlBuffer.winInOut[1] = 0x34;
        }
        gLCDControlBuffer.winH[1] = 6;
        gLCDControlBuffer.winH[0] = 118;
        gLCDControlBuffer.winH[3] = 122;
        gLCDControlBuffer.winH[2] = 234;
        gLCDControlBuffer.winV[1] = gLCDControlBuffer.winV[3] = (u8)(80 - a);
        gLCDControlBuffer.winV[0] = gLCDControlBuffer.winV[2] = (u8)(80 + a);
    }
    for (int k = 0; k < kOpAnimFaceGroupArt[n - 1].count; k++) {
        const FaceSlide& s = g.faces[k];
        int x = s.xDir ? OpAnimGetFaceSlidePos(s.x, s.xDir, f + s.s, g.slideEnd) : s.x;
        int y = s.yDir ? OpAnimGetFaceSlidePos(s.y, s.yDir, f + s.s, g.slideEnd) : s.y;
        if (x == 0xFFFF || y == 0xFFFF) continue;
        // Sprite y wraps at 256, so a face far below would reappear in view: y = 320 with faceY =
        // -40 gives 280, which wraps to 24. Such faces are left out until they come near.
        if (s.yDir && (y + 40 < 0 || y + 40 > 240)) continue;
        if (face) {
            // One buffer serves all shadows, since every face fills it with the same object and
            // mode.
            static u16 shadow[1 + 3 * 16];
            PutObj(1, x + s.faceX, y + s.faceY, face, (2 * k) << 12 | 240 * k);
            PutObj(2, x + s.faceX + 4, y + s.faceY, WithMode(face, 0x0400, shadow), (2 * k + 1) << 12 | (240 * k + 120));
        }
        if (s.window >= 0)
            if (const u16* w = HlvPtr<const u16>(kRomObjOpAnimFaceWindow[s.window])) {
                // Each window shape needs a buffer of its own that outlives the call, but faces
                // sharing a shape write identical contents.
                static u16 windows[7][1 + 3 * 16];
                PutObj(0, x + s.windowX, y + s.windowY, WithMode(w, 0x0800, windows[s.window]), 0);
            }
    }
    NextFrame(proc, g.slideEnd);
}

#define OPANIM_FACE_GROUP(n)                                                    \
    void OpAnimLoadFaceGroup##n(Proc* proc) { LoadFaceGroup(proc, n); }        \
    void OpAnimSlideInFaceGroup##n(Proc* proc) { SlideInFaceGroup(proc, n); }
// Group numbers start at 1 and the tables at 0, so both functions made here look up entry n - 1.
OPANIM_FACE_GROUP(1)
OPANIM_FACE_GROUP(2)
OPANIM_FACE_GROUP(3)
OPANIM_FACE_GROUP(4)
OPANIM_FACE_GROUP(5)
OPANIM_FACE_GROUP(6)
OPANIM_FACE_GROUP(7)
OPANIM_FACE_GROUP(8)
OPANIM_FACE_GROUP(9)
OPANIM_FACE_GROUP(10)
OPANIM_FACE_GROUP(11)
OPANIM_FACE_GROUP(12)

// ---- The finale ----

void OpAnimShiningRingFadeIn(Proc* proc) {
    ShowLayers(kBg1 | kBg2);
    // BG2 keeps its full weight while the ring rises to 13, so the ring is added as light rather
    // than mixed in. The blend targets are those of mode 1 in OpAnimSetupScrollingBg.
    SetBlendConfig(BLEND_ALPHA, Interpolate(INTERPOLATE_LINEAR, 0, 13, Op(proc)->stepFrame, 48), 16, 8);
    NextFrame(proc, 48);
}

void OpAnimFadeBgToWhite(Proc* proc) {
    int f = Op(proc)->stepFrame;
    ScrollPalette();
    int level = Interpolate(INTERPOLATE_LINEAR, 0, 16, f, 48);
    for (int bank = 0; bank < 8; bank++) BlendPaletteToColor(gPaletteBuffer + bank * 16, kWhite, level);
    // The backdrop is not part of the eight banks, so it is turned white separately once they have
    // reached full white.
    if (f >= 48) gOpAnimSt.backdrop = kWhite;
    NextFrame(proc, 48);
}
