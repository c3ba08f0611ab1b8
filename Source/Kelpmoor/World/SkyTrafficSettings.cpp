/*
 * Exposes the sky traffic tunables as editable properties and fills the list of aircraft types
 * from a data table when the settings object is constructed.
 */
#include "Kelpmoor/World/SkyTrafficSettings.h"

#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(USkyTrafficSettings)
KP_PROPERTY(bEnableSkyTraffic, Editable)
KP_PROPERTY(MinGapSeconds, Editable)
KP_PROPERTY(MaxGapSeconds, Editable)
KP_PROPERTY(MaxAircraftAtOnce, Editable)
KP_PROPERTY(DayStartHour, Editable)
KP_PROPERTY(DayEndHour, Editable)
KP_PROPERTY(AircraftTypes, Editable)
KP_END_CLASS()

namespace {
const FSettingsTable::FRegistrar GSkyAircraftTypesTable(TEXT("DT_SkyAircraftTypes"),
                                                       [] { GetDefault<USkyTrafficSettings>(); });
} // namespace

// If the table yields no rows the list stays empty, and the traffic subsystem then finds no type
// to spawn.
USkyTrafficSettings::USkyTrafficSettings()
{
    // The aircraft that cross the sky live in Content/Data (DT_SkyAircraftTypes).
    AircraftTypes = FSettingsTable::Read<FSkyAircraftType>(TEXT("DT_SkyAircraftTypes"), "Name");
}
