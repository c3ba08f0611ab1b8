/*
 * Keeps the books of a helper's run from setting out to parking, and registers the live and saved
 * records for reflection. BeginRun zeroes the run's figures and remembers the starting fuel,
 * ComputeRouteProgress measures the trip, and Park ends it and restores that fuel. Park therefore
 * relies on an earlier BeginRun for a meaningful FuelAtStart.
 */
#include "Kelpmoor/Types/AIHelperRecords.h"

#include <algorithm>

KP_BEGIN_STRUCT(FAIHelperSlot)
KP_PROPERTY(SlotId, ReadOnly)
KP_PROPERTY(DriverName, ReadOnly)
KP_PROPERTY(RegionId, ReadOnly)
KP_PROPERTY(VehicleId, ReadOnly)
KP_PROPERTY(VehicleName, ReadOnly)
KP_PROPERTY(Preference, ReadOnly)
KP_PROPERTY(PreferredType, ReadOnly)
KP_PROPERTY(Phase, ReadOnly)
KP_PROPERTY(TaskText, ReadOnly)
KP_PROPERTY(bOnCourierRun, ReadOnly)
KP_PROPERTY(Location, ReadOnly)
KP_PROPERTY(Destination, ReadOnly)
KP_PROPERTY(DestinationName, ReadOnly)
KP_PROPERTY(bHasDestination, ReadOnly)
KP_PROPERTY(RouteProgress, ReadOnly)
KP_PROPERTY(Cargo, ReadOnly)
KP_PROPERTY(Fuel, ReadOnly)
KP_PROPERTY(MaxFuel, ReadOnly)
KP_PROPERTY(FuelBurnPerMinute, ReadOnly)
KP_PROPERTY(RunOperatingCost, ReadOnly)
KP_PROPERTY(RunFuelCost, ReadOnly)
KP_PROPERTY(RunEarnings, ReadOnly)
KP_PROPERTY(LifetimeEarnings, ReadOnly)
KP_PROPERTY(LifetimeCosts, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FAIHelperSavedSlot)
KP_PROPERTY(SlotId, Plain)
KP_PROPERTY(DriverName, Plain)
KP_PROPERTY(VehicleId, Plain)
KP_PROPERTY(Preference, Plain)
KP_PROPERTY(PreferredType, Plain)
KP_PROPERTY(LifetimeEarnings, Plain)
KP_PROPERTY(LifetimeCosts, Plain)
KP_PROPERTY(RegionId, Plain)
KP_END_STRUCT()

float FAIHelperSlot::GetCargoWeightKg() const
{
    // Stays 0 for an empty cargo list.
    float Total = 0.f;
    for (const FWasteCargoLoad& Load : Cargo)
    {
        Total += Load.WeightKg;
    }
    return Total;
}

float FAIHelperSlot::ComputeRouteProgress() const
{
    // Avoids dividing by zero; a route this short counts as already driven.
    if (RouteLength <= MinRouteLengthCm)
    {
        return 1.f;
    }
    // Overshooting the end is capped: 120 travelled of 100 gives 1, not 1.2.
    return std::clamp(RouteTravelled / RouteLength, 0.f, 1.f);
}

void FAIHelperSlot::BeginRun(float TruckFuel, const FVector& YardLocation)
{
    // Per-run figures only. Cargo and the lifetime totals carry over from earlier runs.
    RunOperatingCost = 0.f;
    RunFuelCost = 0.f;
    RunEarnings = 0.f;
    PendingRunningFee = 0.f;
    PendingFuelCost = 0.f;
    PendingFuelLitres = 0.f;
    bStopAfterJob = false;
    bReturnAfterUnload = false;
    IdleSeconds = 0.f;
    SkippedTargets.Empty();

    // The index and lengths are cleared with the points, so none of them refers to the old route.
    RoutePoints.Empty();
    RouteIndex = 0;
    RouteLength = 0.f;
    RouteTravelled = 0.f;
    RouteProgress = 0.f;
    bHasDestination = false;

    Fuel = TruckFuel;
    // Park copies this back: a truck that leaves with 60 and burns down to 45 is parked with 60
    // again.
    FuelAtStart = TruckFuel;
    Location = YardLocation;
}

void FAIHelperSlot::Park(const FVector& YardLocation)
{
    Phase = EAIHelperPhase::Inactive;
    Target.Reset();
    WasteCenter.Reset();
    RoutePoints.Empty();
    bHasDestination = false;
    bStopAfterJob = false;
    bReturnAfterUnload = false;
    RouteProgress = 0.f;
    FuelBurnPerMinute = 0.f;
    Location = YardLocation;
    // Cargo is not emptied by parking. The threshold hides tiny remainders: 0.3 kg shows as
    // plainly parked, 12 kg as still carrying a load.
    TaskText = GetCargoWeightKg() > ParkedWithLoadMinKg ? ParkedWithLoadTaskText : ParkedTaskText;
    // The run's fuel is not kept: the helper's truck goes back to what it had when it set out.
    Fuel = FuelAtStart;
    // Resetting a weak pointer only forgets the actor; it does not destroy it.
    TruckProxy.Reset();
}
