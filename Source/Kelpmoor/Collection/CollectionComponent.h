#pragma once
// The vehicle's collection sensor: finds collectible items in reach, runs their timed collection and
// keeps the cargo by waste type.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

class ACollectibleItem;
class UBoxComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnCollectionProgressChanged, bool, bIsCollecting, float,
                                             ProgressFraction);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnCollectPromptVisibilityChanged, bool, bShouldShow, EWasteType,
                                             WasteType);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnItemCollected, ACollectibleItem*, Item, EWasteType, WasteType,
                                               float, WeightKg);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnSweptWasteCollected, float, WeightKg, float, SellValue,
                                               const FVector&, Location);
DECLARE_DELEGATE_RetVal_OneParam(bool, FWasteTypeAllowedRule, EWasteType);

class USoundBase;

class UCollectionComponent : public UInteractionSensorComponent
{
    KP_CLASS(UCollectionComponent, UInteractionSensorComponent)

public:
    UCollectionComponent();

    FOnCollectionProgressChanged OnCollectionProgressChanged;
    FOnCollectPromptVisibilityChanged OnCollectPromptVisibilityChanged;
    FOnItemCollected OnItemCollected;
    FOnSweptWasteCollected OnSweptWasteCollected;
    // Whether the vehicle may take a waste type; unbound allows every type.
    FWasteTypeAllowedRule WasteTypeRule;

    TArray<FWasteCargoLoad> CargoLoads;
    TArray<FCollectedBulkyItem> BulkyItems;
    TArray<FActiveCollectionEntry> ActiveTargets;
    float CargoCapacityKg = 1000.f;
    // The road sweeper's sweep box; none on other vehicles.
    UBoxComponent* SweepBox = nullptr;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    // Recomputes the collect prompt and announces it (hidden when nothing is to be shown).
    void RefreshPrompt() override;

    // The items in reach, nearest first as the sensor reports them.
    void SetItemsInRange(const TArray<ACollectibleItem*>& Items);
    // Starts collecting Item; with bInstant (an instant-collection charge) it completes on the next tick.
    bool StartCollecting(ACollectibleItem* Item, bool bInstant = false);

    float GetCargoWeightKg() const;
    float GetRemainingCapacityKg() const;
    bool IsWasteTypeAllowed(EWasteType WasteType) const;
    // Loads swept loose waste; returns the kg taken (0 when not allowed or full), capped at the remaining
    // capacity with the value scaled down in proportion.
    float AddSweptWaste(EWasteType WasteType, float Kg, float SellValue);
    // Records the batch with the company records, announces its weight and value at its mean location and
    // empties it.
    void FlushSweptWaste(FSweptWasteBatch& Batch);
    // The sweep box in world space; false without one.
    bool GetSweepBox(FTransform& OutWorldTransform, FVector& OutHalfExtents) const;
    // The vehicle's calls: a road sweeper's mode and its sweep box (centre and half extents in the body's
    // local space), and the collect button held or let go.
    void SetSweeperMode(bool bInSweeperMode) { bSweeperMode = bInSweeperMode; }
    bool IsSweeperMode() const { return bSweeperMode; }
    void SetSweepBox(const FVector& LocalCentre, const FVector& HalfExtents);
    void SetInteractHeld(bool bHeld) { bInteractHeld = bHeld; }
    bool IsInteractHeld() const { return bInteractHeld; }
    // Played on a pickup; the vehicle hands over its own when it has one.
    USoundBase* BinPickupSound = nullptr;

protected:
    void CompleteCollection(const FActiveCollectionEntry& Entry);
    void AddToCargo(EWasteType WasteType, float Kg, float SellValue);

    TArray<TWeakObjectPtr<ACollectibleItem>> ItemsInRange;
    bool bPromptShown = false;
    bool bSweeperMode = false;
    bool bInteractHeld = false;
    EWasteType PromptedType = EWasteType::MixedWaste;
};
