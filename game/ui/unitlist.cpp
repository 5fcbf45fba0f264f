// The unit list: building and sorting the table, the cursor, the pages, the header's sort, the
// stat screen and the preparations' and solo-animation changes.
#include "game/ui/unitlist.h"
#include <string.h>
#include "game/bmap/battle.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/item.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/preproster.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ostravel/ostravel_skills.h"

// Name is the first column of every page.
#define NAME_FIELD {1, 20, 1253, 1767}
const UnitListField gUnitListScreenFields[kUnitListPages][kUnitListColumns] = {
    {NAME_FIELD, {2, 64, 1254, 1768}, {14, 136, 1266, 1771}, {32, 192, 1276, 1780}},
    {NAME_FIELD, {2, 68, 1254, 1768}, {3, 129, 1255, 1346}, {4, 152, 1256, 1347}, {5, 176, 1257, 1348},
     {6, 196, 1258, 1769}},
    {NAME_FIELD, {7, 64, 1259, 1770}, {8, 91, 1260, 1352}, {9, 113, 1261, 1353}, {10, 136, 1262, 1354},
     {11, 161, 1263, 1355}, {12, 184, 1264, 1356}, {13, 203, 1265, 1361}},
    {NAME_FIELD, {14, 80, 1266, 1771}, {15, 135, 1267, 1372}, {16, 166, 1268, 1373}, {17, 200, 1269, 1376}},
    {NAME_FIELD, {18, 68, 1270, 1357}, {19, 96, 1271, 1358}, {20, 123, 1272, 1359}, {22, 140, 1273, 1360},
     {21, 188, 1274, 1772}},
    {NAME_FIELD, {23, 76, 0, 1377}, {24, 92, 0, 1378}, {25, 108, 0, 1379}, {26, 124, 0, 1380}, {27, 140, 0, 1384},
     {28, 156, 0, 1381}, {29, 172, 0, 1382}, {30, 188, 0, 1383}},
    {NAME_FIELD, {31, 74, 1275, 1386}},
    {NAME_FIELD, {31, 74, 1275, 1386}},
    {NAME_FIELD, {31, 74, 1275, 1386}},
    {NAME_FIELD, {31, 74, 1275, 1386}},
};
#undef NAME_FIELD

namespace {

constexpr int kRows = 6, kMaxUnits = 64;
constexpr int kSoundMove = 102, kSoundColumn = 103, kSoundOk = 106, kSoundBack = 107, kSoundRefuse = 108,
              kSoundPage = 111;
constexpr u32 kStateNoList = US_DEAD | US_NOT_DEPLOYED | US_BIT16;
constexpr u32 kStateCannotDeploy = 0x2000000;
constexpr u32 kAttrNoSoloAnim = 0x200;
constexpr int kMsgCannotDeploy = 3154;

enum { L_LOOP = 1, L_PAGE = 2, L_STATSCREEN = 3, L_END = 4 };
enum { ST_LIST = 0, ST_SCROLL_DOWN = 1, ST_SCROLL_UP = 2, ST_HEADER = 3, ST_BACK = 4 };

UnitListProc* List(Proc* proc) { return reinterpret_cast<UnitListProc*>(proc); }
SortedUnitEnt* Entry(int i) { return gSortedUnits[i]; }
int Count() { return (int)gSortedUnitsCount; }
Unit* Selected(const UnitListProc* p) { return p->index < Count() ? Entry(p->index)->unit : nullptr; }
void Sound(int song) { PlayUiSoundEffect(song); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + (y & 31) * 32 + (x & 31); }
u16* Bg1(int x, int y) { return gBG1TilemapBuffer + y * 32 + x; }

int ColumnCount(int page) {
    int n = 0;
    while (n < kUnitListColumns && gUnitListScreenFields[page][n].key) n++;
    return n;
}

// ---- Sorting ----

int SortValue(const SortedUnitEnt* e, int key) {
    Unit* u = e->unit;
    switch (key) {
    case 1: return u->pCharacterData->unk0A;
    case 2: return u->pClassData->unk0A;
    case 3: return u->level;
    case 4: return u->exp;
    case 5: return GetUnitCurrentHp(u);
    case 6: return GetUnitMaxHp(u);
    case 7: return GetUnitPower(u);
    case 8: return GetUnitSkill(u);
    case 9: return GetUnitSpeed(u);
    case 10: return GetUnitLuck(u);
    case 11: return GetUnitDefense(u);
    case 12: return GetUnitResistance(u);
    case 13: return GetUnitAffinityIcon(u);
    case 14: {
        const int item = GetUnitEquippedWeapon(u);
        return GetItemIndex(item) << 16 | item;
    }
    case 15: return e->attack;
    case 16: return e->hit;
    case 17: return e->avoid;
    case 18: return u->pClassData->baseMov + u->movBonus + Ostravel_SkillMov(u);
    case 19: return u->pClassData->baseCon + u->pCharacterData->baseCon + u->conBonus;
    case 20: return GetUnitAid(u);
    case 21: return u->statusIndex;
    case 22: return (u->state & US_RESCUING) ? 1 : 0;
    case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: return u->ranks[key - 23];
    case 31: return e->supports;
    case 32: return (int)(u->state >> 14) & 3;
    default: return 0;
    }
}

// One stable bubble pass set over the pointers; true when anything moved.
bool BubbleSort(int (*value)(const SortedUnitEnt*, int), int key, bool ascending) {
    bool moved = false;
    const int n = Count();
    for (int i = 0; i < n - 1; i++)
        for (int j = 0; j < n - 1 - i; j++) {
            const int a = value(Entry(j), key), b = value(Entry(j + 1), key);
            if (ascending ? a > b : a < b) {
                SortedUnitEnt* t = gSortedUnits[j];
                gSortedUnits[j] = gSortedUnits[j + 1];
                gSortedUnits[j + 1] = t;
                moved = true;
            }
        }
    return moved;
}

int ActedValue(const SortedUnitEnt* e, int) { return (e->unit->state & US_UNSELECTABLE) ? 1 : 0; }

// ---- Rows ----

struct RowTexts {
    Text name;
    Text cells[3];
};
RowTexts sRowTexts[kRows + 1];
constexpr int kLabelTiles = 6;   // a column label's text
Text sLabelTexts[kUnitListColumns + 2];

void DrawNumber(int x, int row, int colour, int n) { PutNumberOrBlank(Bg0(x / 8 + 1, row * 2), colour, n); }

void PutRow(UnitListProc* p, int index, int page) {
    RowTexts& t = sRowTexts[index % (kRows + 1)];
    const int y = index * 2;
    for (int x = 0; x < 30; x++) *Bg0(x, y) = *Bg0(x, y + 1) = 0;
    ClearText(&t.name);
    for (Text& c : t.cells) ClearText(&c);
    if (index >= Count()) {
        BG_EnableSync(0);
        return;
    }
    SortedUnitEnt* e = Entry(index);
    Unit* u = e->unit;
    const bool away = u->state & US_NOT_DEPLOYED;
    int nameColour = away ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_WHITE;
    if (p->mode == UNITLIST_MODE_PREP && !CheckInLinkArena() && IsCharacterForceDeployed(UNIT_CHAR_ID(u)))
        nameColour = TEXT_COLOR_SYSTEM_GREEN;
    const int num = away ? TEXT_COLOR_SYSTEM_GRAY : TEXT_COLOR_SYSTEM_BLUE;
    PutDrawText(&t.name, Bg0(2, y), nameColour, 0, 6, GetStringFromIndex(u->pCharacterData->nameTextId));
    const UnitListField* f = gUnitListScreenFields[page];
    auto x = [&](int col) { return f[col].labelX; };
    auto weapon = [&](int col, Text* text) {
        const int item = GetUnitEquippedWeapon(u);
        if (item) {
            DrawIcon(Bg0(x(col) / 8 - 2, y), GetItemIconId(item), 0x4000);
            PutDrawText(text, Bg0(x(col) / 8, y), nameColour, 0, 7, GetItemName(item));
        } else {
            PutDrawText(text, Bg0(x(col) / 8, y), nameColour, 0, 7, GetStringFromIndex(1335));
        }
    };
    switch (page) {
    case 0: {
        PutDrawText(&t.cells[0], Bg0(x(1) / 8, y), nameColour, 0, 8, GetStringFromIndex(u->pClassData->nameTextId));
        weapon(2, &t.cells[1]);
        const int anim = (int)(u->state >> 14) & 3;
        PutDrawText(&t.cells[2], Bg0(x(3) / 8, y), anim ? TEXT_COLOR_SYSTEM_GREEN : TEXT_COLOR_SYSTEM_GRAY, 0, 4,
                    GetStringFromIndex(anim == 1 ? 191 : anim == 2 ? 192 : 190));
        break;
    }
    case 1:
        PutDrawText(&t.cells[0], Bg0(x(1) / 8, y), nameColour, 0, 7, GetStringFromIndex(u->pClassData->nameTextId));
        DrawNumber(x(2), index, num, u->level);
        DrawNumber(x(3), index, num, u->exp);
        DrawNumber(x(4), index, num, GetUnitCurrentHp(u));
        PutSpecialChar(Bg0(x(4) / 8 + 2, y), TEXT_COLOR_SYSTEM_WHITE, 0x16);
        DrawNumber(x(4) + 24, index, num, GetUnitMaxHp(u));
        break;
    case 2: {
        const int values[6] = {GetUnitPower(u), GetUnitSkill(u), GetUnitSpeed(u),
                               GetUnitLuck(u), GetUnitDefense(u), GetUnitResistance(u)};
        const int bases[6] = {u->pow, u->skl, u->spd, u->lck, u->def, u->res};
        const ClassData* c = u->pClassData;
        const int caps[6] = {c->maxPow, c->maxSkl, c->maxSpd, 30, c->maxDef, c->maxRes};
        for (int i = 0; i < 6; i++)
            DrawNumber(x(1 + i), index, bases[i] == caps[i] ? TEXT_COLOR_SYSTEM_GREEN : num, values[i]);
        const int icon = GetUnitAffinityIcon(u);
        if (icon >= 0) DrawIcon(Bg0(x(7) / 8, y), icon, 0x5000);
        else PutSpecialChar(Bg0(x(7) / 8, y), num, 0x14);
        break;
    }
    case 3:
        weapon(1, &t.cells[0]);
        DrawNumber(x(2), index, num, e->attack);
        DrawNumber(x(3), index, num, e->hit);
        DrawNumber(x(4), index, num, e->avoid);
        break;
    case 4: {
        Unit* carried = (u->state & US_RESCUING) ? GetUnit(u->rescue) : nullptr;
        PutDrawText(&t.cells[0], Bg0(x(4) / 8, y), nameColour, 0, 6,
                    GetStringFromIndex(carried && carried->pCharacterData ? carried->pCharacterData->nameTextId : 1334));
        DrawNumber(x(1), index, num, SortValue(e, 18));
        DrawNumber(x(2), index, num, SortValue(e, 19));
        DrawNumber(x(3), index, num, GetUnitAid(u));
        break;
    }
    case 5:
        for (int i = 0; i < 8; i++) {
            const int level = GetWeaponLevelFromExp(u->ranks[i]);
            static const u8 kLetters[7] = {0x14, 0x1A, 0x19, 0x18, 0x17, 0x16, 0x15};
            PutSpecialChar(Bg0(x(1 + i) / 8, y), level == WPN_LEVEL_S ? TEXT_COLOR_SYSTEM_GREEN : num,
                           kLetters[level < 7 ? level : 0]);
        }
        break;
    default: {
        int shown = 0, skipped = 0;
        const int skip = (page - 6) * 3;
        for (int n = 0; n < GetUnitSupporterCount(u) && shown < 3; n++) {
            if (!CanUnitSupportNow(u, n)) continue;
            if (skipped++ < skip) continue;
            Unit* other = GetUnitSupporterUnit(u, n);
            const int colour = other && (other->state & US_NOT_DEPLOYED) ? TEXT_COLOR_SYSTEM_GRAY : nameColour;
            const CharacterData* cd = GetCharacterData(GetUnitSupporterCharacter(u, n));
            PutDrawText(&t.cells[shown], Bg0(x(1) / 8 + 6 * shown, y), colour, 0, 6,
                        GetStringFromIndex(cd ? cd->nameTextId : 1334));
            shown++;
        }
        for (; shown < 3; shown++)
            PutDrawText(&t.cells[shown], Bg0(x(1) / 8 + 6 * shown, y), nameColour, 0, 6, GetStringFromIndex(1334));
        break;
    }
    }
    BG_EnableSync(0);
}

void PutVisibleRows(UnitListProc* p) {
    const int first = p->scroll / 16;
    for (int i = first; i < first + kRows + 1; i++) PutRow(p, i, p->page);
}

// The labels' two rows of BG1 as the frame alone draws them: what a label that slides away
// leaves in view.
u16 sFrameUnderLabels[2][32];
constexpr int kLabelRow = 5;        // the labels' two rows on BG1
void KeepFrameUnderLabels() {
    for (int r = 0; r < 2; r++)
        for (int x = 0; x < 32; x++) sFrameUnderLabels[r][x] = *Bg1(x, kLabelRow + r);
}

void PutHeader(UnitListProc* p) {
    for (int y = 3; y < 6; y++)
        for (int x = 0; x < 30; x++) *Bg1(x, y) = 0;
    const UnitListField* f = gUnitListScreenFields[p->page];
    for (int col = 0; col < ColumnCount(p->page); col++) {
        if (!f[col].labelMsg) continue;
        Text* t = &sLabelTexts[col];
        ClearText(t);
        PutDrawText(t, Bg1(f[col].labelX / 8, 5), TEXT_COLOR_SYSTEM_WHITE, f[col].labelX % 8, 5,
                    GetStringFromIndex(f[col].labelMsg));
    }
    if (p->mode != UNITLIST_MODE_SOLOANIM) {
        PutNumber(Bg1(25, 3), TEXT_COLOR_SYSTEM_BLUE, p->page);
        PutSpecialChar(Bg1(26, 3), TEXT_COLOR_SYSTEM_WHITE, 0x16);
        PutNumber(Bg1(28, 3), TEXT_COLOR_SYSTEM_BLUE, p->highestPage);
    }
    // The sort label: message 1277 and the sorted column's label.
    Text* sort = &sLabelTexts[kUnitListColumns];
    ClearText(sort);
    Text_SetParams(sort, 0, TEXT_COLOR_SYSTEM_WHITE);
    Text_DrawString(sort, GetStringFromIndex(1277));
    for (int page = 0; page < kUnitListPages; page++)
        for (int col = 0; col < ColumnCount(page); col++)
            if (gUnitListScreenFields[page][col].key == p->sortKey && gUnitListScreenFields[page][col].labelMsg) {
                Text_DrawString(sort, GetStringFromIndex(gUnitListScreenFields[page][col].labelMsg));
                page = kUnitListPages;
                break;
            }
    PutText(sort, Bg1(2, 3));
    BG_EnableSync(1);
}

void ApplyScroll(UnitListProc* p) { BG_SetPosition(0, 0, p->scroll - 56); }

void SavePlaySt(UnitListProc* p) {
    gPlaySt.unk18[2] = (u8)(p->direction << 7 | (p->sortKey & 0x7F));
    if (p->mode != UNITLIST_MODE_SOLOANIM) gPlaySt.unk18[1] = (u8)((gPlaySt.unk18[1] & 0x0F) | (p->page & 0x0F) << 4);
}

void SetupDisplay(UnitListProc* p) {
    ResetText();
    ResetIconGraphics();
    LoadIconPalettes(4);
    LoadUiFrameGraphics();
    LoadObjUIGfx();
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    for (RowTexts& r : sRowTexts) {
        InitText(&r.name, 6);
        for (Text& c : r.cells) InitText(&c, 8);
    }
    for (Text& t : sLabelTexts) InitText(&t, kLabelTiles);
    InitText(&sLabelTexts[kUnitListColumns], 10);
    const int highest = UnitList_BuildPlayerUnitList(p->mode);
    p->highestPage = (u8)highest;
    p->deployed = 0;
    for (int i = 0; i < Count(); i++)
        if (!(Entry(i)->unit->state & US_NOT_DEPLOYED)) p->deployed++;
    if (!(p->mode == UNITLIST_MODE_PREP && !p->sorted) && gPlaySt.unk18[2]) {
        p->sortKey = gPlaySt.unk18[2] & 0x7F;
        p->direction = gPlaySt.unk18[2] >> 7;
        if (p->state != ST_BACK && p->mode != UNITLIST_MODE_SOLOANIM) {
            int page = gPlaySt.unk18[1] >> 4;
            if (page > 6) page = 6;
            if (page < 1) page = 1;
            if (page > p->highestPage) page = p->highestPage;
            p->page = (u8)page;
        }
    }
    SortUnitList(p->sortKey, p->direction);
    // The cursor: on the unit the stat screen showed last, or the preparations' last one.
    int target = -1;
    const int wanted = p->state == ST_BACK ? GetLastStatScreenUid() : 0;
    const int wantedChar = p->mode == UNITLIST_MODE_PREP && p->state != ST_BACK ? PrepGetLatestCharId() : 0;
    for (int i = 0; i < Count(); i++) {
        Unit* u = Entry(i)->unit;
        if ((wanted && u->index == wanted) || (wantedChar && UNIT_CHAR_ID(u) == wantedChar)) target = i;
    }
    if (target >= 0) UnitList_SetCursorToUnit(p, target);
    if (p->index >= Count()) UnitList_SetCursorToUnit(p, Count() ? Count() - 1 : 0);
    if (p->state == ST_BACK) p->state = ST_LIST;
    DrawUiFrame2(0, 6, 30, 14, 0);
    KeepFrameUnderLabels();
    PutHeader(p);
    PutVisibleRows(p);
    ApplyScroll(p);
    gLCDControlBuffer.dispcnt |= 0x2000;
    gLCDControlBuffer.winH[0] = 224;
    gLCDControlBuffer.winH[1] = 16;
    gLCDControlBuffer.winV[0] = 152;
    gLCDControlBuffer.winV[1] = 58;
    gLCDControlBuffer.winInOut[0] = 0x3F;
    gLCDControlBuffer.winInOut[2] = 0x3E;
    LoadHelpBoxGfx(nullptr, -1);
    BG_EnableSyncByMask(0xF);
}

// ---- Script steps ----

void UnitList_Lock(Proc*) { LockGame(); }
void UnitList_Unlock(Proc*) { UnlockGame(); }
void UnitList_FadeOut(Proc* proc) { StartFastLockingFadeToBlack(proc); }
void UnitList_FadeIn(Proc* proc) { StartFastLockingFadeFromBlack(proc); }
void UnitList_Suspend(Proc*) { BMapDispSuspend(); }
void UnitList_Resume(Proc*) {
    BMapDispResume();
    RefreshBMapGraphics();
    EndAllMus();
}

void UnitList_Init(Proc* proc) {
    UnitListProc* p = List(proc);
    p->state = ST_LIST;
    p->speed = 1;
    p->cursorRow = 0;
    p->column = 0;
    p->index = 0;
    p->page = p->mode == UNITLIST_MODE_SOLOANIM ? 0 : 1;
    p->targetPage = p->page;
    p->scroll = 0;
    p->sortKey = 1;
    p->direction = 1;
    p->rememberedDir = 1;
    p->sorted = 0;
    p->helpOpen = 0;
    p->allowed = (u8)(CheckInLinkArena() ? 5 : GetChapterAllyUnitCount());
    SetupDisplay(p);
}

void UnitList_SetBlendEffects(Proc*) {
    SetBlendConfig(BLEND_ALPHA, 14, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
}

void DrawHand(UnitListProc* p) {
    if (p->state == ST_HEADER)
        DisplayUiHand(gUnitListScreenFields[p->page][p->column].labelX, 40);
    else
        DisplayUiHand(4 + 12, (p->cursorRow + 4) * 16 - 8);
}

void MoveCursor(UnitListProc* p, int step) {
    p->index = (u8)(p->index + step);
    Sound(kSoundMove);
    if (step > 0) {
        if (p->cursorRow == 4 && p->index + 1 < Count()) {
            p->state = ST_SCROLL_DOWN;
            PutRow(p, p->scroll / 16 + kRows, p->page);
        } else if (p->cursorRow < 5) {
            p->cursorRow++;
        }
    } else {
        if (p->cursorRow <= 1 && p->scroll > 0) {
            p->state = ST_SCROLL_UP;
            PutRow(p, p->scroll / 16 - 1, p->page);
        } else if (p->cursorRow > 0) {
            p->cursorRow--;
        }
    }
}

void StartPageChange(Proc* proc, int target) {
    UnitListProc* p = List(proc);
    p->targetPage = (u8)target;
    Sound(kSoundPage);
    Proc_Goto(proc, L_PAGE);
}

void HandleListInput(Proc* proc) {
    UnitListProc* p = List(proc);
    const KeyStatus* k = gKeyStatusPtr;
    if (k->newKeys & R_BUTTON) {
        Proc_Goto(proc, L_STATSCREEN);
        return;
    }
    if (k->newKeys & A_BUTTON) {
        Unit* u = Selected(p);
        if (!u) return;
        switch (p->mode) {
        case UNITLIST_MODE_FIELD:
            SetLastStatScreenUid(u->index);
            Sound(kSoundOk);
            Proc_Break(proc);
            return;
        case UNITLIST_MODE_PREP:
            UnitList_TogglePrepDeployState(p);
            return;
        case UNITLIST_MODE_SOLOANIM:
            UnitList_ToggleSoloAnimState(u, 1);
            PutRow(p, p->index, p->page);
            return;
        default:
            return;
        }
    }
    if (p->mode == UNITLIST_MODE_SOLOANIM) {
        if (Unit* u = Selected(p)) {
            if (k->newKeys & DPAD_LEFT) {
                UnitList_ToggleSoloAnimState(u, -1);
                PutRow(p, p->index, p->page);
            } else if (k->newKeys & DPAD_RIGHT) {
                UnitList_ToggleSoloAnimState(u, 1);
                PutRow(p, p->index, p->page);
            }
        }
    } else if ((k->repeatedKeys & DPAD_LEFT) && p->page > 1) {
        p->column = 0;
        StartPageChange(proc, p->page - 1);
        return;
    } else if ((k->repeatedKeys & DPAD_RIGHT) && p->page < p->highestPage) {
        p->column = 0;
        StartPageChange(proc, p->page + 1);
        return;
    }
    const bool fast = (k->heldKeys & L_BUTTON) && (GetGameClock() & 1);
    const u16 dirs = k->repeatedKeys | (fast ? k->heldKeys : 0);
    if (dirs & DPAD_DOWN) {
        if (p->index + 1 < Count()) MoveCursor(p, 1);
    } else if (dirs & DPAD_UP) {
        if (p->index > 0) MoveCursor(p, -1);
        else if (k->newKeys & DPAD_UP) {
            p->state = ST_HEADER;
            Sound(kSoundMove);
        }
    }
}

void HandleSortInput(Proc* proc) {
    UnitListProc* p = List(proc);
    const KeyStatus* k = gKeyStatusPtr;
    const UnitListField& f = gUnitListScreenFields[p->page][p->column];
    if (p->helpOpen) {
        if (k->newKeys & (B_BUTTON | R_BUTTON)) {
            CloseHelpBox();
            p->helpOpen = 0;
            return;
        }
    } else {
        if (k->newKeys & A_BUTTON) {
            const int oldKey = p->sortKey;
            if (f.key != p->sortKey) p->direction = 1;
            p->direction ^= 1;
            p->sortKey = f.key;
            if (SortUnitList(p->sortKey, p->direction)) PutVisibleRows(p);
            p->sorted = 1;
            p->rememberedDir = p->direction;
            if (oldKey != p->sortKey) PutHeader(p);
            Sound(kSoundOk);
            return;
        }
        if (k->repeatedKeys & DPAD_DOWN) {
            p->state = ST_LIST;
            Sound(kSoundMove);
            return;
        }
        if (k->newKeys & R_BUTTON) {
            StartHelpBox(f.labelX, 40, f.helpMsg);
            p->helpOpen = 1;
            return;
        }
    }
    if (k->repeatedKeys & DPAD_LEFT) {
        if (p->column > 0) {
            p->column--;
            Sound(kSoundColumn);
        } else if (p->mode != UNITLIST_MODE_SOLOANIM && p->page > 1) {
            p->column = (u8)(ColumnCount(p->page - 1) - 1);
            StartPageChange(proc, p->page - 1);
            return;
        }
    } else if (k->repeatedKeys & DPAD_RIGHT) {
        if (p->column + 1 < ColumnCount(p->page)) {
            p->column++;
            Sound(kSoundColumn);
        } else if (p->mode != UNITLIST_MODE_SOLOANIM && p->page < p->highestPage) {
            p->column = 0;
            StartPageChange(proc, p->page + 1);
            return;
        }
    } else {
        return;
    }
    if (p->helpOpen) {
        const UnitListField& g = gUnitListScreenFields[p->page][p->column];
        StartHelpBox(g.labelX, 40, g.helpMsg);
    }
}

void UnitList_Loop(Proc* proc) {
    UnitListProc* p = List(proc);
    if ((gKeyStatusPtr->newKeys & B_BUTTON) && !p->helpOpen) {
        Sound(kSoundBack);
        SetLastStatScreenUid(0);
        Proc_Break(proc);
        return;
    }
    p->speed = (gKeyStatusPtr->heldKeys & L_BUTTON) ? 2 : 1;
    switch (p->state) {
    case ST_LIST:
        HandleListInput(proc);
        break;
    case ST_SCROLL_DOWN:
    case ST_SCROLL_UP:
        p->scroll = (s16)(p->scroll + (p->state == ST_SCROLL_DOWN ? 4 : -4) * p->speed);
        ApplyScroll(p);
        if (p->scroll % 16 == 0) p->state = ST_LIST;
        break;
    case ST_HEADER:
        HandleSortInput(proc);
        break;
    default:
        break;
    }
    DrawHand(p);
}

// The page change: the old page's columns (everything right of the names on the rows, and the
// column labels) slide out by cumulative steps, the page switches, the new columns slide in
// from the other side. Higher pages come in from the right.
constexpr int kSlideX = 8;          // the first tile right of the names
constexpr int kSlideWidth = 20;     // how far the columns travel
constexpr int kOffMaps = 32;        // a shift that leaves nothing on the maps
constexpr u8 kSlideOutSteps[] = {5, 4, 4, 3, 3, 2};
constexpr u8 kSlideInSteps[] = {5, 4, 3, 2, 2, 2, 1, 1};

// The columns as drawn when a slide phase starts: BG0's rows, and the label cells of BG1
// (the rest of the labels' rows stays where it is).
struct PageSlide {
    u16 rows[32][32];
    u16 labelRows[2][32];
    bool label[2][32];
    int offset;   // tiles travelled in this phase
    u8 step;
    s8 from;      // the side the new page comes in from: 1 right, -1 left
};
PageSlide sPageSlide;

void TakePageSlide(const UnitListProc* p) {
    PageSlide& sl = sPageSlide;
    memcpy(sl.rows, gBG0TilemapBuffer, sizeof sl.rows);
    memset(sl.label, 0, sizeof sl.label);
    for (int r = 0; r < 2; r++)
        for (int x = 0; x < 32; x++) sl.labelRows[r][x] = *Bg1(x, kLabelRow + r);
    const UnitListField* f = gUnitListScreenFields[p->page];
    for (int col = 1; col < ColumnCount(p->page); col++) {
        if (!f[col].labelMsg) continue;
        for (int x = f[col].labelX / 8; x < f[col].labelX / 8 + kLabelTiles && x < 32; x++)
            if (x >= kSlideX) sl.label[0][x] = sl.label[1][x] = true;
    }
    sl.offset = 0;
    sl.step = 0;
}

// The taken columns drawn `shift` tiles to the right (negative: left), clipped to the area.
void DrawPageSlide(int shift) {
    const PageSlide& sl = sPageSlide;
    for (int y = 0; y < 32; y++)
        for (int x = kSlideX; x < 32; x++) {
            const int from = x - shift;
            gBG0TilemapBuffer[y * 32 + x] = from >= kSlideX && from < 32 ? sl.rows[y][from] : 0;
        }
    for (int r = 0; r < 2; r++) {
        for (int x = kSlideX; x < 32; x++)
            *Bg1(x, kLabelRow + r) = sl.label[r][x] ? sFrameUnderLabels[r][x] : sl.labelRows[r][x];
        for (int x = kSlideX; x < 32; x++) {
            const int to = x + shift;
            if (sl.label[r][x] && to >= kSlideX && to < 32) *Bg1(to, kLabelRow + r) = sl.labelRows[r][x];
        }
    }
    BG_EnableSyncByMask(0x3);
}

void UnitList_StartPageChange(Proc* proc) { TakePageSlide(List(proc)); }

// The hand stays through the change; in the header it is already on the new page's column.
void PageChangeHand(UnitListProc* p) {
    if (p->state == ST_HEADER) DisplayUiHand(gUnitListScreenFields[p->targetPage][p->column].labelX, 40);
    else DrawHand(p);
}

void UnitList_PageChangeOut_Loop(Proc* proc) {
    UnitListProc* p = List(proc);
    PageSlide& sl = sPageSlide;
    const int away = p->targetPage > p->page ? -1 : 1;
    PageChangeHand(p);
    sl.offset += kSlideOutSteps[sl.step++];
    if (sl.offset > kSlideWidth) sl.offset = kSlideWidth;
    if (sl.step < sizeof kSlideOutSteps && sl.offset < kSlideWidth) {
        DrawPageSlide(away * sl.offset);
        return;
    }
    // Out of sight (20 tiles off lies outside the window): the old columns taken off the maps
    // whole, so none of them is left where the new page draws nothing; the new page drawn in
    // place, then taken and set off to the other side.
    DrawPageSlide(away * kOffMaps);
    const int from = -away;
    p->page = p->targetPage;
    PutHeader(p);
    PutVisibleRows(p);
    TakePageSlide(p);
    sl.from = (s8)from;
    DrawPageSlide(from * kSlideWidth);
    Proc_Break(proc);
}

void UnitList_PageChangeIn_Loop(Proc* proc) {
    PageSlide& sl = sPageSlide;
    PageChangeHand(List(proc));
    sl.offset += kSlideInSteps[sl.step++];
    if (sl.offset > kSlideWidth) sl.offset = kSlideWidth;
    DrawPageSlide(sl.from * (kSlideWidth - sl.offset));
    if (sl.step < sizeof kSlideInSteps && sl.offset < kSlideWidth) return;
    Proc_Break(proc);
}

void UnitList_StartStatScreen(Proc* proc) {
    UnitListProc* p = List(proc);
    SavePlaySt(p);
    SetStatScreenConfig(p->mode == UNITLIST_MODE_PREP ? 17 : 31);
    p->state = ST_BACK;
    if (Unit* u = Selected(p)) StartStatScreen(u, proc);
}

void UnitList_ResetFromStatScreen(Proc* proc) {
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    SetupDisplay(List(proc));
}
void UnitList_ResetDispFromStatScreen(Proc*) { gLCDControlBuffer.dispcnt |= 0x1F00; }

void UnitList_OnEnd(Proc* proc) {
    UnitListProc* p = List(proc);
    if (p->mode == UNITLIST_MODE_PREP) {
        if (Unit* u = Selected(p)) PrepSetLatestCharId(UNIT_CHAR_ID(u));
        UnitList_ReorderPlayerUnits();
    }
    SavePlaySt(p);
    EndHelpBox();
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_SetPosition(0, 0, 0);
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt &= (u16)~0x2000;
    SetDefaultColorEffects();
}

}  // namespace

const ProcCmd ProcScr_UnitListScreen_Field[] = {
    PROC_NAME("bmenu"),
    PROC_MARK(8),
    PROC_CALL(UnitList_Lock),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_Suspend),
    PROC_CALL(UnitList_Init),
    PROC_CALL(UnitList_FadeIn),
    PROC_YIELD,
    PROC_LABEL(L_LOOP),
    PROC_CALL(UnitList_SetBlendEffects),
    PROC_REPEAT(UnitList_Loop),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_OnEnd),
    PROC_CALL(UnitList_Resume),
    PROC_CALL(UnitList_FadeIn),
    PROC_YIELD,
    PROC_CALL(UnitList_Unlock),
    PROC_GOTO(L_END),
    PROC_LABEL(L_PAGE),
    PROC_CALL(UnitList_StartPageChange),
    PROC_REPEAT(UnitList_PageChangeOut_Loop),
    PROC_REPEAT(UnitList_PageChangeIn_Loop),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_STATSCREEN),
    PROC_CALL(UnitList_StartStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetFromStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetDispFromStatScreen),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_END),
    PROC_END,
};

const ProcCmd ProcScr_UnitListScreen_PrepMenu[] = {
    PROC_NAME("bmenu"),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_Init),
    PROC_CALL(UnitList_FadeIn),
    PROC_YIELD,
    PROC_LABEL(L_LOOP),
    PROC_CALL(UnitList_SetBlendEffects),
    PROC_REPEAT(UnitList_Loop),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_OnEnd),
    PROC_GOTO(L_END),
    PROC_LABEL(L_PAGE),
    PROC_CALL(UnitList_StartPageChange),
    PROC_REPEAT(UnitList_PageChangeOut_Loop),
    PROC_REPEAT(UnitList_PageChangeIn_Loop),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_STATSCREEN),
    PROC_CALL(UnitList_StartStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetFromStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetDispFromStatScreen),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_END),
    PROC_END,
};

const ProcCmd ProcScr_UnitListScreen_SoloAnim[] = {
    PROC_NAME("bmenu"),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_Init),
    PROC_CALL(UnitList_FadeIn),
    PROC_YIELD,
    PROC_LABEL(L_LOOP),
    PROC_CALL(UnitList_SetBlendEffects),
    PROC_REPEAT(UnitList_Loop),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_OnEnd),
    PROC_GOTO(L_END),
    PROC_LABEL(L_STATSCREEN),
    PROC_CALL(UnitList_StartStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetFromStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetDispFromStatScreen),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_END),
    PROC_END,
};

const ProcCmd ProcScr_UnitListScreen_WorldMap[] = {
    PROC_NAME("bmenu"),
    PROC_CALL(UnitList_Lock),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_Init),
    PROC_CALL(UnitList_FadeIn),
    PROC_YIELD,
    PROC_LABEL(L_LOOP),
    PROC_CALL(UnitList_SetBlendEffects),
    PROC_REPEAT(UnitList_Loop),
    PROC_CALL(UnitList_FadeOut),
    PROC_YIELD,
    PROC_CALL(UnitList_OnEnd),
    PROC_CALL(UnitList_Unlock),
    PROC_GOTO(L_END),
    PROC_LABEL(L_PAGE),
    PROC_CALL(UnitList_StartPageChange),
    PROC_REPEAT(UnitList_PageChangeOut_Loop),
    PROC_REPEAT(UnitList_PageChangeIn_Loop),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_STATSCREEN),
    PROC_CALL(UnitList_StartStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetFromStatScreen),
    PROC_SLEEP(1),
    PROC_CALL(UnitList_ResetDispFromStatScreen),
    PROC_GOTO(L_LOOP),
    PROC_LABEL(L_END),
    PROC_END,
};

static void StartList(const ProcCmd* script, int mode, Proc* parent) {
    Proc* proc = parent ? Proc_StartBlocking(script, parent) : Proc_Start(script, PROC_TREE(3));
    if (proc) List(proc)->mode = (u8)mode;
}

void StartUnitListScreenField() { StartList(ProcScr_UnitListScreen_Field, UNITLIST_MODE_FIELD, nullptr); }
void StartUnitListScreenPrepMenu(Proc* parent) { StartList(ProcScr_UnitListScreen_PrepMenu, UNITLIST_MODE_PREP, parent); }
void StartUnitListScreenForSoloAnim(Proc* parent) {
    StartList(ProcScr_UnitListScreen_SoloAnim, UNITLIST_MODE_SOLOANIM, parent);
}
void StartUnitListScreenUnk(Proc* parent) { StartList(ProcScr_UnitListScreen_PrepMenu, UNITLIST_MODE_LINKARENA, parent); }
void StartUnitListScreenWorldMap(Proc* parent) {
    ResetUnitSprites();
    StartList(ProcScr_UnitListScreen_WorldMap, UNITLIST_MODE_WORLDMAP, parent);
}

int UnitList_BuildPlayerUnitList(int mode) {
    int count = 0, highest = 6;
    for (int i = 1; i < kMaxUnits && count < kMaxUnits; i++) {
        Unit* u = GetUnit(i);
        if (!u || !u->pCharacterData) continue;
        if (mode == UNITLIST_MODE_PREP ? !IsUnitInCurrentRoster(u) : (u->state & kStateNoList) != 0) continue;
        SortedUnitEnt* e = &gSortedUnitsBuf[count];
        e->unit = u;
        BattleGenerateUiStats(u, 255);
        e->attack = (s16)(((gBattleActor.battleAttack + 1) & 0xFF) - 1);
        e->hit = (s16)(((gBattleActor.battleHitRate + 1) & 0xFF) - 1);
        e->avoid = (s16)(((gBattleActor.battleAvoidRate + 1) & 0xFF) - 1);
        int n = 0;
        for (int s = 0; s < GetUnitSupporterCount(u); s++)
            if (CanUnitSupportNow(u, s)) n++;
        e->supports = (u8)n;
        if (n > 3 && (n - 1) / 3 + 6 > highest) highest = (n - 1) / 3 + 6;
        if (highest > kUnitListPages - 1) highest = kUnitListPages - 1;
        gSortedUnits[count] = e;
        count++;
    }
    gSortedUnitsCount = (u32)count;
    return highest;
}

int SortUnitList(int key, int direction) {
    if (key < 1 || key > 32) return 0;
    const bool reversedDefault = key == 1 || key == 2 || key == 13;   // ascending with flag 0
    const bool ascending = reversedDefault ? direction == 0 : direction != 0;
    bool moved = BubbleSort(SortValue, key, ascending);
    if (key == 1) moved |= BubbleSort(ActedValue, 0, direction == 0);
    return moved ? 1 : 0;
}

void UnitList_ReorderPlayerUnits() {
    static Unit sCopies[kMaxUnits];
    int n = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 1; i < kMaxUnits; i++) {
            Unit* u = GetUnit(i);
            if (!u || !u->pCharacterData) continue;
            if ((IsUnitInCurrentRoster(u) != 0) != (pass == 0)) continue;
            sCopies[n++] = *u;
        }
    for (int i = 1; i < kMaxUnits; i++)
        if (Unit* u = GetUnit(i)) ClearUnit(u);
    for (int i = 0, slot = 1; i < n && slot < kMaxUnits; slot++) {
        Unit* u = GetUnit(slot);
        if (!u) continue;
        const u8 index = u->index;
        *u = sCopies[i++];
        u->index = index;
    }
}

void UnitList_SetCursorToUnit(UnitListProc* p, int i) {
    const int count = Count();
    p->index = (u8)i;
    const int top = p->scroll / 16;
    if (i == 0) {
        p->cursorRow = 0;
        p->scroll = 0;
    } else if (i == count - 1) {
        p->cursorRow = (u8)(count > kRows ? 5 : i);
        p->scroll = (s16)(count > kRows ? (count - kRows) * 16 : 0);
    } else if (top < i && i < top + 5) {
        p->cursorRow = (u8)(i - top);
    } else if (i <= top) {
        p->cursorRow = 1;
        p->scroll = (s16)((i - 1) * 16);
    } else {
        p->cursorRow = 4;
        p->scroll = (s16)((i - 4) * 16);
    }
}

void UnitList_TogglePrepDeployState(UnitListProc* p) {
    Unit* u = Selected(p);
    if (!u) return;
    const int row = p->cursorRow;
    if (u->state & kStateCannotDeploy) {
        StartPrepErrorHelpbox(16, (row + 4) * 16, kMsgCannotDeploy, nullptr);
        return;
    }
    if (!(u->state & US_NOT_DEPLOYED)) {
        if (IsCharacterForceDeployed(UNIT_CHAR_ID(u))) {
            Sound(kSoundRefuse);
            return;
        }
        u->state |= US_UNSELECTABLE | US_NOT_DEPLOYED;
        RemoveSioPid(UNIT_CHAR_ID(u));
        PutVisibleRows(p);
        if (p->deployed) p->deployed--;
        Sound(kSoundBack);
        return;
    }
    if (CheckInLinkArena()) {
        if (!CanUnitBeDeployedLinkArena(u)) {
            StartPrepErrorHelpbox(16, (row + 4) * 16, 2186, nullptr);
            return;
        }
        if (!CanUnitFightInLinkArena(u)) {
            StartPrepErrorHelpbox(16, (row + 4) * 16, 2185, nullptr);
            return;
        }
    }
    if (p->deployed >= p->allowed) {
        Sound(kSoundRefuse);
        return;
    }
    u->state &= ~(US_UNSELECTABLE | US_NOT_DEPLOYED);
    RegisterSioPid(UNIT_CHAR_ID(u));
    PutVisibleRows(p);
    p->deployed++;
    Sound(kSoundOk);
}

void UnitList_ToggleSoloAnimState(Unit* u, int step) {
    if ((u->pCharacterData->attributes | u->pClassData->attributes) & kAttrNoSoloAnim) {
        Sound(kSoundRefuse);
        return;
    }
    const int setting = (int)(u->state >> 14) & 3;
    const int next = (setting + step + 3) % 3;
    u->state = (u->state & ~(u32)0xC000) | (u32)next << 14;
    Sound(kSoundOk);
}
