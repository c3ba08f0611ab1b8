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

// The class named by the engine configuration ("GameUserSettingsClassName" under [/Script/Engine.Engine]),
// this class when none is named or the name is not a user-settings class.
UClass* UGameUserSettings::GetConfiguredClass()
{
    FString ClassName;
    if (!FConfigCache::Get().GetString(TEXT("/Script/Engine.Engine"), TEXT("GameUserSettingsClassName"), ClassName, GEngineIni) ||
        ClassName.TrimStartAndEnd().IsEmpty())
        return StaticClass();
    UClass* Class = UClass::FindClass(ClassName);
    if (!Class || !Class->IsChildOf(StaticClass()))
    {
        UE_LOG(LogConfig, Warning, TEXT("GameUserSettingsClassName=%s is not a user-settings class: using GameUserSettings"), *ClassName);
        return StaticClass();
    }
    return Class;
}

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
    UGameUserSettings*& Settings = LiveSettings();
    if (!Settings || !IsValid(Settings))
    {
        UClass* Class = SettingsClass() ? SettingsClass() : GetConfiguredClass();
        Settings = NewObject<UGameUserSettings>(nullptr, Class, FName("GameUserSettings"));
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
    // The engine's own options only: a game's class resets its fields its own way.
    const UGameUserSettings* Defaults = Cast<UGameUserSettings>(GetClass()->GetDefaultObject());
    if (Defaults && Defaults != this)
        FRecordArchive::CopyProperties(UGameUserSettings::StaticClass(), this, Defaults);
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
