/*
 * Adds up held time frame by frame and compares it with HoldTimeThreshold, starting over once the
 * value is no longer actuated.
 */
#include "Engine/Input/InputTriggerHold.h"
#include "Engine/Input/PlayerInput.h"

KP_BEGIN_CLASS(UInputTriggerHold)
    KP_PROPERTY(HoldTimeThreshold, Editable)
    KP_PROPERTY(bIsOneShot, Editable)
    KP_PROPERTY(bAffectedByTimeDilation, Editable)
KP_END_CLASS()

void UInputTriggerHold::Reset()
{
    Super::Reset();
    HeldDuration = 0.f;
    bTriggered = false;
}

ETriggerState UInputTriggerHold::UpdateState(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime)
{
    if (!IsActuated(ModifiedValue))
    {
        HeldDuration = 0.f;
        bTriggered = false;
        return ETriggerState::None;
    }
    // Without a PlayerInput, DeltaTime is used even when real time was asked for.
    HeldDuration += !bAffectedByTimeDilation && PlayerInput ? PlayerInput->GetRealDeltaSeconds() : DeltaTime;
    // The small tolerance absorbs rounding in the sum, which could otherwise delay the trigger by
    // a frame.
    if (HeldDuration + 1.e-5f < HoldTimeThreshold) return ETriggerState::Ongoing;
    const bool bFirst = !bTriggered;
    bTriggered = true;
    // After firing, a one-shot hold reports None until a release or Reset clears bTriggered.
    return bFirst || !bIsOneShot ? ETriggerState::Triggered : ETriggerState::None;
}
