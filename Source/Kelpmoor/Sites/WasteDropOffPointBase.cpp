#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"

KP_BEGIN_CLASS(AWasteDropOffPointBase)
KP_PROPERTY(RequiredFeature, Editable)
KP_PROPERTY(bShowSign, Editable)
KP_PROPERTY(DropOffName, Editable)
KP_PROPERTY(AcceptedWasteTypes, Editable)
KP_PROPERTY(RewardScale, Editable)
KP_PROPERTY(bHaulableContainer, Editable)
KP_PROPERTY(bAcceptsTruckDeliveries, Editable)
KP_PROPERTY(bIsSiteSkip, ReadOnly)
KP_PROPERTY(DisposalFeePerTon, Editable)
KP_PROPERTY(bRequiresWeighBridge, Editable)
KP_PROPERTY(BaseUnloadDuration, Editable)
KP_PROPERTY(UnloadRatePerTon, Editable)
KP_PROPERTY(MinimumUnloadDuration, Editable)
KP_PROPERTY(MaximumUnloadDuration, Editable)
KP_PROPERTY(CurrentStoredWeight, Plain)
KP_PROPERTY(MaximumCapacity, Editable)
KP_PROPERTY(StoredLoads, Plain)
KP_END_CLASS()

FOnDropOffReady AWasteDropOffPointBase::OnDropOffReady;

AWasteDropOffPointBase::AWasteDropOffPointBase()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("DropOffRoot")));
}

void AWasteDropOffPointBase::BeginPlay()
{
    Super::BeginPlay();
    UWorldStateSaveSubsystem::ApplySavedDropOffState(this);
    OnDropOffReady.Broadcast(this);
}

void AWasteDropOffPointBase::RestoreFill(float Kg, const TArray<FWasteCargoLoad>& Loads)
{
    const float Capacity = FMath::Max(MaximumCapacity, 0.f);
    CurrentStoredWeight = FMath::Clamp(Kg, 0.f, Capacity);
    StoredLoads = Loads;
    bIsFull = Capacity > 0.f && CurrentStoredWeight >= Capacity;
    RefreshFillVisuals();
    OnFillChanged.Broadcast(CurrentStoredWeight, Capacity);
    if (bIsFull)
    {
        OnContainerFilled.Broadcast();
    }
}

void AWasteDropOffPointBase::RefreshFillVisuals()
{
    VisualFillFraction = MaximumCapacity > 0.f ? FMath::Clamp(CurrentStoredWeight / MaximumCapacity, 0.f, 1.f) : 0.f;
}
