#pragma once
// Ignores small values (stick drift) and rescales the rest so that the usable range starts at zero:
// below LowerThreshold the value is zero, above UpperThreshold it is full.
#include "Engine/Input/InputModifier.h"

class UInputModifierDeadZone : public UInputModifier
{
    KP_CLASS(UInputModifierDeadZone, UInputModifier)

public:
    float LowerThreshold = 0.2f;
    float UpperThreshold = 1.f;
    EDeadZoneType Type = EDeadZoneType::Radial;

    FInputActionValue ModifyRaw(const UPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
