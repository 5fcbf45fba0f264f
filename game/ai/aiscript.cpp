// The AI script interpreter, its commands, target filters and script functions.
#include "game/ai/aiscript.h"
#include "game/ai/aicombat.h"
#include "game/ai/aidecide.h"
#include "game/ai/aimove.h"
#include "game/ai/aistaff.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmmove.h"
#include "game/bmap/item.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/engine/rng.h"
#include "port/hlv_map.h"
#include "port/log.h"

// ---- Script lookup ----

// A command lies wholly inside the cartridge image.
static bool CommandInImage(u32 address) {
    // The size is taken off the upper bound, so the last address that passes still leaves room for
    // one whole command.
    return address >= HLV_ROM_BASE && address <= HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE - sizeof(AiScriptCommand);
}

// Unit definitions and event commands set the ids, so an id may name no script: the tables
// end at their first null entry, and an id at or past it has none.
static const AiScriptCommand* ScriptFromTable(u32 tableWord, int id) {
    if (id < 0 || id >= kAiScriptTableSize) return nullptr;
    // tableWord is the address of a word that in turn holds the table's address, so two reads lead
    // to the entries.
    u32 table = *HlvPtr<const u32>(tableWord);
    // The id + 1 words up to the wanted entry must fit in the image: id 2 needs 12 bytes. This has
    // to pass before any entry is read.
    if (table < HLV_ROM_BASE || table > HLV_ROM_BASE + HLV_ROM_IMAGE_SIZE - 4 * (id + 1)) return nullptr;
    const u32* entries = HlvPtr<const u32>(table);
    // Every entry up to the id is checked, not just the last. A null earlier on means the table
    // has ended, and whatever lies at entries[id] is then not a script.
    for (int i = 0; i <= id; i++)
        if (!entries[i] || !CommandInImage(entries[i])) return nullptr;
    return HlvPtr<const AiScriptCommand>(entries[id]);
}

const AiScriptCommand* AiGetScriptA(int id) { return ScriptFromTable(kAddrAi1Table, id); }
const AiScriptCommand* AiGetScriptB(int id) { return ScriptFromTable(kAddrAi2Table, id); }

// Kind 0 is script A and any other value script B, the same meaning gAiScriptKind has.
static const AiScriptCommand* FallbackCommand(int kind) {
    return HlvPtr<const AiScriptCommand>(kind == 0 ? kAddrAiFallbackAi1 : kAddrAiFallbackAi2);
}

// The command at the cursor of a script, or null when it would leave the image.
static const AiScriptCommand* CommandAt(const AiScriptCommand* script, int cursor) {
    // The cursor counts commands of 16 bytes, not bytes: cursor 3 is 48 bytes in. The check covers
    // the image bounds, not the end of the script.
    u32 address = (u32)(uintptr_t)script + 16u * (u32)cursor;
    return CommandInImage(address) ? HlvPtr<const AiScriptCommand>(address) : nullptr;
}

// ---- Interpreter ----

int AiCompare(const u8* left, u8 kind, u32 value) {
    // One byte is compared, unsigned, with a 32-bit value, so a value above 255 can never be
    // equal. An unknown kind answers 0, which makes the conditional goto fall through.
    u32 l = *left;
    switch (kind) {
    case AI_CMP_GT: return l > value;
    case AI_CMP_GE: return l >= value;
    case AI_CMP_EQ: return l == value;
    case AI_CMP_LE: return l <= value;
    case AI_CMP_LT: return l < value;
    case AI_CMP_NE: return l != value;
    default: return 0;
    }
}

// Runs a single command. The ended flag starts at 1, so a handler stops the script unless it calls
// GoOn or, for a function call, the function answers 0.
static int RunScript(const AiScriptCommand* script, u8* cursor, int kind) {
    gAiScriptEnded = 1;
    gAiScriptKind = kind;
    const AiScriptCommand* cmd = script ? CommandAt(script, *cursor) : nullptr;
    if (!cmd) {
        PORT_LOG_LIMITED(4, "[ai] unit 0x%02X: script %c id %d has no command %d; fallback\n", gActiveUnit->index,
                         kind ? 'B' : 'A', kind ? gActiveUnit->ai2 : gActiveUnit->ai1, *cursor);
        // The fallback runs with the same cursor, so its handler may still move the unit's script
        // position.
        cmd = FallbackCommand(kind);
    }
    // Handlers and target filters read their operands through this pointer, so it must be set
    // before the command runs.
    gpAiScriptCurrent = cmd;
    AiScript_Exec(cursor);
    return gAiScriptEnded;
}

// The cursor passed on is the unit's own field, so a script resumes at its next command when the
// unit decides again.
int AiTryExecScriptA() { return RunScript(AiGetScriptA(gActiveUnit->ai1), &gActiveUnit->ai1data, 0); }
int AiTryExecScriptB() { return RunScript(AiGetScriptB(gActiveUnit->ai2), &gActiveUnit->ai2data, 1); }

// Does not look at the unit's script at all, but the fallback command can still change the unit's
// cursor.
static int RunFallback(u8* cursor, int kind) {
    gpAiScriptCurrent = FallbackCommand(kind);
    gAiScriptEnded = 1;
    gAiScriptKind = kind;
    AiScript_Exec(cursor);
    return gAiScriptEnded;
}
int AiExecFallbackScriptA() { return RunFallback(&gActiveUnit->ai1data, 0); }
int AiExecFallbackScriptB() { return RunFallback(&gActiveUnit->ai2data, 1); }

// Up to 256 commands of a script until one stops it, else the fallback once.
static void RunScriptLoop(int (*tryExec)(), int (*fallback)()) {
    // The script is looked up again from the unit on each step, so a changed id takes effect at
    // the next one. The step limit ends scripts whose gotos form a loop without ever stopping.
    for (int i = 0; i < kAiScriptMaxSteps; i++)
        if (tryExec() == 1) return;
    fallback();
}

void DecideScriptA() {
    // These two classes decide nothing here, berserked or not, because this test comes before the
    // berserk one.
    int cls = UNIT_CLASS_ID(gActiveUnit);
    if (cls == 0x34 || cls == 0x62) return;
    // A berserked unit skips its script, and its cursor stays where it was.
    if (gAiState.flags & AI_FLAG_BERSERKED) {
        AiDoBerserkAction();
        return;
    }
    RunScriptLoop(AiTryExecScriptA, AiExecFallbackScriptA);
}

void DecideScriptB() {
    // Tested before berserk, so a unit riding a ballista found on its tile gets no movement
    // decision in either case. If none is found there, the script runs as usual.
    if ((gActiveUnit->state & US_IN_BALLISTA) && GetRiddenBallistaAt(gActiveUnit->xPos, gActiveUnit->yPos)) return;
    if (gAiState.flags & AI_FLAG_BERSERKED) {
        AiDoBerserkMove();
        return;
    }
    RunScriptLoop(AiTryExecScriptB, AiExecFallbackScriptB);
}

// ---- Command helpers ----

static const AiScriptCommand* Cmd() { return gpAiScriptCurrent; }
// Lets the loop take the next command within the same decision. A handler that does not call it
// ends the script for now.
static void GoOn() { gAiScriptEnded = 0; }

// The chance draw of a command: on failure no later decision step runs for the unit and the
// cursor moves on; the script stops.
static bool ChanceHolds(int chance, u8* cursor) {
    // A draw equal to the chance still holds: with chance 30, a draw of 30 passes and 31 fails.
    if (NextRN_N(100) > chance) {
        gAiState.decideState = 4;
        // Script functions pass null, because the call command advances the cursor itself
        // afterwards and a second step would skip a command.
        if (cursor) (*cursor)++;
        return false;
    }
    return true;
}

// Label 0 is the script start; another is looked for as a label command of the unit's own
// script of the running kind, resuming after it. A missing label is a content error: the
// cursor moves on.
static void GotoLabel(u8* cursor, int label) {
    if (label == 0) {
        *cursor = 0;
        return;
    }
    // The script comes from gActiveUnit, which is the leader while a leader's script is being run,
    // so labels resolve in the script that owns the cursor.
    const AiScriptCommand* script =
        gAiScriptKind == 0 ? AiGetScriptA(gActiveUnit->ai1) : AiGetScriptB(gActiveUnit->ai2);
    for (int i = 0; script && i < kAiScriptTableSize - 1; i++) {
        const AiScriptCommand* c = CommandAt(script, i);
        if (!c) break;
        // With duplicate labels the first one in the script wins.
        if (c->cmd == AI_CMD_LABEL && c->label == label) {
            *cursor = (u8)(i + 1);
            return;
        }
    }
    PORT_LOG_LIMITED(4, "[ai] unit 0x%02X: no label %d in its script; moving on\n", gActiveUnit->index, label);
    (*cursor)++;
}

static int StaffOrAttack(AiUnitFilter staffFilter, AiUnitFilter attackFilter) {
    // A staff comes first; an attack is looked for only when no staff action was found.
    if (AiTryDoStaff(staffFilter)) return 1;
    return AiAttemptOffensiveAction(attackFilter);
}

// The list is 16-bit character ids ended by 0. A null address counts as an empty list, so the "not
// in list" filter then lets every enemy through.
static bool InCharList(u32 listAddress, int charId) {
    if (!listAddress) return false;
    for (const u16* id = HlvPtr<const u16>(listAddress); *id; id++)
        if (*id == charId) return true;
    return false;
}

static int Distance(int x1, int y1, int x2, int y2) {
    int dx = x1 - x2, dy = y1 - y2;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

static Unit* MapUnitAt(int x, int y) {
    // Positions off the map answer null before the grid is indexed; a 0 in the grid means an empty
    // tile.
    if (x < 0 || y < 0 || x >= gBmMapSize.x || y >= gBmMapSize.y) return nullptr;
    int index = gBmMapUnit[y][x];
    return index ? GetUnit(index) : nullptr;
}

// A unit of the character that is on the map (a rescued unit counts as present).
static int AiUnitWithCharIdExists(int charId) {
    for (int i = 1; i < 0xC0; i++) {
        Unit* u = GetUnit(i);
        if (!UNIT_IS_VALID(u) || UNIT_CHAR_ID(u) != charId) continue;
        // Tested before the hidden flags, so a rescued unit counts even when it is also marked
        // hidden.
        if (u->state & US_RESCUED) return 1;
        if (u->state & (US_HIDDEN | US_DEAD | 0x10000)) continue;
        return 1;
    }
    return 0;
}

// Skips only the dead, so unlike the check above it can also return a hidden unit. The lowest
// index wins when several units share the character.
static Unit* FindUnitByCharId(int charId) {
    for (int i = 1; i < 0xC0; i++) {
        Unit* u = GetUnit(i);
        if (UNIT_IS_VALID(u) && UNIT_CHAR_ID(u) == charId && !(u->state & US_DEAD)) return u;
    }
    return nullptr;
}

// ---- Command handlers ----

static void Cmd00_ConditionalGoto(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    // A null pointer counts as a failed condition. Either way the script goes on, so a test costs
    // no decision.
    if (c->pointer && AiCompare(HlvPtr<const u8>(c->pointer), c->arg, c->value))
        GotoLabel(cursor, c->label);
    else
        (*cursor)++;
    GoOn();
}

static void Cmd01_FunctionCall(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    gpCurrentAiFunctionCall = (AiScriptFunc)(uintptr_t)c->pointer;
    // The function's answer becomes the ended flag: 0 goes on, 1 stops. It also replaces whatever
    // a leader's script run inside the call left there. Without a function the flag stays 1 and
    // the script stops.
    if (gpCurrentAiFunctionCall)
        gAiScriptEnded = gpCurrentAiFunctionCall(HlvPtr<const u8>(c->argument)) & 0xFF;
    else
        PORT_LOG_LIMITED(4, "[ai] unit 0x%02X: a call command names no function\n", gActiveUnit->index);
    (*cursor)++;
}

static void Cmd02_ChangeAi(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    bool replaced = false;
    // 0xFF leaves that script as it is. For any other id the cursor is reset too, since the old
    // position has no meaning in the new script.
    if (c->arg != 0xFF) {
        gActiveUnit->ai1 = c->arg;
        gActiveUnit->ai1data = 0;
        replaced = replaced || gAiScriptKind == 0;
    }
    if (c->tolerance != 0xFF) {
        gActiveUnit->ai2 = c->tolerance;
        gActiveUnit->ai2data = 0;
        replaced = replaced || gAiScriptKind == 1;
    }
    // When the running script itself was replaced, its cursor is already 0, and a step would skip
    // the new script's first command. Replacing just the other kind still moves this one on.
    if (!replaced) (*cursor)++;
    gAiState.decideState = 0;
}

static void Cmd03_Goto(u8* cursor) {
    GotoLabel(cursor, Cmd()->label);
    GoOn();
}

static void Cmd04_ActionOnSelectedCharacter(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    // On failure ChanceHolds has already moved the cursor, hence the plain return; on success the
    // handler moves it itself.
    if (!ChanceHolds(c->arg, cursor)) return;
    (*cursor)++;
    if (AiTryDoStaff(AiIsUnitEnemy)) return;
    int charId = (int)c->value;
    if (!AiUnitWithCharIdExists(charId)) {
        // Results for a later conditional goto: 1 means the character is not on the map, 3 that it
        // is being carried. In both cases the script goes on at once.
        gAiState.cmdResult[0] = 1;
        GoOn();
        return;
    }
    Unit* u = FindUnitByCharId(charId);
    if (u && (u->state & US_RESCUED)) {
        gAiState.cmdResult[0] = 3;
        GoOn();
        return;
    }
    // The filter reads the character id from this same command. Even if no attack is found the
    // script stops here for this decision.
    AiAttemptOffensiveAction(AiIsUnitEnemyAndScrCharId);
}

static void Cmd05_DoStandardAction(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    if (!ChanceHolds(c->arg, cursor)) return;
    (*cursor)++;
    // With a list, its characters become valid staff targets besides enemies, and are spared by
    // attacks.
    if (c->pointer == 0)
        StaffOrAttack(AiIsUnitEnemy, AiIsUnitEnemy);
    else
        StaffOrAttack(AiIsUnitEnemyOrInScrList, AiIsUnitEnemyAndNotInScrList);
}

// Ends the script's turn without a decision, unlike CmdGoOn, which moves on and lets the next
// command run at once.
static void CmdDoNothing(u8* cursor) { (*cursor)++; }

static void Cmd07_DoStandardActionNoMove(u8* cursor) {
    if (!ChanceHolds(Cmd()->arg, cursor)) return;
    (*cursor)++;
    // Set before the search and only once the chance has held. It is not cleared here.
    gAiState.flags |= AI_FLAG_STAY;
    StaffOrAttack(AiIsUnitEnemy, AiIsUnitEnemy);
}

static void Cmd08_DoStandardActionAgainstClass(u8* cursor) {
    if (!ChanceHolds(Cmd()->arg, cursor)) return;
    (*cursor)++;
    StaffOrAttack(AiIsUnitEnemyAndScrClassId, AiIsUnitEnemyAndScrClassId);
}

static void CmdDoStaffAction(u8* cursor) {
    (*cursor)++;
    AiTryDoStaff(AiIsUnitEnemy);
}

static void Cmd0C_MoveTowardsSetPoint(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    // In this command the arg and label bytes are the x and y of the point.
    AiTryMoveTowards(c->arg, c->label, AI_ACTION_NONE, c->tolerance, 1);
    // The cursor waits until the decided move ends exactly on the point, so the march repeats over
    // several decisions. For point (5, 8), a move ending on (5, 6) leaves the script here.
    if (gAiDecision.decided && gAiDecision.destX == c->arg && gAiDecision.destY == c->label) (*cursor)++;
}

static void Cmd0D_MoveTowardsCharacterUntilInRange(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    (*cursor)++;
    AiPoint pos;
    if (!AiFindTargetInReachByCharId((int)c->value, &pos)) {
        GoOn();
        return;
    }
    AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, c->tolerance, 1);
    // Still more than one tile away: the move stands and the script stops. With the target on (5,
    // 7), a move to (4, 7) is distance 1 and continues, while (4, 6) is distance 2 and returns.
    if (!gAiDecision.decided || Distance(gAiDecision.destX, gAiDecision.destY, pos.x, pos.y) > 1) return;
    Unit* u = MapUnitAt(pos.x, pos.y);
    // The tile found may not hold the character itself, so it is then looked up by id.
    if (!u || UNIT_CHAR_ID(u) != (int)c->value) u = FindUnitByCharId((int)c->value);
    if (!u || (u->state & US_RESCUED)) {
        gAiState.cmdResult[0] = 3;
        return;
    }
    AiUpdateDecision(AI_ACTION_NONE, 0xFF, 0xFF, 0xFF, u->index);
    // The decided mark is taken back so that the commands that follow can decide what to do next
    // to the character; result 2 tells them it was reached.
    gAiDecision.decided = 0;
    gAiState.cmdResult[0] = 2;
    GoOn();
}

static void Cmd0F_MoveTowardsUnitWithClass(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    (*cursor)++;
    AiPoint pos;
    if (AiFindTargetInReachByClassId((int)c->value, &pos))
        AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, c->tolerance, 1);
}

// Counts one loot towards the command's limit: the n-th moves the script on.
static void CountLoot(u8* cursor) {
    // A limit of 0 means no limit: nothing is counted and the script stays on the looting command.
    // With limit 2, the first loot leaves the cursor in place and the second moves it on.
    int limit = Cmd()->label;
    if (limit == 0) return;
    gActiveUnit->unk46++;
    if (gActiveUnit->unk46 == limit) {
        (*cursor)++;
        GoOn();
    }
}

static void Cmd10_DoLooting(u8* cursor) {
    // Using a special item counts as one loot and takes precedence over walking to a pillage
    // location.
    if (AiTryDoSpecialItems()) {
        CountLoot(cursor);
        return;
    }
    AiPoint pos;
    u8 keySlot = 0;
    if (!AiFindPillageLocation(&pos, &keySlot)) {
        (*cursor)++;
        GoOn();
        return;
    }
    AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, 255, 1);
    // Becomes a pillage only when the move ends on a target tile. Otherwise it is a plain
    // approach, and the unmoved cursor retries it at the next decision.
    if (gAiDecision.decided && AiLocationIsPillageTarget(gAiDecision.destX, gAiDecision.destY)) {
        AiUpdateDecision(AI_ACTION_PILLAGE, 0xFF, keySlot, 0xFF, 0xFF);
        CountLoot(cursor);
    }
}

static void Cmd11_MoveTowardsSafety(u8* cursor) {
    (*cursor)++;
    AiPoint pos;
    // The location is already reachable, so the decision is set directly. If none is found, the
    // script stops with nothing decided.
    if (AiFindSafestReachableLocation(gActiveUnit, &pos)) AiSetDecision(pos.x, pos.y, AI_ACTION_NONE, 0, 0, 0, 0);
}

static void Cmd12_MoveTowardsEnemy(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    (*cursor)++;
    AiPoint pos;
    // A non-null pointer names characters that must not be walked towards.
    if (AiFindTargetInReachByFunc(c->pointer ? AiIsUnitEnemyAndNotInScrList : AiIsUnitEnemy, &pos))
        AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, c->tolerance, 1);
}

static void Cmd13_MoveTowardsEnemyNeglectWall(u8* cursor) {
    const AiScriptCommand* c = Cmd();
    (*cursor)++;
    AiPoint pos;
    if (AiFindTargetInReachNeglectWallByFunc(c->pointer ? AiIsUnitEnemyAndNotInScrList : AiIsUnitEnemy, &pos))
        AiTryMoveTowardsNeglectWall(pos.x, pos.y, AI_ACTION_NONE, c->tolerance, 1);
}

static void Cmd16_RandomMovement(u8* cursor) {
    (*cursor)++;
    AiRandomMove();
}

static void Cmd17_DoEscape(u8* cursor) {
    (*cursor)++;
    // The mark stays on the unit after this command; nothing here clears it.
    gActiveUnit->unk0A |= 0x08;
    AiTryMoveTowardsEscape();
}

// The breakable walls (cartridge image), 0-ended.
constexpr u32 kAddrTerrainListAiSnagWall = 0x085A814C;

static bool TerrainInList(const u8* list, int terrain) {
    for (; *list; list++)
        if (*list == terrain) return true;
    return false;
}

// The best tile to hit the wall at (wx, wy) from with any usable weapon.
static bool AiFindSnagWallAttackPosition(int wx, int wy, int* outX, int* outY, int* outSlot) {
    Unit* unit = gActiveUnit;
    GenerateUnitMovementMap(unit);
    bool found = false;
    u32 best = 0;
    // The first empty slot ends the inventory scan.
    for (int slot = 0; slot < 5 && unit->items[slot]; slot++) {
        int item = unit->items[slot];
        if (!CanUnitUseWeapon(unit, item)) continue;
        int minRange = GetItemMinRange(item), maxRange = GetItemMaxRange(item);
        int might = GetItemMight(item);
        for (int y = gBmMapSize.y - 1; y >= 0; y--)
            for (int x = gBmMapSize.x - 1; x >= 0; x--) {
                int d = Distance(x, y, wx, wy);
                if (d < minRange || d > maxRange) continue;
                int cost = gBmMapMovement[y][x];
                // Movement costs above 120 count as out of reach, the same limit used for the wall
                // search and the position lists.
                if (cost > 120) continue;
                int there = gBmMapUnit[y][x];
                // The unit's own tile is allowed, so it can strike without moving.
                if (there && there != unit->index) continue;
                // The large constant keeps the unsigned sum from wrapping when the deductions
                // exceed the gains. With might 8, both position components 0, cost 5 and a
                // gBmMapOther value of 24, the score is 0x7FFFFFFF + 8 - 5 - 3 = 0x7FFFFFFF.
                u32 score = (u32)might + (u32)AiGetTerrainCombatPositionScoreComponent(x, y) +
                            (u32)AiGetFriendZoneCombatPositionScoreComponent(x, y) + 0x7FFFFFFFu - (u32)cost -
                            (u32)(gBmMapOther[y][x] >> 3);
                // Only a strictly higher score replaces the best, so ties keep the earlier item
                // slot, then the larger y, then the larger x.
                if (!found || score > best) {
                    found = true;
                    best = score;
                    *outX = x;
                    *outY = y;
                    *outSlot = slot;
                }
            }
    }
    return found;
}

static void Cmd18_TryAttackSnagWall(u8* cursor) {
    Unit* unit = gActiveUnit;
    AiMapFloodRange_NoSnagWalls_Pass(unit);
    const u8* walls = HlvPtr<const u8>(kAddrTerrainListAiSnagWall);
    // 256 is above any byte in the range map, so the first wall met is always taken; the reach
    // limit is applied after the search.
    int wx = -1, wy = -1, bestValue = 256;
    for (int y = gBmMapSize.y - 1; y >= 0; y--)
        for (int x = gBmMapSize.x - 1; x >= 0; x--) {
            int value = gBmMapRange[y][x];
            if (value < bestValue && TerrainInList(walls, gBmMapTerrain[y][x])) {
                bestValue = value;
                wx = x;
                wy = y;
            }
        }
    if (wx < 0 || bestValue > 120) {
        // Result 4 reports that no suitable terrain was found, here and in MoveTowardsTerrain, and
        // the script goes on.
        gAiState.cmdResult[0] = 4;
        (*cursor)++;
        GoOn();
        return;
    }
    int x = 0, y = 0, slot = 0;
    if (AiFindSnagWallAttackPosition(wx, wy, &x, &y, &slot)) {
        // A wall already broken leaves no object to hit: wait where the script is.
        if (!GetTrapAt(wx, wy)) return;
        // The decision carries both the tile to stand on and the wall's tile as the target.
        AiSetDecision(x, y, AI_ACTION_COMBAT, 0, slot, wx, wy);
        (*cursor)++;
        return;
    }
    // No tile to strike from this turn, so the unit just approaches. The script moves on all the
    // same.
    AiTryMoveTowards(wx, wy, AI_ACTION_NONE, 255, 1);
    (*cursor)++;
}

static void MoveTowardsTerrain(u8* cursor, const u8* list) {
    Unit* unit = gActiveUnit;
    GenerateExtendedMovementMapOnRange(unit->xPos, unit->yPos, GetUnitMovementCost(unit));
    AiPoint pos;
    (*cursor)++;
    if (!AiFindClosestTerrainPosition(list, 0, &pos)) {
        gAiState.cmdResult[0] = 4;
        GoOn();
        return;
    }
    AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, Cmd()->tolerance, 1);
}

static void Cmd19_MoveTowardsTerrain(u8* cursor) {
    // The inline list may fill the command up to its last byte without a 0: it ends there.
    const u8* bytes = reinterpret_cast<const u8*>(Cmd());
    // The list takes bytes 3 to 15 of the command, at most 13 terrains, plus one byte for the
    // ending 0.
    u8 list[sizeof(AiScriptCommand) - 3 + 1];
    int n = 0;
    for (int i = 3; i < (int)sizeof(AiScriptCommand) && bytes[i]; i++) list[n++] = bytes[i];
    list[n] = 0;
    MoveTowardsTerrain(cursor, list);
}

static void Cmd1A_MoveTowardsTerrain(u8* cursor) {
    u32 address = Cmd()->pointer;
    // A null pointer becomes an empty list, so no terrain matches and the command reports result
    // 4.
    static const u8 kEmpty[1] = {0};
    MoveTowardsTerrain(cursor, address ? HlvPtr<const u8>(address) : kEmpty);
}

// A no-op, and a label reached in sequence: both move on.
static void CmdGoOn(u8* cursor) {
    (*cursor)++;
    GoOn();
}

typedef void (*AiScriptCmdFunc)(u8* cursor);
// Indexed by the command byte, so the order of the rows is the command numbering. Several numbers
// share a handler: 0x09, 0x0A and 0x0B are all the staff action.
static const AiScriptCmdFunc sAiScriptCmdTable[AI_CMD_LABEL + 1] = {
    Cmd00_ConditionalGoto,
    Cmd01_FunctionCall,
    Cmd02_ChangeAi,
    Cmd03_Goto,
    Cmd04_ActionOnSelectedCharacter,
    Cmd05_DoStandardAction,
    CmdDoNothing,
    Cmd07_DoStandardActionNoMove,
    Cmd08_DoStandardActionAgainstClass,
    CmdDoStaffAction,
    CmdDoStaffAction,
    CmdDoStaffAction,
    Cmd0C_MoveTowardsSetPoint,
    Cmd0D_MoveTowardsCharacterUntilInRange,
    CmdDoNothing,
    Cmd0F_MoveTowardsUnitWithClass,
    Cmd10_DoLooting,
    Cmd11_MoveTowardsSafety,
    Cmd12_MoveTowardsEnemy,
    Cmd13_MoveTowardsEnemyNeglectWall,
    CmdDoNothing,
    CmdDoNothing,
    Cmd16_RandomMovement,
    Cmd17_DoEscape,
    Cmd18_TryAttackSnagWall,
    Cmd19_MoveTowardsTerrain,
    Cmd1A_MoveTowardsTerrain,
    CmdGoOn,
    CmdGoOn,
};

void AiScript_Exec(u8* cursor) {
    // An unknown command is swapped for the fallback before its tolerance is copied, so
    // cmdTolerance belongs to the command that really runs.
    if (gpAiScriptCurrent->cmd > AI_CMD_LABEL) gpAiScriptCurrent = FallbackCommand(gAiScriptKind);
    gAiState.cmdTolerance = gpAiScriptCurrent->tolerance;
    u8 op = gpAiScriptCurrent->cmd;
    if (op > AI_CMD_LABEL) {  // a fallback command of the content that is itself no command
        PORT_LOG_LIMITED(4, "[ai] fallback command 0x%02X is no command\n", op);
        (*cursor)++;
        return;
    }
    sAiScriptCmdTable[op](cursor);
}

// ---- Berserk ----

void AiDoBerserkAction() { StaffOrAttack(AiIsUnitEnemy, AiIsUnitNonActive); }

// Heads for any other unit, allies included; with none in reach nothing is decided.
void AiDoBerserkMove() {
    AiPoint pos;
    if (AiFindTargetInReachByFunc(AiIsUnitNonActive, &pos)) AiTryMoveTowards(pos.x, pos.y, AI_ACTION_NONE, 255, 1);
}

// ---- Target filters ----

int AiIsUnitEnemy(Unit* unit) { return !AreUnitsAllied(gActiveUnit->index, unit->index); }
int AiIsUnitNonActive(Unit* unit) { return unit->index != gActiveUnit->index; }
// This and the next three filters read the current command's operands, so they have meaning only
// while a command that carries such a list or id is running.
int AiIsUnitEnemyAndNotInScrList(Unit* unit) {
    return !InCharList(gpAiScriptCurrent->pointer, UNIT_CHAR_ID(unit)) && AiIsUnitEnemy(unit);
}
int AiIsUnitEnemyOrInScrList(Unit* unit) {
    return InCharList(gpAiScriptCurrent->pointer, UNIT_CHAR_ID(unit)) || AiIsUnitEnemy(unit);
}
int AiIsUnitEnemyAndScrCharId(Unit* unit) {
    return UNIT_CHAR_ID(unit) == (int)gpAiScriptCurrent->value && AiIsUnitEnemy(unit);
}
int AiIsUnitEnemyAndScrClassId(Unit* unit) {
    return UNIT_CLASS_ID(unit) == (int)gpAiScriptCurrent->value && AiIsUnitEnemy(unit);
}
// Relies on a script function having stored a unit index in result 0 beforehand.
int AiIsUnitEnemyCmdResult(Unit* unit) { return unit->index == gAiState.cmdResult[0] && AiIsUnitEnemy(unit); }
int AiIsUnitEnemyOnTheWayToCmdResult(Unit* unit) {
    Unit* goal = GetUnit(gAiState.cmdResult[0]);
    if (!UNIT_IS_VALID(goal)) return 0;
    int ox = gActiveUnit->xPos, oy = gActiveUnit->yPos;
    // Passes enemies lying on the goal's side on both axes, at any distance. From (5, 5) with the
    // goal on (9, 5), a unit on (7, 8) gives 2 * 4 and 3 * 0 and passes, while one on (3, 5) gives
    // -2 * 4 and fails.
    return (unit->xPos - ox) * (goal->xPos - ox) >= 0 && (unit->yPos - oy) * (goal->yPos - oy) >= 0 &&
           AiIsUnitEnemy(unit);
}

// ---- Script functions ----

extern "C" {

u8 AiFunc_CountEnemiesInRange(const u8* params) {
    Unit* unit = gActiveUnit;
    // The first parameter scales the movement in sixteenths: 16 keeps it, and 24 turns a movement
    // of 5 into 120 >> 4 = 7.
    int limit = (u16)(AiGetUnitMoveSum(unit) * params[0]) >> 4;
    int weapon = GetUnitEquippedWeapon(unit);
    u8** grid;
    // An unarmed unit has no weapon range to flood, so it counts by movement alone even when range
    // was asked for.
    if (params[1] && weapon) {
        AiFloodMovementAndRange(unit, limit, weapon);
        grid = gBmMapRange;
    } else {
        SetWorkingMoveCosts(GetUnitMovementCost(unit));
        SetWorkingBmMap(gBmMapMovement);
        GenerateMovementMap(unit->xPos, unit->yPos, limit, 0);
        grid = gBmMapMovement;
    }
    int count = 0;
    for (int y = 0; y < gBmMapSize.y; y++)
        for (int x = 0; x < gBmMapSize.x; x++) {
            int index = gBmMapUnit[y][x];
            // Units whose index shares the top bit are on the same side and skipped: 0x05 and 0x42
            // are together, 0x85 is opposed to both.
            if (!index || ((index ^ unit->index) & 0x80) == 0) continue;
            // The range map marks covered tiles with a non-zero value, while the movement map
            // holds costs that must be held against the limit.
            bool inside = grid == gBmMapRange ? grid[y][x] != 0 : grid[y][x] <= limit;
            if (inside) count++;
        }
    // The index comes from the cartridge's parameter block; there are eight result bytes.
    int resultIndex = params[2] > 7 ? 7 : params[2];
    gAiState.cmdResult[resultIndex] = (u8)count;
    return 0;
}

// Puts the unit's counter, which looting and the position list also advance, where a conditional
// goto can test it.
u8 AiFunc_GetCounter(const u8*) {
    gAiState.cmdResult[0] = gActiveUnit->unk46;
    return 0;
}

u8 AiFunc_RestartDecisionState(const u8*) {
    // The answer is 0, so the script itself still goes on after the reset.
    gAiState.decideState = 0;
    return 0;
}

u8 AiFunc_IsInArea(const u8* params) {
    int x = gActiveUnit->xPos, y = gActiveUnit->yPos;
    // The parameters are left, top, right and bottom, edges included; the result is 1 inside and 0
    // outside.
    gAiState.cmdResult[0] = params[0] <= x && x <= params[2] && params[1] <= y && y <= params[3];
    return 0;
}

u8 AiCountEnemyInRangeOrTryMoveToSpecificPosition(const u8*) {
    Unit* unit = gActiveUnit;
    int weapon = GetUnitEquippedWeapon(unit);
    if (weapon) {
        // The movement map is read further down as well, so both branches must leave it filled for
        // this unit.
        AiFloodMovementAndRange(unit, AiGetUnitMoveSum(unit), weapon);
        int count = 0;
        for (int y = 0; y < gBmMapSize.y; y++)
            for (int x = 0; x < gBmMapSize.x; x++) {
                Unit* other = gBmMapRange[y][x] ? MapUnitAt(x, y) : nullptr;
                if (other && AiIsUnitEnemy(other)) count++;
            }
        // With enemies in range their count is the result and the script goes on; otherwise the
        // unit walks its list of positions and the script stops.
        if (count) {
            gAiState.cmdResult[0] = (u8)count;
            return 0;
        }
    } else {
        GenerateUnitMovementMap(unit);
    }
    u32 tables = *HlvPtr<const u32>(kAddrAiSpecificPositionLists);
    if (!tables) return 0;
    // Bits 8 to 12 choose one of 32 lists: 0x0300 picks list 3.
    int listIndex = (unit->ai3And4 >> 8) & 0x1F;
    u32 listAddress = HlvPtr<const u32>(tables)[listIndex];
    if (!listAddress) return 0;
    const s16* list = HlvPtr<const s16>(listAddress);
    // The counter is kept in the unit; a list shorter than it restarts.
    int entry = unit->unk46;
    // Each entry is an x, y pair and an x of -1 ends the list. With three positions and the
    // counter at 3, the end mark is met at i = 3 and the walk starts over at 0. Checking from the
    // start keeps the read from passing the end.
    for (int i = 0; i <= entry; i++)
        if (list[2 * i] == -1) {
            entry = 0;
            unit->unk46 = 0;
            break;
        }
    if (list[0] == -1) return 0;
    int x = list[2 * entry], y = list[2 * entry + 1];
    // A position within reach this turn counts as visited, so the next call heads for the one
    // after it. One out of reach stays the goal.
    if (x >= 0 && y >= 0 && x < gBmMapSize.x && y < gBmMapSize.y && gBmMapMovement[y][x] <= 120) unit->unk46++;
    AiTryMoveTowards(x, y, AI_ACTION_NONE, 255, 1);
    return 1;
}

u8 AiFunc_FindLeaderCombatTarget(const u8*) {
    // The leader's script may call this again (a unit led by itself, or two leading each
    // other): only the first call runs a script.
    if (gAiLeaderScriptDepth) {
        gAiState.cmdResult[0] = 0;
        return 0;
    }
    Unit* self = gActiveUnit;
    int leaderId = GetUnitLeaderCharId(self);
    // Without a leader the results are left untouched.
    if (!leaderId) return 0;
    Unit* leader = nullptr;
    for (int i = 1; i < 0xC0; i++) {
        Unit* u = GetUnit(i);
        if (UNIT_IS_VALID(u) && UNIT_CHAR_ID(u) == leaderId && !(u->state & (US_DEAD | US_HIDDEN | 0x10000))) {
            leader = u;
            break;
        }
    }
    if (!leader || leader->xPos < 0) {
        // Result 1 set to 1 reports that the leader is missing or has no place on the map.
        gAiState.cmdResult[1] = 1;
        return 0;
    }
    // Everything the leader's script may change for the deciding unit is kept here and put back
    // after the trial run.
    u8 selfId = gActiveUnitId;
    const AiScriptCommand* current = gpAiScriptCurrent;
    u32 kind = gAiScriptKind;
    u8 ai1 = leader->ai1, ai1data = leader->ai1data;
    u8 decideState = gAiState.decideState, flags = gAiState.flags, tolerance = gAiState.cmdTolerance;

    gAiLeaderScriptDepth = 1;
    // The commands work on gActiveUnit, so the leader takes its place together with its id and
    // plans as if it were its own turn.
    gActiveUnit = leader;
    gActiveUnitId = leader->index;
    RunScriptLoop(AiTryExecScriptA, AiExecFallbackScriptA);
    // Must be read before the decision is cleared. Anything but an attack gives 0, which
    // AiFunc_AttackCmdResult takes as no target.
    gAiState.cmdResult[0] = gAiDecision.decided && gAiDecision.action == AI_ACTION_COMBAT ? gAiDecision.target : 0;
    AiClearDecision();
    // The trial run moved the leader's cursor and may have changed its script; both go back so its
    // own turn starts where it should.
    leader->ai1 = ai1;
    leader->ai1data = ai1data;
    gActiveUnit = self;
    gActiveUnitId = selfId;
    gpAiScriptCurrent = current;
    gAiScriptKind = kind;
    // A failed chance or a change of AI in the leader's script alters the decision state, which
    // must not carry over to this unit.
    gAiState.decideState = decideState;
    gAiState.flags = flags;
    gAiState.cmdTolerance = tolerance;
    gAiLeaderScriptDepth = 0;
    return 0;
}

u8 AiFunc_AttackCmdResult(const u8*) {
    int index = gAiState.cmdResult[0];
    if (!index) return 1;
    // Tries the stored target first, then enemies in its direction, and at last just walks towards
    // it. Each way the script stops.
    if (AiAttemptOffensiveAction(AiIsUnitEnemyCmdResult)) return 1;
    if (AiAttemptOffensiveAction(AiIsUnitEnemyOnTheWayToCmdResult)) return 1;
    Unit* goal = GetUnit(index);
    if (UNIT_IS_VALID(goal)) AiTryMoveTowards(goal->xPos, goal->yPos, AI_ACTION_NONE, 255, 1);
    return 1;
}

u8 AiFunc_TryStaffByChance(const u8* params) {
    // Set before the draw, so the override is in place even when the chance fails.
    gAiState.healThresholdOverride = params[1];
    if (!ChanceHolds(params[0], nullptr)) return 1;
    StaffOrAttack(AiIsUnitEnemy, AiIsUnitEnemy);
    return 1;
}

u8 AiFunc_TrySpecialItemsByChance(const u8* params) {
    if (!ChanceHolds(params[0], nullptr)) return 1;
    if (AiTryDoSpecialItems()) return 1;
    // This second draw does not go through ChanceHolds, so failing it leaves decideState alone and
    // later decision steps can still run.
    if (NextRN_N(100) <= params[1]) AiAttemptOffensiveAction(AiIsUnitEnemy);
    return 1;
}

u8 AiFunc_MoveTowardsInputPosition(const u8* params) {
    AiTryMoveTowards(params[0], params[1], AI_ACTION_NONE, 255, 1);
    return 1;
}

}  // extern "C"
