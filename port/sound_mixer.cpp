// The sound driver's per-VBlank half: the sequencer of every music player with its
// commands, note allocation over the PCM and PSG channels, and the PCM mixer that fills
// one slice of the ring each VBlank.
#include <cstring>
#include <initializer_list>
#include "port/audio_hq.h"
#include "port/log.h"
#include "port/ostravel/ostravel_savestate.h"
#include "port/sound_driver.h"

// The host-image window of the driver's address check (never set on this build).
extern "C" {
u32 gPortSx4HostImageLo;
u32 gPortSx4HostImageHi;
}
PORT_STATE_SESSION(gPortSx4HostImageLo)
PORT_STATE_SESSION(gPortSx4HostImageHi)

#define JT(fn) (u32)(uintptr_t)(fn)
static const u32 gMPlayJumpTableTemplate[kMPlayJumpSlots] = {
    JT(ply_fine),  JT(ply_goto),  JT(ply_patt),  JT(ply_pend),   JT(ply_rept),        JT(ply_fine),
    JT(ply_fine),  JT(ply_fine),  JT(ply_memacc), JT(ply_prio),  JT(ply_tempo),       JT(ply_keysh),
    JT(ply_voice), JT(ply_vol),   JT(ply_pan),   JT(ply_bend),   JT(ply_bendr),       JT(ply_lfos),
    JT(ply_lfodl), JT(ply_mod),   JT(ply_modt),  JT(ply_fine),   JT(ply_fine),        JT(ply_tune),
    JT(ply_fine),  JT(ply_fine),  JT(ply_fine),  JT(ply_port),   JT(ply_xcmd),        JT(ply_endtie),
    JT(SampleFreqSet), JT(TrackStop), JT(FadeOutBody), JT(TrkVolPitSet), JT(RealClearChain), JT(SoundMainBTM),
};
#undef JT

// Slots 0 to 29 answer the command bytes 0xB1 to 0xCE. Slots 30 to 35 hold driver routines with
// other signatures, so their callers cast the word themselves. The call goes through the table in
// SoundInfo, not the template, so a slot changed there takes effect at once.
static inline MPlayCommand JumpSlot(int slot) {
    return reinterpret_cast<MPlayCommand>(SoundInfoPtr()->jumpTable[slot]);
}

// The pointer moves on even when the address check fails and 0 is returned, so the stream stays in
// step.
u8 SoundTrackRead(MPlayTrack* track) { return SoundCheckedRead8(track->readPtr++); }
u8 SoundTrackReadPlain(MPlayTrack* track) { return *track->readPtr++; }
// Builds the word byte by byte, lowest first, because an operand can sit at any alignment: 78 56
// 34 08 gives 0x08345678.
u32 SoundTrackRead32(MPlayTrack* track) {
    u32 v = SoundCheckedRead8(track->readPtr);
    v |= (u32)track->readPtr[1] << 8 | (u32)track->readPtr[2] << 16 | (u32)track->readPtr[3] << 24;
    track->readPtr += 4;
    return v;
}

// The caller's table must have room for kMPlayJumpSlots words. A template row that fails the
// address check is stored as 0.
void MPlayJumpTableCopy(u32* table) {
    for (int i = 0; i < kMPlayJumpSlots; i++) {
        uintptr_t src = (uintptr_t)&gMPlayJumpTableTemplate[i];
        table[i] = SoundReadable(src) ? gMPlayJumpTableTemplate[i] : 0;
    }
}

// The address is rounded down to a word boundary before 64 bytes are cleared, so 0x03001003 clears
// from 0x03001000.
void SoundMainBTM(void* address) { memset((void*)((uintptr_t)address & ~(uintptr_t)3), 0, 64); }
void Clear64byte(void* address) { reinterpret_cast<void (*)(void*)>(SoundInfoPtr()->jumpTable[35])(address); }

// Unlinks the channel from its owner's list but leaves its state alone, so a released note can
// still fade out with no track behind it. A null track means the channel is in no list, which
// makes a second call do nothing.
void RealClearChain(SoundChannel* chan) {
    MPlayTrack* owner = chan->track;
    if (!owner) return;
    SoundChannel* next = chan->next;
    SoundChannel* prev = chan->prev;
    // A channel without a predecessor is the head of the list, so the track's own pointer has to
    // move on instead.
    if (prev) prev->next = next;
    else owner->chan = next;
    if (next) next->prev = prev;
    chan->track = nullptr;
}
void ClearChain(SoundChannel* chan) { reinterpret_cast<void (*)(SoundChannel*)>(SoundInfoPtr()->jumpTable[34])(chan); }

// Silences the track at once, where ply_fine lets its notes fade. PSG channels are switched off
// through CgbOscOff as well, since clearing the state alone does not touch the hardware. The
// track's flags stay set.
void TrackStop(MPlayInfo*, MPlayTrack* track) {
    if (!(track->flags & 0x80)) return;
    SoundInfo* info = SoundInfoPtr();
    for (SoundChannel* c = track->chan; c; c = c->next) {
        if (c->state) {
            if (c->type & 7) info->CgbOscOff(c->type & 7);
            c->state = 0;
        }
        c->track = nullptr;
    }
    track->chan = nullptr;
}

// Weights the track's output volume by velocity and drum pan. The right weight runs from 0 to 255
// as drumPan goes from -128 to 127, and the left one runs the other way. With drumPan 0, output
// volumes 128 and velocity 127, the result is 127 right and 126 left.
void ChnVolSetAsm(SoundChannel* chan, MPlayTrack* track) {
    u32 r = ((u32)(chan->drumPan + 128) * track->outVolRight * chan->velocity) >> 14;
    u32 l = ((u32)(127 - chan->drumPan) * track->outVolLeft * chan->velocity) >> 14;
    chan->volRight = (u8)(r > 255 ? 255 : r);
    chan->volLeft = (u8)(l > 255 ? 255 : l);
}

// Flag bits 3 mean the volume must be worked out again, bits 0xC the pitch. Marking the LFO's
// target here makes MPlayMain send the unmodulated value to notes already sounding.
void clear_modM(MPlayTrack* track) {
    track->lfoValue = 0;
    track->lfoPhase = 0;
    track->flags |= track->lfoTarget ? 3 : 0xC;
}
void ClearModM(MPlayTrack* track) { clear_modM(track); }

void EndChannel(SoundChannel* chan) { chan->state = 0; }

// ---- Commands ----

void ply_fine(MPlayInfo*, MPlayTrack* track) {
    for (SoundChannel* c = track->chan; c;) {
        SoundChannel* next = c->next;
        if (c->state & 0xC7) c->state |= 0x40;
        ClearChain(c);
        c = next;
    }
    track->flags = 0;
}
void ply_goto(MPlayInfo*, MPlayTrack* track) { track->readPtr = HlvPtr(SoundTrackRead32(track)); }
// Calls nest three deep at most; a fourth ends the track instead of writing past the return stack.
void ply_patt(MPlayInfo* player, MPlayTrack* track) {
    if (track->callDepth > 2) {
        ply_fine(player, track);
        return;
    }
    // The return point lies behind the four-byte address that ply_goto is about to read.
    track->returnStack[track->callDepth] = track->readPtr + 4;
    track->callDepth++;
    ply_goto(player, track);
}
void ply_pend(MPlayInfo*, MPlayTrack* track) {
    // A return with no call open is ignored and the stream simply runs on.
    if (track->callDepth == 0) return;
    track->callDepth--;
    track->readPtr = track->returnStack[track->callDepth];
}
// The operands are a count byte and a four-byte address. A count of 2 jumps back once: the first
// pass raises repeatCount to 1 and jumps, the second reaches 2, resets it and skips all five
// bytes. A count of 0 jumps every time. The track has a single counter, so nested repeats would
// share it.
void ply_rept(MPlayInfo* player, MPlayTrack* track) {
    u8 count = SoundCheckedRead8(track->readPtr);
    if (count != 0) {
        if (++track->repeatCount >= count) {
            track->repeatCount = 0;
            track->readPtr += 5;
            return;
        }
    }
    track->readPtr++;
    ply_goto(player, track);
}
void ply_prio(MPlayInfo*, MPlayTrack* t) { t->priority = SoundTrackRead(t); }
void ply_tempo(MPlayInfo* player, MPlayTrack* t) {
    player->tempoBase = (u16)(SoundTrackRead(t) * 2);
    // tempoScale is a fraction of 256. Operand 75 at scale 256 gives a step of 150, which is
    // exactly one tick per MPlayMain call.
    player->tempoStep = (u16)((player->tempoBase * player->tempoScale) >> 8);
}
void ply_keysh(MPlayInfo*, MPlayTrack* t) { t->transpose = (s8)SoundTrackRead(t); t->flags |= 0xC; }
// The record is copied into the track, where ply_note reads it. An unreadable one becomes all
// zero, which ply_note treats as silent.
void ply_voice(MPlayInfo* player, MPlayTrack* t) {
    u8 n = SoundTrackRead(t);
    const VoiceRecord* src = player->voices + n;
    if (SoundReadable((uintptr_t)src)) t->tone = *src;
    else memset(&t->tone, 0, sizeof(t->tone));
}
void ply_vol(MPlayInfo*, MPlayTrack* t) { t->vol = SoundTrackRead(t); t->flags |= 3; }
// The operand is centred on 64, so 0 to 127 becomes -64 to 63. Bend and tune use the same form.
void ply_pan(MPlayInfo*, MPlayTrack* t) { t->pan = (s8)(SoundTrackRead(t) - 64); t->flags |= 3; }
void ply_bend(MPlayInfo*, MPlayTrack* t) { t->bend = (s8)(SoundTrackRead(t) - 64); t->flags |= 0xC; }
void ply_bendr(MPlayInfo*, MPlayTrack* t) { t->bendRange = SoundTrackRead(t); t->flags |= 0xC; }
void ply_lfos(MPlayInfo*, MPlayTrack* t) { t->lfoSpeed = SoundTrackReadPlain(t); if (!t->lfoSpeed) clear_modM(t); }
void ply_lfodl(MPlayInfo*, MPlayTrack* t) { t->lfoDelay = SoundTrackRead(t); }
void ply_mod(MPlayInfo*, MPlayTrack* t) { t->mod = SoundTrackReadPlain(t); if (!t->mod) clear_modM(t); }
void ply_modt(MPlayInfo*, MPlayTrack* t) {
    u8 v = SoundTrackRead(t);
    if (t->lfoTarget != v) {
        t->lfoTarget = v;
        // Both volume and pitch are marked, because the old target has to lose its modulation and
        // the new one has to gain it.
        t->flags |= 0xF;
    }
}
void ply_tune(MPlayInfo*, MPlayTrack* t) { t->tune = (s8)(SoundTrackRead(t) - 64); t->flags |= 0xC; }
void ply_port(MPlayInfo*, MPlayTrack* t) {
    // The first operand is the register's offset from IO offset 0x60, the second the byte to write
    // there.
    u8 reg = SoundTrackRead(t);
    u8 value = SoundTrackRead(t);
    SoundReg8(0x60u + reg) = value;
}
// The key operand is optional: a byte of 0x80 or more is the next command and stays unread, and
// the track's last key is used. One channel is released per call, and those already releasing are
// passed over, so a repeated end reaches the next note on the same key.
void ply_endtie(MPlayInfo*, MPlayTrack* t) {
    u8 key = *t->readPtr;
    if (key < 0x80) {
        t->key = key;
        t->readPtr++;
    } else {
        key = t->key;
    }
    for (SoundChannel* c = t->chan; c; c = c->next) {
        if ((c->state & 0x83) && !(c->state & 0x40) && c->noteKey == key) {
            c->state |= 0x40;
            return;
        }
    }
}

// ---- Notes ----

static inline bool ChannelActive(const SoundChannel* c) { return (c->state & 0xC7) != 0; }

void ply_note(u32 index, MPlayInfo* player, MPlayTrack* track) {
    SoundInfo* info = SoundInfoPtr();
    track->noteFrames = gClockTable[index];
    // Key, velocity and extra length are optional and come in that order, each present only if
    // below 0x80. After 3C 64 D0 the key is 60, the velocity 100, and D0 is left as the next
    // command. Omitted values keep what the track last had; the extra length adds to the table's.
    if (*track->readPtr < 0x80) {
        track->key = *track->readPtr++;
        if (*track->readPtr < 0x80) {
            track->velocity = *track->readPtr++;
            if (*track->readPtr < 0x80) track->noteFrames += *track->readPtr++;
        }
    }

    // A voice whose records, sample or wave pattern cannot be read (a voice that ply_voice
    // could not read is all zero: a sample at address 0) is silent: the note takes no
    // channel and cuts no other note.
    const VoiceRecord* voice = &track->tone;
    u8 key = track->key;
    s8 drumPan = 0;
    if (voice->type & 0xC0) {
        // In a key-split voice the four envelope bytes from attack on hold the address of a table
        // that maps each key to a sub-voice. In both group kinds, wave is the address of the
        // sub-voice records.
        const u32 split = *reinterpret_cast<const u32*>(&voice->attack);
        if (!SoundReadable(voice->wave) || ((voice->type & 0x40) && !SoundReadable(split))) return;
        u8 sub = (voice->type & 0x40) ? HlvPtr<const u8>(split)[key] : key;
        const VoiceRecord* group = HlvPtr<const VoiceRecord>(voice->wave);
        voice = &group[sub];
        // A sub-voice that is itself a group is not followed; the note stays silent.
        if (voice->type & 0xC0) return;
        if (track->tone.type & 0x80) {
            // Bit 7 marks a pan value: 0x80 gives -128, 0xC0 gives 0 and 0xFF gives 126. Without
            // it the byte is a sweep setting and the pan stays central.
            if (voice->pan_sweep & 0x80) drumPan = (s8)((voice->pan_sweep - 0xC0) * 2);
            // A drum sounds at the key in its own record; the key played merely selected it.
            key = voice->key;
        }
    }
    u32 psg = voice->type & 7;
    // Types 0 and 3 read memory through wave, a sample or a wave pattern. The other PSG types do
    // not need the address, so it is not checked for them.
    if ((psg == 0 || psg == 3) && !SoundReadable(voice->wave)) return;

    u32 prio = player->priority + track->priority;
    // The channel stores its priority in a byte, so a larger sum would wrap to a low one.
    if (prio > 255) prio = 255;

    SoundChannel* chan = nullptr;
    if (psg) {
        if (!info->psgChannels) return;
        // Each PSG type has one fixed channel. The cast relies on CgbChannel and SoundChannel
        // sharing the layout of the fields used here.
        chan = reinterpret_cast<SoundChannel*>(&info->psgChannels[psg - 1]);
        if (ChannelActive(chan) && !(chan->state & 0x40)) {
            if (chan->priority > prio) return;
            // On equal priority the track at the lower address keeps the channel. A channel
            // already in release is taken whatever its priority.
            if (chan->priority == prio && (uintptr_t)chan->track < (uintptr_t)track) return;
        }
    } else {
        // Looks for a channel in this order: an idle one, then one in release, then one whose note
        // is no more important than this one. With a new note of priority 10 and channels at 5
        // sounding, 20 releasing and 8 sounding, the releasing one is taken.
        u32 bestPrio = prio;
        uintptr_t bestOwner = (uintptr_t)track;
        bool releasing = false;
        for (int i = 0; i < info->pcmChannelLimit && i < kPcmChannels; i++) {
            SoundChannel* c = &info->chans[i];
            if (!ChannelActive(c)) {
                chan = c;
                break;
            }
            if (c->state & 0x40) {
                if (!releasing) {
                    // The first releasing channel replaces any sounding candidate and restarts the
                    // comparison with its own priority and owner. From here on only other
                    // releasing channels, or an idle one, can beat it.
                    releasing = true;
                    chan = c;
                    bestPrio = c->priority;
                    bestOwner = (uintptr_t)c->track;
                    continue;
                }
            } else if (releasing) {
                continue;
            }
            if (c->priority < bestPrio || (c->priority == bestPrio && (uintptr_t)c->track >= bestOwner)) {
                chan = c;
                bestPrio = c->priority;
                bestOwner = (uintptr_t)c->track;
            }
        }
        if (!chan) return;
    }

    // A taken channel must leave its former owner's list before its links are overwritten, or that
    // list would run on into this track's.
    ClearChain(chan);
    chan->prev = nullptr;
    chan->next = track->chan;
    if (track->chan) track->chan->prev = chan;
    track->chan = chan;
    chan->track = track;

    track->lfoDelayLeft = track->lfoDelay;
    if (track->lfoDelay) clear_modM(track);
    // Must run before ChnVolSetAsm and the pitch code below, which read the track's output
    // volumes, key and fine pitch.
    TrkVolPitSet(player, track);

    // Copies noteFrames and the three bytes behind it in one go, among them the played key and the
    // velocity that ply_endtie and ChnVolSetAsm read from the channel. Both structs must keep
    // these four bytes in the same order.
    memcpy(&chan->noteFrames, &track->noteFrames, 4);
    chan->priority = (u8)prio;
    chan->key = key;
    chan->drumPan = drumPan;
    chan->type = voice->type;
    chan->wav = HlvPtr<SampleHeader>(voice->wave);
    chan->attack = voice->attack;
    chan->decay = voice->decay;
    chan->sustain = voice->sustain;
    chan->release = voice->release;
    chan->echoLevel = track->echoLevel;
    chan->echoFrames = track->echoFrames;
    ChnVolSetAsm(chan, track);

    s32 k = (s8)track->outKey + chan->key;
    if (k < 0) k = 0;
    if (psg) {
        CgbChannel* cgb = reinterpret_cast<CgbChannel*>(chan);
        cgb->lengthValue = voice->length;
        // Without a sweep time in bits 4 to 6, or when the byte is a drum pan, the value is 8,
        // whose sweep time is zero.
        cgb->sweepValue = (!(voice->pan_sweep & 0x80) && (voice->pan_sweep & 0x70)) ? voice->pan_sweep : 8;
        cgb->freqValue = info->MidiKeyToCgbFreq((u8)psg, (u8)k, track->outFine);
    } else {
        chan->frequency = MidiKeyToFreq(chan->wav, (u8)k, track->outFine);
    }
    // Marks the note as waiting to start. SoundMain sets the read position and envelope of a PCM
    // channel when it meets this bit.
    chan->state = 0x80;
    track->flags &= 0xF0;
}

// ---- Sequencer tick ----

static void TrackTick(MPlayInfo* player, MPlayTrack* track) {
    SoundInfo* info = SoundInfoPtr();
    for (SoundChannel* c = track->chan; c;) {
        SoundChannel* next = c->next;
        if (ChannelActive(c)) {
            // A length of 0 is a tied note: it is never counted down and lasts until ply_endtie or
            // the end of the track.
            if (c->noteFrames && --c->noteFrames == 0) c->state |= 0x40;
        } else {
            ClearChain(c);
        }
        c = next;
    }
    if (track->flags & 0x40) SoundTrackReset(track);

    // Reads commands until one sets a wait, so everything up to it happens in the same tick.
    while (track->wait == 0) {
        u8 b = *track->readPtr;
        if (b < 0x80) {
            // A byte below 0x80 is the operand of a repeated command and is left unread for that
            // command. In BE 40 82 50, the 0x50 after the wait sets the volume again.
            b = track->repeatCommand;
            if (b < 0x80) {
                // A data byte with nothing to repeat: the stream is not song data.
                PORT_LOG_LIMITED(4, "[audio] data byte 0x%02X with no command to repeat: the track ends\n",
                                 *track->readPtr);
                ply_fine(player, track);
                return;
            }
        } else {
            track->readPtr++;
            // Commands below 0xBD, such as jumps, tempo and key shift, as well as waits, are not
            // remembered for repetition.
            if (b >= 0xBD) track->repeatCommand = b;
        }
        // Bytes from 0xCF up are notes and 0x80 to 0xB0 are waits; both index gClockTable with 0
        // to 48. What lies between goes through the jump table.
        if (b >= 0xCF) {
            info->plynote(b - 0xCF, player, track);
        } else if (b <= 0xB0) {
            track->wait = gClockTable[b - 0x80];
        } else {
            player->cmd = (u8)(b - 0xB1);
            JumpSlot(player->cmd)(player, track);
            // The command ended the track, so its read pointer and wait must not be used any
            // further.
            if (track->flags == 0) return;
        }
    }

    track->wait--;
    if (track->lfoSpeed && track->mod) {
        if (track->lfoDelayLeft) {
            track->lfoDelayLeft--;
        } else {
            track->lfoPhase = (u8)(track->lfoPhase + track->lfoSpeed);
            // Turns the phase into a triangle wave: 0 gives 0, 64 gives 64, 128 gives 0 and 192
            // gives -64. The shift below then makes the peak equal to mod, so a depth of 32 swings
            // between -32 and 32.
            s32 x = ((u8)(track->lfoPhase - 64) & 0x80) ? (s32)(s8)track->lfoPhase : 128 - track->lfoPhase;
            s8 v = (s8)((track->mod * x) >> 6);
            if (v != track->lfoValue) {
                track->lfoValue = v;
                track->flags |= track->lfoTarget ? 3 : 0xC;
            }
        }
    }
}

void MPlayMain(MPlayInfo* player) {
    // The ident serves as a lock: a player already being worked on, or not set up, is left alone.
    if (player->ident != kSoundIdentIdle) return;
    player->ident = kSoundIdentBusy;
    // The rest of the chain runs before the pause test, so a paused player does not hold up those
    // behind it.
    if (player->nextPlayerMain) player->nextPlayerMain(player->nextPlayer);
    if (player->status & 0x80000000) {
        player->ident = kSoundIdentIdle;
        return;
    }
    reinterpret_cast<void (*)(MPlayInfo*)>(SoundInfoPtr()->jumpTable[32])(player);
    // The fade step may itself have stopped the player, hence the second test.
    if (player->status & 0x80000000) {
        player->ident = kSoundIdentIdle;
        return;
    }
    player->tempoAcc = (u16)(player->tempoAcc + player->tempoStep);
    // Runs one tick for every 150 in the accumulator and keeps the remainder. A step of 225 gives
    // one tick and then two on alternate calls.
    while (player->tempoAcc >= 150) {
        u32 active = 0;
        for (int i = 0; i < player->trackCount; i++) {
            MPlayTrack* t = &player->tracks[i];
            if (!(t->flags & 0x80)) continue;
            // Bit 31 of status is the stop flag, so track bits must stay below it. A track ending
            // in this tick is still counted, and the player stops on the next tick that finds
            // none.
            active |= 1u << i;
            TrackTick(player, t);
        }
        player->clock++;
        if (!active) {
            player->status = 0x80000000;
            player->ident = kSoundIdentIdle;
            return;
        }
        player->status = active;
        player->tempoAcc -= 150;
    }

    SoundInfo* info = SoundInfoPtr();
    for (int i = 0; i < player->trackCount; i++) {
        MPlayTrack* t = &player->tracks[i];
        // Changes are passed on once after all ticks, however many ran, and just for tracks with a
        // volume or pitch bit set.
        if (!(t->flags & 0x80) || !(t->flags & 0xF)) continue;
        reinterpret_cast<MPlayCommand>(info->jumpTable[33])(player, t);
        for (SoundChannel* c = t->chan; c;) {
            SoundChannel* next = c->next;
            if (!ChannelActive(c)) {
                ClearChain(c);
                c = next;
                continue;
            }
            u32 psg = c->type & 7;
            if (t->flags & 3) {
                ChnVolSetAsm(c, t);
                // Bit 1 tells the PSG driver that the volume changed, bit 2 the pitch.
                if (psg) reinterpret_cast<CgbChannel*>(c)->dirty |= 1;
            }
            if (t->flags & 0xC) {
                s32 k = (s8)t->outKey + c->key;
                if (k < 0) k = 0;
                if (psg) {
                    CgbChannel* cgb = reinterpret_cast<CgbChannel*>(c);
                    cgb->freqValue = info->MidiKeyToCgbFreq((u8)psg, (u8)k, t->outFine);
                    cgb->dirty |= 2;
                } else {
                    c->frequency = MidiKeyToFreq(c->wav, (u8)k, t->outFine);
                }
            }
            c = next;
        }
        t->flags &= 0xF0;
    }
    player->ident = kSoundIdentIdle;
}

void sx4SoundVSync(void) {
    SoundInfo* info = SoundInfoPtr();
    if (!info || (info->ident != kSoundIdentIdle && info->ident != kSoundIdentBusy)) return;
    u8 was = info->dmaCountdown--;
    // The DMA runs through the ring by itself; it is restarted once every ringVBlanks calls, when
    // the countdown runs out.
    if (was > 1) return;
    info->dmaCountdown = info->ringVBlanks;
    for (u32 cnt : {(u32)REG_ADDR_DMA1CNT, (u32)REG_ADDR_DMA2CNT}) {
        // Bit 25 is the DMA's repeat bit. A repeating transfer is first replaced by an immediate
        // one of four words.
        if (HLV_REG32(cnt) & 0x02000000) HLV_REG32(cnt) = 0x84400004;
        HLV_REG16(cnt + 2) = 0x0400;
        // Enabling a DMA after it was off reloads its source address, so playback returns to the
        // start of the ring. Without the disabling write above, it would run on past the end.
        HLV_REG16(cnt + 2) = 0xB600;
    }
}

// ---- Mixer ----

// Mixes one channel into the slice; a one-shot sample that runs out ends the channel and
// leaves the rest of the slice as mixed so far.
static void MixChannel(SoundInfo* info, SoundChannel* c, s8* right, s8* left, int n) {
    const SampleHeader* w = c->wav;
    const s8* data = w->data;
    const s8* rp = c->readPos;
    s32 count = (s32)c->count;
    u32 fw = c->fw;
    const int er = c->envRight, el = c->envLeft;
    const bool looped = c->state & 0x10;
    // A loop start at or beyond the end gives 0, and the sample is then played as a one-shot.
    const u32 loopLen = w->size > w->loopStart ? w->size - w->loopStart : 0;
    const bool fixed = c->type & 0x08;
    // The phase has 23 fraction bits. Fixed-rate voices advance one source sample per output
    // sample and ignore the frequency.
    const u32 step = fixed ? (1u << 23) : (u32)info->stepFactor * c->frequency;
    for (int j = 0; j < n; j++) {
        s32 s = rp[0];
        // Blends linearly with the next sample: between 10 and 30 at phase 0x400000 the result is
        // 20. The product fits 32 bits, since the difference is at most 255 and the phase below
        // 2^23.
        if (!fixed) s += ((rp[1] - s) * (s32)fw) >> 23;
        right[j] = (s8)(right[j] + ((s * er) >> 8));
        left[j] = (s8)(left[j] + ((s * el) >> 8));
        // Whole source samples passed, without a branch on the phase: its carries follow the
        // pitch ratio and are poorly predicted.
        fw += step;
        const u32 adv = fw >> 23;
        fw &= 0x7FFFFF;
        rp += adv;
        count -= (s32)adv;
        // Overshoot carries into the loop: with loop start 100, length 200 and count -3, reading
        // resumes at sample 103 with 197 left. It repeats because one step can be longer than a
        // short loop.
        while (count <= 0 && adv) {
            if (!looped || loopLen == 0) {
                EndChannel(c);
                return;
            }
            s32 over = -count;
            rp = data + w->loopStart + over;
            count = (s32)loopLen - over;
        }
    }
    c->readPos = const_cast<s8*>(rp);
    c->count = (u32)count;
    c->fw = fw;
}

// The sequencer runs first, then the PSG driver, then the mixer, so a note started in this call is
// heard in the slice mixed now.
void SoundMain(void) {
    SoundInfo* info = SoundInfoPtr();
    if (!info || info->ident != kSoundIdentIdle) return;
    info->ident = kSoundIdentBusy;
    if (info->firstPlayerMain) info->firstPlayerMain(info->firstPlayer);
    info->CgbSound();

    int n = info->samplesPerVBlank;
    int slices = n > 0 ? kPcmRingSide / n : 0;
    // The slice mixed is the one after the slice being played. With seven slices, countdown 7
    // gives index 1, countdown 2 gives 6, and countdown 1 wraps to 0.
    int index = info->dmaCountdown >= 2 ? info->ringVBlanks - info->dmaCountdown + 1 : 0;
    if (index < 0 || index >= slices) index = 0;   // a countdown beyond the ring
    if (n <= 0 || n > kPcmRingSide) {
        info->ident = kSoundIdentIdle;
        return;
    }
    s8* right = info->pcmBuffer + index * n;
    s8* left = right + kPcmRingSide;
    // Picks the slice following this one, which holds the oldest sound in the ring and so the
    // longest echo.
    int neighbour = info->dmaCountdown < 2 ? 1 : (info->dmaCountdown == 2 ? 0 : index + 1);
    if (neighbour >= slices) neighbour = 0;
    int reverb = info->reverb;
    if (reverb) {
        const s8* nr = info->pcmBuffer + neighbour * n;
        const s8* nl = nr + kPcmRingSide;
        for (int j = 0; j < n; j++) {
            // Scales the sum of both sides of two old slices: reverb 128 gives their plain
            // average. The same value goes to both sides, so the echo is mono.
            s32 v = ((right[j] + left[j] + nr[j] + nl[j]) * reverb) >> 9;
            // Rounds negative values towards zero; otherwise a fading echo would stick at -1.
            if (v & 0x80) v++;
            right[j] = left[j] = (s8)v;
        }
    } else {
        // Channels add to what is in the slice, so without reverb the old sound must be cleared
        // first.
        memset(right, 0, n);
        memset(left, 0, n);
    }
    const bool hq = PortHq_Active();
    if (hq) PortHq_Frame(index, n, reverb, reverb ? neighbour : 0);

    for (int i = 0; i < info->pcmChannelLimit && i < kPcmChannels; i++) {
        SoundChannel* c = &info->chans[i];
        if (!ChannelActive(c)) continue;
        bool started = false;
        u32 env = c->envLevel;
        if (c->state & 0x80) {
            // Released before it was ever mixed: the note is dropped without a sound.
            if (c->state & 0x40) {
                c->state = 0;
                continue;
            }
            // The low two bits are the envelope phase: 3 attack, 2 decay, 1 sustain. Counting
            // state down moves to the next phase and leaves the loop bit 0x10 alone.
            c->state = 3;
            c->readPos = c->wav->data;
            c->count = c->wav->size;
            env = 0;
            c->fw = 0;
            if (c->wav->status & 0x4000) c->state |= 0x10;
            started = true;
            // The first attack step counts at once, so an attack of 255 starts at full level.
            env += c->attack;
            if (env > 254) {
                env = 255;
                c->state--;
            }
        } else if (c->state & 0x04) {
            // The echo holds its level while echoFrames runs down; a count of 3 is heard for three
            // slices, including the one that began it.
            u8 was = c->echoFrames--;
            if (was < 2) {
                c->state = 0;
                continue;
            }
        } else {
            bool echoTest = false;
            if (c->state & 0x40) {
                // Release and decay are factors of 256: level 200 with release 128 falls to 100.
                env = (env * c->release) >> 8;
                echoTest = env <= c->echoLevel;
            } else if ((c->state & 3) == 2) {
                env = (env * c->decay) >> 8;
                if (env <= c->sustain) {
                    // A sustain of 0 has nothing to hold, so the note goes straight to its echo or
                    // ends.
                    if (c->sustain == 0) echoTest = true;
                    else {
                        c->state--;
                        env = c->sustain;
                    }
                }
            } else if ((c->state & 3) == 3) {
                env += c->attack;
                if (env > 254) {
                    env = 255;
                    c->state--;
                }
            }
            if (echoTest) {
                if (c->echoLevel == 0) {
                    c->state = 0;
                    continue;
                }
                c->state |= 4;
                env = c->echoLevel;
            }
        }
        c->envLevel = (u8)env;
        // Main volume 15 leaves the level unchanged. Level 255 with a channel volume of 128 then
        // gives 127.
        u32 g = (env * (info->mainVolume + 1u)) >> 4;
        c->envRight = (u8)((g * c->volRight) >> 8);
        c->envLeft = (u8)((g * c->volLeft) >> 8);
        // Must come before MixChannel, which moves the read position and phase on.
        if (hq)
            PortHq_Channel(i, c->wav, c->readPos, c->fw, (u32)info->stepFactor * c->frequency, (c->type & 0x08) != 0,
                           (c->state & 0x10) != 0, c->envRight, c->envLeft, started);
        MixChannel(info, c, right, left, n);
    }
    info->ident = kSoundIdentIdle;
}
