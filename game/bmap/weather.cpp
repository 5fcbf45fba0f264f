// Map weather. Snow, snowstorm, rain, sandstorm and flames keep 64 particles that drift over
// a 256 x 256 pixel field and are pushed into the low sprite section, half of them each
// VBlank; blue colours the backdrop per line; flames also redden the lower screen's map
// palettes per line; clouds are one wide sprite whose image is shifted part by part.
#include "game/bmap/weather.h"
#include "game/bmap/bmmap.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/gamectrl.h"
#include "game/engine/util.h"
#include "port/bios.h"
#include "port/hlv_globals.h"
#include "port/hlv_map.h"
#include "port/log.h"
#include "port/ramfunc.h"

#include <cstring>

// Speeds in 1/256 pixel per VBlank a particle moves (each particle moves every other VBlank)
// and the particle image.
const WeatherSpeedRow gWeatherSpeedTable[16] = {
    {-0x10, 0x60, 0}, {0x08, 0x70, 0}, {-0x18, 0x80, 1}, {0x10, 0x90, 0},
    {-0x08, 0xA0, 1}, {0x18, 0x68, 0}, {0x00, 0x78, 1}, {-0x20, 0x88, 0},
    {0x20, 0x98, 1}, {-0x0C, 0xA8, 0}, {0x0C, 0x64, 1}, {-0x04, 0x74, 0},
    {0x04, 0x84, 1}, {-0x14, 0x94, 0}, {0x14, 0xA4, 1}, {0x00, 0xB0, 0},
};

// How each particle weather uses the table: a wind added to the x speed, the speeds scaled
// (in sixteenths), the images it chooses among and its depth layers (which move against the
// camera at different rates).
struct ParticleKind {
    s16 wind;
    s8 xMul, yMul;
    u8 images;
    u8 layers;
    u16 attr2;   // the images' first tile, palette and priority
};
// Object VRAM for the weather images and the sprite palette they use; snow and rain drops
// are tiles of the map UI graphics.
constexpr u32 kWfxObjVram = 0x06014000;
constexpr u16 kWfxObjTile = (kWfxObjVram - 0x06010000) / 32;
constexpr u16 kUiParticleTile = 3 * 32 + 14;
constexpr int kWfxObjPalette = 3;
constexpr u16 kParticleAttr2 = kWfxObjPalette << 12 | 0x0800;   // priority 2
static const ParticleKind kParticleKinds[kWeatherCount] = {
    {0, 0, 0, 0, 0, 0},                                       // none
    {0, 16, 16, 2, 3, kParticleAttr2 | kUiParticleTile},      // snow
    {-0x600, 16, 40, 2, 1, kParticleAttr2 | kWfxObjTile},     // snowstorm: blown sideways
    {0, 0, 0, 0, 0, 0},                                       // blue
    {0, 4, 96, 1, 1, kParticleAttr2 | (kUiParticleTile + 2)}, // rain
    {0, 8, -24, 3, 1, kParticleAttr2 | kWfxObjTile},          // flames: rising
    {-0x800, 16, 8, 2, 1, kParticleAttr2 | kWfxObjTile},      // sandstorm
    {0, 0, 0, 0, 0, 0},                                       // clouds
};

// The depth layers of snow move against the camera at 12/16, 16/16 and 20/16 of its x.
static const u8 kSnowLayerRate[3] = {12, 16, 20};

// One 8 x 8 sprite per particle image (the kind's first tile + 0, 1, 2).
static const u16 sSprite_Particle[3][4] = {
    {1, 0x0000, 0x0000, 0},
    {1, 0x0000, 0x0000, 1},
    {1, 0x0000, 0x0000, 2},
};

// ---- Particles ----

static int Weather() { return gPlaySt.chapterWeatherId; }

static bool HasParticles(int weather) {
    return weather == WEATHER_SNOW || weather == WEATHER_SNOWSTORM || weather == WEATHER_RAIN ||
           weather == WEATHER_FLAMES || weather == WEATHER_SANDSTORM;
}

void AllocWeatherParticles(int weather) {
    switch (weather) {
    case WEATHER_SNOW:
    case WEATHER_SNOWSTORM:
    case WEATHER_RAIN:
    case WEATHER_SANDSTORM: InitOam(32); break;
    case WEATHER_FLAMES: InitOam(16); break;
    default: InitOam(0); break;
    }
}

static void SeedParticles(int weather) {
    const ParticleKind& kind = kParticleKinds[weather];
    for (int i = 0; i < kWeatherParticleCount; i++) {
        WeatherParticle* p = &gWeatherParticles[i];
        u32 r = AdvanceGetLCGRNValue();
        const WeatherSpeedRow& row = gWeatherSpeedTable[r & 15];
        p->xPosition = (s16)(r >> 16);
        p->yPosition = (s16)AdvanceGetLCGRNValue();
        p->xSpeed = (s16)(kind.wind + row.xSpeed * kind.xMul / 16);
        p->ySpeed = (s16)(row.ySpeed * kind.yMul / 16);
        p->gfxIndex = (u8)(kind.images ? row.kind % kind.images : 0);
        p->typeId = (u8)(kind.layers > 1 ? i % kind.layers : 0);
        p->pad[0] = p->pad[1] = 0;
    }
}

// The screen row a particle is drawn at, and its image for flames: higher flames are smaller.
static int ParticleImage(const WeatherParticle* p, int screenY) {
    if (Weather() != WEATHER_FLAMES) return p->gfxIndex;
    return screenY < 96 ? 2 : screenY < 128 ? 1 : 0;
}

static void PushParticles() {
    int weather = Weather();
    int first = (GetGameClock() & 1) ? kWeatherParticleCount / 2 : 0;
    int cameraX = gBmSt.cameraX, cameraY = gBmSt.cameraY;
    // Each VBlank fills the low sprite section afresh.
    gOamLoPutIt = gOam;
    int room = GetPrimaryOAMSize();
    int pushed = 0;
    for (int i = first; i < first + kWeatherParticleCount / 2; i++) {
        WeatherParticle* p = &gWeatherParticles[i];
        p->xPosition = (s16)(p->xPosition + p->xSpeed);
        p->yPosition = (s16)(p->yPosition + p->ySpeed);
        int camera = weather == WEATHER_SNOW ? cameraX * kSnowLayerRate[p->typeId % 3] / 16 : cameraX;
        int x = ((u16)p->xPosition >> 8) - camera;
        int y = ((u16)p->yPosition >> 8) - cameraY;
        x &= 0xFF;
        y &= 0xFF;
        if (weather == WEATHER_FLAMES && (y < 64 || y >= 160)) continue;
        if (pushed >= room) break;
        CallARM_PushToPrimaryOAM(x, y, sSprite_Particle[ParticleImage(p, y)], kParticleKinds[weather].attr2);
        pushed++;
    }
    // Sprites left over from the last push are moved off the screen.
    for (u16* entry = static_cast<u16*>(gOamLoPutIt); entry < gOam + 4 * room; entry += 4) {
        entry[0] = 0x00A0;
        entry[1] = 0;
    }
}

// ---- Blue backdrop gradient ----

constexpr u32 kPalRamBackdrop = 0x05000000;

static void InitBlueGradient() {
    for (int i = 0; i < kWeatherGradientLines; i++) gWfxBlueGradient[i] = (u16)((31 - i / 10) << 10);
}

void WfxBlueHBlank() {
    int line = REG_VCOUNT;
    if (line >= 160) line = 0;
    int index = gBmSt.cameraY / 2 + line + 1;
    *HlvPtr<u16>(kPalRamBackdrop) = index >= 0 && index < kWeatherGradientLines ? gWfxBlueGradient[index] : 0;
}

// ---- Flames ----

constexpr int kFlamesFirstPalette = 7;
constexpr int kFlamesPalettes = 4;
constexpr int kFlamesColors = kFlamesPalettes * 16;
constexpr int kFlamesBandLines = (kFlamesLastLine - kFlamesFirstLine + 1) / kFlamesGradientSteps;   // 16
constexpr u32 kPalRamFlames = kPalRamBackdrop + kFlamesFirstPalette * 32;

// Palettes 7-10 with red raised by 2 per step (at most 31), one copy per band of lines.
static void BuildFlamesGradient() {
    const u16* source = gPaletteBuffer + kFlamesFirstPalette * 16;
    for (int step = 0; step < kFlamesGradientSteps; step++) {
        u16* dest = gWfxFlamesGradient + step * kFlamesColors;
        int add = 2 * (step + 1);
        for (int c = 0; c < kFlamesColors; c++) {
            int red = (source[c] & 0x1F) + add;
            dest[c] = (u16)((source[c] & ~0x1F) | (red > 31 ? 31 : red));
        }
    }
}

// For the screens that fade the map in (the chapter intro): the gradient from the palettes as
// they are now.
void WfxFlamesInitGradientPublic() { BuildFlamesGradient(); }

void WfxFlamesHBlank() {
    int line = REG_VCOUNT;
    if (line >= kFlamesFirstLine && line <= kFlamesLastLine) {
        if ((line - kFlamesFirstLine) % kFlamesBandLines != 0) return;
        int step = (line - kFlamesFirstLine) / kFlamesBandLines;
        memcpy(HlvPtr<void>(kPalRamFlames), gWfxFlamesGradient + step * kFlamesColors, kFlamesColors * 2);
    } else if (line == kFlamesLastLine + 1) {
        // The upper screen keeps the map's own colours.
        memcpy(HlvPtr<void>(kPalRamFlames), gPaletteBuffer + kFlamesFirstPalette * 16, kFlamesColors * 2);
    }
}

// ---- Clouds ----

// The image: four parts of 8 x 4 tiles side by side (a 256 x 32 pixel strip), laid out in
// rows of 32 tiles as in object VRAM.
constexpr int kCloudParts = 4;
constexpr int kCloudPartTiles = 8;
constexpr int kCloudRows = 4;
constexpr int kCloudRowBytes = 32 * 32;
constexpr int kCloudLayer = 14;
constexpr int kCloudPalette = 4;
constexpr int kCloudScrollDivisor = 5;
static_assert(kCloudRows * kCloudRowBytes == sizeof(gWfxCloudImage));

// Four 64 x 32 sprites (shape 1 wide, size 3).
static const u16 sSprite_Clouds[] = {
    4,
    0x4000, 0xC000, 0,
    0x4000, 0xC040, 8,
    0x4000, 0xC080, 16,
    0x4000, 0xC0C0, 24,
};

// Rotates every pixel row of one part 4 pixels (two bytes of 4-bit pixels) to the left.
static void ShiftCloudPart(int part) {
    for (int row = 0; row < kCloudRows * 8; row++) {
        u8* base = gWfxCloudImage + (row / 8) * kCloudRowBytes + part * kCloudPartTiles * 32 + (row % 8) * 4;
        u8 line[kCloudPartTiles * 4];
        for (int t = 0; t < kCloudPartTiles; t++) memcpy(line + 4 * t, base + 32 * t, 4);
        u8 head[2] = {line[0], line[1]};
        memmove(line, line + 2, sizeof(line) - 2);
        line[sizeof(line) - 2] = head[0];
        line[sizeof(line) - 1] = head[1];
        for (int t = 0; t < kCloudPartTiles; t++) memcpy(base + 32 * t, line + 4 * t, 4);
    }
}

static void CloudsVSync() {
    int phase = GetGameClock() & 7;
    if (phase == 7) CpuFastSet(gWfxCloudImage, HlvPtr<void>(kWfxObjVram), sizeof(gWfxCloudImage) / 4);
    else if ((phase & 1) == 0) ShiftCloudPart(phase / 2);
}

static void CloudsUpdate() {
    PutSprite(kCloudLayer, 0, -gBmSt.cameraY / kCloudScrollDivisor, sSprite_Clouds,
              kCloudPalette << 12 | 0x0800 | kWfxObjTile);
}

// ---- Set-up and steps ----

static void LoadWeatherImage(u32 image) {
    if (HlvPtr<const u32>(image)[0] != 0) Decompress(HlvPtr<const void>(image), HlvPtr<void>(kWfxObjVram));
}

static void LoadCloudImage() {
    const void* image = HlvPtr<const void>(kRomImgClouds);
    if (*static_cast<const u32*>(image) == 0) return;
    // The work table ends where the gradients begin.
    if (GetDataSize(image) > sizeof(gWfxCloudImage)) {
        PORT_LOG_LIMITED(1, "[bmap] the cloud image unpacks to 0x%X bytes; its table holds 0x%X: no clouds\n",
                         GetDataSize(image), (u32)sizeof(gWfxCloudImage));
        return;
    }
    Decompress(image, gWfxCloudImage);
}

void WfxInit() {
    int weather = Weather();
    SetSecondaryHBlankHandler(nullptr);
    if (weather >= kWeatherCount) {
        PORT_LOG_LIMITED(4, "[bmap] WfxInit: weather %d is none of the eight; no weather\n", weather);
        InitOam(0);
        return;
    }
    AllocWeatherParticles(weather);
    if (HasParticles(weather)) SeedParticles(weather);
    switch (weather) {
    case WEATHER_SNOWSTORM: LoadWeatherImage(kRomImgSnowstorm); break;
    case WEATHER_SANDSTORM: LoadWeatherImage(kRomImgSandstorm); break;
    case WEATHER_BLUE:
        InitBlueGradient();
        SetSecondaryHBlankHandler(WfxBlueHBlank);
        break;
    case WEATHER_FLAMES:
        LoadWeatherImage(kRomImgFlames);
        CopyToPaletteBuffer(HlvPtr<const void>(kRomPalFlames), 0x200 + kWfxObjPalette * 32, 32);
        UnpackChapterMapPalette();
        BuildFlamesGradient();
        SetSecondaryHBlankHandler(WfxFlamesHBlank);
        break;
    case WEATHER_CLOUDS:
        memset(gWfxCloudImage, 0, sizeof(gWfxCloudImage));
        LoadCloudImage();
        CopyToPaletteBuffer(HlvPtr<const void>(kRomPalClouds), 0x200 + kCloudPalette * 32, 32);
        break;
    default: break;
    }
}

void SetWeather(int weather) {
    gPlaySt.chapterWeatherId = (u8)weather;
    WfxInit();
}

void WfxVSync() {
    int weather = Weather();
    if (HasParticles(weather)) PushParticles();
    if (weather == WEATHER_FLAMES) BuildFlamesGradient();
    else if (weather == WEATHER_CLOUDS) CloudsVSync();
}

void WfxUpdate() {
    if (Weather() == WEATHER_CLOUDS) CloudsUpdate();
}
