/*
 * Fills the radio's design values from data tables and fixed asset paths, and lists them as
 * editable properties. The constructor reads the stations, the track tuning and the region themes
 * through FSettingsTable, turning the theme rows into a map. The registrar names those same tables
 * with a callback that asks for the class default object. Sounds, keys and the image are held as
 * soft paths, so building the settings loads none of them.
 */
#include "Kelpmoor/Audio/VehicleRadioSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Render/Texture2D.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(UVehicleRadioSettings)
KP_PROPERTY(Stations, Editable)
KP_PROPERTY(DefaultStationId, Editable)
KP_PROPERTY(RegionThemes, Editable)
KP_PROPERTY(DefaultRegionTheme, Editable)
KP_PROPERTY(RegionSettleSeconds, Editable)
KP_PROPERTY(MinSecondsBetweenRegionRetunes, Editable)
KP_PROPERTY(Tracks, Editable)
KP_PROPERTY(DefaultTrackGainDb, Editable)
KP_PROPERTY(BaseVolume, Editable)
KP_PROPERTY(RadioSoundClass, Editable)
KP_PROPERTY(ChatterDuckVolume, Editable)
KP_PROPERTY(bMuffleOutsideCab, Editable)
KP_PROPERTY(OutsideCabLowPassHz, Editable)
KP_PROPERTY(OutsideCabVolume, Editable)
KP_PROPERTY(TrackCrossfadeSeconds, Editable)
KP_PROPERTY(StationFadeSeconds, Editable)
KP_PROPERTY(RegionFadeSeconds, Editable)
KP_PROPERTY(TuneSound, Editable)
KP_PROPERTY(TuneSoundVolume, Editable)
KP_PROPERTY(NextStationAction, Editable)
KP_PROPERTY(PreviousStationAction, Editable)
KP_PROPERTY(PowerAction, Editable)
KP_PROPERTY(VolumeUpAction, Editable)
KP_PROPERTY(VolumeDownAction, Editable)
KP_PROPERTY(RadioScreenAction, Editable)
KP_PROPERTY(ControlsHint, Editable)
KP_PROPERTY(RadioImage, Editable)
KP_PROPERTY(HUDEdgeMargin, Editable)
KP_PROPERTY(HUDSideHeight, Editable)
KP_PROPERTY(HUDClearGap, Editable)
KP_PROPERTY(HUDExpandedSeconds, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FRadioRegionThemeRow)
KP_PROPERTY(RegionId, Editable)
KP_PROPERTY(Theme, Editable)
KP_END_STRUCT()

namespace
{
// The callback does no reading of its own: it asks for the default object, and the constructor
// below does the work. A table read there belongs in this list too.
const FSettingsTable::FRegistrar GVehicleRadioTables({TEXT("DT_RadioStations"), TEXT("DT_RadioTracks"),
                                                      TEXT("DT_RadioRegionThemes")},
                                                     [] { GetDefault<UVehicleRadioSettings>(); });

// Handed to the theme table's read as its row check, so region ids are judged by the region
// settings' own rule.
FString RadioCheckRegion(const FRadioRegionThemeRow& Row)
{
    return URegionSettings::CheckRegionReference(TEXT("RegionId"), Row.RegionId);
}

// Wraps a path without loading the asset. The part before the dot is the package, the part after
// it the object inside.
template <typename T> TSoftObjectPtr<T> Soft(const char* Path)
{
    return TSoftObjectPtr<T>(FSoftObjectPath(Path));
}
} // namespace

// Fields not assigned here keep the values given in the header.
UVehicleRadioSettings::UVehicleRadioSettings()
{
    // The stations and the tracks' tuning live in Content/Data (DT_RadioStations, DT_RadioTracks).
    Stations = FSettingsTable::Read<FRadioStationDefinition>(TEXT("DT_RadioStations"), "StationId");
    // RebuildStations in the radio subsystem hands these rows to each track entry it makes, along
    // with the fallback gain.
    Tracks = FSettingsTable::Read<FRadioTrackTuning>(TEXT("DT_RadioTracks"), "AssetName");

    // Each region's theme lives in Content/Data (DT_RadioRegionThemes).
    for (const FRadioRegionThemeRow& Row :
         FSettingsTable::Read<FRadioRegionThemeRow>(TEXT("DT_RadioRegionThemes"), "RegionId", RadioCheckRegion))
        RegionThemes.Add(Row.RegionId, Row.Theme);

    // Stays a path until the subsystem starts its first track or runs its audit.
    RadioSoundClass = Soft<USoundClass>("/Game/Audio/SC_Radio.SC_Radio");
    TuneSound = Soft<USoundBase>("/Game/SFX/Generated/Radio_SquelchIn.Radio_SquelchIn");
    NextStationAction = Soft<UInputAction>("/Game/Input/IA_RadioNext.IA_RadioNext");
    PreviousStationAction = Soft<UInputAction>("/Game/Input/IA_RadioPrevious.IA_RadioPrevious");
    PowerAction = Soft<UInputAction>("/Game/Input/IA_RadioPower.IA_RadioPower");
    VolumeUpAction = Soft<UInputAction>("/Game/Input/IA_RadioVolumeUp.IA_RadioVolumeUp");
    VolumeDownAction = Soft<UInputAction>("/Game/Input/IA_RadioVolumeDown.IA_RadioVolumeDown");
    RadioScreenAction = Soft<UInputAction>("/Game/Input/IA_RadioScreen.IA_RadioScreen");
    RadioImage = Soft<UTexture2D>("/Game/UI/HUD/T_VehicleRadio.T_VehicleRadio");
}
