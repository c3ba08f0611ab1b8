/*
 * Defines the two-component counterpart of FVector, with inline arithmetic and the heavier
 * operations only declared. The named static helpers forward to the operators and size methods.
 * Equality and hashing use exact components, while Equals and IsNearlyZero allow a tolerance on
 * each axis.
 */
#pragma once
// FVector2D: a 2D vector of doubles (screen positions, map coordinates, ranges).
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/String.h"

// Only declared, because Vector.h includes this header and including it back would form a cycle.
// The constructor that reads an FVector is therefore defined in the source file.
struct FVector;

struct FVector2D
{
    double X = 0.0;
    double Y = 0.0;

    static const FVector2D ZeroVector;
    static const FVector2D UnitVector;
    static const FVector2D Unit45Deg;

    constexpr FVector2D() = default;
    constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
    // Explicit, so a single number does not silently become a vector with equal components.
    constexpr explicit FVector2D(double V) : X(V), Y(V) {}
    constexpr explicit FVector2D(EForceInit) {}
    constexpr explicit FVector2D(const FIntPoint& P) : X(P.X), Y(P.Y) {}
    // Drops Z.
    explicit FVector2D(const FVector& V);

    constexpr FVector2D operator+(const FVector2D& O) const { return {X + O.X, Y + O.Y}; }
    constexpr FVector2D operator-(const FVector2D& O) const { return {X - O.X, Y - O.Y}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15), while | gives 23.
    constexpr FVector2D operator*(const FVector2D& O) const { return {X * O.X, Y * O.Y}; }
    constexpr FVector2D operator/(const FVector2D& O) const { return {X / O.X, Y / O.Y}; }
    constexpr FVector2D operator*(double S) const { return {X * S, Y * S}; }
    constexpr FVector2D operator/(double S) const { return {X / S, Y / S}; }
    constexpr FVector2D operator+(double S) const { return {X + S, Y + S}; }
    constexpr FVector2D operator-(double S) const { return {X - S, Y - S}; }
    constexpr FVector2D operator-() const { return {-X, -Y}; }
    friend constexpr FVector2D operator*(double S, const FVector2D& V) { return V * S; }
    FVector2D& operator+=(const FVector2D& O)
    {
        X += O.X;
        Y += O.Y;
        return *this;
    }
    FVector2D& operator-=(const FVector2D& O)
    {
        X -= O.X;
        Y -= O.Y;
        return *this;
    }
    // S is a copy, so V *= V.X scales Y by the old X.
    FVector2D& operator*=(double S)
    {
        X *= S;
        Y *= S;
        return *this;
    }
    FVector2D& operator/=(double S)
    {
        X /= S;
        Y /= S;
        return *this;
    }
    FVector2D& operator*=(const FVector2D& O)
    {
        X *= O.X;
        Y *= O.Y;
        return *this;
    }
    constexpr bool operator==(const FVector2D& O) const { return X == O.X && Y == O.Y; }
    constexpr bool operator!=(const FVector2D& O) const { return !(*this == O); }
    // Dot product.
    constexpr double operator|(const FVector2D& O) const { return X * O.X + Y * O.Y; }
    // Z of the 3D cross product.
    constexpr double operator^(const FVector2D& O) const { return X * O.Y - Y * O.X; }
    // Index 0 is X and every other value selects Y, with no range check.
    double& operator[](int32 I) { return I == 0 ? X : Y; }
    double operator[](int32 I) const { return I == 0 ? X : Y; }

    static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    // The sign tells the side: (1, 0) with (0, 1) gives 1, the swapped order gives -1, and
    // parallel vectors give 0.
    static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
    static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }

    double Size() const;
    double Length() const { return Size(); }
    constexpr double SizeSquared() const { return X * X + Y * Y; }
    // The default is compared with the squared length, so vectors up to 1.e-4 long give zero.
    FVector2D GetSafeNormal(double Tolerance = 1.e-8) const;
    void Normalize(double Tolerance = 1.e-8);
    // Here the tolerance applies to each component directly, not to a squared length.
    bool IsNearlyZero(double Tolerance = 1.e-4) const;
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
    bool Equals(const FVector2D& O, double Tolerance = 1.e-4) const;
    // Rotated counter-clockwise by AngleDeg degrees.
    FVector2D GetRotated(double AngleDeg) const;
    FVector2D GetAbs() const;
    constexpr double GetMax() const { return X > Y ? X : Y; }
    constexpr double GetMin() const { return X < Y ? X : Y; }
    FVector2D ClampAxes(double MinAxisVal, double MaxAxisVal) const;
    // Rounds each axis to a whole number instead of truncating, so 2.7 becomes 3.
    FIntPoint IntPoint() const;
    // "X=1.000 Y=2.000"
    FString ToString() const;
    // Needs both X and Y; returns false and leaves the vector zero when either cannot be read.
    bool InitFromString(const FString& In);
};

inline constexpr FVector2D FVector2D::ZeroVector{0.0, 0.0};
// Both components are 1, so its length is about 1.414; Unit45Deg is the one with length 1.
inline constexpr FVector2D FVector2D::UnitVector{1.0, 1.0};
inline constexpr FVector2D FVector2D::Unit45Deg{0.70710678118654752, 0.70710678118654752};

inline uint32 GetTypeHash(const FVector2D& V)
{
    // Uses the exact components, in keeping with operator==.
    return HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y));
}
