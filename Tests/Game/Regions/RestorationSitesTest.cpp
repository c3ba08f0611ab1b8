// Restoration sites in the world: the utility station that follows its project's stage, the supply
// container that waits full and is spent for good once delivered, and the plain restoration site marker.
#include <gtest/gtest.h>

#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Regions/RegionRestorationSite.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Regions/UtilityStation.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
UStaticMesh* RestorationTestMesh(const TCHAR* Path)
{
    // Loads the asset on the spot, so the mesh is there before the caller goes on. A path that
    // finds nothing gives null.
    return TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(Path)).LoadSynchronous();
}

// GoogleTest builds a new fixture for each test and runs SetUp before its body, so every test
// opens the level again and places its own actors.
class RestorationSitesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // Regions without checking it again.
        ASSERT_NE(Regions, nullptr);
    }

    // A station of the project with the town's pumping-station parts.
    AUtilityStation* SpawnStation(FName ProjectId, const FVector& At = FVector(0.0, 0.0, 0.0))
    {
        // Deferred spawning leaves a gap before FinishSpawning in which the project id, rotor part
        // and meshes are set. Construction and BeginPlay then see them. The tests read labels,
        // rotors and lamps right after this returns, without stepping a frame, so values set later
        // would come too late.
        AUtilityStation* Station = Play.World()->SpawnActorDeferred<AUtilityStation>(AUtilityStation::StaticClass(), FTransform(At));
        Station->ProjectId = ProjectId;
        Station->RotorPart = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/Regions/SM_Utility_Rotor.SM_Utility_Rotor")));
        Station->BaseMesh->SetStaticMesh(
            RestorationTestMesh(TEXT("/Game/Meshes/Regions/SM_Utility_PumpingStation.SM_Utility_PumpingStation")));
        Station->DamageMesh->SetStaticMesh(RestorationTestMesh(TEXT("/Game/Meshes/Regions/SM_Utility_Damage.SM_Utility_Damage")));
        Station->ScaffoldMesh->SetStaticMesh(RestorationTestMesh(TEXT("/Game/Meshes/Regions/SM_Utility_Scaffold.SM_Utility_Scaffold")));
        // An engine cube is enough for the repaired and lights meshes: the tests look only at
        // their visibility and material brightness, not at their shape.
        Station->RepairedMesh->SetStaticMesh(RestorationTestMesh(TEXT("/Engine/BasicShapes/Cube.Cube")));
        Station->LightsMesh->SetStaticMesh(RestorationTestMesh(TEXT("/Engine/BasicShapes/Cube.Cube")));
        Station->StatusMesh->SetStaticMesh(RestorationTestMesh(TEXT("/Game/Meshes/Regions/SM_Utility_StatusLamp.SM_Utility_StatusLamp")));
        Station->FinishSpawning(FTransform(At));
        return Station;
    }

    static FString LabelOf(const AUtilityStation* Station) { return Station->NameLabel->Text.ToString(); }
    static float BrightnessOf(const UMaterialInstanceDynamic* Material)
    {
        // Stays -1 when the material is null or has no such parameter, which keeps that case apart
        // from lights that are dark at 0.
        float Value = -1.f;
        if (Material) Material->GetScalarParameterValue(FName(TEXT("Brightness")), Value);
        return Value;
    }

    FPlayTest Play;
    // Owned by the game instance, not by the fixture; it is fetched again in each SetUp.
    URegionSubsystem* Regions = nullptr;
};

// Walks one station from no supplies, to one, to both. No refresh is called and no frame is
// stepped between a delivery and its checks, so the station has to follow the subsystem within
// DeliverResource.
TEST_F(RestorationSitesTest, AnOfflineStationShowsItsRubbleAndTheScaffoldOnceASupplyIsIn)
{
    AUtilityStation* Station = SpawnStation(FName(TEXT("UD.WaterMain")));
    EXPECT_EQ(Station->GetStage(), ERestorationStage::Offline);
    EXPECT_TRUE(Station->DamageMesh->IsVisible());
    EXPECT_FALSE(Station->ScaffoldMesh->IsVisible());
    // Visibility and collision are separate in Unreal: a hidden scaffold could still block the
    // player, so both are checked at each change.
    EXPECT_FALSE(Station->ScaffoldMesh->IsCollisionEnabled());
    EXPECT_FALSE(Station->RepairedMesh->IsVisible());
    EXPECT_EQ(LabelOf(Station), TEXT("WATER PUMPING STATION\nOFFLINE - needs: Industrial Pumps, Filtration Parts"));
    EXPECT_EQ(Station->NameLabel->TextRenderColor, FColor(255, 120, 90, 255));
    // Laid out from the mesh's "Deliver" socket, the label above the delivery point.
    EXPECT_NEAR(Station->GetDeliveryPointLocation().X, 1500.0, 1e-6);
    // The station stands at the world origin without rotation, so these world coordinates equal
    // the socket's own offset in the mesh.
    EXPECT_NEAR(Station->GetDeliveryPointLocation().Z, 200.0, 1e-6);
    EXPECT_FLOAT_EQ(Station->GetDeliveryPointRadius(), 1100.f);
    EXPECT_FALSE(Station->BuildingMesh->IsVisible());
    // One rotor and one lamp per socket.
    EXPECT_EQ(Station->Rotors.Num(), 2);
    EXPECT_EQ(Station->PointLights.Num(), 4);
    EXPECT_FALSE(Station->PointLights[0]->IsVisible());
    FLinearColor Lamp;
    ASSERT_NE(Station->StatusMaterial, nullptr);
    // FLinearColor's default constructor sets no values, so the test must stop here if the
    // parameter can't be read, before Lamp.G is looked at.
    ASSERT_TRUE(Station->StatusMaterial->GetVectorParameterValue(FName(TEXT("Color")), Lamp));
    EXPECT_NEAR(Lamp.G, 0.04f, 1e-4f);

    // The first of two supplies raises the scaffold but does not change the stage: the rubble
    // stays and the label drops just the delivered item.
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps"))));
    EXPECT_TRUE(Station->ScaffoldMesh->IsVisible());
    EXPECT_TRUE(Station->ScaffoldMesh->IsCollisionEnabled());
    EXPECT_TRUE(Station->DamageMesh->IsVisible());
    EXPECT_EQ(LabelOf(Station), TEXT("WATER PUMPING STATION\nOFFLINE - needs: Filtration Parts"));

    // The last missing supply starts the repairs by itself; the test makes no separate call for
    // it.
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.FiltrationParts"))));
    EXPECT_EQ(Station->GetStage(), ERestorationStage::Repairing);
    EXPECT_FALSE(Station->DamageMesh->IsVisible());
    EXPECT_FALSE(Station->DamageMesh->IsCollisionEnabled());
    EXPECT_TRUE(Station->RepairedMesh->IsVisible());
    EXPECT_TRUE(Station->ScaffoldMesh->IsVisible());
    // Compares only the beginning, leaving whatever follows the percentage open.
    EXPECT_TRUE(LabelOf(Station).StartsWith(TEXT("WATER PUMPING STATION\nREPAIRS UNDER WAY - 0%"))) << *LabelOf(Station);
    // The rotors turn slowly while the repairs are tested.
    const FRotator Before = Station->Rotors[0]->GetRelativeRotation();
    Play.StepSeconds(1.0);
    // 0.12 * 240 gives 28.8 degrees of yaw in one second. The tolerance of 1 degree allows for
    // about two frames of turning at 60 frames a second.
    EXPECT_NEAR(Station->Rotors[0]->GetRelativeRotation().Yaw - Before.Yaw, 0.12 * 240.0, 1.0);
}

// Tells two cases apart: a station already standing when its project completes fades in from 0,
// while one spawned after completion starts at full blend.
TEST_F(RestorationSitesTest, AStationFadesInOverSixSecondsWithFlickerAndALoadedOneIsOnAtOnce)
{
    AUtilityStation* Station = SpawnStation(FName(TEXT("UD.WaterMain")));
    Regions->CompleteProject(FName(TEXT("UD.WaterMain")));
    EXPECT_EQ(Station->GetStage(), ERestorationStage::Online);
    EXPECT_NEAR(Station->GetOnlineBlend(), 0.f, 1e-6f);
    bool bFlickered = false;
    for (int32 Frame = 0; Frame < 150; ++Frame) // 2.5 s
    {
        // Steps single frames because a flicker is a short dip that one look at the end could
        // miss.
        Play.Step(1);
        const float Blend = Station->GetOnlineBlend();
        // Smoothstep of the blend, the brightness curve without flicker. At Blend 0.25, S is 2.5 *
        // 0.0625 = 0.156, so a frame counts as a flicker below 0.078 of LightsBrightness.
        const float S = (3.f - 2.f * Blend) * Blend * Blend;
        if (BrightnessOf(Station->LightsMaterial) < 0.5f * S * Station->LightsBrightness) bFlickered = true;
    }
    EXPECT_TRUE(bFlickered);
    // 2.5 of 6 seconds is 0.417; the tolerance of 0.01 equals 0.06 s, between three and four
    // frames.
    EXPECT_NEAR(Station->GetOnlineBlend(), 2.5f / 6.f, 0.01f);
    // Brings the total to 6.1 s, just past the fade, so the blend must stop at exactly 1 and the
    // brightness settle at its full value.
    Play.StepSeconds(3.6);
    EXPECT_FLOAT_EQ(Station->GetOnlineBlend(), 1.f);
    EXPECT_NEAR(BrightnessOf(Station->LightsMaterial), Station->LightsBrightness, 1e-4f);
    EXPECT_TRUE(Station->PointLights[0]->IsVisible());
    EXPECT_NEAR(Station->PointLights[0]->Intensity, 5000.f, 1e-2f);
    EXPECT_EQ(LabelOf(Station), TEXT("WATER PUMPING STATION\nONLINE"));

    AUtilityStation* Loaded = SpawnStation(FName(TEXT("UD.WaterMain")), FVector(20000.0, 0.0, 0.0));
    // Read before any frame is stepped, so the full blend has to come from spawning and not from a
    // very fast fade.
    EXPECT_FLOAT_EQ(Loaded->GetOnlineBlend(), 1.f);
}

TEST_F(RestorationSitesTest, LabelsSayWhatIsMissingOrThatTheProjectIsUnset)
{
    // A project without supplies lists nothing after the colon.
    EXPECT_EQ(LabelOf(SpawnStation(FName(TEXT("IS.SteelMill")))), TEXT("REBUILD THE STEEL MILL\nOFFLINE - needs: "));
    EXPECT_EQ(LabelOf(SpawnStation(NAME_None, FVector(9000.0, 0.0, 0.0))), TEXT("UTILITY STATION\nset Project Id"));
    // Repaired but waiting for the project before it.
    Regions->StartProjectRepair(FName(TEXT("UD.PowerGrid")), 0.f);
    EXPECT_EQ(LabelOf(SpawnStation(FName(TEXT("UD.PowerGrid")), FVector(18000.0, 0.0, 0.0))),
              TEXT("POWER STATION\nREPAIRED - waiting for the Water Pumping Station"));
}

TEST_F(RestorationSitesTest, AStationTakesOnlyItsOwnUndeliveredSupplies)
{
    const AUtilityStation* Station = SpawnStation(FName(TEXT("UD.WaterMain")));
    EXPECT_TRUE(Station->IsSupplyDestination());
    EXPECT_TRUE(Station->AcceptsSupplyResource(FName(TEXT("UD.IndustrialPumps"))));
    EXPECT_FALSE(Station->AcceptsSupplyResource(FName(TEXT("UD.SteelBeams")))) << "the power station's";
    EXPECT_FALSE(Station->AcceptsSupplyResource(NAME_None));
    // An id that belongs to no resource is refused like any other, not treated as an error.
    EXPECT_FALSE(Station->AcceptsSupplyResource(FName(TEXT("UD.NoSuchThing"))));
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.IndustrialPumps"))));
    // The same id was accepted above. Only the subsystem was told of the delivery, so the answer
    // must come from its current state.
    EXPECT_FALSE(Station->AcceptsSupplyResource(FName(TEXT("UD.IndustrialPumps"))));
}

TEST_F(RestorationSitesTest, ASupplyContainerStartsFullAndADeliveredOneStartsSpent)
{
    auto SpawnSupply = [this](const TCHAR* Resource, const FVector& At) {
        ASupplyContainer* Made = Play.World()->SpawnActorDeferred<ASupplyContainer>(ASupplyContainer::StaticClass(), FTransform(At));
        // Must be set before FinishSpawning: whether the container starts full or spent, its sign
        // and its haulage job all depend on the resource.
        Made->ResourceId = FName(Resource);
        Made->FinishSpawning(FTransform(At));
        return Made;
    };
    ASupplyContainer* Waiting = SpawnSupply(TEXT("UD.IndustrialPumps"), FVector(0.0, 0.0, 0.0));
    EXPECT_FLOAT_EQ(Waiting->CurrentStoredWeight, 18000.f);
    EXPECT_FLOAT_EQ(Waiting->MaximumCapacity, 18000.f);
    EXPECT_EQ(Waiting->DropOffName, TEXT("Industrial Pumps container"));
    EXPECT_FALSE(Waiting->IsContainerAway());
    EXPECT_FALSE(Waiting->Sign->bHardHidden);
    EXPECT_EQ(Waiting->Sign->CachedTitle.ToString(), TEXT("INDUSTRIAL PUMPS"));
    EXPECT_EQ(Waiting->Sign->CachedSecondLine.ToString(), TEXT("Restoration supplies"));
    EXPECT_EQ(Waiting->Sign->CachedThirdLine.ToString(), TEXT("Haul to: Water Pumping Station"));
    // Standing on the ground: the mesh lifted by its lowest point.
    EXPECT_NEAR(Waiting->ContainerMesh->GetRelativeLocation().Z, 0.0, 1e-6);
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    EXPECT_NE(Haulage->FindJobBySourceBay(Waiting), nullptr);

    // Delivered once (an earlier session): the next one placed starts hidden, without collision or sign, and has no job.
    ASSERT_TRUE(Regions->DeliverResource(FName(TEXT("UD.FiltrationParts"))));
    ASupplyContainer* Spent = SpawnSupply(TEXT("UD.FiltrationParts"), FVector(5000.0, 0.0, 0.0));
    EXPECT_TRUE(Spent->IsSpent());
    EXPECT_TRUE(Spent->IsContainerAway());
    EXPECT_FALSE(Spent->ContainerMesh->IsVisible());
    EXPECT_FALSE(Spent->ReceptionArea->IsCollisionEnabled());
    EXPECT_TRUE(Spent->Sign->bHardHidden);
    EXPECT_EQ(Haulage->FindJobBySourceBay(Spent), nullptr);

    // Emptied by a delivery, a container never comes back.
    Waiting->EmptyContainer();
    EXPECT_TRUE(Waiting->IsSpent());
    EXPECT_FLOAT_EQ(Waiting->CurrentStoredWeight, 0.f);
    EXPECT_FALSE(Waiting->ContainerMesh->IsVisible());
    EXPECT_FALSE(Waiting->ReceptionArea->IsCollisionEnabled());
}

TEST_F(RestorationSitesTest, ARestorationSiteReadsRuinedWithItsPriceOrRestored)
{
    ARegionRestorationSite* Site =
        Play.World()->SpawnActorDeferred<ARegionRestorationSite>(ARegionRestorationSite::StaticClass(), FTransform(FVector(0.0)));
    Site->ProjectId = FName(TEXT("IS.SteelMill"));
    Site->FinishSpawning(FTransform(FVector(0.0)));
    EXPECT_EQ(Site->Label->Text.ToString(),
              FString::Printf(TEXT("Rebuild the Steel Mill\nRUINED - %s to restore\n(open the Regions screen: M)"), *FormatMoney(30000.f, 0)));
    EXPECT_EQ(Site->SiteMesh->GetRelativeLocation().Z, 400.0);
    EXPECT_EQ(Site->Label->TextRenderColor, FColor(255, 190, 90, 255));
    Regions->CompleteProject(FName(TEXT("IS.SteelMill")));
    // The label has changed without a call to RefreshSite, so the site reacts to the completed
    // project by itself.
    EXPECT_EQ(Site->Label->Text.ToString(), TEXT("Rebuild the Steel Mill\nRESTORED"));
    Site->ProjectId = FName(TEXT("Nowhere.Project"));
    // Assigning ProjectId on a spawned site tells nobody, so the refresh is called by hand. An id
    // without a project gives the same hint to set one as a station shows for NAME_None.
    Site->RefreshSite();
    EXPECT_EQ(Site->Label->Text.ToString(), TEXT("RESTORATION SITE\nset Project Id"));
}
} // namespace
