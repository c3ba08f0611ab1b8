/*
 * Judges a value against a threshold and merges the states of several triggers into one. Evaluate
 * runs the subclass's UpdateState and then stores the value; EvaluateAll does this for each
 * trigger and combines the results by trigger type. Because Evaluate changes stored state, a
 * second call in one frame would compare the value with itself and lose the edge.
 */
#include "Engine/Input/InputTrigger.h"

KP_BEGIN_CLASS(UInputTrigger)
    KP_PROPERTY(ActuationThreshold, Editable)
    KP_PROPERTY(bShouldAlwaysTick, Editable)
KP_END_CLASS()

bool UInputTrigger::IsActuated(const FInputActionValue& Value) const
{
    // A zero threshold still needs some value, or an idle key would count as held.
    return Value.IsNonZero() && Value.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold;
}

ETriggerState UInputTrigger::Evaluate(UPlayerInput* PlayerInput, const FInputActionValue& ModifiedValue, float DeltaTime)
{
    const ETriggerState State = UpdateState(PlayerInput, ModifiedValue, DeltaTime);
    // Stored after UpdateState, which reads LastValue as the previous frame's value; storing it
    // first would hide presses and releases.
    LastValue = ModifiedValue;
    return State;
}

ETriggerState UInputTrigger::EvaluateAll(const TArray<UInputTrigger*>& Triggers, UPlayerInput* PlayerInput,
                                         const FInputActionValue& Value, float DeltaTime)
{
    bool bAnyExplicit = false;
    bool bAnyImplicit = false;
    bool bBlocked = false;
    // The start values are neutral for max and min below, which both rely on the enum order None,
    // Ongoing, Triggered.
    ETriggerState Explicit = ETriggerState::None;
    ETriggerState Implicit = ETriggerState::Triggered;
    for (UInputTrigger* Trigger : Triggers)
    {
        if (!Trigger) continue;
        // Every trigger runs each frame, so timers and edges stay current even when another decides.
        const ETriggerState State = Trigger->Evaluate(PlayerInput, Value, DeltaTime);
        switch (Trigger->GetTriggerType())
        {
        case ETriggerType::Explicit:
            bAnyExplicit = true;
            Explicit = std::max(Explicit, State);
            break;
        case ETriggerType::Implicit:
            bAnyImplicit = true;
            Implicit = std::min(Implicit, State);
            break;
        case ETriggerType::Blocker:
            // A blocker that is merely Ongoing does not block.
            bBlocked |= State == ETriggerState::Triggered;
            break;
        }
    }
    if (bBlocked) return ETriggerState::None;
    if (!bAnyExplicit && !bAnyImplicit)
    {
        return Value.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None;
    }
    // The weaker side decides: Triggered explicit with Ongoing implicit gives Ongoing.
    if (bAnyExplicit && bAnyImplicit) return std::min(Explicit, Implicit);
    return bAnyExplicit ? Explicit : Implicit;
}
