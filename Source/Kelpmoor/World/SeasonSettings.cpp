/*
 * Lists the season and autumn-leaf tunables as editable properties and fills the list-valued ones
 * from two data tables. The constructor does the reading, so every default object starts with the
 * table content, while the single numbers keep the defaults set in the class. Missing rows are
 * tolerated: the lists they would have filled simply stay empty or at default values.
 */
#include "Kelpmoor/World/SeasonSettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/StaticMesh.h"

KP_BEGIN_CLASS(USeasonSettings)
KP_PROPERTY(SeasonTemperatures, Editable)
KP_PROPERTY(DailySwingC, Editable)
KP_PROPERTY(CloudDayNightDamping, Editable)
KP_PROPERTY(RainCoolingC, Editable)
KP_PROPERTY(WindCoolingC, Editable)
KP_PROPERTY(SnowMaxC, Editable)
KP_PROPERTY(TreeMeshPrefixes, Editable)
KP_PROPERTY(EvergreenKeywords, Editable)
KP_PROPERTY(LeavesPerTree, Editable)
KP_PROPERTY(EarlyFallShare, Editable)
KP_PROPERTY(LeafLifetimeDays, Editable)
KP_PROPERTY(PileLifetimeDays, Editable)
KP_PROPERTY(StillAirScatterCm, Editable)
KP_PROPERTY(WindDriftCm, Editable)
KP_PROPERTY(PileCellCm, Editable)
KP_PROPERTY(LeavesPerPile, Editable)
KP_PROPERTY(PileJoinChance, Editable)
KP_PROPERTY(PileScale, Editable)
KP_PROPERTY(PileFullLeaves, Editable)
KP_PROPERTY(LeafScale, Editable)
KP_PROPERTY(ActiveRadiusCm, Editable)
KP_PROPERTY(DespawnRadiusCm, Editable)
KP_PROPERTY(FallingRadiusCm, Editable)
KP_PROPERTY(MaxGroundLeaves, Editable)
KP_PROPERTY(MaxPiles, Editable)
KP_PROPERTY(MaxFallingLeaves, Editable)
KP_PROPERTY(LeafDrawDistanceCm, Editable)
KP_PROPERTY(PileDrawDistanceCm, Editable)
KP_PROPERTY(GustLeavesPerSecond, Editable)
KP_PROPERTY(KgPerLeaf, Editable)
KP_PROPERTY(SellValuePerKg, Editable)
KP_PROPERTY(ExpPerLeaf, Editable)
KP_PROPERTY(ExpPerPile, Editable)
KP_PROPERTY(LeafColors, Editable)
KP_PROPERTY(LeafMeshes, Editable)
KP_PROPERTY(PileMeshes, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT_DERIVED(FSeasonTemperatureRow, FSeasonTemperature)
KP_PROPERTY(Season, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FAutumnLeafLists)
KP_PROPERTY(TreeMeshPrefixes, Editable)
KP_PROPERTY(EvergreenKeywords, Editable)
KP_PROPERTY(LeafColors, Editable)
KP_PROPERTY(LeafMeshes, Editable)
KP_PROPERTY(PileMeshes, Editable)
KP_END_STRUCT()

namespace {
// The callback only asks for the class default object; constructing that object is what reads both
// tables.
const FSettingsTable::FRegistrar GSeasonTables({TEXT("DT_SeasonTemperatures"), TEXT("DT_AutumnLeaves")},
                                               [] { GetDefault<USeasonSettings>(); });
} // namespace

USeasonSettings::USeasonSettings()
{
    // Each season's high and low live in Content/Data (DT_SeasonTemperatures), one row a season, kept in
    // season order.
    for (const FSeasonTemperatureRow& Row :
         FSettingsTable::Read<FSeasonTemperatureRow>(TEXT("DT_SeasonTemperatures"), "Season"))
    {
        // Grows the array just enough for this row's index and never shrinks it, so rows may
        // arrive in any order. If index 2 comes first the array gets 3 entries, and a later row
        // for index 0 fills its slot without cutting the others off.
        SeasonTemperatures.SetNum(FMath::Max(SeasonTemperatures.Num(), int32(Row.Season) + 1));
        // Only the temperature part of the row is stored, since the array index already tells the
        // season. A second row for the same season replaces the first.
        SeasonTemperatures[int32(Row.Season)] = Row;
    }

    // Which meshes are trees, the leaves' colours and meshes live in Content/Data (DT_AutumnLeaves).
    const TArray<FAutumnLeafLists> Leaves = FSettingsTable::Read<FAutumnLeafLists>(TEXT("DT_AutumnLeaves"));
    // Only the first row counts; further rows are ignored.
    if (!Leaves.IsEmpty())
    {
        TreeMeshPrefixes = Leaves[0].TreeMeshPrefixes;
        EvergreenKeywords = Leaves[0].EvergreenKeywords;
        LeafColors = Leaves[0].LeafColors;
        LeafMeshes = Leaves[0].LeafMeshes;
        PileMeshes = Leaves[0].PileMeshes;
    }
}
