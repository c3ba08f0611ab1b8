#include "Engine/Input/InputModifier.h"

KP_IMPLEMENT_CLASS(UInputModifier)

FInputActionValue UInputModifier::ApplyAll(const TArray<UInputModifier*>& Modifiers, const UPlayerInput* PlayerInput,
                                           FInputActionValue Value, float DeltaTime)
{
    const EInputActionValueType Type = Value.GetValueType();
    for (UInputModifier* Modifier : Modifiers)
    {
        if (!Modifier) continue;
        Value = Modifier->ModifyRaw(PlayerInput, Value, DeltaTime);
        // A modifier may move a value into another component (swizzle); the value keeps its kind.
        if (Value.GetValueType() != Type) Value.ConvertToType(Type);
    }
    return Value;
}
