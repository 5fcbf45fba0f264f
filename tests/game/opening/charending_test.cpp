// The character endings: which cards come in which order (paired for an A support with a
// paired row, solo otherwise; the fallen keep their solo card, the missing get none), the
// epithets and defeat types, the defeat text kept inside its buffer, and the whole run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/opening/charending.h"
#include "game/save/pidstats.h"
#include "game/save/sram.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "tests/game/bmap/bmmain_fixture.h"

namespace {

// The parent that StartCharacterEndings is given. It stops at its first command, so it does
// nothing of its own while the endings run beneath it.
const ProcCmd kIdleParent[] = {PROC_BLOCK, PROC_END};

// Two ways to test the endings: Cards asks the list search directly and needs only units, while
// the run tests start the real procs and drive them frame by frame through OnMain.
class CharEndingTest : public bmaptest::BattleMapTest {
protected:
    // Builds the unit in slot n in place. Everything past the record's first four bytes is zeroed,
    // so a state or support that a test wants has to be set after this call.
    static Unit* Put(int n, int charId) {
        Unit* unit = GetUnit(n);
        std::memset(reinterpret_cast<u8*>(unit) + 4, 0, sizeof(Unit) - 4);
        unit->pCharacterData = GetCharacterData(charId);
        unit->pClassData = GetClassData(charId == 2 ? 0x05 : 0x01);
        unit->index = (u8)n;
        unit->level = 5;
        unit->maxHP = unit->curHP = 20;
        return unit;
    }
    // The cards the list gives, as "P1+2", "S3", ...
    static std::string Cards(const CharacterEndingEnt* list) {
        // Handed to each call of the search, so it must start zeroed and last for the whole walk:
        // it is how a partner already shown in a pair gets no solo card later, as in "P1+2 S3".
        u8 shown[32] = {};
        Unit* units[2];
        std::string out;
        const CharacterEndingEnt* row = list;
        while ((row = FindNextCharacterEnding(list, row, shown, units))) {
            if (!out.empty()) out += " ";
            out += row->kind == CHAR_ENDING_PAIRED ? "P" + std::to_string(row->charA) + "+" + std::to_string(row->charB)
                                                   : "S" + std::to_string(row->charA);
            // units[0] belongs to charA. units[1] is read for a paired row only, since nothing
            // here initialises it for a solo one.
            EXPECT_EQ(units[0]->pCharacterData->number, row->charA);
            if (row->kind == CHAR_ENDING_PAIRED) EXPECT_EQ(units[1]->pCharacterData->number, row->charB);
            // The search starts at the row it is given, so step past the one just returned.
            row++;
        }
        return out;
    }
};

TEST_F(CharEndingTest, TheListsByPlayMode) {
    EXPECT_EQ(GetCharacterEndingList(1), gCharacterEndings_Liressa);
    EXPECT_EQ(GetCharacterEndingList(2), gCharacterEndings_Liressa);
    EXPECT_EQ(GetCharacterEndingList(3), gCharacterEndings_Tavrem);
    EXPECT_EQ(GetCharacterEndingList(0), nullptr);
    EXPECT_EQ(GetCharacterEndingList(4), nullptr);
    EXPECT_EQ(GetPidTitleTextId(1), 2005);
    EXPECT_EQ(GetPidTitleTextId(3), 2009);
    EXPECT_EQ(GetPidTitleTextId(200), 0) << "a character not listed";
    EXPECT_EQ(GetPidDefeatType(2), 2);
    EXPECT_EQ(GetPidDefeatType(1), 0);
}

TEST_F(CharEndingTest, WhichCards) {
    // The lord's support slot 0 is the rider (2); 241 is an A support, 200 a B.
    static const CharacterEndingEnt kNoPairRow[] = {{1, 1, 0, 0, 2006}, {1, 2, 0, 0, 2008}, {1, 3, 0, 0, 2010}, {}};
    // support goes into the lord's slot 0, state1 is the lord's state and state2 the rider's;
    // three says whether character 3 gets a unit. A fallen partner breaks the pair but keeps S2,
    // an absent one loses S2 as well.
    struct Case {
        const char* what;
        int support;
        u32 state1, state2;
        bool three;
        const CharacterEndingEnt* list;
        const char* cards;
    } cases[] = {
        {"an A support and a paired row", 241, 0, 0, true, gCharacterEndings_Liressa, "P1+2 S3"},
        {"a B support", 200, 0, 0, true, gCharacterEndings_Liressa, "S1 S2 S3"},
        {"an A support without a paired row", 241, 0, 0, true, kNoPairRow, "S1 S2 S3"},
        {"the partner fallen", 241, 0, US_DEAD, true, gCharacterEndings_Liressa, "S1 S2 S3"},
        {"the partner absent", 241, 0, US_BIT16, true, gCharacterEndings_Liressa, "S1 S3"},
        {"the lord absent", 241, US_BIT16, 0, true, gCharacterEndings_Liressa, "S2 S3"},
        {"a character without a unit", 241, 0, 0, false, gCharacterEndings_Liressa, "P1+2"},
        {"the second list", 241, 0, 0, true, gCharacterEndings_Tavrem, "P1+2 S3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the units of the case before; otherwise unit 3 would still stand when the case
        // without it runs.
        InitUnits();
        Unit* lord = Put(1, 1);
        Unit* rider = Put(2, 2);
        if (c.three) Put(3, 3);
        // Set on the lord's side alone; the rider's supports stay zero from Put, and the pair is
        // still expected.
        lord->supports[0] = (u8)c.support;
        lord->state = c.state1;
        rider->state = c.state2;
        EXPECT_EQ(Cards(c.list), c.cards);
    }
}

TEST_F(CharEndingTest, TheDefeatTextStaysInItsBuffer) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    // The size counts the terminator: with 16, 15 characters and the null fill indexes 0 to 15,
    // and index 16 must still hold its 'x'.
    PrepareUnitDefeatLocationString(2003, "A very long place name indeed", 2004, buffer, 16);
    EXPECT_EQ(std::strlen(buffer), 15u);
    EXPECT_EQ(buffer[16], 'x') << "nothing written past the size";
    // A place ending in "!" drops the last text's first character.
    PrepareUnitDefeatLocationString(2001, "Fort!", 2004, buffer, (int)sizeof buffer);
    EXPECT_STREQ(buffer, (std::string(GetStringFromIndex(2001)) + "\nFort! Never seen again.").c_str());
    PrepareUnitDefeatLocationString(2001, "Fort", 2004, buffer, (int)sizeof buffer);
    // (2004 begins with its own "!": only a place ending in one drops it.)
    EXPECT_STREQ(buffer, (std::string(GetStringFromIndex(2001)) + "\nFort! Never seen again.").c_str())
        << "a place without the mark keeps it";
}

TEST_F(CharEndingTest, TheFallenRidersText) {
    // Ada (0x20, type 0, with an affinity and so statistics) fell in chapter 5 of the story.
    InitUnits();
    Put(1, 0x20);
    PidStats* st = GetPidStats(0x20);
    // The field writes below need a record, so the test stops here if the character has none.
    ASSERT_NE(st, nullptr);
    PidStatsSetField(st, 40, 6, 5);
    PidStatsSetField(st, 119, 1, 0);
    std::string text = GetPidDefeatedEndingString(0x20);
    // rfind from position 0 can match only at the start, so this checks that the text begins with
    // string 2001.
    EXPECT_EQ(text.rfind(GetStringFromIndex(2001), 0), 0u) << text;
    EXPECT_NE(text.find('\n'), std::string::npos);
    // Strictly less, which leaves room for the terminator.
    EXPECT_LT(text.size(), (size_t)kDefeatStringSize);
}

TEST_F(CharEndingTest, TheRunShowsEachCardAndEnds) {
    InitUnits();
    Unit* lord = Put(1, 1);
    Put(2, 2);
    // Fallen, not absent, so character 3 still gets a solo card; with the lord's A support the run
    // should be one pair and one solo.
    Put(3, 3)->state = US_DEAD;
    lord->supports[0] = 241;
    gPlaySt.route = 1;
    gBoolSramWorking = 0;
    Proc* parent = Proc_Start(kIdleParent, PROC_TREE(3));
    StartCharacterEndings(parent);
    int paired = 0, solo = 0, frames = 0;
    Proc* lastCard = nullptr;
    // The frame limit turns endings that never finish into a failure below, not a hang.
    while (Proc_Find(gProcScr_CharacterEndings) && frames < 20000) {
        // Key bits read 1 when released, so 0x3FF means no key is pressed and the cards advance by
        // themselves.
        REG_KEYINPUT = 0x3FF;
        OnMain();
        frames++;
        Proc* card = Proc_Find(gProcScr_EndingBattleDisplay_Paired);
        Proc* soloCard = Proc_Find(gProcScr_EndingBattleDisplay_Solo);
        // A card counts on the frame its proc differs from the last one seen, so a card standing
        // for many frames counts once. A frame without a card resets lastCard to null.
        if (card && card != lastCard) paired++;
        if (soloCard && soloCard != lastCard) solo++;
        lastCard = card ? card : soloCard;
    }
    EXPECT_FALSE(Proc_Find(gProcScr_CharacterEndings));
    EXPECT_EQ(paired, 1);
    EXPECT_EQ(solo, 1);
}

TEST_F(CharEndingTest, EveryCardKeepsTheFrameAndTheBackgroundTiles) {
    // Three solo cards: each sets up its texts again; the frame's tiles (0x06004C00) and the
    // background's (0x06008000) stay as the endings loaded them, card after card.
    InitUnits();
    Put(1, 1);
    Put(2, 2);
    Put(3, 3);
    gPlaySt.route = 1;
    gBoolSramWorking = 0;
    StartCharacterEndings(Proc_Start(kIdleParent, PROC_TREE(3)));
    std::vector<u8> frame, background;
    int cards = 0, frames = 0;
    bool typing = false;
    while (Proc_Find(gProcScr_CharacterEndings) && frames < 20000) {
        REG_KEYINPUT = 0x3FF;
        OnMain();
        frames++;
        const bool was = typing;
        typing = Proc_Find(gProcScr_EndingBattleDisplay_Text) != nullptr;
        // Goes on only in the frame the text proc appears, which gives one check per card.
        if (!typing || was) continue;
        cards++;
        const u8* f = HlvPtr<u8>(0x06004C00);
        const u8* b = HlvPtr<u8>(0x06008000);
        if (frame.empty()) {
            // 0x3400 bytes from 0x06004C00 end exactly at 0x06008000, where the background's tiles
            // begin. The first card supplies the reference, and later ones are compared with it.
            frame.assign(f, f + 0x3400);
            background.assign(b, b + 0x5000);
            continue;
        }
        EXPECT_TRUE(std::memcmp(frame.data(), f, frame.size()) == 0) << "the frame's tiles at card " << cards;
        EXPECT_TRUE(std::memcmp(background.data(), b, background.size()) == 0) << "the background's tiles at card " << cards;
    }
    // Also proves that the comparisons ran: three cards mean one reference and two checks.
    EXPECT_EQ(cards, 3);
}

TEST_F(CharEndingTest, NoListEndsAtOnce) {
    InitUnits();
    Put(1, 1);
    // Route 0 has no list. A unit is present, so it is the missing list that leaves nothing to
    // show, and the endings must finish by themselves within 200 frames.
    gPlaySt.route = 0;
    StartCharacterEndings(Proc_Start(kIdleParent, PROC_TREE(3)));
    for (int i = 0; i < 200 && Proc_Find(gProcScr_CharacterEndings); i++) {
        REG_KEYINPUT = 0x3FF;
        OnMain();
    }
    EXPECT_FALSE(Proc_Find(gProcScr_CharacterEndings));
    EXPECT_FALSE(Proc_Find(gProcScr_EndingBattleDisplay_Solo));
}

}  // namespace
