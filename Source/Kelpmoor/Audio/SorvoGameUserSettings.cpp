/*
 * Keeps the player's options within their permitted ranges and answers questions that depend on
 * several of them. Volumes share one lookup from category to field, minimap filters live in a bit
 * mask, and the radio HUD's place is worked out against the minimap's. The setters only change
 * this object; of the methods here, only ApplyFirstRunGraphicsDefaults saves, so other changes
 * need a save by the caller.
 */
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/UI/HUD/VehicleRadioHUDWidget.h"
#include "Kelpmoor/World/GraphicsDetailSettings.h"

KP_BEGIN_CLASS(USorvoGameUserSettings)
KP_PROPERTY(MasterVolume, Plain)
KP_PROPERTY(MusicVolume, Plain)
KP_PROPERTY(AmbientVolume, Plain)
KP_PROPERTY(VehicleVolume, Plain)
KP_PROPERTY(EffectsVolume, Plain)
KP_PROPERTY(UIVolume, Plain)
KP_PROPERTY(AircraftVolume, Plain)
KP_PROPERTY(ViewDistanceScale, Plain)
KP_PROPERTY(PropDetail, Plain)
KP_PROPERTY(bSmallPropShadows, Plain)
KP_PROPERTY(TreeQuality, Plain)
KP_PROPERTY(ResolutionScalePercent, Plain)
KP_PROPERTY(GraphicsDefaultsVersion, Plain)
KP_PROPERTY(MinimapHiddenCategoryMask, Plain)
KP_PROPERTY(bMinimapEnabled, Plain)
KP_PROPERTY(MinimapCorner, Plain)
KP_PROPERTY(bCollectionRouteEnabled, Plain)
KP_PROPERTY(RouteBinWasteTypeMask, Plain)
KP_PROPERTY(bRouteLitter, Plain)
KP_PROPERTY(bRouteScrap, Plain)
KP_PROPERTY(AreaStatusRadiusMetres, Plain)
KP_PROPERTY(bShowEndOfDaySummary, Plain)
KP_PROPERTY(bRadioChatter, Plain)
KP_PROPERTY(bChaseCamera, Plain)
KP_PROPERTY(bReversingGuides, Plain)
KP_PROPERTY(bTemperatureFahrenheit, Plain)
KP_PROPERTY(bAutumnLeaves, Plain)
KP_PROPERTY(Currency, Plain)
KP_PROPERTY(RadioStationId, Plain)
KP_PROPERTY(bRadioOn, Plain)
KP_PROPERTY(RadioVolume, Plain)
KP_PROPERTY(bRadioHUDEnabled, Plain)
KP_PROPERTY(RadioHUDPosition, Plain)
KP_END_CLASS()

USorvoGameUserSettings::USorvoGameUserSettings() = default;

// Null when the engine's settings object is of another class, so callers check the result.
USorvoGameUserSettings* USorvoGameUserSettings::Get()
{
    return Cast<USorvoGameUserSettings>(UGameUserSettings::GetGameUserSettings());
}

// Applies the project's starting graphics once and returns true only on the call that did so.
// GraphicsDefaultsVersion is the marker that turns later calls away.
bool USorvoGameUserSettings::ApplyFirstRunGraphicsDefaults()
{
    if (GraphicsDefaultsVersion >= 1)
    {
        return false;
    }
    // Raised before SaveSettings so that the marker is stored with the values it stands for;
    // otherwise a later start could overwrite the player's own choices.
    GraphicsDefaultsVersion = 1;
    const UGraphicsDetailSettings* Detail = GetDefault<UGraphicsDetailSettings>();
    // Set before the resolution scale, so the stored percentage has the last word whatever the
    // quality level brings with it.
    SetOverallScalabilityLevel(Detail->FirstRunQualityLevel);
    // Clamped before the cast, so a configured 7 becomes 2 rather than an enum value outside the
    // range.
    PropDetail = EPropDetailLevel(FMath::Clamp(Detail->FirstRunPropDetail, 0, 2));
    ResolutionScalePercent = FMath::Clamp(ResolutionScalePercent, 50, 100);
    SetResolutionScaleNormalized(float(ResolutionScalePercent) / 100.f);
    ApplyNonResolutionSettings();
    SaveSettings();
    return true;
}

// The base class resets first, so the values below win where both touch the same setting.
// GraphicsDefaultsVersion is not reset here, so this body does not bring the first-run step back.
void USorvoGameUserSettings::SetToDefaults()
{
    Super::SetToDefaults();
    ResetVolumesToDefaults();
    ViewDistanceScale = 1.f;
    PropDetail = EPropDetailLevel::Medium;
    bSmallPropShadows = false;
    TreeQuality = ETreeQuality::Simple;
    ResolutionScalePercent = 100;
    MinimapHiddenCategoryMask = GetDefaultMinimapHiddenCategoryMask();
    bMinimapEnabled = true;
    MinimapCorner = EMinimapCorner::TopRight;
    AreaStatusRadiusMetres = 150.f;
    bShowEndOfDaySummary = true;
    bRadioChatter = true;
    Currency = ESorvoCurrency::Pounds;
    RadioStationId = NAME_None;
    bRadioOn = true;
    RadioVolume = 0.8f;
    ResetRadioHUDToDefaults();
}

// Puts the stored percentage into effect without saving it. A stored 30 is raised to 50 and passed
// on as 0.5, and 75 becomes 0.75.
void USorvoGameUserSettings::ApplyResolutionScale()
{
    ResolutionScalePercent = FMath::Clamp(ResolutionScalePercent, 50, 100);
    SetResolutionScaleNormalized(float(ResolutionScalePercent) / 100.f);
    ApplyNonResolutionSettings();
}

FText USorvoGameUserSettings::GetCategoryDisplayText(EGameVolumeCategory Category)
{
    switch (Category)
    {
    // Translations are found by namespace and key, so changing a key detaches the text from its
    // existing translations.
    case EGameVolumeCategory::Master: return NSLOCTEXT("Options", "VolMaster", "Master Volume");
    case EGameVolumeCategory::Music: return NSLOCTEXT("Options", "VolMusic", "Music");
    case EGameVolumeCategory::Ambient: return NSLOCTEXT("Options", "VolAmbient", "Background Ambience");
    case EGameVolumeCategory::Vehicle: return NSLOCTEXT("Options", "VolVehicle", "Vehicle & Engine");
    case EGameVolumeCategory::Effects: return NSLOCTEXT("Options", "VolEffects", "Sound Effects");
    case EGameVolumeCategory::UI: return NSLOCTEXT("Options", "VolUI", "Menu & Progress Sounds");
    case EGameVolumeCategory::Aircraft: return NSLOCTEXT("Options", "VolAircraft", "Aircraft Volume");
    default: return FText::GetEmpty();
    }
}

// The one mapping from category to field, used for both reading and writing. A category without a
// case here yields null, which makes GetVolume return 1 and SetVolume do nothing.
float* USorvoGameUserSettings::VolumeField(EGameVolumeCategory Category)
{
    switch (Category)
    {
    case EGameVolumeCategory::Master: return &MasterVolume;
    case EGameVolumeCategory::Music: return &MusicVolume;
    case EGameVolumeCategory::Ambient: return &AmbientVolume;
    case EGameVolumeCategory::Vehicle: return &VehicleVolume;
    case EGameVolumeCategory::Effects: return &EffectsVolume;
    case EGameVolumeCategory::UI: return &UIVolume;
    case EGameVolumeCategory::Aircraft: return &AircraftVolume;
    default: return nullptr;
    }
}

float USorvoGameUserSettings::GetVolume(EGameVolumeCategory Category) const
{
    // The cast lets this const getter share VolumeField; the field is only read through it.
    const float* Field = const_cast<USorvoGameUserSettings*>(this)->VolumeField(Category);
    return Field ? *Field : 1.f;
}

void USorvoGameUserSettings::SetVolume(EGameVolumeCategory Category, float Volume)
{
    // A volume of 1.4 is stored as 1 and -0.2 as 0.
    if (float* Field = VolumeField(Category))
    {
        *Field = FMath::Clamp(Volume, 0.f, 1.f);
    }
}

void USorvoGameUserSettings::ResetVolumesToDefaults()
{
    MasterVolume = MusicVolume = AmbientVolume = VehicleVolume = EffectsVolume = UIVolume = AircraftVolume = 1.f;
}

void USorvoGameUserSettings::SetViewDistanceScale(float Scale)
{
    // Keeps the scale between a quarter and five times normal, so 0.1 is stored as 0.25.
    ViewDistanceScale = FMath::Clamp(Scale, 0.25f, 5.f);
}

void USorvoGameUserSettings::SetAreaStatusRadiusMetres(float Metres)
{
    AreaStatusRadiusMetres = FMath::Clamp(Metres, 50.f, 1000.f);
}

bool USorvoGameUserSettings::IsMinimapCategoryShown(EMinimapCategory Category) const
{
    // The remainder keeps the shift inside the 32-bit mask. Categories 32 apart would share a bit,
    // as 1 and 33 do.
    const int32 Bit = int32(Category) % 32;
    // A set bit means hidden, so an empty mask shows every category. Category 3 is tested against
    // the value 8.
    return (MinimapHiddenCategoryMask & (1 << Bit)) == 0;
}

void USorvoGameUserSettings::SetMinimapCategoryShown(EMinimapCategory Category, bool bShown)
{
    const int32 Bit = int32(Category) % 32;
    if (bShown)
    {
        // Clears this category's bit and leaves the others: showing category 2 turns a mask of 12
        // into 8.
        MinimapHiddenCategoryMask &= ~(1 << Bit);
    }
    else
    {
        // Setting a bit that is already set changes nothing, so hiding twice is harmless.
        MinimapHiddenCategoryMask |= (1 << Bit);
    }
}

int32 USorvoGameUserSettings::ResetMinimapFiltersToDefaults()
{
    MinimapHiddenCategoryMask = GetDefaultMinimapHiddenCategoryMask();
    return MinimapHiddenCategoryMask;
}

// The answer changes with the minimap's switch and corner, so it has to be asked again after
// either changes.
bool USorvoGameUserSettings::IsRadioHUDPositionAvailable(ERadioHUDPosition Position) const
{
    return UVehicleRadioHUDWidget::IsPositionClearOfMinimap(Position, bMinimapEnabled, MinimapCorner);
}

// Resolves the position on each call and leaves RadioHUDPosition untouched, so the player's choice
// survives a minimap that is temporarily in its way.
ERadioHUDPosition USorvoGameUserSettings::GetAdjustedRadioHUDPosition() const
{
    return UVehicleRadioHUDWidget::ResolveHUDPosition(RadioHUDPosition, bMinimapEnabled, MinimapCorner);
}

// Also called by SetToDefaults. The position is stored without a check against the minimap, which
// GetAdjustedRadioHUDPosition takes into account when read.
void USorvoGameUserSettings::ResetRadioHUDToDefaults()
{
    bRadioHUDEnabled = true;
    RadioHUDPosition = ERadioHUDPosition::LeftSide;
}
