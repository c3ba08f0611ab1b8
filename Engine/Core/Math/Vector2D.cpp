/*
 * Implements the FVector2D operations that need the maths library, rounding, text parsing or the
 * full FVector type. Normalize is built on GetSafeNormal, so both treat short vectors alike.
 */
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Math/MathParse.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Vector.h"
#include <cmath>

FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y)
{
}

double FVector2D::Size() const
{
    return std::sqrt(X * X + Y * Y);
}

FVector2D FVector2D::GetSafeNormal(double Tolerance) const
{
    const double Sq = SizeSquared();
    // Tolerance applies to the squared length. A NaN also fails this test and yields zero.
    if (Sq > Tolerance)
    {
        const double Scale = 1.0 / std::sqrt(Sq);
        return {X * Scale, Y * Scale};
    }
    return {0.0, 0.0};
}

// A too short vector becomes zero here, whereas FVector::Normalize leaves it unchanged and reports
// false.
void FVector2D::Normalize(double Tolerance)
{
    *this = GetSafeNormal(Tolerance);
}

bool FVector2D::IsNearlyZero(double Tolerance) const
{
    return std::abs(X) <= Tolerance && std::abs(Y) <= Tolerance;
}

bool FVector2D::Equals(const FVector2D& O, double Tolerance) const
{
    return std::abs(X - O.X) <= Tolerance && std::abs(Y - O.Y) <= Tolerance;
}

FVector2D FVector2D::GetRotated(double AngleDeg) const
{
    const double Rad = FMath::DegreesToRadians(AngleDeg);
    const double S = std::sin(Rad);
    const double C = std::cos(Rad);
    // (1, 0) turned by 90 degrees gives (0, 1), up to rounding.
    return {C * X - S * Y, S * X + C * Y};
}

FVector2D FVector2D::GetAbs() const
{
    return {std::abs(X), std::abs(Y)};
}

FVector2D FVector2D::ClampAxes(double MinAxisVal, double MaxAxisVal) const
{
    return {FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal)};
}

FIntPoint FVector2D::IntPoint() const
{
    return {FMath::RoundToInt(X), FMath::RoundToInt(Y)};
}

FString FVector2D::ToString() const
{
    return FString::Printf("X=%3.3f Y=%3.3f", X, Y);
}

bool FVector2D::InitFromString(const FString& In)
{
    // Cleared first, so a failed parse leaves zero instead of the old value or half of the new
    // one.
    X = Y = 0.0;
    double NX = 0, NY = 0;
    if (!MathParse::NamedNumber(In, "X", NX) || !MathParse::NamedNumber(In, "Y", NY))
    {
        return false;
    }
    X = NX;
    Y = NY;
    return true;
}
