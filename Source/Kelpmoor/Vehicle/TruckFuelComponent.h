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
    // Upgrade factors on consumption: the engine's and the efficiency upgrade's.
    float EngineConsumptionMultiplier = 1.f;
    float EfficiencyMultiplier = 1.f;

    // Sets the tank size (the first call keeps the tank's own size as its base) and keeps the fuel within it.
    void SetMaxFuel(float NewMaxFuel);
    // Sets the fuel in the tank, kept within 0..MaxFuel (a fleet record restored on spawn).
    void SetCurrentFuel(float NewCurrentFuel);
    float GetBaseMaxFuel() const { return bHasBaseMaxFuel ? BaseMaxFuel : MaxFuel; }

private:
    float BaseMaxFuel = 0.f;
    bool bHasBaseMaxFuel = false;
};
