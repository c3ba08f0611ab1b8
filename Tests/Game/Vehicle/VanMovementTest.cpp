// The driving model: the weight model and the forces it queues on the van's simulated body.
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// 15 mph in cm/s, about 670.6.
constexpr float VanTestCrawlCmS = 15.f * 44.703926f;

TEST(VanWeightModel, OwnMassCountsAndTheLimitDecidesTheCategory)
{
    USorvoVanMovementComponent* Move = NewObject<USorvoVanMovementComponent>();
    // The own mass of 2200 kg against the 6500 kg limit is a ratio r of 0.3385. The first row fits
    // r * r * (3 - 2r) = 0.2661: 1 - 0.15 * 0.2661 = 0.9601 and 1 - 0.1 * 0.2661 = 0.9734. With
    // 4300 kg of cargo the van is exactly at the limit and not yet overweight; one kilogram more
    // is, though the multipliers fall no further.
    struct
    {
        float CargoKg;
        float Accel;
        float TopSpeed;
        ESorvoVanWeightCategory Category;
        bool bOverweight;
    } Cases[] = {{0.f, 0.9601f, 0.9734f, ESorvoVanWeightCategory::LightLoad, false},
                 {4300.f, 0.85f, 0.9f, ESorvoVanWeightCategory::HeavyLoad, false},
                 {4301.f, 0.85f, 0.9f, ESorvoVanWeightCategory::MaximumLoad, true}};
    for (const auto& Case : Cases)
    {
        Move->SetCargoWeightKg(Case.CargoKg);
        Move->RecalculateWeight();
        EXPECT_NEAR(Move->GetAccelerationMultiplier(), Case.Accel, 1e-4f) << Case.CargoKg;
        EXPECT_NEAR(Move->GetTopSpeedMultiplier(), Case.TopSpeed, 1e-4f) << Case.CargoKg;
        EXPECT_EQ(Move->GetWeightCategory(), Case.Category) << Case.CargoKg;
        EXPECT_EQ(Move->IsOverweight(), Case.bOverweight) << Case.CargoKg;
    }
    // The stored cargo is limited; a heavier gross limit is remembered against the class's own.
    Move->SetCargoWeightKg(1e9f);
    EXPECT_FLOAT_EQ(Move->GetSorvoWeightKg(), 50000.f);
    Move->SetMaxGrossVehicleWeightKg(0.f);
    EXPECT_FLOAT_EQ(Move->MaxGrossVehicleWeightKg, 1.f);
    EXPECT_FLOAT_EQ(Move->GetBaseMaxGrossVehicleWeightKg(), 6500.f);
}

TEST(VanWeightModel, SettersKeepTheirFloors)
{
    USorvoVanMovementComponent* Move = NewObject<USorvoVanMovementComponent>();
    Move->SetTyreBrakeForceMultiplier(0.f);
    EXPECT_FLOAT_EQ(Move->GetTyreBrakeForceMultiplier(), 0.1f);
    Move->SetEngineUpgradeMultipliers(-1.f, 0.f);
    EXPECT_FLOAT_EQ(Move->GetEngineUpgradeForceMultiplier(), 0.f);
    EXPECT_FLOAT_EQ(Move->GetEngineUpgradeTopSpeedMultiplier(), 0.05f);
    Move->SetThrottleInput(3.f);
    Move->SetSteeringInput(-3.f);
    EXPECT_FLOAT_EQ(Move->GetThrottleInput(), 1.f);
    EXPECT_FLOAT_EQ(Move->GetSteeringInput(), -1.f);
    // Only the end result is checked: without the floor at zero, a negative addition followed by
    // removing more than is there would leave -15.
    Move->AddSorvoWeightKg(-5.f);
    Move->RemoveSorvoWeightKg(10.f);
    EXPECT_FLOAT_EQ(Move->GetSorvoWeightKg(), 0.f);
}

TEST(VanWeightModel, WorkedExampleOfTheDriveForceAndTheCrawlGuarantee)
{
    USorvoVanMovementComponent* Move = NewObject<USorvoVanMovementComponent>();
    // No setter has run yet, so the multipliers are worked out by hand here. After
    // SetCargoWeightKg below no such call is needed: the expected 6.63e6 is 0.85 * 3.9 / 0.7 *
    // 1400000.
    Move->RecalculateWeight();
    EXPECT_NEAR(Move->ComputeForwardDriveForce(1.f, 1.f, 1.f, VanTestCrawlCmS, 0.f), 0.9601f * 3.9f / 0.7f * 1400000.f, 2000.f);
    EXPECT_NEAR(Move->ComputeCrawlForce(1.f, 1.f, VanTestCrawlCmS), 0.63e6f, 0.01e6f);
    Move->SetCargoWeightKg(4300.f);
    EXPECT_NEAR(Move->ComputeForwardDriveForce(1.f, 1.f, 1.f, VanTestCrawlCmS, 0.f), 6.63e6f, 0.01e6f);
    EXPECT_NEAR(Move->ComputeCrawlForce(1.f, 1.f, VanTestCrawlCmS), 1.11e6f, 0.01e6f);
    // A weak engine still reaches the crawl speed: the guarantee takes over below it, not above.
    Move->EngineForce = 1000.f;
    // The engine alone would give 0.85 * 3.9 / 0.7 * 1000, about 4700, so what comes back is the
    // crawl force. One cm/s above the crawl speed that support is gone.
    EXPECT_NEAR(Move->ComputeForwardDriveForce(1.f, 1.f, 1.f, VanTestCrawlCmS, 0.f), 1.11e6f, 0.01e6f);
    EXPECT_LT(Move->ComputeForwardDriveForce(1.f, 1.f, 1.f, VanTestCrawlCmS, VanTestCrawlCmS + 1.f), 1e5f);
}

// A plain van (placeholder body, no wheels: the driving model counts it as grounded) floating with gravity
// off, so that only the driving model's own forces act on it.
class VanMovementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 5000));
        Play.Step(1);
        Move = Van->GetVanMovementComponent();
        Body = Van->GetVanMesh();
        Body->SetEnableGravity(false);
        Body->SetLinearDamping(0.f);
        Body->SetAngularDamping(0.f);
    }
    // Replaces the whole velocity, so any sideways or falling motion is lost, and sets it only
    // once: during the frames that follow, the model's forces change it freely. The throttle stays
    // as given afterwards. With zero frames nothing is stepped.
    void Drive(float ForwardCmS, float Throttle, int32 Frames = 1)
    {
        Body->SetPhysicsLinearVelocity(Body->GetForwardVector() * ForwardCmS);
        Move->SetThrottleInput(Throttle);
        Play.Step(Frames);
    }
    // The | operator is the dot product, so the result is negative when the body moves backwards.
    float Forward() const { return float(Body->GetPhysicsLinearVelocity() | Body->GetForwardVector()); }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    USorvoVanMovementComponent* Move = nullptr;
    UStaticMeshComponent* Body = nullptr;
};

TEST_F(VanMovementTest, ReverseInputBrakesWhileRollingForwardAndReversesFromACrawl)
{
    Drive(100.f, -1.f);
    EXPECT_TRUE(Move->GetIsBraking());
    EXPECT_LT(Move->GetLastLongitudinalForce(), -2e6f);
    Drive(20.f, -1.f);
    EXPECT_FALSE(Move->GetIsBraking());
    // The full reverse force, 0.9601 * 500000 or about 480000, is there after a step or two, so
    // reversing does not wait for the slow opening that forward throttle has.
    EXPECT_NEAR(Move->GetLastLongitudinalForce(), -Move->GetAccelerationMultiplier() * 500000.f, 1.f);

    // A disabled engine gives no drive, but the brakes still work.
    Move->SetEngineDisabled(true);
    Drive(0.f, 1.f, 3);
    EXPECT_FLOAT_EQ(Move->GetLastLongitudinalForce(), 0.f);
    Drive(100.f, -1.f);
    EXPECT_TRUE(Move->GetIsBraking());
}

TEST_F(VanMovementTest, ThrottleRampsWithTheMassAndDropsAtOnce)
{
    Move->SetCargoWeightKg(2200.f); // 4400 kg in all: 5.6 s to open fully
    Body->SetPhysicsLinearVelocity(FVector::ZeroVector);
    Move->SetThrottleInput(1.f);
    Play.StepSeconds(2.8);
    // The ramp is linear: 2.8 of 5.6 seconds is one half. The next 2.9 seconds bring the total to
    // 5.7, just past the end, so the value must then be exactly 1.
    EXPECT_NEAR(Move->GetRampedThrottle(), 0.5f, 0.02f);
    Play.StepSeconds(2.9);
    EXPECT_FLOAT_EQ(Move->GetRampedThrottle(), 1.f);
    Move->SetThrottleInput(0.f);
    Play.Step(1);
    EXPECT_FLOAT_EQ(Move->GetRampedThrottle(), 0.f);
}

TEST_F(VanMovementTest, ACapacityCardRaisesTheLimitWithinOneFrame)
{
    UCardSubsystem* Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
    ASSERT_NE(Cards, nullptr);
    FActiveCardEffect Effect;
    Effect.EffectType = ECardEffectType::CargoCapacityBonus;
    Effect.Magnitude = 0.25f;
    Effect.DurationMode = ECardDurationMode::Time;
    Effect.ExpiryWorldTimeSeconds = 1e6f;
    // The effect goes straight into the list, with no call that tells the van about it, so the
    // movement component has to pick it up in its own step. The limit becomes 6500 * 1.25 = 8125
    // kg, and the gross weight of 2200 + 4301 = 6501 kg fits under it.
    Cards->ActiveEffects.Add(Effect);
    Move->SetCargoWeightKg(4301.f);
    ASSERT_TRUE(Move->IsOverweight());
    Play.Step(1);
    EXPECT_FLOAT_EQ(Move->GetMaxGrossVehicleWeightKg(), 8125.f);
    EXPECT_FALSE(Move->IsOverweight());
    Cards->ActiveEffects.Empty();
}

TEST_F(VanMovementTest, AToolSpeedCapBleedsOffTheExcessGently)
{
    Move->RollingResistanceForce = 0.f;
    Move->AeroDragCoefficient = 0.f;
    Move->ToolSpeedCapMph = 12.f;
    // Zero frames, so the timed second starts at exactly 20 mph, or 894 cm/s. The cap takes off
    // 300 cm/s each second: 594 after one, and the 536 of 12 mph about 0.2 s later, where it must
    // stop. Resistance and drag are zero above so that they add nothing to this.
    Drive(20.f * 44.703926f, 0.f, 0);
    Move->SetThrottleInput(0.f);
    Play.StepSeconds(1.0);
    EXPECT_NEAR(Forward(), 20.f * 44.703926f - 300.f, 12.f);
    Play.StepSeconds(2.0);
    EXPECT_NEAR(Forward(), 12.f * 44.703926f, 2.f);
}

TEST_F(VanMovementTest, TheShownGearChangesAtTheFirstSpeedBand)
{
    // Top speed 40.04 mph in four bands of 10.01 mph.
    Drive(9.9f * 44.703926f, 0.f, 15);
    EXPECT_EQ(Move->GetCurrentGear(), 1);
    Drive(10.2f * 44.703926f, 0.f, 15);
    EXPECT_EQ(Move->GetCurrentGear(), 2);
}
} // namespace
