#pragma once
// The vehicle's point for filling up at petrol stations: stopped at a pump (an electric vehicle in the
// station's EV lane), the driver presses F and the tank fills while the station sells. Shows the prompt
// with the cost of a full tank.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class APetrolStationBase;
class UAudioComponent;
class UTruckFuelComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRefuelProgressChanged, bool, bIsRefueling, float, ProgressFraction);

class UVehicleRefuelComponent : public UInteractionPromptComponent
{
    KP_CLASS(UVehicleRefuelComponent, UInteractionPromptComponent)

public:
    UVehicleRefuelComponent();

    FOnRefuelProgressChanged OnRefuelProgressChanged;
    float RefuelRatePerSecond = 5.f;
    float ChargeRatePerSecond = 4.f;
    // Below this horizontal speed the vehicle counts as stopped, cm/s.
    float StoppedSpeedCmPerSec = 30.f;
    UTruckFuelComponent* CachedFuelComponent = nullptr;
    // The pump sound while filling.
    UAudioComponent* ActiveRefuelAudio = nullptr;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Refuelling can start (or is running) where the vehicle stands.
    bool CanRefuel() const;
    // Not refuelling, the tank not full, a station in reach and the vehicle still moving.
    bool IsWaitingForStop() const;
    bool IsVehicleStopped() const;
    // The tank exists and is not full.
    // Less than this missing (litres or units of charge) counts as a full tank.
    static constexpr float FullTankToleranceLitres = 0.05f;
    bool NeedsFuel() const;
    // The nearest station this vehicle can fill up at: its pumps, or its EV lane for an electric vehicle.
    APetrolStationBase* FindStation() const;
    // A full tank's cost at the station's list price, rounded up to a whole amount.
    int32 EstimateFillCost(const APetrolStationBase* Station) const;
    // A press starts refuelling (or stops a running one); refuelling continues only while held.
    void SetInteractHeld(bool bHeld);
    bool IsInteractHeld() const { return bInteractHeld; }
    bool IsRefuelling() const { return bRefuelling; }
    void StopRefuel();
    // A fill the money cannot pay for: the message log says so, and why.
    void TellNoMoney(bool bElectric) const;
    // Recomputes the prompt and publishes it when it changed.
    void UpdatePrompt();
    void RefreshPrompt() override { UpdatePrompt(); }
    void OnTrackedActorsChanged() override { UpdatePrompt(); }
    void OnTrackedActorRemoved(AActor* Actor) override;

private:
    bool IsElectric() const;
    bool bInteractHeld = false;
    bool bBoughtThisFill = false;
    bool bRefuelling = false;
    // Set when filling stopped while the key was held: a held key cannot restart it until released.
    bool bStopLatch = false;
    // The reach before the cards widen it, taken at play start.
    float BaseSphereRadius = 350.f;
    TWeakObjectPtr<APetrolStationBase> ActiveStation;
    TWeakObjectPtr<APetrolStationBase> PromptedStation;
};
