// Battle-scene sound effects behind their one-a-frame gate, their pan by the unit's screen
// position, the terrain and weight sounds, and the battle song.
#include "game/banim/ekrsound.h"
#include "game/banim/ekrsetup.h"
#include "game/bmap/battle.h"
#include "game/bmap/bmhit.h"
#include "game/bmap/item.h"
#include "game/bmap/playst.h"
#include "game/bmap/unit.h"
#include "game/engine/ais.h"
#include "game/engine/banimframe.h"
#include "game/engine/music.h"
#include "game/engine/proc.h"
#include "game/engine/proc_script.h"
#include "game/event/event.h"
#include "game/mapanim/manim_lib.h"
#include "port/hlv_globals.h"
#include "port/ostravel/ostravel_banim.h"
#include "port/log.h"
#include "port/sound_driver.h"

// Plays the battle scene's sounds and picks its music. EfxPlaySE starts a sound at once while
// gEfxSoundSeExist is clear and sets that mark; a sound asked for while it is set waits in a small
// proc until UnregisterEfxSoundSeExist clears it. The hit and command routines choose a song from
// the HP change, terrain and weight, hand it to EfxPlaySE, then pan the song's player by the
// anim's screen x. The battle song is chosen apart from this, by the first rule that fits, and
// gEkrMainBgmPlaying records that it was started, which EkrRestoreBGM relies on.
void UnregisterEfxSoundSeExist() { gEfxSoundSeExist = 0; }

// Laid over a Proc by cast, so header and pad must stay 42 bytes together for counter to fall on
// 0x2A.
struct EfxSoundSEProc {
    u8 header[41];
    u8 pad29;
    s16 counter;   // 0x2A
    s32 volume;    // 0x2C
    s32 song;      // 0x30
};

// The gate is taken and the volume set even when config bit 0x02 keeps the song from starting, so
// timing is the same with effects switched off.
static void StartNow(int song, int volume) {
    gEfxSoundSeExist = 1;
    Sound_SetBGMVolume(volume);
    if (!(gPlaySt.config & 0x02)) sx4SongNumStart((u16)song);
}

// Retries a delayed sound. StartNow closes the gate again, so when several procs wait, one sound
// gets through for each time the gate opens.
static void Loop6C_efxSoundSE(Proc* proc) {
    EfxSoundSEProc* p = reinterpret_cast<EfxSoundSEProc*>(proc);
    if (!gEfxSoundSeExist) {
        StartNow(p->song, p->volume);
        Proc_End(proc);
        return;
    }
    // The fifth blocked try ends the proc without playing: a sound that cannot start soon is
    // dropped rather than heard late.
    if (++p->counter > 4) Proc_End(proc);
}

const ProcCmd ProcScr_efxSoundSE[] = {
    PROC_NAME("efxSoundSE"),
    PROC_REPEAT(Loop6C_efxSoundSE),
    PROC_END,
};

void EfxPlaySE(int song, int volume) {
    if (!gEfxSoundSeExist) {
        StartNow(song, volume);
        return;
    }
    EfxSoundSEProc* p = reinterpret_cast<EfxSoundSEProc*>(Proc_Start(ProcScr_efxSoundSE, PROC_TREE(3)));
    // Without a proc to wait in, the sound is dropped.
    if (!p) return;
    p->counter = 0;
    p->volume = volume;
    p->song = song;
}

// Mode 0 leaves the pan to Screen2Pan; any other mode uses a curve that is flat near the screen
// edges and steepest at the centre. For example x 0 gives -120, 60 gives -90, 120 gives 0, 180
// gives 90 and 240 gives 120.
int EkrSoundPan(int x, int mode) {
    // The clamp keeps the squares in range: an x of -180 would give 150, which does not fit the s8
    // result.
    if (x < 0) x = 0;
    if (x > 240) x = 240;
    if (mode == 0) return Screen2Pan(x);
    int pan = x < 120 ? x * x / 120 - 120 : 120 - (240 - x) * (240 - x) / 120;
    return (s8)pan;
}

// The pan is set on the player that the song's table row names. Only that player row is
// range-checked, so song itself must be a real song number; PlayAt filters out 0xFFFF for this
// reason.
void Sx4PlayWithPostionCtrl(int song, int x, int mode) {
    const SongTableRow* row = &SongTable()[(u16)song];
    if (row->playerRow >= kMPlayTableRows) return;
    MPlayInfo* player = MPlayTable()[row->playerRow].player;
    if (!player) return;
    sx4MPlayImmInit(player);
    sx4MPlayPanpotControl(player, 0xFFFF, (s8)EkrSoundPan(x, mode));
}

void PlaySFX(int song, int volume, int x, int mode) {
    EfxPlaySE(song, volume);
    Sx4PlayWithPostionCtrl(song, x, mode);
}

void EfxOverrideBgm(int song, int volume) {
    Sound_SetSEVolume(volume);
    OverrideBgm(song);
}

void DoSx4SongNumStop(int song) { sx4SongNumStop((u16)song); }

void StopBGM1() {
    MPlayInfo* player = MPlayTable()[0].player;
    if (player) sx4MPlayStop(player);
}

// Returns 2 when the HP stays the same, 1 when it changes to zero and 0 for any other change, a
// rise included. The sides alternate in the HP list, so a side's next value is two entries on:
// side 1 at offset 3 compares entries 7 and 9.
int GetEfxHpChangeType(Anim* anim) {
    int side = GetAnimPosition(anim);
    int i = 2 * gEfxHpLutOff[side] + side;
    int before = GetEfxHp(i), after = GetEfxHp(i + 2);
    if (before == after) return 2;
    return after == 0 ? 1 : 0;
}

// Averages the sprites' horizontal centres, weighted by area, so small parts hardly move the
// result. A 32x32 sprite at dx 0 and an 8x8 one at dx 32 give (16 * 1024 + 36 * 64) / 1088 = 17.
int GetProperAnimSoundLocation(Anim* anim) {
    const AnimSpriteData* entry = static_cast<const AnimSpriteData*>(anim ? anim->pSpriteData : nullptr);
    if (!entry) return 0x7FFFFFFF;
    // A header with its upper half all ones holds a count of entries to step over before the
    // sprites begin.
    if (entry->header >= 0xFFFF0000u) entry += entry->header & 0xFFFF;
    long long sum = 0, weight = 0;
    static const u8 kW[3][4] = {{8, 16, 32, 64}, {16, 32, 32, 64}, {8, 8, 16, 32}};
    static const u8 kH[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};
    // Header 1 ends the list; the limit of 128 stops the walk if no end mark turns up.
    for (int n = 0; entry->header != 1 && n < 128; entry++, n++) {
        int shape = (entry->header >> 14) & 3, size = (entry->header >> 30) & 3;
        if (shape == 3) continue;
        int w = kW[shape][size], h = kH[shape][size];
        sum += (long long)(entry->dx + w / 2) * w * h;
        weight += w * h;
    }
    if (weight == 0) return 0x7FFFFFFF;
    return (int)(sum / weight);
}

// The sound's screen x: the anim's x plus its frame's centre (the anim's x alone when the
// frame has no sprites).
static int SoundX(Anim* anim) {
    int location = GetProperAnimSoundLocation(anim);
    return anim->xPosition + (location == 0x7FFFFFFF ? 0 : location);
}

// Side 0 is in position up to x 88 and the other side from x 152; from 89 to 151 neither is.
int IsAnimSoundInPositionMaybe(Anim* anim) {
    int x = SoundX(anim);
    return GetAnimPosition(anim) == 0 ? x <= 88 : x > 151;
}

// Gives 0 to 6, the range of t that EkrSongOfTable accepts. The arena flag overrides the terrain.
int GetEfxSoundType1FromTerrain(int terrain) {
    if (gBaArenaFlag) return 0;
    switch (terrain) {
    case 6: case 7: case 8: case 9: case 11: case 23: case 24: case 29: case 30: case 31: case 32: case 33:
    case 36: case 45: case 48: case 49: case 50: case 55: case 62: return 6;
    case 12: case 13: return 1;
    case 14: case 15: return 4;
    case 16: case 21: case 22: case 54: case 60: return 2;
    case 18: case 38: case 42: case 58: case 59: case 61: return 3;
    case 19: case 20: return 5;
    default: return 0;
    }
}

// Anything outside 0 to 15 falls into class 0, so the result can be used as w unchecked.
int GetEfxSoundType2FromBaseCon(int con) {
    if (con >= 0 && con <= 4) return 0;
    if (con >= 5 && con <= 8) return 1;
    if (con >= 9 && con <= 11) return 2;
    if (con >= 12 && con <= 15) return 3;
    return 0;
}

// Songs lie in blocks by terrain type, then weight, then side: table 1 with t 2, w 3, s 1 gives
// 330 + 20 + 6 + 1 = 357. In tables 2 to 4 weight classes 2 and 3 share their songs through kK;
// tables 5 to 8 only range-check w.
int EkrSongOfTable(int table, int t, int w, int s) {
    static const int kK[4] = {0, 10, 20, 20};
    if (t < 0 || t > 6 || w < 0 || w > 3 || s < 0 || s > 1) return 0xFFFF;
    switch (table) {
    case 1: return 330 + 10 * t + 2 * w + s;
    case 2: return 400 + 30 * t + kK[w] + s;
    // At t 1 and w 0 the sides are swapped: side 0 gets 433 and side 1 gets 432, where the sum
    // would give 432 and 433.
    case 3: return t == 1 && w == 0 ? (s ? 432 : 433) : 402 + 30 * t + kK[w] + s;
    case 4: return 404 + 30 * t + kK[w] + s;
    case 5: return 824 + 10 * t + s;
    case 6: return 826 + 10 * t + s;
    case 7: return 820 + 10 * t + s;
    case 8: return 822 + 10 * t + s;
    default: return 0xFFFF;
    }
}

static void PlayAt(int song, int x) {
    if (song == 0xFFFF) return;
    EfxPlaySE(song, 256);
    Sx4PlayWithPostionCtrl(song, x, 1);
}

// anim is the one struck, so the critical is looked up on the anim opposite. A hit that changes no
// HP makes no critical sound.
void EfxPlayCriticalHittedSFX(Anim* anim) {
    Anim* other = GetAnimAnotherSide(anim);
    int type = GetEfxHpChangeType(anim);
    if ((type == 0 || type == 1) && other && CheckRoundCrit(other)) PlayAt(216, SoundX(anim));
}

// Can ask for three sounds in one call. If the gate is open, the first asked for starts at once
// and the others wait their turn in procs.
void EfxPlayHittedSFX(Anim* anim) {
    EfxPlayCriticalHittedSFX(anim);
    Anim* other = GetAnimAnotherSide(anim);
    if (other && GetEfxHpChangeType(other) != 2 && (GetAnimRoundFlags(anim) & 0x200)) PlayAt(975, SoundX(anim));
    // Indexed by GetEfxHpChangeType: HP going from 20 to 0 gives 1 and so song 213, no change
    // gives 718.
    static const int kSongs[3] = {212, 213, 718};
    PlayAt(kSongs[GetEfxHpChangeType(anim)], SoundX(anim));
}

// An unlisted command gives song 0, not 0xFFFF, so EfxPlaySEwithCmdCtrl still passes it to
// EfxPlaySE and the gate is taken.
static int SimpleSong(int cmd, int side) {
    switch (cmd) {
    case 25: return 209;
    case 34: return 201; case 35: return 200; case 36: return 202;
    case 37: case 60: return side ? 611 : 610;
    case 40: return 246; case 41: return 321; case 42: return 322;
    case 43: return side ? 615 : 614;
    case 47: return 760;
    case 51: return 231;
    case 53: return side ? 613 : 612;
    case 54: return 206; case 55: return 207; case 56: return 203;
    case 58: return 723; case 59: return 724;
    case 62: return 241; case 63: return 310; case 64: return 279;
    case 65: return 235; case 66: return 234;
    case 67: return 719; case 68: return 720; case 69: return 721; case 70: return 722;
    case 72: return 237; case 73: return 309; case 74: return 308;
    case 75: return 733; case 76: return 734; case 77: return 735;
    case 79: return 759; case 80: return 744;
    case 86: return 805; case 87: return 806; case 88: return 807;
    case 90: return 810; case 91: return 811; case 92: return 812;
    case 94: return 814; case 95: return 818; case 96: return 951;
    case 97: return 815; case 98: return 816; case 99: return 817;
    case 100: return 800; case 101: return 801;
    case 104: return 960;
    case 106: return 962; case 107: return 963; case 108: return 964;
    case 115: return 802; case 116: return 893; case 117: return 809;
    case 118: return 890; case 119: return 891; case 120: return 740; case 121: return 892;
    case 122: return 895; case 123: return 222;
    default: return 0;
    }
}

// Commands met on layer 1 are silent. Terrain and weight come from the side of the anim running
// the command, not from its opponent.
void EfxPlaySEwithCmdCtrl(Anim* anim, int cmd) {
    if (GetAISLayerId(anim) == 1) return;
    int s = GetAnimPosition(anim);
    int t = GetEfxSoundType1FromTerrain(gBanimTerrain[s]);
    int w = GetEfxSoundType2FromBaseCon(gBanimCon[s]);
    // Terrain 20 normally gives type 5; away from its own end of the screen the unit sounds as on
    // type 2.
    if (gBanimTerrain[s] == 20 && !IsAnimSoundInPositionMaybe(anim)) t = 2;
    int x = SoundX(anim);
    int song;
    switch (cmd) {
    case 27: case 28: case 29: case 30: song = EkrSongOfTable(cmd - 26, t, w, s); break;
    // The anim running the command is the one that strikes, so HP change and hit position are read
    // from the other anim. Commands 31 to 33 give songs 210 to 212, unless the HP reaches zero
    // (213) or does not change (718).
    case 31: case 32: case 33: {
        Anim* struck = GetAnimAnotherSide(anim);
        if (!struck) return;
        EfxPlayCriticalHittedSFX(struck);
        int type = GetEfxHpChangeType(struck);
        if (type != 2 && (GetAnimRoundFlags(anim) & 0x200)) PlayAt(975, x);
        PlayAt(type == 1 ? 213 : type == 2 ? 718 : 210 + (cmd - 31), SoundX(struck));
        return;
    }
    // Table 1 again, but weight class 2 is forced when the opposite side's animation index is 188
    // to 191.
    case 52: song = EkrSongOfTable(1, t, gBanimIdx[1 - s] >= 188 && gBanimIdx[1 - s] <= 191 ? 2 : w, s); break;
    case 89: song = EkrSongOfTable(5, t, w, s); break;
    case 93: song = EkrSongOfTable(6, t, w, s); break;
    case 102: song = EkrSongOfTable(7, t, w, s); break;
    case 103: song = EkrSongOfTable(8, t, w, s); break;
    // These four name the weight class themselves, 0 to 3, in place of the one worked out from
    // gBanimCon.
    case 109: case 110: case 111: case 112: song = EkrSongOfTable(1, t, cmd - 109, s); break;
    default: song = SimpleSong(cmd, s); break;
    }
    if (song == 0xFFFF) return;
    // Command 60 shares songs 610 and 611 with command 37; the halved volume is what sets it
    // apart.
    EfxPlaySE(song, cmd == 60 ? 128 : 256);
    Sx4PlayWithPostionCtrl(song, x, 1);
}

// The characters with a battle song of their own, ended by {-1, -1}.
static const s32 gBanimBossBGMs[][2] = {
    {104, 27}, {70, 27}, {71, 27}, {72, 27}, {73, 27}, {74, 27}, {75, 27}, {76, 27}, {77, 28}, {78, 27}, {79, 27},
    {93, 27}, {94, 27}, {80, 27}, {81, 27}, {82, 28}, {106, 27}, {90, 27}, {91, 27}, {92, 27}, {68, 28}, {107, 28},
    {83, 28}, {67, 28}, {109, 28}, {64, 29}, {86, 28}, {87, 28}, {65, 28}, {108, 29}, {190, 30}, {-1, -1},
};

int EfxCheckStaffType(u16 item) {
    int id = GetItemIndex(item);
    if (!id) return 0;
    if (id >= 81 && id <= 83) return 1;
    if ((id >= 75 && id <= 80) || id == 87 || id == 89 || id == 140) return 2;
    return 0;
}

// Passing 1 asks whether the first hit is a retaliation, passing 0 whether it is not.
int EfxCheckRetaliation(int v) { return v == ((gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_RETALIATION) ? 1 : 0); }

static int BossSong(int charId) {
    for (int i = 0; gBanimBossBGMs[i][0] != -1; i++)
        if (gBanimBossBGMs[i][0] == charId) return gBanimBossBGMs[i][1];
    return -1;
}

// The order of the tests is the priority. A negative result marks a song that must bypass
// Ostravel_RandoBattleSong: -57 is played as song 57.
static int ChooseMainSong() {
    int defaultSong = gBanimFactionPal[gEkrInitialHitSide & 1] == 1 ? 26 : 25;
    if (gBaArenaFlag) {
        Sound_SetDefaultMaxNumChannels();
        return -57;
    }
    if (gBanimLinkArenaFlag) return -57;
    if (gEkrDistanceType == EKR_DISTANCE_PROMOTION) return -35;
    int L = gEkrPids[0];
    bool royalPair = gpEkrBattleUnitRight && EkrCheckWeaponRoyalPair(gpEkrBattleUnitRight->weaponBefore) &&
                     EkrCheckAttackRound(1) && gBanimValid[0];
    if (L == 190) {
        // Choosing has a lasting effect here: the first choice sets flag 0x82 and goes on to the
        // rules below, where the boss table holds song 30, and later ones get song 85. Calling
        // EkrGetMainBGM just to look therefore uses up the first time.
        if (CheckFlag(0x82)) return -85;
        // Characters 64 and 108 skip the pair rule so that their own table entry, song 29, can
        // still be reached.
        SetFlag(0x82);
    } else if (L != 64 && L != 108 && royalPair) {
        return -31;
    }
    // Rule 5: a boss on the left, not one of the player's units (none found: no boss song).
    int boss = BossSong(L);
    const Unit* unit = GetUnitFromCharId(L);
    if (boss >= 0 && gBanimValid[0] && unit && UNIT_FACTION(unit) != FACTION_BLUE) return boss;
    const BattleUnit* right = gpEkrBattleUnitRight;
    if (right && right->unit.pClassData && right->unit.pClassData->number == 0x4D && (gBattleStats.config & 0x240))
        return 32;
    // When the first hit is a retaliation the target acts first, so its weapon decides the staff
    // song.
    const BattleUnit* staffOf = (gBattleHitArrayPc[0].info & BATTLE_HIT_INFO_RETALIATION) ? &gBattleTarget : &gBattleActor;
    switch (EfxCheckStaffType(staffOf->weaponBefore)) {
    case 1: return 33;
    case 2: return 34;
    default: return defaultSong;
    }
}

int EkrGetMainBGM() {
    int song = ChooseMainSong();
    // Songs of the first rules (negative here) are played as they are; the others pass the
    // randomizer's hook.
    return song < 0 ? -song : Ostravel_RandoBattleSong(song);
}

void EkrPlayMainBGM() {
    gEkrMainBgmPlaying = 1;
    const int song = EkrGetMainBGM();
    PORT_LOG_LIMITED(64, "[banim] battle song %d\n", song);
    EfxOverrideBgm(song, 256);
}

// The map's song comes back only if EkrPlayMainBGM replaced it and CheckBanimHensei gives 0;
// otherwise the current override is made to persist.
void EkrRestoreBGM() {
    if (CheckBanimHensei() || !gEkrMainBgmPlaying) {
        MakeBgmOverridePersist();
        return;
    }
    PORT_LOG_LIMITED(64, "[banim] the map's song %d again\n", (int)gSoundSt.rememberedSong);
    RestoreBgm();
}

void PlayDeathSoundForArena() {
    if (gBaArenaFlag) EfxPlaySE(143, 256);
}

void StopArenaBgmWhenSpeedUp() {
    if (gBaArenaFlag) DoSx4SongNumStop(142);
}
