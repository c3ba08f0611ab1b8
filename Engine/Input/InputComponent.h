#pragma once
// Key bindings an actor or the player controller listens with. Components sit on the controller's input
// stack; the stack runs top first, a higher Priority sits higher, and bBlockInput stops the components
// below from hearing anything.
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Input/InputKeyBinding.h"

class UInputComponent : public UActorComponent
{
    KP_CLASS(UInputComponent, UActorComponent)

public:
    int32 Priority = 0;
    bool bBlockInput = false;
    TArray<FInputKeyBinding> KeyBindings;

    template <typename UserClass>
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
    {
        FInputKeyBinding& Binding = KeyBindings.Add_GetRef(FInputKeyBinding(Chord, KeyEvent));
        Binding.KeyDelegate.BindWeakLambda(Object, [Object, Func](FKey) { (Object->*Func)(); });
        return Binding;
    }
    template <typename UserClass>
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)(FKey))
    {
        FInputKeyBinding& Binding = KeyBindings.Add_GetRef(FInputKeyBinding(Chord, KeyEvent));
        Binding.KeyDelegate.BindWeakLambda(Object, [Object, Func](FKey Key) { (Object->*Func)(Key); });
        return Binding;
    }
    template <typename UserClass, typename MethodT>
    FInputKeyBinding& BindKey(const FKey& Key, EInputEvent KeyEvent, UserClass* Object, MethodT Func)
    {
        return BindKey(FInputChord(Key), KeyEvent, Object, Func);
    }
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, TFunction<void(FKey)> Handler);

    int32 GetNumKeyBindings() const { return KeyBindings.Num(); }
    void RemoveKeyBinding(int32 BindingIndex);
    void ClearBindingValues() {}
    virtual void ClearActionBindings() { KeyBindings.Empty(); }
    // Any bindings at all (an empty component is skipped when the stack runs).
    virtual bool HasBindings() const { return KeyBindings.Num() > 0; }
};
