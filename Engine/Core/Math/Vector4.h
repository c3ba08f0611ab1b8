/*
 * Provides component-wise arithmetic and comparison over four doubles, with conversions from
 * FVector and FLinearColor. W is treated like the other three, so sums, scaling and equality all
 * include it.
 */
#pragma once
// FVector4: four doubles; the colour-grading controls of post-process settings use it (R, G, B, overall).
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"

struct FVector4
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 0.0;

    constexpr FVector4() = default;
    // W defaults to 1 when left out, whereas the default constructor leaves it 0.
    constexpr FVector4(double InX, double InY, double InZ, double InW = 1.0) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Not explicit, so an FVector converts implicitly and gains a W of 1.
    constexpr FVector4(const FVector& V, double InW = 1.0) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
    constexpr explicit FVector4(const FLinearColor& C) : X(C.R), Y(C.G), Z(C.B), W(C.A) {}

    constexpr FVector4 operator+(const FVector4& O) const { return {X + O.X, Y + O.Y, Z + O.Z, W + O.W}; }
    constexpr FVector4 operator-(const FVector4& O) const { return {X - O.X, Y - O.Y, Z - O.Z, W - O.W}; }
    constexpr FVector4 operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
    constexpr bool operator==(const FVector4& O) const { return X == O.X && Y == O.Y && Z == O.Z && W == O.W; }
    constexpr bool operator!=(const FVector4& O) const { return !(*this == O); }
    // Indices 0 to 2 select X, Y and Z; every other value selects W.
    double& operator[](int32 I) { return I == 0 ? X : (I == 1 ? Y : (I == 2 ? Z : W)); }
    double operator[](int32 I) const { return I == 0 ? X : (I == 1 ? Y : (I == 2 ? Z : W)); }
    bool Equals(const FVector4& O, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - O.X) <= Tolerance && FMath::Abs(Y - O.Y) <= Tolerance &&
               FMath::Abs(Z - O.Z) <= Tolerance && FMath::Abs(W - O.W) <= Tolerance;
    }
    // Drops W without dividing by it: (2, 4, 6, 2) gives (2, 4, 6).
    FVector ToVector() const { return FVector(X, Y, Z); }
};
