// The map interface's help boxes. One task draws the box every frame, gliding between a start
// and a final rectangle; building a box for an entry measures its message, sizes the box by
// the item's kind and places it beside the point. The move controller walks a table of linked
// entries with the direction keys and rebuilds the box after each move.
#include "game/ui/helpbox.h"
#include "game/bmap/item.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"

// Shows help text in a box that grows out of its entry's point, retargets while open and shrinks
// away when closed. Starting a box fills in the entry, lets its populate hook choose the item and
// message, measures that message, and only then works out size and position. From then on the task
// blends the start and final rectangles by its timer on every frame and stores the result as the
// current rectangle, where a later start picks up. The move controller is a separate task that
// blocks its parent and drives the box through the same start and close calls. Entry coordinates
// are offset by a shared origin counted in 8-pixel tiles, so whoever starts a box has to set that
// origin too.
static_assert(sizeof(HelpBoxInfo) == 28);

namespace {

enum : int {
    kSongHelpBoxOpen = 112,
    kSongHelpBoxClose = 113,
    kSongHelpBoxMove = 103,
    // Shared by the box script and CloseHelpBox, which jumps to it; the two must agree.
    kLabelClose = 99,
    kBoxStartW = 32,
    kBoxStartH = 16,
    kBoxMaxW = 192,
};

// Used for the box task and for the move controller alike: the controller keeps its current entry
// and last key in the same info and moveKey fields.
HelpBoxProc* AsBox(Proc* proc) { return reinterpret_cast<HelpBoxProc*>(proc); }
Proc* AsProc(HelpBoxProc* box) { return reinterpret_cast<Proc*>(box); }
HelpBoxProc* FindBox() { return AsBox(Proc_Find(gProcScr_HelpBox)); }

void HelpBox_OnOpen(Proc* proc) {
    // Locking the prompt's task stops its idle drawing while the box is up; both HelpBox_OnClose
    // and EndHelpBox release it.
    if (Proc* prompt = Proc_Find(gProcScr_HelpPromptSpr)) prompt->lockCount = 1;
    if (!AsBox(proc)->noLabel) PlayUiSoundEffect(kSongHelpBoxOpen);
}

// Draws before counting, so the first frame shows the start rectangle. At timerMax the timer stays
// put and the box keeps being drawn; nothing here ends the loop, only the jump to the close label
// or ending the task.
void HelpBox_OnLoop(Proc* proc) {
    HelpBoxProc* box = AsBox(proc);
    UpdateHelpBoxDisplay(box, INTERPOLATE_RCUBIC);
    if (box->timer < box->timerMax) box->timer++;
}

void HelpBox_OnClose(Proc* proc) {
    HelpBoxProc* box = AsBox(proc);
    if (Proc* prompt = Proc_Find(gProcScr_HelpPromptSpr)) prompt->lockCount = 0;
    if (box->noLabel) return;
    PlayUiSoundEffect(kSongHelpBoxClose);
    // After a move the start rectangle is the previous entry's box, so it is reset here to make
    // the box shrink into the entry it now describes. A noLabel box has returned above and shrinks
    // to the start it already had.
    ResetHelpBoxInitSize(box);
    if (box->info) SetHelpBoxInitPosition(box, box->info->xDisplay, box->info->yDisplay);
}

// Runs the blend backwards at three times the opening speed. With the timer at 12 it draws 12, 9,
// 6, 3 and 0, then goes negative and ends the task.
void HelpBox_WaitClose(Proc* proc) {
    HelpBoxProc* box = AsBox(proc);
    UpdateHelpBoxDisplay(box, INTERPOLATE_LINEAR);
    box->timer -= 3;
    if (box->timer < 0) Proc_Break(proc);
}

// The widest line and the total height of the message, in the talk glyphs.
void MeasureMessage(int mid, int* width, int* height) {
    SetTextFontGlyphs(1);
    GetStringTextBox(GetStringFromIndex(mid), width, height);
    SetTextFontGlyphs(0);
}

void StartText(HelpBoxProc* box) {
    ClearHelpBoxText();
    StartHelpBoxTextInit(box->item, box->mid);
}

// ---- Move controller ----

void HbMoveCtrl_OnInitBox(Proc* proc) {
    HelpBoxProc* ctrl = AsBox(proc);
    // Cleared before the redirect hook runs, so on this pass the hook sees no key. After a move it
    // has already run once from Relocate with the key that was pressed.
    ctrl->moveKey = 0;
    if (ctrl->info->redirect) ctrl->info->redirect(proc);
    StartHelpBoxExt(ctrl->info, 0);
}

void HbMoveCtrl_OnIdle(Proc* proc) {
    HelpBoxProc* ctrl = AsBox(proc);
    DisplayUiHand(ctrl->info->xDisplay + sHbOrigin.x * 8, ctrl->info->yDisplay + sHbOrigin.y * 8);
    const u16 repeated = gKeyStatusPtr->repeatedKeys;
    bool moved = false;
    if (repeated & DPAD_UP) moved |= TryRelocateHbUp(proc) != 0;
    if (repeated & DPAD_DOWN) moved |= TryRelocateHbDown(proc) != 0;
    if (repeated & DPAD_LEFT) moved |= TryRelocateHbLeft(proc) != 0;
    if (repeated & DPAD_RIGHT) moved |= TryRelocateHbRight(proc) != 0;
    // Closing takes priority over a move made in the same frame: the box is not rebuilt for the
    // new entry.
    if (gKeyStatusPtr->newKeys & (B_BUTTON | R_BUTTON)) {
        Proc_Break(proc);
        return;
    }
    if (moved) {
        PlayUiSoundEffect(kSongHelpBoxMove);
        Proc_Goto(proc, 0);
    }
}

void CallCloseHelpBox(Proc*) { CloseHelpBox(); }

// A null link means there is no neighbour, and the entry stays. Otherwise info and moveKey are
// stored before the redirect hook is called, because the hook receives only the task and has to
// find both there.
int Relocate(Proc* proc, const HelpBoxInfo* to, int key) {
    if (!to) return 0;
    HelpBoxProc* ctrl = AsBox(proc);
    ctrl->info = to;
    ctrl->moveKey = (u16)key;
    if (to->redirect) to->redirect(proc);
    return 1;
}

// ---- Help prompt ----

struct HelpPromptProc {
    u8 header[41];
    u8 pad29[3];
    s16 x, y;       // 0x2C
    u16 attr2;      // 0x30
};
static_assert(sizeof(HelpPromptProc) <= 108);

const u16 sSprite_MetaHelp[] = {2, 0x4000, 0x4000, 11, 0x8000, 32, 15};

void HelpPrompt_OnIdle(Proc* proc) {
    HelpPromptProc* p = reinterpret_cast<HelpPromptProc*>(proc);
    PutSprite(0, p->x, p->y, sSprite_MetaHelp, p->attr2);
}

}  // namespace

const ProcCmd gProcScr_HelpBox[] = {
    PROC_NAME("HelpBox"),
    PROC_YIELD,
    PROC_CALL(HelpBox_OnOpen),
    PROC_REPEAT(HelpBox_OnLoop),
    PROC_LABEL(kLabelClose),
    PROC_CALL(HelpBox_OnClose),
    PROC_REPEAT(HelpBox_WaitClose),
    PROC_END,
};

// The initial sleep gives StartMovingHelpBoxExt time to store the entry and origin. Label 0 is the
// rebuild point that HbMoveCtrl_OnIdle returns to after each move.
const ProcCmd gProcScr_HelpBoxMoveCtrl[] = {
    PROC_NAME("HelpBoxMoveCtrl"),
    PROC_SLEEP(1),
    PROC_LABEL(0),
    PROC_CALL(HbMoveCtrl_OnInitBox),
    PROC_REPEAT(HbMoveCtrl_OnIdle),
    PROC_CALL(CallCloseHelpBox),
    PROC_END,
};

const ProcCmd gProcScr_HelpPromptSpr[] = {
    PROC_NAME("HelpPromptSpr"),
    PROC_YIELD,
    PROC_REPEAT(HelpPrompt_OnIdle),
    PROC_END,
};

int GetHelpBoxItemInfoKind(int item) {
    if (item == kHelpBoxSaveSlotItem) return HB_EXTINFO_SAVEINFO;
    const u32 attributes = GetItemAttributes(item);
    // Tested first, so an item with this bit gets the plain layout even if its weapon or staff bit
    // is set.
    if (attributes & 0x400) return HB_EXTINFO_NONE;
    if (attributes & 0x001) return HB_EXTINFO_WEAPON;
    if (attributes & 0x004) return HB_EXTINFO_STAFF;
    return HB_EXTINFO_NONE;
}

void SetHelpBoxInitPosition(HelpBoxProc* box, int x, int y) {
    box->xStart = (s16)(x + sHbOrigin.x * 8);
    box->yStart = (s16)(y + sHbOrigin.y * 8);
}

void ResetHelpBoxInitSize(HelpBoxProc* box) {
    box->wStart = kBoxStartW;
    box->hStart = kBoxStartH;
}

void ApplyHelpBoxContentSize(HelpBoxProc* box, int textWidth, int textHeight) {
    // Rounds up to a multiple of 16: 96 stays 96, 97 becomes 112. The mask keeps only the low
    // byte, so this holds for text up to 240 wide.
    int w = (textWidth + 15) & 0xF0;
    int h = textHeight;
    switch (box->item ? GetHelpBoxItemInfoKind(box->item) : HB_EXTINFO_NONE) {
    case HB_EXTINFO_WEAPON:
        if (w < 144) w = 144;
        // The extra height makes room for the item's details: one 16-pixel row if the
        // description's length is 8 or less, two if it is longer.
        h = GetStringTextLen(GetStringFromIndex(box->mid)) > 8 ? textHeight + 32 : textHeight + 16;
        break;
    case HB_EXTINFO_STAFF:
        if (w < 96) w = 96;
        h = textHeight + 16;
        break;
    case HB_EXTINFO_SAVEINFO:
        w = 128;
        h = textHeight + 16;
        break;
    default:
        break;
    }
    box->wFinal = (s16)w;
    box->hFinal = (s16)h;
}

void ApplyHelpBoxPosition(HelpBoxProc* box, int x, int y) {
    // The drawing never makes a box wider than 192; it is placed at the width it is drawn.
    const int w = box->wFinal > (int)kBoxMaxW ? (int)kBoxMaxW : box->wFinal;
    const int h = box->hFinal;
    const int px = x + sHbOrigin.x * 8, py = y + sHbOrigin.y * 8;
    // The box starts left of the point by a sixth of its framed width plus 16, then is pushed back
    // inside the 240-pixel screen. For w 96 and px 200: 200 - 18 - 16 = 166, and 166 + 112 passes
    // 240, so fx becomes 128.
    int fx = px - (w + 16) / 6 - 16;
    if (fx < 0) fx = 0;
    if (fx + w + 16 > 240) fx = 224 - w;
    const int fy = (py + 16) + h + 16 <= 160 ? py + 16 : py - 16 - h;
    // The stored corner is that of the inner area, 8 pixels inside the frame.
    box->xFinal = (s16)(fx + 8);
    box->yFinal = (s16)(fy + 8);
}

void UpdateHelpBoxDisplay(HelpBoxProc* box, int mode) {
    box->x = (s16)Interpolate(mode, box->xStart, box->xFinal, box->timer, box->timerMax);
    box->y = (s16)Interpolate(mode, box->yStart, box->yFinal, box->timer, box->timerMax);
    box->w = (s16)Interpolate(mode, box->wStart, box->wFinal, box->timer, box->timerMax);
    box->h = (s16)Interpolate(mode, box->hStart, box->hFinal, box->timer, box->timerMax);
    DisplayHelpBoxObj(box->x, box->y, box->w, box->h, box->noLabel);
}

void StartHelpBoxExt(const HelpBoxInfo* info, int noLabel) {
    HelpBoxProc* box = FindBox();
    if (box) {
        // An open box starts its new glide from the rectangle last drawn, even halfway through
        // another glide, so it never jumps. Its noLabel setting is kept.
        box->xStart = box->x;
        box->yStart = box->y;
        box->wStart = box->w;
        box->hStart = box->h;
    } else {
        box = AsBox(Proc_Start(gProcScr_HelpBox, PROC_TREE(3)));
        box->noLabel = (u8)noLabel;
        box->info = info;
        SetHelpBoxInitPosition(box, info->xDisplay, info->yDisplay);
        ResetHelpBoxInitSize(box);
        box->x = box->xStart, box->y = box->yStart, box->w = box->wStart, box->h = box->hStart;
    }
    box->info = info;
    box->timer = 0;
    box->timerMax = kHelpBoxTimerLimit;
    // Cleared because a reused box may still hold the last entry's item; the populate hook, which
    // must run before measuring, can set it and replace mid.
    box->item = 0;
    box->mid = info->msg;
    if (info->populate) info->populate(AsProc(box));
    int w = 0, h = 0;
    MeasureMessage(box->mid, &w, &h);
    ApplyHelpBoxContentSize(box, w, h);
    ApplyHelpBoxPosition(box, info->xDisplay, info->yDisplay);
    StartText(box);
    sLastHbi = info;
}

// Fills the one shared entry used for boxes outside a linked table. The coordinates are stored as
// bytes, and the origin is zeroed so that they count as screen pixels rather than being shifted by
// an earlier moving box's origin.
static void FillMutable(int x, int y, int mid, void (*populate)(Proc*)) {
    sMutableHbi.adjUp = sMutableHbi.adjDown = sMutableHbi.adjLeft = sMutableHbi.adjRight = nullptr;
    sMutableHbi.xDisplay = (u8)x;
    sMutableHbi.yDisplay = (u8)y;
    sMutableHbi.msg = (u16)mid;
    sMutableHbi.redirect = nullptr;
    sMutableHbi.populate = populate;
    sHbOrigin.x = sHbOrigin.y = 0;
}

void StartHelpBox(int x, int y, int msgId) {
    FillMutable(x, y, msgId, nullptr);
    StartHelpBoxExt(&sMutableHbi, 0);
}

void StartItemHelpBox(int x, int y, int item) {
    // The item travels in the msg field until HbPopulate_AutoItem splits it into item and
    // description.
    FillMutable(x, y, item, HbPopulate_AutoItem);
    StartHelpBoxExt(&sMutableHbi, 0);
}

void StartHelpBox_NoHelpSprite(int x, int y, int msgId) {
    if (x < 0 && y < 0) {
        x = GetUiHandPrevDisplayX();
        y = GetUiHandPrevDisplayY();
    }
    FillMutable(x, y, msgId, nullptr);
    StartHelpBoxExt(&sMutableHbi, 1);
}

void StartHelpBoxExt_NoHelpSprite(int x, int y, int msgId) {
    // A box already open would otherwise stay on screen with no way to close it.
    EndHelpBox();
    if (x < 0 && y < 0) {
        x = GetUiHandPrevDisplayX();
        y = GetUiHandPrevDisplayY();
    }
    HelpBoxProc* box = AsBox(Proc_Start(gProcScr_HelpBox, PROC_TREE(3)));
    box->noLabel = 1;
    box->info = nullptr;
    box->timer = 0;
    box->timerMax = kHelpBoxTimerLimit;
    box->item = 0;
    box->mid = (u16)msgId;
    int w = 0, h = 0;
    MeasureMessage(box->mid, &w, &h);
    ResetHelpBoxInitSize(box);
    ApplyHelpBoxContentSize(box, w, h);
    // Start and final corners are equal, so only the size animates. The point is used as given,
    // without the origin or any fitting to the screen.
    box->xStart = box->xFinal = (s16)(x + 8);
    box->yStart = box->yFinal = (s16)(y + 8);
    box->x = box->xStart, box->y = box->yStart, box->w = box->wStart, box->h = box->hStart;
    StartText(box);
}

// Begins the closing animation, so the task lives on for some frames; EndHelpBox removes it at
// once. Both return 0 if no box is open.
int CloseHelpBox() {
    HelpBoxProc* box = FindBox();
    if (!box) return 0;
    ClearHelpBoxText();
    Proc_Goto(AsProc(box), kLabelClose);
    return 1;
}

int EndHelpBox() {
    HelpBoxProc* box = FindBox();
    if (!box) return 0;
    ClearHelpBoxText();
    // The prompt comes back as when the box closes.
    if (Proc* prompt = Proc_Find(gProcScr_HelpPromptSpr)) prompt->lockCount = 0;
    Proc_End(AsProc(box));
    return 1;
}

void StartMovingHelpBox(const HelpBoxInfo* info, Proc* parent) { StartMovingHelpBoxExt(info, parent, 0, 0); }

void StartMovingHelpBoxExt(const HelpBoxInfo* info, Proc* parent, int originX, int originY) {
    HelpBoxProc* ctrl = AsBox(Proc_StartBlocking(gProcScr_HelpBoxMoveCtrl, parent));
    ctrl->info = info;
    ctrl->moveKey = 0;
    sHbOrigin.x = (s16)originX;
    sHbOrigin.y = (s16)originY;
}

int TryRelocateHbUp(Proc* ctrl) { return Relocate(ctrl, AsBox(ctrl)->info->adjUp, DPAD_UP); }
int TryRelocateHbDown(Proc* ctrl) { return Relocate(ctrl, AsBox(ctrl)->info->adjDown, DPAD_DOWN); }
int TryRelocateHbLeft(Proc* ctrl) { return Relocate(ctrl, AsBox(ctrl)->info->adjLeft, DPAD_LEFT); }
int TryRelocateHbRight(Proc* ctrl) {
    const HelpBoxInfo* info = AsBox(ctrl)->info;
    if (info == &gHelpInfo_Ss1CharName) {
        // With a unit whose first item slot is empty, moving right from this entry is refused.
        const Unit* unit = gStatScreen.unit;
        if (unit && unit->items[0] == 0) return 0;
    }
    return Relocate(ctrl, info->adjRight, DPAD_RIGHT);
}

void HbPopulate_AutoItem(Proc* proc) {
    HelpBoxProc* box = AsBox(proc);
    box->item = box->info->msg;
    box->mid = box->item == kHelpBoxSaveSlotItem ? 0 : (u16)GetItemDescId(box->item);
}

void StartHelpPromptSprite(int x, int y, int palette, Proc* parent) {
    // The 16 background palettes of 32 bytes come first, so sprite palette 3 lands at byte 608;
    // attr2 carries the same number in its top four bits, 0x3000.
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalMapBattleInfoNum), (16 + palette) * 32, 32);
    Proc* proc = Proc_Find(gProcScr_HelpPromptSpr);
    // A prompt already running is only moved and recoloured; the parent argument matters just when
    // a new one is started.
    if (!proc) proc = Proc_Start(gProcScr_HelpPromptSpr, parent ? parent : PROC_TREE(3));
    HelpPromptProc* p = reinterpret_cast<HelpPromptProc*>(proc);
    p->x = (s16)x;
    p->y = (s16)y;
    p->attr2 = (u16)(palette << 12);
}

void EndHelpPromptSprite() { Proc_EndEach(gProcScr_HelpPromptSpr); }
