#pragma once
// Multiplies each axis by a factor (mouse sensitivity, stick speed).
#include "Engine/Input/InputModifier.h"

class UInputModifierScalar : public UInputModifier
{
    KP_CLASS(UInputModifierScalar, UInputModifier)

public:
    FVector Scalar = FVector(1, 1, 1);

    FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
