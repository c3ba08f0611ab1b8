#pragma once
// Tunables of the town's waste areas: refills and overflow, dirtiness and local reputation, the area
// score, and the cleanup contracts offered for dirty locations.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtrTypes.h"
#include "Kelpmoor/Types/CargoRecords.h"

class AWasteLitter;

class UWasteAreaSettings : public UDeveloperSettings
{
    KP_CLASS(UWasteAreaSettings, UDeveloperSettings)

public:
    UWasteAreaSettings();

    float SimulationTickIntervalSeconds = 1.0f;
    float BinResetIntervalHours = 6.0f;
    // How far a bin may stand from its home spot and still count as home, cm.
    float BinMovedToleranceCm = 50.f;
    float DefaultMinRefillIntervalHours = 1.5f;
    float DefaultMaxRefillIntervalHours = 4.5f;
    float DefaultRefillPercentPerEvent = 15.f;
    float DefaultRefillRandomness = 0.5f;
    TArray<FWasteTypeRefillProfile> WasteTypeRefillProfiles;
    float FallbackRefillFrequencyMultiplier = 1.0f;
    float MinimumRefillFrequencyMultiplier = 0.05f;
    int32 MaxCatchUpEventsPerTick = 24;
    FName PlacementBlockedTag = FName(TEXT("NoWasteSpawn"));
    int32 PlacementAttempts = 24;
    float PlacementGap = 15.f;
    float PlacementMaxDistanceInBinWidths = 3.0f;
    float MinGroundNormalZ = 0.85f;
    float LitterSpillChancePerOverflowEvent = 1.0f;
    int32 MinLitterPerSpill = 1;
    int32 MaxLitterPerSpill = 3;
    int32 MaxSpilledLitterPerLocation = 12;
    float LitterWeightMinKg = 1.5f;
    float LitterWeightMaxKg = 6.0f;
    float LitterScatterMinRadius = 150.f;
    float LitterScatterMaxRadius = 450.f;
    TArray<FString> LitterRoadMeshKeywords;
    float LitterRoadSearchMaxRadius = 1500.f;
    float LitterRoadSurfaceFraction = 0.68f;
    TSoftClassPtr<AWasteLitter> OverflowLitterClass;
    float LitterAssociationRadius = 2500.f;
    float BinDirtinessAtFull = 2.0f;
    float FullBinEscalation = 0.5f;
    float LitterDirtinessPerItem = 4.0f;
    float LitterReferenceWeightKg = 4.0f;
    float LitterAgeHoursForMaxMultiplier = 24.f;
    float LitterMaxAgeMultiplier = 2.0f;
    float LitterDensityStep = 0.1f;
    float LitterDensityMaxMultiplier = 3.0f;
    float MaxLocalDirtiness = 100.f;
    float ReputationFallPerHour = 6.0f;
    float ReputationRecoverPerHour = 2.0f;
    float GlobalReputationPerLocalPointPerDay = 0.f;
    float AreaFillWeight = 0.5f;
    float AreaFullBinWeight = 0.25f;
    float AreaLitterWeight = 0.25f;
    float AreaLitterPerBinForMax = 0.5f;
    float AreaCleanScore = 20.f;
    float AreaMessyScore = 40.f;
    float AreaDirtyScore = 60.f;
    float AreaFilthyScore = 80.f;

    // Cleanup contracts.
    bool bGenerateCleanupContracts = true;
    float ContractRollIntervalHours = 2.0f;
    float MinDirtinessForContract = 4.0f;
    float FullChanceDirtiness = 40.f;
    float MinContractChance = 0.15f;
    float MaxContractChance = 0.9f;
    float ContractCooldownHours = 12.f;
    int32 MaxAvailableCleanupContracts = 4;
    float RequirementFractionOfWaste = 0.75f;
    float MinRequirementKg = 10.f;
    float StaleContractWasteFraction = 0.4f;
    int32 LitterItemsForLitterCleanup = 3;
    int32 FullBinsForMultipleFullBins = 2;
    TArray<FCleanupContractProfile> CleanupContractProfiles;

    // The refill frequency multiplier of a waste type: its first profile row, else the fallback; never
    // below the minimum.
    float GetRefillFrequencyMultiplier(EWasteType Type) const;
};
