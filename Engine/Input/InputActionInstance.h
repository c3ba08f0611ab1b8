#pragma once
// Where one action stands for a player this frame: its value, the trigger events it raised, and how
// long it has been going.
#include "Engine/Core/Array.h"
#include "Engine/Input/InputActionValue.h"
#include "Engine/Input/Key.h"

class UInputAction;

// ETriggerEvent values or'ed together: one frame can raise Started and Triggered at once.
using FTriggerEventMask = uint8;

struct FInputActionInstance
{
    const UInputAction* SourceAction = nullptr;
    FInputActionValue Value;
    ETriggerState TriggerState = ETriggerState::None;
    FTriggerEventMask TriggerEvents = 0;
    // Seconds since the action left None, and of those, seconds spent triggered.
    float ElapsedProcessedTime = 0.f;
    float ElapsedTriggeredTime = 0.f;
    // Seen by some mapping this frame.
    bool bMapped = false;
    // The keys that moved it this frame (held, moved or with a trigger under way).
    TArray<FKey> DrivingKeys;

    const FInputActionValue& GetValue() const { return Value; }
    ETriggerEvent GetTriggerEvent() const;
    bool HasEvent(ETriggerEvent Event) const { return (TriggerEvents & FTriggerEventMask(Event)) != 0; }
    float GetElapsedTime() const { return ElapsedProcessedTime; }
    float GetTriggeredTime() const { return ElapsedTriggeredTime; }
    const UInputAction* GetSourceAction() const { return SourceAction; }

    // The events a change of state raises.
    static FTriggerEventMask EventsFor(ETriggerState Last, ETriggerState Now);
};
