/*
 * Runs a haul as a timer with the transfer at its end. AssignJob records both ends and the
 * duration, Tick counts up, and HaulLoads moves the waste in one go when the time is reached.
 * Until then the waste stays in the source. HaulLoads is also used without a vehicle, by the
 * dispatch subsystem.
 */
#include "Kelpmoor/Sites/LogisticsVehicleBase.h"

#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Sites/LogisticsDispatchSubsystem.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_BEGIN_CLASS(ALogisticsVehicleBase)
KP_PROPERTY(VehicleName, Editable)
KP_PROPERTY(TransportCapacityTons, Editable)
KP_PROPERTY(HaulDurationSeconds, Editable)
KP_REFERENCE(SourceDropOff, Editable)
KP_REFERENCE(DestinationDropOff, Editable)
KP_END_CLASS()

ALogisticsVehicleBase::ALogisticsVehicleBase()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}

bool ALogisticsVehicleBase::AssignJob(AWasteDropOffPointBase* Source, AWasteDropOffPointBase* Destination)
{
    if (bBusy || !Source) return false;
    SourceDropOff = Source;
    DestinationDropOff = Destination;
    JobElapsedSeconds = 0.f;
    bBusy = true;
    const UCardSubsystem* Cards = UCardSubsystem::Get(this);
    const float Multiplier = Cards ? Cards->GetBonusMultiplier(ECardEffectType::LogisticsSpeedBonus) : 1.f;
    // The duration is fixed at assignment, so later card changes do not affect a running job. With
    // 120 s and a multiplier of 1.5 it takes 80 s; the lower limit prevents a division by zero.
    JobDurationSeconds = HaulDurationSeconds / FMath::Max(Multiplier, 0.01f);
    return true;
}

void ALogisticsVehicleBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!bBusy) return;
    JobElapsedSeconds += DeltaSeconds;
    if (JobElapsedSeconds < JobDurationSeconds) return;

    // Either end may have been destroyed on the way. Without a source there is nothing to haul;
    // without a destination the source is queued again if it holds anything.
    AWasteDropOffPointBase* Source = IsValid(SourceDropOff) ? SourceDropOff : nullptr;
    AWasteDropOffPointBase* Destination = IsValid(DestinationDropOff) ? DestinationDropOff : nullptr;
    // What the destination had no room for stays in the source, which waits for the next hauler.
    if (Source && !(Destination && HaulLoads(Source, Destination)) && Source->CurrentStoredWeight > 0.0001f)
        if (ULogisticsDispatchSubsystem* Dispatch = ULogisticsDispatchSubsystem::Get(this)) Dispatch->QueuePickup(Source);
    // The job is cleared before the broadcast, as the listener may give this vehicle its next job
    // at once. AssignJob refuses a busy vehicle, and clearing afterwards would wipe the new job.
    SourceDropOff = nullptr;
    DestinationDropOff = nullptr;
    bBusy = false;
    OnJobCompleted.Broadcast(this);
}

bool ALogisticsVehicleBase::HaulLoads(AWasteDropOffPointBase* Source, AWasteDropOffPointBase* Destination)
{
    if (!Source || !Destination || Source == Destination) return false;
    // A copy: the destination's payment and fill may run code that looks at the source.
    const TArray<FWasteCargoLoad> Loads = Source->GetStoredLoads();
    TArray<FWasteCargoLoad> Left;
    float Moved = 0.f;
    for (const FWasteCargoLoad& Load : Loads)
    {
        if (Load.WeightKg <= 0.0001f) continue;
        const float Before = Destination->CurrentStoredWeight;
        Destination->ReceiveDelivery(Load.WasteType, Load.WeightKg, Load.ContaminatedWeightKg);
        // The amount accepted is read from the change in the destination's stored weight.
        const float Taken = FMath::Clamp(Destination->CurrentStoredWeight - Before, 0.f, Load.WeightKg);
        Moved += Taken;
        const float Rest = Load.WeightKg - Taken;
        if (Rest > 0.0001f)
        {
            FWasteCargoLoad Kept = Load;
            // Contamination and value shrink with the weight. If 60 of 100 kg are taken, the share
            // is 0.4, so 20 kg contaminated and a value of 50 become 8 kg and 20.
            const float Share = Rest / Load.WeightKg;
            Kept.WeightKg = Rest;
            Kept.ContaminatedWeightKg = Load.ContaminatedWeightKg * Share;
            Kept.SellValue = Load.SellValue * Share;
            Left.Add(Kept);
        }
    }
    // A source with no loads also ends here and counts as fully hauled.
    if (Left.Num() == 0)
    {
        Source->EmptyContainer();
        return true;
    }
    // If nothing was taken, the source is left untouched and no fill change is announced.
    if (Moved > 0.0001f)
    {
        float Rest = 0.f;
        for (const FWasteCargoLoad& Load : Left) Rest += Load.WeightKg;
        Source->StoredLoads = Left;
        // The total is summed from the kept loads, so it agrees with the list before listeners
        // hear of the change.
        Source->CurrentStoredWeight = Rest;
        Source->NotifyFillChanged();
    }
    return false;
}
