#pragma once
// One key of a mapping context driving one action, with the triggers and modifiers of that key alone.
#include "Engine/Input/Key.h"
#include "Engine/Core/Array.h"

class UInputAction;
class UInputModifier;
class UInputTrigger;

struct FEnhancedActionKeyMapping
{
    FEnhancedActionKeyMapping() = default;
    FEnhancedActionKeyMapping(const UInputAction* InAction, const FKey& InKey) : Action(InAction), Key(InKey) {}

    const UInputAction* Action = nullptr;
    FKey Key;
    TArray<UInputTrigger*> Triggers;
    TArray<UInputModifier*> Modifiers;

    bool operator==(const FEnhancedActionKeyMapping& O) const { return Action == O.Action && Key == O.Key; }
};
