/*
 * Registers the wear tunables as editable properties and gives them their defaults in the
 * constructor, which must set every one because the header has no initial values.
 */
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"

KP_BEGIN_CLASS(UVehicleWearSettings)
KP_PROPERTY(bWearEnabled, Editable)
KP_PROPERTY(WearPerKm, Editable)
KP_PROPERTY(LoadedWearMultiplier, Editable)
KP_PROPERTY(HelperWearPerMinute, Editable)
KP_PROPERTY(FuelPenaltyFrom, Editable)
KP_PROPERTY(FuelPenaltyAtZero, Editable)
KP_PROPERTY(PowerPenaltyFrom, Editable)
KP_PROPERTY(PowerPenaltyAtZero, Editable)
KP_PROPERTY(BreakdownFrom, Editable)
KP_PROPERTY(BreakdownChancePerMinute, Editable)
KP_PROPERTY(StallSeconds, Editable)
KP_PROPERTY(ServiceCostPerPoint, Editable)
KP_END_CLASS()

UVehicleWearSettings::UVehicleWearSettings()
{
    bWearEnabled = true;
    WearPerKm = 0.5f;
    LoadedWearMultiplier = 1.6f;
    HelperWearPerMinute = 0.25f;
    // The three marks descend, so a wearing vehicle first burns more fuel below 60, then loses
    // power below 40, and can stall below 20.
    FuelPenaltyFrom = 60.f;
    FuelPenaltyAtZero = 0.35f;
    PowerPenaltyFrom = 40.f;
    PowerPenaltyAtZero = 0.3f;
    BreakdownFrom = 20.f;
    BreakdownChancePerMinute = 0.25f;
    StallSeconds = 8.f;
    ServiceCostPerPoint = 30.f;
}
