// The guide: a list of categories (topic groups or chapter groups), the unlocked topics of the
// chosen one, and a topic's text, four lines at a time.
#include "game/ui/guide.h"
#include <string.h>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/playst.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/event/event.h"
#include "game/ui/uiscreens.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

// Runs the guide as one screen with three focuses: categories, topics and text. Guide_Init builds
// the lists from the unlock flags and draws them, Guide_Loop turns keys into changes of this
// shared state, and small child tasks carry out redraws and scrolling. Selection and scroll
// positions change first and drawing follows from them, so the drawing functions expect the state
// to be up to date. The state lies in the generic buffer, so nothing else may use that buffer
// while the guide is open.
GuideSt* const gGuideSt = reinterpret_cast<GuideSt*>(gGenericBuffer);

// The sheet's pieces (a count, then attributes 0-2 of each), tiles from the sheet's first.
const u16 gSprite_GuideBanner[] = {2, 0x4000, 0x8000, 0x00, 0x4000, 0x8020, 0x04};
const u16 gSprite_GuideSelectSort[] = {1, 0x4000, 0x4000, 0x08};
const u16 gSprite_GuideBBack[] = {1, 0x4000, 0x4000, 0x0C};
const u16 gSprite_GuideArrowUp[] = {1, 0, 0, 0x10};
const u16 gSprite_GuideArrowDown[] = {1, 0, 0, 0x11};

namespace {

enum { kFocusCategories = 0, kFocusTopics = 1, kFocusText = 2 };
constexpr int kSoundMove = 102, kSoundConfirm = 106, kSoundCancel = 107;
constexpr u16 kMsgTopicGroupPrefix = 1492;
// This byte ends a line and a zero byte ends the text; counting, finding and drawing lines all
// depend on it.
constexpr char kNewline = 1;

// Names of the topic groups 1..11 and the chapter groups 0..8.
constexpr u16 gTextIds_GuideCategoriesTopic[12] = {0, 1481, 1482, 1483, 1484, 1485, 1486, 1487, 1488, 1489, 1490, 1491};
// Chapter groups count from 0, so every entry is a name. Topic groups count from 1, hence the
// filler at index 0 of the table above.
constexpr u32 gTextIds_GuideCategoriesChapter[9] = {1472, 1473, 1474, 1475, 1476, 1477, 1478, 1479, 1480};

// Where the lists and the text stand on the text layer (tiles).
constexpr int kCategoryX = 3, kTopicX = 11, kListY = 5, kTextX = 11, kTextTitleY = 5, kTextY = 8, kBarX = 4, kBarY = 18;

// The topics of the table, up to its end mark.
int EntryCount() {
    // The limit ends the count even if the table has no end mark.
    int n = 0;
    while (n < kGuideTableMax && gGuideTable[n].topicGroup != kGuideTableEnd) n++;
    return n;
}
bool Unlocked(const GuideEntry& e) { return CheckFlag(e.unlockFlag); }
bool Read(const GuideEntry& e) { return CheckFlag(e.readFlag); }

u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }

int CategoryCount(const GuideSt* st) { return st->sortMode ? st->chapterGroupCount : st->topicGroupCount; }
int Category(const GuideSt* st) {
    // Minus one means that nothing is unlocked. Guide_BuildTopics then gives an empty list, and
    // DrawBottomBar leaves the bar blank.
    if (CategoryCount(st) == 0) return -1;
    return st->sortMode ? st->chapterGroups[st->categoryRow] : st->topicGroups[st->categoryRow];
}
// Takes a row of the list, not a group number; the row must be below CategoryCount.
int CategoryMsg(const GuideSt* st, int row) {
    int group = st->sortMode ? st->chapterGroups[row] : st->topicGroups[row];
    return st->sortMode ? (int)gTextIds_GuideCategoriesChapter[group] : gTextIds_GuideCategoriesTopic[group];
}

// The start of line `n` of a text, or null when it has fewer lines.
const char* LineStart(const char* s, int n) {
    // Steps over one line mark for each line. A text that ends in a mark has an empty last line,
    // which is found here and counted by Guide_CountTextLines alike.
    for (; n > 0; n--) {
        while (*s && *s != kNewline) s++;
        if (!*s) return nullptr;
        s++;
    }
    return s;
}

// ---- Drawing ----

// One row of a list drawn into its text (the six texts taken in turn) at its shown line.
void DrawCategoryRow(GuideSt* st, int row) {
    Text* t = &st->categoryText[row % kGuideVisibleRows];
    ClearText(t);
    // Rows past the end are still cleared and put, so that a shorter list wipes what a longer one
    // left.
    if (row < CategoryCount(st)) {
        Text_SetColor(t, 0);
        Text_DrawString(t, GetStringFromIndex(CategoryMsg(st, row)));
    }
    PutText(t, Bg0(kCategoryX, kListY + 2 * (row - st->categoryTop)));
}
void DrawTopicRow(GuideSt* st, int row) {
    Text* t = &st->topicText[row % kGuideVisibleRows];
    ClearText(t);
    if (row < st->topicCount) {
        const GuideEntry& e = gGuideTable[st->topics[row]];
        // Unread topics get colour 4. OpenTopic sets the read flag, and the change shows when the
        // list is redrawn on leaving the text.
        Text_SetColor(t, Read(e) ? 0 : 4);
        Text_DrawString(t, GetStringFromIndex(e.titleMsg));
    }
    PutText(t, Bg0(kTopicX, kListY + 2 * (row - st->topicTop)));
}

void DrawCategoryList(GuideSt* st) {
    for (int i = 0; i < kGuideVisibleRows; i++) DrawCategoryRow(st, st->categoryTop + i);
    BG_EnableSync(0);
}

void DrawTopicList(GuideSt* st) {
    for (int i = 0; i < kGuideVisibleRows; i++) DrawTopicRow(st, st->topicTop + i);
    // The bar takes the scroll position in pixels, 16 to a row.
    UpdateMenuScrollBarConfig(12, st->topicTop * 16, st->topicCount, kGuideVisibleRows);
    BG_EnableSync(0);
}

// A list's shown rows moved by one list row (two tile rows): dir 1 up (the top row went down
// by one), -1 down; the row left open is cleared.
void ShiftListRows(int x0, int width, int dir) {
    constexpr int kRows = 2 * kGuideVisibleRows;
    if (dir > 0)
        for (int y = kListY; y < kListY + kRows; y++)
            for (int x = x0; x < x0 + width; x++) *Bg0(x, y) = y + 2 < kListY + kRows ? *Bg0(x, y + 2) : 0;
    else
        for (int y = kListY + kRows - 1; y >= kListY; y--)
            for (int x = x0; x < x0 + width; x++) *Bg0(x, y) = y - 2 >= kListY ? *Bg0(x, y - 2) : 0;
}

// The topic list's one-frame redraws: scrolled up or down by a row, or drawn from its start.
void GuideEntryListRedraw(int dir) {
    GuideSt* st = gGuideSt;
    ShiftListRows(kTopicX, 18, dir);
    // The top row has already been moved by Guide_MoveRow, so the row that enters is the new last
    // shown row or the new top one. Only this row is drawn; the others were shifted.
    DrawTopicRow(st, dir > 0 ? st->topicTop + kGuideVisibleRows - 1 : st->topicTop);
    UpdateMenuScrollBarConfig(12, st->topicTop * 16, st->topicCount, kGuideVisibleRows);
    BG_EnableSync(0);
}
void GuideEntryListRedraw_Up(Proc*) { GuideEntryListRedraw(-1); }
void GuideEntryListRedraw_Down(Proc*) { GuideEntryListRedraw(1); }
void GuideEntryListRedraw_Initial(Proc*) { DrawTopicList(gGuideSt); }
const ProcCmd gProcScr_GuideEntryListRedraw_Up[] = {PROC_CALL(GuideEntryListRedraw_Up), PROC_END};
const ProcCmd gProcScr_GuideEntryListRedraw_Down[] = {PROC_CALL(GuideEntryListRedraw_Down), PROC_END};
const ProcCmd gProcScr_GuideEntryListRedraw_Initial[] = {PROC_CALL(GuideEntryListRedraw_Initial), PROC_END};

void DrawBottomBar(GuideSt* st) {
    Text* t = &st->barText;
    ClearText(t);
    // The bar names the group only when sorting by topic; in chapter order it is cleared. The test
    // for a category also keeps -1 from being used as an index.
    if (st->sortMode == 0 && Category(st) >= 0) {
        Text_SetColor(t, 0);
        Text_DrawString(t, GetStringFromIndex(kMsgTopicGroupPrefix));
        Text_DrawString(t, GetStringFromIndex(gTextIds_GuideCategoriesTopic[Category(st)]));
    }
    PutText(t, Bg0(kBarX, kBarY));
    BG_EnableSync(0);
}

// The lists redrawn for the other sort mode, the guide waiting: the categories (the topic
// rows cleared) on the first frame, the topics and the bottom bar on the second.
void GuideCategoryRedraw_Categories(Proc* proc) {
    for (int y = kListY; y < kListY + 2 * kGuideVisibleRows; y++)
        for (int x = kTopicX; x < kTopicX + 18; x++) *Bg0(x, y) = 0;
    DrawCategoryList(gGuideSt);
    // Ends the repeat after one pass, so the script moves on to the topics.
    Proc_Break(proc);
}
void GuideCategoryRedraw_Topics(Proc*) {
    DrawTopicList(gGuideSt);
    DrawBottomBar(gGuideSt);
}
const ProcCmd gProcScr_GuideCategoryRedraw[] = {
    PROC_REPEAT(GuideCategoryRedraw_Categories),
    PROC_CALL(GuideCategoryRedraw_Topics),
    PROC_END,
};

// The lists side of the screen shown, the text side cleared, or the other way round.
void ClearTextView(GuideSt* st) {
    for (int y = kTextTitleY; y < kTextY + 2 * 5; y++)
        for (int x = kTextX - 1; x < 32; x++) *Bg0(x, y) = 0;
    (void)st;
}

// Line n of the open topic's text drawn into its text (the five texts taken in turn, so the
// line scrolling in never overwrites one still shown).
Text* DrawTextLine(GuideSt* st, int n) {
    const GuideEntry& e = gGuideTable[st->topics[st->topicRow]];
    Text* t = &st->lineText[n % 5];
    ClearText(t);
    Text_SetColor(t, 0);
    // A line past the end comes back as null and leaves the text blank, so short topics need no
    // special case.
    if (const char* line = LineStart(GetStringFromIndex(e.textMsg), n))
        for (const char* p = line; *p && *p != kNewline;) p = Text_DrawCharacter(t, p);
    return t;
}

void DrawTextView(GuideSt* st) {
    const GuideEntry& e = gGuideTable[st->topics[st->topicRow]];
    // Only the columns from the topic list rightwards are cleared; the categories stay on screen,
    // which is why LeaveTextView redraws the topics alone.
    for (int y = kListY; y < kListY + 2 * kGuideVisibleRows; y++)
        for (int x = kTopicX; x < 32; x++) *Bg0(x, y) = 0;
    ClearTextView(st);
    Text* title = &st->titleText;
    ClearText(title);
    Text_SetColor(title, 3);
    Text_DrawString(title, GetStringFromIndex(e.titleMsg));
    PutText(title, Bg0(kTextX, kTextTitleY));
    for (int i = 0; i < kGuideVisibleLines; i++) PutText(DrawTextLine(st, st->textTop + i), Bg0(kTextX, kTextY + 2 * i));
    BG_EnableSync(0);
}

void LeaveTextView(GuideSt* st) {
    ClearTextView(st);
    DrawTopicList(st);
}

// One line of scrolling: the shown lines move one tile row on each of two frames, the
// incoming line drawn at the second. dir 1: the text moves up (a line enters at the bottom).
struct GuideDetailsRedrawProc {
    u8 header[41];
    s8 dir;        // 0x29
    u8 frame;
};
// The structure is laid over a Proc, so its own fields must fit in the space after the header.
static_assert(sizeof(GuideDetailsRedrawProc) <= sizeof(Proc));

void GuideDetailsRedraw_Loop(Proc* proc) {
    GuideDetailsRedrawProc* r = reinterpret_cast<GuideDetailsRedrawProc*>(proc);
    GuideSt* st = gGuideSt;
    constexpr int kRows = 2 * kGuideVisibleLines;
    // As in ShiftListRows, the copy order follows the direction, but here the step is one tile
    // line, half a line of text.
    if (r->dir > 0)
        for (int y = kTextY; y < kTextY + kRows; y++)
            for (int x = kTextX; x < 32; x++) *Bg0(x, y) = y + 1 < kTextY + kRows ? *Bg0(x, y + 1) : 0;
    else
        for (int y = kTextY + kRows - 1; y >= kTextY; y--)
            for (int x = kTextX; x < 32; x++) *Bg0(x, y) = y > kTextY ? *Bg0(x, y - 1) : 0;
    if (++r->frame == 2) {
        const int line = r->dir > 0 ? st->textTop + kGuideVisibleLines - 1 : st->textTop;
        PutText(DrawTextLine(st, line), Bg0(kTextX, r->dir > 0 ? kTextY + kRows - 2 : kTextY));
        Proc_Break(proc);
    }
    BG_EnableSync(0);
}

const ProcCmd gProcScr_GuideDetailsRedraw[] = {
    PROC_REPEAT(GuideDetailsRedraw_Loop),
    PROC_END,
};

void StartDetailsRedraw(Proc* parent, int dir) {
    // Blocking, so Guide_Loop takes no keys until both steps are done and two scrolls cannot
    // overlap.
    GuideDetailsRedrawProc* r = reinterpret_cast<GuideDetailsRedrawProc*>(Proc_StartBlocking(gProcScr_GuideDetailsRedraw, parent));
    r->dir = (s8)dir;
    r->frame = 0;
}

// ---- Keys ----

void PlaySound(int song) { PlayUiSoundEffect(song); }

}  // namespace

// One row up or down in a list of `count` rows shown 6 at a time; true when it moved.
bool Guide_MoveRow(u8* row, u8* top, int count, int dir) {
    // At either end of the list nothing changes and false comes back, so the caller plays no sound
    // and redraws nothing.
    if (dir < 0) {
        if (*row == 0) return false;
        (*row)--;
        // Keeps one row in sight above the cursor until the list's start. With the top at 3,
        // moving from row 4 to 3 makes the top 2.
        if (*row <= *top && *top > 0) (*top)--;
    } else {
        if (*row + 1 >= count) return false;
        (*row)++;
        // Keeps one row in sight below the cursor. In a list of 10 with the top at 0, moving to
        // row 5 makes the top 1. The last row does not scroll: on reaching row 9 the top stays at
        // 4, and rows 4 to 9 fill the list exactly.
        if (*row > *top + 4 && *row != count - 1) (*top)++;
    }
    return true;
}

namespace {

void OpenTopic(GuideSt* st) {
    // Needs a topic under the cursor. Guide_Loop ensures this by refusing to enter an empty topic
    // list.
    const GuideEntry& e = gGuideTable[st->topics[st->topicRow]];
    st->textTop = 0;
    // Opening a topic marks it read at once, however far the player scrolls.
    SetFlag(e.readFlag);
    st->lineCount = (u8)Guide_CountTextLines(e.textMsg);
    st->focus = kFocusText;
    DrawTextView(st);
    LockMenuScrollBar();
}

void Guide_Loop(Proc* proc) {
    GuideSt* st = gGuideSt;
    // Both key states are read once at the start. Moves use the repeating keys, so holding up or
    // down goes on moving; the other actions need a new press.
    const u16 newKeys = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    switch (st->focus) {
    case kFocusCategories:
        if (newKeys & SELECT_BUTTON) {
            PlaySound(kSoundConfirm);
            // The choice is kept in an event flag as well, from which Guide_Init restores it when
            // the guide next opens.
            st->sortMode ^= 1;
            if (st->sortMode) SetFlag(kGuideSortFlag);
            else ClearFlag(kGuideSortFlag);
            // The rows go back to 0 before the topics are built: the other sort has its own list
            // of categories, and an old row could lie past its end.
            st->categoryRow = st->categoryTop = st->topicRow = st->topicTop = 0;
            Guide_BuildTopics(st);
            // The loop waits for this redraw, which takes two frames, so no key acts on lists that
            // are half drawn.
            Proc_StartBlocking(gProcScr_GuideCategoryRedraw, proc);
        } else if (newKeys & A_BUTTON) {
            // An empty topic list never gets the focus, since the topic and text branches use its
            // selected row.
            if (st->topicCount == 0) return;
            PlaySound(kSoundConfirm);
            st->focus = kFocusTopics;
        } else if (newKeys & B_BUTTON) {
            PlaySound(kSoundCancel);
            // Ends the repeat in the guide's script, which goes on to the fade and the clean-up.
            Proc_Break(proc);
        } else if (repeated & (DPAD_UP | DPAD_DOWN)) {
            // The old top is kept to see whether the move scrolled the list; a move inside the
            // shown rows only shifts the hand, which the sprite task draws.
            const int top = st->categoryTop, dir = repeated & DPAD_UP ? -1 : 1;
            if (Guide_MoveRow(&st->categoryRow, &st->categoryTop, CategoryCount(st), dir)) {
                PlaySound(kSoundMove);
                if (st->categoryTop != top) {
                    ShiftListRows(kCategoryX, 9, dir);
                    DrawCategoryRow(st, dir > 0 ? st->categoryTop + kGuideVisibleRows - 1 : st->categoryTop);
                    BG_EnableSync(0);
                }
                // Another category means another topic list, so its cursor starts at the top. The
                // list is rebuilt at once, and a child task draws it.
                st->topicRow = st->topicTop = 0;
                Guide_BuildTopics(st);
                Proc_Start(gProcScr_GuideEntryListRedraw_Initial, proc);
                DrawBottomBar(st);
            }
        }
        return;
    case kFocusTopics:
        if (newKeys & A_BUTTON) {
            PlaySound(kSoundConfirm);
            OpenTopic(st);
        } else if (newKeys & B_BUTTON) {
            PlaySound(kSoundCancel);
            st->focus = kFocusCategories;
        } else if (repeated & (DPAD_UP | DPAD_DOWN)) {
            const int top = st->topicTop;
            if (Guide_MoveRow(&st->topicRow, &st->topicTop, st->topicCount, repeated & DPAD_UP ? -1 : 1)) {
                PlaySound(kSoundMove);
                // A move changes the top by one row at most, so no more than one of these two
                // starts.
                if (st->topicTop < top) Proc_Start(gProcScr_GuideEntryListRedraw_Up, proc);
                if (st->topicTop > top) Proc_Start(gProcScr_GuideEntryListRedraw_Down, proc);
            }
        }
        return;
    default: {
        if (newKeys & B_BUTTON) {
            PlaySound(kSoundCancel);
            st->focus = kFocusTopics;
            // The focus and the topic row are kept, so the player returns to the topic just read.
            LeaveTextView(st);
            UnlockMenuScrollBar();
            return;
        }
        int top = st->textTop;
        // The highest top line that still fills the view: 10 lines give 6, and 4 lines or fewer
        // give 0, so there is no scrolling.
        const int last = st->lineCount > kGuideVisibleLines ? st->lineCount - kGuideVisibleLines : 0;
        if (newKeys & (A_BUTTON | DPAD_RIGHT)) {
            // A page is four lines, cut short at the end: with 10 lines the top goes 0, 4, 6.
            if (st->lineCount >= 5) top = top + 4 < last ? top + 4 : last;
        } else if (newKeys & DPAD_LEFT) {
            if (st->lineCount >= 5) top = top - 4 > 0 ? top - 4 : 0;
        } else if (repeated & (DPAD_UP | DPAD_DOWN)) {
            // One line: scrolled over two frames.
            const int dir = repeated & DPAD_UP ? -1 : 1;
            // The top is tested before it changes, so it stays between 0 and the last allowed
            // line.
            if (dir < 0 ? top > 0 : top < last) {
                PlaySound(kSoundMove);
                st->textTop = (u8)(top + dir);
                StartDetailsRedraw(proc, dir);
            }
            return;
        }
        // Reached by the paging keys, which redraw the whole view. At either end the top is
        // unchanged and the press does nothing.
        if (top != st->textTop) {
            PlaySound(kSoundMove);
            st->textTop = (u8)top;
            DrawTextView(st);
        }
        return;
    }
    }
}

// ---- Sprites ----

// The guide's sprite sheet (banner, prompts, arrows) in sprite VRAM from tile kGuideSpriteTile,
// palette kGuideSpritePalette: the banner 64 x 16, the Select-sort and B-back prompts 32 x 8
// each, the up and down arrows 8 x 8 each.
constexpr u32 kGuideSpriteVram = 0x06015000;
// Tile 0x280 at 32 bytes each is 0x5000, the distance of kGuideSpriteVram from the start of sprite
// VRAM at 0x06010000. If one moves, the other must follow.
constexpr int kGuideSpriteTile = 0x280, kGuideSpritePalette = 5;
constexpr int kGuideSpriteAttr = kGuideSpriteTile | kGuideSpritePalette << 12;

bool sGuideSheetLoaded;

void LoadGuideSprites() {
    // Cleared on each opening, and set only once both image and palette are in place. Until then
    // PutSheetSprite draws nothing, and the guide works without its banner, prompts and arrows.
    sGuideSheetLoaded = false;
    const void* img = FindContentAsset("Img_GuideSprites");
    const void* pal = FindContentAsset("Pal_GuideSprites");
    if (!img || !pal) {
        PORT_LOG_LIMITED(1, "[ui] the guide's %s is not in the asset table: not shown\n",
                         img ? "Pal_GuideSprites" : "Img_GuideSprites");
        return;
    }
    Decompress(img, HlvPtr<void>(kGuideSpriteVram));
    // Sprite palettes follow the 16 background ones in the buffer, 32 bytes each: palette 5 starts
    // at byte (16 + 5) * 32 = 672.
    CopyToPaletteBuffer(pal, (16 + kGuideSpritePalette) * 32, 32);
    sGuideSheetLoaded = true;
}

// A piece of the sheet, when the sheet is there.
void PutSheetSprite(int x, int y, const u16* object) {
    if (sGuideSheetLoaded) PutSprite(3, x, y, object, kGuideSpriteAttr);
}

void Guide_DrawSprites(Proc*) {
    const GuideSt* st = gGuideSt;
    PutSheetSprite(16, 8, gSprite_GuideBanner);
    if (st->focus == kFocusCategories) PutSheetSprite(176, 3, gSprite_GuideSelectSort);
    PutSheetSprite(176, 15, gSprite_GuideBBack);
    const int categoryY = 40 + 16 * (st->categoryRow - st->categoryTop);
    switch (st->focus) {
    case kFocusCategories: {
        DisplayUiHand(12, categoryY);
        const int count = CategoryCount(st);
        if (count > kGuideVisibleRows) {
            // Each arrow shows only while rows are hidden on its side. The topic list has the
            // scroll bar for this instead.
            if (st->categoryTop > 0) PutSheetSprite(32, 32, gSprite_GuideArrowUp);
            if (st->categoryTop < count - kGuideVisibleRows) PutSheetSprite(32, 136, gSprite_GuideArrowDown);
        }
        break;
    }
    case kFocusTopics:
        // The hand on the category stays, frozen, to show which category the topics or the text
        // belong to.
        DisplayFrozenUiHand(12, categoryY);
        DisplayUiHand(80, 40 + 16 * (st->topicRow - st->topicTop));
        break;
    default:
        DisplayFrozenUiHand(12, categoryY);
        if (st->lineCount > kGuideVisibleLines) {
            if (st->textTop > 0) PutSheetSprite(144, 56, gSprite_GuideArrowUp);
            if (st->textTop < st->lineCount - kGuideVisibleLines) PutSheetSprite(144, 128, gSprite_GuideArrowDown);
        }
        break;
    }
}

// A task of its own, so that the sprites are put again each frame even while a blocking redraw
// holds Guide_Loop.
const ProcCmd gProcScr_Guide_DrawSprites[] = {
    PROC_REPEAT(Guide_DrawSprites),
    PROC_END,
};

// ---- Set-up and end ----

void Guide_Init(Proc* proc) {
    GuideSt* st = gGuideSt;
    SetupBackgrounds(nullptr);
    st->focus = kFocusCategories;
    // The sort mode and the rows are set before the lists are built, because Guide_BuildTopics
    // works from the category they select.
    st->sortMode = CheckFlag(kGuideSortFlag) ? 1 : 0;
    st->categoryRow = st->categoryTop = st->topicRow = st->topicTop = 0;
    st->textTop = st->lineCount = 0;
    Guide_BuildCategories(st);
    Guide_BuildTopics(st);
    LoadUiFrameGraphics();
    gLCDControlBuffer.dispcnt |= 0x1F00;
    for (int bg = 0; bg < 4; bg++) {
        BG_SetPosition(bg, 0, 0);
        BG_Fill(BG_GetMapBuffer(bg), 0);
    }
    // Comes before the InitText calls, which hand out tiles to each text anew.
    ResetText();
    InitSystemTextFont();
    // The widths are in tiles and match the 9 and 18 columns that ShiftListRows moves for the two
    // lists.
    for (Text& t : st->categoryText) InitText(&t, 9);
    for (Text& t : st->topicText) InitText(&t, 18);
    for (Text& t : st->lineText) InitText(&t, 17);
    InitText(&st->titleText, 18);
    InitText(&st->barText, 22);
    DrawUiFrame2(1, 3, 9, 14, 0);
    DrawUiFrame2(9, 3, 21, 14, 0);
    DrawUiFrame2(2, 17, 26, 3, 0);
    StartMuralBackground(proc, nullptr, -1);
    LoadGuideSprites();
    Proc_Start(gProcScr_Guide_DrawSprites, proc);
    StartMenuScrollBarExt(proc, 224, 40, 0x5800, 4);
    // The lists are drawn last: they need their texts set up, and DrawTopicList also configures
    // the scroll bar started just above.
    DrawCategoryList(st);
    DrawTopicList(st);
    DrawBottomBar(st);
    BG_EnableSyncByMask(0xF);
}

void Guide_SetBlend(Proc*) {
    // The weights are in sixteenths: 15 for the first target and 4 for the second.
    SetBlendConfig(BLEND_ALPHA, 15, 4, 0);
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
}

void Guide_End(Proc*) {
    EndMuralBackground();
    // The sprite task repeats without an end of its own, so it is stopped here, before the script
    // brings the map back.
    Proc_EndEach(gProcScr_Guide_DrawSprites);
    EndMenuScrollBar();
}

void Guide_StartGreenText(Proc* proc) { StartGreenText(proc); }
void Guide_EndGreenText(Proc*) { EndGreenText(); }
void Guide_LockGame(Proc*) { LockGame(); }
void Guide_UnlockGame(Proc*) { UnlockGame(); }
void Guide_FadeToBlack(Proc*) { StartFastFadeToBlack(); }
void Guide_FadeFromBlack(Proc*) { StartFastFadeFromBlack(); }
void Guide_SuspendMap(Proc*) { BMapDispSuspend(); }
void Guide_ResumeMap(Proc*) { BMapDispResume(); }
void Guide_RefreshMap(Proc*) { RefreshBMapGraphics(); }

}  // namespace

// ---- The lists ----

void Guide_BuildCategories(GuideSt* st) {
    st->topicGroupCount = st->chapterGroupCount = 0;
    const int n = EntryCount();
    // A group is listed if at least one of its topics is unlocked. The break keeps it from being
    // listed twice, and the outer loop gives ascending order whatever the table's order.
    for (int group = 1; group <= 11; group++)
        for (int i = 0; i < n; i++)
            if (gGuideTable[i].topicGroup == group && Unlocked(gGuideTable[i])) {
                st->topicGroups[st->topicGroupCount++] = (u8)group;
                break;
            }
    // The same for chapters, from group 0. Both lists are built at once, so switching the sort
    // only needs the topics rebuilt.
    for (int group = 0; group <= 8; group++)
        for (int i = 0; i < n; i++)
            if (gGuideTable[i].chapterGroup == group && Unlocked(gGuideTable[i])) {
                st->chapterGroups[st->chapterGroupCount++] = (u8)group;
                break;
            }
}

void Guide_BuildTopics(GuideSt* st) {
    st->topicCount = 0;
    // Depends on the sort mode and the category row, so it must be called again after either
    // changes.
    const int category = Category(st);
    const int n = EntryCount();
    for (int i = 0; i < n && category >= 0; i++) {
        const GuideEntry& e = gGuideTable[i];
        // Topics are kept as table indices in a byte, so the table may not grow past 256 entries.
        if (Unlocked(e) && (st->sortMode ? e.chapterGroup : e.topicGroup) == category) st->topics[st->topicCount++] = (u8)i;
    }
}

int Guide_CountTextLines(int msg) {
    // Starts at 1 because the last line has no mark after it; an empty text counts as one line.
    int lines = 1;
    for (const char* p = GetStringFromIndex(msg); *p; p++) lines += *p == kNewline;
    return lines;
}

// ---- What the menus ask ----

bool IsGuideLocked() {
    const int n = EntryCount();
    for (int i = 0; i < n; i++)
        if (Unlocked(gGuideTable[i])) return false;
    return true;
}

int BmGuideTextShowGreenOrNormal() {
    // 0 as soon as one unlocked topic is unread; 1 when all of them are read, and also when none
    // is unlocked.
    const int n = EntryCount();
    for (int i = 0; i < n; i++)
        if (Unlocked(gGuideTable[i]) && !Read(gGuideTable[i])) return 0;
    return 1;
}

void BmGuideTextSetAllGreen() {
    // Sets only the unlock flags. Topics not yet opened stay unread, so
    // BmGuideTextShowGreenOrNormal returns 0 while any remain.
    const int n = EntryCount();
    for (int i = 0; i < n; i++) SetFlag(gGuideTable[i].unlockFlag);
}

// ---- The scripts ----

// clang-format off
const ProcCmd ProcScr_E_Guide1[] = {
    PROC_NAME("E_Guide"),
    PROC_CALL(Guide_LockGame),
    PROC_CALL(Guide_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_SuspendMap),
    PROC_YIELD,
    PROC_CALL(Guide_Init),
    PROC_CALL(Guide_StartGreenText),
    PROC_CALL(Guide_FadeFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_SetBlend),
    PROC_REPEAT(Guide_Loop),
    PROC_CALL(Guide_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_EndGreenText),
    PROC_CALL(Guide_End),
    PROC_YIELD,
    PROC_CALL(Guide_ResumeMap),
    PROC_CALL(Guide_RefreshMap),
    PROC_CALL(Guide_FadeFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_UnlockGame),
    PROC_END,
};

// The same run without the first fade to black and the last fade back: it expects a black screen
// when it starts and leaves one when it ends, so its starter has to handle both. The game lock and
// the map's suspension are still paired within the script.
const ProcCmd ProcScr_E_Guide2[] = {
    PROC_NAME("E_Guide"),
    PROC_CALL(Guide_LockGame),
    PROC_CALL(Guide_SuspendMap),
    PROC_YIELD,
    PROC_CALL(Guide_Init),
    PROC_CALL(Guide_StartGreenText),
    PROC_CALL(Guide_FadeFromBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_SetBlend),
    PROC_REPEAT(Guide_Loop),
    PROC_CALL(Guide_FadeToBlack),
    PROC_REPEAT(WaitForFade),
    PROC_CALL(Guide_EndGreenText),
    PROC_CALL(Guide_End),
    PROC_YIELD,
    PROC_CALL(Guide_ResumeMap),
    PROC_CALL(Guide_RefreshMap),
    PROC_CALL(Guide_UnlockGame),
    PROC_END,
};
// clang-format on
