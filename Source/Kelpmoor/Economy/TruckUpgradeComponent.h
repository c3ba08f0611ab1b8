#pragma once
// A vehicle's installed upgrades and the per-waste-type capacities they give; class defaults describe
// each vehicle type's base figures.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/CargoRecords.h"

class UTruckUpgradeComponent : public UActorComponent
{
    KP_CLASS(UTruckUpgradeComponent, UActorComponent)

public:
    UTruckUpgradeComponent();

    // Base capacity per waste type the vehicle can carry; a type that is not listed cannot be collected.
    TArray<FWasteTypeCapacity> BaseWasteTypeCapacitiesKg;
    // All listed types share one pool instead of each having its own space.
    bool bSharedCapacityPool = false;

    // The size of the shared pool: the listed capacities together.
    float GetSharedPoolCapacityKg() const;
    bool CanCollectWasteType(EWasteType WasteType) const;
};
