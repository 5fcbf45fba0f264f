// The world map's status page.
#include "game/worldmap/wmstatus.h"
#include "game/bmap/bmmain.h"
#include "game/bmap/bmstart.h"
#include "game/bmap/convoy.h"
#include "game/bmap/mu.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/unit.h"
#include "game/engine/content_asset.h"
#include "game/engine/display.h"
#include "game/engine/face.h"
#include "game/engine/game_entry.h"
#include "game/engine/gamectrl.h"
#include "game/engine/helpbox.h"
#include "game/engine/menu.h"
#include "game/engine/msg.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/engine/sysutil.h"
#include "game/engine/text.h"
#include "game/engine/util.h"
#include "game/ui/helpbox.h"
#include "game/worldmap/gmap.h"
#include "game/worldmap/wmparts.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"

namespace {

// Shows a full-screen page about the lord and the party until B is pressed. Set-up locks the game,
// suspends the map display, loads the graphics and draws the fixed details once; a child proc
// redraws the time and gold, while the main loop puts the map sprite and reads the keys. The R
// button opens a help box that finds the lord through a shared static pointer. The end handler
// undoes the lock and the suspension, so the two have to stay paired.
constexpr int kLordSlot = 0;
constexpr u8 kUnitIsClass = 0x02;
constexpr u32 kNotAnAlly = 0x10004;
constexpr int kNoDescription = 1726, kClassLead = 1768;
constexpr int kFacePortraitAlt = 1 << 23;
constexpr int kHelpPalette = 9;
constexpr u32 kHelpVram = 0x06013000;

WmStatusProc* Status(Proc* proc) { return reinterpret_cast<WmStatusProc*>(proc); }
bool SoundOff() { return gPlaySt.config & 0x02; }

Text sStatusTexts[2];

void LayersOff() { gLCDControlBuffer.dispcnt &= (u16)~0x1F00; }

u16* At(int x, int y) { return BG_GetMapBuffer(0) + y * 32 + x; }

// HP of 100 or more shows as two dashes.
void PutHp(u16* map, int hp) { PutNumberOrBlank(map, 2, hp >= 100 ? -1 : hp); }

// The help callbacks receive the help box's proc, not the page's, so the page leaves itself here
// before opening the box. Status_OnEnd clears it, so that it never points to an ended proc.
WmStatusProc* sHelpOwner;

void Help_Character(Proc* box) {
    HelpBoxProc* help = reinterpret_cast<HelpBoxProc*>(box);
    const Unit* unit = sHelpOwner ? sHelpOwner->unit : nullptr;
    const int desc = unit && unit->pCharacterData ? unit->pCharacterData->descTextId : 0;
    // No unit, no character data and a description id of 0 all lead to the same fallback text.
    help->mid = (u16)(desc ? desc : kNoDescription);
}

void Help_Class(Proc* box) {
    HelpBoxProc* help = reinterpret_cast<HelpBoxProc*>(box);
    const Unit* unit = sHelpOwner ? sHelpOwner->unit : nullptr;
    // Without a class description `mid` is left alone; the table entry for the class carries
    // kClassLead for that case.
    if (unit && unit->pClassData && unit->pClassData->descTextId) help->mid = unit->pClassData->descTextId;
}

void Status_Init(Proc* proc) {
    WmStatusProc* status = Status(proc);
    // The layers go off first and come back on in the last line, so the clearing, loading and
    // drawing in between are not seen.
    LayersOff();
    SetBlendConfig(3, 0, 0, 16);
    LockGame();
    BMapDispSuspend();
    SetupBackgrounds(nullptr);
    for (int bg = 0; bg < 4; bg++) BG_Fill(BG_GetMapBuffer(bg), 0);
    StartMuralBackground(proc, nullptr, -1);
    if (const void* tiles = FindContentAsset("Img_WorldmapStatus"))
        DecompressBounded(tiles, HlvPtr<void>(0x06004000), 0x4000);
    if (const void* palette = FindContentAsset("Pal_WorldmapStatus")) CopyToPaletteBuffer(palette, 6 * 32, 3 * 32);
    // The text space and font are reset before the texts are set up; both texts are nine tiles
    // wide, enough for the longest use, the place name.
    ResetText();
    ResetTextFont();
    for (Text& text : sStatusTexts) InitText(&text, 9);
    StartGreenText(proc);
    status->unit = nullptr;
    status->mapSprite = -1;
    const GmUnit& lord = gGmData.units[kLordSlot];
    // With an empty lord slot or a class-drawn lord the unit stays null, and the page shows just
    // the story place, the allies, the time and the gold.
    if (lord.id != 0 && !(lord.state & kUnitIsClass)) status->unit = GetUnitFromCharId(lord.id);
    WmStatus_DrawDetails(status);
    SetBlendConfig(1, 13, 3, 0);
    SetBlendTargetA(0, 1, 0, 0, 0);
    SetBlendTargetB(0, 0, 0, 1, 0);
    BG_EnableSyncByMask(0xF);
    gLCDControlBuffer.dispcnt |= 0x1F00;
}

void Status_Loop(Proc* proc) {
    WmStatusProc* status = Status(proc);
    if (status->unit) PutUnitSprite(4, 216, 135, status->unit);
    const u16 keys = gKeyStatusPtr->newKeys;
    // R is tested first and returns, so when R and B are pressed in the same frame the help box
    // opens and the page stays.
    if (keys & R_BUTTON) {
        LoadHelpBoxGfx(HlvPtr<void>(kHelpVram), kHelpPalette);
        sHelpOwner = status;
        StartMovingHelpBox(gHelpInfo_WorldmapStatus, proc);
        return;
    }
    if (keys & B_BUTTON) {
        // The layers are hidden before the proc ends, so the teardown in Status_OnEnd is not seen.
        LayersOff();
        SetBlendConfig(3, 0, 0, 16);
        if (!SoundOff()) PlayUiSoundEffect(kWmStatusSong);
        Proc_Break(proc);
    }
}

void Status_OnEnd(Proc*) {
    SetInterrupt_LCDVCountMatch(nullptr);
    EndAllMus();
    EndGreenText();
    EndMuralBackground();
    BMapDispResume();
    UnlockGame();
    sHelpOwner = nullptr;
}

// The play time and gold, redrawn every frame.
void Clock_Loop(Proc*) {
    PutTime(At(kWmStatusTimeX, kWmStatusTimeY), 2, GetGameClock(), 1);
    PutNumberOrBlank(At(kWmStatusGoldX + 6, kWmStatusTimeY), 2, GetPartyGoldAmount());
    BG_EnableSyncByMask(1);
}

const ProcCmd ProcScr_WmStatusClock[] = {PROC_REPEAT(Clock_Loop), PROC_END};

}  // namespace

#define HB(i) (&gHelpInfo_WorldmapStatus[i])
// The four links run up, down, left and right, as the positions show: entry 2 at (136, 120) has
// entry 3 at (168, 120) as its fourth link. They go by index, so inserting an entry means
// renumbering them. The box opens on entry 0, the character.
const HelpBoxInfo gHelpInfo_WorldmapStatus[9] = {
    {nullptr, HB(1), HB(6), nullptr, 168, 80, 0, nullptr, Help_Character},
    {HB(0), HB(2), HB(7), nullptr, 136, 104, kClassLead, nullptr, Help_Class},
    {HB(1), HB(4), HB(8), HB(3), 136, 120, 1346, nullptr, nullptr},
    {HB(1), HB(4), HB(2), nullptr, 168, 120, 1347, nullptr, nullptr},
    {HB(2), nullptr, HB(8), nullptr, 136, 136, 1348, nullptr, nullptr},
    {nullptr, HB(6), nullptr, HB(0), 32, 48, 1654, nullptr, nullptr},
    {HB(5), HB(7), nullptr, HB(0), 16, 72, 1655, nullptr, nullptr},
    {HB(6), HB(8), nullptr, HB(1), 16, 88, 1779, nullptr, nullptr},
    {HB(7), nullptr, nullptr, HB(4), 24, 120, 1776, nullptr, nullptr},
};
#undef HB

// The clock starts after Status_Init, since its digits go to BG0, which the set-up clears.
const ProcCmd ProcScr_WorldmapStatusUi[] = {
    PROC_NAME("WorldmapStatusUi"),
    PROC_ONEND(Status_OnEnd),
    PROC_CALL(Status_Init),
    PROC_START_CHILD(ProcScr_WmStatusClock),
    PROC_REPEAT(Status_Loop),
    PROC_END,
};

int WmStatus_CountAllies() {
    int allies = 0;
    for (int i = 1; i < 64; i++) {
        const Unit* unit = GetUnit(i);
        // Either bit of the mask is enough to leave a unit out, and slots without character data
        // are empty.
        if (unit && unit->pCharacterData && !(unit->state & kNotAnAlly)) allies++;
    }
    return allies;
}

// Draws over BG0 without clearing it and uses the two shared texts, so it relies on Status_Init
// having cleared the map and set up the texts.
void WmStatus_DrawDetails(WmStatusProc* status) {
    Unit* unit = status->unit;
    if (unit && unit->pCharacterData) {
        // The alternate portrait is the one right after the normal: with the state bit set, id 20
        // becomes 21.
        const int portrait = unit->pCharacterData->portraitId + ((unit->state & kFacePortraitAlt) ? 1 : 0);
        StartFace(0, portrait, 64, 72, 0);
        const char* name = GetStringFromIndex(unit->pCharacterData->nameTextId);
        PutDrawText(&sStatusTexts[0], At(kWmStatusNameX, kWmStatusNameY), 0, GetStringTextCenteredPos(64, name), 8,
                    name);
        if (unit->pClassData)
            PutDrawText(&sStatusTexts[1], At(kWmStatusNameX, kWmStatusClassY), 0, 0, 8,
                        GetStringFromIndex(unit->pClassData->nameTextId));
        PutNumberOrBlank(At(kWmStatusLevelX + 2, kWmStatusLevelY), 2, unit->level);
        PutNumberOrBlank(At(kWmStatusExpX + 1, kWmStatusLevelY), 2, unit->exp);
        PutHp(At(kWmStatusHpX + 2, kWmStatusHpY), GetUnitCurrentHp(unit));
        PutHp(At(kWmStatusMaxHpX + 1, kWmStatusHpY), GetUnitMaxHp(unit));
    }
    const int story = GetNextUnclearedNode(&gGmData);
    if (story >= 0) {
        const char* place = GetWorldMapNodeName(story);
        Text* text = &sStatusTexts[1];
        // This text may already have drawn the class name above, so it is set up anew before the
        // place name. Its nine tiles make the 72 pixels the name is centred in.
        InitText(text, 9);
        PutDrawText(text, At(kWmStatusPlaceX, kWmStatusPlaceY), 0, GetStringTextCenteredPos(72, place), 9, place);
    }
    PutNumberOrBlank(At(kWmStatusAlliesX, kWmStatusAlliesY), 2, WmStatus_CountAllies());
    BG_EnableSyncByMask(1);
}

// Started as a blocking child, so the parent's script waits until the page has ended.
void StartWorldmapStatusScreen(Proc* parent) { Proc_StartBlocking(ProcScr_WorldmapStatusUi, parent); }
