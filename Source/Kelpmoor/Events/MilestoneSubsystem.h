#pragma once
// Milestones of the career: named ones that other systems report and count ones that follow the company
// records; reaching one records, pays and presents it and queues the mentor's lines about it. Also the
// launch and night-horn counters and the bought vehicle types behind some of them.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Events/LaunchTrackerSubsystem.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class UDialogueAsset;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMilestoneReached, const FString&, Message);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMilestonePresented, const FMilestonePresentation&, Presentation);

class UMilestoneSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UMilestoneSubsystem, UGameInstanceSubsystem)

public:
    static constexpr float DialogueRetrySeconds = 0.5f;

    // The message line; fired only when the stamp presentation is off.
    FOnMilestoneReached OnMilestoneReached;
    // The presentation; fired only when the stamp presentation is on.
    FOnMilestonePresented OnMilestonePresented;

    // Every reached milestone's id, in the order reached; the save part "milestones".
    TArray<FName> ReachedMilestones;
    int32 NightHornHonks = 0;
    TMap<FName, int32> LaunchCounts;
    TArray<FName> BoughtVehicleTypes;
    // The mentor's lines of reached milestones not played yet, one list per milestone.
    TArray<TArray<FText>> PendingDialogues;
    FTimerHandle DialogueTimer;
    // The dialogue made for the milestone whose lines were played last.
    TObjectPtr<UDialogueAsset> ActiveDialogue = nullptr;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Reaches Milestone through the context's game instance; nothing without one.
    static void NotifyMilestone(const UObject* WorldContext, EMilestone Milestone);
    // Counts a night horn honk toward LetSleepingBinsLie, through the context's game instance; nothing
    // once that is reached.
    static void NotifyNightHornHonk(const UObject* WorldContext);
    // The fleet bought a vehicle of the type: it joins the bought types for good, then the vehicle-collection
    // milestones are checked.
    static void NotifyVehiclePurchased(const UObject* WorldContext, EVehicleType Type);
    // The vehicle-collection milestones: every truck unlocked, every truck, every van, every vehicle owned.
    // Silent: a loaded game's satisfied milestones are only recorded, neither paid nor shown.
    void CheckVehicleMilestones(bool bSilent);
    // A finished launch of the kind: counted when at least LaunchShortMetres, in the long counter as well
    // from LaunchLongMetres; saves "launch counts" and lets the launch milestones react.
    void RecordLaunch(ELaunchKind Kind, float Metres);
    void ReachMilestone(EMilestone Milestone, bool bForce);
    void GrantMilestone(FName Id, const FText& Title, const FText& Description, float CashBonus, float XPBonus,
                        const TArray<FText>& Lines, bool bOfferShiftHighlight);
    bool HasReached(EMilestone Milestone) const;
    bool HasReachedId(FName Id) const;
    void ForgetMilestone(EMilestone Milestone);
    int32 GetStatValue(EMilestoneStat Stat) const;
    void EvaluateCountMilestones(bool bSilent);
    void HandleRecordsChanged();
    void HandleRegionUnlocked(FName RegionId);
    void TryPlayPendingDialogue();

    // A named milestone's id: its enumerator's name.
    static FName GetMilestoneId(EMilestone Milestone);
    // A count milestone's id: its Id, else "<Stat>_<Threshold>".
    static FName ResolveCountMilestoneId(const FStatMilestoneDefinition& Definition);

    // The console commands.
    static void ConsoleReset(const TArray<FString>& Args, UWorld* World);
    static void ConsoleTrigger(const TArray<FString>& Args, UWorld* World);
    void ResetMilestones();
    void TriggerMilestone(const FString& Argument);

protected:
    void SaveReached();

    FDelegateHandle RecordsChangedBinding;
    bool bRegionBound = false;
};
