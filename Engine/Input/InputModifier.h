#pragma once
// A step that changes an input value before triggers see it (negate, swizzle, dead zone, scale).
// Modifiers run in the order they were added.
#include "Engine/Input/InputActionValue.h"
#include "Engine/Object/Object.h"

class UPlayerInput;

class UInputModifier : public UObject
{
    KP_CLASS(UInputModifier, UObject)

public:
    virtual FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
    {
        return CurrentValue;
    }

    static FInputActionValue ApplyAll(const TArray<UInputModifier*>& Modifiers, const UPlayerInput* PlayerInput,
                                      FInputActionValue Value, float DeltaTime);
};
