/*
 * Checks the engine's math types against hand-computed values, known identities and round trips
 * through their inverses. Rotations are cross-checked between FRotator and FQuat over a shared set
 * of sample rotators and vectors, so a sign or order error in one form shows up against the other.
 * Results that pass through trigonometry are compared within a tolerance, often through NearVec,
 * while snapped, clamped or short decimal results are mostly compared exactly. The tests share
 * only constant samples and that helper, so they can run in any order.
 */
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include <gtest/gtest.h>

namespace {
::testing::AssertionResult NearVec(const FVector& A, const FVector& B, double Tol = 1e-6)
{
    if (A.Equals(B, Tol))
    {
        // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both vectors when
        // they differ.
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << A.ToString().Std() << " vs " << B.ToString().Std();
}

// Fields are pitch, yaw, roll in degrees. {5, 359, 270} lies outside the -180..180 winding, and
// the pitches -89 and 89.5 sit next to the poles, where yaw and roll become hard to tell apart.
const FRotator SampleRotators[] = {
    {0, 0, 0},       {0, 90, 0},     {30, 0, 0},     {0, 0, 45},    {10, 20, 30},
    {-45, 170, -60}, {80, -135, 15}, {-89, 10, 179}, {5, 359, 270}, {89.5, -20, -5},
};
// The unit axes isolate one column of a rotation each; {3, -2, 5} mixes unequal sizes and signs,
// so swapped or negated components cannot cancel out.
const FVector SampleVectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -2, 5}};
} // namespace

TEST(FVectorTest, BasicsFollowTheEngineConventions)
{
    // X forward, Y right, Z up: Forward ^ Right = Up.
    EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
    // The | operator is the dot product: 1*4 + 2*(-5) + 3*6 = 12.
    EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.0);
    EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size(), 13.0);
    EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size2D(), 5.0);
    // Z is ignored: the points are 150 apart in height, yet only the 3-4-5 triangle in XY counts.
    EXPECT_DOUBLE_EQ(FVector::Dist2D(FVector(0, 0, 100), FVector(3, 4, -50)), 5.0);
    // A zero vector has no direction, so the safe normal gives zero instead of dividing by a zero
    // length.
    EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
    EXPECT_TRUE(NearVec(FVector(0, 0, 7).GetSafeNormal(), FVector::UpVector));
    // The 2D normal drops Z before measuring, so a vertical vector has no length left and gives
    // zero. Below, (3, 4, 9) is divided by 5, not by its 3D length.
    EXPECT_EQ(FVector(0, 0, 7).GetSafeNormal2D(), FVector::ZeroVector);
    EXPECT_TRUE(NearVec(FVector(3, 4, 9).GetSafeNormal2D(), FVector(0.6, 0.8, 0)));
    // Each component is clamped on its own: 5 drops to 1, -5 rises to 0, and 0.5 is already in
    // range.
    EXPECT_EQ(FVector(5, -5, 0.5).BoundToBox(FVector(0, 0, 0), FVector(1, 1, 1)), FVector(1, 0, 0.5));
    EXPECT_TRUE(NearVec(FVector(10, 0, 0).GetClampedToMaxSize(4), FVector(4, 0, 0)));

    const FRotator R = FVector(1, 1, 0).Rotation();
    EXPECT_NEAR(R.Yaw, 45.0, 1e-9);
    EXPECT_NEAR(FVector(1, 0, 1).Rotation().Pitch, 45.0, 1e-9);
    EXPECT_TRUE(NearVec(FVector(1, 0, 0).RotateAngleAxis(90, FVector::UpVector), FVector(0, 1, 0)));

    FVector Parsed;
    // The text form must keep these short decimals exactly, as the parsed vector is compared
    // without a tolerance. Text lacking a component must be reported as a failure.
    EXPECT_TRUE(Parsed.InitFromString(FVector(1.5, -2.25, 3).ToString()));
    EXPECT_EQ(Parsed, FVector(1.5, -2.25, 3));
    EXPECT_FALSE(Parsed.InitFromString("X=1 Y=2"));
}

TEST(FRotatorTest, AxesTurnTheWayTheEngineDoes)
{
    // Yaw turns forward to the right, pitch lifts the nose, roll drops the right side.
    EXPECT_TRUE(NearVec(FRotator(0, 90, 0).RotateVector(FVector::ForwardVector), FVector::RightVector));
    EXPECT_TRUE(NearVec(FRotator(90, 0, 0).RotateVector(FVector::ForwardVector), FVector::UpVector));
    EXPECT_TRUE(NearVec(FRotator(0, 0, 90).RotateVector(FVector::RightVector), FVector::DownVector));
    // Vector() must match rotating the forward axis, so callers can use either to get a facing
    // direction.
    EXPECT_TRUE(NearVec(FRotator(30, 60, 0).Vector(), FRotator(30, 60, 0).RotateVector(FVector::ForwardVector)));

    struct FNorm
    {
        // Normalized lies in (-180, 180], so -180 becomes 180; Clamped lies in [0, 360), so 720
        // becomes 0.
        double In, Normalized, Clamped;
    };
    const FNorm Norms[] = {{190, -170, 190}, {-190, 170, 170}, {180, 180, 180},
                           {-180, 180, 180}, {720, 0, 0},      {-1e-15, -1e-15, 0}};
    for (const FNorm& N : Norms)
    {
        EXPECT_NEAR(FRotator::NormalizeAxis(N.In), N.Normalized, 1e-9) << N.In;
        EXPECT_NEAR(FRotator::ClampAxis(N.In), N.Clamped, 1e-9) << N.In;
        // The upper bound is strict because of the -1e-15 case: adding 360 to it rounds to exactly
        // 360.0 in a double, which has to be folded back to 0.
        EXPECT_LT(FRotator::ClampAxis(N.In), 360.0);
    }
    // Rotators compare by angle modulo 360: pitch 350 matches -10 and yaw 0 matches 360.
    EXPECT_TRUE(FRotator(350, 0, 0).Equals(FRotator(-10, 360, 0)));
    EXPECT_FALSE(FRotator(10, 0, 0).Equals(FRotator(11, 0, 0)));
}

TEST(FQuatTest, AgreesWithRotatorAndRoundTrips)
{
    for (const FRotator& R : SampleRotators)
    {
        const FQuat Q(R);
        EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
        for (const FVector& V : SampleVectors)
        {
            // Both forms must turn each vector alike; the two checks after it make sure that each
            // form's unrotate undoes its own rotate.
            EXPECT_TRUE(NearVec(Q.RotateVector(V), R.RotateVector(V))) << R.ToString().Std();
            EXPECT_TRUE(NearVec(Q.UnrotateVector(Q.RotateVector(V)), V));
            EXPECT_TRUE(NearVec(R.UnrotateVector(R.RotateVector(V)), V));
        }
        // The rotator read back may differ in winding, never in the rotation it describes.
        const FRotator Back = Q.Rotator();
        EXPECT_TRUE(FQuat(Back).Equals(Q, 1e-9)) << R.ToString().Std() << " -> " << Back.ToString().Std();
        // Near the poles many yaw and roll pairs describe almost the same rotation, so the angles
        // themselves are compared only below 89 degrees of pitch. The samples at -89 and 89.5 rely
        // on the quaternion check alone.
        if (FMath::Abs(R.Pitch) < 89)
        {
            EXPECT_TRUE(Back.Equals(R, 1e-6)) << R.ToString().Std() << " -> " << Back.ToString().Std();
        }
    }
    // Straight up: yaw and roll collapse, the rotation survives.
    const FQuat Up(FRotator(90, 30, 0));
    EXPECT_NEAR(Up.Rotator().Pitch, 90.0, 1e-9);
    EXPECT_TRUE(FQuat(Up.Rotator()).Equals(Up, 1e-6));
}

TEST(FQuatTest, ComposesInverseAxisAngleAndSlerp)
{
    const FQuat A(FRotator(10, 40, -20));
    const FQuat B(FRotator(-30, 100, 5));
    for (const FVector& V : SampleVectors)
    {
        // A * B applies B first.
        EXPECT_TRUE(NearVec((A * B).RotateVector(V), A.RotateVector(B.RotateVector(V))));
    }
    EXPECT_TRUE((A * A.Inverse()).IsIdentity(1e-12));
    // The axis-angle constructor takes radians while FRotator takes degrees: pi/2 about the up
    // axis equals a yaw of 90.
    EXPECT_TRUE(FQuat(FVector::UpVector, UE_DOUBLE_PI / 2).Equals(FQuat(FRotator(0, 90, 0)), 1e-12));
    EXPECT_TRUE(NearVec(FQuat(FVector::UpVector, UE_DOUBLE_PI / 2).GetForwardVector(), FVector::RightVector));
    EXPECT_NEAR(FQuat(FVector::UpVector, 1.25).GetAngle(), 1.25, 1e-12);

    const FQuat Yaw90(FRotator(0, 90, 0));
    EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, Yaw90, 0.5).Equals(FQuat(FRotator(0, 45, 0)), 1e-9));
    // The negated quaternion is the same rotation: slerp still takes the short way.
    const FQuat NegYaw90 = Yaw90 * -1.0;
    EXPECT_TRUE(FQuat::Slerp(FQuat::Identity, NegYaw90, 0.5).Equals(FQuat(FRotator(0, 45, 0)), 1e-9));
    // At the ends of the range slerp must give back its inputs, here for two rotations that share
    // no axis.
    EXPECT_TRUE(FQuat::Slerp(A, B, 0.0).Equals(A, 1e-9));
    EXPECT_TRUE(FQuat::Slerp(A, B, 1.0).Equals(B, 1e-9));

    const FQuat Between = FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::UpVector);
    EXPECT_TRUE(NearVec(Between.RotateVector(FVector::ForwardVector), FVector::UpVector));
    // For opposite vectors the cross product is zero, so it cannot supply an axis, and a half turn
    // about any perpendicular one is correct. The test therefore checks where the vector lands,
    // not which quaternion was picked.
    const FQuat Opposite = FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::BackwardVector);
    EXPECT_TRUE(NearVec(Opposite.RotateVector(FVector::ForwardVector), FVector::BackwardVector));
}

TEST(FTransformTest, ComposeInverseAndRelative)
{
    // Arguments are rotation, translation, scale. Both scales here are uniform, because a rotation
    // combined with non-uniform scale can produce shear, which a single transform of this form
    // cannot hold.
    const FTransform Child(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2));
    const FTransform Parent(FRotator(0, -30, 10), FVector(5, 6, 7), FVector(1.5, 1.5, 1.5));
    const FTransform World = Child * Parent;
    for (const FVector& P : SampleVectors)
    {
        // Child first, then Parent.
        EXPECT_TRUE(NearVec(World.TransformPosition(P), Parent.TransformPosition(Child.TransformPosition(P))));
        EXPECT_TRUE(NearVec(World.Inverse().TransformPosition(World.TransformPosition(P)), P, 1e-9));
        EXPECT_TRUE(NearVec(World.InverseTransformPosition(World.TransformPosition(P)), P, 1e-9));
    }
    // World is Child * Parent, so taking Parent back out on the right must leave Child.
    EXPECT_TRUE(World.GetRelativeTransform(Parent).Equals(Child, 1e-9));
    EXPECT_TRUE((Child * Child.Inverse()).Equals(FTransform::Identity, 1e-9));
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), yaw 90 turns it to (0,
    // 2, 0), and the offset gives (100, 2, 0). The next two checks leave out the scale and the
    // translation in turn.
    EXPECT_TRUE(NearVec(Child.TransformPosition(FVector(1, 0, 0)), FVector(100, 2, 0)));
    EXPECT_TRUE(NearVec(Child.TransformPositionNoScale(FVector(1, 0, 0)), FVector(100, 1, 0)));
    EXPECT_TRUE(NearVec(Child.TransformVector(FVector(1, 0, 0)), FVector(0, 2, 0)));
    EXPECT_TRUE(Child.Rotator().Equals(FRotator(0, 90, 0), 1e-9));

    // Non-uniform scale: positions still invert exactly.
    const FTransform Stretched(FRotator(20, 45, 0), FVector(1, 2, 3), FVector(1, 3, 0.5));
    // With unequal scales the order matters: the inverse has to undo translation, then rotation,
    // then scale, or the axes would be divided by the wrong factors.
    EXPECT_TRUE(NearVec(Stretched.InverseTransformPosition(Stretched.TransformPosition(FVector(4, -5, 6))),
                        FVector(4, -5, 6), 1e-9));
    EXPECT_TRUE(NearVec(Stretched.InverseTransformVector(Stretched.TransformVector(FVector(4, -5, 6))),
                        FVector(4, -5, 6), 1e-9));

    // A flattened axis inverts to zero there instead of infinity.
    const FTransform Flat(FQuat::Identity, FVector(0, 0, 10), FVector(1, 1, 0));
    // Removing the translation gives (3, 4, 40); the zero Z scale has no reciprocal, so Z comes
    // out as 0 and X and Y are unaffected.
    const FVector Back = Flat.InverseTransformPosition(FVector(3, 4, 50));
    EXPECT_TRUE(FMath::IsFinite(Back.Z));
    EXPECT_TRUE(NearVec(Back, FVector(3, 4, 0)));
}

TEST(FMathTest, InterpolationReachesTargetWithoutOvershoot)
{
    float F = 0.f;
    int32 Steps = 0;
    // Each step covers 5/60 = 1/12 of the remaining distance. Proportional steps alone would stall
    // just short of 10 once they round away in a float, so the exact match depends on a final
    // snap. The step limit turns a stall into a failure rather than a hang.
    while (F != 10.f && Steps < 1000)
    {
        F = FMath::FInterpTo(F, 10.f, 1.f / 60.f, 5.f);
        ASSERT_LE(F, 10.f);
        ++Steps;
    }
    EXPECT_EQ(F, 10.f);
    EXPECT_LT(Steps, 1000);
    EXPECT_EQ(FMath::FInterpTo(3.0, 8.0, 0.1, 0.0), 8.0);  // no speed: snap
    EXPECT_EQ(FMath::FInterpTo(3.0, 8.0, 1.0, 50.0), 8.0); // share clamped to the whole distance
    // The share covered is 0.1 * 2 = 0.2 of the distance, so 2 out of 10.
    EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 10.0, 0.1, 2.0), 2.0);

    // The constant form moves by speed times time, 4 * 0.5 = 2, whatever the distance. From 9 only
    // 1 is left, so it lands on 10 instead of 11, and a target below makes the step negative.
    EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(0.0, 10.0, 0.5, 4.0), 2.0);
    EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(9.0, 10.0, 0.5, 4.0), 10.0);
    EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(0.0, -10.0, 0.5, 4.0), -2.0);

    EXPECT_TRUE(NearVec(FMath::VInterpConstantTo(FVector(0, 0, 0), FVector(10, 0, 0), 0.5, 4.0), FVector(2, 0, 0)));
    EXPECT_EQ(FMath::VInterpConstantTo(FVector(9, 0, 0), FVector(10, 0, 0), 0.5, 4.0), FVector(10, 0, 0));
    // One share, 0.25 * 2 = 0.5, applies to the whole vector, so it moves halfway along a straight
    // line.
    EXPECT_TRUE(NearVec(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 20, 0), 0.25, 2.0), FVector(5, 10, 0)));
    EXPECT_TRUE(FMath::Vector2DInterpTo(FVector2D(0, 0), FVector2D(4, 4), 0.25, 2.0).Equals(FVector2D(2, 2)));

    // Rotators turn the short way across +-180.
    const FRotator Turned = FMath::RInterpConstantTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1, 50.0);
    // From 170 to -170 the short way is +20 degrees; a step of 50 * 0.1 = 5 gives 175.
    EXPECT_NEAR(Turned.Yaw, 175.0, 1e-9);
    FRotator R(0, 170, 0);
    for (int32 I = 0; I < 200 && !R.Equals(FRotator(0, -170, 0), 1e-3); ++I)
    {
        R = FMath::RInterpTo(R, FRotator(0, -170, 0), 1.f / 30.f, 8.f);
        // The yaw has to stay within the 20 degree arc around 180; going the long way would pass
        // through 0 and fail here.
        ASSERT_TRUE(R.Yaw > 169.9 || R.Yaw < -169.9) << R.Yaw;
    }
    EXPECT_TRUE(R.Equals(FRotator(0, -170, 0), 1e-3));

    EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(0.0, 10.0, 0.5f, 2.f), 5.0);
    // The first half follows 0.5 * (2 * 0.25)^2 = 0.125 of the way, which is 1.25 out of 10.
    EXPECT_DOUBLE_EQ(FMath::InterpEaseInOut(0.0, 10.0, 0.25f, 2.f), 1.25);
    EXPECT_DOUBLE_EQ(FMath::SmoothStep(0, 10, 5), 0.5);
    EXPECT_EQ(FMath::SmoothStep(0, 10, -1), 0.0);
    EXPECT_EQ(FMath::SmoothStep(0, 10, 10), 1.0);
}

TEST(FMathTest, RoundingAnglesAndRanges)
{
    struct FRound
    {
        double V;
        int32 Round, Floor, Ceil, Trunc;
    };
    // Halves round towards positive infinity, as floor(V + 0.5) does: 2.5 gives 3, but -2.5 gives
    // -2 and -0.5 gives 0. This differs from std::round, which takes -2.5 to -3.
    const FRound Rounds[] = {
        {2.5, 3, 2, 3, 2}, {-2.5, -2, -3, -2, -2}, {-0.5, 0, -1, 0, 0}, {1.7, 2, 1, 2, 1}, {-1.7, -2, -2, -1, -1}};
    for (const FRound& R : Rounds)
    {
        EXPECT_EQ(FMath::RoundToInt(R.V), R.Round) << R.V;
        EXPECT_EQ(FMath::FloorToInt(R.V), R.Floor) << R.V;
        EXPECT_EQ(FMath::CeilToInt(R.V), R.Ceil) << R.V;
        EXPECT_EQ(FMath::TruncToInt(R.V), R.Trunc) << R.V;
    }
    // The fraction is measured from the floor, so it is not negative: -1.25 - (-2) = 0.75.
    EXPECT_DOUBLE_EQ(FMath::Frac(-1.25), 0.75);
    EXPECT_DOUBLE_EQ(FMath::Fmod(5.5, 2.0), 1.5);
    // A zero divisor yields 0 here, where std::fmod would return NaN.
    EXPECT_EQ(FMath::Fmod(1.0, 0.0), 0.0);
    EXPECT_EQ(FMath::Clamp(15, 0, 10), 10);
    EXPECT_EQ(FMath::Sign(-3.0), -1.0);
    // Mixed arguments must promote to their common type, so a double is not narrowed by a float or
    // int beside it. Sqrt of an int gives float, unlike std::sqrt, which gives double.
    static_assert(std::is_same_v<decltype(FMath::Max(1, 2.0)), double>);
    static_assert(std::is_same_v<decltype(FMath::Clamp(0.5f, 0.0, 1)), double>);
    static_assert(std::is_same_v<decltype(FMath::Sqrt(4)), float>);
    EXPECT_TRUE(FMath::IsPowerOfTwo(64u));
    // Zero needs its own rejection, since the usual test X & (X - 1) == 0 holds for it too.
    EXPECT_FALSE(FMath::IsPowerOfTwo(0u));
    EXPECT_FALSE(FMath::IsPowerOfTwo(12u));

    EXPECT_NEAR(FMath::UnwindDegrees(540.0), 180.0, 1e-9);
    EXPECT_NEAR(FMath::UnwindDegrees(-190.0), 170.0, 1e-9);
    // The plain difference is -340; unwound, it is the 20 degree turn across 180.
    EXPECT_NEAR(FMath::FindDeltaAngleDegrees(170.0, -170.0), 20.0, 1e-9);
    EXPECT_NEAR(FMath::FindDeltaAngleDegrees(-170.0, 170.0), -20.0, 1e-9);
    // Arc from -45 to 45 through 0.
    EXPECT_NEAR(FMath::ClampAngle(350.0, -45.0, 45.0), -10.0, 1e-9);
    // An angle outside the arc goes to the nearer end: 90 is closest to 45, while 200 is the same
    // as -160 and is closest to -45.
    EXPECT_NEAR(FMath::ClampAngle(90.0, -45.0, 45.0), 45.0, 1e-9);
    EXPECT_NEAR(FMath::ClampAngle(200.0, -45.0, 45.0), -45.0, 1e-9);

    EXPECT_DOUBLE_EQ(FMath::GetRangePct(10.0, 20.0, 15.0), 0.5);
    EXPECT_EQ(FMath::GetRangePct(5.0, 5.0, 5.0), 1.0); // empty range: no division by zero
    // The output range may run backwards: 25 is a quarter of the way in, so the result is a
    // quarter of the way from 1 to 0. At 250 the clamped form stops at 0, while the unclamped one
    // carries on to 2.5 times its range.
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 100), FVector2D(1, 0), 25), 0.75);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(0, 100), FVector2D(1, 0), 250), 0.0);
    EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(FVector2D(0, 100), FVector2D(0, 10), 250), 25.0);
}

TEST(FColorTest, SRGBConversionRoundTripsEveryByte)
{
    for (int32 V = 0; V < 256; ++V)
    {
        // The channels are given different values so that a swapped pair would be noticed.
        const FColor C(static_cast<uint8>(V), static_cast<uint8>(255 - V), static_cast<uint8>(V / 2),
                       static_cast<uint8>(V));
        // The first round trip applies the sRGB curve both ways, the second only rescales. Exact
        // equality for each byte catches a value that comes back just below its integer and is cut
        // to the one before.
        EXPECT_EQ(FLinearColor(C).ToFColor(true), C) << V;
        EXPECT_EQ(C.ReinterpretAsLinear().ToFColor(false), C) << V;
    }
    EXPECT_NEAR(FLinearColor(FColor(128, 128, 128)).R, 0.21586, 1e-4);
    // The sRGB curve lifts linear 0.5 to 188; without it the value falls between 127 and 128 and
    // has to go down.
    EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(true).R, 188);
    EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(false).R, 127);
    EXPECT_EQ(FLinearColor(2.f, -1.f, 0.f, 1.f).ToFColor(false), FColor(255, 0, 0, 255)); // out of range clamps
    EXPECT_EQ(FLinearColor::Red.CopyWithNewOpacity(0.25f), FLinearColor(1, 0, 0, 0.25f));
}

TEST(FColorTest, HSVConversionAndBlend)
{
    struct FCase
    {
        FLinearColor RGB;
        // HSV travels in the same type: R holds the hue in degrees, G the saturation, B the value
        // and A the unchanged alpha.
        FLinearColor HSV;
    };
    // Greys have no hue and report 0. In the last case the maximum is 0.4 and the spread 0.3, so
    // saturation is 0.3 / 0.4 = 0.75 and hue is 120 + 60 * (0.1 - 0.2) / 0.3 = 100.
    const FCase Cases[] = {
        {FLinearColor::Red, {0, 1, 1, 1}},    {FLinearColor::Green, {120, 1, 1, 1}},
        {FLinearColor::Blue, {240, 1, 1, 1}}, {FLinearColor::Yellow, {60, 1, 1, 1}},
        {{1, 0, 1, 0.5f}, {300, 1, 1, 0.5f}}, {FLinearColor::White, {0, 0, 1, 1}},
        {FLinearColor::Black, {0, 0, 0, 1}},  {{0.2f, 0.4f, 0.1f, 1}, {100, 0.75f, 0.4f, 1}},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_TRUE(C.RGB.LinearRGBToHSV().Equals(C.HSV))
            << C.RGB.ToString().Std() << " -> " << C.RGB.LinearRGBToHSV().ToString().Std();
        EXPECT_TRUE(C.HSV.HSVToLinearRGB().Equals(C.RGB)) << C.HSV.ToString().Std();
    }
    // Red (hue 0) to magenta (hue 300) goes the short way, through hue 330.
    const FLinearColor Mid = FLinearColor::LerpUsingHSV(FLinearColor::Red, FLinearColor(1, 0, 1, 1), 0.5f);
    EXPECT_NEAR(Mid.LinearRGBToHSV().R, 330.f, 1e-3);
    // 30% towards white: saturation drops to 0.7; white's hue counts as 0, so blue's hue (240) also moves
    // 30% of the short way round to 360.
    const FLinearColor Light = FLinearColor::LerpUsingHSV(FLinearColor(0, 0, 1, 1), FLinearColor::White, 0.3f);
    // Hue is 240 + 0.3 * 120 = 276, and saturation is 1 - 0.3 = 0.7.
    EXPECT_TRUE(Light.LinearRGBToHSV().Equals(FLinearColor(276.f, 0.7f, 1.f, 1.f), 1e-3f)) << Light.ToString().Std();
}

TEST(FColorTest, HexForms)
{
    struct FCase
    {
        const char* Hex;
        FColor Expected;
    };
    // Short forms double each digit: F80 reads as FF8800, and 1234 as 11223344. Alpha is 255 when
    // absent, and the # and letter case do not matter. A bad digit or an unsupported length gives
    // the default color.
    const FCase Cases[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"ff800080", {255, 128, 0, 128}},
        {"F80", {255, 136, 0, 255}},
        {"#1234", {17, 34, 51, 68}},
        {"GG0000", FColor()},
        {"12345", FColor()},
        {"", FColor()},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(FColor::FromHex(C.Hex), C.Expected) << C.Hex;
    }
    // Output is upper case with no #, and alpha is written with a leading zero: 10 becomes 0A.
    EXPECT_EQ(FColor(255, 128, 0, 10).ToHex().Std(), "FF80000A");
    EXPECT_EQ(FColor::FromHex(FColor::Emerald.ToHex()), FColor::Emerald);
}

TEST(FBoxTest, GrowsTestsAndTransforms)
{
    FBox Box;
    EXPECT_FALSE(Box.IsValid);
    Box += FVector(1, 2, 3);
    EXPECT_TRUE(Box.IsValid);
    EXPECT_EQ(Box.Min, FVector(1, 2, 3)); // first point is the whole box, not grown from the origin
    Box += FVector(-1, 4, 0);
    EXPECT_EQ(Box.Min, FVector(-1, 2, 0));
    EXPECT_EQ(Box.Max, FVector(1, 4, 3));
    EXPECT_EQ(Box.GetCenter(), FVector(0, 3, 1.5));
    // The extent is half the size, measured from the center.
    EXPECT_EQ(Box.GetExtent(), FVector(1, 1, 1.5));
    EXPECT_EQ(Box.GetSize(), FVector(2, 2, 3));

    const FBox Unit(FVector(1, 1, 1), FVector(-1, -1, -1)); // corners in any order
    EXPECT_EQ(Unit.Min, FVector(-1, -1, -1));
    EXPECT_TRUE(Unit.IsInside(FVector(0, 0, 0)));
    // IsInside excludes the faces and IsInsideOrOn includes them; (1, 0, 0) lies on one.
    EXPECT_FALSE(Unit.IsInside(FVector(1, 0, 0)));
    EXPECT_TRUE(Unit.IsInsideOrOn(FVector(1, 0, 0)));
    EXPECT_TRUE(Unit.Intersect(FBox(FVector(1, 1, 1), FVector(2, 2, 2)))); // touching counts
    // A gap on one axis is enough to separate boxes: X misses by 0.1 although Y and Z overlap.
    EXPECT_FALSE(Unit.Intersect(FBox(FVector(1.1, 0, 0), FVector(2, 2, 2))));
    EXPECT_FALSE(Unit.Overlap(FBox(FVector(3, 3, 3), FVector(4, 4, 4))).IsValid);
    EXPECT_EQ(Unit.Overlap(FBox(FVector(0, 0, 0), FVector(4, 4, 4))), FBox(FVector(0, 0, 0), FVector(1, 1, 1)));
    EXPECT_EQ(Unit.ExpandBy(1.0), FBox(FVector(-2, -2, -2), FVector(2, 2, 2)));
    // An empty box has no position to grow from, so expanding it must not make it valid.
    EXPECT_FALSE(FBox().ExpandBy(5.0).IsValid);
    // Adding an empty box must change nothing; if its corners were merged in as the origin, Min.Y
    // would fall from 2 to 0.
    EXPECT_FALSE((Box + FBox()).Min != Box.Min);

    const FBox Long(FVector(0, -1, 0), FVector(10, 1, 2));
    // Yaw 90 sends (x, y) to (-y, x), so the Min corner lands at X 101 and the Max corner at X 99.
    // The bounds must be rebuilt per axis, as transforming the two corners alone would leave them
    // swapped.
    const FBox Turned = Long.TransformBy(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)));
    EXPECT_TRUE(NearVec(Turned.Min, FVector(99, 0, 0)));
    EXPECT_TRUE(NearVec(Turned.Max, FVector(101, 10, 2)));

    FBox2D Rect;
    Rect += FVector2D(2, 3);
    Rect += FVector2D(-2, 1);
    EXPECT_TRUE(Rect.bIsValid);
    EXPECT_EQ(Rect.GetSize(), FVector2D(4, 2));
    EXPECT_TRUE(Rect.IsInside(FVector2D(0, 2)));
    // The rectangle spans (-2, 1) to (2, 3); a point on its edge is not inside, yet a rectangle
    // touching its corner intersects.
    EXPECT_FALSE(Rect.IsInside(FVector2D(2, 2)));
    EXPECT_TRUE(Rect.Intersect(FBox2D(FVector2D(2, 3), FVector2D(5, 5))));
}

TEST(CoreMath, AQuatFromThreeAxesTurnsTheWorldAxesOntoThem)
{
    // One basis on each branch of the conversion (positive trace, and each largest diagonal term).
    const FRotator Cases[] = {FRotator(10.0, 20.0, 30.0), FRotator(0.0, 180.0, 0.0), FRotator(0.0, 90.0, 180.0),
                              FRotator(180.0, 0.0, 90.0)};
    // For example, yaw 180 gives the diagonal (-1, -1, 1), so the trace is -1 and Z is the largest
    // term.
    for (const FRotator& R : Cases)
    {
        const FQuat Want(R);
        // Taking the axes from a real rotation keeps them perpendicular, of unit length and of the
        // right handedness, as a quaternion can represent only such a basis.
        const FVector X = Want.RotateVector(FVector(1.0, 0.0, 0.0));
        const FVector Y = Want.RotateVector(FVector(0.0, 1.0, 0.0));
        const FVector Z = Want.RotateVector(FVector(0.0, 0.0, 1.0));
        const FQuat Got = FQuat::MakeFromAxes(X, Y, Z);
        EXPECT_NEAR((Got.RotateVector(FVector(1.0, 0.0, 0.0)) - X).Size(), 0.0, 1e-9) << *R.ToString();
        EXPECT_NEAR((Got.RotateVector(FVector(0.0, 1.0, 0.0)) - Y).Size(), 0.0, 1e-9) << *R.ToString();
        // With unit length confirmed, the images of X and Y also fix that of Z, so Z needs no
        // check of its own.
        EXPECT_NEAR(Got.Size(), 1.0, 1e-12);
    }
}
