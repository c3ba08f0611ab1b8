#pragma once
// An input component that also binds handlers to input actions' trigger events.
#include "Engine/Input/EnhancedInputActionEventBinding.h"
#include "Engine/Core/Map.h"
#include "Engine/Input/InputComponent.h"

class UPlayerInput;

class UEnhancedInputComponent : public UInputComponent
{
    KP_CLASS(UEnhancedInputComponent, UInputComponent)

public:
    template <typename UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
                                                 void (UserClass::*Func)(const FInputActionValue&))
    {
        FEnhancedInputActionEventBinding& Binding = AddBinding(Action, TriggerEvent);
        Binding.Handler.BindWeakLambda(Object, [Object, Func](const FInputActionValue& V) { (Object->*Func)(V); });
        return Binding;
    }
    template <typename UserClass>
    FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
                                                 void (UserClass::*Func)())
    {
        FEnhancedInputActionEventBinding& Binding = AddBinding(Action, TriggerEvent);
        Binding.Handler.BindWeakLambda(Object, [Object, Func](const FInputActionValue&) { (Object->*Func)(); });
        return Binding;
    }
    FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                            TFunction<void(const FInputActionValue&)> Handler);

    // False when no binding has that handle.
    bool RemoveBindingByHandle(uint32 Handle);
    bool RemoveActionEventBinding(int32 BindingIndex);
    void ClearActionEventBindings();
    void ClearActionBindings() override;
    int32 GetNumActionEventBindings() const;
    const FEnhancedInputActionEventBinding* FindBinding(uint32 Handle) const;
    bool HasBindings() const override;

    // This frame's value of an action for the player whose stack this component is on (zero when the
    // component is not on a stack or the action is idle).
    FInputActionValue GetBoundActionValue(const UInputAction* Action) const;

    // Run by the player's input each frame, with the events each action raised.
    // Actions moved only by keys in ConsumedAbove (taken by a binding higher in the stack) stay quiet.
    void DispatchActionEvents(const UPlayerInput& PlayerInput, bool bGamePaused, const TSet<FKey>& ConsumedAbove = {});
    void SetOwningPlayerInput(UPlayerInput* InPlayerInput);

private:
    FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent);

    TArray<TSharedPtr<FEnhancedInputActionEventBinding>> EventBindings;
    TWeakObjectPtr<UPlayerInput> OwningPlayerInput;
};
