#pragma once
// The truck's tank: capacity and consumption figures that fleet records and AI helper slots copy.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class UTruckFuelComponent : public UActorComponent
{
    KP_CLASS(UTruckFuelComponent, UActorComponent)

public:
    // Litres of fuel, and litres per second idling and driving at full throttle.
    float MaxFuel = 100.f;
    float CurrentFuel = 100.f;
    float FuelConsumptionIdle = 0.01f;
    float FuelConsumptionDriving = 0.05f;
    // Consumption factor with a full load (linear from 1 when empty).
    float MaxLoadConsumptionMultiplier = 1.5f;
    // Electric drive: charged instead of fuelled (the vehicle hands it over at start).
    bool bElectricVehicle = false;
};
