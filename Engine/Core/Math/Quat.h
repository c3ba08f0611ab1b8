#pragma once
// FQuat: a rotation as a unit quaternion. A * B applies B first, then A.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"

struct FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 1.0;

    static const FQuat Identity;

    constexpr FQuat() = default;
    constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    constexpr explicit FQuat(EForceInit) {}
    explicit FQuat(const FRotator& R);
    // Rotation by AngleRad radians about the unit vector Axis.
    FQuat(const FVector& Axis, double AngleRad);

    FQuat operator*(const FQuat& O) const;
    FQuat& operator*=(const FQuat& O) { return *this = *this * O; }
    FVector operator*(const FVector& V) const { return RotateVector(V); }
    constexpr FQuat operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
    constexpr FQuat operator+(const FQuat& O) const { return {X + O.X, Y + O.Y, Z + O.Z, W + O.W}; }
    constexpr FQuat operator-(const FQuat& O) const { return {X - O.X, Y - O.Y, Z - O.Z, W - O.W}; }
    constexpr bool operator==(const FQuat& O) const { return X == O.X && Y == O.Y && Z == O.Z && W == O.W; }
    constexpr bool operator!=(const FQuat& O) const { return !(*this == O); }
    // 4D dot product.
    constexpr double operator|(const FQuat& O) const { return X * O.X + Y * O.Y + Z * O.Z + W * O.W; }

    static FQuat MakeFromEuler(const FVector& Euler);
    static FQuat MakeFromRotator(const FRotator& R) { return FQuat(R); }
    // The shortest rotation turning direction A onto direction B.
    // The rotation that turns the world's X, Y and Z axes onto these three (orthonormal, right-handed).
    static FQuat MakeFromAxes(const FVector& X, const FVector& Y, const FVector& Z);
    static FQuat FindBetweenNormals(const FVector& A, const FVector& B);
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);
    // Spherical interpolation along the shorter arc; the result is normalised.
    static FQuat Slerp(const FQuat& A, const FQuat& B, double Alpha);
    static FQuat Slerp_NotNormalized(const FQuat& A, const FQuat& B, double Alpha);
    // Normalised linear interpolation along the shorter arc.
    static FQuat FastLerp(const FQuat& A, const FQuat& B, double Alpha);

    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FQuat Inverse() const;
    void Normalize(double Tolerance = UE_SMALL_NUMBER);
    FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const;
    double Size() const;
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    bool IsNormalized() const;
    bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const;
    // Same rotation within Tolerance (q and -q count as the same).
    bool Equals(const FQuat& O, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    bool ContainsNaN() const;

    FRotator Rotator() const;
    FVector Euler() const;
    void ToAxisAndAngle(FVector& Axis, double& AngleRad) const;
    double GetAngle() const;
    FVector GetRotationAxis() const;
    // Angle in radians of the rotation from this to O.
    double AngularDistance(const FQuat& O) const;

    FVector GetAxisX() const { return RotateVector(FVector(1, 0, 0)); }
    FVector GetAxisY() const { return RotateVector(FVector(0, 1, 0)); }
    FVector GetAxisZ() const { return RotateVector(FVector(0, 0, 1)); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }
    FVector Vector() const { return GetAxisX(); }

    // "X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000"
    FString ToString() const;
    bool InitFromString(const FString& In);
};

inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};
