// The van pawn's own behaviour: its cameras, the incidental sounds and the keys' rules.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/CameraComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// One mph in cm/s. Roll takes cm/s, so speeds given in mph are multiplied by this.
constexpr float VanPawnTestCmSPerMph = 44.703926f;

// The player's van from its class file, floating free (no gravity, no drag or rolling resistance) so
// that a test sets its speed exactly.
class VanPawnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        Play.PlayerController()->Possess(Van);
        Play.Step(1);
        Move = Van->GetVanMovementComponent();
        Move->AeroDragCoefficient = 0.f;
        Move->RollingResistanceForce = 0.f;
        Van->GetVanMesh()->SetEnableGravity(false);
        Van->GetVanMesh()->SetLinearDamping(0.f);
    }
    // The speed is set once, before the first frame. A throttle left from an earlier call still
    // acts during the frames, so tests clear it when they want the van to coast.
    void Roll(float ForwardCmS, int32 Frames = 2)
    {
        Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetVanMesh()->GetForwardVector() * ForwardCmS);
        Play.Step(Frames);
    }
    // Calls the hit handler directly, without a real collision. The impulse is mass times speed,
    // so dividing it by the mass gives back the impact speed: 9 mph is 9 / 0.0223694, about 402
    // cm/s, whatever the van weighs.
    void Hit(float ImpactMph, const FVector& Normal)
    {
        const FVector Impulse = Normal * double(ImpactMph / 0.0223694f * Move->GetTotalMassKg());
        Van->NotifyHit(Van->GetVanMesh(), nullptr, nullptr, false, Van->GetActorLocation(), Normal, Impulse, FHitResult());
    }

    FPlayTest Play;
    FTransform Where = FTransform(FVector(0, 0, 5000));
    ASorvoVanPawn* Van = nullptr;
    USorvoVanMovementComponent* Move = nullptr;
};

// The rows run in order on one van, and each depends on the state left by the one before. Going
// backwards at 20 cm/s does not start the beeper, but once 31 has started it, it goes on at 10 and
// stops only at 4. The gap keeps it from flickering around a single threshold.
TEST_F(VanPawnTest, TheReversingBeeperStartsBelowThirtyAndStopsAboveFive)
{
    struct
    {
        float Speed;
        bool bOn;
    } Steps[] = {{-20.f, false}, {-31.f, true}, {-10.f, true}, {-4.f, false}};
    for (const auto& Step : Steps)
    {
        Roll(Step.Speed, 12); // a stop fades out over 0.1 s
        EXPECT_EQ(Van->IsReverseBeeperOn(), Step.bOn) << Step.Speed;
        EXPECT_EQ(Van->ReverseAudio->IsPlaying(), Step.bOn) << Step.Speed;
    }
}

TEST_F(VanPawnTest, OneBrakingEpisodeMakesOneSound)
{
    Roll(20.f * VanPawnTestCmSPerMph);
    Move->SetThrottleInput(-1.f);
    Play.StepSeconds(0.2);
    EXPECT_EQ(Van->GetBrakingSoundCount(), 1);
    // Let go and brake again at once: too soon for a second one.
    Move->SetThrottleInput(0.f);
    // The speed is set again because braking has slowed the van. The one step without throttle
    // ends the first episode, so only the time since the last sound can hold back the second.
    Roll(20.f * VanPawnTestCmSPerMph, 1);
    Move->SetThrottleInput(-1.f);
    Play.Step(2);
    EXPECT_EQ(Van->GetBrakingSoundCount(), 1);
    // Later, a new episode sounds again.
    Move->SetThrottleInput(0.f);
    // 40 steps are two thirds of a second, enough for the wait between brake sounds to run out.
    Roll(20.f * VanPawnTestCmSPerMph, 40);
    Move->SetThrottleInput(-1.f);
    Play.Step(2);
    EXPECT_EQ(Van->GetBrakingSoundCount(), 2);
}

TEST_F(VanPawnTest, CrashSoundsFollowTheImpactTheSpeedAndTheCooldown)
{
    Roll(10.f * VanPawnTestCmSPerMph);
    // The normal points straight up, as it does when the van comes down on the ground; the hits
    // below have level normals, as from a wall.
    Hit(8.f, FVector(0, 0, 1)); // a landing
    EXPECT_EQ(Van->GetCrashSoundCount(), 0);
    Hit(9.f, FVector(1, 0, 0));
    ASSERT_EQ(Van->GetCrashSoundCount(), 1);
    EXPECT_FALSE(Van->WasLastCrashHighSpeed());
    EXPECT_NEAR(Van->GetLastCrashVolume(), 0.75f, 1e-5f);
    // No step has run since the last hit, so no game time has passed.
    Hit(9.f, FVector(1, 0, 0)); // within the cooldown
    EXPECT_EQ(Van->GetCrashSoundCount(), 1);

    // Half a second lets the cooldown run out. The impact is again 9 mph, so it is the van's own
    // speed, 16 mph instead of 10, that makes this a high-speed crash at full volume.
    Roll(16.f * VanPawnTestCmSPerMph, 30);
    Hit(9.f, FVector(0, 1, 0));
    ASSERT_EQ(Van->GetCrashSoundCount(), 2);
    EXPECT_TRUE(Van->WasLastCrashHighSpeed());
    EXPECT_FLOAT_EQ(Van->GetLastCrashVolume(), 1.f);
}

TEST_F(VanPawnTest, ZoomingInAtTheNearestDistanceEntersTheCabAndOutLeavesIt)
{
    // Five steps bring 700 down to 400; the sixth would give 340 and is held at 350. Reaching the
    // limit does not enter the cab yet: that takes one more step in from the nearest distance.
    for (int32 I = 0; I < 6; ++I) Van->HandleZoomValue(1.f); // 700 cm in steps of 60 to the nearest 350
    EXPECT_FLOAT_EQ(Van->GetTargetCameraDistance(), Van->MinCameraDistance);
    EXPECT_FALSE(Van->IsFirstPersonView());
    Van->HandleZoomValue(1.f);
    EXPECT_TRUE(Van->IsFirstPersonView());
    EXPECT_TRUE(Van->FirstPersonCamera->IsActive());
    EXPECT_FALSE(Van->Camera->IsActive());
    EXPECT_FLOAT_EQ(Van->FirstPersonCamera->FieldOfView, 90.f);
    // At the front of the body.
    EXPECT_NEAR(Van->FirstPersonCamera->GetRelativeLocation().X, Van->ComputeLocalBounds().Max.X + 10.0, 1e-3);
    Van->HandleZoomValue(1.f);
    EXPECT_TRUE(Van->IsFirstPersonView());
    // The first step out is used up by leaving the cab, so the distance is still the nearest one
    // and not 60 cm more.
    Van->HandleZoomValue(-1.f);
    EXPECT_FALSE(Van->IsFirstPersonView());
    EXPECT_TRUE(Van->Camera->IsActive());
    EXPECT_FLOAT_EQ(Van->GetTargetCameraDistance(), Van->MinCameraDistance);
    for (int32 I = 0; I < 100; ++I) Van->HandleZoomValue(-1.f);
    EXPECT_FLOAT_EQ(Van->GetTargetCameraDistance(), Van->MaxCameraDistance);
}

TEST_F(VanPawnTest, LookingClampsThePitchAndHoldsOffTheRecentring)
{
    const float Yaw = Van->GetCameraYaw();
    Van->HandleLookXY(5.f, 100.f);
    EXPECT_FLOAT_EQ(Van->GetCameraPitch(), Van->MaxCameraPitch);
    // A look input of 5 turns the camera by 10 degrees, two per unit.
    EXPECT_FLOAT_EQ(Van->GetCameraYaw(), Yaw + 10.f);
    // Driving straight: the camera stays where it was looked until the delay has passed, then follows.
    Roll(1500.f, 30);
    EXPECT_NEAR(Van->GetCameraYaw(), Yaw + 10.f, 0.01f);
    Roll(1500.f, 300);
    // The difference is brought into the range of -180 to 180 first, so that yaws of 359.5 and 0
    // count as half a degree apart.
    EXPECT_NEAR(FRotator::NormalizeAxis(Van->GetCameraYaw() - Van->GetActorRotation().Yaw), 0.0, 1.0);
}

TEST(VanPawnRules, NightHornResetTextsAndCrashVolume)
{
    // Night runs across midnight: it includes 19.0 and ends just before 7.0, so each limit is
    // tested on both sides.
    for (const auto& [Hour, bNight] : {std::pair{6.99, true}, {19.0, true}, {7.0, false}, {18.99, false}})
        EXPECT_EQ(ASorvoVanPawn::IsNightHornHour(Hour), bNight) << Hour;
    // Seconds are rounded up, so the text does not promise a reset too early or show 0 while there
    // is still time to wait. An empty text means there is nothing to refuse.
    EXPECT_EQ(ASorvoVanPawn::ResetRefusalMessage(0.3f), FString(TEXT("Reset ready in 1 s")));
    EXPECT_EQ(ASorvoVanPawn::ResetRefusalMessage(4.2f), FString(TEXT("Reset ready in 5 s")));
    EXPECT_TRUE(ASorvoVanPawn::ResetRefusalMessage(0.f).IsEmpty());
}

TEST(VanPawnStart, CameraDistanceLimitsBoundsAndIdentity)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    // The plain class: a placeholder cube, no visible parts of its own.
    ASorvoVanPawn* Far = Play.World()->SpawnActorDeferred<ASorvoVanPawn>(ASorvoVanPawn::StaticClass(), FTransform(FVector(0, 0, 3000)));
    // The value must be set between the deferred spawn and FinishSpawning, because the starting
    // distance is worked out from it as the pawn starts.
    Far->DefaultCameraDistance = 99999.f;
    Far->FinishSpawning(FTransform(FVector(0, 0, 3000)));
    EXPECT_FLOAT_EQ(Far->GetTargetCameraDistance(), Far->MaxCameraDistance);
    EXPECT_TRUE(Far->GetVehicleId().IsValid());

    ASorvoVanPawn* Odd = Play.World()->SpawnActorDeferred<ASorvoVanPawn>(ASorvoVanPawn::StaticClass(), FTransform(FVector(0, 900, 3000)));
    // This puts the greatest distance below the smallest. The smallest wins, so the camera does
    // not end up closer than MinCameraDistance.
    Odd->MaxCameraDistance = 100.f;
    const FGuid Kept = FGuid::NewGuid();
    // An id that is already valid is kept; only a pawn without one, like Far above, gets a new
    // one.
    Odd->VehicleId = Kept;
    Odd->GetBodyMotionComponent()->bEnableBodyMotion = false;
    Odd->FinishSpawning(FTransform(FVector(0, 900, 3000)));
    EXPECT_FLOAT_EQ(Odd->GetTargetCameraDistance(), Odd->MinCameraDistance);
    EXPECT_EQ(Odd->GetVehicleId(), Kept);

    // Without a mesh or visible parts the local bounds are the 2 m box.
    Odd->GetVanMesh()->SetStaticMesh(nullptr);
    const FBox Bounds = Odd->ComputeLocalBounds();
    EXPECT_EQ(Bounds.Min, FVector(-100, -100, -100));
    EXPECT_EQ(Bounds.Max, FVector(100, 100, 100));
}
} // namespace

namespace
{
TEST(VanPawnStart, RestoredCargoWeighsAtOnceAndSideBrushesSpinOpposite)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    const FTransform Where(FVector(0, 0, 3000));
    ASorvoVanPawn* Sweeper = Play.World()->SpawnActorDeferred<ASorvoVanPawn>(ASorvoVanPawn::StaticClass(), Where);
    Sweeper->bRoadSweeper = true;
    FWasteCargoLoad Load;
    Load.WeightKg = 500.f;
    // Cargo, sweeper flag and tagged brushes are all in place before FinishSpawning, since the
    // pawn reads them as it starts. The weight is then checked without a single step in between.
    Sweeper->CollectionSphere->RestoreCargoLoads({Load});
    USceneComponent* Left = NewObject<USceneComponent>(Sweeper, FName("BrushLeft"));
    USceneComponent* Right = NewObject<USceneComponent>(Sweeper, FName("BrushRight"));
    for (auto [Brush, Y] : {std::pair{Left, -80.0}, std::pair{Right, 0.0}})
    {
        Sweeper->AddOwnedComponent(Brush);
        Brush->ComponentTags.Add(FName("SideBrush"));
        Brush->SetupAttachment(Sweeper->GetVanMesh());
        Brush->SetRelativeLocation(FVector(40, Y / 2.0, -40)); // the body's local space is scaled by 2 across
    }
    Sweeper->FinishSpawning(Where);
    EXPECT_FLOAT_EQ(Sweeper->GetVanMovementComponent()->GetSorvoWeightKg(), 500.f);
    EXPECT_FLOAT_EQ(Sweeper->GetVanMovementComponent()->ToolSpeedCapMph, 20.f);
    ASSERT_TRUE(Sweeper->CollectionSphere->bSweeperMode);

    TArray<FString> Messages;
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    ASSERT_NE(Regions, nullptr);
    Regions->OnRegionMessage.AddLambda([&](const FString& Message, bool bWarning) { Messages.Add(Message); });
    // One press switches the brushes on and the release leaves them running, so this is a toggle.
    // Collecting goes on as if the key were held, and the speed cap drops from 20 to 12 mph.
    Sweeper->HandleInteractStarted(); // away from every interaction point: the brushes start
    Sweeper->HandleInteractReleased();
    EXPECT_TRUE(Sweeper->IsSweeperActive());
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], FString(TEXT("Sweeper ON -- litter on the ground is being collected. Press F to switch off.")));
    EXPECT_TRUE(Sweeper->CollectionSphere->bInteractHeld) << "collecting while the brushes run";
    EXPECT_FLOAT_EQ(Sweeper->GetVanMovementComponent()->ToolSpeedCapMph, 12.f);
    Play.StepSeconds(2.0);
    const double LeftYaw = Left->GetRelativeRotation().Yaw;
    const double RightYaw = Right->GetRelativeRotation().Yaw;
    // The product is positive only if the yaws have opposite signs and neither is zero: 40 and
    // -40, for example, give 1600. A brush that never turned fails too.
    EXPECT_GT(LeftYaw * -RightYaw, 0.0) << "opposite ways round";
    EXPECT_LT(RightYaw, 0.0) << "a brush on the centre line counts as right";

    // With no spin-down the brushes stop dead.
    Sweeper->SideBrushSpinInterpSpeed = 0.f;
    Sweeper->HandleInteractStarted();
    EXPECT_EQ(Messages.Last(), FString(TEXT("Sweeper OFF.")));
    // An interpolation speed of zero jumps straight to the target, so one step is enough for
    // exactly zero.
    Play.Step(1);
    EXPECT_FLOAT_EQ(Sweeper->GetSideBrushRpm(), 0.f);

    // Left parked: held still, the sensors off.
    Sweeper->SetInactive(true);
    EXPECT_TRUE(Sweeper->IsLeftParked());
    EXPECT_TRUE(Sweeper->GetVanMovementComponent()->bLeftParked);
    // Overlap events go off while the van is left parked and must come back when it is taken up
    // again, or the workshop sphere would stay deaf.
    EXPECT_FALSE(Sweeper->WorkshopSphere->GetGenerateOverlapEvents());
    Sweeper->SetInactive(false);
    EXPECT_TRUE(Sweeper->WorkshopSphere->GetGenerateOverlapEvents());
}
} // namespace
