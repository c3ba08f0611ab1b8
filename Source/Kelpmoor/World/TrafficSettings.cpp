/*
 * Exposes the traffic tunables to the editor and fills the keyword and car class lists from two
 * data tables. The registrar ties both table names to a callback that fetches the default settings
 * object, and the constructor is what reads the tables. The remaining values keep their defaults
 * from the header.
 */
#include "Kelpmoor/World/TrafficSettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Kelpmoor/World/TrafficCar.h"

KP_BEGIN_CLASS(UTrafficSettings)
KP_PROPERTY(RoadMeshKeywords, Editable)
KP_PROPERTY(JunctionMeshKeywords, Editable)
KP_PROPERTY(EndpointMergeCm, Editable)
KP_PROPERTY(JunctionCaptureCm, Editable)
KP_PROPERTY(SampleSpacingCm, Editable)
KP_PROPERTY(LaneOffsetCm, Editable)
KP_PROPERTY(DualLaneOffsetCm, Editable)
KP_PROPERTY(DualLaneWidthCm, Editable)
KP_PROPERTY(bDriveOnLeft, Editable)
KP_PROPERTY(bSpawnTrafficOnStart, Editable)
KP_PROPERTY(MinSpawnCount, Editable)
KP_PROPERTY(MaxSpawnCount, Editable)
KP_PROPERTY(SpawnClasses, Editable)
KP_PROPERTY(MinSpawnSpacingCm, Editable)
KP_PROPERTY(PlayerClearanceCm, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FTrafficRoadKeywords)
KP_PROPERTY(RoadMeshKeywords, Editable)
KP_PROPERTY(JunctionMeshKeywords, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FTrafficCarRow)
KP_PROPERTY(Class, Editable)
KP_END_STRUCT()

namespace {
const FSettingsTable::FRegistrar GTrafficTables({TEXT("DT_TrafficCars"), TEXT("DT_TrafficRoadKeywords")},
                                                [] { GetDefault<UTrafficSettings>(); });
} // namespace

UTrafficSettings::UTrafficSettings()
{
    // Which meshes are road and junction live in Content/Data (DT_TrafficRoadKeywords).
    const TArray<FTrafficRoadKeywords> Keywords =
        FSettingsTable::Read<FTrafficRoadKeywords>(TEXT("DT_TrafficRoadKeywords"));
    // Only the first row counts. Without one both lists stay empty, as the header gives them no
    // defaults.
    if (!Keywords.IsEmpty())
    {
        RoadMeshKeywords = Keywords[0].RoadMeshKeywords;
        JunctionMeshKeywords = Keywords[0].JunctionMeshKeywords;
    }
    // The car classes live in Content/Data (DT_TrafficCars).
    for (const FTrafficCarRow& Row : FSettingsTable::Read<FTrafficCarRow>(TEXT("DT_TrafficCars"), "Class"))
        SpawnClasses.Add(Row.Class);
}
