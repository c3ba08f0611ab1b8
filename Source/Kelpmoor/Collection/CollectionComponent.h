#pragma once
// The vehicle's collection sensor and cargo hold: finds collectible items in reach, runs their timed
// collection while the driver holds interact, and keeps one load per waste type.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

class ACollectibleItem;
class UBoxComponent;
class UCardSubsystem;
class USoundBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnCollectionProgressChanged, bool, bIsCollecting, float,
                                             ProgressFraction);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnCollectPromptVisibilityChanged, bool, bShouldShow, EWasteType,
                                             WasteType);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnItemCollected, ACollectibleItem*, Item, float, SellValue, float,
                                               WeightKg);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnCollectionRejected, ACollectibleItem*, Item, const FString&, Reason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSorvoAmountChanged, EWasteType, WasteType, float, NewWeightKg);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnLooseWasteSwept, const FVector&, WorldLocation, float, SellValue,
                                               float, WeightKg);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(bool, FCanCollectWasteTypeDelegate, EWasteType, Type);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(float, FGetWasteTypeCapacityDelegate, EWasteType, Type);

class UCollectionComponent : public UInteractionSensorComponent
{
    KP_CLASS(UCollectionComponent, UInteractionSensorComponent)

public:
    UCollectionComponent();

    static constexpr const TCHAR* NotEquippedReason = TEXT("This vehicle isn't equipped to collect this waste type.");
    static constexpr const TCHAR* StorageFullReason = TEXT("This waste type's storage is full.");
    static constexpr const TCHAR* LiftSizeReason = TEXT("This vehicle can only lift medium and larger bins.");
    static constexpr const TCHAR* CrewClaimedReason = TEXT("Another truck in your crew already collected this.");

    FOnItemCollected OnItemCollected;
    FOnCollectionProgressChanged OnCollectionProgressChanged;
    FOnCollectionRejected OnCollectionRejected;
    FOnCollectPromptVisibilityChanged OnCollectPromptVisibilityChanged;
    FOnSorvoAmountChanged OnSorvoAmountChanged;
    // A batch of swept loose waste was settled: where (its mean location), its value and its weight.
    FOnLooseWasteSwept OnLooseWasteSwept;

    // Cargo hold.
    TArray<FWasteCargoLoad> CargoLoads;
    TArray<FCollectedBulkyItem> BulkyItems;
    float TotalCargoWeightKg = 0.f;
    float TotalCargoSellValue = 0.f;
    FCanCollectWasteTypeDelegate CanCollectWasteTypeDelegate;
    FGetWasteTypeCapacityDelegate GetWasteTypeCapacityDelegate;
    TArray<FName> LastRemovedBulkyItemIds;
    float LastRemovedBulkyKg = 0.f;

    // Pickup.
    float BaseSphereRadius = 250.f;
    USoundBase* BinPickupSound = nullptr;
    TArray<EBinMeshType> AllowedBinSizes;
    float SecondsPerKg = 0.15f;
    float MinCollectSeconds = 0.5f;
    TArray<FActiveCollectionEntry> ActiveTargets;
    bool bInteractHeld = false;
    bool bHaulingContainer = false;
    // The road sweeper: the largest and heaviest loose item it takes, its mode and its sweep box (centre
    // and half extent in the root's local space); off and none on other vehicles.
    float SweeperMaxItemSizeCm = 110.f;
    float SweeperMaxItemWeightKg = 25.f;
    bool bSweeperMode = false;
    bool bHasSweepBox = false;
    FVector SweepBoxCenter = FVector(0.0, 0.0, 0.0);
    FVector SweepBoxHalfExtent = FVector(0.0, 0.0, 0.0);
    int32 SweptPiecesSinceClatter = 0;
    FVector LastSweptLocation = FVector(0.0, 0.0, 0.0);
    float ClatterCooldown = 0.f;
    // Volume of the latest clatter (0 until one played).
    float LastClatterVolume = 0.f;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    // The HUD bound to the vehicle: announce the prompt afresh.
    void RefreshPrompt() override;

    // ---- the hold ----
    float AddCargoWeight(EWasteType Type, float WeightKg);
    void DebugAddCargo(EWasteType Type, float WeightKg) { AddCargoWeight(Type, WeightKg); }
    float RemoveCargoOfType(EWasteType Type, float MaxWeightKgToRemove, float& OutSellValueRemoved,
                            float& OutContaminatedWeightKgRemoved);
    void ClearCargo();
    float GetCargoWeightForType(EWasteType Type) const;
    bool HasCargoOfType(EWasteType Type) const { return GetCargoWeightForType(Type) > 0.0001f; }
    bool HasAnyCargo() const { return TotalCargoWeightKg > 0.0001f; }
    TArray<FWasteCargoLoad> GetCargoLoads() const { return CargoLoads; }
    float GetTotalCargoWeightKg() const { return TotalCargoWeightKg; }
    float GetTotalCargoSellValue() const { return TotalCargoSellValue; }
    void SetCanCollectWasteTypeDelegate(const FCanCollectWasteTypeDelegate& Delegate)
    {
        CanCollectWasteTypeDelegate = Delegate;
    }
    void SetGetWasteTypeCapacityDelegate(const FGetWasteTypeCapacityDelegate& Delegate)
    {
        GetWasteTypeCapacityDelegate = Delegate;
    }
    float AddCargoLoad(EWasteType Type, float WeightKg, float SellValue);
    void RestoreCargoLoads(const TArray<FWasteCargoLoad>& Loads);
    bool IsWasteTypeAllowed(EWasteType Type) const;
    bool IsWasteTypeFull(EWasteType Type) const;
    float GetRemainingCapacityKg(EWasteType Type) const;
    FWasteCargoLoad& FindOrAddCargoLoad(EWasteType Type);

    // ---- the pickup ----
    void SetInteractHeld(bool bHeld);
    void SetCollectionSpeedMultiplier(float NewMultiplier);
    float GetCollectionSpeedMultiplier() const { return CollectionSpeedMultiplier; }
    void SetMaxSimultaneousLoaders(int32 NewCount);
    int32 GetMaxSimultaneousLoaders() const { return MaxSimultaneousLoaders; }
    bool CanLiftItemSize(const ACollectibleItem* Item) const;
    TArray<ACollectibleItem*> FindGrabbableItemsInSphere(const FVector& WorldCenter, float RadiusCm);
    bool CollectGrabbedItem(ACollectibleItem* Item);
    void SetHaulingContainer(bool bHauling);
    bool CompleteCollection(ACollectibleItem* Item, UCardSubsystem* Cards);
    void CancelActiveCollections();
    void UpdateCollectPrompt();
    // Duration of a timed collection of Item at the given card speed factor.
    float GetCollectionDuration(const ACollectibleItem* Item, float CardSpeed, bool bInstant) const;

    const TArray<TWeakObjectPtr<ACollectibleItem>>& GetTrackedItems() const { return TrackedItems; }
    bool IsPromptVisible() const { return bPromptVisible; }
    EWasteType GetPromptWasteType() const { return PromptWasteType; }

    // ---- swept loose waste ----
    // Loads swept waste of a sweepable type through the hold's guarded entry; returns the kg taken.
    float AddSweptWaste(EWasteType WasteType, float Kg, float SellValue);
    // Records the batch with the company records, announces its weight and value at its mean location and
    // empties it.
    void FlushSweptWaste(FSweptWasteBatch& Batch);
    // The sweep box in the world (unit scale) and its world half extent; false without one.
    bool GetSweepBox(FTransform& OutWorldTransform, FVector& OutHalfExtents) const;
    void SetSweeperMode(bool bEnabled);
    bool IsSweeperMode() const { return bSweeperMode; }
    void SetSweepBox(const FVector& LocalCentre, const FVector& HalfExtents);
    // Loose, light and small enough to sweep: no bin, site stock, scrap or dangerous waste.
    bool IsSweepableItem(const ACollectibleItem* Item) const;
    // Sweeps the loose items under the sweep box into the hold.
    void SweepUnderBox(UCardSubsystem* Cards);
    // Plays one clatter for the pieces swept since the last one, when the cooldown allows.
    void UpdateClatter(float DeltaTime);

protected:
    // The sensor's hook, and the component's own for an item it stops tracking.
    void OnTrackedActorsChanged() override;
    void OnTrackedItemRemoved(ACollectibleItem* Item);
    void RefreshTrackedItems();
    bool IsTracked(const ACollectibleItem* Item) const;
    // Nearest tracked item passing the candidate filter (rules 1-4, and 5 when bExcludeActive).
    ACollectibleItem* FindNearestCandidate(bool bExcludeActive) const;
    bool PassesCandidateFilter(const ACollectibleItem* Item, bool bExcludeActive) const;
    void Reject(ACollectibleItem* Item, const FString& Reason, bool bGated);
    void ForgetTrackedItem(ACollectibleItem* Item);

    TArray<TWeakObjectPtr<ACollectibleItem>> TrackedItems;
    int32 MaxSimultaneousLoaders = 1;
    float CollectionSpeedMultiplier = 1.f;
    TWeakObjectPtr<ACollectibleItem> LastRejectedItem;
    bool bPromptVisible = false;
    EWasteType PromptWasteType = EWasteType::MixedWaste;
};
