/*
 * Implements the FVector operations that need square roots, trigonometry, clamping or text
 * parsing. Most work on a const vector and return a new value; Normalize and InitFromString alone
 * change the object. The normalising methods compare Tolerance with the squared length, which
 * saves a square root for vectors they reject. Plane projection rests on ProjectOnToNormal, and
 * both orientation conversions go through Rotation, so they agree on direction.
 */
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/MathParse.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Rotator.h"
#include <cmath>

FVector FVector::VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
{
    // PlaneNormal must have unit length, because the projection does not divide by it. (1, 2, 3)
    // against (0, 0, 1) gives (1, 2, 0), but against (0, 0, 2) it would give (1, 2, -9).
    return V - V.ProjectOnToNormal(PlaneNormal);
}

double FVector::Size() const
{
    return std::sqrt(X * X + Y * Y + Z * Z);
}

double FVector::Size2D() const
{
    return std::sqrt(X * X + Y * Y);
}

FVector FVector::GetSafeNormal(double Tolerance, const FVector& ResultIfZero) const
{
    const double Sq = SizeSquared();
    // An exact unit vector skips the square root and comes back bit for bit, even when Tolerance
    // is above 1.
    if (Sq == 1.0)
    {
        return *this;
    }
    // Tolerance bounds the squared length: 0.01 rejects vectors shorter than 0.1. It must be above
    // zero for a zero vector to be caught, as the test is strict.
    if (Sq < Tolerance)
    {
        return ResultIfZero;
    }
    return *this * (1.0 / std::sqrt(Sq));
}

FVector FVector::GetSafeNormal2D(double Tolerance, const FVector& ResultIfZero) const
{
    const double Sq = SizeSquared2D();
    if (Sq < Tolerance)
    {
        // The fallback is returned as given, so its Z is not forced to zero.
        return ResultIfZero;
    }
    const double Scale = 1.0 / std::sqrt(Sq);
    return {X * Scale, Y * Scale, 0.0};
}

FVector FVector::GetUnsafeNormal() const
{
    // Divides without a length check, so the caller must know the vector is not zero; otherwise
    // the components become NaN.
    return *this * (1.0 / Size());
}

bool FVector::Normalize(double Tolerance)
{
    const double Sq = SizeSquared();
    if (Sq > Tolerance)
    {
        *this *= 1.0 / std::sqrt(Sq);
        return true;
    }
    return false;
}

bool FVector::IsNearlyZero(double Tolerance) const
{
    return std::abs(X) <= Tolerance && std::abs(Y) <= Tolerance && std::abs(Z) <= Tolerance;
}

bool FVector::IsNormalized() const
{
    // Tests the squared length, so lengths from about 0.995 to 1.005 pass.
    return std::abs(1.0 - SizeSquared()) < 0.01;
}

bool FVector::Equals(const FVector& O, double Tolerance) const
{
    return std::abs(X - O.X) <= Tolerance && std::abs(Y - O.Y) <= Tolerance && std::abs(Z - O.Z) <= Tolerance;
}

bool FVector::AllComponentsEqual(double Tolerance) const
{
    // All three pairs are needed, since closeness does not carry over: with Tolerance 1, (1, 0, 2)
    // passes both X tests but fails Y against Z.
    return std::abs(X - Y) <= Tolerance && std::abs(X - Z) <= Tolerance && std::abs(Y - Z) <= Tolerance;
}

double FVector::GetAbsMax() const
{
    return GetAbs().GetMax();
}

double FVector::GetAbsMin() const
{
    return GetAbs().GetMin();
}

FVector FVector::GetAbs() const
{
    return {std::abs(X), std::abs(Y), std::abs(Z)};
}

FVector FVector::ComponentMin(const FVector& O) const
{
    return {FMath::Min(X, O.X), FMath::Min(Y, O.Y), FMath::Min(Z, O.Z)};
}

FVector FVector::ComponentMax(const FVector& O) const
{
    return {FMath::Max(X, O.X), FMath::Max(Y, O.Y), FMath::Max(Z, O.Z)};
}

FVector FVector::GetSignVector() const
{
    // Zero counts as positive, so no component of the result is ever 0.
    return {X >= 0 ? 1.0 : -1.0, Y >= 0 ? 1.0 : -1.0, Z >= 0 ? 1.0 : -1.0};
}

FVector FVector::BoundToBox(const FVector& Min, const FVector& Max) const
{
    return {FMath::Clamp(X, Min.X, Max.X), FMath::Clamp(Y, Min.Y, Max.Y), FMath::Clamp(Z, Min.Z, Max.Z)};
}

FVector FVector::BoundToCube(double Radius) const
{
    return {FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius)};
}

FVector FVector::GetClampedToSize(double Min, double Max) const
{
    double VecSize = Size();
    // The direction must be taken before VecSize is overwritten. (3, 4, 0) with limits 10 and 20
    // has direction (0.6, 0.8, 0) and becomes (6, 8, 0). A vector too short to have a direction
    // gives zero, even when Min is above zero.
    const FVector Dir = VecSize > UE_SMALL_NUMBER ? *this / VecSize : ZeroVector;
    VecSize = FMath::Clamp(VecSize, Min, Max);
    return Dir * VecSize;
}

FVector FVector::GetClampedToMaxSize(double MaxSize) const
{
    // Also catches negative limits, whose sign would be lost in the squared comparison below.
    if (MaxSize < UE_KINDA_SMALL_NUMBER)
    {
        return ZeroVector;
    }
    const double Sq = SizeSquared();
    if (Sq > MaxSize * MaxSize)
    {
        return *this * (MaxSize / std::sqrt(Sq));
    }
    return *this;
}

FVector FVector::GetClampedToMaxSize2D(double MaxSize) const
{
    if (MaxSize < UE_KINDA_SMALL_NUMBER)
    {
        return {0.0, 0.0, Z};
    }
    const double Sq = SizeSquared2D();
    if (Sq > MaxSize * MaxSize)
    {
        const double Scale = MaxSize / std::sqrt(Sq);
        // Only XY is shortened: (3, 4, 9) with MaxSize 2.5 gives (1.5, 2, 9).
        return {X * Scale, Y * Scale, Z};
    }
    return *this;
}

FVector FVector::ProjectOnTo(const FVector& A) const
{
    const double Sq = A.SizeSquared();
    // Dividing by the squared size lets A have any length: (2, 3, 0) onto (4, 0, 0) scales A by 8
    // / 16 and gives (2, 0, 0).
    return Sq > 0.0 ? A * ((*this | A) / Sq) : ZeroVector;
}

FVector FVector::ProjectOnToNormal(const FVector& Normal) const
{
    return Normal * (*this | Normal);
}

FVector FVector::RotateAngleAxis(double AngleDeg, const FVector& Axis) const
{
    // Rodrigues' rotation: positive angles turn X towards Y about +Z, as a positive yaw does.
    const double Rad = FMath::DegreesToRadians(AngleDeg);
    const double S = std::sin(Rad);
    const double C = std::cos(Rad);
    // Axis must have unit length, since the last term uses it twice. Turning (1, 0, 0) by 90
    // degrees about (0, 0, 1) leaves only the cross product, (0, 1, 0).
    return *this * C + (Axis ^ *this) * S + Axis * ((Axis | *this) * (1.0 - C));
}

double FVector::HeadingAngle() const
{
    return std::atan2(Y, X);
}

double FVector::CosineAngle2D(FVector B) const
{
    FVector A = *this;
    A.Z = 0.0;
    B.Z = 0.0;
    // Normalize leaves a too short vector as it is, so a vertical input contributes a zero vector
    // and the result is 0.
    A.Normalize();
    B.Normalize();
    return A | B;
}

FRotator FVector::Rotation() const
{
    // The elevation is measured against the XY length, so it stays within -90 to 90 degrees. (1,
    // 0, 1) gives 45, and (0, 0, 1) gives 90 with a heading of 0.
    return FRotator(FMath::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y))),
                    FMath::RadiansToDegrees(std::atan2(Y, X)), 0.0);
}

FRotator FVector::ToOrientationRotator() const
{
    return Rotation();
}

FQuat FVector::ToOrientationQuat() const
{
    return FQuat(Rotation());
}

FString FVector::ToString() const
{
    // Three decimals are kept, so 1.23456 reads back through InitFromString as 1.235.
    return FString::Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
}

bool FVector::InitFromString(const FString& In)
{
    X = Y = Z = 0.0;
    // Parsing into locals keeps a partial read out of the vector: "X=1 Y=2" fails on Z and leaves
    // (0, 0, 0), not (1, 2, 0).
    double NX = 0, NY = 0, NZ = 0;
    if (!MathParse::NamedNumber(In, "X", NX) || !MathParse::NamedNumber(In, "Y", NY) ||
        !MathParse::NamedNumber(In, "Z", NZ))
    {
        return false;
    }
    *this = FVector(NX, NY, NZ);
    return true;
}
