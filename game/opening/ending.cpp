// The ending of a finished route: the staff reel and its pictures, the turn record and the fin
// screen.
#include "game/opening/ending.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/save/savedraw.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

namespace {

// A compressed part is never unpacked past its area.
constexpr u32 kPartMax = 2048;
// A staff page's image stays inside its area: the first up to the second, the second up to the
// tile maps at 0x6000.
constexpr u32 kStaffAreaMax = 12288;
// Ends of the two staff tile areas, paired by index with kStaffVramOffsets. An image may thus fill
// 12288 bytes in the first area and 11264 in the second.
constexpr u32 kStaffAreaEnd[2] = {13312, 0x6000};
constexpr int kLastStaffPage = 20;
// Scroll positions are in 1/256 pixel. Up to 14335 a frame adds 1920 + 128, which is 8 pixels, so
// seven frames reach pixel 56; from there the reel moves half a pixel a frame.
constexpr int kFastUntil = 14335, kFastGain = 1920, kGain = 128;
constexpr int kCreditsEndFrames = 240;
constexpr int kBlendSteps = 120;
constexpr int kJumpStep = 2048;
// Successive pages alternate between these areas, so unpacking a new page does not overwrite the
// tiles of the one still scrolling off.
constexpr u32 kStaffVramOffsets[2] = {1024, 13312};
constexpr u32 kPictureVram = 0x06008000;
constexpr int kSongTurnRecord = 70, kSongFin = 86;

const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[ending] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}
// Accepts only addresses in the 16 MB cartridge range. Anything else, zero included, becomes null,
// which the callers treat as an absent piece and skip.
const void* Cart(u32 address) {
    return address >= 0x08000000 && address < 0x09000000 ? HlvPtr<const void>(address) : nullptr;
}

// The reel's rows: staff pages on 0, 2, 4, 6, 8, 9, 11, 13, 15, 17-20; pictures on 1, 3, 5, 7,
// 10, 12, 14 and 16 (row 1's differs on route 2); row 21 empty.
struct RowPlan {
    bool staff;
    int picture;   // picture number, 0 none
    // Scroll positions in the same 1/256 pixel unit: where the picture starts to appear, and where
    // the reel is moved to behind it. Row 1 starts at 90112 / 256 = pixel 352 and jumps to pixel
    // 624.
    u32 start, jump;
};
// The index is also the page number, one page being 256 pixels of scroll. A row holds either a
// staff page or a picture, and the entries must stay in scroll order.
constexpr RowPlan kRowPlan[kEndingCreditsRows] = {
    {true, 0, 0, 0},           {false, 1, 90112, 159744},  {true, 0, 0, 0},
    {false, 3, 212992, 290816}, {true, 0, 0, 0},           {false, 5, 348160, 421888},
    {true, 0, 0, 0},           {false, 7, 475136, 552960}, {true, 0, 0, 0},
    {true, 0, 0, 0},           {false, 10, 649216, 749568}, {true, 0, 0, 0},
    {false, 12, 794624, 880640}, {true, 0, 0, 0},          {false, 14, 933888, 1011712},
    {true, 0, 0, 0},           {false, 16, 1060864, 1142784}, {true, 0, 0, 0},
    {true, 0, 0, 0},           {true, 0, 0, 0},            {true, 0, 0, 0},
    {false, 0, 0, 0},
};

EndingCreditsRow sRows[kEndingCreditsRows];
bool sRowsBuilt;

// The rows are looked up once, on first use. An asset that is not found then stays null for the
// rest of the run.
void BuildRows() {
    if (sRowsBuilt) return;
    sRowsBuilt = true;
    char symbol[40];
    for (int page = 0; page < kEndingCreditsRows; page++) {
        const RowPlan& plan = kRowPlan[page];
        EndingCreditsRow& row = sRows[page];
        row = {};
        if (plan.staff) {
            snprintf(symbol, sizeof symbol, "EndingStaffPage%02d", page);
            row.staffPage = FindContentAsset(symbol);
        }
        if (plan.picture) {
            snprintf(symbol, sizeof symbol, "EndingPicture%02d", plan.picture);
            row.picture = FindContentAsset(symbol);
            snprintf(symbol, sizeof symbol, "EndingPicture%02d_Route2", plan.picture);
            // Route 2 has its own asset on page 1 alone. Elsewhere, or if that asset is absent,
            // the common picture is used, so both pointers are null together.
            row.pictureRoute2 = page == 1 ? FindContentAsset(symbol) : row.picture;
            if (!row.pictureRoute2) row.pictureRoute2 = row.picture;
            row.pictureStart = plan.start;
            row.pictureJump = plan.jump;
        }
    }
}

EndingCreditsProc* Credits(Proc* p) { return reinterpret_cast<EndingCreditsProc*>(p); }

}  // namespace

// Builds the table on demand, so callers need no set-up call. The result points into static
// storage; pages outside 0 to 21 give null.
const EndingCreditsRow* GetEndingCreditsRow(int page) {
    BuildRows();
    return page >= 0 && page < kEndingCreditsRows ? &sRows[page] : nullptr;
}

const EndingPictureRecord* EndingPictureFor(const EndingCreditsRow* row, int routeMode) {
    if (!row) return nullptr;
    return static_cast<const EndingPictureRecord*>(routeMode == 2 ? row->pictureRoute2 : row->picture);
}

// Searches strictly after the given page and skips rows whose picture asset was not found. With
// all assets present, page 8 gives 10 and page 16 gives -1.
int FindNextEndingPicture(int page) {
    for (int r = page + 1; r < kEndingCreditsRows; r++) {
        const EndingCreditsRow* row = GetEndingCreditsRow(r);
        if (row->picture || row->pictureRoute2) return r;
    }
    return -1;
}

// The quadratic ease in and out: 0 to 4096 over `total` steps.
static int EaseInOut(int step, int total) {
    if (total <= 0) return 4096;
    if (step <= 0) return 0;
    if (step >= total) return 4096;
    // The first half accelerates and the second mirrors it from the end. With total 120, step 30
    // gives 8192 * 900 / 14400 = 512 and step 90 gives 4096 - 512 = 3584.
    if (2 * step < total) return 2 * 4096 * step * step / (total * total);
    int rest = total - step;
    return 4096 - 2 * 4096 * rest * rest / (total * total);
}

// Turns a step into a blend weight from 0 to 16 by running the ease backwards and inverting it.
// Step 1 gives 0, step 59 gives 8 and step 119 gives 16.
int EndingBlendWeight(int a) { return 16 * (4096 - EaseInOut(kBlendSteps - 1 - a, kBlendSteps)) / 4096; }

// ---- The staff reel ----

namespace {

// Off-screen tile map of the current staff page. DrawStaffPage fills it whole, and the scroll
// copies it to BG0 two rows at a time, so a new page does not replace the one still in view.
u16 sStaffReelTm[32 * 32];

void EndingCredits_Init(Proc* proc) {
    EndingCreditsProc* c = Credits(proc);
    SetPrimaryHBlankHandler(nullptr);
    SetupBackgrounds(nullptr);
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    // Each background gets its own number as priority, which puts the staff text of BG0 in front
    // of the picture on BG3.
    for (int bg = 0; bg < 4; bg++) gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | bg);
    // BG0 starts with the full weight and BG3 with none. The picture can therefore be loaded
    // behind the staff page unseen until the cross-fade task changes the weights.
    SetBlendConfig(BLEND_ALPHA, 16, 0, 0);
    SetBlendTargetA(1, 0, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    SetBlendBackdropA(0);
    SetBlendBackdropB(0);
    memset(gPaletteBuffer, 0, 0x400);
    if (const void* pal = Asset("Pal_StaffReelEnt_08A40FC8")) CopyToPaletteBuffer(pal, 7 * 32, 32);
    EnablePaletteSync();
    memset(HlvPtr<void>(0x06000400), 0xFF, 32);   // tile 32: colour 15
    // Entry 0x7020 is tile 32 in palette 7, a solid tile. BG0 has to be opaque everywhere, because
    // blending needs a BG0 pixel above the picture.
    for (int i = 0; i < 32 * 32; i++) BG_GetMapBuffer(0)[i] = 0x7020;
    // The first scroll step copies two rows of the page buffer before any page is drawn: they
    // hold the same ground (empty rows of tile 0 would let the picture through unblended).
    for (u16& e : sStaffReelTm) e = 0x7020;
    for (int bg = 1; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt |= 0x0900;   // BG0, BG3
    c->flags = 0;
    c->previousPosition = c->position = 0;
    // 255 matches no page of the reel, so page 0 counts as new and gets drawn. The step of -1
    // below likewise makes step 0 count as a change.
    c->lastPage = 255;
    c->page = 0;
    c->lastStep = c->step = -1;
    c->picture = nullptr;
    c->partsLoaded = 0;
    c->endTimer = 0;
}

void DrawStaffPage(EndingCreditsProc* c, int page) {
    const EndingCreditsRow* row = GetEndingCreditsRow(page);
    // Even pages take the second area at 13312, odd pages the first at 1024.
    u32 area = kStaffVramOffsets[(page + 1) & 1];
    const StaffPageRecord* rec = row ? static_cast<const StaffPageRecord*>(row->staffPage) : nullptr;
    const void* image = rec ? Cart(rec->image) : nullptr;
    const void* tsa = rec ? Cart(rec->tilemap) : nullptr;
    if (image && tsa &&
        DecompressBounded(image, HlvPtr<void>(0x06000000 + area), kStaffAreaEnd[(page + 1) & 1] - area)) {
        memset(sStaffReelTm, 0, sizeof sStaffReelTm);
        // The base entry is the area's first tile plus palette 7: 1024 / 32 gives 0x7020 and 13312
        // / 32 = 416 gives 0x71A0.
        CallARM_FillTileRect(sStaffReelTm, tsa, (u16)((area / 32) | 0x7000));
    } else {
        // A row with no staff page, or one whose data cannot be unpacked, becomes a plain page:
        // one solid tile of colour 15 repeated over the map. The layer stays opaque for blending.
        memset(HlvPtr<void>(0x06000000 + area), 0xFF, 32);
        for (u16& e : sStaffReelTm) e = (u16)((area / 32) | 0x7000);
    }
    (void)c;
}

void EndingCredits_UpdateStaffReel(EndingCreditsProc* c) {
    int pixels = c->position >> 8;
    int page = pixels / 256;
    c->page = (u8)page;
    // A page is drawn once, when 16 of its pixels have passed. Until then UpdateScroll is still
    // copying rows 30 and 31 of the page before it, and drawing sooner would replace them. At
    // pixel 16 the copy wraps to row 0 of the new page.
    if (page == c->lastPage || pixels % 256 < 16) return;
    c->lastPage = (u8)page;
    if (!(c->flags & CREDITS_PENDING)) {
        int next = FindNextEndingPicture(page);
        if (next >= 0) {
            const EndingCreditsRow* row = GetEndingCreditsRow(next);
            c->picture = EndingPictureFor(row, gPlaySt.route);
            c->pictureStart = (s32)row->pictureStart;
            c->pictureJump = (s32)row->pictureJump;
            c->partsLoaded = 0;
            c->flags |= CREDITS_LOADING | CREDITS_PENDING;
        }
    }
    DrawStaffPage(c, page);
}

void EndingCredits_UpdateScroll(EndingCreditsProc* c, Proc* proc) {
    int pixels = c->position >> 8;
    int step = pixels / 16;
    // A step is 16 pixels, the height of the two tile rows copied. The position must not advance
    // by more than that between calls, or a strip would be left with old content.
    if (step != c->step) {
        c->lastStep = c->step;
        c->step = (s16)step;
        // The strip lies 240 pixels below the top of the view, outside the 160-pixel screen, so
        // the change is not seen. Pixel 16 gives 256 % 256 / 8 = row 0, and pixel 32 gives row 2.
        int row = ((pixels + 240) % 256) / 8;
        for (int r = row; r < row + 2; r++)
            memcpy(BG_GetMapBuffer(0) + (r % 32) * 32, sStaffReelTm + (r % 32) * 32, 64);
        BG_EnableSyncByMask(1);
    }
    // One cross-fade runs at a time, and none starts while the reel stands still. It must be a
    // child of the reel because its routines reach the reel's state through the parent, and it
    // does not block, so scrolling goes on during the fade.
    if (!Proc_Find(ProcScr_EndingCredits_BlendCGMaybe) && c->position != c->previousPosition &&
        (c->flags & CREDITS_PENDING) && c->position >= c->pictureStart)
        Proc_Start(ProcScr_EndingCredits_BlendCGMaybe, proc);
    BG_SetPosition(0, 0, pixels & 0xFF);
}

// Spreads a picture over eleven calls to keep each frame's work small: ten calls unpack one part
// each, and the last sets the tile map and palettes. It must finish before the position reaches
// pictureStart.
void EndingCredits_LoadCG(EndingCreditsProc* c) {
    if (!(c->flags & CREDITS_LOADING)) return;
    const EndingPictureRecord* rec = c->picture;
    if (!rec) {
        c->flags &= (u8)~CREDITS_LOADING;
        return;
    }
    int n = c->partsLoaded;
    if (n < 10) {
        // Part n goes to 0x06008000 + 2048 * n and is bounded to 2048 bytes, so it cannot run into
        // the next one. A part without a valid address is skipped but still counted, so loading
        // does not stall.
        if (const void* part = Cart(rec->parts[n])) DecompressBounded(part, HlvPtr<void>(kPictureVram + kPartMax * n), kPartMax);
        c->partsLoaded++;
        return;
    }
    if (const void* tsa = Cart(rec->tilemap)) {
        BG_Fill(BG_GetMapBuffer(3), 0);
        CallARM_FillTileRect(BG_GetMapBuffer(3), tsa, 0);   // the parts are BG3's first tiles
        BG_EnableSyncByMask(8);
    }
    // Pictures use palettes 0 to 5, which leaves the staff text's palette 7 untouched.
    for (int bank = 0; bank < 6; bank++)
        if (const void* pal = Cart(rec->palettes[bank])) CopyToPaletteBuffer(pal, bank * 32, 32);
    EnablePaletteSync();
    c->flags &= (u8)~CREDITS_LOADING;
}

void EndingCredits_Loop_Main(Proc* proc) {
    EndingCreditsProc* c = Credits(proc);
    // Start skips the reel only when CheckGameEndFlag allows it. Label 0 leads through the closing
    // picture, whereas a reel that runs out goes straight to label 5.
    if ((gKeyStatusPtr->newKeys & START_BUTTON) && CheckGameEndFlag()) {
        Proc_Goto(proc, 0);
        return;
    }
    // Taken before this frame's movement, so that UpdateScroll can tell a moving reel from a
    // paused one.
    c->previousPosition = c->position;
    if (c->position <= kFastUntil) c->position += kFastGain;
    if (!(c->flags & CREDITS_PAUSED)) c->position += kGain;
    // The order matters: the new page must be in the page buffer before UpdateScroll copies its
    // first rows in the same frame.
    EndingCredits_UpdateStaffReel(c);
    EndingCredits_UpdateScroll(c, proc);
    EndingCredits_LoadCG(c);
    // Reached at pixel 21 * 256 = 5376. The timer is set here because this path bypasses
    // EndingCredits_Closing, which sets it otherwise.
    if (c->page > kLastStaffPage) {
        c->endTimer = kCreditsEndFrames;
        Proc_Goto(proc, 5);
    }
}

// Needed when the reel is skipped during a cross-fade: a task left running would go on changing
// the blend weights and the reel's position.
void EndingCredits_EndBlend(Proc*) { Proc_EndEach(ProcScr_EndingCredits_BlendCGMaybe); }
void EndingCredits_FadeOut(Proc* proc) { StartLockingFadeToBlack(16, proc); }
// Runs on the skip path only, while the screen is black. It replaces the reel with one closing
// picture on BG0, drawn from tile 32 in palette 7 as the reel was, and resets the blend and scroll
// that the reel had left.
void EndingCredits_Closing(Proc* proc) {
    EndingCreditsProc* c = Credits(proc);
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    SetDefaultColorEffects();
    BG_SetPosition(0, 0, 0);
    BG_Fill(BG_GetMapBuffer(3), 0);
    BG_Fill(BG_GetMapBuffer(0), 0);
    if (const void* img = Asset("Img_StaffReelEnt_08A4A9D4")) DecompressBounded(img, HlvPtr<void>(0x06000400), kStaffAreaMax);
    if (const void* tsa = Asset("Tsa_StaffReelEnt_08A4CD40")) CallARM_FillTileRect(BG_GetMapBuffer(0), tsa, 0x7020);
    BG_EnableSyncByMask(9);
    gPaletteBuffer[0] = 0;
    if (const void* pal = Asset("Pal_StaffReelEnt_08A40FC8")) CopyToPaletteBuffer(pal, 7 * 32, 32);
    EnablePaletteSync();
    gLCDControlBuffer.dispcnt |= 0x0100;
    c->endTimer = kCreditsEndFrames;
    StartLockingFadeFromBlack(16, proc);
}
// Lasts 240 calls at most. Start ends it early under the same condition as the skip in the main
// loop.
void EndingCredits_Wait(Proc* proc) {
    EndingCreditsProc* c = Credits(proc);
    if (--c->endTimer <= 0 || ((gKeyStatusPtr->newKeys & START_BUTTON) && CheckGameEndFlag())) Proc_Break(proc);
}
void EndingCredits_SlowFade(Proc* proc) { StartSlowLockingFadeToBlack(proc); }
// The script names this as its end routine in its first command, before Init changes the display.
// It turns the layers off and clears the tiles and maps, so the next screen does not inherit the
// reel's graphics.
void EndingCredits_OnEnd(Proc*) {
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    memset(HlvPtr<void>(0x06000000), 0, 0x6000 * 2);
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    SetBlendConfig(BLEND_ALPHA, 0, 0, 0);
    for (int i = 0; i < 32 * 32; i++) BG_GetMapBuffer(3)[i] = 0xFFFF;
    BG_EnableSyncByMask(0xF);
}

// The cross-fade task.
struct BlendProc {
    u8 header[41];
    u8 pad29[3];
    // Copied from the reel when the task begins, and used afterwards for the hold time.
    const EndingPictureRecord* picture;   // 0x2C
    s16 step;                             // 0x30
    s16 hold;                             // 0x32
};
static_assert(offsetof(BlendProc, step) == 0x30 && sizeof(BlendProc) <= sizeof(Proc));
BlendProc* Blend(Proc* p) { return reinterpret_cast<BlendProc*>(p); }
// Valid only for a task started as a direct child of the reel; with another parent the cast would
// read foreign fields.
EndingCreditsProc* ReelOf(Proc* p) { return Credits(p->parent); }

void Blend_Init(Proc* proc) {
    Blend(proc)->picture = ReelOf(proc)->picture;
    Blend(proc)->step = 1;
}
// The two weights always add up to 16, so brightness stays even. Steps 1 to 119 follow the ease,
// and the next call sets 0 and 16 exactly, then pauses the reel with the picture fully covering
// the staff text.
void Blend_FadeIn(Proc* proc) {
    BlendProc* b = Blend(proc);
    if (b->step < kBlendSteps) {
        int k = EndingBlendWeight(b->step++);
        SetBlendConfig(BLEND_ALPHA, 16 - k, k, 0);
        return;
    }
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    b->hold = (s16)(b->picture ? b->picture->holdTime : 120);
    ReelOf(proc)->flags |= CREDITS_PAUSED;
    Proc_Break(proc);
}
// The staff layer has no weight now, so the reel can be moved on unseen at 8 pixels a frame,
// stopping exactly at pictureJump. The main loop still runs and copies the strips passed on the
// way. The hold time counts down meanwhile, so a long jump does not lengthen the picture's stay.
void Blend_Jump(Proc* proc) {
    BlendProc* b = Blend(proc);
    EndingCreditsProc* c = ReelOf(proc);
    if (b->hold > 0) b->hold--;
    if (c->position < c->pictureJump) {
        c->position = c->position + kJumpStep < c->pictureJump ? c->position + kJumpStep : c->pictureJump;
        return;
    }
    Proc_Break(proc);
}
// Waits out whatever hold time the jump left; at 0 it goes on at once. Scrolling resumes before
// the fade out, so the staff text is already moving when it reappears, and the step returns to 1
// for the second fade.
void Blend_Hold(Proc* proc) {
    BlendProc* b = Blend(proc);
    if (b->hold-- > 0) return;
    ReelOf(proc)->flags &= (u8)~CREDITS_PAUSED;
    b->step = 1;
    Proc_Break(proc);
}
void Blend_FadeOut(Proc* proc) {
    BlendProc* b = Blend(proc);
    if (b->step < kBlendSteps) {
        int k = EndingBlendWeight(b->step++);
        SetBlendConfig(BLEND_ALPHA, k, 16 - k, 0);
        return;
    }
    SetBlendConfig(BLEND_ALPHA, 16, 0, 0);
    // Until this flag is cleared, UpdateStaffReel chooses no other picture and keeps the current
    // one's data unchanged.
    ReelOf(proc)->flags &= (u8)~CREDITS_PENDING;
    Proc_Break(proc);
}

}  // namespace

extern const ProcCmd ProcScr_EndingCredits_BlendCGMaybe[] = {
    PROC_NAME("EndingCreditsBlend"),
    PROC_CALL(Blend_Init),
    PROC_REPEAT(Blend_FadeIn),
    PROC_REPEAT(Blend_Jump),
    PROC_REPEAT(Blend_Hold),
    PROC_REPEAT(Blend_FadeOut),
    PROC_END,
};

// Label 0 is the skip path and falls through into label 5, the shared wait and fade. The
// cross-fade is ended first, before the fade to black starts.
extern const ProcCmd ProcScr_EndingCredits[] = {
    PROC_NAME("EndingCredits"),
    PROC_ONEND(EndingCredits_OnEnd),
    PROC_CALL(EndingCredits_Init),
    PROC_REPEAT(EndingCredits_Loop_Main),
    PROC_LABEL(0),
    PROC_CALL(EndingCredits_EndBlend),
    PROC_SLEEP(1),
    PROC_CALL(EndingCredits_FadeOut),
    PROC_YIELD,
    PROC_CALL(EndingCredits_Closing),
    PROC_YIELD,
    PROC_LABEL(5),
    PROC_REPEAT(EndingCredits_Wait),
    PROC_CALL(EndingCredits_SlowFade),
    PROC_YIELD,
    PROC_SLEEP(30),
    PROC_END,
};

void StartEndingCredits(Proc* parent) { Proc_StartBlocking(ProcScr_EndingCredits, parent); }

// ---- The turn record ----

TurnRecordLine TurnRecordLineFor(int slot, int count, int, int* consumed) {
    TurnRecordLine line{TURN_LINE_END, 0, 0, -1, 0};
    *consumed = 0;
    // The caller's count is limited to the size of the statistics table, so a slot below it can be
    // read.
    if (count > kChapterStatsCount) count = kChapterStatsCount;
    if (slot < count) {
        const ChapterStats* st = GetChapterStats(slot);
        // The low seven bits hold the chapter and the bits above them the turns: 1541 is 12 * 128
        // + 5, chapter 5 in 12 turns.
        int chapter = st->chapterAndTurns & 0x7F;
        line.kind = TURN_LINE_CHAPTER;
        line.chapter = (u8)chapter;
        line.turns = (u16)(st->chapterAndTurns >> 7);
        line.number = (s16)chapter;
        *consumed = 1;
        if (chapter == 0) {
            line.labelMsg = 346;
            line.number = -1;
        } else if (chapter == 5) {
            line.labelMsg = 344;
        } else if (chapter == 21 || chapter == 22 || chapter == 34 || chapter == 35) {
            // These chapters are shown by a label alone; -1 tells PutTurnLine to print no number.
            line.labelMsg = 345;
            line.number = -1;
            // A final chapter played in two parts: its second part's turns, when that slot is used.
            if ((chapter == 21 || chapter == 22) && slot + 1 < count) {
                // With 8 turns here and 6 in the next slot the line shows 14, and consumed becomes
                // 2 so that the second part gets no line of its own. The check on slot + 1 also
                // keeps the next slot from passing count, so the blank line before the total is
                // not missed.
                line.turns = (u16)(line.turns + (GetChapterStats(slot + 1)->chapterAndTurns >> 7));
                *consumed = 2;
            }
        } else {
            line.labelMsg = 343;
        }
        return line;
    }
    // After the chapters come a blank line, the total, another blank and then the end. The blanks
    // and the total consume one slot each, so a caller that adds consumed moves through them
    // although no statistics exist there.
    int past = slot - count;
    if (past == 0 || past == 2) line.kind = TURN_LINE_BLANK;
    else if (past == 1) line.kind = TURN_LINE_TOTAL;
    *consumed = line.kind == TURN_LINE_END ? 0 : 1;
    return line;
}

namespace {

struct TurnRecordProc {
    u8 header[41];
    u8 pad29[3];
    s32 position;    // 0x2C: 1/64 pixel
    s32 speed;       // 0x30
    // Kept apart from lines because a chapter in two parts uses two slots but one line.
    s32 slot;        // 0x34: the next chapter-statistics slot
    u8 count;        // 0x38
    u8 lines;        // 0x39
};
static_assert(offsetof(TurnRecordProc, position) == 0x2C && offsetof(TurnRecordProc, lines) == 0x39 &&
              sizeof(TurnRecordProc) <= sizeof(Proc));
TurnRecordProc* Record(Proc* p) { return reinterpret_cast<TurnRecordProc*>(p); }

// Nine label and name texts serve the lines in turn. Lines are 16 pixels high, so a text is reused
// 144 pixels later, more than the 112-pixel window, when its old line is out of sight.
Text sTurnLabels[9], sTurnNames[9], sTurnSuffix, sTurnChapterLabel;

void TurnRecord_Init(Proc* proc) {
    TurnRecordProc* r = Record(proc);
    r->speed = 32;
    r->position = 0;
    r->slot = 0;
    r->count = (u8)GetNextChapterStatsSlot();
    r->lines = 0;
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    SetPrimaryHBlankHandler(nullptr);
    SetupBackgrounds(nullptr);
    SetDefaultColorEffects();
    ResetText();
    gLCDControlBuffer.dispcnt &= (u16)~0xE000;
    if (const void* pal = Asset("Pal_08A40AD4")) CopyToPaletteBuffer(pal, 14 * 32, 64);
    if (const void* tsa = Asset("Tsa_08A40B14")) CallARM_FillTileRect(BG_GetMapBuffer(3), tsa, 0xE000);
    EnablePaletteSync();
    BG_EnableSyncByMask(8);
}

void TurnRecord_SetupText(Proc*) {
    BG_SetPosition(1, 0, -136);
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 240;
    gLCDControlBuffer.winH[1] = 0;
    gLCDControlBuffer.winV[0] = 136;
    gLCDControlBuffer.winV[1] = 24;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x1C;
    for (Text& t : sTurnLabels) InitText(&t, 5);
    for (Text& t : sTurnNames) InitText(&t, 13);
    InitText(&sTurnSuffix, 4);
    InitText(&sTurnChapterLabel, 2);
    // The suffix and the chapter word are the same on every line that uses them, so they are drawn
    // once here and only placed again later.
    Text_DrawString(&sTurnSuffix, GetStringFromIndex(349));
    Text_SetColor(&sTurnChapterLabel, 3);
    Text_DrawString(&sTurnChapterLabel, GetStringFromIndex(343));
}

void TurnRecord_SetupGfx(Proc* proc) {
    for (int bg = 0; bg < 4; bg++) gLCDControlBuffer.bgcnt[bg].cnt = (u16)((gLCDControlBuffer.bgcnt[bg].cnt & ~3) | bg);
    gLCDControlBuffer.dispcnt |= 0x1F00;
    BG_SetPosition(2, 0, 0);
    BG_SetPosition(3, 0, 0);
    // BG2 is laid over BG3 with weight 6 while BG3 keeps its full 16, so the fog brightens the
    // background instead of replacing it.
    SetBlendConfig(BLEND_ALPHA, 6, 16, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    StartFogBGScroll();
    StartBgm(kSongTurnRecord, nullptr);
    StartLockingFadeFromBlack(4, proc);
}

void PutTurnLine(int line, const TurnRecordLine& l) {
    u16* row = BG_GetMapBuffer(1) + 2 * (line % 16) * 32;
    for (int i = 0; i < 64; i++) row[i] = 0;
    Text* label = &sTurnLabels[line % 9];
    Text* name = &sTurnNames[line % 9];
    // The texts still hold the letters of the line drawn nine lines earlier, so they must be
    // cleared before new ones are drawn.
    ClearText(label);
    ClearText(name);
    if (l.kind == TURN_LINE_CHAPTER) {
        char number[8] = "";
        // Chapter 5 is composed in another order: the shared chapter word, two tiles wide, then
        // the number and its own label. That is why the label moves to column 2 here and sits in
        // column 1 otherwise.
        if (l.chapter == 5) {
            PutText(&sTurnChapterLabel, row + 0);
            snprintf(number, sizeof number, "%d", l.number);
            Text_SetParams(label, 0, 2);
            Text_DrawString(label, number);
            Text_DrawString(label, GetStringFromIndex(l.labelMsg));
            PutText(label, row + 2);
        } else {
            Text_SetParams(label, 0, 0);
            Text_DrawString(label, GetStringFromIndex(l.labelMsg));
            if (l.number >= 0) {
                snprintf(number, sizeof number, " %d", l.number);
                Text_DrawString(label, number);
            }
            PutText(label, row + 1);
        }
        const ChapterData* ch = GetROMChapterStruct(l.chapter);
        Text_SetParams(name, 0, 0);
        if (ch) Text_DrawString(name, GetStringFromIndex(ch->titleMsgId));
        // The number is placed at 13 * 8 - 8 - 2 = 94 of the text's 104 pixels, which keeps the
        // turns in one column whatever the title's length.
        Text_InsertDrawNumberOrBlank(name, 13 * 8 - 8 - 2, 2, l.turns);
        PutText(name, row + 8);
        PutText(&sTurnSuffix, row + 24);
    } else if (l.kind == TURN_LINE_TOTAL) {
        Text_SetParams(name, 0, 3);
        Text_DrawString(name, GetStringFromIndex(351));
        Text_InsertDrawNumberOrBlank(name, 13 * 8 - 8 - 2, 2, GetGameTotalTurnCount());
        PutText(name, row + 12);
    }
    BG_EnableSyncByMask(2);
}

// Positions are in 1/64 pixel, so the speed of 32 moves half a pixel a frame.
void TurnRecord_Loop_Main(Proc* proc) {
    TurnRecordProc* r = Record(proc);
    int y = r->position >> 6;
    BG_SetPosition(1, 0, y - 136);
    if (y % 16 == 0 && y / 16 == r->lines) {
        int consumed = 0;
        TurnRecordLine line = TurnRecordLineFor(r->slot, r->count, 0, &consumed);
        if (line.kind == TURN_LINE_END) {
            Proc_Break(proc);
            return;
        }
        PutTurnLine(r->lines, line);
        r->slot += consumed;
        r->lines++;
    }
    r->position += r->speed;
    // Holding A doubles the speed to 64, exactly one pixel a frame. This is the fastest at which y
    // still takes every value, as the test above needs.
    if (gKeyStatusPtr->heldKeys & A_BUTTON) r->position += r->speed;
}

void TurnRecord_FadeOut(Proc* proc) { StartLockingFadeToBlack(4, proc); }
void TurnRecord_EndFog(Proc*) { EndFogBGScroll(); }

}  // namespace

extern const ProcCmd gProcScr_EndingTurnRecord[] = {
    PROC_NAME("EndingTurnRecord"),
    PROC_CALL(TurnRecord_Init),
    PROC_CALL(TurnRecord_SetupText),
    PROC_CALL(TurnRecord_SetupGfx),
    PROC_YIELD,
    PROC_REPEAT(TurnRecord_Loop_Main),
    PROC_SLEEP(120),
    PROC_CALL(TurnRecord_FadeOut),
    PROC_YIELD,
    PROC_CALL(TurnRecord_EndFog),
    PROC_SLEEP(60),
    PROC_END,
};

void StartEndingTurnRecordScreen(Proc* parent) { Proc_StartBlocking(gProcScr_EndingTurnRecord, parent); }

// ---- The fin screen ----

namespace {

void Fin_Init(Proc* proc) {
    SetupBackgrounds(nullptr);
    if (const void* pal = Asset("Pal_FinScreen")) CopyToPaletteBuffer(pal, 14 * 32, 32);
    EnablePaletteSync();
    if (const void* img = Asset("Img_FinScreen")) DecompressBounded(img, HlvPtr<void>(0x06001000), 0x3000);
    // 0xE080 is tile 128 in palette 14, matching the image unpacked at 0x1000 (128 * 32 bytes) and
    // the palette loaded above.
    if (const void* tsa = Asset("Tsa_FinScreen")) CallARM_FillTileRect(BG_GetMapBuffer(2), tsa, 0xE080);
    BG_EnableSyncByMask(4);
    StartBgmExt(kSongFin, 7, nullptr);
    SetDefaultColorEffects();
    StartLockingFadeFromBlack(4, proc);
}
// Only a newly pressed key counts, so a button still held from an earlier screen does not dismiss
// this one.
void Fin_WaitKey(Proc* proc) {
    if (gKeyStatusPtr->newKeys & (A_BUTTON | START_BUTTON)) Proc_Break(proc);
}
void Fin_FadeOut(Proc* proc) {
    Sound_FadeOutBGM(4);
    StartLockingFadeToBlack(4, proc);
}
// Leaves the listed layers fully darkened, so nothing flashes up once the fade has ended and
// before the next screen sets its own effects.
void Fin_End(Proc*) {
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
}

}  // namespace

extern const ProcCmd gProcScr_FinScreen[] = {
    PROC_NAME("FinScreen"),
    PROC_SLEEP(30),
    PROC_CALL(Fin_Init),
    PROC_YIELD,
    PROC_REPEAT(Fin_WaitKey),
    PROC_CALL(Fin_FadeOut),
    PROC_YIELD,
    PROC_SLEEP(60),
    PROC_CALL(Fin_End),
    PROC_END,
};

void StartFinScreen(Proc* parent) { Proc_StartBlocking(gProcScr_FinScreen, parent); }

// ---- The ending's event routines ----

void EvAsm_StartEndingCredits(EventEngineProc* engine) { StartEndingCredits(reinterpret_cast<Proc*>(engine)); }
// The event engine itself is passed as the parent, and the record starts as its blocking child, so
// the event script goes on only after the record has ended.
void EvAsm_StartEndingTurnRecord(EventEngineProc* engine) {
    StartEndingTurnRecordScreen(reinterpret_cast<Proc*>(engine));
}

// Three event commands call these; they do nothing.
void EndingNop_EventCC() {}
void EndingNop_EventCD() {}
void EndingNop_WmSkip() {}
