#pragma once
// One player's input state: which keys are down and what happened to them since the last frame, each
// input action's state, and the frame's processing of the controller's input stack.
#include "Engine/Core/Map.h"
#include "Engine/Input/EnhancedActionKeyMapping.h"
#include "Engine/Input/InputActionInstance.h"
#include "Engine/Input/Key.h"
#include "Engine/Object/Object.h"

class APlayerController;
class UInputAction;
class UInputComponent;
class UInputTrigger;

class UPlayerInput : public UObject
{
    KP_CLASS(UPlayerInput, UObject)

public:
    // Entry points (the router, the scripted source and the window back end call these between frames).
    // Amount is the key's value while down (1 for a button, the pressure for an analog button).
    bool InputKey(const FKey& Key, EInputEvent Event, float Amount = 1.f, bool bGamepad = false);
    // Mouse axes add up movement over the frame; stick and trigger axes report where they are.
    bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.f, int32 NumSamples = 1, bool bGamepad = false);

    // The frame: works out key events and action states, then lets the stack (top first) hear them.
    void ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, float RealDeltaTime,
                           bool bGamePaused);
    // The key mappings in force, highest priority first (set by the player's input subsystem each frame).
    void SetActiveMappings(TArray<FEnhancedActionKeyMapping> InMappings)
    {
        PendingMappings = MoveTemp(InMappings);
        bPendingMappings = true;
    }

    // State as of the last processed frame.
    bool WasJustPressed(const FKey& Key) const;
    bool WasJustReleased(const FKey& Key) const;
    bool IsPressed(const FKey& Key) const;
    float GetKeyValue(const FKey& Key) const;
    float GetTimeDown(const FKey& Key) const;
    bool IsShiftPressed() const;
    bool IsCtrlPressed() const;
    bool IsAltPressed() const;
    bool IsCmdPressed() const;
    // Lets go of every key: handlers hear the releases on the next frame and actions complete.
    void FlushPressedKeys();

    const FInputActionInstance* FindActionInstanceData(const UInputAction* Action) const;
    FInputActionValue GetActionValue(const UInputAction* Action) const;
    float GetRealDeltaSeconds() const { return LastRealDelta; }

private:
    struct FKeyState
    {
        float Value = 0.f;          // held value (buttons, sticks) or this frame's movement (mouse)
        float FrameValue = 0.f;     // the value this frame's processing used
        bool bDown = false;
        bool bRelativeAxis = false;
        uint8 QueuedEvents[IE_MAX] = {};   // since the last frame
        uint8 FrameEvents[IE_MAX] = {};    // what the last frame processed
        float TimeDown = 0.f;
    };

    FKeyState& StateOf(const FKey& Key) { return KeyStates.FindOrAdd(Key); }
    const FKeyState* FindState(const FKey& Key) const { return KeyStates.Find(Key); }
    void BeginFrameKeys(float RealDeltaTime);
    void EvaluateActions(float DeltaTime);
    void DispatchKeyBindings(const TArray<UInputComponent*>& InputStack, bool bGamePaused);
    bool ChordModifiersMatch(const struct FInputChord& Chord) const;

    TMap<FKey, FKeyState> KeyStates;
    TArray<FEnhancedActionKeyMapping> PendingMappings;
    TArray<FEnhancedActionKeyMapping> ActiveMappings;
    bool bPendingMappings = false;
    TMap<const UInputAction*, FInputActionInstance> ActionInstances;
    // Triggers that ran last frame, so those whose mapping dropped out can start afresh.
    TArray<TWeakObjectPtr<UInputTrigger>> LiveTriggers;
    // This frame's live triggers, sorted (kept between frames for its storage).
    TArray<UInputTrigger*> NowLiveScratch;
    // Actions by address may die; these say which still live.
    TMap<const UInputAction*, FWeakObjectPtr> ActionRefs;
    float LastRealDelta = 0.f;
    bool bPausedFrame = false;
    // No key held, moved or pressed this frame (set as the frame's keys are taken in).
    bool bAnyKeyActiveThisFrame = true;
    // Some key had a press, release, repeat or axis event in this frame: key bindings fire on nothing else.
    bool bAnyKeyEventThisFrame = true;
    // The last evaluation had no input and left every action at rest, with the pause as recorded.
    bool bSettledIdle = false;
    bool bSettledIdlePaused = false;
};
