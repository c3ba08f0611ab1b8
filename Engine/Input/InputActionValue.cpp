/*
 * Builds values from a type and a vector, zeroing the components the type lacks, and formats them
 * as text.
 */
#include "Engine/Input/InputActionValue.h"

FInputActionValue::FInputActionValue(EInputActionValueType InType, const FVector& InValue) : ValueType(InType)
{
    switch (InType)
    {
    case EInputActionValueType::Boolean:
        // Any non-zero length counts as true and the size is lost: (0, -0.5, 0) becomes (1, 0, 0),
        // so converting it to an axis later gives 1.
        Value = FVector(InValue.SizeSquared() > 0.0 ? 1.0 : 0.0, 0.0, 0.0);
        break;
    case EInputActionValueType::Axis1D:
        Value = FVector(InValue.X, 0.0, 0.0);
        break;
    case EInputActionValueType::Axis2D:
        Value = FVector(InValue.X, InValue.Y, 0.0);
        break;
    case EInputActionValueType::Axis3D:
        Value = InValue;
        break;
    }
}

FString FInputActionValue::ToString() const
{
    switch (ValueType)
    {
    case EInputActionValueType::Boolean: return Get<bool>() ? TEXT("true") : TEXT("false");
    case EInputActionValueType::Axis1D: return FString::Printf(TEXT("%3.3f"), Value.X);
    // A value of (0.5, -1) prints as "X=0.500 Y=-1.000".
    case EInputActionValueType::Axis2D: return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), Value.X, Value.Y);
    case EInputActionValueType::Axis3D: return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), Value.X, Value.Y, Value.Z);
    }
    return FString();
}
