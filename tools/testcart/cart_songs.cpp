// The songs the music-control tests play: every song table row from the first one the sound
// driver's own songs leave free up to the last the channel-limit list names and beyond, each
// with a header of its own on the second BGM player and one silent looping track. The rows of
// the interface sounds are the menus' own (cart_menus.cpp).
#include "port/sound_types.h"
#include "tools/testcart/testcart.h"

void WriteTestCartDummySongs(u8* image) {
    // A wait of 24 ticks, then back to the start.
    const u8 track[] = {0x98, 0xB2};
    CartPutBytes(image, kTestSongDummyTrack, track, sizeof track);
    CartPut32(image, kTestSongDummyTrack + 2, kTestSongDummyTrack);
    for (int n = kTestSongFirstDummy; n < kTestSongCount; n++) {
        bool uiSound = false;
        for (int i = 0; i < kTestCartUiSongCount; i++) uiSound |= kTestCartUiSongs[i] == n;
        if (uiSound) continue;
        u32 header = kTestSongDummyHeaders + 16u * (u32)(n - kTestSongFirstDummy);
        CartPut32(image, kSongTableAddr + 8u * n, header);
        CartPut16(image, kSongTableAddr + 8u * n + 4, 1);
        const u8 h[4] = {1, 0, 0, 0};   // one track, priority 0
        CartPutBytes(image, header, h, 4);
        CartPut32(image, header + 4, kTestSoundVoices);
        CartPut32(image, header + 8, kTestSongDummyTrack);
    }
}
