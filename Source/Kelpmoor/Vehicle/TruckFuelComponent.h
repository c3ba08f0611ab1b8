#pragma once
// The vehicle's tank (litres, or charge units for an electric vehicle): burns fuel by the minute with
// driving, load, cards, upgrades and wear, and stops the engine when it runs dry.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class USorvoVanMovementComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTruckFuelChanged, float, CurrentFuel, float, MaxFuel);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTruckFuelEmpty);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTruckFuelRestored);

class UTruckFuelComponent : public UActorComponent
{
    KP_CLASS(UTruckFuelComponent, UActorComponent)

public:
    UTruckFuelComponent();

    FOnTruckFuelChanged OnFuelChanged;
    FOnTruckFuelEmpty OnFuelEmpty;
    FOnTruckFuelRestored OnFuelRestored;

    // Tank size in litres; consumption in litres per minute standing and driving empty.
    float MaxFuel = 50.f;
    float FuelConsumptionIdle = 0.1f;
    float FuelConsumptionDriving = 1.0f;
    // Driving consumption factor with a full load (linear from 1 when empty).
    float MaxLoadConsumptionMultiplier = 1.5f;
    // Forward speed (cm/s) from which the vehicle counts as driving.
    float IdleSpeedThreshold = 5.f;
    float ElectricConsumptionMultiplier = 0.5f;
    USorvoVanMovementComponent* CachedMovement = nullptr;

    float CurrentFuel = 50.f;
    // Electric drive: charged instead of fuelled (the vehicle hands it over at start).
    bool bElectricVehicle = false;
    // Consumption factors of the engine and efficiency upgrades and of wear.
    float EngineConsumptionMultiplier = 1.f;
    float EfficiencyMultiplier = 1.f;
    float WearConsumptionMultiplier = 1.f;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The tank size with the cards' fuel capacity bonus.
    float GetMaxFuel() const;
    float GetCurrentFuel() const { return CurrentFuel; }
    // Fraction 0..1 of the tank; 0 without a tank.
    float GetFuelPercent() const;
    float GetFuelFraction() const { return GetFuelPercent(); }
    float GetBaseMaxFuel() const { return bHasBaseMaxFuel ? BaseMaxFuel : MaxFuel; }
    bool IsElectric() const { return bElectricVehicle; }
    bool IsEmpty() const { return CurrentFuel <= 0.0001f; }
    // Litres per minute burnt now (all factors applied).
    float GetConsumptionPerMinute() const;

    void AddFuel(float Litres);
    // Sets the fuel in the tank, kept within the tank (a fleet record restored on spawn); no events but the change.
    void SetCurrentFuel(float NewCurrentFuel);
    // Sets the tank size (the first call keeps the tank's own size as its base) and keeps the fuel within it.
    void SetMaxFuel(float NewMaxFuel);
    void SetEngineConsumptionMultiplier(float NewMultiplier) { EngineConsumptionMultiplier = NewMultiplier > 0.f ? NewMultiplier : 0.f; }
    void SetEfficiencyConsumptionMultiplier(float NewMultiplier) { EfficiencyMultiplier = NewMultiplier > 0.f ? NewMultiplier : 0.f; }

    // The load fraction that wear and fuel use: cargo and towed load against the vehicle's payload.
    static float GetLoadFraction(const USorvoVanMovementComponent* Movement);

private:
    float BaseMaxFuel = 0.f;
    bool bHasBaseMaxFuel = false;
};
