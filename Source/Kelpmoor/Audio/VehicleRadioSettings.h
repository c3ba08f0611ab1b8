#pragma once
// The vehicle radio's design: the dial of six stations (five themed ones with their own music folders and
// the local one, which relays the station of the region's theme), the theme of each region, the tuning of
// each track, the levels, fades and muffle of playback, the tune sound, the keys and the radio panel's
// placement on the HUD.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/RadioRecords.h"

class UInputAction;
class USoundBase;
class USoundClass;
class UTexture2D;

// The theme a region's radio plays, a row of Content/Data/DT_RadioRegionThemes.
struct FRadioRegionThemeRow
{
    KP_STRUCT(FRadioRegionThemeRow)

    FName RegionId = NAME_None;
    ERadioTheme Theme = ERadioTheme::Country;
};

class UVehicleRadioSettings : public UDeveloperSettings
{
    KP_CLASS(UVehicleRadioSettings, UDeveloperSettings)

public:
    UVehicleRadioSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    // The dial, in order.
    TArray<FRadioStationDefinition> Stations;
    // Tuned when the player's settings name no station.
    FName DefaultStationId = FName("KerbsideLocal");
    // The theme of each region; a region missing here (and out of town) has DefaultRegionTheme.
    TMap<FName, ERadioTheme> RegionThemes;
    ERadioTheme DefaultRegionTheme = ERadioTheme::Country;
    // A new region must hold this long before the radio follows it, s.
    float RegionSettleSeconds = 4.f;
    // Least time between two region-driven track changes, s.
    float MinSecondsBetweenRegionRetunes = 25.f;
    // Per-track tuning by asset name; a track without a row plays at DefaultTrackGainDb.
    TArray<FRadioTrackTuning> Tracks;
    float DefaultTrackGainDb = -6.f;
    // The radio's overall level.
    float BaseVolume = 0.8f;
    TSoftObjectPtr<USoundClass> RadioSoundClass;
    // Factor while the mentor speaks over the radio.
    float ChatterDuckVolume = 0.45f;
    // Muffled (low-passed and a little quieter) while the camera is outside the cab.
    bool bMuffleOutsideCab = true;
    float OutsideCabLowPassHz = 8000.f;
    float OutsideCabVolume = 0.85f;
    // Crossfade into the next track; fade on tuning, skipping and switching; crossfade on a region change, s.
    float TrackCrossfadeSeconds = 1.2f;
    float StationFadeSeconds = 0.45f;
    float RegionFadeSeconds = 1.6f;
    // The click of the dial.
    TSoftObjectPtr<USoundBase> TuneSound;
    float TuneSoundVolume = 0.3f;
    // The radio's keys, bound by the player controller.
    TSoftObjectPtr<UInputAction> NextStationAction;
    TSoftObjectPtr<UInputAction> PreviousStationAction;
    TSoftObjectPtr<UInputAction> PowerAction;
    TSoftObjectPtr<UInputAction> VolumeUpAction;
    TSoftObjectPtr<UInputAction> VolumeDownAction;
    TSoftObjectPtr<UInputAction> RadioScreenAction;
    // The key hint on the radio face.
    FString ControlsHint = TEXT("[ , ] prev   [ . ] next   [ / ] on-off   [ - ][ = ] volume   [ F2 ] radio");
    TSoftObjectPtr<UTexture2D> RadioImage;
    // The radio panel's distance from the screen edges, the height of the side positions (share of the
    // screen height), the gap kept to other panels (px) and how long it stays expanded after a change (s).
    FVector2D HUDEdgeMargin = FVector2D(20, 20);
    float HUDSideHeight = 0.62f;
    float HUDClearGap = 12.f;
    float HUDExpandedSeconds = 6.f;
};
