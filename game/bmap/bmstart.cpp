// Bringing a chapter onto the screen: the fresh start, the restart after a screen that
// replaced the map, the resumption of a suspended game; the play-state defaults, the map's
// per-VBlank proc and per-frame task, the chapter-end unit cleanup and the map cross-fade.
#include "game/bmap/bmstart.h"
#include "game/banim/banim.h"
#include "game/bmap/action.h"
#include "game/bmap/arena.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/bmap/weather.h"
#include "game/engine/display.h"
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/menu.h"
#include "game/engine/proc_script.h"
#include "game/engine/rng.h"
#include "game/engine/text.h"
#include "game/event/event.h"
#include "game/opening/opening.h"
#include "game/save/savedata.h"
#include "game/ui/playerphase.h"
#include "game/worldmap/gmap.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/ostravel/ostravel_helpers.h"
#include "port/startup.h"

#include <cstring>

// ---- Play configuration ----

constexpr u8 kChapterStateFogDecided = 0x10;
constexpr u8 kChapterStateCompleted = 0x20;
constexpr u8 kChapterStateDifficult = 0x40;
constexpr u8 kChapterStateResumeFlag = 0x80;
constexpr u8 kTextSpeedShift = 5;
// The text speed is held in bits 5 and 6 of chapterStateBits2, so this default is 0x20 and
// GetTextDisplaySpeed reads it back as index 1, 4 frames per character.
constexpr u8 kTextSpeedDefault = 1 << kTextSpeedShift;
constexpr u8 kConfigFirstPlaythroughDisplay = 0x10;
constexpr u16 kConfig2Option = 0x20;

// The whole play state is wiped first, so whatever must survive a new configuration has to be
// written after this call. Of option only bit 0 counts; difficult is taken as zero or non-zero.
void InitPlayConfig(int difficult, int option) {
    memset(&gPlaySt, 0, sizeof(gPlaySt));
    gPlaySt.chapterIndex = 0;
    if (difficult) gPlaySt.chapterStateBits |= kChapterStateDifficult;
    if (option & 1) gPlaySt.config2 |= kConfig2Option;
    gPlaySt.chapterStateBits2 = kTextSpeedDefault;
}

int GetTextDisplaySpeed() {
    static const u8 kFramesPerChar[4] = {8, 4, 1, 0};
    // The mask keeps the index inside the four entries whatever the other bits hold: 0x60 gives 3,
    // so 0 frames, and 0xA0 gives 1, so 4 frames.
    return kFramesPerChar[(gPlaySt.chapterStateBits2 >> kTextSpeedShift) & 3];
}

// The tests are ranked. With no finished playthrough the answer is 1 whatever the bits say; after
// that the resume flag forces 0, and only then does the display bit in config decide.
int IsFirstPlaythrough() {
    if (!IsGamePlayedThrough()) return 1;
    if (gPlaySt.chapterStateBits & kChapterStateResumeFlag) return 0;
    return (gPlaySt.config & kConfigFirstPlaythroughDisplay) ? 1 : 0;
}

char* GetTacticianName() { return gPlaySt.tacticianName; }

void SetTacticianName(const char* name) {
    size_t room = sizeof(gPlaySt.tacticianName);
    // strnlen stops at the field's size, so a result equal to room means that no terminator was
    // found there. The cut to room - 1 leaves the last byte for the terminator written below.
    size_t length = strnlen(name, room);
    if (length == room) {
        // The name ends where the play state's next field begins.
        PORT_LOG_LIMITED(4, "[bmap] SetTacticianName: the name is longer than %u characters; it is cut\n",
                         (unsigned)(room - 1));
        length = room - 1;
    }
    memcpy(gPlaySt.tacticianName, name, length);
    gPlaySt.tacticianName[length] = 0;
}

// ---- Battle-map state ----

void ClearBattleMapState() {
    // The lock is carried over the wipe because its holder will still release it later; a count
    // reset to 0 would let task tree 2 run too early and upset that release.
    u8 lock = gBmSt.gameLock;
    memset(&gBmSt, 0, sizeof(gBmSt));
    gBmSt.gameLock = lock;
}

// ---- Start, restart and resume ----

constexpr int kBattleMapKindSkirmish = 2;
constexpr int kSkirmishFogVision = 3;
constexpr u8 kModeBitsKept = 0x0E;
constexpr u16 kDispcntBgMask = 0x1F00;      // BG0-BG3 and OBJ
constexpr u16 kDispcntBg012 = 0x0700;
constexpr u16 kDispcntWindowMask = 0xE000;

static void SetBattleMapFrameHandlers() {
    SetupBackgrounds(nullptr);
    SetMainUpdateRoutine(__wrap_OnMain);
    SetInterrupt_LCDVBlank(OnVBlank);
}

// The screen stays black until the chapter's intro or the resume fades it in.
static void DarkenMapScreen() {
    // Colour 0 is the backdrop. With the darken weight at its full 16 and the four backgrounds,
    // the sprites and the backdrop all as first target, nothing on the screen stays lit.
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    SetBlendConfig(BLEND_DARKEN, 0, 0, 16);
    SetBlendTargetA(1, 1, 1, 1, 1);
    SetBlendBackdropA(1);
}

// Shared by the fresh start and the restart, so a restart also puts the weather back to the
// chapter's initial one, whatever it had changed to since.
static void InitChapterWeatherAndMap(const ChapterData* chapter) {
    gPlaySt.chapterWeatherId = chapter->initialWeather;
    InitBmBgLayers();
    InitChapterMap(gPlaySt.chapterIndex);
    InitMapObstacles();
}

// With a null parent only the state is prepared: the main proc, the VBlank proc and the map task
// all come from StartBMapMain, which is then skipped.
void StartBattleMap(Proc* parent) {
    SetBattleMapFrameHandlers();

    ClearBattleMapState();
    ResetMapUiGraphics();
    ApplyUnitSpritePalettes();
    ResetChapterFlags();
    ResetUnitSprites();
    ResetMenuOverrides();
    ClearTraps();

    // The first phase switch makes this the player phase of turn 1.
    gPlaySt.faction = kPhaseAlly;
    gPlaySt.chapterTurnNumber = 0;

    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    if (GetBattleMapKind() != kBattleMapKindSkirmish) {
        gPlaySt.chapterVisionRange = chapter->initialFogLevel;
    } else if (!(gPlaySt.chapterStateBits & kChapterStateFogDecided)) {
        // An odd roll gives vision 3 and an even one gives 0. The bit set next keeps a later start
        // from rolling again, so the stored vision stands until ChapterChangeUnitCleanup clears
        // the bit.
        gPlaySt.chapterVisionRange = (NextRN_100() & 1) ? kSkirmishFogVision : 0;
        gPlaySt.chapterStateBits |= kChapterStateFogDecided;
    }

    InitChapterWeatherAndMap(chapter);

    gPlaySt.chapterStartTime = GetGameClock();
    gPlaySt.unk16 = 0;
    gPlaySt.unk48 = 0;
    gPlaySt.unk4B = 0;
    // The mask 0x0E keeps bits 1 to 3 and drops the rest: 0xFF becomes 0x0E.
    gPlaySt.modeBits &= kModeBitsKept;

    // A unit left out of the last chapter stays out of this one.
    for (int i = 1; i < 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        // ChapterChangeUnitCleanup leaves each surviving unit marked as not deployed and notes in
        // US_BIT21 which ones really sat out. Here the blanket mark is lifted and put back only
        // for those.
        unit->state &= ~US_NOT_DEPLOYED;
        if (unit->state & US_BIT21) unit->state |= US_NOT_DEPLOYED;
    }

    ClearTemporaryUnits();
    LoadChapterTraps();

    if (parent) StartBMapMain(parent);
    DarkenMapScreen();
}

// Unlike StartBattleMap, this leaves the faction, turn number, vision, chapter flags and
// battle-map state as they are, and it starts no main proc. Only the map, its sprites and traps
// and the two display procs are set up again.
void RestartBattleMap() {
    SetBattleMapFrameHandlers();
    ResetMapUiGraphics();
    ApplyUnitSpritePalettes();
    ResetUnitSprites();
    ClearTraps();
    InitChapterWeatherAndMap(GetROMChapterStruct(gPlaySt.chapterIndex));
    ClearTemporaryUnits();
    LoadChapterTraps();

    // The VBlank proc's script has no guard against a second copy, so the old one must be ended
    // before a new one starts. The map task needs no such call, since its script ends its own
    // duplicates.
    BMapVSync_End();
    BMapVSync_Start();
    Proc_Start(gProc_MapTask, PROC_TREE(4));
    gPaletteBuffer[0] = 0;
    EnablePaletteSync();
    // Bits 8 to 12 are replaced while the mode byte and the window bits stay: 0xFF40 becomes
    // 0xE740. That shows BG0 to BG2 and turns BG3 and the sprites off.
    gLCDControlBuffer.dispcnt = (u16)((gLCDControlBuffer.dispcnt & (0x00FF | kDispcntWindowMask)) | kDispcntBg012);
}

// Turns the saved suspend point into a label of the main proc's script. An unknown point gives -1,
// which the caller must replace before it uses Proc_Goto.
int GetResumeLabel(int suspendPoint) {
    switch (suspendPoint) {
    case SUSPEND_POINT_PLAYER_IDLE:
    case SUSPEND_POINT_CP_PHASE: return BMMAIN_RESUME_IDLE;
    case SUSPEND_POINT_DURING_ACTION: return BMMAIN_RESUME_ACTION;
    case SUSPEND_POINT_BERSERK: return BMMAIN_RESUME_BERSERK;
    case SUSPEND_POINT_DURING_ARENA: return BMMAIN_RESUME_ARENA;
    case SUSPEND_POINT_PHASE_CHANGE: return BMMAIN_RESUME_PHASE_CHANGE;
    default: return -1;
    }
}

// The acting unit of an interrupted action leaves the unit grid and walks as a moving sprite.
static Unit* LiftActiveUnit() {
    Unit* unit = GetUnit(gActionData.subjectIndex);
    if (!UNIT_IS_VALID(unit)) return nullptr;
    gActiveUnit = unit;
    // A negative coordinate means the unit has no square on the map, and indexing the grid with it
    // would write outside the rows.
    if (gBmMapUnit && unit->xPos >= 0 && unit->yPos >= 0) gBmMapUnit[unit->yPos][unit->xPos] = 0;
    HideUnitSprite(unit);
    StartMu(unit);
    return unit;
}

// The play state and action data must already be loaded from the save, because the chapter,
// cursor, suspend point and acting unit are all read from them here. The parent must not be null,
// since StartBMapMain locks it without a test.
void GameCtrl_StartResumedGame(Proc* parent) {
    if (gPlaySt.chapterIndex == kExtraMapChapter) ReadExtraMapInfo();

    SetBattleMapFrameHandlers();
    ClearBattleMapState();
    // The cursor is set after the wipe above, which would zero it, and before the camera is
    // centred on it below. The resumed flag has to follow the wipe for the same reason.
    SetCursorMapPosition(gPlaySt.xCursor, gPlaySt.yCursor);
    ReadGameSaveCoreGfx();
    ApplyUnitSpritePalettes();
    ResetUnitSprites();
    InitChapterMap(gPlaySt.chapterIndex);
    gBmSt.resumed = 1;

    StartBMapMain(parent);
    // Tiles are 16 pixels wide, so a cursor on tile 10 asks for a camera centred on pixel 160.
    gBmSt.cameraX = (s16)GetCameraCenteredX(gBmSt.cursorX * 16);
    gBmSt.cameraY = (s16)GetCameraCenteredY(gBmSt.cursorY * 16);

    int point = gActionData.suspendPointType;
    int label = GetResumeLabel(point);
    if (label < 0) {
        // The byte comes from the save: a point the game never writes resumes before the
        // next phase, the one place every saved game can go on from.
        PORT_LOG_LIMITED(4, "[bmap] GameCtrl_StartResumedGame: suspend point %d is unknown; resumed at the phase change\n",
                         point);
        point = SUSPEND_POINT_PHASE_CHANGE;
        label = BMMAIN_RESUME_PHASE_CHANGE;
    }
    // An arena match is rebuilt for its fighter: a subject without a unit record has none, and
    // the game goes on before the next phase.
    if (point == SUSPEND_POINT_DURING_ARENA && !UNIT_IS_VALID(GetUnit(gActionData.subjectIndex))) {
        PORT_LOG_LIMITED(4, "[bmap] GameCtrl_StartResumedGame: the arena fighter %02X has no record; resumed at the "
                            "phase change\n", gActionData.subjectIndex);
        // Both values change together: label steers the main proc, while point is tested again
        // below, and a point left at the arena would still rebuild the match.
        point = SUSPEND_POINT_PHASE_CHANGE;
        label = BMMAIN_RESUME_PHASE_CHANGE;
    }

    RefreshEntityBmMaps();
    RefreshUnitSprites();
    if (point <= SUSPEND_POINT_CP_PHASE) gLCDControlBuffer.dispcnt &= (u16)~kDispcntBgMask;
    // The lift follows the two refreshes above, so neither can put the unit back on the square and
    // sprite that LiftActiveUnit takes away.
    if (point == SUSPEND_POINT_DURING_ACTION) LiftActiveUnit();
    if (point == SUSPEND_POINT_DURING_ARENA) {
        // The unit is known to be valid here, because a subject without a record was already moved
        // to the phase change.
        Unit* unit = GetUnit(gActionData.subjectIndex);
        ArenaResume(unit);
        BattleGenerateArena(unit);
        BeginBattleAnimations();
        LiftActiveUnit();
    }

    Proc* main = Proc_Find(gProc_BMapMain);
    if (main) Proc_Goto(main, label);
    if (point == SUSPEND_POINT_DURING_ARENA) StartArenaResultsScreen();

    DarkenMapScreen();
}

void RefreshBMapDisplay_FromBattle() {
    SetMainUpdateRoutine(__wrap_OnMain);
    SetInterrupt_LCDVBlank(OnVBlank);
    ReadGameSaveCoreGfx();
    UnpackChapterMapPalette();
    ApplyUnitSpritePalettes();
    BG_Fill(gBG0TilemapBuffer, 0);
    BG_Fill(gBG1TilemapBuffer, 0);
    gLCDControlBuffer.dispcnt &= (u16)~kDispcntWindowMask;
    SetDefaultColorEffects();
    RegisterBlankTile(0);
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(0x7);
}

static void DelayedDispResume(Proc*) { BMapDispResume(); }

// The yield holds the resume back by one pass of the proc, so the map display does not come back
// within the call that started this script.
static const ProcCmd sProcScr_BMapDispResumeDelayed[] = {
    PROC_YIELD,
    PROC_CALL(DelayedDispResume),
    PROC_END,
};

void BMapDispResume_FromBattleDelayed() {
    LoadObjUIGfx();
    if (UNIT_IS_VALID(gActiveUnit)) StartMu(gActiveUnit);
    Proc_Start(sProcScr_BMapDispResumeDelayed, PROC_TREE(3));
}

void InitMoreBMapGraphics() {
    UnpackChapterMapGraphics(gPlaySt.chapterIndex);
    AllocWeatherParticles(gPlaySt.chapterWeatherId);
    RenderBmMap();
    RefreshUnitSprites();
    ApplyUnitSpritePalettes();
    ForceSyncUnitSpriteSheet();
    InitSystemTextFont();
}

void RefreshBMapGraphics() {
    SetupBackgrounds(nullptr);
    ReadGameSaveCoreGfx();
    InitMoreBMapGraphics();
}

// ---- Main proc, per-VBlank proc and map task ----

static BMapMainProc* BMapMain(Proc* proc) { return reinterpret_cast<BMapMainProc*>(proc); }

// The lock taken on the parent is given back by EndBMapMain, which finds the parent through
// gameCtrl. The parent is used without a test, so it must not be null.
void StartBMapMain(Proc* parent) {
    Proc* main = Proc_Start(gProc_BMapMain, PROC_TREE(2));
    BMapMain(main)->gameCtrl = parent;
    // Game control waits for the chapter to end.
    parent->lockCount++;
    BMapVSync_Start();
    Proc_Start(gProc_MapTask, PROC_TREE(4));
}

void EndBMapMain() {
    // Both the VBlank proc and the map task carry this mark, so they end even when no main proc is
    // found.
    Proc_EndEachMarked(kBmMapProcMark);
    Proc* main = Proc_Find(gProc_BMapMain);
    // This return also keeps a second call from releasing the parent's lock twice.
    if (!main) return;
    Proc* parent = BMapMain(main)->gameCtrl;
    if (parent && parent->lockCount) parent->lockCount--;
    Proc_End(main);
}

static BMVSyncProc* VSync(Proc* proc) { return reinterpret_cast<BMVSyncProc*>(proc); }

// Index 0 means the chapter has no such asset, and an empty table entry gives the same null.
// Callers treat null as no animation.
static const void* ChapterAsset(int index) {
    if (index == 0) return nullptr;
    u32 address = HlvPtr<const u32>(kRomChapterDataAssetTable)[index & 0xFF];
    return address ? HlvPtr<const void>(address) : nullptr;
}

static void StartTileAnims(BMVSyncProc* proc) {
    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    proc->tileAnimStart = static_cast<const TileAnimEntry*>(ChapterAsset(chapter->mapTileAnimAssetIndex));
    // An entry with 0 frames ends the list, so a list that begins with one is empty and becomes
    // null, which TileAnimStep skips.
    if (proc->tileAnimStart && proc->tileAnimStart->frames == 0) proc->tileAnimStart = nullptr;
    proc->tileAnim = proc->tileAnimStart;
    // A clock of 0 makes the first step load at once: it drops to -1, which is not above 0.
    proc->tileAnimClock = 0;
}

static void StartPalAnims(BMVSyncProc* proc) {
    const ChapterData* chapter = GetROMChapterStruct(gPlaySt.chapterIndex);
    proc->palAnimStart = static_cast<const PalAnimEntry*>(ChapterAsset(chapter->mapPaletteAnimAssetIndex));
    if (proc->palAnimStart && !proc->palAnimStart->colors) proc->palAnimStart = nullptr;
    proc->palAnim = proc->palAnimStart;
    proc->palAnimClock = 0;
}

static void TileAnimStep(BMVSyncProc* proc) {
    if (!proc->tileAnim) return;
    if (--proc->tileAnimClock > 0) return;
    const TileAnimEntry* entry = proc->tileAnim;
    // CpuFastSet counts in 32-bit words, hence the byte size divided by 4.
    CpuFastSet(entry->data, HlvPtr<void>(kVramMapAnimTiles), entry->size / 4);
    proc->tileAnimClock = (s16)entry->frames;
    // The next entry is looked at in advance: if it is the end mark, the list starts over. A list
    // of one entry therefore reloads itself each time its frames run out.
    proc->tileAnim = entry[1].frames ? entry + 1 : proc->tileAnimStart;
}

static void PalAnimStep(BMVSyncProc* proc) {
    if (!proc->palAnim) return;
    if (--proc->palAnimClock > 0) return;
    const PalAnimEntry* entry = proc->palAnim;
    int count = entry->count;
    // The buffer holds 512 colours, so a run that would pass its end is cut: first 500 with count
    // 20 copies 12.
    if (entry->first + count > 512) count = 512 - entry->first;
    CpuSet(entry->colors, gPaletteBuffer + entry->first, (u32)count);
    EnablePaletteSync();
    proc->palAnimClock = entry->frames;
    proc->palAnim = entry[1].colors ? entry + 1 : proc->palAnimStart;
}

static void BMVSync_Init(Proc* proc) {
    StartTileAnims(VSync(proc));
    StartPalAnims(VSync(proc));
}

static void BMVSync_OnLoop(Proc* proc) {
    TileAnimStep(VSync(proc));
    PalAnimStep(VSync(proc));
    SyncUnitSpriteSheet();
    SyncStandingMuFacing();
    WfxVSync();
}

// Runs however the proc ends, so no HBlank handler is left running without the proc that belongs
// to it.
static void BMVSync_OnEnd(Proc*) { SetSecondaryHBlankHandler(nullptr); }

const ProcCmd sProc_BMVSync[] = {
    PROC_MARK(kBmMapProcMark),
    PROC_ONEND(BMVSync_OnEnd),
    PROC_CALL(BMVSync_Init),
    PROC_REPEAT(BMVSync_OnLoop),
    PROC_END,
};

void BMapVSync_Start() {
    Proc_Start(sProc_BMVSync, PROC_TREE(0));
    WfxInit();
    // A new proc starts unsuspended, so starting it also drops any suspends still counted.
    gBmSt.dispSuspendCount = 0;
}

void BMapVSync_End() { Proc_EndEach(sProc_BMVSync); }

constexpr u8 kDispSuspendMax = 127;

// Suspends nest: only the first one blanks the backdrop and blocks the marked procs, and later
// ones just count. After two suspends the first resume only lowers the count to 1, and the second
// brings the map back.
void BMapDispSuspend() {
    if (gBmSt.dispSuspendCount == 0) {
        SetSecondaryHBlankHandler(nullptr);
        gPaletteBuffer[0] = 0;
        EnablePaletteSync();
        Proc_BlockEachMarked(kBmMapProcMark);
    }
    // The count stops at 127 rather than wrapping round to 0, which would read as not suspended.
    if (gBmSt.dispSuspendCount < kDispSuspendMax) gBmSt.dispSuspendCount++;
}

void BMapDispResume() {
    if (gBmSt.dispSuspendCount == 0) {
        PORT_LOG_LIMITED(4, "[bmap] BMapDispResume: the map display is not suspended\n");
        return;
    }
    if (--gBmSt.dispSuspendCount != 0) return;
    Proc_UnblockEachMarked(kBmMapProcMark);
    // Replacing the proc runs its init again, so the tile and palette animations restart from
    // their first entries and the weather effects are set up anew.
    BMapVSync_End();
    BMapVSync_Start();
}

// The stop lasts only as long as this proc: BMapDispResume replaces it, and the new one reads the
// chapter's palette list again.
void DisableMapPaletteAnimations() {
    Proc* proc = Proc_Find(sProc_BMVSync);
    if (!proc) return;
    VSync(proc)->palAnim = nullptr;
    VSync(proc)->palAnimStart = nullptr;
}

// Reads the list from the chapter data rather than from the proc, because
// DisableMapPaletteAnimations clears the stored start as well.
void ResetMapPaletteAnimations() {
    Proc* proc = Proc_Find(sProc_BMVSync);
    if (proc) StartPalAnims(VSync(proc));
}

static void MapTask_OnLoop(Proc*) {
    PutUnitSpritesOam();
    WfxUpdate();
    UpdateBmMapDisplay();
}

const ProcCmd gProc_MapTask[] = {
    PROC_NAME("MAPTASK"),
    PROC_MARK(kBmMapProcMark),
    PROC_CMD(PROC_OP_END_DUPLICATES, 0, nullptr),
    PROC_REPEAT(MapTask_OnLoop),
    PROC_END,
};

// ---- Chapter end ----

constexpr int kClassCleared = 0x51;
constexpr u32 kKeptStates = 0x0631E004;
// Differs from the mask above in bit 2 alone, which a unit with CA_SUPPLY therefore loses at the
// end of a chapter.
constexpr u32 kKeptStatesSupply = 0x0631E000;

// The revival runs first, so that the passes below work on the revived units too. Ids 0x41 to 0xBF
// are then dropped, while ids 1 to 0x3F are healed and carried into the next chapter.
void ChapterChangeUnitCleanup() {
    Ostravel_CasualReviveFallen();
    for (int i = 1; i < 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit) && UNIT_CLASS_ID(unit) == kClassCleared) ClearUnit(unit);
    }
    for (int i = 0x41; i < 0xC0; i++) {
        Unit* unit = GetUnit(i);
        if (UNIT_IS_VALID(unit)) ClearUnit(unit);
    }
    for (int i = 1; i < 0x40; i++) {
        Unit* unit = GetUnit(i);
        if (!UNIT_IS_VALID(unit)) continue;
        SetUnitHp(unit, GetUnitMaxHp(unit));
        unit->statusIndex = UNIT_STATUS_NONE;
        unit->statusDuration = 0;
        unit->torchDuration = 0;
        unit->barrierDuration = 0;
        unit->rescue = 0;
        // US_BIT21 is rebuilt from this chapter alone: the old value is removed, then set again
        // only if the unit is not deployed now. It must happen before US_NOT_DEPLOYED is forced on
        // below, or each unit would seem to have sat out.
        u32 state = unit->state & ~US_BIT21;
        if (state & US_NOT_DEPLOYED) state |= US_BIT21;
        state &= (UNIT_ATTRIBUTES(unit) & CA_SUPPLY) ? kKeptStatesSupply : kKeptStates;
        unit->state = state | US_HIDDEN | US_NOT_DEPLOYED;
    }
    // Lets the next skirmish roll its fog again in StartBattleMap.
    gPlaySt.chapterStateBits &= (u8)~kChapterStateFogDecided;
}

void GameCtrl_DeclareCompletedChapter() {
    RegisterChapterTimeAndTurnCount(&gPlaySt);
    ComputeChapterRankings();
    SaveEndgameRankings();
    gPlaySt.chapterStateBits |= kChapterStateCompleted;
}

void GameCtrl_SavePlayThroughData() {
    SetNextGameActionId(3);
    SavePlayThroughData();
}

// ---- Cross-fade ----

struct BMXFadeProc {
    // This record is laid over a Proc, so its offsets are fixed: 41 header bytes and 3 of padding
    // put counter at 44.
    u8 header[41];
    u8 pad29[3];
    s16 counter;   // 0x2C: the first target's weight, 16 down to 0
    u8 locked;     // 0x2E: the game was locked for the fade
};
static_assert(offsetof(BMXFadeProc, counter) == 44 && offsetof(BMXFadeProc, locked) == 46);

constexpr int kBlendMax = 16;

static BMXFadeProc* XFade(Proc* proc) { return reinterpret_cast<BMXFadeProc*>(proc); }

static void BMXFade_Step(Proc* proc) {
    BMXFadeProc* fade = XFade(proc);
    // The two weights add up to 16 at each step, from 16 and 0 down to 0 and 16. The fade ends
    // after the step that shows 0, so it takes 17 steps, the first of them made by BMXFade_Init.
    SetBlendConfig(BLEND_ALPHA, fade->counter, kBlendMax - fade->counter, 0);
    if (--fade->counter < 0) Proc_Break(proc);
}

static void BMXFade_Init(Proc* proc) {
    XFade(proc)->counter = kBlendMax;
    // Stays 0 until StartBMXFade has taken the game lock, so a fade started without a lock
    // releases none.
    XFade(proc)->locked = 0;
    InitBmBgLayers();
    // BG2 is the layer that fades out, and BG3 and the sprites are what shows through it.
    SetBlendTargetA(0, 0, 1, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 1);
    // The first blend step is shown on the frame the fade starts.
    BMXFade_Step(proc);
}

static void BMXFade_Finish(Proc*) {
    SetDefaultColorEffects();
    SetBackgroundTileDataOffset(2, 0);
    // BG2 is emptied as the normal colour effects return; otherwise the picture just faded out
    // would show again.
    BG_Fill(gBG2TilemapBuffer, 0);
    BG_EnableSyncByMask(1 << 2);
}

static void BMXFade_OnEnd(Proc* proc) {
    // The release sits in the end handler rather than in BMXFade_Finish, so a fade that is ended
    // early also gives the lock back.
    if (XFade(proc)->locked) UnlockGame();
    SetAllUnitNotBackSprite();
}

const ProcCmd sProcScr_BMXFADE[] = {
    PROC_NAME("BMXFADE"),
    PROC_CMD(PROC_OP_END_IF_DUPLICATE, 0, nullptr),
    PROC_ONEND(BMXFade_OnEnd),
    PROC_CALL(BMXFade_Init),
    PROC_REPEAT(BMXFade_Step),
    PROC_CALL(BMXFade_Finish),
    PROC_END,
};

static void StartBMXFade(int lock, Proc* parent) {
    // With a parent the fade blocks it until it is over; without one it runs on its own in tree 3.
    Proc* proc = parent ? Proc_StartBlocking(sProcScr_BMXFADE, parent) : Proc_Start(sProcScr_BMXFADE, PROC_TREE(3));
    // A second fade ends itself at its start and locks nothing.
    if (!proc || !proc->script) return;
    if (lock) {
        LockGame();
        // Records that this fade took the lock, which is what BMXFade_OnEnd checks, so that
        // LockGame and UnlockGame stay paired.
        XFade(proc)->locked = 1;
    }
}

void NewBMXFADE(int lock) { StartBMXFade(lock, nullptr); }
void MakeNew6CBMXFADE2(int lock, Proc* parent) { StartBMXFade(lock, parent); }
int DoesBMXFADEExist() { return Proc_Find(sProcScr_BMXFADE) != nullptr; }
