/*
 * Defines the vector value type with its arithmetic, distance, clamping, projection and rotation
 * helpers. Simple component arithmetic is inline and mostly constexpr, while work that needs the
 * maths library is only declared here. The named static helpers forward to the operators and to
 * the size methods, so a change to one of those reaches them too. Exact comparison and hashing
 * work on the raw components, whereas Equals and IsNearlyZero take a tolerance per component.
 * Methods that take a normal or a rotation axis expect unit length and do not check it.
 */
#pragma once
// FVector: a 3D vector of doubles. X forward, Y right, Z up; distances in centimetres.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/Math/IntVector.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"

// Used here only as return types, so incomplete types are enough. Code that calls Rotation or
// ToOrientationQuat must include the full definitions.
struct FRotator;
struct FQuat;

struct FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    // Declared const here and defined below the struct, because FVector is still incomplete inside
    // its own body and cannot yet be a constexpr member.
    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector DownVector;
    static const FVector ForwardVector;
    static const FVector BackwardVector;
    static const FVector RightVector;
    static const FVector LeftVector;
    static const FVector XAxisVector;
    static const FVector YAxisVector;
    static const FVector ZAxisVector;

    constexpr FVector() = default;
    constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
    // Explicit, so a lone number never turns into a vector unnoticed; FVector(2.0) gives (2, 2,
    // 2).
    constexpr explicit FVector(double V) : X(V), Y(V), Z(V) {}
    // The tag's value is ignored; the member initialisers make the vector zero.
    constexpr explicit FVector(EForceInit) {}
    constexpr FVector(const FVector2D& V, double InZ) : X(V.X), Y(V.Y), Z(InZ) {}
    constexpr explicit FVector(const FIntVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}

    constexpr FVector operator+(const FVector& O) const { return {X + O.X, Y + O.Y, Z + O.Z}; }
    constexpr FVector operator-(const FVector& O) const { return {X - O.X, Y - O.Y, Z - O.Z}; }
    // Multiplies component by component: (1, 2, 3) * (4, 5, 6) is (4, 10, 18), while the dot
    // product | gives 32.
    constexpr FVector operator*(const FVector& O) const { return {X * O.X, Y * O.Y, Z * O.Z}; }
    // No divisor is checked; a zero component in O gives an infinity or NaN in that component
    // alone.
    constexpr FVector operator/(const FVector& O) const { return {X / O.X, Y / O.Y, Z / O.Z}; }
    constexpr FVector operator*(double S) const { return {X * S, Y * S, Z * S}; }
    constexpr FVector operator/(double S) const { return {X / S, Y / S, Z / S}; }
    constexpr FVector operator+(double S) const { return {X + S, Y + S, Z + S}; }
    constexpr FVector operator-(double S) const { return {X - S, Y - S, Z - S}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    // Lets the number stand on the left, as in 2.0 * V.
    friend constexpr FVector operator*(double S, const FVector& V) { return V * S; }
    FVector& operator+=(const FVector& O)
    {
        X += O.X;
        Y += O.Y;
        Z += O.Z;
        return *this;
    }
    FVector& operator-=(const FVector& O)
    {
        X -= O.X;
        Y -= O.Y;
        Z -= O.Z;
        return *this;
    }
    FVector& operator*=(const FVector& O)
    {
        X *= O.X;
        Y *= O.Y;
        Z *= O.Z;
        return *this;
    }
    FVector& operator/=(const FVector& O)
    {
        X /= O.X;
        Y /= O.Y;
        Z /= O.Z;
        return *this;
    }
    // S is taken by value, so V *= V.X scales all three components by the old X. With a reference,
    // Y and Z would be scaled by the X already changed.
    FVector& operator*=(double S)
    {
        X *= S;
        Y *= S;
        Z *= S;
        return *this;
    }
    FVector& operator/=(double S)
    {
        X /= S;
        Y /= S;
        Z /= S;
        return *this;
    }
    // Exact comparison, so results of rounding rarely match; use Equals for computed values. A NaN
    // component makes a vector unequal even to itself.
    constexpr bool operator==(const FVector& O) const { return X == O.X && Y == O.Y && Z == O.Z; }
    constexpr bool operator!=(const FVector& O) const { return !(*this == O); }
    // Dot product.
    constexpr double operator|(const FVector& O) const { return X * O.X + Y * O.Y + Z * O.Z; }
    // Cross product.
    constexpr FVector operator^(const FVector& O) const
    {
        // Order matters: (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1), and swapping the operands gives (0,
        // 0, -1). Parallel vectors give zero.
        return {Y * O.Z - Z * O.Y, Z * O.X - X * O.Z, X * O.Y - Y * O.X};
    }
    double& operator[](int32 I) { return I == 0 ? X : (I == 1 ? Y : Z); }
    double operator[](int32 I) const { return I == 0 ? X : (I == 1 ? Y : Z); }

    // The named form also avoids a precedence trap: | and ^ bind more loosely than + and
    // comparisons, so A | B + C means A | (B + C).
    static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
    static double Distance(const FVector& A, const FVector& B) { return (B - A).Size(); }
    // Saves the square root when comparing distances; the limit must then be squared too, so a
    // radius of 5 is tested against 25.
    static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
    // Height is ignored: from (0, 0, 0) to (3, 4, 100) the result is 5.
    static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
    static double DistXY(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
    static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }
    static constexpr double DistSquaredXY(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }
    // Signed distance of Point above the plane through PlaneBase with normal PlaneNormal.
    static double PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
    {
        // A true distance only for a unit normal. With normal (0, 0, 1) and base (0, 0, 2), a
        // point at height 5 gives 3 and one at height 0 gives -2.
        return (Point - PlaneBase) | PlaneNormal;
    }
    static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal);

    double Size() const;
    double Length() const { return Size(); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
    double Size2D() const;
    constexpr double SizeSquared2D() const { return X * X + Y * Y; }
    // The unit vector along this one, or ResultIfZero when its squared size is below Tolerance.
    FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = FVector(0, 0, 0)) const;
    // The unit vector along this one's XY part (Z = 0), or ResultIfZero.
    FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = FVector(0, 0, 0)) const;
    FVector GetUnsafeNormal() const;
    // Normalises in place; false (and unchanged) when too short.
    bool Normalize(double Tolerance = UE_SMALL_NUMBER);
    // Tests each component on its own, so the accepted region is a cube and the length may
    // slightly exceed Tolerance.
    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
    bool IsNormalized() const;
    bool Equals(const FVector& O, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    bool AllComponentsEqual(double Tolerance = UE_KINDA_SMALL_NUMBER) const;

    // Compares signed values: (-7, 2, 3) gives 3 here, but 7 from GetAbsMax.
    constexpr double GetMax() const { return X > Y ? (X > Z ? X : Z) : (Y > Z ? Y : Z); }
    constexpr double GetMin() const { return X < Y ? (X < Z ? X : Z) : (Y < Z ? Y : Z); }
    double GetAbsMax() const;
    double GetAbsMin() const;
    FVector GetAbs() const;
    FVector ComponentMin(const FVector& O) const;
    FVector ComponentMax(const FVector& O) const;
    FVector GetSignVector() const;
    // Each component clamped into [Min, Max] of the matching component.
    FVector BoundToBox(const FVector& Min, const FVector& Max) const;
    // Limits each axis to -Radius..Radius, so a corner result can be longer than Radius. Use
    // GetClampedToMaxSize to limit the length and keep the direction.
    FVector BoundToCube(double Radius) const;
    FVector GetClampedToSize(double Min, double Max) const;
    FVector GetClampedToMaxSize(double MaxSize) const;
    FVector GetClampedToMaxSize2D(double MaxSize) const;
    // Accepts A of any length and gives zero for a zero A; ProjectOnToNormal skips the division
    // and needs a unit vector.
    FVector ProjectOnTo(const FVector& A) const;
    FVector ProjectOnToNormal(const FVector& Normal) const;
    FVector RotateAngleAxis(double AngleDeg, const FVector& Axis) const;
    // Angle of the XY direction from +X, in radians.
    double HeadingAngle() const;
    // Cosine of the angle between the XY parts of the two vectors.
    double CosineAngle2D(FVector B) const;

    // The rotator that points +X along this vector (no roll).
    FRotator Rotation() const;
    FRotator ToOrientationRotator() const;
    FQuat ToOrientationQuat() const;

    // "X=1.000 Y=2.000 Z=3.000"
    FString ToString() const;
    // Reads "X=.. Y=.. Z=.." as written by ToString; false leaves the vector zero.
    bool InitFromString(const FString& In);
};

// Being inline, these definitions can sit in a header included by many sources; being constexpr,
// they are ready before any runtime initialiser reads them.
inline constexpr FVector FVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr FVector FVector::OneVector{1.0, 1.0, 1.0};
inline constexpr FVector FVector::UpVector{0.0, 0.0, 1.0};
inline constexpr FVector FVector::DownVector{0.0, 0.0, -1.0};
inline constexpr FVector FVector::ForwardVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::BackwardVector{-1.0, 0.0, 0.0};
inline constexpr FVector FVector::RightVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::LeftVector{0.0, -1.0, 0.0};
// The axis names repeat the values of ForwardVector, RightVector and UpVector.
inline constexpr FVector FVector::XAxisVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::YAxisVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::ZAxisVector{0.0, 0.0, 1.0};

inline uint32 GetTypeHash(const FVector& V)
{
    // Hashes the exact components to match operator==. Vectors that are merely close under Equals
    // can hash differently, so a hashed lookup needs the same exact values.
    return HashCombine(HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)), GetTypeHash(V.Z));
}
