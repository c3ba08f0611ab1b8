/*
 * Pins the region catalogue in the default URegionSettings object: its regions and totals, the
 * lookups by id, cell and map, the neighbours on the grid, and the demo's replacement map.
 * Read-only checks go through Catalogue(), while tests that alter regions work on a fresh
 * URegionSettings so the shared defaults keep their values. The last test reads the same catalogue
 * through URegionEditorLibrary, which hands it out as parallel arrays.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Audio/VerticalSliceSettings.h"
#include "Kelpmoor/Regions/RegionEditorLibrary.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Support/PrintFString.h"

namespace {
const URegionSettings& Catalogue()
{
    // This is the class default object, shared by the whole test process, so it is handed out as
    // const.
    return *GetDefault<URegionSettings>();
}

TEST(RegionCatalogue, HoldsTheSixRegionsWithTheirCountsInOrder)
{
    const URegionSettings& S = Catalogue();
    // Fatal on a mismatch, because the loop below and the checks by index need six entries.
    ASSERT_EQ(S.Regions.Num(), 6);
    const TCHAR* Ids[] = {TEXT("StarterTown"), TEXT("UrbanDecayDistrict"), TEXT("IndustrialSector"),
                          TEXT("PortArea"),    TEXT("ResearchZone"),       TEXT("MegaIndustrialRegion")};
    int32 Requirements = 0, Projects = 0, Containers = 0, Decon = 0;
    for (int32 I = 0; I < 6; ++I)
    {
        EXPECT_EQ(S.Regions[I].RegionId, FName(Ids[I]));
        Requirements += S.Regions[I].Requirements.Num();
        for (const FRegionRestorationProject& Project : S.Regions[I].RestorationProjects)
        {
            ++Projects;
            for (const FRegionRestorationResource& Resource : Project.RequiredResources)
            {
                ++Containers;
                Decon += Resource.bRequiresDecontamination ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(Requirements, 23);
    EXPECT_EQ(Projects, 11);
    EXPECT_EQ(Containers, 26);
    EXPECT_EQ(Decon, 3);
    EXPECT_EQ(S.Features.Num(), 6);
    EXPECT_TRUE(S.Regions[0].bUnlockedFromStart);
    EXPECT_FALSE(S.Regions[1].bUnlockedFromStart);
    EXPECT_FLOAT_EQ(S.Regions[5].UnlockFee, 250000.f);
    EXPECT_EQ(S.Regions[1].StreetLightingProject, FName(TEXT("UD.PowerGrid")));
    // FindRef gives a default value for a missing key, here NAME_None, so a lost gate fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(S.VehicleFeatureGates.FindRef(EVehicleType::ElectricSweeper), FName(TEXT("Vehicle.RoadSweeper")));
    EXPECT_EQ(S.DestinationFeatureGates.FindRef(EHaulageDestinationType::TrainDepot),
              FName(TEXT("Ops.ExportLogistics")));
    EXPECT_FLOAT_EQ(S.TravelFee, 0.f);
}

TEST(RegionCatalogue, LookupsMissForUnknownIdsAndNone)
{
    const URegionSettings& S = Catalogue();
    EXPECT_EQ(S.FindRegion(FName(TEXT("Atlantis"))), nullptr);
    EXPECT_EQ(S.FindRegion(NAME_None), nullptr);
    EXPECT_EQ(S.FindProject(FName(TEXT("XX.Nothing"))), nullptr);
    EXPECT_EQ(S.FindFeature(FName(TEXT("Ops.Nothing"))), nullptr);
    EXPECT_EQ(S.FindResource(NAME_None), nullptr);
    EXPECT_EQ(S.FindRegionAtCell(FIntPoint(7, 7)), nullptr);

    // FindResource also reports the project and region that hold the resource, through optional
    // pointers. They are read only after the ASSERT has shown that the resource was found.
    const FRegionDefinition* Region = nullptr;
    const FRegionRestorationProject* Project = nullptr;
    const FRegionRestorationResource* Resource = S.FindResource(FName(TEXT("RZ.HEPAFilters")), &Project, &Region);
    ASSERT_NE(Resource, nullptr);
    EXPECT_TRUE(Resource->bRequiresDecontamination);
    EXPECT_EQ(Project->ProjectId, FName(TEXT("RZ.ContainmentLab")));
    EXPECT_EQ(Region->RegionId, FName(TEXT("ResearchZone")));
    const FRegionDefinition* SteelRegion = nullptr;
    // FName compares without regard to case, so this spelling finds the project that other code
    // writes as IS.SteelMill.
    ASSERT_NE(S.FindProject(FName(TEXT("is.steelmill")), &SteelRegion), nullptr);
    EXPECT_EQ(SteelRegion->RegionId, FName(TEXT("IndustrialSector")));

    EXPECT_EQ(S.GetFeatureDisplayName(FName(TEXT("Ops.ExportLogistics"))).ToString(), TEXT("Export Logistics"));
    // A feature without an entry is shown by its raw id, so the text is not left blank.
    EXPECT_EQ(S.GetFeatureDisplayName(FName(TEXT("Ops.Unheard"))).ToString(), TEXT("Ops.Unheard"));
}

TEST(RegionCatalogue, FindRegionForMapMatchesPackagesInAnyCaseAndTheirLevelInstances)
{
    const URegionSettings& S = Catalogue();
    // A match needs the full package path: the bare name L_World finds nothing, while a
    // _LevelInstance_3 suffix after the path is tolerated.
    const struct
    {
        const TCHAR* Level;
        const TCHAR* Region; // null: no region
    } Cases[] = {
        {TEXT("/Game/Levels/Regions/L_PortArea"), TEXT("PortArea")},
        {TEXT("/game/levels/regions/l_portarea"), TEXT("PortArea")},
        {TEXT("/Game/Levels/Regions/L_PortArea_LevelInstance_3"), TEXT("PortArea")},
        {TEXT("/Game/Levels/L_World"), TEXT("StarterTown")},
        {TEXT("/Game/Levels/L_MainMenu"), nullptr},
        {TEXT("L_World"), nullptr},
        {TEXT(""), nullptr},
    };
    for (const auto& Case : Cases)
    {
        const FRegionDefinition* Found = S.FindRegionForMap(Case.Level);
        if (Case.Region)
        {
            ASSERT_NE(Found, nullptr) << Case.Level;
            EXPECT_EQ(Found->RegionId, FName(Case.Region)) << Case.Level;
        }
        else
        {
            EXPECT_EQ(Found, nullptr) << Case.Level;
        }
    }
}

TEST(RegionCatalogue, NeighboursFollowTheGrid)
{
    const URegionSettings& S = Catalogue();
    const FName Town(TEXT("StarterTown"));
    EXPECT_EQ(S.FindNeighbourRegion(Town, ERegionEdge::North), FName(TEXT("PortArea")));
    EXPECT_EQ(S.FindNeighbourRegion(Town, ERegionEdge::West), FName(TEXT("UrbanDecayDistrict")));
    EXPECT_EQ(S.FindNeighbourRegion(Town, ERegionEdge::East), FName(TEXT("MegaIndustrialRegion")));
    EXPECT_TRUE(S.FindNeighbourRegion(Town, ERegionEdge::South).IsNone());
    EXPECT_TRUE(S.FindNeighbourRegion(FName(TEXT("IndustrialSector")), ERegionEdge::North).IsNone());
    EXPECT_TRUE(S.FindNeighbourRegion(FName(TEXT("IndustrialSector")), ERegionEdge::West).IsNone());

    // A region off the grid is never found by cell and has no neighbours.
    URegionSettings* Copy = NewObject<URegionSettings>();
    // The region's cell now equals the cell searched for below, so a plain comparison would find
    // it. The lookup has to reject the cell itself.
    Copy->Regions[0].GridCell = FIntPoint(-1, -1);
    EXPECT_EQ(Copy->FindRegionAtCell(FIntPoint(-1, -1)), nullptr);
    EXPECT_TRUE(Copy->FindNeighbourRegion(Town, ERegionEdge::North).IsNone());
}

TEST(RegionCatalogue, DemoSettingReplacesTheDemoRegionsMap)
{
    // These are the shared defaults. The overrides read them when ApplyVerticalSliceOverrides is
    // called, so each change needs a new call to reach Copy.
    UVerticalSliceSettings* Slice = GetMutableDefault<UVerticalSliceSettings>();
    Slice->DemoRegionId = FName(TEXT("UrbanDecayDistrict"));
    Slice->DemoMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/Demo/L_Demo.L_Demo")));
    URegionSettings* Copy = NewObject<URegionSettings>();
    Copy->ApplyVerticalSliceOverrides();
    EXPECT_EQ(Copy->FindRegionForMap(TEXT("/Game/Levels/Demo/L_Demo")), nullptr) << "the demo is off";

    Slice->bVerticalSlice = true;
    Copy->ApplyVerticalSliceOverrides();
    const FRegionDefinition* Found = Copy->FindRegionForMap(TEXT("/Game/Levels/Demo/L_Demo"));
    // The demo is switched off before the ASSERT, which leaves the test on failure and would
    // otherwise keep it on for later tests.
    Slice->bVerticalSlice = false;
    Slice->DemoMap = nullptr;
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->RegionId, FName(TEXT("UrbanDecayDistrict")));
}

TEST(RegionEditorLibrary, ReadsTheGridAndTile)
{
    TArray<FName> Ids;
    TArray<FIntPoint> Cells;
    TArray<FString> Packages;
    // The three arrays run in parallel and in catalogue order: index 3 is PortArea in Ids and its
    // cell in Cells.
    URegionEditorLibrary::GetRegionGrid(Ids, Cells, Packages);
    ASSERT_EQ(Ids.Num(), 6);
    EXPECT_EQ(Ids[3], FName(TEXT("PortArea")));
    EXPECT_EQ(Cells[3], FIntPoint(1, 0));
    EXPECT_EQ(Packages[0], TEXT("/Game/Levels/L_World"));
    FVector2D Min, Max;
    float Depth = 0.f;
    URegionEditorLibrary::GetRegionTile(Min, Max, Depth);
    // The tile measures 69234 + 50434 = 119668 along X and 50415 + 51484 = 101899 along Y. The
    // streaming tests rely on both sums for region origins and trigger widths.
    EXPECT_EQ(Min, FVector2D(-50434.0, -51484.0));
    EXPECT_EQ(Max, FVector2D(69234.0, 50415.0));
    EXPECT_FLOAT_EQ(Depth, 2000.f);
}
} // namespace
