// Waste facilities: their catalogue entry, the building behind the bay, the drop zone highlight and the
// steady working-off of the store.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/UI/HUD/JobAreaHighlightComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
class WasteFacilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Play.Step();
    }
    // Spawning is deferred so that Before can set the id, mesh or yaw ahead of FinishSpawning,
    // where the facility works them out. The accepted types are set first, which lets Before
    // replace them. The facility stands at the origin, so a van's X position is also its distance.
    AWasteFacility* Facility(TFunction<void(AWasteFacility&)> Before = nullptr)
    {
        AWasteFacility* F = Play.World()->SpawnActorDeferred<AWasteFacility>(AWasteFacility::StaticClass(), FTransform::Identity);
        F->AcceptedWasteTypes = {EWasteType::MixedWaste};
        if (Before) Before(*F);
        F->FinishSpawning(FTransform::Identity);
        return F;
    }
    FPlayTest Play;
};

TEST_F(WasteFacilityTest, AFacilityOutsideTheCatalogueKeepsItsOwnSettingsAndThePlaceholderBuilding)
{
    AWasteFacility* F = Facility([](AWasteFacility& A) { A.FacilityId = FName(TEXT("NoSuch.Facility")); });
    EXPECT_EQ(F->DropOffName, TEXT("Unconfigured Waste Facility"));
    // MixedWaste comes from the Facility helper and must survive, since no catalogue entry matched
    // to replace it.
    EXPECT_EQ(F->AcceptedWasteTypes, (TArray<EWasteType>{EWasteType::MixedWaste}));
    EXPECT_FLOAT_EQ(F->MaximumCapacity, 200000.f);
    EXPECT_FLOAT_EQ(F->GetProcessingKgPerSecond(), 50.f);
    EXPECT_FLOAT_EQ(F->RewardScale, 0.f);
    EXPECT_EQ(F->ContainerMesh->GetStaticMesh(), GetDefault<UWasteFacilitySettings>()->PlaceholderMesh.LoadSynchronous());
    // Scaled by 0.15, the 4,000 cm footprint is 600 cm deep, so its centre lies 300 cm behind its
    // front. With the setback and the half bay that gives X = -1,150.
    EXPECT_NEAR(F->ContainerMesh->GetRelativeScale3D().X, 0.15, 1e-6);
    // The placeholder's 4,000 cm footprint at 0.15: its front 150 cm behind the 700 cm half-deep bay.
    EXPECT_NEAR(F->ContainerMesh->GetRelativeLocation().X, -(300.0 + 150.0 + 700.0), 1e-3);
    // Hiding a component does not turn off its collision, so the two are checked apart.
    EXPECT_FALSE(F->ApronMesh->IsVisible());
    EXPECT_FALSE(F->ApronMesh->IsCollisionEnabled());
}

TEST_F(WasteFacilityTest, ATurnedBuildingStillStandsItsSetbackBehindTheBay)
{
    UStaticMesh* Long = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Weighbridge/SM_Weighbridge_Deck.SM_Weighbridge_Deck"));
    ASSERT_NE(Long, nullptr); // 1,400 cm long, 800 cm wide, from 20 cm below its pivot
    for (const float Yaw : {0.f, 90.f})
    {
        AWasteFacility* F = Facility([&](AWasteFacility& A) {
            A.MeshOverride = Long;
            A.MeshYaw = Yaw;
        });
        EXPECT_NEAR(F->ContainerMesh->GetRelativeScale3D().X, 1.0, 1e-6);
        // Unturned, the 1,400 cm length runs along X and half of it is 700. Turned by 90 degrees,
        // the 800 cm width does, and half of that is 400. The centre therefore stands at X =
        // -1,550 or -1,250.
        const double HalfDepth = Yaw == 0.f ? 700.0 : 400.0;
        EXPECT_NEAR(F->ContainerMesh->GetRelativeLocation().X, -(HalfDepth + 150.0 + 700.0), 1e-3) << Yaw;
        // The mesh reaches 20 cm below its pivot, so the pivot sits 20 cm above the floor at -300,
        // at Z = -280.
        EXPECT_NEAR(F->ContainerMesh->GetRelativeLocation().Z, -300.0 + 20.0, 1e-3) << "its bottom on the bay floor";
    }
}

TEST_F(WasteFacilityTest, TheStoreDrainsAtItsRateWithItsContaminationAndFillsAgain)
{
    AWasteFacility* F = Facility();
    // The small capacity lets one delivery fill the store, and at 50 kg per second a second of
    // play drains half of it.
    F->MaximumCapacity = 100.f;
    int32 Filled = 0, FillChanges = 0;
    F->OnContainerFilled.AddLambda([&](AWasteDropOffPointBase*) { ++Filled; });
    Play.StepSeconds(1.1);
    // Attached after the first 1.1 seconds, so a broadcast during start-up would not be counted.
    F->OnFillChanged.AddLambda([&](AWasteDropOffPointBase*) { ++FillChanges; });
    Play.StepSeconds(2.0);
    EXPECT_EQ(FillChanges, 0) << "an empty store broadcasts nothing";

    F->ReceiveDelivery(EWasteType::MixedWaste, 100.f, 40.f);
    EXPECT_EQ(Filled, 1);
    Play.StepSeconds(1.0);
    ASSERT_EQ(F->StoredLoads.Num(), 1);
    // One second takes 50 of 100 kg. The contaminated share stays at 40%, so 40 kg becomes 20 kg.
    EXPECT_NEAR(F->CurrentStoredWeight, 50.f, 1e-3f);
    EXPECT_NEAR(F->StoredLoads[0].WeightKg, 50.f, 1e-3f);
    EXPECT_NEAR(F->StoredLoads[0].ContaminatedWeightKg, 20.f, 1e-3f) << "contamination drains with its load";
    // 50 kg left plus 50 kg delivered reaches the capacity of 100 again, which must count as a new
    // filling.
    F->ReceiveDelivery(EWasteType::MixedWaste, 50.f, 0.f);
    EXPECT_EQ(Filled, 2) << "filled again after working below capacity";
    Play.StepSeconds(2.0);
    EXPECT_NEAR(F->CurrentStoredWeight, 0.f, 1e-3f) << "a tick that can work off more than is stored empties it";
    // Passes whether the emptied loads are removed or kept with no weight, but contamination may
    // not outlast its load.
    for (const FWasteCargoLoad& Load : F->StoredLoads)
    {
        EXPECT_NEAR(Load.WeightKg, 0.f, 1e-4f);
        EXPECT_LE(Load.ContaminatedWeightKg, Load.WeightKg + 1e-4f);
    }
}

TEST_F(WasteFacilityTest, TheDropZoneShowsForANearbyVanWithALoadItTakes)
{
    AWasteFacility* F = Facility();
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(10000.0, 0.0, 100.0));
    // Without physics the van stays where it is put, so its distance changes just through
    // SetActorLocation.
    Van->VanMesh->SetSimulatePhysics(false);
    Play.PlayerController()->Possess(Van);
    FWasteCargoLoad Glass;
    Glass.WasteType = EWasteType::Glass;
    Glass.WeightKg = 300.f;
    FWasteCargoLoad EmptyMixed;
    EmptyMixed.WasteType = EWasteType::MixedWaste;
    // Glass has weight but is not accepted, and the mixed load is accepted but has no weight. The
    // two must not add up to a match.
    Van->CollectionSphere->RestoreCargoLoads({Glass, EmptyMixed});
    Play.StepSeconds(1.1);
    EXPECT_FALSE(F->DropZoneHighlight->IsShown()) << "only glass and an empty load aboard";

    FWasteCargoLoad Mixed = EmptyMixed;
    Mixed.WeightKg = 200.f;
    Van->CollectionSphere->RestoreCargoLoads({Glass, Mixed});
    Play.StepSeconds(1.1);
    EXPECT_TRUE(F->DropZoneHighlight->IsShown());
    // 1,000 cm past the limit with the same cargo, so distance alone hides the highlight.
    Van->SetActorLocation(FVector(26000.0, 0.0, 100.0));
    Play.StepSeconds(1.1);
    EXPECT_FALSE(F->DropZoneHighlight->IsShown()) << "beyond 25,000 cm";
}
} // namespace
