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
