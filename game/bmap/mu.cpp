// Map-unit sprites: the "MOVEUNIT" procs, their four configuration slots, the move script
// they walk, step sounds, drawing, and the short effects played on them.
#include "game/bmap/mu.h"

#include <string.h>

#include <initializer_list>
#include <utility>

#include "game/bmap/bmcursor.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/bmap/sms.h"
#include "game/bmap/trap.h"
#include "game/bmap/unit.h"
#include "game/bmap/battle.h"
#include "game/engine/ap.h"
#include "game/engine/display.h"
#include "game/engine/fade.h"
#include "game/engine/proc_script.h"
#include "game/engine/trapanim.h"
#include "game/engine/util.h"
#include "port/hlv_globals.h"
#include "port/log.h"
#include "port/render_wide.h"
#include "port/sound_driver.h"

// ---- Tables ----

static const s8 sMoveOffsetLut[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
// Tile offsets of the four slots from the default base and from a caller's base.
static const u8 sMuChrOffLut_Default[kMuSlotCount] = {0, 16, 8, 24};
// These offsets are added to a base tile the caller passes, so a caller giving 0x180 puts the
// sprite of slot 2 at tile 0x184; StartMuInternal uses the table above when it is given -1.
static const u8 sMuChrOffLut[kMuSlotCount] = {0, 8, 4, 16};
// Pixels per frame of a class's walk, by its walk-speed byte (ClassData byte 7).
static const u8 sMuWalkSpeedLut[2] = {2, 1};
// The image buffer of each slot.
static const u8 sMuImgBufOffLut[kMuSlotCount] = {0, 2, 1, 3};

// Step-sound scripts: cycle length, the id addend of a second sound in the same frame, then
// the sound of each frame of the cycle (0 silent).
struct MuStepSoundScript {
    // The sound clock is taken modulo this length, so it must be at least 1 and at most 32, the
    // size of the sounds array.
    u16 length;
    // Set so that the shifted id misses the script's own sounds: the foot script plays 150 and
    // 151, and with 2 added they become 152 and 153.
    u16 addend;
    u16 sounds[32];
};
// Frames not listed stay 0, which means silence. Because the scripts are built at compile time, a
// frame outside the array is rejected by the compiler instead of writing past it.
static constexpr MuStepSoundScript Sounds(u16 length, u16 addend, std::initializer_list<std::pair<int, int>> at) {
    MuStepSoundScript s{length, addend, {}};
    for (auto [frame, song] : at) s.sounds[frame] = (u16)song;
    return s;
}
static constexpr MuStepSoundScript MuSoundScr_Foot = Sounds(16, 2, {{0, 150}, {8, 151}});
static constexpr MuStepSoundScript MuSoundScr_FootHeavy = Sounds(32, 2, {{0, 164}, {16, 165}});
static constexpr MuStepSoundScript MuSoundScr_Mounted = Sounds(21, 3, {{0, 154}, {3, 155}, {10, 156}});
static constexpr MuStepSoundScript MuSoundScr_Wyvern = Sounds(20, 1, {{0, 160}});
static constexpr MuStepSoundScript MuSoundScr_Pegasus = Sounds(20, 1, {{0, 166}});
static constexpr MuStepSoundScript MuSoundScr_Zombie = Sounds(15, 1, {{0, 770}});
static constexpr MuStepSoundScript MuSoundScr_Skeleton = Sounds(15, 1, {{0, 772}});
static constexpr MuStepSoundScript MuSoundScr_Raduda = Sounds(20, 1, {{0, 774}});
static constexpr MuStepSoundScript MuSoundScr_Spider = Sounds(10, 1, {{0, 776}});
static constexpr MuStepSoundScript MuSoundScr_Dog = Sounds(21, 1, {{0, 778}, {3, 778}, {10, 778}});
static constexpr MuStepSoundScript MuSoundScr_Gorgon = Sounds(15, 1, {{0, 780}});
static constexpr MuStepSoundScript MuSoundScr_Boat = Sounds(24, 1, {{0, 783}, {12, 782}});
static constexpr MuStepSoundScript MuSoundScr_Sefra = Sounds(16, 1, {{0, 955}});

// Both ends are inclusive, and the first row that matches a class id decides. A row with a null
// script differs from having no row, which gives the default sound.
struct JidRange {
    u8 first, last;
    const MuStepSoundScript* script;   // null: silent
};
static const JidRange sFlierSounds[] = {
    {0x1F, 0x24, &MuSoundScr_Wyvern}, {0x48, 0x49, &MuSoundScr_Pegasus}, {0x5F, 0x60, &MuSoundScr_Raduda},
};
// These ranges do not overlap, so the order of rows does not matter; a new row that overlapped an
// older one would have to stand before it to take effect.
static const JidRange sWalkerSounds[] = {
    {0x09, 0x0C, &MuSoundScr_FootHeavy}, {0x3B, 0x3B, &MuSoundScr_FootHeavy}, {0x5A, 0x5A, &MuSoundScr_FootHeavy},
    {0x65, 0x69, &MuSoundScr_FootHeavy}, {0x3C, 0x3C, &MuSoundScr_Sefra},     {0x50, 0x50, &MuSoundScr_Boat},
    {0x52, 0x53, &MuSoundScr_Zombie},    {0x54, 0x57, &MuSoundScr_Skeleton},  {0x58, 0x59, &MuSoundScr_Spider},
    {0x5B, 0x5C, &MuSoundScr_Dog},       {0x5D, 0x5E, &MuSoundScr_Mounted},   {0x61, 0x61, &MuSoundScr_Gorgon},
    {0x63, 0x64, &MuSoundScr_Wyvern},    {0x78, 0x78, nullptr},               {0x7B, 0x7B, nullptr},
};

// The six flash palettes of hit and critical flashes (white, red, green, blue, yellow, black).
static const u16 gMuFlashPalLut[6][16] = {
    {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
    {0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F},
    {0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x03E0},
    {0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7C00},
    {0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF, 0x03FF},
    {},
};
// The palette the flashes use (OBJ palette 5, palette-buffer slot 21).
constexpr int kMuFlashPal = 5;
constexpr int kSongMuDeath = 214, kSongFogBump = 119;
constexpr u8 kPlayStConfigSfxOff = 0x02;
constexpr u8 kPlayStGameSpeedBit = 0x80;     // PlaySt byte 0x40
constexpr u8 kPlayStPostGameBit = 0x04;      // PlaySt byte 0x14: the game was finished once

// Death and fog-bump sounds go through here so that the player's sound-effect setting is
// respected.
static void PlayMuSe(int song) {
    if (!(gPlaySt.config & kPlayStConfigSfxOff)) sx4SongNumStart((u16)song);
}

// The cast relies on MuProc starting with the common proc header, as do the effect structures
// further down.
static MuProc* AsMu(Proc* proc) { return reinterpret_cast<MuProc*>(proc); }

// ---- Per frame ----

static void Mu_OnLoop(Proc* proc);
static void MU_OnEnd(Proc* proc);
static void MuDeathFade_OnLoop(Proc* proc);

// The end handler is registered before the repeat begins, so that ending the proc from any place
// gives back the configuration slot and the animation handle. The mark is what LockMus and
// ReleaseMus search for.
const ProcCmd ProcScr_Mu[] = {
    PROC_NAME("MOVEUNIT"), PROC_MARK(kMuProcMark), PROC_ONEND(MU_OnEnd), PROC_REPEAT(Mu_OnLoop),
    PROC_REPEAT(MuDeathFade_OnLoop), PROC_SLEEP(15), PROC_END,
};

// The attribute bit picks the table first, and the class id is then looked up in that table alone.
// Id 0x0A without the bit gives the heavy foot script; with the bit it matches no flier row and
// falls back to the mounted script.
static const MuStepSoundScript* GetMuStepSoundScript(int jid, u32 classAttributes) {
    bool flier = classAttributes & CA_MOUNTEDAID;
    const JidRange* rows = flier ? sFlierSounds : sWalkerSounds;
    int count = flier ? (int)(sizeof(sFlierSounds) / sizeof(sFlierSounds[0]))
                      : (int)(sizeof(sWalkerSounds) / sizeof(sWalkerSounds[0]));
    for (int i = 0; i < count; i++)
        if (jid >= rows[i].first && jid <= rows[i].last) return rows[i].script;
    return flier ? &MuSoundScr_Mounted : &MuSoundScr_Foot;
}

static const ClassData* MuClass(const MuProc* mu) { return GetClassData(mu->jid); }

// A class without data counts as having no attributes and so is looked up among the walkers.
static const MuStepSoundScript* MuSoundScript(const MuProc* mu) {
    const ClassData* cls = MuClass(mu);
    return GetMuStepSoundScript(mu->jid, cls ? cls->attributes : 0);
}

// Screen x of the sprite (for the step sound's pan).
static int MuScreenX(const MuProc* mu) {
    // Positions are kept in 1/16 pixels, so the shift gives whole pixels. A screen sprite already
    // holds screen coordinates, while a map sprite needs the camera taken off.
    int x = (mu->x + mu->dx) >> 4;
    return mu->state == MU_STATE_UI_DISPLAY ? x : x - gBmSt.cameraX;
}

// Advances the clock by one frame, then plays what the script holds for it. The clock moves on for
// silent classes too.
static void UpdateMuStepSounds(MuProc* mu) {
    const MuStepSoundScript* scr = MuSoundScript(mu);
    mu->stepSoundClock++;
    if (!scr) return;
    // For the mounted script of length 21, clock 24 gives frame 3 and therefore sound 155.
    int song = scr->sounds[mu->stepSoundClock % scr->length];
    if (song) StartPlayMuStepSe(song, scr->addend, MuScreenX(mu));
}

// Plays the sound of the current clock value without advancing it; SetMuMoveScript uses this so
// that the first step is heard as the walk starts and not a frame late.
void PlayMuStepSe(MuProc* mu) {
    const MuStepSoundScript* scr = MuSoundScript(mu);
    if (!scr) return;
    int song = scr->sounds[mu->stepSoundClock % scr->length];
    if (song) StartPlayMuStepSe(song, scr->addend, MuScreenX(mu));
}

// The walk's speed in 1/16 pixels per frame.
static int GetMuQ4MovementSpeed(const MuProc* mu) {
    // A tile is 16 pixels of 16 units, so 256 crosses a whole tile in one frame, whatever speed is
    // set.
    if (mu->maxSpeed) return 256;
    int v = mu->speed;
    // A speed with bit 0x80 set is pushed to 0x100 or beyond, so it ends at the cap of 0x80 below,
    // which is 8 pixels a frame.
    if (v & 0x80) v += 0x80;
    bool fast = (gPlaySt.chapterStateBits2 & kPlayStGameSpeedBit) || (gKeyStatusPtr->heldKeys & A_BUTTON);
    if (v != 0x40 && v != 0) {
        // Bit 0x40 marks a fixed speed that ignores the fast setting: 0x50 walks at 0x10 either
        // way. Without the bit, 0x10 becomes 0x40 when fast, and 0x30 becomes 0xC0 and is capped
        // at 0x80.
        if (v & 0x40)
            v ^= 0x40;
        else if (fast)
            v *= 4;
        return v > 0x80 ? 0x80 : v;
    }
    // Speed 0 leaves the choice to the player's settings, with the held button in a finished game
    // tested first because it is the faster of the two. A speed of exactly 0x40 skips this block
    // and takes the plain class speed.
    if (v == 0) {
        if ((gKeyStatusPtr->heldKeys & A_BUTTON) && (gPlaySt.chapterStateBits & kPlayStPostGameBit)) return 0x80;
        if (gPlaySt.chapterStateBits2 & kPlayStGameSpeedBit) return 0x40;
    }
    const ClassData* cls = MuClass(mu);
    int walk = cls && cls->unk07 ? 1 : 0;
    // The result is 32 or 16, so a tile takes 8 or 16 frames.
    return sMuWalkSpeedLut[walk] * 16;
}

static void MuState_Move(MuProc* mu) {
    // The mask keeps the index inside the four-row table even if the sprite has one of the higher
    // facings.
    int facing = mu->facing & 3;
    int s = GetMuQ4MovementSpeed(mu);
    mu->progress += s;
    mu->x += s * sMoveOffsetLut[facing][0];
    mu->y += s * sMoveOffsetLut[facing][1];
    // A step may overshoot the tile, so the surplus is taken back. At 48 a frame the sixth step
    // reaches 288, and the 32 too many are removed so that the sprite stops on the tile exactly.
    if (mu->progress >= 256) {
        int over = mu->progress - 256;
        mu->x -= over * sMoveOffsetLut[facing][0];
        mu->y -= over * sMoveOffsetLut[facing][1];
        // Zero progress is the signal for Mu_OnLoop to read the next script command on the
        // following frame; the surplus is not carried into the next tile.
        mu->progress = 0;
        mu->x &= ~0xF;
        mu->y &= ~0xF;
    }
    // While a camera movement proc is running it owns the camera, so the sprite does not write the
    // position at the same time.
    if (mu->cameraFollow && !Proc_Find(ProcScr_CamMove)) {
        gBmSt.cameraX = (s16)GetCameraAdjustedX(mu->x >> 4);
        gBmSt.cameraY = (s16)GetCameraAdjustedY(mu->y >> 4);
    }
    // The test uses the stored speed, not the one worked out for this frame: a walk hurried by the
    // held button still has step sounds, while a script speed of 0x80 or more is silent.
    if (mu->speed < 0x80) UpdateMuStepSounds(mu);
}

// A wait of 3 counts to 2 in the frame that reads it, then 1, then 0, and the next command is read
// in the fourth frame. Waits of 0 and 1 both take one frame.
static void MuState_Sleep(MuProc* mu) {
    if (mu->progress) mu->progress--;
    if (mu->progress == 0) mu->state = MU_STATE_MOVEMENT;
}

// Progress is 0 here, since commands are read only then, so going to the sleeping state makes the
// next frame read the script again.
static void MuState_Bump(MuProc* mu) {
    if (!MU_IsFogBumpFxActive()) mu->state = MU_STATE_SLEEPING;
}

static void MuState_None(MuProc*) {}
static void MuState_ToMove(MuProc* mu) { mu->state = MU_STATE_MOVEMENT; }

// Indexed by the sprite's state, so the order must follow the values of the MU_STATE constants.
// Idle, screen and dying sprites have empty handlers but still reach the drawing step in
// Mu_OnLoop.
static void (*const sMuStateFuncs[8])(MuProc*) = {
    MuState_None, MuState_None, MuState_Move, MuState_Sleep, MuState_ToMove, MuState_Bump, MuState_None, MuState_None,
};

// Reads script commands until one that takes time. Returns 0 when the sprite ended.
static int RunMuMoveScript(MuProc* mu) {
    MuConfig* cfg = mu->config;
    for (;;) {
        // The script is 64 bytes with no end mark of its own: running off it stops.
        if (cfg->scriptPos >= kMuScriptSize) {
            mu->state = MU_STATE_INACTIVE;
            return 1;
        }
        int cmd = cfg->script[cfg->scriptPos++];
        switch (cmd) {
            case MU_COMMAND_MOVE_LEFT:
            case MU_COMMAND_MOVE_RIGHT:
            case MU_COMMAND_MOVE_DOWN:
            case MU_COMMAND_MOVE_UP:
                // The animation is switched only on a turn, so a straight walk over several tiles
                // keeps its walk cycle running.
                if (mu->facing != cmd) SetMuFacing(mu, cmd);
                mu->state = MU_STATE_MOVEMENT;
                return 1;
            // The sprite stays in its slot and goes on being drawn; since an inactive sprite reads
            // no commands, it stands until a new script is set.
            case MU_COMMAND_HALT:
                mu->state = MU_STATE_INACTIVE;
                return 1;
            case MU_COMMAND_FACE_LEFT:
            case MU_COMMAND_FACE_RIGHT:
            case MU_COMMAND_FACE_DOWN:
            case MU_COMMAND_FACE_UP:
                // Turning takes no time: the loop goes on to the next command in the same frame.
                // The subtraction maps the four commands to the same facings the move commands
                // use.
                SetMuFacing(mu, cmd - MU_COMMAND_FACE_LEFT);
                break;
            case MU_COMMAND_WAIT:
                // The argument is read with its own bounds test, because the wait command may be
                // the last byte of the buffer.
                mu->progress = cfg->scriptPos < kMuScriptSize ? cfg->script[cfg->scriptPos++] : 0;
                mu->state = MU_STATE_SLEEPING;
                return 1;
            case MU_COMMAND_BUMP: {
                // The effect wants screen pixels, so the camera is subtracted here, once; it does
                // not follow later scrolling.
                int x = ((mu->x + mu->dx) >> 4) - gBmSt.cameraX;
                int y = ((mu->y + mu->dy) >> 4) - gBmSt.cameraY;
                StartMuFogBump(x, y);
                mu->state = MU_STATE_BUMPING;
                return 1;
            }
            case MU_COMMAND_SET_SPEED:
                // The byte is sign-extended, so an argument of 0x80 or more becomes a very large
                // unsigned speed, which the speed calculation caps at 8 pixels a frame.
                if (cfg->scriptPos < kMuScriptSize) mu->speed = (u16)(s16)(s8)cfg->script[cfg->scriptPos++];
                break;
            case MU_COMMAND_CAMERA_ON: mu->cameraFollow = 1; break;
            case MU_COMMAND_CAMERA_OFF: mu->cameraFollow = 0; break;
            case MU_COMMAND_END:
                // Ending the proc has already released the slot and the handle, so the 0 tells
                // Mu_OnLoop to leave without touching the sprite again.
                EndMu(mu);
                return 0;
            default: break;
        }
    }
}

// Gives the point at the bottom middle of the sprite's tile, in screen pixels, and whether it
// should be drawn. The outputs are written even when the answer is no.
int GetMuDisplayPosition(MuProc* mu, int* outX, int* outY) {
    int x = (mu->x + mu->dx) >> 4;
    int y = (mu->y + mu->dy) >> 4;
    bool visible = true;
    if (mu->state != MU_STATE_UI_DISPLAY) {
        x -= gBmSt.cameraX;
        y -= gBmSt.cameraY;
        // The limits are the 240 by 160 screen with a margin, tested on the tile's top left
        // corner, so a sprite partly over an edge is still drawn. Screen sprites skip the test.
        visible = x >= -24 && x <= 248 && y >= -24 && y <= 168;
    }
    *outX = x + 8;
    *outY = y + 16;
    return visible;
}

// An enemy walking through fog is drawn only where the player's units can see.
static bool MuHiddenByFog(const MuProc* mu) {
    // Sprites with no unit, units of other factions and maps without a vision limit are not
    // hidden.
    if (!mu->unit || (mu->unit->index & 0xC0) != FACTION_RED || !gPlaySt.chapterVisionRange) return false;
    // Adding 8 tests the middle of the sprite, so the fog changes over halfway between tiles:
    // pixel 39 belongs to tile 2 and pixel 40 to tile 3.
    int tx = (((mu->x + mu->dx) >> 4) + 8) >> 4;
    int ty = (((mu->y + mu->dy) >> 4) + 8) >> 4;
    // Outside the map there is no fog entry to read, so the sprite counts as visible there.
    if (tx < 0 || ty < 0 || tx >= gBmMapSize.x || ty >= gBmMapSize.y) return false;
    return gBmMapFog[ty][tx] == 0;
}

// The side strips' copy of a map sprite that reaches past the 240-pixel view.
static void PortWide_PutMu(MuProc* mu, int x, int y, bool fading) {
    APHandle* ap = mu->ap;
    if (!ap || !ap->pDefinition || !PortWide_ReachesSide(x - 16, 32)) return;
    PortWide_NoteMu(mu->state == MU_STATE_MOVEMENT, 0);
    PortWide_PushObjEx(x, y, ap->pCurrentObjData, mu->oam2, fading ? 0x400 : 0, 0);
}

// Taking off 8 and 16 undoes what GetMuDisplayPosition added, as a standing sprite is placed by
// its top left corner. From oam2 just the palette bits are passed on.
static void PortWide_PutMuSMS(MuProc* mu, int x, int y, bool fading) {
    if (!PortWide_ReachesSide(x - 16, 32)) return;
    PortWide_NoteMu(mu->state == MU_STATE_MOVEMENT, 0);
    PortWide_PutStandingMuSprite(x - 8, y - 16, (mu->oam2 & 0xF000) | (fading ? 0x400 : 0), mu->jid, mu->facing, 0);
}

static void MuDisplay(MuProc* mu) {
    if (mu->hidden) return;
    int x, y;
    if (!GetMuDisplayPosition(mu, &x, &y)) return;
    bool wide = PortWide_On() && mu->state != MU_STATE_UI_DISPLAY;
    if (MuHiddenByFog(mu)) {
        // A moving unit hidden by fog is still reported to the wide view, though nothing is drawn
        // for it.
        if (wide && mu->state == MU_STATE_MOVEMENT) PortWide_NoteMu(0, 1);
        return;
    }
    bool fading = mu->state == MU_STATE_DEATHFADE;
    if (wide) (mu->facing == MU_FACING_STANDING ? PortWide_PutMuSMS : PortWide_PutMu)(mu, x, y, fading);
    if (mu->facing == MU_FACING_STANDING) {
        PutStandingMuSprite(mu->ap ? mu->ap->objLayer : kMuSpriteLayer, x - 8, y - 16,
                            (mu->oam2 & 0xF000) | (fading ? 0x400 : 0), mu->jid, mu->facing);
        return;
    }
    APHandle* ap = mu->ap;
    if (!ap || !ap->pDefinition) return;
    // Copied each frame so that a palette set through SetMuPal, which changes oam2 alone, shows at
    // the next drawing.
    ap->tileBase = mu->oam2;
    // The frame pointer and the allocation mark are taken before AP_Update, so the test after it
    // can tell that exactly one sprite was added and that it shows this frame; otherwise the bit
    // might land on something else.
    const u16* obj = ap->pCurrentObjData;
    SpriteNode* before = gSpriteAllocIt;
    AP_Update(ap, x, y);
    // The semi-transparent mode bit rides on attribute 0 with the y position.
    if (fading && gSpriteAllocIt == before + 1 && before->object == obj) before->y |= 0x400;
}

static void Mu_OnLoop(Proc* proc) {
    MuProc* mu = AsMu(proc);
    if (mu->state == MU_STATE_NONE) return;
    // Commands are read only between tiles or after a wait, when progress is 0. The new state is
    // then handled in the same frame, so a walk starts without a pause.
    if (mu->progress == 0 && (mu->state == MU_STATE_MOVEMENT || mu->state == MU_STATE_SLEEPING))
        if (!RunMuMoveScript(mu)) return;
    sMuStateFuncs[mu->state & 7](mu);
    MuDisplay(mu);
}

// Runs a whole frame of script, state and drawing, so calling it beside the proc's own loop moves
// the sprite twice as far in that frame.
void UpdateMu(MuProc* mu) { Mu_OnLoop(reinterpret_cast<Proc*>(mu)); }

static void MU_OnEnd(Proc* proc) {
    MuProc* mu = AsMu(proc);
    // Clearing the flag frees the slot for the next StartMuInternal, and the back pointer goes
    // with it so that the slot keeps no reference to a dead proc.
    if (mu->config) {
        mu->config->inUse = 0;
        mu->config->mu = nullptr;
    }
    AP_Delete(mu->ap);
    mu->ap = nullptr;
}

// ---- Start and end ----

void InitMus() {
    // Only the flags are cleared and no proc is ended. GetMu tests the flag before it reads the
    // pointer, so old pointers in the slots are not returned.
    for (int i = 0; i < kMuSlotCount; i++) sMuConfig[i].inUse = 0;
}

u8* GetMuImgBufById(int slot) { return gMUGfxBuffer + sMuImgBufOffLut[slot & 3] * kMuImgBufSize; }

// The table begins with class 1, so class 0 has no row and class 1 is at index 0. A row with no
// animation definition is treated like a missing one.
static const MuMoveTableRow* MoveTableRow(int jid) {
    if (jid < 1 || jid > kMuMoveTableRows) return nullptr;
    const MuMoveTableRow* row = &unit_icon_move_table[jid - 1];
    return row->apDefinition ? row : nullptr;
}

const void* GetMuAnimForJid(int jid) {
    const MuMoveTableRow* row = MoveTableRow(jid);
    return row ? (const void*)(uintptr_t)row->apDefinition : nullptr;
}

const void* GetMuSheetForJid(int jid) {
    const MuMoveTableRow* row = MoveTableRow(jid);
    return row ? (const void*)(uintptr_t)row->sheet : nullptr;
}

const void* GetMuImg(MuProc* mu) {
    const MuMoveTableRow* row = MoveTableRow(mu->jid);
    return row ? (const void*)(uintptr_t)row->sheet : nullptr;
}

// The class's sheet into the slot's buffer and its animation on a new handle.
static void MuLoadLook(MuProc* mu) {
    // SetMuSpecialSprite calls this on a living sprite, so the old handle goes first. The pointer
    // is cleared because the paths below may return without a new handle, and the rest of the code
    // tests for null.
    AP_Delete(mu->ap);
    mu->ap = nullptr;
    const MuMoveTableRow* row = MoveTableRow(mu->jid);
    if (!row) {
        static u32 sWarned;
        // The counter is shared by all classes, so one line is logged in total, not one per class.
        if (!sWarned++) PortLog("[mu] class 0x%02X has no map-unit sprite\n", mu->jid);
        return;
    }
    u8* buffer = GetMuImgBufById(mu->slot);
    // The sheet is unpacked to memory, not to VRAM; the handle is pointed at this buffer below and
    // takes the tiles of its frames from there.
    if (row->sheet) Decompress((const void*)(uintptr_t)row->sheet, buffer);
    mu->ap = AP_Create((const void*)(uintptr_t)row->apDefinition, kMuSpriteLayer);
    if (!mu->ap) return;
    mu->ap->tileBase = mu->oam2;
    mu->ap->pGraphics = buffer;
}

// Takes tile coordinates and claims the lowest free slot. It returns null when all four slots are
// used or the proc cannot be started, so callers must test the result.
MuProc* StartMuInternal(int x, int y, int jid, int chr, int pal) {
    int slot = 0;
    while (slot < kMuSlotCount && sMuConfig[slot].inUse) slot++;
    if (slot == kMuSlotCount) return nullptr;
    // Has to be asked before this slot is marked as used, or the new sprite would count itself.
    bool another = MuExists();
    MuProc* mu = AsMu(Proc_Start(ProcScr_Mu, PROC_TREE(5)));
    if (!mu) return nullptr;
    MuConfig* cfg = &sMuConfig[slot];
    memset(cfg, 0, sizeof(*cfg));
    // One is added so that slot 0 also gives a non-zero flag.
    cfg->inUse = (u8)(slot + 1);
    cfg->pal = (u8)pal;
    cfg->chr = (u16)(chr == -1 ? kMuDefaultTileBase + sMuChrOffLut_Default[slot] : chr + sMuChrOffLut[slot]);
    cfg->script[0] = MU_COMMAND_HALT;
    cfg->mu = mu;
    mu->unit = nullptr;
    mu->ap = nullptr;
    mu->config = cfg;
    mu->slot = (u8)slot;
    // Object tiles start at 0x06010000 and take 32 bytes each, so tile 0x380 lies at 0x06017000.
    mu->vramAddr = 0x06010000 + cfg->chr * 32;
    mu->cameraFollow = 0;
    mu->state = MU_STATE_INACTIVE;
    mu->jid = (u8)jid;
    mu->hidden = 0;
    mu->facing = MU_FACING_UNK11;
    // Starting at 254 puts a second walker out of step with the first: on the 16-frame foot script
    // that is frame 14, which is silent, and the first sound comes two frames later.
    mu->stepSoundClock = another ? 254 : 0;
    mu->maxSpeed = 0;
    // Palette in the top four bits, priority 2 from the 0x800, and the tile number below: palette
    // 3 with tile 0x380 gives 0x3B80.
    mu->oam2 = (u16)((pal << 12) | (cfg->chr + 0x800));
    mu->progress = 0;
    mu->speed = 0;
    // One tile is 256 units and the field is a signed 16-bit value, so 127 is the highest tile
    // that fits.
    mu->x = (s16)(x * 16 * 16);
    mu->y = (s16)(y * 16 * 16);
    mu->dx = mu->dy = 0;
    // Comes last because it reads the slot, the class and oam2 set above.
    MuLoadLook(mu);
    return mu;
}

// The look of a unit: a ballista rider shows the ballista.
static int GetUnitMuJid(Unit* unit) {
    // With no trap at the index, or an unlisted type, the unit keeps its own class. The three
    // ballista ids fall in the heavy foot range of the sound table, so the sound changes along
    // with the look.
    if (unit->state & US_IN_BALLISTA) {
        const Trap* trap = GetTrap(unit->ballistaIndex);
        switch (trap ? trap->extra : 0) {
            case 0x35: return 0x67;
            case 0x36: return 0x68;
            case 0x37: return 0x69;
            default: break;
        }
    }
    return UNIT_CLASS_ID(unit);
}

MuProc* StartMuExt(Unit* unit, int jid, int pal) {
    MuProc* mu = StartMuInternal(unit->xPos, unit->yPos, jid, -1, pal);
    if (!mu) return nullptr;
    mu->unit = unit;
    mu->cameraFollow = 1;
    return mu;
}

MuProc* StartMu(Unit* unit) { return StartMuExt(unit, GetUnitMuJid(unit), GetUnitSpritePalette(unit)); }

// Here x and y are screen pixels, not tiles: the tile position set by StartMu is overwritten, and
// the camera following it turned on is switched off.
MuProc* StartUiMu(Unit* unit, int x, int y) {
    MuProc* mu = StartMu(unit);
    if (!mu) return nullptr;
    mu->state = MU_STATE_UI_DISPLAY;
    mu->cameraFollow = 0;
    mu->x = (s16)(x * 16);
    mu->y = (s16)(y * 16);
    return mu;
}

// The sprite has no unit, so fog does not hide it and the camera does not follow unless the script
// turns that on. The script is copied, so the caller's bytes need not outlive the call.
MuProc* StartMuScripted(int x, int y, int jid, int pal, const u8* script) {
    MuProc* mu = StartMuInternal(x, y, jid, -1, pal);
    if (mu) SetMuMoveScript(mu, script);
    return mu;
}

void EndMu(MuProc* mu) {
    if (mu) Proc_End(reinterpret_cast<Proc*>(mu));
}
void EndMuExt(MuProc* mu) { EndMu(mu); }
void EndAllMus() { Proc_EndEach(ProcScr_Mu); }
void LockMus() { Proc_BlockEachMarked(kMuProcMark); }
void ReleaseMus() { Proc_UnblockEachMarked(kMuProcMark); }

// ---- Queries ----

MuProc* GetMu(int slot) {
    if (slot < 0 || slot >= kMuSlotCount || !sMuConfig[slot].inUse) return nullptr;
    return sMuConfig[slot].mu;
}

// Counts idle sprites as well, unlike MuExistsActive below, which wants one that is still carrying
// out its script.
int MuExists() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (sMuConfig[i].inUse) return 1;
    return 0;
}

// Walking, sleeping or bumping; idle, screen and dying sprites stand still.
int IsMuActive(MuProc* mu) { return mu->state >= MU_STATE_MOVEMENT && mu->state <= MU_STATE_BUMPING; }

int MuExistsActive() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i); mu && IsMuActive(mu)) return 1;
    return 0;
}

int CanStartMu() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (!sMuConfig[i].inUse) return 1;
    return 0;
}

// Passing null finds the first sprite that was started without a unit.
MuProc* GetUnitMu(Unit* unit) {
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i); mu && mu->unit == unit) return mu;
    return nullptr;
}

// This is the sprite in the lowest used slot, which need not be the one started first.
static MuProc* FirstMu() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i)) return mu;
    return nullptr;
}

// ---- Control ----

// The length of a move script up to and including its halt or end command (argument bytes of
// the wait and speed commands skipped), at most the buffer: callers hand in short scripts, and
// reading a whole buffer's worth from them would read past their end.
static int MoveScriptLength(const u8* script) {
    int n = 0;
    while (n < kMuScriptSize) {
        const u8 cmd = script[n++];
        if (cmd == MU_COMMAND_HALT || cmd == MU_COMMAND_END) break;
        // Without the skip, an argument byte that happened to equal the halt command would cut the
        // script short.
        if (cmd == MU_COMMAND_WAIT || cmd == MU_COMMAND_SET_SPEED) n++;
    }
    // A wait or speed command in the last byte counts an argument beyond the buffer and gives 65,
    // which is brought back to 64.
    return n < kMuScriptSize ? n : kMuScriptSize;
}

void SetMuMoveScript(MuProc* mu, const u8* script) {
    const int length = MoveScriptLength(script);
    memcpy(mu->config->script, script, (size_t)length);
    // The remainder is filled with halts so that nothing of an earlier, longer script can run
    // after the new one.
    memset(mu->config->script + length, MU_COMMAND_HALT, (size_t)(kMuScriptSize - length));
    mu->config->scriptPos = 0;
    // Progress is left alone, so a sprite caught between two tiles first finishes that tile in its
    // current facing and then reads the new script.
    mu->state = MU_STATE_MOVEMENT;
    PlayMuStepSe(mu);
}

void SetAutoMuMoveScript(const u8* script) {
    if (MuProc* mu = FirstMu()) SetMuMoveScript(mu, script);
}

void SetMuFacing(MuProc* mu, int facing) {
    mu->facing = (u8)facing;
    // Facing 15 is drawn as a standing sprite; the others are animations of the handle.
    if (facing != MU_FACING_STANDING && mu->ap) AP_SwitchAnimation(mu->ap, facing);
}

void SetMuDefaultFacing(MuProc* mu) {
    const ClassData* cls = MuClass(mu);
    SetMuFacing(mu, cls && (cls->attributes & CA_MOUNTEDAID) ? MU_FACING_RIGHT : MU_FACING_DOWN);
}

void SetAutoMuDefaultFacing() {
    if (MuProc* mu = FirstMu()) SetMuDefaultFacing(mu);
}

// A value of 256 gives the capped 8 pixels a frame and no step sounds; it does not give the
// tile-per-frame speed of SetMuMaxWalkSpeed.
void SetMuConfig(MuProc* mu, int speed) { mu->speed = (u16)(speed > 256 ? 256 : speed); }

// Affects the sprites that exist now; one started later begins with the flag cleared.
void SetMuMaxWalkSpeed() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i)) mu->maxSpeed = 1;
}
void SetMuMaxWalkSpeed_() { SetMuMaxWalkSpeed(); }

void ResetMuAnims() {
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i); mu && mu->ap) {
            // Clearing the timers brings the animations into step, and an interval of 256 also
            // undoes a freeze, which is an interval of 0.
            mu->ap->frameTimer = 0;
            mu->ap->frameInterval = 256;
        }
}

void EnableMuCamera(MuProc* mu) { mu->cameraFollow = 1; }
void DisableMuCamera(MuProc* mu) { mu->cameraFollow = 0; }
void HideMu(MuProc* mu) { mu->hidden = 1; }
void ShowMu(MuProc* mu) { mu->hidden = 0; }
// Stops the sprite where it is, even between two tiles, and leaves its progress as it was.
void HaltMu(MuProc* mu) { mu->state = MU_STATE_INACTIVE; }
void SetMuScreenPosition(MuProc* mu, int x, int y) {
    mu->x = (s16)(x * 16);
    mu->y = (s16)(y * 16);
}
// The offset is added at drawing time and leaves the position alone, so the critical flash can
// shake a sprite without disturbing its walk.
void SetMuScreenOffset(MuProc* mu, int dx, int dy) {
    mu->dx = (s16)(dx * 16);
    mu->dy = (s16)(dy * 16);
}
void SetMuPal(MuProc* mu, int pal) { mu->oam2 = (u16)((mu->oam2 & 0x0FFF) | (pal << 12)); }

// Class and palette are set before the look is loaded, because the new handle takes its tile base
// from oam2. The slot's own palette number is unchanged, so a later flash ends on the palette the
// sprite was started with.
void SetMuSpecialSprite(MuProc* mu, int jid, int pal) {
    mu->jid = (u8)jid;
    SetMuPal(mu, pal);
    MuLoadLook(mu);
    if (mu->ap) mu->ap->frameInterval = 0;
}

// Adds the script's steps to the tile coordinates passed in, without any sprite: right, right,
// down from (4, 7) gives (6, 8). A wait's argument is skipped so that it is not taken for a step.
void ApplyMoveScriptToCoordinates(int* x, int* y, const u8* script) {
    for (int i = 0; i < kMuScriptSize; i++) {
        int cmd = script[i];
        if (cmd == MU_COMMAND_HALT) return;
        if (cmd == MU_COMMAND_WAIT) {
            i++;
            continue;
        }
        if (cmd <= MU_COMMAND_MOVE_UP) {
            *x += sMoveOffsetLut[cmd][0];
            *y += sMoveOffsetLut[cmd][1];
        }
    }
}

void SortMus() {
    MuProc* list[kMuSlotCount];
    int n = 0;
    for (int i = 0; i < kMuSlotCount; i++)
        if (MuProc* mu = GetMu(i)) list[n++] = mu;
    // An insertion sort by y. The strict comparison leaves sprites at the same height in slot
    // order, so they do not swap layers from call to call.
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && list[j]->y < list[j - 1]->y; j--) {
            MuProc* t = list[j];
            list[j] = list[j - 1];
            list[j - 1] = t;
        }
    // The sprite furthest down gets the smallest layer value: with three sprites the layers are
    // the base, one less and two less.
    for (int i = 0; i < n; i++)
        if (list[i]->ap) list[i]->ap->objLayer = (u16)(kMuSpriteLayer - i);
}

// ---- Step sounds ----

void PlaySeSpacial(int song, int x);

static void MuStepSe_PlayFirst(Proc* proc) {
    MuStepSeProc* p = reinterpret_cast<MuStepSeProc*>(proc);
    p->played = 1;
    if (p->song1) PlaySeSpacial(p->song1, p->x1);
}
static void MuStepSe_PlaySecond(Proc* proc) {
    MuStepSeProc* p = reinterpret_cast<MuStepSeProc*>(proc);
    if (p->song2) PlaySeSpacial(p->song2, p->x2);
}

// The first yield leaves time for another sprite stepping in the same frame to add its sound, and
// the second one keeps the two sounds a frame apart.
const ProcCmd ProcScr_MuStepSe[] = {
    PROC_NAME("MuStepSe"), PROC_YIELD, PROC_CALL(MuStepSe_PlayFirst), PROC_YIELD, PROC_CALL(MuStepSe_PlaySecond),
    PROC_END,
};

// The first request starts the proc and a second one joins it with its id shifted: two mounted
// units stepping on 154 give 154 and then 157. Further requests are dropped until the proc ends.
void StartPlayMuStepSe(int song, int addend, int x) {
    MuStepSeProc* p = reinterpret_cast<MuStepSeProc*>(Proc_Find(ProcScr_MuStepSe));
    if (!p) {
        p = reinterpret_cast<MuStepSeProc*>(Proc_Start(ProcScr_MuStepSe, PROC_TREE(3)));
        if (!p) return;
        p->song1 = (u16)song;
        p->x1 = (s16)x;
        p->song2 = 0;
        p->played = 0;
        return;
    }
    if (!p->song2) {
        p->song2 = (u16)(song + addend);
        p->x2 = (s16)x;
    }
}

// ---- Effects ----

struct MuEffectProc {
    u8 header[41];
    u8 pad29[3];
    MuProc* mu;         // 0x2C
    s16 clock;          // 0x30
    s16 step;           // 0x32
    const u16* pal;     // 0x34
};
static_assert(offsetof(MuEffectProc, mu) == 0x2C && offsetof(MuEffectProc, pal) == 0x34);
static MuEffectProc* AsFx(Proc* proc) { return reinterpret_cast<MuEffectProc*>(proc); }

// The fields are reset after the proc has been started, so a starter that needs other values must
// write them after this returns, as the death fade does.
static MuEffectProc* StartMuEffect(const ProcCmd* script, MuProc* mu, Proc* parent) {
    MuEffectProc* fx = AsFx(Proc_Start(script, parent));
    if (fx) {
        fx->mu = mu;
        fx->clock = 0;
        fx->step = 0;
        fx->pal = nullptr;
    }
    return fx;
}

static void MuFreeze(MuProc* mu) {
    if (mu->ap) mu->ap->frameInterval = 0;
}

// Death fade: the sprite fades out over 32 frames, then ends. The starter sets the counter
// once the task exists (a first step setting it would be undone by the effect's reset), and
// the fading sprite is the blend's only first target: a battle scene's ending leaves the map
// layer (BG3) among them, which would fade the whole map to black with the sprite.
static void MuDeathFade_Start(MuEffectProc* fx) {
    fx->clock = 32;
    SetBlendConfig(BLEND_ALPHA, 16, 16, 0);
    SetBlendTargetA(0, 0, 0, 0, 0);
    SetBlendTargetB(1, 1, 1, 1, 1);
}
static void MuDeathFade_Loop(Proc* proc) {
    MuEffectProc* fx = AsFx(proc);
    // The sprite's weight is half the clock, going from 15 down to 0 while the background stays at
    // 16; the sprite is ended in the 32nd frame.
    fx->clock--;
    SetBlendConfig(BLEND_ALPHA, fx->clock / 2, 16, 0);
    if (fx->clock <= 0) EndMu(fx->mu);
}
const ProcCmd ProcScr_MuDeathFade[] = {
    PROC_REPEAT(MuDeathFade_Loop), PROC_SLEEP(15), PROC_END,
};
static void MuDeathFade_OnLoop(Proc*) {}

void MU_StartDeathFade(MuProc* mu) {
    // This state stops the script and makes MuDisplay draw the sprite semi-transparent, which the
    // blend needs in order to act on it.
    mu->state = MU_STATE_DEATHFADE;
    MuFreeze(mu);
    StartMuHitFlash(mu, 0);
    if (mu->ap) mu->ap->objLayer = 13;
    PlayMuSe(kSongMuDeath);
    if (mu->unit && (mu->unit->state & US_IN_BALLISTA)) {
        // The unit leaves the ballista as it dies, and its standing sprite is hidden along with
        // that.
        mu->unit->state &= ~US_IN_BALLISTA;
        HideUnitSprite(mu->unit);
    }
    if (MuEffectProc* fx = StartMuEffect(ProcScr_MuDeathFade, mu, reinterpret_cast<Proc*>(mu))) MuDeathFade_Start(fx);
}

// Blink: 64 frames of 4 shown and 4 hidden, ending hidden.
static void MuBlink_Loop(Proc* proc) {
    MuEffectProc* fx = AsFx(proc);
    // Bit 2 of the clock changes every 4 frames: clocks 0 to 3 show the sprite and 4 to 7 hide it.
    fx->mu->hidden = ((fx->clock >> 2) & 1) ? 1 : 0;
    if (++fx->clock >= 64) {
        fx->mu->hidden = 1;
        Proc_Break(proc);
    }
}
static const ProcCmd ProcScr_MuBlink[] = {PROC_REPEAT(MuBlink_Loop), PROC_END};

// The effect leaves the sprite alive but hidden, so it keeps its slot until something ends it.
void StartBlinkMu(MuProc* mu) {
    mu->state = MU_STATE_DEATHFADE;
    MuFreeze(mu);
    PlayMuSe(kSongMuDeath);
    StartMuEffect(ProcScr_MuBlink, mu, reinterpret_cast<Proc*>(mu));
}

// Pixel effect: one pixel of each of the 16 tiles cleared a frame, in the sprite's own buffer,
// and the tiles copied to the sprite's own VRAM.
// Sprite sizes in tiles by shape (attribute 0 bits 14-15) and size (attribute 1 bits 14-15).
static const u8 kObjWidth[3][4] = {{1, 2, 4, 8}, {2, 4, 4, 8}, {1, 1, 2, 4}};
// Shape 1 with size 2, for example, is 4 tiles wide and 2 tiles high.
static const u8 kObjHeight[3][4] = {{1, 2, 4, 8}, {1, 1, 2, 4}, {2, 4, 4, 8}};
// The tiles of a frame lie in the sheet as a picture, so the next row of a sprite starts 32 tiles
// further on.
constexpr int kSheetTilesPerRow = 32;

static void MuPixelEffect_Loop(Proc* proc) {
    MuEffectProc* fx = AsFx(proc);
    MuProc* mu = fx->mu;
    int n = fx->clock;
    // The clock runs through the 64 pixels of a tile from left to right and top to bottom. At 13
    // it is pixel 5 of row 1, which is byte 6 of the tile, and being odd it is the high half of
    // that byte.
    int px = n % 8, py = n / 8;
    APHandle* ap = mu->ap;
    if (ap && ap->pDefinition && ap->pGraphics) {
        // The tiles of the shown frame, in this sprite's own buffer; the handle copies them to
        // this sprite's own tiles when it draws next.
        u8* buffer = GetMuImgBufById(mu->slot);
        // The frame data is a count, then three attribute words for each object, then one tile
        // word for each object, which is why the tile is read from behind all the attributes.
        const u16* obj = ap->pCurrentObjData;
        int count = obj[0];
        for (int i = 0; i < count; i++) {
            const u16* attrs = obj + 1 + 3 * i;
            int shape = (attrs[0] >> 14) % 3, size = attrs[1] >> 14;
            int first = obj[1 + 3 * count + i] & 0x3FF;
            for (int row = 0; row < kObjHeight[shape][size]; row++)
                for (int col = 0; col < kObjWidth[shape][size]; col++) {
                    u32 tile = (u32)(first + row * kSheetTilesPerRow + col);
                    // Tiles that would lie past the slot's buffer are skipped, so the clearing
                    // cannot reach another sprite's picture.
                    if ((tile + 1) * 32 > kMuImgBufSize) continue;
                    u8* b = buffer + tile * 32 + py * 4 + px / 2;
                    *b &= (px & 1) ? 0x0F : 0xF0;
                }
        }
        // The animation is frozen and does not change frame, so the changed tiles have to be
        // requested explicitly.
        ap->gfxNeedsUpdate = 1;
    }
    if (++fx->clock >= 64) EndMu(mu);
}
static const ProcCmd ProcScr_MuPixelEffect[] = {PROC_REPEAT(MuPixelEffect_Loop), PROC_END};

void MU_StartPixelEffect(MuProc* mu) {
    mu->state = MU_STATE_DEATHFADE;
    MuFreeze(mu);
    PlayMuSe(kSongMuDeath);
    StartMuEffect(ProcScr_MuPixelEffect, mu, reinterpret_cast<Proc*>(mu));
}

// Hit flash: drawn with the flash palette fading back to the unit's over 20 frames; normal
// after 17.
static void MuUsePal(MuProc* mu, int pal) { SetMuPal(mu, pal); }
// The slot keeps the palette number from the start, which MuUsePal does not touch, so a flash can
// be undone without saving anything.
static void MuRestorePal(MuProc* mu) { SetMuPal(mu, mu->config->pal); }

static void MuFlash_Loop(Proc* proc) {
    MuEffectProc* fx = AsFx(proc);
    if (++fx->clock >= 17) {
        MuRestorePal(fx->mu);
        Proc_Break(proc);
    }
}
static const ProcCmd ProcScr_MuHitFlash[] = {PROC_REPEAT(MuFlash_Loop), PROC_END};

// The sixteen object palettes follow the sixteen background ones, with 16 colours each: palette 3
// begins at entry 304.
static const u16* MuUnitPalette(MuProc* mu) { return gPaletteBuffer + (16 + mu->config->pal) * 16; }

// The colours a hit flash fades back to: the fade reads them every frame until it ends, so
// they live here, not on the starter's stack (one flash palette, so one flash at a time).
static u16 sMuFlashTarget[16];

void StartMuHitFlash(MuProc* mu, int flash) {
    u16* target = sMuFlashTarget;
    memcpy(target, MuUnitPalette(mu), sizeof(sMuFlashTarget));
    // The offset is in bytes: palette 21 of 32 bytes each begins at 672. The flash colours must be
    // in place before the sprite is switched to this palette.
    CopyToPaletteBuffer(gMuFlashPalLut[flash % 6], (16 + kMuFlashPal) * 32, 32);
    MuUsePal(mu, kMuFlashPal);
    StartPalFade(target, 16 + kMuFlashPal, 20, reinterpret_cast<Proc*>(mu));
    StartMuEffect(ProcScr_MuHitFlash, mu, reinterpret_cast<Proc*>(mu));
}

// Critical flash: flash / normal alternating 1, 2, 3, 2, 3, 1 frames, then the fade back
// while the sprite shakes for 12 frames.
static const u8 sCritFlashFrames[6] = {1, 2, 3, 2, 3, 1};
static void MuCritFlash_Loop(Proc* proc) {
    MuEffectProc* fx = AsFx(proc);
    MuProc* mu = fx->mu;
    if (fx->step < 6) {
        // Even steps show the flash and odd ones the unit's colours, and the palette is switched
        // only in a step's first frame. The six steps take 12 frames together.
        if (fx->clock == 0) (fx->step & 1) ? MuRestorePal(mu) : MuUsePal(mu, kMuFlashPal);
        if (++fx->clock >= sCritFlashFrames[fx->step]) {
            fx->clock = 0;
            if (++fx->step == 6) {
                // The fade starts only now because it changes the flash palette, which had to keep
                // its full colours during the alternation.
                u16* target = sMuFlashTarget;
                memcpy(target, MuUnitPalette(mu), sizeof(sMuFlashTarget));
                MuUsePal(mu, kMuFlashPal);
                StartPalFade(target, 16 + kMuFlashPal, 20, proc);
            }
        }
        return;
    }
    // The offset is in 1/16 pixels, so the sprite jumps 2 pixels right on even frames and 2 left
    // on odd ones.
    mu->dx = fx->clock < 12 ? (s16)((fx->clock & 1) ? -2 * 16 : 2 * 16) : 0;
    if (++fx->clock >= 17) {
        mu->dx = 0;
        MuRestorePal(mu);
        Proc_Break(proc);
    }
}
static const ProcCmd ProcScr_MuCritFlash[] = {PROC_REPEAT(MuCritFlash_Loop), PROC_END};

void StartMuCritFlash(MuProc* mu, int flash) {
    CopyToPaletteBuffer(gMuFlashPalLut[flash % 6], (16 + kMuFlashPal) * 32, 32);
    StartMuEffect(ProcScr_MuCritFlash, mu, reinterpret_cast<Proc*>(mu));
}

// The flash palette first receives the unit's own colours, so switching to it cannot be seen. The
// sprite stays on it afterwards, until StartMuFadeFromFlash brings it back.
void StartMuFadeIntoFlash(MuProc* mu, int flash) {
    CopyToPaletteBuffer(MuUnitPalette(mu), (16 + kMuFlashPal) * 32, 32);
    MuUsePal(mu, kMuFlashPal);
    StartPalFade(gMuFlashPalLut[flash % 6], 16 + kMuFlashPal, 8, reinterpret_cast<Proc*>(mu));
}

static void MuRestorePalInfo_Call(Proc* proc) { MuRestorePal(AsFx(proc)->mu); }
// The sleep matches the 8 frames of the fade; an earlier switch would cut the fade off with a jump
// in colour.
static const ProcCmd ProcScr_MuRestorePalInfo[] = {PROC_SLEEP(8), PROC_CALL(MuRestorePalInfo_Call), PROC_END};

// Expects the sprite to be on the flash palette already, as StartMuFadeIntoFlash leaves it, since
// this changes that palette without selecting it.
void StartMuFadeFromFlash(MuProc* mu) {
    u16* target = sMuFlashTarget;
    memcpy(target, MuUnitPalette(mu), sizeof(sMuFlashTarget));
    StartPalFade(target, 16 + kMuFlashPal, 8, reinterpret_cast<Proc*>(mu));
    StartMuEffect(ProcScr_MuRestorePalInfo, mu, PROC_TREE(3));
}

// Action and speed-up animations freeze after their frames.
static void MuFreezeAfter_Call(Proc* proc) { MuFreeze(AsFx(proc)->mu); }
static const ProcCmd ProcScr_MuActionAnim[] = {PROC_SLEEP(30), PROC_CALL(MuFreezeAfter_Call), PROC_END};
static const ProcCmd ProcScr_MuSpeedUpAnim[] = {PROC_SLEEP(20), PROC_CALL(MuFreezeAfter_Call), PROC_END};

void StartMuActionAnim(MuProc* mu) {
    SetMuFacing(mu, MU_FACING_SELECTED);
    // An earlier effect may have frozen the animation, so the normal rate is set again.
    if (mu->ap) mu->ap->frameInterval = 256;
    StartMuEffect(ProcScr_MuActionAnim, mu, reinterpret_cast<Proc*>(mu));
}

// The map battle's two actors turn as the spell of the actor's weapon wants (its facing
// mode), 30 frames after the action began; then the sprite freezes.
void SetBattleAnimFacing(int actor, int other, int mode);

// Both actors are turned, but only the sprite that started the effect is frozen.
static void MuFaceDefender_Call(Proc* proc) {
    int mode = GetSpellAssocFacing(gBattleActor.weaponBefore);
    SetBattleAnimFacing(0, 1, mode);
    SetBattleAnimFacing(1, 0, mode);
    MuFreeze(AsFx(proc)->mu);
}
static const ProcCmd ProcScr_MuDelayedFaceDefender[] = {PROC_SLEEP(30), PROC_CALL(MuFaceDefender_Call), PROC_END};

void StartMuDelayedFaceDefender(MuProc* mu) {
    StartMuEffect(ProcScr_MuDelayedFaceDefender, mu, reinterpret_cast<Proc*>(mu));
}

// A unit's standing figure drawn by a map-unit sprite for screens (screen pixels of its tile).
MuProc* StartUiStandingMu(Unit* unit) {
    // The camera is subtracted once, at the start, so the figure keeps its place on the screen if
    // the map scrolls later.
    MuProc* mu = StartUiMu(unit, unit->xPos * 16 - gBmSt.cameraX, unit->yPos * 16 - gBmSt.cameraY);
    if (mu) SetMuFacing(mu, MU_FACING_STANDING);
    return mu;
}

void StartMuSpeedUpAnim(MuProc* mu) {
    if (mu->ap) mu->ap->frameInterval = 64;
    StartMuEffect(ProcScr_MuSpeedUpAnim, mu, reinterpret_cast<Proc*>(mu));
}

// ---- Fog bump ----

struct MuFogBumpProc {
    u8 header[41];
    u8 pad29[3];
    APHandle* ap;       // 0x2C
    s16 x, y;           // 0x30
    s16 clock;          // 0x34
};
static_assert(offsetof(MuFogBumpProc, ap) == 0x2C && offsetof(MuFogBumpProc, clock) == 0x34);

constexpr int kFogBumpOam2 = 4480;
// The low ten bits of 4480 are tile 384, so the picture goes to 0x06013000, matching the tile base
// given to the handle.
constexpr u32 kFogBumpVram = 0x06010000 + (kFogBumpOam2 & 0x3FF) * 32;

static void MuFogBump_Init(Proc* proc) {
    MuFogBumpProc* p = reinterpret_cast<MuFogBumpProc*>(proc);
    PlayMuSe(kSongFogBump);
    p->clock = 0;
}
static void MuFogBump_Loop(Proc* proc) {
    MuFogBumpProc* p = reinterpret_cast<MuFogBumpProc*>(proc);
    // Affine values are inverse to size, so dividing by 512 draws the picture twice as large as
    // dividing by 256. It shrinks to normal size by clock 8 and stays there.
    int scale = p->clock < 9 ? Interpolate(INTERPOLATE_RCUBIC, 512, 256, p->clock, 8) : 256;
    s32 c = CosLookup(0) * 16 / scale, s = SinLookup(0) * 16 / scale;
    SetObjAffine(0, (s16)c, (s16)-s, (s16)s, (s16)c);
    if (p->ap) {
        // Animation 0 is the double-size affine frame, 1 the normal-size one.
        bool doubled = p->clock < 9;
        if (p->clock == 9) AP_SwitchAnimation(p->ap, 1);
        // The double-size frame reaches 8 pixels further on each side, so it is moved back by 8 to
        // keep the same centre.
        AP_Update(p->ap, doubled ? p->x - 8 : p->x, doubled ? p->y - 8 : p->y);
    }
    // The effect lasts 41 frames, and a sprite that bumped waits for its end before it reads on in
    // its script.
    if (++p->clock >= 41) Proc_Break(proc);
}
static void MuFogBump_End(Proc* proc) { AP_Delete(reinterpret_cast<MuFogBumpProc*>(proc)->ap); }

const ProcCmd ProcScr_MuFogBump[] = {
    PROC_NAME("MuFogBump"), PROC_ONEND(MuFogBump_End), PROC_CALL(MuFogBump_Init), PROC_REPEAT(MuFogBump_Loop),
    PROC_END,
};

void StartMuFogBump(int x, int y) {
    Decompress((const void*)(uintptr_t)kRomImgGmapSoguSprites, (void*)(uintptr_t)kFogBumpVram);
    MuFogBumpProc* p = reinterpret_cast<MuFogBumpProc*>(Proc_Start(ProcScr_MuFogBump, PROC_TREE(3)));
    if (!p) return;
    p->ap = AP_Create((const void*)(uintptr_t)kRomApGmapSoguSprites, 2);
    if (p->ap) p->ap->tileBase = kFogBumpOam2;
    p->x = (s16)(x + 8);
    p->y = (s16)(y - 4);
}

// The effect is found by its script and not by its sprite, so one bump keeps all bumping sprites
// waiting.
int MU_IsFogBumpFxActive() { return Proc_Find(ProcScr_MuFogBump) ? 1 : 0; }
