/*
 * Registers the weather tunables as editable properties and fills in the defaults that come from
 * data tables and asset paths; the plain numbers keep the defaults given in the header. The
 * constructor reads the profiles and the seasonal odds and stores the assets as soft paths, so
 * none of them is loaded until a user of the settings asks for it. FindProfile then serves lookups
 * by weather type.
 */
#include "Kelpmoor/World/WeatherSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/MaterialParameterCollection.h"

KP_BEGIN_CLASS(UWeatherSettings)
KP_PROPERTY(bEnableWeather, Editable)
KP_PROPERTY(Profiles, Editable)
KP_PROPERTY(TransitionSeconds, Editable)
KP_PROPERTY(SeasonalWeather, Editable)
KP_PROPERTY(RainGripMultiplier, Editable)
KP_PROPERTY(RainBrakeMultiplier, Editable)
KP_PROPERTY(RainDrops, Editable)
KP_PROPERTY(RainRadiusCm, Editable)
KP_PROPERTY(SplashesPerSecond, Editable)
KP_PROPERTY(SprayMinSpeedMph, Editable)
KP_PROPERTY(RainSunMultiplier, Editable)
KP_PROPERTY(FogDensityMultiplier, Editable)
KP_PROPERTY(FogMinDensity, Editable)
KP_PROPERTY(FogSunMultiplier, Editable)
KP_PROPERTY(BinGustIntervalSeconds, Editable)
KP_PROPERTY(BinGustChance, Editable)
KP_PROPERTY(BinGustRadiusCm, Editable)
KP_PROPERTY(BinSpillFraction, Editable)
KP_PROPERTY(WindDebris, Editable)
KP_PROPERTY(SnowFlakes, Editable)
KP_PROPERTY(SnowSunMultiplier, Editable)
KP_PROPERTY(WeatherParameters, Editable)
KP_PROPERTY(RainLoop, Editable)
KP_PROPERTY(WindLoop, Editable)
KP_PROPERTY(ThunderSound, Editable)
KP_PROPERTY(ThunderIntervalSeconds, Editable)
KP_PROPERTY(WiperSound, Editable)
KP_PROPERTY(BinBlownOverSound, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT_DERIVED(FSeasonWeatherRow, FSeasonWeatherOdds)
KP_PROPERTY(Season, Editable)
KP_END_STRUCT()

namespace {
// The callback only fetches the default settings object, whose constructor is what reads both
// named tables. A further table read there belongs in this list too.
const FSettingsTable::FRegistrar GWeatherTables({TEXT("DT_WeatherProfiles"), TEXT("DT_SeasonalWeather")},
                                                [] { GetDefault<UWeatherSettings>(); });
} // namespace

UWeatherSettings::UWeatherSettings()
{
    // Each weather's odds, length and arrival message live in Content/Data (DT_WeatherProfiles).
    Profiles = FSettingsTable::Read<FWeatherProfile>(TEXT("DT_WeatherProfiles"), "Type");
    // Each season's odds live in Content/Data (DT_SeasonalWeather), one row a season, kept in season
    // order.
    for (const FSeasonWeatherRow& Row : FSettingsTable::Read<FSeasonWeatherRow>(TEXT("DT_SeasonalWeather"), "Season"))
    {
        // Rows may come in any order and the array only grows: if the row of season 3 comes first
        // it makes four entries, and row 0 later fills its place. A season without a row keeps
        // default odds if a later season has one; a repeated season takes its last row.
        SeasonalWeather.SetNum(FMath::Max(SeasonalWeather.Num(), int32(Row.Season) + 1));
        // Only the odds are kept; the row's Season is dropped because the index now carries it.
        SeasonalWeather[int32(Row.Season)] = Row;
    }
    WeatherParameters = FSoftObjectPath(TEXT("/Game/Materials/Weather/MPC_Weather.MPC_Weather"));
    RainLoop = FSoftObjectPath(TEXT("/Game/SFX/Generated/Amb_Rain_Loop.Amb_Rain_Loop"));
    WindLoop = FSoftObjectPath(TEXT("/Game/SFX/Generated/Amb_Wind_Loop.Amb_Wind_Loop"));
    ThunderSound = FSoftObjectPath(TEXT("/Game/SFX/Generated/Amb_Thunder.Amb_Thunder"));
    WiperSound = FSoftObjectPath(TEXT("/Game/SFX/Generated/Wiper_Swish.Wiper_Swish"));
    BinBlownOverSound = FSoftObjectPath(TEXT("/Game/SFX/Bin_Hit.Bin_Hit"));
}

const FWeatherProfile* UWeatherSettings::FindProfile(EWeatherType Type) const
{
    // The result points into Profiles, so it must not be held across a change to that array.
    return Profiles.FindByPredicate([Type](const FWeatherProfile& Profile) { return Profile.Type == Type; });
}
