// Map weather: snow, snowstorm, rain, sandstorm and flames particles in the low sprite
// section, the blue backdrop gradient, the flames' red palette gradient and the clouds.
#pragma once
#include "port/types.h"

enum WeatherId {
    WEATHER_NONE = 0, WEATHER_SNOW = 1, WEATHER_SNOWSTORM = 2, WEATHER_BLUE = 3,
    WEATHER_RAIN = 4, WEATHER_FLAMES = 5, WEATHER_SANDSTORM = 6, WEATHER_CLOUDS = 7,
};
constexpr int kWeatherCount = 8;

// One particle (positions 8.8 fixed point).
struct WeatherParticle {
    s16 xPosition;
    s16 yPosition;
    s16 xSpeed;
    s16 ySpeed;
    u8 gfxIndex;
    u8 typeId;
    u8 pad[2];
};
static_assert(sizeof(WeatherParticle) == 12);
constexpr int kWeatherParticleCount = 64;

// The particle speeds: {x speed, y speed, sprite kind} per row.
struct WeatherSpeedRow {
    s16 xSpeed;
    s16 ySpeed;
    u16 kind;
};
static_assert(sizeof(WeatherSpeedRow) == 6);
extern const WeatherSpeedRow gWeatherSpeedTable[16];

// The blue gradient: one backdrop colour per line of the map's height.
constexpr int kWeatherGradientLines = 320;
// The flames' gradient: this many red steps of palettes 7-10.
constexpr int kFlamesGradientSteps = 4;
constexpr int kFlamesFirstLine = 95, kFlamesLastLine = 158;

// Cartridge assets of the weather images (LZ77 images, 16-colour palettes). Their places in
// the supported image are still to be checked against it; an image whose first word is 0 is
// not unpacked.
constexpr u32 kRomImgSnowstorm = 0x085A2A48;
constexpr u32 kRomImgSandstorm = 0x085A2AD0;
constexpr u32 kRomImgFlames = 0x085A2B9C;
constexpr u32 kRomPalFlames = 0x085A2C40;
constexpr u32 kRomImgClouds = 0x085A2C60;
constexpr u32 kRomPalClouds = 0x085A3900;

void SetWeather(int weather);
void AllocWeatherParticles(int weather);
void WfxInit();
void WfxVSync();
void WfxUpdate();
// The secondary HBlank handlers of the blue and flames weathers.
void WfxBlueHBlank();
void WfxFlamesHBlank();
// Rebuilds the flames' gradient from the palette buffer.
void WfxFlamesInitGradientPublic();
