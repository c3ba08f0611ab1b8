#pragma once
// Ongoing while the input is held; triggers once it has been held for HoldTimeThreshold seconds, then
// every frame it stays held (or only that once, for a one-shot hold).
#include "Engine/Input/InputTrigger.h"

class UInputTriggerHold : public UInputTrigger
{
    KP_CLASS(UInputTriggerHold, UInputTrigger)

public:
    float HoldTimeThreshold = 1.0f;
    bool bIsOneShot = false;
    // Hold time runs on the world's dilated time, or on real time.
    bool bAffectedByTimeDilation = false;

    float GetHeldDuration() const { return HeldDuration; }
    void Reset() override;

protected:
    ETriggerState UpdateState(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime) override;

private:
    float HeldDuration = 0.f;
    bool bTriggered = false;
};
