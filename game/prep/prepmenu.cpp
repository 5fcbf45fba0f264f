// The preparation menu widget and the chapter banner's digits.
#include "game/prep/prepmenu.h"
#include <cstring>
#include "game/worldmap/gmap.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/engine/talk.h"
#include "game/worldmap/gmap.h"
#include "game/bmap/sms.h"
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/prep/prepatmenu.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

constexpr int kSongCursor = 102, kSongChoose = 106, kSongBack = 107, kSongRefused = 108;
// The menu's states, used as script labels. Drawing the hand and taking input are separate states,
// so a menu can be on the screen during a fade without reacting to keys.
constexpr int kLabelShowHand = 0, kLabelInput = 1, kLabelFrozen = 2, kLabelEnd = 10;
constexpr int kEntryTextTiles = 7;
constexpr int kPrepBannerSprites = 12;   // digits 0-9, the X, the zero digit

PrepMenuProc* Menu(Proc* proc) { return reinterpret_cast<PrepMenuProc*>(proc); }

// Empties the menu before any setter runs. The position is not touched here; StartPrepScreenMenu
// sets it to (0, 0) and the drawing functions set the real one.
void PrepMenu_Init(Proc* proc) {
    PrepMenuProc* m = Menu(proc);
    for (auto& e : m->entries) e = nullptr;
    m->hand = 0;
    m->count = 0;
    m->onB = nullptr;
    m->onStart = nullptr;
    m->onEnd = nullptr;
    m->helpOpen = 0;
    ResetSysHandCursor(proc);
    DisplaySysHandCursorTextShadow(0x600, 1);
}

void ShowHand(const PrepMenuProc* m) {
    ShowSysHandCursor(PrepMenuHandX(m->column), PrepMenuHandY(m->row, m->hand), 6, 0x400);
}

void PrepMenu_ShowActiveHand(Proc* proc) { ShowHand(Menu(proc)); }
void PrepMenu_ShowFrozenHand(Proc* proc) { ShowHand(Menu(proc)); }

// An entry without a help message opens nothing, so R on it has no effect. The box is placed at
// the hand's position, and helpOpen switches the key handling in PrepMenu_CtrlLoop.
void OpenHelpFor(PrepMenuProc* m) {
    PrepMenuEntryProc* e = m->entries[m->hand];
    if (!e || !e->helpMsg) return;
    LoadHelpBoxGfx(nullptr, -1);
    StartHelpBoxAtPos(PrepMenuHandX(m->column), PrepMenuHandY(m->row, m->hand), (int)e->helpMsg);
    m->helpOpen = 1;
}

// One frame of input. While the help box is open, B or R closes it and A and START do nothing,
// because their tests hang on the other side of the first condition. The d-pad works in both
// cases.
void PrepMenu_CtrlLoop(Proc* proc) {
    PrepMenuProc* m = Menu(proc);
    u16 keys = gKeyStatusPtr->newKeys;
    if (m->helpOpen) {
        if (keys & (B_BUTTON | R_BUTTON)) {
            CloseHelpBoxAlt();
            m->helpOpen = 0;
            return;
        }
    } else if (keys & R_BUTTON) {
        OpenHelpFor(m);
        return;
    } else if (keys & A_BUTTON) {
        // A menu without entries gives a null entry here, which is refused like a greyed one or
        // one without a callback.
        PrepMenuEntryProc* e = m->count ? m->entries[m->hand] : nullptr;
        if (!e || (e->grey & 1) || !e->onSelect) {
            PlayUiSoundEffect(kSongRefused);
            return;
        }
        // The input is switched off before the callback, as for B below. A callback that ends the
        // menu then has the last word, and one that leaves it open, such as for Options, leaves it
        // without input.
        Proc_Goto(proc, kLabelShowHand);
        e->onSelect(m->parent);
        PlayUiSoundEffect(kSongChoose);
        return;
    } else if (keys & B_BUTTON) {
        if (!m->onB) return;
        // Input off before the callback runs: a callback that ends the menu sends it to its
        // end label, and that must not be undone (the hand would stay drawn).
        Proc_Goto(proc, kLabelShowHand);
        if (m->onB(m->parent)) {
            PlayUiSoundEffect(kSongBack);
        } else {
            Proc_Goto(proc, kLabelInput);
            PlayUiSoundEffect(kSongRefused);
        }
        return;
    } else if (keys & START_BUTTON) {
        if (!m->onStart) return;
        // As with B, the callback's result decides: 0 turns the input on again with the refusal
        // sound, anything else leaves the menu in the state the callback chose.
        Proc_Goto(proc, kLabelShowHand);
        if (m->onStart(m->parent)) {
            PlayUiSoundEffect(kSongChoose);
        } else {
            Proc_Goto(proc, kLabelInput);
            PlayUiSoundEffect(kSongRefused);
        }
        return;
    }
    int hand = m->hand;
    u16 rep = gKeyStatusPtr->repeatedKeys;
    // Holding a direction repeats the step but stops at the end of the list; wrapping takes a
    // fresh press. With four entries, holding up rests at entry 0, and pressing up again from
    // there goes to entry 3.
    if (m->count > 0 && (rep & DPAD_UP)) {
        if (hand > 0) hand--;
        else if (keys & DPAD_UP) hand = m->count - 1;
    } else if (m->count > 0 && (rep & DPAD_DOWN)) {
        if (hand < m->count - 1) hand++;
        else if (keys & DPAD_DOWN) hand = 0;
    }
    if (hand != m->hand) {
        m->hand = (u8)hand;
        PlayUiSoundEffect(kSongCursor);
        // An open help box follows the hand by being started again for the new entry.
        if (m->helpOpen) OpenHelpFor(m);
    }
    ShowHand(m);
}

// Runs however the task ends, through its end label or through Proc_EndEach. The entry tasks go
// first, then the owner is told through onEnd.
void PrepMenu_OnEnd(Proc* proc) {
    PrepMenuProc* m = Menu(proc);
    for (auto& e : m->entries)
        if (e) {
            Proc_End(reinterpret_cast<Proc*>(e));
            e = nullptr;
        }
    if (m->onEnd) m->onEnd(m->parent);
}

// A background map is 32 tiles wide, so column 12 in row 3 is entry 108.
u16* MapAt(int bg, int column, int row) { return BG_GetMapBuffer(bg) + row * 32 + column; }

void DrawLabels(PrepMenuProc* m) {
    // A menu of one entry shows its frame only.
    if (m->count < 2) return;
    for (int i = 0; i < m->count; i++) {
        PrepMenuEntryProc* e = m->entries[i];
        // Entries are two rows apart, starting one row below the frame's top. With the menu at
        // column 10, row 2, four labels land in column 12 on rows 3, 5, 7 and 9. A greyed entry
        // gets text colour 1.
        PutDrawText(&e->text, MapAt(0, m->column + 2, m->row + 1 + 2 * i), (e->grey & 1) ? 1 : 0, 0, kEntryTextTiles,
                    GetStringFromIndex((int)e->labelMsg));
    }
}

}  // namespace

// clang-format off
const ProcCmd ProcScr_PrepScreenMenuDummyItem[] = {
    PROC_BLOCK,
    PROC_END,
};

// After the setup the task rests in kLabelShowHand, where the hand is drawn and keys are ignored,
// until EnablePrepScreenMenu moves it to kLabelInput. Each state repeats until a Proc_Goto from a
// key, a callback or one of the functions below. kLabelEnd ends the task, which runs
// PrepMenu_OnEnd.
const ProcCmd ProcScr_PrepMenu[] = {
    PROC_NAME("PrepMenu"),
    PROC_ONEND(PrepMenu_OnEnd),
    PROC_CALL(PrepMenu_Init),
    PROC_YIELD,
PROC_LABEL(kLabelShowHand),
    PROC_REPEAT(PrepMenu_ShowActiveHand),
PROC_LABEL(kLabelInput),
    PROC_REPEAT(PrepMenu_CtrlLoop),
PROC_LABEL(kLabelFrozen),
    PROC_REPEAT(PrepMenu_ShowFrozenHand),
PROC_LABEL(kLabelEnd),
    PROC_END,
};
// clang-format on

PrepMenuProc* FindPrepScreenMenu() { return Menu(Proc_Find(ProcScr_PrepMenu)); }
int PrepScreenMenuExists() { return FindPrepScreenMenu() != nullptr; }

// An older menu is ended first, since the other functions find the menu by its script and expect
// one at most. The task hangs on tree 3 and not on the parent, so it does not end with the parent;
// the parent is kept as the argument for the callbacks.
void StartPrepScreenMenu(Proc* parent) {
    Proc_EndEach(ProcScr_PrepMenu);
    // The script's first step (run at the start) clears the entries and callbacks.
    PrepMenuProc* m = Menu(Proc_Start(ProcScr_PrepMenu, PROC_TREE(3)));
    m->parent = parent;
    m->column = 0;
    m->row = 0;
}

// Changes the entry with this id, or appends a new one if there is none. Returns 0 if no menu is
// open or it is full. The id is stored in a byte, so it must lie between 0 and 255 to be found
// again. The frame does not grow by itself, so add the entries before drawing it.
int SetPrepScreenMenuItem(int id, PrepMenuSelectFunc onSelect, int grey, int labelMsg, int helpMsg) {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return 0;
    PrepMenuEntryProc* e = nullptr;
    for (int i = 0; i < m->count; i++)
        if (m->entries[i]->id == id) e = m->entries[i];
    if (!e) {
        if (m->count >= kPrepMenuMaxEntries) {
            PORT_LOG_LIMITED(4, "[prep] menu entry %d refused: the menu holds %d entries\n", id, kPrepMenuMaxEntries);
            return 0;
        }
        // The entry is a child task of the menu whose script just blocks; it serves as storage for
        // the label's text and settings until PrepMenu_OnEnd ends it.
        e = reinterpret_cast<PrepMenuEntryProc*>(Proc_Start(ProcScr_PrepScreenMenuDummyItem, reinterpret_cast<Proc*>(m)));
        InitText(&e->text, kEntryTextTiles);
        m->entries[m->count++] = e;
    }
    e->onSelect = onSelect;
    e->grey = (u8)(grey ? 1 : 0);
    e->labelMsg = (u32)labelMsg;
    e->helpMsg = (u32)helpMsg;
    e->id = (u8)id;
    return 1;
}

void SetPrepScreenMenuOnBPress(PrepMenuKeyFunc fn) {
    if (PrepMenuProc* m = FindPrepScreenMenu()) m->onB = fn;
}
void SetPrepScreenMenuOnStartPress(PrepMenuKeyFunc fn) {
    if (PrepMenuProc* m = FindPrepScreenMenu()) m->onStart = fn;
}
void SetPrepScreenMenuOnEnd(PrepMenuEndFunc fn) {
    if (PrepMenuProc* m = FindPrepScreenMenu()) m->onEnd = fn;
}

// An id that no entry has leaves the hand where it is, so the entries must be added before this
// call.
void SetPrepScreenMenuSelectedItem(int id) {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return;
    for (int i = 0; i < m->count; i++)
        if (m->entries[i]->id == id) m->hand = (u8)i;
}

// Returns the id of the entry under the hand, not its place in the list, and 0 if there is no menu
// or no entry.
int GetActivePrepMenuItemIndex() {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m || !m->count) return 0;
    return m->entries[m->hand]->id;
}

void DrawPrepScreenMenuFrameAt(int column, int row) {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return;
    m->column = (s16)column;
    m->row = (s16)row;
    // Two rows for each entry and two for the border: four entries give a frame 10 rows high.
    DrawUiFrame2(column, row, 10, 2 * m->count + 2, 0);
    DrawLabels(m);
    BG_EnableSyncByMask(0x3);
}

// Moves the labels and the hand without drawing a frame, so background 0 alone is synced.
// DrawPrepScreenMenuFrameAt syncs 0 and 1.
void SetPrepScreenMenuPosition(int column, int row) {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return;
    m->column = (s16)column;
    m->row = (s16)row;
    DrawLabels(m);
    BG_EnableSyncByMask(0x1);
}

// Clears the area worked out from the current position and number of entries. Both must still be
// those the frame was drawn with, or parts of it stay behind.
void ResetPrepMenuScreen() {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return;
    // The whole frame goes, its tenth column too: a column left behind stayed on the map as a bar.
    ClearUiFrame(BG_GetMapBuffer(0), m->column, m->row, 10, 2 * m->count + 2);
    ClearUiFrame(BG_GetMapBuffer(1), m->column, m->row, 10, 2 * m->count + 2);
    BG_EnableSyncByMask(0x3);
}

void EndPrepScreenMenu() {
    PrepMenuProc* m = FindPrepScreenMenu();
    if (!m) return;
    ResetPrepMenuScreen();
    // The task ends when its script next runs, not within this call, so PrepScreenMenuExists can
    // still return 1 right afterwards.
    Proc_Goto(reinterpret_cast<Proc*>(m), kLabelEnd);
}

void EnablePrepScreenMenu() {
    if (PrepMenuProc* m = FindPrepScreenMenu()) Proc_Goto(reinterpret_cast<Proc*>(m), kLabelInput);
}

void ShowPrepScreenMenuFrozenHand() {
    if (PrepMenuProc* m = FindPrepScreenMenu()) Proc_Goto(reinterpret_cast<Proc*>(m), kLabelFrozen);
}

// Tile positions turned into pixels. For a menu at column 10, row 2, the hand is at x 92, and at y
// 24 for entry 0 and y 72 for entry 3.
int PrepMenuHandX(int column) { return 8 * column + 12; }
int PrepMenuHandY(int row, int entry) { return 8 * (row + 2 * entry + 1); }

// ---- The chapter banner ----

PrepBannerPieces GetPrepChapterBannerPieces(int n, int kind) {
    PrepBannerPieces p{};
    bool shifted = kind == 3;
    int half = (n & 0xFF) / 2;
    p.hasX = n & 1;
    int shift = p.hasX && !shifted ? -4 : 0;
    p.bannerX = (shifted ? 4 : 0) + shift;
    // Tens digit of two-digit numbers, else the zero digit. A byte of 240 or more would index
    // past the twelve sprites: its tens wrap to a digit.
    int tens = half / 10;
    // Numbers above 19 have a half of at least 10 and so a real tens digit; 9 shows the zero digit
    // and a 4. For 240 the half is 120 and its tens, 12, become 2.
    p.tens = (n & 0xFF) > 19 ? (tens < kPrepBannerSprites ? tens : tens % 10) : 11;
    p.ones = half % 10;
    p.tensX = (shifted ? 44 : 48) + shift;
    p.onesX = (shifted ? 52 : 56) + shift;
    p.xX = shifted ? 56 : 60;
    return p;
}

// The order matters: the chapter ranges 36 to 45 and 46 to 55 win over active monsters, and those
// win over the four single chapters. Kind 0 draws no chapter banner.
int GetPrepBannerKind(int chapter) {
    if (chapter >= 36 && chapter <= 45) return 2;
    if (chapter >= 46 && chapter <= 55) return 3;
    if (IsChapterMonsterSpawnActive(chapter)) return 4;
    if (chapter == 21 || chapter == 22 || chapter == 34 || chapter == 35) return 0;
    return 1;
}

// Looks an asset up and logs a missing one once per name, for up to 16 names; later ones return
// null without a log line. The list keeps the pointer and not a copy, so the name must stay valid
// for the whole run, as a string literal does.
const void* PrepAsset(const char* symbol) {
    static const char* told[16];
    const void* p = symbol ? FindContentAsset(symbol) : nullptr;
    if (p || !symbol) return p;
    for (const char*& t : told) {
        if (t && std::strcmp(t, symbol) == 0) return nullptr;
        if (!t) {
            t = symbol;
            PortLog("[prep] %s not in the asset table; not shown\n", symbol);
            return nullptr;
        }
    }
    return nullptr;
}

// ---- The base menu's sprites ----

namespace {

// Sprite shapes the cartridge gives by symbol: the banners, the digits (twelve, see
// GetPrepChapterBannerPieces) and the buttons.
constexpr const char* kBannerSymbols[5] = {nullptr, "Sprite_PrepChapter", "Sprite_PrepTower", "Sprite_PrepRuins",
                                           "Sprite_PrepExMap"};
constexpr u16 kBannerAttr = kPrepMenuSpritesAttr;
constexpr int kBannerLayer = 13;
// One object in the hardware's layout: 0x4000 selects the wide shape and 0x8000 the size, which
// together make 32 by 16 pixels.
constexpr u16 kObj32x16[] = {1, 0x4000, 0x8000, 0};

const u16* SpriteAsset(const char* symbol) { return static_cast<const u16*>(PrepAsset(symbol)); }

PrepSpriteDrawProc* SpriteDraw(Proc* proc) { return reinterpret_cast<PrepSpriteDrawProc*>(proc); }

// Kind and number are read once here, so they stay fixed while the task lives. Without the banner
// asset bannerAnim stays null, and the loop draws the rest.
void PrepSpriteDraw_Init(Proc* proc) {
    PrepSpriteDrawProc* d = SpriteDraw(proc);
    d->frame = 0;
    d->startSteady = 1;
    d->bSteady = 1;
    d->bannerKind = (u8)GetPrepBannerKind(gPlaySt.chapterIndex);
    d->number = (u8)GetChapterPrepNumber(gPlaySt.chapterIndex);
    ForceSyncUnitSpriteSheet();
    // The preparations banner: animation 1 in the link arena, 0 otherwise.
    d->bannerAnim = nullptr;
    if (const void* def = PrepAsset("AP_DrawPreparationsBanner")) {
        d->bannerAnim = AP_Create(def, kBannerLayer);
        if (d->bannerAnim) {
            d->bannerAnim->tileBase = kBannerAttr;
            if (CheckInLinkArena()) AP_SwitchAnimation(d->bannerAnim, 1);
        }
    }
}

void PrepSpriteDraw_OnEnd(Proc* proc) {
    PrepSpriteDrawProc* d = SpriteDraw(proc);
    AP_Delete(d->bannerAnim);
    d->bannerAnim = nullptr;
}

// Entries 0 to 9 are the digits, 10 the X and 11 the zero digit; other values draw nothing. The
// table holds addresses as 32-bit numbers, which HlvPtr turns into pointers.
void PutDigit(int x, int y, int entry) {
    const u32* table = static_cast<const u32*>(PrepAsset("SpriteArray_PrepChapterNumbers"));
    if (!table || entry < 0 || entry >= 12) return;
    if (const u16* obj = HlvPtr<const u16>(table[entry])) PutSprite(4, x, y, obj, kBannerAttr);
}

void PrepSpriteDraw_Loop(Proc* proc) {
    PrepSpriteDrawProc* d = SpriteDraw(proc);
    d->frame++;
    // A result of 0 means the animation is over, so the handle is dropped and not used again by
    // later frames or by the task's end.
    if (d->bannerAnim && !AP_Update(d->bannerAnim, 60, 16)) d->bannerAnim = nullptr;
    // The link arena has its own layout: its start button shows once a unit is deployed, and the
    // chapter banner, goal strip and B button are left out.
    if (CheckInLinkArena()) {
        if (Prep_HasUnitDeployed())
            if (const u16* s = SpriteAsset("Sprite_PrepLinkArenaStartButton")) PutSprite(4, 20, 140, s, kBannerAttr);
        PutPrepInformationSprite(116, 32);
        return;
    }
    constexpr int kX = 160, kY = 8;
    if (d->bannerKind >= 1 && d->bannerKind <= 4) {
        if (const u16* banner = SpriteAsset(kBannerSymbols[d->bannerKind])) {
            PrepBannerPieces p = GetPrepChapterBannerPieces(d->number, d->bannerKind);
            PutSprite(4, kX + p.bannerX, kY, banner, kBannerAttr);
            // Kind 4 has a banner but no number.
            if (d->bannerKind != 4) {
                if (p.hasX) PutDigit(kX + p.xX, kY, 10);
                PutDigit(kX + p.tensX, kY, p.tens);
                PutDigit(kX + p.onesX, kY, p.ones);
            }
        }
    }
    PutPrepGoalStrip(128, 24, kPrepGoalStripVram, kPrepGoalStripPalette);
    if (PrepSpriteDraw_ButtonShown(d->startSteady, d->frame)) PutPrepStartButton(20, 140);
    if (PrepSpriteDraw_ButtonShown(d->bSteady, d->frame)) PutPrepBButton(100, 140);
    PutPrepInformationSprite(116, 40);
}

}  // namespace

void PutPrepInformationSprite(int x, int y) {
    if (const u16* s = SpriteAsset("Sprite_PrepInformation")) PutSprite(4, x, y, s, kBannerAttr);
}

void LoadPrepMenuSprites() {
    if (const void* img = PrepAsset("Img_PrepMenuSprites")) Decompress(img, HlvPtr<void>(kObjVramBase + kPrepMenuSpritesVram));
    // The objects' palettes follow the 16 background palettes in the buffer, hence the 16 added to
    // the number.
    if (const void* pal = PrepAsset("Pal_PrepMenuSprites")) CopyToPaletteBuffer(pal, (16 + kPrepMenuSpritesPalette) * 32, 32);
}

void PutPrepStartButton(int x, int y) {
    if (const u16* s = SpriteAsset("Sprite_PrepStartButton")) PutSprite(4, x, y, s, kBannerAttr);
}

void PutPrepBButton(int x, int y) {
    if (const u16* s = SpriteAsset("Sprite_PrepBButton")) PutSprite(4, x, y, s, kBannerAttr);
}

void PutPrepGoalStrip(int x, int y, int vramOffset, int palette) {
    // The palette goes into the top four bits, 0x0C00 sets priority 3, and a tile is 32 bytes, so
    // offset 0x800 is tile 64. The offset should be a multiple of 32.
    const u16 attr = (u16)(palette << 12 | 0x0C00 | vramOffset / 32);
    // Three pieces side by side make a strip 96 pixels wide; each starts 32 pixels, and so four
    // tiles, after the one before.
    for (int i = 0; i < 3; i++) PutSprite(4, x + 32 * i, y, kObj32x16, attr + 4 * i);
}

const ProcCmd ProcScr_PrepScreenSpriteDraw[] = {
    PROC_NAME("PrepSpriteDraw"),
    PROC_ONEND(PrepSpriteDraw_OnEnd),
    PROC_CALL(PrepSpriteDraw_Init),
    PROC_YIELD,
    PROC_REPEAT(PrepSpriteDraw_Loop),
    PROC_END,
};

// An earlier task is ended first so that the sprites are not drawn twice. As a child of the base
// menu the new one ends along with it.
void StartPrepScreenSpriteDraw(Proc* baseMenu) {
    EndPrepScreenSpriteDraw();
    Proc_Start(ProcScr_PrepScreenSpriteDraw, baseMenu);
}

void EndPrepScreenSpriteDraw() { Proc_EndEach(ProcScr_PrepScreenSpriteDraw); }

// Turns the steady button into a blinking one. Here PrepSpriteDraw_Init alone sets it steady
// again, when a new task starts.
void PrepSpriteDraw_BlinkButtonStart() {
    if (Proc* p = Proc_Find(ProcScr_PrepScreenSpriteDraw)) SpriteDraw(p)->startSteady = 0;
}

void PrepSpriteDraw_BlinkButtonB() {
    if (Proc* p = Proc_Find(ProcScr_PrepScreenSpriteDraw)) SpriteDraw(p)->bSteady = 0;
}

// Bit 2 of the frame count changes every four frames: a blinking button shows in frames 4 to 7, is
// gone in 8 to 11, and so on.
int PrepSpriteDraw_ButtonShown(int steady, int frame) { return steady || (frame & 4); }

// ---- The trainee promotion manager ----

namespace {
void TraineePromo_Lock(Proc*) { AtMenu_LockGame(); }
void TraineePromo_Start(Proc* proc) { StartTraineePromoScreen(proc); }
// Gives each background the priority of its own number, with background 0 in front, and sets the
// blending before the game is unlocked.
void TraineePromo_ResetScreenEffect(Proc*) {
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 2);
    BG_SetPriority(3, 3);
    SetBlendConfig(3, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
}
void TraineePromo_Unlock(Proc*) { AtMenu_UnlockGame(); }
const ProcCmd ProcScr_PrepTraineePromo[] = {
    PROC_NAME("TraineePromo"),
    PROC_CALL(TraineePromo_Lock),
    PROC_CALL(TraineePromo_Start),
    PROC_YIELD,
    PROC_CALL(TraineePromo_ResetScreenEffect),
    PROC_CALL(TraineePromo_Unlock),
    PROC_END,
};
}  // namespace

// Starts on tree 3 without a parent to block, so the map phase has to poll
// PrepScreenTraineePromotionManagerExists to wait for the end.
void NewPrepScreenTraineePromotionManager() { Proc_Start(ProcScr_PrepTraineePromo, PROC_TREE(3)); }
int PrepScreenTraineePromotionManagerExists() { return Proc_Find(ProcScr_PrepTraineePromo) != nullptr; }
