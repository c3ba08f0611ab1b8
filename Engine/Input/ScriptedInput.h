#pragma once
// Input for tests and scripted runs: presses, holds and releases keys, moves axes and types text
// between frames, through the same router the window uses. Keys it holds are let go when it is destroyed.
#include "Engine/Core/Map.h"
#include "Engine/Input/Key.h"

class FScriptedInput
{
public:
    FScriptedInput() = default;
    ~FScriptedInput();
    FScriptedInput(const FScriptedInput&) = delete;
    FScriptedInput& operator=(const FScriptedInput&) = delete;

    // Down until Release (the next frame sees the press).
    void Press(const FKey& Key, float Amount = 1.f);
    void Release(const FKey& Key);
    // Down and up before the next frame: that frame sees a press and a release.
    void Tap(const FKey& Key);
    // The auto-repeat a held key sends.
    void Repeat(const FKey& Key);
    // A stick or trigger's position (stays until changed), or mouse movement for the next frame.
    void SetAxis(const FKey& Key, float Value);
    void MoveMouse(float DeltaX, float DeltaY);
    // Characters only, as an on-screen keyboard or a paste gives them.
    void Type(const FString& Text);
    // As a keyboard types: for each character the key it is on goes down, the character follows, the key
    // comes up (with Shift held around capitals and the shifted signs).
    void TypeKeys(const FString& Text);
    void ReleaseAll();
    bool IsHeld(const FKey& Key) const { return Held.Contains(Key); }

private:
    TSet<FKey> Held;
};
