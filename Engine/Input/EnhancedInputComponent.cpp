/*
 * Keeps a list of shared handler bindings and, on each dispatch, runs those whose action raised
 * the event they wait for. Every binding is made through AddBinding, which gives it a handle, and
 * can later be removed by that handle or by its index. Dispatch walks a copy of the list, so
 * removal must both drop the binding from the list and set its bRemoved flag, which is what a walk
 * under way sees. Events and values are read from the player input; the one kept for value queries
 * is held weakly.
 */
#include "Engine/Input/EnhancedInputComponent.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/PlayerInput.h"

KP_IMPLEMENT_CLASS(UEnhancedInputComponent)

namespace
{
// Counts up from 1 across all components, so a handle from one component does not match a binding
// in another, and 0 stays the mark of a binding not yet added.
uint32 NextBindingHandle()
{
    static uint32 Next = 0;
    return ++Next;
}
} // namespace

FEnhancedInputActionEventBinding& UEnhancedInputComponent::AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent)
{
    TSharedPtr<FEnhancedInputActionEventBinding> Binding = MakeShared<FEnhancedInputActionEventBinding>();
    Binding->Action = Action;
    Binding->TriggerEvent = TriggerEvent;
    Binding->Handle = NextBindingHandle();
    EventBindings.Add(Binding);
    // The binding lives on the heap, so this reference survives growth of the array, but not the
    // binding's removal.
    return *Binding;
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                                                TFunction<void(const FInputActionValue&)> Handler)
{
    FEnhancedInputActionEventBinding& Binding = AddBinding(Action, TriggerEvent);
    Binding.Handler.BindLambda(MoveTemp(Handler));
    return Binding;
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
    const int32 Index = EventBindings.IndexOfByPredicate(
        [&](const TSharedPtr<FEnhancedInputActionEventBinding>& B) { return B->Handle == Handle && !B->bRemoved; });
    if (Index == INDEX_NONE) return false;
    return RemoveActionEventBinding(Index);
}

bool UEnhancedInputComponent::RemoveActionEventBinding(int32 BindingIndex)
{
    if (!EventBindings.IsValidIndex(BindingIndex)) return false;
    // A dispatch in progress holds its own list: flag the binding so it is skipped from now on.
    EventBindings[BindingIndex]->bRemoved = true;
    EventBindings.RemoveAt(BindingIndex);
    return true;
}

void UEnhancedInputComponent::ClearActionEventBindings()
{
    // Flag first, then empty: a handler that clears the list also silences the bindings still
    // ahead of it in the running dispatch.
    for (const auto& Binding : EventBindings) Binding->bRemoved = true;
    EventBindings.Empty();
}

void UEnhancedInputComponent::ClearActionBindings()
{
    Super::ClearActionBindings();
    ClearActionEventBindings();
}

int32 UEnhancedInputComponent::GetNumActionEventBindings() const
{
    return EventBindings.Num();
}

const FEnhancedInputActionEventBinding* UEnhancedInputComponent::FindBinding(uint32 Handle) const
{
    for (const auto& Binding : EventBindings)
        if (Binding->Handle == Handle) return Binding.get();
    return nullptr;
}

bool UEnhancedInputComponent::HasBindings() const
{
    return Super::HasBindings() || EventBindings.Num() > 0;
}

void UEnhancedInputComponent::SetOwningPlayerInput(UPlayerInput* InPlayerInput)
{
    OwningPlayerInput = InPlayerInput;
}

FInputActionValue UEnhancedInputComponent::GetBoundActionValue(const UInputAction* Action) const
{
    if (const UPlayerInput* PlayerInput = OwningPlayerInput.Get()) return PlayerInput->GetActionValue(Action);
    // Without a live player input the caller still gets a zero value of the action's own type; a
    // null action counts as Boolean.
    return FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector(0, 0, 0));
}

void UEnhancedInputComponent::DispatchActionEvents(const UPlayerInput& PlayerInput, bool bGamePaused,
                                                   const TSet<FKey>& ConsumedAbove)
{
    // The action's state when the binding's event fires now, else null.
    auto Firing = [&](const FEnhancedInputActionEventBinding& Binding) -> const FInputActionInstance* {
        if (Binding.bRemoved || !IsValid(Binding.Action)) return nullptr;
        if (bGamePaused && !Binding.Action->bTriggerWhenPaused) return nullptr;
        const FInputActionInstance* Instance = PlayerInput.FindActionInstanceData(Binding.Action);
        if (!Instance || !Instance->HasEvent(Binding.TriggerEvent)) return nullptr;
        // Held back only when every driving key was taken above. Driven by two keys with one
        // taken, the action still fires; with no driving keys this test does not stop it.
        if (!ConsumedAbove.IsEmpty() && !Instance->DrivingKeys.IsEmpty() &&
            !Instance->DrivingKeys.ContainsByPredicate([&](const FKey& Key) { return !ConsumedAbove.Contains(Key); }))
            return nullptr;
        return Instance;
    };
    // Most frames fire nothing (input at rest): then no handler runs and nothing is copied.
    if (!EventBindings.ContainsByPredicate([&](const auto& Binding) { return Firing(*Binding) != nullptr; })) return;
    // Handlers may bind, unbind or clear: run over a copy and skip what they removed.
    const TArray<TSharedPtr<FEnhancedInputActionEventBinding>> Bindings = EventBindings;
    for (const auto& Binding : Bindings)
    {
        // Asked again here because an earlier handler may have removed this binding or destroyed
        // its action.
        const FInputActionInstance* Instance = Firing(*Binding);
        if (!Instance) continue;
        // Run from a copy, so a handler that rebinds its own delegate does not destroy the code
        // being executed.
        const FEnhancedInputActionHandlerValueSignature Handler = Binding->Handler;
        Handler.ExecuteIfBound(Instance->Value);
        // A handler may destroy this component; the remaining handlers then do not run.
        if (!IsValid(this)) return;
    }
}
