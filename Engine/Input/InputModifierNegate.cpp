/*
 * Negates the flagged axes of a value and returns it in its original kind.
 */
#include "Engine/Input/InputModifierNegate.h"

KP_BEGIN_CLASS(UInputModifierNegate)
    KP_PROPERTY(bX, Editable)
    KP_PROPERTY(bY, Editable)
    KP_PROPERTY(bZ, Editable)
KP_END_CLASS()

FInputActionValue UInputModifierNegate::ModifyRaw(const UPlayerInput*, FInputActionValue CurrentValue, float)
{
    // A boolean has no sign to flip, so it passes through unchanged.
    if (CurrentValue.GetValueType() == EInputActionValueType::Boolean) return CurrentValue;
    const FVector V = CurrentValue.Get<FVector>();
    return FInputActionValue(CurrentValue.GetValueType(), FVector(bX ? -V.X : V.X, bY ? -V.Y : V.Y, bZ ? -V.Z : V.Z));
}
