// The character endings after the credits.
#include "game/opening/charending.h"
#include <cstring>
#include "game/bmap/playst.h"
#include "game/bmap/support.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/fade.h"
#include "game/engine/gamectrl.h"
#include "game/engine/msg.h"
#include "game/engine/music.h"
#include "game/engine/proc_script.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/mapanim/manim_lib.h"
#include "game/save/pidstats.h"
#include "game/worldmap/gmtables.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

// Runs the character endings as a chain of procs. The main script picks a row from the route's
// list, resets the screen, runs a card proc that slides the window and portraits in, then a text
// proc that types the epilogue, and repeats until the search finds no further row. The card and
// text procs read the chosen row and units through their parent, so they must be started as
// children of the endings proc. The shown bitset in that parent keeps a character from getting a
// second card. Card graphics are built in off-screen maps first and copied to the backgrounds
// during the slide.
extern const u8 gCharEndingSlideOffsetLut[20] = {0,  3,  6,  8,  10, 12, 14, 16, 18, 20,
                                                 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

namespace {

// Upper limit on the support slots scanned, whatever count the unit reports.
constexpr int kSupportSlots = 7;
constexpr int kSupportLevelA = 3;
constexpr int kPlayerUnitLast = 63;
constexpr int kStatMax = 999;
constexpr int kTextDelay = 5;
constexpr int kTextLines = 5;
constexpr int kLineTiles = 26;
// Tile-map base added to the card layouts: palette bank 12 in the top four bits, tile 0x260 below.
// Tile 0x260 times 32 bytes is 0x4C00, which is where CharacterEnding_Init unpacks the frame
// image, and bank 12 is where the frame palette goes; the three must change together.
constexpr int kCardBase = 0xC260;
constexpr int kSlideEnd = 30;

// Single shared buffer: the pointer GetPidDefeatedEndingString returns is valid until its next
// call.
char sDefeatString[kDefeatStringSize];

// One bit per character number: number 37 is bit 5 of byte 4. The mask with 31 keeps the byte
// index inside the 32-byte set.
bool Shown(const u8 shown[32], int c) { return shown[(c >> 3) & 31] & (1 << (c & 7)); }
void Show(u8 shown[32], int c) { shown[(c >> 3) & 31] |= (u8)(1 << (c & 7)); }

// The character's A-rank partner: the first support slot at level 3, 0 none.
int APartner(Unit* unit) {
    int count = GetUnitSupporterCount(unit);
    if (count > kSupportSlots) count = kSupportSlots;
    for (int n = 0; n < count; n++)
        if (GetUnitSupportLevel(unit, n) == kSupportLevelA) return GetUnitSupporterCharacter(unit, n);
    return 0;
}

// Matches the pair in either order, since a paired row may name the two characters the other way
// round.
bool ListPairs(const CharacterEndingEnt* list, int a, int b) {
    for (const CharacterEndingEnt* r = list; r->kind; r++)
        if ((r->charA == a && r->charB == b) || (r->charA == b && r->charB == a)) return true;
    return false;
}

bool Dead(const Unit* unit) { return unit->state & 0x4; }

}  // namespace

// A null result is a valid outcome: LoadNextCharacterEnding then goes straight to the closing
// steps without showing a card.
const CharacterEndingEnt* GetCharacterEndingList(int playMode) {
    if (playMode == 1 || playMode == 2) return gCharacterEndings_Liressa;
    if (playMode == 3) return gCharacterEndings_Tavrem;
    return nullptr;
}

// UNIT_IS_VALID has to be tested before the character number is read through pCharacterData.
Unit* GetCharacterEndingUnit(int charId) {
    for (int i = 1; i <= kPlayerUnitLast; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit) && unit->pCharacterData->number == charId) return unit;
    }
    return nullptr;
}

// Walks the rows until one fits the party's state. Rows passed over leave the shown set untouched,
// so a character skipped on a solo row can still appear on a later paired one. The caller must
// step past the returned row itself before searching again.
const CharacterEndingEnt* FindNextCharacterEnding(const CharacterEndingEnt* list, const CharacterEndingEnt* from,
                                                  u8 shown[32], Unit* units[2]) {
    units[0] = units[1] = nullptr;
    if (!list || !from) return nullptr;
    for (const CharacterEndingEnt* r = from; r->kind; r++) {
        if (Shown(shown, r->charA) || (r->charB && Shown(shown, r->charB))) continue;
        Unit* a = GetCharacterEndingUnit(r->charA);
        // Characters not in the party, or whose unit has state bit 0x10000, get no card of their
        // own.
        if (!a || (a->state & 0x10000)) continue;
        Unit* b = nullptr;
        if (r->kind == CHAR_ENDING_SOLO) {
            int partner = APartner(a);
            Unit* s = partner ? GetCharacterEndingUnit(partner) : nullptr;
            if (s && (s->state & 0x10000)) s = nullptr;   // as for the row's own units
            // Leaves the solo row out when the A-rank partner is present, both are alive and the
            // list holds a row for the two: that paired row tells their ending. If either has
            // fallen, or no such row exists, the solo row is used.
            if (s && !Dead(a) && !Dead(s) && ListPairs(list, r->charA, partner)) continue;
        } else {
            b = GetCharacterEndingUnit(r->charB);
            // A paired row needs both units present and alive, and B must be A's first A-rank
            // partner. A fallen unit can therefore reach the card through a solo row only, which
            // Text_Setup and the grey portrait rely on.
            if (!b || (b->state & 0x10000) || APartner(a) != r->charB || Dead(a) || Dead(b)) continue;
        }
        // Marking both characters here is what makes their remaining rows, solo or paired, fail
        // the test at the top of the loop.
        Show(shown, r->charA);
        if (r->charB) Show(shown, r->charB);
        units[0] = a;
        units[1] = b;
        return r;
    }
    return nullptr;
}

int GetPidTitleTextId(int charId) {
    for (const CharacterEndingTitleEnt* e = gCharacterEndingTitleLut; e->charId; e++)
        if (e->charId == charId) return (int)e->message;
    return 0;
}

// A character not in the table gets type 0, which takes the same wording as every type other than
// 2.
int GetPidDefeatType(int charId) {
    for (const CharacterEndingDefeatEnt* e = gCharacterEndingDefeatLut; e->charId; e++)
        if (e->charId == charId) return e->type;
    return 0;
}

// The location must not point into the message decode buffer, because the first message is fetched
// before the location is copied. Without a location the result is the first text, a newline and
// the last text.
void PrepareUnitDefeatLocationString(int first, const char* location, int last, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    // Appends as much as fits and keeps one byte for the terminator: with size 256 and 250
    // characters present, at most 5 more are added. Null text or a full buffer leaves the string
    // as it is.
    auto append = [&](const char* text) {
        size_t have = strlen(buffer);
        if (!text || have + 1 >= (size_t)size) return;
        strncat(buffer, text, (size_t)size - 1 - have);
    };
    append(GetStringFromIndex(first));
    append("\n");
    // The location's name first: the next message reuses the decode buffer.
    char place[64] = "";
    if (location) {
        strncpy(place, location, sizeof place - 1);
        place[sizeof place - 1] = 0;
    }
    append(place);
    size_t n = strlen(place);
    const char* tail = GetStringFromIndex(last);
    // The test on the tail's first byte keeps the pointer from stepping over the terminator of an
    // empty message.
    if (n && place[n - 1] == '!' && *tail) tail++;
    append(tail);
}

const char* GetPidDefeatedEndingString(int charId) {
    int type = GetPidDefeatType(charId);
    const PidStats* st = GetPidStats(charId);
    // Zero-filled, and the copies below write at most 63 bytes, so the name stays terminated even
    // when cut. It stays empty when the character has no stats or the place can't be resolved.
    char location[64] = "";
    if (st) {
        int where = (int)PidStatsGetField(st, 40, 6);
        bool skirmish = PidStatsGetField(st, 119, 1);
        // The flag decides how the stored number is read: as a world-map node for a skirmish,
        // otherwise as a chapter whose title is used.
        if (skirmish) {
            if (where >= 0 && where < kWmNodeRows) strncpy(location, GetStringFromIndex(gWMNodeData[where].nameMsg), sizeof location - 1);
        } else if (const ChapterData* ch = GetROMChapterStruct(where)) {
            strncpy(location, GetStringFromIndex(ch->titleMsgId), sizeof location - 1);
        }
    }
    PrepareUnitDefeatLocationString(type == 2 ? 2003 : 2001, location, type == 2 ? 2004 : 34, sDefeatString,
                                     (int)sizeof sDefeatString);
    return sDefeatString;
}

// ---- The screens ----

namespace {

CharacterEndingsProc* Endings(Proc* p) { return reinterpret_cast<CharacterEndingsProc*>(p); }
Text sLines[kTextLines], sEpithets[2], sLabels[2];
// Off-screen copies of the finished card, 32 entries to a row like the background maps. Card_Slide
// copies from them at a shifting column, so the layouts needn't be unpacked again at each step.
u16 sCardMaps[3][32 * 32];   // for BG2, BG1 and BG0

const void* Asset(const char* symbol) {
    const void* data = FindContentAsset(symbol);
    if (!data) PORT_LOG_LIMITED(8, "[ending] %s: the asset table gives no place; not shown\n", symbol);
    return data;
}

void CharacterEnding_Init(Proc* proc) {
    CharacterEndingsProc* e = Endings(proc);
    SetupBackgrounds(nullptr);
    ResetFaces();
    ResetText();
    // The 0x3400 limit ends the frame's tiles exactly at 0x06008000, where the background image
    // begins.
    if (const void* img = Asset("Img_EndingFrame")) DecompressBounded(img, HlvPtr<void>(0x06004C00), 0x3400);
    if (const void* img = Asset("Img_CommGameBgScreen")) DecompressBounded(img, HlvPtr<void>(0x06008000), 0x8000);
    SetDefaultColorEffects();
    memset(e->shown, 0, sizeof e->shown);
    e->list = GetCharacterEndingList(gPlaySt.route);
    e->row = e->list;
    e->units[0] = e->units[1] = nullptr;
}

// Searches from the current row inclusive, which suits the first card. When nothing is left it
// jumps to label 100 and leaves the row unchanged.
void LoadNextCharacterEnding(Proc* proc) {
    CharacterEndingsProc* e = Endings(proc);
    const CharacterEndingEnt* row = e->list ? FindNextCharacterEnding(e->list, e->row, e->shown, e->units) : nullptr;
    if (!row) {
        Proc_Goto(proc, 100);
        return;
    }
    e->row = row;
}
// The search after the current row.
void LoadNextAfter(Proc* proc) {
    CharacterEndingsProc* e = Endings(proc);
    // Steps past the row just shown, but not past the end marker, so the search can't run beyond
    // the list.
    if (e->row && e->row->kind) e->row++;
    LoadNextCharacterEnding(proc);
}

void CharacterEnding_InitScreen(Proc* proc) {
    for (int bg = 0; bg < 3; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    ResetDialogueScreen();
    Proc_EndEach(gProcScr_EndingBattleDisplay_Text);
    // Each card sets up its texts again: they take the same tiles as the last card's, which
    // would otherwise run on, card by card, over the frame's and the background's tiles.
    ResetTextFont();
    if (const void* pal = Asset("Pal_EndingFrame")) CopyToPaletteBuffer(pal, 12 * 32, 64);
    if (const void* pal = Asset("Pal_CommGameBgScreenInShop")) CopyToPaletteBuffer(pal, 14 * 32, 64);
    EnablePaletteSync();
    u16* bg3 = BG_GetMapBuffer(3);
    // Fills 32 by 20 entries with consecutive tiles from 1 on, in palette bank 14, the first of
    // the two banks loaded from the background's palette above.
    for (int i = 0; i < 640; i++) bg3[i] = (u16)((i + 1) | 14 << 12);
    if (const void* tsa = Asset("Tsa_EndingBorders")) CallARM_FillTileRect(BG_GetMapBuffer(2), tsa, kCardBase);
    BG_EnableSyncByMask(0xF);
    StartLockingFadeFromBlack(4, proc);
}

// The card task: the two units, their figures, the slide step.
struct CardProc {
    u8 header[41];
    u8 pad29[3];
    Unit* units[2];      // 0x2C
    s16 battles[2];      // 0x34
    s16 wins[2];         // 0x38
    s16 losses[2];       // 0x3C
    s16 step;            // 0x40
    s16 blend;           // 0x42
};
// The card's fields are laid over a plain Proc slot, so the struct may not outgrow Proc and the
// offsets are pinned.
static_assert(offsetof(CardProc, units) == 0x2C && offsetof(CardProc, step) == 0x40 && sizeof(CardProc) <= sizeof(Proc));
CardProc* Card(Proc* p) { return reinterpret_cast<CardProc*>(p); }

// An empty slot or a character without stats gives zeros. Battles and wins are capped at 999, so
// they stay within three digits.
void LoadFigures(CardProc* card, int i) {
    Unit* unit = card->units[i];
    const PidStats* st = unit ? GetPidStats(unit->pCharacterData->number) : nullptr;
    int battles = st ? (int)PidStatsGetField(st, 98, 12) : 0, wins = st ? (int)PidStatsGetField(st, 88, 10) : 0;
    card->battles[i] = (s16)(battles > kStatMax ? kStatMax : battles);
    card->wins[i] = (s16)(wins > kStatMax ? kStatMax : wins);
    card->losses[i] = (s16)(st ? PidStatsGetField(st, 0, 8) : 0);
}

// The epithet and figures of unit i on the card map `map` at tile row `row`.
void DrawPlate(CardProc* card, int i, int row) {
    Unit* unit = card->units[i];
    if (!unit) return;
    const char* epithet = GetStringFromIndex(GetPidTitleTextId(unit->pCharacterData->number));
    ClearText(&sEpithets[i]);
    // The 120 pixels match the 15 tiles Card_Setup reserves for an epithet.
    Text_SetParams(&sEpithets[i], GetStringTextCenteredPos(120, epithet), 0);
    Text_DrawString(&sEpithets[i], epithet);
    PutText(&sEpithets[i], sCardMaps[2] + row * 32 + 1);
    ClearText(&sLabels[i]);
    Text_InsertDrawString(&sLabels[i], 0, 3, GetStringFromIndex(1311));
    Text_InsertDrawString(&sLabels[i], 32, 3, GetStringFromIndex(1312));
    Text_InsertDrawString(&sLabels[i], 64, 3, GetStringFromIndex(1313));
    PutText(&sLabels[i], sCardMaps[2] + (row + 2) * 32 + 1);
    u16* numbers = sCardMaps[2] + (row + 4) * 32 + 1;
    int values[3] = {card->battles[i], card->wins[i], card->losses[i]};
    // Figures stand 4 tiles apart, the same 32 pixels that separate the labels, at map columns 4,
    // 8 and 12.
    for (int k = 0; k < 3; k++) PutNumber(numbers + 4 * k + 3, 2, values[k]);
}

// A fallen unit's portrait: its palette faded towards grey.
void GreyPortrait(int bank) {
    u16* pal = gPaletteBuffer + bank * 16;
    for (int i = 0; i < 16; i++) {
        int c = pal[i];
        int r = c & 31, g = c >> 5 & 31, b = c >> 10 & 31;
        int grey = (r + g + b) / 3;
        int target = 24;   // 192 of 256
        // Averages the colour's brightness with 24, so the result lies between 12 and 27: white
        // (31, 31, 31) becomes 27, black becomes 12. The bank is rewritten in place, so a second
        // call would fade it further.
        int v = (grey + target) / 2;
        pal[i] = (u16)(v | v << 5 | v << 10);
    }
    EnablePaletteSync();
}

// Order matters: the units are taken from the parent before their figures load, and the maps are
// cleared before the layouts and plates are written into them. The texts are allocated afresh for
// each card, after CharacterEnding_InitScreen has reset the font.
void Card_Setup(Proc* proc, bool paired) {
    CardProc* card = Card(proc);
    CharacterEndingsProc* e = Endings(proc->parent);
    card->units[0] = e->units[0];
    card->units[1] = paired ? e->units[1] : nullptr;
    card->step = 0;
    card->blend = 0;
    for (Text& t : sEpithets) InitText(&t, 15);
    for (Text& t : sLabels) InitText(&t, 10);
    for (int i = 0; i < 2; i++) LoadFigures(card, i);
    for (auto& map : sCardMaps) memset(map, 0, sizeof map);
    const char* window = paired ? "gTsa_PairedEndingWindow" : "gTsa_SoloEndingWindow";
    const char* plate = paired ? "gTsa_PairedEndingNameplates" : "gTsa_SoloEndingNameplate";
    if (const void* tsa = Asset(window)) CallARM_FillTileRect(sCardMaps[0], tsa, kCardBase);
    if (const void* tsa = Asset(plate)) CallARM_FillTileRect(sCardMaps[1], tsa, kCardBase);
    DrawPlate(card, 0, 0);   // the figures on rows 4-5, above the epilogue's first line (row 6)
    if (paired) DrawPlate(card, 1, 9);
    for (int i = 0; i < (paired ? 2 : 1); i++) {
        Unit* unit = card->units[i];
        if (!unit) continue;
        // Starting positions off the right edge of the 240-pixel screen; they equal what
        // Card_Slide computes for offset 0, (38 - 0) * 8 = 304 and (52 - 0) * 8 = 416.
        int x = paired ? (i ? 416 : 304) : 416;
        StartFace(i, unit->pCharacterData->portraitId, x, paired ? 48 : 56, 0);
        if (Dead(unit)) GreyPortrait(22 + i);
    }
}
void CardSolo_Setup(Proc* proc) { Card_Setup(proc, false); }
void CardPaired_Setup(Proc* proc) { Card_Setup(proc, true); }

void Card_Slide(Proc* proc) {
    CardProc* card = Card(proc);
    // The table gives the distance in tiles, large steps first and single tiles at the end. It
    // reaches 30, the full screen width, at step 19, so the slide takes 20 calls.
    int o = gCharEndingSlideOffsetLut[card->step < 19 ? card->step : 19];
    bool paired = card->units[1] != nullptr;
    // Portraits move 8 pixels per tile to stay level with the window: at offset 30 the paired ones
    // rest at 64 and 176, a solo one at 176.
    if (FaceProc* f = gFaces[0]) f->xPos = (s16)(paired ? (38 - o) * 8 : ((52 - o) * 8) & 0x1F8);
    if (paired)
        if (FaceProc* f = gFaces[1]) f->xPos = (s16)((52 - o) * 8);
    static const int kBgOf[3] = {2, 1, 0};
    for (int m = 0; m < 3; m++) {
        u16* bg = BG_GetMapBuffer(kBgOf[m]);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 30; x++) {
                int col = 30 - o + x;
                // Clips the part of the card still off screen. At offset 3, card columns 0 to 2
                // land on screen columns 27 to 29 and the rest are skipped.
                if (col < 30) bg[y * 32 + col] = sCardMaps[m][y * 32 + x];
            }
    }
    BG_EnableSyncByMask(7);
    if (o >= kSlideEnd) {
        Proc_Break(proc);
        return;
    }
    card->step++;
}

void CardPaired_Blend(Proc* proc) {
    CardProc* card = Card(proc);
    card->blend++;
    // The weights shift by one every 4 calls, from 16 and 0 to 8 and 8, so the blend ends after 32
    // calls with both layers at half strength.
    SetBlendConfig(BLEND_ALPHA, 16 - card->blend / 4, card->blend / 4, 0);
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(0, 0, 1, 0, 0);
    if (card->blend / 4 >= 8) Proc_Break(proc);
}

// The epilogue's typing.
struct TextProc {
    u8 header[41];
    u8 line;           // 0x29
    u8 delay;          // 0x2A
    u8 counter;        // 0x2B
    const char* text;  // 0x2C: the string position
};
static_assert(offsetof(TextProc, text) == 0x2C && sizeof(TextProc) <= sizeof(Proc));
TextProc* Typing(Proc* p) { return reinterpret_cast<TextProc*>(p); }
// Holds the epilogue while it is typed over many frames; the message decode buffer could be
// overwritten in that time.
char sEpilogue[0x400];

void Text_Setup(Proc* proc) {
    TextProc* t = Typing(proc);
    CharacterEndingsProc* e = Endings(proc->parent);
    for (int i = 0; i < kTextLines; i++) {
        InitText(&sLines[i], kLineTiles);
        ClearText(&sLines[i]);
        Text_SetParams(&sLines[i], 0, 0);
    }
    Unit* fallen = nullptr;
    for (Unit* u : e->units)
        if (u && Dead(u) && !fallen) fallen = u;
    // A fallen unit's defeat text replaces the row's own epilogue message.
    const char* text = fallen ? GetPidDefeatedEndingString(fallen->pCharacterData->number)
                              : GetStringFromIndex(e->row ? (int)e->row->message : 0);
    strncpy(sEpilogue, text, sizeof sEpilogue - 1);
    sEpilogue[sizeof sEpilogue - 1] = 0;
    t->text = sEpilogue;
    t->line = 0;
    t->delay = 4;
    t->counter = 0;
}

void Text_Loop(Proc* proc) {
    TextProc* t = Typing(proc);
    if ((gKeyStatusPtr->newKeys & START_BUTTON) && CheckGameEndFlag()) {
        // The parent is redirected before this proc ends, so that it resumes at label 100 instead
        // of waiting and loading the next card.
        Proc_Goto(proc->parent, 100);
        Proc_Break(proc);
        return;
    }
    // One character, or one line break, is handled every 5 calls.
    if (++t->counter < kTextDelay) return;
    t->counter = 0;
    for (;;) {
        u8 c = (u8)*t->text;
        if (c == 0) {
            Proc_Break(proc);
            return;
        }
        if (c == '\n' || c == 1) {
            t->text++;
            // The index stops at the last of the five lines, which keeps sLines in range however
            // many breaks the text has.
            if (t->line + 1 < kTextLines) t->line++;
            return;
        }
        // Bytes 4 to 7 are skipped without drawing and without costing a typing beat, hence the
        // loop.
        if (c >= 4 && c <= 7) {
            t->text++;
            continue;
        }
        Text* line = &sLines[t->line];
        // Text_DrawCharacter returns the position after the character drawn, so the code doesn't
        // assume one byte per character.
        t->text = Text_DrawCharacter(line, t->text);
        PutText(line, BG_GetMapBuffer(0) + (6 + 2 * t->line) * 32 + 2);
        BG_EnableSyncByMask(1);
        return;
    }
}

void StartCard(Proc* proc) {
    CharacterEndingsProc* e = Endings(proc);
    bool paired = e->row && e->row->kind == CHAR_ENDING_PAIRED;
    Proc_StartBlocking(paired ? gProcScr_EndingBattleDisplay_Paired : gProcScr_EndingBattleDisplay_Solo, proc);
}
void StartText(Proc* proc) { Proc_StartBlocking(gProcScr_EndingBattleDisplay_Text, proc); }
void FadeOut4(Proc* proc) { StartLockingFadeToBlack(4, proc); }
void EndingsFinish(Proc* proc) {
    Sound_FadeOutBGM(7);
    StartLockingFadeToBlack(2, proc);
}
void CharacterEnding_End(Proc*) {
    SetupBackgrounds(nullptr);
    ResetDialogueScreen();
    Proc_EndEach(gProcScr_EndingBattleDisplay_Text);
    ResetFaces();
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    // Sets bits 8 to 12 of the display control, turning on all four backgrounds and the sprites
    // for whatever runs next.
    gLCDControlBuffer.dispcnt |= 0x1F00;
}

}  // namespace

extern const ProcCmd gProcScr_EndingBattleDisplay_Solo[] = {
    PROC_NAME("EndingCardSolo"),
    PROC_CALL(CardSolo_Setup),
    PROC_REPEAT(Card_Slide),
    PROC_END,
};
extern const ProcCmd gProcScr_EndingBattleDisplay_Paired[] = {
    PROC_NAME("EndingCardPaired"),
    PROC_CALL(CardPaired_Setup),
    PROC_REPEAT(Card_Slide),
    PROC_SLEEP(16),
    PROC_REPEAT(CardPaired_Blend),
    PROC_END,
};
extern const ProcCmd gProcScr_EndingBattleDisplay_Text[] = {
    PROC_NAME("EndingText"),
    PROC_CALL(Text_Setup),
    PROC_REPEAT(Text_Loop),
    PROC_END,
};

// Label 0 starts a card and label 100 is the way out, reached when no row is left or when START is
// accepted during the text. The card and text procs block this script, so the wait of 30 counts
// from the end of the slide and the wait of 114 from the last character typed.
extern const ProcCmd gProcScr_CharacterEndings[] = {
    PROC_NAME("CharacterEndings"),
    PROC_CALL(CharacterEnding_Init),
    PROC_CALL(LoadNextCharacterEnding),
    PROC_LABEL(0),
    PROC_CALL(CharacterEnding_InitScreen),
    PROC_YIELD,
    PROC_CALL(StartCard),
    PROC_YIELD,
    PROC_SLEEP(30),
    PROC_CALL(StartText),
    PROC_YIELD,
    PROC_SLEEP(114),
    PROC_LABEL(99),
    PROC_CALL(LoadNextAfter),
    PROC_CALL(FadeOut4),
    PROC_YIELD,
    PROC_GOTO(0),
    PROC_LABEL(100),
    PROC_CALL(EndingsFinish),
    PROC_YIELD,
    PROC_CALL(CharacterEnding_End),
    PROC_END,
};

void StartCharacterEndings(Proc* parent) { Proc_StartBlocking(gProcScr_CharacterEndings, parent); }
// The event engine serves as the parent proc, so the event script is held until the endings are
// over.
void EvAsm_StartCharacterEndings(EventEngineProc* engine) { StartCharacterEndings(reinterpret_cast<Proc*>(engine)); }
