// The test cartridge's computer player.
#include "tools/testcart/testcart.h"

// ---- Combat score, danger map, escape and movement targets ----
#include "game/ai/aicombat.h"
#include "game/ai/aimove.h"
#include <cstdlib>

// Fills the cartridge image with the data the computer player's code reads: score rows, target
// lists, scripts with their parameter blocks, and item settings. WriteTestCartAi runs the three
// writers; they only write to the image, so none depends on another having run. A script is built
// by passing the address PutCommand returns to the next call, which lays its commands end to end.
// Some lists and tables end in zeros that are not written here, so the image must already be zero
// in those places.
static void WriteTestCartAiCombat(u8* image) {
    u32 at = kTestCartAiCombatArea;
    // Score rows (the rest stay zero).
    const u32 plain = kRomAiCombatScoreCoefficientTable + kTestAiScoreRowPlain * sizeof(AiCombatScoreCoefficients);
    CartPutBytes(image, plain, kTestAiScoreRowPlainWeights, 8);
    CartPutBytes(image, plain + 8, kTestAiClassRankValues, 12);
    const u32 timid = kRomAiCombatScoreCoefficientTable + kTestAiScoreRowTimid * sizeof(AiCombatScoreCoefficients);
    const u8 timidWeights[8] = {1, 0, 0, 0, 0, 0, 0, 50};
    CartPutBytes(image, timid, timidWeights, 8);
    // Class-rank lists: one class each, then the null address.
    for (int i = 0; i < 2; i++) {
        // A zero byte ends each one-class list. The cursor moves by 4 rather than 2 to keep later
        // blocks word-aligned: the lists lie at +0 and +4, the escape point at +8.
        const u8 list[2] = {kTestAiRankedClasses[i], 0};
        CartPutBytes(image, at, list, 2);
        CartPut32(image, kRomAiClassRankLists + 4 * i, at);
        at += 4;
    }
    CartPut32(image, kRomAiClassRankLists + 8, 0);
    // The steal list.
    for (int i = 0; i < 2; i++) CartPut16(image, kRomAiStealPriorityItemList + 2 * i, kTestAiStealList[i]);
    CartPut16(image, kRomAiStealPriorityItemList + 4, 0xFFFF);
    // Healing thresholds.
    for (int row = 0; row < 2; row++) CartPutBytes(image, kRomAiHealingThresholdTable + 4 * row, kTestAiHealRows[row], 2);
    // The red escape points of one chapter; the other chapters have none.
    const u8 exitPoint[8] = {kTestAiEscapeX, kTestAiEscapeY, kTestAiEscapeDirection, 0, 0xFF, 0, 0, 0};
    // The point takes the first four bytes; the 0xFF that opens the next four ends the list after
    // one exit.
    CartPutBytes(image, at, exitPoint, sizeof(exitPoint));
    CartPut32(image, kRomRedAiEscapePoints + 4 * kTestAiEscapeChapter, at);
    at += sizeof(exitPoint);
    // The nearby-enemy cells: 1 <= |dx| + |dy| <= 3.
    u32 cell = kRomAiRange3OffsetLut;
    // Rows run from dy = -3 down, each 3 - |dy| cells to either side: dy = -2 gives dx -1 to 1.
    // Without the centre that makes 24 pairs, 96 bytes.
    for (int dy = -3; dy <= 3; dy++)
        for (int dx = -(3 - abs(dy)); dx <= 3 - abs(dy); dx++) {
            if (dx == 0 && dy == 0) continue;
            // Negative offsets are stored in two's complement, so -1 becomes 0xFFFF and has to be
            // read back as signed.
            CartPut16(image, cell, (u16)dx);
            CartPut16(image, cell + 2, (u16)dy);
            cell += 4;
        }
    // A pair of 9999, far outside the range of real offsets, ends the list.
    CartPut16(image, cell, 9999);
    CartPut16(image, cell + 2, 9999);
}

// ---- AI scripts, staves and special items ----
#include "game/ai/aidecide.h"
#include "game/ai/aiscript.h"
#include "game/bmap/unit.h"

// Result byte i of the phase state, the byte the conditional commands compare.
static constexpr u32 kAiResultByte0 = 0x0203AA04 + 134;

static u32 PutCommand(u8* image, u32 at, u8 op, u8 arg = 0, u8 tolerance = 0xFF, u8 label = 0, u32 value = 0,
                      u32 pointer = 0, u32 argument = 0) {
    // A command is 16 bytes: four single bytes, then three words at +4, +8 and +12. Some commands
    // use the tolerance and label bytes for other operands, so the parameter names fit only part
    // of the callers.
    const u8 head[4] = {op, arg, tolerance, label};
    CartPutBytes(image, at, head, 4);
    CartPut32(image, at + 4, value);
    CartPut32(image, at + 8, pointer);
    CartPut32(image, at + 12, argument);
    return at + 16;
}

// A call command: its function word is the relocation table's to rewrite; the image holds a
// placeholder of its own location.
static u32 PutCall(u8* image, u32 at, u32 params) {
    // The placeholder keeps the low 12 bits of the function word's own address: the word at
    // 0x08D81708 holds 0x08D8F708. The sixteen A scripts fill exactly 4 KiB, so no two calls share
    // a placeholder.
    return PutCommand(image, at, AI_CMD_CALL, 0, 0xFF, 0, 0, 0x08D8F000 + ((at + 8) & 0xFFF), params);
}

static u32 PutIfResult0(u8* image, u32 at, u32 value, u8 label) {
    return PutCommand(image, at, AI_CMD_CONDITIONAL_GOTO, AI_CMP_EQ, 0xFF, label, value, kAiResultByte0);
}

static u32 PutMoveToPoint(u8* image, u32 at) {
    // The y coordinate travels in the label byte; this command has no jump target.
    return PutCommand(image, at, AI_CMD_MOVE_TO_POINT, kTestAiPointX, 0xFF, kTestAiPointY);
}

static void WriteTestCartAiScripts(u8* image) {
    // Tables: one address per id, then the null entry that ends them.
    CartPut32(image, 0x085A91E4, kTestCartAiScriptTableA);
    CartPut32(image, 0x085A91D8, kTestCartAiScriptTableB);
    for (int id = 0; id < kTestAiScriptCountA; id++) CartPut32(image, kTestCartAiScriptTableA + 4 * id, TestAiScriptAddress(id));
    // Only ids 0 and 1 keep these addresses. The end of this function points the later ids at one
    // of those two scripts.
    for (int id = 0; id < kTestAiScriptCountB; id++)
        CartPut32(image, kTestCartAiScriptTableB + 4 * id, kTestCartAiScriptsB + 0x100u * id);
    // Fallbacks: script A's a standard action, script B's no move.
    PutCommand(image, 0x085A812C, AI_CMD_STANDARD_ACTION, 100);
    PutCommand(image, 0x085A813C, AI_CMD_NOTHING_06);
    // The breakable walls.
    const u8 walls[3] = {0x1B, 0x33, 0};
    // The list directly follows the second fallback, 0x085A813C + 16, so neither fallback can grow
    // beyond one command.
    CartPutBytes(image, 0x085A814C, walls, sizeof(walls));

    u32 at = TestAiScriptAddress(kTestAiScriptStandard);
    at = PutCommand(image, at, AI_CMD_STANDARD_ACTION, 100);
    // No script defines a label 0; a goto to 0 starts the script again from its first command.
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);

    at = TestAiScriptAddress(kTestAiScriptCharCheck);
    at = PutCommand(image, at, AI_CMD_ACTION_ON_CHAR, 100, 0xFF, 0, kTestAiCheckedChar);
    // Result 1 means the character is gone and jumps to the walk; otherwise the script falls
    // through to the command that does nothing.
    at = PutIfResult0(image, at, 1, 1);
    at = PutCommand(image, at, AI_CMD_NOTHING_06);
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 1);
    PutMoveToPoint(image, at);

    at = TestAiScriptAddress(kTestAiScriptInArea);
    at = PutCall(image, at, kTestAiParamsArea);
    // Here result 1 means the unit is inside the box and skips the walk, so the two outcomes are
    // laid out the other way round from the character check.
    at = PutIfResult0(image, at, 1, 1);
    at = PutMoveToPoint(image, at);
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 1);
    PutCommand(image, at, AI_CMD_NOTHING_06);
    CartPutBytes(image, kTestAiParamsArea, kTestAiAreaBox, sizeof(kTestAiAreaBox));

    at = TestAiScriptAddress(kTestAiScriptLabels);
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 7);
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 8);
    PutMoveToPoint(image, at);

    at = TestAiScriptAddress(kTestAiScriptEndless);
    at = PutCommand(image, at, AI_CMD_NOP);
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);

    // Inline terrain lists that fill the command: 13 terrains no map of the tests has, and the
    // same with forest in the last byte.
    for (int id : {kTestAiScriptTerrainNone, kTestAiScriptTerrainLast}) {
        at = TestAiScriptAddress(id);
        // Built by hand because the terrain list starts in byte 3, the label byte, and runs on
        // through the three words. Its 13 entries leave no room for an end mark: the next byte is
        // already the following command's opcode.
        u8 command[16] = {AI_CMD_MOVE_TO_TERRAIN, 0, 0xFF};
        for (int i = 3; i < 16; i++) command[i] = 0x3E;
        // Forest is found only by a search that reads all 13 entries, up to byte 15.
        if (id == kTestAiScriptTerrainLast) command[15] = 12;
        CartPutBytes(image, at, command, sizeof(command));
        PutMoveToPoint(image, at + 16);
    }

    at = TestAiScriptAddress(kTestAiScriptFollower);
    at = PutCall(image, at, 0);
    PutCall(image, at, 0);

    PutCommand(image, TestAiScriptAddress(kTestAiScriptHealer), AI_CMD_STAFF_09);

    at = TestAiScriptAddress(kTestAiScriptBoss);
    // Commands 0 and 2 are the tests, 7 and 10 the actions they lead to. When both tests fail,
    // command 4 runs. Each branch ends in a goto to the start, so it cannot run on into the next.
    // The function words lie at offsets 0x08, 0x28, 0x78 and 0xA8; inserting a command shifts
    // those behind it, and the relocations must follow.
    at = PutCall(image, at, kTestAiParamsBossStaff);            // 0
    at = PutIfResult0(image, at, 1, 1);                          // 1
    at = PutCall(image, at, kTestAiParamsSummon);               // 2
    at = PutIfResult0(image, at, 1, 2);                          // 3
    at = PutCommand(image, at, AI_CMD_STANDARD_ACTION, 100);     // 4
    at = PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);         // 5
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 1);        // 6
    at = PutCall(image, at, 0);                                  // 7: the boss staff
    at = PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);         // 8
    at = PutCommand(image, at, AI_CMD_LABEL, 0, 0xFF, 2);        // 9
    at = PutCall(image, at, 0);                                  // 10: the summon
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);              // 11
    CartPutBytes(image, kTestAiParamsBossStaff, kTestAiBossStaffParams, sizeof(kTestAiBossStaffParams));
    const u8 summon[4] = {kTestAiSummonMinTargets, kTestAiSummonMax, 0, 0};
    CartPutBytes(image, kTestAiParamsSummon, summon, 4);
    CartPut32(image, kTestAiParamsSummon + 4, kTestAiSummonDefs);
    const u8 def[2] = {kTestAiSummonChar, kTestAiSummonClass};   // one definition, then character 0
    // Two bytes are written; the character 0 that ends the list is the untouched byte after them.
    CartPutBytes(image, kTestAiSummonDefs, def, 2);

    at = TestAiScriptAddress(kTestAiScriptLooter);
    at = PutCommand(image, at, AI_CMD_LOOT);
    at = PutCommand(image, at, AI_CMD_STANDARD_ACTION, 100);
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);

    at = TestAiScriptAddress(kTestAiScriptCountFoes);
    at = PutCall(image, at, kTestAiParamsCount);
    PutCommand(image, at, AI_CMD_NOTHING_06);
    CartPutBytes(image, kTestAiParamsCount, kTestAiCountParams, sizeof(kTestAiCountParams));

    // The second byte names the new script A and the third, elsewhere the tolerance, the new
    // script B. 0xFF leaves that script as it is, so each of these two commands changes just one.
    PutCommand(image, TestAiScriptAddress(kTestAiScriptSwapA), AI_CMD_CHANGE_AI, kTestAiScriptStandard, 0xFF);
    PutCommand(image, TestAiScriptAddress(kTestAiScriptSwapB), AI_CMD_CHANGE_AI, 0xFF, kTestAiScriptBStay);
    at = TestAiScriptAddress(kTestAiScriptNearChar);
    at = PutCommand(image, at, AI_CMD_MOVE_TO_CHAR, 0, 0xFF, 0, kTestAiCheckedChar);
    PutMoveToPoint(image, at);

    at = PutCommand(image, TestAiScriptAddress(kTestAiScriptRareAction), AI_CMD_STANDARD_ACTION, 0);
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);

    at = kTestCartAiScriptsB + 0x100u * kTestAiScriptBToEnemy;
    at = PutCommand(image, at, AI_CMD_MOVE_TO_ENEMY);
    PutCommand(image, at, AI_CMD_GOTO, 0, 0xFF, 0);
    PutCommand(image, kTestCartAiScriptsB + 0x100u * kTestAiScriptBStay, AI_CMD_NOTHING_06);
    // The ids below the opening's: the "stay" script; the opening's: toward the enemies.
    for (int id = kTestAiScriptBStay + 1; id < kTestAiScriptBOpening; id++)
        CartPut32(image, kTestCartAiScriptTableB + 4 * id, kTestCartAiScriptsB + 0x100u * kTestAiScriptBStay);
    // The table holds addresses, so several ids can share one script: 12 runs the same commands as
    // 0.
    CartPut32(image, kTestCartAiScriptTableB + 4 * kTestAiScriptBOpening, kTestCartAiScriptsB + 0x100u * kTestAiScriptBToEnemy);
}

// ---- Computer phase ----
#include "game/ai/aiphase.h"

static void WriteTestCartAiPhase(u8* image) {
    CartPut32(image, kRomAiItemConfigTable + 4 * 0, kTestAiItemConfigChapter0);
    CartPut32(image, kRomAiItemConfigTable + 4 * 1, kTestAiItemConfigChapter1);
}

void WriteTestCartAi(u8* image) {
    WriteTestCartAiCombat(image);
    WriteTestCartAiScripts(image);
    WriteTestCartAiPhase(image);
}
