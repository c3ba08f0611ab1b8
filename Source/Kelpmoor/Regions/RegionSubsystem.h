#pragma once
// Holds the player's progress through the regions and their restoration, lives as long as the game
// instance and ticks every frame (repair countdowns, recovery growth).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Kelpmoor/Types/RegionRecords.h"

class UWorld;

KP_ENUM(ERestorationStage, uint8, Offline, Repairing, AwaitingPrerequisite, Online)

// How far a region requirement is along.
struct FRegionRequirementProgress
{
    bool bMet = false;
    int32 Current = 0;
    int32 Target = 0;
    FText Description;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnRestorationProjectOnline, FName, ProjectId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnRegionsChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnRegionUnlocked, FName, RegionId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRegionMessage, const FString&, Message, bool, bIsWarning);

class URegionSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(URegionSubsystem, UGameInstanceSubsystem)

public:
    void Tick(float DeltaTime) override;

    // Hands out, once, the clock the last region travel left (the old level's day and hour).
    bool ConsumePendingClock(int32& OutDay, float& OutTimeOfDay);
    // Keeps a clock for the next level (region travel).
    void SetPendingClock(int32 Day, float TimeOfDay);
    bool EvaluateRequirement(const FRegionRequirement& Requirement, FRegionRequirementProgress& OutProgress) const;
    ERestorationStage GetProjectStage(FName ProjectId) const;
    // 0..1: how far the region has been restored.
    float GetRegionRecovery(FName RegionId) const;
    float GetRegionRecoveryTarget(FName RegionId) const;
    bool IsProjectRestored(FName ProjectId) const { return RestoredProjects.Contains(ProjectId); }
    // True for an unknown region, one without a street-lighting project, or one whose project is restored.
    bool IsRegionStreetLightingPowered(FName RegionId) const;
    // Makes the region whose map is this level the current one (stored when it changes) and tells listeners.
    void SetCurrentRegionFromWorld(UWorld* World);
    FName GetCurrentRegionId() const { return CurrentRegionId; }
    bool IsRegionUnlocked(FName RegionId) const { return UnlockedRegions.Contains(RegionId); }
    bool IsFeatureUnlocked(FName Feature) const { return UnlockedFeatures.Contains(Feature); }
    // True for no feature or an unlocked one; otherwise false with the refusal the player sees.
    bool CheckFeatureGate(FName Feature, FString& OutReason) const;
    // The saved form of the progress ("region data").
    FRegionSaveData MakeSaveData() const;
    // Marks a project restored (or not) and refreshes the features it grants.
    void SetProjectRestored(FName ProjectId, bool bRestored);
    void StartProjectRepair(FName ProjectId, float Seconds);

    FOnRestorationProjectOnline OnRestorationProjectOnline;
    FOnRegionsChanged OnRegionsChanged;
    FOnRegionUnlocked OnRegionUnlocked;
    FOnRegionMessage OnRegionMessage;

protected:
    // Mirrors of the saved region data (sets are saved as arrays), then working state that is not saved.
    TSet<FName> UnlockedRegions;
    TSet<FName> UnlockedFeatures; // rebuilt from unlocked regions and restored projects
    TSet<FName> RestoredProjects;
    TSet<FName> CompletedSpecialContracts;
    TMap<FName, int32> CleanupOperationsByRegion;
    TSet<FName> ClearedWastePiles;
    TSet<FName> ClearedLitterPatches;
    FName CurrentRegionId;
    TSet<FName> DeliveredResources;
    TMap<FName, float> RepairSecondsLeft;
    TMap<FName, float> RegionRecovery;
    TSet<FName> AnnouncedGoals;
    TSet<FName> RepairsAwaitingPrerequisite;
    TMap<FName, float> SavedRecoveryByRegion;
    float RepairSaveTimer = 0.0f;
    TSet<FName> AnnouncedUnlockableRegions;
    // The clock a region travel carries over to the next level.
    bool bHasPendingClock = false;
    int32 PendingDay = 1;
    float PendingTimeOfDay = 8.0f;
    int32 LastStateSignature = 0;
    bool bContractEventsBound = false;
};
