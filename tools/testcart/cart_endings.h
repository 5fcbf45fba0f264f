// The test cartridge's ending records (cart_endings.cpp), named by symbol in the test
// campaign's assets.txt.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08FC0000-0x08FCFFFF.
constexpr u32 kTestCartEndingsArea = 0x08FC0000;
constexpr u32 kTestCartEndingsAreaEnd = 0x08FD0000;

// Two staff pages (pages 0 and 2: an image of two tiles, the ground in colour 15 and a mark in
// colour 1, and a 30 x 32 tile map of the page, marks on four of its rows), and one picture record for rows 1 and 3 with a
// route-2 record of row 1's (the same picture at night); their hold time 120 frames.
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

// The picture: its image parts (64 tiles each, packed), its 30 x 20 tile map and the colours
// of bank 0 by day (rows 1 and 3) and by night (row 1 on route 2).
constexpr u32 kTestCartPicturePalette = 0x08FC5000;
constexpr u32 kTestCartPicturePaletteNight = 0x08FC5020;
constexpr u32 kTestCartPictureTsa = 0x08FC5100;
constexpr u32 kTestCartPictureParts = 0x08FC6000;   // 0x800 for each part
constexpr int kTestCartPicturePartCount = 10;
// The character endings' cards: the frame's colours (banks 12-13), its packed tiles, the
// screen's borders and the solo and paired windows and nameplates (tile maps).
constexpr u32 kTestCartEndingFramePalette = 0x08FC2000;
constexpr u32 kTestCartEndingFrameImage = 0x08FC2100;
constexpr u32 kTestCartEndingBorders = 0x08FC2400;
constexpr u32 kTestCartSoloEndingWindow = 0x08FC3000;
constexpr u32 kTestCartSoloEndingNameplate = 0x08FC3800;
constexpr u32 kTestCartPairedEndingNameplates = 0x08FC3A00;
constexpr u32 kTestCartPairedEndingWindow = 0x08FC4000;
