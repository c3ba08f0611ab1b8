// The scrap crane of the crane vehicle: its rig from the vehicle's tagged parts, where it reaches, the grab on
// its spiral, letting go (stock to its yard, the rest into the cargo), its prompt, its speeds; on a small
// built level with a floor, and in the town's scrapyard through the player's own keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Input/Keys.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/ScrapyardScrapItem.h"
#include "Kelpmoor/Vehicle/ScrapCraneComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Hands the tests the crane vehicle as the class built from its Blueprint, which is what the
// trailing _C in the path names. The load is bounded by ASorvoVanPawn, so the result can be
// spawned as that pawn.
UClass* CraneTruckClass()
{
    return StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, TEXT("/Game/Blueprints/Vans/BP_Truck_ScrapCrane.BP_Truck_ScrapCrane_C"));
}

// Each test opens its own small level in SetUp and then calls Crane(), which spawns the vehicle
// and fills Arm. Until that call Arm is null, so Crane() has to come before StepUntilState or any
// other use of the arm.
class ScrapCraneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the level is opened, so that the world starts on this test's own saved
        // folder and no state is carried in from elsewhere.
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) {
            // A floor whose top is at 0.
            AStaticMeshActor* Floor = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0.0, 0.0, -50.0), FRotator(0.0, 0.0, 0.0));
            Floor->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Floor->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
            // The basic cube is 100 cm a side, so this makes a slab 40000 cm square and 100 cm
            // thick. Centred at -50 it reaches up to -50 + 50 = 0, the height the expected depths
            // are counted from.
            Floor->SetActorScale3D(FVector(400.0, 400.0, 1.0));
        });
        Play.Step();
    }
    // The crane vehicle standing still, its chassis origin Height above the floor.
    ASorvoVanPawn* Crane(double Height = 100.0, const FVector2D& At = FVector2D(0.0, 0.0))
    {
        ASorvoVanPawn* Truck = Play.World()->SpawnActor<ASorvoVanPawn>(CraneTruckClass(), FVector(At.X, At.Y, Height), FRotator(0.0, 0.0, 0.0));
        // With physics off the chassis neither falls nor settles, so its origin stays at exactly
        // Height. The expected ground depths are worked out from that number and would drift with
        // a sprung, simulated van.
        Truck->VanMesh->SetSimulatePhysics(false);
        // A fixed, valid id for the yard's account: the spiral test looks up what this vehicle
        // owes under it.
        Truck->VehicleId = FGuid(5, 5, 5, 5);
        Play.Step();
        Arm = Truck->FindComponentByClass<UScrapCraneComponent>();
        return Truck;
    }
    // Finds the slew by its component tag, so it follows the rig wherever the Blueprint puts it.
    // Poses are measured from this point. If no component has the tag the result is the world
    // origin, and every offset taken from it would be wrong.
    FVector SlewOrigin(ASorvoVanPawn* Truck) const
    {
        for (UActorComponent* C : Truck->GetComponents())
            if (C->ComponentHasTag(FName(TEXT("CraneSlew")))) return Cast<USceneComponent>(C)->GetComponentLocation();
        return FVector(0.0, 0.0, 0.0);
    }
    // Steps the world until the arm is in State, or gives false after MaxFrames. Wait for the
    // states in the order the arm passes through them (Lowering, Closing, Raising, then Holding or
    // Carry), since one that has already gone by only comes round with a new grab.
    bool StepUntilState(EScrapCraneArmState State, int32 MaxFrames = 1200)
    {
        return Play.StepUntil([&] { return Arm->GetArmState() == State; }, MaxFrames);
    }
    template <typename T> T* Item(const FVector& At)
    {
        T* Piece = Play.Spawn<T>(At);
        return Piece;
    }
    FPlayTest Play;
    UScrapCraneComponent* Arm = nullptr;
};

TEST_F(ScrapCraneTest, TheCraneVehicleCarriesARigReadFromItsTaggedPartsAndSockets)
{
    Crane();
    ASSERT_NE(Arm, nullptr);
    EXPECT_TRUE(Arm->IsRigReady());
    EXPECT_NEAR(Arm->GetGrabDepth(), 180.0, 1e-6);
    // A pose is a pair in the arm's own plane: X is the distance out from the slew, Y the height
    // above it. This is the pose of the Carry state.
    EXPECT_EQ(Arm->GetCurrentPose(), FVector2D(620.0, 430.0));
    EXPECT_FLOAT_EQ(Arm->GetJawAngle(), 38.f);
    EXPECT_EQ(Arm->GetArmState(), EScrapCraneArmState::Carry);
    EXPECT_FALSE(Arm->IsArmBusy());
    // The grapple pivot sits where the two-bone pose puts it: 620 cm out, 430 cm up in the slew's frame.
    const FVector Grapple = Arm->GetGrapplePivot()->GetComponentLocation() - SlewOrigin(Cast<ASorvoVanPawn>(Arm->GetOwner()));
    EXPECT_NEAR(Grapple.X, 620.0, 1.0);
    EXPECT_NEAR(Grapple.Z, 430.0, 1.0);
}

// Casts the view ray from a point 2000 cm above the slew and checks the pose it gives. The
// distance out is held between 380 and 960, so 1200 becomes 960 and 100 becomes 380. A point
// behind the slew, or a ray that meets nothing, gives 700 instead.
TEST_F(ScrapCraneTest, TheGrabPointFollowsTheAimWithinItsReachAndKeepsNearTheChassis)
{
    ASorvoVanPawn* Truck = Crane(100.0);
    const FVector Slew = SlewOrigin(Truck);
    const FVector Above = Slew + FVector(0.0, 0.0, 2000.0);
    struct FCase
    {
        FVector LookAt;
        double Reach;
        const char* What;
    };
    for (const FCase& Case : {FCase{FVector(Slew.X + 1200.0, Slew.Y, 0.0), 960.0, "beyond reach"},
                              FCase{FVector(Slew.X + 500.0, Slew.Y, 0.0), 500.0, "in reach"},
                              FCase{FVector(Slew.X + 100.0, Slew.Y, 0.0), 380.0, "too near"},
                              FCase{FVector(Slew.X - 800.0, Slew.Y, 0.0), 700.0, "behind the slew"},
                              FCase{Above + FVector(100.0, 0.0, 1000.0), 700.0, "the sky"}})
    {
        const FVector2D Target = Arm->ComputeAimTargetFrom(Above, Case.LookAt - Above);
        // Only the distance changes from case to case. The height is the same for all five, even
        // for the sky, because it comes from the ground under the chosen point: -300 + 180 + 8 =
        // -112, with 180 the grab depth.
        EXPECT_NEAR(Target.X, Case.Reach, 0.5) << Case.What;
        // The floor is 300 cm below the slew here (the chassis origin 200 cm below it): inside the clamp.
        EXPECT_NEAR(Target.Y, -300.0 + 180.0 + 8.0, 0.5) << Case.What;
    }
    // Ground 400 cm below the chassis origin: held at 150 cm below it.
    Truck->SetActorLocation(FVector(Truck->GetActorLocation().X, Truck->GetActorLocation().Y, 400.0));
    Play.Step();
    // The slew is 200 cm above the chassis origin, so the true floor is now at -600 in its frame.
    // The limit of 150 cm below the origin gives -200 - 150 = -350 instead, and the grapple's
    // target becomes -350 + 180 + 8 = -162.
    EXPECT_NEAR(Arm->GroundHeightAt(FVector(700.0, 38.0, 0.0)), -200.0 - 150.0, 0.5);
    EXPECT_NEAR(Arm->ComputeAimTarget().Y, -350.0 + 180.0 + 8.0, 0.5);
}

TEST_F(ScrapCraneTest, APressWhileLoweringSendsTheEmptyGrappleBackUp)
{
    Crane();
    ASSERT_TRUE(Arm->StartGrab());
    // A second start is refused while the arm is at work, so only the first call counts.
    EXPECT_FALSE(Arm->StartGrab());
    EXPECT_TRUE(Arm->IsArmBusy());
    Play.StepSeconds(0.5);
    ASSERT_EQ(Arm->GetArmState(), EScrapCraneArmState::Lowering);
    Arm->HandleGrabPressed();
    EXPECT_EQ(Arm->GetArmState(), EScrapCraneArmState::Raising);
    // Raising has two ends. With nothing held it goes back to Carry, as here; with a catch it ends
    // in Holding, as the spiral test shows.
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Carry));
    EXPECT_EQ(Arm->GetHeldItemCount(), 0);
    EXPECT_FLOAT_EQ(Arm->GetJawAngle(), 38.f) << "the jaws stayed open";
}

TEST_F(ScrapCraneTest, TheArmSlowsAsItNearsItsTarget)
{
    Crane();
    ASSERT_TRUE(Arm->StartGrab());
    const FVector2D Target = Arm->GetTargetPose();
    auto Left = [&] {
        const FVector2D D = Target - Arm->GetCurrentPose();
        return std::sqrt(D.X * D.X + D.Y * D.Y);
    };
    for (const double At : {30.0, 5.0})
    {
        ASSERT_TRUE(Play.StepUntil([&] { return Left() <= At; }, 1200));
        // The wait ends on the first frame at or under the mark, so the distance is usually a
        // little less than At. The expected speed is worked out from the measured distance for
        // that reason.
        const double Before = Left();
        Play.Step();
        EXPECT_NEAR((Before - Left()) / Play.FixedDt, FMath::Clamp(Before * 0.02, 0.25, 1.0) * 170.0, 0.5) << At;
    }
    // Shows that the 30 cm case lies on the slope between the two limits; otherwise the loop would
    // test only clamped speeds.
    EXPECT_NEAR(FMath::Clamp(30.0 * 0.02, 0.25, 1.0) * 170.0, 0.6 * 170.0, 1e-9);
}

TEST_F(ScrapCraneTest, FiveItemsAreCaughtOnASpiralAndLettingGoSendsStockToItsYardAndTheRestIntoTheCargo)
{
    // Spawning is deferred so that bSpawnStock is off before the yard begins its work. With stock
    // of its own, the loose count checked further down would not stand for these three pieces
    // alone.
    AScrapyard* Yard = Play.World()->SpawnActorDeferred<AScrapyard>(AScrapyard::StaticClass(), FTransform(FVector(-3000.0, 0.0, 0.0)));
    Yard->bSpawnStock = false;
    Yard->FinishSpawning(FTransform(FVector(-3000.0, 0.0, 0.0)));
    ASorvoVanPawn* Truck = Crane(100.0);
    const FVector Slew = SlewOrigin(Truck);
    // Nothing aimed at: the grab point is 700 cm out, in the arm's plane 38 cm to the side.
    const FVector Spot(Slew.X + 700.0, Slew.Y + 38.0, 0.0);
    TArray<ACollectibleItem*> Five;
    TArray<AScrapyardScrapItem*> Stock;
    for (int32 I = 0; I < 3; ++I)
    {
        // The three stock pieces lie at -60, 0 and 60 cm along X, all 80 cm to one side of the
        // grab point, and the two ordinary items lie on the other side. All five are thus close
        // enough for one grab without starting inside each other.
        AScrapyardScrapItem* Piece = Item<AScrapyardScrapItem>(Spot + FVector(60.0 * I - 60.0, 80.0, 40.0));
        Piece->SetYard(Yard);
        Piece->WeightKg = 100.f;
        Piece->Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        Piece->SetActorScale3D(FVector(0.5, 0.5, 0.5));
        Stock.Add(Piece);
        Five.Add(Piece);
    }
    Five.Add(Item<AScrapItem>(Spot + FVector(-60.0, -80.0, 60.0)));
    Five.Add(Item<AScrapItem>(Spot + FVector(60.0, -80.0, 60.0)));
    // Gives the pieces time to drop to the floor and come to rest before the grab.
    Play.StepSeconds(1.0);
    const float CargoBefore = Truck->CollectionSphere->GetCargoWeightForType(EWasteType::Metal);

    ASSERT_TRUE(Arm->StartGrab());
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Closing));
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Raising));
    ASSERT_EQ(Arm->GetHeldItemCount(), 5);
    TArray<double> Radii;
    // Read in the same frame as the items' positions. The arm is already rising, so a transform
    // from another frame would not match them.
    const FTransform Grapple = Arm->GetGrapplePivot()->GetComponentTransform();
    for (ACollectibleItem* Held : Arm->GetHeldItems())
    {
        const FVector Local = Grapple.InverseTransformPosition(Held->GetActorLocation());
        Radii.Add(std::sqrt(Local.X * Local.X + Local.Y * Local.Y));
        EXPECT_NEAR(Local.Z, -0.85 * 180.0, 0.5);
    }
    // The radii are sorted because the order in which the items were caught is not part of the
    // test. The item numbered n sits 12 * sqrt(n) cm from the axis, so five items give 0, 12,
    // 16.97, 20.78 and 24. All hang at the same depth, 0.85 * 180 = 153 cm below the pivot.
    std::sort(Radii.begin(), Radii.end());
    const double Expected[] = {0.0, 12.0, 12.0 * std::sqrt(2.0), 12.0 * std::sqrt(3.0), 24.0};
    for (int32 I = 0; I < 5; ++I) EXPECT_NEAR(Radii[I], Expected[I], 0.05) << I;
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Holding));
    EXPECT_FALSE(Arm->IsArmBusy());

    ASSERT_TRUE(Arm->StartRelease());
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Carry));
    EXPECT_EQ(Arm->GetHeldItemCount(), 0);
    // Let go in the open yard: the stock is loose now and nothing of it went aboard; the two others did.
    for (AScrapyardScrapItem* Piece : Stock)
    {
        ASSERT_TRUE(IsValid(Piece));
        EXPECT_FALSE(Piece->IsInStock());
    }
    EXPECT_EQ(Yard->GetLooseCount(), 3);
    EXPECT_GT(Truck->CollectionSphere->GetCargoWeightForType(EWasteType::Metal), CargoBefore);
    EXPECT_TRUE(Yard->OwedKgByVehicle.IsEmpty()) << "ordinary scrap is no yard's";

    // The loose pieces lie below the carry pose: the next grab takes them aboard, on the truck's account.
    Play.StepSeconds(2.0);
    ASSERT_TRUE(Arm->StartGrab());
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Holding));
    ASSERT_TRUE(Arm->StartRelease());
    ASSERT_TRUE(StepUntilState(EScrapCraneArmState::Carry));
    EXPECT_GT(Yard->GetOwedKg(Truck->VehicleId), 0.f);
}

TEST_F(ScrapCraneTest, ThePromptNamesTheGrabKey)
{
    Crane();
    EXPECT_EQ(Arm->GetPromptText().ToString(), TEXT("LMB to grab"));
    // The key's name is read anew for each prompt, so a changed binding shows without a step or a
    // refresh.
    Arm->GrabKey = EKeys::SpaceBar;
    EXPECT_EQ(Arm->GetPromptText().ToString(), TEXT("Space Bar to grab"));
}

// In the town's scrapyard with the player's own keys: the crane vehicle is capped at 4 mph, its treads roll
// with it, and a click grabs stock from the pile where the camera looks.
TEST(ScrapCraneTownTest, TheCraneTruckWorksTheTownsScrapyardWithTheMouse)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.StepSeconds(5.0);
    AScrapyard* Yard = nullptr;
    for (TActorIterator<AScrapyard> It(Play.World()); It; ++It) Yard = *It;
    ASSERT_NE(Yard, nullptr);
    ASSERT_EQ(Yard->GetStockCount(), 150);
    APlayerController* Controller = Play.PlayerController();
    AKelpmoorPlayerController* Kelpmoor = Cast<AKelpmoorPlayerController>(Controller);
    ASSERT_NE(Kelpmoor, nullptr);

    // Drive it down the open yard, throttle held: never above 4 mph.
    const FVector YardOrigin = Yard->GetActorLocation();
    // Spawned 150 cm up, with its physics left on, so that it settles on the ground in the second
    // that follows.
    ASorvoVanPawn* Truck = Play.World()->SpawnActor<ASorvoVanPawn>(CraneTruckClass(), YardOrigin + FVector(3000.0, 0.0, 150.0), FRotator(0.0, 0.0, 0.0));
    ASSERT_NE(Truck, nullptr);
    Truck->VehicleId = FGuid(9, 9, 9, 9);
    Controller->Possess(Truck);
    UScrapCraneComponent* Arm = Truck->FindComponentByClass<UScrapCraneComponent>();
    ASSERT_NE(Arm, nullptr);
    Play.StepSeconds(1.0);
    EXPECT_NE(Arm->UpperCollider, nullptr) << "the upper works collide";
    EXPECT_EQ(Kelpmoor->PromptStates[int32(EInteractionPromptKind::Crane)].Text.ToString(), TEXT("LMB to grab"));
    FScriptedInput Input;
    Input.Press(EKeys::W);
    float Fastest = 0.f, Mean = 0.f;
    for (int32 I = 0; I < 600; ++I)
    {
        Play.Step();
        Fastest = FMath::Max(Fastest, FMath::Abs(Truck->VanMovement->GetForwardSpeedMph()));
        // The mean covers only the last 300 of the 600 frames, which leaves the pull-away out of
        // it. The top speed is taken over all 600, so a short burst over the cap on the way up
        // would be caught too.
        if (I >= 300) Mean += FMath::Abs(Truck->VanMovement->GetForwardSpeedMph()) / 300.f;
    }
    Input.Release(EKeys::W);
    EXPECT_GT(Mean, 3.5f) << "it does drive";
    EXPECT_LE(Fastest, 4.05f);
    EXPECT_NE(Arm->GetTrackScroll(0), 0.f) << "the treads rolled";
    Play.StepSeconds(2.0);

    // Stop short of the pile and look at a stock piece from above: a click sends the grapple to it.
    AScrapyardScrapItem* Target = nullptr;
    // Picks the stock piece nearest the yard's middle in Y; its X plays no part.
    for (TActorIterator<AScrapyardScrapItem> It(Play.World()); It; ++It)
        if (It->IsInStock() && (!Target || FMath::Abs(It->GetActorLocation().Y - YardOrigin.Y) < FMath::Abs(Target->GetActorLocation().Y - YardOrigin.Y)))
            Target = *It;
    ASSERT_NE(Target, nullptr);
    const FVector Piece = Target->GetActorLocation();
    // Puts the piece 640 cm ahead and 38 cm to the side, which is where the arm's plane runs, so
    // the arm can reach it without the truck having to move.
    Truck->SetActorLocationAndRotation(FVector(Piece.X - 640.0, Piece.Y - 38.0, YardOrigin.Z + 150.0), FRotator(0.0, 0.0, 0.0), false, nullptr,
                                       ETeleportType::ResetPhysics);
    Play.StepSeconds(2.0);
    AActor* Eye = Play.World()->SpawnActor<AActor>(AActor::StaticClass(), Piece + FVector(-400.0, 0.0, 1500.0), (FVector(400.0, 0.0, -1500.0)).Rotation());
    // A bare actor has no root component and so nothing to hold a position. It gets one here, and
    // its place and direction are then set again; without that the view would not look down at the
    // piece.
    Eye->SetRootComponent(NewObject<USceneComponent>(Eye, FName(TEXT("EyeRoot"))));
    Eye->SetActorLocationAndRotation(Piece + FVector(-400.0, 0.0, 1500.0), (FVector(400.0, 0.0, -1500.0)).Rotation());
    Controller->PlayerCameraManager->SetViewTarget(Eye);
    // Lets the camera take up the new view before the click, as the grab goes where the camera
    // looks.
    Play.Step(2);
    Input.Tap(EKeys::LeftMouseButton);
    Play.Step();
    ASSERT_EQ(Arm->GetArmState(), EScrapCraneArmState::Lowering);
    ASSERT_TRUE(Play.StepUntil([&] { return Arm->GetArmState() == EScrapCraneArmState::Holding; }, 1800));
    EXPECT_GE(Arm->GetHeldItemCount(), 1);
    EXPECT_EQ(Kelpmoor->PromptStates[int32(EInteractionPromptKind::Crane)].Text.ToString(), TEXT("LMB to drop"));
}
} // namespace
