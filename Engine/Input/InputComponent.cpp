/*
 * Adds and removes entries in the component's array of key bindings.
 */
#include "Engine/Input/InputComponent.h"

KP_BEGIN_CLASS(UInputComponent)
    KP_PROPERTY(Priority, Editable)
    KP_PROPERTY(bBlockInput, Editable)
KP_END_CLASS()

FInputKeyBinding& UInputComponent::BindKey(const FInputChord& Chord, EInputEvent KeyEvent, TFunction<void(FKey)> Handler)
{
    // The returned reference points into the array, so use it before bindings are added or
    // removed.
    FInputKeyBinding& Binding = KeyBindings.Add_GetRef(FInputKeyBinding(Chord, KeyEvent));
    Binding.KeyDelegate.BindLambda(MoveTemp(Handler));
    return Binding;
}

void UInputComponent::RemoveKeyBinding(int32 BindingIndex)
{
    // An out-of-range index is ignored; a removal shifts the later bindings down by one.
    if (KeyBindings.IsValidIndex(BindingIndex)) KeyBindings.RemoveAt(BindingIndex);
}
