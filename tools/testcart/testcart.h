// The project's own test cartridge: a 16 MiB image with the supported header and, at the
// addresses each feature reads, small data of the project's own making for its tests.
#pragma once
#include <vector>
#include "port/types.h"

constexpr u32 kTestCartSize = 0x1000000;
constexpr u32 kTestCartBase = 0x08000000;

// Writes one feature's data into the image (indexed from the cartridge base).
typedef void (*TestCartWriter)(u8* image);

struct TestCartSection {
    const char* name;
    TestCartWriter write;
};

// Little-endian stores at a handheld cartridge address.
void CartPut32(u8* image, u32 address, u32 value);
void CartPut16(u8* image, u32 address, u16 value);
void CartPutBytes(u8* image, u32 address, const void* data, u32 length);

// The words the relocation tests read (their rows are in test-relocs.txt).
constexpr u32 kTestRelocReplaced = 0x080D7930;     // holds 0x08654320, pointed at host data
constexpr u32 kTestRelocRamRight = 0x080D7934;     // holds 0x0202BCB0, a RAM row already right
constexpr u32 kTestRelocMismatch = 0x080D7938;     // holds 0x12345678, the table expects another word
constexpr u32 kTestRelocAddend = 0x080D793C;       // holds 0x08654330, host data + 8
constexpr u32 kTestRelocCode = 0x080D7940;         // holds 0x08654340, host code
constexpr u32 kTestRelocSameTarget = 0x080D7944;   // holds 0x08654350, same target as the first row

void WriteTestCartHeader(u8* image);
void WriteTestCartRelocWords(u8* image);

// The last 8 bytes of the image: an LZ77 stream that runs past the end of the cartridge.
constexpr u32 kTestCartTruncatedLZ77 = kTestCartBase + kTestCartSize - 8;
void WriteTestCartBiosStreams(u8* image);

// The sine table of the rotation routines.
constexpr u32 kTestCartSinLookup = 0x080D751C;
void WriteTestCartSinLookup(u8* image);

// The chapter asset table and the test campaign's chapter assets (cart_chapters.cpp): two
// maps (chapter 0, 20 x 12; chapter 1, 15 x 10) on one tileset of 11 metatiles, chapter 0's
// map changes and event record with its trap lists. Entry 0 of the table is null.
constexpr u32 kTestCartChapterAssetTable = 0x088B363C;
constexpr u32 kTestCartChapterAssets = 0x08A00000;
enum TestCartChapterAsset : u8 {
    kTestAssetMapT00 = 1,          // LZ77
    kTestAssetMapChangesT00 = 2,   // ids 0 (the wall, 2 x 2) and 1 (the door)
    kTestAssetEventsT00 = 3,       // slot 8 the traps, slot 9 the difficult-mode traps
    kTestAssetTiles1 = 4,          // LZ77, 44 tiles: the 11 metatiles' pictures
    kTestAssetTiles2 = 5,          // LZ77, 4 tiles: a plain metatile's
    kTestAssetPalette = 6,         // 10 palettes, plain: kTestMapPalette, the 6th fogged
    kTestAssetTileConfig = 7,      // LZ77, 0x2400 bytes
    kTestAssetMapT01 = 8,          // LZ77
    kTestAssetMapChangesT01 = 9,   // an empty list
    kTestAssetEventsT01 = 10,      // no traps
    kTestAssetEventsT04 = 40,      // chapter 4 (the preparations chapter): no traps
    kTestAssetEventsT09 = 49,      // chapter 9 (the spell runs): no traps
    kTestAssetEventsT13 = 63,      // chapter 13 (the spell cycle): no traps
    kTestAssetEventsT08 = 48,      // chapter 8 (the arena run): no traps
    kTestAssetMapT08 = 65,         // LZ77, chapter 8's map (15 x 10) with the arena square
    kTestAssetEventsT07 = 47,      // chapter 7 (the route's end): no traps
    kTestAssetEventsT14 = 64,      // chapter 14 (the class choice): no traps
    kTestAssetEventsT38 = 83,      // chapter 56 (the route's closing chapter): no traps
    kTestAssetEventsT12 = 62,      // chapter 12 (the battle scene's variants): no traps
    kTestAssetEventsT11 = 61,      // chapter 11 (the battle hit runs): no traps
};
// Chapter 8's own data (the arena run) lies in 0x08ED8000-0x08EDFFFF: its map, then its
// event record (tools/testcart/cart_triggers.cpp).
constexpr u32 kTestCartScreensArea = 0x08ED8000;
constexpr u32 kTestCartScreensAreaEnd = 0x08EE0000;
// The shops' and the arena's gold box (cart_screens.cpp), behind them in that area.
void WriteTestCartScreens(u8* image);
#include "tools/testcart/cart_wmcolours.h"
#include "tools/testcart/cart_wmmisc.h"
// Metatile n of the test tileset has the tile words 4n .. 4n + 3 (top-left, top-right,
// bottom-left, bottom-right); the forest's top-right one is also flipped (0x400). Metatile 0
// is blank and no map uses it: the game blanks its four tiles whenever no scene talks on the
// map (RegisterTilesetBlankTiles), as a tileset's first metatile is.
enum TestCartMetatile : u8 {
    kTestTileBlank = 0, kTestTilePlain = 1, kTestTileForest = 2, kTestTileWall = 3,
    kTestTileDoor = 4, kTestTileChest = 5, kTestTileRoof = 6, kTestTileFort = 7, kTestTileWater = 8,
    kTestTileVillageGate = 9, kTestTileArena = 10,
};
constexpr int kTestTileCount = 11;
// Their terrains.
constexpr u8 kTestTileTerrain[kTestTileCount] = {0, 1, 12, 27, 30, 33, 34, 13, 21, 3, 8};
// The map's colours: 0 unused, grass 1-2, leaves 3-4, bark 5, water 6-7, stone 8-9, wood 10,
// gold 11, roof 12-13, outline 14, foam 15; the fogged squares' palette (bank 11) the same
// at half brightness (TestMapFoggedColour). The first pixel of each metatile's top-left tile is
// kTestTileFirstColour.
constexpr u16 kTestMapPalette[16] = {0x0000, 0x1ACC, 0x1628, 0x1163, 0x1606, 0x0CEC, 0x5924, 0x724A,
                                     0x316B, 0x5294, 0x1572, 0x1ADC, 0x14D6, 0x0C6E, 0x0C63, 0x739C};
constexpr u16 TestMapFoggedColour(int k) { return (u16)((kTestMapPalette[k] >> 1) & 0x3DEF); }
constexpr u8 kTestTileFirstColour[kTestTileCount] = {0, 1, 1, 8, 8, 1, 13, 1, 6, 13, 1};
// Little-endian LZ77 stream (the BIOS format, displacements of at least 2 so that the VRAM
// variant unpacks it too).
std::vector<u8> CartLZ77(const u8* data, u32 length);
// The data packed with CartLZ77 at `address`, refusing to run into what follows (mkcart stops
// when it is longer than `room`); the next 4-byte boundary after it (cart_spellrun.cpp).
u32 CartPutPacked(u8* image, u32 address, const std::vector<u8>& data, u32 room);
void WriteTestCartChapterAssets(u8* image);

// The sound driver's test song set (cart_sound.cpp): the music-player table, the song
// table, a voice group with a looped sample and PSG voices, and these songs. The song table
// has kTestSongCount rows (0x08224470-0x08225D2F); the data it points at lies behind it.
constexpr u32 kTestSoundSample = 0x08226000;       // looped 32-sample sine, key 60 at 13,379 Hz
constexpr u32 kTestSoundSampleSize = 32;
constexpr u32 kTestSoundVoices = 0x08226040;       // 0 sample, 1 square 1, 2 square 2, 3 noise
constexpr u8 kTestSongMain = 0;        // player 0: a held note, pattern calls, a PSG track
constexpr u8 kTestSongEffect = 1;      // player 2 (priority checked): noise effect, priority 10
constexpr u8 kTestSongLow = 2;         // player 2: priority 5
constexpr u8 kTestSongEqual = 3;       // player 2: priority 10
constexpr u8 kTestSongMainKey = 60;    // the held note of the main song's first track
constexpr u32 kTestSongMainHeldTicks = 96;
void WriteTestCartSound(u8* image);

// The text palettes (cart_text.cpp), 16 colours each. Colour 0 is not 0, so that the font
// set-up clearing it shows. The system text: shadow 1, 2 and ink 3 white, 4-6 grey, 7-9
// blue, 10-12 gold, 13-15 green, for a dark window; the talk text dark ink on the light
// bubble; the green text a pulse of sixteen greens.
constexpr u32 kTestCartPalText = 0x0859EF00;
constexpr u32 kTestCartPalTalkText = 0x0859EF20;
constexpr u32 kTestCartPalGreenText = 0x0859EFC0;
constexpr u16 kTestCartPalTextColours[16] = {0x0421, 0x1084, 0x4A52, 0x7FFF, 0x0C63, 0x318C, 0x5AD6, 0x2000, 0x5D08, 0x7EB5,
                                            0x0109, 0x1A1C, 0x1F7F, 0x0100, 0x1648, 0x2BEA};
constexpr u16 kTestCartPalTalkTextColours[16] = {0x0421, 0x5AD6, 0x318C, 0x0842, 0x6B5A, 0x4210, 0x2108, 0x6F7B, 0x5D08, 0x4000,
                                                0x4F5F, 0x0C7B, 0x000F, 0x3BEE, 0x0280, 0x0100};
constexpr u16 TestCartPalTextColour(int k) { return kTestCartPalTextColours[k & 15]; }
constexpr u16 TestCartPalTalkTextColour(int k) { return kTestCartPalTalkTextColours[k & 15]; }
// Green k of the pulse: from dark to light.
constexpr u16 TestCartPalGreenTextColour(int k) { return (u16)((12 + k) << 5 | (2 + k / 2) | (2 + k / 2) << 10); }
void WriteTestCartTextPalettes(u8* image);

// The music-control test songs (cart_songs.cpp): song table rows kTestSongFirstDummy up to
// kTestSongCount - 1, each with its own header on player row 1 (BGM2), one silent track
// that loops for ever.
constexpr int kTestSongCount = 792;
constexpr int kTestSongFirstDummy = 4;
constexpr u32 kTestSongDummyHeaders = 0x08228000;   // 16 bytes a song
constexpr u32 kTestSongDummyTrack = 0x0822C000;
// The test campaign's two tunes take two of these rows (header and tracks at
// kTestSongTunes): row 33, the test chapter's player-phase song, a march on the sampled
// voice, square 1 and noise; row 10, the opening conversation's song, a slow tune on square 2
// over the sampled voice. Both loop for ever on BGM2 as the other rows do.
constexpr int kTestSongChapterTune = 33;
constexpr int kTestSongTalkTune = 10;
constexpr u32 kTestSongTunes = 0x08238000;
constexpr u32 kTestSongTunesEnd = 0x08238400;
void WriteTestCartDummySongs(u8* image);

// The menu engine's test definitions (cart_menus.cpp): a menu of three items (the second
// hidden) and a target selection, their callback words relocated to the TestCart* callbacks
// of test_reloc_targets.cpp. They lie in the test cartridge's own area, clear of the game's
// menu and selection records.
constexpr u32 kTestCartMenuDef = 0x08E80000;
constexpr u32 kTestCartMenuItems = 0x08E80034;
constexpr u32 kTestCartSelectInfo = 0x08E80100;
constexpr u32 kTestCartMenuLabels = 0x08E80140;   // three strings, 8 bytes apart
// The words the image holds before relocation.
constexpr u32 kTestCartWordItemUsable = 0x08071001;
constexpr u32 kTestCartWordItemHidden = 0x08071011;
constexpr u32 kTestCartWordItemSelect = 0x08071021;
constexpr u32 kTestCartWordItemSwitchIn = 0x08071031;
constexpr u32 kTestCartWordMenuInit = 0x08071041;
constexpr u32 kTestCartWordMenuEnd = 0x08071051;
constexpr u32 kTestCartWordMenuB = 0x08071061;
constexpr u32 kTestCartWordMenuR = 0x08071071;
constexpr u32 kTestCartWordMenuHelpBox = 0x08071081;
constexpr u32 kTestCartWordSelectInit = 0x08071091;
constexpr u32 kTestCartWordSelectEnd = 0x080710A1;
constexpr u32 kTestCartWordSelectSwitchIn = 0x080710B1;
constexpr u32 kTestCartWordSelectSwitchOut = 0x080710C1;
constexpr u32 kTestCartWordSelectSelect = 0x080710D1;
constexpr u32 kTestCartWordSelectCancel = 0x080710E1;
// The interface sounds: each a short blip on a square voice, on a sound-effect player row
// of its own while there are rows (2 to 8), then round again.
constexpr int kTestCartUiSongCount = 22;
constexpr u16 kTestCartUiSongs[kTestCartUiSongCount] = {102, 103, 104, 106, 107, 90,  92,  101, 105, 108, 109,
                                                        111, 112, 113, 115, 116, 118, 120, 121, 128, 185, 791};
constexpr int TestCartUiSongRow(int i) { return 2 + i % 7; }
// Their headers (12 bytes each) and their one-track blips, behind the campaign's tunes.
constexpr u32 kTestCartUiSongHeaders = 0x08238400;
constexpr u32 kTestCartUiSongTracks = 0x08238600;   // behind the 22 headers
void WriteTestCartMenus(u8* image);

// What the relocated callbacks note: code << 8 | argument (the list index of a menu item, the
// unit index of a target), in call order.
enum TestCartCall : u32 {
    kTestCartCallItemSelect = 1,
    kTestCartCallItemSwitchIn = 2,
    kTestCartCallMenuInit = 3,
    kTestCartCallMenuEnd = 4,
    kTestCartCallMenuB = 5,
    kTestCartCallMenuR = 6,
    kTestCartCallMenuHelpBox = 7,
    kTestCartCallSelectInit = 8,
    kTestCartCallSelectEnd = 9,
    kTestCartCallSelectSwitchIn = 10,
    kTestCartCallSelectSwitchOut = 11,
    kTestCartCallSelectSelect = 12,
    kTestCartCallSelectCancel = 13,
};
constexpr int kTestCartCallLogSize = 32;
extern "C" u32 gTestCartCallLog[kTestCartCallLogSize];
extern "C" u32 gTestCartCallCount;
// The result the select, B and cancel callbacks answer.
extern "C" u8 gTestCartCallResult;


// The test chapter's map animations (cart_mapanim.cpp): a tile-animation list of two
// entries (two tiles each, of distinct patterns) and a palette-animation list of two
// entries, at chapter asset indices 11 and 12 (chapter 0's mapTileAnimAssetIndex and
// mapPaletteAnimAssetIndex).
constexpr u8 kTestAssetTileAnimT00 = 11;
constexpr u8 kTestAssetPalAnimT00 = 12;
constexpr u32 kTestCartMapAnims = 0x08A40000;
constexpr u16 kTestTileAnimFrames[2] = {6, 9};
constexpr u16 kTestTileAnimBytes = 64;
constexpr u8 kTestPalAnimFrames[2] = {5, 7};
constexpr u8 kTestPalAnimCount = 4;
constexpr u8 kTestPalAnimFirst = 7 * 16 + 1;
// Byte k of tile-animation entry e's graphics is kTestTileAnimByte + e * 16 + k % 16; colour
// k of palette-animation entry e is kTestPalAnimColor + e * 0x100 + k.
constexpr u8 kTestTileAnimByte = 0x40;
constexpr u16 kTestPalAnimColor = 0x1000;
void WriteTestCartMapAnims(u8* image);

// Later features' data, each in its own cart_<feature>.cpp with its constants in
// cart_<feature>.h. Data that no address of the game's places lies in the feature's own
// area of the image, given in its header.
#include "tools/testcart/cart_anims.h"
#include "tools/testcart/cart_mu.h"
#include "tools/testcart/cart_sms.h"
#include "tools/testcart/cart_talk.h"
#include "tools/testcart/cart_widgets.h"
#include "tools/testcart/cart_combat.h"
#include "tools/testcart/cart_combatrules.h"
#include "tools/testcart/cart_events.h"
#include "tools/testcart/cart_triggers.h"
#include "tools/testcart/cart_ai.h"
#include "tools/testcart/cart_evcmda.h"

// The map interface's graphics at the game's places (cart_mapui.cpp).
constexpr u32 kTestCartLimitViewSquares = 0x08A02C34;   // five 128-byte frames, then the full square
constexpr u32 kTestCartPalLimitViewBlue = 0x08A02F34;   // 47 colours each
constexpr u32 kTestCartPalLimitViewRed = 0x08A02F94;
constexpr u32 kTestCartPalLimitViewGreen = 0x08A02FF4;
constexpr u32 kTestCartTsaForecastStandard = 0x085A09A8;
constexpr u32 kTestCartTsaForecastExtended = 0x085A0AEC;
constexpr u32 kTestCartForecastX2x4Gfx = 0x085A0C80;
constexpr u32 kTestCartForecastX2x4Pal = 0x085A0D2C;
constexpr u32 kTestCartTsaStealWindow = 0x085A0D4C;
constexpr u32 kTestCartUiFramePaletteA = 0x085B6BB4;    // B, C and D follow, 32 bytes apart
constexpr u32 kTestCartImgPhaseChangeUnk = 0x0859F020;
constexpr u32 kTestCartImgPhaseChangePlayer = 0x0859F3F8;
constexpr u32 kTestCartPalPhaseChangePlayer = 0x0859FA2C;
constexpr u32 kTestCartImgPhaseChangeEnemy = 0x0859FA4C;
constexpr u32 kTestCartPalPhaseChangeEnemy = 0x085A0068;
constexpr u32 kTestCartImgPhaseChangeOther = 0x085A0088;
constexpr u32 kTestCartPalPhaseChangeOther = 0x085A0698;
constexpr u32 kTestCartImgPhaseChangeSquares = 0x085A06D8;
constexpr u32 kTestCartObjUiGfx = 0x0859E8E0;       // LZ77, the map's interface sprites (18 x 4 tiles)
constexpr u32 kTestCartObjUiPalette = 0x0859ED70;   // their two sprite palettes
void WriteTestCartMapUi(u8* image);
// The menus' hand picture: pixel (x, y) of its 16 x 16, 0 see-through, 1 its fill, 2 its edge.
int TestCartMenuHandPixel(int x, int y);
#include "tools/testcart/cart_banim.h"
#include "tools/testcart/cart_savemenu.h"
// The map HUD's and the stat screen's graphics (cart_hud.cpp): the fixed places the game
// names, and this section's own area for the window frames and palettes that have none
// (the campaign's assets.txt gives them by symbol).
constexpr u32 kTestCartHudArea = 0x08A28000;
constexpr u32 kTestCartHudAreaEnd = 0x08A30000;
constexpr u32 kTestCartTsaTerrainBox = 0x08A28000;
constexpr u32 kTestCartTsaTerrainBoxBallistae = 0x08A28080;
constexpr u32 kTestCartTsaTerrainLabels = 0x08A28100;
constexpr u32 kTestCartTsaTerrainObstacleLabels = 0x08A28120;
constexpr u32 kTestCartTsaTerrainObstacleFullHp = 0x08A28140;
constexpr u32 kTestCartTsaMinimugBox = 0x08A28160;
constexpr u32 kTestCartTsaGoalBoxOneLine = 0x08A28200;
constexpr u32 kTestCartTsaGoalBoxTwoLines = 0x08A28280;
constexpr u32 kTestCartTsaBurstMiddle = 0x08A28320;
constexpr u32 kTestCartPalPlayerInterfaceBlue = 0x08A28380;
constexpr u32 kTestCartPalPlayerInterfaceRed = 0x08A283A0;
constexpr u32 kTestCartPalPlayerInterfaceGreen = 0x08A283C0;
void WriteTestCartHud(u8* image);

// The title screen's art at its own places (cart_title.cpp, game/ui/title.h: 0x08AA7760 to
// 0x08AB21D8).
void WriteTestCartTitle(u8* image);
#include "tools/testcart/cart_opening.h"
#include "tools/testcart/cart_chapterintro.h"

// The class reel's art (0x08A301B0-0x08A37320).
void WriteTestCartClassReel(u8* image);
// The guide's sprite sheet and its palette (0x08FD8000-0x08FD8FFF; assets.txt names them).
constexpr u32 kTestCartGuideImg = 0x08FD8000;
constexpr u32 kTestCartGuidePal = 0x08FD8E00;
void WriteTestCartGuide(u8* image);
#include "tools/testcart/cart_ekr.h"

// The send-to-convoy menus (cart_prepitems.cpp; 0x0859D0AC-0x0859D0F3 and its own area
// 0x08E70000-0x08E7FFFF).
void WriteTestCartPrepItems(u8* image);
// The preparations' base menu sprites and the formation cursor (cart_prepmenu.cpp;
// 0x08EE8000-0x08EEFFFF).
void WriteTestCartPrepMenu(u8* image);
// The pick screen's help prompt (cart_prephelp.cpp; 0x08EEB000-0x08EEBFFF).
void WriteTestCartPrepHelp(u8* image);
void WriteTestCartEndings(u8* image);
void WriteTestCartEkrHitFx(u8* image);
