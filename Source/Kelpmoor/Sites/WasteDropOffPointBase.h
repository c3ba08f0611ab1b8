#pragma once
// A place that takes deliveries of waste: stores what was unloaded up to its capacity.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/CargoRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDropOffFillChanged, float, StoredKg, float, CapacityKg);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnDropOffFilled);

class AWasteDropOffPointBase : public AActor
{
    KP_CLASS(AWasteDropOffPointBase, AActor)

public:
    AWasteDropOffPointBase();

    FOnDropOffFillChanged OnFillChanged;
    FOnDropOffFilled OnContainerFilled;

    float CurrentStoredWeight = 0.f;
    float MaximumCapacity = 10000.f;
    TArray<FWasteCargoLoad> StoredLoads;
    bool bIsFull = false;
    // Fill fraction the visuals show (0..1).
    float VisualFillFraction = 0.f;

    void BeginPlay() override;

    // Whether the world-state save keeps this drop-off's fill.
    virtual bool KeepsSavedFill() const { return true; }
    // Sets the stored weight (limited to 0..capacity) and loads, the full flag, the visuals, and announces it.
    void RestoreFill(float Kg, const TArray<FWasteCargoLoad>& Loads);

protected:
    void RefreshFillVisuals();
};
