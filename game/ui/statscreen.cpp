// The unit stat screen. The left panel (portrait, name, class, level, experience, HP) stays;
// the page area, an 18 x 18 tile window at tile (12, 2), is drawn into two off-screen tile
// maps (text, and bars and highlights) and copied into place, shifted while a page slides.
#include "game/ui/statscreen.h"
#include <cstring>
#include "game/bmap/battle.h"
#include "game/bmap/bmst.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/uiwidget.h"
#include "game/engine/util.h"
#include "game/save/pidstats.h"
#include "game/ui/helpbox.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/ostravel/ostravel_mapui.h"
#include "port/ostravel/ostravel_pairup.h"
#include "port/ostravel/ostravel_skills.h"
#include "port/ostravel/ostravel_statscreen.h"

// Shows one unit's details full screen and lets the player browse pages and units. The main proc
// script blacks out the screen, loads graphics, draws through StatScreen_Display and then polls
// keys in StatScreen_OnIdle, while child procs animate the glow, page name, arrows and scroll
// offset. Every proc shares gStatScreen, which holds the unit, page, map sprite, display offsets
// and a slide key that passes from the key handler to the animations. Pages are drawn into two
// scratch tile maps and reach the screen only when CopyPageArea runs, so a page draw must be
// followed by that copy. Help table entries at the end link to their neighbours for cursor
// movement.
int CheckInLinkArena();

static_assert(sizeof(StatScreenSt) == 0x130);

namespace {

enum : int {
    kSongOpen = 106,
    kSongClose = 107,
    kSongPageSlide = 111,
    kSongUnitSlide = 200,
    // The page window starts at tile 12 across and 2 down; with 18 tiles each way it ends exactly
    // at the right and bottom edges of the 30 x 20 tile screen.
    kPageAreaX = 12,
    kPageAreaY = 2,
    kPageAreaSize = 18,
    kTileFace = 0x4C0,
    kPalFace = 11,
    kEggClassA = 0x34,
    kEggClassB = 0x62,
};

// Shorthand for the one shared record. Since it is global, a change made by a slide proc is seen
// at once by the child procs that draw sprites.
StatScreenSt& S() { return gStatScreen; }
// The battle-record line: one text more than the screen's record holds.
Text sBattleRecordText;

// Page coordinates count from the page's own corner, so page tile (1, 3) ends up at screen tile
// (13, 5). Rows are 32 entries apart, as in the hardware maps.
u16* PageTextAt(int col, int row) { return gUiTmScratchA + row * 32 + col; }
u16* PageBarAt(int col, int row) { return gUiTmScratchB + row * 32 + col; }
u16* Bg0At(int col, int row) { return gBG0TilemapBuffer + row * 32 + col; }

// Units of these two classes get no item list on page 1, and FindNextUnit skips them while
// browsing.
bool IsEggClass(const Unit* unit) {
    const int cls = unit->pClassData->number;
    return cls == kEggClassA || cls == kEggClassB;
}

// ---- Left panel ----

void PutHp(u16* at, int n) {
    // The layout leaves two tiles for each HP figure, between the label and the slash and after
    // the slash, so values from 100 on take the -1 route instead of being printed.
    if (n >= 100) PutNumberOrBlank(at, TEXT_COLOR_SYSTEM_BLUE, -1);
    else PutNumber(at, TEXT_COLOR_SYSTEM_BLUE, n);
}

// Redraws the fixed panel. It wipes the whole of BG0, the page window included, so the page has to
// be copied in again afterwards, as StatScreen_Display does.
void DisplayLeftPanel() {
    Unit* unit = S().unit;
    BG_Fill(gBG0TilemapBuffer, 0);
    // Page 1 later prints its attack, hit, critical and avoid figures from gBattleActor. They are
    // prepared here and not on each page slide, so this must run before DisplayPage for a new
    // unit.
    BattleGenerateUiStats(unit, GetUnitEquippedWeaponSlot(unit));
    const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
    Text* t = &S().text[STATSCREEN_TEXT_CHARNAME];
    ClearText(t);
    // The name is centred in 48 pixels, six tiles starting at tile 3.
    Text_SetCursor(t, GetStringTextCenteredPos(48, name));
    Text_SetColor(t, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(t, name);
    PutText(t, Bg0At(3, 10));
    PutDrawText(&S().text[STATSCREEN_TEXT_CLASSNAME], Bg0At(1, 13), TEXT_COLOR_SYSTEM_WHITE, 0, 0,
                GetStringFromIndex(unit->pClassData->nameTextId));
    PutSpecialChar(Bg0At(1, 15), TEXT_COLOR_SYSTEM_GOLD, 0x24);   // level label
    PutSpecialChar(Bg0At(2, 15), TEXT_COLOR_SYSTEM_GOLD, 0x25);
    PutNumberOrBlank(Bg0At(4, 15), TEXT_COLOR_SYSTEM_BLUE, unit->level);
    PutSpecialChar(Bg0At(5, 15), TEXT_COLOR_SYSTEM_GOLD, 0x1D);   // experience label
    PutNumberOrBlank(Bg0At(7, 15), TEXT_COLOR_SYSTEM_BLUE, unit->exp);
    PutSpecialChar(Bg0At(1, 17), TEXT_COLOR_SYSTEM_GOLD, 0x22);   // HP label
    PutSpecialChar(Bg0At(2, 17), TEXT_COLOR_SYSTEM_GOLD, 0x23);
    PutHp(Bg0At(4, 17), GetUnitCurrentHp(unit));
    PutSpecialChar(Bg0At(5, 17), TEXT_COLOR_SYSTEM_WHITE, 0x16);  // slash
    PutHp(Bg0At(7, 17), GetUnitMaxHp(unit));
}

// ---- Page 0 ----

void DrawStatWithBar(int slot, int col, int row, int base, int total, int cap) {
    // The figure printed is the base without bonuses, and it turns green when the base has reached
    // the cap. The bonus follows as the difference between total and base.
    PutNumber(PageTextAt(col, row), base == cap ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE, base);
    PutNumberBonus(total - base, PageTextAt(col + 1, row));
    int capPart, basePart, bonusPart;
    GetStatBarParts(base, total, cap, &capPart, &basePart, &bonusPart);
    // Each bar is rendered into its own six tiles, so two bars on the page must not share a slot:
    // slot 0 starts at 0x401 and slot 7 at 0x42B. The bar sits one row under the number and starts
    // two tiles to its left.
    DrawStatBarGfx(0x401 + 6 * slot, 6, PageBarAt(col - 2, row + 1), 0x3000, capPart, basePart, bonusPart);
}

// Draws into the text scratch map only, so the label becomes visible with the next CopyPageArea.
void Label(int textId, int col, int row, int msg) {
    PutDrawText(&S().text[textId], PageTextAt(col, row), TEXT_COLOR_SYSTEM_GOLD, 0, 0, GetStringFromIndex(msg));
}

// Appends the condition to the text that DisplayPage0 has already cleared and started with its
// label; the caller then places that text on the page.
void DrawPage0Status(Unit* unit) {
    Text* t = &S().text[STATSCREEN_TEXT_STATUS];
    const int status = unit->statusIndex;
    if (status == UNIT_STATUS_RECOVER || status == UNIT_STATUS_NONE) {
        // GetUnitStatusName takes a unit, so a copy with its status zeroed is used to get the name
        // for no condition. A recovering unit is thus shown as having none, and the real unit is
        // left unchanged.
        Unit shown = *unit;
        shown.statusIndex = 0;
        const char* name = GetUnitStatusName(&shown);
        if (status == UNIT_STATUS_RECOVER) {
            Text_InsertDrawString(t, 22, TEXT_COLOR_SYSTEM_BLUE, name);
        } else {
            Text_InsertDrawString(t, Ostravel_PairStatusX(unit, 24), TEXT_COLOR_SYSTEM_BLUE,
                                  Ostravel_PairStatusName(unit, name));
            Ostravel_PairStatusGauge(unit);
        }
        return;
    }
    Text_InsertDrawString(t, 22, TEXT_COLOR_SYSTEM_BLUE, GetUnitStatusName(unit));
    // Remaining turns are printed only for a real condition; the two cases above have already
    // returned.
    PutNumberSmall(PageTextAt(16, 11), TEXT_COLOR_SYSTEM_WHITE, unit->statusDuration);
}

// The null test on GetPidStats also protects DrawBattleRecord, which dereferences the same result
// unchecked. Call that function only after this one has returned true.
bool ShowsBattleRecord(Unit* unit) {
    if (UNIT_FACTION(unit) != FACTION_BLUE) return false;
    if (!GetPidStats(unit->pCharacterData->number)) return false;
    if (CheckInLinkArena()) return false;
    if (gPlaySt.chapterStateBits & 0x88) return false;
    return !IsFirstPlaythrough();
}

void DrawBattleRecord(Unit* unit) {
    const u8* e = GetPidStats(unit->pCharacterData->number)->bits;
    // The counts are packed across byte borders. Wins take byte 11 plus the low two bits of byte
    // 12, and battles take the next twelve bits. With bytes 11 to 13 holding 4, 0x81 and 4,
    // battles are 0x481 >> 2 = 288 and wins are 4 + 256 = 260.
    const int battles = ((e[12] | e[13] << 8) >> 2) & 0xFFF;
    const int wins = e[11] | (e[12] & 3) << 8;
    const int losses = e[0];
    Text* t = &sBattleRecordText;
    ClearText(t);
    static const u16 kLabels[3] = {1311, 1312, 1313};
    const int values[3] = {battles, wins, losses};
    for (int i = 0; i < 3; i++) {
        // Each label and number pair takes 32 pixels, with the number 24 pixels in. The third pair
        // starts at 64, within the 16 tiles that StatScreen_Display reserves for this text.
        Text_InsertDrawString(t, 32 * i, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(kLabels[i]));
        Text_InsertDrawNumberOrBlank(t, 32 * i + 8 + 16, TEXT_COLOR_SYSTEM_BLUE, values[i]);
    }
    PutText(t, PageTextAt(3, 14));
}

// Fills the scratch maps with attributes, carried unit, condition and affinity. DisplayPage must
// have cleared those maps first.
void DisplayPage0() {
    Unit* unit = S().unit;
    const ClassData* cls = unit->pClassData;
    Label(STATSCREEN_TEXT_POWLABEL, 1, 1, UnitHasMagicRank(unit) ? 1279 : 1278);
    static const u16 kLabelMsgs[10] = {1260, 1261, 1262, 1263, 1264, 1270, 1271, 1272, 1273, 1274};
    static const u8 kLabelAt[10][2] = {{1, 3}, {1, 5}, {1, 7}, {1, 9}, {1, 11}, {9, 1}, {9, 3}, {9, 5}, {9, 7}, {9, 9}};
    // The carried-unit label begins its own line (the name follows it).
    for (int i = 0; i < 10; i++)
        if (i != 8) Label(STATSCREEN_TEXT_LABEL0 + i, kLabelAt[i][0], kLabelAt[i][1], kLabelMsgs[i]);
    // The condition label begins its line; the status name follows it.
    Text* status = &S().text[STATSCREEN_TEXT_STATUS];
    ClearText(status);
    Text_InsertDrawString(status, 0, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(1265));

    DrawStatWithBar(0, 5, 1, unit->pow, GetUnitPower(unit), cls->maxPow);
    const bool halves = Ostravel_RescueHalves(unit) != 0;
    // Base and cap are divided by the same number, so the bar and the at-cap colour compare
    // figures on one scale. A base of 13 with a cap of 25 is shown as 6 with a cap of 12.
    const int div = halves ? 2 : 1;
    DrawStatWithBar(1, 5, 3, unit->skl / div, GetUnitSkill(unit), cls->maxSkl / div);
    DrawStatWithBar(2, 5, 5, unit->spd / div, GetUnitSpeed(unit), cls->maxSpd / div);
    // Luck is drawn against a fixed cap of 30, not against a class value like the stats around it.
    DrawStatWithBar(3, 5, 7, unit->lck, GetUnitLuck(unit), 30);
    DrawStatWithBar(4, 5, 9, unit->def, GetUnitDefense(unit), cls->maxDef);
    DrawStatWithBar(5, 5, 11, unit->res, GetUnitResistance(unit), cls->maxRes);
    // The class movement counts as the base, and the unit's own bonus and the skill bonus together
    // form the extra part.
    DrawStatWithBar(6, 13, 1, cls->baseMov, cls->baseMov + unit->movBonus + Ostravel_SkillMov(unit), 15);
    // Constitution has no single stored base: it is the character's and the class's shares added
    // together, with the unit's bonus on top.
    const int con = unit->pCharacterData->baseCon + cls->baseCon;
    DrawStatWithBar(7, 13, 3, con, con + unit->conBonus, cls->maxCon);

    PutNumber(PageTextAt(13, 5), TEXT_COLOR_SYSTEM_BLUE, GetUnitAid(unit));
    DrawIcon(PageTextAt(14, 5), GetUnitAidIconId(UNIT_ATTRIBUTES(unit)), 0xA000);

    Text* rescue = &S().text[STATSCREEN_TEXT_RESCUENAME];
    ClearText(rescue);
    Text_InsertDrawString(rescue, 0, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(kLabelMsgs[8]));
    // The name goes into the same text as its label, 24 pixels in, so both are placed with one
    // PutText.
    Text_InsertDrawString(rescue, 24, TEXT_COLOR_SYSTEM_BLUE, GetUnitRescueName(unit));
    PutText(rescue, PageTextAt(9, 7));

    DrawPage0Status(unit);
    PutText(status, PageTextAt(9, 11));
    DrawIcon(PageTextAt(12, 9), GetUnitAffinityIcon(unit), 0xA000);

    if (ShowsBattleRecord(unit)) DrawBattleRecord(unit);
}

// ---- Page 1 ----

void DisplayPage1() {
    // Draws the inventory and battle figures. The frame and caption tiles used here are loaded
    // once by StatScreen_InitDisplay, so the page cannot be drawn properly before it.
    Unit* unit = S().unit;
    // Counted from 0x06000000, tile 0x440 is at 0x06008800, where the equipment frame was
    // unpacked; the two numbers must change together.
    TmApplyTsa(PageBarAt(1, 11), HlvPtr<const void>(kRomTsaStatscreenEquipmentBG), 0x4000 | 0x440);
    for (int i = 0; i < 8; i++) {
        // The caption is ready-made art, two rows of eight tiles from tile 0x60, in background
        // palette 7. Tile 0x60 is VRAM 0x06000C00.
        PageTextAt(1 + i, 11)[0] = (u16)(0x7000 | (0x60 + i));
        PageTextAt(1 + i, 12)[0] = (u16)(0x7000 | (0x68 + i));
    }
    static const u16 kLabelMsgs[5] = {1267, 1268, 1280, 1281, 1269};
    static const u8 kLabelAt[5][2] = {{2, 13}, {2, 15}, {9, 11}, {9, 13}, {9, 15}};
    for (int i = 0; i < 5; i++) {
        // The range label uses its own text handle, and the other four share the consecutive
        // battle handles, hence the index shift past 2. The range text is placed only at the end
        // of the page, once its value has been added.
        Text* t = i == 2 ? &S().text[STATSCREEN_TEXT_RANGE] : &S().text[STATSCREEN_TEXT_BATTLE0 + (i < 2 ? i : i - 1)];
        ClearText(t);
        Text_InsertDrawString(t, 6, TEXT_COLOR_SYSTEM_GOLD, GetStringFromIndex(kLabelMsgs[i]));
        if (i != 2) PutText(t, PageTextAt(kLabelAt[i][0], kLabelAt[i][1]));
    }
    const bool egg = IsEggClass(unit);
    if (!egg) {
        // The list ends at the first empty slot, so an item stored after a gap would not appear.
        for (int slot = 0; slot < kUnitItemCount && unit->items[slot]; slot++) {
            const int item = unit->items[slot];
            const bool last = slot == kUnitItemCount - 1 || !unit->items[slot + 1];
            int colour = IsItemDisplayUsable(unit, item) ? TEXT_COLOR_SYSTEM_WHITE : TEXT_COLOR_SYSTEM_GRAY;
            // Only the last item carried is marked green when the unit is flagged to drop an item;
            // this overrides the white or gray chosen for usability.
            if (last && (unit->state & US_DROP_ITEM)) colour = TEXT_COLOR_SYSTEM_GREEN;
            // The owner is set just for this one line and taken back straight after, so it does
            // not carry over to items drawn elsewhere.
            Ostravel_SetShownItemOwner(unit);
            DrawItemStatScreenLine(&S().text[STATSCREEN_TEXT_ITEM0 + slot], item, colour, PageTextAt(1, 1 + 2 * slot));
            Ostravel_SetShownItemOwner(nullptr);
        }
    }
    const int equipped = GetUnitEquippedWeaponSlot(unit);
    // A negative slot means no equipped weapon. For slot 2 the marker goes on row 5 and the
    // highlight on row 6 of the bar map.
    if (equipped >= 0 && !egg) {
        PutSpecialChar(PageTextAt(16, 1 + 2 * equipped), TEXT_COLOR_SYSTEM_WHITE, 53);
        TmApplyTsa(PageBarAt(1, 2 + 2 * equipped), HlvPtr<const void>(kRomTsaStatscreenEquipedWeaponHighlight), 0x1000);
    }
    // This overwrites the shared battle actor, not a copy. The avoid figure keeps its computed
    // value.
    if (egg) {
        gBattleActor.battleAttack = 255;
        gBattleActor.battleHitRate = 255;
        gBattleActor.battleCritRate = 255;
    }
    PutNumberOrBlank(PageTextAt(8, 13), TEXT_COLOR_SYSTEM_BLUE, gBattleActor.battleAttack);
    PutNumberOrBlank(PageTextAt(8, 15), TEXT_COLOR_SYSTEM_BLUE, gBattleActor.battleHitRate);
    PutNumberOrBlank(PageTextAt(15, 13), TEXT_COLOR_SYSTEM_BLUE, gBattleActor.battleCritRate);
    PutNumberOrBlank(PageTextAt(15, 15), TEXT_COLOR_SYSTEM_BLUE, gBattleActor.battleAvoidRate);
    const int weapon = equipped >= 0 ? unit->items[equipped] : 0;
    const char* range = GetItemDisplayRangeString(weapon);
    Text* t = &S().text[STATSCREEN_TEXT_RANGE];
    // The range is right-aligned to end at pixel 55: a string 20 pixels wide starts at 35. The
    // text was already cleared and labelled in the loop above.
    Text_InsertDrawString(t, 55 - GetStringTextLen(range), TEXT_COLOR_SYSTEM_BLUE, range);
    PutText(t, PageTextAt(kLabelAt[2][0], kLabelAt[2][1]));
}

// ---- Page 2 ----

void DrawRankLine(int i, int col, int row, int type) {
    // Its text handle (STATSCREEN_TEXT_WRANK0 + i) stays reserved; the letter is a glyph.
    Unit* unit = S().unit;
    // The raw weapon experience of the given type decides the letter, and from 251 on the letter
    // is green.
    const int exp = unit->ranks[type];
    DrawIcon(PageTextAt(col, row), 0x70 + type, 0x4000);
    PutSpecialChar(PageTextAt(col + 4, row), exp >= 251 ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE,
                   GetDisplayRankStringFromExp(exp));
    int cur = 0, max = 0;
    GetWeaponExpProgressState(exp, &cur, &max);
    // Progress within the rank is scaled to 34 pixels over max - 1, so the last point before the
    // next rank fills the bar: 29 of 30 gives 34, 10 of 30 gives 11. A max of 1 or less gives an
    // empty bar and avoids dividing by zero.
    const int filled = max > 1 ? cur * 34 / (max - 1) : 0;
    DrawStatBarGfx(0x401 + 6 * 8 + 5 * i, 5, PageBarAt(col + 2, row + 1), 0x3000, 34, filled, 0);
}

// Lists supporters who have reached a level. Rows depend on the lines drawn and not on the
// supporter's index, so skipped supporters leave no gaps.
void DisplaySupportList() {
    Unit* unit = S().unit;
    const int total = GetUnitTotalSupportLevel(unit);
    const int count = GetUnitSupporterCount(unit);
    int line = 0;
    // At most five lines are drawn, on rows 6, 8, 10, 12 and 14, one for each support text;
    // further supporters are left out.
    for (int n = 0; n < count && line < 5; n++) {
        const int level = GetUnitSupportLevel(unit, n);
        if (!level) continue;
        const int row = 6 + 2 * line;
        const int charId = GetUnitSupporterCharacter(unit, n);
        DrawIcon(PageTextAt(4, row), GetCharacterAffinityIcon(charId), 0x5000);
        // A total of 5 turns all names and letters green. Otherwise only the letter of a level 3
        // support is green.
        const int nameColour = total == 5 ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_WHITE;
        const int levelColour = total == 5 || level == 3 ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_BLUE;
        const CharacterData* ch = GetCharacterData(charId);
        PutDrawText(&S().text[STATSCREEN_TEXT_SUPPORT0 + line], PageTextAt(7, row), nameColour, 0, 0,
                    ch ? GetStringFromIndex(ch->nameTextId) : "");
        PutSpecialChar(PageTextAt(13, row), levelColour, GetSupportLevelUiChar(level));
        line++;
    }
}

// The order of the types here must match the help messages in HbPopulate_SSWExp, which are found
// by the same index of 0 to 3.
void DisplayPage2() {
    const bool magic = UnitHasMagicRank(S().unit);
    static const u8 kAt[4][2] = {{1, 1}, {1, 3}, {9, 1}, {9, 3}};
    static const u8 kPhysical[4] = {ITYPE_SWORD, ITYPE_LANCE, ITYPE_AXE, ITYPE_BOW};
    static const u8 kMagic[4] = {ITYPE_ANIMA, ITYPE_LIGHT, ITYPE_DARK, ITYPE_STAFF};
    for (int i = 0; i < 4; i++) DrawRankLine(i, kAt[i][0], kAt[i][1], magic ? kMagic[i] : kPhysical[i]);
    DisplaySupportList();
}

// ---- Page area ----

void CopyPageArea(int offset) {
    // TmFillRect is given the size less one, while TmCopyRect below takes the full size. Clearing
    // first blanks the columns that a shifted copy does not cover.
    TmFillRect(gBG0TilemapBuffer + kPageAreaY * 32 + kPageAreaX, kPageAreaSize - 1, kPageAreaSize - 1, 0);
    TmFillRect(gBG2TilemapBuffer + kPageAreaY * 32 + kPageAreaX, kPageAreaSize - 1, kPageAreaSize - 1, 0);
    const int abs = offset < 0 ? -offset : offset;
    // A negative offset moves the page left and cuts off its left columns: -4 copies columns 4 to
    // 17 to screen tile 12. A positive one moves it right: 13 copies the first five columns to
    // tile 25. The page never spills over the left panel.
    const int width = kPageAreaSize - abs;
    if (width > 0) {
        const int src = offset < 0 ? -offset : 0;
        const int dst = kPageAreaX + (offset > 0 ? offset : 0);
        TmCopyRect(gUiTmScratchA + src, gBG0TilemapBuffer + kPageAreaY * 32 + dst, width, kPageAreaSize);
        TmCopyRect(gUiTmScratchB + src, gBG2TilemapBuffer + kPageAreaY * 32 + dst, width, kPageAreaSize);
    }
    // The mask 0x5 selects BG0 and BG2, the two layers written here.
    BG_EnableSyncByMask(0x5);
}

// ---- Page slide ----

struct PageSlideProc {
    // The struct is laid over an engine Proc through a cast. The header and padding take 44 bytes,
    // so the fields below start at 0x2C; keep this when adding fields.
    u8 header[41];
    u8 pad29[3];
    s16 step;       // 0x2C
    s16 newPage;    // 0x2E
    u16 key;        // 0x30
};
static_assert(sizeof(PageSlideProc) <= 108);

// Moves the page by one table entry per frame. Five frames slide the old page out, and the sixth
// swaps pages and already shows the new one at 13; the slide ends after the entry 0, thirteen
// frames in all.
void PageSlide_OnLoop(Proc* proc) {
    PageSlideProc* p = reinterpret_cast<PageSlideProc*>(proc);
    int offset = sPageSlideOffsetLut[p->step];
    // 127 marks the middle of the slide and is not an offset. The shared page number changes only
    // here, and the next entry is fetched at once so that no frame uses the marker.
    if (offset == 127) {
        S().page = (u8)p->newPage;
        DisplayPage(p->newPage);
        offset = sPageSlideOffsetLut[++p->step];
    }
    // The table is written for moving right, where the old page leaves to the left; for the left
    // key the sign is turned round.
    CopyPageArea(p->key == DPAD_LEFT ? -offset : offset);
    // Looking one entry ahead ends the slide in the same frame that shows offset 0, so the -128
    // marker is never used as an offset.
    if (sPageSlideOffsetLut[++p->step] == -128) {
        S().inTransition = 0;
        Proc_Break(proc);
    }
}

void StartPageSlide(int key, int page, Proc* screen) {
    // Only one page slide can run at a time; a second request is dropped without a sound.
    if (Proc_Find(gProcScr_SSPageSlide)) return;
    PlayUiSoundEffect(kSongPageSlide);
    PageSlideProc* p = reinterpret_cast<PageSlideProc*>(Proc_StartBlocking(gProcScr_SSPageSlide, screen));
    p->step = 0;
    p->newPage = (s16)page;
    p->key = (u16)key;
    // The key is a message to two child procs. PageNumCtrl_OnLoop clears it after reading, so
    // PageNameCtrl_OnIdle has to see it before that.
    S().slideKey = (u16)key;
    // The remembered help entry belongs to the page being left, so the next help box must start
    // from the new page's first entry.
    S().help = nullptr;
    S().inTransition = 1;
}

// ---- Unit slide ----

struct UnitSlideProc {
    u8 header[41];
    u8 pad29[3];
    s16 unitId;     // 0x2C
    s16 direction;  // 0x2E
    s16 counter;    // 0x30
    s16 yFrom, yTo; // 0x32
};
static_assert(sizeof(UnitSlideProc) <= 108);
UnitSlideProc* AsUnitSlide(Proc* proc) { return reinterpret_cast<UnitSlideProc*>(proc); }

// The scroll is the negative of the offset because scrolling a background down moves its picture
// up: an offset of 60 shows the text and the portrait layer 60 pixels lower. The backdrop layers
// stay still.
void ApplyYOffset() {
    BG_SetPosition(0, 0, -S().yDispOff);
    BG_SetPosition(2, 0, -S().yDispOff);
}

void UnitSlide_EndGlow(Proc*);
void UnitSlide_StartGlow(Proc*);

// Puts BG3, the backdrop picture, in front of everything and blends it over the other layers, so
// the old unit fades into the backdrop. ClearSlide restores the priorities.
void UnitSlide_InitFadeOut(Proc* proc) {
    UnitSlideProc* p = AsUnitSlide(proc);
    S().inTransition = 1;
    p->counter = 4;
    BG_SetPriority(0, 1);
    BG_SetPriority(1, 3);
    BG_SetPriority(2, 2);
    BG_SetPriority(3, 0);
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 0, 0, 1, 0);
    SetBlendTargetB(1, 1, 1, 0, 1);
    p->yFrom = 0;
    // For the next unit the old one leaves upwards to -60 and the new one comes from +60; for the
    // previous unit it is the reverse.
    p->yTo = p->direction <= 0 ? 60 : -60;
}

// The counter runs 4, 7, 10, 13, 16. In the fifth and last frame the backdrop has full weight and
// hides the rest.
void UnitSlide_FadeOutLoop(Proc* proc) {
    UnitSlideProc* p = AsUnitSlide(proc);
    SetBlendConfig(BLEND_ALPHA, p->counter, 16 - p->counter, 0);
    if (S().mu) SetMuScreenPosition(S().mu, 80, 138 + S().yDispOff);
    S().yDispOff = (s16)Interpolate(INTERPOLATE_CUBIC, p->yFrom, p->yTo, p->counter, 16);
    ApplyYOffset();
    p->counter += 3;
    if (p->counter > 16) Proc_Break(proc);
}

// Runs while the backdrop covers the screen, so the redraw is not seen. If the stored id no longer
// gives a valid unit, the old unit is kept and drawn again.
void UnitSlide_SetNewUnit(Proc* proc) {
    if (Unit* unit = GetUnit(AsUnitSlide(proc)->unitId); UNIT_IS_VALID(unit)) S().unit = unit;
    StatScreen_Display(proc);
}

void UnitSlide_InitFadeIn(Proc* proc) {
    UnitSlideProc* p = AsUnitSlide(proc);
    p->counter = 1;
    p->yFrom = p->direction <= 0 ? -60 : 60;
    p->yTo = 0;
}

// The counter runs 1, 4, 7, 10, 13, so the interpolation never reaches its end value; ClearSlide
// removes what is left of the offset.
void UnitSlide_FadeInLoop(Proc* proc) {
    UnitSlideProc* p = AsUnitSlide(proc);
    SetBlendConfig(BLEND_ALPHA, 16 - p->counter, p->counter, 0);
    S().yDispOff = (s16)Interpolate(INTERPOLATE_RCUBIC, p->yFrom, p->yTo, p->counter, 16);
    if (S().mu) SetMuScreenPosition(S().mu, 80, 138 + S().yDispOff);
    ApplyYOffset();
    p->counter += 3;
    if (p->counter > 15) Proc_Break(proc);
}

// Restores the resting position, layer order and colour effects. StatScreen_InitDisplay also uses
// it to set the starting state, so it has to work with no map sprite.
void ClearSlide(Proc*) {
    S().yDispOff = 0;
    ApplyYOffset();
    if (S().mu) SetMuScreenPosition(S().mu, 80, 138);
    BG_SetPriority(0, 1);
    BG_SetPriority(1, 3);
    BG_SetPriority(2, 2);
    BG_SetPriority(3, 3);
    SetDefaultColorEffects();
    S().inTransition = 0;
}

// Stores the unit's index, and the unit is looked up again at the swap. The screen proc is blocked
// meanwhile, so no keys are handled. The slide also plays when the unit is the one already shown.
void StartUnitSlide(Unit* unit, int direction, Proc* screen) {
    UnitSlideProc* p = AsUnitSlide(Proc_StartBlocking(gProcScr_SSUnitSlide, screen));
    p->unitId = unit->index;
    p->direction = (s16)direction;
    PlayUiSoundEffect(kSongUnitSlide);
}

// ---- Glow ----

struct GlowProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;    // 0x2C
    s16 rising;     // 0x2E
};

void GlowBlendCtrl_OnInit(Proc* proc) {
    GlowProc* p = reinterpret_cast<GlowProc*>(proc);
    // Switches on all four backgrounds and the sprites. This makes the screen visible after the
    // opening blackout and brings back BG1, which UnitSlide_EndGlow hides.
    gLCDControlBuffer.dispcnt |= 0x1F00;
    p->counter = 0;
    p->rising = 1;
    SetBlendConfig(BLEND_ALPHA, 0, 16, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
}

// The counter rises to 64 and falls back to 0, a cycle of 128 frames. Divided by 8 it gives the
// halo layer a weight of 0 to 8, while the backdrop stays at 16, so the halo only adds light.
void GlowBlendCtrl_OnLoop(Proc* proc) {
    GlowProc* p = reinterpret_cast<GlowProc*>(proc);
    p->counter = (s16)(p->counter + (p->rising ? 1 : -1));
    if (p->counter >= 64) p->rising = 0;
    if (p->counter <= 0) p->rising = 1;
    SetBlendConfig(BLEND_ALPHA, p->counter / 8, 16, 0);
}

// The yield stands before the set-up because UnitSlide_StartGlow starts this script just before
// ClearSlide resets the colour effects; the glow's blend settings must come after that reset.
const ProcCmd gProcScr_SSGlowyBlendCtrl[] = {
    PROC_NAME("SSGlowyBlendCtrl"),
    PROC_YIELD,
    PROC_CALL(GlowBlendCtrl_OnInit),
    PROC_REPEAT(GlowBlendCtrl_OnLoop),
    PROC_END,
};

// The glow and the unit slide both write the blend settings, so the glow has to end before the
// slide sets its own. BG1, the halo, is hidden until the glow starts again.
void UnitSlide_EndGlow(Proc*) {
    Proc_EndEach(gProcScr_SSGlowyBlendCtrl);
    gLCDControlBuffer.dispcnt &= (u16)~0x0200;
}

void UnitSlide_StartGlow(Proc* proc) {
    // The glow is attached to the screen's proc, since the slide proc ends right after this; the
    // slide's own proc is only the fallback.
    Proc* screen = Proc_Find(gProcScr_StatScreen);
    Proc_Start(gProcScr_SSGlowyBlendCtrl, screen ? screen : proc);
}

// ---- Background offset ----

void BgOffsetCtrl_OnLoop(Proc*) { ApplyYOffset(); }

// Applies the shared offset again every frame, so a change to yDispOff reaches both layers whoever
// made it.
const ProcCmd gProcScr_SSBgOffsetCtrl[] = {
    PROC_NAME("SSBgOffsetCtrl"),
    PROC_REPEAT(BgOffsetCtrl_OnLoop),
    PROC_END,
};

// ---- Page name, page number and markers ----

// Sprite layouts on the screen's object tiles (0x06014800 on: tile 0x240).
const u16 sSprite_PageNameBack[] = {2, 0x4000, 0x8000, 0x240, 0x4000, 0x8000 + 32, 0x244};
// The names, scaled through affine set 8 (double-size flag off, affine on).
const u16 sSprite_Page0Name[] = {2, 0x4100, 0x8000 | 8 << 9, 0x248, 0x4100, (0x8000 | 8 << 9) + 32, 0x24C};
const u16 sSprite_Page1Name[] = {2, 0x4100, 0x8000 | 8 << 9, 0x250, 0x4100, (0x8000 | 8 << 9) + 32, 0x254};
const u16 sSprite_Page2Name[] = {2, 0x4100, 0x8000 | 8 << 9, 0x258, 0x4100, (0x8000 | 8 << 9) + 32, 0x25C};
// The tile is 0 in these single-piece layouts because the caller passes the tile number, with any
// palette bits, to PutSprite.
const u16 kObj8x8[] = {1, 0, 0, 0};
const u16 kObj8x8Flipped[] = {1, 0, 0x1000, 0};
const u16 kObj16x16[] = {1, 0, 0x4000, 0};
// Digit n is at tile 0x260 + n.
constexpr int kObjDigitTile = 0x260, kObjSlashTile = 0x26A, kObjArrowTile = 0x270, kObjPlatformTile = 0x280;
constexpr int kObjCarryMarkerTile = 0x284, kObjDownArrowTile = 0x288;

struct PageNameProc {
    u8 header[41];
    u8 pad29[3];
    s16 counter;    // 0x2C
    u8 page;        // 0x2E: the page whose name is drawn
};

// Pages from 3 on get only the plate here, with no name and no colour cycling.
void DisplayPageNameSprite(int page) {
    PutSprite(4, S().xDispOff + 111, S().yDispOff + 1, sSprite_PageNameBack, 3 << 12);
    static const u16* const kNames[3] = {sSprite_Page0Name, sSprite_Page1Name, sSprite_Page2Name};
    if (page < 3) PutSprite(4, S().xDispOff + 114, S().yDispOff, kNames[page], 3 << 12);
    // Colour 14 of object palette 3 steps through the page's ramp every 2 frames.
    if (page < 3) {
        if (const void* ramps = FindContentAsset("Pal_StatscreenPageNameRamps")) {
            const u16* ramp = static_cast<const u16*>(ramps) + 16 * page;
            // Object palettes start at entry 256, so this is entry 318. Each page has 16 ramp
            // colours, and a full cycle takes 32 frames. Without the asset the colour stays as
            // loaded.
            gPaletteBuffer[256 + 3 * 16 + 14] = ramp[(gGameClock / 2) % 16];
            EnablePaletteSync();
        }
    }
}

void PageNameCtrl_OnInit(Proc* proc) {
    SetObjAffine(8, 0x100, 0, 0, 0x100);
    reinterpret_cast<PageNameProc*>(proc)->page = S().page;
}

// Follows the current page until a slide key appears, then keeps the old page number so that the
// old name is the one that shrinks away.
void PageNameCtrl_OnIdle(Proc* proc) {
    PageNameProc* p = reinterpret_cast<PageNameProc*>(proc);
    DisplayPageNameSprite(p->page);
    if (S().slideKey) {
        p->counter = 5;
        Proc_Break(proc);
        return;
    }
    p->page = S().page;
}

void PageNameCtrl_AnimOut(Proc* proc) {
    PageNameProc* p = reinterpret_cast<PageNameProc*>(proc);
    // Affine values map screen to texture, so a larger value means a flatter sprite. Counter 5
    // gives 307, five sixths of the height, and counter 1 gives 1536, one sixth.
    SetObjAffine(8, 0x100, 0, 0, (s16)(0x100 * 6 / (p->counter > 0 ? p->counter : 1)));
    DisplayPageNameSprite(p->page);
    if (--p->counter < 1) Proc_Break(proc);
}

void PageNameCtrl_AnimIn(Proc* proc) {
    PageNameProc* p = reinterpret_cast<PageNameProc*>(proc);
    // AnimOut leaves the counter at 0, so raising it before the division keeps the divisor at 1 or
    // more. The value falls from 1536 to 256, full height, in six frames.
    p->counter++;
    SetObjAffine(8, 0x100, 0, 0, (s16)(0x100 * 6 / p->counter));
    DisplayPageNameSprite(S().page);
    if (p->counter >= 6) {
        p->page = S().page;
        Proc_Break(proc);
    }
}

const ProcCmd gProcScr_SSPageNameCtrl[] = {
    PROC_NAME("SSPageNameCtrl"),
    PROC_CALL(PageNameCtrl_OnInit),
    PROC_LABEL(0),
    PROC_REPEAT(PageNameCtrl_OnIdle),
    PROC_REPEAT(PageNameCtrl_AnimOut),
    PROC_SLEEP(1),
    PROC_REPEAT(PageNameCtrl_AnimIn),
    PROC_GOTO(0),
    PROC_END,
};

struct PageNumProc {
    u8 header[41];
    u8 pad29[3];
    s16 leftX, rightX;          // 0x2C
    s16 leftSpeed, rightSpeed;  // 0x30
    u16 leftClock, rightClock;  // 0x34
    u16 frame;                  // 0x38
};
static_assert(sizeof(PageNumProc) <= 108);

// 103 and 217 are the arrows' resting positions, and 4 is their resting animation speed; the loop
// brings both back to these values after a slide.
void PageNumCtrl_OnInit(Proc* proc) {
    PageNumProc* p = reinterpret_cast<PageNumProc*>(proc);
    p->leftX = 103;
    p->rightX = 217;
    p->leftSpeed = p->rightSpeed = 4;
    p->leftClock = p->rightClock = 0;
    p->frame = 0;
}

// The carry-marker palette by the other unit's faction (0xC0 as the enemy).
int CarryMarkerPalette(int link) {
    // The top two bits of a unit index give its faction, so the linked unit's index is enough to
    // choose the colour.
    switch (link & 0xC0) {
    case FACTION_BLUE: return 12;
    case FACTION_GREEN: return 14;
    default: return 13;
    }
}

void PageNumCtrl_OnLoop(Proc* proc) {
    PageNumProc* p = reinterpret_cast<PageNumProc*>(proc);
    StatScreenSt& s = S();
    // CheckSlide.
    if (s.slideKey == DPAD_LEFT) p->leftX = 97, p->leftSpeed = 31;
    // A slide pushes the arrow on its side six pixels outwards and speeds up its animation.
    if (s.slideKey == DPAD_RIGHT) p->rightX = 223, p->rightSpeed = 31;
    s.slideKey = 0;
    // UpdateArrows.
    p->leftClock = (u16)(p->leftClock + p->leftSpeed);
    p->rightClock = (u16)(p->rightClock + p->rightSpeed);
    // Speed falls by one per frame, from 31 back to 4. Each animation picture lasts 32 clock
    // units, so eight frames at rest and about one right after a slide.
    if (p->leftSpeed > 4) p->leftSpeed--;
    if (p->rightSpeed > 4) p->rightSpeed--;
    // The arrow returns one pixel every fourth frame, so the six pixels take about 24 frames.
    if ((++p->frame & 3) == 0) {
        if (p->leftX < 103) p->leftX++;
        if (p->rightX > 217) p->rightX--;
    }
    PutSprite(4, s.xDispOff + p->leftX, s.yDispOff + 3, kObj8x8, kObjArrowTile + (p->leftClock / 32) % 6);
    PutSprite(4, s.xDispOff + p->rightX, s.yDispOff + 3, kObj8x8Flipped, kObjArrowTile + (p->rightClock / 32) % 6);
    // UpdatePageNum.
    PutSprite(4, s.xDispOff + 215, s.yDispOff + 17, kObj8x8, kObjDigitTile + s.page + 1);
    PutSprite(4, s.xDispOff + 222, s.yDispOff + 17, kObj8x8, kObjSlashTile);
    // A page count of 0 means it has not been set, and 3 is used, as in StatScreen_OnIdle.
    PutSprite(4, s.xDispOff + 228, s.yDispOff + 17, kObj8x8, kObjDigitTile + (s.pageCount ? s.pageCount : 3));
    // The platform under the map sprite.
    PutSprite(11, s.xDispOff + 64, s.yDispOff + 131, kObj16x16, kObjPlatformTile);
    // Blinking markers.
    Unit* unit = s.unit;
    // The markers below use fixed screen positions that ignore the display offsets, so they are
    // hidden while anything slides.
    if (s.inTransition || !unit) return;
    // Shown for 20 frames out of every 32.
    const bool blinkOn = (gGameClock & 31) <= 19;
    if (s.page == 0 && (unit->state & US_RESCUING)) {
        if (Ostravel_RescueHalves(unit)) {
            // The two arrows stand on the skill and speed lines: page rows 3 and 5 are screen
            // heights 40 and 56. These are the stats that DisplayPage0 halves under the same
            // condition.
            PutSprite(4, 120, 40, kObj8x8, kObjDownArrowTile);
            PutSprite(4, 120, 56, kObj8x8, kObjDownArrowTile);
        }
        if (blinkOn) PutSprite(4, 184, 78, kObj8x8, CarryMarkerPalette(unit->rescue) << 12 | kObjCarryMarkerTile);
    }
    // A carried unit's marker lies over the left panel, so it appears on every page, unlike the
    // carrier's marker on page 0.
    if ((unit->state & US_RESCUED) && blinkOn)
        PutSprite(4, 10, 86, kObj8x8, CarryMarkerPalette(unit->rescue) << 12 | kObjCarryMarkerTile);
}

const ProcCmd gProcScr_SSPageNumCtrl[] = {
    PROC_NAME("SSPageNumCtrl"),
    PROC_CALL(PageNumCtrl_OnInit),
    PROC_REPEAT(PageNumCtrl_OnLoop),
    PROC_END,
};

// ---- Main script ----

void StatScreen_BlackenScreen(Proc*) {
    // All layers go off and the backdrop is black before any graphics are loaded, so the loading
    // is not seen. The layers return when the glow proc starts.
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendBackdropA(1);
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
}

void CallBMapDispSuspend(Proc*) { BMapDispSuspend(); }
void CallBMapDispResume(Proc*) { BMapDispResume(); }
// The pointer is cleared along with the sprites, because the slide code tests it before moving the
// map sprite.
void CallEndAllMus(Proc*) { EndAllMus(); S().mu = nullptr; }
void CallStartGreenText(Proc* proc) { StartGreenText(proc); }
void CallEndGreenText(Proc*) { EndGreenText(); }

// Both arguments are console addresses, which HlvPtr turns into usable pointers.
void Unpack(u32 rom, u32 vram) { Decompress(HlvPtr<const void>(rom), HlvPtr<void>(vram)); }

void StatScreen_InitDisplay(Proc*) {
    SetupBackgrounds(nullptr);
    BG_Fill(gBG2TilemapBuffer, 0);
    LoadUiFrameGraphics();
    // The page name's plate is drawn in the window colour (object palette 3, whose colour 14
    // the name's ramp then cycles): whatever the screen before left there does not show.
    UnpackUiFramePalette(16 + 3);
    ApplyUnitSpritePalettes();
    // The window covers x 96 to 240 over the full height; 96 is the page area's left edge, tile
    // 12.
    gLCDControlBuffer.winH[0] = 96, gLCDControlBuffer.winH[1] = 240;
    gLCDControlBuffer.winV[0] = 0, gLCDControlBuffer.winV[1] = 160;
    // Tile bases and addresses go together: 0x220 x 32 is 0x4400 for the halo, and 0x580 x 32 is
    // 0xB000 for the backdrop picture. Moving a graphic means changing both.
    Unpack(kRomImgStatscreenHalo, 0x06004400);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalStatscreenHalo), 1 * 32, 32);
    TmApplyTsa(gBG1TilemapBuffer, HlvPtr<const void>(kRomTsaStatscreenHalo), 0x1000 | 0x220);
    Unpack(kRomImgStatscreenBG, 0x0600B000);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalStatscreenBG), 12 * 32, 4 * 32);
    TmApplyTsa(gBG3TilemapBuffer, HlvPtr<const void>(kRomTsaStatscreenBG), 0x580);
    Unpack(kRomImgStatscreenObjs, 0x06014800);
    Unpack(kRomImgStatscreenEquipmentFrame, 0x06008800);
    CopyToPaletteBuffer(HlvPtr<const void>(kRomPalStatscreenEquipmentText), 7 * 32, 32);
    Unpack(kRomImgStatscreenEquipmentText, 0x06000C00);
    LoadIconPalettes(4);
    // Cleared before ClearSlide, which would otherwise move a map sprite left from an earlier use
    // of the screen.
    S().mu = nullptr;
    ClearSlide(nullptr);
    BG_EnableSyncByMask(0xF);
}

// Runs when the script continues from label 0 after a help box, so the next one opens on the entry
// last looked at.
void StatScreen_ResumeFromHelp(Proc*) { S().help = sLastHbi; }

// A remembered entry is valid only for the page it came from, which is why page changes reset it.
// The skill page picks its own entry, and if that is null no box opens.
void StartStatScreenHelp(int page, Proc* screen) {
    LoadHelpBoxGfx(nullptr, -1);
    if (page == 3) {
        S().help = Ostravel_SkillPageHelp(S().help);
    } else if (!S().help) {
        static const HelpBoxInfo* const kFirst[3] = {&gHelpInfo_Ss0Pow, &gHelpInfo_Ss1Item0, &gHelpInfo_Ss2Rank0};
        S().help = kFirst[page];
    }
    if (S().help) StartMovingHelpBox(S().help, screen);
}

// The tests form one chain, so a frame triggers at most one action and B wins over all others.
// Directions and A also react to key repeat; B, R and Select need a fresh press.
void StatScreen_OnIdle(Proc* proc) {
    const u16 pressed = gKeyStatusPtr->newKeys, repeated = gKeyStatusPtr->repeatedKeys;
    StatScreenSt& s = S();
    const int count = s.pageCount ? s.pageCount : 3;
    if (pressed & B_BUTTON) {
        // Leaves BG0, BG2, BG3 and the sprites on but drops BG1, the halo, for the closing frames.
        gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & ~0x1F00) | 0x1D00);
        SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
        SetBlendBackdropA(1);
        gPaletteBuffer[0] = 0;
        EnablePaletteSync();
        Proc_Break(proc);
        Proc_Goto(proc, 10);
        PlayUiSoundEffect(kSongClose);
    } else if (repeated & DPAD_LEFT) {
        // The count is added before subtracting so the remainder never turns negative: from page 0
        // of 3, left gives (3 + 0 - 1) % 3 = 2.
        StartPageSlide(DPAD_LEFT, (count + s.page - 1) % count, proc);
    } else if (repeated & DPAD_RIGHT) {
        StartPageSlide(DPAD_RIGHT, (count + s.page + 1) % count, proc);
    } else if (repeated & DPAD_UP) {
        StartUnitSlide(FindNextUnit(s.unit, -1), -1, proc);
    } else if (repeated & DPAD_DOWN) {
        StartUnitSlide(FindNextUnit(s.unit, +1), +1, proc);
    } else if ((repeated & A_BUTTON) && s.unit->rescue) {
        // A jumps between carrier and carried unit. The direction depends on which of the two is
        // shown, so pressing A again slides back the other way.
        if (Unit* other = GetUnit(s.unit->rescue); UNIT_IS_VALID(other))
            StartUnitSlide(other, (s.unit->state & US_RESCUING) ? +1 : -1, proc);
    } else if (pressed & R_BUTTON) {
        // The script position is moved to label 0 before the box starts, so that
        // StatScreen_ResumeFromHelp is what runs next.
        Proc_Goto(proc, 0);
        StartStatScreenHelp(s.page, proc);
    } else if (pressed & SELECT_BUTTON) {
        Ostravel_GrowthSelect();
    }
}

void StatScreen_OnClose(Proc*) {
    Ostravel_GrowthClose();
    // The page is kept in the two low bits of the chapter state, where StartStatScreen reads it
    // back. Two bits hold pages 0 to 3, so a fifth page would not fit.
    gPlaySt.chapterStateBits = (u8)((gPlaySt.chapterStateBits & ~3) | (S().page & 3));
    SetLastStatScreenUid(S().unit->index);
    SetPrimaryHBlankHandler(nullptr);
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
}

}  // namespace

// Offsets in tiles: out to the left, the 127 swap marker, in from the right, then the -128 end
// marker. The last entry before the end must be 0, or the page would stay shifted.
const s8 sPageSlideOffsetLut[15] = {-4, -7, -10, -12, -14, 127, 13, 9, 7, 5, 3, 2, 1, 0, -128};

const ProcCmd gProcScr_SSPageSlide[] = {
    PROC_NAME("SSPageSlide"),
    PROC_REPEAT(PageSlide_OnLoop),
    PROC_END,
};

// The order matters: the glow gives up the blend settings first, the unit changes only between the
// two fades, and ClearSlide comes last to settle position and layers.
const ProcCmd gProcScr_SSUnitSlide[] = {
    PROC_NAME("SSUnitSlide"),
    PROC_YIELD,
    PROC_CALL(UnitSlide_EndGlow),
    PROC_CALL(UnitSlide_InitFadeOut),
    PROC_REPEAT(UnitSlide_FadeOutLoop),
    PROC_CALL(UnitSlide_SetNewUnit),
    PROC_CALL(UnitSlide_InitFadeIn),
    PROC_REPEAT(UnitSlide_FadeInLoop),
    PROC_YIELD,
    PROC_CALL(UnitSlide_StartGlow),
    PROC_CALL(ClearSlide),
    PROC_END,
};

// Label 1 is the normal idle loop, label 0 enters it after a help box, and label 10 is the closing
// path. The glow is ended before StatScreen_OnClose switches the layers off, and the map display
// resumes only after that.
const ProcCmd gProcScr_StatScreen[] = {
    PROC_NAME("StatScreen"),
    PROC_CALL(StatScreen_BlackenScreen),
    PROC_CALL(CallBMapDispSuspend),
    PROC_SLEEP(2),
    PROC_CALL(StatScreen_InitDisplay),
    PROC_CALL(CallStartGreenText),
    PROC_CALL(StatScreen_Display),
    PROC_START_CHILD(gProcScr_SSGlowyBlendCtrl),
    PROC_START_CHILD(gProcScr_SSPageNameCtrl),
    PROC_START_CHILD(gProcScr_SSPageNumCtrl),
    PROC_START_CHILD(gProcScr_SSBgOffsetCtrl),
    PROC_GOTO(1),
    PROC_LABEL(0),
    PROC_CALL(StatScreen_ResumeFromHelp),
    PROC_LABEL(1),
    PROC_SLEEP(2),
    PROC_REPEAT(StatScreen_OnIdle),
    PROC_LABEL(10),
    PROC_SLEEP(2),
    PROC_CMD(PROC_OP_END_ALL, 0, gProcScr_SSGlowyBlendCtrl),
    PROC_CALL(StatScreen_OnClose),
    PROC_CALL(CallBMapDispResume),
    PROC_CALL(CallEndAllMus),
    PROC_CALL(CallEndGreenText),
    PROC_END,
};

// Scales stat values so that 30 points make 41 pixels, rounding each part down on its own. A base
// of 10, total of 14 and cap of 20 give 13, 5 and 27 pixels.
void GetStatBarParts(int base, int total, int cap, int* capPart, int* basePart, int* bonusPart) {
    *capPart = cap * 41 / 30;
    *basePart = base * 41 / 30;
    // A base above 30 or a total below the base has no bonus to show.
    int bonus = total > 30 ? 30 - base : total - base;
    // Totals above 30 are cut so the bar ends at 30: base 28 with total 34 leaves a bonus of 2,
    // drawn as 2 pixels.
    if (bonus < 0) bonus = 0;
    *bonusPart = bonus * 41 / 30;
}

// Draws a page into the cleared scratch maps between the calls announcing the start and end of the
// draw. Nothing shows until CopyPageArea, which lets PageSlide_OnLoop draw the new page in the
// middle of a slide.
void DisplayPage(int page) {
    Ostravel_GrowthPageWillDraw(page == 3 ? 2 : page);
    Ostravel_SkillPageWillDraw(page);
    BG_Fill(gUiTmScratchA, 0);
    BG_Fill(gUiTmScratchB, 0);
    switch (page) {
    case 0: DisplayPage0(); break;
    case 1: DisplayPage1(); break;
    case 2: DisplayPage2(); break;
    default: Ostravel_SkillPageDisplay(); break;
    }
    Ostravel_GrowthPageDrawn();
    Ostravel_SkillPageDrawn();
}

// Rebuilds everything that depends on the unit, for the opening and for each unit change. The proc
// argument is not used.
void StatScreen_Display(Proc*) {
    StatScreenSt& s = S();
    Unit* unit = s.unit;
    int portrait = GetUnitPortraitId(unit);
    if (unit->state & 0x800000) portrait++;
    // The number of pages depends on the unit. Moving from a skill page to a unit without one
    // falls back to page 0, and this must be settled before any drawing.
    s.pageCount = (u8)(3 + (Ostravel_SkillPageExists(unit) ? 1 : 0));
    if (s.page >= s.pageCount) {
        s.page = 0;
        s.help = nullptr;
    }
    // Text and icon tiles are released as a whole, so every text handle must be set up again
    // below. Page slides do not come through here and reuse the same handles, which is why the
    // drawing code clears them.
    ResetText();
    ResetIconGraphics();
    static const u8 kWidths[STATSCREEN_TEXT_COUNT] = {7, 8, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 9, 7, 9, 7, 7, 7,
                                                        7, 7, 7, 3, 3, 3, 4, 2, 2, 2, 2, 7, 7, 7, 7, 7};
    // The widths, in tiles, are listed in the order of the text slots; a new slot needs its width
    // at the same position.
    for (int i = 0; i < STATSCREEN_TEXT_COUNT; i++) InitText(&s.text[i], kWidths[i]);
    InitText(&sBattleRecordText, 16);
    // The size is given less one, so this clears 32 x 20 tiles. BG0 is cleared separately by
    // DisplayLeftPanel.
    TmFillRect(gBG2TilemapBuffer, 31, 19, 0);
    PutFace80x72(gBG2TilemapBuffer + 1 * 32 + 1, portrait, kTileFace, kPalFace);
    const PortraitData* data = GetPortraitData(portrait);
    const u32 framePal = data && data->img ? kRomPalStatscreenFaceDefault : kRomPalStatscreenFaceGeneric;
    CopyToPaletteBuffer(HlvPtr<const void>(framePal), 2 * 32, 32);
    EndAllMus();
    s.mu = StartUiMu(unit, 80, 138);
    DisplayLeftPanel();
    DisplayPage(s.page);
    CopyPageArea(0);
    BG_EnableSyncByMask(0x7);
}

// Sets up the shared record before the script starts, since its first draw reads the unit and
// page. The parent is blocked until the screen closes. The view is counted once here, for the unit
// opened, not for units browsed to.
void StartStatScreen(Unit* unit, Proc* parent) {
    StatScreenSt& s = S();
    s.xDispOff = s.yDispOff = 0;
    s.page = (u8)(gPlaySt.chapterStateBits & 3);
    s.unit = unit;
    s.help = nullptr;
    s.slideKey = 0;
    s.inTransition = 0;
    Ostravel_GrowthReset();
    PidStatsAddStatViewAmt(unit->pCharacterData->number);
    PlayUiSoundEffect(kSongOpen);
    Proc_StartBlocking(gProcScr_StatScreen, parent);
}

void SetStatScreenConfig(int config) { sStatScreenInfo.config = (u16)config; }
int GetLastStatScreenUid() { return sStatScreenInfo.unitId; }
void SetLastStatScreenUid(int uid) { sStatScreenInfo.unitId = (u8)uid; }

// Each filter bit that is set excludes one group of units. With no bits set every valid unit
// passes, except the two egg classes, which are always skipped.
static bool PassesFilter(Unit* unit) {
    if (!UNIT_IS_VALID(unit)) return false;
    const int filter = sStatScreenInfo.config;
    const u32 state = unit->state;
    if ((filter & 0x01) && (state & US_DEAD)) return false;
    if ((filter & 0x02) && (state & US_NOT_DEPLOYED)) return false;
    if ((filter & 0x04) && (state & US_BIT9)) return false;
    if ((filter & 0x08) && (state & US_UNDER_A_ROOF)) return false;
    if ((filter & 0x10) && (state & US_BIT16)) return false;
    if ((filter & 0x20) && (UNIT_ATTRIBUTES(unit) & CA_SUPPLY)) return false;
    return !IsEggClass(unit);
}

Unit* FindNextUnit(Unit* unit, int step) {
    // An index is two faction bits and a six-bit slot. Only the slot is stepped, and it wraps at
    // 64, so browsing stays in the faction: from 0x40 a step of -1 goes to 0x7F.
    const int faction = unit->index & 0xC0;
    int low = unit->index & 0x3F;
    // Every index of the faction is tried once; with none qualifying the shown unit stays.
    for (int n = 0; n < 64; n++) {
        low = (low + step) & 0x3F;
        Unit* next = GetUnit(faction | low);
        if (PassesFilter(next)) return next;
    }
    return unit;
}

// ---- Help tables ----

int GetStatScreenCarryMarkerPalette(int rescueLink) { return CarryMarkerPalette(rescueLink); }

// The mask keeps the lookup inside the 16 entries. Statuses with 0 have no message here, and two
// of them share 1367.
int GetStatScreenStatusHelpMsg(int status) {
    static const u16 kMsgs[16] = {1362, 1363, 1364, 1366, 1365, 1368, 1369, 1370, 1371, 0, 0, 1367, 0, 1367, 0, 0};
    return kMsgs[status & 15];
}

static HelpBoxProc* AsHb(Proc* proc) { return reinterpret_cast<HelpBoxProc*>(proc); }

// A character without a description gets message 1726 instead.
void HbPopulate_SSCharacter(Proc* proc) {
    const int desc = S().unit->pCharacterData->descTextId;
    AsHb(proc)->mid = (u16)(desc ? desc : 1726);
}

void HbPopulate_SSClass(Proc* proc) {
    AsHb(proc)->mid = (u16)Ostravel_SkillClassHelp(S().unit, S().unit->pClassData->descTextId);
}

void HbPopulate_SSPower(Proc* proc) { AsHb(proc)->mid = UnitHasMagicRank(S().unit) ? 1351 : 1350; }

void HbPopulate_SSStatus(Proc* proc) { AsHb(proc)->mid = (u16)GetStatScreenStatusHelpMsg(S().unit->statusIndex); }

// For item entries the table's message field holds the slot number, not a message; the real
// message comes from the item found there, or item 0 beyond the last slot.
void HbPopulate_SSItem(Proc* proc) {
    HelpBoxProc* box = AsHb(proc);
    const int slot = box->info->msg;
    const int item = slot < kUnitItemCount ? S().unit->items[slot] : 0;
    box->item = (u16)item;
    box->mid = (u16)GetItemDescId(item);
}

// The message field is again an index of 0 to 3, matching the order in which DisplayPage2 draws
// the ranks.
void HbPopulate_SSWExp(Proc* proc) {
    HelpBoxProc* box = AsHb(proc);
    const int slot = box->info->msg & 3;
    box->mid = (u16)((UnitHasMagicRank(S().unit) ? 1381 : 1377) + slot);
}

// Keeps the help cursor off empty item lines. With no items at all it leaves to the left, where
// the character name is linked.
void HbRedirect_SSItem(Proc* proc) {
    HelpBoxProc* ctrl = AsHb(proc);
    Unit* unit = S().unit;
    if (!unit->items[0]) {
        TryRelocateHbLeft(proc);
        return;
    }
    const int slot = ctrl->info->msg;
    if (slot < kUnitItemCount && unit->items[slot]) return;
    // An empty slot passes the cursor on: upwards when the box has just opened or came by right or
    // up, downwards when moving down so it can reach the battle figures. No entry of this page has
    // an item on its left, so left needs no case.
    switch (ctrl->moveKey) {
    case 0:
    case DPAD_RIGHT:
    case DPAD_UP: TryRelocateHbUp(proc); break;
    case DPAD_DOWN: TryRelocateHbDown(proc); break;
    default: break;
    }
}

// With no supports the list entry is skipped: down goes on to the character name, and any other
// move goes up to the weapon ranks.
void HbRedirect_SSSupports(Proc* proc) {
    if (GetUnitTotalSupportLevel(S().unit) != 0) return;
    if (AsHb(proc)->moveKey == DPAD_DOWN) TryRelocateHbDown(proc);
    else TryRelocateHbUp(proc);
}

// Arguments are the neighbours in the order up, down, left, right, then position, message and
// callbacks. The extern line is needed because a const object at file scope is otherwise private
// to its file in C++.
#define HB(name, up, down, left, right, x, y, msg, redirect, populate) \
    extern const HelpBoxInfo name;                                         \
    const HelpBoxInfo name = {up, down, left, right, x, y, msg, redirect, populate};
// Entries point at each other in both directions, so they have to be declared before the first one
// is defined.
#define HB_DECL(name) extern const HelpBoxInfo name;

// Page 0.
HB_DECL(sHelpInfo_Char) HB_DECL(sHelpInfo_Class) HB_DECL(sHelpInfo_Level) HB_DECL(sHelpInfo_Exp) HB_DECL(sHelpInfo_HP)
HB_DECL(sHelpInfo_Ss0Skl) HB_DECL(sHelpInfo_Ss0Spd) HB_DECL(sHelpInfo_Ss0Lck) HB_DECL(sHelpInfo_Ss0Def)
HB_DECL(sHelpInfo_Ss0Res) HB_DECL(sHelpInfo_Ss0Mov) HB_DECL(sHelpInfo_Ss0Con) HB_DECL(sHelpInfo_Ss0Aid)
HB_DECL(sHelpInfo_Ss0Traveler) HB_DECL(sHelpInfo_Ss0Affinity) HB_DECL(sHelpInfo_Ss0Status)
HB(sHelpInfo_Char, nullptr, &sHelpInfo_Class, nullptr, &sHelpInfo_Ss0Lck, 24, 80, 0, nullptr, HbPopulate_SSCharacter)
HB(sHelpInfo_Class, &sHelpInfo_Char, &sHelpInfo_Level, nullptr, &sHelpInfo_Ss0Res, 6, 104, 1768, nullptr, HbPopulate_SSClass)
HB(sHelpInfo_Level, &sHelpInfo_Class, &sHelpInfo_HP, nullptr, &sHelpInfo_Exp, 6, 120, 1346, nullptr, nullptr)
HB(sHelpInfo_Exp, &sHelpInfo_Class, &sHelpInfo_HP, &sHelpInfo_Level, &sHelpInfo_Ss0Res, 38, 120, 1347, nullptr, nullptr)
HB(sHelpInfo_HP, &sHelpInfo_Level, nullptr, nullptr, &sHelpInfo_Ss0Res, 6, 136, 1348, nullptr, nullptr)
HB(gHelpInfo_Ss0Pow, nullptr, &sHelpInfo_Ss0Skl, &sHelpInfo_Char, &sHelpInfo_Ss0Mov, 102, 24, 1350, nullptr, HbPopulate_SSPower)
HB(sHelpInfo_Ss0Skl, &gHelpInfo_Ss0Pow, &sHelpInfo_Ss0Spd, &sHelpInfo_Char, &sHelpInfo_Ss0Con, 105, 40, 1352, nullptr, nullptr)
HB(sHelpInfo_Ss0Spd, &sHelpInfo_Ss0Skl, &sHelpInfo_Ss0Lck, &sHelpInfo_Char, &sHelpInfo_Ss0Aid, 102, 56, 1353, nullptr, nullptr)
HB(sHelpInfo_Ss0Lck, &sHelpInfo_Ss0Spd, &sHelpInfo_Ss0Def, &sHelpInfo_Char, &sHelpInfo_Ss0Traveler, 102, 72, 1354, nullptr, nullptr)
HB(sHelpInfo_Ss0Def, &sHelpInfo_Ss0Lck, &sHelpInfo_Ss0Res, &sHelpInfo_Char, &sHelpInfo_Ss0Affinity, 102, 88, 1355, nullptr, nullptr)
HB(sHelpInfo_Ss0Res, &sHelpInfo_Ss0Def, nullptr, &sHelpInfo_Class, &sHelpInfo_Ss0Status, 102, 104, 1356, nullptr, nullptr)
HB(sHelpInfo_Ss0Mov, nullptr, &sHelpInfo_Ss0Con, &gHelpInfo_Ss0Pow, nullptr, 166, 24, 1357, nullptr, nullptr)
HB(sHelpInfo_Ss0Con, &sHelpInfo_Ss0Mov, &sHelpInfo_Ss0Aid, &sHelpInfo_Ss0Skl, nullptr, 166, 40, 1358, nullptr, nullptr)
HB(sHelpInfo_Ss0Aid, &sHelpInfo_Ss0Con, &sHelpInfo_Ss0Traveler, &sHelpInfo_Ss0Spd, nullptr, 166, 56, 1359, nullptr, nullptr)
HB(sHelpInfo_Ss0Traveler, &sHelpInfo_Ss0Aid, &sHelpInfo_Ss0Affinity, &sHelpInfo_Ss0Lck, nullptr, 166, 72, 1360, nullptr, nullptr)
HB(sHelpInfo_Ss0Affinity, &sHelpInfo_Ss0Traveler, &sHelpInfo_Ss0Status, &sHelpInfo_Ss0Def, nullptr, 166, 88, 1361, nullptr, nullptr)
HB(sHelpInfo_Ss0Status, &sHelpInfo_Ss0Affinity, nullptr, &sHelpInfo_Ss0Res, nullptr, 166, 104, 0, nullptr, HbPopulate_SSStatus)

// Page 1.
HB_DECL(sHelpInfo_Ss1Class) HB_DECL(sHelpInfo_Ss1Level) HB_DECL(sHelpInfo_Ss1Exp) HB_DECL(sHelpInfo_Ss1HP)
HB_DECL(sHelpInfo_Ss1Item1) HB_DECL(sHelpInfo_Ss1Item2) HB_DECL(sHelpInfo_Ss1Item3) HB_DECL(sHelpInfo_Ss1Item4)
HB_DECL(sHelpInfo_Ss1Atk) HB_DECL(sHelpInfo_Ss1Hit) HB_DECL(sHelpInfo_Ss1Rng) HB_DECL(sHelpInfo_Ss1Crit) HB_DECL(sHelpInfo_Ss1Avo)
HB(gHelpInfo_Ss1CharName, nullptr, &sHelpInfo_Ss1Class, nullptr, &sHelpInfo_Ss1Item3, 24, 80, 0, nullptr, HbPopulate_SSCharacter)
HB(sHelpInfo_Ss1Class, &gHelpInfo_Ss1CharName, &sHelpInfo_Ss1Level, nullptr, &sHelpInfo_Ss1Atk, 6, 104, 1768, nullptr, HbPopulate_SSClass)
HB(sHelpInfo_Ss1Level, &sHelpInfo_Ss1Class, &sHelpInfo_Ss1HP, nullptr, &sHelpInfo_Ss1Exp, 6, 120, 1346, nullptr, nullptr)
HB(sHelpInfo_Ss1Exp, &sHelpInfo_Ss1Class, &sHelpInfo_Ss1HP, &sHelpInfo_Ss1Level, &sHelpInfo_Ss1Atk, 38, 120, 1347, nullptr, nullptr)
HB(sHelpInfo_Ss1HP, &sHelpInfo_Ss1Level, nullptr, nullptr, &sHelpInfo_Ss1Hit, 6, 136, 1348, nullptr, nullptr)
HB(gHelpInfo_Ss1Item0, nullptr, &sHelpInfo_Ss1Item1, &gHelpInfo_Ss1CharName, nullptr, 104, 24, 0, HbRedirect_SSItem, HbPopulate_SSItem)
HB(sHelpInfo_Ss1Item1, &gHelpInfo_Ss1Item0, &sHelpInfo_Ss1Item2, &gHelpInfo_Ss1CharName, nullptr, 104, 40, 1, HbRedirect_SSItem, HbPopulate_SSItem)
HB(sHelpInfo_Ss1Item2, &sHelpInfo_Ss1Item1, &sHelpInfo_Ss1Item3, &gHelpInfo_Ss1CharName, nullptr, 104, 56, 2, HbRedirect_SSItem, HbPopulate_SSItem)
HB(sHelpInfo_Ss1Item3, &sHelpInfo_Ss1Item2, &sHelpInfo_Ss1Item4, &gHelpInfo_Ss1CharName, nullptr, 104, 72, 3, HbRedirect_SSItem, HbPopulate_SSItem)
HB(sHelpInfo_Ss1Item4, &sHelpInfo_Ss1Item3, &sHelpInfo_Ss1Atk, &gHelpInfo_Ss1CharName, &sHelpInfo_Ss1Rng, 104, 88, 4, HbRedirect_SSItem, HbPopulate_SSItem)
HB(sHelpInfo_Ss1Atk, &sHelpInfo_Ss1Item4, &sHelpInfo_Ss1Hit, &sHelpInfo_Ss1Exp, &sHelpInfo_Ss1Crit, 118, 120, 1372, nullptr, nullptr)
HB(sHelpInfo_Ss1Hit, &sHelpInfo_Ss1Atk, nullptr, &sHelpInfo_Ss1HP, &sHelpInfo_Ss1Avo, 118, 136, 1373, nullptr, nullptr)
HB(sHelpInfo_Ss1Rng, &sHelpInfo_Ss1Item4, &sHelpInfo_Ss1Crit, &sHelpInfo_Ss1Atk, nullptr, 174, 104, 1374, nullptr, nullptr)
HB(sHelpInfo_Ss1Crit, &sHelpInfo_Ss1Rng, &sHelpInfo_Ss1Avo, &sHelpInfo_Ss1Atk, nullptr, 174, 120, 1375, nullptr, nullptr)
HB(sHelpInfo_Ss1Avo, &sHelpInfo_Ss1Crit, nullptr, &sHelpInfo_Ss1Hit, nullptr, 174, 136, 1376, nullptr, nullptr)

// Page 2.
HB_DECL(sHelpInfo_Ss2Char) HB_DECL(sHelpInfo_Ss2Class) HB_DECL(sHelpInfo_Ss2Level) HB_DECL(sHelpInfo_Ss2Exp)
HB_DECL(sHelpInfo_Ss2HP) HB_DECL(sHelpInfo_Ss2Rank1) HB_DECL(sHelpInfo_Ss2Rank2) HB_DECL(sHelpInfo_Ss2Rank3)
HB_DECL(sHelpInfo_Ss2Supports)
HB(sHelpInfo_Ss2Char, nullptr, &sHelpInfo_Ss2Class, nullptr, &sHelpInfo_Ss2Supports, 24, 80, 0, nullptr, HbPopulate_SSCharacter)
HB(sHelpInfo_Ss2Class, &sHelpInfo_Ss2Char, &sHelpInfo_Ss2Level, nullptr, &sHelpInfo_Ss2Supports, 6, 104, 1768, nullptr, HbPopulate_SSClass)
HB(sHelpInfo_Ss2Level, &sHelpInfo_Ss2Class, &sHelpInfo_Ss2HP, nullptr, &sHelpInfo_Ss2Exp, 6, 120, 1346, nullptr, nullptr)
HB(sHelpInfo_Ss2Exp, &sHelpInfo_Ss2Class, &sHelpInfo_Ss2HP, &sHelpInfo_Ss2Level, &sHelpInfo_Ss2Supports, 38, 120, 1347, nullptr, nullptr)
HB(sHelpInfo_Ss2HP, &sHelpInfo_Ss2Level, nullptr, nullptr, &sHelpInfo_Ss2Supports, 6, 136, 1348, nullptr, nullptr)
HB(gHelpInfo_Ss2Rank0, nullptr, &sHelpInfo_Ss2Rank1, &sHelpInfo_Ss2Char, &sHelpInfo_Ss2Rank2, 104, 24, 0, nullptr, HbPopulate_SSWExp)
HB(sHelpInfo_Ss2Rank1, &gHelpInfo_Ss2Rank0, &sHelpInfo_Ss2Supports, &sHelpInfo_Ss2Char, &sHelpInfo_Ss2Rank3, 104, 40, 1, nullptr, HbPopulate_SSWExp)
HB(sHelpInfo_Ss2Rank2, nullptr, &sHelpInfo_Ss2Rank3, &gHelpInfo_Ss2Rank0, nullptr, 168, 24, 2, nullptr, HbPopulate_SSWExp)
HB(sHelpInfo_Ss2Rank3, &sHelpInfo_Ss2Rank2, &sHelpInfo_Ss2Supports, &sHelpInfo_Ss2Rank1, nullptr, 168, 40, 3, nullptr, HbPopulate_SSWExp)
HB(sHelpInfo_Ss2Supports, &sHelpInfo_Ss2Rank1, &sHelpInfo_Ss2Char, &sHelpInfo_Ss2Char, nullptr, 128, 64, 1385, HbRedirect_SSSupports, nullptr)
