#include "Engine/Config/GameUserSettings.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Paths.h"
#include "Engine/Object/Archive.h"

KP_BEGIN_CLASS(UGameUserSettings)
KP_PROPERTY(OverallScalabilityLevel, Plain)
KP_PROPERTY(FrameRateLimit, Plain)
KP_PROPERTY(bUseVSync, Plain)
KP_PROPERTY(ResolutionScaleNormalized, Plain)
KP_PROPERTY(ResolutionSizeX, Plain)
KP_PROPERTY(ResolutionSizeY, Plain)
KP_PROPERTY(Version, Plain)
KP_END_CLASS()

namespace {
UClass*& SettingsClass()
{
    static UClass* Class = nullptr;
    return Class;
}

UGameUserSettings*& LiveSettings()
{
    static UGameUserSettings* Settings = nullptr;
    return Settings;
}
} // namespace

UGameUserSettings::UGameUserSettings() = default;

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
    UGameUserSettings*& Settings = LiveSettings();
    if (!Settings || !IsValid(Settings))
    {
        Settings = NewObject<UGameUserSettings>(nullptr, SettingsClass(), FName("GameUserSettings"));
        if (Settings)
            Settings->LoadSettings();
    }
    return Settings;
}

void UGameUserSettings::SetGameUserSettingsClass(UClass* Class)
{
    SettingsClass() = Class;
}

void UGameUserSettings::ResetGameUserSettings()
{
    if (LiveSettings())
        LiveSettings()->MarkAsGarbage();
    LiveSettings() = nullptr;
}

FString UGameUserSettings::GetConfigFilePath()
{
    return FPaths::GeneratedConfigDir() + GGameUserSettingsIni + ".ini";
}

void UGameUserSettings::LoadSettings(bool bForceReload)
{
    FConfigCache& Cache = FConfigCache::Get();
    if (bForceReload)
        Cache.Unload(GGameUserSettingsIni);
    // The game's subclass keeps its fields in its own section; the base fields come along with it.
    Cache.LoadObjectConfig(this, GGameUserSettingsIni);
}

void UGameUserSettings::SaveSettings()
{
    FConfigCache::Get().SaveObjectConfig(this, GetConfigFilePath());
    FConfigCache::Get().Unload(GGameUserSettingsIni);
}

void UGameUserSettings::ApplySettings(bool bCheckForCommandLineOverrides)
{
    ApplyResolutionSettings(bCheckForCommandLineOverrides);
    ApplyNonResolutionSettings();
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
    // Headless: nothing to hand the values to; the window back end reads them from this object.
}

void UGameUserSettings::SetToDefaults()
{
    const UGameUserSettings* Defaults = Cast<UGameUserSettings>(GetClass()->GetDefaultObject());
    if (Defaults && Defaults != this)
        FRecordArchive::CopyProperties(GetClass(), this, Defaults);
}

void UGameUserSettings::SetResolutionScaleNormalized(float Value)
{
    ResolutionScaleNormalized = Value < 0.f ? 0.f : (Value > 1.f ? 1.f : Value);
}

FIntPoint UGameUserSettings::GetScreenResolution() const
{
    return FIntPoint(ResolutionSizeX, ResolutionSizeY);
}

void UGameUserSettings::SetScreenResolution(FIntPoint Resolution)
{
    ResolutionSizeX = Resolution.X;
    ResolutionSizeY = Resolution.Y;
}
