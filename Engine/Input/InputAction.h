#pragma once
// An input action asset ("/Game/Input/IA_Drive"): what kind of value it carries, and the triggers and
// modifiers that apply to it whichever key drives it.
#include "Engine/Core/Text.h"
#include "Engine/Input/InputCoreTypes.h"
#include "Engine/Object/Object.h"

class UInputModifier;
class UInputTrigger;

class UInputAction : public UObject
{
    KP_CLASS(UInputAction, UObject)

public:
    FText ActionDescription;
    EInputActionValueType ValueType = EInputActionValueType::Boolean;
    EInputActionAccumulationBehavior AccumulationBehavior = EInputActionAccumulationBehavior::TakeHighestAbsoluteValue;
    // Keys this action uses are hidden from mappings of lower-priority contexts.
    bool bConsumeInput = true;
    // Fires while the game is paused.
    bool bTriggerWhenPaused = false;
    TArray<UInputTrigger*> Triggers;
    TArray<UInputModifier*> Modifiers;

    // Loads an input action by path; a path nothing knows yields a fresh action of that name, so the
    // code that binds it still runs (and a test can drive it by its keys).
    static UInputAction* LoadOrCreate(const FString& Path);
};
