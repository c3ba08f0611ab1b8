/*
 * Builds rotations from Euler angles, an axis and angle, a pair of directions or a set of basis
 * axes, then combines, blends and applies them and turns them back into angles or text.
 * RotateVector, Inverse and the angle getters read the components as a unit quaternion and never
 * divide by the length, so the direction and axes factories and the finished blends end in
 * Normalize. A quaternion and its negation are the same rotation, which is why the blends, Equals
 * and AngularDistance all allow for either sign.
 */
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/MathParse.h"
#include <cmath>

FQuat::FQuat(const FRotator& R)
{
    // Yaw about +Z, pitch about -Y, roll about -X, composed as Yaw * Pitch * Roll.
    const double Half = UE_DOUBLE_PI / 360.0;
    // Half converts degrees to radians and halves the angle in one step, as a quaternion stores
    // half-angle sines and cosines. A pure yaw of 90 gives SY = CY = 0.7071, hence Z = W = 0.7071
    // and X = Y = 0.
    const double SP = std::sin(R.Pitch * Half), CP = std::cos(R.Pitch * Half);
    const double SY = std::sin(R.Yaw * Half), CY = std::cos(R.Yaw * Half);
    const double SR = std::sin(R.Roll * Half), CR = std::cos(R.Roll * Half);
    X = CR * SP * SY - SR * CP * CY;
    Y = -CR * SP * CY - SR * CP * SY;
    Z = CR * CP * SY - SR * SP * CY;
    W = CR * CP * CY + SR * SP * SY;
}

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
    // Axis is used as given, so its length carries straight into the vector part; only a unit Axis
    // yields a unit quaternion.
    const double S = std::sin(AngleRad * 0.5);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = std::cos(AngleRad * 0.5);
}

FQuat FQuat::operator*(const FQuat& O) const
{
    // The cross-product terms change sign when the operands swap, so the order matters. The result
    // is not renormalised, and rounding builds up over long chains of products.
    return FQuat(W * O.X + X * O.W + Y * O.Z - Z * O.Y, W * O.Y - X * O.Z + Y * O.W + Z * O.X,
                 W * O.Z + X * O.Y - Y * O.X + Z * O.W, W * O.W - X * O.X - Y * O.Y - Z * O.Z);
}

FQuat FQuat::MakeFromEuler(const FVector& Euler)
{
    return FQuat(FRotator::MakeFromEuler(Euler));
}

namespace {
FQuat FindBetweenHelper(const FVector& A, const FVector& B, double NormAB)
{
    // NormAB is |A||B|, so W is |A||B|(1 + cos) and the cross product below has length |A||B|sin.
    // Their ratio is the tangent of half the angle, which normalising turns into the right
    // quaternion without any trigonometry. For A = +X and B = +Y this is (0, 0, 1, 1), then (0, 0,
    // 0.7071, 0.7071): 90 degrees about Z.
    double W = NormAB + (A | B);
    FQuat Result;
    // The limit scales with NormAB so that it tests the angle and not the lengths. A zero vector
    // passes as 0 >= 0, gives an all-zero quaternion and leaves Normalize as Identity.
    if (W >= 1e-6 * NormAB)
    {
        Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
    }
    else
    {
        // Opposite directions: turn half way round any axis perpendicular to A.
        W = 0.0;
        // Both candidates have a zero dot product with A. Choosing by the larger of X and Y keeps
        // the axis from vanishing: A = +X gives a half turn about Z.
        Result = std::abs(A.X) > std::abs(A.Y) ? FQuat(-A.Z, 0.0, A.X, W) : FQuat(0.0, -A.Z, A.Y, W);
    }
    Result.Normalize();
    return Result;
}
} // namespace

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
    // Passing 1 as the product of the lengths saves the square root, but holds only when both
    // inputs are unit vectors.
    return FindBetweenHelper(A, B, 1.0);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    return FindBetweenHelper(A, B, std::sqrt(A.SizeSquared() * B.SizeSquared()));
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& A, const FQuat& B, double Alpha)
{
    const double RawCosom = A | B;
    // The absolute value measures the shorter of the two arcs; the sign is put back through Scale1
    // below.
    const double Cosom = std::abs(RawCosom);
    double Scale0, Scale1;
    if (Cosom < 0.9999)
    {
        // Omega is half the rotation angle between A and B. From Identity to 90 degrees about Z it
        // is 45 degrees, and Alpha 0.5 makes both scales 0.5412, which blends to 45 degrees about
        // Z.
        const double Omega = std::acos(Cosom);
        const double InvSin = 1.0 / std::sin(Omega);
        Scale0 = std::sin((1.0 - Alpha) * Omega) * InvSin;
        Scale1 = std::sin(Alpha * Omega) * InvSin;
    }
    else
    {
        // Nearly the same rotation: a straight blend is accurate and avoids dividing by ~0.
        Scale0 = 1.0 - Alpha;
        Scale1 = Alpha;
    }
    Scale1 = RawCosom >= 0.0 ? Scale1 : -Scale1;
    return A * Scale0 + B * Scale1;
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, double Alpha)
{
    return Slerp_NotNormalized(A, B, Alpha).GetNormalized();
}

FQuat FQuat::FastLerp(const FQuat& A, const FQuat& B, double Alpha)
{
    // Flipping B when the dot product is negative keeps the blend on the shorter arc. With Alpha
    // at 1 the result may therefore be -B, which is the same rotation.
    const double Bias = (A | B) >= 0.0 ? 1.0 : -1.0;
    return (B * (Alpha * Bias) + A * (1.0 - Alpha)).GetNormalized();
}

FVector FQuat::RotateVector(const FVector& V) const
{
    // v' = v + 2w(q x v) + 2q x (q x v), with q the vector part.
    const FVector Q(X, Y, Z);
    const FVector T = (Q ^ V) * 2.0;
    return V + T * W + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
    // Negating the vector part reverses the rotation, so this matches Inverse().RotateVector(V)
    // without building the quaternion.
    const FVector Q(-X, -Y, -Z);
    const FVector T = (Q ^ V) * 2.0;
    return V + T * W + (Q ^ T);
}

FQuat FQuat::Inverse() const
{
    // The conjugate equals the inverse only at unit length.
    return FQuat(-X, -Y, -Z, W);
}

void FQuat::Normalize(double Tolerance)
{
    const double Sq = SizeSquared();
    // Tolerance is compared with the squared length. A NaN component fails the test as well, so it
    // also ends as Identity.
    if (Sq >= Tolerance)
    {
        const double Scale = 1.0 / std::sqrt(Sq);
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        W *= Scale;
    }
    else
    {
        *this = Identity;
    }
}

FQuat FQuat::GetNormalized(double Tolerance) const
{
    FQuat Result(*this);
    Result.Normalize(Tolerance);
    return Result;
}

double FQuat::Size() const
{
    return std::sqrt(SizeSquared());
}

bool FQuat::IsNormalized() const
{
    // The test is on the squared length, so lengths from about 0.995 to 1.005 pass.
    return std::abs(1.0 - SizeSquared()) < 0.01;
}

bool FQuat::IsIdentity(double Tolerance) const
{
    return Equals(Identity, Tolerance);
}

bool FQuat::Equals(const FQuat& O, double Tolerance) const
{
    const bool bSame = std::abs(X - O.X) <= Tolerance && std::abs(Y - O.Y) <= Tolerance &&
                       std::abs(Z - O.Z) <= Tolerance && std::abs(W - O.W) <= Tolerance;
    const bool bNegated = std::abs(X + O.X) <= Tolerance && std::abs(Y + O.Y) <= Tolerance &&
                          std::abs(Z + O.Z) <= Tolerance && std::abs(W + O.W) <= Tolerance;
    return bSame || bNegated;
}

bool FQuat::ContainsNaN() const
{
    // Infinities count too, not just NaN.
    return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z) || !std::isfinite(W);
}

FRotator FQuat::Rotator() const
{
    // This is half the sine of the pitch, so it reaches 0.5 in size at straight up or down. The
    // threshold below is crossed about 0.08 degrees short of that.
    const double SingularityTest = Z * X - W * Y;
    const double YawY = 2.0 * (W * Z + X * Y);
    const double YawX = 1.0 - 2.0 * (Y * Y + Z * Z);
    // Close to straight up or down, yaw and roll turn about the same axis: keep yaw, fold the rest into roll.
    const double SingularityThreshold = 0.4999995;
    const double Yaw = FMath::RadiansToDegrees(std::atan2(YawY, YawX));
    if (SingularityTest < -SingularityThreshold)
    {
        // Looking straight down, 2 * atan2(X, W) holds minus the sum of yaw and roll, so roll is
        // whatever the chosen yaw leaves of that sum.
        return FRotator(-90.0, Yaw, FRotator::NormalizeAxis(-Yaw - 2.0 * FMath::RadiansToDegrees(std::atan2(X, W))));
    }
    if (SingularityTest > SingularityThreshold)
    {
        // Looking straight up, only yaw minus roll is fixed. Yaw 30 with roll 10 gives 2 *
        // atan2(X, W) = 20, so roll becomes Yaw - 20 whichever yaw came out above.
        return FRotator(90.0, Yaw, FRotator::NormalizeAxis(Yaw - 2.0 * FMath::RadiansToDegrees(std::atan2(X, W))));
    }
    // The singular cases have returned by now, which keeps the asin argument inside [-1, 1].
    const double Pitch = FMath::RadiansToDegrees(std::asin(2.0 * SingularityTest));
    const double Roll = FMath::RadiansToDegrees(std::atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)));
    return FRotator(Pitch, Yaw, Roll);
}

FVector FQuat::Euler() const
{
    return Rotator().Euler();
}

void FQuat::ToAxisAndAngle(FVector& Axis, double& AngleRad) const
{
    AngleRad = GetAngle();
    Axis = GetRotationAxis();
}

double FQuat::GetAngle() const
{
    // The range is 0 to 2 pi, so a negative W reports the long way round. The clamp stops rounding
    // just past 1 from making acos return NaN.
    return 2.0 * std::acos(FMath::Clamp(W, -1.0, 1.0));
}

FVector FQuat::GetRotationAxis() const
{
    // This is the sine of half the angle. Near zero rotation the axis is undefined and dividing by
    // it would magnify noise, so +X is returned instead.
    const double S = std::sqrt(FMath::Max(1.0 - W * W, 0.0));
    if (S >= 0.0001)
    {
        return FVector(X / S, Y / S, Z / S);
    }
    return FVector(1.0, 0.0, 0.0);
}

double FQuat::AngularDistance(const FQuat& O) const
{
    const double Inner = *this | O;
    // Uses cos(2a) = 2cos(a)^2 - 1. Squaring drops the sign, so q and -q are 0 apart; Identity
    // against 90 degrees about Z has Inner 0.7071 and gives pi / 2.
    return std::acos(FMath::Clamp(2.0 * Inner * Inner - 1.0, -1.0, 1.0));
}

FString FQuat::ToString() const
{
    return FString::Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W);
}

bool FQuat::InitFromString(const FString& In)
{
    // Parsed into locals so that a partial match never mixes with old components. A failure leaves
    // Identity, and a success stores the numbers without normalising them.
    double NX = 0, NY = 0, NZ = 0, NW = 0;
    if (!MathParse::NamedNumber(In, "X", NX) || !MathParse::NamedNumber(In, "Y", NY) ||
        !MathParse::NamedNumber(In, "Z", NZ) || !MathParse::NamedNumber(In, "W", NW))
    {
        *this = Identity;
        return false;
    }
    *this = FQuat(NX, NY, NZ, NW);
    return true;
}

FQuat FQuat::MakeFromAxes(const FVector& X, const FVector& Y, const FVector& Z)
{
    // The rotation matrix with columns X, Y and Z, turned into a quaternion on its largest diagonal term.
    const double Trace = X.X + Y.Y + Z.Z;
    FQuat Q;
    if (Trace > 0.0)
    {
        // Each branch divides by a root of its own largest term, which keeps the divisor well away
        // from zero. Unit axes give Trace 3, S 0.25 and W 1.
        const double S = 0.5 / std::sqrt(Trace + 1.0);
        Q = FQuat((Y.Z - Z.Y) * S, (Z.X - X.Z) * S, (X.Y - Y.X) * S, 0.25 / S);
    }
    else if (X.X > Y.Y && X.X > Z.Z)
    {
        // A half turn about X has diagonal 1, -1, -1 and Trace -1, so it lands here with S = 4, X
        // = 1 and W = 0.
        const double S = 2.0 * std::sqrt(1.0 + X.X - Y.Y - Z.Z);
        Q = FQuat(0.25 * S, (Y.X + X.Y) / S, (Z.X + X.Z) / S, (Y.Z - Z.Y) / S);
    }
    else if (Y.Y > Z.Z)
    {
        const double S = 2.0 * std::sqrt(1.0 + Y.Y - X.X - Z.Z);
        Q = FQuat((Y.X + X.Y) / S, 0.25 * S, (Z.Y + Y.Z) / S, (Z.X - X.Z) / S);
    }
    else
    {
        const double S = 2.0 * std::sqrt(1.0 + Z.Z - X.X - Y.Y);
        Q = FQuat((Z.X + X.Z) / S, (Z.Y + Y.Z) / S, 0.25 * S, (X.Y - Y.X) / S);
    }
    Q.Normalize();
    return Q;
}
