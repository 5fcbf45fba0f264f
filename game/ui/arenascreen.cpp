// The arena's wager screen (greeting, wager, payment and the fight's start) and its results
// screen (the payout and the unit written back), sharing the shop's look and gold box.
#include "game/ui/arenascreen.h"
#include "game/banim/banim.h"
#include "game/banim/ekrentry.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmexp.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/convoy.h"
#include "game/bmap/mu.h"
#include "game/bmap/unit.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/icon.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/talk.h"
#include "game/engine/text.h"
#include "game/engine/uiwidget.h"
#include "game/event/event.h"
#include "game/save/pidstats.h"
#include "game/save/suspend.h"
#include "game/ui/gameoption.h"
#include "game/ui/shop.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "game/bmap/item.h"
#include "port/ostravel/ostravel_battle.h"

namespace {

// Runs a visit to the arena as two proc scripts that share one set of screen, dialogue and gold
// box helpers. The wager script greets the unit, asks for the stake held in gArenaState, takes the
// gold and sets up the battle. StartFight then switches the same proc to the results script, which
// waits for the game lock count to reach zero, rebuilds the screen, pays out and writes the
// fighter back. A refusal or too little gold jumps to the leaving steps instead. Game locks and
// map display suspends must stay paired across both scripts.
constexpr int kSongArena = 56, kSongVictory = 58, kSoundPay = 185;
constexpr int kPortraitMaster = 103;
constexpr int kActionArena = 25;
constexpr u32 kStateActed = 0x40;
constexpr int kMsgLevel = 1255;
enum {
    M_HELLO = 2256, M_HELLO_AGAIN = 2257, M_WAGER = 2258, M_LAST_WORDS = 2259, M_DECLINED = 2260,
    M_INSTRUCTIONS = 2261, M_VICTORY = 2262, M_DEFEAT = 2263, M_STOPPED = 2264, M_CANNOT_PAY = 2266,
};
// Labels are local to a script, so L_LEAVE in the wager script and L_RESULTS_END in the results
// script can both be 2.
enum { L_FIGHT = 0, L_LEAVE = 2, L_CONFIRM = 3, L_RESULTS_END = 2 };

// Tilemap rows are 32 entries wide: Bg0(27, 6), the gold figure, is entry 6 * 32 + 27 = 219.
u16* Bg0(int x, int y) { return gBG0TilemapBuffer + y * 32 + x; }
// Falls back to the active unit when the arena state holds no fighter, so the result can still be
// null if neither is set.
Unit* ArenaUnit() { return gArenaState.playerUnit ? gArenaState.playerUnit : gActiveUnit; }
// Reads a three-bit count from state bits 17 to 19, so it ranges from 0 to 7. A state of 0xA0000
// gives 5; no unit gives 0.
int MatchCounter(const Unit* u) { return u ? (int)(u->state >> 17) & 7 : 0; }

Text sDetailTexts[4];

void Lock(Proc*) { LockGame(); }
void Unlock(Proc*) { UnlockGame(); }
void MusicOut(Proc*) { Sound_FadeOutBGM(4); }
void MusicOut2(Proc*) { Sound_FadeOutBGM(2); }
void HalfBlack(Proc* proc) { StartLockingFadeToBlack(8, proc); }
void FromHalfBlack(Proc* proc) { StartLockingFadeFromBlack(8, proc); }
void ToBlack(Proc* proc) { StartLockingFadeToBlack(16, proc); }
void FromBlack(Proc* proc) { StartLockingFadeFromBlack(16, proc); }
void Suspend(Proc*) { BMapDispSuspend(); }
void ArenaSong(Proc*) { StartBgm(kSongArena, nullptr); }

// The moving map sprites (the arena's fighter stands on the arena square as one) do not show
// over the arena's screens.
static void HideMapUnitSprite(Proc* mu) { HideMu(reinterpret_cast<MuProc*>(mu)); }
static void ShowMapUnitSprite(Proc* mu) { ShowMu(reinterpret_cast<MuProc*>(mu)); }

// Both scripts build their screen here, under black. ResetText has to precede the InitText calls,
// and ResetFaces the master's portrait, or the resets would discard what was just set up. LeaveEnd
// undoes the hidden sprites and the gold box.
void ArenaUi_Init(Proc* proc) {
    Proc_ForEach(ProcScr_Mu, HideMapUnitSprite);
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    LoadUiFrameGraphics();
    ResetIconGraphics();
    LoadIconPalettes(4);
    ResetText();
    InitTalk(512, 2, 0);
    ResetFaces();
    ClearTalkFaceRefs();
    StartTalkFace(kPortraitMaster, 32, 8, 3, 1);
    StartUiGoldBox(proc);
    for (Text& t : sDetailTexts) InitText(&t, 7);
    SetShopWindows(88, 0x3F, 0x1F);
    BG_EnableSyncByMask(0xF);
}

void Greeting(Proc* proc) {
    Unit* u = ArenaUnit();
    // With this option on, the opponent is shown before the wager is asked; otherwise the details
    // first appear once the wager is paid.
    if (Ostravel_ArenaOddsOn()) DrawArenaOpponentDetailsText();
    // Counts 5 to 7 get the second greeting, 0 to 4 the first.
    StartArenaDialogue(MatchCounter(u) > 4 ? M_HELLO_AGAIN : M_HELLO, proc);
}

void AskWager(Proc* proc) {
    // The number is set before the message starts, so that the text can print the wager.
    SetTalkNumber(gArenaState.wager);
    StartArenaDialogue(M_WAGER, proc);
}

void OnWagerAnswer(Proc* proc) {
    // An answer other than 1 counts as a refusal, which covers a question closed without a choice.
    if (GetTalkChoiceResult() != 1) {
        Proc_Goto(proc, L_LEAVE);
        StartArenaDialogue(M_DECLINED, proc);
        return;
    }
    // Gold equal to the wager is enough: with 700 gold a wager of 700 passes and leaves 0.
    if (GetPartyGoldAmount() < gArenaState.wager) {
        Proc_Goto(proc, L_LEAVE);
        StartArenaDialogue(M_CANNOT_PAY, proc);
        return;
    }
    // The cast comes before the minus, so the negation is done on a signed int whatever type the
    // wager has.
    AddPartyGoldAmount(-(int)gArenaState.wager);
    PortLog("[arena] wager %d paid: gold %d\n", gArenaState.wager, GetPartyGoldAmount());
    PlayUiSoundEffect(kSoundPay);
    DisplayGoldBoxText(Bg0(27, 6));
    DrawArenaOpponentDetailsText();
    StartArenaDialogue(M_INSTRUCTIONS, proc);
}

void LastWords(Proc* proc) { StartArenaDialogue(M_LAST_WORDS, proc); }

// Tears the wager screen down and hands over to the battle. The unit is marked as having acted and
// its battle counted before the fight is generated, so both hold however the fight ends.
void StartFight(Proc* proc) {
    Proc_SetMark(proc, 7);
    ClearTalk();
    EndTalk();
    ResetFaces();
    Proc_EndEach(gProcScr_GoldBox);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    BG_EnableSyncByMask(0xF);
    // Bits 13 and 14 of the display control register switch on windows 0 and 1. They are cleared
    // so that the shop's window areas do not mask the next screen.
    gLCDControlBuffer.dispcnt &= (u16)~0x6000;
    gActionData.unitActionType = kActionArena;
    if (Unit* u = ArenaUnit()) {
        u->state |= kStateActed;
        PidStatsAddBattleAmt(u);
    }
    EndAllMus();
    gActionData.trapType = 0;
    BattleGenerateArena(gActiveUnit);
    BeginBattleAnimations();
    // The battle scene lifts the black itself, in the frame it blacks its palettes out: lifted
    // here, the map would show for the frame between. A fight shown on the map needs it now.
    if (!IsBattleDeamonActive()) SetDefaultColorEffects();
    // Gives back the lock taken at the script's start, since WaitBattle_Loop waits for a count of
    // zero and would otherwise wait on this proc's own lock. It follows BeginBattleAnimations, so
    // the battle can take its lock before this one goes.
    UnlockGame();
    BMapDispResume();
    Proc_GotoScript(proc, gProcScr_ArenaUiResults);
}

// Shared end of both scripts, run after the fade to black so that the teardown is not seen. The
// map display is resumed before the map graphics are refreshed, and the caller still has to fade
// in and release the game lock.
void LeaveEnd(Proc*) {
    Ostravel_ArenaTestEnd();
    Proc_EndEach(gProcScr_GoldBox);
    Proc_ForEach(ProcScr_Mu, ShowMapUnitSprite);
    ClearTalk();
    EndTalk();
    ResetFaces();
    for (int bg = 0; bg < 4; bg++) {
        BG_Fill(BG_GetMapBuffer(bg), 0);
        BG_SetPosition(bg, 0, 0);
    }
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt &= (u16)~0x6000;
    SetDefaultColorEffects();
    BMapDispResume();
    RefreshBMapGraphics();
    StartMapSongBgm();
}

// ---- Results ----

void ResultSong_Init(Proc* proc) {
    // A nonzero option 6 ends the song proc at once, so neither result song plays.
    if (GetGameOption(6)) {
        Proc_End(proc);
        return;
    }
    // After a win the proc stays alive for its 210-frame sleep and then returns to the arena song.
    // Other results start that song directly and need no timer.
    if (ArenaGetResult() == ARENA_RESULT_WIN) {
        StartBgm(kSongVictory, nullptr);
    } else {
        StartBgm(kSongArena, nullptr);
        Proc_End(proc);
    }
}
// The option is read again here, after the sleep, rather than remembered from the start.
void ResultSong_Again(Proc*) {
    if (!GetGameOption(6)) StartBgm(kSongArena, nullptr);
}
const ProcCmd ProcScr_ArenaResultSong[] = {
    PROC_NAME("ArenaSong"),
    PROC_CALL(ResultSong_Init),
    PROC_SLEEP(210),
    PROC_CALL(ResultSong_Again),
    PROC_END,
};

// Waits while the battle presentation holds its lock (the presentation runs on the map).
void WaitBattle_Loop(Proc* proc) {
    if (gBmSt.gameLock == 0) Proc_Break(proc);
}

void Results_StartSong(Proc* proc) { Proc_Start(ProcScr_ArenaResultSong, proc); }

// The payout is worked out first because it also picks the message. The gold is added here, but
// the gold box keeps its old figure until Results_Pause redraws it.
void Results_Payout(Proc* proc) {
    int msg = 0;
    const int paid = ArenaPayout(ArenaGetResult(), gArenaState.wager, &msg);
    if (paid) SetTalkNumber(paid);
    StartArenaDialogue(msg, proc);
    if (paid) AddPartyGoldAmount(paid);
}

// Ends the song timer before the music fades; a visit left within the 210 frames would otherwise
// have the arena song start again during or after the fade.
void Results_EndSong(Proc*) { Proc_EndEach(ProcScr_ArenaResultSong); }

// Copies the battle's outcome from gBattleActor to the unit, so gBattleActor must not be reused
// between the fight and this step.
void Results_WriteBack(Proc*) {
    if (Unit* u = ArenaUnit()) {
        UpdateUnitFromBattle(u, &gBattleActor);
        PortLog("[arena] results: result %d, wager %d, gold %d\n", ArenaGetResult(), gArenaState.wager,
                GetPartyGoldAmount());
    }
}

void Pause60_Loop(Proc* proc) {
    // The frame counter is byte 41 of the proc itself. Pause60_Init must zero it, and the loop
    // breaks on its 60th pass.
    auto* p = reinterpret_cast<u8*>(proc) + 41;
    if (++*p >= 60) Proc_Break(proc);
}
void Pause60_Init(Proc* proc) { reinterpret_cast<u8*>(proc)[41] = 0; }
const ProcCmd ProcScr_ArenaPause[] = {PROC_CALL(Pause60_Init), PROC_REPEAT(Pause60_Loop), PROC_END};
void Results_Pause(Proc* proc) {
    // Without a win no gold came in, so the redraw, the sound and the pause are skipped.
    if (ArenaGetResult() != ARENA_RESULT_WIN) return;
    DisplayGoldBoxText(Bg0(27, 6));
    PlayUiSoundEffect(kSoundPay);
    Proc_StartBlocking(ProcScr_ArenaPause, proc);
}

}  // namespace

// The accepted path falls through from LastWords into L_FIGHT, while OnWagerAnswer jumps to
// L_LEAVE for the other answers. Only the leaving path reaches Unlock here; the fight path
// releases its lock in StartFight.
const ProcCmd gProcScr_ArenaUiMain[] = {
    PROC_NAME("ArenaUi"),
    PROC_CALL(Lock),
    PROC_YIELD,
    PROC_CALL(MusicOut),
    PROC_CALL(HalfBlack),
    PROC_YIELD,
    PROC_CALL(Suspend),
    PROC_CALL(ArenaSong),
    PROC_CALL(ArenaUi_Init),
    PROC_CALL(FromBlack),
    PROC_YIELD,
    PROC_CALL(Greeting),
    PROC_YIELD,
    PROC_CALL(AskWager),
    PROC_YIELD,
    PROC_CALL(OnWagerAnswer),
    PROC_YIELD,
    PROC_CALL(LastWords),
    PROC_YIELD,
    PROC_LABEL(L_FIGHT),
    PROC_CALL(MusicOut2),
    PROC_CALL(ToBlack),
    PROC_YIELD,
    PROC_CALL(StartFight),   // goes on in the results script
    PROC_BLOCK,
    PROC_LABEL(L_LEAVE),
    PROC_SLEEP(1),
    PROC_CALL(ToBlack),
    PROC_YIELD,
    PROC_SLEEP(1),
    PROC_CALL(LeaveEnd),
    PROC_CALL(FromHalfBlack),
    PROC_YIELD,
    PROC_CALL(Unlock),
    PROC_END,
};

// The wait comes before Lock, as taking the lock first would keep the count above zero and the
// loop would not end.
const ProcCmd gProcScr_ArenaUiResults[] = {
    PROC_NAME("ArenaUiResults"),
    PROC_LABEL(1),
    PROC_YIELD,
    PROC_REPEAT(WaitBattle_Loop),
    PROC_CALL(Lock),
    PROC_CALL(Suspend),
    PROC_YIELD,
    PROC_CALL(ArenaUi_Init),
    PROC_CALL(Results_StartSong),
    PROC_CALL(FromBlack),
    PROC_YIELD,
    PROC_CALL(Results_Payout),
    PROC_YIELD,
    PROC_CALL(Results_Pause),
    PROC_YIELD,
    PROC_LABEL(L_RESULTS_END),
    PROC_SLEEP(1),
    PROC_CALL(Results_EndSong),
    PROC_CALL(MusicOut2),
    PROC_CALL(ToBlack),
    PROC_YIELD,
    PROC_CALL(Results_WriteBack),
    PROC_CALL(LeaveEnd),
    PROC_CALL(FromHalfBlack),
    PROC_YIELD,
    PROC_CALL(Unlock),
    PROC_END,
};

// The wager was already taken, so a win returns the stake plus as much again: a wager of 600 pays
// 1200, a net gain of 600.
int ArenaPayout(int result, int wager, int* msgId) {
    switch (result) {
    case ARENA_RESULT_WIN:
        *msgId = M_VICTORY;
        return 2 * wager;
    case ARENA_RESULT_LOSS:
        *msgId = M_DEFEAT;
        return 0;
    case ARENA_RESULT_STOPPED:
        *msgId = M_STOPPED;
        return 0;
    default:
        // No result was set (the fight was not shown): nothing is paid.
        PORT_LOG_LIMITED(4, "[arena] result %d has no payout: nothing paid\n", result);
        *msgId = M_STOPPED;
        return 0;
    }
}

void StartArenaDialogue(int msgId, Proc* parent) {
    StartTalkMsgExt(8, 2, msgId, parent);
    SetTalkPrintColor(0);
    SetTalkFlag(TALK_FLAG_INSTANTSHIFT | TALK_FLAG_NOBUBBLE | TALK_FLAG_4);
    SetActiveTalkFace(1);
}

void DrawArenaOpponentDetailsText() {
    // When this call reports that it drew the details, the standard panel is skipped altogether.
    if (Ostravel_ArenaDrawDetails()) return;
    Unit* foe = gArenaState.opponentUnit;
    DrawUiFrame2(7, 9, 16, 6, 0);
    // With no opponent the empty frame remains, which avoids reading a class or name through a
    // null pointer.
    if (!foe || !foe->pCharacterData) return;
    // The panel can be drawn twice in a visit, at the greeting and after payment, so the old
    // glyphs are wiped first.
    for (Text& t : sDetailTexts) ClearText(&t);
    PutDrawText(&sDetailTexts[0], Bg0(8, 10), TEXT_COLOR_SYSTEM_GOLD, 0, 3, GetStringFromIndex(kMsgLevel));
    PutNumber(Bg0(12, 10), TEXT_COLOR_SYSTEM_BLUE, foe->level);
    PutDrawText(&sDetailTexts[1], Bg0(15, 10), TEXT_COLOR_SYSTEM_WHITE, 0, 7,
                GetStringFromIndex(foe->pClassData->nameTextId));
    PutDrawText(&sDetailTexts[2], Bg0(8, 12), TEXT_COLOR_SYSTEM_WHITE, 0, 7,
                GetStringFromIndex(foe->pCharacterData->nameTextId));
    PutDrawText(&sDetailTexts[3], Bg0(15, 12), TEXT_COLOR_SYSTEM_WHITE, 0, 7, GetItemName(gArenaState.opponentWeapon));
    BG_EnableSync(0);
}

void StartArenaScreen() {
    // The arena state has to be filled before the script starts, since the greeting and the wager
    // question read it.
    ArenaBegin(gActiveUnit);
    Proc_Start(gProcScr_ArenaUiMain, PROC_TREE(3));
}

// Starts the results script as a proc of its own. StartFight does not come through here; it
// switches its running proc over.
void StartArenaResultsScreen() { Proc_Start(gProcScr_ArenaUiResults, PROC_TREE(3)); }

void StartSuspendPrompt(Proc*) { CallSuspendPromptEvent(); }

void WriteSuspendPlayerIdle(EventEngineProc*) {
    // Set before the write, because the suspend block has a stretch for the action data.
    gActionData.suspendPointType = 0;
    WriteSuspendSave(3);
}
