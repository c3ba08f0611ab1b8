#include "Engine/Input/ScriptedInput.h"
#include "Engine/Input/InputRouter.h"
#include "Engine/Input/Keys.h"

FScriptedInput::~FScriptedInput()
{
    ReleaseAll();
}

void FScriptedInput::Press(const FKey& Key, float Amount)
{
    if (Held.Contains(Key)) return;
    Held.Add(Key);
    FInputRouter::Get().InputKey(Key, IE_Pressed, Amount, Key.IsGamepadKey());
}

void FScriptedInput::Release(const FKey& Key)
{
    if (!Held.Contains(Key)) return;
    Held.Remove(Key);
    FInputRouter::Get().InputKey(Key, IE_Released, 0.f, Key.IsGamepadKey());
}

void FScriptedInput::Tap(const FKey& Key)
{
    Press(Key);
    Release(Key);
}

void FScriptedInput::Repeat(const FKey& Key)
{
    FInputRouter::Get().InputKey(Key, IE_Repeat, 1.f, Key.IsGamepadKey());
}

void FScriptedInput::SetAxis(const FKey& Key, float Value)
{
    FInputRouter::Get().InputAxis(Key, Value, 0.f, 1, Key.IsGamepadKey());
}

void FScriptedInput::MoveMouse(float DeltaX, float DeltaY)
{
    if (DeltaX != 0.f) FInputRouter::Get().InputAxis(EKeys::MouseX, DeltaX);
    if (DeltaY != 0.f) FInputRouter::Get().InputAxis(EKeys::MouseY, DeltaY);
}

void FScriptedInput::Type(const FString& Text)
{
    for (int32 i = 0; i < Text.Len(); ++i) FInputRouter::Get().InputChar(Text[i]);
}

void FScriptedInput::ReleaseAll()
{
    const TArray<FKey> Keys = Held.Array();
    for (const FKey& Key : Keys) Release(Key);
}
