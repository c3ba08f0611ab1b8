#pragma once
// A rule that decides, from the value an action or key mapping has this frame, whether it is idle,
// ongoing or triggered. Subclasses keep whatever state they need between frames.
#include "Engine/Input/InputActionValue.h"
#include "Engine/Object/Object.h"

class UPlayerInput;

class UInputTrigger : public UObject
{
    KP_CLASS(UInputTrigger, UObject)

public:
    // How far from zero a value must be to count as actuated.
    float ActuationThreshold = 0.5f;
    // Whether the trigger is advanced while the game is paused.
    bool bShouldAlwaysTick = false;

    virtual ETriggerType GetTriggerType() const { return ETriggerType::Explicit; }
    // This frame's state; also records the value for the next frame.
    ETriggerState Evaluate(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime);
    bool IsActuated(const FInputActionValue& Value) const;
    const FInputActionValue& GetLastValue() const { return LastValue; }
    // Forgets the previous frames (when the mapping is rebuilt or keys are flushed).
    virtual void Reset() { LastValue = FInputActionValue(); }

    // Combines the states of a set of triggers: any explicit one, all implicit ones, no blocker.
    // With no triggers any value away from zero triggers.
    static ETriggerState EvaluateAll(const TArray<UInputTrigger*>& Triggers, UPlayerInput* PlayerInput,
                                     const FInputActionValue& Value, float DeltaTime);

protected:
    virtual ETriggerState UpdateState(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime)
    {
        return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
    }

    FInputActionValue LastValue;
};
