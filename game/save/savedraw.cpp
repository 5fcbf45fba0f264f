// The save menu's picture, drawn each frame from the menu's record.
#include "game/save/savedraw.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/opening/chapter_intro.h"
#include "game/save/gamesave.h"
#include "game/save/savemenu.h"
#include "game/save/saveslot.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_options.h"

// Draws the save menu every frame from the menu's record, through a proc that runs as the menu's
// child. Its init loads sprites and fog and installs a scanline handler; its loop refreshes titles
// and palettes, draws the option columns and the slot list, and then the cursor, whose target
// those lists have just set. Fog offsets are filled in one buffer while the handler reads the
// other, and the handler is removed when the proc ends. Two smaller procs animate a window mask
// and repeat a tile-map upload, and the later functions compute positions, scales and times from
// plain numbers.
SaveDrawParticle gSaveDrawParticles[kSaveDrawParticleCount];

namespace {

// Graphics of the menu (named by symbol in the content set's asset table).
constexpr const char* kImgSprites = "Img_SaveScreenSprits";
constexpr const char* kPalSprites = "Pal_SaveScreenSprits";
constexpr const char* kImgFog = "Img_MainMenuBgFog";
constexpr const char* kPalFog = "Pal_MainMenuBgFog";
constexpr const char* kTsaFog = "Tsa_MainMenuBgFog";
constexpr const char* kPalHighlight = "Pal_SaveMenuHighlightCycle";
constexpr u32 kSpriteVram = 0x06010000;
constexpr u32 kFogVram = 0x06008000;
constexpr int kFogBg = 3;

// Tile numbers within the sprite sheet (rows of 32 tiles): the option box's two halves (4 x 2
// tiles each), the option labels (one 4 x 2 cell per option: the main options' bits, then the
// Extras' bits), the slot box's halves (8 x 4), digits, the colon, the suspend icon (2 x 2),
// two particles and the hand (2 x 2).
constexpr u16 kTileBox = 0, kTileBoxRight = 4, kTileSlotBox = 128, kTileSlotBoxRight = 136, kTileDigits = 256,
              kTileColon = 266, kTileSuspend = 268, kTileParticleHigh = 270, kTileParticleLow = 271, kTileHand = 272;
// A label is two tiles high, so the first six fill tiles 8 to 31 of one row pair and the rest
// start at 64, two rows down. Index 5 gives 28, index 7 gives 68.
constexpr u16 LabelTile(int index) { return (u16)(index < 6 ? 8 + 4 * index : 64 + 4 * (index - 6)); }
constexpr int kPalSelected = 1, kPalNormal = 6;

// In these lists a sprite count comes first, followed by the three GBA object attributes; shape
// sits in the top bits of the first and size in the top bits of the second.
const u16 kObj32x16[] = {1, 0x4000, 0x8000, 0};
const u16 kObj64x32[] = {1, 0x4000, 0xC000, 0};
const u16 kObj8x8[] = {1, 0x0000, 0x0000, 0};
const u16 kObj16x16[] = {1, 0x0000, 0x4000, 0};
const u16 kObj32x16Plain[] = {1, 0x4000, 0x8000, 0};
const u16 kObj16x16Affine[] = {1, 0x0100, 0x4000, 0};   // affine slot 0

constexpr int kSuspendIconX = 202;
constexpr int kCursorX = 28;
constexpr int kSlotListInset = 36;

// Message texts of the yes/no prompt per operation, and the No text.
struct SubSelText { u16 operation; u16 msg; };
constexpr SubSelText kSaveMenuSubSelBoxTexts[] = {
    {SAVEMENU_CONTINUE, 2179}, {SAVEMENU_NEWGAME, 2180}, {SAVEMENU_ERASE, 2181},
    {SAVEMENU_POSTCHAPTER, 2182}, {SAVEMENU_EXTRAS, 2183},
};
constexpr int kMsgNo = 322;
constexpr int kSubSelTiles = 11;
Text sSubSelText;

SaveDrawProc* Draw(Proc* proc) { return reinterpret_cast<SaveDrawProc*>(proc); }

// When either asset is missing nothing is loaded, and the main loop then skips the whole sprite
// part of the menu.
bool LoadGraphics() {
    const void* img = FindContentAsset(kImgSprites);
    const void* pal = FindContentAsset(kPalSprites);
    if (!img || !pal) {
        PORT_LOG_LIMITED(1, "[savedraw] %s / %s not in the asset table; the menu's sprites are not shown\n",
                         kImgSprites, kPalSprites);
        return false;
    }
    Decompress(img, HlvPtr<void>(kSpriteVram));
    // The offset is in bytes: sprite palettes follow the 16 background banks, so this fills sprite
    // banks 0 to 7.
    CopyToPaletteBuffer(pal, (16 + 0) * 32, 8 * 32);
    return true;
}

bool LoadFog() {
    const void* img = FindContentAsset(kImgFog);
    const void* pal = FindContentAsset(kPalFog);
    const void* tsa = FindContentAsset(kTsaFog);
    if (!img || !pal || !tsa) {
        PORT_LOG_LIMITED(1, "[savedraw] %s not in the asset table; no fog is shown\n", kImgFog);
        return false;
    }
    Decompress(img, HlvPtr<void>(kFogVram));
    CopyToPaletteBuffer(pal, 7 * 32, 32);
    Decompress(tsa, BG_GetMapBuffer(kFogBg));
    BG_EnableSync(kFogBg);
    return true;
}

// The fog's per-line vertical offsets, double-buffered: the frame fills the back half and
// swaps; the HBlank handler feeds the front half's next line to the fog layer.
u16 sFogLines[2][160];
u8 sFogFront;

void FogBG_HBlank() {
    int next = REG_VCOUNT + 1;
    if (next >= 228) next = 0;
    if (next < 160) HLV_REG16(REG_ADDR_BG3VOFS) = sFogLines[sFogFront][next];
}

void Put(int x, int y, const u16* obj, int tile, int pal) {
    // The margins match the widest and tallest sprite used here, 64 by 32, so one that still shows
    // an edge on the left or top is kept.
    if (x < -64 || x > 240 || y < -32 || y > 160) return;
    PutSprite(4, x, y, obj, tile | pal << 12);
}

// A column of option boxes with their labels; the cursor goes to the chosen row.
void DrawOptionColumn(SaveDrawProc* d, int x, int bits, int count, int cursor, int (*rowY)(int, int), int labelBase,
                      int cursorX) {
    for (int row = 0; row < count; row++) {
        int bit = SaveMenuGetBitfile(bits, row);
        int y = rowY(count, row);
        int pal = row == cursor ? kPalSelected : kPalNormal;
        Put(x, y, kObj32x16, kTileBox, pal);
        Put(x + 32, y, kObj32x16, kTileBoxRight, pal);
        Put(x + 16, y, kObj32x16, LabelTile(labelBase + BitfileToIndex(bit)), pal);
        // The chosen row only sets a target; DrawCursor moves the hand towards it later in the
        // same frame.
        if (row == cursor) {
            d->targetX = (s16)cursorX;
            d->targetY = (s16)y;
        }
    }
}

void DrawMainOptions(SaveDrawProc* d, const SaveMenuProc* m) {
    // A column that is scrolled out returns early and so also leaves the cursor target to the list
    // still on screen.
    if (m->scrollMain >= kSaveDrawScrollWidth) return;
    DrawOptionColumn(d, 36 - m->scrollMain, m->mainBits, m->mainCount, m->mainCursor, SaveDrawMainOptionY, 0,
                     kCursorX - m->scrollMain);
}

void DrawExtraOptions(SaveDrawProc* d, const SaveMenuProc* m) {
    if (m->scrollExtras >= kSaveDrawScrollWidth) return;
    // With the scroll at 0 the column rests at 268 minus the scroll width; as the scroll grows it
    // slides right, towards x = 268 beyond the 240-pixel screen.
    int x = 268 - (kSaveDrawScrollWidth - m->scrollExtras);
    DrawOptionColumn(d, x, m->extraBits, m->extraCount, m->extraCursor, SaveDrawExtraOptionY, 6, x - 8);
}

// Digits have fixed places, so the clock does not shift as hours grow. Leading zeros of the hours
// are left out: 5 hours draws one digit at x = 165, while 105 hours draws 1, 0 and 5 from x = 149.
void DrawPlayTime(u32 frames, int y) {
    int h, mi, s;
    SaveDrawPlayTime(frames, &h, &mi, &s);
    int x = 149;
    if (h >= 100) Put(x, y, kObj8x8, kTileDigits + h / 100, kPalNormal);
    x += 8;
    if (h >= 10) Put(x, y, kObj8x8, kTileDigits + h / 10 % 10, kPalNormal);
    x += 8;
    Put(x, y, kObj8x8, kTileDigits + h % 10, kPalNormal);
    x += 8;
    Put(x, y, kObj8x8, kTileColon, kPalNormal);
    x += 8;
    Put(x, y, kObj8x8, kTileDigits + mi / 10, kPalNormal);
    Put(x + 8, y, kObj8x8, kTileDigits + mi % 10, kPalNormal);
    x += 16;
    Put(x, y, kObj8x8, kTileColon, kPalNormal);
    x += 8;
    Put(x, y, kObj8x8, kTileDigits + s / 10, kPalNormal);
    Put(x + 8, y, kObj8x8, kTileDigits + s % 10, kPalNormal);   // ends at x = 217
}

// The name image of each slot's title in its own sprite rows; reloaded when a slot's title
// changes (after a copy, an erase or a new game).
void LoadSlotTitles(SaveDrawProc* d, const SaveMenuProc* m) {
    for (int slot = 0; slot < kGameSaveSlotCount; slot++) {
        u8 title = m->chapterId[slot];
        if (title == d->titleShown[slot]) continue;
        // Recorded before the load, so a title without an image is looked up once and not again
        // every frame.
        d->titleShown[slot] = title;
        if (title == kSaveMenuNoSlot) continue;
        const void* image = GetChapterTitleImage(title < kChapterTitleRows ? title : kChapterTitleNoPlayState);
        if (!image) continue;
        u32 at = kSpriteVram + 32u * (u32)(kSaveDrawTitleTile + 64 * slot);
        // The limit of 64 tiles is the distance between two slots' titles; a larger image would
        // overwrite the next slot's.
        DecompressBounded(image, HlvPtr<void>(at), 64 * 32);
    }
}

// The banner palettes follow the current slot; the difficult slots shimmer every frame.
void UpdateSlotPalettes(SaveDrawProc* d, const SaveMenuProc* m) {
    if (d->paletteSlot != m->currentSlot) {
        d->paletteSlot = m->currentSlot;
        SaveMenuInitSlotPalette(m->currentSlot);
    }
    SaveDrawSetDifficultSlotPalette(d->frame, m->currentSlot);
}

// The current slot's box steps its highlight colour through the cycle table while the slot
// list is on screen, and gets its own colour back when the list leaves.
void UpdateHighlight(SaveDrawProc* d, const SaveMenuProc* m) {
    u16& colour = gPaletteBuffer[16 * (16 + kPalSelected) + kSaveDrawHighlightColour];
    // The box's own colour is saved once, before the cycle first overwrites it. Saving it later
    // would restore a cycle colour when the list leaves.
    if (!d->highlightLoaded) {
        d->highlightLoaded = 1;
        d->highlightSaved = colour;
    }
    const u16* cycle = static_cast<const u16*>(FindContentAsset(kPalHighlight));
    if (!cycle) {
        PORT_LOG_LIMITED(1, "[savedraw] %s not in the asset table; the slot's highlight does not cycle\n", kPalHighlight);
        return;
    }
    u16 want = m->scrollSlots < kSaveDrawScrollWidth ? cycle[SaveDrawHighlightIndex(d->frame)] : d->highlightSaved;
    // The cycle index changes every fourth frame, so the comparison avoids a palette upload on
    // frames where nothing changed.
    if (colour != want) {
        colour = want;
        EnablePaletteSync();
    }
}

// Each slot has two neighbouring palette banks, outline then text. Subtracting 16 turns the bank
// number counted over the whole palette into a sprite bank. Both passes draw the same tiles and
// differ in palette and by one pixel.
void DrawSlotBanner(int slot, int x, int y) {
    // Text colours over an outline copy one pixel down and right.
    const int text = kSaveSlotBannerBank + 2 * slot + 1 - 16, outline = text - 1;
    const int tile = kSaveDrawTitleTile + 64 * slot;
    for (int j = 0; j < kSaveDrawTitleSprites; j++) Put(x + 32 * j + 1, y + 1, kObj32x16Plain, tile + 4 * j, outline);
    for (int j = 0; j < kSaveDrawTitleSprites; j++) Put(x + 32 * j, y, kObj32x16Plain, tile + 4 * j, text);
}

void DrawSlotList(SaveDrawProc* d, SaveMenuProc* m) {
    if (m->scrollSlots >= kSaveDrawScrollWidth) return;
    int x = 248 - (kSaveDrawScrollWidth - m->scrollSlots) + kSlotListInset;
    for (int slot = 0; slot < kGameSaveSlotCount; slot++) {
        int y = 32 + 32 * slot;
        // While resuming with resumeNoSlotBox set, no slot counts as current, so none is
        // highlighted and the cursor target stays as it was.
        bool current = slot == m->currentSlot && !(m->operation == SAVEMENU_RESUME && m->resumeNoSlotBox);
        int pal = current ? kPalSelected : kPalNormal;
        // The flip squeezes the current box for 8 frames and lets it grow back.
        if (current && m->flipFrame > 0 && m->flipFrame < 16) pal = kPalSelected + 1;
        Put(x, y, kObj64x32, kTileSlotBox, pal);
        Put(x + 64, y, kObj64x32, kTileSlotBoxRight, pal);
        if (m->chapterId[slot] != kSaveMenuNoSlot && d->titleShown[slot] == m->chapterId[slot]) DrawSlotBanner(slot, x, y + 8);
        // States below 16 mean no icon. The test matches the one in SaveDrawSuspendIconScale,
        // whose -1 must not reach the affine matrix.
        if (slot == m->suspendSlot && m->resumeState >= 16) {
            int scale = SaveDrawSuspendIconScale(m->resumeState);
            if (scale > 0) {
                SetObjAffine(0, (s16)scale, 0, 0, (s16)scale);
                Put(kSuspendIconX - m->scrollSlots, y + 8, kObj16x16Affine, kTileSuspend, kPalNormal);
            }
        }
        if (current) {
            d->targetX = (s16)(x - 8);
            d->targetY = (s16)(y + 8);
        }
        if (slot == m->copySource) Put(x - 8, y + 8, kObj16x16, kTileHand, kPalNormal);
    }
    // Resuming shows the suspend save's time whatever slot is current. Otherwise the index is
    // checked first, and a current slot past the game slots shows 0.
    u32 time = m->operation == SAVEMENU_RESUME ? m->playTime[kSaveMenuSuspendSlot]
                                               : m->currentSlot < kGameSaveSlotCount ? m->playTime[m->currentSlot] : 0;
    if (m->scrollSlots == 0) DrawPlayTime(time, 136);
}

// Unlike the draw functions, this one changes the menu's record. The state drops by 16 a frame
// until it is below 16: from 48 it goes to 32, 16 and 0, and at 0 DrawSlotList no longer draws the
// icon. The value kSaveMenuResumeOk is left alone.
void UpdateSuspendIcon(SaveMenuProc* m) {
    // The suspend save is being discarded: the icon shrinks away.
    if (m->resumeState != kSaveMenuResumeOk && m->resumeState >= 16) m->resumeState = (s16)(m->resumeState - 16);
}

// The hand covers half the remaining distance for three frames and then jumps to the target: from
// y 56 to 96 it passes 76, 86 and 91. The jump is needed because halving a distance of 1 gives 0
// in integer division, so the hand would never arrive.
void DrawCursor(SaveDrawProc* d, const SaveMenuProc* m) {
    if (d->targetX != d->cursorX || d->targetY != d->cursorY) {
        if (d->moveFrames < 3) {
            d->cursorX = (s16)(d->cursorX + (d->targetX - d->cursorX) / 2);
            d->cursorY = (s16)(d->cursorY + (d->targetY - d->cursorY) / 2);
            d->moveFrames++;
        } else {
            d->cursorX = d->targetX;
            d->cursorY = d->targetY;
        }
    } else {
        // The count restarts only once the hand has arrived; a target that changes on the way uses
        // up the frames left.
        d->moveFrames = 0;
    }
    int bob = SaveDrawCursorBob(d->frame);
    Put(d->cursorX + bob, d->cursorY, kObj16x16, kTileHand, kPalNormal);
    // A second hand appears on the right once the slot list is fully in and both option columns
    // are out. Its bob is subtracted, so the two move in opposite directions.
    if (m->scrollSlots == 0 && m->scrollMain >= kSaveDrawScrollWidth && m->scrollExtras >= kSaveDrawScrollWidth)
        Put(d->cursorX + 156 - bob, d->cursorY, kObj16x16, kTileHand, kPalNormal);
}

void SaveDraw_Init(Proc* proc) {
    SaveDrawProc* d = Draw(proc);
    d->frame = 0;
    d->fogPhase = 0;
    d->cursorX = d->targetX = kCursorX;
    d->cursorY = d->targetY = 56;
    d->moveFrames = 0;
    d->gfxLoaded = LoadGraphics() ? 1 : 0;
    // Marking every title as not shown makes the first frame load the images of the occupied
    // slots.
    for (u8& t : d->titleShown) t = kSaveMenuNoSlot;
    d->paletteSlot = 0xFE;   // none yet: built on the first frame
    d->highlightLoaded = 0;
    d->fogLoaded = LoadFog() ? 1 : 0;
    if (d->fogLoaded) StartFogBGScroll();
    SaveDraw_ClearParticles();
}

// The order matters: titles and palettes are refreshed before the slots that use them, and the
// lists run before the cursor because they set its target.
void SaveDraw_Loop_Main(Proc* proc) {
    SaveDrawProc* d = Draw(proc);
    SaveMenuProc* m = d->menu;
    if (m && d->gfxLoaded) {
        d->lastOperation = m->operation;
        LoadSlotTitles(d, m);
        UpdateSlotPalettes(d, m);
        UpdateHighlight(d, m);
        DrawMainOptions(d, m);
        DrawExtraOptions(d, m);
        DrawSlotList(d, m);
        DrawCursor(d, m);
        Ostravel_ExtrasLabel(m->scrollExtras < kSaveDrawScrollWidth ? SAVEEXTRA_OPTIONS : 0);
    }
    // Outside the graphics check, so a discarded suspend save still counts down when the sprites
    // could not be loaded.
    if (m) UpdateSuspendIcon(m);
    int t = d->frame;
    if (d->fogLoaded) {
        // The fog moves sideways one pixel every 8 frames and wraps at 512.
        BG_SetPosition(kFogBg, ((16 * t + 16) / 128) % 512, (d->fogPhase / 8) % 256);
        // The half not being displayed is filled first and swapped in afterwards, so the HBlank
        // handler does not read a half-written set of offsets.
        SaveDraw_FogLines(t, d->fogPhase, sFogLines[sFogFront ^ 1]);
        sFogFront ^= 1;
    }
    if (d->gfxLoaded) SaveDraw_UpdateParticles(d->frame);
    d->fogPhase += 2;
    d->frame++;
}

// ---- Window mask and tile-map upload ----

void SqMask_Apply(const SqMaskProc* p) {
    int left, right, top, bottom;
    SqMaskBounds(p->direction, p->k, &left, &right, &top, &bottom);
    gLCDControlBuffer.winH[1] = (u8)left;
    gLCDControlBuffer.winH[0] = (u8)right;
    gLCDControlBuffer.winV[1] = (u8)top;
    gLCDControlBuffer.winV[0] = (u8)bottom;
}

void SqMask_Init(Proc* proc) {
    SqMaskProc* p = reinterpret_cast<SqMaskProc*>(proc);
    gLCDControlBuffer.dispcnt |= 0x2000;   // window 0 on
    SqMask_Apply(p);
}

// The bounds are applied before the end test, so the final state is always set. A step of 7 ends
// at 42, which SqMaskBounds treats as 40. Window 0 stays on with those bounds after the proc ends.
void SqMask_Loop(Proc* proc) {
    SqMaskProc* p = reinterpret_cast<SqMaskProc*>(proc);
    p->k = (s16)(p->k + p->step);
    SqMask_Apply(p);
    if (p->k >= 40) Proc_End(proc);
}

// Queues the same transfer every frame until the proc is ended, so later changes to the source
// keep reaching the destination. The source must stay valid for that long.
void SaveBgUp_Loop(Proc* proc) {
    SaveBgUpProc* p = reinterpret_cast<SaveBgUpProc*>(proc);
    if (p->src && p->dst) RegisterDataMove(p->src, p->dst, kSaveBgUpBytes);
}

// The handler is removed here even when no fog was loaded; left installed, it would go on writing
// the fog layer's offset after the menu is gone.
void SaveDraw_OnEnd(Proc*) {
    Ostravel_ExtrasLabel(0);
    EndFogBGScroll();
}

}  // namespace

const ProcCmd ProcScr_savedraw[] = {
    PROC_NAME("savedraw"),
    PROC_MARK(12),
    PROC_ONEND(SaveDraw_OnEnd),
    PROC_CALL(SaveDraw_Init),
    PROC_REPEAT(SaveDraw_Loop_Main),
    PROC_END,
};

const ProcCmd gProcScr_SqMask[] = {
    PROC_NAME("SqMask"),
    PROC_CALL(SqMask_Init),
    PROC_REPEAT(SqMask_Loop),
    PROC_END,
};

const ProcCmd gProcScr_SaveBgUp[] = {
    PROC_NAME("SaveBgUp"),
    PROC_REPEAT(SaveBgUp_Loop),
    PROC_END,
};

// Any nonzero direction closes the mask. The step is held between 1 and 40, so the animation takes
// from 1 to 40 frames.
Proc* StartSqMask(Proc* parent, int direction, int step) {
    SqMaskProc* p = reinterpret_cast<SqMaskProc*>(Proc_Start(gProcScr_SqMask, parent));
    p->direction = (u8)(direction ? SQMASK_CLOSE : SQMASK_OPEN);
    // A step of 0 would never reach the end.
    p->step = (u8)(step > 0 ? (step > 40 ? 40 : step) : 1);
    p->k = 0;
    return reinterpret_cast<Proc*>(p);
}

// The rectangle grows from the screen centre in the 3:2 ratio of the 240 by 160 screen. Opening at
// k = 10 gives 90 to 150 across and 60 to 100 down; closing at the same k counts as 30 and gives
// 30 to 210 and 20 to 140.
void SqMaskBounds(int direction, int k, int* left, int* right, int* top, int* bottom) {
    if (k < 0) k = 0;
    if (k > 40) k = 40;
    if (direction == SQMASK_CLOSE) k = 40 - k;
    *left = 120 - 3 * k;
    *right = 120 + 3 * k;
    *top = 80 - 2 * k;
    *bottom = 80 + 2 * k;
}

Proc* StartSaveBgUp(Proc* parent, const void* src, void* dst) {
    SaveBgUpProc* p = reinterpret_cast<SaveBgUpProc*>(Proc_Start(gProcScr_SaveBgUp, parent));
    p->src = src;
    p->dst = dst;
    return reinterpret_cast<Proc*>(p);
}

// Each of the 16 colours lasts 4 frames, so the cycle repeats every 64: frame 70 gives index 1.
int SaveDrawHighlightIndex(int frame) { return (frame < 0 ? 0 : frame / 4) % 16; }

// A running instance is ended first. Its end handler clears the HBlank handler, so ending it after
// the new start could remove the handler the new one installs.
void StartSaveDraw(Proc* menu) {
    EndSaveDraw();
    // A child of the menu: it never outlives the record it reads.
    SaveDrawProc* d = Draw(Proc_Start(ProcScr_savedraw, menu));
    // Set after the proc is started, so init must not read the menu; the loop checks it for null.
    d->menu = reinterpret_cast<SaveMenuProc*>(menu);
}

void EndSaveDraw() { Proc_EndEach(ProcScr_savedraw); }

SaveDrawProc* FindSaveDraw() { return Draw(Proc_Find(ProcScr_savedraw)); }

// ---- Computations ----

void StartFogBGScroll() {
    // Both halves are zeroed before the handler is installed, since it may run before the first
    // frame has filled one.
    for (auto& half : sFogLines)
        for (u16& line : half) line = 0;
    SetPrimaryHBlankHandler(FogBG_HBlank);
}

void EndFogBGScroll() { SetPrimaryHBlankHandler(nullptr); }

// A quadratic ease-out from the full scroll width at k = 0 to 0 at k = 14, where 196 is 14
// squared. Halfway, at k = 7, only a quarter of the way is left.
int SaveDrawScrollEase(int k) {
    if (k < 0) k = 0;
    if (k > 14) k = 14;
    return (14 - k) * (14 - k) * kSaveDrawScrollWidth / 196;
}

// Rows are 25 pixels apart and the column is centred by its count: four options start at 18 and
// end at 93. From six on the top is fixed at 2.
int SaveDrawMainOptionY(int count, int row) {
    int top = count >= 6 ? 2 : 68 - 25 * count / 2;
    return top + 25 * row;
}

// Seven rows at a spacing of 25 would push the last to y = 152, where a 16-pixel box runs off the
// screen; at 21 it sits at 128.
int SaveDrawExtraOptionY(int count, int row) {
    if (count >= 7) return 2 + 21 * row;
    if (count == 6) return 2 + 25 * row;
    return 68 - 12 * count + 25 * row;
}

void SaveDraw_ClearParticles() {
    for (auto& p : gSaveDrawParticles) p = SaveDrawParticle{};
}

int SaveDraw_CountParticles() {
    int n = 0;
    for (const auto& p : gSaveDrawParticles) n += p.alive != 0;
    return n;
}

// Positions and speeds are in twelfths of a pixel, which allows slow movement with integers. Live
// particles are drawn, moved and retired first, so a slot freed here can be refilled in the same
// call.
void SaveDraw_UpdateParticles(int frame) {
    for (auto& p : gSaveDrawParticles) {
        if (!p.alive) continue;
        int px = p.x / 12, py = p.y / 12;
        if (px >= -16 && px <= 248)
            PutSprite(4, px, py, kObj8x8, (py < 80 ? kTileParticleHigh : kTileParticleLow) | kPalNormal << 12);
        p.x += p.vx;
        p.y += p.vy;
        // Acceleration is added every fourth frame, so the sideways drift builds up slowly while
        // the particle rises.
        if (frame % 4 == 0) {
            p.vx = (s16)(p.vx + p.ax);
            p.vy = (s16)(p.vy + p.ay);
        }
        px = p.x / 12;
        py = p.y / 12;
        if (px < -120 || px > 360 || py < -80 || py > 240) p.alive = 0;
    }
    // Checked once before the loop, so with 18 or fewer alive several free slots may start in the
    // same frame, each with a chance of about 1 in 11.
    if (SaveDraw_CountParticles() > 18) return;
    for (auto& p : gSaveDrawParticles) {
        if (p.alive) continue;
        if (AdvanceGetLCGRNValue() % 11 != 0) continue;
        u32 column = AdvanceGetLCGRNValue() % 17;
        u32 offset = AdvanceGetLCGRNValue() % 31;
        // The start lies between -240 and 270 pixels: column 16 with offset 30 gives 510 - 240 =
        // 270. The y of 1920 is pixel 160, just below the screen.
        p.x = (s32)(offset * 12 + column * 360) - 2880;
        p.y = 1920;
        p.vx = (s16)(AdvanceGetLCGRNValue() % 7 + 6);
        // Negative is upwards: 24 to 48 twelfths, or 2 to 4 pixels a frame.
        p.vy = (s16)-(s32)(AdvanceGetLCGRNValue() % 25 + 24);
        p.ax = (s8)(AdvanceGetLCGRNValue() % 3 + 1);
        p.ay = 0;
        p.alive = 1;
    }
}

int SaveDrawFogLineOffset(int t, int phase, int line) {
    int base = (16 * t + 16) / 128;
    // The sine argument advances 12 of 256 steps per line, so a full wave spans about 21 lines,
    // and the phase makes it travel.
    int wave = (int)(s16)SinLookup((phase / 8 + 12 * line) & 0xFF) / 768;
    // The remainder of a negative sum is negative in C++, so 512 is added and the remainder taken
    // again: -3 becomes 509.
    return ((base + wave) % 512 + 512) % 512;
}

void SaveDraw_FogLines(int t, int phase, u16* lines160) {
    for (int line = 0; line < 160; line++) lines160[line] = (u16)SaveDrawFogLineOffset(t, phase, line);
}

// An affine object's matrix maps screen to image, so a larger number draws it smaller. State 256
// gives 256, full size; state 128 gives 512, half size.
int SaveDrawSuspendIconScale(int state) {
    // Tested before the division: a state below 16 removes the icon.
    if (state < 16) return -1;
    return 256 * 256 / state;
}

// Counts 60 frames to the second: 223,500 frames are 1:02:05. Past 999 hours the time stays at
// 999:59:59, as the display has three hour digits.
void SaveDrawPlayTime(u32 frames, int* hours, int* minutes, int* seconds) {
    u32 h = frames / 216000;
    if (h > 999) {
        *hours = 999;
        *minutes = 59;
        *seconds = 59;
        return;
    }
    *hours = (int)h;
    *minutes = (int)(frames / 3600 % 60);
    *seconds = (int)(frames / 60 % 60);
}

// Each entry lasts 8 frames, so the hand swings 3 pixels out and back in 64 frames.
int SaveDrawCursorBob(int frame) {
    static const u8 kBob[8] = {0, 1, 2, 3, 3, 2, 1, 0};
    return kBob[(frame / 8) & 7];
}

// Must run before SaveMenuDrawSubSelBox, which clears and draws the text set up here.
void SaveMenuInitSubSelText() {
    ResetText();
    InitText(&sSubSelText, kSubSelTiles);
}

void SaveMenuDrawSubSelBox(SaveMenuProc* menu, int shown) {
    // Row 16, column 9 of the 32-entry-wide map. The line is blanked first, so hiding the prompt
    // or an operation without a text leaves it empty.
    u16* line = BG_GetMapBuffer(1) + 32 * 16 + 9;
    for (int i = 0; i < kSubSelTiles; i++) line[i] = 0;
    int msg = 0;
    for (const auto& t : kSaveMenuSubSelBoxTexts)
        if (t.operation == (menu->operation & 0xFF)) msg = t.msg;
    if (shown && msg) {
        ClearText(&sSubSelText);
        // The chosen answer gets colour 0 and the other colour 1. The No text starts at 44, the
        // middle of the 88 pixels that 11 tiles give.
        Text_SetParams(&sSubSelText, 0, menu->yesNo == 1 ? 0 : 1);
        Text_DrawString(&sSubSelText, GetStringFromIndex(msg));
        Text_SetParams(&sSubSelText, 44, menu->yesNo == 2 ? 0 : 1);
        Text_DrawString(&sSubSelText, GetStringFromIndex(kMsgNo));
        PutText(&sSubSelText, line);
    }
    // Done in the blank case too, since the cleared tiles must also reach the screen.
    BG_EnableSync(1);
}
