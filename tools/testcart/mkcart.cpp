// Writes the test cartridge and the source that tells the test program its digest.
//
//   mkcart OUT.hlv OUT_identity.cpp
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "port/sha1.h"
#include "tools/testcart/testcart.h"
#include "tools/testcart/cart_opening.h"
#include "tools/testcart/cart_worldmap.h"
#include "tools/testcart/cart_wmsprites.h"
#include "tools/testcart/cart_ekrhit.h"
#include "tools/testcart/cart_efxcmd.h"
#include "tools/testcart/cart_longspells.h"
#include "tools/testcart/cart_tomes.h"
#include "tools/testcart/cart_spellfx.h"
#include "tools/testcart/cart_lvupstaff.h"
#include "tools/testcart/cart_dragon.h"
#include "tools/testcart/cart_triangle.h"
#include "tools/testcart/cart_ekrvariants.h"
#include "tools/testcart/cart_spellrun.h"
#include "tools/testcart/cart_variantsrun.h"
#include "tools/testcart/cart_prepfog.h"
#include "tools/testcart/cart_banimrows.h"

// Every feature's data, written in this order.
static const TestCartSection kSections[] = {
    {"header", WriteTestCartHeader},
    {"relocation words", WriteTestCartRelocWords},
    {"BIOS streams", WriteTestCartBiosStreams},
    {"sine table", WriteTestCartSinLookup},
    {"chapter assets", WriteTestCartChapterAssets},
    {"map animations", WriteTestCartMapAnims},
    {"sound songs", WriteTestCartSound},
    {"music-control songs", WriteTestCartDummySongs},
    {"text palettes", WriteTestCartTextPalettes},
    {"menus and target selection", WriteTestCartMenus},
    {"sprite animations, battle-animation frames, splines and trap effects", WriteTestCartAnims},
    {"map-unit sprites and scripted movement", WriteTestCartMu},
    {"standing map sprites and widescreen strips", WriteTestCartSms},
    {"dialogue, portraits, help boxes and icons", WriteTestCartTalk},
    {"UI and system widgets and screen effects", WriteTestCartWidgets},
    {"battle rounds, actions, arena and supports", WriteTestCartCombat},
    {"target lists, hazards, item use and staff effects", WriteTestCartCombatRules},
    {"event engine and flow commands", WriteTestCartEvents},
    {"trigger lists, quotes, map effects and banners", WriteTestCartTriggers},
    {"computer player scripts, scores and item use", WriteTestCartAi},
    {"conversation backgrounds of the event commands", WriteTestCartEvcmda},
    {"map interface graphics", WriteTestCartMapUi},
    {"map battle animations", WriteTestCartBanim},
    {"boot screens, opening and intro monologue", WriteTestCartOpening},
    {"save menu graphics", WriteTestCartSaveMenu},
    {"map HUD and stat screen graphics", WriteTestCartHud},
    {"title screen art", WriteTestCartTitle},
    {"chapter titles, the chapter intro and the game-over screen", WriteTestCartChapterIntro},
    {"class reel", WriteTestCartClassReel},
    {"guide sprite sheet", WriteTestCartGuide},
    {"battle scene (after the battle-animation frames)", WriteTestCartEkr},
    {"world-map art and event tables", WriteTestCartWorldMap},
    {"world-map figure art", WriteTestCartWmSprites},
    {"send-to-convoy menus", WriteTestCartPrepItems},
    {"preparations' base menu sprites and formation cursor", WriteTestCartPrepMenu},
    {"the pick screen's help prompt", WriteTestCartPrepHelp},
    {"ending records", WriteTestCartEndings},
    {"battle scene hit effects", WriteTestCartEkrHit},
    {"battle scene hit texts and platform sprites", WriteTestCartEkrHitFx},
    {"battle effects of the animation commands and flying weapons", WriteTestCartEfxCmd},
    {"longer spells", WriteTestCartLongSpells},
    {"tome spells", WriteTestCartTomes},
    {"status staves, weapon and breath members, rings, light tome and song", WriteTestCartSpellFx},
    {"battle scene level-up effects and staves", WriteTestCartLvupStaff},
    {"battle scene dragon modes", WriteTestCartDragon},
    {"battle scene triangle attack", WriteTestCartTriangle},
    {"battle scene variants: the arena, the class reel's spells", WriteTestCartEkrVariants},
    {"spell runs of test chapter 9: the caster's row and the fire tome", WriteTestCartSpellRun},
    {"battle-scene variants of test chapter 12: the dragon modes' rows", WriteTestCartVariantsRun},
    {"unit and item screens' gold box", WriteTestCartScreens},
    {"test chapter 16's event record (the preparations under fog)", WriteTestCartPrepFog},
    {"battle-animation rows: the class reel's caster, the transforming dragon, platform 20", WriteTestCartBanimRows},
    {"world-map node colours and the skirmish title", WriteTestCartWmColours},
    {"world-map cursor sheet and castle icons", WriteTestCartWmMisc},
};

static bool WriteFile(const std::string& path, const void* data, size_t length) {
    std::string tmp = path + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data, 1, length, f) == length;
    ok = (fclose(f) == 0) && ok;
    return ok && rename(tmp.c_str(), path.c_str()) == 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: mkcart OUT.hlv OUT_identity.cpp\n");
        return 2;
    }
    // Each section writes into a copy of the image so far; a byte that an earlier section
    // set and a later one changes means two features claim one place of the image. The one
    // exception is the chapter asset table, the image's shared index: a later section may
    // point an entry at data of its own. The table's end is a guess: entry 236 onward holds
    // the world map's event table.
    std::vector<u8> image(kTestCartSize, 0), next;
    std::vector<const char*> owner(kTestCartSize, nullptr);
    const u32 assetTable = kTestCartChapterAssetTable - kTestCartBase, assetTableEnd = assetTable + 4 * 236;
    int clashes = 0;
    for (const TestCartSection& s : kSections) {
        next = image;
        s.write(next.data());
        for (u32 i = 0; i < kTestCartSize; i++) {
            if (next[i] == image[i]) continue;
            if (owner[i] && !(i >= assetTable && i < assetTableEnd) && clashes++ < 8)
                fprintf(stderr, "mkcart: 0x%08X is written by \"%s\" and by \"%s\"\n",
                        (unsigned)(kTestCartBase + i), owner[i], s.name);
            owner[i] = s.name;
        }
        image.swap(next);
    }
    if (clashes) {
        fprintf(stderr, "mkcart: %d bytes of the image are claimed twice\n", clashes);
        return 1;
    }

    Sha1Ctx ctx;
    Sha1Init(&ctx);
    Sha1Add(&ctx, image.data(), image.size());
    char digest[41];
    Sha1Hex(&ctx, digest);

    std::string source = "// Generated by mkcart. Do not edit.\n#include \"port/memmap.h\"\n\n"
                         "extern \"C\" const char gPortRomSha1Text[41] = \"" + std::string(digest) + "\";\n";
    if (!WriteFile(argv[1], image.data(), image.size()) || !WriteFile(argv[2], source.data(), source.size())) {
        fprintf(stderr, "mkcart: cannot write its outputs: %s\n", strerror(errno));
        return 1;
    }
    printf("mkcart: %s, %u bytes, SHA-1 %s\n", argv[1], (unsigned)image.size(), digest);
    return 0;
}
