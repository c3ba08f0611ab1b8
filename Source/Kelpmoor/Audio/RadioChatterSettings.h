#pragma once
// The mentor's radio chatter: how often he may speak and for how long a line shows, his name and the
// squelch sounds, and his script: one row per trigger with its chance, cooldown, priority and moods, the
// landmarks he knows with the meshes and classes that mark them in the levels, and his lines per region.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/RadioRecords.h"

class USoundBase;

class URadioChatterSettings : public UDeveloperSettings
{
    KP_CLASS(URadioChatterSettings, UDeveloperSettings)

public:
    URadioChatterSettings();
    FName GetCategoryName() const override { return FName("Game"); }

    float MinSecondsBetweenLines = 25.f;
    float MaxQueueSeconds = 6.f;
    float BaseShowSeconds = 3.f;
    float ShowSecondsPerCharacter = 0.045f;
    float QuietStartSeconds = 20.f;
    FString SpeakerName = TEXT("ZEDIV IVA");
    TSoftObjectPtr<USoundBase> SquelchInSound;
    TSoftObjectPtr<USoundBase> SquelchOutSound;
    float SquelchVolume = 0.35f;
    TArray<FRadioChatterLines> Triggers;
    TArray<FRadioPlaceLines> Places;
    float PlaceRepeatSeconds = 900.f;
    float PlaceMinKmh = 8.f;
    TArray<FRadioRegionLines> Regions;
    float RegionMusingSeconds = 420.f;
    float RegionMusingChance = 0.5f;

    // The first row for the trigger, or null.
    const FRadioChatterLines* FindTrigger(ERadioTrigger Trigger) const;
    // The first entry for the region, or null.
    const FRadioRegionLines* FindRegion(FName RegionId) const;
};
