#pragma once
// Timed pick-ups of full drop-offs: registered drop-offs queue themselves when full, registered haulers take them
// in turn and deliver their loads into the default destination.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class AWasteDropOffPointBase;
class ALogisticsVehicleBase;

class ULogisticsDispatchSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(ULogisticsDispatchSubsystem, UGameInstanceSubsystem)

public:
    static ULogisticsDispatchSubsystem* Get(const UObject* WorldContext);

    // Full drop-offs waiting for a hauler, oldest first, each at most once.
    TArray<TWeakObjectPtr<AWasteDropOffPointBase>> PendingPickups;
    // Registered haulers in registration order, each at most once.
    TArray<TWeakObjectPtr<ALogisticsVehicleBase>> Vehicles;
    // Where every hauled container is delivered.
    TWeakObjectPtr<AWasteDropOffPointBase> DefaultDestination;

    void RegisterDropOff(AWasteDropOffPointBase* DropOff);
    void RegisterVehicle(ALogisticsVehicleBase* Vehicle);
    // Setting a destination dispatches the pick-ups that waited for one.
    void SetDefaultDestination(AWasteDropOffPointBase* Destination);
    void HandleContainerFilled(AWasteDropOffPointBase* DropOff);
    void HandleVehicleJobCompleted(ALogisticsVehicleBase* Vehicle);
    // Every pending pick-up hauled at once into the default destination; what it has no room for stays queued.
    void InstantlyResolveAllPending();
    // Puts a drop-off back at the end of the queue (once) without dispatching.
    void QueuePickup(AWasteDropOffPointBase* DropOff);

    bool IsPending(const AWasteDropOffPointBase* DropOff) const;

protected:
    void Dispatch();
};
