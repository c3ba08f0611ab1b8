/*
 * Converts angles in degrees to axes, vectors and quaternions, and wraps or compares them per
 * axis. Vectors are rotated directly through the three axes that RotationAxes computes, while
 * inversion goes by way of FQuat, whose sign conventions must therefore match the ones here. Every
 * wrapped angle comes from ClampAxis, on which NormalizeAxis and the comparisons are built.
 */
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/MathParse.h"
#include "Engine/Core/Math/Quat.h"
#include <cmath>

namespace {
// The rotated unit axes (rows of the rotation matrix): where X, Y and Z end up. Roll is applied first, then
// pitch, then yaw.
void RotationAxes(const FRotator& R, FVector& AxisX, FVector& AxisY, FVector& AxisZ)
{
    const double P = FMath::DegreesToRadians(R.Pitch);
    const double Y = FMath::DegreesToRadians(R.Yaw);
    const double Ro = FMath::DegreesToRadians(R.Roll);
    const double SP = std::sin(P), CP = std::cos(P);
    const double SY = std::sin(Y), CY = std::cos(Y);
    const double SR = std::sin(Ro), CR = std::cos(Ro);
    // AxisX doesn't depend on roll, which is why Vector can compute it alone. Yaw 90 gives AxisX =
    // (0, 1, 0) and AxisY = (-1, 0, 0).
    AxisX = FVector(CP * CY, CP * SY, SP);
    AxisY = FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP);
    AxisZ = FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP);
}
} // namespace

FRotator::FRotator(const FQuat& Q)
{
    *this = Q.Rotator();
}

FVector FRotator::Vector() const
{
    const double P = FMath::DegreesToRadians(Pitch);
    const double Y = FMath::DegreesToRadians(Yaw);
    const double CP = std::cos(P);
    return FVector(CP * std::cos(Y), CP * std::sin(Y), std::sin(P));
}

FQuat FRotator::Quaternion() const
{
    return FQuat(*this);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    FVector AX, AY, AZ;
    RotationAxes(*this, AX, AY, AZ);
    return AX * V.X + AY * V.Y + AZ * V.Z;
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    FVector AX, AY, AZ;
    RotationAxes(*this, AX, AY, AZ);
    // The axes are orthonormal, so dotting with each one is the transpose and undoes RotateVector.
    return FVector(AX | V, AY | V, AZ | V);
}

FRotator FRotator::GetInverse() const
{
    // Negating the three angles would not do, since the inverse must also undo them in the
    // opposite order.
    return Quaternion().Inverse().Rotator();
}

FRotator FRotator::GetNormalized() const
{
    return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

void FRotator::Normalize()
{
    *this = GetNormalized();
}

FRotator FRotator::GetDenormalized() const
{
    return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll));
}

FRotator FRotator::Clamp() const
{
    return GetDenormalized();
}

bool FRotator::IsNearlyZero(double Tolerance) const
{
    return std::abs(NormalizeAxis(Pitch)) <= Tolerance && std::abs(NormalizeAxis(Yaw)) <= Tolerance &&
           std::abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::Equals(const FRotator& O, double Tolerance) const
{
    // The difference is wrapped, not each side. Angles are compared axis by axis, so (180, 180,
    // 180) and zero differ here although they give the same orientation.
    return std::abs(NormalizeAxis(Pitch - O.Pitch)) <= Tolerance && std::abs(NormalizeAxis(Yaw - O.Yaw)) <= Tolerance &&
           std::abs(NormalizeAxis(Roll - O.Roll)) <= Tolerance;
}

bool FRotator::ContainsNaN() const
{
    return !std::isfinite(Pitch) || !std::isfinite(Yaw) || !std::isfinite(Roll);
}

double FRotator::ClampAxis(double Angle)
{
    // fmod keeps the sign of its input: -370 becomes -10 and then 350.
    Angle = std::fmod(Angle, 360.0);
    if (Angle < 0.0)
    {
        Angle += 360.0;
    }
    // fmod of a tiny negative angle plus 360 can round to exactly 360.
    return Angle >= 360.0 ? 0.0 : Angle;
}

double FRotator::NormalizeAxis(double Angle)
{
    Angle = ClampAxis(Angle);
    // 270 becomes -90, while 180 stays 180.
    return Angle > 180.0 ? Angle - 360.0 : Angle;
}

FString FRotator::ToString() const
{
    return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll);
}

bool FRotator::InitFromString(const FString& In)
{
    // Zeroed up front, so failed parsing leaves a zero rotator and not the previous value.
    Pitch = Yaw = Roll = 0.0;
    double P = 0, Y = 0, R = 0;
    if (!MathParse::NamedNumber(In, "P", P) || !MathParse::NamedNumber(In, "Y", Y) ||
        !MathParse::NamedNumber(In, "R", R))
    {
        return false;
    }
    *this = FRotator(P, Y, R);
    return true;
}
