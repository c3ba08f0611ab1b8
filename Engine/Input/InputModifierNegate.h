#pragma once
// Flips the sign of the chosen axes.
#include "Engine/Input/InputModifier.h"

class UInputModifierNegate : public UInputModifier
{
    KP_CLASS(UInputModifierNegate, UInputModifier)

public:
    bool bX = true;
    bool bY = true;
    bool bZ = true;

    FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
