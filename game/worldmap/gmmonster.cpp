// World-map monsters: their generation with a random state of their own, their arrival on the
// map, and the skirmish picked from the lord's node.
#include "game/worldmap/gmmonster.h"
#include <cstdio>
#include <cstring>
#include "game/bmap/playst.h"
#include "game/engine/ap.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/spline.h"
#include "game/engine/util.h"
#include "game/event/evcmd_unit.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/gmtables.h"
#include "game/worldmap/gmunit.h"
#include "game/worldmap/wmmain.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/sound_driver.h"

namespace {

// Draws monsters onto weighted places of the world map, brings them in, and plays the encounter
// mark and the clash that lead into a skirmish. WorldMap_GenerateRandomMonsters decides whether to
// draw; the result waits in a task until WmMergeMonsters releases it, and then goes into the unit
// slots from 4 up. Those slots in gGmData are the shared state: an id of 0 means free, and slot 0
// is the lord, whose node is kept free of new monsters and later selects the one to fight. The
// confrontation and the mark are separate tasks that move or draw over the figures.
constexpr int kMark = 8;
// Entry i of a generation lands in slot 4 + i. skirmishSlot is counted from here too, so slot 5 is
// stored as 1.
constexpr int kMonsterSlotFirst = 4;
constexpr int kMonsterFaction = 1;
constexpr int kDungeonKind = 3;
constexpr int kSpawnPlaces = 9;
// One row number addresses the chapter list, the count chances and the spawn weights, so the three
// must stay in step. On route column 0, chapter 13 is row 3: chances {100, 100, 0} and weights 30,
// 40, 30 for the first three places.
constexpr int kChapterRows = 11;
// This is also the row of the last listed chapter (20 or 33), so a change to its weights affects
// both cases.
constexpr int kAfterStoryRow = 10;
constexpr int kSongMonstersArrive = 786;
constexpr int kArrivalFrames = 60;

// The story chapters whose visits bring monsters, by route (other routes, route 3): their
// place in the list picks the count and weight rows.
constexpr u8 kMonsterChapters[2][kChapterRows] = {
    {10, 11, 61, 13, 14, 15, 16, 17, 18, 19, 20},
    {23, 24, 62, 26, 27, 28, 29, 30, 31, 32, 33},
};

// The chances (percent) of a first, second and third monster, by chapter index.
constexpr s32 kCountChances[kChapterRows][3] = {
    {100, 0, 0},     {100, 0, 0},     {100, 0, 0},     {100, 100, 0},   {100, 100, 0},   {100, 100, 0},
    {100, 100, 0},   {100, 100, 100}, {100, 100, 100}, {100, 100, 100}, {100, 100, 100},
};

// The spawn places' weights (in the order of gWMMonsterSpawnLocations), by chapter index; row
// 10 is the after-story row. Route 3 differs in rows 2-5.
constexpr u8 kSpawnWeights[2][kChapterRows][kSpawnPlaces] = {
    {
        {40, 60, 0, 0, 0, 0, 0, 0, 0},     {60, 40, 0, 0, 0, 0, 0, 0, 0},
        {55, 35, 10, 0, 0, 0, 0, 0, 0},    {30, 40, 30, 0, 0, 0, 0, 0, 0},
        {30, 30, 30, 10, 0, 0, 0, 0, 0},   {5, 5, 10, 20, 0, 0, 0, 0, 0},
        {5, 5, 15, 15, 25, 35, 0, 0, 0},   {5, 5, 10, 20, 30, 30, 0, 0, 0},
        {5, 5, 15, 20, 15, 20, 10, 0, 0},  {5, 5, 15, 20, 10, 20, 20, 5, 0},
        {5, 5, 15, 10, 15, 15, 15, 5, 15},
    },
    {
        {40, 60, 0, 0, 0, 0, 0, 0, 0},     {60, 40, 0, 0, 0, 0, 0, 0, 0},
        {55, 35, 0, 0, 10, 0, 0, 0, 0},    {35, 45, 0, 0, 20, 0, 0, 0, 0},
        {30, 30, 0, 0, 30, 10, 0, 0, 0},   {5, 5, 0, 0, 35, 25, 0, 0, 0},
        {5, 5, 15, 15, 25, 35, 0, 0, 0},   {5, 5, 10, 20, 30, 30, 0, 0, 0},
        {5, 5, 15, 20, 15, 20, 10, 0, 0},  {5, 5, 15, 20, 10, 20, 20, 5, 0},
        {5, 5, 15, 10, 15, 15, 15, 5, 15},
    },
};

// Any route other than 3 uses column 0.
int RouteColumn() { return gPlaySt.route == 3 ? 1 : 0; }

bool MonsterSlotsEmpty() {
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++)
        if (gGmData.units[slot].id != 0) return false;
    return true;
}

// ---- The monster task ----

struct GmapTimeMonsProc {
    u8 header[41];
    u8 placeNow;                          // 0x29
    u8 count;                             // 0x2A
    u8 pad2B;
    // All three entries are copied in, but just the first count of them are placed.
    GmMonsterEntry entries[kGmMonsterMax];  // 0x2C
};
static_assert(sizeof(GmapTimeMonsProc) <= 108);

GmapTimeMonsProc* TimeMons(Proc* proc) { return reinterpret_cast<GmapTimeMonsProc*>(proc); }

// PROC_WHILE holds the script while this gives 1, that is, until WmMergeMonsters sets placeNow.
u32 TimeMons_WaitPlaceNow(Proc* proc) { return TimeMons(proc)->placeNow ? 0 : 1; }

void TimeMons_Place(Proc* proc) {
    GmapTimeMonsProc* mons = TimeMons(proc);
    // Bit 0x02 of config silences sound effects; the same test guards each sound started in this
    // file.
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kSongMonstersArrive);
    PlaceGmMonsters(mons->entries, mons->count);
    // Four characters per unit hold a space and three digits, as in " 255", and the extra byte
    // holds the terminator.
    char nodes[4 * kGmUnitCount + 1] = "";
    int at = 0;
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++)
        if (gGmData.units[slot].id != 0)
            at += snprintf(nodes + at, sizeof nodes - (size_t)at, " %d", gGmData.units[slot].location);
    PortLog("[worldmap] the monsters stand on nodes%s (sound %d)\n", nodes, kSongMonstersArrive);
}

}  // namespace

// The sleep after placing keeps the task alive for 60 more frames, so GmapTimeMonsExists still
// answers 1 while the arrival is on show.
const ProcCmd ProcScr_GmapTimeMons[] = {
    PROC_MARK(kMark),
    PROC_WHILE(TimeMons_WaitPlaceNow),
    PROC_CALL(TimeMons_Place),
    PROC_SLEEP(kArrivalFrames),
    PROC_END,
};

int GetWmMonsterGenAmount(int chapterIndex) {
    if (chapterIndex < 0 || chapterIndex >= kChapterRows) return 0;
    int count = 0;
    // A draw is made for each of the three chances, even for 0 and 100, so a valid row advances
    // the main random state by the same three steps. With draws from 0 to 99, a chance of 100
    // always counts and 0 never does: {100, 100, 0} gives 2.
    for (s32 chance : kCountChances[chapterIndex])
        if (chance > NextRN_100()) count++;
    return count;
}

int GenerateRandomonsterMergeNode(const u8* weights, int n) {
    int total = 0;
    for (int i = 0; i < n; i++) total += weights[i];
    if (total == 0) return -1;
    // The draw runs from 0 to total - 1 and falls into the first place whose running sum exceeds
    // it. With weights 55, 35, 10 a draw of 60 passes 55 and stops at 90, giving index 1. A place
    // of weight 0 adds nothing to the sum and cannot be picked.
    int draw = NextRN_N(total), sum = 0;
    for (int i = 0; i < n; i++) {
        sum += weights[i];
        if (sum > draw) return i;
    }
    return -1;
}

int GenerateRandomonsterMergeConf(int chapter, GmMonsterEntry* entries) {
    int route = RouteColumn();
    int count, row;
    if (chapter == -1) {
        // After the story the full three are asked for without any count draw, so the main random
        // state is not touched.
        count = kGmMonsterMax;
        row = kAfterStoryRow;
    } else {
        // These chapters leave before the count draws, so they do not advance the main random
        // state either.
        if (chapter < 10 || chapter == 56) return 0;
        row = 0;
        while (row < kChapterRows && kMonsterChapters[route][row] != chapter) row++;
        // A story chapter missing from the list has no rows: no monsters.
        if (row == kChapterRows) return 0;
        // The count has to be drawn before the random states are swapped below, since it belongs
        // to the main sequence.
        count = GetWmMonsterGenAmount(row);
        if (count == 0) return 0;
    }
    u8 weights[kSpawnPlaces];
    // The picks below set weights to 0, so they work on a copy of the constant row.
    std::memcpy(weights, kSpawnWeights[route][row], sizeof weights);
    // The shorter of the two lists sets the limit, so neither the weights nor the locations are
    // read past their end.
    int places = gWMMonsterSpawnsSize < kSpawnPlaces ? gWMMonsterSpawnsSize : kSpawnPlaces;
    for (int i = places; i < kSpawnPlaces; i++) weights[i] = 0;
    // The lord's own place gets no monster. The other weights are not rescaled, the total just
    // shrinks: in row 0 with the lord on the first place, 40 and 60 become 0 and 60, and the
    // second place is certain.
    int lord = gGmData.units[0].location;
    for (int i = 0; i < places; i++)
        if (gWMMonsterSpawnLocations[i] == lord) weights[i] = 0;

    u16 mainState[3];
    // From here to the restore below, the draws come from the monsters' own state. A return in
    // between would leave the game running on that state, which is why the loop is left with
    // break.
    StoreRNState(mainState);
    LoadRNState(gGmData.monsterRn);
    int made = 0;
    for (; made < count; made++) {
        int place = GenerateRandomonsterMergeNode(weights, places);
        // No weight is left, so fewer monsters than asked for are made; the result is made, not
        // count.
        if (place < 0) break;
        int node = gWMMonsterSpawnLocations[place];
        u8 classes[3] = {};
        GetChapterSkirmishLeaderClasses(WMLoc_GetChapterId(node), classes);
        // One of the three leader classes is taken. The variant is kept by entry number, the same
        // numbering skirmishSlot uses. The place is drawn before the variant, and swapping the two
        // would change what a given state produces.
        int variant = NextRN_N(3);
        entries[made] = GmMonsterEntry{(u8)node, classes[variant], 0, 0};
        gGmData.monsterVariant[made] = (u8)variant;
        // A used place drops out, so the next monster cannot draw it again.
        weights[place] = 0;
    }
    // The advanced monster state must be saved before the main one is loaded; the other way round,
    // the main state would be stored as the monsters' own.
    StoreRNState(gGmData.monsterRn);
    LoadRNState(mainState);
    return made;
}

void PlaceGmMonsters(const GmMonsterEntry* entries, int count) {
    // Counts above three are cut off, which keeps the writes within slots 4 to 6.
    for (int i = 0; i < count && i < kGmMonsterMax; i++) {
        int slot = kMonsterSlotFirst + i;
        SetGmClassUnit(slot, entries[i].classId, kMonsterFaction, entries[i].node);
        GmShowMuUnit(slot);
    }
}

int NewGmapTimeMons(Proc* parent, int* outCount) {
    int story = GetNextUnclearedNode(&gGmData);
    // No uncleared node means the story is over, and -1 selects the after-story row.
    int chapter = story < 0 ? -1 : WMLoc_GetChapterId(story);
    GmMonsterEntry entries[kGmMonsterMax] = {};
    int count = GenerateRandomonsterMergeConf(chapter, entries);
    // The count is reported before the task is started, so the caller gets it for 0 monsters as
    // well.
    if (outCount) *outCount = count;
    if (count == 0) return 0;
    Proc* proc = parent ? Proc_StartBlocking(ProcScr_GmapTimeMons, parent) : Proc_Start(ProcScr_GmapTimeMons, PROC_TREE(3));
    if (!proc) return 0;
    GmapTimeMonsProc* mons = TimeMons(proc);
    // The task starts out waiting: the entries stay in it, and the unit slots are unchanged until
    // WmMergeMonsters.
    mons->placeNow = 0;
    mons->count = (u8)count;
    std::memcpy(mons->entries, entries, sizeof entries);
    return count;
}

void WorldMap_GenerateRandomMonsters(Proc* mainProc) {
    int lord = gGmData.units[0].location;
    bool visitBegun = gGmData.state & 0x02;
    bool complete = gPlaySt.chapterStateBits & 0x04;
    // The range test must come first, as it guards the index into gWMNodeData.
    bool dungeon = lord < kWmNodeRows && gWMNodeData[lord].kindStory == kDungeonKind;
    // Before the visit has begun, monsters are drawn whatever the slots hold. Afterwards it takes
    // a completed chapter or a dungeon node, and no monster left on the map.
    if (!visitBegun || ((complete || dungeon) && MonsterSlotsEmpty())) {
        int count = 0;
        NewGmapTimeMons(nullptr, &count);
        if (count > 0) {
            PortLog("[worldmap] %d monsters arrive\n", count);
            Proc_Goto(mainProc, WM_LABEL_NEW_MONSTERS);
        }
    }
    // This shows the monsters already in their slots; new ones are still waiting in their task and
    // are not among them.
    WmShowMonsters();
}

void WmMergeMonsters() {
    for (Proc* proc = Proc_Find(ProcScr_GmapTimeMons); proc; proc = Proc_FindAfter(ProcScr_GmapTimeMons, proc))
        TimeMons(proc)->placeNow = 1;
}

int GmapTimeMonsExists() { return Proc_Find(ProcScr_GmapTimeMons) != nullptr; }

void WmShowMonsters() {
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++) {
        const GmUnit& unit = gGmData.units[slot];
        if (unit.id == 0) continue;
        s16 x, y;
        GmMu_GetRawPosition(slot, &x, &y);
        // The unit is set again from its own id and node, which rebuilds the figure without
        // changing who stands where.
        SetGmClassUnit(slot, unit.id, kMonsterFaction, unit.location);
        GmShowMuUnit(slot);
    }
}

void WmRemoveRandomMonsters() {
    // The tasks end first, or one still waiting could place its monsters into the slots just
    // emptied.
    Proc_EndEach(ProcScr_GmapTimeMons);
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++) {
        GmMu_RemoveUnit(slot);
        gGmData.units[slot].id = 0;
    }
}

void WorldMap_SetSkirmishFromLordNode(Proc*) {
    int lord = gGmData.units[0].location;
    for (int slot = kMonsterSlotFirst; slot < kGmUnitCount; slot++) {
        if (gGmData.units[slot].id == 0 || gGmData.units[slot].location != lord) continue;
        // With no monster on the lord's node, skirmishSlot keeps its old value; with several, the
        // highest slot wins. The id is not cleared here, unlike in WmRemoveRandomMonsters.
        gGmData.skirmishSlot = (u8)(slot - kMonsterSlotFirst);
        GmMu_RemoveUnit(slot);
    }
    PortLog("[worldmap] the skirmish of chapter %d: battle map kind %d\n", gPlaySt.chapterIndex, GetBattleMapKind());
}

// ---- The confrontation before a skirmish and the encounter mark ----

namespace {

constexpr int kSongClashStep = 787;
constexpr int kSongClash = 788;
// The clash's picture at sprite tile 0x180 (palette 3), its animation on layer 7.
constexpr u32 kClashVram = 0x06013000, kClashVramBytes = 0x1000;
// 0x3980 is palette 3, priority 2 and tile 0x180.
constexpr int kClashAttr2 = 0x3980, kClashLayer = 7;
constexpr int kSongEncounter = 119;
constexpr int kEncounterFrames = 40;

// The five moves of both figures: the monster's and the lord's x offsets and the frames.
struct ConfrontMove {
    s8 monsterDx, lordDx;
    u8 frames;
    u8 sound;
};
// The offsets mirror each other. The monster's add up to -11 + 3 - 2 + 3 - 2 = -9 and the lord's
// to 9, over 36 frames. The last column is a flag for the step sound, not a song number.
constexpr ConfrontMove kConfrontMoves[] = {
    {-11, 11, 16, 0}, {3, -3, 5, 1}, {-2, 2, 5, 0}, {3, -3, 5, 1}, {-2, 2, 5, 0},
};
constexpr int kConfrontMoveCount = sizeof kConfrontMoves / sizeof kConfrontMoves[0];

struct GmapTmConfrontProc {
    u8 header[41];
    u8 move;             // 0x29
    u16 frame;           // 0x2A
    u16 duration;        // 0x2C
    u8 monsterSlot;      // 0x2E
    u8 lordSlot;         // 0x2F
    s16 startX[2], startY[2];   // 0x30: monster, lord
    s16 endX[2], endY[2];       // 0x38
};
static_assert(sizeof(GmapTmConfrontProc) <= 108);

GmapTmConfrontProc* Confront(Proc* proc) { return reinterpret_cast<GmapTmConfrontProc*>(proc); }

// Each move starts from where the figures stand now, so the offsets add up from move to move; y
// does not change. The move number must already be valid, since it indexes the table.
void Confront_BeginMove(GmapTmConfrontProc* c) {
    const ConfrontMove& m = kConfrontMoves[c->move];
    int slots[2] = {c->monsterSlot, c->lordSlot};
    int dx[2] = {m.monsterDx, m.lordDx};
    for (int i = 0; i < 2; i++) {
        GmMu_GetPosition(slots[i], &c->startX[i], &c->startY[i]);
        c->endX[i] = (s16)(c->startX[i] + dx[i]);
        c->endY[i] = c->startY[i];
    }
    c->frame = 0;
    c->duration = m.frames;
    if (m.sound && !(gPlaySt.config & 0x02)) sx4SongNumStart(kSongClashStep);
}

// The clash over the two figures once they have met; false when it is not shown (no picture
// in the content set, or its place off the screen).
bool StartClash(GmapTmConfrontProc* c) {
    const void* image = FindContentAsset("gImg_WorldmapSkirmish");
    const void* anim = FindContentAsset("SpriteAnim_WorldmapSkirmish");
    if (!image || !anim) {
        PORT_LOG_LIMITED(1, "[worldmap] gImg_WorldmapSkirmish or its animation: the asset table gives no place; the "
                            "clash is not shown\n");
        return false;
    }
    // The size limit keeps the picture from running over the sprite tiles behind its 0x1000 bytes.
    DecompressBounded(image, HlvPtr<void>(kClashVram), kClashVramBytes);
    s16 monsterX, monsterY, lordX, lordY;
    GmMu_GetPosition(c->monsterSlot, &monsterX, &monsterY);
    GmMu_GetPosition(c->lordSlot, &lordX, &lordY);
    // The clash stands midway between the figures in x and follows the lord in y, in screen
    // coordinates. With figures at 91 and 109 and the camera at 0, x is 100 - 20 = 80.
    const int x = (monsterX + lordX) / 2 - gGmData.xCamera - 20, y = lordY - gGmData.yCamera - 12;
    if (x < 0 || x >= 240 || y < 0 || y >= 160) return false;
    if (!APProc_Create(anim, x, y, kClashAttr2, 0, kClashLayer)) return false;
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kSongClash);
    return true;
}

void Confront_Loop(Proc* proc) {
    GmapTmConfrontProc* c = Confront(proc);
    if (c->move >= kConfrontMoveCount) {   // the clash plays to its end
        if (!APProc_Exists()) Proc_Break(proc);
        return;
    }
    c->frame++;
    int slots[2] = {c->monsterSlot, c->lordSlot};
    // The last frame uses exactly 4096, so the figures land on their end points. Halfway, at t =
    // 2048, an offset of -11 gives -5, since the division drops the fraction.
    s32 t = c->frame >= c->duration ? 4096 : _DivArm1(c->frame, c->duration, 1);
    for (int i = 0; i < 2; i++)
        GmMu_SetPosition(slots[i], c->startX[i] + (c->endX[i] - c->startX[i]) * t / 4096,
                         c->startY[i] + (c->endY[i] - c->startY[i]) * t / 4096);
    if (c->frame < c->duration) return;
    // The number goes up before Confront_BeginMove reads it. After the fifth move it stays at 5,
    // which marks the clash phase for the test at the top.
    if (++c->move < kConfrontMoveCount) {
        Confront_BeginMove(c);
        return;
    }
    // Without a clash there is nothing to wait for, and the task ends at once.
    if (!StartClash(c)) Proc_Break(proc);
}

struct GmapSoguProc {
    u8 header[41];
    u8 shown;         // 0x29: the mark's picture is loaded
    // Map coordinates; the camera is subtracted on each frame, so the mark stays with its spot
    // while the map scrolls.
    s16 x, y;         // 0x2A
    s16 counter;      // 0x2E
};
static_assert(sizeof(GmapSoguProc) <= 108);

// The mark: a 16 x 16 picture at sprite tile 0x180 (palette 1), drawn through affine matrix 0,
// first in double size (shrinking to its own size over 8 frames), then at its size.
constexpr u32 kSoguVram = 0x06013000, kSoguVramBytes = 0x1000;
// The mark loads to the same sprite tiles as the clash, so whichever is loaded later replaces the
// other's picture.
constexpr int kSoguLayer = 7, kSoguAttr2 = 0x1180, kSoguShrinkFrames = 8;
// One object: 0x0300 turns on affine drawing with the double-size box, 0x0100 below affine drawing
// alone, and 0x4000 makes a square object 16 x 16.
constexpr u16 kSoguDoubleSize[] = {1, 0x0300, 0x4000, 0};
constexpr u16 kSoguAffine[] = {1, 0x0100, 0x4000, 0};

void Sogu_Init(Proc* proc) {
    GmapSoguProc* sogu = reinterpret_cast<GmapSoguProc*>(proc);
    sogu->counter = 0;
    sogu->shown = 0;
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart(kSongEncounter);
    if (const void* image = FindContentAsset("Img_GmapSoguSprites")) {
        // If loading fails nothing is drawn, but the task still runs its 40 frames, so whoever
        // waits for its end sees the same timing.
        sogu->shown = DecompressBounded(image, HlvPtr<void>(kSoguVram), kSoguVramBytes) ? 1 : 0;
    } else {
        PORT_LOG_LIMITED(1, "[worldmap] Img_GmapSoguSprites: the asset table gives no place; the mark is not shown\n");
    }
}

void Sogu_Loop(Proc* proc) {
    GmapSoguProc* sogu = reinterpret_cast<GmapSoguProc*>(proc);
    const int frame = sogu->counter;
    if (sogu->shown) {
        int x = sogu->x - gGmData.xCamera, y = sogu->y - gGmData.yCamera;
        // A mark out of view is parked beyond the 240 x 160 screen; even 8 pixels up and left, at
        // 248, 168, it stays hidden.
        if (x < -32 || x > 271 || y < -32 || y > 191) x = 256, y = 176;
        const int cos = SinLookup(64), sin = SinLookup(0);
        const bool shrinking = frame <= kSoguShrinkFrames;
        // The matrix holds the inverse of the size. With a cosine of 4096, b = 512 gives 128, half
        // a step per pixel and so double size, and b = 256 gives 256, its own size. Frame 8 has
        // already reached 256, so the change of box on frame 9 causes no jump.
        const int b = shrinking ? Interpolate(INTERPOLATE_RCUBIC, 512, 256, frame, kSoguShrinkFrames) : 256;
        SetObjAffine(0, (s16)(cos * 16 / b), (s16)(-sin * 16 / b), (s16)(sin * 16 / b), (s16)(cos * 16 / b));
        // The double-size box is 32 pixels: 8 up and left keeps the picture where it stands.
        if (shrinking)
            PutSprite(kSoguLayer, x - 8, y - 8, kSoguDoubleSize, kSoguAttr2);
        else
            PutSprite(kSoguLayer, x, y, kSoguAffine, kSoguAttr2);
    }
    if (++sogu->counter >= kEncounterFrames) Proc_Break(proc);
}

}  // namespace

// There is no init call: StartWorldmapSkirmishAnim fills in the slots and the first move itself.
const ProcCmd ProcScr_GmapTmConfront[] = {
    PROC_MARK(kMark),
    PROC_YIELD,
    PROC_REPEAT(Confront_Loop),
    PROC_END,
};

const ProcCmd ProcScr_GmapSogu[] = {
    PROC_CALL(Sogu_Init),
    PROC_REPEAT(Sogu_Loop),
    PROC_END,
};

void StartWorldmapSkirmishAnim(int lordSlot, int monsterSlot, Proc* parent) {
    Proc* proc = Proc_Start(ProcScr_GmapTmConfront, parent ? parent : PROC_TREE(3));
    if (!proc) return;
    // Both slots and the move number must be set before Confront_BeginMove, which reads the
    // figures' positions through them.
    Confront(proc)->lordSlot = (u8)lordSlot;
    Confront(proc)->monsterSlot = (u8)monsterSlot;
    Confront(proc)->move = 0;
    Confront_BeginMove(Confront(proc));
}

int IsWorldmapSkirmishAnimActive() { return Proc_Find(ProcScr_GmapTmConfront) != nullptr; }

void Worldmap_StartSkirmishAnim(Proc* mainProc) {
    // The camera is released from the lord, whose figure is about to be pushed back and forth.
    GmMu_SetCameraFollow(0, 0);
    int lord = gGmData.units[0].location;
    int chapter = WMLoc_GetChapterId(lord);
    // A node without a chapter leaves chapterIndex as it was.
    if (chapter >= 0 && chapter != kWmNodeNone) gPlaySt.chapterIndex = (u8)chapter;
    gGmData.cursorState = 0;
    int monster = GetGmSkirmishUnitAtNode(lord);
    PortLog("[worldmap] a skirmish on node %d: chapter %d, monster slot %d\n", lord, gPlaySt.chapterIndex, monster);
    if (monster >= 0) StartWorldmapSkirmishAnim(0, monster, mainProc);
}

void NewGmapSogu(int x, int y) {
    Proc* proc = Proc_Start(ProcScr_GmapSogu, PROC_TREE(3));
    if (!proc) return;
    GmapSoguProc* sogu = reinterpret_cast<GmapSoguProc*>(proc);
    // Sogu_Init resets the counter and the shown flag but leaves the position alone, so it can be
    // set here after the start.
    sogu->x = (s16)x;
    sogu->y = (s16)y;
}

int GmapSoguExists() { return Proc_Find(ProcScr_GmapSogu) != nullptr; }

void Worlmap_StartGmapSogu(Proc*) {
    s16 x, y;
    GmMu_GetPosition(0, &x, &y);
    NewGmapSogu(x + 8, y - 8);
    int lord = gGmData.units[0].location;
    if (lord < kWmNodeRows) {
        // The cursor counts in 1/256 pixels: a node at x = 50 gives 12800.
        gGmData.xCursor = gWMNodeData[lord].x * 256;
        gGmData.yCursor = gWMNodeData[lord].y * 256;
    }
}
