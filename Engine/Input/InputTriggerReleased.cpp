/*
 * Finds the falling edge: an actuated LastValue followed by an unactuated value triggers for one
 * frame.
 */
#include "Engine/Input/InputTriggerReleased.h"

KP_IMPLEMENT_CLASS(UInputTriggerReleased)

ETriggerState UInputTriggerReleased::UpdateState(UPlayerInput*, const FInputActionValue& ModifiedValue, float)
{
    if (IsActuated(ModifiedValue)) return ETriggerState::Ongoing;
    return IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}
