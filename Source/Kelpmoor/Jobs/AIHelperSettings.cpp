/*
 * Sets up the AI helper tunables that a plain field default can't hold: the slot price list and
 * the driver names, which come from a data table. The settings' fields and the name row are
 * registered as editable properties, and the constructor turns the table's rows into the name
 * list.
 */
#include "Kelpmoor/Jobs/AIHelperSettings.h"

#include "Engine/Framework/SettingsTable.h"

#include <algorithm>

KP_BEGIN_CLASS(UAIHelperSettings)
KP_PROPERTY(SlotPurchaseCosts, Editable)
KP_PROPERTY(MaxHelperSlots, Editable)
KP_PROPERTY(DriverNames, Editable)
KP_PROPERTY(ActivationFee, Editable)
KP_PROPERTY(RunningFeePerMinute, Editable)
KP_PROPERTY(FuelPricePerLitre, Editable)
KP_PROPERTY(MinFuelFractionToStart, Editable)
KP_PROPERTY(FuelReserveFraction, Editable)
KP_PROPERTY(CruiseSpeedCmPerSec, Editable)
KP_PROPERTY(LoadedSpeedMultiplier, Editable)
KP_PROPERTY(bFollowRoads, Editable)
KP_PROPERTY(MaxRoadSnapDistanceCm, Editable)
KP_PROPERTY(RoadsideReachCm, Editable)
KP_PROPERTY(TurnRateDegPerSec, Editable)
KP_PROPERTY(bUseNavigation, Editable)
KP_PROPERTY(bSpawnVisibleTruck, Editable)
KP_PROPERTY(ArrivalRadius, Editable)
KP_PROPERTY(CollectionSecondsPerKg, Editable)
KP_PROPERTY(MinCollectSeconds, Editable)
KP_PROPERTY(MaxCollectSeconds, Editable)
KP_PROPERTY(SweepSeconds, Editable)
KP_PROPERTY(SweepRadiusCm, Editable)
KP_PROPERTY(SkippedTargetRetrySeconds, Editable)
KP_PROPERTY(SearchRadius, Editable)
KP_PROPERTY(MinRemainingCapacityKg, Editable)
KP_PROPERTY(WaitRetrySeconds, Editable)
KP_PROPERTY(IdleGiveUpSeconds, Editable)
KP_PROPERTY(TelemetryRefreshSeconds, Editable)
KP_PROPERTY(ChargeStepCredits, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FHelperDriverNameRow)
KP_PROPERTY(Name, Editable)
KP_END_STRUCT()

namespace {
// Asking for the class default makes the settings object exist, and its constructor is what reads
// the table.
const FSettingsTable::FRegistrar GHelperDriverNamesTable(TEXT("DT_HelperDriverNames"),
                                                         [] { GetDefault<UAIHelperSettings>(); });
} // namespace

UAIHelperSettings::UAIHelperSettings()
{
    // Indexed by the number of slots already owned: the first costs 25000, the third 60000.
    SlotPurchaseCosts = {25000.f, 40000.f, 60000.f};
    // The names hired drivers are given live in Content/Data (DT_HelperDriverNames).
    for (const FHelperDriverNameRow& Row : FSettingsTable::Read<FHelperDriverNameRow>(TEXT("DT_HelperDriverNames"), "Name"))
        DriverNames.Add(Row.Name);
}

int32 UAIHelperSettings::GetMaxSlots() const
{
    // The raw field is editable, so callers go through here: 0 gives 1 slot, 25 gives 10.
    return std::clamp(MaxHelperSlots, 1, 10);
}
