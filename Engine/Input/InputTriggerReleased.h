#pragma once
// Ongoing while the input is actuated; triggers once on the frame it is let go.
#include "Engine/Input/InputTrigger.h"

class UInputTriggerReleased : public UInputTrigger
{
    KP_CLASS(UInputTriggerReleased, UInputTrigger)

protected:
    ETriggerState UpdateState(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime) override;
};
