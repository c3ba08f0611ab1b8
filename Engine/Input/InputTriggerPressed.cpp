/*
 * Finds the rising edge by comparing this frame's value with LastValue, which Evaluate updates
 * afterwards.
 */
#include "Engine/Input/InputTriggerPressed.h"

KP_IMPLEMENT_CLASS(UInputTriggerPressed)

ETriggerState UInputTriggerPressed::UpdateState(UPlayerInput*, const FInputActionValue& ModifiedValue, float)
{
    return IsActuated(ModifiedValue) && !IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}
