#pragma once
// A plain key binding: a key (with modifier keys) and an event, calling a handler.
#include "Engine/Core/Delegates.h"
#include "Engine/Input/InputChord.h"
#include "Engine/Input/InputCoreTypes.h"

DECLARE_DELEGATE_OneParam(FInputActionHandlerWithKeySignature, FKey);

struct FInputKeyBinding
{
    FInputKeyBinding() = default;
    FInputKeyBinding(const FInputChord& InChord, EInputEvent InEvent) : Chord(InChord), KeyEvent(InEvent) {}

    FInputChord Chord;
    EInputEvent KeyEvent = IE_Pressed;
    // A key this binding handled is not offered to components lower in the stack.
    bool bConsumeInput = true;
    // Runs while the game is paused (and only such bindings do then).
    bool bExecuteWhenPaused = false;
    FInputActionHandlerWithKeySignature KeyDelegate;
};
