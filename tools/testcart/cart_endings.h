// The test cartridge's ending records (cart_endings.cpp), named by symbol in the test
// campaign's assets.txt.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08FC0000-0x08FCFFFF.
constexpr u32 kTestCartEndingsArea = 0x08FC0000;
constexpr u32 kTestCartEndingsAreaEnd = 0x08FD0000;

// Two staff pages (pages 0 and 2: an image of two tiles, a 30 x 4 tile map of the second),
// and one picture record for rows 1 and 3 with a route-2 copy of row 1's (no image parts: the
// picture shows nothing; its hold time 120 frames).
constexpr u32 kTestCartStaffPage00 = 0x08FC0000;
constexpr u32 kTestCartStaffPage02 = 0x08FC0010;
constexpr u32 kTestCartEndingPicture = 0x08FC0100;
constexpr u32 kTestCartEndingPictureRoute2 = 0x08FC0200;
constexpr u32 kTestCartStaffImage = 0x08FC0400;
constexpr u32 kTestCartStaffTsa = 0x08FC0800;
// The staff reel's palette (colour 15 white on black), and the fin screen: its palette, an
// image of three tiles (empty, colour 1, colour 15) and a 12 x 4 tile map (a white frame
// around a blue box) in the middle of the screen.
constexpr u32 kTestCartStaffPalette = 0x08FC1000;
constexpr u32 kTestCartFinPalette = 0x08FC1020;
constexpr u32 kTestCartFinImage = 0x08FC1100;
constexpr u32 kTestCartFinTsa = 0x08FC1200;
