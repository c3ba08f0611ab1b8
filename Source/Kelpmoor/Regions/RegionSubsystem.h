#pragma once
// The one owner of the player's progress through the regions: which are open, the feature tags that opens,
// the cleanup operations and special contracts behind the requirements, the cleared piles and patches,
// restoration projects and recovery, the current region and travel between regions. It saves the part
// "region data" after every change, ticks repairs and recovery every frame and re-evaluates the regions
// once a second.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class UWorld;
struct FFactoryContract;

KP_ENUM(ERegionState, uint8, Locked, Unlockable, Unlocked)
KP_ENUM(ERestorationStage, uint8, Offline, Repairing, AwaitingPrerequisite, Online)

// How far a region requirement is along.
struct FRegionRequirementProgress
{
    bool bMet = false;
    int32 Current = 0;
    int32 Target = 1;
    FString Description;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnRestorationProjectOnline, FName, ProjectId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnRegionsChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnRegionUnlocked, FName, RegionId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRegionMessage, const FString&, Message, bool, bIsWarning);

class URegionSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(URegionSubsystem, UGameInstanceSubsystem)

public:
    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    bool IsTickable() const override;

    FOnRestorationProjectOnline OnRestorationProjectOnline;
    FOnRegionsChanged OnRegionsChanged;
    FOnRegionUnlocked OnRegionUnlocked;
    FOnRegionMessage OnRegionMessage;

    // Region state and requirements.
    bool IsRegionUnlocked(FName RegionId) const { return UnlockedRegions.Contains(RegionId); }
    ERegionState GetRegionState(FName RegionId) const;
    bool AreRequirementsMet(FName RegionId) const;
    bool EvaluateRequirement(const FRegionRequirement& Requirement, FRegionRequirementProgress& OutProgress) const;
    FString DescribeRequirement(const FRegionRequirement& Requirement) const;
    // Current and target (and whether met) without the words: what the per-tick checks need.
    bool MeasureRequirement(const FRegionRequirement& Requirement, FRegionRequirementProgress& OutProgress) const;
    bool IsSpecialContractCompleted(FName TemplateId) const { return CompletedSpecialContracts.Contains(TemplateId); }
    // For None, the sum over all regions.
    int32 GetCleanupOperationsCompleted(FName RegionId) const;

    // Feature gates: true and an empty reason when the gate passes.
    bool IsFeatureUnlocked(FName Tag) const { return UnlockedFeatures.Contains(Tag); }
    bool CheckFeatureGate(FName Tag, FString& OutReason) const;
    bool CheckVehicleTypeGate(EVehicleType Type, FString& OutReason) const;
    bool CheckDestinationTypeGate(EHaulageDestinationType Type, FString& OutReason) const;

    // Opening regions.
    bool CanUnlockRegion(FName RegionId, FString& OutReason) const;
    // Opens the region for its fee.
    bool UnlockRegion(FName RegionId, FString& OutReason);
    // Opens the region without fee or requirements (a cleared border); false when unknown or already open.
    bool GrantRegionAccess(FName RegionId);
    void HandleContractCompleted(const FFactoryContract& Contract);
    bool MarkLitterPatchCleared(FName PatchId);
    void DebugForgetLitterPatch(FName PatchId);
    bool IsLitterPatchCleared(FName PatchId) const { return ClearedLitterPatches.Contains(PatchId); }
    bool MarkWastePileCleared(FName PileKey);
    void ForgetWastePile(FName PileKey);
    bool IsWastePileCleared(FName PileKey) const { return ClearedWastePiles.Contains(PileKey); }
    // Debug: opens or closes a region without checks.
    void SetRegionUnlocked(FName RegionId, bool bUnlocked);
    // Folds the visible state into a digest, offers special contracts, announces newly unlockable regions and
    // tells listeners when the digest changed.
    void EvaluateRegionStates(bool bAnnounce);
    void RebuildUnlockedFeatures();
    void SaveRegionState();
    // The saved form of the progress ("region data").
    FRegionSaveData MakeSaveData() const;

    // Restoration.
    bool IsProjectRestored(FName ProjectId) const { return RestoredProjects.Contains(ProjectId); }
    ERestorationStage GetProjectStage(FName ProjectId) const;
    float GetProjectRepairProgress(FName ProjectId) const;
    bool IsRestorationResourceDelivered(FName ResourceId) const { return DeliveredResources.Contains(ResourceId); }
    void GetProjectDeliveryCounts(FName ProjectId, int32& OutDelivered, int32& OutTotal) const;
    // Restored catalogue projects of the region (any region for None).
    int32 GetRestoredProjectCount(FName RegionId) const;
    bool CanFundProject(FName ProjectId, FString& OutReason) const;
    bool FundProject(FName ProjectId, FString& OutReason);
    // Records one supply container as delivered; false for None, an unknown id or a second delivery.
    bool DeliverResource(FName ResourceId);
    void CompleteProject(FName ProjectId);
    bool IsRegionStreetLightingPowered(FName RegionId) const;
    float GetRegionRecovery(FName RegionId) const { return RegionRecovery.FindRef(RegionId); }
    float GetRegionRecoveryTarget(FName RegionId) const;
    int32 CountClearedPilesInRegion(FName RegionId) const;
    void AnnounceRegionGoal();
    void TickRepairsAndRecovery(float DeltaTime);
    // The minutes a repair message quotes: the nearest whole minute (halves up), at least 1.
    static int32 GetRepairMinutes(float RepairSeconds);

    // Travel and the current region.
    FName GetCurrentRegionId() const { return CurrentRegionId; }
    bool CanTravelToRegion(FName RegionId, FString& OutReason) const;
    bool TravelToRegion(FName RegionId, FString& OutReason);
    // Hands out, once, the clock the last region travel left (the old level's day and hour).
    bool ConsumePendingClock(int32& OutDay, float& OutTimeOfDay);
    // Keeps a clock for the next level, as a region travel does.
    void SetPendingClock(int32 Day, float TimeOfDay);
    void SetCurrentRegionFromWorld(UObject* WorldContext);
    void SetCurrentRegion(FName RegionId);

    // Console forcing (the console commands and the waste-pile tools).
    // Marks a project restored, or takes it back, without messages, events or milestones.
    void SetProjectRestored(FName ProjectId, bool bRestored);
    // Starts or sets a project's repair countdown directly.
    void StartProjectRepair(FName ProjectId, float Seconds);
    void ForceGrantFeature(FName Tag);
    void ForceCompleteSpecialContract(FName TemplateId);
    void ForceAddCleanupOperations(int32 Count);
    void ForceFinishRepairs();
    void ForceSetRecovery(FName RegionId, float Recovery);
    void ResetAllRegions();
    void ResetRegionRestoration(FName RegionId);

    // The region and restoration console commands.
    static void ConsoleDump(const TArray<FString>& Args, UWorld* World);
    static void ConsoleUnlock(const TArray<FString>& Args, UWorld* World);
    static void ConsoleLock(const TArray<FString>& Args, UWorld* World);
    static void ConsoleTravel(const TArray<FString>& Args, UWorld* World);
    static void ConsoleGrant(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRestore(const TArray<FString>& Args, UWorld* World);
    static void ConsoleComplete(const TArray<FString>& Args, UWorld* World);
    static void ConsoleCleanup(const TArray<FString>& Args, UWorld* World);
    static void ConsoleReset(const TArray<FString>& Args, UWorld* World);
    static void ConsoleStreamLoad(const TArray<FString>& Args, UWorld* World);
    static void ConsoleStreamLog(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRestorationStatus(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRestorationDeliver(const TArray<FString>& Args, UWorld* World);
    static void ConsoleFinishRepairs(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRecovery(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRestorationReset(const TArray<FString>& Args, UWorld* World);

protected:
    void LoadRegionState();
    void OfferSpecialContracts(const FRegionDefinition& Region);
    // Steps shared by UnlockRegion and GrantRegionAccess once the money side is done.
    void OpenRegion(const FRegionDefinition& Region);
    // The region subsystem of the world's game instance for a console command; null (and a refusal in the log
    // for a forcing command) on a co-op client.
    static URegionSubsystem* ForConsole(UWorld* World, const TCHAR* Command, bool bChangesProgress);

    TSet<FName> UnlockedRegions;
    TSet<FName> UnlockedFeatures; // rebuilt from open regions and restored projects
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
    TSet<FName> AnnouncedPrerequisiteWaits;
    TMap<FName, float> RecoveryAtLastSave;
    float RepairSaveTimer = 0.0f;
    TSet<FName> AnnouncedUnlockableRegions;
    // The clock a region travel carries over to the next level.
    bool bPendingClock = false;
    int32 PendingDay = 1;
    float PendingTimeOfDay = 8.0f;
    uint32 StateDigest = 0;
    float RefreshTimer = 0.0f;
    bool bInitialized = false;
};
