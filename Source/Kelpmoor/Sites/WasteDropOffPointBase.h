#pragma once
// A place that takes deliveries of waste: stores what was unloaded up to its capacity.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/CargoRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDropOffFillChanged, float, StoredKg, float, CapacityKg);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnDropOffFilled);
class AWasteDropOffPointBase;
DECLARE_MULTICAST_DELEGATE_OneParam(FOnDropOffReady, AWasteDropOffPointBase*);

class AWasteDropOffPointBase : public AActor
{
    KP_CLASS(AWasteDropOffPointBase, AActor)

public:
    AWasteDropOffPointBase();

    FOnDropOffFillChanged OnFillChanged;
    FOnDropOffFilled OnContainerFilled;
    // Broadcast at the end of every drop-off point's begin-play, in any world.
    static FOnDropOffReady OnDropOffReady;

    // A region feature that must be unlocked before vehicles may deliver here (None: none).
    FName RequiredFeature = NAME_None;
    bool bShowSign = true;
    // Name used in refusal texts, payment labels and on the sign.
    FString DropOffName = TEXT("Waste Drop-Off Point");
    // The waste types vehicles may deliver here, in display order.
    TArray<EWasteType> AcceptedWasteTypes;
    // Multiplies the container-full bonus.
    float RewardScale = 1.f;
    // The container can be hitched and hauled away.
    bool bHaulableContainer = true;
    // Vehicles may tip into it (false for containers the site fills itself).
    bool bAcceptsTruckDeliveries = true;
    // A skip that its site fills.
    bool bIsSiteSkip = false;
    // Charged on every delivered tonne.
    float DisposalFeePerTon = 0.f;
    // Stands behind a weighbridge.
    bool bRequiresWeighBridge = false;
    float BaseUnloadDuration = 3.f;
    float UnloadRatePerTon = 0.6f;
    float MinimumUnloadDuration = 1.5f;
    float MaximumUnloadDuration = 25.f;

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
