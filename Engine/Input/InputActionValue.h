#pragma once
// The value of an input action this frame: a bool, a 1D axis, or a 2D/3D axis, kept as a vector.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Input/InputCoreTypes.h"

struct FInputActionValue
{
    FInputActionValue() = default;
    FInputActionValue(bool bValue) : Value(bValue ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean) {}
    FInputActionValue(float InValue) : Value(InValue, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
    FInputActionValue(const FVector2D& InValue) : Value(InValue.X, InValue.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
    FInputActionValue(const FVector& InValue) : Value(InValue), ValueType(EInputActionValueType::Axis3D) {}
    // Takes the components the type has and drops the rest.
    FInputActionValue(EInputActionValueType InType, const FVector& InValue);

    template <typename T>
    T Get() const;

    EInputActionValueType GetValueType() const { return ValueType; }
    float GetMagnitudeSq() const { return float(Value.SizeSquared()); }
    float GetMagnitude() const { return float(Value.Size()); }
    bool IsNonZero(float Tolerance = 1.e-8f) const { return GetMagnitudeSq() >= Tolerance * Tolerance; }
    // Treats a value of another type as this one.
    void ConvertToType(EInputActionValueType NewType) { *this = FInputActionValue(NewType, Value); }
    void Reset() { Value = FVector(0, 0, 0); }
    FString ToString() const;

    FInputActionValue& operator+=(const FInputActionValue& Rhs) { Value += Rhs.Value; return *this; }
    bool operator==(const FInputActionValue& O) const { return ValueType == O.ValueType && Value == O.Value; }

private:
    FVector Value = FVector(0, 0, 0);
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
};

template <>
inline bool FInputActionValue::Get<bool>() const { return IsNonZero(); }
template <>
inline float FInputActionValue::Get<float>() const { return float(Value.X); }
template <>
inline double FInputActionValue::Get<double>() const { return Value.X; }
template <>
inline FVector2D FInputActionValue::Get<FVector2D>() const { return FVector2D(Value.X, Value.Y); }
template <>
inline FVector FInputActionValue::Get<FVector>() const { return Value; }
