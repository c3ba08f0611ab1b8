/*
 * Multiplies a value by Scalar, component by component, and keeps its kind.
 */
#include "Engine/Input/InputModifierScalar.h"

KP_BEGIN_CLASS(UInputModifierScalar)
    KP_PROPERTY(Scalar, Editable)
KP_END_CLASS()

FInputActionValue UInputModifierScalar::ModifyRaw(const UPlayerInput*, FInputActionValue CurrentValue, float)
{
    // Booleans pass through unscaled, so even a zero Scalar does not switch them off.
    if (CurrentValue.GetValueType() == EInputActionValueType::Boolean) return CurrentValue;
    return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.Get<FVector>() * Scalar);
}
