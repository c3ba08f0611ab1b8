#pragma once
// A waste hauler that empties full drop-offs without a player vehicle: a timed job, then the container's loads
// go into the destination.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/Actor.h"

class AWasteDropOffPointBase;
class ALogisticsVehicleBase;
class USceneComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnLogisticsJobCompleted, ALogisticsVehicleBase*, Vehicle);

class ALogisticsVehicleBase : public AActor
{
    KP_CLASS(ALogisticsVehicleBase, AActor)

public:
    ALogisticsVehicleBase();

    // Raised when a job ends.
    FOnLogisticsJobCompleted OnJobCompleted;
    FString VehicleName = TEXT("Waste Hauler");
    // Nominal capacity, t; the haul itself is not limited by it.
    float TransportCapacityTons = 10.f;
    // Base time a job takes, s.
    float HaulDurationSeconds = 30.f;
    // The container being hauled.
    AWasteDropOffPointBase* SourceDropOff = nullptr;
    // Where it goes.
    AWasteDropOffPointBase* DestinationDropOff = nullptr;

    bool bBusy = false;
    float JobElapsedSeconds = 0.f;
    float JobDurationSeconds = 0.f;

    USceneComponent* Root = nullptr;

    void Tick(float DeltaSeconds) override;

    // False when busy or without a source; else the job starts, its time shortened by the logistics card.
    bool AssignJob(AWasteDropOffPointBase* Source, AWasteDropOffPointBase* Destination);
    bool IsAvailable() const { return !bBusy; }

    // Moves the source's loads into the destination as far as it has room, and takes from the source only what
    // the destination kept. True when the source was emptied; false when some of it stays (or nothing moved).
    static bool HaulLoads(AWasteDropOffPointBase* Source, AWasteDropOffPointBase* Destination);
};
