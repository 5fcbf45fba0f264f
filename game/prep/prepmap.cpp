// The preparation map phase: the leader, the deployment tiles, the cursor, the save from
// preparations and the end of the preparations.
#include "game/prep/prep.h"
#include "game/bmap/bmcursor.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/muctrl.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/event/evcmd_unit.h"
#include "game/prep/preproster.h"
#include "game/save/pidstats.h"
#include "game/save/savedata.h"
#include "game/ui/movelimitview.h"
#include "game/worldmap/gmap.h"
#include "port/hlv_globals.h"
#include "port/log.h"

namespace {

constexpr int kLeaderEarly = 1, kLeaderRoute3 = 15;
constexpr int kChapterLeader15 = 5;
constexpr u8 kChapterStatePrepPlaced = 0x10;
constexpr u8 kBmStatePrep = 0x10;
constexpr int kRangeStylePrep = 16;


}  // namespace

int GetPlayerLeaderPid() {
    if (gPlaySt.chapterIndex == kChapterLeader15) return kLeaderRoute3;
    int leader = 0;
    switch (gPlaySt.route) {
    case 1:
    case 2: leader = kLeaderEarly; break;
    case 3: leader = kLeaderRoute3; break;
    default: leader = 0; break;
    }
    if (GetBattleMapKind() != 0) {
        Unit* unit = GetUnitFromCharIdAndFaction(leader, FACTION_BLUE);
        if (!unit || (unit->state & US_NOT_DEPLOYED)) {
            for (int i = 1; i < FACTION_GREEN; i++) {
                Unit* u = GetUnit(i);
                if (UNIT_IS_VALID(u) && !(u->state & kPrepNotThere)) return UNIT_CHAR_ID(u);
            }
        }
    }
    return leader;
}

int CanCharacterBePrepMoved(int charId) { return charId != 256 && !IsCharacterForceDeployed(charId); }

int GetPrepDeploymentTiles(int skip, int* xs, int* ys, int max) {
    const UnitDefinition* def = GetChapterAllyUnitDataPointer();
    if (!def) return 0;
    // The list may be shorter than the forced units: walk to its end mark, skipping `skip`.
    int n = 0;
    for (int i = 0; def->charIndex && n < max; def++, i++) {
        if (i < skip) continue;
        int x, y;
        GenUnitDefinitionFinalPosition(def, &x, &y, 0);
        if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) continue;   // only tiles of the map
        xs[n] = x;
        ys[n] = y;
        n++;
    }
    return n;
}

void Prep_ShowDeployableTiles() {
    BmMapFill(gBmMapRange, 0);
    BmMapFill(gBmMapMovement, 255);
    int xs[64], ys[64];
    int n = GetPrepDeploymentTiles(CalcForceDeployedUnitCounts(), xs, ys, 64);
    for (int i = 0; i < n; i++) gBmMapRange[ys[i]][xs[i]] = 1;
    DisplayMoveRangeGraphics(kRangeStylePrep);
}

void InitPrepScreenCursorPosition() {
    Unit* leader = GetUnitFromCharIdAndFaction(GetPlayerLeaderPid(), FACTION_BLUE);
    int x = 0, y = 0;
    int xs[1], ys[1];
    if (leader && PrepGetDeployedUnitAmt() != 0) {
        x = leader->xPos;
        y = leader->yPos;
    } else if (GetPrepDeploymentTiles(CalcForceDeployedUnitCounts(), xs, ys, 1) == 1) {
        x = xs[0];
        y = ys[0];
    } else if (leader) {
        // No free deployment tile is listed: the cursor stays on the leader.
        x = leader->xPos;
        y = leader->yPos;
    }
    if (x < 0 || x >= gBmMapSize.x) x = 0;
    if (y < 0 || y >= gBmMapSize.y) y = 0;
    SetCursorMapPosition(x, y);
    gBmSt.cameraX = (s16)GetCameraCenteredX(x * 16);
    gBmSt.cameraY = (s16)GetCameraCenteredY(y * 16);
}

void InitPrepScreenUnitsAndCamera() {
    LoadUnitPrepScreenPositions();
    if (!(gPlaySt.chapterStateBits & kChapterStatePrepPlaced)) {
        SortPlayerUnitsForPrepScreen();
        InitPlayerUnitPositionsForPrepScreen();
        gPlaySt.chapterStateBits |= kChapterStatePrepPlaced;
    }
    gBmSt.cameraX = (s16)GetCameraCenteredX(0);
    gBmSt.cameraY = (s16)GetCameraCenteredY(0);
    gBmSt.gameStateBits |= kBmStatePrep;
    RefreshEntityBmMaps();
    RenderBmMap();
}

void StartPrepSaveScreen(Proc* parent) {
    int mode = 2;
    int kind = GetBattleMapKind();
    if (!(gPlaySt.chapterStateBits & 0x20) && (kind == 1 || kind == 2)) mode = 4;
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0xF1) | mode);
    StartBgmVolumeChange(256, 128, 32, nullptr);
    SyncUnitDeploymentState();
    Make6C_SaveMenuPostChapter(parent);
}

void EndPrepSaveScreen() {
    StartBgmVolumeChange(128, 256, 32, nullptr);
    gPlaySt.modeBits = (u8)((gPlaySt.modeBits & 0xF1) | 2);
}

void EndPrepScreen() {
    for (int i = 1; i < FACTION_GREEN; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        unit->state &= ~US_UNSELECTABLE;
        if (unit->state & (kPrepOutOfPlay | kPrepFixedUnit)) continue;
        if (unit->state & US_NOT_DEPLOYED) PidStatsSubFavval100(UNIT_CHAR_ID(unit));
        else PidStatsAddDeployAmt(UNIT_CHAR_ID(unit));
    }
    if ((gPlaySt.chapterStateBits & 0x80) && !CheckInLinkArena()) {
        static Unit pool[62];
        static bool keep[FACTION_GREEN];
        for (int i = 1; i < FACTION_GREEN; i++) {
            Unit* unit = GetUnit(i);
            keep[i] = UNIT_IS_VALID(unit) && !(unit->state & kPrepNotThere);
        }
        InitUnitStack(pool);
        for (int i = 1; i < FACTION_GREEN; i++)
            if (keep[i]) PushUnit(GetUnit(i));
        LoadPlayerUnitsFromUnitStack2();
    }
    Proc_EndEach(gProcScr_SALLYCURSOR);
    gBmSt.gameStateBits &= (u8)~kBmStatePrep;
    gPlaySt.chapterStateBits &= (u8)~kChapterStatePrepPlaced;
    gPlaySt.modeBits |= 1;
}
