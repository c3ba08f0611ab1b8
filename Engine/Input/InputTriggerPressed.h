#pragma once
// Triggers once, on the frame the input becomes actuated.
#include "Engine/Input/InputTrigger.h"

class UInputTriggerPressed : public UInputTrigger
{
    KP_CLASS(UInputTriggerPressed, UInputTrigger)

protected:
    ETriggerState UpdateState(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime) override;
};
