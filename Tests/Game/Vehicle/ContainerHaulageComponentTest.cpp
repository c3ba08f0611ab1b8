// The truck's side of container haulage: which prompt the driver sees at a bay and at a destination, the
// rear hitch rules, the timed delivery, and the carried container's blend-in and bounce.
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/DeliveryZoneHighlight.h"
#include "Kelpmoor/Regions/UtilityStation.h"
#include "Kelpmoor/Sites/HauledContainer.h"
#include "Kelpmoor/Sites/SupplyContainer.h"
#include "Kelpmoor/Vehicle/ContainerHaulageComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

#include <cmath>

namespace
{
const FName HaulTestResource(TEXT("UD.IndustrialPumps"));
const FName HaulTestProject(TEXT("UD.WaterMain"));

class ContainerHaulageComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([this](UWorld& World) {
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(FVector(0.0, 0.0, -50.0), FRotator(0.0, 0.0, 0.0));
            Ground->GetStaticMeshComponent()->SetStaticMesh(
                TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
            Ground->GetStaticMeshComponent()->SetWorldScale3D(FVector(400.0, 400.0, 1.0));
            Ground->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
            Supply = SpawnSupply(World, FVector(0.0, 0.0, 0.0), HaulTestResource);
            Station = World.SpawnActorDeferred<AUtilityStation>(AUtilityStation::StaticClass(), FTransform(FVector(-20000.0, 0.0, 0.0)));
            Station->ProjectId = HaulTestProject;
            Station->FinishSpawning(FTransform(FVector(-20000.0, 0.0, 0.0)));
        });
        Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
        ASSERT_NE(Haulage, nullptr);
        Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 50000.f;
        Haulage->OnHaulageMessage.AddLambda([this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
    }

    static ASupplyContainer* SpawnSupply(UWorld& World, const FVector& At, FName Resource)
    {
        ASupplyContainer* Made = World.SpawnActorDeferred<ASupplyContainer>(ASupplyContainer::StaticClass(), FTransform(At));
        Made->ResourceId = Resource;
        Made->FinishSpawning(FTransform(At));
        return Made;
    }

    // The player takes out a fleet truck of that type, parked far from everything.
    ASorvoVanPawn* DriveFleetTruck(EVehicleType Type)
    {
        UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
        const FGuid Id = Fleet->AddStoredVehicle(Type);
        FString Reason;
        EXPECT_TRUE(Fleet->ActivateVehicle(Id, Play.PlayerController(), FTransform(FVector(30000.0, 30000.0, 80.0)), false, Reason))
            << *Reason;
        Play.Step(2);
        ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        EXPECT_NE(Truck, nullptr);
        return Truck;
    }

    // Stands the truck still at yaw Yaw, moved so that its rear hitch point is at Point (Z kept).
    void PlaceHitchPoint(ASorvoVanPawn* Truck, const FVector& Point, double Yaw)
    {
        Truck->SetActorLocationAndRotation(FVector(Point.X, Point.Y, 80.0), FRotator(0.0, Yaw, 0.0), false, nullptr,
                                           ETeleportType::ResetPhysics);
        const FVector Hitch = Truck->HaulageSphere->GetRearHitchPoint();
        Truck->SetActorLocation(Truck->GetActorLocation() + FVector(Point.X - Hitch.X, Point.Y - Hitch.Y, 0.0), false, nullptr,
                                ETeleportType::ResetPhysics);
        Truck->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
    }

    // A point Gap cm out from the middle of the container's +X face, on its centre line.
    FVector InFrontOfContainer(const AWasteDropOffPointBase* Bay, double Gap) const
    {
        FTransform Box;
        FVector Half;
        Bay->GetUnloadZone(Box, Half);
        return Box.GetLocation() + FVector(Half.X + Gap, 0.0, 0.0);
    }

    void TearDown() override
    {
        if (bProfilesSaved) GetMutableDefault<UContainerHaulageSettings>()->DestinationProfiles = SavedProfiles;
    }

    // The station hands containers over in Seconds for the rest of the test.
    void SetStationSeconds(float Seconds)
    {
        UContainerHaulageSettings* Settings = GetMutableDefault<UContainerHaulageSettings>();
        if (!bProfilesSaved) SavedProfiles = Settings->DestinationProfiles;
        bProfilesSaved = true;
        for (FHaulDestinationProfile& Profile : Settings->DestinationProfiles)
            if (Profile.Type == EHaulageDestinationType::RestorationSite) Profile.ProcessingSeconds = Seconds;
        ASSERT_FLOAT_EQ(Station->GetEffectiveProfile().ProcessingSeconds, Seconds);
    }

    // A small hauler lined up behind the supply container, which it then hitches with F.
    ASorvoVanPawn* HitchSupply()
    {
        ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::SmallContainerHauler);
        if (!Truck) return nullptr;
        PlaceHitchPoint(Truck, InFrontOfContainer(Supply, 100.0), 0.0);
        Play.Step(2);
        Input.Tap(EKeys::F);
        Play.Step(1);
        EXPECT_TRUE(Truck->HaulageSphere->IsHitched());
        return Truck;
    }

    // Parks the truck at the middle of the station's delivery sphere.
    void ParkAtStation(ASorvoVanPawn* Truck)
    {
        const FVector Point = Station->GetDeliveryPointLocation();
        Truck->SetActorLocationAndRotation(FVector(Point.X, Point.Y, 80.0), FRotator(0.0, 0.0, 0.0), false, nullptr,
                                           ETeleportType::ResetPhysics);
        Truck->GetVanMesh()->SetPhysicsLinearVelocity(FVector(0.0, 0.0, 0.0));
        Play.Step(3);
    }

    FString PromptOf(const ASorvoVanPawn* Truck) const { return Truck->HaulageSphere->GetPromptText().ToString(); }

    FPlayTest Play;
    FScriptedInput Input;
    TArray<FHaulDestinationProfile> SavedProfiles;
    bool bProfilesSaved = false;
    UContainerHaulageSubsystem* Haulage = nullptr;
    ASupplyContainer* Supply = nullptr;
    AUtilityStation* Station = nullptr;
    TArray<FString> Messages;
};

TEST_F(ContainerHaulageComponentTest, TheSupplyJobGoesToItsStationAtOnce)
{
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Supply);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->State, EHaulJobState::Assigned);
    EXPECT_EQ(Job->Destination.Get(), Station);
    EXPECT_EQ(Job->ContainerName, TEXT("Industrial Pumps container"));
    EXPECT_FLOAT_EQ(Supply->CurrentStoredWeight, 18000.f);
}

// The rear must come within 340 cm of the container; 340.1 cm is too far.
TEST_F(ContainerHaulageComponentTest, TheHitchReachesExactlyThreeHundredFortyCentimetres)
{
    ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::SmallContainerHauler);
    ASSERT_NE(Truck, nullptr);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    ASSERT_TRUE(Sensor->IsHaulageTruck());
    ASSERT_TRUE(Sensor->HasHitchPoint());
    EXPECT_NEAR(Sensor->GetRelativeLocation().X, Sensor->GetHitchPointLocal().X, 1e-6) << "the sensor sits at the rear";
    for (const double Gap : {340.0, 340.1})
    {
        PlaceHitchPoint(Truck, InFrontOfContainer(Supply, Gap), 0.0);
        FText Reason;
        const bool bLinedUp = Sensor->IsRearLinedUp(Supply, Reason);
        EXPECT_EQ(bLinedUp, Gap <= 340.0) << Gap;
        if (!bLinedUp) { EXPECT_EQ(Reason.ToString(), TEXT("Reverse up to the container to hitch it")); }
    }
    PlaceHitchPoint(Truck, InFrontOfContainer(Supply, 100.0), 0.0);
    Play.Step(2);
    const FHaulagePrompt Prompt = Sensor->GetActionPrompt();
    EXPECT_EQ(Prompt.Action, EHaulageAction::Hitch);
    EXPECT_EQ(Prompt.Priority, 0);
    EXPECT_EQ(Prompt.Text.ToString(), TEXT("F to hitch container to Utility Station"));
    EXPECT_TRUE(Sensor->IsPromptVisible());
}

// The angle between the truck's rear and the way to the container: 35 degrees hitches, 36 do not.
TEST_F(ContainerHaulageComponentTest, TheRearMayPointThirtyFiveDegreesAwayButNotThirtySix)
{
    ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::SmallContainerHauler);
    ASSERT_NE(Truck, nullptr);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    FTransform Box;
    FVector Half;
    Supply->GetUnloadZone(Box, Half);
    const FVector Face = InFrontOfContainer(Supply, 0.0);
    // Square to the container, slid sideways past its corner: the way from the body to the corner turns
    // away from straight back; find the slides that make it 35 and 36 degrees.
    auto Slide = [&](double Across) { PlaceHitchPoint(Truck, Face + FVector(10.0, Half.Y + Across, 0.0), 0.0); };
    auto AngleAt = [&](double Across) {
        Slide(Across);
        const UStaticMeshComponent* Mesh = Sensor->GetHitchMesh();
        const FVector Corner(Face.X, Face.Y + Half.Y, 0.0);
        const FVector To = Corner - Mesh->GetComponentLocation();
        return FMath::RadiansToDegrees(std::atan2(std::fabs(To.Y), -To.X));
    };
    auto AcrossFor = [&](double Wanted) {
        double Low = 0.0, High = 330.0;
        for (int32 Step = 0; Step < 60; ++Step)
        {
            const double Mid = 0.5 * (Low + High);
            (AngleAt(Mid) < Wanted ? Low : High) = Mid;
        }
        return 0.5 * (Low + High);
    };
    const double At35 = AcrossFor(35.0 - 1e-3);
    const double At36 = AcrossFor(36.0);
    ASSERT_LT(FVector::Dist2D(Face + FVector(10.0, Half.Y + At36, 0.0), Face + FVector(0.0, Half.Y, 0.0)), 340.0)
        << "within reach, so only the angle decides";
    FText Reason;
    Slide(At35);
    EXPECT_TRUE(Sensor->IsRearLinedUp(Supply, Reason));
    Slide(At36);
    EXPECT_FALSE(Sensor->IsRearLinedUp(Supply, Reason));
    EXPECT_EQ(Reason.ToString(), TEXT("Line up the rear - containers hitch from the back of the truck"));
    Play.Step(2);
    const FHaulagePrompt Prompt = Sensor->GetBayPrompt(Supply);
    EXPECT_EQ(Prompt.Action, EHaulageAction::Info);
    EXPECT_EQ(Prompt.Priority, 2);
    // The press does nothing here and lets the van's other interactions have it.
    EXPECT_FALSE(Sensor->TryPerformAction());

    // Without the rear rule any orientation hitches, ranked by plain distance from the truck.
    Sensor->bRequireRearHitch = false;
    EXPECT_TRUE(Sensor->IsRearLinedUp(Supply, Reason));
    Truck->SetActorLocationAndRotation(Face + FVector(500.0, 0.0, 80.0), FRotator(0.0, 90.0, 0.0), false, nullptr,
                                       ETeleportType::ResetPhysics);
    EXPECT_NEAR(Sensor->AlignmentScore(Supply), 500.0, 0.5);
}

// A truck that cannot carry containers is offered a borrowed one; a refused borrow says why.
TEST_F(ContainerHaulageComponentTest, AVanIsOfferedABorrowedHaulageTruck)
{
    ASorvoVanPawn* Van = DriveFleetTruck(EVehicleType::StarterCollectionTruck);
    ASSERT_NE(Van, nullptr);
    UContainerHaulageComponent* Sensor = Van->HaulageSphere;
    EXPECT_FALSE(Sensor->IsHaulageTruck());
    Van->SetActorLocationAndRotation(InFrontOfContainer(Supply, 300.0) + FVector(200.0, 0.0, 80.0), FRotator(0.0, 0.0, 0.0), false,
                                     nullptr, ETeleportType::ResetPhysics);
    Play.Step(3);
    EVehicleType Lent = EVehicleType::SmallContainerHauler;
    float Fee = 0.f;
    FString Reason;
    ASSERT_TRUE(Haulage->CanBorrowHaulageTruck(Supply, Van, Reason, Lent, Fee)) << *Reason;
    const FHaulagePrompt Prompt = Sensor->GetActionPrompt();
    EXPECT_EQ(Prompt.Action, EHaulageAction::Borrow);
    EXPECT_EQ(Prompt.Priority, 1);
    EXPECT_EQ(Prompt.Text.ToString(),
              FString::Printf(TEXT("F to borrow a %s for Industrial Pumps container (%s rental)"),
                              *UTruckYardSettings::GetVehicleTypeDisplayName(Lent).ToString(), *FormatMoneyText(Fee, 0).ToString()));
    // F borrows it: the player carries on in the lent truck, whose own sensor offers the hitch.
    ASSERT_TRUE(Sensor->TryPerformAction()) << *(Messages.IsEmpty() ? FString() : Messages.Last());
    Play.Step(3);
    ASorvoVanPawn* LentTruck = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(LentTruck, nullptr);
    EXPECT_NE(LentTruck, Van);
    EXPECT_TRUE(Haulage->IsBorrowedTruck(LentTruck));
    EXPECT_TRUE(LentTruck->HaulageSphere->IsHaulageTruck());
    PlaceHitchPoint(LentTruck, InFrontOfContainer(Supply, 100.0), 0.0);
    Play.Step(2);
    const FHaulagePrompt Hitch = LentTruck->HaulageSphere->GetActionPrompt();
    EXPECT_EQ(Hitch.Action, EHaulageAction::Hitch) << *Hitch.Text.ToString();
    EXPECT_TRUE(Hitch.Text.ToString().StartsWith(TEXT("F to hitch container to Utility Station (borrowed truck, "))) << *Hitch.Text.ToString();
}

// With nowhere to set a lent truck down (no ground about), F's refusal goes out as a haulage message.
TEST_F(ContainerHaulageComponentTest, ARefusedBorrowIsReportedAndTheKeyGoesOn)
{
    ASorvoVanPawn* Van = DriveFleetTruck(EVehicleType::StarterCollectionTruck);
    ASSERT_NE(Van, nullptr);
    const FVector OffTheGround(90000.0, 90000.0, 5000.0);
    Supply->SetActorLocation(OffTheGround);
    Van->SetActorLocationAndRotation(InFrontOfContainer(Supply, 300.0) + FVector(200.0, 0.0, 80.0), FRotator(0.0, 0.0, 0.0), false,
                                     nullptr, ETeleportType::ResetPhysics);
    UContainerHaulageComponent* Sensor = Van->HaulageSphere;
    Sensor->TrackedActors = {TWeakObjectPtr<AActor>(Supply)};
    ASSERT_EQ(Sensor->GetActionPrompt().Action, EHaulageAction::Borrow);
    Messages.Reset();
    EXPECT_FALSE(Sensor->TryPerformAction());
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_TRUE(Messages[0].StartsWith(TEXT("No room here to bring the haulage truck round"))) << *Messages[0];
    EXPECT_EQ(Cast<ASorvoVanPawn>(Play.PlayerPawn()), Van);
}

TEST_F(ContainerHaulageComponentTest, AHaulerWithoutItsTrailerIsToldToFetchOne)
{
    ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::HeavyIndustrialHauler);
    ASSERT_NE(Truck, nullptr);
    Truck->SetTrailerAttached(false);
    PlaceHitchPoint(Truck, InFrontOfContainer(Supply, 100.0), 0.0);
    Play.Step(2);
    const FHaulagePrompt Prompt = Truck->HaulageSphere->GetActionPrompt();
    EXPECT_EQ(Prompt.Action, EHaulageAction::Info);
    EXPECT_EQ(Prompt.Text.ToString(), TEXT("Attach a trailer at the Truck Yard (Fleet screen) to haul containers with this truck"));
    EXPECT_FALSE(Truck->HaulageSphere->TryPerformAction());
    EXPECT_EQ(Truck->HaulageSphere->GetAttachParent(), Truck->GetVanMesh()) << "without the trailer the sensor sits at the cab's rear";

    // With the trailer attached the hitch point and the sensor move to the trailer's rear.
    Truck->SetTrailerAttached(true);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    ASSERT_NE(Sensor->GetTrailerHitch(), nullptr);
    UStaticMeshComponent* Trailer = Sensor->GetTrailerHitch()->GetTrailerMesh();
    EXPECT_EQ(Sensor->GetHitchMesh(), Trailer);
    EXPECT_EQ(Sensor->GetAttachParent(), Trailer);
    EXPECT_NEAR(Sensor->GetHitchPointLocal().X, Trailer->GetStaticMesh()->GetBounds().Min.X, 1e-6);
    EXPECT_EQ(Sensor->GetRelativeLocation(), Sensor->GetHitchPointLocal());
    Truck->SetTrailerAttached(false);
    EXPECT_EQ(Sensor->GetAttachParent(), Truck->GetVanMesh());
}

// A ready bay beats one that cannot be hitched yet; near a tie the bay in focus keeps the prompt.
TEST_F(ContainerHaulageComponentTest, TheReadyBayWinsAndTheFocusStaysWithinTheMargin)
{
    ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::SmallContainerHauler);
    ASSERT_NE(Truck, nullptr);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    ASupplyContainer* Second = SpawnSupply(*Play.World(), FVector(0.0, 3000.0, 0.0), FName(TEXT("UD.FiltrationParts")));
    ASSERT_NE(Haulage->FindJobBySourceBay(Second), nullptr);
    Sensor->bRequireRearHitch = false; // ranked by plain distance from the truck
    FTransform Box;
    FVector Half;
    Supply->GetUnloadZone(Box, Half);
    // The second bay on the truck's other side: the truck between the two faces, 400 cm apart.
    Second->SetActorLocation(Supply->GetActorLocation() - FVector(2.0 * Half.X + 400.0, 0.0, 0.0));
    const double NearFace = Box.GetLocation().X - Half.X;
    auto StandAt = [&](double FromNearFace) {
        Truck->SetActorLocationAndRotation(FVector(NearFace - FromNearFace, 0.0, 80.0), FRotator(0.0, 90.0, 0.0), false, nullptr,
                                           ETeleportType::ResetPhysics);
        Sensor->TrackedActors = {TWeakObjectPtr<AActor>(Supply), TWeakObjectPtr<AActor>(Second), TWeakObjectPtr<AActor>(Station)};
        return Sensor->GetActionPrompt();
    };
    EXPECT_EQ(StandAt(300.0).Source, Second);
    // 100 cm from the first, 300 cm from the second: the focus stays, being 200 behind.
    const FHaulagePrompt Kept = StandAt(100.0);
    EXPECT_EQ(Kept.Source, Second);
    EXPECT_EQ(Kept.Action, EHaulageAction::Hitch);
    // 70 and 330: 260 behind, the focus moves to the better bay.
    EXPECT_EQ(StandAt(70.0).Source, Supply);
    EXPECT_EQ(Sensor->GetFocusedSource(), Supply);

    // A full bay still waiting for its destination, right at the truck, loses to a ready one further off.
    AWasteDropOffPointBase* Waiting = Play.Spawn<AWasteDropOffPointBase>(Truck->GetActorLocation() + FVector(0.0, 700.0, -80.0));
    Waiting->AcceptedWasteTypes = {EWasteType::MixedWaste};
    Waiting->RestoreFill(Waiting->MaximumCapacity, {FWasteCargoLoad{EWasteType::MixedWaste, Waiting->MaximumCapacity, 0.f, 0.f}});
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Waiting);
    ASSERT_NE(Job, nullptr);
    ASSERT_EQ(Job->State, EHaulJobState::AwaitingDestination);
    EXPECT_EQ(Sensor->GetBayPrompt(Waiting).Text.ToString(), TEXT("Waste Drop-Off Point is full - choose a destination in Contracts (J)"));
    Sensor->TrackedActors = {TWeakObjectPtr<AActor>(Waiting), TWeakObjectPtr<AActor>(Supply), TWeakObjectPtr<AActor>(Second)};
    const FHaulagePrompt Chosen = Sensor->GetActionPrompt();
    EXPECT_NE(Chosen.Source, Waiting);
    EXPECT_EQ(Chosen.Action, EHaulageAction::Hitch);
}

// Delivering takes the station's handover time inside its sphere; leaving the sphere starts it over.
TEST_F(ContainerHaulageComponentTest, TheDeliveryCountsUpInsideTheSphereAndStopsOutside)
{
    SetStationSeconds(4.f);
    ASorvoVanPawn* Truck = HitchSupply();
    ASSERT_NE(Truck, nullptr);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    EXPECT_FALSE(Sensor->TryPerformAction()) << "far from the station there is nothing to deliver";
    ParkAtStation(Truck);
    EXPECT_EQ(PromptOf(Truck), TEXT("F to deliver container to Utility Station"));

    Input.Tap(EKeys::F);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Sensor->IsDelivering());
    EXPECT_EQ(PromptOf(Truck), TEXT("Delivering container... 25%")) << *PromptOf(Truck) << " " << Sensor->GetDeliveryElapsed();
    EXPECT_TRUE(Sensor->TryPerformAction()) << "a press during the delivery is used up";
    Play.StepSeconds(2.9);
    EXPECT_TRUE(Sensor->IsDelivering());
    // Out of the sphere at 3.9 s: cancelled.
    Truck->SetActorLocation(Truck->GetActorLocation() + FVector(0.0, 3000.0, 0.0), false, nullptr, ETeleportType::ResetPhysics);
    Play.Step(2);
    EXPECT_FALSE(Sensor->IsDelivering());
    EXPECT_TRUE(Sensor->IsHitched());
    EXPECT_EQ(PromptOf(Truck), TEXT("Drive up to Utility Station's container drop-off point"));

    ParkAtStation(Truck);
    Input.Tap(EKeys::F);
    Play.StepSeconds(0.7);
    EXPECT_EQ(PromptOf(Truck), TEXT("Delivering container... 17%"));
    Play.StepSeconds(3.5);
    EXPECT_FALSE(Sensor->IsHitched());
    EXPECT_EQ(Sensor->HauledContainer, nullptr);
    EXPECT_EQ(Sensor->DeliveryHighlight, nullptr);
    EXPECT_TRUE(Supply->IsSpent());
}

TEST_F(ContainerHaulageComponentTest, AnotherDestinationIsNamedAsTheWrongOne)
{
    ASorvoVanPawn* Truck = HitchSupply();
    ASSERT_NE(Truck, nullptr);
    AHaulageDestination* Tip = Play.Spawn<AHaulageDestination>(FVector(-20000.0, 20000.0, 0.0));
    Tip->DestinationName = FText::FromString(TEXT("Green Lane Tip"));
    const FVector Point = Tip->GetDeliveryPointLocation();
    Truck->SetActorLocationAndRotation(FVector(Point.X, Point.Y, 80.0), FRotator(0.0, 0.0, 0.0), false, nullptr,
                                       ETeleportType::ResetPhysics);
    Play.Step(3);
    EXPECT_EQ(PromptOf(Truck), TEXT("Green Lane Tip is not this contract's destination (Utility Station)"));
    EXPECT_FALSE(Truck->HaulageSphere->TryPerformAction());
}

// The container glides from its bay onto the truck in 0.7 s, then rides there with a bounded bounce.
TEST_F(ContainerHaulageComponentTest, TheContainerBlendsOntoTheTruckAndItsBounceIsHeld)
{
    const FVector BayPose = Supply->ContainerMesh->GetComponentLocation();
    ASorvoVanPawn* Truck = DriveFleetTruck(EVehicleType::SmallContainerHauler);
    ASSERT_NE(Truck, nullptr);
    PlaceHitchPoint(Truck, InFrontOfContainer(Supply, 100.0), 0.0);
    Play.Step(2);
    Input.Tap(EKeys::F);
    Play.Step(1);
    UContainerHaulageComponent* Sensor = Truck->HaulageSphere;
    ASSERT_TRUE(Sensor->IsHitched());
    ASSERT_NE(Sensor->HauledContainer, nullptr);
    EXPECT_TRUE(Supply->IsContainerAway());
    EXPECT_NE(Sensor->DeliveryHighlight, nullptr);
    EXPECT_EQ(Sensor->DeliveryHighlight->GetShownDestination(), Station);
    EXPECT_GT(Truck->VanMovement->GetTowedLoadWeightKg(), 0.f);
    // One frame in: still close to where it stood.
    EXPECT_LT(FVector::Dist(Sensor->HauledContainer->GetActorLocation(), BayPose), 60.0);
    Play.StepSeconds(0.8);
    const FVector Seat = Truck->GetBodyMotionComponent()->GetBodyVisual()->GetComponentTransform().TransformPositionNoScale(
        Sensor->HauledContainerOffset - Sensor->HauledContainer->GetCarryPoint());
    EXPECT_LT(FVector::Dist(Sensor->HauledContainer->GetActorLocation(), Seat), Sensor->MaxContainerLiftCm + 1.0);

    // A hard bump: the carry point jolted up and down; the container stays within 4 cm up and 1 cm down.
    float Highest = 0.f;
    float Lowest = 0.f;
    for (int32 Frame = 0; Frame < 40; ++Frame)
    {
        const double Jolt = (Frame % 2 == 0) ? 30.0 : -30.0;
        Truck->SetActorLocation(Truck->GetActorLocation() + FVector(0.0, 0.0, Jolt), false, nullptr, ETeleportType::TeleportPhysics);
        Play.Step(1);
        Highest = FMath::Max(Highest, Sensor->GetBounceOffsetCm());
        Lowest = FMath::Min(Lowest, Sensor->GetBounceOffsetCm());
    }
    EXPECT_GT(Highest - Lowest, 0.5f) << "the bump moved it";
    EXPECT_LE(Highest, 4.f + 1e-4f);
    EXPECT_GE(Lowest, -1.f - 1e-4f);
}
} // namespace
