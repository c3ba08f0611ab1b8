#pragma once
// FRotator: a rotation as Pitch (about Y, nose up), Yaw (about Z, turning right) and Roll (about X), in degrees.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"

struct FQuat;

struct FRotator
{
    double Pitch = 0.0;
    double Yaw = 0.0;
    double Roll = 0.0;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    constexpr explicit FRotator(double V) : Pitch(V), Yaw(V), Roll(V) {}
    constexpr explicit FRotator(EForceInit) {}
    explicit FRotator(const FQuat& Q);

    constexpr FRotator operator+(const FRotator& O) const { return {Pitch + O.Pitch, Yaw + O.Yaw, Roll + O.Roll}; }
    constexpr FRotator operator-(const FRotator& O) const { return {Pitch - O.Pitch, Yaw - O.Yaw, Roll - O.Roll}; }
    constexpr FRotator operator*(double S) const { return {Pitch * S, Yaw * S, Roll * S}; }
    constexpr FRotator operator-() const { return {-Pitch, -Yaw, -Roll}; }
    friend constexpr FRotator operator*(double S, const FRotator& R) { return R * S; }
    FRotator& operator+=(const FRotator& O)
    {
        Pitch += O.Pitch;
        Yaw += O.Yaw;
        Roll += O.Roll;
        return *this;
    }
    FRotator& operator-=(const FRotator& O)
    {
        Pitch -= O.Pitch;
        Yaw -= O.Yaw;
        Roll -= O.Roll;
        return *this;
    }
    FRotator& operator*=(double S)
    {
        Pitch *= S;
        Yaw *= S;
        Roll *= S;
        return *this;
    }
    constexpr bool operator==(const FRotator& O) const { return Pitch == O.Pitch && Yaw == O.Yaw && Roll == O.Roll; }
    constexpr bool operator!=(const FRotator& O) const { return !(*this == O); }

    // The direction +X points to after this rotation.
    FVector Vector() const;
    FQuat Quaternion() const;
    // (Roll, Pitch, Yaw) as X, Y, Z.
    FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
    static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FRotator GetInverse() const;

    // Each axis into (-180, 180].
    FRotator GetNormalized() const;
    void Normalize();
    // Each axis into [0, 360).
    FRotator GetDenormalized() const;
    FRotator Clamp() const;
    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    constexpr bool IsZero() const { return Pitch == 0.0 && Yaw == 0.0 && Roll == 0.0; }
    // Same orientation per axis within Tolerance degrees, whatever the winding (350 equals -10).
    bool Equals(const FRotator& O, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    bool ContainsNaN() const;

    // An angle into [0, 360).
    static double ClampAxis(double Angle);
    // An angle into (-180, 180].
    static double NormalizeAxis(double Angle);

    // "P=0.000000 Y=90.000000 R=0.000000"
    FString ToString() const;
    bool InitFromString(const FString& In);
};

inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};
