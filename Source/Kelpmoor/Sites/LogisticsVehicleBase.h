#pragma once
// A waste hauler that empties full drop-offs without a player vehicle, taking their load to its destination.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class AWasteDropOffPointBase;
class USceneComponent;

class ALogisticsVehicleBase : public AActor
{
    KP_CLASS(ALogisticsVehicleBase, AActor)

public:
    ALogisticsVehicleBase();

    FString VehicleName = TEXT("Waste Hauler");
    // Nominal capacity, t.
    float TransportCapacityTons = 10.f;
    // Base time a job takes, s.
    float HaulDurationSeconds = 30.f;
    // The container being hauled.
    AWasteDropOffPointBase* SourceDropOff = nullptr;
    // Where it goes.
    AWasteDropOffPointBase* DestinationDropOff = nullptr;

    USceneComponent* Root = nullptr;
};
