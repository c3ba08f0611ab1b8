/*
 * Matches waiting pick-ups with free haulers. A filled container, a finished job and a new
 * destination each end in Dispatch, which hands out the oldest pick-ups while there is a
 * destination. Registering a hauler or calling QueuePickup does not dispatch by itself. The
 * entries are weak pointers, so destroyed actors are skipped when their turn comes.
 */
#include "Kelpmoor/Sites/LogisticsDispatchSubsystem.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Sites/LogisticsVehicleBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

KP_IMPLEMENT_CLASS(ULogisticsDispatchSubsystem)

ULogisticsDispatchSubsystem* ULogisticsDispatchSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<ULogisticsDispatchSubsystem>() : nullptr;
}

void ULogisticsDispatchSubsystem::RegisterDropOff(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff) return;
    // Registering the same drop-off again does not bind the handler twice.
    DropOff->OnContainerFilled.AddUniqueDynamic(this, &ULogisticsDispatchSubsystem::HandleContainerFilled);
}

void ULogisticsDispatchSubsystem::RegisterVehicle(ALogisticsVehicleBase* Vehicle)
{
    if (!Vehicle) return;
    if (!Vehicles.Contains(Vehicle)) Vehicles.Add(Vehicle);
    Vehicle->OnJobCompleted.AddUniqueDynamic(this, &ULogisticsDispatchSubsystem::HandleVehicleJobCompleted);
}

void ULogisticsDispatchSubsystem::SetDefaultDestination(AWasteDropOffPointBase* Destination)
{
    DefaultDestination = Destination;
    Dispatch();
}

bool ULogisticsDispatchSubsystem::IsPending(const AWasteDropOffPointBase* DropOff) const
{
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& Entry : PendingPickups)
        if (Entry.Get() == DropOff) return true;
    return false;
}

// Haulers call this for a source that still holds waste, just before they report the job done;
// that report then starts the dispatch.
void ULogisticsDispatchSubsystem::QueuePickup(AWasteDropOffPointBase* DropOff)
{
    if (DropOff && !IsPending(DropOff)) PendingPickups.Add(DropOff);
}

void ULogisticsDispatchSubsystem::HandleContainerFilled(AWasteDropOffPointBase* DropOff)
{
    if (!DropOff) return;
    QueuePickup(DropOff);
    Dispatch();
}

void ULogisticsDispatchSubsystem::HandleVehicleJobCompleted(ALogisticsVehicleBase* Vehicle)
{
    Dispatch();
}

void ULogisticsDispatchSubsystem::Dispatch()
{
    // A job with no destination would throw the waste away unpaid: the pick-ups wait for one instead.
    AWasteDropOffPointBase* Destination = DefaultDestination.Get();
    if (!Destination || Destination->IsActorBeingDestroyed()) return;
    // The loop runs over a copy, so a change to Vehicles during an assignment cannot disturb it.
    // Each hauler gets at most one job per pass: with three pick-ups and two free haulers, one
    // pick-up stays queued.
    for (const TWeakObjectPtr<ALogisticsVehicleBase>& Entry : TArray<TWeakObjectPtr<ALogisticsVehicleBase>>(Vehicles))
    {
        if (PendingPickups.Num() == 0) return;
        ALogisticsVehicleBase* Vehicle = Entry.Get();
        if (!Vehicle || Vehicle->IsActorBeingDestroyed() || !Vehicle->IsAvailable()) continue;
        AWasteDropOffPointBase* Source = PendingPickups[0].Get();
        // The entry leaves the queue when it is handed out, so the same drop-off can be queued
        // again while its job is still running.
        PendingPickups.RemoveAt(0);
        if (!Source || Source->IsActorBeingDestroyed()) continue;
        Vehicle->AssignJob(Source, Destination);
    }
}

void ULogisticsDispatchSubsystem::InstantlyResolveAllPending()
{
    AWasteDropOffPointBase* Destination = DefaultDestination.Get();
    if (!Destination || Destination->IsActorBeingDestroyed()) return;
    const TArray<TWeakObjectPtr<AWasteDropOffPointBase>> Queue = PendingPickups;
    // The queue is emptied before any hauling, because a delivery can fill the destination and
    // bring new pick-ups in through HandleContainerFilled. Those and the leftovers queued below
    // wait for a later call and are not retried in this loop.
    PendingPickups.Reset();
    for (const TWeakObjectPtr<AWasteDropOffPointBase>& Entry : Queue)
    {
        AWasteDropOffPointBase* Source = Entry.Get();
        if (!Source || Source->IsActorBeingDestroyed()) continue;
        if (!ALogisticsVehicleBase::HaulLoads(Source, Destination)) QueuePickup(Source);
    }
}
