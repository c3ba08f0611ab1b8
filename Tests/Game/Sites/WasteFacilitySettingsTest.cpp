/*
 * Pins the waste facility catalogue and its two lookups. The first test reads the class default
 * object and checks counts, order and a few single entries. The second works on a settings object
 * of its own, so the entries it adds and removes don't reach the default that other tests read.
 * Both lookups run front to back, so the order of the arrays is part of the data.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Support/PrintFString.h"

namespace {
TEST(WasteFacilityCatalogue, HoldsTheFacilitiesAndRulesInOrder)
{
    const UWasteFacilitySettings* S = GetDefault<UWasteFacilitySettings>();
    EXPECT_TRUE(S->bEnforceRegionalWasteAccess);
    ASSERT_EQ(S->WasteTypeRegions.Num(), 16);
    ASSERT_EQ(S->Facilities.Num(), 38);
    EXPECT_EQ(S->Facilities[0].FacilityId, FName(TEXT("StarterTown.TransferStation")));
    EXPECT_EQ(S->Facilities[37].FacilityId, FName(TEXT("Mega.Spaceport")));
    int32 WithOutput = 0;
    for (const FWasteFacilityDefinition& F : S->Facilities)
    {
        EXPECT_EQ(F.Status, EWasteFacilityStatus::Available);
        WithOutput += F.OutputCommodityId.IsNone() ? 0 : 1;
    }
    // The one facility with an output is the one at index 30, checked next.
    EXPECT_EQ(WithOutput, 1);
    EXPECT_EQ(S->Facilities[30].OutputCommodityId, FName(TEXT("Material.Power")));
    // Entries 17, 23 and 24 carry other regions' words but stand in the Industrial Sector.
    EXPECT_EQ(S->FindFacility(FName(TEXT("Port.ElectronicsRecovery")))->RegionId, FName(TEXT("IndustrialSector")));
    EXPECT_EQ(S->FindFacility(FName(TEXT("Research.RadioactiveStore")))->RequiredFeature,
              FName(TEXT("Ops.HazardousWaste")));
    EXPECT_TRUE(S->FindFacility(FName(TEXT("Port.ExportTerminal")))->AcceptedWasteTypes.IsEmpty());
    EXPECT_EQ(S->PlaceholderMesh.GetLongPackageName(), TEXT("/Game/Meshes/Houses/Factory"));
}

TEST(WasteFacilityCatalogue, FirstMatchDecidesAndMissesAreNull)
{
    UWasteFacilitySettings* S = NewObject<UWasteFacilitySettings>();
    EXPECT_EQ(S->FindFacility(FName(TEXT("Nowhere.Depot"))), nullptr);
    EXPECT_EQ(S->FindFacility(NAME_None), nullptr);
    FWasteFacilityDefinition Twin = S->Facilities[2];
    Twin.DisplayName = FText::FromString(TEXT("Second"));
    S->Facilities.Add(Twin);
    // The address is taken after Add, because Add may move the array to new memory.
    EXPECT_EQ(S->FindFacility(Twin.FacilityId), &S->Facilities[2]);

    EXPECT_EQ(S->FindWasteTypeRegion(EWasteType::Plastic), FName(TEXT("UrbanDecayDistrict")));
    FWasteTypeRegionRule Later;
    Later.WasteType = EWasteType::Plastic;
    Later.RegionId = FName(TEXT("PortArea"));
    // The later Plastic rule is appended, so the earlier one still answers.
    S->WasteTypeRegions.Add(Later);
    EXPECT_EQ(S->FindWasteTypeRegion(EWasteType::Plastic), FName(TEXT("UrbanDecayDistrict")));
    // With its rules gone, Glass yields the none name instead of another type's region.
    S->WasteTypeRegions.RemoveAll([](const FWasteTypeRegionRule& R) { return R.WasteType == EWasteType::Glass; });
    EXPECT_TRUE(S->FindWasteTypeRegion(EWasteType::Glass).IsNone());
}
} // namespace
