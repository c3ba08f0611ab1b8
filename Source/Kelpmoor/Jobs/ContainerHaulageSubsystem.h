#pragma once
// Container haulage jobs: a full container at a drop-off becomes a job, the player sends it to a
// destination with an own or a borrowed haulage truck and is paid on delivery; business demand, requests,
// reputation and the "haulage" save part.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/HaulageRecords.h"

class AHaulageDestination;
class ASorvoVanPawn;
class AWasteDropOffPointBase;
class UFleetManagementSubsystem;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnHaulageMessage, const FString&, Message, const FLinearColor&, Color);
DECLARE_MULTICAST_DELEGATE(FOnHaulJobsChanged);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnHaulDelivered, const FHaulDeliveryResult&);

// How a truck counts for a job: an own haulage truck (tier, towed-mass share, pay factor) or not.
struct FHaulTruckInfo
{
    bool bBorrowed = true;
    int32 Tier = 0;
    float TowedMassFactor = 0.f;
    float PayoutMultiplier = 1.f;
};

class UContainerHaulageSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UContainerHaulageSubsystem, UGameInstanceSubsystem)

public:
    static const FLinearColor GreenColour;
    static const FLinearColor LightBlueColour;
    static const FLinearColor AmberColour;

    // After the job list or a job's state changed.
    FOnHaulJobsChanged OnHaulJobsChanged;
    // A ready-made player message about haulage.
    FOnHaulageMessage OnHaulageMessage;
    // Once per completed delivery.
    FOnHaulDelivered OnHaulDelivered;

    // The job the waste centre's truck was lent for (0: none, or the lent truck awaits collection).
    int32 BorrowedTruckJobId = 0;
    FTimerHandle BorrowedTruckReturnTimer;
    // Open jobs in creation order.
    TArray<FContainerHaulJob> Jobs;
    // Registered destinations in registration order.
    TArray<TWeakObjectPtr<AHaulageDestination>> Destinations;
    TArray<FBusinessRequest> Requests;
    TMap<FName, TMap<EWasteType, float>> BusinessDemand;
    TMap<FName, float> BusinessReputation;
    TMap<FName, float> CityReputation;
    int32 NextJobId = 1;
    int32 CurrentDay = 1;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // ---- Job life ----
    void HandleContainerFilled(AWasteDropOffPointBase* DropOff);
    // A haulable drop-off of the level (a supply bay gets its job at once).
    void RegisterDropOff(AWasteDropOffPointBase* DropOff);
    void UnregisterDropOff(AWasteDropOffPointBase* DropOff);
    void RegisterHaulageDestination(AHaulageDestination* Destination);
    void UnregisterHaulageDestination(AHaulageDestination* Destination);
    bool AssignDestination(int32 JobId, AHaulageDestination* Destination, FString& OutReason);
    bool CanHitchContainer(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason, bool& bOutBorrowed,
                           float& OutRentalFee) const;
    bool HitchContainer(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason);
    bool DeliverContainer(int32 JobId, ASorvoVanPawn* Truck, AHaulageDestination* Destination, FString& OutReason);
    void HandleTruckLost(ASorvoVanPawn* Truck);
    bool ResetJob(int32 JobId);

    // ---- Queries ----
    FContainerHaulJob* FindJob(int32 JobId);
    const FContainerHaulJob* FindJob(int32 JobId) const;
    FContainerHaulJob* FindJobBySourceBay(const AWasteDropOffPointBase* Bay);
    const FContainerHaulJob* FindJobBySourceBay(const AWasteDropOffPointBase* Bay) const;
    // The InTransit job towed by that truck.
    FContainerHaulJob* FindJobByTruck(const ASorvoVanPawn* Truck);
    const FContainerHaulJob* FindJobByTruck(const ASorvoVanPawn* Truck) const;
    bool GetJob(int32 JobId, FContainerHaulJob& OutJob) const;
    TArray<FContainerHaulJob> GetJobs() const { return Jobs; }
    // Waste jobs Assigned or InTransit.
    int32 GetActiveJobCount() const;
    int32 GetMaxActiveJobs() const;
    int32 GetPlayerLevel() const;

    // ---- Trucks, eligibility and pay ----
    FHaulTruckInfo ResolveHaulTruck(const ASorvoVanPawn* Truck) const;
    FHaulTruckInfo MakeBorrowedTruckInfo(EVehicleType Type) const;
    FHaulTruckInfo GetBestOwnedHaulTruck() const;
    bool NeedsBorrowedTruck(const ASorvoVanPawn* Truck) const;
    bool GetEligibility(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                        const FHaulTruckInfo& TruckInfo, FString& OutReason) const;
    void ComputeHaulPayout(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                           const FHaulTruckInfo& TruckInfo, FHaulPayoutBreakdown& OutBreakdown) const;
    // Every destination for the job: open ones first, each group by net pay, highest first.
    void BuildDestinationOffers(int32 JobId, TArray<FHaulDestinationOffer>& OutOffers) const;

    // ---- Borrowed trucks ----
    bool CanBorrowHaulageTruck(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason,
                               EVehicleType& OutHaulerType, float& OutRentalFee) const;
    bool BorrowHaulageTruck(AWasteDropOffPointBase* Bay, ASorvoVanPawn* Truck, FString& OutReason);
    bool FindBorrowedHaulerSpot(const ASorvoVanPawn* Truck, const FBorrowedHaulerProfile& Hauler,
                                FTransform& OutSpawnTransform) const;
    bool ReturnBorrowedTruck();
    void HandleBorrowedTruckReturn();
    bool IsBorrowedTruck(const ASorvoVanPawn* Truck) const;
    bool IsBorrowedTruckActive() const;
    int32 GetBorrowedTruckJobId() const;
    // The waste centre's hauler lent for that bay (large above the capacity limit).
    const FBorrowedHaulerProfile& SelectBorrowedHauler(const AWasteDropOffPointBase* Bay) const;

    // ---- Demand, requests, reputation and the day ----
    // Records the day, moves demand, expires and posts requests.
    void AdvanceDay(int32 DayNumber);
    void EnsureBusinessDemand(const AHaulageDestination* Destination);
    float GetDemandMultiplier(FName BusinessId, EWasteType Type) const;
    bool HasActiveRequest(FName BusinessId, EWasteType Type) const;
    TArray<FBusinessRequest> GetActiveRequests() const { return Requests; }
    float GetBusinessReputation(FName BusinessId) const { return BusinessReputation.FindRef(BusinessId); }
    float GetCityReputation(FName CityId) const { return CityReputation.FindRef(CityId); }
    int32 GetCurrentDay() const { return CurrentDay; }
    // Writes the "haulage" save part.
    void SaveHaulageData();

    // The message and its colour, to every listener.
    void PostMessage(const FString& Message, const FLinearColor& Colour);

protected:
    void CreateSupplyJob(AWasteDropOffPointBase* Bay);
    void LinkSupplyJobs();
    void PruneDestinations();
    void ReleaseJobTruck(FContainerHaulJob& Job, bool bResetBay);
    void RemoveJob(int32 JobId);
    void ApplyDeliveryEffects(const FContainerHaulJob& Job, const AHaulageDestination* Destination,
                              const FHaulPayoutBreakdown& Breakdown);
    UFleetManagementSubsystem* GetFleet() const;

    FDelegateHandle SaveBinding;
};
