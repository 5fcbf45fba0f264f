// The link arena's practice mode: the saved teams against the computer on the arena map, then
// back to the link arena's menu.
#include <cstring>
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/link/labattle.h"
#include "game/link/labattlemap.h"
#include "game/link/linkarena.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

enum { L_PRA_SURRENDER = 1, L_PRA_QUIT = 4, L_PRA_END = 5 };

// The sides take the first saved teams in slot order (the team list is not shown).
void Pra_SetUpTeams(Proc* proc) {
    int sides = LaConnectedSides();
    u8 slots[kLaSides] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::memset(&gSioBmSt, 0, sizeof gSioBmSt);
    if (!gBoolSramWorking || !LaPickSavedTeams(sides, slots) || !LaSetUpPracticeTeams(sides, slots)) {
        PORT_LOG_LIMITED(8, "[link] practice: fewer than %d saved teams, no battle\n", sides);
        Proc_Goto(proc, L_PRA_END);
        return;
    }
    for (int s = 0; s < kLaSides; s++) gLinkArenaSt.sideTeam[s] = s < sides ? slots[s] : 0xFF;
    PORT_LOG_LIMITED(8, "[link] practice: %d teams (slots %d %d %d %d)\n", sides, slots[0], slots[1], slots[2],
                     slots[3]);
}

void Pra_StartBattle(Proc*) { New6C_SIOMAIN2(); }

void Pra_Results(Proc*) {
    PORT_LOG_LIMITED(8, "[link] practice: the battle is over (first place: side %d)\n", gSioBmSt.finalOrder[0]);
}
void Pra_Surrendered(Proc*) { PORT_LOG_LIMITED(8, "[link] practice: the battle was given up (outcome %d)\n",
                                               gLinkArenaSt.outcome); }

void Pra_FadeOut(Proc* proc) {
    gSioPalAnimsPaused = 1;
    StartLockingFadeToBlack(16, proc);
}

}  // namespace

extern const ProcCmd ProcScr_SIOPRA[] = {
    PROC_NAME("SIOPRA"),
    PROC_CALL(Pra_SetUpTeams),
    PROC_CALL(Pra_StartBattle),
    PROC_YIELD,
    PROC_REPEAT(SioBat_BranchAfterMain2),
    PROC_CALL(Pra_Results),
    PROC_GOTO(L_PRA_END),
    PROC_LABEL(L_PRA_SURRENDER),
    PROC_LABEL(L_PRA_QUIT),
    PROC_CALL(Pra_Surrendered),
    PROC_LABEL(L_PRA_END),
    PROC_CALL(Pra_FadeOut),
    PROC_YIELD,
    PROC_END,
};
