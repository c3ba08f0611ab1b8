#pragma once
// The player's options, saved on request to Saved/Config/GameUserSettings.ini and read back at start.
// The game derives its own class with more fields; UGameUserSettings::GetGameUserSettings() is the one
// live object, of the class "GameUserSettingsClassName" under [/Script/Engine.Engine] of the engine
// configuration names (this class when none is named).
#include "Engine/Config/ConfigCache.h"
#include "Engine/Object/Object.h"

struct FIntPoint;

class UGameUserSettings : public UObject
{
    KP_CLASS(UGameUserSettings, UObject)

public:
    UGameUserSettings();

    static UGameUserSettings* GetGameUserSettings();
    // Chooses the class made by the next GetGameUserSettings in place of the configured one (tests).
    static void SetGameUserSettingsClass(UClass* Class);
    // The class the engine configuration names, this class by default.
    static UClass* GetConfiguredClass();
    // Drops the live object (tests).
    static void ResetGameUserSettings();

    // Reads the saved file over the constructor's defaults.
    virtual void LoadSettings(bool bForceReload = false);
    // Writes every listed field to Saved/Config/GameUserSettings.ini.
    virtual void SaveSettings();
    virtual void ApplySettings(bool bCheckForCommandLineOverrides);
    virtual void ApplyNonResolutionSettings();
    virtual void ApplyResolutionSettings(bool bCheckForCommandLineOverrides) {}
    // Puts the engine's own options (video, frame rate, scalability) back to the class defaults.
    virtual void SetToDefaults();
    static FString GetConfigFilePath();

    // -1 = custom; 0 low .. 3 epic.
    int32 GetOverallScalabilityLevel() const { return OverallScalabilityLevel; }
    void SetOverallScalabilityLevel(int32 Value)
    {
        OverallScalabilityLevel = Value < -1 ? -1 : (Value > 4 ? 4 : Value);
    }
    // 0 = no limit.
    float GetFrameRateLimit() const { return FrameRateLimit; }
    void SetFrameRateLimit(float Value) { FrameRateLimit = Value < 0.f ? 0.f : Value; }
    bool IsVSyncEnabled() const { return bUseVSync; }
    void SetVSyncEnabled(bool bEnable) { bUseVSync = bEnable; }
    float GetResolutionScaleNormalized() const { return ResolutionScaleNormalized; }
    void SetResolutionScaleNormalized(float Value);
    FIntPoint GetScreenResolution() const;
    void SetScreenResolution(FIntPoint Resolution);

    int32 OverallScalabilityLevel = 2;
    float FrameRateLimit = 0.f;
    bool bUseVSync = false;
    float ResolutionScaleNormalized = 1.f;
    int32 ResolutionSizeX = 1920;
    int32 ResolutionSizeY = 1080;
    // Bumped by the game when its stored options change meaning.
    int32 Version = 0;
};
