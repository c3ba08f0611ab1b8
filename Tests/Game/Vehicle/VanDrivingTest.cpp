// The van as the player gets it in the town: the level's default pawn from its class file, driven by the
// keys of its mapping context through the real input path.
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Kelpmoor/UI/HelpMenuWidget.h"
#include "Kelpmoor/UI/InGameMenuWidget.h"
#include "Kelpmoor/UI/Screens/ContractsWidget.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Each test opens the level again and starts with the van at rest. A failed ASSERT in SetUp is
// fatal and keeps the test body from running, so the tests use Van without a null check.
class VanDrivingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        // Settled on its wheels first.
        Play.StepSeconds(2.0);
    }

    float Speed() const { return float(Van->GetVanMesh()->GetPhysicsLinearVelocity().Size()); }
    // The Z of the up vector is the cosine of the tilt, so 0.95 allows a lean of about 18 degrees
    // in any direction.
    bool Upright() const { return Van->GetVanMesh()->GetUpVector().Z > 0.95; }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(VanDrivingTest, HoldingWDrivesOnItsWheelsAndSBringsItToAStop)
{
    EXPECT_TRUE(Van->GetClass()->GetName().Contains(TEXT("BP_Van_StarterVan")));
    ASSERT_EQ(Van->GetSuspensionComponent()->GetTotalWheelCount(), 4);
    EXPECT_GE(Van->GetSuspensionComponent()->GetGroundedWheelCount(), 3);
    const double RestHeight = Van->GetVanMesh()->GetComponentLocation().Z;
    const FVector Start = Van->GetActorLocation();

    FScriptedInput Input;
    Input.Press(EKeys::W);
    double MinHeight = RestHeight, MaxHeight = RestHeight;
    int32 FewestGrounded = 4;
    for (int32 Frame = 0; Frame < 240; ++Frame)
    {
        Play.Step(1);
        const double Z = Van->GetVanMesh()->GetComponentLocation().Z;
        MinHeight = FMath::Min(MinHeight, Z);
        MaxHeight = FMath::Max(MaxHeight, Z);
        // The first 31 frames are left out, so a wheel that lifts briefly as the van pulls away
        // does not count. After that at most one of the four may be off the ground.
        if (Frame > 30) FewestGrounded = FMath::Min(FewestGrounded, Van->GetSuspensionComponent()->GetGroundedWheelCount());
    }
    Input.Release(EKeys::W);
    EXPECT_GT(Van->GetVanMovementComponent()->GetForwardSpeed(), 300.f);
    EXPECT_TRUE(Upright());
    EXPECT_GE(FewestGrounded, 3);
    EXPECT_LT(MaxHeight - MinHeight, 15.0) << "the body bobs";
    EXPECT_GT(FVector::Dist(Start, Van->GetActorLocation()), 500.0);

    Input.Press(EKeys::S);
    // S brakes while the van rolls forward but reverses it from a crawl, so the wait ends at the
    // first speed under 25 cm/s instead of running for a fixed time.
    EXPECT_TRUE(Play.StepUntil([&] { return Speed() < 25.f; }, 600)) << Speed();
    Input.Release(EKeys::S);
    EXPECT_TRUE(Upright());
}
} // namespace

namespace
{
TEST_F(VanDrivingTest, TheLightHornSteeringAndPadKeysReachTheVan)
{
    FScriptedInput Input;
    Input.Tap(EKeys::L);
    Play.Step(2);
    EXPECT_TRUE(Van->GetLightingComponent()->AreHeadlightsOn());
    Input.Press(EKeys::B);
    Play.Step(2);
    EXPECT_TRUE(Van->GetLightingComponent()->IsMainBeamActive());
    Input.Release(EKeys::B);
    Play.Step(2);
    EXPECT_FALSE(Van->GetLightingComponent()->IsMainBeamActive());

    Input.Press(EKeys::H);
    Play.Step(2);
    EXPECT_TRUE(Van->HornAudio->IsPlaying());
    Input.Release(EKeys::H);

    Input.Press(EKeys::A);
    Play.Step(2);
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetSteeringInput(), -1.f);
    Input.Release(EKeys::A);
    Play.Step(2);
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetSteeringInput(), 0.f);

    Input.SetAxis(EKeys::Gamepad_RightTriggerAxis, 0.6f);
    Input.SetAxis(EKeys::Gamepad_LeftX, 0.5f);
    Play.Step(2);
    EXPECT_NEAR(Van->GetVanMovementComponent()->GetThrottleInput(), 0.6f, 1e-4f);
    EXPECT_NEAR(Van->GetVanMovementComponent()->GetSteeringInput(), 0.5f, 1e-4f);
    // The right trigger and the stick go back to zero first, so that the -1 read below comes from
    // the left trigger alone.
    Input.SetAxis(EKeys::Gamepad_RightTriggerAxis, 0.f);
    Input.SetAxis(EKeys::Gamepad_LeftX, 0.f);
    Input.SetAxis(EKeys::Gamepad_LeftTriggerAxis, 1.f);
    Play.Step(2);
    EXPECT_FLOAT_EQ(Van->GetVanMovementComponent()->GetThrottleInput(), -1.f);
    Input.SetAxis(EKeys::Gamepad_LeftTriggerAxis, 0.f);

    // The mouse wheel zooms the chase camera in.
    const float Before = Van->GetTargetCameraDistance();
    // One step with the wheel at 1 and then back to zero acts as a single notch; left at 1 it
    // could zoom again on the next step.
    Input.SetAxis(EKeys::MouseWheelAxis, 1.f);
    Play.Step(1);
    Input.SetAxis(EKeys::MouseWheelAxis, 0.f);
    Play.Step(1);
    EXPECT_LT(Van->GetTargetCameraDistance(), Before);
}

TEST_F(VanDrivingTest, ALoadedVanPullsAwaySlower)
{
    auto SpeedAfterTwoSeconds = [&](float CargoKg) {
        Van->GetVanMovementComponent()->SetCargoWeightKg(CargoKg);
        Van->GetVanMovementComponent()->SetThrottleInput(0.f);
        // Both runs use the same van, so the second must not inherit the speed of the first:
        // ResetPhysics clears the motion, and two seconds without throttle let the van drop from
        // 60 cm and settle under its new weight.
        Van->SetActorLocationAndRotation(FVector(0, 0, 60), FRotator::ZeroRotator, false, nullptr, ETeleportType::ResetPhysics);
        Play.StepSeconds(2.0);
        Van->GetVanMovementComponent()->SetThrottleInput(1.f);
        Play.StepSeconds(2.0);
        Van->GetVanMovementComponent()->SetThrottleInput(0.f);
        // No step has run since the throttle was closed, so this is still the speed reached under
        // drive.
        return Van->GetVanMovementComponent()->GetForwardSpeed();
    };
    const float Empty = SpeedAfterTwoSeconds(0.f);
    const float Loaded = SpeedAfterTwoSeconds(4300.f);
    // An empty van that hardly moves would make the comparison below meaningless. At 400 cm/s
    // empty, for example, the loaded van must stay under 300.
    EXPECT_GT(Empty, 300.f);
    EXPECT_LT(Loaded, 0.75f * Empty);
}
} // namespace

namespace
{
TEST_F(VanDrivingTest, ScreenKeysToggleAndTheEscapeAndHelpKeysKeepToTheirRules)
{
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    ASSERT_NE(UI, nullptr);
    ASSERT_NE(UI->GetRootWidget(), nullptr);
    FScriptedInput Input;
    auto Tap = [&](const FKey& Key) {
        Input.Tap(Key);
        Play.Step(2);
    };
    Tap(EKeys::J);
    ASSERT_TRUE(UI->IsMenuScreenActive());
    EXPECT_TRUE(Cast<UContractsWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()) != nullptr);
    // Help, map filters and another screen key do not open anything over it; the screen key closes it.
    Tap(EKeys::F1);
    Tap(EKeys::N);
    EXPECT_TRUE(Cast<UContractsWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()) != nullptr);
    Tap(EKeys::I);
    EXPECT_FALSE(UI->IsMenuScreenActive());

    Tap(EKeys::F1);
    EXPECT_TRUE(Cast<UHelpMenuWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()) != nullptr);
    // Help has to be off the stack before the Escape check, which is about the case where nothing
    // is open.
    UI->PopScreen();
    Play.Step(2);

    // Escape with nothing open pauses and opens the in-game menu.
    Tap(EKeys::Escape);
    EXPECT_TRUE(Cast<UInGameMenuWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget()) != nullptr);
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Play.World()));
}
} // namespace

namespace
{
TEST_F(VanDrivingTest, AParkedVanSleepsUntilTheDriverMovesIt)
{
    Play.StepSeconds(3.0);
    EXPECT_FALSE(Van->GetVanMesh()->RigidBodyIsAwake());
    const FVector Parked = Van->GetActorLocation();
    Play.StepSeconds(1.0);
    // Exact equality is meant: a sleeping body is not moved by the simulation at all, while an
    // awake one on its springs could shift by a fraction and fail here.
    EXPECT_EQ(Van->GetActorLocation(), Parked);
    EXPECT_GE(Van->GetSuspensionComponent()->GetGroundedWheelCount(), 4);
    FScriptedInput Input;
    // The drive has to wake the sleeping body by itself, since nothing else touches the van
    // between the parked checks and this key.
    Input.Press(EKeys::W);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Van->GetVanMesh()->RigidBodyIsAwake());
    EXPECT_GT(Van->GetVanMovementComponent()->GetForwardSpeed(), 100.f);
}
} // namespace
