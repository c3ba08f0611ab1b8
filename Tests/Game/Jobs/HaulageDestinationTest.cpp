// Haulage destinations: the effective profile with its overrides, identity, the delivery sphere, the
// label, the direct unloading area; and the ground marker that shows where to deliver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/DeliveryZoneHighlight.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/LandfillSite.h"
#include "Kelpmoor/Sites/TextileFactory.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Swaps the destination catalogue for the test and puts the shipped one back afterwards.
class HaulageDestinationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Settings = GetMutableDefault<UContainerHaulageSettings>();
        // The settings object is shared by the whole process, so the catalogue is copied before a
        // test can touch it.
        SavedProfiles = Settings->DestinationProfiles;
        Play.OpenBuiltLevel([](UWorld&) {});
    }
    void TearDown() override { Settings->DestinationProfiles = SavedProfiles; }

    // Replaces whatever the catalogue holds for a type with one default entry, so shipped values
    // cannot influence the test. The reference points into the array and becomes invalid with the
    // next change to it, so callers fill it in at once.
    FHaulDestinationProfile& CatalogueEntry(EHaulageDestinationType Type)
    {
        Settings->DestinationProfiles.RemoveAll([Type](const FHaulDestinationProfile& P) { return P.Type == Type; });
        FHaulDestinationProfile& Entry = Settings->DestinationProfiles.AddDefaulted_GetRef();
        Entry.Type = Type;
        return Entry;
    }

    // Built anew with the fixture for each test, and still alive while TearDown puts the catalogue
    // back.
    FPlayTest Play;
    UContainerHaulageSettings* Settings = nullptr;
    TArray<FHaulDestinationProfile> SavedProfiles;
};

// A type without a catalogue entry still yields a usable profile: it carries the right type and
// default values, and its empty list of waste types means that nothing is accepted, not
// everything.
TEST_F(HaulageDestinationTest, AnUncataloguedTypeAcceptsNothingAndItsLabelSaysSo)
{
    Settings->DestinationProfiles.RemoveAll([](const FHaulDestinationProfile& P) { return P.Type == EHaulageDestinationType::Port; });
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
    Destination->DestinationName = FText::FromString(TEXT("Quay Four"));
    Destination->DestinationType = EHaulageDestinationType::Port;
    // The name and type were set after spawning, so label and tint have to be brought up to date
    // by hand.
    Destination->RefreshVisuals();

    const FHaulDestinationProfile Profile = Destination->GetEffectiveProfile();
    EXPECT_EQ(Profile.Type, EHaulageDestinationType::Port);
    EXPECT_EQ(Profile.AcceptedWasteTypes.Num(), 0);
    EXPECT_FLOAT_EQ(Profile.ProcessingSeconds, 4.f);
    EXPECT_FALSE(Destination->AcceptsWasteType(EWasteType::MixedWaste));
    EXPECT_EQ(Destination->NameLabel->Text.ToString(), TEXT("Quay Four\n(Port)\nAccepts: no waste type set"));
    // The placeholder cube takes the type's tint.
    ASSERT_NE(Destination->BuildingMaterial, nullptr);
    FLinearColor Tint;
    ASSERT_TRUE(Destination->BuildingMaterial->GetVectorParameterValue(FName(TEXT("Color")), Tint));
    EXPECT_NEAR(Tint.B, 0.80f, 1e-4f);
}

// For the numeric overrides -1 means "keep the catalogue value", so 0 is a real setting: no level,
// no tier, no own truck needed. The payout scale works differently, as it multiplies the catalogue
// value.
TEST_F(HaulageDestinationTest, OverridesApplyFromZeroUpAndMinusOneKeepsTheCatalogue)
{
    FHaulDestinationProfile& Entry = CatalogueEntry(EHaulageDestinationType::Foundry);
    Entry.PayoutMultiplier = 1.2f;
    Entry.bRequiresOwnedHaulageTruck = true;
    Entry.MinPlayerLevel = 3;
    Entry.MinHaulageTier = 2;
    Entry.AcceptedWasteTypes = {EWasteType::Metal};
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
    Destination->DestinationType = EHaulageDestinationType::Foundry;

    // Read before any override is set. An empty list of accepted types also counts as no override,
    // which is why metal still passes.
    FHaulDestinationProfile Kept = Destination->GetEffectiveProfile();
    EXPECT_TRUE(Kept.bRequiresOwnedHaulageTruck);
    EXPECT_EQ(Kept.MinPlayerLevel, 3);
    EXPECT_TRUE(Destination->AcceptsWasteType(EWasteType::Metal));

    Destination->PayoutMultiplierScale = 0.5f;
    Destination->RequiresOwnedHaulageOverride = 0;
    Destination->MinPlayerLevelOverride = 0;
    Destination->MinHaulageTierOverride = 0;
    // Replaces the catalogue's list rather than adding to it, so metal is refused from here on.
    Destination->AcceptedWasteTypesOverride = {EWasteType::Glass};
    const FHaulDestinationProfile Overridden = Destination->GetEffectiveProfile();
    // 1.2 from the catalogue × 0.5 from the destination.
    EXPECT_NEAR(Overridden.PayoutMultiplier, 0.6f, 1e-6f);
    EXPECT_FALSE(Overridden.bRequiresOwnedHaulageTruck);
    EXPECT_EQ(Overridden.MinPlayerLevel, 0);
    EXPECT_EQ(Overridden.MinHaulageTier, 0);
    EXPECT_FALSE(Destination->AcceptsWasteType(EWasteType::Metal));
    EXPECT_TRUE(Destination->AcceptsWasteType(EWasteType::Glass));
    Destination->RequiresOwnedHaulageOverride = 1;
    EXPECT_TRUE(Destination->GetEffectiveProfile().bRequiresOwnedHaulageTruck);
}

// The business id is built from the name with its spaces removed, but only while no id is set.
// City id and city name fall back separately: setting the id leaves the default name in place.
TEST_F(HaulageDestinationTest, IdentityFallsBackToTheNameAndTheDefaultCity)
{
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
    Destination->DestinationName = FText::FromString(TEXT("Old Mill Yard"));
    EXPECT_EQ(Destination->GetBusinessId(), FName(TEXT("Business.OldMillYard")));
    EXPECT_EQ(Destination->GetCityId(), Settings->DefaultCityId);
    EXPECT_EQ(Destination->GetCityName().ToString(), Settings->DefaultCityName.ToString());
    Destination->BusinessId = FName(TEXT("MillCo"));
    Destination->CityId = FName(TEXT("City.Elsewhere"));
    EXPECT_EQ(Destination->GetBusinessId(), FName(TEXT("MillCo")));
    EXPECT_EQ(Destination->GetCityId(), FName(TEXT("City.Elsewhere")));
    EXPECT_EQ(Destination->GetCityName().ToString(), Settings->DefaultCityName.ToString());
    // The factory's own business and its requirements: level 1 and nothing else.
    ATextileFactory* Factory = Play.Spawn<ATextileFactory>();
    EXPECT_EQ(Factory->GetBusinessId(), FName(TEXT("TextileFactory")));
    const FHaulDestinationProfile Profile = Factory->GetEffectiveProfile();
    EXPECT_EQ(Profile.AcceptedWasteTypes, TArray<EWasteType>{EWasteType::Textiles});
    EXPECT_EQ(Profile.MinPlayerLevel, 1);
    EXPECT_FALSE(Profile.bRequiresOwnedHaulageTruck);
}

// Range is measured from the delivery point in all three dimensions, and a distance equal to the
// radius is still inside.
TEST_F(HaulageDestinationTest, TheDeliverySphereIncludesItsSurfaceAndFollowsAHostSitesLayout)
{
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>(FVector(1000.0, 0.0, 0.0));
    // The actor stands at x = 1000, so the default delivery point lies 750 cm in front of it and
    // 100 cm up.
    const FVector Centre = Destination->GetDeliveryPointLocation();
    EXPECT_NEAR(Centre.X, 1750.0, 1e-6);
    EXPECT_NEAR(Centre.Z, 100.0, 1e-6);
    EXPECT_FLOAT_EQ(Destination->GetDeliveryPointRadius(), 700.f);
    EXPECT_TRUE(Destination->IsWithinDeliveryRange(Centre + FVector(0.0, 700.0, 0.0)));
    EXPECT_TRUE(Destination->IsWithinDeliveryRange(Centre + FVector(0.0, 0.0, -700.0)));
    EXPECT_FALSE(Destination->IsWithinDeliveryRange(Centre + FVector(0.0, 700.1, 0.0)));

    // The arguments are the half size of the zone, the offset of the delivery point, its radius
    // and the offset of the label. The centre moves to (700, 400, 50), so the point at y = 1300
    // below is exactly 900 cm away and still counts.
    Destination->FitIntoHostSite(FVector(2000.0, 1500.0, 500.0), FVector(-300.0, 400.0, 50.0), 900.f, FVector(0.0, 0.0, 1500.0));
    EXPECT_EQ(Destination->DeliveryZone->GetUnscaledBoxExtent(), FVector(2000.0, 1500.0, 500.0));
    EXPECT_TRUE(Destination->IsWithinDeliveryRange(FVector(700.0, 1300.0, 50.0)));
    // Inside a host site the placeholder building must neither be seen nor get in the way.
    EXPECT_FALSE(Destination->BuildingMesh->IsVisible());
    EXPECT_EQ(Destination->BuildingMesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Destination->NameLabel->GetRelativeLocation(), FVector(0.0, 0.0, 1500.0));
}

// The landfill creates its unloading area itself and passes on its name, accepted types and fee.
// The area has the landfill as its owner and disappears with it.
TEST_F(HaulageDestinationTest, ADirectUnloadingAreaOpensAtPlayStartAndGoesWithTheDestination)
{
    // The catalogue is changed before the level opens, because the area takes its accepted types
    // from the profile when play starts.
    FHaulDestinationProfile& Entry = CatalogueEntry(EHaulageDestinationType::Landfill);
    Entry.AcceptedWasteTypes = {EWasteType::MixedWaste, EWasteType::Glass};
    ALandfillSite* Landfill = nullptr;
    Play.OpenBuiltLevel([&Landfill](UWorld& World) {
        // Deferred spawning leaves room to set the properties before play begins for the actor.
        // Set after a normal spawn, the unloading flag could come too late for the area to be
        // created.
        ALandfillSite* Site = World.SpawnActorDeferred<ALandfillSite>(ALandfillSite::StaticClass(), FTransform(FVector(0.0, 0.0, 0.0)));
        Site->DestinationName = FText::FromString(TEXT("Tip Hill"));
        Site->bAcceptsDirectTruckUnloading = true;
        Site->DirectUnloadFeePerTon = 12.f;
        Site->FinishSpawning(FTransform(FVector(0.0, 0.0, 0.0)));
        Landfill = Site;
    });
    ASSERT_NE(Landfill, nullptr);
    // Held weakly, as the game holds what it does not own: it goes with the landfill.
    const TWeakObjectPtr<AWasteDropOffPointBase> Area = Landfill->DirectUnloadPoint;
    ASSERT_TRUE(Area.IsValid());
    EXPECT_EQ(Area->GetOwner(), Landfill);
    EXPECT_EQ(Area->DropOffName, TEXT("Tip Hill"));
    EXPECT_FALSE(Area->bHaulableContainer);
    EXPECT_EQ(Area->AcceptedWasteTypes, (TArray<EWasteType>{EWasteType::MixedWaste, EWasteType::Glass}));
    EXPECT_FLOAT_EQ(Area->DisposalFeePerTon, 12.f);
    EXPECT_NEAR(Area->GetActorLocation().X, 8200.0, 1e-3);
    // These are half sizes: the area measures 20 m by 20 m and is 10 m high.
    EXPECT_EQ(Area->ReceptionArea->GetUnscaledBoxExtent(), FVector(1000.0, 1000.0, 500.0));
    EXPECT_FALSE(Area->ContainerMesh->IsVisible());
    // The landfill's building lets the camera through.
    EXPECT_EQ(Landfill->BuildingMesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
    Landfill->Destroy();
    // Destruction gets two frames to run through before the weak pointer is checked.
    Play.Step(2);
    EXPECT_FALSE(Area.IsValid());
}

// The label turns to a camera within range horizontally, even one far above it, and keeps its turn beyond.
TEST_F(HaulageDestinationTest, TheLabelFacesACameraWithinItsRange)
{
    // Lets the camera settle first, since both destinations are placed relative to it.
    Play.Step(2);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(Play.World(), 0);
    ASSERT_NE(Camera, nullptr);
    const FVector Eye = Camera->GetCameraLocation();
    // 5000 cm away horizontally but 40000 cm below the camera, over 40000 cm in a straight line.
    // It turns only because height is ignored; the other one is nearer in a straight line, at
    // 30100 cm, and is out of range.
    AHaulageDestination* Near = Play.Spawn<AHaulageDestination>(Eye + FVector(5000.0, 0.0, -40000.0));
    AHaulageDestination* Far = Play.Spawn<AHaulageDestination>(Eye + FVector(0.0, 30100.0, 0.0));
    Far->NameLabel->SetWorldRotation(FRotator(0.0, 17.0, 0.0));
    Play.StepSeconds(0.3);
    // The camera lies in the direction of negative X, a yaw of 180 degrees. The same direction may
    // be reported as -180, which NormalizeAxis folds to 180.
    EXPECT_NEAR(FRotator::NormalizeAxis(Near->NameLabel->GetComponentRotation().Yaw), 180.0, 0.5);
    // The label stays upright even though the camera is far above it.
    EXPECT_NEAR(Near->NameLabel->GetComponentRotation().Pitch, 0.0, 1e-6);
    EXPECT_NEAR(Far->NameLabel->GetComponentRotation().Yaw, 17.0, 1e-6);
}

// A delivery sphere 600 cm above the ground: where it meets the ground, as a ring of 160 cm pieces.
TEST_F(HaulageDestinationTest, TheHighlightRingLiesWhereTheSphereMeetsTheGround)
{
    Play.OpenBuiltLevel([](UWorld& World) {
        // The cube is 100 cm wide and is scaled to a slab of 100 m by 100 m and 1 m thick. Centred
        // at -50, its top lies at exactly z = 0, the height the marker is expected to find.
        AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -50.0), FRotator(0.0, 0.0, 0.0));
        Ground->GetStaticMeshComponent()->SetStaticMesh(
            TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
        Ground->GetStaticMeshComponent()->SetWorldScale3D(FVector(100.0, 100.0, 1.0));
        Ground->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
    });
    // One sphere above flat ground: its radius and the height of its centre, then the ring radius
    // and the number of pieces expected from them.
    struct FRingCase
    {
        float Radius;
        double Height;
        float Ring;
        int32 Pieces;
    };
    // First case: the square root of 1000² - 600² is 800, and 2π × 800 / 160 = 31.4 is rounded up
    // to 32 pieces. The second expects 173.205, which is what a radius of 200 gives at a height of
    // 100, so small spheres are widened. In the third even 200 does not reach the ground 300
    // below, and a ring of 120 is used. Both small rings are held at 16 pieces.
    for (const FRingCase& Case : {FRingCase{1000.f, 600.0, 800.f, 32}, FRingCase{100.f, 100.0, 173.205f, 16},
                                  FRingCase{100.f, 300.0, 120.f, 16}})
    {
        AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
        Destination->BuildingMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Destination->FitIntoHostSite(FVector(900.0, 900.0, 300.0), FVector(0.0, 0.0, Case.Height), Case.Radius, FVector(0.0, 0.0, 800.0));
        ADeliveryZoneHighlight* Highlight = Play.Spawn<ADeliveryZoneHighlight>(Destination->GetDeliveryPointLocation());
        Highlight->ShowForDestination(Destination);
        EXPECT_NEAR(Highlight->GetActorLocation().Z, 0.0, 0.5) << Case.Radius;
        EXPECT_NEAR(Highlight->GetRingRadiusCm(), Case.Ring, 0.5f) << Case.Radius << " " << Case.Height;
        ASSERT_EQ(Highlight->RingSegments.Num(), Case.Pieces);
        const UStaticMeshComponent* First = Highlight->RingSegments[0];
        EXPECT_EQ(First->GetName(), TEXT("Ring_0"));
        EXPECT_NEAR(First->GetRelativeLocation().X, Case.Ring, 0.5);
        // A piece covers 72 % of its share of the circumference, and the mesh is 100 cm long at
        // scale 1. For the ring of 800: 5026.5 / 32 = 157.1 cm, of which 0.72 is 113.1 cm, a scale
        // of 1.131.
        EXPECT_NEAR(First->GetRelativeScale3D().X, 0.72 * 2.0 * UE_DOUBLE_PI * Case.Ring / Case.Pieces / 100.0, 0.01);
        // Shown again for the same place, the ring is rebuilt rather than added to.
        Highlight->ShowForDestination(Destination);
        EXPECT_EQ(Highlight->RingSegments.Num(), Case.Pieces);
        // Passing no destination is the way to hide the marker.
        Highlight->ShowForDestination(nullptr);
        EXPECT_TRUE(Highlight->IsHidden());
        // Both actors go before the next case, which is built on the same spot.
        Highlight->Destroy();
        Destination->Destroy();
    }
}

// Beacon and ring change independently: the beacon's opacity follows the distance to the truck,
// the ring's glow follows time.
TEST_F(HaulageDestinationTest, TheBeaconFadesNearTheTruckAndTheRingPulses)
{
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
    ADeliveryZoneHighlight* Highlight = Play.Spawn<ADeliveryZoneHighlight>(Destination->GetDeliveryPointLocation());
    Highlight->ShowForDestination(Destination);
    // Stops here if the marker's own material is missing, since the parameters read below belong
    // to it.
    ASSERT_FALSE(Highlight->IsUsingFallbackMaterial());
    EXPECT_TRUE(Highlight->Fill->IsVisible());
    EXPECT_TRUE(Highlight->Beacon->IsVisible());
    // The beacon fades to 12 % with the truck inside the ring, and is whole from four ring radii away.
    APawn* Pawn = Play.PlayerPawn();
    ASSERT_NE(Pawn, nullptr);
    const FVector Truck = Pawn->GetActorLocation();
    // The marker is moved to the truck, not the truck to the marker. The fade approaches its
    // target gradually, hence the five seconds after each move.
    Highlight->SetActorLocation(Truck);
    Play.StepSeconds(5.0);
    EXPECT_NEAR(Highlight->GetBeaconFade(), 0.12f, 1e-3f);
    float Opacity = 0.f;
    ASSERT_TRUE(Highlight->BeaconMaterial->GetScalarParameterValue(FName(TEXT("Opacity")), Opacity));
    // The fade scales the beacon's full opacity of 0.22, which leaves 0.0264.
    EXPECT_NEAR(Opacity, 0.12f * 0.22f, 1e-3f);
    // Ten centimetres beyond four ring radii, so the full value does not hang on rounding at the
    // boundary.
    Highlight->SetActorLocation(Truck + FVector(4.0 * Highlight->GetRingRadiusCm() + 10.0, 0.0, 0.0));
    Play.StepSeconds(5.0);
    EXPECT_NEAR(Highlight->GetBeaconFade(), 1.f, 1e-3f);
    float Glow = 0.f;
    ASSERT_TRUE(Highlight->RingMaterial->GetScalarParameterValue(FName(TEXT("Glow")), Glow));
    // The moment within the pulse is not known here, so only its limits are checked: 60 % to 100 %
    // of 8, that is 4.8 to 8.
    EXPECT_GE(Glow, 8.f * 0.6f - 1e-3f);
    EXPECT_LE(Glow, 8.f * 1.0f + 1e-3f);
}

// Without its own material the marker is the ring alone, in the engine's plain material, and it does not pulse.
TEST_F(HaulageDestinationTest, WithoutItsMaterialOnlyTheRingShowsStatically)
{
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // one folder.
    const std::filesystem::path Empty = std::filesystem::temp_directory_path() / ("kp-highlight-" + std::to_string(getpid()));
    std::filesystem::create_directories(Empty);
    FContentManager::SetContentDirOverride(FString(Empty.string().c_str()));
    FContentManager::EnsureRegistered();
    // Assets already in memory are found without the folder, so an earlier test may have left the
    // material loaded. The probe tells whether the empty folder has any effect.
    const bool bStillLoaded =
        TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(TEXT("/Game/UI/Wayfinding/M_DeliveryHighlight.M_DeliveryHighlight")))
            .LoadSynchronous() != nullptr;
    AHaulageDestination* Destination = Play.Spawn<AHaulageDestination>();
    ADeliveryZoneHighlight* Highlight = Play.Spawn<ADeliveryZoneHighlight>(Destination->GetDeliveryPointLocation());
    // The marker picks its material when it is shown, so this must happen while the content folder
    // is the empty one.
    if (!bStillLoaded) Highlight->ShowForDestination(Destination);
    // Folder and override are undone before the first check or skip, because either of those can
    // leave the test early and later tests would then run without content.
    FContentManager::SetContentDirOverride(FString());
    std::filesystem::remove_all(Empty);
    if (bStillLoaded) GTEST_SKIP() << "the material was loaded earlier in this process";

    EXPECT_TRUE(Highlight->IsUsingFallbackMaterial());
    ASSERT_NE(Highlight->RingMaterial, nullptr);
    EXPECT_GE(Highlight->RingSegments.Num(), 16);
    EXPECT_EQ(Highlight->RingSegments[0]->GetMaterial(0), Highlight->RingMaterial);
    EXPECT_FALSE(Highlight->Fill->IsVisible());
    EXPECT_FALSE(Highlight->Beacon->IsVisible());
    // The glow is read twice, half a second apart; a pulsing ring would show different values.
    float Before = 0.f;
    ASSERT_TRUE(Highlight->RingMaterial->GetScalarParameterValue(FName(TEXT("Glow")), Before));
    Play.StepSeconds(0.5);
    float After = 0.f;
    ASSERT_TRUE(Highlight->RingMaterial->GetScalarParameterValue(FName(TEXT("Glow")), After));
    EXPECT_FLOAT_EQ(After, Before);
}
} // namespace
