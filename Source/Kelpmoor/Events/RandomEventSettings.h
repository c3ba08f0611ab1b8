#pragma once
// Tunables of the random roadside events and their whole catalogue: the event types with their texts,
// items, timing and rewards, and the kinds of house clearance with their waste mix and furniture.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/EventRecords.h"

class USoundBase;

class URandomEventSettings : public UDeveloperSettings
{
    KP_CLASS(URandomEventSettings, UDeveloperSettings)

public:
    URandomEventSettings();

    bool bEnableRandomEvents = true;
    float FirstEventDelayMinutes = 4.f;
    float MinMinutesBetweenEvents = 6.f;
    float MaxMinutesBetweenEvents = 12.f;
    // Place bins at these distances from the player are preferred, cm.
    float MinDistanceFromTruckCm = 15000.f;
    float MaxDistanceFromTruckCm = 120000.f;
    // Spread of items along the road (piles get 200 cm more), cm.
    float ItemScatterMaxCm = 600.f;
    // A place must lie this close to a lane, cm.
    float RoadSnapMaxCm = 2000.f;
    // Farthest offset of a spot from the lane, cm.
    float MaxFromRoadCentreCm = 1100.f;
    // Fill fraction at or below which a target bin counts as emptied.
    float BinEmptiedFill = 0.15f;
    // How long the event HUD shows a new announcement, s.
    float AnnounceSeconds = 4.f;
    TSoftObjectPtr<USoundBase> EventStartSound;
    TSoftObjectPtr<USoundBase> EventCompleteSound;
    TSoftObjectPtr<USoundBase> EventFailSound;
    TArray<FRandomEventProfile> Events;
    TArray<FClearanceSiteProfile> ClearanceSites;
    // Seconds to load a whole pile at collection speed 1.
    float ClearanceLoadSeconds = 60.f;
    float ClearanceMinCapacityFraction = 0.3f;
    float ClearanceMaxCapacityFraction = 0.6f;
    float ClearanceMinTotalKg = 200.f;
    // Each waste share is scaled by a random factor in [1 - J, 1 + J].
    float ClearanceShareJitter = 0.3f;
    // The loading zone reaches this far beyond the pile, cm.
    float ClearanceAreaPaddingCm = 700.f;
    TSoftObjectPtr<USoundBase> ClearanceLoadingSound;
    TSoftObjectPtr<USoundBase> ClearanceClunkSound;
    // Mean gap between loading clunks, s.
    float ClearanceClunkSeconds = 2.5f;

    // The first profile of the type, or null.
    const FRandomEventProfile* FindProfile(ERandomEventType Type) const;
    // The first clearance site of the kind, or null.
    const FClearanceSiteProfile* FindClearanceSite(EClearanceSiteKind Kind) const;

    static FRandomEventItemSpec MakeItemSpec(const FString& Name, float WeightKg, const FVector& Scale,
                                             const FLinearColor& Color, float CollectSeconds);
    static FClearancePropSpec BulkyPropSpec(const FString& Name, EWasteType WasteType, int32 MinCount, int32 MaxCount);
    static FClearancePropSpec ScrapPropSpec(const FString& Name, const FString& Letters, int32 MinCount,
                                            int32 MaxCount);
};
