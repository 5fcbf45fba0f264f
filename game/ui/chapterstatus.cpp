// The chapter status screen: counts, goal, turn, funds, play time and the leader / boss panel.
#include "game/ui/chapterstatus.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/prep/prep.h"
#include "game/save/sram.h"
#include "game/ui/helpbox.h"
#include "game/ui/statscreen.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Shows the chapter's figures beside a panel that switches between the player's leader and the
// enemy boss. One init gathers units, counts and playthroughs into the proc, the drawing functions
// read them from there, and a child proc redraws the clock and the hand every frame. Two scripts
// share these steps: the one for the map also locks the game, suspends the map display and can
// move the camera to the chosen unit, while the one for preparations does none of this. The init
// changes a state bit of the leader, which the end function has to give back.
constexpr int kSoundMove = 102, kSoundOk = 106, kSoundBack = 107;
// A unit with any of these bits is left out of the counts.
constexpr u32 kStateGone = US_DEAD | US_NOT_DEPLOYED | US_BIT16;
// A unit with any of these bits is shown as dashes in the panel and cannot be chosen with A.
constexpr u32 kStateHidden = US_UNDER_A_ROOF | US_BIT9;
constexpr u32 kAttrBoss = 0x8000;
constexpr int kMsgDash = 1333, kMsgSlash = 1337, kMsgSkirmishGoal = 448;
constexpr int kChapterGoalMsgOffset = 0x88;

// The chapters whose boss is a fixed character.
struct FixedBoss {
    // Pairs a chapter index with a character id. GetChapterStatusBoss prefers this character when
    // it is found on the enemy side.
    u8 chapter, character;
};
constexpr FixedBoss kFixedBosses[] = {{13, 81}, {15, 67}, {20, 65}, {33, 65}, {28, 83}};

ChapterStatusProc* Cs(Proc* proc) { return reinterpret_cast<ChapterStatusProc*>(proc); }

// The help boxes R opens, starting at the ally count, linked by the direction keys.
extern const HelpBoxInfo sHbAllies, sHbEnemies, sHbFunds, sHbGoal, sHbLeader, sHbTime, sHbTurn;
// The first two links of the left-hand boxes form a ring through allies, goal, turn and funds and
// back to allies. Leader and time point to each other in the same way, and a null link has no
// neighbour.
constexpr const HelpBoxInfo sHbAllies = {&sHbFunds, &sHbGoal, nullptr, &sHbEnemies, 20, 43, 1773, nullptr, nullptr};
constexpr const HelpBoxInfo sHbEnemies = {&sHbFunds, &sHbGoal, &sHbAllies, &sHbLeader, 76, 43, 1774, nullptr, nullptr};
constexpr const HelpBoxInfo sHbFunds = {&sHbTurn, &sHbAllies, nullptr, &sHbTime, 16, 132, 1779, nullptr, nullptr};
constexpr const HelpBoxInfo sHbGoal = {&sHbAllies, &sHbTurn, nullptr, &sHbLeader, 36, 68, 1777, nullptr, nullptr};
constexpr const HelpBoxInfo sHbLeader = {&sHbTime, &sHbTime, &sHbGoal, nullptr, 136, 62, 1775, nullptr, nullptr};
constexpr const HelpBoxInfo sHbTime = {&sHbLeader, &sHbLeader, &sHbFunds, nullptr, 152, 127, 1776, nullptr, nullptr};
constexpr const HelpBoxInfo sHbTurn = {&sHbGoal, &sHbFunds, nullptr, &sHbTime, 16, 116, 1778, nullptr, nullptr};
void Sound(int song) { PlayUiSoundEffect(song); }
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
u16* Bg1(int x, int y) { return gBG1TilemapBuffer + y * 32 + x; }

Text sPanelText[4];
Text sGoalText[2];

// Accepts null, which the boss entry can be, so callers need no check of their own.
bool Showable(const Unit* u) { return u && !(u->state & kStateHidden); }

void DrawUnitPanel(ChapterStatusProc* p) {
    Unit* u = p->units[p->selection];
    // A portrait is put here just for a showable unit, so the area is emptied first; otherwise the
    // previous unit's face would stay next to the dashes.
    for (int y = 9; y < 13; y++)
        for (int x = 17; x < 30; x++) *Bg0(x, y) = 0;
    for (Text& t : sPanelText) ClearText(&t);
    if (!Showable(u)) {
        // The text starts at map column 16, which is pixel 128, so 130 - 128 places the dash 2
        // pixels into it. The other offsets are written the same way.
        Text_InsertDrawString(&sPanelText[1], 130 - 128, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(kMsgDash));
        Text_InsertDrawString(&sPanelText[1], 162 - 128, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(kMsgDash));
        Text_InsertDrawString(&sPanelText[1], 186 - 128, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(kMsgDash));
    } else {
        const char* name = GetStringFromIndex(u->pCharacterData->nameTextId);
        Text_InsertDrawString(&sPanelText[0], GetStringTextCenteredPos(48, name), TEXT_COLOR_SYSTEM_WHITE, name);
        Text_InsertDrawNumberOrBlank(&sPanelText[1], 138 - 128, TEXT_COLOR_SYSTEM_BLUE, u->level);
        const int hp = GetUnitCurrentHp(u), max = GetUnitMaxHp(u);
        // The field holds two digits: 99 is drawn as a number, and 100 or more becomes a dash. The
        // maximum below follows the same rule.
        if (hp < 100) Text_InsertDrawNumberOrBlank(&sPanelText[1], 170 - 128, TEXT_COLOR_SYSTEM_BLUE, hp);
        else Text_InsertDrawString(&sPanelText[1], 162 - 128, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(kMsgDash));
        if (max < 100) Text_InsertDrawNumberOrBlank(&sPanelText[1], 194 - 128, TEXT_COLOR_SYSTEM_BLUE, max);
        else Text_InsertDrawString(&sPanelText[1], 186 - 128, TEXT_COLOR_SYSTEM_BLUE, GetStringFromIndex(kMsgDash));
        PutFaceChibi(GetUnitMiniPortraitId(u), Bg0(25, 9), 640, 4, 0);
    }
    // Drawn for dashes and numbers alike, since it stands between the two HP fields in both cases.
    Text_InsertDrawString(&sPanelText[1], 179 - 128, TEXT_COLOR_SYSTEM_WHITE, GetStringFromIndex(kMsgSlash));
    PutText(&sPanelText[0], Bg0(18, 7));
    PutText(&sPanelText[1], Bg0(16, 13));
    SetBlendConfig(BLEND_ALPHA, 13, 3, 0);
    BG_EnableSync(0);
}

void DrawTexts(ChapterStatusProc* p) {
    PutNumber(Bg1(4, 5), TEXT_COLOR_SYSTEM_BLUE, p->playerCount);
    // With a vision range set, two special characters take the place of the enemy count, so the
    // number is not given away.
    if (gPlaySt.chapterVisionRange) {
        PutSpecialChar(Bg1(11, 5), TEXT_COLOR_SYSTEM_BLUE, 20);
        PutSpecialChar(Bg1(12, 5), TEXT_COLOR_SYSTEM_BLUE, 20);
    } else {
        PutNumber(Bg1(11, 5), TEXT_COLOR_SYSTEM_BLUE, p->enemyCount);
    }
    // The goal, one line or two.
    int msg = 0;
    // Map kind 2 has one fixed goal message; otherwise the id comes from the chapter's data.
    // Without chapter data it stays 0.
    if (GetBattleMapKind() == 2) {
        msg = kMsgSkirmishGoal;
    } else if (const ChapterData* cd = GetROMChapterStruct(gPlaySt.chapterIndex)) {
        const u8* raw = reinterpret_cast<const u8*>(cd);
        // The id is put together from two bytes, low byte first: 0xC0 and 0x01 make 448.
        msg = raw[kChapterGoalMsgOffset] | raw[kChapterGoalMsgOffset + 1] << 8;
    }
    const char* goal = GetStringFromIndex(msg);
    const char* second = nullptr;
    char first[64] = {};
    // A character of value 1 splits the goal into two lines. The first is copied, at most 63
    // characters, into a zeroed buffer and so stays terminated; second points into goal itself and
    // lasts only as long as that text.
    for (int i = 0; goal[i] && i < 63; i++) {
        if (goal[i] == 1) {
            second = goal + i + 1;
            break;
        }
        first[i] = goal[i];
    }
    for (Text& t : sGoalText) ClearText(&t);
    p->goalLines = second ? 2 : 1;
    Text_InsertDrawString(&sGoalText[0], GetStringTextCenteredPos(96, first), TEXT_COLOR_SYSTEM_WHITE, first);
    // A single line sits at row 11, midway between the rows 10 and 12 that two lines use.
    PutText(&sGoalText[0], Bg0(1, second ? 10 : 11));
    if (second) {
        Text_InsertDrawString(&sGoalText[1], GetStringTextCenteredPos(96, second), TEXT_COLOR_SYSTEM_WHITE, second);
        PutText(&sGoalText[1], Bg0(1, 12));
    }
    // The number shown is that of the current playthrough: two recorded ones give 3. With none
    // recorded nothing is drawn.
    if (p->playthroughs && !(gPlaySt.chapterStateBits & 0x04))
        PutNumber(Bg0(26, 0), TEXT_COLOR_SYSTEM_WHITE, p->playthroughs + 1);
    // Has to come before the turn and funds numbers, which lie inside the cleared area at rows 14
    // and 16.
    for (int y = 14; y < 21; y++)
        for (int x = 0; x < 16; x++) *Bg0(x, y) = 0;
    PutNumber(Bg0(12, 14), TEXT_COLOR_SYSTEM_BLUE, gPlaySt.chapterTurnNumber);
    PutNumber(Bg0(11, 16), TEXT_COLOR_SYSTEM_BLUE, GetPartyGoldAmount());
    PutSpecialChar(Bg0(12, 16), TEXT_COLOR_SYSTEM_GOLD, 30);
    PutTwoSpecialChar(Bg0(17, 9), TEXT_COLOR_SYSTEM_GOLD, 36, 37);
    PutTwoSpecialChar(Bg0(17, 11), TEXT_COLOR_SYSTEM_GOLD, 34, 35);
    DrawUnitPanel(p);
    BG_EnableSyncByMask(3);
}

void Sprites_Loop(Proc* proc) {
    // The last argument flips every 30 ticks of the game clock: ticks 0 to 29 give 0, 30 to 59
    // give 1, and 60 gives 0 again.
    PutTime(Bg0(19, 16), TEXT_COLOR_SYSTEM_BLUE, GetGameClock(), (GetGameClock() / 30) & 1);
    BG_EnableSync(0);
    // The selection lives in the parent, the screen's proc, and puts the hand at x 16 for the
    // leader or 72 for the boss.
    if (ChapterStatusProc* p = Cs(proc->parent)) DisplayUiHand(56 * p->selection + 16, 44);
}
const ProcCmd ProcScr_StatusScreenSpriteDraw[] = {
    PROC_NAME("StatusSprites"),
    PROC_REPEAT(Sprites_Loop),
    PROC_END,
};

// The map script pairs this with the unlock at its very end, after the camera step, so the game
// stays locked until the cursor is in place.
void ChapterStatus_Lock(Proc*) { LockGame(); }
void ChapterStatus_Unlock(Proc*) { UnlockGame(); }
void ChapterStatus_FadeOut(Proc* proc) { StartFastLockingFadeToBlack(proc); }
void ChapterStatus_FadeIn(Proc* proc) { StartFastLockingFadeFromBlack(proc); }
void ChapterStatus_Fade40Out(Proc* proc) { FadeToBlackSpeed40(proc); }
void ChapterStatus_Fade40In(Proc* proc) { FadeFromBlackSpeed40(proc); }
void ChapterStatus_Suspend(Proc*) { BMapDispSuspend(); }
void ChapterStatus_Resume(Proc*) {
    BMapDispResume();
    RefreshBMapGraphics();
}

// Shared by both scripts. It builds everything with the layers switched off, and
// ChapterStatus_ShowLayers has to follow once the texts are drawn.
void ChapterStatus_Init(Proc* proc) {
    ChapterStatusProc* p = Cs(proc);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_SetPriority(0, 0);
    BG_SetPriority(1, 1);
    BG_SetPriority(2, 2);
    BG_SetPriority(3, 2);
    ResetText();
    LoadUiFrameGraphics();
    LoadObjUIGfx();
    // Negative offsets move a layer right and down, here by 2 and 4 pixels. ChapterStatus_OnEnd
    // sets all four layers back to 0.
    BG_SetPosition(0, -2, -4);
    BG_SetPosition(1, 0, -2);
    BG_SetPosition(2, 0, -36);
    BG_SetPosition(3, 0, 0);
    SetDefaultColorEffects();
    // The handles are set up after ResetText and before the first draw, which happens in a later
    // step of the script.
    for (Text& t : sPanelText) InitText(&t, 12);
    for (Text& t : sGoalText) InitText(&t, 12);
    p->units[0] = GetUnitFromCharIdAndFaction(GetPlayerLeaderPid(), 0);
    // May be null when no enemy carries the boss attribute; the panel then shows dashes.
    p->units[1] = GetChapterStatusBoss();
    p->playerCount = (u8)CountFactionUnits(0);
    p->enemyCount = (u8)CountFactionUnits(0x80);
    GlobalSaveInfo info{};
    p->playthroughs = 0;
    // If the read fails the count stays 0, and DrawTexts leaves the playthrough number out.
    if (ReadGlobalSaveInfo(&info))
        for (u8 id : info.playThroughIds)
            if (id) p->playthroughs++;
    p->leaderGreyed = 0;
    // The bit is taken from the real unit and not from a copy, so leaderGreyed remembers that
    // ChapterStatus_OnEnd must set it again. Leaving the screen without that step would make the
    // leader selectable.
    if (p->units[0] && (p->units[0]->state & US_UNSELECTABLE)) {
        p->leaderGreyed = 1;
        p->units[0]->state &= ~US_UNSELECTABLE;
    }
    p->selection = 0;
    p->lastSelection = 0;
    p->glow = 0;
    p->goToUnit = 0;
    DrawUiFrame2(0, 4, 15, 4, 0);
    DrawUiFrame2(0, 8, 15, 6, 0);
    DrawUiFrame2(15, 6, 15, 9, 0);
    DrawUiFrame2(0, 13, 15, 6, 0);
    // Clears the display bits of the four backgrounds and the sprites, so the half-built screen is
    // not seen.
    gLCDControlBuffer.dispcnt &= (u16)~0x1F00;
    BG_EnableSyncByMask(0xF);
    Proc_Start(ProcScr_StatusScreenSpriteDraw, proc);
}

void ChapterStatus_DrawText(Proc* proc) { DrawTexts(Cs(proc)); }
void ChapterStatus_ShowLayers(Proc*) { gLCDControlBuffer.dispcnt |= 0x1F00; }

// Handles one key a frame, in the order R, A, B, then the directions; each of the first three
// returns before the selection can change.
void ChapterStatus_KeyLoop(Proc* proc) {
    ChapterStatusProc* p = Cs(proc);
    p->glow++;
    const KeyStatus* k = gKeyStatusPtr;
    if (k->newKeys & R_BUTTON) {
        LoadHelpBoxGfx(HlvPtr<void>(0x06015000), 6);
        StartMovingHelpBox(&sHbAllies, proc);
        return;
    }
    if (k->newKeys & A_BUTTON) {
        Unit* u = p->units[p->selection];
        // On a unit shown as dashes A does nothing, without even a sound, and the screen stays
        // open.
        if (Showable(u)) {
            // The choice is kept as the last stat screen unit, which ChapterStatus_GoToUnit reads
            // back once the map is visible again.
            SetLastStatScreenUid(u->index);
            p->goToUnit = 1;
            Sound(kSoundOk);
            Proc_Break(proc);
        }
        return;
    }
    if (k->newKeys & B_BUTTON) {
        Sound(kSoundBack);
        Proc_Break(proc);
        return;
    }
    const int before = p->selection;
    if ((k->repeatedKeys & DPAD_LEFT) && p->selection == 1) p->selection = 0;
    else if ((k->repeatedKeys & DPAD_RIGHT) && p->selection == 0) p->selection = 1;
    // The panel is redrawn only on a real change. Left on the leader or right on the boss does
    // nothing, as the selection does not wrap.
    if (p->selection != before) {
        Sound(kSoundMove);
        p->glow = 0;
        p->lastSelection = p->selection;
        DrawUnitPanel(p);
    }
}

void ChapterStatus_OnEnd(Proc* proc) {
    ChapterStatusProc* p = Cs(proc);
    // The clock proc is ended before the maps are cleared, so that it cannot draw into them again.
    Proc_EndEach(ProcScr_StatusScreenSpriteDraw);
    // Gives back the bit the init took from the leader, and leaves a leader alone who did not have
    // it.
    if (p->leaderGreyed && p->units[0]) p->units[0]->state |= US_UNSELECTABLE;
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt |= 0x1F00;
    SetDefaultColorEffects();
    PortLog("[status] closed: panel %d, go to unit %d\n", p->selection, p->goToUnit);
}

void ChapterStatus_GoToUnit(Proc* proc) {
    // Set by A and not by B, so closing with B leaves the camera and cursor where they were.
    if (!Cs(proc)->goToUnit) return;
    Unit* u = GetUnit(GetLastStatScreenUid());
    // The unit is looked up again by its id, so an empty slot ends the step before its position is
    // read.
    if (!u || !u->pCharacterData) return;
    EnsureCameraOntoPosition(proc, u->xPos, u->yPos);
    SetCursorMapPosition(u->xPos, u->yPos);
}

}  // namespace

// Suspend comes before the init and Resume after the end function, so the map graphics are
// refreshed once the screen has cleared its layers. The camera step needs the resumed map and
// therefore follows the fade in.
const ProcCmd gProcScr_ChapterStatusScreen[] = {
    PROC_NAME("ChapterStatus"),
    PROC_CALL(ChapterStatus_Lock),
    PROC_CALL(ChapterStatus_FadeOut),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_Suspend),
    PROC_CALL(ChapterStatus_Init),
    PROC_CALL(ChapterStatus_DrawText),
    PROC_CALL(ChapterStatus_ShowLayers),
    PROC_CALL(ChapterStatus_FadeIn),
    PROC_YIELD,
    PROC_LABEL(0),
    PROC_REPEAT(ChapterStatus_KeyLoop),
    PROC_LABEL(1),
    PROC_CALL(ChapterStatus_FadeOut),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_OnEnd),
    PROC_CALL(ChapterStatus_Resume),
    PROC_CALL(ChapterStatus_FadeIn),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_GoToUnit),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_Unlock),
    PROC_END,
};

// Uses the same init, key loop and end function, but has no camera step, so A merely stores the
// unit and closes the screen.
const ProcCmd ProcScr_ChapterStatusScreen_FromPrep[] = {
    PROC_NAME("ChapterStatus"),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_Init),
    PROC_CALL(ChapterStatus_DrawText),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_ShowLayers),
    PROC_CALL(ChapterStatus_Fade40In),
    PROC_YIELD,
    PROC_LABEL(0),
    PROC_REPEAT(ChapterStatus_KeyLoop),
    PROC_LABEL(1),
    PROC_CALL(ChapterStatus_Fade40Out),
    PROC_YIELD,
    PROC_CALL(ChapterStatus_OnEnd),
    PROC_END,
};

void StartChapterStatusScreen() { StartChapterStatusScreenWithParent(nullptr); }

void StartChapterStatusScreenWithParent(Proc* parent) {
    // With a parent the screen blocks it until it ends; with null it runs on its own in proc tree
    // 3.
    Proc* proc = parent ? Proc_StartBlocking(gProcScr_ChapterStatusScreen, parent)
                        : Proc_Start(gProcScr_ChapterStatusScreen, PROC_TREE(3));
    if (proc) Cs(proc)->fromPrep = 0;
}

void StartChapterStatusScreen_FromPrep(Proc* parent) {
    Proc* proc = Proc_StartBlocking(ProcScr_ChapterStatusScreen_FromPrep, parent);
    if (proc) Cs(proc)->fromPrep = 1;
}

int CountFactionUnits(int faction) {
    int n = 0;
    // Walks slots 1 to 63 of a faction: 0x80 gives 0x81 to 0xBF. The result is at most 63, so it
    // fits the u8 fields that receive it.
    for (int i = faction + 1; i < faction + 64; i++) {
        const Unit* u = GetUnit(i);
        if (u && u->pCharacterData && !(u->state & kStateGone)) n++;
    }
    return n;
}

Unit* GetChapterStatusBoss() {
    Unit* first = nullptr;
    // Takes the lowest enemy slot whose character or class has the boss attribute. Without one the
    // function returns null, and the fixed table is not consulted.
    for (int i = 0x81; i < 0xC0 && !first; i++) {
        Unit* u = GetUnit(i);
        if (u && u->pCharacterData && ((u->pCharacterData->attributes | u->pClassData->attributes) & kAttrBoss)) first = u;
    }
    if (!first) return nullptr;
    // Overrides the unit found above: in chapter 13, character 81 is returned if it is on the
    // enemy side. If it is not there, the first boss found is used.
    for (const FixedBoss& b : kFixedBosses)
        if (b.chapter == gPlaySt.chapterIndex)
            if (Unit* u = GetUnitFromCharIdAndFaction(b.character, 0x80)) return u;
    return first;
}
