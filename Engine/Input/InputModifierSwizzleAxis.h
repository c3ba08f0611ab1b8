#pragma once
// Reorders the axes of a value: YXZ turns a 1D key into the Y axis of a 2D action.
#include "Engine/Input/InputModifier.h"

class UInputModifierSwizzleAxis : public UInputModifier
{
    KP_CLASS(UInputModifierSwizzleAxis, UInputModifier)

public:
    EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

    FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
