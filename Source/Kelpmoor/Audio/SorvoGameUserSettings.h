#pragma once
// The player's options: volumes, view distance and detail, minimap and route, HUD and radio choices.
#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

KP_ENUM(EGameVolumeCategory, uint8, Master, Music, Ambient, Vehicle, Effects, UI, Aircraft)
KP_ENUM(EPropDetailLevel, uint8, Low, Medium, High)
KP_ENUM(ETreeQuality, uint8, Simple, Detailed)

class USorvoGameUserSettings : public UGameUserSettings
{
    KP_CLASS(USorvoGameUserSettings, UGameUserSettings)

public:
    USorvoGameUserSettings();

    // The engine's user settings when they are ours, else null.
    static USorvoGameUserSettings* Get();

    float MasterVolume = 1.f;
    float MusicVolume = 1.f;
    float AmbientVolume = 1.f;
    float VehicleVolume = 1.f;
    float EffectsVolume = 1.f;
    float UIVolume = 1.f;
    float AircraftVolume = 1.f;
    float ViewDistanceScale = 1.f;
    EPropDetailLevel PropDetail = EPropDetailLevel::Medium;
    bool bSmallPropShadows = false;
    ETreeQuality TreeQuality = ETreeQuality::Simple;
    int32 ResolutionScalePercent = 100;
    int32 GraphicsDefaultsVersion = 0;
    int32 MinimapHiddenCategoryMask = GetDefaultMinimapHiddenCategoryMask();
    bool bMinimapEnabled = true;
    EMinimapCorner MinimapCorner = EMinimapCorner::TopRight;
    bool bCollectionRouteEnabled = false;
    // Bit t = EWasteType t; -1 = all.
    int32 RouteBinWasteTypeMask = -1;
    bool bRouteLitter = true;
    bool bRouteScrap = true;
    float AreaStatusRadiusMetres = 150.f;
    bool bShowEndOfDaySummary = true;
    bool bRadioChatter = true;
    bool bChaseCamera = true;
    bool bReversingGuides = true;
    bool bTemperatureFahrenheit = false;
    bool bAutumnLeaves = true;
    ESorvoCurrency Currency = ESorvoCurrency::Pounds;
    FName RadioStationId;
    bool bRadioOn = true;
    float RadioVolume = 0.8f;
    bool bRadioHUDEnabled = true;
    ERadioHUDPosition RadioHUDPosition = ERadioHUDPosition::LeftSide;

    // The minimap categories hidden on a new installation: CollectionPoints alone (8192).
    static constexpr int32 GetDefaultMinimapHiddenCategoryMask() { return 1 << int32(EMinimapCategory::CollectionPoints); }

    // Once per installation (graphics defaults version 0): first-run quality, prop detail and the clamped
    // resolution scale, then applies and saves; false (and nothing changed) when it ran before.
    bool ApplyFirstRunGraphicsDefaults();
    // The engine's reset, then the options back to a new installation's, except the collection route and
    // its filters, the chase camera, reversing guides, temperature unit, autumn leaves and the graphics
    // defaults version.
    void SetToDefaults() override;
    // Clamps the resolution scale to 50..100 %, hands it to the engine and applies the other settings.
    void ApplyResolutionScale();

    static FText GetCategoryDisplayText(EGameVolumeCategory Category);
    // 1.0 for a value outside the seven categories.
    float GetVolume(EGameVolumeCategory Category) const;
    // Clamped to 0..1; other category values are ignored.
    void SetVolume(EGameVolumeCategory Category, float Volume);
    void ResetVolumesToDefaults();
    float GetViewDistanceScale() const { return ViewDistanceScale; }
    // Clamped to 0.25..5.
    void SetViewDistanceScale(float Scale);
    float GetAreaStatusRadiusMetres() const { return AreaStatusRadiusMetres; }
    // Clamped to 50..1000 m.
    void SetAreaStatusRadiusMetres(float Metres);

    bool IsMinimapCategoryShown(EMinimapCategory Category) const;
    void SetMinimapCategoryShown(EMinimapCategory Category, bool bShown);
    int32 ResetMinimapFiltersToDefaults();

    // Always true with the minimap off; otherwise false when the radio would share the minimap's side.
    bool IsRadioHUDPositionAvailable(ERadioHUDPosition Position) const;
    // The stored position, or the nearest one that does not clash with a shown minimap.
    ERadioHUDPosition GetAdjustedRadioHUDPosition() const;
    void ResetRadioHUDToDefaults();

protected:
    float* VolumeField(EGameVolumeCategory Category);
};
