// The test cartridge's small battle effects of the animation commands and the flying weapons:
// hand axe, arrow, javelins, freeze background and sprite, cast glow, dust clouds, ground dust, sword
// swing, spinning shield and capes, at the places the game reads them; what the game names only
// by symbol lies in the area below (rows in the campaign's assets.txt).
#pragma once
#include "port/types.h"

constexpr u32 kTestCartEfxCmdArea = 0x08F68000;
constexpr u32 kTestCartEfxCmdAreaEnd = 0x08F70000;
// Sprite frames (12-byte entries ended by 1), 0x40 apart.
constexpr u32 kTestCartEfxCmdFrames = kTestCartEfxCmdArea;
constexpr u32 kTestCartEfxArrowFrameLeft = kTestCartEfxCmdFrames + 0x000;   // points right
constexpr u32 kTestCartEfxArrowFrameRight = kTestCartEfxCmdFrames + 0x040;  // points left
constexpr u32 kTestCartEfxJavelinFrameLeft = kTestCartEfxCmdFrames + 0x080;
constexpr u32 kTestCartEfxJavelinFrameRight = kTestCartEfxCmdFrames + 0x0C0;
constexpr u32 kTestCartEfxPuffFrame = kTestCartEfxCmdFrames + 0x100;        // one 16 x 16 sprite, tile 0
constexpr u32 kTestCartEfxAxeFrame = kTestCartEfxCmdFrames + 0x140;         // the same at chest height
// The sprites drawn from the unit's own sheet use the scene's unit frames (cart_ekr.h).
// Scripts the game names only by symbol, 0x20 apart: the sword swing's 8, the dust clouds' 6,
// the capes' 14 (pair 1 right lies at the game's own place).
constexpr u32 kTestCartEfxCmdScripts = kTestCartEfxCmdArea + 0x400;
constexpr u32 kTestCartAnimScrHurtmut = kTestCartEfxCmdScripts;             // 00 OBJ1 R, L, OBJ2 R, L; 01 ...
constexpr u32 kTestCartAnimScrSunakemuri = kTestCartEfxCmdScripts + 0x100;  // OBJ1 L, R, OBJ2 L, R, OBJ3 L, R
constexpr u32 kTestCartAnimScrMantBatabata = kTestCartEfxCmdScripts + 0x200; // pair 1 L, 2 R, 2 L, ... 7 L
constexpr u32 kTestCartAnimScrMantBatabata1R = 0x085F1BD8;
// The backgrounds' pointer arrays and maps (LZ77, 30 x 20).
constexpr u32 kTestCartTsaLut1EfxMagfcastBG = kTestCartEfxCmdArea + 0x800;   // 6 words
constexpr u32 kTestCartTsaLut2EfxMagfcastBG = kTestCartEfxCmdArea + 0x820;   // 16 words
constexpr u32 kTestCartTsaLutEfxChillEffectBG = kTestCartEfxCmdArea + 0x860; // 3 words
constexpr u32 kTestCartEfxCmdMaps = kTestCartEfxCmdArea + 0x1000;            // 0x400 apart
constexpr u32 kTestCartPalTeonoOBJ = 0x085DA05C;
constexpr u16 kTestCartArrowColour = 0x7FFF;       // colour 1 of the arrow's palette: its head
constexpr u16 kTestCartChillBgRed = 28;            // the freeze palettes' red (their blue comes from it)

void WriteTestCartEfxCmd(u8* image);
