/*
 * These tests pin down the region records: the numbering of their enums, their default values, the
 * arithmetic behind unlock requirements and recovery, and their way through the archive. A
 * requirement is tested by turning its type, id, count and amount into one whole target number,
 * which is then compared with whole-number progress. Recovery adds up weighted shares for restored
 * projects, cleared waste piles and finished rebuilds. MakeDocks supplies the region for the
 * recovery and round-trip tests, and a test that needs other weights changes its own copy.
 */
#include "Kelpmoor/Types/ProductionRecords.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(RegionRecords, EnumsInOrder)
{
    EXPECT_EQ(StaticEnum<ERegionRequirementType>()->NumEnums(), 8);
    EXPECT_EQ(StaticEnum<ERegionBlockerType>()->NumEnums(), 11);
    // With 11 names numbered from 0, CampusGate at 10 holds the last place. A name inserted before
    // it would shift its number and fail here.
    EXPECT_EQ(static_cast<uint8>(ERegionBlockerType::CampusGate), 10);
    EXPECT_EQ(static_cast<uint8>(ERegionEdge::West), 3);
}

TEST(RegionRecords, Defaults)
{
    // One clean-up operation anywhere; the vehicle only matters to OwnVehicleType.
    ExpectDefaults<FRegionRequirement>(
        {{"Type", "CleanupOperations"}, {"Vehicle", "RoadSweeper"}, {"Count", 1}, {"Amount", 0.0}});
    EXPECT_TRUE(FRegionRequirement().RegionScope.IsNone());

    ExpectDefaults<FRegionDefinition>({{"bUnlockedFromStart", false}, {"RecoveryCleanupPiles", 20}});
    // The default cell is (-1, -1), so a region without a cell cannot be mistaken for one in cell
    // (0, 0).
    EXPECT_EQ(FRegionDefinition().GridCell, FIntPoint(-1, -1));
    ExpectDefaults<FRegionRestorationProject>({{"Cost", 10000.0}, {"RepairSeconds", 90.0}, {"RecoveryWeight", 0.0}});
    ExpectDefaults<FRegionBlockerStyle>({{"Type", "Roadworks"}});
    ExpectDefaults<FRegionBoundaryCrossing>({{"Type", "Roadworks"}, {"Edge", "East"}});
}

TEST(RegionRecords, RequirementTargets)
{
    struct FCase
    {
        ERegionRequirementType Type;
        FName Id;
        int32 Count;
        float Amount;
        int32 Target;
    };
    // Count is the target for operations, levels and unnamed infrastructure. Naming one project,
    // owning a vehicle type or unlocking a region is a yes-or-no matter, so the target is 1 even
    // with a Count of 3 or 4. Reputation ignores Count and rounds Amount up: 10.2 gives 11, while
    // 10.0 stays 10.
    const FCase Cases[] = {
        {ERegionRequirementType::CleanupOperations, NAME_None, 5, 0.0f, 5},
        {ERegionRequirementType::PlayerLevel, NAME_None, 7, 0.0f, 7},
        {ERegionRequirementType::RestoreInfrastructure, NAME_None, 3, 0.0f, 3},
        {ERegionRequirementType::RestoreInfrastructure, FName("Pumphouse"), 3, 0.0f, 1},
        {ERegionRequirementType::OwnVehicleType, NAME_None, 4, 0.0f, 1},
        {ERegionRequirementType::RegionUnlocked, FName("Docks"), 4, 0.0f, 1},
        {ERegionRequirementType::Reputation, NAME_None, 1, 10.2f, 11},
        {ERegionRequirementType::Reputation, NAME_None, 1, 10.0f, 10},
    };
    for (const FCase& Case : Cases)
    {
        FRegionRequirement Requirement;
        Requirement.Type = Case.Type;
        Requirement.Id = Case.Id;
        Requirement.Count = Case.Count;
        Requirement.Amount = Case.Amount;
        EXPECT_EQ(Requirement.GetTargetValue(), Case.Target) << static_cast<int>(Case.Type);
    }

    // Reputation 10.9 rounds down to 10: not enough for a target of 10.2.
    FRegionRequirement Reputation;
    Reputation.Type = ERegionRequirementType::Reputation;
    Reputation.Amount = 10.2f;
    // The target rounds up and the progress rounds down, so the two roundings cannot meet halfway:
    // 10.9 becomes 10 against a target of 11, and 11.0 is the first value here that passes.
    EXPECT_FALSE(Reputation.IsMetBy(FRegionRequirement::ReputationProgress(10.9f)));
    EXPECT_TRUE(Reputation.IsMetBy(FRegionRequirement::ReputationProgress(11.0f)));
}

namespace
{
// The weights add up to 1: 0.3 and 0.2 for the projects, 0.4 for clean-up and 0.1 for rebuilds.
// The expected sums in the recovery tests are built from these numbers, so a change here has to be
// carried over to them.
FRegionDefinition MakeDocks()
{
    FRegionDefinition Docks;
    Docks.RegionId = "Docks";
    FRegionRestorationProject Pumps;
    Pumps.ProjectId = "DocksPumps";
    Pumps.RecoveryWeight = 0.3f;
    FRegionRestorationProject Cranes;
    Cranes.ProjectId = "DocksCranes";
    Cranes.RecoveryWeight = 0.2f;
    Docks.RestorationProjects = {Pumps, Cranes};
    Docks.RecoveryCleanupWeight = 0.4f;
    Docks.RecoveryCleanupPiles = 4;
    Docks.RecoveryRebuildWeight = 0.1f;
    return Docks;
}
}

TEST(RegionRecords, RecoveryTarget)
{
    const FRegionDefinition Docks = MakeDocks();
    FRegionSaveData Save;
    // The last two arguments are the finished rebuilds and their total. A total of 0 has to give a
    // share of 0 and not a division by zero.
    EXPECT_FLOAT_EQ(Docks.ComputeRecoveryTarget(Save, 0, 0), 0.0f);

    // Restored projects add their weight; piles count by their region prefix, ignoring case.
    Save.RestoredProjects = {FName("DocksPumps"), FName("OtherProject")};
    // Two of the four names count for Docks. In.Hills belongs to another region, and Docks/Pile_3
    // lacks the "In." in front of the region id.
    Save.ClearedWastePiles = {FName("In.docks/Pile_1"), FName("In.Docks/Pile_2"), FName("In.Hills/Pile_1"),
        FName("Docks/Pile_3")};
    EXPECT_EQ(Docks.CountClearedWastePiles(Save), 2);
    // DocksPumps gives 0.3, and 2 of 4 piles give half of 0.4, so the target is 0.5. OtherProject
    // is not one of the region's projects and adds nothing.
    EXPECT_NEAR(Docks.ComputeRecoveryTarget(Save, 0, 0), 0.3f + 0.4f * 0.5f, 1e-5f);

    // Clean-up and rebuild shares stop at their full weight.
    for (int32 i = 3; i <= 9; ++i)
    {
        Save.ClearedWastePiles.Add(FName(*FString::Printf("In.Docks/Pile_%d", i)));
    }
    // Nine cleared piles against a full count of 4 still give 0.4. One rebuild of two adds half of
    // 0.1, for 0.75 in all; three of two on the next line stops at 0.1, for 0.8.
    EXPECT_NEAR(Docks.ComputeRecoveryTarget(Save, 1, 2), 0.3f + 0.4f + 0.05f, 1e-5f);
    EXPECT_NEAR(Docks.ComputeRecoveryTarget(Save, 3, 2), 0.3f + 0.4f + 0.1f, 1e-5f);

    // A pile count below 1 counts as 1, so one cleared pile completes the share.
    FRegionDefinition Tiny = MakeDocks();
    Tiny.RecoveryCleanupPiles = 0;
    Tiny.RecoveryRebuildWeight = 0.0f;
    FRegionSaveData OnePile;
    OnePile.ClearedWastePiles = {FName("In.Docks/Pile_1")};
    EXPECT_NEAR(Tiny.ComputeRecoveryTarget(OnePile, 0, 0), 0.4f, 1e-5f);
}

TEST(RegionRecords, RecoveryTargetCountsTheRegionsRebuilds)
{
    FRegionDefinition Docks = MakeDocks();
    // Without clean-up weight and projects, the rebuild weight of 0.1 is the one share left to
    // measure.
    Docks.RecoveryCleanupWeight = 0.0f;
    Docks.RestorationProjects.Empty();

    TArray<FRebuildProjectDef> Defs;
    for (const char* Id : {"Warehouse", "Terrace", "HillsMill"})
    {
        FRebuildProjectDef& Def = Defs.AddDefaulted_GetRef();
        Def.RebuildId = Id;
        Def.RegionId = FString(Id) == "HillsMill" ? FName("Hills") : FName("Docks");
    }
    TArray<FRebuildState> States;
    // Done is filled in before the next element is added, because a growing array may move its
    // elements and leave this reference dangling.
    FRebuildState& Done = States.AddDefaulted_GetRef();
    Done.RebuildId = "Warehouse";
    Done.bComplete = true;
    FRebuildState& OtherRegion = States.AddDefaulted_GetRef();
    OtherRegion.RebuildId = "HillsMill";
    OtherRegion.bComplete = true;

    // Docks has two rebuilds, and Terrace has no state, which counts as unfinished: 1 of 2 gives
    // 0.05. Counting HillsMill as well would give 2 of 3 and fail.
    EXPECT_NEAR(Docks.ComputeRecoveryTarget(FRegionSaveData(), Defs, States), 0.1f * 0.5f, 1e-5f);
}

TEST(RegionRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FRegionRequirement, FRegionFeature, FRegionRestorationResource, FRegionRestorationProject,
        FRegionDefinition, FRegionSaveData, FRegionBlockerStyle, FRegionBackdropTheme, FRegionBoundaryCrossing>();

    FRegionDefinition Docks = MakeDocks();
    Docks.DisplayName = FText::FromString("The Docks");
    Docks.GridCell = FIntPoint(2, 1);
    Docks.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath("/Game/Levels/L_Docks.L_Docks"));
    FRegionRequirement Own;
    Own.Type = ERegionRequirementType::OwnVehicleType;
    Own.Vehicle = EVehicleType::StarterCollectionTruck;
    // Add stores a copy, so the same requirement can go into the crossing further down.
    Docks.Requirements.Add(Own);
    Docks.GrantedFeatures = {FName("Harbour")};
    ExpectSampleRoundTrips(Docks);

    FRegionSaveData Save;
    Save.UnlockedRegions = {FName("Town"), FName("Docks")};
    Save.CleanupOperationsByRegion.Add(FName("Docks"), 3);
    Save.RepairSecondsLeft.Add(FName("DocksPumps"), 42.5f);
    Save.RegionRecovery.Add(FName("Docks"), 0.25f);
    Save.CurrentRegionId = "Docks";
    ExpectSampleRoundTrips(Save);

    FRegionBoundaryCrossing Crossing;
    Crossing.Edge = ERegionEdge::North;
    Crossing.Type = ERegionBlockerType::BrokenBridge;
    Crossing.ExtraRequirements.Add(Own);
    ExpectSampleRoundTrips(Crossing);
}
